#include "FuzzApplication.h"

#include "app/TApplication.h"

#include <QByteArray>

using namespace classlib;

namespace {

// Sets `name` unless the caller's environment already has it, so a run can override it.
void setDefault(const char* name, const char* value) {
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, QByteArray(value));
}

} // namespace

void FuzzApplication::Start() {
    // Never destroyed: Qt's own teardown at exit is not what is being fuzzed.
    static TApplication* application = nullptr;
    if (application != nullptr)
        return;
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("FONTCONFIG_FILE", LUMATIP_FUZZ_FONTCONFIG);
    application = new TApplication();
    application->Initialize();
}
