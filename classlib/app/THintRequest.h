#pragma once

#include "classlib_export.h"

#include "graphics/TRect.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace classlib {

// The two ways a hint text can be written.
enum class THintDialect {
    // The class library's own controls and forms: 8-bit text in the code page, "&" as the
    // mnemonic prefix, "|" between the short and the long hint, an unclosed header marker an
    // ERangeError.
    ClassLibrary,
    // Text a Qt program wrote for Qt (toolTip, item roles, actions, QToolTip::showText): Unicode,
    // "&" and "|" literal, rich text as rich text, a text that cannot be split shown whole.
    Qt,
};

// One hint, as the application hands it down when it is due: everything the component needs to
// parse, measure, place and paint it, so that nothing on the way reads the application again.
struct CLASSLIB_EXPORT THintRequest {
    // The text in Unicode; for the class library's dialect the code page's reading of its bytes.
    QString Text;
    THintDialect Dialect = THintDialect::ClassLibrary;
    // The control whose hint it is; nullptr where the hint belongs to no control.
    QPointer<QWidget> Control;
    // The window the hint belongs to (the control's top-level window): Wayland places the hint
    // relative to it, and the hint goes when it goes.
    QPointer<QWidget> Window;
    // The cursor's hot spot in desktop pixels when the hint became due.
    TPoint Cursor;
    // The monitor under the cursor, in desktop pixels.
    TRect Monitor;
    // Device pixels per desktop pixel on that monitor.
    double DevicePixelRatio = 1.0;
    // The direction Qt would lay a tooltip of the control out in.
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    // Where Qt placed its own tip for the text, in desktop pixels: for showText's position, also
    // one far from the mouse. Empty for a hint that is not Qt's tip (the class library's).
    TRect TipPlace;

    // Whether the hint is the tip Qt shows (and hides) for a program.
    bool IsQtTip() const { return TipPlace.Width() > 0; }
};

} // namespace classlib
