// Texts a Qt program wrote for Qt, in every script, through the real hint window: each shows
// exactly its text, read back through the window's accessible name and its picture, with "&" and
// "|" as characters, rich text as rich text, and no other window.

#include "QtTipOnScreen.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "TZelvarGradient.h"
#include "app/TApplication.h"
#include "graphics/TFont.h"
#include "graphics/TFontStyles.h"
#include "strings/TCodePage.h"
#include "windows/THintWindow.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPushButton>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

namespace {

constexpr int kPauseMs = 40;
constexpr QRect kWindowGeometry{100, 100, 300, 120};
constexpr QRect kButtonGeometry{20, 20, 160, 40};
// A light vertical gradient, so that dark text shows on it.
constexpr const char* kLightGradient = "V•2•0•16777215•1000•15790320•";
constexpr int kMargin = 8;
constexpr int kInset = 4;
// A pixel this far from the background in any channel is ink.
constexpr int kInkDistance = 60;

int visibleTopLevelWindows() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen) ? 1 : 0;
    return count;
}

bool isInk(QRgb pixel, QRgb background) {
    return std::abs(qRed(pixel) - qRed(background)) > kInkDistance ||
           std::abs(qGreen(pixel) - qGreen(background)) > kInkDistance ||
           std::abs(qBlue(pixel) - qBlue(background)) > kInkDistance;
}

// The columns, in logical pixels of the picture, between which the rows [top, bottom) hold ink.
// The background of a row is its pixel just inside the right frame, where no text reaches.
QPair<int, int> inkColumns(const QImage& picture, int top, int bottom) {
    int first = picture.width();
    int last = -1;
    for (int y = std::max(top, 1); y < std::min(bottom, picture.height() - 1); ++y) {
        const QRgb background = picture.pixel(picture.width() - 2, y);
        for (int x = 1; x < picture.width() - 2; ++x)
            if (isInk(picture.pixel(x, y), background)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    }
    return {first, last};
}

// The width Qt's tooltip label gives the text in `font`, wrapped as the hint wraps it.
int qtWidthOf(const QString& text, const QFont& font, bool rich) {
    if (text.isEmpty())
        return 0;
    if (rich) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        document.setHtml(text);
        document.setTextWidth(1024);
        return static_cast<int>(std::ceil(document.idealWidth()));
    }
    return QFontMetrics(font).boundingRect(QRect(0, 0, 1024, 0), Qt::TextWordWrap, text).width();
}

} // namespace

class TestQtTexts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textShowsExactly_data();
    void textShowsExactly();
    void paragraphIsAlignedByItsOwnDirection_data();
    void paragraphIsAlignedByItsOwnDirection();

private:
    void restOnButton();

    std::unique_ptr<QWidget> window;
    QPushButton* button = nullptr;
    std::unique_ptr<TLumatip> tip;
};

void TestQtTexts::init() {
    QCursor::setPos(QPoint(600, 500));
    window = std::make_unique<QWidget>();
    window->setGeometry(kWindowGeometry);
    button = new QPushButton("button", window.get());
    button->setGeometry(kButtonGeometry);
    tip = std::make_unique<TLumatip>(nullptr);
    tip->SetShowDelay(kPauseMs);
    tip->BkGradient()->SetStoredString(TCodePage::FromUnicode(QString::fromUtf8(kLightGradient)));
    tip->HeaderFont()->SetStyle({fsBold});
    tip->Init();
}

