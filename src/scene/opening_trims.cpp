// The opening surfaces 3D generation asks for: the cut outline of standard
// openings, the reveal quads of custom openings, casings swept from a trim
// profile, trim bands with their end caps, and the planar texture
// coordinates of those surfaces.
#include "scene/scene.h"

#include "model/kind_records.h"
#include "model/model.h"
#include "openings/openings.h"

#include <cmath>
#include <cstdlib>

namespace {

const float kPiF = 3.14159274f;
const float kTwoPi = 6.2831855f;

// Casings without a record take this material and no colour.
const int32_t kDefaultCasingMaterial = 2203;

// The source kinds of the groups made here.
enum : int16_t {
    kSourceCasingFirstFace = 1,
    kSourceCasingSecondFace = 2,
    kSourceReveal = 3,
};

// The material, repeats and colour of a surface and where they live, so
// that a material applied in the 3D view lands in the record.
struct SurfaceFinish {
    int32_t material;
    int16_t repeat[2];
    uint16_t colour[3];
    int32_t* materialLink;
    int16_t* repeatLink;
    uint16_t* colourLink;
};

void ApplyFinish(SurfaceGroup* group, const SurfaceFinish& f)
{
    SurfaceMaterialSet* sets[2] = { &group->firstSet, &group->secondSet };
    for (SurfaceMaterialSet* set : sets) {
        set->material = f.material;
        set->repeat[0] = f.repeat[0];
        set->repeat[1] = f.repeat[1];
        set->materialLink = f.materialLink;
        set->repeatLink = f.repeatLink;
        set->colorLink = f.colourLink;
    }
    for (int k = 0; k < 3; k++) {
        group->colorA[k] = f.colour[k];
        group->colorB[k] = f.colour[k];
    }
}

// A material code with the two repeats and the colour kept after it.
SurfaceFinish FinishOf(int32_t* material, int16_t* values)
{
    SurfaceFinish f = {};
    f.material = *material;
    f.repeat[0] = values[0];
    f.repeat[1] = values[1];
    for (int k = 0; k < 3; k++) f.colour[k] = (uint16_t)values[2 + k];
    f.materialLink = material;
    f.repeatLink = values;
    f.colourLink = (uint16_t*)&values[2];
    return f;
}

// A trim side of the record: A (side 0) or B.
SurfaceFinish TrimFinish(DoorWindowType* record, int side)
{
    return side ? FinishOf(&record->trimBMaterial, record->trimBValues)
                : FinishOf(&record->trimAMaterial, record->trimAValues);
}

// Slot 0 or 1 of a wall side record.
SurfaceFinish SideFinish(WallSideRecord* side, int slot)
{
    SurfaceFinish f = {};
    f.material = side->materials[slot];
    f.repeat[0] = side->repeats[slot][0];
    f.repeat[1] = side->repeats[slot][1];
    for (int k = 0; k < 3; k++) f.colour[k] = (uint16_t)side->colors[slot][k];
    f.materialLink = &side->materials[slot];
    f.repeatLink = side->repeats[slot];
    f.colourLink = (uint16_t*)side->colors[slot];
    return f;
}

// A group with one polygon of the points, its normal the plane through the
// first three; null (nothing left allocated) when memory runs out.
SurfaceGroup* NewPolygonGroup(const OpeningPoint* points, int count)
{
    if (count < 1) return nullptr;
    MeshVertex* vertices = (MeshVertex*)calloc((size_t)count, sizeof(MeshVertex));
    SurfaceGroup* group = NewSurfaceGroup();
    if (!vertices || !group) {
        free(vertices);
        FreeSurfaceGroup(group);
        return nullptr;
    }
    for (int i = 0; i < count; i++) {
        vertices[i].x = points[i].x;
        vertices[i].y = points[i].y;
        vertices[i].z = points[i].z;
    }
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    if (count >= 3)
        PlaneFromThreePoints(points[0].x, points[0].y, points[0].z, points[1].x, points[1].y,
                             points[1].z, points[2].x, points[2].y, points[2].z, &a, &b, &c, &d);
    if (!AddSurfacePolygon(vertices, count, a, b, c, group)) {
        free(vertices);
        FreeSurfaceGroup(group);
        return nullptr;
    }
    return group;
}

// Attaches a group of an opening to the object being generated; false (the
// group freed) when it could not be attached.
bool AttachOpeningGroup(SurfaceGroup* group, DoorWindowType* record)
{
    if (!AttachSurfaceGroup(group, gCurrentObject3D)) {
        FreeSurfaceGroup(group);
        return false;
    }
    group->owningObject = OpeningSurfaceOwner(record);
    return true;
}

// Turns (x, z) about the origin by `angle` and moves it by (dx, dz).
void TurnAndMove(OpeningPoint* p, float angle, float dx, float dz)
{
    RotatePointAbout(&p->x, &p->z, 0.0f, 0.0f, angle);
    p->x += dx;
    p->z += dz;
}

// The points of an outline, and their number.
int CountSegments(const DesignObject* object)
{
    int n = 0;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) n++;
    return n;
}

