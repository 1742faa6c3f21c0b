/*
 * Tests DrawTextA on TBitmap canvases. Each test compares its result with figures worked out
 * separately through Qt's font metrics. The measuring tests pass DT_CALCRECT and check the
 * rectangle and returned height against the ceiled advances of the expected lines, each line one
 * ascent-plus-descent tall. The drawing tests paint red bold text on a white bitmap and inspect
 * pixels: where ink falls, what background mode leaves behind, how clipping works, and where
 * mnemonic underlines and wrapped lines go. The helpers in the anonymous namespace hold these
 * shared calculations, so each test states only its text, rectangle and expected lines.
 */
#include "graphics/TBitmap.h"
#include "graphics/TextDraw.h"

#include <QtTest>

#include <cmath>
#include <string>

using namespace classlib;
using namespace classlib::win32;

namespace {

// Flags for measuring only: DT_CALCRECT with word breaking, so the call updates the rectangle and
// returns a height.
constexpr std::uint32_t Measure = DT_CALCRECT | DT_WORDBREAK;
// Starting width for a measuring rectangle when a case sets no wrap width; lines wrap against it.
constexpr int MeasuringWidth = 1024;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Red = 0x0000FF;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor Blue = 0xFF0000;

// Rounds the fractional advance up, so a 25.3-pixel line is expected as 26 pixels wide.
int advance(const TFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font.ToQFont()).horizontalAdvance(text)));
}

// A piece's advance as the test measures it: a lone tab is the font's glyph for U+0009.
double pieceAdvance(const TFont& font, const QString& piece) {
    const QFontMetricsF metrics(font.ToQFont());
    return piece == "\t" ? metrics.horizontalAdvance(QChar('\t'))
                         : metrics.horizontalAdvance(piece);
}

// Width of a line given as pieces, summed before rounding. Rounding once at the end keeps a line's
// expected width equal to the ceiling of its true fractional advance.
double sumOf(const TFont& font, const QStringList& pieces) {
    double sum = 0;
    for (const QString& piece : pieces)
        sum += pieceAdvance(font, piece);
    return sum;
}

// One line's height as the tests expect it: ascent plus descent, with no leading.
int lineHeight(const TFont& font) {
    const QFontMetrics metrics(font.ToQFont());
    return metrics.ascent() + metrics.descent();
}

// The smallest rectangle holding every pixel that differs from `background`.
QRect inkBox(const TCanvas& canvas, const QImage& image, TColor background) {
    // Starts as a null QRect, so a canvas with no differing pixel returns an empty box; each hit
    // is united in as a 1x1 rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (canvas.Pixels(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Stops at the first pixel of exactly this colour, proving that at least one pixel got the full
// text colour rather than only blended edges.
bool holdsColour(TCanvas& canvas, const QImage& image, TColor colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (canvas.Pixels(x, y) == colour)
                return true;
    return false;
}

// A white bitmap with a large bold font, so that glyph stems have fully covered pixels.
void prepare(TBitmap& bitmap, int width, int height, TColor textColour) {
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    TFont font;
    // A negative height is a character height in pixels (see the font tests), so glyphs are about
    // 24 pixels tall.
    font.SetHeight(-24);
    font.SetStyle({fsBold});
    font.SetColor(textColour);
    bitmap.Canvas()->SetFont(font);
}

} // namespace

class TestDrawText : public QObject {
    Q_OBJECT

private slots:
    void measuresLinesOfTheFont_data();
    void measuresLinesOfTheFont();
    void tabIsMeasuredAsTheFontsGlyph_data();
    void tabIsMeasuredAsTheFontsGlyph();
    void textAfterATabStartsWhereTheAdvancesSay_data();
    void textAfterATabStartsWhereTheAdvancesSay();
    void measuringKeepsLeftAndTop();
    void pinnedFontFigures();
    void lengthLimitsTheText();
    void measuringNeedsNoPixels();
    void drawsInTheTextColourFromTheTop();
    void backgroundMode_data();
    void backgroundMode();
    void clipsToTheRectangle();
    void underlinesTheMnemonicCharacter();
    void wrappedLinesFollowBelow();
};

