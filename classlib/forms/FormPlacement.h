#pragma once

#include "classlib_export.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace classlib {

// Where a form's window goes, apart from any widget, so that it can be checked from a table.
namespace FormPlacement {

// The top-left corner of the window frame that centres a client area of `client` with `frame`
// around it in `area`; odd remainders are rounded towards the top-left. A window larger than the
// area is centred as well, so that it overhangs on both sides.
CLASSLIB_TEST_EXPORT QPoint CentredFrame(QSize client, QMargins frame, QRect area);

} // namespace FormPlacement

} // namespace classlib
