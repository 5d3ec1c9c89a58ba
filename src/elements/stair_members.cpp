// The members of straight stair flights and of railings: treads with their
// balusters and posts, stringers and the under-flight piece, sloped flight
// rails, level landing railings and square posts. Staircases, railings and
// deck steps all build through these.
#include "elements/elements.h"
#include "model/model.h"
#include "scene/scene.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Builds the solid pieces of straight flights and level railings from plan points and rises, and
// hangs them on the owner's kindData list. BuildStairFlight drives a flight: treads with their
// balusters and posts come first, then both stringers, the piece under the flight and the rails,
// and last the caller's start points move to the flight's end. gStairBuild carries the climbed
// height, the stringer height and the first and last tread flags between calls, so calls must
// follow the climb. Up is -y, so heights are subtracted from a base y. StartPieceList and
// EndPieceList bracket a run of appends to spare searching for the list's tail.
StairBuildState gStairBuild = {};

// The settings are passed on without a null test; the builders here call CanBuildPieces before
// they convert a length.
float PlanInches(float inches)
{
    return DesignToPageLength(inches, CurrentDesignSettings(), 0);
}

// The shared precondition of the builders. The first segment is part of it because FirstSideColour
// reads that segment without a test of its own.
bool CanBuildPieces(const DesignObject* owner)
{
    return owner && owner->firstSegment && CurrentDesignSettings();
}

// Walks the cubic from p to q in equal parameter steps and hands over the chords in order, each
// starting where the one before ended. With steps 4 the samples fall at t 0, 0.25, 0.5, 0.75 and
// 1, which makes four calls. A missing end or a step count of 0 or less makes none.
void SampleCubicSpan(const ObjectSegment* p, const ObjectSegment* q, int steps,
                     const std::function<void(const float* start, const float* end)>& piece)
{
    // Adding the increment repeatedly can leave t slightly above 1 at the end; the slack lets that
    // last sample through, so the final chord still reaches q.
    const float kSampleEnd = 1.01f;
    if (!p || !q || steps <= 0) return;
    float coefficients[3][4];
    for (int k = 0; k < 3; k++)
        ComputeCubicCoefficients(p->point[k], p->outTangent[k], q->point[k], q->inTangent[k],
                                 &coefficients[k][0], &coefficients[k][1], &coefficients[k][2],
                                 &coefficients[k][3]);
    float previous[3] = { 0.0f, 0.0f, 0.0f };
    // The first sample has no predecessor: it is stored as the start of the first chord and
    // reports nothing.
    bool havePrevious = false;
    const float increment = 1.0f / (float)steps;
    for (float t = 0.0f; t <= kSampleEnd; t += increment) {
        float sample[3];
        for (int k = 0; k < 3; k++)
            sample[k] = EvaluateCubic(coefficients[k][0], coefficients[k][1], coefficients[k][2],
                                      coefficients[k][3], t, t * t, t * t * t);
        if (havePrevious) piece(previous, sample);
        memcpy(previous, sample, sizeof previous);
        havePrevious = true;
    }
}

namespace {

// A prism piece never has more plan points than a tread or a rail.
const int32_t kMostPrismPoints = 4;
// Posts are 8 square; stringers lie 0.1 outside the side line.
const float kPostHalf = 4.0f;
const float kStringerOffset = 0.1f;
// The stepped stringer's top edge lies 3 under the tread tops.
const float kStringerStepDrop = 3.0f;
// Framing members: studs 2.5 by 10, plates 10 wide and 2.5 high, all of
// the framing material.
const float kStudHalfDepth = 1.25f;
const float kStudHalfWidth = 5.0f;
const float kPlateHalfWidth = 5.0f;
const float kPlateDepth = 2.5f;
const MaterialCode kFramingMaterial = 2202;
// Level landing railings: balusters every 6 inches; framing studs every 16.
const float kLevelBalusterSpacingInches = 6.0f;
const float kFramingStudSpacingInches = 16.0f;
const float kLevelPostInset = 2.0f;
const float kLevelPostRoom = 4.0f;
// A riser that reaches a tread as 0 or less is taken as this (plan units).
const float kFallbackRiser = 15.0f;
// A flight with more treads than this would only come from a damaged file
// (a tread width of almost nothing).
const int32_t kMostFlightTreads = 10000;

// Without settings the answer is false, so the ordinary railing is built.
bool InFramingPhase()
{
    const DesignSettings* settings = CurrentDesignSettings();
    return settings && settings->framingPhase;
}

// Fills out, which must hold three values, and returns it so the call can stand as an argument.
// The owner must have a first segment.
const uint16_t* FirstSideColour(const DesignObject* owner, uint16_t* out)
{
    for (int i = 0; i < 3; i++) out[i] = (uint16_t)owner->firstSegment->colorA[i];
    return out;
}

// The same finish for the framing members whatever the owner's own materials are.
PieceSet FramingSet()
{
    PieceSet set;
    set.material = kFramingMaterial;
    for (uint16_t& c : set.colour) c = 0xFFFF;
    set.scales[0] = set.scales[1] = 100;
    return set;
}

// A null colour or null scales leaves that part of the set at its initial value.
PieceSet SetOf(MaterialCode material, const uint16_t* colour, const int16_t* scales)
{
    PieceSet set = {};
    set.material = material;
    if (colour) memcpy(set.colour, colour, sizeof set.colour);
    if (scales) memcpy(set.scales, scales, sizeof set.scales);
    return set;
}

// The owner's piece list whose tail is known.
DesignObject* gTailOwner = nullptr;
// While gTailOwner is set, null here means that its list is empty, not that the tail is unknown.
DesignObject* gTail = nullptr;

bool IsDeck(const DesignObject* owner)
{
    return owner->kind == kKindDeck;
}

}  // namespace

