#pragma once

#include "lumatiphints_export.h"

#include <QColor>
#include <QFont>
#include <QGradientStops>
#include <QString>

#include <optional>

namespace lumatip {

// The ranges the properties of LumatipHints hold their values to. A program may hand a setter
// anything: each function here gives the value held to its range, or says why it is refused, so
// that nothing out of range reaches the component's arithmetic. Each takes its input and returns
// its result, so it can be checked from a table.
namespace ValueRanges {

// The longest delay, in milliseconds: an hour. Longer is no different to a reader, and keeps
// every sum of delays within an int.
constexpr int MaxDelayMs = 3600000;
// The most stops a gradient takes: far more than a hint's few dozen pixels can show, few enough
// that each paint stays cheap.
constexpr int MaxStops = 1024;
// Font sizes: a hint's text stays between one pixel and well beyond a screen's height in lines.
constexpr int MinFontPixels = 1;
constexpr int MaxFontPixels = 512;
constexpr qreal MinFontPoints = 1.0;
constexpr qreal MaxFontPoints = 384.0;

// A value held to its range, or empty with the reason it is refused.
template <class T> struct Held {
    std::optional<T> Value;
    QString Refusal;
};

// 0..MaxDelayMs.
LUMATIPHINTS_TEST_EXPORT int Delay(int milliseconds);
// 0..1; NaN is refused.
LUMATIPHINTS_TEST_EXPORT Held<qreal> Opacity(qreal opacity);
// Any valid colour, as given, but for an extended-range one's channels, held to 0..1; an
// invalid one is refused.
LUMATIPHINTS_TEST_EXPORT Held<QColor> Color(const QColor& color);
// Horizontal or vertical; anything else is refused.
LUMATIPHINTS_TEST_EXPORT Held<Qt::Orientation> Orientation(Qt::Orientation orientation);
// Positions held to 0..1 (infinities to the nearer end), colours as given, in the order given.
// Refused: more than MaxStops stops, a NaN position, an invalid colour.
LUMATIPHINTS_TEST_EXPORT Held<QGradientStops> Gradient(const QGradientStops& stops);
// The size held to MinFontPixels..MaxFontPixels pixels, or MinFontPoints..MaxFontPoints points,
// whichever the font gives; a font with no family takes `fallbackFamily`. A size that is no
// number is refused.
LUMATIPHINTS_TEST_EXPORT Held<QFont> Font(const QFont& font, const QString& fallbackFamily);
// A pixel size as font metrics report it, held to MinFontPixels..MaxFontPixels.
LUMATIPHINTS_TEST_EXPORT int FontPixels(int pixels);

} // namespace ValueRanges

} // namespace lumatip
