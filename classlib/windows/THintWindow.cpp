#include "THintWindow.h"

#include "windows/PictureAlpha.h"
#include "windows/TSurfaceTraits.h"
#include "windows/TWindowClass.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#ifdef LUMATIP_WITH_X11
#include "windows/TX11Presenter.h"

#include <xcb/xcb.h>
#endif

#include <algorithm>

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

constexpr qreal kAlphaScale = 255.0;
// How far on every side of where a Wayland popup first showed its picture the picture may grow or
// move without the popup being made anew: more than the show animation's swell.
constexpr int kPopupSlack = 16;

} // namespace

THintWindow::THintWindow(HWND handle, const TWindowClass& windowClass, const QString& title,
                         const TSurfaceTraits& traits)
    : QWidget(nullptr, hintWindowFlags(windowClass.DropShadow())), FHandle(handle),
      FWindowProc(windowClass.WindowProc), FClassName(windowClass.Name),
      FFixedPopup(traits.PopupNeedsParent), FAlphaInPicture(!traits.WindowOpacity) {
    // First, as the title's change below may already make Qt look the interface up; Qt keeps a
    // factory once however often it is installed.
    QAccessible::installFactory(hintWindowAccessible);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every pixel comes from the picture, so Qt need not clear the window first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (FAlphaInPicture)
        setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(title);
    SetX11WindowClass();
}

THintWindow::~THintWindow() {
    PresentThrough(nullptr);
}

// The window manager and tests tell hint windows by WM_CLASS; it must be in place before the
// window is mapped, so the native window is made here.
// A build without X11 support has no X window to name.
void THintWindow::SetX11WindowClass() {
#ifdef LUMATIP_WITH_X11
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    const auto window = static_cast<xcb_window_t>(winId());
    QByteArray value = QCoreApplication::applicationName().toLocal8Bit();
    value.append('\0');
    value.append(FClassName.c_str());
    value.append('\0');
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(value.size()),
                        value.constData());
    xcb_flush(x11->connection());
#endif
}

// Qt's xcb backing store makes a new shared-memory image at every size of a growing window; the
// presenter keeps its images and makes the picture the window's background.
void THintWindow::PresentThrough(std::shared_ptr<TX11Presenter> presenter) {
#ifdef LUMATIP_WITH_X11
    if (FPresenter) {
        FPresenter->Forget(static_cast<std::uint32_t>(internalWinId()));
        FPresenter.reset();
        setAttribute(Qt::WA_PaintOnScreen, false);
    }
    if (!presenter)
        return;
    const std::uint8_t depth = presenter->PresentableDepth(static_cast<std::uint32_t>(winId()));
    if (depth == 0)
        return;
    FX11Depth = depth;
    FPresenter = std::move(presenter);
    setAttribute(Qt::WA_PaintOnScreen);
#else
    (void)presenter;
#endif
}

// A window that paints on screen has no engine of Qt's: the presenter does the painting.
QPaintEngine* THintWindow::paintEngine() const {
    return FPresenter ? nullptr : QWidget::paintEngine();
}

void THintWindow::ShowNoActivate() {
    if (FOwnerGone)
        return;
    if (FHasPicture)
        ShowAnnounced();
    else
        FShowPending = true;
}

