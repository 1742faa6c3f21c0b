#include "TMouse.h"

#include "strings/Exceptions.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

TPoint TMouse::CursorPos() const {
    if (QGuiApplication::instance() == nullptr || QGuiApplication::primaryScreen() == nullptr)
        throw EOSError("A call to an OS function failed");
    const QPoint position = QCursor::pos();
    return {position.x(), position.y()};
}