// Each row gives the text, the flags, an optional wrap width and the lines the text should break
// into; the expected rectangle comes from those lines.
void TestDrawText::measuresLinesOfTheFont_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::uint32_t>("format");
    QTest::addColumn<QString>("wrapAfter"); // the rectangle is as wide as this text; empty: 1024
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("one line") << "Edit1" << Measure << "" << QStringList{"Edit1"};
    QTest::newRow("empty text is 0 x 0") << "" << Measure << "" << QStringList{};
    QTest::newRow("CR LF alone is one empty line") << "\r\n" << Measure << "" << QStringList{""};
    QTest::newRow("blanks count on both sides")
        << "   x   " << Measure << "" << QStringList{"   x   "};
    QTest::newRow("line of blanks") << "           \r\nThis is RadioButton1" << Measure << ""
                                    << QStringList{"           ", "This is RadioButton1"};
    QTest::newRow("prefix is not measured") << "&Edit1" << Measure << "" << QStringList{"Edit1"};
    QTest::newRow("no prefix: ampersand measured")
        << "&Edit1" << (Measure | DT_NOPREFIX) << "" << QStringList{"&Edit1"};
    QTest::newRow("body with empty first line")
        << "\r\n  This is ZelvarHint text\r\nwitch can bee multiline!" << Measure << ""
        << QStringList{"", "  This is ZelvarHint text", "witch can bee multiline!"};
    // The rectangle is exactly as wide as "aaa bbb ", so the trailing blank stays on the first
    // line and is measured with it, and "ccc" moves down.
    QTest::newRow("wraps after the token that fits")
        << "aaa bbb ccc" << Measure << "aaa bbb " << QStringList{"aaa bbb ", "ccc"};
    // Without DT_WORDBREAK, a one-letter-wide rectangle breaks nothing: only the lone CR splits
    // the text, and the width grows to fit "aaa bbb".
    QTest::newRow("without word break only line ends break")
        << "aaa bbb\rccc" << std::uint32_t(DT_CALCRECT) << "a" << QStringList{"aaa bbb", "ccc"};
    // A single word longer than the 1024-pixel rectangle cannot wrap, so the expected right edge
    // is the whole word's advance.
    QTest::newRow("over-long word widens the rectangle")
        << QString(300, 'W') << Measure << "" << QStringList{QString(300, 'W')};
}

void TestDrawText::measuresLinesOfTheFont() {
    QFETCH(QString, text);
    QFETCH(std::uint32_t, format);
    QFETCH(QString, wrapAfter);
    QFETCH(QStringList, lines);

    TBitmap bitmap;
    const TFont& font = *bitmap.Canvas()->Font();
    // The widest expected line sets the width; with no lines, as for empty text, it stays 0.
    int expectedWidth = 0;
    for (const QString& line : lines)
        expectedWidth = std::max(expectedWidth, advance(font, line));
    // Height is one line height per expected line, so CR LF alone gives one line and empty text
    // gives zero.
    const int expectedHeight = static_cast<int>(lines.size()) * lineHeight(font);

    // Top and bottom both start at 0, so the bottom after the call is the measured height itself.
    TRect rect{0, 0, wrapAfter.isEmpty() ? MeasuringWidth : advance(font, wrapAfter), 0};
    const std::string bytes = text.toStdString();
    // Count -1 means the text ends at its NUL terminator. The same height must be both returned
    // and written into rect.Bottom.
    const int height = DrawTextA(bitmap.Canvas()->Handle(), bytes.c_str(), -1, &rect, format);
    QCOMPARE(rect.Right, expectedWidth);
    QCOMPARE(rect.Bottom, expectedHeight);
    QCOMPARE(height, expectedHeight);
}

