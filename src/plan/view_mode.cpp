// The plan window's view: its camera angles, the view mode that names the
// current view, and centring the lot in the plan window.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/model.h"

// Derives the name of the current view from shared camera angles and perspective settings, and
// puts that state back to plan. CurrentViewMode only reads it; ResetToPlanViewState sets the
// angles, the perspective flag and viewKind together so that they agree. CenterPlanView resets the
// eye and view reference, then moves the window origin to centre the lot.
float gViewPitch = 90.0f;
float gViewHeading = 0.0f;

namespace {

int16_t RoundAngle(float degrees)
{
    return RoundToDevice(degrees);
}

// A window origin from floats: truncated toward zero, held to 16 bits.
int TruncateOrigin(float value)
{
    // NaN is the one value unequal to itself; it would pass both range tests and make the cast
    // undefined.
    if (!(value == value)) return 0;
    if (value > 32767.0f) return 32767;
    if (value < -32768.0f) return -32768;
    return (int)value;
}

}  // namespace

ViewMode CurrentViewMode()
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return kViewNone;
    if (gViewPerspective) {
        if (gPerspectiveScale == 6.0f) return kViewProjected;
        if (gPerspectiveScale == 1.0f) return kViewProjectedFlat;
        return kViewNone;
    }
    // The angles are compared as whole degrees, so small float errors do not hide a named view. A
    // heading of 360 is not folded to 0 and gives kViewOther.
    int16_t pitch = RoundAngle(gViewPitch);
    int16_t heading = RoundAngle(gViewHeading);
    if (pitch == 90 && heading == 0) return kViewPlan;
    if (pitch == 0) {
        switch (heading) {
        case 270: return kViewLeft;
        case 90: return kViewRight;
        case 0: return kViewFront;
        case 180: return kViewBack;
        default: break;
        }
    }
    return kViewOther;
}

void ResetPlanViewOffset()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !gPlanWindow || !design->workingFloor || !design->settings) return;
    gViewEye[1] = 0.0f;
    design->settings->viewReference[1] = 0.0f;
}

void CenterPlanView()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !gPlanWindow || !design->settings) return;
    DesignSettings* settings = design->settings;
    settings->viewReference[0] = settings->lotRect[kBoxRight];
    settings->viewReference[2] = settings->lotRect[kBoxTop];
    gViewEye[0] = 0.0f;
    gViewEye[2] = 0.0f;
    ResetPlanViewOffset();

    RECT client = { 0, 0, 0, 0 };
    GetClientRect(gPlanWindow, &client);
    if (HDC dc = GetDC(gPlanWindow)) {
        float top = settings->lotRect[kBoxTop], left = settings->lotRect[kBoxLeft];
        float bottom = settings->lotRect[kBoxBottom], right = settings->lotRect[kBoxRight];
        // A lot from 0 to 1000 in a client area 600 wide gives 200; a client area wider than the
        // lot puts the origin before its left side.
        float x = left + (right - left - (float)client.right) / 2.0f;
        float y = top + (bottom - top - (float)client.bottom) / 2.0f;
        SetViewOrigin(dc, TruncateOrigin(x), TruncateOrigin(y));
        ReleaseDC(gPlanWindow, dc);
    }
    if (design->hScrollBar && design->vScrollBar)
        UpdatePlanScrollBars(design->hScrollBar, design->vScrollBar);
    InvalidateRect(gPlanWindow, &client, TRUE);
}

ViewMode ResetToPlanViewState(uint8_t* changed)
{
    if (changed) *changed = 0;
    if (!gCurrentDesign || !gCurrentDesign->settings) return kViewNone;
    gViewPerspective = 0;
    gCurrentDesign->settings->viewKind = 2;
    // Read before the angles are overwritten. Only the angles count: leaving perspective alone
    // does not set changed.
    bool wasPlan = RoundAngle(gViewPitch) == 90 && RoundAngle(gViewHeading) == 0;
    gViewPitch = 90.0f;
    gViewHeading = 0.0f;
    if (changed && !wasPlan) *changed = 1;
    return kViewPlan;
}
