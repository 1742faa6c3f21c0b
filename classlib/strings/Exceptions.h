#pragma once

#include "classlib_export.h"

#include <stdexcept>
#include <string>

namespace classlib {

// The class library's exception family. Every error the library or the component reports is an
// Exception; the application's exception handling shows its Message().
class CLASSLIB_EXPORT Exception : public std::exception {
public:
    explicit Exception(std::string message);
    ~Exception() override;

    const std::string& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// A checked index or position lies outside its range.
class CLASSLIB_EXPORT ERangeError : public Exception {
public:
    using Exception::Exception;
};

// A text could not be converted to the value it should hold, or an object cannot be copied.
class CLASSLIB_EXPORT EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The window system could not do or tell what was asked of it.
class CLASSLIB_EXPORT EOSError : public Exception {
public:
    using Exception::Exception;
};

// The form loader could not read a form file.
class CLASSLIB_EXPORT EReadError : public Exception {
public:
    using Exception::Exception;
};

// The system ran out of a limited resource, such as timers.
class CLASSLIB_EXPORT EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

} // namespace classlib
