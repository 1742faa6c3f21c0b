// A Qt Widgets program that knows nothing of Lumatip and links Qt alone: a main window with a
// menu, a tool bar, a tree of items and a line edit, each with tooltips. The style plugin's tests
// start it with `-style lumatip` or QT_STYLE_OVERRIDE=lumatip.
//
//   plain_program [--probe] [--grab FILE] [--quit-after SECONDS] [--dark]
//
// --probe rests the mouse on the tool bar's button, a tree item, the line edit and a menu entry in
// turn and prints, for each, whether a window titled "Lumatip" (the hint) came up and whether Qt's
// own tooltip did; then the style's name, and the line edit's text after an Esc typed while a hint
// was up. --grab saves a picture of the window as the style paints it. Either ends the program
// when done; without them it runs until closed. --dark gives it a dark palette of its own, as a
// program with a dark theme has. The exit code is 0.

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr QRect WindowGeometry{100, 100, 480, 360};
constexpr int MillisecondsPerSecond = 1000;
// How long a probe waits for a hint: the style's wake-up delay and then some.
constexpr int HintWaitMs = 4000;
// Where the mouse waits between probes: off the window.
constexpr QPoint OffTheWindow{900, 700};
// Time for the move off the window to reach the program before the probe looks for hints.
constexpr int SettleMs = 50;
const char* const HintTitle = "Lumatip";
// From the left edge of a tree row into its first cell.
constexpr int ItemInset = 20;

struct Program {
    QMainWindow window;
    QToolButton* toolButton = nullptr;
    QTreeWidget* tree = nullptr;
    QLineEdit* edit = nullptr;
    QMenu* menu = nullptr;
    QAction* menuEntry = nullptr;
};

void build(Program& program) {
    QMainWindow& window = program.window;
    window.setWindowTitle(QStringLiteral("Plain Qt program"));
    window.setGeometry(WindowGeometry);

    program.menu = window.menuBar()->addMenu(QStringLiteral("&File"));
    program.menu->setToolTipsVisible(true);
    program.menuEntry = program.menu->addAction(QStringLiteral("Open"));
    program.menuEntry->setToolTip(QStringLiteral("Opens a document from the menu"));

    QToolBar* toolBar = window.addToolBar(QStringLiteral("Tools"));
    QAction* save = toolBar->addAction(QStringLiteral("Save"));
    save->setToolTip(QStringLiteral("•Save•Writes the document to disk"));
    program.toolButton = qobject_cast<QToolButton*>(toolBar->widgetForAction(save));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    program.tree = new QTreeWidget;
    program.tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
    for (const char* name : {"alpha.txt", "beta.txt", "gamma.txt"}) {
        auto* item =
            new QTreeWidgetItem(program.tree, {QLatin1String(name), QStringLiteral("1 kB")});
        item->setToolTip(0, QStringLiteral("The file %1").arg(QLatin1String(name)));
    }
    program.edit = new QLineEdit;
    program.edit->setToolTip(QStringLiteral("Type a name here"));
    layout->addWidget(program.tree);
    layout->addWidget(program.edit);
    window.setCentralWidget(central);
}

// A dark palette, tooltips included, as a dark desktop theme gives one.
QPalette darkPalette() {
    QPalette palette = QApplication::palette();
    const QColor window(0x2a, 0x2e, 0x32);
    const QColor text(0xe8, 0xe8, 0xe8);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x1e, 0x21, 0x24));
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, QColor(0x31, 0x36, 0x3b));
    palette.setColor(QPalette::ToolTipText, QColor(0xfc, 0xfc, 0xfc));
    return palette;
}

// Qt's tooltip label on the screen; a Lumatip hint keeps it up but never maps it.
bool qtTipOnScreen() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible() &&
            !top->testAttribute(Qt::WA_DontShowOnScreen))
            return true;
    return false;
}

bool hintUp() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QLatin1String(HintTitle))
            return true;
    return false;
}

