// Swinging door leaves: the hinged and pocket leaf, the bi-fold pair, the
// French and the nine-light leaf. Each stands on the same leaf line: whole-
// number ends turned about the hinge by the swing angle, boxes 2T thick
// centred on the line, and levels measured up from 2.0 above the opening's
// bottom over a leaf 3.0 lower than the opening.
#include "openings/openings.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <cmath>
#include <initializer_list>
#include <vector>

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

// The four rails of a six-field leaf between its stile edges, then the
// three centre stiles between the rails when the centre stile's edges are
// given; appended to `boxes`.
void AddSixFieldBoxes(std::vector<LeafBox>* boxes, OpeningPoint hi, OpeningPoint fi,
                      const LeafLevels& lv, const OpeningPoint* m1, const OpeningPoint* m2)
{
    const float rails[4][2] = { { 0.0f, 0.11f }, { 0.40f, 0.49f }, { 0.78f, 0.84f }, { 0.94f, 1.0f } };
    for (const auto& r : rails) boxes->push_back({ fi, hi, lv.at(r[0]), lv.at(r[1]) });
    if (!m1 || !m2) return;
    const float gaps[3][2] = { { 0.11f, 0.40f }, { 0.49f, 0.78f }, { 0.84f, 0.94f } };
    for (const auto& g : gaps) boxes->push_back({ *m2, *m1, lv.at(g[0]), lv.at(g[1]) });
}

// The start of the French and nine-light leaves: the leaf hinged 1.0 inside
// its point, its levels and stile edges, then both stiles and the bottom
// rail. False when the builder has nothing to do or must stop.
bool BeginGlazedLeaf(DesignObject* object, DoorWindowType* record, int16_t style,
                     OpeningContext* c, Leaf* leaf, LeafLevels* lv, OpeningPoint* hi,
                     OpeningPoint* fi)
{
    if (!GetOpeningContext(object, c, false) || c->record != record) return false;
    if (record->style != style) return false;
    *leaf = MovedHingeLeaf(*c, 1.0f);
    *lv = LevelsOf(*c);
    StileEdges(*leaf, 0.14f, hi, fi);
    const LeafBox boxes[] = {
        { leaf->h, *hi, lv->bottom, lv->at(1.0f) },
        { leaf->f, *fi, lv->bottom, lv->at(1.0f) },
        { *fi, *hi, lv->bottom, lv->at(0.11f) },
    };
    return AddStripBoxes(*c, *leaf, 2.0f, boxes, 3);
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
    std::vector<LeafBox> boxes = { { leaf.h, hi, lv.bottom, lv.at(1.0f) },
                                   { leaf.f, fi, lv.bottom, lv.at(1.0f) } };
    AddSixFieldBoxes(&boxes, hi, fi, lv, &m1, &m2);
    if (!AddStripBoxes(c, leaf, t, boxes.data(), (int)boxes.size())) return;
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
        std::vector<LeafBox> boxes = { { leaf->h, hi, lv.bottom, lv.at(1.0f) },
                                       { leaf->f, fi, lv.bottom, lv.at(1.0f) } };
        AddSixFieldBoxes(&boxes, hi, fi, lv, nullptr, nullptr);
        if (!AddStripBoxes(c, *leaf, 2.0f, boxes.data(), (int)boxes.size())) return;
        if (AddLeafPane(c, *leaf, lv.at(1.0f), lv.bottom) == kPieceStopped) return;
    }
}

void BuildFrenchDoorLeaves(DesignObject* object, DoorWindowType* record)
{
    OpeningContext c;
    Leaf leaf;
    LeafLevels lv;
    OpeningPoint hi, fi;
    if (!BeginGlazedLeaf(object, record, kDoorFrench, &c, &leaf, &lv, &hi, &fi)) return;
    if (AddStripBox(c, leaf, fi, hi, 2.0f, lv.at(0.94f), lv.at(1.0f)) == kPieceStopped) return;
    const float rows[] = { 0.2f, 0.4f, 0.6f, 0.8f };
    AddMuntinGrid(c, leaf, hi, fi, lv.at(0.11f), lv.at(0.94f), rows, 4);
}

