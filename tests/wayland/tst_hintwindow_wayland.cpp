// The hint window natively on Wayland: on a headless weston of its own (run_on_weston.sh), with
// Qt's wayland platform, no pointer and no keyboard.
#include "TLumatip.h"
#include "TLumatipState.h"
#include "app/TApplication.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "windows/TBackingStoreSurface.h"
#include "windows/THintWindow.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <memory>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

constexpr const char* kClassName = "LumatipWaylandTest";
constexpr QRect kOwnerArea(100, 100, 300, 200);
constexpr TSize kHintSize{120, 60};
constexpr std::uint8_t kAlpha = 220;
constexpr TColor kHintColour = 0x00336699; // 0x00BBGGRR
const QColor kHintRgb(0x99, 0x66, 0x33);
// Enough hints for the race below to hit several times where popups hid at once.
constexpr int kReplacedHints = 100;

QStringList platformWarnings;
QtMessageHandler previousHandler = nullptr;

// Every warning of the run is kept: Qt's wayland plugin reports a refused opacity or a bad popup
// only this way.
void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        platformWarnings.append(message);
    previousHandler(type, context, message);
}

LRESULT plainWindowProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

THintWindow* hintWindowOf(HWND window) {
    return qobject_cast<THintWindow*>(WindowWidget(window));
}

bool exposed(HWND window) {
    const QWidget* widget = WindowWidget(window);
    return widget != nullptr && widget->windowHandle() != nullptr &&
           widget->windowHandle()->isExposed();
}

THintWindow* anyHintWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* hint = qobject_cast<THintWindow*>(widget); hint != nullptr && hint->isVisible())
            return hint;
    return nullptr;
}

} // namespace

class TestHintWindowWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tooltipBecomesAPopupOfTheControlsWindow();
    void constantAlphaIsInThePremultipliedPicture();
    void hintWithoutAVisibleWindowDoesNotShow();
    void ownerGoingAwayLeavesTheProgramRunning_data();
    void ownerGoingAwayLeavesTheProgramRunning();
    void hintsReplacedWhileTheirFramesAreOnTheWay();

private:
    HWND showHint(QWidget* owner);

    std::unique_ptr<QWidget> FOwner;
    TBitmap FBitmap;
};

void TestHintWindowWayland::initTestCase() {
    QVERIFY2(QGuiApplication::platformName().startsWith(QLatin1String("wayland")),
             "run on Qt's wayland platform (run_on_weston.sh)");
    previousHandler = qInstallMessageHandler(recordWarnings);
    WNDCLASSEXA windowClass;
    windowClass.lpfnWndProc = plainWindowProc;
    windowClass.lpszClassName = kClassName;
    QVERIFY(RegisterClassExA(&windowClass) != 0);
    FBitmap.SetWidth(kHintSize.cx);
    FBitmap.SetHeight(kHintSize.cy);
    FBitmap.Canvas()->Brush()->SetColor(kHintColour);
    FBitmap.Canvas()->FillRect(TRect{0, 0, kHintSize.cx, kHintSize.cy});
}

void TestHintWindowWayland::init() {
    platformWarnings.clear();
    FOwner = std::make_unique<QWidget>();
    FOwner->setGeometry(kOwnerArea);
    FOwner->show();
    QVERIFY(QTest::qWaitForWindowExposed(FOwner.get()));
}

void TestHintWindowWayland::cleanup() {
    FOwner.reset();
    QTRY_COMPARE(WindowCount(), 0);
    QVERIFY2(platformWarnings.isEmpty(), qPrintable(platformWarnings.join(QLatin1Char('\n'))));
}

