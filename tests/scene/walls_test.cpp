// Walls in 3D: faces per segment and side with their materials, end caps,
// seams and joint infill, the twelve top profiles, trims, and framing.
#include "scene_fixture.h"

#include <algorithm>
#include <limits>
#include <string>

using namespace scene_testing;

namespace {

class WallsTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(ShowSpaceview());
    }

    std::vector<SurfaceGroup*> GroupsOf(int16_t drawClass)
    {
        std::vector<SurfaceGroup*> out;
        for (SurfaceGroup* g : SceneGroups())
            if (g->drawClass == drawClass) out.push_back(g);
        return out;
    }

    // The height above the ground of the highest vertex of the group.
    static float TopOf(const SurfaceGroup* g)
    {
        float top = std::numeric_limits<float>::max();
        for (SurfacePolygon* p = g->polygons; p; p = p->next)
            for (int i = 0; i < p->vertexCount; i++) top = std::min(top, p->vertices[i].y);
        return -top;
    }

    // The points of a profile rebuilt from a four-corner panel of length L
    // along +x (corner 0 at x = 0 on a second-side face, at x = L on a first-
    // side face): pairs (distance from the segment's start, height).
    std::vector<std::pair<float, float>> Profile(ObjectSegment* point, bool firstSide, float L,
                                                 float q = 0.0f, float* H = nullptr)
    {
        MeshVertex* v = (MeshVertex*)calloc(4, sizeof(MeshVertex));
        const float c0x = firstSide ? L : 0.0f, c3x = firstSide ? 0.0f : L;
        v[0] = MeshVertex{ c0x, 0, 0, 1, 0, 0 };
        v[1] = MeshVertex{ c0x, -5, 0, 2, 0, 0 };
        v[2] = MeshVertex{ c3x, -5, 0, 3, 0, 0 };
        v[3] = MeshVertex{ c3x, 0, 0, 4, 0, 0 };
        SurfacePolygon* polygon = NewSurfacePolygon(v, 4, 0, 0, 1);
        float length = 0.0f, height = 0.0f;
        EXPECT_TRUE(RebuildWallFaceTop(polygon, point, firstSide, q, nullptr, &length, &height));
        if (H) *H = height;
        EXPECT_FLOAT_EQ(length, L);
        std::vector<std::pair<float, float>> points;
        // The tops lie between the two bottom corners.
        for (int i = 1; i + 1 < polygon->vertexCount; i++)
            points.push_back({ polygon->vertices[i].x, -polygon->vertices[i].y });
        if (firstSide) std::reverse(points.begin(), points.end());
        FreeSurfacePolygon(polygon);
        return points;
    }

    // A loose wall point with the top values (inches; pitches rise per 12).
    ObjectSegment* TopPoint(int32_t style, float hb, float hc, float hd, float pa, float pb)
    {
        DesignObject* wall = MakeColouredObject(kKindWall, 0);
        Place(wall, nullptr);
        ObjectSegment* p = LinkPoint(wall, 0, 0, 0);
        LinkPoint(wall, 100, 0, 0);
        SegmentTopStyle(p) = style;
        SegmentBaseHeight(p) = hb;
        SegmentHeightC(p) = hc;
        SegmentHeightD(p) = hd;
        SegmentPitchA(p) = pa;
        SegmentPitchB(p) = pb;
        return p;
    }
};

using Points = std::vector<std::pair<float, float>>;

void ExpectPoints(const Points& actual, const Points& expected, const std::string& name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < actual.size(); i++) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-3) << name << " point " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-3) << name << " point " << i;
    }
}

TEST_F(WallsTest, TopProfilesFollowTheTwelveStyles)
{
    // Heights in inches are twice as many scene units; L = 200 units.
    // Hb' = 100, Hc' = 120, Hd' = 160 units; pitches 6 (0.5) and 12 (1).
    const float L = 200.0f;
    struct Case {
        int32_t style;
        Points points;   // (s from the segment's start, h)
        float H;
    } cases[] = {
        { 0, { { 0, 100 }, { L, 100 } }, 100 },
        { 2, { { 0, 100 }, { L, 200 } }, 200 },
        { 3, { { 0, 200 }, { L, 100 } }, 200 },
        { 4, { { 120, 160 }, { 160, 160 } }, 160 },
        { 5, { { 120, 160 }, { 240, 160 } }, 160 },
        { 6, { { -120, 160 }, { 160, 160 } }, 160 },
        { 7, { { -120, 160 }, { 240, 160 } }, 160 },
        { 8, { { 0, 120 }, { 160, 120 }, { L, 100 } }, 120 },
        { 9, { { 0, 120 }, { 240, 120 }, { L, 100 } }, 120 },
        { 10, { { 0, 100 }, { 40, 120 }, { L, 120 } }, 120 },
        { 11, { { 0, 100 }, { -40, 120 }, { L, 120 } }, 120 },
        { 42, { { 0, 100 }, { L, 100 } }, 100 },   // an unknown style is flat
    };
    for (const Case& c : cases) {
        ObjectSegment* p = TopPoint(c.style, 50, 60, 80, 6, 12);
        for (bool firstSide : { true, false }) {
            float H = 0.0f;
            Points points = Profile(p, firstSide, L, 0.0f, &H);
            const std::string name =
                "style " + std::to_string(c.style) + (firstSide ? " first" : " second");
            Points expected = c.points;
            if (c.style >= 4 && c.style <= 7) {
                // Ends at Hb' and Hc' around the ridge.
                expected.insert(expected.begin(), { 0, 100 });
                expected.push_back({ L, 120 });
            }
            ExpectPoints(points, expected, name);
            EXPECT_NEAR(H, c.H, 1e-3) << name;
        }
    }
}

