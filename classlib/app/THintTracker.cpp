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

int screenWidthAt(const QPoint& screenPos) {
    const QScreen* screen = QGuiApplication::screenAt(screenPos);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().width() : 0;
}

bool isSelfOrAncestor(const QWidget* widget, const QWidget* of) {
    return widget != nullptr && of != nullptr && (widget == of || widget->isAncestorOf(of));
}

// A text that a widget of the chain holds as its toolTip: read with the widget's own hint.
bool isWidgetToolTip(const QWidget* control, const QString& tip) {
    for (const QWidget* w = control; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->toolTip() == tip)
            return true;
    return false;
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
          // The program's handler is still running: take its tip over once it is done.
          QMetaObject::invokeMethod(
              this,
              [this] {
                  const TRunning running(*this);
                  CallGuarded([this] { ActivateProgramTip(); });
              },
              Qt::QueuedConnection);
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

void THintTracker::ShowStandardHint(const THintInfo& info) {
    const TRect& area = info.CursorRect;
    FTaker.ShowStandardHint(QPoint(info.HintPos.X, info.HintPos.Y), info.HintText, info.HintControl,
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
    if (isSelfOrAncestor(widget, FProbeMemo.Widget))
        FProbeMemo = {};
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
    // The standard hint on screen would take the text of a probe: while the mouse stays in its
    // area, what the mouse points at is as it was.
    const bool keep =
        FTaker.StandardHintVisible() && FHintActive && FCursorRect.contains(MouseIn(FHintControl));
    if (!keep)
        FTaker.HideStandardHint();
    TMouseSource source = keep ? FSource : SourceUnderMouse(FMouseControl);
    // Only a change of what the mouse points at rewrites the hint, so a hint the program set
    // stays until then.
    if (!source.SameHint(FMouseHint)) {
        FMouseHint = source;
        PublishHint(source);
    }
    // The hint-changed handler may have closed or destroyed what was under the mouse.
    if (!FApplication.ShowHint() || !FMouseControl)
        source.Control = nullptr;
    FSource = source;
    FollowHintControl(source, moved);
}

// A tip the widget hands to QToolTip in answer to a tooltip event is the hint of what is under
// the mouse (an item, a section, a tab, a menu entry), in Qt's dialect. A widget's own hint is
// read with the class library's hints, which know whether the control shows hints: a class
// library hint in its dialect, split at "|", a plain widget's toolTip in Qt's.
THintTracker::TMouseSource THintTracker::SourceUnderMouse(QWidget* control) {
    if (control == nullptr)
        return {};
    const QPointer<QWidget> guard = control;
    const QString tip = ProbeTip(control);
    if (!guard)
        return {};
    if (!tip.isEmpty() && !isWidgetToolTip(control, tip))
        return {control, THintDialect::Qt, {}, {}, tip, true};
    QWidget* hintControl = THintSource::HintControl(control);
    const bool hasHint = hintControl != nullptr && THintSource::HintHolder(hintControl) != nullptr;
    const QWidget* holder = THintSource::HintHolder(control);
    if (holder != nullptr && !THintSource::HasClassLibraryHint(holder))
        return {hintControl, THintDialect::Qt, {}, {}, holder->toolTip(), hasHint};
    const std::string shown = hintControl ? THintSource::EffectiveHint(hintControl) : "";
    return {hintControl,
            THintDialect::ClassLibrary,
            THintSource::ShortHint(shown),
            THintSource::LongHint(holder ? THintSource::Hint(holder) : ""),
            {},
            hasHint};
}

// Probing makes Qt build its tooltip label for the text, which costs as much as the text is long:
// a widget's own tooltip is read where it is, and a parent's that stays the answer is asked for
// once until it changes.
QString THintTracker::ProbeTip(QWidget* control) {
    if (FProbeMemo.Widget == control)
        return FProbeMemo.Tip;
    // A widget with a tooltip or hint of its own answers with it, wherever the mouse is in it.
    if (!tipFollowsPosition(control) && THintSource::HintHolder(control) == control)
        return {};
    const QPointer<QWidget> guard = control;
    const QString tip = FTaker.Probe(control, FMouseLocal, FMouseGlobal);
    const bool keeps =
        guard && !tip.isEmpty() && !tipFollowsPosition(control) && isWidgetToolTip(control, tip);
    FProbeMemo = keeps ? TProbeMemo{control, tip} : TProbeMemo{};
    return tip;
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
// standard hint stays while the mouse moves within its control.
void THintTracker::FollowHintControl(const TMouseSource& source, bool moved) {
    if (moved)
        FWaitForMove = false;
    QWidget* hintControl = source.Control;
    if (hintControl == nullptr || !source.HasHint) {
        Cancel(FWaitForMove);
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
    if (control == nullptr || FPauseTimer.isActive() || FHintActive)
        return;
    // A Qt text shows where Qt would show it; the class library's forms show hints inactive too.
    if (FSource.Dialect == THintDialect::Qt && !qtShowsToolTipIn(control))
        return;
    THintInfo info = FSource.Dialect == THintDialect::Qt
                         ? HintInfoFor(control, {}, FSource.Text)
                         : HintInfoFor(control, FSource.ShortHint, {});
    RaiseShowHint(info);
}

// A tip the program showed itself is the application's hint, shown at once.
void THintTracker::ActivateProgramTip() {
    QString tip;
    QPointer<QWidget> named;
    if (!FTaker.TakeProgramTip(tip, named))
        return;
    const QPointer<QWidget> control = named ? named : FMouseControl;
    if (tip.isEmpty() || !control)
        return;
    Cancel(true);
    FApplication.SetHintText(tip, THintDialect::Qt);
    if (!control)
        return;
    THintInfo info = HintInfoFor(control, {}, tip);
    FHintControl = control;
    RaiseShowHint(info);
}

// A Qt text goes as written: the application converts it only for a handler that reads HintStr.
THintInfo THintTracker::HintInfoFor(QWidget* control, const std::string& hintStr,
                                    const QString& hintText) const {
    THintInfo info;
    info.HintControl = control;
    info.HintPos = toPoint(FMouseGlobal);
    info.HintMaxWidth = screenWidthAt(FMouseGlobal);
    info.CursorRect = {0, 0, control->width(), control->height()};
    info.CursorPos = toPoint(MouseIn(control));
    info.HideTimeout = kHintHidePauseMs;
    info.HintStr = hintStr;
    info.HintText = hintText;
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
