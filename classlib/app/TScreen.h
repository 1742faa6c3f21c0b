#pragma once

#include "classlib_export.h"

#include "graphics/TRect.h"
#include "objects/TObject.h"

namespace classlib {

// The primary display: its size in pixels.
class CLASSLIB_EXPORT TScreen : public TObject {
public:
    // Width and height of the primary screen in pixels. Raise EOSError where there is no screen.
    int Width() const;
    int Height() const;
    // The geometry, in desktop pixels, of the screen that holds `point`, or of the primary screen
    // where none does. Raises EOSError where there is no screen.
    TRect MonitorRect(TPoint point) const;
    // The device pixel ratio of that same screen: how many device pixels a desktop pixel takes
    // there. Raises EOSError where there is no screen.
    double DevicePixelRatio(TPoint point) const;

    std::string ClassName() const override { return "TScreen"; }
};

} // namespace classlib
