#pragma once

#include "classlib_export.h"

#include "TCanvas.h"
#include "TPixelStore.h"
#include "objects/TPersistent.h"

#include <QImage>

namespace classlib {

// An off-screen picture of Width x Height pixels (32-bit RGB) with the canvas that draws into it.
// Pixels are reallocated only when the size or the device pixel ratio changes; a new picture
// starts white.
class CLASSLIB_EXPORT TBitmap : public TPersistent {
public:
    TBitmap();
    ~TBitmap() override;

    int Width() const { return FWidth; }
    // Setting the width and then the height gives a bitmap of exactly that size. Negative sizes
    // count as 0; a size the system cannot allocate raises EOutOfResources.
    void SetWidth(int width);
    int Height() const { return FHeight; }
    void SetHeight(int height);
    void SetSize(int width, int height);

    // The ratio of device pixels to logical ones that the picture is drawn at, 1 by default. Width,
    // Height and every canvas coordinate stay logical; the image holds DeviceEdge(Width) x
    // DeviceEdge(Height) device pixels (see DevicePixels.h). A ratio that is not above 0 counts
    // as 1.
    qreal DevicePixelRatio() const { return FDevicePixelRatio; }
    void SetDevicePixelRatio(qreal ratio);

    // The canvas drawing into this bitmap. Never nullptr.
    TCanvas* Canvas() { return &FCanvas; }

    // The pixels, Format_RGB32, in device pixels with the bitmap's device pixel ratio set; a null
    // image while either side is 0. Read them through this
    // reference: once text was drawn the canvas keeps a painter on the image, and Qt makes any
    // QImage copy of an image being painted a deep one.
    const QImage& Image() const { return FImage; }

    std::string ClassName() const override { return "TBitmap"; }

private:
    void Reallocate();

    int FWidth = 0;
    int FHeight = 0;
    qreal FDevicePixelRatio = 1.0;
    // Sizes come and go on every tick of a hint's animation; their pixels are reused.
    TPixelStore FPixels;
    std::shared_ptr<TPixelLease> FLease;
    QImage FImage; // before the canvas: the canvas draws into it and goes first
    TCanvas FCanvas;
};

} // namespace classlib
