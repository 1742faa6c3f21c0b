#include "THintTracker.h"

#include "app/TApplication.h"
#include "app/THintInfo.h"
#include "app/THintSource.h"
#include "strings/CallGuarded.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace classlib {

namespace {

// How long the standard hint stays on screen.
constexpr int kHintHidePauseMs = 2500;
// Where the mouse is for a widget it is not over.
constexpr QPoint kNowhere(-1, -1);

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

bool isSelfOrAncestor(const QWidget* widget, const QWidget* of) {
    return widget != nullptr && of != nullptr && (widget == of || widget->isAncestorOf(of));
}

// A modal window opening sends a leave to the windows it blocks, before Qt counts it as modal:
// the mouse has not moved, and stays where it was.
bool blockedByOpeningModal(const QWidget* receiver) {
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isModal() && window->isVisible() && !isSelfOrAncestor(window, receiver))
            return true;
    return false;
}

// Widgets whose tooltip is that of the item, section, tab, entry or graphics item under the
// mouse; their viewports count with them.
constexpr const char* kTipPerPositionClasses[] = {"QAbstractItemView", "QTabBar", "QMenu",
                                                  "QMenuBar", "QGraphicsView"};

bool tipFollowsPosition(const QWidget* control) {
    for (const QWidget* w : {control, static_cast<const QWidget*>(control->parentWidget())})
        for (const char* className : kTipPerPositionClasses)
            if (w != nullptr && w->inherits(className))
                return true;
    return false;
}

// Where Qt shows a tooltip: in a window that is active or has an active window among its
// parents, or in one that always shows tooltips.
bool qtShowsToolTipIn(const QWidget* control) {
    const QWidget* window = control->window();
    if (window->testAttribute(Qt::WA_AlwaysShowToolTips))
        return true;
    for (; window != nullptr;
         window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr)
        if (window->isActiveWindow())
            return true;
    return false;
}

} // namespace

class THintTracker::TRunning {
public:
    explicit TRunning(THintTracker& tracker) : FTracker(tracker) { ++FTracker.FRunning; }
    ~TRunning() {
        if (--FTracker.FRunning > 0)
            return;
        // Posted, not called: the tracker's own call is still on its way out.
        for (std::function<void()>& call : std::exchange(FTracker.FWhenNotRunning, {}))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [call = std::move(call)] { CallGuarded(call); },
                Qt::QueuedConnection);
    }
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;

private:
    THintTracker& FTracker;
};

void THintTracker::WhenNotRunning(std::function<void()> call) {
    if (Running())
        FWhenNotRunning.push_back(std::move(call));
    else
        CallGuarded(call);
}

THintTracker::THintTracker(TApplication& application)
    : FApplication(application), FTaker([this] {
          // The program's call is still running: follow its tip once it is done.
          if (!FTipSoon.isActive())
              FTipSoon.start();
      }) {
    qApp->installEventFilter(this);
    FLookSoon.setSingleShot(true);
    FLookSoon.setInterval(0);
    connect(&FLookSoon, &QTimer::timeout, this, [this] {
        const TRunning running(*this);
        CallGuarded([this] {
            const bool moved = FMouseMoved;
            FMouseMoved = false;
            LookAtMouse(moved);
        });
    });
    FPauseTimer.setSingleShot(true);
    // A coarse timer may fire up to a twentieth early; a hint never comes before its pause.
    FPauseTimer.setTimerType(Qt::PreciseTimer);
    connect(&FPauseTimer, &QTimer::timeout, this, [this] {
        const TRunning running(*this);
        CallGuarded([this] { Activate(); });
    });
    FTipSoon.setSingleShot(true);
    FTipSoon.setInterval(0);
    connect(&FTipSoon, &QTimer::timeout, this, [this] {
        const TRunning running(*this);
        CallGuarded([this] { FollowTip(false); });
    });
}

