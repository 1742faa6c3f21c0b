/*
 * Tests GdiGradientFill in its horizontal and vertical rectangle modes on TBitmap canvases. Each
 * bitmap is first filled with the Untouched colour. A fill is then checked against expectedAt,
 * which states the per-channel interpolation between two vertices with 16-bit channels. The tests
 * cover chosen pixels, whole images, rectangle meshes, fills at device pixel ratios where the
 * formula runs over device pixels, and refused arguments that must leave the bitmap untouched.
 */
#include "graphics/GradientFill.h"
#include "graphics/TBitmap.h"

#include <QtTest>

#include <cstdint>

using namespace classlib;
using namespace classlib::win32;

namespace {

// Vertex colours with distinct channels, so that a mixed-up channel or order shows.
constexpr std::uint16_t ARed = 0xFF00, AGreen = 0x0000, ABlue = 0x8000;
// Channels are 16-bit, and only the high byte survives the final shift: 0xFF00 becomes 0xFF and
// 0x1200 becomes 0x12.
constexpr std::uint16_t BRed = 0x0000, BGreen = 0xFF00, BBlue = 0x1200;
// What the bitmap holds before the fill: any pixel still of this colour was not painted.
constexpr TColor Untouched = 0x00ABCDEF;
// Horizontal cases run over 100 columns, so each column is one hundredth of the span.
constexpr int ImageWidth = 100;
constexpr int ImageHeight = 4;

// Packs a point and three 16-bit channels into a TRIVERTEX.
TRIVERTEX vertex(QPoint at, std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    TRIVERTEX v;
    v.x = at.x();
    v.y = at.y();
    v.Red = red;
    v.Green = green;
    v.Blue = blue;
    return v;
}

// Sizes the bitmap and paints it Untouched with a brush fill, so painted pixels can be told apart.
void prepare(TBitmap& bitmap, int width, int height) {
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    bitmap.Canvas()->Brush()->SetColor(Untouched);
    bitmap.Canvas()->FillRect(TRect{0, 0, width, height});
}

// Fills one rectangle whose corners are vertices 0 and 1, returning the call's success flag.
bool fill(TBitmap& bitmap, const TRIVERTEX& first, const TRIVERTEX& second, std::uint32_t mode) {
    const TRIVERTEX vertices[2] = {first, second};
    const GRADIENT_RECT rect{0, 1};
    return GdiGradientFill(bitmap.Canvas()->Handle(), vertices, 2, &rect, 1, mode);
}

// The fill's meaning, written out per pixel: channel = ((c0 * (e - p) + c1 * (p - s)) / (e - s))
// >> 8.
TColor expectedAt(std::int64_t p, std::int64_t s, std::int64_t e, const TRIVERTEX& lo,
                  const TRIVERTEX& hi) {
    // Linear weights over the span [s, e): pixel s gets all of c0, and pixel e would get all of
    // c1. For example, with p = 1, s = 0, e = 100 and red 0xFF00 to 0: 0xFF00 * 99 / 100 = 64627,
    // and shifted right by 8 that gives 0xFC.
    auto channel = [&](std::int64_t c0, std::int64_t c1) {
        // The 64-bit products keep channel times span from overflowing on wide spans; 0xFF00 *
        // 70001 is more than 32 bits.
        return static_cast<std::uint32_t>(((c0 * (e - p) + c1 * (p - s)) / (e - s)) >> 8);
    };
    return static_cast<TColor>(channel(lo.Red, hi.Red) | channel(lo.Green, hi.Green) << 8 |
                               channel(lo.Blue, hi.Blue) << 16);
}

} // namespace

class TestGradientFill : public QObject {
    Q_OBJECT

private slots:
    void paintsTheFormulaAtChosenPixels_data();
    void paintsTheFormulaAtChosenPixels();
    void matchesTheFormulaAtEveryPixel_data();
    void matchesTheFormulaAtEveryPixel();
    void paintsEveryMeshRectangle();
    void followsTheFormulaPerDevicePixel_data();
    void followsTheFormulaPerDevicePixel();
    void adjacentRectanglesMeetAtEveryRatio();
    void refusesBadArguments();
};

