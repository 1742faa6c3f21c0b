// The form file reader: values as they come out of the text, and clear errors for broken text.

#include "loader/TFormReader.h"
#include "strings/Exceptions.h"

#include <QFile>
#include <QTest>

#include <limits>

using namespace classlib;

// Registers std::string with Qt's meta-type system so the data-driven tests can use it as a QTest
// column type with addColumn and QFETCH.
Q_DECLARE_METATYPE(std::string)

namespace {

// Parses the whole text and returns its root object; an EReadError from the reader reaches the
// caller unchanged.
TFormReader::Object read(const std::string& text) {
    return TFormReader(text).ReadRoot();
}

// The one property of a form file that holds only "Value = <value>".
TPropertyValue readValue(const std::string& value) {
    // Wraps the value in a minimal one-object form so each row states only the value text; the
    // form has one property, so index 0 is always that value.
    const TFormReader::Object root = read("object F: TF\n  Value = " + value + "\nend\n");
    return root.Properties.at(0).Value;
}

// Returns the message of the EReadError raised while reading, or the marker "(no error)" when the
// text parses; exceptions of any other type are not caught here and so fail the test.
std::string readError(const std::string& text) {
    try {
        read(text);
    } catch (const EReadError& e) {
        return e.Message();
    }
    return "(no error)";
}

// Opens depth objects, each inside the previous one, then closes them all; depth 2 gives "object
// O0: T\nobject O1: T\nend\nend\n", and depth 0 gives an empty string.
std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "object O" + std::to_string(i) + ": T\n";
    for (int i = 0; i < depth; ++i)
        text += "end\n";
    return text;
}

} // namespace

class TestFormReader : public QObject {
    Q_OBJECT

private slots:
    void objectsAndPropertiesKeepFileOrder();
    void stringsDecodeToUtf8_data();
    void stringsDecodeToUtf8();
    void integersKeepTheirValue_data();
    void integersKeepTheirValue();
    void identifiersAndSets();
    void syntaxErrorsNameLineAndColumn_data();
    void syntaxErrorsNameLineAndColumn();
    void nestingIsLimited();
    void everyTruncationOfTheDemoFileFailsCleanly();
};

void TestFormReader::objectsAndPropertiesKeepFileOrder() {
    // The text starts with the UTF-8 byte order mark, which the reader must skip before 'object';
    // object B shows that 'end' may follow the header on the same line.
    const TFormReader::Object root = read("\xEF\xBB\xBF"
                                          "object Form1: TForm1\n"
                                          "  Caption = 'x'\n"
                                          "  Font.Height = -11\n"
                                          "  object A: TLabel\n"
                                          "    Left = 1\n"
                                          "  end\n"
                                          "  object B: TButton end\n"
                                          "end\n");
    QCOMPARE(root.Name, std::string("Form1"));
    QCOMPARE(root.ClassName, std::string("TForm1"));
    // Nested objects go to Children and are not counted among the properties.
    QCOMPARE(root.Properties.size(), std::size_t{2});
    QCOMPARE(root.Properties[0].Path, std::string("Caption"));
    QCOMPARE(root.Properties[1].Path, std::string("Font.Height"));
    QCOMPARE(root.Properties[1].Line, 3);
    QCOMPARE(root.Children.size(), std::size_t{2});
    QCOMPARE(root.Children[0].Name, std::string("A"));
    QCOMPARE(root.Children[0].Properties.at(0).Value.AsInteger(), 1);
    QCOMPARE(root.Children[1].ClassName, std::string("TButton"));
    QVERIFY(root.Children[1].Properties.empty());
}

void TestFormReader::stringsDecodeToUtf8_data() {
    QTest::addColumn<std::string>("value");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("plain") << std::string("'abc'") << std::string("abc");
    QTest::newRow("empty") << std::string("''") << std::string();
    QTest::newRow("doubled quote") << std::string("'it''s'") << std::string("it's");
    // The four quotes are an opening quote, a doubled quote standing for one quote, and a closing
    // quote.
    QTest::newRow("only a quote") << std::string("''''") << std::string("'");
    // Codes outside the quotes join the quoted pieces directly, with no operator between them.
    QTest::newRow("CR LF codes") << std::string("'a'#13#10'b'") << std::string("a\r\nb");
    QTest::newRow("code first") << std::string("#13#10'b'") << std::string("\r\nb");
    // '$' makes the code hexadecimal, and #$2022 becomes the three UTF-8 bytes of U+2022.
    QTest::newRow("hex code") << std::string("#$2022'x'") << std::string("\xE2\x80\xA2x");
    // Non-ASCII bytes inside quotes are taken as UTF-8 and passed through unchanged.
    QTest::newRow("raw UTF-8") << std::string("'\xE2\x80\xA2H\xE2\x80\xA2'")
                               << std::string("\xE2\x80\xA2H\xE2\x80\xA2");
    // 128512 is above 65535, so it becomes a four-byte UTF-8 sequence.
    QTest::newRow("beyond the BMP") << std::string("#128512") << std::string("\xF0\x9F\x98\x80");
    // #0 yields a real NUL byte inside the string, so the expected value is built with an explicit
    // length of 3.
    QTest::newRow("NUL") << std::string("'a'#0'b'") << std::string("a\0b", 3);
    // A '+' at the end of a line continues the string on the next line, where leading blanks are
    // skipped; a code may stand just before the '+'.
    QTest::newRow("continued lines")
        << std::string("'ab' +\n    'cd'#13 +\n 'e'") << std::string("abcd\re");
    QTest::newRow("blanks kept") << std::string("'  x  '") << std::string("  x  ");
}

