// A plain Qt Widgets window with a few tooltips, one of them with a header. The lines marked
// "Lumatip" are all it takes to show the tooltips as Lumatip hints: one to turn them on, which
// takes its look from the desktop, and two that set properties of it.

#include <LumatipHints>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int WindowWidth = 420;
constexpr int WindowHeight = 220;
constexpr int WindowLeft = 100;
constexpr int WindowTop = 100;
constexpr int BigButtonHeight = 56;
constexpr int MillisecondsPerSecond = 1000;
// Milliseconds the mouse rests on a widget before its hint shows.
constexpr int HintPause = 500;
const QColor FrameColor(0x49, 0x66, 0x96);

// The window's content: two big buttons on top, a line edit and a check box below.
void buildWindow(QWidget& window, QApplication& app) {
    window.setWindowTitle(QStringLiteral("Plain Qt with Lumatip"));
    window.setFixedSize(WindowWidth, WindowHeight);
    window.move(WindowLeft, WindowTop);

    auto* save = new QPushButton(QStringLiteral("Save"));
    // A tooltip that starts with a bullet (U+2022) has a header: the text up to the next bullet.
    save->setToolTip(QStringLiteral("•Save•Writes the document to disk.\n"
                                    "Ctrl+S does the same from the keyboard."));
    auto* quit = new QPushButton(QStringLiteral("Quit"));
    quit->setToolTip(QStringLiteral("Closes the window and ends the program."));
    for (QPushButton* button : {save, quit})
        button->setMinimumHeight(BigButtonHeight);
    QObject::connect(quit, &QPushButton::clicked, &app, &QCoreApplication::quit);

    auto* name = new QLineEdit;
    name->setPlaceholderText(QStringLiteral("Document name"));
    name->setToolTip(QStringLiteral("The name shown in the title bar."));
    auto* autosave = new QCheckBox(QStringLiteral("Autosave"));
    // Rich text stays rich.
    autosave->setToolTip(QStringLiteral("<b>Autosave</b> every <i>five</i> minutes."));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(&window);
    layout->addLayout(buttons);
    layout->addWidget(name);
    layout->addWidget(autosave);
    layout->addStretch();
}

// "--quit-after N" ends the program by itself after N seconds, for unattended runs.
void quitAfterOption(QApplication& app) {
    QCommandLineParser parser;
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Quit after <seconds>."),
                                       QStringLiteral("seconds"));
    parser.addOption(quitAfter);
    parser.addHelpOption();
    parser.process(app);
    bool valid = false;
    const int seconds = parser.value(quitAfter).toInt(&valid);
    if (valid && seconds >= 0)
        QTimer::singleShot(seconds * MillisecondsPerSecond, &app, &QCoreApplication::quit);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quitAfterOption(app);

    auto* hints = new LumatipHints(&app); // Lumatip: every tooltip is a Lumatip hint from now on
    hints->setShowDelay(HintPause);       // Lumatip: sooner than the style's delay
    hints->setFrameColor(FrameColor);     // Lumatip: a blue frame; the rest as the desktop has it

    QWidget window;
    buildWindow(window, app);
    window.show();
    return app.exec();
}
