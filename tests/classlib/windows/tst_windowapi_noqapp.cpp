#include "windows/WindowApi.h"

#include <QTest>

using namespace classlib;
using namespace classlib::win32;

namespace {

constexpr const char* kClassName = "LumatipClass";

LRESULT windowProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// The window services before any QApplication exists: there is no window table to use, so every
// service fails instead of making widgets Qt cannot show.
class TestWindowApiWithoutQApplication : public QObject {
    Q_OBJECT

private slots:
    void everyServiceFails();
};

void TestWindowApiWithoutQApplication::everyServiceFails() {
    WNDCLASSEXA windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.lpszClassName = kClassName;
    QCOMPARE(RegisterClassExA(&windowClass), ATOM(0));
    QCOMPARE(CreateWindowExA(0, kClassName, "Lumatip", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr),
             HWND(0));
    QVERIFY(!ShowWindow(1, SW_SHOWNOACTIVATE));
    QVERIFY(!DestroyWindow(1));
    QVERIFY(!UnregisterClassA(kClassName));
    QCOMPARE(WindowCount(), 0);
    QCOMPARE(WindowWidget(1), nullptr);
}

QTEST_APPLESS_MAIN(TestWindowApiWithoutQApplication)
#include "tst_windowapi_noqapp.moc"
