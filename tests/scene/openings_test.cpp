// Door and window openings in wall faces: the hole of every style, flips
// and sides, custom component holes, casings and trims, walls rebuilt with
// their openings, and the stencils of roof openings.
#include "scene_fixture.h"
#include "openings/openings.h"
#include "support/heap_use.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

using namespace scene_testing;

namespace {

// Fixture for openings cut into one bare wall face. SetUp makes the wall, an empty face group with
// a polygon, and points the generator's globals at them; a test then makes a record with Record
// and passes it to Hole, which runs GenerateOpeningSurfaces and reads the new hole back from the
// face's stencil list. The globals have to be set before a builder runs, since the holes take
// their wall and their group from them. TearDown frees the face and the records and checks that
// the settings came back unchanged.
class OpeningsTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        design_->workingFloor = floor_;
        // Marker values for TearDown to find again. The expected vertex counts do not follow the
        // 13: a half round of style 601 has 19 vertices, which fits 18 steps over 180 degrees.
        settings_->curveSteps = 13;
        settings_->viewKind = 2;
        wall_ = MakeColouredObject(kKindWall, 0);
        Place(wall_, floor_);
        face_ = NewSurfaceGroup();
        // The four vertices stay zero because a hole is placed by the origin, length and record
        // passed in. What Hole checks against this polygon is its normal, 0.5 in z, which the hole
        // has to repeat.
        MeshVertex* v = (MeshVertex*)calloc(4, sizeof(MeshVertex));
        facePolygon_ = AddSurfacePolygon(v, 4, 0.0f, 0.0f, 0.5f, face_);
        gCurrentObject3D = gCurrentPart3D = wall_;
        gCurrentGroup3D = face_;
    }
    void TearDown() override
    {
        gCurrentGroup3D = nullptr;
        FreeSurfaceGroup(face_);
        // The outline or component shapes hanging on a record go before the record itself, as they
        // are reached through it.
        for (DoorWindowType* r : records_) {
            FreeDoorWindowObjects(r);
            FreeDoorWindowRecord(r);
        }
        // The design's settings that openings change only for a moment.
        EXPECT_EQ(settings_->curveSteps, 13);
        EXPECT_EQ(settings_->viewKind, 2);
        SceneFixture::TearDown();
    }
    // Makes a zeroed record that TearDown frees through records_. Styles below 600 become doors
    // and the rest windows. The centre lies 40 along the edge, off the middle of the 100 long
    // edge, so that a face measured from the wrong end shows up.
    DoorWindowType* Record(int16_t style, float width, float height, float elevation)
    {
        DoorWindowType* r = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        r->kind = style < 600 ? kKindDoor : kKindWindow;
        r->style = style;
        r->width = width;
        r->height = height;
        r->elevation = elevation;
        r->centreOffset = 40.0f;
        records_.push_back(r);
        return r;
    }
    // The face's holes, in stencil order.
    std::vector<SurfaceGroup*> Holes()
    {
        std::vector<SurfaceGroup*> holes;
        for (SurfaceGroup* g = face_->stencilList; g; g = g->next) holes.push_back(g);
        return holes;
    }
    // Builds the opening on the face (an edge of length 100 from the origin
    // along +x) and gives the last hole's vertices as (d, h): along the edge
    // from the opening's centre, and above the sill.
    std::vector<std::pair<float, float>> Hole(DoorWindowType* r, uint8_t side,
                                              float baseOffset = 0.0f)
    {
        // Counting the holes before and after lets a test call this repeatedly on the same face.
        // If the call does not add exactly one hole the result is empty, so callers compare sizes
        // before they index.
        const float origin[3] = { 0, 0, 0 };
        const size_t before = Holes().size();
        GenerateOpeningSurfaces(facePolygon_, 0.0f, 100.0f, origin, r, side, 0.0f, 0.0f,
                                baseOffset);
        std::vector<SurfaceGroup*> holes = Holes();
        std::vector<std::pair<float, float>> points;
        if (holes.size() != before + 1) return points;
        const SurfaceGroup* hole = holes.back();
        EXPECT_EQ(hole->sourceKind, kSourceOpeningHole);
        EXPECT_EQ(hole->sourceObject, wall_);
        EXPECT_EQ(hole->owningObject, wall_);
        EXPECT_EQ(hole->partObject, wall_);
        EXPECT_FLOAT_EQ(hole->polygons->normal[2], 0.5f);
        // The second face runs along the edge from its other end, so a centre offset of 40 on a
        // length of 100 lies at x = 100 - 40 = 60.
        const float pos = side == 0 ? 40.0f : 60.0f;
        // Heights are negative y. With base offset 1 and elevation 24 the sill is at 25, so a
        // vertex at y = -24 is returned as h = -1, one unit below the sill.
        const float sill = baseOffset + r->elevation;
        for (int i = 0; i < hole->polygons->vertexCount; i++) {
            const MeshVertex& v = hole->polygons->vertices[i];
            EXPECT_EQ(v.flag, 0);
            EXPECT_EQ(v.u, 1.0f);
            points.push_back({ v.x - pos, -v.y - sill });
        }
        return points;
    }

    DesignObject* wall_ = nullptr;
    SurfaceGroup* face_ = nullptr;
    SurfacePolygon* facePolygon_ = nullptr;
    std::vector<DoorWindowType*> records_;
};

