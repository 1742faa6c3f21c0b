// The contract of the hint surfaces, the same cases for each: run on Qt's offscreen platform (the
// backing store, with the window's opacity or, as on framebuffers, with the alpha in the
// picture), on Xvfb (the X11 presenter) and on weston (the Wayland popup), at the device pixel
// ratio QT_SCALE_FACTOR gives the screen. What the user sees is read where the platform lets a
// program read it: the X server's screen, the offscreen platform's backing stores, the
// translucent window's own painting.
#include "AllocationCounter.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "graphics/TDeviceContext.h"
#include "graphics/TPixelStore.h"
#include "windows/TBackingStoreSurface.h"
#include "windows/THintWindow.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QBackingStore>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

#ifdef LUMATIP_WITH_X11
#include <xcb/xcb.h>
#endif

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace classlib;
using namespace classlib::win32;

namespace {

constexpr const char* kClassName = "LumatipSurfaceTest";
// Away from the window the hints belong to, which stands at the screen's top left.
constexpr QRect kPlace(200, 150, 120, 60);
constexpr QRect kOwnerArea(0, 0, 100, 80);
constexpr int kCorner = 10;
constexpr int kGrowth[] = {2, 4, 6, 7, 7, 7, 6, 4, 2, 0};
constexpr int kTickMs = 10;
constexpr QRgb kRgbMask = 0x00ffffff;
// The X server's root window shows this where no window is.
constexpr std::uint32_t kRootColour = 0xff00ff;

qreal screenRatio() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

int deviceEdge(int logical) {
    return static_cast<int>(std::floor(logical * screenRatio() + 0.5));
}

QRect deviceRect(const QRect& logical) {
    const int left = deviceEdge(logical.left());
    const int top = deviceEdge(logical.top());
    return {left, top, deviceEdge(logical.left() + logical.width()) - left,
            deviceEdge(logical.top() + logical.height()) - top};
}

// Every device pixel of a picture a colour of its own, another for each `seed`, so that a shifted,
// scaled, stale or cut picture shows.
QRgb patternAt(int x, int y, int seed) {
    return qRgb(x & 0xff, y & 0xff, (x * 7 + y * 13 + seed * 31) & 0xff);
}

void paintPattern(TBitmap& bitmap, const QSize& size, int seed) {
    bitmap.SetDevicePixelRatio(screenRatio());
    bitmap.SetSize(size.width(), size.height());
    // Through the device context, as every paint of the component goes.
    QImage* image = bitmap.Canvas()->Handle()->WritableImage();
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < image->width(); ++x)
            line[x] = patternAt(x, y, seed);
    }
}

// Whether the device pixel (x, y) of a picture of `size` lies where a rounded shape of corners no
// larger than kCorner surely keeps it: not in the square of a corner.
bool clearOfCorners(int x, int y, const QSize& deviceSize) {
    const int corner = deviceEdge(kCorner);
    const bool nearX = x < corner || x >= deviceSize.width() - corner;
    const bool nearY = y < corner || y >= deviceSize.height() - corner;
    return !(nearX && nearY);
}

// What the user sees of a hint on the platform the test runs on.
class Screen {
public:
    virtual ~Screen() = default;
    // Whether anything of a hint shows at `area`: where Qt paints it, whether its window is
    // exposed.
    virtual bool ShowsHint(THintWindow& hint, const QRect& /*area*/) {
        return hint.isVisible() && hint.windowHandle() != nullptr &&
               hint.windowHandle()->isExposed();
    }
    // The device pixels of `area`, premultiplied where the alpha is in them.
    virtual QImage Pixels(THintWindow& hint, const QRect& area) = 0;
    // Where those pixels lie: in the window's device pixels where they come from the window.
    virtual QRect Device(THintWindow& hint, const QRect& area) const {
        return deviceRect(area.translated(-hint.pos()));
    }
    // The constant alpha the window shows with.
    virtual int Alpha(THintWindow& hint, const QImage& pixels) = 0;
    // Whether the device pixel `corner` of the place (its top left) is cut away by the shape.
    virtual bool CutsCorner(THintWindow& hint, const QImage& pixels) = 0;
    // A pixel as it shows where the picture has `picture` and the alpha is `alpha`.
    virtual bool Matches(QRgb shown, QRgb picture, int /*alpha*/) const {
        return (shown & kRgbMask) == (picture & kRgbMask);
    }
};

