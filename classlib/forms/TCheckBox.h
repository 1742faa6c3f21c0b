#pragma once

#include "classlib_export.h"

#include "TControl.h"

#include <string>

class QCheckBox;

namespace classlib {

// A check box. OnClick is raised at every change of Checked: by the mouse, the keyboard or code.
class CLASSLIB_TEST_EXPORT TCheckBox : public TControl {
public:
    explicit TCheckBox(TComponent* owner);
    ~TCheckBox() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);

    bool Checked() const;
    void SetChecked(bool value);

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }

    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TCheckBox"; }

private:
    QCheckBox* CheckBox() const;

    std::string FCaption;
    TNotifyEvent FOnClick;
};

} // namespace classlib
