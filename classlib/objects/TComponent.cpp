#include "TComponent.h"

#include <algorithm>

namespace classlib {

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
    if (FOwner != nullptr)
        FOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    FDestroying = true;
    // The last created goes first, so a component never outlives one created before it.
    while (!FComponents.empty()) {
        std::unique_ptr<TComponent> last = std::move(FComponents.back());
        FComponents.pop_back();
        last->FOwner = nullptr;
        last.reset();
    }
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    for (const auto& component : FComponents)
        if (!name.empty() && component->Name() == name)
            return component.get();
    return nullptr;
}

TPublishedProperties TComponent::Published() {
    TPublishedProperties properties;
    properties.Value("Name", [this](const TPropertyValue& v) { SetName(v.AsString()); })
        .Value("Tag", [this](const TPropertyValue& v) { SetTag(v.AsInteger()); });
    return properties;
}

void TComponent::InsertComponent(TComponent* component) {
    FComponents.emplace_back(component);
}

// A component destroyed by someone else than its owner leaves the owner's list without being
// destroyed a second time.
void TComponent::RemoveComponent(TComponent* component) {
    if (FDestroying)
        return;
    auto it = std::find_if(FComponents.begin(), FComponents.end(),
                           [component](const auto& owned) { return owned.get() == component; });
    if (it != FComponents.end()) {
        static_cast<void>(it->release());
        FComponents.erase(it);
    }
}

} // namespace classlib