// The extents of the vertices along x, y and z.
void VertexExtents(const MeshVertex* v, int count, float* minimum, float* range)
{
    for (int axis = 0; axis < 3; axis++) {
        float lo = 0.0f, hi = 0.0f;
        for (int i = 0; i < count; i++) {
            float c = axis == 0 ? v[i].x : axis == 1 ? v[i].y : v[i].z;
            if (i == 0 || c < lo) lo = c;
            if (i == 0 || c > hi) hi = c;
        }
        minimum[axis] = lo;
        range[axis] = hi - lo;
    }
}

float Coordinate(const MeshVertex& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

void MeasureAttachmentShape(DoorWindowType* record, int side, float* result)
{
    if (!result) return;
    *result = 0.0f;
    if (!record) return;
    DesignObject* trim = side ? record->trimBObject : record->trimAObject;
    if (!trim) return;
    SetEmptyBox3D(trim->worldBox);
    MeasureObject3D(trim, 0, trim->worldBox, 0);
    *result = trim->worldBox[kWorldMinZ] - trim->worldBox[kWorldMaxZ];
}

DesignObject* OpeningSurfaceOwner(const DoorWindowType* record)
{
    if (!record) return gCurrentObject3D;
    if (record->style != kDoorCustom && record->style != kWindowCustom)
        return record->model && record->model->owner ? record->model->owner : gCurrentObject3D;
    DesignObject* const lists[] = { record->outlineParts, record->paneParts, record->frameParts,
                                    record->extraParts[0], record->extraParts[1],
                                    record->extraParts[2], record->extraParts[3] };
    for (DesignObject* head : lists)
        if (head && head->owner) return head->owner;
    return gCurrentObject3D;
}

int MakeVertexPathObject(DoorWindowType* record, const MeshVertex* vertices, int count,
                         float angle, float lift, float centreX, float centreZ, uint8_t turn)
{
    if (!record || !vertices || count < 1) return 0;
    if (!gCurrentDesign || !gCurrentDesign->settings || !gCurrentDesign->workingFloor) return 0;
    DesignObject* outline = CreateDesignObject(kKindCadShape, 1, 0, nullptr, nullptr, 1.0f, 6, 2,
                                               nullptr, nullptr, nullptr, nullptr,
                                               gCurrentDesign->workingFloor, nullptr);
    if (!outline) return 0;
    for (int i = 0; i < count; i++) {
        float x = vertices[i].x;
        float y = vertices[i].y + record->elevation + lift;
        float z = vertices[i].z;
        if (turn) RotatePointAbout(&x, &z, centreX, centreZ, kPiF);
        RotatePointAbout(&x, &z, centreX, centreZ, kTwoPi - angle);
        ObjectSegment* s = NewObjectSegment(kSegmentPoint, 0, 0, 0, 0, 0, x - centreX, y,
                                            z - centreZ, 0, 0, 0, 0, 0, 0, outline);
        if (!s) {
            FreeDetachedList(outline);
            return 0;
        }
        AppendSegment(s, outline);
    }
    // The old head is only replaced: 3D generation frees its own temporary
    // outline after each wall face.
    record->outlineParts = outline;
    return count;
}

void BuildCustomOpeningReveals(DoorWindowType* record, float angle, float base, uint8_t fit)
{
    if (!record || !record->startSegment || !record->endSegment || !gCurrentObject3D) return;
    DesignObject* wall = record->startSegment->owner;
    if (!wall || !gCurrentDesign || !gCurrentDesign->settings) return;
    DesignSettings* settings = gCurrentDesign->settings;

    const float* start = record->startSegment->point;
    float ox = 0.0f, oz = 0.0f;
    PolarOffset(angle, record->centreOffset, &ox, &oz);
    ox += start[0];
    oz += start[2];
    float h = DesignToPageLength(wall->lineWidth, settings, 0) / 2.0f;
    float level = base + record->elevation;
    if (record->style == kDoorCustom || record->style == kWindowCustom)
        level += DesignToPageLength(record->startSegment->baseElevation, settings, 0);
    float sx = 1.0f, sy = 1.0f;
    if (fit) {
        float w = 0.0f, hh = 0.0f;
        MeasureChildrenExtent(record, &w, &hh);
        // A chain without extent on an axis keeps its size on that axis.
        if (w > 0.0f) sx = record->width / w;
        if (hh > 0.0f) sy = record->height / hh;
    }
    bool fromB = record->trimBPresent && record->trimBObject && !record->trimAPresent;
    SurfaceFinish finish = TrimFinish(record, fromB ? 1 : 0);

    const float origin[2] = { 0.0f, 0.0f };
    for (DesignObject* part = record->outlineParts; part; part = part->next) {
        DesignObject* copy = DuplicateObject(part, nullptr, nullptr, origin, 0, kDuplicateCopy);
        if (!copy) return;
        if (CountSegments(copy) < 2) {
            FreeDetachedList(copy);
            continue;
        }
        FlattenWithShapeSteps(settings, copy);
        for (ObjectSegment* p = copy->firstSegment; p; p = p->next) {
            ObjectSegment* q = p->next;
            if (!q) {
                if (!copy->closed) break;
                q = copy->firstSegment;
            }
            OpeningPoint quad[4] = {
                { sx * p->point[0], sy * p->point[1] - level, h },
                { sx * q->point[0], sy * q->point[1] - level, h },
                { sx * q->point[0], sy * q->point[1] - level, -h },
                { sx * p->point[0], sy * p->point[1] - level, -h },
            };
            for (OpeningPoint& v : quad) TurnAndMove(&v, angle, ox, oz);
            SurfaceGroup* group = NewPolygonGroup(quad, 4);
            if (!group) {
                FreeDetachedList(copy);
                return;
            }
            group->sourceKind = kSourceReveal;
            ApplyFinish(group, finish);
            if (!AttachOpeningGroup(group, record)) {
                FreeDetachedList(copy);
                return;
            }
        }
        FreeDetachedList(copy);
    }
}

DesignObject* BuildProfileOffsetOutlines(int count, const float* path, DesignObject* outline,
                                         float* depths)
{
    if (count <= 2 || !path || !outline || !depths) return nullptr;
    float x0 = path[0], z0 = path[2];
    for (int i = 1; i < count; i++) depths[i - 1] = std::fabs(path[3 * i] - x0);
    depths[count - 1] = 0.0f;
    int16_t side = TestPolygonOrientation(outline) ? kOffsetSideLeft : kOffsetSideRight;
    DesignObject* first = nullptr;
    DesignObject* last = nullptr;
    for (int i = 1; i < count; i++) {
        float offset = std::fabs(path[3 * i + 2] - z0);
        DesignObject* ring = CreateOffsetOutline(outline, side, offset, 0);
        if (!ring) continue;
        SetEmptyBox3D(ring->worldBox);
        MeasureObject3D(ring, 0, ring->worldBox, 0);
        ring->prev = last;
        if (last) last->next = ring;
        else first = ring;
        last = ring;
    }
    if (last) last->next = outline;
    return first;
}

void BuildCasingBands(DoorWindowType* record, DesignObject* outlines, DesignObject* outline,
                      const float* depths, float angle, float xOffset, float zOffset,
                      float depthBase, float yOffset, uint8_t side)
{
    if (!outlines || !outline || !depths) return;
    SurfaceFinish finish = {};
    if (record) {
        finish = TrimFinish(record, side ? 1 : 0);
    } else {
        finish.material = kDefaultCasingMaterial;
        finish.repeat[0] = finish.repeat[1] = 100;
        for (uint16_t& c : finish.colour) c = 0xFFFF;
    }
    auto vertex = [&](const ObjectSegment* s, float depth) {
        float z = depthBase + depth;
        OpeningPoint p = { s->point[0], s->point[2] - yOffset, side ? -z : z };
        TurnAndMove(&p, angle, xOffset, zOffset);
        return p;
    };
    int k = 0;
    for (DesignObject* inner = outlines; inner && inner->next; inner = inner->next, k++) {
        DesignObject* outer = inner->next;
        int n = CountSegments(inner);
        int m = CountSegments(outer);
        if (n < 2 || m < 2) break;
        // Edges of both outlines in step; a closed outline also closes its
        // last point back to its first.
        int steps = (n < m ? n : m) - 1 + (outline->closed ? 1 : 0);
        ObjectSegment* c = inner->firstSegment;
        ObjectSegment* f = outer->firstSegment;
        for (int i = 0; i < steps; i++) {
            ObjectSegment* c2 = c->next ? c->next : inner->firstSegment;
            ObjectSegment* f2 = f->next ? f->next : outer->firstSegment;
            OpeningPoint quad[4] = { vertex(c, depths[k]), vertex(c2, depths[k]),
                                     vertex(f2, depths[k + 1]), vertex(f, depths[k + 1]) };
            SurfaceGroup* group = NewPolygonGroup(quad, 4);
            if (!group) return;
            group->sourceKind = side ? kSourceCasingSecondFace : kSourceCasingFirstFace;
            ApplyFinish(group, finish);
            if (!AttachOpeningGroup(group, record)) return;
            c = c2;
            f = f2;
        }
    }
}

DesignObject* CopyShapeForOpening(DoorWindowType* record, DesignObject* shape, const float* path,
                                  int count, float angle, float xOffset, float zOffset,
                                  float depthBase, float yOffset, uint8_t side)
{
    if (!shape) return nullptr;
    if (CountSegments(shape) < 2 || !path) return shape;
    const float origin[2] = { 0.0f, 0.0f };
    DesignObject* copy = DuplicateObject(shape, nullptr, nullptr, origin, 0, kDuplicateCopy);
    if (!copy) return nullptr;
    // The profile drawn upright now lies flat in the plan.
    for (ObjectSegment* s = copy->firstSegment; s; s = s->next) {
        float* triples[4] = { s->inTangent, s->point, s->outTangent, s->extra };
        for (float* t : triples) {
            t[2] = t[1];
            t[1] = 0.0f;
        }
    }
    float* depths = count > 0 ? (float*)calloc((size_t)count, sizeof(float)) : nullptr;
    DesignObject* outlines = depths ? BuildProfileOffsetOutlines(count, path, copy, depths) : nullptr;
    if (outlines)
        BuildCasingBands(record, outlines, copy, depths, angle, xOffset, zOffset, depthBase,
                         yOffset, side);
    free(depths);
    // The chain of offset outlines ends with the copy; without one the copy
    // stands alone.
    FreeDetachedList(outlines ? outlines : copy);
    return nullptr;
}

void MoveObjectToOrigin(DesignObject* object)
{
    if (!object) return;
    float box[6];
    SetEmptyBox3D(box);
    MeasureObject3D(object, 0, box, 0);
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        s->point[0] -= box[kWorldMinX];
        s->point[2] -= box[kWorldMinZ];
    }
}

