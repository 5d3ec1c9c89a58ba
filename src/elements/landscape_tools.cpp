// The landscape and area tools (property lines, ground fill regions, fills,
// pathways, edgings, fences, gates, lot slopes, topography lines and
// excavations), the floor and floor cut-out tool, and the straight
// stairway and the straight and curved railing tools. The outline tools
// take their outline click by click from the outline input; the slope
// tools and the gate tool work on one press-drag-release gesture.
#include "elements/elements.h"
#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <cmath>
#include <cstring>
#include <utility>

// The current material of the floor tool; the other tools' are kept with
// their properties dialogs.
int32_t gFloorToolMaterial = 1700;

namespace {

// Each channel is 0xFFFF, the same bits as the -1 that SetSides writes into signed colours.
const uint16_t kNoColour[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
// The plan masks are single bits, so they can be combined with OR.
const PlanMask kPlanMaskFloor = 2;
const PlanMask kPlanMaskDeck = 64;
const PlanMask kPlanMaskLandscape = 128;
// These two numbers pick a variant inside a shared handler, so they must agree with the rows of
// the dispatch table.
const int16_t kCutOutTool = 7064;
const int16_t kCurvedTopographyTool = 7511;
const MaterialCode kPropertyLineMaterial = 1151;
const MaterialCode kPropertyLineSideMaterial = 1150;
const MaterialCode kGroundSideMaterial = 1115;
const MaterialCode kStairRailingMaterial = 2206;
const MaterialCode kStairTreadMaterial = 1700;
const MaterialCode kDeckStairTreadMaterial = 2207;
const float kHeightWithoutFloor = 96.0f;
// The slope arrows: heads 30 degrees off the line, 150 long (the
// section's 75, with cross bars 100 to each side).
const float kArrowSpread = 0.5235988f;
const float kLotArrowHead = 150.0f;
const float kSectionArrowHead = 75.0f;
const float kSectionBarHalf = 100.0f;
const char* const kGateExistsMessage =
    "A gate already exists on this section of the fence.  Please click-and-drag on another "
    "section of the fence to add the gate.";
const char* const kGateTooWideMessage =
    "The fence section is not wide enough for this gate.  Please click-and-drag on a longer "
    "fence section to place this gate.";
const char* const kGateTopViewMessage = "Please click-and-drag on a fence section to place this gate.";
const char* const kGateOtherViewMessage =
    "Please click-and-drag on the bottom base of a fence section to place the gate.";

DesignSettings* Settings()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

// Nothing fills the ground colour table: every entry is black.
void GroundColour(int16_t, uint16_t* colour)
{
    colour[0] = colour[1] = colour[2] = 0;
}

void SetColour(uint16_t* to, const uint16_t* from)
{
    memcpy(to, from, 3 * sizeof(uint16_t));
}

// Sets both kinds of texture coordinates from the outline as it stands, so the outline must be
// complete.
void TextureCoordinates(DesignObject* o)
{
    ComputePlanarTextureCoords(o);
    ComputePathTextureCoords(o);
}

// Both sides of every point take the material, no colour of their own,
// and the point is lowered by `lower` (heights grow toward negative y).
void SetSides(DesignObject* o, MaterialCode material, float lower)
{
    // A positive `lower` moves points down: a point at 0 goes to 1 with 1.0 and up to -1 with
    // -1.0. A second call would move them again, so call it once for an object.
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
        s->materialA = s->materialB = material;
        for (int i = 0; i < 3; i++) s->colorA[i] = s->colorB[i] = -1;
        s->point[1] += lower;
    }
}

// The created object is the gesture's, drawn on the layout sheet.
void Created(DesignObject* o)
{
    // Call it when the points are final, since the bounds are measured here. The object is then
    // left in gToolInput as the pending result of the gesture.
    o->identifier = kLayoutSheetIdentifier;
    UpdateObjectBounds(o);
    gToolInput.pendingObject = o;
    gToolInput.pendingObjectFlag = 1;
}

void ShowToolMessage(const char* text)
{
    const DesignSettings* settings = Settings();
    // With the crosshair setting on, the normal cursor is shown first so the user can see it over
    // the message box.
    if (settings && settings->CrosshairCursor) SetCursorShown(true);
    ShowMessageBox(text, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
}

// The index of the ground colour table, which is also the object's
// material, with the table's colour.
MaterialCode GroundIndex(int16_t index, uint16_t* colour)
{
    GroundColour(index, colour);
    return index;
}

// A landscape object of the kind: on the landscape plan, pen and fill of
// the colour, the material when one is given, floating above the
// topography.
void MakeLandscape(DesignObject* o, int16_t kind, const uint16_t* colour,
                   const MaterialCode* material)
{
    // The mask and colours are replaced, not merged. A null material leaves the object's own,
    // which is how the edging tool calls it.
    o->kind = kind;
    o->planMask = kPlanMaskLandscape;
    SetColour(o->penColor, colour);
    SetColour(o->fillColor, colour);
    if (material) o->material = *material;
    o->floatAboveTopography = 1;
}

// The plan, no pen or fill colour of its own, the two accent materials
// without colours of their own, and their scales.
void SetAccents(DesignObject* o, PlanMask mask, MaterialCode accent1, MaterialCode accent2)
{
    o->planMask = mask;
    SetColour(o->penColor, kNoColour);
    SetColour(o->fillColor, kNoColour);
    o->material2 = accent1;
    o->material3 = accent2;
    SetColour(o->color2, kNoColour);
    SetColour(o->color3, kNoColour);
    for (int i = 0; i < 4; i++) o->percent[i] = 100;
}

void Finish(DesignObject* o)
{
    // A kind with derived parts must have rebuilt them before this, because the 3D form is made
    // here, and the bounds are measured after it.
    RebuildObject3D(o);
    Created(o);
}

// The object the outline input finished in this call; null before the
// release or when the input was given up.
DesignObject* OutlineOf(int wx, int wy, float x, float y, float z, int16_t phase, bool curved,
                        bool closed, int16_t kind)
{
    // Every phase must come through here, since the outline input collects its clicks over several
    // calls. A non-null result also tells the caller that the settings exist.
    if (!Settings()) return nullptr;
    DesignObject* o = RunPolygonInput(wx, wy, x, y, z, phase, curved ? 1 : 0, closed ? 1 : 0, 1,
                                      kind);
    return phase == 3 ? o : nullptr;
}

DesignObject* LandscapeOutline(int wx, int wy, float x, float y, float z, int16_t phase,
                               bool curved, bool closed, int16_t kind, const uint16_t* colour,
                               const MaterialCode* material)
{
    // The colour and material are applied just once, when the finished object comes back.
    DesignObject* o = OutlineOf(wx, wy, x, y, z, phase, curved, closed, kind);
    if (o) MakeLandscape(o, kind, colour, material);
    return o;
}

bool SameWholePoint(const float* a, const float* b)
{
    for (int k = 0; k < 3; k++)
        if (std::floor(a[k] + 0.5f) != std::floor(b[k] + 0.5f)) return false;
    return true;
}

void DrawLine(HDC dc, float x1, float z1, float x2, float z2)
{
    DrawClippedLine(dc, x1, 0.0f, z1, x2, 0.0f, z2, 1);
}

// The slope line of kind 62 or 133 from the anchor to the point, both
// points carrying the descent angle (degrees).
DesignObject* CreateSlopeLine(const float* anchor, const float* p, int16_t kind, float descent)
{
    FloorLayer* floor = gCurrentDesign->workingFloor;
    if (!floor) return nullptr;
    // The second point takes the anchor's height, so the line is level; the slope is carried by
    // the angle stored on its points.
    const float points[6] = { anchor[0], anchor[1], anchor[2], p[0], anchor[1], p[2] };
    static const float kNoTangents[6] = {};
    DesignObject* line = CreateOpenPolyline(points, nullptr, kNoTangents, kNoTangents, nullptr,
                                            nullptr, 2, floor, 1);
    if (!line) return nullptr;
    line->kind = kind;
    line->planMask = kPlanMaskLandscape;
    for (ObjectSegment* s = line->firstSegment; s; s = s->next) SegmentHeightValue(s) = descent;
    return line;
}

// The descent angle of the lot's slope, taken from the slope it replaces:
// the first one met walking the floors is freed.
float TakeLotSlope(float descent)
{
    // Returns the old slope's angle so a newly drawn direction keeps its steepness; without an old
    // slope the passed value comes back. It returns right after freeing the object, so the freed
    // object's next pointer is not read.
    for (FloorLayer* f = gCurrentDesign->firstLayer; f; f = f->next) {
        for (DesignObject* o = f->firstObject; o; o = o->next) {
            if (o->kind != kKindLotSlope) continue;
            if (o->firstSegment) descent = SegmentHeightValue(o->firstSegment);
            // The old slope may still be the pending result of the last gesture. The pointer is
            // cleared before the free so that it does not dangle.
            if (gToolInput.pendingObject == o) {
                gToolInput.pendingObject = nullptr;
                gToolInput.pendingObjectFlag = 0;
            }
            FreeDesignObject(o);
            return descent;
        }
    }
    return descent;
}

// Runs in all phases: it snaps the point, draws the arrow, and at the release creates the line.
// The snapped point goes into the line, while the raw release point decides whether there was a
// drag.
void SlopeTool(float x, float y, float z, int16_t phase, int16_t kind)
{
    DesignSettings* settings = Settings();
    if (!settings) return;
    float descent = settings->lotSlopeValue;
    float p[3] = { x, y, z };
    // Holding Shift turns the 15-degree snapping off.
    if (!(gToolInput.modifierFlags & kModifierShift)) SnapToFifteenDegrees(gAnchorPoint, p);
    const bool section = kind == kKindLotSectionSlope;
    DrawSlopeArrow(gAnchorPoint, p, section ? kSectionArrowHead : kLotArrowHead,
                   section ? kSectionBarHalf : 0.0f);
    if (phase != 3) return;
    if (!SameWholePoint(gAnchorPoint, gReleasePoint)) {
        // Just the lot slope replaces an earlier one. Section slopes keep the descent from the
        // settings and can stand side by side.
        if (kind == kKindLotSlope) descent = TakeLotSlope(descent);
        if (DesignObject* line = CreateSlopeLine(gAnchorPoint, p, kind, descent)) {
            Created(line);
            // A slope changes the ground under other objects, so the whole scene is rebuilt and
            // not just this line.
            RebuildScene3D();
            RedrawSpaceview();
            InvalidatePlanView();
        }
    }
    // Reached with or without a line, so a plain click also ends the gesture.
    EndPlanGesture();
}

void StaircaseFields(DesignObject* stair, const DesignSettings* settings, bool deck)
{
    stair->kind = kKindStaircase;
    stair->subkind = kSubkindStraightStaircase;
    SetAccents(stair, deck ? kPlanMaskDeck : kPlanMaskFloor, kStairRailingMaterial,
               deck ? kDeckStairTreadMaterial : kStairTreadMaterial);
    // A staircase keeps its width in rotation; dims hold the riser height, tread width, handrail
    // height and the total height to climb, in that order.
    stair->rotation = settings->staircaseWidth;
    stair->dims[0] = settings->riserHeight;
    stair->dims[1] = settings->treadWidth;
    stair->dims[2] = settings->staircaseHandrailHeight;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    stair->dims[3] = floor ? floor->height : kHeightWithoutFloor;
    stair->alignment = settings->staircaseFlags[0] ? 1 : 0;
    stair->auxValue = settings->staircaseFlags[1] ? 1 : 0;
    stair->faceFlag = 1;
    stair->plantAge = 1.0f;
    // Material 0 and no side colours; the offset of 0 leaves the points where they were drawn.
    SetSides(stair, 0, 0.0f);
}

void RailingFields(DesignObject* railing, const DesignSettings* settings, bool deck, bool curved)
{
    railing->kind = kKindRailing;
    railing->subkind = curved ? kSubkindRailingStyle803 : kSubkindRailingStyle802;
    SetAccents(railing, deck ? kPlanMaskDeck : kPlanMaskFloor, kStairRailingMaterial, 0);
    // A railing keeps its handrail height in rotation and its baluster spacing in dims[0].
    railing->rotation = settings->railingHandrailHeight;
    railing->dims[0] = settings->railingBalusterSpacing;
    railing->alignment = settings->railingFlags[0] ? 1 : 0;
    railing->auxValue = settings->railingFlags[1] ? 1 : 0;
    SetSides(railing, 0, 0.0f);
}

void RailingTool(int wx, int wy, float x, float y, float z, int16_t phase, bool curved)
{
    DesignSettings* settings = Settings();
    // Read before the input call, so the choice between floor and deck does not depend on what
    // that call does to gCurrentTool.
    const int16_t tool = gCurrentTool;
    DesignObject* o = OutlineOf(wx, wy, x, y, z, phase, curved, false, kKindRailing);
    if (!o) return;
    RailingFields(o, settings, tool == 7602 || tool == 7603, curved);
    // Needs the fields set just before, and must precede Finish, which makes the 3D form.
    RebuildRailing(o);
    Finish(o);
}

}  // namespace

void DrawSlopeArrow(const float* anchor, const float* p, float head, float barHalf)
{
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    float length = 0.0f;
    // The angle runs from the tip back to the anchor, so the two head strokes, turned 30 degrees
    // to either side of it, open backward along the line.
    const float back = DistanceAndAngle(p[0], p[2], anchor[0], anchor[2], &length);
    DrawLine(dc, p[0], p[2], anchor[0], anchor[2]);
    for (float turn : { kArrowSpread, -kArrowSpread }) {
        float dx = 0.0f, dz = 0.0f;
        PolarOffset(back + turn, head, &dx, &dz);
        DrawLine(dc, p[0], p[2], p[0] + dx, p[2] + dz);
    }
    // The lot's arrow passes 0 and gets no bars. For a section, a bar of twice barHalf, 200 long,
    // crosses the line at both ends.
    if (barHalf > 0.0f) {
        float dx = 0.0f, dz = 0.0f;
        PolarOffset(back + kStairHalfPi, barHalf, &dx, &dz);
        DrawLine(dc, p[0] - dx, p[2] - dz, p[0] + dx, p[2] + dz);
        DrawLine(dc, anchor[0] - dx, anchor[2] - dz, anchor[0] + dx, anchor[2] + dz);
    }
    ReleaseDC(gPlanWindow, dc);
}

// Turns p about the anchor to the nearest 15-degree direction, keeping its distance and its
// height.
void SnapToFifteenDegrees(const float* anchor, float* p)
{
    float length = 0.0f;
    const float angle = DistanceAndAngle(anchor[0], anchor[2], p[0], p[2], &length);
    // A point on the anchor has no direction to snap, so it stays as it is.
    if (length == 0.0f) return;
    const float degrees = angle * 57.29578f;
    // floor rounds to the nearest step for negative angles too: 50 degrees gives 3.83, so 45, and
    // -20 gives -0.83, so -15.
    const float snapped = std::floor(degrees / 15.0f + 0.5f) * 15.0f;
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(snapped / 57.29578f, length, &dx, &dz);
    p[0] = anchor[0] + dx;
    p[2] = anchor[2] + dz;
}

// ---- outline tools ---------------------------------------------------------------

void PropertyLineToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    const MaterialCode material = kPropertyLineMaterial;
    DesignObject* o = LandscapeOutline(wx, wy, x, y, z, phase, false, true, kKindPropertyLine,
                                       kNoColour, &material);
    if (!o) return;
    TextureCoordinates(o);
    // Property lines go down by 1, ground fills by 2 and fills by 3, so outlines drawn at one
    // height do not end up in the same plane.
    SetSides(o, kPropertyLineSideMaterial, 1.0f);
    Finish(o);
}

void GroundFillToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    if (!Settings()) return;
    uint16_t colour[3];
    const MaterialCode index = GroundIndex(Settings()->fillToolValue, colour);
    DesignObject* o = LandscapeOutline(wx, wy, x, y, z, phase, false, true, kKindGroundFill,
                                       colour, &index);
    if (!o) return;
    TextureCoordinates(o);
    o->fillPattern = 0;
    SetSides(o, kGroundSideMaterial, 2.0f);
    Finish(o);
}

void PathwayToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    if (!Settings()) return;
    uint16_t colour[3];
    const MaterialCode index = GroundIndex(Settings()->pathwayValue, colour);
    DesignObject* o = LandscapeOutline(wx, wy, x, y, z, phase, true, false, kKindPathway, colour,
                                       &index);
    if (!o) return;
    // The width has to be on the object before RebuildPathway makes the path's parts.
    o->lineWidth = Settings()->pathwayWidth;
    o->fillPattern = 0;
    SetSides(o, gPathwayToolMaterial, 0.0f);
    RebuildPathway(o);
    Finish(o);
}

void FillToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    DesignSettings* settings = Settings();
    if (!settings) return;
    // The outline comes from the circle tool and not from OutlineOf, so the test for the release
    // has to be made here.
    DesignObject* o = CircleToolHandler(wx, wy, x, y, z, phase);
    if (phase != 3 || !o) return;
    uint16_t colour[3];
    const MaterialCode index = GroundIndex(settings->fillToolValue, colour);
    MakeLandscape(o, kKindGroundFillRegion, colour, &index);
    SetSides(o, gFillToolMaterial, 3.0f);
    o->fillPattern = 0;
    Finish(o);
}

void EdgingToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    if (!Settings()) return;
    DesignObject* o = LandscapeOutline(wx, wy, x, y, z, phase, true, false, kKindEdging,
                                       Settings()->edgingColor, nullptr);
    if (!o) return;
    SetSides(o, gEdgingToolMaterial, 0.0f);
    RebuildEdging(o);
    Finish(o);
}

void FenceToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    if (!Settings()) return;
    // The fence style travels as the object's material; the material of its sides is set apart
    // from it below.
    const MaterialCode style = Settings()->fenceStyle;
    DesignObject* o = LandscapeOutline(wx, wy, x, y, z, phase, false, false, kKindFence,
                                       Settings()->fenceColor, &style);
    if (!o) return;
    SetSides(o, gFenceToolMaterial, 0.0f);
    RebuildFence(o);
    Finish(o);
}

void TopographyLineToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    const bool curved = gCurrentTool == kCurvedTopographyTool;
    DesignObject* o = OutlineOf(wx, wy, x, y, z, phase, curved, true, kKindTopography);
    if (!o) return;
    o->kind = kKindTopography;
    o->planMask = kPlanMaskLandscape;
    // The line's elevation is kept where other outlines keep their width.
    o->lineWidth = Settings()->topographyLineValue;
    // Finish is not used, because the scene rebuild that follows covers the new line as well.
    Created(o);
    RebuildScene3D();
    RedrawSpaceview();
}

void ExcavateToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    DesignObject* o = OutlineOf(wx, wy, x, y, z, phase, false, true, kKindExcavation);
    if (!o) return;
    // The settings are not null here, because OutlineOf gives no object without them.
    const DesignSettings* settings = Settings();
    o->kind = kKindExcavation;
    o->subkind = kKindExcavation;
    SetAccents(o, kPlanMaskLandscape, 0, 0);
    o->material = 0;
    // The depth is stored as a positive number and the elevation as its negative: a depth of 48
    // gives dims[1] = 48 and elevation = -48.
    o->dims[1] = settings->excavationDepth;
    o->elevation = -settings->excavationDepth;
    o->floatAboveTopography = 0;
    TextureCoordinates(o);
    SetSides(o, kGroundSideMaterial, -1.0f);
    for (ObjectSegment* s = o->firstSegment; s; s = s->next)
        s->percentA[0] = s->percentA[1] = s->percentB[0] = s->percentB[1] = 100;
    RebuildExcavation(o);
    Finish(o);
}

void FloorToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    // The floor and cut-out tools differ just in the kind; both take the same material, plan and
    // rebuild.
    const bool cutOut = gCurrentTool == kCutOutTool;
    const int16_t kind = cutOut ? kKindFloorCutOut : kKindFloor;
    DesignObject* o = OutlineOf(wx, wy, x, y, z, phase, false, true, kind);
    if (!o) return;
    o->kind = kind;
    SetAccents(o, kPlanMaskFloor, gFloorToolMaterial, 0);
    o->material = 0;
    o->dims[1] = Settings()->floorToolValue;
    TextureCoordinates(o);
    SetSides(o, gFloorToolMaterial, -1.0f);
    RebuildFloor(o);
    Finish(o);
}

void StraightStairwayToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    const int16_t tool = gCurrentTool;
    DesignObject* o = OutlineOf(wx, wy, x, y, z, phase, false, false, kKindStaircase);
    if (!o) return;
    StaircaseFields(o, Settings(), tool == 7604);
    RebuildStaircase(o);
    Finish(o);
}

void StraightRailingToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    RailingTool(wx, wy, x, y, z, phase, false);
}

void CurvedRailingToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    RailingTool(wx, wy, x, y, z, phase, true);
}

// ---- slopes ----------------------------------------------------------------------

void SlopeLotToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    SlopeTool(x, y, z, phase, kKindLotSlope);
}

void SlopeLotSectionToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    SlopeTool(x, y, z, phase, kKindLotSectionSlope);
}

// ---- gates -----------------------------------------------------------------------

void PlaceGateOnFence(int16_t phase, HitRecord hit, int16_t, const float* opening)
{
    // Cuts a gate into a fence section by adding two points between the section's ends. It acts in
    // phase 1 and returns in the others. `opening` holds the gate's width in page units in its
    // first entry.
    DesignSettings* settings = Settings();
    if (phase != 1 || !settings || !opening) return;
    auto viewMessage = [] {
        ShowToolMessage(CurrentViewMode() == kViewPlan ? kGateTopViewMessage
                                                       : kGateOtherViewMessage);
    };
    if (!hit.hit || !hit.object || !hit.edgeHit || !hit.segmentA || !hit.segmentB) {
        viewMessage();
        return;
    }
    DesignObject* fence = hit.object;
    if (fence->kind != kKindFence) {
        viewMessage();
        return;
    }
    SetColour(fence->fillColor, settings->gateColor);
    if (!fence->firstSegment || settings->viewKind != 2) return;
    ObjectSegment* p = hit.segmentA;
    ObjectSegment* q = hit.segmentB;
    // A point of kind 6 marks the section that starts at it as a gate, so a second gate is refused
    // there.
    if (p->kind == kSegmentKind6) {
        ShowToolMessage(kGateExistsMessage);
        return;
    }
    float start = 0.0f, end = 0.0f;
    const float length = SectionLength(0, 0, p, q, &start, &end);
    const float w = opening[0];
    // A gate exactly as wide as the section is accepted.
    if (w > length) {
        ShowToolMessage(kGateTooWideMessage);
        return;
    }
    float e1[2] = { 0.0f, 0.0f }, e2[2] = { 0.0f, 0.0f };
    const float size[2] = { w, 0.0f };
    // A click without a drag places the gate where it was fitted.
    FitOpeningOnSection(fence, p, q, size, length, 0.0f, length, hit.x, hit.y, e1, e2, 0, 0,
                        kKindFence, nullptr, nullptr, nullptr);
    const ObjectSegment* first = fence->firstSegment;
    ObjectSegment* ends[2] = {};
    const float* at[2] = { e1, e2 };
    for (int i = 0; i < 2; i++) {
        // The first new point has kind 6 and so starts the gate; the second takes p's kind, so the
        // fence goes on after the gate as before.
        ends[i] = NewObjectSegment(i == 0 ? (int16_t)kSegmentKind6 : p->kind, p->selected,
                                   p->pinned, 0, 0, 0, at[i][0], gAnchorPoint[1], at[i][1], 0, 0,
                                   0, 0, 0, 0, p->owner);
        // Neither point is in the fence's list yet, so freeing the first is enough and the outline
        // stays whole.
        if (!ends[i]) {
            if (ends[0]) FreeObjectSegment(fence, ends[0]);
            return;
        }
        ends[i]->materialA = first->materialA;
        ends[i]->materialB = first->materialB;
        memcpy(ends[i]->colorA, first->colorA, sizeof ends[i]->colorA);
        memcpy(ends[i]->colorB, first->colorB, sizeof ends[i]->colorB);
        memcpy(ends[i]->percentA, first->percentA, sizeof ends[i]->percentA);
        memcpy(ends[i]->percentB, first->percentB, sizeof ends[i]->percentB);
    }
    InsertSegment(ends[0], fence, p);
    // Inserted after the first new point, which gives the order p, gate start, gate end, q.
    InsertSegment(ends[1], fence, ends[0]);
    HCURSOR cursor = SetCursor(LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
    RebuildFence(fence);
    SetCursor(cursor);
    if (gPlanWindow) {
        float x1 = e1[0], y1 = gAnchorPoint[1], z1 = e1[1];
        float x2 = e2[0], y2 = gAnchorPoint[1], z2 = e2[1];
        // The gate's ends are projected to the view, sorted into corners and turned into device
        // pixels, so just the area around the gate is redrawn.
        ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
        POINT corners[2] = { { (LONG)std::lround(std::fmin(x1, x2)), (LONG)std::lround(std::fmin(y1, y2)) },
                             { (LONG)std::lround(std::fmax(x1, x2)), (LONG)std::lround(std::fmax(y1, y2)) } };
        if (HDC dc = GetDC(gPlanWindow)) {
            LPtoDP(dc, corners, 2);
            ReleaseDC(gPlanWindow, dc);
        }
        RECT r = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
        // The mapping to pixels may turn an axis round, so the edges are put in order again; the 5
        // pixels added after that leave room for line width.
        if (r.left > r.right) std::swap(r.left, r.right);
        if (r.top > r.bottom) std::swap(r.top, r.bottom);
        InflateRect(&r, 5, 5);
        InvalidateRect(gPlanWindow, &r, FALSE);
    }
}

void GateToolHandler(float, float, float, int16_t phase)
{
    DesignSettings* settings = Settings();
    if (!settings) return;
    DesignObject* hitObject = gHitRecord.object;
    // Only a fence keeps a gate width.
    if (hitObject && hitObject->kind == kKindFence) hitObject->lineWidth = settings->gateWidth;
    // The width is converted from design to page units, to be comparable with the section length
    // measured on the outline.
    const float opening[2] = { DesignToPageLength(settings->gateWidth, settings, 0), 0.0f };
    PlaceGateOnFence(phase, gHitRecord, gToolInput.modifierFlags, opening);
    // Uses the object hit at the start, so it is refreshed even when no gate was placed.
    if (hitObject) RefreshObject3D(hitObject);
    InvalidatePlanView();
    EndPlanGesture();
}
