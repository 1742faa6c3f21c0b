// The hint window as the X server sees it; runs on Xvfb with Qt's xcb platform.
#include "app/TApplication.h"
#include "app/THintSource.h"
#include "graphics/TDeviceContext.h"
#include "windows/THintWindow.h"
#include "windows/TX11Presenter.h"
#include "windows/TX11Surface.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

using namespace classlib;
using namespace classlib::win32;

// Lets the data rows of pictureReachesTheWindowAsItGrows carry a TX11Presenter::TMemoryPath
// through addColumn and QFETCH.
Q_DECLARE_METATYPE(TX11Presenter::TMemoryPath)

namespace {

constexpr const char* kClassName = "LumatipClass";
// The hint's place and size in most cases; the screen is read at these same numbers, as root
// window coordinates.
constexpr QRect kHintArea(200, 150, 120, 60);
constexpr std::uint8_t kAlpha = 220;
// The full scale of _NET_WM_WINDOW_OPACITY, a 32-bit cardinal. An alpha of 220 is exactly 220 *
// 16843009 = 3705461980 on it.
constexpr double kOpacityScale = 4294967295.0;
// Only colour is compared: the byte above it in a pixel read from the server is not looked at.
constexpr std::uint32_t kRgbMask = 0xffffff;
constexpr std::uint32_t kBlue = 0x0000ff;
// The most the growth adds on each side; the source image of the growth is made this much larger
// so that every step's picture fits in it.
constexpr int kLargestInset = 7;
// Small enough that a picture of the growth needs several PutImage requests.
constexpr std::size_t kSmallRequestBytes = 8192;
// Handed to the presenter of sharedMemoryIsReleasedWhenIdle, short enough that the segment's
// release comes within a QTRY wait.
constexpr int kShortIdleReleaseMs = 50;

// A picture whose every pixel differs from its neighbours and from the same place in a picture
// of another `seed`, so a shifted, stale or cut picture shows.
QImage patterned(const QSize& size, int seed) {
    // Pixel (3, 2) of seed 1, for one, is qRgb(3, 2, 3 * 7 + 2 * 13 + 31 = 78).
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x * 7 + y * 13 + seed * 31) & 0xff));
    return picture;
}

// Qt's own connection: the presenters made here and the reads of the screen go over the same
// connection, so the server handles them in the order they were sent.
xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// only_if_exists is 0, so the server makes the atom if it has none by that name; XCB_ATOM_NONE
// where no reply comes.
xcb_atom_t atom(const char* name) {
    const auto cookie =
        xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection(), cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Of any type and at most 1024 four-byte units, as raw bytes; an empty array where the request
// fails.
QByteArray windowProperty(const QWidget* widget, xcb_atom_t name) {
    const auto cookie =
        xcb_get_property(connection(), 0, static_cast<xcb_window_t>(widget->winId()), name,
                         XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection(), cookie, nullptr), &std::free);
    if (!reply)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// A round trip: it answers for the requests sent so far. Unviewable, e.g. under an unmapped
// parent, also counts as mapped.
bool isMapped(const QWidget* widget) {
    const auto cookie =
        xcb_get_window_attributes(connection(), static_cast<xcb_window_t>(widget->winId()));
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(connection(), cookie, nullptr), &std::free);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

// The rectangles of the window's bounding shape, as the server has them.
int shapeRectangles(const QWidget* widget) {
    // -1 where no reply comes. An unshaped window reports one rectangle, so 0 means an empty
    // bounding shape: nothing of the window reaches the screen.
    const auto cookie = xcb_shape_get_rectangles(
        connection(), static_cast<xcb_window_t>(widget->winId()), XCB_SHAPE_SK_BOUNDING);
    std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&std::free)> reply(
        xcb_shape_get_rectangles_reply(connection(), cookie, nullptr), &std::free);
    return reply ? static_cast<int>(reply->rectangles_len) : -1;
}

