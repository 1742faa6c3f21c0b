// LumatipHints in a plain Qt program: the program makes its QApplication and its widgets with
// tooltips, then `new LumatipHints(&app)`. Each test makes its own QApplication, so that the
// desktop's settings and the application object start afresh.

#include "DesktopLook.h"
#include "LumatipHints.h"
#include "LumatipHintsComponent.h"
#include "QtTipOnScreen.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "TZelvarGradient.h"
#include "app/TApplication.h"
#include "graphics/TFont.h"
#include "timers/TTimer.h"
#include "windows/THintWindow.h"
#include "windows/TRegion.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <climits>
#include <functional>
#include <memory>
#include <utility>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

// The show delay most tests set so a hint comes quickly. Checks made after restOn returns subtract
// it from the delay under test, which leaves one show delay of slack: a hideDelay of 150 must take
// at least 100 ms from there.
constexpr int FastShowDelayMs = 50;
// The top-level geometry is in screen coordinates and the children's are relative to the window.
// Save spans x 20 to 180 and Quit spans x 200 to 360, so the mouse goes from one button's centre
// to the other's without leaving the window.
constexpr QRect WindowGeometry{100, 100, 400, 200};
constexpr QRect SaveGeometry{20, 20, 160, 40};
constexpr QRect QuitGeometry{200, 20, 160, 40};
constexpr QRect EditGeometry{20, 100, 340, 30};
// Where the mouse waits while the program starts: off the window.
constexpr QPoint OffTheWindow{700, 500};
// A hint's picture: the frame is column 0, the text starts 4 pixels in.
constexpr int BackgroundColumn = 2;
// Also used to inset the header and body areas and the area measuredContrast scans, keeping the
// frame and the edges out of both.
constexpr int TextInset = 4;
// Opacity is compared on a 0–255 scale after rounding: an opacity of 0.5 gives 127.5, which rounds
// to 128.
constexpr int MaxAlpha = 255;
// Anti-aliasing moves a glyph's pixels towards the background; its core stays this close (the
// sum of the three channels' differences) to the text colour.
constexpr int GlyphColourTolerance = 90;
// Used as a bold pixel size for the font whose colour is checked, so that its glyphs have solid
// core pixels that anti-aliasing leaves near the set colour.
constexpr int LargeFontPixels = 28;

// QApplication takes a non-const argv that must outlive it, so the name is kept in a mutable array
// with static storage.
char programName[] = "tst_lumatiphints";

// LumatipHints made from Qt's start-up routine, while the QApplication is built. Qt keeps its
// start-up routines for every later QApplication: this one acts once.
bool earlyArmed = false;
// Becomes null by itself if the early instance is deleted, so a later test never sees a dangling
// pointer.
QPointer<LumatipHints> earlyHints;
// std::exchange reads the flag and clears it in one step. A later QApplication, which runs the
// same start-up routine again, therefore finds it false and makes nothing.
void createEarly() {
    if (std::exchange(earlyArmed, false))
        earlyHints = new LumatipHints(QCoreApplication::instance());
}
// The bullets split this tip into the header "Save" and the body text, as the hintShown check
// shows. Quit's tip has none, so its hint comes with an empty header.
const QString SaveTip = QStringLiteral("•Save•Writes the document to disk.");
const QString QuitTip = QStringLiteral("Ends the program.");

