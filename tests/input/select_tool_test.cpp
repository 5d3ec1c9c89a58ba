// The Select tool on the real plan window: real drags move the selection
// (kept inside the lot and the limit lines), one point of an outline, a
// wall edge parallel to itself and a wall end, which is closed onto its own
// other end, met with another wall's end or put back when it ends too
// close to its neighbour; Ctrl in an elevation moves the height only.
// Clicks routed by the plan window: the gate of a fence, the smoothing of a
// switch connector, a wall end clicked without a move; and the wall tool
// that handed a gesture over.
#include "tool_drag_fixture.h"

#include "support/injected_input.h"

#include "elements/elements.h"
#include "model/model.h"
#include "plan/plan.h"

#include <cmath>

namespace {

using input_testing::DragPoint;
using input_testing::ToolDragTest;

class SelectToolTest : public ToolDragTest {
protected:
    // A wall of the layout sheet through the points, its outline built.
    DesignObject* AddWallThrough(std::initializer_list<std::pair<float, float>> points)
    {
        DesignObject* wall = AddOutline(kKindWall, 0, points);
        if (!wall) return nullptr;
        wall->lineWidth = 4.0f;
        wall->rotation = 96.0f;
        RebuildWall(wall);
        UpdateObjectBounds(wall);
        return wall;
    }

    static void ExpectAt(const ObjectSegment* s, float x, float z)
    {
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(x, s->point[0]);
        EXPECT_EQ(z, s->point[2]);
    }

    static bool InOutline(const DesignObject* o, const ObjectSegment* wanted)
    {
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
            if (s == wanted) return true;
        return false;
    }
};

class SelectToolDesktop : public SelectToolTest {};

// ---- moves of the whole selection ---------------------------------------------------

TEST_F(SelectToolDesktop, ADragMovesTheSelectionAndStopsAtTheLotBorderAndTheLimitLine)
{
    struct Case {
        const char* name;
        float lotRight;
        uint8_t limitOn;
        float limitX;
        float movedX;     // how far the box goes for a drag of 100 to the right
    };
    const Case cases[] = {
        { "free", 2400, 0, 0, 100 },
        // The box (x 100 to 160) stops with its right side on the border.
        { "lot border", 200, 0, 0, 40 },
        // It was left of the line at the press: it stops on the line.
        { "limit line", 2400, 1, 180, 20 },
    };
    // Each case presses elsewhere: a press where the last one was would be
    // a double click.
    int z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->lotRect[kBoxTop] = 0;
        settings_->lotRect[kBoxLeft] = 0;
        settings_->lotRect[kBoxBottom] = 600;
        settings_->lotRect[kBoxRight] = c.lotRight;
        settings_->limitLineXOn = c.limitOn;
        settings_->viewReference[0] = c.limitX;
        DesignObject* object = AddBoxObject(kKindLibraryObject3D, 100, 100 + z, 160, 150 + z);
        ASSERT_NE(nullptr, object);
        SetObjectSelected(object, 1, 0);
        ClearUndoHistory();
        ASSERT_TRUE(Drag({ { 130, 120 + z }, { 180, 135 + z }, { 230, 150 + z } }));
        ExpectAt(Point(object, 0), 100 + c.movedX, 130.0f + z);
        ExpectAt(Point(object, 2), 160 + c.movedX, 180.0f + z);
        EXPECT_EQ("Move/Resize", LastUndoLabel());
        EXPECT_EQ(0, gDragOutline);
        EXPECT_EQ(0, gPlanCaptured);
        FreeDesignObject(UnlinkObject(object));
        z += 100;
    }
    settings_->limitLineXOn = 0;
}

TEST_F(SelectToolDesktop, AVertexDragMovesThatPointAloneAndReselectsItsNeighbours)
{
    DesignObject* line = AddOutline(kKindPropertyLine, 1,
                                    { { 100, 100 }, { 200, 100 }, { 200, 200 }, { 100, 200 } });
    ASSERT_NE(nullptr, line);
    SetObjectSelected(line, 1, 0);
    ASSERT_TRUE(Drag({ { 200, 100 }, { 220, 90 }, { 240, 80 } }));
    ExpectAt(Point(line, 0), 100, 100);
    ExpectAt(Point(line, 1), 240, 80);
    ExpectAt(Point(line, 2), 200, 200);
    ExpectAt(Point(line, 3), 100, 200);
    // The dragged point and its two neighbours are selected again; the
    // point across is not.
    EXPECT_EQ(1, Point(line, 0)->selected);
    EXPECT_EQ(1, Point(line, 1)->selected);
    EXPECT_EQ(1, Point(line, 2)->selected);
    EXPECT_EQ(0, Point(line, 3)->selected);
}

