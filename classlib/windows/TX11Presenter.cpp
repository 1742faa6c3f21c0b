/*
 * Puts pictures onto window pixmaps through Qt's own xcb connection, using a TX11PictureMemory it
 * shares with the surfaces. Put either sends a ShmPutImage straight from the caller's block of
 * that memory, or copies the area into a fresh block, which then goes by ShmPutImage or, without
 * shared memory, by chunked PutImage requests. Each shared put is followed by a GetInputFocus
 * request whose sequence number the memory keeps as a fence before the block is written again.
 * Flushes are deferred (SendSoon, SendLate, the event loop's aboutToBlock), and a single-shot
 * timer frees idle blocks once pictures stop coming.
 */
#include "TX11Presenter.h"

#include "graphics/TPixelLease.h"
#include "windows/THintSurface.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QSysInfo>

#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace classlib {

namespace {

// Pictures are 32-bit words, four bytes per pixel; only windows of depth 24 or 32 whose pixmap
// format also uses 32 bits take them.
constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kBitsPerPixel = 32;
constexpr std::uint8_t kColourDepth = 24;
constexpr std::uint8_t kAlphaDepth = 32;
constexpr std::uint32_t kRedMask = 0xff0000;
constexpr std::uint32_t kGreenMask = 0x00ff00;
constexpr std::uint32_t kBlueMask = 0x0000ff;
// Black, opaque also in a window with an alpha channel.
constexpr std::uint32_t kOpaqueBlack = 0xff000000;
// The fixed part of a PutImage request, in bytes.
constexpr std::size_t kPutImageHeaderBytes = 24;
// X request lengths count 4-byte units; PutPlain multiplies xcb's maximum request length by this.
constexpr std::size_t kRequestUnitBytes = 4;
// Clamp bound that fits both the unsigned 16-bit sides and the signed 16-bit offsets of the put
// requests.
constexpr int kLargestSide = 0x7fff;
constexpr char kOpacityAtomName[] = "_NET_WM_WINDOW_OPACITY";
// Half a tick of the show animation: requests never wait longer for the event loop to sleep.
constexpr qint64 kLongestSendDelayMs = 5;

// xcb replies are malloc'd; this frees one when the pointer goes, including on early returns.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// A depth the server does not list gives false, as does one stored in other than 32 bits.
bool pixmapFormatTakes32Bits(const xcb_setup_t* setup, std::uint8_t depth) {
    xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(setup);
    for (; format.rem > 0; xcb_format_next(&format))
        if (format.data->depth == depth)
            return format.data->bits_per_pixel == kBitsPerPixel;
    return false;
}

// Searches every screen for the visual; it must be TrueColor with exactly these masks, and a
// visual not found gives false.
bool isRgbVisual(const xcb_setup_t* setup, xcb_visualid_t visual) {
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup); screen.rem > 0;
         xcb_screen_next(&screen)) {
        xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen.data);
        for (; depth.rem > 0; xcb_depth_next(&depth)) {
            xcb_visualtype_iterator_t type = xcb_depth_visuals_iterator(depth.data);
            for (; type.rem > 0; xcb_visualtype_next(&type)) {
                if (type.data->visual_id != visual)
                    continue;
                return type.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       type.data->red_mask == kRedMask && type.data->green_mask == kGreenMask &&
                       type.data->blue_mask == kBlueMask;
            }
        }
    }
    return false;
}

// The server reads a 32-bit picture's bytes as this machine's 32-bit words only in its own order.
bool serverTakesHostOrder(const xcb_setup_t* setup) {
    constexpr bool hostIsLittleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    return setup->image_byte_order ==
           (hostIsLittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST);
}

// Negative sizes become 0 and large ones the bound: 40000 gives 32767.
std::uint16_t side(int pixels) {
    return static_cast<std::uint16_t>(std::clamp(pixels, 0, kLargestSide));
}

std::int16_t offset(int pixels) {
    return static_cast<std::int16_t>(std::clamp(pixels, 0, kLargestSide));
}

// One round trip; 0 where the server sent no reply.
std::uint32_t internAtom(xcb_connection_t* connection, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : 0;
}

// A window of depth 32 takes the alpha byte as it is: where the caller's picture has one, it is
// not the picture's alpha and becomes opaque.
bool keepsAlphaBytes(const QImage& image, std::uint8_t depth) {
    // E.g. an ARGB32 image for a depth-32 window gives false, so PutStaged ORs opaque alpha into
    // every copied pixel; any image for depth 24 gives true.
    return depth != kAlphaDepth || image.format() == QImage::Format_RGB32;
}

} // namespace

// nullptr where Qt does not run on its X11 platform, so callers must handle having no presenter.
std::shared_ptr<TX11Presenter> TX11Presenter::Create() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return nullptr;
    return std::make_shared<TX11Presenter>(x11->connection());
}

