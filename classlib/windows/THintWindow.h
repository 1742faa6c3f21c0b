#pragma once

#include "classlib_export.h"

#include "windows/TRegion.h"
#include "windows/WindowApi.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QWindow;

namespace classlib {

class TPixelStore;
struct TSurfaceTraits;
struct TWindowClass;
class TX11Presenter;

// A layered hint window: a top-level widget that is top-most, click-through, never activated and
// has no taskbar button. It shows only the picture its layered updates give it, with one constant
// opacity, and appears no earlier than with its first picture, so no empty frame ever flashes.
// Assistive technology sees it as a tooltip whose name is the window's text.
class CLASSLIB_TEST_EXPORT THintWindow : public QWidget {
    Q_OBJECT

public:
    // A hidden window of `windowClass` with `title`, made for a platform of `traits`. On X11 the
    // class part of its WM_CLASS is the window class's name.
    THintWindow(classlib::win32::HWND handle, const TWindowClass& windowClass, const QString& title,
                const TSurfaceTraits& traits);
    ~THintWindow() override;

    classlib::win32::HWND Handle() const { return FHandle; }
    classlib::win32::WNDPROC WindowProc() const { return FWindowProc; }
    const std::string& WindowClassName() const { return FClassName; }

    // From now on the window's pictures go through `presenter` where it can put them into this
    // window, past Qt's backing store; else, and with nullptr, Qt paints them.
    void PresentThrough(std::shared_ptr<TX11Presenter> presenter);
    bool PresentsPast() const { return FPresenter != nullptr; }

    // Shows the window without activating it, at once if it has a picture, else with its first.
    void ShowNoActivate();
    void HideWindow();
    // True while a show waits for the first picture.
    bool ShowPending() const { return FShowPending; }

    // One layered update: the new picture, place and size, and opacity, then a single repaint.
    void UpdateLayered(QImage picture, const QRect& geometry, qreal opacity);
    // Moves or resizes the window and keeps its picture.
    void MoveResize(const QRect& geometry, bool redraw);
    // Where the picture stands on the desktop, as the layered updates gave it. Equal to the
    // widget's geometry, but on Wayland, where the window is larger (see PlaceWindow).
    const QRect& LayeredGeometry() const { return FLayered; }
    void SetLayeredGeometry(const QRect& geometry);

    // The window's shape, taken over from the caller; nullptr removes it.
    void SetRegion(std::unique_ptr<TRegion> region);
    const TRegion* Region() const { return FRegion.get(); }

    const QImage& Picture() const { return FPicture; }

    // The text assistive technology reads for the window; the title stays as it was made.
    void SetAccessibleText(const QString& text);

    QPaintEngine* paintEngine() const override;

    // The window the hint belongs to: the top-level window of `owner` becomes the transient
    // parent when the hint shows. Wayland places a popup only relative to such a parent; without
    // one the hint would be a top-level window of its own that takes the focus. nullptr: the
    // program's focus window, if any.
    // Once that window hides, closes or goes, the hint hides and lets go of its picture, and it
    // shows no more until it is given an owner again; a hint for a hidden owner never shows.
    void SetOwner(QWidget* owner);
    QWindow* TransientParent() const;
    // True once the window the hint belongs to has hidden or gone under it.
    bool OwnerGone() const { return FOwnerGone; }

    // Where the picture with its constant alpha takes its pixels from; the store outlives the
    // window. Without one, each new size takes new memory.
    void SetPictureStore(TPixelStore* store) { FPictureStore = store; }

    // Whether the constant alpha of a layered update goes into the picture (premultiplied, on a
    // translucent window) rather than into the window's opacity, which the platform lacks.
    bool AlphaInPicture() const { return FAlphaInPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetX11WindowClass();
    void ShowAnnounced();
    void Present(const QSize& windowSize);
    bool AttachToOwner();
    void WatchParent(QWindow* parent);
    void LeaveWithOwner();
    void SetConstantAlpha(qreal opacity);
    void PlaceWindow();
    QRect ScreenArea() const;
    QRect PopupAround(const QRect& visible) const;

    classlib::win32::HWND FHandle;
    classlib::win32::WNDPROC FWindowProc;
    std::string FClassName;
    QImage FPicture;
    bool FHasPicture = false;
    bool FShowPending = false;
    std::unique_ptr<TRegion> FRegion;
    std::shared_ptr<TX11Presenter> FPresenter;
    std::uint8_t FX11Depth = 0;
    QPointer<QWidget> FOwner;
    bool FOwnerGiven = false;
    bool FOwnerGone = false;
    // The transient parent whose hiding hides the hint.
    QPointer<QWindow> FWatched;
    QRect FLayered;
    // Where the picture is painted within the window: (0, 0) but for a Wayland popup.
    QPoint FOffset;
    bool FFixedPopup;
    bool FAlphaInPicture;
    int FPictureAlpha = 0;
    // The picture as presented where the alpha is in the picture; reused from tick to tick.
    QImage FPresented;
    TPixelStore* FPictureStore = nullptr;
};

} // namespace classlib
