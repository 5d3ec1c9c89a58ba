// Fence and edging rebuilds. A fence's sections become upright boards with
// rails between them, gate sections a pair of stiles and a leaf between two
// rails; the stored panel style stands panels between square posts. An
// edging gets a stone every 20 plan units along its sampled outline. Every
// piece is laid out along +x from its anchor and then turned in the plan to
// follow its section.
#include "elements/elements.h"
#include "model/model.h"
#include "model/settings.h"
#include "plan/plan.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const int32_t kFenceStylePicket = 700;
const int32_t kFenceStyleRanch = 701;
const int32_t kFenceStyleSplitRail = 702;
const int32_t kFenceStylePrivacy = 703;
const int32_t kFenceStylePanels = 704;
const int32_t kSubkindFencePost = 154;
const int32_t kSubkindGateLeaf = 155;

// A board's top rises this much from its shoulders to its point.
const float kBoardPointRise = 8.0f;
// Gates: no gate in a section shorter than this; stiles 6 wide; the leaf's
// top rises 6 in its middle half.
const float kShortestGateSection = 50.0f;
const float kGateStileWidth = 6.0f;
const float kGateLeafRise = 6.0f;
// Rails sit a quarter and six tenths of the fence height up.
const float kLowerRailAt = 0.25f;
const float kUpperRailAt = 0.6f;

// Edging stones: one every 20 along the outline, 8 square, 12 to 24 high;
// the outline is sampled four times finer than the plan draws curves, or
// ten times a span with no design open.
const float kStoneSpacing = 20.0f;
const float kStoneHalf = 4.0f;
const int kStoneLeastHeight = 12;
const int kStoneHeightChoices = 13;
const int kEdgingSampling = 4;
const int kEdgingStepsWithoutDesign = 10;

// A piece's outline sits one unit into the ground below its point.
const float kPieceFootDepth = 1.0f;

// More pieces than these in one fence or one edging come only from a
// damaged file (a length of millions of units, a panel width of almost
// nothing): the rebuild stops there rather than fill the memory.
const int32_t kMostFencePieces = 20000;
const int32_t kMostEdgingStones = 20000;

struct FenceSizes {
    float board;
    float height;
    float gap;
    float rail;
};

bool PickedStyleSizes(int32_t style, FenceSizes* sizes)
{
    switch (style) {
    case kFenceStylePicket: *sizes = { 12.0f, 72.0f, 6.0f, 8.0f }; return true;
    case kFenceStyleRanch: *sizes = { 12.0f, 96.0f, 6.0f, 8.0f }; return true;
    case kFenceStyleSplitRail: *sizes = { 16.0f, 72.0f, 6.0f, 8.0f }; return true;
    case kFenceStylePrivacy: *sizes = { 10.0f, 144.0f, 0.0f, 0.0f }; return true;
    default: return false;
    }
}

// What every point of a piece takes on its two sides, and its pen.
struct PieceSides {
    MaterialCode material[2];
    int16_t colour[2][3];
    int16_t scales[2][2];
    uint16_t pen[3];
};

PieceSides SidesOfPoint(const ObjectSegment* s)
{
    PieceSides sides = {};
    sides.material[0] = s->materialA;
    sides.material[1] = s->materialB;
    memcpy(sides.colour[0], s->colorA, sizeof sides.colour[0]);
    memcpy(sides.colour[1], s->colorB, sizeof sides.colour[1]);
    memcpy(sides.scales[0], s->percentA, sizeof sides.scales[0]);
    memcpy(sides.scales[1], s->percentB, sizeof sides.scales[1]);
    for (int k = 0; k < 3; k++) sides.pen[k] = (uint16_t)s->colorA[k];
    return sides;
}

// One accent of the fence on both sides: its material, colour triple (also
// the pen) and the scale pair from `scaleIndex` on.
PieceSides SidesOfAccent(MaterialCode material, const uint16_t* colour, const int16_t* scales)
{
    PieceSides sides = {};
    for (int side = 0; side < 2; side++) {
        sides.material[side] = material;
        for (int k = 0; k < 3; k++) sides.colour[side][k] = (int16_t)colour[k];
        memcpy(sides.scales[side], scales, sizeof sides.scales[side]);
    }
    memcpy(sides.pen, colour, sizeof sides.pen);
    return sides;
}

