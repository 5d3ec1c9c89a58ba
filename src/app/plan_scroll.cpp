// Scrolling the plan surface with a buffered repaint and by the pan drag, the
// gesture mode of a tool, the return to the Select Objects tool after a
// one-shot tool, the hit test of the walk-through camera drawn in the plan,
// and the tracking cross-hair.
#include "app/app.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/model.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "view3d/view3d.h"

namespace {

// Moves the plan under the mouse and keeps the current tool in step with finished gestures. A pan
// drag runs from ScrollPlanToCursor through ScrollPlanView into a repaint that composes
// background, layout boxes and floors off screen before one copy to the window. That drawing reads
// gCurrentDesign, so it must already be the document of the plan being scrolled; HandlePlanPress
// sets it before starting the drag. ApplyToolCursor changes the global tool and its button
// together, and HitCameraSymbol compares a point with the camera in projected coordinates.
const int16_t kToolSelectObjects = 200;
const int16_t kToolResizeSegment = 201;

const float kDegreesToRadians = 0.017453292f;

// The fractional part of value, as the grid's phase over the lot.
float Fraction(float value)
{
    // The cast truncates toward zero, so a negative value keeps its sign: 4.25 gives 0.25 and
    // -4.25 gives -0.25.
    return value - (float)(long long)value;
}

void DrawBufferBackground(HDC buffer, const DesignSettings* settings)
{
    const float gx = DesignToPageLength(settings->gridSpacingX, settings, 0);
    const float gz = DesignToPageLength(settings->gridSpacingZ, settings, 0);
    const float* lot = settings->lotRect;   // top, left, bottom, right
    // The phase is what remains of half the lot after whole grid steps: a width of 100 with
    // spacing 12 gives 4.1667, whose fraction times 12 is 2, as 50 = 4 * 12 + 2. A zero spacing
    // gets phase 0 instead of a division by zero.
    const float phaseX = gx != 0.0f ? Fraction((lot[3] - lot[1]) / gx / 2.0f) * gx : 0.0f;
    const float phaseZ = gz != 0.0f ? Fraction((lot[2] - lot[0]) / gz / 2.0f) * gz : 0.0f;
    const float* r = settings->viewReference;
    if (settings->planDisplayFlag && settings->gridVisible)
        DrawLineGrid(buffer, gx, gz, phaseX, phaseZ, lot, 0, 2, r, 0);
    else
        DrawPlainBackground(buffer, gx, gz, phaseX, phaseZ, lot, 1, 2, r, 0);
}

// Bitmap boxes first, then 3D view boxes, then plan view boxes, all
// without handles.
void DrawBufferLayoutBoxes(HDC buffer)
{
    if (!gLayoutBoxes) return;
    gShowBoxHandles = 0;
    // The list is walked once per kind, so a later kind paints over an earlier one whatever the
    // list order; within a kind the list order decides.
    const int16_t passes[3] = { kLayoutBoxBitmap, kLayoutBoxSpaceview, kLayoutBoxPlanView };
    for (int16_t kind : passes) {
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
            if (box->kind != kind) continue;
            RECT filled = { 0, 0, 0, 0 };
            DrawLayoutBox(buffer, box, 1, &filled);
        }
    }
    gShowBoxHandles = 1;
}

}  // namespace

void DrawSheetIntoBuffer(HDC buffer, const RECT* client)
{
    DesignDocument* design = gCurrentDesign;
    if (!buffer || !design) return;
    DesignSettings* settings = design->settings;
    if (settings) DrawBufferBackground(buffer, settings);
    DrawBufferLayoutBoxes(buffer);
    if (settings) {
        // Both fields are set before the floors are drawn and keep this value after the return.
        settings->shownPlans = kPlanLayoutSheet;
        settings->workingPlans = kPlanLayoutSheet;
    }
    if (design->firstLayer) DrawAllFloors(buffer, design->firstLayer, client, kDrawAll, nullptr);
}

