// Roof planes: the sloped slab a plane (kind 14) shows in 3D, generated
// from its four corner points, its pitch and its style as a list of closed
// pieces (top faces, edge faces and undersides) hung from its kind data.
#include "elements/elements.h"
#include "model/document.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "scene/scene.h"

#include <cstdint>

namespace {

// Every length of the slab is in coordinate units: the slab is 12 thick,
// measured vertically, whatever the design's scale.
const float kSlabThickness = 12.0f;

struct RoofVertex {
    float x, y, z;
};

RoofVertex Raised(RoofVertex p)
{
    return { p.x, p.y - kSlabThickness, p.z };
}

RoofVertex Lowered(RoofVertex p)
{
    return { p.x, p.y + kSlabThickness, p.z };
}

// What one rebuild of a plane knows while it builds its pieces.
struct RoofBuild {
    DesignObject* roof;
    FloorLayer* floor;
    bool reversed;            // the winding test held: vertices after the first go backwards
    const ObjectSegment* c0;  // holds the top faces' finish
};

void CopyColour(int16_t* to, const int16_t* from)
{
    for (int i = 0; i < 3; i++) to[i] = from[i];
}

void CopyColour(int16_t* to, const uint16_t* from)
{
    for (int i = 0; i < 3; i++) to[i] = (int16_t)from[i];
}

// Every vertex of a piece carries the finish of its kind: a top face the
// first corner's surface finish, an edge face the first corner's side B
// colour, an underside the plane's first accent finish.
void ApplyRoofFinish(DesignObject* piece, const RoofBuild& b)
{
    const ObjectSegment* c0 = b.c0;
    const DesignObject* roof = b.roof;
    for (ObjectSegment* s = piece->firstSegment; s; s = s->next) {
        if (piece->kind == kKindRoofPlaneA) {
            s->materialA = c0->materialA;
            s->materialB = 0;
            CopyColour(s->colorA, c0->colorA);
            CopyColour(s->colorB, c0->colorB);
            for (int i = 0; i < 2; i++) s->percentA[i] = s->percentB[i] = c0->percentA[i];
        } else if (piece->kind == kKindRoofPlaneB) {
            s->materialA = s->materialB = 0;
            CopyColour(s->colorA, c0->colorB);
            CopyColour(s->colorB, c0->colorB);
        } else {
            s->materialA = s->materialB = roof->material2;
            CopyColour(s->colorA, roof->color2);
            CopyColour(s->colorB, roof->color2);
            for (int i = 0; i < 2; i++) s->percentA[i] = s->percentB[i] = roof->percent[i];
        }
    }
}

// One piece of three or four vertices (given in the order the builders
// list them); skipped when its polygon cannot be made.
void AddPiece(const RoofBuild& b, int16_t kind, int32_t sideCode, const RoofVertex* v, int n)
{
    float points[12];
    static const float kNoTangents[12] = {};
    for (int i = 0; i < n; i++) {
        // With the winding test holding, the first vertex stays and the
        // others are taken backwards.
        const RoofVertex& p = (b.reversed && i > 0) ? v[n - i] : v[i];
        points[3 * i] = p.x;
        points[3 * i + 1] = p.y;
        points[3 * i + 2] = p.z;
    }
    DesignObject* piece = CreateClosedPolygon(points, nullptr, kNoTangents, kNoTangents, nullptr,
                                              nullptr, n, b.floor, 1);
    if (!piece) return;
    piece->kind = kind;
    AppendRoofPiece(piece, b.roof);
    if (kind != kKindRoofPlaneB) piece->subkind = sideCode;
    if (kind == kKindRoofPlaneA) {
        float a, bb, c, d;
        // The plane through the first three vertices, each taken as (x, z, y).
        PlaneFromThreePoints(points[0], points[2], points[1], points[3], points[5], points[4],
                             points[6], points[8], points[7], &a, &bb, &c, &d);
        RoofFacePlane face = { a, bb, c, d };
        SetRoofFacePlane(piece, face);
        piece->dims[3] = -kSlabThickness;
    }
    ApplyRoofFinish(piece, b);
}

void AddPiece(const RoofBuild& b, int16_t kind, int32_t sideCode, RoofVertex p0, RoofVertex p1,
              RoofVertex p2)
{
    const RoofVertex v[3] = { p0, p1, p2 };
    AddPiece(b, kind, sideCode, v, 3);
}

void AddPiece(const RoofBuild& b, int16_t kind, int32_t sideCode, RoofVertex p0, RoofVertex p1,
              RoofVertex p2, RoofVertex p3)
{
    const RoofVertex v[4] = { p0, p1, p2, p3 };
    AddPiece(b, kind, sideCode, v, 4);
}

const int16_t kSurface = kKindRoofPlaneA;
const int16_t kEdge = kKindRoofPlaneB;
const int16_t kUnderside = kKindRoofPlaneC;

// The plane being built, with the winding test's outcome, set by
// BuildRoofPlanePieces for the end builders it calls.
RoofBuild gRoofBuild;

// True when the corner points run so that the table order would face the
// pieces inward: the builders then list every piece the other way round.
bool WindingHolds(const RoofVertex* c)
{
    return (c[0].x < c[2].x && c[0].z < c[2].z && c[0].z < c[3].z)
        || (c[1].x < c[3].x && c[1].z < c[3].z && c[0].x < c[3].x)
        || (c[2].x < c[0].x && c[2].z < c[0].z && c[3].z < c[0].z)
        || (c[3].x < c[1].x && c[3].z < c[1].z && c[3].x < c[0].x);
}

}  // namespace

