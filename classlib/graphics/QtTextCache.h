#pragma once

#include "classlib_export.h"

#include <QFont>
#include <QString>
#include <QTextDocument>
#include <QTextLayout>

#include <array>
#include <cstdint>
#include <memory>

namespace classlib {

// The few Qt texts a device context measured or drew last, each laid out once in its font at its
// width, so that a hint repainted every animation tick neither shapes nor parses its text again.
// Plain text is laid out as Qt's painter lays out a label's text; rich text is a text document.
class CLASSLIB_TEST_EXPORT QtTextCache {
public:
    // What a laid-out text depends on besides its characters and its font. A paragraph takes its
    // direction from its own text, as in Qt's tooltip: a right-to-left one is aligned right.
    struct Shape {
        bool Rich = false;
        bool WordBreak = false;
        int Width = 0; // the width lines wrap at and align in
        friend bool operator==(const Shape&, const Shape&) = default;
    };

    // Where Qt's tooltip label shows a text: the width of its screen, and what the label adds
    // beside the text (its margins and indent), which counts against that width.
    struct TipRoom {
        int ScreenWidth = 0;
        int Padding = 0;
        friend bool operator==(const TipRoom&, const TipRoom&) = default;
    };

    class Entry {
    public:
        // Width of the widest line and height of all lines, in whole pixels.
        int Width() const { return FWidth; }
        int Height() const { return FHeight; }
        // Draws the text with its top-left corner at `origin`, in `color`, as far as it shows
        // within `clip` (in the painter's coordinates, as origin): lines and blocks outside it are
        // not drawn at all, so that a huge text costs what its visible part costs.
        void Draw(QPainter& painter, const QPointF& origin, const QColor& color,
                  const QRectF& clip);
        // The characters a reader gets: rich text without its markup, read from the laid-out
        // document; plain text as it is.
        QString PlainText() const;
        // The shape the text is laid out in now; after FindTip, its width is the one found.
        const Shape& LaidOut() const { return FShape; }

    private:
        friend class QtTextCache;
        // Takes the text in, shaped as `shape`, without laying it out yet.
        void Prepare(const QString& text, const QFont& font, const Shape& shape);
        void LayOut();
        // The text laid out again at another width, from its shaped lines or parsed document.
        void Resize(int width);
        // The text laid out at the width Qt's tooltip label gives it in `room`.
        void FitTip(const TipRoom& room);
        bool FittedTo(const TipRoom& room) const;
        void FitPlainTip(const TipRoom& room);
        void FitRichTip();
        // Plain text on unbroken lines, or broken at word boundaries.
        void SetPlainWrap(bool wrap);
        bool SameText(const QString& text, const QFont& font, const Shape& shape) const;
        void LayOutPlainLines(double lineWidth);
        void LayOutRichWidth();

        QString FText;
        QFont FFont;
        Shape FShape;
        // The room the text was last fitted to as a tooltip, and the width it took there.
        TipRoom FTipRoom;
        int FTipWidth = -1;         // -1: not fitted
        std::uint64_t FLastUse = 0; // 0: never filled
        std::unique_ptr<QTextLayout> FPlain;
        std::unique_ptr<QTextDocument> FRich;
        int FWidth = 0;
        int FHeight = 0;
    };

    // The layout of `text` in `font` shaped as `shape`: kept from an earlier call, laid out again
    // from an entry of the same text at another width (its shaping or its parsed document kept),
    // or made now in place of the entry used least recently.
    Entry& Find(const QString& text, const QFont& font, const Shape& shape);

    // The layout of `text` in `font` at the width Qt's tooltip label would give it in `room`:
    // plain text on unbroken lines unless the label would then be wider than the screen, and
    // wrapped where the label wraps it then; rich text wrapped at the width the label's document
    // takes for it. The entry's LaidOut().Width is that width, so that drawing the text at it (word
    // breaks on) lays nothing out again.
    Entry& FindTip(const QString& text, const QFont& font, bool rich, const TipRoom& room);

    // How many rich texts were parsed into a document, and how many texts (plain or rich) were
    // laid out, since the cache was made: for tools that check that a hint is built once.
    std::uint64_t DocumentsBuilt() const { return FDocumentsBuilt; }
    std::uint64_t Layouts() const { return FLayouts; }

private:
    // The entry that holds `text` laid out as `shape` at any width, or nullptr.
    Entry* SameText(const QString& text, const QFont& font, const Shape& shape);
    // The entry used least recently, taking `text` in now, not yet laid out.
    Entry& Fresh(const QString& text, const QFont& font, const Shape& shape);

    // A hint measures and draws header and body, and the header once more with its suffix.
    static constexpr std::size_t Capacity = 6;
    std::array<Entry, Capacity> FEntries;
    std::uint64_t FClock = 0;
    std::uint64_t FDocumentsBuilt = 0;
    std::uint64_t FLayouts = 0;
};

} // namespace classlib