void ApplySides(DesignObject* piece, const PieceSides& sides)
{
    for (ObjectSegment* s = piece->firstSegment; s; s = s->next) {
        s->materialA = sides.material[0];
        s->materialB = sides.material[1];
        memcpy(s->colorA, sides.colour[0], sizeof s->colorA);
        memcpy(s->colorB, sides.colour[1], sizeof s->colorB);
        memcpy(s->percentA, sides.scales[0], sizeof s->percentA);
        memcpy(s->percentB, sides.scales[1], sizeof s->percentB);
    }
    memcpy(piece->penColor, sides.pen, sizeof piece->penColor);
}

// The pieces built by the rebuild that runs, against its bound.
int32_t gPiecesBuilt = 0;
int32_t gMostPieces = 0;

bool PieceAllowed()
{
    return gPiecesBuilt < gMostPieces;
}

// The most points of one piece outline (a gate leaf).
const int32_t kMostPiecePoints = 6;

// Creates the piece from its outline (with `upper` a prism of two
// contours) for the owner's floor, gives it its kind, subkind and sides,
// turns it about the anchor by the section angle (which measures its boxes)
// and appends it to the owner's pieces. Null when it could not be made.
DesignObject* FinishPiece(DesignObject* owner, int16_t kind, int32_t subkind, const float* lower,
                          const float* upper, int32_t count, const PieceSides& sides,
                          StairPoint anchor, float angle)
{
    if (!PieceAllowed() || count < 1 || count > kMostPiecePoints) return nullptr;
    FloorLayer* floor = PieceFloor(owner);
    if (!floor) return nullptr;
    DesignObject* piece = CreateClosedPiece(lower, upper, count, floor);
    if (!piece) return nullptr;
    piece->kind = kind;
    if (subkind) piece->subkind = subkind;
    ApplySides(piece, sides);
    TransformRecord turn = {};
    turn.angle = angle;
    turn.centre[0] = anchor.x;
    turn.centre[1] = anchor.y;
    turn.centre[2] = anchor.z;
    RotateObjectAbout(piece, &turn);
    AppendPiece(owner, piece);
    gPiecesBuilt++;
    return piece;
}

// A flat piece upright in the section's plane: (dx, y) pairs from the
// anchor, all at its z.
DesignObject* UprightPiece(DesignObject* fence, int32_t subkind, const float* xy, int32_t count,
                           const PieceSides& sides, StairPoint anchor, float angle)
{
    float outline[3 * kMostPiecePoints];
    for (int32_t i = 0; i < count && i < kMostPiecePoints; i++) {
        outline[3 * i] = anchor.x + xy[2 * i];
        outline[3 * i + 1] = xy[2 * i + 1];
        outline[3 * i + 2] = anchor.z;
    }
    return FinishPiece(fence, kKindFence, subkind, outline, nullptr, count, sides, anchor, angle);
}

// A square prism of side d around the anchor, from `bottom` up to `top`.
DesignObject* SquarePrism(DesignObject* owner, int16_t kind, int32_t subkind, float d,
                          float bottom, float top, const PieceSides& sides, StairPoint anchor,
                          float angle)
{
    const float h = d / 2.0f;
    const float corners[4][2] = { { -h, -h }, { h, -h }, { h, h }, { -h, h } };
    float lower[12];
    float upper[12];
    for (int i = 0; i < 4; i++) {
        lower[3 * i] = upper[3 * i] = anchor.x + corners[i][0];
        lower[3 * i + 2] = upper[3 * i + 2] = anchor.z + corners[i][1];
        lower[3 * i + 1] = bottom;
        upper[3 * i + 1] = top;
    }
    return FinishPiece(owner, kind, subkind, lower, upper, 4, sides, anchor, angle);
}

// ---- one section ----------------------------------------------------------------

struct Section {
    StairPoint start;
    float length;
    float angle;
    // The anchor `t` along the section, at the start's height.
    StairPoint At(float t) const { return AtHeight(start + PlanPolar(angle, t), start.y); }
};

