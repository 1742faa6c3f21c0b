/*
 * Tests TApplication on a real QApplication. The tests cover the global Application pointer, the
 * routing of exceptions to OnException or to the standard error box, the title, form creation and
 * the main form, Run and Terminate, the deletion of forms with the application, and the mouse and
 * screen readings. init() makes a new application for each test and records every OnException call
 * in `reported`. cleanup() destroys it and requires that no top-level widget outlives it.
 */
#include "app/EAbort.h"
#include "app/TApplication.h"
#include "forms/TForm.h"
#include "strings/CallGuarded.h"
#include "strings/Exceptions.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace classlib;

namespace {

// A component whose constructor fails, as a form whose form file cannot be read does.
class TFailingComponent : public TComponent {
public:
    // The TComponent base is already built when the throw comes, so CreateForm sees an exception
    // in the middle of construction.
    explicit TFailingComponent(TComponent* owner) : TComponent(owner) {
        throw EReadError("cannot read");
    }
};

// A component that is not a TForm, used to show that such a component never becomes the main form.
class TPlainComponent : public TComponent {
public:
    using TComponent::TComponent;
};

// One OnException call: who sent it and the message it carried.
struct Reported {
    TObject* sender;
    std::string message;
};

// Waits for the application's message box, notes what it says and closes it.
class MessageBoxCloser : public QObject {
public:
    // Polling is needed because HandleException shows the box and does not return until it closes;
    // this timer fires inside the box's own event loop.
    MessageBoxCloser() {
        connect(&timer, &QTimer::timeout, this, [this] { closeBox(); });
        timer.start(kLookIntervalMs);
    }

    QString caption;
    QString text;
    // Empty until a visible box has been seen, which lets a test tell "no box" from "box with no
    // icon".
    std::optional<QMessageBox::Icon> icon;

private:
    static constexpr int kLookIntervalMs = 10;

    // Hidden boxes are skipped. The timer stops at the first visible box, so only that box is
    // recorded.
    void closeBox() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            timer.stop();
            box->accept();
        }
    }

    QTimer timer;
};

} // namespace

// QTest::addColumn needs these types known to the meta-type system, or the data tables below do
// not compile.
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::exception_ptr)

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstApplicationIsTheGlobal();
    void handlerExceptionGoesToOnException_data();
    void handlerExceptionGoesToOnException();
    void exceptionInOnExceptionStaysInside();
    void standardExceptionDialog_data();
    void standardExceptionDialog();
    void titleDefaultsToProgramName();

    void failingConstructorLeavesReferenceNull();
    void firstFormBecomesMainForm();
    void runEndsWhenMainFormCloses();
    void runReturnsAtOnceAfterTerminate();
    void formsGoWithTheApplication();

    void mouseAndScreenReadThePlatform();

private:
    // Resetting this destroys the application; some tests do so to check what goes with it.
    std::unique_ptr<TApplication> app;
    std::vector<Reported> reported;
};

void TestApplication::init() {
    app = std::make_unique<TApplication>();
    app->Initialize();
    reported.clear();
    // Set anew for each test, since tests that replace the handler would otherwise leak into the
    // next one.
    app->SetOnException([this](TObject* sender, const Exception& e) {
        reported.push_back({sender, e.Message()});
    });
}

void TestApplication::cleanup() {
    app.reset();
    // QTRY retries while processing events, so widgets removed by deferred deletion still count as
    // gone; any left after the timeout fail the test.
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestApplication::firstApplicationIsTheGlobal() {
    QCOMPARE(Application, app.get());
    {
        // A second TApplication leaves the global untouched, both while it lives and after it is
        // destroyed.
        TApplication second;
        QCOMPARE(Application, app.get());
    }
    QCOMPARE(Application, app.get());
    app.reset();
    QCOMPARE(Application, nullptr);
}

void TestApplication::handlerExceptionGoesToOnException_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<bool>("reports");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("Exception") << std::function<void()>([] { throw Exception("failed"); }) << true
                               << QByteArray("failed");
    QTest::newRow("derived") << std::function<void()>([] { throw ERangeError("out of range"); })
                             << true << QByteArray("out of range");
    // An exception that is not a classlib Exception is still reported, but with an empty message,
    // so its what() text never reaches the handler.
    QTest::newRow("std::exception: empty message")
        << std::function<void()>([] { throw std::runtime_error("not shown"); }) << true
        << QByteArray();
    QTest::newRow("not even std::exception")
        << std::function<void()>([] { throw 42; }) << true << QByteArray();
    // EAbort is the one throw that ends the handler without a report.
    QTest::newRow("abort is silent")
        << std::function<void()>([] { throw EAbort(); }) << false << QByteArray();
    QTest::newRow("nothing thrown") << std::function<void()>([] {}) << false << QByteArray();
}

void TestApplication::handlerExceptionGoesToOnException() {
    QFETCH(std::function<void()>, handler);
    QFETCH(bool, reports);
    QFETCH(QByteArray, message);

    // From inside the event loop, as a timer or control event calls its handler.
    bool after = false;
    // The second timer is queued after the first, so `after` turning true means the guarded call
    // has already run.
    QTimer::singleShot(0, [&] { CallGuarded(handler); });
    QTimer::singleShot(0, [&] { after = true; });
    QTRY_VERIFY(after);
    // Exactly one report per failing handler, and none for EAbort or a handler that returns
    // normally.
    QCOMPARE(reported.size(), std::size_t(reports ? 1 : 0));
    if (reports) {
        QCOMPARE(reported.front().sender, app.get());
        QCOMPARE(reported.front().message, message.toStdString());
    }
}

