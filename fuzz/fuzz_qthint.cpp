// A text written for Qt, of any bytes read as UTF-8 (plain or rich, in either direction), through
// the component's own steps: HintParser, MeasureHint and PaintHDC, collapsed and expanded. A Qt
// text never raises: whatever it says, it is shown. The first byte picks the options; the rest is
// the tooltip.
#include "DemoLooks.h"
#include "FuzzApplication.h"
#include "HintPainting.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "app/TApplication.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr std::uint8_t SmartBit = 0x01;
constexpr std::uint8_t RightToLeftBit = 0x02;
constexpr int InsetShift = 5; // the top three bits: the animation's swell, 0..7 pixels

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzApplication::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    auto tip = std::make_unique<TLumatip>(nullptr);
    styleAsDemo(*tip);
    tip->SetSmart((flags & SmartBit) != 0);
    Application->SetHintText(QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                               static_cast<qsizetype>(size - 1)),
                             THintDialect::Qt);
    THintRequest request = Application->MakeHintRequest(nullptr, TPoint{});
    request.Direction = (flags & RightToLeftBit) != 0 ? Qt::RightToLeft : Qt::LeftToRight;
    TLumatipState::SetRequest(*tip, request);
    tip->HintParser();
    measureAndPaint(*tip, flags >> InsetShift);
    return 0;
}