TEST_F(WallsTest, TopProfilesOfTheCasesWorkedByHand)
{
    // A flat segment of base height 96 is a rectangle of 96 inches plus Q,
    // whatever its height C holds.
    ObjectSegment* flat = TopPoint(0, 96, 500, 0, 0, 0);
    ExpectPoints(Profile(flat, true, 150, 1.0f), { { 0, 193 }, { 150, 193 } }, "flat");
    // A shed of pitch 6 on a face 120 long from Hb' 100.
    ExpectPoints(Profile(TopPoint(2, 50, 0, 0, 6, 0), false, 120), { { 0, 100 }, { 120, 160 } },
                 "shed");
    // Style 4 with Hb' = Hc' = 100, Hd' = 160 and both pitches 12: the
    // ridge from 60 to 140.
    ExpectPoints(Profile(TopPoint(4, 50, 50, 80, 12, 12), true, 200),
                 { { 0, 100 }, { 60, 160 }, { 140, 160 }, { 200, 100 } }, "style 4");
    // A gable with pitch 12 on both sides, equal ends: the apex in the middle.
    ExpectPoints(Profile(TopPoint(1, 50, 50, 0, 12, 12), false, 200),
                 { { 0, 100 }, { 100, 200 }, { 200, 100 } }, "gable");
    ExpectPoints(Profile(TopPoint(1, 50, 50, 0, 12, 12), true, 200),
                 { { 0, 100 }, { 100, 200 }, { 200, 100 } }, "gable, first side");
}

TEST_F(WallsTest, APitchOfZeroOrBelowMakesTheTopFlat)
{
    for (int32_t style = 1; style <= 11; style++) {
        for (float pitch : { 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN() }) {
            ObjectSegment* p = TopPoint(style, 50, 60, 80, pitch, pitch);
            const std::string name = "style " + std::to_string(style);
            ExpectPoints(Profile(p, false, 200), { { 0, 100 }, { 200, 100 } }, name);
            EXPECT_FLOAT_EQ(WallHeightAtSegmentEnd(p, 1), 100.0f) << name;
            EXPECT_FLOAT_EQ(WallHeightAtSegmentEnd(p, 2), 100.0f) << name;
        }
    }
}

TEST_F(WallsTest, SegmentEndHeightsByStyle)
{
    // The point's segment runs 100 units to its next point.
    struct Case {
        int32_t style;
        float start, end;
    } cases[] = {
        { 0, 100, 100 }, { 1, 100, 120 }, { 2, 100, 150 }, { 3, 150, 100 }, { 4, 100, 120 },
        { 7, 100, 120 }, { 8, 120, 100 }, { 9, 120, 100 }, { 10, 100, 120 }, { 11, 100, 120 },
        { -1, 100, 100 },
    };
    for (const Case& c : cases) {
        ObjectSegment* p = TopPoint(c.style, 50, 60, 80, 6, 12);
        EXPECT_FLOAT_EQ(WallHeightAtSegmentEnd(p, 1), c.start) << c.style;
        EXPECT_FLOAT_EQ(WallHeightAtSegmentEnd(p, 0), c.end) << c.style;
    }
    // The last point of an open wall has no next point: a shed's high end
    // is 0 there.
    ObjectSegment* p = TopPoint(2, 50, 60, 80, 6, 12);
    EXPECT_FLOAT_EQ(WallHeightAtSegmentEnd(p->next, 2), 0.0f);
    EXPECT_FLOAT_EQ(WallHeightAtSegmentEnd(nullptr, 1), 0.0f);
}

