#pragma once

#include "classlib_export.h"

#include "windows/THintSurface.h"
#include "windows/TKeptPicture.h"

namespace classlib {

class TPixelStore;

// The hint surface of the platforms Qt paints windows on through its backing store (the
// offscreen platform, Windows, macOS, framebuffers; Wayland through TPopupSurface). Qt resizes a
// window's backing store, and takes new memory, at every new size; so the window is made once for
// a place and size, with slack around the picture on every side, the growth is painted inside it,
// and only a picture that leaves it moves and resizes the window. Qt draws the kept picture into
// the backing store. The window takes the constant alpha as its opacity and the shape, cut to the
// picture's place, as its mask; or, where the platform has no window opacity, the window is
// translucent and the alpha goes into the picture, premultiplied, with the shape cut out while
// painting.
class CLASSLIB_TEST_EXPORT TBackingStoreSurface : public THintSurface {
public:
    // Pictures that come without a lease are copied into pixels of `pictures`.
    TBackingStoreSurface(THintWindow& window, bool alphaInPicture, TPixelStore& pictures);

    void Show() override;
    void Hide() override;
    void Present(const QRect& place, const TSurfacePicture* picture, int alpha) override;
    void SetShape(const QRegion* shape) override;
    void DropPicture() override;
    QImage Picture() const override;
    void Paint(const QRegion& area) override;

    // Whether the constant alpha goes into the picture (premultiplied, on a translucent window)
    // rather than into the window's opacity.
    bool AlphaInPicture() const { return FAlphaInPicture; }
    // Where the picture stands within the window.
    QPoint PictureOffset() const { return FOffset; }

    // How far on every side of the picture's place the picture may grow or move without the
    // window being moved or resized: more than the show animation's swell.
    static constexpr int Slack = 16;

protected:
    // Moves and resizes the window to `geometry`, which holds the picture's place.
    virtual void PlaceWindow(const QRect& geometry);
    // Shows the window now, where it may show; `announce` tells assistive technology.
    void ShowNow(bool announce = true);
    // Shows and hides the window's widget, once it may show.
    virtual void ShowWidget(bool announce);
    virtual void HideWidget();

private:
    void Place(const QRect& place);
    QRect ScreenArea() const;
    void UpdateMask();
    void PaintWithAlpha(QPainter& painter) const;

    bool FAlphaInPicture;
    TPixelStore& FPictures;
    TKeptPicture FPicture;
    bool FShowPending = false;
    QRect FPlace;
    QPoint FOffset;
    int FAlpha = 0;
    QRegion FShape;
    bool FHasShape = false;
};

} // namespace classlib
