// A soak of the component's handlers in one process: hint cycles of show, ten growth ticks,
// expand, hide and a change of the hint text, over the demo's hints, alternating smart mode.
// Prints the resident memory and the heap in use at the start, after a warm-up (which fills
// Qt's font and glyph caches) and at the end; fails where the heap grew after the warm-up.
//
// Usage: soak_hint_cycles [cycles, default 10000]; runs on Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include "DemoLooks.h"
#include "HintLayout.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "TZelvarGradient.h"
#include "app/TApplication.h"
#include "app/THintInfo.h"
#include "graphics/TFont.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QtGlobal>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr long DefaultCycles = 10000;
constexpr long WarmUpCycles = 200;
constexpr long ReportEvery = 1000;
constexpr int GrowthTicks = HintLayout::AnimStart / HintLayout::AnimStepSize;
// Heap growth after the warm-up beyond this counts as a leak: 100 bytes a cycle over 10,000.
constexpr long long HeapGrowthLimitKiB = 1024;

struct Memory {
    long long ResidentKiB = 0;
    long long HeapKiB = 0;
};

Memory memoryNow() {
    Memory memory;
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    memory.ResidentKiB = resident * sysconf(_SC_PAGESIZE) / 1024;
    const struct mallinfo2 heap = mallinfo2();
    memory.HeapKiB = static_cast<long long>(heap.uordblks + heap.hblkhd) / 1024;
    return memory;
}

void print(const char* when, long cycle, const Memory& memory) {
    std::printf("%-10s cycle %6ld: resident %7lld KiB, heap in use %7lld KiB\n", when, cycle,
                memory.ResidentKiB, memory.HeapKiB);
    std::fflush(stdout);
}

// The component as the demo's form file sets it up.
std::unique_ptr<TLumatip> demoTip() {
    auto tip = std::make_unique<TLumatip>(nullptr);
    styleAsDemo(*tip);
    tip->Init();
    return tip;
}

// One hint from the show-hint event to the change of the hint text that releases it; returns
// whether its window opened.
bool runCycle(TLumatip& tip, long cycle) {
    const auto& hints = demoHints();
    tip.SetSmart(cycle % 2 == 1);
    THintInfo info;
    info.Request = Application->MakeHintRequest(nullptr, Application->Mouse().CursorPos());
    Application->ActivateHint(info);
    const bool shown = StateOf(tip).HintWindow() != 0;
    for (int tick = 0; tick < GrowthTicks; ++tick)
        tip.OnShowTimer(nullptr);
    tip.OnExpandTimer(nullptr);
    tip.OnHideTimer(nullptr);
    Application->SetHint(hints[static_cast<std::size_t>(cycle + 1) % hints.size()]);
    // Qt frees some of a destroyed window's parts from the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return shown;
}

// The offscreen platform has no window masks and no opacity; the soak does not need them, and
// one warning per repaint would drown its figures.
void dropPlatformWarnings(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const long cycles = argc > 1 ? std::atol(argv[1]) : DefaultCycles;
    qInstallMessageHandler(dropPlatformWarnings);
    QApplication qapp(argc, argv);
    TApplication application;
    application.Initialize();
    const std::unique_ptr<TLumatip> tip = demoTip();
    Application->SetHint(demoHints().front());

    const Memory start = memoryNow();
    print("start", 0, start);
    Memory warm = start;
    long shown = 0;
    for (long cycle = 0; cycle < cycles; ++cycle) {
        shown += runCycle(*tip, cycle) ? 1 : 0;
        if (cycle + 1 == WarmUpCycles) {
            warm = memoryNow();
            print("warmed up", cycle + 1, warm);
        } else if ((cycle + 1) % ReportEvery == 0) {
            print("", cycle + 1, memoryNow());
        }
    }
    Application->SetHint(std::string());
    const Memory end = memoryNow();
    print("end", cycles, end);
    const long long residentGrowth = end.ResidentKiB - warm.ResidentKiB;
    const long long heapGrowth = end.HeapKiB - warm.HeapKiB;
    std::printf(
        "%ld of %ld hints shown; after the warm-up: resident %+lld KiB, heap in use %+lld KiB "
        "over %ld cycles\n",
        shown, cycles, residentGrowth, heapGrowth, cycles - WarmUpCycles);
    return shown == cycles && heapGrowth <= HeapGrowthLimitKiB ? EXIT_SUCCESS : EXIT_FAILURE;
}
