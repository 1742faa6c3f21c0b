#include "TX11Surface.h"

#include "graphics/DevicePixels.h"
#include "graphics/TPixelStore.h"
#include "windows/THintWindow.h"
#include "windows/TX11Presenter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace classlib {

namespace {

constexpr int kLargestSide = 0x7fff;
constexpr std::size_t kBytesPerPixel = 4;
// Room on every side of a window for its pictures to grow into: the show animation's swell.
constexpr int kGrowthRoom = 8;
constexpr int kGrowthBlocks = 2;
constexpr int kPixmapStep = 64;
// An alpha of 0..255 as the 32-bit opacity compositors read: 255 is 0xffffffff.
constexpr std::uint32_t kOpacityPerAlpha = 0x01010101;

std::uint16_t side(int pixels) {
    return static_cast<std::uint16_t>(std::clamp(pixels, 0, kLargestSide));
}

std::int16_t coordinate(int pixels) {
    return static_cast<std::int16_t>(std::clamp(pixels, -kLargestSide, kLargestSide));
}

// Pixmap sides grow in steps, so a growing window rarely needs a new pixmap.
int roundedUp(int pixels) {
    const int steps = (std::max(pixels, 1) + kPixmapStep - 1) / kPixmapStep;
    return std::min(steps * kPixmapStep, kLargestSide);
}

int deviceEdge(int logical, qreal ratio) {
    return static_cast<int>(DeviceEdge(logical, ratio));
}

xcb_rectangle_t deviceRectangle(const QRect& logical, qreal ratio) {
    const int left = deviceEdge(logical.left(), ratio);
    const int top = deviceEdge(logical.top(), ratio);
    return {coordinate(left), coordinate(top),
            side(deviceEdge(logical.left() + logical.width(), ratio) - left),
            side(deviceEdge(logical.top() + logical.height(), ratio) - top)};
}

} // namespace

std::unique_ptr<TX11Surface> TX11Surface::Make(THintWindow& window,
                                               std::shared_ptr<TX11Presenter> presenter) {
    if (!presenter)
        return nullptr;
    const std::uint8_t depth =
        presenter->PresentableDepth(static_cast<std::uint32_t>(window.winId()));
    if (depth == 0)
        return nullptr;
    return std::make_unique<TX11Surface>(window, std::move(presenter), depth);
}

TX11Surface::TX11Surface(THintWindow& window, std::shared_ptr<TX11Presenter> presenter,
                         std::uint8_t depth)
    : THintSurface(window), FPresenter(std::move(presenter)), FDepth(depth) {
    window.setAttribute(Qt::WA_PaintOnScreen);
}

TX11Surface::~TX11Surface() {
    ReleaseBackground();
    FPresenter->SendSoon();
}

// The window manager and tests tell hint windows by WM_CLASS; it must be in place before the
// window is mapped, so the native window is made here.
void TX11Surface::NameWindowClass(QWidget& window, const std::string& className) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    QByteArray value = QCoreApplication::applicationName().toLocal8Bit();
    value.append('\0');
    value.append(className.c_str());
    value.append('\0');
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(value.size()),
                        value.constData());
}

std::uint32_t TX11Surface::XWindow() const {
    return static_cast<std::uint32_t>(Window().winId());
}

// As Qt maps a top-level window's geometry: on the screen that holds its top left (the window's
// own where it does), positions scaled about the screen's origin, sizes rounded.
QRect TX11Surface::ToNative(const QRect& logical) {
    const QScreen* screen = Window().screen();
    if (screen == nullptr || !screen->geometry().contains(logical.topLeft())) {
        if (const QScreen* other = QGuiApplication::screenAt(logical.topLeft()))
            screen = other;
    }
    FNativeRatio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    if (FNativeRatio == 1.0)
        return logical;
    const QPoint origin = screen->geometry().topLeft();
    const QPointF topLeft = QPointF(origin) + QPointF(logical.topLeft() - origin) * FNativeRatio;
    return QRect(topLeft.toPoint(), (QSizeF(logical.size()) * FNativeRatio).toSize());
}

void TX11Surface::Show() {
    // Qt maps no window of an empty size; it shows with a place of its own.
    FShowPending = FPlace.isEmpty();
    if (FMapped || FShowPending || !Window().AttachToOwner())
        return;
    FAwaitingPicture = !FHasPicture;
    FNative = ToNative(FPlace);
    SendShape();
    ReserveMemory();
    // Hidden, Qt only notes the geometry and sends it with the map.
    Window().setGeometry(FPlace);
    Window().show();
    FMapped = true;
    if (FHasPicture)
        Window().AnnounceShown();
    FPresenter->SendSoon();
}

