/*
 * Checks HintLayout's layout rules one table at a time: how a hint text splits into header and
 * body, the full and collapsed sizes built from measured text, how those sizes are held to a
 * screen, where a hint goes beside the cursor in its own and in Qt's manner, the growth
 * animation's insets and alphas, and the blending of corner colours. Each slot's _data function
 * lists rows of inputs and expected results, and the slot of the same name fetches one row and
 * compares what the layout function returns. Texts enter as 8-bit bytes and are turned into
 * Unicode by the class library's code page before parsing.
 */
#include "HintLayout.h"
#include "strings/Exceptions.h"
#include "strings/TCodePage.h"

#include <QtTest>

using namespace classlib;
using namespace lumatip;

// Hint texts are 8-bit; "\x95" is the header marker.
namespace {

// A hint text of the class library as the component reads it: its code page's Unicode.
QString ansi(const QByteArray& bytes) {
    // Goes through std::string because ToUnicode takes the class library's 8-bit string; expected
    // header and body pass through the same conversion, so each comparison is Unicode against
    // Unicode.
    return TCodePage::ToUnicode(bytes.toStdString());
}

} // namespace

// None of the calls below is given a widget or a window, which is why the main at the end makes no
// QApplication.
class TestHintLayout : public QObject {
    Q_OBJECT

private slots:
    void splitsHeaderAndBody_data();
    void splitsHeaderAndBody();
    void unclosedHeaderMarkerIsARangeError_data();
    void unclosedHeaderMarkerIsARangeError();
    void computesFullAndCollapsedSizes_data();
    void computesFullAndCollapsedSizes();
    void cutsSizesToTheScreen_data();
    void cutsSizesToTheScreen();
    void placesHintBesideTheCursor_data();
    void placesHintBesideTheCursor();
    void placesQtHintAsQtPlacesItsTooltip_data();
    void placesQtHintAsQtPlacesItsTooltip();
    void growthInsetsAndAlphas_data();
    void growthInsetsAndAlphas();
    void blendsCornerColours_data();
    void blendsCornerColours();
};

void TestHintLayout::splitsHeaderAndBody_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("body");
    // A header exists only when the text's first character is the marker; the header runs to the
    // next marker and the body is everything after it.
    QTest::newRow("Edit1") << QByteArray("\x95"
                                         "Edit1\x95"
                                         "This is Edit1")
                           << QByteArray("Edit1") << QByteArray("This is Edit1");
    // The body keeps its leading line break and indentation; ParseHint trims nothing.
    QTest::newRow("Button1, body starts with an empty line")
        << QByteArray(
               "\x95ZelvarHint header\x95\r\n  This is ZelvarHint text\r\nwitch can bee multiline!")
        << QByteArray("ZelvarHint header")
        << QByteArray("\r\n  This is ZelvarHint text\r\nwitch can bee multiline!");
    QTest::newRow("RadioButton1, blanks kept")
        << QByteArray("\x95- Hello -\x95           \r\nThis is RadioButton1")
        << QByteArray("- Hello -") << QByteArray("           \r\nThis is RadioButton1");
    QTest::newRow("CheckBox1")
        << QByteArray("\x95Smart hint\x95\r\nClick to enable or disable\r\nsmart mode.")
        << QByteArray("Smart hint") << QByteArray("\r\nClick to enable or disable\r\nsmart mode.");
    // Without a leading marker the header is empty and the body is the whole text.
    QTest::newRow("no header") << QByteArray("This is Label1") << QByteArray()
                               << QByteArray("This is Label1");
    QTest::newRow("empty header") << QByteArray("\x95\x95This is Edit1") << QByteArray()
                                  << QByteArray("This is Edit1");
    // Only the first two markers are consumed; a third stays in the body as an ordinary character.
    QTest::newRow("later markers belong to the body") << QByteArray("\x95"
                                                                    "Edit1\x95This is\x95"
                                                                    "Edit1")
                                                      << QByteArray("Edit1")
                                                      << QByteArray("This is\x95"
                                                                    "Edit1");
    // A marker later in the text, even one at its very end, opens nothing, so both markers remain
    // in the body.
    QTest::newRow("marker not first opens no header") << QByteArray("This is\x95"
                                                                    "Edit1\x95")
                                                      << QByteArray()
                                                      << QByteArray("This is\x95"
                                                                    "Edit1\x95");
    QTest::newRow("empty body") << QByteArray("\x95"
                                              "Edit1\x95")
                                << QByteArray("Edit1") << QByteArray();
    // Empty input gives two empty parts and no exception, unlike a lone marker below.
    QTest::newRow("empty text") << QByteArray() << QByteArray() << QByteArray();
}

