#include "ApplicationAttach.h"

#include "app/TApplication.h"
#include "app/THintTracker.h"
#include "strings/CallGuarded.h"
#include "strings/Exceptions.h"
#include "windows/TWindowSystem.h"

#include <QApplication>

#include <memory>

namespace classlib {

TApplication& AttachApplication() {
    if (Application != nullptr)
        return *Application;
    TWindowSystem* windows = TWindowSystem::Current();
    if (windows == nullptr)
        throw EOSError("The hints need a QApplication: create it before the hint component's Init");
    auto attached = std::make_unique<TApplication>();
    attached->Initialize();
    // The object that owns the windows of this QApplication keeps it, and lets it go before them
    // first thing in the QApplication's destructor, while everything they need is there.
    windows->Keep(std::move(attached));
    return *Application;
}

// Only the application object AttachApplication made is kept by the window system. Where its hint
// tracker is in the middle of a call (a handler it raised let the hints go), it goes once that
// call is over, unless hints have come back by then.
void ReleaseAttachedApplication() {
    TWindowSystem* windows = TWindowSystem::Current();
    if (windows == nullptr || Application == nullptr || Application->OnHint() ||
        Application->OnShowHint() || Application->HintPresenter() != nullptr)
        return;
    THintTracker* tracker = Application->HintTracker();
    if (tracker != nullptr && tracker->Running()) {
        tracker->WhenNotRunning([] { ReleaseAttachedApplication(); });
        return;
    }
    windows->Release(Application);
}

bool ApplicationStartingUp() {
    return QCoreApplication::instance() != nullptr && QCoreApplication::startingUp();
}

void CallWhenApplicationReady(std::weak_ptr<void> alive, std::function<void()> ready) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive = std::move(alive), ready = std::move(ready)] {
            if (!alive.expired())
                CallGuarded(ready);
        },
        Qt::QueuedConnection);
}

} // namespace classlib
