/*
 * Collects published-property entries in call order; each builder appends one entry with only its
 * own callback set and returns the list so calls chain. Find searches linearly for an exact name
 * and returns the first match, so a later duplicate is never found. A pointer from Find stays
 * valid only until the next append.
 */
#include "TPublishedProperties.h"

namespace classlib {

TPublishedProperties& TPublishedProperties::Value(std::string name,
                                                  std::function<void(const TPropertyValue&)> set) {
    Entry entry;
    entry.Name = std::move(name);
    entry.PropertyKind = Kind::Value;
    entry.SetValue = std::move(set);
    FEntries.push_back(std::move(entry));
    return *this;
}

TPublishedProperties& TPublishedProperties::Object(std::string name,
                                                   std::function<TPersistent*()> object) {
    Entry entry;
    entry.Name = std::move(name);
    entry.PropertyKind = Kind::Object;
    entry.Object = std::move(object);
    FEntries.push_back(std::move(entry));
    return *this;
}

TPublishedProperties& TPublishedProperties::Event(std::string name,
                                                  std::function<void(TNotifyEvent)> set) {
    Entry entry;
    entry.Name = std::move(name);
    entry.PropertyKind = Kind::Event;
    entry.SetEvent = std::move(set);
    FEntries.push_back(std::move(entry));
    return *this;
}

const TPublishedProperties::Entry* TPublishedProperties::Find(const std::string& name) const {
    for (const Entry& entry : FEntries)
        if (entry.Name == name)
            return &entry;
    return nullptr;
}

} // namespace classlib
