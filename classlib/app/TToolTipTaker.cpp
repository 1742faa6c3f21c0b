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

} // namespace

TToolTipTaker::TToolTipTaker(TProgramTipEvent onProgramTip)
    : FOnProgramTip(std::move(onProgramTip)),
      FFadeEffect(QApplication::isEffectEnabled(Qt::UI_FadeTooltip)),
      FAnimateEffect(QApplication::isEffectEnabled(Qt::UI_AnimateTooltip)) {
    // A tooltip effect shows a picture of the label in a window of its own, out of reach here.
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    // A tip Qt shows from before (hints switched off and on again) would be reused by the next
    // QToolTip::showText, which then shows no new label to take.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (QLabel* label = tipLabel(window); label != nullptr && label->isVisible())
            dispose(label);
}

TToolTipTaker::~TToolTipTaker() {
    HideStandardHint();
    if (FProgramTip)
        dispose(FProgramTip);
    if (qApp != nullptr) {
        QApplication::setEffectEnabled(Qt::UI_FadeTooltip, FFadeEffect);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, FAnimateEffect);
    }
}

bool TToolTipTaker::Filter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        if (FProbing)
            return false;
        // Qt's wake-up timer, or anyone else: the application decides about hints itself. Not
        // accepted, so that Qt starts no fall-asleep timer for it.
        event->ignore();
        return true;
    case QEvent::Polish:
        if (QLabel* label = tipLabel(watched); label != nullptr && !FShowingStandard)
            label->setAttribute(Qt::WA_DontShowOnScreen);
        return false;
    case QEvent::Show:
        if (QLabel* label = tipLabel(watched))
            CatchLabel(label);
        return false;
    default:
        return false;
    }
}

void TToolTipTaker::CatchLabel(QLabel* label) {
    if (FShowingStandard) {
        FStandardLabel = label;
    } else if (FProbing) {
        FCaught = label;
    } else if (label != FStandardLabel) {
        // Hidden only after the delivery: hiding a widget inside its own show goes wrong.
        label->setAttribute(Qt::WA_DontShowOnScreen);
        FProgramTip = label;
        FProgramTipWidget = label->parentWidget();
        if (FOnProgramTip)
            FOnProgramTip();
    }
}

QString TToolTipTaker::Probe(QWidget* control, const QPoint& local, const QPoint& global) {
    FCaught = nullptr;
    FProbing = true;
    QHelpEvent help(QEvent::ToolTip, local, global);
    QApplication::sendEvent(control, &help);
    FProbing = false;
    if (!FCaught)
        return {};
    const QString text = FCaught->text();
    dispose(FCaught);
    return text.isNull() ? QString("") : text;
}

bool TToolTipTaker::TakeProgramTip(QString& text, QPointer<QWidget>& widget) {
    if (!FProgramTip)
        return false;
    text = FProgramTip->text();
    widget = FProgramTipWidget;
    dispose(FProgramTip);
    return true;
}

void TToolTipTaker::ShowStandardHint(const QPoint& pos, const QString& text, QWidget* control,
                                     const QRect& area, int hideTimeout) {
    HideStandardHint();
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
