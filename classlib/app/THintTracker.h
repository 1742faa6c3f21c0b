#pragma once

#include "classlib_export.h"

#include "app/THintInfo.h"
#include "app/THintRequest.h"
#include "app/TToolTipTaker.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace classlib {

class TApplication;

// The hint machinery of the application, driven by Qt's own mouse events: the control under the
// mouse is the widget Qt delivers the mouse to, and a rest is a single-shot timer of the hint
// pause that every move restarts. Nothing runs while the mouse rests.
//
// The class library's controls are tracked per move: the application's Hint follows the long
// hint under the mouse, and the show-hint event comes once the mouse has rested over a control
// that shows hints. Every other widget is asked as Qt asks it: nothing while the mouse moves, and
// one tooltip event at the end of each rest, which the program answers (filters, event(),
// delegates, QToolTip::showText). The tip Qt then keeps off the screen (TToolTipTaker) is the
// hint: its text becomes the application's Hint and raises the show-hint event, a new text
// replaces it, and it goes when Qt hides its tip. The rest is the application's hint pause for
// both (the component sets it); Qt's own wake-up never reaches a widget, so one tooltip event
// reaches it per rest, and none while the mouse moves.
class CLASSLIB_TEST_EXPORT THintTracker : public QObject {
    Q_OBJECT

public:
    explicit THintTracker(TApplication& application);
    ~THintTracker() override;

    // Forgets the hint that is due or shown. With `untilMoved` no hint becomes due again before
    // the mouse moves; without it the next look at the mouse may start a new rest at once.
    void Cancel(bool untilMoved);
    // Handles the mouse events delivered so far now, instead of once the event queue is empty,
    // and reads the hint under the mouse again.
    void Check();
    // Shows the standard hint (Qt's tooltip) of `info` with `text`.
    void ShowStandardHint(const THintInfo& info, const QString& text);
    // Hides Qt's tip that a hint in Qt's dialect shows, so that QToolTip tells it is gone.
    void HideToolTip();

    // Whether one of its timers runs; none does while the mouse rests and no hint is due.
    bool TimerActive() const { return FLookSoon.isActive() || FPauseTimer.isActive(); }
    // Whether one of its calls is under way: the handlers it raises and the widgets it asks run
    // inside them, and the tracker must outlive what they do.
    bool Running() const { return FRunning > 0; }
    // Calls `call` from the event loop once the calls under way are over (at once where none is),
    // guarded like any handler.
    void WhenNotRunning(std::function<void()> call);

    // The widget under `screenPos` among the visible top-level widgets of the application,
    // skipping windows that let the mouse through (hint windows, tooltips); nullptr for none.
    static QWidget* WidgetAt(const QPoint& screenPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the mouse points at: the control that shows the hint, its dialect and its two parts.
    // A hint of the class library keeps its bytes; a Qt text is the tip Qt shows, the same short
    // and long, and empty while Qt shows none.
    struct TMouseSource {
        QPointer<QWidget> Control;
        THintDialect Dialect = THintDialect::ClassLibrary;
        std::string ShortHint;
        std::string LongHint;
        QString Text;
        bool HasHint = false;
        bool SameHint(const TMouseSource& other) const;
    };

    void NoteMouse(QWidget* receiver, const QPoint& local, const QPoint& global);
    void NoteLeave(QWidget* receiver);
    void LookAtMouse(bool moved);
    TMouseSource SourceUnderMouse(QWidget* control) const;
    void NoteHintChange(QWidget* widget);
    void PublishHint(const TMouseSource& source);
    void FollowHintControl(const TMouseSource& source, bool moved);
    void Activate();
    void AskAtRest();
    void FollowTip(bool rested);
    void TipGone();
    THintInfo HintInfoFor(QWidget* control, const std::string& hintStr) const;
    bool RaiseShowHint(THintInfo& info);
    QPoint MouseIn(const QWidget* widget) const;

    // Counts the calls under way for as long as it lives.
    class TRunning;

    TApplication& FApplication;
    int FRunning = 0;
    std::vector<std::function<void()>> FWhenNotRunning;
    TToolTipTaker FTaker;
    QTimer FLookSoon;
    QTimer FPauseTimer;
    // Looks at Qt's tip once the delivery that changed it is over.
    QTimer FTipSoon;
    QPointer<QWidget> FMouseControl;
    QPoint FMouseLocal;
    QPoint FMouseGlobal;
    bool FMouseMoved = false;
    TMouseSource FMouseHint;
    TMouseSource FSource;
    // The tip Qt shows, as the hints last followed it.
    bool FTipUp = false;
    QString FTipText;
    // A mouse move came since the last rest over Qt's widgets began: Qt wakes up for a mouse
    // that moved, not for a window that came or went under it.
    bool FMouseWoke = false;
    // The control asked at the rest under way, which a tip shown in answer belongs to.
    QPointer<QWidget> FAsked;
    QPointer<QWidget> FHintControl;
    bool FHintActive = false;
    bool FWaitForMove = false;
    QRect FCursorRect;
};

} // namespace classlib
