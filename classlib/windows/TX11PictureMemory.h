#pragma once

#include "classlib_export.h"

#include "graphics/TPixelMemory.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace classlib {

// Pixel memory that an X server reads straight from: each block is a MIT-SHM segment, so that a
// picture painted into it reaches a window's pixmap with ShmPutImage and no copy. A segment goes
// to the server as a file descriptor (MIT-SHM 1.2), so the server maps the very memory this
// process wrote, whatever IPC namespace either lives in; only a server without descriptor passing
// gets a System V id, and that segment is marked for removal before the server hears of it.
// Where the server shares no memory (a remote display), blocks are plain memory and pictures go
// in PutImage requests.
//
// The server reads a block when it handles a put, after this process sent it; the block is not
// written again (AwaitRead, Take) before the reply to a request sent after the put is in. Blocks
// no image holds are kept for the next pictures, up to a few, and released once no picture has
// come for a while (ReleaseIdle).
class CLASSLIB_TEST_EXPORT TX11PictureMemory : public TPixelMemory {
public:
    // How blocks reach the server: by descriptor where the server takes one, else by id; by id
    // alone (the old servers' way, for tests); or not at all (plain memory).
    enum class TPath { Best, IdOnly, None };

    TX11PictureMemory(xcb_connection_t* connection, TPath path);
    ~TX11PictureMemory() override;

    TPixelBlock Take(std::size_t bytes) override;
    void Give(TPixelBlock block) override;
    void AwaitRead(const TPixelBlock& block) override;

    // Where the server finds the byte `bits` of a block of this memory: the segment and the offset
    // in it; no segment where the block is plain memory or not this memory's.
    struct TPlace {
        std::uint32_t Segment = 0;
        std::uint32_t Offset = 0;
    };
    TPlace Find(const uchar* bits) const;
    // A put from the block that holds `bits` was sent; the reply to request `fence` tells that the
    // server has read it.
    void NoteRead(const uchar* bits, unsigned int fence);
    // Makes `count` free blocks of at least `bytes` wait for the next pictures, so that they take
    // no new segment; they are made now (a round trip each), not while a picture is painted.
    void Reserve(std::size_t bytes, int count);
    // Releases the blocks no image holds.
    void ReleaseIdle();
    // Ends every request to the server (the connection is going); blocks still held stay valid
    // memory of this process.
    void Disconnect();

    // False once the server refused to share memory, or where it was never asked to.
    bool SharesMemory() const;
    // True where the last segment made went to the server as a file descriptor.
    bool LastPassedAsDescriptor() const;
    // The bytes of all segments the server has mapped.
    std::size_t SharedBytes() const;

    // Free blocks beyond this many are released as they come back.
    static constexpr int MaxFreeBlocks = 3;

private:
    enum class TKind { Heap, File, SystemV };
    struct TSegment {
        TPixelBlock Block;
        TKind Kind = TKind::Heap;
        std::uint32_t Id = 0;
        bool Held = false;
        unsigned int Fence = 0;
    };

    // Whether a free `segment` takes a picture of `bytes`.
    static bool Serves(const TSegment& segment, std::size_t bytes);
    TSegment* FindLocked(const uchar* bits);
    const TSegment* FindLocked(const uchar* bits) const;
    TSegment MakeSegment(std::size_t capacity);
    bool ServerTakesDescriptors();
    uchar* AttachByDescriptor(std::uint32_t segment, std::size_t bytes);
    uchar* AttachById(std::uint32_t segment, std::size_t bytes);
    void AwaitFenceLocked(TSegment& segment);
    void ReleaseLocked(TSegment& segment);
    void TrimFreeLocked();

    mutable std::mutex FLock;
    xcb_connection_t* FConnection;
    TPath FPath;
    bool FRefused;
    bool FLastByDescriptor = false;
    // Asked of the server with the first segment.
    std::optional<bool> FServerTakesDescriptors;
    std::vector<TSegment> FSegments;
};

} // namespace classlib
