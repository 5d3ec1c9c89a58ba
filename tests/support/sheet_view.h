// The sample's sheet as the running program's plan window shows it: the
// plan box's black frame gives the scale from sheet units to client pixels,
// so that a test can press at a point of the sheet.
#ifndef SHEET_TESTS_SUPPORT_SHEET_VIEW_H
#define SHEET_TESTS_SUPPORT_SHEET_VIEW_H

#include "sample_exchange.h"
#include "support/screen_image.h"

#include <windows.h>

#include <cmath>

namespace testing_support {

struct SheetView {
    RECT frame = {};
    float scaleX = 0, scaleY = 0;

    // The client point of a point of the sheet.
    POINT At(float x, float z) const
    {
        const float* box = sample_exchange::kPlanBoxRect;   // top, left, bottom, right
        return { frame.left + (LONG)std::lround((x - box[1]) * scaleX),
                 frame.top + (LONG)std::lround((z - box[0]) * scaleY) };
    }
};

// Reads the plan box's frame from the window as the screen shows it; false
// until the box is drawn with its proportions.
inline bool ReadSheet(HWND plan, SheetView* view)
{
    ScreenImage image;
    if (!image.Capture(plan) || !FindBlackFrame(image, &view->frame)) return false;
    const float* box = sample_exchange::kPlanBoxRect;
    view->scaleX = (view->frame.right - view->frame.left) / (box[3] - box[1]);
    view->scaleY = (view->frame.bottom - view->frame.top) / (box[2] - box[0]);
    const float ratio = view->scaleX / view->scaleY;
    return view->frame.right - view->frame.left > 100 && ratio > 0.95f && ratio < 1.05f;
}

}  // namespace testing_support

#endif
