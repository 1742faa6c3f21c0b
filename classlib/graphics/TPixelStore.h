#pragma once

#include "classlib_export.h"

#include <QImage>

#include <cstddef>
#include <memory>
#include <mutex>

namespace classlib {

class TPixelLease;
class TPixelMemory;

// Makes the images of pictures that change size often, such as a hint's picture on every tick of
// its animation, on pixel blocks of a TPixelMemory: by default the heap, which keeps freed blocks
// for the next size instead of giving the memory back to the system and taking it again each
// time. A block goes back to its memory when the last holder of its lease goes, even after the
// store.
class CLASSLIB_TEST_EXPORT TPixelStore {
public:
    TPixelStore();
    ~TPixelStore();
    TPixelStore(const TPixelStore&) = delete;
    TPixelStore& operator=(const TPixelStore&) = delete;

    // A width x height image of a 32-bit `format`, its pixels not yet set; a null image where
    // the size is empty or the memory cannot be had. Where `lease` is given it receives the hold
    // on the image's pixels.
    QImage Image(int width, int height, QImage::Format format,
                 std::shared_ptr<TPixelLease>* lease = nullptr);

    // From the next image on, the pixels come from `memory`; the images made so far keep theirs.
    void UseMemory(std::shared_ptr<TPixelMemory> memory);
    std::shared_ptr<TPixelMemory> Memory() const;

    // Blocks above this size go back to the allocator when their image goes.
    static constexpr std::size_t MaxKeptBytes = std::size_t{16} << 20;
    // At most this many blocks wait for reuse: the picture being painted and the one shown.
    static constexpr int MaxSpare = 2;

private:
    mutable std::mutex FLock;
    std::shared_ptr<TPixelMemory> FMemory;
};

} // namespace classlib
