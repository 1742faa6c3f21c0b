#pragma once

#include "forms/TForm.h"

#include <QString>

#include <string>

namespace classlib {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TRadioButton;
class TTrackBar;
} // namespace classlib
namespace lumatip {
class TLumatip;
}

using namespace classlib;
using namespace lumatip;

// The demo form: four labels, an Exit button, an edit box, a check box, a radio button and four
// track bars, each with a hint, and the hint component Lumatip1 that shows those hints. The track
// bars set the component's alpha value and delays, the check box its smart mode.
class TForm1 : public TForm {
public:
    // Loads the form from the program's own form file.
    explicit TForm1(TComponent* owner);
    // Loads the form from another form file of the same shape, for tests and tools.
    TForm1(TComponent* owner, const QString& formFile);

    std::string ClassName() const override { return "TForm1"; }

    // The program's form file, embedded as a Qt resource.
    static constexpr const char* FormFile = ":/forms/Unit1.form";

    // The components of the form file, filled by the form loader.
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TEdit* Edit1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TTrackBar* TrackBar1 = nullptr;
    TLabel* Label3 = nullptr;
    TTrackBar* TrackBar2 = nullptr;
    TLabel* Label4 = nullptr;
    TTrackBar* TrackBar3 = nullptr;
    TLumatip* Lumatip1 = nullptr;
    TLabel* Label5 = nullptr;
    TTrackBar* TrackBar4 = nullptr;

    // The handlers that the form file binds by name.
    void Button1Click(TObject* sender);
    void TrackBar1Change(TObject* sender);
    void TrackBar2Change(TObject* sender);
    void TrackBar3Change(TObject* sender);
    void CheckBox1Click(TObject* sender);
    void TrackBar4Change(TObject* sender);
};

// The one instance of TForm1, set by the application when the program creates it.
extern TForm1* Form1;
