// The staircase rebuild: the riser count shared by both generators, the
// straight generator with its landings, and the entry points that readers,
// commands, dialogs and the estimate call. Also the stair tools' outline
// reversal and the plan's stair arrowhead.
#include "elements/elements.h"
#include "model/model.h"
#include "plan/plan.h"

#include <cmath>
#include <cstring>

int32_t gBalusterCount = 0;
int32_t gPostCount = 0;
float gHandrailLength = 0.0f;

namespace {

// A staircase of more risers than this can only come from a damaged file
// (a riser height of almost nothing): it is built with this many, so the
// rebuild ends.
const int32_t kMostRisers = 1000;
// Risers are built a hundredth of an inch higher than the exact share, so
// the last one reaches the total height.
const float kRiserAllowance = 0.01f;
// The framing phase builds every tread of the framing material.
const MaterialCode kFramingTreadMaterial = 2203;
// Landings: side boards 0.1 outside the landing, 3 under its top; railings
// 5 inside it.
const float kBoardOffset = 0.1f;
const float kBoardDrop = 3.0f;
const float kLandingRailInset = 5.0f;

int32_t CountPoints(const DesignObject* object)
{
    int32_t n = 0;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) n++;
    return n;
}

// The number of risers of a total rise: the whole part of the rise over
// the riser height, at least one; a riser height that is not a positive
// number gives one riser.
int32_t RiserCount(float stairHeight, float riserHeight)
{
    if (!(riserHeight > 0.0f) || !std::isfinite(riserHeight)) return 1;
    double n = std::trunc((double)(stairHeight / riserHeight));
    n = std::trunc(n + 0.5);
    int32_t count = BoundedCount(n, kMostRisers);
    return count < 1 ? 1 : count;
}

// For the time of one rebuild: the wait cursor, the build riser height
// and, in the framing phase, the framing tread material without handrails;
// everything is put back when the scope ends.
class StairBuildScope {
public:
    StairBuildScope(DesignObject* staircase, const DesignSettings* settings)
        : stair_(staircase),
          riser_(staircase->dims[0]),
          material_(staircase->material3),
          left_(staircase->alignment),
          right_(staircase->auxValue)
    {
        memcpy(colour_, staircase->color3, sizeof colour_);
        memcpy(scales_, &staircase->percent[2], sizeof scales_);
        if (settings->framingPhase) {
            staircase->material3 = kFramingTreadMaterial;
            for (uint16_t& c : staircase->color3) c = 0xFFFF;
            staircase->percent[2] = staircase->percent[3] = 100;
            staircase->alignment = 0;
            staircase->auxValue = 0;
        }
        // The piece builders read the build riser height from the staircase.
        int32_t n = RiserCount(staircase->dims[3], riser_);
        staircase->dims[0] = staircase->dims[3] / (float)n + kRiserAllowance;
        StartPieceList(staircase);
    }
    ~StairBuildScope()
    {
        EndPieceList();
        stair_->dims[0] = riser_;
        stair_->material3 = material_;
        memcpy(stair_->color3, colour_, sizeof colour_);
        memcpy(&stair_->percent[2], scales_, sizeof scales_);
        stair_->alignment = left_;
        stair_->auxValue = right_;
    }
    StairBuildScope(const StairBuildScope&) = delete;
    StairBuildScope& operator=(const StairBuildScope&) = delete;

private:
    DesignObject* stair_;
    BuildWaitCursor wait_;
    float riser_;
    MaterialCode material_;
    uint16_t colour_[3];
    int16_t scales_[2];
    int32_t left_;
    intptr_t right_;
};

}  // namespace

void BuildStraightStaircase(DesignObject* staircase)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!staircase || !settings || !staircase->firstSegment) return;
    FreeOwnedPieces(staircase);
    ClearOutlineTangents(staircase);
    if (staircase->contourCount != 1 || !std::isfinite(staircase->dims[3])) return;
    StairBuildScope scope(staircase, settings);

    const float totalHeight = PlanInches(staircase->dims[3]);
    gStairBuild.first = 1;
    gStairBuild.lastSpan = 0;
    gStairBuild.lastTread = 0;
    gStairBuild.height = 0.0f;
    gStairBuild.stringerHeight = 0.0f;

    const float half = PlanInches(staircase->rotation) / 2.0f;
    DesignObject* leftPath = CreateSideOffsetPath(staircase, kOffsetSideLeft, half);
    DesignObject* rightPath = CreateSideOffsetPath(staircase, kOffsetSideRight, half);
    ObjectSegment* l = leftPath ? leftPath->firstSegment : nullptr;
    ObjectSegment* r = rightPath ? rightPath->firstSegment : nullptr;
    if (l && l->next && r && r->next) {
        const float baseY = l->point[1];
        float pl0[3], pl1[3], pr0[3], pr1[3];
        memcpy(pl0, l->point, sizeof pl0);
        memcpy(pl1, l->next->point, sizeof pl1);
        memcpy(pr0, r->point, sizeof pr0);
        memcpy(pr1, r->next->point, sizeof pr1);
        const PieceSet treadSet = TreadSetOf(staircase);
        const PieceSet railSet = RailingSetOf(staircase);
        for (int32_t flight = 0; l->next && r->next && gStairBuild.height < totalHeight;
             flight++) {
            if (!l->next->next) gStairBuild.lastSpan = 1;
            BuildStairFlight(staircase, pl0, pl1, pr0, pr1, totalHeight, baseY,
                             staircase->dims[0], staircase->dims[1], staircase->alignment,
                             (int32_t)staircase->auxValue, staircase->dims[2], treadSet,
                             railSet, staircase->faceFlag, flight);
            gStairBuild.first = 0;
            l = l->next;
            r = r->next;
            if (l->next && r->next && gStairBuild.height < totalHeight) {
                BuildStairLanding(staircase, pl0, pl1, pr0, pr1, l, l->next, r, r->next,
                                  totalHeight, baseY);
                memcpy(pl1, l->next->point, sizeof pl1);
                memcpy(pr1, r->next->point, sizeof pr1);
            }
        }
    }
    FreeDesignObject(leftPath);
    FreeDesignObject(rightPath);
}

