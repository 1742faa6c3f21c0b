/*
 * Registers a factory for each of the class library's controls with the class registry.
 */
#include "StandardControls.h"

#include "TButton.h"
#include "TCheckBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TRadioButton.h"
#include "TTrackBar.h"
#include "objects/TClassRegistry.h"

#include <mutex>

namespace classlib {

namespace {

template <class T> void registerControl(const char* className) {
    // Each factory builds a T with the given owner and hands it back as a TComponent.
    TClassRegistry::RegisterClass(className,
                                  [](TComponent* owner) -> TComponent* { return new T(owner); });
}

} // namespace

void RegisterStandardControls() {
    static std::once_flag registered;
    // Concurrent first callers wait until the registration is done; later calls return at once.
    std::call_once(registered, [] {
        registerControl<TLabel>("TLabel");
        registerControl<TButton>("TButton");
        registerControl<TEdit>("TEdit");
        registerControl<TCheckBox>("TCheckBox");
        registerControl<TRadioButton>("TRadioButton");
        registerControl<TTrackBar>("TTrackBar");
    });
}

} // namespace classlib
