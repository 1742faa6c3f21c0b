#pragma once

#include "classlib_export.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <string>

class TApplication;

// The hint machinery of the application, driven by the real mouse: it follows the cursor on a
// short timer and on every mouse event, keeps the application's Hint equal to the long hint of
// the control under the cursor, and asks the application to activate the hint once the cursor has
// rested for the hint pause over a control that shows hints. It also keeps Qt from showing
// tooltips by itself.
class CLASSLIB_EXPORT THintTracker : public QObject {
    Q_OBJECT

public:
    explicit THintTracker(TApplication& application);
    ~THintTracker() override;

    // Forgets the hint that is due or shown. With `untilMoved` no hint becomes due again before
    // the mouse moves; without it the next look at the cursor may start a new rest at once.
    void Cancel(bool untilMoved);
    // Looks at the cursor now instead of at the next tick.
    void Poll();

    // The widget under `screenPos` among the visible top-level widgets of the application,
    // skipping windows that let the mouse through (hint windows, tooltips); nullptr for none.
    static QWidget* WidgetAt(const QPoint& screenPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowHintControl(QWidget* hintControl, const QPoint& cursor, bool moved);
    void Activate();

    TApplication& FApplication;
    QTimer FPollTimer;
    QTimer FPollSoon;
    QTimer FPauseTimer;
    QPoint FLastCursor;
    std::string FMouseHint;
    bool FHasCursor = false;
    QPointer<QWidget> FHintControl;
    bool FHintActive = false;
    bool FWaitForMove = false;
    QRect FCursorRect;
};
