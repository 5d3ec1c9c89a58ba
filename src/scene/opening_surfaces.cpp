// Door and window openings in a wall face: the hole of each standard style
// or custom component in the face's stencil list, the reveal through the
// wall, and the casing or custom trim around the opening.
#include "scene/scene.h"
#include "model/model.h"
#include "model/kind_records.h"
#include "openings/openings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

// These two styles take their holes from the record's own outline chain instead of computed
// shapes. GenerateOpeningSurfaces and PlaceTrim both test for them, so another custom style would
// have to be added in both places.
const int16_t kCustomDoorStyle = 512;
const int16_t kCustomWindowStyle = 626;
const float kDegrees = 0.017453292519943295f;

// A hole vertex: an offset d along the edge from the opening's centre and
// a height h above the sill.
struct HoleVertex {
    // Negative d lies towards the start of the edge as seen from side 0. Builders describe that
    // side only and leave the mirroring to BuildHole.
    float d, h;
};

// The vertices of one hole, in order; the circle has the most.
struct HoleShape {
    // The fixed size must hold the longest builder's output: the circle adds 4 runs of 9 points,
    // exactly 36, while an arch with sill corners needs 21.
    HoleVertex v[36];
    int32_t n = 0;
    HoleShape() = default;
    HoleShape(std::initializer_list<HoleVertex> list)
    {
        for (const HoleVertex& h : list) add(h.d, h.h);
    }
    void add(float d, float h)
    {
        // A vertex past the 36th is dropped without notice, so a finer curve step needs a larger
        // array too.
        if (n < 36) v[n++] = HoleVertex{ d, h };
    }
};

// The arguments every hole builder shares.
struct HoleFrame {
    SurfacePolygon* face;
    float angle;
    float length;
    const float* origin;
    DoorWindowType* record;
    // 0 or 1. Positions on side 1 are measured from the far end of the face, so BuildHole turns
    // them round with the face length.
    uint8_t side;
    // Added to the record's centreOffset to give the centre's distance along the face.
    float offset;
    // Added to the record's elevation to give the sill height.
    float baseOffset;
};

// Bits that tell BuildHole which record settings reshape the hole. kNoFlips still lets side 1
// mirror the vertices; only kSameOnBothSides stops that.
enum HoleFlips : int {
    kNoFlips = 0,
    kFollowsFlipH = 1,
    kFollowsFlipV = 2,
    kSameOnBothSides = 4,         // the rectangle: one vertex order for both faces
};

// The extent of the outline chain; an axis without extent scales by 1.
void FitFactors(DoorWindowType* record, float* sx, float* sy)
{
    // Both extents start at zero, so an axis that is not measured keeps factor 1. The finite test
    // also catches an extent so small that the division overflows. A record 120 wide over an
    // outline 60 wide gives sx = 2.
    float w = 0.0f, h = 0.0f;
    MeasureChildrenExtent(record, &w, &h);
    *sx = w != 0.0f && std::isfinite(record->width / w) ? record->width / w : 1.0f;
    *sy = h != 0.0f && std::isfinite(record->height / h) ? record->height / h : 1.0f;
}

// Copies a shape of the outline chain, flattened at the opening's curve
// steps (the design's own steps put back at once).
DesignObject* FlattenedCopy(DesignObject* shape, int32_t steps)
{
    // Callers must have checked gCurrentDesign and its settings beforehand. The copy is theirs to
    // release with FreeDesignObject, and null means that the duplication failed.
    DesignSettings* settings = gCurrentDesign->settings;
    DesignObject* copy = DuplicateObject(shape, nullptr, nullptr, nullptr, 0, kDuplicateCopy);
    if (!copy) return nullptr;
    // The step count is swapped in the shared design settings because FlattenCurvedSegments takes
    // no count of its own. Nothing may return between the swap and the restore, or the whole
    // design would keep the opening's steps.
    const int16_t curveSteps = settings->curveSteps;
    settings->curveSteps = (int16_t)steps;
    FlattenCurvedSegments(copy);
    settings->curveSteps = curveSteps;
    return copy;
}