void BuildStairLanding(DesignObject* staircase, float* pl0, const float* pl1, float* pr0,
                       const float* pr1, const ObjectSegment* lc, const ObjectSegment* ln,
                       const ObjectSegment* rc, const ObjectSegment* rn, float totalHeight,
                       float baseY)
{
    (void)totalHeight;
    const DesignSettings* settings = CurrentDesignSettings();
    if (!staircase || !settings || !staircase->firstSegment || !pl0 || !pl1 || !pr0 || !pr1
        || !lc || !ln || !rc || !rn)
        return;
    const float d = PlanInches(staircase->dims[0]);
    const float width = PlanInches(staircase->rotation);
    const StairPoint l0 = PointOf(pl0), l1 = PointOf(pl1), r0 = PointOf(pr0), r1 = PointOf(pr1);
    float ml = 0.0f, mr = 0.0f;
    const float al = PlanDirection(l0, l1, &ml);
    const float ar = PlanDirection(r0, r1, &mr);

    // The landing turns round its inner corner: its outer side is the one
    // still longer after the flight.
    const bool leftOuter = ml > mr;
    StairPoint c1, c2, c3, c4, o1, o2, i1, i2;
    float a1, a2;
    if (leftOuter) {
        const float b = PlanDirection(PointOf(rc->point), PointOf(rn->point));
        const StairPoint x = r1 + PlanPolar(b + kStairHalfPi, width);
        c1 = l0, c2 = l1, c3 = x, c4 = r1;
        o1 = PlanPolar(al + kStairHalfPi, kBoardOffset);
        o2 = PlanPolar(b + kStairHalfPi, kBoardOffset);
        i1 = PlanPolar(al - kStairHalfPi, kLandingRailInset);
        i2 = PlanPolar(b - kStairHalfPi, kLandingRailInset);
        a1 = al, a2 = b;
        pl0[0] = x.x, pl0[2] = x.z;
        pr0[0] = r1.x, pr0[2] = r1.z;
    } else {
        const float b = PlanDirection(PointOf(lc->point), PointOf(ln->point));
        const StairPoint x = l1 + PlanPolar(b - kStairHalfPi, width);
        c1 = r0, c2 = r1, c3 = x, c4 = l1;
        o1 = PlanPolar(ar - kStairHalfPi, kBoardOffset);
        o2 = PlanPolar(b - kStairHalfPi, kBoardOffset);
        i1 = PlanPolar(ar + kStairHalfPi, kLandingRailInset);
        i2 = PlanPolar(b + kStairHalfPi, kLandingRailInset);
        a1 = ar, a2 = b;
        pr0[0] = x.x, pr0[2] = x.z;
        pl0[0] = l1.x, pl0[2] = l1.z;
    }

    const float h = gStairBuild.height;
    uint16_t sideColour[3];
    for (int i = 0; i < 3; i++) sideColour[i] = (uint16_t)staircase->firstSegment->colorA[i];
    const PieceSet treadSet = TreadSetOf(staircase);
    {
        const float xz[8] = { c1.x, c1.z, c2.x, c2.z, c3.x, c3.z, c4.x, c4.z };
        const float bottom = staircase->plantAge != 0.0f ? baseY - h : baseY - (0.75f * d + h);
        const float top = baseY - (d + h);
        const float lower[4] = { bottom, bottom, bottom, bottom };
        const float upper[4] = { top, top, top, top };
        BuildPrismPiece(staircase, kPieceTread, 4, xz, lower, upper, sideColour, treadSet);
    }
    const bool framing = settings->framingPhase != 0;
    if (!framing) {
        // The side boards take the first point's two sides, in its first
        // side's colour.
        const ObjectSegment* first = staircase->firstSegment;
        const float bottom = staircase->faceFlag ? baseY : baseY - (h - d - kBoardDrop);
        const float top = baseY - (d + h - kBoardDrop);
        const float lower[2] = { bottom, bottom };
        const float upper[2] = { top, top };
        const StairPoint boards[2][2] = { { c1 + o1, c2 + o1 }, { c2 + o2, c3 + o2 } };
        PieceSet sideSet = SideSetOf(staircase);
        for (const auto& board : boards) {
            const float xz[4] = { board[0].x, board[0].z, board[1].x, board[1].z };
            DesignObject* piece = BuildPrismPiece(staircase, kPieceLandingBoard, 2, xz, lower,
                                                  upper, sideColour, sideSet);
            if (!piece) continue;
            for (ObjectSegment* s = piece->firstSegment; s; s = s->next) {
                s->materialB = first->materialB;
                memcpy(s->percentB, first->percentB, sizeof s->percentB);
            }
        }
    }
    gStairBuild.height += d;

    const float y = baseY - gStairBuild.height;
    if (framing && staircase->faceFlag) {
        // The framing walls under the landing stand on the base.
        const StairPoint from1 = AtHeight(c1 + i1, baseY), to1 = AtHeight(c2 + i1 + i2 / 2, baseY);
        const StairPoint from2 = AtHeight(c2 + i1 + i2, baseY), to2 = AtHeight(c3 + i2, baseY);
        const float f1[3] = { from1.x, from1.y, from1.z }, t1[3] = { to1.x, to1.y, to1.z };
        const float f2[3] = { from2.x, from2.y, from2.z }, t2[3] = { to2.x, to2.y, to2.z };
        BuildLevelRailing(f1, t1, a1, staircase, 0, 0);
        BuildLevelRailing(f2, t2, a2, staircase, 0, 0);
        return;
    }
    const int32_t innerRails = leftOuter ? (int32_t)staircase->auxValue : staircase->alignment;
    const int32_t outerRails = leftOuter ? staircase->alignment : (int32_t)staircase->auxValue;
    if (innerRails) {
        const StairPoint post = c4 - i1 / 1.5f - i2 / 1.5f;
        const float base[3] = { post.x, y, post.z };
        const PieceSet railSet = RailingSetOf(staircase);
        BuildRailingPost(base, a1, staircase, staircase->dims[2] + kPostExtraInches, 0,
                         railSet.material, railSet.colour, railSet.scales);
    }
    if (outerRails) {
        const StairPoint from1 = c1 + i1, to1 = c2 + i1 + i2 / 2;
        const StairPoint from2 = c2 + i1 + i2, to2 = c3 + i2;
        const float f1[3] = { from1.x, y, from1.z }, t1[3] = { to1.x, y, to1.z };
        const float f2[3] = { from2.x, y, from2.z }, t2[3] = { to2.x, y, to2.z };
        BuildLevelRailing(f1, t1, a1, staircase, 1, 1);
        BuildLevelRailing(f2, t2, a2, staircase, 0, 1);
    }
}

