/*
 * Reads the lumatip settings file into a LumatipHints object through a table that pairs each known
 * key with the wording of a good value and a reader. Each reader parses the text and calls the
 * matching setter only when parsing succeeds. Apply first checks that the file exists, is a
 * readable file and parses as INI, then walks every key. An unknown key, or a value its reader
 * refuses, adds one message line and leaves that property as it was. The table is built on first
 * use and reused by later calls.
 */
#include "LumatipSettings.h"

#include <LumatipHints.h>

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QSettings>
#include <QStandardPaths>

#include <functional>
#include <optional>
#include <vector>

namespace lumatip {

namespace {

// Relative to the generic configuration folder; Path() puts a slash in front of it.
constexpr const char* FileName = "lumatip/lumatip.conf";

// One property of the file: its key, what a good value looks like (for the message), and how it
// is read into the hints; the reader answers false for a value it cannot use.
struct Entry {
    const char* Key;
    const char* Expected;
    std::function<bool(LumatipHints&, const QString&)> Read;
};

// The comparison ignores case because of toLower: "Yes" and "ON" give true, "Off" gives false, and
// anything else, such as "2" or an empty string, gives nullopt.
std::optional<bool> boolFrom(const QString& text) {
    const QString t = text.toLower();
    if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on") ||
        t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("off") ||
        t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// Both ends are allowed: "0" and "3600000" pass, while "-1", "3600001", "1.5" and "500ms" all give
// nullopt.
std::optional<int> delayFrom(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || value > LumatipSettings::MaxDelayMs)
        return std::nullopt;
    return value;
}

// QColor accepts the forms its constructor parses, such as "#808080" or "gray"; anything else
// leaves it invalid.
std::optional<QColor> colorFrom(const QString& text) {
    const QColor color(text);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

// "position colour" pairs, positions 0 to 1: "0 #fdfdf6, 1 #e9e9d6".
std::optional<QGradientStops> gradientFrom(const QString& text) {
    // One bad pair refuses the whole gradient, so no partial set of stops ever reaches the hints.
    QGradientStops stops;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // simplified() trims and collapses runs of spaces, so " 1   #e9e9d6" splits into exactly
        // two parts.
        const QStringList parts = item.simplified().split(QLatin1Char(' '));
        bool ok = false;
        // value() returns an empty string past the end, so a one-word item reads an empty colour
        // here and is then refused by the size test.
        const qreal position = parts.value(0).toDouble(&ok);
        const std::optional<QColor> color = colorFrom(parts.value(1));
        if (parts.size() != 2 || !ok || position < 0 || position > 1 || !color)
            return std::nullopt;
        stops.append({position, *color});
    }
    if (stops.isEmpty())
        return std::nullopt;
    return stops;
}

std::optional<QFont> fontFrom(const QString& text) {
    QFont font;
    // fromString can succeed while leaving no family, as for a bare ",10"; such a font is refused
    // too.
    if (!font.fromString(text) || font.family().isEmpty())
        return std::nullopt;
    return font;
}

// T comes from the parser's return type: reader(delayFrom, &LumatipHints::setShowDelay) makes a
// reader that parses an int and calls setShowDelay(int).
template <class T, class Setter>
std::function<bool(LumatipHints&, const QString&)> reader(std::optional<T> (*parse)(const QString&),
                                                          Setter set) {
    return [parse, set](LumatipHints& hints, const QString& text) {
        const std::optional<T> value = parse(text);
        if (value)
            (hints.*set)(*value);
        // False means nothing was set, and Apply turns that into a message.
        return value.has_value();
    };
}

const std::vector<Entry>& entries() {
    // Function-local static: it is built on the first call to entries() and shared by every later
    // Apply.
    static const std::vector<Entry> table = {
        {"enabled", "true or false", reader(boolFrom, &LumatipHints::setEnabled)},
        {"showDelay", "milliseconds, 0 to 3600000", reader(delayFrom, &LumatipHints::setShowDelay)},
        {"hideDelay", "milliseconds, 0 to 3600000", reader(delayFrom, &LumatipHints::setHideDelay)},
        {"expandDelay", "milliseconds, 0 to 3600000",
         reader(delayFrom, &LumatipHints::setExpandDelay)},
        {"opacity", "a number from 0 to 1",
         [](LumatipHints& hints, const QString& text) {
             bool ok = false;
             const double value = text.toDouble(&ok);
             // The range test is negated instead of written as value < 0 || value > 1, so a NaN,
             // which fails both comparisons, is also refused.
             if (!ok || !(value >= 0 && value <= 1))
                 return false;
             hints.setOpacity(value);
             return true;
         }},
        {"smart", "true or false", reader(boolFrom, &LumatipHints::setSmart)},
        {"rounded", "true or false", reader(boolFrom, &LumatipHints::setRounded)},
        {"shadow", "true or false", reader(boolFrom, &LumatipHints::setShadow)},
        {"frame", "true or false", reader(boolFrom, &LumatipHints::setFrame)},
        {"frameColor", "a colour such as #808080 or gray",
         reader(colorFrom, &LumatipHints::setFrameColor)},
        {"gradient", "position-colour pairs such as 0 #ffffff, 1 #e0e0e0",
         reader(gradientFrom, &LumatipHints::setGradient)},
        {"gradientOrientation", "vertical or horizontal",
         [](LumatipHints& hints, const QString& text) {
             // Case-insensitive: "Vertical" and "HORIZONTAL" pass.
             const QString t = text.toLower();
             if (t != QLatin1String("vertical") && t != QLatin1String("horizontal"))
                 return false;
             hints.setGradientOrientation(t == QLatin1String("vertical") ? Qt::Vertical
                                                                         : Qt::Horizontal);
             return true;
         }},
        {"headerFont", "a font such as \"Noto Sans,10\"",
         reader(fontFrom, &LumatipHints::setHeaderFont)},
        {"textFont", "a font such as \"Noto Sans,10\"",
         reader(fontFrom, &LumatipHints::setTextFont)},
        {"textColor", "a colour such as #202020 or black",
         reader(colorFrom, &LumatipHints::setTextColor)},
        {"headerColor", "a colour such as #202020 or black",
         reader(colorFrom, &LumatipHints::setHeaderColor)},
    };
    return table;
}

// A linear search that ignores case, so "ShowDelay" in the file finds showDelay. A key inside an
// INI [section] reaches this as "section/key" and matches nothing.
const Entry* entryFor(const QString& key) {
    for (const Entry& entry : entries())
        if (key.compare(QLatin1String(entry.Key), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

// QSettings reads a value with commas as a list; the file means the text as written.
QString textOf(const QVariant& value) {
    // For example, gradient=0 #fdfdf6, 1 #e9e9d6 arrives as two list items. They are joined back
    // with ", ", which gradientFrom splits again, and the message then shows the value much as it
    // was written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString().trimmed();
}

// Gives "lumatip: <path>: <what>", one line for stderr.
QString message(const QString& path, const QString& what) {
    return QStringLiteral("lumatip: %1: %2").arg(path, what);
}

} // namespace

QString LumatipSettings::Path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + QLatin1String(FileName);
}

// Each early return yields a single message and touches no property of `hints`.
QStringList LumatipSettings::Apply(LumatipHints& hints, const QString& path) {
    const QFileInfo file(path);
    if (!file.exists())
        return {message(path, QStringLiteral("no settings file; hints take the desktop's look"))};
    if (!file.isFile() || !file.isReadable())
        return {message(path, QStringLiteral("cannot be read; hints take the desktop's look"))};
    QSettings settings(path, QSettings::IniFormat);
    // A file that is not valid INI shows up here as FormatError, after QSettings has read it in
    // its constructor.
    if (settings.status() != QSettings::NoError)
        return {message(path, QStringLiteral("is not a settings file of key=value lines; hints "
                                             "take the desktop's look"))};
    QStringList messages;
    for (const QString& key : settings.allKeys()) {
        const Entry* entry = entryFor(key);
        // An unknown key is reported and skipped, so the remaining keys are still applied.
        if (entry == nullptr) {
            messages.append(
                message(path, QStringLiteral("unknown setting \"%1\" left alone").arg(key)));
            continue;
        }
        const QString text = textOf(settings.value(key));
        // On a refused value the setter is never called, and the earlier value, the default unless
        // set otherwise, stays.
        if (!entry->Read(hints, text))
            messages.append(message(
                path, QStringLiteral("%1=%2 is not %3; the default stays")
                          .arg(QLatin1String(entry->Key), text, QLatin1String(entry->Expected))));
    }
    return messages;
}

} // namespace lumatip
