// Swinging door leaves: the hinged and pocket leaf, the bi-fold pair, the
// French and the nine-light leaf. Each stands on the same leaf line: whole-
// number ends turned about the hinge by the swing angle, boxes 2T thick
// centred on the line, and levels measured up from 2.0 above the opening's
// bottom over a leaf 3.0 lower than the opening.
#include "openings/openings.h"
#include "app/app.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <initializer_list>

namespace {

const float kHalfPi = 1.5707964f;
const float kQuarterPi = 0.7853982f;

// Gaps below and above a leaf, model units whatever the plan scale.
const float kLeafBottomGap = 2.0f;
const float kLeafHeightLoss = 3.0f;

// The leaf from hinge point H to latch point F.
struct Leaf {
    OpeningPoint h, f;
    float length;   // L
    float a;        // direction from H to F
    float b;        // direction from F to H
};

// Levels of a leaf: level f is B - f * hL.
struct LeafLevels {
    float bottom;   // B
    float height;   // hL
    float at(float f) const { return bottom - f * height; }
};

float Cut16(float v)
{
    if (!(v > -32767.0f)) return v != v ? 0.0f : -32767.0f;
    if (v > 32767.0f) return 32767.0f;
    return (float)(int16_t)(int)v;
}

// The whole-number leaf ends: the far end turned by `turn` from `angle`
// about the hinge end J, then both ends rounded so that the leaf keeps its
// direction; R cuts toward zero, so negative offsets land one unit short.
Leaf WholeNumberLeaf(OpeningPoint j, float angle, float turn, float d)
{
    float jx = RoundToShort(j.x);
    float jz = RoundToShort(j.z);
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(angle + turn, d, &dx, &dz);
    float f0x = Cut16(jx + Cut16(dx) + 0.5f);
    float f0z = Cut16(jz + Cut16(dz) + 0.5f);
    float ignored = 0.0f;
    float a1 = DistanceAndAngle(jx, jz, f0x, f0z, &ignored);
    float ex = 0.0f, ez = 0.0f;
    PolarOffset(a1, d, &ex, &ez);
    float fx = jx + RoundToShort(ex);
    float fz = jz + RoundToShort(ez);
    float e2 = 0.0f;
    float a2 = DistanceAndAngle(fx, fz, jx, jz, &e2);
    float gx = 0.0f, gz = 0.0f;
    PolarOffset(a2, e2, &gx, &gz);
    Leaf leaf;
    leaf.h = { fx + RoundToShort(gx), j.y, fz + RoundToShort(gz) };
    leaf.f = { fx, j.y, fz };
    leaf.a = DistanceAndAngle(leaf.h.x, leaf.h.z, leaf.f.x, leaf.f.z, &leaf.length);
    float back = 0.0f;
    leaf.b = DistanceAndAngle(leaf.f.x, leaf.f.z, leaf.h.x, leaf.h.z, &back);
    return leaf;
}

// The leaf line's hinge end J (P2, or P1 when flipped), its direction to
// the other end and their distance.
void HingeLine(const OpeningContext& c, OpeningPoint* j, float* angle, float* d)
{
    const ObjectSegment* hinge = c.record->flipped ? c.p1 : c.p2;
    const ObjectSegment* latch = c.record->flipped ? c.p2 : c.p1;
    *j = { hinge->point[0], hinge->point[1], hinge->point[2] };
    *angle = DistanceAndAngle(hinge->point[0], hinge->point[2], latch->point[0], latch->point[2],
                              d);
}

LeafLevels LevelsOf(const OpeningContext& c)
{
    return { c.p1->point[1] - kLeafBottomGap - c.base, c.record->height - kLeafHeightLoss };
}

// A box from A to A2 on the leaf line, 2T thick, from level y0 to y1.
PieceOutcome AddStripBox(const OpeningContext& c, const Leaf& leaf, OpeningPoint a,
                         OpeningPoint a2, float t, float y0, float y1)
{
    OpeningPoint p[4] = { OffsetAlong(a, leaf.b + kHalfPi, t), OffsetAlong(a2, leaf.a - kHalfPi, t),
                          OffsetAlong(a2, leaf.a + kHalfPi, t), OffsetAlong(a, leaf.b - kHalfPi, t) };
    OpeningPoint points[8];
    for (int i = 0; i < 4; i++) {
        points[i] = { p[i].x, y0, p[i].z };
        points[i + 4] = { p[i].x, y1, p[i].z };
    }
    return AddModelPiece(c.object, c.record, kPieceBox, 2, points, 8);
}

// A box without thickness in the leaf's middle plane: X then Y at the first
// level, the same at the second.
PieceOutcome AddFlatMuntin(const OpeningContext& c, OpeningPoint x, OpeningPoint y, float first,
                           float second)
{
    const OpeningPoint points[4] = { { x.x, first, x.z }, { y.x, first, y.z },
                                     { x.x, second, x.z }, { y.x, second, y.z } };
    return AddModelPiece(c.object, c.record, kPieceBox, 2, points, 4);
}

// A flat pane from H to F between two levels, top edge first.
PieceOutcome AddLeafPane(const OpeningContext& c, const Leaf& leaf, float top, float bottom)
{
    const OpeningPoint points[4] = { { leaf.h.x, top, leaf.h.z }, { leaf.f.x, top, leaf.f.z },
                                     { leaf.h.x, bottom, leaf.h.z }, { leaf.f.x, bottom, leaf.f.z } };
    return AddModelPiece(c.object, c.record, kPiecePanel, 2, points, 4);
}

// One box of a leaf table: its two ends and its two levels.
struct LeafBox {
    OpeningPoint a, a2;
    float y0, y1;
};

// Makes the boxes in order; false when a point could not be made.
bool AddStripBoxes(const OpeningContext& c, const Leaf& leaf, float t, const LeafBox* boxes,
                   int count)
{
    for (int i = 0; i < count; i++)
        if (AddStripBox(c, leaf, boxes[i].a, boxes[i].a2, t, boxes[i].y0, boxes[i].y1)
            == kPieceStopped)
            return false;
    return true;
}

// The inner edges of the stiles, `fraction` of the leaf from each end.
void StileEdges(const Leaf& leaf, float fraction, OpeningPoint* hInner, OpeningPoint* fInner)
{
    *hInner = OffsetAlong(leaf.h, leaf.a, fraction * leaf.length);
    *fInner = OffsetAlong(leaf.f, leaf.b, fraction * leaf.length);
}

// The hinge end of the French and nine-light leaves, moved 1.0 toward the
// latch end before the leaf line; the span d stays that of the points.
Leaf MovedHingeLeaf(const OpeningContext& c, float move)
{
    OpeningPoint j;
    float angle = 0.0f, d = 0.0f;
    HingeLine(c, &j, &angle, &d);
    j = OffsetAlong(j, angle, move);
    return WholeNumberLeaf(j, angle, c.record->swingAngle, d);
}

// The vertical muntin `share` of the field between the stiles beyond H'.
void VerticalMuntinEnds(const Leaf& leaf, OpeningPoint hInner, float share, OpeningPoint* x,
                        OpeningPoint* y)
{
    float along = share * (0.86f * leaf.length - 0.14f * leaf.length);
    *x = OffsetAlong(hInner, leaf.a, along - 1.0f);
    *y = OffsetAlong(hInner, leaf.a, along + 1.0f);
}

// The flat muntins of a field between the stiles from level `low` to level
// `high`: two vertical ones at a third and two thirds of its width, then a
// horizontal one 2.0 high at each share of its height. False when a point
// could not be made.
bool AddMuntinGrid(const OpeningContext& c, const Leaf& leaf, OpeningPoint hInner,
                   OpeningPoint fInner, float low, float high, const float* rows, int rowCount)
{
    for (float share : { 0.33f, 0.66f }) {
        OpeningPoint x, y;
        VerticalMuntinEnds(leaf, hInner, share, &x, &y);
        if (AddFlatMuntin(c, x, y, low, high) == kPieceStopped) return false;
    }
    for (int i = 0; i < rowCount; i++) {
        float centre = low + (high - low) * rows[i];
        if (AddFlatMuntin(c, hInner, fInner, centre + 1.0f, centre - 1.0f) == kPieceStopped)
            return false;
    }
    return true;
}

// The edges of the centre stile, 0.07 of the leaf to either side of its
// middle: M1 toward F, M2 toward H.
void CentreStileEdges(const Leaf& leaf, OpeningPoint* m1, OpeningPoint* m2)
{
    OpeningPoint m = OffsetAlong(leaf.h, leaf.a, leaf.length / 2.0f);
    *m1 = OffsetAlong(m, leaf.a, 0.07f * leaf.length);
    *m2 = OffsetAlong(m, leaf.b, 0.07f * leaf.length);
}

}  // namespace

