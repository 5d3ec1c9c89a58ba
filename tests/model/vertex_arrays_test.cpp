// Vertex arrays: 22-byte MeshVertex records grown one at a time, and the
// arrays built along an outline with straight and curved edges.
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/design_fixture.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A current design with plain settings; the camera globals and the picking
// flag are put back afterwards.
struct CurrentDesign : testing_support::ScopedCurrentDesign {
    // Runs even when a failed ASSERT leaves the test early, so a picking flag set by one case
    // can't reach the next.
    ~CurrentDesign() { gPickingPass = 0; }
};

// A closed square (0, 0)-(100, 0)-(100, 50)-(0, 50) in the plan at height 8,
// each segment with its own texture coordinates; the owner's second texture
// extents are top 0, left 0, bottom 50, right 100.
struct Square {
    // The segments hold pointers to object and to each other, so a Square has to stay where it was
    // built; a copy would still link to the original's members.
    DesignObject object{};
    ObjectSegment s[4] = {};
    Square()
    {
        const float pts[4][2] = { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } };
        for (int i = 0; i < 4; i++) {
            s[i].point[0] = pts[i][0];
            s[i].point[1] = 8;
            s[i].point[2] = pts[i][1];
            // Segment 0 gets (0.1, 0.2) and segment 3 gets (0.4, 0.8), so a vertex taken from the
            // wrong segment, or u swapped with v, shows up in the comparison.
            s[i].u = 0.1f * (i + 1);
            s[i].v = 0.2f * (i + 1);
            s[i].owner = &object;
            // The chain has two loose ends: the first prev and the last next are null, and only
            // object.closed says that the outline is closed.
            s[i].prev = i ? &s[i - 1] : nullptr;
            s[i].next = i < 3 ? &s[i + 1] : nullptr;
        }
        object.kind = 13;
        object.closed = 1;
        object.contourCount = 1;
        object.firstSegment = &s[0];
        object.segmentCount = 4;
        object.textureAxis = 2;
        object.textureExtentsB[0] = 0;    // top
        object.textureExtentsB[1] = 0;    // left
        object.textureExtentsB[2] = 50;   // bottom
        object.textureExtentsB[3] = 100;  // right
    }
    // Bends the first edge outward.
    void CurveFirstEdge()
    {
        // The edge leaves s[0] towards negative z and reaches s[1] heading towards positive z, so
        // it bulges to negative z, while the square itself lies at z 0 to 50.
        s[0].outTangent[2] = -60;
        s[1].inTangent[2] = 60;
    }
};

// Compares exactly, without a tolerance, because a straight edge has to pass on its segment's
// position and texture coordinates unchanged.
void ExpectVertex(const MeshVertex& v, const ObjectSegment& s, const char* what)
{
    EXPECT_EQ(v.x, s.point[0]) << what;
    EXPECT_EQ(v.y, s.point[1]) << what;
    EXPECT_EQ(v.z, s.point[2]) << what;
    EXPECT_EQ(v.flag, 0) << what;
    EXPECT_EQ(v.u, s.u) << what;
    EXPECT_EQ(v.v, s.v) << what;
}

// A record is three floats, a 16-bit flag and two more floats: 12 + 2 + 8 = 22 bytes, with no
// padding after the flag.
TEST(VertexArrays, RecordsAre22BytesApart)
{
    MeshVertex* array = (MeshVertex*)calloc(1, sizeof(MeshVertex));
    ASSERT_NE(array, nullptr);
    // size counts the bytes in use, not the bytes allocated: the block already has room for one
    // record while size is still 0.
    int32_t size = 0;
    for (int k = 1; k <= 5; k++) {
        ASSERT_EQ(AppendMeshVertex(&array, 1.0f * k, 2.0f * k, 3.0f * k, &size, (int16_t)(10 + k),
                                   0.5f * k, 0.25f * k), 1);
        EXPECT_EQ(size, 22 * k);
    }
    // The third record, read byte by byte at 2 x 22.
    const uint8_t* bytes = (const uint8_t*)array;
    float x, u;
    int16_t flag;
    // In the third record u starts at byte 44 + 14 = 58, which is not a multiple of 4, so the
    // fields are copied out with memcpy instead of being read through a float pointer.
    memcpy(&x, bytes + 44, 4);
    memcpy(&flag, bytes + 44 + 12, 2);
    memcpy(&u, bytes + 44 + 14, 4);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(flag, 13);
    EXPECT_EQ(u, 1.5f);
    EXPECT_EQ(array[4].z, 15.0f);
    EXPECT_EQ(array[4].v, 1.25f);

    // A missing array address, a missing size or a null block is refused with 0, and size keeps
    // its 5 x 22 = 110 bytes.
    EXPECT_EQ(AppendMeshVertex(nullptr, 0, 0, 0, &size, 0, 0, 0), 0);
    EXPECT_EQ(AppendMeshVertex(&array, 0, 0, 0, nullptr, 0, 0, 0), 0);
    MeshVertex* none = nullptr;
    EXPECT_EQ(AppendMeshVertex(&none, 0, 0, 0, &size, 0, 0, 0), 0);
    EXPECT_EQ(size, 110);
    FreeBlock(array);
    FreeBlock(nullptr);
}

