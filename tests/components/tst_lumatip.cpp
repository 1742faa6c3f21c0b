/*
 * Drives the TLumatip hint component through Qt Test: each case builds a component, usually
 * through LumatipFixture, requests a hint through the application's hint text, steps the show
 * timer by hand, and then checks the state read through StateOf along with the hint window's
 * layered geometry, opacity, region and accessible text. init puts the cursor at (100, 100) and
 * clears the application hint before each case. cleanup detaches the application's hint handlers
 * and requires that no hint window and no top-level widget remain, so each case clears its hint or
 * destroys its component before it returns. Most timer steps are direct calls to the fixture's
 * tick or the On*Timer handlers; the QTRY checks wait on real timers.
 */
#include "LumatipFixture.h"

#include "HintLayout.h"
#include "TZelvarGradient.h"
#include "graphics/TBitmap.h"
#include "graphics/TFont.h"
#include "strings/Exceptions.h"
#include "timers/TTimer.h"
#include "windows/THintWindow.h"
#include "windows/TRegion.h"
#include "windows/WindowApi.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <QtTest>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

// A hint with a header and a body: the text between the two marker bytes is read back as Header()
// "Edit1", and the rest as Text() "This is Edit1".
const std::string edit1Hint = "\x95"
                              "Edit1\x95"
                              "This is Edit1";
// A header followed by a body with several CRLF line breaks; with Smart on it is built collapsed,
// shorter than its full height, which the smart cases rely on.
const std::string trackBar4Hint =
    "\x95Hint ExpandDelayValue\x95\r\nChange hint expand delay value\r\n from 100 to 7000 "
    "msec.\r\n( If Smart mode is enabled )";

// A reference timer at the animation's tick, to give timers that must not fire the time to.
constexpr int ReferenceTickMs = 10;
// Five ticks of 10 ms give at least 50 ms in which a zero-interval timer could misfire in
// zeroDelaysNeverFire.
constexpr int ReferenceTicks = 5;

// The Qt widget behind the tip's HWND; opacity, mask and accessibility are read from it.
QWidget* windowOf(const TLumatip& tip) {
    return WindowWidget(StateOf(tip).HintWindow());
}

// Where the hint stands, as its layered updates put it; its window has room around it to grow.
QRect placeOf(const TLumatip& tip) {
    return static_cast<const THintWindow*>(windowOf(tip))->LayeredGeometry();
}

// The window's mask from the hint's top left.
QRegion maskOf(const TLumatip& tip) {
    // The mask is in window coordinates, and the window has room around the hint; shifting by the
    // window position minus the hint's top left puts (0, 0) at the hint's corner, so it compares
    // directly against QRegion(0, 0, w, h).
    return windowOf(tip)->mask().translated(windowOf(tip)->pos() - placeOf(tip).topLeft());
}

// The rectangles of a region, for a failure message.
QString describe(const QRegion& region) {
    QStringList rects;
    for (const QRect& r : region)
        rects << QString("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return "region: " + rects.join(' ');
}

} // namespace

// Each private slot is a Qt Test case run in declaration order; a slot ending in _data supplies
// rows to the slot of the same name, which reads them with QFETCH.
class TestLumatip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithItsDefaults();
    void settersClampAndPassOn_data();
    void settersClampAndPassOn();
    void showDelayOfSameValueLeavesHintPause();
    void fontsAreCopiedNotKept();
    void nullFontIsRefusedAndChangesNothing_data();
    void nullFontIsRefusedAndChangesNothing();
    void initWiresTimersAndEvents();
    void lastInitReceivesEventsAndTeardownReleasesOnlyItsOwn();
    void growthMovesResizesAndFadesTheWindow();
    void growthAtInsetSevenSwellsSevenPixels();
    void windowRegionIsExactlyTheWindow_data();
    void windowRegionIsExactlyTheWindow();
    void windowRegionIsMadeOncePerSize();
    void tickAfterTheWindowIsGoneKeepsNoRegion();
    void requestIsLatchedUntilTheHintChanges();
    void hideTimerLatchesAndChangeReleases();
    void hideDuringGrowthStopsEveryTimer();
    void smartHintCollapsesThenExpandsAtTheCursor();
    void smartSwitchedDuringGrowth();
    void zeroDelaysNeverFire();
    void failedWindowCreationLatchesSilently();
    void unclosedHeaderMarkerLatchesWithoutWindow();
    void emptyHintClearsTheHeader();
    void destroyingComponentRemovesItsWindow();
    void timersDriveAWholeHint();
    void hintIsATooltipReadWithItsWholeText_data();
    void hintIsATooltipReadWithItsWholeText();