// Global coordinates, because QCursor::setPos places the cursor in screen coordinates.
QPoint centreOf(const QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

// A null tip gives null without touching the state. qobject_cast also gives null when the widget
// behind the handle is not a THintWindow.
THintWindow* hintWindow(const TLumatip* tip) {
    return tip == nullptr ? nullptr
                          : qobject_cast<THintWindow*>(WindowWidget(StateOf(tip).HintWindow()));
}

// Sums the absolute red, green and blue differences and ignores alpha, so the range is 0 to 765.
// For example, pure red against pure blue gives 255 + 0 + 255 = 510.
int colourDistance(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// The pixel of `area` in `picture` that comes closest to `colour`.
int closestDistance(const QImage& picture, const QRect& area, const QColor& colour) {
    // If the clipped area is empty, the loops never run and INT_MAX comes back. That value passes
    // any "farther than" check.
    int best = INT_MAX;
    // Clipping keeps QImage::pixel from being asked for coordinates outside the picture.
    const QRect clipped = area.intersected(picture.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            best = std::min(best, colourDistance(picture.pixel(x, y), colour.rgb()));
    return best;
}

// The highest contrast between a pixel of the text area and the background at its row, as a
// reader sees the hint: the text's own colour against the gradient behind it.
double measuredContrast(const QImage& picture) {
    // 1.0 is the lowest contrast ratio, that of a colour against itself. A picture no wider or
    // taller than twice the inset gives exactly this.
    double best = 1.0;
    for (int y = TextInset; y < picture.height() - TextInset; ++y) {
        // The background is read again on each row because a vertical gradient changes colour from
        // row to row.
        const QColor background(picture.pixel(BackgroundColumn, y));
        for (int x = TextInset; x < picture.width() - TextInset; ++x)
            best = std::max(best, DesktopLook::Contrast(QColor(picture.pixel(x, y)), background));
    }
    return best;
}

// Starts from the style's standard palette so that every other role is complete, then sets only
// the two tooltip roles the hints read.
QPalette palette(const QColor& base, const QColor& text) {
    QPalette result = QApplication::style()->standardPalette();
    result.setColor(QPalette::ToolTipBase, base);
    result.setColor(QPalette::ToolTipText, text);
    return result;
}

} // namespace

// Every test function starts its own QApplication and window through startProgram, and cleanup
// tears both down again. The tests reach into the component through tip() and StateOf.
class TestLumatipHints : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void contrastIsWcags_data();
    void contrastIsWcags();

    void propertyRoundTripsNotifiesAndTakesEffect_data();
    void propertyRoundTripsNotifiesAndTakesEffect();
    void unsetPropertiesFollowTheDesktop();
    void resetFollowsTheDesktopAgain_data();
    void resetFollowsTheDesktopAgain();
    void fontFamilyPassesAsUnicode_data();
    void fontFamilyPassesAsUnicode();
    void signalsCarryTheHintsTexts();
    void deletingGivesQtsTooltipBack();
    void disablingGivesQtsTooltipBackAndEnablingTakesItAgain();
    void defaultLookIsReadable_data();
    void defaultLookIsReadable();
    void firstPictureFollowsTheDesktopsEffects_data();
    void firstPictureFollowsTheDesktopsEffects();
    void escHidesTheHintAndReachesTheFocusWidget();
    void nextHintComesSoonWhileTheLastIsFresh();
    void createdDuringStartupStartsOnceReady();

private:
    // The program's start: its QApplication and a window with two buttons and a line edit,
    // nothing of ours.
    void startProgram();
    // `new LumatipHints(app)` and the window shown, active, as Qt shows tooltips only there.
    bool startHints();
    // Rests the mouse on `widget` until a Lumatip hint is up.
    bool restOn(const QWidget* widget);
    // Dereferences hints, so it needs a live LumatipHints. The result is null while no component
    // exists, for example before the event loop has run or while the hints are disabled.
    TLumatip* tip() const { return ComponentOf(*hints); }
    // Expects a hint window to be up; call it only after restOn has succeeded.
    QImage picture() const { return hintWindow(tip())->Picture(); }

    int argc = 1;
    char* argv[2] = {programName, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> window;
    QPushButton* save = nullptr;
    QPushButton* quit = nullptr;
    QLineEdit* edit = nullptr;
    // A QPointer, so cleanup's delete does nothing when a test has already deleted the hints.
    QPointer<LumatipHints> hints;
};

void TestLumatipHints::startProgram() {
    // A fresh QApplication each time. QTEST_APPLESS_MAIN creates none up front, and cleanup
    // destroys each one.
    app = std::make_unique<QApplication>(argc, argv);
    window = std::make_unique<QWidget>();
    window->setGeometry(WindowGeometry);
    save = new QPushButton(QStringLiteral("Save"), window.get());
    save->setGeometry(SaveGeometry);
    save->setToolTip(SaveTip);
    quit = new QPushButton(QStringLiteral("Quit"), window.get());
    quit->setGeometry(QuitGeometry);
    quit->setToolTip(QuitTip);
    edit = new QLineEdit(window.get());
    edit->setGeometry(EditGeometry);
    // The mouse starts off the window, so no tooltip starts before the hints are installed and the
    // window is shown.
    QCursor::setPos(OffTheWindow);
}

bool TestLumatipHints::startHints() {
    // The application is passed as the hints' parent. The window is shown only after this, so its
    // first tooltip already goes through the hints.
    hints = new LumatipHints(app.get());
    window->show();
    window->activateWindow();
    // False if the window does not become active within the wait's timeout, which the callers turn
    // into a failure.
    return QTest::qWaitForWindowActive(window.get());
}

bool TestLumatipHints::restOn(const QWidget* widget) {
    QCursor::setPos(centreOf(widget));
    // qWaitFor processes events while it polls, which lets the show timer run. It gives false if
    // no hint window appears before its timeout.
    return QTest::qWaitFor([this] { return tip() != nullptr && StateOf(tip()).HintWindow() != 0; });
}

void TestLumatipHints::initTestCase() {
    // QSignalSpy needs every signal argument type registered as a metatype in order to record
    // gradientChanged.
    qRegisterMetaType<QGradientStops>("QGradientStops");
}

void TestLumatipHints::cleanup() {
    // The hints go first, then the window, so that the check below sees whether the hints left any
    // top-level window of their own behind.
    delete hints;
    window.reset();
    if (app) {
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        app.reset();
    }
    // The library's global Application must be cleared once the hints and the QApplication are
    // gone; a leftover one would carry into the next test.
    QVERIFY(Application == nullptr);
}

// The measure the readability tests rely on, against WCAG's own figures.
void TestLumatipHints::contrastIsWcags_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // 21:1 is the largest ratio possible and 1:1 the smallest.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("the same") << QColor(0x12, 0x34, 0x56) << QColor(0x12, 0x34, 0x56) << 1.0;
    QTest::newRow("#777 on white, just below AA")
        << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("#767676 on white, just AA")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
}

void TestLumatipHints::contrastIsWcags() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // Each pair is checked both ways round, so Contrast must give the same ratio whichever colour
    // comes first.
    QVERIFY(qAbs(DesktopLook::Contrast(a, b) - ratio) < 0.01);
    QVERIFY(qAbs(DesktopLook::Contrast(b, a) - ratio) < 0.01);
}