// An offset in the plan, with y 0; callers add it to a point to step along or across a flight. The
// angle is in radians, as the quarter turns by kStairHalfPi show.
StairPoint PlanPolar(float angle, float length)
{
    StairPoint p = { 0.0f, 0.0f, 0.0f };
    PolarOffset(angle, length, &p.x, &p.z);
    return p;
}

// Both the angle and the length ignore y, so a sloped run yields its horizontal length. A null
// length pointer is allowed when the angle alone is wanted.
float PlanDirection(StairPoint from, StairPoint to, float* length)
{
    float l = 0.0f;
    float a = DistanceAndAngle(from.x, from.z, to.x, to.z, &l);
    if (length) *length = l;
    return a;
}

float PlanDistance(StairPoint from, StairPoint to)
{
    return Distance2D(from.x, from.z, to.x, to.z);
}

int32_t BoundedCount(double value, int32_t most)
{
    if (!(value >= 0.0)) return 0;
    if (value >= (double)most) return most;
    return (int32_t)value;
}

// The owner's own floor wins over the working floor. The result is null when there is neither, and
// BuildPrismPiece then builds nothing.
FloorLayer* PieceFloor(const DesignObject* owner)
{
    if (owner && owner->floor) return owner->floor;
    return gCurrentDesign ? gCurrentDesign->workingFloor : nullptr;
}

// The railing's scales start at percent[0], the treads' at percent[2] and a deck's sides at
// percent[8]; the three sets share one array.
PieceSet RailingSetOf(const DesignObject* owner)
{
    return SetOf(owner->material2, owner->color2, &owner->percent[0]);
}

PieceSet TreadSetOf(const DesignObject* owner)
{
    return SetOf(owner->material3, owner->color3, &owner->percent[2]);
}

// Other owners keep their side finish on their first point; an owner without points gets the empty
// set.
PieceSet SideSetOf(const DesignObject* owner)
{
    PieceSet set = {};
    // A deck's steps take the sides of its skirt bands.
    if (IsDeck(owner)) {
        set.material = owner->material;
        memcpy(set.colour, owner->penColor, sizeof set.colour);
        memcpy(set.scales, &owner->percent[8], sizeof set.scales);
        return set;
    }
    const ObjectSegment* first = owner->firstSegment;
    if (!first) return set;
    set.material = first->materialA;
    for (int i = 0; i < 3; i++) set.colour[i] = (uint16_t)first->colorA[i];
    memcpy(set.scales, first->percentA, sizeof set.scales);
    return set;
}

namespace {
// How many BuildWaitCursor objects are alive, so that nested builds share one cursor change.
int gWaitCursorDepth = 0;
}  // namespace

// Only the object that finds the depth at 0 changes the cursor and remembers the old one. An inner
// build therefore cannot bring the old cursor back while the outer one is still running.
BuildWaitCursor::BuildWaitCursor() : outermost_(gWaitCursorDepth++ == 0)
{
    // The system's wait cursor is shared: loaded once, never destroyed.
    static const HCURSOR wait = LoadCursorA(nullptr, (LPCSTR)IDC_WAIT);
    if (outermost_) saved_ = SetCursor(wait);
}

BuildWaitCursor::~BuildWaitCursor()
{
    gWaitCursorDepth--;
    if (outermost_) SetCursor(saved_);
}

// Walks the list once so that later appends to this owner take constant time. One owner is tracked
// at a time: starting another replaces it. While tracking runs, changes to the list have to go
// through AppendPiece, DetachPiece or FreeOwnedPieces, or the remembered tail goes stale.
void StartPieceList(DesignObject* owner)
{
    gTailOwner = owner;
    gTail = nullptr;
    for (DesignObject* p = owner ? (DesignObject*)owner->kindData : nullptr; p; p = p->next)
        gTail = p;
}

// Later appends search for the tail again. The tracked owner is known by its address alone, so
// tracking must end before that object is freed.
void EndPieceList()
{
    gTailOwner = nullptr;
    gTail = nullptr;
}

// Puts the piece at the end of the owner's list, whose head is kindData. The tracked owner's tail
// is at hand; for another owner the list is walked.
void AppendPiece(DesignObject* owner, DesignObject* piece)
{
    if (!owner || !piece) return;
    DesignObject* last = nullptr;
    if (owner == gTailOwner) {
        last = gTail;
    } else {
        for (DesignObject* p = (DesignObject*)owner->kindData; p; p = p->next) last = p;
    }
    // Both links are overwritten, so the piece must already be out of any other list.
    piece->prev = last;
    piece->next = nullptr;
    if (last) last->next = piece;
    else owner->kindData = piece;
    if (owner == gTailOwner) gTail = piece;
}

// Takes the piece out without freeing it; the caller then holds it.
void DetachPiece(DesignObject* owner, DesignObject* piece)
{
    if (!owner || !piece) return;
    if (piece->prev) piece->prev->next = piece->next;
    else if (owner->kindData == piece) owner->kindData = piece->next;
    if (piece->next) piece->next->prev = piece->prev;
    // This has to come before the piece's links are cleared, since the new tail is read from its
    // prev.
    if (owner == gTailOwner && gTail == piece) gTail = piece->prev;
    piece->prev = nullptr;
    piece->next = nullptr;
}