private:
    // Holds the TApplication made once in initTestCase and kept alive for the whole run.
    std::unique_ptr<TApplication> app;
};

void TestLumatip::initTestCase() {
    app = std::make_unique<TApplication>();
    Application->Initialize();
    // Runs once, before any case; failedWindowCreationLatchesSilently unregisters
    // TLumatip::WindowClassName and depends on Init to register it again.
    RegisterLumatipClasses();
}

void TestLumatip::init() {
    // growthMovesResizesAndFadesTheWindow expects the hint at (100, 120) from this cursor
    // position.
    QCursor::setPos(100, 100);
    // Starting from an empty hint makes the first hint a case sets count as a change; setting the
    // same text again raises no change (see requestIsLatchedUntilTheHintChanges).
    Application->SetHint(std::string());
}

void TestLumatip::cleanup() {
    // Handlers are detached before the checks so that nothing a case hooked up reaches the next
    // case.
    Application->SetOnHint(nullptr);
    Application->SetOnShowHint(nullptr);
    // Every case must leave no hint window behind, either by clearing the hint or by destroying
    // its component.
    QCOMPARE(WindowCount(), 0);
    // QTRY keeps polling while it processes events, so top-level widgets whose removal only
    // completes in the event loop are allowed to go before the count is checked.
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestLumatip::startsWithItsDefaults() {
    TLumatip tip(nullptr);
    QCOMPARE(tip.ShowDelay(), 1000);
    QCOMPARE(tip.HideDelay(), 10000);
    QCOMPARE(tip.ExpandDelay(), 2000);
    QCOMPARE(tip.AlphaValue(), 220);
    QVERIFY(tip.ShowShadow());
    QVERIFY(tip.Round());
    QVERIFY(!tip.Smart());
    QVERIFY(tip.ShowRect());
    QCOMPARE(tip.RectColor(), 0x808080);
    // No hint window exists until a hint is requested.
    QCOMPARE(StateOf(tip).HintWindow(), HWND(0));
    QVERIFY(!StateOf(tip).Showing());
    QCOMPARE(tip.BkGradient()->StoredString(), std::string());
    // Nothing is connected until Init: the timers keep the state of new timers.
    QVERIFY(StateOf(tip).ShowTimer()->Enabled());
    // Before Init the interval equals ShowDelay; Init later resets it to the 10 ms animation tick.
    QCOMPARE(StateOf(tip).ShowTimer()->Interval(), 1000);
    QVERIFY(!StateOf(tip).ShowTimer()->OnTimer());
}

void TestLumatip::settersClampAndPassOn_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    // Negative delays clamp to 0; AlphaValue clamps to the range 0..255, and both ends are stored
    // unchanged.
    QTest::newRow("ShowDelay -5") << "ShowDelay" << -5 << 0;
    QTest::newRow("ShowDelay 800") << "ShowDelay" << 800 << 800;
    QTest::newRow("HideDelay -1") << "HideDelay" << -1 << 0;
    QTest::newRow("HideDelay 250") << "HideDelay" << 250 << 250;
    QTest::newRow("ExpandDelay -100") << "ExpandDelay" << -100 << 0;
    QTest::newRow("ExpandDelay 7000") << "ExpandDelay" << 7000 << 7000;
    QTest::newRow("AlphaValue 300") << "AlphaValue" << 300 << 255;
    QTest::newRow("AlphaValue -1") << "AlphaValue" << -1 << 0;
    QTest::newRow("AlphaValue 255") << "AlphaValue" << 255 << 255;
    QTest::newRow("AlphaValue 0") << "AlphaValue" << 0 << 0;
}

