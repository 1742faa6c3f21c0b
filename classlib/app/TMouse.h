#pragma once

#include "classlib_export.h"

#include "graphics/TRect.h"
#include "objects/TObject.h"

namespace classlib {

// The mouse: where the cursor is.
class CLASSLIB_EXPORT TMouse : public TObject {
public:
    // The cursor's hot spot in screen pixels. Raises EOSError where the platform has no screen
    // or no cursor to tell.
    TPoint CursorPos() const;
    // Where the application's last mouse event (a move or an enter) put the cursor. On Wayland,
    // where a program cannot ask where the cursor is and Qt's idea of it follows moves alone,
    // CursorPos answers with this; a window that appears under a resting pointer gets an enter
    // and no move.
    void NoteEventPos(TPoint position);

    std::string ClassName() const override { return "TMouse"; }

private:
    TPoint FEventPos;
    bool FHasEventPos = false;
};

} // namespace classlib