// The pieces are the owner's kind data, so they go with it.
void FreeOwnedPieces(DesignObject* owner)
{
    FreeObjectSurfaces(owner);
    FreeObjectKindData(owner);
    // The remembered tail has just been freed; without this reset the next AppendPiece would write
    // its link into freed memory. Tracking itself goes on with an empty list.
    if (owner == gTailOwner) gTail = nullptr;
}

// Makes a solid between a lower and an upper contour over the same plan points and appends it to
// the owner. xz holds x, z pairs, and lowerY and upperY one value per point in the same order, so
// an edge may slope. The list holds the piece; the returned pointer is for further changes only.
// Null means no floor, a count outside 1 to 4, or a failed creation. A null pen keeps the colour
// the piece was created with.
DesignObject* BuildPrismPiece(DesignObject* owner, int16_t kind, int32_t count, const float* xz,
                              const float* lowerY, const float* upperY, const uint16_t* pen,
                              const PieceSet& set)
{
    FloorLayer* floor = PieceFloor(owner);
    if (!floor || count < 1 || count > kMostPrismPoints) return nullptr;
    float lower[3 * kMostPrismPoints];
    float upper[3 * kMostPrismPoints];
    // Pairs become x, y, z triples: point 1 takes xz[2] and xz[3] into places 3 and 5, and its own
    // y into place 4.
    for (int32_t i = 0; i < count; i++) {
        lower[3 * i] = upper[3 * i] = xz[2 * i];
        lower[3 * i + 2] = upper[3 * i + 2] = xz[2 * i + 1];
        lower[3 * i + 1] = lowerY[i];
        upper[3 * i + 1] = upperY[i];
    }
    DesignObject* piece = CreateFinishedPiece(lower, upper, count, floor, set);
    if (!piece) return nullptr;
    piece->kind = kind;
    if (pen) memcpy(piece->penColor, pen, sizeof piece->penColor);
    AppendPiece(owner, piece);
    return piece;
}

// x and z are the centre and half is half the side, so kPostHalf gives a post 8 wide. The square
// is turned so that two of its sides run along the angle.
DesignObject* BuildSquarePiece(DesignObject* owner, float x, float z, float angle, float half,
                               float lowerY, float upperY, const uint16_t* pen,
                               const PieceSet& set)
{
    StairPoint b = { x, 0.0f, z };
    StairPoint c = PlanPolar(angle, half);
    StairPoint p = PlanPolar(angle + kStairHalfPi, half);
    // The order walks round the square: with c (4, 0), p (0, 4) and centre (10, 20) it gives (14,
    // 16), (14, 24), (6, 24), (6, 16). Swapping two neighbours would make the outline cross
    // itself.
    const StairPoint corners[4] = { b + c - p, b + c + p, b - c + p, b - c - p };
    float xz[8];
    for (int i = 0; i < 4; i++) {
        xz[2 * i] = corners[i].x;
        xz[2 * i + 1] = corners[i].z;
    }
    const float lower[4] = { lowerY, lowerY, lowerY, lowerY };
    const float upper[4] = { upperY, upperY, upperY, upperY };
    return BuildPrismPiece(owner, kPieceBaluster, 4, xz, lower, upper, pen, set);
}

namespace {

// A prism of four plan points with one lower and one upper y per point.
DesignObject* BuildQuadPiece(DesignObject* owner, int16_t kind, const StairPoint* points,
                             const float* lowerY, const float* upperY, const uint16_t* pen,
                             const PieceSet& set)
{
    float xz[8];
    for (int i = 0; i < 4; i++) {
        xz[2 * i] = points[i].x;
        xz[2 * i + 1] = points[i].z;
    }
    return BuildPrismPiece(owner, kind, 4, xz, lowerY, upperY, pen, set);
}

DesignObject* BuildPost(const StairPoint& base, float angle, DesignObject* owner,
                        float heightInches, uint8_t fromZero, const PieceSet& set)
{
    float point[3] = { base.x, base.y, base.z };
    return BuildRailingPost(point, angle, owner, heightInches, fromZero, set.material, set.colour,
                            set.scales);
}

}  // namespace

// The post rises heightInches above base[1]. With fromZero its foot goes to y 0 while the top
// stays: a base y of -50 and a height of 40 plan units give -50 to -90, or 0 to -90. The post is
// counted only when it was made.
DesignObject* BuildRailingPost(const float* base, float angle, DesignObject* owner,
                               float heightInches, uint8_t fromZero, MaterialCode material,
                               const uint16_t* colour, const int16_t* scales)
{
    if (!base || !colour || !scales || !CanBuildPieces(owner)) return nullptr;
    float h = PlanInches(heightInches);
    float lower = fromZero ? 0.0f : base[1];
    DesignObject* post = BuildSquarePiece(owner, base[0], base[2], angle, kPostHalf, lower,
                                          base[1] - h, colour, SetOf(material, colour, scales));
    if (post) gPostCount++;
    return post;
}

