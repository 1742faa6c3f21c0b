// The gradient's stored string from a damaged or hostile source: stop counts it cannot hold are
// refused before anything is allocated for them, and stops far outside 0..1000 paint only the
// part of their band that falls on the bitmap.
#include "AllocationCounter.h"
#include "DemoLooks.h"
#include "TZelvarGradient.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "strings/Exceptions.h"

#include <QImage>
#include <QtTest>

#include <cstdint>
#include <limits>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr std::int32_t Red = 0x0000FF;
constexpr std::int32_t Blue = 0xFF0000;
// Far below what the demo's three stops take, and far below a count's worth of stops.
constexpr std::size_t SmallAllocation = 4096;
constexpr int BandLength = 100;
constexpr int BandThickness = 3;

// A stored string: orientation, skipped character, then each field closed by the delimiter.
std::string storedString(const char* head, std::initializer_list<std::string> fields) {
    std::string text = std::string(head) + "\x95";
    for (const std::string& field : fields)
        text += field + "\x95";
    return text;
}

// One 8-bit channel at pixel p of the span [begin, end) between channels c0 and c1, from the
// fill's 16-bit vertex channels.
int channelAt(std::int64_t c0, std::int64_t c1, std::int64_t begin, std::int64_t end,
              std::int64_t p) {
    const std::int64_t n = end - begin;
    return static_cast<int>(((c0 * 256 * (end - p) + c1 * 256 * (p - begin)) / n) >> 8);
}

QRgb mixAt(std::int32_t c0, std::int32_t c1, std::int64_t begin, std::int64_t end, std::int64_t p) {
    auto channel = [&](int shift) {
        return channelAt((c0 >> shift) & 0xFF, (c1 >> shift) & 0xFF, begin, end, p);
    };
    return qRgb(channel(0), channel(8), channel(16));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

class TestBadGradient : public QObject {
    Q_OBJECT

private slots:
    void refusesCountsItCannotHold_data();
    void refusesCountsItCannotHold();
    void paintsStopsFarOutsideTheRange_data();
    void paintsStopsFarOutsideTheRange();
    void drawsIntoTheWidestRectangle();
};

void TestBadGradient::refusesCountsItCannotHold_data() {
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<QString>("message");
    QTest::newRow("2147483647") << QByteArray("2147483647")
                                << "Gradient stop count 2147483647 is out of range (0..1048576)";
    QTest::newRow("-1") << QByteArray("-1")
                        << "Gradient stop count -1 is out of range (0..1048576)";
    QTest::newRow("hex all ones") << QByteArray("$FFFFFFFF")
                                  << "Gradient stop count -1 is out of range (0..1048576)";
    QTest::newRow("one above the limit")
        << QByteArray("1048577") << "Gradient stop count 1048577 is out of range (0..1048576)";
    QTest::newRow("the limit, in a short text")
        << QByteArray("1048576")
        << "Gradient stop count 1048576 is more than the 6 characters after it can hold";
    QTest::newRow("more stops than characters")
        << QByteArray("7")
        << "Gradient stop count 7 is more than the 6 characters after it can hold";
    QTest::newRow("beyond 32 bits")
        << QByteArray("4294967296") << "'4294967296' is not a valid integer value";
}

void TestBadGradient::refusesCountsItCannotHold() {
    QFETCH(QByteArray, count);
    QFETCH(QString, message);
    TZelvarGradient gradient;
    gradient.SetStoredString(demoGradient);
    const std::string text = storedString("V", {count.toStdString(), "0", "255"});

    AllocationCounter::ResetLargest();
    QString raised;
    try {
        gradient.SetStoredString(text);
    } catch (const Exception& e) {
        raised = QString::fromStdString(e.Message());
    }
    const std::size_t largest = AllocationCounter::Largest();

    QCOMPARE(raised, message);
    QVERIFY2(largest < SmallAllocation, QByteArray::number(qulonglong(largest)));
    QCOMPARE(gradient.StoredString(), text);
    // Refused before any stop was touched: the demo's stops are still there.
    QCOMPARE(gradient.Count(), 3u);
    QCOMPARE(gradient.Position(1), 663);
    QCOMPARE(gradient.Color(2), 16246994);
}

void TestBadGradient::paintsStopsFarOutsideTheRange_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("p0");
    QTest::addColumn<int>("p1");
    const int min = std::numeric_limits<std::int32_t>::min();
    const int max = std::numeric_limits<std::int32_t>::max();
    QTest::newRow("-1000..2000 horizontal") << QByteArray("H") << -1000 << 2000;
    QTest::newRow("-1000..2000 vertical") << QByteArray("V") << -1000 << 2000;
    QTest::newRow("reversed -5000..5000") << QByteArray("H") << 5000 << -5000;
    QTest::newRow("whole 32-bit range") << QByteArray("H") << min << max;
    QTest::newRow("whole range reversed, vertical") << QByteArray("V") << max << min;
    QTest::newRow("both beyond the far end") << QByteArray("H") << 2000 << 3000;
    QTest::newRow("both before the start") << QByteArray("V") << -3000 << -1001;
    QTest::newRow("one point far away") << QByteArray("H") << max << max;
}

