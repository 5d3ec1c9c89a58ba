// Input points: the grid snaps, the angle constraints with their steps and
// fallbacks, the clamp into the lot and the limit lines, the sizing cursor
// of a drag direction, the sliding of a dragged vertex or edge, and the
// point computation around them by tool.
#include "input_fixture.h"

#include <cmath>

namespace {

using namespace input_testing;

const float kDegree = 0.017453292519943295f;

// The default snap spacing of 1 inch is 2 page units at the default scale.
TEST_F(InputTest, SnapToGridFloorsTheTruncatedValueToTheGridLineBelow)
{
    ASSERT_EQ(2.0f, DesignToPageLength(settings_->snapSpacingX, settings_, 0));
    struct Case {
        float in, out;
    };
    const Case cases[] = { { 5.9f, 4.0f }, { -0.5f, 0.0f }, { -3.5f, -4.0f }, { -2.5f, -2.0f },
                           { 3.9f, 2.0f }, { 4.0f, 4.0f },  { -4.0f, -4.0f } };
    for (const Case& c : cases) {
        float x = c.in, y = 7.5f, z = c.in;
        EXPECT_TRUE(SnapToGrid(settings_, &x, &y, &z));
        EXPECT_EQ(c.out, x) << c.in;
        EXPECT_EQ(c.out, z) << c.in;
        EXPECT_EQ(7.5f, y);
    }
    // A spacing of 0 on either axis switches the grid off.
    settings_->snapSpacingZ = 0.0f;
    float x = 5.9f, y = 0.0f, z = 5.9f;
    EXPECT_FALSE(SnapToGrid(settings_, &x, &y, &z));
    EXPECT_EQ(5.9f, x);
    EXPECT_FALSE(SnapToGrid(nullptr, &x, &y, &z));
}

TEST_F(InputTest, SnapToGridNearestRoundsOnTheZoomedSpacing)
{
    settings_->viewZoom = 2.0f;   // spacing 4
    float x = 0.0f, z = 0.0f;
    ASSERT_TRUE(SnapToGridNearest(settings_, 5, -3, &x, &z));
    EXPECT_EQ(4.0f, x);
    EXPECT_EQ(-4.0f, z);
    ASSERT_TRUE(SnapToGridNearest(settings_, 6, 2, &x, &z));
    EXPECT_EQ(8.0f, x);
    EXPECT_EQ(4.0f, z);
    settings_->snapSpacingX = 0.0f;
    EXPECT_FALSE(SnapToGridNearest(settings_, 5, 5, &x, &z));
}

// The directions turn in 5-degree steps from the anchor; the length follows
// the pointer, floored to the grid when it is on.
TEST_F(InputTest, ConstrainDragAngleTurnsToFiveDegreeStepsWithItsFallbacks)
{
    struct Case {
        const char* what;
        float px, pz;
        int16_t modifiers;
        uint8_t dragStarted, force, grid;
        float startAngle;          // gConstraintAngle before, degrees
        float x, z;                // the result
        float angle;               // gConstraintAngle after, degrees
    };
    const float r = std::sqrt(100.0f * 100.0f + 3.0f * 3.0f);
    const float c45 = 100.0f * std::cos(45.0f * kDegree);
    const Case cases[] = {
        { "1.7 degrees rounds to 0", 100, -3, 0, 1, 0, 0, 0, r, 0, 0 },
        { "straight up the screen", 0, -50, 0, 1, 0, 0, 0, 0, -50, 90 },
        { "357.6 degrees is stored as 0", 100 * std::cos(357.6f * kDegree),
          -100 * std::sin(357.6f * kDegree), 0, 1, 0, 0, 0, 100, 0, 0 },
        { "Ctrl keeps the last direction", 100, 0, kModifierCtrl, 1, 0, 0, 45, c45, -c45, 45 },
        { "a point on the anchor keeps the last direction", 0, 0, 0, 1, 0, 0, 30, 0, 0, 30 },
        { "the length floored to the grid", 9.5f, 0, 0, 1, 0, 1, 0, 8, 0, 0 },
        { "Shift: only the grid", 9.5f, 3.3f, kModifierShift, 1, 0, 0, 30, 8, 2, 0 },
        { "Shift with force is constrained", 0, -50, kModifierShift, 1, 1, 0, 0, 0, -50, 90 },
        { "before the first drag step: the grid though it is off", 9.5f, 3.3f, 0, 0, 0, 0, 30,
          8, 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings_->snapToGrid = c.grid;
        gToolInput.modifierFlags = c.modifiers;
        gToolInput.dragStarted = c.dragStarted;
        gConstraintAngle = c.startAngle * kDegree;
        float x = c.px, z = c.pz;
        ConstrainDragAngle(0.0f, 0.0f, &x, &z, c.force, 1);
        EXPECT_NEAR(c.x, x, 0.01f);
        EXPECT_NEAR(c.z, z, 0.01f);
        EXPECT_NEAR(c.angle * kDegree, gConstraintAngle, 1e-5f);
    }
    // The sizing cursor of the direction: up and down the screen.
    gToolInput = ToolInputState();
    gToolInput.dragStarted = 1;
    float x = 0.0f, z = -50.0f;
    ConstrainDragAngle(0.0f, 0.0f, &x, &z, 0, 1);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_SIZENS), GetCursor());
}

