#pragma once

#include "TLumatip.h"
#include "TZelvarGradient.h"
#include "graphics/TFont.h"

#include <string>
#include <vector>

using namespace classlib;
using namespace lumatip;

// What the demo form gives its hint component, for the tests and benchmarks that need a hint as
// the demo shows it.

// The twelve hints of the demo form, as the component receives them (8-bit, 0x95 header markers).
inline const std::vector<std::string>& demoHints() {
    static const std::vector<std::string> hints = {
        "This is Label1",
        "This is Label2",
        "This is Label3",
        "This is Label4",
        "\x95ZelvarHint header\x95\r\n  This is ZelvarHint text\r\nwitch can bee multiline!",
        "\x95"
        "Edit1\x95"
        "This is Edit1",
        "\x95Smart hint\x95\r\nClick to enable or disable\r\nsmart mode.",
        "\x95- Hello -\x95           \r\nThis is RadioButton1",
        "\x95Hint AlphaValue\x95\r\nChange hint alpha value from 100 to 255.",
        "\x95Hint ShowDelayValue\x95\r\nChange hint show delay value\r\n from 1 to 1500 msec.",
        "\x95Hint HideDelayValue\x95\r\nChange hint hide delay value\r\n from 100 to 15000 msec.",
        "\x95Hint ExpandDelayValue\x95\r\nChange hint expand delay value\r\n from 100 to 7000 "
        "msec.\r\n( If Smart mode is enabled )",
    };
    return hints;
}

// The demo's gradient.
inline const std::string demoGradient = "V\x95"
                                        "3\x95"
                                        "0\x95"
                                        "16446959\x95"
                                        "663\x95"
                                        "14336165\x95"
                                        "1000\x95"
                                        "16246994\x95";

// The demo's frame colour and header colour.
constexpr TColor demoRectColor = 9856585;
constexpr TColor demoHeaderColor = 6702389;

// Gives `tip` the demo's looks: bold header and body in the demo fonts, its gradient and frame.
inline void styleAsDemo(TLumatip& tip) {
    tip.HeaderFont()->SetName("Segoe UI");
    tip.HeaderFont()->SetHeight(-11);
    tip.HeaderFont()->SetColor(demoHeaderColor);
    tip.HeaderFont()->SetStyle(TFontStyles() << fsBold);
    tip.TextFont()->SetName("Segoe UI");
    tip.TextFont()->SetHeight(-11);
    tip.BkGradient()->SetStoredString(demoGradient);
    tip.SetRectColor(demoRectColor);
}
