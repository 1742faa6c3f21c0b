#pragma once

#include "classlib_export.h"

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
