// The fixture tools: electrical, plumbing and HVAC components hung on a
// wall section (and the wall break and wall dimension, which use the same
// placement), free-standing components grouped from their plan symbol with
// the 3D symbol's parts on the first member, and the Select tool's slide of
// a wall component along its section.
#include "elements/elements.h"
#include "ui/commands.h"
#include "input/input.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "openings/openings.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The tool handlers receive tool numbers; the entry functions turn these into a key and a plan
// mask. A wall component's key picks its size and mounting height, and becomes its subkind and its
// placement's kind. PlaceOnWallSection runs the whole drag inside the press, then links the new
// object to the wall together with a placement record. Free-standing components are instead placed
// on release, grouped through a window command, and given their 3D parts afterwards.
const int16_t kWallBreakTool = 7055;
const int16_t kDimensionWallTool = 7803;
const int32_t kWallBreakKey = 303;
// The key equals the subkind, so a component made with it is recognised as a wall dimension when
// walls move and its length is measured again.
const int32_t kWallDimensionKey = kSubkindWallHungComponent;
const int32_t kFreePartSubkind = 89;
// ComponentSlidePosition keeps a component this far from the start of its section, and from the
// end as well when there is room for both.
const float kSectionMargin = 5.0f;
const float kSideProbe = 100.0f;
const float kQuarterTurn = 1.5707964f;

bool HaveSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

// The settings are read without a check, so callers must have passed HaveSettings first. With the
// crosshair setting on, the system cursor is shown before the box opens.
void ShowComponentMessage(const char* text)
{
    if (gCurrentDesign->settings->CrosshairCursor) SetCursorShown(true);
    ShowMessageBox(text, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
}

float PlanLength(float a0, float a1, float b0, float b1)
{
    return std::hypot(b0 - a0, b1 - a1);
}

// The variant selector of the settings: 0 GFI/switched/weather-proof
// receptacle, 1 floor/ceiling receptacle, 2 3/4/5-way switch, 3
// dimmer/weather-proof switch, 4 heat-vent/vent light.
int32_t Variant(int which)
{
    return gCurrentDesign->settings->wallComponentValues[which];
}

struct WallTool {
    int32_t key;
    PlanMask mask;
};

// An unknown tool number gets the same entry as 7100. The wall break's mask of 0 is not applied to
// anything, since a break yields no component to carry it.
WallTool WallToolEntry(int16_t tool)
{
    switch (tool) {
    case kWallBreakTool: return { kWallBreakKey, 0 };
    case 7100: return { 55, 4 };
    case 7101: {
        // Only 9 and 10 are told apart; other values, an unset one included, give the first
        // variant, 65.
        const int32_t v = Variant(0);
        return { v == 9 ? 66 : v == 10 ? 67 : 65, 4 };
    }
    case 7103: return { 70, 4 };
    case 7105: return { 73, 4 };
    case 7106: {
        const int32_t v = Variant(2);
        return { v == 9 ? 75 : v == 10 ? 76 : 74, 4 };
    }
    case 7107: return { Variant(3) == 9 ? 78 : 77, 4 };
    case 7112: return { 83, 4 };
    case 7113: return { 84, 4 };
    case 7114: return { 85, 4 };
    case 7115: return { 86, 4 };
    case 7116: return { 87, 4 };
    case 7200: return { 90, 8 };
    case 7201: return { 91, 8 };
    case 7202: return { 92, 8 };
    case 7203: return { 93, 8 };
    case 7204: return { 94, 8 };
    case 7205: return { 95, 8 };
    case 7206: return { 96, 8 };
    case 7207: return { 97, 8 };
    case 7209: return { 99, 8 };
    case 7210: return { 109, 8 };
    case 7407: return { 124, 32 };
    // A dimension takes the plans shown at the moment it is placed, not a fixed trade mask like
    // the other entries.
    case kDimensionWallTool: return { kWallDimensionKey, gCurrentDesign->settings->shownPlans };
    default: return { 55, 4 };
    }
}

// Width (along the wall) and depth (away from it) of a wall component in
// plan units.
void WallComponentSize(int32_t key, float* width, float* depth)
{
    // The numbers in the table are design lengths and are converted to plan units at the end. A
    // key with no case of its own keeps 6 by 12.
    const DesignSettings* s = gCurrentDesign->settings;
    float w = 6.0f, d = 12.0f;
    switch (key) {
    case 73: case 74: case 75: case 76: case 77: case 78: w = 6; d = 16; break;
    case 83: w = 25; d = 11; break;
    case 84: case 85: w = 10; d = 12; break;
    case 86: case 87: w = 10; d = 14; break;
    case 90: w = 24; d = 30; break;
    case 91: case 92: case 93: w = 36; d = 24; break;
    case 94: w = 21; d = 16; break;
    // The sizes of 95, 96 and 97 come from the settings in pairs of width and depth.
    // DrawComponentPreview scales the symbols of these three keys to match.
    case 95: w = s->componentValues[0]; d = s->componentValues[1]; break;
    case 96: w = s->componentValues[2]; d = s->componentValues[3]; break;
    case 97: w = s->componentValues[4]; d = s->componentValues[5]; break;
    case 124: w = 48; d = 6; break;
    // These two return early because their values are already in plan units. They take no width on
    // the wall. The depth of 200 is a starting value: a new dimension's depth follows the pointer
    // during the slide, and a break makes no use of it.
    case kWallDimensionKey:
    case kWallBreakKey:
        *width = 0.0f;
        *depth = 200.0f;
        return;
    default: break;
    }
    *width = DesignToPageLength(w, s, 0);
    *depth = DesignToPageLength(d, s, 0);
}

// Heights are design lengths converted to plan units. Keys that stand on the floor return 0 at
// once, and a key without a case is mounted at the working elevation from the settings.
float MountingHeight(int32_t key)
{
    const DesignSettings* s = gCurrentDesign->settings;
    float inches = 0.0f;
    switch (key) {
    case 55: case 65: case 66: case 67: case 70: case 84: case 85: inches = 12; break;
    case 73: case 74: case 75: case 76: case 77: case 78: inches = 42; break;
    case 83: case 86: inches = 84; break;
    case 87: inches = 54; break;
    case 91: case 92: case 93: inches = 36; break;
    case 99: case 109: inches = 18; break;
    case 124: inches = 6; break;
    case 90: case 94: case 95: case 96: case 97: return 0.0f;
    default: return DesignToPageLength(s->workingElevation, s, 0);
    }
    return DesignToPageLength(inches, s, 0);
}

// The addend is a code and not a length; FreeComponentToolHandler turns it into the height added
// to the working elevation.
struct FreeTool {
    int32_t key;
    PlanMask mask;
    int addend;   // 0: 1.0, 1: 0.5, 2: the ceiling
};

FreeTool FreeToolEntry(int16_t tool)
{
    switch (tool) {
    // The setting changes more than the symbol: the variant chosen by 9 also hangs at the ceiling,
    // while the other is placed just above the working elevation.
    case 7102: return Variant(1) == 9 ? FreeTool{ 69, 4, 2 } : FreeTool{ 68, 4, 0 };
    case 7104: return Variant(1) == 9 ? FreeTool{ 72, 4, 2 } : FreeTool{ 71, 4, 0 };
    case 7109: return { 79, 4, 2 };
    case 7110: return { 80, 4, 2 };
    case 7111: return { Variant(4) == 9 ? 82 : 81, 4, 2 };
    case 7117: return { 88, 4, 2 };
    case 7208: return { 98, 8, 1 };
    case 7211: return { 110, 8, 0 };
    case 7401: return { 118, 32, 0 };
    case 7402: return { 119, 32, 2 };
    case 7403: return { 120, 32, 2 };
    case 7404: return { 121, 32, 1 };
    case 7405: return { 122, 32, 1 };
    case 7406: return { 123, 32, 1 };
    default: return { 68, 4, 0 };
    }
}

// One state of the slide. Drawing reads nothing else that changes with the pointer except the
// size, so drawing again with the same state removes the feedback.
struct SlidePosition {
    float e1[2], e2[2];
    float angle;
    float mid[2];
    uint8_t side;
};

// The feedback pen of the slide: thin green, inverting.
struct SlidePen {
    HDC dc = nullptr;
    HPEN pen = nullptr;
    HGDIOBJ oldPen = nullptr;
    int oldMode = R2_COPYPEN;
};

}  // namespace

