#pragma once

#include "classlib_export.h"

#include "objects/TComponent.h"
#include "objects/TNotifyEvent.h"

#include <QTimer>

namespace classlib {

// A timer component on a precise QTimer. A new timer is enabled, has an interval of 1000 ms and
// no handler. It fires only while it is enabled, has a handler and an interval above 0. Setting a
// value it already has does nothing; a new interval restarts the count of a running timer. The
// handler runs on the GUI thread with the timer as sender; an exception it raises goes to the
// application's exception handling.
class CLASSLIB_EXPORT TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner = nullptr);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    int Interval() const { return FInterval; }
    void SetInterval(int value);

    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent handler);

    // True while the underlying timer counts, i.e. a tick is due.
    bool IsCounting() const { return FTimer.isActive(); }

private:
    void UpdateTimer();
    void Tick();

    QTimer FTimer;
    bool FEnabled = true;
    int FInterval = 1000;
    TNotifyEvent FOnTimer;
};

} // namespace classlib