TEST_F(WallsTest, AnOpenWallHasFacesPerSideAndAnEndCap)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 }, { 200, 150 } }, false, false, floor_);
    ObjectSegment* p0 = wall->firstSegment;
    ObjectSegment* p1 = p0->next;
    p0->materialA = 1300;
    p0->materialB = 1301;
    p1->materialA = 1302;
    SegmentBaseHeight(p1) = 80.0f;
    RebuildObject3D(wall);
    // Faces 0 and 1 on the first side, the end cap, faces 3 and 4 back
    // along the second side; the joint between the segments differs, so
    // it gets its two grey quads.
    std::vector<SurfaceGroup*> faces = GroupsOf(kDrawWallFace);
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[0]->wallPointLink, p0);
    EXPECT_EQ(faces[1]->wallPointLink, p1);
    EXPECT_EQ(faces[2]->wallPointLink, p1);
    EXPECT_EQ(faces[3]->wallPointLink, p0);
    // The side's material in the second set, the other side's in the first.
    EXPECT_EQ(faces[0]->secondSet.material, 1300);
    EXPECT_EQ(faces[0]->firstSet.material, 1301);
    EXPECT_EQ(faces[3]->secondSet.material, 1301);
    EXPECT_EQ(faces[3]->firstSet.material, 1300);
    EXPECT_EQ(faces[0]->trimRecordLink, &p0->sideA);
    EXPECT_EQ(faces[3]->trimRecordLink, &p0->sideB);
    *faces[3]->secondSet.materialLink = 7;
    EXPECT_EQ(p0->materialB, 7);
    // Heights: 96 and 80 inches (no base offset on an interior wall).
    EXPECT_FLOAT_EQ(TopOf(faces[0]), 192.0f);
    EXPECT_FLOAT_EQ(TopOf(faces[1]), 160.0f);
    // The end cap takes the end height of the last segment.
    std::vector<SurfaceGroup*> all = SceneGroups();
    int infill = 0;
    for (SurfaceGroup* g : all) {
        if (g->colorA[0] == 0xE0E0 && g->drawClass == kDrawPlain) infill++;
    }
    EXPECT_EQ(infill, 2);
    // The footprint between the two faces closes: the end cap, then the
    // closing panel across the wall's start.
    std::vector<SurfaceGroup*> caps;
    for (SurfaceGroup* g : all)
        if (g->drawClass == kDrawPlain && g->sourceKind == 10 && g->colorA[0] != 0xE0E0)
            caps.push_back(g);
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_FLOAT_EQ(TopOf(caps[0]), 160.0f);
}

TEST_F(WallsTest, JointsGetInfillOnlyWhereTheSegmentsDiffer)
{
    struct Case {
        const char* name;
        float secondBase;
        float secondElevation;
        int32_t secondStyle;
        int infill;
    } cases[] = {
        { "equal flat segments", 96, 0, 0, 0 },
        { "base height differs", 80, 0, 0, 2 },
        { "elevation differs", 96, 10, 0, 2 },
        { "shaped second segment", 96, 0, 2, 2 },
    };
    for (const Case& c : cases) {
        FreeScene3D();
        DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 }, { 400, 0 }, { 400, 100 } }, false, false,
                                  floor_);
        ObjectSegment* second = wall->firstSegment->next;
        SegmentBaseHeight(second) = c.secondBase;
        SegmentElevation(second) = c.secondElevation;
        SegmentTopStyle(second) = c.secondStyle;
        SegmentPitchA(second) = 6.0f;
        RebuildObject3D(wall);
        int infill = 0;
        for (SurfaceGroup* g : SceneGroups())
            if (g->colorA[0] == 0xE0E0 && g->drawClass == kDrawPlain) infill++;
        // The joint between the second and third segments differs in every
        // case but the first; count only the first joint's quads.
        const int other = c.infill == 0 ? 0 : 2;
        EXPECT_EQ(infill, c.infill + other) << c.name;
    }
}

TEST_F(WallsTest, AClosedWallsSeamTakesTheClosingSegmentsHeight)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 }, { 200, 150 }, { 0, 150 } }, true, true,
                              floor_);
    ObjectSegment* last = wall->firstSegment->next->next->next;
    SegmentBaseHeight(last) = 70.0f;
    SegmentElevation(last) = 4.0f;
    RebuildObject3D(wall);
    // Four faces a side; the closing segment's faces are 70 inches high.
    std::vector<SurfaceGroup*> faces = GroupsOf(kDrawWallFace);
    ASSERT_EQ(faces.size(), 8u);
    // The seam stands at the first point at the closing segment's end
    // height plus Q, raised by its elevation.
    const float q = 1.0f;
    int seams = 0;
    for (SurfaceGroup* g : SceneGroups()) {
        if (g->sourceKind != 10 || g->drawClass != kDrawPlain) continue;
        if (g->colorA[0] == 0xE0E0) continue;
        // The seam and the closing panel: panels that are not faces.
        if (g->elevation == 4.0f) {
            seams++;
            EXPECT_FLOAT_EQ(TopOf(g), 140.0f + q + 8.0f);
        }
    }
    EXPECT_EQ(seams, 1);
    // The joint at the first point has no infill; the joints at the three
    // other corners differ only at the last one (70 against 96).
    int infill = 0;
    for (SurfaceGroup* g : SceneGroups()) infill += g->colorA[0] == 0xE0E0;
    EXPECT_EQ(infill, 2);
}