// Scales the copy by sx along x and sy along the height about the origin,
// in the front view (the design's view kind put back at once).
void FitCopy(DesignObject* copy, float sx, float sy)
{
    DesignSettings* settings = gCurrentDesign->settings;
    // Every point of the copy is selected, so that the resize reaches it
    // (whether or not a plan window shows the design).
    SetSegmentsSelected(copy, 1);
    const int16_t viewKind = settings->viewKind;
    settings->viewKind = 1;
    TransformRecord scale = {};
    scale.scale[0] = sx;
    scale.scale[1] = sy;
    // The record starts out all zero, so the third factor has to be set to 1 explicitly for depth
    // to stay unscaled.
    scale.scale[2] = 1.0f;
    ResizeSelectedSegments(copy, &scale);
    settings->viewKind = viewKind;
}

// A hole group with its links and source kind, at the elevation of the
// record's wall point.
SurfaceGroup* NewHoleGroup(const DoorWindowType* record)
{
    // The caller owns the group until AddSurfaceGroupStencil accepts it, and has to free it on any
    // earlier failure.
    SurfaceGroup* group = NewSurfaceGroup();
    if (!group) return nullptr;
    // Without a start segment the elevation stays as NewSurfaceGroup left it.
    if (record->startSegment) group->elevation = SegmentElevation(record->startSegment);
    group->owningObject = gCurrentObject3D;
    group->sourceObject = gCurrentObject3D;
    group->partObject = gCurrentObject3D;
    group->sourceKind = kSourceOpeningHole;
    return group;
}

// The common frame of the standard holes: vertices (d, h) placed along the
// face from the opening's centre, flipped as the style follows the record,
// hung in the face's stencil list; the outline object made from them.
void BuildHole(const HoleFrame& f, const HoleShape& shape, int flips)
{
    // Both allocations are tried before either is tested, so a single failure branch can release
    // whichever of them succeeded.
    DoorWindowType* record = f.record;
    const int32_t n = shape.n;
    SurfaceGroup* group = NewHoleGroup(record);
    MeshVertex* v = n > 0 ? (MeshVertex*)calloc((size_t)n, sizeof(MeshVertex)) : nullptr;
    SurfacePolygon* polygon = v ? NewSurfacePolygon(v, n, f.face->normal[0], f.face->normal[1],
                                                    f.face->normal[2])
                                : nullptr;
    if (!group || !polygon) {
        FreeSurfaceGroup(group);
        // Once the polygon exists the vertex array goes with it; only when there is no polygon is
        // the array freed by itself.
        if (polygon) FreeSurfacePolygon(polygon);
        else free(v);
        return;
    }
    // Side 1 runs along the wall the other way, so the centre is counted from the opposite end: a
    // centre at 60 on a face 200 long becomes 140.
    float pos = f.offset + record->centreOffset;
    if (f.side == 1) pos = f.length - pos;
    // Mirroring d on side 1 makes both holes line up through the wall. With the centre at 60 of
    // 200, d = -20 lands at 40 on side 0 and at 140 + 20 = 160 on side 1, which is the same spot.
    // A flipped record toggles this, so on side 1 the two reversals cancel out.
    bool mirrored = f.side == 1 && !(flips & kSameOnBothSides);
    if ((flips & kFollowsFlipH) && record->flipped) mirrored = !mirrored;
    const float sill = f.baseOffset + record->elevation;
    auto along = [&](float s, float* x, float* z) {
        float dx = 0.0f, dz = 0.0f;
        PolarOffset(f.angle, s, &dx, &dz);
        *x = f.origin[0] + dx;
        *z = f.origin[2] + dz;
    };
    for (int32_t i = 0; i < n; i++) {
        along(mirrored ? pos - shape.v[i].d : pos + shape.v[i].d, &v[i].x, &v[i].z);
        // Height grows towards negative y, so sill and h are subtracted: with the origin at 0, a
        // sill at 36 and h = 48 the vertex gets y = -84.
        v[i].y = f.origin[1] - (sill + shape.v[i].h);
        v[i].flag = 0;
        v[i].u = v[i].v = 1.0f;
    }
    // The upside-down turn works on finished coordinates, so it must follow the loop. It mirrors
    // about the hole's own middle height, which keeps the top and bottom limits where they were.
    if ((flips & kFollowsFlipV) && record->swingFlags == 1) MirrorPolygonVertices(polygon, 0);
    // From here the polygon is reached through the group, so the failure path below frees the
    // group alone.
    group->polygons = polygon;
    if (!AddSurfaceGroupStencil(group, gCurrentGroup3D)) {
        FreeSurfaceGroup(group);
        return;
    }
    float cx = 0.0f, cz = 0.0f;
    along(pos, &cx, &cz);
    // The outline is made from the final vertices, after all flips, so that casing and trim swept
    // along it follow the hole as it was really cut.
    MakeVertexPathObject(record, polygon->vertices, n, f.angle, f.baseOffset, cx, cz, f.side);
}

