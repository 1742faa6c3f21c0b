// The controls and the form of the class library, apart from any form file.

#include "app/TApplication.h"
#include "app/THintSource.h"
#include "forms/FormPlacement.h"
#include "forms/TButton.h"
#include "forms/TCheckBox.h"
#include "forms/TForm.h"
#include "forms/TLabel.h"
#include "forms/TRadioButton.h"
#include "forms/TTrackBar.h"
#include "strings/Exceptions.h"

#include <QApplication>
#include <QPointer>
#include <QSlider>
#include <QTest>

#include <memory>
#include <vector>

using namespace classlib;

namespace {

// A form with one track bar whose change events are recorded with the position they saw.
struct TrackBarFixture {
    // Builds the bar in a fixed order. The range is set before the position, so 5 lands inside
    // 0..10. The handler is attached last, so none of these setup calls is recorded.
    TrackBarFixture() {
        bar = new TTrackBar(&form); // owned by the form
        bar->SetParent(&form);
        bar->SetBounds(0, 0, 150, 30);
        bar->SetTickStyle(TTickStyle::tsNone); // the groove in the middle, where the clicks go
        bar->SetMax(10);
        bar->SetMin(0);
        bar->SetPosition(5);
        // The handler keeps the control's Position and the value of its widget, read as a QSlider,
        // side by side. A test can then check that both already agree when the event is raised.
        bar->SetOnChange([this](TObject*) {
            seen.push_back(bar->Position());
            sliderValues.push_back(static_cast<QSlider*>(bar->Widget())->value());
        });
    }

    // The form has no parent and lives as long as the fixture; the bar it owns goes with it.
    TForm form{nullptr};
    TTrackBar* bar = nullptr;
    std::vector<int> seen;
    std::vector<int> sliderValues;
};

} // namespace

// QTest runs each private slot as a test, with init before and cleanup after every one.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void trackBarRaisesChangeAtEveryScrollAction_data();
    void trackBarRaisesChangeAtEveryScrollAction();
    void trackBarRaisesChangeForWheelAndChannelClicks();
    void trackBarRaisesChangeWhenCodeMovesIt();
    void trackBarKeepsPositionWithinItsRange();
    void checkBoxRaisesClickAtEveryChangeOfState();
    void radioButtonCanBeUncheckedByCode();
    void handlerExceptionGoesToTheApplication();
    void formDestroysItsControlsOnce();
    void controlDestroyedFirstLeavesTheForm();
    void tabOrderChainsFocusableControls();
    void showHintFollowsTheFormWhileParentShowHint();
    void borderStyleDecidesTheFrame();
    void centredFrame_data();
    void centredFrame();
    void closingTheMainFormThroughItsFrameEndsTheLoop();

private:
    std::unique_ptr<TApplication> app;
};

// Each test gets its own application, so exception handlers and the terminated state cannot carry
// from one test to the next.
void TestControls::init() {
    app = std::make_unique<TApplication>();
    Application->Initialize();
}

// QTRY_COMPARE keeps processing events until no top-level widget remains or it times out, so
// deferred deletions get their chance to run.
void TestControls::cleanup() {
    app.reset();
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

// Each row gives a start position, one key and the only position the change event may report. The
// last two rows press against an end of the range: the event is still raised, once, with the
// unchanged position. Page up takes 5 to 7 here.
void TestControls::trackBarRaisesChangeAtEveryScrollAction_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("right") << 5 << int(Qt::Key_Right) << 6;
    QTest::newRow("left") << 5 << int(Qt::Key_Left) << 4;
    QTest::newRow("page up") << 5 << int(Qt::Key_PageUp) << 7;
    QTest::newRow("end") << 5 << int(Qt::Key_End) << 10;
    QTest::newRow("right at the maximum") << 10 << int(Qt::Key_Right) << 10;
    QTest::newRow("home at the minimum") << 0 << int(Qt::Key_Home) << 0;
}

// The fixture's handler is already attached, so SetPosition(start) may itself record an event.
// Both records are cleared afterwards, leaving only what the key press causes.
void TestControls::trackBarRaisesChangeAtEveryScrollAction() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    TrackBarFixture f;
    f.bar->SetPosition(start);
    f.seen.clear();
    f.sliderValues.clear();
    QTest::keyClick(f.bar->Widget(), Qt::Key(key));
    // One event per notification, with the new position already readable from the control.
    QCOMPARE(f.seen, std::vector<int>{expected});
    QCOMPARE(f.bar->Position(), expected);
}

