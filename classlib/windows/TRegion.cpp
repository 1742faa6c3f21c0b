#include "TRegion.h"

#include <algorithm>
#include <cmath>

namespace classlib {

namespace {

// First column inside the ellipse corner for a row whose centre lies `dy` pixels from the
// ellipse's centre line, in a corner of half-axes a (horizontal) and b (vertical).
int cornerInset(double a, double b, double dy) {
    if (dy <= 0.0)
        return 0;
    const double ratio = std::min(dy / b, 1.0);
    const double halfWidth = a * std::sqrt(1.0 - ratio * ratio);
    // A pixel belongs to the region when its centre lies inside the ellipse.
    return std::max(0, static_cast<int>(std::ceil(a - halfWidth - 0.5)));
}

QRegion roundRectArea(int left, int top, int width, int height, int ellipseWidth,
                      int ellipseHeight) {
    if (width <= 0 || height <= 0)
        return {};
    const double a = std::clamp(ellipseWidth, 0, width) / 2.0;
    const double b = std::clamp(ellipseHeight, 0, height) / 2.0;
    if (a <= 0.0 || b <= 0.0)
        return QRegion(left, top, width, height);

    QRegion area;
    int bandTop = 0;
    int bandInset = -1;
    for (int y = 0; y <= height; ++y) {
        int inset = -1;
        if (y < height) {
            const double centre = y + 0.5;
            const double dy = std::max(b - centre, b - (height - centre));
            inset = cornerInset(a, b, dy);
        }
        if (inset == bandInset)
            continue;
        // Rows with the same inset form one rectangle.
        if (bandInset >= 0 && width > 2 * bandInset)
            area += QRect(left + bandInset, top + bandTop, width - 2 * bandInset, y - bandTop);
        bandTop = y;
        bandInset = inset;
    }
    return area;
}

} // namespace

TRegion::TRegion(const TRect& bounds, QRegion area) : FBounds(bounds), FArea(std::move(area)) {}

TRegion TRegion::RoundRect(const TRect& bounds, int ellipseWidth, int ellipseHeight) {
    const int left = std::min(bounds.Left, bounds.Right);
    const int top = std::min(bounds.Top, bounds.Bottom);
    const int width = std::abs(bounds.Width()) - 1;
    const int height = std::abs(bounds.Height()) - 1;
    return TRegion(bounds, roundRectArea(left, top, width, height, ellipseWidth, ellipseHeight));
}

} // namespace classlib
