#include "FormPlacement.h"

namespace classlib {

namespace FormPlacement {

namespace {

// Rounds towards minus infinity, so that negative remainders round to the top-left as well.
int halfDown(int value) {
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

} // namespace

QPoint CentredFrame(QSize client, QMargins frame, QRect area) {
    const int frameWidth = client.width() + frame.left() + frame.right();
    const int frameHeight = client.height() + frame.top() + frame.bottom();
    return {area.x() + halfDown(area.width() - frameWidth),
            area.y() + halfDown(area.height() - frameHeight)};
}

} // namespace FormPlacement

} // namespace classlib
