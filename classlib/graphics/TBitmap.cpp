#include "TBitmap.h"

#include "strings/Exceptions.h"

#include <algorithm>
#include <string>

TBitmap::TBitmap() : FCanvas(&FImage) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width) {
    SetSize(width, FHeight);
}

void TBitmap::SetHeight(int height) {
    SetSize(FWidth, height);
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    Reallocate();
}

void TBitmap::Reallocate() {
    // The painter works on the old pixels; it must let go of them before they are freed.
    FCanvas.ReleaseImage();
    if (FWidth == 0 || FHeight == 0) {
        FImage = QImage();
        return;
    }
    FImage = QImage(FWidth, FHeight, QImage::Format_RGB32);
    if (FImage.isNull()) {
        const std::string size = std::to_string(FWidth) + " x " + std::to_string(FHeight);
        FWidth = 0;
        FHeight = 0;
        throw EOutOfResources("Not enough storage for a bitmap of " + size + " pixels");
    }
    FImage.fill(Qt::white);
}
