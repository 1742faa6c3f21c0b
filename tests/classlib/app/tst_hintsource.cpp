/*
 * Tests THintSource's static helpers: splitting a hint into short and long parts at its first bar,
 * the hint a single widget reports, and how the effective hint, ShowHint and HintControl come from
 * the nearest widget up the parent chain without leaving the window. A widget's own hint, set with
 * SetHint, comes back byte for byte; a plain Qt widget's hint is its tooltip turned into code-page
 * text. Each test builds its widgets on the stack or in a HintTree, so all of them are gone before
 * cleanup checks that no top-level widget is left.
 */
#include "app/THintSource.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

using namespace classlib;

// Three widgets in one window: window > panel > leaf, each either a class-library control (with
// the dynamic properties) or a plain Qt widget.
class HintTree {
public:
    // Only window is owned directly; panel and leaf are owned through their Qt parents and are
    // deleted with window, so the raw pointers are valid only while window lives.
    HintTree()
        : window(std::make_unique<QWidget>()), panel(new QWidget(window.get())),
          leaf(new QLabel(panel)) {}

    std::unique_ptr<QWidget> window;
    QWidget* panel;
    QLabel* leaf;
};

class TestHintSource : public QObject {
    Q_OBJECT

private slots:
    // Fails the test if any top-level widget outlives it, so every test must destroy all the
    // widgets it makes.
    void cleanup();

    void shortAndLongParts_data();
    void shortAndLongParts();
    void hintOfControlIsItsBytes();
    void hintOfPlainWidgetIsItsToolTip_data();
    void hintOfPlainWidgetIsItsToolTip();
    void effectiveHintComesFromNearestParent();
    void showHintFollowsParent_data();
    void showHintFollowsParent();
    void switchingParentShowHintOffKeepsValue();
    void hintSearchStaysWithinWindow();
};