// ---- positions along a section -------------------------------------------------

uint8_t ComponentSlidePosition(const ObjectSegment* a, const ObjectSegment* b, float* size,
                               float start, float end, float cursorX, float cursorZ,
                               float* firstEnd, float* secondEnd, float* angle, float* mid,
                               bool dimension)
{
    // The component is centred on the pointer's foot on the section, then pushed back inside the
    // margins. The results are its two ends, their midpoint and the section's angle; the return
    // value is the side of the wall the pointer is on.
    float length = 0.0f;
    *angle = DistanceAndAngle(a->point[0], a->point[2], b->point[0], b->point[2], &length);
    float fx = 0.0f, fz = 0.0f;
    ProjectPointOnLineRounded(a->point[0], a->point[2], b->point[0], b->point[2], cursorX,
                              cursorZ, &fx, &fz);
    // A dimension's depth follows the pointer, so the caller's size is written to here. Other
    // components keep the depth they came with.
    if (dimension) size[1] = PlanLength(fx, fz, cursorX, cursorZ);
    const float w = size[0];
    const float d = PlanLength(a->point[0], a->point[2], fx, fz);
    float left = d - w / 2.0f, right = d + w / 2.0f;
    // On a section from 0 to 120 with a width of 36, a pointer at 10 gives -8 to 28, which becomes
    // 5 to 41; a pointer at 110 gives 92 to 128, which becomes 79 to 115. The start is tested
    // first and wins when both margins cannot be kept: a width of 115 lands on 5 to 120, still
    // within the section.
    if (start + kSectionMargin >= left) {
        left = start + kSectionMargin;
        right = left + w;
    } else if (!(end - kSectionMargin > right)) {
        right = end - kSectionMargin;
        left = right - w;
    }
    float du = 0.0f, dv = 0.0f;
    PolarOffset(*angle, left, &du, &dv);
    firstEnd[0] = a->point[0] + du;
    firstEnd[1] = a->point[2] + dv;
    PolarOffset(*angle, right, &du, &dv);
    secondEnd[0] = a->point[0] + du;
    secondEnd[1] = a->point[2] + dv;
    float p1x = 0, p1z = 0, p2x = 0, p2z = 0;
    // Two probe points are set square to the section, one on each side of the first end. The
    // nearer one tells the pointer's side: 1 means a quarter turn added to the angle, 0 means one
    // subtracted, and a tie gives 0.
    PolarOffset(*angle - kQuarterTurn, kSideProbe, &p1x, &p1z);
    PolarOffset(*angle + kQuarterTurn, kSideProbe, &p2x, &p2z);
    const float toP1 = PlanLength(firstEnd[0] + p1x, firstEnd[1] + p1z, cursorX, cursorZ);
    const float toP2 = PlanLength(firstEnd[0] + p2x, firstEnd[1] + p2z, cursorX, cursorZ);
    mid[0] = (firstEnd[0] + secondEnd[0]) / 2.0f;
    mid[1] = (firstEnd[1] + secondEnd[1]) / 2.0f;
    return toP2 < toP1 ? 1 : 0;
}

// The passed flag makes each call rewrite size[1], so the array must belong to the caller and
// outlive the drag.
uint8_t DimensionSlidePosition(const ObjectSegment* a, const ObjectSegment* b, float* size,
                               float start, float end, float cursorX, float cursorZ,
                               float* firstEnd, float* secondEnd, float* angle, float* mid)
{
    return ComponentSlidePosition(a, b, size, start, end, cursorX, cursorZ, firstEnd, secondEnd,
                                  angle, mid, true);
}