THintTracker::~THintTracker() {
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

void THintTracker::Cancel(bool untilMoved) {
    FPauseTimer.stop();
    if (FHintActive)
        FTaker.HideStandardHint();
    FHintActive = false;
    FHintControl = nullptr;
    FWaitForMove = untilMoved;
}

void THintTracker::Check() {
    const TRunning running(*this);
    const bool moved = FMouseMoved;
    FMouseMoved = false;
    FLookSoon.stop();
    LookAtMouse(moved);
}

void THintTracker::HideToolTip() {
    FTaker.HideTip();
}

void THintTracker::ShowStandardHint(const THintInfo& info, const QString& text) {
    const TRect& area = info.CursorRect;
    FTaker.ShowStandardHint(QPoint(info.HintPos.X, info.HintPos.Y), text, info.HintControl,
                            QRect(area.Left, area.Top, area.Width(), area.Height()),
                            info.HideTimeout);
}

QWidget* THintTracker::WidgetAt(const QPoint& screenPos) {
    QWidget* window = topmostOf(windowsAt(screenPos), screenPos);
    if (window == nullptr)
        return nullptr;
    QWidget* child = window->childAt(window->mapFromGlobal(screenPos));
    return child != nullptr ? child : window;
}

bool THintTracker::eventFilter(QObject* watched, QEvent* event) {
    // Qt forbids widgets off the GUI thread; a program that breaks the rule (setToolTip from a
    // worker) must not have the tracker start its timers there.
    if (QThread::currentThread() != thread())
        return false;
    const TRunning running(*this);
    if (FTaker.Filter(watched, event))
        return true;
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        // Qt hands a move the receiver leaves on to its parents: the receiver is under the mouse.
        if (isSelfOrAncestor(widget, FMouseControl) && widget != FMouseControl &&
            global == FMouseGlobal && FMouseMoved)
            break;
        const QPoint local = mouse->position().toPoint();
        // A widget that grabbed the mouse gets moves from outside itself as well.
        NoteMouse(widget->rect().contains(local) ? widget : nullptr, local, global);
        FMouseWoke = true;
        break;
    }
    case QEvent::Enter: {
        const auto* enter = static_cast<QEnterEvent*>(event);
        NoteMouse(widget, enter->position().toPoint(), enter->globalPosition().toPoint());
        break;
    }
    case QEvent::Leave:
        NoteLeave(widget);
        break;
    case QEvent::ToolTipChange:
        NoteHintChange(widget);
        break;
    case QEvent::DynamicPropertyChange:
        if (THintSource::IsHintProperty(
                static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName()))
            NoteHintChange(widget);
        break;
    default:
        break;
    }
    return false;
}

// A hint under the mouse that changes is read again at once, as Qt reads a changed tooltip.
void THintTracker::NoteHintChange(QWidget* widget) {
    if (isSelfOrAncestor(widget, FMouseControl) && !FLookSoon.isActive())
        FLookSoon.start();
}

// Only notes where the mouse is: the hint handlers run once the delivery is over.
void THintTracker::NoteMouse(QWidget* receiver, const QPoint& local, const QPoint& global) {
    // A platform that ignores a click-through window's wish still delivers the mouse to it.
    if (receiver != nullptr && letsMouseThrough(receiver->window())) {
        receiver = WidgetAt(global);
        if (receiver != nullptr && !letsMouseThrough(receiver->window()))
            FMouseLocal = receiver->mapFromGlobal(global);
        else
            receiver = nullptr;
    } else {
        FMouseLocal = local;
    }
    FMouseControl = receiver;
    FMouseGlobal = global;
    FApplication.Mouse().NoteEventPos(TPoint{global.x(), global.y()});
    FMouseMoved = true;
    if (!FLookSoon.isActive())
        FLookSoon.start();
}

// Leaving a child leaves the mouse in its parent; leaving the window leaves it nowhere of ours. A
// modal window that opens elsewhere leaves the hint text as it was, and with it a hint's latch.
void THintTracker::NoteLeave(QWidget* receiver) {
    if (!isSelfOrAncestor(receiver, FMouseControl) || blockedByOpeningModal(receiver))
        return;
    QWidget* parent = receiver->isWindow() ? nullptr : receiver->parentWidget();
    if (parent != nullptr)
        FMouseLocal = FMouseControl->mapTo(parent, FMouseLocal);
    FMouseControl = parent;
    FMouseMoved = true;
    if (!FLookSoon.isActive())
        FLookSoon.start();
}

