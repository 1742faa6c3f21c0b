/*
 * Checks the bitmap and its canvas. A TBitmap holds a QImage that stays null until both width and
 * height are set, and again after a size falls to zero. Its Canvas reads and writes colours as
 * 0x00BBGGRR, and system colours are resolved through the application palette. The tests cover
 * allocation and reuse of pixels and FrameRect's edge pixels. They also cover pixel access inside
 * and outside the image, conversion to and from QColor, and the device context from Handle() with
 * its font, text colour and background mode. The last tests cover device pixel ratios, where the
 * image holds more device pixels than its logical size.
 */
#include "graphics/TBitmap.h"
#include "graphics/TextDraw.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>

#include <cmath>

using namespace classlib;
using namespace classlib::win32;

namespace {

// Canvas order puts red in the low byte and blue in the third.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor White = 0xFFFFFF;
// What Pixels returns for a point with no pixel behind it.
constexpr TColor NoPixel = -1;

// Width is set before height, the order in which the first test shows the image being allocated.
void resize(TBitmap& bitmap, int width, int height) {
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
}

// While it lives, the application has a palette of colours no style uses, so that a system
// colour's value shows which role it came from.
class KnownPalette {
public:
    // Keeps the current palette so that the destructor can put it back. Copying is deleted, so
    // only one object restores it.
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
    void qtColoursConvertBothWays_data();
    void qtColoursConvertBothWays();
    void handleSelectsFontAndTextColour();
    void handleResetsBackgroundModeAfterBrushChange();
    void shallowCopyOfTheImageIsNotPaintedOver();
    void drawingSurvivesResize();
    void deviceRatioCoversDevicePixels_data();
    void deviceRatioCoversDevicePixels();
    void deviceRatioReallocatesOnlyOnChange();
};

// A fresh image is RGB32 and white, down to its far corner (91, 49) after a resize. A negative
// width is stored as 0 and frees the image.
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

// Setting the same size again keeps the same pixel buffer, shown by equal constBits, so earlier
// drawing stays.
void TestCanvas::bitmapReallocatesOnlyOnSizeChange() {
    TBitmap bitmap;
    resize(bitmap, 40, 20);
    bitmap.Canvas()->SetPixel(3, 4, Red);
    const uchar* pixels = bitmap.Image().constBits();
    resize(bitmap, 40, 20);
    QCOMPARE(bitmap.Image().constBits(), pixels);
    QCOMPARE(bitmap.Canvas()->Pixels(3, 4), Red);
}

// FrameRect draws a one-pixel outline in the brush colour, with Right and Bottom exclusive. So a
// 10×8 rectangle puts its edges at column 9 and row 7. The clipped rectangle {−5, −5, 5, 5} keeps
// its right column 4 and bottom row 4 visible, and (4, 2) lies on that column. A rectangle with
// Left equal to Right draws nothing.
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

// Each row paints on a fresh white 10×8 bitmap, so any probe off the outline reads White.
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

// With no image, Pixels gives NoPixel and SetPixel leaves nothing behind. At 4×4, the points one
// step past each edge are ignored in both directions, and the writes leave (3, 3) white.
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

// One colour is checked by four routes: ColorToRGB, a round trip through QColor, SetPixel then
// Pixels, and the brush of FrameRect. On the 4×4 image, the frame {1, 1, 4, 4} puts (3, 3) on its
// corner. The palette is restored when the test returns.
void TestCanvas::systemColoursAreResolved() {
    QFETCH(TColor, color);
    QFETCH(TColor, expected);
    const KnownPalette palette;
    QCOMPARE(ColorToRGB(color), expected);
    QCOMPARE(QColorToColor(ColorToQColor(color)), expected);
    TBitmap bitmap;
    resize(bitmap, 4, 4);
    bitmap.Canvas()->SetPixel(0, 0, color);
    QCOMPARE(bitmap.Canvas()->Pixels(0, 0), expected);
    bitmap.Canvas()->Brush()->SetColor(color);
    bitmap.Canvas()->FrameRect(TRect{1, 1, 4, 4});
    QCOMPARE(bitmap.Canvas()->Pixels(3, 3), expected);
}

void TestCanvas::qtColoursConvertBothWays_data() {
    QTest::addColumn<QColor>("qtColor");
    QTest::addColumn<TColor>("color");
    // Red sits in the low byte of a colour value, blue in the third.
    QTest::newRow("red") << QColor(0xFF, 0, 0) << TColor(0x0000FF);
    QTest::newRow("blue") << QColor(0, 0, 0xFF) << TColor(0xFF0000);
    QTest::newRow("three channels") << QColor(0x12, 0x34, 0x56) << TColor(0x563412);
    QTest::newRow("white") << QColor(Qt::white) << White;
}

// Each row is checked both ways before the HSV and alpha variants.
void TestCanvas::qtColoursConvertBothWays() {
    QFETCH(QColor, qtColor);
    QFETCH(TColor, color);
    QCOMPARE(QColorToColor(qtColor), color);
    QCOMPARE(ColorToQColor(color), qtColor);
    // Another colour model and an alpha come back as the RGB colour they stand for.
    QCOMPARE(QColorToColor(qtColor.toHsv()), color);
    QColor translucent = qtColor;
    translucent.setAlpha(0x40);
    QCOMPARE(QColorToColor(translucent), color);
}

// A font height of −20 shows up as a pixel size of 20 in the context. The text colour is
// clHighlight, resolved to RGB. A change made through Canvas()->Font() does reach the next
// Handle().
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

// SetBkMode returns the mode it replaces. A new font keeps TRANSPARENT, while a brush change
// brings back OPAQUE with the brush colour as the background. An unknown mode such as 7, or a null
// context, returns 0.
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
    // Drawing after this must not reach the pixels kept here, even though the painter from the
    // first text is still active.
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

// Each pass allocates a new image. After the brush change the background is opaque Blue, so the
// text box starting at (0, 0) turns that pixel blue. This holds only if Handle() paints on the
// current image rather than an earlier one.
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

// The device size rounds up: at 1.5, a 7×5 bitmap is 10.5×7.5 device pixels and becomes 11×8.
// There, logical column 0 covers device columns 0 and 1, and logical column 6 covers columns 9 and
// 10. So the inner area runs from 2 to 8.
void TestCanvas::deviceRatioCoversDevicePixels_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("deviceSize");
    // Device edges of the frame's lines: the left line ends at `inner.left()`, the right one
    // starts at `inner.right() + 1`, alike for top and bottom; `second` is the far device edge of
    // the logical pixel (1, 1).
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<int>("second");