// A point of a curve: |cos| and |sin| of the angle in degrees, times the
// radius, as the plan offset of that direction gives them.
void CurvePoint(float degrees, float radius, float* c, float* s)
{
    // Both results are non-negative whatever the quadrant, and the callers put the signs back. For
    // 120 degrees and radius 10 they are 5 and about 8.66, and a point on the left half is then
    // written as -c.
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(degrees * kDegrees, radius, &dx, &dz);
    *c = std::fabs(dx);
    *s = std::fabs(dz);
}

}  // namespace

// Axis 0 mirrors the heights (y), any other value mirrors x. The vertices keep their order in the
// array, and the polygon keeps its limits: y values from -84 to -36 have their middle at -60, so
// -84 and -36 change places.
void MirrorPolygonVertices(SurfacePolygon* polygon, int16_t axis)
{
    if (!polygon || !polygon->vertices || polygon->vertexCount < 1) return;
    MeshVertex* v = polygon->vertices;
    auto coordinate = [axis](MeshVertex& m) -> float& { return axis == 0 ? m.y : m.x; };
    // The range starts at the first vertex, so that coordinates of any size
    // mirror about their own middle.
    float smallest = coordinate(v[0]), largest = coordinate(v[0]);
    for (int32_t i = 1; i < polygon->vertexCount; i++) {
        smallest = std::min(smallest, coordinate(v[i]));
        largest = std::max(largest, coordinate(v[i]));
    }
    const float mid = (smallest + largest) / 2.0f;
    for (int32_t i = 0; i < polygon->vertexCount; i++)
        coordinate(v[i]) = mid - (coordinate(v[i]) - mid);
}

namespace {

// The current 3D group is required as well as the arguments, because the finished hole is hung in
// that group's stencil list.
bool HoleArgumentsPresent(SurfacePolygon* face, const float* origin, DoorWindowType* record)
{
    return face && origin && record && gCurrentGroup3D;
}

HoleFrame Frame(SurfacePolygon* face, float angle, float length, const float* origin,
                DoorWindowType* record, uint8_t side, float offset, float baseOffset)
{
    return HoleFrame{ face, angle, length, origin, record, side, offset, baseOffset };
}

}  // namespace

// The hole reaches one unit past the opening at both sides and below the sill, but not at the top.
// Width 36 and height 80 give d from -19 to 19 and h from -1 to 80.
void BuildRectOpeningHole(SurfacePolygon* face, float angle, float length, const float* origin,
                          DoorWindowType* record, uint8_t side, float offset, float,
                          float baseOffset)
{
    if (!HoleArgumentsPresent(face, origin, record)) return;
    const float e = record->width / 2.0f + 1.0f, h = record->height;
    BuildHole(Frame(face, angle, length, origin, record, side, offset, baseOffset),
              HoleShape{ { -e, -1 }, { -e, h }, { e, h }, { e, -1 } }, kSameOnBothSides);
}

