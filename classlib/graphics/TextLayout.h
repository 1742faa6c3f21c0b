#pragma once

#include "classlib_export.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace classlib {

// Lays text out into lines the way the platform's text operation does, on widths that a callable
// measures, so that the rules can be checked from a table without fonts:
// - a line ends at CR LF, at a lone CR and at a lone LF; a line end closing the text starts no
//   further line, so "\r\n" alone is one empty line and the empty text has no line;
// - with the mnemonic prefix, "&" is dropped and the next character underlined, "&&" gives one
//   "&", and an "&" closing a line is kept;
// - word wrap works on tokens, each a word with the blanks that follow it (a line's leading
//   blanks form a token of their own); a line takes the next token while its width including
//   that token's trailing blanks stays within the given width; a line's first token is always
//   taken, so a word is never broken and a wider one makes the text wider;
// - leading and trailing blanks count in a line's width.
class CLASSLIB_TEST_EXPORT TextLayout {
public:
    // Advance width, in pixels, of a piece of display text.
    using Measure = std::function<double(QStringView)>;

    // A word and the blanks after it, as a range of DisplayText(); never split across lines.
    struct Token {
        int Start = 0;
        int Length = 0;
        double Width = 0;
        bool StartsParagraph = false; // first token after a line end, or of the text
    };

    // A character that a mnemonic prefix underlines.
    struct Underline {
        int Position = 0;   // in DisplayText()
        int TokenIndex = 0; // the token holding it
        double Offset = 0;  // from the token's left edge
        double Width = 0;
    };

    // One laid-out line: whole tokens, as a range of DisplayText().
    struct Line {
        int FirstToken = 0;
        int TokenCount = 0;
        int Start = 0;
        int Length = 0;
        double Width = 0;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // Splits `text` into tokens, applying the mnemonic prefix where `prefix` is set, and measures
    // every token and underlined character once. Clears the lines.
    void SetText(QStringView text, bool prefix, const Measure& measure);

    // Breaks the tokens into lines: at line ends, and with `wordBreak` also where the next token
    // would pass `width`. Reuses its storage, so rewrapping a text allocates nothing.
    void Wrap(double width, bool wordBreak);

    // The text without line ends and prefixes: what is drawn.
    const QString& DisplayText() const { return FDisplay; }
    const std::vector<Token>& Tokens() const { return FTokens; }
    const std::vector<Underline>& Underlines() const { return FUnderlines; }
    const std::vector<Line>& Lines() const { return FLines; }

    // The text of one line (its trailing blanks included).
    QStringView LineText(const Line& line) const;

    // The width of the widest line; 0 without lines.
    double Width() const;

private:
    void AddParagraph(QStringView line, bool prefix);
    void Tokenize(int paragraphStart);

    QString FDisplay;
    std::vector<Token> FTokens;
    std::vector<int> FUnderlinePositions;
    std::vector<Underline> FUnderlines;
    std::vector<Line> FLines;
};

} // namespace classlib
