#include "TCanvas.h"

#include "TextDraw.h"

#include <QImage>

#include <algorithm>

using namespace classlib::win32;

namespace {

constexpr TColor NoPixel = -1;
constexpr std::uint32_t OpaqueAlpha = 0xFF000000u;

// A TColor (0x00BBGGRR, system colours resolved) as a pixel of a 32-bit image (0xAARRGGBB).
std::uint32_t toPixel(TColor color) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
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

TColor TCanvas::Pixels(int x, int y) const {
    const QImage* image = FDeviceContext.Image();
    if (image == nullptr || !image->valid(x, y))
        return NoPixel;
    return fromPixel(image->pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    FillClipped(x, y, x + 1, y + 1, toPixel(color));
}

HDC TCanvas::Handle() {
    FDeviceContext.SelectFont(FFont.ToQFont());
    FDeviceContext.SetTextColor(ColorToRGB(FFont.Color()));
    if (FBrush.ChangeCount() != FBrushChangeSeen) {
        FBrushChangeSeen = FBrush.ChangeCount();
        FDeviceContext.SetBkColor(ColorToRGB(FBrush.Color()));
        FDeviceContext.SetBkMode(OPAQUE);
    }
    return &FDeviceContext;
}

void TCanvas::FillClipped(int left, int top, int right, int bottom, std::uint32_t pixel) {
    QImage* image = FDeviceContext.WritableImage();
    if (image == nullptr)
        return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image->width());
    bottom = std::min(bottom, image->height());
    if (left >= right)
        return;
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image->scanLine(y));
        std::fill(row + left, row + right, pixel);
    }
}
