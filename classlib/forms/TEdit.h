#pragma once

#include "classlib_export.h"

#include "TControl.h"

#include <string>

class QLineEdit;

namespace classlib {

// A single-line edit box.
class CLASSLIB_TEST_EXPORT TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner);
    ~TEdit() override;

    // The text as it stands in the box, bytes in the ANSI code page.
    std::string Text() const;
    void SetText(const std::string& value);

    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TEdit"; }

private:
    QLineEdit* Edit() const;
};

} // namespace classlib
