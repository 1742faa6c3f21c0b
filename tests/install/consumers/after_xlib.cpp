// A Qt program that talks to X11 itself: Qt's headers first, then Xlib's (whose macros None,
// Bool, Status, True and False would break Qt's headers after them), then the component's.
#include <QApplication>
#include <QFont>
#include <QString>
#include <QWidget>

#include <X11/Xlib.h>

#include <Lumatip.h>
#include <graphics/TFont.h>
#include <strings/Exceptions.h>
#include <strings/TCodePage.h>

using namespace classlib;
using namespace lumatip;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TLumatip tip(nullptr);
    tip.SetAlphaValue(200);
    tip.HeaderFont()->SetStyle({fsBold});
    tip.BkGradient()->SetStoredString(TCodePage::FromUnicode(QStringLiteral("V•2•0•0•1000•255•")));
    const Bool x11Flag = True; // Xlib's own names still mean what Xlib says
    return tip.AlphaValue() == 200 && x11Flag == True ? 0 : 1;
}
