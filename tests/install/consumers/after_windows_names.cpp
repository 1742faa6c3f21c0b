// What <windows.h> declares at global scope under the names the class library also uses, the way
// <windows.h> declares it, then the component's headers: both must live side by side.
extern "C" {
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef unsigned int UINT;
typedef WORD ATOM;
typedef struct HWND__* HWND;
typedef struct HDC__* HDC;
typedef struct HRGN__* HRGN;
typedef struct tagRECT {
    long left, top, right, bottom;
} RECT;
typedef struct _BLENDFUNCTION {
    unsigned char BlendOp, BlendFlags, SourceConstantAlpha, AlphaFormat;
} BLENDFUNCTION;
int DrawTextA(HDC hdc, const char* lpchText, int cchText, RECT* lprc, UINT format);
int SetBkMode(HDC hdc, int mode);
DWORD GetSysColor(int nIndex);
}
#define TRANSPARENT 1
#define OPAQUE 2
#define DT_WORDBREAK 0x00000010
#define WS_POPUP 0x80000000L
#define CS_DROPSHADOW 0x00020000
#define SW_SHOWNOACTIVATE 4
#define ULW_ALPHA 0x00000002
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define RUSSIAN_CHARSET 204

#include <Lumatip.h>
#include <graphics/TFont.h>
#include <strings/Exceptions.h>
#include <strings/TCodePage.h>

#include <QApplication>

using namespace classlib;
using namespace lumatip;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TLumatip tip(nullptr);
    tip.SetShowDelay(500);
    tip.HeaderFont()->SetCharset(RUSSIAN_CHARSET); // the program's own macro, a plain number here
    HWND platformWindow = nullptr;                 // the platform's handle type, not the library's
    const int mode = TRANSPARENT + OPAQUE;
    return platformWindow == nullptr && mode == 3 && tip.ShowDelay() == 500 ? 0 : 1;
}
