#pragma once

#include "classlib_export.h"

#include "TControl.h"

#include <memory>
#include <string>

class QAbstractButton;

namespace classlib {

// What a check box and a radio button share: a caption beside a mark that is checked or not.
class CLASSLIB_TEST_EXPORT TButtonControl : public TControl {
public:
    ~TButtonControl() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);

    bool Checked() const;
    virtual void SetChecked(bool value);

    // Bounds, Caption, Checked, the hints, TabOrder and Visible, as form files store them.
    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TButtonControl"; }

protected:
    // Takes `button` as the control's widget, at (0, 0) with the given default size, first in the
    // tab chain.
    TButtonControl(TComponent* owner, std::unique_ptr<QAbstractButton> button, int width,
                   int height);

    // The button; nullptr once Qt has destroyed it together with its parent.
    QAbstractButton* Button() const;

private:
    std::string FCaption;
};

} // namespace classlib