// Bounds of a hole in the (d, h) pairs of Hole: d along the edge from the centre, h above the
// sill.
struct Extent {
    float dMin, dMax, hMin, hMax;
};

// The box of the vertices of every polygon of the groups: x, y, z minima,
// then maxima.
struct Box3 {
    // The start values are inverted, so the first vertex replaces both ends of the range. Without
    // a vertex the box stays inverted, with lo above hi.
    float lo[3] = { 1e9f, 1e9f, 1e9f };
    float hi[3] = { -1e9f, -1e9f, -1e9f };
};

// Walks the polygon list of each group given but not its stencils or the groups linked after it,
// so a caller that wants several holes has to name them one by one.
Box3 BoxOf(const std::vector<const SurfaceGroup*>& groups)
{
    Box3 b;
    for (const SurfaceGroup* g : groups)
        for (SurfacePolygon* p = g->polygons; p; p = p->next)
            for (int i = 0; i < p->vertexCount; i++) {
                const float c[3] = { p->vertices[i].x, p->vertices[i].y, p->vertices[i].z };
                for (int k = 0; k < 3; k++) {
                    b.lo[k] = std::min(b.lo[k], c[k]);
                    b.hi[k] = std::max(b.hi[k], c[k]);
                }
            }
    return b;
}

// An empty list leaves the minima at 1e9 and the maxima at -1e9, which matches no expected extent.
Extent ExtentOf(const std::vector<std::pair<float, float>>& points)
{
    Extent e{ 1e9f, -1e9f, 1e9f, -1e9f };
    for (const auto& p : points) {
        e.dMin = std::min(e.dMin, p.first);
        e.dMax = std::max(e.dMax, p.first);
        e.hMin = std::min(e.hMin, p.second);
        e.hMax = std::max(e.hMax, p.second);
    }
    return e;
}

TEST_F(OpeningsTest, HolesTakeTheShapeAndSizeOfTheirStyle)
{
    // Extents are worked out from the size. Several styles reach 1 unit past the opening: width 36
    // gives 18 + 1 = 19 to either side. Style 605 at 30 by 50 has straight sides up to 50 - 30 =
    // 20 and a curve of 30 + 1 above, so 51. Odd heights such as 99, 999 or 5 belong to styles
    // whose height follows from the width, and prove that the record's height is ignored.
    struct Case {
        int16_t style;
        float width, height, elevation;
        int vertices;
        Extent extent;
    } cases[] = {
        { 500, 36, 80, 0, 4, { -19, 19, -1, 80 } },
        { 510, 36, 80, 0, 4, { -19, 19, -1, 80 } },
        { 600, 36, 48, 24, 4, { -19, 19, -1, 48 } },
        { 504, 40, 15, 0, 21, { -21, 21, -5, -5 + 21 } },   // m = H - W/2, negative
        { 505, 40, 30, 0, 21, { -21, 21, -1, 20 + 10.5f } },
        { 604, 40, 15, 30, 21, { -21, 21, -1, 1 + 21 } },   // m = 1 below half the width
        { 604, 40, 50, 30, 21, { -21, 21, -1, 30 + 21 } },
        { 601, 40, 10, 30, 19, { -21, 21, 0, 21 } },
        { 602, 40, 10, 30, 19, { -21, 21, 0, 10.5f } },
        { 603, 40, 30, 30, 21, { -21, 21, -1, 20 + 10.5f } },
        { 605, 30, 50, 30, 12, { -16, 16, -1, 20 + 31 } },
        { 607, 30, 50, 30, 12, { -16, 16, -1, 35 + 15.5f } },
        { 609, 30, 50, 30, 11, { -15, 16, 0, 31 } },
        { 624, 30, 50, 30, 11, { -15, 16, 0, 15.5f } },
        { 611, 40, 50, 30, 5, { -20, 20, 0, 50 } },
        { 613, 40, 50, 30, 6, { -20, 20, 0, 50 } },
        { 611, 40, 10, 30, 5, { -20, 20, 0, 21 } },         // lower than the chip
        { 614, 30, 20, 30, 4, { -15, 15, 0, 31 } },
        { 616, 30, 99, 30, 3, { -15, 15, 0, 30 } },
        { 618, 30, 99, 30, 3, { -15, 15, 0, 15 } },
        { 619, 30, 40, 30, 5, { -15, 15, 0, 40 } },
        { 620, 30, 999, 30, 4, { -15, 15, 0, 30 } },        // as high as wide
        { 622, 30, 5, 30, 8, { -15, 15, 0, 30 } },
        { 623, 30, 70, 30, 36, { -15, 15, 0, 30 } },
    };
    for (const Case& c : cases) {
        DoorWindowType* r = Record(c.style, c.width, c.height, c.elevation);
        // The base offset of 1 has to be added to the elevation. A builder that left it out would
        // shift both height limits of the row by 1.
        const std::vector<std::pair<float, float>> points = Hole(r, 0, 1.0f);
        const std::string name = std::to_string(c.style);
        // Fatal, because the extents of a hole with the wrong number of vertices, or of no hole,
        // would only add misleading failures.
        ASSERT_EQ((int)points.size(), c.vertices) << name;
        const Extent e = ExtentOf(points);
        EXPECT_NEAR(e.dMin, c.extent.dMin, 1e-3) << name;
        EXPECT_NEAR(e.dMax, c.extent.dMax, 1e-3) << name;
        EXPECT_NEAR(e.hMin, c.extent.hMin, 1e-3) << name;
        EXPECT_NEAR(e.hMax, c.extent.hMax, 1e-3) << name;
        // The temporary outline is gone with the face.
        EXPECT_EQ(r->outlineParts, nullptr) << name;
    }
    // A half round starts and ends on the sill.
    DoorWindowType* half = Record(601, 40, 10, 30);
    // The record's height is 10, yet the curve rises 21. The end points show that it still springs
    // from the sill and not from a height derived from the 10.
    const auto points = Hole(half, 0);
    EXPECT_NEAR(points.front().second, 0.0f, 1e-4);
    EXPECT_NEAR(points.back().second, 0.0f, 1e-4);
}

