// The heap over many different hints, Qt's tooltip and Lumatip hints side by side in one run, in
// two sweeps: a program shows its own tooltip with QToolTip::showText, a different text each
// time; and the mouse comes to rest on a widget whose tooltip is a different text each time.
// Both run first with Qt's tooltip alone (a style without wake-up delay) and then with
// LumatipHints taking the tooltips over. Each sweep warms up (fonts, glyphs, the first windows)
// and then prints the heap in use (mallinfo2) before and after it; the run fails where Lumatip's
// growth passes Qt's in the same sweep by more than the allowance.
//
// Usage: hint_heap_sweep [hints, default 5000]; runs on Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include "LumatipHints.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProxyStyle>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int DefaultHints = 5000;
constexpr int WarmUpHints = 200;
constexpr long long AllowanceKiB = 16;
constexpr int WaitLimitMs = 5000;
constexpr QPoint HintPos(200, 200);
constexpr QRect WindowGeometry(100, 100, 300, 200);
constexpr QRect TipWidgetGeometry(0, 0, 100, 100);
constexpr QPoint Outside(250, 150);
constexpr int RestPlaces = 5;

// Qt's tooltip comes at once where the mouse rests, as LumatipHints' hint does with no delay.
class NoWakeUpStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        return hint == SH_ToolTip_WakeUpDelay
                   ? 0
                   : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

long long heapInUseBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long long>(heap.uordblks + heap.hblkhd);
}

// A different text for each hint: a header on every other one, and numbers of several lengths.
QString hintText(int index) {
    return index % 2 == 0
               ? QStringLiteral("\u2022Control %1\u2022Does thing number %2.")
                     .arg(index)
                     .arg(index * 7)
               : QStringLiteral("Tooltip %1 of the sweep, %2 in all").arg(index).arg(index * 13);
}

// Handles events until `done` holds; false where it never does.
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

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Qt's tooltip label, closed and deleted as Qt does when its tooltip goes at once.
void closeQtTooltip() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("qtooltip_label")) {
            widget->close();
            widget->deleteLater();
        }
}

struct Growth {
    long long BeforeKiB = 0;
    long long AfterKiB = 0;
    int Shown = 0;
    long long KiB() const { return AfterKiB - BeforeKiB; }
};

// Shows `hints` different hints after the warm-up; `show` shows one and says whether it came up.
Growth sweep(int hints, const std::function<bool(const QString&)>& show) {
    Growth growth;
    for (int i = 0; i < WarmUpHints + hints; ++i) {
        if (i == WarmUpHints) {
            settle();
            growth.BeforeKiB = heapInUseBytes() / 1024;
        }
        growth.Shown += show(hintText(i)) && i >= WarmUpHints ? 1 : 0;
    }
    settle();
    growth.AfterKiB = heapInUseBytes() / 1024;
    return growth;
}

void print(const char* name, const Growth& growth, int hints) {
    std::printf("%-30s %d of %d hints shown; heap in use %lld -> %lld KiB (%+lld KiB)\n", name,
                growth.Shown, hints, growth.BeforeKiB, growth.AfterKiB, growth.KiB());
    std::fflush(stdout);
}

// A window with a widget whose tooltip each hint sets, and room beside it without a tooltip.
struct SweepWindow {
    SweepWindow() {
        window.setGeometry(WindowGeometry);
        window.setAttribute(Qt::WA_AlwaysShowToolTips);
        tipWidget = new QWidget(&window);
        tipWidget->setGeometry(TipWidgetGeometry);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    // The mouse comes to rest on the widget, one of a few places each time, and leaves again
    // once `shown` holds.
    bool restOn(const QString& text, int index, const std::function<bool()>& shown) {
        tipWidget->setToolTip(text);
        QTest::mouseMove(&window, QPoint(TipWidgetGeometry.center().x() + index % RestPlaces,
                                         TipWidgetGeometry.center().y()));
        const bool came = waitFor(shown);
        QTest::mouseMove(&window, Outside);
        return came;
    }

    QWidget window;
    QWidget* tipWidget = nullptr;
};

bool reportSweep(const char* name, const Growth& lumatip, const Growth& qt, int hints) {
    const long long excess = lumatip.KiB() - qt.KiB();
    std::printf("%s: Lumatip's growth beyond Qt's %+lld KiB (allowed %lld KiB)\n", name, excess,
                AllowanceKiB);
    return lumatip.Shown == hints && qt.Shown == hints && excess <= AllowanceKiB;
}

// The offscreen platform has no window masks and no opacity; the sweep does not need them.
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
    const int hints = argc > 1 ? std::atoi(argv[1]) : DefaultHints;
    qInstallMessageHandler(dropPlatformWarnings);
    QApplication app(argc, argv);
    QApplication::setStyle(new NoWakeUpStyle);
    SweepWindow sweepWindow;
    QWidget* const window = &sweepWindow.window;

    const Growth qtShown = sweep(hints, [&](const QString& text) {
        QToolTip::showText(HintPos, text, window);
        const bool shown = QToolTip::isVisible() && QToolTip::text() == text;
        closeQtTooltip();
        settle();
        return shown;
    });
    print("showText, Qt's tooltip", qtShown, hints);
    int rest = 0;
    const Growth qtRested = sweep(hints, [&](const QString& text) {
        const bool shown = sweepWindow.restOn(
            text, rest++, [&] { return QToolTip::isVisible() && QToolTip::text() == text; });
        closeQtTooltip();
        settle();
        return shown;
    });
    print("rest on a widget, Qt's tooltip", qtRested, hints);

    auto* lumatip = new LumatipHints(&app);
    lumatip->setShowDelay(0);
    int shownCount = 0;
    QObject::connect(lumatip, &LumatipHints::hintShown, [&shownCount] { ++shownCount; });
    settle();
    const Growth ourShown = sweep(hints, [&](const QString& text) {
        const int before = shownCount;
        QToolTip::showText(HintPos, text, window);
        const bool shown = waitFor([&] { return shownCount > before; });
        settle();
        return shown;
    });
    print("showText, Lumatip hints", ourShown, hints);
    const Growth ourRested = sweep(hints, [&](const QString& text) {
        const int before = shownCount;
        const bool shown = sweepWindow.restOn(text, rest++, [&] { return shownCount > before; });
        settle();
        return shown;
    });
    print("rest on a widget, Lumatip hints", ourRested, hints);
    delete lumatip;

    const bool showTextFlat = reportSweep("showText", ourShown, qtShown, hints);
    const bool restFlat = reportSweep("rest on a widget", ourRested, qtRested, hints);
    return showTextFlat && restFlat ? EXIT_SUCCESS : EXIT_FAILURE;
}