// The expected lines are lists of pieces, so a tab piece is measured as the font's tab glyph and
// not by a tab stop.
void TestDrawText::tabIsMeasuredAsTheFontsGlyph_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("wrapAfter"); // the rectangle is as wide as these; empty: 1024
    QTest::addColumn<QList<QStringList>>("lines");

    QTest::newRow("tab between letters")
        << "a\tb" << QStringList{} << QList<QStringList>{{"a", "\t", "b"}};
    QTest::newRow("tab alone") << "\t" << QStringList{} << QList<QStringList>{{"\t"}};
    QTest::newRow("two tabs each advance by the glyph")
        << "a\t\tb" << QStringList{} << QList<QStringList>{{"a", "\t", "\t", "b"}};
    // The wrap width is exactly "a", tab, "b " summed, so the break falls after "b " and the
    // second line repeats the pattern.
    QTest::newRow("tab in a word-wrapped line")
        << "a\tb c\td" << QStringList{"a", "\t", "b "}
        << QList<QStringList>{{"a", "\t", "b "}, {"c", "\t", "d"}};
    // Eleven letters followed by two tabs: both tabs still advance only by the glyph width, with
    // no stop column to reach.
    QTest::newRow("tabs after eleven letters")
        << "abcdefghijk\t\tx" << QStringList{}
        << QList<QStringList>{{"abcdefghijk", "\t", "\t", "x"}};
}

void TestDrawText::tabIsMeasuredAsTheFontsGlyph() {
    QFETCH(QString, text);
    QFETCH(QStringList, wrapAfter);
    QFETCH(QList<QStringList>, lines);

    TBitmap bitmap;
    const TFont& font = *bitmap.Canvas()->Font();
    int expectedWidth = 0;
    // Each line's pieces are summed first and then ceiled, matching how the rectangle is expected
    // to be rounded.
    for (const QStringList& pieces : lines)
        expectedWidth = std::max(expectedWidth, static_cast<int>(std::ceil(sumOf(font, pieces))));
    // An empty wrapAfter sums to 0, so the condition below has to check isEmpty rather than use
    // this width.
    const int wrapWidth = static_cast<int>(std::ceil(sumOf(font, wrapAfter)));

    TRect rect{0, 0, wrapAfter.isEmpty() ? MeasuringWidth : wrapWidth, 0};
    const std::string bytes = text.toStdString();
    const int height = DrawTextA(bitmap.Canvas()->Handle(), bytes.c_str(), -1, &rect, Measure);
    QCOMPARE(rect.Right, expectedWidth);
    QCOMPARE(height, static_cast<int>(lines.size()) * lineHeight(font));
}

void TestDrawText::textAfterATabStartsWhereTheAdvancesSay_data() {
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("a tab b") << QStringList{"a", "\t", "b"};
    QTest::newRow("a tab tab b") << QStringList{"a", "\t", "\t", "b"};
    QTest::newRow("tab b") << QStringList{"\t", "b"};
    QTest::newRow("word tab word") << QStringList{"Hint", "\t", "text"};
}