// Gives one side of one tread two balusters, at a quarter and three quarters of its depth, and a
// post at the start or end of the flight. It reads gStairBuild.height as the top of this tread, so
// BuildFlightTread must have added the riser already.
void BuildFlightBalusters(const float* p0, const float* p1, DesignObject* owner, int side,
                          float handrailInches, float riser, float tread,
                          const PieceSet& railSet)
{
    if (!p0 || !p1 || !CanBuildPieces(owner)) return;
    float hb = PlanInches(handrailInches) - kBalusterDrop;
    // Guards the division below; the heights come out the same, since the slope is multiplied by t
    // again.
    float t = tread == 0.0f ? 1.0f : tread;
    float slope = riser / t;
    StairPoint a0 = PointOf(p0), a1 = PointOf(p1);
    float len = 0.0f;
    float a = PlanDirection(a0, a1, &len);
    // A left rail turns right and a right rail turns left, so both move from the edge in over the
    // tread.
    StairPoint inward = PlanPolar(side == kStairLeftSide ? a - kStairHalfPi : a + kStairHalfPi,
                                  kRailInset);
    const StairPoint at[2] = { a0 + PlanPolar(a, len * 0.25f) + inward,
                               a1 - PlanPolar(a, len * 0.25f) + inward };
    // The tops follow the sloping rail, which climbs one riser per tread: with hb 30 and a riser
    // of 8 the balusters are 32 and 36 tall.
    const float tall[2] = { hb + slope * t * 0.25f, hb + slope * t * 0.75f };
    float base = a0.y - gStairBuild.height;
    for (int i = 0; i < 2; i++) {
        BuildSquarePiece(owner, at[i].x, at[i].z, a, kBalusterHalf, base, base - tall[i],
                         railSet.colour, railSet);
        gBalusterCount++;
    }
    float postHeight = handrailInches + kPostExtraInches;
    // The starting post stands at the tread's front edge with its foot at the base, not on the
    // tread. Clearing the flag keeps later treads from adding another; BuildFlightTread sets it
    // again for the other side.
    if (gStairBuild.first) {
        BuildPost(AtHeight(a0 + inward, a0.y), a, owner, postHeight, 0, railSet);
        gStairBuild.first = 0;
    } else if (gStairBuild.lastTread) {
        // The closing post stands at the tread's back edge, with its foot on the tread's top.
        BuildPost(AtHeight(a1 + inward, a0.y - gStairBuild.height), a, owner, postHeight, 0,
                  railSet);
    }
}

// Lays one tread between its front edge ql, qr and back edge tl, tr, then its balusters. On entry
// gStairBuild.height is the height climbed so far; on return it is one riser more, which the next
// tread builds on.
void BuildFlightTread(const float* ql, const float* qr, const float* tl, const float* tr,
                      DesignObject* owner, float baseY, float riser, int32_t leftRail,
                      int32_t rightRail, float handrailInches, float tread,
                      const PieceSet& treadSet, const PieceSet& railSet)
{
    if (!ql || !qr || !tl || !tr || !CanBuildPieces(owner)) return;
    float d = riser <= 0.0f ? kFallbackRiser : riser;
    const float h = gStairBuild.height;
    const StairPoint corners[4] = { PointOf(ql), PointOf(qr), PointOf(tr), PointOf(tl) };
    // The tread fills the whole riser when plantAge is set, otherwise its upper quarter. With
    // baseY 0, 16 climbed and a riser of 8, the top is -24 and the bottom -16 or -22.
    float bottom = owner->plantAge != 0.0f ? baseY - h : baseY - (0.75f * d + h);
    float top = baseY - (d + h);
    const float lower[4] = { bottom, bottom, bottom, bottom };
    const float upper[4] = { top, top, top, top };
    BuildQuadPiece(owner, kPieceTread, corners, lower, upper, treadSet.colour, treadSet);
    // This must happen before the balusters, which take their feet from the new height.
    gStairBuild.height += d;

    // The left side's post clears the flag; the saved value is put back so that the right side of
    // the same tread gets its starting post too.
    uint8_t first = gStairBuild.first;
    if (leftRail) {
        // baseY takes the place of the points' own y, because BuildFlightBalusters measures
        // heights from it.
        const float a0[3] = { ql[0], baseY, ql[2] }, a1[3] = { tl[0], baseY, tl[2] };
        BuildFlightBalusters(a0, a1, owner, kStairLeftSide, handrailInches, d, tread, railSet);
    }
    if (rightRail) {
        gStairBuild.first = first;
        const float a0[3] = { qr[0], baseY, qr[2] }, a1[3] = { tr[0], baseY, tr[2] };
        BuildFlightBalusters(a0, a1, owner, kStairRightSide, handrailInches, d, tread, railSet);
    }
}

// Builds one sloped rail along p0 to p1, or its framing plate. The points q0 and q1 of the
// opposite side serve only to tell which way is inward at each end. Heights are measured from the
// y of p1, so the caller must give that point the flight's base y.
void BuildFlightRail(const float* p0, const float* p1, const float* q0, const float* q1,
                     DesignObject* owner, int side, float h0, float h1, float handrailInches,
                     float riser, const PieceSet& railSet)
{
    (void)side;
    if (!p0 || !p1 || !q0 || !q1 || !CanBuildPieces(owner)) return;
    float hr = PlanInches(handrailInches) - kRailDrop;
    StairPoint a0 = PointOf(p0), a1 = PointOf(p1);
    float g0 = PlanDirection(a0, PointOf(q0));
    float g1 = PlanDirection(a1, PointOf(q1));
    StairPoint s = a0 + PlanPolar(g0, kRailInset);
    StairPoint e = a1 + PlanPolar(g1, kRailInset);
    float run = 0.0f;
    PlanDirection(a0, a1, &run);
    // The length added is the plan run, not the longer sloped length.
    gHandrailLength += run;
    if (!InFramingPhase()) {
        StairPoint r0 = PlanPolar(g0, kRailHalfWidth), r1 = PlanPolar(g1, kRailHalfWidth);
        const StairPoint corners[4] = { s + r0, e + r1, e - r1, s - r0 };
        // The line runs from the first tread's front edge to the last tread's back edge, so its
        // end lies one riser above the last tread's level. Three treads with a riser of 8 from
        // height 0 have h0 8 and h1 24: the rail climbs from 8 to 32 above the base, plus hr at
        // both ends.
        float atStart = a1.y - h0 - hr, atEnd = a1.y - h1 - hr - riser;
        // Start, end, end, start: the order must match the corners, or the rail would twist.
        const float lower[4] = { atStart, atEnd, atEnd, atStart };
        const float upper[4] = { atStart - kRailDepth, atEnd - kRailDepth, atEnd - kRailDepth,
                                 atStart - kRailDepth };
        BuildQuadPiece(owner, kPieceBaluster, corners, lower, upper, railSet.colour, railSet);
        return;
    }
    // In the framing phase the rail is the flight's base plate.
    StairPoint f0 = PlanPolar(g0, kPlateHalfWidth), f1 = PlanPolar(g1, kPlateHalfWidth);
    // The plate lies level on the base y whatever the flight's slope.
    const StairPoint corners[4] = { s + f0, e + f1, e - f1, s - f0 };
    const float lower[4] = { a1.y, a1.y, a1.y, a1.y };
    const float top = a1.y - kPlateDepth;
    const float upper[4] = { top, top, top, top };
    BuildQuadPiece(owner, kPieceBaluster, corners, lower, upper, railSet.colour, FramingSet());
}

