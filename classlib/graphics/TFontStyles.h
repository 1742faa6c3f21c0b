#pragma once

#include "classlib_export.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace classlib {

// One style of a font, as form files name it.
enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles; the empty set is the regular face.
class CLASSLIB_EXPORT TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle style : styles)
            FBits = static_cast<std::uint8_t>(FBits | Bit(style));
    }

    constexpr bool Contains(TFontStyle style) const { return (FBits & Bit(style)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }

    // The set with `style` added (Style << fsBold) or taken out (Style >> fsBold).
    constexpr TFontStyles operator<<(TFontStyle style) const {
        return FromBits(static_cast<std::uint8_t>(FBits | Bit(style)));
    }
    constexpr TFontStyles operator>>(TFontStyle style) const {
        return FromBits(static_cast<std::uint8_t>(FBits & ~Bit(style)));
    }

    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr std::uint8_t Bit(TFontStyle style) {
        return static_cast<std::uint8_t>(1u << style);
    }
    static constexpr TFontStyles FromBits(std::uint8_t bits) {
        TFontStyles styles;
        styles.FBits = bits;
        return styles;
    }

    std::uint8_t FBits = 0;
};

// The style a form file names ("fsBold"), or false where the name is not a style.
CLASSLIB_EXPORT bool FontStyleFromIdent(const std::string& ident, TFontStyle& style);

} // namespace classlib