TEST_F(WallsTest, TheFramingPhaseDropsFlatFacesAndKeepsShapedOnes)
{
    settings_->framingPhase = 1;
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 }, { 400, 0 } }, false, false, floor_);
    ObjectSegment* gable = wall->firstSegment->next;
    SegmentTopStyle(gable) = 1;
    SegmentHeightC(gable) = 96.0f;
    SegmentPitchA(gable) = SegmentPitchB(gable) = 6.0f;
    gable->materialA = 1300;
    RebuildObject3D(wall);
    std::vector<SurfaceGroup*> faces = GroupsOf(kDrawWallFace);
    ASSERT_EQ(faces.size(), 2u);  // the gable segment's two sides
    for (SurfaceGroup* g : faces) {
        EXPECT_EQ(g->wallPointLink, gable);
        EXPECT_EQ(g->secondSet.material, 2202);
        EXPECT_EQ(g->colorA[0], 0xFFFF);
    }
    settings_->framingMaterial = 1;
    FreeScene3D();
    RebuildObject3D(wall);
    faces = GroupsOf(kDrawWallFace);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0]->secondSet.material, 0);
    EXPECT_EQ(faces[0]->secondSet.materialLink, nullptr);
    EXPECT_EQ(faces[0]->colorA[0], 0xD8D8);
}

// ---- trims ---------------------------------------------------------------------

class TrimsTest : public WallsTest {
protected:
    // A straight open wall 200 units long with a trim record on the first
    // side of its single segment; the first-side face's trims.
    std::vector<SurfaceGroup*> Trims(int32_t baseWord, int32_t crownWord, float length = 200.0f)
    {
        FreeScene3D();
        DesignObject* wall = Wall({ { 0, 0 }, { length, 0 } }, false, true, floor_);
        ObjectSegment* p = wall->firstSegment;
        WallSideRecord* record = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
        record->referenceA = baseWord;
        record->referenceB = crownWord;
        for (int i = 0; i < 5; i++) {
            record->materials[i] = 1500 + i;
            record->repeats[i][0] = record->repeats[i][1] = 100;
            record->colors[i][0] = (int16_t)(1000 + i);
        }
        p->sideA = record;
        RebuildObject3D(wall);
        std::vector<SurfaceGroup*> faces = GroupsOf(kDrawWallFace);
        EXPECT_EQ(faces.size(), 2u);
        std::vector<SurfaceGroup*> trims;
        if (faces.empty()) return trims;
        face_ = faces[0];
        for (SurfaceGroup* t = face_->childList; t; t = t->next) trims.push_back(t);
        return trims;
    }
    // Heights above the ground of a trim group's vertices, lowest first.
    static std::pair<float, float> HeightRange(const SurfaceGroup* g)
    {
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        for (SurfacePolygon* p = g->polygons; p; p = p->next)
            for (int i = 0; i < p->vertexCount; i++) {
                lo = std::min(lo, -p->vertices[i].y);
                hi = std::max(hi, -p->vertices[i].y);
            }
        return { lo, hi };
    }
    SurfaceGroup* face_ = nullptr;
};

TEST_F(TrimsTest, BaseTrimWainscotAndCrownBandsBySize)
{
    // Q = 1 unit (half an inch); base height 96 inches = 192 units.
    struct Case {
        const char* name;
        int32_t base, crown;
        bool metric;
        int16_t source;
        float low, high;
        int finish;
    } cases[] = {
        { "6-inch base trim", 1 | 2 | 0x20, 0, false, 63, 1, 13, kFinishBaseTrim },
        { "3-inch base trim", 1 | 0x8, 0, false, 63, 1, 7, kFinishBaseTrim },
        { "default base trim", 2, 0, false, 63, 1, 13, kFinishBaseTrim },
        { "15-cm base trim", 1 | 2 | 0x20, 0, true, 63, 1, 1 + 2 * 15 * 0.3937f,
          kFinishBaseTrim },
        { "48-inch wainscot", 0x800 | 0x4000, 0, false, 132, 1, 97, kFinishWainscot },
        { "4-inch crown", 0, 1 | 0x10, false, 159, 193 - 8, 193, kFinishCrown },
        { "base and panel bits: base trim only", 1 | 4, 0, false, 63, 1, 13, kFinishBaseTrim },
    };
    for (const Case& c : cases) {
        settings_->unitSystem = c.metric ? 4 : 3;
        std::vector<SurfaceGroup*> trims = Trims(c.base, c.crown);
        ASSERT_EQ(trims.size(), 1u) << c.name;
        SurfaceGroup* band = trims[0];
        EXPECT_EQ(band->sourceKind, c.source) << c.name;
        EXPECT_EQ(band->trimRecordLink, face_->trimRecordLink) << c.name;
        EXPECT_EQ(band->secondSet.material, 1500 + c.finish) << c.name;
        EXPECT_EQ(band->colorA[0], 1000 + c.finish) << c.name;
        const std::pair<float, float> range = HeightRange(band);
        EXPECT_NEAR(range.first, c.low, 1e-3) << c.name;
        EXPECT_NEAR(range.second, c.high, 1e-3) << c.name;
        // The band stands 0.75 in front of the face.
        const MeshVertex& v = band->polygons->vertices[0];
        EXPECT_NEAR(std::fabs(v.z - face_->polygons->vertices[0].z), 0.75f, 1e-3) << c.name;
    }
    settings_->unitSystem = 3;
    EXPECT_TRUE(Trims(0, 0).empty());
}

