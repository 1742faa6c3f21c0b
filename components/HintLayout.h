#pragma once

#include "lumatip_export.h"

#include "graphics/Colors.h"
#include "graphics/TRect.h"

#include <QString>

#include <cstdint>
#include <string>

namespace lumatip {

using namespace classlib;

// The arithmetic of a hint, apart from any window or canvas: splitting a hint text, its sizes, its
// place next to the cursor and the steps of its show animation. Each takes its inputs and returns
// its result, so it can be checked from a table.
namespace HintLayout {

// Opens and closes the header at the start of a hint text: the bullet, byte 0x95 of the Windows
// code pages.
constexpr char16_t HeaderMarker = u'\u2022';
// Appended to the header of a smart hint that does not show its body yet.
constexpr QLatin1String CollapsedSuffix(" ...");
// Header and body are word-wrapped at this width when measured.
constexpr int MeasuringWidth = 1024;
// Added to every measured width and height: the text starts TextInset in from the left and top.
constexpr int Margin = 8;
constexpr int TextInset = 4;
// From the cursor's hot spot down to the top of a hint placed below it.
constexpr int CursorGap = 20;

// Qt's tooltip stands QtTipOffsetX right of the cursor's hot spot and a cursor's height below
// it; where it would pass the monitor's right edge it goes QtTipFlipX further left than its own
// width, and where it would pass the bottom QtTipFlipY further up than its own height.
constexpr int QtTipOffsetX = 2;
constexpr int QtTipFlipX = 4;
constexpr int QtTipFlipY = 24;
// The cursor's size in device pixels where the platform tells none, as Qt assumes it.
constexpr int QtDefaultCursorSize = 16;

// The show animation: a countdown from AnimStart to 0 in steps of AnimStepSize, one per tick.
constexpr int AnimStart = 100;
constexpr int AnimStepSize = 10;
constexpr int ShowTickMs = 10;
// The swell of the animation: sin(step * AnimAngleFactor) * AnimSwell pixels on every side. The
// factor is deliberately a little above pi / 100, which keeps the widest swell at 7 pixels.
constexpr double AnimAngleFactor = 0.031459;
constexpr int AnimSwell = 8;

// Weight, out of 255, of the frame colour in the four softened corner pixels.
constexpr int CornerWeight = 150;

struct LUMATIP_TEST_EXPORT ParsedHint {
    QString Header;
    QString Body;
};

// Splits a hint text of the class library: a text that starts with the marker carries its header
// up to the next marker and its body after it; any other text is all body. Raises ERangeError
// where the header is never closed. A code page's text reads here as its Unicode, one character
// for each byte.
LUMATIP_TEST_EXPORT ParsedHint ParseHint(const QString& text);

// Splits a text written for Qt by the same rule, but a header that is never closed is no header:
// the whole text is the body. A tooltip was not written for this component, so its text never
// raises an error.
LUMATIP_TEST_EXPORT ParsedHint ParseQtHint(const QString& text);

// Splits rich text written for Qt: where its plain text opens with the marker, the header is what
// stands between the first two markers of the markup (made plain by the caller) and the body is
// the markup without them, its tags kept. Otherwise the whole text is the body.
LUMATIP_TEST_EXPORT ParsedHint ParseQtRichHint(const QString& html, const QString& plain);

// The text assistive technology reads for a hint, as it is drawn in full: header and body with a
// line break (CR LF) between them where both exist, mnemonic prefixes applied ("&&" reads "&",
// "&x" reads "x"). A smart hint's collapsed form is only a way of drawing it, so it is not used.
LUMATIP_TEST_EXPORT QString AccessibleText(const QString& header, const QString& body);

// The same for a text written for Qt, whose "&" is a character like any other: header and body
// with LF between them, every character kept, NULs too.
LUMATIP_TEST_EXPORT QString AccessibleQtText(const QString& header, const QString& body);

struct LUMATIP_TEST_EXPORT HintSizes {
    int HeaderHeight = 0;
    int FullWidth = 0;
    int FullHeight = 0;
    int HintWidth = 0; // the size the hint is first shown at: collapsed in smart mode
    int HintHeight = 0;
};

// Sizes from the measured header (with the suffix in smart mode) and body.
LUMATIP_TEST_EXPORT HintSizes ComputeSizes(TSize header, TSize body, bool smart);

// The sizes cut to the screen: a hint larger than the screen could never be seen whole, and its
// picture, repainted on every tick, would cost time and memory without bound. The header keeps
// its height, so the body stays below it.
LUMATIP_TEST_EXPORT HintSizes FitToScreen(HintSizes sizes, TSize screen);

// Top-left corner of a width x height hint beside the cursor: below it with the gap, or above it
// where it would pass the bottom of `screen` (the monitor under the cursor, in desktop pixels);
// pushed left where it would pass that monitor's right edge. A hint that fits neither below nor
// above is held on the monitor: as low as it shows whole, its top never above the monitor's, and
// its left never left of it.
LUMATIP_TEST_EXPORT TPoint PlaceHint(TPoint cursor, int width, int height, const TRect& screen);

// Top-left corner of a width x height hint for a text written for Qt, placed as Qt places its
// tooltip for the cursor at `cursor` on `screen` (the monitor under it, in desktop pixels):
// right of and below the hot spot by the cursor's size, flipped left of or above it at the
// monitor's right or bottom edge, and then held on the monitor. Beside a cursor more than twice
// as tall as the hint, it stands half the cursor's width right of the hot spot, at its height.
LUMATIP_TEST_EXPORT TPoint PlaceQtHint(TPoint cursor, int width, int height, const TRect& screen,
                                       TSize cursorSize);

// The size, in desktop pixels, Qt takes for the cursor on a monitor of that device pixel ratio.
LUMATIP_TEST_EXPORT TSize QtCursorSize(double devicePixelRatio);

// The swell in pixels for an animation countdown value above 0.
LUMATIP_TEST_EXPORT int AnimationInset(int animStep);

// The constant alpha while the countdown stands at animStep.
LUMATIP_TEST_EXPORT std::uint8_t AnimationAlpha(int alphaValue, int animStep);

} // namespace HintLayout

// Mixes `target` into `base` with `weight` out of 255 per channel, truncating toward the base.
// Bits 24..31 of the inputs are ignored and those of the result are 0.
LUMATIP_TEST_EXPORT TColor BlendColor(TColor base, TColor target, int weight);

} // namespace lumatip
