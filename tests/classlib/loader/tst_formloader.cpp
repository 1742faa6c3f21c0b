// The form loader: what it creates and assigns in which order, and how it reports what it cannot
// read.

#include "Lumatip.h"
#include "app/TApplication.h"
#include "forms/TForm.h"
#include "forms/TLabel.h"
#include "loader/TFormLoader.h"
#include "objects/TClassRegistry.h"
#include "strings/Exceptions.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace classlib;
using namespace lumatip;

// Lets std::string serve as a QTest data column type and a QFETCH target in the data-driven tests
// below.
Q_DECLARE_METATYPE(std::string)

namespace {

// What the loader did to the recorders, in order.
std::vector<std::string> journal;

// A sub-object reached by a dotted path ("Font.Size").
class TRecorderFont : public TPersistent {
public:
    // Keeps a reference to its owning component so that each journal entry names that owner, as in
    // "Rec1.Font.Size=9".
    explicit TRecorderFont(const TComponent& owner) : FOwner(owner) {}

    // Publishes a single writable "Size" value. The loader reaches it through TRecorder's "Font"
    // object property when the form file says "Font.Size".
    TPublishedProperties Published() override {
        TPublishedProperties properties;
        properties.Value("Size", [this](const TPropertyValue& v) {
            journal.push_back(FOwner.Name() + ".Font.Size=" + std::to_string(v.AsInteger()));
        });
        return properties;
    }

private:
    const TComponent& FOwner;
};

// A component that writes every assignment into the journal.
class TRecorder : public TComponent {
public:
    // FFont receives *this while the component is still being built; it only stores the reference
    // and reads Name later. The journal entry records creation, so tests can check it against the
    // assignments that follow.
    explicit TRecorder(TComponent* owner) : TComponent(owner), FFont(*this) {
        journal.push_back("create TRecorder");
    }

    // Adds these properties on top of the base component's own. Number journals each write, Text
    // stores the converted string, ThrowStd and ThrowForeign throw so tests can see how the loader
    // wraps exceptions, Font exposes the sub-object, and OnFire journals when its handler is
    // bound.
    TPublishedProperties Published() override {
        TPublishedProperties properties = TComponent::Published();
        properties
            .Value("Number",
                   [this](const TPropertyValue& v) {
                       journal.push_back(Name() + ".Number=" + std::to_string(v.AsInteger()));
                   })
            .Value("Text", [this](const TPropertyValue& v) { Text = v.AsString(); })
            .Value("ThrowStd", [](const TPropertyValue&) { throw std::runtime_error("boom"); })
            .Value("ThrowForeign", [](const TPropertyValue&) { throw 42; })
            .Object("Font", [this]() -> TPersistent* { return &FFont; })
            .Event("OnFire", [this](TNotifyEvent handler) {
                journal.push_back(Name() + ".OnFire bound");
                OnFire = std::move(handler);
            });
        return properties;
    }
    std::string ClassName() const override { return "TRecorder"; }

    std::string Text;
    TNotifyEvent OnFire;

private:
    TRecorderFont FFont;
};

// A form with one handler and, optionally, a field for Rec1.
class TTestForm : public TForm {
public:
    // With withField set, the form declares a Rec1 field that the loader must fill; a file without
    // Rec1 is then an error. Declaring Fire lets "OnFire = Fire" in a form file resolve to this
    // method.
    explicit TTestForm(bool withField = false) : TForm(nullptr) {
        if (withField)
            DeclareField("Rec1", Rec1);
        DeclareMethod("Fire", &TTestForm::Fire);
    }

    void Fire(TObject* /*sender*/) { journal.push_back("Fire called"); }
    // The loader compares this name with the class of the file's root object; a mismatch is a read
    // error.
    std::string ClassName() const override { return "TTestForm"; }

    TRecorder* Rec1 = nullptr;
};

// A form file of TTestForm holding `body`.
std::string formText(const std::string& body) {
    // Wraps the body in a root object named TestForm1 of class TTestForm, so the body's lines sit
    // from the second line of the file onward.
    return "object TestForm1: TTestForm\n" + body + "end\n";
}

// Returns the message of an EReadError, or "(no error)" if loading succeeds; any other exception
// passes through and fails the test.
std::string loadError(TForm& form, const std::string& text) {
    try {
        TFormLoader(form).LoadFromText(text);
    } catch (const EReadError& e) {
        return e.Message();
    }
    return "(no error)";
}

} // namespace

