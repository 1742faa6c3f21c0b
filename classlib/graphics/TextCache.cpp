#include "TextCache.h"

#include "strings/TCodePage.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

QList<QGlyphRun> glyphRunsOf(QStringView text, const QFont& font, int ascent) {
    if (text.isEmpty())
        return {};
    QTextLayout layout(text.toString(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // The line's baseline goes where the font's rounded ascent puts it.
    line.setPosition(QPointF(0, ascent - line.ascent()));
    return layout.glyphRuns();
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
        glyphs.Runs = glyphRunsOf(Layout.LineText(line), FFont, Ascent);
    }
    return glyphs.Runs;
}

const QPen& TextCache::Entry::PenFor(TColor color) {
    if (color != FPenColor) {
        FPen = QPen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        FPenColor = color;
    }
    return FPen;
}

void TextCache::Entry::Fill(std::string_view text, const QFont& font, bool prefix) {
    FText.assign(text);
    FFont = font;
    FPrefix = prefix;
    FGlyphs.clear();

    const QFontMetricsF metrics(font);
    Layout.SetText(TCodePage::ToUnicode(FText), prefix, [&metrics](QStringView piece) {
        return metrics.horizontalAdvance(piece.toString());
    });
    const QFontMetrics rounded(font);
    Ascent = rounded.ascent();
    LineHeight = rounded.ascent() + rounded.descent();
    UnderlineOffset = std::max(1, static_cast<int>(std::lround(metrics.underlinePos())));
    UnderlineThickness = std::max(1, static_cast<int>(std::lround(metrics.lineWidth())));
}

TextCache::Entry& TextCache::Find(std::string_view text, const QFont& font, bool prefix) {
    ++FClock;
    Entry* leastRecent = &FEntries.front();
    for (Entry& entry : FEntries) {
        if (entry.FLastUse != 0 && entry.FPrefix == prefix && entry.FText == text &&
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
