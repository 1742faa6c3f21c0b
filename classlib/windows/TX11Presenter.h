#pragma once

#include "classlib_export.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace classlib {

// Gives X windows their pictures past Qt's backing store, which makes a new shared-memory image
// whenever a window grows. The picture becomes the window's background, in a pixmap of the
// window's own that only grows, so the server paints every exposed part, and a resized window
// whole, from the new picture by itself. Pictures reach the pixmaps through one MIT-SHM segment
// that grows only when a picture exceeds it, or through plain PutImage requests where the server
// cannot share memory. A picture goes 1:1 into the window's device pixels, from the top left.
//
// The segment goes to the server as a file descriptor (MIT-SHM 1.2), so the server maps the very
// memory this process wrote, whatever IPC namespace either lives in. Only a server without
// descriptor passing gets a System V id, and that segment is marked for removal before the server
// hears of it. Once no picture has come for a while the segment is released; the next hint makes
// one of its own size.
class CLASSLIB_TEST_EXPORT TX11Presenter {
public:
    // How pictures reach the server: shared memory by descriptor where the server takes one, else
    // by id; by id alone (the old servers' way, for tests); or in PutImage requests only.
    enum class TMemoryPath { Best, IdOnly, None };

    // Without a picture for this long the segment is released.
    static constexpr int DefaultIdleReleaseMs = 10000;

    // The presenter on Qt's X connection; nullptr off Qt's xcb platform.
    static std::shared_ptr<TX11Presenter> Create();

    // With `path` None, pictures go only in PutImage requests, of at most `requestBytesLimit`
    // bytes where it is not 0 and below the server's own limit.
    explicit TX11Presenter(xcb_connection_t* connection, TMemoryPath path = TMemoryPath::Best,
                           std::size_t requestBytesLimit = 0,
                           int idleReleaseMs = DefaultIdleReleaseMs);
    ~TX11Presenter();
    TX11Presenter(const TX11Presenter&) = delete;
    TX11Presenter& operator=(const TX11Presenter&) = delete;

    // The depth of `window` where its pixels take a 32-bit picture's bytes as they are, else 0.
    std::uint8_t PresentableDepth(std::uint32_t window) const;

    // Makes the picture the background of `window` (of `depth`, from PresentableDepth), black
    // where it does not reach `windowSize` (device pixels), and repaints the window with it. The
    // requests wait on the connection, so a move or resize sent next lands with them; the server
    // repaints a resized window from the new background as it resizes it.
    void Present(std::uint32_t window, std::uint8_t depth, const QImage& picture,
                 const QSize& windowSize);
    // Sends what waits on the connection once the event loop takes its next turn, together with
    // whatever else the current one adds (the window's shape, say); Qt itself sends only what it
    // asked for, or when X events come in.
    void FlushSoon();
    // Frees what the presenter holds for `window`; before the window is destroyed.
    void Forget(std::uint32_t window);

    // False once the server refused to share memory, or where the presenter was made without.
    bool SharesMemory() const { return !FShmRefused; }
    // True where the present segment went to the server as a file descriptor.
    bool SegmentPassedAsDescriptor() const { return FSegmentData != nullptr && FSegmentIsMapped; }
    std::size_t SegmentBytes() const { return FSlotBytes * kSlots; }

private:
    // Two pictures in turn: one is written while the server may still read the other.
    static constexpr std::size_t kSlots = 2;

    struct TBackground {
        std::uint32_t Pixmap = 0;
        QSize Capacity;
    };

    std::uint32_t GraphicsContext(std::uint32_t drawable, std::uint8_t depth);
    std::uint32_t BackgroundFor(std::uint32_t window, std::uint8_t depth, const QSize& size);
    bool PutShared(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                   const QImage& picture);
    void PutPlain(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                  const QImage& picture);
    void FillUncovered(std::uint32_t pixmap, std::uint32_t context, const QSize& pictureSize,
                       const QSize& windowSize);
    bool EnsureCapacity(std::size_t pictureBytes);
    bool AttachSegment(std::size_t slotBytes);
    bool ServerTakesDescriptors();
    std::uint8_t* AttachByDescriptor(std::uint32_t segment, std::size_t bytes);
    std::uint8_t* AttachById(std::uint32_t segment, std::size_t bytes);
    void ReleaseSegment();
    void ReleaseWhenIdle();
    void WaitForSlot(std::size_t slot);

    xcb_connection_t* FConnection;
    // Context of the posted flush; it goes with the presenter, and a flush still posted with it.
    QObject FFlushContext;
    bool FFlushPosted = false;
    std::map<std::uint8_t, std::uint32_t> FGraphicsContexts;
    std::map<std::uint32_t, TBackground> FBackgrounds;
    bool FShmRefused;
    TMemoryPath FPath;
    // Asked of the server with the first segment.
    std::optional<bool> FServerTakesDescriptors;
    std::size_t FRequestBytesLimit;
    std::uint32_t FSegment = 0;
    std::uint8_t* FSegmentData = nullptr;
    // Mapped from a memory file (unmapped to release), else attached by id (detached).
    bool FSegmentIsMapped = false;
    // Started with a segment and run again only when it fires, not at every picture.
    QTimer FIdleRelease;
    QElapsedTimer FSinceLastPicture;
    int FIdleReleaseMs;
    std::size_t FSlotBytes = 0;
    std::size_t FNextSlot = 0;
    // The sequence number of a request sent after the last put from each slot; its reply tells
    // that the server has read the slot. 0 where none is pending.
    unsigned int FSlotFences[kSlots] = {};
};

} // namespace classlib
