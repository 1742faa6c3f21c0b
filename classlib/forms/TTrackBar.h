#pragma once

#include "classlib_export.h"

#include "TControl.h"

class QSlider;

namespace classlib {

enum class TTrackBarOrientation { trHorizontal, trVertical };
// The side on which tick marks are drawn.
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };
// tsNone draws no ticks; tsAuto one every Frequency positions; tsManual only at both ends.
enum class TTickStyle { tsNone, tsAuto, tsManual };

// A track bar on a QSlider. OnChange is raised at every scroll notification of the control (the
// thumb dragged, a key, a click in the channel, the wheel), also when the position stays the same,
// with Position already read from the control; and when code sets Position to another value.
class CLASSLIB_TEST_EXPORT TTrackBar : public TControl {
public:
    explicit TTrackBar(TComponent* owner);
    ~TTrackBar() override;

    // Setting Min above Max, or Max below Min, moves the other bound along; Position is kept
    // within the range.
    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Position() const { return FPosition; }
    void SetPosition(int value);

    // Positions between two tick marks.
    int Frequency() const { return FFrequency; }
    void SetFrequency(int value);
    // Steps of the arrow keys and of Page Up / Page Down and clicks in the channel.
    int LineSize() const { return FLineSize; }
    void SetLineSize(int value);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int value);

    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle value);

    // FIXME: the selection range is stored but not drawn; QSlider has no selection band.
    int SelStart() const { return FSelStart; }
    void SetSelStart(int value) { FSelStart = value; }
    int SelEnd() const { return FSelEnd; }
    void SetSelEnd(int value) { FSelEnd = value; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TTrackBar"; }

private:
    QSlider* Slider() const;
    void ScrollNotification();
    void ReadRange();
    void ApplyTicks();

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FFrequency = 1;
    int FLineSize = 1;
    int FPageSize = 2;
    TTrackBarOrientation FOrientation = TTrackBarOrientation::trHorizontal;
    TTickMark FTickMarks = TTickMark::tmBottomRight;
    TTickStyle FTickStyle = TTickStyle::tsAuto;
    int FSelStart = 0;
    int FSelEnd = 0;
    TNotifyEvent FOnChange;
};

} // namespace classlib