// The form must be shown and exposed before a mouse click reaches the slider. A click 3 pixels
// from the right end lands in the groove, not on the thumb at 5. The bar therefore moves towards
// the maximum, and the last event reports that same position.
void TestControls::trackBarRaisesChangeForWheelAndChannelClicks() {
    TrackBarFixture f;
    f.form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.Widget()));
    QWidget* slider = f.bar->Widget();
    QTest::mouseClick(slider, Qt::LeftButton, {},
                      QPoint(slider->width() - 3, slider->height() / 2));
    QVERIFY(!f.seen.empty());
    QVERIFY(f.seen.back() > 5);
    QCOMPARE(f.seen.back(), f.bar->Position());

    f.seen.clear();
    f.bar->SetPosition(10);
    // SetPosition(10) raises its own event, so the record is cleared once more before the wheel
    // turn.
    f.seen.clear();
    const QPoint centre = slider->rect().center();
    // An angle delta of (0, 120) is one notch of the wheel upwards, sent straight to the slider.
    QWheelEvent wheel(centre, slider->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    // A turn of the wheel at the maximum does not move the thumb and is still a notification.
    QCOMPARE(f.seen, std::vector<int>{10});
}

// Trace: the fixture starts at 5 with nothing recorded. Moving to 7 records 7. A second 7 changes
// nothing and records nothing. 99 is clamped to the maximum and records 10. The slider shows the
// same values at each event.
void TestControls::trackBarRaisesChangeWhenCodeMovesIt() {
    TrackBarFixture f;
    f.bar->SetPosition(7);
    f.bar->SetPosition(7);
    f.bar->SetPosition(99);
    QCOMPARE(f.seen, (std::vector<int>{7, 10}));
    QCOMPARE(f.sliderValues, (std::vector<int>{7, 10}));
}

// Trace: a maximum of 3 pulls the position from 5 down to 3. A minimum of 8 lies above that
// maximum, so the maximum rises to 8 and the position follows to 8. The slider shows 8, and none
// of this records an event.
void TestControls::trackBarKeepsPositionWithinItsRange() {
    TrackBarFixture f;
    f.bar->SetMax(3);
    QCOMPARE(f.bar->Position(), 3);
    f.bar->SetMin(8);
    QCOMPARE(f.bar->Max(), 8);
    QCOMPARE(f.bar->Position(), 8);
    auto* slider = static_cast<QSlider*>(f.bar->Widget());
    QCOMPARE(slider->value(), 8);
    // A change of the range alone is not a scroll notification.
    QVERIFY(f.seen.empty());
}

// Trace: the first SetChecked(true) changes the state and reports true. The repeat changes nothing
// and reports nothing. Space toggles the box to false. The last SetChecked(true) reports true.
// OnClick thus follows changes of state, whether they come from code or from the keyboard.
void TestControls::checkBoxRaisesClickAtEveryChangeOfState() {
    TForm form(nullptr);
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    std::vector<bool> seen;
    box->SetOnClick([&](TObject* sender) {
        QCOMPARE(sender, static_cast<TObject*>(box));
        seen.push_back(box->Checked());
    });
    box->SetChecked(true);
    box->SetChecked(true);
    QTest::keyClick(box->Widget(), Qt::Key_Space);
    box->SetChecked(true);
    QCOMPARE(seen, (std::vector<bool>{true, false, true}));
}

// Checking the second button clears the first, as both share one parent. The second can then be
// cleared by code, leaving neither checked.
void TestControls::radioButtonCanBeUncheckedByCode() {
    TForm form(nullptr);
    auto* first = new TRadioButton(&form);
    auto* second = new TRadioButton(&form);
    first->SetParent(&form);
    second->SetParent(&form);
    first->SetChecked(true);
    second->SetChecked(true);
    QVERIFY(!first->Checked());
    second->SetChecked(false);
    QVERIFY(!second->Checked());
}

// The exception thrown by the handler does not leave Click(). It reaches the application's
// OnException, once per click, with its message intact.
void TestControls::handlerExceptionGoesToTheApplication() {
    std::vector<std::string> reported;
    Application->SetOnException(
        [&](TObject*, const Exception& e) { reported.push_back(e.Message()); });
    TForm form(nullptr);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetOnClick([](TObject*) { throw EConvertError("handler failed"); });
    button->Click();
    button->Click();
    QCOMPARE(reported, (std::vector<std::string>{"handler failed", "handler failed"}));
}

// QPointer turns null when its widget is deleted. After the scope ends, the null checks show that
// the form's destruction took both widgets. The orphan is owned but never parented and still has a
// widget. The test passing without a crash shows its destruction did not delete anything twice.
void TestControls::formDestroysItsControlsOnce() {
    QPointer<QWidget> labelWidget;
    QPointer<QWidget> formWidget;
    {
        TForm form(nullptr);
        auto* label = new TLabel(&form);
        label->SetParent(&form);
        auto* orphan = new TLabel(&form); // owned, never parented
        labelWidget = label->Widget();
        formWidget = form.Widget();
        QVERIFY(orphan->Widget() != nullptr);
    }
    QVERIFY(labelWidget.isNull());
    QVERIFY(formWidget.isNull());
}

