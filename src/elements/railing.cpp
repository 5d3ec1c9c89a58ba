// The railing rebuild: a railing whose points carry no tangent is built
// section by section (balusters at both ends and evenly between, a top and
// a bottom rail); a curved one has a baluster every baluster spacing along
// its outline sampled eight times finer than the plan draws it, with rails
// back to the previous one. Posts stand only at the points marked for one.
// Decks build their railings through the same units.
#include "elements/elements.h"
#include "model/model.h"
#include "plan/plan.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const int kRailingSampling = 8;
// A curved railing's balusters reach half an inch above the handrail
// height, into the rail.
const float kCurvedBalusterExtraInches = 0.5f;
// A spacing of nothing (or not a number) is one plan unit; more units or
// balusters than this in one railing can only come from a damaged file.
const float kFallbackSpacing = 1.0f;
const int32_t kMostRailingUnits = 10000;

// Number of balusters placed so far in the curved railing being built. ResetRailingWalk zeroes it
// once per railing and not per span, so kMostRailingUnits limits the railing as a whole.
int32_t gRailingUnits = 0;

// Compares with exactly zero, so the smallest nonzero tangent component counts. In RebuildRailing
// one such point is enough to send the whole railing down the curved path.
bool HasTangent(const ObjectSegment* s)
{
    for (int k = 0; k < 3; k++)
        if (s->inTangent[k] != 0.0f || s->outTangent[k] != 0.0f) return true;
    return false;
}

// Guarantees one contour and at least two points. RebuildRailing and BuildCurvedRailingUnit rely
// on this when they read the first point, its successor and the last point's predecessor without
// checking them.
bool IsBuildableRailing(const DesignObject* railing)
{
    return railing->kind == kKindRailing && railing->contourCount == 1 && railing->firstSegment
        && railing->firstSegment->next;
}

// A post of the railing's set, handrail height plus 4 inches, standing on
// the point.
void PostAt(DesignObject* railing, const float* point, float angle)
{
    const PieceSet set = RailingSetOf(railing);
    BuildRailingPost(point, angle, railing, railing->rotation + kPostExtraInches, 0, set.material,
                     set.colour, set.scales);
}

bool IsPostPoint(const ObjectSegment* s)
{
    return (s->segmentFlags & kRailingPostPoint) != 0;
}

float SpanDirection(const ObjectSegment* p, const ObjectSegment* q)
{
    return PlanDirection(PointOf(p->point), PointOf(q->point));
}

// A NaN fails the `> 0` test and infinity fails isfinite, so the result is positive and finite.
// The section divides by it and the curved walk advances by it.
float SpacingOrFallback(float spacing)
{
    return spacing > 0.0f && std::isfinite(spacing) ? spacing : kFallbackSpacing;
}