TEST_F(InputTest, ConstrainOrthogonalHoldsQuarterTurnsOnlyWithShift)
{
    settings_->snapToGrid = 0;
    gToolInput.dragStarted = 1;
    gToolInput.modifierFlags = kModifierShift;
    float x = 100.0f, z = -30.0f;   // 16.7 degrees: horizontal
    ConstrainOrthogonal(10.0f, 0.0f, &x, &z, 0, 0, 90);
    EXPECT_NEAR(10.0f + std::sqrt(90.0f * 90.0f + 30.0f * 30.0f), x, 0.01f);
    EXPECT_NEAR(0.0f, z, 0.01f);
    x = 40.0f;
    z = -100.0f;                      // 68 degrees: vertical
    ConstrainOrthogonal(10.0f, 0.0f, &x, &z, 0, 0, 90);
    EXPECT_NEAR(10.0f, x, 0.01f);
    EXPECT_NEAR(-std::sqrt(30.0f * 30.0f + 100.0f * 100.0f), z, 0.01f);
    // Without Shift only the grid.
    gToolInput.modifierFlags = 0;
    x = 41.3f;
    z = -99.1f;
    ConstrainOrthogonal(10.0f, 0.0f, &x, &z, 0, 0, 90);
    EXPECT_EQ(40.0f, x);
    EXPECT_EQ(-100.0f, z);
}

TEST(DragCursor, EachDirectionHasItsSizingCursor)
{
    struct Case {
        float degrees;
        LPCSTR cursor;
    };
    // On the borders the diagonals win.
    const Case cases[] = {
        { 0, IDC_SIZEWE },      { 22.4f, IDC_SIZEWE },    { 22.5f, IDC_SIZENESW },
        { 45, IDC_SIZENESW },   { 67.5f, IDC_SIZENESW },  { 90, IDC_SIZENS },
        { 112.5f, IDC_SIZENWSE }, { 157.5f, IDC_SIZENWSE }, { 180, IDC_SIZEWE },
        { 202.5f, IDC_SIZENESW }, { 247.5f, IDC_SIZENESW }, { 270, IDC_SIZENS },
        { 292.5f, IDC_SIZENWSE }, { 337.5f, IDC_SIZENWSE }, { 350, IDC_SIZEWE },
    };
    for (const Case& c : cases) {
        SetDragCursor(c.degrees * kDegree, 0);
        EXPECT_EQ(LoadCursorA(nullptr, c.cursor), GetCursor()) << c.degrees;
    }
    SetDragCursor(90 * kDegree, 1);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_SIZEALL), GetCursor());
}

