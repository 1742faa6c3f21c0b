#pragma once

#include "classlib_export.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace classlib {

// Tells the application when its main form has been closed (a close that the form accepted, so
// that it is hidden afterwards) or destroyed, which ends the event loop.
class CLASSLIB_TEST_EXPORT TMainFormWatcher : public QObject {
    Q_OBJECT

public:
    TMainFormWatcher(QWidget* form, std::function<void()> closed);
    ~TMainFormWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckClosed();

    QPointer<QWidget> FForm;
    std::function<void()> FClosed;
};

} // namespace classlib
