// The shape module's handle drags on the real plan window, put in the
// Select tool's place (no tool picks them): the depth drag extrudes the
// selection by the depth the pointer gives, the move-rotate gesture moves
// the selection along its base line and turns it by the turn shown; Escape
// gives either up. The corner and span geometry as tables.
#include "tool_drag_fixture.h"

#include "support/injected_input.h"

#include "model/model.h"
#include "plan/plan.h"

#include <cmath>

namespace {

using input_testing::ToolDragTest;

const int16_t kToolSelectObjects = 200;

class ShapeHandlesDesktop : public ToolDragTest {
protected:
    void Put(ShortToolHandler shortForm, LongToolHandler longForm)
    {
        ToolDispatchEntry row = {};
        row.firstTool = row.lastTool = kToolSelectObjects;
        row.handler.shortForm = shortForm;
        row.handler.longForm = longForm;
        ASSERT_TRUE(AddToolDispatchEntry(row));
        gCurrentTool = kToolSelectObjects;
    }
    void TearDown() override
    {
        RemoveToolDispatchEntry(kToolSelectObjects);
        ToolDragTest::TearDown();
    }

    DesignObject* SelectedSquare()
    {
        DesignObject* o =
            AddOutline(kKindClosedPolygon, 1, { { 100, 100 }, { 200, 100 }, { 200, 200 }, { 100, 200 } });
        if (o) SetObjectSelected(o, 1, 0);
        return o;
    }

    // A press and release at `press`, the pointer moved to `to`, then a
    // click there (or Escape instead).
    bool PressThenClick(POINT press, POINT to, bool escape)
    {
        testing_support::InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, press.x, press.y).LeftDown().WaitForCapture(plan_);
        script.LeftUp().Pause(50);
        script.MoveTo(plan_, (press.x + to.x) / 2, (press.y + to.y) / 2).Pause(50);
        script.MoveTo(plan_, to.x, to.y).Pause(50);
        if (escape) script.Key(VK_ESCAPE);
        else script.LeftDown().LeftUp();
        script.WaitForNoCapture();
        const bool ran = script.Run();
        if (!ran) ADD_FAILURE() << script.failure();
        return ran;
    }
};

TEST_F(ShapeHandlesDesktop, TheDepthDragExtrudesTheSelectionByTheDepthGiven)
{
    Put(DepthDragHandler, nullptr);
    DesignObject* o = SelectedSquare();
    ASSERT_NE(nullptr, o);
    ClearUndoHistory();
    // Pressed on the right edge near the corner (200, 200); in the plan the pointer's height
    // on the window gives the depth.
    ASSERT_TRUE(PressThenClick({ 200, 180 }, { 190, 140 }, false));
    EXPECT_EQ(2, o->contourCount);
    ASSERT_EQ(8, CountPoints(o));
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(0.0f, Point(o, i)->point[1]) << i;
        EXPECT_NEAR(140.0f, Point(o, i + 4)->point[1], 1.0f) << i;
        EXPECT_EQ(Point(o, i)->point[0], Point(o, i + 4)->point[0]) << i;
    }
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(ShapeHandlesDesktop, EscapeGivesTheDepthDragUp)
{
    Put(DepthDragHandler, nullptr);
    DesignObject* o = SelectedSquare();
    ASSERT_NE(nullptr, o);
    ASSERT_TRUE(PressThenClick({ 200, 180 }, { 190, 140 }, true));
    EXPECT_EQ(1, o->contourCount);
    EXPECT_EQ(4, CountPoints(o));
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(ShapeHandlesDesktop, MoveRotateMovesAlongTheBaseLineAndTurnsAboutItsEnd)
{
    Put(nullptr, MoveRotateDragHandler);
    DesignObject* o = SelectedSquare();
    ASSERT_NE(nullptr, o);
    // Pressed on the square's right edge, the base line 100 to the right;
    // the pointer then straight up from its end: a quarter turn
    // counter-clockwise about (300, 150).
    testing_support::InputScript script;
    script.SetFocusWindow(frame_);
    input_testing::GestureWaits gesture;
    script.MoveTo(plan_, 200, 150).LeftDown().WaitForCapture(plan_);
    gesture.Begun(script);
    script.MoveTo(plan_, 250, 150);
    gesture.Stepped(script);
    script.MoveTo(plan_, 300, 150);
    gesture.Stepped(script);
    script.LeftUp().WaitForNoCapture().Pause(50);
    script.MoveTo(plan_, 310, 100).Pause(50);
    script.MoveTo(plan_, 300, 50).Pause(50);
    script.LeftDown().LeftUp().Pause(50);
    ASSERT_TRUE(script.Run()) << script.failure();
    EXPECT_EQ(1, o->firstSegment->selected);
    // (100, 100), moved to (200, 100), is 100 left and 50 up of the end:
    // turned, 50 left and 100 down.
    const float expected[4][2] = { { 250, 250 }, { 250, 150 }, { 350, 150 }, { 350, 250 } };
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(expected[i][0], Point(o, i)->point[0], 0.05f) << i;
        EXPECT_NEAR(expected[i][1], Point(o, i)->point[2], 0.05f) << i;
    }
}

TEST_F(ShapeHandlesDesktop, EscapeGivesTheTurnUp)
{
    Put(nullptr, MoveRotateDragHandler);
    DesignObject* o = SelectedSquare();
    ASSERT_NE(nullptr, o);
    testing_support::InputScript script;
    script.SetFocusWindow(frame_);
    input_testing::GestureWaits gesture;
    script.MoveTo(plan_, 200, 150).LeftDown().WaitForCapture(plan_);
    gesture.Begun(script);
    script.MoveTo(plan_, 300, 150);
    gesture.Stepped(script);
    script.LeftUp().WaitForNoCapture().Pause(50);
    script.MoveTo(plan_, 300, 50).Pause(50);
    script.Key(VK_ESCAPE).Pause(50);
    ASSERT_TRUE(script.Run()) << script.failure();
    EXPECT_EQ(100.0f, Point(o, 0)->point[0]);
    EXPECT_EQ(100.0f, Point(o, 0)->point[2]);
    EXPECT_EQ(1, o->contourCount);
}