// The offscreen platform shows what each window's backing store holds, in device pixels; opacity
// and mask are the window's, as a compositor would apply them.
class OffscreenScreen : public Screen {
public:
    QImage Pixels(THintWindow& hint, const QRect& area) override {
        QPaintDevice* device =
            hint.backingStore() != nullptr ? hint.backingStore()->paintDevice() : nullptr;
        if (device == nullptr || device->devType() != QInternal::Image)
            return {};
        return static_cast<const QImage*>(device)
            ->copy(Device(hint, area))
            .convertToFormat(QImage::Format_RGB32);
    }
    int Alpha(THintWindow& hint, const QImage& /*pixels*/) override {
        return static_cast<int>(std::lround(hint.windowOpacity() * 255));
    }
    bool CutsCorner(THintWindow& hint, const QImage& /*pixels*/) override {
        const auto* surface = dynamic_cast<const TBackingStoreSurface*>(hint.Surface());
        return !hint.mask().contains(surface->PictureOffset());
    }
};

// A translucent window (Wayland, framebuffers): its paint, as the compositor gets it.
class TranslucentScreen : public Screen {
public:
    // A Wayland popup on its way out stays mapped until its last frame is in, transparent.
    bool ShowsHint(THintWindow& hint, const QRect& area) override {
        if (!Screen::ShowsHint(hint, area))
            return false;
        const QImage pixels = Pixels(hint, area);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (qAlpha(pixels.pixel(x, y)) != 0)
                    return true;
        return false;
    }
    QImage Pixels(THintWindow& hint, const QRect& area) override {
        return hint.grab()
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .copy(Device(hint, area));
    }
    int Alpha(THintWindow& /*hint*/, const QImage& pixels) override {
        return qAlpha(pixels.pixel(pixels.width() / 2, pixels.height() / 2));
    }
    bool CutsCorner(THintWindow& /*hint*/, const QImage& pixels) override {
        return qAlpha(pixels.pixel(0, 0)) == 0;
    }
    bool Matches(QRgb shown, QRgb picture, int alpha) const override {
        const QRgb expected = qPremultiply((picture & kRgbMask) | (QRgb(alpha) << 24));
        return qAlpha(shown) == alpha && std::abs(qRed(shown) - qRed(expected)) <= 1 &&
               std::abs(qGreen(shown) - qGreen(expected)) <= 1 &&
               std::abs(qBlue(shown) - qBlue(expected)) <= 1;
    }
};

