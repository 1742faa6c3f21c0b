#pragma once

#include "classlib_export.h"

#include "TPixelMemory.h"

#include <memory>

namespace classlib {

// The hold on the pixel block of an image of a TPixelStore. The image holds it, and so may
// whoever shows the image's pixels without copying them; the block goes back to its memory once
// the last holder lets go.
class CLASSLIB_TEST_EXPORT TPixelLease {
public:
    TPixelLease(std::shared_ptr<TPixelMemory> memory, TPixelBlock block);
    ~TPixelLease();
    TPixelLease(const TPixelLease&) = delete;
    TPixelLease& operator=(const TPixelLease&) = delete;

    const TPixelMemory* Memory() const { return FMemory.get(); }
    const TPixelBlock& Block() const { return FBlock; }

    // Before the pixels are written again: waits until whoever reads them by itself is done.
    void AwaitRead() const { FMemory->AwaitRead(FBlock); }

private:
    std::shared_ptr<TPixelMemory> FMemory;
    TPixelBlock FBlock;
};

} // namespace classlib
