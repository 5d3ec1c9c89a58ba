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

// ---- roof framing ------------------------------------------------------------
//
// A roof plane (kind 14) framed as trusses every 24 inches under its ridge,
// each a pair of top chords rising at the roof's pitch from the two eaves
// to the point above their middle, a bottom chord between the eaves and a
// king post; then the ridge and the hips its style gives it. The roof's
// four corners: C0 -> C1 runs along the ridge (one eave), C0 -> C3 across
// the span, C3 -> C2 is the other eave.

namespace {

// Members in scene units: 2.5 wide, 10.0 deep.
const float kMemberHalfWidth = 1.25f;
const float kMemberDepth = 10.0f;
// Inches between trusses, on centres.
const float kTrussSpacing = 24.0f;


Vec3 Lerp(const Vec3& a, const Vec3& b, float t)
{
    return Vec3{ a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t };
}

bool Finite(const Vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void BuildFramingMember(const float* p1, const float* p2, DesignObject* owner, uint8_t header)
{
    if (!p1 || !p2 || !owner) return;
    BuildBox(Vec3{ p1[0], p1[1], p1[2] }, Vec3{ p2[0], p2[1], p2[2] }, kMemberHalfWidth, 0.0f,
             kMemberDepth, owner, header ? FaceStyle::kHeader : FaceStyle::kLumber);
}

void BuildTrussWeb(float angle, const float* bottom, const float* top, DesignObject* owner)
{
    if (!bottom || !top || !owner) return;
    // A stud turned to stand in the truss's plane: 10.0 across the span,
    // 2.5 along the ridge, centred on the truss.
    const Vec3 b = Toward(Vec3{ bottom[0], bottom[1], bottom[2] }, angle, -kMemberHalfWidth);
    const Vec3 t = Toward(Vec3{ top[0], top[1], top[2] }, angle, -kMemberHalfWidth);
    const float q1[3] = { b.x, b.y, b.z }, q2[3] = { t.x, t.y, t.z };
    BuildStud(angle, q1, q2, owner);
}

void BuildRoofTruss(const float* eaveA, const float* eaveB, float pitch, DesignObject* roof)
{
    if (!eaveA || !eaveB || !roof) return;
    const Vec3 a{ eaveA[0], eaveA[1], eaveA[2] }, b{ eaveB[0], eaveB[1], eaveB[2] };
    float span = 0.0f;
    const float across = PlanAngle(a, b, &span);
    const float rise = pitch / 12.0f * span / 2.0f;
    const Vec3 apex = Raised(Lerp(a, b, 0.5f), rise);
    float top[3];
    ToArray(apex, top);
    BuildFramingMember(eaveA, top, roof, 0);
    BuildFramingMember(eaveB, top, roof, 0);
    BuildFramingMember(eaveA, eaveB, roof, 0);
    // The king post stands on the bottom chord up to the chords' meeting,
    // where there is room for it.
    if (rise > kMemberDepth) {
        float foot[3];
        ToArray(Raised(Lerp(a, b, 0.5f), kMemberDepth), foot);
        BuildTrussWeb(across + kQuarterTurn, foot, top, roof);
    }
}

void GenerateRoofFraming(DesignObject* roof)
{
    if (!roof || roof->kind != kKindRoof || !CurrentDesignSettings()) return;
    ObjectSegment* s[4];
    ObjectSegment* at = roof->firstSegment;
    for (ObjectSegment*& corner : s) {
        if (!at) return;
        corner = at;
        at = at->next;
    }
    const Vec3 c0 = PointOf(s[0], 0.0f), c1 = PointOf(s[1], 0.0f);
    const Vec3 c2 = PointOf(s[2], 0.0f), c3 = PointOf(s[3], 0.0f);
    const float pitch = roof->lineWidth;
    if (!Finite(c0) || !Finite(c1) || !Finite(c2) || !Finite(c3) || !std::isfinite(pitch)) return;

    float span = 0.0f, length = 0.0f;
    PlanAngle(c0, c3, &span);
    const float along = PlanAngle(c0, c1, &length);
    const float run = span / 2.0f;
    const float rise = pitch / 12.0f * run;

    // The ridge's ends along C0 -> C1 by the style: a hip end pulls its end
    // in by the run, a connector pushes it out beyond the roof.
    const int32_t style = roof->material;
    float start = 0.0f, end = length;
    bool ridge = style >= kRoofHip && style <= kRoofCrossConnector;
    bool startHip = style == kRoofHip || style == kRoofHipGable;
    bool farHip = style == kRoofHip || style == kRoofHipConnector;
    if (startHip) start = run;
    else if (style == kRoofGableConnector || style == kRoofHipConnector
             || style == kRoofCrossConnector)
        start = -run;
    if (farHip) end = length - run;
    else if (style == kRoofCrossConnector) end = length + run;

    // Trusses stand under the ridge, within the roof's length: at both ends
    // of that stretch and every 24 inches between.
    const float from = start > 0.0f ? start : 0.0f;
    const float to = end < length ? end : length;
    const float spacing = ScenePageLength(kTrussSpacing);
    if (length > 0.0f && to >= from && spacing > 0.0f) {
        const double count = std::trunc((double)(to - from) / spacing + 0.5);
        if (std::isfinite(count) && count <= kMostStuds) {
            auto truss = [&](float t) {
                float a[3], b[3];
                ToArray(Lerp(c0, c1, t / length), a);
                ToArray(Lerp(c3, c2, t / length), b);
                BuildRoofTruss(a, b, pitch, roof);
            };
            truss(from);
            const int32_t m = (int32_t)count;
            for (int32_t i = 1; i < m; i++) truss(from + i * spacing);
            if (to > from) truss(to);
        }
    }

    // The ridge runs between its ends above the middle of the span; each hip
    // from a corner up to its ridge end.
    const Vec3 r0 = Raised(Toward(Lerp(c0, c3, 0.5f), along, start), rise);
    const Vec3 r1 = Raised(Toward(Lerp(c1, c2, 0.5f), along, end - length), rise);
    float ridgeStart[3], ridgeEnd[3];
    ToArray(r0, ridgeStart);
    ToArray(r1, ridgeEnd);
    if (ridge) BuildFramingMember(ridgeStart, ridgeEnd, roof, 1);
    float corner[3];
    if (startHip) {
        for (const Vec3* c : { &c0, &c3 }) {
            ToArray(*c, corner);
            BuildFramingMember(corner, ridgeStart, roof, 1);
        }
    }
    if (farHip) {
        for (const Vec3* c : { &c1, &c2 }) {
            ToArray(*c, corner);
            BuildFramingMember(corner, ridgeEnd, roof, 1);
        }
    }
}
