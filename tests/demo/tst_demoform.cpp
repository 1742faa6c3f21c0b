// The demo form as its form file builds it, and its handlers feeding the hint component.

#include "Lumatip.h"
#include "Unit1.h"
#include "app/TApplication.h"
#include "app/THintSource.h"
#include "forms/TButton.h"
#include "forms/TCheckBox.h"
#include "forms/TEdit.h"
#include "forms/TLabel.h"
#include "forms/TRadioButton.h"
#include "forms/TTrackBar.h"
#include "graphics/Charsets.h"
#include "graphics/TFont.h"
#include "strings/Exceptions.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSlider>
#include <QTemporaryFile>
#include <QTest>

#include <functional>
#include <memory>

using namespace classlib;
using namespace lumatip;
using namespace classlib::win32;

// Lets the data columns and QFETCH carry std::string values, which the component's names, captions
// and hints are compared as.
Q_DECLARE_METATYPE(std::string)

// Reads one of the component's values from the form.
using Getter = std::function<int(const TForm1&)>;
// Lets a data row carry the function that reads its value, so one test body can check the
// component, or the application, per row.
Q_DECLARE_METATYPE(Getter)

namespace {

// The hint marker as the component receives it.
const std::string M = "\x95";

// The program's icon: one image of 32 x 32 pixels in 16 colours.
constexpr int mainIconSize = 32;
// An upper bound: the icon test accepts a colour table of this many entries or fewer.
constexpr int mainIconColours = 16;

// The caption of a control, whichever class it is; the edit box's text stands in for one.
std::string captionOf(TComponent* component) {
    // Tries each control class in turn and returns an empty string for anything else, so the track
    // bars' rows expect "" as their caption.
    if (auto* label = dynamic_cast<TLabel*>(component))
        return label->Caption();
    if (auto* button = dynamic_cast<TButton*>(component))
        return button->Caption();
    if (auto* edit = dynamic_cast<TEdit*>(component))
        return edit->Text();
    if (auto* checkBox = dynamic_cast<TCheckBox*>(component))
        return checkBox->Caption();
    if (auto* radioButton = dynamic_cast<TRadioButton*>(component))
        return radioButton->Caption();
    return {};
}

// Unit1.form with its gradient string replaced, written to a temporary file.
std::unique_ptr<QTemporaryFile> formFileWithGradient(const QByteArray& storedString) {
    // Returns null when the form file cannot be read, and the caller fails on that.
    QFile original(QString::fromLatin1(TForm1::FormFile));
    if (!original.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray text = original.readAll();
    const QByteArray key = "BkGradient.StoredString = ";
    // Everything from just after the key up to the end of its line is replaced, and the newline
    // stays. For "BkGradient.StoredString = 'abc'\n", only 'abc' is swapped for the new text.
    const qsizetype start = text.indexOf(key) + key.size();
    const qsizetype end = text.indexOf('\n', start);
    text.replace(start, end - start, storedString);
    auto file = std::make_unique<QTemporaryFile>();
    // Null unless the whole text is written and flushed, so the form reads the file by its name
    // and sees all of it. The temporary file goes when the returned pointer is dropped.
    if (!file->open() || file->write(text) != text.size() || !file->flush())
        return nullptr;
    return file;
}

} // namespace

// Each test function gets a new application and a new TForm1 from init(), and cleanup() removes
// both before the next one.
class TestDemoForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formTakesItsStoredProperties();
    void controlsMatchTheFormFile_data();
    void controlsMatchTheFormFile();
    void labelsFitTheirCaption_data();
    void labelsFitTheirCaption();
    void componentsAreCreatedInFileOrderAndFieldsFilled();
    void tabOrderFollowsTheFile();
    void trackBarsMatchTheFormFile();
    void lumatipReceivesItsStoredProperties();
    void trackBarsPassTheirPositionToTheComponent_data();
    void trackBarsPassTheirPositionToTheComponent();
    void checkBoxSwitchesSmartModeAtEveryChange();
    void trackBarKeyThatDoesNotMoveStillRaisesChange();
    void formIsCentredOnThePrimaryScreen();
    void exitClosesTheMainFormAndEndsTheLoop();
    void badGradientStringStopsTheFormWithAReadError();
    void programIconIsOneSmallImageIn16Colours();
    void formWindowShowsTheApplicationIcon_data();
    void formWindowShowsTheApplicationIcon();

private:
    // The application owns the form through its components; `form` only points at it.
    std::unique_ptr<TApplication> app;
    TForm1* form = nullptr;
};

