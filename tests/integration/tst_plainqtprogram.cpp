// The component in a plain Qt Widgets program: the program creates its QApplication and its
// widgets with QWidget::setToolTip, one TLumatip without owner, and calls Init(). Each test makes
// its own QApplication, so that the application object's life along the QApplication's shows.

#include "QtTipOnScreen.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "app/TApplication.h"
#include "strings/Exceptions.h"
#include "strings/TCodePage.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <memory>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

constexpr int kHintPauseMs = 50;
constexpr QRect kWindowGeometry{100, 100, 400, 200};
constexpr QRect kContainerGeometry{10, 10, 380, 180};
constexpr QRect kButtonGeometry{20, 20, 160, 40};
constexpr QRect kOtherButtonGeometry{200, 20, 160, 40};
constexpr int kDefaultCodePage = 1252;
// Where the mouse waits while the program starts: off the window.
constexpr QPoint kOffTheWindow{600, 400};

char programName[] = "tst_plainqtprogram";

// A top-level window of the program titled "Lumatip", that is the component's hint window.
QWidget* visibleHintWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == QLatin1String(TLumatip::WindowTitle))
            return window;
    return nullptr;
}

QPoint centreOf(const QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

} // namespace

class TestPlainQtProgram : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void tooltipShowsAsHint_data();
    void tooltipShowsAsHint();
    void qtNeverShowsItsOwnTooltip();
    void movingToAnotherWidgetShowsItsHint();
    void itemsOfAViewShowTheirOwnHints();
    void unclosedHeaderShowsWhole();
    void applicationObjectGoesWithTheQApplication();
    void programsOwnApplicationObjectIsKept();
    void initWithoutQApplicationRaises();

private:
    // The program's start: its QApplication and a window with two buttons, nothing of ours.
    void startProgram();
    // A TLumatip as the program makes it: no owner, a property set, then Init; then the window
    // shows. False when the window never comes up.
    bool startComponent();
    // Rests the mouse on `widget` until the component shows a hint.
    bool restOn(const QWidget* widget);

    int argc = 1;
    char* argv[2] = {programName, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> window;
    QWidget* container = nullptr;
    QPushButton* button = nullptr;
    QPushButton* otherButton = nullptr;
    std::unique_ptr<TLumatip> tip;
};

void TestPlainQtProgram::startProgram() {
    app = std::make_unique<QApplication>(argc, argv);
    window = std::make_unique<QWidget>();
    window->setGeometry(kWindowGeometry);
    container = new QWidget(window.get());
    container->setGeometry(kContainerGeometry);
    button = new QPushButton(QStringLiteral("Save"), container);
    button->setGeometry(kButtonGeometry);
    otherButton = new QPushButton(QStringLiteral("Quit"), container);
    otherButton->setGeometry(kOtherButtonGeometry);
    otherButton->setToolTip(QStringLiteral("Ends the program."));
    QCursor::setPos(kOffTheWindow);
}

