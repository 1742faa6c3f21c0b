/*
 * Gives a pixel block back to the memory it came from when the lease is destroyed.
 */
#include "TPixelLease.h"

#include <utility>

namespace classlib {

TPixelLease::TPixelLease(std::shared_ptr<TPixelMemory> memory, TPixelBlock block)
    : FMemory(std::move(memory)), FBlock(block) {}

TPixelLease::~TPixelLease() {
    FMemory->Give(FBlock);
}

} // namespace classlib
