#pragma once

#include "classlib_export.h"

#include <string>

namespace classlib {

// 8-bit strings are std::string holding bytes of the program's ANSI code page (see TCodePage).
// These helpers give them the class library's 1-based, range-checked character access.
namespace AnsiStrings {

// The byte at 1-based position `index`; raises ERangeError when index is outside 1..length.
CLASSLIB_EXPORT char CharAt(const std::string& s, int index);

// Up to `count` bytes from 1-based position `index` on; positions past the end give less.
CLASSLIB_EXPORT std::string Copy(const std::string& s, int index, int count);

// Removes up to `count` bytes from 1-based position `index` on; positions past the end do nothing.
CLASSLIB_EXPORT void Delete(std::string& s, int index, int count);

} // namespace AnsiStrings

} // namespace classlib
