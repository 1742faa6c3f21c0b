#pragma once

#include "classlib_export.h"

#include "Colors.h"
#include "TBrush.h"
#include "TDeviceContext.h"
#include "TFont.h"
#include "TRect.h"

#include <cstdint>
#include <memory>
#include <utility>

class QImage;

namespace classlib {

// The drawing surface of a bitmap: brush, font, a few drawing operations and the device context
// that the text and gradient operations take. Colours are resolved (system colours to RGB) where
// they are used, so a drawing follows the system's current colours. Coordinates are logical
// pixels; at a device pixel ratio other than 1 each operation covers the device pixels of its
// logical ones (see DevicePixels.h).
class CLASSLIB_EXPORT TCanvas {
public:
    // A canvas drawing into `image`, which its owner keeps and must outlive the canvas.
    explicit TCanvas(QImage* image);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The brush FrameRect and FillRect paint with; its colour is also the background of text
    // drawn in OPAQUE mode. Never nullptr.
    TBrush* Brush() { return &FBrush; }

    // The font text is drawn with; changes show at the next Handle(). Never nullptr.
    TFont* Font() { return &FFont; }
    // Copies every attribute of `font` into the canvas's font.
    void SetFont(const TFont& font) { FFont.Assign(font); }

    // Outlines `rect` one pixel wide with the brush colour: the columns Left and Right - 1 and the
    // rows Top and Bottom - 1. An empty rectangle draws nothing.
    void FrameRect(const TRect& rect);

    // Fills `rect` with the brush colour.
    void FillRect(const TRect& rect);

    // The colour of one pixel (0x00BBGGRR), its first device pixel's, or -1 outside the bitmap.
    TColor Pixels(int x, int y) const;
    // Sets one pixel (all its device pixels), resolving a system colour first; outside the bitmap
    // it does nothing.
    void SetPixel(int x, int y, TColor color);

    // The device context, set up for drawing: the canvas's font selected, its colour (resolved)
    // as the text colour, and, when the brush changed since the last fetch, the brush colour as
    // the background colour with the background mode OPAQUE. A mode set after that (SetBkMode)
    // stays until the brush changes again.
    classlib::win32::HDC Handle();

    // For the bitmap: ends painting before the image is resized or dropped.
    void ReleaseImage() { FDeviceContext.ReleasePainter(); }
    // For the bitmap: where its image's pixels come from (see TDeviceContext::SetPixels).
    void SetPixels(TPixelStore* store, std::shared_ptr<TPixelLease> lease) {
        FDeviceContext.SetPixels(store, std::move(lease));
    }

private:
    void FillClipped(int left, int top, int right, int bottom, std::uint32_t pixel);

    TBrush FBrush;
    TFont FFont;
    TDeviceContext FDeviceContext;
    std::uint32_t FBrushChangeSeen;
};

} // namespace classlib
