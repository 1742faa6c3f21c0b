// A plain Qt program that ends while a Lumatip hint shows, the way a program or its platform may
// end it: "exit" calls std::exit(0) from a handler, "wait" keeps the hint up until the test takes
// the X server away, "quit" returns from main as usual. It prints "shown" once the hint is up.
#include "TLumatip.h"
#include "TLumatipState.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QToolTip>

#include <cstdlib>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int PollMs = 10;
constexpr int ExitBadArguments = 2;

bool hintIsUp() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == QLatin1String(TLumatip::WindowTitle))
            return true;
    return false;
}

void endAsAsked(const QString& mode) {
    QTextStream(stdout) << "shown" << Qt::endl;
    if (mode == QLatin1String("exit"))
        std::exit(0);
    if (mode == QLatin1String("quit"))
        QCoreApplication::quit();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return ExitBadArguments;
    const QString mode = QString::fromLatin1(argv[1]);

    QPushButton button(QStringLiteral("Save"));
    button.show();
    TLumatip tip(nullptr);
    tip.SetHideDelay(0);
    tip.Init();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!button.isVisible())
            return;
        if (StateOf(tip).HintWindow() == 0)
            QToolTip::showText(button.mapToGlobal(QPoint(5, 5)), QStringLiteral("•Save•To disk"),
                               &button);
        else if (hintIsUp()) {
            poll.stop();
            endAsAsked(mode);
        }
    });
    poll.start(PollMs);
    return QApplication::exec();
}
