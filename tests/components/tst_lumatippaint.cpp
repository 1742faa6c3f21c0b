/*
 * Paints a lumatip hint into its bitmap and checks the pixels: the one-pixel frame, the blended
 * corner pixels, where the text lands, how an inset or a device pixel ratio changes the picture,
 * and that rich text is parsed and laid out no more often than expected. Each test builds a
 * LumatipFixture, usually styles the tip as the demo does, requests a hint, calls PaintHDC with a
 * size and inset, and reads the result from StateOf(tip).Bitmap(). Text is found by comparing the
 * picture with backgroundOf, the gradient alone, so both must be drawn at the same size and ratio.
 * cleanup clears the application hint after every test and expects no window left, so a test that
 * leaves a hint open fails there.
 */
#include "Crispness.h"
#include "DemoLooks.h"
#include "LumatipFixture.h"

#include "HintLayout.h"
#include "TZelvarGradient.h"
#include "graphics/QtTextCache.h"
#include "graphics/QtTextDraw.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "graphics/TDeviceContext.h"
#include "graphics/TFont.h"
#include "graphics/TextDraw.h"
#include "windows/WindowApi.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QtTest>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

// A hint with a header and a body split by the \x95 byte: the header is Edit1 and the body "This
// is Edit1", which the measuring test uses for the width.
const std::string edit1Hint = "\x95"
                              "Edit1\x95"
                              "This is Edit1";

