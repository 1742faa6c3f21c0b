# Sources of classlib/forms
list(APPEND CLASSLIB_SOURCES
  forms/TControl.cpp forms/TForm.cpp forms/FormWindow.cpp forms/FormPlacement.cpp
  forms/TLabel.cpp forms/TButton.cpp forms/TEdit.cpp forms/TButtonControl.cpp forms/TCheckBox.cpp
  forms/TRadioButton.cpp forms/TTrackBar.cpp forms/StandardControls.cpp)
list(APPEND CLASSLIB_HEADERS
  forms/TControl.h forms/TForm.h forms/FormWindow.h forms/FormPlacement.h
  forms/TLabel.h forms/TButton.h forms/TEdit.h forms/TButtonControl.h forms/TCheckBox.h
  forms/TRadioButton.h forms/TTrackBar.h forms/StandardControls.h)
