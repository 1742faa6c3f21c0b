/*
 * Supplies pixel blocks from malloc and keeps a bounded number of freed ones for reuse. Take picks
 * the smallest kept block that is big enough, or else allocates RoomyCapacity bytes. Give keeps a
 * block no larger than the kept-bytes limit while a slot is free, or else swaps it for a smaller
 * kept one, and frees whatever is left over. A mutex guards the spare list, because blocks may
 * come back from any thread.
 */
#include "TPixelMemory.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace classlib {

namespace {

constexpr std::size_t SpareNumerator = 5;
constexpr std::size_t SpareDenominator = 4;
constexpr std::size_t PageBytes = 4096;

// Blocks come from malloc, as a QImage's own pixels do.
class HeapMemory : public TPixelMemory {
public:
    HeapMemory(int spareBlocks, std::size_t keptBytes)
        : FSpareBlocks(static_cast<std::size_t>(std::max(spareBlocks, 0))), FKeptBytes(keptBytes) {
        FSpare.reserve(FSpareBlocks);
    }

    ~HeapMemory() override {
        for (const TPixelBlock& block : FSpare)
            std::free(block.Bytes);
    }

    // The smallest kept block of at least `bytes`, else a new one.
    TPixelBlock Take(std::size_t bytes) override {
        {
            const std::lock_guard<std::mutex> guard(FLock);
            auto best = FSpare.end();
            for (auto it = FSpare.begin(); it != FSpare.end(); ++it)
                if (it->Capacity >= bytes &&
                    (best == FSpare.end() || it->Capacity < best->Capacity))
                    best = it;
            if (best != FSpare.end()) {
                const TPixelBlock block = *best;
                FSpare.erase(best);
                return block;
            }
        }
        TPixelBlock block;
        block.Capacity = RoomyCapacity(bytes);
        block.Bytes = static_cast<uchar*>(std::malloc(block.Capacity));
        // When allocation fails the block is returned empty, and TPixelStore::Image then yields a
        // null image.
        if (block.Bytes == nullptr)
            block.Capacity = 0;
        return block;
    }

    // Kept where there is room, else in place of a smaller kept block, else freed.
    void Give(TPixelBlock block) override {
        // A block over the limit is freed without taking the lock.
        if (block.Capacity <= FKeptBytes) {
            const std::lock_guard<std::mutex> guard(FLock);
            if (FSpare.size() < FSpareBlocks) {
                FSpare.push_back(block);
                return;
            }
            auto smallest = std::min_element(
                FSpare.begin(), FSpare.end(),
                [](const TPixelBlock& a, const TPixelBlock& b) { return a.Capacity < b.Capacity; });
            // The swap leaves the smaller kept block in `block`, so that block is the one freed; a
            // block no larger than every kept one is freed itself.
            if (smallest != FSpare.end() && smallest->Capacity < block.Capacity)
                std::swap(*smallest, block);
        }
        std::free(block.Bytes);
    }

private:
    std::size_t FSpareBlocks;
    std::size_t FKeptBytes;
    std::mutex FLock;
    std::vector<TPixelBlock> FSpare;
};

} // namespace

TPixelMemory::~TPixelMemory() = default;

// By default there is no separate reader of the pixels, so nothing is awaited.
void TPixelMemory::AwaitRead(const TPixelBlock& /*block*/) {}

std::shared_ptr<TPixelMemory> TPixelMemory::Heap(int spareBlocks, std::size_t keptBytes) {
    return std::make_shared<HeapMemory>(spareBlocks, keptBytes);
}

std::size_t TPixelMemory::RoomyCapacity(std::size_t bytes) {
    // For 20000 bytes, 20000 / 4 * 5 + 4096 = 29096, which rounds up to whole pages as 32768.
    const std::size_t roomy = bytes / SpareDenominator * SpareNumerator + PageBytes;
    return (roomy + PageBytes - 1) / PageBytes * PageBytes;
}

} // namespace classlib
