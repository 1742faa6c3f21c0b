#pragma once

#include "classlib_export.h"

#include "windows/WindowApi.h"

#include <cstdint>
#include <string>

namespace classlib {

// A registered window class: what a window of the class is made from.
struct CLASSLIB_TEST_EXPORT TWindowClass {
    std::string Name;
    std::uint32_t Style = 0;
    classlib::win32::WNDPROC WindowProc = nullptr;
    classlib::win32::ATOM Atom = 0;

    bool DropShadow() const { return (Style & classlib::win32::CS_DROPSHADOW) != 0; }
};

} // namespace classlib
