// Roof plane rebuilds: the ridge points and the pieces of every style in
// build order with their vertices (either corner entered first), the face
// planes and thickness of the top faces, the finishes by piece kind, the
// floor passes, rebuilding in place, and planes of damaged values.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "support/design_fixture.h"
#include "support/heap_use.h"
#include "support/message_box_catcher.h"
#include "support/model_chain.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::ChainObjects;

// Heights are in y, which grows downward: a ridge 42 above corners at y = 0 has y = -42, and
// raising a point by 12 subtracts 12.
struct Vertex {
    float x, y, z;
};

// One piece as the builders' tables list it: its kind, side code and
// vertices named C0..C3 and R0, R1, with "+" for raised by 12 and "-" for
// lowered by 12.
struct PieceSpec {
    // Compared with the piece's kind field. It also picks the checks that follow, as only top
    // faces are tested against a plane.
    int16_t kind;
    // Compared with the piece's subkind: 10 and 11 are the two long slopes, 12 and 13 the hip ends
    // at C0-C3 and C1-C2, and 0 marks an edge. A top face and the underside below it share one
    // code.
    int32_t side;
    // Listed in the order built when the winding test does not hold. The first name stays first in
    // either winding, so it must be the vertex the piece starts from.
    std::vector<std::string> vertices;
};

// S is a sloped top face, E an edge closing the 12 of thickness, and U an underside. The short
// names keep the tables below readable.
const int16_t S = kKindRoofPlaneA, E = kKindRoofPlaneB, U = kKindRoofPlaneC;

// The end at C0-C3 closed by a slope: a triangle up to R0, the upright edge along the eave, and
// the same triangle 12 lower as the underside.
const std::vector<PieceSpec> kStartHip = { { S, 12, { "C0+", "R0", "C3+" } },
                                           { E, 0, { "C0", "C0+", "C3+", "C3" } },
                                           { U, 12, { "C0", "R0-", "C3" } } };
const std::vector<PieceSpec> kFarHip = { { S, 13, { "C1+", "C2+", "R1" } },
                                         { E, 0, { "C1", "C2", "C2+", "C1+" } },
                                         { U, 13, { "C1", "C2", "R1-" } } };
// A gable end has no slope of its own. Two upright quads, one on either side of the ridge point,
// close the thickness between the top faces and the undersides.
const std::vector<PieceSpec> kStartGable = { { E, 0, { "C0+", "R0", "R0-", "C0" } },
                                             { E, 0, { "R0", "C3+", "C3", "R0-" } } };
const std::vector<PieceSpec> kFarGable = { { E, 0, { "C1+", "C1", "R1-", "R1" } },
                                           { E, 0, { "R1", "R1-", "C2", "C2+" } } };
// The six pieces that every case in the style test ends with, whatever its ends are. They come
// last in the chain, so their index depends on the end pieces: after two gable ends of two pieces
// each, the first slope is piece 4.
const std::vector<PieceSpec> kBody = { { S, 10, { "C3+", "R0", "R1", "C2+" } },
                                       { E, 0, { "C3", "C3+", "C2+", "C2" } },
                                       { S, 11, { "C0+", "C1+", "R1", "R0" } },
                                       { E, 0, { "C0", "C1", "C1+", "C0+" } },
                                       { U, 10, { "C3", "R0-", "R1-", "C2" } },
                                       { U, 11, { "C0", "C1", "R1-", "R0-" } } };

// Strings the tables together in the order given, which is the order the chain of pieces is
// compared in; swapping two arguments changes the expected build order.
std::vector<PieceSpec> Join(std::initializer_list<const std::vector<PieceSpec>*> parts)
{
    std::vector<PieceSpec> all;
    for (const auto* part : parts) all.insert(all.end(), part->begin(), part->end());
    return all;
}

class RoofPiecesTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside MakeDesign returns only from MakeDesign. The wrapper ends SetUp
        // as well, so no floor is added to a design that was not made.
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
    }
    void TearDown() override { DropDesign(); }

    // Puts a roof plane on a floor without building its pieces; a test calls the rebuild itself.
    // The pitch travels in lineWidth and the style in material. With no floor given, the roof goes
    // on floor_.
    DesignObject* Roof(const std::vector<Vertex>& corners, int32_t style, float pitch = 6.0f,
                       FloorLayer* floor = nullptr)
    {
        DesignObject* roof = MakeColouredObject(kKindRoof, 1);
        for (const Vertex& c : corners) LinkPoint(roof, c.x, c.y, c.z);
        roof->lineWidth = pitch;
        roof->material = style;
        Place(roof, floor ? floor : floor_);
        return roof;
    }

    FloorLayer* floor_ = nullptr;
};

// The 240 x 120 rectangle of pitch 6 entered from either corner: run 60,
// rise 30, the ridge over z = 60 at 42 above the corners.
const std::vector<Vertex> kFromNear = { { 0, 0, 0 }, { 240, 0, 0 }, { 240, 0, 120 },
                                        { 0, 0, 120 } };
// The same rectangle with C0 and C3, and C1 and C2, exchanged. C0-C1 still runs along +x but the
// span now runs toward -z, which turns the winding round while the ridge stays at z = 60.
const std::vector<Vertex> kFromFar = { { 0, 0, 120 }, { 240, 0, 120 }, { 240, 0, 0 }, { 0, 0, 0 } };
// A plane whose ridge runs along z (C0-C1 along +z, span along +x).
const std::vector<Vertex> kAlongZ = { { 0, 0, 0 }, { 0, 0, 240 }, { 120, 0, 240 }, { 120, 0, 0 } };