TEST_F(OpeningsTest, SidesAndFlipsMirrorTheStylesThatFollowThem)
{
    // Keeps the distance along the edge and drops the height, since mirroring between faces must
    // show in the first alone.
    auto offsets = [](const std::vector<std::pair<float, float>>& p) {
        std::vector<float> d;
        for (const auto& v : p) d.push_back(v.first);
        return d;
    };
    // Asymmetric shapes: the second face mirrors the first about the
    // centre; the flip byte mirrors both once more.
    for (int16_t style : { 605, 611, 614, 616, 620 }) {
        DoorWindowType* r = Record(style, 30, 50, 0);
        const std::vector<float> first = offsets(Hole(r, 0));
        const std::vector<float> second = offsets(Hole(r, 1));
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); i++)
            EXPECT_NEAR(second[i], -first[i], 1e-3) << style << " " << i;
        r->flipped = 1;
        const std::vector<float> flipped = offsets(Hole(r, 0));
        for (size_t i = 0; i < first.size(); i++)
            EXPECT_NEAR(flipped[i], -first[i], 1e-3) << style;
        const std::vector<float> flippedSecond = offsets(Hole(r, 1));
        for (size_t i = 0; i < first.size(); i++)
            EXPECT_NEAR(flippedSecond[i], first[i], 1e-3) << style;
    }
    // The rectangle does not follow the flip byte.
    DoorWindowType* rect = Record(600, 30, 50, 0);
    // Compared exactly rather than within a tolerance: the edges lie 16 to either side of the
    // centres at 40 and 60, and such whole numbers lose nothing in float arithmetic.
    const std::vector<float> plain = offsets(Hole(rect, 0));
    rect->flipped = 1;
    EXPECT_EQ(offsets(Hole(rect, 0)), plain);
    EXPECT_EQ(offsets(Hole(rect, 1)), plain);  // one vertex order for both faces
}

TEST_F(OpeningsTest, FlippedVerticallyTurnsTheStylesThatFollowIt)
{
    // A height of 0 does no harm here, as style 618 takes its height from the width: 30 / 2 = 15
    // for the apex.
    DoorWindowType* triangle = Record(618, 30, 0, 20);
    const auto upright = Hole(triangle, 0);
    triangle->swingFlags = 1;
    const auto turned = Hole(triangle, 0);
    ASSERT_EQ(turned.size(), 3u);
    // The apex (vertex 1) goes to the bottom, the corners to the top.
    EXPECT_NEAR(upright[1].second, 15.0f, 1e-4);
    // Turning is a mirror within the hole's own height range of 0 to 15, so the triangle stays
    // between the same two levels and does not drop below the sill.
    EXPECT_NEAR(turned[1].second, 0.0f, 1e-4);
    EXPECT_NEAR(turned[0].second, 15.0f, 1e-4);
    // Octagon and circle ignore it.
    for (int16_t style : { 622, 623 }) {
        DoorWindowType* r = Record(style, 30, 0, 20);
        const auto before = Hole(r, 0);
        r->swingFlags = 1;
        const auto after = Hole(r, 0);
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); i++)
            EXPECT_NEAR(after[i].second, before[i].second, 1e-4) << style;
    }
}

