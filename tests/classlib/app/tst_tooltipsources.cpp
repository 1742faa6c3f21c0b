// Every tooltip source of a Qt Widgets program reaches the application as its hint, and Qt shows
// no tooltip of its own; without a show-hint handler the standard hint shows the same text.

#include "HintLayout.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "app/TApplication.h"
#include "app/THintSource.h"
#include "app/THintTracker.h"
#include "strings/TCodePage.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int kPauseMs = 40;
constexpr QRect kWindowGeometry(100, 100, 400, 300);
constexpr QRect kControlGeometry(10, 10, 380, 280);
constexpr QPoint kOutside(20, 20);
const QString kItemTip = QStringLiteral("•Item•The first item.");
const QString kOtherItemTip = QStringLiteral("The second item.");
const QString kDelegateTip = QStringLiteral("•Delegate•Its own text.");

// Where a source shows its tooltip: the widget that gets the mouse and the point in it.
struct Spot {
    QWidget* widget = nullptr;
    QPoint local;
};

// Builds one tooltip source into `window` and tells where its tooltip is.
using SourceFactory = std::function<Spot(QWidget* window)>;

Spot widgetToolTip(QWidget* window) {
    auto* button = new QPushButton("Save", window);
    button->setGeometry(kControlGeometry);
    button->setToolTip(QStringLiteral("Save|•Save•Writes the document."));
    return {button, QPoint(5, 5)};
}

Spot treeItem(QWidget* window) {
    auto* tree = new QTreeWidget(window);
    tree->setGeometry(kControlGeometry);
    auto* item = new QTreeWidgetItem(tree, {"first"});
    item->setToolTip(0, kItemTip);
    (new QTreeWidgetItem(tree, {"second"}))->setToolTip(0, kOtherItemTip);
    return {tree->viewport(), tree->visualItemRect(item).center()};
}

Spot tableCell(QWidget* window) {
    auto* table = new QTableWidget(2, 2, window);
    table->setGeometry(kControlGeometry);
    auto* cell = new QTableWidgetItem("cell");
    cell->setToolTip(kItemTip);
    table->setItem(0, 0, cell);
    return {table->viewport(), table->visualItemRect(cell).center()};
}

Spot headerSection(QWidget* window) {
    auto* table = new QTableWidget(2, 2, window);
    table->setGeometry(kControlGeometry);
    auto* section = new QTableWidgetItem("column");
    section->setToolTip(kItemTip);
    table->setHorizontalHeaderItem(0, section);
    QHeaderView* header = table->horizontalHeader();
    return {header->viewport(),
            QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                   header->height() / 2)};
}

Spot tabBarTab(QWidget* window) {
    auto* tabs = new QTabBar(window);
    tabs->setGeometry(kControlGeometry.x(), kControlGeometry.y(), kControlGeometry.width(), 30);
    tabs->addTab("first");
    tabs->addTab("second");
    tabs->setTabToolTip(1, kItemTip);
    return {tabs, tabs->tabRect(1).center()};
}

Spot toolBarAction(QWidget* window) {
    auto* bar = new QToolBar(window);
    bar->setGeometry(kControlGeometry.x(), kControlGeometry.y(), kControlGeometry.width(), 40);
    QAction* action = bar->addAction("Print");
    action->setToolTip(kItemTip);
    QWidget* button = bar->widgetForAction(action);
    // Its size comes with the tool bar's layout, when the window shows.
    return {button, QPoint(8, 8)};
}

Spot graphicsItem(QWidget* window) {
    auto* scene = new QGraphicsScene(0, 0, 300, 200, window);
    auto* view = new QGraphicsView(scene, window);
    view->setGeometry(kControlGeometry);
    QGraphicsRectItem* item = scene->addRect(0, 0, 100, 80);
    item->setToolTip(kItemTip);
    return {view->viewport(), view->mapFromScene(item->boundingRect().center())};
}

// A delegate that gives its own tooltip instead of the model's.
class OwnTipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), kDelegateTip, view->viewport(), option.rect);
        return true;
    }
};

Spot delegateHelpEvent(QWidget* window) {
    auto* list = new QListWidget(window);
    list->setGeometry(kControlGeometry);
    list->setItemDelegate(new OwnTipDelegate(list));
    auto* item = new QListWidgetItem("item", list);
    item->setToolTip("the model's tip, not shown");
    return {list->viewport(), list->visualItemRect(item).center()};
}