#ifdef LUMATIP_WITH_X11
// Xvfb has no compositor: the screen shows the window's pixels opaque, its shape cut into them,
// and the opacity compositors would apply is a property of the window.
class X11Screen : public Screen {
public:
    X11Screen() {
        // A colour of its own where no window is, so that a cut corner shows.
        const std::uint32_t background[] = {kRootColour};
        xcb_change_window_attributes(Connection(), Root(), XCB_CW_BACK_PIXEL, background);
        xcb_clear_area(Connection(), 0, Root(), 0, 0, 0, 0);
    }
    bool ShowsHint(THintWindow& hint, const QRect& area) override {
        const QImage pixels = Pixels(hint, area);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if ((pixels.pixel(x, y) & kRgbMask) != kRootColour)
                    return true;
        return false;
    }
    QRect Device(THintWindow& /*hint*/, const QRect& area) const override {
        return deviceRect(area);
    }
    QImage Pixels(THintWindow& hint, const QRect& area) override {
        const QRect device = Device(hint, area);
        const auto cookie = xcb_get_image(
            Connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, Root(), static_cast<std::int16_t>(device.x()),
            static_cast<std::int16_t>(device.y()), static_cast<std::uint16_t>(device.width()),
            static_cast<std::uint16_t>(device.height()), ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(Connection(), cookie, nullptr), &std::free);
        if (!reply)
            return {};
        return QImage(xcb_get_image_data(reply.get()), device.width(), device.height(),
                      QImage::Format_RGB32)
            .copy();
    }
    int Alpha(THintWindow& hint, const QImage& /*pixels*/) override {
        const auto cookie =
            xcb_get_property(Connection(), 0, static_cast<xcb_window_t>(hint.winId()),
                             OpacityAtom(), XCB_ATOM_CARDINAL, 0, 1);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(Connection(), cookie, nullptr), &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return -1;
        const auto opacity =
            *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return static_cast<int>(std::lround(opacity / 4294967295.0 * 255));
    }
    bool CutsCorner(THintWindow& /*hint*/, const QImage& pixels) override {
        return (pixels.pixel(0, 0) & kRgbMask) == kRootColour;
    }

private:
    static xcb_connection_t* Connection() {
        return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    }
    static xcb_window_t Root() {
        return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
    }
    static xcb_atom_t OpacityAtom() {
        constexpr char name[] = "_NET_WM_WINDOW_OPACITY";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(Connection(),
                                  xcb_intern_atom(Connection(), 0, sizeof name - 1, name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
};
#endif

} // namespace

class TestHintSurface : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsNothingBeforeItsFirstPicture();
    void showsThePictureWithItsAlphaAndShape_data();
    void showsThePictureWithItsAlphaAndShape();
    void movesAcrossTheMonitorsEdge();
    void hidesWholly();
    void goesWithTheWindowItBelongsTo();
    void aGrowthTakesNoNewPixels();

private:
    HWND makeHint();
    bool update(HWND window, const QRect& place, int alpha, bool round, int seed);
    // The pixels of `area` against the picture of `seed`, from the device pixel `from` of the
    // picture on; the empty string where they match.
    QString compare(THintWindow& hint, const QRect& area, const QPoint& from, int alpha, int seed,
                    bool round);
    void settle();

    std::unique_ptr<Screen> FScreen;
    std::unique_ptr<QWidget> FOwner;
    std::vector<HWND> FMade;
    TBitmap FBitmap;
    TPixelStore FPictures;
    bool FAlphaInPicture = false;
};

void TestHintSurface::initTestCase() {
    const QString platform = QGuiApplication::platformName();
    FAlphaInPicture = platform.startsWith(QLatin1String("wayland")) ||
                      qEnvironmentVariableIsSet("LUMATIP_TEST_ALPHA_IN_PICTURE");
    if (FAlphaInPicture)
        FScreen = std::make_unique<TranslucentScreen>();
    else if (platform == QLatin1String("offscreen"))
        FScreen = std::make_unique<OffscreenScreen>();
#ifdef LUMATIP_WITH_X11
    else if (platform == QLatin1String("xcb"))
        FScreen = std::make_unique<X11Screen>();
#endif
    QVERIFY2(FScreen != nullptr, qPrintable(QLatin1String("no surface to test on ") + platform));
    WNDCLASSEXA windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kClassName;
    QVERIFY(RegisterClassExA(&windowClass) != 0);
}

// Every hint belongs to a window of the program: Wayland shows none without.
void TestHintSurface::init() {
    FOwner = std::make_unique<QWidget>();
    FOwner->setGeometry(kOwnerArea);
    FOwner->show();
    QVERIFY(QTest::qWaitForWindowExposed(FOwner.get()));
}

// Also the windows of a case that failed half-way go.
void TestHintSurface::cleanup() {
    for (const HWND window : FMade)
        DestroyWindow(window);
    FMade.clear();
    FOwner.reset();
    QCOMPARE(WindowCount(), 0);
}

HWND TestHintSurface::makeHint() {
    const HWND window = CreateWindowExA(
        WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST, kClassName, "Lumatip",
        WS_POPUP, kPlace.x(), kPlace.y(), kPlace.width(), kPlace.height(), 0, 0, 0, nullptr);
    auto* hint = static_cast<THintWindow*>(WindowWidget(window));
    // The surface of platforms without window opacity, on the offscreen platform.
    if (FAlphaInPicture && !hint->Surface()->NeedsParent())
        hint->SetSurface(std::make_unique<TBackingStoreSurface>(*hint, true, FPictures));
    SetWindowOwner(window, FOwner.get());
    FMade.push_back(window);
    return window;
}

// One tick of a hint: the picture painted into the bitmap, pushed with place, size and alpha,
// then the shape.
bool TestHintSurface::update(HWND window, const QRect& place, int alpha, bool round, int seed) {
    paintPattern(FBitmap, place.size(), seed);
    const TPoint destination{place.x(), place.y()};
    const TSize size{place.width(), place.height()};
    const TPoint origin{0, 0};
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<std::uint8_t>(alpha), 0};
    const bool updated =
        UpdateLayeredWindow(window, nullptr, &destination, &size, FBitmap.Canvas()->Handle(),
                            &origin, 0, &blend, ULW_ALPHA);
    if (round)
        SetWindowRgn(
            window,
            CreateRoundRectRgn(0, 0, place.width() + 1, place.height() + 1, kCorner, kCorner),
            false);
    return updated;
}