TEST(VertexArrays, ABlockThatCannotGrowIsReleased)
{
    // Adding 22 to INT32_MAX - 5 would overflow an int32_t, and -22 is no valid byte count; both
    // take the failure path.
    const int32_t badSizes[] = { INT32_MAX - 5, -22 };
    for (int32_t bad : badSizes) {
        MeshVertex* array = (MeshVertex*)calloc(1, sizeof(MeshVertex));
        ASSERT_NE(array, nullptr);
        int32_t size = bad;
        // A failed append takes the block away from the caller: it frees it, nulls the pointer and
        // resets size, so any other copy of the old pointer is invalid from here on.
        EXPECT_EQ(AppendMeshVertex(&array, 1, 2, 3, &size, 0, 0, 0), 0);
        EXPECT_EQ(array, nullptr);   // freed, not left dangling
        EXPECT_EQ(size, 0);
        // Once gone, the array stays gone.
        EXPECT_EQ(AppendMeshVertex(&array, 1, 2, 3, &size, 0, 0, 0), 0);
        EXPECT_EQ(array, nullptr);

        array = (MeshVertex*)calloc(1, sizeof(MeshVertex));
        size = bad;
        // This call's result isn't looked at; the nulled pointer and the zero size are what show
        // the failure.
        AppendProjectedVertex(&array, 1, 2, 3, &size, 0, 0);
        EXPECT_EQ(array, nullptr);
        EXPECT_EQ(size, 0);
    }
}

TEST(VertexArrays, OutlineCounts)
{
    struct Case {
        const char* what;
        bool curved, picking, owner, design;
        int16_t steps;
        // n is the segment count passed in; the builder overwrites that same variable with the
        // number of vertices, which is compared with the next field.
        int32_t n;
        int32_t vertices;
    } cases[] = {
        { "straight square", false, false, true, true, 10, 4, 4 },
        { "first edge curved", true, false, true, true, 10, 4, 13 },
        { "curved, 4 steps", true, false, true, true, 4, 4, 7 },
        { "picking pass", true, true, true, true, 10, 4, 4 },
        { "curved edge without owner", true, false, false, true, 10, 4, 3 },
        { "count beyond the chain", false, false, true, true, 10, 9, 4 },
        { "count short of the chain", false, false, true, true, 10, 3, 3 },
        { "no design", false, false, true, false, 10, 4, 0 },
    };
    for (const Case& c : cases) {
        // Built anew for each case, because a case may change the step count, clear gCurrentDesign
        // or set the picking flag.
        CurrentDesign design;
        design.settings->curveSteps = c.steps;
        if (!c.design) gCurrentDesign = nullptr;
        gPickingPass = c.picking ? 1 : 0;
        Square sq;
        if (c.curved) sq.CurveFirstEdge();
        // A curved edge takes its texture coordinates from the owner's extents; with no owner the
        // curved case yields 3 vertices instead of 13.
        if (!c.owner)
            for (ObjectSegment& s : sq.s) s.owner = nullptr;
        int32_t count = c.n;
        MeshVertex* array = BuildOutlineVertices(&sq.s[0], &count);
        // Even without a design the result is a real block with a count of 0, so it still has to
        // be freed.
        ASSERT_NE(array, nullptr) << c.what;
        EXPECT_EQ(count, c.vertices) << c.what;
        FreeBlock(array);
    }
}