void TestLumatip::settersClampAndPassOn() {
    QFETCH(QString, property);
    QFETCH(int, value);
    QFETCH(int, stored);
    TLumatip tip(nullptr);
    // A sentinel pause, so that each row can check that only ShowDelay writes through to the
    // application.
    Application->SetHintPause(4321);
    if (property == "ShowDelay") {
        tip.SetShowDelay(value);
        QCOMPARE(tip.ShowDelay(), stored);
        QCOMPARE(Application->HintPause(), stored);
    } else if (property == "HideDelay") {
        tip.SetHideDelay(value);
        QCOMPARE(tip.HideDelay(), stored);
        QCOMPARE(StateOf(tip).HideTimer()->Interval(), stored);
    } else if (property == "ExpandDelay") {
        tip.SetExpandDelay(value);
        QCOMPARE(tip.ExpandDelay(), stored);
        QCOMPARE(StateOf(tip).ExpandTimer()->Interval(), stored);
    } else {
        tip.SetAlphaValue(value);
        QCOMPARE(tip.AlphaValue(), stored);
    }
    // Every setter other than SetShowDelay must leave the sentinel 4321 untouched.
    if (property != "ShowDelay")
        QCOMPARE(Application->HintPause(), 4321);
}

// Setting ShowDelay to its current default of 1000 writes nothing to the application, so the pause
// stays at 77, whereas 800 in the rows above does reach it.
void TestLumatip::showDelayOfSameValueLeavesHintPause() {
    TLumatip tip(nullptr);
    Application->SetHintPause(77);
    tip.SetShowDelay(1000);
    QCOMPARE(Application->HintPause(), 77);
}

void TestLumatip::fontsAreCopiedNotKept() {
    TLumatip tip(nullptr);
    TFont font;
    font.SetName("Segoe UI");
    font.SetHeight(-11);
    font.SetColor(0x664535);
    font.SetStyle(TFontStyles() << fsBold);
    // The attributes are copied into the tip's own font, so changing the source font afterwards
    // must not show through.
    tip.SetHeaderFont(&font);
    font.SetName("Courier");
    font.SetColor(0);
    QCOMPARE(tip.HeaderFont()->Name(), std::string("Segoe UI"));
    QCOMPARE(tip.HeaderFont()->Color(), 0x664535);
    QVERIFY(tip.HeaderFont()->Style().Contains(fsBold));
    // The tip keeps its own font object, not the pointer it was given.
    QVERIFY(tip.HeaderFont() != &font);
}

void TestLumatip::nullFontIsRefusedAndChangesNothing_data() {
    QTest::addColumn<bool>("header");
    QTest::newRow("SetHeaderFont") << true;
    QTest::newRow("SetTextFont") << false;
}

void TestLumatip::nullFontIsRefusedAndChangesNothing() {
    QFETCH(bool, header);
    TLumatip tip(nullptr);
    // own is the tip's font object; the case checks that this same pointer, and all of its
    // attributes, survive a refused assignment.
    TFont* own = header ? tip.HeaderFont() : tip.TextFont();
    // Every attribute away from its default, so that a reset to defaults would show too.
    own->SetName("Segoe UI");
    own->SetHeight(-17);
    own->SetStyle({fsItalic, fsStrikeOut});
    own->SetColor(0x123456);
    own->SetCharset(204);
    // A Qt font built from all the attributes, to catch changes that the getters below would miss.
    const QFont qtFont = own->ToQFont();

    QString message;
    // A null font throws EConvertError, and its message is kept for the comparison; if nothing
    // throws, message stays empty and that comparison fails.
    try {
        if (header)
            tip.SetHeaderFont(nullptr);
        else
            tip.SetTextFont(nullptr);
    } catch (const EConvertError& error) {
        message = QString::fromStdString(error.Message());
    }
    QCOMPARE(message, QString("Cannot assign a nil to a TFont"));
    QCOMPARE(header ? tip.HeaderFont() : tip.TextFont(), own);
    QCOMPARE(own->Name(), std::string("Segoe UI"));
    QCOMPARE(own->Height(), -17);
    QVERIFY(own->Style() == (TFontStyles{fsItalic, fsStrikeOut}));
    QCOMPARE(own->Color(), 0x123456);
    QCOMPARE(own->Charset(), 204);
    QCOMPARE(own->ToQFont(), qtFont);
}

void TestLumatip::initWiresTimersAndEvents() {
    TLumatip tip(nullptr);
    tip.SetHideDelay(3000);
    // Init stops all three timers, sets the show timer to the 10 ms animation tick, keeps the hide
    // and expand intervals from the properties, writes ShowDelay to the application's hint pause
    // and makes this tip the hint presenter.
    tip.Init();
    QVERIFY(!StateOf(tip).ShowTimer()->Enabled());
    QCOMPARE(StateOf(tip).ShowTimer()->Interval(), 10);
    QVERIFY(!StateOf(tip).HideTimer()->Enabled());
    QCOMPARE(StateOf(tip).HideTimer()->Interval(), 3000);
    QVERIFY(!StateOf(tip).ExpandTimer()->Enabled());
    QCOMPARE(StateOf(tip).ExpandTimer()->Interval(), 2000);
    QCOMPARE(Application->HintPause(), 1000);
    QCOMPARE(Application->HintPresenter(), static_cast<THintPresenter*>(&tip));
}