// The text with tabs against a picture of its other pieces drawn one by one, each at the sum of
// the advances before it: Qt's own layout would put "b" at its 80-pixel tab stop.
void TestDrawText::textAfterATabStartsWhereTheAdvancesSay() {
    QFETCH(QStringList, pieces);
    constexpr int Left = 10;
    constexpr int Top = 5;

    TBitmap withTabs;
    TBitmap piecewise;
    prepare(withTabs, 200, 40, Red);
    prepare(piecewise, 200, 40, Red);
    const TFont& font = *withTabs.Canvas()->Font();
    // The whole text is the pieces joined in order, so it places tabs exactly where the pieces
    // list them.
    const std::string text = pieces.join(QString()).toStdString();
    TRect rect{Left, Top, 200, 40};
    // A wide rectangle with word breaking and no DT_CALCRECT, so the whole text is painted on one
    // line.
    DrawTextA(withTabs.Canvas()->Handle(), text.c_str(), -1, &rect, DT_WORDBREAK);

    // Running pen position. Starting at Left means each piece lands where the joined text's layout
    // should put it.
    double x = Left;
    for (const QString& piece : pieces) {
        // Whole-pixel advances keep the pieces' glyphs on the same pixels as in the whole text.
        QCOMPARE(pieceAdvance(font, piece), std::round(pieceAdvance(font, piece)));
        // Each non-tab piece is drawn on its own at the current x. Tabs are skipped but still move
        // x by their glyph advance.
        const std::string bytes = piece.toStdString();
        TRect pieceRect{static_cast<int>(x), Top, 200, 40};
        if (piece != "\t")
            DrawTextA(piecewise.Canvas()->Handle(), bytes.c_str(), -1, &pieceRect, DT_WORDBREAK);
        x += pieceAdvance(font, piece);
    }
    // Guards against a blank picture: two bitmaps with no ink would also pass the comparisons
    // below.
    QVERIFY(holdsColour(*withTabs.Canvas(), withTabs.Image(), Red));
    // The ink boxes are compared first because a mismatch there shows up as readable rectangles
    // before the pixel-exact comparison of the images.
    QCOMPARE(inkBox(*withTabs.Canvas(), withTabs.Image(), White),
             inkBox(*piecewise.Canvas(), piecewise.Image(), White));
    QVERIFY(withTabs.Image() == piecewise.Image());
}

// A measuring rectangle that does not start at the origin keeps its left and top, and right and
// bottom move relative to them.
void TestDrawText::measuringKeepsLeftAndTop() {
    TBitmap bitmap;
    // Left 10 with right 10 + 1024 gives the same 1024-pixel width as the other measuring cases.
    TRect rect{10, 20, 10 + MeasuringWidth, 20};
    const int height = DrawTextA(bitmap.Canvas()->Handle(), "ab\r\nb", -1, &rect, Measure);
    QCOMPARE(rect.Left, 10);
    QCOMPARE(rect.Top, 20);
    QCOMPARE(rect.Right, 10 + advance(*bitmap.Canvas()->Font(), "ab"));
    QCOMPARE(rect.Bottom, 20 + height);
    QCOMPARE(height, 2 * lineHeight(*bitmap.Canvas()->Font()));

    // Measuring empty text collapses right to left and keeps bottom at top, returning 0.
    TRect empty{10, 20, 10 + MeasuringWidth, 20};
    QCOMPARE(DrawTextA(bitmap.Canvas()->Handle(), "", -1, &empty, Measure), 0);
    QVERIFY(empty == (TRect{10, 20, 10, 20}));
}

void TestDrawText::pinnedFontFigures() {
    // Noto Sans at 11 pixels, as the pinned fontconfig file gives it; a change here means the
    // tests no longer see the pinned font.
    TBitmap bitmap;
    // "Edit1" measures 26 x 15 here. 15 is one line of the 11-pixel font, matching the cell height
    // expected in the font tests.
    TRect rect{0, 0, MeasuringWidth, 0};
    DrawTextA(bitmap.Canvas()->Handle(), "Edit1", -1, &rect, Measure);
    QCOMPARE(rect.Right, 26);
    QCOMPARE(rect.Bottom, 15);
}

void TestDrawText::lengthLimitsTheText() {
    TBitmap bitmap;
    TRect part{0, 0, MeasuringWidth, 0};
    TRect word{0, 0, MeasuringWidth, 0};
    // A count of 5 limits the text to "Hello", so the rectangle must equal the one for "Hello"
    // alone.
    DrawTextA(bitmap.Canvas()->Handle(), "Hello world", 5, &part, Measure);
    DrawTextA(bitmap.Canvas()->Handle(), "Hello", -1, &word, Measure);
    QVERIFY(part == word);
}

