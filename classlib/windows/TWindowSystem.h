#pragma once

#include "classlib_export.h"

#include "graphics/TPixelStore.h"
#include "windows/TSurfaceTraits.h"
#include "windows/TWindowClass.h"
#include "windows/WindowApi.h"

#include <QRect>
#include <QString>

#include <map>
#include <memory>
#include <string>

namespace classlib {

class THintWindow;
class TX11Presenter;

// The window classes and windows behind the window services: a table of registered classes by
// name and a table of windows by handle. Handles are small non-zero numbers that are not reused
// while a window holds them. Destroying the system destroys its windows.
//
// The window services use one system per QApplication, as a window system keeps one per process:
// it is made on first use and destroyed first thing in the QApplication's destructor, while Qt can
// still close its windows.
class CLASSLIB_TEST_EXPORT TWindowSystem {
public:
    // The system of the running QApplication, made on first use; nullptr where no QApplication
    // runs, so that every window service fails there.
    static TWindowSystem* Current();

    TWindowSystem();
    ~TWindowSystem();
    TWindowSystem(const TWindowSystem&) = delete;
    TWindowSystem& operator=(const TWindowSystem&) = delete;

    // Registers the class; 0 and nothing changed where a class of that name exists (names compare
    // without regard to ASCII case) or the name is empty.
    classlib::win32::ATOM AddClass(const std::string& name, std::uint32_t style,
                                   classlib::win32::WNDPROC windowProc);
    // False where the class does not exist or windows of it still exist.
    bool RemoveClass(const std::string& name);
    const TWindowClass* FindClass(const std::string& name) const;

    // A new hidden window of a registered class; 0 where the class is unknown.
    classlib::win32::HWND NewWindow(const std::string& className, const QString& title,
                                    const QRect& geometry);
    // Destroys the window; false for an unknown handle.
    bool RemoveWindow(classlib::win32::HWND handle);
    THintWindow* Window(classlib::win32::HWND handle) const;
    int WindowCount() const { return static_cast<int>(FWindows.size()); }
    // The pixels of the windows' pictures, reused from one layered update to the next.
    TPixelStore& Pictures() { return FPictures; }

private:
    classlib::win32::HWND NextHandle();
    std::shared_ptr<TX11Presenter> X11Presenter();

    // Read from the platform once, for every window of this QApplication.
    const TSurfaceTraits FTraits;
    std::map<std::string, TWindowClass> FClasses;
    TPixelStore FPictures;
    // Shared by the windows, it outlives them; made with the first window.
    std::shared_ptr<TX11Presenter> FX11Presenter;
    bool FX11PresenterMade = false;
    std::map<classlib::win32::HWND, std::unique_ptr<THintWindow>> FWindows;
    classlib::win32::ATOM FNextAtom;
    classlib::win32::HWND FLastHandle = 0;
};

} // namespace classlib