void TestLumatip::lastInitReceivesEventsAndTeardownReleasesOnlyItsOwn() {
    auto first = std::make_unique<TLumatip>(nullptr);
    first->Init();
    TLumatip second(nullptr);
    second.Init();
    QCOMPARE(Application->HintPresenter(), static_cast<THintPresenter*>(&second));
    // Destroying first leaves second as presenter, because the presenter is no longer first.
    first.reset();
    QCOMPARE(Application->HintPresenter(), static_cast<THintPresenter*>(&second));
    {
        TLumatip third(nullptr);
        third.Init();
    }
    // third was the last to call Init, so destroying it clears the presenter to null although
    // second is still alive; second does not get the role back.
    QCOMPARE(Application->HintPresenter(), nullptr);
}

void TestLumatip::growthMovesResizesAndFadesTheWindow() {
    LumatipFixture f;
    QVERIFY(!f.requestHint(edit1Hint));
    TLumatip& tip = *f.tip;
    QVERIFY(StateOf(tip).HintWindow() != 0);
    // The hint is placed 20 pixels below the cursor that init set at (100, 100).
    QCOMPARE(QPoint(StateOf(tip).HintLeft(), StateOf(tip).HintTop()), QPoint(100, 120));
    QVERIFY(StateOf(tip).ShowTimer()->Enabled());
    QVERIFY(StateOf(tip).HideTimer()->Enabled());
    // Each tick swells the window around the hint by the inset, which then settles back to 0 on
    // the tenth tick; at tick 4 the inset is 7, so the window is HintWidth + 14 wide and starts 7
    // pixels left of HintLeft.
    const QList<int> insets{2, 4, 6, 7, 7, 7, 6, 4, 2, 0};
    // Opacity rises by AlphaValue / 10 per tick: 220 / 10 = 22, so tick 5 gives 110 and tick 10
    // gives the full 220.
    const QList<int> alphas{22, 44, 66, 88, 110, 132, 154, 176, 198, 220};
    for (int i = 0; i < 10; ++i) {
        f.tick();
        const int inset = insets[i];
        const QWidget* window = windowOf(tip);
        QCOMPARE(placeOf(tip),
                 QRect(StateOf(tip).HintLeft() - inset, StateOf(tip).HintTop() - inset,
                       StateOf(tip).HintWidth() + 2 * inset,
                       StateOf(tip).HintHeight() + 2 * inset));
        // windowOpacity runs from 0 to 1; multiplied by 255 and rounded, it gives back the alpha
        // byte.
        QCOMPARE(qRound(window->windowOpacity() * 255), alphas[i]);
        // The drawing bitmap follows the window's swollen width at every tick.
        QCOMPARE(StateOf(tip).Bitmap()->Width(), StateOf(tip).HintWidth() + 2 * inset);
    }
    // After ten ticks the show timer has stopped; with Smart off the expand timer stays off, while
    // the hide timer keeps running.
    QVERIFY(!StateOf(tip).ShowTimer()->Enabled());
    QVERIFY(!StateOf(tip).ExpandTimer()->Enabled());
    QVERIFY(StateOf(tip).HideTimer()->Enabled());
    QCOMPARE(StateOf(tip).AnimStep(), 0);
    tip.SetAlphaValue(255); // shows only at the next repaint
    QCOMPARE(qRound(windowOf(tip)->windowOpacity() * 255), 220);
}

void TestLumatip::growthAtInsetSevenSwellsSevenPixels() {
    LumatipFixture f;
    f.requestHint(edit1Hint);
    // Four ticks reach the first inset of 7 in the sequence 2, 4, 6, 7, so the hint swells by 7
    // pixels on each side.
    f.tick(4);
    const TLumatip& tip = *f.tip;
    QCOMPARE(placeOf(tip).topLeft(),
             QPoint(StateOf(tip).HintLeft() - 7, StateOf(tip).HintTop() - 7));
    QCOMPARE(placeOf(tip).size(),
             QSize(StateOf(tip).HintWidth() + 14, StateOf(tip).HintHeight() + 14));
}

