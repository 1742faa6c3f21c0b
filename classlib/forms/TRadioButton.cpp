#include "TRadioButton.h"

#include <QRadioButton>

namespace classlib {

namespace {

constexpr int DefaultWidth = 113;
constexpr int DefaultHeight = 17;

} // namespace

TRadioButton::TRadioButton(TComponent* owner)
    : TButtonControl(owner, std::make_unique<QRadioButton>(), DefaultWidth, DefaultHeight) {}

TRadioButton::~TRadioButton() = default;

void TRadioButton::SetChecked(bool value) {
    QAbstractButton* radioButton = Button();
    if (radioButton == nullptr)
        return;
    // Qt refuses to uncheck the checked button of an exclusive group; the class library allows it.
    radioButton->setAutoExclusive(value);
    radioButton->setChecked(value);
    radioButton->setAutoExclusive(true);
}

} // namespace classlib
