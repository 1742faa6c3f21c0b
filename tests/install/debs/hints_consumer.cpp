// A Qt program that turns its tooltips into Lumatip hints, built against the installed packages
// twice: with find_package(Lumatip) and with pkg-config. It sets a property, reads it back and
// ends; the exit code is 0 when the library answered.

#include <LumatipHints>

#include <QApplication>

#include <cstdio>

namespace {
constexpr int ShowDelayMs = 250;
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    auto* hints = new LumatipHints(&app);
    hints->setShowDelay(ShowDelayMs);
    const bool answered = hints->isEnabled() && hints->showDelay() == ShowDelayMs;
    std::printf("LumatipHints: enabled=%d showDelay=%d\n", hints->isEnabled() ? 1 : 0,
                hints->showDelay());
    return answered ? 0 : 1;
}
