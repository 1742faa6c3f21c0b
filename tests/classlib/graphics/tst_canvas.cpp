#include "graphics/TBitmap.h"
#include "graphics/TextDraw.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>

using namespace classlib::win32;

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor White = 0xFFFFFF;
constexpr TColor NoPixel = -1;

void resize(TBitmap& bitmap, int width, int height) {
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
}

// While it lives, the application has a palette of colours no style uses, so that a system
// colour's value shows which role it came from.
class KnownPalette {
public:
    KnownPalette() : saved(QGuiApplication::palette()) {
        QPalette palette = saved;
        palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x12, 0x34, 0x56));
        palette.setColor(QPalette::Active, QPalette::Dark, QColor(0xAB, 0xCD, 0xEF));
        palette.setColor(QPalette::Active, QPalette::Button, QColor(0x11, 0x22, 0x33));
        palette.setColor(QPalette::Active, QPalette::Text, QColor(0x0C, 0x0B, 0x0A));
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x80, 0x90));
        palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(0xF0, 0xE0, 0xC0));
        QGuiApplication::setPalette(palette);
    }
    ~KnownPalette() { QGuiApplication::setPalette(saved); }
    KnownPalette(const KnownPalette&) = delete;
    KnownPalette& operator=(const KnownPalette&) = delete;

private:
    QPalette saved;
};

} // namespace

class TestCanvas : public QObject {
    Q_OBJECT

private slots:
    void bitmapTakesWidthThenHeight();
    void bitmapReallocatesOnlyOnSizeChange();
    void frameRectOutlinesWithBrush_data();
    void frameRectOutlinesWithBrush();
    void pixelsReadAndWrite();
    void pixelsOutsideTheBitmap();
    void systemColoursAreResolved_data();
    void systemColoursAreResolved();
    void handleSelectsFontAndTextColour();
    void handleResetsBackgroundModeAfterBrushChange();
    void shallowCopyOfTheImageIsNotPaintedOver();
    void drawingSurvivesResize();
};

void TestCanvas::bitmapTakesWidthThenHeight() {
    TBitmap bitmap;
    QVERIFY(bitmap.Image().isNull());
    bitmap.SetWidth(78);
    QCOMPARE(bitmap.Width(), 78);
    QVERIFY(bitmap.Image().isNull());
    bitmap.SetHeight(36);
    QCOMPARE(bitmap.Image().size(), QSize(78, 36));
    QCOMPARE(bitmap.Image().format(), QImage::Format_RGB32);
    resize(bitmap, 92, 50);
    QCOMPARE(bitmap.Image().size(), QSize(92, 50));
    QCOMPARE(bitmap.Canvas()->Pixels(91, 49), White);
    bitmap.SetWidth(-3);
    QCOMPARE(bitmap.Width(), 0);
    QVERIFY(bitmap.Image().isNull());
}

void TestCanvas::bitmapReallocatesOnlyOnSizeChange() {
    TBitmap bitmap;
    resize(bitmap, 40, 20);
    bitmap.Canvas()->SetPixel(3, 4, Red);
    const uchar* pixels = bitmap.Image().constBits();
    resize(bitmap, 40, 20);
    QCOMPARE(bitmap.Image().constBits(), pixels);
    QCOMPARE(bitmap.Canvas()->Pixels(3, 4), Red);
}

void TestCanvas::frameRectOutlinesWithBrush_data() {
    QTest::addColumn<TRect>("frame");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<TColor>("expected");

    const TRect whole{0, 0, 10, 8};
    QTest::newRow("top left corner") << whole << QPoint(0, 0) << Red;
    QTest::newRow("right column is Right - 1") << whole << QPoint(9, 4) << Red;
    QTest::newRow("bottom row is Bottom - 1") << whole << QPoint(5, 7) << Red;
    QTest::newRow("inside stays") << whole << QPoint(1, 1) << White;
    QTest::newRow("inner rectangle leaves the edge") << TRect{2, 2, 6, 6} << QPoint(1, 1) << White;
    QTest::newRow("inner rectangle: its right column") << TRect{2, 2, 6, 6} << QPoint(5, 3) << Red;
    QTest::newRow("inner rectangle: right of it") << TRect{2, 2, 6, 6} << QPoint(6, 3) << White;
    QTest::newRow("clipped by the bitmap") << TRect{-5, -5, 5, 5} << QPoint(4, 2) << Red;
    QTest::newRow("clipped: inside stays") << TRect{-5, -5, 5, 5} << QPoint(0, 0) << White;
    QTest::newRow("empty rectangle draws nothing") << TRect{3, 3, 3, 7} << QPoint(3, 3) << White;
}

void TestCanvas::frameRectOutlinesWithBrush() {
    QFETCH(TRect, frame);
    QFETCH(QPoint, probe);
    QFETCH(TColor, expected);

    TBitmap bitmap;
    resize(bitmap, 10, 8);
    bitmap.Canvas()->Brush()->SetColor(Red);
    bitmap.Canvas()->FrameRect(frame);
    QCOMPARE(bitmap.Canvas()->Pixels(probe.x(), probe.y()), expected);
}

void TestCanvas::pixelsReadAndWrite() {
    TBitmap bitmap;
    resize(bitmap, 4, 4);
    bitmap.Canvas()->SetPixel(1, 2, 0x00123456);
    QCOMPARE(bitmap.Canvas()->Pixels(1, 2), 0x00123456);
    // The image holds 0xAARRGGBB; the canvas speaks 0x00BBGGRR.
    QCOMPARE(bitmap.Image().pixel(1, 2), 0xFF563412u);
}

