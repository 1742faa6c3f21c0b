#pragma once

#include "lumatiphints_export.h"

#include <QColor>
#include <QGradientStops>

class QPalette;

namespace lumatip {

// The look a hint takes from the desktop when the program has set none: a soft gradient around
// the palette's tooltip background, text in the palette's tooltip text colour where it reads well
// on it, and a frame mixed from the two. Each function takes its inputs and returns its result,
// so it can be checked from a table.
namespace DesktopLook {

// WCAG 2.x's AA level for body text: the contrast ratio text and background must reach.
constexpr double MinContrast = 4.5;
// How far the gradient's ends move from the tooltip background, towards white at the start and
// towards black at the end, in percent of the way.
constexpr int SoftLighten = 8;
constexpr int SoftDarken = 6;
// The frame's share of the tooltip text colour mixed into the tooltip background, in percent.
constexpr int FrameTextShare = 60;

// The relative luminance of a colour (sRGB), 0 for black to 1 for white.
LUMATIPHINTS_TEST_EXPORT double Luminance(const QColor& color);
// The contrast ratio of two colours, 1 to 21, in either order.
LUMATIPHINTS_TEST_EXPORT double Contrast(const QColor& a, const QColor& b);
// `percent` of the way from `from` to `to`, channel by channel; alpha is opaque.
LUMATIPHINTS_TEST_EXPORT QColor Mix(const QColor& from, const QColor& to, int percent);

// The lowest contrast of `text` against the colours of `stops` (each stop's colour, which for a
// gradient between stops of one hue bounds every colour in between).
LUMATIPHINTS_TEST_EXPORT double WorstContrast(const QColor& text, const QGradientStops& stops);

// `text` where it reaches MinContrast on every stop; else black or white, whichever reads better.
LUMATIPHINTS_TEST_EXPORT QColor ReadableText(const QColor& text, const QGradientStops& stops);

struct LUMATIPHINTS_TEST_EXPORT Look {
    QGradientStops Gradient;
    QColor Text;
    QColor Frame;
};

// The default look for a palette: the soft gradient around ToolTipBase and readable text on it.
// Where even black or white would not read on the soft gradient, the background is flat.
LUMATIPHINTS_TEST_EXPORT Look FromPalette(const QPalette& palette);

} // namespace DesktopLook

} // namespace lumatip