// Draws in whatever raster mode the device context has. The slide sets an inverting mode and calls
// this twice with equal arguments, the second call removing what the first one drew.
void DrawComponentPreview(HDC dc, const float* mid, float angle, uint8_t side, int32_t key,
                          DesignObject* wall, float width, float depth, uint8_t centre)
{
    if (!dc || !wall || wall->kind != kKindWall || !HaveSettings()) return;
    const DesignSettings* s = gCurrentDesign->settings;
    // Half the wall's thickness brings the symbol from the middle line out to the face. For a
    // break it is the half length of the mark: a wall 6 thick gives 3, and so 30 on each side.
    float t = DesignToPageLength(wall->lineWidth, s, 0) / 2.0f;
    if (key == kWallBreakKey) t *= 10.0f;
    const float n = side ? angle + kQuarterTurn : angle - kQuarterTurn;
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(n, t, &dx, &dz);
    const float px = mid[0] + dx, pz = mid[1] + dz;
    const float y = wall->firstSegment ? wall->firstSegment->point[1] : 0.0f;
    switch (key) {
    case 95:
    case 96:
    case 97: {
        // The symbol is drawn at a base size and stretched to the chosen one. For key 95 the base
        // is 60 by 30, so a width of 72 and a depth of 30 give scales of 1.2 and 1.
        const float baseW = DesignToPageLength(key == 97 ? 48.0f : key == 96 ? 60.0f : 60.0f, s, 0);
        const float baseD = DesignToPageLength(key == 97 ? 36.0f : key == 96 ? 42.0f : 30.0f, s, 0);
        DrawFixtureSymbolPart(dc, n + kQuarterTurn, px, pz, key, width / baseW, depth / baseD);
        return;
    }
    case kWallDimensionKey: {
        float ex = 0.0f, ez = 0.0f;
        PolarOffset(n, depth, &ex, &ez);
        // The centre flag moves only the near end of the dimension, between the wall's middle line
        // and its face. The far end is measured from the middle line in both cases.
        const float sx = centre ? mid[0] : px, sz = centre ? mid[1] : pz;
        DrawDimensionLineAlt(dc, sx, sz, mid[0] + ex, mid[1] + ez, sx, sz, mid[0] + ex,
                             mid[1] + ez, 1, 0.0f, 1, 0, 0.0f, 0, nullptr);
        return;
    }
    case kWallBreakKey:
        DrawClippedLine(dc, mid[0] - dx, y, mid[1] - dz, mid[0] + dx, y, mid[1] + dz, 1);
        return;
    default:
        break;
    }
    // These keys are drawn from their symbol at its own size. For a key not in the list, a short
    // stroke from the middle line to the wall's face stands in.
    const bool symbol = key == 55 || key == 65 || key == 66 || key == 67 || key == 70
                        || (key >= 73 && key <= 78) || (key >= 83 && key <= 87)
                        || (key >= 90 && key <= 94) || key == 99 || key == 109 || key == 124;
    if (symbol) DrawFixtureSymbolPart(dc, n + kQuarterTurn, px, pz, key, 1.0f, 1.0f);
    else DrawClippedLine(dc, mid[0], y, mid[1], px, y, pz, 1);
}

namespace {

// Rounding x and z to whole units lets the slide compare two positions exactly and skip a redraw
// when the pointer has not left the unit.
void InputPointRounded(int x, int y, float* p)
{
    ComputeInputPoint(x, y, &p[0], &p[1], &p[2], 1, nullptr, 1);
    p[0] = std::round(p[0]);
    p[2] = std::round(p[2]);
}

}  // namespace

