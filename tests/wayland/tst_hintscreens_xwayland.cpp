// The hint's place on a desktop of two monitors as Qt sees them through Xwayland: run as an X11
// client of a weston with two outputs side by side (run_on_xwayland.sh).
#include "HintLayout.h"
#include "app/TApplication.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "windows/THintWindow.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

constexpr const char* kClassName = "LumatipScreensTest";
constexpr TSize kHintSize{160, 60};
constexpr int kEdgeDistance = 30;
constexpr const char* kExtraMonitor = "LUMATIPEXTRA";

LRESULT plainWindowProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

QRect rectOf(const TRect& rect) {
    return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

QScreen* rightScreen() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return *std::max_element(screens.begin(), screens.end(), [](QScreen* a, QScreen* b) {
        return a->geometry().x() < b->geometry().x();
    });
}

// Where the X server has the hint window: "Absolute upper-left" from xwininfo; (-1, -1) if not
// mapped yet.
QPoint serverPlace(QWidget* widget) {
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-id"), QString::number(widget->winId())});
    if (!xwininfo.waitForFinished() || xwininfo.exitCode() != 0)
        return {-1, -1};
    const QString info = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    if (!info.contains(QLatin1String("IsViewable")))
        return {-1, -1};
    const auto field = [&info](const char* name) {
        const qsizetype at = info.indexOf(QLatin1String(name));
        return at < 0 ? -1
                      : info.mid(at + int(qstrlen(name)))
                            .section(QLatin1Char('\n'), 0, 0)
                            .trimmed()
                            .toInt();
    };
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:")};
}

bool xrandr(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xrandr"), arguments) == 0;
}

} // namespace

Q_DECLARE_METATYPE(QPoint)

class TestHintScreensXwayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void qtSeesTwoScreensSideBySide();
    void hintStaysOnTheMonitorUnderTheCursor_data();
    void hintStaysOnTheMonitorUnderTheCursor();
    void screenGoingAwayUnderTheHintLeavesTheProgramRunning();

private:
    HWND showHintAt(const QPoint& place);

    TApplication FApplication;
    TBitmap FBitmap;
};

void TestHintScreensXwayland::initTestCase() {
    FApplication.Initialize();
    WNDCLASSEXA windowClass;
    windowClass.lpfnWndProc = plainWindowProc;
    windowClass.lpszClassName = kClassName;
    QVERIFY(RegisterClassExA(&windowClass) != 0);
    FBitmap.SetWidth(kHintSize.cx);
    FBitmap.SetHeight(kHintSize.cy);
    FBitmap.Canvas()->FillRect(TRect{0, 0, kHintSize.cx, kHintSize.cy});
}

void TestHintScreensXwayland::cleanup() {
    QCOMPARE(WindowCount(), 0);
}

HWND TestHintScreensXwayland::showHintAt(const QPoint& place) {
    const HWND window = CreateWindowExA(0, kClassName, "Lumatip", WS_POPUP, place.x(), place.y(),
                                        kHintSize.cx, kHintSize.cy, 0, 0, 0, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    const TPoint origin{place.x(), place.y()};
    const TPoint sourceOrigin{0, 0};
    BLENDFUNCTION blend;
    UpdateLayeredWindow(window, nullptr, &origin, &kHintSize, FBitmap.Canvas()->Handle(),
                        &sourceOrigin, 0, &blend, ULW_ALPHA);
    return window;
}

void TestHintScreensXwayland::qtSeesTwoScreensSideBySide() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    const QRect left = screens[0]->geometry().x() < screens[1]->geometry().x()
                           ? screens[0]->geometry()
                           : screens[1]->geometry();
    const QRect right = rightScreen()->geometry();
    QVERIFY2(right.left() > left.right() && right.height() < left.height(),
             qPrintable(QStringLiteral("left %1x%2+%3, right %4x%5+%6")
                            .arg(left.width())
                            .arg(left.height())
                            .arg(left.x())
                            .arg(right.width())
                            .arg(right.height())
                            .arg(right.x())));
}