// The pixels of `area` of a window of depth 24 (the root window: what the screen shows).
QImage contents(xcb_window_t window, const QRect& area) {
    // All planes. Data shorter than four bytes a pixel gives an empty image, and so a size
    // difference in firstDifference.
    const auto cookie = xcb_get_image(
        connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(area.x()),
        static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
        static_cast<std::uint16_t>(area.height()), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection(), cookie, nullptr), &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < area.width() * area.height() * 4)
        return {};
    // The copy owns its pixels: the reply's data is freed when this returns.
    return QImage(xcb_get_image_data(reply.get()), area.width(), area.height(),
                  QImage::Format_RGB32)
        .copy();
}

// What the screen shows in `area`.
QImage screenContents(const QRect& area) {
    // The root window of the server's first screen.
    return contents(xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root, area);
}

// The first pixel where `shown` differs from `expected` in colour, or an empty string.
QString firstDifference(const QImage& shown, const QImage& expected) {
    // A size that differs is reported before any pixel is looked at.
    if (shown.size() != expected.size())
        return QString("size %1x%2, not %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if ((shown.pixel(x, y) & kRgbMask) != (expected.pixel(x, y) & kRgbMask))
                return QString("pixel (%1, %2) is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(shown.pixel(x, y) & kRgbMask, 6, 16, QChar('0'))
                    .arg(expected.pixel(x, y) & kRgbMask, 6, 16, QChar('0'));
    return {};
}

qsizetype openDescriptors() {
    // The process's open descriptors, counted in /proc; the same count before and after shows no
    // descriptor was kept.
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

void xdotool(const QStringList& arguments) {
    // Moves the real pointer through the X server, not with QTest's events sent to Qt; the tool
    // must exit with 0.
    QCOMPARE(QProcess::execute("xdotool", arguments), 0);
}

} // namespace

class TestHintWindowX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wmClassIsSetBeforeTheWindowIsMapped();
    void opacityIsTheConstantAlpha();
    void pictureReachesTheWindowAsItGrows_data();
    void pictureReachesTheWindowAsItGrows();
    void uncoveredWindowShowsItsPicture();
    void sharedMemoryIsReleasedWhenIdle();
    void clicksPassThroughTheHintWindow();
    void realMouseDrivesTheHint();

private:
    // The hint at kHintArea with the yellow picture.
    HWND showHint() { return showHint(kHintArea, picture); }
    // A hint window with `image` at `area`, its pictures through `presenter` where one is given.
    HWND showHint(const QRect& area, QImage& image,
                  const std::shared_ptr<TX11Presenter>& presenter = nullptr);

    std::unique_ptr<TApplication> app;
    QImage picture{kHintArea.size(), QImage::Format_RGB32};
};

void TestHintWindowX11::initTestCase() {
    if (QGuiApplication::platformName() != "xcb")
        QSKIP("needs an X server");
    // Yellow, so that it differs from the blue cover and from what the root window shows.
    picture.fill(Qt::yellow);
}

void TestHintWindowX11::init() {
    // A new application each test: cleanup resets it, and the class registered with it goes too.
    app = std::make_unique<TApplication>();
    app->Initialize();
    WNDCLASSEXA windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DROPSHADOW;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kClassName;
    QVERIFY(RegisterClassExA(&windowClass) != 0);
}

void TestHintWindowX11::cleanup() {
    // The window table lives as long as the QApplication, so the class goes with each test.
    QCOMPARE(WindowCount(), 0);
    UnregisterClassA(kClassName);
    app.reset();
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

HWND TestHintWindowX11::showHint(const QRect& area, QImage& image,
                                 const std::shared_ptr<TX11Presenter>& presenter) {
    // Logical place and size; the first picture sets them again.
    const HWND window =
        CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST,
                        kClassName, "Lumatip", WS_POPUP | WS_CLIPSIBLINGS, area.x(), area.y(),
                        area.width(), area.height(), 0, 0, 0, nullptr);
    // Without a presenter the hint keeps the surface it was made with;
    // uncoveredWindowShowsItsPicture checks that this is a TX11Surface on this platform.
    if (presenter) {
        auto* hintWindow = static_cast<THintWindow*>(WindowWidget(window));
        hintWindow->SetSurface(TX11Surface::Make(*hintWindow, presenter));
    }
    // Shown before its first picture, as a hint is; the update then pushes the picture, place,
    // size and alpha 220.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    TDeviceContext dc(&image);
    const TPoint destination{area.x(), area.y()};
    const TSize size{area.width(), area.height()};
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, kAlpha, 0};
    // No source point: the picture is read from the image's top left. The result goes unchecked
    // here; the cases look at the screen.
    UpdateLayeredWindow(window, nullptr, &destination, &size, &dc, nullptr, 0, &blend, ULW_ALPHA);
    return window;
}