// Holds control until the mouse buttons are up. Returns 1 when the pointer ended away from the
// press point, but fills in the ends, side and front point even when it returns 0, so a plain
// click still yields a position. When a required argument is missing it returns 0 with the outputs
// untouched.
int SlideAlongSection(DesignObject* wall, ObjectSegment* a, ObjectSegment* b, float* size,
                      float start, float end, int pressX, int pressY, float* firstEnd,
                      float* secondEnd, int32_t key, const HitRecord* slide,
                      const DoorWindowType* placement, DesignObject* component, uint8_t* side,
                      float* front)
{
    if (!wall || !a || !b || !size || !gCurrentDesign || !gPlanWindow || !firstEnd || !secondEnd
        || !side || !front || !gCurrentDesign->settings || !gCurrentDesign->workingFloor)
        return 0;
    *side = 0;
    DesignSettings* settings = gCurrentDesign->settings;
    // Whether it moved is told against the press point: a pointer that went
    // on before the loop began has still moved it.
    const POINT entry = { pressX, pressY };
    // A new component has no points yet and is treated like one whose first point has
    // dimensionReference zero: the preview starts at the wall's middle line.
    uint8_t centre = 1;
    if (component && component->firstSegment)
        centre = component->firstSegment->dimensionReference == 0 ? 1 : 0;
    // The component slides by whole inches whatever the snap grid; the
    // grid shown stays as it is.
    const FineSnapGrid fine(settings);

    SlidePen pen;
    // Without a device context the slide still runs and returns a position, only without feedback.
    pen.dc = GetDC(gPlanWindow);
    if (pen.dc) {
        pen.pen = CreatePen(PS_SOLID, 1, RGB(0, 192, 128));
        pen.oldPen = pen.pen ? SelectObject(pen.dc, pen.pen) : nullptr;
        // In this mode a second identical drawing restores the pixels, so each draw has to be
        // paired with one that erases it.
        pen.oldMode = SetROP2(pen.dc, R2_NOTXORPEN);
    }

    int sx = pressX, sy = pressY;
    if (slide && placement) {
        // An existing component starts from its own centre and not from the press point, so it
        // does not jump when grabbed off centre. The centre is taken to window coordinates, so
        // that it goes through the same input conversion as a pointer position.
        float along = placement->centreOffset;
        float length = 0.0f;
        const float angle = DistanceAndAngle(a->point[0], a->point[2], b->point[0], b->point[2],
                                             &length);
        float du = 0.0f, dv = 0.0f;
        PolarOffset(angle, along, &du, &dv);
        float vx = a->point[0] + du, vy = a->point[1], vz = a->point[2] + dv;
        TransformPointToView(&vx, &vy, &vz, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                             gViewTurnSin, gViewEye[0], gViewEye[1], gViewEye[2], 1);
        sx = (int)std::lround(vx);
        sy = (int)std::lround(vy);
    }
    // The depth follows the pointer for a new dimension, or for one held by a point. A dimension
    // held by its edge slides along the wall with its depth unchanged.
    const bool dimension = key == kWallDimensionKey && (!slide || !slide->edgeHit);
    SlidePosition at = {};
    float p[3] = { 0.0f, 0.0f, 0.0f };
    auto position = [&](const float* q) {
        at.side = dimension ? DimensionSlidePosition(a, b, size, start, end, q[0], q[2], at.e1,
                                                     at.e2, &at.angle, at.mid)
                            : ComponentSlidePosition(a, b, size, start, end, q[0], q[2], at.e1,
                                                     at.e2, &at.angle, at.mid, false);
    };
    auto draw = [&] {
        if (!pen.dc) return;
        DrawComponentPreview(pen.dc, at.mid, at.angle, at.side, key, wall, size[0], size[1],
                             centre);
        DrawWallSegmentDimension(pen.dc, wall, a, b, at.mid[0], at.mid[1], component);
    };
    // The first drawing is made before the loop, because each pass begins by erasing the one
    // before it.
    InputPointRounded(sx, sy, p);
    position(p);
    draw();
    POINT last = entry;
    bool read = false;
    float previous[2] = { p[0], p[2] };
    while (MouseButtonsDown()) {
        POINT cursor = { 0, 0 };
        CursorInWindowUnits(gPlanWindow, &cursor);
        last = cursor;
        read = true;
        InputPointRounded(cursor.x, cursor.y, p);
        // Nothing to redraw, so the loop waits up to 10 milliseconds for input instead of
        // spinning. The pointer was already noted above, so the final test for movement sees it
        // even when this branch is taken.
        if (p[0] == previous[0] && p[2] == previous[1]) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        // The old feedback must be erased before position changes the state it was drawn from; in
        // the other order it would stay on the screen.
        draw();
        position(p);
        draw();
        previous[0] = p[0];
        previous[1] = p[2];
    }
    draw();
    // The comparison is between the last pointer read and the press, in window units. A drag that
    // returns to its starting pixel counts as not moved, and so does a press released before the
    // loop read anything.
    const int moved = read && (last.x != entry.x || last.y != entry.y) ? 1 : 0;
    firstEnd[0] = at.e1[0];
    firstEnd[1] = at.e1[1];
    secondEnd[0] = at.e2[0];
    secondEnd[1] = at.e2[1];
    if (pen.dc) {
        // The old pen goes back first, because a pen that is still selected into a device context
        // must not be deleted.
        if (pen.oldPen) SelectObject(pen.dc, pen.oldPen);
        SetROP2(pen.dc, pen.oldMode);
        ReleaseDC(gPlanWindow, pen.dc);
    }
    if (pen.pen) DeleteObject(pen.pen);
    *side = at.side;
    float du = 0.0f, dv = 0.0f;
    // The front point lies off the middle of the component by its depth, on the side chosen.
    // PlaceComponentFromPlacement later derives the same point from the placement.
    PolarOffset(at.side ? at.angle + kQuarterTurn : at.angle - kQuarterTurn, size[1], &du, &dv);
    front[0] = at.mid[0] + du;
    front[1] = at.mid[1] + dv;
    return moved;
}

namespace {

// A wall break: a new point of kind 10 at the first end, with the values
// and its own copies of the side records of the section's first point.
void BreakWall(DesignObject* wall, ObjectSegment* a, const float* at)
{
    // Nothing has been linked into the wall at this point, so a failed copy leaves the wall as it
    // was.
    ObjectSegment* s = CopySegmentFields(a, wall, 0.0f, 0.0f, 1);
    if (!s) return;
    s->kind = kSegmentKind10;
    s->point[0] = at[0];
    s->point[2] = at[1];
    // The copied tangents belong to the section's first point; cleared, the new point has no curve
    // of its own.
    memset(s->inTangent, 0, sizeof s->inTangent);
    memset(s->outTangent, 0, sizeof s->outTangent);
    WallSideRecord* const sources[2] = { a->sideA, a->sideB };
    WallSideRecord** const targets[2] = { &s->sideA, &s->sideB };
    const float noOffset[2] = { 0.0f, 0.0f };
    for (int i = 0; i < 2; i++) {
        *targets[i] = nullptr;
        // A side without a record stays without one on the new point, and so does a side whose
        // record cannot be allocated.
        if (!sources[i]) continue;
        WallSideRecord* side = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
        if (!side) continue;
        *side = *sources[i];
        // The record was just copied whole, so until these two lines run both records point at the
        // same objects. Duplicating them gives each point objects of its own.
        side->objectA = DuplicateObject(sources[i]->objectA, nullptr, nullptr, noOffset, 0,
                                        kDuplicateCopy);
        side->objectB = DuplicateObject(sources[i]->objectB, nullptr, nullptr, noOffset, 0,
                                        kDuplicateCopy);
        *targets[i] = side;
    }
    // The point is linked only once its fields are complete. The count, the wall's shape and the
    // attachments are then brought up to date in that order, each after the points it depends on.
    InsertSegment(s, wall, a);
    wall->segmentCount = CountOutlinePoints(wall);
    s->dimensionReference = 0;
    a->dimensionReference = 0;
    RebuildWall(wall);
    FitWallAttachments(wall);
    RefreshObject3D(wall);
    InvalidatePlanView();
}

}  // namespace