void TestHintScreensXwayland::hintStaysOnTheMonitorUnderTheCursor_data() {
    // The cursor as an offset from the right screen's top-left or, negative, from its
    // bottom-right corner; the hint's expected offset from the cursor.
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("expected");
    const int gap = HintLayout::CursorGap;
    QTest::newRow("room below and right") << QPoint(kEdgeDistance, kEdgeDistance) << QPoint(0, gap);
    QTest::newRow("near the right edge: flush with it")
        << QPoint(-kEdgeDistance, kEdgeDistance) << QPoint(kEdgeDistance - kHintSize.cx, gap);
    QTest::newRow("near the bottom edge: above the cursor")
        << QPoint(kEdgeDistance, -kEdgeDistance) << QPoint(0, -kHintSize.cy);
    // The taller left screen has room below this point; the right one has not.
    QTest::newRow("near the right screen's bottom, above the left one's")
        << QPoint(kEdgeDistance, -(gap + kHintSize.cy / 2)) << QPoint(0, -kHintSize.cy);
}

// The place comes from the monitor the cursor is on, and the window lands there on the X
// server, on that monitor and within it.
void TestHintScreensXwayland::hintStaysOnTheMonitorUnderTheCursor() {
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, expected);
    const QRect screen = rightScreen()->geometry();
    const QPoint at(cursor.x() >= 0 ? screen.left() + cursor.x() : screen.right() + 1 + cursor.x(),
                    cursor.y() >= 0 ? screen.top() + cursor.y() : screen.bottom() + 1 + cursor.y());
    const TRect monitor = FApplication.Screen().MonitorRect(TPoint{at.x(), at.y()});
    QCOMPARE(rectOf(monitor), screen);
    const TPoint place =
        HintLayout::PlaceHint(TPoint{at.x(), at.y()}, kHintSize.cx, kHintSize.cy, monitor);
    QCOMPARE(QPoint(place.X, place.Y), at + expected);

    const HWND window = showHintAt(QPoint(place.X, place.Y));
    QWidget* widget = WindowWidget(window);
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    // The picture stands at the window's place plus its own place within the window, which may
    // have room around it to grow.
    const auto* hint = static_cast<const THintWindow*>(widget);
    QTRY_COMPARE(serverPlace(widget) + (hint->LayeredGeometry().topLeft() - widget->pos()),
                 QPoint(place.X, place.Y));
    QVERIFY(screen.contains(widget->frameGeometry()));
    QCOMPARE(widget->screen(), rightScreen());
    DestroyWindow(window);
}

// A monitor that goes away while a hint stands on it: Qt drops the screen, the hint window is
// moved to another one or stays hidden, and the next hint is placed on what remains.
void TestHintScreensXwayland::screenGoingAwayUnderTheHintLeavesTheProgramRunning() {
    const QRect right = rightScreen()->geometry();
    const QRect extra(right.left() + right.width() / 2, right.top(), right.width() / 2,
                      right.height());
    QVERIFY(xrandr({QStringLiteral("--setmonitor"), QLatin1String(kExtraMonitor),
                    QStringLiteral("%1/100x%2/80+%3+%4")
                        .arg(extra.width())
                        .arg(extra.height())
                        .arg(extra.x())
                        .arg(extra.y()),
                    QStringLiteral("none")}));
    QTRY_COMPARE(QGuiApplication::screens().size(), 3);
    const QPoint place = extra.center();
    QTRY_VERIFY(QGuiApplication::screenAt(place)->name() == QLatin1String(kExtraMonitor));
    const HWND window = showHintAt(place);
    QVERIFY(QTest::qWaitForWindowExposed(WindowWidget(window)));

    QVERIFY(xrandr({QStringLiteral("--delmonitor"), QLatin1String(kExtraMonitor)}));
    QTRY_COMPARE(QGuiApplication::screens().size(), 2);
    const TRect monitor = FApplication.Screen().MonitorRect(TPoint{place.x(), place.y()});
    QCOMPARE(rectOf(monitor), right);
    QVERIFY(WindowWidget(window)->screen() != nullptr);
    DestroyWindow(window);
    const HWND next = showHintAt(right.topLeft());
    QVERIFY(QTest::qWaitForWindowExposed(WindowWidget(next)));
    DestroyWindow(next);
}

QTEST_MAIN(TestHintScreensXwayland)
#include "tst_hintscreens_xwayland.moc"
