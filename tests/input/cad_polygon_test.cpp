// The CAD polygon and curve tools by real clicks on the plan window: the
// release of the first click starts the outline, left clicks add points,
// a right click or a double click ends it; the always-closed variants, the
// close near the first point and the curve smoothed as a closed outline,
// checked in the model.
#include "cad_shape_fixture.h"

#include "model/model.h"
#include "support/injected_input.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using testing_support::InputScript;

class CadPolygonDesktop : public input_testing::CadShapeTest {
protected:
    void TearDown() override
    {
        gPolygonClosed = gCurveClosed = 1;
        CadShapeTest::TearDown();
    }

    // A click at the first point starts the outline; then each step.
    enum Step { kLeft, kRight, kDouble };
    struct Click {
        Step step;
        int x, y;
    };
    bool Input(std::initializer_list<Click> clicks)
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        bool first = true;
        for (const Click& c : clicks) {
            if (first) {
                script.MoveTo(plan_, c.x, c.y).LeftDown().WaitForCapture(plan_).LeftUp();
                first = false;
                continue;
            }
            if (c.step == kDouble) {
                script.DoubleClick(plan_, c.x, c.y);
                continue;
            }
            script.MoveTo(plan_, c.x - 7, c.y).MoveTo(plan_, c.x, c.y);
            if (c.step == kLeft) script.LeftDown().LeftUp();
            else script.RightDown().RightUp();
        }
        script.WaitForNoCapture();
        const bool ran = script.Run();
        if (!ran) ADD_FAILURE() << script.failure();
        return ran;
    }

    // The shape made, with the working outline gone.
    DesignObject* NewOutlineShape(size_t before, int32_t subkind, uint8_t closed,
                                  const char* label)
    {
        EXPECT_TRUE(ObjectsOfKind(kKindOpenPolyline).empty());
        EXPECT_TRUE(ObjectsOfKind(kKindClosedPolygon).empty());
        return NewShape(before, subkind, closed, label);
    }
};

TEST_F(CadPolygonDesktop, ClickedPointsMakeAPolygonOpenOrAlwaysClosed)
{
    gCurrentTool = 7703;
    for (uint8_t alwaysClosed : { 0, 1 }) {
        SCOPED_TRACE((int)alwaysClosed);
        gPolygonClosed = alwaysClosed;
        const size_t before = ObjectsOfKind(kKindCadShape).size();
        // The right click on the last point only ends the input.
        ASSERT_TRUE(Input({ { kLeft, 100, 100 }, { kLeft, 200, 100 }, { kLeft, 100, 200 },
                            { kRight, 100, 200 } }));
        DesignObject* o = NewOutlineShape(before, 3, alwaysClosed, "Polygon CAD Tool");
        ASSERT_NE(nullptr, o);
        ExpectPlanPoints(o, { { 100, 100 }, { 200, 100 }, { 100, 200 } });
    }
}

TEST_F(CadPolygonDesktop, ARightClickOnTheFirstPointAloneAddsAPoint)
{
    gCurrentTool = 7703;
    gPolygonClosed = 0;
    const size_t before = ObjectsOfKind(kKindCadShape).size();
    ASSERT_TRUE(Input({ { kLeft, 100, 120 }, { kRight, 220, 120 }, { kLeft, 100, 220 },
                        { kRight, 100, 220 } }));
    DesignObject* o = NewOutlineShape(before, 3, 0, "Polygon CAD Tool");
    ASSERT_NE(nullptr, o);
    ExpectPlanPoints(o, { { 100, 120 }, { 220, 120 }, { 100, 220 } });
}

TEST_F(CadPolygonDesktop, ADoubleClickOnTheFirstPointClosesThePolygon)
{
    gCurrentTool = 7703;
    gPolygonClosed = 0;
    const size_t before = ObjectsOfKind(kKindCadShape).size();
    ASSERT_TRUE(Input({ { kLeft, 100, 100 }, { kLeft, 200, 100 }, { kLeft, 100, 200 },
                        { kDouble, 104, 102 } }));
    DesignObject* o = NewOutlineShape(before, 3, 1, "Polygon CAD Tool");
    ASSERT_NE(nullptr, o);
    ExpectPlanPoints(o, { { 100, 100 }, { 200, 100 }, { 100, 200 } });
}

TEST_F(CadPolygonDesktop, TheClosedCurveIsSmoothedRoundItsOutline)
{
    gCurrentTool = 7707;
    const size_t before = ObjectsOfKind(kKindCadShape).size();
    ASSERT_TRUE(Input({ { kLeft, 100, 100 }, { kLeft, 200, 100 }, { kLeft, 100, 200 },
                        { kRight, 100, 200 } }));
    DesignObject* o = NewOutlineShape(before, 7, 1, "Curve CAD Tool");
    ASSERT_NE(nullptr, o);
    ExpectPlanPoints(o, { { 100, 100 }, { 200, 100 }, { 100, 200 } });
    // Smoothed as a closed outline: the first point's tangent runs along
    // the last point to the second (x up, z down alike), not along the
    // first edge alone.
    const ObjectSegment* first = o->firstSegment;
    EXPECT_GT(first->outTangent[0], 1.0f);
    EXPECT_LT(first->outTangent[2], -1.0f);
    EXPECT_NEAR(first->outTangent[0], -first->outTangent[2], 0.05f * first->outTangent[0]);
}

}  // namespace
