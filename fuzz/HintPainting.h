#pragma once

#include "TLumatip.h"
#include "graphics/TBitmap.h"

#include <cstdlib>

// Paints the measured hint at the animation's swell `inset`, as a tick does, and aborts where the
// picture is not the hint's size.
inline void paintAtInset(TLumatip& tip, int inset) {
    const int width = tip.HintWidth() + 2 * inset;
    const int height = tip.HintHeight() + 2 * inset;
    tip.PaintHDC(width, height, inset, inset);
    if (tip.Bitmap()->Width() != width || tip.Bitmap()->Height() != height)
        std::abort();
}
