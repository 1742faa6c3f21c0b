/*
 * Gives the cursor position: the one last noted from a mouse event where the window system takes
 * the cursor from events, else Qt's.
 */
#include "TMouse.h"

#include "strings/Exceptions.h"
#include "windows/TWindowSystem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace classlib {

TPoint TMouse::CursorPos() const {
    if (QGuiApplication::instance() == nullptr || QGuiApplication::primaryScreen() == nullptr)
        throw EOSError("A call to an OS function failed");
    const TWindowSystem* system = TWindowSystem::Current();
    // Until a position is noted, QCursor::pos answers even there.
    if (FHasEventPos && system != nullptr && system->Traits().CursorFromEvents)
        return FEventPos;
    const QPoint position = QCursor::pos();
    return {position.x(), position.y()};
}

void TMouse::NoteEventPos(TPoint position) {
    FEventPos = position;
    FHasEventPos = true;
}

} // namespace classlib
