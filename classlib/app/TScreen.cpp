#include "TScreen.h"

#include "strings/Exceptions.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QRect primaryGeometry() {
    const QScreen* screen =
        QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    if (screen == nullptr)
        throw EOSError("A call to an OS function failed");
    return screen->geometry();
}

} // namespace

TRect TScreen::MonitorRect(TPoint point) const {
    const QScreen* screen = QGuiApplication::instance() != nullptr
                                ? QGuiApplication::screenAt(QPoint(point.X, point.Y))
                                : nullptr;
    const QRect area = screen != nullptr ? screen->geometry() : primaryGeometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

int TScreen::Width() const {
    return primaryGeometry().width();
}

int TScreen::Height() const {
    return primaryGeometry().height();
}
