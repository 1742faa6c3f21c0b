#include "TPopupHider.h"

#include "windows/THintWindow.h"

#include <QEvent>
#include <QWindow>

namespace classlib {

namespace {

TPopupHider* hiderOf(const THintWindow& window) {
    return window.findChild<TPopupHider*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

TPopupHider& TPopupHider::Of(THintWindow& window) {
    if (TPopupHider* hider = hiderOf(window))
        return *hider;
    return *new TPopupHider(window);
}

bool TPopupHider::IsHiding(const THintWindow& window) {
    const TPopupHider* hider = hiderOf(window);
    return hider != nullptr && hider->Hiding();
}

// A window that is not on screen goes at once, with the unique pointer.
void TPopupHider::DeleteWhenHidden(std::unique_ptr<THintWindow> window) {
    TPopupHider* hider = hiderOf(*window);
    if (hider == nullptr || !hider->Hiding())
        return;
    hider->FDeleteAfter = true;
    // The window deletes itself after the hide.
    static_cast<void>(window.release());
}

TPopupHider::TPopupHider(THintWindow& window) : QObject(&window), FWindow(window) {
    FLongestWait.setSingleShot(true);
    FLongestWait.setInterval(LongestWaitMs);
    connect(&FLongestWait, &QTimer::timeout, this, &TPopupHider::FinishHide);
    window.installEventFilter(this);
}

void TPopupHider::Show(bool announce) {
    if (FHiding) {
        FShowAfter = true;
        FAnnounceAfter = FAnnounceAfter || announce;
        return;
    }
    FWindow.show();
    if (announce)
        FWindow.AnnounceShown();
}

// Nothing paints the window while it waits: a paint commits a buffer, and with it asks for a
// frame callback.
void TPopupHider::Hide() {
    FShowAfter = false;
    FAnnounceAfter = false;
    if (FHiding)
        return;
    if (!FWindow.isVisible() || FWindow.windowHandle() == nullptr) {
        FWindow.hide();
        return;
    }
    FHiding = true;
    FWindow.setUpdatesEnabled(false);
    AskForUpdate();
    FLongestWait.start();
}

bool TPopupHider::Shown() const {
    return FHiding ? FShowAfter : FWindow.isVisible();
}

// Qt delivers the update request once the window waits for no frame callback.
void TPopupHider::AskForUpdate() {
    QWindow* handle = FWindow.windowHandle();
    if (FWatched != handle) {
        if (FWatched)
            FWatched->removeEventFilter(this);
        FWatched = handle;
        handle->installEventFilter(this);
    }
    FPaintedSinceAsked = false;
    handle->requestUpdate();
}

// A paint the window system asks for still happens, and its buffer brings a frame callback that
// the next update request waits for.
bool TPopupHider::eventFilter(QObject* watched, QEvent* event) {
    if (!FHiding)
        return false;
    if (watched == &FWindow && event->type() == QEvent::Paint) {
        FPaintedSinceAsked = true;
        return false;
    }
    if (watched != FWatched || event->type() != QEvent::UpdateRequest)
        return false;
    if (FPaintedSinceAsked)
        AskForUpdate();
    else
        FinishHide();
    return true;
}

void TPopupHider::FinishHide() {
    if (!FHiding)
        return;
    FHiding = false;
    FLongestWait.stop();
    FWindow.hide();
    FWindow.setUpdatesEnabled(true);
    if (FDeleteAfter) {
        FWindow.deleteLater();
        return;
    }
    if (!FShowAfter)
        return;
    const bool announce = FAnnounceAfter;
    FShowAfter = false;
    FAnnounceAfter = false;
    Show(announce);
}

} // namespace classlib
