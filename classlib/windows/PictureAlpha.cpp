#include "PictureAlpha.h"

#include "graphics/TPixelStore.h"

#include <QColor>

#include <algorithm>

namespace classlib {

namespace {

constexpr int kMaxAlpha = 255;
constexpr QRgb kColourBits = 0x00ffffffu;
constexpr int kAlphaShift = 24;

} // namespace

void ApplyConstantAlpha(const QImage& picture, int alpha, QImage& target, TPixelStore* store) {
    const QImage source =
        picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    if (target.size() != source.size() || target.format() != QImage::Format_ARGB32_Premultiplied) {
        // Let go of the old pixels first, so that the store may hand them out again.
        target = QImage();
        if (store != nullptr)
            target =
                store->Image(source.width(), source.height(), QImage::Format_ARGB32_Premultiplied);
        if (target.isNull())
            target = QImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    }
    // The picture is in device pixels; the window draws it 1:1 only at the same ratio.
    target.setDevicePixelRatio(picture.devicePixelRatio());
    const auto alphaBits = static_cast<QRgb>(std::clamp(alpha, 0, kMaxAlpha)) << kAlphaShift;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            out[x] = qPremultiply((in[x] & kColourBits) | alphaBits);
    }
}

} // namespace classlib