// A hint at (20, 30) in the owner, alpha 220, with the owner given to the window service.
HWND TestHintWindowWayland::showHint(QWidget* owner) {
    const HWND window =
        CreateWindowExA(0, kClassName, "Lumatip", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
    if (window == 0)
        return 0;
    SetWindowOwner(window, owner);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    const TPoint origin{kOwnerArea.x() + 20, kOwnerArea.y() + 30};
    const TPoint sourceOrigin{0, 0};
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = kAlpha;
    UpdateLayeredWindow(window, nullptr, &origin, &kHintSize, FBitmap.Canvas()->Handle(),
                        &sourceOrigin, 0, &blend, ULW_ALPHA);
    return window;
}

// The program's own tooltip goes through the application to the component, which hands the
// control over: the hint is a popup of the button's window, shown without a pointer or focus.
void TestHintWindowWayland::tooltipBecomesAPopupOfTheControlsWindow() {
    auto* button = new QPushButton(QStringLiteral("Save"), FOwner.get());
    button->show();
    TLumatip tip(nullptr);
    tip.Init();
    QToolTip::showText(button->mapToGlobal(QPoint(5, 5)), QStringLiteral("•Save•To disk"), button);
    THintWindow* hint = nullptr;
    QTRY_VERIFY((hint = anyHintWindow()) != nullptr);
    QCOMPARE(hint->windowHandle()->transientParent(), FOwner->windowHandle());
    QVERIFY(QTest::qWaitForWindowExposed(hint));
    QVERIFY(QGuiApplication::focusWindow() != hint->windowHandle());
}

void TestHintWindowWayland::constantAlphaIsInThePremultipliedPicture() {
    const HWND window = showHint(FOwner.get());
    THintWindow* hint = hintWindowOf(window);
    QVERIFY(hint != nullptr);
    const auto* surface = dynamic_cast<const TBackingStoreSurface*>(hint->Surface());
    QVERIFY(surface != nullptr && surface->AlphaInPicture() && surface->NeedsParent());
    QVERIFY(hint->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(QTest::qWaitForWindowExposed(hint));
    QCOMPARE(hint->windowHandle()->transientParent(), FOwner->windowHandle());
    QCOMPARE(hint->windowOpacity(), 1.0);
    const QImage shown = hint->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor centre = shown.pixelColor(kHintSize.cx / 2, kHintSize.cy / 2);
    QCOMPARE(centre.alpha(), int{kAlpha});
    QVERIFY2(std::abs(centre.red() - kHintRgb.red()) <= 1 &&
                 std::abs(centre.blue() - kHintRgb.blue()) <= 1,
             qPrintable(centre.name(QColor::HexArgb)));
    DestroyWindow(window);
}

// Wayland would make a hint without a parent a top-level window that takes the focus.
void TestHintWindowWayland::hintWithoutAVisibleWindowDoesNotShow() {
    FOwner->hide();
    const HWND window = showHint(nullptr);
    QVERIFY(window != 0);
    QTest::qWait(100);
    QVERIFY(!hintWindowOf(window)->isVisible());
    DestroyWindow(window);
}

void TestHintWindowWayland::ownerGoingAwayLeavesTheProgramRunning_data() {
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("owner hidden") << false;
    QTest::newRow("owner destroyed") << true;
}

// The compositor takes the popup down with its parent; the program goes on and can show the
// next hint on a new window.
void TestHintWindowWayland::ownerGoingAwayLeavesTheProgramRunning() {
    QFETCH(bool, destroyed);
    const HWND first = showHint(FOwner.get());
    QVERIFY(QTest::qWaitForWindowExposed(hintWindowOf(first)));
    if (destroyed)
        FOwner.reset();
    else
        FOwner->hide();
    QTest::qWait(100);
    auto next = std::make_unique<QWidget>();
    next->setGeometry(kOwnerArea);
    next->show();
    QVERIFY(QTest::qWaitForWindowExposed(next.get()));
    DestroyWindow(first);
    const HWND second = showHint(next.get());
    QVERIFY(QTest::qWaitForWindowExposed(hintWindowOf(second)));
    DestroyWindow(second);
}

// Each hint is replaced as soon as it shows, in the midst of its growth, so that its popup hides
// with frame callbacks on the way. Qt 6.4's client destroys such a callback on its frame thread and
// again when the popup hides; under wayland_callback_delay, which widens that gap (the framerace
// entry), popups that hid at once aborted the program within a few hints.
void TestHintWindowWayland::hintsReplacedWhileTheirFramesAreOnTheWay() {
    auto* button = new QPushButton(QStringLiteral("Save"), FOwner.get());
    button->show();
    {
        TLumatip tip(nullptr);
        tip.Init();
        HWND last = 0;
        for (int hint = 0; hint < kReplacedHints; ++hint) {
            QToolTip::showText(button->mapToGlobal(QPoint(5, 5)),
                               QStringLiteral("•Hint %1•It grows while the next comes.").arg(hint),
                               button);
            QTRY_VERIFY(StateOf(tip).HintWindow() != last && exposed(StateOf(tip).HintWindow()));
            last = StateOf(tip).HintWindow();
        }
    }
    // Before the owner goes: Qt would take its popups down at once.
    QTRY_VERIFY(anyHintWindow() == nullptr);
}

QTEST_MAIN(TestHintWindowWayland)
#include "tst_hintwindow_wayland.moc"
