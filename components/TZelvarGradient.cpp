/*
 * Turns a stored gradient string into two parallel arrays of stop positions and colours, and draws
 * them as a chain of two-vertex GDI gradient fills. SetStoredString keeps the text and then parses
 * it into FHorizontal, FCount, FPositions and FColors; SetStops fills the same fields directly.
 * Draw only reads those arrays, and every change ends in NotifyChange, which calls the OnChange
 * handler if one is set.
 */
#include "TZelvarGradient.h"

#include "graphics/GradientFill.h"
#include "strings/AnsiStrings.h"
#include "strings/Exceptions.h"
#include "strings/StrToInt.h"

#include <algorithm>
#include <limits>

namespace lumatip {

using namespace classlib::win32;

namespace {

constexpr std::uint32_t DefaultCount = 2;
constexpr std::uint32_t ChannelShift = 8; // 8-bit channel to the 16-bit vertex channel

// Position of the first delimiter at or after the 1-based `from`; reading past the end of `s`
// raises ERangeError, as the character access is range-checked.
int findDelimiter(const std::string& s, int from) {
    // `from` and the returned position are 1-based, the same as AnsiStrings::CharAt and Copy use.
    int k = from;
    while (AnsiStrings::CharAt(s, k) != TZelvarGradient::Delimiter)
        ++k;
    return k;
}

// The integer field that starts at the 1-based `from`; moves `from` behind its delimiter.
std::int32_t readField(const std::string& s, int& from) {
    const int p = findDelimiter(s, from);
    // Reads the characters between `from` and the delimiter, so "12\x95" read from 1 gives p = 3,
    // the value 12 and a new `from` of 4; StrToInt raises for a field that is not a number.
    const std::int32_t value = StrToInt(AnsiStrings::Copy(s, from, p - from));
    from = p + 1;
    return value;
}

// C++ division truncates toward zero, so a non-zero remainder with operands of opposite sign moves
// the quotient down by one: -7 / 2 gives -3, then -4. The result is clamped into int32.
std::int32_t floorDiv(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    if (numerator % denominator != 0 && (numerator < 0) != (denominator < 0))
        --quotient;
    quotient = std::clamp<std::int64_t>(quotient, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(quotient);
}

// Keeps the sum of an int32 edge and an int32 offset inside the int32 coordinates a TRIVERTEX
// takes.
std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void setVertexColor(TRIVERTEX& vertex, TColor color) {
    // ColorToRGB gives red in the low byte, green in the next and blue in the third; shifting each
    // 8-bit channel by eight bits turns 0xFF into 0xFF00 on the 16-bit vertex scale.
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    vertex.Red = static_cast<std::uint16_t>((rgb & 0xFF) << ChannelShift);
    vertex.Green = static_cast<std::uint16_t>(((rgb >> 8) & 0xFF) << ChannelShift);
    vertex.Blue = static_cast<std::uint16_t>(((rgb >> 16) & 0xFF) << ChannelShift);
    vertex.Alpha = 0;
}

} // namespace

// Starts with two black stops at 0 and 1000 per mille, running horizontally.
TZelvarGradient::TZelvarGradient() {
    SetCount(DefaultCount);
    FPositions[0] = 0;
    FColors[0] = clBlack;
    FPositions[1] = static_cast<std::int32_t>(PositionScale);
    FColors[1] = clBlack;
    FHorizontal = true;
}

TZelvarGradient::~TZelvarGradient() = default;

// Both new arrays come from make_unique, which value-initialises them, so entries past the kept
// ones start zeroed. A count of 0 leaves both pointers null.
void TZelvarGradient::SetCount(std::uint32_t count) {
    std::unique_ptr<TColor[]> colors;
    std::unique_ptr<std::int32_t[]> positions;
    if (count > 0) {
        colors = std::make_unique<TColor[]>(count);
        positions = std::make_unique<std::int32_t[]>(count);
        // min(count, FCount) keeps the leading entries that fit: going from 3 stops to 5 copies
        // all 3, and going from 5 to 2 copies the first 2.
        const std::uint32_t kept = std::min(count, FCount);
        std::copy_n(FColors.get(), kept, colors.get());
        std::copy_n(FPositions.get(), kept, positions.get());
    }
    FColors = std::move(colors);
    FPositions = std::move(positions);
    FCount = count;
}

void TZelvarGradient::SetStoredString(const std::string& text) {
    // The text is stored before parsing, so it stays even if ParseStoredString raises; the parser
    // works on its own copy.
    FStoredString = text;
    ParseStoredString(FStoredString);
    NotifyChange();
}

void TZelvarGradient::SetStops(bool horizontal, const std::vector<TStop>& stops) {
    // The size is checked before anything is assigned, so a refused call leaves orientation and
    // stops unchanged.
    if (static_cast<std::int64_t>(stops.size()) > MaxCount)
        throw ERangeError("Gradient stop count " + std::to_string(stops.size()) +
                          " is out of range (0.." + std::to_string(MaxCount) + ")");
    FHorizontal = horizontal;
    SetCount(static_cast<std::uint32_t>(stops.size()));
    for (std::uint32_t i = 0; i < FCount; ++i) {
        FPositions[i] = stops[i].Position;
        FColors[i] = stops[i].Color;
    }
    NotifyChange();
}

// An empty string changes nothing, but the handler is still called.
void TZelvarGradient::ParseStoredString(std::string s) {
    if (!s.empty()) {
        FHorizontal = s[0] == 'H';
        // Removes the orientation character and the one after it; the 1-based reading starts at
        // the count.
        AnsiStrings::Delete(s, 1, 2);
        int from = 1;
        const std::int32_t count = readField(s, from);
        if (count < 0 || count > MaxCount)
            throw ERangeError("Gradient stop count " + std::to_string(count) +
                              " is out of range (0.." + std::to_string(MaxCount) + ")");
        // Every stop takes several characters, so a count above the characters left can never be
        // read: refused before the stops are resized, so a short text never allocates much.
        const auto left = static_cast<std::int64_t>(s.size()) - (from - 1);
        // After "H?3\x95..." has lost its first two characters and the count has been read, `from`
        // is 3, so left is the size minus 2.
        if (count > left)
            throw ERangeError("Gradient stop count " + std::to_string(count) +
                              " is more than the " + std::to_string(left) +
                              " characters after it can hold");
        SetCount(static_cast<std::uint32_t>(count));
        // If a field fails part-way, the stops read so far keep their new values, and the rest
        // keep what SetCount left in them.
        for (std::uint32_t i = 0; i < FCount; ++i) {
            FPositions[i] = readField(s, from);
            FColors[i] = readField(s, from);
        }
    }
    NotifyChange();
}

void TZelvarGradient::NotifyChange() {
    if (FOnChange)
        FOnChange(this);
}

void TZelvarGradient::Draw(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom) const {
    // The extent is computed in 64 bits, so right - left cannot overflow even for extreme
    // coordinates.
    const std::int64_t extent =
        FHorizontal ? std::int64_t{right} - left : std::int64_t{bottom} - top;
    const std::uint32_t mode = FHorizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V;
    const GRADIENT_RECT mesh{0, 1};
    // With fewer than two stops the loop runs zero times, and nothing is drawn.
    for (std::uint32_t i = 0; i + 1 < FCount; ++i) {
        // With an extent of 200 and positions 0, 500 and 1000, d is 0, 100 and 200. That gives two
        // fills, left..left+100 and left+100..left+200.
        const std::int32_t d0 = floorDiv(std::int64_t{FPositions[i]} * extent, PositionScale);
        const std::int32_t d1 = floorDiv(std::int64_t{FPositions[i + 1]} * extent, PositionScale);
        TRIVERTEX vertices[2];
        if (FHorizontal) {
            vertices[0].x = clampToInt32(std::int64_t{left} + d0);
            vertices[0].y = top;
            vertices[1].x = clampToInt32(std::int64_t{left} + d1);
            vertices[1].y = bottom;
        } else {
            vertices[0].x = left;
            vertices[0].y = clampToInt32(std::int64_t{top} + d0);
            vertices[1].x = right;
            vertices[1].y = clampToInt32(std::int64_t{top} + d1);
        }
        setVertexColor(vertices[0], FColors[i]);
        setVertexColor(vertices[1], FColors[i + 1]);
        // The mesh {0, 1} joins the first and second vertex as the opposite corners of one
        // rectangle.
        GdiGradientFill(dc, vertices, 2, &mesh, 1, mode);
    }
}

TPublishedProperties TZelvarGradient::Published() {
    TPublishedProperties properties;
    // A form file that sets StoredString goes through SetStoredString, so the text is parsed as it
    // loads.
    properties.Value("StoredString",
                     [this](const TPropertyValue& v) { SetStoredString(v.AsString()); });
    return properties;
}

} // namespace lumatip