bool SectionOf(const ObjectSegment* p, const ObjectSegment* q, Section* section)
{
    section->start = PointOf(p->point);
    section->angle = PlanDirection(section->start, PointOf(q->point), &section->length);
    // A section with a point that is not a number builds nothing.
    return std::isfinite(section->length) && std::isfinite(section->angle)
        && std::isfinite(section->start.y);
}

void BuildFenceBoard(DesignObject* fence, StairPoint anchor, float angle, float w, float h)
{
    const float xy[10] = { 0.0f, anchor.y,    0.0f, kBoardPointRise - h, w / 2.0f, -h,
                           w,    kBoardPointRise - h, w, anchor.y };
    UprightPiece(fence, 0, xy, 5, SidesOfPoint(fence->firstSegment), anchor, angle);
}

void BuildFenceRails(DesignObject* fence, StairPoint anchor, float angle, float w, float r,
                     float h)
{
    // Rails of no width or height (the privacy style's) have nothing to show.
    if (!(w > 0.0f) || !(r > 0.0f)) return;
    const PieceSides sides = SidesOfPoint(fence->firstSegment);
    for (float at : { kLowerRailAt, kUpperRailAt }) {
        const float c = -at * h;
        const float xy[8] = { 0.0f, c + r / 2.0f, 0.0f, c - r / 2.0f,
                              w,    c - r / 2.0f, w,    c + r / 2.0f };
        UprightPiece(fence, 0, xy, 4, sides, anchor, angle);
    }
}

void BuildFenceSection(DesignObject* fence, const Section& section, const FenceSizes& size,
                       bool rails)
{
    const float l = section.length;
    float s = l;
    while (s > size.board && s > size.gap && PieceAllowed()) {
        BuildFenceBoard(fence, section.At(l - s), section.angle, size.board, size.height);
        s -= size.board;
        if (rails && s > size.board && s > size.gap) {
            BuildFenceRails(fence, section.At(l - s), section.angle, size.gap, size.rail,
                            size.height);
            s -= size.gap;
        }
    }
    BuildFenceBoard(fence, section.At(l - s), section.angle, s, size.height);
}

void BuildFenceGateSection(DesignObject* fence, const ObjectSegment* gate,
                           const Section& section, const FenceSizes& size)
{
    const float l = section.length;
    if (l < kShortestGateSection) return;
    const float g = size.gap, h = size.height, w = kGateStileWidth;
    const float leaf = l - 2.0f * g - 2.0f * w;
    BuildFenceRails(fence, section.At(0.0f), section.angle, g, size.rail, h);
    BuildFenceRails(fence, section.At(l - g), section.angle, g, size.rail, h);
    const PieceSides sides = SidesOfPoint(gate);
    StairPoint hinge = section.At(g);
    const float hingeXY[8] = { 0.0f, hinge.y, 0.0f, kBoardPointRise - h, w, -h, w, hinge.y };
    UprightPiece(fence, 0, hingeXY, 4, sides, hinge, section.angle);
    StairPoint latch = section.At(l - (g + w));
    const float latchXY[8] = { 0.0f, latch.y, 0.0f, -h, w, kBoardPointRise - h, w, latch.y };
    UprightPiece(fence, 0, latchXY, 4, sides, latch, section.angle);
    StairPoint at = section.At(g + w);
    const float top = -h - kGateLeafRise;
    const float leafXY[12] = { 0.0f, at.y, 0.0f,               -h,  leaf / 4.0f, top,
                               3.0f * leaf / 4.0f, top, leaf, -h, leaf,        at.y };
    UprightPiece(fence, 0, leafXY, 6, sides, at, section.angle);
}

// ---- the panel style ------------------------------------------------------------

struct PanelSizes {
    float panelWidth;
    float panelHeight;
    float postHeight;
    float postWidth;
    float gateHeight;
    // Panels stand only where each pass along a section moves on; with
    // a panel width of nothing the section gets its posts alone.
    bool panels;
};

void BuildFencePanel704(DesignObject* fence, StairPoint anchor, float angle, float w, float h)
{
    const float xy[8] = { 0.0f, anchor.y, 0.0f, -h, w, -h, w, anchor.y };
    UprightPiece(fence, 0, xy, 4, SidesOfPoint(fence->firstSegment), anchor, angle);
}

