#pragma once

#include "classlib_export.h"

#include "windows/THintSurface.h"
#include "windows/TRegion.h"
#include "windows/WindowApi.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QWindow;

namespace classlib {

struct TWindowClass;

// A layered hint window: a top-level widget that is top-most, click-through, never activated and
// has no taskbar button. It shows only the pictures its layered updates give it, with one
// constant alpha, and appears no earlier than with its first picture. How the pictures reach the
// screen is its surface's business (THintSurface); the window keeps what every platform shares:
// the window it belongs to, and what assistive technology reads (a tooltip named by the window's
// text).
class CLASSLIB_TEST_EXPORT THintWindow : public QWidget {
    Q_OBJECT

public:
    // A hidden window of `windowClass` with `title`; it shows nothing until it has a surface.
    THintWindow(classlib::win32::HWND handle, const TWindowClass& windowClass,
                const QString& title);
    ~THintWindow() override;

    classlib::win32::HWND Handle() const { return FHandle; }
    classlib::win32::WNDPROC WindowProc() const { return FWindowProc; }
    const std::string& WindowClassName() const { return FClassName; }
    // Whether the window asks the desktop for a drop shadow, as its class said.
    bool DropShadow() const { return !windowFlags().testFlag(Qt::NoDropShadowWindowHint); }

    // The surface the window's pictures go through from now on; it is made for this window.
    void SetSurface(std::unique_ptr<THintSurface> surface);

    // A destroyed window kept for the next one: hidden, without picture, region, text or owner.
    void Retire();
    // A retired window made anew with another handle and title; it takes a new surface next.
    void Reuse(classlib::win32::HWND handle, const QString& title);
    THintSurface* Surface() const { return FSurface.get(); }

    // Shows the window without activating it, with its first picture.
    void ShowNoActivate();
    void HideWindow();

    // One layered update: the picture (nullptr keeps the last one), place and size (logical
    // pixels) and constant alpha (0..255) in one step.
    void UpdateLayered(const TSurfacePicture* picture, const QRect& geometry, int alpha);
    // Moves or resizes the window and keeps its picture.
    void MoveResize(const QRect& geometry);
    // Where the picture stands on the desktop, as the layered updates gave it.
    const QRect& LayeredGeometry() const { return FLayered; }
    int Alpha() const { return FAlpha; }

    // The window's shape, taken over from the caller; nullptr removes it.
    void SetRegion(std::unique_ptr<TRegion> region);
    const TRegion* Region() const { return FRegion.get(); }

    // The picture as the window shows it, device pixels at their ratio.
    QImage Picture() const;

    // The text assistive technology reads for the window; the title stays as it was made.
    void SetAccessibleText(const QString& text);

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

    // For surfaces, right before the window shows: makes the window the hint belongs to its
    // transient parent and watches it. False where the hint may not show now.
    bool AttachToOwner();
    // For surfaces, as the window appears with its first picture: screen readers read a tooltip
    // as it shows, and Qt announces every widget but a tooltip window.
    void AnnounceShown();

    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchParent(QWindow* parent);
    void LeaveWithOwner();

    classlib::win32::HWND FHandle;
    classlib::win32::WNDPROC FWindowProc;
    std::string FClassName;
    std::unique_ptr<THintSurface> FSurface;
    std::unique_ptr<TRegion> FRegion;
    QRect FLayered;
    int FAlpha = 255;
    QPointer<QWidget> FOwner;
    bool FOwnerGiven = false;
    bool FOwnerGone = false;
    // The transient parent whose hiding hides the hint.
    QPointer<QWindow> FWatched;
};

} // namespace classlib
