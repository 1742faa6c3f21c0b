#pragma once

#include "classlib_export.h"

#include "graphics/TRect.h"

#include <QRegion>

namespace classlib {

// A region of pixels, with the rectangle it was made from.
class CLASSLIB_TEST_EXPORT TRegion {
public:
    TRegion(const TRect& bounds, QRegion area);

    // A rounded rectangle from (left, top) to (right, bottom) whose corners are cut by an ellipse
    // of ellipseWidth x ellipseHeight. As the window system draws it, the region leaves out the
    // right column and the bottom row of that rectangle: (0, 0, w + 1, h + 1) covers w x h.
    static TRegion RoundRect(const TRect& bounds, int ellipseWidth, int ellipseHeight);

    // The rectangle the region was made from, as given.
    const TRect& Bounds() const { return FBounds; }
    // The pixels of the region.
    const QRegion& Area() const { return FArea; }

private:
    TRect FBounds;
    QRegion FArea;
};

} // namespace classlib
