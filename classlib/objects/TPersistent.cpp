/*
 * Gives persistent objects an Assign that always throws EConvertError naming both classes, and an
 * empty published-property list.
 */
#include "TPersistent.h"

#include "strings/Exceptions.h"

namespace classlib {

TPersistent::~TPersistent() = default;

void TPersistent::Assign(const TPersistent& source) {
    throw EConvertError("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

TPublishedProperties TPersistent::Published() {
    return {};
}

} // namespace classlib
