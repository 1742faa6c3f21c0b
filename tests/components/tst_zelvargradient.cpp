/*
 * Tests TZelvarGradient's text form and its drawing. The text starts with a direction letter, only
 * upper-case H meaning horizontal, then fields each ended by \x95: a stop count, then a position
 * and colour per stop, positions scaled so 1000 is the full span. The tests check how parsing
 * treats odd and broken input, which state survives a failure, when OnChange fires, and where each
 * band's pixels fall. drawn() paints on white first, so any part no band covers shows white, and
 * channelAt repeats the fill's arithmetic to predict each pixel.
 */
#include "DemoLooks.h"
#include "TZelvarGradient.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "strings/Exceptions.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QtTest>

using namespace classlib;
using namespace lumatip;

namespace {

// pieces({"1", "5", "255"}) gives V, 1, 5 and 255, each followed by the \x95 separator.
std::string pieces(std::initializer_list<const char*> fields, const char* head = "V") {
    std::string text = std::string(head) + "\x95";
    for (const char* field : fields)
        text += std::string(field) + "\x95";
    return text;
}

// Same byte layout as TColor: red in the low byte.
QRgb rgbOf(std::uint32_t color) {
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// One channel of a two-vertex fill at offset t of a span of length n, as the fill computes it.
int channelAt(int c0, int c1, int t, int n) {
    // Works in channel x 256 and drops the fraction last; c0 = 255, c1 = 0, t = 0, n = 60 gives
    // (255 * 256 * 60 / 60) >> 8 = 255, while c1 = 255 at t = 33 of n = 34 gives 63360 >> 8 = 247.
    return ((c0 * 256 * (n - t) + c1 * 256 * t) / n) >> 8;
}

QRgb mixAt(std::uint32_t c0, std::uint32_t c1, int t, int n) {
    return qRgb(channelAt(c0 & 0xFF, c1 & 0xFF, t, n),
                channelAt((c0 >> 8) & 0xFF, (c1 >> 8) & 0xFF, t, n),
                channelAt((c0 >> 16) & 0xFF, (c1 >> 16) & 0xFF, t, n));
}

// A bitmap painted white, then with the gradient drawn over (0, 0, width, height).
QImage drawn(const TZelvarGradient& gradient, int width, int height) {
    TBitmap bitmap;
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    // White first, so any pixel the gradient leaves untouched reads as white.
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(TRect{0, 0, width, height});
    gradient.Draw(bitmap.Canvas()->Handle(), 0, 0, width, height);
    return bitmap.Image().copy();
}

} // namespace

class TestZelvarGradient : public QObject {
    Q_OBJECT

private slots:
    void parsesTheDemoGradient();
    void drawsTheDemoGradientInTwoBands();
    void newGradientPaintsBlackHorizontally();
    void readsEdgeCases_data();
    void readsEdgeCases();
    void notifiesTwicePerAssignment();
    void failureKeepsWhatWasReadBefore();
    void refusesCountsItCannotHold_data();
    void refusesCountsItCannotHold();
    void stopsSetDirectlyDrawAsParsedOnes();
    void refusesMoreStopsThanItHolds();
    void drawsHorizontalBorderAtTheStopPosition();
    void leavesBandsOutsideTheStopsUnpainted();
    void resolvesSystemColoursOnEveryDraw();
    void cannotBeAssigned();
};

void TestZelvarGradient::parsesTheDemoGradient() {
    TZelvarGradient gradient;
    gradient.SetStoredString(demoGradient);
    // The stored text comes back exactly as given.
    QCOMPARE(gradient.StoredString(), demoGradient);
    QVERIFY(!gradient.Horizontal());
    QCOMPARE(gradient.Count(), 3u);
    QCOMPARE(gradient.Position(0), 0);
    QCOMPARE(gradient.Color(0), 16446959);
    QCOMPARE(gradient.Position(1), 663);
    QCOMPARE(gradient.Color(1), 14336165);
    QCOMPARE(gradient.Position(2), 1000);
    QCOMPARE(gradient.Color(2), 16246994);
}

void TestZelvarGradient::drawsTheDemoGradientInTwoBands() {
    TZelvarGradient gradient;
    gradient.SetStoredString(demoGradient);
    const QImage image = drawn(gradient, 100, 64);
    // 663 * 64 / 1000 = 42.4, rounded down: the first band covers rows 0..41.
    for (int y : {0, 1, 20, 41})
        QCOMPARE(image.pixel(50, y), mixAt(0xFAF5EF, 0xDAC0A5, y, 42));
    // The second band runs from row 42 to 63, a span of 22 rows with offsets counted from 42.
    for (int y : {42, 50, 63})
        QCOMPARE(image.pixel(50, y), mixAt(0xDAC0A5, 0xF7E8D2, y - 42, 22));
    // Each band starts on its first stop's colour exactly, at offset 0.
    QCOMPARE(image.pixel(0, 0), rgbOf(0xFAF5EF));
    QCOMPARE(image.pixel(99, 42), rgbOf(0xDAC0A5));
    QCOMPARE(image.pixel(99, 63),
             image.pixel(0, 63)); // a vertical gradient is constant along a row
}

void TestZelvarGradient::newGradientPaintsBlackHorizontally() {
    TZelvarGradient gradient;
    QCOMPARE(gradient.StoredString(), std::string());
    QVERIFY(gradient.Horizontal());
    // A new gradient has two stops and paints black everywhere.
    QCOMPARE(gradient.Count(), 2u);
    const QImage image = drawn(gradient, 10, 5);
    QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(9, 4), qRgb(0, 0, 0));
}

