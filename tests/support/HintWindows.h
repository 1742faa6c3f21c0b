#pragma once

// What a program that a plugin gave hints to has on screen and inside, told from outside the
// component: by window title and object name, whichever copy of the component made them.

#include <QApplication>
#include <QWidget>

namespace lumatip::testsupport {

// Visible top-level windows titled as the hint window is.
inline int visibleHintWindows() {
    int count = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == QLatin1String("Lumatip"))
            ++count;
    return count;
}

// The hint engines on the application: children named as the engine is.
inline int hintEngines() {
    int count = 0;
    for (const QObject* child : QCoreApplication::instance()->children())
        if (child->objectName() == QLatin1String("lumatip_engine"))
            ++count;
    return count;
}

// The LumatipHints objects on the application but the engine: those the program and the plugins
// made.
inline int hintFaces() {
    int count = 0;
    for (const QObject* child : QCoreApplication::instance()->children())
        if (qstrcmp(child->metaObject()->className(), "LumatipHints") == 0 &&
            child->objectName() != QLatin1String("lumatip_engine"))
            ++count;
    return count;
}

} // namespace lumatip::testsupport