void TX11Surface::Hide() {
    FShowPending = false;
    FMapped = false;
    FAwaitingPicture = false;
    Window().hide();
}

void TX11Surface::Present(const QRect& place, const TSurfacePicture* picture, int alpha) {
    FPresenter->SendLate();
    FPlace = place;
    if (FShowPending && !place.isEmpty())
        Show();
    const QRect native = ToNative(place);
    const std::uint32_t context = FPresenter->GraphicsContext(XWindow(), FDepth);
    bool repaint = false;
    if (picture != nullptr && picture->Image != nullptr && !picture->Image->isNull()) {
        AdoptStore(*picture);
        // Ahead of the move and resize, so the server resizes the window onto the new picture.
        FPresenter->Put(Background(native.size(), false), context, FDepth, *picture);
        FPictureSize = picture->Area.size();
        FRatio = picture->Ratio;
        FHasPicture = true;
        repaint = true;
    } else if (FHasPicture && native.size() != FNative.size()) {
        Background(native.size(), true);
        repaint = true;
    }
    if (repaint) {
        FillUncovered(native.size());
        PutBackground();
    }
    SendOpacity(alpha);
    if (FMapped) {
        SendGeometry(native);
        if (repaint)
            xcb_clear_area(FPresenter->Connection(), 0, XWindow(), 0, 0, 0, 0);
        if (FAwaitingPicture && FHasPicture) {
            FAwaitingPicture = false;
            SendShape();
            Window().AnnounceShown();
        }
    }
    FPresenter->SendSoon();
}

// The pictures of a growth alternate between two blocks a little larger than the window: made now,
// their round trips stay out of the updates.
void TX11Surface::ReserveMemory() {
    if (!FPresenter->SharesMemory())
        return;
    const QSize grown = FPlace.size() + QSize(2 * kGrowthRoom, 2 * kGrowthRoom);
    const QSize device(deviceEdge(grown.width(), FNativeRatio),
                       deviceEdge(grown.height(), FNativeRatio));
    FPresenter->Memory()->Reserve(static_cast<std::size_t>(device.width()) *
                                      static_cast<std::size_t>(device.height()) * kBytesPerPixel,
                                  kGrowthBlocks);
}

// From the next picture on, the caller paints where the server reads.
void TX11Surface::AdoptStore(const TSurfacePicture& picture) const {
    if (picture.Store == nullptr || !FPresenter->SharesMemory())
        return;
    if (picture.Store->Memory().get() != FPresenter->Memory().get())
        picture.Store->UseMemory(FPresenter->Memory());
}

void TX11Surface::SetShape(const QRegion* shape) {
    FHasShape = shape != nullptr;
    FShape = shape != nullptr ? *shape : QRegion();
    if (FMapped && !FAwaitingPicture)
        SendShape();
    FPresenter->SendSoon();
}

void TX11Surface::DropPicture() {
    Hide();
    ReleaseBackground();
    FHasPicture = false;
    FPresenter->SendSoon();
}

// The window's pixmap, made anew only when the window outgrows it; a larger pixmap than the
// window is no harm, as the background is laid from the window's top left.
std::uint32_t TX11Surface::Background(const QSize& size, bool keepPicture) {
    if (FPixmap != 0 && FPixmapCapacity.width() >= size.width() &&
        FPixmapCapacity.height() >= size.height())
        return FPixmap;
    xcb_connection_t* connection = FPresenter->Connection();
    const QSize capacity(roundedUp(std::max(size.width(), FPixmapCapacity.width())),
                         roundedUp(std::max(size.height(), FPixmapCapacity.height())));
    const std::uint32_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, FDepth, pixmap, XWindow(), side(capacity.width()),
                      side(capacity.height()));
    if (keepPicture && FPixmap != 0)
        xcb_copy_area(connection, FPixmap, pixmap, FPresenter->GraphicsContext(XWindow(), FDepth),
                      0, 0, 0, 0, side(FPictureSize.width()), side(FPictureSize.height()));
    ReleaseBackground();
    FPixmap = pixmap;
    FPixmapCapacity = capacity;
    return FPixmap;
}