// TColor keeps red in the low byte and blue in bits 16..23, the reverse of QRgb; for example
// 0x0000FF gives qRgb(255, 0, 0).
QRgb rgbOf(TColor color) {
    const auto c = static_cast<std::uint32_t>(color);
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Inverse of rgbOf; the alpha of the QRgb is dropped.
TColor colorOf(QRgb rgb) {
    return qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16;
}

// The gradient alone at W x H (at a device pixel ratio), the background the painter starts from.
QImage backgroundOf(const TLumatip& tip, int width, int height, qreal ratio = 1.0) {
    // The ratio is set before the size, the same order the tests use for the tip's own bitmap
    // before PaintHDC sizes it.
    TBitmap bitmap;
    bitmap.SetDevicePixelRatio(ratio);
    bitmap.SetSize(width, height);
    tip.BkGradient()->Draw(bitmap.Canvas()->Handle(), 0, 0, width, height);
    // copy() gives a deep copy, so the image outlives the local bitmap destroyed on return.
    return bitmap.Image().copy();
}

// Where the picture differs from its background inside the frame and the softened corners (the
// outer `border` pixels): the text.
QRect textBounds(const QImage& picture, const QImage& background, int border = 2) {
    // An empty QRect united with each differing pixel grows to their bounding box; if nothing
    // differs it stays empty, which insetMovesOnlyTheText checks against.
    QRect bounds;
    // With the default border of 2 this skips the frame and the softened pixels at (1, 1) and its
    // mirrors.
    for (int y = border; y < picture.height() - border; ++y)
        for (int x = border; x < picture.width() - border; ++x)
            if (picture.pixel(x, y) != background.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestLumatipPaint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void measuresWithTheComponentsFonts();
    void paintsFrameAndSoftenedCorners_data();
    void paintsFrameAndSoftenedCorners();
    void insetMovesOnlyTheText();
    void collapsedHintShowsHeaderWithSuffixOnly();
    void frameOptions_data();
    void frameOptions();
    void systemColourFrameFollowsThePalette();
    void paintsAtTheDevicePixelRatio_data();
    void paintsAtTheDevicePixelRatio();
    void textIsDrawnAtDeviceResolution();
    void ratioFollowsTheScreenUnderTheCursor();
    void richTextIsParsedOncePerHint_data();
    void richTextIsParsedOncePerHint();

private:
    // Owns the application for the whole run; initTestCase creates it and then calls
    // Application->Initialize().
    std::unique_ptr<TApplication> app;
};

void TestLumatipPaint::initTestCase() {
    app = std::make_unique<TApplication>();
    Application->Initialize();
}

void TestLumatipPaint::cleanup() {
    // Clearing the hint first lets its window close before the check that no window is left over.
    Application->SetHint(std::string());
    QCOMPARE(WindowCount(), 0);
}

void TestLumatipPaint::measuresWithTheComponentsFonts() {
    LumatipFixture f;
    styleAsDemo(*f.tip);
    f.requestHint(edit1Hint);
    const TLumatip& tip = *f.tip;
    const QFontMetrics header(tip.HeaderFont()->ToQFont());
    const QFontMetrics body(tip.TextFont()->ToQFont());
    // A line is ascent plus descent, the height the component is expected to give each font's
    // line.
    const int headerLine = header.ascent() + header.descent();
    const int bodyLine = body.ascent() + body.descent();
    QCOMPARE(StateOf(tip).HeaderHeight(), headerLine);
    // One header line, one body line and the layout margin.
    QCOMPARE(StateOf(tip).FullHeight(), headerLine + bodyLine + HintLayout::Margin);
    // The width comes from the body text, the wider of the two lines, plus the margin.
    QCOMPARE(StateOf(tip).FullWidth(),
             body.horizontalAdvance("This is Edit1") + HintLayout::Margin);
    // The hint is shown at its full width here.
    QCOMPARE(StateOf(tip).HintWidth(), StateOf(tip).FullWidth());

    // A long body wraps at 1024 pixels, so the hint is never wider than 1032.
    Application->SetHint(std::string());
    // Header H and a body of 400 words, 2000 characters, far wider than the measuring width.
    std::string longBody = "\x95H\x95";
    for (int i = 0; i < 400; ++i)
        longBody += "word ";
    f.requestHint(longBody);
    QVERIFY(StateOf(tip).FullWidth() <= HintLayout::MeasuringWidth + HintLayout::Margin);
    // The wrapping shows in the height: more than three body lines.
    QVERIFY(StateOf(tip).FullHeight() > 3 * bodyLine);
}

void TestLumatipPaint::paintsFrameAndSoftenedCorners_data() {
    QTest::addColumn<int>("inset");
    QTest::newRow("inset 0") << 0;
    QTest::newRow("inset 7") << 7;
}

void TestLumatipPaint::paintsFrameAndSoftenedCorners() {
    QFETCH(int, inset);
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    f.requestHint(edit1Hint);
    // A fixed 78 x 36, not the measured size; the inset adds 2 * inset to each axis, 92 x 50 for
    // inset 7.
    const int w = 78 + 2 * inset;
    const int h = 36 + 2 * inset;
    tip.PaintHDC(w, h, inset, inset);
    const QImage picture = StateOf(tip).Bitmap()->Image();
    QCOMPARE(picture.size(), QSize(w, h));
    const QRgb frame = rgbOf(demoRectColor);
    // The frame stays on the outer edges whatever the inset.
    for (int x = 0; x < w; ++x) {
        QCOMPARE(picture.pixel(x, 0), frame);
        QCOMPARE(picture.pixel(x, h - 1), frame);
    }
    for (int y = 0; y < h; ++y) {
        QCOMPARE(picture.pixel(0, y), frame);
        QCOMPARE(picture.pixel(w - 1, y), frame);
    }
    const QImage background = backgroundOf(tip, w, h);
    // Each pixel diagonally inside a frame corner is the gradient blended toward the frame colour
    // with weight 150.
    for (const QPoint corner :
         {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, h - 2), QPoint(w - 2, h - 2)}) {
        const TColor expected = BlendColor(colorOf(background.pixel(corner)), demoRectColor, 150);
        QCOMPARE(picture.pixel(corner), rgbOf(expected));
    }
    // Only that corner pixel is softened: its neighbour on the same row shows the plain gradient.
    QCOMPARE(picture.pixel(2, 1), background.pixel(2, 1));
    const QRect text = textBounds(picture, background);
    // The text starts at least 4 pixels past the inset on both axes.
    QVERIFY(text.left() >= inset + 4);
    QVERIFY(text.top() >= inset + 4);
}

void TestLumatipPaint::insetMovesOnlyTheText() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    f.requestHint(edit1Hint);
    const int w = StateOf(tip).HintWidth();
    const int h = StateOf(tip).HintHeight();
    // Paints at the hint's own size with no inset, then 7 pixels larger on every side with inset
    // 7.
    tip.PaintHDC(w, h, 0, 0);
    const QRect atRest = textBounds(StateOf(tip).Bitmap()->Image(), backgroundOf(tip, w, h));
    tip.PaintHDC(w + 14, h + 14, 7, 7);
    const QRect swollen =
        textBounds(StateOf(tip).Bitmap()->Image(), backgroundOf(tip, w + 14, h + 14));
    QVERIFY(!atRest.isEmpty());
    // The text box moves by exactly the inset and keeps its size.
    QCOMPARE(swollen, atRest.translated(7, 7));
    // Header on top, body below it: text reaches below the header's line.
    QVERIFY(atRest.bottom() > StateOf(tip).HeaderHeight() + 4);
}

