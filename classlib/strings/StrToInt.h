#pragma once

#include "classlib_export.h"

#include <cstdint>
#include <string>

namespace classlib {

// Converts a text to a signed 32-bit integer: optional leading blanks, then either an optional
// sign and decimal digits within -2147483648..2147483647, or one of the hex prefixes "$", "x",
// "X", "0x", "0X" and hex digits whose value fits 32 bits (taken as two's complement); nothing
// may follow the digits. Raises EConvertError "'%s' is not a valid integer value" otherwise.
CLASSLIB_EXPORT std::int32_t StrToInt(const std::string& text);

// The same syntax without the exception: false where StrToInt would raise.
CLASSLIB_EXPORT bool TryStrToInt(const std::string& text, std::int32_t& value);

} // namespace classlib