void TestDemoForm::initTestCase() {
    // Runs once for the whole run, before the first init(), not once per test.
    Register();
}

void TestDemoForm::init() {
    app = std::make_unique<TApplication>();
    // Initialize is called before the form is made, as a program would do.
    Application->Initialize();
    form = new TForm1(Application); // owned by the application, which goes in cleanup()
}

void TestDemoForm::cleanup() {
    // Cleared before the application goes, because deleting the application deletes the form.
    form = nullptr;
    app.reset();
    // The next application object takes the program's icon afresh.
    QApplication::setWindowIcon(QIcon());
    // Waits until every top-level window is gone, so no window from one test is still counted by
    // the next.
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestDemoForm::formTakesItsStoredProperties() {
    QWidget* window = form->Widget();
    QCOMPARE(form->Name(), std::string("Form1"));
    QCOMPARE(window->windowTitle(), QStringLiteral("TLumatip Example"));
    // The form file's client size. The minimum and maximum below equal it, which is how a fixed
    // border shows here.
    QCOMPARE(window->size(), QSize(321, 215));
    // bsSingle: the user cannot resize it.
    QCOMPARE(window->minimumSize(), QSize(321, 215));
    QCOMPARE(window->maximumSize(), QSize(321, 215));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->Position(), TPosition::poScreenCenter);
    QCOMPARE(form->Color(), clBtnFace);
    // ColorToRGB packs red in the low byte, green in the next and blue in bits 16 to 23, as the
    // shifts unpack it. 0x00F0E0D0 gives red 0xD0, green 0xE0 and blue 0xF0.
    const auto face = static_cast<std::uint32_t>(ColorToRGB(clBtnFace));
    QCOMPARE(window->palette().color(QPalette::Window),
             QColor(int(face & 0xFF), int((face >> 8) & 0xFF), int((face >> 16) & 0xFF)));
    QCOMPARE(form->Font()->Name(), std::string("MS Sans Serif"));
    QCOMPARE(form->Font()->Height(), -11);
    // The font's negative height -11 becomes a pixel size of 11 on the widget.
    QCOMPARE(window->font().pixelSize(), 11);
    QCOMPARE(form->PixelsPerInch(), 96);
    QCOMPARE(form->TextHeight(), 13);
    QVERIFY(!form->ShowHint());
    // Made but never shown: only Show() makes the window visible.
    QVERIFY(!window->isVisible());
}