TEST_F(SelectToolDesktop, CtrlInAnElevationMovesTheHeightOnlyAndTheOrientationComesBack)
{
    // The front view: a client point is the design point (x, height).
    const float pitch = gViewPitch, heading = gViewHeading;
    gViewPitch = 0.0f;
    gViewHeading = 0.0f;
    SetUpViewCamera(0, 0, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    ASSERT_EQ(kViewFront, CurrentViewMode());
    settings_->viewKind = 2;

    struct Case {
        const char* name;
        bool ctrlToTheEnd;
        float movedX;
    };
    // Ctrl let go before the last step: from there the move takes x again,
    // and the orientation still comes back.
    const Case cases[] = { { "Ctrl held", true, 0 }, { "Ctrl let go", false, 40 } };
    // The second case presses elsewhere: a press where the last one was
    // would be a double click.
    float left = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* o = NewSheetObject(kKindPropertyLine, 1);
        ASSERT_NE(nullptr, o);
        for (const auto& p : { std::make_pair(left, 100.0f), std::make_pair(left + 60, 100.0f),
                               std::make_pair(left + 60, 140.0f) }) {
            ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, p.first, p.second, 0, 0, 0, 0,
                                                0, 0, 0, o);
            ASSERT_NE(nullptr, s);
            AppendSegment(s, o);
        }
        AddObjectToLayer(o, design_->workingFloor);
        UpdateObjectBounds(o);
        SetObjectSelected(o, 1, 0);
        const WORD up = c.ctrlToTheEnd ? 0 : VK_CONTROL;
        const int x = (int)left + 30;
        ASSERT_TRUE(Drag({ { x, 100, VK_CONTROL }, { x + 20, 120 }, { x + 40, 140, 0, up } }));
        EXPECT_EQ(left + c.movedX, Point(o, 0)->point[0]);
        EXPECT_EQ(140.0f, Point(o, 0)->point[1]);
        EXPECT_EQ(left + 60 + c.movedX, Point(o, 1)->point[0]);
        EXPECT_EQ(180.0f, Point(o, 2)->point[1]);
        EXPECT_EQ(2, settings_->viewKind);
        FreeDesignObject(UnlinkObject(o));
        left += 200.0f;
    }
    gViewPitch = pitch;
    gViewHeading = heading;
}

// ---- walls and edges ---------------------------------------------------------------

TEST_F(SelectToolDesktop, AWallEndDraggedOntoItsOtherEndClosesTheWall)
{
    DesignObject* wall = AddWallThrough({ { 100, 100 }, { 300, 100 }, { 300, 300 }, { 100, 300 } });
    ASSERT_NE(nullptr, wall);
    SetSegmentSelected(Point(wall, 0), 1, 0);
    ClearUndoHistory();
    ASSERT_TRUE(Drag({ { 100, 100 }, { 100, 200 }, { 100, 300 } }));
    EXPECT_EQ(3, CountPoints(wall));
    EXPECT_EQ(3, wall->segmentCount);
    EXPECT_EQ(1, wall->closed);
    // The first point took the place of the last one.
    EXPECT_NEAR(100.0f, Point(wall, 0)->point[0], 1.0f);
    EXPECT_NEAR(300.0f, Point(wall, 0)->point[2], 1.0f);
    ExpectAt(Point(wall, 1), 300, 100);
    ExpectAt(Point(wall, 2), 300, 300);
    // The hit record names no freed point, and its flag stays for the undo
    // step of the move.
    EXPECT_TRUE(!gHitRecord.segmentA || InOutline(wall, gHitRecord.segmentA));
    EXPECT_EQ(1, gHitRecord.hit);
    EXPECT_EQ("Move/Resize", LastUndoLabel());
}

