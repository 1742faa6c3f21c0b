#pragma once

#include "TLumatip.h"
#include "TLumatipState.h"

#include "graphics/TBitmap.h"
#include "timers/TTimer.h"

#include <memory>

namespace lumatip {

// Read-only views of a TLumatip's hint state, for the Qt face and for this build's tests, tools
// and benchmarks; not installed, so a program built against the package never depends on them.
class TLumatipState {
public:
    explicit TLumatipState(const TLumatip& tip) : FTip(tip) {}

    classlib::win32::HWND HintWindow() const { return FTip.FHintWnd; }
    bool Showing() const { return FTip.FShowing; }
    bool Expanded() const { return FTip.FExpanded; }
    const QString& Header() const { return FTip.FHeader; }
    const QString& Text() const { return FTip.FText; }
    // The hint being shown or last shown, as it was handed down.
    const THintRequest& Request() const { return FTip.FRequest; }
    int HeaderHeight() const { return FTip.FHeaderHeight; }
    int HintWidth() const { return FTip.FHintWidth; }
    int HintHeight() const { return FTip.FHintHeight; }
    int FullWidth() const { return FTip.FFullWidth; }
    int FullHeight() const { return FTip.FFullHeight; }
    int HintLeft() const { return FTip.FLeft; }
    int HintTop() const { return FTip.FTop; }
    int AnimStep() const { return FTip.FAnimStep; }
    TBitmap* Bitmap() const { return FTip.FBitmap.get(); }
    TTimer* ShowTimer() const { return FTip.FShowTimer.get(); }
    TTimer* HideTimer() const { return FTip.FHideTimer.get(); }
    TTimer* ExpandTimer() const { return FTip.FExpandTimer.get(); }

    // Takes `request` as the hint the next steps build (HintParser, MeasureHint, PaintHDC) without
    // showing it: for tools that run the steps one by one. ShowLumatip takes its own.
    static void SetRequest(TLumatip& tip, const THintRequest& request) { tip.FRequest = request; }

private:
    const TLumatip& FTip;
};

inline TLumatipState StateOf(const TLumatip& tip) {
    return TLumatipState(tip);
}
inline TLumatipState StateOf(const TLumatip* tip) {
    return TLumatipState(*tip);
}
inline TLumatipState StateOf(const std::unique_ptr<TLumatip>& tip) {
    return TLumatipState(*tip);
}

} // namespace lumatip