void TestDemoForm::controlsMatchTheFormFile_data() {
    // One row per control. tabOrder is -1 for the labels, and the test reads that as a control
    // that takes no focus.
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("className");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<std::string>("caption");
    QTest::addColumn<int>("tabOrder");
    QTest::addColumn<std::string>("hint");
    // The row's name is the control's name, so a failing row names its control.
    const auto row = [](const char* name, const char* cls, QRect bounds, const char* caption,
                        int tabOrder, const std::string& hint) {
        QTest::newRow(name) << std::string(name) << std::string(cls) << bounds
                            << std::string(caption) << tabOrder << hint;
    };
    row("Label1", "TLabel", {32, 51, 79, 13}, "Hint AlphaValue:", -1, "This is Label1");
    row("Label3", "TLabel", {24, 91, 106, 13}, "Hint ShowDelayValue:", -1, "This is Label2");
    row("Label4", "TLabel", {24, 131, 101, 13}, "Hint HideDelayValue:", -1, "This is Label3");
    row("Label5", "TLabel", {18, 171, 115, 13}, "Hint ExpandDelayValue:", -1, "This is Label4");
    // Each hint is the marker, a header, the marker again, then the body, with the \r\n line
    // breaks as stored.
    row("Button1", "TButton", {176, 8, 129, 49}, "Exit", 0,
        M + "ZelvarHint header" + M + "\r\n  This is ZelvarHint text\r\nwitch can bee multiline!");
    row("Edit1", "TEdit", {32, 16, 121, 21}, "Edit1", 1, M + "Edit1" + M + "This is Edit1");
    row("CheckBox1", "TCheckBox", {184, 112, 97, 17}, "Smart hint", 2,
        M + "Smart hint" + M + "\r\nClick to enable or disable\r\nsmart mode.");
    row("RadioButton1", "TRadioButton", {192, 72, 113, 17}, "RadioButton1", 3,
        M + "- Hello -" + M + "           \r\nThis is RadioButton1");
    row("TrackBar1", "TTrackBar", {6, 66, 137, 20}, "", 4,
        M + "Hint AlphaValue" + M + "\r\nChange hint alpha value from 100 to 255.");
    row("TrackBar2", "TTrackBar", {6, 106, 137, 20}, "", 5,
        M + "Hint ShowDelayValue" + M +
            "\r\nChange hint show delay value\r\n from 1 to 1500 msec.");
    row("TrackBar3", "TTrackBar", {6, 146, 137, 20}, "", 6,
        M + "Hint HideDelayValue" + M +
            "\r\nChange hint hide delay value\r\n from 100 to 15000 msec.");
    row("TrackBar4", "TTrackBar", {6, 186, 137, 20}, "", 7,
        M + "Hint ExpandDelayValue" + M +
            "\r\nChange hint expand delay value\r\n from 100 to 7000 msec.\r\n( If Smart mode "
            "is enabled )");
}

void TestDemoForm::controlsMatchTheFormFile() {
    QFETCH(std::string, name);
    QFETCH(std::string, className);
    QFETCH(QRect, bounds);
    QFETCH(std::string, caption);
    QFETCH(int, tabOrder);
    QFETCH(std::string, hint);
    // FindComponent looks the name up; the cast gives null when no control has it, and the next
    // check fails.
    auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
    QVERIFY(control != nullptr);
    QCOMPARE(control->ClassName(), className);
    QCOMPARE(control->Parent(), form);
    QCOMPARE(control->Widget()->parentWidget(), form->Widget());
    // The component's own Left, Top, Width and Height must agree with the widget, whatever the
    // file said.
    QCOMPARE(QRect(control->Left(), control->Top(), control->Width(), control->Height()),
             control->Widget()->geometry());
    if (dynamic_cast<TLabel*>(control) != nullptr) {
        // Labels size themselves to their caption (labelsFitTheirCaption); only the place is fixed.
        QCOMPARE(control->Widget()->pos(), bounds.topLeft());
    } else {
        QCOMPARE(control->Widget()->geometry(), bounds);
    }
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->TabOrder(), tabOrder);
    QCOMPARE(control->Hint(), hint);
    // The hint is also readable from the widget alone, and it must match the component's.
    QCOMPARE(THintSource::Hint(control->Widget()), hint);
    QVERIFY(!control->ParentShowHint());
    QVERIFY(control->ShowHint());
    QVERIFY(THintSource::ShowHint(control->Widget()));
    // Exactly the rows with a negative tab order, the labels, have widgets that take no focus.
    QCOMPARE(control->Widget()->focusPolicy() == Qt::NoFocus, tabOrder < 0);
}

void TestDemoForm::labelsFitTheirCaption_data() {
    QTest::addColumn<std::string>("name");
    // Sizes differ from the file's: Label1 is 87 wide here against 79 in controlsMatchTheFormFile.
    QTest::addColumn<QRect>("geometry");
    // The form file's place, and the caption's size in Noto Sans at 11 px, the face the pinned
    // fonts give for the form's "MS Sans Serif" (the file's sizes are those of that face).
    QTest::newRow("Label1") << std::string("Label1") << QRect(32, 51, 87, 15);
    QTest::newRow("Label3") << std::string("Label3") << QRect(24, 91, 115, 15);
    QTest::newRow("Label4") << std::string("Label4") << QRect(24, 131, 110, 15);
    QTest::newRow("Label5") << std::string("Label5") << QRect(18, 171, 125, 15);
}

