#pragma once

#include "components/TObject.h"
#include "graphics/TRect.h"

// The mouse: where the cursor is.
class TMouse : public TObject {
public:
    // The cursor's hot spot in screen pixels. Raises EOSError where the platform has no screen
    // or no cursor to tell.
    TPoint CursorPos() const;

    std::string ClassName() const override { return "TMouse"; }
};
