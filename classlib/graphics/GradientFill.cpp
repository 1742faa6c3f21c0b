#include "GradientFill.h"

#include "DevicePixels.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace classlib {

namespace win32 {

namespace {

constexpr std::uint32_t OpaqueAlpha = 0xFF000000u;

// One 16-bit channel along a span of `span` pixels: the exact value
// (c0 * (span - i) + c1 * i) / span at step i, kept as quotient and remainder so that moving one
// pixel on costs additions only.
class ChannelWalk {
public:
    ChannelWalk(std::int64_t c0, std::int64_t c1, std::int64_t span, std::int64_t first) {
        const std::int64_t numerator = c0 * (span - first) + c1 * first;
        FValue = numerator / span;
        FRemainder = numerator % span;
        // The numerator changes by c1 - c0 per pixel; split that into whole steps and a rest in
        // [0, span) so that the remainder never goes negative.
        const std::int64_t delta = c1 - c0;
        std::int64_t step = delta / span;
        std::int64_t rest = delta % span;
        if (rest < 0) {
            rest += span;
            --step;
        }
        FSpan = span;
        FStep = step;
        FRestLessSpan = rest - span;
    }

    std::uint32_t Value8() const { return static_cast<std::uint32_t>(FValue) >> 8; }

    // Branch-free: whether the remainder passes the span is as likely as not, so a branch on it
    // would be mispredicted all along the span (compilers turn a select back into one here).
    void Next() {
        const std::int64_t wrapped = FRemainder + FRestLessSpan;
        const std::int64_t noCarry = wrapped >> 63; // all ones where the remainder did not wrap
        FRemainder = wrapped + (FSpan & noCarry);
        FValue += FStep + 1 + noCarry;
    }

private:
    std::int64_t FSpan = 0;
    std::int64_t FValue = 0;
    std::int64_t FRemainder = 0;
    std::int64_t FStep = 0;
    std::int64_t FRestLessSpan = 0;
};

// The three channels of a gradient between two vertices, from pixel `first` of the span on.
class ColorWalk {
public:
    ColorWalk(const TRIVERTEX& from, const TRIVERTEX& to, std::int64_t span, std::int64_t first)
        : FRed(from.Red, to.Red, span, first), FGreen(from.Green, to.Green, span, first),
          FBlue(from.Blue, to.Blue, span, first) {}

    std::uint32_t Pixel() const {
        return OpaqueAlpha | FRed.Value8() << 16 | FGreen.Value8() << 8 | FBlue.Value8();
    }

    void Next() {
        FRed.Next();
        FGreen.Next();
        FBlue.Next();
    }

private:
    ChannelWalk FRed;
    ChannelWalk FGreen;
    ChannelWalk FBlue;
};

struct Span {
    std::int64_t Begin; // the full span, [Begin, End)
    std::int64_t End;
    std::int64_t ClipBegin; // the part inside the image
    std::int64_t ClipEnd;

    bool Visible() const { return ClipBegin < ClipEnd; }
};

// The span between two vertex places in device pixels: the formula runs along device pixels, so
// a picture drawn at a higher ratio gets a finer gradient, not a stretched one.
Span spanOf(std::int32_t a, std::int32_t b, int limit, double ratio) {
    const std::int64_t begin = DeviceEdge(std::min(a, b), ratio);
    const std::int64_t end = DeviceEdge(std::max(a, b), ratio);
    return {begin, end, std::max<std::int64_t>(begin, 0), std::min<std::int64_t>(end, limit)};
}

// Fills `count` pixels with one value in blocks of a fixed size, which compilers turn into wide
// stores even at -O2.
void fillPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t pixel) {
    constexpr std::size_t block = 8;
    for (; count >= block; count -= block, pixels += block)
        for (std::size_t i = 0; i < block; ++i)
            pixels[i] = pixel;
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = pixel;
}

// The rows of a 32-bit image, found without QImage::bits() per row (each call checks for
// sharing out of line).
class Rows {
public:
    explicit Rows(QImage& image) : FBits(image.bits()), FStride(image.bytesPerLine()) {}
    std::uint32_t* operator[](std::int64_t y) const {
        return reinterpret_cast<std::uint32_t*>(FBits + y * FStride);
    }

private:
    uchar* FBits;
    qsizetype FStride;
};

// Colour changes along x: one row is worked out, the others are copies of it.
void fillHorizontal(QImage& image, const TRIVERTEX& left, const TRIVERTEX& right, const Span& xs,
                    const Span& ys) {
    const Rows rows(image);
    ColorWalk walk(left, right, xs.End - xs.Begin, xs.ClipBegin - xs.Begin);
    std::uint32_t* first = rows[ys.ClipBegin] + xs.ClipBegin;
    for (std::int64_t x = xs.ClipBegin; x < xs.ClipEnd; ++x, walk.Next())
        first[x - xs.ClipBegin] = walk.Pixel();
    const auto bytes = static_cast<std::size_t>(xs.ClipEnd - xs.ClipBegin) * sizeof(std::uint32_t);
    for (std::int64_t y = ys.ClipBegin + 1; y < ys.ClipEnd; ++y)
        std::memcpy(rows[y] + xs.ClipBegin, first, bytes);
}

// Colour changes along y: every row is one colour.
void fillVertical(QImage& image, const TRIVERTEX& top, const TRIVERTEX& bottom, const Span& xs,
                  const Span& ys) {
    const Rows rows(image);
    ColorWalk walk(top, bottom, ys.End - ys.Begin, ys.ClipBegin - ys.Begin);
    const auto count = static_cast<std::size_t>(xs.ClipEnd - xs.ClipBegin);
    for (std::int64_t y = ys.ClipBegin; y < ys.ClipEnd; ++y, walk.Next())
        fillPixels(rows[y] + xs.ClipBegin, count, walk.Pixel());
}

void fillRect(QImage& image, const TRIVERTEX& a, const TRIVERTEX& b, bool horizontal) {
    const double ratio = image.devicePixelRatio();
    const Span xs = spanOf(a.x, b.x, image.width(), ratio);
    const Span ys = spanOf(a.y, b.y, image.height(), ratio);
    if (!xs.Visible() || !ys.Visible())
        return;
    // Each colour stays at its own vertex, whichever order the vertices come in.
    const bool inOrder = horizontal ? a.x <= b.x : a.y <= b.y;
    const TRIVERTEX& from = inOrder ? a : b;
    const TRIVERTEX& to = inOrder ? b : a;
    if (horizontal)
        fillHorizontal(image, from, to, xs, ys);
    else
        fillVertical(image, from, to, xs, ys);
}

bool isThirtyTwoBit(const QImage& image) {
    const QImage::Format format = image.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

bool GdiGradientFill(HDC dc, const TRIVERTEX* vertices, std::uint32_t vertexCount, const void* mesh,
                     std::uint32_t meshCount, std::uint32_t mode) {
    if (dc == nullptr || vertices == nullptr || (mesh == nullptr && meshCount > 0) ||
        (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
        return false;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (std::uint32_t i = 0; i < meshCount; ++i)
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount)
            return false;
    QImage* image = dc->WritableImage();
    if (image == nullptr || !isThirtyTwoBit(*image))
        return false;
    for (std::uint32_t i = 0; i < meshCount; ++i)
        fillRect(*image, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight],
                 mode == GRADIENT_FILL_RECT_H);
    return true;
}

} // namespace win32

} // namespace classlib
