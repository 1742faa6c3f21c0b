#include "TObject.h"

namespace classlib {

// Out of line so that the vtable lives in one place.
TObject::~TObject() = default;

} // namespace classlib
