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
TPopupHider::TPopupHider(THintWindow& window) : QObject(&window), FWindow(window) {
    FNudge.setInterval(NudgeEveryMs);
    connect(&FNudge, &QTimer::timeout, this, &TPopupHider::Nudge);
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

// The hint leaves the screen at once: the window shows a transparent frame, and nothing paints it
// while it waits, as a paint commits a buffer and with it asks for a frame callback.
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
    FCleanRequests = 0;
    FWindow.repaint();
    FWindow.setUpdatesEnabled(false);
    AskForUpdate();
    FWaiting.start();
    FNudge.start();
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

// Qt clears a translucent window before its paint event, so a paint left undone shows nothing. A
// paint the window system asks for still commits a buffer, whose frame callback the next update
// request waits for.
bool TPopupHider::eventFilter(QObject* watched, QEvent* event) {
    if (!FHiding)
        return false;
    if (watched == &FWindow && event->type() == QEvent::Paint) {
        FPaintedSinceAsked = true;
        return true;
    }
    if (watched != FWatched || event->type() != QEvent::UpdateRequest)
        return false;
    FCleanRequests = FPaintedSinceAsked ? 0 : FCleanRequests + 1;
    if (FCleanRequests >= 2)
        FinishHide();
    else
        AskForUpdate();
    return true;
}

// An exposed window whose request is overdue gets a transparent frame, whose frame callback brings
// the request; an unexposed one still waits for a frame callback.
void TPopupHider::Nudge() {
    if (FWaiting.hasExpired(LongestWaitMs)) {
        FinishHide();
        return;
    }
    if (FWindow.windowHandle() == nullptr || !FWindow.windowHandle()->isExposed())
        return;
    FWindow.setUpdatesEnabled(true);
    FWindow.repaint();
    FWindow.setUpdatesEnabled(false);
}

void TPopupHider::FinishHide() {
    if (!FHiding)
        return;
    FHiding = false;
    FNudge.stop();
    FWindow.hide();
    FWindow.setUpdatesEnabled(true);
    if (!FShowAfter)
        return;
    const bool announce = FAnnounceAfter;
    FShowAfter = false;
    FAnnounceAfter = false;
    Show(announce);
}

} // namespace classlib
