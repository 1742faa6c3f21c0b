#pragma once

#include "classlib_export.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace classlib {

class TComponent;

// The component classes that form files may name, with a factory each, and the palette pages
// under which a design environment would show them.
class CLASSLIB_EXPORT TClassRegistry {
public:
    using Factory = std::function<TComponent*(TComponent* owner)>;

    // Makes `className` creatable by the form loader; registering a name again replaces it.
    static void RegisterClass(const std::string& className, Factory factory);

    // Registers the classes on a palette page (for a design environment; the loader needs only
    // RegisterClass).
    static void RegisterComponents(const std::string& page,
                                   const std::vector<std::string>& classNames);

    // A new component of that class owned by `owner`, or nullptr where the name is unknown.
    static TComponent* Create(const std::string& className, TComponent* owner);

    // The palette page a class was registered on, or the empty string.
    static std::string PageOf(const std::string& className);
};

} // namespace classlib
