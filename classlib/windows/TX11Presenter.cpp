#include "TX11Presenter.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QSysInfo>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace classlib {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kBitsPerPixel = 32;
constexpr std::uint8_t kColourDepth = 24;
constexpr std::uint8_t kAlphaDepth = 32;
constexpr std::uint32_t kRedMask = 0xff0000;
constexpr std::uint32_t kGreenMask = 0x00ff00;
constexpr std::uint32_t kBlueMask = 0x0000ff;
// Black where the picture does not reach; opaque in a window with an alpha channel.
constexpr std::uint32_t kOpaqueBlackWithAlpha = 0xff000000;
// A hint of up to 256 x 256 pixels fits the first segment; larger ones double it.
constexpr std::size_t kMinimumSlotBytes = 256 * 256 * kBytesPerPixel;
constexpr int kSegmentMode = 0600;
// MIT-SHM takes segments as file descriptors from this version on.
constexpr std::uint16_t kDescriptorMajorVersion = 1;
constexpr std::uint16_t kDescriptorMinorVersion = 2;
// The fixed part of a PutImage request, in bytes.
constexpr std::size_t kPutImageHeaderBytes = 24;
constexpr std::size_t kRequestUnitBytes = 4;
constexpr int kLargestWindowSide = 0x7fff;
constexpr int kPixmapStep = 64;

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

bool pixmapFormatTakes32Bits(const xcb_setup_t* setup, std::uint8_t depth) {
    xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(setup);
    for (; format.rem > 0; xcb_format_next(&format))
        if (format.data->depth == depth)
            return format.data->bits_per_pixel == kBitsPerPixel;
    return false;
}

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

std::uint16_t side(int pixels) {
    return static_cast<std::uint16_t>(std::clamp(pixels, 0, kLargestWindowSide));
}

std::int16_t offset(int pixels) {
    return static_cast<std::int16_t>(std::clamp(pixels, 0, kLargestWindowSide));
}

// Pixmap sides grow in steps, so a growing window rarely needs a new pixmap.
int roundedUp(int pixels) {
    const int steps = (std::max(pixels, 1) + kPixmapStep - 1) / kPixmapStep;
    return std::min(steps * kPixmapStep, kLargestWindowSide);
}

} // namespace

std::shared_ptr<TX11Presenter> TX11Presenter::Create() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return nullptr;
    return std::make_shared<TX11Presenter>(x11->connection());
}

TX11Presenter::TX11Presenter(xcb_connection_t* connection, TMemoryPath path,
                             std::size_t requestBytesLimit, int idleReleaseMs)
    : FConnection(connection), FShmRefused(path == TMemoryPath::None), FPath(path),
      FRequestBytesLimit(requestBytesLimit), FIdleReleaseMs(idleReleaseMs) {
    FIdleRelease.setSingleShot(true);
    QObject::connect(&FIdleRelease, &QTimer::timeout, &FFlushContext,
                     [this] { ReleaseWhenIdle(); });
}

TX11Presenter::~TX11Presenter() {
    ReleaseSegment();
    for (const auto& [window, background] : FBackgrounds)
        xcb_free_pixmap(FConnection, background.Pixmap);
    for (const auto& [depth, context] : FGraphicsContexts)
        xcb_free_gc(FConnection, context);
    xcb_flush(FConnection);
}

std::uint8_t TX11Presenter::PresentableDepth(std::uint32_t window) const {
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
    return takesPicture ? depth : 0;
}

void TX11Presenter::Present(std::uint32_t window, std::uint8_t depth, const QImage& picture,
                            const QSize& windowSize) {
    // An opaque picture's pixels carry alpha 255, so their bytes serve either depth as they are.
    const QImage::Format wanted =
        depth == kAlphaDepth ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const bool asItIs = picture.format() == wanted || picture.format() == QImage::Format_RGB32;
    const QImage converted = asItIs ? QImage() : picture.convertToFormat(wanted);
    const QImage& image = asItIs ? picture : converted;

    const std::uint32_t pixmap = BackgroundFor(window, depth, windowSize);
    const std::uint32_t context = GraphicsContext(window, depth);
    if (!image.isNull() && !PutShared(pixmap, context, depth, image))
        PutPlain(pixmap, context, depth, image);
    FillUncovered(pixmap, context, image.size(), windowSize);
    // Set again after every picture: the protocol leaves open whether the server copies a
    // background pixmap or keeps it. Forget gravity makes a resize repaint the whole window.
    const std::uint32_t attributes[] = {pixmap, XCB_GRAVITY_BIT_FORGET};
    xcb_change_window_attributes(FConnection, window, XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY,
                                 attributes);
    xcb_clear_area(FConnection, 0, window, 0, 0, 0, 0);
}

void TX11Presenter::FlushSoon() {
    if (FFlushPosted)
        return;
    FFlushPosted = true;
    QMetaObject::invokeMethod(
        &FFlushContext,
        [this] {
            FFlushPosted = false;
            xcb_flush(FConnection);
        },
        Qt::QueuedConnection);
}

