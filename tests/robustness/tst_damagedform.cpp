// Damaged copies of the demo's form file, loaded the way the demo loads its own: every one either
// loads with all its fields filled or stops with an EReadError, and leaves nothing behind.
#include "Lumatip.h"
#include "Unit1.h"
#include "app/TApplication.h"
#include "strings/Exceptions.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>
#include <optional>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int DemoComponentCount = 13;

QByteArray demoFormText() {
    QFile file(QString::fromLatin1(TForm1::FormFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads `text` into a new TForm1 through a file, as the demo does. Returns the read error's
// message, or nothing where the form loaded; any other exception fails the test.
std::optional<std::string> loadForm(QTemporaryFile& file, const QByteArray& text,
                                    int* components = nullptr) {
    if (!file.resize(0) || !file.seek(0) || file.write(text) != text.size() || !file.flush())
        return std::string("cannot write the form file");
    try {
        TForm1 form(Application, file.fileName());
        if (components != nullptr)
            *components = form.ComponentCount();
        return std::nullopt;
    } catch (const EReadError& e) {
        return e.Message();
    }
}

// The demo form with `from` replaced by `to`.
QByteArray demoWith(const QByteArray& from, const QByteArray& to) {
    QByteArray text = demoFormText();
    const qsizetype at = text.indexOf(from);
    return at < 0 ? QByteArray() : text.replace(at, from.size(), to);
}

} // namespace

class TestDamagedForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyCutOfTheFileIsAReadError();
    void everyCutAtALineEndClosedAgainLoadsOrNamesTheMissingField();
    void damagedValuesAreReadErrors_data();
    void damagedValuesAreReadErrors();

private:
    std::unique_ptr<TApplication> app;
    QTemporaryFile file;
    int componentsBefore = 0;
};

void TestDamagedForm::initTestCase() {
    app = std::make_unique<TApplication>();
    Application->Initialize();
    Register();
    QVERIFY(file.open());
    QVERIFY(!demoFormText().isEmpty());
}

void TestDamagedForm::init() {
    componentsBefore = Application->ComponentCount();
}

void TestDamagedForm::cleanup() {
    // A form that failed to load took everything it had created with it.
    QCOMPARE(Application->ComponentCount(), componentsBefore);
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

// The file cut off after every byte: each cut lacks at least the form's final "end", so each is
// a read error; the whole file loads.
void TestDamagedForm::everyCutOfTheFileIsAReadError() {
    const QByteArray whole = demoFormText();
    const qsizetype lastEnd = whole.lastIndexOf("end");
    for (qsizetype length = 0; length < whole.size(); ++length) {
        const std::optional<std::string> error = loadForm(file, whole.left(length));
        if (length < lastEnd + 3)
            QVERIFY2(error.has_value() && !error->empty(), qPrintable(QString::number(length)));
        else
            QVERIFY2(!error.has_value(), error->c_str());
    }
    int components = 0;
    QCOMPARE(loadForm(file, whole, &components), std::nullopt);
    QCOMPARE(components, DemoComponentCount);
}

// The file cut off after every line and closed with the "end"s it lacks, so that the loader
// itself sees the damage: a cut inside a value is a syntax error; a cut that drops a component
// names its field; a cut after the last component has been created loads.
void TestDamagedForm::everyCutAtALineEndClosedAgainLoadsOrNamesTheMissingField() {
    const QList<QByteArray> lines = demoFormText().split('\n');
    QByteArray prefix;
    int open = 0;
    int objects = 0;
    int loads = 0;
    for (const QByteArray& line : lines) {
        prefix += line + '\n';
        const QByteArray word = line.trimmed();
        if (word.startsWith("object ")) {
            ++open;
            ++objects;
        } else if (word == "end") {
            --open;
        }
        const bool insideValue = word.endsWith('=') || word.endsWith('+');
        QByteArray closed = prefix;
        for (int i = 0; i < open; ++i)
            closed += "end\n";
        int components = 0;
        const std::optional<std::string> error = loadForm(file, closed, &components);
        const QByteArray where = "after line: " + line;
        if (!error) {
            ++loads;
            QVERIFY2(objects == DemoComponentCount + 1 && !insideValue, where);
            QCOMPARE(components, DemoComponentCount);
        } else if (!insideValue && objects <= DemoComponentCount) {
            QVERIFY2(error->find("has no component for the field") != std::string::npos,
                     (where + ": " + error->c_str()).constData());
        }
    }
    QVERIFY(loads > 0);
}

void TestDamagedForm::damagedValuesAreReadErrors_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QByteArray gradient = "'V\xE2\x80\xA2"
                                "3\xE2\x80\xA2";
    QTest::newRow("gradient count 2147483647")
        << demoWith(gradient, "'V\xE2\x80\xA2"
                              "2147483647\xE2\x80\xA2")
        << "Error reading Lumatip1->BkGradient.StoredString: Gradient stop count 2147483647 is out "
           "of "
           "range (0..1048576)";
    QTest::newRow("gradient count -1") << demoWith(gradient, "'V\xE2\x80\xA2"
                                                             "-1\xE2\x80\xA2")
                                       << "Error reading Lumatip1->BkGradient.StoredString: "
                                          "Gradient stop count -1 is out of range "
                                          "(0..1048576)";
    QTest::newRow("NUL byte in a name") << demoWith("Label3", QByteArray("Lab\0el3", 7))
                                        << "Form file line 29, column 13: unexpected byte $00";
    QTest::newRow("bytes that are not UTF-8 in a string")
        << demoWith("'This is Label1'", "'This is \xFF\xFE'")
        << "Form file line 24, column 12: string is not valid UTF-8";
    QTest::newRow("track bar position beyond 64 bits")
        << demoWith("Position = 220", "Position = 99999999999999999999")
        << "Form file line 116, column 34: number is too large";
    QTest::newRow("text far beyond any form file")
        << demoFormText() + QByteArray(5 << 20, ' ') << "Form file <file> is too large";
}

void TestDamagedForm::damagedValuesAreReadErrors() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QVERIFY(!text.isEmpty());
    const std::optional<std::string> error = loadForm(file, text);
    QVERIFY(error.has_value());
    QCOMPARE(QString::fromStdString(*error).replace(file.fileName(), "<file>"), message);
}

QTEST_MAIN(TestDamagedForm)
#include "tst_damagedform.moc"