void TestApplication::exceptionInOnExceptionStaysInside() {
    std::vector<std::string> handled;
    app->SetOnException([&](TObject*, const Exception& e) {
        handled.push_back(e.Message());
        throw Exception("again");
    });
    // A warning of the category "lumatip": the test fails where it does not come.
    QTest::ignoreMessage(QtWarningMsg,
                         "tst_application: exception in the exception handler: again");
    // Both are noexcept: an exception that got out would end the test program here.
    CallGuarded([] { throw Exception("first"); });
    // Passing a null exception_ptr must neither call the handler nor show a box.
    app->HandleException(nullptr); // no error: the handler is not called
    QCOMPARE(handled, std::vector<std::string>{"first"});
    QCOMPARE(QApplication::topLevelWidgets().size(), 0); // no message box instead

    // The failed handler stays in place and takes the next error.
    CallGuarded([] { throw Exception("second"); });
    // handled grows to two, so the handler that threw is still called for the next error.
    QCOMPARE(handled, (std::vector<std::string>{"first", "second"}));
}

void TestApplication::standardExceptionDialog_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("message") << std::make_exception_ptr(EConvertError("'x' is not valid"))
                             << QString("'x' is not valid");
    // The exception holds bytes in the current code page, and the box must show them converted to
    // the QString given in this row.
    QTest::newRow("code page text") << std::make_exception_ptr(Exception("\x95 caf\xE9"))
                                    << QString::fromUtf8("\u2022 caf\u00E9");
    // A foreign exception still gets a box, with an empty text.
    QTest::newRow("foreign exception")
        << std::make_exception_ptr(std::logic_error("hidden")) << QString();
}

void TestApplication::standardExceptionDialog() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);
    // With no handler, HandleException falls back to the critical message box checked below.
    app->SetOnException(nullptr);
    app->SetTitle("Demo title");
    // Created before HandleException so that its timer is already running when the box opens.
    MessageBoxCloser closer;
    app->HandleException(error);
    QVERIFY(closer.icon.has_value());
    QCOMPARE(*closer.icon, QMessageBox::Critical);
    QCOMPARE(closer.caption, QString("Demo title"));
    QCOMPARE(closer.text, text);
}

void TestApplication::titleDefaultsToProgramName() {
    QCOMPARE(app->Title(), std::string("tst_application"));
    // An empty title is kept as set and does not fall back to the program name.
    app->SetTitle(std::string());
    QCOMPARE(app->Title(), std::string());
}

void TestApplication::failingConstructorLeavesReferenceNull() {
    TFailingComponent* reference = nullptr;
    // The exception passes through CreateForm unchanged. The application is left with no
    // component, no main form and a still-null reference.
    QVERIFY_THROWS_EXCEPTION(EReadError, app->CreateForm(reference));
    QCOMPARE(reference, nullptr);
    QCOMPARE(app->ComponentCount(), 0);
    QCOMPARE(app->MainForm(), nullptr);
}

void TestApplication::firstFormBecomesMainForm() {
    TPlainComponent* module = nullptr;
    app->CreateForm(module);
    QVERIFY(module != nullptr);
    QCOMPARE(module->Owner(), app.get());
    // A non-form component does not become the main form, even when it is created first.
    QCOMPARE(app->MainForm(), nullptr);

    TForm* first = nullptr;
    TForm* second = nullptr;
    app->CreateForm(first);
    app->CreateForm(second);
    QCOMPARE(app->MainForm(), first);
    // The module and both forms are owned by the application: 1 + 2 = 3.
    QCOMPARE(app->ComponentCount(), 3);
}

void TestApplication::runEndsWhenMainFormCloses() {
    TForm* form = nullptr;
    app->CreateForm(form);
    bool wasShown = false;
    // This timer runs inside Run's event loop, after Run has shown the main form.
    QTimer::singleShot(0, [&] {
        wasShown = form->Widget()->isVisible();
        form->Widget()->close();
    });
    app->Run();
    QVERIFY(wasShown);
    QVERIFY(!form->Widget()->isVisible());
    // Closing the main form ends Run and marks the application terminated.
    QVERIFY(app->Terminated());
}

void TestApplication::runReturnsAtOnceAfterTerminate() {
    TForm* form = nullptr;
    app->CreateForm(form);
    // Terminate before Run makes Run return without ever showing the form.
    app->Terminate();
    app->Run();
    QVERIFY(!form->Widget()->isVisible());
}

void TestApplication::formsGoWithTheApplication() {
    TForm* form = nullptr;
    app->CreateForm(form);
    form->Show();
    // QPointer turns null once the widget is deleted, which is what the check below relies on.
    const QPointer<QWidget> window = form->Widget();
    app.reset();
    QVERIFY(window.isNull());
}

void TestApplication::mouseAndScreenReadThePlatform() {
    // Mouse().CursorPos reads back the position just set, and Screen() reports the primary
    // screen's size.
    QCursor::setPos(123, 45);
    QCOMPARE(app->Mouse().CursorPos(), (TPoint{123, 45}));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(app->Screen().Width(), screen.width());
    QCOMPARE(app->Screen().Height(), screen.height());
}

// QTEST_MAIN builds the QApplication that TApplication runs on. The moc include is needed because
// TestApplication declares Q_OBJECT in this .cpp file.
QTEST_MAIN(TestApplication)
#include "tst_application.moc"
