/*
 * Implements a top-level window on a FormWindow widget, which reports closing and frame painting
 * through two callbacks. Border style and icons become Qt window flags and size constraints, while
 * colour and font go into the widget's font and palette. Controls register through InsertControl
 * and RemoveControl, and the form keeps their tab chain and ShowHint inheritance in step. The
 * first Show places the window as Position says, and a centred form is centred again once the real
 * frame margins are known. The form loader binds fields and handlers through AssignField and
 * FindMethod.
 */
#include "TForm.h"

#include "FormPlacement.h"
#include "FormWindow.h"
#include "app/TApplication.h"
#include "graphics/TFont.h"
#include "strings/TCodePage.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace classlib {

namespace {

constexpr int DefaultClientWidth = 320;
constexpr int DefaultClientHeight = 240;

bool isFixedSize(TFormBorderStyle style) {
    // Only bsSizeable and bsSizeToolWin can be resized; every other style, bsNone and bsToolWindow
    // included, is fixed.
    return style != TFormBorderStyle::bsSizeable && style != TFormBorderStyle::bsSizeToolWin;
}

Qt::WindowFlags titleBarFlags(const TBorderIcons& icons, bool withMinMax) {
    // CustomizeWindowHint makes Qt show only the hints listed, so an icon left out of the set
    // yields no button.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons.count(TBorderIcon::biSystemMenu) != 0)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (withMinMax && icons.count(TBorderIcon::biMinimize) != 0)
        flags |= Qt::WindowMinimizeButtonHint;
    if (withMinMax && icons.count(TBorderIcon::biMaximize) != 0)
        flags |= Qt::WindowMaximizeButtonHint;
    if (icons.count(TBorderIcon::biHelp) != 0)
        flags |= Qt::WindowContextHelpButtonHint;
    return flags;
}

Qt::WindowFlags windowFlags(TFormBorderStyle style, const TBorderIcons& icons) {
    switch (style) {
    case TFormBorderStyle::bsNone:
        // A frameless window ignores the icons entirely.
        return Qt::Window | Qt::FramelessWindowHint;
    case TFormBorderStyle::bsDialog:
        // Dialog and tool windows never get minimize or maximize buttons, whatever the icon set
        // holds.
        return Qt::Dialog | titleBarFlags(icons, false);
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin:
        return Qt::Tool | titleBarFlags(icons, false);
    case TFormBorderStyle::bsSingle:
    case TFormBorderStyle::bsSizeable:
        break;
    }
    // bsSingle, bsSizeable and any value outside the switch get a normal window with a full title
    // bar.
    return Qt::Window | titleBarFlags(icons, true);
}

} // namespace

TForm::TForm(TComponent* owner)
    : TControl(owner,
               std::make_unique<FormWindow>([this] { Closed(); }, [this] { FramePainted(); })),
      FFont(std::make_unique<TFont>()) {
    // A form starts hidden until Show is called.
    SetVisible(false);
    SetShowHint(false); // a window has no parent to follow
    // In the constructor body this dispatches to TForm::BoundsChanged; FPlaced is still false, so
    // the window is sized but not moved.
    SetBounds(0, 0, DefaultClientWidth, DefaultClientHeight);
    // Runs after SetBounds, so a fixed style is pinned to 320 by 240 rather than to an empty size.
    ApplyWindowFlags();
    ApplyColor();
    ApplyFont();
}

TForm::~TForm() {
    // The controls outlive this part of the form; they must not call back into it.
    for (TControl* control : FControls)
        control->FParent = nullptr;
}

void TForm::SetCaption(const std::string& value) {
    FCaption = value;
    if (QWidget* widget = Widget())
        widget->setWindowTitle(TCodePage::ToUnicode(FCaption));
}

void TForm::BoundsChanged() {
    QWidget* widget = Widget();
    if (widget == nullptr)
        return;
    // resize sets the client size; the window manager adds the frame outside it.
    widget->resize(Width(), Height());
    // For fixed styles the constraints are reset to the new size, since setFixedSize pins both the
    // minimum and the maximum.
    ApplySizeConstraints();
    // Before the first placement Left and Top are only stored, so Position still decides where the
    // window first appears.
    if (FPlaced)
        widget->move(Left(), Top());
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
    FBorderStyle = value;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons value) {
    FBorderIcons = std::move(value);
    ApplyWindowFlags();
}

void TForm::SetColor(TColor value) {
    FColor = value;
    ApplyColor();
}

void TForm::SetFont(const TFont* font) {
    // A null font leaves FFont unchanged but still reapplies it.
    if (font != nullptr)
        FFont->Assign(*font);
    ApplyFont();
}

void TForm::Show() {
    QWidget* widget = Widget();
    if (widget == nullptr)
        return;
    // Font() hands out a mutable pointer, so edits made through it reach the widget only here or
    // in SetFont.
    ApplyFont();
    // Read before SetVisible, which would make the window visible.
    const bool wasVisible = widget->isVisible();
    // Placement happens once; later calls keep the window where it is.
    if (!FPlaced)
        PlaceOnFirstShow();
    SetVisible(true);
    // A window that newly appears comes up on top anyway.
    if (wasVisible)
        widget->raise();
    widget->activateWindow();
}

