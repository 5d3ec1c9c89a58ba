// The path staircase: its outline is sampled six times finer than the plan
// draws it and walked; a tread line falls at the start and after every
// tread width of path length, and each tread line after the first ends a
// step: its tread, side pieces, under-step piece, balusters, handrail and
// posts.
#include "elements/elements.h"
#include "model/model.h"
#include "plan/plan.h"

#include <cmath>
#include <cstring>

namespace {

// Spans are sampled this many times finer than the plan draws them.
const int kStairSampling = 6;
// The sampling runs to a little past the span's end, so that the last
// sample is not lost to rounding.
// Side pieces lie 0.1 outside the tread's edge; with a level top they end
// 3 under the tread top.
const float kSideOffset = 0.1f;
const float kSideDrop = 3.0f;
// More tread lines than this in one rebuild can only come from a damaged
// file; the walk stops there.
const int32_t kMostTreadLines = 4000;

// The tread lines placed in the current rebuild.
int32_t gTreadLines = 0;

// A piece of the points given with their y, in the design's pen and fill
// colours (closed: made as a stringer outline, then given its kind), with
// the first point's side colour as pen and the side set, off any floor and
// last in the staircase's pieces.
void BuildOutlinePiece(DesignObject* staircase, int16_t kind, uint8_t closed,
                       const StairPoint* points, int32_t count)
{
    const DesignSettings* settings = CurrentDesignSettings();
    DesignObject* piece = CreateDesignObject(closed ? kPieceStringer : kPieceUnderStep, closed,
                                             1, settings->foregroundColor,
                                             settings->shapeFillColor, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr, PieceFloor(staircase),
                                             nullptr);
    if (!piece) return;
    for (int32_t i = 0; i < count; i++) {
        ObjectSegment* s = NewObjectSegment(kSegmentPoint, 0, 0, 0, 0, 0, points[i].x,
                                            points[i].y, points[i].z, 0, 0, 0, 0, 0, 0, piece);
        if (!s) {
            // A failed point drops the whole piece before it is appended, so the staircase does
            // not receive a partial outline.
            FreeDesignObject(piece);
            return;
        }
        AppendSegment(s, piece);
    }
    piece->kind = kind;
    for (int i = 0; i < 3; i++) piece->penColor[i] = (uint16_t)staircase->firstSegment->colorA[i];
    UnlinkObject(piece);
    // The texture coordinates and the bounds come after the loop because they need the full set of
    // points.
    ComputePathTextureCoords(piece);
    ComputePlanarTextureCoords(piece);
    ApplyPieceSet(piece, SideSetOf(staircase));
    UpdateObjectBounds(piece);
    AppendPiece(staircase, piece);
}

}  // namespace

// Prepares a walk for a new rebuild. It leaves gStairBuild alone, yet WalkStairPiece tests
// gStairBuild.height before the first tread line sets it to 0, so that state has to be ready
// before the walk starts too.
void ResetStairWalk(LinePattern* walk, DesignObject* staircase)
{
    if (!walk || !staircase || staircase->kind != kKindStaircase || !CurrentDesignSettings()) return;
    memset(walk, 0, sizeof *walk);
    walk->pieces[0] = PlanInches(staircase->dims[1]);
    // Starting with a full tread width already used makes the first remainder 0, which puts a
    // tread line exactly at the start of the path.
    walk->used = walk->pieces[0];
    gTreadLines = 0;
}

// Feeds one cubic span to WalkStairPiece as short straight pieces. The walk carries the unfinished
// tread width from one span into the next, so spans must be passed in path order with the same
// walk, reset once beforehand.
void SampleStairSpan(DesignObject* staircase, const ObjectSegment* p, const ObjectSegment* q,
                     LinePattern* walk, float totalHeight)
{
    if (!p || !q || !walk || !CanBuildPieces(staircase)) return;
    SampleCubicSpan(p, q, kStairSampling * CurveStepCount(),
                    [&](const float* start, const float* end) {
                        WalkStairPiece(start, end, walk, staircase, totalHeight);
                    });
}

