// Decks and their steps: the rebuild of a deck's skirt bands, side railings
// (split around the steps on a side) and stairs; the insertion of steps on a
// side, their refit when the deck changes, the Select tool's slide and
// resize of steps along their side, and the deck tools.
#include "elements/elements.h"
#include "input/input.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The one tool code whose new sides get the handrail flag in DeckToolHandler; under other codes
// the outline is drawn the same way but without handrails.
const int16_t kDeckWithRailingTool = 7600;
const MaterialCode kDeckSkirtMaterial = 1301;
const MaterialCode kDeckSurfaceMaterial = 2300;
const MaterialCode kDeckStairMaterial = 2300;
const MaterialCode kDeckRailingMaterial = 2210;
const PlanMask kDeckPlanMask = 64;
// A skirt band without trim hangs this far below the deck surface.
const float kSkirtDrop = 12.0f;
// Steps: one riser per 7 inches of height, treads 10 inches deep.
const float kStepRiserInches = 7.0f;
// Together with the risers this fixes how far a flight reaches out: a height of 21 inches gives 3
// risers and so a run of 30 inches.
const float kStepTreadInches = 10.0f;
// More risers than this can only come from a damaged height.
const int32_t kMostStepRisers = 1000;
// Steps stay this far inside the ends of their side.
const float kStepsMargin = 5.0f;
// A curved side is sampled this many times finer than the plan draws it,
// and a little past its end so that the last piece reaches it.
const int kCurvedRailingSampling = 8;
const float kSampleEnd = 1.01f;
// A baluster spacing of nothing (or not a number) from a file is one plan
// unit, as for free-standing railings.
const float kFallbackSpacing = 1.0f;
// Bounds the work on a curved side. A tiny but valid spacing would otherwise ask for a nearly
// endless row of units.
const int32_t kMostDeckUnits = 10000;
const uint16_t kNoColour[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
const char* const kStepsRemovedMessage =
    "A deck side was shortened, or a step was sized larger than the deck side, requiring one "
    "or more steps to be removed.";

// A deck side's handrail height (inches) is kept where a wall point keeps
// its base height.
float HandrailHeight(const ObjectSegment* s)
{
    return s->offsetsA[0];
}

// The width and height of a side's own steps in designs of an older form
// are kept where a wall point keeps its two pitches.
float SideStepsWidth(const ObjectSegment* s)
{
    return s->offsetsA[1];
}

// Unlike the height in a placement record, this value is handed to BuildStepsFlight without
// conversion, so it counts as inches there.
float SideStepsHeight(const ObjectSegment* s)
{
    return s->offsetsB[0];
}

bool IsDeck(const DesignObject* o)
{
    return o && o->kind == kKindDeck;
}

// The outline is closed: the side that starts at the last point ends at the first. The deck passed
// must be the one that owns P, which is why the skirt loop over a flattened copy passes the copy.
ObjectSegment* SideEnd(DesignObject* deck, ObjectSegment* p)
{
    return p->next ? p->next : deck->firstSegment;
}

// Wraps round in the same way: the side before the first point is the one that starts at the last
// point.
ObjectSegment* SideBefore(DesignObject* deck, ObjectSegment* p)
{
    return p->prev ? p->prev : deck->lastSegment;
}

// Looks at both tangents of one point, so it answers whether the point touches a curve on either
// side. SpanIsCurved answers for a single side.
bool HasTangent(const ObjectSegment* s)
{
    for (int k = 0; k < 3; k++)
        if (s->inTangent[k] != 0.0f || s->outTangent[k] != 0.0f) return true;
    return false;
}

// Only the two tangents that face the span count: P's outgoing and Q's incoming one. The test is
// against exact zero, which is what FlattenDeckSpan writes once a span has been replaced by
// straight pieces.
bool SpanIsCurved(const ObjectSegment* p, const ObjectSegment* q)
{
    for (int k = 0; k < 3; k++)
        if (p->outTangent[k] != 0.0f || q->inTangent[k] != 0.0f) return true;
    return false;
}

// Measured in plan, so height differences do not count. For a curved side this is the chord and
// not the length along the curve.
float SideLength(const ObjectSegment* p, const ObjectSegment* q)
{
    return std::hypot(q->point[0] - p->point[0], q->point[2] - p->point[2]);
}

// The point `along` plan units from P toward Q (y of P).
void AlongSide(const ObjectSegment* p, const ObjectSegment* q, float length, float along,
               float* out)
{
    // A side of no length yields P itself instead of a division by zero. The fraction is not
    // clamped: an `along` beyond the length gives a point past Q, so callers limit it first where
    // that matters.
    const float t = length > 0.0f ? along / length : 0.0f;
    out[0] = p->point[0] + (q->point[0] - p->point[0]) * t;
    out[1] = p->point[1];
    out[2] = p->point[2] + (q->point[2] - p->point[2]) * t;
}

// Copies as many values as the set's own arrays hold, so `colour` and `scales` must point at that
// many.
PieceSet DeckSet(MaterialCode material, const uint16_t* colour, const int16_t* scales)
{
    PieceSet set = {};
    set.material = material;
    memcpy(set.colour, colour, sizeof set.colour);
    memcpy(set.scales, scales, sizeof set.scales);
    return set;
}

// The deck's stair set (first accent material, scales 1-2), railing set
// (second accent material, scales 3-4) and skirt set (its own material and
// pen colour, scales 9-10).
PieceSet StairSet(const DesignObject* deck)
{
    return DeckSet(deck->material2, deck->color2, &deck->percent[0]);
}

PieceSet RailSet(const DesignObject* deck)
{
    return DeckSet(deck->material3, deck->color3, &deck->percent[2]);
}

PieceSet SkirtSet(const DesignObject* deck)
{
    return DeckSet(deck->material, deck->penColor, &deck->percent[8]);
}

// Turns the stored inches into plan units for the curved railing. The fallback matters there: with
// a spacing of zero the next baluster would be due at once, again and again on the same spot,
// until the unit limit stopped it. Straight runs hand the stored value on unconverted.
float BalusterSpacing(const DesignObject* deck)
{
    const float s = PlanInches(deck->dims[0]);
    return s > 0.0f && std::isfinite(s) ? s : kFallbackSpacing;
}

// The steps of the deck that stand on the side starting at P, by offset
// (steps at the same offset keep their child-list order).
std::vector<DoorWindowType*> StepsOnSide(DesignObject* deck, const ObjectSegment* p)
{
    // The pointers refer to records of the deck's children, so the list must not be kept across a
    // refit, which may free steps.
    std::vector<DoorWindowType*> out;
    for (DesignObject* c = deck->firstChild; c; c = c->next) {
        if (c->kind != kKindDeckSteps) continue;
        DoorWindowType* placement = AttachmentPlacementOf(c);
        if (placement && placement->startSegment == p && placement->endSegment)
            out.push_back(placement);
    }
    // BuildDeckSideRailing walks the side from P to Q and needs the openings in that order.
    std::stable_sort(out.begin(), out.end(), [](const DoorWindowType* a, const DoorWindowType* b) {
        return a->centreOffset < b->centreOffset;
    });
    return out;
}

// The height is in inches, and material, colour and scales come from the deck's railing set, so
// posts match the runs beside them.
void PostAt(DesignObject* deck, const float* point, float angle, float heightInches)
{
    const PieceSet set = RailSet(deck);
    BuildRailingPost(point, angle, deck, heightInches, 0, set.material, set.colour, set.scales);
}

void RailingRun(DesignObject* deck, const float* from, const float* to, float angle,
                float handrail)
{
    // Runs of no length are normal: they arise where steps begin right at P, end right at Q, or
    // touch or overlap the steps before them.
    if (std::hypot(to[0] - from[0], to[2] - from[2]) <= 0.0f) return;
    const PieceSet set = RailSet(deck);
    BuildRailingSection(from, to, angle, deck, handrail, deck->dims[0], set.material, set.colour,
                        set.scales);
}

// Moves the steps' two points to the ends of their opening, y 0.
void PlaceStepsPoints(DesignObject* steps, const ObjectSegment* p, const ObjectSegment* q,
                      float length, float from, float to)
{
    int n = 0;
    for (ObjectSegment* s = steps->firstSegment; s; s = s->next) n++;
    // Surplus points go from the tail, so the first two points survive and are moved rather than
    // replaced.
    while (n > 2) {
        FreeObjectSegment(steps, steps->lastSegment);
        n--;
    }
    while (n < 2) {
        ObjectSegment* s = NewObjectSegment(kSegmentPoint, 0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0, 0,
                                            0, 0, 0, 0, steps);
        // If a point cannot be had, the steps keep their former positions, count and bounds.
        if (!s) return;
        AppendSegment(s, steps);
        n++;
    }
    // AlongSide also returns the height of P, which is dropped: the outline of steps lies at y 0
    // while the deck surface lies above it.
    float at[3];
    AlongSide(p, q, length, from, at);
    ObjectSegment* first = steps->firstSegment;
    first->point[0] = at[0];
    first->point[1] = 0.0f;
    first->point[2] = at[2];
    AlongSide(p, q, length, to, at);
    ObjectSegment* second = first->next;
    second->point[0] = at[0];
    second->point[1] = 0.0f;
    second->point[2] = at[2];
    steps->segmentCount = 2;
    UpdateObjectBounds(steps);
}

void ShowStepsRemoved()
{
    const DesignSettings* settings = CurrentDesignSettings();
    // With the crosshair setting on, the pointer is switched on first so that it can be seen over
    // the message box.
    if (settings && settings->CrosshairCursor) SetCursorShown(true);
    ShowMessageBox(kStepsRemovedMessage, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
}

}  // namespace

// ---- pieces --------------------------------------------------------------------

void FlattenDeckSpan(DesignObject* deck, ObjectSegment* p, ObjectSegment* q)
{
    if (!deck || !p || !q || !SpanIsCurved(p, q)) return;
    // At least 2 pieces, so that a curved span gains one inner point or more and does not collapse
    // to its chord.
    const int n = std::max(2, CurveStepCount());
    float c[3][4];
    // The coefficients must be taken here, while P and Q still have their tangents; these are
    // cleared at the end.
    for (int k = 0; k < 3; k++)
        ComputeCubicCoefficients(p->point[k], p->outTangent[k], q->point[k], q->inTangent[k],
                                 &c[k][0], &c[k][1], &c[k][2], &c[k][3]);
    ObjectSegment* after = p;
    // Only inner points are made, since P and Q are already there: with n = 4 they lie at t =
    // 0.25, 0.5 and 0.75.
    for (int i = 1; i < n; i++) {
        const float t = (float)i / (float)n;
        float at[3];
        for (int k = 0; k < 3; k++)
            at[k] = EvaluateCubic(c[k][0], c[k][1], c[k][2], c[k][3], t, t * t, t * t * t);
        ObjectSegment* s = NewObjectSegment(kSegmentFlattened, 0, 0, 0, 0, 0, at[0], at[1], at[2],
                                            0, 0, 0, 0, 0, 0, deck);
        // When no more points can be had, the ones made so far stay and the rest of the span
        // becomes one straight piece.
        if (!s) break;
        // Inner points take over the skirt and handrail flags and the handrail height of their
        // side, but not the post flag, or a post would be asked for at each of them.
        s->segmentFlags = p->segmentFlags & ~kRailingPostPoint;
        s->offsetsA[0] = p->offsetsA[0];
        InsertSegment(s, deck, after);
        // Each new point goes behind the previous one; inserting them all behind P would reverse
        // their order.
        after = s;
    }
    // The other two tangents, P's incoming and Q's outgoing one, belong to the neighbouring sides
    // and must stay until those are flattened.
    memset(p->outTangent, 0, sizeof p->outTangent);
    memset(q->inTangent, 0, sizeof q->inTangent);
}

void FlattenDeckOutline(DesignObject* deck)
{
    if (!deck || !deck->firstSegment) return;
    ObjectSegment* p = deck->firstSegment;
    // The end is fixed before points are inserted. Flattening the closing side adds points behind
    // this one, and the loop must not go on into them.
    ObjectSegment* last = deck->lastSegment;
    while (p) {
        // Read before the span is flattened, as the new points go between P and this one and must
        // not be visited.
        ObjectSegment* next = p->next;
        FlattenDeckSpan(deck, p, next ? next : deck->firstSegment);
        if (p == last) break;
        p = next;
    }
    // Counted afresh because the number of inserted points depends on the curve steps and on
    // whether each allocation succeeded.
    int32_t n = 0;
    for (ObjectSegment* s = deck->firstSegment; s; s = s->next) n++;
    deck->segmentCount = n;
}

void RebuildDeckSkirt(DesignObject* deck, ObjectSegment* p, ObjectSegment* q)
{
    if (!IsDeck(deck) || !p || !q || !CanBuildPieces(deck)) return;
    FloorLayer* floor = PieceFloor(deck);
    if (!floor) return;
    // Heights are negative upwards with the ground at 0, so adding the drop goes down. For a
    // surface at -30 the band ends at 0 with trim and at -18 without.
    const float bottom = (p->segmentFlags & kDeckSegmentSkirtTrim) ? 0.0f : p->point[1] + kSkirtDrop;
    const float lower[6] = { p->point[0], bottom, p->point[2], q->point[0], bottom, q->point[2] };
    const float upper[6] = { p->point[0], p->point[1], p->point[2],
                             q->point[0], q->point[1], q->point[2] };
    static const float kNoTangents[6] = {};
    DesignObject* band = CreateOpenPolyline(lower, upper, kNoTangents, kNoTangents, kNoTangents,
                                            kNoTangents, 2, floor, 0);
    if (!band) return;
    // Taken off the list it was created on before AppendPiece makes it one of the deck's pieces,
    // so that it does not stand in two lists.
    UnlinkObject(band);
    band->kind = kKindInternal52;
    band->closed = 0;
    ApplyPieceSet(band, SkirtSet(deck));
    AppendPiece(deck, band);
}

// Walks the curve in short chords and sets a baluster whenever a full spacing has been covered,
// carrying the remainder from chord to chord. This keeps the spacing even along the curve, which
// equal steps of t would not. The units use the rail height of P.
void BuildCurvedDeckRailing(DesignObject* deck, ObjectSegment* p, ObjectSegment* q)
{
    if (!IsDeck(deck) || !p || !q || !CanBuildPieces(deck)) return;
    const float spacing = BalusterSpacing(deck);
    const float handrail = HandrailHeight(p);
    const PieceSet set = RailSet(deck);
    // Shared railing state, set before the first unit of this side is built so that the side
    // starts a railing of its own.
    gStairBuild.railingFirst = 1;
    const int n = std::max(1, kCurvedRailingSampling * CurveStepCount());
    const float step = 1.0f / (float)n;
    float c[3][4];
    for (int k = 0; k < 3; k++)
        ComputeCubicCoefficients(p->point[k], p->outTangent[k], q->point[k], q->inTangent[k],
                                 &c[k][0], &c[k][1], &c[k][2], &c[k][3]);
    auto sample = [&](float t, float* out) {
        for (int k = 0; k < 3; k++)
            out[k] = EvaluateCubic(c[k][0], c[k][1], c[k][2], c[k][3], t, t * t, t * t * t);
    };
    auto unit = [&](const float* at, float angle, bool keep) {
        BuildDeckCurvedRailingUnit(deck, at, angle, handrail, set.material, set.colour,
                                   set.scales, keep ? 1 : 0);
    };
    float carried = spacing;   // the first baluster stands at P
    float previous[3];
    sample(0.0f, previous);
    int32_t units = 0;
    for (int i = 1; units < kMostDeckUnits; i++) {
        const float t = (float)i * step;
        if (t > kSampleEnd) break;
        // The last piece is the one whose successor would pass the sample end. With n = 160 the
        // step is 0.00625: i = 160 gives 1.0 and is not last, i = 161 gives 1.00625 and is, as
        // 1.0125 would be too far.
        const bool last = t + step > kSampleEnd;
        float end[3];
        sample(t, end);
        const float length = Distance2D(previous[0], previous[2], end[0], end[2]);
        // Most samples hold no baluster: the direction is taken only for
        // one that does, or for the last one's closing unit.
        float angle = 0.0f;
        bool turned = false;
        auto turn = [&] {
            if (turned) return;
            float same = 0.0f;
            angle = DistanceAndAngle(previous[0], previous[2], end[0], end[2], &same);
            turned = true;
        };
        float along = 0.0f;
        float rest = length;
        bool endsOnUnit = false;
        while (units < kMostDeckUnits) {
            // What is still missing to the next baluster. With spacing 4 and chords of 3: the
            // first chord sets one at 0 and carries 3, the second sets one at 1 and carries 2, the
            // third sets one at 2 and carries 1.
            const float due = spacing - carried;
            if (due > rest) {
                carried += rest;
                break;
            }
            turn();
            along += due;
            rest -= due;
            carried = 0.0f;
            float at[3];
            PolarOffset(angle, along, &at[0], &at[2]);
            at[0] += previous[0];
            at[1] = previous[1];
            at[2] += previous[2];
            // On the last piece a baluster closer than a spacing to the end
            // is left out: only the rail reaches it.
            unit(at, angle, !(last && rest < spacing));
            units++;
            // Remembers that the unit fell exactly on the end of the piece, so that the closing
            // step below does not add a second one there.
            endsOnUnit = rest <= 0.0f;
        }
        // The rail is closed at Q's own position and not at the last sample, which may lie
        // slightly past it.
        if (last && !endsOnUnit) {
            const float at[3] = { q->point[0], q->point[1], q->point[2] };
            turn();
            unit(at, angle, false);
        }
        // The end of this chord is the start of the next; `carried` already holds the distance
        // covered since the last baluster.
        memcpy(previous, end, sizeof previous);
    }
}

// Builds the post at P first, then the railing towards Q. The post at Q belongs to the next side,
// which is why P's post is built even when this side has no handrail: the side before may end
// here.
void BuildDeckSideRailing(DesignObject* deck, ObjectSegment* p, ObjectSegment* q)
{
    if (!IsDeck(deck) || !p || !q || !CanBuildPieces(deck)) return;
    float length = 0.0f;
    const float angle = DistanceAndAngle(p->point[0], p->point[2], q->point[0], q->point[2], &length);
    const float handrail = HandrailHeight(p);
    const float postHeight = handrail + kPostExtraInches;
    if (p->segmentFlags & kRailingPostPoint) {
        // The corner post serves two sides and takes the greater height: with handrails of 36 and
        // 42 inches it is 42 plus the post's extra inches. A side without the handrail flag has no
        // say in it.
        float height = postHeight;
        const ObjectSegment* before = SideBefore(deck, p);
        if (before && (before->segmentFlags & kDeckSegmentHandrail)
            && HandrailHeight(before) + kPostExtraInches > height)
            height = HandrailHeight(before) + kPostExtraInches;
        PostAt(deck, p->point, angle, height);
    }
    if (!(p->segmentFlags & kDeckSegmentHandrail)) return;
    // The splitting below works on straight lines between P and Q, so a curved side gets one
    // unbroken railing.
    if (SpanIsCurved(p, q)) {
        BuildCurvedDeckRailing(deck, p, q);
        return;
    }
    const bool interiorLeft = FindInteriorSide(deck) == 1;
    // Start of the stretch not yet railed. It only moves towards Q, which rests on the sorted
    // order of the steps.
    float runStart = 0.0f;
    for (DoorWindowType* steps : StepsOnSide(deck, p)) {
        const float half = (steps->width > length ? length : steps->width) / 2.0f;
        // Steps that overlap keep the railing out of both openings.
        const float open = std::max(runStart, std::min(length, steps->centreOffset - half));
        // On a side of 120, steps 36 wide centred at 60 open from 42 to 78. A second set centred
        // at 80 would span 62 to 98; it opens at 78 instead, leaves a run of no length, and closes
        // at 98.
        const float close = std::max(open, std::min(length, steps->centreOffset + half));
        float from[3], to[3], end[3];
        AlongSide(p, q, length, runStart, from);
        AlongSide(p, q, length, open, to);
        AlongSide(p, q, length, close, end);
        RailingRun(deck, from, to, angle, handrail);
        // For deck steps these two fields hold whether the flight has a left and a right handrail.
        const bool left = steps->verticalBars != 0, right = steps->horizontalBars != 0;
        // Which end of the opening is left or right depends on the side the deck's interior lies
        // on. The choice must agree with the swap in BuildStepsFlight. A post is set only at an
        // edge where the flight brings no handrail of its own.
        const float* atEnd = interiorLeft ? end : to;
        const float* atStart = interiorLeft ? to : end;
        if (!right) PostAt(deck, atEnd, angle, postHeight);
        if (!left) PostAt(deck, atStart, angle, postHeight);
        runStart = close;
    }
    // The stretch after the last opening; on a side without steps this is the whole side.
    float from[3];
    AlongSide(p, q, length, runStart, from);
    RailingRun(deck, from, q->point, angle, handrail);
}

// Rounds to the nearest whole number of risers, at least 1: 30 inches give 4 (4.29), 32 give 5
// (4.57), and 3 give 1. The limit is applied before the conversion to an integer, so a huge height
// cannot overflow it.
int32_t DeckStepRisers(float heightInches)
{
    if (!std::isfinite(heightInches) || heightInches <= 0.0f) return 1;
    const double r = std::floor((double)heightInches / (double)kStepRiserInches + 0.5);
    if (r < 1.0) return 1;
    return r > (double)kMostStepRisers ? kMostStepRisers : (int32_t)r;
}

namespace {

// The stairs of an opening `w` wide (page units, at most the side) centred
// `offset` along the side P-Q, `heightInches` high (at most the deck's
// height), leading away from the deck, with the handrails asked for.
void BuildStepsFlight(DesignObject* deck, ObjectSegment* p, ObjectSegment* q, float w,
                      float heightInches, float offset, int16_t left, int16_t right)
{
    float h = heightInches;
    // The deck keeps its height in inches in this field, as DeckToolHandler stores it. Steps
    // higher than the deck are cut to it.
    if (h > deck->rotation) h = deck->rotation;
    // A height that is not a number (or none) from a damaged file builds no
    // steps rather than a flight without end.
    if (!std::isfinite(h) || !(h > 0.0f) || !std::isfinite(w) || !std::isfinite(offset)) return;
    const int32_t risers = DeckStepRisers(h);
    // The height is shared out evenly, so the flight comes out exactly at h: 30 inches in 4 risers
    // makes them 7.5 and not 7.
    const float riser = h / (float)risers;
    float length = 0.0f;
    const float a = DistanceAndAngle(p->point[0], p->point[2], q->point[0], q->point[2], &length);
    const float half = (w > length ? length : w) / 2.0f;
    float inner1[3], inner2[3];
    AlongSide(p, q, length, offset + half, inner1);
    AlongSide(p, q, length, offset - half, inner2);
    const bool interiorLeft = FindInteriorSide(deck) == 1;
    // A quarter turn from the direction of the side, to whichever hand points away from the
    // interior.
    const float away = interiorLeft ? a - kStairHalfPi : a + kStairHalfPi;
    // Keeps the first inner point at the edge of the left handrail whichever way round the outline
    // was drawn, in step with the posts of BuildDeckSideRailing.
    if (interiorLeft) std::swap(inner1, inner2);
    const float run = (float)risers * PlanInches(kStepTreadInches);
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(away, run, &dx, &dz);
    const float outer1[3] = { inner1[0] + dx, inner1[1], inner1[2] + dz };
    const float outer2[3] = { inner2[0] + dx, inner2[1], inner2[2] + dz };

    // BuildStairFlight shares this state with its callers, so it is set up anew for each flight;
    // values left from the flight before would otherwise carry over.
    gStairBuild.first = 1;
    gStairBuild.lastSpan = 0;
    gStairBuild.lastTread = 0;
    gStairBuild.height = 0.0f;
    gStairBuild.stringerHeight = 0.0f;
    gStairBuild.lastSpan = 1;
    BuildStairFlight(deck, inner1, outer1, inner2, outer2, 1.0f + PlanInches(h), -1.0f, riser,
                     kStepTreadInches, left, right, HandrailHeight(p), StairSet(deck),
                     RailSet(deck), (p->segmentFlags & kDeckSegmentSkirtTrim) ? 1 : 0, 0);
    gStairBuild.first = 0;
}

}  // namespace

// The placement record has its sizes in page units. Width and offset stay so, but the flight wants
// its height in inches, hence the conversion of that one value.
void BuildDeckSteps(DesignObject* deck, ObjectSegment* p, ObjectSegment* q, DesignObject* steps)
{
    const DesignSettings* settings = CurrentDesignSettings();
    DoorWindowType* placement = AttachmentPlacementOf(steps);
    if (!IsDeck(deck) || !p || !q || !placement || !CanBuildPieces(deck) || !settings) return;
    BuildStepsFlight(deck, p, q, placement->width,
                     PageToDesignLength(placement->height, settings, 0), placement->centreOffset,
                     placement->verticalBars, placement->horizontalBars);
}

void BuildDeckSideSteps(DesignObject* deck, ObjectSegment* p, ObjectSegment* q)
{
    if (!IsDeck(deck) || !p || !q || !CanBuildPieces(deck)) return;
    // The side's own steps of an older design: their height is kept as it
    // was stored, the opening is centred on the side.
    BuildStepsFlight(deck, p, q, SideStepsWidth(p), SideStepsHeight(p), SideLength(p, q) / 2.0f,
                     (p->segmentFlags & kDeckSegmentSideStepsLeftRail) ? 1 : 0,
                     (p->segmentFlags & kDeckSegmentSideStepsRightRail) ? 1 : 0);
}

// ---- the deck rebuild ----------------------------------------------------------

DesignObject* RebuildDeck(DesignObject* deck)
{
    // Other kinds come back untouched, so the floor-wide rebuilds can pass any object without
    // sorting out the decks first.
    if (!IsDeck(deck)) return deck;
    // The old pieces go before the check below, so a deck that cannot be built ends up with none
    // rather than with stale ones.
    FreeOwnedPieces(deck);
    if (!CanBuildPieces(deck)) return deck;
    // Must come before pieces are made: it may free steps and move or narrow others, and both the
    // gaps in the railing and the flights are taken from the result.
    ReportRemovedDeckSteps(deck);
    // From here to EndPieceList there must be no early return, or the list would be left open.
    StartPieceList(deck);

    bool curved = false;
    for (ObjectSegment* s = deck->firstSegment; s && !curved; s = s->next)
        curved = HasTangent(s);
    if (curved) {
        const float none[3] = { 0.0f, 0.0f, 0.0f };
        // The flattening is done on a copy so that the deck itself keeps its curves. The steps are
        // left out, as only the outline is needed. Without a copy there is no skirt, but railings
        // and stairs are still built.
        DesignObject* flat = DuplicateObject(deck, nullptr, nullptr, none, 0,
                                             kDuplicateWithoutChildren);
        if (flat) {
            FlattenDeckOutline(flat);
            // The points come from the copy while the bands are added to the real deck, so they
            // outlast the copy freed below.
            for (ObjectSegment* s = flat->firstSegment; s; s = s->next)
                RebuildDeckSkirt(deck, s, SideEnd(flat, s));
            FreeDesignObject(flat);
        }
    } else {
        for (ObjectSegment* s = deck->firstSegment; s; s = s->next)
            RebuildDeckSkirt(deck, s, SideEnd(deck, s));
    }
    // This uses the deck's own points even when it is curved: the steps refer to those points by
    // address, so a copy's points would match no steps.
    for (ObjectSegment* s = deck->firstSegment; s; s = s->next)
        BuildDeckSideRailing(deck, s, SideEnd(deck, s));
    for (DesignObject* c = deck->firstChild; c; c = c->next) {
        DoorWindowType* placement = c->kind == kKindDeckSteps ? AttachmentPlacementOf(c) : nullptr;
        if (placement && placement->startSegment && placement->endSegment)
            BuildDeckSteps(deck, placement->startSegment, placement->endSegment, c);
    }
    EndPieceList();
    return deck;
}

void RebuildDecksOnFloor(FloorLayer* floor)
{
    RebuildObjectsOnFloor(floor, [](DesignObject* o) { RebuildDeck(o); });
}

void RebuildAllDecks(FloorLayer* firstFloor)
{
    RebuildObjectsOnAllFloors(firstFloor, [](DesignObject* o) { RebuildDeck(o); });
}

// ---- steps ---------------------------------------------------------------------

DoorWindowType* InsertDeckSteps(DesignObject* deck, ObjectSegment* p, ObjectSegment* q)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!IsDeck(deck) || !p || !q || !settings || !gCurrentDesign) return nullptr;
    // Steps are laid out along the straight line from P to Q, so length and offsets are in page
    // units along that line.
    const float length = SideLength(p, q);
    float width = DesignToPageLength(settings->deckStepWidth, settings, 0);
    // The opening is centred, so the margin is halved between the ends: on a side of 40 a width of
    // 48 becomes 35, from 2.5 to 37.5. The refit at the next rebuild keeps the full margin at both
    // ends and makes it 30, from 5 to 35.
    if (width > length - kStepsMargin) width = length - kStepsMargin;
    // A side too short for any opening gets no steps.
    if (!(width > 0.0f) || !std::isfinite(length)) return nullptr;
    DoorWindowType* record = AllocateDoorWindowRecord();
    DesignObject* steps = CreateDesignObject(kKindDeckSteps, 0, 1, settings->doorColor,
                                             settings->shapeFillColor, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr,
                                             gCurrentDesign->workingFloor, nullptr);
    // Both allocations are tried before this test, so whichever succeeded has to be given back
    // here.
    if (!record || !steps) {
        FreeDoorWindowRecord(record);
        if (steps) FreeDesignObject(steps);
        return nullptr;
    }
    steps->material = 0;
    memcpy(steps->fillColor, kNoColour, sizeof steps->fillColor);
    steps->contourCount = 1;
    record->kind = kKindDeckSteps;
    record->startSegment = p;
    record->endSegment = q;
    record->centreOffset = length / 2.0f;
    // The two offsets add up to the length of the side; RefitDeckSteps and SlideDeckSteps keep it
    // so.
    record->endOffset = length - record->centreOffset;
    record->width = width;
    record->height = DesignToPageLength(settings->deckStepHeight, settings, 0);
    // New steps start with both handrails, left and right.
    record->verticalBars = 1;
    record->horizontalBars = 1;
    steps->kindData = record;
    // The steps belong to the deck, on the deck's floor.
    steps->floor = deck->floor;
    steps->owner = deck;
    steps->identifier = deck->identifier;
    // Added at the end of the child list, so that among steps at equal offsets the older ones
    // still come first in StepsOnSide.
    DesignObject* last = deck->firstChild;
    while (last && last->next) last = last->next;
    steps->prev = last;
    if (last) last->next = steps;
    else deck->firstChild = steps;
    PlaceStepsPoints(steps, p, q, length, length / 2.0f - width / 2.0f,
                     length / 2.0f + width / 2.0f);
    // The stairs themselves are not built here; they appear with the next RebuildDeck.
    return record;
}

