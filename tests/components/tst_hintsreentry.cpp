// Whatever a program does in answer to the hints' signals and events, it goes on and hints still
// show: each signal of LumatipHints, and each event TLumatip raises, answered by a slot that
// deletes the hints, switches them off, sets a property, calls QToolTip or quits. Then hints
// switched off and on again while Qt shows a tip, and the class library's error dialog, whose
// nested event loop runs inside the hint machinery.

#include "LumatipHints.h"
#include "LumatipHintsComponent.h"
#include "QtTipOnScreen.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "app/TApplication.h"
#include "app/THintSource.h"
#include "windows/WindowHandle.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QLabel>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int FastShowDelayMs = 50;
constexpr int FastHideDelayMs = 100;
// Longest wait for a signal to come, before the row fails.
constexpr int SignalTimeoutMs = 5000;
constexpr QRect WindowGeometry{100, 100, 400, 200};
constexpr QRect SaveGeometry{20, 20, 160, 40};
constexpr QRect QuitGeometry{200, 20, 160, 40};
constexpr QRect EditGeometry{20, 100, 160, 40};
// Away from the screen's centre, where the error dialog opens.
constexpr QRect ControlGeometry{20, 62, 100, 30};
constexpr int DismissPollMs = 10;
constexpr int RoundsOffAndOn = 3;
constexpr QPoint OffTheWindow{700, 500};
constexpr int ChangedPixelSize = 21;
constexpr qreal ChangedOpacity = 0.5;
constexpr qreal OtherOpacity = 0.75;

char programName[] = "tst_hintsreentry";

QPoint centreOf(const QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

// What a slot does.
enum class Action { Delete, Disable, DisableAndEnable, SetProperty, ShowText, HideText, Quit };

// A value of the property's type that differs from `current`.
QVariant otherValue(const QMetaProperty& property, const QVariant& current) {
    switch (property.userType()) {
    case QMetaType::Bool:
        return !current.toBool();
    case QMetaType::Int:
        return current.toInt() + 1;
    case QMetaType::Double:
        return current.toDouble() == ChangedOpacity ? OtherOpacity : ChangedOpacity;
    case QMetaType::QColor:
        return QColor(current.value<QColor>() == QColor(Qt::red) ? Qt::blue : Qt::red);
    case QMetaType::QFont: {
        QFont font = current.value<QFont>();
        font.setPixelSize(font.pixelSize() == ChangedPixelSize ? ChangedPixelSize + 1
                                                               : ChangedPixelSize);
        return font;
    }
    default:
        break;
    }
    if (property.userType() == qMetaTypeId<QGradientStops>()) {
        const QColor first = current.value<QGradientStops>().value(0).second;
        const QColor colour = first == QColor(Qt::red) ? Qt::blue : Qt::red;
        return QVariant::fromValue(QGradientStops{{0.0, colour}, {1.0, Qt::white}});
    }
    // The orientation, the one enumeration.
    return QVariant::fromValue(current.value<Qt::Orientation>() == Qt::Vertical ? Qt::Horizontal
                                                                                : Qt::Vertical);
}

// Answers a signal once with its action.
class Reactor : public QObject {
    Q_OBJECT

public:
    std::function<void()> action;
    bool acted = false;

public slots:
    void act() {
        if (std::exchange(acted, true))
            return;
        action();
    }
};

} // namespace

class TestHintsReentry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void faceSignalMayDoAnything_data();
    void faceSignalMayDoAnything();
    void componentEventMayDoAnything_data();
    void componentEventMayDoAnything();
    void showTextGivesHintsAfterOffAndOn_data();
    void showTextGivesHintsAfterOffAndOn();
    void unclosedMarkersDialogShowsOncePerHintText();
    void toolTipSetFromAWorkerThreadStartsNoTimer();

private:
    void startProgram();
    // The action for the hints the test holds; QToolTip's calls point at the edit button.
    std::function<void()> faceAction(Action action);
    // Waits until the reactor acted, in an event loop of its own that a quitting slot ends.
    bool waitForReaction();
    // Rests the mouse on `widget` until its Lumatip hint is up.
    bool restOn(const QWidget* widget);

    int argc = 1;
    char* argv[2] = {programName, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> window;
    QPushButton* save = nullptr;
    QPushButton* quit = nullptr;
    QPushButton* edit = nullptr;
    QPointer<LumatipHints> hints;
    std::unique_ptr<TLumatip> component;
    Reactor reactor;
};