// FContext as the receiver ends both connections below when the presenter is destroyed, so neither
// lambda runs with a dangling this.
TX11Presenter::TX11Presenter(xcb_connection_t* connection, TMemoryPath path,
                             std::size_t requestBytesLimit, int idleReleaseMs)
    : FConnection(connection), FMemory(std::make_shared<TX11PictureMemory>(connection, path)),
      FRequestBytesLimit(requestBytesLimit), FIdleReleaseMs(idleReleaseMs) {
    FOpacityAtom = internAtom(connection, kOpacityAtomName);
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    FHasShape = shape != nullptr && shape->present != 0;
    // ReleaseWhenIdle restarts it itself for the time still missing.
    FIdleRelease.setSingleShot(true);
    QObject::connect(&FIdleRelease, &QTimer::timeout, &FContext, [this] { ReleaseWhenIdle(); });
    // Qt sends its own requests as it makes them, and the surfaces' as they need replies.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &FContext, [this] {
            // Requests deferred by SendSoon leave at the latest when the event loop goes to sleep.
            if (!FSendPending)
                return;
            FSendPending = false;
            xcb_flush(FConnection);
        });
}

// Disconnect comes first: it queues the detaches and leaves held blocks as process memory; the
// flush then sends those and the freed contexts.
TX11Presenter::~TX11Presenter() {
    FMemory->Disconnect();
    for (const auto& [depth, context] : FGraphicsContexts)
        xcb_free_gc(FConnection, context);
    xcb_flush(FConnection);
}

// The first window with a reply decides for every later one; a failed reply returns 0 uncached, so
// the next call asks again.
std::uint8_t TX11Presenter::PresentableDepth(std::uint32_t window) {
    if (FDepth)
        return *FDepth;
    // Both requests go out before either reply is awaited: one round trip, not two.
    const auto geometryCookie = xcb_get_geometry(FConnection, window);
    const auto attributesCookie = xcb_get_window_attributes(FConnection, window);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(FConnection, geometryCookie, nullptr), &std::free);
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(FConnection, attributesCookie, nullptr), &std::free);
    if (!geometry || !attributes)
        return 0;
    const std::uint8_t depth = geometry->depth;
    const xcb_setup_t* setup = xcb_get_setup(FConnection);
    const bool takesPicture = (depth == kColourDepth || depth == kAlphaDepth) &&
                              pixmapFormatTakes32Bits(setup, depth) &&
                              serverTakesHostOrder(setup) && isRgbVisual(setup, attributes->visual);
    FDepth = takesPicture ? depth : 0;
    return *FDepth;
}

// Cached by depth alone and freed only in the destructor.
std::uint32_t TX11Presenter::GraphicsContext(std::uint32_t drawable, std::uint8_t depth) {
    const auto found = FGraphicsContexts.find(depth);
    if (found != FGraphicsContexts.end())
        return found->second;
    // A context serves every drawable of its depth on the screen, whichever one made it.
    const std::uint32_t context = xcb_generate_id(FConnection);
    // Opaque black foreground; graphics exposures off so puts raise no GraphicsExpose events.
    const std::uint32_t values[] = {kOpaqueBlack, 0};
    xcb_create_gc(FConnection, context, drawable, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                  values);
    FGraphicsContexts.emplace(depth, context);
    return context;
}

void TX11Presenter::Put(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                        const TSurfacePicture& picture) {
    const QImage& image = *picture.Image;
    NotePicture();
    // Only a block leased from this presenter's own memory can be named to the server by segment
    // and offset.
    const bool ours = picture.Lease && picture.Lease->Memory() == FMemory.get();
    if (ours && image.depth() == 32 && keepsAlphaBytes(image, depth) &&
        image.rect().contains(picture.Area)) {
        const TX11PictureMemory::TPlace place = FMemory->Find(image.constBits());
        // Segment 0 means the block is plain memory, so it must be staged.
        if (place.Segment != 0) {
            PutShared(
                pixmap, context, depth, place,
                QSize(static_cast<int>(image.bytesPerLine() / kBytesPerPixel), image.height()),
                picture.Area);
            // The GetInputFocus reply arrives only after the server handled the put, so its
            // sequence is the fence Take and AwaitRead wait on.
            FMemory->NoteRead(image.constBits(), xcb_get_input_focus(FConnection).sequence);
            return;
        }
    }
    if (image.depth() == 32) {
        PutStaged(pixmap, context, depth, image, picture.Area);
        return;
    }
    // Any other depth is converted first, a full copy of the image.
    PutStaged(pixmap, context, depth, image.convertToFormat(QImage::Format_RGB32), picture.Area);
}

void TX11Presenter::PutShared(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                              const TX11PictureMemory::TPlace& place, const QSize& total,
                              const QRect& area) {
    xcb_shm_put_image(FConnection, pixmap, context, side(total.width()), side(total.height()),
                      side(area.x()), side(area.y()), side(area.width()), side(area.height()), 0, 0,
                      depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, place.Segment, place.Offset);
}

