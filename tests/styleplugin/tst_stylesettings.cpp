// The style plugin's settings file, read into a LumatipHints: every property from its text, and
// a file that is missing, broken or holds bad values leaves the defaults with a message and
// nothing worse.

#include "LumatipHints.h"
#include "LumatipHintsComponent.h"
#include "LumatipSettings.h"
#include "TLumatip.h"
#include "TLumatipState.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

using namespace lumatip;

namespace {

// Returns the path of lumatip.conf inside `dir`, or an empty string when the file can't be opened
// or not every byte is written; callers check for the empty path before using it.
QString writeFile(const QTemporaryDir& dir, const QByteArray& content) {
    const QString path = dir.filePath(QStringLiteral("lumatip.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

// The category and text of each message while it lives.
class CapturedMessages {
public:
    // Installs `capture` as Qt's message handler and keeps the one it replaces. The single static
    // slot in `current()` means only one instance can be live at a time.
    CapturedMessages() : FPrevious(qInstallMessageHandler(capture)) { current() = this; }
    // Puts the earlier handler back before clearing the slot, so no message can reach `capture`
    // once there is no instance to record it.
    ~CapturedMessages() {
        qInstallMessageHandler(FPrevious);
        current() = nullptr;
    }
    // Category and text of each message, in the order they arrive; the message type is not kept.
    QList<std::pair<QString, QString>> Messages;

private:
    // A plain function pointer is all Qt's handler takes, so the live instance is reached through
    // this function-local static.
    static CapturedMessages*& current() {
        static CapturedMessages* instance = nullptr;
        return instance;
    }
    // The type is ignored, so warnings, debug and info lines all land in `Messages` alike.
    static void capture(QtMsgType, const QMessageLogContext& context, const QString& text) {
        current()->Messages.append({QString::fromUtf8(context.category), text});
    }
    // The handler found on construction and restored by the destructor.
    QtMessageHandler FPrevious;
};

// Short enough that `QTRY_VERIFY`'s default timeout covers the wait before the hint shows.
constexpr int FastShowDelayMs = 50;
constexpr QRect WindowGeometry{100, 100, 300, 120};
constexpr QRect ButtonGeometry{20, 20, 160, 40};
// Lies outside WindowGeometry (x 100 to 400, y 100 to 220), so the cursor starts with nothing
// under it and no hover happens before the test moves it.
constexpr QPoint OffTheWindow{700, 500};

} // namespace

// Every case runs between `init` and `cleanup`, so each starts with a new folder and a
// LumatipHints at its defaults.
class TestStyleSettings : public QObject {
    Q_OBJECT

private slots:
    // Builds the folder and the hints that every test case reads and changes.
    void init();
    // Drops the hints before the folder is deleted.
    void cleanup();

    void goodValueSetsItsProperty_data();
    void goodValueSetsItsProperty();
    void badValueKeepsTheDefaultAndSaysSo_data();
    void badValueKeepsTheDefaultAndSaysSo();
    void unreadableFileKeepsEveryDefault_data();
    void unreadableFileKeepsEveryDefault();
    void pathFollowsXdgConfigHome();
    void fileAboveTheLimitIsNotRead();
    void problemsBeyondTheCapAreCounted();
    void controlCharactersAreEscaped();
    void shippedExampleReadsWithoutAWarning();
    void loadWarnsInTheLumatipCategory();
    void hostileFileLeavesHintsShowing();

private:
    // A folder per case: Qt caches a settings file by its path, and a file rewritten within the
    // same second with the same size would read as the last case's.
    std::unique_ptr<QTemporaryDir> folder;
    // The object each case reads a file into; a new one per case makes `property()` before `Apply`
    // the default.
    std::unique_ptr<LumatipHints> hints;
};

void TestStyleSettings::init() {
    folder = std::make_unique<QTemporaryDir>();
    hints = std::make_unique<LumatipHints>();
}

void TestStyleSettings::cleanup() {
    hints.reset();
    folder.reset();
}

// Each row is one line of the file, the property that line should set, and the value that property
// must then hold, compared as a QVariant.
void TestStyleSettings::goodValueSetsItsProperty_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("enabled") << QByteArray("enabled=false") << QByteArray("enabled")
                             << QVariant(false);
    QTest::newRow("showDelay") << QByteArray("showDelay=250") << QByteArray("showDelay")
                               << QVariant(250);
    QTest::newRow("hideDelay") << QByteArray("hideDelay=0") << QByteArray("hideDelay")
                               << QVariant(0);
    QTest::newRow("expandDelay") << QByteArray("expandDelay=3600000") << QByteArray("expandDelay")
                                 << QVariant(3600000);
    QTest::newRow("opacity") << QByteArray("opacity=0.75") << QByteArray("opacity")
                             << QVariant(0.75);
    // The key matches whatever its letter case, and "Yes" counts as true.
    QTest::newRow("smart, any case")
        << QByteArray("Smart=Yes") << QByteArray("smart") << QVariant(true);
    QTest::newRow("rounded") << QByteArray("rounded=off") << QByteArray("rounded")
                             << QVariant(false);
    QTest::newRow("shadow") << QByteArray("shadow=0") << QByteArray("shadow") << QVariant(false);
    QTest::newRow("frame") << QByteArray("frame=no") << QByteArray("frame") << QVariant(false);
    // A named colour must come out as the same RGB value as the name gives in QColor, here 70,
    // 130, 180.
    QTest::newRow("frameColor by name")
        << QByteArray("frameColor=steelblue") << QByteArray("frameColor")
        << QVariant(QColor(70, 130, 180));
    // Unquoted commas make QSettings hand the reader a string list, which the reader must take as
    // one list of stops.
    QTest::newRow("gradient, a list to QSettings")
        << QByteArray("gradient=0 #ffffff, 0.5 #eeeeee, 1 #000000") << QByteArray("gradient")
        << QVariant::fromValue(QGradientStops{{0.0, QColor(Qt::white)},
                                              {0.5, QColor(0xee, 0xee, 0xee)},
                                              {1.0, QColor(Qt::black)}});
    // Quoted, the value reaches the reader as one string; a single stop is enough.
    QTest::newRow("gradient quoted")
        << QByteArray("gradient=\"0 #102030\"") << QByteArray("gradient")
        << QVariant::fromValue(QGradientStops{{0.0, QColor(0x10, 0x20, 0x30)}});
    QTest::newRow("gradientOrientation")
        << QByteArray("gradientOrientation=Horizontal") << QByteArray("gradientOrientation")
        << QVariant::fromValue(Qt::Horizontal);
    // The quoted and unquoted font rows give the two forms QSettings returns for a value with a
    // comma.
    QTest::newRow("headerFont") << QByteArray("headerFont=\"Noto Serif,14\"")
                                << QByteArray("headerFont")
                                << QVariant(QFont(QStringLiteral("Noto Serif"), 14));
    QTest::newRow("textFont unquoted")
        << QByteArray("textFont=Noto Sans,11") << QByteArray("textFont")
        << QVariant(QFont(QStringLiteral("Noto Sans"), 11));
    QTest::newRow("textColor") << QByteArray("textColor=#202020") << QByteArray("textColor")
                               << QVariant(QColor(0x20, 0x20, 0x20));
    // A key under [General] must be read as if there were no section.
    QTest::newRow("headerColor in a [General] section")
        << QByteArray("[General]\nheaderColor=#a00000") << QByteArray("headerColor")
        << QVariant(QColor(0xa0, 0, 0));
}

void TestStyleSettings::goodValueSetsItsProperty() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    // The leading comment line must be skipped without a message.
    const QString path = writeFile(*folder, "# a comment\n" + line + "\n");
    QVERIFY(!path.isEmpty());
    const QStringList messages = LumatipSettings::Apply(*hints, path);
    // Any message fails the case and prints all of them.
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    // QVariant equality, so type and value must both match.
    QCOMPARE(hints->property(property), value);
}

// `said` is text the single message must contain; where it is only a key and "=", the case checks
// just that the message names the key.
void TestStyleSettings::badValueKeepsTheDefaultAndSaysSo_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("said");

