// The gradient's stored string on any bytes: it is kept byte for byte, parsed or refused with a
// class-library exception, and whatever was parsed draws into rectangles inside, across and far
// outside a small bitmap.
#include "FuzzApplication.h"
#include "TZelvarGradient.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "strings/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int BitmapWidth = 48;
constexpr int BitmapHeight = 32;
constexpr std::int32_t Far = std::numeric_limits<std::int32_t>::max();

struct DrawRect {
    std::int32_t Left, Top, Right, Bottom;
};

constexpr DrawRect Rects[] = {
    {0, 0, BitmapWidth, BitmapHeight}, // the whole bitmap, as a hint paints it
    {-13, -7, 21, 45},                 // across two edges
    {30, 20, 5, 3},                    // reversed
    {-Far, -Far, Far, Far},            // as wide as the coordinates go
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzApplication::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TZelvarGradient gradient;
    try {
        gradient.SetStoredString(text);
    } catch (const Exception&) {
        // Refused; what was read before the failure must still draw.
    }
    if (gradient.StoredString() != text)
        std::abort();
    if (gradient.Count() > TZelvarGradient::MaxCount)
        std::abort();
    TBitmap bitmap;
    bitmap.SetWidth(BitmapWidth);
    bitmap.SetHeight(BitmapHeight);
    for (const DrawRect& r : Rects)
        gradient.Draw(bitmap.Canvas()->Handle(), r.Left, r.Top, r.Right, r.Bottom);
    return 0;
}