// Returns 1 when the steps were removed, and then the pointer is dead for the caller. A result of
// 0 means that they were refitted, or skipped because owner, floor or side is lacking.
int16_t RefitDeckSteps(DesignObject* steps)
{
    if (!steps || !steps->owner || !steps->owner->floor) return 0;
    DoorWindowType* placement = AttachmentPlacementOf(steps);
    if (!placement || !placement->startSegment || !placement->endSegment) return 0;
    ObjectSegment* p = placement->startSegment;
    ObjectSegment* q = placement->endSegment;
    const float length = SideLength(p, q);
    float w = placement->width;
    if (w > length - 2.0f * kStepsMargin) w = length - 2.0f * kStepsMargin;
    float c = placement->centreOffset;
    // Steps that stick out at an end are moved in to the margin. On a side of 100, a width of 36
    // centred at 10 moves to 23 and spans 5 to 41; centred at 95 it moves to 77 and spans 59 to
    // 95. Steps that lie within the side, even flush with an end, stay put.
    if (c < w / 2.0f) c = w / 2.0f + kStepsMargin;
    if (length < c + w / 2.0f) c = length - (w / 2.0f + kStepsMargin);
    // Steps that no longer fit on their side (it became too short, or a
    // size from a file is not a number) are removed and counted.
    const bool fits = std::isfinite(length) && std::isfinite(w) && std::isfinite(c) && w > 0.0f
        && c - w / 2.0f >= 0.0f && c + w / 2.0f <= length;
    // On a side of 8 the limit for the width is already -2, so the steps go.
    if (!fits) {
        FreeDesignObject(steps);
        return 1;
    }
    // The record is written only after the test, so it does not receive values that failed it.
    placement->width = w;
    placement->centreOffset = c;
    placement->endOffset = length - c;
    PlaceStepsPoints(steps, p, q, length, c - w / 2.0f, c + w / 2.0f);
    return 0;
}

