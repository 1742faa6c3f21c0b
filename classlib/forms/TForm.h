#pragma once

#include "classlib_export.h"

#include "TControl.h"
#include "graphics/Colors.h"

#include <QMargins>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace classlib {

class TFont;

// The frame of a form: bsSingle and bsDialog are fixed in size, bsSizeable can be resized,
// bsNone has no frame at all.
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// The buttons of a form's title bar.
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = std::set<TBorderIcon>;

// Where a form appears when it is first shown.
enum class TPosition {
    poDesigned,        // at Left, Top
    poDefault,         // where the window manager puts it
    poDefaultPosOnly,  // where the window manager puts it, at its own size
    poDefaultSizeOnly, // at Left, Top
    poScreenCenter,    // centred on the primary screen
    poDesktopCenter,   // centred on the whole desktop
    poMainFormCenter,  // centred on the application's main form
    poOwnerFormCenter  // centred on the form that owns it
};

// A top-level window that holds controls. The form owns the components created with it as owner
// (the form loader creates its controls that way) and shows the controls parented to it. A form
// class derived from TForm declares its fields and handlers by name, then has TFormLoader read its
// form file, which creates the components, fills the fields and binds the handlers.
//
// For a form, Width and Height are the client size: the window manager adds its frame around it.
class CLASSLIB_TEST_EXPORT TForm : public TControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);

    int ClientWidth() const { return Width(); }
    void SetClientWidth(int value) { SetWidth(value); }
    int ClientHeight() const { return Height(); }
    void SetClientHeight(int value) { SetHeight(value); }

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    const TBorderIcons& BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }

    // The background colour; a system colour follows the application's palette.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // The font of the form and of every control on it that has no font of its own.
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* font);

    // Stored for form files; Qt lays out in device-independent pixels, so nothing is scaled.
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int value) { FTextHeight = value; }

    // Shows the form; the first time, it is placed as Position says.
    void Show();
    // Closes (hides) the form; closing the application's main form ends the event loop.
    void Close();

    // The form loader's view of the declared fields and handlers. AssignField returns false where
    // the field cannot hold that component's class; undeclared names are ignored.
    bool AssignField(const std::string& name, TComponent* component);
    // The declared handler of that name, or an empty event.
    TNotifyEvent FindMethod(const std::string& name) const;
    // The declared fields that no component of the form file has filled.
    std::vector<std::string> UnassignedFields() const;

    void Loaded() override;
    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TForm"; }

protected:
    // Makes `field` the reference that the form loader fills with the component called `name`.
    template <class T> void DeclareField(const std::string& name, T*& field);
    // Makes `method` the handler that the form file binds by `name`.
    template <class F> void DeclareMethod(const std::string& name, void (F::*method)(TObject*));

private:
    friend class TControl;

    struct FieldBinding {
        std::string Name;
        std::function<bool(TComponent*)> Assign;
        bool Assigned = false;
    };
    struct MethodBinding {
        std::string Name;
        TNotifyEvent Handler;
    };

    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void UpdateTabOrder();
    void ShowHintChanged() override;
    void BoundsChanged() override;
    void ApplyWindowFlags();
    void ApplySizeConstraints();
    void ApplyFont();
    void ApplyColor();
    void PlaceOnFirstShow();
    bool IsCentred() const;
    QMargins FrameMargins() const;
    void Centre();
    void FramePainted();
    QRect PlacementArea() const;
    void Closed();

    std::string FCaption;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons FBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize,
                              TBorderIcon::biMaximize};
    TPosition FPosition = TPosition::poDesigned;
    TColor FColor = clBtnFace;
    std::unique_ptr<TFont> FFont;
    bool FOldCreateOrder = false;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FPlaced = false;
    QMargins FCentredWithFrame;
    std::vector<TControl*> FControls;
    std::vector<FieldBinding> FFields;
    std::vector<MethodBinding> FMethods;
};

template <class T> void TForm::DeclareField(const std::string& name, T*& field) {
    static_assert(std::is_base_of_v<TComponent, T>, "a form field refers to a component");
    field = nullptr;
    FFields.push_back({name, [&field](TComponent* component) {
                           auto* typed = dynamic_cast<T*>(component);
                           if (typed == nullptr)
                               return false;
                           field = typed;
                           return true;
                       }});
}

template <class F> void TForm::DeclareMethod(const std::string& name, void (F::*method)(TObject*)) {
    static_assert(std::is_base_of_v<TForm, F>, "a handler is a method of the form");
    FMethods.push_back({name, MakeNotifyEvent(static_cast<F*>(this), method)});
}

} // namespace classlib