TEST_F(TrimsTest, ALibraryPanelHasItsRailsAndStiles)
{
    // A 42-inch panel on a 100-inch face (200 units).
    std::vector<SurfaceGroup*> trims = Trims(4, 0, 200.0f);
    ASSERT_EQ(trims.size(), 3u);
    for (SurfaceGroup* g : trims) EXPECT_EQ(g->sourceKind, 64);
    // Panel between 4 and 38 inches (plus Q).
    EXPECT_EQ(CountPolygons(trims[0]), 1);
    EXPECT_NEAR(HeightRange(trims[0]).first, 1 + 8, 1e-3);
    EXPECT_NEAR(HeightRange(trims[0]).second, 1 + 76, 1e-3);
    EXPECT_EQ(trims[0]->secondSet.material, 1500 + kFinishPanel);
    // Three rails at 0, 19 and 38 inches, three quads each.
    EXPECT_EQ(CountPolygons(trims[1]), 9);
    EXPECT_EQ(trims[1]->secondSet.material, 1500 + kFinishRail);
    std::vector<float> railBottoms;
    for (SurfacePolygon* p = trims[1]->polygons; p; p = p->next->next->next)
        railBottoms.push_back(-p->vertices[0].y);
    EXPECT_EQ(railBottoms, (std::vector<float>{ 1, 39, 77 }));
    // (100 - 4) / 18 + 0.5 truncated: five stiles.
    EXPECT_EQ(CountPolygons(trims[2]), 15);
    EXPECT_EQ(trims[2]->secondSet.material, 1500 + kFinishPanel);

    // A face shorter than 4 inches still gets two stiles.
    trims = Trims(4 | 0x200, 0, 6.0f);
    ASSERT_EQ(trims.size(), 3u);
    EXPECT_EQ(CountPolygons(trims[2]), 6);
    EXPECT_NEAR(HeightRange(trims[0]).second, 1 + 2 * 44, 1e-3);  // 48 - 4 inches
}

TEST_F(TrimsTest, CustomProfilesAreSweptForEachWordThatAsksForThem)
{
    // A triangular profile 6 units deep.
    auto profile = [this] {
        DesignObject* o = MakeColouredObject(8, 1);
        LinkPoint(o, 0, 0, 0);
        LinkPoint(o, 4, 0, 0);
        LinkPoint(o, 0, 0, 6);
        loose_.erase(std::remove(loose_.begin(), loose_.end(), o), loose_.end());
        return o;
    };
    settings_->curveSteps = 10;
    settings_->viewKind = 2;
    FreeScene3D();
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 } }, false, true, floor_);
    WallSideRecord* record = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    record->referenceA = kTrimCustom;
    record->referenceB = kTrimCustom;
    record->objectA = profile();
    record->objectB = profile();
    wall->firstSegment->sideA = record;
    RebuildObject3D(wall);
    std::vector<SurfaceGroup*> faces = GroupsOf(kDrawWallFace);
    ASSERT_EQ(faces.size(), 2u);
    int pieces = 0;
    for (SurfaceGroup* t = faces[0]->childList; t; t = t->next) {
        pieces++;
        EXPECT_EQ(t->sourceKind, 63);
        EXPECT_EQ(t->trimRecordLink, &wall->firstSegment->sideA);
    }
    // Both words ask: each call sweeps both profiles, each a quad per
    // profile edge but the first and a cap at either end.
    EXPECT_EQ(pieces, 2 * 2 * (2 + 2));
    EXPECT_EQ(settings_->curveSteps, 10);
    EXPECT_EQ(settings_->viewKind, 2);
    // The profiles themselves are untouched.
    EXPECT_FLOAT_EQ(record->objectA->firstSegment->next->point[0], 4.0f);
}

// ---- framing -------------------------------------------------------------------

class FramingTest : public WallsTest {
protected:
    int Frame(DesignObject* wall)
    {
        FreeScene3D();
        gCurrentObject3D = gCurrentPart3D = wall;
        GenerateWallFraming(wall);
        gCurrentObject3D = gCurrentPart3D = nullptr;
        int n = 0;
        for (SurfaceGroup* g : SceneGroups()) {
            EXPECT_EQ(g->drawClass, kDrawFramingMember);
            EXPECT_EQ(g->owningObject, wall);
            n++;
        }
        return n;
    }
    DesignObject* Opening(DesignObject* wall, int16_t kind, float offset, float width,
                          float height, float elevation)
    {
        DesignObject* o = MakeColouredObject(kind, 0);
        Place(o, nullptr);
        LinkChild(wall, o, true);
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->kind = kind;
        record->startSegment = wall->firstSegment;
        record->endSegment = wall->firstSegment->next;
        record->centreOffset = offset;
        record->width = width;
        record->height = height;
        record->elevation = elevation;
        o->kindData = record;
        return o;
    }
};

