// Counts heap allocations of the hint's repaint: the component repaints every 10 ms of the show
// animation, so a repaint at a size it has already painted must not allocate.
#include "AllocationCounter.h"
#include "DemoLooks.h"
#include "LumatipFixture.h"
#include "graphics/TBitmap.h"
#include "graphics/TFont.h"
#include "graphics/TextDraw.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QCursor>
#include <QtTest>

#include <functional>
#include <memory>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

// Lets std::string serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(std::string)

namespace {

// Repaints counted after the first paint at a size.
constexpr int CountedPaints = 20;
const char* const Body = "\r\n  This is ZelvarHint text\r\nwitch can bee multiline!";

// Allocations made while work runs, as the change in AllocationCounter::Count() across the call;
// long so it compares with 0L.
long allocationsOf(const std::function<void()>& work) {
    const std::uint64_t before = AllocationCounter::Count();
    work();
    return static_cast<long>(AllocationCounter::Count() - before);
}

} // namespace

class TestPaintAllocations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void repaintOfUnchangedSizeAllocatesNothing_data();
    void repaintOfUnchangedSizeAllocatesNothing();
    void measuringAgainAllocatesNothing();

private:
    std::unique_ptr<TApplication> app;
};

void TestPaintAllocations::initTestCase() {
    app = std::make_unique<TApplication>();
    Application->Initialize();
}

void TestPaintAllocations::init() {
    // Each test starts with the cursor at a fixed position and no hint.
    QCursor::setPos(100, 100);
    Application->SetHint(std::string());
}

void TestPaintAllocations::cleanup() {
    Application->SetHint(std::string());
    QCOMPARE(WindowCount(), 0);
    // Lets events run until every top-level widget is gone, or the timeout fails the test.
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestPaintAllocations::repaintOfUnchangedSizeAllocatesNothing_data() {
    QTest::addColumn<std::string>("hint");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<int>("inset");
    const std::string& multiline = demoHints()[4];
    const std::string& longest = demoHints()[11];
    QTest::newRow("header and body") << multiline << false << 0;
    QTest::newRow("header and body, swollen by 7") << multiline << false << 7;
    QTest::newRow("collapsed smart hint") << longest << true << 0;
    QTest::newRow("collapsed smart hint, swollen by 4") << longest << true << 4;
    QTest::newRow("body only") << demoHints()[0] << false << 2;
}

void TestPaintAllocations::repaintOfUnchangedSizeAllocatesNothing() {
    QFETCH(std::string, hint);
    QFETCH(bool, smart);
    QFETCH(int, inset);
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    tip.SetSmart(smart);
    f.requestHint(hint);
    QVERIFY(StateOf(tip).HintWindow() != 0);
    // A smart hint starts collapsed, any other expanded.
    QCOMPARE(StateOf(tip).Expanded(), !smart);
    const int width = StateOf(tip).HintWidth() + 2 * inset;
    const int height = StateOf(tip).HintHeight() + 2 * inset;

    tip.PaintHDC(width, height, inset, inset); // the first paint at a size may allocate
    // A deep copy, so the repaints cannot change the reference picture.
    const QImage first = StateOf(tip).Bitmap()->Image().copy();
    const long counted = allocationsOf([&] {
        for (int i = 0; i < CountedPaints; ++i)
            tip.PaintHDC(width, height, inset, inset);
    });
    QCOMPARE(counted, 0L);
    QCOMPARE(StateOf(tip).Bitmap()->Image(), first); // the same picture each time
}

void TestPaintAllocations::measuringAgainAllocatesNothing() {
    TBitmap bitmap;
    TFont textFont;
    textFont.SetColor(0x00404040);
    auto measure = [&] {
        bitmap.Canvas()->SetFont(textFont);
        TRect rect{0, 0, 1024, 0};
        // With DT_CALCRECT the call measures into rect rather than drawing, wrapping at width
        // 1024; a count of -1 takes the text up to its terminating null.
        DrawTextA(bitmap.Canvas()->Handle(), Body, -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    };
    // The first measure may allocate; only the second is counted.
    measure();
    QCOMPARE(allocationsOf(measure), 0L);
}

QTEST_MAIN(TestPaintAllocations)
#include "tst_paintallocations.moc"