void SetRoofFacePlane(DesignObject* face, const RoofFacePlane& plane)
{
    if (!face) return;
    face->rotation = plane.a;
    face->dims[0] = plane.b;
    face->dims[1] = plane.c;
    face->dims[2] = plane.d;
}

RoofFacePlane RoofFacePlaneOf(const DesignObject* face)
{
    return { face->rotation, face->dims[0], face->dims[1], face->dims[2] };
}

void AppendRoofPiece(DesignObject* piece, DesignObject* roof)
{
    if (!piece || !roof) return;
    piece->closed = 1;
    ComputePlanarTextureCoords(piece);
    ComputePathTextureCoords(piece);
    UnlinkObject(piece);
    piece->image = roof;
    DesignObject* last = (DesignObject*)roof->kindData;
    while (last && last->next) last = last->next;
    piece->prev = last;
    piece->next = nullptr;
    if (last) last->next = piece;
    else roof->kindData = piece;
}

void BuildStartHipPieces(DesignObject*, const float* r0, const float*, const float* corners,
                         FloorLayer*)
{
    const RoofBuild& b = gRoofBuild;
    const RoofVertex R0 = { r0[0], r0[1], r0[2] };
    const RoofVertex C0 = { corners[0], corners[1], corners[2] };
    const RoofVertex C3 = { corners[9], corners[10], corners[11] };
    AddPiece(b, kSurface, kRoofSideStart, Raised(C0), R0, Raised(C3));
    AddPiece(b, kEdge, 0, C0, Raised(C0), Raised(C3), C3);
    AddPiece(b, kUnderside, kRoofSideStart, C0, Lowered(R0), C3);
}

void BuildFarHipPieces(DesignObject*, const float*, const float* r1, const float* corners,
                       FloorLayer*)
{
    const RoofBuild& b = gRoofBuild;
    const RoofVertex R1 = { r1[0], r1[1], r1[2] };
    const RoofVertex C1 = { corners[3], corners[4], corners[5] };
    const RoofVertex C2 = { corners[6], corners[7], corners[8] };
    AddPiece(b, kSurface, kRoofSideFar, Raised(C1), Raised(C2), R1);
    AddPiece(b, kEdge, 0, C1, C2, Raised(C2), Raised(C1));
    AddPiece(b, kUnderside, kRoofSideFar, C1, C2, Lowered(R1));
}

void BuildStartGablePieces(DesignObject*, const float* r0, const float*, const float* corners,
                           FloorLayer*)
{
    const RoofBuild& b = gRoofBuild;
    const RoofVertex R0 = { r0[0], r0[1], r0[2] };
    const RoofVertex C0 = { corners[0], corners[1], corners[2] };
    const RoofVertex C3 = { corners[9], corners[10], corners[11] };
    AddPiece(b, kEdge, 0, Raised(C0), R0, Lowered(R0), C0);
    AddPiece(b, kEdge, 0, R0, Raised(C3), C3, Lowered(R0));
}

void BuildFarGablePieces(DesignObject*, const float*, const float* r1, const float* corners,
                         FloorLayer*)
{
    const RoofBuild& b = gRoofBuild;
    const RoofVertex R1 = { r1[0], r1[1], r1[2] };
    const RoofVertex C1 = { corners[3], corners[4], corners[5] };
    const RoofVertex C2 = { corners[6], corners[7], corners[8] };
    AddPiece(b, kEdge, 0, Raised(C1), C1, Lowered(R1), R1);
    AddPiece(b, kEdge, 0, R1, Lowered(R1), C2, Raised(C2));
}