// In the expected ridges a hip end moves in by the run, 60, a gable end stays over the eave's end,
// and a connector end moves out by 60. On the 240 length, two hips give 60 to 180 and two
// connectors -60 to 300. A connector end adds no end pieces, and styles 7, 0 and 99 build the body
// alone.
TEST_F(RoofPiecesTest, EveryStyleBuildsItsRidgeAndPiecesInOrderFromEitherCorner)
{
    struct Case {
        const char* name;
        const std::vector<Vertex>* corners;
        // Set by hand for the corner order, not worked out from the points. It holds for
        // kFromNear, where turning from C0-C1 to C1-C2 goes from +x to +z, and not for the other
        // two outlines.
        bool reversed;   // the winding test holds
        int32_t style;
        // Points on the top surface, so their y of -42 is the rise of 30 plus the thickness of 12.
        // The underside of the ridge lies at -30.
        Vertex r0, r1;
        std::vector<PieceSpec> pieces;
    };
    const Case cases[] = {
        { "hip", &kFromNear, true, 1, { 60, -42, 60 }, { 180, -42, 60 },
          Join({ &kStartHip, &kFarHip, &kBody }) },
        { "hip, far corner first", &kFromFar, false, 1, { 60, -42, 60 }, { 180, -42, 60 },
          Join({ &kStartHip, &kFarHip, &kBody }) },
        { "gable", &kFromNear, true, 2, { 0, -42, 60 }, { 240, -42, 60 },
          Join({ &kStartGable, &kFarGable, &kBody }) },
        { "gable, far corner first", &kFromFar, false, 2, { 0, -42, 60 }, { 240, -42, 60 },
          Join({ &kStartGable, &kFarGable, &kBody }) },
        { "hip/gable", &kFromNear, true, 3, { 60, -42, 60 }, { 240, -42, 60 },
          Join({ &kStartHip, &kFarGable, &kBody }) },
        { "gable connector", &kFromFar, false, 4, { -60, -42, 60 }, { 240, -42, 60 },
          Join({ &kFarGable, &kBody }) },
        { "hip connector", &kFromNear, true, 5, { -60, -42, 60 }, { 180, -42, 60 },
          Join({ &kFarHip, &kBody }) },
        { "cross connector", &kFromNear, true, 6, { -60, -42, 60 }, { 300, -42, 60 }, kBody },
        { "shed", &kFromFar, false, 7, { 0, -42, 60 }, { 240, -42, 60 }, kBody },
        { "no style", &kFromNear, true, 0, { 0, -42, 60 }, { 240, -42, 60 }, kBody },
        { "unknown style", &kFromNear, true, 99, { 0, -42, 60 }, { 240, -42, 60 }, kBody },
        // The ridge moves along C0-C1 whichever way that runs.
        { "hip along z", &kAlongZ, false, 1, { 60, -42, 60 }, { 60, -42, 180 },
          Join({ &kStartHip, &kFarHip, &kBody }) },
        { "cross connector along z", &kAlongZ, false, 6, { 60, -42, -60 }, { 60, -42, 300 },
          kBody },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* roof = Roof(*c.corners, c.style);
        RebuildRoofPieces(roof);
        // Turns the names in the tables into coordinates for this case. A name that is not entered
        // here makes the at() lookup below throw rather than compare against zeros.
        std::map<std::string, Vertex> named;
        for (int i = 0; i < 4; i++) {
            const Vertex& v = (*c.corners)[i];
            const std::string n = "C" + std::to_string(i);
            named[n] = v;
            named[n + "+"] = { v.x, v.y - 12, v.z };
            named[n + "-"] = { v.x, v.y + 12, v.z };
        }
        // The ridge points are given at the top already, so only the lowered form is added: R0- is
        // at -42 + 12 = -30.
        for (auto [n, v] : { std::pair<std::string, Vertex>{ "R0", c.r0 }, { "R1", c.r1 } }) {
            named[n] = v;
            named[n + "-"] = { v.x, v.y + 12, v.z };
        }
        // A roof's kindData is the head of a linked chain of pieces, null until the first rebuild.
        const std::vector<DesignObject*> pieces = ChainObjects((DesignObject*)roof->kindData);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t i = 0; i < pieces.size(); i++) {
            SCOPED_TRACE("piece " + std::to_string(i));
            const DesignObject* p = pieces[i];
            const PieceSpec& spec = c.pieces[i];
            EXPECT_EQ(p->kind, spec.kind);
            EXPECT_EQ(p->subkind, spec.side);
            // The piece points back to its roof through image, while its floor stays null: it is
            // reached through the roof and is not an object of the floor.
            EXPECT_EQ(p->image, roof);
            EXPECT_EQ(p->closed, 1);
            EXPECT_EQ(p->floor, nullptr);
            EXPECT_EQ(p->prev, i == 0 ? nullptr : pieces[i - 1]);
            // Backwards after the first vertex when the winding test holds.
            std::vector<std::string> order = spec.vertices;
            // Reversing from the second vertex flips the winding but keeps the start: C0+, R0, C3+
            // becomes C0+, C3+, R0.
            if (c.reversed) std::reverse(order.begin() + 1, order.end());
            const std::vector<testing_support::ExpectedPoint> got =
                testing_support::OutlinePoints(p);
            ASSERT_EQ(got.size(), order.size());
            for (size_t k = 0; k < order.size(); k++) {
                const Vertex& want = named.at(order[k]);
                EXPECT_NEAR(got[k].x, want.x, 1e-3) << order[k];
                EXPECT_NEAR(got[k].y, want.y, 1e-3) << order[k];
                EXPECT_NEAR(got[k].z, want.z, 1e-3) << order[k];
            }
            if (p->kind != S) continue;
            // Every vertex of a top face lies on its plane.
            const RoofFacePlane f = RoofFacePlaneOf(p);
            EXPECT_FLOAT_EQ(p->dims[3], -12.0f);
            // The coefficients are fixed only up to a common factor, so the remainder is divided
            // by their size to make one tolerance fit faces of different sizes. The check below
            // keeps that division from being by zero.
            const float scale = std::fabs(f.a) + std::fabs(f.b) + std::fabs(f.c);
            ASSERT_GT(scale, 0.0f);
            // The plane reads a * x + b * z + c * y = d: b goes with z and c with y, not in the
            // order of the coordinates.
            for (const auto& v : got)
                EXPECT_NEAR((f.a * v.x + f.b * v.z + f.c * v.y - f.d) / scale, 0.0f, 1e-3);
        }
    }
}