// Builds a landing's rail on evenly spaced balusters, or in the framing phase studs over a base
// plate, with a post at either end on request. dims[2] is the rail height in inches; studs are
// instead as tall as the height climbed so far.
void BuildLevelRailing(const float* p, const float* q, float angle, DesignObject* owner,
                       uint8_t startPost, uint8_t endPost)
{
    if (!p || !q || !CanBuildPieces(owner)) return;
    const bool framing = InFramingPhase();
    float reach = framing ? gStairBuild.height : PlanInches(owner->dims[2]);
    float spacing = PlanInches(framing ? kFramingStudSpacingInches : kLevelBalusterSpacingInches);
    // A spacing of nothing would divide by zero below.
    if (spacing == 0.0f) spacing = 1.0f;
    StairPoint from = PointOf(p), to = PointOf(q);
    StairPoint e = PlanPolar(angle, kLevelPostInset);
    float off = 0.0f, used = 0.0f;
    // A post moves its end of the line inward and takes room from the balusters; off starts their
    // count clear of the starting post.
    if (startPost) {
        from = from + e;
        off = kLevelPostRoom;
        used = kLevelPostRoom;
    }
    if (endPost) {
        to = to - e;
        used += kLevelPostRoom;
    }
    float length = 0.0f;
    PlanDirection(from, to, &length);
    // Rounds to the nearest number of bays. A run of 100 with both posts shrinks to 96 and leaves
    // 88 for balusters; at a spacing of 6 that is 15 bays of about 5.87.
    int32_t n = BoundedCount(std::trunc((double)((length - used) / spacing + 0.5f)),
                             kMostFlightTreads);
    // A run too short for a single bay still needs a divisor for the step.
    if (n == 0) n = 1;
    float step = (length - used) / (float)n;

    uint16_t sideColour[3];
    FirstSideColour(owner, sideColour);
    const PieceSet railSet = RailingSetOf(owner);
    const PieceSet memberSet = framing ? FramingSet() : railSet;
    // The nth position is the end of the baluster room. It is left empty before an end post, and
    // filled when no post closes the railing.
    int32_t last = n - (endPost ? 1 : 0);
    for (int32_t i = 1; i <= last; i++) {
        StairPoint b = from + PlanPolar(angle, (float)i * step + off);
        if (framing) {
            // The stud's thin side runs along the railing and its wide side across it.
            StairPoint c = PlanPolar(angle, kStudHalfDepth);
            StairPoint w = PlanPolar(angle + kStairHalfPi, kStudHalfWidth);
            const StairPoint corners[4] = { b + c - w, b + c + w, b - c + w, b - c - w };
            const float lower[4] = { from.y, from.y, from.y, from.y };
            const float top = from.y - reach;
            const float upper[4] = { top, top, top, top };
            BuildQuadPiece(owner, kPieceBaluster, corners, lower, upper, sideColour, memberSet);
        } else {
            BuildSquarePiece(owner, b.x, b.z, angle, kBalusterHalf, from.y, from.y - reach,
                             sideColour, memberSet);
        }
        gBalusterCount++;
    }
    StairPoint r = PlanPolar(angle - kStairHalfPi, framing ? kPlateHalfWidth : kRailHalfWidth);
    // The first two corners belong to the start and the last two to the end; the heights below
    // follow the same pairing.
    const StairPoint corners[4] = { from + r, from - r, to - r, to + r };
    if (framing) {
        const float lower[4] = { from.y, from.y, to.y, to.y };
        const float upper[4] = { from.y - kPlateDepth, from.y - kPlateDepth, to.y - kPlateDepth,
                                 to.y - kPlateDepth };
        BuildQuadPiece(owner, kPieceBaluster, corners, lower, upper, sideColour, memberSet);
    } else {
        // The rail's underside meets the tops of the balusters, and its depth goes upward from
        // there.
        const float lower[4] = { from.y - reach, from.y - reach, to.y - reach, to.y - reach };
        const float upper[4] = { lower[0] - kRailDepth, lower[1] - kRailDepth,
                                 lower[2] - kRailDepth, lower[3] - kRailDepth };
        BuildQuadPiece(owner, kPieceBaluster, corners, lower, upper, sideColour, memberSet);
    }
    gHandrailLength += length;

    // This stays in inches, since BuildRailingPost converts it; reach is already converted and
    // would be scaled twice.
    float postHeight = owner->dims[2] + kPostExtraInches;
    if (startPost) BuildPost(from, angle, owner, postHeight, 0, railSet);
    if (endPost) BuildPost(to, angle, owner, postHeight, 0, railSet);
}

