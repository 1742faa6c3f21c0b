#pragma once

#include <QGenericPlugin>

namespace lumatip {

// The Qt generic plugin "lumatip": QT_QPA_GENERIC_PLUGINS=lumatip or `-plugin lumatip` turns
// Lumatip hints on in any Qt Widgets program, and leaves its style, palette, platform theme and
// fonts as they are.
class LumatipGenericPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "lumatipgeneric.json")

public:
    // The plugin's key, in any case.
    static constexpr const char* Key = "lumatip";

    // For the key "lumatip": leaves the start of the hints for the application's event loop and
    // returns the token Qt keeps for the plugin until the application goes. Else nullptr.
    QObject* create(const QString& key, const QString& parameters) override;
};

} // namespace lumatip
