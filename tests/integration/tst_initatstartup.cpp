// The component started from Qt's start-up hook for libraries, which runs while the QApplication
// is still being built: Init waits for it, and the program's tooltips become hints.
#include "QtTipOnScreen.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "app/TApplication.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace classlib;
using namespace lumatip;

namespace {

// Used as the show delay set in the start-up hook, and read back later through the application
// object's HintPause.
constexpr int kPauseMs = 40;

// A function-local static is built on its first call, so the hook can use it whatever order
// namespace-scope statics are initialised in.
std::unique_ptr<TLumatip>& startedTip() {
    static std::unique_ptr<TLumatip> tip;
    return tip;
}

// Set only by the hook, so the test can tell the hook really ran.
bool startingUpDuringInit = false;

void startLumatip() {
    startingUpDuringInit = true;
    startedTip() = std::make_unique<TLumatip>(nullptr);
    startedTip()->SetShowDelay(kPauseMs);
    startedTip()->Init();
}
// Registers startLumatip to run inside the QApplication's constructor.
Q_COREAPP_STARTUP_FUNCTION(startLumatip)

} // namespace

class TestInitAtStartup : public QObject {
    Q_OBJECT

private slots:
    // Destroys the component while the QApplication still exists.
    void cleanupTestCase() { startedTip().reset(); }

    void initFromTheStartUpHookWaitsForTheApplication() {
        QVERIFY(startingUpDuringInit);
        // Polls, since the application object may appear only after the hook has returned.
        QTRY_VERIFY(Application != nullptr);
        QCOMPARE(Application->HintPause(), kPauseMs);

        QWidget window;
        window.setGeometry(100, 100, 200, 100);
        auto* button = new QPushButton("Save", &window);
        button->setGeometry(10, 10, 80, 30);
        button->setToolTip(QStringLiteral("•Save•Writes the document."));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QCursor::setPos(button->mapToGlobal(QPoint(20, 15)));
        // Resting the cursor on the button must bring up a hint window; the tooltip's text between
        // the two bullets becomes its header.
        QTRY_VERIFY(StateOf(startedTip()).HintWindow() != 0);
        QCOMPARE(StateOf(startedTip()).Header(), QStringLiteral("Save"));
        QVERIFY(!qtTipOnScreen());
    }
};

QTEST_MAIN(TestInitAtStartup)
#include "tst_initatstartup.moc"