TEST_F(OpeningsTest, MirroringUsesTheRangeOfTheVertices)
{
    // A mirrored value is minimum + maximum - value: for -1, 80 and 30 the third becomes -1 + 80 -
    // 30 = 49. The other two rows lie far from zero on one side, so a range search that starts
    // from zero or from too small a limit gives a wrong sum.
    struct Case {
        float a, b, c;
    } cases[] = { { -1, 80, 30 }, { 40000, 50000, 45000 }, { -50000, -40000, -41000 } };
    for (const Case& c : cases) {
        MeshVertex* v = (MeshVertex*)calloc(3, sizeof(MeshVertex));
        v[0].y = c.a;
        v[1].y = c.b;
        v[2].y = c.c;
        v[2].x = 7.0f;
        // The polygon works on this very array, which is why the checks below can read v after the
        // mirroring, and the array is handed over with it: only the polygon is freed.
        SurfacePolygon* p = NewSurfacePolygon(v, 3, 0, 0, 1);
        MirrorPolygonVertices(p, 0);
        EXPECT_FLOAT_EQ(v[0].y, c.b);
        EXPECT_FLOAT_EQ(v[1].y, c.a);
        EXPECT_FLOAT_EQ(v[2].y, c.a + c.b - c.c);
        EXPECT_FLOAT_EQ(v[2].x, 7.0f);  // axis 0 leaves x alone
        FreeSurfacePolygon(p);
    }
    // A missing polygon has to be accepted without a crash; there is no result to check.
    MirrorPolygonVertices(nullptr, 0);
}

TEST_F(OpeningsTest, OtherStylesAndMissingArgumentsBuildNothing)
{
    const float origin[3] = { 0, 0, 0 };
    // Numbers between and beyond the handled styles, including zero and a negative one. The copy
    // shows that an unhandled style leaves the record itself untouched, not just the face.
    for (int16_t style : { 513, 550, 599, 627, 0, -600 }) {
        DoorWindowType* r = Record(style, 30, 40, 0);
        const DoorWindowType copy = *r;
        GenerateOpeningSurfaces(facePolygon_, 0, 100, origin, r, 0, 0, 0, 0);
        EXPECT_EQ(face_->stencilList, nullptr) << style;
        EXPECT_EQ(memcmp(&copy, r, sizeof copy), 0) << style;
    }
    DoorWindowType* r = Record(600, 30, 40, 0);
    GenerateOpeningSurfaces(nullptr, 0, 100, origin, r, 0, 0, 0, 0);
    GenerateOpeningSurfaces(facePolygon_, 0, 100, nullptr, r, 0, 0, 0, 0);
    GenerateOpeningSurfaces(facePolygon_, 0, 100, origin, nullptr, 0, 0, 0, 0);
    // The hole builder is called directly here, to show that it checks for a current group by
    // itself. The group is put back before the face is inspected.
    gCurrentGroup3D = nullptr;
    BuildRectOpeningHole(facePolygon_, 0, 100, origin, r, 0, 0, 0, 0);
    gCurrentGroup3D = face_;
    EXPECT_EQ(face_->stencilList, nullptr);
    EXPECT_EQ(gScene3D, nullptr);
}

TEST_F(OpeningsTest, AStandardHoleLeavesItsOutlineForTheTrimBuilders)
{
    DoorWindowType* r = Record(600, 36, 48, 24);
    const float origin[3] = { 0, 0, 0 };
    // Calling the style's builder directly skips the cleanup at the end of
    // GenerateOpeningSurfaces, after which outlineParts is null again. The outline left here is
    // freed with the record in TearDown.
    BuildRectOpeningHole(facePolygon_, 0, 100, origin, r, 0, 0, 0, 0);
    ASSERT_NE(r->outlineParts, nullptr);
    EXPECT_EQ(r->outlineParts->segmentCount, 4);
}

// ---- custom doors and windows ----------------------------------------------