// Each row fills a rectangle between vertices a and b and gives the colour expected at one probe
// pixel.
void TestGradientFill::paintsTheFormulaAtChosenPixels_data() {
    QTest::addColumn<std::uint32_t>("mode");
    QTest::addColumn<QPoint>("a"); // vertex of colour A
    QTest::addColumn<QPoint>("b"); // vertex of colour B
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<TColor>("expected");

    const std::uint32_t h = GRADIENT_FILL_RECT_H;
    const std::uint32_t v = GRADIENT_FILL_RECT_V;
    const QPoint topLeft(0, 0);
    const QPoint bottomRight(ImageWidth, ImageHeight);

    // Colour A has red 0xFF, green 0 and blue 0x80. A TColor keeps red in the low byte, so the
    // first column reads 0x8000FF.
    QTest::newRow("first column has the first colour")
        << h << topLeft << bottomRight << QPoint(0, 0) << 0x8000FF;
    // p = 1 of 100 gives red 0xFC, green 0x02 and blue (0x8000 * 99 + 0x1200) / 100 >> 8 = 0x7E.
    QTest::newRow("second column") << h << topLeft << bottomRight << QPoint(1, 2) << 0x7E02FC;
    QTest::newRow("middle column") << h << topLeft << bottomRight << QPoint(50, 3) << 0x497F7F;
    // p = 99 still gives a quarter of a step of A: red 0x02, green 0xFC, blue 0x13. B's own
    // 0x12FF00 is never reached inside the span.
    QTest::newRow("last column stops short of the second colour")
        << h << topLeft << bottomRight << QPoint(99, 0) << 0x13FC02;
    QTest::newRow("rows below the rectangle are untouched")
        << h << topLeft << QPoint(ImageWidth, 2) << QPoint(5, 2) << Untouched;
    // With b at the left, the left edge takes B's colour: the vertex order, not the ordering of
    // the points, decides which colour goes where.
    QTest::newRow("reversed vertices: each colour at its own vertex")
        << h << bottomRight << topLeft << QPoint(0, 0) << 0x12FF00;
    QTest::newRow("reversed vertices: last column")
        << h << bottomRight << topLeft << QPoint(99, 3) << 0x7E02FC;
    // The span is -50 to 150, so pixel 0 is a quarter of the way along: red 0xFF00 * 150 / 200 >>
    // 8 = 0xBF.
    QTest::newRow("clipped on the left keeps its place in the span")
        << h << QPoint(-50, 0) << QPoint(150, ImageHeight) << QPoint(0, 0) << 0x643FBF;
    QTest::newRow("clipped on the right keeps its place in the span")
        << h << QPoint(-50, 0) << QPoint(150, ImageHeight) << QPoint(99, 1) << 0x2EBD41;
    // Vertical mode interpolates over rows: row 0 of a 4-row span is pure A.
    QTest::newRow("vertical: first row") << v << topLeft << bottomRight << QPoint(7, 0) << 0x8000FF;
    // Row 1 of 4 gives weights 3/4 and 1/4, which is the same colour as the clipped horizontal
    // case above.
    QTest::newRow("vertical: second row")
        << v << topLeft << bottomRight << QPoint(7, 1) << 0x643FBF;
    QTest::newRow("vertical: last row") << v << topLeft << bottomRight << QPoint(99, 3) << 0x2DBF3F;
    QTest::newRow("vertical: clipped at the top keeps its place")
        << v << QPoint(0, -2) << QPoint(ImageWidth, 6) << QPoint(0, 0) << 0x643FBF;
    QTest::newRow("vertical: clipped at the bottom")
        << v << QPoint(0, -2) << QPoint(ImageWidth, 6) << QPoint(0, 3) << 0x3B9F5F;
    QTest::newRow("vertical: reversed vertices")
        << v << bottomRight << topLeft << QPoint(0, 0) << 0x12FF00;
    // Columns outside the rectangle's x range keep Untouched in vertical mode too.
    QTest::newRow("vertical: columns left of the rectangle are untouched")
        << v << QPoint(10, 0) << QPoint(20, ImageHeight) << QPoint(9, 0) << Untouched;
    QTest::newRow("vertical: the right column is outside")
        << v << QPoint(10, 0) << QPoint(20, ImageHeight) << QPoint(20, 0) << Untouched;
    // Equal x coordinates make an empty rectangle, and the call still succeeds without painting.
    QTest::newRow("zero width paints nothing")
        << h << QPoint(10, 0) << QPoint(10, ImageHeight) << QPoint(10, 0) << Untouched;
    QTest::newRow("zero height paints nothing")
        << v << QPoint(0, 2) << QPoint(ImageWidth, 2) << QPoint(5, 2) << Untouched;
    // A rectangle entirely right of the bitmap still succeeds but paints nothing.
    QTest::newRow("rectangle beyond the bitmap paints nothing")
        << h << QPoint(200, 0) << QPoint(300, ImageHeight) << QPoint(99, 0) << Untouched;
}

