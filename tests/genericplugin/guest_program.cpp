// A Qt program that a user starts with one of the project's plugins, and that knows nothing of
// them: guest_program links Qt alone; guest_program_hints (built with GUEST_OWN_HINTS) links the
// component and makes a LumatipHints of its own, as a program that uses it does.
//
//   guest_program ROW [--grab FILE] [Qt's own options, such as -plugin or -style]
//
// ROW is what the program does with its style:
//   own-style    sets the Windows style in main()
//   own-proxy    sets, in main(), its own QProxyStyle over the style it was given, by its name
//   style-later  sets the Windows style once its event loop runs
//   own-hints    (guest_program_hints) makes a LumatipHints in main()
//   gui-only     a QGuiApplication with a window and no widgets
//
// A widget row shows a window with a button that has a tooltip, prints its style (with the base
// style's name where it is a proxy), palette and font ("style: ...", "palette: ...", "font: ..."),
// saves a grab of it (--grab), then rests the mouse on the button and prints "hint: lumatip=N
// qt=yes|no": the most Lumatip hint windows seen up at once, and whether Qt's own tip ever showed.
// gui-only runs its event loop a while and prints "engines: N", the Lumatip engines made on its
// application. The exit code is 0.

#include "HintWindows.h"
#include "QtTipOnScreen.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#ifdef GUEST_OWN_HINTS
#include <LumatipHints>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace lumatip::testsupport;

namespace {

constexpr QRect WindowGeometry{100, 100, 360, 160};
constexpr QRect ButtonGeometry{40, 50, 200, 40};
// Where the mouse goes before the probe rests it on the button.
constexpr QPoint OffTheWindow{900, 700};
// How long the probe waits for a hint or Qt's tip: the style's wake-up delay and then some.
constexpr int HintWaitMs = 5000;
// How long it keeps watching once one came: a second hint or Qt's tip would show by then.
constexpr int WatchAfterMs = 600;
constexpr int PollMs = 10;
// Time for a move of the mouse to reach the program.
constexpr int SettleMs = 50;
// How long a program without widgets lets its event loop run.
constexpr int GuiOnlyRunMs = 1000;
const char* const ProgramStyle = "Windows";

QString paletteText() {
    QStringList colours;
    const QPalette palette = QApplication::palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        colours.append(palette.color(QPalette::Active, QPalette::ColorRole(role)).name());
    return colours.join(QLatin1Char(' '));
}

void report(QWidget& window, const QString& grabFile) {
    const QStyle* style = QApplication::style();
    const auto* proxy = qobject_cast<const QProxyStyle*>(style);
    std::printf("style: name=%s objectName=%s base=%s\n", qPrintable(style->name()),
                qPrintable(style->objectName()),
                proxy != nullptr ? qPrintable(proxy->baseStyle()->name()) : "none");
    std::printf("palette: %s\n", qPrintable(paletteText()));
    std::printf("font: %s\n", qPrintable(QApplication::font().toString()));
    if (!grabFile.isEmpty() && !window.grab().save(grabFile))
        std::printf("grab: could not save %s\n", qPrintable(grabFile));
}

// Rests the mouse on `button` and watches, every PollMs, what comes up.
void probe(QPushButton& button) {
    int most = 0;
    bool qtTip = false;
    const auto look = [&most, &qtTip] {
        most = std::max(most, visibleHintWindows());
        qtTip = qtTip || qtTipOnScreen();
        return most > 0 || qtTip;
    };
    // From off the window, so that the rest on the button follows a move, as a user's would.
    QCursor::setPos(OffTheWindow);
    QTest::qWait(SettleMs);
    const QPoint centre = button.mapToGlobal(button.rect().center());
    QCursor::setPos(centre);
    QTest::qWait(SettleMs);
    QCursor::setPos(centre + QPoint(1, 0));
    const bool came = QTest::qWaitFor(look, HintWaitMs);
    QElapsedTimer watch;
    watch.start();
    while (came && watch.elapsed() < WatchAfterMs) {
        QTest::qWait(PollMs);
        look();
    }
    std::printf("hint: lumatip=%d qt=%s\n", most, qtTip ? "yes" : "no");
    std::printf("objects: engines=%d faces=%d\n", hintEngines(), hintFaces());
}

int runWidgets(int argc, char** argv, const QString& row, const QString& grabFile) {
    QApplication app(argc, argv);
    if (row == QLatin1String("own-style"))
        QApplication::setStyle(QLatin1String(ProgramStyle));
    else if (row == QLatin1String("own-proxy"))
        QApplication::setStyle(new QProxyStyle(QApplication::style()->name()));
#ifdef GUEST_OWN_HINTS
    if (row == QLatin1String("own-hints"))
        new LumatipHints(&app);
#endif
    QWidget window;
    window.setWindowTitle(QStringLiteral("Guest program"));
    window.setGeometry(WindowGeometry);
    QPushButton button(QStringLiteral("Save"), &window);
    button.setGeometry(ButtonGeometry);
    button.setToolTip(QStringLiteral("Writes the document to disk"));
    window.show();
    window.activateWindow();

    QTimer::singleShot(0, &app, [&] {
        if (row == QLatin1String("style-later"))
            QApplication::setStyle(QLatin1String(ProgramStyle));
        // Qt shows tooltips in the active window only.
        if (!QTest::qWaitForWindowActive(&window))
            std::printf("window: never active\n");
        report(window, grabFile);
        probe(button);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

int runGuiOnly(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QWindow window;
    window.setGeometry(WindowGeometry);
    window.show();
    QTimer::singleShot(GuiOnlyRunMs, &app, [] {
        std::printf("engines: %d\n", hintEngines());
        QCoreApplication::quit();
    });
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ROW [--grab FILE] [Qt's options]\n", argv[0]);
        return 2;
    }
    const QString row = QString::fromLocal8Bit(argv[1]);
    const QStringList rows = {"own-style", "own-proxy", "style-later", "own-hints", "gui-only"};
    if (!rows.contains(row)) {
        std::fprintf(stderr, "unknown row %s; the rows are %s\n", argv[1],
                     qPrintable(rows.join(QLatin1String(", "))));
        return 2;
    }
    QString grabFile;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--grab") == 0)
            grabFile = QString::fromLocal8Bit(argv[i + 1]);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (row == QLatin1String("gui-only"))
        return runGuiOnly(argc, argv);
    return runWidgets(argc, argv, row, grabFile);
}