void TestFormReader::stringsDecodeToUtf8() {
    QFETCH(std::string, value);
    QFETCH(std::string, expected);
    const TPropertyValue parsed = readValue(value);
    QCOMPARE(parsed.GetKind(), TPropertyValue::Kind::String);
    QCOMPARE(parsed.AsString(), expected);
}

void TestFormReader::integersKeepTheirValue_data() {
    QTest::addColumn<std::string>("value");
    // The column is 64 bits wide so that rows can hold values beyond 32 bits.
    QTest::addColumn<qint64>("expected");
    QTest::newRow("zero") << std::string("0") << qint64{0};
    QTest::newRow("negative") << std::string("-11") << qint64{-11};
    QTest::newRow("colour") << std::string("9856585") << qint64{9856585};
    QTest::newRow("hex") << std::string("$664535") << qint64{0x664535};
    // The sign comes before the '$'.
    QTest::newRow("negative hex") << std::string("-$10") << qint64{-16};
    // These are the two ends of the 64-bit range, which fall in the else branch of the test below.
    QTest::newRow("largest") << std::string("9223372036854775807")
                             << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << std::string("-9223372036854775808")
                              << std::numeric_limits<qint64>::min();
}

void TestFormReader::integersKeepTheirValue() {
    QFETCH(std::string, value);
    QFETCH(qint64, expected);
    const TPropertyValue parsed = readValue(value);
    QCOMPARE(parsed.GetKind(), TPropertyValue::Kind::Integer);
    // The value keeps 64 bits; a property that takes 32 refuses the rest.
    if (expected >= std::numeric_limits<std::int32_t>::min() &&
        expected <= std::numeric_limits<std::int32_t>::max())
        QCOMPARE(qint64{parsed.AsInteger()}, expected);
    else
        QVERIFY_THROWS_EXCEPTION(EConvertError, parsed.AsInteger());
}