class CustomOpeningsTest : public OpeningsTest {
protected:
    // A wall along +x 200 long, 6 inches (12 units) thick, and a custom
    // window on its first segment, centre 100 from its start.
    DoorWindowType* CustomWindow(const std::vector<std::vector<Point3>>& shapes, float width,
                                 float height)
    {
        // Custom holes are placed from the record's own segments, so this needs a real wall with
        // two points and a thickness, unlike the bare wall_ of the base fixture.
        DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 } }, false, false, floor_);
        DoorWindowType* r = Record(626, width, height, 10);
        r->startSegment = wall->firstSegment;
        r->endSegment = wall->firstSegment->next;
        r->centreOffset = 100.0f;
        // Points at the place where the next shape is to be hung: first the record's outlineParts,
        // then the next field of the shape just added. The chain so keeps the order of the
        // argument.
        DesignObject** link = &r->outlineParts;
        for (const std::vector<Point3>& points : shapes) {
            DesignObject* shape = MakeColouredObject(29, 1);
            for (const Point3& p : points) LinkPoint(shape, p.x, p.y, p.z);
            // The record owns the shape from here on and TearDown frees it through the record.
            // Left in loose_ as well, it would have two owners.
            loose_.erase(std::remove(loose_.begin(), loose_.end(), shape), loose_.end());
            // Has to follow the linking of the points, from which the bounds come.
            UpdateObjectBounds(shape);
            *link = shape;
            link = &shape->next;
        }
        return r;
    }
    // An L of 40 by 40 in the opening's frame (x along the wall, y up as
    // negative).
    static std::vector<Point3> LShape(float x0 = -20.0f)
    {
        // The foot is 40 by 10 and the stem 10 by 30 above its left end. The inner corner makes
        // the outline concave, so the hole cannot be one convex polygon.
        return { { x0, 0, 0 },        { x0 + 40, 0, 0 },   { x0 + 40, -10, 0 },
                 { x0 + 10, -10, 0 }, { x0 + 10, -40, 0 }, { x0, -40, 0 } };
    }
};

TEST_F(CustomOpeningsTest, ComponentShapesBecomeTessellatedHolesOnEitherFace)
{
    DoorWindowType* r = CustomWindow({ LShape() }, 40, 40);
    DesignObject* chain = r->outlineParts;
    const float origin[3] = { 0, 0, 0 };
    for (uint8_t side : { 0, 1 }) {
        // Clears the hole of the previous side so that the count of one holds for both passes. The
        // pointer is reset because TearDown frees the face with whatever its list still holds.
        FreeSurfaceGroup(face_->stencilList);
        face_->stencilList = nullptr;
        // The caller's angle and offset do not move a custom hole.
        GenerateOpeningSurfaces(facePolygon_, 1.0f, 77.0f, origin, r, side, 33.0f, 0, 2.0f);
        std::vector<SurfaceGroup*> holes = Holes();
        ASSERT_EQ(holes.size(), 1u);
        const SurfaceGroup* hole = holes[0];
        EXPECT_EQ(hole->sourceKind, kSourceOpeningHole);
        double area = 0.0;
        for (SurfacePolygon* p = hole->polygons; p; p = p->next) {
            ASSERT_EQ(p->vertexCount, 3);
            // Summing the triangles tests the tessellation as a whole: a gap would give less than
            // 700, and an overlap or a filled notch more.
            area += PolygonArea(p->vertices, 3);
            for (int i = 0; i < 3; i++) {
                const MeshVertex& v = p->vertices[i];
                // Across the wall half its thickness plus 1, by side.
                EXPECT_NEAR(v.z, side == 0 ? 7.0f : -7.0f, 1e-4);
                EXPECT_GE(v.x, 80.0f - 1e-3f);
                EXPECT_LE(v.x, 120.0f + 1e-3f);
                // Raised by the sill: base offset 2 and elevation 10.
                EXPECT_LE(v.y, -12.0f + 1e-3f);
                EXPECT_GE(v.y, -52.0f - 1e-3f);
            }
        }
        // The L's area: 40 x 10 + 10 x 30.
        EXPECT_NEAR(area, 700.0, 1e-2);
        // The component shapes belong to the record and stay.
        EXPECT_EQ(r->outlineParts, chain);
        // The second point of the L is still at x = 20 in the opening's frame. Its place in the
        // wall, 120, must not be written back, or the next face would start from moved points.
        EXPECT_FLOAT_EQ(chain->firstSegment->next->point[0], 20.0f);
    }
}

TEST_F(CustomOpeningsTest, ShapesAreFittedToTheOpeningAndEachGetsAHole)
{
    // Two shapes, together 80 wide and 40 high, fitted to 40 by 20.
    DoorWindowType* r = CustomWindow({ LShape(-40.0f), LShape(0.0f) }, 40, 20);
    const float origin[3] = { 0, 0, 0 };
    GenerateOpeningSurfaces(facePolygon_, 0, 200, origin, r, 0, 0, 0, 0);
    std::vector<SurfaceGroup*> holes = Holes();
    ASSERT_EQ(holes.size(), 2u);
    // Measured over both holes, because 40 by 20 is the size of the pair. The scale is 40 / 80 and
    // 20 / 40, so 0.5 on both axes.
    const Box3 box = BoxOf({ holes[0], holes[1] });
    EXPECT_NEAR(box.hi[0] - box.lo[0], 40.0f, 1e-3);
    EXPECT_NEAR(box.hi[1] - box.lo[1], 20.0f, 1e-3);

    // A chain without extent is not scaled: no axis divides by zero.
    FreeSurfaceGroup(face_->stencilList);
    face_->stencilList = nullptr;
    // The three points share x = 0, so the width is 0 and a plain 40 / width would give infinite
    // or undefined coordinates. The loop also accepts that no hole is made; it only demands finite
    // numbers where there are some.
    DoorWindowType* flat = CustomWindow({ { { 0, 0, 0 }, { 0, -10, 0 }, { 0, -20, 0 } } }, 40, 20);
    GenerateOpeningSurfaces(facePolygon_, 0, 200, origin, flat, 0, 0, 0, 0);
    for (SurfaceGroup* hole : Holes())
        for (SurfacePolygon* p = hole->polygons; p; p = p->next)
            for (int i = 0; i < p->vertexCount; i++) {
                EXPECT_TRUE(std::isfinite(p->vertices[i].x));
                EXPECT_TRUE(std::isfinite(p->vertices[i].y));
            }
}