void BuildRoofPlanePieces(DesignObject* roof)
{
    if (!roof || !CurrentDesignSettings()) return;
    FloorLayer* floor = roof->floor ? roof->floor : gCurrentDesign->workingFloor;
    if (!floor) return;
    RoofVertex c[4];
    const ObjectSegment* s = roof->firstSegment;
    for (int i = 0; i < 4; i++, s = s->next) {
        if (!s) return;
        c[i] = { s->point[0], s->point[1], s->point[2] };
    }
    // The ridge runs from the middle of the start end (C0-C3) to the
    // middle of the far end (C1-C2), rising by the pitch over half the span.
    float span = 0.0f;
    DistanceAndAngle(c[0].x, c[0].z, c[3].x, c[3].z, &span);
    const float run = span / 2.0f;
    float ignored = 0.0f;
    const float u = DistanceAndAngle(c[0].x, c[0].z, c[1].x, c[1].z, &ignored);
    const float rise = roof->lineWidth / 12.0f * run;
    RoofVertex r0 = { (c[0].x + c[3].x) / 2.0f, c[0].y - (rise + kSlabThickness),
                      (c[0].z + c[3].z) / 2.0f };
    RoofVertex r1 = { (c[1].x + c[2].x) / 2.0f, c[1].y - (rise + kSlabThickness),
                      (c[1].z + c[2].z) / 2.0f };
    float ux = 0.0f, uz = 0.0f;
    PolarOffset(u, run, &ux, &uz);
    auto along = [&](RoofVertex& r, float sign) {
        r.x += sign * ux;
        r.z += sign * uz;
    };

    typedef void (*EndBuilder)(DesignObject*, const float*, const float*, const float*,
                               FloorLayer*);
    EndBuilder startEnd = nullptr, farEnd = nullptr;
    switch (roof->material) {
    case kRoofHip:
        along(r0, 1.0f);
        along(r1, -1.0f);
        startEnd = BuildStartHipPieces;
        farEnd = BuildFarHipPieces;
        break;
    case kRoofGable:
        startEnd = BuildStartGablePieces;
        farEnd = BuildFarGablePieces;
        break;
    case kRoofHipGable:
        along(r0, 1.0f);
        startEnd = BuildStartHipPieces;
        farEnd = BuildFarGablePieces;
        break;
    case kRoofGableConnector:
        along(r0, -1.0f);
        farEnd = BuildFarGablePieces;
        break;
    case kRoofHipConnector:
        along(r0, -1.0f);
        along(r1, -1.0f);
        farEnd = BuildFarHipPieces;
        break;
    case kRoofCrossConnector:
        along(r0, -1.0f);
        along(r1, 1.0f);
        break;
    default:
        // A shed, or a style this program does not know: the two slopes
        // with the ridge in the middle and no ends.
        break;
    }

    gRoofBuild = { roof, floor, WindingHolds(c), roof->firstSegment };
    const float ridge0[3] = { r0.x, r0.y, r0.z }, ridge1[3] = { r1.x, r1.y, r1.z };
    const float corners[12] = { c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z,
                                c[2].x, c[2].y, c[2].z, c[3].x, c[3].y, c[3].z };
    if (startEnd) startEnd(roof, ridge0, ridge1, corners, floor);
    if (farEnd) farEnd(roof, ridge0, ridge1, corners, floor);

    const RoofBuild& b = gRoofBuild;
    AddPiece(b, kSurface, kRoofSideBack, Raised(c[3]), r0, r1, Raised(c[2]));
    AddPiece(b, kEdge, 0, c[3], Raised(c[3]), Raised(c[2]), c[2]);
    AddPiece(b, kSurface, kRoofSideFront, Raised(c[0]), Raised(c[1]), r1, r0);
    AddPiece(b, kEdge, 0, c[0], c[1], Raised(c[1]), Raised(c[0]));
    AddPiece(b, kUnderside, kRoofSideBack, c[3], Lowered(r0), Lowered(r1), c[2]);
    AddPiece(b, kUnderside, kRoofSideFront, c[0], c[1], Lowered(r1), Lowered(r0));
    gRoofBuild = {};
}

void RebuildRoofPieces(DesignObject* roof)
{
    if (!roof || roof->kind != kKindRoof) return;
    FreeObjectSurfaces(roof);
    DesignObject* piece = (DesignObject*)roof->kindData;
    roof->kindData = nullptr;
    while (piece) {
        DesignObject* next = piece->next;
        // The pieces lie in no list of the design: each leaves the chain
        // before it is freed.
        piece->prev = piece->next = nullptr;
        FreeDesignObject(piece);
        piece = next;
    }
    BuildRoofPlanePieces(roof);
    ValidateRoofAttachments(roof);
}

void RebuildRoofPiecesOnFloor(FloorLayer* floor)
{
    if (!floor || !floor->shown) return;
    for (DesignObject* object = floor->firstObject; object; object = object->next)
        RebuildRoofPieces(object);
}

void RebuildAllRoofPieces(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        RebuildRoofPiecesOnFloor(floor);
}
