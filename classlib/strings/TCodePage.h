#pragma once

#include "classlib_export.h"

#include <QString>

#include <cstdint>
#include <string>

namespace classlib {

// The program's ANSI code page: the single-byte Windows code page in which every 8-bit string of
// the class library is held. Windows-1252 unless the program selects another one at start-up.
// Conversion goes through glibc's iconv, never a hand-made table, in time linear in the text.
class CLASSLIB_EXPORT TCodePage {
public:
    // The code page number in force (1252 by default).
    static int Current();

    // Selects one of the single-byte Windows code pages 874 and 1250..1258; raises
    // EConvertError for any other number or where iconv does not know the code page.
    static void SetCurrent(int codePage);

    // The bytes of `ansi` as Unicode text; a byte the code page leaves undefined becomes U+FFFD.
    static QString ToUnicode(const std::string& ansi);

    // `text` in the current code page; a character the code page cannot hold becomes "?".
    static std::string FromUnicode(const QString& text);

    // How many non-empty texts ToUnicode and FromUnicode have converted since the program started:
    // for tools that check that a path converts nothing.
    static std::uint64_t Conversions();
};

} // namespace classlib
