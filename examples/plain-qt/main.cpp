// A plain Qt Widgets window with a few tooltips, one of them with a header. The lines marked
// "Lumatip" are all it takes to show the tooltips as Lumatip hints: two to create the component
// and hand the tooltips over to it, a few more to give it a look.

#include <Lumatip.h>
#include <graphics/TFont.h>
#include <strings/TCodePage.h>

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int WindowWidth = 420;
constexpr int WindowHeight = 220;
constexpr int WindowLeft = 100;
constexpr int WindowTop = 100;
constexpr int BigButtonHeight = 56;
constexpr int MillisecondsPerSecond = 1000;
// Milliseconds the mouse rests on a widget before its hint shows.
constexpr int HintPause = 500;
// A pale blue gradient from top to bottom: stops at 0, 663 and 1000 per mille with their colours
// (0x00BBGGRR), every field closed by a bullet.
const char* const Gradient = "V•3•0•16446959•663•14336165•1000•16246994•";
constexpr TColor HeaderColor = 0x664535;
constexpr TColor FrameColor = 0x966649;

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
    // Rich text is shown as its plain text.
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

    TLumatip lumatip(nullptr); // Lumatip: the component, with no owner
    // Lumatip: its look and timing. A new component paints black until it is given a gradient.
    lumatip.BkGradient()->SetStoredString(TCodePage::FromUnicode(QString::fromUtf8(Gradient)));
    lumatip.HeaderFont()->SetStyle({fsBold});
    lumatip.HeaderFont()->SetColor(HeaderColor);
    lumatip.SetRectColor(FrameColor);
    lumatip.SetShowDelay(HintPause);
    lumatip.Init(); // Lumatip: from here on every tooltip is a Lumatip hint

    QWidget window;
    buildWindow(window, app);
    window.show();
    return app.exec();
}