// Full and flattened arches, with or without straight sides below. The curve is centred on the
// opening, and its radius is one unit more than half the width.
void BuildArchOpeningHole(SurfacePolygon* face, float angle, float length, const float* origin,
                          DoorWindowType* record, uint8_t side, float offset, float,
                          float baseOffset)
{
    if (!HoleArgumentsPresent(face, origin, record)) return;
    const float W = record->width, H = record->height;
    const float r = W / 2.0f + 1.0f;
    bool sill = true;
    // k squashes the rise of the curve and m is the height at which it starts. For width 36 and
    // height 80 the radius is 19: style 504 starts at 62 and peaks at 81, style 505 starts at 71
    // and peaks at 80.5.
    float k = 1.0f, m = 0.0f;
    switch (record->style) {
    case 504:
    case 506:
        m = H - W / 2.0f;
        break;
    case 505:
    case 507:
        k = 0.5f;
        m = H - W / 4.0f;
        break;
    case 601:
        // Without sill corners the curve starts and ends at height 0, and its two ends close the
        // hole along the bottom. The record's height plays no part in this style or in 602.
        sill = false;
        break;
    case 602:
        sill = false;
        k = 0.5f;
        break;
    case 603:
        k = 0.5f;
        // When the rise is larger than the whole height, the curve starts at 1 instead of below
        // the sill.
        m = W / 4.0f > H ? 1.0f : H - W / 4.0f;
        break;
    default:  // 604
        m = W / 2.0f > H ? 1.0f : H - W / 2.0f;
        break;
    }
    HoleShape shape;
    if (sill) shape.add(-r, -1);
    // The left half runs from the springing point up to 100 degrees. The peak is added separately
    // and the right half starts at 80, so no vertex is doubled at the top.
    for (int theta = 180; theta >= 100; theta -= 10) {
        float c, s;
        CurvePoint((float)theta, r, &c, &s);
        shape.add(-c, m + s * k);
    }
    shape.add(0, m + r * k);
    for (int theta = 80; theta >= 0; theta -= 10) {
        float c, s;
        CurvePoint((float)theta, r, &c, &s);
        shape.add(c, m + s * k);
    }
    if (sill) shape.add(r, -1);
    BuildHole(Frame(face, angle, length, origin, record, side, offset, baseOffset), shape,
              kFollowsFlipH | kFollowsFlipV);
}

// Half of an arch as wide as twice the opening: the curve is centred on the right edge and climbs
// from the left edge to its peak at the right. The other hand comes from the record's flip.
void BuildQuarterArchOpeningHole(SurfacePolygon* face, float angle, float length,
                                 const float* origin, DoorWindowType* record, uint8_t side,
                                 float offset, float, float baseOffset)
{
    if (!HoleArgumentsPresent(face, origin, record)) return;
    const float W = record->width, H = record->height;
    const float E = W / 2.0f + 1.0f, R = W + 1.0f;
    const int16_t style = record->style;
    const bool sill = style >= 605 && style <= 608;
    // As in the arch builder, k squashes the curve and m lifts it. Width 36 and height 80 give R =
    // 37: style 605 starts at 44 and peaks at 81, style 607 starts at 62 and peaks at 80.5. Styles
    // 609 and 610 keep the defaults, a full quarter standing at height 0.
    float k = 1.0f, m = 0.0f;
    if (style == 605 || style == 606) {
        m = W > H ? 1.0f : H - W;
    } else if (style == 607 || style == 608) {
        k = 0.5f;
        m = W / 2.0f > H ? 1.0f : H - W / 2.0f;
    } else if (style == 624 || style == 625) {
        k = 0.5f;
    }
    HoleShape shape;
    if (sill) shape.add(-E, -1);
    for (int theta = 180; theta >= 100; theta -= 10) {
        float c, s;
        CurvePoint((float)theta, R, &c, &s);
        shape.add(E - c, m + s * k);
    }
    shape.add(E, m + R * k);
    shape.add(E, 0);
    BuildHole(Frame(face, angle, length, origin, record, side, offset, baseOffset), shape,
              kFollowsFlipH | kFollowsFlipV);
}

// Style 613 cuts both top corners by a quarter of the width; the other styles cut only the left
// one, by half the width. Width 40 and height 80 in style 613 give sides up to 70 and a flat top
// from -10 to 10 at 80.
void BuildChipCornerOpeningHole(SurfacePolygon* face, float angle, float length,
                                const float* origin, DoorWindowType* record, uint8_t side,
                                float offset, float, float baseOffset)
{
    if (!HoleArgumentsPresent(face, origin, record)) return;
    const float W = record->width, H = record->height, a = W / 2.0f;
    float c = record->style == 613 ? W * 0.25f : W * 0.5f;
    if (c == 0.0f) c = 1.0f;
    // An opening lower than its corner cut is raised to c + 1, so the side edge under the cut
    // never gets a negative length.
    const float hc = H < c ? c + 1.0f : H;
    HoleShape shape;
    if (record->style == 613)
        shape = HoleShape{ { -a, 0 }, { -a, hc - c }, { -a + c, hc }, { a - c, hc }, { a, hc - c },
                  { a, 0 } };
    else
        shape = HoleShape{ { -a, 0 }, { -a, hc - c }, { -a + c, hc }, { a, hc }, { a, 0 } };
    BuildHole(Frame(face, angle, length, origin, record, side, offset, baseOffset), shape,
              kFollowsFlipH | kFollowsFlipV);
}

