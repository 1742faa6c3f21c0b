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
#include <optional>
#include <string>
#include <vector>

namespace classlib {

class THintSurface;
class THintWindow;
class TObject;
class TX11Presenter;

// The one object per QApplication behind the window services: the table of registered classes by
// name, the table of windows by handle, and what their surfaces share. Handles are small non-zero
// numbers that are not reused while a window holds them.
//
// It is made on first use and destroyed first thing in the QApplication's destructor, while Qt
// can still close its windows: what it keeps for the program first (the application object made
// for a plain Qt program), then the windows with their surfaces, then what the surfaces share. A
// program that ends without the QApplication's destructor (std::exit, or Qt ending it on a broken
// X connection) leaves all of it to the operating system, as Qt leaves its own windows.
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

    // What the platform's windows can do, read once.
    const TSurfaceTraits& Traits() const { return FTraits; }
    // Keeps `object` until the QApplication goes, and destroys it before the windows.
    void Keep(std::unique_ptr<TObject> object);
    // Destroys a kept object now; false where `object` is not kept.
    bool Release(const TObject* object);

private:
    // The kinds of hint surface; one serves every window of the application.
    enum class TSurfaceKind { X11, Popup, BackingStore };

    classlib::win32::HWND NextHandle();
    std::unique_ptr<THintWindow> MakeWindow(classlib::win32::HWND handle,
                                            const TWindowClass& windowClass, const QString& title);
    void RetireOrDelete(std::unique_ptr<THintWindow> window);
    std::unique_ptr<THintSurface> MakeSurface(THintWindow& window);
    std::shared_ptr<TX11Presenter> X11Presenter();

    const TSurfaceTraits FTraits;
    std::map<std::string, TWindowClass> FClasses;
    // Copies of pictures that come without a lease, reused from one update to the next.
    TPixelStore FPictures;
    // Shared by the X11 surfaces, it outlives them; made with the first window.
    std::shared_ptr<TX11Presenter> FX11Presenter;
    std::optional<TSurfaceKind> FSurfaceKind;
    std::map<classlib::win32::HWND, std::unique_ptr<THintWindow>> FWindows;
    // Destroyed windows kept for the next ones, where native windows must not go one per hint.
    std::vector<std::unique_ptr<THintWindow>> FRetired;
    std::vector<std::unique_ptr<TObject>> FKept;
    classlib::win32::ATOM FNextAtom;
    classlib::win32::HWND FLastHandle = 0;
};

} // namespace classlib
