// Click-by-click outline input for the area and outline tools: from the
// release of the first click the loop takes the mouse, draws a rubber line
// with its live dimensions from the last corner to the pointer, adds a
// corner at every left click and ends when the outline is closed near its
// first point or finished by a right click, a double click or a key.
#include "input/input.h"

#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

const int16_t kWidePenKind = 54;
const float kSameCornerDistance = 20.0f;
const float kCloseDistance = 10.0f;

// The snap mode's sticky flag as it was before the gesture forced it.
uint8_t gSavedSnapSticky = 0;

// The live dimensions of the segment from the last corner to the pointer as
// they stand on the plan (drawn inverted: drawn again they are gone).
struct LiveDimensions {
    float a[2] = {}, b[2] = {};
    bool main = false;
    bool components = false;
};

void DrawMainDimension(HDC dc, const float* a, const float* b)
{
    DrawDimensionLine(dc, a[0], a[1], b[0], b[1], a[0], a[1], b[0], b[1], 1, 5.0f, 1, 0, 5.0f, 0,
                      nullptr);
}

void DrawComponentDimensions(HDC dc, const float* a, const float* b)
{
    DrawDimensionLine(dc, a[0], a[1], b[0], a[1], a[0], a[1], b[0], a[1], 1, 5.0f, 1, 0, 5.0f, 0,
                      nullptr);
    DrawDimensionLine(dc, b[0], a[1], b[0], b[1], b[0], a[1], b[0], b[1], 1, 5.0f, 1, 0, 5.0f, 0,
                      nullptr);
}

// The segment is neither horizontal nor vertical when its rounded ends
// differ in both x and z.
bool IsSlanted(const float* a, const float* b)
{
    return std::lround(a[0]) != std::lround(b[0]) && std::lround(a[1]) != std::lround(b[1]);
}

void EraseComponents(HDC dc, LiveDimensions& live)
{
    if (live.components) DrawComponentDimensions(dc, live.a, live.b);
    live.components = false;
}

void EraseDimensions(HDC dc, LiveDimensions& live)
{
    EraseComponents(dc, live);
    if (live.main) DrawMainDimension(dc, live.a, live.b);
    live.main = false;
}

void DrawDimensions(HDC dc, LiveDimensions& live, const float* from, const float* to)
{
    live.a[0] = from[0];
    live.a[1] = from[2];
    live.b[0] = to[0];
    live.b[1] = to[2];
    DrawMainDimension(dc, live.a, live.b);
    live.main = true;
    if (IsSlanted(live.a, live.b)) {
        DrawComponentDimensions(dc, live.a, live.b);
        live.components = true;
    }
}

void DrawRubberLine(HDC dc, const float* from, const float* to)
{
    DrawClippedLine(dc, from[0], from[1], from[2], to[0], to[1], to[2], 1);
}

bool WithinOnEveryAxis(const float* a, const float* b, float distance)
{
    return std::fabs(a[0] - b[0]) < distance && std::fabs(a[1] - b[1]) < distance
        && std::fabs(a[2] - b[2]) < distance;
}

// The outline as the loop builds it, with what it keeps on the plan.
struct OutlineInput {
    HDC dc = nullptr;
    const DesignSettings* settings = nullptr;
    FloorLayer* floor = nullptr;
    DesignObject* outline = nullptr;
    bool curved = false;
    bool closed = false;
    bool guides = false;
    float first[3] = {};
    float last[3] = {};       // the last corner
    float point[3] = {};      // the last point computed from the pointer
    bool rubber = false;      // the rubber line last corner - point is drawn
    bool scrolled = false;    // the previous poll scrolled the plan
    POINT cursor = { INT_MIN, INT_MIN };
    LiveDimensions live;
};

void DrawOutline(OutlineInput& in)
{
    RECT client;
    GetClientRect(gPlanWindow, &client);
    DPtoLP(in.dc, (POINT*)&client, 2);
    DrawObject(in.dc, in.outline, &client, kDrawXor, nullptr);
}

