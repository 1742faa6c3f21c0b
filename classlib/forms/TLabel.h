#pragma once

#include "classlib_export.h"

#include "TControl.h"

#include <string>

class QLabel;

namespace classlib {

// A static text. It takes no focus and has no place in the tab chain. With AutoSize on (the
// default) it sizes itself to its caption in its font, so the caption is never cut off whatever
// face stands in for the form's font; with AutoSize off it keeps exactly the bounds it is given.
class CLASSLIB_TEST_EXPORT TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    ~TLabel() override;

    // The text, bytes in the ANSI code page; shown as it is, "&" included.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);

    // On: the label takes the size its caption needs whenever the caption or the font changes.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

    void Loaded() override;
    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TLabel"; }

private:
    QLabel* Label() const;
    void AdjustBounds();

    std::string FCaption;
    bool FAutoSize = true;
};

} // namespace classlib
