/*
 * Builds a QImage over a block from the current pixel memory and ties the return of that block to
 * Qt's release of the image data. The lease is held in a heap-allocated shared_ptr that Qt
 * receives as cleanup info. releaseLease deletes it once the last copy of the image drops its
 * pixels, and the block goes back only after every other lease holder has let go too.
 */
#include "TPixelStore.h"

#include "TPixelLease.h"
#include "TPixelMemory.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace classlib {

namespace {

constexpr std::size_t BytesPerPixel = 4;

// Qt calls this once the last copy of an image lets go of its pixels.
void releaseLease(void* info) {
    delete static_cast<std::shared_ptr<TPixelLease>*>(info);
}

} // namespace

TPixelStore::TPixelStore() : FMemory(TPixelMemory::Heap(MaxSpare, MaxKeptBytes)) {}

TPixelStore::~TPixelStore() = default;

void TPixelStore::UseMemory(std::shared_ptr<TPixelMemory> memory) {
    const std::lock_guard<std::mutex> guard(FLock);
    FMemory = std::move(memory);
}

std::shared_ptr<TPixelMemory> TPixelStore::Memory() const {
    const std::lock_guard<std::mutex> guard(FLock);
    return FMemory;
}

QImage TPixelStore::Image(int width, int height, QImage::Format format,
                          std::shared_ptr<TPixelLease>* lease) {
    if (width <= 0 || height <= 0)
        return QImage();
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    // Sizes are rejected when their byte count would overflow size_t or their row stride would not
    // fit an int.
    if (w > std::numeric_limits<std::size_t>::max() / BytesPerPixel / h ||
        w * BytesPerPixel > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return QImage();
    const std::size_t bytes = w * h * BytesPerPixel;
    std::shared_ptr<TPixelMemory> memory = Memory();
    const TPixelBlock block = memory->Take(bytes);
    if (block.Bytes == nullptr)
        return QImage();
    auto* hold =
        new std::shared_ptr<TPixelLease>(std::make_shared<TPixelLease>(std::move(memory), block));
    QImage image(block.Bytes, width, height, static_cast<qsizetype>(w * BytesPerPixel), format,
                 releaseLease, hold);
    // Deleting the hold here ends the lease, so the block goes straight back to its memory.
    if (image.isNull()) {
        releaseLease(hold);
        return QImage();
    }
    // The caller gets a second shared owner of the same lease, which keeps the block from going
    // back while it holds it.
    if (lease != nullptr)
        *lease = *hold;
    return image;
}

} // namespace classlib
