/*
 * Maps a Win32-style window API onto Qt hint windows: each HWND is looked up in the current
 * TWindowSystem, and calls forward to the matching THintWindow. When there is no window system or
 * the handle is unknown, each call returns its failure value (false, 0 or nullptr) and does
 * nothing. UpdateLayeredWindow turns a device context's pixels into a TSurfacePicture without
 * copying them. Regions are heap TRegion objects that the caller owns until DeleteObject frees
 * them or SetWindowRgn hands them to a window.
 */
#include "WindowApi.h"

#include "graphics/DevicePixels.h"
#include "graphics/TDeviceContext.h"
#include "strings/TCodePage.h"
#include "windows/THintWindow.h"
#include "windows/TRegion.h"
#include "windows/TWindowSystem.h"

#include <QApplication>
#include <QImage>

#include <algorithm>

namespace classlib {

namespace win32 {

namespace {

// The constant alpha used when the call asks for no ULW_ALPHA blend.
constexpr std::uint8_t kOpaque = 255;

TWindowSystem* windowSystem() {
    return TWindowSystem::Current();
}

// Returns nullptr both when there is no window system and when the handle names no window, so
// callers need only one check.
THintWindow* findWindow(HWND window) {
    TWindowSystem* system = windowSystem();
    return system != nullptr ? system->Window(window) : nullptr;
}

// The device pixels under a logical area of a picture drawn at `ratio`: from the origin's device
// pixel on, as many as the window's backing store has for that logical size, so that the picture
// covers the window whatever the origin.
QRect deviceArea(const QPoint& origin, const QSize& size, qreal ratio) {
    // Width and height come from the size alone, not from the far edge less the origin's edge, so
    // two pictures of the same logical size get the same device size wherever their origin lies.
    const auto edge = [ratio](int logical) { return static_cast<int>(DeviceEdge(logical, ratio)); };
    return QRect(edge(origin.x()), edge(origin.y()), edge(size.width()), edge(size.height()));
}

} // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    TWindowSystem* system = windowSystem();
    if (system == nullptr || windowClass == nullptr || windowClass->lpszClassName == nullptr)
        return 0;
    // Returns whatever AddClass gives; a missing class struct or name yields 0.
    return system->AddClass(windowClass->lpszClassName, windowClass->style,
                            windowClass->lpfnWndProc);
}

bool UnregisterClassA(const char* className) {
    TWindowSystem* system = windowSystem();
    return system != nullptr && className != nullptr && system->RemoveClass(className);
}

HWND CreateWindowExA(std::uint32_t /*exStyle*/, const char* className, const char* windowName,
                     std::uint32_t /*style*/, int x, int y, int width, int height, HWND /*parent*/,
                     std::uintptr_t /*menu*/, std::uintptr_t /*instance*/, void* /*param*/) {
    TWindowSystem* system = windowSystem();
    // Widgets need a QApplication, so a core-only application gets 0 here; the ignored parameters
    // have no effect.
    if (system == nullptr || className == nullptr ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return 0;
    const QString title = windowName != nullptr ? TCodePage::ToUnicode(windowName) : QString();
    // Negative sizes are clamped, so a width of -5 makes a window of width 0.
    return system->NewWindow(className, title,
                             QRect(x, y, std::max(0, width), std::max(0, height)));
}

bool ShowWindow(HWND window, int command) {
    THintWindow* hintWindow = findWindow(window);
    if (hintWindow == nullptr)
        return false;
    // Every command other than SW_HIDE shows the window without activating it.
    if (command == SW_HIDE)
        hintWindow->HideWindow();
    else
        hintWindow->ShowNoActivate();
    return true;
}

bool UpdateLayeredWindow(HWND window, HDC /*destinationDC*/, const TPoint* destination,
                         const TSize* size, HDC source, const TPoint* sourcePoint,
                         std::uint32_t /*colorKey*/, const BLENDFUNCTION* blend,
                         std::uint32_t flags) {
    THintWindow* hintWindow = findWindow(window);
    if (hintWindow == nullptr)
        return false;
    // The window's current geometry is the base: a null destination keeps its position and a null
    // size keeps its size.
    QRect geometry = hintWindow->LayeredGeometry();
    if (destination != nullptr)
        geometry.moveTo(destination->X, destination->Y);
    if (size != nullptr)
        geometry.setSize(QSize(std::max(0, size->cx), std::max(0, size->cy)));
    const bool alpha = (flags & ULW_ALPHA) != 0 && blend != nullptr;
    // Alpha needs both the flag and a blend; with ULW_ALPHA unset, a blend of 128 is ignored and
    // 255 is used.
    const int constantAlpha = alpha ? blend->SourceConstantAlpha : kOpaque;
    if (source == nullptr) {
        // With no source, only place and opacity change; no new picture is passed.
        hintWindow->UpdateLayered(nullptr, geometry, constantAlpha);
        return true;
    }
    // The source's pixels as they are, with the hold on them: the surface copies only what it
    // must keep and cannot hold.
    const QImage* image = DeviceImage(source);
    if (image == nullptr)
        return false;
    const QPoint origin =
        sourcePoint != nullptr ? QPoint(sourcePoint->X, sourcePoint->Y) : QPoint(0, 0);
    TSurfacePicture picture;
    picture.Image = image;
    picture.Ratio = image->devicePixelRatio();
    // The area spans the window's size in the picture's device pixels, starting at the source
    // point.
    picture.Area = deviceArea(origin, geometry.size(), picture.Ratio);
    picture.Lease = source->PixelLease();
    picture.Store = source->PixelStore();
    hintWindow->UpdateLayered(&picture, geometry, constantAlpha);
    return true;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight) {
    // The caller owns the returned region until DeleteObject frees it or SetWindowRgn takes it.
    return std::make_unique<TRegion>(
               TRegion::RoundRect(TRect{left, top, right, bottom}, ellipseWidth, ellipseHeight))
        .release();
}

bool DeleteObject(HRGN region) {
    if (region == nullptr)
        return false;
    // The unique_ptr deletes the region as the function returns.
    std::unique_ptr<TRegion> released(region);
    return true;
}

int SetWindowRgn(HWND window, HRGN region, bool /*redraw*/) {
    THintWindow* hintWindow = findWindow(window);
    if (hintWindow == nullptr)
        return 0;
    // The window takes ownership of the region, so the caller must not DeleteObject it afterwards.
    hintWindow->SetRegion(std::unique_ptr<TRegion>(region));
    return 1;
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                  std::uint32_t flags) {
    THintWindow* hintWindow = findWindow(window);
    if (hintWindow == nullptr)
        return false;
    QRect geometry = hintWindow->LayeredGeometry();
    // Each flag keeps one half of the current geometry; both set makes MoveResize a no-op change.
    if ((flags & SWP_NOMOVE) == 0)
        geometry.moveTo(x, y);
    if ((flags & SWP_NOSIZE) == 0)
        geometry.setSize(QSize(std::max(0, cx), std::max(0, cy)));
    hintWindow->MoveResize(geometry);
    // Only HWND_TOP changes stacking; any other insertAfter leaves the z-order alone.
    if ((flags & SWP_NOZORDER) == 0 && insertAfter == HWND_TOP)
        hintWindow->raise();
    return true;
}

bool SetWindowTextA(HWND window, const char* text) {
    if (text == nullptr)
        return false;
    return SetWindowTextW(window, TCodePage::ToUnicode(text));
}

bool SetWindowTextW(HWND window, const QString& text) {
    THintWindow* hintWindow = findWindow(window);
    if (hintWindow == nullptr)
        return false;
    // The window system ends lines with CR LF (or a lone CR), Qt's texts with LF alone.
    QString name = text;
    // CR LF is replaced first: "a\r\nb" becomes "a\nb", whereas replacing lone CRs first would
    // give "a\n\nb".
    name.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    hintWindow->SetAccessibleText(name);
    return true;
}

bool SetWindowOwner(HWND window, QWidget* owner) {
    THintWindow* hintWindow = findWindow(window);
    if (hintWindow == nullptr)
        return false;
    hintWindow->SetOwner(owner);
    return true;
}

bool DestroyWindow(HWND window) {
    TWindowSystem* system = windowSystem();
    return system != nullptr && system->RemoveWindow(window);
}

LRESULT DefWindowProcA(HWND /*window*/, std::uint32_t /*message*/, WPARAM /*wParam*/,
                       LPARAM /*lParam*/) {
    // Messages get no default handling; every message yields 0.
    return 0;
}

QWidget* WindowWidget(HWND window) {
    return findWindow(window);
}

int WindowCount() {
    TWindowSystem* system = windowSystem();
    // 0 when no window system exists.
    return system != nullptr ? system->WindowCount() : 0;
}

const TRegion* WindowRegion(HWND window) {
    const THintWindow* hintWindow = findWindow(window);
    return hintWindow != nullptr ? hintWindow->Region() : nullptr;
}

} // namespace win32

} // namespace classlib
