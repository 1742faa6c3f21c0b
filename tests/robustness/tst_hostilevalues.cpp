// Whatever a program hands the setters of LumatipHints: NaN, infinities, the ends of int, invalid
// colours, fonts of no size or no family, gradients of NaN positions or a million stops. Each is
// held to its range or refused with one warning; the program goes on and the next hint shows.

#include "LumatipHints.h"
#include "LumatipHintsComponent.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "app/TApplication.h"
#include "graphics/TFont.h"
#include "strings/Exceptions.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <limits>
#include <memory>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int FastShowDelayMs = 50;
// The window spans 100..400 across and 100..220 down, so OffTheWindow at 700, 500 lies outside it
// and moving there ends any rest on the button.
constexpr QRect WindowGeometry{100, 100, 300, 120};
constexpr QRect ButtonGeometry{20, 20, 160, 40};
constexpr QPoint OffTheWindow{700, 500};
// One hour in milliseconds, the upper end the delay rows expect INT_MAX to be held to; the lower
// end is 0.
constexpr int MaxDelayMs = 3600000;
// Upper ends the font and gradient rows expect: a pixel size of 512, a point size of 384 and 1024
// stops.
constexpr int MaxFontPixels = 512;
constexpr qreal MaxFontPoints = 384.0;
constexpr int MaxStops = 1024;

constexpr qreal NaN = std::numeric_limits<qreal>::quiet_NaN();
constexpr qreal Inf = std::numeric_limits<qreal>::infinity();

// A writable array because QApplication takes char**; argv points into it.
char programName[] = "tst_hostilevalues";

// Marks a row whose value is refused: the property reads as before.
const QVariant Refused;

// One fixed family, so that a row's held font differs from its set font only in size and QFont
// equality compares just that.
QFont sized(int pixels) {
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(pixels);
    return font;
}

QFont pointSized(qreal points) {
    QFont font(QStringLiteral("Noto Sans"));
    font.setPointSizeF(points);
    return font;
}

// Positions rise evenly from 0 to just below 1 and the red channel cycles through 256 values; for
// a count of 4 the positions are 0, 0.25, 0.5 and 0.75.
QGradientStops manyStops(int count) {
    QGradientStops stops;
    stops.reserve(count);
    for (int i = 0; i < count; ++i)
        stops.append({qreal(i) / count, QColor(i % 256, 0, 0)});
    return stops;
}

} // namespace

// Each test starts its own QApplication through startProgram and cleanup destroys it, so every row
// begins without settings left by the last.
class TestHostileValues : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void setterHoldsOrRefusesAndHintsGoOn_data();
    void setterHoldsOrRefusesAndHintsGoOn();
    void emptyFamilyTakesTheTooltipsFamily();
    void errorOfAQtHintIsAWarningNotADialog();

private:
    bool startProgram();
    bool hintShows();
    // Null until the component exists, which hintShows allows for.
    TLumatip* tip() const { return ComponentOf(*hints); }

    // QApplication keeps references to argc and argv, so both are members that outlive app.
    int argc = 1;
    char* argv[2] = {programName, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> window;
    QPushButton* button = nullptr;
    // A QPointer reads null once the object is gone, so cleanup's delete does nothing then.
    QPointer<LumatipHints> hints;
};

