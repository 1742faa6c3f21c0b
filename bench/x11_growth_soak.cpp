// On a real X display: how long the ten growth ticks of a hint take from the moment it is shown
// to its rest (ideally 100 ms), what each tick's work costs beside the repaint alone at the same
// sizes and pace, and a soak of many hints shown and hidden, with the process's memory and its X
// resources before and after.
//
// Usage: x11_growth_soak [growth runs] [soak hints]; needs DISPLAY (scripts/measure-x11.sh). With
// 0 growth runs only the soak runs.
#include "DemoLooks.h"
#include "HintLayout.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "TZelvarGradient.h"
#include "app/TApplication.h"
#include "app/THintInfo.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "graphics/TFont.h"
#include "timers/TTimer.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

constexpr int GrowthTicks = 10;
constexpr int WarmUpHints = 50;
constexpr int TickMs = 10;

void requestHint(const std::string& text) {
    Application->SetHint(text);
    THintInfo info;
    info.HintStr = text;
    info.Request = Application->MakeHintRequest(nullptr, Application->Mouse().CursorPos());
    Application->ActivateHint(info);
}

// The middle value; the mean of the two middle ones for an even count.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (const double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

long residentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The heap in use: what malloc handed out, in its arenas and in blocks mapped apart.
long heapKiB() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

xcb_connection_t* xcbConnection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The X resources this client holds (windows, pixmaps, GCs, ...), summed over their kinds.
long xResources(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint32_t client = setup->resource_id_base;
    auto* reply = xcb_res_query_client_resources_reply(
        connection, xcb_res_query_client_resources(connection, client), nullptr);
    if (reply == nullptr)
        return -1;
    long total = 0;
    xcb_res_type_iterator_t it = xcb_res_query_client_resources_types_iterator(reply);
    for (; it.rem > 0; xcb_res_type_next(&it))
        total += it.data->count;
    std::free(reply);
    return total;
}

// The repaints of a growth alone, at the tick's pace, into the bitmap of the hint at rest.
std::vector<double> paintGrowth(TLumatip& tip) {
    std::vector<double> paintUs;
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    int animStep = HintLayout::AnimStart;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        animStep -= HintLayout::AnimStepSize;
        const int inset = animStep > 0 ? HintLayout::AnimationInset(animStep) : 0;
        clock.start();
        tip.PaintHDC(StateOf(tip).HintWidth() + 2 * inset, StateOf(tip).HintHeight() + 2 * inset,
                     inset, inset);
        paintUs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
        if (animStep <= 0)
            loop.quit();
    });
    ticker.start(TickMs);
    loop.exec();
    return paintUs;
}

void printByTick(const char* what, const std::vector<std::vector<double>>& byTick) {
    std::printf("%s by tick (median us):", what);
    for (const auto& values : byTick)
        std::printf(" %.0f", median(values));
    std::printf("\n");
}

// Each run shows a hint through the real timers, then repaints its growth alone at the same pace,
// so that both see the same machine. A growth's figure is the median of its ten ticks, the first
// (which maps nothing now, but takes the picture's memory the first time) included; the run's is
// the median of the growths' figures, tick work and repaint side by side. The means follow, as
// they were reported before.
void measureGrowth(TLumatip& tip, int runs) {
    std::vector<double> wallMs;
    std::vector<double> tickMedianUs;
    std::vector<double> paintMedianUs;
    std::vector<double> ratios;
    std::vector<double> tickMeanUs;
    std::vector<double> paintMeanUs;
    std::vector<std::vector<double>> byTick(GrowthTicks);
    std::vector<std::vector<double>> paintByTick(GrowthTicks);
    std::vector<double> ticks;
    QElapsedTimer tickClock;
    QEventLoop loop;
    StateOf(tip).ShowTimer()->SetOnTimer([&](TObject* sender) {
        tickClock.start();
        tip.OnShowTimer(sender);
        const auto us = static_cast<double>(tickClock.nsecsElapsed()) / 1e3;
        if (ticks.size() < static_cast<std::size_t>(GrowthTicks))
            byTick[ticks.size()].push_back(us);
        ticks.push_back(us);
        if (StateOf(tip).AnimStep() <= 0)
            loop.quit();
    });
    for (int run = 0; run < runs; ++run) {
        ticks.clear();
        QElapsedTimer wall;
        wall.start();
        requestHint(demoHints()[static_cast<std::size_t>(run) % demoHints().size()]);
        loop.exec();
        wallMs.push_back(static_cast<double>(wall.nsecsElapsed()) / 1e6);
        const std::vector<double> paints = paintGrowth(tip);
        for (std::size_t i = 0; i < paints.size() && i < paintByTick.size(); ++i)
            paintByTick[i].push_back(paints[i]);
        tickMedianUs.push_back(median(ticks));
        paintMedianUs.push_back(median(paints));
        ratios.push_back(tickMedianUs.back() / paintMedianUs.back());
        tickMeanUs.push_back(mean(ticks));
        paintMeanUs.push_back(mean(paints));
        Application->SetHint(std::string());
    }
    const double tick = median(tickMedianUs);
    const double paint = median(paintMedianUs);
    std::printf("growth: %d runs, ten ticks median %.1f ms (min %.1f, max %.1f)\n", runs,
                median(wallMs), *std::min_element(wallMs.begin(), wallMs.end()),
                *std::max_element(wallMs.begin(), wallMs.end()));
    std::printf("tick work, median of the growths' ten-tick medians: %.0f us (%.1f %% of 10 ms); "
                "the repaint alone at the same sizes and pace: %.0f us; ratio %.2f "
                "(median of the growths' ratios %.2f)\n",
                tick, tick / 100.0, paint, tick / paint, median(ratios));
    std::printf("by means: tick work %.0f us, the repaint alone %.0f us, ratio %.2f\n",
                median(tickMeanUs), median(paintMeanUs), median(tickMeanUs) / median(paintMeanUs));
    printByTick("tick work", byTick);
    printByTick("repaint alone", paintByTick);
}