// The button has no owner, so the unique_ptr deletes it while the form still lives. Its widget
// must leave the form's children, and the form must forget it as a control.
void TestControls::controlDestroyedFirstLeavesTheForm() {
    TForm form(nullptr);
    auto button = std::make_unique<TButton>(nullptr);
    button->SetParent(&form);
    QCOMPARE(form.Widget()->findChildren<QWidget*>().size(), 1);
    button.reset();
    QVERIFY(form.Widget()->findChildren<QWidget*>().isEmpty());
    form.SetShowHint(true); // walks the form's controls, which must no longer include the button
}

// The buttons get tab orders 2, 0 and 1 in turn. So the chain runs buttons[1], buttons[2],
// buttons[0] and wraps back to buttons[1]. nextFocusable skips any widget with NoFocus, such as
// the form or the label. The last check shows the label takes no focus.
void TestControls::tabOrderChainsFocusableControls() {
    TForm form(nullptr);
    std::vector<TButton*> buttons;
    for (int order : {2, 0, 1}) {
        auto* button = new TButton(&form);
        button->SetParent(&form);
        button->SetTabOrder(order);
        buttons.push_back(button);
    }
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    const auto nextFocusable = [](QWidget* widget) {
        do
            widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus);
        return widget;
    };
    QCOMPARE(nextFocusable(buttons[1]->Widget()), buttons[2]->Widget());
    QCOMPARE(nextFocusable(buttons[2]->Widget()), buttons[0]->Widget());
    QCOMPARE(nextFocusable(buttons[0]->Widget()), buttons[1]->Widget());
    QCOMPARE(label->Widget()->focusPolicy(), Qt::NoFocus);
}

// The follower keeps ParentShowHint and takes the form's ShowHint. The other label has turned that
// off and stays false. THintSource::ShowHint reads the same setting back from each widget.
void TestControls::showHintFollowsTheFormWhileParentShowHint() {
    TForm form(nullptr);
    auto* follower = new TLabel(&form);
    auto* own = new TLabel(&form);
    follower->SetParent(&form);
    own->SetParent(&form);
    own->SetParentShowHint(false);
    QVERIFY(follower->ParentShowHint());
    form.SetShowHint(true);
    QVERIFY(follower->ShowHint());
    QVERIFY(THintSource::ShowHint(follower->Widget()));
    QVERIFY(!own->ShowHint());
    QVERIFY(!THintSource::ShowHint(own->Widget()));
    // Setting a control's own ShowHint stops it following the form.
    follower->SetShowHint(false);
    QVERIFY(!follower->ParentShowHint());
    form.SetShowHint(true);
    QVERIFY(!THintSource::ShowHint(follower->Widget()));
}

// A new form is resizable and has a maximize button. bsSingle pins the minimum and maximum size to
// the client size of 200×100. Border icons without biMaximize drop the maximize hint. A later
// client width moves the pinned size to 250×100. bsNone gives a frameless window.
void TestControls::borderStyleDecidesTheFrame() {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    QWidget* window = form.Widget();
    QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    form.SetBorderStyle(TFormBorderStyle::bsSingle);
    form.SetBorderIcons({TBorderIcon::biSystemMenu, TBorderIcon::biMinimize});
    QCOMPARE(window->minimumSize(), QSize(200, 100));
    QCOMPARE(window->maximumSize(), QSize(200, 100));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    form.SetClientWidth(250);
    QCOMPARE(window->maximumSize(), QSize(250, 100));
    form.SetBorderStyle(TFormBorderStyle::bsNone);
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
}

// Columns: client size, frame margins, available area, and the expected top-left corner of the
// outer frame. Halves round down. Without a frame, (1280−321)/2 = 479.5 gives 479. With the frame,
// the outer size is 329×249, and (1280−329)/2 = 475.5 gives 475. The last row gives (200−301)/2 =
// −50.5, so −51, which is not clamped into the area.
void TestControls::centredFrame_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("no frame") << QSize(321, 215) << QMargins() << QRect(0, 0, 1280, 1024)
                              << QPoint(479, 404);
    QTest::newRow("with frame") << QSize(321, 215) << QMargins(4, 30, 4, 4)
                                << QRect(0, 0, 1280, 1024) << QPoint(475, 387);
    QTest::newRow("second screen")
        << QSize(100, 100) << QMargins() << QRect(1920, 0, 1000, 800) << QPoint(2370, 350);
    QTest::newRow("larger than the area")
        << QSize(301, 100) << QMargins() << QRect(0, 0, 200, 200) << QPoint(-51, 50);
}

void TestControls::centredFrame() {
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    QCOMPARE(FormPlacement::CentredFrame(client, frame, area), expected);
}

// CreateForm fills in the null pointer. Closing the widget directly, as the window manager would,
// must hide the form, clear its Visible state and mark the application terminated.
void TestControls::closingTheMainFormThroughItsFrameEndsTheLoop() {
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Widget()));
    QVERIFY(!Application->Terminated());
    form->Widget()->close(); // as the window manager's close button does
    QVERIFY(!form->Widget()->isVisible());
    QVERIFY(!form->Visible());
    QVERIFY(Application->Terminated());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