void TestCanvas::pixelsOutsideTheBitmap() {
    TBitmap bitmap;
    QCOMPARE(bitmap.Canvas()->Pixels(0, 0), NoPixel);
    bitmap.Canvas()->SetPixel(0, 0, Red);
    resize(bitmap, 4, 4);
    for (const QPoint p : {QPoint(-1, 0), QPoint(4, 0), QPoint(0, -1), QPoint(0, 4)}) {
        bitmap.Canvas()->SetPixel(p.x(), p.y(), Red);
        QCOMPARE(bitmap.Canvas()->Pixels(p.x(), p.y()), NoPixel);
    }
    QCOMPARE(bitmap.Canvas()->Pixels(3, 3), White);
}

void TestCanvas::systemColoursAreResolved_data() {
    QTest::addColumn<TColor>("color");
    QTest::addColumn<TColor>("expected");
    // The colours of KnownPalette, as 0x00BBGGRR.
    QTest::newRow("highlight") << clHighlight << TColor(0x563412);
    QTest::newRow("button shadow") << clBtnShadow << TColor(0xEFCDAB);
    QTest::newRow("button face") << clBtnFace << TColor(0x332211);
    QTest::newRow("window text") << clWindowText << TColor(0x0A0B0C);
    QTest::newRow("grey text is the disabled text") << clGrayText << TColor(0x908070);
    QTest::newRow("info background") << clInfoBk << TColor(0xC0E0F0);
    QTest::newRow("plain colour stays") << TColor(0x123456) << TColor(0x123456);
}

void TestCanvas::systemColoursAreResolved() {
    QFETCH(TColor, color);
    QFETCH(TColor, expected);
    const KnownPalette palette;
    QCOMPARE(ColorToRGB(color), expected);
    TBitmap bitmap;
    resize(bitmap, 4, 4);
    bitmap.Canvas()->SetPixel(0, 0, color);
    QCOMPARE(bitmap.Canvas()->Pixels(0, 0), expected);
    bitmap.Canvas()->Brush()->SetColor(color);
    bitmap.Canvas()->FrameRect(TRect{1, 1, 4, 4});
    QCOMPARE(bitmap.Canvas()->Pixels(3, 3), expected);
}

void TestCanvas::handleSelectsFontAndTextColour() {
    TBitmap bitmap;
    TFont font;
    font.SetHeight(-20);
    font.SetColor(clHighlight);
    bitmap.Canvas()->SetFont(font);
    font.SetHeight(-30); // the canvas took a copy
    HDC dc = bitmap.Canvas()->Handle();
    QCOMPARE(dc->Font().pixelSize(), 20);
    QCOMPARE(dc->TextColor(), ColorToRGB(clHighlight));

    bitmap.Canvas()->Font()->SetColor(Blue);
    QCOMPARE(bitmap.Canvas()->Handle()->TextColor(), Blue);
}

void TestCanvas::handleResetsBackgroundModeAfterBrushChange() {
    TBitmap bitmap;
    TCanvas* canvas = bitmap.Canvas();
    QCOMPARE(canvas->Handle()->BkMode(), OPAQUE);

    QCOMPARE(SetBkMode(canvas->Handle(), TRANSPARENT), OPAQUE);
    QCOMPARE(canvas->Handle()->BkMode(), TRANSPARENT);
    canvas->SetFont(TFont());
    QCOMPARE(canvas->Handle()->BkMode(), TRANSPARENT);

    canvas->Brush()->SetColor(clBtnFace);
    HDC dc = canvas->Handle();
    QCOMPARE(dc->BkMode(), OPAQUE);
    QCOMPARE(dc->BkColor(), ColorToRGB(clBtnFace));
    QCOMPARE(SetBkMode(dc, 7), 0);
    QCOMPARE(SetBkMode(nullptr, TRANSPARENT), 0);
}

void TestCanvas::shallowCopyOfTheImageIsNotPaintedOver() {
    TBitmap bitmap;
    resize(bitmap, 60, 30);
    TRect rect{0, 0, 60, 30};
    DrawTextA(bitmap.Canvas()->Handle(), "Hi", -1, &rect, 0); // leaves the painter active
    const QImage kept = bitmap.Image();                       // shares the pixels
    const QImage keptPixels = kept.copy();

    bitmap.Canvas()->Brush()->SetColor(Red);
    bitmap.Canvas()->FillRect(TRect{0, 0, 60, 30});
    DrawTextA(bitmap.Canvas()->Handle(), "Hi", -1, &rect, 0);
    QCOMPARE(kept, keptPixels);
    QCOMPARE(bitmap.Canvas()->Pixels(59, 29), Red);
    int textPixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            textPixels += bitmap.Canvas()->Pixels(x, y) != Red ? 1 : 0;
    QVERIFY(textPixels > 0); // the second text went into the bitmap
}

void TestCanvas::drawingSurvivesResize() {
    TBitmap bitmap;
    for (int size = 10; size <= 40; size += 10) {
        resize(bitmap, size, size);
        TRect rect{0, 0, size, size};
        SetBkMode(bitmap.Canvas()->Handle(), OPAQUE);
        bitmap.Canvas()->Brush()->SetColor(Blue);
        DrawTextA(bitmap.Canvas()->Handle(), "W", -1, &rect, 0);
        QCOMPARE(bitmap.Canvas()->Pixels(0, 0), Blue);
    }
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
