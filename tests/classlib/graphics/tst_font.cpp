/*
 * Tests TFont: its default values, Assign, the published properties that set it from stored
 * values, and conversion to and from QFont. The published-property tests find a setter by name
 * through Published() and then read the matching attribute back, or expect an Exception and
 * unchanged defaults. The QFont tests check how a height is turned into a pixel size and a cell
 * height, how style flags map to QFont, and how AssignQFont takes only the name, height and styles
 * from a Qt font.
 */
#include "graphics/Charsets.h"
#include "graphics/TFont.h"
#include "strings/Exceptions.h"

#include <QtTest>

using namespace classlib;
using namespace classlib::win32;

// QFETCH needs std::string and TFontStyles registered as metatypes to use them as test-data
// columns.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(classlib::TFontStyles)

namespace {

// Looks up a published property by name and calls its setter. If the name is missing, QVERIFY2
// records a failure and returns from this helper, so SetValue is never reached.
void assignPublished(TFont& font, const std::string& name, const TPropertyValue& value) {
    const TPublishedProperties properties = font.Published();
    const TPublishedProperties::Entry* entry = properties.Find(name);
    QVERIFY2(entry != nullptr, name.c_str());
    entry->SetValue(value);
}

// Something that is persistent but not a font.
class TOther : public TPersistent {
public:
    // Assign builds its error message from this name, giving "Cannot assign a TOther to a TFont".
    std::string ClassName() const override { return "TOther"; }
};

} // namespace

class TestFont : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void assignCopiesEveryAttribute();
    void assignFromAnotherClassFails();
    void publishedPropertiesInStoredOrder();
    void publishedSetters_data();
    void publishedSetters();
    void publishedSettersRefuseBadValues_data();
    void publishedSettersRefuseBadValues();
    void windowsFacesDrawWithNotoSans_data();
    void windowsFacesDrawWithNotoSans();
    void heightMapsToPixels_data();
    void heightMapsToPixels();
    void stylesReachTheQtFont();
    void qtFontGivesNameHeightAndStyles_data();
    void qtFontGivesNameHeightAndStyles();
};

// A new font starts as "MS Sans Serif" with character height 11, no styles, the window text colour
// and the default charset.
void TestFont::defaults() {
    TFont font;
    QCOMPARE(font.Name(), std::string("MS Sans Serif"));
    QCOMPARE(font.Height(), -11);
    QVERIFY(font.Style().Empty());
    QCOMPARE(font.Color(), clWindowText);
    QCOMPARE(font.Charset(), DEFAULT_CHARSET);
    QCOMPARE(font.ClassName(), std::string("TFont"));
}

// Every attribute is set to something other than its default, so an attribute that Assign fails to
// copy shows up as a mismatch.
void TestFont::assignCopiesEveryAttribute() {
    TFont source;
    source.SetName("Tahoma");
    source.SetHeight(-14);
    source.SetStyle({fsBold, fsUnderline});
    source.SetColor(0x00966649);
    source.SetCharset(RUSSIAN_CHARSET);
    // Built before the copy, so the copy's QFont must match the QFont made from the source
    // attributes.
    const QFont made = source.ToQFont();

    TFont copy;
    copy.Assign(source);
    QCOMPARE(copy.Name(), std::string("Tahoma"));
    QCOMPARE(copy.Height(), -14);
    QVERIFY(copy.Style() == (TFontStyles{fsBold, fsUnderline}));
    QCOMPARE(copy.Color(), 0x00966649);
    QCOMPARE(copy.Charset(), RUSSIAN_CHARSET);
    QCOMPARE(copy.ToQFont(), made);

    source.SetHeight(-30); // a copy, not a reference
    // Height -14 gives pixel size 14; if the copy followed the source, it would now be 30.
    QCOMPARE(copy.ToQFont().pixelSize(), 14);
}

// Assign accepts only a TFont. Any other TPersistent throws EConvertError naming both classes.
void TestFont::assignFromAnotherClassFails() {
    TFont font;
    TOther other;
    try {
        font.Assign(other);
        QFAIL("no exception");
    } catch (const EConvertError& e) {
        QCOMPARE(e.Message(), std::string("Cannot assign a TOther to a TFont"));
    }
}

void TestFont::publishedPropertiesInStoredOrder() {
    TFont font;
    const TPublishedProperties properties = font.Published();
    QStringList names;
    for (const TPublishedProperties::Entry& entry : properties.Entries())
        names << QString::fromStdString(entry.Name);
    // Entries come back sorted by name, not in the order the setters above were written.
    QCOMPARE(names, (QStringList{"Charset", "Color", "Height", "Name", "Style"}));
}