// A Qt::ToolTip window on screen other than the component's hint windows.
QWidget* visibleQtToolTip() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::ToolTip &&
            window->windowTitle() != QLatin1String("Lumatip") &&
            !window->testAttribute(Qt::WA_DontShowOnScreen))
            return window;
    return nullptr;
}

// Rewrites the tooltips of tool buttons as a desktop framework's helper does: the action's text
// with its shortcut above "Press Shift for more.", and on Shift, while the tip is up, the
// action's longer text in a new showText.
class FrameworkToolTipHelper : public QObject {
public:
    static QString shortTip(const QAction* action) {
        return QStringLiteral("%1 (%2)\nPress Shift for more.")
            .arg(action->text(), action->shortcut().toString(QKeySequence::NativeText));
    }

    int toolTipEvents = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* button = qobject_cast<QToolButton*>(watched);
            if (button == nullptr || button->defaultAction() == nullptr)
                return false;
            ++toolTipEvents;
            FButton = button;
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               shortTip(button->defaultAction()), button);
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift && FButton != nullptr &&
            QToolTip::isVisible())
            QToolTip::showText(QCursor::pos(), FButton->defaultAction()->whatsThis(), FButton);
        return false;
    }

private:
    QPointer<QToolButton> FButton;
};

constexpr QPoint kKeyTipSpot(30, 10);
const QString kKeyTip = QStringLiteral("Shown from the keyboard");

// Shows a tip from the keyboard, at a point of its own, wherever the mouse is.
class KeyTipButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_T)
            return QPushButton::keyPressEvent(event);
        QToolTip::showText(mapToGlobal(kKeyTipSpot), kKeyTip, this);
    }
};

// Qt's tooltip label, up or not, on screen or not.
QWidget* qtTipLabel() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            return window;
    return nullptr;
}

// How a program's tip comes to its end.
enum class Ending { HideText, MouseLeavesRect, MouseLeavesWidget, DisplayTimeOver, Deactivated };
constexpr QRect kTipRect(0, 0, 20, 20);
constexpr int kDisplayTimeMs = 150;
const QString kProgramTip = QStringLiteral("•Program•Its own tip");

std::string ansi(const QString& text) {
    return TCodePage::FromUnicode(text);
}

} // namespace

Q_DECLARE_METATYPE(SourceFactory)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Ending)

class TestToolTipSources : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sourceIsTheApplicationsHint_data();
    void sourceIsTheApplicationsHint();
    void sourceShowsAsQtToolTipWithoutHandler_data();
    void sourceShowsAsQtToolTipWithoutHandler();
    void sourceShowsInALumatipWindow_data();
    void sourceShowsInALumatipWindow();
    void menuEntryIsTheApplicationsHint();
    void anotherItemChangesTheHint();
    void programsOwnShowTextIsTheHint();
    void controlIsTheReceiverNotTheCursorsNeighbour();
    void noTimerRunsAtRest();
    void qtTipEndsAsQtEndsIt_data();
    void qtTipEndsAsQtEndsIt();
    void frameworkHelpersTextAndItsShiftExpansion();
    void keyShowTextIsPlacedForItsPos();

private:
    void addSources();
    Spot build(const SourceFactory& factory);
    void recordShowHint();
    static void restOn(const Spot& spot);

    std::unique_ptr<TApplication> app;
    std::unique_ptr<QWidget> window;
    std::vector<std::string> hintChanges;
    std::vector<std::string> showHintStrings;
};

void TestToolTipSources::init() {
    QCursor::setPos(kOutside);
    app = std::make_unique<TApplication>();
    app->Initialize();
    app->SetHintPause(kPauseMs);
    hintChanges.clear();
    showHintStrings.clear();
    app->SetOnHint([this](TObject*) { hintChanges.push_back(Application->Hint()); });
}