// Acts on the press alone, as the drag runs to its end inside it. A null result does not always
// mean failure: a finished wall break returns null too, because it makes no component.
DesignObject* PlaceOnWallSection(int16_t phase, const HitRecord* hit, int16_t modifiers,
                                 const float* size, int32_t key)
{
    (void)modifiers;
    if (phase != 1 || !hit || !HaveSettings()) return nullptr;
    DesignSettings* settings = gCurrentDesign->settings;
    const int16_t tool = gCurrentTool;
    DesignObject* wall = hit->object;
    if (!hit->hit || !wall || !hit->edgeHit || !hit->segmentA || !hit->segmentB
        || wall->kind != kKindWall) {
        if (gPlanWindow) {
            if (HDC dc = GetDC(gPlanWindow)) {
                SetROP2(dc, R2_COPYPEN);
                ReleaseDC(gPlanWindow, dc);
            }
        }
        ShowComponentMessage(
            tool == kWallBreakTool ? "Please click-and-drag on a wall section to break the wall."
            : key == kWallDimensionKey
                ? "Please click-and-drag on a wall section to place a dimension."
                : "Please click-and-drag on a wall section to place this component.");
        return nullptr;
    }
    ObjectSegment* a = hit->segmentA;
    ObjectSegment* b = hit->segmentB;
    if (tool == kWallBreakTool) {
        for (DesignObject* c = wall->firstChild; c; c = c->next) {
            const DoorWindowType* placement = AttachmentPlacementOf(c);
            // An attachment is tied to its section by pointers to both end points and by offsets
            // from them. A new point between the two would upset that, so one attachment on this
            // section is enough to refuse; those on other sections of the wall do not matter.
            if (placement && placement->startSegment == a) {
                ShowComponentMessage(
                    "The wall segment contains one or more attached components (such as "
                    "windows, doors, electrical/plumbing/hvac components, or attached wall "
                    "dimensions).  Please remove these components before breaking the wall "
                    "segment.");
                return nullptr;
            }
        }
    }
    float start = 0.0f, end = 0.0f;
    const float length = SectionLength(0, 0, a, b, &start, &end);
    // A copy of the caller's size, since the slide rewrites the depth of a dimension.
    float sizes[2] = { size[0], size[1] };
    // One margin is asked for beyond the width: a component 36 wide needs a section of at least
    // 41. A break or a dimension has no width and needs 5.
    if (length - kSectionMargin < sizes[0]) {
        ShowComponentMessage(
            tool == kWallBreakTool
                ? "The wall section is not wide enough to break.  Please lengthen the wall "
                  "section before using this tool."
            : tool == kDimensionWallTool
                ? "The wall section is not wide enough to attach the dimension line.  Please "
                  "lengthen the wall section before attaching the dimension line."
                : "The wall section is not wide enough for this component.  Please "
                  "click-and-drag on a longer wall section to place this component.");
        return nullptr;
    }
    float e1[2] = { 0.0f, 0.0f }, e2[2] = { 0.0f, 0.0f }, front[2] = { 0.0f, 0.0f };
    uint8_t side = 0;
    // The result is ignored on purpose of placement: a click without a drag puts the component
    // where the wall was pressed.
    SlideAlongSection(wall, a, b, sizes, start, end, hit->x, hit->y, e1, e2, key, nullptr,
                      nullptr, nullptr, &side, front);
    if (tool == kWallBreakTool) {
        // A break has no width, so both ends are the same point and either would do.
        BreakWall(wall, a, e1);
        return nullptr;
    }

    DesignObject* component = CreateDesignObject(kKindTubShowerSpa, 1, 1, settings->doorColor,
                                                 nullptr, 1.0f, 6, 0, nullptr, nullptr, nullptr,
                                                 wall, gCurrentDesign->workingFloor, nullptr);
    if (!component) return nullptr;
    const uint16_t none[3] = { 65535, 65535, 65535 };
    memcpy(component->fillColor, none, sizeof none);
    component->subkind = key;
    component->material = 0;
    component->contourCount = 1;
    component->owner = wall;
    component->floor = gCurrentDesign->workingFloor;
    // The component goes to the end of the wall's child list, linked both ways. From here on it is
    // reached through the wall, which the remeasuring of dimensions and the fitting of attachments
    // depend on.
    DesignObject* last = wall->firstChild;
    while (last && last->next) last = last->next;
    component->prev = last;
    if (last) last->next = component;
    else wall->firstChild = component;
    // The order matters: first end, second end, front. PlaceComponentFromPlacement and
    // SlideWallComponent write new positions into the points in this same order.
    const float* points[3] = { e1, e2, front };
    for (const float* q : points) {
        ObjectSegment* s = NewObjectSegment(1, 1, 0, 0, 0, 0, q[0], 0.0f, q[1], 0, 0, 0, 0, 0, 0,
                                            component);
        if (!s) continue;
        s->dimensionReference = 0;
        AppendSegment(s, component);
    }
    component->segmentCount = 3;
    UpdateObjectBounds(component);
    ApplySelectionAllLayers(gCurrentDesign->firstLayer, 2, 0);
    SetObjectSelected(component, 1, 0);
    InvalidatePlanView();

    DoorWindowType* placement = AllocateDoorWindowRecord();
    if (placement) {
        placement->kind = (int16_t)key;
        placement->startSegment = a;
        placement->endSegment = b;
        // The offset runs from the section's first point to the component's centre. A first end 42
        // along and a width of 36 give 60, and on a section of 120 the end offset is then 60 as
        // well.
        placement->centreOffset = PlanLength(a->point[0], a->point[2], e1[0], e1[1]) + sizes[0] / 2.0f;
        placement->endOffset = PlanLength(a->point[0], a->point[2], b->point[0], b->point[2])
                               - placement->centreOffset;
        placement->width = sizes[0];
        placement->height = sizes[1];
        placement->elevation = MountingHeight(key);
        // The slide's side and flipped share one meaning, 1 for the quarter turn added, so the
        // value is stored as it is.
        placement->flipped = side;
        placement->verticalBars = 1;
        placement->horizontalBars = 0;
        component->kindData = placement;
    }
    if (key == kWallDimensionKey) {
        // This has to follow the storing of the placement, which it looks up from the component.
        // If a facing wall is found, the measured length replaces the depth dragged by the user.
        RepositionWallHungObject(component, wall);
        FitWallAttachments(wall);
    } else {
        RebuildDoorWindowModel(component);
    }
    if (placement) RefreshObject3D(wall);
    return component;
}

