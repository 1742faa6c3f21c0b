#pragma once

#include "classlib_export.h"

#include <string>

namespace classlib {

// Root of the class library's classes: a virtual destructor and the class's name.
class CLASSLIB_EXPORT TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    virtual std::string ClassName() const { return "TObject"; }
};

} // namespace classlib