// ---- trim bands and texture planes ---------------------------------------------

int16_t PickProjectionAxis(const MeshVertex* vertices, int count)
{
    if (!vertices || count < 1) return 1;
    float minimum[3], range[3];
    VertexExtents(vertices, count, minimum, range);
    float dx = range[0], dy = range[1], dz = range[2];
    if (dy <= dx && dy <= dz) return 2;
    if (dz <= dx && dz <= dy) return 1;
    if (dx <= dz && dx <= dy) return 3;
    return 2;
}

void ComputePlanarTexCoords(SurfaceGroup* group, MeshVertex* vertices, int count, float scale,
                            uint8_t withV)
{
    if (!group || !vertices || count <= 0) return;
    float minimum[3], range[3];
    VertexExtents(vertices, count, minimum, range);
    float dx = range[0], dy = range[1], dz = range[2];
    int code;
    if (dx == dz && dy != 0.0f) code = 1;
    else if (dy <= dx && dy <= dz) code = 2;
    else if (dz <= dx && dz <= dy) code = 1;
    else if (dx <= dz && dx <= dy) code = 3;
    else code = 2;
    const int axes[4][2] = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 2, 1 } };
    int a1 = axes[code][0], a2 = axes[code][1];
    float r1 = range[a1] == 0.0f ? 1.0f : range[a1];
    float r2 = range[a2] == 0.0f ? 1.0f : range[a2];
    for (int i = 0; i < count; i++) {
        vertices[i].u = (Coordinate(vertices[i], a1) - minimum[a1]) / r1;
        if (withV) vertices[i].v = (Coordinate(vertices[i], a2) - minimum[a2]) / r2;
    }
    float u = 1.0f, v = 1.0f;
    TexRepeatForMaterial(group->secondSet.material, r1, scale, &u, &v);
    group->firstSet.scale[0] = group->secondSet.scale[0] = u;
    group->firstSet.scale[1] = group->secondSet.scale[1] = v;
}

