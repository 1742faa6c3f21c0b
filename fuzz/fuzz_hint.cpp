// A hint text of any bytes through the component's own steps: HintParser, MeasureHint and
// PaintHDC at the measured size, collapsed and expanded. The first byte picks the options a
// program can set; the rest is the application's hint text.
#include "DemoLooks.h"
#include "FuzzApplication.h"
#include "HintPainting.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "TZelvarGradient.h"
#include "app/TApplication.h"
#include "graphics/TFont.h"
#include "strings/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using namespace classlib;
using namespace lumatip;

namespace {

constexpr std::uint8_t SmartBit = 0x01;
constexpr std::uint8_t RoundBit = 0x02;
constexpr std::uint8_t ShowRectBit = 0x04;
constexpr std::uint8_t ItalicBit = 0x08;
constexpr std::uint8_t UnderlineBit = 0x10;
constexpr int InsetShift = 5; // the top three bits: the animation's swell, 0..7 pixels

// A component dressed as the demo's, with the options of `flags`.
std::unique_ptr<TLumatip> makeTip(std::uint8_t flags) {
    auto tip = std::make_unique<TLumatip>(nullptr);
    styleAsDemo(*tip);
    TFontStyles textStyle;
    if ((flags & ItalicBit) != 0)
        textStyle = textStyle << fsItalic;
    if ((flags & UnderlineBit) != 0)
        textStyle = textStyle << fsUnderline;
    tip->TextFont()->SetStyle(textStyle);
    tip->SetSmart((flags & SmartBit) != 0);
    tip->SetRound((flags & RoundBit) != 0);
    tip->SetShowRect((flags & ShowRectBit) != 0);
    return tip;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzApplication::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const int inset = flags >> InsetShift;
    Application->SetHint(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    std::unique_ptr<TLumatip> tip = makeTip(flags);
    TLumatipState::SetRequest(*tip, Application->MakeHintRequest(nullptr, TPoint{}));
    try {
        tip->HintParser();
    } catch (const ERangeError&) {
        return 0; // a header marker never closed: refused before anything is measured
    }
    measureAndPaint(*tip, inset);
    return 0;
}