// The cursor is moved off the window before the hints and the window come up, so no rest on the
// button starts early; returns whether the window became active.
bool TestHostileValues::startProgram() {
    app = std::make_unique<QApplication>(argc, argv);
    window = std::make_unique<QWidget>();
    window->setGeometry(WindowGeometry);
    button = new QPushButton(QStringLiteral("Save"), window.get());
    button->setGeometry(ButtonGeometry);
    // The tooltip holds bullet markers around its first part, as the component's header syntax.
    button->setToolTip(QStringLiteral("•Save•Writes the document to disk."));
    QCursor::setPos(OffTheWindow);
    hints = new LumatipHints(app.get());
    hints->setShowDelay(FastShowDelayMs);
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

// A hint comes up on the button once the mouse rests there.
bool TestHostileValues::hintShows() {
    // Moving off first makes the rest on the button a fresh one even when the cursor was already
    // there; true once the component has a hint window, within qWaitFor's default timeout.
    QCursor::setPos(OffTheWindow);
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    return QTest::qWaitFor([this] { return tip() != nullptr && StateOf(tip()).HintWindow() != 0; });
}

// Hints go before the window and the window before the application; once the QApplication is gone
// the class library's Application must be null too.
void TestHostileValues::cleanup() {
    delete hints;
    window.reset();
    if (app) {
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        app.reset();
    }
    QVERIFY(Application == nullptr);
}

void TestHostileValues::setterHoldsOrRefusesAndHintsGoOn_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("held");

    // Delays are held to 0..MaxDelayMs.
    QTest::newRow("showDelay INT_MIN")
        << QByteArray("showDelay") << QVariant(INT_MIN) << QVariant(0);
    QTest::newRow("showDelay INT_MAX")
        << QByteArray("showDelay") << QVariant(INT_MAX) << QVariant(MaxDelayMs);
    QTest::newRow("hideDelay INT_MAX")
        << QByteArray("hideDelay") << QVariant(INT_MAX) << QVariant(MaxDelayMs);
    QTest::newRow("hideDelay INT_MIN")
        << QByteArray("hideDelay") << QVariant(INT_MIN) << QVariant(0);
    QTest::newRow("expandDelay INT_MAX")
        << QByteArray("expandDelay") << QVariant(INT_MAX) << QVariant(MaxDelayMs);

    // NaN is refused; infinities and huge values are held to 0..1.
    QTest::newRow("opacity NaN") << QByteArray("opacity") << QVariant(NaN) << Refused;
    QTest::newRow("opacity +inf") << QByteArray("opacity") << QVariant(Inf) << QVariant(1.0);
    QTest::newRow("opacity -inf") << QByteArray("opacity") << QVariant(-Inf) << QVariant(0.0);
    QTest::newRow("opacity 1e308") << QByteArray("opacity") << QVariant(1e308) << QVariant(1.0);

    // An invalid colour is refused, while a valid one with channels out of range is held channel
    // by channel, as (2, -1, 0.5) to (1, 0, 0.5).
    QTest::newRow("frameColor invalid")
        << QByteArray("frameColor") << QVariant(QColor()) << Refused;
    QTest::newRow("textColor invalid") << QByteArray("textColor") << QVariant(QColor()) << Refused;
    QTest::newRow("headerColor invalid")
        << QByteArray("headerColor") << QVariant(QColor()) << Refused;
    QTest::newRow("textColor beyond white and black")
        << QByteArray("textColor") << QVariant(QColor::fromRgbF(2.0f, -1.0f, 0.5f))
        << QVariant(QColor::fromRgbF(1.0f, 0.0f, 0.5f));
    QTest::newRow("headerColor infinite channel")
        << QByteArray("headerColor")
        << QVariant(QColor::fromRgbF(std::numeric_limits<float>::infinity(), 0.0f, 0.0f))
        << QVariant(QColor::fromRgbF(1.0f, 0.0f, 0.0f));

    const auto stops = [](const QGradientStops& s) { return QVariant::fromValue(s); };
    // Positions are held to 0..1 unless NaN; up to MaxStops stops are taken, and any more are
    // refused.
    QTest::newRow("gradient NaN position")
        << QByteArray("gradient") << stops({{NaN, QColor(Qt::red)}, {1.0, QColor(Qt::green)}})
        << Refused;
    QTest::newRow("gradient infinite positions")
        << QByteArray("gradient") << stops({{-Inf, QColor(Qt::red)}, {Inf, QColor(Qt::green)}})
        << stops({{0.0, QColor(Qt::red)}, {1.0, QColor(Qt::green)}});
    QTest::newRow("gradient positions beyond 0..1")
        << QByteArray("gradient") << stops({{-5.0, QColor(Qt::red)}, {1e300, QColor(Qt::blue)}})
        << stops({{0.0, QColor(Qt::red)}, {1.0, QColor(Qt::blue)}});
    QTest::newRow("gradient invalid colour")
        << QByteArray("gradient") << stops({{0.0, QColor()}, {1.0, QColor(Qt::green)}}) << Refused;
    QTest::newRow("gradient of the most stops")
        << QByteArray("gradient") << stops(manyStops(MaxStops)) << stops(manyStops(MaxStops));
    QTest::newRow("gradient of one stop more")
        << QByteArray("gradient") << stops(manyStops(MaxStops + 1)) << Refused;
    QTest::newRow("gradient of 1048575 stops")
        << QByteArray("gradient") << stops(manyStops(1048575)) << Refused;

    // Qt::Horizontal is 1 and Qt::Vertical 2; any other orientation is refused.
    QTest::newRow("gradientOrientation 0")
        << QByteArray("gradientOrientation") << QVariant::fromValue(Qt::Orientation(0)) << Refused;
    QTest::newRow("gradientOrientation 3")
        << QByteArray("gradientOrientation") << QVariant::fromValue(Qt::Orientation(3)) << Refused;

    // Sizes are held to 1..MaxFontPoints points or up to MaxFontPixels pixels; a NaN size is
    // refused.
    QTest::newRow("textFont INT_MAX pixels")
        << QByteArray("textFont") << QVariant(sized(INT_MAX)) << QVariant(sized(MaxFontPixels));
    QTest::newRow("headerFont 1e10 points, INT_MIN pixels to font metrics")
        << QByteArray("headerFont") << QVariant(pointSized(1e10))
        << QVariant(pointSized(MaxFontPoints));
    QTest::newRow("textFont infinite points") << QByteArray("textFont") << QVariant(pointSized(Inf))
                                              << QVariant(pointSized(MaxFontPoints));
    QTest::newRow("textFont NaN points")
        << QByteArray("textFont") << QVariant(pointSized(NaN)) << Refused;
    QTest::newRow("headerFont a hundredth of a point")
        << QByteArray("headerFont") << QVariant(pointSized(0.01)) << QVariant(pointSized(1.0));
}

