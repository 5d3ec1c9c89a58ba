// Changing a wall's side in place (interior or exterior), with the rebuild
// of everything that depends on it; and the conversion of an outline object
// into another kind, which no menu offers.
#include "app/app.h"
#include "elements/elements.h"
#include "files/files.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"

namespace {

// Selection mode that SetWallSide passes to SetObjectSelected to take the wall out of the
// selection.
const SelectionMode kDeselect = 2;
// Goes into dims[1] whichever way the wall changes, replacing the value it had before.
const float kConvertedStudValue = 0.5f;

// Works on the wall itself, so its outline stays and callers' pointers remain good. The fields are
// written first and the rebuilds come after, because RebuildWall, FitWallAttachments and
// RebuildObject3D are handed nothing but the wall and must find the new side already in it.
void SetWallSide(DesignObject* wall, bool interior)
{
    // Deselection comes before any field changes, while the wall is still in its old state.
    SetObjectSelected(wall, kDeselect, 0);
    // A foundation-only exterior wall moves to the floor plan as an
    // interior wall; the way back leaves the plan as it is.
    if (interior && wall->planMask == kPlanFoundation) wall->planMask = kPlanFloor;
    // The side is held in two fields that must agree: interior is subkind 0 with secondColor[0] at
    // 1, exterior is kSubkindExteriorWall with secondColor[0] at 0.
    wall->subkind = interior ? 0 : kSubkindExteriorWall;
    wall->dims[1] = kConvertedStudValue;
    wall->secondColor[0] = interior ? 1 : 0;
    RebuildWall(wall);
    // The attachments are fitted after the wall is rebuilt, and the 3D object follows last so that
    // it is made from both results.
    FitWallAttachments(wall);
    RebuildObject3D(wall);
    InvalidatePlanView();
}

}  // namespace

// A null object or one that is not a wall is ignored. A wall that is already interior is not
// filtered out: it goes through the same field changes and rebuilds again.
void ConvertWallToInterior(DesignObject* object)
{
    if (object && object->kind == kKindWall) SetWallSide(object, true);
}

void ConvertWallToExterior(DesignObject* object)
{
    if (object && object->kind == kKindWall) SetWallSide(object, false);
}

// ---- object kind conversion -----------------------------------------------------

