// Hints at ten a second over a window of the program's own, each grown by the component's own
// show timer and replaced by the next: the pace at which Qt 6.4's Wayland client used to abort
// after some hundred hints. Usage: wayland_hint_soak [hints, default 5000], on any platform (run
// it on weston: tests/wayland/run_on_weston.sh). A hint counts as shown once its window is exposed;
// the next is asked for no earlier than that, so that a busy machine slows the pace rather than
// replace hints unseen. Prints a line every 500 hints and the resident memory; exits 0 once that
// many hints have shown, none given up on after 5 s. The last hint is hidden, and its window gone
// from the screen, before the program quits: Qt 6.4 takes the popups of a closing window down at
// once, frame callbacks on the way or not. tests/wayland/wayland_callback_delay makes Qt 6.4's race
// common.
#include "DemoLooks.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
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
constexpr int LookEveryMs = 10;
constexpr qint64 GiveUpAfterMs = 5000;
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

// Whether a hint window of the program is still on screen, hiding or not.
bool hintWindowShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* widget) {
        return widget->isVisible() && widget->inherits("classlib::THintWindow");
    });
}

bool exposed(HWND handle) {
    const QWidget* widget = WindowWidget(handle);
    return widget != nullptr && widget->windowHandle() != nullptr &&
           widget->windowHandle()->isExposed();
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
    long givenUp = 0;
    HWND last = 0;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceAsked;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const HWND hint = StateOf(tip).HintWindow();
        if (hint == 0 || hint == last || !exposed(hint))
            return;
        last = hint;
        if (++shown % ReportEvery == 0)
            std::printf("%6ld hints in %5.1f s, resident %ld KiB\n", shown,
                        static_cast<double>(clock.elapsed()) / 1000.0, residentKiB());
        std::fflush(stdout);
    });
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [&] {
        if (shown >= hints) {
            tip.HideHint();
            if (!hintWindowShown())
                QCoreApplication::quit();
            return;
        }
        if (shown + givenUp < asked) {
            if (!sinceAsked.hasExpired(GiveUpAfterMs))
                return;
            ++givenUp;
        }
        sinceAsked.start();
        const QString text =
            QString::fromUtf8(Texts[static_cast<std::size_t>(asked++) % std::size(Texts)]);
        QToolTip::showText(button->mapToGlobal(TipSpot), text, button);
    });
    look.start(LookEveryMs);
    pace.start(HintEveryMs);
    const int result = QApplication::exec();
    std::printf("%ld of %ld hints shown for %ld asked (%ld never shown) in %.1f s, resident %ld "
                "KiB\n",
                shown, hints, asked, givenUp, static_cast<double>(clock.elapsed()) / 1000.0,
                residentKiB());
    return result == 0 && shown >= hints && givenUp == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
