#include "TObject.h"

// Out of line so that the vtable lives in one place.
TObject::~TObject() = default;
