#include "TWindowSystem.h"

#include "objects/TObject.h"
#include "strings/CallGuarded.h"
#include "windows/TBackingStoreSurface.h"
#include "windows/THintWindow.h"
#include "windows/TPopupHider.h"
#include "windows/TPopupSurface.h"
#ifdef LUMATIP_WITH_X11
#include "windows/TX11Presenter.h"
#include "windows/TX11Surface.h"
#endif

#include <QApplication>

#include <algorithm>
#include <iterator>
#include <utility>

namespace classlib {

using namespace classlib::win32;

namespace {

// Where a hint window is a popup it is kept for a later hint, rather than Qt's Wayland window made
// anew per hint; a window still waiting to hide (TPopupHider) is not taken, so two are kept: the
// one closing and the one free.
constexpr std::size_t kRetiredWindows = 2;

// Class atoms live in the range the window system gives registered classes.
constexpr ATOM kFirstClassAtom = 0xC000;
constexpr LRESULT kCreateRefused = -1;

std::string classKey(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return key;
}

LRESULT sendToWindowProc(const THintWindow& window, std::uint32_t message) {
    LRESULT result = 0;
    if (window.WindowProc() != nullptr)
        CallGuarded([&] { result = window.WindowProc()(window.Handle(), message, 0, 0); });
    return result;
}

// Not a static owner: a program that ends without the QApplication's destructor (std::exit, or Qt
// ending it on a broken X connection) leaves the windows to the operating system as Qt leaves its
// own, rather than destroying widgets in a static destructor after Qt is partly gone.
TWindowSystem* currentSystem = nullptr;

// Runs at the start of the QApplication's destructor; Qt forgets it afterwards, so a later
// QApplication gets a new system of its own.
void destroyCurrentSystem() {
    const std::unique_ptr<TWindowSystem> system(std::exchange(currentSystem, nullptr));
}

} // namespace

TWindowSystem* TWindowSystem::Current() {
    if (currentSystem == nullptr &&
        qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        currentSystem = new TWindowSystem();
        qAddPostRoutine(destroyCurrentSystem);
    }
    return currentSystem;
}

TWindowSystem::TWindowSystem()
    : FTraits(TSurfaceTraits::OfPlatform()), FNextAtom(kFirstClassAtom) {}

// What was kept for the program may still use the windows, and the windows their surfaces' shared
// parts.
TWindowSystem::~TWindowSystem() {
    while (!FKept.empty())
        FKept.pop_back();
    FWindows.clear();
    FRetired.clear();
    FX11Presenter.reset();
}

void TWindowSystem::Keep(std::unique_ptr<TObject> object) {
    FKept.push_back(std::move(object));
}

// Out of the list first: the object's destructor may look for it there.
bool TWindowSystem::Release(const TObject* object) {
    const auto found = std::find_if(FKept.begin(), FKept.end(),
                                    [object](const auto& kept) { return kept.get() == object; });
    if (found == FKept.end())
        return false;
    const std::unique_ptr<TObject> released = std::move(*found);
    FKept.erase(found);
    return true;
}

ATOM TWindowSystem::AddClass(const std::string& name, std::uint32_t style, WNDPROC windowProc) {
    if (name.empty() || FClasses.count(classKey(name)) != 0)
        return 0;
    const ATOM atom = FNextAtom++;
    FClasses.emplace(classKey(name), TWindowClass{name, style, windowProc, atom});
    return atom;
}

bool TWindowSystem::RemoveClass(const std::string& name) {
    const auto found = FClasses.find(classKey(name));
    if (found == FClasses.end())
        return false;
    const bool inUse = std::any_of(FWindows.begin(), FWindows.end(), [&](const auto& entry) {
        return classKey(entry.second->WindowClassName()) == found->first;
    });
    if (inUse)
        return false;
    FClasses.erase(found);
    return true;
}

const TWindowClass* TWindowSystem::FindClass(const std::string& name) const {
    const auto found = FClasses.find(classKey(name));
    return found == FClasses.end() ? nullptr : &found->second;
}

HWND TWindowSystem::NewWindow(const std::string& className, const QString& title,
                              const QRect& geometry) {
    const TWindowClass* windowClass = FindClass(className);
    if (windowClass == nullptr)
        return 0;
    const HWND handle = NextHandle();
    std::unique_ptr<THintWindow> window = MakeWindow(handle, *windowClass, title);
    window->SetSurface(MakeSurface(*window));
    window->MoveResize(geometry);
    if (sendToWindowProc(*window, WM_CREATE) == kCreateRefused) {
        RetireOrDelete(std::move(window));
        return 0;
    }
    FWindows.emplace(handle, std::move(window));
    return handle;
}

// The newest kept window of the same class that has hidden, where there is one; the class's
// shadow is part of its flags.
std::unique_ptr<THintWindow> TWindowSystem::MakeWindow(HWND handle, const TWindowClass& windowClass,
                                                       const QString& title) {
    const auto newest = std::find_if(FRetired.rbegin(), FRetired.rend(), [&](const auto& window) {
        return !TPopupHider::IsHiding(*window) && window->WindowClassName() == windowClass.Name &&
               window->WindowProc() == windowClass.WindowProc &&
               window->DropShadow() == windowClass.DropShadow();
    });
    if (newest == FRetired.rend())
        return std::make_unique<THintWindow>(handle, windowClass, title);
    const auto kept = std::prev(newest.base());
    std::unique_ptr<THintWindow> window = std::move(*kept);
    FRetired.erase(kept);
    window->Reuse(handle, title);
    return window;
}

// The newest windows are kept, as the next hint is most like the last ones. The oldest go once
// their popups have hidden: Qt must not destroy a popup whose frame callback may be on the way.
// One still hiding stays here, owned, until a later hint finds it hidden or the window system goes.
void TWindowSystem::RetireOrDelete(std::unique_ptr<THintWindow> window) {
    if (!FTraits.PopupNeedsParent)
        return;
    window->Retire();
    FRetired.push_back(std::move(window));
    while (FRetired.size() > kRetiredWindows) {
        const auto hidden = std::find_if(FRetired.begin(), FRetired.end(), [](const auto& kept) {
            return !TPopupHider::IsHiding(*kept);
        });
        if (hidden == FRetired.end())
            return;
        FRetired.erase(hidden);
    }
}

// The kind is chosen from the traits with the first window; on X11 the presenter must also take
// that window's pixels as they are.
std::unique_ptr<THintSurface> TWindowSystem::MakeSurface(THintWindow& window) {
#ifdef LUMATIP_WITH_X11
    if (FTraits.XConnection)
        TX11Surface::NameWindowClass(window, window.WindowClassName());
    if (FSurfaceKind.value_or(TSurfaceKind::X11) == TSurfaceKind::X11 && FTraits.XConnection) {
        if (auto surface = TX11Surface::Make(window, X11Presenter())) {
            FSurfaceKind = TSurfaceKind::X11;
            return surface;
        }
        FSurfaceKind = TSurfaceKind::BackingStore;
    }
#endif
    if (!FSurfaceKind)
        FSurfaceKind = FTraits.PopupNeedsParent ? TSurfaceKind::Popup : TSurfaceKind::BackingStore;
    if (*FSurfaceKind == TSurfaceKind::Popup)
        return std::make_unique<TPopupSurface>(window, FPictures);
    return std::make_unique<TBackingStoreSurface>(window, !FTraits.WindowOpacity, FPictures);
}

bool TWindowSystem::RemoveWindow(HWND handle) {
    const auto found = FWindows.find(handle);
    if (found == FWindows.end())
        return false;
    std::unique_ptr<THintWindow> window = std::move(found->second);
    FWindows.erase(found);
    window->HideWindow();
    sendToWindowProc(*window, WM_DESTROY);
    RetireOrDelete(std::move(window));
    return true;
}

THintWindow* TWindowSystem::Window(HWND handle) const {
    const auto found = FWindows.find(handle);
    return found == FWindows.end() ? nullptr : found->second.get();
}

std::shared_ptr<TX11Presenter> TWindowSystem::X11Presenter() {
#ifdef LUMATIP_WITH_X11
    if (!FX11Presenter && FTraits.XConnection)
        FX11Presenter = TX11Presenter::Create();
#endif
    return FX11Presenter;
}

// Counting on from the last handle keeps a stale handle from naming a newer window for long.
HWND TWindowSystem::NextHandle() {
    do
        ++FLastHandle;
    while (FLastHandle == 0 || FWindows.count(FLastHandle) != 0);
    return FLastHandle;
}

} // namespace classlib
