#pragma once

#include "classlib_export.h"

namespace classlib {

// What the platform's windows can do for a hint, read once per QApplication: the choice of the
// hint surface, and the mouse, follow these rather than the platform's name.
struct CLASSLIB_TEST_EXPORT TSurfaceTraits {
    // A whole window can be made translucent; else the constant alpha goes into the picture.
    bool WindowOpacity = true;
    // A hint is a popup that shows only relative to a visible parent window and cannot move once
    // shown; without a parent it would be a window of its own that takes the focus.
    bool PopupNeedsParent = false;
    // Qt talks to an X server, so a hint's picture can go to its window past Qt's backing store.
    bool XConnection = false;
    // A program cannot ask where the cursor is; it knows only where its last mouse event put it.
    bool CursorFromEvents = false;

    // The traits of the running QGuiApplication's platform.
    static TSurfaceTraits OfPlatform();
};

} // namespace classlib
