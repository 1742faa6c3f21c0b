/*
 * Gives std::string 1-based byte access: CharAt throws ERangeError outside 1..length, while Copy
 * and Delete quietly shorten or ignore ranges that do not fit.
 */
#include "AnsiStrings.h"

#include "Exceptions.h"

#include <algorithm>

namespace classlib {

namespace AnsiStrings {

char CharAt(const std::string& s, int index) {
    if (index < 1 || static_cast<std::size_t>(index) > s.size())
        throw ERangeError("Range check error");
    return s[static_cast<std::size_t>(index - 1)];
}

std::string Copy(const std::string& s, int index, int count) {
    // A start below 1 is moved to the first byte: Copy("abc", 0, 2) gives "ab", and Copy("abc", 2,
    // 5) gives "bc" because substr stops at the end.
    const int start = std::max(index, 1) - 1;
    if (count <= 0 || static_cast<std::size_t>(start) >= s.size())
        return {};
    return s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

void Delete(std::string& s, int index, int count) {
    if (index < 1 || count <= 0 || static_cast<std::size_t>(index) > s.size())
        return;
    // erase stops at the end, so a count running past it removes only the tail.
    s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

} // namespace AnsiStrings

} // namespace classlib