bool TestPlainQtProgram::startComponent() {
    tip = std::make_unique<TLumatip>(nullptr);
    tip->SetShowDelay(kHintPauseMs);
    tip->Init();
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

bool TestPlainQtProgram::restOn(const QWidget* widget) {
    QCursor::setPos(centreOf(widget));
    return QTest::qWaitFor([this] { return StateOf(tip).HintWindow() != 0; });
}

void TestPlainQtProgram::cleanup() {
    TCodePage::SetCurrent(kDefaultCodePage);
    tip.reset();
    window.reset();
    if (app) {
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        app.reset();
    }
    QVERIFY(Application == nullptr);
}

void TestPlainQtProgram::tooltipShowsAsHint_data() {
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("onContainer");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("body");

    QTest::newRow("header") << QStringLiteral("•Save•Writes the document to disk.") << false << 1252
                            << "Save"
                            << "Writes the document to disk.";
    QTest::newRow("no header") << "Writes the document." << false << 1252 << ""
                               << "Writes the document.";
    QTest::newRow("bullet later is body")
        << QStringLiteral("Step • one") << false << 1252 << "" << QStringLiteral("Step • one");
    QTest::newRow("rich text stays rich")
        << "<b>Autosave</b> every <i>five</i> minutes" << false << 1252 << ""
        << "<b>Autosave</b> every <i>five</i> minutes";
    QTest::newRow("rich text with header")
        << QStringLiteral("<p>•Save•<b>now</b></p>") << false << 1252 << "Save"
        << "<p><b>now</b></p>";
    QTest::newRow("parent's tooltip") << "Document tools" << true << 1252 << ""
                                      << "Document tools";
    QTest::newRow("characters outside the code page")
        << QStringLiteral("Price in €, 日本") << false << 1252 << ""
        << QStringLiteral("Price in €, 日本");
    QTest::newRow("other code page") << QStringLiteral("•Файл•Сохранить") << false << 1251
                                     << QStringLiteral("Файл") << QStringLiteral("Сохранить");
}

void TestPlainQtProgram::tooltipShowsAsHint() {
    QFETCH(QString, toolTip);
    QFETCH(bool, onContainer);
    QFETCH(int, codePage);
    QFETCH(QString, header);
    QFETCH(QString, body);

    TCodePage::SetCurrent(codePage);
    startProgram();
    (onContainer ? container : static_cast<QWidget*>(button))->setToolTip(toolTip);
    QVERIFY(startComponent());
    QVERIFY(Application != nullptr);

    QVERIFY(restOn(button));
    QCOMPARE(StateOf(tip).Header(), header);
    QCOMPARE(StateOf(tip).Text(), body);
    QTRY_VERIFY(visibleHintWindow() != nullptr);
    QVERIFY(!qtTipOnScreen());
}

// Qt shows a tooltip when a widget gets a tooltip event; the component's program never lets one
// through, whether Qt's own timer or anyone else sends it.
void TestPlainQtProgram::qtNeverShowsItsOwnTooltip() {
    startProgram();
    button->setToolTip(QStringLiteral("Writes the document."));
    QVERIFY(startComponent());
    QVERIFY(restOn(button));

    const QPoint local = button->rect().center();
    QHelpEvent help(QEvent::ToolTip, local, button->mapToGlobal(local));
    QApplication::sendEvent(button, &help);
    QVERIFY(!qtTipOnScreen());
    QCOMPARE(StateOf(tip).Text(), QStringLiteral("Writes the document."));
}

void TestPlainQtProgram::movingToAnotherWidgetShowsItsHint() {
    startProgram();
    button->setToolTip(QStringLiteral("•Save•Writes the document."));
    QVERIFY(startComponent());
    QVERIFY(restOn(button));
    const HWND first = StateOf(tip).HintWindow();

    QCursor::setPos(centreOf(otherButton));
    QTRY_VERIFY(StateOf(tip).HintWindow() != 0 && StateOf(tip).HintWindow() != first);
    QCOMPARE(StateOf(tip).Header(), QString());
    QCOMPARE(StateOf(tip).Text(), QStringLiteral("Ends the program."));
}

// An item's tooltip (Qt::ToolTipRole) is a hint with header and body; the next item's replaces it.
void TestPlainQtProgram::itemsOfAViewShowTheirOwnHints() {
    startProgram();
    auto* tree = new QTreeWidget(container);
    tree->setGeometry(kOtherButtonGeometry.x(), 0, kOtherButtonGeometry.width(), 150);
    auto* first = new QTreeWidgetItem(tree, {"first"});
    first->setToolTip(0, QStringLiteral("•First•The first item."));
    auto* second = new QTreeWidgetItem(tree, {"second"});
    second->setToolTip(0, QStringLiteral("The second item."));
    QVERIFY(startComponent());

    QWidget* items = tree->viewport();
    QCursor::setPos(items->mapToGlobal(tree->visualItemRect(first).center()));
    QTRY_VERIFY(StateOf(tip).HintWindow() != 0);
    QCOMPARE(StateOf(tip).Header(), QString("First"));
    QCOMPARE(StateOf(tip).Text(), QString("The first item."));
    const HWND firstHint = StateOf(tip).HintWindow();

    QCursor::setPos(items->mapToGlobal(tree->visualItemRect(second).center()));
    QTRY_VERIFY(StateOf(tip).HintWindow() != 0 && StateOf(tip).HintWindow() != firstHint);
    // The first item's hint went when the hint changed.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.cbegin(), windows.cend(),
                           [](const QWidget* w) {
                               return w->windowTitle() == QLatin1String(TLumatip::WindowTitle);
                           }),
             1);
    QCOMPARE(StateOf(tip).Text(), QString("The second item."));
    QVERIFY(!qtTipOnScreen());
}

// A tooltip that opens a header and never closes it was written for Qt, not for the component: it
// shows whole as the body, and nothing reaches the program's exception handling.
void TestPlainQtProgram::unclosedHeaderShowsWhole() {
    startProgram();
    const QString text = QStringLiteral("•Save, with no end to the header");
    button->setToolTip(text);
    QVERIFY(startComponent());
    QStringList reported;
    Application->SetOnException([&reported](TObject*, const Exception& e) {
        reported << QString::fromStdString(e.Message());
    });

    QVERIFY(restOn(button));
    QTRY_VERIFY(visibleHintWindow() != nullptr);
    QCOMPARE(StateOf(tip).Header(), QString());
    QCOMPARE(StateOf(tip).Text(), text);
    QCOMPARE(reported, QStringList());
    QVERIFY(!qtTipOnScreen());
}

// The application object made by Init goes in the QApplication's destructor, with the hint window
// it holds, and a component that outlives the QApplication is destroyed quietly.
void TestPlainQtProgram::applicationObjectGoesWithTheQApplication() {
    startProgram();
    button->setToolTip(QStringLiteral("Writes the document."));
    QVERIFY(startComponent());
    QVERIFY(restOn(button));
    QTRY_VERIFY(visibleHintWindow() != nullptr);
    const QPointer<QWidget> hintWindow = visibleHintWindow();

    window.reset();
    app.reset();
    QVERIFY(Application == nullptr);
    QVERIFY(hintWindow.isNull());
    tip.reset();
}

void TestPlainQtProgram::programsOwnApplicationObjectIsKept() {
    startProgram();
    button->setToolTip(QStringLiteral("Writes the document."));
    auto own = std::make_unique<TApplication>();
    own->Initialize();
    QVERIFY(startComponent());
    QCOMPARE(Application, own.get());

    QVERIFY(restOn(button));
    tip.reset();
    window.reset();
    own.reset();
    QVERIFY(Application == nullptr);
}

void TestPlainQtProgram::initWithoutQApplicationRaises() {
    TLumatip lonely(nullptr);
    QVERIFY_THROWS_EXCEPTION(EOSError, lonely.Init());
    QVERIFY(Application == nullptr);
}

QTEST_APPLESS_MAIN(TestPlainQtProgram)
#include "tst_plainqtprogram.moc"