void BuildNineLightDoorLeaf(DesignObject* object, DoorWindowType* record)
{
    OpeningContext c;
    Leaf leaf;
    LeafLevels lv;
    OpeningPoint hi, fi;
    if (!BeginGlazedLeaf(object, record, kDoorNineLight, &c, &leaf, &lv, &hi, &fi)) return;
    const LeafBox rails[] = { { fi, hi, lv.at(0.40f), lv.at(0.49f) },
                              { fi, hi, lv.at(0.94f), lv.at(1.0f) } };
    if (!AddStripBoxes(c, leaf, 2.0f, rails, 2)) return;
    const float rows[] = { 0.33f, 0.66f };
    if (!AddMuntinGrid(c, leaf, hi, fi, lv.at(0.49f), lv.at(0.94f), rows, 2)) return;
    OpeningPoint m1, m2;
    CentreStileEdges(leaf, &m1, &m2);
    if (AddStripBox(c, leaf, m2, m1, 2.0f, lv.at(0.11f), lv.at(0.40f)) == kPieceStopped) return;
    AddLeafPane(c, leaf, lv.at(0.49f), lv.bottom);
}

void BuildArchDoorLeaves(DesignObject* object, DoorWindowType* record)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, false) || c.record != record) return;
    bool elliptical = record->style == kDoorEllipticalArch;
    if (!elliptical && record->style != kDoorArch) return;

    OpeningPoint j;
    float angle = 0.0f, d = 0.0f;
    HingeLine(c, &j, &angle, &d);
    Leaf leaf = WholeNumberLeaf(OffsetAlong(j, angle, 3.0f), angle, record->swingAngle, d);

    float ri = (d - 2.0f * 0.14f * d) / 2.0f;
    if (ri == 0.0f) ri = 1.0f;
    float ro = record->width == 0.0f ? 1.0f : record->width / 2.0f;
    float si = elliptical ? 0.5f : 1.0f;
    float so = elliptical ? 0.5f * ro / ri : 1.0f;
    float straight = record->height - ro * so - kLeafHeightLoss;
    LeafLevels lv = { c.p1->point[1] - kLeafBottomGap - c.base, straight };

    OpeningPoint hi, fi, m1, m2;
    StileEdges(leaf, 0.14f, &hi, &fi);
    CentreStileEdges(leaf, &m1, &m2);
    std::vector<LeafBox> boxes;
    AddSixFieldBoxes(&boxes, hi, fi, lv, &m1, &m2);
    boxes.push_back({ m2, m1, lv.at(1.0f), lv.bottom - (straight + ri * si) });
    if (!AddStripBoxes(c, leaf, 2.0f, boxes.data(), (int)boxes.size())) return;

    // An arch of radius r and rise scale s over the spring line, centred on
    // the leaf line d/2 from the latch end, sampled every 10 degrees.
    auto arch = [&](float r, float s, float degrees) {
        float cx = 0.0f, cy = 0.0f;
        PolarOffset((float)(degrees * 0.017453292519943295), r, &cx, &cy);
        float along = d / 2.0f;
        if (degrees > 90.0f) along -= std::fabs(cx);
        else if (degrees < 90.0f) along += std::fabs(cx);
        float rise = degrees == 90.0f ? r * s : std::fabs(cy * s);
        OpeningPoint p = OffsetAlong(leaf.f, leaf.b, along);
        p.y = lv.bottom - (straight + rise);
        return p;
    };
    auto atLevel = [](OpeningPoint p, float y) { return OpeningPoint{ p.x, y, p.z }; };

    std::vector<OpeningPoint> pane;
    pane.push_back(atLevel(leaf.f, lv.bottom));
    for (float t = 180.0f; t >= 0.0f; t -= 10.0f) pane.push_back(arch(ro, so, t));
    pane.push_back(atLevel(leaf.h, lv.bottom));
    if (AddModelPiece(object, record, kPiecePanel, 1, pane.data(), (int)pane.size())
        == kPieceStopped)
        return;

    // The frame: both stiles and the head rail between the two arches, on
    // one face, then the same on the other.
    std::vector<OpeningPoint> frame;
    frame.push_back(atLevel(fi, lv.bottom));
    for (float t = 180.0f; t >= 0.0f; t -= 10.0f) frame.push_back(arch(ri, si, t));
    frame.push_back(atLevel(hi, lv.bottom));
    frame.push_back(atLevel(leaf.h, lv.bottom));
    for (float t = 0.0f; t <= 180.0f; t += 10.0f) frame.push_back(arch(ro, so, t));
    frame.push_back(atLevel(leaf.f, lv.bottom));
    float nx = 0.0f, nz = 0.0f;
    PolarOffset(leaf.b + kHalfPi, 2.0f, &nx, &nz);
    size_t n = frame.size();
    for (size_t i = 0; i < n; i++) {
        frame[i].x += nx;
        frame[i].z += nz;
    }
    for (size_t i = 0; i < n; i++)
        frame.push_back({ frame[i].x - 2.0f * nx, frame[i].y, frame[i].z - 2.0f * nz });
    AddModelPiece(object, record, kPieceBox, 2, frame.data(), (int)frame.size());
}
