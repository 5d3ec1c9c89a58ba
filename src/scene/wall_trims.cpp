// Wall trims: base trim, library panelling, wainscot and crown bands along
// a wall face, and custom trim profiles swept along it, as child groups of
// the face that keep its trim-record link.
#include "scene/scene.h"
#include "model/model.h"
#include "openings/openings.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

// Turns the trim choices of one wall side into surface groups hung under gCurrentGroup3D.
// BuildWallTrims measures the face between its corners 0 and 3, reads the base word and then the
// crown word of the side record, and picks a flat band, a framed panel or swept custom profiles.
// Band and panel heights travel through the two globals here, so they must be set before
// BuildTrimBand or BuildLibraryPanel runs. Those two make a group, add quads, set the texture
// scale and attach it, and a group left without polygons is freed. Up is negative y throughout.
float gTrimBandHeight = 0.0f;
float gLibraryPanelHeight = 0.0f;

namespace {

// Offsets in front of the face, in scene units as they stand.
const float kBandOffset = 0.75f;
const float kRailOffset = 1.9f;
// Stiles stand 0.01 in front of the rails, so that where a stile crosses a middle rail their front
// faces do not share one plane.
const float kStileOffset = 1.91f;
// A quarter turn in radians; added to the direction along the face it gives the direction square
// to it.
const float kQuarterTurn = 1.5707964f;
// Library panel members, inches.
const float kPanelFrame = 4.0f;
// Rail and stile spacings are nominal: MemberCount rounds to a whole number of members, which are
// then spread evenly over the span.
const float kRailSpacing = 12.0f;
const float kStileSpacing = 18.0f;
// More members than this on one face mean a damaged length: none are built.
const double kMostMembers = 10000.0;

// One size choice. The metric size is a round number of its own, not the converted English one: 36
// inches pairs with 90 cm, not 91.44.
struct TrimSize {
    int32_t bit;
    float english, metric;
};

// Size bits in test order with their sizes (inches, centimetres).
const TrimSize kBaseTrimSizes[] = { { 0x8, 3, 8 }, { 0x10, 4, 10 }, { 0x20, 6, 15 },
                                    { 0x40, 8, 20 } };
const TrimSize kPanelSizes[] = { { 0x80, 36, 90 }, { 0x100, 42, 105 }, { 0x200, 48, 120 },
                                 { 0x400, 60, 150 } };
// The same sizes as the panels but on other bits, so a wainscot word must be looked up in this
// table and not in kPanelSizes.
const TrimSize kWainscotSizes[] = { { 0x1000, 36, 90 }, { 0x2000, 42, 105 }, { 0x4000, 48, 120 },
                                    { 0x8000, 60, 150 } };

// The size of a trim word in inches: the first size bit found, else the
// default; metric designs give centimetres.
template <size_t N>
float TrimSizeInches(int32_t word, const TrimSize (&sizes)[N], float english, float metric)
{
    // The table order decides when several bits are set: 0x18 against the base sizes gives 3
    // inches, since 0x8 is tested before 0x10.
    for (const TrimSize& size : sizes) {
        if (word & size.bit) {
            english = size.english;
            metric = size.metric;
            break;
        }
    }
    const DesignSettings* settings = CurrentDesignSettings();
    // Unit system 4 selects the metric column, and the result is still in inches: 10 cm becomes
    // about 3.94. Without settings the English size is used.
    return settings && settings->unitSystem == 4 ? CentimetresToInches(metric) : english;
}

// A point of a face: a corner moved in the plan and raised by `level`
// above the corner's bottom.
struct FacePoint {
    float x, y, z;
};

FacePoint Moved(const MeshVertex& corner, float dx, float dz, float level)
{
    // Subtracting the level raises the point, because y decreases upwards.
    return FacePoint{ corner.x + dx, corner.y - level, corner.z + dz };
}

void Offset(float angle, float distance, float* dx, float* dz)
{
    PolarOffset(angle, distance, dx, dz);
}

// Appends a quad of four face points with their texture coordinates; false
// when the vertex block cannot be had (nothing is added then).
bool AddQuad(SurfaceGroup* group, const FacePoint* p, const float (*uv)[2], const float* normal)
{
    MeshVertex* v = (MeshVertex*)malloc(4 * sizeof(MeshVertex));
    if (!v) return false;
    for (int i = 0; i < 4; i++)
        v[i] = MeshVertex{ p[i].x, p[i].y, p[i].z, 0, uv[i][0], uv[i][1] };
    if (!AddSurfacePolygon(v, 4, normal[0], normal[1], normal[2], group)) free(v);
    return true;
}

// For corners given as low, high, high, low: u runs from 0 at the first pair to 1 at the second,
// and v from 1 at the bottom to 0 at the top.
const float kFrontUV[4][2] = { { 0, 1 }, { 0, 0 }, { 1, 0 }, { 1, 1 } };
const float kUndersideUV[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
const float kSideUV[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
const float kNoNormal[3] = { 0, 0, 0 };

// A trim group of the face: its elevation, trim-record link and source
// kind, with both material sets from one finish of the side record.
SurfaceGroup* NewTrimGroup(WallSideRecord* record, int finish, int16_t sourceKind,
                           float elevation)
{
    SurfaceGroup* group = NewSurfaceGroup();
    if (!group) return nullptr;
    group->elevation = elevation;
    group->trimRecordLink = gCurrentGroup3D->trimRecordLink;
    group->sourceKind = sourceKind;
    for (SurfaceMaterialSet* set : { &group->firstSet, &group->secondSet }) {
        set->material = record->materials[finish];
        set->repeat[0] = record->repeats[finish][0];
        set->repeat[1] = record->repeats[finish][1];
        // The links point into the side record itself, while material and repeats are also copied,
        // so the record must outlive any use of the links.
        set->materialLink = &record->materials[finish];
        set->repeatLink = record->repeats[finish];
        set->colorLink = (uint16_t*)record->colors[finish];
    }
    for (int i = 0; i < 3; i++)
        group->colorA[i] = group->colorB[i] = (uint16_t)record->colors[finish][i];
    return group;
}

void ScaleTrimGroup(SurfaceGroup* group, float width, float height)
{
    // Testing the first set is enough, since NewTrimGroup gives both sets the same material.
    if (group->firstSet.material == 0) return;
    for (SurfaceMaterialSet* set : { &group->firstSet, &group->secondSet })
        TexRepeatForMaterial(set->material, width, height, &set->scale[0], &set->scale[1]);
}

// Ends the caller's ownership either way: the group becomes a child of the current group or is
// freed, so it must not be touched afterwards.
void AttachTrimGroup(SurfaceGroup* group)
{
    if (!group->polygons || !AddSurfaceGroupChild(group, gCurrentGroup3D)) FreeSurfaceGroup(group);
}

// A count of members over a span: trunc(span / spacing + 0.5), at least 2;
// 0 when the span is not a number or absurdly long.
int32_t MemberCount(float span, float spacing)
{
    // A span of 38 at spacing 12 gives 3.17 + 0.5, cut to 3. Working in double and testing the
    // range first keeps the later cast to int32_t within its limits.
    const double count = std::trunc((double)span / spacing + 0.5);
    if (!std::isfinite(count) || count > kMostMembers) return 0;
    // At least two members keep the callers' division by count - 1 away from zero.
    return count < 2.0 ? 2 : (int32_t)count;
}

}  // namespace

// Builds one quad from corner 3 to corner 0, kBandOffset in front of the face. The height comes
// from gTrimBandHeight, and the source kind chooses both the finish and whether the band sits at
// the bottom or the top.
void BuildTrimBand(WallSideRecord* record, SurfacePolygon* face, float angle, float length,
                   const MeshVertex* corner3, const MeshVertex* corner0, float base, float q,
                   float elevation, int16_t sourceKind)
{
    if (!record || !face || !corner3 || !corner0 || !CurrentDesignSettings() || !gCurrentGroup3D) return;
    const float h = ScenePageLength(gTrimBandHeight);
    const int finish = sourceKind == kSourceTrim ? kFinishBaseTrim
        : sourceKind == kSourceCrown             ? kFinishCrown
                                                 : kFinishWainscot;
    SurfaceGroup* group = NewTrimGroup(record, finish, sourceKind, elevation);
    if (!group) return;
    float ox = 0.0f, oz = 0.0f;
    Offset(angle + kQuarterTurn, kBandOffset, &ox, &oz);
    // A crown hangs down from the top and the other bands rise from q: with q 0, base 96 and h 6
    // the crown spans 90 to 96, a base trim 0 to 6.
    const float low = sourceKind == kSourceCrown ? q + base - h : q;
    const float high = sourceKind == kSourceCrown ? q + base : q + h;
    const FacePoint p[4] = { Moved(*corner3, ox, oz, low), Moved(*corner3, ox, oz, high),
                             Moved(*corner0, ox, oz, high), Moved(*corner0, ox, oz, low) };
    // The result can be ignored: if the quad fails the group has no polygons, and AttachTrimGroup
    // frees it.
    AddQuad(group, p, kFrontUV, face->normal);
    ScaleTrimGroup(group, length, h);
    AttachTrimGroup(group);
}

// Builds up to three sibling groups: the back panel, the rails and the stiles. A failed quad frees
// its own group and ends the build, but groups already attached stay.
void BuildLibraryPanel(WallSideRecord* record, SurfacePolygon* face, float angle, float length,
                       const MeshVertex* corner3, const MeshVertex* corner0, float q,
                       float elevation, int16_t sourceKind)
{
    if (!record || !face || !corner3 || !corner0 || !CurrentDesignSettings() || !gCurrentGroup3D) return;
    const float f = ScenePageLength(kPanelFrame);
    const float H = ScenePageLength(gLibraryPanelHeight);
    const float r = ScenePageLength(kRailSpacing);
    const float t = ScenePageLength(kStileSpacing);
    const MeshVertex& c3 = *corner3;
    const MeshVertex& c0 = *corner0;

    // The panel behind the rails and stiles.
    if (SurfaceGroup* panel = NewTrimGroup(record, kFinishPanel, sourceKind, elevation)) {
        float ox = 0.0f, oz = 0.0f;
        Offset(angle + kQuarterTurn, kBandOffset, &ox, &oz);
        // The panel fills only the height between the bottom and top rails, so it starts and stops
        // one frame width inside H.
        const FacePoint p[4] = { Moved(c3, ox, oz, q + f), Moved(c3, ox, oz, q + H - f),
                                 Moved(c0, ox, oz, q + H - f), Moved(c0, ox, oz, q + f) };
        if (!AddQuad(panel, p, kFrontUV, face->normal)) {
            FreeSurfaceGroup(panel);
            return;
        }
        ScaleTrimGroup(panel, length, H);
        AttachTrimGroup(panel);
    }

    // Rails from the floor level up to H.
    const int32_t rails = MemberCount(H - f, r);
    if (rails == 0) return;
    if (SurfaceGroup* group = NewTrimGroup(record, kFinishRail, sourceKind, elevation)) {
        // Dividing by the gaps puts the last rail's top exactly at H: for H 42 and f 4, three
        // rails start at 0, 19 and 38, and the last ends at 42.
        const float step = (H - f) / (rails - 1);
        float ox = 0.0f, oz = 0.0f;
        Offset(angle + kQuarterTurn, kRailOffset, &ox, &oz);
        for (int32_t i = 0; i < rails; i++) {
            const float b = i * step;
            const FacePoint front[4] = { Moved(c3, ox, oz, q + b), Moved(c3, ox, oz, q + b + f),
                                         Moved(c0, ox, oz, q + b + f), Moved(c0, ox, oz, q + b) };
            bool ok = AddQuad(group, front, kFrontUV, face->normal);
            // The lower and upper faces of the rail, running from its front back to the wall
            // plane, give it thickness.
            for (float level : { b, b + f }) {
                const FacePoint side[4] = { Moved(c3, ox, oz, q + level), Moved(c3, 0, 0, q + level),
                                            Moved(c0, 0, 0, q + level),
                                            Moved(c0, ox, oz, q + level) };
                // Once one quad has failed no more are tried for this rail, and the whole group is
                // dropped below.
                ok = ok && AddQuad(group, side, kUndersideUV, kNoNormal);
            }
            if (!ok) {
                FreeSurfaceGroup(group);
                return;
            }
        }
        ScaleTrimGroup(group, length, f);
        AttachTrimGroup(group);
    }

    // Stiles from corner 0 along the face to its length.
    const int32_t stiles = MemberCount(length - f, t);
    if (stiles == 0) return;
    if (SurfaceGroup* group = NewTrimGroup(record, kFinishPanel, sourceKind, elevation)) {
        // For a length of 120 and f 4 the span of 116 gives six stiles, 23.2 apart; the last
        // starts at 116 and ends at 120.
        const float step = (length - f) / (stiles - 1);
        float ox = 0.0f, oz = 0.0f;
        Offset(angle + kQuarterTurn, kStileOffset, &ox, &oz);
        // Gives a point s along the face from corner 0, shifted by dx and dz. It adds q itself, so
        // callers pass levels measured from the panel's bottom.
        auto along = [&](float s, float dx, float dz, float level) {
            float ax = 0.0f, az = 0.0f;
            Offset(angle, s, &ax, &az);
            return Moved(c0, ax + dx, az + dz, q + level);
        };
        for (int32_t j = 0; j < stiles; j++) {
            const float a = j * step;
            // Stiles run between the bottom and top rails, from f to H - f, and cross any rails in
            // between.
            const FacePoint front[4] = { along(a, ox, oz, f), along(a, ox, oz, H - f),
                                         along(a + f, ox, oz, H - f), along(a + f, ox, oz, f) };
            bool ok = AddQuad(group, front, kFrontUV, face->normal);
            for (float s : { a, a + f }) {
                const FacePoint side[4] = { along(s, 0, 0, f), along(s, 0, 0, H - f),
                                            along(s, ox, oz, H - f), along(s, ox, oz, f) };
                ok = ok && AddQuad(group, side, kSideUV, kNoNormal);
            }
            if (!ok) {
                FreeSurfaceGroup(group);
                return;
            }
        }
        ScaleTrimGroup(group, f, H - 2 * f);
        AttachTrimGroup(group);
    }
}

// Sweeps the record's own profile objects, objectA low on the wall and objectB at its top,
// skipping a null one. It works on a duplicate, so the flattening and moving leave the stored
// profile as it was.
void BuildCustomTrimProfiles(const MeshVertex* corner3, const MeshVertex* corner0, float angle,
                             float q, float baseHeight, float elevation, uint8_t side,
                             WallSideRecord* record)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!corner3 || !corner0 || !record || !settings || !gCurrentGroup3D || !gCurrentObject3D)
        return;
    const float b = ScenePageLength(baseHeight);
    const float e = ScenePageLength(elevation);
    const float start[3] = { corner3->x, corner3->y, corner3->z };
    const float end[3] = { corner0->x, corner0->y, corner0->z };
    for (int which = 0; which < 2; which++) {
        DesignObject* profile = which == 0 ? record->objectA : record->objectB;
        if (!profile) continue;
        DesignObject* copy = DuplicateObject(profile, nullptr, nullptr, nullptr, 0, kDuplicateCopy);
        if (!copy) continue;
        // Curved spans are flattened at the trim's own curve steps.
        const int16_t curveSteps = settings->curveSteps;
        // The step count is swapped in the shared design settings just for the flattening and put
        // back at once, so that later code sees the design's own value.
        settings->curveSteps = (int16_t)TrimCurveSteps(settings);
        FlattenCurvedSegments(copy);
        settings->curveSteps = curveSteps;
        UpdateObjectBounds(copy);
        // Read after UpdateObjectBounds, because flattening can change the outline's extent.
        const float depth = copy->worldBox[kWorldMaxZ] - copy->worldBox[kWorldMinZ];
        // The lift is subtracted from each point's third coordinate. With q and e 0, a depth of 4
        // puts coordinates 0 to 4 at y -4 to 0, standing on the base; for objectB with b 96,
        // coordinate 0 lands at -96, the top.
        const float lift = which == 0 ? depth + q + e : e + b + q;
        MoveObjectToOrigin(copy);
        std::vector<float> points;
        float lowest = 0.0f, highest = 0.0f;
        int32_t count = 0;
        // Stopping at segmentCount as well as at a null link ends the walk even if the segments
        // form a ring.
        for (ObjectSegment* s = copy->firstSegment; s && count < copy->segmentCount;
             s = s->next, count++) {
            // The second side mirrors the profile and turns it the opposite way.
            float x = side == 0 ? s->point[0] : -s->point[0];
            const float y = s->point[2] - lift;
            float z = s->point[1];
            RotatePointAbout(&x, &z, 0.0f, 0.0f,
                             side == 0 ? angle + kQuarterTurn : angle - kQuarterTurn);
            // The first point seeds both limits, so the starting zeros never count as part of the
            // profile's height.
            if (count == 0 || y < lowest) lowest = y;
            if (count == 0 || y > highest) highest = y;
            points.push_back(x);
            points.push_back(y);
            points.push_back(z);
        }
        if (count > 0)
            BuildTrimMeshPolygons(record, start, end, points.data(), count, highest - lowest,
                                  which);
        FreeDesignObject(copy);
    }
}

