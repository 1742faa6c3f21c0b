#pragma once

#include <cstdint>

namespace classlib {

// The class library's Win32-style names live in this namespace, so that they never meet the
// platform's own in a program's global namespace.
namespace win32 {

// A window of the window services: a small non-zero number; 0 means none or failure.
using HWND = std::uint32_t;

} // namespace win32

} // namespace classlib