// Each property: set, read back, notified once (and not again for the same value), then seen on
// the next hint. `before` is set first where the effect needs it.
void TestLumatipHints::propertyRoundTripsNotifiesAndTakesEffect_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariantMap>("before");

    // Used as the "before" value for the orientation row, because a uniform gradient would look
    // the same in either orientation.
    const QGradientStops blackToWhite{{0.0, QColor(Qt::black)}, {1.0, QColor(Qt::white)}};
    QTest::newRow("showDelay") << QByteArray("showDelay") << QVariant(400) << QVariantMap();
    QTest::newRow("hideDelay") << QByteArray("hideDelay") << QVariant(150) << QVariantMap();
    // Expansion is tested with smart on; the smart row shows that the hint then first comes
    // collapsed.
    QTest::newRow("expandDelay") << QByteArray("expandDelay") << QVariant(120)
                                 << QVariantMap{{"smart", true}};
    QTest::newRow("opacity") << QByteArray("opacity") << QVariant(0.5) << QVariantMap();
    QTest::newRow("smart") << QByteArray("smart") << QVariant(true) << QVariantMap();
    QTest::newRow("rounded") << QByteArray("rounded") << QVariant(false) << QVariantMap();
    QTest::newRow("shadow") << QByteArray("shadow") << QVariant(false) << QVariantMap();
    // The frame colour is set to red first, so a frame drawn despite frame=false would show red in
    // column 0.
    QTest::newRow("frame") << QByteArray("frame") << QVariant(false)
                           << QVariantMap{{"frameColor", QColor(Qt::red)}};
    QTest::newRow("frameColor") << QByteArray("frameColor") << QVariant(QColor(0, 0, 255))
                                << QVariantMap();
    // Both stops are the same colour, so the background is uniform and one pixel can be compared
    // exactly.
    QTest::newRow("gradient") << QByteArray("gradient")
                              << QVariant::fromValue(
                                     QGradientStops{{0.0, QColor(0x10, 0x60, 0x30)},
                                                    {1.0, QColor(0x10, 0x60, 0x30)}})
                              << QVariantMap();
    QTest::newRow("gradientOrientation")
        << QByteArray("gradientOrientation") << QVariant::fromValue(Qt::Horizontal)
        << QVariantMap{{"gradient", QVariant::fromValue(blackToWhite)}};
    QTest::newRow("headerFont") << QByteArray("headerFont")
                                << QVariant(QFont(QStringLiteral("Noto Serif"), 20))
                                << QVariantMap();
    QTest::newRow("textFont") << QByteArray("textFont")
                              << QVariant(QFont(QStringLiteral("Noto Serif"), 20)) << QVariantMap();
    QTest::newRow("textColor") << QByteArray("textColor") << QVariant(QColor(0xc0, 0, 0))
                               << QVariantMap();
    QTest::newRow("headerColor") << QByteArray("headerColor") << QVariant(QColor(0, 0x80, 0))
                                 << QVariantMap();
}

