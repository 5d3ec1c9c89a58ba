// Wall framing: in the framing phase a wall shows, section by section, its
// bottom plate, studs at the stud spacing, top plate, and around each door
// and window a rough sill, a header and cripple studs; exterior walls on a
// base offset stand on a grey base strip. Every face of every member is a
// surface group of its own.
#include "scene/scene.h"
#include "model/model.h"
#include "model/kind_records.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

// Member cross-sections in scene units, as they stand.
const float kStudHalfWidth = 5.0f;
const float kStudDepth = 2.5f;
const float kPlateThickness = 2.5f;
const float kHeaderHalfWidth = 3.0f;
const float kQuarterTurn = 1.5707964f;
// Inches.
const float kHeaderDepth = 12.0f;
const float kDefaultStudSpacing = 16.0f;
const float kSmallestStudSpacing = 6.0f;
// A stud run of more studs than this comes from a damaged length or
// spacing: it is not built.
const double kMostStuds = 10000.0;

const int32_t kLumberTexture = 2202;
const int32_t kHeaderTexture = 2203;
const uint16_t kWhite[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
const uint16_t kSteel[3] = { 0xD8D8, 0xE4E4, 0xF0F0 };
const uint16_t kGrey[3] = { 0xC0C0, 0xC0C0, 0xC0C0 };

struct Vec3 {
    float x, y, z;
};

Vec3 PointOf(const ObjectSegment* s, float drop)
{
    return Vec3{ s->point[0], s->point[1] - drop, s->point[2] };
}

Vec3 Raised(Vec3 p, float h)
{
    p.y -= h;
    return p;
}

// The point moved in the plan by `distance` in the direction `angle`.
Vec3 Toward(Vec3 p, float angle, float distance)
{
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(angle, distance, &dx, &dz);
    p.x += dx;
    p.z += dz;
    return p;
}

float PlanAngle(const Vec3& p, const Vec3& q, float* length = nullptr)
{
    float d = 0.0f;
    const float angle = DistanceAndAngle(p.x, p.z, q.x, q.z, &d);
    if (length) *length = d;
    return angle;
}

enum class FaceStyle { kLumber, kHeader, kGrey };

// One face of a member: its own group with one quad, attached for the wall.
void AddFace(const Vec3& c0, const Vec3& c1, const Vec3& c2, const Vec3& c3, DesignObject* wall,
             FaceStyle style, bool vertical)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!wall || !settings) return;
    SurfaceGroup* group = NewSurfaceGroup();
    if (!group) return;
    gCurrentGroup3D = group;
    float su, sv;
    static const float kLumberUV[4][2] = { { 0, 1 }, { 0, 0 }, { 1, 0 }, { 1, 1 } };
    static const float kBlockUV[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
    const float (*uv)[2] = kLumberUV;
    if (style == FaceStyle::kLumber) {
        su = Distance2D(c0.x, c0.z, c3.x, c3.z);
        sv = vertical ? Distance2D(c0.x, c0.y, c1.x, c1.y) : Distance2D(c0.x, c0.z, c1.x, c1.z);
    } else {
        su = Distance2D(c0.x, c0.z, c1.x, c1.z);
        sv = Distance2D(c0.x, c0.y, c3.x, c3.y);
        uv = kBlockUV;
    }
    MeshVertex* v = (MeshVertex*)malloc(4 * sizeof(MeshVertex));
    const Vec3* corners[4] = { &c0, &c1, &c2, &c3 };
    if (v) {
        for (int i = 0; i < 4; i++)
            v[i] = MeshVertex{ corners[i]->x, corners[i]->y, corners[i]->z, 0, uv[i][0],
                               uv[i][1] };
        const uint16_t* colour = kGrey;
        int32_t material = 0;
        if (style != FaceStyle::kGrey) {
            const bool steel = settings->framingMaterial != 0;
            colour = steel ? kSteel : kWhite;
            material = steel ? 0 : (style == FaceStyle::kHeader ? kHeaderTexture : kLumberTexture);
        }
        for (int i = 0; i < 3; i++) group->colorA[i] = group->colorB[i] = colour[i];
        for (SurfaceMaterialSet* set : { &group->firstSet, &group->secondSet }) {
            set->material = material;
            if (material != 0) TexRepeatForMaterial(material, su, sv, &set->scale[0], &set->scale[1]);
        }
        group->drawClass = kDrawFramingMember;
        float nx, ny, nz, d;
        PlaneFromThreePoints(c0.x, c0.y, c0.z, c1.x, c1.y, c1.z, c2.x, c2.y, c2.z, &nx, &ny, &nz,
                             &d);
        if (!AddSurfacePolygon(v, 4, nx, ny, nz, group)) free(v);
    } else {
        free(v);
    }
    if (!group->polygons || !AttachSurfaceGroup(group, wall)) FreeSurfaceGroup(group);
    gCurrentGroup3D = nullptr;
}