// Draws the outline of one side of a flight: up at the start, along the top edge, then back along
// the lower edge. lowerCount tells how many points at the end of the outline form that lower edge,
// which BuildStairSoffit relies on. gStairBuild.stringerHeight is advanced, so the caller must put
// it back before building the other side.
DesignObject* BuildStairStringer(DesignObject* owner, const float* p0, float angle, float step,
                                 float riser, float totalHeight, float baseY, int32_t treads,
                                 int32_t flight, uint8_t skirt, int side, int32_t* lowerCount)
{
    if (lowerCount) *lowerCount = 0;
    if (!p0 || !lowerCount || !CanBuildPieces(owner) || !gCurrentDesign->workingFloor) return nullptr;
    const DesignSettings* settings = CurrentDesignSettings();
    const bool deck = IsDeck(owner);
    const bool ownSkirt = owner->faceFlag != 0;
    const float d = riser;
    StairPoint a0 = PointOf(p0) + PlanPolar(side == kStairLeftSide ? angle + kStairHalfPi
                                                                   : angle - kStairHalfPi,
                                            kStringerOffset);
    const float sh0 = gStairBuild.stringerHeight;

    DesignObject* stringer =
        CreateDesignObject(kPieceStringer, 1, 1, settings->foregroundColor,
                           settings->shapeFillColor, 1.0f, 6, 0, nullptr, nullptr, nullptr,
                           nullptr, PieceFloor(owner), nullptr);
    if (!stringer) return nullptr;
    bool complete = true;
    // A failed point is only noted here and the outline runs on, so the stringer height advances
    // as usual; the incomplete piece is thrown away at the end.
    auto add = [&](StairPoint at, float y) {
        ObjectSegment* s = NewObjectSegment(kSegmentPoint, 0, 0, 0, 0, 0, at.x, y, at.z, 0, 0, 0,
                                            0, 0, 0, stringer);
        if (!s) {
            complete = false;
            return;
        }
        AppendSegment(s, stringer);
    };

    // Either start leads to the same first step, one riser above the stringer height. With baseY
    // 0, stringer height 40 and a riser of 8, a first flight gives 0 - (8 + 40) and a later one 8
    // - (16 + 40), both -48.
    float s = !ownSkirt && flight > 0 ? baseY + d : baseY;
    float w = ownSkirt || flight < 1 ? d : 2.0f * d;
    const bool noteFoot = !skirt && flight == 0;
    bool footNoted = false;
    StairPoint foot = a0;
    float footY = 0.0f;
    // Finds where the lower edge meets the ground in a first flight without a skirt: the back of
    // the first tread, or of the second when fillPattern is set. By the second tread the stringer
    // height has grown by one riser, and subtracting it brings the foot back to the starting
    // level.
    auto note = [&](int32_t u, StairPoint t) {
        if (!noteFoot) return;
        if (u == 1) {
            foot = t;
            footY = deck ? baseY : -gStairBuild.stringerHeight;
            footNoted = true;
        } else if (u == 2 && owner->fillPattern != 0) {
            foot = t;
            footY = -(gStairBuild.stringerHeight - d);
            footNoted = true;
        }
    };

    StairPoint t = a0;
    float top = s;
    int32_t u = 1;
    // The straight form: the top edge is one line from above the first point to the last tread.
    // The loop adds no points; it only finds where the line ends.
    if (owner->lineStyle != 0 && !deck) {
        add(a0, s);
        top = s - (gStairBuild.stringerHeight + w);
        add(a0, top);
        for (; u <= treads && gStairBuild.stringerHeight <= totalHeight; u++) {
            t = a0 + PlanPolar(angle, (float)u * step);
            top -= d;
            note(u, t);
            gStairBuild.stringerHeight += d;
        }
        add(t, top);
        // The line ends one riser above the last step. Taking it back gives top the same meaning
        // as in the stepped form, which the lower edge depends on.
        top += d;
    } else {
        StairPoint prev = a0;
        for (; u <= treads && gStairBuild.stringerHeight <= totalHeight; u++) {
            if (u == 1) add(a0, s);
            // The first step climbs from the starting point, including what was climbed before;
            // later steps climb one riser.
            float v = u == 1 ? w + gStairBuild.stringerHeight : d;
            s -= v;
            t = a0 + PlanPolar(angle, (float)u * step);
            add(prev, s + kStringerStepDrop);
            add(t, s + kStringerStepDrop);
            top = s;
            note(u, t);
            prev = t;
            gStairBuild.stringerHeight += d;
        }
    }

    // A skirt drops straight to the base. It has no lower edge, so the count stays 0 and no
    // under-flight piece is made.
    if (skirt) {
        add(t, baseY);
    } else {
        // The lower edge starts one riser below the last step. With three steps of 8 by 10 from 0
        // it runs from (30, -16) to the foot at (10, 0), parallel to the climb.
        add(t, top + d);
        ++*lowerCount;
        if (flight == 0) {
            // With fillPattern the edge stops one riser above the foot and then drops upright: in
            // the same example (30, -16), (20, -8), (20, 0). Fewer than three treads leave no room
            // for this.
            if (owner->fillPattern != 0 && u > 3 && footNoted) {
                add(foot, footY - d);
                ++*lowerCount;
            }
            if (footNoted) {
                add(foot, footY);
                ++*lowerCount;
            }
            // The first point was placed from baseY; now it takes the level of the starting
            // stringer height, and in a later flight one riser below that.
            if (!deck && stringer->firstSegment) stringer->firstSegment->point[1] = -sh0;
        } else if (!deck && stringer->firstSegment) {
            stringer->firstSegment->point[1] = d - sh0;
        }
    }
    // The height ends one riser above the last step: three steps of 8 from 0 leave 32.
    gStairBuild.stringerHeight += d;
    if (!complete) {
        FreeDesignObject(stringer);
        *lowerCount = 0;
        return nullptr;
    }

    ComputePathTextureCoords(stringer);
    ComputePlanarTextureCoords(stringer);
    // Unlinking comes before AppendPiece, which overwrites the piece's links.
    UnlinkObject(stringer);
    if (deck) {
        PieceSet set = SetOf(owner->material, owner->penColor, &owner->percent[8]);
        ApplyPieceSet(stringer, set);
    } else {
        ApplyPieceSet(stringer, SideSetOf(owner));
    }
    UpdateObjectBounds(stringer);
    AppendPiece(owner, stringer);
    return stringer;
}