void TestLumatipPaint::collapsedHintShowsHeaderWithSuffixOnly() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    // A smart hint starts collapsed, as the next check confirms.
    tip.SetSmart(true);
    f.requestHint(edit1Hint);
    QVERIFY(!StateOf(tip).Expanded());
    const int w = StateOf(tip).FullWidth();
    const int h = StateOf(tip).FullHeight();
    tip.PaintHDC(w, h, 0, 0); // collapsed, painted at the full size: no body below the header
    const QRect collapsed = textBounds(StateOf(tip).Bitmap()->Image(), backgroundOf(tip, w, h));
    // Nothing is drawn below the header line plus the 4-pixel text offset.
    QVERIFY(collapsed.bottom() < StateOf(tip).HeaderHeight() + 4);
    const QFontMetrics header(tip.HeaderFont()->ToQFont());
    // The text reaches past the header's own width, so something follows the header on its line.
    QVERIFY(collapsed.right() > 4 + header.horizontalAdvance("Edit1"));

    // Calling the expand timer's handler directly expands the hint without waiting for the timer.
    tip.OnExpandTimer(nullptr);
    tip.PaintHDC(w, h, 0, 0);
    const QRect expanded = textBounds(StateOf(tip).Bitmap()->Image(), backgroundOf(tip, w, h));
    QVERIFY(expanded.bottom() > StateOf(tip).HeaderHeight() + 4);
}

void TestLumatipPaint::frameOptions_data() {
    QTest::addColumn<bool>("showRect");
    QTest::addColumn<bool>("round");
    QTest::newRow("no frame, round ignored") << false << true;
    QTest::newRow("frame with square corners") << true << false;
}

void TestLumatipPaint::frameOptions() {
    QFETCH(bool, showRect);
    QFETCH(bool, round);
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    tip.SetShowRect(showRect);
    tip.SetRound(round);
    f.requestHint("x");
    // In a 40 x 30 picture (1, 1) and (38, 28) are the pixels a rounded frame would blend.
    tip.PaintHDC(40, 30, 0, 0);
    const QImage picture = StateOf(tip).Bitmap()->Image();
    const QImage background = backgroundOf(tip, 40, 30);
    // The outer pixel is frame colour only when the frame is shown.
    QCOMPARE(picture.pixel(0, 0), showRect ? rgbOf(demoRectColor) : background.pixel(0, 0));
    // Neither row softens a corner: without a frame the round setting has no effect, and square
    // corners leave the gradient.
    QCOMPARE(picture.pixel(1, 1), background.pixel(1, 1));
    QCOMPARE(picture.pixel(38, 28), background.pixel(38, 28));
}

