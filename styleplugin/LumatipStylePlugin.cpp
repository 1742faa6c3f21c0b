/*
 * Builds the lumatip proxy style around the program's base style, only for the key "lumatip".
 */
#include "LumatipStylePlugin.h"

#include "LumatipProxyStyle.h"

namespace lumatip {

QStyle* LumatipStylePlugin::create(const QString& key) {
    if (key.compare(QLatin1String(LumatipProxyStyle::Key), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new LumatipProxyStyle(LumatipProxyStyle::CreateBaseStyle());
}

} // namespace lumatip