// The worked case: the first body surface of the gable plane lies on
// y = z / 2 - 72, its coefficients in the ratio 0 : 1 : -2 : 144.
TEST_F(RoofPiecesTest, TheGableSlopeLiesOnItsPlane)
{
    DesignObject* roof = Roof(kFromNear, kRoofGable);
    RebuildRoofPieces(roof);
    const std::vector<DesignObject*> pieces = ChainObjects((DesignObject*)roof->kindData);
    ASSERT_EQ(pieces.size(), 10u);
    // The four gable edges take indices 0 to 3, so this is the slope through C3+, R0, R1 and C2+.
    const DesignObject* slope = pieces[4];
    ASSERT_EQ(slope->subkind, kRoofSideBack);
    const RoofFacePlane f = RoofFacePlaneOf(slope);
    // The slope does not change along x, so its coefficient is exactly zero. The others are
    // compared as ratios to b, which must therefore not be zero.
    EXPECT_EQ(f.a, 0.0f);
    ASSERT_NE(f.b, 0.0f);
    EXPECT_FLOAT_EQ(f.c / f.b, -2.0f);
    EXPECT_FLOAT_EQ(f.d / f.b, 144.0f);
    // The ridge, a point between, and the eave: z = 60 gives -42, z = 100 gives -22, and z = 120
    // gives -12, the raised corner. The x of 10 has no effect, as a is zero.
    for (float z : { 60.0f, 100.0f, 120.0f })
        EXPECT_FLOAT_EQ(SolvePlaneForCoordinate(10.0f, z, f.a, f.b, f.c, f.d), z / 2 - 72);
}

// Top faces and edges take their finish from the first corner's segment, undersides from the roof
// object itself. The values differ from one another so that a mix-up of sources shows.
TEST_F(RoofPiecesTest, EachPieceKindTakesItsFinish)
{
    DesignObject* roof = Roof(kFromNear, kRoofHip);
    ObjectSegment* c0 = roof->firstSegment;
    c0->materialA = 2210;
    // Must not reach any piece: both top faces and edges are expected to have a materialB of 0.
    c0->materialB = 77;
    const int16_t a[3] = { 100, 200, 300 }, b[3] = { 400, 500, 600 };
    memcpy(c0->colorA, a, sizeof a);
    memcpy(c0->colorB, b, sizeof b);
    // The two percentages of A are expected in both percentA and percentB of a top face.
    c0->percentA[0] = 150;
    c0->percentA[1] = 75;
    roof->material2 = 1907;
    const uint16_t accent[3] = { 7, 8, 9 };
    memcpy(roof->color2, accent, sizeof accent);
    roof->percent[0] = 40;
    roof->percent[1] = 60;
    RebuildRoofPieces(roof);
    // Vertices met by kind: top faces, edges, undersides. Without these totals the loop would pass
    // on an empty chain.
    int seen[3] = {};
    for (DesignObject* p = (DesignObject*)roof->kindData; p; p = p->next) {
        for (ObjectSegment* s = p->firstSegment; s; s = s->next) {
            SCOPED_TRACE(p->kind);
            if (p->kind == S) {
                seen[0]++;
                EXPECT_EQ(s->materialA, 2210);
                EXPECT_EQ(s->materialB, 0);
                EXPECT_EQ(0, memcmp(s->colorA, a, sizeof a));
                EXPECT_EQ(0, memcmp(s->colorB, b, sizeof b));
                for (int i = 0; i < 2; i++) {
                    EXPECT_EQ(s->percentA[i], c0->percentA[i]);
                    EXPECT_EQ(s->percentB[i], c0->percentA[i]);
                }
            } else if (p->kind == E) {
                seen[1]++;
                EXPECT_EQ(s->materialA, 0);
                EXPECT_EQ(s->materialB, 0);
                // An edge shows the corner's second colour on both of its sides, while a top face
                // keeps the two colours apart.
                EXPECT_EQ(0, memcmp(s->colorA, b, sizeof b));
                EXPECT_EQ(0, memcmp(s->colorB, b, sizeof b));
                EXPECT_EQ(s->percentA[0], 100);   // left as created
            } else {
                seen[2]++;
                EXPECT_EQ(s->materialA, 1907);
                EXPECT_EQ(s->materialB, 1907);
                for (int i = 0; i < 3; i++) {
                    EXPECT_EQ((uint16_t)s->colorA[i], accent[i]);
                    EXPECT_EQ((uint16_t)s->colorB[i], accent[i]);
                }
                EXPECT_EQ(s->percentA[0], 40);
                EXPECT_EQ(s->percentB[1], 60);
            }
        }
    }
    // Four top faces of 3 or 4 vertices, four edges, four undersides.
    EXPECT_EQ(seen[0], 3 + 3 + 4 + 4);
    // A hip roof has one edge at either end and two along the body, each of four vertices: 16.
    EXPECT_EQ(seen[1], 4 * 4);
    EXPECT_EQ(seen[2], 3 + 3 + 4 + 4);
}

