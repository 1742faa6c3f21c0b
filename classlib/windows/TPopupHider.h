#pragma once

#include "classlib_export.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QWindow;

namespace classlib {

class THintWindow;

// Shows and hides a hint window's Wayland popup so that Qt's client never destroys the popup while
// a frame callback of it may be on the way. Qt 6.4 dispatches frame callbacks on a thread of its
// own, and its handler destroys the callback before it clears the window's pointer to it; hiding
// the window on the GUI thread in between destroys the callback a second time, and libwayland
// aborts in wl_proxy_unref (about once in some thousand hints at ten a second). So a shown window
// hides only once Qt delivers an update request, which it does after the last frame callback came
// in; meanwhile it shows a transparent frame, and a show asked for in between follows the hide.
// Qt may deliver a request on the strength of a frame callback that came in before the last
// commit, so the hide takes the second request in a row without a paint between.
//
// One hider belongs to each popup window, as its child, for the window's whole life: a surface
// made anew for a kept window finds the hide its predecessor began.
class CLASSLIB_TEST_EXPORT TPopupHider : public QObject {
    Q_OBJECT

public:
    // The hider of `window`, made with the first call.
    static TPopupHider& Of(THintWindow& window);
    // Whether `window` is still on screen after its hide was asked for.
    static bool IsHiding(const THintWindow& window);

    // Shows the window now, or right after a hide under way; `announce` tells assistive technology.
    void Show(bool announce);
    // Blanks the window now and hides it once no frame callback of it can be on the way.
    void Hide();
    // Whether the window is shown, or is to show again after the hide under way.
    bool Shown() const;
    bool Hiding() const { return FHiding; }

    // Qt 6.4 drops an update request that comes due while a late frame callback has made the
    // window unexposed; a hide that has waited this long commits a frame to get one delivered.
    static constexpr int NudgeEveryMs = 250;
    // How long a hide waits at most: a compositor may send no frame callbacks for a window it
    // does not show, and then none is on the way.
    static constexpr int LongestWaitMs = 5000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TPopupHider(THintWindow& window);

    void AskForUpdate();
    void Nudge();
    void FinishHide();

    THintWindow& FWindow;
    QPointer<QWindow> FWatched;
    QTimer FNudge;
    QElapsedTimer FWaiting;
    bool FHiding = false;
    bool FPaintedSinceAsked = false;
    // Update requests delivered in a row with no paint between since the hide began.
    int FCleanRequests = 0;
    bool FShowAfter = false;
    bool FAnnounceAfter = false;
};

} // namespace classlib
