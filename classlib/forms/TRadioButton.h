#pragma once

#include "classlib_export.h"

#include "TControl.h"

#include <string>

class QRadioButton;

namespace classlib {

// A radio button; checking one unchecks the other radio buttons of the same form.
class CLASSLIB_TEST_EXPORT TRadioButton : public TControl {
public:
    explicit TRadioButton(TComponent* owner);
    ~TRadioButton() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);

    bool Checked() const;
    void SetChecked(bool value);

    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TRadioButton"; }

private:
    QRadioButton* RadioButton() const;

    std::string FCaption;
};

} // namespace classlib