void TestGradientFill::paintsTheFormulaAtChosenPixels() {
    QFETCH(std::uint32_t, mode);
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(QPoint, probe);
    QFETCH(TColor, expected);

    TBitmap bitmap;
    prepare(bitmap, ImageWidth, ImageHeight);
    QVERIFY(fill(bitmap, vertex(a, ARed, AGreen, ABlue), vertex(b, BRed, BGreen, BBlue), mode));
    // Compared as hex text, so a failure shows the colours in readable form.
    QCOMPARE(QString::number(bitmap.Canvas()->Pixels(probe.x(), probe.y()), 16),
             QString::number(expected, 16));
}

// Each row names a bitmap size and two vertices; every pixel of the bitmap is then checked.
void TestGradientFill::matchesTheFormulaAtEveryPixel_data() {
    QTest::addColumn<std::uint32_t>("mode");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");

    QTest::newRow("short falling span")
        << GRADIENT_FILL_RECT_H << QSize(7, 2) << QPoint(0, 0) << QPoint(7, 2);
    QTest::newRow("span of 255") << GRADIENT_FILL_RECT_H << QSize(255, 1) << QPoint(0, 0)
                                 << QPoint(255, 1);
    QTest::newRow("clipped both sides, reversed")
        << GRADIENT_FILL_RECT_H << QSize(300, 3) << QPoint(1000, 5) << QPoint(-333, -1);
    // The span runs from -1 to 70000, wider than 16 bits, to test for overflow in the weights.
    QTest::newRow("span wider than 16 bits")
        << GRADIENT_FILL_RECT_H << QSize(70001, 1) << QPoint(-1, 0) << QPoint(70000, 1);
    QTest::newRow("vertical, clipped")
        << GRADIENT_FILL_RECT_V << QSize(3, 120) << QPoint(1, -40) << QPoint(2, 97);
    QTest::newRow("vertical, reversed")
        << GRADIENT_FILL_RECT_V << QSize(2, 64) << QPoint(2, 64) << QPoint(0, 0);
}

// Checks every pixel against the formula, or against Untouched outside the rectangle.
void TestGradientFill::matchesTheFormulaAtEveryPixel() {
    QFETCH(std::uint32_t, mode);
    QFETCH(QSize, size);
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);

    TBitmap bitmap;
    prepare(bitmap, size.width(), size.height());
    const TRIVERTEX va = vertex(a, ARed, AGreen, ABlue);
    const TRIVERTEX vb = vertex(b, BRed, BGreen, BBlue);
    QVERIFY(fill(bitmap, va, vb, mode));

    const bool horizontal = mode == GRADIENT_FILL_RECT_H;
    // lo is the vertex at the start of the span along the fill direction, whichever order the
    // vertices were passed in.
    const TRIVERTEX& lo = (horizontal ? va.x <= vb.x : va.y <= vb.y) ? va : vb;
    // Compares addresses, so hi is the other vertex even when both vertices hold equal
    // coordinates.
    const TRIVERTEX& hi = &lo == &va ? vb : va;
    // The rectangle excludes its right and bottom edges: the larger corner minus one is the last
    // painted pixel.
    const QRect painted = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                                QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Pixels outside the rectangle must be Untouched. Inside, the formula runs over x or y
            // according to the mode.
            const TColor expected = !painted.contains(x, y) ? Untouched
                                    : horizontal            ? expectedAt(x, lo.x, hi.x, lo, hi)
                                                            : expectedAt(y, lo.y, hi.y, lo, hi);
            // Fails at the first wrong pixel so the message names it, rather than reporting
            // thousands of failures.
            if (bitmap.Canvas()->Pixels(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(bitmap.Canvas()->Pixels(x, y), 6, 16)
                                     .arg(expected, 6, 16)));
        }
    }
}