// The coordinates are not used; the position comes from the hit record and from the pointer during
// the slide.
DesignObject* PlaceWallComponent(float, float, float, int16_t phase, int32_t key)
{
    if (!HaveSettings() || !gCurrentDesign->workingFloor) return nullptr;
    const DesignSettings* s = gCurrentDesign->settings;
    float size[4] = { 0.0f, 0.0f, 0.0f,
                      DesignToPageLength(gCurrentDesign->workingFloor->height, s, 0) };
    WallComponentSize(key, &size[0], &size[1]);
    // The hit is copied, so the section being worked on stays the same through the slide and the
    // message boxes, whatever happens to the global record.
    const HitRecord hit = gHitRecord;
    DesignObject* component = PlaceOnWallSection(phase, &hit, gToolInput.modifierFlags, size, key);
    // The gesture is ended even when nothing was placed, because the button has been followed to
    // its release or the press was refused.
    EndPlanGesture();
    return component;
}

void WallComponentToolHandler(float x, float y, float z, int16_t phase, int16_t tool)
{
    if (!HaveSettings()) return;
    const WallTool entry = WallToolEntry(tool);
    DesignObject* component = PlaceWallComponent(x, y, z, phase, entry.key);
    // Null after a wall break, a refused press or a failed creation; there is then nothing to give
    // a mask to.
    if (!component) return;
    component->planMask = entry.mask;
    // A component on a wall of the layout sheet belongs to the sheet with
    // its wall and is shown where the wall is: otherwise it could not be
    // seen, picked, slid or kept by undo.
    DesignObject* wall = component->owner;
    if (wall && wall->identifier == kLayoutSheetIdentifier) {
        component->identifier = kLayoutSheetIdentifier;
        // The wall's plans are added to the component's own: a mask of 4 on a wall with mask 1
        // gives 5.
        component->planMask |= wall->planMask;
    }
}

// ---- the Select tool's slide -----------------------------------------------------

void SlideWallComponent()
{
    if (!gCurrentDesign || !gPlanWindow || !gHitRecord.object) return;
    const HitRecord hit = gHitRecord;
    // The slide starts where the component was pressed, not where the
    // pointer is by the time it begins.
    const POINT cursor = { hit.x, hit.y };
    DesignObject* component = hit.object;
    DoorWindowType* placement = AttachmentPlacementOf(component);
    if (!gCurrentDesign->settings || !placement || !placement->startSegment
        || !placement->endSegment)
        return;
    // A component can be held by an edge or by a single point. SlideAlongSection reads the
    // difference from the hit to decide whether a dimension's depth may change.
    const bool onEdge = hit.edgeHit && hit.segmentA && hit.segmentB;
    const bool onVertex = hit.pointHit && hit.segmentA;
    if (!onEdge && !onVertex) return;
    ObjectSegment* a = placement->startSegment;
    ObjectSegment* b = placement->endSegment;
    float start = 0.0f, end = 0.0f;
    const float length = SectionLength(0, 0, a, b, &start, &end);
    (void)length;
    float size[2] = { placement->width, placement->height };
    float e1[2], e2[2], front[2];
    uint8_t side = 0;
    // A press without movement ends here, before the placement or the outline is touched, so
    // clicking a component to select it does not shift it.
    if (!SlideAlongSection(component->owner, a, b, size, start, end, cursor.x, cursor.y, e1, e2,
                           component->subkind, &hit, placement, component, &side, front))
        return;
    // The section stays the same and only the offsets along it change, so the start and end points
    // of the placement are left alone.
    placement->centreOffset = PlanLength(a->point[0], a->point[2], e1[0], e1[1]) + size[0] / 2.0f;
    placement->endOffset = PlanLength(a->point[0], a->point[2], b->point[0], b->point[2])
                           - placement->centreOffset;
    ObjectSegment* s = component->firstSegment;
    const float* points[3] = { e1, e2, front };
    for (const float* q : points) {
        if (!s) return;
        s->point[0] = q[0];
        s->point[2] = q[1];
        s = s->next;
    }
    placement->flipped = side;
    // The dragged depth is kept only as long as no facing wall is found; the remeasuring below
    // replaces it otherwise.
    if (component->subkind == kWallDimensionKey) placement->height = size[1];
    UpdateObjectBounds(component);
    DesignObject* wall = component->owner;
    if (component->subkind == kWallDimensionKey) {
        if (wall) {
            RepositionWallHungObject(component, wall);
            FitWallAttachments(wall);
        }
    } else {
        RebuildDoorWindowModel(component);
    }
    if (wall) RefreshObject3D(wall);
    InvalidatePlanView();
    ApplySelectionAllLayers(gCurrentDesign->firstLayer, 2, 1);
    SetObjectSelected(component, 1, 1);
}

// ---- free-standing components ----------------------------------------------------