// Each row sets one published property from a stored value and gives the attribute read back as
// text.
void TestFont::publishedSetters_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<TPropertyValue>("value");
    QTest::addColumn<QString>("result"); // the attribute read back, as text

    // The identifier is turned into its charset number: RUSSIAN_CHARSET reads back as 204.
    QTest::newRow("charset by name")
        << "Charset" << TPropertyValue::Identifier("RUSSIAN_CHARSET") << "204";
    QTest::newRow("charset by number") << "Charset" << TPropertyValue::Integer(238) << "238";
    QTest::newRow("colour by number") << "Color" << TPropertyValue::Integer(9856585) << "9856585";
    // Colour identifiers resolve to their TColor value, so clMaroon reads back as 128.
    QTest::newRow("colour by name") << "Color" << TPropertyValue::Identifier("clMaroon") << "128";
    QTest::newRow("height") << "Height" << TPropertyValue::Integer(-13) << "-13";
    QTest::newRow("name") << "Name" << TPropertyValue::String("Segoe UI") << "Segoe UI";
    // Set members are names of TFontStyles flags; the result lists them in the fixed order used
    // below.
    QTest::newRow("style set") << "Style"
                               << TPropertyValue::Set({"fsBold", "fsItalic", "fsStrikeOut"})
                               << "bold italic strikeout";
    // An empty set clears all styles, which reads back as the empty join of no names.
    QTest::newRow("empty style set") << "Style" << TPropertyValue::Set({}) << "";
}

void TestFont::publishedSetters() {
    QFETCH(QString, property);
    QFETCH(TPropertyValue, value);
    QFETCH(QString, result);

    TFont font;
    // The property name goes in as text, so a row with a misspelled name fails inside
    // assignPublished.
    assignPublished(font, property.toStdString(), value);
    QString actual;
    if (property == "Charset")
        actual = QString::number(font.Charset());
    else if (property == "Color")
        actual = QString::number(font.Color());
    else if (property == "Height")
        actual = QString::number(font.Height());
    else if (property == "Name")
        actual = QString::fromStdString(font.Name());
    else {
        // Style is turned into words in a fixed order (bold, italic, underline, strikeout), so the
        // result does not depend on the order of the set's members.
        QStringList styles;
        if (font.Style().Contains(fsBold))
            styles << "bold";
        if (font.Style().Contains(fsItalic))
            styles << "italic";
        if (font.Style().Contains(fsUnderline))
            styles << "underline";
        if (font.Style().Contains(fsStrikeOut))
            styles << "strikeout";
        actual = styles.join(' ');
    }
    QCOMPARE(actual, result);
}

void TestFont::publishedSettersRefuseBadValues_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<TPropertyValue>("value");

    QTest::newRow("unknown charset") << "Charset" << TPropertyValue::Identifier("KLINGON_CHARSET");
    QTest::newRow("charset out of range") << "Charset" << TPropertyValue::Integer(256);
    QTest::newRow("unknown colour") << "Color" << TPropertyValue::Identifier("clPlaid");
    QTest::newRow("unknown style") << "Style" << TPropertyValue::Set({"fsBold", "fsShadow"});
    // Height takes only an integer value: a string, even one holding a number, is refused.
    QTest::newRow("height as text") << "Height" << TPropertyValue::String("-11");
}

void TestFont::publishedSettersRefuseBadValues() {
    QFETCH(QString, property);
    QFETCH(TPropertyValue, value);

    TFont font;
    // Any error derived from Exception is accepted. The checks after it show that a refused value
    // left charset, colour and style at their defaults.
    QVERIFY_THROWS_EXCEPTION(Exception, assignPublished(font, property.toStdString(), value));
    QCOMPARE(font.Charset(), DEFAULT_CHARSET);
    QCOMPARE(font.Color(), clWindowText);
    QVERIFY(font.Style().Empty());
}

void TestFont::windowsFacesDrawWithNotoSans_data() {
    QTest::addColumn<QString>("face");
    QTest::newRow("MS Sans Serif") << "MS Sans Serif";
    QTest::newRow("Segoe UI") << "Segoe UI";
    QTest::newRow("Tahoma") << "Tahoma";
}

// Each Windows face name is requested through ToQFont, and the test checks the family Qt actually
// resolves.
void TestFont::windowsFacesDrawWithNotoSans() {
    QFETCH(QString, face);
    TFont font;
    font.SetName(face.toStdString());
    // QFontInfo reports the family that was matched, not the requested name, so this checks the
    // substitution.
    QCOMPARE(QFontInfo(font.ToQFont()).family(), QString("Noto Sans"));
}

