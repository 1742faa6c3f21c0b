#pragma once

#include "classlib_export.h"

#include "TDeviceContext.h"
#include "TRect.h"

#include <QStringView>

#include <cstdint>

namespace classlib {

namespace win32 {

constexpr std::uint32_t DT_WORDBREAK = 0x0010;
constexpr std::uint32_t DT_NOPREFIX = 0x0800;
constexpr std::uint32_t DT_CALCRECT = 0x0400;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Draws or measures 8-bit text with the font selected in `dc` (see "Text" in the design notes):
// lines end at CR LF, CR and LF; DT_WORDBREAK wraps at the rectangle's width on tokens made of a
// word and its trailing blanks, never breaking a word; a tab is the font's glyph for it, with that
// glyph's advance, not a jump to a tab stop; "&" is the mnemonic prefix unless
// DT_NOPREFIX is given. `length` -1 means the text ends at its zero byte. With DT_CALCRECT it
// draws nothing and moves rect's right edge to the end of the widest line and its bottom edge to
// the bottom of the last line (0 x 0 for the empty text). Returns the height of the text.
CLASSLIB_EXPORT int DrawTextA(HDC dc, const char* text, int length, TRect* rect,
                              std::uint32_t format);

// DrawTextA for a Unicode text, with the same rules: the class library's text whatever its code
// page. The text ends at the view's end.
CLASSLIB_EXPORT int DrawTextW(HDC dc, QStringView text, TRect* rect, std::uint32_t format);

// Sets how text drawing treats the space behind characters (TRANSPARENT or OPAQUE); returns the
// previous mode, 0 on failure.
CLASSLIB_EXPORT int SetBkMode(HDC dc, int mode);

} // namespace win32

} // namespace classlib
