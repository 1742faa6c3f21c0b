#pragma once

#include "classlib_export.h"

#include "TButtonControl.h"

#include <string>

namespace classlib {

// A check box. OnClick is raised at every change of Checked: by the mouse, the keyboard or code.
class CLASSLIB_TEST_EXPORT TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* owner);
    ~TCheckBox() override;

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }

    // The button control's properties, then OnClick.
    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TCheckBox"; }

private:
    TNotifyEvent FOnClick;
};

} // namespace classlib
