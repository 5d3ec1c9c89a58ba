// The CAD polygon and curve tools: the release of the first click starts a
// working outline, each further left click adds a point, and a right click,
// a double click or a key ends the input (near the first point: closed).
// The outline then becomes one CAD shape.
#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Gathers a figure in a nested input loop and makes one CAD shape of it. PolygonCurveToolHandler
// acts only in phase 3: it starts a working outline at gReleasePoint and hands control to
// RunOutlineInput, which follows the pointer until the outline ends or the program quits. The
// handler then copies points and tangents out, frees the working outline and gives the copies to
// FinishCadShape, with a count of 0 when the input was given up. The handler owns the outline
// throughout; the loop only changes it.
const int16_t kCurveTool = 7707;
const int32_t kPolygonSubkind = 3;
const int32_t kCurveSubkind = 7;
const float kCloseDistanceWithoutGrid = 10.0f;

bool SamePoint(const float* a, const float* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// With Shift the point keeps only the larger of its two in-plane offsets
// from the last fixed point.
void KeepLargerOffset(int16_t plane, const float* fixed, float* q)
{
    // Offsets of 30 and 12 along the two axes become 30 and 0. Equal offsets take the else branch,
    // so then the second axis is the one that keeps its offset.
    int a = 0, b = 2;
    ViewPlaneAxes(plane, &a, &b);
    if (std::fabs(q[a] - fixed[a]) > std::fabs(q[b] - fixed[b])) q[b] = fixed[b];
    else q[a] = fixed[a];
}

void DrawRubberLine(HDC dc, const float* from, const float* to)
{
    DrawClippedLine(dc, from[0], from[1], from[2], to[0], to[1], to[2], 1);
}

// The outline grown by one point (mode 2) or completed (mode 3).
DesignObject* GrowOutline(bool curve, DesignObject* outline, const float* p, FloorLayer* floor,
                          int16_t mode, int16_t plane)
{
    return curve ? CreateCurveObject(outline, p[0], p[1], p[2], floor, mode, 1, plane)
                 : CreatePolylineObject(outline, p[0], p[1], p[2], floor, mode, 1);
}

// Follows the pointer from the first point until the input ends; false when
// it was given up (the program closing).
bool RunOutlineInput(DesignObject* outline, bool curve, const float* first, POINT firstWindow,
                     FloorLayer* floor, const DesignSettings* settings)
{
    const int16_t plane = settings->viewKind;
    HDC dc = GetDC(gPlanWindow);
    // fixed is the point set last, previous the one before it and q the free end of the rubber
    // line. All start at the first point, so the first erase in the loop repeats a line of no
    // length.
    float fixed[3], previous[3], q[3];
    memcpy(fixed, first, sizeof fixed);
    memcpy(previous, first, sizeof previous);
    memcpy(q, first, sizeof q);
    POINT last = { INT_MIN, INT_MIN };
    bool force = false;
    bool given = true;
    for (;;) {
        MSG message = {};
        const bool reported = IsClickOrKeyPending(&message);
        if (!reported) {
            if (message.message == WM_QUIT) {
                given = false;
                break;
            }
            POINT cursor = { 0, 0 };
            CursorInPlanUnits(&cursor);
            const bool changed = ModifierKeysChanged();
            // A still pointer is worked out again when a modifier key changed or Tab switched the
            // snap mode, since either can move the point that the same cursor position gives.
            if (cursor.x == last.x && cursor.y == last.y && !changed && !force) {
                // Nothing to follow: wait for input rather than spin.
                if (!message.message)
                    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                continue;
            }
            last = cursor;
            force = false;
            ReadModifierKeys();
            float next[3] = { 0.0f, 0.0f, 0.0f };
            ComputeInputPoint(cursor.x, cursor.y, &next[0], &next[1], &next[2], 1, nullptr, 1);
            ConstrainToViewPlane(fixed, next);
            if (gToolInput.modifierFlags & kModifierShift) KeepLargerOffset(plane, fixed, next);
            if (dc) {
                // The first call repeats the line on screen to erase it, the second draws the new
                // one. q must keep the old end until both are done.
                DrawRubberLine(dc, fixed, q);
                DrawRubberLine(dc, fixed, next);
            }
            memcpy(q, next, sizeof q);
            if (AutoScrollPlanView(gPlanWindow, cursor.x, cursor.y))
                PostMessageA(gPlanWindow, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
            continue;
        }
        if (message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
            CycleSnapMode();
            force = true;
            continue;
        }
        // Shift only constrains the point, so pressing it must not count as the key that ends the
        // outline.
        if (message.message == WM_KEYDOWN && message.wParam == VK_SHIFT) continue;

        // previous has to take the old fixed point before fixed is overwritten. The new point is
        // the end of the rubber line as last drawn, not one computed from the click.
        memcpy(previous, fixed, sizeof previous);
        memcpy(fixed, q, sizeof fixed);
        POINT cursor = { 0, 0 };
        CursorInPlanUnits(&cursor);
        const float fromFirst = Distance2D((float)firstWindow.x, (float)firstWindow.y,
                                           (float)cursor.x, (float)cursor.y);
        // With grid snapping the limit is the smaller grid spacing in page units plus 1. A spacing
        // that converts to 24 gives 25, and since the test below is strict, a cursor exactly 25
        // away does not count as near.
        const float closeDistance =
            settings->snapToGrid
                ? DesignToPageLength(std::min(settings->gridSpacingX, settings->gridSpacingZ),
                                     settings, 1)
                      + 1.0f
                : kCloseDistanceWithoutGrid;
        // While the outline has fewer than two points, a right click or another key adds a point
        // too instead of ending the input. A point equal to the last one is not added again.
        if (message.message == WM_LBUTTONDOWN || CountOutlinePoints(outline) < 2) {
            if (!SamePoint(fixed, previous)) {
                GrowOutline(curve, outline, fixed, floor, 2, plane);
                if (dc) {
                    RECT client;
                    GetClientRect(gPlanWindow, &client);
                    const int mode = SetROP2(dc, R2_COPYPEN);
                    DrawObject(dc, outline, &client, kDrawAll, nullptr);
                    SetROP2(dc, mode);
                }
            }
            continue;
        }
        outline->kind = kKindOpenPolyline;
        outline->closed = 0;
        if (fromFirst < closeDistance) {
            FreeObjectSegment(outline, LastOutlinePoint(outline));
            outline->kind = kKindClosedPolygon;
            outline->closed = 1;
            if (dc) {
                const int mode = SetROP2(dc, R2_COPYPEN);
                HGDIOBJ pen = SelectObject(dc, GetStockObject(WHITE_PEN));
                DrawRubberLine(dc, previous, fixed);
                SelectObject(dc, GetStockObject(BLACK_PEN));
                (void)pen;
                SetROP2(dc, mode);
            }
        }
        GrowOutline(curve, outline, fixed, floor, 3, plane);
        break;
    }
    if (dc) ReleaseDC(gPlanWindow, dc);
    return given;
}

}  // namespace

void PolygonCurveToolHandler(int windowX, int windowY, float, float, float, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || phase != 3) return;
    const DesignSettings* settings = design->settings;
    const bool curve = gCurrentTool == kCurveTool;
    FloorLayer* floor = design->workingFloor;
    float first[3];
    memcpy(first, gReleasePoint, sizeof first);
    DesignObject* outline =
        floor && gPlanWindow ? GrowOutline(curve, nullptr, first, floor, 1, settings->viewKind)
                             : nullptr;
    const int doubleClickTime = ReadDoubleClickTime();
    bool given = false;
    if (outline) given = RunOutlineInput(outline, curve, first, { windowX, windowY }, floor,
                                         settings);

    std::vector<float> points, in, out;
    bool closed = false;
    if (outline) {
        for (const ObjectSegment* s = outline->firstSegment; s; s = s->next) {
            points.insert(points.end(), s->point, s->point + 3);
            in.insert(in.end(), s->inTangent, s->inTangent + 3);
            out.insert(out.end(), s->outTangent, s->outTangent + 3);
        }
        // Ending near the first point closes the figure, and so does the tool's own setting. Both
        // settings start at 1, so an outline ended far from its first point is closed as well
        // until the setting is cleared.
        closed = outline->closed || (curve ? gCurveClosed : gPolygonClosed);
        // The working outline is never left behind, also when no shape can
        // be made of it.
        FreeDesignObject(outline);
    }
    if (given) DiscardInputFor(doubleClickTime);
    const int32_t count = given ? (int32_t)(points.size() / 3) : 0;
    DesignObject* shape = FinishCadShape(curve ? kCurveSubkind : kPolygonSubkind, points.data(),
                                         in.data(), out.data(), count, closed);
    if (shape && curve && closed) {
        // Smoothing reshapes the spans between the points, so the bounds are computed again after
        // it. FinishCadShape invalidated the area of the unsmoothed shape; the repaint below
        // covers the rest.
        SmoothObjectOutline(shape);
        UpdateObjectBounds(shape);
    }
    if (outline) InvalidatePlanView();
}