    QTest::newRow("delay not a number")
        << QByteArray("showDelay=soon") << QByteArray("showDelay") << "showDelay=soon";
    QTest::newRow("delay negative")
        << QByteArray("hideDelay=-5") << QByteArray("hideDelay") << "hideDelay=-5";
    QTest::newRow("delay too long")
        << QByteArray("expandDelay=99999999999") << QByteArray("expandDelay") << "expandDelay=";
    QTest::newRow("opacity above 1")
        << QByteArray("opacity=5") << QByteArray("opacity") << "opacity=5";
    QTest::newRow("opacity nan") << QByteArray("opacity=nan") << QByteArray("opacity")
                                 << "opacity=nan";
    QTest::newRow("bool") << QByteArray("smart=maybe") << QByteArray("smart") << "smart=maybe";
    QTest::newRow("colour") << QByteArray("textColor=#12345") << QByteArray("textColor")
                            << "textColor=#12345";
    QTest::newRow("gradient position")
        << QByteArray("gradient=0 #fff, 2 #000") << QByteArray("gradient") << "gradient=";
    QTest::newRow("gradient colour")
        << QByteArray("gradient=0 nocolour") << QByteArray("gradient") << "gradient=";
    QTest::newRow("gradient empty")
        << QByteArray("gradient=") << QByteArray("gradient") << "gradient=";
    QTest::newRow("orientation") << QByteArray("gradientOrientation=diagonal")
                                 << QByteArray("gradientOrientation") << "diagonal";
    QTest::newRow("font") << QByteArray("textFont=,") << QByteArray("textFont") << "textFont=";
    // `property` here is the key the misspelt one resembles, checked to stay unchanged; `said` is
    // the misspelt key itself.
    QTest::newRow("unknown key") << QByteArray("showdelayy=10") << QByteArray("showDelay")
                                 << "showdelayy";

