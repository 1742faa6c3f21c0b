/*
 * Checks TTimer against a live event loop: its defaults, the three conditions it needs to fire,
 * which property writes restart its count, and that an exception thrown by the handler reaches the
 * application's OnException while the timer goes on ticking. initTestCase builds one TApplication
 * shared by all tests. The timing tests wait through QTest::qWait and the QTRY macros, and their
 * bounds leave room for scheduling delay.
 */
#include "app/TApplication.h"
#include "strings/Exceptions.h"
#include "timers/TTimer.h"

#include <QElapsedTimer>
#include <QtTest>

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
    std::unique_ptr<TApplication> app;
};

void TestTimer::initTestCase() {
    app = std::make_unique<TApplication>();
    Application->Initialize();
}

void TestTimer::newTimerIsEnabledWithoutHandler() {
    TTimer timer;
    QVERIFY(timer.Enabled());
    // A new timer is enabled with a 1000 ms interval yet does not count until it has a handler.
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
    // Zero and negative intervals never count.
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
    // IsCounting follows the settings at once, before any tick arrives.
    QCOMPARE(timer.IsCounting(), fires);
    if (fires) {
        // QTRY_VERIFY runs the event loop until two ticks arrive or its timeout fails the test.
        QTRY_VERIFY(ticks >= 2); // it repeats
        // The handler receives the timer itself as sender.
        QCOMPARE(sender, &timer);
    } else {
        // 30 ms is six 5 ms intervals, time enough for ticks had it been counting.
        QTest::qWait(30);
        QCOMPARE(ticks, 0);
    }
}

void TestTimer::sameValueDoesNotRestartTheCount() {
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(200);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    // Writing the values it has, again and again, must not push the tick back.
    while (ticks == 0 && clock.elapsed() < 2000) {
        timer.SetInterval(200);
        timer.SetEnabled(true);
        QTest::qWait(20);
    }
    // Had each write restarted the count, no tick would have come while the writes went on.
    QVERIFY(ticks >= 1);
}

void TestTimer::newIntervalRestartsTheCount() {
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(150);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(100);
    // After 100 ms of a 150 ms count, a different value starts over, so the first tick comes near
    // 100 + 151 = 251 ms instead of 150; 240 leaves a little slack.
    timer.SetInterval(151); // counts afresh from here
    QTRY_COMPARE(ticks, 1);
    QVERIFY(clock.elapsed() >= 240);
}

void TestTimer::handlerExceptionGoesToTheApplication() {
    TTimer timer;
    QStringList messages;
    // Collects the message of each exception the application receives.
    Application->SetOnException(
        [&](TObject*, const Exception& e) { messages << QString::fromStdString(e.Message()); });
    int ticks = 0;
    timer.SetInterval(5);
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        throw ERangeError("tick failed");
    });
    QTRY_VERIFY(ticks >= 2); // the loop goes on after the first exception
    // first() needs at least one message; two ticks have thrown by now.
    QCOMPARE(messages.first(), QString("tick failed"));
    // Removed so later tests run without this handler.
    Application->SetOnException(nullptr);
}

QTEST_MAIN(TestTimer)
#include "tst_timer.moc"
