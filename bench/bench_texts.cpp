// Hostile tooltip texts, with Lumatip hints and with Qt's own tooltip side by side in one run:
// - a move of the mouse over a widget whose tooltip is 300,000 characters outside the code page
//   (Cyrillic, zero-width spaces, combining marks), with no hint due;
// - the time from the mouse coming to rest on such a widget to its hint on screen;
// - the time to show rich-text bombs (deeply nested spans and divs);
// - one growth tick of a hint whose text is a megabyte of rich text.
// Both sides rest for the same wake-up delay (a proxy style sets Qt's; LumatipHints follows it),
// so the figures hold what each does with the text. Qt's side runs without LumatipHints, which
// takes every tooltip of the program over while it exists.
#include "HintLayout.h"
#include "LumatipHints.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "app/TApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProxyStyle>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int LongTextLength = 300000;
constexpr int WordLength = 9;
constexpr int WaitLimitMs = 120000;
constexpr int NoWakeUpMs = 60 * 1000;
constexpr QRect WindowGeometry(50, 50, 400, 200);
constexpr QRect TipWidgetGeometry(0, 0, 200, 200);
constexpr QPoint Outside(300, 100);
constexpr int MoveStep = 3;
constexpr int MegabyteRichParagraphs = 20000;
constexpr int FrameInset = 7;

// Qt's wake-up delay, set per benchmark: long where no hint may come, none where one should.
int wakeUpDelayMs = NoWakeUpMs;

class WakeUpStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return wakeUpDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

enum TextKind { Cyrillic, ZeroWidth, Combining };

// Words of nine characters between spaces, so that the text wraps as prose does.
QString longText(TextKind kind) {
    QString text;
    text.reserve(LongTextLength);
    for (int i = 0; text.size() < LongTextLength; ++i) {
        if (i % (WordLength + 1) == WordLength) {
            text += QLatin1Char(' ');
            continue;
        }
        switch (kind) {
        case Cyrillic:
            text += QChar(0x0430 + i % 32);
            break;
        case ZeroWidth:
            text += i % 2 == 0 ? QChar(u'a') : QChar(0x200B);
            break;
        case Combining:
            text += i % 2 == 0 ? QChar(u'e') : QChar(0x0301);
            break;
        }
    }
    return text;
}

QString nested(const QString& tag, int depth) {
    return QStringLiteral("<b>Bomb</b>") + QStringLiteral("<%1>").arg(tag).repeated(depth) +
           QStringLiteral("deep") + QStringLiteral("</%1>").arg(tag).repeated(depth);
}

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > WaitLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void closeQtTooltip() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("qtooltip_label")) {
            widget->close();
            widget->deleteLater();
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window with one widget whose tooltip is the text, and room beside it without a tooltip.
struct TipWindow {
    explicit TipWindow(const QString& text) {
        window.setGeometry(WindowGeometry);
        window.setAttribute(Qt::WA_AlwaysShowToolTips);
        tipWidget = new QWidget(&window);
        tipWidget->setGeometry(TipWidgetGeometry);
        tipWidget->setToolTip(text);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        moveTo(Outside);
    }

    void moveTo(const QPoint& local) {
        QTest::mouseMove(&window, local);
        QCoreApplication::processEvents();
    }

    // A move within the widget, each to another place.
    void moveWithin() {
        position = position % (TipWidgetGeometry.width() - 2 * MoveStep) + MoveStep;
        moveTo(QPoint(position, TipWidgetGeometry.height() / 2));
    }

    QWidget window;
    QWidget* tipWidget = nullptr;
    int position = MoveStep;
};

// The Qt face as a program has it, with a count of the hints it showed.
struct LumatipSide {
    LumatipSide() : hints(std::make_unique<LumatipHints>()) {
        QObject::connect(hints.get(), &LumatipHints::hintShown, [this] { ++shown; });
    }
    std::unique_ptr<LumatipHints> hints;
    int shown = 0;
};

void movesOverLongText(benchmark::State& state, bool lumatip) {
    wakeUpDelayMs = NoWakeUpMs;
    TipWindow tips(longText(static_cast<TextKind>(state.range(0))));
    std::unique_ptr<LumatipSide> side = lumatip ? std::make_unique<LumatipSide>() : nullptr;
    tips.moveWithin();
    for (auto _ : state)
        tips.moveWithin();
    if (side && side->shown != 0)
        state.SkipWithError("a hint showed during the moves");
}

void moveOverLongTextQt(benchmark::State& state) {
    movesOverLongText(state, false);
}
void moveOverLongTextLumatip(benchmark::State& state) {
    movesOverLongText(state, true);
}
BENCHMARK(moveOverLongTextQt)->DenseRange(Cyrillic, Combining)->Unit(benchmark::kMicrosecond);
BENCHMARK(moveOverLongTextLumatip)->DenseRange(Cyrillic, Combining)->Unit(benchmark::kMicrosecond);

// From the mouse coming onto the widget to its hint on screen; between hints the mouse leaves
// and the hint goes. Each hint's text differs from the last in its first characters, so that no
// layout kept from the last hint serves the next.
void showsText(benchmark::State& state, const QString& text, bool lumatip) {
    wakeUpDelayMs = 0;
    TipWindow tips(text);
    std::unique_ptr<LumatipSide> side = lumatip ? std::make_unique<LumatipSide>() : nullptr;
    int hint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tips.tipWidget->setToolTip(QString::number(++hint) + text);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const int before = side ? side->shown : 0;
        tips.moveWithin();
        const bool shown = side ? waitFor([&] { return side->shown > before; })
                                : waitFor([] { return QToolTip::isVisible(); });
        state.PauseTiming();
        if (!shown)
            state.SkipWithError("no hint showed");
        tips.moveTo(Outside);
        closeQtTooltip();
        state.ResumeTiming();
    }
    wakeUpDelayMs = NoWakeUpMs;
}