void TestHintLayout::splitsHeaderAndBody() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, body);
    const HintLayout::ParsedHint hint = HintLayout::ParseHint(ansi(text));
    QCOMPARE(hint.Header, ansi(header));
    QCOMPARE(hint.Body, ansi(body));
}

// A leading marker with no second one after it leaves the header without an end, and ParseHint
// throws rather than guessing where header and body part.
void TestHintLayout::unclosedHeaderMarkerIsARangeError_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("header never closed") << QByteArray("\x95"
                                                       "Edit1");
    QTest::newRow("lone marker") << QByteArray("\x95");
}

void TestHintLayout::unclosedHeaderMarkerIsARangeError() {
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(ERangeError, HintLayout::ParseHint(ansi(text)));
}

void TestHintLayout::computesFullAndCollapsedSizes_data() {
    QTest::addColumn<QSize>("header"); // measured with the suffix in smart mode
    QTest::addColumn<QSize>("body");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<int>("headerHeight");
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("first");
    // Every size adds 8 pixels to width and height: header 30x15 and body 70x13 give width max(30,
    // 70) + 8 = 78 and height 15 + 13 + 8 = 36; with smart off the collapsed size equals the full
    // one.
    QTest::newRow("smart off") << QSize(30, 15) << QSize(70, 13) << false << 15 << QSize(78, 36)
                               << QSize(78, 36);
    // With smart on the collapsed size holds the header alone, 45 + 8 = 53 wide and 15 + 8 = 23
    // high, while the full width still follows the wider body.
    QTest::newRow("smart on, body wider")
        << QSize(45, 15) << QSize(70, 13) << true << 15 << QSize(78, 36) << QSize(53, 23);
    QTest::newRow("smart on, header with suffix wider")
        << QSize(45, 15) << QSize(20, 13) << true << 15 << QSize(53, 36) << QSize(53, 23);
    // With nothing measured only the 8-pixel padding remains, and the header height is the
    // header's measured height, here 0.
    QTest::newRow("empty texts") << QSize(0, 0) << QSize(0, 0) << false << 0 << QSize(8, 8)
                                 << QSize(8, 8);
    QTest::newRow("equal widths take the body")
        << QSize(40, 15) << QSize(40, 13) << false << 15 << QSize(48, 36) << QSize(48, 36);
}

void TestHintLayout::computesFullAndCollapsedSizes() {
    QFETCH(QSize, header);
    QFETCH(QSize, body);
    QFETCH(bool, smart);
    QFETCH(int, headerHeight);
    QFETCH(QSize, full);
    QFETCH(QSize, first);
    const HintLayout::HintSizes sizes = HintLayout::ComputeSizes(
        {header.width(), header.height()}, {body.width(), body.height()}, smart);
    QCOMPARE(sizes.HeaderHeight, headerHeight);
    QCOMPARE(QSize(sizes.FullWidth, sizes.FullHeight), full);
    QCOMPARE(QSize(sizes.HintWidth, sizes.HintHeight), first);
}

// Each of the four sizes is cut on its own to the screen's width or height; a size that fits, or
// equals the screen exactly, comes back unchanged.
void TestHintLayout::cutsSizesToTheScreen_data() {
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("fullOnScreen");
    QTest::addColumn<QSize>("firstOnScreen");
    const QSize screen(1280, 1024);
    QTest::newRow("fits") << QSize(300, 90) << QSize(120, 23) << QSize(300, 90) << QSize(120, 23);
    QTest::newRow("exactly the screen") << screen << screen << screen << screen;
    // Only the overflowing dimension changes: a height of 93008 becomes 1024 while the width 1032
    // is kept.
    QTest::newRow("a megabyte of words")
        << QSize(1032, 93008) << QSize(1032, 93008) << QSize(1032, 1024) << QSize(1032, 1024);
    // Cutting the full width from 60008 to 1280 leaves the much smaller collapsed 90 x 23 alone.
    QTest::newRow("one very long word, smart")
        << QSize(60008, 38) << QSize(90, 23) << QSize(1280, 38) << QSize(90, 23);
}

