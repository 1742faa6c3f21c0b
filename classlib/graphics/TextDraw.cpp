/*
 * Implements DrawTextA and DrawTextW on top of the device context's TextCache. Each call finds or
 * builds the cached layout for the text and font, rewraps it to the rectangle's width, and then
 * either reports the size (DT_CALCRECT) or paints each line. Painting uses the line's cached glyph
 * runs with the entry's pen, an optional background fill and the mnemonic underlines. SetBkMode
 * stores the background mode that drawLines reads on the next paint.
 */
#include "TextDraw.h"

#include "Colors.h"
#include "TextCache.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <cmath>
#include <cstring>
#include <string_view>

namespace classlib {

namespace win32 {

namespace {

// Rounds up so that a partly covered pixel column counts: a width of 10.2 gives 11.
int pixelWidth(double width) {
    return static_cast<int>(std::ceil(width));
}

// Left edge of a token, measured from the left edge of its line.
double tokenOffset(const TextLayout& layout, const TextLayout::Line& line, int tokenIndex) {
    double offset = 0;
    // Sums the widths of the tokens that come before `tokenIndex` on the same line; the first
    // token of a line has offset 0.
    for (int i = line.FirstToken; i < tokenIndex; ++i)
        offset += layout.Tokens()[static_cast<std::size_t>(i)].Width;
    return offset;
}

void drawUnderlines(QPainter& painter, const TextCache::Entry& entry, const TextLayout::Line& line,
                    QPoint origin, const QColor& color) {
    const TextLayout& layout = entry.Layout;
    // The baseline sits at origin.y() + Ascent; UnderlineOffset moves down from there to the
    // underline's top row.
    const int top = origin.y() + entry.Ascent + entry.UnderlineOffset;
    for (const TextLayout::Underline& underline : layout.Underlines()) {
        // Underlines are kept for the whole text, so the ones whose token lies on another line are
        // skipped.
        if (underline.TokenIndex < line.FirstToken ||
            underline.TokenIndex >= line.FirstToken + line.TokenCount)
            continue;
        const double left =
            origin.x() + tokenOffset(layout, line, underline.TokenIndex) + underline.Offset;
        // The left edge is floored and the right edge ceiled, so the bar covers every pixel the
        // character touches: a left of 3.4 and a width of 2.0 give x 3 and width ceil(5.4) - 3 =
        // 3. A zero-width character still gets one pixel.
        const int x = static_cast<int>(std::floor(left));
        const int width = std::max(1, pixelWidth(left + underline.Width) - x);
        painter.fillRect(QRect(x, top, width, entry.UnderlineThickness), color);
    }
}

void drawLines(TDeviceContext& dc, TextCache::Entry& entry, const TRect& rect) {
    QPainter* painter = dc.Painter();
    if (painter == nullptr)
        return;
    const TextLayout& layout = entry.Layout;
    const auto& lines = layout.Lines();
    // All lines are equally tall, so three lines at a LineHeight of 16 give 48.
    const int height = static_cast<int>(lines.size()) * entry.LineHeight;
    // Setting a clip costs an allocation; text that fits its rectangle needs none. Italic glyphs
    // lean out of their advances, so they are always clipped.
    const bool clip =
        pixelWidth(layout.Width()) > rect.Width() || height > rect.Height() || dc.Font().italic();
    if (clip)
        painter->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));

    const QColor textColor = ColorToQColor(dc.TextColor());
    const QColor bkColor = ColorToQColor(dc.BkColor());
    // The pen is set once for all lines; PenFor reuses it while the colour is unchanged.
    painter->setPen(entry.PenFor(dc.TextColor()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QPoint origin(rect.Left, rect.Top + static_cast<int>(i) * entry.LineHeight);
        // Lines that start at or below the rectangle's bottom are not drawn. A line that starts
        // inside it but runs past is drawn, and the clip cuts it off.
        if (origin.y() >= rect.Bottom)
            break;
        const TextLayout::Line& line = lines[i];
        // The opaque background covers only the line's own width, not the whole rectangle.
        if (dc.BkMode() == OPAQUE)
            painter->fillRect(
                QRect(origin.x(), origin.y(), pixelWidth(line.Width), entry.LineHeight), bkColor);
        for (const QGlyphRun& run : entry.GlyphsOf(i, line))
            painter->drawGlyphRun(origin, run);
        drawUnderlines(*painter, entry, line, origin, textColor);
    }
    // Turns off the clip that was set above, so it does not apply to later painting on the same
    // painter.
    if (clip)
        painter->setClipping(false);
}

} // namespace

namespace {

// Measures or draws a laid-out text as DrawTextA describes.
int drawEntry(TDeviceContext& dc, TextCache::Entry& entry, TRect* rect, std::uint32_t format) {
    // Wrapping happens on every call, because the same cached entry can be asked for with a
    // different rectangle width. Without DT_WORDBREAK, lines break only at line ends.
    entry.Layout.Wrap(rect->Width(), (format & DT_WORDBREAK) != 0);
    const int height = static_cast<int>(entry.Layout.Lines().size()) * entry.LineHeight;
    if ((format & DT_CALCRECT) != 0) {
        // Keeps Left and Top and sets the right edge from the widest line, rounded up. The empty
        // text has no lines and gives 0 x 0.
        rect->Right = rect->Left + pixelWidth(entry.Layout.Width());
        rect->Bottom = rect->Top + height;
        return height;
    }
    drawLines(dc, entry, *rect);
    return height;
}

} // namespace

int DrawTextA(HDC dc, const char* text, int length, TRect* rect, std::uint32_t format) {
    if (dc == nullptr || text == nullptr || rect == nullptr)
        return 0;
    // A negative length makes the text run to its zero byte.
    const std::string_view bytes(text,
                                 length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
    // The mnemonic prefix is applied unless DT_NOPREFIX is set.
    return drawEntry(*dc, dc->Texts().Find(bytes, dc->Font(), (format & DT_NOPREFIX) == 0), rect,
                     format);
}

int DrawTextW(HDC dc, QStringView text, TRect* rect, std::uint32_t format) {
    if (dc == nullptr || rect == nullptr)
        return 0;
    return drawEntry(*dc, dc->Texts().Find(text, dc->Font(), (format & DT_NOPREFIX) == 0), rect,
                     format);
}

int SetBkMode(HDC dc, int mode) {
    // Any mode other than the two known ones fails. The 0 it returns is neither mode, so callers
    // can tell failure from a previous mode.
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = dc->BkMode();
    dc->SetBkMode(mode);
    return previous;
}

} // namespace win32

} // namespace classlib
