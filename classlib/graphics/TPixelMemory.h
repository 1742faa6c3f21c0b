#pragma once

#include "classlib_export.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>

namespace classlib {

// A block of pixel memory as a TPixelMemory hands it out.
struct CLASSLIB_TEST_EXPORT TPixelBlock {
    uchar* Bytes = nullptr;
    std::size_t Capacity = 0;
};

// Where the images of a TPixelStore take their pixels from. The heap keeps a few freed blocks for
// the next size; a window system may offer memory its display server reads straight from, so
// that a picture painted there reaches the screen without a copy.
class CLASSLIB_TEST_EXPORT TPixelMemory {
public:
    TPixelMemory() = default;
    virtual ~TPixelMemory();
    TPixelMemory(const TPixelMemory&) = delete;
    TPixelMemory& operator=(const TPixelMemory&) = delete;

    // A block of at least `bytes` that no image holds; an empty one where none can be had.
    virtual TPixelBlock Take(std::size_t bytes) = 0;
    // Takes a block back once no image holds it; from any thread.
    virtual void Give(TPixelBlock block) = 0;
    // Returns once whoever reads the block by itself (a display server) has read what was written
    // last; the program calls it before it writes the block again.
    virtual void AwaitRead(const TPixelBlock& block);

    // Heap memory that keeps up to `spareBlocks` freed blocks of at most `keptBytes` each, so that
    // sizes that come and go reuse them instead of going to the allocator each time.
    static std::shared_ptr<TPixelMemory> Heap(int spareBlocks, std::size_t keptBytes);
    // The capacity a new block for `bytes` gets: room to spare for the next few larger sizes of a
    // growing picture, in whole pages.
    static std::size_t RoomyCapacity(std::size_t bytes);
};

} // namespace classlib
