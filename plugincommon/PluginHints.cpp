#include "PluginHints.h"

#include "LumatipSettings.h"
#include "PluginLogging.h"

#include <LumatipHints.h>

#include <QApplication>

namespace lumatip {

namespace {

// A hint's text on one line of the log, its line breaks written as \n.
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

void startNow() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        // A program without widgets has no tooltips to take over: nothing to say by default.
        qCDebug(lcLumatipPlugins, "no QApplication: the plugin stays idle");
        return;
    }
    if (PluginHints::Find() != nullptr)
        return;
    auto* hints = new LumatipHints(application);
    hints->setObjectName(QLatin1String(PluginHints::FaceName));
    // One line per hint for scripts that watch real programs (QT_LOGGING_RULES=lumatip.debug=true).
    QObject::connect(hints, &LumatipHints::hintShown, hints,
                     [](const QString& header, const QString& body) {
                         qCDebug(lcLumatipPlugins, "hint shown: header \"%s\" text \"%s\"",
                                 qUtf8Printable(header), qUtf8Printable(oneLine(body)));
                     });
    LumatipSettings::Load(*hints, LumatipSettings::Path());
}

} // namespace

void PluginHints::StartWhenReady() {
    if (QCoreApplication::instance() == nullptr)
        return;
    // Posted to the application: dropped with it where it goes before its event loop turns.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &startNow, Qt::QueuedConnection);
}

// By name and class name alone: another copy of the plugins' code (the style plugin beside the
// generic one, each with its own static copy) made the same object.
QObject* PluginHints::Find() {
    if (QCoreApplication::instance() == nullptr)
        return nullptr;
    for (QObject* child : QCoreApplication::instance()->children())
        if (child->objectName() == QLatin1String(FaceName) &&
            qstrcmp(child->metaObject()->className(), "LumatipHints") == 0)
            return child;
    return nullptr;
}

} // namespace lumatip