namespace {

// What a conversion asks of the outline before anything changes.
enum class Condition {
    None,
    ThreePoints,          // 3 or more points
    TwoStraightPoints,    // exactly 2 points, no curved span
    PierOutline,          // the old subkind 2, 4 points, closed, curved
    Open,                 // an open outline
    ThreePointsAndFloor,  // 3 or more points and a working floor
    OpenThreePoints,      // an open outline of 3 or more points
    Straight,             // no curved span
    Closed,               // a closed outline
};

// What the outline becomes: closed, open, or as it was.
enum class Shape { Kept, Closed, Open, OpenFirst };

// Selects the rebuild call in RebuildConverted. OpenPolygon and ClosedPolygon call nothing there;
// ConvertObjectKind reads them earlier to choose how the outline is opened or closed.
enum class Rebuild {
    None, Wall, JoinedWall, Staircase, Railing, Floor, FreehandRoof, Deck, Edging, Pathway,
    Fence, Scene, Excavation, Pier, OpenPolygon, ClosedPolygon
};

// The subkind a conversion gives: a fixed value, or by whether the outline
// was curved (staircases 801 or 800, railings 803 or 802).
const int32_t kKeepSubkind = -1;
// The negative values are markers that ConvertObjectKind compares for and resolves; they are not
// stored in an object. A new marker needs its own branch there, or it would be written out as a
// plain subkind.
const int32_t kStairSubkind = -2;
const int32_t kRailingSubkind = -3;

// One row per command. ConvertObjectKind reads the row from top to bottom of its own steps:
// condition, kind, subkind, plan, shape, flattening, textures, rebuild, and finally the label,
// which names the undo step after translation.
struct Conversion {
    int command;
    int16_t kind;          // 0: kept
    int32_t subkind;
    PlanMask plan;         // 0: kept
    Condition condition;
    Shape shape;
    bool flatten;          // curved spans become straight pieces first
    bool textures;         // the two texture passes
    Rebuild rebuild;
    const char* label;
};

// Rows are found by command number, so their order is free but each number must appear once: the
// search runs to the end and a later duplicate would win. Commands 10050, 10063 and 10064 are also
// told apart by number in SetKindDefaults, so renumbering them means changing both places.
const Conversion kConversions[] = {
    { 10050, kKindWall, 0, kPlanFloor, Condition::None, Shape::Kept, true, false,
      Rebuild::JoinedWall, "Convert to Interior Wall" },
    { 10051, kKindWall, kSubkindExteriorWall, kPlanFoundation, Condition::None, Shape::Kept, true,
      false, Rebuild::JoinedWall, "Convert to Exterior Wall" },
    { 10052, kKindStaircase, kStairSubkind, kPlanFloor, Condition::None, Shape::OpenFirst, false,
      false, Rebuild::Staircase, "Convert to Staircase" },
    { 10053, kKindRailing, kRailingSubkind, kPlanFloor, Condition::None, Shape::OpenFirst, false,
      false, Rebuild::Railing, "Convert to Railing" },
    { 10054, kKindFloor, 0, kPlanFloor, Condition::ThreePoints, Shape::Closed, false, true,
      Rebuild::Floor, "Convert to Floor" },
    { 10055, kKindFloorCutOut, 0, kPlanFloor, Condition::ThreePoints, Shape::Closed, false, true,
      Rebuild::Floor, "Convert to Floor Cutout" },
    { 10056, kKindStiffenerBeam, 0, kPlanFoundation, Condition::TwoStraightPoints, Shape::Open,
      false, false, Rebuild::None, "Convert to Foundation Stiffener Beam" },
    { 10057, kKindPostTensionStrand, 0, kPlanFoundation, Condition::TwoStraightPoints,
      Shape::Open, false, false, Rebuild::None, "Convert to Foundation Post-Tension Strand" },
    { 10058, kKindFoundationSlope, 0, kPlanFoundation, Condition::TwoStraightPoints, Shape::Open,
      false, false, Rebuild::None, "Convert to Foundation Slope" },
    { 10059, kKindPier, 0, kPlanFoundation, Condition::PierOutline, Shape::Kept, false, false,
      Rebuild::Pier, "Convert to Foundation Pier" },
    { 10060, kKindCadShape, kSubkindSwitchConnector, kPlanElectrical, Condition::Open,
      Shape::Kept, false, false, Rebuild::None, "Convert to Switch Connector" },
    { 10061, kKindFreehandRoof, 0, kPlanRoofing, Condition::ThreePointsAndFloor, Shape::Closed,
      true, true, Rebuild::FreehandRoof, "Convert to Freehand Roof" },
    { 10062, kKindAirDuct, 0, kPlanHvac, Condition::TwoStraightPoints, Shape::Open, false, false,
      Rebuild::None, "Convert to HVAC Air Duct" },
    { 10063, kKindDeck, 0, kPlanDeck, Condition::ThreePoints, Shape::Closed, true, true,
      Rebuild::Deck, "Convert to Deck with Railing" },
    { 10064, kKindDeck, 0, kPlanDeck, Condition::ThreePoints, Shape::Closed, true, true,
      Rebuild::Deck, "Convert to Deck without Railing" },
    { 10065, kKindStaircase, kStairSubkind, kPlanDeck, Condition::None, Shape::OpenFirst, false,
      false, Rebuild::Staircase, "Convert to Deck Stairs" },
    { 10066, kKindRailing, kRailingSubkind, kPlanDeck, Condition::None, Shape::OpenFirst, false,
      false, Rebuild::Railing, "Convert to Deck Railing" },
    { 10067, kKindPropertyLine, 0, kPlanLandscape, Condition::ThreePoints, Shape::Closed, false,
      false, Rebuild::None, "Convert to Property Line" },
    { 10068, kKindGroundFillRegion, 0, kPlanLandscape, Condition::ThreePoints, Shape::Closed,
      false, true, Rebuild::None, "Convert to Ground Fill Region" },
    { 10069, kKindEdging, 0, kPlanLandscape, Condition::None, Shape::Kept, false, false,
      Rebuild::Edging, "Convert to Edging" },
    { 10070, kKindPathway, 0, kPlanLandscape, Condition::OpenThreePoints, Shape::Open, false,
      false, Rebuild::Pathway, "Convert to Pathway/Driveway" },
    { 10071, kKindFence, 0, kPlanLandscape, Condition::Straight, Shape::OpenFirst, false, false,
      Rebuild::Fence, "Convert to Fence" },
    { 10072, kKindWall, 0, kPlanLandscape, Condition::None, Shape::Kept, true, false,
      Rebuild::Wall, "Convert to Retaining Wall" },
    { 10073, kKindLotSlope, 0, kPlanLandscape, Condition::TwoStraightPoints, Shape::Kept, false,
      false, Rebuild::Scene, "Convert to Slope Entire Lot" },
    { 10074, kKindLotSectionSlope, 0, kPlanLandscape, Condition::TwoStraightPoints, Shape::Kept,
      false, false, Rebuild::Scene, "Convert to Slope Lot Section" },
    { 10075, kKindTopography, 0, kPlanLandscape, Condition::None, Shape::Closed, false, false,
      Rebuild::Scene, "Convert to Topography" },
    { 10076, kKindExcavation, kKindExcavation, kPlanLandscape, Condition::None, Shape::Closed,
      true, true, Rebuild::Excavation, "Convert to Topography Excavation" },
    { 10077, 0, kKeepSubkind, 0, Condition::Closed, Shape::Kept, false, false,
      Rebuild::OpenPolygon, "Convert to Open Polygon" },
    { 10078, 0, kKeepSubkind, 0, Condition::None, Shape::Kept, false, false,
      Rebuild::ClosedPolygon, "Convert to Closed Polygon" },
};

// Compared with the object's subkind as it was before the conversion, so the condition has to be
// tested before ConvertObjectKind clears that field.
const int32_t kPierSourceSubkind = 2;
const int16_t kClosedPolygonFill = 1;

// One nonzero tangent component on any segment makes the whole outline curved. The comparison is
// exact, with no tolerance, so a minute tangent counts too.
bool IsCurved(const DesignObject* object)
{
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next)
        for (int i = 0; i < 3; i++)
            if (s->inTangent[i] != 0.0f || s->outTangent[i] != 0.0f) return true;
    return false;
}