void TestHostileValues::setterHoldsOrRefusesAndHintsGoOn() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QVariant, held);

    QVERIFY(startProgram());
    const QVariant before = hints->property(property);
    // For a refused row exactly one warning matching the pattern is expected; failOnWarning then
    // fails on any other warning naming LumatipHints, so a held row must stay silent.
    const bool refused = !held.isValid();
    if (refused)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^LumatipHints::set.* is refused")));
    // Nothing else of ours: a held value says nothing.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("LumatipHints")));

    // The property exists, so setProperty returns true even when the setter refuses the value.
    QVERIFY(hints->setProperty(property, value));
    QCOMPARE(hints->property(property), refused ? before : held);

    // The component drew its values from the held ones: font heights stay within their range.
    QVERIFY(tip() != nullptr);
    // Each font's Height must lie in -MaxFontPixels..-1 whatever the row set.
    for (const TFont* font : {tip()->TextFont(), tip()->HeaderFont()})
        QVERIFY2(font->Height() < 0 && font->Height() >= -MaxFontPixels,
                 qPrintable(QString::number(font->Height())));

    // A delay of an hour would keep the next hint away for the test's life.
    hints->setShowDelay(FastShowDelayMs);
    // The longest hide delay keeps the hint up until hintShows has seen it.
    hints->setHideDelay(MaxDelayMs);
    QVERIFY(hintShows());
}

void TestHostileValues::emptyFamilyTakesTheTooltipsFamily() {
    QVERIFY(startProgram());
    // A font with an empty family and 12 points; the family comes from QToolTip's font and the
    // size is kept.
    QFont nameless(QString(), 12);
    hints->setTextFont(nameless);
    QCOMPARE(hints->textFont().family(), QToolTip::font().family());
    QCOMPARE(hints->textFont().pointSize(), 12);
    QVERIFY(hintShows());
}

// An error the class library raises while it shows a tooltip written for Qt reaches no dialog:
// the program hears of it in one warning and its hints go on.
void TestHostileValues::errorOfAQtHintIsAWarningNotADialog() {
    QVERIFY(startProgram());
    QVERIFY(hintShows());
    // The button's tooltip went through the Qt dialect, the case this test is about.
    QCOMPARE(Application->HintDialect(), THintDialect::Qt);
    // The exception must come out as one warning carrying its message; any other warning fails the
    // test, as failOnWarning matches every message.
    QTest::ignoreMessage(QtWarningMsg, "raised while showing");
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    Application->HandleException(std::make_exception_ptr(EOSError("raised while showing")));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(hintShows());
}

// The framework makes no QApplication, leaving each test to start its own.
QTEST_APPLESS_MAIN(TestHostileValues)
#include "tst_hostilevalues.moc"