void TestFont::heightMapsToPixels_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("cellHeight"); // ascent + descent of the Qt font

    // Negative: the character height; Noto Sans' cell is about 1.36 of it.
    QTest::newRow("character height 11") << -11 << 15;
    QTest::newRow("character height 20") << -20 << 27;
    // Positive: the cell height itself.
    QTest::newRow("cell height 13") << 13 << 13;
    QTest::newRow("cell height 15") << 15 << 15;
    QTest::newRow("cell height 27") << 27 << 27;
    QTest::newRow("cell height 40") << 40 << 40;
}

// The cell height comes from the Qt metrics. For negative heights, the pixel size must also equal
// the character height.
void TestFont::heightMapsToPixels() {
    QFETCH(int, height);
    QFETCH(int, cellHeight);

    TFont font;
    font.SetHeight(height);
    const QFontMetrics metrics(font.ToQFont());
    QCOMPARE(metrics.ascent() + metrics.descent(), cellHeight);
    if (height < 0)
        QCOMPARE(font.ToQFont().pixelSize(), -height);
}

// Styles go straight to the QFont's flags; kerning is off in every QFont that ToQFont makes.
void TestFont::stylesReachTheQtFont() {
    TFont font;
    // << adds a flag to the set and >> removes one, as in the next call.
    font.SetStyle(TFontStyles{} << fsItalic << fsUnderline);
    const QFont italic = font.ToQFont();
    QVERIFY(italic.italic() && italic.underline() && !italic.bold() && !italic.strikeOut());
    QVERIFY(!italic.kerning());

    // Removes italic and adds bold while keeping underline, then checks the font resolved for
    // drawing.
    font.SetStyle(font.Style() >> fsItalic << fsBold);
    QVERIFY(font.ToQFont().bold() && !font.ToQFont().italic());
    QCOMPARE(QFontInfo(font.ToQFont()).style(), QFont::StyleNormal);
    QVERIFY(QFontInfo(font.ToQFont()).bold());
}

// Each row gives a Qt font and the name, height and styles that AssignQFont should take from it.
void TestFont::qtFontGivesNameHeightAndStyles_data() {
    QTest::addColumn<QFont>("qtFont");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<int>("height");
    QTest::addColumn<TFontStyles>("styles");
    QFont pixels(QStringLiteral("Noto Serif"));
    pixels.setPixelSize(17);
    pixels.setBold(true);
    QTest::newRow("pixel size, bold")
        << pixels << std::string("Noto Serif") << -17 << TFontStyles{fsBold};
    QFont points(QStringLiteral("Noto Sans"));
    points.setPointSize(12); // 16 pixels at the offscreen platform's 96 dots per inch
    points.setItalic(true);
    points.setUnderline(true);
    points.setStrikeOut(true);
    QTest::newRow("point size, three styles") << points << std::string("Noto Sans") << -16
                                              << TFontStyles{fsItalic, fsUnderline, fsStrikeOut};
    // The family has a non-ASCII letter. The expected Name holds it as the single byte 0xE9, a
    // code-page string and not UTF-8.
    QFont accented(QStringLiteral("Caf\u00E9 Sans"));
    accented.setPixelSize(9);
    QTest::newRow("family in the code page")
        << accented << std::string("Caf\xE9 Sans") << -9 << TFontStyles{};
}

// The font is given non-default style, colour and charset before AssignQFont. Colour and charset
// must survive it; style must be replaced.
void TestFont::qtFontGivesNameHeightAndStyles() {
    QFETCH(QFont, qtFont);
    QFETCH(std::string, name);
    QFETCH(int, height);
    QFETCH(TFontStyles, styles);
    TFont font;
    font.SetStyle({fsUnderline});
    font.SetColor(0x00123456);
    font.SetCharset(RUSSIAN_CHARSET);
    const QFont before = font.ToQFont();
    // Height is taken as a negative character height in pixels, whether the Qt font was sized in
    // pixels or in points.
    font.AssignQFont(qtFont);
    QCOMPARE(font.Name(), name);
    QCOMPARE(font.Height(), height);
    QVERIFY(font.Style() == styles);
    QCOMPARE(font.Color(), 0x00123456);
    QCOMPARE(font.Charset(), RUSSIAN_CHARSET);
    // The Qt font for drawing is made anew from what was taken.
    QCOMPARE(font.ToQFont().family(), qtFont.family());
    // The rebuilt QFont turns the stored negative height back into the same pixel size.
    QCOMPARE(font.ToQFont().pixelSize(), -height);
    // Differs from the QFont made before, which had the old name, size and underline.
    QVERIFY(font.ToQFont() != before);
}

QTEST_MAIN(TestFont)
#include "tst_font.moc"