// A box along the plan line p1-p2 from its points' y up by `lift` to
// `lift + depth`, `half` wide to either side; its two ends stay open.
void BuildBox(const Vec3& p1, const Vec3& p2, float half, float lift, float depth,
              DesignObject* wall, FaceStyle style)
{
    const float angle = PlanAngle(p1, p2);
    const Vec3 l1 = Toward(p1, angle + kQuarterTurn, half), l2 = Toward(p2, angle + kQuarterTurn, half);
    const Vec3 r1 = Toward(p1, angle - kQuarterTurn, half), r2 = Toward(p2, angle - kQuarterTurn, half);
    const float top = lift + depth;
    AddFace(Raised(l1, lift), Raised(l2, lift), Raised(r2, lift), Raised(r1, lift), wall, style,
            false);
    AddFace(Raised(r1, lift), Raised(r2, lift), Raised(r2, top), Raised(r1, top), wall, style,
            false);
    AddFace(Raised(l1, lift), Raised(l2, lift), Raised(l2, top), Raised(l1, top), wall, style,
            false);
    AddFace(Raised(l1, top), Raised(l2, top), Raised(r2, top), Raised(r1, top), wall, style,
            false);
}

}  // namespace

void BuildPlate(const float* p1, const float* p2, DesignObject* wall)
{
    if (!p1 || !p2 || !wall) return;
    BuildBox(Vec3{ p1[0], p1[1], p1[2] }, Vec3{ p2[0], p2[1], p2[2] }, kStudHalfWidth, 0.0f,
             kPlateThickness, wall, FaceStyle::kLumber);
}

void BuildHeaderBlock(const float* p1, const float* p2, float lift, float depth,
                      DesignObject* wall)
{
    if (!p1 || !p2 || !wall) return;
    BuildBox(Vec3{ p1[0], p1[1], p1[2] }, Vec3{ p2[0], p2[1], p2[2] }, kHeaderHalfWidth, lift,
             depth, wall, FaceStyle::kHeader);
}

void BuildBaseBlock(const float* p1, const float* p2, float lift, float depth, DesignObject* wall)
{
    if (!p1 || !p2 || !wall) return;
    BuildBox(Vec3{ p1[0], p1[1], p1[2] }, Vec3{ p2[0], p2[1], p2[2] }, kHeaderHalfWidth, lift,
             depth, wall, FaceStyle::kGrey);
}

void BuildStud(float angle, const float* q1, const float* q2, DesignObject* wall)
{
    if (!q1 || !q2 || !wall) return;
    const Vec3 a{ q1[0], q1[1], q1[2] }, b{ q2[0], q2[1], q2[2] };
    const float left = angle + kQuarterTurn, right = angle - kQuarterTurn;
    const Vec3 al = Toward(a, left, kStudHalfWidth), bl = Toward(b, left, kStudHalfWidth);
    const Vec3 ar = Toward(a, right, kStudHalfWidth), br = Toward(b, right, kStudHalfWidth);
    const Vec3 alf = Toward(al, angle, kStudDepth), blf = Toward(bl, angle, kStudDepth);
    const Vec3 arf = Toward(ar, angle, kStudDepth), brf = Toward(br, angle, kStudDepth);
    AddFace(al, bl, br, ar, wall, FaceStyle::kLumber, true);
    AddFace(ar, br, brf, arf, wall, FaceStyle::kLumber, true);
    AddFace(al, bl, blf, alf, wall, FaceStyle::kLumber, true);
    AddFace(alf, blf, brf, arf, wall, FaceStyle::kLumber, true);
}

