#pragma once

#include <QImage>
#include <QRect>

#include <cstdlib>

// How blocky a picture at device pixel ratio 2 is: of the 2x2 blocks at even places in `area`
// that are not flat (the block, or its neighbour to the right or below, holds more than one
// colour), the share whose four pixels are one colour. A 1x picture scaled up twice has every
// block one colour (1.0); text drawn at device resolution has far fewer. Colours within
// `tolerance` in every channel count as one, so that a gradient's steps are no edges.
struct BlockCount {
    int NonFlat = 0;
    int OneColour = 0;
    double Share() const { return NonFlat == 0 ? 0.0 : double(OneColour) / NonFlat; }
};

inline BlockCount countBlocks(const QImage& image, QRect area, int tolerance = 8) {
    const auto same = [tolerance](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= tolerance &&
               std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
               std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    };
    const auto oneColour = [&](int x, int y) {
        const QRgb first = image.pixel(x, y);
        return same(first, image.pixel(x + 1, y)) && same(first, image.pixel(x, y + 1)) &&
               same(first, image.pixel(x + 1, y + 1));
    };
    area &= image.rect();
    BlockCount count;
    const int left = area.left() + (area.left() & 1);
    const int top = area.top() + (area.top() & 1);
    for (int y = top; y + 3 <= area.bottom(); y += 2) {
        for (int x = left; x + 3 <= area.right(); x += 2) {
            const bool uniform = oneColour(x, y);
            const bool flat = uniform && oneColour(x + 2, y) && oneColour(x, y + 2) &&
                              same(image.pixel(x, y), image.pixel(x + 2, y)) &&
                              same(image.pixel(x, y), image.pixel(x, y + 2));
            if (flat)
                continue;
            ++count.NonFlat;
            count.OneColour += uniform ? 1 : 0;
        }
    }
    return count;
}
