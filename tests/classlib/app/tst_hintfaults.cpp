// Faults around the application's hint machinery: a code-page conversion that fails in a timer
// callback of the hint machinery, and a show-hint handler that destroys the control it is told
// about.

#include "QtTipOnScreen.h"
#include "app/TApplication.h"
#include "strings/Exceptions.h"
#include "strings/TCodePage.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolTip>

#include <dlfcn.h>
#include <iconv.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace classlib;

namespace {

constexpr int kPauseMs = 40;
constexpr int kDefaultCodePage = 1252;
constexpr int kUnusedCodePage = 1250;
constexpr QRect kWindowGeometry(100, 100, 300, 100);
constexpr QRect kLabelGeometry(10, 10, 100, 40);
constexpr QPoint kOutside(20, 20);

// While set, no converter from Unicode to a code page can be opened.
bool failConversionFromUnicode = false;

} // namespace

// The program's own iconv_open stands in front of glibc's, for the class library too; exported,
// so that a shared class library binds to it as well.
extern "C" __attribute__((visibility("default"))) iconv_t iconv_open(const char* toCode,
                                                                     const char* fromCode) {
    using Open = iconv_t (*)(const char*, const char*);
    static const auto realOpen = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "iconv_open"));
    if (failConversionFromUnicode && std::strcmp(fromCode, "WCHAR_T") == 0) {
        errno = EINVAL;
        return reinterpret_cast<iconv_t>(-1);
    }
    return realOpen(toCode, fromCode);
}

class TestHintFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failedConversionGoesToOnException();
    void controlDestroyedByHandlerIsNotShown();

private:
    std::unique_ptr<TApplication> app;
    std::unique_ptr<QWidget> window;
    QPointer<QLabel> label;
    std::vector<std::string> reported;
};

void TestHintFaults::init() {
    QCursor::setPos(kOutside);
    app = std::make_unique<TApplication>();
    app->Initialize();
    app->SetHintPause(kPauseMs);
    reported.clear();
    app->SetOnException([this](TObject*, const Exception& e) { reported.push_back(e.Message()); });
    window = std::make_unique<QWidget>();
    window->setGeometry(kWindowGeometry);
    label = new QLabel("label", window.get());
    label->setGeometry(kLabelGeometry);
    label->setToolTip("Label");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestHintFaults::cleanup() {
    failConversionFromUnicode = false;
    TCodePage::SetCurrent(kDefaultCodePage);
    window.reset();
    app.reset();
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

// A Qt text is converted to the code page in a timer callback, for a show-hint handler that reads
// the hint string; the conversion failing must reach the application's exception handling, not
// Qt's event loop.
void TestHintFaults::failedConversionGoesToOnException() {
    app->SetOnShowHint([](std::string&, bool&, THintInfo&) {});
    failConversionFromUnicode = true;
    TCodePage::SetCurrent(kUnusedCodePage);
    QCursor::setPos(label->mapToGlobal(QPoint(5, 5)));
    QTRY_VERIFY(!reported.empty());
    QCOMPARE(reported.front(), "No converter for code page " + std::to_string(kUnusedCodePage));

    failConversionFromUnicode = false;
    TCodePage::SetCurrent(kDefaultCodePage);
    QCursor::setPos(label->mapToGlobal(QPoint(20, 20)));
    QTRY_COMPARE(app->Hint(), std::string("Label"));
}

void TestHintFaults::controlDestroyedByHandlerIsNotShown() {
    app->SetOnShowHint([this](std::string&, bool&, THintInfo&) {
        const std::unique_ptr<QLabel> destroyed(label.data());
    });
    THintInfo info;
    info.HintControl = label;
    info.HintStr = "Label";
    info.CursorRect = {0, 0, kLabelGeometry.width(), kLabelGeometry.height()};
    QVERIFY(!app->ActivateHint(info));
    QVERIFY(label.isNull());
    QVERIFY(!qtTipOnScreen());
}

QTEST_MAIN(TestHintFaults)
#include "tst_hintfaults.moc"