void TestLumatipHints::propertyRoundTripsNotifiesAndTakesEffect() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QVariantMap, before);

    startProgram();
    QVERIFY(startHints());
    // Only the showDelay row keeps the desktop's delay, because that row times the delay itself.
    if (property != "showDelay")
        hints->setShowDelay(FastShowDelayMs);
    QFont large;
    large.setPixelSize(LargeFontPixels);
    large.setBold(true);
    // Only the font of the part whose colour is under test is enlarged.
    if (property == "textColor")
        hints->setTextFont(large);
    if (property == "headerColor")
        hints->setHeaderFont(large);
    // These are set before the spy exists, so their own notifications are not counted.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY(hints->setProperty(it.key().toLatin1(), it.value()));

    // indexOfProperty gives -1 for an unknown name. property(-1) then gives an invalid
    // QMetaProperty with no notify signal, so a misspelt row fails at the next check.
    const QMetaProperty meta =
        hints->metaObject()->property(hints->metaObject()->indexOfProperty(property));
    QVERIFY(meta.hasNotifySignal());
    QSignalSpy notified(hints.data(), meta.notifySignal());
    QVERIFY(hints->setProperty(property, value));
    QCOMPARE(hints->property(property), value);
    // Exactly one notification, and it carries the new value as its first argument.
    QCOMPARE(notified.count(), 1);
    QCOMPARE(notified.first().first(), value);
    // Setting the same value again must succeed without notifying a second time.
    QVERIFY(hints->setProperty(property, value));
    QCOMPARE(notified.count(), 1);

    // Made before the rest, so the hideDelay branch's wait can catch a hide that comes soon after
    // the show.
    QSignalSpy hidden(hints.data(), &LumatipHints::hintHidden);
    QElapsedTimer sinceRest;
    sinceRest.start();
    QVERIFY(restOn(save));
    // Counts from the cursor move to the hint being up, so it holds the whole show delay.
    const qint64 restedMs = sinceRest.elapsed();
    TLumatip* component = tip();
    THintWindow* shown = hintWindow(component);
    QVERIFY(shown != nullptr);
    const QImage image = picture();
    const int middle = image.height() / 2;
    // The header starts at the inset and the body lies under it, down to the bottom inset. For
    // example, a 200×60 picture with a 20-pixel header gives a header of (4,4,192,20) and a body
    // of (4,24,192,32).
    const QRect header(TextInset, TextInset, image.width() - 2 * TextInset,
                       StateOf(component).HeaderHeight());
    const QRect body(TextInset, TextInset + StateOf(component).HeaderHeight(),
                     image.width() - 2 * TextInset,
                     image.height() - StateOf(component).HeaderHeight() - 2 * TextInset);

    if (property == "showDelay") {
        QVERIFY2(restedMs >= 400, qPrintable(QString::number(restedMs)));
    } else if (property == "hideDelay") {
        QElapsedTimer sinceShown;
        sinceShown.start();
        QVERIFY(hidden.wait());
        QVERIFY(sinceShown.elapsed() >= 150 - FastShowDelayMs);
        // Once hidden, the state holds no window handle.
        QCOMPARE(StateOf(component).HintWindow(), HWND(0));
    } else if (property == "expandDelay") {
        QVERIFY(!StateOf(component).Expanded());
        QElapsedTimer sinceShown;
        sinceShown.start();
        QTRY_VERIFY(StateOf(component).Expanded());
        QVERIFY(sinceShown.elapsed() >= 120 - FastShowDelayMs);
    } else if (property == "opacity") {
        // A requested 0.5 arrives as 128 on the 0–255 scale.
        QCOMPARE(qRound(shown->windowOpacity() * MaxAlpha), 128);
    } else if (property == "smart") {
        QVERIFY(!StateOf(component).Expanded());
        // Collapsed to the header alone: the header height plus 8, which is twice TextInset.
        QCOMPARE(StateOf(component).HintHeight(), StateOf(component).HeaderHeight() + 8);
    } else if (property == "rounded") {
        // No region means the window keeps its plain rectangle.
        QCOMPARE(WindowRegion(StateOf(component).HintWindow()), nullptr);
    } else if (property == "shadow") {
        // With the shadow off, the hint window must ask Qt for no drop shadow.
        QVERIFY(shown->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    } else if (property == "frame") {
        // With the frame off, column 0 must be far from the red frame colour set just before.
        QVERIFY(colourDistance(image.pixel(0, middle), QColor(Qt::red).rgb()) > 100);
    } else if (property == "frameColor") {
        QCOMPARE(QColor(image.pixel(0, middle)), QColor(0, 0, 255));
    } else if (property == "gradient") {
        QCOMPARE(QColor(image.pixel(BackgroundColumn, middle)), QColor(0x10, 0x60, 0x30));
    } else if (property == "gradientOrientation") {
        // Black at the left edge, nearly white at the right, the same from top to bottom.
        const QColor left(image.pixel(1, middle));
        const QColor right(image.pixel(image.width() - 2, middle));
        QVERIFY(left.value() < 30 && right.value() > 220);
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(image.pixel(1, image.height() - 2)));
    } else if (property == "headerFont" || property == "textFont") {
        const QFont font = value.value<QFont>();
        const TFont* used =
            property == "headerFont" ? component->HeaderFont() : component->TextFont();
        QCOMPARE(used->Name(), std::string("Noto Serif"));
        // The component keeps the height as the negated pixel size Qt resolves for the font. A
        // font Qt resolves to 27 pixels must read back as -27.
        QCOMPARE(used->Height(), -QFontInfo(font).pixelSize());
        if (property == "headerFont")
            QVERIFY(StateOf(component).HeaderHeight() >= QFontInfo(font).pixelSize());
    } else if (property == "textColor") {
        // The text colour must reach the body glyphs but nowhere in the header, which keeps its
        // own colour.
        QVERIFY(closestDistance(image, body, value.value<QColor>()) < GlyphColourTolerance);
        QVERIFY(closestDistance(image, header, value.value<QColor>()) > GlyphColourTolerance);
    } else if (property == "headerColor") {
        QVERIFY(closestDistance(image, header, value.value<QColor>()) < GlyphColourTolerance);
        QVERIFY(closestDistance(image, body, value.value<QColor>()) > GlyphColourTolerance);
    }
}

