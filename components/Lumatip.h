#pragma once

// The unit Lumatip: the hint component and its background gradient.
#include "TLumatip.h"
#include "TZelvarGradient.h"

namespace lumatip {

using namespace classlib;

} // namespace lumatip