void PlaceFreeComponentParts(float x, float z, int32_t key)
{
    if (!gCurrentDesign) return;
    ApplySelectionAllLayers(gCurrentDesign->firstLayer, 2, 1);
    FloorLayer* floor = gCurrentDesign->workingFloor;
    // The library is searched by kind. For a key it does not hold, node ends as null and no parts
    // are placed.
    DesignObject* node = gSymbols2D;
    while (node && node->kind != key) node = node->next;
    const float offset[2] = { x, z };
    auto place = [&](DesignObject* source) {
        // Each copy is made without its children, because the loop below places those as objects
        // of their own. Copying them here too would put them on the floor twice.
        DesignObject* copy = DuplicateObject(source, nullptr, nullptr, offset, 0,
                                             kDuplicateWithoutChildren);
        if (!copy) return;
        copy->subkind = kFreePartSubkind;
        copy->material = key;
        // What the tools draw belongs to the layout sheet.
        copy->identifier = kLayoutSheetIdentifier;
        // Without a floor nothing would take the copy over, so it is freed at once.
        if (floor) AddObjectToLayer(copy, floor);
        else FreeDesignObject(copy);
    };
    for (DesignObject* part = node ? node->firstChild : nullptr; part; part = part->next) {
        place(part);
        // Parts and their direct children end up side by side on the floor; children further down
        // are not copied.
        for (DesignObject* child = part->firstChild; child; child = child->next) place(child);
    }
    // Cleared first, so that a group left from an earlier command cannot be taken for this one.
    // SendMessage returns after the command has been handled, which lets the caller read the
    // pending group straight away.
    gPendingGroup = nullptr;
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, kCmdGroupQuiet, 0);
    ApplySelectionAllLayers(gCurrentDesign->firstLayer, 2, 0);
    InvalidatePlanView();
}

void FreeComponentToolHandler(float x, float, float z, int16_t phase, int16_t tool)
{
    if (phase != 3 || !HaveSettings() || !gCurrentDesign->workingFloor) return;
    const DesignSettings* s = gCurrentDesign->settings;
    const FreeTool entry = FreeToolEntry(tool);
    float elevation = s->workingElevation;
    // With a working elevation of 0 and a floor 96 high the three codes give 1, 0.5 and 95.5, the
    // last being half a unit under the ceiling.
    if (entry.addend == 0) elevation += 1.0f;
    else if (entry.addend == 1) elevation += 0.5f;
    else elevation += gCurrentDesign->workingFloor->height - 0.5f;
    PlaceFreeComponentParts(x, z, entry.key);
    DesignObject* group = gPendingGroup;
    // Without a group the mask, the elevation and the 3D parts have no object to go to, so the
    // handler stops here.
    if (!group) return;
    group->planMask = entry.mask;
    group->material = entry.key;
    group->identifier = kLayoutSheetIdentifier;
    group->elevation = elevation;
    // The 3D parts hang on the first member and not on the group itself.
    // RebuildComponentSymbolsOnFloor looks for them in that place when it renews them.
    if (DesignObject* first = group->firstChild) {
        const float offset[2] = { x, z };
        PlaceLibrarySymbolParts(first, entry.key, offset);
        RebuildObjectTree3D(first);
    }
}

// ---- the switch connector and the sprinkler head ---------------------------------

namespace {

const int16_t kSprinklerTool = 7508;
const float kArcStep = 90.0f;
const int32_t kMostConnectorPoints = 16;

// Tells a real drag from a click. Coordinates are compared after rounding, so 9.6 and 10.4 are the
// same, while 10.4 and 10.6 are not.
bool SameRoundedPoint(const float* a, const float* b)
{
    for (int k = 0; k < 3; k++)
        if (std::lround(a[k]) != std::lround(b[k])) return false;
    return true;
}

// The object made from the sampled arc, its first in-tangent and last
// out-tangent cleared; null when none could be made.
DesignObject* PolylineFromArc(HDC dc, const ShapeRect& rect, float start, float sweep,
                              float fixed, FloorLayer* floor)
{
    float points[3 * kMostConnectorPoints], in[3 * kMostConnectorPoints],
        out[3 * kMostConnectorPoints];
    int32_t count = 0;
    // A quarter or a full turn in 90-degree spans: at most a handful of points.
    ShapeToPolygonPoints(dc, &rect, start, sweep, 2, fixed, points, in, out, 0, &count, 0,
                         kArcStep);
    // Fewer than two points make no line, and the count must not exceed the room in the three
    // arrays before it is used as an index below.
    if (count < 2 || count > kMostConnectorPoints) return nullptr;
    memset(in, 0, 3 * sizeof(float));
    memset(&out[3 * (count - 1)], 0, 3 * sizeof(float));
    return CreateOpenPolyline(points, nullptr, in, out, nullptr, nullptr, count, floor, 1);
}

// Hands a finished object over as the tool's pending result. The kind, masks and other fields are
// set before this call.
void Created(DesignObject* object)
{
    gToolInput.pendingObject = object;
    gToolInput.pendingObjectFlag = 1;
    InvalidatePlanView();
}

}  // namespace

void SwitchConnectorToolHandler(int, int, float x, float, float z, int16_t phase)
{
    if (!HaveSettings()) return;
    ShapeRect rect = {};
    float start = 0.0f;
    // The quarter circle runs from the anchor towards the pointer, with the modifier keys taken
    // into account. The same rectangle and start angle serve the band and the final object, so
    // what was shown is what is made.
    QuarterArcTowards(gAnchorPoint[0], gAnchorPoint[2], x, z, gToolInput.modifierFlags, &rect,
                      &start);
    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (dc) {
        int32_t count = 0;
        // With no arrays to fill, this call serves as the drawing of the band; PolylineFromArc
        // makes the one that collects points.
        ShapeToPolygonPoints(dc, &rect, start, -90.0f, 2, gAnchorPoint[1], nullptr, nullptr,
                             nullptr, 1, &count, 0, kArcStep);
    }
    if (phase == 3) {
        FloorLayer* floor = gCurrentDesign->workingFloor;
        // A release on the anchor's own rounded position makes nothing, though the gesture is
        // still ended below.
        if (floor && dc && !SameRoundedPoint(gAnchorPoint, gReleasePoint)) {
            if (DesignObject* connector =
                    PolylineFromArc(dc, rect, start, -90.0f, gAnchorPoint[1], floor)) {
                connector->kind = kKindCadShape;
                connector->subkind = kSubkindSwitchConnector;
                connector->planMask = 4;
                connector->identifier = kLayoutSheetIdentifier;
                Created(connector);
            }
        }
        EndPlanGesture();
    }
    // Released last, since building the polyline still needs the device context.
    if (dc) ReleaseDC(gPlanWindow, dc);
}