// What nobody set reads as the desktop has it, and moves with the desktop.
void TestLumatipHints::unsetPropertiesFollowTheDesktop() {
    startProgram();
    // The light palette is in place before the hints start, so the values read below are the
    // hints' first defaults.
    const QPalette light = palette(QColor(0xff, 0xff, 0xdc), Qt::black);
    QApplication::setPalette(light);
    QVERIFY(startHints());
    QCOMPARE(hints->showDelay(), QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
    QCOMPARE(hints->opacity(),
             QApplication::style()->styleHint(QStyle::SH_ToolTipLabel_Opacity) / qreal(MaxAlpha));
    QCOMPARE(hints->textFont(), QToolTip::font());
    QVERIFY(hints->headerFont().bold());
    QCOMPARE(hints->textColor(), QColor(Qt::black));
    QCOMPARE(hints->gradient(), DesktopLook::FromPalette(light).Gradient);

    QSignalSpy textColor(hints.data(), &LumatipHints::textColorChanged);
    QSignalSpy gradient(hints.data(), &LumatipHints::gradientChanged);
    QSignalSpy delay(hints.data(), &LumatipHints::showDelayChanged);
    // A darker palette moves the two palette-derived values once each. The show delay, which comes
    // from the style, does not move.
    QApplication::setPalette(palette(QColor(0x31, 0x36, 0x3b), QColor(0xfc, 0xfc, 0xfc)));
    QCOMPARE(textColor.count(), 1);
    QCOMPARE(hints->textColor(), QColor(0xfc, 0xfc, 0xfc));
    QCOMPARE(gradient.count(), 1);
    QCOMPARE(delay.count(), 0);

    // A value the program set stays as set.
    hints->setTextColor(QColor(0xff, 0x80, 0x00));
    QApplication::setPalette(light);
    QCOMPARE(hints->textColor(), QColor(0xff, 0x80, 0x00));
    QCOMPARE(textColor.count(), 2);
}

// What the component draws for a property, to tell the desktop's value from a set one.
QVariant drawn(const TLumatip& tip, const QByteArray& property) {
    const auto font = [](const TFont& f) {
        return QStringLiteral("%1 %2 %3")
            .arg(f.Family())
            .arg(f.Height())
            .arg(f.Style().Contains(fsBold));
    };
    if (property == "showDelay")
        return tip.ShowDelay();
    if (property == "opacity")
        return tip.AlphaValue();
    if (property == "frameColor")
        return tip.RectColor();
    if (property == "gradient") {
        QVariantList stops;
        for (std::uint32_t i = 0; i < tip.BkGradient()->Count(); ++i)
            stops << tip.BkGradient()->Position(i) << tip.BkGradient()->Color(i);
        return stops;
    }
    if (property == "headerFont")
        return font(*tip.HeaderFont());
    if (property == "textFont")
        return font(*tip.TextFont());
    if (property == "textColor")
        return tip.TextFont()->Color();
    if (property == "headerColor")
        return tip.HeaderFont()->Color();
    return {};
}

void TestLumatipHints::resetFollowsTheDesktopAgain_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    // Whether the darker palette (or, for fonts, another tooltip font) moves the desktop's value.
    QTest::addColumn<bool>("followsPalette");

    const QFont serif(QStringLiteral("Noto Serif"), 20);
    // showDelay and opacity come from style hints, not from the palette, so the palette check
    // after the reset is skipped for them.
    QTest::newRow("showDelay") << QByteArray("showDelay") << QVariant(400) << false;
    QTest::newRow("opacity") << QByteArray("opacity") << QVariant(0.5) << false;
    QTest::newRow("frameColor") << QByteArray("frameColor") << QVariant(QColor(0, 0, 255)) << true;
    QTest::newRow("gradient") << QByteArray("gradient")
                              << QVariant::fromValue(QGradientStops{{0.0, QColor(0x10, 0x60, 0x30)},
                                                                    {1.0, QColor(Qt::white)}})
                              << true;
    QTest::newRow("headerFont") << QByteArray("headerFont") << QVariant(serif) << true;
    QTest::newRow("textFont") << QByteArray("textFont") << QVariant(serif) << true;
    QTest::newRow("textColor") << QByteArray("textColor") << QVariant(QColor(0xc0, 0, 0)) << true;
    QTest::newRow("headerColor") << QByteArray("headerColor") << QVariant(QColor(0, 0x80, 0))
                                 << true;
}

