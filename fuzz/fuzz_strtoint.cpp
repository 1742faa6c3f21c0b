// StrToInt on any bytes: it either converts or raises EConvertError with the agreed message, it
// agrees with TryStrToInt, and a decimal value it accepts is the one the C library reads.
#include "strings/Exceptions.h"
#include "strings/StrToInt.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace classlib;

namespace {

// Whether `text` from `start` on is an optional sign and decimal digits only.
bool isPlainDecimal(const std::string& text, std::size_t start) {
    if (start < text.size() && (text[start] == '+' || text[start] == '-'))
        ++start;
    if (start >= text.size())
        return false;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// The value strtoll reads from the text behind the leading blanks, where that text is a plain
// decimal number; StrToInt must read the same.
void checkAgainstStrtoll(const std::string& text, std::int32_t value) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos || !isPlainDecimal(text, start))
        return;
    errno = 0;
    const long long expected = std::strtoll(text.c_str() + start, nullptr, 10);
    if (errno != 0 || expected != value)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::int32_t tried = 0;
    const bool accepted = TryStrToInt(text, tried);
    try {
        const std::int32_t value = StrToInt(text);
        if (!accepted || value != tried)
            std::abort();
        checkAgainstStrtoll(text, value);
    } catch (const EConvertError& e) {
        if (accepted || e.Message() != "'" + text + "' is not a valid integer value")
            std::abort();
    }
    return 0;
}
