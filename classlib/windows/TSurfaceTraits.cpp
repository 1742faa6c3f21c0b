/*
 * Reads the running application's platform name once and sets the traits from it. Wayland
 * platforms get parented popups and the cursor from events, and like eglfs and linuxfb no window
 * opacity. With X11 support built in, an X connection is probed.
 */
#include "TSurfaceTraits.h"

#include <QGuiApplication>

namespace classlib {

TSurfaceTraits TSurfaceTraits::OfPlatform() {
    TSurfaceTraits traits;
    const QString platform = QGuiApplication::platformName();
    const bool wayland = platform.startsWith(QLatin1String("wayland"));
    // Setting the opacity on these only warns.
    traits.WindowOpacity =
        !wayland && platform != QLatin1String("eglfs") && platform != QLatin1String("linuxfb");
    traits.PopupNeedsParent = wayland;
    traits.CursorFromEvents = wayland;
#ifdef LUMATIP_WITH_X11
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    traits.XConnection = x11 != nullptr && x11->connection() != nullptr;
#endif
    return traits;
}

} // namespace classlib
