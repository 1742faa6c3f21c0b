#pragma once

#include "classlib_export.h"

#include <cstdint>
#include <string>
#include <vector>

namespace classlib {

// A property value as a form file gives it: an integer, an 8-bit string (already in the ANSI code
// page), an identifier (True, fsBold, clBtnFace, trHorizontal, a handler's name) or a set of
// identifiers. The accessors raise EReadError-free EConvertError when the kind does not fit.
class CLASSLIB_EXPORT TPropertyValue {
public:
    enum class Kind { Integer, String, Identifier, Set };

    static TPropertyValue Integer(std::int64_t value);
    static TPropertyValue String(std::string value);
    static TPropertyValue Identifier(std::string name);
    static TPropertyValue Set(std::vector<std::string> items);

    Kind GetKind() const { return FKind; }

    // A signed 32-bit integer; raises EConvertError "Invalid property value" otherwise.
    std::int32_t AsInteger() const;
    std::string AsString() const;
    bool AsBool() const; // True / False
    std::string AsIdentifier() const;
    const std::vector<std::string>& AsSet() const;
    // An identifier from `names`, as its index; raises EConvertError for any other.
    int AsEnum(const std::vector<std::string>& names) const;

private:
    Kind FKind = Kind::Integer;
    std::int64_t FInteger = 0;
    std::string FText;
    std::vector<std::string> FItems;
};

} // namespace classlib