// Lays tread lines along one straight piece, with walk->used holding the path length since the
// last line. With a tread width of 10, 7 already used and a piece 15 long, lines fall at 3 and 13,
// and 2 is carried over to the next piece.
void WalkStairPiece(const float* start, const float* end, LinePattern* walk,
                    DesignObject* staircase, float totalHeight)
{
    if (!start || !end || !walk || !CanBuildPieces(staircase)) return;
    const float d = PlanInches(staircase->dims[0]);
    const StairPoint from = PointOf(start), to = PointOf(end);
    float length = PlanDistance(from, to);
    // Most pieces of the fine sampling hold no tread line: the direction is
    // taken only for one that does.
    float angle = 0.0f;
    bool turned = false;
    float along = 0.0f;
    while (length > 0.0f) {
        // Both tests end the walk for later pieces as well, since neither value changes after the
        // return. With a tread width of zero, length does not shrink, so the loop can then end
        // only here.
        if (gStairBuild.height >= totalHeight || gTreadLines >= kMostTreadLines) return;
        // The flag must be set before the step is built, because the railing reads it to place the
        // end post. With a riser of 8 and a total height of 100 it is set once the height reaches
        // 96.
        if (gStairBuild.height + d > totalHeight) gStairBuild.lastTread = 1;
        const float rest = walk->pieces[0] - walk->used;
        if (rest <= length) {
            if (!turned) {
                angle = PlanDirection(from, to);
                turned = true;
            }
            along += rest;
            // The tread line keeps the height of the piece's start; the climb is added from
            // gStairBuild.height when the step is built.
            const StairPoint centre = AtHeight(from + PlanPolar(angle, along), from.y);
            const float at[3] = { centre.x, centre.y, centre.z };
            gTreadLines++;
            BuildCurvedStairStep(staircase, at, angle, totalHeight);
            walk->index = 0;
            length -= rest;
            walk->used = 0.0f;
        } else {
            walk->used += length;
            length = 0.0f;
        }
    }
}