// Wine answers every move of the cursor with a move of its own to the same
// point (the X pointer's crossing events, turned into a move by the thread
// of the window under it), which a busy thread can send long after the
// script has gone on. Such a late move back to the middle point, sent the
// way the display driver sends it, comes after the loop has shown the last
// point: the drag still ends where the script let go.
TEST_F(SelectToolDesktop, ALateMoveOfTheDisplayToAnEarlierPointDoesNotEndTheDragThere)
{
    using DriverInput = BOOL(CDECL*)(HWND, const INPUT*, const void*);
    HMODULE driver = GetModuleHandleA("win32u.dll");
    auto send = driver ? reinterpret_cast<DriverInput>(
        reinterpret_cast<void*>(GetProcAddress(driver, "__wine_send_input"))) : nullptr;
    if (!send) GTEST_SKIP() << "no display driver input entry to send a move as the display does";
    DesignObject* wall = AddWallThrough({ { 100, 100 }, { 300, 100 }, { 300, 300 }, { 100, 300 } });
    ASSERT_NE(nullptr, wall);
    SetSegmentSelected(Point(wall, 0), 1, 0);
    testing_support::InputScript script;
    script.SetFocusWindow(frame_);
    input_testing::GestureWaits gesture;
    script.MoveTo(plan_, 100, 100).LeftDown().WaitForCapture(plan_);
    gesture.Begun(script);
    script.MoveTo(plan_, 100, 200);
    gesture.Stepped(script);
    script.MoveTo(plan_, 100, 300);
    gesture.Stepped(script);
    const POINT middle = testing_support::ClientPointOnScreen(plan_, 100, 200);
    script.WaitUntil(
        [send, middle] {
            // In screen points, not injected: as the driver sends a crossing.
            INPUT move = {};
            move.type = INPUT_MOUSE;
            move.mi.dx = middle.x;
            move.mi.dy = middle.y;
            move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
            return send(nullptr, &move, nullptr) != FALSE;
        },
        "the display's late move sent");
    // The loop polls without end: its turns see wherever the cursor is now.
    script.WaitForLoopTurns();
    script.LeftUp().WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();
    EXPECT_EQ(1, wall->closed);
    EXPECT_NEAR(100.0f, Point(wall, 0)->point[0], 1.0f);
    EXPECT_NEAR(300.0f, Point(wall, 0)->point[2], 1.0f);
}

TEST_F(SelectToolDesktop, AWallEndDroppedOnAnotherWallsEndMeetsItAtTheirSpansCrossing)
{
    DesignObject* first = AddWallThrough({ { 100, 100 }, { 300, 100 } });
    DesignObject* second = AddWallThrough({ { 400, 100 }, { 400, 300 } });
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    SetSegmentSelected(Point(first, 1), 1, 0);
    // Let go 4 short of the other wall's end: both ends go to where the
    // lines of their end spans cross, and the two walls become one.
    ASSERT_TRUE(Drag({ { 300, 100 }, { 350, 100 }, { 396, 100 } }));
    EXPECT_EQ(3, CountPoints(first));
    ExpectAt(Point(first, 0), 100, 100);
    ExpectAt(Point(first, 1), 400, 100);
    ExpectAt(Point(first, 2), 400, 300);
    int walls = 0;
    for (DesignObject* o = gCurrentDesign->workingFloor->firstObject; o; o = o->next)
        walls += o->kind == kKindWall;
    EXPECT_EQ(1, walls);
    ASSERT_NE(nullptr, first->kindData);
    EXPECT_TRUE(!gHitRecord.object || gHitRecord.object == first);
}

// A dragged edge whose end comes onto another wall's end joins the two; its
// other point, with both neighbours, joins nothing.
TEST_F(SelectToolDesktop, AWallEdgeDraggedOntoAnotherWallsEndJoinsTheWalls)
{
    DesignObject* moved = AddWallThrough({ { 100, 100 }, { 300, 100 }, { 300, 300 } });
    DesignObject* other = AddWallThrough({ { 100, 200 }, { 100, 400 } });
    DesignObject* bystander = AddWallThrough({ { 310, 195 }, { 500, 195 } });
    ASSERT_NE(nullptr, moved);
    ASSERT_NE(nullptr, other);
    ASSERT_NE(nullptr, bystander);
    SetSegmentSelected(Point(moved, 0), 1, 0);
    SetSegmentSelected(Point(moved, 1), 1, 0);
    ASSERT_TRUE(Drag({ { 200, 100 }, { 200, 150 }, { 200, 200 } }));
    // First point on first point: the other wall survives, the moved wall
    // running into it reversed.
    int walls = 0;
    for (DesignObject* o = gCurrentDesign->workingFloor->firstObject; o; o = o->next)
        walls += o->kind == kKindWall;
    EXPECT_EQ(2, walls);
    ASSERT_EQ(4, CountPoints(other));
    ExpectAt(Point(other, 0), 300, 300);
    ExpectAt(Point(other, 1), 300, 200);
    ExpectAt(Point(other, 2), 100, 200);
    ExpectAt(Point(other, 3), 100, 400);
    // The corner point (300, 200) lies near the bystander's end but is no
    // end of its wall: the bystander is untouched.
    ExpectAt(Point(bystander, 0), 310, 195);
    EXPECT_NE(nullptr, other->kindData);
}