// The header keeps its height; every other size is held to the screen.
void TestHintLayout::cutsSizesToTheScreen() {
    QFETCH(QSize, full);
    QFETCH(QSize, first);
    QFETCH(QSize, fullOnScreen);
    QFETCH(QSize, firstOnScreen);
    HintLayout::HintSizes sizes;
    // 5000 is taller than the 1024-pixel screen, so getting it back unchanged shows FitToScreen
    // leaves the header height alone.
    sizes.HeaderHeight = 5000;
    sizes.FullWidth = full.width();
    sizes.FullHeight = full.height();
    sizes.HintWidth = first.width();
    sizes.HintHeight = first.height();
    const HintLayout::HintSizes cut = HintLayout::FitToScreen(sizes, {1280, 1024});
    QCOMPARE(cut.HeaderHeight, 5000);
    QCOMPARE(QSize(cut.FullWidth, cut.FullHeight), fullOnScreen);
    QCOMPARE(QSize(cut.HintWidth, cut.HintHeight), firstOnScreen);
}

void TestHintLayout::placesHintBesideTheCursor_data() {
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QPoint>("place");
    const QSize hint(78, 36);
    const QRect one(0, 0, 1280, 1024);
    // The usual spot is 20 pixels below the cursor at its x: (600, 400) gives (600, 420).
    QTest::newRow("room everywhere") << QPoint(600, 400) << hint << one << QPoint(600, 420);
    // The right and bottom edges are exclusive: 1202 + 78 = 1280 and 988 + 36 = 1024 still fit, so
    // nothing moves.
    QTest::newRow("exactly at the right and bottom edges")
        << QPoint(1202, 968) << hint << one << QPoint(1202, 988);
    // Past the right edge the hint's right side is put on the monitor's, 1280 - 78 = 1202; past
    // the bottom it goes above with its bottom at the cursor, 969 - 36 = 933.
    QTest::newRow("one pixel beyond both edges")
        << QPoint(1203, 969) << hint << one << QPoint(1202, 933);
    QTest::newRow("only the right edge passed")
        << QPoint(1250, 100) << hint << one << QPoint(1202, 120);
    QTest::newRow("only the bottom edge passed")
        << QPoint(10, 1000) << hint << one << QPoint(10, 964);
    // Above is allowed down to the monitor's top exactly: 1000 - 1000 = 0.
    QTest::newRow("fits above exactly")
        << QPoint(10, 1000) << QSize(78, 1000) << one << QPoint(10, 0);
    // Fitting neither below nor above, a hint is held on its monitor, header first.
    QTest::newRow("taller than the room above and below")
        << QPoint(10, 20) << QSize(78, 1000) << one << QPoint(10, 24);
    // Below would need 420 + 464 = 884 and above would start at 400 - 464 = -64, neither on a
    // 768-pixel monitor, so the hint ends at the monitor's bottom: 768 - 464 = 304.
    QTest::newRow("31 lines on a 768-pixel screen")
        << QPoint(500, 400) << QSize(300, 464) << QRect(0, 0, 1024, 768) << QPoint(500, 304);
    // Taller than the monitor, the top edge wins and y is the monitor's top.
    QTest::newRow("taller than the monitor keeps its top on it")
        << QPoint(10, 500) << QSize(78, 1100) << one << QPoint(10, 0);
    // Wider than the monitor, the hint starts at its left edge while y follows the usual rule.
    QTest::newRow("wider than the screen")
        << QPoint(10, 20) << QSize(1300, 36) << one << QPoint(0, 40);
    QTest::newRow("cursor at the origin") << QPoint(0, 0) << hint << one << QPoint(0, 20);
    // Two monitors side by side, the right one at x 1280 and 1920 x 1080: its own edges count.
    const QRect right(1280, 0, 1920, 1080);
    QTest::newRow("right monitor, room everywhere")
        << QPoint(1500, 400) << hint << right << QPoint(1500, 420);
    QTest::newRow("right monitor, past the primary's width only")
        << QPoint(1250 + 1280, 100) << hint << right << QPoint(1250 + 1280, 120);
    // The edges are the given monitor's own: 3190 + 78 passes 1280 + 1920 = 3200, so x becomes
    // 3122.
    QTest::newRow("right monitor, past its own right edge")
        << QPoint(3190, 100) << hint << right << QPoint(3200 - 78, 120);
    QTest::newRow("right monitor, below the primary's bottom but within its own")
        << QPoint(1500, 990) << hint << right << QPoint(1500, 1010);
    QTest::newRow("right monitor, past its own bottom")
        << QPoint(1500, 1040) << hint << right << QPoint(1500, 1004);
    // A monitor left of the primary has negative desktop coordinates.
    const QRect left(-1024, 0, 1024, 768);
    // With negative coordinates the same rule holds: the right edge is 0, so x is -78.
    QTest::newRow("left monitor, past its right edge")
        << QPoint(-30, 100) << hint << left << QPoint(-78, 120);
    QTest::newRow("left monitor, wider than it")
        << QPoint(-30, 100) << QSize(1100, 36) << left << QPoint(-1024, 120);
    // A monitor below the primary: its own top holds the hint, not the desktop's.
    const QRect below(0, 1024, 1280, 800);
    // Below would end at 1720 + 500 = 2220, past this monitor's bottom at 1824; above starts at
    // 1200, within its top at 1024, so the hint flips above.
    QTest::newRow("lower monitor, flipped above within it")
        << QPoint(600, 1700) << QSize(78, 500) << below << QPoint(600, 1200);
    // Below ends at 1920 and above starts at 900, over this monitor's top, so the hint sits on its
    // bottom: 1824 - 500 = 1324.
    QTest::newRow("lower monitor, neither below nor above")
        << QPoint(600, 1400) << QSize(78, 500) << below << QPoint(600, 1324);
}