void TForm::Close() {
    if (QWidget* widget = Widget())
        widget->close();
}

void TForm::Closed() {
    // Keeps Visible in step with the closed window.
    SetVisible(false);
    // Only the main form's closing ends the application.
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
}

bool TForm::AssignField(const std::string& name, TComponent* component) {
    // Every binding with this name gets the component, not just the first. The loop returns false
    // at the first type mismatch, and earlier matches stay assigned. A name with no binding
    // returns true.
    for (FieldBinding& field : FFields) {
        if (field.Name != name)
            continue;
        if (!field.Assign(component))
            return false;
        field.Assigned = true;
    }
    return true;
}

TNotifyEvent TForm::FindMethod(const std::string& name) const {
    // The first declared handler with the name wins.
    for (const MethodBinding& method : FMethods)
        if (method.Name == name)
            return method.Handler;
    return {};
}

std::vector<std::string> TForm::UnassignedFields() const {
    std::vector<std::string> names;
    for (const FieldBinding& field : FFields)
        if (!field.Assigned)
            names.push_back(field.Name);
    return names;
}

void TForm::Loaded() {
    // Once every control's TabOrder has been read, the chain is built in one pass.
    ApplyFont();
    UpdateTabOrder();
}

TPublishedProperties TForm::Published() {
    TPublishedProperties properties = TComponent::Published();
    // ClientWidth and ClientHeight set the same size as Width and Height, so whichever comes later
    // in the form file wins.
    properties.Value("Left", [this](const TPropertyValue& v) { SetLeft(v.AsInteger()); })
        .Value("Top", [this](const TPropertyValue& v) { SetTop(v.AsInteger()); })
        .Value("Width", [this](const TPropertyValue& v) { SetWidth(v.AsInteger()); })
        .Value("Height", [this](const TPropertyValue& v) { SetHeight(v.AsInteger()); })
        .Value("BorderIcons",
               [this](const TPropertyValue& v) {
                   // The index AsEnum returns is cast straight to TBorderIcon, so this list must
                   // keep the enumerators' order.
                   static const std::vector<std::string> names{"biSystemMenu", "biMinimize",
                                                               "biMaximize", "biHelp"};
                   TBorderIcons icons;
                   // An empty set in the file leaves the title bar without any of these icons.
                   for (const std::string& item : v.AsSet())
                       icons.insert(static_cast<TBorderIcon>(
                           TPropertyValue::Identifier(item).AsEnum(names)));
                   SetBorderIcons(icons);
               })
        .Value("BorderStyle",
               [this](const TPropertyValue& v) {
                   // The order must match TFormBorderStyle, since the index is cast directly.
                   SetBorderStyle(static_cast<TFormBorderStyle>(
                       v.AsEnum({"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                                 "bsSizeToolWin"})));
               })
        .Value("Caption", [this](const TPropertyValue& v) { SetCaption(v.AsString()); })
        .Value("ClientHeight", [this](const TPropertyValue& v) { SetClientHeight(v.AsInteger()); })
        .Value("ClientWidth", [this](const TPropertyValue& v) { SetClientWidth(v.AsInteger()); })
        .Value("Color", [this](const TPropertyValue& v) { SetColor(ColorValue(v)); })
        .Object("Font", [this]() -> TPersistent* { return FFont.get(); })
        .Value("OldCreateOrder", [this](const TPropertyValue& v) { SetOldCreateOrder(v.AsBool()); })
        .Value("Position",
               [this](const TPropertyValue& v) {
                   // The order must match TPosition, since the index is cast directly.
                   SetPosition(static_cast<TPosition>(
                       v.AsEnum({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                 "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                 "poOwnerFormCenter"})));
               })
        .Value("PixelsPerInch",
               [this](const TPropertyValue& v) { SetPixelsPerInch(v.AsInteger()); })
        .Value("TextHeight", [this](const TPropertyValue& v) { SetTextHeight(v.AsInteger()); });
    // A form publishes no TabOrder or Visible; it is hidden until Show.
    PublishHints(properties);
    return properties;
}

void TForm::InsertControl(TControl* control) {
    // Parenting the same control twice adds it only once.
    if (std::find(FControls.begin(), FControls.end(), control) == FControls.end())
        FControls.push_back(control);
    UpdateTabOrder();
}

void TForm::RemoveControl(TControl* control) {
    // Removes every occurrence; the Qt tab chain is not rebuilt here.
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
}

// Chains the focusable controls in TabOrder; equal orders keep the order of parenting.
void TForm::UpdateTabOrder() {
    // Controls with TabOrder -1, or whose widget is gone, are left out of the chain.
    std::vector<TControl*> chain;
    for (TControl* control : FControls)
        if (control->TabOrder() >= 0 && control->Widget() != nullptr)
            chain.push_back(control);
    // Example: A(1), B(0) and C(1), parented in that order, give the chain B, A, C.
    std::stable_sort(chain.begin(), chain.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    // Links neighbours pairwise; a chain of fewer than two controls sets nothing.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->Widget(), chain[i]->Widget());
}

void TForm::ShowHintChanged() {
    // Each control decides in ParentShowHintChanged whether it follows the form.
    for (TControl* control : FControls)
        control->ParentShowHintChanged(ShowHint());
}

void TForm::ApplyWindowFlags() {
    QWidget* widget = Widget();
    if (widget == nullptr)
        return;
    // setWindowFlags hides a visible widget, so it is shown again afterwards.
    const bool wasVisible = widget->isVisible();
    widget->setWindowFlags(windowFlags(FBorderStyle, FBorderIcons));
    // Constraints depend on the border style, so they are redone with the flags.
    ApplySizeConstraints();
    if (wasVisible)
        widget->show();
}

void TForm::ApplySizeConstraints() {
    QWidget* widget = Widget();
    if (widget == nullptr)
        return;
    if (isFixedSize(FBorderStyle)) {
        // Minimum and maximum both equal the client size, so the user cannot resize the window.
        widget->setFixedSize(Width(), Height());
    } else {
        widget->setMinimumSize(0, 0);
        // Clears constraints left behind by an earlier fixed style.
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::ApplyFont() {
    QWidget* widget = Widget();
    if (widget == nullptr)
        return;
    widget->setFont(FFont->ToQFont());
    QPalette palette = widget->palette();
    // The font colour drives both label text and input text.
    palette.setColor(QPalette::WindowText, ColorToQColor(FFont->Color()));
    palette.setColor(QPalette::Text, ColorToQColor(FFont->Color()));
    widget->setPalette(palette);
}

void TForm::ApplyColor() {
    QWidget* widget = Widget();
    if (widget == nullptr)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorToQColor(FColor));
    widget->setPalette(palette);
    // Without auto-fill, the Window colour would not be painted behind the children.
    widget->setAutoFillBackground(true);
}

void TForm::PlaceOnFirstShow() {
    // Set first, so a default position also counts as placed, and later bounds changes then move
    // the window.
    FPlaced = true;
    // For these two the window manager chooses the position. poDefaultSizeOnly goes to the else
    // branch, at Left and Top.
    if (FPosition == TPosition::poDefault || FPosition == TPosition::poDefaultPosOnly)
        return;
    if (IsCentred()) {
        // The platform window must exist for the frame to be known, where it can be beforehand.
        Widget()->winId();
        Centre();
    } else {
        // Reached for poDesigned and poDefaultSizeOnly.
        Widget()->move(Left(), Top());
    }
}

bool TForm::IsCentred() const {
    // True only for the four centring positions.
    return FPosition != TPosition::poDesigned && FPosition != TPosition::poDefault &&
           FPosition != TPosition::poDefaultPosOnly && FPosition != TPosition::poDefaultSizeOnly;
}

QMargins TForm::FrameMargins() const {
    const QWindow* window = Widget()->windowHandle();
    // Without a native window the margins read as zero.
    return window != nullptr ? window->frameMargins() : QMargins();
}

void TForm::Centre() {
    // The margins are remembered so that FramePainted can tell whether they changed.
    FCentredWithFrame = FrameMargins();
    const QPoint topLeft =
        FormPlacement::CentredFrame(QSize(Width(), Height()), FCentredWithFrame, PlacementArea());
    // The fields are written directly so that Left and Top report the centred spot without a
    // second move through SetBounds.
    FLeft = topLeft.x();
    FTop = topLeft.y();
    Widget()->move(topLeft);
}

// On X11 the window manager tells the frame's size only once it has framed the window: centre
// again if the frame turned out other than the one the first placement assumed.
void TForm::FramePainted() {
    // Re-centres only a placed, centred form whose margins differ from those last used, so it
    // stops once they match.
    if (Widget() != nullptr && FPlaced && IsCentred() && FrameMargins() != FCentredWithFrame)
        Centre();
}

QRect TForm::PlacementArea() const {
    // With no primary screen the area is an empty rectangle.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenArea = screen != nullptr ? screen->geometry() : QRect();
    if (FPosition == TPosition::poDesktopCenter)
        return screen != nullptr ? screen->virtualGeometry() : QRect();
    const TForm* centreOn = nullptr;
    if (FPosition == TPosition::poMainFormCenter && Application != nullptr)
        centreOn = Application->MainForm();
    else if (FPosition == TPosition::poOwnerFormCenter)
        centreOn = dynamic_cast<const TForm*>(Owner());
    // Falls back to the primary screen when the target is missing, is this form, has lost its
    // widget or is hidden. frameGeometry includes the target's frame.
    if (centreOn != nullptr && centreOn != this && centreOn->Widget() != nullptr &&
        centreOn->Widget()->isVisible())
        return centreOn->Widget()->frameGeometry();
    return screenArea;
}

} // namespace classlib
