#pragma once

#include "classlib_export.h"

#include <QImage>

#include <memory>

namespace classlib {

// Keeps the pixel buffers of images that change size often, such as a hint's picture on every
// tick of its animation: a new size takes a kept buffer that is large enough instead of going to
// the allocator, which would give the memory back to the system and take it again each time.
// A buffer comes back to the store when the last copy of its image goes, even after the store.
class CLASSLIB_TEST_EXPORT TPixelStore {
public:
    TPixelStore();
    ~TPixelStore();
    TPixelStore(const TPixelStore&) = delete;
    TPixelStore& operator=(const TPixelStore&) = delete;

    // A width x height image of a 32-bit `format`, its pixels not yet set; a null image where
    // the size is empty or the memory cannot be had.
    QImage Image(int width, int height, QImage::Format format);

    // The buffers kept for reuse, for tests.
    int SpareCount() const;

    // Buffers above this size go back to the allocator when their image goes.
    static constexpr std::size_t MaxKeptBytes = std::size_t{16} << 20;
    // At most this many buffers wait for reuse: the picture being painted and the one shown.
    static constexpr int MaxSpare = 2;

private:
    struct Shared;
    std::shared_ptr<Shared> FShared;
};

} // namespace classlib