// Builds the step between the previous tread line and this one. The back corners come from the
// ends stored in gStairBuild and the front corners from centre and angle, so on a bend the tread
// becomes a wedge whose edges match its neighbours.
void BuildCurvedStairStep(DesignObject* staircase, const float* centre, float angle,
                          float totalHeight)
{
    (void)totalHeight;
    if (!centre || !CanBuildPieces(staircase)) return;
    const float d = PlanInches(staircase->dims[0]);
    const float w = PlanInches(staircase->rotation) / 2.0f;
    const StairPoint c = PointOf(centre);
    // Half the stair width, square to the path; the left end is at angle plus a quarter turn.
    const StairPoint o = PlanPolar(angle + kStairHalfPi, w);
    const StairPoint lp = c + o, rp = c - o;
    StairBuildState& state = gStairBuild;
    // The first tread line has no line behind it, so it only stores its ends; a path with n tread
    // lines therefore gives n - 1 steps.
    if (state.first) {
        memcpy(state.prevLeft, &lp, sizeof state.prevLeft);
        memcpy(state.prevRight, &rp, sizeof state.prevRight);
        state.first = 0;
        state.height = 0.0f;
        return;
    }
    const StairPoint pl = PointOf(state.prevLeft), pr = PointOf(state.prevRight);
    const float h = state.height;
    uint16_t sideColour[3];
    for (int i = 0; i < 3; i++) sideColour[i] = (uint16_t)staircase->firstSegment->colorA[i];

    // The tread: a block one riser high, or a slab a quarter riser thick.
    {
        // The corners run around the tread's outline, and lower and upper use the same index
        // order.
        const StairPoint corners[4] = { pl, pr, rp, lp };
        float xz[8], lower[4], upper[4];
        // Heights are subtracted because y decreases upwards. With d = 8 and h = 16, a block
        // reaches from 16 to 24 and a slab from 22 to 24, so the walking surface is the same for
        // both.
        const float bottom = staircase->plantAge != 0.0f ? h : 0.75f * d + h;
        for (int i = 0; i < 4; i++) {
            xz[2 * i] = corners[i].x;
            xz[2 * i + 1] = corners[i].z;
            lower[i] = corners[i].y - bottom;
            upper[i] = corners[i].y - (d + h);
        }
        BuildPrismPiece(staircase, kPieceTread, 4, xz, lower, upper, sideColour,
                        TreadSetOf(staircase));
    }

    const bool skirt = staircase->faceFlag != 0;
    if (!CurrentDesignSettings()->framingPhase) {
        const StairPoint sides[2][3] = { { pl, lp, PlanPolar(angle + kStairHalfPi, kSideOffset) },
                                         { pr, rp, PlanPolar(angle - kStairHalfPi, kSideOffset) } };
        for (const auto& side : sides) {
            const StairPoint back = side[0] + side[2], front = side[1] + side[2];
            float bottomBack, bottomFront;
            // A skirt reaches down to the base. Otherwise the bottom edge slopes up one riser per
            // step: with d = 8 and h = 16 it goes from 8 at the back to 16 at the front, where the
            // next side piece begins. The first step is level, and so is the second when
            // fillPattern is set.
            if (skirt) {
                bottomBack = bottomFront = 0.0f;
            } else if (state.treadCount == 0) {
                bottomBack = bottomFront = h;
            } else if (state.treadCount == 1 && staircase->fillPattern != 0) {
                bottomBack = bottomFront = h - d;
            } else {
                bottomBack = h - d;
                bottomFront = h;
            }
            float topBack, topFront;
            // A sloped top goes from 24 to 32 for d = 8 and h = 16, meeting the next piece's back
            // edge; a level top lies at 21.
            if (staircase->lineStyle != 0) {
                topBack = d + h;
                topFront = 2.0f * d + h;
            } else {
                topBack = topFront = d + h - kSideDrop;
            }
            const StairPoint points[4] = { AtHeight(back, back.y - bottomBack),
                                           AtHeight(front, front.y - bottomFront),
                                           AtHeight(front, front.y - topFront),
                                           AtHeight(back, back.y - topBack) };
            BuildOutlinePiece(staircase, kPieceSide, 1, points, 4);
        }
    }

    if (!skirt && staircase->plantAge == 1.0f && state.treadCount > 0) {
        const StairPoint o1 = PlanPolar(angle + kStairHalfPi, kSideOffset);
        const bool level = state.treadCount == 1 && staircase->fillPattern != 0;
        // In the level case the back edge is moved onto the front edge, so the piece stands
        // upright and one riser high instead of sloping.
        const StairPoint backLeft = level ? lp : pl, backRight = level ? rp : pr;
        const StairPoint points[4] = { AtHeight(backLeft + o1, d - h), AtHeight(lp + o1, -h),
                                       AtHeight(rp - o1, -h), AtHeight(backRight - o1, d - h) };
        BuildOutlinePiece(staircase, kPieceUnderStep, 0, points, 4);
    }

    // The height and the count advance before the railings are built, because
    // BuildCurvedStairRailing takes gStairBuild.height as the top of the step just made.
    state.height += d;
    state.treadCount++;

    const uint8_t firstPost = state.firstPost;
    const float prevLeft[3] = { pl.x, pl.y, pl.z }, prevRight[3] = { pr.x, pr.y, pr.z };
    const float left[3] = { lp.x, lp.y, lp.z }, right[3] = { rp.x, rp.y, rp.z };
    if (staircase->alignment == 1)
        BuildCurvedStairRailing(prevLeft, left, prevRight, right, staircase, kStairLeftSide);
    if (staircase->auxValue == 1) {
        // The left railing clears firstPost once it has placed its post; restoring the saved value
        // lets the right side have its own starting post.
        state.firstPost = firstPost;
        BuildCurvedStairRailing(prevRight, right, prevLeft, left, staircase, kStairRightSide);
    }
    // This tread line becomes the back edge of the next step.
    memcpy(state.prevLeft, left, sizeof state.prevLeft);
    memcpy(state.prevRight, right, sizeof state.prevRight);
}

