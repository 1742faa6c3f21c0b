/*
 * Wraps a QPushButton as a control whose OnClick is raised from the widget's clicked signal, so
 * user clicks and Click() both reach it. The constructor gives the button a default size and a
 * place in the tab chain. The caption is stored as ANSI bytes and converted to Unicode for the
 * widget.
 */
#include "TButton.h"

#include "strings/TCodePage.h"

#include <QPushButton>

namespace classlib {

namespace {

constexpr int DefaultWidth = 75;
constexpr int DefaultHeight = 25;

} // namespace

TButton::TButton(TComponent* owner) : TControl(owner, std::make_unique<QPushButton>()) {
    // The button itself is the connection's context object, so the lambda is dropped when Qt
    // destroys the widget. FOnClick is read at each click, so a handler set after construction
    // still runs.
    QObject::connect(Button(), &QPushButton::clicked, Button(), [this] { RaiseEvent(FOnClick); });
    // The button starts at (0, 0), 75 by 25 pixels.
    SetBounds(0, 0, DefaultWidth, DefaultHeight);
    // Order 0 puts the button in the tab chain; buttons with equal orders follow the order in
    // which they were parented.
    SetTabOrder(0);
}

TButton::~TButton() = default;

void TButton::SetCaption(const std::string& value) {
    FCaption = value;
    // The caption is kept even when the widget is gone, so Caption() still returns it.
    if (QPushButton* button = Button())
        button->setText(TCodePage::ToUnicode(FCaption));
}

void TButton::Click() {
    // click() emits clicked, so OnClick is raised through the same connection as a real click.
    if (QPushButton* button = Button())
        button->click();
}

QPushButton* TButton::Button() const {
    return WidgetAs<QPushButton>();
}

TPublishedProperties TButton::Published() {
    TPublishedProperties properties = TComponent::Published();
    PublishBounds(properties);
    properties.Value("Caption", [this](const TPropertyValue& v) { SetCaption(v.AsString()); });
    PublishHints(properties);
    PublishTabOrder(properties);
    PublishVisible(properties);
    properties.Event("OnClick", [this](TNotifyEvent handler) { SetOnClick(std::move(handler)); });
    return properties;
}

} // namespace classlib