// ---- walls with their openings --------------------------------------------

class WallOpeningsTest : public SceneFixture {
protected:
    // The space view has to be shown, as the generator builds no groups while it is hidden and the
    // tests would find an empty scene.
    void SetUp() override
    {
        SceneFixture::SetUp();
        design_->workingFloor = floor_;
        ASSERT_NO_FATAL_FAILURE(ShowSpaceview());
    }
    // Adds a window as a child of the wall, with its record attached through kindData. The start
    // point needs a point after it, which becomes the end of the segment.
    DoorWindowType* Window(DesignObject* wall, ObjectSegment* start, float centre, int16_t style)
    {
        DesignObject* w = MakeColouredObject(kKindWindow, 0);
        Place(w, nullptr);
        LinkChild(wall, w, true);
        DoorWindowType* r = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        r->kind = kKindWindow;
        r->style = style;
        r->startSegment = start;
        r->endSegment = start->next;
        r->centreOffset = centre;
        float length = 0.0f;
        DistanceAndAngle(start->point[0], start->point[2], start->next->point[0],
                         start->next->point[2], &length);
        // The two offsets add up to the segment's length: on 200 units a centre at 150 leaves 50
        // to the end.
        r->endOffset = length - centre;
        r->width = 36.0f;
        r->height = 48.0f;
        r->elevation = 24.0f;
        r->trimWidth = 3.0f;
        w->kindData = r;
        return r;
    }
    std::vector<SurfaceGroup*> Faces()
    {
        std::vector<SurfaceGroup*> faces;
        for (SurfaceGroup* g : SceneGroups())
            if (g->drawClass == kDrawWallFace) faces.push_back(g);
        return faces;
    }
    static int CountSource(int kind)
    {
        int n = 0;
        for (SurfaceGroup* g : SceneGroups()) n += g->sourceKind == kind;
        return n;
    }
    // The plan middle (x, z) of each hole of the face, in stencil order.
    static std::vector<std::pair<float, float>> HoleMiddles(const SurfaceGroup* face)
    {
        std::vector<std::pair<float, float>> middles;
        for (SurfaceGroup* h = face->stencilList; h; h = h->next) {
            const Box3 box = BoxOf({ h });
            middles.push_back({ (box.lo[0] + box.hi[0]) / 2, (box.lo[2] + box.hi[2]) / 2 });
        }
        return middles;
    }
};

TEST_F(WallOpeningsTest, BothFacesOfTheSegmentGetTheHolesInOrderAndOneRevealEach)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 } }, false, false, floor_);
    // The far window is linked first, so the order found on the faces must come from the distances
    // and not from the order of the children.
    DoorWindowType* farWindow = Window(wall, wall->firstSegment, 150, 600);
    DoorWindowType* nearWindow = Window(wall, wall->firstSegment, 50, 600);
    RebuildScene3D();
    std::vector<SurfaceGroup*> faces = Faces();
    ASSERT_EQ(faces.size(), 2u);
    // Along the first face by increasing distance, along the second by
    // decreasing distance: the same places in the plan.
    const auto first = HoleMiddles(faces[0]);
    const auto second = HoleMiddles(faces[1]);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NEAR(first[0].first, 50.0f, 1e-3);
    EXPECT_NEAR(first[1].first, 150.0f, 1e-3);
    EXPECT_NEAR(second[0].first, 150.0f, 1e-3);
    EXPECT_NEAR(second[1].first, 50.0f, 1e-3);
    // Each window: one reveal quad per outline edge, on the first face
    // only; a casing on each face.
    EXPECT_EQ(CountSource(3), 2 * 4);
    EXPECT_GT(CountSource(1), 0);
    EXPECT_EQ(CountSource(1), CountSource(2));
    EXPECT_EQ(farWindow->outlineParts, nullptr);
    EXPECT_EQ(nearWindow->outlineParts, nullptr);
    // The near window precedes the far one along the wall, so these are the two links that would
    // join them. They have to be null again once the rebuild is done, like the temporary outlines.
    EXPECT_EQ(farWindow->prevOpening, nullptr);
    EXPECT_EQ(nearWindow->nextOpening, nullptr);
}

