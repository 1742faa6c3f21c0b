#include "TMainFormWatcher.h"

#include <QEvent>
#include <QTimer>

namespace classlib {

TMainFormWatcher::TMainFormWatcher(QWidget* form, std::function<void()> closed)
    : FForm(form), FClosed(std::move(closed)) {
    FForm->installEventFilter(this);
    connect(FForm, &QObject::destroyed, this, [this] { FClosed(); });
}

TMainFormWatcher::~TMainFormWatcher() {
    if (FForm)
        FForm->removeEventFilter(this);
}

bool TMainFormWatcher::eventFilter(QObject* watched, QEvent* event) {
    // The form decides in its own closeEvent whether it closes; look once that has run.
    if (watched == FForm && event->type() == QEvent::Close)
        QTimer::singleShot(0, this, [this] { CheckClosed(); });
    return false;
}

void TMainFormWatcher::CheckClosed() {
    if (FForm && !FForm->isVisible())
        FClosed();
}

} // namespace classlib