void BuildFencePost704(DesignObject* fence, StairPoint anchor, float angle, float d, float h)
{
    SquarePrism(fence, kKindFence, kSubkindFencePost, d, anchor.y - kPieceFootDepth,
                anchor.y - h, SidesOfAccent(fence->material2, fence->color2, &fence->percent[0]),
                anchor, angle);
}

void BuildFenceGateLeaf704(DesignObject* fence, StairPoint anchor, float angle, float w, float h)
{
    PieceSides sides = SidesOfAccent(fence->material4, fence->color4, &fence->percent[4]);
    for (int k = 0; k < 3; k++) sides.pen[k] = (uint16_t)fence->firstSegment->colorA[k];
    const float xy[8] = { 0.0f, anchor.y, 0.0f, -h, w, -h, w, anchor.y };
    UprightPiece(fence, kSubkindGateLeaf, xy, 4, sides, anchor, angle);
}

bool IsGatePoint(const ObjectSegment* s)
{
    return s->kind == kSegmentKind6;
}

void BuildFenceSection704(DesignObject* fence, const ObjectSegment* p, const ObjectSegment* q,
                          const Section& section, const PanelSizes& size)
{
    const float l = section.length, pw = size.postWidth, w = size.panelWidth;
    const float a = section.angle;
    if (p == fence->firstSegment) BuildFencePost704(fence, section.At(0.0f), a, pw, size.postHeight);
    const bool toGate = IsGatePoint(q);
    if (size.panels) {
        float r = l - pw / 2.0f;
        const float room = toGate ? w + pw : w + pw / 2.0f;
        while (r > room && PieceAllowed()) {
            BuildFencePanel704(fence, section.At(l - r), a, w, size.panelHeight);
            const float before = r;
            r = r - w - pw / 2.0f;
            BuildFencePost704(fence, section.At(l - r), a, pw, size.postHeight);
            r = r - pw / 2.0f;
            // At lengths where the sizes vanish in the float's precision the
            // walk no longer moves on.
            if (!(r < before)) break;
        }
        if (r > pw / 2.0f)
            BuildFencePanel704(fence, section.At(l - r), a, r - pw / 2.0f, size.panelHeight);
    }
    BuildFencePost704(fence, section.At(toGate ? l - pw / 2.0f : l), a, pw, size.postHeight);
}

void BuildFenceGateSection704(DesignObject* fence, const Section& section, const PanelSizes& size)
{
    BuildFenceGateLeaf704(fence, section.At(0.0f), section.angle, section.length, size.gateHeight);
    BuildFencePost704(fence, section.At(section.length + size.postWidth / 2.0f), section.angle,
                      size.postWidth, size.postHeight);
}

bool PanelStyleSizes(const DesignObject* fence, PanelSizes* size)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return false;
    size->panelWidth = DesignToPageLength(fence->rotation, settings, 0);
    size->panelHeight = DesignToPageLength(fence->dims[0], settings, 0);
    size->postHeight = DesignToPageLength(fence->dims[1], settings, 0);
    size->postWidth = DesignToPageLength(fence->dims[2], settings, 0);
    size->gateHeight = DesignToPageLength(fence->dims[3], settings, 0);
    for (float v : { size->panelWidth, size->panelHeight, size->postHeight, size->postWidth,
                     size->gateHeight })
        if (!std::isfinite(v)) return false;
    size->panels = size->panelWidth > 0.0f && size->panelWidth + size->postWidth > 0.0f;
    return true;
}

void BuildSection(DesignObject* fence, const ObjectSegment* p, const ObjectSegment* q)
{
    Section section;
    if (!SectionOf(p, q, &section)) return;
    const int32_t style = fence->material;
    if (style == kFenceStylePanels) {
        PanelSizes size;
        if (!PanelStyleSizes(fence, &size)) return;
        if (IsGatePoint(p)) BuildFenceGateSection704(fence, section, size);
        else BuildFenceSection704(fence, p, q, section, size);
        return;
    }
    FenceSizes size;
    if (!PickedStyleSizes(style, &size)) return;
    if (IsGatePoint(p)) BuildFenceGateSection(fence, p, section, size);
    else BuildFenceSection(fence, section, size, style != kFenceStylePrivacy);
}

