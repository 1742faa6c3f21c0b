#pragma once

#include "classlib_export.h"

#include "Colors.h"

#include <cstdint>

namespace classlib {

// The colour a canvas fills and frames with. Every assignment counts as a change, so that the
// canvas knows to set its device context up again (background colour and mode).
class CLASSLIB_EXPORT TBrush {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // Grows with every assignment; the canvas compares it with the value it last saw.
    std::uint32_t ChangeCount() const { return FChangeCount; }

private:
    TColor FColor = clWhite;
    std::uint32_t FChangeCount = 0;
};

} // namespace classlib