// The turn read against the base line, counter-clockwise on the screen.
TEST(RotationFeedback, TheTurnAgainstTheBaseLine)
{
    const struct {
        POINT pointer;
        float degrees;
    } cases[] = {
        { { 200, 0 }, 0.0f },     { { 100, -100 }, 90.0f }, { { 0, 0 }, 180.0f },
        { { 100, 100 }, 270.0f }, { { 200, -5 }, 2.862f },
        // Just short of a whole turn: a whole turn.
        { { 200, 5 }, 360.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.degrees, DrawRotationFeedback(nullptr, { 0, 0 }, { 100, 0 }, c.pointer), 0.01f)
            << c.pointer.x << "," << c.pointer.y;
}

TEST(CornerGeometry, RoundAndSetbackPointsOfACorner)
{
    const float root3 = std::sqrt(3.0f);
    const struct {
        const char* what;
        float next[2];
        bool byRadius;
        float value;
        float onPrevious[2], onNext[2], centre[2], moved[2];
    } cases[] = {
        { "right angle, radius", { 0, 100 }, true, 10,
          { 10, 0 }, { 0, 10 }, { 10, 10 }, { 10 - 5 * std::sqrt(2.0f), 10 - 5 * std::sqrt(2.0f) } },
        { "right angle, setback", { 0, 100 }, false, 10,
          { 10, 0 }, { 0, 10 }, { 10, 10 }, { 10 - 5 * std::sqrt(2.0f), 10 - 5 * std::sqrt(2.0f) } },
        // 60 degrees: the tangent points 10 / tan 30 out, the centre 20 out.
        { "60 degrees", { 50, 50 * root3 }, true, 10,
          { 10 * root3, 0 }, { 5 * root3, 15 }, { 10 * root3, 10 }, { 5 * root3, 5 } },
    };
    const float vertex[2] = { 0, 0 }, previous[2] = { 100, 0 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        float a[2], b[2], centre[2], moved[2];
        const bool ok = c.byRadius
            ? CornerRoundPoints(vertex, previous, c.next, c.value, a, b, centre, moved, 0)
            : CornerSetbackPoints(vertex, previous, c.next, c.value, a, b, centre, moved, 0);
        ASSERT_TRUE(ok);
        for (int i = 0; i < 2; i++) {
            EXPECT_NEAR(c.onPrevious[i], a[i], 0.01f);
            EXPECT_NEAR(c.onNext[i], b[i], 0.01f);
            EXPECT_NEAR(c.centre[i], centre[i], 0.01f);
            EXPECT_NEAR(c.moved[i], moved[i], 0.01f);
        }
    }
    // Straight on: no corner, every point on the vertex.
    float a[2], b[2], centre[2], moved[2];
    const float ahead[2] = { -100, 0 };
    EXPECT_FALSE(CornerRoundPoints(vertex, previous, ahead, 10, a, b, centre, moved, 0));
    EXPECT_EQ(0.0f, centre[0]);
    EXPECT_EQ(0.0f, b[0]);
    // The setback length: the points 10 along each edge, and between them.
    const float next[2] = { 0, 100 };
    EXPECT_NEAR(10 * std::sqrt(2.0f), CornerSetbackLength(vertex, previous, next, 10, a, b), 0.01f);
    EXPECT_NEAR(10.0f, a[0], 0.01f);
    EXPECT_NEAR(10.0f, b[1], 0.01f);
}

// The corner's arc tangents make the span a circular arc through the arc's
// middle; the span's slope at its start is the tangent written.
TEST(CornerGeometry, TheArcTangentsMakeACircularSpan)
{
    ObjectSegment first = {}, second = {};
    first.point[0] = 10;
    second.point[2] = 10;
    const float centre[2] = { 10, 10 };
    float length = 0.0f;
    const float sweep = DistanceAndAngle(centre[0], centre[1], 0, 10, &length)
        - DistanceAndAngle(centre[0], centre[1], 10, 0, &length);
    const float kPi = 3.14159265f;
    const float turn = sweep > kPi ? sweep - 2 * kPi : sweep < -kPi ? sweep + 2 * kPi : sweep;
    SetCornerArcTangents(&first, &second, centre, 10, turn);
    float p[2], slope[2];
    EvaluateSpanWithSlope(&first, &second, 0.5f, p, slope);
    EXPECT_NEAR(10 - 5 * std::sqrt(2.0f), p[0], 0.05f);
    EXPECT_NEAR(10 - 5 * std::sqrt(2.0f), p[1], 0.05f);
    EvaluateSpanWithSlope(&first, &second, 0.0f, p, slope);
    EXPECT_NEAR(10.0f, p[0], 0.001f);
    EXPECT_NEAR(first.outTangent[0], slope[0], 0.001f);
    EXPECT_NEAR(first.outTangent[2], slope[1], 0.001f);
    // A straight span: along the chord, no slope.
    ObjectSegment s = {}, e = {};
    e.point[0] = 100;
    e.point[2] = 50;
    EvaluateSpanWithSlope(&s, &e, 0.4f, p, slope);
    EXPECT_NEAR(40.0f, p[0], 0.001f);
    EXPECT_NEAR(20.0f, p[1], 0.001f);
    EXPECT_EQ(0.0f, slope[0]);
    EXPECT_EQ(0.0f, slope[1]);
}

}  // namespace
