#pragma once

#include "classlib_export.h"

#include "graphics/TRect.h"
#include "objects/TObject.h"

// The mouse: where the cursor is.
class CLASSLIB_EXPORT TMouse : public TObject {
public:
    // The cursor's hot spot in screen pixels. Raises EOSError where the platform has no screen
    // or no cursor to tell.
    TPoint CursorPos() const;

    std::string ClassName() const override { return "TMouse"; }
};
