/*
 * Derives a hint's default look from the palette with WCAG contrast arithmetic. Luminance
 * linearises each sRGB channel and weights the three, Contrast turns two luminances into a ratio,
 * and WorstContrast takes the lowest ratio over a gradient's stops. ReadableText keeps a text
 * colour that reaches MinContrast on every stop and otherwise picks black or white. FromPalette
 * builds the soft gradient around ToolTipBase, flattens it where no text reads on it, and mixes
 * the frame from base and text.
 */
#include "DesktopLook.h"

#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumatip::DesktopLook {

namespace {

constexpr int Percent = 100;
// sRGB's transfer function, as WCAG gives it.
constexpr double LinearLimit = 0.04045;
constexpr double LinearSlope = 12.92;
constexpr double GammaOffset = 0.055;
constexpr double GammaScale = 1.055;
constexpr double Gamma = 2.4;
constexpr double RedWeight = 0.2126;
constexpr double GreenWeight = 0.7152;
constexpr double BlueWeight = 0.0722;
// Keeps the ratio finite for black, as WCAG's formula does.
constexpr double Flare = 0.05;

double linear(double channel) {
    return channel <= LinearLimit ? channel / LinearSlope
                                  : std::pow((channel + GammaOffset) / GammaScale, Gamma);
}

// Integer division truncates toward zero, so a step that does not divide evenly falls short toward
// `from`: 200 to 255 at 8 percent gives 200 + 440 / 100 = 204, and 200 to 0 at 6 percent gives 200
// - 1200 / 100 = 188.
int mixChannel(int from, int to, int percent) {
    return from + (to - from) * percent / Percent;
}

} // namespace

double Luminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return RedWeight * linear(rgb.redF()) + GreenWeight * linear(rgb.greenF()) +
           BlueWeight * linear(rgb.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // White against black gives (1 + 0.05) / (0 + 0.05) = 21, and a colour against itself gives 1.
    return (std::max(la, lb) + Flare) / (std::min(la, lb) + Flare);
}

QColor Mix(const QColor& from, const QColor& to, int percent) {
    const QColor f = from.toRgb();
    const QColor t = to.toRgb();
    return QColor(mixChannel(f.red(), t.red(), percent), mixChannel(f.green(), t.green(), percent),
                  mixChannel(f.blue(), t.blue(), percent));
}

double WorstContrast(const QColor& text, const QGradientStops& stops) {
    // Because the search starts from the largest double, an empty stop list reads as unbeatable
    // contrast, so ReadableText then keeps the given text colour.
    double worst = std::numeric_limits<double>::max();
    for (const QGradientStop& stop : stops)
        worst = std::min(worst, Contrast(text, stop.second));
    return worst;
}

QColor ReadableText(const QColor& text, const QGradientStops& stops) {
    if (WorstContrast(text, stops) >= MinContrast)
        return QColor(text.rgb());
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie, black is chosen.
    return WorstContrast(black, stops) >= WorstContrast(white, stops) ? black : white;
}

Look FromPalette(const QPalette& palette) {
    const QColor base(palette.color(QPalette::ToolTipBase).rgb());
    const QColor text(palette.color(QPalette::ToolTipText).rgb());
    QGradientStops gradient{{0.0, Mix(base, Qt::white, SoftLighten)},
                            {1.0, Mix(base, Qt::black, SoftDarken)}};
    QColor readable = ReadableText(text, gradient);
    if (WorstContrast(readable, gradient) < MinContrast) {
        // A mid-grey background leaves no room for a gradient: black or white reads on it flat.
        gradient = {{0.0, base}, {1.0, base}};
        readable = ReadableText(text, gradient);
    }
    return {gradient, readable, Mix(base, readable, FrameTextShare)};
}

} // namespace lumatip::DesktopLook
