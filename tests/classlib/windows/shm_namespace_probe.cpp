// The two sides of the shared-memory namespace test. "plant" leaves red System V segments with
// the first ids of its IPC namespace and prints them. "show best|id" shows a blue hint on $DISPLAY
// through a presenter that passes its memory by descriptor where it can, or by id, and reads the
// screen back: exit 0 where the hint shows its own blue, 3 where it shows the planted red, 4
// otherwise.
#include "graphics/TDeviceContext.h"
#include "windows/THintWindow.h"
#include "windows/TX11Presenter.h"
#include "windows/TX11Surface.h"
#include "windows/WindowApi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTextStream>
#include <QWindow>

#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <memory>

using namespace classlib;
using namespace classlib::win32;

namespace {

constexpr std::size_t kPlantedBytes = 16 * 1024 * 1024;
// Qt's xcb platform tries a segment of its own first, so the hint's is not the first id.
constexpr int kPlantedSegments = 4;
constexpr int kSegmentMode = 0600;
constexpr std::uint32_t kPlantedRed = 0xffff0000;
constexpr QRect kHintArea(40, 40, 100, 50);
constexpr int kExposeWaitMs = 10000;
constexpr int kExitBadArguments = 2;
constexpr int kExitPlanted = 3;
constexpr int kExitOther = 4;
constexpr std::uint32_t kRgbMask = 0xffffff;

int plant() {
    QTextStream out(stdout);
    for (int i = 0; i < kPlantedSegments; ++i) {
        const int id = shmget(IPC_PRIVATE, kPlantedBytes, IPC_CREAT | kSegmentMode);
        if (id < 0)
            return kExitOther;
        auto* data = static_cast<std::uint32_t*>(shmat(id, nullptr, 0));
        if (data == reinterpret_cast<void*>(-1))
            return kExitOther;
        std::fill(data, data + kPlantedBytes / sizeof(std::uint32_t), kPlantedRed);
        shmdt(data);
        out << id << ' ';
    }
    out << Qt::endl;
    return 0;
}

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The screen's pixel at the centre of the hint, after the server has done all that was sent.
std::uint32_t shownPixel() {
    xcb_connection_t* c = connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QPoint centre = kHintArea.center();
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                          static_cast<std::int16_t>(centre.x()),
                                          static_cast<std::int16_t>(centre.y()), 1, 1, ~0u),
                            nullptr),
        &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < 4)
        return 0;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(reply.get()), sizeof pixel);
    return pixel & kRgbMask;
}

int show(int argc, char* argv[], TX11Presenter::TMemoryPath path) {
    QApplication app(argc, argv);
    WNDCLASSEXA windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "LumatipClass";
    RegisterClassExA(&windowClass);
    const HWND window =
        CreateWindowExA(WS_EX_LAYERED, "LumatipClass", "Lumatip", WS_POPUP, kHintArea.x(),
                        kHintArea.y(), kHintArea.width(), kHintArea.height(), 0, 0, 0, nullptr);
    auto* hint = static_cast<THintWindow*>(WindowWidget(window));
    const auto presenter = std::make_shared<TX11Presenter>(connection(), path);
    hint->SetSurface(TX11Surface::Make(*hint, presenter));
    QImage picture(kHintArea.size(), QImage::Format_RGB32);
    picture.fill(Qt::blue);
    TDeviceContext dc(&picture);
    const TPoint destination{kHintArea.x(), kHintArea.y()};
    const TSize size{kHintArea.width(), kHintArea.height()};
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateLayeredWindow(window, nullptr, &destination, &size, &dc, nullptr, 0, nullptr, 0);
    QElapsedTimer waited;
    waited.start();
    while (!(hint->windowHandle() != nullptr && hint->windowHandle()->isExposed()) &&
           waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kExposeWaitMs);
    const std::uint32_t pixel = shownPixel();
    QTextStream(stdout) << "pixel " << QString::number(pixel, 16) << ", "
                        << (presenter->SharesMemory()
                                ? (presenter->SegmentPassedAsDescriptor() ? "by descriptor"
                                                                          : "by id")
                                : "in PutImage requests")
                        << Qt::endl;
    DestroyWindow(window);
    if (pixel == (QColor(Qt::blue).rgb() & kRgbMask))
        return 0;
    return pixel == (kPlantedRed & kRgbMask) ? kExitPlanted : kExitOther;
}

} // namespace

int main(int argc, char* argv[]) {
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "plant")
        return plant();
    if (mode == "show" && argc > 2)
        return show(argc, argv,
                    QByteArray(argv[2]) == "id" ? TX11Presenter::TMemoryPath::IdOnly
                                                : TX11Presenter::TMemoryPath::Best);
    return kExitBadArguments;
}