TEST(VertexArrays, StraightEdgesGiveTheirStartPoints)
{
    CurrentDesign design;
    Square sq;
    int32_t count = 4;
    MeshVertex* array = BuildOutlineVertices(&sq.s[0], &count);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; i++) ExpectVertex(array[i], sq.s[i], "forward");
    FreeBlock(array);

    count = 4;
    // The reverse builder is given the same first segment, yet its output starts at s[3] and ends
    // at s[0].
    array = BuildOutlineVerticesReverse(&sq.s[0], &count);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; i++) ExpectVertex(array[i], sq.s[3 - i], "reverse");
    FreeBlock(array);
}

TEST(VertexArrays, CurvedEdgesAreSampled)
{
    CurrentDesign design;
    Square sq;
    sq.CurveFirstEdge();
    int32_t count = 4;
    MeshVertex* array = BuildOutlineVertices(&sq.s[0], &count);
    ASSERT_NE(array, nullptr);
    // Ten samples for the curved edge plus one start point for each of the three straight ones.
    ASSERT_EQ(count, 13);
    // Ten samples t = 0, 0.1 .. 0.9 of the first edge, the end point left to
    // the next edge; texture coordinates from the owner's extents (x, z).
    for (int i = 0; i < 10; i++) {
        float x, y, z;
        EvaluateCurvedSegment(&sq.s[0], &sq.s[1], 0.1f * i, &x, &y, &z);
        EXPECT_NEAR(array[i].x, x, 1e-3) << i;
        EXPECT_NEAR(array[i].y, 8.0f, 1e-4) << i;
        EXPECT_NEAR(array[i].z, z, 1e-3) << i;
        EXPECT_EQ(array[i].flag, 0);
        // With left and top at 0, u is x over the width of 100 and v is z over the height of 50.
        EXPECT_NEAR(array[i].u, array[i].x / 100.0f, 1e-6) << i;
        EXPECT_NEAR(array[i].v, array[i].z / 50.0f, 1e-6) << i;
    }
    EXPECT_EQ(array[0].x, 0.0f);
    EXPECT_LT(array[5].z, -10.0f);   // bent out of the square
    // The samples fill indexes 0 to 9, so s[1] lands at index 10, and the straight edges keep
    // their segments' own texture coordinates.
    for (int i = 1; i < 4; i++) ExpectVertex(array[9 + i], sq.s[i], "straight");
    FreeBlock(array);
}

TEST(VertexArrays, TextureAxesOfCurvedEdges)
{
    CurrentDesign design;
    struct Case { int16_t axis; float u, v; } cases[] = {
        // The first sample is S0 = (0, 8, 0); extents top -10, left -20,
        // bottom 30, right 20 (width 40, height 40).
        { 1, 0.5f, 0.45f },   // (x, y)
        { 2, 0.5f, 0.25f },   // (x, z)
        { 3, 0.5f, 0.45f },   // (z, y)
    };
    // For axis 2, u = (0 + 20) / 40 = 0.5 and v = (0 + 10) / 40 = 0.25; where y is used, v = (8 +
    // 10) / 40 = 0.45.
    for (const Case& c : cases) {
        Square sq;
        sq.CurveFirstEdge();
        sq.object.textureAxis = c.axis;
        sq.object.textureExtentsB[0] = -10;
        sq.object.textureExtentsB[1] = -20;
        sq.object.textureExtentsB[2] = 30;
        sq.object.textureExtentsB[3] = 20;
        int32_t count = 4;
        MeshVertex* array = BuildOutlineVertices(&sq.s[0], &count);
        ASSERT_NE(array, nullptr);
        EXPECT_FLOAT_EQ(array[0].u, c.u) << c.axis;
        EXPECT_FLOAT_EQ(array[0].v, c.v) << c.axis;
        FreeBlock(array);
    }
    // Extents of no width or height divide by 1.
    Square flat;
    flat.CurveFirstEdge();
    for (float& e : flat.object.textureExtentsB) e = 0;
    // With left and top at 0 and both divisors 1, the first sample's x and z come through as u = 3
    // and v = -4.
    flat.s[0].point[0] = 3;
    flat.s[0].point[2] = -4;
    int32_t count = 4;
    MeshVertex* array = BuildOutlineVertices(&flat.s[0], &count);
    ASSERT_NE(array, nullptr);
    EXPECT_FLOAT_EQ(array[0].u, 3.0f);
    EXPECT_FLOAT_EQ(array[0].v, -4.0f);
    FreeBlock(array);
}

