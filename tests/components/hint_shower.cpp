// Shows one Lumatip hint and keeps it until its standard input closes: the program that the
// AT-SPI test reads as a screen reader would. Argument: the hint text in UTF-8, a header marked
// with bullets ("•Header•Body"). Exit code 2 where Qt's accessibility bridge never comes up.
#include "TLumatip.h"
#include "app/TApplication.h"
#include "strings/TCodePage.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

using namespace classlib;
using namespace lumatip;

namespace {

// Qt's bridge joins the accessibility bus a moment after the program starts; a hint shown
// before that would be announced to no one.
constexpr int BridgePollMs = 20;
constexpr int BridgeWaitMs = 15000;
constexpr int ExitNoBridge = 2;

// Quits once standard input reaches its end, so that the test ends the program cleanly.
void quitWhenInputCloses(QSocketNotifier& notifier) {
    QObject::connect(&notifier, &QSocketNotifier::activated, [&notifier] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            notifier.setEnabled(false);
            QCoreApplication::quit();
        }
    });
}

void showHint(TLumatip& tip, const QString& text) {
    Application->SetHint(TCodePage::FromUnicode(text));
    tip.ShowLumatip();
    QTextStream(stdout) << "shown" << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 1;
    const QString text = QString::fromUtf8(argv[1]);

    TLumatip tip(nullptr);
    tip.SetHideDelay(0);
    tip.Init();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    quitWhenInputCloses(input);

    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QAccessible::isActive()) {
            poll.stop();
            showHint(tip, text);
        } else if (waited.elapsed() > BridgeWaitMs) {
            QTextStream(stderr) << "Qt's accessibility bridge did not come up" << Qt::endl;
            QCoreApplication::exit(ExitNoBridge);
        }
    });
    poll.start(BridgePollMs);
    return QApplication::exec();
}
