/*
 * Keeps the last picture a surface was given so it can repaint without asking again. Take always
 * clears first, then either keeps the caller's lease and wraps its 32-bit pixels in a read-only
 * image, or copies the picture's area into RGB32 pixels from the store. Draw paints the kept area
 * scaled down by its ratio. Copy gives a standalone image that is 0 wherever the area had no
 * source pixels.
 */
#include "TKeptPicture.h"

#include "graphics/TPixelLease.h"
#include "graphics/TPixelStore.h"
#include "windows/THintSurface.h"

#include <QPainter>

#include <cstring>

namespace classlib {

namespace {

constexpr qsizetype kPixelBytes = 4;

// True only where every byte of the image, from constBits through sizeInBytes, lies within the
// leased block; a block with no bytes never holds it.
bool leaseHolds(const TPixelLease& lease, const QImage& image) {
    const uchar* begin = lease.Block().Bytes;
    const uchar* bits = image.constBits();
    return begin != nullptr && bits >= begin &&
           static_cast<std::size_t>(bits - begin) + static_cast<std::size_t>(image.sizeInBytes()) <=
               lease.Block().Capacity;
}

// The pixels of `area` of a 32-bit source into the top left of `target`, row by row.
void copyPixels(const QImage& source, const QRect& area, QImage& target) {
    // Pixels of `area` outside the source stay as they were in target; e.g. area (-2,0,10,5) on an
    // 8-wide source gives inside (0,0,8,5) and to (2,0), so each row lands at column 2.
    const QRect inside = area & source.rect();
    if (inside.isEmpty())
        return;
    const auto rowBytes = static_cast<std::size_t>(inside.width() * kPixelBytes);
    const QPoint to = inside.topLeft() - area.topLeft();
    for (int y = 0; y < inside.height(); ++y)
        std::memcpy(target.scanLine(to.y() + y) + to.x() * kPixelBytes,
                    source.constScanLine(inside.top() + y) + inside.left() * kPixelBytes, rowBytes);
}

} // namespace

void TKeptPicture::Take(const TSurfacePicture& picture, TPixelStore& store) {
    Clear();
    if (picture.Image == nullptr || picture.Image->isNull() || picture.Area.isEmpty())
        return;
    const QImage& source = *picture.Image;
    FRatio = picture.Ratio;
    // The view is read as RGB32, four bytes a pixel, so only 32-bit sources can be borrowed.
    if (picture.Lease && source.depth() == 32 && leaseHolds(*picture.Lease, source)) {
        // A read-only view: Qt neither copies nor writes the pixels.
        FLease = picture.Lease;
        FImage = QImage(source.constBits(), source.width(), source.height(), source.bytesPerLine(),
                        QImage::Format_RGB32);
        FArea = picture.Area;
        return;
    }
    const QImage converted =
        source.depth() == 32 ? QImage() : source.convertToFormat(QImage::Format_RGB32);
    const QImage& from = converted.isNull() ? source : converted;
    FImage = store.Image(picture.Area.width(), picture.Area.height(), QImage::Format_RGB32);
    // With no pixels from the store the picture stays cleared, and IsNull reports it.
    if (FImage.isNull())
        return;
    // Where the area reaches past the source, the part copyPixels skips would keep the store's old
    // bytes, so it is zeroed first.
    if (!from.rect().contains(picture.Area))
        FImage.fill(0u);
    copyPixels(from, picture.Area, FImage);
    FArea = FImage.rect();
}

void TKeptPicture::Clear() {
    FImage = QImage();
    FLease.reset();
    FArea = QRect();
}

void TKeptPicture::Draw(QPainter& painter) const {
    const QRect inside = FArea & FImage.rect();
    if (inside.isEmpty())
        return;
    // Device pixels to logical; e.g. FArea (10,0,40,20) in a 30x20 view at ratio 2: inside
    // (10,0,20,20) is drawn at (0,0) with size 10x10.
    const QRectF target(QPointF(inside.topLeft() - FArea.topLeft()) / FRatio,
                        QSizeF(inside.size()) / FRatio);
    painter.drawImage(target, FImage, QRectF(inside));
}

QImage TKeptPicture::Copy() const {
    if (FImage.isNull())
        return QImage();
    QImage copy(FArea.size(), QImage::Format_RGB32);
    copy.fill(0u);
    copyPixels(FImage, FArea, copy);
    copy.setDevicePixelRatio(FRatio);
    return copy;
}

} // namespace classlib
