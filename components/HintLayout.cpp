/*
 * Holds the hint's pure arithmetic, each function going from its inputs to a result with no window
 * or canvas. The parsers take a header from between two markers at the start of a text, and the
 * accessible-text helpers join header and body again. The sizing functions turn measured text into
 * collapsed and full sizes, and the placement functions put a hint beside the cursor on the
 * monitor. The animation helpers and BlendColor give the swell, alpha and corner colours for each
 * tick.
 */
#include "HintLayout.h"

#include "strings/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace lumatip {

namespace HintLayout {

namespace {

constexpr QChar MnemonicPrefix = QLatin1Char('&');
constexpr const char* LineBreak = "\r\n";
constexpr QChar QtLineBreak = QLatin1Char('\n');
constexpr qsizetype NotFound = -1;

// Where the header that opens `text` closes (1-based, as the class library counts characters);
// NotFound where the text opens no header, 0 where it is never closed.
qsizetype closingMarker(const QString& text) {
    if (text.isEmpty() || text.front() != HeaderMarker)
        return NotFound;
    const qsizetype index = text.indexOf(HeaderMarker, 1);
    // For "•Head•Body" the second marker is at index 5, so this returns 6, and split takes mid(1,
    // 4) = "Head" and mid(6) = "Body". "••Body" gives an empty header.
    return index < 0 ? 0 : index + 1;
}

ParsedHint split(const QString& text, qsizetype k) {
    return {text.mid(1, k - 2), text.mid(k)};
}

bool endsLine(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// `text` as drawn with the mnemonic prefix; an "&" that ends a line or the text stays.
QString withoutPrefixes(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // So "&&" yields "&" and "&x" yields "x", while a "&" before CR or LF, or at the very end,
        // is copied as it stands.
        const bool prefixesNext =
            text[i] == MnemonicPrefix && i + 1 < text.size() && !endsLine(text[i + 1]);
        shown.append(text[prefixesNext ? ++i : i]);
    }
    return shown;
}

} // namespace

ParsedHint ParseHint(const QString& text) {
    const qsizetype k = closingMarker(text);
    if (k == NotFound)
        return {QString(), text};
    // The search for the closing marker reads one character past the end of the text.
    if (k == 0)
        throw ERangeError("Range check error");
    return split(text, k);
}

ParsedHint ParseQtHint(const QString& text) {
    const qsizetype k = closingMarker(text);
    if (k == NotFound || k == 0)
        return {QString(), text};
    return split(text, k);
}

ParsedHint ParseQtRichHint(const QString& html, const QString& plain) {
    if (plain.isEmpty() || plain.front() != HeaderMarker)
        return {QString(), html};
    const qsizetype first = html.indexOf(HeaderMarker);
    const qsizetype second = first < 0 ? -1 : html.indexOf(HeaderMarker, first + 1);
    if (second < 0)
        return {QString(), html};
    // The header is what lies strictly between the two markers. The body joins what lies before
    // the first marker and after the second, so the markup around them survives.
    return {html.mid(first + 1, second - first - 1), html.left(first) + html.mid(second + 1)};
}

QString AccessibleText(const QString& header, const QString& body) {
    if (header.isEmpty() || body.isEmpty())
        return withoutPrefixes(header + body);
    return withoutPrefixes(header) + QLatin1String(LineBreak) + withoutPrefixes(body);
}

QString AccessibleQtText(const QString& header, const QString& body) {
    if (header.isEmpty() || body.isEmpty())
        return header + body;
    return header + QtLineBreak + body;
}

HintSizes ComputeSizes(TSize header, TSize body, bool smart) {
    HintSizes sizes;
    sizes.HeaderHeight = header.cy;
    // A header of 100x20 and a body of 150x40 give a full size of 158x68. In smart mode the hint
    // first shows at 108x28, with the header alone.
    sizes.FullWidth = (header.cx > body.cx ? header.cx : body.cx) + Margin;
    sizes.FullHeight = header.cy + body.cy + Margin;
    if (smart) {
        sizes.HintWidth = header.cx + Margin;
        sizes.HintHeight = header.cy + Margin;
    } else {
        sizes.HintWidth = sizes.FullWidth;
        sizes.HintHeight = sizes.FullHeight;
    }
    return sizes;
}

HintSizes FitToScreen(HintSizes sizes, TSize screen) {
    sizes.FullWidth = std::min(sizes.FullWidth, screen.cx);
    sizes.FullHeight = std::min(sizes.FullHeight, screen.cy);
    sizes.HintWidth = std::min(sizes.HintWidth, screen.cx);
    sizes.HintHeight = std::min(sizes.HintHeight, screen.cy);
    return sizes;
}

TPoint PlaceHint(TPoint cursor, int width, int height, const TRect& screen) {
    TPoint place;
    // On a 1920x1080 monitor at the origin, a 200x50 hint for cursor (1900, 1070) gets X 1720.
    // Because 1070 + 50 + 20 passes 1080, it gets Y 1020.
    place.X = cursor.X + width > screen.Right ? screen.Right - width : cursor.X;
    place.Y =
        cursor.Y + height + CursorGap > screen.Bottom ? cursor.Y - height : cursor.Y + CursorGap;
    // Where it fits neither way, the hint is held on the monitor with its top (the header) on it.
    place.X = std::max(place.X, screen.Left);
    // A 1200-tall hint on a 1080-tall monitor with the cursor at Y 500 first gets Y -700, and
    // max(0, -120) then puts its top at 0.
    if (place.Y < screen.Top)
        place.Y = std::max(screen.Top, screen.Bottom - height);
    return place;
}

TPoint PlaceQtHint(TPoint cursor, int width, int height, const TRect& screen, TSize cursorSize) {
    const bool besideTheCursor = cursorSize.cy > 2 * height;
    TPoint place{cursor.X + (besideTheCursor ? cursorSize.cx / 2 : QtTipOffsetX),
                 cursor.Y + (besideTheCursor ? 0 : cursorSize.cy)};
    if (place.X + width > screen.Right)
        place.X -= QtTipFlipX + width;
    if (place.Y + height > screen.Bottom)
        place.Y -= QtTipFlipY + height;
    // With the clamps in this order, the left edge wins over the right for a hint wider than the
    // monitor, and the bottom wins over the top for one that is taller.
    place.Y = std::max(place.Y, screen.Top);
    place.X = std::min(place.X, screen.Right - width);
    place.X = std::max(place.X, screen.Left);
    place.Y = std::min(place.Y, screen.Bottom - height);
    return place;
}

TSize QtCursorSize(double devicePixelRatio) {
    const int size = devicePixelRatio > 0
                         ? static_cast<int>(std::lround(QtDefaultCursorSize / devicePixelRatio))
                         : QtDefaultCursorSize;
    return {size, size};
}

int AnimationInset(int animStep) {
    // The cast truncates toward zero: step 50 gives 7 and step 10 gives 2. Step 100 lands just
    // past pi, so its sine is slightly below zero and still truncates to 0.
    return static_cast<int>(std::sin(animStep * AnimAngleFactor) * AnimSwell);
}

std::uint8_t AnimationAlpha(int alphaValue, int animStep) {
    // Alpha rises as the countdown falls: with 255, step 100 gives 0, step 50 gives 255 - 127 =
    // 128, and step 0 gives the full 255.
    return static_cast<std::uint8_t>(alphaValue - (alphaValue * animStep) / AnimStart);
}

} // namespace HintLayout

TColor BlendColor(TColor base, TColor target, int weight) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int b = static_cast<int>((static_cast<std::uint32_t>(base) >> shift) & 0xFF);
        const int t = static_cast<int>((static_cast<std::uint32_t>(target) >> shift) & 0xFF);
        // Division truncates toward zero, so the result stops short toward the base. Base 200,
        // target 0 and weight 150 give q = -117 rather than -118, so the channel becomes 83.
        const int q = ((t - b) * weight) / 255;
        result |= (static_cast<std::uint32_t>(b + q) & 0xFF) << shift;
    }
    return static_cast<TColor>(result);
}

} // namespace lumatip