// Two separate rectangles in one call: each is filled, and the gap between them stays Untouched.
void TestGradientFill::paintsEveryMeshRectangle() {
    TBitmap bitmap;
    prepare(bitmap, ImageWidth, ImageHeight);
    const TRIVERTEX vertices[4] = {
        vertex({0, 0}, ARed, AGreen, ABlue), vertex({10, 2}, ARed, AGreen, ABlue),
        vertex({50, 2}, BRed, BGreen, BBlue), vertex({60, 4}, BRed, BGreen, BBlue)};
    const GRADIENT_RECT rects[2] = {{0, 1}, {2, 3}};
    QVERIFY(
        GdiGradientFill(bitmap.Canvas()->Handle(), vertices, 4, rects, 2, GRADIENT_FILL_RECT_H));
    // (5, 1) is inside the first rectangle, whose vertices both carry colour A, so it is pure A.
    QCOMPARE(bitmap.Canvas()->Pixels(5, 1), 0x8000FF);
    QCOMPARE(bitmap.Canvas()->Pixels(55, 3), 0x12FF00);
    // Column 30 lies between the rectangles, which cover x 0 to 9 and 50 to 59.
    QCOMPARE(bitmap.Canvas()->Pixels(30, 1), Untouched);
}

// Each row gives a ratio, a logical size and span, and the device edges the span should map to.
void TestGradientFill::followsTheFormulaPerDevicePixel_data() {
    QTest::addColumn<std::uint32_t>("mode");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("size"); // logical
    QTest::addColumn<int>("from");   // logical places of the two vertices along the fill
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("deviceFrom"); // their device edges
    QTest::addColumn<int>("deviceTo");

    QTest::newRow("vertical, ratio 1")
        << GRADIENT_FILL_RECT_V << 1.0 << QSize(3, 40) << 0 << 40 << 0 << 40;
    // At ratio 1.25, the logical 41 lands on device 51.25, and its edge is expected at 51.
    QTest::newRow("vertical, ratio 1.25")
        << GRADIENT_FILL_RECT_V << 1.25 << QSize(3, 41) << 0 << 41 << 0 << 51;
    QTest::newRow("vertical, ratio 1.5")
        << GRADIENT_FILL_RECT_V << 1.5 << QSize(3, 41) << 0 << 41 << 0 << 62;
    QTest::newRow("vertical, ratio 2")
        << GRADIENT_FILL_RECT_V << 2.0 << QSize(3, 40) << 0 << 40 << 0 << 80;
    // The device edges here are the logical places times the ratio, rounded with halves upward: -3
    // becomes -4.5, giving -4, and 25 becomes 37.5, giving 38.
    QTest::newRow("vertical, ratio 1.5, clipped at both ends")
        << GRADIENT_FILL_RECT_V << 1.5 << QSize(2, 20) << -3 << 25 << -4 << 38;
    QTest::newRow("horizontal, ratio 1.5, reversed")
        << GRADIENT_FILL_RECT_H << 1.5 << QSize(33, 2) << 33 << 1 << 50 << 2;
    QTest::newRow("horizontal, ratio 2")
        << GRADIENT_FILL_RECT_H << 2.0 << QSize(30, 2) << 0 << 30 << 0 << 60;
}

// At a device pixel ratio the vertices stay logical places and the formula runs over the device
// rows (or columns) between their device edges: a finer gradient, not a stretched one.
void TestGradientFill::followsTheFormulaPerDevicePixel() {
    QFETCH(std::uint32_t, mode);
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, deviceFrom);
    QFETCH(int, deviceTo);

    TBitmap bitmap;
    // The ratio is set before prepare so the fill and the image both use device pixels.
    bitmap.SetDevicePixelRatio(ratio);
    prepare(bitmap, size.width(), size.height());
    const bool horizontal = mode == GRADIENT_FILL_RECT_H;
    // The vertices are given in logical coordinates; the other axis spans the whole bitmap.
    const TRIVERTEX va =
        vertex(horizontal ? QPoint(from, 0) : QPoint(0, from), ARed, AGreen, ABlue);
    const TRIVERTEX vb = vertex(horizontal ? QPoint(to, size.height()) : QPoint(size.width(), to),
                                BRed, BGreen, BBlue);
    QVERIFY(fill(bitmap, va, vb, mode));

    // The span's start vertex is the one with the smaller logical place, as in the whole-pixel
    // test.
    const TRIVERTEX& lo = from <= to ? va : vb;
    const TRIVERTEX& hi = from <= to ? vb : va;
    const int begin = std::min(deviceFrom, deviceTo);
    const int end = std::max(deviceFrom, deviceTo);
    const QImage& image = bitmap.Image();
    // The loop runs over device pixels along the fill direction, reading the raw image rather than
    // logical pixels.
    const int length = horizontal ? image.width() : image.height();
    for (int p = 0; p < length; ++p) {
        // Probes the last row or column across the fill, which lies inside the rectangle at every
        // ratio.
        const QPoint at = horizontal ? QPoint(p, image.height() - 1) : QPoint(image.width() - 1, p);
        const TColor expected =
            p < begin || p >= end ? Untouched : expectedAt(p, begin, end, lo, hi);
        const QRgb pixel = image.pixel(at);
        // QRgb keeps red in the high byte, so the channels are repacked into TColor order, red in
        // the low byte.
        const TColor got = qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16;
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("device pixel %1 is %2, not %3")
                                 .arg(p)
                                 .arg(got, 6, 16)
                                 .arg(expected, 6, 16)));
    }
}