// A reset goes back to the desktop's value, in what reads back and in what is drawn, notifies
// once, and from then on follows the desktop's changes again.
void TestLumatipHints::resetFollowsTheDesktopAgain() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(bool, followsPalette);

    startProgram();
    QApplication::setPalette(palette(QColor(0xff, 0xff, 0xdc), Qt::black));
    QVERIFY(startHints());
    // The component can come only after events are processed, so the test waits for it before
    // reading what is drawn.
    QTRY_VERIFY(tip() != nullptr);
    const QMetaProperty meta =
        hints->metaObject()->property(hints->metaObject()->indexOfProperty(property));
    QVERIFY(meta.isResettable());
    // The desktop's values, both read back and drawn, are taken before anything is set, so the
    // reset can be compared with them.
    const QVariant desktop = hints->property(property);
    const QVariant desktopDrawn = drawn(*tip(), property);

    QVERIFY(hints->setProperty(property, value));
    // The set value must change what is drawn, otherwise the reset below would be seen to undo
    // nothing.
    QVERIFY(drawn(*tip(), property) != desktopDrawn);
    // Made after the set, so only the reset's notification is counted.
    QSignalSpy notified(hints.data(), meta.notifySignal());
    QVERIFY(meta.reset(hints.data()));
    QCOMPARE(hints->property(property), desktop);
    QCOMPARE(drawn(*tip(), property), desktopDrawn);
    QCOMPARE(notified.count(), 1);
    QCOMPARE(notified.first().first(), desktop);
    // A second reset, while already following the desktop, succeeds without notifying.
    QVERIFY(meta.reset(hints.data()));
    QCOMPARE(notified.count(), 1);

    if (!followsPalette)
        return;
    // Fonts follow QToolTip's font rather than the palette, so another tooltip font is used to
    // show that they follow again.
    if (property.endsWith("Font")) {
        const QFont other(QStringLiteral("Noto Sans Mono"), 15);
        QToolTip::setFont(other);
        QCOMPARE(hints->property(property).value<QFont>().family(), other.family());
    } else {
        QApplication::setPalette(palette(QColor(0x31, 0x36, 0x3b), QColor(0xfc, 0xfc, 0xfc)));
        QVERIFY(hints->property(property) != desktop);
        QVERIFY(drawn(*tip(), property) != desktopDrawn);
    }
}

void TestLumatipHints::fontFamilyPassesAsUnicode_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("Latin-1") << QStringLiteral("Noto Serif");
    QTest::newRow("Greek and CJK") << QStringLiteral("Γραμματοσειρά 字体");
    // These code points lie outside the BMP and are each stored as a UTF-16 surrogate pair, so any
    // step that drops or splits those units would change the family.
    QTest::newRow("beyond the BMP") << QStringLiteral("Fraktur \U0001D509\U0001D51E");
}

// A family the code page cannot hold reaches the drawing font whole, for body and header.
void TestLumatipHints::fontFamilyPassesAsUnicode() {
    QFETCH(QString, family);

    startProgram();
    QVERIFY(startHints());
    QTRY_VERIFY(tip() != nullptr);
    hints->setTextFont(QFont(family, 12));
    hints->setHeaderFont(QFont(family, 12));
    QCOMPARE(hints->textFont().family(), family);
    // The family is checked through each layer: the component's font, the QFont made from it for
    // the body, and the QFont made for the header.
    QCOMPARE(tip()->TextFont()->Family(), family);
    QCOMPARE(tip()->TextFont()->ToQFont().family(), family);
    QCOMPARE(tip()->HeaderFont()->ToQFont().family(), family);
}

void TestLumatipHints::signalsCarryTheHintsTexts() {
    startProgram();
    QVERIFY(startHints());
    hints->setShowDelay(FastShowDelayMs);
    QSignalSpy shown(hints.data(), &LumatipHints::hintShown);
    QSignalSpy hidden(hints.data(), &LumatipHints::hintHidden);

    QVERIFY(restOn(save));
    QCOMPARE(shown.count(), 1);
    // The tip's text is split into the header and the body before the signal is emitted.
    QCOMPARE(shown.at(0), QVariantList({QStringLiteral("Save"),
                                        QStringLiteral("Writes the document to disk.")}));
    QCOMPARE(hidden.count(), 0);

    QCursor::setPos(centreOf(quit));
    // Moving straight to Quit hides Save's hint before Quit's hint is shown, so the counts reach
    // one hide and two shows.
    QTRY_COMPARE(shown.count(), 2);
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(shown.at(1), QVariantList({QString(), QuitTip}));
}