class TestFormLoader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void objectsAreCreatedAndAssignedInFileOrder();
    void eventsAreBoundAfterTheValuesAndNeverCalled();
    void fieldsAreFilledAndControlsParented();
    void stringsReachObjectsInTheAnsiCodePage();
    void designPositionOfNonVisualComponentsIsAccepted();
    void badGradientStringIsAReadError_data();
    void badGradientStringIsAReadError();
    void readErrorsNameComponentAndPath_data();
    void readErrorsNameComponentAndPath();
    void fieldErrorsNameTheField();
    void failedLoadLeavesEarlierComponentsWithTheForm();
    void missingFileIsAReadError();

private:
    std::unique_ptr<TApplication> app;
};

// Runs once before all tests. Registering the TRecorder factory lets a form file create "object
// Rec1: TRecorder" by class name.
void TestFormLoader::initTestCase() {
    app = std::make_unique<TApplication>();
    Application->Initialize();
    Register();
    TClassRegistry::RegisterClass(
        "TRecorder", [](TComponent* owner) -> TComponent* { return new TRecorder(owner); });
}

void TestFormLoader::init() {
    // Clears the journal so that each test sees only its own entries.
    journal.clear();
}

void TestFormLoader::cleanup() {
    // Each form is a local of its test; QTRY_COMPARE keeps processing events until every top-level
    // widget has gone.
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestFormLoader::objectsAreCreatedAndAssignedInFileOrder() {
    TTestForm form;
    TFormLoader(form).LoadFromText(formText("  Caption = 'Loader'\n"
                                            "  object Rec1: TRecorder\n"
                                            "    Number = 1\n"
                                            "    Font.Size = 9\n"
                                            "    Number = 2\n"
                                            "  end\n"
                                            "  object Lbl: TLabel\n"
                                            "  end\n"
                                            "  object Rec2: TRecorder\n"
                                            "    Number = 3\n"
                                            "  end\n"));
    QCOMPARE(form.Name(), std::string("TestForm1"));
    QCOMPARE(form.Caption(), std::string("Loader"));
    QCOMPARE(journal,
             (std::vector<std::string>{"create TRecorder", "Rec1.Number=1", "Rec1.Font.Size=9",
                                       "Rec1.Number=2", "create TRecorder", "Rec2.Number=3"}));
    QCOMPARE(form.ComponentCount(), 3);
    QCOMPARE(form.Components(0)->Name(), std::string("Rec1"));
    QCOMPARE(form.Components(1)->ClassName(), std::string("TLabel"));
    QCOMPARE(form.Components(2)->Name(), std::string("Rec2"));
}

// OnFire comes first in the file, yet it is bound only after Rec1's values and before Rec2 is
// created. The journal shows no call during loading; calling the handler afterwards reaches
// TTestForm::Fire.
void TestFormLoader::eventsAreBoundAfterTheValuesAndNeverCalled() {
    TTestForm form;
    TFormLoader(form).LoadFromText(formText("  object Rec1: TRecorder\n"
                                            "    OnFire = Fire\n"
                                            "    Number = 1\n"
                                            "    Font.Size = 2\n"
                                            "  end\n"
                                            "  object Rec2: TRecorder\n"
                                            "    Number = 3\n"
                                            "  end\n"));
    QCOMPARE(journal,
             (std::vector<std::string>{"create TRecorder", "Rec1.Number=1", "Rec1.Font.Size=2",
                                       "Rec1.OnFire bound", "create TRecorder", "Rec2.Number=3"}));
    auto* rec1 = dynamic_cast<TRecorder*>(form.FindComponent("Rec1"));
    QVERIFY(rec1 != nullptr && rec1->OnFire);
    rec1->OnFire(rec1);
    QCOMPARE(journal.back(), std::string("Fire called"));
}

// The declared field points at the component the loader created. The label is parented to the form
// both as a component and as a widget, and Left = 4 becomes the widget's x.
void TestFormLoader::fieldsAreFilledAndControlsParented() {
    TTestForm form(true);
    TFormLoader(form).LoadFromText(formText("  object Rec1: TRecorder\n  end\n"
                                            "  object Label9: TLabel\n    Left = 4\n  end\n"));
    QCOMPARE(form.Rec1, form.FindComponent("Rec1"));
    auto* label = dynamic_cast<TLabel*>(form.FindComponent("Label9"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->Parent(), &form);
    QCOMPARE(label->Widget()->parentWidget(), form.Widget());
    QCOMPARE(label->Widget()->x(), 4);
}

// The file is UTF-8, and '...'#13#10#$263A joins the quoted text with character codes 13, 10 and
// hex 263A. The stored string is Windows-1252: é becomes 0xE9 and CR LF stays as it is.
void TestFormLoader::stringsReachObjectsInTheAnsiCodePage() {
    TTestForm form;
    TFormLoader(form).LoadFromText(formText("  object Rec1: TRecorder\n"
                                            "    Text = '\xE2\x80\xA2"
                                            "caf\xC3\xA9\xE2\x80\xA2'#13#10#$263A\n"
                                            "  end\n"));
    auto* rec1 = dynamic_cast<TRecorder*>(form.FindComponent("Rec1"));
    QVERIFY(rec1 != nullptr);
    // The bullet becomes the header marker 0x95; a character Windows-1252 lacks becomes "?".
    QCOMPARE(rec1->Text, std::string("\x95"
                                     "caf\xE9\x95\r\n?"));
}

// Left and Top are accepted on a component that has no widget, but their values are still checked,
// so a string for Left is rejected.
void TestFormLoader::designPositionOfNonVisualComponentsIsAccepted() {
    TTestForm form;
    QCOMPARE(loadError(form, formText("  object Rec1: TRecorder\n"
                                      "    Left = 8\n    Top = 8\n  end\n")),
             std::string("(no error)"));
    TTestForm other;
    QCOMPARE(loadError(other, formText("  object Rec1: TRecorder\n    Left = 'x'\n  end\n")),
             std::string("Error reading Rec1->Left: Invalid property value"));
}

void TestFormLoader::badGradientStringIsAReadError_data() {
    QTest::addColumn<std::string>("storedString");
    QTest::addColumn<std::string>("message");
    QTest::newRow("too few pairs") << std::string("V\xE2\x80\xA2"
                                                  "3\xE2\x80\xA2"
                                                  "0\xE2\x80\xA2"
                                                  "16446959\xE2\x80\xA2"
                                                  "663\xE2\x80\xA2")
                                   << std::string("Range check error");
    QTest::newRow("not a number") << std::string("V\xE2\x80\xA2x\xE2\x80\xA2")
                                  << std::string("'x' is not a valid integer value");
    QTest::newRow("one character") << std::string("V") << std::string("Range check error");
}

// The cause comes from parsing the gradient string. The prefix names the component and the full
// dotted path to the sub-property.
void TestFormLoader::badGradientStringIsAReadError() {
    QFETCH(std::string, storedString);
    QFETCH(std::string, message);
    TTestForm form;
    const std::string error = loadError(form, formText("  object Lumatip1: TLumatip\n"
                                                       "    RectColor = 255\n"
                                                       "    BkGradient.StoredString = '" +
                                                       storedString +
                                                       "'\n"
                                                       "  end\n"));
    QCOMPARE(error, "Error reading Lumatip1->BkGradient.StoredString: " + message);
}

void TestFormLoader::readErrorsNameComponentAndPath_data() {
    QTest::addColumn<std::string>("body");
    QTest::addColumn<std::string>("message");
    QTest::newRow("unknown property")
        << std::string("  object Rec1: TRecorder\n    Colour = 1\n  end\n")
        << std::string("Error reading Rec1->Colour: Property Colour does not exist");
    QTest::newRow("unknown sub-property")
        << std::string("  object Rec1: TRecorder\n    Font.Colour = 1\n  end\n")
        << std::string("Error reading Rec1->Font.Colour: Property Colour does not exist");
    QTest::newRow("path through a value")
        << std::string("  object Rec1: TRecorder\n    Number.Size = 1\n  end\n")
        << std::string("Error reading Rec1->Number.Size: Property Number has no properties of "
                       "its own");
    QTest::newRow("value for an object")
        << std::string("  object Rec1: TRecorder\n    Font = 1\n  end\n")
        << std::string("Error reading Rec1->Font: Invalid property value");
    QTest::newRow("string for a number")
        << std::string("  object Rec1: TRecorder\n    Number = '1'\n  end\n")
        << std::string("Error reading Rec1->Number: Invalid property value");
    // 2147483648 is one more than the largest 32-bit signed integer, so it is rejected rather than
    // wrapped.
    QTest::newRow("number beyond 32 bits")
        << std::string("  object Rec1: TRecorder\n    Number = 2147483648\n  end\n")
        << std::string("Error reading Rec1->Number: Invalid property value");
    QTest::newRow("unknown handler")
        << std::string("  object Rec1: TRecorder\n    OnFire = Explode\n  end\n")
        << std::string("Error reading Rec1->OnFire: Method Explode not found");
    QTest::newRow("string for a handler")
        << std::string("  object Rec1: TRecorder\n    OnFire = 'Fire'\n  end\n")
        << std::string("Error reading Rec1->OnFire: Invalid property value");
    QTest::newRow("unknown enumeration value")
        << std::string("  object Bar: TTrackBar\n    TickStyle = tsSometimes\n  end\n")
        << std::string("Error reading Bar->TickStyle: Invalid property value");
    QTest::newRow("form property") << std::string("  Position = poNowhere\n")
                                   << std::string("Error reading TestForm1->Position: Invalid "
                                                  "property value");
    QTest::newRow("standard exception")
        << std::string("  object Rec1: TRecorder\n    ThrowStd = 1\n  end\n")
        << std::string("Error reading Rec1->ThrowStd: boom");
    // An exception that is not a std::exception leaves the cause after the colon empty.
    QTest::newRow("foreign exception")
        << std::string("  object Rec1: TRecorder\n    ThrowForeign = 1\n  end\n")
        << std::string("Error reading Rec1->ThrowForeign: ");
    QTest::newRow("unknown class") << std::string("  object Gizmo1: TGizmo\n  end\n")
                                   << std::string("Error reading Gizmo1: class TGizmo not found");
    QTest::newRow("duplicate name")
        << std::string("  object Rec1: TRecorder\n  end\n  object Rec1: TRecorder\n  end\n")
        << std::string("Error reading Rec1: a component named Rec1 already exists");
    QTest::newRow("objects inside a control")
        << std::string("  object Lbl: TLabel\n    object Inner: TLabel\n    end\n  end\n")
        << std::string("Error reading Lbl: a TLabel cannot hold other objects");
    QTest::newRow("syntax error") << std::string("  Caption 'x'\n")
                                  << std::string("Form file line 2, column 11: expected '='");
}

void TestFormLoader::readErrorsNameComponentAndPath() {
    QFETCH(std::string, body);
    QFETCH(std::string, message);
    TTestForm form;
    QCOMPARE(loadError(form, formText(body)), message);
}

// The three cases are a field whose type cannot hold the created class, a declared field with no
// matching object in the file, and a root class that does not match the form's ClassName.
void TestFormLoader::fieldErrorsNameTheField() {
    TTestForm wrongClass(true);
    QCOMPARE(loadError(wrongClass, formText("  object Rec1: TLabel\n  end\n")),
             std::string("Error reading Rec1: the form's field Rec1 cannot hold a TLabel"));
    TTestForm missing(true);
    QCOMPARE(loadError(missing, formText("")),
             std::string("Error reading TestForm1: the form file has no component for the field "
                         "Rec1"));
    TTestForm otherRoot;
    QCOMPARE(loadError(otherRoot, "object Form1: TForm1\nend\n"),
             std::string("Error reading Form1: the form file describes a TForm1, not a "
                         "TTestForm"));
}

// Loading stops at the bad Left, but Rec1 and the failing Lbl remain owned by the form, so it
// holds two components.
void TestFormLoader::failedLoadLeavesEarlierComponentsWithTheForm() {
    TTestForm form;
    const std::string error = loadError(form, formText("  object Rec1: TRecorder\n  end\n"
                                                       "  object Lbl: TLabel\n    Left = x\n"
                                                       "  end\n"));
    QCOMPARE(error, std::string("Error reading Lbl->Left: Invalid property value"));
    QCOMPARE(form.ComponentCount(), 2);
    QCOMPARE(form.Components(1)->Name(), std::string("Lbl"));
}

// A file that cannot be opened is reported as an EReadError. Only the start of the message is
// fixed, checked with rfind at position 0; whatever follows may vary.
void TestFormLoader::missingFileIsAReadError() {
    TTestForm form;
    try {
        TFormLoader(form).LoadFromFile(QStringLiteral(":/no/such.form"));
        QFAIL("no error");
    } catch (const EReadError& e) {
        QVERIFY2(e.Message().rfind("Cannot open form file :/no/such.form", 0) == 0,
                 e.Message().c_str());
    }
}

// Creates a QApplication, which the forms' widgets need.
QTEST_MAIN(TestFormLoader)
#include "tst_formloader.moc"
