#include "TRadioButton.h"

#include "strings/TCodePage.h"

#include <QRadioButton>

namespace classlib {

namespace {

constexpr int DefaultWidth = 113;
constexpr int DefaultHeight = 17;

} // namespace

TRadioButton::TRadioButton(TComponent* owner) : TControl(owner, std::make_unique<QRadioButton>()) {
    SetBounds(0, 0, DefaultWidth, DefaultHeight);
    SetTabOrder(0);
}

TRadioButton::~TRadioButton() = default;

void TRadioButton::SetCaption(const std::string& value) {
    FCaption = value;
    if (QRadioButton* radioButton = RadioButton())
        radioButton->setText(TCodePage::ToUnicode(FCaption));
}

bool TRadioButton::Checked() const {
    const QRadioButton* radioButton = RadioButton();
    return radioButton != nullptr && radioButton->isChecked();
}

void TRadioButton::SetChecked(bool value) {
    QRadioButton* radioButton = RadioButton();
    if (radioButton == nullptr)
        return;
    // Qt refuses to uncheck the checked button of an exclusive group; the class library allows it.
    radioButton->setAutoExclusive(value);
    radioButton->setChecked(value);
    radioButton->setAutoExclusive(true);
}

QRadioButton* TRadioButton::RadioButton() const {
    return WidgetAs<QRadioButton>();
}

TPublishedProperties TRadioButton::Published() {
    TPublishedProperties properties = TComponent::Published();
    PublishBounds(properties);
    properties.Value("Caption", [this](const TPropertyValue& v) { SetCaption(v.AsString()); })
        .Value("Checked", [this](const TPropertyValue& v) { SetChecked(v.AsBool()); });
    PublishHints(properties);
    PublishTabOrder(properties);
    PublishVisible(properties);
    return properties;
}

} // namespace classlib
