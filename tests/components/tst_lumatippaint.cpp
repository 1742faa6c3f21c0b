#include "DemoLooks.h"
#include "LumatipFixture.h"

#include "HintLayout.h"
#include "TZelvarGradient.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "graphics/TFont.h"
#include "graphics/TextDraw.h"
#include "windows/WindowApi.h"

#include <QFontMetrics>
#include <QImage>
#include <QtTest>

using namespace classlib::win32;

namespace {

const std::string edit1Hint = "\x95"
                              "Edit1\x95"
                              "This is Edit1";

QRgb rgbOf(TColor color) {
    const auto c = static_cast<std::uint32_t>(color);
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor colorOf(QRgb rgb) {
    return qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16;
}

// The gradient alone at W x H, the background the painter starts from.
QImage backgroundOf(const TLumatip& tip, int width, int height) {
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    tip.BkGradient()->Draw(bitmap.Canvas()->Handle(), 0, 0, width, height);
    return bitmap.Image().copy();
}

// Where the picture differs from its background inside the frame: the text.
QRect textBounds(const QImage& picture, const QImage& background) {
    QRect bounds;
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = 2; x < picture.width() - 2; ++x)
            if (picture.pixel(x, y) != background.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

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

private:
    std::unique_ptr<TApplication> app;
};

void TestLumatipPaint::initTestCase() {
    app = std::make_unique<TApplication>();
    Application->Initialize();
}

void TestLumatipPaint::cleanup() {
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
    const int headerLine = header.ascent() + header.descent();
    const int bodyLine = body.ascent() + body.descent();
    QCOMPARE(tip.HeaderHeight(), headerLine);
    QCOMPARE(tip.FullHeight(), headerLine + bodyLine + HintLayout::Margin);
    QCOMPARE(tip.FullWidth(), body.horizontalAdvance("This is Edit1") + HintLayout::Margin);
    QCOMPARE(tip.HintWidth(), tip.FullWidth());

    // A long body wraps at 1024 pixels, so the hint is never wider than 1032.
    Application->SetHint(std::string());
    std::string longBody = "\x95H\x95";
    for (int i = 0; i < 400; ++i)
        longBody += "word ";
    f.requestHint(longBody);
    QVERIFY(tip.FullWidth() <= HintLayout::MeasuringWidth + HintLayout::Margin);
    QVERIFY(tip.FullHeight() > 3 * bodyLine);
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
    const int w = 78 + 2 * inset;
    const int h = 36 + 2 * inset;
    tip.PaintHDC(w, h, inset, inset);
    const QImage picture = tip.Bitmap()->Image();
    QCOMPARE(picture.size(), QSize(w, h));
    const QRgb frame = rgbOf(demoRectColor);
    for (int x = 0; x < w; ++x) {
        QCOMPARE(picture.pixel(x, 0), frame);
        QCOMPARE(picture.pixel(x, h - 1), frame);
    }
    for (int y = 0; y < h; ++y) {
        QCOMPARE(picture.pixel(0, y), frame);
        QCOMPARE(picture.pixel(w - 1, y), frame);
    }
    const QImage background = backgroundOf(tip, w, h);
    for (const QPoint corner :
         {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, h - 2), QPoint(w - 2, h - 2)}) {
        const TColor expected = BlendColor(colorOf(background.pixel(corner)), demoRectColor, 150);
        QCOMPARE(picture.pixel(corner), rgbOf(expected));
    }
    QCOMPARE(picture.pixel(2, 1), background.pixel(2, 1));
    const QRect text = textBounds(picture, background);
    QVERIFY(text.left() >= inset + 4);
    QVERIFY(text.top() >= inset + 4);
}

void TestLumatipPaint::insetMovesOnlyTheText() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    f.requestHint(edit1Hint);
    const int w = tip.HintWidth();
    const int h = tip.HintHeight();
    tip.PaintHDC(w, h, 0, 0);
    const QRect atRest = textBounds(tip.Bitmap()->Image(), backgroundOf(tip, w, h));
    tip.PaintHDC(w + 14, h + 14, 7, 7);
    const QRect swollen = textBounds(tip.Bitmap()->Image(), backgroundOf(tip, w + 14, h + 14));
    QVERIFY(!atRest.isEmpty());
    QCOMPARE(swollen, atRest.translated(7, 7));
    // Header on top, body below it: text reaches below the header's line.
    QVERIFY(atRest.bottom() > tip.HeaderHeight() + 4);
}

void TestLumatipPaint::collapsedHintShowsHeaderWithSuffixOnly() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    tip.SetSmart(true);
    f.requestHint(edit1Hint);
    QVERIFY(!tip.Expanded());
    const int w = tip.FullWidth();
    const int h = tip.FullHeight();
    tip.PaintHDC(w, h, 0, 0); // collapsed, painted at the full size: no body below the header
    const QRect collapsed = textBounds(tip.Bitmap()->Image(), backgroundOf(tip, w, h));
    QVERIFY(collapsed.bottom() < tip.HeaderHeight() + 4);
    const QFontMetrics header(tip.HeaderFont()->ToQFont());
    QVERIFY(collapsed.right() > 4 + header.horizontalAdvance("Edit1"));

    tip.OnExpandTimer(nullptr);
    tip.PaintHDC(w, h, 0, 0);
    const QRect expanded = textBounds(tip.Bitmap()->Image(), backgroundOf(tip, w, h));
    QVERIFY(expanded.bottom() > tip.HeaderHeight() + 4);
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
    tip.PaintHDC(40, 30, 0, 0);
    const QImage picture = tip.Bitmap()->Image();
    const QImage background = backgroundOf(tip, 40, 30);
    QCOMPARE(picture.pixel(0, 0), showRect ? rgbOf(demoRectColor) : background.pixel(0, 0));
    QCOMPARE(picture.pixel(1, 1), background.pixel(1, 1));
    QCOMPARE(picture.pixel(38, 28), background.pixel(38, 28));
}

void TestLumatipPaint::systemColourFrameFollowsThePalette() {
    LumatipFixture f;
    TLumatip& tip = *f.tip;
    styleAsDemo(tip);
    tip.SetRectColor(clHighlight);
    f.requestHint("x");
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    QGuiApplication::setPalette(palette);
    tip.PaintHDC(40, 30, 0, 0);
    const QImage background = backgroundOf(tip, 40, 30);
    QCOMPARE(tip.Bitmap()->Image().pixel(0, 5), qRgb(0, 0, 255));
    QCOMPARE(tip.Bitmap()->Image().pixel(1, 1),
             rgbOf(BlendColor(colorOf(background.pixel(1, 1)), 0xFF0000, 150)));
}

QTEST_MAIN(TestLumatipPaint)
#include "tst_lumatippaint.moc"