void TestHintsReentry::initTestCase() {
    qRegisterMetaType<QGradientStops>("QGradientStops");
}

void TestHintsReentry::startProgram() {
    app = std::make_unique<QApplication>(argc, argv);
    window = std::make_unique<QWidget>();
    window->setGeometry(WindowGeometry);
    save = new QPushButton(QStringLiteral("Save"), window.get());
    save->setGeometry(SaveGeometry);
    save->setToolTip(QStringLiteral("•Save•Writes the document to disk."));
    quit = new QPushButton(QStringLiteral("Quit"), window.get());
    quit->setGeometry(QuitGeometry);
    quit->setToolTip(QStringLiteral("Ends the program."));
    edit = new QPushButton(QStringLiteral("Edit"), window.get());
    edit->setGeometry(EditGeometry);
    edit->setToolTip(QStringLiteral("Edits the document."));
    QCursor::setPos(OffTheWindow);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    reactor.acted = false;
}

void TestHintsReentry::cleanup() {
    delete hints;
    component.reset();
    window.reset();
    if (app) {
        // Mouse events still queued would reach the next QApplication with this one's device.
        QCoreApplication::processEvents();
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
        app.reset();
    }
    QVERIFY(Application == nullptr);
}

std::function<void()> TestHintsReentry::faceAction(Action action) {
    switch (action) {
    case Action::Delete:
        return [this] { delete hints; };
    case Action::Disable:
        return [this] { hints->setEnabled(false); };
    case Action::DisableAndEnable:
        return [this] {
            hints->setEnabled(false);
            hints->setEnabled(true);
        };
    case Action::SetProperty:
        return [this] {
            hints->setOpacity(hints->opacity() == ChangedOpacity ? OtherOpacity : ChangedOpacity);
            hints->setSmart(!hints->isSmart());
            hints->setShowDelay(hints->showDelay() + 1);
        };
    case Action::ShowText:
        return
            [this] { QToolTip::showText(centreOf(edit), QStringLiteral("Shown by a slot"), edit); };
    case Action::HideText:
        return [] { QToolTip::hideText(); };
    case Action::Quit:
        return [] { QCoreApplication::quit(); };
    }
    return {};
}