namespace {

// An under-flight piece through the given stringer points, in order.
void BuildSoffitPiece(DesignObject* owner, const ObjectSegment* const* points, int32_t count)
{
    const DesignSettings* settings = CurrentDesignSettings();
    DesignObject* piece =
        CreateDesignObject(kPieceStringer, 1, 1, settings->foregroundColor,
                           settings->shapeFillColor, 1.0f, 6, 0, nullptr, nullptr, nullptr,
                           nullptr, PieceFloor(owner), nullptr);
    if (!piece) return;
    // The coordinates are copied into new segments, so the stringers keep their own points.
    for (int32_t i = 0; i < count; i++) {
        const float* p = points[i]->point;
        ObjectSegment* s =
            NewObjectSegment(kSegmentPoint, 0, 0, 0, 0, 0, p[0], p[1], p[2], 0, 0, 0, 0, 0, 0,
                             piece);
        // A partial outline is useless, so one failed point drops the whole piece.
        if (!s) {
            FreeDesignObject(piece);
            return;
        }
        AppendSegment(s, piece);
    }
    UnlinkObject(piece);
    ComputePathTextureCoords(piece);
    ComputePlanarTextureCoords(piece);
    ApplyPieceSet(piece, SideSetOf(owner));
    UpdateObjectBounds(piece);
    AppendPiece(owner, piece);
}

// The points of an outline in order, in an array the caller frees; null
// (count 0) when it cannot be allocated.
const ObjectSegment** ListPoints(DesignObject* outline, int32_t* count)
{
    int32_t n = 0;
    for (const ObjectSegment* s = outline->firstSegment; s; s = s->next) n++;
    *count = 0;
    // At least one entry is asked for, because malloc of 0 bytes may return null and would look
    // like a failure.
    const ObjectSegment** points =
        (const ObjectSegment**)malloc(sizeof(ObjectSegment*) * (size_t)(n > 0 ? n : 1));
    if (!points) return nullptr;
    for (const ObjectSegment* s = outline->firstSegment; s; s = s->next) points[(*count)++] = s;
    return points;
}

}  // namespace

// Closes the space under a flight by joining the lower edges of its two stringers. It needs
// outlines from BuildStairStringer with equal, nonzero lower counts, and it builds nothing for
// decks, owners with faceFlag set, or a plantAge other than 1.
void BuildStairSoffit(DesignObject* owner, DesignObject* left, DesignObject* right,
                      int32_t leftCount, int32_t rightCount, int32_t flight)
{
    if (!CanBuildPieces(owner) || !left || !right || IsDeck(owner)) return;
    if (owner->faceFlag || owner->plantAge != 1.0f) return;
    if (leftCount != rightCount || leftCount <= 0) return;
    int32_t nl = 0, nr = 0;
    const ObjectSegment** l = ListPoints(left, &nl);
    const ObjectSegment** r = ListPoints(right, &nr);
    const ObjectSegment** piece =
        (const ObjectSegment**)malloc(sizeof(ObjectSegment*) * (2 * (size_t)leftCount + 4));
    const int32_t c = leftCount;
    if (l && r && piece && nl - 1 > c && nr - 1 > c) {
        if (owner->fillPattern == 0 || flight != 0 || c < 3) {
            if (c > 1) {
                int32_t n = 0;
                // The left edge is taken forward and the right one backward, so the points form a
                // ring. With 9 points a side and a count of 2 it is l[7], l[8], r[8], r[7].
                for (int32_t i = nl - c; i < nl; i++) piece[n++] = l[i];
                for (int32_t i = nr - 1; i >= nr - c; i--) piece[n++] = r[i];
                BuildSoffitPiece(owner, piece, n);
            } else if (flight > 0 && c == 1) {
                // A later flight may have just the far lower point; the outlines' first points
                // then supply the near end.
                const ObjectSegment* four[4] = { l[nl - 1], l[0], r[0], r[nr - 1] };
                BuildSoffitPiece(owner, four, 4);
            }
        } else {
            // The lower edge bends above the foot, so it takes two flat pieces: the slope without
            // the last point, then the upright part. With 10 points a side and a count of 3 these
            // are l[7], l[8], r[8], r[7] and l[8], l[9], r[9], r[8], which share the bend.
            int32_t n = 0;
            for (int32_t i = nl - c; i < nl - 1; i++) piece[n++] = l[i];
            for (int32_t i = nr - 2; i >= nr - c; i--) piece[n++] = r[i];
            BuildSoffitPiece(owner, piece, n);
            const ObjectSegment* four[4] = { l[nl - 2], l[nl - 1], r[nr - 1], r[nr - 2] };
            BuildSoffitPiece(owner, four, 4);
        }
    }
    // Only the arrays are freed; the points belong to the stringers. An array that could not be
    // allocated is null, which free accepts.
    free(l);
    free(r);
    free(piece);
}

