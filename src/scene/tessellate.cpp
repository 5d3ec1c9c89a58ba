// Polygon tessellation: every polygon of more than four vertices becomes
// triangles through the GLU tessellator, or through our own ear clipper when
// the outline makes GLU combine vertices (a self-intersection or coincident
// points). Also the crossing-number point-in-polygon test.
#include "scene/scene.h"
#include "model/model.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// One vertex handed to the tessellator: where it came from and a copy.
struct TessVertexRecord {
    SurfacePolygon* source;
    int32_t index;
    MeshVertex vertex;
};

// The tessellation state of the group being processed; the callbacks run
// inside gluTessEndPolygon on this thread.
SurfacePolygon* gTessOutput = nullptr;
SurfacePolygon* gTessOutputTail = nullptr;
uint8_t gTessFallback = 0;
uint8_t gTessEdgeFlag = 0;
int32_t gTessPrimitive = 0;
int32_t gTessVertexCount = 0;
MeshVertex gTessTriangle[3];

// The ear clipper's numbering and its work are quadratic and worse in the
// vertex count, and its flags count positions in 16 bits: outlines beyond
// this size, which only a damaged file can give, are not clipped.
const int32_t kEarClipLimit = 4096;

// Groups of this source kind hold one ladder-shaped outline (up one rail
// and back down the other) that splits into its rungs.
const int16_t kLadderSourceKind = kKindInternal23;

const int16_t kTessOutlineEdge = 0;
const int16_t kTessInnerEdge = 1;

// Appends to a list whose tail may be known; returns the new tail.
SurfacePolygon* AppendPolygon(SurfacePolygon** head, SurfacePolygon* tail,
                              SurfacePolygon* polygon)
{
    if (!tail) {
        tail = *head;
        while (tail && tail->next) tail = tail->next;
    }
    polygon->prev = tail;
    polygon->next = nullptr;
    if (tail) tail->next = polygon;
    else *head = polygon;
    return polygon;
}

void AppendToOutput(SurfacePolygon* polygon)
{
    gTessOutputTail = AppendPolygon(&gTessOutput, gTessOutputTail, polygon);
}

// A copy of up to four vertices in which the hidden-edge value becomes an
// inner edge and everything else an outline edge; null when memory runs out.
SurfacePolygon* CopySmallPolygon(const SurfacePolygon* source)
{
    const int32_t n = source->vertexCount;
    MeshVertex* copy = (MeshVertex*)calloc(n > 0 ? (size_t)n : 1, sizeof(MeshVertex));
    if (!copy) return nullptr;
    if (source->vertices && n > 0) memcpy(copy, source->vertices, (size_t)n * sizeof(MeshVertex));
    for (int32_t i = 0; i < n; i++)
        copy[i].flag = copy[i].flag == kHiddenEdgeFlag ? kTessInnerEdge : kTessOutlineEdge;
    SurfacePolygon* polygon = NewSurfacePolygon(copy, n, source->normal[0], source->normal[1],
                                                source->normal[2]);
    if (!polygon) free(copy);
    return polygon;
}

// The list with a copy of a polygon of up to four vertices appended (none
// when memory runs out).
SurfacePolygon* AppendSmallCopy(const SurfacePolygon* polygon, SurfacePolygon* list)
{
    SurfacePolygon* copy = CopySmallPolygon(polygon);
    if (copy) AppendPolygon(&list, nullptr, copy);
    return list;
}

bool VerticesFinite(const SurfacePolygon* polygon)
{
    if (!polygon->vertices) return false;
    for (int32_t i = 0; i < polygon->vertexCount; i++) {
        const MeshVertex& v = polygon->vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    }
    return true;
}

SurfacePolygon* NewTriangle(const MeshVertex* a, const MeshVertex* b, const MeshVertex* c,
                            const float* normal)
{
    MeshVertex* vertices = (MeshVertex*)malloc(3 * sizeof(MeshVertex));
    if (!vertices) return nullptr;
    vertices[0] = *a;
    vertices[1] = *b;
    vertices[2] = *c;
    SurfacePolygon* polygon = NewSurfacePolygon(vertices, 3, normal[0], normal[1], normal[2]);
    if (!polygon) free(vertices);
    return polygon;
}

void CALLBACK TessBeginCallback(GLenum kind)
{
    gTessPrimitive = (int32_t)kind;
    gTessVertexCount = 0;
}

