#pragma once

#include "classlib_export.h"

#include "TButtonControl.h"

#include <string>

namespace classlib {

// A radio button; checking one unchecks the other radio buttons of the same form.
class CLASSLIB_TEST_EXPORT TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* owner);
    ~TRadioButton() override;

    // Unchecking is allowed too, which leaves the form with no radio button checked.
    void SetChecked(bool value) override;

    std::string ClassName() const override { return "TRadioButton"; }
};

} // namespace classlib