// The top slopes at 45 degrees, rising by the full width from left to right. Width 40 and height
// 100 give a left side of 60 and a right side of 100.
void BuildTrapezoidOpeningHole(SurfacePolygon* face, float angle, float length,
                               const float* origin, DoorWindowType* record, uint8_t side,
                               float offset, float, float baseOffset)
{
    if (!HoleArgumentsPresent(face, origin, record)) return;
    const float W = record->width, H = record->height, a = W / 2.0f;
    HoleShape shape;
    if (record->style == 616 || record->style == 617) {
        // These two styles have no left side, and the width alone sets their height.
        shape = HoleShape{ { -a, 0 }, { a, W }, { a, 0 } };
    } else {
        // A height below the width would put the left side under the sill, so it is replaced by W
        // + 1, which leaves a left side of 1.
        const float ht = H < W ? W + 1.0f : H;
        shape = HoleShape{ { -a, 0 }, { -a, ht - W }, { a, ht }, { a, 0 } };
    }
    BuildHole(Frame(face, angle, length, origin, record, side, offset, baseOffset), shape,
              kFollowsFlipH | kFollowsFlipV);
}

// Both slopes rise at 45 degrees to a peak in the middle. The shape is the same left and right, so
// it follows only the vertical flip.
void BuildTriangleOpeningHole(SurfacePolygon* face, float angle, float length,
                              const float* origin, DoorWindowType* record, uint8_t side,
                              float offset, float, float baseOffset)
{
    if (!HoleArgumentsPresent(face, origin, record)) return;
    const float W = record->width, H = record->height, a = W / 2.0f;
    HoleShape shape;
    if (record->style == 618) {
        shape = HoleShape{ { -a, 0 }, { 0, W / 2.0f }, { a, 0 } };
    } else {
        // Width 40 and height 60 give sides of 40 under a peak at 60. With height 15 the peak is
        // raised to 21, so the sides are still 1 high.
        const float hp = H < W / 2.0f ? W / 2.0f + 1.0f : H;
        shape = HoleShape{ { -a, 0 }, { -a, hp - W / 2.0f }, { 0, hp }, { a, hp - W / 2.0f },
                           { a, 0 } };
    }
    BuildHole(Frame(face, angle, length, origin, record, side, offset, baseOffset), shape,
              kFollowsFlipV);
}

// The hole is as high as it is wide, whatever the record's height, and the top leans by a quarter
// of the width. Width 40 gives a bottom edge from -20 to 10 and a top edge from -10 to 20.
void BuildParallelogramOpeningHole(SurfacePolygon* face, float angle, float length,
                                   const float* origin, DoorWindowType* record, uint8_t side,
                                   float offset, float, float baseOffset)
{
    if (!HoleArgumentsPresent(face, origin, record)) return;
    const float W = record->width, a = W / 2.0f;
    float t = W * 0.25f;
    if (t == 0.0f) t = 1.0f;
    BuildHole(Frame(face, angle, length, origin, record, side, offset, baseOffset),
              HoleShape{ { -a, 0 }, { -a + t, W }, { a, W }, { a - t, 0 } },
              kFollowsFlipH | kFollowsFlipV);
}

// Fitted in a square of the record's width, with 0.3 of it cut from each corner: width 40 cuts 12
// and leaves straight sides of 16. Neither flip would change the shape, so neither is followed.
void BuildOctagonOpeningHole(SurfacePolygon* face, float angle, float length, const float* origin,
                             DoorWindowType* record, uint8_t side, float offset, float,
                             float baseOffset)
{
    if (!HoleArgumentsPresent(face, origin, record)) return;
    const float W = record->width, a = W / 2.0f;
    float c = W * 0.3f;
    if (c == 0.0f) c = 1.0f;
    BuildHole(Frame(face, angle, length, origin, record, side, offset, baseOffset),
              HoleShape{ { -a + c, 0 }, { -a, c }, { -a, W - c }, { -a + c, W }, { a - c, W },
                         { a, W - c }, { a, c }, { a - c, 0 } },
              kNoFlips);
}