    // Hostile values, one or more for every key: none ends the program or reaches a setter.
    QTest::newRow("enabled, a control character")
        << QByteArray("enabled=\x01") << QByteArray("enabled") << "enabled=\\x01";
    // Each hostile row expects its value in the message as written, or in its escaped form as in
    // the control-character row above.
    QTest::newRow("showDelay nan")
        << QByteArray("showDelay=nan") << QByteArray("showDelay") << "showDelay=nan";
    QTest::newRow("hideDelay 1e999")
        << QByteArray("hideDelay=1e999") << QByteArray("hideDelay") << "hideDelay=1e999";
    QTest::newRow("expandDelay INT_MIN") << QByteArray("expandDelay=-2147483648")
                                         << QByteArray("expandDelay") << "expandDelay=-2147483648";
    QTest::newRow("opacity inf") << QByteArray("opacity=inf") << QByteArray("opacity")
                                 << "opacity=inf";
    QTest::newRow("opacity -inf") << QByteArray("opacity=-inf") << QByteArray("opacity")
                                  << "opacity=-inf";
    QTest::newRow("smart 2") << QByteArray("smart=2") << QByteArray("smart") << "smart=2";
    QTest::newRow("rounded empty") << QByteArray("rounded=") << QByteArray("rounded") << "rounded=";
    QTest::newRow("frame 0x1") << QByteArray("frame=0x1") << QByteArray("frame") << "frame=0x1";
    QTest::newRow("shadow nan") << QByteArray("shadow=nan") << QByteArray("shadow") << "shadow=nan";
    QTest::newRow("frameColor #zzzzzz")
        << QByteArray("frameColor=#zzzzzz") << QByteArray("frameColor") << "frameColor=#zzzzzz";
    QTest::newRow("headerColor empty")
        << QByteArray("headerColor=") << QByteArray("headerColor") << "headerColor=";
    QTest::newRow("gradient nan position, which ended the program")
        << QByteArray("gradient=nan #ff0000, 1 #00ff00") << QByteArray("gradient")
        << "gradient=nan #ff0000";
    QTest::newRow("gradient inf position")
        << QByteArray("gradient=inf #ff0000") << QByteArray("gradient") << "gradient=inf";
    // The loop runs for i from 0 to 1024, 1025 times, each adding one stop, and it leaves a
    // trailing comma.
    QByteArray tooMany = "gradient=";
    for (int i = 0; i <= 1024; ++i)
        tooMany += "0.5 #123456, ";
    QTest::newRow("gradient of 1025 stops") << tooMany << QByteArray("gradient") << "gradient=";
    QTest::newRow("gradient three fields")
        << QByteArray("gradient=0 #fff 1") << QByteArray("gradient") << "gradient=";
    // The delete character must be shown as the four characters \x7f, not written raw.
    QTest::newRow("gradientOrientation delete character")
        << QByteArray("gradientOrientation=\x7f") << QByteArray("gradientOrientation")
        << "gradientOrientation=\\x7f";
    // The message quotes the value as QSettings returns it, without the file's quotes.
    QTest::newRow("textFont nan size") << QByteArray("textFont=\"Noto Sans,nan\"")
                                       << QByteArray("textFont") << "textFont=Noto Sans,nan";
    QTest::newRow("headerFont 1e30 points")
        << QByteArray("headerFont=\"Noto Sans,1e30\"") << QByteArray("headerFont") << "headerFont=";
    QTest::newRow("textFont 99999999 pixels")
        << QByteArray("textFont=\"Noto Sans,-1,99999999,5,400,0,0,0,0,0\"")
        << QByteArray("textFont") << "textFont=";
    QTest::newRow("headerFont of five fields, which Qt refuses")
        << QByteArray("headerFont=\"Noto Sans,10,-1,5,700\"") << QByteArray("headerFont")
        << "headerFont=";
    QTest::newRow("textFont weight 0, which Qt warns of")
        << QByteArray("textFont=\"Noto Sans,10,-1,5,0,0,0,0,0,0,0,0,0,0,0,1\"")
        << QByteArray("textFont") << "textFont=";
    QTest::newRow("textFont stretch -1, which Qt warns of")
        << QByteArray("textFont=\"Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,-1,1\"")
        << QByteArray("textFont") << "textFont=";
    QTest::newRow("headerFont of eighteen fields")
        << QByteArray("headerFont=\"Noto Sans,10,-1,5,700,0,0,0,0,0,0,0,0,0,0,1,x,y\"")
        << QByteArray("headerFont") << "headerFont=";
    QTest::newRow("headerFont no family")
        << QByteArray("headerFont=\",10\"") << QByteArray("headerFont") << "headerFont=";
}