// Builds one side's railing for one step: two balusters, a handrail piece and, at the ends of the
// flight, a post. p0 to p1 is the railed edge, back to front; q0 and q1 are the opposite ends,
// needed only for the direction across the stair.
void BuildCurvedStairRailing(const float* p0, const float* p1, const float* q0,
                             const float* q1, DesignObject* staircase, int side)
{
    if (!p0 || !p1 || !q0 || !q1 || !CanBuildPieces(staircase)) return;
    const float hb = PlanInches(staircase->dims[2]) - kBalusterDrop;
    const float hr = PlanInches(staircase->dims[2]) - kRailDrop;
    float t = PlanInches(staircase->dims[1]);
    // Avoids dividing by zero in slope; slope * t still gives one riser.
    if (t == 0.0f) t = 1.0f;
    const float d = PlanInches(staircase->dims[0]);
    const float slope = d / t;
    const StairPoint a0 = PointOf(p0), a1 = PointOf(p1);
    float len = 0.0f;
    const float a = PlanDirection(a0, a1, &len);
    // Points from the railed edge towards the middle of the stair, so the sign of the quarter turn
    // depends on the side.
    const StairPoint inward =
        PlanPolar(side == kStairLeftSide ? a - kStairHalfPi : a + kStairHalfPi, kRailInset);
    const float h = gStairBuild.height;
    uint16_t sideColour[3];
    for (int i = 0; i < 3; i++) sideColour[i] = (uint16_t)staircase->firstSegment->colorA[i];
    const PieceSet railSet = RailingSetOf(staircase);

    // The quarter points use the edge's real length, which on a bend differs between the inner and
    // outer side.
    const StairPoint at[2] = { a0 + PlanPolar(a, len / 4.0f) + inward,
                               a1 - PlanPolar(a, len / 4.0f) + inward };
    // Both balusters stand on the same flat tread under a rising handrail, so the front one is
    // taller: with d = 8 they gain 2 and 6.
    const float tall[2] = { hb + slope * t * 0.25f, hb + slope * t * 0.75f };
    const float ground[2] = { a0.y - h, a1.y - h };
    for (int i = 0; i < 2; i++) {
        BuildSquarePiece(staircase, at[i].x, at[i].z, a, kBalusterHalf, ground[i],
                         ground[i] - tall[i], sideColour, railSet);
        gBalusterCount++;
    }

    // The rail ends are cut along the tread lines, not square to the edge. The next step computes
    // the same direction at the shared line, so consecutive handrail pieces meet on bends.
    const float g0 = PlanDirection(a0, PointOf(q0));
    const float g1 = PlanDirection(a1, PointOf(q1));
    const StairPoint s = a0 + PlanPolar(g0, kRailInset), e = a1 + PlanPolar(g1, kRailInset);
    const StairPoint r0 = PlanPolar(g0, kRailHalfWidth), r1 = PlanPolar(g1, kRailHalfWidth);
    const StairPoint corners[4] = { s + r0, e + r1, e - r1, s - r0 };
    // The handrail climbs one riser over the step, ending at the height where the next piece
    // starts when the path is level.
    const float atStart = a0.y - (h + hr), atEnd = a0.y - (h + hr + d);
    float xz[8];
    for (int i = 0; i < 4; i++) {
        xz[2 * i] = corners[i].x;
        xz[2 * i + 1] = corners[i].z;
    }
    const float lower[4] = { atStart, atEnd, atEnd, atStart };
    const float upper[4] = { atStart - kRailDepth, atEnd - kRailDepth, atEnd - kRailDepth,
                             atStart - kRailDepth };
    BuildPrismPiece(staircase, kPieceSlopedRail, 4, xz, lower, upper, sideColour, railSet);
    // Adds the sloping length, not the plan length: an edge of 6 with a riser of 8 counts as 10.
    gHandrailLength += std::sqrt(len * len + d * d);

    // The post height stays in inches, unlike hb and hr, which are converted to plan units.
    const float postHeight = staircase->dims[2] + kPostExtraInches;
    // The starting post stands at the base of the flight, beside the back of the first step, while
    // the end post stands on top of the last tread. A step that is both first and last gets the
    // starting post only.
    if (gStairBuild.firstPost) {
        const float base[3] = { a0.x + inward.x, a0.y, a0.z + inward.z };
        BuildRailingPost(base, a, staircase, postHeight, 0, railSet.material, staircase->color2,
                         railSet.scales);
        gStairBuild.firstPost = 0;
    } else if (gStairBuild.lastTread) {
        const float base[3] = { a1.x + inward.x, a1.y - h, a1.z + inward.z };
        BuildRailingPost(base, a, staircase, postHeight, 0, railSet.material, staircase->color2,
                         railSet.scales);
    }
}
