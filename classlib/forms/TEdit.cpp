/*
 * Wraps a QLineEdit as a single-line edit control, 121 by 21 pixels, placed in the tab chain. The
 * text is not cached: reading converts the widget's current text to ANSI bytes, and writing
 * converts to Unicode. Once Qt has destroyed the widget, the text reads as empty and writes are
 * dropped.
 */
#include "TEdit.h"

#include "strings/TCodePage.h"

#include <QLineEdit>

namespace classlib {

namespace {

constexpr int DefaultWidth = 121;
constexpr int DefaultHeight = 21;

} // namespace

TEdit::TEdit(TComponent* owner) : TControl(owner, std::make_unique<QLineEdit>()) {
    SetBounds(0, 0, DefaultWidth, DefaultHeight);
    SetTabOrder(0);
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const {
    const QLineEdit* edit = Edit();
    // An empty string is returned once the widget has been destroyed.
    return edit != nullptr ? TCodePage::FromUnicode(edit->text()) : std::string();
}

void TEdit::SetText(const std::string& value) {
    // Nothing is stored on this object, so text set while the widget is gone is lost.
    if (QLineEdit* edit = Edit())
        edit->setText(TCodePage::ToUnicode(value));
}

QLineEdit* TEdit::Edit() const {
    return WidgetAs<QLineEdit>();
}

TPublishedProperties TEdit::Published() {
    TPublishedProperties properties = TComponent::Published();
    PublishBounds(properties);
    PublishHints(properties);
    PublishTabOrder(properties);
    // Text sits between TabOrder and Visible in the stored order.
    properties.Value("Text", [this](const TPropertyValue& v) { SetText(v.AsString()); });
    PublishVisible(properties);
    return properties;
}

} // namespace classlib