// Rests the mouse at `pos` and reports what came up within HintWaitMs.
void probe(const char* what, const QPoint& pos) {
    QCursor::setPos(OffTheWindow);
    // The last probe's hint goes first, so that what comes up below is this place's own.
    QTest::qWait(SettleMs);
    if (!QTest::qWaitFor([] { return !hintUp() && !qtTipOnScreen(); }, HintWaitMs))
        std::printf("%s: the last hint stayed up\n", what);
    QCursor::setPos(pos);
    const bool any = QTest::qWaitFor([] { return hintUp() || qtTipOnScreen(); }, HintWaitMs);
    std::printf("%s: lumatip=%s qt=%s\n", what, any && hintUp() ? "yes" : "no",
                qtTipOnScreen() ? "yes" : "no");
}

QPoint centreOf(const QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

void runProbes(Program& program) {
    QWidget* viewport = program.tree->viewport();
    const QRect itemRect = program.tree->visualItemRect(program.tree->topLevelItem(1));
    probe("toolbar", centreOf(program.toolButton));
    // Within the first column, whose cells have the tooltips.
    probe("itemview",
          viewport->mapToGlobal(QPoint(itemRect.left() + ItemInset, itemRect.center().y())));
    probe("lineedit", centreOf(program.edit));

    // A hint is up on the line edit: Esc hides it and still reaches the edit, whose text it
    // would clear were it a search box; here the edit keeps its text and sees the key.
    program.edit->setFocus();
    program.edit->setText(QStringLiteral("typed"));
    const bool upBefore = hintUp();
    QTest::keyClick(program.edit, Qt::Key_Escape);
    QTest::keyClicks(program.edit, QStringLiteral("+more"));
    std::printf("esc: before=%s after=%s text=%s\n", upBefore ? "yes" : "no",
                hintUp() ? "yes" : "no", qPrintable(program.edit->text()));

    program.menu->popup(program.window.mapToGlobal(QPoint(0, 0)));
    if (!QTest::qWaitForWindowExposed(program.menu))
        std::printf("menu: did not open\n");
    probe("menu",
          program.menu->mapToGlobal(program.menu->actionGeometry(program.menuEntry).center()));
    program.menu->hide();
    std::printf("style: name=%s objectName=%s\n", qPrintable(QApplication::style()->name()),
                qPrintable(QApplication::style()->objectName()));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption probeOption(QStringLiteral("probe"), QStringLiteral("Probe hints."));
    const QCommandLineOption grabOption(QStringLiteral("grab"), QStringLiteral("Save a picture."),
                                        QStringLiteral("file"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after"),
                                        QStringLiteral("Quit after <seconds>."),
                                        QStringLiteral("seconds"));
    const QCommandLineOption darkOption(QStringLiteral("dark"), QStringLiteral("Dark palette."));
    parser.addOptions({probeOption, grabOption, quitOption, darkOption});
    parser.process(app);
    if (parser.isSet(darkOption))
        QApplication::setPalette(darkPalette());

    Program program;
    build(program);
    QCursor::setPos(OffTheWindow);
    program.window.show();
    if (!QTest::qWaitForWindowExposed(&program.window))
        return 1;
    program.window.activateWindow();
    // Qt shows tooltips in active windows only.
    if (!QTest::qWaitForWindowActive(&program.window))
        std::printf("window: not active\n");

    if (parser.isSet(grabOption))
        program.window.grab().save(parser.value(grabOption));
    if (parser.isSet(probeOption))
        runProbes(program);
    if (parser.isSet(probeOption) || parser.isSet(grabOption)) {
        std::fflush(stdout);
        return 0;
    }
    if (parser.isSet(quitOption))
        QTimer::singleShot(parser.value(quitOption).toInt() * MillisecondsPerSecond, &app,
                           &QCoreApplication::quit);
    return app.exec();
}
