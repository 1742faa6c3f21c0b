/*
 * Holds property values for the hint component to fixed ranges. Each function either returns the
 * held value or returns an empty Held whose Refusal says why. Numbers are clamped, NaN and invalid
 * colours are refused, and a colour or stop that is already within range passes through as given.
 */
#include "ValueRanges.h"

#include <algorithm>
#include <cmath>

namespace lumatip::ValueRanges {

namespace {

template <class T> Held<T> refused(const char* reason) {
    return {std::nullopt, QString::fromLatin1(reason)};
}

bool inUnitRange(float value) {
    // An out-of-range check alone would let NaN through, because every comparison with NaN is
    // false.
    return value >= 0.0f && value <= 1.0f; // false for NaN too
}

// An extended-range colour's channels held to 0..1 (NaN to 0); a colour within range as it is.
QColor heldChannels(const QColor& color) {
    // A colour whose four channels are already in 0..1 comes back unchanged. Otherwise it is
    // rebuilt from clamped channels, so a red of 1.5 becomes 1.0.
    if (inUnitRange(color.redF()) && inUnitRange(color.greenF()) && inUnitRange(color.blueF()) &&
        inUnitRange(color.alphaF()))
        return color;
    const auto channel = [](float value) {
        return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    };
    return QColor::fromRgbF(channel(color.redF()), channel(color.greenF()), channel(color.blueF()),
                            channel(color.alphaF()));
}

} // namespace

int Delay(int milliseconds) {
    // A negative delay becomes 0, and anything above an hour becomes MaxDelayMs.
    return std::clamp(milliseconds, 0, MaxDelayMs);
}

Held<qreal> Opacity(qreal opacity) {
    // NaN has to be caught before the clamp, because std::clamp would hand NaN back. Infinities
    // clamp to 0 or 1.
    if (std::isnan(opacity))
        return refused<qreal>("an opacity that is not a number");
    return {std::clamp(opacity, 0.0, 1.0), {}};
}

Held<QColor> Color(const QColor& color) {
    if (!color.isValid())
        return refused<QColor>("an invalid colour");
    return {heldChannels(color), {}};
}

Held<Qt::Orientation> Orientation(Qt::Orientation orientation) {
    if (orientation != Qt::Horizontal && orientation != Qt::Vertical)
        return refused<Qt::Orientation>("an orientation neither horizontal nor vertical");
    return {orientation, {}};
}

Held<QGradientStops> Gradient(const QGradientStops& stops) {
    // The count is checked before the reserve, so an oversized list allocates nothing.
    if (stops.size() > MaxStops)
        return {std::nullopt, QStringLiteral("%1 stops, more than the %2 a gradient takes")
                                  .arg(stops.size())
                                  .arg(MaxStops)};
    QGradientStops held;
    held.reserve(stops.size());
    // One bad stop refuses the whole list, and the partly built copy is dropped. The stops are not
    // sorted.
    for (const QGradientStop& stop : stops) {
        if (std::isnan(stop.first))
            return refused<QGradientStops>("a stop whose position is not a number");
        if (!stop.second.isValid())
            return refused<QGradientStops>("a stop with an invalid colour");
        held.append({std::clamp(stop.first, 0.0, 1.0), heldChannels(stop.second)});
    }
    return {held, {}};
}

Held<QFont> Font(const QFont& font, const QString& fallbackFamily) {
    QFont held = font;
    // A positive pixel size means the font was sized in pixels, so that size is clamped. Otherwise
    // the point size is used.
    if (font.pixelSize() > 0) {
        held.setPixelSize(FontPixels(font.pixelSize()));
    } else {
        const qreal points = font.pointSizeF();
        if (std::isnan(points))
            return refused<QFont>("a font whose size is not a number");
        // Qt keeps -1 for a size never set; it then takes the default size.
        if (points > 0)
            held.setPointSizeF(std::clamp(points, MinFontPoints, MaxFontPoints));
    }
    // A family that is empty or only whitespace takes the fallback.
    if (held.family().trimmed().isEmpty())
        held.setFamily(fallbackFamily);
    return {held, {}};
}

int FontPixels(int pixels) {
    return std::clamp(pixels, MinFontPixels, MaxFontPixels);
}

} // namespace lumatip::ValueRanges