void THintTracker::LookAtMouse(bool moved) {
    // The standard hint stays while the mouse stays in its area.
    const bool keep =
        FTaker.StandardHintVisible() && FHintActive && FCursorRect.contains(MouseIn(FHintControl));
    if (!keep)
        FTaker.HideStandardHint();
    TMouseSource source = keep ? FSource : SourceUnderMouse(FMouseControl);
    // Only a change of what the mouse points at rewrites the hint, so a hint the program set
    // stays until then.
    if (!source.SameHint(FMouseHint)) {
        // A class library's control under the mouse takes the hint from a tip the program
        // showed; Qt's tip goes with it, so that QToolTip does not tell of a hint that is gone.
        if (FTipUp && source.Dialect == THintDialect::ClassLibrary) {
            FTaker.HideTip();
            FTipUp = false;
            FTipText.clear();
        }
        FMouseHint = source;
        PublishHint(source);
    }
    // The hint-changed handler may have closed or destroyed what was under the mouse.
    if (!FApplication.ShowHint() || !FMouseControl)
        source.Control = nullptr;
    FSource = source;
    FollowHintControl(source, moved);
}

// A class library's control, or a widget within one that has no tooltip of its own, shows the
// class library's hint, read per move: in its dialect, split at "|". Every other widget is Qt's:
// its hint is what it answers at rest, the tip Qt shows, and nothing is read from it here.
THintTracker::TMouseSource THintTracker::SourceUnderMouse(QWidget* control) const {
    if (control == nullptr)
        return {};
    const QWidget* holder = THintSource::HintHolder(control);
    if (holder == nullptr || !THintSource::HasClassLibraryHint(holder) ||
        tipFollowsPosition(control))
        return {control, THintDialect::Qt, {}, {}, FTipUp ? FTipText : QString(), true};
    QWidget* hintControl = THintSource::HintControl(control);
    const bool hasHint = hintControl != nullptr && THintSource::HintHolder(hintControl) != nullptr;
    const std::string shown = hintControl ? THintSource::EffectiveHint(hintControl) : "";
    return {hintControl,
            THintDialect::ClassLibrary,
            THintSource::ShortHint(shown),
            THintSource::LongHint(THintSource::Hint(holder)),
            {},
            hasHint};
}

bool THintTracker::TMouseSource::SameHint(const TMouseSource& other) const {
    if (Dialect != other.Dialect)
        return false;
    return Dialect == THintDialect::Qt ? Text == other.Text : LongHint == other.LongHint;
}

void THintTracker::PublishHint(const TMouseSource& source) {
    if (source.Dialect == THintDialect::Qt)
        FApplication.SetHintText(source.Text, THintDialect::Qt);
    else
        FApplication.SetHint(source.LongHint);
}

// A rest starts whenever the mouse moves or reaches another control that shows hints; a shown
// standard hint stays while the mouse moves within its control. Over Qt's widgets every move
// starts a rest, as Qt's wake-up timer does, and Qt's tip decides itself when it goes.
void THintTracker::FollowHintControl(const TMouseSource& source, bool moved) {
    if (moved)
        FWaitForMove = false;
    QWidget* hintControl = source.Control;
    if (hintControl == nullptr || !source.HasHint) {
        Cancel(FWaitForMove);
        return;
    }
    if (source.Dialect == THintDialect::Qt) {
        if (!moved || !std::exchange(FMouseWoke, false))
            return;
        FHintControl = hintControl;
        // First among the application's filters, so that a program's filter meets Qt's own
        // wake-up never, and the one tooltip event of the rest once.
        qApp->installEventFilter(this);
        FPauseTimer.start(FApplication.HintPause());
        return;
    }
    const bool sameControl = hintControl == FHintControl;
    if (FWaitForMove ||
        (sameControl && (!moved || (FHintActive && FCursorRect.contains(MouseIn(hintControl))))))
        return;
    if (FHintActive)
        FTaker.HideStandardHint();
    FHintActive = false;
    FHintControl = hintControl;
    FPauseTimer.start(FApplication.HintPause());
}

