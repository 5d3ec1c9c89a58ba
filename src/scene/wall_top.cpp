// Wall top profiles: the twelve top styles of a wall segment, as the height
// of a segment's top at either end.
#include "scene/scene.h"
#include "model/model.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// The wall point after this one; a closed wall's last point is followed by
// its first.
ObjectSegment* NextWallPoint(ObjectSegment* point)
{
    if (point->next) return point->next;
    DesignObject* wall = point->owner;
    if (wall && wall->closed && wall->firstSegment != point) return wall->firstSegment;
    return nullptr;
}

// The pitch of a shaped top as rise per unit run; 0 for a pitch that is not
// a positive number.
float RunPitch(float risePer12)
{
    return risePer12 > 0.0f && std::isfinite(risePer12) ? risePer12 / 12.0f : 0.0f;
}

// The segment's top style as built: values outside 1..11 are flat, and so
// are the sheds and shaped tops whose pitch is not positive (files and the
// host can carry 0, which the shaped tops would divide by).
int32_t EffectiveTopStyle(ObjectSegment* point)
{
    const int32_t style = SegmentTopStyle(point);
    if (style < 1 || style > 11) return 0;
    const bool pitchA = RunPitch(SegmentPitchA(point)) != 0.0f;
    const bool pitchB = RunPitch(SegmentPitchB(point)) != 0.0f;
    if (style == 1 && !pitchA && !pitchB) return 0;
    if ((style == 2 || style == 3) && !pitchA) return 0;
    if (style >= 4 && style <= 7 && (!pitchA || !pitchB)) return 0;
    if (style >= 8 && !pitchA) return 0;
    return style;
}

}  // namespace

float WallHeightAtSegmentEnd(ObjectSegment* point, int16_t which)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!point || !settings) return 0.0f;
    auto page = [settings](float inches) { return DesignToPageLength(inches, settings, 0); };
    const float base = page(SegmentBaseHeight(point));
    const bool start = which == 1;
    // The top of a shed at its high end: the segment's plan length times
    // the pitch over 12, above the base height.
    auto shedTop = [&]() {
        ObjectSegment* next = NextWallPoint(point);
        if (!next) return 0.0f;
        const float length =
            Distance2D(point->point[0], point->point[2], next->point[0], next->point[2]);
        return length * SegmentPitchA(point) / 12.0f + base;
    };
    switch (EffectiveTopStyle(point)) {
    case 2:
        return start ? base : shedTop();
    case 3:
        return start ? shedTop() : base;
    case 8:
    case 9:
        return start ? page(SegmentHeightC(point)) : base;
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
        return start ? base : page(SegmentHeightC(point));
    default:
        return base;
    }
}

namespace {

// A point of a top profile: distance s from the segment's start and height
// h above the face's bottom.
struct ProfilePoint {
    float s, h;
};

}  // namespace

