/*
 * Keeps an off-screen RGB32 image, sized in logical pixels, that its canvas draws into. The size
 * and ratio setters normalise their input and call Reallocate only on a real change. Reallocate
 * detaches the canvas from the old pixels, takes device-sized pixels from the pixel store under a
 * lease, and hands image and lease back to the canvas. A failed allocation leaves an empty bitmap
 * and throws.
 */
#include "TBitmap.h"

#include "DevicePixels.h"
#include "strings/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace classlib {

namespace {

// QImage counts its sides in int.
constexpr std::int64_t MaxDeviceSide = std::numeric_limits<int>::max();

} // namespace

TBitmap::TBitmap() : FCanvas(&FImage) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width) {
    SetSize(width, FHeight);
}

void TBitmap::SetHeight(int height) {
    SetSize(FWidth, height);
}

void TBitmap::SetSize(int width, int height) {
    // Negative sizes become 0; an unchanged size keeps the pixels and what is drawn on them.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    Reallocate();
}

void TBitmap::SetDevicePixelRatio(qreal ratio) {
    // NaN fails the comparison, so NaN, zero, negative and infinite ratios all become 1.
    if (!(ratio > 0) || !std::isfinite(ratio))
        ratio = 1.0;
    if (ratio == FDevicePixelRatio)
        return;
    FDevicePixelRatio = ratio;
    Reallocate();
}

void TBitmap::Reallocate() {
    // The painter works on the old pixels; it must let go of them before they are freed.
    FCanvas.ReleaseImage();
    FCanvas.SetPixels(&FPixels, nullptr);
    FLease.reset();
    if (FWidth == 0 || FHeight == 0) {
        FImage = QImage();
        return;
    }
    // A logical pixel keeps at least one device pixel, however small the ratio.
    const std::int64_t deviceWidth =
        std::max<std::int64_t>(1, DeviceEdge(FWidth, FDevicePixelRatio));
    const std::int64_t deviceHeight =
        std::max<std::int64_t>(1, DeviceEdge(FHeight, FDevicePixelRatio));
    // Each side must fit in int, the type QImage counts its sides in; past that the image stays
    // null and the throw below follows.
    if (deviceWidth <= MaxDeviceSide && deviceHeight <= MaxDeviceSide)
        FImage = FPixels.Image(static_cast<int>(deviceWidth), static_cast<int>(deviceHeight),
                               QImage::Format_RGB32, &FLease);
    else
        FImage = QImage();
    if (FImage.isNull()) {
        const std::string size = std::to_string(deviceWidth) + " x " + std::to_string(deviceHeight);
        // Zeroing the size matches the null image, and lets a retry at the same size get past
        // SetSize's early return.
        FWidth = 0;
        FHeight = 0;
        throw EOutOfResources("Not enough storage for a bitmap of " + size + " pixels");
    }
    FImage.setDevicePixelRatio(FDevicePixelRatio);
    FCanvas.SetPixels(&FPixels, FLease);
    FImage.fill(Qt::white);
}

} // namespace classlib
