/*
 * Reads an INI settings file through QSettings and sets each recognised key's value on a
 * LumatipHints. A static table pairs each key with a description of a good value and a reader that
 * parses the text and calls the property's setter only when parsing succeeds. Apply first checks
 * that the file exists, is readable, is within the size limit and parses, answering with one
 * message at the first failure. After that, each unknown key or refused value becomes a line in
 * Problems, which caps the count. Load runs Apply, logs each line as a warning and stops any
 * exception there.
 */
#include "LumatipSettings.h"

#include "PluginLogging.h"

#include <LumatipHints.h>
#include <ValueRanges.h>

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace lumatip {

namespace {

// Joined to the user's configuration folder in Path(), so the file sits in its own "lumatip"
// subfolder.
constexpr const char* FileName = "lumatip/lumatip.conf";
// A value quoted in a message is cut to this many characters.
constexpr int MaxQuotedChars = 80;

// One property of the file: its key, what a good value looks like (for the message), and how it
// is read into the hints; the reader answers false for a value it cannot use.
struct Entry {
    // Compared without regard to case in entryFor, so "ShowDelay" finds "showDelay".
    const char* Key;
    // Shown after "is not" in the message for a refused value.
    const char* Expected;
    // Answers false without touching the hints, so a refused value leaves the property as it was.
    std::function<bool(LumatipHints&, const QString&)> Read;
};

// Lower-cased first, so "TRUE" and "Yes" count; any other word, the empty text included, gives
// nullopt.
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

std::optional<int> delayFrom(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // Both ends count: 0 and 3600000 pass, -1 and 3600001 are refused, as is any text toInt cannot
    // read as an int.
    if (!ok || value < 0 || value > LumatipSettings::MaxDelayMs)
        return std::nullopt;
    return value;
}

std::optional<QColor> colorFrom(const QString& text) {
    // Takes colour names such as "gray" as well as "#" forms; anything else is invalid.
    const QColor color(text);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

// QFont::toString's forms that every Qt 6 reads: family and size alone, Qt 5's ten or eleven
// fields, Qt 6's sixteen or seventeen (with a style name).
constexpr qsizetype FontFieldsQt5 = 10;
// With the check in fontFrom, the field counts taken are 1, 2, 10, 11, 16 and 17.
constexpr qsizetype FontFieldsQt6 = 16;
constexpr qsizetype FontFieldsMost = 17;
// Fields of Qt 6's form that QFont checks itself, and their ranges.
constexpr qsizetype WeightField = 4;
// Weight and stretch are checked here, so that fromString meets no value it would refuse and
// report on its own.
constexpr int MinWeight = 1;
constexpr int MaxWeight = 1000;
constexpr qsizetype StretchField = 14;
constexpr int MaxStretch = 4000;

// "position colour" pairs, positions 0 to 1: "0 #fdfdf6, 1 #e9e9d6".
std::optional<QGradientStops> gradientFrom(const QString& text) {
    QGradientStops stops;
    // Empty items are skipped, so a trailing comma does no harm; an empty text gives no stops and
    // is refused below.
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // simplified() collapses runs of blanks, so "0   #fff" splits into exactly two parts.
        const QStringList parts = item.simplified().split(QLatin1Char(' '));
        bool ok = false;
        // value() gives an empty string for a missing part, so a short item fails on its number or
        // colour instead of indexing past the end.
        const qreal position = parts.value(0).toDouble(&ok);
        const std::optional<QColor> color = colorFrom(parts.value(1));
        // The negated test also refuses NaN. "0.5 red" passes, while "1.5 red" or "0.5 red blue"
        // refuses the whole gradient, not just that item.
        if (parts.size() != 2 || !ok || !(position >= 0 && position <= 1) || !color)
            return std::nullopt;
        stops.append({position, *color});
    }
    // An empty list, or one with more than MaxStops stops, is refused.
    if (stops.isEmpty() || stops.size() > ValueRanges::MaxStops)
        return std::nullopt;
    return stops;
}

bool sizeInRange(const QFont& font) {
    // A positive pixel size means the font is sized in pixels; otherwise its point size is
    // checked.
    if (font.pixelSize() > 0)
        return font.pixelSize() >= ValueRanges::MinFontPixels &&
               font.pixelSize() <= ValueRanges::MaxFontPixels;
    const qreal points = font.pointSizeF();
    return points >= ValueRanges::MinFontPoints && points <= ValueRanges::MaxFontPoints;
}

// Whether a field of Qt 6's form holds an integer QFont takes without a word of its own.
bool fieldInRange(const QStringList& fields, qsizetype index, int low, int high) {
    bool ok = false;
    // Only called once count is at least 16, so indexes 4 and 14 exist.
    const int value = fields.at(index).toInt(&ok);
    return ok && value >= low && value <= high;
}

// QFont::fromString says what it refuses on its own; the file's message says it once instead.
std::optional<QFont> fontFrom(const QString& text) {
    const QStringList fields = text.split(QLatin1Char(','));
    const qsizetype count = fields.size();
    // split always yields at least one field, so first() is safe. For example, 5 fields are
    // refused, 11 are taken, 12 to 15 are refused, and so is 18.
    if (fields.first().trimmed().isEmpty() || (count > 2 && count < FontFieldsQt5) ||
        (count > FontFieldsQt5 + 1 && count < FontFieldsQt6) || count > FontFieldsMost)
        return std::nullopt;
    if (count >= FontFieldsQt6 && (!fieldInRange(fields, WeightField, MinWeight, MaxWeight) ||
                                   !fieldInRange(fields, StretchField, 0, MaxStretch)))
        return std::nullopt;
    // A size Qt would pass over as unset is no size either.
    bool sized = true;
    // A single field counts as sized, leaving the size check to sizeInRange; "abc" or "inf" as the
    // second field is refused here.
    const double size = count > 1 ? fields.at(1).toDouble(&sized) : 0.0;
    if (!sized || !std::isfinite(size))
        return std::nullopt;
    QFont font;
    // The family must be more than blanks, and the size must lie within ValueRanges.
    if (!font.fromString(text) || font.family().trimmed().isEmpty() || !sizeInRange(font))
        return std::nullopt;
    return font;
}

// T is deduced from the parser's return type, and set is a member pointer to the setter that gets
// the parsed value.
template <class T, class Setter>
std::function<bool(LumatipHints&, const QString&)> reader(std::optional<T> (*parse)(const QString&),
                                                          Setter set) {
    // Both captures are plain pointers, copied into the closure, so the table can hold the closure
    // for the program's life.
    return [parse, set](LumatipHints& hints, const QString& text) {
        const std::optional<T> value = parse(text);
        if (value)
            (hints.*set)(*value);
        return value.has_value();
    };
}

const std::vector<Entry>& entries() {
    // Built once, on the first call; order does not matter, as lookup goes by key.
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
             // The negated range test also refuses NaN.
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
             // "Vertical" or "HORIZONTAL" count; the lowered text is what gets compared.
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

// Keys under an INI [section] arrive as "section/key", so they match no entry and are reported as
// unknown.
const Entry* entryFor(const QString& key) {
    for (const Entry& entry : entries())
        if (key.compare(QLatin1String(entry.Key), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

// QSettings reads a value with commas as a list; the file means the text as written.
QString textOf(const QVariant& value) {
    // An unquoted "0 #fdfdf6, 1 #e9e9d6" arrives as two strings; joining them with ", " gives the
    // parsers back the comma-separated text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString().trimmed();
}

// A text from the file as a message shows it: control characters and the marks that turn text
// around written as escapes, so that nothing from the file acts on the terminal; a long one cut.
QString quoted(const QString& text) {
    QString shown;
    // Escaping happens on the cut text, so the 80-character limit counts source characters, not
    // escapes.
    const QString cut = text.left(MaxQuotedChars);
    for (const QChar c : cut) {
        const char16_t u = c.unicode();
        // Covers the embedding and override marks and the isolates.
        const bool bidi = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        if (c.category() == QChar::Other_Control || bidi || c.isSurrogate())
            shown += u <= 0xFF ? QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'))
                               : QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    // The "..." marks only text that was actually cut.
    if (text.size() > MaxQuotedChars)
        shown += QStringLiteral("...");
    return shown;
}

QString message(const QString& path, const QString& what) {
    // The path goes through quoted() as well, since it may come from the environment.
    return QStringLiteral("%1: %2").arg(quoted(path), what);
}

// The lines of one reading: one per problem up to MaxMessages, then one that counts the rest.
class Problems {
public:
    explicit Problems(QString path) : FPath(std::move(path)) {}
    // The first MaxMessages problems are kept in full; later ones are only counted.
    void Add(const QString& what) {
        if (FLines.size() < LumatipSettings::MaxMessages)
            FLines.append(message(FPath, what));
        else
            ++FUntold;
    }
    // With 25 problems, this gives 20 lines plus "5 more problems not shown", so at most
    // MaxMessages + 1 lines.
    QStringList Lines() const {
        QStringList lines = FLines;
        if (FUntold > 0)
            lines.append(message(FPath, QStringLiteral("%1 more problems not shown").arg(FUntold)));
        return lines;
    }

private:
    QString FPath;
    QStringList FLines;
    qsizetype FUntold = 0;
};

} // namespace

QString LumatipSettings::Path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + QLatin1String(FileName);
}

QStringList LumatipSettings::Apply(LumatipHints& hints, const QString& path) {
    // Each early return below sets nothing on the hints.
    const QFileInfo file(path);
    if (!file.exists())
        return {message(path, QStringLiteral("no settings file; hints take the desktop's look"))};
    if (!file.isFile() || !file.isReadable())
        return {message(path, QStringLiteral("cannot be read; hints take the desktop's look"))};
    // Checked before QSettings opens the file, so an oversized file is never parsed.
    if (file.size() > MaxFileBytes)
        return {message(path, QStringLiteral("is %1 bytes, more than the %2 a settings file may "
                                             "hold; hints take the desktop's look")
                                  .arg(file.size())
                                  .arg(MaxFileBytes))};
    // Read as INI whatever the file's extension.
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return {message(path, QStringLiteral("is not a settings file of key=value lines; hints "
                                             "take the desktop's look"))};
    Problems problems(path);
    for (const QString& key : settings.allKeys()) {
        const Entry* entry = entryFor(key);
        if (entry == nullptr) {
            problems.Add(QStringLiteral("unknown setting \"%1\" left alone").arg(quoted(key)));
            continue;
        }
        const QString text = textOf(settings.value(key));
        // A refused value keeps whatever the property held before; the message quotes the value
        // and names what was expected.
        if (!entry->Read(hints, text))
            problems.Add(
                QStringLiteral("%1=%2 is not %3; the default stays")
                    .arg(QLatin1String(entry->Key), quoted(text), QLatin1String(entry->Expected)));
    }
    return problems.Lines();
}

// noexcept holds because every exception is caught below; properties set before a throw stay set.
void LumatipSettings::Load(LumatipHints& hints, const QString& path) noexcept {
    try {
        for (const QString& line : Apply(hints, path))
            qCWarning(lcLumatipPlugins, "%s", qUtf8Printable(line));
    } catch (const std::exception& e) {
        qCWarning(lcLumatipPlugins, "%s: could not be read (%s); hints take what was set before",
                  qUtf8Printable(quoted(path)), e.what());
    } catch (...) {
        qCWarning(lcLumatipPlugins, "%s: could not be read; hints take what was set before",
                  qUtf8Printable(quoted(path)));
    }
}

} // namespace lumatip
