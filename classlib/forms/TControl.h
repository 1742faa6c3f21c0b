#pragma once

#include "classlib_export.h"

#include "objects/TComponent.h"
#include "objects/TNotifyEvent.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace classlib {

class TForm;

// A visible control: a component that wraps one Qt widget of its own. Geometry is in pixels
// relative to the parent form's client area. The hint settings are kept on the widget itself
// (THintSource), where the application's hint machinery reads them.
class CLASSLIB_TEST_EXPORT TControl : public TComponent {
public:
    ~TControl() override;

    // The control's widget; nullptr once Qt has destroyed it together with its parent.
    QWidget* Widget() const { return FWidgetGuard.data(); }

    int Left() const { return FLeft; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    int Top() const { return FTop; }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    int Width() const { return FWidth; }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    // Moves and resizes the widget in one step; negative sizes become 0.
    void SetBounds(int left, int top, int width, int height);

    // The hint text, bytes in the ANSI code page.
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value);
    // Setting ShowHint also stops taking it from the parent.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    // True: ShowHint follows the parent form's ShowHint.
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);

    // Place in the parent's tab chain; -1: not in the chain.
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int value);

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

    // The form that shows the control; the control's widget becomes a child of the form's.
    TForm* Parent() const { return FParent; }
    void SetParent(TForm* parent);

    // Called by the form loader once every stored property of the control has been assigned.
    virtual void Loaded() {}

    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TControl"; }

protected:
    // Takes ownership of `widget` until a parent widget takes it over.
    TControl(TComponent* owner, std::unique_ptr<QWidget> widget);

    template <class W> W* WidgetAs() const { return static_cast<W*>(Widget()); }

    // Raises a control event through the application's exception guard, so that no exception
    // crosses Qt's event loop.
    void RaiseEvent(const TNotifyEvent& event);

    // Building blocks of Published(), so that each control lists its properties in stored order.
    void PublishBounds(TPublishedProperties& properties);
    void PublishHints(TPublishedProperties& properties);
    void PublishTabOrder(TPublishedProperties& properties);
    void PublishVisible(TPublishedProperties& properties);

    // The form's ShowHint changed: a control that follows its parent takes the new value.
    void ParentShowHintChanged(bool parentShowHint);
    // Gives the widget the stored bounds; a form places its window its own way.
    virtual void BoundsChanged();
    // Called after ShowHint may have changed, so that a form can pass it on to its controls.
    virtual void ShowHintChanged() {}

private:
    friend class TForm;
    void StoreShowHint();

    std::unique_ptr<QWidget> FWidget;
    QPointer<QWidget> FWidgetGuard;
    TForm* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    int FTabOrder = -1;
    bool FVisible = true;
};

} // namespace classlib