void TestDemoForm::labelsFitTheirCaption() {
    QFETCH(std::string, name);
    QFETCH(QRect, geometry);
    auto* label = dynamic_cast<TLabel*>(form->FindComponent(name));
    QVERIFY(label != nullptr);
    const QWidget* widget = label->Widget();
    QCOMPARE(widget->geometry(), geometry);
    // The caption fits with nothing to spare: its advance and its line in the pinned face.
    QFont pinned(QStringLiteral("Noto Sans"));
    pinned.setPixelSize(11);
    const QFontMetrics metrics(pinned);
    // Width and height equal the caption's advance and line height, so the label adds no padding
    // of its own.
    QCOMPARE(widget->width(), metrics.horizontalAdvance(QString::fromStdString(label->Caption())));
    QCOMPARE(widget->height(), metrics.height());
}

void TestDemoForm::componentsAreCreatedInFileOrderAndFieldsFilled() {
    // The order in which the form file declares them, and so the order of Components(i); the hint
    // component comes last.
    const std::vector<std::string> fileOrder{
        "Label1",       "Label3",    "Label4",    "Label5",    "Button1",   "Edit1",   "CheckBox1",
        "RadioButton1", "TrackBar1", "TrackBar2", "TrackBar3", "TrackBar4", "Lumatip1"};
    QCOMPARE(form->ComponentCount(), int(fileOrder.size()));
    for (int i = 0; i < form->ComponentCount(); ++i)
        QCOMPARE(form->Components(i)->Name(), fileOrder[std::size_t(i)]);
    // Listed in the class's field order, not in the file's: each field must be filled and be the
    // very object found by its name.
    const std::vector<std::pair<TComponent*, const char*>> fields{
        {form->Label1, "Label1"},
        {form->Button1, "Button1"},
        {form->Edit1, "Edit1"},
        {form->CheckBox1, "CheckBox1"},
        {form->RadioButton1, "RadioButton1"},
        {form->TrackBar1, "TrackBar1"},
        {form->Label3, "Label3"},
        {form->TrackBar2, "TrackBar2"},
        {form->Label4, "Label4"},
        {form->TrackBar3, "TrackBar3"},
        {form->Lumatip1, "Lumatip1"},
        {form->Label5, "Label5"},
        {form->TrackBar4, "TrackBar4"}};
    for (const auto& [field, name] : fields) {
        // The name is the failure message, so a missing field is named.
        QVERIFY2(field != nullptr, name);
        QCOMPARE(field, form->FindComponent(name));
    }
    // Neither box is stored as checked.
    QVERIFY(!form->CheckBox1->Checked());
    QVERIFY(!form->RadioButton1->Checked());
}

void TestDemoForm::tabOrderFollowsTheFile() {
    // The expected order is tab order 0 to 7.
    const std::vector<QWidget*> expected{form->Button1->Widget(),   form->Edit1->Widget(),
                                         form->CheckBox1->Widget(), form->RadioButton1->Widget(),
                                         form->TrackBar1->Widget(), form->TrackBar2->Widget(),
                                         form->TrackBar3->Widget(), form->TrackBar4->Widget()};
    std::vector<QWidget*> chain;
    // Goes once round Qt's focus chain from Button1 back to Button1 and keeps only the widgets
    // that take tab focus, so the labels drop out.
    QWidget* start = expected.front();
    QWidget* next = start;
    do {
        if (next->focusPolicy() & Qt::TabFocus)
            chain.push_back(next);
        next = next->nextInFocusChain();
    } while (next != start);
    QCOMPARE(chain, expected);
}

