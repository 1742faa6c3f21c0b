#include "QtTextDraw.h"

#include "Colors.h"
#include "QtTextCache.h"
#include "TDeviceContext.h"

#include <QColor>
#include <QPainter>
#include <QTextDocumentFragment>

namespace classlib {

namespace {

QtTextCache::Shape shapeOf(std::uint32_t format, int width) {
    QtTextCache::Shape shape;
    shape.Rich = (format & QtTextRich) != 0;
    shape.WordBreak = (format & QtTextWordBreak) != 0;
    shape.Direction = (format & QtTextRightToLeft) != 0 ? Qt::RightToLeft : Qt::LeftToRight;
    shape.Width = width;
    return shape;
}

} // namespace

int DrawQtText(classlib::win32::HDC dc, const QString& text, TRect* rect, std::uint32_t format) {
    if (dc == nullptr || rect == nullptr)
        return 0;
    QtTextCache::Entry& entry =
        dc->QtTexts().Find(text, dc->Font(), shapeOf(format, rect->Width()));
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
