#pragma once

#include <QLoggingCategory>

namespace lumatip {

// The plugins' category, named "lumatip" after the component's own, as a category is known by its
// name alone: QT_LOGGING_RULES="lumatip.*=false" silences both. Its messages read "lumatip: ...".
Q_DECLARE_LOGGING_CATEGORY(lcLumatipPlugins)

} // namespace lumatip
