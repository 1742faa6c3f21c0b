// The style plugin in a program started with `-style lumatip`, loaded as Qt loads it (from
// QT_PLUGIN_PATH, with its own copy of the component where the libraries are static): the
// program switches styles with a hint up, and makes hints of its own beside the plugin's.

#include "HintWindows.h"
#include "LumatipHints.h"
#include "QtTipOnScreen.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace lumatip::testsupport;

namespace {

constexpr QRect WindowGeometry{100, 100, 400, 120};
constexpr QRect SaveGeometry{20, 20, 160, 40};
constexpr QRect QuitGeometry{200, 20, 160, 40};
constexpr QPoint OffTheWindow{700, 500};

char programName[] = "tst_pluginengine";
char styleOption[] = "-style";
char styleName[] = "lumatip";

QPoint centreOf(const QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

} // namespace

class TestPluginEngine : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void styleSwitchesKeepTheHints_data();
    void styleSwitchesKeepTheHints();
    void programsOwnHintsShareThePluginsEngine_data();
    void programsOwnHintsShareThePluginsEngine();

private:
    // The program's start with `-style lumatip`: its QApplication and a window with two buttons.
    void startProgram();
    // Moves off the window and rests on `widget` until exactly one hint is up, Qt's tip never.
    bool restOn(const QWidget* widget);

    int argc = 3;
    char* argv[4] = {programName, styleOption, styleName, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> window;
    QPushButton* save = nullptr;
    QPushButton* quit = nullptr;
};

void TestPluginEngine::startProgram() {
    QCursor::setPos(OffTheWindow);
    app = std::make_unique<QApplication>(argc, argv);
    window = std::make_unique<QWidget>();
    window->setGeometry(WindowGeometry);
    save = new QPushButton(QStringLiteral("Save"), window.get());
    save->setGeometry(SaveGeometry);
    save->setToolTip(QStringLiteral("•Save•Writes the document to disk."));
    quit = new QPushButton(QStringLiteral("Quit"), window.get());
    quit->setGeometry(QuitGeometry);
    quit->setToolTip(QStringLiteral("Ends the program."));
}

bool TestPluginEngine::restOn(const QWidget* widget) {
    QCursor::setPos(OffTheWindow);
    if (!QTest::qWaitFor([] { return visibleHintWindows() == 0; }))
        return false;
    QCursor::setPos(centreOf(widget));
    if (!QTest::qWaitFor([] { return visibleHintWindows() > 0; }))
        return false;
    return visibleHintWindows() == 1 && hintEngines() == 1 && !qtTipOnScreen();
}

void TestPluginEngine::cleanup() {
    window.reset();
    if (app) {
        // Mouse events still queued would reach the next QApplication with this one's device.
        QCoreApplication::processEvents();
        app.reset();
    }
}

void TestPluginEngine::styleSwitchesKeepTheHints_data() {
    QTest::addColumn<bool>("hintUp");
    QTest::newRow("with a hint up") << true;
    QTest::newRow("without a hint") << false;
}

// Fusion, Windows and the plugin's own style, there and back, each with a hint up or none.
void TestPluginEngine::styleSwitchesKeepTheHints() {
    QFETCH(bool, hintUp);
    startProgram();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(hintEngines(), 1);
    const QStringList styles = {"Fusion", "Windows", "lumatip", "Windows", "Fusion", "lumatip"};
    for (const QString& style : styles) {
        if (hintUp)
            QVERIFY(restOn(save));
        else
            QCursor::setPos(OffTheWindow);
        QApplication::setStyle(style);
        QVERIFY(QApplication::style() != nullptr);
        QVERIFY2(restOn(quit), qPrintable(style));
        QCOMPARE(hintEngines(), 1);
    }
}

void TestPluginEngine::programsOwnHintsShareThePluginsEngine_data() {
    QTest::addColumn<bool>("programFirst");
    QTest::newRow("program's hints made in main()") << true;
    QTest::newRow("program's hints made later") << false;
}

// One engine, one hint window, whichever comes first; the program's hints hear the hints the
// plugin's engine shows, and deleting them leaves the plugin's working.
void TestPluginEngine::programsOwnHintsShareThePluginsEngine() {
    QFETCH(bool, programFirst);
    startProgram();
    QPointer<LumatipHints> own;
    if (programFirst)
        own = new LumatipHints(app.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(hintEngines(), 1);
    if (!programFirst)
        own = new LumatipHints(app.get());
    QCOMPARE(hintEngines(), 1);
    QSignalSpy shown(own.data(), &LumatipHints::hintShown);

    QVERIFY(restOn(save));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Save"));

    delete own;
    QVERIFY(restOn(quit));
    QCOMPARE(hintEngines(), 1);
}

QTEST_APPLESS_MAIN(TestPluginEngine)
#include "tst_pluginengine.moc"
