/*
 * Builds a TextLayout's display text, tokens and underlines once per text, then breaks the tokens
 * into lines on each Wrap. SetText splits the input at line ends into paragraphs. AddParagraph
 * strips mnemonic prefixes into FDisplay and records the underlined positions, and Tokenize cuts
 * each paragraph into tokens of a word plus its blanks. SetText then measures each token and each
 * underlined character, so Wrap only adds up stored widths and never calls the measure.
 */
#include "TextLayout.h"

#include <algorithm>

namespace classlib {

namespace {

constexpr QChar Blank = QLatin1Char(' ');
constexpr QChar CarriageReturn = QLatin1Char('\r');
constexpr QChar LineFeed = QLatin1Char('\n');
constexpr QChar Prefix = QLatin1Char('&');

bool isLineEnd(QChar c) {
    return c == CarriageReturn || c == LineFeed;
}

} // namespace

void TextLayout::SetText(QStringView text, bool prefix, const Measure& measure) {
    // All derived state is emptied, lines included, so Lines() stays empty until the next Wrap.
    FDisplay.resize(0);
    FTokens.clear();
    FUnderlinePositions.clear();
    FUnderlines.clear();
    FLines.clear();

    qsizetype start = 0;
    const qsizetype size = text.size();
    // The loop stops once `start` reaches the end, so a closing line end opens no further
    // paragraph: "a\n" gives one paragraph and "" gives none.
    while (start < size) {
        qsizetype end = start;
        while (end < size && !isLineEnd(text[end]))
            ++end;
        AddParagraph(text.sliced(start, end - start), prefix);
        if (end == size)
            break;
        // CR LF is one line end; a lone CR or LF is one too.
        const bool crlf =
            text[end] == CarriageReturn && end + 1 < size && text[end + 1] == LineFeed;
        // For "a\r\nb", end is 1, the pair counts as one line end, and the next paragraph starts
        // at 3.
        start = end + (crlf ? 2 : 1);
    }

    const QStringView display(FDisplay);
    for (Token& token : FTokens)
        token.Width = token.Length > 0 ? measure(display.sliced(token.Start, token.Length)) : 0.0;

    // A token's second and later underlines go on from the one before, so that a token with many
    // prefixes is measured once along its length rather than once per prefix from its start.
    std::size_t tokenIndex = 0;
    int measuredTo = FTokens.empty() ? 0 : FTokens.front().Start;
    double offset = 0;
    for (int position : FUnderlinePositions) {
        // Positions ascend and each lies inside some token, so this moves forward to the token
        // that holds the position and restarts the running offset at that token's start.
        while (FTokens[tokenIndex].Start + FTokens[tokenIndex].Length <= position) {
            ++tokenIndex;
            measuredTo = FTokens[tokenIndex].Start;
            offset = 0;
        }
        // Only the stretch since the previous underline is measured. For "a&b&c " the display text
        // is "abc ": the first underline adds the width of "a", and the second adds the width of
        // "b" to that.
        if (position > measuredTo)
            offset += measure(display.sliced(measuredTo, position - measuredTo));
        measuredTo = position;
        FUnderlines.push_back(
            {position, static_cast<int>(tokenIndex), offset, measure(display.sliced(position, 1))});
    }
}

void TextLayout::AddParagraph(QStringView line, bool prefix) {
    const int paragraphStart = static_cast<int>(FDisplay.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // An "&" that ends the paragraph prefixes nothing and is kept as itself.
        const bool prefixesNext = prefix && c == Prefix && i + 1 < line.size();
        if (!prefixesNext) {
            FDisplay.append(c);
            continue;
        }
        // Given "&&x", the result is "&x" with no underline; given "&x", the result is "x" with x
        // underlined.
        ++i; // "&&" draws one "&"; "&x" draws x underlined
        if (line[i] != Prefix)
            FUnderlinePositions.push_back(static_cast<int>(FDisplay.size()));
        FDisplay.append(line[i]);
    }
    Tokenize(paragraphStart);
}

void TextLayout::Tokenize(int paragraphStart) {
    const int end = static_cast<int>(FDisplay.size());
    // An empty paragraph still gets one zero-length token, so that Wrap gives it a line of its
    // own.
    if (paragraphStart == end) {
        FTokens.push_back({paragraphStart, 0, 0.0, true});
        return;
    }
    int position = paragraphStart;
    while (position < end) {
        int next = position;
        // A run of non-blanks followed by its blanks makes one token. Leading blanks end the first
        // scan at once and become a token of their own, so "  ab cd" gives "  ", "ab " and "cd".
        while (next < end && FDisplay[next] != Blank)
            ++next;
        while (next < end && FDisplay[next] == Blank)
            ++next;
        FTokens.push_back({position, next - position, 0.0, position == paragraphStart});
        position = next;
    }
}

void TextLayout::Wrap(double width, bool wordBreak) {
    FLines.clear();
    for (std::size_t i = 0; i < FTokens.size(); ++i) {
        const Token& token = FTokens[i];
        const bool startsLine =
            token.StartsParagraph || (wordBreak && FLines.back().Width + token.Width > width);
        if (startsLine) {
            FLines.push_back({static_cast<int>(i), 1, token.Start, token.Length, token.Width});
            continue;
        }
        Line& line = FLines.back();
        ++line.TokenCount;
        line.Length += token.Length;
        line.Width += token.Width;
    }
}

QStringView TextLayout::LineText(const Line& line) const {
    return QStringView(FDisplay).sliced(line.Start, line.Length);
}

double TextLayout::Width() const {
    // Starts from 0, so a layout with no lines has width 0.
    double width = 0;
    for (const Line& line : FLines)
        width = std::max(width, line.Width);
    return width;
}

} // namespace classlib