void TestHintSource::cleanup() {
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

// The split is at the first bar only: "a|b|c" gives "a" and "b|c". With no bar, both parts are the
// whole hint. A leading or trailing bar leaves that side empty, and non-ASCII bytes and CR LF pass
// through unchanged.
void TestHintSource::shortAndLongParts_data() {
    QTest::addColumn<QByteArray>("hint");
    QTest::addColumn<QByteArray>("shortPart");
    QTest::addColumn<QByteArray>("longPart");
    QTest::newRow("no bar") << QByteArray("Exit") << QByteArray("Exit") << QByteArray("Exit");
    QTest::newRow("both parts") << QByteArray("Open|Opens a file") << QByteArray("Open")
                                << QByteArray("Opens a file");
    QTest::newRow("second bar belongs to long part")
        << QByteArray("a|b|c") << QByteArray("a") << QByteArray("b|c");
    QTest::newRow("bar first") << QByteArray("|long") << QByteArray() << QByteArray("long");
    QTest::newRow("bar last") << QByteArray("short|") << QByteArray("short") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("header marker kept")
        << QByteArray("\x95Head\x95\r\nBody") << QByteArray("\x95Head\x95\r\nBody")
        << QByteArray("\x95Head\x95\r\nBody");
}

void TestHintSource::shortAndLongParts() {
    QFETCH(QByteArray, hint);
    QFETCH(QByteArray, shortPart);
    QFETCH(QByteArray, longPart);
    QCOMPARE(THintSource::ShortHint(hint.toStdString()), shortPart.toStdString());
    QCOMPARE(THintSource::LongHint(hint.toStdString()), longPart.toStdString());
}

// The control's own bytes win over its tooltip. After the hint is set to an empty string, Hint
// returns empty even though the tooltip is still set.
void TestHintSource::hintOfControlIsItsBytes() {
    QWidget control;
    control.setToolTip("ignored while the control has a hint of its own");
    const std::string hint = "\x95Header\x95\r\nBody with \x80 and \xFF";
    THintSource::SetHint(&control, hint);
    QCOMPARE(THintSource::Hint(&control), hint);
    THintSource::SetHint(&control, std::string());
    QCOMPARE(THintSource::Hint(&control), std::string());
}

// Rows cover rich text reduced to its plain words, the bullet turned into the header-marker byte,
// and a character the current code page lacks replaced by "?".
void TestHintSource::hintOfPlainWidgetIsItsToolTip_data() {
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QByteArray>("hint");
    QTest::newRow("none") << QString() << QByteArray();
    QTest::newRow("plain") << QStringLiteral("Save the file") << QByteArray("Save the file");
    QTest::newRow("rich text made plain")
        << QStringLiteral("<b>Bold</b> and <i>italic</i>") << QByteArray("Bold and italic");
    QTest::newRow("bullet becomes the header marker") << QStringLiteral("\u2022Head\u2022Body")
                                                      << QByteArray("\x95Head\x95"
                                                                    "Body");
    QTest::newRow("outside the code page") << QStringLiteral("\u4e2d") << QByteArray("?");
}

void TestHintSource::hintOfPlainWidgetIsItsToolTip() {
    QFETCH(QString, toolTip);
    QFETCH(QByteArray, hint);
    QWidget widget;
    widget.setToolTip(toolTip);
    QCOMPARE(THintSource::Hint(&widget), hint.toStdString());
}

// Trace: the leaf first finds the window's hint two parents up. The panel's tooltip is nearer, so
// it wins next. The leaf's own hint then wins over both. A null widget gives an empty hint.
void TestHintSource::effectiveHintComesFromNearestParent() {
    HintTree tree;
    THintSource::SetHint(tree.window.get(), "window");
    QCOMPARE(THintSource::EffectiveHint(tree.leaf), std::string("window"));
    tree.panel->setToolTip("panel");
    QCOMPARE(THintSource::EffectiveHint(tree.leaf), std::string("panel"));
    THintSource::SetHint(tree.leaf, "leaf");
    QCOMPARE(THintSource::EffectiveHint(tree.leaf), std::string("leaf"));
    QCOMPARE(THintSource::EffectiveHint(nullptr), std::string());
}

void TestHintSource::showHintFollowsParent_data() {
    // -1: the widget has no setting of its own (plain Qt); 0 / 1: ShowHint set false / true.
    QTest::addColumn<int>("windowShows");
    QTest::addColumn<int>("panelShows");
    QTest::addColumn<bool>("panelToolTip");
    QTest::addColumn<bool>("leafShows");
    QTest::addColumn<QString>("hintControl");
    // For example, "panel switched off": the window shows, but the leaf follows the nearer panel's
    // false, so nothing shows and there is no HintControl. A plain tooltip on the panel alone is
    // enough to turn showing on for the leaf.
    QTest::newRow("nothing set") << -1 << -1 << false << false << QString();
    QTest::newRow("window shows, children follow") << 1 << -1 << false << true << "leaf";
    QTest::newRow("panel switched off") << 1 << 0 << false << false << QString();
    QTest::newRow("panel shows, window not") << 0 << 1 << false << true << "leaf";
    QTest::newRow("plain tooltip on panel") << -1 << -1 << true << true << "leaf";
}

void TestHintSource::showHintFollowsParent() {
    QFETCH(int, windowShows);
    QFETCH(int, panelShows);
    QFETCH(bool, panelToolTip);
    QFETCH(bool, leafShows);
    QFETCH(QString, hintControl);
    HintTree tree;
    tree.leaf->setObjectName("leaf");
    if (windowShows >= 0)
        THintSource::SetShowHint(tree.window.get(), windowShows == 1);
    if (panelShows >= 0)
        THintSource::SetShowHint(tree.panel, panelShows == 1);
    if (panelToolTip)
        tree.panel->setToolTip("panel");

    QCOMPARE(THintSource::ShowHint(tree.leaf), leafShows);
    // Only the leaf has an object name; a null control maps to an empty name.
    const QWidget* control = THintSource::HintControl(tree.leaf);
    QCOMPARE(control != nullptr ? control->objectName() : QString(), hintControl);
}

// Trace: the leaf follows the window and shows. Once ParentShowHint is off, the leaf keeps its
// true while the window turns false and the panel, still following, turns false. When following is
// turned back on, the leaf takes the window's false.
void TestHintSource::switchingParentShowHintOffKeepsValue() {
    HintTree tree;
    THintSource::SetShowHint(tree.window.get(), true);
    QVERIFY(THintSource::ParentShowHint(tree.leaf));
    THintSource::SetParentShowHint(tree.leaf, false);
    THintSource::SetShowHint(tree.window.get(), false);
    QVERIFY(!THintSource::ParentShowHint(tree.leaf));
    QVERIFY(THintSource::ShowHint(tree.leaf));
    QVERIFY(!THintSource::ShowHint(tree.panel));

    THintSource::SetParentShowHint(tree.leaf, true);
    QVERIFY(!THintSource::ShowHint(tree.leaf));
}

// A Qt::Dialog child is a window of its own, so the search stops there and inherits neither the
// owner's hint nor its ShowHint.
void TestHintSource::hintSearchStaysWithinWindow() {
    QWidget owner;
    THintSource::SetHint(&owner, "owner");
    THintSource::SetShowHint(&owner, true);
    QWidget dialog(&owner, Qt::Dialog);
    QCOMPARE(THintSource::EffectiveHint(&dialog), std::string());
    QVERIFY(!THintSource::ShowHint(&dialog));
    QCOMPARE(THintSource::HintControl(&dialog), nullptr);
}

QTEST_MAIN(TestHintSource)
#include "tst_hintsource.moc"