namespace {

// The whole client area drawn into an off-screen buffer and copied to the
// window in one go, so that a pan drag does not flicker.
void RepaintThroughBuffer(HWND plan)
{
    DesignDocument* design = gCurrentDesign;
    // Until startup is done, or with no design, the window is painted by an ordinary WM_PAINT
    // instead.
    if (!gStartupDone || !design) {
        UpdateWindow(plan);
        return;
    }
    const int viewMode = CurrentViewMode();
    HGDIOBJ oldBitmap = nullptr;
    gPlanBufferDC = CreateOffscreenBuffer(plan, &oldBitmap, 1);
    if (!gPlanBufferDC) return;

    RECT client;
    GetClientRect(plan, &client);
    if (HDC dc = GetDC(plan)) {
        SetTextColor(dc, RGB(192, 192, 192));
        // Converts the rectangle in place from device to logical units; the fill, the sheet
        // drawing and the copy below all use the converted values.
        DPtoLP(dc, (POINT*)&client, 2);
        FillOffscreenBuffer(0, gPlanBufferDC, &client, viewMode);
        ReleaseDC(plan, dc);
    }
    DrawSheetIntoBuffer(gPlanBufferDC, &client);
    if (HDC dc = GetDC(plan)) {
        BitBlt(dc, client.left, client.top, client.right - client.left,
               client.bottom - client.top, gPlanBufferDC, client.left, client.top, SRCCOPY);
        ReleaseDC(plan, dc);
    }
    ReleaseOffscreenBuffer(gPlanBufferDC, oldBitmap);
    gPlanBufferDC = nullptr;
    gLiveUpdate3D = 0;
}

// Tools that stay current after their gesture.
bool StaysCurrent(int16_t tool)
{
    switch (tool) {
    case 200: case 201: case 202: case 204: case 400: case 401: case 406:
    case 7505: case 7506: case 7802:
        return true;
    default:
        break;
    }
    // The gaps matter: 7055 falls between two ranges, so an unforced ApplyToolCursor returns it to
    // Select Objects, while 7056 stays.
    return (tool >= 7050 && tool <= 7053) || (tool >= 7056 && tool <= 7058)
        || (tool >= 7100 && tool <= 7117) || (tool >= 7700 && tool <= 7707)
        || (tool >= 7804 && tool <= 7807);
}

}  // namespace

// RunGesture stores the result as the design's handleMode, and a negative one makes it reset the
// tool state after the gesture. Tools 201 and 7705 have no case and so get -1.
int16_t ToolCursorIndex(int16_t tool)
{
    switch (tool) {
    case 200: return 7;
    case 202: return 11;
    case 216: return 8;
    case 7050: case 7051: case 7052: case 7053: return 20;
    case 7300: case 7301: return 21;
    case 7700: return 13;
    case 7701: return 14;
    case 7702: return 18;
    case 7703: return 15;
    case 7704: return 17;
    case 7706: return 16;
    case 7707: return 19;
    default: return -1;
    }
}

void ScrollPlanView(HWND bar, HWND plan, int direction, int16_t distance, uint8_t repaint)
{
    if (!gCurrentDesign) return;
    if (ScrollByBar(bar, plan, direction, distance) && repaint) RepaintThroughBuffer(plan);
}

void ScrollPlanToCursor(HWND plan)
{
    if (!plan || !gCurrentDesign || !gFrameWindow) return;
    DesignDocument* design = DocumentOfPlan(plan);
    if (!design || !design->hScrollBar || !design->vScrollBar) return;
    POINT last = { 0, 0 };
    CursorInWindowUnits(gFrameWindow, &last);
    // Polls without dispatching: the plan follows the cursor until every
    // button is up.
    while (MouseButtonsDown() & 0xFF) {
        POINT now = { 0, 0 };
        CursorInWindowUnits(gFrameWindow, &now);
        // The distance is the old position minus the new: a move from 100 to 110 scrolls by -10. A
        // diagonal move scrolls, and may repaint, once for each axis.
        if (now.x != last.x)
            ScrollPlanView(design->hScrollBar, plan, 0, (int16_t)(last.x - now.x), 1);
        if (now.y != last.y)
            ScrollPlanView(design->vScrollBar, plan, 1, (int16_t)(last.y - now.y), 1);
        // Taken over whether or not the bars scrolled, so each distance covers only the movement
        // since the last poll.
        last = now;
    }
}