void BuildHingedDoorLeaf(DesignObject* object, DoorWindowType* record)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, false) || c.record != record) return;
    bool pocket = record->style == kDoorPocket;
    if (!pocket && record->style != kDoorHinged) return;
    if (pocket) record->swingAngle = 0.0f;
    float t = pocket ? 1.0f : 2.0f;

    OpeningPoint j;
    float angle = 0.0f, d = 0.0f;
    HingeLine(c, &j, &angle, &d);
    // A pocket door shows half slid into the wall beyond its hinge jamb.
    if (pocket) j = OffsetAlong(j, angle, -d / 2.0f);
    Leaf leaf = WholeNumberLeaf(j, angle, record->swingAngle, d);
    LeafLevels lv = LevelsOf(c);

    OpeningPoint hi, fi;
    StileEdges(leaf, 0.14f, &hi, &fi);
    OpeningPoint m1, m2;
    CentreStileEdges(leaf, &m1, &m2);
    const LeafBox boxes[] = {
        { leaf.h, hi, lv.bottom, lv.at(1.0f) },
        { leaf.f, fi, lv.bottom, lv.at(1.0f) },
        { fi, hi, lv.bottom, lv.at(0.11f) },
        { fi, hi, lv.at(0.40f), lv.at(0.49f) },
        { fi, hi, lv.at(0.78f), lv.at(0.84f) },
        { fi, hi, lv.at(0.94f), lv.at(1.0f) },
        { m2, m1, lv.at(0.11f), lv.at(0.40f) },
        { m2, m1, lv.at(0.49f), lv.at(0.78f) },
        { m2, m1, lv.at(0.84f), lv.at(0.94f) },
    };
    if (!AddStripBoxes(c, leaf, t, boxes, 9)) return;
    AddLeafPane(c, leaf, lv.at(1.0f), lv.bottom);
}

