#include "THintTracker.h"

#include "app/TApplication.h"
#include "app/THintSource.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

namespace {

// Often enough that a rest is measured within a few milliseconds, rarely enough to cost nothing.
constexpr int kPollIntervalMs = 25;
// How long the standard hint stays on screen.
constexpr int kHintHidePauseMs = 2500;

// Windows the mouse passes through never count as being under it.
bool letsMouseThrough(const QWidget* window) {
    return window->windowType() == Qt::ToolTip ||
           window->windowFlags().testFlag(Qt::WindowTransparentForInput) ||
           window->testAttribute(Qt::WA_TransparentForMouseEvents);
}

bool coversScreenPoint(const QWidget* window, const QPoint& screenPos) {
    const QPoint local = window->mapFromGlobal(screenPos);
    if (!window->rect().contains(local))
        return false;
    const QRegion mask = window->mask();
    return mask.isEmpty() || mask.contains(local);
}

QWidgetList windowsAt(const QPoint& screenPos) {
    QWidgetList found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->isMinimized() && !letsMouseThrough(window) &&
            coversScreenPoint(window, screenPos))
            found.append(window);
    return found;
}

// Of several windows under the point, the one on top: the window system knows the stacking
// order; where it cannot tell, the active window, else the one created last.
QWidget* topmostOf(const QWidgetList& windows, const QPoint& screenPos) {
    if (windows.isEmpty())
        return nullptr;
    const QWindow* top = QGuiApplication::topLevelAt(screenPos);
    for (QWidget* window : windows)
        if (top != nullptr && window->windowHandle() == top)
            return window;
    if (windows.contains(QApplication::activeWindow()))
        return QApplication::activeWindow();
    return windows.last();
}

TPoint toPoint(const QPoint& point) {
    return {point.x(), point.y()};
}

int screenWidthAt(const QPoint& screenPos) {
    const QScreen* screen = QGuiApplication::screenAt(screenPos);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().width() : 0;
}

} // namespace

THintTracker::THintTracker(TApplication& application) : FApplication(application) {
    qApp->installEventFilter(this);
    FPollTimer.setInterval(kPollIntervalMs);
    connect(&FPollTimer, &QTimer::timeout, this, [this] { Poll(); });
    FPollTimer.start();
    FPollSoon.setSingleShot(true);
    FPollSoon.setInterval(0);
    connect(&FPollSoon, &QTimer::timeout, this, [this] { Poll(); });
    FPauseTimer.setSingleShot(true);
    connect(&FPauseTimer, &QTimer::timeout, this, [this] { Activate(); });
}

THintTracker::~THintTracker() {
    if (FHintActive)
        QToolTip::hideText();
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

void THintTracker::Cancel(bool untilMoved) {
    FPauseTimer.stop();
    if (FHintActive)
        QToolTip::hideText();
    FHintActive = false;
    FHintControl = nullptr;
    FWaitForMove = untilMoved;
}

void THintTracker::Poll() {
    if (QGuiApplication::primaryScreen() == nullptr)
        return;
    const QPoint cursor = QCursor::pos();
    const bool moved = !FHasCursor || cursor != FLastCursor;
    FLastCursor = cursor;
    FHasCursor = true;

    QPointer<QWidget> control = WidgetAt(cursor);
    std::string mouseHint =
        control ? THintSource::LongHint(THintSource::EffectiveHint(control)) : std::string();
    // Only a change of what the mouse points at rewrites the hint, so a hint the program set
    // stays until then.
    if (mouseHint != FMouseHint) {
        FMouseHint = std::move(mouseHint);
        FApplication.SetHint(FMouseHint);
    }
    // The hint-changed handler may have closed or destroyed what was under the mouse.
    QWidget* hintControl =
        control && FApplication.ShowHint() ? THintSource::HintControl(control) : nullptr;
    FollowHintControl(hintControl, cursor, moved);
}

QWidget* THintTracker::WidgetAt(const QPoint& screenPos) {
    QWidget* window = topmostOf(windowsAt(screenPos), screenPos);
    if (window == nullptr)
        return nullptr;
    QWidget* child = window->childAt(window->mapFromGlobal(screenPos));
    return child != nullptr ? child : window;
}

bool THintTracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        // The application decides about hints itself; Qt must not show one on its own.
        // FIXME: tooltips that item views give their items through this event are lost with it.
        return true;
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
        // Look soon, not now: a hint handler must not run in the middle of this delivery.
        if (!FPollSoon.isActive())
            FPollSoon.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// A rest starts whenever the mouse moves or reaches another control that shows hints; a shown
// standard hint stays while the mouse moves within its control.
void THintTracker::FollowHintControl(QWidget* hintControl, const QPoint& cursor, bool moved) {
    if (moved)
        FWaitForMove = false;
    if (hintControl == nullptr || THintSource::EffectiveHint(hintControl).empty()) {
        Cancel(FWaitForMove);
        return;
    }
    const bool sameControl = hintControl == FHintControl;
    if (FWaitForMove || (sameControl && (!moved || (FHintActive && FCursorRect.contains(cursor)))))
        return;
    if (FHintActive)
        QToolTip::hideText();
    FHintActive = false;
    FHintControl = hintControl;
    FPauseTimer.start(FApplication.HintPause());
}

void THintTracker::Activate() {
    // The rest is over only if the mouse is still where it was and over the same control.
    Poll();
    QWidget* control = FHintControl;
    if (control == nullptr || FPauseTimer.isActive() || FHintActive)
        return;

    const QPoint cursor = FLastCursor;
    THintInfo info;
    info.HintControl = control;
    info.HintPos = toPoint(cursor);
    info.HintMaxWidth = screenWidthAt(cursor);
    info.CursorRect = {0, 0, control->width(), control->height()};
    info.CursorPos = toPoint(control->mapFromGlobal(cursor));
    info.HideTimeout = kHintHidePauseMs;
    info.HintStr = THintSource::ShortHint(THintSource::EffectiveHint(control));

    const bool shown = FApplication.ActivateHint(info);
    FHintActive = shown && FHintControl == control;
    if (FHintActive)
        FCursorRect = QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
}
