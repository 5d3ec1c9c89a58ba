// Texture coordinates: the projection plane chosen per outline, u and v in
// 0..1 with clamping, the turned roof planes and roof pieces (whose stored
// points must not move), and the path lengths of multi-contour objects.
#include "model/model.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct P3 {
    float x, y, z;
};

class TextureCoordsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeDesign(true)); }
    void TearDown() override { DropDesign(); }

    // A loose object (freed by the fixture) with a straight outline.
    DesignObject* NewObject(int16_t kind, uint8_t closed, const std::vector<P3>& points,
                            int16_t contours = 1)
    {
        DesignObject* o = MakeBlackObject(kind, closed);
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        Place(o, nullptr);
        for (const P3& p : points)
            AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, o),
                          o);
        o->contourCount = contours;
        return o;
    }
    static ObjectSegment* At(DesignObject* o, int index)
    {
        ObjectSegment* s = o->firstSegment;
        while (s && index-- > 0) s = s->next;
        return s;
    }
    static std::vector<float> Points(DesignObject* o)
    {
        std::vector<float> all;
        for (ObjectSegment* s = o->firstSegment; s; s = s->next)
            for (int c = 0; c < 3; c++) {
                all.push_back(s->inTangent[c]);
                all.push_back(s->point[c]);
                all.push_back(s->outTangent[c]);
            }
        return all;
    }

};

// The plane left out is the flattest direction of the first contour; u and v
// run 0..1 over its extent, which is stored as min v, min u, max v, max u.
TEST_F(TextureCoordsTest, PlanarAxisExtentAndCoordinates)
{
    struct Case {
        const char* name;
        int16_t kind;
        std::vector<P3> points;
        int16_t axis;
        float extents[4];
        std::vector<float> u, v;
    };
    const std::vector<Case> cases = {
        { "flat plan rectangle 100 x 50", kKindClosedPolygon,
          { { 10, 0, 20 }, { 110, 0, 20 }, { 110, 0, 70 }, { 10, 0, 70 } },
          2, { 20, 10, 70, 110 }, { 0, 1, 1, 0 }, { 0, 0, 1, 1 } },
        { "wall face along x", kKindClosedPolygon,
          { { 0, 0, 5 }, { 100, 0, 5 }, { 100, 96, 5 }, { 25, 96, 5 } },
          1, { 0, 0, 96, 100 }, { 0, 1, 1, 0.25f }, { 0, 0, 1, 1 } },
        { "wall face along z", kKindClosedPolygon,
          { { 5, 0, 0 }, { 5, 0, 100 }, { 5, 96, 100 }, { 5, 48, 0 } },
          3, { 0, 0, 96, 100 }, { 0, 1, 1, 0 }, { 0, 0, 1, 0.5f } },
        { "square sloped face, dx equal to dz", kKindClosedPolygon,
          { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 5, 100 }, { 0, 5, 100 } },
          1, { 0, 0, 5, 100 }, { 0, 1, 1, 0 }, { 0, 0, 1, 1 } },
        { "zero-width extent: a line along z", kKindOpenPolyline,
          { { 5, 0, 0 }, { 5, 0, 40 }, { 5, 0, 100 } },
          2, { 0, 5, 100, 5 }, { 0, 0, 0 }, { 0, 0.4f, 1 } },
        { "roof plane 35 wider in x", kKindRoofPlaneB,
          { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 50, 40 } },
          1, { 0, 0, 50, 100 }, { 0, 1, 1 }, { 0, 0, 1 } },
        { "stair part 39 deeper in z", kKindStairPartFirst,
          { { 0, 0, 0 }, { 40, 0, 0 }, { 40, 10, 100 } },
          3, { 0, 0, 10, 100 }, { 0, 0, 1 }, { 0, 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* o = NewObject(c.kind, 1, c.points);
        ASSERT_NE(o, nullptr);
        ComputePlanarTextureCoords(o);
        EXPECT_EQ(o->textureAxis, c.axis);
        for (int k = 0; k < 4; k++) {
            EXPECT_FLOAT_EQ(o->textureExtentsA[k], c.extents[k]) << k;
            EXPECT_FLOAT_EQ(o->textureExtentsB[k], c.extents[k]) << k;
        }
        for (size_t i = 0; i < c.u.size(); i++) {
            EXPECT_FLOAT_EQ(At(o, (int)i)->u, c.u[i]) << i;
            EXPECT_FLOAT_EQ(At(o, (int)i)->v, c.v[i]) << i;
        }
    }
}