TEST_F(FramingTest, StudsStandAtTheSpacingWithBothEnds)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 100, 0 } }, false, false, floor_);
    struct Case {
        float spacing;      // the wall's, inches
        float length;       // units
        std::vector<float> studs;
    } cases[] = {
        { 8, 100, { 0, 16, 32, 48, 64, 80, 100 } },
        { 8, 87, { 0, 16, 32, 48, 64, 87 } },
        { 8, 88, { 0, 16, 32, 48, 64, 80, 88 } },
        // Below 6 inches the design's default (16 inches, 32 units) holds.
        { 4, 100, { 0, 32, 64, 100 } },
    };
    for (const Case& c : cases) {
        WallStudSpacing(wall) = c.spacing;
        wall->firstSegment->next->point[0] = c.length;
        const int groups = Frame(wall);
        const int m = (int)c.studs.size() - 1;  // the run's count
        // Two plates and m + 1 studs, four faces each.
        EXPECT_EQ(groups, 4 * (m + 3)) << c.length;
        // A stud's face at its position stands across the wall (z from -5
        // to 5) at one x, from the plate's top up; its back face, 2.5 on,
        // follows it.
        std::vector<float> studs;
        int faces = 0;
        for (SurfaceGroup* g : SceneGroups()) {
            const MeshVertex* v = g->polygons->vertices;
            if (v[0].x == v[2].x && v[0].z == -5.0f && v[2].z == 5.0f && v[0].y != v[1].y
                && faces++ % 2 == 0)
                studs.push_back(v[0].x);
        }
        ASSERT_EQ(studs.size(), c.studs.size()) << c.length;
        for (size_t i = 0; i < studs.size(); i++) EXPECT_NEAR(studs[i], c.studs[i], 1e-4) << i;
    }
}

TEST_F(FramingTest, ExteriorWallsOnAnOffsetStandOnABaseStrip)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 100, 0 } }, false, true, floor_);
    WallStudSpacing(wall) = 8.0f;
    wall->planMask = kPlanFoundation;
    EXPECT_EQ(Frame(wall), 4 * (6 + 3) + 4);
    int grey = 0;
    for (SurfaceGroup* g : SceneGroups()) {
        if (g->colorA[0] != 0xC0C0) continue;
        grey++;
        EXPECT_EQ(g->secondSet.material, 0);
    }
    EXPECT_EQ(grey, 4);
    // Off the exterior-walls plan: no strip.
    wall->planMask = kPlanFloor;
    EXPECT_EQ(Frame(wall), 4 * (6 + 3));
    // In steel nothing carries a texture; lumber is blue-grey.
    settings_->framingMaterial = 1;
    Frame(wall);
    for (SurfaceGroup* g : SceneGroups()) {
        EXPECT_EQ(g->firstSet.material, 0);
        EXPECT_EQ(g->colorA[0], 0xD8D8);
    }
    settings_->framingMaterial = 0;
    Frame(wall);
    for (SurfaceGroup* g : SceneGroups()) EXPECT_EQ(g->firstSet.material, 2202);
}

TEST_F(FramingTest, OpeningsGetSillHeaderAndCripplesInOffsetOrder)
{
    // A wall 400 units long, 96 inches (192 units) high.
    DesignObject* wall = Wall({ { 0, 0 }, { 400, 0 } }, false, false, floor_);
    WallStudSpacing(wall) = 8.0f;
    // Added out of order: framed by offset.
    Opening(wall, kKindWindow, 300, 40, 60, 80);   // top at 140: 52 below the wall top
    Opening(wall, kKindDoor, 100, 60, 168, 0);     // top 24 below: exactly the header depth
    Frame(wall);
    std::vector<SurfaceGroup*> headers;
    for (SurfaceGroup* g : SceneGroups())
        if (g->firstSet.material == 2203) headers.push_back(g);
    ASSERT_EQ(headers.size(), 8u);
    // The door's header comes first and fills up to the wall's height; the
    // window's is 12 inches deep.
    auto range = [](const SurfaceGroup* g) {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 4; i++) {
            lo = std::min(lo, -g->polygons->vertices[i].y);
            hi = std::max(hi, -g->polygons->vertices[i].y);
        }
        return std::make_pair(lo, hi);
    };
    // The side faces span the block's height.
    EXPECT_EQ(range(headers[1]), std::make_pair(168.0f, 192.0f));
    EXPECT_EQ(range(headers[5]), std::make_pair(140.0f, 164.0f));
    EXPECT_LT(headers[0]->polygons->vertices[0].x, headers[4]->polygons->vertices[0].x);
    // Cripples above the window's header, none above the door's.
    int above = 0, aboveDoor = 0;
    for (SurfaceGroup* g : SceneGroups()) {
        const MeshVertex* v = g->polygons->vertices;
        if (g->firstSet.material != 2202 || v[0].y == v[1].y) continue;
        const float lo = std::min(-v[0].y, -v[1].y), hi = std::max(-v[0].y, -v[1].y);
        if (lo == 164.0f && hi == 192.0f) above++;
        if (lo == 168.0f) aboveDoor++;
    }
    EXPECT_GT(above, 0);
    EXPECT_EQ(aboveDoor, 0);
}