TEST_F(WallOpeningsTest, OnAnInnerSegmentTheHoleSitsAtItsDistanceFromTheWallPoint)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 }, { 200, 200 }, { 0, 200 } }, false, false,
                              floor_);
    // The segment runs from (200, 0) to (200, 200), so a centre offset of 70 appears as z = 70.
    // Measured from the start of the wall instead, the hole would be elsewhere.
    ObjectSegment* corner = wall->firstSegment->next;
    Window(wall, corner, 70, 600);
    RebuildScene3D();
    int faces = 0;
    for (SurfaceGroup* face : Faces()) {
        if (!face->stencilList) continue;
        faces++;
        EXPECT_EQ(face->wallPointLink, corner);
        const auto middles = HoleMiddles(face);
        ASSERT_EQ(middles.size(), 1u);
        EXPECT_NEAR(middles[0].second, 70.0f, 1e-2);
    }
    // Keeps the loop from passing on nothing: the faces without holes are skipped, and exactly the
    // two sides of this segment must remain.
    EXPECT_EQ(faces, 2);
}

TEST_F(WallOpeningsTest, AnOpeningRebuildLeavesNoBlockBehind)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 } }, false, true, floor_);
    Window(wall, wall->firstSegment, 100, 601);
    // A first round before measuring, so that memory which is allocated once and then kept counts
    // in both measurements. The second round then has to give back what it takes.
    RebuildScene3D();
    FreeScene3D();
    testing_support::HeapUse before = testing_support::MeasureHeap();
    RebuildScene3D();
    FreeScene3D();
    testing_support::HeapUse after = testing_support::MeasureHeap();
    EXPECT_TRUE(after == before) << before.blocks << " -> " << after.blocks;
}

// ---- roof openings ------------------------------------------------------------

class RoofOpeningsTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        roof_ = MakeColouredObject(kKindRoof, 1);
        roof_->elevation = 0.0f;
        Place(roof_, floor_);
        plane_ = NewSurfaceGroup();
        MeshVertex* v = (MeshVertex*)calloc(4, sizeof(MeshVertex));
        // The slanted normal has a recognisable y of -0.75, which the stencils must take over from
        // the plane.
        planePolygon_ = AddSurfacePolygon(v, 4, 0.0f, -0.75f, 0.0f, plane_);
        gCurrentObject3D = gCurrentPart3D = roof_;
        gCurrentGroup3D = plane_;
    }
    void TearDown() override
    {
        gCurrentGroup3D = nullptr;
        FreeSurfaceGroup(plane_);
        // Runs before the base TearDown, while the roof and its children still exist. The record
        // is detached from its opening before it is freed, so no pointer to it is left for the
        // base to follow.
        for (DesignObject* opening = roof_->firstChild; opening; opening = opening->next) {
            RoofOpeningType* r = (RoofOpeningType*)opening->kindData;
            opening->kindData = nullptr;
            if (r) FreeDetachedList(r->pieces);
            free(r);
        }
        SceneFixture::TearDown();
    }
    // An opening of the kind on the roof: a square outline at height -50,
    // on the plane with the id.
    DesignObject* Opening(int16_t kind, int32_t plane, int16_t style = 800)
    {
        DesignObject* o = MakeColouredObject(kind, 1);
        Place(o, nullptr);
        LinkChild(roof_, o, true);
        for (Point3 p : { Point3{ 10, -50, 10 }, Point3{ 30, -50, 10 }, Point3{ 30, -50, 30 },
                          Point3{ 10, -50, 30 } })
            LinkPoint(o, p.x, p.y, p.z);
        o->elevation = 0.0f;
        RoofOpeningType* r = (RoofOpeningType*)calloc(1, sizeof(RoofOpeningType));
        r->kind = kind;
        r->style = style;
        // Names the roof plane the opening lies on; AddRoofPlaneOpenings compares its id argument
        // with this.
        r->sideCode = plane;
        o->kindData = r;
        return o;
    }
    std::vector<SurfaceGroup*> Stencils()
    {
        std::vector<SurfaceGroup*> out;
        for (SurfaceGroup* g = plane_->stencilList; g; g = g->next) out.push_back(g);
        return out;
    }
    DesignObject* roof_ = nullptr;
    SurfaceGroup* plane_ = nullptr;
    SurfacePolygon* planePolygon_ = nullptr;
};