// A bitmap with no size still has a usable font for measuring, and measuring paints nothing.
void TestDrawText::measuringNeedsNoPixels() {
    TBitmap empty;
    TBitmap sized;
    sized.SetWidth(5);
    sized.SetHeight(5);
    TRect onEmpty{0, 0, MeasuringWidth, 0};
    TRect onSized{0, 0, MeasuringWidth, 0};
    // Both canvases share the default font, so the two rectangles can only differ if the bitmap's
    // size affects measuring.
    DrawTextA(empty.Canvas()->Handle(), "ZelvarHint header", -1, &onEmpty, Measure);
    DrawTextA(sized.Canvas()->Handle(), "ZelvarHint header", -1, &onSized, Measure);
    QVERIFY(onEmpty.Right > 0);
    QVERIFY(onEmpty == onSized);
    // The sized bitmap starts white, and DT_CALCRECT must leave that pixel unpainted.
    QCOMPARE(sized.Canvas()->Pixels(0, 0), White);
}

// Red text drawn into a rectangle at (10, 5) must land only inside one line's box, starting at
// that corner.
void TestDrawText::drawsInTheTextColourFromTheTop() {
    TBitmap bitmap;
    prepare(bitmap, 120, 60, Red);
    const TFont& font = *bitmap.Canvas()->Font();
    TRect rect{10, 5, 120, 60};
    // Transparent mode keeps the background white, so every non-white pixel is glyph ink.
    SetBkMode(bitmap.Canvas()->Handle(), TRANSPARENT);
    DrawTextA(bitmap.Canvas()->Handle(), "HI", -1, &rect, DT_WORDBREAK);

    QVERIFY(holdsColour(*bitmap.Canvas(), bitmap.Image(), Red));
    const QRect ink = inkBox(*bitmap.Canvas(), bitmap.Image(), White);
    QVERIFY(!ink.isEmpty());
    // The ink box must fit inside the advance of "HI" by one line height, measured from the
    // rectangle's top-left corner.
    QVERIFY2(QRect(10, 5, advance(font, "HI"), lineHeight(font)).contains(ink),
             qPrintable(QStringLiteral("ink at %1,%2 %3x%4")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())));
    QVERIFY(ink.left() <= 10 + 3); // left-aligned
}

// behindText is the colour expected in the uncovered parts of the line box, which depends on the
// background mode.
void TestDrawText::backgroundMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<TColor>("behindText"); // a pixel of the line's box that no glyph covers

    // TRANSPARENT leaves the yellow fill visible; OPAQUE repaints the line box in blue.
    QTest::newRow("transparent keeps what is behind") << TRANSPARENT << Yellow;
    QTest::newRow("opaque fills with the brush colour") << OPAQUE << Blue;
}

// The bitmap is filled yellow and the brush is then set to blue, so an opaque line box is told
// apart from the fill.
void TestDrawText::backgroundMode() {
    QFETCH(int, mode);
    QFETCH(TColor, behindText);

    TBitmap bitmap;
    prepare(bitmap, 120, 60, Red);
    TCanvas* canvas = bitmap.Canvas();
    // FillRect paints with the current brush, so the brush is yellow only for this fill.
    canvas->Brush()->SetColor(Yellow);
    canvas->FillRect(TRect{0, 0, 120, 60});
    canvas->Brush()->SetColor(Blue);
    SetBkMode(canvas->Handle(), mode);
    TRect rect{10, 5, 120, 60};
    DrawTextA(canvas->Handle(), "H H", -1, &rect, DT_WORDBREAK);

    // Probes inside the line box but off the glyphs depend on the mode. Probes outside the box
    // stay yellow in both modes, showing the opaque fill covers only the text's own box.
    QCOMPARE(canvas->Pixels(10, 5), behindText); // above the H's bar
    QCOMPARE(canvas->Pixels(10 + advance(*canvas->Font(), "H"), 20), behindText); // the blank
    QCOMPARE(canvas->Pixels(10, 5 + lineHeight(*canvas->Font())), Yellow);        // below the line
    QCOMPARE(canvas->Pixels(5, 10), Yellow); // left of the rectangle
    QVERIFY(holdsColour(*canvas, bitmap.Image(), Red));
}

