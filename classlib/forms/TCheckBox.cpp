/*
 * Builds a check box on a QCheckBox, 97 by 17 pixels. OnClick is raised from the toggled signal,
 * so a change made by SetChecked or by a form file raises it too.
 */
#include "TCheckBox.h"

#include <QCheckBox>

namespace classlib {

namespace {

constexpr int DefaultWidth = 97;
constexpr int DefaultHeight = 17;

} // namespace

TCheckBox::TCheckBox(TComponent* owner)
    : TButtonControl(owner, std::make_unique<QCheckBox>(), DefaultWidth, DefaultHeight) {
    // toggled is emitted only when the state really changes, so setting the current value again
    // raises nothing.
    QObject::connect(Button(), &QAbstractButton::toggled, Button(),
                     [this] { RaiseEvent(FOnClick); });
}

TCheckBox::~TCheckBox() = default;

TPublishedProperties TCheckBox::Published() {
    TPublishedProperties properties = TButtonControl::Published();
    // OnClick is appended after every property of the button control.
    properties.Event("OnClick", [this](TNotifyEvent handler) { SetOnClick(std::move(handler)); });
    return properties;
}

} // namespace classlib
