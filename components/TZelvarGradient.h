#pragma once

#include "lumatip_export.h"

#include "graphics/Colors.h"
#include "graphics/DeviceContextHandle.h"
#include "objects/TNotifyEvent.h"
#include "objects/TPersistent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumatip {

using namespace classlib;

/// A linear colour gradient with any number of stops, described by one stored string and filling
/// a rectangle from left to right or from top to bottom. The string is parsed once, when it is
/// assigned, into two flat arrays, so drawing only reads them.
///
/// Stored string: an orientation character ("H" horizontal, anything else vertical), one skipped
/// character, the count, then count pairs of position (per mille) and colour; every field closed by
/// the delimiter byte 0x95. Anything after the last pair is ignored.
class LUMATIP_EXPORT TZelvarGradient : public TPersistent {
public:
    TZelvarGradient();
    ~TZelvarGradient() override;

    /// The text last assigned, byte for byte, whether or not it could be parsed.
    const std::string& StoredString() const { return FStoredString; }
    /// Stores, parses and notifies; raises ERangeError or EConvertError for a text it cannot read,
    /// leaving in place what was read before the failure.
    void SetStoredString(const std::string& text);

    /// One stop: its position in per mille of the extent and its colour.
    struct TStop {
        std::int32_t Position; ///< per mille of the extent, 0 to 1000
        TColor Color;          ///< the colour at Position; a negative value is a system colour
    };
    /// Sets orientation and stops directly, for a program that holds them as values rather than
    /// as text, and notifies once. StoredString keeps the text last assigned. Raises ERangeError
    /// for more than MaxCount stops, changing nothing.
    void SetStops(bool horizontal, const std::vector<TStop>& stops);

    /// Raised with the gradient as sender after each change of its stops or orientation.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    /// Sets the handler; an empty one raises nothing.
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

    /// Fills (left, top, right, bottom) of dc with one gradient fill per pair of neighbouring
    /// stops.
    void Draw(classlib::win32::HDC dc, std::int32_t left, std::int32_t top, std::int32_t right,
              std::int32_t bottom) const;

    /// Resizes both stop arrays, keeping the leading entries that fit.
    void SetCount(std::uint32_t count);

    /// True: the stops run from left to right; false: from top to bottom.
    bool Horizontal() const { return FHorizontal; }
    /// The number of stops.
    std::uint32_t Count() const { return FCount; }
    /// Stop `index`'s position in per mille; `index` below Count().
    std::int32_t Position(std::uint32_t index) const { return FPositions[index]; }
    /// Stop `index`'s colour; `index` below Count().
    TColor Color(std::uint32_t index) const { return FColors[index]; }

    /// The published properties: the stored string alone.
    TPublishedProperties Published() override;
    /// "TZelvarGradient", the class name a form file gives.
    std::string ClassName() const override { return "TZelvarGradient"; }

    /// The delimiter of the stored string, the bullet of the Windows single-byte code pages.
    static constexpr char Delimiter = '\x95';
    /// Stop positions are given in per mille of the rectangle's extent.
    static constexpr std::int64_t PositionScale = 1000;
    /// Far more stops than any gradient needs; a larger count is refused before anything is
    /// allocated.
    static constexpr std::int64_t MaxCount = 1 << 20;

private:
    void ParseStoredString(std::string s);
    void NotifyChange();

    bool FHorizontal = true;
    std::uint32_t FCount = 0;
    TNotifyEvent FOnChange;
    std::string FStoredString;
    std::unique_ptr<TColor[]> FColors;
    std::unique_ptr<std::int32_t[]> FPositions;
};

} // namespace lumatip
