#include "TTimer.h"

#include "strings/CallGuarded.h"
#include "strings/Exceptions.h"

namespace classlib {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool value) {
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(int value) {
    if (value == FInterval)
        return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    FOnTimer = std::move(handler);
    UpdateTimer();
}

// Every change starts the count afresh, as the system timer is killed and set again.
void TTimer::UpdateTimer() {
    FTimer.stop();
    if (!FEnabled || FInterval <= 0 || !FOnTimer)
        return;
    FTimer.start(FInterval);
    if (!FTimer.isActive())
        throw EOutOfResources("Not enough timers available");
}

void TTimer::Tick() {
    // A copy, so that a handler that replaces or clears the handler runs to its end.
    const TNotifyEvent handler = FOnTimer;
    if (handler)
        CallGuarded([&] { handler(this); });
}

} // namespace classlib
