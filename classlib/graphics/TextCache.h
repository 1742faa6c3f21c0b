#pragma once

#include "classlib_export.h"

#include "Colors.h"
#include "TextLayout.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPen>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace classlib {

// The few texts a device context measured or drew last, each laid out in its font with the glyphs
// of its lines, so that a paint repeated every animation tick neither shapes nor allocates. A
// hint paints two texts (header and body) in two fonts; the cache keeps a few more than that.
class CLASSLIB_TEST_EXPORT TextCache {
public:
    // One text, 8-bit or Unicode, laid out in one font.
    class Entry {
    public:
        TextLayout Layout;
        int Ascent = 0;
        int LineHeight = 0;      // ascent + descent
        int UnderlineOffset = 0; // from the baseline down to the underline's top row
        int UnderlineThickness = 1;

        // The glyphs of laid-out line `index`, positioned from the line's left edge with the
        // baseline at Ascent; made again only when the line's range changed.
        const QList<QGlyphRun>& GlyphsOf(std::size_t index, const TextLayout::Line& line);

        // A pen of that colour (0x00BBGGRR), kept while the colour stays the same.
        const QPen& PenFor(TColor color);

    private:
        friend class TextCache;

        struct LineGlyphs {
            int Start = -1;
            int Length = 0;
            QList<QGlyphRun> Runs;
        };

        void Fill(std::string_view text, const QFont& font, bool prefix);
        void Fill(QStringView text, const QFont& font, bool prefix);
        void LayOut(const QFont& font, bool prefix);
        QList<QGlyphRun> RunsOf(QStringView text) const;

        std::string FText; // the 8-bit text, where it came as one
        QString FUnicode;  // the text as laid out
        bool FFromBytes = false;
        QFont FFont;
        QRawFont FRawFont;         // the font's own glyphs, for its tab glyph
        QList<quint32> FTabGlyphs; // the font's glyph for a tab; empty if it has none
        double FTabAdvance = 0;    // what a tab advances, as the font's glyph for it
        bool FPrefix = false;
        std::uint64_t FLastUse = 0; // 0: never filled
        std::vector<LineGlyphs> FGlyphs;
        QPen FPen;
        TColor FPenColor = -1;
    };

    // The layout of `text` in `font` (with or without the mnemonic prefix): kept from an earlier
    // call, or made now in place of the entry used least recently.
    Entry& Find(std::string_view text, const QFont& font, bool prefix);
    // The same for a Unicode text.
    Entry& Find(QStringView text, const QFont& font, bool prefix);

private:
    template <class Text> Entry& FindOrFill(Text text, const QFont& font, bool prefix);
    static bool Holds(const Entry& entry, std::string_view text);
    static bool Holds(const Entry& entry, QStringView text);

    static constexpr std::size_t Capacity = 4;

    std::array<Entry, Capacity> FEntries;
    std::uint64_t FClock = 0;
};

} // namespace classlib
