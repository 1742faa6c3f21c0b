#pragma once

#include "classlib_export.h"

#include "TObject.h"
#include "TPublishedProperties.h"

namespace classlib {

// Base of objects whose published properties the form loader reads and writes.
class CLASSLIB_EXPORT TPersistent : public TObject {
public:
    ~TPersistent() override;

    // Copies `source` into this object. The base copies nothing and raises EConvertError
    // "Cannot assign a <source class> to a <this class>".
    virtual void Assign(const TPersistent& source);

    // The published properties in stored order; the base has none.
    virtual TPublishedProperties Published();

    std::string ClassName() const override { return "TPersistent"; }
};

} // namespace classlib
