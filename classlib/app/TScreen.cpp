/*
 * Reads screen geometry from Qt: the size queries use the primary screen, and the point queries
 * use the screen holding the point or else the primary one; each raises EOSError where no
 * application runs or no primary screen is found.
 */
#include "TScreen.h"

#include "strings/Exceptions.h"

#include <QGuiApplication>
#include <QScreen>

namespace classlib {

namespace {

const QScreen* primaryScreen() {
    const QScreen* screen =
        QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    if (screen == nullptr)
        throw EOSError("A call to an OS function failed");
    return screen;
}

QRect primaryGeometry() {
    return primaryScreen()->geometry();
}

// The screen that holds `point`, else the primary one.
const QScreen* screenAt(TPoint point) {
    const QScreen* screen = QGuiApplication::instance() != nullptr
                                ? QGuiApplication::screenAt(QPoint(point.X, point.Y))
                                : nullptr;
    return screen != nullptr ? screen : primaryScreen();
}

} // namespace

TRect TScreen::MonitorRect(TPoint point) const {
    const QRect area = screenAt(point)->geometry();
    // Turns Qt's size into an exclusive right and bottom: a screen at (0,0) of 1920 by 1080 gives
    // right 1920 and bottom 1080, where QRect::right would give 1919.
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

double TScreen::DevicePixelRatio(TPoint point) const {
    return screenAt(point)->devicePixelRatio();
}

int TScreen::Width() const {
    return primaryGeometry().width();
}

int TScreen::Height() const {
    return primaryGeometry().height();
}

} // namespace classlib
