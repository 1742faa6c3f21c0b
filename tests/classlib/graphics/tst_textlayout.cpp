/*
 * Tests how TextLayout splits text into tokens, wraps them into lines and turns '&' prefixes into
 * underlines. SetText takes the text, a flag for prefix processing and a width function, and
 * measures each token once. Wrap(width, wordBreak) then places those tokens on lines, so it can be
 * called again without measuring anything. Lines, LineText, Width, DisplayText and Underlines read
 * the result of the most recent calls. The fake width function makes every expected width a sum of
 * 10s and 5s, which the data tables rely on.
 */
#include "graphics/TextLayout.h"

#include <QtTest>

using namespace classlib;

namespace {

// Every character is 10 pixels wide and a blank 5, so widths in the table can be read off.
constexpr double CharWidth = 10;
// A blank is narrower than a character, so a line's width shows how many of its characters are
// blanks: "ab   " is 2*10 + 3*5 = 35.
constexpr double BlankWidth = 5;

// Only U+0020 counts as a blank; a tab is measured at 10 like any other character, which the tab
// row in the data table depends on.
double fakeWidth(QStringView text) {
    double width = 0;
    for (QChar c : text)
        width += c == QLatin1Char(' ') ? BlankWidth : CharWidth;
    return width;
}

// Gives the text of each line in order, for comparison with the expected QStringList of a data
// row.
QStringList lineTexts(const TextLayout& layout) {
    QStringList lines;
    for (const TextLayout::Line& line : layout.Lines())
        lines << layout.LineText(line).toString();
    return lines;
}

QList<double> lineWidths(const TextLayout& layout) {
    QList<double> widths;
    for (const TextLayout::Line& line : layout.Lines())
        widths << line.Width;
    return widths;
}

} // namespace

class TestTextLayout : public QObject {
    Q_OBJECT

private slots:
    void linesFollowTheRules_data();
    void linesFollowTheRules();
    void mnemonicPrefix_data();
    void mnemonicPrefix();
    void underlineKeepsItsPlaceInItsToken();
    void manyUnderlinesInOneTokenAreMeasuredAlongIt();
    void rewrappingUsesTheSameTokens();
};