void TestZelvarGradient::readsEdgeCases_data() {
    // Columns: the text, the expected error (a type name or an EConvertError message), and the
    // direction, count and first position left afterwards.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error"); // empty: parses
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstPosition");

    QTest::newRow("empty text keeps everything") << QByteArray() << "" << true << 2 << 0;
    // A text too short to hold a count is refused with ERangeError; H alone leaves the default
    // horizontal direction.
    QTest::newRow("H alone") << QByteArray("H") << "ERangeError" << true << 2 << 0;
    // V is applied before the refusal, so the direction turns vertical though the text fails.
    QTest::newRow("two characters") << QByteArray("V\x95") << "ERangeError" << false << 2 << 0;
    // A count of 0 is accepted and empties the stops; the first position is then not checked.
    QTest::newRow("count 0") << QByteArray(pieces({"0"}).c_str()) << "" << false << 0 << -1;
    QTest::newRow("count 1") << QByteArray(pieces({"1", "5", "255"}).c_str()) << "" << false << 1
                             << 5;
    QTest::newRow("lower-case h is vertical")
        << QByteArray(pieces({"1", "5", "255"}, "h").c_str()) << "" << false << 1 << 5;
    // The count is read from the third character on, so the x after H is skipped.
    QTest::newRow("second character is never read") << QByteArray("Hx2\x95"
                                                                  "7\x95"
                                                                  "0\x95"
                                                                  "9\x95"
                                                                  "0\x95")
                                                    << "" << true << 2 << 7;
    // The count resizes the stops before the pairs are read: the missing third pair fails, yet the
    // count is 3 and stop 0 holds 1.
    QTest::newRow("count 3 with two pairs") << QByteArray(pieces({"3", "1", "2", "3", "4"}).c_str())
                                            << "ERangeError" << false << 3 << 1;
    QTest::newRow("extra pairs and tail ignored")
        << QByteArray((pieces({"1", "8", "9", "10", "11"}) + "tail").c_str()) << "" << false << 1
        << 8;
    // Leading blanks, a plus sign, $ hex and 0x hex all read as 25.
    QTest::newRow("blank before digits")
        << QByteArray(pieces({"1", " 25", "0"}).c_str()) << "" << false << 1 << 25;
    QTest::newRow("plus sign") << QByteArray(pieces({"1", "+25", "0"}).c_str()) << "" << false << 1
                               << 25;
    QTest::newRow("dollar hex") << QByteArray(pieces({"1", "$19", "0"}).c_str()) << "" << false << 1
                                << 25;
    QTest::newRow("0x hex") << QByteArray(pieces({"1", "0x19", "0"}).c_str()) << "" << false << 1
                            << 25;
    // Trailing blanks fail with an EConvertError naming the field, after the count of 1 was
    // already applied.
    QTest::newRow("blank after digits") << QByteArray(pieces({"1", "25 ", "0"}).c_str())
                                        << "'25 ' is not a valid integer value" << false << 1 << 0;
    QTest::newRow("empty field") << QByteArray(pieces({"1", "", "0"}).c_str())
                                 << "'' is not a valid integer value" << false << 1 << 0;
    // A count with no closing separator is refused and the defaults stay.
    QTest::newRow("count field never closed") << QByteArray("V\x95"
                                                            "12")
                                              << "ERangeError" << false << 2 << 0;
}