    QTest::newRow("1") << 1.0 << QSize(7, 5) << QSize(7, 5) << QRect(QPoint(1, 1), QPoint(5, 3))
                       << 2;
    QTest::newRow("1.25") << 1.25 << QSize(7, 5) << QSize(9, 6) << QRect(QPoint(1, 1), QPoint(7, 4))
                          << 3;
    QTest::newRow("1.5, odd size: half device pixels round up")
        << 1.5 << QSize(7, 5) << QSize(11, 8) << QRect(QPoint(2, 2), QPoint(8, 5)) << 3;
    QTest::newRow("1.5, even size")
        << 1.5 << QSize(6, 4) << QSize(9, 6) << QRect(QPoint(2, 2), QPoint(7, 4)) << 3;
    QTest::newRow("2") << 2.0 << QSize(7, 5) << QSize(14, 10) << QRect(QPoint(2, 2), QPoint(11, 7))
                       << 4;
}

// Sizes and coordinates stay logical; each logical pixel is painted on all its device pixels.
void TestCanvas::deviceRatioCoversDevicePixels() {
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);
    QFETCH(QSize, deviceSize);
    QFETCH(QRect, inner);
    QFETCH(int, second);

    TBitmap bitmap;
    bitmap.SetDevicePixelRatio(ratio);
    resize(bitmap, size.width(), size.height());
    QCOMPARE(bitmap.Width(), size.width());
    QCOMPARE(bitmap.Image().size(), deviceSize);
    QCOMPARE(bitmap.Image().devicePixelRatio(), ratio);
    bitmap.Canvas()->Brush()->SetColor(Red);
    bitmap.Canvas()->FrameRect(TRect{0, 0, size.width(), size.height()});
    bitmap.Canvas()->SetPixel(1, 1, Blue);

    // The blue block of logical pixel (1, 1), starting where the outline stops and ending at
    // second − 1.
    const QRect corner(QPoint(inner.left(), inner.top()), QPoint(second - 1, second - 1));
    const QImage& image = bitmap.Image();
    for (int y = 0; y < deviceSize.height(); ++y) {
        for (int x = 0; x < deviceSize.width(); ++x) {
            // Device pixels outside the inner area belong to the red outline; the rest are blue in
            // the corner block and white elsewhere. QFAIL names the first pixel that differs, in
            // hexadecimal.
            const QRgb expected = !inner.contains(x, y)   ? qRgb(255, 0, 0)
                                  : corner.contains(x, y) ? qRgb(0, 0, 255)
                                                          : qRgb(255, 255, 255);
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) is %3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixel(x, y), 8, 16)));
        }
    }
    // Pixels reads in logical coordinates: (width − 1, 2) is on the right outline, and x = width
    // has no pixel.
    QCOMPARE(bitmap.Canvas()->Pixels(1, 1), Blue);
    QCOMPARE(bitmap.Canvas()->Pixels(size.width() - 1, 2), Red);
    QCOMPARE(bitmap.Canvas()->Pixels(2, 2), White);
    QCOMPARE(bitmap.Canvas()->Pixels(size.width(), 0), NoPixel);
}

void TestCanvas::deviceRatioReallocatesOnlyOnChange() {
    TBitmap bitmap;
    resize(bitmap, 40, 20);
    bitmap.Canvas()->SetPixel(3, 4, Red);
    const uchar* pixels = bitmap.Image().constBits();
    // Zero, negative and NaN ratios are ignored: the ratio stays 1.0 and the buffer stays the
    // same.
    for (const qreal unusable : {0.0, -2.0, std::nan("")}) {
        bitmap.SetDevicePixelRatio(unusable);
        QCOMPARE(bitmap.DevicePixelRatio(), 1.0);
        QCOMPARE(bitmap.Image().constBits(), pixels);
    }
    // Ratio 2 doubles the image to 80×40 device pixels, and the earlier red pixel is gone.
    bitmap.SetDevicePixelRatio(2);
    QCOMPARE(bitmap.Image().size(), QSize(80, 40));
    // A new picture starts white, as a new size does.
    QCOMPARE(bitmap.Canvas()->Pixels(3, 4), White);
    bitmap.Canvas()->SetPixel(3, 4, Red);
    pixels = bitmap.Image().constBits();
    // Setting the ratio it already has keeps the buffer and the drawing.
    bitmap.SetDevicePixelRatio(2);
    QCOMPARE(bitmap.Image().constBits(), pixels);
    QCOMPARE(bitmap.Canvas()->Pixels(3, 4), Red);
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