// Walks the list instead of trusting segmentCount. Each segment record carries one point, so the
// result is also the number of points: an open line from A to B has two records and counts 2.
int32_t CountSegments(const DesignObject* object)
{
    int32_t count = 0;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) count++;
    return count;
}

// Only reads, so a refusal leaves nothing to undo. The caller measures points, closed and curved
// once, beforehand, and reuses curved after the outline has changed.
bool ConditionHolds(const Conversion& c, const DesignObject* object, int32_t points,
                    bool closed, bool curved)
{
    switch (c.condition) {
    case Condition::None: return true;
    case Condition::ThreePoints: return points >= 3;
    case Condition::TwoStraightPoints: return points == 2 && !curved;
    case Condition::PierOutline:
        return object->subkind == kPierSourceSubkind && points == 4 && closed && curved;
    case Condition::Open: return !closed;
    // Reads gCurrentDesign unchecked; ConvertObjectKind has already returned if it is null.
    case Condition::ThreePointsAndFloor: return points >= 3 && gCurrentDesign->workingFloor;
    case Condition::OpenThreePoints: return !closed && points >= 3;
    case Condition::Straight: return !curved;
    case Condition::Closed: return closed;
    }
    // Reached only by a value outside the cases above; the conversion is then refused.
    return false;
}

// The object's name, its name block and its image go: the new kind has its
// own. A photo image owns its image data; any other image names a record
// held elsewhere.
void DropNameAndImage(DesignObject* object)
{
    // Tests the old kind, so this must run before ConvertObjectKind assigns the new one. Otherwise
    // a photo's image data would be lost unfreed, or a record held elsewhere would be freed.
    if (object->kind == kKindPhotoImage) free(object->image);
    object->image = nullptr;
    free(object->nameBlock);
    object->nameBlock = nullptr;
    free(object->name);
    object->name = nullptr;
}

// Materials, colours and the side records of the outline start afresh.
void ResetSegmentSides(DesignObject* object)
{
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        s->materialA = 0;
        s->materialB = 0;
        // All three components of both side colours become -1.
        for (int i = 0; i < 3; i++) s->colorA[i] = s->colorB[i] = -1;
        FreeWallSideRecord(s->sideA);
        FreeWallSideRecord(s->sideB);
        // The segments live on in the converted object, so the pointers are cleared once their
        // records are freed.
        s->sideA = nullptr;
        s->sideB = nullptr;
    }
}

