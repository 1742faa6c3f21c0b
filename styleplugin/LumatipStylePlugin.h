#pragma once

#include <QStylePlugin>

namespace lumatip {

// The Qt style plugin "lumatip": `-style lumatip` or QT_STYLE_OVERRIDE=lumatip gives any Qt
// Widgets program the style it would have had, with Lumatip hints.
class LumatipStylePlugin : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "lumatip.json")

public:
    // A LumatipProxyStyle for the key "lumatip" (in any case), else nullptr.
    QStyle* create(const QString& key) override;
};

} // namespace lumatip
