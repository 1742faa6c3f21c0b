#pragma once

/// @file
/// The unit Lumatip: the hint component TLumatip and its background gradient TZelvarGradient.
#include "TLumatip.h"
#include "TZelvarGradient.h"

namespace lumatip {

using namespace classlib;

} // namespace lumatip
