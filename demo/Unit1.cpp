/*
 * Drives the Lumatip demo form. The constructor names each control field and event handler, loads
 * the form file, and then initialises Lumatip1. Each handler passes one control's value straight
 * to the matching Lumatip1 setter: the track bars set opacity and the three delays, and the check
 * box sets Smart.
 */
#include "Unit1.h"

#include "Lumatip.h"
#include "forms/TButton.h"
#include "forms/TCheckBox.h"
#include "forms/TEdit.h"
#include "forms/TLabel.h"
#include "forms/TRadioButton.h"
#include "forms/TTrackBar.h"
#include "loader/TFormLoader.h"

using namespace classlib;
using namespace lumatip;

// Null until a TForm1 is created and assigned here.
TForm1* Form1 = nullptr;

// Takes the built-in FormFile name, read as Latin-1.
TForm1::TForm1(TComponent* owner) : TForm1(owner, QString::fromLatin1(FormFile)) {}

TForm1::TForm1(TComponent* owner, const QString& formFile) : TForm(owner) {
    DeclareField("Label1", Label1);
    DeclareField("Button1", Button1);
    DeclareField("Edit1", Edit1);
    DeclareField("CheckBox1", CheckBox1);
    DeclareField("RadioButton1", RadioButton1);
    DeclareField("TrackBar1", TrackBar1);
    DeclareField("Label3", Label3);
    DeclareField("TrackBar2", TrackBar2);
    DeclareField("Label4", Label4);
    DeclareField("TrackBar3", TrackBar3);
    DeclareField("Lumatip1", Lumatip1);
    DeclareField("Label5", Label5);
    DeclareField("TrackBar4", TrackBar4);
    DeclareMethod("Button1Click", &TForm1::Button1Click);
    DeclareMethod("TrackBar1Change", &TForm1::TrackBar1Change);
    DeclareMethod("TrackBar2Change", &TForm1::TrackBar2Change);
    DeclareMethod("TrackBar3Change", &TForm1::TrackBar3Change);
    DeclareMethod("CheckBox1Click", &TForm1::CheckBox1Click);
    DeclareMethod("TrackBar4Change", &TForm1::TrackBar4Change);
    // Every field and method is declared before loading, so the names in the form file have
    // something to bind to.
    TFormLoader(*this).LoadFromFile(formFile);
    // Runs after loading, once the loader has had the chance to fill the declared Lumatip1 field.
    Lumatip1->Init();
}

void TForm1::Button1Click(TObject* /*sender*/) {
    Close();
}

void TForm1::TrackBar1Change(TObject* /*sender*/) {
    // The track bar's raw position becomes the alpha value; this code does no scaling or range
    // check of its own.
    Lumatip1->SetAlphaValue(TrackBar1->Position());
}

void TForm1::TrackBar2Change(TObject* /*sender*/) {
    Lumatip1->SetShowDelay(TrackBar2->Position());
}

void TForm1::TrackBar3Change(TObject* /*sender*/) {
    Lumatip1->SetHideDelay(TrackBar3->Position());
}

void TForm1::CheckBox1Click(TObject* /*sender*/) {
    Lumatip1->SetSmart(CheckBox1->Checked());
}

void TForm1::TrackBar4Change(TObject* /*sender*/) {
    Lumatip1->SetExpandDelay(TrackBar4->Position());
}