void TestToolTipSources::cleanup() {
    window.reset();
    app.reset();
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestToolTipSources::addSources() {
    QTest::addColumn<SourceFactory>("factory");
    QTest::addColumn<std::string>("shortHint");
    QTest::addColumn<std::string>("longHint");

    const std::string item = ansi(kItemTip);
    // A Qt tooltip's "|" is a character like any other.
    const std::string withBar = ansi(QStringLiteral("Save|•Save•Writes the document."));
    QTest::newRow("widget tooltip, | kept") << SourceFactory(widgetToolTip) << withBar << withBar;
    QTest::newRow("tree item") << SourceFactory(treeItem) << item << item;
    QTest::newRow("table cell") << SourceFactory(tableCell) << item << item;
    QTest::newRow("header section") << SourceFactory(headerSection) << item << item;
    QTest::newRow("tab bar tab") << SourceFactory(tabBarTab) << item << item;
    QTest::newRow("tool bar action") << SourceFactory(toolBarAction) << item << item;
    QTest::newRow("graphics item") << SourceFactory(graphicsItem) << item << item;
    QTest::newRow("delegate's helpEvent")
        << SourceFactory(delegateHelpEvent) << ansi(kDelegateTip) << ansi(kDelegateTip);
}

Spot TestToolTipSources::build(const SourceFactory& factory) {
    window = std::make_unique<QWidget>();
    window->setGeometry(kWindowGeometry);
    const Spot spot = factory(window.get());
    window->show();
    // Qt shows tooltips in the active window only.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return {};
    return spot;
}

void TestToolTipSources::recordShowHint() {
    app->SetOnShowHint([this](std::string& hintStr, bool& canShow, THintInfo&) {
        showHintStrings.push_back(hintStr);
        canShow = false;
    });
}

// QCursor::setPos on the offscreen platform delivers a mouse move to the widget under it.
void TestToolTipSources::restOn(const Spot& spot) {
    QCursor::setPos(spot.widget->mapToGlobal(spot.local));
}

void TestToolTipSources::sourceIsTheApplicationsHint_data() {
    addSources();
}

void TestToolTipSources::sourceIsTheApplicationsHint() {
    QFETCH(SourceFactory, factory);
    QFETCH(std::string, shortHint);
    QFETCH(std::string, longHint);
    recordShowHint();
    const Spot spot = build(factory);
    QVERIFY(spot.widget != nullptr);

    restOn(spot);
    QTRY_COMPARE(app->Hint(), longHint);
    QTRY_COMPARE(showHintStrings.size(), std::size_t(1));
    QCOMPARE(showHintStrings.front(), shortHint);
    QCOMPARE(visibleQtToolTip(), nullptr);
}

void TestToolTipSources::sourceShowsAsQtToolTipWithoutHandler_data() {
    addSources();
}

void TestToolTipSources::sourceShowsAsQtToolTipWithoutHandler() {
    QFETCH(SourceFactory, factory);
    QFETCH(std::string, shortHint);
    const Spot spot = build(factory);
    QVERIFY(spot.widget != nullptr);

    restOn(spot);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), TCodePage::ToUnicode(shortHint));
    QVERIFY(visibleQtToolTip() != nullptr);
}

void TestToolTipSources::sourceShowsInALumatipWindow_data() {
    addSources();
}

// The whole road: the source's text, split at its header markers, in the component's own window.
void TestToolTipSources::sourceShowsInALumatipWindow() {
    QFETCH(SourceFactory, factory);
    QFETCH(std::string, longHint);
    TLumatip tip(nullptr);
    tip.SetShowDelay(kPauseMs);
    tip.Init();
    const Spot spot = build(factory);
    QVERIFY(spot.widget != nullptr);

    restOn(spot);
    QTRY_VERIFY(StateOf(tip).HintWindow() != 0);
    QTRY_VERIFY(classlib::win32::WindowWidget(StateOf(tip).HintWindow())->isVisible());
    const HintLayout::ParsedHint expected = HintLayout::ParseQtHint(TCodePage::ToUnicode(longHint));
    QCOMPARE(StateOf(tip).Header(), expected.Header);
    QCOMPARE(StateOf(tip).Text(), expected.Body);
    // Qt's tip stands for the hint, and never maps.
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), TCodePage::ToUnicode(longHint));
    QCOMPARE(visibleQtToolTip(), nullptr);
}

void TestToolTipSources::menuEntryIsTheApplicationsHint() {
    recordShowHint();
    window = std::make_unique<QWidget>();
    window->setGeometry(kWindowGeometry);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* menu = new QMenu(window.get());
    menu->setToolTipsVisible(true);
    menu->addAction("Open");
    QAction* save = menu->addAction("Save");
    save->setToolTip(kItemTip);
    menu->popup(window->mapToGlobal(QPoint(50, 50)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));

    QCursor::setPos(menu->mapToGlobal(menu->actionGeometry(save).center()));
    QTRY_COMPARE(app->Hint(), ansi(kItemTip));
    QTRY_COMPARE(showHintStrings.size(), std::size_t(1));
    QCOMPARE(visibleQtToolTip(), nullptr);
    menu->close();
}

