// The background gradient is drawn on every 10 ms tick of the show animation; compare it with
// the cheapest fill Qt has for the same rectangle, and show that it allocates nothing.
#include "AllocationCounter.h"
#include "DemoLooks.h"
#include "TZelvarGradient.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

constexpr int Width = 300;
constexpr int Height = 120;

void gradientDraw(benchmark::State& state) {
    TZelvarGradient gradient;
    gradient.SetStoredString(demoGradient);
    TBitmap bitmap;
    bitmap.SetWidth(Width);
    bitmap.SetHeight(Height);
    HDC dc = bitmap.Canvas()->Handle();
    gradient.Draw(dc, 0, 0, Width, Height);
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        gradient.Draw(dc, 0, 0, Width, Height);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_draw"] =
        benchmark::Counter(static_cast<double>(AllocationCounter::Count() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(gradientDraw);

void qimageFill(benchmark::State& state) {
    QImage image(Width, Height, QImage::Format_RGB32);
    const QColor colour(0xEF, 0xF5, 0xFA);
    for (auto _ : state) {
        image.fill(colour);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(qimageFill);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
