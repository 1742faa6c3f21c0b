/*
 * Holds what check boxes and radio buttons share: the caption and the checked state. The caption
 * is stored as ANSI bytes and pushed to the widget as Unicode, while the checked state lives only
 * on the widget. Subclasses pass in their own QAbstractButton and default size. Qt may destroy the
 * widget with its parent, so every access goes through Button() and copes with nullptr.
 */
#include "TButtonControl.h"

#include "strings/TCodePage.h"

#include <QAbstractButton>

namespace classlib {

TButtonControl::TButtonControl(TComponent* owner, std::unique_ptr<QAbstractButton> button,
                               int width, int height)
    : TControl(owner, std::move(button)) {
    // SetBounds clamps a negative width or height to 0.
    SetBounds(0, 0, width, height);
    SetTabOrder(0);
}

TButtonControl::~TButtonControl() = default;

void TButtonControl::SetCaption(const std::string& value) {
    FCaption = value;
    if (QAbstractButton* button = Button())
        button->setText(TCodePage::ToUnicode(FCaption));
}

// The state is not cached: it is read from the widget, and it is false once the widget is gone.
bool TButtonControl::Checked() const {
    const QAbstractButton* button = Button();
    return button != nullptr && button->isChecked();
}

// When the widget is gone the value is dropped, and Checked() then reports false.
void TButtonControl::SetChecked(bool value) {
    if (QAbstractButton* button = Button())
        button->setChecked(value);
}

QAbstractButton* TButtonControl::Button() const {
    return WidgetAs<QAbstractButton>();
}

TPublishedProperties TButtonControl::Published() {
    TPublishedProperties properties = TComponent::Published();
    PublishBounds(properties);
    // Checked follows Caption, so the caption is set before the stored state is applied.
    properties.Value("Caption", [this](const TPropertyValue& v) { SetCaption(v.AsString()); })
        .Value("Checked", [this](const TPropertyValue& v) { SetChecked(v.AsBool()); });
    PublishHints(properties);
    PublishTabOrder(properties);
    PublishVisible(properties);
    return properties;
}

} // namespace classlib
