// Hint texts no program should hand the component, and that it must still survive: megabytes of
// text, thousands of lines or mnemonic prefixes, a header marker never closed. Each one goes
// through the handlers of a whole hint (show, ten ticks, expand, hide, hint change) and ends in
// a picture of the measured size, cut to the screen, or in a reported error; never in a crash,
// a leak or a hang.
#include "../components/LumatipFixture.h"

#include "HintLayout.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "graphics/TFont.h"
#include "graphics/TextDraw.h"
#include "strings/Exceptions.h"
#include "strings/TCodePage.h"
#include "windows/THintWindow.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <QtTest>

#include <typeinfo>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

Q_DECLARE_METATYPE(std::string)

namespace {

constexpr std::size_t OneMegabyte = std::size_t{1} << 20;
constexpr int Many = 10000;
constexpr int GrowthTicks = HintLayout::AnimStart / HintLayout::AnimStepSize;
const std::string Marker(1, '\x95');

std::string repeated(const std::string& piece, std::size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// `piece` repeated up to one megabyte.
std::string megabyteOf(const std::string& piece) {
    return repeated(piece, OneMegabyte / piece.size() + 1);
}

// Width and height of `text` drawn in `font` with word wrap at the measuring width.
TSize measured(const TFont& font, const std::string& text, std::uint32_t format) {
    TBitmap bitmap;
    bitmap.Canvas()->SetFont(font);
    TRect rect{0, 0, HintLayout::MeasuringWidth, 0};
    DrawTextA(bitmap.Canvas()->Handle(), text.c_str(), -1, &rect,
              DT_CALCRECT | DT_WORDBREAK | format);
    return {rect.Right, rect.Bottom};
}

} // namespace

class TestBadHint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hugeTextsRunAWholeHint_data();
    void hugeTextsRunAWholeHint();
    void unclosedHeaderIsReportedAndTheNextHintShows_data();
    void unclosedHeaderIsReportedAndTheNextHintShows();

private:
    std::unique_ptr<TApplication> app;
    QStringList reported;
};

void TestBadHint::initTestCase() {
    app = std::make_unique<TApplication>();
    Application->Initialize();
    Application->SetOnException([this](TObject*, const Exception& e) {
        reported << QString("%1: %2").arg(typeid(e).name(), QString::fromStdString(e.Message()));
    });
}

void TestBadHint::init() {
    QCursor::setPos(100, 100);
    Application->SetHint(std::string());
    reported.clear();
}

void TestBadHint::cleanup() {
    Application->SetOnHint(nullptr);
    Application->SetOnShowHint(nullptr);
    QCOMPARE(WindowCount(), 0);
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestBadHint::hugeTextsRunAWholeHint_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("smart");
    // The body must measure exactly as this text does without the mnemonic prefix.
    QTest::addColumn<std::string>("plainBody");

    const std::string words = megabyteOf("lorem ipsum dolor sit amet ");
    QTest::newRow("1 MB of words") << words << false << words;
    QTest::newRow("1 MB header of words, smart")
        << Marker + words + Marker + "body" << true << std::string("body");
    const std::string lines = repeated("line\r\n", Many - 1) + "line";
    QTest::newRow("10,000 lines") << lines << false << lines;
    QTest::newRow("10,000 line ends") << repeated("\n", Many) << false << repeated("\n", Many);
    QTest::newRow("header of 10,000 lines, smart")
        << Marker + lines + Marker + "body" << true << std::string("body");
    QTest::newRow("10,000 prefixed letters")
        << repeated("&a", Many) << false << repeated("a", Many);
    QTest::newRow("10,000 ampersands") << repeated("&", Many) << false << repeated("&", Many / 2);
    QTest::newRow("10,000 prefixed words")
        << repeated("&ab ", Many) << false << repeated("ab ", Many);
    QTest::newRow("10,000 lines, each prefixed")
        << repeated("&x\r\n", Many) << false << repeated("x\r\n", Many);
}