void TestHintSurface::settle() {
    QTest::qWait(kTickMs);
}

QString TestHintSurface::compare(THintWindow& hint, const QRect& area, const QPoint& from,
                                 int alpha, int seed, bool round) {
    const QImage shown = FScreen->Pixels(hint, area);
    const QRect device = FScreen->Device(hint, area);
    if (shown.size() != device.size())
        return QStringLiteral("%1 x %2 pixels shown, not %3 x %4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(device.width())
            .arg(device.height());
    const QSize pictureSize = FScreen->Device(hint, hint.LayeredGeometry()).size();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint at = from + QPoint(x, y);
            if (round && !clearOfCorners(at.x(), at.y(), pictureSize))
                continue;
            const QRgb picture = patternAt(at.x(), at.y(), seed);
            if (!FScreen->Matches(shown.pixel(x, y), picture, alpha))
                return QStringLiteral("device pixel (%1, %2) shows %3 for %4")
                    .arg(at.x())
                    .arg(at.y())
                    .arg(shown.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(picture, 8, 16, QLatin1Char('0'));
        }
    return {};
}

// Shown, the window waits for its first picture, with nothing of it on screen.
void TestHintSurface::showsNothingBeforeItsFirstPicture() {
    const HWND window = makeHint();
    auto* hint = static_cast<THintWindow*>(WindowWidget(window));
    QVERIFY(ShowWindow(window, SW_SHOWNOACTIVATE));
    settle();
    QVERIFY(!FScreen->ShowsHint(*hint, kPlace));
    QVERIFY(update(window, kPlace, 255, false, 1));
    QTRY_VERIFY(FScreen->ShowsHint(*hint, kPlace));
    QTRY_COMPARE(compare(*hint, kPlace, QPoint(0, 0), 255, 1, false), QString());
}

void TestHintSurface::showsThePictureWithItsAlphaAndShape_data() {
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("round");
    QTest::newRow("opaque, no shape") << 255 << false;
    QTest::newRow("alpha 220, rounded") << 220 << true;
    QTest::newRow("first tick's alpha 22, rounded") << 22 << true;
}

// The picture 1:1 in device pixels at the screen's ratio, the alpha the window's, the shape's
// corners cut away.
void TestHintSurface::showsThePictureWithItsAlphaAndShape() {
    QFETCH(int, alpha);
    QFETCH(bool, round);
    const HWND window = makeHint();
    auto* hint = static_cast<THintWindow*>(WindowWidget(window));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    QVERIFY(update(window, kPlace, alpha, round, 2));
    QTRY_VERIFY(FScreen->ShowsHint(*hint, kPlace));
    settle();
    QTRY_COMPARE(compare(*hint, kPlace, QPoint(0, 0), alpha, 2, round), QString());
    const QImage shown = FScreen->Pixels(*hint, kPlace);
    QCOMPARE(FScreen->Alpha(*hint, shown), alpha);
    QCOMPARE(FScreen->CutsCorner(*hint, shown), round);
}

// A hint that reaches past the right edge of the monitor shows its left part at its place, and
// all of it once it is moved back.
void TestHintSurface::movesAcrossTheMonitorsEdge() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect across(screen.right() + 1 - kPlace.width() / 2, kPlace.y(), kPlace.width(),
                       kPlace.height());
    const HWND window = makeHint();
    auto* hint = static_cast<THintWindow*>(WindowWidget(window));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    QVERIFY(update(window, kPlace, 255, false, 3));
    QTRY_VERIFY(FScreen->ShowsHint(*hint, kPlace));
    QVERIFY(update(window, across, 255, false, 4));
    settle();
    QCOMPARE(hint->LayeredGeometry(), across);
    // The screen's last logical column may reach past its last device pixel at ratio 1.5.
    const QRect visible = across & screen.adjusted(0, 0, -1, 0);
    QTRY_COMPARE(compare(*hint, visible, QPoint(0, 0), 255, 4, false), QString());
    QVERIFY(update(window, kPlace, 255, false, 5));
    settle();
    QTRY_COMPARE(compare(*hint, kPlace, QPoint(0, 0), 255, 5, false), QString());
}