// The baluster at X and, after the first, the top and bottom rails back to
// the previous unit; the baluster is kept only with `keep`.
void BuildRailingUnit(DesignObject* owner, const float* point, float angle, float reach,
                      const uint16_t* pen, const PieceSet& set, bool keep)
{
    const StairPoint x = PointOf(point);
    DesignObject* baluster = BuildSquarePiece(owner, x.x, x.z, angle, kBalusterHalf, x.y,
                                              x.y - reach, pen, set);
    // Counted whether or not the baluster is kept, so a unit with `keep` false still adds one.
    gBalusterCount++;
    if (baluster && !keep) {
        // Taken out of the owner's pieces before it is deleted, so that the list never holds a
        // freed object.
        DetachPiece(owner, baluster);
        DeleteDesignObject(baluster);
    }
    StairBuildState& state = gStairBuild;
    // The first unit of a run has nothing to join to, so it only records its point. Whoever starts
    // a run must set railingFirst to 1 first, or the first rails would reach back to the last
    // point of the run before.
    if (state.railingFirst) {
        memcpy(state.prevRailPoint, point, sizeof state.prevRailPoint);
        state.railingFirst = 0;
        return;
    }
    const StairPoint prev = PointOf(state.prevRailPoint);
    // A quarter turn from the unit's own direction gives the sideways offset. The same offset is
    // used at the previous unit's end, so each rail piece is a parallelogram of constant offset
    // even where the outline bends.
    const StairPoint r = PlanPolar(angle + kStairHalfPi, kRailHalfWidth);
    const StairPoint corners[4] = { x + r, prev + r, prev - r, x - r };
    float xz[8];
    for (int i = 0; i < 4; i++) {
        xz[2 * i] = corners[i].x;
        xz[2 * i + 1] = corners[i].z;
    }
    // Heights grow towards negative y, so the top rail starts `reach` above the point and goes up
    // by kRailDepth. All four corners take the current point's height, which makes each piece
    // level.
    const float top = x.y - reach;
    const float topLower[4] = { top, top, top, top };
    const float topUpper[4] = { top - kRailDepth, top - kRailDepth, top - kRailDepth,
                                top - kRailDepth };
    BuildPrismPiece(owner, kPieceSlopedRail, 4, xz, topLower, topUpper, pen, set);
    gHandrailLength += Distance3D(x.x, x.y, x.z, prev.x, prev.y, prev.z);
    const float bottomLower[4] = { x.y, x.y, x.y, x.y };
    const float bottomUpper[4] = { x.y - kRailDepth, x.y - kRailDepth, x.y - kRailDepth,
                                   x.y - kRailDepth };
    BuildPrismPiece(owner, kPieceSlopedRail, 4, xz, bottomLower, bottomUpper, pen, set);
    memcpy(state.prevRailPoint, point, sizeof state.prevRailPoint);
}

}  // namespace

// One straight section from p to q. `angle` must be the plan direction from p to q: the balusters
// are placed along it, while the rails run between the two points themselves, and the two would
// part if it differed.
void BuildRailingSection(const float* p, const float* q, float angle, DesignObject* owner,
                         float handrailInches, float spacingInches, MaterialCode material,
                         const uint16_t* colour, const int16_t* scales)
{
    if (!p || !q || !colour || !scales || !CanBuildPieces(owner)) return;
    const float reach = PlanInches(handrailInches);
    const float spacing = SpacingOrFallback(PlanInches(spacingInches));
    const StairPoint from = PointOf(p), to = PointOf(q);
    float length = 0.0f;
    PlanDirection(from, to, &length);
    // Rounds to the nearest whole number of gaps and then stretches the gaps to fit. A length of
    // 100 at a spacing of 30 gives 3.83, cut to 3 gaps of 33.3, with balusters at 0, 33.3, 66.7
    // and 100. Below half a spacing the count is 0 and becomes 1, which leaves the two end
    // balusters and avoids dividing by zero.
    int32_t n = BoundedCount(std::trunc((double)(length / spacing + 0.5f)), kMostRailingUnits);
    if (n == 0) n = 1;
    const float step = length / (float)n;
    PieceSet set = {};
    set.material = material;
    memcpy(set.colour, colour, sizeof set.colour);
    memcpy(set.scales, scales, sizeof set.scales);
    for (int32_t i = 0; i <= n; i++) {
        const StairPoint b = from + PlanPolar(angle, (float)i * step);
        BuildSquarePiece(owner, b.x, b.z, angle, kBalusterHalf, from.y, from.y - reach, colour,
                         set);
        gBalusterCount++;
    }
    const StairPoint r = PlanPolar(angle - kStairHalfPi, kRailHalfWidth);
    // The two corners at `from` come first and the two at `to` last. The height arrays below
    // follow this order, which lets the rails slope when the ends differ in height.
    const StairPoint corners[4] = { from + r, from - r, to - r, to + r };
    float xz[8];
    for (int i = 0; i < 4; i++) {
        xz[2 * i] = corners[i].x;
        xz[2 * i + 1] = corners[i].z;
    }
    const float topLower[4] = { from.y - reach, from.y - reach, to.y - reach, to.y - reach };
    const float topUpper[4] = { topLower[0] - kRailDepth, topLower[1] - kRailDepth,
                                topLower[2] - kRailDepth, topLower[3] - kRailDepth };
    BuildPrismPiece(owner, kPieceBaluster, 4, xz, topLower, topUpper, colour, set);
    // Measured along the slope at the underside of the top rail, so a climbing section adds more
    // than its length in the plan.
    gHandrailLength += Distance3D(from.x, from.y - reach, from.z, to.x, to.y - reach, to.z);
    const float bottomLower[4] = { from.y, from.y, to.y, to.y };
    const float bottomUpper[4] = { from.y - kRailDepth, from.y - kRailDepth, to.y - kRailDepth,
                                   to.y - kRailDepth };
    BuildPrismPiece(owner, kPieceBaluster, 4, xz, bottomLower, bottomUpper, colour, set);
}

