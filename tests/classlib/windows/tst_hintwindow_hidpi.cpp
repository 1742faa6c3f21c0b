// The hint window on a screen whose device pixel ratio is not 1 (QT_SCALE_FACTOR, set by ctest):
// a layered update takes logical places and sizes and the window shows the picture's device
// pixels 1:1, so that what was painted at device resolution stays as sharp on the screen.
#include "app/TApplication.h"
#include "graphics/TDeviceContext.h"
#include "windows/THintWindow.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>

using namespace classlib;
using namespace classlib::win32;

namespace {

constexpr const char* kClassName = "LumatipClass";
constexpr std::uint32_t kHintExStyle =
    WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST;
constexpr int kChannelSteps = 256;

// Every device pixel of the picture a colour of its own, so that a pixel shifted, doubled or
// smoothed shows.
void paintPattern(QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgb((x * 37) % kChannelSteps, (y * 53) % kChannelSteps,
                                (x * y * 11) % kChannelSteps));
}

} // namespace

class TestHintWindowHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsThePictureOneToOne_data();
    void showsThePictureOneToOne();

private:
    std::unique_ptr<TApplication> app;
};

void TestHintWindowHiDpi::initTestCase() {
    app = std::make_unique<TApplication>();
    app->Initialize();
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    QVERIFY2(!factor.isEmpty(), "run with QT_SCALE_FACTOR set");
    QCOMPARE(app->Screen().DevicePixelRatio({0, 0}), factor.toDouble());
    WNDCLASSEXA windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kClassName;
    QVERIFY(RegisterClassExA(&windowClass) != 0);
}

void TestHintWindowHiDpi::cleanupTestCase() {
    UnregisterClassA(kClassName);
    app.reset();
}

void TestHintWindowHiDpi::showsThePictureOneToOne_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("sourcePoint");
    QTest::newRow("even size") << QSize(40, 24) << QPoint(0, 0);
    QTest::newRow("odd size, fractional device edges") << QSize(41, 23) << QPoint(0, 0);
    QTest::newRow("from an inner source point") << QSize(21, 13) << QPoint(3, 5);
}

void TestHintWindowHiDpi::showsThePictureOneToOne() {
    QFETCH(QSize, size);
    QFETCH(QPoint, sourcePoint);
    const HWND window = CreateWindowExA(kHintExStyle, kClassName, "Lumatip", WS_POPUP, 10, 20,
                                        size.width(), size.height(), 0, 0, 0, nullptr);
    QVERIFY(window != 0);
    QWidget* widget = WindowWidget(window);
    const qreal ratio = widget->devicePixelRatio();

    const auto edge = [ratio](int logical) {
        return static_cast<int>(std::floor(logical * ratio + 0.5));
    };
    // A source larger than the window on every side.
    QImage source(edge(sourcePoint.x() + size.width() + 3),
                  edge(sourcePoint.y() + size.height() + 3), QImage::Format_RGB32);
    source.setDevicePixelRatio(ratio);
    paintPattern(source);
    TDeviceContext dc(&source);
    const TPoint destination{50, 60};
    const TSize logicalSize{size.width(), size.height()};
    const TPoint from{sourcePoint.x(), sourcePoint.y()};
    ShowWindow(window, SW_SHOWNOACTIVATE);
    QVERIFY(UpdateLayeredWindow(window, nullptr, &destination, &logicalSize, &dc, &from, 0, nullptr,
                                0));
    const QRect place = static_cast<const THintWindow*>(widget)->LayeredGeometry();
    QCOMPARE(place, QRect(QPoint(50, 60), size));

    // The picture: from the source point's device pixel on, as many device pixels as the window
    // has, with their ratio.
    const QImage& picture = static_cast<const THintWindow*>(widget)->Picture();
    const QPoint deviceOrigin(edge(sourcePoint.x()), edge(sourcePoint.y()));
    QCOMPARE(picture.size(), QSize(edge(size.width()), edge(size.height())));
    QCOMPARE(picture.devicePixelRatio(), ratio);

    // On the screen: each device pixel of the window is the picture's, none scaled.
    const QImage shown = widget->grab(place.translated(-widget->pos()))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), picture.size());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != source.pixel(deviceOrigin + QPoint(x, y)))
                QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shown.pixel(x, y), 8, 16)
                                     .arg(source.pixel(deviceOrigin + QPoint(x, y)), 8, 16)));
    DestroyWindow(window);
}

QTEST_MAIN(TestHintWindowHiDpi)
#include "tst_hintwindow_hidpi.moc"