int16_t ReportRemovedDeckSteps(DesignObject* deck)
{
    if (!IsDeck(deck)) return 0;
    int16_t removed = 0;
    for (DesignObject* c = deck->firstChild; c;) {
        // Read first, because the refit may free the child.
        DesignObject* next = c->next;
        if (c->kind == kKindDeckSteps) removed = (int16_t)(removed + RefitDeckSteps(c));
        c = next;
    }
    // One message for the deck, however many steps it lost.
    if (removed) {
        ShowStepsRemoved();
        InvalidatePlanView();
    }
    return removed;
}

int16_t ReportRemovedDeckStepsOnFloor(FloorLayer* floor)
{
    // Floors that are not shown are passed over, so their steps are neither refitted nor removed
    // by this call.
    if (!floor || !floor->shown) return 0;
    int16_t removed = 0;
    for (DesignObject* o = floor->firstObject; o;) {
        DesignObject* next = o->next;
        removed = (int16_t)(removed + ReportRemovedDeckSteps(o));
        o = next;
    }
    return removed;
}

int16_t ReportRemovedDeckStepsOnAllFloors(FloorLayer* firstFloor)
{
    int16_t removed = 0;
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        removed = (int16_t)(removed + ReportRemovedDeckStepsOnFloor(floor));
    return removed;
}

