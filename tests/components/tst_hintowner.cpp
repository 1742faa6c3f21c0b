// A hint belongs to the window of its control: it goes when that window hides or closes, whatever
// the hide delay, and does not come back with a later tick.

#include "TLumatip.h"
#include "TLumatipState.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

constexpr QRect kWindowGeometry{100, 100, 300, 120};
constexpr QPoint kTipSpot{5, 5};
// Long enough for the growth and for the hide delay to stay out of the way.
constexpr int kLongHideDelayMs = 10000;

} // namespace

class TestHintOwner : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void hintGoesWithItsWindow_data();
    void hintGoesWithItsWindow();

private:
    std::unique_ptr<QWidget> FWindow;
};

void TestHintOwner::cleanup() {
    FWindow.reset();
    QTRY_COMPARE(WindowCount(), 0);
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestHintOwner::hintGoesWithItsWindow_data() {
    QTest::addColumn<int>("hideDelay");
    QTest::addColumn<bool>("close");
    QTest::newRow("hide delay 0, window closed") << 0 << true;
    QTest::newRow("hide delay 0, window hidden") << 0 << false;
    QTest::newRow("hide delay 10000, window closed") << kLongHideDelayMs << true;
    QTest::newRow("hide delay 10000, window hidden") << kLongHideDelayMs << false;
}

void TestHintOwner::hintGoesWithItsWindow() {
    QFETCH(int, hideDelay);
    QFETCH(bool, close);
    FWindow = std::make_unique<QWidget>();
    FWindow->setGeometry(kWindowGeometry);
    auto* button = new QPushButton(QStringLiteral("Save"), FWindow.get());
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    TLumatip tip(nullptr);
    tip.SetHideDelay(hideDelay);
    tip.Init();

    QToolTip::showText(button->mapToGlobal(kTipSpot), QStringLiteral("•Save•To disk"), button);
    QTRY_VERIFY(StateOf(tip).HintWindow() != 0);
    const HWND hint = StateOf(tip).HintWindow();
    QPointer<QWidget> hintWidget = WindowWidget(hint);
    QTRY_VERIFY(hintWidget->isVisible());

    if (close)
        FWindow->close();
    else
        FWindow->hide();
    QTRY_VERIFY(hintWidget.isNull() || !hintWidget->isVisible());
    // The rest of the growth and the smart expansion find the hint gone.
    tip.OnShowTimer(nullptr);
    QVERIFY(hintWidget.isNull() || !hintWidget->isVisible());
}

QTEST_MAIN(TestHintOwner)
#include "tst_hintowner.moc"
