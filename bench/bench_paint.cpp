// One frame of the show animation (PaintHDC at inset 7) and the whole build of a hint (parse,
// measure, paint), each beside what Qt does to show the same text in its own tooltip: a QLabel
// in the tooltip's style that takes the text, sizes itself and renders into an image.
#include "AllocationCounter.h"
#include "DemoLooks.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "TZelvarGradient.h"
#include "app/TApplication.h"
#include "graphics/TBitmap.h"
#include "graphics/TFont.h"
#include "strings/TCodePage.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <benchmark/benchmark.h>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int FrameInset = 7;
constexpr double PercentPerUnit = 100.0;

// A component styled as the demo's, holding the hint of demo control `index`.
std::unique_ptr<TLumatip> demoTip(std::size_t index) {
    auto tip = std::make_unique<TLumatip>(nullptr);
    styleAsDemo(*tip);
    Application->SetHint(demoHints().at(index));
    TLumatipState::SetRequest(*tip, Application->MakeHintRequest(nullptr, TPoint{}));
    tip->HintParser();
    tip->MeasureHint();
    return tip;
}

// The text as Qt's tooltip would get it: header and body on their own lines.
QString qtText(const std::string& hint) {
    QString text = TCodePage::ToUnicode(hint);
    if (text.startsWith(QChar(0x2022))) {
        const qsizetype close = text.indexOf(QChar(0x2022), 1);
        text = text.mid(1, close - 1) + "\n" + text.mid(close + 1);
    }
    return text;
}

// Paints the hint's frame at rest, the swell of the animation around it, over and over.
void paintFrames(benchmark::State& state, TLumatip& tip) {
    const int w = StateOf(tip).HintWidth() + 2 * FrameInset;
    const int h = StateOf(tip).HintHeight() + 2 * FrameInset;
    tip.PaintHDC(w, h, FrameInset, FrameInset);
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state)
        tip.PaintHDC(w, h, FrameInset, FrameInset);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocationCounter::Count() - before) /
                           static_cast<double>(state.iterations()));
}

void lumatipFrame(benchmark::State& state) {
    auto tip = demoTip(static_cast<std::size_t>(state.range(0)));
    paintFrames(state, *tip);
}
BENCHMARK(lumatipFrame)->DenseRange(0, 11);

// The same frame painted at a device pixel ratio (in hundredths: 100, 150, 200), as on a HiDPI
// screen: the picture holds ratio squared times the pixels.
void lumatipFrameAtRatio(benchmark::State& state) {
    auto tip = demoTip(static_cast<std::size_t>(state.range(0)));
    StateOf(tip).Bitmap()->SetDevicePixelRatio(static_cast<double>(state.range(1)) /
                                               PercentPerUnit);
    paintFrames(state, *tip);
}
// Edit1's short hint, the alpha track bar's (the README's screenshots) and the demo's largest.
BENCHMARK(lumatipFrameAtRatio)->ArgsProduct({{5, 8, 11}, {100, 150, 200}});

void lumatipBuild(benchmark::State& state) {
    auto tip = demoTip(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        tip->HintParser();
        tip->MeasureHint();
        tip->PaintHDC(StateOf(tip).HintWidth(), StateOf(tip).HintHeight(), 0, 0);
    }
}
BENCHMARK(lumatipBuild)->DenseRange(0, 11);

// What Qt's tooltip does to show `text`: a label in the tooltip's style (word-wrapped where the
// text is rich, as Qt's tooltip label does) takes the text, sizes itself and renders.
void showAsQtTooltip(benchmark::State& state, const QString& text) {
    QLabel label;
    label.setWindowFlags(Qt::ToolTip);
    label.setPalette(QToolTip::palette());
    label.setFont(QToolTip::font());
    label.setMargin(1 +
                    label.style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, &label));
    label.setWordWrap(Qt::mightBeRichText(text));
    QImage image;
    for (auto _ : state) {
        label.setText(text);
        label.adjustSize();
        if (image.size() != label.size())
            image = QImage(label.size(), QImage::Format_RGB32);
        label.render(&image);
        label.setText(QString());
    }
}

void qtTooltipLabel(benchmark::State& state) {
    showAsQtTooltip(state, qtText(demoHints().at(static_cast<std::size_t>(state.range(0)))));
}
BENCHMARK(qtTooltipLabel)->DenseRange(0, 11);

// Texts written for Qt, drawn by Qt's own layout: rich text, and Japanese with a header.
const QString& qtDialectText(std::size_t index) {
    static const QString texts[] = {
        QStringLiteral("<b>Autosave</b> every <i>five</i> minutes<ul><li>on exit</li>"
                       "<li>before a build</li></ul>"),
        QStringLiteral("•保存•文書をディスクに書き込みます。\n変更は元に戻せません。")};
    return texts[index];
}

std::unique_ptr<TLumatip> qtDialectTip(std::size_t index) {
    auto tip = std::make_unique<TLumatip>(nullptr);
    styleAsDemo(*tip);
    Application->SetHintText(qtDialectText(index), THintDialect::Qt);
    TLumatipState::SetRequest(*tip, Application->MakeHintRequest(nullptr, TPoint{}));
    tip->HintParser();
    tip->MeasureHint();
    return tip;
}

void lumatipQtTextFrame(benchmark::State& state) {
    auto tip = qtDialectTip(static_cast<std::size_t>(state.range(0)));
    paintFrames(state, *tip);
}
BENCHMARK(lumatipQtTextFrame)->DenseRange(0, 1);

void qtTooltipLabelQtText(benchmark::State& state) {
    showAsQtTooltip(state, qtDialectText(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(qtTooltipLabelQtText)->DenseRange(0, 1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    TApplication app;
    app.Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