TEST_F(SelectToolDesktop, AWallEndLeftTooCloseToItsNeighbourStaysWhereItWas)
{
    struct Case {
        int releaseX;
        float endX;
    };
    // 16 from the neighbour: moved, then put back after the fit; 8: never
    // moved; 160: moved.
    const Case cases[] = { { 116, 300 }, { 108, 300 }, { 160, 160 } };
    // Each case presses elsewhere: a press where the last one was would be
    // a double click.
    float z = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releaseX);
        DesignObject* wall = AddWallThrough({ { 100, z }, { 300, z } });
        ASSERT_NE(nullptr, wall);
        SetSegmentSelected(Point(wall, 1), 1, 0);
        const int y = (int)z;
        ASSERT_TRUE(Drag({ { 300, y }, { 200, y }, { c.releaseX, y } }));
        ExpectAt(Point(wall, 0), 100, z);
        ExpectAt(Point(wall, 1), c.endX, z);
        FreeDesignObject(UnlinkObject(wall));
        z += 100.0f;
    }
}

TEST_F(SelectToolDesktop, AWallEdgeMovesParallelToItselfAlongItsNeighbour)
{
    DesignObject* wall = AddWallThrough({ { 100, 100 }, { 300, 100 }, { 300, 300 } });
    ASSERT_NE(nullptr, wall);
    SetSegmentSelected(Point(wall, 0), 1, 0);
    SetSegmentSelected(Point(wall, 1), 1, 0);
    ASSERT_TRUE(Drag({ { 200, 100 }, { 200, 120 }, { 200, 140 } }));
    ExpectAt(Point(wall, 0), 100, 140);
    ExpectAt(Point(wall, 1), 300, 140);
    ExpectAt(Point(wall, 2), 300, 300);
    EXPECT_EQ(nullptr, gSelectDrag.crossings);
}

// An edge that the point computation does not constrain (an excavation's)
// moves by the plain displacement; an edge left from an earlier gesture is
// never applied.
TEST_F(SelectToolDesktop, AnUnconstrainedEdgeMovesByThePlainDisplacement)
{
    DesignObject* pit = AddOutline(kKindExcavation, 1,
                                   { { 100, 400 }, { 300, 400 }, { 300, 500 }, { 100, 500 } });
    ASSERT_NE(nullptr, pit);
    SetSegmentSelected(Point(pit, 0), 1, 0);
    SetSegmentSelected(Point(pit, 1), 1, 0);
    const float stale[4] = { 1, 2, 3, 4 };
    memcpy(gFeedbackEdge, stale, sizeof gFeedbackEdge);
    ASSERT_TRUE(Drag({ { 200, 400 }, { 210, 420 }, { 230, 440 } }));
    ExpectAt(Point(pit, 0), 130, 440);
    ExpectAt(Point(pit, 1), 330, 440);
    ExpectAt(Point(pit, 2), 300, 500);
    ExpectAt(Point(pit, 3), 100, 500);
}

// ---- the feedback ------------------------------------------------------------------

