/*
 * Tests TCodePage, which converts between QString and single-byte text in one current code page
 * that is chosen by its number. That choice is shared by all tests, so cleanup sets it back to
 * 1252 after each test function and each data row. When a character has no place in the target,
 * conversion toward bytes writes '?' for it, and conversion toward Unicode writes U+FFFD.
 */
#include "strings/Exceptions.h"
#include "strings/TCodePage.h"

#include <QtTest>

using namespace classlib;

class TestCodePage : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and data row, even after a failure, so a code page chosen by
    // one test never stays for the next.
    void cleanup() { TCodePage::SetCurrent(1252); }
    void bulletIsTheHeaderMarker_data();
    void bulletIsTheHeaderMarker();
    void roundTripsWindows1252();
    void replacesWhatTheCodePageCannotHold();
    void longTextsWithManyRefusedCharacters_data();
    void longTextsWithManyRefusedCharacters();
    void selectsAnotherCodePage();
    void refusesUnknownCodePages();
};

void TestCodePage::bulletIsTheHeaderMarker_data() {
    QTest::addColumn<int>("codePage");
    // Each listed code page must map byte 0x95 to the bullet U+2022 in both directions.
    for (int cp : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
        QTest::newRow(qPrintable(QString("cp%1").arg(cp))) << cp;
}

void TestCodePage::bulletIsTheHeaderMarker() {
    QFETCH(int, codePage);
    TCodePage::SetCurrent(codePage);
    QCOMPARE(TCodePage::FromUnicode(QString(QChar(0x2022))), std::string("\x95"));
    QCOMPARE(TCodePage::ToUnicode("\x95"), QString(QChar(0x2022)));
}

void TestCodePage::roundTripsWindows1252() {
    const QString text = QString::fromUtf8("\xE2\x80\xA2"
                                           "Edit1\xE2\x80\xA2 caf\xC3\xA9 \xE2\x82\xAC 5\r\n");
    const std::string ansi = TCodePage::FromUnicode(text);
    QCOMPARE(ansi, std::string("\x95"
                               "Edit1\x95 caf\xE9 \x80 5\r\n"));
    // Converting back must give the exact original text, euro sign and é included.
    QCOMPARE(TCodePage::ToUnicode(ansi), text);
    // Empty text converts to an empty string.
    QCOMPARE(TCodePage::FromUnicode(QString()), std::string());
}

void TestCodePage::replacesWhatTheCodePageCannotHold() {
    // A Cyrillic letter and an emoji have no place in Windows-1252; the rest of the text survives.
    QCOMPARE(TCodePage::FromUnicode(QString::fromUtf8("a\xD0\x96"
                                                      "b\xF0\x9F\x98\x80"
                                                      "c")),
             std::string("a?b?c"));
    // 0x81 is undefined in Windows-1252.
    QCOMPARE(TCodePage::ToUnicode("a\x81"
                                  "b"),
             QString::fromUtf8("a\xEF\xBF\xBD"
                               "b"));
}

void TestCodePage::longTextsWithManyRefusedCharacters_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QByteArray>("ansi");
    QTest::newRow("cyrillic") << QString::fromUtf8("\xD0\x96") << QByteArray("?");
    QTest::newRow("zero width space") << QString(QChar(0x200B)) << QByteArray("?");
    // The 'e' survives on its own and the combining accent becomes '?'; the two are not merged
    // into one precomposed character.
    QTest::newRow("combining acute") << QString::fromUtf8("e\xCC\x81") << QByteArray("e?");
    QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray("?");
}

// Every character the code page lacks, on both sides of every piece iconv is handed, becomes one
// "?", and what lies between them survives.
void TestCodePage::longTextsWithManyRefusedCharacters() {
    QFETCH(QString, unit);
    QFETCH(QByteArray, ansi);
    // Every seventh unit is preceded by an 'a', so readable bytes lie between long runs of refused
    // characters.
    constexpr int Repeats = 5000;
    QString text;
    std::string expected;
    for (int i = 0; i < Repeats; ++i) {
        text += i % 7 == 0 ? QStringLiteral("a") + unit : unit;
        expected += i % 7 == 0 ? "a" + ansi.toStdString() : ansi.toStdString();
    }
    QCOMPARE(TCodePage::FromUnicode(text), expected);
    // Each of the 5000 undefined bytes must turn into exactly one U+FFFD.
    const std::string undefined(Repeats, '\x81');
    QCOMPARE(TCodePage::ToUnicode(undefined), QString(Repeats, QChar(0xFFFD)));
}

void TestCodePage::selectsAnotherCodePage() {
    TCodePage::SetCurrent(1251);
    QCOMPARE(TCodePage::Current(), 1251);
    // In 1251 the same letter that became '?' under 1252 has a byte of its own.
    QCOMPARE(TCodePage::FromUnicode(QString::fromUtf8("\xD0\x96")), std::string("\xC6"));
    QCOMPARE(TCodePage::ToUnicode("\xC6"), QString::fromUtf8("\xD0\x96"));
}

void TestCodePage::refusesUnknownCodePages() {
    QVERIFY_THROWS_EXCEPTION(EConvertError, TCodePage::SetCurrent(65001));
    QVERIFY_THROWS_EXCEPTION(EConvertError, TCodePage::SetCurrent(437));
    // A refused SetCurrent leaves the previous code page, 1252, in place.
    QCOMPARE(TCodePage::Current(), 1252);
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