TEST_F(FramingTest, DamagedSpacingsAndLengthsBuildNothingAbsurd)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 100, 0 } }, false, false, floor_);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float spacing : { nan, -5.0f, std::numeric_limits<float>::infinity() }) {
        WallStudSpacing(wall) = spacing;
        settings_->studSpacing = spacing;
        // 16 inches, 32 units: studs at 0, 32, 64 and the end.
        EXPECT_EQ(Frame(wall), 4 * (3 + 3)) << spacing;
    }
    settings_->studSpacing = 16.0f;
    WallStudSpacing(wall) = 1e-30f;
    EXPECT_EQ(Frame(wall), 4 * (3 + 3));
    // A length no real wall has: plates only, no runaway stud run.
    WallStudSpacing(wall) = 16.0f;
    wall->firstSegment->next->point[0] = 1e12f;
    EXPECT_EQ(Frame(wall), 8);
    wall->firstSegment->next->point[0] = nan;
    Frame(wall);
    // One point builds nothing.
    DesignObject* post = MakeColouredObject(kKindWall, 0);
    LinkPoint(post, 0, 0, 0);
    Place(post, floor_);
    EXPECT_EQ(Frame(post), 0);
}

// ---- roof framing ------------------------------------------------------------

class RoofFramingTest : public WallsTest {
protected:
    // The 240 x 120 roof of the roof plane rebuild's worked case: C0 -> C1
    // along the ridge, C0 -> C3 across; pitch 6, so the run is 60 and the
    // rise 30 (units: two to the inch).
    DesignObject* Roof(int32_t style)
    {
        DesignObject* roof = MakeColouredObject(kKindRoof, 1);
        LinkPoint(roof, 0, 0, 0);
        LinkPoint(roof, 240, 0, 0);
        LinkPoint(roof, 240, 0, 120);
        LinkPoint(roof, 0, 0, 120);
        roof->lineWidth = 6.0f;
        roof->material = style;
        Place(roof, floor_);
        return roof;
    }
    std::vector<SurfaceGroup*> Frame(DesignObject* roof)
    {
        FreeScene3D();
        gCurrentObject3D = gCurrentPart3D = roof;
        GenerateRoofFraming(roof);
        gCurrentObject3D = gCurrentPart3D = nullptr;
        std::vector<SurfaceGroup*> groups = SceneGroups();
        for (SurfaceGroup* g : groups) {
            EXPECT_EQ(g->drawClass, kDrawFramingMember);
            EXPECT_EQ(g->owningObject, roof);
            EXPECT_EQ(CountPolygons(g), 1);
            EXPECT_EQ(g->polygons->vertexCount, 4);
        }
        return groups;
    }
    // The ends of a member's line from its underside face (the first of its
    // four): the middles of its two ends, which stand 2.5 apart.
    static std::pair<Point3, Point3> MemberLine(const SurfaceGroup* underside)
    {
        const MeshVertex* v = underside->polygons->vertices;
        auto mid = [](const MeshVertex& a, const MeshVertex& b) {
            return Point3{ (a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2 };
        };
        EXPECT_NEAR(std::hypot(v[0].x - v[3].x, v[0].z - v[3].z), 2.5, 1e-4);
        return { mid(v[0], v[3]), mid(v[1], v[2]) };
    }
    static void ExpectPoint(const Point3& p, float x, float y, float z, const std::string& what)
    {
        EXPECT_NEAR(p.x, x, 1e-3) << what;
        EXPECT_NEAR(p.y, y, 1e-3) << what;
        EXPECT_NEAR(p.z, z, 1e-3) << what;
    }
};

// Trusses every 24 inches (48 units) under the ridge, each four members of
// four faces: two top chords, the bottom chord and the king post. A gable
// ridge runs the whole length; hip ends pull it in by the run and frame the
// ends with hips; a shed gets no ridge.
TEST_F(RoofFramingTest, TrussesAndRidgeMembersByStyle)
{
    struct Case {
        int32_t style;
        int trusses;        // 4 members each
        int ridgeAndHips;   // further members
        float firstTruss;   // x of the first truss
    } cases[] = {
        { 2, 6, 1, 0 },      // 0, 48, ..., 240
        { 1, 4, 1 + 4, 60 }, // 60, 108, 156, 180: the hips pull the ridge in by 60
        { 3, 5, 1 + 2, 60 }, // 60, 108, 156, 204, 240
        { 4, 6, 1, 0 },      // the ridge runs on beyond C0, the trusses do not
        { 5, 5, 1 + 2, 0 },  // 0, 48, 96, 144, 180
        { 6, 6, 1, 0 },
        { 7, 6, 0, 0 },
    };
    for (const Case& c : cases) {
        const std::string name = "style " + std::to_string(c.style);
        DesignObject* roof = Roof(c.style);
        std::vector<SurfaceGroup*> groups = Frame(roof);
        EXPECT_EQ(groups.size(), (size_t)(4 * (4 * c.trusses + c.ridgeAndHips))) << name;
        int lumber = 0, header = 0;
        for (SurfaceGroup* g : groups) {
            if (g->secondSet.material == 2202) lumber++;
            if (g->secondSet.material == 2203) header++;
        }
        EXPECT_EQ(lumber, 16 * c.trusses) << name;
        EXPECT_EQ(header, 4 * c.ridgeAndHips) << name;
        if (!groups.empty()) {
            EXPECT_NEAR(MemberLine(groups[0]).first.x, c.firstTruss, 1e-3) << name;
        }
    }
}

// A truss's members worked out by hand on the gable: at x = 48 the chords
// run from the eaves (48, 0, 0) and (48, 0, 120) to the apex 30 up over the
// middle (48, -30, 60); the bottom chord joins the eaves; the king post
// stands from the chord's top (10 up) to the apex, 10 across the span and
// 2.5 along the ridge. The ridge joins the apexes of the two end trusses,
// and a hip runs from its corner to the ridge's end.
TEST_F(RoofFramingTest, ATrussRisesAtThePitchToTheMiddle)
{
    std::vector<SurfaceGroup*> groups = Frame(Roof(2));
    ASSERT_EQ(groups.size(), 100u);
    const size_t truss = 16;   // the second truss's first face
    auto first = MemberLine(groups[truss]);
    ExpectPoint(first.first, 48, 0, 0, "chord A start");
    ExpectPoint(first.second, 48, -30, 60, "chord A end");
    auto second = MemberLine(groups[truss + 4]);
    ExpectPoint(second.first, 48, 0, 120, "chord B start");
    ExpectPoint(second.second, 48, -30, 60, "chord B end");
    auto bottom = MemberLine(groups[truss + 8]);
    ExpectPoint(bottom.first, 48, 0, 0, "bottom chord start");
    ExpectPoint(bottom.second, 48, 0, 120, "bottom chord end");
    // A member is 10 deep: its top face lies 10 above its underside.
    EXPECT_NEAR(groups[truss + 3]->polygons->vertices[0].y, -10.0f, 1e-4);
    // The king post's box spans x 46.75 .. 49.25, z 55 .. 65, y -10 .. -30.
    float lo[3] = { 1e9f, 1e9f, 1e9f }, hi[3] = { -1e9f, -1e9f, -1e9f };
    for (size_t i = truss + 12; i < truss + 16; i++) {
        for (int k = 0; k < 4; k++) {
            const MeshVertex& v = groups[i]->polygons->vertices[k];
            const float p[3] = { v.x, v.y, v.z };
            for (int d = 0; d < 3; d++) {
                lo[d] = std::min(lo[d], p[d]);
                hi[d] = std::max(hi[d], p[d]);
            }
        }
    }
    EXPECT_NEAR(lo[0], 46.75f, 1e-3);
    EXPECT_NEAR(hi[0], 49.25f, 1e-3);
    EXPECT_NEAR(lo[1], -30.0f, 1e-3);
    EXPECT_NEAR(hi[1], -10.0f, 1e-3);
    EXPECT_NEAR(lo[2], 55.0f, 1e-3);
    EXPECT_NEAR(hi[2], 65.0f, 1e-3);
    auto ridge = MemberLine(groups[96]);
    ExpectPoint(ridge.first, 0, -30, 60, "ridge start");
    ExpectPoint(ridge.second, 240, -30, 60, "ridge end");
    EXPECT_EQ(groups[96]->secondSet.material, 2203);

    std::vector<SurfaceGroup*> hip = Frame(Roof(1));
    ASSERT_EQ(hip.size(), 84u);
    auto hipLine = MemberLine(hip[68]);   // after 4 trusses and the ridge
    ExpectPoint(hipLine.first, 0, 0, 0, "hip start");
    ExpectPoint(hipLine.second, 60, -30, 60, "hip end");
}

// A roof of fewer than four points, of another kind, or with values no
// real roof has builds nothing absurd; in steel nothing carries a texture.
TEST_F(RoofFramingTest, DamagedOrShortRoofsBuildNothingAbsurd)
{
    DesignObject* roof = Roof(2);
    settings_->framingMaterial = 1;
    for (SurfaceGroup* g : Frame(roof)) EXPECT_EQ(g->secondSet.material, 0);
    settings_->framingMaterial = 0;
    roof->lineWidth = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Frame(roof).empty());
    roof->lineWidth = 6.0f;
    roof->firstSegment->next->point[0] = 1e12f;   // a length no roof has
    EXPECT_EQ(Frame(roof).size(), 4u);             // the ridge alone
    roof->kind = kKindWall;
    EXPECT_TRUE(Frame(roof).empty());
    DesignObject* small = MakeColouredObject(kKindRoof, 1);
    LinkPoint(small, 0, 0, 0);
    LinkPoint(small, 10, 0, 0);
    LinkPoint(small, 10, 0, 10);
    Place(small, floor_);
    EXPECT_TRUE(Frame(small).empty());
    GenerateRoofFraming(nullptr);
}

}  // namespace