void TestLumatipPaint::systemColourFrameFollowsThePalette() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    // clHighlight is resolved from the palette at paint time, so the palette set after the hint
    // was requested still takes effect.
    tip.SetRectColor(clHighlight);
    f.requestHint("x");
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    QGuiApplication::setPalette(palette);
    tip.PaintHDC(40, 30, 0, 0);
    const QImage background = backgroundOf(tip, 40, 30);
    // A left-edge frame pixel away from the corner takes the palette's blue.
    QCOMPARE(StateOf(tip).Bitmap()->Image().pixel(0, 5), qRgb(0, 0, 255));
    QCOMPARE(StateOf(tip).Bitmap()->Image().pixel(1, 1),
             rgbOf(BlendColor(colorOf(background.pixel(1, 1)), 0xFF0000, 150)));
}

void TestLumatipPaint::paintsAtTheDevicePixelRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("deviceSize");
    QTest::addColumn<QRect>("inside");     // the device pixels inside the frame
    QTest::addColumn<QRect>("nearCorner"); // the device pixels of (1, 1) and of (W - 2, H - 2)
    QTest::addColumn<QRect>("farCorner");

    // A 78 x 36 hint; a logical edge x lies on the device edge round(x * ratio).
    QTest::newRow("1") << 1.0 << QSize(78, 36) << QRect(QPoint(1, 1), QPoint(76, 34))
                       << QRect(1, 1, 1, 1) << QRect(76, 34, 1, 1);
    // 78 x 1.25 = 97.5 rounds to 98 and 36 x 1.25 = 45. Logical pixel 1 spans device edges
    // round(1.25) = 1 to round(2.5) = 3, a 2 x 2 block at (1, 1); logical 76 spans round(95) = 95
    // to round(96.25) = 96, a single pixel.
    QTest::newRow("1.25") << 1.25 << QSize(98, 45) << QRect(QPoint(1, 1), QPoint(95, 43))
                          << QRect(1, 1, 2, 2) << QRect(95, 43, 1, 1);
    // At 1.5 the blocks swap: logical 1 is device 2 alone (edges 2 to 3), logical 76 is device
    // 114..115 (edges 114 to 116), and the inside ends at 115, before edge round(77 x 1.5) = 116.
    QTest::newRow("1.5") << 1.5 << QSize(117, 54) << QRect(QPoint(2, 2), QPoint(115, 52))
                         << QRect(2, 2, 1, 1) << QRect(114, 51, 2, 2);
    QTest::newRow("2") << 2.0 << QSize(156, 72) << QRect(QPoint(2, 2), QPoint(153, 69))
                       << QRect(2, 2, 2, 2) << QRect(152, 68, 2, 2);
}

