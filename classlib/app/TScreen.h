#pragma once

#include "classlib_export.h"

#include "objects/TObject.h"

// The primary display: its size in pixels.
class CLASSLIB_EXPORT TScreen : public TObject {
public:
    // Width and height of the primary screen in pixels. Raise EOSError where there is no screen.
    int Width() const;
    int Height() const;

    std::string ClassName() const override { return "TScreen"; }
};
