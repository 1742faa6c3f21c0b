#pragma once

#include "classlib_export.h"

#include "Colors.h"
#include "TFontStyles.h"
#include "objects/TPersistent.h"

#include <QFont>

#include <optional>
#include <string>

namespace classlib {

// A font as the class library describes it: face name, height, styles, colour and character set.
// Copying a font (Assign) copies every attribute. The Qt font for drawing is made on demand and
// kept until an attribute changes.
class CLASSLIB_EXPORT TFont : public TPersistent {
public:
    TFont();
    ~TFont() override;

    // The face name ("MS Sans Serif"); Windows user-interface faces are drawn with Noto Sans.
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    // The face name in Unicode, whole even where the code page cannot hold it (Name() then reads
    // it with the code page's replacement). A name set through SetName reads back converted.
    QString Family() const;
    void SetFamily(const QString& family);

    // Negative: the character height in pixels (the em size). Positive: the cell height, ascent
    // plus descent, in pixels. 0: the default size.
    int Height() const { return FHeight; }
    void SetHeight(int height);

    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);

    // The text colour; a system colour is resolved where the text is drawn.
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }

    // The character set, stored only (0..255): glyph choice does not depend on it, since text
    // reaches Qt as Unicode. Form files name it ("RUSSIAN_CHARSET").
    int Charset() const { return FCharset; }
    static constexpr int DefaultCharset = 1;
    void SetCharset(int charset);

    // Copies every attribute of another TFont; any other source raises EConvertError.
    void Assign(const TPersistent& source) override;

    // Charset, Color, Height, Name and Style, as form files store them.
    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TFont"; }

    // The Qt font for name, height and styles, made once per change of them. Kerning is off, as
    // in the platform's text operations, so that a text measures as the sum of its pieces.
    const QFont& ToQFont() const;

private:
    QFont MakeQFont() const;

    std::string FName = "MS Sans Serif";
    // Set only by SetFamily: the name as Unicode gave it.
    std::optional<QString> FFamily;
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    int FCharset = DefaultCharset;
    mutable std::optional<QFont> FQFont;
};

} // namespace classlib