void TestZelvarGradient::readsEdgeCases() {
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QFETCH(bool, horizontal);
    QFETCH(int, count);
    QFETCH(int, firstPosition);

    TZelvarGradient gradient;
    const std::string stored = text.toStdString();
    QString raised;
    // ERangeError is matched by type; EConvertError by its message, to compare the exact wording.
    try {
        gradient.SetStoredString(stored);
    } catch (const ERangeError&) {
        raised = "ERangeError";
    } catch (const EConvertError& e) {
        raised = QString::fromStdString(e.Message());
    }
    QCOMPARE(raised, error);
    // The text is stored even when parsing fails.
    QCOMPARE(gradient.StoredString(), stored);
    QCOMPARE(gradient.Horizontal(), horizontal);
    QCOMPARE(int(gradient.Count()), count);
    if (count > 0)
        QCOMPARE(gradient.Position(0), firstPosition);
}

void TestZelvarGradient::notifiesTwicePerAssignment() {
    TZelvarGradient gradient;
    QList<TObject*> senders;
    gradient.SetOnChange([&](TObject* sender) { senders << sender; });
    gradient.SetStoredString(demoGradient);
    // One assignment notifies twice, each time with the gradient as sender.
    QCOMPARE(senders, (QList<TObject*>{&gradient, &gradient}));
    senders.clear();
    // Empty text still notifies twice, though no stop changes.
    gradient.SetStoredString(std::string());
    QCOMPARE(senders.size(), 2);
    QCOMPARE(gradient.Count(), 3u); // the empty text changes no stop
    senders.clear();
    // A text refused as too short notifies nothing.
    QVERIFY_THROWS_EXCEPTION(ERangeError, gradient.SetStoredString("H"));
    QVERIFY(senders.isEmpty());
}

void TestZelvarGradient::failureKeepsWhatWasReadBefore() {
    TZelvarGradient gradient;
    gradient.SetStoredString(demoGradient);
    // Count 3, stop 0 complete, stop 1's colour broken: stop 2 keeps the demo's values.
    QVERIFY_THROWS_EXCEPTION(EConvertError,
                             gradient.SetStoredString(pieces({"3", "10", "20", "30", "x"}, "H")));
    // What was read before the broken field stays: the direction, stop 0 and stop 1's position;
    // stop 1's colour and stop 2 keep the demo's values.
    QVERIFY(gradient.Horizontal());
    QCOMPARE(gradient.Count(), 3u);
    QCOMPARE(gradient.Position(0), 10);
    QCOMPARE(gradient.Color(0), 20);
    QCOMPARE(gradient.Position(1), 30);
    QCOMPARE(gradient.Color(1), 14336165);
    QCOMPARE(gradient.Position(2), 1000);
}

void TestZelvarGradient::refusesCountsItCannotHold_data() {
    QTest::addColumn<QByteArray>("count");
    QTest::newRow("-1") << QByteArray("-1");
    // Counts below zero or at the extremes of int.
    QTest::newRow("2147483647") << QByteArray("2147483647");
    QTest::newRow("-2147483648") << QByteArray("-2147483648");
    QTest::newRow("hex all ones") << QByteArray("$FFFFFFFF");
}

void TestZelvarGradient::refusesCountsItCannotHold() {
    QFETCH(QByteArray, count);
    TZelvarGradient gradient;
    gradient.SetStoredString(demoGradient);
    QVERIFY_THROWS_EXCEPTION(ERangeError,
                             gradient.SetStoredString(pieces({count.constData(), "0", "0"})));
    QCOMPARE(gradient.Count(), 3u); // refused before anything was resized
    QCOMPARE(gradient.Color(2), 16246994);
}

// Stops given as values: drawn as the same stops read from a text, notified once, the text kept.
void TestZelvarGradient::stopsSetDirectlyDrawAsParsedOnes() {
    TZelvarGradient parsed;
    parsed.SetStoredString(demoGradient);
    TZelvarGradient direct;
    // Starts from a one-stop horizontal text, so SetStops visibly changes both direction and
    // count.
    direct.SetStoredString(pieces({"1", "0", "255"}, "H"));
    int notified = 0;
    direct.SetOnChange([&](TObject*) { ++notified; });
    // The demo's stops given as values.
    direct.SetStops(false, {{0, 16446959}, {663, 14336165}, {1000, 16246994}});
    // One notification, where a text assignment gives two.
    QCOMPARE(notified, 1);
    QVERIFY(!direct.Horizontal());
    QCOMPARE(direct.Count(), 3u);
    // SetStops leaves the stored text as it was.
    QCOMPARE(direct.StoredString(), pieces({"1", "0", "255"}, "H"));
    QCOMPARE(drawn(direct, 100, 64), drawn(parsed, 100, 64));
}

