#include "QtTextCache.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace classlib {

namespace {

// Qt lays a line it does not wrap out at this width.
constexpr double UnboundedLineWidth = 0x01000000;
// Qt's tooltip label first tries lines this many average characters wide for a text it wraps...
constexpr int TipLineCharacters = 80;
// ...then half that width where the text takes fewer lines than this, and a quarter where it
// takes fewer than QuarterWidthLines at half.
constexpr int HalfWidthLines = 4;
constexpr int QuarterWidthLines = 2;
// A label's plain text has its tab stops this many widths of "x" apart.
constexpr int TabStopCharacters = 8;

// A rich text's paragraphs each run in the direction of their own text, their lines aligned to
// its start: the document mirrors an alignment that is not absolute, as in Qt's tooltip.
QTextOption richOptionFor(const QtTextCache::Shape& shape) {
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setWrapMode(shape.WordBreak ? QTextOption::WordWrap : QTextOption::NoWrap);
    return option;
}

// A plain text runs, and aligns its lines, in the direction of its first letters, as Qt's label
// aligns it, and expands its tabs to stops eight "x" apart. A text layout does not mirror its
// alignment, so it is set for the direction.
QTextOption plainOptionFor(const QtTextCache::Shape& shape, const QString& text,
                           const QFont& font) {
    const bool rightToLeft = text.isRightToLeft();
    QTextOption option(rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(shape.WordBreak ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setTabStopDistance(static_cast<double>(
        std::lround(QFontMetricsF(font).horizontalAdvance(QLatin1Char('x')) * TabStopCharacters)));
    return option;
}

// Qt's painter breaks a label's lines at LF and shows a CR as a blank; a right-to-left text's
// tab is a blank too, as Qt's label measures it.
QString asPainterText(QString text) {
    const bool blankTabs = text.isRightToLeft();
    for (QChar& c : text) {
        if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
        else if (c == QLatin1Char('\r') || (blankTabs && c == QLatin1Char('\t')))
            c = QLatin1Char(' ');
    }
    return text;
}

int wholePixels(double value) {
    return static_cast<int>(std::ceil(value));
}

} // namespace

void QtTextCache::Entry::Prepare(const QString& text, const QFont& font, const Shape& shape) {
    FText = text;
    FFont = font;
    FShape = shape;
    FTipWidth = -1;
    FPlain.reset();
    FRich.reset();
    FWidth = 0;
    FHeight = 0;
    // The empty text has no line, as an empty header takes no room above the body.
    if (text.isEmpty())
        return;
    if (shape.Rich) {
        FRich = std::make_unique<QTextDocument>();
        FRich->setDocumentMargin(0);
        FRich->setDefaultFont(FFont);
        FRich->setDefaultTextOption(richOptionFor(FShape));
        FRich->setHtml(FText);
        return;
    }
    FPlain = std::make_unique<QTextLayout>(asPainterText(FText), FFont);
    FPlain->setTextOption(plainOptionFor(FShape, FText, FFont));
}

void QtTextCache::Entry::LayOut() {
    if (FPlain)
        LayOutPlainLines(FShape.Width);
    else if (FRich)
        LayOutRichWidth();
}

void QtTextCache::Entry::Resize(int width) {
    // Fitted as a tooltip, plain text may have been set on unbroken lines; at a width of the
    // caller's it wraps at that width again.
    if (FPlain && FTipWidth >= 0)
        FPlain->setTextOption(plainOptionFor(FShape, FText, FFont));
    FTipWidth = -1;
    FShape.Width = width;
    LayOut();
}

bool QtTextCache::Entry::FittedTo(const TipRoom& room) const {
    return FTipWidth >= 0 && FTipRoom == room && FShape.Width == FTipWidth;
}

void QtTextCache::Entry::FitTip(const TipRoom& room) {
    FTipRoom = room;
    if (FPlain)
        FitPlainTip(room);
    else if (FRich)
        FitRichTip();
    FTipWidth = FShape.Width;
}

// As Qt's tooltip label sizes plain text: on unbroken lines where the label fits the screen so,
// else wrapped at 80 average characters, narrowed to a half and a quarter of that for a text of
// few lines. The lines are not laid out again at the width found: each line fits in it as it is,
// and left-aligned lines stand where they stood. Right-aligned ones move, so they are.
void QtTextCache::Entry::FitPlainTip(const TipRoom& room) {
    SetPlainWrap(false);
    LayOutPlainLines(UnboundedLineWidth);
    if (FWidth + room.Padding > room.ScreenWidth) {
        SetPlainWrap(true);
        const QFontMetrics metrics(FFont);
        const int width = metrics.averageCharWidth() * TipLineCharacters - room.Padding;
        LayOutPlainLines(width);
        if (FHeight < HalfWidthLines * metrics.lineSpacing() && FWidth > width / 2)
            LayOutPlainLines(width / 2);
        if (FHeight < QuarterWidthLines * metrics.lineSpacing() && FWidth > width / 4)
            LayOutPlainLines(width / 4);
    }
    FShape.Width = FWidth;
    if (FText.isRightToLeft())
        LayOutPlainLines(FShape.Width);
}

// As Qt's label sizes the rich text of a tooltip, which it always wraps: at the width
// QTextDocument::adjustSize finds for it, in whole pixels, and as wide as that.
void QtTextCache::Entry::FitRichTip() {
    FRich->adjustSize();
    FShape.Width = wholePixels(FRich->size().width());
    LayOutRichWidth();
    // Content that will not narrow to it (a table of its own width) widens it.
    if (FWidth > FShape.Width) {
        FShape.Width = FWidth;
        LayOutRichWidth();
    }
    FWidth = FShape.Width;
}

void QtTextCache::Entry::SetPlainWrap(bool wrap) {
    QTextOption option = plainOptionFor(FShape, FText, FFont);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    // Unbroken lines count their trailing blanks, as Qt's label measures them.
    if (!wrap)
        option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    FPlain->setTextOption(option);
}

// Same characters, font, kind and wrapping: only the width may differ.
bool QtTextCache::Entry::SameText(const QString& text, const QFont& font,
                                  const Shape& shape) const {
    return FLastUse != 0 && FShape.Rich == shape.Rich && FShape.WordBreak == shape.WordBreak &&
           FText == text && FFont == font;
}

// Lines one below the other with the font's leading between them, each starting on a whole
// pixel, as Qt's painter sets out a label's text. The shaping of an earlier layout is kept.
void QtTextCache::Entry::LayOutPlainLines(double lineWidth) {
    const double leading = QFontMetricsF(FFont).leading();
    double height = -leading;
    double width = 0;
    FPlain->beginLayout();
    for (QTextLine line = FPlain->createLine(); line.isValid(); line = FPlain->createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    FPlain->endLayout();
    FWidth = wholePixels(width);
    FHeight = wholePixels(height);
}

void QtTextCache::Entry::LayOutRichWidth() {
    FRich->setTextWidth(FShape.WordBreak ? FShape.Width : -1);
    FWidth = wholePixels(FRich->idealWidth());
    FHeight = wholePixels(FRich->size().height());
}

void QtTextCache::Entry::Draw(QPainter& painter, const QPointF& origin, const QColor& color,
                              const QRectF& clip) {
    if (FPlain) {
        painter.setPen(color);
        FPlain->draw(&painter, origin, {}, clip);
        return;
    }
    if (!FRich)
        return;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, color);
    context.clip = clip.translated(-origin);
    painter.save();
    painter.translate(origin);
    FRich->documentLayout()->draw(&painter, context);
    painter.restore();
}

QString QtTextCache::Entry::PlainText() const {
    return FRich ? FRich->toPlainText() : FText;
}

QtTextCache::Entry& QtTextCache::Find(const QString& text, const QFont& font, const Shape& shape) {
    ++FClock;
    Entry* entry = SameText(text, font, shape);
    if (entry == nullptr) {
        entry = &Fresh(text, font, shape);
        entry->LayOut();
    } else if (entry->FShape.Width != shape.Width) {
        entry->Resize(shape.Width);
        ++FLayouts;
    }
    entry->FLastUse = FClock;
    return *entry;
}

QtTextCache::Entry& QtTextCache::FindTip(const QString& text, const QFont& font, bool rich,
                                         const TipRoom& room) {
    ++FClock;
    Shape shape;
    shape.Rich = rich;
    shape.WordBreak = true;
    Entry* entry = SameText(text, font, shape);
    if (entry == nullptr)
        entry = &Fresh(text, font, shape);
    else if (!entry->FittedTo(room))
        ++FLayouts;
    if (!entry->FittedTo(room))
        entry->FitTip(room);
    entry->FLastUse = FClock;
    return *entry;
}

QtTextCache::Entry* QtTextCache::SameText(const QString& text, const QFont& font,
                                          const Shape& shape) {
    for (Entry& entry : FEntries)
        if (entry.SameText(text, font, shape))
            return &entry;
    return nullptr;
}

QtTextCache::Entry& QtTextCache::Fresh(const QString& text, const QFont& font, const Shape& shape) {
    Entry* leastRecent = &FEntries.front();
    for (Entry& entry : FEntries)
        if (entry.FLastUse < leastRecent->FLastUse)
            leastRecent = &entry;
    leastRecent->Prepare(text, font, shape);
    if (!text.isEmpty()) {
        ++FLayouts;
        FDocumentsBuilt += shape.Rich ? 1 : 0;
    }
    return *leastRecent;
}

} // namespace classlib
