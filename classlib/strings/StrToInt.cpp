/*
 * Parses a text into a signed 32-bit integer. TryStrToInt skips leading spaces, then hands the
 * rest to the hex parser where a prefix follows and to the decimal parser otherwise; StrToInt
 * wraps it and raises EConvertError where it fails. Both parsers reject an empty digit run and any
 * trailing character, and stop as soon as the running value passes its limit.
 */
#include "StrToInt.h"

#include "Exceptions.h"

#include <cstddef>

namespace classlib {

namespace {

constexpr std::int64_t MaxPositive = 2147483647;
// One more than MaxPositive, since -2147483648 has no positive counterpart; the magnitude is
// checked against it before it is negated.
constexpr std::int64_t MaxNegative = 2147483648;
constexpr std::uint64_t MaxPattern = 0xFFFFFFFFu;

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the hex prefix at `pos` ("$", "x", "X", "0x", "0X"), or 0 where there is none.
std::size_t hexPrefixLength(const std::string& text, std::size_t pos) {
    if (pos >= text.size())
        return 0;
    const char c = text[pos];
    if (c == '$' || c == 'x' || c == 'X')
        return 1;
    if (c == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
        return 2;
    return 0;
}

bool parseHex(const std::string& text, std::size_t pos, std::int32_t& value) {
    if (pos >= text.size())
        return false;
    std::uint64_t pattern = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = hexDigit(text[pos]);
        if (digit < 0)
            return false;
        pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
        // Checked after every digit, so the 64-bit sum never grows far past 32 bits, while leading
        // zeros such as "$000000001" still pass.
        if (pattern > MaxPattern)
            return false;
    }
    // Takes the bit pattern as two's complement: "$FFFFFFFF" gives -1, and "$80000000" gives
    // -2147483648.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
    return true;
}

bool parseDecimal(const std::string& text, std::size_t pos, std::int32_t& value) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size())
        return false;
    const std::int64_t limit = negative ? MaxNegative : MaxPositive;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return false;
    }
    // The magnitude is at most 2147483648, which fits int64 and, once negated, fits int32.
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

bool TryStrToInt(const std::string& text, std::int32_t& value) {
    std::size_t pos = 0;
    // Only spaces count as blanks; a leading tab fails the parse.
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    const std::size_t prefix = hexPrefixLength(text, pos);
    if (prefix > 0)
        return parseHex(text, pos + prefix, value);
    return parseDecimal(text, pos, value);
}

std::int32_t StrToInt(const std::string& text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

} // namespace classlib