// Builds a whole flight between the left line pl0 to pl1 and the right line pr0 to pr1. pl0 and
// pr0 are also results: their x and z become the flight's end, where the caller can go on, while
// their y is kept.
void BuildStairFlight(DesignObject* owner, float* pl0, const float* pl1, float* pr0,
                      const float* pr1, float totalHeight, float baseY, float riserInches,
                      float treadInches, int32_t leftRail, int32_t rightRail,
                      float handrailInches, const PieceSet& treadSet, const PieceSet& railSet,
                      uint8_t skirt, int32_t flight)
{
    if (!pl0 || !pl1 || !pr0 || !pr1 || !CanBuildPieces(owner)) return;
    float tw = PlanInches(treadInches);
    const float d = PlanInches(riserInches);
    StairPoint l0 = PointOf(pl0), l1 = PointOf(pl1), r0 = PointOf(pr0), r1 = PointOf(pr1);
    float ml = 0.0f, mr = 0.0f;
    float al = PlanDirection(l0, l1, &ml);
    float ar = PlanDirection(r0, r1, &mr);

    StairPoint el, er;
    float run;
    // The shorter side sets the run and the longer side stops at the same distance. With 120 on
    // the left and 84 on the right, both end after 84.
    if (ml < mr) {
        el = AtHeight(l1, baseY);
        er = AtHeight(r0 + PlanPolar(ar, ml), baseY);
        run = ml;
    } else {
        er = AtHeight(r1, baseY);
        el = AtHeight(l0 + PlanPolar(al, mr), baseY);
        run = mr;
    }
    // A tread width of nothing (or not a number) from a design file is one
    // plan unit; the count stays bounded for a width of almost nothing.
    if (!(tw > 0.0f) || !std::isfinite(tw)) tw = 1.0f;
    // Rounds to whole treads and then stretches them to fill the run: 100 at a width of 11 gives 9
    // treads of about 11.1.
    int32_t n = BoundedCount(std::trunc((double)(run / tw + 0.5f)), kMostFlightTreads);
    // A run under half a tread builds nothing: the climbed height goes back one riser and the
    // start points stay where they are.
    if (n < 1) {
        gStairBuild.height -= d;
        return;
    }
    const float step = run / (float)n;
    // The level of the first tread, taken now because the loop moves the height on; the rails
    // start from it.
    const float h0 = gStairBuild.height + d;

    StairPoint ql = l0, qr = r0, tl = l0, tr = r0;
    for (int32_t i = 1; i <= n; i++) {
        // The climb can be complete before the run is used up. tl and tr then stay at the last
        // tread laid, and the rails end there.
        if (gStairBuild.height > totalHeight) break;
        tl = l0 + PlanPolar(al, (float)i * step);
        tr = r0 + PlanPolar(al, (float)i * step);
        // Looks ahead to whether the loop will stop after this tread. The flag must be set before
        // the tread is built, since its balusters read it to place the closing post.
        if (gStairBuild.lastSpan && (gStairBuild.height + d > totalHeight || i == n))
            gStairBuild.lastTread = 1;
        const float a[3] = { ql.x, ql.y, ql.z }, b[3] = { qr.x, qr.y, qr.z };
        const float c[3] = { tl.x, tl.y, tl.z }, e[3] = { tr.x, tr.y, tr.z };
        BuildFlightTread(a, b, c, e, owner, baseY, d, leftRail, rightRail, handrailInches, tw,
                         treadSet, railSet);
        // The next tread starts on this one's back edge, so no gap opens between them.
        ql = tl;
        qr = tr;
    }

    // Both stringers must start at the same height, but building the left one advances it.
    const float saved = gStairBuild.stringerHeight;
    int32_t leftCount = 0, rightCount = 0;
    DesignObject* leftStringer = BuildStairStringer(owner, pl0, al, step, d, totalHeight, baseY,
                                                    n, flight, skirt, kStairLeftSide,
                                                    &leftCount);
    gStairBuild.stringerHeight = saved;
    DesignObject* rightStringer = BuildStairStringer(owner, pr0, ar, step, d, totalHeight, baseY,
                                                     n, flight, skirt, kStairRightSide,
                                                     &rightCount);
    BuildStairSoffit(owner, leftStringer, rightStringer, leftCount, rightCount, flight);

    const float h1 = gStairBuild.height;
    const bool framing = InFramingPhase();
    // The rail measures from the y of its end point, so that has to be the flight's base y.
    const float tlBase[3] = { tl.x, baseY, tl.z }, trBase[3] = { tr.x, baseY, tr.z };
    // In the framing phase both sides get a base plate, even a side without a rail.
    if (leftRail || framing)
        BuildFlightRail(pl0, tlBase, pr0, trBase, owner, kStairLeftSide, h0, h1, handrailInches,
                        d, railSet);
    if (rightRail || framing)
        BuildFlightRail(pr0, trBase, pl0, tlBase, owner, kStairRightSide, h0, h1, handrailInches,
                        d, railSet);

    // This comes last because the stringers and rails above still read these as the flight's
    // start.
    pl0[0] = el.x;
    pl0[2] = el.z;
    pr0[0] = er.x;
    pr0[2] = er.z;
}
