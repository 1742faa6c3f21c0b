/*
 * Implements what all controls share. Each control owns one widget through a unique_ptr, and a
 * QPointer tracks whether Qt has already deleted that widget as another widget's child. Setters
 * store the value first and then push it to the widget if it still exists, so the stored
 * properties outlive the widget. SetParent reparents the widget and registers the control with a
 * form, which then keeps the tab chain and ShowHint inheritance in step. Handlers run through
 * RaiseEvent.
 */
#include "TControl.h"

#include "TForm.h"
#include "app/THintSource.h"
#include "strings/CallGuarded.h"

#include <algorithm>

namespace classlib {

TControl::TControl(TComponent* owner, std::unique_ptr<QWidget> widget)
    : TComponent(owner), FWidget(std::move(widget)), FWidgetGuard(FWidget.get()) {
    // Pushes the initial ShowHint false and ParentShowHint true onto the widget; during
    // construction the virtual ShowHintChanged call resolves to TControl's empty version.
    StoreShowHint();
}

TControl::~TControl() {
    // Unregistering keeps the form's control list free of a dangling pointer.
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    // A widget that Qt destroyed together with its parent must not be destroyed a second time.
    if (FWidgetGuard.isNull())
        static_cast<void>(FWidget.release());
}

void TControl::SetBounds(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    // Example: SetBounds(10, 10, -5, 20) stores width 0 and height 20.
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    // Virtual: a form resizes its window instead of setting child geometry.
    BoundsChanged();
}

void TControl::BoundsChanged() {
    if (QWidget* widget = Widget())
        widget->setGeometry(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetHint(const std::string& value) {
    FHint = value;
    if (QWidget* widget = Widget())
        THintSource::SetHint(widget, FHint);
}

void TControl::SetShowHint(bool value) {
    FShowHint = value;
    // An explicit value stops the control following its form.
    FParentShowHint = false;
    StoreShowHint();
}

void TControl::SetParentShowHint(bool value) {
    FParentShowHint = value;
    // The parent's value is copied once here; later changes arrive through ParentShowHintChanged.
    // Without a parent, FShowHint stays as it is.
    if (FParentShowHint && FParent != nullptr)
        FShowHint = FParent->ShowHint();
    StoreShowHint();
}

void TControl::ParentShowHintChanged(bool parentShowHint) {
    // A control with its own ShowHint ignores the form's change.
    if (!FParentShowHint)
        return;
    FShowHint = parentShowHint;
    StoreShowHint();
}

void TControl::StoreShowHint() {
    if (QWidget* widget = Widget()) {
        THintSource::SetShowHint(widget, FShowHint);
        THintSource::SetParentShowHint(widget, FParentShowHint);
    }
    // Runs even when the widget is gone, so a form still passes its value on to its controls.
    ShowHintChanged();
}

void TControl::SetTabOrder(int value) {
    // Any value below -1 becomes -1, for example -7 gives -1; the parent form then rebuilds its
    // whole chain.
    FTabOrder = std::max(value, -1);
    if (FParent != nullptr)
        FParent->UpdateTabOrder();
}

void TControl::SetVisible(bool value) {
    FVisible = value;
    if (QWidget* widget = Widget())
        widget->setVisible(FVisible);
}

void TControl::SetParent(TForm* parent) {
    // Re-parenting to the same form would remove and insert the control again for nothing.
    if (parent == FParent)
        return;
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    FParent = parent;
    if (QWidget* widget = Widget()) {
        // A null parent turns the widget into a top-level widget, which the next line keeps
        // hidden.
        widget->setParent(FParent != nullptr ? FParent->Widget() : nullptr);
        // The geometry is reapplied relative to the new parent.
        BoundsChanged();
        // Qt hides a widget whose parent changes; an invisible parent shows it later with itself.
        widget->setVisible(FVisible && FParent != nullptr);
    }
    if (FParent != nullptr) {
        // InsertControl also rebuilds the tab chain with this control included.
        FParent->InsertControl(this);
        // Reapplying the flag makes a following control pick up the new form's ShowHint.
        SetParentShowHint(FParentShowHint);
    }
}

void TControl::RaiseEvent(const TNotifyEvent& event) {
    // An unassigned event does nothing.
    if (!event)
        return;
    // A copy, so that a handler that replaces the event runs to its end.
    const TNotifyEvent handler = event;
    CallGuarded([&] { handler(this); });
}

TPublishedProperties TControl::Published() {
    TPublishedProperties properties = TComponent::Published();
    PublishBounds(properties);
    PublishHints(properties);
    PublishTabOrder(properties);
    PublishVisible(properties);
    return properties;
}

void TControl::PublishBounds(TPublishedProperties& properties) {
    // Each setter goes through SetBounds, so each stored value reapplies the full geometry.
    properties.Value("Left", [this](const TPropertyValue& v) { SetLeft(v.AsInteger()); })
        .Value("Top", [this](const TPropertyValue& v) { SetTop(v.AsInteger()); })
        .Value("Width", [this](const TPropertyValue& v) { SetWidth(v.AsInteger()); })
        .Value("Height", [this](const TPropertyValue& v) { SetHeight(v.AsInteger()); });
}

void TControl::PublishHints(TPublishedProperties& properties) {
    properties.Value("Hint", [this](const TPropertyValue& v) { SetHint(v.AsString()); })
        .Value("ParentShowHint", [this](const TPropertyValue& v) { SetParentShowHint(v.AsBool()); })
        .Value("ShowHint", [this](const TPropertyValue& v) { SetShowHint(v.AsBool()); });
}

void TControl::PublishTabOrder(TPublishedProperties& properties) {
    properties.Value("TabOrder", [this](const TPropertyValue& v) { SetTabOrder(v.AsInteger()); });
}

void TControl::PublishVisible(TPublishedProperties& properties) {
    properties.Value("Visible", [this](const TPropertyValue& v) { SetVisible(v.AsBool()); });
}

} // namespace classlib
