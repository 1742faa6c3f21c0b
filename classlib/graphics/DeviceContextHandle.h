#pragma once

namespace classlib {

class TDeviceContext;

// The class library's Win32-style names live in this namespace, so that they never meet the
// platform's own in a program's global namespace.
namespace win32 {

// A device context: the drawing state of a canvas, see TDeviceContext.
using HDC = TDeviceContext*;

} // namespace win32

} // namespace classlib