void TestQtTexts::cleanup() {
    tip.reset();
    window.reset();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestQtTexts::restOnButton() {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    QTRY_VERIFY(StateOf(tip).HintWindow() != 0);
    // The growth is over when the hint has its full size and alpha.
    QTRY_COMPARE(StateOf(tip).AnimStep(), 0);
}

void TestQtTexts::textShowsExactly_data() {
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("rich");
    // What a screen reader hears.
    QTest::addColumn<QString>("name");

    const auto row = [](const char* name, const QString& toolTip, const QString& header,
                        const QString& body, bool rich = false, QString heard = QString()) {
        if (heard.isNull())
            heard = header.isEmpty() ? body : header + QLatin1Char('\n') + body;
        QTest::newRow(name) << toolTip << header << body << rich << heard;
    };
    row("Cyrillic", QStringLiteral("Сохранить документ"), "", QStringLiteral("Сохранить документ"));
    row("Japanese", QStringLiteral("•保存•文書をディスクに書き込みます。"), QStringLiteral("保存"),
        QStringLiteral("文書をディスクに書き込みます。"));
    row("Arabic", QStringLiteral("احفظ المستند"), "", QStringLiteral("احفظ المستند"));
    row("Hebrew", QStringLiteral("שמור את המסמך"), "", QStringLiteral("שמור את המסמך"));
    row("Greek next to Chinese", QStringLiteral("Αποθήκευση 保存文件"), "",
        QStringLiteral("Αποθήκευση 保存文件"));
    row("emoji with a skin tone", QStringLiteral("Ready 👍🏽 🚀"), "",
        QStringLiteral("Ready 👍🏽 🚀"));
    row("combining marks", QStringLiteral("e\u0301te\u0301 Zu\u0308rich"), "",
        QStringLiteral("e\u0301te\u0301 Zu\u0308rich"));
    row("header in a non-Latin script", QStringLiteral("•Файл•Open the file"),
        QStringLiteral("Файл"), QStringLiteral("Open the file"));
    row("& and | as characters", QStringLiteral("Find & Replace | &Open..."), "",
        QStringLiteral("Find & Replace | &Open..."));
    row("unclosed marker", QStringLiteral("•Save, never closed"), "",
        QStringLiteral("•Save, never closed"));
    row("bullet list", QStringLiteral("Steps:\n• one\n• two"), "",
        QStringLiteral("Steps:\n• one\n• two"));
    row("rich text with bold and a list",
        QStringLiteral("<b>Autosave</b><ul><li>every minute</li><li>on exit</li></ul>"), "",
        QStringLiteral("<b>Autosave</b><ul><li>every minute</li><li>on exit</li></ul>"), true,
        QStringLiteral("Autosave\nevery minute\non exit"));
    row("NUL kept for the reader", QStringLiteral("before") + QChar::Null + QStringLiteral("after"),
        "", QStringLiteral("before") + QChar::Null + QStringLiteral("after"));
}

void TestQtTexts::textShowsExactly() {
    QFETCH(QString, toolTip);
    QFETCH(QString, header);
    QFETCH(QString, body);
    QFETCH(bool, rich);
    QFETCH(QString, name);
    button->setToolTip(toolTip);
    restOnButton();

    QCOMPARE(StateOf(tip).Header(), header);
    QCOMPARE(StateOf(tip).Text(), body);
    auto* hint = qobject_cast<THintWindow*>(WindowWidget(StateOf(tip).HintWindow()));
    QVERIFY(hint != nullptr);
    QCOMPARE(hint->accessibleName(), name);
    QCOMPARE(Application->HintDialect(), THintDialect::Qt);

    // Measured as Qt measures it: nothing lost to a code page or a mnemonic.
    const int width = std::max(qtWidthOf(header, tip->HeaderFont()->ToQFont(), false),
                               qtWidthOf(body, tip->TextFont()->ToQFont(), rich));
    QCOMPARE(StateOf(tip).FullWidth(), width + kMargin);

    // Drawn: ink across the body's lines, from its left edge to (nearly) its right edge.
    const QImage& picture = hint->Picture();
    const auto [first, last] = inkColumns(picture, StateOf(tip).HeaderHeight() + kInset,
                                          StateOf(tip).HintHeight() - kInset);
    QVERIFY2(first <= kInset + 3, qPrintable(QString::number(first)));
    QVERIFY2(last >= kInset + qtWidthOf(body, tip->TextFont()->ToQFont(), rich) * 3 / 4,
             qPrintable(QString::number(last)));

    // No other window, no dialog, and the program goes on.
    QCOMPARE(visibleTopLevelWindows(), 2);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!qtTipOnScreen());
    QCursor::setPos(QPoint(600, 500));
    QTRY_COMPARE(StateOf(tip).HintWindow(), HWND(0));
}

void TestQtTexts::paragraphIsAlignedByItsOwnDirection_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("alignedRight");
    const QString arabic = QStringLiteral("مرحبا\nمرحبا بكم في البرنامج الجديد");
    const QString latin = QStringLiteral("Hello\nHello and welcome to the new program");
    QTest::newRow("Arabic, right-to-left program") << Qt::RightToLeft << arabic << true;
    QTest::newRow("Arabic, left-to-right program") << Qt::LeftToRight << arabic << true;
    QTest::newRow("Latin, right-to-left program") << Qt::RightToLeft << latin << false;
    QTest::newRow("Latin, left-to-right program") << Qt::LeftToRight << latin << false;
}

// A short line above a long one: a right-to-left text ends both at the right margin, a
// left-to-right one starts both at the left margin, whatever the program's direction, as Qt's
// tooltip aligns them.
void TestQtTexts::paragraphIsAlignedByItsOwnDirection() {
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, toolTip);
    QFETCH(bool, alignedRight);
    QGuiApplication::setLayoutDirection(direction);
    window->setLayoutDirection(direction);
    button->setToolTip(toolTip);
    restOnButton();
    QCOMPARE(StateOf(tip).Request().Direction, direction);

    const QImage& picture =
        qobject_cast<THintWindow*>(WindowWidget(StateOf(tip).HintWindow()))->Picture();
    if (qEnvironmentVariableIsSet("LUMATIP_SAVE_PICTURES"))
        picture.save(QStringLiteral("/tmp/rtl-%1-%2.png").arg(int(direction)).arg(alignedRight));
    const int lineHeight = QFontMetrics(tip->TextFont()->ToQFont()).height();
    const auto [shortFirst, shortLast] = inkColumns(picture, kInset, kInset + lineHeight);
    const auto [longFirst, longLast] =
        inkColumns(picture, kInset + lineHeight + 2, StateOf(tip).HintHeight() - kInset);
    QVERIFY(shortLast - shortFirst < (longLast - longFirst) / 2);
    constexpr int kSlack = 3;
    if (alignedRight) {
        QVERIFY2(std::abs(shortLast - longLast) <= kSlack,
                 qPrintable(QStringLiteral("%1 %2").arg(shortLast).arg(longLast)));
        QVERIFY(shortFirst > longFirst + kSlack);
    } else {
        QVERIFY2(std::abs(shortFirst - longFirst) <= kSlack,
                 qPrintable(QStringLiteral("%1 %2").arg(shortFirst).arg(longFirst)));
        QVERIFY(shortLast < longLast - kSlack);
    }
}

QTEST_MAIN(TestQtTexts)
#include "tst_qttexts.moc"