void TX11Presenter::Forget(std::uint32_t window) {
    const auto found = FBackgrounds.find(window);
    if (found == FBackgrounds.end())
        return;
    xcb_free_pixmap(FConnection, found->second.Pixmap);
    FBackgrounds.erase(found);
}

std::uint32_t TX11Presenter::GraphicsContext(std::uint32_t drawable, std::uint8_t depth) {
    const auto found = FGraphicsContexts.find(depth);
    if (found != FGraphicsContexts.end())
        return found->second;
    // A context serves every drawable of its depth on the screen, whichever one made it.
    const std::uint32_t context = xcb_generate_id(FConnection);
    const std::uint32_t black = depth == kAlphaDepth ? kOpaqueBlackWithAlpha : 0;
    const std::uint32_t values[] = {black, 0};
    xcb_create_gc(FConnection, context, drawable, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                  values);
    FGraphicsContexts.emplace(depth, context);
    return context;
}

// The window's pixmap, made anew only when the window outgrows it; a larger pixmap than the
// window is no harm, as the background is laid from the window's top left.
std::uint32_t TX11Presenter::BackgroundFor(std::uint32_t window, std::uint8_t depth,
                                           const QSize& size) {
    TBackground& background = FBackgrounds[window];
    if (background.Pixmap != 0 && background.Capacity.width() >= size.width() &&
        background.Capacity.height() >= size.height())
        return background.Pixmap;
    if (background.Pixmap != 0)
        xcb_free_pixmap(FConnection, background.Pixmap);
    background.Capacity = QSize(roundedUp(std::max(size.width(), background.Capacity.width())),
                                roundedUp(std::max(size.height(), background.Capacity.height())));
    background.Pixmap = xcb_generate_id(FConnection);
    xcb_create_pixmap(FConnection, depth, background.Pixmap, window,
                      side(background.Capacity.width()), side(background.Capacity.height()));
    return background.Pixmap;
}

bool TX11Presenter::PutShared(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                              const QImage& picture) {
    const auto bytes = static_cast<std::size_t>(picture.sizeInBytes());
    if (!EnsureCapacity(bytes))
        return false;
    const std::size_t slot = FNextSlot;
    FNextSlot = (FNextSlot + 1) % kSlots;
    WaitForSlot(slot);
    const std::size_t slotOffset = slot * FSlotBytes;
    std::memcpy(FSegmentData + slotOffset, picture.constBits(), bytes);
    const std::uint16_t width = side(picture.width());
    const std::uint16_t height = side(picture.height());
    xcb_shm_put_image(FConnection, pixmap, context,
                      side(static_cast<int>(picture.bytesPerLine() / kBytesPerPixel)), height, 0, 0,
                      width, height, 0, 0, depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, FSegment,
                      static_cast<std::uint32_t>(slotOffset));
    FSlotFences[slot] = xcb_get_input_focus(FConnection).sequence;
    FSinceLastPicture.start();
    return true;
}

// Rows go in as many requests as the server's longest request needs.
void TX11Presenter::PutPlain(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                             const QImage& picture) {
    const auto stride = static_cast<std::size_t>(picture.bytesPerLine());
    std::size_t maximumBytes =
        static_cast<std::size_t>(xcb_get_maximum_request_length(FConnection)) * kRequestUnitBytes;
    if (FRequestBytesLimit != 0)
        maximumBytes = std::min(maximumBytes, FRequestBytesLimit);
    const std::size_t rowsPerRequest =
        maximumBytes > kPutImageHeaderBytes ? (maximumBytes - kPutImageHeaderBytes) / stride : 0;
    if (rowsPerRequest == 0)
        return;
    const auto height = static_cast<std::size_t>(side(picture.height()));
    for (std::size_t top = 0; top < height; top += rowsPerRequest) {
        const std::size_t rows = std::min(rowsPerRequest, height - top);
        xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, context,
                      side(static_cast<int>(stride / kBytesPerPixel)),
                      static_cast<std::uint16_t>(rows), 0, offset(static_cast<int>(top)), 0, depth,
                      static_cast<std::uint32_t>(rows * stride),
                      picture.constBits() + top * stride);
    }
}

// What the picture does not cover is black, as in a layered window that was never painted.
void TX11Presenter::FillUncovered(std::uint32_t pixmap, std::uint32_t context,
                                  const QSize& pictureSize, const QSize& windowSize) {
    xcb_rectangle_t strips[2];
    std::uint32_t count = 0;
    if (windowSize.width() > pictureSize.width())
        strips[count++] = {offset(pictureSize.width()), 0,
                           side(windowSize.width() - pictureSize.width()),
                           side(windowSize.height())};
    if (windowSize.height() > pictureSize.height())
        strips[count++] = {0, offset(pictureSize.height()),
                           side(std::min(pictureSize.width(), windowSize.width())),
                           side(windowSize.height() - pictureSize.height())};
    if (count > 0)
        xcb_poly_fill_rectangle(FConnection, pixmap, context, count, strips);
}