// Only the first contour sets the extent; later contours reaching beyond it
// are clamped into 0..1.
TEST_F(TextureCoordsTest, LaterContoursAreClampedToTheFirstContourExtent)
{
    DesignObject* o = NewObject(kKindClosedPolygon, 1,
                                { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 100 },
                                  { -50, 0, 50 }, { 150, 0, 50 }, { 150, 0, 200 } },
                                2);
    ComputePlanarTextureCoords(o);
    EXPECT_EQ(o->textureAxis, 2);
    EXPECT_FLOAT_EQ(At(o, 3)->u, 0.0f);
    EXPECT_FLOAT_EQ(At(o, 3)->v, 0.5f);
    EXPECT_FLOAT_EQ(At(o, 4)->u, 1.0f);
    EXPECT_FLOAT_EQ(At(o, 5)->u, 1.0f);
    EXPECT_FLOAT_EQ(At(o, 5)->v, 1.0f);
}

TEST_F(TextureCoordsTest, PlanarPassNeedsObjectDesignSettingsAndContours)
{
    ComputePlanarTextureCoords(nullptr);
    DesignObject* o = NewObject(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 10 } });
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) s->u = s->v = 7.0f;
    o->contourCount = 0;
    ComputePlanarTextureCoords(o);
    EXPECT_FLOAT_EQ(o->firstSegment->u, 7.0f);
    o->contourCount = 1;
    design_->settings = nullptr;
    ComputePlanarTextureCoords(o);
    EXPECT_FLOAT_EQ(o->firstSegment->next->u, 7.0f);
    design_->settings = settings_;
    ComputePlanarTextureCoords(o);
    EXPECT_FLOAT_EQ(o->firstSegment->next->u, 1.0f);
}

// A roof plane is measured turned so that u runs along the line through its
// two highest points; the turn works on copies, so however often the pass
// runs the stored outline keeps every bit.
TEST_F(TextureCoordsTest, RoofPlaneRunsAlongItsRidgeWithoutMovingItsPoints)
{
    settings_->viewReference[0] = 37.0f;
    settings_->viewReference[2] = -12.0f;
    for (int16_t kind : { kKindRoofPlaneA, kKindRoofPlaneC }) {
        SCOPED_TRACE(kind);
        // Ridge from H (0, 100, 0) to S (100, 100, -100); the eave parallel
        // to it, E2 level with S across the ridge, E1 level with H.
        DesignObject* o = NewObject(kind, 1,
                                    { { 0, 100, 0 }, { 100, 100, -100 }, { 150, 0, -50 },
                                      { 50, 0, 50 } });
        ObjectSegment* s = o->firstSegment->next;
        s->inTangent[0] = 3.0f;
        s->outTangent[2] = -4.0f;
        const std::vector<float> before = Points(o);
        for (int pass = 0; pass < 20; pass++) ComputePlanarTextureCoords(o);
        EXPECT_EQ(Points(o), before);
        EXPECT_EQ(o->textureAxis, 1);
        const float u[4] = { 0, 1, 1, 0 };
        const float v[4] = { 1, 1, 0, 0 };
        for (int i = 0; i < 4; i++) {
            EXPECT_NEAR(At(o, i)->u, u[i], 1e-4) << i;
            EXPECT_NEAR(At(o, i)->v, v[i], 1e-6) << i;
        }
        // The extent along the ridge is its length.
        EXPECT_NEAR(o->textureExtentsA[3] - o->textureExtentsA[1], 141.42136f, 1e-2);
    }
}

