// The layered update's picture at any device pixel ratio (fractional ones among them) and odd
// sizes: a bitmap of any size painted at the ratio, pushed from any source point into a window
// of any size. The oracle: the window's picture has the device size of the window's logical size
// at that ratio and keeps the ratio, its pixels inside the bitmap are the bitmap's and those
// outside are 0.
#include "FuzzApplication.h"
#include "graphics/DevicePixels.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "windows/THintWindow.h"
#include "windows/WindowApi.h"

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace classlib;
using namespace classlib::win32;

namespace {

constexpr const char* ClassName = "FuzzPictureClass";
constexpr int LargestSide = 300;
constexpr int FarthestOrigin = 64;
// Ratios from 1 to 4 in steps of 1/64: 1.25, 1.5, 1.75 and the odd ones between.
constexpr int RatioSteps = 64;
constexpr int LargestRatio = 4;
constexpr QRgb Marker = 0xff123456;

int within(const std::uint8_t*& data, std::size_t& size, int low, int high) {
    std::uint16_t raw = 0;
    for (int i = 0; i < 2 && size > 0; ++i, ++data, --size)
        raw = static_cast<std::uint16_t>(raw << 8 | *data);
    return low + raw % (high - low + 1);
}

HWND hintWindow() {
    static HWND window = [] {
        WNDCLASSEXA windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = ClassName;
        RegisterClassExA(&windowClass);
        return CreateWindowExA(WS_EX_LAYERED, ClassName, "Lumatip", WS_POPUP, 0, 0, 1, 1, 0, 0, 0,
                               nullptr);
    }();
    return window;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzApplication::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qreal ratio =
        static_cast<qreal>(within(data, size, RatioSteps, LargestRatio * RatioSteps)) / RatioSteps;
    TBitmap bitmap;
    bitmap.SetDevicePixelRatio(ratio);
    bitmap.SetWidth(within(data, size, 1, LargestSide));
    bitmap.SetHeight(within(data, size, 1, LargestSide));
    const TPoint origin{within(data, size, -FarthestOrigin, FarthestOrigin),
                        within(data, size, -FarthestOrigin, FarthestOrigin)};
    const TSize windowSize{within(data, size, 1, LargestSide), within(data, size, 1, LargestSide)};
    QImage* image = const_cast<QImage*>(DeviceImage(bitmap.Canvas()->Handle()));
    if (image == nullptr)
        std::abort();
    image->fill(Marker);

    const HWND window = hintWindow();
    const TPoint destination{0, 0};
    const BLENDFUNCTION blend;
    if (!UpdateLayeredWindow(window, nullptr, &destination, &windowSize, bitmap.Canvas()->Handle(),
                             &origin, 0, &blend, ULW_ALPHA))
        std::abort();
    const QImage& picture = static_cast<THintWindow*>(WindowWidget(window))->Picture();
    const QSize deviceSize(static_cast<int>(DeviceEdge(windowSize.cx, ratio)),
                           static_cast<int>(DeviceEdge(windowSize.cy, ratio)));
    if (picture.size() != deviceSize || picture.devicePixelRatio() != ratio)
        std::abort();
    // The picture's top left is the source point's device pixel.
    const QPoint from(static_cast<int>(DeviceEdge(origin.X, ratio)),
                      static_cast<int>(DeviceEdge(origin.Y, ratio)));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(deviceSize.width() - 1, 0), QPoint(0, deviceSize.height() - 1),
          QPoint(deviceSize.width() - 1, deviceSize.height() - 1)}) {
        const bool inside = image->rect().contains(from + corner);
        const QRgb expected = inside ? (Marker & 0x00ffffff) : 0u;
        if ((picture.pixel(corner) & 0x00ffffff) != expected)
            std::abort();
    }
    return 0;
}
