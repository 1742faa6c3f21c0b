/*
 * Defines the plugins' "lumatip" category, with info messages on by default.
 */
#include "PluginLogging.h"

namespace lumatip {

Q_LOGGING_CATEGORY(lcLumatipPlugins, "lumatip", QtInfoMsg)

} // namespace lumatip
