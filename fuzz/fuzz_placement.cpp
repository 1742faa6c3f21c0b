// The placement of a hint beside the cursor: the monitor under the cursor anywhere in the desktop's
// coordinates (left of, above or far from the primary), the cursor anywhere on it, a hint of any
// size cut to that monitor as the component cuts it. The oracle: the whole hint lies on the
// monitor.
#include "HintLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace classlib;
using namespace lumatip;

namespace {

// Monitor sides and desktop places stay within what a desk of today's monitors spans, so that
// no sum of them overflows.
constexpr int LargestSide = 16384;
constexpr int FarthestPlace = 65536;

// Reads little by little from the input; zeros once it runs out.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
    std::int32_t Next() {
        std::int32_t value = 0;
        const std::size_t count = std::min(sizeof value, FSize - FAt);
        std::memcpy(&value, FData + FAt, count);
        FAt += count;
        return value;
    }
    int Within(int low, int high) {
        const auto span = static_cast<std::int64_t>(high) - low + 1;
        return static_cast<int>(low + (static_cast<std::int64_t>(Next()) % span + span) % span);
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};

TRect readMonitor(Reader& in) {
    const int left = in.Within(-FarthestPlace, FarthestPlace);
    const int top = in.Within(-FarthestPlace, FarthestPlace);
    return TRect{left, top, left + in.Within(1, LargestSide), top + in.Within(1, LargestSide)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const TRect screen = readMonitor(in);
    const TPoint cursor{in.Within(screen.Left, screen.Right - 1),
                        in.Within(screen.Top, screen.Bottom - 1)};
    HintLayout::HintSizes sizes;
    sizes.FullWidth = sizes.HintWidth = in.Within(0, 4 * LargestSide);
    sizes.FullHeight = sizes.HintHeight = in.Within(0, 4 * LargestSide);
    sizes = HintLayout::FitToScreen(sizes, TSize{screen.Width(), screen.Height()});

    const TPoint place = HintLayout::PlaceHint(cursor, sizes.HintWidth, sizes.HintHeight, screen);
    const bool onMonitor = place.X >= screen.Left && place.Y >= screen.Top &&
                           place.X + sizes.HintWidth <= screen.Right &&
                           place.Y + sizes.HintHeight <= screen.Bottom;
    if (!onMonitor)
        std::abort();
    return 0;
}