// Two stops: pixel p gets the two-vertex fill of the span from floor(p0 * n / 1000) to
// floor(p1 * n / 1000), the part outside the bitmap clipped; pixels outside the span stay white.
void TestBadGradient::paintsStopsFarOutsideTheRange() {
    QFETCH(QByteArray, head);
    QFETCH(int, p0);
    QFETCH(int, p1);
    const bool horizontal = head == "H";
    TZelvarGradient gradient;
    gradient.SetStoredString(
        storedString(head.constData(), {"2", std::to_string(p0), std::to_string(Red),
                                        std::to_string(p1), std::to_string(Blue)}));
    const int width = horizontal ? BandLength : BandThickness;
    const int height = horizontal ? BandThickness : BandLength;
    TBitmap bitmap;
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    gradient.Draw(bitmap.Canvas()->Handle(), 0, 0, width, height);

    const std::int64_t d0 = floorDiv(std::int64_t{p0} * BandLength, 1000);
    const std::int64_t d1 = floorDiv(std::int64_t{p1} * BandLength, 1000);
    const bool inOrder = d0 <= d1;
    const std::int64_t begin = std::min(d0, d1);
    const std::int64_t end = std::max(d0, d1);
    for (int p = 0; p < BandLength; ++p) {
        const QRgb expected = (p < begin || p >= end) ? qRgb(255, 255, 255)
                                                      : mixAt(inOrder ? Red : Blue,
                                                              inOrder ? Blue : Red, begin, end, p);
        const QRgb actual = horizontal ? bitmap.Image().pixel(p, 1) : bitmap.Image().pixel(1, p);
        QVERIFY2(actual == expected, qPrintable(QString("pixel %1: %2, expected %3")
                                                    .arg(p)
                                                    .arg(actual, 8, 16)
                                                    .arg(expected, 8, 16)));
    }
}

// Rectangles as wide as 32-bit coordinates go: the arithmetic must neither overflow nor touch
// memory outside the bitmap.
void TestBadGradient::drawsIntoTheWidestRectangle() {
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    for (const char* head : {"H", "V"}) {
        TZelvarGradient gradient;
        gradient.SetStoredString(storedString(head, {"3", std::to_string(min), "255", "500",
                                                     "65280", std::to_string(max), "16711680"}));
        TBitmap bitmap;
        bitmap.SetWidth(BandLength);
        bitmap.SetHeight(BandLength);
        gradient.Draw(bitmap.Canvas()->Handle(), min, min, max, max);
        gradient.Draw(bitmap.Canvas()->Handle(), max, max, min, min);
        // What falls on the bitmap is a sliver of a band some 2^31 pixels long: one colour.
        const QImage& image = bitmap.Image();
        for (int y = 0; y < BandLength; ++y)
            for (int x = 0; x < BandLength; ++x)
                QCOMPARE(image.pixel(x, y), image.pixel(0, 0));
    }
}

QTEST_MAIN(TestBadGradient)
#include "tst_badgradient.moc"