void TestHintSurface::hidesWholly() {
    const HWND window = makeHint();
    auto* hint = static_cast<THintWindow*>(WindowWidget(window));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    QVERIFY(update(window, kPlace, 220, true, 6));
    QTRY_VERIFY(FScreen->ShowsHint(*hint, kPlace));
    QVERIFY(ShowWindow(window, SW_HIDE));
    settle();
    QVERIFY(!FScreen->ShowsHint(*hint, kPlace));
}

// The window the hint belongs to is destroyed under it: the hint goes at once, and a later
// update does not bring it back.
void TestHintSurface::goesWithTheWindowItBelongsTo() {
    const HWND window = makeHint();
    auto* hint = static_cast<THintWindow*>(WindowWidget(window));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    QVERIFY(update(window, kPlace, 220, true, 7));
    QTRY_VERIFY(FScreen->ShowsHint(*hint, kPlace));
    FOwner.reset();
    QTRY_VERIFY(!FScreen->ShowsHint(*hint, kPlace));
    QVERIFY(update(window, kPlace, 220, true, 8));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    settle();
    QVERIFY(!FScreen->ShowsHint(*hint, kPlace));
}

// Hints of two sizes in turn, each in a window of its own and grown by ticks, each a new size
// painted into the bitmap and pushed with its shape. A new window may take memory for its first
// picture (Qt gives each window a backing store); once the sizes have been seen, no later tick
// takes memory for pixels, neither here nor in the platform's windows. The screen shows the last
// picture.
void TestHintSurface::aGrowthTakesNoNewPixels() {
    if (!AllocationCounter::CountsMalloc())
        QSKIP("a sanitizer's allocator runs: the pixels' allocations are not counted");
    const QRect larger = kPlace.adjusted(0, 0, kPlace.width() / 2, kPlace.height());
    const std::size_t pictureBytes = static_cast<std::size_t>(deviceRect(kPlace).width()) *
                                     static_cast<std::size_t>(deviceRect(kPlace).height()) * 4;
    bool updated = true;
    std::uint64_t taken = 0;
    const auto grow = [&](const QRect& place, int seed) {
        const HWND window = makeHint();
        ShowWindow(window, SW_SHOWNOACTIVATE);
        bool first = true;
        for (const int inset : kGrowth) {
            updated &=
                update(window, place.adjusted(-inset, -inset, inset, inset), 220, true, seed);
            QTest::qWait(kTickMs);
            const std::uint64_t tick = AllocationCounter::LargeRequests(pictureBytes / 2);
            if (!first)
                taken += tick;
            first = false;
        }
        return window;
    };
    DestroyWindow(grow(kPlace, 9));
    DestroyWindow(grow(larger, 10));
    taken = 0;
    DestroyWindow(grow(kPlace, 11));
    auto* last = static_cast<THintWindow*>(WindowWidget(grow(larger, 12)));
    QVERIFY(updated);
    QCOMPARE(taken, std::uint64_t{0});
    QTRY_VERIFY(FScreen->ShowsHint(*last, larger));
    QTRY_COMPARE(compare(*last, larger, QPoint(0, 0), 220, 12, true), QString());
}

QTEST_MAIN(TestHintSurface)
#include "tst_hintsurface.moc"
