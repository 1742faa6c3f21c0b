#pragma once

#include <QString>
#include <QStringList>

class LumatipHints;

namespace lumatip {

// The style plugin's settings file: an INI file (QSettings) of `property=value` lines, one for
// each property of LumatipHints it sets, such as
//
//   showDelay=500
//   opacity=0.9
//   gradient=0 #fdfdf6, 1 #e9e9d6
//   textFont="Noto Sans,10"
//
// A file is outside input: what it cannot read leaves the property at its default and says so
// in a message, and nothing in it can end the program.
class LumatipSettings {
public:
    // lumatip/lumatip.conf in the user's configuration folder ($XDG_CONFIG_HOME, else
    // ~/.config).
    static QString Path();

    // Sets on `hints` every property `path` gives a good value for. Returns a line for stderr
    // for each thing it could not use: a missing or unreadable file, one that is no INI file, a
    // bad value, an unknown key.
    static QStringList Apply(LumatipHints& hints, const QString& path);

    // The longest delay a file may give, in milliseconds: an hour.
    static constexpr int MaxDelayMs = 3600000;
};

} // namespace lumatip