// Follows the pointer: the point under it, the rubber line, the length
// readout and the live dimensions drawn afresh.
void FollowPointer(OutlineInput& in, POINT cursor)
{
    in.cursor = cursor;
    ReadModifierKeys();
    float p[3] = { 0.0f, 0.0f, 0.0f };
    ComputeInputPoint(cursor.x, cursor.y, &p[0], &p[1], &p[2], 1, nullptr, 1);
    ConstrainToViewPlane(p, p);
    if (in.guides) DrawGuideLines(in.point[0], in.point[1], in.point[2]);
    if (in.rubber) DrawRubberLine(in.dc, in.last, in.point);
    in.rubber = false;
    if (in.scrolled) {
        // The repaint takes away everything drawn inverted.
        RedrawWindow(gPlanWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
        if (in.guides) DrawTrackedPointMarker();
        in.live = LiveDimensions();
        in.scrolled = false;
    } else {
        const int mode = SetROP2(in.dc, R2_COPYPEN);
        in.scrolled = AutoScrollPlanView(gPlanWindow, cursor.x, cursor.y) != 0;
        SetROP2(in.dc, mode);
    }
    memcpy(in.point, p, sizeof in.point);
    SetROP2(in.dc, R2_NOTXORPEN);
    if (in.guides) DrawGuideLines(p[0], p[1], p[2]);
    DrawRubberLine(in.dc, in.last, p);
    in.rubber = true;
    const float length = Distance2D(in.last[0], in.last[2], p[0], p[2]);
    ShowLengthReadout(PageToDesignLength(length, in.settings, 1));
    EraseDimensions(in.dc, in.live);
    DrawDimensions(in.dc, in.live, in.last, p);
}

enum class Ending { Continue, Finished, GivenUp };

// One click or key that ended the wait.
Ending TakeCorner(OutlineInput& in, const MSG& message)
{
    EraseComponents(in.dc, in.live);
    // The main dimension stays on the plan until it is repainted, except
    // along a curve, whose smoothing moves the segment.
    if (in.curved) EraseDimensions(in.dc, in.live);
    in.live.main = false;
    float corner[3];
    memcpy(corner, in.point, sizeof corner);
    memcpy(gAnchorPoint, corner, sizeof corner);
    if (in.rubber) DrawRubberLine(in.dc, in.last, corner);
    in.rubber = false;

    const int32_t count = CountOutlinePoints(in.outline);
    if (message.message == WM_LBUTTONDOWN || count < 2) {
        if (WithinOnEveryAxis(corner, in.last, kSameCornerDistance)) return Ending::Continue;
        const float zoom = in.settings->viewZoom;
        const float fromFirst = Distance2D(corner[0], corner[2], in.first[0], in.first[2]) * zoom;
        if (fromFirst >= kCloseDistance) {
            DrawOutline(in);
            CreatePolylineObject(in.outline, corner[0], corner[1], corner[2], in.floor, 2, 1);
            if (in.curved) SmoothObjectOutline(in.outline);
            if (in.scrolled) {
                // The background is painted without the outline, which is
                // then drawn inverted on it.
                const PlanMask mask = in.outline->planMask;
                in.outline->planMask = 0;
                RedrawWindow(gPlanWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
                in.outline->planMask = mask;
                in.live = LiveDimensions();
            }
            DrawOutline(in);
            ShowLengthReadout(0.0f);
            memcpy(in.last, corner, sizeof in.last);
            return Ending::Continue;
        }
        if (in.closed) {
            in.outline->kind = kKindClosedPolygon;
            in.outline->closed = 1;
        } else {
            CreatePolylineObject(in.outline, corner[0], corner[1], corner[2], in.floor, 2, 1);
            in.outline->kind = kKindOpenPolyline;
            in.outline->closed = 0;
        }
        return Ending::Finished;
    }
    in.outline->kind = in.closed ? kKindClosedPolygon : kKindOpenPolyline;
    in.outline->closed = in.closed ? 1 : 0;
    return Ending::Finished;
}

// The modal loop; false when the input was given up (Escape, or the
// program closing).
bool RunCornerLoop(OutlineInput& in)
{
    for (;;) {
        MSG message = {};
        if (!IsClickOrKeyPendingNoTab(&message)) {
            if (message.message == WM_QUIT) return false;
            bool force = false;
            if (message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
                // The key's release is taken with it.
                MSG release = {};
                if (GetMessageA(&release, nullptr, 0, 0) <= 0) {
                    PostQuitMessage((int)release.wParam);
                    return false;
                }
                const uint8_t allowed = gSnapKeyboardFlag;
                gSnapKeyboardFlag = 1;
                CycleSnapMode();
                gSnapKeyboardFlag = allowed;
                force = true;
            }
            POINT cursor = { 0, 0 };
            CursorInPlanUnits(&cursor);
            const bool moved = cursor.x != in.cursor.x || cursor.y != in.cursor.y;
            if (moved || force || ModifierKeysChanged() || gPlanRepaintPending || in.scrolled) {
                FollowPointer(in, cursor);
            } else if (!message.message) {
                // Nothing to follow: wait for input rather than spin.
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            }
            continue;
        }
        if (message.message == WM_KEYDOWN && message.wParam == VK_SHIFT) continue;
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) return false;
        // A click counts where it was made, also when the pointer went on
        // before the loop took it (a quick click and move while the loop
        // draws): the point the message carries, not the pointer's now.
        POINT cursor = message.pt;
        ScreenToClient(gPlanWindow, &cursor);
        DPtoLP(in.dc, &cursor, 1);
        if (cursor.x != in.cursor.x || cursor.y != in.cursor.y) FollowPointer(in, cursor);
        if (TakeCorner(in, message) == Ending::Finished) {
            CreatePolylineObject(in.outline, 0.0f, 0.0f, 0.0f, in.floor, 3, 1);
            return true;
        }
    }
}

}  // namespace

