#include "THintWindow.h"

#include "windows/TWindowClass.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QWindow>

namespace classlib {

using namespace classlib::win32;

namespace {

Qt::WindowFlags hintWindowFlags(bool dropShadow) {
    Qt::WindowFlags flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    if (!dropShadow)
        flags |= Qt::NoDropShadowWindowHint;
    return flags;
}

// Qt gives a plain widget the role of a client area; a hint window is a tooltip to assistive
// technology, as Qt's own tooltip is.
QAccessibleInterface* hintWindowAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(THintWindow::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ToolTip);
}

constexpr int kOpaque = 255;

} // namespace

THintWindow::THintWindow(HWND handle, const TWindowClass& windowClass, const QString& title)
    : QWidget(nullptr, hintWindowFlags(windowClass.DropShadow())), FHandle(handle),
      FWindowProc(windowClass.WindowProc), FClassName(windowClass.Name) {
    // First, as the title's change below may already make Qt look the interface up; Qt keeps a
    // factory once however often it is installed.
    QAccessible::installFactory(hintWindowAccessible);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every pixel comes from the picture, so Qt need not clear the window first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(title);
}

// The surface goes first, while the window it works on is whole.
THintWindow::~THintWindow() {
    FSurface.reset();
}

// A surface made for a window that has a place and a shape takes them over.
void THintWindow::SetSurface(std::unique_ptr<THintSurface> surface) {
    FSurface = std::move(surface);
    if (!FSurface)
        return;
    FSurface->Present(FLayered, nullptr, FAlpha);
    if (FRegion)
        FSurface->SetShape(&FRegion->Area());
}

void THintWindow::Retire() {
    HideWindow();
    FSurface.reset();
    FRegion.reset();
    FLayered = QRect();
    FAlpha = kOpaque;
    SetOwner(nullptr);
    WatchParent(nullptr);
    setAccessibleName(QString());
    clearMask();
}

void THintWindow::Reuse(HWND handle, const QString& title) {
    FHandle = handle;
    setWindowTitle(title);
}

void THintWindow::ShowNoActivate() {
    if (!FOwnerGone && FSurface)
        FSurface->Show();
}

void THintWindow::HideWindow() {
    if (FSurface)
        FSurface->Hide();
    else
        hide();
}

void THintWindow::UpdateLayered(const TSurfacePicture* picture, const QRect& geometry, int alpha) {
    FLayered = geometry;
    FAlpha = alpha;
    if (!FOwnerGone && FSurface)
        FSurface->Present(geometry, picture, alpha);
}

void THintWindow::MoveResize(const QRect& geometry) {
    UpdateLayered(nullptr, geometry, FAlpha);
}

void THintWindow::SetRegion(std::unique_ptr<TRegion> region) {
    FRegion = std::move(region);
    if (FSurface)
        FSurface->SetShape(FRegion ? &FRegion->Area() : nullptr);
}

QImage THintWindow::Picture() const {
    return FSurface ? FSurface->Picture() : QImage();
}

// Qt tells assistive technology of the change (NameChanged) itself.
void THintWindow::SetAccessibleText(const QString& text) {
    setAccessibleName(text);
}

void THintWindow::AnnounceShown() {
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

void THintWindow::SetOwner(QWidget* owner) {
    FOwner = owner;
    FOwnerGiven = owner != nullptr;
    FOwnerGone = false;
}

QWindow* THintWindow::TransientParent() const {
    if (FOwner)
        return FOwner->window()->windowHandle();
    QWindow* focus = QGuiApplication::focusWindow();
    return focus != windowHandle() ? focus : nullptr;
}

bool THintWindow::AttachToOwner() {
    QWindow* parent = TransientParent();
    if (parent != nullptr && !parent->isVisible())
        parent = nullptr;
    // The owner hid or went before the hint could show.
    if (parent == nullptr && FOwnerGiven) {
        LeaveWithOwner();
        return false;
    }
    if (parent == nullptr && FSurface && FSurface->NeedsParent())
        return false;
    if (windowHandle() == nullptr)
        create();
    windowHandle()->setTransientParent(parent);
    WatchParent(parent);
    return true;
}

// Qt sends a window's Hide event when it hides or closes, and destroys it with its widget.
void THintWindow::WatchParent(QWindow* parent) {
    if (FWatched == parent)
        return;
    if (FWatched)
        FWatched->removeEventFilter(this);
    FWatched = parent;
    if (parent == nullptr)
        return;
    parent->installEventFilter(this);
    connect(parent, &QObject::destroyed, this, &THintWindow::LeaveWithOwner, Qt::UniqueConnection);
}

bool THintWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FWatched && event->type() == QEvent::Hide)
        LeaveWithOwner();
    return QWidget::eventFilter(watched, event);
}

// A hint must not outlive the window it belongs to on screen; its picture goes with it, as no
// later update may show it again.
void THintWindow::LeaveWithOwner() {
    FOwnerGone = true;
    if (FSurface)
        FSurface->DropPicture();
    else
        hide();
}

// A surface that puts the pixels on screen itself has Qt paint nothing but grabs.
QPaintEngine* THintWindow::paintEngine() const {
    return FSurface && FSurface->PaintsOnScreen() ? nullptr : QWidget::paintEngine();
}

void THintWindow::paintEvent(QPaintEvent* event) {
    // What such a surface shows the server repaints by itself; a grab redirects the painting.
    if (!FSurface || (FSurface->PaintsOnScreen() && redirected(nullptr) == nullptr &&
                      sharedPainter() == nullptr))
        return;
    FSurface->Paint(event->region());
}

} // namespace classlib
