#pragma once

#include "classlib_export.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QEvent;
class QLabel;
class QObject;
class QWidget;

namespace classlib {

// Keeps Qt's tooltip as Qt's state machine, never on screen, so that the hints can mirror it.
//
// Widgets give their tooltips only in answer to a tooltip event, by calling QToolTip::showText:
// item views and their delegates, header sections, tab bars, menus, graphics items and a program's
// own calls alike. Qt's label for the text ("qtooltip_label") is kept off the screen from its
// polish on but otherwise left to Qt: Qt reuses it for a new showText, places it for showText's
// position, hides it when the mouse leaves showText's rect or widget, when its display time is
// over, on hideText and when its window is deactivated. So QToolTip::isVisible() and text() stay
// true to the hint. Every change of the label is told (TTipChangeEvent) for the hints to follow.
// Tooltip events from Qt's own wake-up timer are swallowed: the hints ask once per rest (Ask).
// Only the standard hint, shown through ShowStandardHint, reaches the screen as Qt's tooltip.
class CLASSLIB_TEST_EXPORT TToolTipTaker {
public:
    // Called, in the middle of an event's delivery, whenever Qt's label may have shown, changed
    // or gone; the hints read it with Tip once the delivery is over.
    using TTipChangeEvent = std::function<void()>;

    // What Qt's label shows while it is up.
    struct TTip {
        QString Text;
        // Where Qt placed the label for showText's position, in desktop pixels.
        QRect Place;
        // The widget showText named; nullptr where it named none.
        QPointer<QWidget> Widget;
    };

    explicit TToolTipTaker(TTipChangeEvent onTipChange);
    ~TToolTipTaker();
    TToolTipTaker(const TToolTipTaker&) = delete;
    TToolTipTaker& operator=(const TToolTipTaker&) = delete;

    // The application event filter's share: true where the event must go no further.
    bool Filter(QObject* watched, QEvent* event);

    // Sends `control` one tooltip event at the mouse through the application, as Qt's wake-up
    // timer does: application filters, event() and delegates answer, and a tip they show is Qt's
    // label.
    void Ask(QWidget* control, const QPoint& local, const QPoint& global);

    // Qt's label as it is now; false while no label is up.
    bool Tip(TTip& tip) const;
    // Hides Qt's label, as hideText does but at once.
    void HideTip();

    // Shows Qt's tooltip with `text` for real.
    void ShowStandardHint(const QPoint& pos, const QString& text, QWidget* control,
                          const QRect& area, int hideTimeout);
    // Hides the standard hint at once.
    void HideStandardHint();
    bool StandardHintVisible() const;

private:
    void NoteLabel(QLabel* label);

    TTipChangeEvent FOnTipChange;
    bool FAsking = false;
    bool FShowingStandard = false;
    QPointer<QLabel> FTipLabel;
    QPointer<QLabel> FStandardLabel;
    bool FFadeEffect = false;
    bool FAnimateEffect = false;
};

} // namespace classlib
