#include "HintLayout.h"

#include "strings/AnsiStrings.h"

#include <algorithm>
#include <cmath>

namespace HintLayout {

ParsedHint ParseHint(const std::string& text) {
    ParsedHint hint;
    if (text.empty() || text[0] != HeaderMarker) {
        hint.Body = text;
        return hint;
    }
    int k = 2;
    while (AnsiStrings::CharAt(text, k) != HeaderMarker)
        ++k;
    hint.Header = AnsiStrings::Copy(text, 2, k - 2);
    hint.Body = text.substr(static_cast<std::size_t>(k));
    return hint;
}

namespace {

constexpr char MnemonicPrefix = '&';
constexpr const char* LineBreak = "\r\n";

// `text` as drawn with the mnemonic prefix; an "&" that ends a line or the text stays.
std::string withoutPrefixes(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool prefixesNext = text[i] == MnemonicPrefix && i + 1 < text.size() &&
                                  text[i + 1] != '\r' && text[i + 1] != '\n';
        shown.push_back(text[prefixesNext ? ++i : i]);
    }
    return shown;
}

} // namespace

std::string AccessibleText(const std::string& header, const std::string& body) {
    if (header.empty() || body.empty())
        return withoutPrefixes(header + body);
    return withoutPrefixes(header) + LineBreak + withoutPrefixes(body);
}

HintSizes ComputeSizes(TSize header, TSize body, bool smart) {
    HintSizes sizes;
    sizes.HeaderHeight = header.cy;
    sizes.FullWidth = (header.cx > body.cx ? header.cx : body.cx) + Margin;
    sizes.FullHeight = header.cy + body.cy + Margin;
    if (smart) {
        sizes.HintWidth = header.cx + Margin;
        sizes.HintHeight = header.cy + Margin;
    } else {
        sizes.HintWidth = sizes.FullWidth;
        sizes.HintHeight = sizes.FullHeight;
    }
    return sizes;
}

HintSizes FitToScreen(HintSizes sizes, TSize screen) {
    sizes.FullWidth = std::min(sizes.FullWidth, screen.cx);
    sizes.FullHeight = std::min(sizes.FullHeight, screen.cy);
    sizes.HintWidth = std::min(sizes.HintWidth, screen.cx);
    sizes.HintHeight = std::min(sizes.HintHeight, screen.cy);
    return sizes;
}

TPoint PlaceHint(TPoint cursor, int width, int height, const TRect& screen) {
    TPoint place;
    place.X = cursor.X + width > screen.Right ? screen.Right - width : cursor.X;
    place.Y =
        cursor.Y + height + CursorGap > screen.Bottom ? cursor.Y - height : cursor.Y + CursorGap;
    // Where it fits neither way, the hint is held on the monitor with its top (the header) on it.
    place.X = std::max(place.X, screen.Left);
    if (place.Y < screen.Top)
        place.Y = std::max(screen.Top, screen.Bottom - height);
    return place;
}

int AnimationInset(int animStep) {
    return static_cast<int>(std::sin(animStep * AnimAngleFactor) * AnimSwell);
}

std::uint8_t AnimationAlpha(int alphaValue, int animStep) {
    return static_cast<std::uint8_t>(alphaValue - (alphaValue * animStep) / AnimStart);
}

} // namespace HintLayout

TColor BlendColor(TColor base, TColor target, int weight) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int b = static_cast<int>((static_cast<std::uint32_t>(base) >> shift) & 0xFF);
        const int t = static_cast<int>((static_cast<std::uint32_t>(target) >> shift) & 0xFF);
        const int q = ((t - b) * weight) / 255;
        result |= (static_cast<std::uint32_t>(b + q) & 0xFF) << shift;
    }
    return static_cast<TColor>(result);
}
