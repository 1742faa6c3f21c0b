#pragma once

#include "classlib_export.h"

#include "windows/TBackingStoreSurface.h"

namespace classlib {

class TPopupHider;

// The hint surface on Wayland: a popup of the window the hint belongs to, which shows only
// relative to that visible window, with the alpha in the picture, as the platform has no window
// opacity. Qt 6.4 cannot move a shown popup (the protocol's reposition request is not used), and
// its Wayland client aborted after some hundred hints whose popups were resized at every tick of
// the growth; the popup keeps one place and size while the growth is painted inside its slack,
// and a picture that leaves it (a smart hint expanding, say) gets a new popup. Every hide waits
// for the popup's last frame callback (TPopupHider).
class CLASSLIB_TEST_EXPORT TPopupSurface : public TBackingStoreSurface {
public:
    TPopupSurface(THintWindow& window, TPixelStore& pictures);

    bool NeedsParent() const override { return true; }

protected:
    void PlaceWindow(const QRect& geometry) override;
    void ShowWidget(bool announce) override;
    void HideWidget() override;

private:
    TPopupHider& FHider;
};

} // namespace classlib
