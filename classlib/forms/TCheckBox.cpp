#include "TCheckBox.h"

#include "strings/TCodePage.h"

#include <QCheckBox>

namespace classlib {

namespace {

constexpr int DefaultWidth = 97;
constexpr int DefaultHeight = 17;

} // namespace

TCheckBox::TCheckBox(TComponent* owner) : TControl(owner, std::make_unique<QCheckBox>()) {
    QObject::connect(CheckBox(), &QCheckBox::toggled, CheckBox(), [this] { RaiseEvent(FOnClick); });
    SetBounds(0, 0, DefaultWidth, DefaultHeight);
    SetTabOrder(0);
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::SetCaption(const std::string& value) {
    FCaption = value;
    if (QCheckBox* checkBox = CheckBox())
        checkBox->setText(TCodePage::ToUnicode(FCaption));
}

bool TCheckBox::Checked() const {
    const QCheckBox* checkBox = CheckBox();
    return checkBox != nullptr && checkBox->isChecked();
}

void TCheckBox::SetChecked(bool value) {
    if (QCheckBox* checkBox = CheckBox())
        checkBox->setChecked(value);
}

QCheckBox* TCheckBox::CheckBox() const {
    return WidgetAs<QCheckBox>();
}

TPublishedProperties TCheckBox::Published() {
    TPublishedProperties properties = TComponent::Published();
    PublishBounds(properties);
    properties.Value("Caption", [this](const TPropertyValue& v) { SetCaption(v.AsString()); })
        .Value("Checked", [this](const TPropertyValue& v) { SetChecked(v.AsBool()); });
    PublishHints(properties);
    PublishTabOrder(properties);
    PublishVisible(properties);
    properties.Event("OnClick", [this](TNotifyEvent handler) { SetOnClick(std::move(handler)); });
    return properties;
}

} // namespace classlib
