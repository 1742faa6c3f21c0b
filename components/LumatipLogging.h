#pragma once

#include <QLoggingCategory>

namespace lumatip {

// The category "lumatip" of every message the component and its plugins write; by default each
// reads "lumatip: ..." on stderr, and QT_LOGGING_RULES can silence or widen it.
Q_DECLARE_LOGGING_CATEGORY(lcLumatip)

} // namespace lumatip
