// A program that ends while a hint shows ends as Qt ends it: no hint window or window table may
// go in static destructors, after Qt is partly torn down. The program is hint_teardown, run as a
// child process on the offscreen platform or on an Xvfb of the test's own.

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

constexpr int kStartMs = 15000;
constexpr int kEndMs = 15000;
constexpr int kExitOk = 0;
// Qt's xcb platform ends the program with 1 when its X connection breaks.
constexpr int kExitXConnectionBroke = 1;

// An Xvfb on a free display, which it names on its standard output once it listens.
class PrivateXServer {
public:
    bool Start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        FServer.start(xvfb,
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1024x768x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!FServer.waitForStarted(kStartMs))
            return false;
        while (!FServer.canReadLine())
            if (!FServer.waitForReadyRead(kStartMs))
                return false;
        FDisplay = QLatin1Char(':') + QString::fromLatin1(FServer.readLine().trimmed());
        return true;
    }
    void Kill() {
        FServer.kill();
        FServer.waitForFinished(kEndMs);
    }
    ~PrivateXServer() {
        if (FServer.state() != QProcess::NotRunning)
            Kill();
    }
    const QString& Display() const { return FDisplay; }

private:
    QProcess FServer;
    QString FDisplay;
};

} // namespace

class TestHintTeardown : public QObject {
    Q_OBJECT

private slots:
    void programEndsAsQtEndsIt_data();
    void programEndsAsQtEndsIt();
};

void TestHintTeardown::programEndsAsQtEndsIt_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("killServer");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("quit, offscreen") << "offscreen"
                                     << "quit" << false << kExitOk;
    QTest::newRow("std::exit, offscreen") << "offscreen"
                                          << "exit" << false << kExitOk;
    QTest::newRow("std::exit, X11") << "xcb"
                                    << "exit" << false << kExitOk;
    QTest::newRow("X server killed") << "xcb"
                                     << "wait" << true << kExitXConnectionBroke;
}

void TestHintTeardown::programEndsAsQtEndsIt() {
    QFETCH(QString, platform);
    QFETCH(QString, mode);
    QFETCH(bool, killServer);
    QFETCH(int, exitCode);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    PrivateXServer server;
    if (platform == QLatin1String("xcb")) {
        if (!server.Start())
            QSKIP("Xvfb is not installed or did not start");
        environment.insert(QStringLiteral("DISPLAY"), server.Display());
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HINT_TEARDOWN_PROGRAM), {mode});
    QVERIFY(program.waitForStarted(kStartMs));
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning ||
                                 program.peek(program.bytesAvailable()).contains("shown"),
                             kStartMs);
    if (killServer)
        server.Kill();
    QVERIFY(program.waitForFinished(kEndMs) || program.state() == QProcess::NotRunning);
    const QByteArray errors = program.readAllStandardError();
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, errors.constData());
    QCOMPARE(program.exitCode(), exitCode);
}

QTEST_GUILESS_MAIN(TestHintTeardown)
#include "tst_hintteardown.moc"