void TestLumatip::windowRegionIsMadeOncePerSize() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    tip.SetSkipGrowth(true); // a fade alone: every tick paints the collapsed hint at its rest size
    tip.SetSmart(true);
    f.requestHint(trackBar4Hint);
    f.tick();
    // The first tick gives the window a region for the collapsed size.
    const TRegion* collapsed = WindowRegion(StateOf(tip).HintWindow());
    QVERIFY(collapsed != nullptr);
    // The remaining ticks of the fade, AnimStart / AnimStepSize ticks in all, keep the same size,
    // so the region must stay the same object and must not be rebuilt.
    f.tick(HintLayout::AnimStart / HintLayout::AnimStepSize - 1);
    QCOMPARE(StateOf(tip).AnimStep(), 0);
    QCOMPARE(WindowRegion(StateOf(tip).HintWindow()), collapsed);

    // A region is made while the old one still shapes the window, so a new one is another object.
    tip.OnExpandTimer(nullptr);
    // The direct OnExpandTimer call expands the hint to its full size without waiting for
    // ExpandDelay, so a region for the new size is made.
    const TRegion* expanded = WindowRegion(StateOf(tip).HintWindow());
    QVERIFY(expanded != collapsed);
    // The region's bounds run one pixel past the full width and height.
    QCOMPARE(expanded->Bounds(),
             (TRect{0, 0, StateOf(tip).FullWidth() + 1, StateOf(tip).FullHeight() + 1}));
}

// The region a tick makes for a window that is gone goes back, not astray (the leak checker of
// the sanitizer build tells).
void TestLumatip::tickAfterTheWindowIsGoneKeepsNoRegion() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    f.requestHint(edit1Hint);
    const HWND window = StateOf(tip).HintWindow();
    // The window is destroyed behind the tip's back, so the ticks that follow build regions for a
    // handle that no longer exists.
    QVERIFY(DestroyWindow(window));
    f.tick(2);
    // No region remains recorded for the destroyed handle.
    QCOMPARE(WindowRegion(window), nullptr);
    // HideHint still clears the stored handle even though its window is already gone.
    tip.HideHint();
    QCOMPARE(StateOf(tip).HintWindow(), HWND(0));
}

void TestLumatip::windowRegionIsExactlyTheWindow_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("round");
    QTest::addColumn<int>("inset");
    // Tick 4 gives the widest swell (inset 7), and tick 10 gives the rest size (inset 0).
    QTest::newRow("round, swollen by 7") << 4 << true << 7;
    QTest::newRow("round, grown") << 10 << true << 0;
    QTest::newRow("square, swollen by 7") << 4 << false << 7;
}

void TestLumatip::windowRegionIsExactlyTheWindow() {
    QFETCH(int, ticks);
    QFETCH(bool, round);
    QFETCH(int, inset);
    LumatipFixture f;
    f.tip->SetRound(round);
    f.requestHint(edit1Hint);
    f.tick(ticks);
    const TLumatip& tip = *f.tip;
    const int w = StateOf(tip).HintWidth() + 2 * inset;
    const int h = StateOf(tip).HintHeight() + 2 * inset;
    const QRegion mask = maskOf(tip);
    QCOMPARE(placeOf(tip).size(), QSize(w, h));
    if (!round) {
        QCOMPARE(mask, QRegion(0, 0, w, h)); // no region: the whole hint shows
        return;
    }
    // A 2 x 2 corner ellipse cuts no pixel (each corner pixel's centre lies inside it), and the
    // region stops at the window's last column and row: the window, no more and no less.
    QVERIFY2(mask == QRegion(0, 0, w, h), qPrintable(describe(mask)));
    // The corners and edge midpoints just inside the hint must belong to the mask.
    const QList<QPoint> inside{{0, 0},         {w - 1, 0}, {0, h - 1},
                               {w - 1, h - 1}, {w / 2, 0}, {0, h / 2}};
    for (const QPoint& p : inside)
        QVERIFY2(mask.contains(p),
                 qPrintable(QString("(%1, %2) is cut off").arg(p.x()).arg(p.y())));
    // Points one past each far edge, and one before the origin, must not.
    const QList<QPoint> outside{{w, 0}, {0, h}, {w, h}, {w / 2, h}, {w, h / 2}, {-1, 0}, {0, -1}};
    for (const QPoint& p : outside)
        QVERIFY2(!mask.contains(p),
                 qPrintable(QString("(%1, %2) is inside").arg(p.x()).arg(p.y())));
}