TEST_F(InputTest, ConstrainToViewPlaneKeepsThePointInTheLotAndBehindTheLimitLines)
{
    struct Case {
        const char* what;
        int16_t view;
        uint8_t xOn, yOn, zOn;
        float anchor[3];
        float in[3];
        float out[3];
    };
    // The lot spans -2400 to 2400; the limit lines lie at x 100, y 0, z -50.
    const Case cases[] = {
        { "plan: x clamped", 2, 0, 1, 0, { 0, 0, 0 }, { 3000, -9000, 100 }, { 2400, -9000, 100 } },
        { "plan: z clamped", 2, 0, 1, 0, { 0, 0, 0 }, { 10, 0, -2500 }, { 10, 0, -2400 } },
        { "plan: x line from the left", 2, 1, 0, 0, { 50, 0, 0 }, { 150, 0, 0 }, { 100, 0, 0 } },
        { "plan: x line from the right", 2, 1, 0, 0, { 150, 0, 0 }, { 60, 0, 0 }, { 100, 0, 0 } },
        { "plan: same side stays", 2, 1, 0, 0, { 150, 0, 0 }, { 120, 0, 0 }, { 120, 0, 0 } },
        { "plan: anchor on the line holds left", 2, 1, 0, 0, { 100.7f, 0, 0 }, { 90, 0, 0 },
          { 100, 0, 0 } },
        { "plan: anchor on the line holds right", 2, 1, 0, 0, { 100.7f, 0, 0 }, { 130, 0, 0 },
          { 100, 0, 0 } },
        { "plan: z line", 2, 0, 0, 1, { 0, 0, 0 }, { 0, 0, -80 }, { 0, 0, -50 } },
        { "front: raised to the lot", 1, 0, 0, 0, { 0, 0, 0 }, { 5, -3000, 0 }, { 5, -2400, 0 } },
        { "front: y line", 1, 0, 1, 0, { 0, -10, 0 }, { 0, 20, 0 }, { 0, 0, 0 } },
        { "side: z clamped, y line", 3, 0, 1, 0, { 0, -10, 0 }, { 3000, 20, 2600 },
          { 3000, 0, 2400 } },
    };
    settings_->viewReference[0] = 100.0f;
    settings_->viewReference[1] = 0.0f;
    settings_->viewReference[2] = -50.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings_->viewKind = c.view;
        settings_->limitLineXOn = c.xOn;
        settings_->limitLineYOn = c.yOn;
        settings_->limitLineZOn = c.zOn;
        float p[3] = { c.in[0], c.in[1], c.in[2] };
        ConstrainToViewPlane(c.anchor, p);
        EXPECT_EQ(c.out[0], p[0]);
        EXPECT_EQ(c.out[1], p[1]);
        EXPECT_EQ(c.out[2], p[2]);
    }
}

// ---- the point of a window point, by tool ---------------------------------------

TEST_F(InputTest, ComputeInputPointProjectsUnzoomsAndSnapsByTool)
{
    settings_->viewZoom = 2.0f;
    float x = -1, y = -1, z = -1;
    gCurrentTool = -1;   // the projection alone
    ComputeInputPoint(101, 61, &x, &y, &z, 1, nullptr, 1);
    EXPECT_FLOAT_EQ(50.5f, x);
    EXPECT_NEAR(0.0f, y, 1e-4f);
    EXPECT_FLOAT_EQ(30.5f, z);
    ComputeInputPoint(101, 61, &x, &y, &z, 1, nullptr, 0);
    EXPECT_FLOAT_EQ(101.0f, x);

    settings_->viewZoom = 1.0f;
    gCurrentTool = kSpareTool;   // any other tool: the grid, with the snap flag
    ComputeInputPoint(101, 61, &x, &y, &z, 1, nullptr, 1);
    EXPECT_EQ(100.0f, x);
    EXPECT_EQ(60.0f, z);
    ComputeInputPoint(101, 61, &x, &y, &z, 0, nullptr, 1);
    EXPECT_EQ(101.0f, x);
    settings_->snapToGrid = 0;
    ComputeInputPoint(101, 61, &x, &y, &z, 1, nullptr, 1);
    EXPECT_EQ(101.0f, x);

    // Without a design the outputs stay as they were.
    gCurrentDesign = nullptr;
    x = -7.0f;
    ComputeInputPoint(101, 61, &x, &y, &z, 1, nullptr, 1);
    EXPECT_EQ(-7.0f, x);
    gCurrentDesign = design_;
}

