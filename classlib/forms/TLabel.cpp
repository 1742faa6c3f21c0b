/*
 * Wraps a QLabel as a plain-text static text that takes no focus. The caption is stored as
 * code-page bytes and shown converted to Unicode. Setting the caption or AutoSize, and finishing
 * loading, all call AdjustBounds, which resizes the label to its size hint while AutoSize is on.
 */
#include "TLabel.h"

#include "strings/TCodePage.h"

#include <QLabel>

namespace classlib {

namespace {

constexpr int DefaultWidth = 65;
constexpr int DefaultHeight = 13;

} // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, std::make_unique<QLabel>()) {
    // Plain text, so markup in a caption is drawn literally.
    Label()->setTextFormat(Qt::PlainText);
    Label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label()->setFocusPolicy(Qt::NoFocus);
    SetBounds(0, 0, DefaultWidth, DefaultHeight);
}

TLabel::~TLabel() = default;

void TLabel::SetCaption(const std::string& value) {
    FCaption = value;
    if (QLabel* label = Label())
        label->setText(TCodePage::ToUnicode(FCaption));
    // Runs after setText, so the size hint already measures the new caption.
    AdjustBounds();
}

void TLabel::SetAutoSize(bool value) {
    FAutoSize = value;
    AdjustBounds();
}

void TLabel::Loaded() {
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    QLabel* label = Label();
    if (!FAutoSize || label == nullptr)
        return;
    const QSize size = label->sizeHint();
    // Only width and height change; the label stays at its current left and top.
    SetBounds(Left(), Top(), size.width(), size.height());
}

QLabel* TLabel::Label() const {
    return WidgetAs<QLabel>();
}

TPublishedProperties TLabel::Published() {
    TPublishedProperties properties = TComponent::Published();
    PublishBounds(properties);
    properties.Value("AutoSize", [this](const TPropertyValue& v) { SetAutoSize(v.AsBool()); })
        .Value("Caption", [this](const TPropertyValue& v) { SetCaption(v.AsString()); });
    PublishHints(properties);
    PublishVisible(properties);
    return properties;
}

} // namespace classlib