void TestHintLayout::placesHintBesideTheCursor() {
    QFETCH(QPoint, cursor);
    QFETCH(QSize, hint);
    QFETCH(QRect, monitor);
    QFETCH(QPoint, place);
    // TRect takes right and bottom as left + width and top + height, one past the last pixel;
    // QRect::right() and bottom() would each be one less.
    const TRect screen{monitor.left(), monitor.top(), monitor.left() + monitor.width(),
                       monitor.top() + monitor.height()};
    const TPoint result =
        HintLayout::PlaceHint({cursor.x(), cursor.y()}, hint.width(), hint.height(), screen);
    QCOMPARE(QPoint(result.X, result.Y), place);
}

void TestHintLayout::placesQtHintAsQtPlacesItsTooltip_data() {
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPoint>("place");
    const QSize hint(122, 25);
    // On a 1280 x 1024 monitor at x 1280, right of the primary one.
    QTest::newRow("room below and right") << QPoint(1500, 400) << hint << 1.0 << QPoint(1502, 416);
    // 2436 + 2 + 122 = 2560 is the monitor's exclusive right edge, so the hint still goes right.
    QTest::newRow("right edge reached exactly")
        << QPoint(2436, 400) << hint << 1.0 << QPoint(2438, 416);
    QTest::newRow("right edge passed: left of the cursor")
        << QPoint(2437, 400) << hint << 1.0 << QPoint(2437 + 2 - 4 - 122, 416);
    QTest::newRow("bottom edge passed: above the cursor")
        << QPoint(1500, 1000) << hint << 1.0 << QPoint(1502, 1000 + 16 - 24 - 25);
    // Held on the monitor where it fits on neither side of the cursor.
    QTest::newRow("too tall for below or above: the monitor's top")
        << QPoint(1500, 100) << QSize(122, 1000) << 1.0 << QPoint(1502, 0);
    // Unlike PlaceHint, a hint taller than the monitor is aligned by its bottom, so its top lies
    // above the monitor: 1024 - 1100 = -76.
    QTest::newRow("taller than the monitor: its bottom on the monitor's")
        << QPoint(1900, 500) << QSize(300, 1100) << 1.0 << QPoint(1902, 1024 - 1100);
    // With room neither right (1902 + 1000 passes 2560) nor left, x is the monitor's left, 1280.
    QTest::newRow("wider than the room on both sides: the monitor's left")
        << QPoint(1900, 500) << QSize(1000, 25) << 1.0 << QPoint(1280, 516);
    // Qt's cursor is 16 device pixels: 8 desktop pixels at ratio 2, 11 at 1.5.
    QTest::newRow("ratio 2") << QPoint(1500, 400) << hint << 2.0 << QPoint(1502, 408);
    // 16 / 1.5 is about 10.7 and the offset is 11, so the cursor size is rounded to the nearest
    // pixel rather than cut.
    QTest::newRow("ratio 1.5") << QPoint(1500, 400) << hint << 1.5 << QPoint(1502, 411);
    // Beside a cursor more than twice its height: half the cursor's width right, level with it.
    QTest::newRow("beside a tall cursor")
        << QPoint(1500, 400) << QSize(40, 7) << 1.0 << QPoint(1508, 400);
}