void CALLBACK TessEndCallback()
{
    gTessPrimitive = 0;
    gTessVertexCount = 0;
}

void CALLBACK TessEdgeFlagCallback(GLboolean flag)
{
    gTessEdgeFlag = flag ? 1 : 0;
}

// No new vertex is made: the polygon goes to the ear clipper as a whole.
// The output is set to null so that GLU never reads an unset pointer.
void CALLBACK TessCombineCallback(GLdouble*, void**, GLfloat*, void** out)
{
    if (out) *out = nullptr;
    gTessFallback = 1;
}

void CALLBACK TessErrorCallback(GLenum)
{
}

void CALLBACK TessVertexCallback(void* data)
{
    TessVertexRecord* record = (TessVertexRecord*)data;
    if (!record || gTessFallback || !record->source) return;
    const SurfacePolygon* source = record->source;
    MeshVertex v = source->vertices[record->index];
    v.flag = gTessEdgeFlag ? kTessOutlineEdge : kHiddenEdgeFlag;

    // Independent triangles, or the triangles of a strip or a fan.
    const int32_t kind = gTessPrimitive;
    if (kind != GL_TRIANGLES && kind != GL_TRIANGLE_STRIP && kind != GL_TRIANGLE_FAN) return;
    bool emit = true;
    if (gTessVertexCount < 3) {
        gTessTriangle[gTessVertexCount++] = v;
        emit = gTessVertexCount == 3;
        if (emit && kind == GL_TRIANGLES) gTessVertexCount = 0;
    } else if (kind == GL_TRIANGLE_STRIP && gTessVertexCount == 3) {
        gTessTriangle[0] = gTessTriangle[2];
        gTessTriangle[2] = v;
        gTessVertexCount = 4;
    } else {
        // The strip's other parity, and every further vertex of a fan.
        gTessTriangle[1] = gTessTriangle[2];
        gTessTriangle[2] = v;
        gTessVertexCount = 3;
    }
    if (!emit) return;
    SurfacePolygon* triangle =
        NewTriangle(&gTessTriangle[0], &gTessTriangle[1], &gTessTriangle[2], source->normal);
    if (triangle) AppendToOutput(triangle);
}

// The box of a segment: smallest second, smallest first, largest second,
// largest first coordinate; a zero extent is widened by 0.5 each way.
void SegmentBox(const MeshVertex* p, const MeshVertex* q, float* box)
{
    box[0] = p->y < q->y ? p->y : q->y;
    box[1] = p->x < q->x ? p->x : q->x;
    box[2] = p->y < q->y ? q->y : p->y;
    box[3] = p->x < q->x ? q->x : p->x;
    if (box[0] == box[2]) {
        box[0] -= 0.5f;
        box[2] += 0.5f;
    }
    if (box[1] == box[3]) {
        box[1] -= 0.5f;
        box[3] += 0.5f;
    }
}

bool SamePoint(const MeshVertex* a, const MeshVertex* b)
{
    return a->x == b->x && a->y == b->y;
}

// True when the outline edge properly crosses the candidate's diagonal c0-c2.
bool EdgeCrossesDiagonal(const MeshVertex* e0, const MeshVertex* e1, const MeshVertex* c0,
                         const MeshVertex* c2)
{
    if (SamePoint(e0, e1) || SamePoint(e0, c0) || SamePoint(e1, c0) || SamePoint(e0, c2)
        || SamePoint(e1, c2))
        return false;
    float edgeBox[4], diagonalBox[4];
    SegmentBox(e0, e1, edgeBox);
    SegmentBox(c0, c2, diagonalBox);
    if (edgeBox[1] > diagonalBox[3] || edgeBox[3] < diagonalBox[1] || edgeBox[0] > diagonalBox[2]
        || edgeBox[2] < diagonalBox[0])
        return false;
    float x = 0.0f, y = 0.0f;
    IntersectLines(c0->x, c0->y, c2->x, c2->y, e0->x, e0->y, e1->x, e1->y, &x, &y);
    return x > edgeBox[1] && x < edgeBox[3] && y > edgeBox[0] && y < edgeBox[2]
        && x > diagonalBox[1] && x < diagonalBox[3] && y > diagonalBox[0] && y < diagonalBox[2];
}

