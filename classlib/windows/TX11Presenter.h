#pragma once

#include "classlib_export.h"

#include "windows/TX11PictureMemory.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace classlib {

struct TSurfacePicture;

// What the X11 hint surfaces of one application share on Qt's X connection: the picture memory
// the server reads from (TX11PictureMemory), graphics contexts, and the sending of requests. The
// surfaces' requests wait on the connection until the event loop is about to sleep and then go
// together, so that picture, place, opacity and shape reach the server in one batch; Qt sends only
// what it asked for itself.
class CLASSLIB_TEST_EXPORT TX11Presenter {
public:
    using TMemoryPath = TX11PictureMemory::TPath;

    // Without a picture for this long the memory no image holds is released.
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

    xcb_connection_t* Connection() const { return FConnection; }
    // The memory a picture is best painted into: it goes to the server without a copy.
    const std::shared_ptr<TX11PictureMemory>& Memory() const { return FMemory; }

    // The depth of `window` where its pixels take a 32-bit picture's bytes as they are, else 0.
    // Asked of the server for the first window only: hint windows all have the same visual.
    std::uint8_t PresentableDepth(std::uint32_t window);
    // A context for drawables of `depth` on the screen of `drawable`.
    std::uint32_t GraphicsContext(std::uint32_t drawable, std::uint8_t depth);
    // Puts the picture's device pixels into the top left of `pixmap` (of `depth`): straight from
    // the picture's pixels where they lie in this presenter's memory, else through a block of it
    // or, where the server shares no memory, in PutImage requests.
    void Put(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
             const TSurfacePicture& picture);
    // Has the requests on the connection sent as the event loop is about to sleep.
    void SendSoon();
    // Sends what waits from an earlier update where the event loop has not slept since for a
    // while (a busy program), so that it does not go with the next update's first requests.
    void SendLate();
    // The atom of the window opacity compositors read.
    std::uint32_t OpacityAtom() const { return FOpacityAtom; }
    // Whether the server has the SHAPE extension.
    bool HasShape() const { return FHasShape; }

    // False once the server refused to share memory, or where the presenter was made without.
    bool SharesMemory() const { return FMemory->SharesMemory(); }
    // True where the last segment went to the server as a file descriptor.
    bool SegmentPassedAsDescriptor() const { return FMemory->LastPassedAsDescriptor(); }
    std::size_t SegmentBytes() const { return FMemory->SharedBytes(); }

private:
    void PutShared(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                   const TX11PictureMemory::TPlace& place, const QSize& total, const QRect& area);
    void PutStaged(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                   const QImage& image, const QRect& area);
    void PutPlain(std::uint32_t pixmap, std::uint32_t context, std::uint8_t depth,
                  const uchar* bits, const QSize& size);
    void NotePicture();
    void ReleaseWhenIdle();

    xcb_connection_t* FConnection;
    std::shared_ptr<TX11PictureMemory> FMemory;
    std::size_t FRequestBytesLimit;
    std::optional<std::uint8_t> FDepth;
    std::map<std::uint8_t, std::uint32_t> FGraphicsContexts;
    std::uint32_t FOpacityAtom = 0;
    bool FHasShape = false;
    bool FSendPending = false;
    QElapsedTimer FPendingSince;
    // Context of the connections to the event loop; they go with the presenter.
    QObject FContext;
    // Started with a picture and run again only when it fires, not at every picture.
    QTimer FIdleRelease;
    QElapsedTimer FSinceLastPicture;
    int FIdleReleaseMs;
};

} // namespace classlib
