#pragma once

#include "classlib_export.h"

#include "strings/Exceptions.h"

namespace classlib {

// The silent exception: it unwinds like any other, but the application's exception handling
// neither shows nor reports it.
class CLASSLIB_TEST_EXPORT EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    using Exception::Exception;
};

} // namespace classlib
