#include "TPixelStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

namespace classlib {

namespace {

constexpr std::size_t BytesPerPixel = 4;
// A new buffer has room to spare, so that the next few larger sizes of a growing picture fit.
constexpr std::size_t SpareNumerator = 5;
constexpr std::size_t SpareDenominator = 4;
constexpr std::size_t PageBytes = 4096;

// Pixels come from malloc, as a QImage's own do.
struct FreeBytes {
    void operator()(uchar* bytes) const { std::free(bytes); }
};

struct Buffer {
    std::unique_ptr<uchar, FreeBytes> Bytes;
    std::size_t Capacity = 0;
};

std::size_t roundedCapacity(std::size_t bytes) {
    const std::size_t roomy = bytes / SpareDenominator * SpareNumerator + PageBytes;
    return (roomy + PageBytes - 1) / PageBytes * PageBytes;
}

} // namespace

struct TPixelStore::Shared {
    // What an image holds of its buffer, handed back as Qt lets go of the image.
    struct Lease {
        std::shared_ptr<Shared> Store;
        Buffer Pixels;
    };

    static void ReturnBuffer(void* info) {
        std::unique_ptr<Lease> lease(static_cast<Lease*>(info));
        lease->Store->Give(std::move(lease->Pixels));
    }

    mutable std::mutex Lock;
    std::vector<Buffer> Spare;

    // The smallest kept buffer of at least `bytes`, or an empty one.
    Buffer Take(std::size_t bytes) {
        const std::lock_guard<std::mutex> guard(Lock);
        auto best = Spare.end();
        for (auto it = Spare.begin(); it != Spare.end(); ++it)
            if (it->Capacity >= bytes && (best == Spare.end() || it->Capacity < best->Capacity))
                best = it;
        if (best == Spare.end())
            return {};
        Buffer buffer = std::move(*best);
        Spare.erase(best);
        return buffer;
    }

    // Keeps the buffer where there is room, else drops the smallest kept one or this one.
    void Give(Buffer buffer) {
        if (buffer.Capacity > MaxKeptBytes)
            return;
        const std::lock_guard<std::mutex> guard(Lock);
        if (Spare.size() < static_cast<std::size_t>(MaxSpare)) {
            Spare.push_back(std::move(buffer));
            return;
        }
        auto smallest =
            std::min_element(Spare.begin(), Spare.end(), [](const Buffer& a, const Buffer& b) {
                return a.Capacity < b.Capacity;
            });
        if (smallest->Capacity < buffer.Capacity)
            *smallest = std::move(buffer);
    }
};

TPixelStore::TPixelStore() : FShared(std::make_shared<Shared>()) {}

TPixelStore::~TPixelStore() = default;

QImage TPixelStore::Image(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0)
        return QImage();
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    if (w > std::numeric_limits<std::size_t>::max() / BytesPerPixel / h ||
        w * BytesPerPixel > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return QImage();
    const std::size_t bytes = w * h * BytesPerPixel;
    Buffer buffer = FShared->Take(bytes);
    if (!buffer.Bytes) {
        buffer.Capacity = roundedCapacity(bytes);
        buffer.Bytes.reset(static_cast<uchar*>(std::malloc(buffer.Capacity)));
        if (!buffer.Bytes)
            return QImage();
    }
    uchar* bits = buffer.Bytes.get();
    auto* lease = new Shared::Lease{FShared, std::move(buffer)};
    QImage image(bits, width, height, static_cast<qsizetype>(w * BytesPerPixel), format,
                 Shared::ReturnBuffer, lease);
    if (image.isNull())
        Shared::ReturnBuffer(lease);
    return image;
}

int TPixelStore::SpareCount() const {
    const std::lock_guard<std::mutex> guard(FShared->Lock);
    return static_cast<int>(FShared->Spare.size());
}

} // namespace classlib
