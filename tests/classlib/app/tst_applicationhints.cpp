#include "app/TApplication.h"
#include "app/THintSource.h"
#include "app/THintTracker.h"
#include "graphics/TDeviceContext.h"
#include "strings/Exceptions.h"
#include "strings/TCodePage.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <string>
#include <vector>

using namespace classlib;
using namespace classlib::win32;

namespace {

constexpr int kPauseMs = 60;
constexpr QPoint kWindowPos(100, 100);
constexpr QPoint kOutside(20, 20);

// A label that counts the tooltip events that reach it.
class CountingLabel : public QLabel {
public:
    using QLabel::QLabel;
    int toolTipEvents = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip)
            ++toolTipEvents;
        return QLabel::event(event);
    }
};

// A window with controls of the class library's kind and plain Qt widgets side by side.
class HintWindow {
public:
    HintWindow() : window(std::make_unique<QWidget>()) {
        window->setGeometry(QRect(kWindowPos, QSize(400, 100)));
        first = place(0, "Short A|Long A");
        sameText = place(1, "Other short|Long A");
        plain = new CountingLabel("plain", window.get());
        plain->setGeometry(200, 0, 50, 40);
        plain->setToolTip("<b>Bold</b> tip");
        panel = new QWidget(window.get());
        panel->setGeometry(250, 0, 100, 40);
        THintSource::SetHint(panel, "Panel");
        THintSource::SetShowHint(panel, true);
        inner = new QLabel("inner", panel);
        inner->setGeometry(10, 10, 30, 20);
        window->show();
    }

    QLabel* place(int column, const std::string& hint) {
        auto* label = new QLabel("control", window.get());
        label->setGeometry(column * 100, 0, 80, 40);
        THintSource::SetHint(label, hint);
        THintSource::SetShowHint(label, true);
        return label;
    }

    static void pointAt(const QWidget* widget, QPoint offset = QPoint(5, 5)) {
        QCursor::setPos(widget->mapToGlobal(offset));
    }

    // Points at `widget` and has Qt deliver the mouse event, so that CheckHint sees it.
    static void deliverAt(const QWidget* widget, QPoint offset = QPoint(5, 5)) {
        pointAt(widget, offset);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    QLabel* first;
    QLabel* sameText;
    CountingLabel* plain;
    QWidget* panel;
    QLabel* inner;
};

// When the last mouse move reached the program, as Qt delivered it.
class MoveClock : public QObject {
public:
    QElapsedTimer sinceMove;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove && watched->isWidgetType())
            sinceMove.start();
        return false;
    }
};

struct ShowHintCall {
    std::string hintStr;
    QWidget* control;
    TPoint cursorPos;
    TRect cursorRect;
    qint64 restedMs;
};

} // namespace

class TestApplicationHints : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hintFollowsTheControlUnderTheMouse();
    void hintChangedOnlyWhenTextChanges();
    void showHintAfterPauseWithShortPart();
    void showHintAgainAfterLaterRest();
    void standardHintShownWhenCanShowStays();
    void qtToolTipEventsAreSwallowed();
    void hintWindowsAreNeverUnderTheMouse();
    void handlerExceptionGoesToOnExceptionAndLoopGoesOn();
    void hintIsNeverDueBeforeItsPause_data();
    void hintIsNeverDueBeforeItsPause();
    void hintSetWhileTheMouseRestsIsReadAtOnce();
    void toolTipIsAskedOncePerRest();
    void qtTextShowsInTheActiveWindowOnly_data();
    void qtTextShowsInTheActiveWindowOnly();
    void qtTextPassesNoCodePageOnItsWay_data();
    void qtTextPassesNoCodePageOnItsWay();

private:
    void recordShowHint(bool canShow);

    std::unique_ptr<TApplication> app;
    std::unique_ptr<HintWindow> form;
    std::vector<std::string> hintChanges;
    std::vector<ShowHintCall> showHintCalls;
    QElapsedTimer sinceMove;
};

void TestApplicationHints::init() {
    QCursor::setPos(kOutside);
    app = std::make_unique<TApplication>();
    app->Initialize();
    app->SetHintPause(kPauseMs);
    hintChanges.clear();
    showHintCalls.clear();
    app->SetOnHint([this](TObject* sender) {
        QCOMPARE(sender, app.get());
        hintChanges.push_back(Application->Hint());
    });
    form = std::make_unique<HintWindow>();
    QVERIFY(QTest::qWaitForWindowExposed(form->window.get()));
}

