#include "LumatipGenericPlugin.h"

#include "PluginHints.h"
#include "PluginLogging.h"

namespace lumatip {

QObject* LumatipGenericPlugin::create(const QString& key, const QString& parameters) {
    if (key.compare(QLatin1String(Key), Qt::CaseInsensitive) != 0)
        return nullptr;
    if (!parameters.isEmpty())
        qCWarning(lcLumatipPlugins, "the plugin takes no parameters; \"%s\" is left alone",
                  qUtf8Printable(parameters));
    PluginHints::StartWhenReady();
    // Qt warns of a plugin that makes nothing, and deletes what it makes with the application;
    // the hints are the application's own child, so the token is an object with nothing in it.
    auto* token = new QObject;
    token->setObjectName(QLatin1String(Key));
    return token;
}

} // namespace lumatip
