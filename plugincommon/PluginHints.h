#pragma once

class QObject;

namespace lumatip {

// The hints that the project's plugins turn on in a program they were loaded into: one
// LumatipHints for the whole program, whichever plugins and however many copies of them ask,
// set up from the user's settings file. A LumatipHints the program makes itself shares its engine.
class PluginHints {
public:
    // The object name of the plugins' LumatipHints, a child of the application.
    static constexpr const char* FaceName = "lumatip_plugin_hints";

    // Leaves the start for the running application's event loop: plugins are made while the
    // application is being built, before it is a QApplication and before the program's main()
    // sets its style, palette or fonts. Then, where the application is a QApplication and no
    // plugin has turned the hints on yet, makes a LumatipHints child of it and applies
    // LumatipSettings::Path() to it; a program of QGuiApplication or QCoreApplication alone stays
    // as it is. Does nothing without an application.
    static void StartWhenReady();

    // The plugins' LumatipHints on the running application, made by any copy of this code;
    // nullptr where there is none yet.
    static QObject* Find();
};

} // namespace lumatip