void StackBandTexV(float scale, float rise, float vLow, MeshVertex* quad)
{
    if (scale == 0.0f || !quad) return;
    float vHigh;
    if (rise != 0.0f) {
        vHigh = vLow + rise / scale;
    } else {
        vLow = 0.0f;
        vHigh = 1.0f;
    }
    quad[0].v = vLow;
    quad[3].v = vLow;
    quad[1].v = vHigh;
    quad[2].v = vHigh;
}

namespace {

// A trim group of the side record's slot, linked like the current group to
// the side record.
void MakeTrimGroup(SurfaceGroup* group, WallSideRecord* side, int slot)
{
    group->sourceKind = kSourceTrim;
    ApplyFinish(group, SideFinish(side, slot));
    group->trimRecordLink = gCurrentGroup3D->trimRecordLink;
}

// Makes the group a child of the current group; false (freed) when it
// could not be added.
bool AddTrimGroup(SurfaceGroup* group)
{
    if (!AddSurfaceGroupChild(group, gCurrentGroup3D)) {
        FreeSurfaceGroup(group);
        return false;
    }
    return true;
}

}  // namespace

void BuildTrimEndCap(WallSideRecord* side, const float* point, const float* profile, int count,
                     float scale, int slot)
{
    if (!side || !point || !profile || count < 1 || !gCurrentGroup3D) return;
    OpeningPoint* points = (OpeningPoint*)calloc((size_t)count, sizeof(OpeningPoint));
    if (!points) return;
    for (int i = 0; i < count; i++)
        points[i] = { profile[3 * i] + point[0], profile[3 * i + 1], profile[3 * i + 2] + point[2] };
    SurfaceGroup* group = NewPolygonGroup(points, count);
    free(points);
    if (!group) return;
    MakeTrimGroup(group, side, slot);
    SurfacePolygon* polygon = group->polygons;
    ComputePlanarTexCoords(group, polygon->vertices, polygon->vertexCount, scale, 1);
    AddTrimGroup(group);
}

