#pragma once

#include "components/TObject.h"

// The primary display: its size in pixels.
class TScreen : public TObject {
public:
    // Width and height of the primary screen in pixels. Raise EOSError where there is no screen.
    int Width() const;
    int Height() const;

    std::string ClassName() const override { return "TScreen"; }
};