// Each row gives the text, the wrap width, the word-break flag, and the expected line texts and
// widths. For example, "wraps between words" at width 100 fits "aaaa " (45) and "bbbb " (45) for
// 90; adding "cccc" (40) would make 130, so "cccc" starts the next line.
void TestTextLayout::linesFollowTheRules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("wordBreak");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<double>>("widths");

    QTest::newRow("empty text has no line")
        << "" << 100.0 << true << QStringList{} << QList<double>{};
    QTest::newRow("one word") << "abc" << 100.0 << true << QStringList{"abc"} << QList<double>{30};
    QTest::newRow("CR LF alone is one empty line")
        << "\r\n"
        << 100.0 << true << QStringList{""} << QList<double>{0};
    QTest::newRow("closing line end adds no line")
        << "ab\r\n"
        << 100.0 << true << QStringList{"ab"} << QList<double>{20};
    QTest::newRow("two line ends make an empty line")
        << "ab\r\n\r\n"
        << 100.0 << true << QStringList{"ab", ""} << QList<double>{20, 0};
    QTest::newRow("empty first line")
        << "\r\nab" << 100.0 << true << QStringList{"", "ab"} << QList<double>{0, 20};
    QTest::newRow("lone CR ends a line")
        << "ab\rcd" << 100.0 << true << QStringList{"ab", "cd"} << QList<double>{20, 20};
    QTest::newRow("lone LF ends a line")
        << "ab\ncd" << 100.0 << true << QStringList{"ab", "cd"} << QList<double>{20, 20};
    QTest::newRow("LF CR is two line ends")
        << "ab\n\rcd" << 100.0 << true << QStringList{"ab", "", "cd"} << QList<double>{20, 0, 20};
    QTest::newRow("leading blanks count")
        << "   ab" << 100.0 << true << QStringList{"   ab"} << QList<double>{35};
    QTest::newRow("trailing blanks count")
        << "ab   " << 100.0 << true << QStringList{"ab   "} << QList<double>{35};
    QTest::newRow("line of blanks before a line end")
        << "           \r\nThis" << 100.0 << true << QStringList{"           ", "This"}
        << QList<double>{55, 40};
    QTest::newRow("wraps between words")
        << "aaaa bbbb cccc" << 100.0 << true << QStringList{"aaaa bbbb ", "cccc"}
        << QList<double>{90, 40};
    QTest::newRow("token that ends exactly at the width stays")
        << "aaaa bbbb " << 90.0 << true << QStringList{"aaaa bbbb "} << QList<double>{90};
    // At width 90, "aaaa " is 45 and "bbbb  " with both of its blanks is 50; 95 is more than 90,
    // so the token wraps even though its letters alone would fit.
    QTest::newRow("trailing blanks of the next token decide")
        << "aaaa bbbb  " << 90.0 << true << QStringList{"aaaa ", "bbbb  "} << QList<double>{45, 50};
    QTest::newRow("over-long word is not broken and widens")
        << "aaaaaa bb" << 30.0 << true << QStringList{"aaaaaa ", "bb"} << QList<double>{65, 20};
    // At width 0 nothing fits, yet each line still takes its first token, so the layout always
    // moves forward.
    QTest::newRow("first token is taken at zero width")
        << "a b" << 0.0 << true << QStringList{"a ", "b"} << QList<double>{15, 10};
    QTest::newRow("leading blanks are a token of their own")
        << "   ab" << 20.0 << true << QStringList{"   ", "ab"} << QList<double>{15, 20};
    QTest::newRow("wrapping restarts after a line end")
        << "aaaa bbbb\r\ncc dd" << 50.0 << true << QStringList{"aaaa ", "bbbb", "cc dd"}
        << QList<double>{45, 40, 45};
    // "aa\tbb " is one token of 5*10 + 5 = 55, which fits in 60; adding "cc" (20) would reach 75,
    // so it wraps.
    QTest::newRow("a tab is part of its word, not a blank")
        << "aa\tbb cc" << 60.0 << true << QStringList{"aa\tbb ", "cc"} << QList<double>{55, 20};
    QTest::newRow("without word break only line ends break")
        << "aaaa bbbb\ncc" << 10.0 << false << QStringList{"aaaa bbbb", "cc"}
        << QList<double>{85, 20};
}

void TestTextLayout::linesFollowTheRules() {
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(bool, wordBreak);
    QFETCH(QStringList, lines);
    QFETCH(QList<double>, widths);

    TextLayout layout;
    layout.SetText(text, true, fakeWidth);
    layout.Wrap(width, wordBreak);
    QCOMPARE(lineTexts(layout), lines);
    QCOMPARE(lineWidths(layout), widths);
    // The layout's Width must equal its widest line, and must be 0 when there are no lines.
    const double widest = widths.isEmpty() ? 0 : *std::max_element(widths.begin(), widths.end());
    QCOMPARE(layout.Width(), widest);
}

// Underline positions index into the display text, not the source text. In "&&&x", "&&" becomes
// one '&' and the following "&x" underlines x at display index 1.
void TestTextLayout::mnemonicPrefix_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QList<int>>("underlined");

    QTest::newRow("prefix underlines the next character")
        << "&File" << true << "File" << QList<int>{0};
    QTest::newRow("double prefix draws one ampersand") << "a&&b" << true << "a&b" << QList<int>{};
    QTest::newRow("lone trailing prefix is drawn") << "ab&" << true << "ab&" << QList<int>{};
    QTest::newRow("prefix closing a line is drawn") << "a&\r\nb" << true << "a&b" << QList<int>{};
    QTest::newRow("double prefix then prefix") << "&&&x" << true << "&x" << QList<int>{1};
    QTest::newRow("prefix before a blank underlines the blank")
        << "a& b" << true << "a b" << QList<int>{1};
    QTest::newRow("every prefix underlines") << "&a&b" << true << "ab" << QList<int>{0, 1};
    QTest::newRow("no prefix processing") << "&File&&" << false << "&File&&" << QList<int>{};
}

