#pragma once

#include "classlib_export.h"

#include "DeviceContextHandle.h"
#include "TRect.h"

#include <QString>

#include <cstdint>

namespace classlib {

// How DrawQtText lays a text out; flags that combine.
enum QtTextFormat : std::uint32_t {
    // Measure only: move the rectangle's right and bottom edges to the text's extent.
    QtTextCalcRect = 0x1,
    // Wrap lines at the rectangle's width, at word boundaries as Qt breaks lines in any script.
    QtTextWordBreak = 0x2,
    // The text is rich text (HTML), laid out by Qt's rich-text layout.
    QtTextRich = 0x4,
    // Take the width Qt's tooltip label gives the text on a screen as wide as the rectangle,
    // instead of wrapping at the rectangle's width: plain text on unbroken lines unless the label
    // would then be wider than that screen, and wrapped as the label wraps it then; rich text at
    // the width the label's document takes. Drawn afterwards at the measured width with
    // QtTextWordBreak, the text is not laid out again.
    QtTextTipWidth = 0x8,
};

// Draws or measures a Unicode text the way Qt lays out a tooltip's text, with the font and the
// text colour selected in `dc`: "&" is a character like any other, LF starts a line, every script
// is shaped and ordered by Qt and a character the font lacks comes from a fallback font, each
// paragraph takes its direction from its own text (a right-to-left one is aligned right) and a
// plain text's tab stops stand where Qt's label puts them. With
// QtTextCalcRect it draws nothing and moves rect's right edge to the end of the widest line and
// its bottom edge to the bottom of the last line. Returns the height of the text. The layout is
// kept in the device context, so drawing the same text again at the same width lays out nothing.
CLASSLIB_EXPORT int DrawQtText(classlib::win32::HDC dc, const QString& text, TRect* rect,
                               std::uint32_t format);

// What QtPlainText gives for `text`, read from the layout DrawQtText keeps in `dc` for it (in the
// font selected in dc, with `format`, at `width`), so that a rich text is not parsed again.
CLASSLIB_EXPORT QString QtDrawnPlainText(classlib::win32::HDC dc, const QString& text, int width,
                                         std::uint32_t format);

// Whether a Qt label would show `text` as rich text.
CLASSLIB_EXPORT bool IsQtRichText(const QString& text);

// The characters a reader of the text gets: rich text without its markup, plain text as it is.
CLASSLIB_EXPORT QString QtPlainText(const QString& text, bool rich);

} // namespace classlib
