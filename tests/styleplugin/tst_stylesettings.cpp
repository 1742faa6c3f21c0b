// The style plugin's settings file, read into a LumatipHints: every property from its text, and
// a file that is missing, broken or holds bad values leaves the defaults with a message and
// nothing worse.

#include "LumatipHints.h"
#include "LumatipSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lumatip;

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& content) {
    const QString path = dir.filePath(QStringLiteral("lumatip.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

} // namespace

class TestStyleSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goodValueSetsItsProperty_data();
    void goodValueSetsItsProperty();
    void badValueKeepsTheDefaultAndSaysSo_data();
    void badValueKeepsTheDefaultAndSaysSo();
    void unreadableFileKeepsEveryDefault_data();
    void unreadableFileKeepsEveryDefault();
    void pathFollowsXdgConfigHome();

private:
    // A folder per case: Qt caches a settings file by its path, and a file rewritten within the
    // same second with the same size would read as the last case's.
    std::unique_ptr<QTemporaryDir> folder;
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
    QTest::newRow("smart, any case")
        << QByteArray("Smart=Yes") << QByteArray("smart") << QVariant(true);
    QTest::newRow("rounded") << QByteArray("rounded=off") << QByteArray("rounded")
                             << QVariant(false);
    QTest::newRow("shadow") << QByteArray("shadow=0") << QByteArray("shadow") << QVariant(false);
    QTest::newRow("frame") << QByteArray("frame=no") << QByteArray("frame") << QVariant(false);
    QTest::newRow("frameColor by name")
        << QByteArray("frameColor=steelblue") << QByteArray("frameColor")
        << QVariant(QColor(70, 130, 180));
    QTest::newRow("gradient, a list to QSettings")
        << QByteArray("gradient=0 #ffffff, 0.5 #eeeeee, 1 #000000") << QByteArray("gradient")
        << QVariant::fromValue(QGradientStops{{0.0, QColor(Qt::white)},
                                              {0.5, QColor(0xee, 0xee, 0xee)},
                                              {1.0, QColor(Qt::black)}});
    QTest::newRow("gradient quoted")
        << QByteArray("gradient=\"0 #102030\"") << QByteArray("gradient")
        << QVariant::fromValue(QGradientStops{{0.0, QColor(0x10, 0x20, 0x30)}});
    QTest::newRow("gradientOrientation")
        << QByteArray("gradientOrientation=Horizontal") << QByteArray("gradientOrientation")
        << QVariant::fromValue(Qt::Horizontal);
    QTest::newRow("headerFont") << QByteArray("headerFont=\"Noto Serif,14\"")
                                << QByteArray("headerFont")
                                << QVariant(QFont(QStringLiteral("Noto Serif"), 14));
    QTest::newRow("textFont unquoted")
        << QByteArray("textFont=Noto Sans,11") << QByteArray("textFont")
        << QVariant(QFont(QStringLiteral("Noto Sans"), 11));
    QTest::newRow("textColor") << QByteArray("textColor=#202020") << QByteArray("textColor")
                               << QVariant(QColor(0x20, 0x20, 0x20));
    QTest::newRow("headerColor in a [General] section")
        << QByteArray("[General]\nheaderColor=#a00000") << QByteArray("headerColor")
        << QVariant(QColor(0xa0, 0, 0));
}

void TestStyleSettings::goodValueSetsItsProperty() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    const QString path = writeFile(*folder, "# a comment\n" + line + "\n");
    QVERIFY(!path.isEmpty());
    const QStringList messages = LumatipSettings::Apply(*hints, path);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    QCOMPARE(hints->property(property), value);
}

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
    QTest::newRow("unknown key") << QByteArray("showdelayy=10") << QByteArray("showDelay")
                                 << "showdelayy";
}

void TestStyleSettings::badValueKeepsTheDefaultAndSaysSo() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, property);
    QFETCH(QString, said);

    const QVariant before = hints->property(property);
    const QString path = writeFile(*folder, line + "\nframe=false\n");
    const QStringList messages = LumatipSettings::Apply(*hints, path);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("lumatip: ") + path),
             qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(said), qPrintable(messages.first()));
    QCOMPARE(hints->property(property), before);
    // The good line beside it is taken.
    QCOMPARE(hints->hasFrame(), false);
}

void TestStyleSettings::unreadableFileKeepsEveryDefault_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("said");
    QTest::newRow("missing") << QByteArray() << false << "no settings file";
    QTest::newRow("not INI") << QByteArray("[hints\nshowDelay=5\n=\n") << true
                             << "not a settings file";
    static constexpr char binary[] = "\x7f"
                                     "ELF\x02\x01\x01\0\0\xff\xfe[\n\x01=\x02";
    QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) << true << "";
}

void TestStyleSettings::unreadableFileKeepsEveryDefault() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, said);

    const LumatipHints defaults;
    const QString path = exists ? writeFile(*folder, content)
                                : folder->filePath(QStringLiteral("nowhere/lumatip.conf"));
    const QStringList messages = LumatipSettings::Apply(*hints, path);
    QVERIFY(!messages.isEmpty());
    QVERIFY2(messages.first().contains(said), qPrintable(messages.join(QLatin1Char('\n'))));
    for (int i = defaults.metaObject()->propertyOffset();
         i < defaults.metaObject()->propertyCount(); ++i) {
        const char* name = defaults.metaObject()->property(i).name();
        QCOMPARE(hints->property(name), defaults.property(name));
    }
}

void TestStyleSettings::pathFollowsXdgConfigHome() {
    qputenv("XDG_CONFIG_HOME", folder->path().toLocal8Bit());
    QCOMPARE(LumatipSettings::Path(), folder->filePath(QStringLiteral("lumatip/lumatip.conf")));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(LumatipSettings::Path(),
             QDir::homePath() + QStringLiteral("/.config/lumatip/lumatip.conf"));
}

QTEST_MAIN(TestStyleSettings)
#include "tst_stylesettings.moc"
