#pragma once

#include "lumatiphints_export.h"

class LumatipHints;

namespace lumatip {

class TLumatip;

// The component a LumatipHints drives, for tests and tools; nullptr before it has started and
// while it is switched off.
LUMATIPHINTS_TEST_EXPORT TLumatip* ComponentOf(const LumatipHints& hints);

} // namespace lumatip