// The defaults of the new kind from the design's settings.
void SetKindDefaults(DesignObject* object, int command, const DesignSettings* settings)
{
    // Switches on the new kind, which the caller has already set. Kinds without a case keep the
    // values the outline had.
    switch (object->kind) {
    case kKindWall:
        object->lineWidth = settings->wallThickness;
        // The same fields carry different things by kind: rotation takes the wall height here but
        // the staircase width below, and dims[0] takes the stud spacing here but the riser height
        // there.
        object->rotation = settings->wallHeight;
        object->dims[0] = settings->studSpacing;
        for (int i = 0; i < 3; i++) object->penColor[i] = settings->wallColor[i];
        // Only the interior wall command gives 1; the exterior and retaining wall commands both
        // give 0, matching what SetWallSide stores for an exterior wall.
        object->secondColor[0] = command == 10050 ? 1 : 0;
        break;
    case kKindStaircase:
        object->rotation = settings->staircaseWidth;
        object->dims[0] = settings->riserHeight;
        object->dims[1] = settings->treadWidth;
        object->dims[2] = settings->staircaseHandrailHeight;
        break;
    case kKindFence:
        object->material = settings->fenceStyle;
        break;
    case kKindDeck:
        // The railing runs along every side of a deck with railing.
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
            // The bit is cleared as well as set, so a deck that already had railings loses them
            // when converted by 10064.
            if (command == 10063) s->segmentFlags |= kDeckSegmentHandrail;
            else s->segmentFlags &= ~kDeckSegmentHandrail;
        }
        break;
    default:
        break;
    }
}

// Closes the outline; a last point lying on the first is dropped, as the
// closing span now joins them.
void CloseOutline(DesignObject* object)
{
    // The flag is set even when the checks below return early, so an outline of two points is
    // closed too but keeps both points.
    object->closed = 1;
    ObjectSegment* first = object->firstSegment;
    ObjectSegment* last = first;
    while (last && last->next) last = last->next;
    // With two points or fewer nothing is dropped, since that would leave a single point. Points
    // A, B, C, A count 4, so the last A goes and A, B, C remain.
    if (!first || last == first || CountSegments(object) <= 2) return;
    // All three coordinates must match exactly; a last point that is merely close to the first
    // stays and gets its own closing span.
    if (last->point[0] != first->point[0] || last->point[1] != first->point[1]
        || last->point[2] != first->point[2])
        return;
    // The record is unlinked from its neighbour and from lastSegment before it is freed, so the
    // list never names freed memory.
    if (last->prev) last->prev->next = nullptr;
    object->lastSegment = last->prev;
    if (object->kind == kKindWall) {
        FreeWallSideRecord(last->sideA);
        FreeWallSideRecord(last->sideB);
    }
    FreeSegmentRecord(last);
    // Recounted only on this path, as the early returns leave the number of records unchanged.
    object->segmentCount = CountSegments(object);
}

// Runs once kind, subkind, outline, bounds and textures are final, since each rebuild receives
// only the object and has to find its new state there.
void RebuildConverted(DesignObject* object, const Conversion& c)
{
    switch (c.rebuild) {
    case Rebuild::Wall:
        RebuildWall(object);
        break;
    case Rebuild::JoinedWall: {
        RebuildWall(object);
        // A closed wall has no free ends, so there is nothing to join.
        if (object->closed || !object->firstSegment) break;
        // Both ends of an open wall meet the walls they touch.
        if (DesignObject* joined = JoinWallAtEnd(object, object->firstSegment)) object = joined;
        // The last segment is looked up after the first join, because that join may have returned
        // another object whose list is the one to follow.
        ObjectSegment* last = object->firstSegment;
        while (last && last->next) last = last->next;
        if (last) JoinWallAtEnd(object, last);
        break;
    }
    case Rebuild::Staircase: RebuildStaircase(object); break;
    case Rebuild::Railing: RebuildRailing(object); break;
    case Rebuild::Floor: RebuildFloor(object); break;
    case Rebuild::FreehandRoof: RebuildFreehandRoof(object); break;
    case Rebuild::Deck: RebuildDeck(object); break;
    case Rebuild::Edging: RebuildEdging(object); break;
    case Rebuild::Pathway: RebuildPathway(object); break;
    case Rebuild::Fence: RebuildFence(object); break;
    case Rebuild::Excavation: RebuildExcavation(object); break;
    // These kinds affect the scene as a whole, so everything is rebuilt and not just the one
    // object.
    case Rebuild::Scene: RebuildScene3D(); break;
    case Rebuild::Pier:
    case Rebuild::None:
    case Rebuild::OpenPolygon:
    case Rebuild::ClosedPolygon:
        break;
    }
}

