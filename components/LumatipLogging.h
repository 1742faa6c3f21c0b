#pragma once

#include "lumatip_export.h"

#include <QLoggingCategory>

namespace lumatip {

// The category "lumatip" of every message the component and its plugins write; by default each
// reads "lumatip: ..." on stderr, and QT_LOGGING_RULES can silence or widen it. Declared as
// Q_DECLARE_LOGGING_CATEGORY would, but exported, for the plugins beside a shared component.
LUMATIP_EXPORT const QLoggingCategory& lcLumatip();

} // namespace lumatip