void TestLumatipHints::deletingGivesQtsTooltipBack() {
    startProgram();
    QVERIFY(startHints());
    hints->setShowDelay(FastShowDelayMs);
    QVERIFY(restOn(save));
    // Qt still records the tooltip text, but its own tooltip is not on screen while the Lumatip
    // hint shows.
    QCOMPARE(QToolTip::text(), SaveTip);
    QVERIFY(!qtTipOnScreen());

    delete hints;
    // Deleting the hints must close every window the library made and clear its global
    // Application.
    QTRY_COMPARE(WindowCount(), 0);
    QCOMPARE(Application, nullptr);
    // Going off the window first lets the move onto Quit start a fresh tooltip through Qt.
    QCursor::setPos(OffTheWindow);
    QCursor::setPos(centreOf(quit));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QuitTip);
    QToolTip::hideText();
}

void TestLumatipHints::disablingGivesQtsTooltipBackAndEnablingTakesItAgain() {
    startProgram();
    QVERIFY(startHints());
    hints->setShowDelay(FastShowDelayMs);
    QSignalSpy hidden(hints.data(), &LumatipHints::hintHidden);
    QVERIFY(restOn(save));

    hints->setEnabled(false);
    // Disabling hides the visible hint, emitting one hintHidden, and drops the component.
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(tip(), nullptr);
    QCursor::setPos(centreOf(quit));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QuitTip);
    QToolTip::hideText();
    // Qt's tooltip must be gone before enabling, so that the next hint seen is Lumatip's.
    QTRY_VERIFY(!QToolTip::isVisible());

    hints->setEnabled(true);
    QCursor::setPos(OffTheWindow);
    QVERIFY(restOn(save));
    // Re-enabling builds a new component, which gets the show delay that was set before disabling.
    QCOMPARE(tip()->ShowDelay(), FastShowDelayMs);
    QVERIFY(!qtTipOnScreen());
}

// With nothing set, text and background reach WCAG AA's 4.5:1 on the picture the hint shows,
// whatever the palette gives.
void TestLumatipHints::defaultLookIsReadable_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(0xff, 0xff, 0xdc) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(0x31, 0x36, 0x3b) << QColor(0xfc, 0xfc, 0xfc);
    // In the last two rows the palette's own text colour does not read well against its base, so
    // the hints must choose text that does.
    QTest::newRow("dark text on dark") << QColor(0x30, 0x30, 0x30) << QColor(0x50, 0x50, 0x50);
    QTest::newRow("mid grey") << QColor(0x76, 0x76, 0x76) << QColor(0x80, 0x80, 0x80);
}

void TestLumatipHints::defaultLookIsReadable() {
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    startProgram();
    QApplication::setPalette(palette(base, text));
    QVERIFY(startHints());
    hints->setShowDelay(FastShowDelayMs);
    QVERIFY(restOn(save));
    const double contrast = measuredContrast(picture());
    QVERIFY2(contrast >= DesktopLook::MinContrast, qPrintable(QString::number(contrast)));
    // The palette's own colour where it reads well.
    if (DesktopLook::WorstContrast(text, hints->gradient()) >= DesktopLook::MinContrast)
        QCOMPARE(hints->textColor(), text);
}

// The desktop's tooltip animation and fade, as Qt has them when the hints start: the first
// picture the window shows is the finished hint where they are off.
void TestLumatipHints::firstPictureFollowsTheDesktopsEffects_data() {
    QTest::addColumn<bool>("animate");
    QTest::addColumn<bool>("fade");
    QTest::newRow("both off") << false << false;
    QTest::newRow("animation on") << true << false;
    QTest::newRow("fade on") << false << true;
    QTest::newRow("both on") << true << true;
}