DesignObject* RebuildStaircase(DesignObject* staircase)
{
    if (!staircase || !gCurrentDesign) return nullptr;
    if (staircase->kind != kKindStaircase || CountPoints(staircase) < 2
        || staircase->contourCount != 1)
        return staircase;
    if (staircase->subkind == kSubkindStraightStaircase) {
        BuildStraightStaircase(staircase);
        return staircase;
    }
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return staircase;
    FreeOwnedPieces(staircase);
    // A total rise that is not a number builds nothing.
    if (!std::isfinite(staircase->dims[3])) return staircase;
    StairBuildScope scope(staircase, settings);

    static LinePattern walk;
    ResetStairWalk(&walk, staircase);
    const float totalHeight = PlanInches(staircase->dims[3]);
    gStairBuild.first = 1;
    gStairBuild.height = 0.0f;
    gStairBuild.lastSpan = 0;
    gStairBuild.lastTread = 0;
    gStairBuild.firstPost = 1;
    gStairBuild.treadCount = 0;
    for (ObjectSegment* p = staircase->firstSegment;
         p && p->next && gStairBuild.height < totalHeight; p = p->next)
        SampleStairSpan(staircase, p, p->next, &walk, totalHeight);
    return staircase;
}

void RebuildStaircasesOnFloor(FloorLayer* floor)
{
    if (!floor || !floor->shown) return;
    for (DesignObject* o = floor->firstObject; o; o = o->next) RebuildStaircase(o);
}

void RebuildAllStaircases(FloorLayer* firstFloor)
{
    BuildWaitCursor wait;
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        RebuildStaircasesOnFloor(floor);
}

void ReverseOutlineOrder(DesignObject* object)
{
    if (!object || !object->firstSegment) return;
    ObjectSegment* head = ReverseSegmentChain(object->firstSegment, CountPoints(object));
    if (!head) return;
    head->prev = nullptr;
    object->firstSegment = head;
}

ObjectSegment* ReversePointChain(ObjectSegment* first, int32_t n)
{
    if (!first || n < 1) return first;
    ObjectSegment* head = first;
    ObjectSegment* s = first;
    for (int32_t i = 0; i < n && s; i++) {
        ObjectSegment* following = s->next;
        s->next = s->prev;
        s->prev = following;
        head = s;
        s = following;
    }
    // The new head's previous link and the old head's next one pointed out
    // of the reversed stretch.
    head->prev = nullptr;
    first->next = nullptr;
    return head;
}