void waitTick() {
    QEventLoop loop;
    QTimer::singleShot(TickMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// The parts of one tick, timed apart over the insets of a growth: the repaint into the bitmap,
// the layered update of the window and the new rounded region.
void profileTick(TLumatip& tip) {
    requestHint(demoHints()[8]);
    // The ticks are made here, one part after the other.
    StateOf(tip).ShowTimer()->SetEnabled(false);
    const int insets[] = {2, 4, 6, 7, 7, 7, 6, 4, 2, 0};
    std::vector<double> paintUs;
    std::vector<double> updateUs;
    std::vector<double> regionUs;
    QElapsedTimer clock;
    for (int round = 0; round < 20; ++round) {
        for (const int inset : insets) {
            const TSize size{StateOf(tip).HintWidth() + 2 * inset,
                             StateOf(tip).HintHeight() + 2 * inset};
            const TPoint origin{StateOf(tip).HintLeft() - inset, StateOf(tip).HintTop() - inset};
            const TPoint sourceOrigin{0, 0};
            BLENDFUNCTION blend;
            clock.start();
            tip.PaintHDC(size.cx, size.cy, inset, inset);
            paintUs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
            clock.start();
            UpdateLayeredWindow(StateOf(tip).HintWindow(), nullptr, &origin, &size,
                                StateOf(tip).Bitmap()->Canvas()->Handle(), &sourceOrigin, 0, &blend,
                                ULW_ALPHA);
            updateUs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
            clock.start();
            SetWindowRgn(StateOf(tip).HintWindow(),
                         CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, 2, 2), false);
            regionUs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
            // The event loop turns between ticks and sends what they asked of the server.
            waitTick();
        }
    }
    Application->SetHint(std::string());
    std::printf("tick parts (median): paint %.0f us, layered update %.0f us, region %.0f us\n",
                median(paintUs), median(updateUs), median(regionUs));
}

void soak(TLumatip& tip, int hints) {
    xcb_connection_t* connection = xcbConnection();
    const auto cycle = [&](int i) {
        requestHint(demoHints()[static_cast<std::size_t>(i) % demoHints().size()]);
        for (int t = 0; t < GrowthTicks; ++t)
            tip.OnShowTimer(nullptr);
        QCoreApplication::processEvents();
        Application->SetHint(std::string());
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < WarmUpHints; ++i)
        cycle(i);
    const long rssStart = residentKiB();
    const long heapStart = heapKiB();
    const long xStart = xResources(connection);
    for (int i = 0; i < hints; ++i)
        cycle(i);
    const long rssEnd = residentKiB();
    const long heapEnd = heapKiB();
    const long xEnd = xResources(connection);
    std::printf("soak: %d hints shown and hidden; hint windows left %d; resident memory %ld KiB -> "
                "%ld KiB; heap in use %ld KiB -> %ld KiB; X resources %ld -> %ld\n",
                hints, WindowCount(), rssStart, rssEnd, heapStart, heapEnd, xStart, xEnd);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    const int hints = argc > 2 ? std::atoi(argv[2]) : 2000;
    QApplication qapp(argc, argv);
    TApplication app;
    app.Initialize();
    RegisterLumatipClasses();
    TLumatip tip(nullptr);
    styleAsDemo(tip);
    tip.Init();
    tip.SetHideDelay(0);
    if (runs > 0) {
        measureGrowth(tip, runs);
        StateOf(tip).ShowTimer()->SetOnTimer(MakeNotifyEvent(&tip, &TLumatip::OnShowTimer));
        profileTick(tip);
    }
    soak(tip, hints);
    return WindowCount() == 0 ? 0 : 1;
}
