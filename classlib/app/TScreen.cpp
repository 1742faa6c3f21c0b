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

int TScreen::Width() const {
    return primaryGeometry().width();
}

int TScreen::Height() const {
    return primaryGeometry().height();
}