void showLongTextQt(benchmark::State& state) {
    showsText(state, longText(static_cast<TextKind>(state.range(0))), false);
}
void showLongTextLumatip(benchmark::State& state) {
    showsText(state, longText(static_cast<TextKind>(state.range(0))), true);
}
BENCHMARK(showLongTextQt)->DenseRange(Cyrillic, Combining)->Unit(benchmark::kMillisecond);
BENCHMARK(showLongTextLumatip)->DenseRange(Cyrillic, Combining)->Unit(benchmark::kMillisecond);

// Nested spans (range 0 = 0) or divs (1), range 1 deep.
QString bomb(const benchmark::State& state) {
    return nested(state.range(0) == 0 ? QStringLiteral("span") : QStringLiteral("div"),
                  static_cast<int>(state.range(1)));
}
void showRichBombQt(benchmark::State& state) {
    showsText(state, bomb(state), false);
}
void showRichBombLumatip(benchmark::State& state) {
    showsText(state, bomb(state), true);
}
constexpr int BombRuns = 3;
BENCHMARK(showRichBombQt)
    ->Args({0, 20000})
    ->Args({1, 5000})
    ->Iterations(BombRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(showRichBombLumatip)
    ->Args({0, 20000})
    ->Args({1, 5000})
    ->Iterations(BombRuns)
    ->Unit(benchmark::kMillisecond);

// One frame of the growth of a hint whose body is a megabyte of rich text: the picture at the
// swell's inset, the text drawn from the document laid out for the hint.
void richMegabyteGrowthTick(benchmark::State& state) {
    QString html;
    for (int i = 0; i < MegabyteRichParagraphs; ++i)
        html += QStringLiteral("<p>Paragraph <b>%1</b> of a megabyte of rich text</p>").arg(i);
    const LumatipSide side; // the application object comes and goes with it
    TLumatip tip(nullptr);
    Application->SetHintText(html, THintDialect::Qt);
    TLumatipState::SetRequest(tip, Application->MakeHintRequest(nullptr, TPoint{}));
    tip.HintParser();
    tip.MeasureHint();
    const int w = StateOf(tip).HintWidth() + 2 * FrameInset;
    const int h = StateOf(tip).HintHeight() + 2 * FrameInset;
    tip.PaintHDC(w, h, FrameInset, FrameInset);
    for (auto _ : state)
        tip.PaintHDC(w, h, FrameInset, FrameInset);
    state.counters["bytes"] = static_cast<double>(html.size()) * sizeof(QChar);
}
BENCHMARK(richMegabyteGrowthTick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setStyle(new WakeUpStyle);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