// Builds one section per span. The old pieces are freed before the new list is started, and the
// tangents are cleared because every span is treated as a straight line.
void BuildStraightRailing(DesignObject* railing)
{
    if (!railing || !IsBuildableRailing(railing) || !CurrentDesignSettings()) return;
    BuildWaitCursor wait;
    FreeOwnedPieces(railing);
    ClearOutlineTangents(railing);
    StartPieceList(railing);
    gStairBuild.railingFirst = 1;
    const PieceSet set = RailingSetOf(railing);
    for (ObjectSegment* p = railing->firstSegment; p && p->next; p = p->next) {
        ObjectSegment* q = p->next;
        const float a = SpanDirection(p, q);
        // Only the first span sets a post at its start; every span sets one at its end. A point
        // shared by two spans therefore gets one post, turned to the span that arrives at it.
        if (gStairBuild.railingFirst) {
            if (IsPostPoint(p)) PostAt(railing, p->point, a);
            gStairBuild.railingFirst = 0;
        }
        BuildRailingSection(p->point, q->point, a, railing, railing->rotation, railing->dims[0],
                            set.material, set.colour, set.scales);
        if (IsPostPoint(q)) PostAt(railing, q->point, a);
    }
    EndPieceList();
}

// Prepares the walk for a new railing: pieces[0] holds the baluster spacing and `used` the
// distance covered since the last baluster. If a check fails the walk is left as it was.
void ResetRailingWalk(LinePattern* walk, DesignObject* railing)
{
    if (!walk || !railing || railing->kind != kKindRailing || !CurrentDesignSettings()) return;
    memset(walk, 0, sizeof *walk);
    walk->pieces[0] = SpacingOrFallback(PlanInches(railing->dims[0]));
    // Starting with a full spacing already used makes the remaining distance zero, so the first
    // baluster stands at the very start of the outline.
    walk->used = walk->pieces[0];
    gRailingUnits = 0;
}

// Cuts the curve between two points into short straight pieces and walks each in turn. The same
// walk must be passed for every span of a railing, since it carries the unfinished spacing over
// from piece to piece and past the points.
void SampleRailingSpan(DesignObject* railing, const ObjectSegment* p, const ObjectSegment* q,
                       LinePattern* walk)
{
    if (!p || !q || !walk || !CanBuildPieces(railing)) return;
    SampleCubicSpan(p, q, kRailingSampling * CurveStepCount(),
                    [&](const float* start, const float* end) {
                        WalkRailingPiece(start, end, walk, railing);
                    });
}

// Places every baluster that falls on one straight piece. With a spacing of 10, 7 already used and
// a piece 15 long, the first stands 3 along and leaves 12; the next stands at 13 and leaves 2,
// which is stored in `used` for the next piece. A piece shorter than the remaining distance only
// adds to `used`, and one of no length changes nothing.
void WalkRailingPiece(const float* start, const float* end, LinePattern* walk,
                      DesignObject* railing)
{
    if (!start || !end || !walk || !CanBuildPieces(railing)) return;
    const StairPoint from = PointOf(start), to = PointOf(end);
    float length = PlanDistance(from, to);
    // Most pieces of the fine sampling hold no baluster: the direction is
    // taken only for one that does.
    float angle = 0.0f;
    bool turned = false;
    float along = 0.0f;
    while (length > 0.0f && gRailingUnits < kMostRailingUnits) {
        const float rest = walk->pieces[0] - walk->used;
        if (rest <= length) {
            if (!turned) {
                angle = PlanDirection(from, to);
                turned = true;
            }
            // `along` is counted from the start of the piece while `length` shrinks to what is
            // still ahead, so several balusters on one piece are each placed from `from`.
            along += rest;
            const StairPoint at = AtHeight(from + PlanPolar(angle, along), from.y);
            const float point[3] = { at.x, at.y, at.z };
            gRailingUnits++;
            BuildCurvedRailingUnit(railing, point, angle);
            walk->index = 0;
            length -= rest;
            walk->used = 0.0f;
        } else {
            walk->used += length;
            length = 0.0f;
        }
    }
}

