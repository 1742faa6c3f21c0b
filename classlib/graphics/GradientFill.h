#pragma once

#include "classlib_export.h"

#include "TDeviceContext.h"

#include <cstdint>

namespace classlib {

namespace win32 {

// One vertex of a gradient fill: a place and a colour with 16-bit channels.
struct CLASSLIB_EXPORT TRIVERTEX {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint16_t Red = 0;
    std::uint16_t Green = 0;
    std::uint16_t Blue = 0;
    std::uint16_t Alpha = 0;
};

// A rectangle of a gradient fill, given by the indices of its two vertices.
struct CLASSLIB_EXPORT GRADIENT_RECT {
    std::uint32_t UpperLeft = 0;
    std::uint32_t LowerRight = 0;
};

constexpr std::uint32_t GRADIENT_FILL_RECT_H = 0;
constexpr std::uint32_t GRADIENT_FILL_RECT_V = 1;

// Fills each mesh rectangle of `dc`'s bitmap with a linear gradient between its two vertices,
// along x (GRADIENT_FILL_RECT_H) or y (GRADIENT_FILL_RECT_V). For a pixel at x in [x0, x1) each
// channel is ((c0 * (x1 - x) + c1 * (x - x0)) / (x1 - x0)) >> 8; vertices in reverse order paint
// [min, max) with each colour at its own vertex; an empty span paints nothing; what falls outside
// the bitmap is clipped. On a bitmap with a device pixel ratio the vertices are logical places and
// x runs over the device pixels between their device edges (DevicePixels.h). Allocates nothing.
// Returns false for a bad argument (no bitmap, an index outside the vertices, an unknown mode).
CLASSLIB_EXPORT bool GdiGradientFill(HDC dc, const TRIVERTEX* vertices, std::uint32_t vertexCount,
                                     const void* mesh, std::uint32_t meshCount, std::uint32_t mode);

} // namespace win32

} // namespace classlib
