// The CAD line, multigon and arc tools by real input on the plan window,
// checked in the model: the line's ends (from the middle with its variant),
// the multigon's corners with one at the pointer, the quarter arc between
// the press and the release, and the circular arc whose sweep the pointer
// picks after the release (Shift the other way round).
#include "cad_shape_fixture.h"

#include "model/model.h"
#include "model/settings.h"
#include "support/injected_input.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using input_testing::DragPoint;
using testing_support::InputScript;

class CadLineArcDesktop : public input_testing::CadShapeTest {
protected:
    void TearDown() override
    {
        gLineFromCentre = 0;
        CadShapeTest::TearDown();
    }
};

TEST_F(CadLineArcDesktop, TheLineToolJoinsThePressAndTheRelease)
{
    gCurrentTool = 7702;
    struct Case {
        DragPoint from, to;
        uint8_t fromCentre;
        float start[2], end[2];
    } cases[] = {
        { { 100, 100 }, { 160, 100 }, 0, { 100, 100 }, { 160, 100 } },
        // Shift lifts the angle steps: the slope is the pointer's.
        { { 100, 120, VK_SHIFT }, { 160, 150 }, 0, { 100, 120 }, { 160, 150 } },
        // From the middle: twice the dragged length about the press point.
        { { 120, 200 }, { 160, 200 }, 1, { 80, 200 }, { 160, 200 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y);
        gLineFromCentre = c.fromCentre;
        const size_t before = ObjectsOfKind(kKindCadShape).size();
        DragPoint middle = { (c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2 };
        ASSERT_TRUE(Drag({ c.from, middle, c.to }));
        DesignObject* line = NewShape(before, 6, 0, "Line CAD Tool");
        ASSERT_NE(nullptr, line);
        EXPECT_EQ(0, line->fillPattern);
        ExpectPlanPoints(line, { { c.start[0], c.start[1] }, { c.end[0], c.end[1] } });
    }
    // Let go where it was pressed: no line.
    const size_t before = ObjectsOfKind(kKindCadShape).size();
    ASSERT_TRUE(Drag({ { 210, 210 }, { 240, 230 }, { 210, 210 } }));
    EXPECT_EQ(before, ObjectsOfKind(kKindCadShape).size());
    EXPECT_EQ(nullptr, GetCapture());
}

// A press snapped perpendicular onto a straight line: the start slides
// along the line so that the new line stays square to it.
TEST_F(CadLineArcDesktop, APerpendicularStartSlidesAlongTheSnappedEdge)
{
    AddOutline(kKindLine, 0, { { 100, 300 }, { 400, 300 } });
    gCurrentTool = 7702;
    gSnapMode = kSnapPerpendicular;
    const size_t before = ObjectsOfKind(kKindCadShape).size();
    ASSERT_TRUE(Drag({ { 150, 300 }, { 180, 270 }, { 220, 240 } }));
    DesignObject* line = NewShape(before, 6, 0, "Line CAD Tool");
    ASSERT_NE(nullptr, line);
    auto points = PlanPoints(line);
    ASSERT_EQ(2u, points.size());
    EXPECT_NEAR(300.0f, points[0][1], 0.5f);
    EXPECT_NEAR(points[1][0], points[0][0], 0.5f);
    EXPECT_LT(points[1][1], 290.0f);
}

// Snapped perpendicular onto a circle: the start slides round the circle so
// that the line stays on a radius, whichever way the pointer went.
TEST_F(CadLineArcDesktop, APerpendicularStartSlidesRoundACurvedEdge)
{
    // A circle about (300, 300) of radius 100, made by the oval tool.
    const float s[3] = { 200, 0, 200 }, e[3] = { 400, 0, 400 };
    memcpy(gAnchorPoint, s, sizeof s);
    memcpy(gReleasePoint, e, sizeof e);
    DesignObject* circle = CircleToolHandler(0, 0, e[0], e[1], e[2], 3);
    ASSERT_NE(nullptr, circle);
    gCurrentTool = 7702;
    gSnapMode = kSnapPerpendicular;
    struct Case {
        DragPoint from, to;
    } cases[] = {
        { { 371, 371 }, { 460, 360 } },   // pressed at 45 degrees, let go at 21
        { { 229, 371 }, { 150, 420 } },   // pressed at 135 degrees, let go at 141
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.x);
        gSnapMode = kSnapPerpendicular;
        const size_t before = ObjectsOfKind(kKindCadShape).size();
        DragPoint middle = { (c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2 };
        ASSERT_TRUE(Drag({ c.from, middle, c.to }));
        DesignObject* line = NewShape(before, 6, 0, "Line CAD Tool");
        ASSERT_NE(nullptr, line);
        auto points = PlanPoints(line);
        ASSERT_EQ(2u, points.size());
        // The start lies on the circle where its radius towards the end
        // meets it (within a unit: the curve is sampled); the end is the
        // release.
        const float dx = (float)c.to.x - 300.0f, dz = (float)c.to.y - 300.0f;
        const float d = std::hypot(dx, dz);
        EXPECT_NEAR(300.0f + 100.0f * dx / d, points[0][0], 1.0f);
        EXPECT_NEAR(300.0f + 100.0f * dz / d, points[0][1], 1.0f);
        EXPECT_NEAR((float)c.to.x, points[1][0], 0.01f);
        EXPECT_NEAR((float)c.to.y, points[1][1], 0.01f);
    }
    FreeDesignObject(circle);
}

TEST_F(CadLineArcDesktop, TheMultigonHasItsSideCountOfCornersOneAtThePointer)
{
    gCurrentTool = 7706;
    for (int16_t sides : { 5, 3, 8 }) {
        SCOPED_TRACE(sides);
        settings_->multigonSides = sides;
        const size_t before = ObjectsOfKind(kKindCadShape).size();
        // Presses on even points, where the snap grid leaves them.
        const int cx = 150 + 2 * sides, cz = 150;
        ASSERT_TRUE(Drag({ { cx, cz }, { cx + 20, cz }, { cx + 40, cz } }));
        DesignObject* o = NewShape(before, 4, 1, "Multigon CAD Tool");
        ASSERT_NE(nullptr, o);
        auto points = PlanPoints(o);
        ASSERT_EQ((size_t)sides, points.size());
        for (const auto& p : points)
            EXPECT_NEAR(40.0f, std::hypot(p[0] - cx, p[1] - cz), 0.01f);
        EXPECT_NEAR(cx + 40.0f, points.back()[0], 0.01f);
        EXPECT_NEAR((float)cz, points.back()[1], 0.01f);
        // Equal sides.
        for (size_t i = 0; i < points.size(); i++) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            EXPECT_NEAR(2.0f * 40.0f * std::sin(3.14159265f / sides),
                        std::hypot(a[0] - b[0], a[1] - b[1]), 0.01f);
        }
    }
    // The model's multigon the points were taken from is not left behind.
    EXPECT_TRUE(ObjectsOfKind(kKindMultigon).empty());
}

TEST_F(CadLineArcDesktop, TheQuarterArcJoinsThePressAndTheRelease)
{
    gCurrentTool = 7704;
    struct Case {
        POINT from, to;
    } cases[] = { { { 100, 100 }, { 160, 140 } }, { { 260, 200 }, { 200, 120 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.x);
        const size_t before = ObjectsOfKind(kKindCadShape).size();
        ASSERT_TRUE(Drag({ { c.from.x, c.from.y }, { (c.from.x + c.to.x) / 2, c.from.y + 5 },
                           { c.to.x, c.to.y } }));
        DesignObject* arc = NewShape(before, 5, 0, "Arc CAD Tool");
        ASSERT_NE(nullptr, arc);
        EXPECT_EQ(0, arc->fillPattern);
        ExpectPlanPoints(arc, { { (float)c.from.x, (float)c.from.y },
                                { (float)c.to.x, (float)c.to.y } });
        // The quarter's ends: no tangent outside, a bent span inside, which
        // leaves the press along the line to the release's depth.
        const ObjectSegment* first = arc->firstSegment;
        const ObjectSegment* last = first->next;
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(0.0f, first->inTangent[k]);
            EXPECT_EQ(0.0f, last->outTangent[k]);
        }
        EXPECT_NEAR(0.0f, first->outTangent[0], 0.01f);
        EXPECT_GT(std::fabs(first->outTangent[2]), 1.0f);
        EXPECT_NEAR(0.0f, last->inTangent[2], 0.01f);
    }
}

// The circular arc: the drag fixes the radius and the start direction, the
// pointer then picks the sweep and a click takes it.
TEST_F(CadLineArcDesktop, TheCircularArcSweepsFromTheReleaseToTheClick)
{
    gCurrentTool = 7705;
    struct Case {
        bool shift;
        std::vector<std::array<float, 2>> points;
    } cases[] = {
        // A quarter counter-clockwise: from the end (up) back to the start.
        { false, { { 150, 110 }, { 190, 150 } } },
        // Shift: the other way round, three quarters.
        { true, { { 150, 110 }, { 110, 150 }, { 150, 190 }, { 190, 150 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        const size_t before = ObjectsOfKind(kKindCadShape).size();
        InputScript script;
        script.SetFocusWindow(frame_);
        input_testing::GestureWaits gesture;
        script.MoveTo(plan_, 150, 150).LeftDown().WaitForCapture(plan_);
        gesture.Begun(script);
        script.MoveTo(plan_, 170, 150);
        gesture.Stepped(script);
        script.MoveTo(plan_, 190, 150);
        gesture.Stepped(script);
        script.LeftUp()
            .MoveTo(plan_, 180, 125)
            .MoveTo(plan_, 150, 110);
        if (c.shift) script.KeyDown(VK_SHIFT);
        script.LeftDown().LeftUp().WaitForNoCapture();
        if (c.shift) script.KeyUp(VK_SHIFT);
        ASSERT_TRUE(script.Run()) << script.failure();
        DesignObject* arc = NewShape(before, 5, 0, "Circular Arc CAD Tool");
        ASSERT_NE(nullptr, arc);
        ExpectPlanPoints(arc, c.points);
    }
}

}  // namespace