void BuildStudRun(const float* p1, const float* p2, float bottomY, float topY, DesignObject* wall,
                  uint8_t first, uint8_t last)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!p1 || !p2 || !wall || !settings) return;
    // The wall's own spacing, or the design's default below 6 inches; a
    // spacing that is not a positive length takes 16 inches.
    float inches = WallStudSpacing(wall) >= kSmallestStudSpacing ? WallStudSpacing(wall)
                                                                   : settings->studSpacing;
    float spacing = ScenePageLength(inches);
    if (!(spacing > 0.0f) || !std::isfinite(spacing)) spacing = ScenePageLength(kDefaultStudSpacing);
    const Vec3 a{ p1[0], p1[1], p1[2] }, b{ p2[0], p2[1], p2[2] };
    float length = 0.0f;
    const float angle = PlanAngle(a, b, &length);
    const double count = std::trunc((double)length / spacing + 0.5);
    if (!std::isfinite(count) || count > kMostStuds) return;
    const int32_t m = count < 0.0 ? 0 : (int32_t)count;
    auto stud = [&](const Vec3& at) {
        const float q1[3] = { at.x, bottomY, at.z }, q2[3] = { at.x, topY, at.z };
        BuildStud(angle, q1, q2, wall);
    };
    if (first) stud(a);
    for (int32_t i = 1; i < m; i++) stud(Toward(a, angle, i * spacing));
    if (last) stud(b);
}

namespace {

void ToArray(const Vec3& p, float* out)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// Plates, studs and openings of one section from s to n.
void FrameSection(DesignObject* wall, ObjectSegment* s, ObjectSegment* n, float e, float d,
                  bool withOpenings)
{
    const float h = ScenePageLength(SegmentBaseHeight(s));
    const float f = ScenePageLength(SegmentElevation(s));
    const float yb = s->point[1] - (e + f);
    const Vec3 start = PointOf(s, e + f);
    const Vec3 end = PointOf(n, e + f);
    const float angle = PlanAngle(start, end);
    float k[3], endAt[3];
    ToArray(start, k);
    ToArray(end, endAt);

    if (withOpenings) {
        DoorWindowType* head = SortOpeningsOfSection(wall, s, true);
        for (DoorWindowType* r = head; r; r = r->nextOpening) {
            if (r->kind != kKindDoor && r->kind != kKindWindow) continue;
            const float el = r->elevation, oh = r->height, w = r->width;
            float c[3], a[3];
            ToArray(Toward(start, angle, r->centreOffset - w / 2.0f), c);
            ToArray(Toward(start, angle, r->centreOffset + w / 2.0f), a);
            BuildStudRun(k, c, yb - kPlateThickness, yb - h, wall, 1, 1);
            BuildPlate(k, a, wall);
            float cs[3] = { c[0], c[1] - el, c[2] }, as[3] = { a[0], a[1] - el, a[2] };
            BuildPlate(cs, as, wall);
            if (h - (el + oh) > d) {
                BuildHeaderBlock(c, a, el + oh, d, wall);
                BuildStudRun(c, a, yb - kPlateThickness, yb - el, wall, 0, 0);
                BuildStudRun(c, a, yb - (el + oh + d), yb - h, wall, 0, 0);
            } else {
                BuildHeaderBlock(c, a, el + oh, h - (el + oh), wall);
                BuildStudRun(c, a, yb - kPlateThickness, yb - el, wall, 0, 0);
            }
            k[0] = a[0];
            k[1] = a[1];
            k[2] = a[2];
        }
        ReleaseOpeningList(head);
    }
    BuildPlate(k, endAt, wall);
    BuildStudRun(k, endAt, yb - kPlateThickness, yb - h, wall, 1, 1);
    float topStart[3], topEnd[3];
    ToArray(PointOf(s, e + f + h), topStart);
    ToArray(PointOf(n, e + f + h), topEnd);
    BuildPlate(topStart, topEnd, wall);
    if (e > 0.0f && wall->subkind == kSubkindExteriorWall && (wall->planMask & kPlanFoundation)) {
        float baseStart[3], baseEnd[3];
        ToArray(start, baseStart);
        ToArray(end, baseEnd);
        BuildBaseBlock(baseStart, baseEnd, -e, e, wall);
    }
}

}  // namespace

void GenerateWallFraming(DesignObject* wall)
{
    if (!wall || !CurrentDesignSettings()) return;
    const float e = ScenePageLength(ObjectHeightValue(wall));
    const float d = ScenePageLength(kHeaderDepth);
    ObjectSegment* first = wall->firstSegment;
    int32_t points = 0;
    for (ObjectSegment* s = first; s; s = s->next) points++;
    const bool withOpenings = wall->firstChild != nullptr;
    if (!withOpenings && points < 2) return;
    for (ObjectSegment* s = first; s; s = s->next) {
        ObjectSegment* n = s->next ? s->next : (wall->closed && s != first ? first : nullptr);
        if (!n) break;
        FrameSection(wall, s, n, e, d, withOpenings);
    }
}