bool RebuildWallFaceTop(SurfacePolygon* polygon, ObjectSegment* point, bool firstSide, float q,
                        DesignObject* wall, float* faceLength, float* referenceHeight)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!polygon || !polygon->vertices || polygon->vertexCount < 4 || !point || !settings)
        return false;
    auto page = [settings](float inches) { return DesignToPageLength(inches, settings, 0); };
    const MeshVertex c0 = polygon->vertices[0], c1 = polygon->vertices[1],
                     c2 = polygon->vertices[2], c3 = polygon->vertices[3];
    float L = 0.0f;
    const float angle = DistanceAndAngle(c0.x, c0.z, c3.x, c3.z, &L);
    const float hb = page(SegmentBaseHeight(point)) + q;
    const float hc = page(SegmentHeightC(point)) + q;
    const float hd = page(SegmentHeightD(point)) + q;
    const float pa = RunPitch(SegmentPitchA(point));
    const float pb = RunPitch(SegmentPitchB(point));
    const float base = hb;

    const int32_t style = EffectiveTopStyle(point);

    // The top points from the segment's start to its end, and H.
    ProfilePoint top[4];
    size_t count = 0;
    auto set = [&](std::initializer_list<ProfilePoint> points) {
        count = 0;
        for (const ProfilePoint& p : points) top[count++] = p;
    };
    float H = base;
    switch (style) {
    case 1: {
        // The apex where the two pitches meet, in (distance from corner 0,
        // height); heights and pitches at corner 0's end and corner 3's end.
        const float h0 = firstSide ? hc : hb, p0 = firstSide ? pb : pa;
        const float h3 = firstSide ? hb : hc, p3 = firstSide ? pa : pb;
        float ax = 0.0f, ah = 0.0f;
        IntersectLinesRounded(0.0f, h0, 100.0f, h0 + 100.0f * p0, L, h3, L - 100.0f,
                              h3 + 100.0f * p3, &ax, &ah);
        if (ax == kNoIntersection && ah == kNoIntersection) {
            // Parallel pitches meet nowhere: the top stays flat.
            set({ { 0, base }, { L, base } });
            break;
        }
        ax = std::fabs(ax);
        ah = std::fabs(ah);
        const float apexS = firstSide ? L - ax : ax;
        set({ { 0, hb }, { apexS, ah }, { L, hc } });
        H = ah;
        break;
    }
    case 2:
        H = hb + pa * L;
        set({ { 0, hb }, { L, H } });
        break;
    case 3:
        H = hb + pa * L;
        set({ { 0, H }, { L, hb } });
        break;
    case 4:
    case 5:
    case 6:
    case 7: {
        const float rise = (hd - hb) / pa, fall = (hd - hc) / pb;
        const float first = style == 4 || style == 5 ? rise : -rise;
        const float second = style == 4 || style == 6 ? L - fall : L + fall;
        set({ { 0, hb }, { first, hd }, { second, hd }, { L, hc } });
        H = hd;
        break;
    }
    case 8:
    case 9: {
        const float run = (hc - hb) / pa;
        set({ { 0, hc }, { style == 8 ? L - run : L + run, hc }, { L, hb } });
        H = hc;
        break;
    }
    case 10:
    case 11: {
        const float run = (hc - hb) / pa;
        set({ { 0, hb }, { style == 10 ? run : -run, hc }, { L, hc } });
        H = hc;
        break;
    }
    default:
        set({ { 0, base }, { L, base } });
        break;
    }

    const float hRef = H == 0.0f ? 1.0f : H;
    const float uLength = L == 0.0f ? 1.0f : L;
    // Flat tops in an elevation view hide their top edge, and their bottom
    // edge above the first floor.
    int16_t topFlag = 0, bottomFlag = 0;
    if (style == 0 && settings->elevationView != 0) {
        topFlag = kHiddenEdgeFlag;
        if (wall && wall->floor && strcmp(wall->floor->name, kFirstFloorName) != 0)
            bottomFlag = kHiddenEdgeFlag;
    }

    MeshVertex* v = (MeshVertex*)calloc(1, sizeof(MeshVertex));
    int32_t bytes = 0;
    bool ok = AppendMeshVertex(&v, c0.x, c0.y, c0.z, &bytes, 0, 0.0f, 1.0f) != 0;
    for (size_t i = 0; i < count && ok; i++) {
        // From corner 0 to corner 3: a first-side face runs from the
        // segment's end back to its start.
        const ProfilePoint& p = top[firstSide ? count - 1 - i : i];
        const float x = firstSide ? L - p.s : p.s;
        const bool overCorner0 = i == 0, overCorner3 = i + 1 == count;
        float px, pz;
        if (overCorner0) {
            px = c1.x;
            pz = c1.z;
        } else if (overCorner3) {
            px = c2.x;
            pz = c2.z;
        } else {
            float dx = 0.0f, dz = 0.0f;
            PolarOffset(angle, x, &dx, &dz);
            px = c0.x + dx;
            pz = c0.z + dz;
        }
        const float vCoord =
            (overCorner0 || overCorner3) && p.h != H ? 1.0f - p.h / hRef : 0.0f;
        const int16_t flag = overCorner0 ? topFlag : 0;
        ok = AppendMeshVertex(&v, px, c0.y - p.h, pz, &bytes, flag, x / uLength, vCoord) != 0;
    }
    if (ok) ok = AppendMeshVertex(&v, c3.x, c3.y, c3.z, &bytes, bottomFlag, 1.0f, 1.0f) != 0;
    if (!ok) {
        // The face keeps its panel corners.
        free(v);
        return false;
    }
    free(polygon->vertices);
    const int32_t n = bytes / kMeshVertexBytes;
    if (n < 3) {
        free(v);
        polygon->vertices = nullptr;
        polygon->vertexCount = 0;
    } else {
        polygon->vertices = v;
        polygon->vertexCount = n;
    }
    if (faceLength) *faceLength = L;
    if (referenceHeight) *referenceHeight = H;
    return n >= 3;
}