void BuildCurvedRailingUnit(DesignObject* railing, const float* point, float angle)
{
    if (!point || !CanBuildPieces(railing)) return;
    const float reach = PlanInches(railing->rotation + kCurvedBalusterExtraInches);
    uint16_t pen[3];
    // The pen colour of every unit comes from the railing's first point, whichever span the unit
    // stands on.
    for (int i = 0; i < 3; i++) pen[i] = (uint16_t)railing->firstSegment->colorA[i];
    BuildRailingUnit(railing, point, angle, reach, pen, RailingSetOf(railing), true);
}

// Works like the curved railing's unit, but the height is used as given, without the extra half
// inch, and one colour serves both pen and piece set. With keepBaluster 0 only the rails remain.
// The caller has to set gStairBuild.railingFirst before the first unit of each run.
void BuildDeckCurvedRailingUnit(DesignObject* owner, const float* point, float angle,
                                float heightInches, MaterialCode material,
                                const uint16_t* colour, const int16_t* scales,
                                uint8_t keepBaluster)
{
    if (!point || !colour || !scales || !CanBuildPieces(owner)) return;
    PieceSet set = {};
    set.material = material;
    memcpy(set.colour, colour, sizeof set.colour);
    memcpy(set.scales, scales, sizeof set.scales);
    BuildRailingUnit(owner, point, angle, PlanInches(heightInches), colour, set, keepBaluster != 0);
}

// Adds one upright panel along the whole outline, from the points up to the handrail height. The
// tangents are passed for both the lower and the upper edge, so a curved railing gets a panel that
// curves alike at top and bottom.
void BuildRailingPanel(DesignObject* railing)
{
    if (!CanBuildPieces(railing)) return;
    FloorLayer* floor = PieceFloor(railing);
    if (!floor) return;
    int32_t n = 0;
    for (const ObjectSegment* s = railing->firstSegment; s; s = s->next) n++;
    // Points, the raised points, in-tangents and out-tangents, x, y, z each.
    float* block = (float*)calloc(4 * 3 * (size_t)n, sizeof(float));
    if (!block) return;
    float* lower = block;
    float* upper = lower + 3 * n;
    float* in = upper + 3 * n;
    float* out = in + 3 * n;
    const float reach = PlanInches(railing->rotation);
    int32_t i = 0;
    for (const ObjectSegment* s = railing->firstSegment; s; s = s->next, i++) {
        memcpy(&lower[3 * i], s->point, 3 * sizeof(float));
        memcpy(&upper[3 * i], s->point, 3 * sizeof(float));
        upper[3 * i + 1] -= reach;
        memcpy(&in[3 * i], s->inTangent, 3 * sizeof(float));
        memcpy(&out[3 * i], s->outTangent, 3 * sizeof(float));
    }
    DesignObject* panel = CreateOpenPolyline(lower, upper, in, out, in, out, n, floor, 0);
    free(block);
    if (!panel) return;
    panel->kind = kPieceBaluster;
    panel->subkind = kSubkindRailingPanel;
    ApplyPieceSet(panel, TreadSetOf(railing));
    // Pieces and floor objects are chained through the same `next` field, so the panel has to
    // leave its first list before it joins the railing's.
    UnlinkObject(panel);
    AppendPiece(railing, panel);
}

