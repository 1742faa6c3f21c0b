/*
 * Tests TTimer, which calls its OnTimer handler again and again, passing itself as the sender,
 * while it is enabled, its interval is positive and a handler is set; IsCounting reports whether
 * those three conditions hold. One TApplication, created in initTestCase, serves every test and
 * receives the exceptions that handlers throw. Each wait uses a QTRY_ macro, which runs the event
 * loop until its condition holds or its timeout ends.
 */
#include "app/TApplication.h"
#include "strings/Exceptions.h"
#include "timers/TTimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace classlib;

namespace {

// When no tick may come, the test waits until six ticks of a 5 ms reference timer have passed, at
// least 30 ms, before it checks that the count is still 0.
constexpr int ReferenceIntervalMs = 5;
constexpr int ReferenceTicks = 6;

} // namespace

class TestTimer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newTimerIsEnabledWithoutHandler();
    void firesOnlyWithHandlerIntervalAndEnabled_data();
    void firesOnlyWithHandlerIntervalAndEnabled();
    void sameValueDoesNotRestartTheCount();
    void newIntervalRestartsTheCount();
    void handlerExceptionGoesToTheApplication();

private:
    // Created once in initTestCase, before any test touches Application, and kept until the whole
    // run ends.
    std::unique_ptr<TApplication> app;
};

void TestTimer::initTestCase() {
    app = std::make_unique<TApplication>();
    Application->Initialize();
}

void TestTimer::newTimerIsEnabledWithoutHandler() {
    TTimer timer;
    QVERIFY(timer.Enabled());
    // A new timer's default interval is 1000 ms.
    QCOMPARE(timer.Interval(), 1000);
    QVERIFY(!timer.OnTimer());
    QVERIFY(!timer.IsCounting());
}

void TestTimer::firesOnlyWithHandlerIntervalAndEnabled_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("fires");
    QTest::newRow("all set") << true << 5 << true << true;
    QTest::newRow("disabled") << false << 5 << true << false;
    QTest::newRow("interval 0") << true << 0 << true << false;
    QTest::newRow("negative interval") << true << -5 << true << false;
    QTest::newRow("no handler") << true << 5 << false << false;
}

void TestTimer::firesOnlyWithHandlerIntervalAndEnabled() {
    QFETCH(bool, enabled);
    QFETCH(int, interval);
    QFETCH(bool, handler);
    QFETCH(bool, fires);
    TTimer timer;
    int ticks = 0;
    TObject* sender = nullptr;
    timer.SetEnabled(enabled);
    timer.SetInterval(interval);
    if (handler)
        timer.SetOnTimer([&](TObject* s) {
            ++ticks;
            sender = s;
        });
    // IsCounting follows from the three settings at once, before any event is processed.
    QCOMPARE(timer.IsCounting(), fires);
    if (fires) {
        QTRY_VERIFY(ticks >= 2); // it repeats
        QCOMPARE(sender, &timer);
    } else {
        // A tick that must not come has no signal: a 5 ms reference timer ticks several times.
        QTimer reference;
        reference.setTimerType(Qt::PreciseTimer);
        reference.setInterval(ReferenceIntervalMs);
        QSignalSpy referenceTicks(&reference, &QTimer::timeout);
        reference.start();
        QTRY_VERIFY(referenceTicks.count() >= ReferenceTicks);
        QCOMPARE(ticks, 0);
    }
}

void TestTimer::sameValueDoesNotRestartTheCount() {
    TTimer timer;
    int ticks = 0;
    int rewritesBeforeTick = 0;
    // Rewrites come every 20 ms and ticks every 200 ms, so about ten same-value writes land before
    // the first tick is due.
    timer.SetInterval(200);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    // Writing the values it has, every 20 ms, must not push the tick back.
    QTimer rewriter;
    QObject::connect(&rewriter, &QTimer::timeout, &rewriter, [&] {
        // Rewriting stops after the first tick, so the number of writes counts only those made
        // before it.
        if (ticks > 0)
            return;
        timer.SetInterval(200);
        timer.SetEnabled(true);
        ++rewritesBeforeTick;
    });
    rewriter.start(20);
    // Had each write restarted the count, no tick would come while the writes go on.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, 2000);
    // At least three writes must have come before the tick, which shows the tick happened while
    // the writes were going on.
    QVERIFY(rewritesBeforeTick >= 3);
}

void TestTimer::newIntervalRestartsTheCount() {
    TTimer timer;
    QElapsedTimer clock;
    qint64 changedAt = -1;
    qint64 tickedAt = -1;
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) { tickedAt = clock.elapsed(); });
    clock.start();
    // The change comes at about 100 ms, well before the first tick, which is due at 300 ms.
    QTimer::singleShot(100, Qt::PreciseTimer, [&] {
        changedAt = clock.elapsed();
        // 301 differs from 300, so this counts as a new interval and must restart the count.
        timer.SetInterval(301); // counts afresh from here
    });
    QTRY_VERIFY(tickedAt >= 0);
    // This makes the test fail when a slow run made the change too late for the timing to mean
    // anything.
    QVERIFY2(changedAt >= 0 && changedAt < 300, "the change came after the first tick was due");
    // Without the restart the tick would come at 300 ms, about 200 ms after the change.
    QVERIFY2(tickedAt - changedAt >= 300,
             qPrintable(QString("changed at %1 ms, ticked at %2 ms").arg(changedAt).arg(tickedAt)));
}

void TestTimer::handlerExceptionGoesToTheApplication() {
    TTimer timer;
    QStringList messages;
    // While it is set, this handler receives every exception thrown from OnTimer.
    Application->SetOnException(
        [&](TObject*, const Exception& e) { messages << QString::fromStdString(e.Message()); });
    int ticks = 0;
    timer.SetInterval(5);
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        throw ERangeError("tick failed");
    });
    QTRY_VERIFY(ticks >= 2); // the loop goes on after the first exception
    QCOMPARE(messages.first(), QString("tick failed"));
    // Cleared so the handler, which refers to the local list messages, is not called after this
    // test ends.
    Application->SetOnException(nullptr);
}

QTEST_MAIN(TestTimer)
#include "tst_timer.moc"
