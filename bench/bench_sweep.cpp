// The cost of moving the mouse over widgets with tooltips, with Lumatip hints and in a plain Qt
// program side by side: one sweep is a row of mouse moves across ten buttons with tooltips (one of
// them a megabyte long) and a list whose items have their own, each move delivered as Qt delivers
// it. The hint pause is longer than a sweep, so the figures hold what a move costs, not a hint.
#include "TLumatip.h"
#include "app/TApplication.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int Buttons = 10;
constexpr int ButtonWidth = 60;
constexpr int RowHeight = 40;
constexpr int Items = 30;
constexpr int StepPixels = 7;
constexpr int HugeToolTipBytes = 1 << 20;
constexpr int LongPauseMs = 60 * 1000;

struct SweepWindow {
    SweepWindow() {
        window.setGeometry(50, 50, Buttons * ButtonWidth, 2 * RowHeight + 200);
        for (int i = 0; i < Buttons; ++i) {
            auto* button = new QPushButton(QString::number(i), &window);
            button->setGeometry(i * ButtonWidth, 0, ButtonWidth, RowHeight);
            button->setToolTip(i == Buttons / 2
                                   ? QString(HugeToolTipBytes, QLatin1Char('x'))
                                   : QStringLiteral("•Button %1•Does thing %1.").arg(i));
        }
        auto* list = new QListWidget(&window);
        list->setGeometry(0, RowHeight, Buttons * ButtonWidth, 200);
        for (int i = 0; i < Items; ++i)
            (new QListWidgetItem(QStringLiteral("item %1").arg(i), list))
                ->setToolTip(QStringLiteral("The item number %1").arg(i));
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    // Across the buttons, then down and across the list's items.
    void sweep() {
        for (int x = 1; x < window.width(); x += StepPixels)
            moveTo(QPoint(x, RowHeight / 2));
        for (int y = RowHeight + 2; y < window.height() - 2; y += StepPixels)
            moveTo(QPoint(window.width() / 3, y));
    }

    void moveTo(const QPoint& local) {
        QTest::mouseMove(&window, local);
        QCoreApplication::processEvents();
    }

    QWidget window;
};

void sweepPlainQt(benchmark::State& state) {
    SweepWindow sweep;
    for (auto _ : state)
        sweep.sweep();
}
BENCHMARK(sweepPlainQt)->Unit(benchmark::kMillisecond);

void sweepLumatip(benchmark::State& state) {
    TLumatip tip(nullptr);
    tip.SetShowDelay(LongPauseMs);
    tip.Init();
    SweepWindow sweep;
    for (auto _ : state)
        sweep.sweep();
}
BENCHMARK(sweepLumatip)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
