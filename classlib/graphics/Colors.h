#pragma once

#include "classlib_export.h"

#include <cstdint>

class QColor;

namespace classlib {

class TPropertyValue;

// A colour value: 0 or more is RGB laid out 0x00BBGGRR; negative is a system colour whose low
// byte is the system colour's index.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

// System colours (0x80000000 | index).
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

namespace win32 {
// The current RGB value (0x00BBGGRR) of system colour `index`, read from the application's
// palette; an index the palette has no role for gives black.
CLASSLIB_EXPORT std::uint32_t GetSysColor(int index);
} // namespace win32

// A system colour resolved to its current RGB value; any other value unchanged.
CLASSLIB_EXPORT TColor ColorToRGB(TColor color);

// The Qt colour of a colour value, a system colour resolved first (ColorToRGB).
CLASSLIB_EXPORT QColor ColorToQColor(TColor color);
// The colour value (0x00BBGGRR) of a Qt colour, taken as RGB; its alpha is dropped.
CLASSLIB_EXPORT TColor QColorToColor(const QColor& color);

// The colour's name as form files write it ("clBtnFace"), or false where it has none.
CLASSLIB_EXPORT bool ColorFromIdent(const char* ident, TColor& color);

// A colour property's value from a form file: an integer or a colour's name; raises EConvertError
// "Invalid property value" for anything else.
CLASSLIB_EXPORT TColor ColorValue(const TPropertyValue& value);

} // namespace classlib
