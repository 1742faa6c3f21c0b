#pragma once

#include "classlib_export.h"

#include "app/THintRequest.h"
#include "graphics/TRect.h"

#include <string>

class QWidget;

namespace classlib {

// What the application knows about a hint that is due, handed to its show-hint event. A handler
// may change any field; the standard hint then uses the changed values.
struct CLASSLIB_EXPORT THintInfo {
    // The control whose hint is due (the control under the mouse, or its nearest parent that
    // shows hints).
    QWidget* HintControl = nullptr;
    // Screen position of the mouse when the hint became due; the standard hint is placed next to
    // it.
    TPoint HintPos;
    // The area, in HintControl's coordinates, within which the mouse may move without the hint
    // becoming due again: the whole control.
    TRect CursorRect;
    // The mouse in HintControl's coordinates.
    TPoint CursorPos;
    // Milliseconds the standard hint stays on screen.
    int HideTimeout = 0;
    // The short part of the control's hint, in the ANSI code page. For a Qt text it is made from
    // Request.Text only for a show-hint handler that reads it, so that no Qt text passes the code
    // page on its way to the screen; the standard hint shows a Qt text as written unless the
    // handler rewrote it here.
    std::string HintStr;
    // The hint itself, as the component shows it: the application's current hint text with its
    // dialect, the control, the cursor, the monitor and the window it belongs to.
    THintRequest Request;
};

} // namespace classlib