// Each bar's range and position as the form file gives them, checked on both the component and its
// slider.
void TestDemoForm::trackBarsMatchTheFormFile() {
    struct Expected {
        TTrackBar* bar;
        int min, max, position;
    };
    for (const Expected& e :
         {Expected{form->TrackBar1, 100, 255, 220}, Expected{form->TrackBar2, 1, 1000, 800},
          Expected{form->TrackBar3, 100, 15000, 10000},
          Expected{form->TrackBar4, 100, 7000, 2000}}) {
        // The cast relies on a track bar's widget being a QSlider.
        auto* slider = static_cast<QSlider*>(e.bar->Widget());
        QCOMPARE(e.bar->Min(), e.min);
        QCOMPARE(e.bar->Max(), e.max);
        QCOMPARE(e.bar->Position(), e.position);
        QCOMPARE(slider->minimum(), e.min);
        QCOMPARE(slider->maximum(), e.max);
        QCOMPARE(slider->value(), e.position);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->tickPosition(), QSlider::NoTicks);
        QCOMPARE(e.bar->Frequency(), 1);
        QCOMPARE(e.bar->TickStyle(), TTickStyle::tsNone);
        QCOMPARE(e.bar->TickMarks(), TTickMark::tmBottomRight);
        QCOMPARE(e.bar->SelStart(), 0);
        QCOMPARE(e.bar->SelEnd(), 0);
        // Every bar has a change handler set; the tests further down show what it does.
        QVERIFY(e.bar->OnChange());
    }
}

void TestDemoForm::lumatipReceivesItsStoredProperties() {
    TLumatip* tip = form->Lumatip1;
    QCOMPARE(tip->HeaderFont()->Charset(), RUSSIAN_CHARSET);
    QCOMPARE(tip->HeaderFont()->Color(), 6702389);
    QCOMPARE(tip->HeaderFont()->Height(), -11);
    QCOMPARE(tip->HeaderFont()->Name(), std::string("Segoe UI"));
    QVERIFY(tip->HeaderFont()->Style() == TFontStyles{fsBold});
    QCOMPARE(tip->TextFont()->Charset(), RUSSIAN_CHARSET);
    QCOMPARE(tip->TextFont()->Color(), clWindowText);
    QVERIFY(tip->TextFont()->Style().Empty());
    const TZelvarGradient* gradient = tip->BkGradient();
    // The stored gradient string with its fields split by the marker. The checks below read the
    // count 3, the position 663 and the colour 16246994 from it.
    QCOMPARE(gradient->StoredString(), "V" + M + "3" + M + "0" + M + "16446959" + M + "663" + M +
                                           "14336165" + M + "1000" + M + "16246994" + M);
    QVERIFY(!gradient->Horizontal());
    QCOMPARE(gradient->Count(), 3u);
    QCOMPARE(gradient->Position(1), 663);
    QCOMPARE(gradient->Color(2), 16246994);
    QCOMPARE(tip->RectColor(), 9856585);
    // Nothing else is stored, and no handler ran while loading: the track bars show 800 for the
    // show delay, yet the component and the application keep 1000.
    QCOMPARE(tip->ShowDelay(), 1000);
    // The show delay is also the application's hint pause.
    QCOMPARE(Application->HintPause(), 1000);
    QCOMPARE(tip->HideDelay(), 10000);
    QCOMPARE(tip->ExpandDelay(), 2000);
    QCOMPARE(tip->AlphaValue(), 220);
    QVERIFY(tip->ShowShadow() && tip->Round() && tip->ShowRect() && !tip->Smart());
    // Init ran after loading: the component has the application's hints.
    QCOMPARE(Application->HintPresenter(), static_cast<THintPresenter*>(tip));
}

