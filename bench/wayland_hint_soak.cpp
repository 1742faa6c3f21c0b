// Hints at ten a second over a window of the program's own, each grown by the component's own
// show timer and replaced by the next: the pace at which Qt 6.4's Wayland client used to abort
// after some hundred hints. Usage: wayland_hint_soak [hints, default 5000], on any platform (run
// it on weston: tests/wayland/run_on_weston.sh). Prints a line every 500 hints and the resident
// memory; exits 0 once every hint has shown.
#include "DemoLooks.h"
#include "TLumatip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

constexpr long DefaultHints = 5000;
constexpr long ReportEvery = 500;
constexpr int HintEveryMs = 100;
constexpr int LongHideDelayMs = 10000;
constexpr QRect WindowGeometry{0, 0, 480, 320};
constexpr QRect ButtonGeometry{20, 20, 160, 40};
constexpr QPoint TipSpot{5, 5};
// Texts of two sizes in turn, so that every hint differs from the last.
const char* const Texts[] = {
    "•Save•Writes the document to disk.",
    "•Quit•Closes the window\nand ends the program.\nUnsaved work is lost."};

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const long hints = argc > 1 ? std::atol(argv[1]) : DefaultHints;
    QWidget window;
    window.setGeometry(WindowGeometry);
    auto* button = new QPushButton(QStringLiteral("Save"), &window);
    button->setGeometry(ButtonGeometry);
    window.show();
    TLumatip tip(nullptr);
    styleAsDemo(tip);
    tip.SetHideDelay(LongHideDelayMs);
    tip.Init();

    long asked = 0;
    long shown = 0;
    HWND last = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [&] {
        if (tip.HintWindow() != 0 && tip.HintWindow() != last) {
            last = tip.HintWindow();
            if (++shown % ReportEvery == 0)
                std::printf("%6ld hints in %5.1f s, resident %ld KiB\n", shown,
                            static_cast<double>(clock.elapsed()) / 1000.0, residentKiB());
            std::fflush(stdout);
        }
        if (shown >= hints) {
            QCoreApplication::quit();
            return;
        }
        const QString text =
            QString::fromUtf8(Texts[static_cast<std::size_t>(asked++) % std::size(Texts)]);
        QToolTip::showText(button->mapToGlobal(TipSpot), text, button);
    });
    pace.start(HintEveryMs);
    const int result = QApplication::exec();
    std::printf("%ld of %ld hints shown for %ld asked\n", shown, hints, asked);
    return result == 0 && shown >= hints ? EXIT_SUCCESS : EXIT_FAILURE;
}
