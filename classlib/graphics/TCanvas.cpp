/*
 * Fills rectangles, frames and single pixels straight into the device context's image. Logical
 * coordinates become device pixels through DeviceEdge and are clipped to the image. Reads go
 * through the same mapping. Handle selects the canvas's font and text colour into the device
 * context on every call, and sets the brush as an opaque background only when the brush has
 * changed since it last did so.
 */
#include "TCanvas.h"

#include "DevicePixels.h"
#include "TextDraw.h"

#include <QImage>

#include <algorithm>

namespace classlib {

using namespace classlib::win32;

namespace {

// Read back for a position outside the image, or when there is no image.
constexpr TColor NoPixel = -1;
constexpr std::uint32_t OpaqueAlpha = 0xFF000000u;

// A TColor (0x00BBGGRR, system colours resolved) as a pixel of a 32-bit image (0xAARRGGBB).
std::uint32_t toPixel(TColor color) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    // Swaps the red and blue bytes and adds full alpha; for example, 0x00123456 becomes
    // 0xFF563412.
    return OpaqueAlpha | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}

TColor fromPixel(QRgb pixel) {
    return static_cast<TColor>(static_cast<std::uint32_t>(qRed(pixel)) |
                               static_cast<std::uint32_t>(qGreen(pixel)) << 8 |
                               static_cast<std::uint32_t>(qBlue(pixel)) << 16);
}

} // namespace

TCanvas::TCanvas(QImage* image)
    : FDeviceContext(image), FBrushChangeSeen(FBrush.ChangeCount() - 1) {}

TCanvas::~TCanvas() = default;

void TCanvas::FrameRect(const TRect& rect) {
    // Side strips run between the top and bottom rows; for a one-row rectangle the top and bottom
    // strips fill the same row.
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    const std::uint32_t pixel = toPixel(FBrush.Color());
    FillClipped(rect.Left, rect.Top, rect.Right, rect.Top + 1, pixel);
    FillClipped(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom, pixel);
    FillClipped(rect.Left, rect.Top + 1, rect.Left + 1, rect.Bottom - 1, pixel);
    FillClipped(rect.Right - 1, rect.Top + 1, rect.Right, rect.Bottom - 1, pixel);
}

void TCanvas::FillRect(const TRect& rect) {
    FillClipped(rect.Left, rect.Top, rect.Right, rect.Bottom, toPixel(FBrush.Color()));
}

// A logical pixel reads as the first of its device pixels.
TColor TCanvas::Pixels(int x, int y) const {
    const QImage* image = FDeviceContext.Image();
    if (image == nullptr)
        return NoPixel;
    const qreal ratio = image->devicePixelRatio();
    const std::int64_t deviceX = DeviceEdge(x, ratio);
    const std::int64_t deviceY = DeviceEdge(y, ratio);
    if (deviceX < 0 || deviceY < 0 || deviceX >= image->width() || deviceY >= image->height())
        return NoPixel;
    return fromPixel(image->pixel(static_cast<int>(deviceX), static_cast<int>(deviceY)));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    FillClipped(x, y, x + 1, y + 1, toPixel(color));
}

HDC TCanvas::Handle() {
    FDeviceContext.SelectFont(FFont.ToQFont());
    FDeviceContext.SetTextColor(ColorToRGB(FFont.Color()));
    // Between brush changes, a background colour or mode set directly on the device context stays
    // as it is.
    if (FBrush.ChangeCount() != FBrushChangeSeen) {
        FBrushChangeSeen = FBrush.ChangeCount();
        FDeviceContext.SetBkColor(ColorToRGB(FBrush.Color()));
        FDeviceContext.SetBkMode(OPAQUE);
    }
    return &FDeviceContext;
}

// Fills every device pixel of the logical rectangle, so that a one-pixel line is one logical
// pixel wide at any ratio.
void TCanvas::FillClipped(int left, int top, int right, int bottom, std::uint32_t pixel) {
    QImage* image = FDeviceContext.WritableImage();
    if (image == nullptr)
        return;
    const qreal ratio = image->devicePixelRatio();
    const auto clip = [ratio](int logical, int limit) {
        return static_cast<int>(std::clamp<std::int64_t>(DeviceEdge(logical, ratio), 0, limit));
    };
    // Edges are mapped one by one and clamped to the image, so a rectangle partly outside is cut
    // to its visible part. An empty vertical span just leaves the loop below with no rows.
    const int deviceLeft = clip(left, image->width());
    const int deviceRight = clip(right, image->width());
    const int deviceTop = clip(top, image->height());
    const int deviceBottom = clip(bottom, image->height());
    if (deviceLeft >= deviceRight)
        return;
    for (int y = deviceTop; y < deviceBottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image->scanLine(y));
        std::fill(row + deviceLeft, row + deviceRight, pixel);
    }
}

} // namespace classlib
