#pragma once

#include <cmath>
#include <cstdint>

namespace classlib {

// A picture drawn at a device pixel ratio keeps its coordinates in logical pixels; a logical edge
// x lies on the device edge round(x * ratio), halves rounded up, as Qt rounds a window's size
// into its backing store, so that a picture of a window's logical size covers it exactly. The
// logical pixel x covers the device pixels [DeviceEdge(x), DeviceEdge(x + 1)).
inline std::int64_t DeviceEdge(std::int64_t logical, double ratio) {
    if (ratio == 1.0)
        return logical;
    return static_cast<std::int64_t>(std::floor(static_cast<double>(logical) * ratio + 0.5));
}

} // namespace classlib