// From one item to another of the same view: the hint changes, and the next rest raises the
// show-hint event for the new item.
void TestToolTipSources::anotherItemChangesTheHint() {
    recordShowHint();
    const Spot first = build(treeItem);
    QVERIFY(first.widget != nullptr);
    restOn(first);
    QTRY_COMPARE(showHintStrings.size(), std::size_t(1));

    const auto* tree = static_cast<QTreeWidget*>(first.widget->parentWidget());
    restOn({first.widget, tree->visualItemRect(tree->topLevelItem(1)).center()});
    QTRY_COMPARE(showHintStrings.size(), std::size_t(2));
    QCOMPARE(hintChanges, (std::vector<std::string>{ansi(kItemTip), ansi(kOtherItemTip)}));
    QCOMPARE(showHintStrings.back(), ansi(kOtherItemTip));
}

// A tip the program shows itself is the application's hint at once; Qt shows nothing.
void TestToolTipSources::programsOwnShowTextIsTheHint() {
    recordShowHint();
    const Spot spot = build(widgetToolTip);
    QVERIFY(spot.widget != nullptr);
    const QString tip = QStringLiteral("•Saved•All changes are on disk.");

    QToolTip::showText(spot.widget->mapToGlobal(spot.local), tip, spot.widget);
    QTRY_COMPARE(app->Hint(), ansi(tip));
    QTRY_COMPARE(showHintStrings.size(), std::size_t(1));
    QCOMPARE(showHintStrings.front(), ansi(tip));
    QCOMPARE(visibleQtToolTip(), nullptr);
}

// The window system may leave Qt's idea of a window's place a few pixels off: the event still
// reaches the widget under the mouse, while the cursor's position, mapped through the window's,
// points at its neighbour.
void TestToolTipSources::controlIsTheReceiverNotTheCursorsNeighbour() {
    window = std::make_unique<QWidget>();
    window->setGeometry(kWindowGeometry);
    auto* left = new QPushButton("left", window.get());
    left->setGeometry(0, 0, 100, 40);
    THintSource::SetHint(left, "Left");
    THintSource::SetShowHint(left, true);
    auto* right = new QPushButton("right", window.get());
    right->setGeometry(100, 0, 100, 40);
    THintSource::SetHint(right, "Right");
    THintSource::SetShowHint(right, true);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const QPoint local(95, 20);
    const QPoint offByTen = left->mapToGlobal(local) + QPoint(10, 0);
    QCursor::setPos(offByTen);
    QTRY_COMPARE(app->Hint(), std::string("Right"));
    QMouseEvent move(QEvent::MouseMove, local, offByTen, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(left, &move);
    app->CheckHint();
    QCOMPARE(app->Hint(), std::string("Left"));
}

// Once a rest has ended in the show-hint event, the machinery waits for the next mouse event.
void TestToolTipSources::noTimerRunsAtRest() {
    recordShowHint();
    const Spot spot = build(treeItem);
    QVERIFY(spot.widget != nullptr);
    restOn(spot);
    QTRY_COMPARE(showHintStrings.size(), std::size_t(1));
    QVERIFY(!app->HintTracker()->TimerActive());
}

void TestToolTipSources::qtTipEndsAsQtEndsIt_data() {
    QTest::addColumn<Ending>("ending");
    QTest::newRow("hideText") << Ending::HideText;
    QTest::newRow("mouse leaves showText's rect") << Ending::MouseLeavesRect;
    QTest::newRow("mouse leaves the widget") << Ending::MouseLeavesWidget;
    QTest::newRow("msecDisplayTime over") << Ending::DisplayTimeOver;
    QTest::newRow("window deactivated") << Ending::Deactivated;
}

// A program's tip is the hint for as long as Qt keeps its tip, which never maps, and QToolTip
// tells the truth about it all along.
void TestToolTipSources::qtTipEndsAsQtEndsIt() {
    QFETCH(Ending, ending);
    TLumatip tip(nullptr);
    tip.SetShowDelay(kPauseMs);
    tip.Init();
    const Spot spot = build(widgetToolTip);
    QVERIFY(spot.widget != nullptr);
    auto* button = static_cast<QPushButton*>(spot.widget);
    button->setToolTip({});
    QWidget other;
    other.setGeometry(kWindowGeometry.translated(0, kWindowGeometry.height() + 50));
    QCursor::setPos(button->mapToGlobal(spot.local));

    QToolTip::showText(button->mapToGlobal(spot.local), kProgramTip, button,
                       ending == Ending::MouseLeavesRect ? kTipRect : QRect(),
                       ending == Ending::DisplayTimeOver ? kDisplayTimeMs : -1);
    QTRY_VERIFY(StateOf(tip).HintWindow() != 0);
    QCOMPARE(StateOf(tip).Text(), QStringLiteral("Its own tip"));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), kProgramTip);
    QCOMPARE(visibleQtToolTip(), nullptr);

    switch (ending) {
    case Ending::HideText:
        QToolTip::hideText();
        break;
    case Ending::MouseLeavesRect:
        QCursor::setPos(button->mapToGlobal(kTipRect.bottomRight() + QPoint(10, 10)));
        break;
    case Ending::MouseLeavesWidget:
        QCursor::setPos(window->mapToGlobal(QPoint(5, 5)));
        break;
    case Ending::DisplayTimeOver:
        break;
    case Ending::Deactivated:
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        break;
    }
    QTRY_COMPARE(StateOf(tip).HintWindow(), classlib::win32::HWND(0));
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(visibleQtToolTip(), nullptr);
}

