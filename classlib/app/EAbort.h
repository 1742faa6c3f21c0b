#pragma once

#include "strings/Exceptions.h"

// The silent exception: it unwinds like any other, but the application's exception handling
// neither shows nor reports it.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    using Exception::Exception;
};
