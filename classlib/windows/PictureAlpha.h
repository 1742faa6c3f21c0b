#pragma once

#include "classlib_export.h"

#include <QImage>

namespace classlib {

class TPixelStore;

// Where the platform cannot make a window translucent as a whole, a layered window's constant
// alpha is carried by its picture: every pixel premultiplied by alpha / 255.

// Writes `picture` (32-bit pixels, alpha bytes ignored) into `target` as ARGB32_Premultiplied
// with every pixel scaled by `alpha` (0..255, held to that range). `target` keeps its memory
// where it already has the picture's size and format; at a new size it takes its pixels from
// `store` where one is given, so that the ticks of a growth take no new buffer.
CLASSLIB_TEST_EXPORT void ApplyConstantAlpha(const QImage& picture, int alpha, QImage& target,
                                             TPixelStore* store = nullptr);

} // namespace classlib
