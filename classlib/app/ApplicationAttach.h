#pragma once

#include "classlib_export.h"

#include <functional>
#include <memory>

namespace classlib {

class TApplication;

// The application object for a plain Qt Widgets program, which makes its own QApplication and
// never a TApplication.
//
// Returns the global Application. Where the program has none, this creates one, attaches it to
// the running QApplication (which starts the hint machinery and the window services) and keeps
// it until that QApplication is destroyed: it goes first thing in the QApplication's destructor,
// while the QApplication, its screens and its windows still work. An application object the
// program made itself is returned as it is, initialized or not.
//
// Raises EOSError where no QApplication runs.
CLASSLIB_EXPORT TApplication& AttachApplication();

// Destroys the application object that AttachApplication made, once nothing is bound to its hint
// events any more: the program's tooltips are then Qt's own again, as before it was made. An
// application object the program made itself stays.
CLASSLIB_EXPORT void ReleaseAttachedApplication();

// Whether a QApplication exists but is still being built: Qt's start-up hooks for libraries run
// then, before its widgets, styles and effects work.
CLASSLIB_EXPORT bool ApplicationStartingUp();

// Calls `ready` once the event loop of the QApplication being built turns, guarded like any
// handler; the call is dropped where `alive` has expired by then.
CLASSLIB_EXPORT void CallWhenApplicationReady(std::weak_ptr<void> alive,
                                              std::function<void()> ready);

} // namespace classlib