TEST_F(RoofOpeningsTest, APlaneGetsTheStencilsOfTheOpeningsThatNameIt)
{
    Opening(kKindSkylight, 7);
    Opening(kKindSkylight, 8);
    Opening(kKindDormerCutOut, 7);
    // No opening names plane 9, so the face stays without stencils. Plane 7 then gets two of the
    // three, in the order in which the openings were linked.
    AddRoofPlaneOpenings(roof_, planePolygon_, 9, 1);
    EXPECT_TRUE(Stencils().empty());
    AddRoofPlaneOpenings(roof_, planePolygon_, 7, 0);
    std::vector<SurfaceGroup*> stencils = Stencils();
    ASSERT_EQ(stencils.size(), 2u);
    EXPECT_EQ(stencils[0]->sourceKind, kSourceSkylightStencil);
    EXPECT_EQ(stencils[1]->sourceKind, kSourceDormerStencil);
    for (SurfaceGroup* s : stencils) {
        EXPECT_EQ(s->sourceObject, roof_);
        EXPECT_FLOAT_EQ(s->polygons->normal[1], -0.75f);
        // The bottom face's stencil lies on the outline.
        EXPECT_FLOAT_EQ(s->polygons->vertices[0].y, -50.0f);
    }
    // Without the plane test every opening joins; the top face's stencil
    // stands 12 above its outline.
    AddRoofOpenings(roof_, planePolygon_, 1);
    // The list now holds the earlier two and three new ones, so index 2 is the first stencil of
    // the second call. Its outline at -50 is raised by 12 to -62, as up is negative y.
    stencils = Stencils();
    ASSERT_EQ(stencils.size(), 5u);
    EXPECT_FLOAT_EQ(stencils[2]->polygons->vertices[0].y, -62.0f);
}

TEST_F(RoofOpeningsTest, ACustomSkylightGetsOneStencilPerOutlinePiece)
{
    DesignObject* skylight = Opening(kKindSkylight, 3, kSkylightCustom);
    RoofOpeningType* r = (RoofOpeningType*)skylight->kindData;
    DesignObject** link = &r->pieces;
    // Three of the five pieces are of kind 61 and three stencils are expected, so the other kinds
    // are passed over and the opening's own square adds none.
    for (int16_t kind : { 61, 19, 61, 128, 61 }) {
        DesignObject* piece = MakeColouredObject(kind, 1);
        for (Point3 p : { Point3{ 0, -40, 0 }, Point3{ 5, -40, 0 }, Point3{ 5, -40, 5 } })
            LinkPoint(piece, p.x, p.y, p.z);
        // The pieces are freed through the record in TearDown, so they must not stay in loose_
        // too.
        loose_.erase(std::remove(loose_.begin(), loose_.end(), piece), loose_.end());
        *link = piece;
        link = &piece->next;
    }
    AddRoofPlaneOpenings(roof_, planePolygon_, 3, 1);
    EXPECT_EQ(Stencils().size(), 3u);
}

TEST_F(RoofOpeningsTest, AStencilHasTheVerticesOfTheOutlineThatIsThere)
{
    DesignObject* skylight = Opening(kKindSkylight, 1);
    // The vertex count has to come from walking the points, not from this field. Trusting the 12
    // would read past the end of the chain or leave vertices unfilled.
    skylight->segmentCount = 12;  // more than the outline holds
    AddOpeningStencil(skylight, planePolygon_, 0, kSourceSkylightStencil);
    std::vector<SurfaceGroup*> stencils = Stencils();
    ASSERT_EQ(stencils.size(), 1u);
    EXPECT_EQ(stencils[0]->polygons->vertexCount, 4);
    // The outline's x values are 10 and 30, so a zero would mean a vertex that was allocated but
    // not filled in.
    for (int i = 0; i < 4; i++) EXPECT_NE(stencils[0]->polygons->vertices[i].x, 0.0f);
    // Nothing without an outline, a plane or a design.
    DesignObject* empty = MakeColouredObject(kKindSkylight, 1);
    Place(empty, nullptr);
    AddOpeningStencil(empty, planePolygon_, 0, kSourceSkylightStencil);
    AddOpeningStencil(skylight, nullptr, 0, kSourceSkylightStencil);
    AddRoofOpenings(nullptr, planePolygon_, 0);
    EXPECT_EQ(Stencils().size(), 1u);
}

TEST_F(RoofOpeningsTest, RoofPlaneCapsCallForTheirOpeningsAsTheyAreBuilt)
{
    ASSERT_NO_FATAL_FAILURE(ShowSpaceview());
    Opening(kKindSkylight, 5);
    DesignObject* plane = MakeSquareObject(kKindRoofPlaneA);
    // A roof plane carries its id in subkind. It matches the 5 given to the skylight, which is
    // found among the children of roof_, still the current object from SetUp.
    plane->subkind = 5;
    // Cleared so that the stencil can only end up on the cap group that the generator makes
    // itself, not on the fixture's plane_.
    gCurrentGroup3D = nullptr;
    GenerateObjectSurfaces(plane);
    ASSERT_NE(gScene3D, nullptr);
    EXPECT_EQ(gScene3D->sourceKind, kKindRoofPlaneA);
    ASSERT_NE(gScene3D->stencilList, nullptr);
    EXPECT_EQ(gScene3D->stencilList->sourceKind, kSourceSkylightStencil);
    EXPECT_EQ(gScene3D->stencilList->next, nullptr);
    gCurrentGroup3D = plane_;
}

}  // namespace