// ---- the Select tool's slide ---------------------------------------------------

void SlideDeckSteps()
{
    if (!gCurrentDesign || !CurrentDesignSettings() || !gPlanWindow) return;
    // A copy of the press, so that passing it on for the fitting does not alter the global record.
    HitRecord hit = gHitRecord;
    DesignObject* steps = hit.object;
    if (!steps || steps->kind != kKindDeckSteps || !steps->owner) return;
    DoorWindowType* placement = AttachmentPlacementOf(steps);
    if (!placement || !placement->startSegment || !placement->endSegment) return;
    DesignObject* deck = steps->owner;
    ObjectSegment* p1 = steps->firstSegment;
    ObjectSegment* p2 = p1 ? p1->next : nullptr;
    // Grabbing one of the two end points resizes the steps; grabbing the edge between them slides
    // them with the width unchanged.
    const bool vertex = hit.pointHit && hit.segmentA && p2
        && (hit.segmentA == p1 || hit.segmentA == p2);
    const bool edge = hit.edgeHit && hit.segmentA && hit.segmentB;
    if (vertex || edge) {
        uint8_t keepFirst = 0, keepSecond = 0;
        float e1[2] = { 0.0f, 0.0f }, e2[2] = { 0.0f, 0.0f };
        if (vertex) {
            e1[0] = p1->point[0];
            e1[1] = p1->point[2];
            e2[0] = p2->point[0];
            e2[1] = p2->point[2];
            // The end grabbed moves; the other stays.
            if (hit.segmentA == p1) keepSecond = 1;
            else keepFirst = 1;
        }
        float start = 0.0f, end = 0.0f;
        const float length = SectionLength(0, 0, placement->startSegment, placement->endSegment,
                                           &start, &end);
        float width = placement->width;
        // For a resize both limits are moved out by half the width; a slide uses them as
        // SectionLength returned them.
        if (vertex) {
            start -= width / 2.0f;
            end += width / 2.0f;
        }
        const float size[2] = { width, placement->height };
        // The slide starts where the steps were pressed, not where the
        // pointer is by the time it begins: the grabbed point keeps its
        // distance to the cursor over the whole way.
        const POINT cursor = { hit.x, hit.y };
        if (!FitOpeningOnSection(deck, placement->startSegment, placement->endSegment, size,
                                 length, start, end, cursor.x, cursor.y, e1, e2, keepFirst,
                                 keepSecond, kKindDeckSteps, &hit, placement, steps))
            return;
        // After a resize the width follows from the two ends; after a slide the old width still
        // holds.
        if (vertex) width = std::hypot(e2[0] - e1[0], e2[1] - e1[1]);
        placement->width = width;
        const float* a = placement->startSegment->point;
        // The centre lies half a width beyond the first end, counted from the start of the side:
        // ends at 42 and 78 give a width of 36 and a centre at 60.
        placement->centreOffset = std::hypot(e1[0] - a[0], e1[1] - a[2]) + width / 2.0f;
        placement->endOffset = length - placement->centreOffset;
        if (p2) {
            p1->point[0] = e1[0];
            p1->point[2] = e1[1];
            p2->point[0] = e2[0];
            p2->point[2] = e2[1];
            UpdateObjectBounds(steps);
        }
    }
    // The call over the layers comes first so that it cannot undo the selection of the steps that
    // follows it. A press that hit neither end nor edge comes straight here and only selects.
    ApplySelectionAllLayers(gCurrentDesign->firstLayer, (SelectionMode)2, 1);
    SetObjectSelected(steps, (SelectionMode)1, 1);
    InvalidatePlanView();
}