// Checks three things: one message naming the bad line, the property left as it was, and the good
// line still applied.
void TestStyleSettings::badValueKeepsTheDefaultAndSaysSo() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, property);
    QFETCH(QString, said);

    // Taken from the fresh hints, so this is the default.
    const QVariant before = hints->property(property);
    // A good line beside the bad one, of another key.
    const QByteArray good = property == "frame" ? "rounded" : "frame";
    const QString path = writeFile(*folder, line + "\n" + good + "=false\n");
    // The reader's own message says it once; neither Qt nor the setters add one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const QStringList messages = LumatipSettings::Apply(*hints, path);
    // Exactly one message, so the good line adds none.
    QCOMPARE(messages.size(), 1);
    // Each message starts with the file's path and ": ".
    QVERIFY2(messages.first().startsWith(path + QStringLiteral(": ")),
             qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(said), qPrintable(messages.first()));
    QCOMPARE(hints->property(property), before);
    // The good line beside it is taken.
    QCOMPARE(hints->property(good.constData()), QVariant(false));
}

// `exists` false means no file is written and the path points into a folder that is never made.
void TestStyleSettings::unreadableFileKeepsEveryDefault_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("said");
    QTest::newRow("missing") << QByteArray() << false << "no settings file";
    QTest::newRow("not INI") << QByteArray("[hints\nshowDelay=5\n=\n") << true
                             << "not a settings file";
    // Built with its size less one, the QByteArray drops the terminator but keeps every zero byte
    // inside, which building from a plain C string would stop at.
    static constexpr char binary[] = "\x7f"
                                     "ELF\x02\x01\x01\0\0\xff\xfe[\n\x01=\x02";
    QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) << true << "";
}