// Tells whether a single object's 3D form needs refreshing after RebuildConverted. Scene is left
// out because RebuildScene3D has already run by then.
bool RebuildsObject(Rebuild rebuild)
{
    return rebuild != Rebuild::None && rebuild != Rebuild::Pier && rebuild != Rebuild::Scene
        && rebuild != Rebuild::OpenPolygon && rebuild != Rebuild::ClosedPolygon;
}

}  // namespace

// First decides, then changes: every early return comes before the first write, so a refused
// conversion alters nothing and adds no undo step. After that the order matters, as later steps
// read what earlier ones set.
void ConvertObjectKind(DesignObject* object, int command)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !object) return;
    const int32_t points = CountSegments(object);
    // No conversion accepts fewer than two points, not even those whose condition is None.
    if (points < 2) return;
    const Conversion* c = nullptr;
    for (const Conversion& entry : kConversions)
        if (entry.command == command) c = &entry;
    if (!c) return;
    const bool closed = object->closed != 0;
    const bool curved = IsCurved(object);
    // A conversion that cannot be made leaves the object as it was.
    if (!ConditionHolds(*c, object, points, closed, curved)) return;

    // Saved because both fields are cleared next; only the two polygon commands put them back.
    const int32_t oldSubkind = object->subkind;
    const int32_t oldAlignment = object->alignment;
    object->fillPattern = 0;
    object->subkind = 0;
    object->alignment = 0;
    DropNameAndImage(object);

    // A kind of 0, or the kind the object already has, keeps the kind record: a wall turned into a
    // retaining wall by 10072 goes on using its own.
    if (c->kind != 0 && c->kind != object->kind) {
        // The old kind's record means nothing to the new kind.
        FreeObjectKindData(object);
        object->kind = c->kind;
    }
    if (c->subkind == kKeepSubkind) {
        object->subkind = oldSubkind;
        object->alignment = oldAlignment;
    } else if (c->subkind == kStairSubkind) {
        // Uses the curvature measured at the start, before the outline is opened.
        object->subkind = curved ? 801 : 800;
    } else if (c->subkind == kRailingSubkind) {
        object->subkind = curved ? kSubkindRailingStyle803 : kSubkindRailingStyle802;
    } else {
        object->subkind = c->subkind;
    }
    if (c->plan != 0) object->planMask = c->plan;

    // A closed outline goes through OpenClosedOutline here, whereas Shape::Open below only clears
    // the flag.
    if (c->shape == Shape::OpenFirst || c->rebuild == Rebuild::OpenPolygon) {
        if (object->closed) OpenClosedOutline(object);
    }
    if (c->shape == Shape::Closed) object->closed = 1;
    if (c->shape == Shape::Open) object->closed = 0;
    if (c->rebuild == Rebuild::ClosedPolygon) {
        CloseOutline(object);
        // Replaces the 0 set above; the open polygon command leaves the pattern at 0.
        object->fillPattern = kClosedPolygonFill;
    }
    // The polygon commands have kind 0, so they skip this and keep their materials, colours and
    // side records.
    if (c->kind != 0) {
        ResetSegmentSides(object);
        SetKindDefaults(object, command, design->settings);
    }
    if (c->flatten) FlattenCurvedSegments(object);
    // Bounds are taken after the last change to the outline. The pier below depends on it: its
    // rotation field receives the width of worldBox, converted to design length.
    UpdateObjectBounds(object);
    if (c->rebuild == Rebuild::Pier)
        object->rotation = PageToDesignLength(object->worldBox[kWorldMaxX]
                                                  - object->worldBox[kWorldMinX],
                                              design->settings, 0);
    if (c->textures) {
        ComputePlanarTextureCoords(object);
        ComputePathTextureCoords(object);
    }
    RebuildConverted(object, *c);
    if (RebuildsObject(c->rebuild)) RefreshObject3D(object);
    InvalidatePlanView();
    // Pushed last, when the object is in its finished state.
    PushUndoStep(TranslateText(c->label));
}