void TestHintLayout::placesQtHintAsQtPlacesItsTooltip() {
    QFETCH(QPoint, cursor);
    QFETCH(QSize, hint);
    QFETCH(double, ratio);
    QFETCH(QPoint, place);
    // Every row uses one monitor, right of the primary, from x 1280 to 2560 and y 0 to 1024.
    const TRect screen{1280, 0, 2560, 1024};
    const TPoint result =
        HintLayout::PlaceQtHint({cursor.x(), cursor.y()}, hint.width(), hint.height(), screen,
                                HintLayout::QtCursorSize(ratio));
    QCOMPARE(QPoint(result.X, result.Y), place);
}

void TestHintLayout::growthInsetsAndAlphas_data() {
    QTest::addColumn<int>("alphaValue");
    QTest::addColumn<QList<int>>("alphas");
    // Each step adds a tenth of the alpha value: 220 gives 22, 44 and so on up to 220 at step 0.
    QTest::newRow("220") << 220 << QList<int>{22, 44, 66, 88, 110, 132, 154, 176, 198, 220};
    // 255 / 10 is 25.5, so the steps 25.5, 76.5 and 127.5 come out as 26, 77 and 128: halves round
    // up.
    QTest::newRow("255") << 255 << QList<int>{26, 51, 77, 102, 128, 153, 179, 204, 230, 255};
    QTest::newRow("0") << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

void TestHintLayout::growthInsetsAndAlphas() {
    QFETCH(int, alphaValue);
    QFETCH(QList<int>, alphas);
    // The inset rises to 7 and falls back, with none at the last step.
    const QList<int> expectedInsets{2, 4, 6, 7, 7, 7, 6, 4, 2, 0};
    QList<int> insets;
    QList<int> gotAlphas;
    // Walks the growth from one step after AnimStart down to step 0; the ten values in each
    // expected list fix how many steps that is.
    for (int step = HintLayout::AnimStart - HintLayout::AnimStepSize; step >= 0;
         step -= HintLayout::AnimStepSize) {
        // AnimationInset is not called at step 0; that step is recorded as no inset.
        insets << (step > 0 ? HintLayout::AnimationInset(step) : 0);
        gotAlphas << HintLayout::AnimationAlpha(alphaValue, step);
    }
    QCOMPARE(insets, expectedInsets);
    QCOMPARE(gotAlphas, alphas);
}

void TestHintLayout::blendsCornerColours_data() {
    QTest::addColumn<uint>("base");
    QTest::addColumn<uint>("target");
    QTest::addColumn<int>("weight");
    QTest::addColumn<uint>("result");
    // Each channel moves from base toward target by (target - base) * weight / 255, the change cut
    // toward zero: FF toward 96 gives 255 - 105 * 150 / 255 = 255 - 61 = 194, which is C2.
    QTest::newRow("white into the demo frame") << 0xFFFFFFu << 0x966649u << 150 << 0xC2A594u;
    // From black: 150 * 150 / 255 = 88.2 gives 0x58, 102 * 150 / 255 = 60 gives 0x3C and 73 * 150
    // / 255 = 42.9 gives 0x2A.
    QTest::newRow("black into the demo frame") << 0x000000u << 0x966649u << 150 << 0x583C2Au;
    // 127 * 150 / 255 = 74.7 is cut to 74, so the channel ends at 255 - 74 = 181 (B5) rather than
    // 180.
    QTest::newRow("white into grey truncates toward the base")
        << 0xFFFFFFu << 0x808080u << 150 << 0xB5B5B5u;
    // The base's top byte FF does not reach the result, and in the next row the target's FF is
    // dropped as well.
    QTest::newRow("weight 0 gives the base") << 0xFF123456u << 0x00ABCDEFu << 0 << 0x123456u;
    QTest::newRow("weight 255 gives the target") << 0x00123456u << 0xFFABCDEFu << 255 << 0xABCDEFu;
}

void TestHintLayout::blendsCornerColours() {
    QFETCH(uint, base);
    QFETCH(uint, target);
    QFETCH(int, weight);
    QFETCH(uint, result);
    QCOMPARE(uint(BlendColor(TColor(base), TColor(target), weight)), result);
}

QTEST_APPLESS_MAIN(TestHintLayout)
#include "tst_hintlayout.moc"