void TestDemoForm::trackBarsPassTheirPositionToTheComponent_data() {
    // index picks the bar, 1 to 4. Several positions sit at a bar's edge: 100 is TrackBar3's
    // minimum, 7000 is TrackBar4's maximum.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("position");
    QTest::addColumn<Getter>("read");
    const Getter alpha = [](const TForm1& f) { return f.Lumatip1->AlphaValue(); };
    const Getter showDelay = [](const TForm1& f) { return f.Lumatip1->ShowDelay(); };
    const Getter hintPause = [](const TForm1&) { return Application->HintPause(); };
    const Getter hideDelay = [](const TForm1& f) { return f.Lumatip1->HideDelay(); };
    const Getter expandDelay = [](const TForm1& f) { return f.Lumatip1->ExpandDelay(); };
    QTest::newRow("TrackBar1 alpha") << 1 << 150 << alpha;
    // TrackBar2 has two rows: its position must reach both the component's show delay and the
    // application's hint pause.
    QTest::newRow("TrackBar2 show delay") << 2 << 5 << showDelay;
    QTest::newRow("TrackBar2 hint pause") << 2 << 999 << hintPause;
    QTest::newRow("TrackBar3 hide delay") << 3 << 100 << hideDelay;
    QTest::newRow("TrackBar4 expand delay") << 4 << 7000 << expandDelay;
}

void TestDemoForm::trackBarsPassTheirPositionToTheComponent() {
    QFETCH(int, index);
    QFETCH(int, position);
    QFETCH(Getter, read);
    TTrackBar* bars[] = {form->TrackBar1, form->TrackBar2, form->TrackBar3, form->TrackBar4};
    // index counts from 1, and the array from 0.
    TTrackBar* bar = bars[index - 1];
    // By code, then by the user: both reach the component through the form's handler.
    bar->SetPosition(position);
    QCOMPARE(read(*form), position);
    // Home takes the slider to its minimum. For a row already at the minimum, it does not move the
    // slider and the value must still read the minimum.
    QTest::keyClick(bar->Widget(), Qt::Key_Home);
    QCOMPARE(bar->Position(), bar->Min());
    QCOMPARE(read(*form), bar->Min());
}

void TestDemoForm::checkBoxSwitchesSmartModeAtEveryChange() {
    TCheckBox* box = form->CheckBox1;
    // Shown and exposed first, so the mouse click below reaches a mapped widget.
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Widget()));
    box->SetChecked(true);
    QVERIFY(form->Lumatip1->Smart());
    // (5, 8) lies near the left end of the 97 x 17 box, where its check mark is drawn.
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(!box->Checked());
    QVERIFY(!form->Lumatip1->Smart());
    // A key toggles it back, so mouse, key and code changes each set smart mode.
    QTest::keyClick(box->Widget(), Qt::Key_Space);
    QVERIFY(box->Checked());
    QVERIFY(form->Lumatip1->Smart());
}

void TestDemoForm::trackBarKeyThatDoesNotMoveStillRaisesChange() {
    TTrackBar* bar = form->TrackBar1;
    // At its maximum, 255, the component's alpha follows it to 255.
    bar->SetPosition(bar->Max());
    // Something else changed the component meanwhile; the next notification puts it right.
    form->Lumatip1->SetAlphaValue(130);
    // Right at the maximum leaves the bar at 255, yet the alpha goes from 130 back to 255, so the
    // handler runs even when the position does not change.
    QTest::keyClick(bar->Widget(), Qt::Key_Right);
    QCOMPARE(bar->Position(), 255);
    QCOMPARE(form->Lumatip1->AlphaValue(), 255);
    QTest::keyClick(bar->Widget(), Qt::Key_Left);
    QCOMPARE(bar->Position(), 254);
    QCOMPARE(form->Lumatip1->AlphaValue(), 254);
}

void TestDemoForm::formIsCentredOnThePrimaryScreen() {
    // On a 1920 x 1080 screen at (0, 0), the form should sit at (799, 432): (1920 - 321) / 2 and
    // (1080 - 215) / 2, both rounded down by integer division.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Widget()));
    const QRect client = form->Widget()->geometry();
    QCOMPARE(client.size(), QSize(321, 215));
    // The offscreen platform draws no frame, so the client area itself is centred.
    QCOMPARE(client.topLeft(), QPoint(screen.x() + (screen.width() - 321) / 2,
                                      screen.y() + (screen.height() - 215) / 2));
}