// ---- the deck tools --------------------------------------------------------------

void DeckToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!gCurrentDesign || !settings) return;
    const int16_t tool = gCurrentTool;
    // Called in every phase so that the polygon input can follow the gesture; the set-up below
    // runs once phase 3 delivers an outline.
    DesignObject* deck = RunPolygonInput(windowX, windowY, x, y, z, phase, 0, 1, 1, kKindDeck);
    if (phase != 3 || !deck) return;
    deck->kind = kKindDeck;
    deck->closed = 1;
    deck->planMask = kDeckPlanMask;
    memcpy(deck->penColor, kNoColour, sizeof deck->penColor);
    memcpy(deck->fillColor, kNoColour, sizeof deck->fillColor);
    deck->material = kDeckSkirtMaterial;
    deck->material2 = kDeckStairMaterial;
    memcpy(deck->color2, kNoColour, sizeof deck->color2);
    deck->material3 = kDeckRailingMaterial;
    memcpy(deck->color3, kNoColour, sizeof deck->color3);
    // These four are the scales of the stair set and the railing set.
    for (int i = 0; i < 4; i++) deck->percent[i] = 100;
    deck->plantAge = 1.0f;
    ComputePlanarTextureCoords(deck);
    ComputePathTextureCoords(deck);
    // For a deck this field holds the height in inches, which later limits the height of its
    // steps, and the first dimension holds the baluster spacing in inches.
    deck->rotation = settings->deckHeight;
    deck->dims[0] = settings->deckBalusterSpacing;
    // Negative because heights go up as y falls: the surface lies above the ground at 0.
    const float surface = -DesignToPageLength(settings->deckHeight, settings, 0);
    for (ObjectSegment* s = deck->firstSegment; s; s = s->next) {
        s->materialA = s->materialB = kDeckSurfaceMaterial;
        for (int i = 0; i < 3; i++) s->colorA[i] = s->colorB[i] = -1;
        s->point[1] = surface;
        int32_t flags = tool == kDeckWithRailingTool ? kDeckSegmentHandrail : 0;
        if (settings->deckSegmentFlags[0]) flags |= kDeckSegmentSkirtTrim;
        s->segmentFlags = flags;
        // Stored on every side, with or without a handrail, since it is also the height given to
        // the flights of steps on that side.
        s->offsetsA[0] = settings->deckHandrailHeight;
    }
    // What the tools draw belongs to the layout sheet.
    deck->identifier = kLayoutSheetIdentifier;
    // Comes after the fields above because the rebuild reads the surface height, side flags,
    // materials and spacing from them.
    RebuildDeck(deck);
    UpdateObjectBounds(deck);
    RebuildObject3D(deck);
    gToolInput.pendingObject = deck;
    gToolInput.pendingObjectFlag = 1;
}
