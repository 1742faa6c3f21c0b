#pragma once

#include "classlib_export.h"

namespace classlib {

// Makes the class library's controls (TLabel, TButton, TEdit, TCheckBox, TRadioButton,
// TTrackBar) creatable by name for the form loader. Runs once; later calls do nothing, so a class
// that a program registered again under one of these names keeps its own factory.
CLASSLIB_TEST_EXPORT void RegisterStandardControls();

} // namespace classlib
