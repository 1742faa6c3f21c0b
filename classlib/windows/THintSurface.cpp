/*
 * Defines the abstract hint surface's virtual destructor out of line.
 */
#include "THintSurface.h"

namespace classlib {

THintSurface::~THintSurface() = default;

} // namespace classlib
