/*
 * Every colour assignment, even of an unchanged colour, bumps the change count.
 */
#include "TBrush.h"

namespace classlib {

void TBrush::SetColor(TColor color) {
    FColor = color;
    ++FChangeCount;
}

} // namespace classlib
