// Snapview images: a picture standing upright in the design on the line
// between its two points. The plan draws the line; the 3D view draws the
// picture on a panel ("billboard") of the line's width and the image's
// height, which the image keeps in its kindData list and renews after
// every change.
#include "panes/panes.h"

#include "dialogs/dialogs.h"
#include "elements/elements.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A new image is 1440 page units wide and 30 feet high.
const float kNewImageHalfWidth = 720.0f;
const float kNewImageHeightInches = 360.0f;

DesignSettings* SettingsOfCurrentDesign()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

// The design point under the plan window's top-left corner, as a click
// there would give it (snapped to the grid when snapping is on).
void PointUnderPlanOrigin(float* point)
{
    POINT origin = { 0, 0 };
    if (gPlanWindow) {
        if (HDC dc = GetDC(gPlanWindow)) {
            DPtoLP(dc, &origin, 1);
            ReleaseDC(gPlanWindow, dc);
        }
    }
    point[0] = point[1] = point[2] = 0.0f;
    ComputeInputPoint(origin.x, origin.y, &point[0], &point[1], &point[2], 1, nullptr, 1);
}

}  // namespace

DesignObject* CreateSnapviewImageObject()
{
    DesignSettings* settings = SettingsOfCurrentDesign();
    FloorLayer* floor = settings ? gCurrentDesign->workingFloor : nullptr;
    if (!floor) return nullptr;
    float centre[3];
    PointUnderPlanOrigin(centre);
    const float points[6] = { centre[0] - kNewImageHalfWidth, centre[1], centre[2],
                              centre[0] + kNewImageHalfWidth, centre[1], centre[2] };
    const float zeros[6] = {};
    DesignObject* image = CreateOpenPolyline(points, nullptr, zeros, zeros, nullptr, nullptr, 2,
                                             floor, 1);
    if (!image) return nullptr;
    image->kind = kKindPhotoImage;
    image->planMask = settings->workingPlans;
    image->rotation = DesignToPageLength(kNewImageHeightInches, settings, 0);
    GiveNewCustomTextureId(image);
    RebuildSnapviewImage3D(image);
    return image;
}

void ChooseSnapviewImageFile(DesignObject* image)
{
    DesignSettings* settings = SettingsOfCurrentDesign();
    if (!image || !settings || image->kind != kKindPhotoImage) return;
    // The buffers are as long as the open dialog is told they are.
    char chosen[kSharedPathSize] = "*.BMP";
    char title[kSharedPathSize] = "";
    InitLayoutImageOpenDialog(gFrameWindow);
    if (!ChooseFileToOpen(gFrameWindow, chosen, title)) return;
    if (chosen[0]) {
        char* path = _strdup(chosen);
        if (path) {
            free(image->image);
            image->image = path;
            // A new picture takes a new texture: the old one stays with
            // the old picture.
            GiveNewCustomTextureId(image);
            RebuildSnapviewImage3D(image);
            RefreshObject3D(image);
        }
    }
    EditSnapviewProperties(image, settings);
}

namespace {

float gImageToolStart[3];

// The current point of the placing drag: with Shift only the larger of its
// two offsets from the start in the view's plane is kept.
void ImageToolPoint(float x, float y, float z, float* point)
{
    point[0] = x;
    point[1] = y;
    point[2] = z;
    if (!(gToolInput.modifierFlags & kModifierShift)) return;
    int a = 0, b = 2;
    ViewPlaneAxes(SettingsOfCurrentDesign()->viewKind, &a, &b);
    if (std::fabs(point[a] - gImageToolStart[a]) > std::fabs(point[b] - gImageToolStart[b]))
        point[b] = gImageToolStart[b];
    else
        point[a] = gImageToolStart[a];
}

}  // namespace

void SnapviewImageToolHandler(float x, float y, float z, int16_t phase)
{
    DesignSettings* settings = SettingsOfCurrentDesign();
    if (!settings) return;
    if (phase == 1) {
        gImageToolStart[0] = x;
        gImageToolStart[1] = y;
        gImageToolStart[2] = z;
    }
    float end[3];
    ImageToolPoint(x, y, z, end);
    if (gPlanWindow) {
        if (HDC dc = GetDC(gPlanWindow)) {
            DrawClippedLine(dc, gImageToolStart[0], gImageToolStart[1], gImageToolStart[2], end[0],
                            end[1], end[2], 1);
            ReleaseDC(gPlanWindow, dc);
        }
    }
    if (phase != 3) return;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    if (!floor || SameInputPoint(gImageToolStart, end)) {
        EndPlanGesture();
        return;
    }
    const float points[6] = { gImageToolStart[0], gImageToolStart[1], gImageToolStart[2],
                              end[0], end[1], end[2] };
    const float zeros[6] = {};
    DesignObject* image =
        CreateOpenPolyline(points, nullptr, zeros, zeros, nullptr, nullptr, 2, floor, 1);
    if (image) {
        image->kind = kKindPhotoImage;
        image->planMask = settings->workingPlans;
        gToolInput.pendingObject = image;
        gToolInput.pendingObjectFlag = 1;
        // The image's box in the plan, grown by 5 pixels for its line.
        float box[4] = { 32000.0f, 32000.0f, -32000.0f, -32000.0f };
        GrowViewBoxByObjectBox(image, 0, box, 0, 0);
        RECT area = { (LONG)box[kBoxLeft], (LONG)box[kBoxTop], (LONG)box[kBoxRight],
                      (LONG)box[kBoxBottom] };
        if (gPlanWindow) {
            if (HDC dc = GetDC(gPlanWindow)) {
                LPtoDP(dc, (POINT*)&area, 2);
                ReleaseDC(gPlanWindow, dc);
            }
            InflateRect(&area, 5, 5);
            InvalidateRect(gPlanWindow, &area, TRUE);
        }
        RebuildSnapviewImage3D(image);
        RebuildObject3D(image);
    }
    EndPlanGesture();
}