// A rebuild of an unchanged plane gives the same pieces anew and frees the
// old ones: the heap holds as much after the second rebuild as after the
// first.
TEST_F(RoofPiecesTest, RebuildingAnUnchangedPlaneReplacesItsPieces)
{
    DesignObject* roof = Roof(kFromNear, kRoofHipGable);
    RebuildRoofPieces(roof);
    // Points are copied out because the second rebuild frees the first pieces; pointers kept to
    // them would dangle.
    std::vector<std::vector<testing_support::ExpectedPoint>> first;
    std::vector<int> kinds;
    for (DesignObject* p = (DesignObject*)roof->kindData; p; p = p->next) {
        first.push_back(testing_support::OutlinePoints(p));
        // Packs kind and side into one number. Side codes stay below 100, so two different pairs
        // cannot give the same value.
        kinds.push_back(p->kind * 100 + p->subkind);
    }
    // Taken after both vectors are filled, so their own storage counts in both readings and only
    // the rebuild can change the number of blocks.
    const testing_support::HeapUse before = testing_support::MeasureHeap();
    RebuildRoofPieces(roof);
    const testing_support::HeapUse after = testing_support::MeasureHeap();
    // Two readings of -1 would compare equal and prove nothing, so that value is ruled out first.
    ASSERT_NE(before.blocks, -1);
    EXPECT_EQ(before.blocks, after.blocks);
    size_t i = 0;
    for (DesignObject* p = (DesignObject*)roof->kindData; p; p = p->next, i++) {
        ASSERT_LT(i, first.size());
        EXPECT_EQ(p->kind * 100 + p->subkind, kinds[i]);
        const auto points = testing_support::OutlinePoints(p);
        ASSERT_EQ(points.size(), first[i].size());
        for (size_t k = 0; k < points.size(); k++) {
            // Compared exactly, without a tolerance: the same inputs through the same formulas
            // must give the same floats.
            EXPECT_EQ(points[k].x, first[i][k].x);
            EXPECT_EQ(points[k].y, first[i][k].y);
            EXPECT_EQ(points[k].z, first[i][k].z);
        }
    }
    // Catches a shorter second chain, which the loop alone would let through.
    EXPECT_EQ(i, first.size());
}

TEST_F(RoofPiecesTest, TheFloorPassesSkipHiddenFloorsAndOtherKinds)
{
    FloorLayer* hidden = AddFloor(kSecondFloorName, 0);
    ASSERT_NE(hidden, nullptr);
    DesignObject* shown = Roof(kFromNear, kRoofGable);
    DesignObject* away = Roof(kFromNear, kRoofGable, 6.0f, hidden);
    DesignObject* other = MakeColouredObject(kKindClosedPolygon, 1);
    LinkPoint(other, 0, 0, 0);
    Place(other, floor_);
    // Walks from the first layer, so both floors are offered to the pass and only the shown one
    // may be rebuilt.
    RebuildAllRoofPieces(design_->firstLayer);
    EXPECT_EQ(ChainObjects((DesignObject*)shown->kindData).size(), 10u);
    EXPECT_EQ(away->kindData, nullptr);
    EXPECT_EQ(other->kindData, nullptr);
    // Null is accepted by the floor pass and by the rebuild of a single object, and the latter
    // also leaves an object of another kind untouched.
    RebuildRoofPiecesOnFloor(nullptr);
    RebuildRoofPieces(nullptr);
    RebuildRoofPieces(other);
    EXPECT_EQ(other->kindData, nullptr);
    // Called on the plane itself, the rebuild does not ask about its floor.
    RebuildRoofPieces(away);
    EXPECT_EQ(ChainObjects((DesignObject*)away->kindData).size(), 10u);
}