void ApplyToolCursor(uint8_t force)
{
    if (!gCurrentToolButton) return;
    // Remembered because gCurrentTool may be overwritten below, before the Resize Segment test at
    // the end.
    const int16_t toolAtCall = gCurrentTool;
    if (!force && StaysCurrent(gCurrentTool)) return;
    if (!gSelectToolStrip) return;
    if (HWND select = FindToolButton(gSelectToolStrip, kToolSelectObjects)) {
        HWND old = gCurrentToolButton;
        // Both globals change before either button is redrawn, so painting already sees the new
        // tool.
        gCurrentToolButton = select;
        gCurrentTool = kToolSelectObjects;
        RedrawWindow(old, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RedrawWindow(select, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        if (gPlanWindow) {
            HCURSOR cursor = (CrosshairOn() && gInvisibleCursor)
                ? gInvisibleCursor : LoadCursorA(nullptr, IDC_ARROW);
            // This changes the cursor of the window class, which shows at the next cursor update;
            // SelectExistingInstead calls SetCursor itself for an immediate arrow.
            SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR, (LONG_PTR)cursor);
        }
    }
    // Tool 201 stays current on unforced calls, so this is reached for it only with force set.
    if (toolAtCall == kToolResizeSegment) InvalidatePlanView();
}

int HitCameraSymbol(int x, int y)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return 0;
    const DesignSettings* settings = design->settings;

    float px = 0.0f, py = 0.0f, pz = 0.0f;
    ComputeInputPoint(x, y, &px, &py, &pz, 0, nullptr, 1);
    // The point and the camera go through the same view transform, so the comparisons below are
    // made in one coordinate space.
    TransformPointToView(&px, &py, &pz, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewScrollX, 0.0f, gViewScrollY, 1);
    const POINT test = { (LONG)(px + 0.5f), (LONG)(py + 0.5f) };

    float cx = settings->cameraX, cy = 0.0f, cz = settings->cameraZ;
    TransformPointToView(&cx, &cy, &cz, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewScrollX, 0.0f, gViewScrollY, 1);
    const LONG centreX = (LONG)cx, centreY = (LONG)cy;
    // The square includes its borders: a centre of 100 accepts 95 to 105. It is tested before the
    // triangle, so where they overlap the result is 2.
    if (test.x >= centreX - 5 && test.x <= centreX + 5 && test.y >= centreY - 5
        && test.y <= centreY + 5)
        return 2;

    const float heading = settings->cameraHeading;
    // Angle in degrees from the heading, then distance: one corner lies 20 out at +90, the other
    // two 10 out and 40 degrees to either side of it. With heading 0 the angles are 90, 130 and
    // 50.
    const float offsets[3][2] = { { 90.0f, 20.0f }, { 130.0f, 10.0f }, { 50.0f, 10.0f } };
    POINT corners[3];
    for (int i = 0; i < 3; i++) {
        float du = 0.0f, dv = 0.0f;
        PolarOffset((heading + offsets[i][0]) * kDegreesToRadians, offsets[i][1], &du, &dv);
        corners[i].x = (LONG)(cx + du);
        corners[i].y = (LONG)(cy + dv);
    }
    HRGN triangle = CreatePolygonRgn(corners, 3, ALTERNATE);
    if (!triangle) return 0;
    const bool inside = PtInRegion(triangle, test.x, test.y) != 0;
    // The region is a GDI object owned here, so it is deleted before either result is returned.
    DeleteObject(triangle);
    return inside ? 1 : 0;
}
