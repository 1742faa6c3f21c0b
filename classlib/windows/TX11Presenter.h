#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

struct xcb_connection_t;

// Puts pictures into X windows past Qt's backing store, which makes a new shared-memory image
// whenever a window grows. One MIT-SHM segment serves every window and grows only when a picture
// exceeds it; where the server cannot share memory, plain PutImage requests carry the picture.
// The picture goes 1:1 into the window's device pixels, from its top-left corner.
class TX11Presenter {
public:
    // The presenter on Qt's X connection; nullptr off Qt's xcb platform.
    static std::shared_ptr<TX11Presenter> Create();

    explicit TX11Presenter(xcb_connection_t* connection);
    ~TX11Presenter();
    TX11Presenter(const TX11Presenter&) = delete;
    TX11Presenter& operator=(const TX11Presenter&) = delete;

    // The depth of `window` where its pixels take a 32-bit picture's bytes as they are, else 0.
    std::uint8_t PresentableDepth(std::uint32_t window) const;

    // Puts the picture into `window` of `depth` (from PresentableDepth) and paints black what it
    // leaves of `windowSize` (device pixels). The requests wait on the connection, to be sent
    // with whatever else the caller does to the window.
    void Present(std::uint32_t window, std::uint8_t depth, const QImage& picture,
                 const QSize& windowSize);

    // False once the server refused to share memory, or never could.
    bool SharesMemory() const { return !FShmRefused; }
    std::size_t SegmentBytes() const { return FSlotBytes * kSlots; }

private:
    // Two pictures in turn: one is written while the server may still read the other.
    static constexpr std::size_t kSlots = 2;

    std::uint32_t GraphicsContext(std::uint32_t window, std::uint8_t depth);
    bool PresentShared(std::uint32_t window, std::uint8_t depth, const QImage& picture);
    void PresentPlain(std::uint32_t window, std::uint8_t depth, const QImage& picture);
    void FillUncovered(std::uint32_t window, std::uint8_t depth, const QSize& pictureSize,
                       const QSize& windowSize);
    bool EnsureCapacity(std::size_t pictureBytes);
    bool AttachSegment(std::size_t slotBytes);
    void ReleaseSegment();
    void WaitForSlot(std::size_t slot);

    xcb_connection_t* FConnection;
    std::map<std::uint8_t, std::uint32_t> FGraphicsContexts;
    bool FShmRefused = false;
    std::uint32_t FSegment = 0;
    std::uint8_t* FSegmentData = nullptr;
    std::size_t FSlotBytes = 0;
    std::size_t FNextSlot = 0;
    // The sequence number of a request sent after the last put from each slot; its reply tells
    // that the server has read the slot. 0 where none is pending.
    unsigned int FSlotFences[kSlots] = {};
};