void BuildCircleOpeningHole(SurfacePolygon* face, float angle, float length, const float* origin,
                            DoorWindowType* record, uint8_t side, float offset, float,
                            float baseOffset)
{
    if (!HoleArgumentsPresent(face, origin, record)) return;
    // The centre lies one radius above the sill, so that the circle touches the sill at its lowest
    // point.
    const float r = record->width / 2.0f, hc = record->width / 2.0f;
    HoleShape shape;
    struct Run {
        int from;
        float dSign, hSign;
    } runs[] = { { 180, -1, 1 }, { 90, 1, 1 }, { 360, 1, -1 }, { 270, -1, -1 } };
    for (const Run& run : runs) {
        for (int i = 0; i < 9; i++) {
            float c, s;
            CurvePoint((float)(run.from - 10 * i), r, &c, &s);
            shape.add(run.dSign * c, hc + run.hSign * s);
        }
    }
    BuildHole(Frame(face, angle, length, origin, record, side, offset, baseOffset), shape,
              kNoFlips);
}

// Makes one hole for each shape in the record's outline chain. The position comes from the wall's
// own segment, not from the face's angle, length and offset; the face supplies only the normal.
void BuildCustomOpeningHoles(SurfacePolygon* face, float, float, const float* origin,
                             DoorWindowType* record, uint8_t side, float, float,
                             float baseOffset)
{
    if (!face || !origin || !record || !gCurrentGroup3D || !gCurrentDesign
        || !gCurrentDesign->settings || !gCurrentDesign->firstLayer)
        return;
    ObjectSegment* start = record->startSegment;
    ObjectSegment* end = record->endSegment;
    if (!start || !end || !start->owner) return;
    DesignObject* wall = start->owner;
    DesignSettings* settings = gCurrentDesign->settings;
    float unused = 0.0f;
    const float a = DistanceAndAngle(start->point[0], start->point[2], end->point[0],
                                     end->point[2], &unused);
    float cx = 0.0f, cz = 0.0f;
    PolarOffset(a, record->centreOffset, &cx, &cz);
    cx += start->point[0];
    cz += start->point[2];
    // Places the hole one unit outside the wall's surface, on the side that the face belongs to. A
    // scene thickness of 6 gives 4 for side 0 and -4 for side 1.
    const float t = (ScenePageLength(wall->lineWidth) / 2.0f + 1.0f) * (side == 0 ? 1.0f : -1.0f);
    float sx, sy;
    FitFactors(record, &sx, &sy);
    for (DesignObject* shape = record->outlineParts; shape; shape = shape->next) {
        DesignObject* copy = FlattenedCopy(shape, OpeningCurveSteps(settings));
        if (!copy) continue;
        copy->owner = shape;
        copy->floor = shape->floor;
        // Fitting has to come before the vertices are read, since it changes the copy's points.
        FitCopy(copy, sx, sy);
        int32_t n = 0;
        for (ObjectSegment* s = copy->firstSegment; s; s = s->next) n++;
        SurfaceGroup* group = NewHoleGroup(record);
        MeshVertex* v = n > 0 ? (MeshVertex*)calloc((size_t)n, sizeof(MeshVertex)) : nullptr;
        // The polygon is added while its vertices are still zero; the loop below fills the same
        // array.
        if (!group || !v || !AddSurfacePolygon(v, n, face->normal[0], face->normal[1],
                                               face->normal[2], group)) {
            // No room for this hole: the ones made stay, no more are made.
            free(v);
            FreeSurfaceGroup(group);
            FreeDesignObject(copy);
            return;
        }
        int32_t i = 0;
        for (ObjectSegment* s = copy->firstSegment; s && i < n; s = s->next, i++) {
            float x = s->point[0];
            float z = s->point[2] + t;
            // The rotation is about the origin, so the offset to the opening's centre is added
            // only afterwards.
            RotatePointAbout(&x, &z, 0.0f, 0.0f, a);
            v[i] = MeshVertex{ x + cx, s->point[1] - (baseOffset + record->elevation), z + cz, 0,
                               1.0f, 1.0f };
        }
        // Needs the final coordinates, so it cannot move above the loop.
        TessellatePolygon(group);
        // A group that is refused here is dropped alone, and the remaining shapes are still tried.
        if (!AddSurfaceGroupStencil(group, gCurrentGroup3D)) FreeSurfaceGroup(group);
        FreeDesignObject(copy);
    }
}