TEST_F(RoofPiecesTest, OnlyTheFirstFourPointsCountAndFewerBuildNothing)
{
    std::vector<Vertex> five = kFromNear;
    // Far outside the rectangle, so that if it entered any face or the ridge a vertex would pass x
    // = 240, where the gable roof ends.
    five.push_back({ 5000, -900, 5000 });
    DesignObject* roof = Roof(five, kRoofGable);
    RebuildRoofPieces(roof);
    const auto pieces = ChainObjects((DesignObject*)roof->kindData);
    ASSERT_EQ(pieces.size(), 10u);
    for (const DesignObject* p : pieces)
        for (const auto& v : testing_support::OutlinePoints(p)) EXPECT_LE(v.x, 240.0f);

    // Three points: the old pieces go, no new ones come.
    FreeSegmentList(roof);
    for (int i = 0; i < 3; i++) LinkPoint(roof, kFromNear[i].x, 0, kFromNear[i].z);
    // The outline is now too short, yet the rebuild must still drop the ten pieces made before;
    // otherwise the roof would keep showing its former shape.
    RebuildRoofPieces(roof);
    EXPECT_EQ(roof->kindData, nullptr);
}

// A plane read from a damaged file (values no number, huge or zero) is
// built from the same formulas without a crash, and the pieces are freed
// with it.
TEST_F(RoofPiecesTest, PlanesOfAbsurdValuesBuildWithoutHarm)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<Vertex> corners;
        float pitch;
        int32_t style;
    };
    // The values near 3e38 are just under the float limit of about 3.4e38, so a difference such as
    // 3e38 - (-3e38) overflows to infinity. The last style is the smallest int32_t, written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        { "pitch no number", kFromNear, nan, 1 },
        { "pitch infinite", kFromNear, inf, 3 },
        { "pitch huge", kFromNear, 3.0e38f, 2 },
        { "zero pitch", kFromNear, 0.0f, 1 },
        { "corner no number", { { nan, 0, 0 }, { 240, nan, 0 }, { 240, 0, nan }, { 0, 0, 120 } },
          6.0f, 1 },
        { "corners far apart", { { -3e38f, 0, -3e38f }, { 3e38f, 0, 0 }, { 3e38f, 0, 3e38f },
                                 { 0, 0, 3e38f } }, 6.0f, 5 },
        { "zero span", { { 0, 0, 0 }, { 240, 0, 0 }, { 240, 0, 0 }, { 0, 0, 0 } }, 6.0f, 1 },
        { "all corners one point", { { 5, 5, 5 }, { 5, 5, 5 }, { 5, 5, 5 }, { 5, 5, 5 } }, 6.0f,
          6 },
        { "style negative", kFromNear, 6.0f, -2147483647 - 1 },
    };
    // Counts message boxes over all the cases, so damaged values must be handled without a word to
    // the user.
    testing_support::MessageBoxCatcher boxes;
    ASSERT_TRUE(boxes.Installed());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* roof = Roof(c.corners, c.style, c.pitch);
        // A skylight with damaged points of its own rides along.
        DesignObject* skylight = MakeBlackObject(kKindSkylight, 1);
        LinkPoint(skylight, nan, 0, 10);
        LinkPoint(skylight, inf, 0, 10);
        LinkPoint(skylight, 3e38f, 0, -3e38f);
        // For a skylight kindData holds this record rather than a chain of pieces. calloc leaves
        // the fields not set below at zero.
        RoofOpeningType* record = (RoofOpeningType*)calloc(1, sizeof(RoofOpeningType));
        ASSERT_NE(record, nullptr);
        record->kind = kKindSkylight;
        record->style = kSkylightRectangular;
        record->sideCode = kRoofSideFront;
        record->opening = skylight;
        skylight->kindData = record;
        // Made a child of the roof so that the rebuild comes across it.
        LinkChild(roof, skylight, true);
        RebuildRoofPieces(roof);
        // The second call has to free pieces that were themselves built from damaged values.
        RebuildRoofPieces(roof);
        // Four points are enough to get pieces, whatever their values, the pitch or the style.
        EXPECT_FALSE(ChainObjects((DesignObject*)roof->kindData).empty());
        // Its region cannot be made: it stays as it was.
        EXPECT_EQ(roof->firstChild, skylight);
    }
    EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