void TestApplicationHints::cleanup() {
    form.reset();
    app.reset();
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestApplicationHints::recordShowHint(bool canShow) {
    app->SetOnShowHint([this, canShow](std::string& hintStr, bool& show, THintInfo& info) {
        showHintCalls.push_back(
            {hintStr, info.HintControl, info.CursorPos, info.CursorRect, sinceMove.elapsed()});
        show = canShow;
    });
}

void TestApplicationHints::hintFollowsTheControlUnderTheMouse() {
    // QCursor::setPos is what the offscreen platform's mouse knows.
    HintWindow::pointAt(form->first);
    QCOMPARE(QCursor::pos(), form->first->mapToGlobal(QPoint(5, 5)));
    QTRY_COMPARE(app->Hint(), std::string("Long A"));

    // A Qt widget has no hint until it answers Qt's question at rest.
    HintWindow::pointAt(form->plain);
    QTRY_COMPARE(app->Hint(), std::string("<b>Bold</b> tip"));

    // A control without a hint shows its parent's.
    HintWindow::pointAt(form->inner);
    QTRY_COMPARE(app->Hint(), std::string("Panel"));

    // The window's own area has no hint.
    QCursor::setPos(form->window->mapToGlobal(QPoint(390, 90)));
    QTRY_COMPARE(app->Hint(), std::string());
    QCOMPARE(hintChanges, (std::vector<std::string>{"Long A", "", "<b>Bold</b> tip", "Panel", ""}));
}

void TestApplicationHints::hintChangedOnlyWhenTextChanges() {
    // Another control with the same long hint, and back: the hint text does not change.
    for (const QLabel* control : {form->first, form->sameText, form->first}) {
        HintWindow::deliverAt(control);
        app->CheckHint();
        QCOMPARE(app->Hint(), std::string("Long A"));
    }
    // A Qt widget the mouse only passes is asked nothing: no hint.
    HintWindow::deliverAt(form->plain);
    app->CheckHint();
    QCOMPARE(hintChanges, (std::vector<std::string>{"Long A", ""}));

    // A hint the program sets raises the event and stays until the mouse points elsewhere.
    app->SetHint("set by the program");
    app->CheckHint();
    QCOMPARE(app->Hint(), std::string("set by the program"));
    HintWindow::deliverAt(form->first);
    app->CheckHint();
    QCOMPARE(hintChanges, (std::vector<std::string>{"Long A", "", "set by the program", "Long A"}));
}

void TestApplicationHints::showHintAfterPauseWithShortPart() {
    recordShowHint(false);
    sinceMove.start();
    HintWindow::pointAt(form->first, QPoint(7, 9));
    QTRY_COMPARE(showHintCalls.size(), std::size_t(1));
    const ShowHintCall& call = showHintCalls.front();
    QCOMPARE(call.hintStr, std::string("Short A"));
    QCOMPARE(call.control, form->first);
    QCOMPARE(call.cursorPos, (TPoint{7, 9}));
    QCOMPARE(call.cursorRect, (TRect{0, 0, 80, 40}));
    QVERIFY2(call.restedMs >= kPauseMs, qPrintable(QString::number(call.restedMs)));
    QVERIFY(!QToolTip::isVisible());
}

void TestApplicationHints::showHintAgainAfterLaterRest() {
    recordShowHint(false);
    HintWindow::pointAt(form->first);
    QTRY_COMPARE(showHintCalls.size(), std::size_t(1));
    // A move within the same control starts a new rest.
    HintWindow::pointAt(form->first, QPoint(30, 10));
    QTRY_COMPARE(showHintCalls.size(), std::size_t(2));
    HintWindow::pointAt(form->inner);
    QTRY_COMPARE(showHintCalls.size(), std::size_t(3));
    QCOMPARE(showHintCalls.back().control, form->inner);
    QCOMPARE(showHintCalls.back().hintStr, std::string("Panel"));

    // No hint is due over a control that shows none.
    QCursor::setPos(form->window->mapToGlobal(QPoint(390, 90)));
    QTRY_COMPARE(app->Hint(), std::string());
    HintWindow::pointAt(form->first);
    QTRY_COMPARE(showHintCalls.size(), std::size_t(4));
}

void TestApplicationHints::standardHintShownWhenCanShowStays() {
    recordShowHint(true);
    HintWindow::pointAt(form->first);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("Short A"));

    // Moving within the control keeps the hint and asks for none again.
    HintWindow::deliverAt(form->first, QPoint(40, 20));
    app->CheckHint();
    QVERIFY(QToolTip::isVisible());

    // Another control: the new hint replaces the old one after the next rest.
    HintWindow::pointAt(form->plain);
    QTRY_COMPARE(showHintCalls.size(), std::size_t(2));
    QTRY_COMPARE(QToolTip::text(), QString("<b>Bold</b> tip"));

    // Qt fades its tooltip out, so it goes a moment later.
    QCursor::setPos(kOutside);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestApplicationHints::qtToolTipEventsAreSwallowed() {
    CountingLabel* label = form->plain;
    const QPoint local(5, 5);
    QHelpEvent help(QEvent::ToolTip, local, label->mapToGlobal(local));
    QApplication::sendEvent(label, &help);
    QCOMPARE(label->toolTipEvents, 0);
    QVERIFY(!QToolTip::isVisible());
}

void TestApplicationHints::hintWindowsAreNeverUnderTheMouse() {
    WNDCLASSEXA windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "LumatipClass";
    QVERIFY(RegisterClassExA(&windowClass) != 0);
    const QPoint over = form->first->mapToGlobal(QPoint(5, 5));
    const HWND window =
        CreateWindowExA(0, "LumatipClass", "Lumatip", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    QImage picture(60, 60, QImage::Format_RGB32);
    picture.fill(Qt::green);
    TDeviceContext dc(&picture);
    const TPoint destination{over.x() - 30, over.y() - 30};
    const TSize size{60, 60};
    const BLENDFUNCTION blend;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateLayeredWindow(window, nullptr, &destination, &size, &dc, nullptr, 0, &blend, ULW_ALPHA);
    QVERIFY(WindowWidget(window)->isVisible());

    QCursor::setPos(over);
    QTRY_COMPARE(app->Hint(), std::string("Long A"));
    DestroyWindow(window);
}

void TestApplicationHints::handlerExceptionGoesToOnExceptionAndLoopGoesOn() {
    std::vector<std::string> messages;
    app->SetOnException([&](TObject* sender, const Exception& e) {
        QCOMPARE(sender, app.get());
        messages.push_back(e.Message());
    });
    app->SetOnHint([](TObject*) { throw ERangeError("hint handler failed"); });
    app->SetOnShowHint([](std::string&, bool&, THintInfo&) { throw std::runtime_error("odd"); });

    HintWindow::pointAt(form->first);
    QTRY_COMPARE(messages.size(), std::size_t(2));
    QCOMPARE(messages, (std::vector<std::string>{"hint handler failed", ""}));
    // The standard hint stays hidden when the show-hint handler failed.
    QVERIFY(!QToolTip::isVisible());

    // Onto a Qt widget, which has no hint before it answers at rest, and its answer.
    HintWindow::pointAt(form->plain);
    QTRY_COMPARE(messages.size(), std::size_t(5));
    QCOMPARE(std::vector<std::string>(messages.begin() + 2, messages.end()),
             (std::vector<std::string>{"hint handler failed", "hint handler failed", ""}));
    QCOMPARE(app->Hint(), std::string("<b>Bold</b> tip"));
}

void TestApplicationHints::hintIsNeverDueBeforeItsPause_data() {
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("40 ms") << 40;
    QTest::newRow("250 ms") << 250;
    QTest::newRow("1000 ms") << 1000;
}

// A coarse timer may fire a twentieth of its interval early; the rest timer never does.
void TestApplicationHints::hintIsNeverDueBeforeItsPause() {
    QFETCH(int, pauseMs);
    constexpr int kRests = 3;
    MoveClock clock;
    qApp->installEventFilter(&clock);
    std::vector<qint64> rested;
    app->SetHintPause(pauseMs);
    app->SetOnShowHint([&](std::string&, bool& canShow, THintInfo&) {
        rested.push_back(clock.sinceMove.elapsed());
        canShow = false;
    });
    for (int i = 0; i < kRests; ++i) {
        HintWindow::pointAt(form->first, QPoint(5 + i, 5));
        QTRY_COMPARE_WITH_TIMEOUT(rested.size(), std::size_t(i + 1), pauseMs + 5000);
    }
    qApp->removeEventFilter(&clock);
    for (const qint64 ms : rested)
        QVERIFY2(ms >= pauseMs, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

// As Qt notices a widget's changed tooltip under the mouse, the application notices a changed hint
// of a control of the class library without the mouse moving.
void TestApplicationHints::hintSetWhileTheMouseRestsIsReadAtOnce() {
    HintWindow::pointAt(form->first);
    QTRY_COMPARE(app->Hint(), std::string("Long A"));
    THintSource::SetHint(form->first, "Short B|Long B");
    QTRY_COMPARE(app->Hint(), std::string("Long B"));
    QCOMPARE(hintChanges.back(), std::string("Long B"));
    QCOMPARE(app->HintDialect(), THintDialect::ClassLibrary);
}

// Qt asks a widget for its tooltip once the mouse rests, never while it moves: so do the hints,
// also where a parent answers for a child, and the child's moves still end in one question.
void TestApplicationHints::toolTipIsAskedOncePerRest() {
    CountingLabel* label = form->plain;
    auto* child = new QLabel("child", label);
    child->setGeometry(0, 0, 50, 40);
    child->show();
    for (QWidget* over : {static_cast<QWidget*>(child), static_cast<QWidget*>(label)}) {
        const int before = label->toolTipEvents;
        for (int x = 5; x < 45; x += 5) {
            HintWindow::deliverAt(over, QPoint(x, 10));
            app->CheckHint();
        }
        QCOMPARE(label->toolTipEvents, before);
        QTRY_COMPARE(app->Hint(), std::string("<b>Bold</b> tip"));
        QTRY_VERIFY(!app->HintTracker()->TimerActive());
        QCOMPARE(label->toolTipEvents, before + 1);
        child->hide();
    }
}

void TestApplicationHints::qtTextShowsInTheActiveWindowOnly_data() {
    QTest::addColumn<bool>("classLibraryHint");
    QTest::addColumn<bool>("alwaysShowToolTips");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Qt tooltip") << false << false << false;
    QTest::newRow("Qt tooltip, window always shows tooltips") << false << true << true;
    QTest::newRow("class library hint") << true << false << true;
}

// Qt shows a tooltip in the active window only, unless the window always shows them; a hint of the
// class library shows in any window of the program.
void TestApplicationHints::qtTextShowsInTheActiveWindowOnly() {
    QFETCH(bool, classLibraryHint);
    QFETCH(bool, alwaysShowToolTips);
    QFETCH(bool, shown);
    recordShowHint(false);
    QWidget other;
    other.setGeometry(QRect(kWindowPos + QPoint(0, 200), QSize(200, 80)));
    other.setAttribute(Qt::WA_AlwaysShowToolTips, alwaysShowToolTips);
    auto* label = new QLabel("other", &other);
    label->setGeometry(0, 0, 100, 40);
    if (classLibraryHint) {
        THintSource::SetHint(label, "Other");
        THintSource::SetShowHint(label, true);
    } else {
        label->setToolTip("Other");
    }
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    form->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form->window.get()));
    QVERIFY(!other.isActiveWindow());

    HintWindow::pointAt(label);
    // The rest is over once no timer of the hint machinery runs.
    QTRY_VERIFY(app->HintTracker()->TimerActive());
    QTRY_VERIFY(!app->HintTracker()->TimerActive());
    // Qt asks no widget of an inactive window, which then has no hint.
    QCOMPARE(app->Hint(), std::string(shown ? "Other" : ""));
    QCOMPARE(showHintCalls.size(), std::size_t(shown ? 1 : 0));
}

void TestApplicationHints::qtTextPassesNoCodePageOnItsWay_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QByteArray>("ansi");
    const QString cyrillic = QString::fromUtf8("\xD0\x96");
    QTest::newRow("cyrillic, 1251") << 1251 << cyrillic << QByteArray("\xC6");
    QTest::newRow("cyrillic, 1252") << 1252 << cyrillic << QByteArray("?");
    QTest::newRow("zero width space") << 1252 << QString(QChar(0x200B)) << QByteArray("?");
    QTest::newRow("combining acute") << 1252 << QString::fromUtf8("e\xCC\x81") << QByteArray("e?");
}

// A Qt tooltip goes to the show-hint handler that reads the hint info and to the standard hint as
// written, over any number of moves, without a conversion to the code page; Hint() converts it
// when read, once.
void TestApplicationHints::qtTextPassesNoCodePageOnItsWay() {
    QFETCH(int, codePage);
    QFETCH(QString, unit);
    QFETCH(QByteArray, ansi);
    constexpr int Repeats = 3000;
    TCodePage::SetCurrent(codePage);
    const QString text = unit.repeated(Repeats);
    form->plain->setToolTip(text);
    app->SetOnHint(nullptr);
    std::vector<QString> told;
    app->SetOnShowHint(
        [&](std::string&, bool&, THintInfo& info) { told.push_back(info.Request.Text); },
        TShowHintReads::HintInfo);

    const std::uint64_t before = TCodePage::Conversions();
    for (int x = 5; x < 45; x += 5) {
        HintWindow::deliverAt(form->plain, QPoint(x, 10));
        app->CheckHint();
    }
    QTRY_COMPARE(told.size(), std::size_t(1));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(told.front(), text);
    QCOMPARE(QToolTip::text(), text);
    QCOMPARE(app->HintText(), text);
    QCOMPARE(TCodePage::Conversions(), before);

    QCOMPARE(app->Hint(), ansi.repeated(Repeats).toStdString());
    QCOMPARE(app->Hint(), ansi.repeated(Repeats).toStdString());
    QCOMPARE(TCodePage::Conversions(), before + 1);
    TCodePage::SetCurrent(1252);
}

QTEST_MAIN(TestApplicationHints)
#include "tst_applicationhints.moc"
