// A program with names of its own that the class library and the component also use: its own
// Register(), Exception, TObject, TComponent, TFont, StrToInt and Application, at global scope,
// beside the installed package's. They must compile and link side by side, static and shared.
#include <Lumatip.h>
#include <graphics/TFont.h>
#include <strings/Exceptions.h>
#include <strings/TCodePage.h>

#include <QApplication>
#include <QString>

#include <string>

namespace {
int registerCalls = 0;
} // namespace

void Register() {
    ++registerCalls;
}

class Exception {
public:
    explicit Exception(int code) : code(code) {}
    int code;
};

class TObject {
public:
    virtual ~TObject() = default;
    virtual int Kind() const { return 1; }
};

class TComponent : public TObject {
public:
    int Kind() const override { return 2; }
};

struct TFont {
    int size = 12;
};

int StrToInt(const std::string& text) {
    return static_cast<int>(text.size());
}

TComponent* Application = nullptr;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Register();
    lumatip::Register(); // the component's, beside the program's own

    lumatip::TLumatip tip(nullptr);
    tip.SetShowDelay(300);
    tip.HeaderFont()->SetStyle({classlib::fsBold});
    tip.BkGradient()->SetStoredString(classlib::TCodePage::FromUnicode(
        QStringLiteral("V\u20222\u20220\u20220\u20221000\u2022255\u2022")));

    int caught = 0;
    try {
        throw Exception(7);
    } catch (const Exception& e) {
        caught = e.code;
    }
    try {
        tip.SetHeaderFont(nullptr); // refused with the class library's EConvertError
    } catch (const classlib::Exception&) {
        ++caught;
    }

    TComponent own;
    Application = &own;
    const TFont font;
    const bool ownNames = registerCalls == 1 && caught == 8 && Application->Kind() == 2 &&
                          font.size == 12 && StrToInt("abc") == 3;
    return ownNames && tip.ShowDelay() == 300 ? 0 : 1;
}