void BuildTrimMeshPolygons(WallSideRecord* side, const float* start, const float* end,
                           const float* profile, int count, float scale, int slot)
{
    if (!side || !start || !end || !profile || !gCurrentGroup3D || count <= 2) return;
    float v = 0.0f;
    for (int i = 0; i <= count - 2; i++) {
        int s = (i + 1) % count;
        int t = (s + 1) % count;
        const float* ps = &profile[3 * s];
        const float* pt = &profile[3 * t];
        OpeningPoint quad[4] = { { ps[0] + start[0], ps[1], ps[2] + start[2] },
                                 { pt[0] + start[0], pt[1], pt[2] + start[2] },
                                 { pt[0] + end[0], pt[1], pt[2] + end[2] },
                                 { ps[0] + end[0], ps[1], ps[2] + end[2] } };
        SurfaceGroup* group = NewPolygonGroup(quad, 4);
        if (!group) return;
        MakeTrimGroup(group, side, slot);
        MeshVertex* vertices = group->polygons->vertices;
        StackBandTexV(scale, vertices[1].y - vertices[0].y, v, vertices);
        v = vertices[1].v;
        ComputePlanarTexCoords(group, vertices, 4, scale, 0);
        if (!AddTrimGroup(group)) return;
    }
    BuildTrimEndCap(side, start, profile, count, scale, slot);
    BuildTrimEndCap(side, end, profile, count, scale, slot);
}