namespace {

// The values a casing or custom trim is placed by.
struct TrimPlacement {
    float elevation;
    float angle;
    float centre[3];
    float halfThickness;
    float trimWidth;
    float sx, sy;
};

// Every test comes before the first write, so after false the placement is still unset and must
// not be used.
bool PlaceTrim(DoorWindowType* record, uint8_t custom, float baseOffset, TrimPlacement* p)
{
    if (!record || !gCurrentDesign || !gCurrentDesign->settings) return false;
    ObjectSegment* start = record->startSegment;
    ObjectSegment* end = record->endSegment;
    if (!start || !end || !start->owner) return false;
    p->elevation = record->elevation + baseOffset;
    // For the custom styles the elevation of the wall's start point is added too, converted to
    // scene length.
    if (record->style == kCustomDoorStyle || record->style == kCustomWindowStyle)
        p->elevation += ScenePageLength(SegmentElevation(start));
    float unused = 0.0f;
    p->angle = DistanceAndAngle(start->point[0], start->point[2], end->point[0], end->point[2],
                                &unused);
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(p->angle, record->centreOffset, &dx, &dz);
    p->centre[0] = start->point[0] + dx;
    p->centre[1] = start->point[1];
    p->centre[2] = start->point[2] + dz;
    p->halfThickness = ScenePageLength(start->owner->lineWidth) / 2.0f;
    p->trimWidth = ScenePageLength(record->trimWidth);
    p->sx = p->sy = 1.0f;
    if (custom) FitFactors(record, &p->sx, &p->sy);
    return true;
}

// Sweeps the profile along every outline of the record's chain, each one
// flattened (and, for custom styles, fitted) on a copy.
void SweepAlongOutlines(DoorWindowType* record, const TrimPlacement& p, const float* profile,
                        int count, uint8_t custom, uint8_t side)
{
    // The profile holds count points of three floats each. An outline that cannot be copied is
    // skipped, and the others still get their sweep.
    DesignSettings* settings = gCurrentDesign->settings;
    for (DesignObject* outline = record->outlineParts; outline; outline = outline->next) {
        DesignObject* copy = FlattenedCopy(outline, OpeningCurveSteps(settings));
        if (!copy) continue;
        if (custom) FitCopy(copy, p.sx, p.sy);
        CopyShapeForOpening(record, copy, profile, count, p.angle, p.centre[0], p.centre[2],
                            p.halfThickness, p.elevation, side);
        FreeDesignObject(copy);
    }
}

}  // namespace

void BuildOpeningCasing(float, DoorWindowType* record, uint8_t side, uint8_t custom,
                        float baseOffset)
{
    TrimPlacement p;
    if (!PlaceTrim(record, custom, baseOffset, &p)) return;
    const float w = p.trimWidth;
    // Four corners of a flat rectangle in x and z, 2.5 deep and as wide as the trim: a trim width
    // of 4 gives z from -2 to 2.
    const float profile[12] = { -1.25f, 0, w / 2, -1.25f, 0, -w / 2, 1.25f, 0, -w / 2,
                                1.25f,  0, w / 2 };
    SweepAlongOutlines(record, p, profile, 4, custom, side);
}