void TestDemoForm::exitClosesTheMainFormAndEndsTheLoop() {
    TForm1* mainForm = nullptr;
    // CreateForm makes the form, hands it back through the reference and, being the first, makes
    // it the main form.
    Application->CreateForm(mainForm);
    QVERIFY(mainForm != nullptr);
    QCOMPARE(Application->MainForm(), mainForm);
    mainForm->Show();
    QVERIFY(mainForm->Widget()->isVisible());
    QTest::mouseClick(mainForm->Button1->Widget(), Qt::LeftButton);
    QVERIFY(!mainForm->Widget()->isVisible());
    // No event loop runs here; the click only has to set the application's terminated flag.
    QVERIFY(Application->Terminated());
}

void TestDemoForm::badGradientStringStopsTheFormWithAReadError() {
    // The literals are split so that a hex escape does not take the next digit as part of itself,
    // because "3" and "0" are hex digits too. Its separators differ from M, and it has fewer
    // fields than the stored string.
    const auto file = formFileWithGradient("'V\xE2\x80\xA2"
                                           "3\xE2\x80\xA2"
                                           "0\xE2\x80\xA2'");
    QVERIFY(file != nullptr);
    // The failed form must leave the application's component list as it found it.
    const int before = Application->ComponentCount();
    try {
        TForm1 broken(Application, file->fileName());
        QFAIL("the form was created");
    } catch (const EReadError& e) {
        const std::string prefix = "Error reading Lumatip1->BkGradient.StoredString: ";
        // rfind from position 0 tests that the message starts with the prefix, and the message is
        // printed on failure.
        QVERIFY2(e.Message().rfind(prefix, 0) == 0, e.Message().c_str());
        // Something follows the prefix that tells what went wrong.
        QVERIFY(e.Message().size() > prefix.size());
    }
    QCOMPARE(Application->ComponentCount(), before);
}

void TestDemoForm::programIconIsOneSmallImageIn16Colours() {
    const QImage icon(QString::fromLatin1(TApplication::MainIconResource));
    QCOMPARE(icon.size(), QSize(mainIconSize, mainIconSize));
    // Indexed8 with at most 16 colours in its table, and a transparent part, as an alpha channel
    // shows.
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QVERIFY2(icon.colorCount() <= mainIconColours, qPrintable(QString::number(icon.colorCount())));
    QVERIFY(icon.hasAlphaChannel());
}

void TestDemoForm::formWindowShowsTheApplicationIcon_data() {
    QTest::addColumn<QColor>("ownIconColour");
    // An invalid colour stands for a program that has set no icon of its own.
    QTest::newRow("program without an icon takes its own resource") << QColor();
    QTest::newRow("program that has set an icon keeps it") << QColor(Qt::red);
}

void TestDemoForm::formWindowShowsTheApplicationIcon() {
    QFETCH(QColor, ownIconColour);
    QImage expected(QString::fromLatin1(TApplication::MainIconResource));
    QIcon ownIcon;
    if (ownIconColour.isValid()) {
        QPixmap pixmap(mainIconSize, mainIconSize);
        pixmap.fill(ownIconColour);
        ownIcon = QIcon(pixmap);
        expected = pixmap.toImage();
    }
    // A fresh application object, made while the QApplication has that icon.
    form = nullptr;
    app.reset();
    QApplication::setWindowIcon(ownIcon);
    app = std::make_unique<TApplication>();
    Application->Initialize();
    form = new TForm1(Application);

    const QIcon shown = form->Widget()->windowIcon();
    // Exactly one image, 32 x 32, whichever icon the program had.
    QCOMPARE(shown.availableSizes(), QList<QSize>{QSize(mainIconSize, mainIconSize)});
    QCOMPARE(
        shown.pixmap(mainIconSize).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
        expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// Makes the QApplication and runs every private slot in turn. The moc file is included because
// TestDemoForm is declared in this .cpp.
QTEST_MAIN(TestDemoForm)
#include "tst_demoform.moc"