void TestStyleSettings::unreadableFileKeepsEveryDefault() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, said);

    // A LumatipHints that never reads a file, kept as the reference for every default.
    const LumatipHints defaults;
    const QString path = exists ? writeFile(*folder, content)
                                : folder->filePath(QStringLiteral("nowhere/lumatip.conf"));
    const QStringList messages = LumatipSettings::Apply(*hints, path);
    QVERIFY(!messages.isEmpty());
    QVERIFY2(messages.first().contains(said), qPrintable(messages.join(QLatin1Char('\n'))));
    // Starting at `propertyOffset` covers only properties LumatipHints declares itself, leaving
    // out QObject's objectName.
    for (int i = defaults.metaObject()->propertyOffset();
         i < defaults.metaObject()->propertyCount(); ++i) {
        const char* name = defaults.metaObject()->property(i).name();
        QCOMPARE(hints->property(name), defaults.property(name));
    }
}

// With XDG_CONFIG_HOME set, the path is that folder plus lumatip/lumatip.conf; unset, it falls
// back to ~/.config. The variable is changed for the whole process and is left unset at the end.
void TestStyleSettings::pathFollowsXdgConfigHome() {
    qputenv("XDG_CONFIG_HOME", folder->path().toLocal8Bit());
    QCOMPARE(LumatipSettings::Path(), folder->filePath(QStringLiteral("lumatip/lumatip.conf")));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(LumatipSettings::Path(),
             QDir::homePath() + QStringLiteral("/.config/lumatip/lumatip.conf"));
}

void TestStyleSettings::fileAboveTheLimitIsNotRead() {
    QByteArray content = "showDelay=250\n";
    // 14 bytes of "showDelay=250\n", MaxFileBytes hashes and a newline make MaxFileBytes + 15
    // bytes, above the limit, so not even the first line is taken.
    content += QByteArray(LumatipSettings::MaxFileBytes, '#') + "\n";
    const QString path = writeFile(*folder, content);
    const int before = hints->showDelay();
    const QStringList messages = LumatipSettings::Apply(*hints, path);
    QCOMPARE(messages.size(), 1);
    // The message must name the limit as 65536.
    QVERIFY2(messages.first().contains(QStringLiteral("more than the 65536")),
             qPrintable(messages.first()));
    QCOMPARE(hints->showDelay(), before);

    // A file of just the limit is read.
    const QByteArray atLimit =
        "showDelay=250\n#" + QByteArray(LumatipSettings::MaxFileBytes - 16, '#') + "\n";
    QCOMPARE(atLimit.size(), LumatipSettings::MaxFileBytes);
    // This file is smaller than the first one at the same path.
    QVERIFY(LumatipSettings::Apply(*hints, writeFile(*folder, atLimit)).isEmpty());
    QCOMPARE(hints->showDelay(), 250);
}

// A thousand unknown keys: one line each up to the cap, then one that counts the rest.
void TestStyleSettings::problemsBeyondTheCapAreCounted() {
    // Each unknown key is one problem, 1000 in all, well past the message cap.
    constexpr int unknownKeys = 1000;
    QByteArray content;
    for (int i = 0; i < unknownKeys; ++i)
        content += "unknown" + QByteArray::number(i) + "=1\n";
    // Last in the file, so its being applied shows reading goes on after the cap is reached.
    content += "opacity=0.5\n";
    const QStringList messages = LumatipSettings::Apply(*hints, writeFile(*folder, content));
    // MaxMessages lines, one per problem, then one summary line; with a cap of N, the summary
    // counts 1000 − N.
    QCOMPARE(messages.size(), LumatipSettings::MaxMessages + 1);
    QVERIFY2(messages.last().endsWith(QStringLiteral("%1 more problems not shown")
                                          .arg(unknownKeys - LumatipSettings::MaxMessages)),
             qPrintable(messages.last()));
    QCOMPARE(hints->opacity(), 0.5);
}

