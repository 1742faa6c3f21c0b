#include "QtTextCache.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace classlib {

namespace {

// Where the lines of a paragraph go in that direction: a left-aligned Qt label mirrors its
// alignment in a right-to-left layout.
Qt::Alignment visualLeft(Qt::LayoutDirection direction) {
    return direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
}

QTextOption optionFor(const QtTextCache::Shape& shape) {
    QTextOption option(visualLeft(shape.Direction));
    option.setTextDirection(shape.Direction);
    option.setWrapMode(shape.WordBreak ? QTextOption::WordWrap : QTextOption::NoWrap);
    return option;
}

// Qt's painter breaks a label's lines at LF and shows a CR as a blank.
QString asPainterText(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
        else if (c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

int wholePixels(double value) {
    return static_cast<int>(std::ceil(value));
}

} // namespace

void QtTextCache::Entry::Fill(const QString& text, const QFont& font, const Shape& shape) {
    FText = text;
    FFont = font;
    FShape = shape;
    FPlain.reset();
    FRich.reset();
    FWidth = 0;
    FHeight = 0;
    // The empty text has no line, as an empty header takes no room above the body.
    if (text.isEmpty())
        return;
    if (shape.Rich) {
        LayOutRich();
        return;
    }
    FPlain = std::make_unique<QTextLayout>(asPainterText(FText), FFont);
    FPlain->setTextOption(optionFor(FShape));
    LayOutPlainLines();
}

void QtTextCache::Entry::Resize(int width) {
    FShape.Width = width;
    if (FPlain)
        LayOutPlainLines();
    else if (FRich)
        LayOutRichWidth();
}

// Same characters, font, kind, direction and wrapping: only the width may differ.
bool QtTextCache::Entry::SameText(const QString& text, const QFont& font,
                                  const Shape& shape) const {
    return FLastUse != 0 && FShape.Rich == shape.Rich && FShape.WordBreak == shape.WordBreak &&
           FShape.Direction == shape.Direction && FText == text && FFont == font;
}

// Lines one below the other with the font's leading between them, each starting on a whole
// pixel, as Qt's painter sets out a label's text. The shaping of an earlier layout is kept.
void QtTextCache::Entry::LayOutPlainLines() {
    const double leading = QFontMetricsF(FFont).leading();
    double height = -leading;
    double width = 0;
    FPlain->beginLayout();
    for (QTextLine line = FPlain->createLine(); line.isValid(); line = FPlain->createLine()) {
        line.setLineWidth(FShape.Width);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    FPlain->endLayout();
    FWidth = wholePixels(width);
    FHeight = wholePixels(height);
}

void QtTextCache::Entry::LayOutRich() {
    FRich = std::make_unique<QTextDocument>();
    FRich->setDocumentMargin(0);
    FRich->setDefaultFont(FFont);
    FRich->setDefaultTextOption(optionFor(FShape));
    FRich->setHtml(FText);
    LayOutRichWidth();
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
    Entry* leastRecent = &FEntries.front();
    for (Entry& entry : FEntries) {
        if (entry.SameText(text, font, shape)) {
            entry.FLastUse = FClock;
            if (entry.FShape.Width != shape.Width) {
                entry.Resize(shape.Width);
                ++FLayouts;
            }
            return entry;
        }
        if (entry.FLastUse < leastRecent->FLastUse)
            leastRecent = &entry;
    }
    leastRecent->Fill(text, font, shape);
    leastRecent->FLastUse = FClock;
    if (!text.isEmpty()) {
        ++FLayouts;
        FDocumentsBuilt += shape.Rich ? 1 : 0;
    }
    return *leastRecent;
}

} // namespace classlib