bool PointInside(float x, float y, const MeshVertex* outline, int32_t n)
{
    const float point[2] = { x, y };
    return PointInPolygon3D(point, outline, n) != 0;
}

// True when the corner c0, c1, c2 of the projected outline can be cut off:
// no outline edge crosses its diagonal, its inside lies inside the outline
// and no other outline vertex lies inside it.
bool IsEar(const MeshVertex* c0, const MeshVertex* c1, const MeshVertex* c2,
           const MeshVertex* outline, int32_t n)
{
    if (n <= 2) return false;
    for (int32_t i = 1; i <= n; i++) {
        const MeshVertex* start = &outline[i - 1];
        const MeshVertex* end = &outline[i == n ? 0 : i];
        if (EdgeCrossesDiagonal(start, end, c0, c2)) return false;
    }
    float length = 0.0f, dx = 0.0f, dy = 0.0f;
    float angle = DistanceAndAngle(c0->x, c0->y, c2->x, c2->y, &length);
    PolarOffset(angle, length / 3.0f, &dx, &dy);
    const float sx = c0->x + dx, sy = c0->y + dy;
    if (!PointInside(sx, sy, outline, n)) return false;
    angle = DistanceAndAngle(c1->x, c1->y, sx, sy, &length);
    PolarOffset(angle, length / 1.5f, &dx, &dy);
    if (!PointInside(c1->x + dx, c1->y + dy, outline, n)) return false;
    const MeshVertex corners[3] = { *c0, *c1, *c2 };
    for (int32_t i = 0; i < n; i++) {
        const MeshVertex* v = &outline[i];
        if (v->x == c0->x || v->x == c1->x || v->x == c2->x) continue;
        if (v->y == c0->y || v->y == c1->y || v->y == c2->y) continue;
        if (PointInside(v->x, v->y, corners, 3)) return false;
    }
    return true;
}

// 0 (outline edge) between neighbours of the outline's numbering, 1
// otherwise; a hidden-edge vertex makes both of its edges inner ones.
int16_t EdgeFlagBetween(int32_t f, int32_t g, int32_t n)
{
    if (f == kHiddenEdgeFlag || g == kHiddenEdgeFlag) return kTessInnerEdge;
    if (g == f + 1 || f == g + 1 || (f == 1 && g == n) || (f == n && g == 1))
        return kTessOutlineEdge;
    return kTessInnerEdge;
}

}  // namespace

int16_t PointInPolygon3D(const float* point, const MeshVertex* vertices, int32_t count)
{
    if (!point || !vertices || count < 3) return 0;
    const float px = point[0], py = point[1];
    int crossings = 0;
    for (int32_t i = 1; i <= count; i++) {
        const MeshVertex* p1 = &vertices[i - 1];
        const MeshVertex* p2 = &vertices[i == count ? 0 : i];
        const float minY = p1->y < p2->y ? p1->y : p2->y;
        const float maxY = p1->y < p2->y ? p2->y : p1->y;
        const float maxX = p1->x < p2->x ? p2->x : p1->x;
        if (!(py > minY && py <= maxY && px <= maxX && p1->y != p2->y)) continue;
        if (p1->x == p2->x) {
            crossings++;
            continue;
        }
        const float xcross = (py - p1->y) * (p2->x - p1->x) / (p2->y - p1->y) + p1->x;
        if (px <= xcross) crossings++;
    }
    return (int16_t)(crossings & 1);
}

