#pragma once

#include "classlib_export.h"

#include <cstdint>

namespace classlib {

// A point in pixels.
struct CLASSLIB_EXPORT TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A size in pixels.
struct CLASSLIB_EXPORT TSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle in pixels; the right column and the bottom row lie outside it.
struct CLASSLIB_EXPORT TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

} // namespace classlib