void TestLumatip::requestIsLatchedUntilTheHintChanges() {
    LumatipFixture f;
    f.requestHint(edit1Hint);
    const HWND first = StateOf(f.tip).HintWindow();
    f.tick(3);
    // Three ticks in, the hint is still growing; a raise of the same hint creates no new window.
    QVERIFY(!f.raiseShowHint()); // the latch holds, CanShow is still cleared
    QCOMPARE(StateOf(f.tip).HintWindow(), first);
    // AnimStep is 70 after three ticks, so the raise neither restarted nor advanced the growth.
    QCOMPARE(StateOf(f.tip).AnimStep(), 70);
    Application->SetHint(edit1Hint); // the same text raises no change
    QCOMPARE(StateOf(f.tip).HintWindow(), first);
    // A different text counts as a change: the window is destroyed, the latch drops and both
    // timers stop.
    Application->SetHint("This is Label1");
    QCOMPARE(StateOf(f.tip).HintWindow(), HWND(0));
    QVERIFY(!StateOf(f.tip).Showing());
    QVERIFY(!StateOf(f.tip).ShowTimer()->Enabled());
    QVERIFY(!StateOf(f.tip).HideTimer()->Enabled());
    // Once the latch is released, the next raise builds a new window for the new text, which here
    // is a body without a header.
    f.raiseShowHint();
    QVERIFY(StateOf(f.tip).HintWindow() != 0);
    QCOMPARE(StateOf(f.tip).Text(), QString("This is Label1"));
    Application->SetHint(std::string());
}

void TestLumatip::hideTimerLatchesAndChangeReleases() {
    LumatipFixture f;
    f.requestHint(edit1Hint);
    f.tick(10);
    // The hide timer firing destroys the window but leaves Showing set, so the latch holds and a
    // raise of the same hint shows nothing.
    f.tip->OnHideTimer(nullptr);
    QCOMPARE(StateOf(f.tip).HintWindow(), HWND(0));
    QVERIFY(StateOf(f.tip).Showing());
    QVERIFY(!StateOf(f.tip).HideTimer()->Enabled());
    f.raiseShowHint();
    QCOMPARE(StateOf(f.tip).HintWindow(), HWND(0));
    // Only a change of hint releases the latch.
    Application->SetHint(std::string());
    QVERIFY(!StateOf(f.tip).Showing());
    f.tip->OnHideTimer(nullptr); // idle: nothing to hide
    QVERIFY(!StateOf(f.tip).Showing());
}

void TestLumatip::hideDuringGrowthStopsEveryTimer() {
    LumatipFixture f;
    f.requestHint(edit1Hint);
    f.tick(3);
    // Hiding during growth also stops the show and expand timers, not just the hide timer.
    f.tip->OnHideTimer(nullptr);
    QCOMPARE(StateOf(f.tip).HintWindow(), HWND(0));
    QVERIFY(!StateOf(f.tip).ShowTimer()->Enabled());
    QVERIFY(!StateOf(f.tip).HideTimer()->Enabled());
    QVERIFY(!StateOf(f.tip).ExpandTimer()->Enabled());
    Application->SetHint(std::string());
}

void TestLumatip::smartHintCollapsesThenExpandsAtTheCursor() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    tip.SetSmart(true);
    // With Smart on, the long hint is built collapsed: not Expanded, and shorter than its full
    // height.
    f.requestHint(trackBar4Hint);
    QVERIFY(!StateOf(tip).Expanded());
    QVERIFY(StateOf(tip).HintWidth() <= StateOf(tip).FullWidth());
    QVERIFY(StateOf(tip).HintHeight() < StateOf(tip).FullHeight());
    // After growth, the expand timer waits for ExpandDelay while the window keeps its collapsed
    // size.
    f.tick(10);
    QVERIFY(StateOf(tip).ExpandTimer()->Enabled());
    QCOMPARE(placeOf(tip).size(), QSize(StateOf(tip).HintWidth(), StateOf(tip).HintHeight()));
    // The cursor moves first, to show that expansion places the full hint 20 pixels below the
    // cursor's current position, not at the spot where the hint first appeared.
    QCursor::setPos(300, 200);
    tip.OnExpandTimer(nullptr);
    QVERIFY(StateOf(tip).Expanded());
    QVERIFY(!StateOf(tip).ExpandTimer()->Enabled());
    QCOMPARE(placeOf(tip), QRect(300, 220, StateOf(tip).FullWidth(), StateOf(tip).FullHeight()));
    // Expansion keeps the full alpha of 220 without fading in again.
    QCOMPARE(qRound(windowOf(tip)->windowOpacity() * 255), 220);
    Application->SetHint(std::string());
}

