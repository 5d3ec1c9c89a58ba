// The curved stairway tool (7060, and 7605 for decks): the first click
// fixes the foot of the stair, the pointer then shows a quarter of an
// ellipse from there, and a second click fixes its end. The stair is a
// path staircase of the design's staircase defaults along that quarter.
#include "elements/elements.h"

#include "input/input.h"
#include "elements/elements.h"
#include "model/model.h"
#include "ui/ui.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

const int16_t kDeckStairwayTool = 7605;
// The quarter is drawn and sampled in spans of 30 degrees: 3 spans and 4
// points.
const float kQuarterStep = 30.0f;
const float kQuarterSweep = -90.0f;
const int32_t kMostQuarterPoints = 8;
const int16_t kPlanViewPlane = 2;
const MaterialCode kStairRailingMaterial = 2206;
const MaterialCode kStairTreadMaterial = 1700;
const MaterialCode kDeckStairTreadMaterial = 2207;
const float kHeightWithoutFloor = 96.0f;

// The quarter of the ellipse from S towards P: the rectangle of the two
// corners (with Shift, of equal extents), widened so that its centre lies
// at (P.x, S.z), and the start angle of the quarter by P's quadrant; the
// sweep is always -90 degrees.
struct Quarter {
    ShapeRect rect;
    float start;
};

Quarter QuarterTowards(const float* s, const float* p, int16_t modifiers)
{
    Quarter q = {};
    QuarterArcTowards(s[0], s[2], p[0], p[2], modifiers, &q.rect, &q.start);
    return q;
}

// XOR feedback: drawing the same quarter twice leaves the plan as it was.
void DrawQuarter(HDC dc, const Quarter& q, float fixed)
{
    int32_t count = 0;
    ShapeToPolygonPoints(dc, &q.rect, q.start, kQuarterSweep, kPlanViewPlane, fixed, nullptr,
                         nullptr, nullptr, 1, &count, 0, kQuarterStep);
}

// The staircase defaults of the design and the fields the tool sets.
void SetStairFields(DesignObject* stair, const DesignSettings* settings, bool deck,
                    const FloorLayer* floor)
{
    stair->kind = kKindStaircase;
    stair->subkind = kSubkindCurvedStaircase;
    stair->planMask = deck ? kPlanDeck : kPlanFloor;
    for (int i = 0; i < 3; i++) {
        stair->penColor[i] = stair->fillColor[i] = 0xFFFF;
        stair->color2[i] = stair->color3[i] = 0xFFFF;
    }
    stair->faceFlag = 1;
    stair->plantAge = 1.0f;
    stair->material2 = kStairRailingMaterial;
    stair->material3 = deck ? kDeckStairTreadMaterial : kStairTreadMaterial;
    for (int i = 0; i < 4; i++) stair->percent[i] = 100;
    stair->rotation = settings->staircaseWidth;
    stair->dims[0] = settings->riserHeight;
    stair->dims[1] = settings->treadWidth;
    stair->dims[2] = settings->staircaseHandrailHeight;
    stair->dims[3] = floor ? floor->height : kHeightWithoutFloor;
    stair->alignment = settings->staircaseFlags[0] ? 1 : 0;
    stair->auxValue = settings->staircaseFlags[1] ? 1 : 0;
    for (ObjectSegment* s = stair->firstSegment; s; s = s->next) {
        s->materialA = s->materialB = 0;
        for (int i = 0; i < 3; i++) s->colorA[i] = s->colorB[i] = -1;
    }
}

}  // namespace

void CurvedStairwayToolHandler(int, int, float, float, float, int16_t phase)
{
    if (phase != 3) return;
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    const DesignSettings* settings = design->settings;
    const bool deck = gCurrentTool == kDeckStairwayTool;
    float s[3];
    memcpy(s, gAnchorPoint, sizeof s);

    // The pointer is followed until a button is pressed; that press is the
    // second click and is taken from the queue.
    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    int oldMode = R2_COPYPEN;
    HPEN pen = nullptr;
    HGDIOBJ oldPen = nullptr;
    if (dc) {
        oldMode = SetROP2(dc, R2_NOTXORPEN);
        pen = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
        oldPen = pen ? SelectObject(dc, pen) : nullptr;
    }
    Quarter shown = {};
    bool drawn = false;
    float p[3];
    memcpy(p, s, sizeof p);
    POINT last = { INT_MIN, INT_MIN };
    for (;;) {
        MSG message = {};
        if (IsAnyButtonPending(&message)) break;
        // The plan window takes double clicks: a second click soon after the
        // first, at its place, arrives as one and is a press all the same.
        if (message.message == WM_LBUTTONDBLCLK) break;
        POINT cursor = { 0, 0 };
        CursorInPlanUnits(&cursor);
        if (cursor.x == last.x && cursor.y == last.y && !ModifierKeysChanged()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        last = cursor;
        ReadModifierKeys();
        ComputeInputPoint(cursor.x, cursor.y, &p[0], &p[1], &p[2], 1, &gHitRecord, 1);
        ConstrainToViewPlane(s, p);
        const Quarter q = QuarterTowards(s, p, gToolInput.modifierFlags);
        if (dc) {
            if (drawn) DrawQuarter(dc, shown, s[1]);
            DrawQuarter(dc, q, s[1]);
        }
        shown = q;
        drawn = true;
    }
    if (dc) {
        if (drawn) DrawQuarter(dc, shown, s[1]);
        if (oldPen) SelectObject(dc, oldPen);
        if (pen) DeleteObject(pen);
        SetROP2(dc, oldMode);
    }
    memcpy(gReleasePoint, p, sizeof p);

    FloorLayer* floor = design->workingFloor;
    if (!SameInputPoint(s, p) && floor && dc) {
        float points[3 * kMostQuarterPoints], in[3 * kMostQuarterPoints],
            out[3 * kMostQuarterPoints];
        int32_t count = 0;
        // The sampler draws nothing here; it needs a context all the same.
        ShapeToPolygonPoints(dc, &shown.rect, shown.start, kQuarterSweep, kPlanViewPlane, s[1],
                             points, in, out, 0, &count, 0, kQuarterStep);
        DesignObject* stair = nullptr;
        if (count >= 2 && count <= kMostQuarterPoints) {
            memset(in, 0, 3 * sizeof(float));
            memset(&out[3 * (count - 1)], 0, 3 * sizeof(float));
            stair = CreateOpenPolyline(points, nullptr, in, out, nullptr, nullptr, count, floor, 1);
        }
        if (stair) {
            SetStairFields(stair, settings, deck, floor);
            ClearOutlineTangents(stair);
            // The foot of the stair is the first click: a quarter sampled
            // from its far end is turned round.
            if ((p[0] > s[0] && p[2] < s[2]) || (p[0] < s[0] && p[2] > s[2]))
                ReverseOutlineOrder(stair);
            SmoothObjectOutline(stair);
            RebuildStaircase(stair);
            RebuildObject3D(stair);
            gToolInput.pendingObject = stair;
            gToolInput.pendingObjectFlag = 1;
            InvalidatePlanView();
        }
    }
    if (dc) ReleaseDC(gPlanWindow, dc);
    EndPlanGesture();
}
