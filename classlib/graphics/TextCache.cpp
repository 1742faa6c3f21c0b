#include "TextCache.h"

#include "Colors.h"

#include "strings/TCodePage.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace classlib {

namespace {

constexpr QChar Tab = QLatin1Char('\t');

// The advance of `text` with each tab counted as the font's own tab glyph: Qt would run a tab out
// to its next tab stop, the platform's text operation draws it as a glyph like any other.
double advanceOf(const QFontMetricsF& metrics, QStringView text, double tabAdvance) {
    double advance = 0;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(Tab); end >= 0; end = text.indexOf(Tab, start)) {
        if (end > start)
            advance += metrics.horizontalAdvance(text.sliced(start, end - start).toString());
        advance += tabAdvance;
        start = end + 1;
    }
    if (start < text.size())
        advance += metrics.horizontalAdvance(text.sliced(start).toString());
    return advance;
}

// The glyph runs of a piece without tabs, its left edge at x and its baseline at `ascent`.
void appendRunsOf(QList<QGlyphRun>& runs, QStringView piece, const QFont& font, double x,
                  int ascent) {
    QTextLayout layout(piece.toString(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // The line's baseline goes where the font's rounded ascent puts it.
    line.setPosition(QPointF(x, ascent - line.ascent()));
    runs.append(layout.glyphRuns());
}

// The font's tab glyph at x, drawn (with the font's underline or strike-out) as any glyph is.
QGlyphRun tabRunAt(const QRawFont& rawFont, quint32 glyph, const QFont& font, double x,
                   int ascent) {
    QGlyphRun run;
    run.setRawFont(rawFont);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(x, ascent)});
    run.setUnderline(font.underline());
    run.setStrikeOut(font.strikeOut());
    return run;
}

} // namespace

const QList<QGlyphRun>& TextCache::Entry::GlyphsOf(std::size_t index,
                                                   const TextLayout::Line& line) {
    if (FGlyphs.size() <= index)
        FGlyphs.resize(index + 1);
    LineGlyphs& glyphs = FGlyphs[index];
    if (glyphs.Start != line.Start || glyphs.Length != line.Length) {
        glyphs.Start = line.Start;
        glyphs.Length = line.Length;
        glyphs.Runs = RunsOf(Layout.LineText(line));
    }
    return glyphs.Runs;
}

// Pieces between tabs are shaped by Qt; each tab is the font's tab glyph, and the next piece
// starts where the measured advances put it, so that drawing agrees with measuring.
QList<QGlyphRun> TextCache::Entry::RunsOf(QStringView text) const {
    QList<QGlyphRun> runs;
    const QFontMetricsF metrics(FFont);
    double x = 0;
    for (qsizetype start = 0;;) {
        qsizetype end = text.indexOf(Tab, start);
        if (end < 0)
            end = text.size();
        const QStringView piece = text.sliced(start, end - start);
        if (!piece.isEmpty()) {
            appendRunsOf(runs, piece, FFont, x, Ascent);
            x += metrics.horizontalAdvance(piece.toString());
        }
        if (end == text.size())
            return runs;
        if (!FTabGlyphs.isEmpty())
            runs.append(tabRunAt(FRawFont, FTabGlyphs.front(), FFont, x, Ascent));
        x += FTabAdvance;
        start = end + 1;
    }
}

const QPen& TextCache::Entry::PenFor(TColor color) {
    if (color != FPenColor) {
        FPen = QPen(ColorToQColor(color));
        FPenColor = color;
    }
    return FPen;
}

void TextCache::Entry::Fill(std::string_view text, const QFont& font, bool prefix) {
    FText.assign(text);
    FUnicode = TCodePage::ToUnicode(FText);
    FFromBytes = true;
    LayOut(font, prefix);
}

void TextCache::Entry::Fill(QStringView text, const QFont& font, bool prefix) {
    FText.clear();
    FUnicode = text.toString();
    FFromBytes = false;
    LayOut(font, prefix);
}

void TextCache::Entry::LayOut(const QFont& font, bool prefix) {
    FFont = font;
    FPrefix = prefix;
    FGlyphs.clear();

    const QFontMetricsF metrics(font);
    FRawFont = QRawFont::fromFont(font);
    FTabGlyphs = FRawFont.glyphIndexesForString(QString(Tab));
    FTabAdvance = metrics.horizontalAdvance(Tab);
    Layout.SetText(FUnicode, prefix, [this, &metrics](QStringView piece) {
        return advanceOf(metrics, piece, FTabAdvance);
    });
    const QFontMetrics rounded(font);
    Ascent = rounded.ascent();
    LineHeight = rounded.ascent() + rounded.descent();
    UnderlineOffset = std::max(1, static_cast<int>(std::lround(metrics.underlinePos())));
    UnderlineThickness = std::max(1, static_cast<int>(std::lround(metrics.lineWidth())));
}

TextCache::Entry& TextCache::Find(std::string_view text, const QFont& font, bool prefix) {
    return FindOrFill(text, font, prefix);
}

TextCache::Entry& TextCache::Find(QStringView text, const QFont& font, bool prefix) {
    return FindOrFill(text, font, prefix);
}

bool TextCache::Holds(const Entry& entry, std::string_view text) {
    return entry.FFromBytes && entry.FText == text;
}

bool TextCache::Holds(const Entry& entry, QStringView text) {
    return !entry.FFromBytes && entry.FUnicode == text;
}

template <class Text>
TextCache::Entry& TextCache::FindOrFill(Text text, const QFont& font, bool prefix) {
    ++FClock;
    Entry* leastRecent = &FEntries.front();
    for (Entry& entry : FEntries) {
        if (entry.FLastUse != 0 && entry.FPrefix == prefix && Holds(entry, text) &&
            entry.FFont == font) {
            entry.FLastUse = FClock;
            return entry;
        }
        if (entry.FLastUse < leastRecent->FLastUse)
            leastRecent = &entry;
    }
    leastRecent->Fill(text, font, prefix);
    leastRecent->FLastUse = FClock;
    return *leastRecent;
}

} // namespace classlib
