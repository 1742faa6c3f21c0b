#pragma once

#include "HintLayout.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "graphics/TBitmap.h"

#include <cstdlib>

using namespace classlib;
using namespace lumatip;

// Paints the measured hint at the animation's swell `inset`, as a tick does, and aborts where the
// picture is not the hint's size.
inline void paintAtInset(TLumatip& tip, int inset) {
    const int width = StateOf(tip).HintWidth() + 2 * inset;
    const int height = StateOf(tip).HintHeight() + 2 * inset;
    tip.PaintHDC(width, height, inset, inset);
    if (StateOf(tip).Bitmap()->Width() != width || StateOf(tip).Bitmap()->Height() != height)
        std::abort();
}

// Measures the parsed hint, checks its sizes, and paints it at `inset`, then, for a smart hint,
// expanded as after the expand delay; aborts on a size no hint can have.
inline void measureAndPaint(TLumatip& tip, int inset) {
    tip.MeasureHint();
    if (StateOf(tip).HintWidth() < HintLayout::Margin ||
        StateOf(tip).HintHeight() < HintLayout::Margin ||
        StateOf(tip).FullWidth() < StateOf(tip).HintWidth() - HintLayout::Margin ||
        StateOf(tip).FullHeight() < StateOf(tip).HintHeight())
        std::abort();
    paintAtInset(tip, inset);
    if (tip.Smart()) {
        tip.SetSmart(false);
        tip.MeasureHint();
        paintAtInset(tip, 0);
    }
}
