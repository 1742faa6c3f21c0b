#include "TPopupSurface.h"

#include "windows/THintWindow.h"

namespace classlib {

TPopupSurface::TPopupSurface(THintWindow& window, TPixelStore& pictures)
    : TBackingStoreSurface(window, true, pictures) {}

// A shown popup moves by being made anew: the same hint, not announced again.
void TPopupSurface::PlaceWindow(const QRect& geometry) {
    THintWindow& window = Window();
    const bool shown = window.isVisible();
    if (shown)
        window.hide();
    window.setGeometry(geometry);
    if (shown)
        ShowNow(false);
}

} // namespace classlib
