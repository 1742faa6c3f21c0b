/*
 * Maps a QSlider onto a track bar whose Min, Max, Position, step sizes and tick settings are
 * mirrored in fields, so they can be read back without the widget. Each setter updates its field
 * first and then pushes it to the slider when one exists. Range and tick changes pass through
 * ReadRange and ApplyTicks. User scrolling reaches the fields through actionTriggered, which
 * raises OnChange. Value changes coming from the slider update FPosition without raising an event.
 */
#include "TTrackBar.h"

#include <QSlider>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace classlib {

namespace {

constexpr int DefaultWidth = 150;
constexpr int DefaultHeight = 45;

QSlider::TickPosition tickPosition(TTickMark marks) {
    switch (marks) {
    case TTickMark::tmTopLeft:
        return QSlider::TicksAbove;
    case TTickMark::tmBoth:
        return QSlider::TicksBothSides;
    case TTickMark::tmBottomRight:
        break;
    }
    // Reached for tmBottomRight and for any value outside the enum.
    return QSlider::TicksBelow;
}

} // namespace

TTrackBar::TTrackBar(TComponent* owner)
    : TControl(owner, std::make_unique<QSlider>(Qt::Horizontal)) {
    QSlider* slider = Slider();
    slider->setRange(FMin, FMax);
    slider->setSingleStep(FLineSize);
    slider->setPageStep(FPageSize);
    // Tracking makes valueChanged fire while the thumb is dragged, not only on release.
    slider->setTracking(true);
    // actionTriggered comes with every scroll action, moved or not, once the slider has taken
    // the new position and before the value is passed on.
    QObject::connect(slider, &QSlider::actionTriggered, slider, [this] { ScrollNotification(); });
    // Also catches the slider clamping its own value when setRange narrows the range; no OnChange
    // is raised from here.
    QObject::connect(slider, &QSlider::valueChanged, slider,
                     [this](int value) { FPosition = value; });
    ApplyTicks();
    SetBounds(0, 0, DefaultWidth, DefaultHeight);
    SetTabOrder(0);
}

TTrackBar::~TTrackBar() = default;

void TTrackBar::SetMin(int value) {
    FMin = value;
    // E.g. range 0..10, SetMin(15): Max becomes 15 and Position is clamped to 15.
    FMax = std::max(FMax, FMin);
    ReadRange();
}

void TTrackBar::SetMax(int value) {
    FMax = value;
    FMin = std::min(FMin, FMax);
    ReadRange();
}

void TTrackBar::ReadRange() {
    // Clamped here as well as by QSlider, so the field is right even without a widget; a range
    // change never raises OnChange.
    FPosition = std::clamp(FPosition, FMin, FMax);
    if (QSlider* slider = Slider())
        slider->setRange(FMin, FMax);
    ApplyTicks();
}

void TTrackBar::SetPosition(int value) {
    const int position = std::clamp(value, FMin, FMax);
    // An unchanged position, including one clamped back to the current value, raises no event;
    // e.g. at 10 in 0..10, SetPosition(20) does nothing.
    if (position == FPosition)
        return;
    FPosition = position;
    if (QSlider* slider = Slider())
        slider->setValue(FPosition);
    RaiseEvent(FOnChange);
}

void TTrackBar::SetFrequency(int value) {
    FFrequency = value;
    ApplyTicks();
}

void TTrackBar::SetLineSize(int value) {
    FLineSize = value;
    if (QSlider* slider = Slider())
        slider->setSingleStep(FLineSize);
}

void TTrackBar::SetPageSize(int value) {
    FPageSize = value;
    if (QSlider* slider = Slider())
        slider->setPageStep(FPageSize);
}

void TTrackBar::SetOrientation(TTrackBarOrientation value) {
    FOrientation = value;
    QSlider* slider = Slider();
    if (slider == nullptr)
        return;
    const bool vertical = FOrientation == TTrackBarOrientation::trVertical;
    slider->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // A vertical track bar has its minimum at the top, and Down moves towards the maximum.
    slider->setInvertedAppearance(vertical);
    slider->setInvertedControls(vertical);
}

void TTrackBar::SetTickMarks(TTickMark value) {
    FTickMarks = value;
    ApplyTicks();
}

void TTrackBar::SetTickStyle(TTickStyle value) {
    FTickStyle = value;
    ApplyTicks();
}

void TTrackBar::ApplyTicks() {
    QSlider* slider = Slider();
    if (slider == nullptr)
        return;
    if (FTickStyle == TTickStyle::tsNone) {
        slider->setTickPosition(QSlider::NoTicks);
        return;
    }
    slider->setTickPosition(tickPosition(FTickMarks));
    // The span of a range from INT_MIN to INT_MAX does not fit an int.
    const std::int64_t span = std::int64_t{FMax} - FMin;
    // tsManual uses the whole span, so ticks fall only at the two ends; e.g. 0..10 gives interval
    // 10.
    const std::int64_t interval = FTickStyle == TTickStyle::tsAuto ? FFrequency : span;
    // Clamped to at least 1, so a zero or negative Frequency or an empty range (Min equal to Max)
    // gives interval 1; a span past INT_MAX is capped.
    slider->setTickInterval(static_cast<int>(std::clamp<std::int64_t>(interval, 1, INT_MAX)));
}

void TTrackBar::ScrollNotification() {
    if (const QSlider* slider = Slider())
        FPosition = slider->sliderPosition();
    RaiseEvent(FOnChange);
}

QSlider* TTrackBar::Slider() const {
    return WidgetAs<QSlider>();
}

TPublishedProperties TTrackBar::Published() {
    TPublishedProperties properties = TComponent::Published();
    PublishBounds(properties);
    PublishHints(properties);
    properties.Value("Max", [this](const TPropertyValue& v) { SetMax(v.AsInteger()); })
        .Value("Min", [this](const TPropertyValue& v) { SetMin(v.AsInteger()); })
        .Value("Orientation",
               [this](const TPropertyValue& v) {
                   // The list order matches the enum's declaration order, so the returned index
                   // casts straight to it.
                   SetOrientation(
                       static_cast<TTrackBarOrientation>(v.AsEnum({"trHorizontal", "trVertical"})));
               })
        .Value("Frequency", [this](const TPropertyValue& v) { SetFrequency(v.AsInteger()); })
        .Value("LineSize", [this](const TPropertyValue& v) { SetLineSize(v.AsInteger()); })
        .Value("PageSize", [this](const TPropertyValue& v) { SetPageSize(v.AsInteger()); })
        .Value("Position", [this](const TPropertyValue& v) { SetPosition(v.AsInteger()); })
        .Value("SelEnd", [this](const TPropertyValue& v) { SetSelEnd(v.AsInteger()); })
        .Value("SelStart", [this](const TPropertyValue& v) { SetSelStart(v.AsInteger()); });
    PublishTabOrder(properties);
    properties
        .Value("TickMarks",
               [this](const TPropertyValue& v) {
                   SetTickMarks(
                       static_cast<TTickMark>(v.AsEnum({"tmBottomRight", "tmTopLeft", "tmBoth"})));
               })
        .Value("TickStyle", [this](const TPropertyValue& v) {
            SetTickStyle(static_cast<TTickStyle>(v.AsEnum({"tsNone", "tsAuto", "tsManual"})));
        });
    PublishVisible(properties);
    properties.Event("OnChange", [this](TNotifyEvent handler) { SetOnChange(std::move(handler)); });
    return properties;
}

} // namespace classlib