// Two stops that share a logical place share its device edge: no device pixel between them is
// left out or painted twice.
void TestGradientFill::adjacentRectanglesMeetAtEveryRatio() {
    // Two rectangles meet at logical row 5. At each ratio, every device row must be painted.
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        TBitmap bitmap;
        bitmap.SetDevicePixelRatio(ratio);
        // One column and 13 rows; the first rectangle covers rows 0 to 4 and the second covers
        // rows 5 to 12.
        prepare(bitmap, 1, 13);
        const TRIVERTEX vertices[4] = {
            vertex({0, 0}, ARed, AGreen, ABlue), vertex({1, 5}, ARed, AGreen, ABlue),
            vertex({0, 5}, BRed, BGreen, BBlue), vertex({1, 13}, BRed, BGreen, BBlue)};
        // The second rectangle starts at B at row 5.
        const GRADIENT_RECT rects[2] = {{0, 1}, {2, 3}};
        QVERIFY(GdiGradientFill(bitmap.Canvas()->Handle(), vertices, 4, rects, 2,
                                GRADIENT_FILL_RECT_V));
        const QImage& image = bitmap.Image();
        // 0xEFCDAB is Untouched repacked into QRgb's channel order, so a match means the device
        // row was skipped.
        for (int y = 0; y < image.height(); ++y)
            QVERIFY2(
                (image.pixel(0, y) & 0xFFFFFFu) != static_cast<QRgb>(0xEFCDAB),
                qPrintable(QStringLiteral("ratio %1: device row %2 unpainted").arg(ratio).arg(y)));
        // Logical row 5 is the first row of the second span, so it holds pure B.
        QCOMPARE(bitmap.Canvas()->Pixels(0, 5), 0x12FF00);
    }
}

// Each bad call must return false and leave the bitmap unpainted.
void TestGradientFill::refusesBadArguments() {
    TBitmap bitmap;
    prepare(bitmap, ImageWidth, ImageHeight);
    HDC dc = bitmap.Canvas()->Handle();
    const TRIVERTEX vertices[2] = {vertex({0, 0}, ARed, AGreen, ABlue),
                                   vertex({10, 4}, BRed, BGreen, BBlue)};
    const GRADIENT_RECT rect{0, 1};
    const GRADIENT_RECT outOfRange{0, 2};
    // A mode that is neither of the two rectangle modes is refused.
    constexpr std::uint32_t triangleMode = 2;

    // A null device context, an unsupported mode, a vertex index past the end of the array and a
    // null rectangle array are each refused.
    QVERIFY(!GdiGradientFill(nullptr, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
    QVERIFY(!GdiGradientFill(dc, vertices, 2, &rect, 1, triangleMode));
    QVERIFY(!GdiGradientFill(dc, vertices, 2, &outOfRange, 1, GRADIENT_FILL_RECT_H));
    QVERIFY(!GdiGradientFill(dc, vertices, 2, nullptr, 1, GRADIENT_FILL_RECT_H));
    // Pixel (0, 0) would be colour A if any of the refused calls had painted.
    QCOMPARE(bitmap.Canvas()->Pixels(0, 0), Untouched);

    // A bitmap with no size gives a handle whose fill is refused.
    TBitmap empty;
    QVERIFY(
        !GdiGradientFill(empty.Canvas()->Handle(), vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
}

QTEST_MAIN(TestGradientFill)
#include "tst_gradientfill.moc"