// A framework's application filter answers the one tooltip event of the rest with the action's
// text and shortcut, and a new showText on Shift while the hint is up gives the hint its text.
// The rest is longer than Qt's own wake-up, which the helper must never see.
void TestToolTipSources::frameworkHelpersTextAndItsShiftExpansion() {
    TLumatip tip(nullptr);
    tip.SetShowDelay(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) + kPauseMs);
    tip.Init();
    FrameworkToolTipHelper helper;
    qApp->installEventFilter(&helper);
    window = std::make_unique<QWidget>();
    window->setGeometry(kWindowGeometry);
    auto* bar = new QToolBar(window.get());
    bar->setGeometry(kControlGeometry.x(), kControlGeometry.y(), kControlGeometry.width(), 40);
    QAction* save = bar->addAction("Save");
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    save->setWhatsThis(QStringLiteral("•Save•Writes the document to disk in its own format."));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    QCursor::setPos(bar->widgetForAction(save)->mapToGlobal(QPoint(8, 8)));
    QTRY_VERIFY(StateOf(tip).HintWindow() != 0);
    QCOMPARE(StateOf(tip).Text(), FrameworkToolTipHelper::shortTip(save));
    QCOMPARE(helper.toolTipEvents, 1);

    QTest::keyPress(window.get(), Qt::Key_Shift);
    QTRY_COMPARE(StateOf(tip).Text(),
                 QStringLiteral("Writes the document to disk in its own format."));
    QCOMPARE(StateOf(tip).Header(), QStringLiteral("Save"));
    QVERIFY(StateOf(tip).HintWindow() != 0);
    QCOMPARE(QToolTip::text(), save->whatsThis());
    QCOMPARE(helper.toolTipEvents, 1);
    QCOMPARE(visibleQtToolTip(), nullptr);
    QTest::keyRelease(window.get(), Qt::Key_Shift);
    qApp->removeEventFilter(&helper);
}

// showText from a key, with the mouse far away: the hint goes where Qt placed its tip for the
// call's point, not to the mouse nor to the screen's corner.
void TestToolTipSources::keyShowTextIsPlacedForItsPos() {
    TLumatip tip(nullptr);
    tip.SetShowDelay(kPauseMs);
    tip.Init();
    window = std::make_unique<QWidget>();
    window->setGeometry(kWindowGeometry);
    auto* button = new KeyTipButton("Keys", window.get());
    button->setGeometry(kControlGeometry);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    button->setFocus();
    QCursor::setPos(kOutside);

    QTest::keyClick(button, Qt::Key_T);
    QTRY_VERIFY(StateOf(tip).HintWindow() != 0);
    QCOMPARE(StateOf(tip).Text(), kKeyTip);
    const QWidget* label = qtTipLabel();
    QVERIFY(label != nullptr);
    QCOMPARE(QPoint(StateOf(tip).HintLeft(), StateOf(tip).HintTop()), label->pos());
    const QPoint pos = button->mapToGlobal(kKeyTipSpot);
    QVERIFY(StateOf(tip).HintLeft() >= pos.x() && StateOf(tip).HintTop() >= pos.y());
    QVERIFY((QPoint(StateOf(tip).HintLeft(), StateOf(tip).HintTop()) - pos).manhattanLength() < 40);
    QCOMPARE(visibleQtToolTip(), nullptr);
}

QTEST_MAIN(TestToolTipSources)
#include "tst_tooltipsources.moc"
