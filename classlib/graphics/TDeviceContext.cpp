/*
 * Wraps a bitmap's image for drawing. Image and WritableImage report a missing or pixel-less image
 * as nullptr, and WritableImage first waits on the pixel lease, if one is set, so that a reader of
 * the pixels is done before they are written. Painter begins on the writable image once and stays
 * active until ReleasePainter.
 */
#include "TDeviceContext.h"

#include "QtTextCache.h"
#include "TPixelLease.h"
#include "TextCache.h"
#include "TextDraw.h"

#include <QImage>

#include <utility>

namespace classlib {

const QImage* classlib::win32::DeviceImage(HDC dc) {
    return dc != nullptr ? dc->Image() : nullptr;
}

TDeviceContext::TDeviceContext(QImage* image)
    : FImage(image), FBkMode(classlib::win32::OPAQUE), FTexts(std::make_unique<TextCache>()),
      FQtTexts(std::make_unique<QtTextCache>()) {}

TDeviceContext::~TDeviceContext() {
    ReleasePainter();
}

const QImage* TDeviceContext::Image() const {
    return FImage != nullptr && !FImage->isNull() ? FImage : nullptr;
}

QImage* TDeviceContext::WritableImage() {
    if (FImage == nullptr || FImage->isNull())
        return nullptr;
    if (FPixelLease)
        FPixelLease->AwaitRead();
    return FImage;
}

void TDeviceContext::SetPixels(TPixelStore* store, std::shared_ptr<TPixelLease> lease) {
    FPixelStore = store;
    FPixelLease = std::move(lease);
}

QPainter* TDeviceContext::Painter() {
    QImage* image = WritableImage();
    if (image == nullptr)
        return nullptr;
    // The painter is begun only once, so later calls reuse it; after ReleasePainter the next call
    // begins it again.
    if (!FPainter.isActive())
        FPainter.begin(image);
    return &FPainter;
}

void TDeviceContext::ReleasePainter() {
    if (FPainter.isActive())
        FPainter.end();
}

} // namespace classlib
