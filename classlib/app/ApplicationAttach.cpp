#include "ApplicationAttach.h"

#include "app/TApplication.h"
#include "strings/CallGuarded.h"
#include "strings/Exceptions.h"

#include <QApplication>

#include <memory>

namespace classlib {

namespace {

// The application object made by AttachApplication; the program never holds it.
std::unique_ptr<TApplication>& attachedApplication() {
    static std::unique_ptr<TApplication> attached;
    return attached;
}

// A post routine runs at the start of the QApplication's destructor, before Qt takes its windows
// and its platform down, so the hint windows and timers go while everything they need is there.
void releaseAttachedApplication() {
    attachedApplication().reset();
}

} // namespace

TApplication& AttachApplication() {
    if (Application != nullptr)
        return *Application;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        throw EOSError("The hints need a QApplication: create it before the hint component's Init");
    auto attached = std::make_unique<TApplication>();
    attached->Initialize();
    // Qt runs the routines registered for a QApplication once and then forgets them, so each
    // attached application object registers its own release.
    qAddPostRoutine(releaseAttachedApplication);
    attachedApplication() = std::move(attached);
    return *Application;
}

void ReleaseAttachedApplication() {
    const std::unique_ptr<TApplication>& attached = attachedApplication();
    if (attached && !attached->OnHint() && !attached->OnShowHint())
        attachedApplication().reset();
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
