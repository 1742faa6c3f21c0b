#pragma once

#include "classlib_export.h"

#include "TPersistent.h"

#include <memory>
#include <string>
#include <vector>

namespace classlib {

// A component with an owner: the owner destroys what it owns, last created first. Published
// properties Name and Tag come before those of derived classes.
class CLASSLIB_EXPORT TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }

    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }

    std::int32_t Tag() const { return FTag; }
    void SetTag(std::int32_t tag) { FTag = tag; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const {
        return FComponents.at(static_cast<std::size_t>(index)).get();
    }

    // The owned component of that name, or nullptr.
    TComponent* FindComponent(const std::string& name) const;

    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TComponent"; }

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* FOwner;
    std::string FName;
    std::int32_t FTag = 0;
    std::vector<std::unique_ptr<TComponent>> FComponents;
    bool FDestroying = false;
};

} // namespace classlib
