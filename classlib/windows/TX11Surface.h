#pragma once

#include "classlib_export.h"

#include "windows/THintSurface.h"

#include <QRect>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct xcb_rectangle_t;

namespace classlib {

class TX11Presenter;

// The hint surface on X11: an override-redirect window at desktop coordinates whose picture is
// its background, in a pixmap of its own that only grows, so the server paints every exposed
// part, and a resized window whole, from the picture by itself. Picture, place, opacity and shape
// go to the server as one batch of requests with no round trip: ShmPutImage straight from the
// pixels the caller painted where they lie in the presenter's memory, then the background, the
// opacity, the move and resize, the repaint, the shape. Qt learns the new geometry from the
// server. The window is mapped when it is shown, with an empty shape until its first picture, so
// that Qt's round trip of a show stays out of the updates.
class CLASSLIB_TEST_EXPORT TX11Surface : public THintSurface {
public:
    // The surface of `window` through `presenter`; nullptr where the window's pixels cannot take
    // the presenter's pictures as they are.
    static std::unique_ptr<TX11Surface> Make(THintWindow& window,
                                             std::shared_ptr<TX11Presenter> presenter);
    TX11Surface(THintWindow& window, std::shared_ptr<TX11Presenter> presenter, std::uint8_t depth);
    // Gives the X window of `window` the WM_CLASS the window manager and tools tell hint windows
    // by: the program's name and `className`; before it is mapped.
    static void NameWindowClass(QWidget& window, const std::string& className);
    ~TX11Surface() override;

    void Show() override;
    void Hide() override;
    void Present(const QRect& place, const TSurfacePicture* picture, int alpha) override;
    void SetShape(const QRegion* shape) override;
    void DropPicture() override;
    bool PaintsOnScreen() const override { return true; }
    QImage Picture() const override;
    void Paint(const QRegion& area) override;

    const std::shared_ptr<TX11Presenter>& Presenter() const { return FPresenter; }
    // Where the window stands in the server's pixels.
    const QRect& NativeGeometry() const { return FNative; }

private:
    std::uint32_t XWindow() const;
    // Where Qt puts a window of that logical geometry in the server's pixels; notes the ratio.
    QRect ToNative(const QRect& logical);
    void AdoptStore(const TSurfacePicture& picture) const;
    void ReserveMemory();
    std::uint32_t Background(const QSize& size, bool keepPicture);
    void FillUncovered(const QSize& windowSize);
    void PutBackground();
    void SendOpacity(int alpha);
    void SendGeometry(const QRect& native);
    void SendShape();
    void ReleaseBackground();

    std::shared_ptr<TX11Presenter> FPresenter;
    std::uint8_t FDepth;
    std::uint32_t FPixmap = 0;
    QSize FPixmapCapacity;
    // The device size of the picture in the pixmap.
    QSize FPictureSize;
    bool FHasPicture = false;
    QRect FPlace;
    QRect FNative;
    // Device pixels per logical one of the picture, and of the screen the window stands on.
    qreal FRatio = 1.0;
    qreal FNativeRatio = 1.0;
    int FSentAlpha = -1;
    QRegion FShape;
    bool FHasShape = false;
    // The shape's rectangles as last sent; kept, so that a shape per tick takes no new memory.
    std::vector<xcb_rectangle_t> FShapeRectangles;
    bool FMapped = false;
    bool FShowPending = false;
    // Mapped with an empty shape: nothing of it shows until its first picture.
    bool FAwaitingPicture = false;
};

} // namespace classlib
