/*
 * Turns a TFont's name, height and styles into a Qt font, and reads the font's published
 * properties from form values. Setters drop the cached Qt font only when a value that feeds it
 * changes, and ToQFont rebuilds it through MakeQFont. MakeQFont installs the face substitutes
 * once, then maps the height: a negative one becomes the em pixel size, zero becomes a default,
 * and a positive one becomes the pixel size whose ascent plus descent comes closest to it. Colour
 * and charset are stored without touching the Qt font.
 */
#include "TFont.h"

#include "Charsets.h"

#include "strings/Exceptions.h"
#include "strings/TCodePage.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace classlib {

using namespace classlib::win32;

namespace {

// The character height used where a font asks for the default size (Height 0).
constexpr int DefaultCharacterHeight = 11;
// Pixel size at which a face's cell height is sampled to map a cell height to a pixel size.
constexpr int CellSamplePixelSize = 100;
// Qt draws no glyph bigger than this; larger heights are held to it.
constexpr int MaxPixelSize = 0x7FFF;
// Cell height per pixel of Noto Sans, for a positive Height when no GUI application runs.
constexpr double NotoSansCellRatio = 1.362;
// The face that stands in for the Windows user-interface faces (Debian's fonts-noto-core).
constexpr const char* StandInFamily = "Noto Sans";
constexpr std::array<const char*, 6> WindowsUiFamilies = {"MS Sans Serif", "Microsoft Sans Serif",
                                                          "MS Shell Dlg",  "MS Shell Dlg 2",
                                                          "Segoe UI",      "Tahoma"};

struct CharsetName {
    std::string_view Name;
    int Value;
};

// charsetFromValue searches these form-file identifiers in order, and an identifier that is not
// listed is rejected.
constexpr std::array<CharsetName, 19> CharsetNames = {{
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},
    {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", GREEK_CHARSET},
    {"TURKISH_CHARSET", TURKISH_CHARSET},
    {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", BALTIC_CHARSET},
    {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
    {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
    {"OEM_CHARSET", OEM_CHARSET},
}};

constexpr int MaxCharset = 255;

[[noreturn]] void invalidPropertyValue() {
    throw EConvertError("Invalid property value");
}

// Qt's font matching asks for these substitutes when a Windows face is missing; set up once.
void installFamilySubstitutes() {
    // A function-local static runs its initializer once, even when the first calls come at the
    // same time, so the substitutions are inserted a single time per process.
    static const bool installed = [] {
        for (const char* family : WindowsUiFamilies)
            QFont::insertSubstitution(QString::fromLatin1(family),
                                      QString::fromLatin1(StandInFamily));
        return true;
    }();
    (void)installed;
}

// The font is taken by value, so setting the pixel size leaves the caller's font alone.
int cellHeightAt(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The pixel size whose ascent plus descent comes closest to `cellHeight` (the smaller on a tie).
int pixelSizeForCellHeight(const QFont& font, int cellHeight) {
    // Without a GUI application no metrics are taken; a cell height of 20 gives 20 / 1.362 + 0.5 =
    // 15.18, so pixel size 15.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return std::max(1, static_cast<int>(cellHeight / NotoSansCellRatio + 0.5));
    QFont sample = font;
    sample.setPixelSize(CellSamplePixelSize);
    const QFontMetricsF metrics(sample);
    // The ratio comes from float metrics at the sample size, and the guess is then checked with
    // the rounded metrics of cellHeightAt.
    const double ratio = (metrics.ascent() + metrics.descent()) / CellSamplePixelSize;
    const int guess = std::max(1, static_cast<int>(cellHeight / ratio + 0.5));
    int best = guess;
    int bestError = std::abs(cellHeightAt(font, guess) - cellHeight);
    // Only guess - 1 and guess + 1 are tried, and sizes below 1 are skipped; on equal error the
    // smaller size wins, so errors of 1 at 14 and at 15 keep 14.
    for (int candidate : {guess - 1, guess + 1}) {
        if (candidate < 1)
            continue;
        const int error = std::abs(cellHeightAt(font, candidate) - cellHeight);
        if (error < bestError || (error == bestError && candidate < best)) {
            best = candidate;
            bestError = error;
        }
    }
    return best;
}

// An integer is returned as given and its 0..255 check is left to SetCharset; an identifier must
// match a table entry exactly, or EConvertError is thrown.
int charsetFromValue(const TPropertyValue& value) {
    if (value.GetKind() == TPropertyValue::Kind::Integer)
        return value.AsInteger();
    const std::string ident = value.AsIdentifier();
    for (const CharsetName& entry : CharsetNames)
        if (entry.Name == ident)
            return entry.Value;
    invalidPropertyValue();
}

TFontStyles stylesFromValue(const TPropertyValue& value) {
    TFontStyles styles;
    // A duplicate identifier only sets the same bit again, while any unknown name rejects the
    // whole set.
    for (const std::string& ident : value.AsSet()) {
        TFontStyle style = fsBold;
        if (!FontStyleFromIdent(ident, style))
            invalidPropertyValue();
        styles = styles << style;
    }
    return styles;
}

} // namespace

bool FontStyleFromIdent(const std::string& ident, TFontStyle& style) {
    static constexpr std::array<std::string_view, 4> names = {"fsBold", "fsItalic", "fsUnderline",
                                                              "fsStrikeOut"};
    // The position in names is cast to TFontStyle, so the array must list the names in the enum's
    // order.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == ident) {
            style = static_cast<TFontStyle>(i);
            return true;
        }
    }
    return false;
}

TFont::TFont() = default;

TFont::~TFont() = default;

void TFont::SetName(const std::string& name) {
    // This also runs when the name is unchanged but a Unicode family was set, so the family is
    // dropped and Family() goes back to converting FName.
    if (name != FName || FFamily) {
        FName = name;
        FFamily.reset();
        FQFont.reset();
    }
}

QString TFont::Family() const {
    return FFamily ? *FFamily : TCodePage::ToUnicode(FName);
}

void TFont::SetFamily(const QString& family) {
    // The new family is compared with the effective family, so setting the same family again keeps
    // the cached Qt font.
    if (family != Family()) {
        FName = TCodePage::FromUnicode(family);
        FFamily = family;
        FQFont.reset();
    }
}

void TFont::SetHeight(int height) {
    if (height != FHeight) {
        FHeight = height;
        FQFont.reset();
    }
}

void TFont::SetStyle(TFontStyles style) {
    if (style != FStyle) {
        FStyle = style;
        FQFont.reset();
    }
}

void TFont::SetCharset(int charset) {
    // A rejected value leaves the stored charset as it was; the Qt font is not reset, because the
    // charset does not feed it.
    if (charset < 0 || charset > MaxCharset)
        throw ERangeError("Charset " + std::to_string(charset) + " is out of range 0..255");
    FCharset = charset;
}

void TFont::Assign(const TPersistent& source) {
    const auto* font = dynamic_cast<const TFont*>(&source);
    if (font == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FName = font->FName;
    FFamily = font->FFamily;
    FHeight = font->FHeight;
    FStyle = font->FStyle;
    FColor = font->FColor;
    FCharset = font->FCharset;
    // The source makes its Qt font once and every copy shares it, so a font assigned on each
    // paint costs no font matching and no allocation.
    FQFont = font->ToQFont();
}

// Values read from a form go through the same setters, and so the same checks, as direct calls.
TPublishedProperties TFont::Published() {
    TPublishedProperties properties;
    properties
        .Value("Charset", [this](const TPropertyValue& v) { SetCharset(charsetFromValue(v)); })
        .Value("Color", [this](const TPropertyValue& v) { SetColor(ColorValue(v)); })
        .Value("Height", [this](const TPropertyValue& v) { SetHeight(v.AsInteger()); })
        .Value("Name", [this](const TPropertyValue& v) { SetName(v.AsString()); })
        .Value("Style", [this](const TPropertyValue& v) { SetStyle(stylesFromValue(v)); });
    return properties;
}

const QFont& TFont::ToQFont() const {
    // FQFont is mutable so that a const font can fill the cache.
    if (!FQFont)
        FQFont = MakeQFont();
    return *FQFont;
}

QFont TFont::MakeQFont() const {
    installFamilySubstitutes();
    QFont font(Family());
    font.setBold(FStyle.Contains(fsBold));
    font.setItalic(FStyle.Contains(fsItalic));
    font.setUnderline(FStyle.Contains(fsUnderline));
    font.setStrikeOut(FStyle.Contains(fsStrikeOut));
    font.setKerning(false);
    // A height of -11 gives pixel size 11 and -40000 is held to MaxPixelSize; a positive height is
    // held to MaxPixelSize before it is mapped as a cell height.
    if (FHeight < 0)
        font.setPixelSize(FHeight < -MaxPixelSize ? MaxPixelSize : -FHeight);
    else if (FHeight == 0)
        font.setPixelSize(DefaultCharacterHeight);
    else
        font.setPixelSize(pixelSizeForCellHeight(font, std::min(FHeight, MaxPixelSize)));
    return font;
}

} // namespace classlib
