// The hint of a text written for Qt takes the width Qt's own tooltip gives that text and stands
// where Qt's tooltip stands, measured side by side with a real QToolTip in one run: the same
// program, font and screen, Qt's tooltip shown with the hints off.

#include "LumatipHints.h"
#include "LumatipHintsComponent.h"
#include "QtTipOnScreen.h"
#include "TLumatip.h"
#include "TLumatipState.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace lumatip;

namespace {

constexpr int kShowDelayMs = 40;
// How far the hint's width may stray from Qt's tooltip's, as a share of the tooltip's.
constexpr double kWidthTolerance = 0.10;
// Where the mouse waits between hints: on the window, beside the widget with the tooltip.
constexpr int kStripWidth = 20;
constexpr int kAwayY = 400;
// A cursor this far from a screen edge puts a tooltip of a line or two across it.
constexpr int kNearEdge = 30;
constexpr int kMiddle = 200;

QString longPlain() {
    return QStringLiteral(
        "Writes the document to the file it was opened from, keeping the previous version as a "
        "backup next to it, so that an accident can be undone; where the file is on a network "
        "share that has gone away, the document is kept in memory and written once the share "
        "comes back, and nothing the user typed is lost on the way there.");
}

QString longRich() {
    return QStringLiteral(
        "<b>Save</b> writes the document to the file it was opened from, keeping the "
        "<i>previous version</i> as a backup next to it, so that an accident can be undone; "
        "where the file is on a network share that has gone away, the document is kept in "
        "memory and written once the share comes back.");
}

QString arabicParagraph() {
    return QStringLiteral("يحفظ هذا الأمر المستند في الملف الذي فتح منه، ويحتفظ بالنسخة السابقة "
                          "بجانبه حتى يمكن التراجع عن أي خطأ، وإذا كان الملف على مشاركة شبكية "
                          "غير متاحة يبقى المستند في الذاكرة ويكتب عند عودتها.");
}

QWidget* qtTipLabel() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return widget;
    return nullptr;
}

// The corner of `box` next to the cursor at `at`: a tooltip stands right of and below the
// cursor, and flips to its left or above it at the screen's edges.
QPoint cornerNextTo(const QRect& box, const QPoint& at) {
    return {box.left() > at.x() ? box.left() : box.left() + box.width(),
            box.top() > at.y() ? box.top() : box.top() + box.height()};
}

// A point given from the screen's top-left, or, where negative, from its bottom-right.
QPoint onScreen(const QPoint& where) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {where.x() >= 0 ? screen.left() + where.x() : screen.right() + 1 + where.x(),
            where.y() >= 0 ? screen.top() + where.y() : screen.bottom() + 1 + where.y()};
}

} // namespace

class TestQtTipLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hintTakesQtsTooltipWidthAndPlace_data();
    void hintTakesQtsTooltipWidthAndPlace();

private:
    TLumatip* tip() const { return hints ? ComponentOf(*hints) : nullptr; }

    std::unique_ptr<QWidget> window;
    QWidget* target = nullptr;
    QPointer<LumatipHints> hints;
};

// A window over the whole screen, all of it a widget with the tooltip but for a strip on its left
// where the mouse waits.
void TestQtTipLayout::init() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window = std::make_unique<QWidget>();
    window->setGeometry(screen);
    target = new QWidget(window.get());
    target->setGeometry(kStripWidth, 0, screen.width() - kStripWidth, screen.height());
    hints = new LumatipHints(QCoreApplication::instance());
    hints->setShowDelay(kShowDelayMs);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Once the window is there, so that the program sees the mouse leave the last row's place.
    QCursor::setPos(screen.topLeft() + QPoint(kStripWidth / 2, kAwayY));
}

void TestQtTipLayout::cleanup() {
    delete hints;
    window.reset();
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestQtTipLayout::hintTakesQtsTooltipWidthAndPlace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("where");
    const QPoint middle(kMiddle, kMiddle);
    QTest::newRow("short plain") << QStringLiteral("Saves the document") << middle;
    QTest::newRow("long plain, wider than the screen") << longPlain() << middle;
    QTest::newRow("long rich") << longRich() << middle;
    QTest::newRow("rich in a table 150 wide")
        << QStringLiteral("<table width=150><tr><td>%1</td></tr></table>").arg(longRich())
        << middle;
    QTest::newRow("rich paragraph that keeps its blanks")
        << QStringLiteral("<p style='white-space:pre'>Name:  <b>report.txt</b>   Size:  12 kB   "
                          "Modified:  yesterday</p>")
        << middle;
    QTest::newRow("Arabic paragraph in a left-to-right program") << arabicParagraph() << middle;
    QTest::newRow("tabs") << QStringLiteral("Name:\tValue\nLonger name:\tOther\tx\n\tindented")
                          << middle;
    QTest::newRow("near the right edge: left of the cursor")
        << QStringLiteral("Saves the document") << QPoint(-kNearEdge, kMiddle);
    QTest::newRow("near the bottom edge: above the cursor")
        << QStringLiteral("Saves the document") << QPoint(kMiddle, -kNearEdge);
    QTest::newRow("long rich near the bottom-right corner")
        << longRich() << QPoint(-kNearEdge, -kNearEdge);
}

void TestQtTipLayout::hintTakesQtsTooltipWidthAndPlace() {
    QFETCH(QString, text);
    QFETCH(QPoint, where);
    const QPoint at = onScreen(where);

    // Qt's tooltip, with the hints off.
    hints->setEnabled(false);
    QToolTip::showText(at, text, target);
    QWidget* label = qtTipLabel();
    QVERIFY(label != nullptr);
    // The window's place, not its contents': the offscreen platform gives a window frame margins.
    const QRect qt(label->pos(), label->size());
    QToolTip::hideText();
    QTRY_VERIFY(qtTipLabel() == nullptr);

    // The hint, for the same text with the mouse at rest at the same point.
    hints->setEnabled(true);
    target->setToolTip(text);
    QCursor::setPos(at);
    QTRY_VERIFY(tip() != nullptr && StateOf(tip()).HintWindow() != 0);
    QCOMPARE(QPoint(StateOf(tip()).Request().Cursor.X, StateOf(tip()).Request().Cursor.Y), at);
    const QRect ours(StateOf(tip()).HintLeft(), StateOf(tip()).HintTop(),
                     StateOf(tip()).HintWidth(), StateOf(tip()).HintHeight());
    const QString figures = QStringLiteral("hint %1x%2 at %3,%4; Qt's tooltip %5x%6 at %7,%8")
                                .arg(ours.width())
                                .arg(ours.height())
                                .arg(ours.x())
                                .arg(ours.y())
                                .arg(qt.width())
                                .arg(qt.height())
                                .arg(qt.x())
                                .arg(qt.y());
    qInfo().noquote() << figures;
    QVERIFY2(std::abs(ours.width() - qt.width()) <= kWidthTolerance * qt.width(),
             qPrintable(figures));
    QVERIFY2(cornerNextTo(ours, at) == cornerNextTo(qt, at), qPrintable(figures));
    QVERIFY(!qtTipOnScreen());
}

QTEST_MAIN(TestQtTipLayout)
#include "tst_qttiplayout.moc"
