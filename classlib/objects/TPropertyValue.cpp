/*
 * Builds tagged property values through four named constructors, each setting the kind and one
 * payload, and reads them back through accessors that throw EConvertError "Invalid property value"
 * when the kind or range does not fit.
 */
#include "TPropertyValue.h"

#include "strings/Exceptions.h"

#include <limits>

namespace classlib {

namespace {

[[noreturn]] void invalidValue() {
    throw EConvertError("Invalid property value");
}

} // namespace

TPropertyValue TPropertyValue::Integer(std::int64_t value) {
    TPropertyValue v;
    v.FKind = Kind::Integer;
    v.FInteger = value;
    return v;
}

TPropertyValue TPropertyValue::String(std::string value) {
    TPropertyValue v;
    v.FKind = Kind::String;
    v.FText = std::move(value);
    return v;
}

TPropertyValue TPropertyValue::Identifier(std::string name) {
    TPropertyValue v;
    v.FKind = Kind::Identifier;
    v.FText = std::move(name);
    return v;
}

TPropertyValue TPropertyValue::Set(std::vector<std::string> items) {
    TPropertyValue v;
    v.FKind = Kind::Set;
    v.FItems = std::move(items);
    return v;
}

// The 64-bit value read from the form must fit 32 bits: -2147483648 passes, 2147483648 is refused.
std::int32_t TPropertyValue::AsInteger() const {
    if (FKind != Kind::Integer || FInteger < std::numeric_limits<std::int32_t>::min() ||
        FInteger > std::numeric_limits<std::int32_t>::max())
        invalidValue();
    return static_cast<std::int32_t>(FInteger);
}

// Identifiers are accepted too, so a bare word reads as its text.
std::string TPropertyValue::AsString() const {
    if (FKind != Kind::String && FKind != Kind::Identifier)
        invalidValue();
    return FText;
}

// Case-sensitive: "true" or "TRUE" is refused.
bool TPropertyValue::AsBool() const {
    if (FKind == Kind::Identifier && FText == "True")
        return true;
    if (FKind == Kind::Identifier && FText == "False")
        return false;
    invalidValue();
}

std::string TPropertyValue::AsIdentifier() const {
    if (FKind != Kind::Identifier)
        invalidValue();
    return FText;
}

const std::vector<std::string>& TPropertyValue::AsSet() const {
    if (FKind != Kind::Set)
        invalidValue();
    return FItems;
}

// Returns the first index whose name matches exactly; with names {"a", "b"} the identifier b gives
// 1, and a non-identifier or an unlisted name throws.
int TPropertyValue::AsEnum(const std::vector<std::string>& names) const {
    if (FKind == Kind::Identifier)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == FText)
                return static_cast<int>(i);
    invalidValue();
}

} // namespace classlib
