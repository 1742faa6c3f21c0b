#pragma once

#include "classlib_export.h"

#include "TNotifyEvent.h"
#include "TPropertyValue.h"

#include <functional>
#include <string>
#include <vector>

namespace classlib {

class TPersistent;

// The published properties of one object, in the order in which a form file stores them: value
// properties with a setter, object properties that lead to a sub-object (HeaderFont, BkGradient)
// and event properties that take a handler. Built by the object itself, on request of the loader.
class CLASSLIB_EXPORT TPublishedProperties {
public:
    enum class Kind { Value, Object, Event };

    struct Entry {
        std::string Name;
        Kind PropertyKind = Kind::Value;
        std::function<void(const TPropertyValue&)> SetValue;
        std::function<TPersistent*()> Object;
        std::function<void(TNotifyEvent)> SetEvent;
    };

    TPublishedProperties& Value(std::string name, std::function<void(const TPropertyValue&)> set);
    TPublishedProperties& Object(std::string name, std::function<TPersistent*()> object);
    TPublishedProperties& Event(std::string name, std::function<void(TNotifyEvent)> set);

    // The entry of that name, or nullptr.
    const Entry* Find(const std::string& name) const;
    const std::vector<Entry>& Entries() const { return FEntries; }

private:
    std::vector<Entry> FEntries;
};

} // namespace classlib
