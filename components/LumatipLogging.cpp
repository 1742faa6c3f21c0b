/*
 * Defines the logging category that the header declares.
 */
#include "LumatipLogging.h"

namespace lumatip {

// QtInfoMsg drops debug messages unless logging rules enable them.
Q_LOGGING_CATEGORY(lcLumatip, "lumatip", QtInfoMsg)

} // namespace lumatip
