#pragma once

#include <QLoggingCategory>

namespace lumatip {

// The category "lumatip" of every message the component and its plugins write; by default each
// reads "lumatip: ..." on stderr, and QT_LOGGING_RULES can silence or widen it. A plugin names a
// category of its own after it, as a category is known by its name alone.
Q_DECLARE_LOGGING_CATEGORY(lcLumatip)

} // namespace lumatip