// A roof piece is turned by 270 degrees less its rotation and mapped in the
// plan; a rotation of 270 needs no turn.
TEST_F(TextureCoordsTest, RoofPieceIsMappedTurnedByItsRotation)
{
    const std::vector<P3> rectangle = { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 50 }, { 0, 0, 50 } };
    struct Case {
        float rotation;
        float u[4], v[4];
    };
    const Case cases[] = {
        { 270.0f, { 0, 1, 1, 0 }, { 0, 0, 1, 1 } },
        // Turned a quarter: u follows z, v runs against x.
        { 180.0f, { 0, 0, 1, 1 }, { 1, 0, 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        DesignObject* o = NewObject(kKindInternal59, 1, rectangle);
        o->rotation = c.rotation;
        const std::vector<float> before = Points(o);
        for (int pass = 0; pass < 20; pass++) ComputePlanarTextureCoords(o);
        EXPECT_EQ(Points(o), before);
        EXPECT_EQ(o->textureAxis, 2);
        for (int i = 0; i < 4; i++) {
            EXPECT_NEAR(At(o, i)->u, c.u[i], 1e-4) << i;
            EXPECT_NEAR(At(o, i)->v, c.v[i], 1e-4) << i;
        }
    }
}

// The first two contours share the distances along the first; a third
// contour of a three-contour object uses its own; a closed object's first
// contour ends with its closing span.
TEST_F(TextureCoordsTest, PathPassStoresDistancesAlongTheContours)
{
    struct Case {
        const char* name;
        uint8_t closed;
        int16_t contours;
        std::vector<P3> points;
        std::vector<float> scaleU, scaleV;
    };
    const std::vector<Case> cases = {
        { "open band, spans 10 and 20", 0, 2,
          { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 20 }, { 0, 5, 0 }, { 10, 5, 0 }, { 10, 5, 20 } },
          { 0, 10, 30, 0, 10, 30 }, { 30, 30, 30, 30, 30, 30 } },
        { "closed, the last point gets the closing span too", 1, 2,
          { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 }, { 0, 0, 10 },
            { 0, 9, 0 }, { 10, 9, 0 }, { 10, 9, 10 }, { 0, 9, 10 } },
          { 0, 10, 20, 40, 0, 10, 20, 40 }, { 40, 40, 40, 40, 40, 40, 40, 40 } },
        { "three contours: the third measures itself", 0, 3,
          { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 1, 0 }, { 10, 1, 0 }, { 0, 2, 0 }, { 0, 2, 30 } },
          { 0, 10, 0, 10, 0, 30 }, { 10, 10, 10, 10, 30, 30 } },
        { "four contours: later contours use the first", 0, 4,
          { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 1, 0 }, { 10, 1, 0 },
            { 0, 2, 0 }, { 0, 2, 30 }, { 0, 3, 0 }, { 0, 3, 50 } },
          { 0, 10, 0, 10, 0, 10, 0, 10 }, { 10, 10, 10, 10, 10, 10, 10, 10 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* o = NewObject(kKindClosedPolygon, c.closed, c.points, c.contours);
        ComputePathTextureCoords(o);
        int i = 0;
        for (ObjectSegment* s = o->firstSegment; s; s = s->next, i++) {
            EXPECT_FLOAT_EQ(s->scaleU, c.scaleU[i]) << i;
            EXPECT_FLOAT_EQ(s->scaleV, c.scaleV[i]) << i;
        }
    }
}

TEST_F(TextureCoordsTest, ContourLengthsUpToEachPoint)
{
    DesignObject* closed = NewObject(kKindClosedPolygon, 1,
                                     { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 }, { 0, 0, 10 },
                                       { 0, 9, 0 }, { 10, 9, 0 }, { 10, 9, 10 }, { 0, 9, 10 } },
                                     2);
    DesignObject* three = NewObject(kKindOpenPolyline, 1,
                                    { { 0, 0, 0 }, { 3, 4, 0 }, { 0, 0, 0 }, { 3, 4, 0 },
                                      { 0, 0, 0 }, { 0, 0, 7 } },
                                    3);
    struct Case {
        DesignObject* object;
        int32_t k;
        uint8_t third;
        float length;
    };
    const Case cases[] = {
        { closed, 0, 0, 0.0f }, { closed, 1, 0, 10.0f }, { closed, 2, 0, 20.0f },
        { closed, 3, 0, 40.0f }, { closed, 9, 0, 40.0f }, { closed, 2, 1, 20.0f },
        // Closed, three contours: the first closes back; the third, last in
        // the list, does not.
        { three, 1, 0, 10.0f }, { three, 1, 1, 7.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " third " << (int)c.third);
        EXPECT_FLOAT_EQ(MeasureContourLengthTo(c.object, c.k, c.third), c.length);
    }
    EXPECT_FLOAT_EQ(MeasureContourLength(closed, 0), 40.0f);
    EXPECT_FLOAT_EQ(MeasureContourLength(three, 0), 10.0f);
    EXPECT_FLOAT_EQ(MeasureContourLength(three, 1), 7.0f);
    closed->contourCount = 1;
    EXPECT_FLOAT_EQ(MeasureContourLength(closed, 0), 0.0f);
    EXPECT_FLOAT_EQ(MeasureContourLength(nullptr, 0), 0.0f);
}