void TestLumatip::smartSwitchedDuringGrowth() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    f.requestHint(edit1Hint); // built full
    f.tick(5);
    // Smart is switched on during growth for a hint that was built full: growth still ends with
    // the expand timer running, and expanding keeps the full size.
    tip.SetSmart(true);
    f.tick(5);
    QVERIFY(StateOf(tip).ExpandTimer()->Enabled());
    const QSize full(StateOf(tip).FullWidth(), StateOf(tip).FullHeight());
    tip.OnExpandTimer(nullptr);
    QCOMPARE(placeOf(tip).size(), full);
    Application->SetHint(std::string());

    tip.SetSmart(true);
    f.requestHint(edit1Hint); // built collapsed
    const QSize collapsed(StateOf(tip).HintWidth(), StateOf(tip).HintHeight());
    f.tick(5);
    // The reverse case: the hint was built collapsed under Smart and Smart is then switched off;
    // growth ends without the expand timer, and the hint stays at its collapsed size.
    tip.SetSmart(false);
    f.tick(5);
    QVERIFY(!StateOf(tip).ExpandTimer()->Enabled());
    QCOMPARE(placeOf(tip).size(), collapsed);
    Application->SetHint(std::string());
}

void TestLumatip::zeroDelaysNeverFire() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    tip.SetHideDelay(0);
    tip.SetExpandDelay(0);
    tip.SetSmart(true);
    f.requestHint(edit1Hint);
    f.tick(10);
    // A zero delay leaves a timer enabled but not counting, so neither hiding nor expanding ever
    // happens.
    QVERIFY(StateOf(tip).HideTimer()->Enabled());
    QVERIFY(StateOf(tip).ExpandTimer()->Enabled());
    QVERIFY(!StateOf(tip).HideTimer()->IsCounting());
    QVERIFY(!StateOf(tip).ExpandTimer()->IsCounting());
    // What must not happen has no signal: a few animation ticks of a reference timer give it time.
    QTimer reference;
    reference.setInterval(ReferenceTickMs);
    QSignalSpy ticked(&reference, &QTimer::timeout);
    reference.start();
    QTRY_VERIFY(ticked.count() >= ReferenceTicks);
    // After the wait the window is still there and still collapsed.
    QVERIFY(StateOf(tip).HintWindow() != 0);
    QVERIFY(!StateOf(tip).Expanded());
    Application->SetHint(std::string());
}

void TestLumatip::failedWindowCreationLatchesSilently() {
    LumatipFixture f;
    // With the window class unregistered, creating the hint window fails.
    QVERIFY(UnregisterClassA(TLumatip::WindowClassName));
    QVERIFY(!f.requestHint(edit1Hint));
    // The failure raises nothing, yet Showing latches and both timers are off.
    QCOMPARE(StateOf(f.tip).HintWindow(), HWND(0));
    QVERIFY(StateOf(f.tip).Showing());
    QVERIFY(!StateOf(f.tip).ShowTimer()->Enabled());
    QVERIFY(!StateOf(f.tip).HideTimer()->Enabled());
    f.tip->Init(); // registers the class again
    // Changing the hint releases the latch as usual, and with the class registered again the next
    // raise creates a window.
    Application->SetHint("This is Label1");
    QVERIFY(!StateOf(f.tip).Showing());
    f.raiseShowHint();
    QVERIFY(StateOf(f.tip).HintWindow() != 0);
    Application->SetHint(std::string());
}

void TestLumatip::unclosedHeaderMarkerLatchesWithoutWindow() {
    LumatipFixture f;
    f.requestHint(edit1Hint);
    // A header marker with no closing marker.
    Application->SetHint(std::string("\x95"
                                     "Edit1"));
    // Parsing throws ERangeError when the hint is raised; no window is made and the latch holds.
    QVERIFY_THROWS_EXCEPTION(ERangeError, f.raiseShowHint());
    QCOMPARE(StateOf(f.tip).HintWindow(), HWND(0));
    QVERIFY(StateOf(f.tip).Showing());
    // Header and Text still hold the parts of the previous hint.
    QCOMPARE(StateOf(f.tip).Header(), QString("Edit1"));
    QCOMPARE(StateOf(f.tip).Text(), QString("This is Edit1"));
    Application->SetHint(std::string());
    QVERIFY(!StateOf(f.tip).Showing());
}

