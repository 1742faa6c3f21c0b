#include "Exceptions.h"

#include <utility>

namespace classlib {

Exception::Exception(std::string message) : FMessage(std::move(message)) {}

// Out of line so that the vtable and type info live in one place.
Exception::~Exception() = default;

} // namespace classlib