// ---- roof opening frames --------------------------------------------------------

namespace {

// The source kinds of roof opening surfaces: flat surfaces and bands of
// material 1 and 2.
enum : int16_t {
    kSourceRoofOpeningFlat1 = 1,
    kSourceRoofOpeningFlat2 = 2,
    kSourceRoofOpeningBand1 = 4,
    kSourceRoofOpeningBand2 = 5,
};

// A skylight's frame stands 12 above its outline; its bands reach down to
// 16 above the outline on the roof's top face and to 2 below it on the
// bottom face.
const float kRoofFrameHeight = 12.0f;
const float kTopFaceFrameOffset = -16.0f;
const float kBottomFaceFrameOffset = 2.0f;

// The plane of a roof face: y = (d - (a x + c z)) / b - f.
struct RoofPlane {
    float a, b, c, d, f;
};

// The plane the opening lies on: its cut of a roof of kind 14, else the
// roof's first plane. False without a roof that has planes.
bool RoofPlaneOf(DesignObject* opening, RoofPlane* plane)
{
    DesignObject* roof = opening->owner;
    if (!roof || !roof->kindData) return false;
    DesignObject* face = roof->kind == kKindRoof ? FindRoofOpeningCut(opening, roof) : nullptr;
    if (!face) face = (DesignObject*)roof->kindData;
    // The plane's coefficients in its members 242 to 258: A, C, B, D, f.
    *plane = { face->rotation, face->dims[1], face->dims[0], face->dims[2], face->dims[3] };
    return true;
}

float RoofHeightAt(const RoofPlane& plane, float x, float z)
{
    return SolvePlaneForCoordinate(x, z, plane.a, plane.c, plane.b, plane.d) - plane.f;
}

// The next point of a closed outline.
ObjectSegment* NextAround(const DesignObject* outline, ObjectSegment* s)
{
    return s->next ? s->next : outline->firstSegment;
}

// A band quad from `top` above to `lower` below the edge p -> q.
void AddFrameBand(RoofOpeningType* record, const float* p, const float* q, float lower,
                  int material)
{
    OpeningPoint quad[4] = { { p[0], p[1] - kRoofFrameHeight, p[2] },
                             { q[0], q[1] - kRoofFrameHeight, q[2] },
                             { q[0], q[1] + lower, q[2] },
                             { p[0], p[1] + lower, p[2] } };
    AddRoofOpeningSurface(record, quad, 4, material, 1);
}

// The frame of a skylight around `outline` (its own outline or one outline
// piece): a band on the outline, a band on the outline offset outward by
// the frame width and set onto the roof, and the ring joining the two.
// The offset side comes from the orientation of `tested`.
void BuildSkylightFrame(DesignObject* opening, DesignObject* outline, DesignObject* tested,
                        float lower, int material)
{
    if (!opening || !outline || !tested || !outline->firstSegment) return;
    RoofOpeningType* record = (RoofOpeningType*)opening->kindData;
    RoofPlane plane;
    if (!record || !gCurrentDesign || !gCurrentDesign->settings || !RoofPlaneOf(opening, &plane))
        return;
    const int16_t side = TestPolygonOrientation(tested) ? kOffsetSideLeft : kOffsetSideRight;
    DesignObject* outer = CreateOffsetOutline(outline, side, record->thirdSize, 0);
    if (!outer) return;
    for (ObjectSegment* p = outline->firstSegment; p; p = p->next)
        AddFrameBand(record, p->point, NextAround(outline, p)->point, lower, material);
    ObjectSegment* g = outline->firstSegment;
    for (ObjectSegment* h = outer->firstSegment; h; h = h->next) {
        ObjectSegment* l = NextAround(outer, h);
        ObjectSegment* m = NextAround(outline, g);
        h->point[1] = RoofHeightAt(plane, h->point[0], h->point[2]);
        l->point[1] = RoofHeightAt(plane, l->point[0], l->point[2]);
        AddFrameBand(record, h->point, l->point, lower, material);
        OpeningPoint ring[4] = { { h->point[0], h->point[1] + lower, h->point[2] },
                                 { l->point[0], l->point[1] + lower, l->point[2] },
                                 { m->point[0], m->point[1] + lower, m->point[2] },
                                 { g->point[0], g->point[1] + lower, g->point[2] } };
        AddRoofOpeningSurface(record, ring, 4, material, 0);
        g = m;
    }
    FreeDesignObject(outer);
}

}  // namespace