void DiscardInputFor(int milliseconds)
{
    const DWORD start = GetTickCount();
    while ((int)(GetTickCount() - start) <= milliseconds) {
        MSG message = {};
        IsClickOrKeyPending(&message);
        if (message.message == WM_QUIT) return;
        if (!message.message) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

DesignObject* RunPolygonInput(int, int, float, float, float, int16_t phase, uint8_t curved,
                              uint8_t closed, uint8_t, int16_t elementKind)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return nullptr;
    DesignSettings* settings = design->settings;
    if (phase == 1) {
        gSavedSnapSticky = gSnapModeSticky;
        gSnapModeSticky = 1;
    }
    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    HPEN pen = CreatePen(PS_SOLID, elementKind == kWidePenKind ? 2 : 0, RGB(255, 0, 0));
    HGDIOBJ oldPen = dc && pen ? SelectObject(dc, pen) : nullptr;
    gDragOutline = 1;
    auto putBack = [&] {
        if (oldPen) SelectObject(dc, oldPen);
        if (pen) DeleteObject(pen);
        if (dc) ReleaseDC(gPlanWindow, dc);
    };
    if (phase != 3) {
        putBack();
        return nullptr;
    }

    gSnapModeSticky = gSavedSnapSticky;
    ResetSnapModeToNone();
    OutlineInput in;
    in.dc = dc;
    in.settings = settings;
    in.floor = design->workingFloor;
    in.curved = curved != 0;
    in.closed = closed != 0;
    in.guides = settings->CrosshairCursor != 0;
    memcpy(in.first, gReleasePoint, sizeof in.first);
    memcpy(in.last, gReleasePoint, sizeof in.last);
    memcpy(in.point, gReleasePoint, sizeof in.point);
    in.outline = dc ? CreatePolylineObject(nullptr, in.first[0], in.first[1], in.first[2],
                                           in.floor, 1, 1)
                    : nullptr;
    const int doubleClickTime = ReadDoubleClickTime();
    const int mode = dc ? SetROP2(dc, R2_NOTXORPEN) : R2_COPYPEN;
    if (in.guides) DrawGuideLines(in.first[0], in.first[1], in.first[2]);

    bool given = true;
    if (in.outline) given = RunCornerLoop(in);
    if (in.outline && !given) {
        // Nothing is made of an outline that was given up.
        if (in.rubber) DrawRubberLine(dc, in.last, in.point);
        EraseDimensions(dc, in.live);
        DeleteDesignObject(in.outline);
        in.outline = nullptr;
        InvalidatePlanView();
    }

    if (in.guides) {
        DrawGuideLines(in.point[0], in.point[1], in.point[2]);
        SetCursorShown(true);
    }
    if (DesignObject* outline = in.outline) {
        outline->segmentCount = CountOutlinePoints(outline);
        if (in.curved) SmoothObjectOutline(outline);
        memcpy(outline->penColor, settings->wallColor, sizeof outline->penColor);
        gToolInput.pendingObject = outline;
        gToolInput.pendingObjectFlag = 1;
        InvalidatePlanView();
        UpdateObjectBounds(outline);
    }
    MSG quit = {};
    if (!PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) DiscardInputFor(doubleClickTime);

    EndPlanGesture();
    gDragOutline = 0;
    ShowLengthReadout(0.0f);
    if (dc) SetROP2(dc, mode);
    putBack();
    return in.outline;
}
