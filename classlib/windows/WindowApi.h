#pragma once

#include "classlib_export.h"

#include "graphics/DeviceContextHandle.h"
#include "graphics/TRect.h"
#include "windows/WindowHandle.h"

#include <cstdint>
#include <string>

class QString;
class QWidget;

namespace classlib {

class TRegion;

namespace win32 {

// The window services the hint component relies on, over Qt top-level widgets: a registry of
// window classes, layered top-level windows identified by handles, regions and the one-step
// layered update. Handles are small non-zero numbers; 0 means none or failure.
using ATOM = std::uint16_t;
using LRESULT = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
using HRGN = TRegion*;

constexpr std::uint32_t CS_VREDRAW = 0x0001;
constexpr std::uint32_t CS_HREDRAW = 0x0002;
constexpr std::uint32_t CS_DROPSHADOW = 0x00020000;

constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
constexpr std::uint32_t WS_EX_LAYERED = 0x00080000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;

constexpr HWND HWND_TOP = 0;

constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;

constexpr std::uint32_t SWP_NOSIZE = 0x0001;
constexpr std::uint32_t SWP_NOMOVE = 0x0002;
constexpr std::uint32_t SWP_NOZORDER = 0x0004;
constexpr std::uint32_t SWP_NOREDRAW = 0x0008;
constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;

constexpr std::uint8_t AC_SRC_OVER = 0;
constexpr std::uint32_t ULW_ALPHA = 0x00000002;
constexpr std::uint32_t ULW_OPAQUE = 0x00000004;

struct CLASSLIB_EXPORT WNDCLASSEXA {
    std::uint32_t cbSize = 48;
    std::uint32_t style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    std::uintptr_t hInstance = 0;
    std::uintptr_t hIcon = 0;
    std::uintptr_t hCursor = 0;
    std::uintptr_t hbrBackground = 0;
    const char* lpszMenuName = "";
    const char* lpszClassName = nullptr;
    std::uintptr_t hIconSm = 0;
};

struct CLASSLIB_EXPORT BLENDFUNCTION {
    std::uint8_t BlendOp = AC_SRC_OVER;
    std::uint8_t BlendFlags = 0;
    std::uint8_t SourceConstantAlpha = 255;
    std::uint8_t AlphaFormat = 0;
};

// The window services keep their classes and windows in TWindowSystem::Current(): without a
// QApplication every call fails. Class names compare without regard to ASCII case.

// Registers a window class; 0 (and nothing changed) where the name exists or is missing.
CLASSLIB_EXPORT ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
// Removes a class; false where it does not exist or windows of it still exist.
CLASSLIB_EXPORT bool UnregisterClassA(const char* className);

// Creates a hidden top-level window of a registered class: with WS_EX_LAYERED | WS_EX_TOPMOST |
// WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW a top-most, click-through popup that is never activated,
// has no taskbar button and shows only what UpdateLayeredWindow gives it. 0 where the class is
// not registered or the window cannot be made (no QApplication, or the class's window procedure
// answers WM_CREATE with -1). The window procedure receives WM_CREATE and, from DestroyWindow,
// WM_DESTROY; nothing else, as the window is never painted in answer to a message.
CLASSLIB_EXPORT HWND CreateWindowExA(std::uint32_t exStyle, const char* className,
                                     const char* windowName, std::uint32_t style, int x, int y,
                                     int width, int height, HWND parent, std::uintptr_t menu,
                                     std::uintptr_t instance, void* param);

// SW_SHOWNOACTIVATE (like SW_SHOW and SW_SHOWNA) shows the window without activating it; a window
// that has had no UpdateLayeredWindow yet appears with its first picture. SW_HIDE hides it. False
// for an unknown window.
CLASSLIB_EXPORT bool ShowWindow(HWND window, int command);

// Moves and resizes the window to (*destination, *size) and replaces its picture with that area
// of `source` from *sourcePoint, blended with blend->SourceConstantAlpha, in one step. A null
// destination, size or source keeps the position, size or picture; without ULW_ALPHA the window
// is opaque. The source's own alpha channel is not used. Places and sizes are logical pixels; the
// picture keeps the source's device pixels and device pixel ratio, so the window shows them 1:1
// on a screen of that ratio. False for an unknown window or a source without an image.
CLASSLIB_EXPORT bool UpdateLayeredWindow(HWND window, HDC destinationDC, const TPoint* destination,
                                         const TSize* size, HDC source, const TPoint* sourcePoint,
                                         std::uint32_t colorKey, const BLENDFUNCTION* blend,
                                         std::uint32_t flags);

// A rounded-rectangle region from (left, top) to (right, bottom), corners cut by an ellipse of
// the given size; as on the window system it stands for, the right column and the bottom row stay
// outside, so (0, 0, w + 1, h + 1) covers a w x h window. The caller owns it until SetWindowRgn
// takes it.
CLASSLIB_EXPORT HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                                        int ellipseHeight);
// Releases a region that no window has taken.
CLASSLIB_EXPORT bool DeleteObject(HRGN region);
// Makes `region` the window's shape (mask); the window owns it from then on. nullptr removes the
// shape. 0 for an unknown window, which leaves the region with the caller.
CLASSLIB_EXPORT int SetWindowRgn(HWND window, HRGN region, bool redraw);

// Moves, resizes or re-stacks the window as the SWP_ flags allow; without SWP_NOZORDER,
// HWND_TOP raises it (other insert-after windows leave the stacking alone).
CLASSLIB_EXPORT bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                                  std::uint32_t flags);

// Sets the window's text: what assistive technology reads as the name of the window, a tooltip.
// `text` is in the current code page, lines ended by CR LF, CR or LF. The title given at creation
// stays, as the window manager and tools tell hint windows by it. False for an unknown window or
// a null text.
CLASSLIB_EXPORT bool SetWindowTextA(HWND window, const char* text);
// SetWindowTextA for a Unicode text, taken whole: a NUL is a character like any other.
CLASSLIB_EXPORT bool SetWindowTextW(HWND window, const QString& text);

// Makes the top-level window of `owner` the window's owner, its transient parent from the next
// show on: on Wayland a popup placed relative to it, which never takes the focus; on X11 nothing
// changes for the override-redirect window. Without an owner the program's focus window is
// taken; where Wayland then has no visible window to place the hint on, the hint does not show.
// False for an unknown window.
CLASSLIB_EXPORT bool SetWindowOwner(HWND window, QWidget* owner);

// Destroys the window; false for an unknown window. Its handle names no window from then on; on
// Wayland the widget behind it may serve the next window made.
CLASSLIB_EXPORT bool DestroyWindow(HWND window);

// The default window procedure: does nothing and returns 0.
CLASSLIB_EXPORT LRESULT DefWindowProcA(HWND window, std::uint32_t message, WPARAM wParam,
                                       LPARAM lParam);

// For tests and inspection: the widget behind a handle (nullptr if none), and the number of
// windows that exist.
CLASSLIB_EXPORT QWidget* WindowWidget(HWND window);
CLASSLIB_EXPORT int WindowCount();
// The region a window took over through SetWindowRgn; nullptr for none.
CLASSLIB_EXPORT const TRegion* WindowRegion(HWND window);

} // namespace win32

} // namespace classlib