// Sizes stay logical: the frame is one logical pixel on every side and each softened corner
// covers all the device pixels of its logical pixel.
void TestLumatipPaint::paintsAtTheDevicePixelRatio() {
    QFETCH(qreal, ratio);
    QFETCH(QSize, deviceSize);
    QFETCH(QRect, inside);
    QFETCH(QRect, nearCorner);
    QFETCH(QRect, farCorner);
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    f.requestHint(edit1Hint);
    // The ratio goes on the tip's bitmap before painting; PaintHDC still takes the logical 78 x
    // 36.
    StateOf(tip).Bitmap()->SetDevicePixelRatio(ratio);
    tip.PaintHDC(78, 36, 0, 0);
    const QImage& picture = StateOf(tip).Bitmap()->Image();
    QCOMPARE(picture.size(), deviceSize);
    QCOMPARE(picture.devicePixelRatio(), ratio);

    const QRgb frame = rgbOf(demoRectColor);
    // Every device pixel outside `inside` must be frame, so the frame covers whole logical pixels
    // on all sides.
    for (int y = 0; y < deviceSize.height(); ++y)
        for (int x = 0; x < deviceSize.width(); ++x)
            if (!inside.contains(x, y) && picture.pixel(x, y) != frame)
                QFAIL(qPrintable(QStringLiteral("frame pixel (%1, %2) missing").arg(x).arg(y)));
    // And it is no thicker: the first and last device pixels inside are not frame.
    QVERIFY(picture.pixel(inside.left(), inside.center().y()) != frame);
    QVERIFY(picture.pixel(inside.right(), inside.center().y()) != frame);

    // The gradient at the same ratio, read per logical pixel through Pixels(x, y) and per device
    // pixel through Image().
    TBitmap background;
    background.SetDevicePixelRatio(ratio);
    background.SetSize(78, 36);
    tip.BkGradient()->Draw(background.Canvas()->Handle(), 0, 0, 78, 36);
    const QPoint logicalCorners[] = {QPoint(1, 1), QPoint(76, 34)};
    const QRect deviceCorners[] = {nearCorner, farCorner};
    for (int i = 0; i < 2; ++i) {
        const QPoint at = logicalCorners[i];
        // One expected colour per logical corner, so every device pixel of its block must match it
        // exactly.
        const QRgb blended = rgbOf(BlendColor(background.Canvas()->Pixels(at.x(), at.y()),
                                              demoRectColor, HintLayout::CornerWeight));
        const QRect block = deviceCorners[i];
        for (int y = block.top(); y <= block.bottom(); ++y)
            for (int x = block.left(); x <= block.right(); ++x)
                QCOMPARE(picture.pixel(x, y), blended);
        // Beside it, towards the middle, the gradient shows again.
        const QPoint beside =
            i == 0 ? QPoint(block.right() + 1, block.top()) : QPoint(block.left() - 1, block.top());
        QCOMPARE(picture.pixel(beside), background.Image().pixel(beside));
    }
}

// At ratio 2 the text is drawn in device pixels, not as a 1x picture scaled up: few of its
// non-flat 2x2 blocks are one colour, where a scaled-up picture has them all one colour.
void TestLumatipPaint::textIsDrawnAtDeviceResolution() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    f.requestHint(edit1Hint);
    const int w = StateOf(tip).HintWidth();
    const int h = StateOf(tip).HintHeight();
    // The text area at ratio 2: the hint less the text inset on each side, in device pixels.
    const QRect text(2 * HintLayout::TextInset, 2 * HintLayout::TextInset,
                     2 * (w - 2 * HintLayout::TextInset), 2 * (h - 2 * HintLayout::TextInset));

    tip.PaintHDC(w, h, 0, 0);
    // scaled() with its default fast transformation turns each 1x pixel into a 2 x 2 block of one
    // colour, the reference for a picture scaled up.
    const QImage scaledUp = StateOf(tip).Bitmap()->Image().scaled(2 * w, 2 * h);
    const BlockCount blocky = countBlocks(scaledUp, text);
    // Enough non-flat blocks for the share to mean something.
    QVERIFY(blocky.NonFlat > 50);
    QCOMPARE(blocky.Share(), 1.0);

    // The same hint painted again, now at ratio 2.
    StateOf(tip).Bitmap()->SetDevicePixelRatio(2);
    tip.PaintHDC(w, h, 0, 0);
    const BlockCount sharp = countBlocks(StateOf(tip).Bitmap()->Image(), text);
    QVERIFY2(sharp.Share() < 0.6, qPrintable(QString::number(sharp.Share())));
    // The text keeps its logical place: it starts at the text inset, in device pixels twice it.
    const QRect drawn = textBounds(StateOf(tip).Bitmap()->Image(), backgroundOf(tip, w, h, 2), 4);
    QVERIFY(drawn.left() >= 2 * HintLayout::TextInset);
    // The text starts within 2 device pixels of twice the inset.
    QVERIFY(drawn.left() <= 2 * HintLayout::TextInset + 2);
}

