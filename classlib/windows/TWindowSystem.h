#pragma once

#include "windows/TWindowClass.h"
#include "windows/WindowApi.h"

#include <QRect>
#include <QString>

#include <map>
#include <memory>
#include <string>

class THintWindow;

// The window classes and windows behind the window services: a table of registered classes by
// name and a table of windows by handle. Handles are small non-zero numbers that are not reused
// while a window holds them. Destroying the system destroys its windows.
class TWindowSystem {
public:
    TWindowSystem();
    ~TWindowSystem();
    TWindowSystem(const TWindowSystem&) = delete;
    TWindowSystem& operator=(const TWindowSystem&) = delete;

    // Registers the class; 0 and nothing changed where a class of that name exists (names compare
    // without regard to ASCII case) or the name is empty.
    ATOM AddClass(const std::string& name, std::uint32_t style, WNDPROC windowProc);
    // False where the class does not exist or windows of it still exist.
    bool RemoveClass(const std::string& name);
    const TWindowClass* FindClass(const std::string& name) const;

    // A new hidden window of a registered class; 0 where the class is unknown.
    HWND NewWindow(const std::string& className, const QString& title, const QRect& geometry);
    // Destroys the window; false for an unknown handle.
    bool RemoveWindow(HWND handle);
    THintWindow* Window(HWND handle) const;
    int WindowCount() const { return static_cast<int>(FWindows.size()); }

private:
    HWND NextHandle();

    std::map<std::string, TWindowClass> FClasses;
    std::map<HWND, std::unique_ptr<THintWindow>> FWindows;
    ATOM FNextAtom;
    HWND FLastHandle = 0;
};
