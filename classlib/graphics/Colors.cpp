/*
 * Converts between colour values (BGR-packed RGB or negative system colours), Qt colours, and the
 * colour names form files use. A system colour's low byte indexes SystemColorRoles, and
 * GetSysColor reads the matching group and role from the application palette. ColorToQColor
 * resolves system colours through ColorToRGB, then unpacks the channels with the shifts below.
 * ColorValue accepts a form-file property as an integer taken as it stands, or as a name looked up
 * in ColorNames.
 */
#include "Colors.h"

#include "objects/TPropertyValue.h"
#include "strings/Exceptions.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <cstring>

namespace classlib {

namespace {

// Where each 8-bit channel sits in a colour value (0x00BBGGRR).
constexpr int RedShift = 0;
constexpr int GreenShift = 8;
constexpr int BlueShift = 16;
constexpr std::uint32_t ChannelMask = 0xFF;

// One palette lookup: the colour group (active, inactive or disabled) and the role within it.
struct SystemColorRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The palette role that stands for each system colour index, in index order.
constexpr std::array<SystemColorRole, 31> SystemColorRoles = {{
    {QPalette::Active, QPalette::Mid},             // 0 scroll bar
    {QPalette::Active, QPalette::Window},          // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Inactive, QPalette::Mid},           // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Window},          // 10 active border
    {QPalette::Inactive, QPalette::Window},        // 11 inactive border
    {QPalette::Active, QPalette::Mid},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlight text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Disabled, QPalette::WindowText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 info background
    {QPalette::Active, QPalette::Window},          // 25 (unused index)
    {QPalette::Active, QPalette::Link},            // 26 hot light
    {QPalette::Active, QPalette::Highlight},       // 27 gradient active caption
    {QPalette::Inactive, QPalette::Highlight},     // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
    {QPalette::Active, QPalette::Window},          // 30 menu bar
}};

// A name as form files spell it, paired with the colour value it stands for.
struct ColorName {
    const char* Name;
    TColor Value;
};

constexpr std::array<ColorName, 38> ColorNames = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clNone", clNone},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
}};

QPalette currentPalette() {
    // Without a QGuiApplication there is no application palette to ask, so a default QPalette is
    // used instead.
    return qGuiApp != nullptr ? QGuiApplication::palette() : QPalette();
}

} // namespace

std::uint32_t classlib::win32::GetSysColor(int index) {
    // Covers negative indices and every index past the table, so ColorToRGB's low byte values of
    // 31 to 255 give black.
    if (index < 0 || static_cast<std::size_t>(index) >= SystemColorRoles.size())
        return 0;
    const SystemColorRole& entry = SystemColorRoles[static_cast<std::size_t>(index)];
    return static_cast<std::uint32_t>(
        QColorToColor(currentPalette().color(entry.Group, entry.Role)));
}

TColor ColorToRGB(TColor color) {
    if (color < 0)
        return static_cast<TColor>(classlib::win32::GetSysColor(color & 0xFF));
    return color;
}

QColor ColorToQColor(TColor color) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    return {static_cast<int>(rgb >> RedShift & ChannelMask),
            static_cast<int>(rgb >> GreenShift & ChannelMask),
            static_cast<int>(rgb >> BlueShift & ChannelMask)};
}

TColor QColorToColor(const QColor& color) {
    // Converts HSV, CMYK or HSL colours first, so red(), green() and blue() hold RGB channels.
    const QColor rgb = color.toRgb();
    // E.g. QColor(255, 0, 0) packs to 0x0000FF, red in the low byte.
    return static_cast<TColor>(static_cast<std::uint32_t>(rgb.red()) << RedShift |
                               static_cast<std::uint32_t>(rgb.green()) << GreenShift |
                               static_cast<std::uint32_t>(rgb.blue()) << BlueShift);
}

bool ColorFromIdent(const char* ident, TColor& color) {
    for (const ColorName& entry : ColorNames) {
        // Exact, case-sensitive match, first entry wins; ident must be a NUL-terminated string. On
        // no match, color is left untouched.
        if (std::strcmp(entry.Name, ident) == 0) {
            color = entry.Value;
            return true;
        }
    }
    return false;
}

TColor ColorValue(const TPropertyValue& value) {
    TColor color = 0;
    if (value.GetKind() == TPropertyValue::Kind::Integer)
        return value.AsInteger();
    if (value.GetKind() == TPropertyValue::Kind::Identifier &&
        ColorFromIdent(value.AsIdentifier().c_str(), color))
        return color;
    // Reached by every other kind and by identifiers that name no colour.
    throw EConvertError("Invalid property value");
}

} // namespace classlib