// The component paints at the ratio of the screen the hint shows on (the offscreen platform's is
// 1 unless QT_SCALE_FACTOR says otherwise).
void TestLumatipPaint::ratioFollowsTheScreenUnderTheCursor() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    // A ratio of 3 set beforehand must be replaced when the hint is requested.
    StateOf(tip).Bitmap()->SetDevicePixelRatio(3);
    f.requestHint(edit1Hint);
    QCOMPARE(StateOf(tip).Bitmap()->DevicePixelRatio(),
             QGuiApplication::primaryScreen()->devicePixelRatio());
}

void TestLumatipPaint::richTextIsParsedOncePerHint_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("smart");
    // depth opening tags, the word, then depth closing tags.
    const auto nested = [](const QString& tag, int depth) {
        return QStringLiteral("<%1>").arg(tag).repeated(depth) + QStringLiteral("deep") +
               QStringLiteral("</%1>").arg(tag).repeated(depth);
    };
    // Deeply nested markup: 300 spans, or 100 divs, around one word.
    QTest::newRow("nested spans") << "<b>Bold</b> " + nested("span", 300) << false;
    QTest::newRow("nested divs") << "<b>Bold</b>" + nested("div", 100) << false;
    QTest::newRow("header, smart")
        << QStringLiteral("\u2022<b>Head</b>\u2022<i>body</i><br>line") << true;
    QTest::newRow("table") << QStringLiteral("<table width=\"100%\"><tr><td>a</td><td>b</td></tr>"
                                             "</table><p align=\"center\">centred</p>")
                           << false;
}

// A rich hint is parsed once, and its growth draws the document laid out for it without laying
// it out again; what assistive technology reads comes from that document too.
void TestLumatipPaint::richTextIsParsedOncePerHint() {
    QFETCH(QString, html);
    QFETCH(bool, smart);
    // Ticks the show animation's growth takes: AnimStart divided by AnimStepSize.
    constexpr int GrowthTicks = HintLayout::AnimStart / HintLayout::AnimStepSize;
    LumatipFixture f;
    f.tip->SetSmart(smart);
    f.tip->SetExpandDelay(1);
    // The text cache of the canvas the tip paints on, which counts built documents and layouts.
    const QtTextCache& texts = StateOf(f.tip).Bitmap()->Canvas()->Handle()->QtTexts();
    // Taken before the hint is set, so the last check counts only this hint's documents.
    const std::uint64_t documents = texts.DocumentsBuilt();
    Application->SetHintText(html, THintDialect::Qt);
    f.raiseShowHint();
    f.tick();
    // Baseline after the first tick, once the hint is shown and laid out.
    const std::uint64_t layouts = texts.Layouts();
    f.tick(GrowthTicks);
    // Growing through every tick adds no layout.
    QCOMPARE(texts.Layouts(), layouts);
    // Expanded, a smart hint lays its body out at the hint's width once, and then no more.
    if (smart)
        f.tip->OnExpandTimer(nullptr);
    // New baseline after any expansion; painting at every swell inset must add none.
    const std::uint64_t expanded = texts.Layouts();
    for (int inset = 0; inset < HintLayout::AnimSwell; ++inset)
        f.tip->PaintHDC(StateOf(f.tip).HintWidth() + 2 * inset,
                        StateOf(f.tip).HintHeight() + 2 * inset, inset, inset);
    QCOMPARE(texts.Layouts(), expanded);
    // Exactly one document was built for the whole sequence.
    QCOMPARE(texts.DocumentsBuilt(), documents + 1);

    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(WindowWidget(StateOf(f.tip).HintWindow()));
    QVERIFY(accessible != nullptr);
    // The accessible name equals AccessibleQtText of the tip's header and the body's plain text.
    QCOMPARE(accessible->text(QAccessible::Name),
             HintLayout::AccessibleQtText(StateOf(f.tip).Header(),
                                          QtPlainText(StateOf(f.tip).Text(), true)));
}

QTEST_MAIN(TestLumatipPaint)
#include "tst_lumatippaint.moc"
