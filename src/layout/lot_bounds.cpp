// Sheetwright's lot follows the paper until the printer's paper size is
// known. The print manager builds its own ClampToLotBounds in place of this
// file: it keeps the lot of the sheet it was handed.
#include "layout/layout.h"

#include "model/model.h"

#include <cmath>

namespace {

const int16_t kLotSizeInMetres = 2;

}  // namespace

void ClampToLotBounds(DesignSettings* settings)
{
    if (!settings) return;
    if (!gPaperSizeKnown) {
        float width = settings->lotWidth, height = settings->lotDepth;
        if (settings->lotSizeUnit == kLotSizeInMetres) {
            width = MetresToInches(width);
            height = MetresToInches(height);
        } else {
            width = FeetToInches(width);
            height = FeetToInches(height);
        }
        width = std::fabs(width);
        height = std::fabs(height);
        settings->lotRect[kBoxTop] = -height;
        settings->lotRect[kBoxLeft] = -width;
        settings->lotRect[kBoxBottom] = height;
        settings->lotRect[kBoxRight] = width;
    }
    KeepViewCentreInLot(settings);
}