void TestHintWindowX11::wmClassIsSetBeforeTheWindowIsMapped() {
    // Not layered and with no style: WM_CLASS is still set at creation, before any show.
    const HWND window =
        CreateWindowExA(0, kClassName, "Lumatip", 0, 10, 10, 50, 20, 0, 0, 0, nullptr);
    QWidget* widget = WindowWidget(window);
    // Instance then class, each ending in a NUL, as ICCCM lays WM_CLASS out; the instance is the
    // program's name.
    const QByteArray expected = QByteArray("tst_hintwindow_x11") + '\0' + kClassName + '\0';
    QCOMPARE(windowProperty(widget, XCB_ATOM_WM_CLASS), expected);

    // Shown, it is mapped at once (Qt's round trip of a show is not a tick's), but nothing of it
    // is on screen until its first picture.
    const QImage before = screenContents(QRect(10, 10, 50, 20));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    QVERIFY(isMapped(widget));
    // Mapped with an empty shape: the window is on the server, none of its pixels on the screen.
    QCOMPARE(shapeRectangles(widget), 0);
    // The screen at its place is as it was before the show.
    QCOMPARE(firstDifference(screenContents(QRect(10, 10, 50, 20)), before), QString());
    DestroyWindow(window);

    const HWND shown = showHint();
    widget = WindowWidget(shown);
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    QCOMPARE(windowProperty(widget, XCB_ATOM_WM_CLASS), expected);
    // The window's name as UTF-8.
    QCOMPARE(windowProperty(widget, atom("_NET_WM_NAME")), QByteArray("Lumatip"));
    DestroyWindow(shown);
}

void TestHintWindowX11::opacityIsTheConstantAlpha() {
    const HWND window = showHint();
    QVERIFY(QTest::qWaitForWindowExposed(WindowWidget(window)));
    const QByteArray value = windowProperty(WindowWidget(window), atom("_NET_WM_WINDOW_OPACITY"));
    QCOMPARE(value.size(), 4);
    std::uint32_t opacity = 0;
    std::memcpy(&opacity, value.constData(), sizeof opacity);
    // Within one step of 255: 220 may come back from 3705461980 or its neighbours.
    QVERIFY(std::abs(opacity / kOpacityScale - kAlpha / 255.0) < 1.0 / 255);
    DestroyWindow(window);
}

void TestHintWindowX11::pictureReachesTheWindowAsItGrows_data() {
    QTest::addColumn<TX11Presenter::TMemoryPath>("path");
    QTest::addColumn<std::size_t>("requestBytesLimit");
    // The first three rows each send the growth by another path; the last sends it in PutImage
    // requests capped at kSmallRequestBytes.
    QTest::newRow("through shared memory by descriptor")
        << TX11Presenter::TMemoryPath::Best << std::size_t{0};
    QTest::newRow("through shared memory by id")
        << TX11Presenter::TMemoryPath::IdOnly << std::size_t{0};
    QTest::newRow("in PutImage requests") << TX11Presenter::TMemoryPath::None << std::size_t{0};
    QTest::newRow("in PutImage requests of a few rows")
        << TX11Presenter::TMemoryPath::None << kSmallRequestBytes;
}