SurfacePolygon* EarClipPolygon(SurfacePolygon* polygon, SurfacePolygon* list)
{
    if (!polygon) return list;
    const int32_t n = polygon->vertexCount;
    if (n <= 4) return AppendSmallCopy(polygon, list);
    if (n > kEarClipLimit || !VerticesFinite(polygon)) return list;
    MeshVertex* p = polygon->vertices;
    MeshVertex* work = (MeshVertex*)malloc((size_t)n * sizeof(MeshVertex));
    if (!work) return list;

    // Project onto the coordinate plane that the normal faces most, scaled
    // up so that the fixed tolerances of the tests are small against it.
    const float ax = std::fabs(polygon->normal[0]);
    const float ay = std::fabs(polygon->normal[1]);
    const float az = std::fabs(polygon->normal[2]);
    for (int32_t i = 0; i < n; i++) {
        work[i] = p[i];
        float first = p[i].x, second = p[i].y;
        if (ax > ay && ax > az) {
            first = p[i].z;
            second = p[i].y;
        } else if (ay > ax && ay > az) {
            first = p[i].x;
            second = p[i].z;
        }
        work[i].x = first * 15.0f;
        work[i].y = second * 15.0f;
    }
    // Outline positions from 1; a negative flag marks a removed vertex.
    for (int32_t i = 0; i < n; i++)
        if (p[i].flag != kHiddenEdgeFlag) p[i].flag = (int16_t)(i + 1);

    SurfacePolygon* tail = nullptr;
    auto advance = [&](int32_t from, int32_t a) {
        int32_t c = from;
        for (int32_t step = 0; step < n; step++) {
            c = c + 1 == n ? 0 : c + 1;
            if (c == a || p[c].flag >= 0) break;
        }
        return c;
    };
    int32_t a = 0, b = 1, c = 2, wraps = 0;
    for (;;) {
        if (IsEar(&work[a], &work[b], &work[c], work, n)) {
            MeshVertex corner[3] = { p[a], p[b], p[c] };
            const int32_t fa = std::abs((int32_t)corner[0].flag);
            const int32_t fb = std::abs((int32_t)corner[1].flag);
            const int32_t fc = std::abs((int32_t)corner[2].flag);
            corner[0].flag = EdgeFlagBetween(fa, fb, n);
            corner[1].flag = EdgeFlagBetween(fb, fc, n);
            corner[2].flag = EdgeFlagBetween(fc, fa, n);
            SurfacePolygon* triangle = NewTriangle(&corner[0], &corner[1], &corner[2],
                                                   polygon->normal);
            if (triangle) tail = AppendPolygon(&list, tail, triangle);
            if (p[b].flag > 0) p[b].flag = (int16_t)-p[b].flag;
            b = c;
            c = advance(c, a);
            if (c == a) break;
        } else {
            const int32_t previous = a;
            a = b;
            if (a < previous && ++wraps >= 50) break;
            b = c;
            c = advance(c, a);
            if (c == a) break;
        }
    }
    free(work);
    return list;
}

namespace {

// Triangles and quads keep their record: their flags are made edge flags in
// place and the polygon moves to the output list, sparing a copy of every
// generated quad.
void MoveSmallPolygon(SurfacePolygon* polygon)
{
    for (int32_t i = 0; i < polygon->vertexCount; i++)
        polygon->vertices[i].flag =
            polygon->vertices[i].flag == kHiddenEdgeFlag ? kTessInnerEdge : kTessOutlineEdge;
    AppendToOutput(polygon);
}

GLUtesselator* NewTessellator()
{
    GLUtesselator* tess = gluNewTess();
    if (!tess) return nullptr;
    gluTessCallback(tess, GLU_TESS_VERTEX, (void(CALLBACK*)())TessVertexCallback);
    gluTessCallback(tess, GLU_TESS_BEGIN, (void(CALLBACK*)())TessBeginCallback);
    gluTessCallback(tess, GLU_TESS_END, (void(CALLBACK*)())TessEndCallback);
    gluTessCallback(tess, GLU_TESS_COMBINE, (void(CALLBACK*)())TessCombineCallback);
    gluTessCallback(tess, GLU_TESS_ERROR, (void(CALLBACK*)())TessErrorCallback);
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, (void(CALLBACK*)())TessEdgeFlagCallback);
    gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, 0.0);
    return tess;
}

}  // namespace