void BuildRailingPlate(const ObjectSegment* point, float angle, float width, DesignObject* owner,
                       MaterialCode material, const uint16_t* colour, const int16_t* scales)
{
    if (!point || !colour || !scales || !CanBuildPieces(owner)) return;
    FloorLayer* floor = PieceFloor(owner);
    if (!floor) return;
    // The top edge is measured from height zero and not from the point, so all plates of one owner
    // end at the same level while their lower edges follow their points.
    const float top = -PlanInches(owner->rotation);
    const StairPoint p = PointOf(point->point);
    const float corners[12] = { p.x,         p.y, p.z, p.x,         top, p.z,
                                p.x + width, top, p.z, p.x + width, p.y, p.z };
    static const float kNoTangents[12] = {};
    DesignObject* plate = CreateClosedPolygon(corners, nullptr, kNoTangents, kNoTangents, nullptr,
                                              nullptr, 4, floor, 0);
    if (!plate) return;
    plate->kind = kPieceBaluster;
    plate->subkind = kSubkindRailingPanel;
    memcpy(plate->penColor, colour, sizeof plate->penColor);
    PieceSet set = {};
    set.material = material;
    memcpy(set.colour, colour, sizeof set.colour);
    memcpy(set.scales, scales, sizeof set.scales);
    ApplyPieceSet(plate, set);
    // Laid out along x, then turned in the plan to run along `angle`.
    TransformRecord turn = {};
    turn.angle = angle;
    // Turning about the starting point keeps that corner in place, so the plate swings round to
    // `angle` without moving off its point.
    turn.centre[0] = p.x;
    turn.centre[1] = p.y;
    turn.centre[2] = p.z;
    RotateObjectAbout(plate, &turn);
    ComputePlanarTextureCoords(plate);
    ComputePathTextureCoords(plate);
    UnlinkObject(plate);
    AppendPiece(owner, plate);
}

// Returns null only without a railing or a current design; otherwise it returns the object it was
// given, even when nothing was rebuilt. The subkind is set anew from the tangents each time, so it
// follows edits to the outline.
DesignObject* RebuildRailing(DesignObject* railing)
{
    if (!railing || !gCurrentDesign) return nullptr;
    if (!IsBuildableRailing(railing)) return railing;
    bool curved = false;
    for (const ObjectSegment* s = railing->firstSegment; s && !curved; s = s->next)
        curved = HasTangent(s);
    railing->subkind = curved ? kSubkindRailingStyle803 : kSubkindRailingStyle802;
    if (!curved) {
        BuildStraightRailing(railing);
        return railing;
    }
    if (!CurrentDesignSettings()) return railing;
    BuildWaitCursor wait;
    FreeOwnedPieces(railing);
    StartPieceList(railing);
    // Static, so it keeps the previous railing's state until ResetRailingWalk clears it; the reset
    // must come before the first span is sampled.
    static LinePattern walk;
    ResetRailingWalk(&walk, railing);
    gStairBuild.railingFirst = 1;
    ObjectSegment* p = railing->firstSegment;
    for (; p->next; p = p->next) {
        if (IsPostPoint(p)) PostAt(railing, p->point, SpanDirection(p, p->next));
        SampleRailingSpan(railing, p, p->next, &walk);
    }
    // The loop stops with p on the last point, which has no outgoing span, so its post takes the
    // direction of the span before it. The other posts face along the straight line to the next
    // point, not along the curve's tangent.
    if (IsPostPoint(p)) PostAt(railing, p->point, SpanDirection(p->prev, p));
    EndPieceList();
    return railing;
}

// A floor that is not shown is skipped and its railings keep the pieces they have. Objects of
// other kinds can be passed on as they are, because RebuildRailing returns them unchanged.
void RebuildRailingsOnFloor(FloorLayer* floor)
{
    if (!floor || !floor->shown) return;
    for (DesignObject* o = floor->firstObject; o; o = o->next) RebuildRailing(o);
}

void RebuildAllRailings(FloorLayer* firstFloor)
{
    BuildWaitCursor wait;
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        RebuildRailingsOnFloor(floor);
}