// The sizes of a growth and back, each picture another; then a larger window keeps its picture
// and is black beyond it.
void TestHintWindowX11::pictureReachesTheWindowAsItGrows() {
    QFETCH(TX11Presenter::TMemoryPath, path);
    QFETCH(std::size_t, requestBytesLimit);
    const HWND window = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOPMOST, kClassName, "Lumatip",
                                        WS_POPUP, kHintArea.x(), kHintArea.y(), kHintArea.width(),
                                        kHintArea.height(), 0, 0, 0, nullptr);
    auto* hintWindow = static_cast<THintWindow*>(WindowWidget(window));
    // On Qt's connection, so the read of the screen after each update comes after the presenter's
    // requests and needs no wait.
    const auto presenter = std::make_shared<TX11Presenter>(connection(), path, requestBytesLimit);
    hintWindow->SetSurface(TX11Surface::Make(*hintWindow, presenter));
    QVERIFY(hintWindow->Surface() != nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);

    // Growing, two steps of the same size with another picture, then shrinking back to the
    // window's own size.
    const int insets[] = {2, 4, kLargestInset, kLargestInset, 4, 0};
    // 134 x 74 for kHintArea's 120 x 60; each step's picture is copied into its top left and the
    // rest stays red, so red on screen means a picture read past its width or height.
    QImage source(kHintArea.size() + 2 * QSize(kLargestInset, kLargestInset), QImage::Format_RGB32);
    for (int step = 0; step < static_cast<int>(std::size(insets)); ++step) {
        const int inset = insets[step];
        // With inset 7, for one: (193, 143), 134 x 74.
        const QRect area = kHintArea.adjusted(-inset, -inset, inset, inset);
        // The step as seed, so the two same-size steps have different pictures and a stale one
        // shows.
        const QImage stepPicture = patterned(area.size(), step);
        source.fill(Qt::red);
        for (int y = 0; y < stepPicture.height(); ++y)
            std::memcpy(source.scanLine(y), stepPicture.constScanLine(y),
                        static_cast<std::size_t>(stepPicture.bytesPerLine()));
        TDeviceContext dc(&source);
        const TPoint destination{area.x(), area.y()};
        const TSize size{area.width(), area.height()};
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, kAlpha, 0};
        QVERIFY(UpdateLayeredWindow(window, nullptr, &destination, &size, &dc, nullptr, 0, &blend,
                                    ULW_ALPHA));
        // Read at once, with no wait for Qt.
        QCOMPARE(firstDifference(screenContents(area), stepPicture), QString());
        // Qt learns the place from the server.
        QTRY_COMPARE(hintWindow->geometry(), area);
    }
    // Xvfb takes descriptors, so the id goes to it only when asked for.
    QCOMPARE(presenter->SegmentPassedAsDescriptor(), path == TX11Presenter::TMemoryPath::Best);
    // A grab paints through Qt, from the same picture.
    QCOMPARE(firstDifference(hintWindow->grab().toImage(), hintWindow->Picture()), QString());

    // The last step's picture, at kHintArea's size.
    const QImage last = hintWindow->Picture();
    const QSize larger = kHintArea.size() + QSize(30, 20);
    // Only the size changes, 150 x 80, with no new picture.
    QVERIFY(SetWindowPos(window, 0, 0, 0, larger.width(), larger.height(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    QImage expected(larger, QImage::Format_RGB32);
    // Beyond the old picture the larger window shows black.
    expected.fill(Qt::black);
    QPainter(&expected).drawImage(0, 0, last);
    QCOMPARE(firstDifference(screenContents(hintWindow->LayeredGeometry()), expected), QString());
    DestroyWindow(window);
}

// A screen-high hint's segment does not stay for the life of the program; the next hint's is small.
void TestHintWindowX11::sharedMemoryIsReleasedWhenIdle() {
    // By descriptor, with no request limit, and a segment released after kShortIdleReleaseMs idle.
    const auto presenter = std::make_shared<TX11Presenter>(
        connection(), TX11Presenter::TMemoryPath::Best, 0, kShortIdleReleaseMs);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Counted before any segment exists.
    const qsizetype descriptors = openDescriptors();
    QImage tall(screen.size(), QImage::Format_RGB32);
    tall.fill(Qt::green);
    const HWND first = showHint(screen, tall, presenter);
    const std::size_t tallBytes = presenter->SegmentBytes();
    // A segment at least as large as the screen's picture: width * height * 4 bytes.
    QVERIFY(tallBytes >= static_cast<std::size_t>(tall.sizeInBytes()));
    DestroyWindow(first);
    // With its window gone and nothing to send, the segment is released within the idle time.
    QTRY_COMPARE(presenter->SegmentBytes(), std::size_t{0});
    // The memory file's descriptor went to the server and is not kept here.
    QCOMPARE(openDescriptors(), descriptors);

    // The same presenter makes a new segment, for kHintArea's picture only.
    const HWND second = showHint(kHintArea, picture, presenter);
    QVERIFY(presenter->SegmentBytes() > 0);
    QVERIFY(presenter->SegmentBytes() < tallBytes);
    QCOMPARE(firstDifference(screenContents(kHintArea), picture), QString());
    DestroyWindow(second);
}

// The server repaints what another window uncovers from the picture, with no paint of Qt's.
void TestHintWindowX11::uncoveredWindowShowsItsPicture() {
    const HWND window = showHint();
    QWidget* hintWindow = WindowWidget(window);
    QVERIFY(dynamic_cast<TX11Surface*>(static_cast<THintWindow*>(hintWindow)->Surface()));
    QVERIFY(QTest::qWaitForWindowExposed(hintWindow));

    QImage coverPicture(kHintArea.size() / 2, QImage::Format_RGB32);
    coverPicture.fill(Qt::blue);
    // Half the hint's size from its centre (259, 179): the cover's top left is pixel (59, 29) of
    // the hint.
    const QRect coverArea(kHintArea.center(), coverPicture.size());
    const HWND cover = showHint(coverArea, coverPicture);
    QCOMPARE(screenContents(kHintArea).pixel(coverArea.topLeft() - kHintArea.topLeft()) & kRgbMask,
             kBlue);
    DestroyWindow(cover);
    // At once, with no wait: the server has already put the hint's picture back where the cover
    // was.
    QCOMPARE(firstDifference(screenContents(kHintArea), picture), QString());
    DestroyWindow(window);
}

void TestHintWindowX11::clicksPassThroughTheHintWindow() {
    QPushButton button("beneath");
    // 20 pixels larger on every side, so the hint lies wholly over the button.
    button.setGeometry(kHintArea.adjusted(-20, -20, 20, 20));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    int clicks = 0;
    connect(&button, &QPushButton::clicked, this, [&] { ++clicks; });

    const HWND window = showHint();
    QVERIFY(QTest::qWaitForWindowExposed(WindowWidget(window)));
    const QPoint centre = kHintArea.center();
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    // The click reaches the button beneath the hint, once.
    QTRY_COMPARE(clicks, 1);
    DestroyWindow(window);
}

void TestHintWindowX11::realMouseDrivesTheHint() {
    QWidget form;
    form.setGeometry(100, 100, 300, 100);
    auto* label = new QLabel("label", &form);
    label->setGeometry(10, 10, 100, 30);
    // The part after the bar is expected as the application's hint, the part before it in the
    // show-hint handler.
    THintSource::SetHint(label, "Short|Long");
    THintSource::SetShowHint(label, true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    std::string shown;
    // A short pause, so the hint comes within a QTRY wait.
    app->SetHintPause(50);
    app->SetOnShowHint([&](std::string& hintStr, bool& canShow, THintInfo&) {
        shown = hintStr;
        // The handler keeps the text and refuses the show.
        canShow = false;
    });

    const QPoint over = label->mapToGlobal(QPoint(20, 15));
    xdotool({"mousemove", QString::number(over.x()), QString::number(over.y())});
    // Only a real pointer over the label, through the server, starts the hint.
    QTRY_COMPARE(app->Hint(), std::string("Long"));
    QTRY_COMPARE(shown, std::string("Short"));
    // At (5, 5), outside the form at (100, 100), the hint goes.
    xdotool({"mousemove", "5", "5"});
    QTRY_COMPARE(app->Hint(), std::string());
}

QTEST_MAIN(TestHintWindowX11)
#include "tst_hintwindow_x11.moc"
