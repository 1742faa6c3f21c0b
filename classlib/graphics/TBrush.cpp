#include "TBrush.h"

void TBrush::SetColor(TColor color) {
    FColor = color;
    ++FChangeCount;
}
