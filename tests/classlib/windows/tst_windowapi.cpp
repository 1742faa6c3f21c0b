/*
 * Exercises a Win32-style window layer built on Qt widgets. Classes are registered by name,
 * windows are created from them and reached through WindowWidget, and a hint window is driven by
 * show, layered update, region, position, text and owner calls. init builds and initializes a
 * fresh TApplication and clears the recorded messages, while cleanup requires that every window is
 * destroyed, unregisters both class names and waits for Qt's top-level widgets to go. A file-level
 * window procedure records each message it receives and answers WM_CREATE with refusingCreate,
 * which lets tests watch and refuse creation.
 */
#include "app/TApplication.h"
#include "graphics/TDeviceContext.h"
#include "windows/THintWindow.h"
#include "windows/TRegion.h"
#include "windows/WindowApi.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

using namespace classlib;
using namespace classlib::win32;

namespace {

constexpr const char* kClassName = "LumatipClass";
constexpr const char* kTitle = "Lumatip";
// The hint-window test expects these styles to appear as a frameless, stay-on-top widget that is
// transparent to input and takes no focus.
constexpr std::uint32_t kHintExStyle =
    WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST;
constexpr std::uint32_t kHintStyle = WS_POPUP | WS_CLIPSIBLINGS;
// With SWP_NOMOVE the x and y given to SetWindowPos are ignored, so setWindowPosResizesOnly sees
// the window keep its position of (10, 20).
constexpr std::uint32_t kResizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE;

// Shared by the window procedure and the tests, and reset by init before each test.
std::vector<std::uint32_t> receivedMessages;
LRESULT refusingCreate = 0;

// Records every message in arrival order. WM_CREATE returns refusingCreate, so -1 refuses the
// window and 0 lets it be made, and every other message goes to DefWindowProcA.
LRESULT recordingWindowProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    receivedMessages.push_back(message);
    if (message == WM_CREATE)
        return refusingCreate;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Sets only the style, the procedure and the name. It returns the class atom, or 0 when a class of
// the same name, in any letter case, already exists.
ATOM registerHintClass(std::uint32_t style, const char* name = kClassName) {
    WNDCLASSEXA windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = recordingWindowProc;
    windowClass.lpszClassName = name;
    return RegisterClassExA(&windowClass);
}

// Every hint starts at (10, 20) with size 30 x 40, which later tests check through
// LayeredGeometry. The result is 0 when the class is unknown or WM_CREATE refuses.
HWND createHintWindow(const char* className = kClassName) {
    return CreateWindowExA(kHintExStyle, className, kTitle, kHintStyle, 10, 20, 30, 40, 0, 0, 0,
                           nullptr);
}

// The static_cast makes no check and relies on the window's widget being a THintWindow.
const THintWindow* hintWindow(HWND window) {
    return static_cast<const THintWindow*>(WindowWidget(window));
}

// Where the window's picture stands within the window: the window has room around it to grow.
QPoint pictureOffset(HWND window) {
    return hintWindow(window)->LayeredGeometry().topLeft() - WindowWidget(window)->pos();
}

// What the window shows at its picture's place.
QImage shownPicture(HWND window) {
    // Grabbing just the picture's rectangle makes the image the same size as the layered geometry,
    // so tests can address its pixels from (0, 0).
    const QRect place(pictureOffset(window), hintWindow(window)->LayeredGeometry().size());
    return WindowWidget(window)->grab(place).toImage();
}

} // namespace

// Lets TRect be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TRect)

class TestWindowApi : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registeringAnExistingClassFailsAndChangesNothing_data();
    void registeringAnExistingClassFailsAndChangesNothing();
    void unregisteringNeedsAClassWithoutWindows();
    void unknownClassGivesNoWindow();
    void windowProcedureSeesCreateAndDestroy();
    void refusedCreateGivesNoWindow();

    void hintWindowIsClickThroughTopMostAndHidden_data();
    void hintWindowIsClickThroughTopMostAndHidden();
    void showWaitsForTheFirstPicture();
    void layeredUpdateMovesResizesAndReplacesPicture();
    void layeredUpdateOpacityFollowsConstantAlpha_data();
    void layeredUpdateOpacityFollowsConstantAlpha();
    void layeredUpdateIgnoresSourceAlpha();
    void hintHidesWithItsOwner_data();
    void hintHidesWithItsOwner();
    void hintForAHiddenOwnerNeverShows();

    void roundRectRegion_data();
    void roundRectRegion();
    void windowRegionBecomesMask();
    void setWindowPosResizesOnly();
    void destroyWindowRemovesWindow();
    void windowTextIsTheTooltipsAccessibleName_data();
    void windowTextIsTheTooltipsAccessibleName();
    void servicesWorkWithoutApplicationObject();

