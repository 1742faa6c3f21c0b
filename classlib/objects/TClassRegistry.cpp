/*
 * Keeps one process-wide map from class name to a factory and a palette page, created on first
 * use. RegisterClass and RegisterComponents each fill one field of the same entry through
 * operator[], so they may run in either order. Create and PageOf match names exactly and answer
 * nullptr or the empty string for unknown ones.
 */
#include "TClassRegistry.h"

namespace classlib {

namespace {

struct RegisteredClass {
    TClassRegistry::Factory Create;
    std::string Page;
};

// The registry is process-wide, as class registration is in any component library.
std::map<std::string, RegisteredClass>& classes() {
    static std::map<std::string, RegisteredClass> registered;
    return registered;
}

} // namespace

void TClassRegistry::RegisterClass(const std::string& className, Factory factory) {
    classes()[className].Create = std::move(factory);
}

void TClassRegistry::RegisterComponents(const std::string& page,
                                        const std::vector<std::string>& classNames) {
    for (const std::string& name : classNames)
        classes()[name].Page = page;
}

TComponent* TClassRegistry::Create(const std::string& className, TComponent* owner) {
    auto it = classes().find(className);
    // An entry made only by RegisterComponents has no factory, so it counts as unknown here.
    if (it == classes().end() || !it->second.Create)
        return nullptr;
    return it->second.Create(owner);
}

std::string TClassRegistry::PageOf(const std::string& className) {
    auto it = classes().find(className);
    return it == classes().end() ? std::string() : it->second.Page;
}

} // namespace classlib