void BuildBifoldDoorLeaves(DesignObject* object, DoorWindowType* record)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, false) || c.record != record) return;
    if (record->style != kDoorBifold) return;

    // The leaves always start at the first point; the flip only moves the
    // V to the other side of the opening line.
    OpeningPoint p1 = { c.p1->point[0], c.p1->point[1], c.p1->point[2] };
    float d = 0.0f;
    float a12 = DistanceAndAngle(p1.x, p1.z, c.p2->point[0], c.p2->point[2], &d);
    if (!record->flipped) a12 -= kHalfPi;
    record->swingAngle = kQuarterPi;
    d = d / 2.0f;

    Leaf first = WholeNumberLeaf(p1, a12, record->swingAngle, d);
    Leaf second;
    second.h = first.f;
    second.f = OffsetAlong(first.f, first.a + (record->flipped ? -kHalfPi : kHalfPi), first.length);
    second.a = DistanceAndAngle(second.h.x, second.h.z, second.f.x, second.f.z, &second.length);
    float back = 0.0f;
    second.b = DistanceAndAngle(second.f.x, second.f.z, second.h.x, second.h.z, &back);

    LeafLevels lv = LevelsOf(c);
    for (const Leaf* leaf : { &first, &second }) {
        OpeningPoint hi, fi;
        StileEdges(*leaf, 0.2f, &hi, &fi);
        const LeafBox boxes[] = {
            { leaf->h, hi, lv.bottom, lv.at(1.0f) },
            { leaf->f, fi, lv.bottom, lv.at(1.0f) },
            { fi, hi, lv.bottom, lv.at(0.11f) },
            { fi, hi, lv.at(0.40f), lv.at(0.49f) },
            { fi, hi, lv.at(0.78f), lv.at(0.84f) },
            { fi, hi, lv.at(0.94f), lv.at(1.0f) },
        };
        if (!AddStripBoxes(c, *leaf, 2.0f, boxes, 6)) return;
        if (AddLeafPane(c, *leaf, lv.at(1.0f), lv.bottom) == kPieceStopped) return;
    }
}

void BuildFrenchDoorLeaves(DesignObject* object, DoorWindowType* record)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, false) || c.record != record) return;
    if (record->style != kDoorFrench) return;
    Leaf leaf = MovedHingeLeaf(c, 1.0f);
    LeafLevels lv = LevelsOf(c);
    OpeningPoint hi, fi;
    StileEdges(leaf, 0.14f, &hi, &fi);
    const LeafBox boxes[] = {
        { leaf.h, hi, lv.bottom, lv.at(1.0f) },
        { leaf.f, fi, lv.bottom, lv.at(1.0f) },
        { fi, hi, lv.bottom, lv.at(0.11f) },
        { fi, hi, lv.at(0.94f), lv.at(1.0f) },
    };
    if (!AddStripBoxes(c, leaf, 2.0f, boxes, 4)) return;
    const float rows[] = { 0.2f, 0.4f, 0.6f, 0.8f };
    AddMuntinGrid(c, leaf, hi, fi, lv.at(0.11f), lv.at(0.94f), rows, 4);
}

void BuildNineLightDoorLeaf(DesignObject* object, DoorWindowType* record)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, false) || c.record != record) return;
    if (record->style != kDoorNineLight) return;
    Leaf leaf = MovedHingeLeaf(c, 1.0f);
    LeafLevels lv = LevelsOf(c);
    OpeningPoint hi, fi;
    StileEdges(leaf, 0.14f, &hi, &fi);
    const LeafBox boxes[] = {
        { leaf.h, hi, lv.bottom, lv.at(1.0f) },
        { leaf.f, fi, lv.bottom, lv.at(1.0f) },
        { fi, hi, lv.bottom, lv.at(0.11f) },
        { fi, hi, lv.at(0.40f), lv.at(0.49f) },
        { fi, hi, lv.at(0.94f), lv.at(1.0f) },
    };
    if (!AddStripBoxes(c, leaf, 2.0f, boxes, 5)) return;
    const float rows[] = { 0.33f, 0.66f };
    if (!AddMuntinGrid(c, leaf, hi, fi, lv.at(0.49f), lv.at(0.94f), rows, 2)) return;
    OpeningPoint m1, m2;
    CentreStileEdges(leaf, &m1, &m2);
    if (AddStripBox(c, leaf, m2, m1, 2.0f, lv.at(0.11f), lv.at(0.40f)) == kPieceStopped) return;
    AddLeafPane(c, leaf, lv.at(0.49f), lv.bottom);
}