// Entry point for one side of a wall. The face needs at least four vertices, as corners 0 and 3
// are read; the angle runs from corner 0 to corner 3, the direction in which the stiles are laid
// out.
void BuildWallTrims(SurfacePolygon* face, ObjectSegment* point, bool firstSide, float q)
{
    if (!face || !face->vertices || face->vertexCount < 4 || !point || !gCurrentGroup3D) return;
    WallSideRecord* record = firstSide ? point->sideA : point->sideB;
    if (!record) return;
    const MeshVertex* c0 = &face->vertices[0];
    const MeshVertex* c3 = &face->vertices[3];
    float length = 0.0f;
    const float angle = DistanceAndAngle(c0->x, c0->z, c3->x, c3->z, &length);
    const float base = ScenePageLength(SegmentBaseHeight(point));
    const float elevation = SegmentElevation(point);
    const uint8_t side = firstSide ? 0 : 1;
    // Passes the base height unscaled, because BuildCustomTrimProfiles applies ScenePageLength
    // itself; handing it `base` would scale twice.
    auto custom = [&] {
        BuildCustomTrimProfiles(c3, c0, angle, q, SegmentBaseHeight(point), elevation, side,
                                record);
    };

    const int32_t baseWord = record->referenceA;
    // Custom is compared as a whole value, not as a bit. The branches are exclusive: base trim
    // bits win over library panelling, which wins over wainscot.
    if ((baseWord & (kTrimBase1 | kTrimBase2)) || baseWord == kTrimCustom) {
        if (baseWord == kTrimCustom) {
            custom();
        } else {
            gTrimBandHeight = TrimSizeInches(baseWord, kBaseTrimSizes, 6, 15);
            BuildTrimBand(record, face, angle, length, c3, c0, base, q, elevation, kSourceTrim);
        }
    } else if (baseWord & kTrimLibraryPanel) {
        gLibraryPanelHeight = TrimSizeInches(baseWord, kPanelSizes, 42, 105);
        BuildLibraryPanel(record, face, angle, length, c3, c0, q, elevation, kSourcePanelling);
    } else if (baseWord & kTrimWainscot) {
        gTrimBandHeight = TrimSizeInches(baseWord, kWainscotSizes, 42, 105);
        BuildTrimBand(record, face, angle, length, c3, c0, base, q, elevation, kSourceWainscot);
    }

    const int32_t crownWord = record->referenceB;
    if ((crownWord & (kTrimBase1 | kTrimBase2)) || crownWord == kTrimCustom) {
        if (crownWord == kTrimCustom) {
            custom();
        } else {
            // Crowns share the base trim sizes. The global must be set again here, since it may
            // still hold the height of the base trim or wainscot built above.
            gTrimBandHeight = TrimSizeInches(crownWord, kBaseTrimSizes, 6, 15);
            BuildTrimBand(record, face, angle, length, c3, c0, base, q, elevation, kSourceCrown);
        }
    }
}