namespace {

// Rewrites one group's polygons with the tessellator held in *tess, which
// is made when the first face of five or more vertices needs it (a group
// of triangles and quads never does); the caller deletes it.
void TessellateGroupWith(SurfaceGroup* group, GLUtesselator** held)
{
    GLUtesselator* tess = *held;
    gTessOutput = nullptr;
    gTessOutputTail = nullptr;
    SurfacePolygon* kept = nullptr;  // the old faces not moved to the output
    SurfacePolygon* keptTail = nullptr;
    SurfacePolygon* polygon = group->polygons;
    group->polygons = nullptr;
    while (polygon) {
        SurfacePolygon* next = polygon->next;
        const int32_t n = polygon->vertexCount;
        if (n <= 4 && polygon->vertices) {
            MoveSmallPolygon(polygon);
            polygon = next;
            continue;
        }
        keptTail = AppendPolygon(&kept, keptTail, polygon);
        if (n <= 4) {
            SurfacePolygon* copy = CopySmallPolygon(polygon);
            if (copy) AppendToOutput(copy);
            polygon = next;
            continue;
        }
        // Points that are not numbers would send the tessellator astray; such
        // a face is left out.
        if (!VerticesFinite(polygon) || (!tess && !(tess = *held = NewTessellator()))) {
            polygon = next;
            continue;
        }
        TessVertexRecord* records = (TessVertexRecord*)calloc((size_t)n, sizeof(TessVertexRecord));
        gluTessBeginPolygon(tess, nullptr);
        gluTessBeginContour(tess);
        if (records) {
            for (int32_t i = 0; i < n; i++) {
                records[i].source = polygon;
                records[i].index = i;
                records[i].vertex = polygon->vertices[i];
                GLdouble coords[3] = { polygon->vertices[i].x, polygon->vertices[i].y,
                                       polygon->vertices[i].z };
                gluTessVertex(tess, coords, &records[i]);
            }
        }
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
        free(records);
        if (gTessFallback) {
            // The clipper appends to the list it is given; the output's tail
            // is found again afterwards.
            gTessOutput = EarClipPolygon(polygon, gTessOutput);
            gTessOutputTail = nullptr;
            for (SurfacePolygon* t = gTessOutput; t; t = t->next) gTessOutputTail = t;
            gTessFallback = 0;
        }
        polygon = next;
    }
    if (gTessOutput) {
        FreeSurfacePolygonList(kept);
        group->polygons = gTessOutput;
    } else {
        group->polygons = kept;
    }
    gTessOutput = nullptr;
    gTessOutputTail = nullptr;
}

}  // namespace

void TessellatePolygon(SurfaceGroup* group)
{
    if (!group) return;
    GLUtesselator* tess = nullptr;
    TessellateGroupWith(group, &tess);
    if (tess) gluDeleteTess(tess);
}

void TessellateGroupChain(SurfaceGroup* first)
{
    GLUtesselator* tess = nullptr;
    for (SurfaceGroup* group = first; group; group = group->next) TessellateGroupWith(group, &tess);
    if (tess) gluDeleteTess(tess);
}

SurfacePolygon* SplitLadderPolygon(SurfacePolygon* polygon, SurfacePolygon* list)
{
    if (!polygon) return list;
    const int32_t n = polygon->vertexCount;
    if (n <= 4) return AppendSmallCopy(polygon, list);
    if (!polygon->vertices) return list;
    // The outline runs up one rail and back down the other: rung i joins
    // v[i], v[i + 1] on the way up to v[n - 2 - i], v[n - 1 - i] on the way
    // back. Flags 0, 1, 0, 1: the rails are outline, the rungs inner edges.
    static const int16_t kRungFlags[4] = { kTessOutlineEdge, kTessInnerEdge, kTessOutlineEdge,
                                           kTessInnerEdge };
    const MeshVertex* v = polygon->vertices;
    SurfacePolygon* tail = nullptr;
    for (int32_t i = 0; i <= n / 2 - 2; i++) {
        MeshVertex* quad = (MeshVertex*)malloc(4 * sizeof(MeshVertex));
        if (!quad) continue;
        quad[0] = v[i];
        quad[1] = v[i + 1];
        quad[2] = v[n - 2 - i];
        quad[3] = v[n - 1 - i];
        for (int k = 0; k < 4; k++) quad[k].flag = kRungFlags[k];
        SurfacePolygon* piece = NewSurfacePolygon(quad, 4, polygon->normal[0], polygon->normal[1],
                                                  polygon->normal[2]);
        if (!piece) {
            free(quad);
            continue;
        }
        tail = AppendPolygon(&list, tail, piece);
    }
    return list;
}

void RetessellateGroup(SurfaceGroup* group)
{
    if (!group || !group->polygons) return;
    SurfacePolygon* pieces = nullptr;
    if (group->sourceKind == kLadderSourceKind) {
        pieces = SplitLadderPolygon(group->polygons, nullptr);
    } else {
        for (SurfacePolygon* p = group->polygons; p; p = p->next) pieces = EarClipPolygon(p, pieces);
    }
    // A group whose polygons all came to nothing keeps them.
    if (!pieces) return;
    FreeSurfacePolygonList(group->polygons);
    group->polygons = pieces;
}
