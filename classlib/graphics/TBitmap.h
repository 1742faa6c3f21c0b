#pragma once

#include "classlib_export.h"

#include "TCanvas.h"
#include "objects/TPersistent.h"

#include <QImage>

// An off-screen picture of Width x Height pixels (32-bit RGB) with the canvas that draws into it.
// Pixels are reallocated only when the size changes; a new size starts white.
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

    // The canvas drawing into this bitmap. Never nullptr.
    TCanvas* Canvas() { return &FCanvas; }

    // The pixels, Format_RGB32; a null image while either side is 0. Read them through this
    // reference: once text was drawn the canvas keeps a painter on the image, and Qt makes any
    // QImage copy of an image being painted a deep one.
    const QImage& Image() const { return FImage; }

    std::string ClassName() const override { return "TBitmap"; }

private:
    void Reallocate();

    int FWidth = 0;
    int FHeight = 0;
    QImage FImage; // before the canvas: the canvas draws into it and goes first
    TCanvas FCanvas;
};