bool TestHintsReentry::waitForReaction() {
    if (reactor.acted)
        return true;
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&loop, this] {
        if (reactor.acted)
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(SignalTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return reactor.acted;
}

bool TestHintsReentry::restOn(const QWidget* widget) {
    QCursor::setPos(centreOf(widget));
    return QTest::qWaitFor([this, widget] {
        const TLumatip* tip = hints ? ComponentOf(*hints) : component.get();
        return tip != nullptr && StateOf(tip).HintWindow() != 0 &&
               StateOf(tip).Request().Control == widget;
    });
}

void TestHintsReentry::faceSignalMayDoAnything_data() {
    QTest::addColumn<QByteArray>("signal");
    // What brings the signal: a rest, a move, the hide delay, or the property written.
    QTest::addColumn<QByteArray>("trigger");
    QTest::addColumn<Action>("action");
    const QList<QPair<const char*, Action>> actions = {
        {"delete", Action::Delete},
        {"disable", Action::Disable},
        {"disable and enable", Action::DisableAndEnable},
        {"set properties", Action::SetProperty},
        {"showText", Action::ShowText},
        {"hideText", Action::HideText},
        {"quit", Action::Quit}};
    QList<QPair<QByteArray, QByteArray>> signals_ = {
        {"hintShown", "rest"}, {"hintHidden", "move"}, {"hintHidden", "timeout"}};
    const QMetaObject& meta = LumatipHints::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        signals_.append({meta.property(i).notifySignal().name(), meta.property(i).name()});
    for (const auto& [signal, trigger] : signals_)
        for (const auto& [actionName, action] : actions)
            QTest::addRow("%s on %s, %s", signal.constData(), trigger.constData(), actionName)
                << signal << trigger << action;
}

// The signal comes with a hint up: on the hint itself, on the mouse moving from one tooltip to
// the next, on the hint's time running out, or on a property the program sets meanwhile.
void TestHintsReentry::faceSignalMayDoAnything() {
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, trigger);
    QFETCH(Action, action);
    startProgram();
    hints = new LumatipHints(app.get());
    hints->setShowDelay(FastShowDelayMs);
    if (trigger == "timeout")
        hints->setHideDelay(FastHideDelayMs);
    reactor.action = faceAction(action);
    const QMetaObject& meta = LumatipHints::staticMetaObject;
    QMetaMethod notifier;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).name() == signal)
            notifier = meta.method(i);
    QVERIFY(notifier.isValid());

    if (trigger != "rest")
        QVERIFY(restOn(save));
    connect(hints, notifier, &reactor,
            reactor.metaObject()->method(reactor.metaObject()->indexOfSlot("act()")));
    if (trigger == "rest") {
        QCursor::setPos(OffTheWindow);
        QCursor::setPos(centreOf(save));
    } else if (trigger == "move") {
        QCursor::setPos(centreOf(quit));
    } else if (trigger != "timeout") {
        const QMetaProperty written = meta.property(meta.indexOfProperty(trigger));
        QVERIFY(written.write(hints, otherValue(written, written.read(hints))));
    }
    QVERIFY(waitForReaction());

    // The program goes on, and the next rest shows a Lumatip hint, never Qt's tip.
    if (!hints)
        hints = new LumatipHints(app.get());
    hints->setEnabled(true);
    hints->setShowDelay(FastShowDelayMs);
    hints->setHideDelay(TLumatip::DefaultHideDelay);
    QTRY_VERIFY(!qtTipOnScreen());
    // Also on the control the mouse was on last, under a tip the program showed meanwhile.
    QCursor::setPos(OffTheWindow);
    QVERIFY(restOn(trigger == "move" ? quit : save));
    QVERIFY(!qtTipOnScreen());
}

void TestHintsReentry::componentEventMayDoAnything_data() {
    QTest::addColumn<bool>("onShow");
    QTest::addColumn<Action>("action");
    for (const bool onShow : {true, false}) {
        const char* event = onShow ? "OnHintWindowShow" : "OnHintWindowHide";
        QTest::addRow("%s, delete", event) << onShow << Action::Delete;
        QTest::addRow("%s, set properties", event) << onShow << Action::SetProperty;
        QTest::addRow("%s, showText", event) << onShow << Action::ShowText;
        QTest::addRow("%s, hideText", event) << onShow << Action::HideText;
        QTest::addRow("%s, quit", event) << onShow << Action::Quit;
    }
}

// A program of the class library's kind: a TLumatip of its own, handlers on its events.
void TestHintsReentry::componentEventMayDoAnything() {
    QFETCH(bool, onShow);
    QFETCH(Action, action);
    startProgram();
    const auto makeComponent = [this] {
        component = std::make_unique<TLumatip>(nullptr);
        component->SetShowDelay(FastShowDelayMs);
        component->Init();
    };
    makeComponent();
    switch (action) {
    case Action::Delete:
        reactor.action = [this] { component.reset(); };
        break;
    case Action::SetProperty:
        reactor.action = [this] {
            component->SetSmart(!component->Smart());
            component->SetHideDelay(component->HideDelay() + 1);
            component->SetAlphaValue(component->AlphaValue() / 2);
        };
        break;
    default:
        reactor.action = faceAction(action);
        break;
    }
    if (!onShow)
        QVERIFY(restOn(save));
    const auto handler = [this](TObject*) { reactor.act(); };
    if (onShow) {
        component->SetOnHintWindowShow(handler);
        QCursor::setPos(centreOf(save));
    } else {
        component->SetOnHintWindowHide(handler);
        QCursor::setPos(centreOf(quit));
    }
    QVERIFY(waitForReaction());

    if (!component)
        makeComponent();
    QTRY_VERIFY(!qtTipOnScreen());
    QCursor::setPos(OffTheWindow);
    QVERIFY(restOn(edit));
    QVERIFY(!qtTipOnScreen());
}