// What the picture does not cover is black, as in a layered window that was never painted.
void TX11Surface::FillUncovered(const QSize& windowSize) {
    xcb_rectangle_t strips[2];
    std::uint32_t count = 0;
    if (windowSize.width() > FPictureSize.width())
        strips[count++] = {coordinate(FPictureSize.width()), 0,
                           side(windowSize.width() - FPictureSize.width()),
                           side(windowSize.height())};
    if (windowSize.height() > FPictureSize.height())
        strips[count++] = {0, coordinate(FPictureSize.height()),
                           side(std::min(FPictureSize.width(), windowSize.width())),
                           side(windowSize.height() - FPictureSize.height())};
    if (count > 0)
        xcb_poly_fill_rectangle(FPresenter->Connection(), FPixmap,
                                FPresenter->GraphicsContext(XWindow(), FDepth), count, strips);
}

// Set again after every picture: the protocol leaves open whether the server copies a background
// pixmap or keeps it. Forget gravity makes a resize repaint the whole window.
void TX11Surface::PutBackground() {
    const std::uint32_t attributes[] = {FPixmap, XCB_GRAVITY_BIT_FORGET};
    xcb_change_window_attributes(FPresenter->Connection(), XWindow(),
                                 XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY, attributes);
}

void TX11Surface::SendOpacity(int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == FSentAlpha || FPresenter->OpacityAtom() == 0)
        return;
    FSentAlpha = alpha;
    const std::uint32_t opacity = static_cast<std::uint32_t>(alpha) * kOpacityPerAlpha;
    xcb_change_property(FPresenter->Connection(), XCB_PROP_MODE_REPLACE, XWindow(),
                        FPresenter->OpacityAtom(), XCB_ATOM_CARDINAL, 32, 1, &opacity);
}

void TX11Surface::SendGeometry(const QRect& native) {
    if (native == FNative)
        return;
    FNative = native;
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(coordinate(native.x())),
        static_cast<std::uint32_t>(coordinate(native.y())),
        static_cast<std::uint32_t>(std::clamp(native.width(), 1, kLargestSide)),
        static_cast<std::uint32_t>(std::clamp(native.height(), 1, kLargestSide))};
    xcb_configure_window(FPresenter->Connection(), XWindow(),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

// The shape in the server's pixels; none at all until the first picture.
void TX11Surface::SendShape() {
    if (!FPresenter->HasShape())
        return;
    xcb_connection_t* connection = FPresenter->Connection();
    if (!FAwaitingPicture && !FHasShape) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XWindow(), 0, 0,
                       XCB_PIXMAP_NONE);
        return;
    }
    FShapeRectangles.clear();
    if (!FAwaitingPicture)
        for (const QRect& rect : FShape)
            FShapeRectangles.push_back(deviceRectangle(rect, FNativeRatio));
    xcb_shape_rectangles(
        connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, XWindow(),
        0, 0, static_cast<std::uint32_t>(FShapeRectangles.size()), FShapeRectangles.data());
}

void TX11Surface::ReleaseBackground() {
    if (FPixmap == 0)
        return;
    xcb_free_pixmap(FPresenter->Connection(), FPixmap);
    FPixmap = 0;
    FPixmapCapacity = QSize();
}

// The picture as the server holds it; a round trip, for tests and tools.
QImage TX11Surface::Picture() const {
    if (!FHasPicture || FPixmap == 0 || FPictureSize.isEmpty())
        return QImage();
    xcb_connection_t* connection = FPresenter->Connection();
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, FPixmap, 0, 0,
                                          side(FPictureSize.width()), side(FPictureSize.height()),
                                          ~0u),
                            nullptr),
        &std::free);
    const int bytes = FPictureSize.width() * FPictureSize.height() * 4;
    if (!reply || xcb_get_image_data_length(reply.get()) < bytes)
        return QImage();
    QImage picture = QImage(xcb_get_image_data(reply.get()), FPictureSize.width(),
                            FPictureSize.height(), QImage::Format_RGB32)
                         .copy();
    picture.setDevicePixelRatio(FRatio);
    return picture;
}

// A grab: the picture through Qt, black beyond it.
void TX11Surface::Paint(const QRegion& area) {
    QPainter painter(&Window());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area.boundingRect(), Qt::black);
    painter.drawImage(0, 0, Picture());
}

} // namespace classlib
