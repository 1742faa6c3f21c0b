#pragma once

#include "classlib_export.h"

#include <QImage>
#include <QRect>

#include <memory>

class QPainter;

namespace classlib {

class TPixelLease;
class TPixelStore;
struct TSurfacePicture;

// The picture a surface that Qt paints keeps between its updates: the caller's pixels where they
// come with a lease, so that a tick copies nothing, else a copy in pixels of `store`.
class CLASSLIB_TEST_EXPORT TKeptPicture {
public:
    void Take(const TSurfacePicture& picture, TPixelStore& store);
    void Clear();
    bool IsNull() const { return FImage.isNull(); }

    qreal Ratio() const { return FRatio; }
    QSize DeviceSize() const { return FArea.size(); }
    // Its size in logical pixels, as the window it was made for has it.
    QSizeF LogicalSize() const { return QSizeF(FArea.size()) / FRatio; }
    // Draws it 1:1 in device pixels at the painter's origin, where the source had pixels.
    void Draw(QPainter& painter) const;
    // A copy of it, device pixels at its ratio, 0 where the source had none.
    QImage Copy() const;

private:
    std::shared_ptr<TPixelLease> FLease;
    // A view of the leased pixels, or the copy.
    QImage FImage;
    // The picture's device pixels within FImage; they may reach beyond it.
    QRect FArea;
    qreal FRatio = 1.0;
};

} // namespace classlib