bool TX11Presenter::EnsureCapacity(std::size_t pictureBytes) {
    if (FShmRefused)
        return false;
    if (pictureBytes <= FSlotBytes)
        return true;
    const std::size_t slotBytes = std::max({pictureBytes, 2 * FSlotBytes, kMinimumSlotBytes});
    ReleaseSegment();
    return AttachSegment(slotBytes);
}

bool TX11Presenter::AttachSegment(std::size_t slotBytes) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(FConnection, &xcb_shm_id);
    FShmRefused = true;
    if (extension == nullptr || extension->present == 0)
        return false;
    const std::uint32_t segment = xcb_generate_id(FConnection);
    const std::size_t bytes = slotBytes * kSlots;
    const bool byDescriptor = FPath == TMemoryPath::Best && ServerTakesDescriptors();
    std::uint8_t* data =
        byDescriptor ? AttachByDescriptor(segment, bytes) : AttachById(segment, bytes);
    if (data == nullptr)
        return false;
    FShmRefused = false;
    FSegment = segment;
    FSegmentData = data;
    FSegmentIsMapped = byDescriptor;
    FSlotBytes = slotBytes;
    FNextSlot = 0;
    FSinceLastPicture.start();
    FIdleRelease.start(FIdleReleaseMs);
    return true;
}

bool TX11Presenter::ServerTakesDescriptors() {
    if (!FServerTakesDescriptors) {
        const ReplyPtr<xcb_shm_query_version_reply_t> version(
            xcb_shm_query_version_reply(FConnection, xcb_shm_query_version(FConnection), nullptr),
            &std::free);
        FServerTakesDescriptors = version && (version->major_version > kDescriptorMajorVersion ||
                                              (version->major_version == kDescriptorMajorVersion &&
                                               version->minor_version >= kDescriptorMinorVersion));
    }
    return *FServerTakesDescriptors;
}

// The server maps the memory file itself, so it reads what this process wrote even from another
// IPC namespace; xcb closes this process's descriptor once the request is sent.
std::uint8_t* TX11Presenter::AttachByDescriptor(std::uint32_t segment, std::size_t bytes) {
    const int file = memfd_create("lumatip-pictures", MFD_CLOEXEC);
    if (file < 0)
        return nullptr;
    void* data = ftruncate(file, static_cast<off_t>(bytes)) == 0
                     ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)
                     : MAP_FAILED;
    if (data == MAP_FAILED) {
        close(file);
        return nullptr;
    }
    xcb_generic_error_t* error =
        xcb_request_check(FConnection, xcb_shm_attach_fd_checked(FConnection, segment, file, 1));
    if (error != nullptr) {
        std::free(error);
        munmap(data, bytes);
        return nullptr;
    }
    return static_cast<std::uint8_t*>(data);
}

// Marked for removal before the server hears of it (Linux lets the server attach it still), so no
// failure or kill from here on can leave the segment behind. A server that may not read this
// process's memory, or one on another machine, refuses it.
std::uint8_t* TX11Presenter::AttachById(std::uint32_t segment, std::size_t bytes) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | kSegmentMode);
    if (id < 0)
        return nullptr;
    void* data = shmat(id, nullptr, 0);
    shmctl(id, IPC_RMID, nullptr);
    if (data == reinterpret_cast<void*>(-1))
        return nullptr;
    xcb_generic_error_t* error =
        xcb_request_check(FConnection, xcb_shm_attach_checked(FConnection, segment,
                                                              static_cast<std::uint32_t>(id), 1));
    if (error != nullptr) {
        std::free(error);
        shmdt(data);
        return nullptr;
    }
    return static_cast<std::uint8_t*>(data);
}

// The server reads in the order of the requests, so puts sent earlier still complete.
void TX11Presenter::ReleaseSegment() {
    FIdleRelease.stop();
    if (FSegmentData == nullptr)
        return;
    for (unsigned int& fence : FSlotFences) {
        if (fence != 0)
            xcb_discard_reply(FConnection, fence);
        fence = 0;
    }
    xcb_shm_detach(FConnection, FSegment);
    if (FSegmentIsMapped)
        munmap(FSegmentData, FSlotBytes * kSlots);
    else
        shmdt(FSegmentData);
    FSegment = 0;
    FSegmentData = nullptr;
    FSlotBytes = 0;
}

// One screen-high hint would otherwise keep its segment for the life of the program.
void TX11Presenter::ReleaseWhenIdle() {
    const qint64 idle = FSinceLastPicture.elapsed();
    if (idle < FIdleReleaseMs) {
        FIdleRelease.start(static_cast<int>(FIdleReleaseMs - idle));
        return;
    }
    ReleaseSegment();
    xcb_flush(FConnection);
}

// Usually the reply came long ago: a tick lasts far longer than the server takes to read a slot.
void TX11Presenter::WaitForSlot(std::size_t slot) {
    if (FSlotFences[slot] == 0)
        return;
    std::free(xcb_get_input_focus_reply(FConnection,
                                        xcb_get_input_focus_cookie_t{FSlotFences[slot]}, nullptr));
    FSlotFences[slot] = 0;
}

} // namespace classlib