// A single contour, or counts that leave fewer than two points per contour,
// leave the path values alone; counts larger than the list do no harm.
TEST_F(TextureCoordsTest, PathPassSkipsSingleContoursAndSurvivesShortLists)
{
    DesignObject* o = NewObject(kKindOpenPolyline, 0, { { 0, 0, 0 }, { 10, 0, 0 }, { 20, 0, 0 } });
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) s->scaleU = s->scaleV = 7.0f;
    ComputePathTextureCoords(o);
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
        EXPECT_FLOAT_EQ(s->scaleU, 7.0f);
        EXPECT_FLOAT_EQ(s->scaleV, 7.0f);
    }
    o->contourCount = 2;  // one point per contour
    ComputePathTextureCoords(o);
    EXPECT_FLOAT_EQ(o->firstSegment->next->scaleU, 7.0f);
    ComputePathTextureCoords(nullptr);

    // The counts claim 3 contours of 4 points over a list of 3 points.
    o->contourCount = 3;
    o->segmentCount = 12;
    o->closed = 1;
    ComputePathTextureCoords(o);
    ComputePlanarTextureCoords(o);
    EXPECT_FLOAT_EQ(MeasureContourLength(o, 1), 0.0f);
    EXPECT_FLOAT_EQ(o->firstSegment->next->scaleU, 10.0f);
    EXPECT_FLOAT_EQ(o->firstSegment->next->next->scaleU, 20.0f);
}

// A span whose start has an out-tangent is measured along the Hermite curve
// at the design's curve steps, not as the chord.
TEST_F(TextureCoordsTest, CurvedSpanIsMeasuredAlongTheCurve)
{
    DesignObject* o = NewObject(kKindOpenPolyline, 0,
                                { { 0, 0, 0 }, { 100, 0, 0 }, { 0, 10, 0 }, { 100, 10, 0 } }, 2);
    ObjectSegment* p = o->firstSegment;
    ObjectSegment* q = p->next;
    p->outTangent[2] = 150.0f;
    p->outTangent[1] = 20.0f;
    for (int steps : { 10, 4 }) {
        SCOPED_TRACE(steps);
        settings_->curveSteps = (int16_t)steps;
        // The same cubic sampled directly: h(s) = P (2s^3 - 3s^2 + 1) +
        // Q (-2s^3 + 3s^2) + T0 (s^3 - 2s^2 + s).
        float expected = 0.0f;
        float last[3] = { 0, 0, 0 };
        for (int i = 1; i <= steps; i++) {
            float s = (float)i / (float)steps;
            float h1 = 2 * s * s * s - 3 * s * s + 1, h2 = -2 * s * s * s + 3 * s * s;
            float h3 = s * s * s - 2 * s * s + s;
            float now[3];
            for (int c = 0; c < 3; c++)
                now[c] = p->point[c] * h1 + q->point[c] * h2 + p->outTangent[c] * h3;
            expected += Distance3D(last[0], last[1], last[2], now[0], now[1], now[2]);
            memcpy(last, now, sizeof last);
        }
        const float length = MeasureCurvedSpan(p, q);
        EXPECT_NEAR(length, expected, 1e-3);
        EXPECT_GT(length, 110.0f);
        ComputePathTextureCoords(o);
        EXPECT_FLOAT_EQ(q->scaleU, length);
        EXPECT_FLOAT_EQ(q->next->next->scaleV, length);
    }
    design_->settings = nullptr;
    EXPECT_FLOAT_EQ(MeasureCurvedSpan(p, q), 0.0f);
    design_->settings = settings_;
}

}  // namespace
