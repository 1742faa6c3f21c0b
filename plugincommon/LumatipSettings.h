#pragma once

#include <QString>
#include <QStringList>

class LumatipHints;

namespace lumatip {

// The plugins' settings file: an INI file (QSettings) of `property=value` lines, one for
// each property of LumatipHints it sets, such as
//
//   showDelay=500
//   opacity=0.9
//   gradient=0 #fdfdf6, 1 #e9e9d6
//   textFont="Noto Sans,10"
//
// A file is outside input: what it cannot read leaves the property at its default and says so
// in a message, and nothing in it can end the program. A file larger than MaxFileBytes is not
// read at all.
class LumatipSettings {
public:
    // lumatip/lumatip.conf in the user's configuration folder ($XDG_CONFIG_HOME, else
    // ~/.config).
    static QString Path();

    // Sets on `hints` every property `path` gives a good value for. Returns a line "<path>:
    // ..." for each thing it could not use: a missing, unreadable or too large file, one that is
    // no INI file, a bad value, an unknown key; at most MaxMessages of them, then one that counts
    // the rest. Texts from the file appear with their control characters escaped.
    static QStringList Apply(LumatipHints& hints, const QString& path);

    // Apply, with each line a warning of the logging category "lumatip" ("lumatip: <path>:
    // ..."). Nothing it meets goes further than a warning.
    static void Load(LumatipHints& hints, const QString& path) noexcept;

    // The longest delay a file may give, in milliseconds: an hour.
    static constexpr int MaxDelayMs = 3600000;
    // The largest file read, in bytes: a file of every setting takes under one kilobyte, and a
    // gradient of the most stops a gradient takes under twenty.
    static constexpr qint64 MaxFileBytes = 64 * 1024;
    // The most problems told one by one.
    static constexpr qsizetype MaxMessages = 20;
};

} // namespace lumatip