void AddRoofOpeningSurface(RoofOpeningType* record, const OpeningPoint* points, int count,
                           int material, uint8_t band)
{
    if (!record || !points || count <= 0 || !gCurrentObject3D || !gCurrentGroup3D
        || !gCurrentGroup3D->sourceObject)
        return;
    SurfaceGroup* group = NewPolygonGroup(points, count);
    if (!group) return;
    const bool first = material == 1;
    group->sourceKind = first ? (band ? kSourceRoofOpeningBand1 : kSourceRoofOpeningFlat1)
                              : (band ? kSourceRoofOpeningBand2 : kSourceRoofOpeningFlat2);
    ApplyFinish(group, first ? FinishOf(&record->finishAMaterial, record->finishAValues)
                             : FinishOf(&record->finishBMaterial, record->finishBValues));
    if (record->kind == kKindDormerCutOut) {
        // A dormer cut-out's surfaces take no colour of their own.
        for (int k = 0; k < 3; k++) group->colorA[k] = group->colorB[k] = 0xFFFF;
        group->firstSet.colorLink = group->secondSet.colorLink = nullptr;
    }
    if (!AttachSurfaceGroup(group, gCurrentGroup3D->sourceObject)) {
        FreeSurfaceGroup(group);
        return;
    }
    group->owningObject = record->opening;
}

void BuildOpeningTrimA(DesignObject* opening)
{
    BuildSkylightFrame(opening, opening, opening, kTopFaceFrameOffset, 1);
}

void BuildOpeningTrimB(DesignObject* opening)
{
    BuildSkylightFrame(opening, opening, opening, kBottomFaceFrameOffset, 2);
}

void BuildOpeningTrimC(DesignObject* opening, DesignObject* part)
{
    BuildSkylightFrame(opening, part, part, kTopFaceFrameOffset, 1);
}

void BuildOpeningTrimD(DesignObject* opening, DesignObject* part)
{
    BuildSkylightFrame(opening, part, opening, kBottomFaceFrameOffset, 2);
}

void BuildRoofOpeningBand(DesignObject* opening)
{
    if (!opening || !gCurrentDesign || !gCurrentDesign->settings) return;
    RoofOpeningType* record = (RoofOpeningType*)opening->kindData;
    if (!record || !opening->firstSegment || !opening->firstSegment->next) return;
    for (ObjectSegment* q = opening->firstSegment; q; q = q->next) {
        ObjectSegment* r = NextAround(opening, q);
        OpeningPoint quad[4] = { { q->point[0], q->point[1], q->point[2] },
                                 { r->point[0], r->point[1], r->point[2] },
                                 { r->point[0], r->point[1] - kRoofFrameHeight, r->point[2] },
                                 { q->point[0], q->point[1] - kRoofFrameHeight, q->point[2] } };
        AddRoofOpeningSurface(record, quad, 4, 2, 1);
    }
}

DesignObject* FindRoofOpeningCut(DesignObject* attachment, DesignObject* roof)
{
    if (!attachment || !roof || !attachment->kindData || roof->kind != kKindRoof) return nullptr;
    const RoofOpeningType* record = (const RoofOpeningType*)attachment->kindData;
    for (DesignObject* piece = (DesignObject*)roof->kindData; piece; piece = piece->next)
        if (piece->kind == kKindRoofPlaneA && piece->subkind == record->sideCode) return piece;
    return nullptr;
}