void TestZelvarGradient::refusesMoreStopsThanItHolds() {
    TZelvarGradient gradient;
    gradient.SetStoredString(demoGradient);
    // MaxCount + 1 stops, one more than allowed.
    const std::vector<TZelvarGradient::TStop> tooMany(TZelvarGradient::MaxCount + 1, {0, 0});
    QVERIFY_THROWS_EXCEPTION(ERangeError, gradient.SetStops(true, tooMany));
    // The refusal changes nothing, not even the direction passed in.
    QVERIFY(!gradient.Horizontal());
    QCOMPARE(gradient.Count(), 3u);
    QCOMPARE(gradient.Color(2), 16246994);
}

void TestZelvarGradient::drawsHorizontalBorderAtTheStopPosition() {
    TZelvarGradient gradient;
    // Horizontal, three stops at 0, 663 and 1000.
    gradient.SetStoredString(pieces({"3", "0", "255", "663", "16711680", "1000", "65280"}, "H"));
    const QImage image = drawn(gradient, 100, 64);
    // 663 * 100 / 1000 = 66.3: the second band starts in column 66 with stop 1's colour.
    QCOMPARE(image.pixel(66, 10), rgbOf(16711680));
    // Column 65 is the last of the first band's 66 columns.
    QCOMPARE(image.pixel(65, 10), mixAt(255, 16711680, 65, 66));
    // Column 0 holds stop 0's colour in any row.
    QCOMPARE(image.pixel(0, 63), rgbOf(255));
    // A channel of 255 becomes the vertex channel 0xFF00, so the far end never quite reaches it.
    QCOMPARE(image.pixel(99, 0), mixAt(16711680, 65280, 33, 34));
}

void TestZelvarGradient::leavesBandsOutsideTheStopsUnpainted() {
    TZelvarGradient gradient;
    // Descending stops starting at 800: drawn in stop order, nothing above row 40 of the first
    // band.
    gradient.SetStoredString(pieces({"2", "800", "0", "200", "255"}));
    // Stops at 800 and 200 land on rows 80 and 20 of 100.
    QImage image = drawn(gradient, 10, 100);
    // Rows 10 and 90 lie outside 20..80 and stay white.
    QCOMPARE(image.pixel(5, 10), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(5, 90), qRgb(255, 255, 255));
    // Row 20 is offset 0 of the 60-row span and takes the colour of the stop at 200.
    QCOMPARE(image.pixel(5, 20),
             mixAt(255, 0, 0, 60)); // reversed vertices: each colour at its own end
    // Positions far outside 0..1000 are drawn clipped, not refused.
    gradient.SetStoredString(pieces({"2", "-2000000000", "0", "2000000000", "255"}));
    image = drawn(gradient, 10, 100);
    // The middle row is painted.
    QVERIFY(image.pixel(5, 50) != qRgb(255, 255, 255));
}

void TestZelvarGradient::resolvesSystemColoursOnEveryDraw() {
    TZelvarGradient gradient;
    // Both stops carry the same system colour value, which the draws resolve through the palette's
    // Button colour.
    gradient.SetStoredString(pieces({"2", "0", "-2147483633", "1000", "-2147483633"}));
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    QGuiApplication::setPalette(palette);
    QCOMPARE(drawn(gradient, 4, 4).pixel(1, 1), qRgb(10, 20, 30));
    palette.setColor(QPalette::Button, QColor(200, 100, 50));
    QGuiApplication::setPalette(palette);
    // Drawn again after the palette changes, the same gradient shows the new colour, so nothing
    // from the earlier draw is reused.
    QCOMPARE(drawn(gradient, 4, 4).pixel(1, 1), qRgb(200, 100, 50));
}

void TestZelvarGradient::cannotBeAssigned() {
    TZelvarGradient a;
    TZelvarGradient b;
    try {
        // Assign must throw; QFAIL runs only if it returns.
        a.Assign(b);
        QFAIL("no exception");
    } catch (const EConvertError& e) {
        QCOMPARE(QString::fromStdString(e.Message()),
                 QString("Cannot assign a TZelvarGradient to a TZelvarGradient"));
    }
}

QTEST_MAIN(TestZelvarGradient)
#include "tst_zelvargradient.moc"