TEST(VertexArrays, RefusedOutlines)
{
    CurrentDesign design;
    Square sq;
    // An outline needs at least three segments. A refusal returns null and leaves count as it was,
    // unlike the case without a design, which returns an array and sets count to 0.
    for (int32_t n : { 2, 1, 0, -5 }) {
        int32_t count = n;
        EXPECT_EQ(BuildOutlineVertices(&sq.s[0], &count), nullptr);
        EXPECT_EQ(count, n);
        EXPECT_EQ(BuildOutlineVerticesReverse(&sq.s[0], &count), nullptr);
        EXPECT_EQ(count, n);
    }
    int32_t count = 4;
    EXPECT_EQ(BuildOutlineVertices(nullptr, &count), nullptr);
    EXPECT_EQ(BuildOutlineVertices(&sq.s[0], nullptr), nullptr);
    EXPECT_EQ(count, 4);

    // Edges append nothing without a design, and leave the count alone.
    gCurrentDesign = nullptr;
    MeshVertex* array = (MeshVertex*)calloc(1, sizeof(MeshVertex));
    // added starts at 7 rather than 0, so a reset to zero would be noticed as well as an
    // increment.
    int32_t size = 0, added = 7;
    AppendEdgeVertices(&array, &sq.s[0], &sq.s[1], &size, &added);
    EXPECT_EQ(added, 7);
    EXPECT_EQ(size, 0);
    FreeBlock(array);
}

TEST(VertexArrays, ProjectedVertices)
{
    CurrentDesign design;
    // AppendProjectedVertex takes no camera argument and works from these globals, so they have to
    // be set before the first projected append.
    SetUpViewCamera(90, 0, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    gViewEye[0] = 0;
    gViewEye[1] = -96;
    gViewEye[2] = 0;
    gViewPerspective = 0;
    MeshVertex* array = (MeshVertex*)calloc(1, sizeof(MeshVertex));
    int32_t size = 0;
    // The argument after size chooses between projecting the point and storing it as given; the
    // last one becomes the record's flag. Texture coordinates are stored as 0.
    AppendProjectedVertex(&array, 10, 0, 20, &size, 1, 3);
    AppendProjectedVertex(&array, 10, 0, 20, &size, 0, 4);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(size, 44);
    EXPECT_NEAR(array[0].x, 10, 1e-4);   // into the top view
    EXPECT_NEAR(array[0].y, 20, 1e-4);
    EXPECT_NEAR(array[0].z, -96, 1e-4);
    EXPECT_EQ(array[0].flag, 3);
    EXPECT_EQ(array[0].u, 0.0f);
    EXPECT_EQ(array[0].v, 0.0f);
    EXPECT_EQ(array[1].x, 10.0f);        // as given
    EXPECT_EQ(array[1].y, 0.0f);
    EXPECT_EQ(array[1].z, 20.0f);
    EXPECT_EQ(array[1].flag, 4);

    gViewPerspective = 1;
    AppendProjectedVertex(&array, 10, 0, 20, &size, 1, 0);
    // Perspective scales both coordinates by the same factor, 6 / 1.96 or about 3.06, so 10
    // becomes about 30.6 and 20 about 61.2.
    EXPECT_NEAR(array[2].x, 60 / 1.96f, 1e-3);
    EXPECT_NEAR(array[2].y, 120 / 1.96f, 1e-3);

    // Without a size or an array address the call adds nothing, and size stays at 3 x 22 = 66.
    AppendProjectedVertex(&array, 1, 2, 3, nullptr, 1, 0);
    AppendProjectedVertex(nullptr, 1, 2, 3, &size, 1, 0);
    EXPECT_EQ(size, 66);
    FreeBlock(array);
}

}  // namespace