void TestLumatipHints::firstPictureFollowsTheDesktopsEffects() {
    QFETCH(bool, animate);
    QFETCH(bool, fade);
    startProgram();
    // UI_General is switched on first, since the tooltip effects are read under it.
    QApplication::setEffectEnabled(Qt::UI_General, true);
    // Qt switches the animation on with the fade: the fade goes first.
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, fade);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, animate);
    QVERIFY(startHints());
    hints->setShowDelay(FastShowDelayMs);
    hints->setOpacity(1.0);

    // The hint window appears with its first picture: what it shows then is noted.
    QRect firstGeometry;
    // A value below zero means the first show has not been seen yet.
    qreal firstOpacity = -1;
    bool visibleAtOnce = false;
    // Filters the whole application for the first Show event of a hint window, whichever window
    // that is.
    struct ShowWatch : QObject {
        std::function<void(QWidget*)> seen;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && qobject_cast<THintWindow*>(watched))
                seen(static_cast<QWidget*>(watched));
            return false;
        }
    } watch;
    watch.seen = [&](QWidget* w) {
        // Only the first show is recorded; later shows leave the noted values alone.
        if (firstOpacity < 0) {
            // Where the picture stands; the window has room around it to grow.
            firstGeometry = static_cast<THintWindow*>(w)->LayeredGeometry();
            firstOpacity = w->windowOpacity();
        }
    };
    app->installEventFilter(&watch);
    // Records whether the hint window is already visible at the moment hintShown is emitted.
    connect(hints.data(), &LumatipHints::hintShown, this,
            [&] { visibleAtOnce = hintWindow(tip())->isVisible(); });
    QVERIFY(restOn(save));
    // The Show event can come after restOn returns, so the test waits for it.
    QTRY_VERIFY(firstOpacity >= 0);
    app->removeEventFilter(&watch);

    // Where the hint rests when finished, which the first geometry is compared with.
    const QRect rest(StateOf(tip()).HintLeft(), StateOf(tip()).HintTop(),
                     StateOf(tip()).HintWidth(), StateOf(tip()).HintHeight());
    // With the animation on, the first picture is not yet at the resting geometry.
    QCOMPARE(firstGeometry == rest, !animate);
    // With the fade on, the first opacity is below full, that is, below 255 on the 0–255 scale.
    QCOMPARE(qRound(firstOpacity * MaxAlpha) == MaxAlpha, !fade);
    // Neither effect: the finished hint is up as the hint is announced, and no tick follows.
    QCOMPARE(visibleAtOnce, !animate && !fade);
    // The show timer keeps running only while an effect still has steps to show.
    QCOMPARE(StateOf(tip()).ShowTimer()->Enabled(), animate || fade);
}

void TestLumatipHints::escHidesTheHintAndReachesTheFocusWidget() {
    startProgram();
    QVERIFY(startHints());
    hints->setShowDelay(FastShowDelayMs);
    edit->setFocus();
    int escapesSeen = 0;
    // Counts the Esc presses that reach the line edit, to prove that Esc is not swallowed by the
    // hints.
    struct KeyWatch : QObject {
        int* count = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                ++*count;
            return false;
        }
    } watch;
    watch.count = &escapesSeen;
    edit->installEventFilter(&watch);
    QSignalSpy hidden(hints.data(), &LumatipHints::hintHidden);
    QVERIFY(restOn(save));

    // A key other than Esc leaves the hint up and types into the edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QVERIFY(StateOf(tip()).HintWindow() != 0);
    // Esc hides the hint, emitting one hintHidden, and still reaches the edit once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(StateOf(tip()).HintWindow(), HWND(0));
    QCOMPARE(escapesSeen, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bc"));
    // Typing before and after Esc went to the edit: "a", then "bc".
    QCOMPARE(edit->text(), QStringLiteral("abc"));
    // Dismissed: it stays away while the mouse stays.
    QTest::qWait(4 * FastShowDelayMs);
    QCOMPARE(StateOf(tip()).HintWindow(), HWND(0));
    edit->removeEventFilter(&watch);
}

// As with Qt's tooltips: within the style's fall-asleep delay after a hint showed, the next
// control's hint comes without the wake-up delay.
void TestLumatipHints::nextHintComesSoonWhileTheLastIsFresh() {
    startProgram();
    QVERIFY(startHints());
    // The desktop's wake-up delay, since no delay is set in this test.
    const int wakeUp = hints->showDelay();
    QVERIFY(restOn(save));
    QElapsedTimer sinceMove;
    sinceMove.start();
    QCursor::setPos(centreOf(quit));
    QTRY_VERIFY(StateOf(tip()).HintWindow() != 0 && StateOf(tip()).Text() == QuitTip);
    // Quit's hint must come in under half the wake-up delay, which shows that it skipped that
    // delay.
    QVERIFY2(sinceMove.elapsed() < wakeUp / 2, qPrintable(QString::number(sinceMove.elapsed())));
    // The quick follow-up leaves the showDelay property itself unchanged.
    QCOMPARE(hints->showDelay(), wakeUp);
}

// Made while the QApplication is built, as a style plugin makes it: it starts with the event
// loop, and its properties are kept meanwhile.
void TestLumatipHints::createdDuringStartupStartsOnceReady() {
    // The flag is raised before the routine is registered. No QApplication exists here, because
    // cleanup destroyed the last one.
    earlyArmed = true;
    qAddPreRoutine(createEarly);
    startProgram();
    // Taken over as this test's hints, so cleanup deletes them.
    hints = earlyHints;
    QVERIFY(hints != nullptr);
    hints->setShowDelay(FastShowDelayMs);
    // No component exists until the event loop runs, even though the object exists already.
    QCOMPARE(tip(), nullptr);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QVERIFY(restOn(save));
    // The delay set before the start is kept and reaches the component once it is built.
    QCOMPARE(tip()->ShowDelay(), FastShowDelayMs);
}

// Builds main without a QApplication, which lets each test function make its own.
QTEST_APPLESS_MAIN(TestLumatipHints)
#include "tst_lumatiphints.moc"