void TestLumatip::emptyHintClearsTheHeader() {
    LumatipFixture f;
    f.requestHint(edit1Hint);
    // Clearing the hint and then raising it resets both the header and the text to empty.
    Application->SetHint(std::string());
    f.raiseShowHint();
    QCOMPARE(StateOf(f.tip).Header(), QString());
    QCOMPARE(StateOf(f.tip).Text(), QString());
    Application->SetHint("x");
}

void TestLumatip::destroyingComponentRemovesItsWindow() {
    LumatipFixture f;
    f.requestHint(edit1Hint);
    f.tick(2);
    // Two ticks in, exactly one window exists.
    QCOMPARE(WindowCount(), 1);
    // Destroying the component destroys its window and gives up the presenter role, so later hint
    // changes reach nothing.
    f.tip.reset();
    QCOMPARE(WindowCount(), 0);
    Application->SetHint("This is Label1"); // reaches nothing of the destroyed component
    QCOMPARE(Application->HintPresenter(), nullptr);
}

void TestLumatip::timersDriveAWholeHint() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    // Short real delays of 300 ms for hiding and 100 ms for expanding; QTRY waits while the real
    // timers run growth, then expansion, then hiding.
    tip.SetHideDelay(300);
    tip.SetSmart(true);
    tip.SetExpandDelay(100);
    f.requestHint(edit1Hint);
    QTRY_VERIFY(StateOf(tip).Expanded());
    QVERIFY(StateOf(tip).HintWindow() != 0);
    QCOMPARE(StateOf(tip).AnimStep(), 0);
    QTRY_COMPARE(StateOf(tip).HintWindow(), HWND(0));
    // Hiding by the timer leaves the latch set, just as a direct OnHideTimer call does.
    QVERIFY(StateOf(tip).Showing());
    Application->SetHint(std::string());
}

void TestLumatip::hintIsATooltipReadWithItsWholeText_data() {
    QTest::addColumn<QByteArray>("hint");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<QString>("name");
    // The accessible name joins the header and the body with a newline.
    QTest::newRow("header and body")
        << QByteArray(edit1Hint.c_str()) << false << QStringLiteral("Edit1\nThis is Edit1");
    QTest::newRow("header only") << QByteArray("\x95Save\x95") << false << QStringLiteral("Save");
    QTest::newRow("body only") << QByteArray("Writes the file") << false
                               << QStringLiteral("Writes the file");
    // Collapsed, the hint draws the header with " ...", yet it is read in full.
    QTest::newRow("smart, collapsed")
        << QByteArray(edit1Hint.c_str()) << true << QStringLiteral("Edit1\nThis is Edit1");
    // The body's CRLF breaks become newlines, and because the body begins with a break, an empty
    // line follows the header.
    QTest::newRow("body's own line breaks")
        << QByteArray(trackBar4Hint.c_str()) << false
        << QStringLiteral("Hint ExpandDelayValue\n\nChange hint expand delay value\n from 100 to "
                          "7000 msec.\n( If Smart mode is enabled )");
    // The hint is 8-bit text, and the name holds it converted to Unicode, as the expected string
    // shows.
    QTest::newRow("code page") << QByteArray("\x95Price\x95"
                                             "10 \x80")
                               << false << QStringLiteral("Price\n10 €");
    // Ampersands are read the way they are drawn: a single & before a letter disappears, &&
    // becomes &, and a trailing & stays.
    QTest::newRow("mnemonic prefixes as drawn") << QByteArray("\x95&Save\x95Save && close &")
                                                << false << QStringLiteral("Save\nSave & close &");
}

void TestLumatip::hintIsATooltipReadWithItsWholeText() {
    QFETCH(QByteArray, hint);
    QFETCH(bool, smart);
    QFETCH(QString, name);
    LumatipFixture f;
    f.tip->SetSmart(smart);
    f.requestHint(hint.toStdString());
    f.tick();
    // The interface is looked up on the hint window's widget after one tick of growth.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(windowOf(*f.tip));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::ToolTip);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QVERIFY(!accessible->state().invisible);
    Application->SetHint(std::string());
}

// Creates the Qt application object and runs every slot of TestLumatip in turn, wrapping each one
// in init and cleanup.
QTEST_MAIN(TestLumatip)
#include "tst_lumatip.moc"
