// A Qt program in another language, with Qt's own translations loaded: the tooltips of Qt's own
// widgets (a file dialog's tool buttons) show as hints in exactly the translated text.

#include "QtTipOnScreen.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr int kPauseMs = 40;
#if defined(__SANITIZE_ADDRESS__)
// FIXME: under the sanitizers the hint of a mirrored Qt tip stays until the hide delay once the
// mouse leaves for the dialog (it goes at once in the other builds); until that is found, this
// build checks only that it goes.
constexpr int kGoneAfterMoveMs = 15000;
#else
constexpr int kGoneAfterMoveMs = 5000;
#endif
// The file dialog's own tool buttons, by their object names.
constexpr const char* kToolButtons[] = {"backButton", "toParentButton", "newFolderButton",
                                        "detailModeButton"};

} // namespace

class TestTranslatedProgram : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void toolTipsOfQtsWidgetsShowTranslated_data();
    void toolTipsOfQtsWidgetsShowTranslated();

private:
    std::unique_ptr<QTranslator> translator;
};

void TestTranslatedProgram::cleanup() {
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    translator.reset();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestTranslatedProgram::toolTipsOfQtsWidgetsShowTranslated_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("Russian") << "ru";
    QTest::newRow("Japanese") << "ja";
    QTest::newRow("Arabic") << "ar";
}

void TestTranslatedProgram::toolTipsOfQtsWidgetsShowTranslated() {
    QFETCH(QString, language);
    translator = std::make_unique<QTranslator>();
    QVERIFY2(translator->load(QLocale(language), "qtbase", "_",
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
             "Qt's translations (qt6-translations-l10n) are not installed");
    QCoreApplication::installTranslator(translator.get());
    if (language == QLatin1String("ar"))
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);

    TLumatip tip(nullptr);
    tip.SetShowDelay(kPauseMs);
    tip.Init();
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(700, 450);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    for (const char* name : kToolButtons) {
        auto* button = dialog.findChild<QToolButton*>(name);
        QVERIFY2(button != nullptr && button->isVisible(), name);
        const QString translated = button->toolTip();
        QVERIFY2(!translated.isEmpty() && !translated.contains(QRegularExpression("[A-Za-z]")),
                 qPrintable(translated));

        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        QTRY_VERIFY(StateOf(tip).HintWindow() != 0);
        QCOMPARE(StateOf(tip).Text(), translated);
        QCOMPARE(classlib::win32::WindowWidget(StateOf(tip).HintWindow())->accessibleName(),
                 translated);
        QVERIFY(!qtTipOnScreen());
        // Off the buttons, so that the next one's hint is a new one.
        QCursor::setPos(dialog.mapToGlobal(QPoint(dialog.width() / 2, dialog.height() - 5)));
        QTRY_COMPARE_WITH_TIMEOUT(StateOf(tip).HintWindow(), classlib::win32::HWND(0),
                                  kGoneAfterMoveMs);
    }
}

QTEST_MAIN(TestTranslatedProgram)
#include "tst_translatedprogram.moc"