TEST_F(InputTest, RectangleSquareRuleAppliesUnlessShiftDiffers)
{
    struct Case {
        uint8_t square;
        int16_t modifiers;
        float z;
    };
    // Anchor (0, 0), pointer (40, 10): a square is 40 deep.
    const Case cases[] = { { 0, 0, 10 }, { 1, 0, 40 }, { 1, kModifierShift, 10 },
                           { 0, kModifierShift, 40 } };
    gCurrentTool = 7700;
    gToolInput.dragStarted = 1;
    for (const Case& c : cases) {
        gRectangleSquare = c.square;
        gToolInput.modifierFlags = c.modifiers;
        float x, y, z;
        HitRecord hit = {};
        ComputeInputPoint(40, 10, &x, &y, &z, 1, &hit, 1);
        EXPECT_EQ(40.0f, x);
        EXPECT_EQ(c.z, z) << (int)c.square << " " << c.modifiers;
    }
    // Before the first drag step the rule does not apply.
    gRectangleSquare = 1;
    gToolInput = ToolInputState();
    float x, y, z;
    ComputeInputPoint(40, 10, &x, &y, &z, 1, nullptr, 1);
    EXPECT_EQ(10.0f, z);
}

TEST_F(InputTest, LineToolTurnsInStepsUnlessShiftOrAPerpendicularEdgeWasFound)
{
    gCurrentTool = 7702;
    gToolInput.dragStarted = 1;
    settings_->snapToGrid = 0;
    float x, y, z;
    ComputeInputPoint(100, 3, &x, &y, &z, 1, nullptr, 1);
    EXPECT_NEAR(0.0f, z, 0.01f);
    gSnapLockedAtPress = 1;
    ComputeInputPoint(100, 3, &x, &y, &z, 1, nullptr, 1);
    EXPECT_EQ(3.0f, z);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_SIZEALL), GetCursor());
}

TEST_F(InputTest, WallToolOnASelectedWallPointHandsTheGestureToSelect)
{
    DesignObject* wall = AddWall(100, 100, 300, 100);
    ASSERT_NE(nullptr, wall);
    wall->firstSegment->selected = 1;
    gCurrentTool = 7051;
    HitRecord hit = {};
    float x, y, z;
    ComputeInputPoint(101, 101, &x, &y, &z, 1, &hit, 1);
    EXPECT_EQ(200, gCurrentTool);
    EXPECT_EQ(7051, gWallToolHandOver);
    EXPECT_EQ(1, gHitRecord.hit);
    EXPECT_EQ(wall, gHitRecord.object);

    // An unselected point: the wall is the gesture's hit, the tool stays.
    wall->firstSegment->selected = 0;
    gCurrentTool = 7050;
    gWallToolHandOver = 0;
    ComputeInputPoint(299, 101, &x, &y, &z, 1, &hit, 1);
    EXPECT_EQ(7050, gCurrentTool);
    EXPECT_EQ(0, gWallToolHandOver);
    EXPECT_EQ(1, gHitRecord.hit);

    // An edge with another snap mode than none: the snapped point must not
    // grab the wall.
    gSnapMode = kSnapSegmentCenter;
    ComputeInputPoint(200, 101, &x, &y, &z, 1, &hit, 1);
    EXPECT_EQ(0, gHitRecord.hit);
    EXPECT_EQ(7050, gCurrentTool);

    // The guide lines' point (no hit record) hands nothing over.
    gSnapMode = kSnapNone;
    wall->firstSegment->selected = 1;
    gHitRecord = HitRecord();
    ComputeInputPoint(101, 101, &x, &y, &z, 0, nullptr, 1);
    EXPECT_EQ(7050, gCurrentTool);
    EXPECT_EQ(0, gHitRecord.hit);
}

