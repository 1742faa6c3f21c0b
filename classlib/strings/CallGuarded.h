#pragma once

#include "classlib_export.h"

#include <exception>
#include <functional>
#include <string>

namespace classlib {

// Where an exception that escaped a handler goes. The application object sets the hook, so that
// the layers below it keep exceptions out of Qt's event loop without knowing the application.
using TExceptionHook = std::function<void(std::exception_ptr error)>;

// Installs `hook` and returns the one it replaces. An empty hook restores the default, which
// writes the exception's message as a warning of the logging category "lumatip".
CLASSLIB_EXPORT TExceptionHook SetExceptionHook(TExceptionHook hook);

// Calls `handler` and keeps every exception it raises from going further: it goes to the
// exception hook. Every place where the class library calls a handler from Qt's event loop goes
// through here.
CLASSLIB_EXPORT void CallGuarded(const std::function<void()>& handler) noexcept;

// Writes "title: message" (both in the ANSI code page) as a warning of the logging category
// "lumatip", which goes to stderr unless the program routes Qt's messages; for errors with nowhere
// else to go.
CLASSLIB_EXPORT void ReportToStderr(const std::string& title, const std::string& message) noexcept;

// Writes the exception's message as ReportToStderr does: the default where no hook is installed.
CLASSLIB_EXPORT void ReportToStderr(std::exception_ptr error) noexcept;

} // namespace classlib