// Sweeps a drawn profile instead of the plain rectangle. Only its z is scaled to the trim width,
// so x and y keep their drawn size: a width of 6 over a measured depth of 3 doubles every z.
void BuildCustomOpeningTrim(DesignObject* shape, float, DoorWindowType* record, uint8_t side,
                            uint8_t custom, float baseOffset)
{
    TrimPlacement p;
    if (!shape || !gCurrentGroup3D || !PlaceTrim(record, custom, baseOffset, &p)) return;
    DesignSettings* settings = gCurrentDesign->settings;
    float depth = 0.0f;
    MeasureAttachmentShape(record, side, &depth);
    // A profile without depth cannot be fitted to the trim width.
    const float zs = p.trimWidth / depth;
    // Dividing by a zero depth gives infinity or NaN and does not trap, so testing after the
    // division is enough. Nothing is built for such a profile.
    if (depth == 0.0f || !std::isfinite(zs)) return;
    DesignObject* copy = FlattenedCopy(shape, OpeningTrimCurveSteps(settings));
    if (!copy) return;
    std::vector<float> profile;
    for (ObjectSegment* s = copy->firstSegment; s; s = s->next) {
        profile.push_back(s->point[0]);
        profile.push_back(s->point[1]);
        profile.push_back(zs * s->point[2]);
    }
    if (!profile.empty())
        SweepAlongOutlines(record, p, profile.data(), (int)(profile.size() / 3), custom, side);
    FreeDesignObject(copy);
}

// Handles one face of one opening: the style picks the builder, then come the hole, the reveal,
// and the casing or trim. The hole must be first, since for standard styles it also makes the
// outline that the later steps sweep along.
void GenerateOpeningSurfaces(SurfacePolygon* face, float angle, float length, const float* origin,
                             DoorWindowType* record, uint8_t side, float offset, float baseHeight,
                             float baseOffset)
{
    if (!face || !origin || !record) return;
    typedef void (*HoleBuilder)(SurfacePolygon*, float, float, const float*, DoorWindowType*,
                                uint8_t, float, float, float);
    const int16_t style = record->style;
    HoleBuilder build = nullptr;
    uint8_t custom = 0;
    if ((style >= 500 && style <= 503) || (style >= 508 && style <= 511) || style == 600)
        build = BuildRectOpeningHole;
    else if ((style >= 504 && style <= 507) || (style >= 601 && style <= 604))
        build = BuildArchOpeningHole;
    else if ((style >= 605 && style <= 610) || style == 624 || style == 625)
        build = BuildQuarterArchOpeningHole;
    else if (style >= 611 && style <= 613)
        build = BuildChipCornerOpeningHole;
    else if (style >= 614 && style <= 617)
        build = BuildTrapezoidOpeningHole;
    else if (style == 618 || style == 619)
        build = BuildTriangleOpeningHole;
    else if (style == 620 || style == 621)
        build = BuildParallelogramOpeningHole;
    else if (style == 622)
        build = BuildOctagonOpeningHole;
    else if (style == 623)
        build = BuildCircleOpeningHole;
    else if (style == kCustomDoorStyle || style == kCustomWindowStyle)
        build = BuildCustomOpeningHoles, custom = 1;
    // An unlisted style leaves the face whole and gets no reveal or casing either.
    if (!build) return;

    build(face, angle, length, origin, record, side, offset, baseHeight, baseOffset);
    // The reveal passes through the whole wall, so it is made with side 0 only and not a second
    // time for side 1.
    if (side == 0) BuildCustomOpeningReveals(record, angle, baseOffset, custom);
    // A custom trim needs both its presence flag and its object; with either missing, the side
    // gets the plain casing.
    const bool slot = side == 0 ? record->trimAPresent && record->trimAObject
                                : record->trimBPresent && record->trimBObject;
    DesignObject* profile = side == 0 ? record->trimAObject : record->trimBObject;
    // On side 1 these three styles keep the plain casing even when a custom trim is added.
    // Everywhere else the trim replaces the casing.
    if (side == 1 && (style == 620 || style == 621 || style == 623)) {
        BuildOpeningCasing(angle, record, side, custom, baseOffset);
        if (slot) BuildCustomOpeningTrim(profile, angle, record, side, custom, baseOffset);
    } else if (slot) {
        BuildCustomOpeningTrim(profile, angle, record, side, custom, baseOffset);
    } else {
        BuildOpeningCasing(angle, record, side, custom, baseOffset);
    }
    // Custom outlines belong to the record and are kept for later faces. The record's pointer is
    // cleared before the list is freed, so it never refers to released memory.
    if (!custom && record->outlineParts) {
        // The temporary outline never outlives the face it was made for.
        DesignObject* outline = record->outlineParts;
        record->outlineParts = nullptr;
        FreeDetachedList(outline);
    }
}
