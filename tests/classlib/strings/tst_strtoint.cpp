/*
 * Tests StrToInt and TryStrToInt, which read a signed 32-bit integer from text, and the checked
 * 1-based helpers in AnsiStrings. The syntax accepted here is leading spaces, then an optional
 * sign and decimal digits, or else an unsigned hex prefix ($, 0x, 0X, x or X) followed by at most
 * 32 bits of hex digits. A failed TryStrToInt returns false and leaves its output untouched, while
 * StrToInt throws EConvertError with a message that quotes the input.
 */
#include "strings/AnsiStrings.h"
#include "strings/Exceptions.h"
#include "strings/StrToInt.h"

#include <QtTest>

using namespace classlib;

class TestStrToInt : public QObject {
    Q_OBJECT

private slots:
    void convertsValidSyntax_data();
    void convertsValidSyntax();
    void rejectsInvalidSyntax_data();
    void rejectsInvalidSyntax();
    void checkedCharacterAccess();
};

void TestStrToInt::convertsValidSyntax_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << QByteArray("25") << 25;
    QTest::newRow("leading blank") << QByteArray(" 25") << 25;
    QTest::newRow("many leading blanks") << QByteArray("    25") << 25;
    QTest::newRow("plus sign") << QByteArray("+25") << 25;
    QTest::newRow("minus sign") << QByteArray("-25") << -25;
    QTest::newRow("leading zeros") << QByteArray("0025") << 25;
    QTest::newRow("dollar hex") << QByteArray("$19") << 25;
    QTest::newRow("0x hex") << QByteArray("0x19") << 25;
    QTest::newRow("0X hex") << QByteArray("0X19") << 25;
    QTest::newRow("x hex") << QByteArray("x19") << 25;
    QTest::newRow("X hex, mixed case digits") << QByteArray("XaB") << 0xAB;
    QTest::newRow("blank before hex") << QByteArray(" $19") << 25;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    // Written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
    // Hex is read as a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 is the smallest int.
    QTest::newRow("hex all ones is -1") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("hex sign bit") << QByteArray("$80000000") << int(-2147483647 - 1);
    // Leading zeros do not count toward the 32-bit limit.
    QTest::newRow("hex leading zeros beyond 8 digits") << QByteArray("$0000000019") << 25;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    // -2147483648 + 15 = -2147483633, which is the bit pattern 0x8000000F.
    QTest::newRow("system colour") << QByteArray("-2147483633") << int(0x8000000F);
}

void TestStrToInt::convertsValidSyntax() {
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text.toStdString()), value);
}

void TestStrToInt::rejectsInvalidSyntax_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("blanks only") << QByteArray("   ");
    // Leading blanks are accepted, but trailing ones are not.
    QTest::newRow("trailing blank") << QByteArray("25 ");
    QTest::newRow("sign alone") << QByteArray("-");
    QTest::newRow("two signs") << QByteArray("+-5");
    QTest::newRow("blank after sign") << QByteArray("- 5");
    QTest::newRow("letter") << QByteArray("2a");
    QTest::newRow("decimal point") << QByteArray("2.5");
    QTest::newRow("above range") << QByteArray("2147483648");
    QTest::newRow("below range") << QByteArray("-2147483649");
    QTest::newRow("huge") << QByteArray("99999999999999999999999");
    QTest::newRow("hex prefix alone") << QByteArray("$");
    QTest::newRow("0x alone") << QByteArray("0x");
    // A sign is not allowed before a hex prefix.
    QTest::newRow("signed hex") << QByteArray("-$19");
    QTest::newRow("hex over 32 bits") << QByteArray("$100000000");
    QTest::newRow("bad hex digit") << QByteArray("$1G");
    // Only the space character counts as a blank.
    QTest::newRow("tab is not a blank") << QByteArray("\t25");
}

void TestStrToInt::rejectsInvalidSyntax() {
    QFETCH(QByteArray, text);
    // The value 7 is a sentinel: a failed TryStrToInt must not write to its output.
    std::int32_t value = 7;
    QVERIFY(!TryStrToInt(text.toStdString(), value));
    QCOMPARE(value, 7);
    try {
        StrToInt(text.toStdString());
        QFAIL("no exception");
    } catch (const EConvertError& e) {
        QCOMPARE(QString::fromStdString(e.Message()),
                 QString("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
    }
}

void TestStrToInt::checkedCharacterAccess() {
    const std::string s = "abc";
    // CharAt counts from 1, so 0, an index past the end, and any index into an empty string all
    // throw ERangeError.
    QCOMPARE(AnsiStrings::CharAt(s, 1), 'a');
    QCOMPARE(AnsiStrings::CharAt(s, 3), 'c');
    QVERIFY_THROWS_EXCEPTION(ERangeError, AnsiStrings::CharAt(s, 0));
    QVERIFY_THROWS_EXCEPTION(ERangeError, AnsiStrings::CharAt(s, 4));
    QVERIFY_THROWS_EXCEPTION(ERangeError, AnsiStrings::CharAt(std::string(), 1));
    // Copy stops at the end of the string: asking for 5 characters from index 2 gives "bc".
    QCOMPARE(AnsiStrings::Copy(s, 2, 5), std::string("bc"));
    std::string t = "abcdef";
    AnsiStrings::Delete(t, 1, 2);
    QCOMPARE(t, std::string("cdef"));
    // Delete at an index past the end leaves the string unchanged.
    AnsiStrings::Delete(t, 9, 2);
    QCOMPARE(t, std::string("cdef"));
}

QTEST_APPLESS_MAIN(TestStrToInt)
#include "tst_strtoint.moc"