private:
    // Held by pointer so that cleanup and servicesWorkWithoutApplicationObject can destroy the
    // application and check that the Application global becomes null.
    std::unique_ptr<TApplication> app;
};

// Each test gets a new, initialized application and starts with no recorded messages and creation
// allowed.
void TestWindowApi::init() {
    app = std::make_unique<TApplication>();
    app->Initialize();
    receivedMessages.clear();
    refusingCreate = 0;
}

void TestWindowApi::cleanup() {
    // The window table lives as long as the QApplication: each test leaves it without windows
    // and without the classes it registered.
    QCOMPARE(WindowCount(), 0);
    // Unregistering a class that this test never registered just fails, so both calls can run
    // after every test.
    UnregisterClassA(kClassName);
    UnregisterClassA("Another");
    app.reset();
    QVERIFY(Application == nullptr);
    // Polls, processing events, until no top-level widget remains.
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestWindowApi::registeringAnExistingClassFailsAndChangesNothing_data() {
    QTest::addColumn<QByteArray>("secondName");
    QTest::newRow("same name") << QByteArray(kClassName);
    // Class names match regardless of letter case, so this name collides with kClassName as well.
    QTest::newRow("other case") << QByteArray("LUMATIPclass");
}

void TestWindowApi::registeringAnExistingClassFailsAndChangesNothing() {
    QFETCH(QByteArray, secondName);
    const ATOM first = registerHintClass(CS_HREDRAW | CS_VREDRAW | CS_DROPSHADOW);
    QVERIFY(first != 0);
    QCOMPARE(registerHintClass(CS_HREDRAW | CS_VREDRAW, secondName.constData()), ATOM(0));

    // The first registration, with its drop shadow, is the one windows are made of.
    const HWND window = createHintWindow();
    QVERIFY(window != 0);
    // The window has a drop shadow, so it was made from the first registration and the refused
    // second style left no trace.
    QVERIFY(!WindowWidget(window)->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    DestroyWindow(window);
}

void TestWindowApi::unregisteringNeedsAClassWithoutWindows() {
    QVERIFY(registerHintClass(0) != 0);
    const HWND window = createHintWindow();
    // Unregistering fails while a window of the class exists, succeeds once the window is gone,
    // and fails again when the class is gone. A window of the removed class cannot be made, and
    // re-registering works again, leaving the class for cleanup to remove.
    QVERIFY(!UnregisterClassA(kClassName));
    DestroyWindow(window);
    QVERIFY(UnregisterClassA(kClassName));
    QVERIFY(!UnregisterClassA(kClassName));
    QCOMPARE(createHintWindow(), HWND(0));
    QVERIFY(registerHintClass(0) != 0);
}

void TestWindowApi::unknownClassGivesNoWindow() {
    QVERIFY(registerHintClass(0) != 0);
    // Neither an unknown name nor a null class name leaves a window entry or a stray widget
    // behind.
    QCOMPARE(createHintWindow("OtherClass"), HWND(0));
    QCOMPARE(createHintWindow(nullptr), HWND(0));
    QCOMPARE(WindowCount(), 0);
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestWindowApi::windowProcedureSeesCreateAndDestroy() {
    registerHintClass(0);
    const HWND window = createHintWindow();
    // Creation delivers WM_CREATE and nothing else, and destruction adds WM_DESTROY and nothing
    // else.
    QCOMPARE(receivedMessages, std::vector<std::uint32_t>{WM_CREATE});
    DestroyWindow(window);
    QCOMPARE(receivedMessages, (std::vector<std::uint32_t>{WM_CREATE, WM_DESTROY}));
}

void TestWindowApi::refusedCreateGivesNoWindow() {
    registerHintClass(0);
    // A return of -1 from WM_CREATE is the refusal, and no window entry remains afterwards.
    refusingCreate = -1;
    QCOMPARE(createHintWindow(), HWND(0));
    QCOMPARE(WindowCount(), 0);
}

void TestWindowApi::hintWindowIsClickThroughTopMostAndHidden_data() {
    QTest::addColumn<std::uint32_t>("classStyle");
    QTest::addColumn<bool>("asksForNoShadow");
    // CS_DROPSHADOW decides whether the widget asks for no drop shadow: with the bit the hint is
    // absent, without it the hint is set.
    QTest::newRow("with shadow") << (CS_HREDRAW | CS_VREDRAW | CS_DROPSHADOW) << false;
    QTest::newRow("without shadow") << (CS_HREDRAW | CS_VREDRAW) << true;
}

void TestWindowApi::hintWindowIsClickThroughTopMostAndHidden() {
    QFETCH(std::uint32_t, classStyle);
    QFETCH(bool, asksForNoShadow);
    registerHintClass(classStyle);
    const HWND window = createHintWindow();
    QVERIFY(window != 0);
    QCOMPARE(WindowCount(), 1);

    const QWidget* widget = WindowWidget(window);
    QVERIFY(widget != nullptr);
    QVERIFY(widget->isWindow());
    // A hint window is created hidden, even before any ShowWindow call.
    QVERIFY(!widget->isVisible());
    QCOMPARE(widget->windowTitle(), QString(kTitle));
    QCOMPARE(widget->windowType(), Qt::ToolTip);
    const Qt::WindowFlags flags = widget->windowFlags();
    for (const Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                                      Qt::WindowTransparentForInput, Qt::WindowDoesNotAcceptFocus})
        QVERIFY2(flags.testFlag(flag), qPrintable(QString::number(flag, 16)));
    QCOMPARE(flags.testFlag(Qt::NoDropShadowWindowHint), asksForNoShadow);
    QVERIFY(widget->testAttribute(Qt::WA_ShowWithoutActivating));
    // Before any update, the layered geometry is the rectangle given to CreateWindowExA.
    QCOMPARE(hintWindow(window)->LayeredGeometry(), QRect(10, 20, 30, 40));
    DestroyWindow(window);
}

void TestWindowApi::showWaitsForTheFirstPicture() {
    registerHintClass(0);
    const HWND window = createHintWindow();
    QWidget* widget = WindowWidget(window);
    // ShowWindow succeeds but keeps the widget hidden until the first layered update gives it a
    // picture to show.
    QVERIFY(ShowWindow(window, SW_SHOWNOACTIVATE));
    QVERIFY(!widget->isVisible());

    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    TDeviceContext dc(&image);
    const TPoint destination{5, 6};
    const TSize size{30, 40};
    const TPoint origin{0, 0};
    // Blend operation, flags, constant alpha 220 and alpha format, in that order.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 220, 0};
    QVERIFY(UpdateLayeredWindow(window, nullptr, &destination, &size, &dc, &origin, 0, &blend,
                                ULW_ALPHA));
    QVERIFY(widget->isVisible());
    // The widget appears without taking activation from any other window.
    QVERIFY(!widget->isActiveWindow());
    QVERIFY(QApplication::activeWindow() != widget);

    QVERIFY(ShowWindow(window, SW_HIDE));
    QVERIFY(!widget->isVisible());
    // window + 1 is not a live handle while only this window exists, so ShowWindow returns false.
    QVERIFY(!ShowWindow(window + 1, SW_SHOWNOACTIVATE));
    DestroyWindow(window);
}

void TestWindowApi::layeredUpdateMovesResizesAndReplacesPicture() {
    registerHintClass(0);
    const HWND window = createHintWindow();
    ShowWindow(window, SW_SHOWNOACTIVATE);

    // A bitmap larger than the window: the update takes the area at the source point.
    QImage image(60, 50, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The marks sit at the source point (7, 3) and at the source point plus the size minus one,
    // (31, 19). The shown picture's corners prove that exactly the 25 x 17 area was taken.
    image.setPixel(7, 3, qRgb(10, 20, 30));
    image.setPixel(7 + 24, 3 + 16, qRgb(40, 50, 60));
    TDeviceContext dc(&image);
    // A negative x is accepted, and the layered geometry takes the destination and size as given.
    const TPoint destination{-7, 300};
    const TSize size{25, 17};
    const TPoint origin{7, 3};
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
    UpdateLayeredWindow(window, nullptr, &destination, &size, &dc, &origin, 0, &blend, ULW_ALPHA);

    QCOMPARE(hintWindow(window)->LayeredGeometry(), QRect(-7, 300, 25, 17));
    const QImage shown = shownPicture(window);
    QCOMPARE(shown.size(), QSize(25, 17));
    QCOMPARE(shown.pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(shown.pixel(24, 16), qRgb(40, 50, 60));
    QCOMPARE(shown.pixel(12, 8), QColor(Qt::blue).rgb());
    DestroyWindow(window);
}

void TestWindowApi::layeredUpdateOpacityFollowsConstantAlpha_data() {
    QTest::addColumn<int>("alpha");
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<double>("opacity");
    // The opacity is the constant alpha divided by 255, and ULW_OPAQUE gives full opacity whatever
    // the alpha.
    QTest::newRow("transparent") << 0 << ULW_ALPHA << 0.0;
    QTest::newRow("first growth tick") << 22 << ULW_ALPHA << 22 / 255.0;
    QTest::newRow("rest alpha") << 220 << ULW_ALPHA << 220 / 255.0;
    QTest::newRow("opaque") << 255 << ULW_ALPHA << 1.0;
    QTest::newRow("opaque flag ignores alpha") << 100 << ULW_OPAQUE << 1.0;
}

void TestWindowApi::layeredUpdateOpacityFollowsConstantAlpha() {
    QFETCH(int, alpha);
    QFETCH(std::uint32_t, flags);
    QFETCH(double, opacity);
    registerHintClass(0);
    const HWND window = createHintWindow();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    TDeviceContext dc(&image);
    const TSize size{4, 4};
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<std::uint8_t>(alpha), 0};
    UpdateLayeredWindow(window, nullptr, nullptr, &size, &dc, nullptr, 0, &blend, flags);
    // Qt keeps the opacity in 1/255 steps.
    QVERIFY(std::abs(WindowWidget(window)->windowOpacity() - opacity) < 0.5 / 255);
    DestroyWindow(window);
}

void TestWindowApi::layeredUpdateIgnoresSourceAlpha() {
    registerHintClass(0);
    const HWND window = createHintWindow();
    ShowWindow(window, SW_SHOWNOACTIVATE);
    QImage image(4, 4, QImage::Format_ARGB32);
    // Every pixel has alpha 0, yet the shown pixel is the fully opaque colour.
    image.fill(qRgba(200, 100, 50, 0));
    TDeviceContext dc(&image);
    const TSize size{4, 4};
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
    UpdateLayeredWindow(window, nullptr, nullptr, &size, &dc, nullptr, 0, &blend, ULW_ALPHA);
    QCOMPARE(shownPicture(window).pixel(1, 1), qRgb(200, 100, 50));
    DestroyWindow(window);
}

namespace {

// One layered update of a 30 x 40 red picture at (5, 6) with alpha 220, as a growth tick makes.
bool updateHint(HWND window) {
    // The static image is built once and reused by every call in every test.
    static QImage image = [] {
        QImage red(30, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        return red;
    }();
    TDeviceContext dc(&image);
    const TPoint destination{5, 6};
    const TSize size{30, 40};
    const TPoint origin{0, 0};
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 220, 0};
    return UpdateLayeredWindow(window, nullptr, &destination, &size, &dc, &origin, 0, &blend,
                               ULW_ALPHA);
}

} // namespace

// In the last row the hint's owner is the child control, and it is the control's top-level window
// that gets hidden.
void TestWindowApi::hintHidesWithItsOwner_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("owner hidden") << "hide";
    QTest::newRow("owner closed") << "close";
    QTest::newRow("owner destroyed") << "delete";
    QTest::newRow("owner's window hidden under a child owner") << "hide parent";
}

// The hint goes at once, not when its hide delay runs out, and no later tick brings it back.
void TestWindowApi::hintHidesWithItsOwner() {
    QFETCH(QString, ending);
    registerHintClass(0);
    auto ownerWindow = std::make_unique<QWidget>();
    // The control is a child widget, so the "hide parent" row has an owner that is not itself a
    // window.
    auto* control = new QWidget(ownerWindow.get());
    ownerWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(ownerWindow.get()));
    const HWND window = createHintWindow();
    QPointer<QWidget> widget = WindowWidget(window);
    SetWindowOwner(window, ending == QLatin1String("hide parent") ? control : ownerWindow.get());
    ShowWindow(window, SW_SHOWNOACTIVATE);
    updateHint(window);
    QVERIFY(widget->isVisible());

    if (ending == QLatin1String("close"))
        ownerWindow->close();
    else if (ending == QLatin1String("delete"))
        ownerWindow.reset();
    else
        ownerWindow->hide();
    // Polls, processing events, until the hint has gone.
    QTRY_VERIFY(!widget->isVisible());
    // Once its owner has ended, neither another layered update nor ShowWindow brings the hint
    // back.
    updateHint(window);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    QVERIFY(!widget->isVisible());
    DestroyWindow(window);
}

void TestWindowApi::hintForAHiddenOwnerNeverShows() {
    registerHintClass(0);
    // The owner is never shown, so both the show request and the picture leave the hint hidden.
    QWidget owner;
    const HWND window = createHintWindow();
    SetWindowOwner(window, &owner);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    updateHint(window);
    QVERIFY(!WindowWidget(window)->isVisible());
    DestroyWindow(window);
}

void TestWindowApi::roundRectRegion_data() {
    QTest::addColumn<TRect>("from");
    QTest::addColumn<QSize>("ellipse");
    QTest::addColumn<QRect>("covered");
    QTest::addColumn<bool>("cornerCut");
    // The hint's region: (0, 0) to (w + 1, h + 1) with a 2 x 2 ellipse covers the w x h window.
    QTest::newRow("hint at rest") << TRect{0, 0, 79, 37} << QSize(2, 2) << QRect(0, 0, 78, 36)
                                  << false;
    QTest::newRow("hint swollen by 7")
        << TRect{0, 0, 93, 51} << QSize(2, 2) << QRect(0, 0, 92, 50) << false;
    QTest::newRow("wide ellipse") << TRect{0, 0, 41, 31} << QSize(20, 20) << QRect(0, 0, 40, 30)
                                  << true;
    QTest::newRow("offset") << TRect{5, 6, 26, 17} << QSize(8, 6) << QRect(5, 6, 20, 10) << true;
    // Corners given in reverse order cover the same area as the "offset" row.
    QTest::newRow("corners swapped")
        << TRect{26, 17, 5, 6} << QSize(8, 6) << QRect(5, 6, 20, 10) << true;
    QTest::newRow("no ellipse") << TRect{0, 0, 11, 11} << QSize(0, 0) << QRect(0, 0, 10, 10)
                                << false;
    QTest::newRow("one pixel") << TRect{0, 0, 2, 2} << QSize(2, 2) << QRect(0, 0, 1, 1) << false;
    QTest::newRow("nothing") << TRect{3, 3, 4, 4} << QSize(2, 2) << QRect() << false;
}

void TestWindowApi::roundRectRegion() {
    QFETCH(TRect, from);
    QFETCH(QSize, ellipse);
    QFETCH(QRect, covered);
    QFETCH(bool, cornerCut);
    const HRGN region = CreateRoundRectRgn(from.Left, from.Top, from.Right, from.Bottom,
                                           ellipse.width(), ellipse.height());
    QVERIFY(region != nullptr);
    // Bounds keeps the four values as they were passed, even with the corners swapped.
    QCOMPARE(region->Bounds(), from);

    // The region lies within the covered area and reaches each of its four edges.
    const QRegion& area = region->Area();
    QCOMPARE(area.boundingRect(), covered);
    if (!covered.isEmpty()) {
        // When the ellipse is big enough to cut the corners, the corner pixels fall outside the
        // area. A 2 x 2 ellipse or none keeps them.
        QCOMPARE(area.contains(covered.topLeft()), !cornerCut);
        QCOMPARE(area.contains(covered.bottomRight()), !cornerCut);
        QVERIFY(area.contains(covered.center()));
    }
    // The region is not in use by any window here, so deleting it succeeds.
    QVERIFY(DeleteObject(region));
}

void TestWindowApi::windowRegionBecomesMask() {
    registerHintClass(0);
    const HWND window = createHintWindow();
    const HRGN region = CreateRoundRectRgn(0, 0, 31, 41, 10, 10);
    const QRegion area = region->Area();
    // Returns 1 on success and 0 for a handle that is not a window.
    QCOMPARE(SetWindowRgn(window, region, false), 1);
    QCOMPARE(WindowRegion(window), region);
    QCOMPARE(WindowRegion(window)->Bounds(), (TRect{0, 0, 31, 41}));
    // The mask is in widget coordinates, so it is shifted back by the picture's offset before
    // comparing it with the region's own area.
    QCOMPARE(WindowWidget(window)->mask().translated(-pictureOffset(window)), area);

    // A new region replaces the old one, which the window releases.
    QCOMPARE(SetWindowRgn(window, CreateRoundRectRgn(0, 0, 31, 41, 2, 2), false), 1);
    // A 2 x 2 ellipse from (0, 0) to (31, 41) covers 30 x 40, by the same minus-one rule as the
    // region rows.
    QCOMPARE(WindowWidget(window)->mask().translated(-pictureOffset(window)).boundingRect(),
             QRect(0, 0, 30, 40));

    QCOMPARE(SetWindowRgn(0, nullptr, false), 0);
    DestroyWindow(window);
}

void TestWindowApi::setWindowPosResizesOnly() {
    registerHintClass(0);
    const HWND window = createHintWindow();
    QVERIFY(SetWindowPos(window, 0, 0, 0, 120, 70, kResizeOnly));
    QCOMPARE(hintWindow(window)->LayeredGeometry(), QRect(10, 20, 120, 70));
    // SWP_NOSIZE keeps the 120 x 70 size while the position moves to (50, 60).
    QVERIFY(SetWindowPos(window, 0, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    QCOMPARE(hintWindow(window)->LayeredGeometry(), QRect(50, 60, 120, 70));
    QVERIFY(!SetWindowPos(window + 1, 0, 0, 0, 1, 1, kResizeOnly));
    DestroyWindow(window);
}

void TestWindowApi::destroyWindowRemovesWindow() {
    registerHintClass(0);
    const HWND first = createHintWindow();
    const HWND second = createHintWindow();
    QVERIFY(first != 0 && second != 0 && first != second);
    QCOMPARE(WindowCount(), 2);
    // The QPointer turns null when the widget is deleted, which shows whether DestroyWindow
    // removes it.
    const QPointer<QWidget> widget = WindowWidget(first);

    QVERIFY(DestroyWindow(first));
    // The widget is already gone when DestroyWindow returns, not deleted later.
    QVERIFY(widget.isNull());
    QCOMPARE(WindowWidget(first), nullptr);
    QCOMPARE(WindowCount(), 1);
    // A handle that has been destroyed is no longer valid, so destroying it again returns false.
    QVERIFY(!DestroyWindow(first));

    // A handle is not handed out again right away.
    const HWND third = createHintWindow();
    QVERIFY(third != first && third != second);
    DestroyWindow(second);
    DestroyWindow(third);
    QCOMPARE(WindowCount(), 0);
}

void TestWindowApi::windowTextIsTheTooltipsAccessibleName_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QByteArray("Save the file") << QStringLiteral("Save the file");
    // Narrow text is read through a code page, so bytes above 0x7f turn into the characters in the
    // expected name.
    QTest::newRow("code page") << QByteArray("10 \x80 \x95 x") << QStringLiteral("10 € • x");
    // Each of CR LF, LF and CR alone becomes a single line feed.
    QTest::newRow("line ends") << QByteArray("one\r\ntwo\nthree\rfour")
                               << QStringLiteral("one\ntwo\nthree\nfour");
    // Empty text leaves the accessible name empty, and that row skips the accessible-interface
    // check below.
    QTest::newRow("empty") << QByteArray("") << QString();
}

void TestWindowApi::windowTextIsTheTooltipsAccessibleName() {
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    registerHintClass(0);
    const HWND window = createHintWindow();
    QWidget* widget = WindowWidget(window);
    QVERIFY(SetWindowTextA(window, text.constData()));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::ToolTip);
    QCOMPARE(widget->accessibleName(), name);
    if (!name.isEmpty())
        QCOMPARE(accessible->text(QAccessible::Name), name);
    // The window manager and tools still find the window by its title.
    QCOMPARE(widget->windowTitle(), QString(kTitle));

    // A null text fails and leaves the name that was set before.
    QVERIFY(!SetWindowTextA(window, nullptr));
    QCOMPARE(widget->accessibleName(), name);
    QVERIFY(!SetWindowTextA(window + 1, "x"));
    DestroyWindow(window);
}

// The window table belongs to the window services, not to the application object.
void TestWindowApi::servicesWorkWithoutApplicationObject() {
    // The application is destroyed first, and the class, window, show and destroy calls must still
    // work without it.
    app.reset();
    QCOMPARE(Application, nullptr);
    QVERIFY(registerHintClass(0) != 0);
    const HWND window = createHintWindow();
    QVERIFY(window != 0);
    QVERIFY(ShowWindow(window, SW_SHOWNOACTIVATE));
    QVERIFY(DestroyWindow(window));
    QCOMPARE(WindowCount(), 0);
}

QTEST_MAIN(TestWindowApi)
#include "tst_windowapi.moc"
