#include "TPopupSurface.h"

#include "windows/THintWindow.h"
#include "windows/TPopupHider.h"

namespace classlib {

TPopupSurface::TPopupSurface(THintWindow& window, TPixelStore& pictures)
    : TBackingStoreSurface(window, true, pictures), FHider(TPopupHider::Of(window)) {}

// A shown popup moves by being made anew: the same hint, not announced again. The hidden popup
// takes the new geometry at once, so that the picture's offset reads it.
void TPopupSurface::PlaceWindow(const QRect& geometry) {
    const bool shown = FHider.Shown();
    if (shown)
        FHider.Hide();
    Window().setGeometry(geometry);
    if (shown)
        ShowNow(false);
}

void TPopupSurface::ShowWidget(bool announce) {
    FHider.Show(announce);
}

void TPopupSurface::HideWidget() {
    FHider.Hide();
}

} // namespace classlib