// The area into a block of the memory (opaque black where it leaves the image), and from there to
// the server: a picture that comes from elsewhere, or from the heap of a server without shared
// memory.
void TX11Presenter::PutStaged(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                              const QImage& image, const QRect& area) {
    const auto rowBytes = static_cast<std::size_t>(area.width()) * kBytesPerPixel;
    // The block holds only the area in packed rows: a 100×20 area takes 8000 bytes.
    const TPixelBlock block = FMemory->Take(rowBytes * static_cast<std::size_t>(area.height()));
    if (block.Bytes == nullptr)
        return;
    const QRect inside = area & image.rect();
    // Black fills only where the area reaches past the image, since the rows below overwrite the
    // rest.
    if (inside != area)
        std::fill_n(reinterpret_cast<std::uint32_t*>(block.Bytes),
                    static_cast<std::size_t>(area.width()) *
                        static_cast<std::size_t>(area.height()),
                    kOpaqueBlack);
    const bool forceOpaque = !keepsAlphaBytes(image, depth);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // Rows and columns are placed relative to the area's top-left corner.
        auto* to = reinterpret_cast<std::uint32_t*>(
                       block.Bytes + static_cast<std::size_t>(y - area.top()) * rowBytes) +
                   (inside.left() - area.left());
        const auto* from =
            reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)) + inside.left();
        std::memcpy(to, from, static_cast<std::size_t>(inside.width()) * kBytesPerPixel);
        if (forceOpaque)
            for (int x = 0; x < inside.width(); ++x)
                to[x] |= kOpaqueBlack;
    }
    const TX11PictureMemory::TPlace place = FMemory->Find(block.Bytes);
    if (place.Segment != 0) {
        // The block is exactly the area, so the source rectangle starts at 0,0.
        PutShared(pixmap, context, depth, place, area.size(), QRect(QPoint(0, 0), area.size()));
        FMemory->NoteRead(block.Bytes, xcb_get_input_focus(FConnection).sequence);
    } else {
        PutPlain(pixmap, context, depth, block.Bytes, area.size());
    }
    // Returned after the send: the fence stays on the block, so its next Take waits until the
    // server has read it.
    FMemory->Give(block);
}

// Rows go in as many requests as the server's longest request needs.
void TX11Presenter::PutPlain(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                             const uchar* bits, const QSize& size) {
    const auto stride = static_cast<std::size_t>(size.width()) * kBytesPerPixel;
    std::size_t maximumBytes =
        static_cast<std::size_t>(xcb_get_maximum_request_length(FConnection)) * kRequestUnitBytes;
    if (FRequestBytesLimit != 0)
        maximumBytes = std::min(maximumBytes, FRequestBytesLimit);
    const std::size_t rowsPerRequest =
        maximumBytes > kPutImageHeaderBytes ? (maximumBytes - kPutImageHeaderBytes) / stride : 0;
    if (rowsPerRequest == 0)
        return;
    const auto height = static_cast<std::size_t>(side(size.height()));
    for (std::size_t top = 0; top < height; top += rowsPerRequest) {
        const std::size_t rows = std::min(rowsPerRequest, height - top);
        xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, context, side(size.width()),
                      static_cast<std::uint16_t>(rows), 0, offset(static_cast<int>(top)), 0, depth,
                      static_cast<std::uint32_t>(rows * stride), bits + top * stride);
    }
}

void TX11Presenter::SendSoon() {
    if (FSendPending)
        return;
    // Only the first call since the last flush starts the clock, so a burst of calls cannot push
    // the flush back.
    FSendPending = true;
    FPendingSince.start();
}

void TX11Presenter::SendLate() {
    // Flushes only after the pending requests have waited at least 5 ms, batching bursts without
    // waiting for the event loop indefinitely.
    if (!FSendPending || FPendingSince.elapsed() < kLongestSendDelayMs)
        return;
    FSendPending = false;
    xcb_flush(FConnection);
}

void TX11Presenter::NotePicture() {
    FSinceLastPicture.start();
    // Not restarted for each picture; ReleaseWhenIdle reschedules for the time remaining.
    if (!FIdleRelease.isActive())
        FIdleRelease.start(FIdleReleaseMs);
}

// One screen-high hint would otherwise keep its memory for the life of the program.
void TX11Presenter::ReleaseWhenIdle() {
    const qint64 idle = FSinceLastPicture.elapsed();
    if (idle < FIdleReleaseMs) {
        // E.g. a 3000 ms idle time with the last picture 1200 ms ago restarts the timer for 1800
        // ms.
        FIdleRelease.start(static_cast<int>(FIdleReleaseMs - idle));
        return;
    }
    FMemory->ReleaseIdle();
    // Sends the detaches now, so the server drops its mappings without waiting for the next
    // request.
    xcb_flush(FConnection);
}

} // namespace classlib