void THintTracker::Activate() {
    // The rest is over only if the mouse is still over a control with the same hint.
    LookAtMouse(false);
    QWidget* control = FHintControl;
    if (control == nullptr || FPauseTimer.isActive())
        return;
    if (FSource.Dialect == THintDialect::Qt) {
        AskAtRest();
        return;
    }
    if (FHintActive)
        return;
    THintInfo info = HintInfoFor(control, FSource.ShortHint);
    RaiseShowHint(info);
}

// The one tooltip event of the rest goes to the widget under the mouse, where Qt would send it.
void THintTracker::AskAtRest() {
    QWidget* control = FMouseControl;
    if (control == nullptr || !qtShowsToolTipIn(control))
        return;
    FAsked = control;
    FTaker.Ask(control, FMouseLocal, FMouseGlobal);
    FollowTip(true);
    FAsked = nullptr;
}

// Qt's tip, shown, given a new text or hidden, is the application's hint: a new text raises the
// hint-changed event and then the show-hint event, at once. A tip that is up at the end of a rest
// is due again even with its text unchanged (Qt leaves its label alone for the same answer), for
// a component that came after it.
void THintTracker::FollowTip(bool rested) {
    FTipSoon.stop();
    TToolTipTaker::TTip tip;
    if (!FTaker.Tip(tip)) {
        TipGone();
        return;
    }
    if (FTipUp && tip.Text == FTipText && !rested)
        return;
    FTipUp = true;
    FTipText = tip.Text;
    const QPointer<QWidget> control = FAsked ? FAsked : tip.Widget ? tip.Widget : FMouseControl;
    FMouseHint = {control, THintDialect::Qt, {}, {}, tip.Text, true};
    FApplication.SetHintText(tip.Text, THintDialect::Qt);
    if (!control || !FTipUp)
        return;
    FHintControl = control;
    THintInfo info = HintInfoFor(control, {});
    info.Request.TipPlace = {tip.Place.left(), tip.Place.top(), tip.Place.right() + 1,
                             tip.Place.bottom() + 1};
    // The monitor of Qt's tip, which a key's showText may have put far from the mouse.
    const TPoint tipCorner{tip.Place.left(), tip.Place.top()};
    info.Request.Monitor = FApplication.Screen().MonitorRect(tipCorner);
    info.Request.DevicePixelRatio = FApplication.Screen().DevicePixelRatio(tipCorner);
    RaiseShowHint(info);
}

// Once Qt's tip is gone the hint is what the mouse points at without it.
void THintTracker::TipGone() {
    if (!std::exchange(FTipUp, false))
        return;
    FTipText.clear();
    const TMouseSource source = SourceUnderMouse(FMouseControl);
    FMouseHint = source;
    PublishHint(source);
}

// A Qt text goes as written: the application converts it only for a handler that reads HintStr.
THintInfo THintTracker::HintInfoFor(QWidget* control, const std::string& hintStr) const {
    THintInfo info;
    info.HintControl = control;
    info.HintPos = toPoint(FMouseGlobal);
    info.CursorRect = {0, 0, control->width(), control->height()};
    info.CursorPos = toPoint(MouseIn(control));
    info.HideTimeout = kHintHidePauseMs;
    info.HintStr = hintStr;
    info.Request = FApplication.MakeHintRequest(control, info.HintPos);
    return info;
}

bool THintTracker::RaiseShowHint(THintInfo& info) {
    const QPointer<QWidget> control = info.HintControl;
    const bool shown = FApplication.ActivateHint(info);
    FHintActive = shown && control && FHintControl == control;
    if (FHintActive)
        FCursorRect = control->rect();
    return FHintActive;
}

// The mouse in `widget`'s coordinates, mapped within the window from the event's own position.
QPoint THintTracker::MouseIn(const QWidget* widget) const {
    if (!isSelfOrAncestor(widget, FMouseControl))
        return kNowhere;
    return FMouseControl->mapTo(widget, FMouseLocal);
}

} // namespace classlib
