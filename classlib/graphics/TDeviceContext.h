#pragma once

#include "classlib_export.h"

#include "Colors.h"
#include "DeviceContextHandle.h"

#include <QFont>
#include <QPainter>

#include <memory>

class QImage;

namespace classlib {

class QtTextCache;
class TextCache;
class TPixelLease;
class TPixelStore;

// A device context of our own: the drawing state of a canvas as the text and gradient operations
// see it. It draws into the image of the bitmap it belongs to, with the selected font, the text
// colour and the background mode. Owned by its TCanvas; the handle stays valid as long as the
// canvas lives.
namespace win32 {
// The image a device context draws into (nullptr where it has none, e.g. an empty bitmap).
CLASSLIB_EXPORT const QImage* DeviceImage(HDC dc);
} // namespace win32

class CLASSLIB_EXPORT TDeviceContext {
public:
    // A context drawing into `image` (which may be nullptr or null, e.g. an empty bitmap: then it
    // only measures). The image must outlive the context.
    explicit TDeviceContext(QImage* image = nullptr);
    ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    // The image drawn into, or nullptr where there is none or it has no pixels.
    const QImage* Image() const;

    // The image for direct pixel writes through bits() or scanLine(), or nullptr where there is
    // none. Mixing such writes with the painter is safe: the raster painter draws straight into
    // the pixels, and Qt deep-copies an image while a painter is active on it, so its pixels are
    // never shared with another QImage under the painter. Where a display server may still be
    // reading the pixels, this waits until it has read them.
    QImage* WritableImage();

    // Where the image's pixels come from, for a bitmap's context: the store that makes its images
    // and the hold on the present one's pixels. A window system may present the pixels without
    // copying them and move the store to memory its display server reads.
    void SetPixels(TPixelStore* store, std::shared_ptr<TPixelLease> lease);
    TPixelStore* PixelStore() const { return FPixelStore; }
    const std::shared_ptr<TPixelLease>& PixelLease() const { return FPixelLease; }

    // A painter active on the image, kept across calls so that repainting allocates nothing;
    // nullptr where there is no image. Callers restore any clipping they set.
    QPainter* Painter();

    // Ends the painter. The owner of the image calls this before it resizes or drops the image.
    void ReleasePainter();

    // The font text is measured and drawn with.
    const QFont& Font() const { return FFont; }
    void SelectFont(const QFont& font) { FFont = font; }

    // Text colour and background colour as RGB values (0x00BBGGRR, no system colours).
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor color) { FTextColor = color; }
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor color) { FBkColor = color; }

    // The background mode, 1 (transparent) or 2 (opaque): whether text drawing fills the space
    // behind its characters.
    int BkMode() const { return FBkMode; }
    void SetBkMode(int mode) { FBkMode = mode; }

    // The laid-out texts recently measured or drawn here, so that the next paint reuses them.
    TextCache& Texts() { return *FTexts; }
    // The Qt texts recently measured or drawn here, laid out as Qt lays them out.
    QtTextCache& QtTexts() { return *FQtTexts; }

private:
    QImage* FImage;
    TPixelStore* FPixelStore = nullptr;
    std::shared_ptr<TPixelLease> FPixelLease;
    QPainter FPainter;
    QFont FFont;
    TColor FTextColor = clBlack;
    TColor FBkColor = clWhite;
    int FBkMode;
    std::unique_ptr<TextCache> FTexts;
    std::unique_ptr<QtTextCache> FQtTexts;
};

} // namespace classlib
