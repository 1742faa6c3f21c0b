// The hint window as the X server sees it; runs on Xvfb with Qt's xcb platform.
#include "app/TApplication.h"
#include "app/THintSource.h"
#include "graphics/TDeviceContext.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace classlib::win32;

namespace {

constexpr const char* kClassName = "LumatipClass";
constexpr QRect kHintArea(200, 150, 120, 60);
constexpr std::uint8_t kAlpha = 220;
constexpr double kOpacityScale = 4294967295.0;

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name) {
    const auto cookie =
        xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection(), cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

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

bool isMapped(const QWidget* widget) {
    const auto cookie =
        xcb_get_window_attributes(connection(), static_cast<xcb_window_t>(widget->winId()));
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(connection(), cookie, nullptr), &std::free);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

void xdotool(const QStringList& arguments) {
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
    void clicksPassThroughTheHintWindow();
    void realMouseDrivesTheHint();

private:
    HWND showHint();

    std::unique_ptr<TApplication> app;
    QImage picture{kHintArea.size(), QImage::Format_RGB32};
};

void TestHintWindowX11::initTestCase() {
    if (QGuiApplication::platformName() != "xcb")
        QSKIP("needs an X server");
    picture.fill(Qt::yellow);
}

void TestHintWindowX11::init() {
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

HWND TestHintWindowX11::showHint() {
    const HWND window =
        CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST,
                        kClassName, "Lumatip", WS_POPUP | WS_CLIPSIBLINGS, kHintArea.x(),
                        kHintArea.y(), kHintArea.width(), kHintArea.height(), 0, 0, 0, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    TDeviceContext dc(&picture);
    const TPoint destination{kHintArea.x(), kHintArea.y()};
    const TSize size{kHintArea.width(), kHintArea.height()};
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, kAlpha, 0};
    UpdateLayeredWindow(window, nullptr, &destination, &size, &dc, nullptr, 0, &blend, ULW_ALPHA);
    return window;
}

void TestHintWindowX11::wmClassIsSetBeforeTheWindowIsMapped() {
    const HWND window =
        CreateWindowExA(0, kClassName, "Lumatip", 0, 10, 10, 50, 20, 0, 0, 0, nullptr);
    QWidget* widget = WindowWidget(window);
    const QByteArray expected = QByteArray("tst_hintwindow_x11") + '\0' + kClassName + '\0';
    QCOMPARE(windowProperty(widget, XCB_ATOM_WM_CLASS), expected);

    // Shown, it stays unmapped until its first picture.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    QVERIFY(!isMapped(widget));
    DestroyWindow(window);

    const HWND shown = showHint();
    widget = WindowWidget(shown);
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    QCOMPARE(windowProperty(widget, XCB_ATOM_WM_CLASS), expected);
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
    QVERIFY(std::abs(opacity / kOpacityScale - kAlpha / 255.0) < 1.0 / 255);
    DestroyWindow(window);
}

void TestHintWindowX11::clicksPassThroughTheHintWindow() {
    QPushButton button("beneath");
    button.setGeometry(kHintArea.adjusted(-20, -20, 20, 20));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    int clicks = 0;
    connect(&button, &QPushButton::clicked, this, [&] { ++clicks; });

    const HWND window = showHint();
    QVERIFY(QTest::qWaitForWindowExposed(WindowWidget(window)));
    const QPoint centre = kHintArea.center();
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    QTRY_COMPARE(clicks, 1);
    DestroyWindow(window);
}

void TestHintWindowX11::realMouseDrivesTheHint() {
    QWidget form;
    form.setGeometry(100, 100, 300, 100);
    auto* label = new QLabel("label", &form);
    label->setGeometry(10, 10, 100, 30);
    THintSource::SetHint(label, "Short|Long");
    THintSource::SetShowHint(label, true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    std::string shown;
    app->SetHintPause(50);
    app->SetOnShowHint([&](std::string& hintStr, bool& canShow, THintInfo&) {
        shown = hintStr;
        canShow = false;
    });

    const QPoint over = label->mapToGlobal(QPoint(20, 15));
    xdotool({"mousemove", QString::number(over.x()), QString::number(over.y())});
    QTRY_COMPARE(app->Hint(), std::string("Long"));
    QTRY_COMPARE(shown, std::string("Short"));
    xdotool({"mousemove", "5", "5"});
    QTRY_COMPARE(app->Hint(), std::string());
}

QTEST_MAIN(TestHintWindowX11)
#include "tst_hintwindow_x11.moc"
