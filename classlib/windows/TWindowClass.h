#pragma once

#include "windows/WindowApi.h"

#include <cstdint>
#include <string>

// A registered window class: what a window of the class is made from.
struct TWindowClass {
    std::string Name;
    std::uint32_t Style = 0;
    WNDPROC WindowProc = nullptr;
    ATOM Atom = 0;

    bool DropShadow() const { return (Style & CS_DROPSHADOW) != 0; }
};