void TestHintsReentry::showTextGivesHintsAfterOffAndOn_data() {
    QTest::addColumn<bool>("deleted");
    QTest::newRow("switched off and on") << false;
    QTest::newRow("deleted and made again") << true;
}

// While the hints are off, Qt shows the program's tip for real; once they are on again, the next
// showText is a Lumatip hint, every time.
void TestHintsReentry::showTextGivesHintsAfterOffAndOn() {
    QFETCH(bool, deleted);
    startProgram();
    hints = new LumatipHints(app.get());
    for (int round = 0; round < RoundsOffAndOn; ++round) {
        if (deleted)
            delete hints;
        else
            hints->setEnabled(false);
        QToolTip::showText(centreOf(edit), QStringLiteral("Off"), edit);
        QTRY_VERIFY(QToolTip::isVisible());

        if (deleted)
            hints = new LumatipHints(app.get());
        else
            hints->setEnabled(true);
        const QString text = QStringLiteral("On again, round %1").arg(round);
        QToolTip::showText(centreOf(edit), text, edit);
        QTRY_VERIFY(ComponentOf(*hints) != nullptr &&
                    StateOf(ComponentOf(*hints)).HintWindow() != 0 &&
                    StateOf(ComponentOf(*hints)).Text() == text);
        QVERIFY(!qtTipOnScreen());
        QCOMPARE(QToolTip::text(), text);
    }
}

// A hint of the class library's with an unclosed header marker raises, and the class library
// shows its error dialog once: the dialog's leave and enter, with the mouse resting on the
// control, are no change of the hint text. A change of it brings the dialog back.
void TestHintsReentry::unclosedMarkersDialogShowsOncePerHintText() {
    startProgram();
    auto* control = new QLabel(QStringLiteral("Edit1"), window.get());
    control->setGeometry(ControlGeometry);
    control->show();
    THintSource::SetHint(control, "\x95"
                                  "Edit1");
    THintSource::SetShowHint(control, true);
    component = std::make_unique<TLumatip>(nullptr);
    component->SetShowDelay(FastShowDelayMs);
    component->Init();
    int showHints = 0;
    // Counted by the program's own handler, which leaves the hint to the component.
    Application->SetOnShowHint([&showHints](std::string&, bool&, THintInfo&) { ++showHints; });
    int dialogs = 0;
    QTimer dismiss;
    QPointer<QWidget> lastDialog;
    connect(&dismiss, &QTimer::timeout, this, [&dialogs, &lastDialog] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        if (modal != lastDialog)
            ++dialogs;
        lastDialog = modal;
        modal->close();
    });
    dismiss.start(DismissPollMs);

    QCursor::setPos(centreOf(control));
    QTRY_COMPARE(dialogs, 1);
    QTRY_VERIFY(showHints >= 2);
    QCOMPARE(dialogs, 1);

    QCursor::setPos(OffTheWindow);
    QTRY_COMPARE(Application->Hint(), std::string());
    QCursor::setPos(centreOf(control));
    QTRY_COMPARE(dialogs, 2);
}

// Qt forbids it, but a program may still set a tooltip from a worker thread: Qt then sends the
// change there, and the hints leave it alone rather than start their timers in that thread.
void TestHintsReentry::toolTipSetFromAWorkerThreadStartsNoTimer() {
    startProgram();
    hints = new LumatipHints(app.get());
    hints->setShowDelay(FastShowDelayMs);
    QVERIFY(restOn(save));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("another thread")));
    std::unique_ptr<QThread> worker(
        QThread::create([this] { save->setToolTip(QStringLiteral("Set by a worker")); }));
    worker->start();
    QVERIFY(worker->wait());
    // The change is read on the GUI thread at the next look.
    QCursor::setPos(OffTheWindow);
    QTRY_COMPARE(StateOf(ComponentOf(*hints)).HintWindow(), classlib::win32::HWND(0));
    QVERIFY(restOn(save));
    QCOMPARE(StateOf(ComponentOf(*hints)).Text(), QStringLiteral("Set by a worker"));
}

QTEST_APPLESS_MAIN(TestHintsReentry)
#include "tst_hintsreentry.moc"
