#include "QtTextDraw.h"

#include "Colors.h"
#include "QtTextCache.h"
#include "TDeviceContext.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QStyle>
#include <QTextDocumentFragment>

namespace classlib {

namespace {

// Qt's tooltip label: a margin of one pixel besides the style's frame, an indent of one pixel, and
// the frame of Qt's own styles where no QApplication tells the style.
constexpr int TipLabelMargin = 1;
constexpr int TipLabelIndent = 1;
constexpr int DefaultTipFrameWidth = 2;

QtTextCache::Shape shapeOf(std::uint32_t format, int width) {
    QtTextCache::Shape shape;
    shape.Rich = (format & QtTextRich) != 0;
    shape.WordBreak = (format & QtTextWordBreak) != 0;
    shape.Width = width;
    return shape;
}

// What Qt's tooltip label adds beside its text: a margin of one pixel and the style's tooltip
// frame on either side, and an indent of one pixel.
int tipLabelPadding() {
    const bool widgets = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    const int frame = widgets
                          ? QApplication::style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth)
                          : DefaultTipFrameWidth;
    return 2 * (TipLabelMargin + frame) + TipLabelIndent;
}

QtTextCache::Entry& entryFor(classlib::win32::HDC dc, const QString& text, const TRect& rect,
                             std::uint32_t format) {
    if ((format & QtTextTipWidth) == 0)
        return dc->QtTexts().Find(text, dc->Font(), shapeOf(format, rect.Width()));
    return dc->QtTexts().FindTip(text, dc->Font(), (format & QtTextRich) != 0,
                                 {rect.Width(), tipLabelPadding()});
}

} // namespace

int DrawQtText(classlib::win32::HDC dc, const QString& text, TRect* rect, std::uint32_t format) {
    if (dc == nullptr || rect == nullptr)
        return 0;
    QtTextCache::Entry& entry = entryFor(dc, text, *rect, format);
    if ((format & QtTextCalcRect) != 0) {
        rect->Right = rect->Left + entry.Width();
        rect->Bottom = rect->Top + entry.Height();
        return entry.Height();
    }
    QPainter* painter = dc->Painter();
    if (painter == nullptr)
        return entry.Height();
    const QRect area(rect->Left, rect->Top, rect->Width(), rect->Height());
    painter->save();
    painter->setClipRect(area);
    entry.Draw(*painter, QPointF(rect->Left, rect->Top), ColorToQColor(dc->TextColor()), area);
    painter->restore();
    return entry.Height();
}

QString QtDrawnPlainText(classlib::win32::HDC dc, const QString& text, int width,
                         std::uint32_t format) {
    if (dc == nullptr)
        return QtPlainText(text, (format & QtTextRich) != 0);
    return dc->QtTexts().Find(text, dc->Font(), shapeOf(format, width)).PlainText();
}

bool IsQtRichText(const QString& text) {
    return Qt::mightBeRichText(text);
}

QString QtPlainText(const QString& text, bool rich) {
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

} // namespace classlib