// Every step erases what the step before drew: once the release has erased
// the last one, the window shows what it showed before the press (its
// repaint has not come yet).
TEST_F(SelectToolTest, TheFeedbackOfADragIsGoneAtTheRelease)
{
    DesignObject* line = AddOutline(kKindLine, 0, { { 60, 200 }, { 300, 200 } });
    DesignObject* box = AddBoxObject(kKindLibraryObject3D, 150, 60, 250, 120);
    DesignObject* edge = AddOutline(kKindPropertyLine, 1,
                                    { { 40, 40 }, { 120, 40 }, { 120, 120 }, { 40, 120 } });
    ASSERT_TRUE(line && box && edge);
    struct Case {
        const char* name;
        int x, y;
    };
    // A line drawn displaced, a box shown by its rubber band, a point
    // dragged with its live dimensions.
    const Case cases[] = { { "line", 200, 200 }, { "box", 200, 90 }, { "point", 120, 40 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplySelectionAllLayers(design_->firstLayer, 2, 0);
        SetObjectSelected(c.y == 200 ? line : c.y == 90 ? box : edge, 1, 0);
        InvalidateRect(plan_, nullptr, TRUE);
        UpdateWindow(plan_);
        testing_support::Pump();
        const std::vector<uint32_t> before = input_testing::PlanPixels(plan_);
        gHitRecord = HitRecord();
        gHitRecord.x = c.x;
        gHitRecord.y = c.y;
        gHitRecord.hit = HitTestAllLayers(design_->firstLayer, &gHitRecord, 0, nullptr, 0);
        ASSERT_EQ(1, gHitRecord.hit);
        BeginToolDrag(c.x, c.y);
        POINT last = { c.x, c.y };
        for (POINT p : { POINT{ c.x + 20, c.y + 10 }, POINT{ c.x + 40, c.y + 26 },
                         POINT{ c.x + 50, c.y + 40 } }) {
            gToolInput.previousModifierFlags = gToolInput.modifierFlags;
            ContinueToolDrag(p.x, p.y, last.x, last.y, c.x, c.y);
            last = p;
        }
        EXPECT_NE(before, input_testing::PlanPixels(plan_));
        EndToolDrag(last.x, last.y, last.x, last.y, c.x, c.y);
        gToolInput.dragStarted = 0;
        gToolInput.rubberBandDrawn = 0;
        EXPECT_EQ(before, input_testing::PlanPixels(plan_));
    }
}

// ---- clicks ---------------------------------------------------------------------------

TEST_F(SelectToolTest, APressOnAFenceGateSelectsTheGatesTwoPointsAlone)
{
    DesignObject* fence = AddOutline(kKindFence, 0,
                                     { { 100, 100 }, { 200, 100 }, { 260, 100 }, { 360, 100 } });
    DesignObject* other = AddBoxObject(kKindLibraryObject3D, 400, 400, 450, 450);
    ASSERT_NE(nullptr, fence);
    ASSERT_NE(nullptr, other);
    Point(fence, 1)->kind = kSegmentKind6;
    SetObjectSelected(fence, 1, 0);
    SetObjectSelected(other, 1, 0);
    Click(230, 100);
    EXPECT_EQ(0, Point(fence, 0)->selected);
    EXPECT_EQ(1, Point(fence, 1)->selected);
    EXPECT_EQ(1, Point(fence, 2)->selected);
    EXPECT_EQ(0, Point(fence, 3)->selected);
    EXPECT_FALSE(IsAnySegmentSelected(other));
}

TEST_F(SelectToolTest, ASwitchConnectorIsSmoothedAtTheRelease)
{
    DesignObject* connector = AddOutline(kKindCadShape, 0,
                                         { { 100, 300 }, { 200, 250 }, { 300, 300 } });
    ASSERT_NE(nullptr, connector);
    connector->subkind = kSubkindSwitchConnector;
    SetObjectSelected(connector, 1, 0);
    EXPECT_EQ(0.0f, Point(connector, 1)->outTangent[0]);
    Click(200, 250);
    // The middle point's tangents run from its predecessor to its
    // successor.
    EXPECT_GT(Point(connector, 1)->outTangent[0], 0.0f);
    EXPECT_GT(Point(connector, 1)->inTangent[0], 0.0f);
}

TEST_F(SelectToolTest, AClickOnASelectedWallEndChangesNothingAndKeepsItsNeighbourSelected)
{
    DesignObject* wall = AddWallThrough({ { 100, 100 }, { 300, 100 }, { 300, 300 } });
    ASSERT_NE(nullptr, wall);
    SetSegmentSelected(Point(wall, 0), 1, 0);
    SetSegmentSelected(Point(wall, 1), 1, 0);
    Click(100, 100);
    ExpectAt(Point(wall, 0), 100, 100);
    ExpectAt(Point(wall, 1), 300, 100);
    EXPECT_EQ(3, CountPoints(wall));
    EXPECT_EQ(1, Point(wall, 0)->selected);
    EXPECT_EQ(1, Point(wall, 1)->selected);
    EXPECT_EQ(0, Point(wall, 2)->selected);
}

// A wall tool pressed on a selected wall point hands the gesture to the
// Select tool; the release gives it back to that very tool.
TEST_F(SelectToolTest, TheWallToolThatHandedAGestureOverIsCurrentAgainAfterIt)
{
    DesignObject* wall = AddWallThrough({ { 100, 100 }, { 300, 100 } });
    ASSERT_NE(nullptr, wall);
    for (int16_t tool : { (int16_t)7050, (int16_t)7053 }) {
        SCOPED_TRACE(tool);
        SetSegmentSelected(Point(wall, 1), 1, 0);
        gCurrentTool = tool;
        gHitRecord = HitRecord();
        gHitRecord.x = 300;
        gHitRecord.y = 100;
        BeginToolDrag(300, 100);
        EXPECT_EQ(200, gCurrentTool);
        EXPECT_EQ(tool, gWallToolHandOver);
        EndToolDrag(300, 100, 300, 100, 300, 100);
        gToolInput.dragStarted = 0;
        gToolInput.rubberBandDrawn = 0;
        EXPECT_EQ(tool, gCurrentTool);
        EXPECT_EQ(0, gWallToolHandOver);
        ExpectAt(Point(wall, 1), 300, 100);
    }
}

}  // namespace