bool IsBuildableLine(const DesignObject* o, int16_t kind)
{
    return o && o->kind == kind && o->contourCount == 1 && o->firstSegment
        && o->firstSegment->next;
}

// ---- edging stones -------------------------------------------------------------

void ResetEdgingWalker(LinePattern* walker)
{
    memset(walker, 0, sizeof *walker);
    walker->pieces[0] = kStoneSpacing;
    // The first stone stands at the first point.
    walker->used = kStoneSpacing;
}

void BuildEdgingStone(DesignObject* edging, float x, float y, float z, float angle)
{
    const int k = kStoneLeastHeight + rand() % kStoneHeightChoices;
    const StairPoint at = { x, y, z };
    SquarePrism(edging, kKindEdging, 0, 2.0f * kStoneHalf, y - kPieceFootDepth, y - (float)k,
                SidesOfPoint(edging->firstSegment), at, angle);
}

void PlaceEdgingStones(const float* previous, const float* current, LinePattern* walker,
                       DesignObject* edging)
{
    const StairPoint from = PointOf(previous), to = PointOf(current);
    const float d = PlanDistance(from, to);
    // The direction is taken only for a piece that gets a stone.
    float a = 0.0f;
    bool turned = false;
    float w = 0.0f;
    do {
        const float need = walker->pieces[0] - walker->used;
        if (!(need <= d - w)) {
            // A piece that is not a number carries nothing on.
            if (std::isfinite(d)) walker->used += d - w;
            return;
        }
        if (!PieceAllowed()) return;
        if (!turned) {
            a = PlanDirection(from, to);
            turned = true;
        }
        const StairPoint at = from + PlanPolar(a, w + need);
        BuildEdgingStone(edging, at.x, from.y, at.z, a);
        walker->index = 0;
        w += need;
        walker->used = 0.0f;
    } while (w < d);
}

void SampleEdgingSpan(DesignObject* edging, const ObjectSegment* p, const ObjectSegment* q,
                      LinePattern* walker)
{
    const int steps =
        CurrentDesignSettings() ? kEdgingSampling * CurveStepCount() : kEdgingStepsWithoutDesign;
    SampleCubicSpan(p, q, steps, [&](const float* start, const float* end) {
        PlaceEdgingStones(start, end, walker, edging);
    });
}

}  // namespace

void RebuildFence(DesignObject* fence)
{
    if (!IsBuildableLine(fence, kKindFence)) return;
    FreeOwnedPieces(fence);
    StartPieceList(fence);
    gPiecesBuilt = 0;
    gMostPieces = kMostFencePieces;
    ObjectSegment* p = fence->firstSegment;
    for (; p->next; p = p->next) BuildSection(fence, p, p->next);
    if (fence->closed) BuildSection(fence, p, fence->firstSegment);
    EndPieceList();
}

void RebuildEdging(DesignObject* edging)
{
    if (!IsBuildableLine(edging, kKindEdging)) return;
    BuildWaitCursor wait;
    FreeOwnedPieces(edging);
    StartPieceList(edging);
    gPiecesBuilt = 0;
    gMostPieces = kMostEdgingStones;
    static LinePattern walker;
    ResetEdgingWalker(&walker);
    ObjectSegment* p = edging->firstSegment;
    for (; p->next; p = p->next) SampleEdgingSpan(edging, p, p->next, &walker);
    if (edging->closed) SampleEdgingSpan(edging, p, edging->firstSegment, &walker);
    EndPieceList();
}

void RebuildFencesOnFloor(FloorLayer* floor)
{
    RebuildObjectsOnFloor(floor, RebuildFence);
}

void RebuildEdgingsOnFloor(FloorLayer* floor)
{
    RebuildObjectsOnFloor(floor, RebuildEdging);
}

void RebuildAllFences(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next) RebuildFencesOnFloor(floor);
}

void RebuildAllEdgings(FloorLayer* firstFloor)
{
    BuildWaitCursor wait;
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next) RebuildEdgingsOnFloor(floor);
}
