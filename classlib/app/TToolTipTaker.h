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

// Takes every tooltip of a Qt Widgets program over before Qt shows it.
//
// Widgets give their tooltips only in answer to a tooltip event, by calling QToolTip::showText:
// item views and their delegates, header sections, tab bars, menus, graphics items and a program's
// own calls alike. So the taker lets a widget answer a tooltip event it sends itself (Probe) and
// catches the label Qt makes for the text ("qtooltip_label") before it is mapped: the label is
// kept off the screen from its polish on, its text is read and it is hidden and deleted. Tooltip
// events from Qt's own wake-up timer are swallowed. Only the standard hint, shown through
// ShowStandardHint, reaches the screen as Qt's tooltip.
class CLASSLIB_TEST_EXPORT TToolTipTaker {
public:
    // Called, in the middle of an event's delivery, when the program has called QToolTip::showText
    // outside a probe; the tip is then taken with TakeProgramTip once the delivery is over.
    using TProgramTipEvent = std::function<void()>;

    explicit TToolTipTaker(TProgramTipEvent onProgramTip);
    ~TToolTipTaker();
    TToolTipTaker(const TToolTipTaker&) = delete;
    TToolTipTaker& operator=(const TToolTipTaker&) = delete;

    // The application event filter's share: true where the event must go no further.
    bool Filter(QObject* watched, QEvent* event);

    // Sends `control` a tooltip event at the mouse and returns the text it would show as its
    // tooltip there; a null string where it shows none. Never while the standard hint is shown.
    QString Probe(QWidget* control, const QPoint& local, const QPoint& global);

    // The text of the tip the program showed and the widget it named; false where there is none
    // (any more). The tip is hidden.
    bool TakeProgramTip(QString& text, QPointer<QWidget>& widget);

    // Shows Qt's tooltip with `text` for real.
    void ShowStandardHint(const QPoint& pos, const QString& text, QWidget* control,
                          const QRect& area, int hideTimeout);
    // Hides the standard hint at once.
    void HideStandardHint();
    bool StandardHintVisible() const;

private:
    void CatchLabel(QLabel* label);

    TProgramTipEvent FOnProgramTip;
    bool FProbing = false;
    bool FShowingStandard = false;
    QPointer<QLabel> FCaught;
    QPointer<QLabel> FProgramTip;
    QPointer<QWidget> FProgramTipWidget;
    QPointer<QLabel> FStandardLabel;
    bool FFadeEffect = false;
    bool FAnimateEffect = false;
};

} // namespace classlib