// Qt announces the showing of every widget but a tooltip window; screen readers read a tooltip as
// it shows, so a hint window announces itself.
void THintWindow::ShowAnnounced() {
    if (!AttachToOwner())
        return;
    show();
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

// Qt tells assistive technology of the change (NameChanged) itself.
void THintWindow::SetAccessibleText(const QString& text) {
    setAccessibleName(text);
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

// False where the hint may not show: on Wayland a hint without a visible parent window would be
// a top-level window that takes the focus.
bool THintWindow::AttachToOwner() {
    QWindow* parent = TransientParent();
    if (parent != nullptr && !parent->isVisible())
        parent = nullptr;
    // The owner hid or went before the hint could show.
    if (parent == nullptr && FOwnerGiven) {
        LeaveWithOwner();
        return false;
    }
    if (parent == nullptr && FFixedPopup)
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
    HideWindow();
    FPicture = QImage();
    FPresented = QImage();
    FHasPicture = false;
#ifdef LUMATIP_WITH_X11
    if (FPresenter)
        FPresenter->Forget(static_cast<std::uint32_t>(internalWinId()));
#endif
}

void THintWindow::HideWindow() {
    FShowPending = false;
    hide();
}

void THintWindow::UpdateLayered(QImage picture, const QRect& geometry, qreal opacity) {
    if (FOwnerGone)
        return;
    FPicture = std::move(picture);
    FHasPicture = true;
    SetConstantAlpha(opacity);
    // Ahead of the move and resize, so the server resizes the window onto the new picture.
    if (FPresenter)
        Present(geometry.size());
    SetLayeredGeometry(geometry);
    if (FShowPending) {
        FShowPending = false;
        ShowAnnounced();
    } else if (isVisible() && !FPresenter) {
        // With the alpha in the picture the shape is cut out while painting, so the paint waits
        // for the region that usually follows the picture.
        if (FAlphaInPicture)
            update();
        else
            repaint();
    }
}

void THintWindow::SetConstantAlpha(qreal opacity) {
    if (!FAlphaInPicture) {
        setWindowOpacity(opacity);
        return;
    }
    FPictureAlpha = qRound(opacity * kAlphaScale);
    ApplyConstantAlpha(FPicture, FPictureAlpha, FPresented, FPictureStore);
}

void THintWindow::MoveResize(const QRect& geometry, bool redraw) {
    if (FOwnerGone)
        return;
    // The background must cover the new size before the server lays it out.
    if (FPresenter && (redraw || geometry.size() != size()))
        Present(geometry.size());
    SetLayeredGeometry(geometry);
    if (redraw && isVisible() && !FPresenter)
        repaint();
}

// Qt sends a move or resize to the server at once, and with it the picture; the rest (a picture
// alone, the shape) goes once the event loop turns.
void THintWindow::Present(const QSize& windowSize) {
#ifdef LUMATIP_WITH_X11
    const QSize deviceSize = (QSizeF(windowSize) * devicePixelRatio()).toSize();
    FPresenter->Present(static_cast<std::uint32_t>(winId()), FX11Depth, FPicture, deviceSize);
    FPresenter->FlushSoon();
#else
    (void)windowSize;
#endif
}

void THintWindow::SetLayeredGeometry(const QRect& geometry) {
    FLayered = geometry;
    PlaceWindow();
}

// Qt 6.4 cannot move a Wayland popup once it shows (the protocol's reposition request is not
// used), and its Wayland client aborts after some hundred hints whose popups were resized at every
// tick of the growth. So a popup is made once for a place and size, with slack around the picture
// on every side, and the growth is painted inside it; only a picture whose visible part leaves
// the popup (a smart hint expanding, say) makes the popup anew.
void THintWindow::PlaceWindow() {
    if (!FFixedPopup) {
        setGeometry(FLayered);
        return;
    }
    const QRect visible = FLayered & ScreenArea();
    if (isVisible() && geometry().contains(visible)) {
        FOffset = FLayered.topLeft() - geometry().topLeft();
        return;
    }
    const bool shown = isVisible();
    if (shown)
        hide();
    const QRect popup = PopupAround(visible);
    setGeometry(popup);
    FOffset = FLayered.topLeft() - popup.topLeft();
    if (shown && AttachToOwner())
        show();
}

// The screen the picture stands on; the picture itself where it stands on none.
QRect THintWindow::ScreenArea() const {
    const QScreen* screen = QGuiApplication::screenAt(FLayered.center());
    return screen != nullptr ? screen->geometry() : FLayered;
}

// The slack stays on the screen, so that the compositor need not slide the popup; what of the
// picture lies beyond the screen is not seen anyway.
QRect THintWindow::PopupAround(const QRect& visible) const {
    const QRect popup =
        FLayered.adjusted(-kPopupSlack, -kPopupSlack, kPopupSlack, kPopupSlack) & ScreenArea();
    return popup.isEmpty() || visible.isEmpty() ? FLayered : popup;
}

void THintWindow::SetRegion(std::unique_ptr<TRegion> region) {
    FRegion = std::move(region);
    // Qt's Wayland windows take a mask as their input region, which would stop letting the
    // mouse through; there the corners are left transparent while painting instead.
    if (FAlphaInPicture)
        update();
    else if (FRegion)
        setMask(FRegion->Area());
    else
        clearMask();
        // Qt sends a move or resize at once; the shape follows as the event loop turns, with the
        // picture where the size stayed.
#ifdef LUMATIP_WITH_X11
    if (FPresenter)
        FPresenter->FlushSoon();
#endif
}

void THintWindow::paintEvent(QPaintEvent* event) {
    // The server paints what is exposed on screen from the background picture by itself; a
    // grab redirects the painting and gets the picture through Qt.
    if (FPresenter && redirected(nullptr) == nullptr && sharedPainter() == nullptr)
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (FAlphaInPicture) {
        // Qt cleared the window to transparent; only the region is painted.
        painter.translate(FOffset);
        if (FRegion)
            painter.setClipRegion(FRegion->Area());
        painter.fillRect(QRect(QPoint(0, 0), FLayered.size()), QColor(0, 0, 0, FPictureAlpha));
        painter.drawImage(0, 0, FPresented);
        return;
    }
    // What the picture does not cover stays black, as an unpainted layered window would.
    painter.fillRect(event->rect(), Qt::black);
    painter.drawImage(0, 0, FPicture);
}

} // namespace classlib