void TestFormReader::identifiersAndSets() {
    // An unquoted word stays an identifier with its spelling kept, while True is read as a
    // boolean.
    QCOMPARE(readValue("poScreenCenter").AsIdentifier(), std::string("poScreenCenter"));
    QCOMPARE(readValue("True").AsBool(), true);
    QVERIFY(readValue("[]").AsSet().empty());
    // Set members keep the order in which they are written, and blanks inside the brackets are
    // ignored.
    QCOMPARE(readValue("[biSystemMenu, biMinimize]").AsSet(),
             (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
    QCOMPARE(readValue("[ fsBold ]").AsSet(), std::vector<std::string>{"fsBold"});
}

void TestFormReader::syntaxErrorsNameLineAndColumn_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("message");
    QTest::newRow("empty file") << std::string()
                                << std::string("Form file line 1, column 1: a form file must "
                                               "begin with 'object'");
    // "  Left 5" puts the '5' at column 8, which is where the '=' was expected.
    QTest::newRow("missing equals") << std::string("object F: TF\n  Left 5\nend")
                                    << std::string("Form file line 2, column 8: expected '='");
    // In "object F TF", the 'T' of TF is at column 10.
    QTest::newRow("missing colon") << std::string("object F TF\nend")
                                   << std::string("Form file line 1, column 10: expected ':'");
    // The text ends just after a newline, so the error points to column 1 of the empty third line
    // and names the object that is still open.
    QTest::newRow("missing end") << std::string("object F: TF\n  Left = 5\n")
                                 << std::string(
                                        "Form file line 3, column 1: 'end' of F is missing");
    QTest::newRow("text after end") << std::string("object F: TF\nend\nend")
                                    << std::string("Form file line 3, column 1: text after the "
                                                   "final 'end'");
    // The string opens at column 13 and "abc" takes columns 14 to 16, so the newline it runs into
    // is at column 17.
    QTest::newRow("unclosed string") << std::string("object F: TF\n  Caption = 'abc\nend")
                                     << std::string("Form file line 2, column 17: string is not "
                                                    "closed before the end of the line");
    // For invalid UTF-8, the column given is the one of the opening quote at column 13, not the
    // column of the bad byte.
    QTest::newRow("invalid UTF-8") << std::string("object F: TF\n  Caption = 'a\xFF'\nend")
                                   << std::string("Form file line 2, column 13: string is not "
                                                  "valid UTF-8");
    // The code is written from column 13 to column 18, and the error points just past it, at
    // column 19.
    QTest::newRow("surrogate code") << std::string("object F: TF\n  Caption = #55296\nend")
                                    << std::string("Form file line 2, column 19: #55296 is not a "
                                                   "Unicode character");
    // The message gives the code in decimal even when the file writes it in hex: $110000 is
    // 1114112.
    QTest::newRow("code too large") << std::string("object F: TF\n  Caption = #$110000\nend")
                                    << std::string("Form file line 2, column 21: #1114112 is not "
                                                   "a Unicode character");
    // This is one more than the largest 64-bit value; the digits run from column 10 to column 28,
    // and the error points at the last digit, where the range is exceeded.
    QTest::newRow("number too large")
        << std::string("object F: TF\n  Left = 9223372036854775808\nend")
        << std::string("Form file line 2, column 28: number is too large");
    QTest::newRow("letters in a number") << std::string("object F: TF\n  Left = 12px\nend")
                                         << std::string("Form file line 2, column 12: unexpected "
                                                        "'p' in a number");
    // After a lone '-' comes the newline at column 11, and the message names it by its byte in
    // hex.
    QTest::newRow("lone minus") << std::string("object F: TF\n  Left = -\nend")
                                << std::string("Form file line 2, column 11: digit expected, "
                                               "not byte $0A");
    QTest::newRow("unexpected character") << std::string("object F: TF\n  Left = (5)\nend")
                                          << std::string("Form file line 2, column 10: "
                                                         "unexpected '('");
    QTest::newRow("no value") << std::string("object F: TF\n  Left =\nend")
                              << std::string("Form file line 3, column 1: expected a value");
    // An unclosed set reports the next token, 'end', where it expected a ','.
    QTest::newRow("unclosed set") << std::string("object F: TF\n  Style = [fsBold\nend")
                                  << std::string("Form file line 3, column 1: expected ','");
    QTest::newRow("dangling plus") << std::string("object F: TF\n  Caption = 'a' +\nend")
                                   << std::string("Form file line 3, column 1: expected a string "
                                                  "after '+'");
    // The error points at the '=' in column 9, the first token after the dot.
    QTest::newRow("empty path part") << std::string("object F: TF\n  Font. = 1\nend")
                                     << std::string("Form file line 2, column 9: expected a "
                                                    "property name after '.'");
    // Properties must come before child objects, and the error points at the late property's name.
    QTest::newRow("property after object")
        << std::string("object F: TF\n  object A: TA end\n  Left = 1\nend")
        << std::string("Form file line 3, column 3: the properties of F must come before its "
                       "objects");
}

void TestFormReader::syntaxErrorsNameLineAndColumn() {
    QFETCH(std::string, text);
    QFETCH(std::string, message);
    // The whole message is compared, including the line and column.
    QCOMPARE(readError(text), message);
}

void TestFormReader::nestingIsLimited() {
    // Exactly MaxNesting levels still parse, and one level more fails.
    QCOMPARE(readError(nestedObjects(TFormReader::MaxNesting)), std::string("(no error)"));
    const std::string error = readError(nestedObjects(TFormReader::MaxNesting + 1));
    QVERIFY2(error.find("objects are nested too deeply") != std::string::npos, error.c_str());
    // Far deeper than any stack would allow without the limit.
    QVERIFY(readError(nestedObjects(20000)).find("nested too deeply") != std::string::npos);
}

void TestFormReader::everyTruncationOfTheDemoFileFailsCleanly() {
    QFile file(QStringLiteral(DEMO_FORM_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // The whole file must parse first, with 13 child objects under the root, so each prefix below
    // is cut from a valid text.
    QCOMPARE(read(whole.toStdString()).Children.size(), std::size_t{13});
    // Every proper prefix lacks at least the final "end"; each must end in a read error.
    const std::size_t lastEnd = static_cast<std::size_t>(whole.lastIndexOf("end"));
    // Lengths run from 0, the empty text, up to just before the final "end".
    for (std::size_t length = 0; length < lastEnd; ++length) {
        const std::string prefix(whole.constData(), length);
        // Only EReadError passes; any other exception, or a crash, fails the test.
        QVERIFY_THROWS_EXCEPTION(EReadError, read(prefix));
    }
}

QTEST_GUILESS_MAIN(TestFormReader)
#include "tst_formreader.moc"