// Nothing from the file, its name included, reaches the terminal as a control sequence; a long
// value is cut.
void TestStyleSettings::controlCharactersAreEscaped() {
    // The file name itself holds an escape byte, which the message prefix must show as \x1b.
    const QString path = folder->filePath(QStringLiteral("lumatip\x1b[2J.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three bad lines: escape and bell bytes in a colour, a U+202E inside a colour, and a
    // 10000-character value that must be cut.
    file.write("textColor=\x1b[31mred\x07\nheaderColor=abc\xe2\x80\xae"
               "def\n"
               "frameColor=" +
               QByteArray(10000, 'x') + "\n");
    file.close();
    const QStringList messages = LumatipSettings::Apply(*hints, path);
    // One message for each of the three lines.
    QCOMPARE(messages.size(), 3);
    for (const QString& line : messages) {
        // No control character and no U+202E may survive in any message.
        for (const QChar c : line)
            QVERIFY2(c.category() != QChar::Other_Control && c.unicode() != 0x202E,
                     qPrintable(line));
        QVERIFY2(line.startsWith(QStringLiteral("%1/lumatip\\x1b[2J.conf: ").arg(folder->path())),
                 qPrintable(line));
        QVERIFY2(line.size() < 400, qPrintable(line));
    }
    // The control bytes appear as backslash escapes in their own place in the value.
    QVERIFY(messages.join(QLatin1Char('\n')).contains(QStringLiteral("\\x1b[31mred\\x07")));
    QVERIFY(messages.join(QLatin1Char('\n'))
                .contains(QStringLiteral("abc\\u202e"
                                         "def")));
}

// Any warning from Qt or the reader fails the case, as does any returned message.
void TestStyleSettings::shippedExampleReadsWithoutAWarning() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const QStringList messages =
        LumatipSettings::Apply(*hints, QStringLiteral(LUMATIP_SHIPPED_SETTINGS));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    QCOMPARE(hints->headerFont().family(), QStringLiteral("Noto Sans"));
    QVERIFY(hints->headerFont().bold());
    QCOMPARE(hints->textFont().family(), QStringLiteral("Noto Sans"));
    QCOMPARE(hints->showDelay(), 500);
    QCOMPARE(hints->gradient().size(), 2);
}

// As the plugin reads the file: each line a warning of the category "lumatip".
void TestStyleSettings::loadWarnsInTheLumatipCategory() {
    const QString path = writeFile(*folder, "showDelay=soon\nunknown=1\n");
    // Made before `Load`, so its handler sees every line `Load` logs; its destructor restores the
    // earlier handler when the case ends.
    CapturedMessages captured;
    // Unlike `Apply`, which returns the problems, `Load` logs each of them as a warning.
    LumatipSettings::Load(*hints, path);
    // One warning each for the bad delay and the unknown key.
    QCOMPARE(captured.Messages.size(), 2);
    for (const auto& [category, text] : std::as_const(captured.Messages)) {
        QCOMPARE(category, QStringLiteral("lumatip"));
        QVERIFY2(text.startsWith(path + QStringLiteral(": ")), qPrintable(text));
    }
}

// A file of nothing but hostile lines: the program goes on and the next hint shows.
void TestStyleSettings::hostileFileLeavesHintsShowing() {
    const QString path =
        writeFile(*folder, "gradient=nan #ff0000, 1 #00ff00\n"
                           "textFont=\"Noto Sans,1e30\"\n"
                           "headerFont=\"Noto Sans,-1,2147483647,5,400,0,0,0,0,0\"\n"
                           "opacity=-inf\nshowDelay=-2147483648\n"
                           "textColor=\x1b[31m\n\x01=\x02\n");
    // The returned messages are not checked; the case only asks that the program go on and a hint
    // show.
    LumatipSettings::Apply(*hints, path);
    // Set after the file is read, so the file cannot slow the hint down.
    hints->setShowDelay(FastShowDelayMs);
    QWidget window;
    window.setGeometry(WindowGeometry);
    auto* button = new QPushButton(QStringLiteral("Save"), &window);
    button->setGeometry(ButtonGeometry);
    button->setToolTip(QStringLiteral("•Save•Writes the document to disk."));
    // Moved away before the window shows, so the hover below is the first one.
    QCursor::setPos(OffTheWindow);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    // `ComponentOf` can be null until the first hint, so it is checked before its state is read.
    QTRY_VERIFY(ComponentOf(*hints) != nullptr && StateOf(ComponentOf(*hints)).HintWindow() != 0);
    // The text between the two bullets of the tooltip becomes the hint's header.
    QCOMPARE(StateOf(ComponentOf(*hints)).Header(), QStringLiteral("Save"));
}

// Makes a QApplication before the tests run, which the widgets in `hostileFileLeavesHintsShowing`
// need.
QTEST_MAIN(TestStyleSettings)
#include "tst_stylesettings.moc"
