#include "TToolTipTaker.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace classlib {

namespace {

constexpr const char* kTipLabelName = "qtooltip_label";
constexpr const char* kTipLabelClass = "QTipLabel";

// Qt's tooltip label; its name is set only after its constructor has polished it.
QLabel* tipLabel(QObject* object) {
    if (!object->isWidgetType() ||
        (object->objectName() != QLatin1String(kTipLabelName) && !object->inherits(kTipLabelClass)))
        return nullptr;
    return qobject_cast<QLabel*>(object);
}

// Hidden first, so that QToolTip sees no tip to reuse, then gone with its timers.
void dispose(QLabel* label) {
    label->hide();
    label->deleteLater();
}

// What Qt does to its label when it shows, reuses, places or hides it.
bool changesTip(QEvent::Type type) {
    switch (type) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::UpdateRequest:
    case QEvent::DeferredDelete:
        return true;
    default:
        return false;
    }
}

} // namespace

TToolTipTaker::TToolTipTaker(TTipChangeEvent onTipChange)
    : FOnTipChange(std::move(onTipChange)),
      FFadeEffect(QApplication::isEffectEnabled(Qt::UI_FadeTooltip)),
      FAnimateEffect(QApplication::isEffectEnabled(Qt::UI_AnimateTooltip)) {
    // A tooltip effect shows a picture of the label in a window of its own, out of reach here.
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    // A tip Qt shows from before (hints switched off and on again) is on screen: it goes, and the
    // next showText makes a label kept off it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (QLabel* label = tipLabel(window); label != nullptr && label->isVisible())
            dispose(label);
}

TToolTipTaker::~TToolTipTaker() {
    HideStandardHint();
    // Qt's tip goes with the hints that mirror it; a later one shows on screen by itself.
    if (FTipLabel)
        dispose(FTipLabel);
    if (qApp != nullptr) {
        QApplication::setEffectEnabled(Qt::UI_FadeTooltip, FFadeEffect);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, FAnimateEffect);
    }
}

bool TToolTipTaker::Filter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ToolTip) {
        if (FAsking)
            return false;
        // Qt's wake-up timer, or anyone else: the hints ask once per rest themselves. Not
        // accepted, so that Qt starts no fall-asleep timer for it.
        event->ignore();
        return true;
    }
    if (type == QEvent::Polish) {
        if (QLabel* label = tipLabel(watched); label != nullptr && !FShowingStandard)
            label->setAttribute(Qt::WA_DontShowOnScreen);
        return false;
    }
    if (changesTip(type))
        if (QLabel* label = tipLabel(watched))
            NoteLabel(label);
    return false;
}

void TToolTipTaker::NoteLabel(QLabel* label) {
    if (FShowingStandard)
        FStandardLabel = label;
    else if (label != FStandardLabel)
        FTipLabel = label;
    if (FOnTipChange)
        FOnTipChange();
}

void TToolTipTaker::Ask(QWidget* control, const QPoint& local, const QPoint& global) {
    FAsking = true;
    QHelpEvent help(QEvent::ToolTip, local, global);
    QApplication::sendEvent(control, &help);
    FAsking = false;
}

bool TToolTipTaker::Tip(TTip& tip) const {
    const QLabel* label = StandardHintVisible() ? FStandardLabel.data() : FTipLabel.data();
    if (label == nullptr || !label->isVisible())
        return false;
    tip.Text = label->text();
    tip.Place = QRect(label->pos(), label->size());
    // Qt makes the label a child of the widget showText named.
    tip.Widget = label->parentWidget();
    return true;
}

void TToolTipTaker::HideTip() {
    if (FTipLabel)
        dispose(FTipLabel);
}

void TToolTipTaker::ShowStandardHint(const QPoint& pos, const QString& text, QWidget* control,
                                     const QRect& area, int hideTimeout) {
    HideStandardHint();
    // Qt would reuse its label kept off the screen.
    HideTip();
    FShowingStandard = true;
    QToolTip::showText(pos, text, control, area, hideTimeout);
    FShowingStandard = false;
}

void TToolTipTaker::HideStandardHint() {
    if (FStandardLabel)
        dispose(FStandardLabel);
}

bool TToolTipTaker::StandardHintVisible() const {
    return FStandardLabel && FStandardLabel->isVisible();
}

} // namespace classlib