// ---- a dragged vertex or edge slides along its neighbours ---------------------------

class SegmentDragTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->snapToGrid = 0;
        gToolInput.dragStarted = 1;
        gCurrentTool = 200;
    }

    // The hit of a vertex or of the edge from a to b of the object.
    static HitRecord VertexHit(DesignObject* o, int index)
    {
        HitRecord hit = {};
        hit.hit = hit.pointHit = 1;
        hit.object = o;
        hit.segmentA = Segment(o, index);
        return hit;
    }
    static HitRecord EdgeHit(DesignObject* o, int a, int b)
    {
        HitRecord hit = {};
        hit.hit = hit.edgeHit = 1;
        hit.object = o;
        hit.segmentA = Segment(o, a);
        hit.segmentB = Segment(o, b);
        return hit;
    }
    static ObjectSegment* Segment(DesignObject* o, int index)
    {
        ObjectSegment* s = o->firstSegment;
        while (s && index-- > 0) s = s->next;
        return s;
    }
};

TEST_F(SegmentDragTest, VertexSlidesAlongTheEdgeItIsPulledAlong)
{
    DesignObject* floor = AddSheetObject(kKindFloor, 1,
                                         { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    HitRecord hit = VertexHit(floor, 1);   // (100, 0)
    float x = 120.0f, z = 5.0f;
    ConstrainSegmentDrag(&hit, 100.0f, 0.0f, &x, &z);
    // Along the top edge (the farther foot), turned about (100, 100) to an
    // 80-degree direction.
    EXPECT_NEAR(0.0f, z, 0.5f);
    EXPECT_GT(x, 115.0f);
    EXPECT_LT(x, 120.0f);

    // Grabbed 2 units right of the vertex, the same pull moves the vertex
    // the same way.
    float x2 = 122.0f, z2 = 5.0f;
    ConstrainSegmentDrag(&hit, 102.0f, 0.0f, &x2, &z2);
    EXPECT_NEAR(x + 2.0f, x2, 0.01f);
    EXPECT_NEAR(z, z2, 0.01f);

    // With Shift the point moves freely on the grid.
    gToolInput.modifierFlags = kModifierShift;
    x = 121.3f;
    z = 7.7f;
    ConstrainSegmentDrag(&hit, 100.0f, 0.0f, &x, &z);
    EXPECT_EQ(120.0f, x);
    EXPECT_EQ(6.0f, z);

    // Before the first drag step, or without an anchor, nothing.
    gToolInput = ToolInputState();
    x = 121.3f;
    ConstrainSegmentDrag(&hit, 100.0f, 0.0f, &x, &z);
    EXPECT_EQ(121.3f, x);
}

TEST_F(SegmentDragTest, EndVertexTurnsInStepsAboutItsOnlyNeighbour)
{
    DesignObject* wall = AddSheetObject(kKindWall, 0, { { 0, 0 }, { 100, 0 } });
    HitRecord hit = VertexHit(wall, 1);
    float x = 100.0f, z = -4.0f;   // 2.3 degrees from (0, 0)
    ConstrainSegmentDrag(&hit, 100.0f, 0.0f, &x, &z);
    EXPECT_NEAR(0.0f, z, 0.01f);
}

TEST_F(SegmentDragTest, EdgeMovesParallelWithItsEndsOnTheNeighbouringEdges)
{
    DesignObject* floor = AddSheetObject(kKindFloor, 1,
                                         { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    HitRecord hit = EdgeHit(floor, 1, 2);   // the right edge
    float x = 130.0f, z = 50.0f;
    ConstrainSegmentDrag(&hit, 100.0f, 50.0f, &x, &z);
    EXPECT_NEAR(130.0f, gFeedbackEdge[0], 0.5f);
    EXPECT_NEAR(0.0f, gFeedbackEdge[1], 0.5f);
    EXPECT_NEAR(130.0f, gFeedbackEdge[2], 0.5f);
    EXPECT_NEAR(100.0f, gFeedbackEdge[3], 0.5f);
    EXPECT_EQ(130.0f, x);
    EXPECT_EQ(50.0f, z);
}

TEST_F(SegmentDragTest, EdgeDragThatSqueezesTheEdgeIsRefused)
{
    // The neighbouring edges close in: moved right by 10 the edge would be
    // 12 long.
    DesignObject* floor = AddSheetObject(kKindFloor, 1,
                                         { { 0, 0 }, { 100, 40 }, { 100, 60 }, { 0, 100 } });
    HitRecord hit = EdgeHit(floor, 1, 2);
    const float drawn[4] = { 1, 2, 3, 4 };
    memcpy(gPrevFeedbackEdge, drawn, sizeof drawn);
    float x = 110.0f, z = 50.0f;
    ConstrainSegmentDrag(&hit, 100.0f, 50.0f, &x, &z);
    for (int i = 0; i < 4; i++) EXPECT_EQ(drawn[i], gFeedbackEdge[i]);
}

TEST_F(SegmentDragTest, EdgeOfATwoPointObjectMovesByTheGridFlooredDistance)
{
    settings_->snapToGrid = 1;
    DesignObject* wall = AddSheetObject(kKindWall, 0, { { 0, 0 }, { 100, 0 } });
    HitRecord hit = EdgeHit(wall, 0, 1);
    float x = 50.0f, z = 31.0f;
    ConstrainSegmentDrag(&hit, 50.0f, 0.0f, &x, &z);
    EXPECT_NEAR(0.0f, gFeedbackEdge[0], 0.01f);
    EXPECT_NEAR(30.0f, gFeedbackEdge[1], 0.01f);
    EXPECT_NEAR(100.0f, gFeedbackEdge[2], 0.01f);
    EXPECT_NEAR(30.0f, gFeedbackEdge[3], 0.01f);
    EXPECT_EQ(50.0f, x);
    EXPECT_EQ(31.0f, z);
}

TEST_F(SegmentDragTest, SelectToolDragsAWallPointThroughTheComputedPoint)
{
    DesignObject* floor = AddSheetObject(kKindFloor, 1,
                                         { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    HitRecord hit = VertexHit(floor, 1);
    gAnchorPoint[0] = 100.0f;
    gAnchorPoint[2] = 0.0f;
    float x, y, z;
    ComputeInputPoint(120, 5, &x, &y, &z, 1, &hit, 1);
    EXPECT_NEAR(0.0f, z, 0.5f);
    // A CAD shape keeps to horizontal and vertical with Shift.
    DesignObject* shape = AddSheetObject(kKindCadShape, 1, { { 0, 200 }, { 50, 200 } });
    HitRecord shapeHit = VertexHit(shape, 0);
    gToolInput.modifierFlags = kModifierShift;
    gAnchorPoint[2] = 200.0f;
    gAnchorPoint[0] = 0.0f;
    ComputeInputPoint(60, 190, &x, &y, &z, 1, &shapeHit, 1);
    EXPECT_NEAR(200.0f, z, 0.01f);
}

TEST_F(InputTest, ComputeInputElevationSnapsExceptForTheTextTool)
{
    float x, y, z;
    ComputeInputElevation(101.0f, 61.0f, &x, &y, &z, 1, nullptr, 1);
    EXPECT_EQ(100.0f, x);
    EXPECT_EQ(60.0f, z);
    gCurrentTool = 7800;
    ComputeInputElevation(101.0f, 61.0f, &x, &y, &z, 1, nullptr, 1);
    EXPECT_FLOAT_EQ(101.0f, x);
    EXPECT_FLOAT_EQ(61.0f, z);
}

}  // namespace