// The rectangle is 30 pixels wide and one line tall. Text that goes past its right edge, and the
// whole second line, must leave no ink.
void TestDrawText::clipsToTheRectangle() {
    TBitmap bitmap;
    prepare(bitmap, 200, 80, Red);
    const int height = lineHeight(*bitmap.Canvas()->Font());
    TRect rect{0, 0, 30, height};
    DrawTextA(bitmap.Canvas()->Handle(), "WWWWWW\r\nWWWWWW", -1, &rect, DT_WORDBREAK);
    // Intersecting the ink box with the strip right of x = 30 must give an empty rectangle.
    QCOMPARE(inkBox(*bitmap.Canvas(), bitmap.Image(), White) & QRect(30, 0, 170, 80), QRect());
    // Nothing may appear at or below the first line's height, so the second line is fully clipped.
    QCOMPARE(inkBox(*bitmap.Canvas(), bitmap.Image(), White) & QRect(0, height, 200, 80 - height),
             QRect());
    QVERIFY(holdsColour(*bitmap.Canvas(), bitmap.Image(), Red));
}

// Compares "xH" with "x&H". The prefix must add only an underline beneath the H and must not move
// any glyph.
void TestDrawText::underlinesTheMnemonicCharacter() {
    TBitmap plain;
    TBitmap prefixed;
    prepare(plain, 80, 40, Red);
    prepare(prefixed, 80, 40, Red);
    TRect rect{0, 0, 80, 40};
    DrawTextA(plain.Canvas()->Handle(), "xH", -1, &rect, DT_WORDBREAK);
    // The same rectangle is reused; drawing without DT_CALCRECT leaves it unchanged.
    DrawTextA(prefixed.Canvas()->Handle(), "x&H", -1, &rect, DT_WORDBREAK);

    const QFontMetrics metrics(prefixed.Canvas()->Font()->ToQFont());
    // The underlined H spans from the advance of "x" to that plus the advance of "H".
    const int hLeft = advance(*prefixed.Canvas()->Font(), "x");
    const int hRight = hLeft + advance(*prefixed.Canvas()->Font(), "H");
    QRect changed;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            if (plain.Canvas()->Pixels(x, y) != prefixed.Canvas()->Pixels(x, y))
                changed |= QRect(x, y, 1, 1);
    QVERIFY(!changed.isEmpty());
    // The first line starts at y = 0, so the baseline sits at the ascent and the underline must
    // lie below it.
    QVERIFY(changed.top() > metrics.ascent()); // below the baseline
    QVERIFY(changed.left() >= hLeft && changed.right() < hRight);
    // The underline's middle pixel on its top row must be fully in the text colour.
    QCOMPARE(prefixed.Canvas()->Pixels((hLeft + hRight) / 2, changed.top()), Red);
}

// A rectangle only as wide as "II " forces the second "II" onto a new line, exactly one line
// height lower.
void TestDrawText::wrappedLinesFollowBelow() {
    TBitmap bitmap;
    prepare(bitmap, 200, 100, Red);
    const int height = lineHeight(*bitmap.Canvas()->Font());
    TRect rect{0, 0, advance(*bitmap.Canvas()->Font(), "II "), 100};
    DrawTextA(bitmap.Canvas()->Handle(), "II II", -1, &rect, DT_WORDBREAK);
    const QRect ink = inkBox(*bitmap.Canvas(), bitmap.Image(), White);
    // Some ink must lie on the first line, and the lowest ink must fall within the second line and
    // not further down.
    QVERIFY(ink.top() < height);
    QVERIFY(ink.bottom() >= height && ink.bottom() < 2 * height);
}

QTEST_MAIN(TestDrawText)
#include "tst_drawtext.moc"