void TestTextLayout::mnemonicPrefix() {
    QFETCH(QString, text);
    QFETCH(bool, prefix);
    QFETCH(QString, display);
    QFETCH(QList<int>, underlined);

    TextLayout layout;
    layout.SetText(text, prefix, fakeWidth);
    QCOMPARE(layout.DisplayText(), display);
    QList<int> positions;
    for (const TextLayout::Underline& underline : layout.Underlines())
        positions << underline.Position;
    QCOMPARE(positions, underlined);
}

// Source "xx a&yz" displays as "xx ayz", with y underlined at position 4. Width 20 puts the token
// "ayz" on its own line, so the underline records its place relative to that token: token 1,
// offset 10 for the "a" before it, width 10.
void TestTextLayout::underlineKeepsItsPlaceInItsToken() {
    TextLayout layout;
    layout.SetText(u"xx a&yz", true, fakeWidth);
    layout.Wrap(20, true);
    QCOMPARE(lineTexts(layout), (QStringList{"xx ", "ayz"}));

    QCOMPARE(layout.Underlines().size(), std::size_t(1));
    const TextLayout::Underline& underline = layout.Underlines().front();
    QCOMPARE(underline.Position, 4);
    QCOMPARE(underline.TokenIndex, 1);
    QCOMPARE(underline.Offset, CharWidth); // "a" before it in its token
    QCOMPARE(underline.Width, CharWidth);
}

// A hint of thousands of "&x" is one token with thousands of underlines: their offsets must not
// each be measured from the token's start, which made such a text take seconds.
void TestTextLayout::manyUnderlinesInOneTokenAreMeasuredAlongIt() {
    // The text displays as 1000 'x's followed by " bc", which is 1003 characters. The measuring
    // callback adds up how many characters it is asked to measure. If each underline's offset were
    // measured from the start of its token, the total would grow roughly with the square of the
    // length; the bound of 4 * 1003 allows only linear work.
    constexpr int Prefixes = 1000;
    qsizetype measuredCharacters = 0;
    const auto countingWidth = [&measuredCharacters](QStringView text) {
        measuredCharacters += text.size();
        return fakeWidth(text);
    };
    TextLayout layout;
    layout.SetText(QString("&x").repeated(Prefixes) + " b&c", true, countingWidth);
    QCOMPARE(layout.Underlines().size(), std::size_t(Prefixes + 1));
    for (int i = 0; i < Prefixes; ++i) {
        QCOMPARE(layout.Underlines()[std::size_t(i)].TokenIndex, 0);
        // Each 'x' is underlined, so the i-th underline lies i characters into the single long
        // token, at i*10.
        QCOMPARE(layout.Underlines()[std::size_t(i)].Offset, i * CharWidth);
    }
    QCOMPARE(layout.Underlines().back().TokenIndex, 1);
    QCOMPARE(layout.Underlines().back().Offset, CharWidth); // "b" before it in its own token
    // Tokens once, every underlined character once, and the gaps between underlines once.
    QVERIFY2(measuredCharacters <= 4 * (Prefixes + 3), QByteArray::number(measuredCharacters));
}

// The measure count is taken after SetText and must not change across three Wraps. At width 50,
// "aaaa " plus "bbbb " is 90, so each token gets its own line, and the text is not measured again.
void TestTextLayout::rewrappingUsesTheSameTokens() {
    int measured = 0;
    TextLayout layout;
    layout.SetText(u"aaaa bbbb cccc", true, [&measured](QStringView piece) {
        ++measured;
        return fakeWidth(piece);
    });
    const int measuredOnce = measured;

    layout.Wrap(1000, true);
    QCOMPARE(lineTexts(layout), QStringList{"aaaa bbbb cccc"});
    layout.Wrap(50, true);
    QCOMPARE(lineTexts(layout), (QStringList{"aaaa ", "bbbb ", "cccc"}));
    layout.Wrap(1000, true);
    QCOMPARE(lineTexts(layout), QStringList{"aaaa bbbb cccc"});
    QCOMPARE(measured, measuredOnce);
}

// Runs without an application object; the tests measure with fakeWidth instead of fonts.
QTEST_APPLESS_MAIN(TestTextLayout)
#include "tst_textlayout.moc"
