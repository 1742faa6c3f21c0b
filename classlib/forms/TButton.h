#pragma once

#include "classlib_export.h"

#include "TControl.h"

#include <string>

class QPushButton;

namespace classlib {

// A push button. OnClick is raised when the button is clicked with the mouse or the keyboard.
class CLASSLIB_TEST_EXPORT TButton : public TControl {
public:
    explicit TButton(TComponent* owner);
    ~TButton() override;

    // The text, bytes in the ANSI code page; "&" marks the next character as the mnemonic.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }

    // Clicks the button as the user would, raising OnClick.
    void Click();

    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TButton"; }

private:
    QPushButton* Button() const;

    std::string FCaption;
    TNotifyEvent FOnClick;
};

} // namespace classlib
