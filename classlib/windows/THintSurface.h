#pragma once

#include "classlib_export.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <memory>

namespace classlib {

class THintWindow;
class TPixelLease;
class TPixelStore;

// A picture handed to a surface: the device pixels of `Area` within `Image`, shown at `Ratio`
// device pixels per logical one; what of the area lies outside the image shows black. It is valid
// only during the call that hands it over: a surface copies what it keeps, unless `Lease` holds
// the image's pixels, which it may keep instead. The holder of such pixels presents them again
// after it has written them.
struct CLASSLIB_TEST_EXPORT TSurfacePicture {
    const QImage* Image = nullptr;
    QRect Area;
    qreal Ratio = 1.0;
    std::shared_ptr<TPixelLease> Lease;
    // The store the source's images come from, where known: a surface may move it to memory it
    // presents from without a copy.
    TPixelStore* Store = nullptr;
};

// What a hint window needs of the platform: to show at a place and size, to take a picture at a
// device pixel ratio with one constant alpha and a shape, to hide. One implementation per kind of
// platform, chosen once per application from its traits: the X11 presenter, the Wayland popup
// and Qt's backing store. The window it works for (a THintWindow) carries what every platform
// shares: the flags, the title, the window it belongs to and what assistive technology reads.
class CLASSLIB_TEST_EXPORT THintSurface {
public:
    explicit THintSurface(THintWindow& window) : FWindow(window) {}
    virtual ~THintSurface();
    THintSurface(const THintSurface&) = delete;
    THintSurface& operator=(const THintSurface&) = delete;

    // Shows the window without activating it; nothing of it appears before its first picture.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The window at `place` (logical pixels) with `picture`, or with the picture it has where
    // that is nullptr (black beyond it), blended with `alpha` (0..255): one step on screen, with
    // no frame of the new place and the old picture or the reverse.
    virtual void Present(const QRect& place, const TSurfacePicture* picture, int alpha) = 0;
    // The window's shape in logical pixels from its top left, nullptr for none; it reaches the
    // screen with the picture presented last, or with the next one.
    virtual void SetShape(const QRegion* shape) = 0;
    // Lets go of the picture: the window is hidden and shows it no more.
    virtual void DropPicture() = 0;

    // Whether the window shows only as the popup of a visible window it belongs to.
    virtual bool NeedsParent() const { return false; }
    // Whether the surface puts the pixels on screen itself, so that Qt paints the window only
    // into a grab.
    virtual bool PaintsOnScreen() const { return false; }
    // The picture as the window holds it, in device pixels at its ratio; for tests and tools.
    virtual QImage Picture() const = 0;
    // Paints the window where Qt asks for it (a grab, an exposure Qt handles).
    virtual void Paint(const QRegion& area) = 0;

protected:
    THintWindow& Window() const { return FWindow; }

private:
    THintWindow& FWindow;
};

} // namespace classlib
