// Preloaded into a Wayland client (LD_PRELOAD), it makes a rare race of Qt 6.4's Wayland client
// common, so that a soak shows in minutes whether the hint windows still meet it. Qt dispatches
// frame callbacks on a thread of its own; its handler destroys the callback and only then clears
// the window's pointer to it, while hiding the window on the GUI thread destroys the callback that
// pointer still names: libwayland then aborts in wl_proxy_unref. This library sleeps on that
// thread right after a callback is destroyed, between the two steps.
//
// LUMATIP_CALLBACK_DELAY_US sets the sleep in microseconds (default 3000). A callback that the GUI
// thread destroys during that sleep is the race: its stack goes to stderr before libwayland aborts.
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct wl_proxy;

namespace {

constexpr long DefaultDelayUs = 3000;

using DestroyFunction = void (*)(wl_proxy*);
using ClassFunction = const char* (*)(wl_proxy*);

// Qt loads libwayland-client with its platform plugin, outside the global scope that RTLD_NEXT
// searches.
template <typename Function> Function clientSymbol(const char* name) {
    static void* const client = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return reinterpret_cast<Function>(dlsym(client != nullptr ? client : RTLD_NEXT, name));
}

long delayUs() {
    const char* value = std::getenv("LUMATIP_CALLBACK_DELAY_US");
    return value != nullptr ? std::atol(value) : DefaultDelayUs;
}

constexpr int StackDepth = 40;

// The callback the frame thread destroyed last, while it sleeps.
std::atomic<wl_proxy*> sleepingOn{nullptr};

bool onGuiThread() {
    return syscall(SYS_gettid) == getpid();
}

void printStack(wl_proxy* proxy) {
    std::fprintf(stderr, "wl_callback %p destroyed again on the GUI thread:\n",
                 static_cast<void*>(proxy));
    void* frames[StackDepth];
    backtrace_symbols_fd(frames, backtrace(frames, StackDepth), STDERR_FILENO);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void wl_proxy_destroy(wl_proxy* proxy) {
    static const DestroyFunction destroy = clientSymbol<DestroyFunction>("wl_proxy_destroy");
    static const ClassFunction proxyClass = clientSymbol<ClassFunction>("wl_proxy_get_class");
    static const long delay = delayUs();
    const bool callback = std::strcmp(proxyClass(proxy), "wl_callback") == 0;
    const bool guiThread = onGuiThread();
    if (callback && guiThread && sleepingOn.load() == proxy)
        printStack(proxy);
    destroy(proxy);
    if (!callback || guiThread || delay <= 0)
        return;
    sleepingOn.store(proxy);
    usleep(static_cast<useconds_t>(delay));
    sleepingOn.store(nullptr);
}