void TestBadHint::hugeTextsRunAWholeHint() {
    QFETCH(std::string, text);
    QFETCH(bool, smart);
    QFETCH(std::string, plainBody);
    LumatipFixture f;
    f.tip->SetSmart(smart);

    QVERIFY(!f.requestHint(text));
    QVERIFY(StateOf(f.tip).HintWindow() != 0);
    const TSize body = measured(*f.tip->TextFont(), plainBody, DT_NOPREFIX);
    // A smart hint is measured with its collapsed header.
    const std::string shownHeader = TCodePage::FromUnicode(
        StateOf(f.tip).Header() + (smart ? QString(HintLayout::CollapsedSuffix) : QString()));
    const TSize header = measured(*f.tip->HeaderFont(), shownHeader, 0);
    // Measured in full, shown no larger than the screen.
    const int screenWidth = Application->Screen().Width();
    const int screenHeight = Application->Screen().Height();
    QCOMPARE(StateOf(f.tip).FullWidth(),
             std::min(std::max(header.cx, body.cx) + HintLayout::Margin, screenWidth));
    QCOMPARE(StateOf(f.tip).FullHeight(),
             std::min(header.cy + body.cy + HintLayout::Margin, screenHeight));

    f.tick(GrowthTicks);
    QCOMPARE(StateOf(f.tip).AnimStep(), 0);
    if (smart)
        f.tip->OnExpandTimer(nullptr);
    QCOMPARE(StateOf(f.tip).Bitmap()->Width(), StateOf(f.tip).FullWidth());
    QCOMPARE(StateOf(f.tip).Bitmap()->Height(), StateOf(f.tip).FullHeight());
    QCOMPARE(static_cast<const THintWindow*>(WindowWidget(StateOf(f.tip).HintWindow()))
                 ->LayeredGeometry()
                 .size(),
             QSize(StateOf(f.tip).FullWidth(), StateOf(f.tip).FullHeight()));

    f.tip->OnHideTimer(nullptr);
    QCOMPARE(StateOf(f.tip).HintWindow(), HWND(0));
    QVERIFY(StateOf(f.tip).Showing()); // until the hint text changes
    Application->SetHint("next");
    QVERIFY(!StateOf(f.tip).Showing());
    QVERIFY(reported.isEmpty());
}

void TestBadHint::unclosedHeaderIsReportedAndTheNextHintShows_data() {
    QTest::addColumn<std::string>("text");
    QTest::newRow("marker alone") << Marker;
    QTest::newRow("marker and line ends") << Marker + "\r\n\r\n";
    QTest::newRow("1 MB header never closed") << Marker + megabyteOf("header ");
}

// The header runs to the end of the text: the range error reaches the application's exception
// handling, no window opens, and once the hint changes the component shows hints again.
void TestBadHint::unclosedHeaderIsReportedAndTheNextHintShows() {
    QFETCH(std::string, text);
    LumatipFixture f;
    Application->SetHint(text);
    THintInfo info;
    info.HintStr = text;
    info.Request = Application->MakeHintRequest(nullptr, Application->Mouse().CursorPos());
    QVERIFY(!Application->ActivateHint(info));
    QCOMPARE(reported,
             QStringList{QString("%1: Range check error").arg(typeid(ERangeError).name())});
    QCOMPARE(StateOf(f.tip).HintWindow(), HWND(0));

    QVERIFY(!f.requestHint(Marker + "Edit1" + Marker + "This is Edit1"));
    QVERIFY(StateOf(f.tip).HintWindow() != 0);
    QCOMPARE(StateOf(f.tip).Header(), QString("Edit1"));
    f.tick(GrowthTicks);
    Application->SetHint(std::string());
    QCOMPARE(StateOf(f.tip).HintWindow(), HWND(0));
}

QTEST_MAIN(TestBadHint)
#include "tst_badhint.moc"
