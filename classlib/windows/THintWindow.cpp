#include "THintWindow.h"

#include "windows/TWindowClass.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

#ifdef LUMATIP_WITH_X11
#include "windows/TX11Presenter.h"

#include <xcb/xcb.h>
#endif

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
    if (FHasPicture)
        ShowAnnounced();
    else
        FShowPending = true;
}

// Qt announces the showing of every widget but a tooltip window; screen readers read a tooltip as
// it shows, so a hint window announces itself.
void THintWindow::ShowAnnounced() {
    show();
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

// Qt tells assistive technology of the change (NameChanged) itself.
void THintWindow::SetAccessibleText(const QString& text) {
    setAccessibleName(text);
}

void THintWindow::HideWindow() {
    FShowPending = false;
    hide();
}

void THintWindow::UpdateLayered(QImage picture, const QRect& geometry, qreal opacity) {
    FPicture = std::move(picture);
    FHasPicture = true;
    setWindowOpacity(opacity);
    // Ahead of the move and resize, so the server resizes the window onto the new picture.
    if (FPresenter)
        Present(geometry.size());
    setGeometry(geometry);
    if (FShowPending) {
        FShowPending = false;
        ShowAnnounced();
    } else if (isVisible() && !FPresenter) {
        repaint();
    }
}

void THintWindow::MoveResize(const QRect& geometry, bool redraw) {
    // The background must cover the new size before the server lays it out.
    if (FPresenter && (redraw || geometry.size() != size()))
        Present(geometry.size());
    setGeometry(geometry);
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

void THintWindow::SetRegion(std::unique_ptr<TRegion> region) {
    FRegion = std::move(region);
    if (FRegion)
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
    // What the picture does not cover stays black, as an unpainted layered window would.
    painter.fillRect(event->rect(), Qt::black);
    painter.drawImage(0, 0, FPicture);
}
