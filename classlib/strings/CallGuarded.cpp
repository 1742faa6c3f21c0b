#include "CallGuarded.h"

#include "strings/TCodePage.h"

#include <QLoggingCategory>

#include <string>

namespace classlib {

namespace {

// The package's category, by its name: its messages read "lumatip: ..." by Qt's default pattern.
Q_LOGGING_CATEGORY(lcLumatip, "lumatip", QtInfoMsg)

TExceptionHook& exceptionHook() {
    static TExceptionHook hook;
    return hook;
}

} // namespace

TExceptionHook SetExceptionHook(TExceptionHook hook) {
    TExceptionHook previous = std::move(exceptionHook());
    exceptionHook() = std::move(hook);
    return previous;
}

void CallGuarded(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (...) {
        // A copy, so that a hook that replaces itself while it runs stays alive until it returns.
        const TExceptionHook hook = exceptionHook();
        if (hook)
            hook(std::current_exception());
        else
            ReportToStderr(std::current_exception());
    }
}

void ReportToStderr(const std::string& title, const std::string& message) noexcept {
    try {
        qCWarning(lcLumatip, "%s: %s", qUtf8Printable(TCodePage::ToUnicode(title)),
                  qUtf8Printable(TCodePage::ToUnicode(message)));
    } catch (...) {
        // Nothing is left to report to.
    }
}

void ReportToStderr(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ReportToStderr("", e.what());
    } catch (...) {
        ReportToStderr("", "unknown exception");
    }
}

} // namespace classlib