namespace {

// The band and its sweep label for the sprinkler's spray sector.
float DrawSprinklerBand(const float* a, const float* p, const float* e, float radius)
{
    // Calling this again with the same arguments takes the band and its label away, which is how
    // the sprinkler tool moves them. The sweep comes back in degrees, and its sign gives the
    // direction.
    float length = 0.0f;
    const float h = DistanceAndAngle(std::round(a[0]), std::round(a[2]), std::round(p[0]),
                                     std::round(p[2]), &length);
    const float sweep = DrawArcRubberBand((int)std::lround(a[0]), (int)std::lround(a[2]),
                                          (int)std::lround(p[0]), (int)std::lround(p[2]),
                                          (int)std::lround(e[0]), (int)std::lround(e[2]), h,
                                          radius, kSprinklerTool);
    if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
        char text[kLengthTextSize];
        // The label shows the size of the angle without its direction, so a sweep of -120 reads as
        // 120.
        FormatAngle(std::fabs(sweep), text, sizeof text);
        DrawElevationLabel(dc, text, a[0], a[2] - 15.0f, 0.0f);
        ReleaseDC(gPlanWindow, dc);
    }
    return sweep;
}

}  // namespace

// Works in two stages. The drag shows a full circle and sets the radius; after the release, the
// pointer is followed until the next left press to set the sweep of the sector. Only then is the
// head made and the gesture ended.
void SprinklerHeadToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    if (!HaveSettings()) return;
    const float* a = gAnchorPoint;
    const float p[3] = { x, y, z };
    const float r = PlanLength(a[0], a[2], x, z);
    ShapeRect rect = {};
    RECT window = {};
    SetShapeRectFromCorners(a[0], a[2], a[0] + r, a[2] + r, &rect, &window, 0, 1);
    if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
        int32_t count = 0;
        ShapeToPolygonPoints(dc, &rect, 0.0f, 360.0f, 2, a[1], nullptr, nullptr, nullptr, 1,
                             &count, 0, kArcStep);
        // Copies are projected, because the call replaces its arguments with view coordinates and
        // the dimension line below still needs the plan ones.
        float x1 = a[0], y1 = a[1], z1 = a[2], x2 = x, y2 = y, z2 = z;
        ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
        MoveToEx(dc, (int)std::lround(x1), (int)std::lround(y1), nullptr);
        LineTo(dc, (int)std::lround(x2), (int)std::lround(y2));
        DrawDimensionLine(dc, a[0], a[2], x, z, a[0], a[2], x, z, 1, 0.0f, 1, 0, 0.0f, 0,
                          nullptr);
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;

    if (gCurrentDesign->settings->CrosshairCursor) SetCursorShown(true);
    float radius = 0.0f;
    // Radius and direction are taken from rounded points, as in DrawSprinklerBand, so the finished
    // sector agrees with the band. The radius can therefore differ slightly from the one shown
    // during the drag.
    const float h = DistanceAndAngle(std::round(a[0]), std::round(a[2]), std::round(p[0]),
                                     std::round(p[2]), &radius);
    // The opening starts at the release point, and from here on this is the only point the pointer
    // moves; centre and radius are fixed.
    float e[3] = { p[0], p[1], p[2] };
    float sweep = DrawSprinklerBand(a, p, e, radius);
    FollowPointerUntilLeftPress([&](const float* q, POINT) {
        // The old band is drawn over while the modifier keys and the pointer are still those it
        // was drawn with. Changing either first could leave traces of it behind.
        DrawSprinklerBand(a, p, e, radius);
        ReadModifierKeys();
        memcpy(e, q, sizeof e);
        sweep = DrawSprinklerBand(a, p, e, radius);
    });
    // Takes the last band away. Its result is not needed, since sweep already holds the value for
    // this same pointer position.
    DrawSprinklerBand(a, p, e, radius);

    FloorLayer* floor = gCurrentDesign->workingFloor;
    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (floor && dc && !SameRoundedPoint(a, gReleasePoint)) {
        ShapeRect sector = {};
        SetShapeRectFromCorners(a[0], a[2], a[0] + radius, a[2] + radius, &sector, &window, 0, 1);
        // The direction is in radians and the arc wants degrees, so 1.5707964 becomes 90. The
        // sweep is in degrees already.
        DesignObject* head = PolylineFromArc(dc, sector, h * 57.2957795f, sweep, a[1], floor);
        if (head) {
            // The anchor is added after the arc's last point. With the outline closed further
            // down, this gives the two straight sides of the sector.
            if (ObjectSegment* centre = NewObjectSegment(1, 0, 0, 0, 0, 0, a[0], a[1], a[2], 0, 0,
                                                         0, 0, 0, 0, head))
                AppendSegment(centre, head);
            // Counted again because the centre point came after the polyline was made; the bounds
            // follow for the same reason.
            head->segmentCount = CountOutlinePoints(head);
            UpdateObjectBounds(head);
            head->kind = kKindSprinklerHead;
            head->planMask = 128;
            head->closed = 1;
            // For this kind the rotation field holds the size of the spray angle in degrees,
            // without its sign.
            head->rotation = std::fabs(sweep);
            head->identifier = kLayoutSheetIdentifier;
            Created(head);
        }
    }
    if (dc) ReleaseDC(gPlanWindow, dc);
    EndPlanGesture();
}
