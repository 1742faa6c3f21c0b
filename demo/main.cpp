// The demo program: one form whose hints the TLumatip component shows.

#include "Lumatip.h"
#include "Unit1.h"
#include "app/TApplication.h"
#include "strings/Exceptions.h"

using namespace classlib;
using namespace lumatip;

namespace {

// An exception of any other kind is shown as a class-library exception with no message.
void showForeignException() {
    try {
        throw Exception("");
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
}

} // namespace

int main() {
    TApplication application;
    try {
        Application->Initialize();
        Register();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        showForeignException();
    }
    return 0;
}
