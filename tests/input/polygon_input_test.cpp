// The click-by-click outline input by real clicks and keys on the plan
// window, through a tool of the test's own that hands every phase of its
// gesture to the input as the area and outline tools do: the corners
// clicked, the close near the first corner, the clicks that are ignored,
// the ways to finish, the snap mode's Tab and the rubber line that follows
// the pointer.
#include "cad_shape_fixture.h"

#include "model/model.h"
#include "model/settings.h"
#include "support/injected_input.h"
#include "support/screen_image.h"

#include <string>

namespace {

using testing_support::InputScript;
using testing_support::ScreenImage;

// The tool of the test: the arguments it passes and what it got back.
const int16_t kOutlineTool = 7290;
struct OutlineCaller {
    uint8_t curved = 0;
    uint8_t closed = 1;
    int calls[4] = {};
    bool resultBeforeRelease = false;
    DesignObject* result = nullptr;
    DesignObject* pending = nullptr;   // the gesture's created object as the input left it
    int32_t pendingFlag = 0;
};
OutlineCaller gCaller;

void OutlineToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    DesignObject* o = RunPolygonInput(windowX, windowY, x, y, z, phase, gCaller.curved,
                                      gCaller.closed, 1, 13);
    if (phase < 1 || phase > 3) return;
    gCaller.calls[phase]++;
    if (phase == 3) {
        gCaller.result = o;
        gCaller.pending = gToolInput.pendingObject;
        gCaller.pendingFlag = gToolInput.pendingObjectFlag;
    }
    else if (o) gCaller.resultBeforeRelease = true;
}

class PolygonInputDesktop : public input_testing::CadShapeTest {
protected:
    void SetUp() override
    {
        CadShapeTest::SetUp();
        if (HasFatalFailure()) return;
        gCaller = OutlineCaller();
        ToolDispatchEntry entry = {};
        entry.firstTool = entry.lastTool = kOutlineTool;
        entry.handler.longForm = OutlineToolHandler;
        ASSERT_TRUE(AddToolDispatchEntry(entry));
        gCurrentTool = kOutlineTool;
        char speed[32] = "";
        hadSpeed_ = GetProfileStringA("windows", "DoubleClickSpeed", "", speed, sizeof speed) > 0;
        savedSpeed_ = speed;
        // The input drops what follows the finish for the double-click time:
        // a short one keeps the tests short.
        SetDoubleClickSpeed("200");
    }
    void TearDown() override
    {
        RemoveToolDispatchEntry(kOutlineTool);
        WriteProfileStringA("windows", "DoubleClickSpeed", hadSpeed_ ? savedSpeed_.c_str() : nullptr);
        CadShapeTest::TearDown();
    }
    static void SetDoubleClickSpeed(const char* milliseconds)
    {
        WriteProfileStringA("windows", "DoubleClickSpeed", milliseconds);
    }

    // The first click at a point starts the outline; the script's own
    // steps follow, then the end of the input is awaited.
    void Start(InputScript& script, int x, int y)
    {
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, x, y).LeftDown().WaitForCapture(plan_).LeftUp();
    }
    // A click of either button at a point, the pointer coming from the left.
    void Left(InputScript& s, int x, int y)
    {
        s.MoveTo(plan_, x - 7, y).MoveTo(plan_, x, y).LeftDown().LeftUp();
    }
    void Right(InputScript& s, int x, int y)
    {
        s.MoveTo(plan_, x - 7, y).MoveTo(plan_, x, y).RightDown().RightUp();
    }

    bool Finish(InputScript& script)
    {
        script.WaitForNoCapture();
        const bool ran = script.Run();
        if (!ran) ADD_FAILURE() << script.failure();
        return ran;
    }

    // The outline made: on the working floor, the gesture's created object,
    // in the design's outline colour, its points counted; the loop's state
    // put back.
    DesignObject* Outline(int16_t kind, uint8_t closed)
    {
        DesignObject* o = gCaller.result;
        EXPECT_EQ(1, gCaller.calls[1]);
        EXPECT_EQ(1, gCaller.calls[3]);
        EXPECT_FALSE(gCaller.resultBeforeRelease);
        if (!o) {
            ADD_FAILURE() << "no outline";
            return nullptr;
        }
        EXPECT_EQ(kind, o->kind);
        EXPECT_EQ(closed, o->closed);
        EXPECT_EQ(design_->workingFloor, o->floor);
        EXPECT_EQ(o, gCaller.pending);
        EXPECT_EQ(1, gCaller.pendingFlag);
        EXPECT_EQ(CountPoints(o), o->segmentCount);
        EXPECT_EQ(0, memcmp(settings_->wallColor, o->penColor, sizeof o->penColor));
        EXPECT_EQ(0, gDragOutline);
        EXPECT_EQ(0, gPlanCaptured);
        return o;
    }

private:
    bool hadSpeed_ = false;
    std::string savedSpeed_;
};

// Three corners and a click near the first: a closed outline is closed
// there (kind 8, three points); an open one takes the click's point as its
// last (kind 9, four points). A one-shot snap mode ends with the first
// click.
TEST_F(PolygonInputDesktop, AClickNearTheFirstCornerEndsTheOutline)
{
    const struct {
        uint8_t closed;
        int16_t kind;
        std::vector<std::array<float, 2>> points;
    } cases[] = { { 1, kKindClosedPolygon, { { 100, 100 }, { 200, 100 }, { 200, 200 } } },
                  { 0, kKindOpenPolyline,
                    { { 100, 100 }, { 200, 100 }, { 200, 200 }, { 104, 102 } } } };
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.closed);
        gCaller = OutlineCaller();
        gCaller.closed = c.closed;
        gCurrentTool = kOutlineTool;
        if (gCurrentSnapButton) {
            MakeSnapModeCurrent(kSnapEndpoint, GetWindow(gCurrentSnapButton, GW_HWNDNEXT));
            gSnapModeSticky = 0;
        }
        InputScript s;
        Start(s, 100, 100);
        Left(s, 200, 100);
        Left(s, 200, 200);
        Left(s, 104, 102);
        ASSERT_TRUE(Finish(s));
        DesignObject* o = Outline(c.kind, c.closed);
        ASSERT_NE(nullptr, o);
        ExpectPlanPoints(o, c.points);
        if (gCurrentSnapButton) {
            EXPECT_EQ(kSnapNone, gSnapMode);
            EXPECT_EQ(0, gSnapModeSticky);
        }
    }
}

// A click within 20 units of the last corner is ignored; a right click
// after the first corner alone adds its point, later it finishes without
// adding one.
TEST_F(PolygonInputDesktop, NearClicksAreIgnoredAndARightClickFinishes)
{
    gCaller.closed = 0;
    InputScript s;
    Start(s, 100, 120);
    Left(s, 112, 130);
    Right(s, 220, 120);
    Left(s, 100, 220);
    Right(s, 300, 300);
    ASSERT_TRUE(Finish(s));
    DesignObject* o = Outline(kKindOpenPolyline, 0);
    ASSERT_NE(nullptr, o);
    ExpectPlanPoints(o, { { 100, 120 }, { 220, 120 }, { 100, 220 } });
}

// A click counts where it was made, also when the pointer has gone on
// before the loop takes the click in (a quick click and move while the loop
// is busy): here the pointer is sent far off as each corner's press is
// taken out of the queue.
TEST_F(PolygonInputDesktop, AClickCountsWhereItWasMadeWhenThePointerHasGoneOn)
{
    gCaller.closed = 0;
    bool finished = false;
    {
        // Only the corners' presses, which the corner loop takes.
        input_testing::PointerGoesOnAtPress goesOn(
            testing_support::ClientPointOnScreen(plan_, 320, 330), [] { return gDragOutline != 0; });
        ASSERT_TRUE(goesOn.hooked());
        InputScript s;
        Start(s, 100, 120);
        Left(s, 200, 120);
        Left(s, 200, 220);
        Right(s, 100, 220);
        finished = Finish(s);
    }
    ASSERT_TRUE(finished);
    DesignObject* o = Outline(kKindOpenPolyline, 0);
    ASSERT_NE(nullptr, o);
    ExpectPlanPoints(o, { { 100, 120 }, { 200, 120 }, { 200, 220 } });
}

// A double click adds the point of its first click and ends at its second;
// Shift does not end the input, another key does.
TEST_F(PolygonInputDesktop, DoubleClickOrAKeyFinishesButShiftDoesNot)
{
    for (bool byKey : { false, true }) {
        SCOPED_TRACE(byKey);
        gCaller = OutlineCaller();
        gCurrentTool = kOutlineTool;
        InputScript s;
        Start(s, 100, 100);
        Left(s, 200, 100);
        if (byKey) {
            s.Key(VK_SHIFT);
            Left(s, 200, 200);
            s.Key(VK_RETURN);
        } else {
            s.MoveTo(plan_, 193, 200).DoubleClick(plan_, 200, 200);
        }
        ASSERT_TRUE(Finish(s));
        DesignObject* o = Outline(kKindClosedPolygon, 1);
        ASSERT_NE(nullptr, o);
        ExpectPlanPoints(o, { { 100, 100 }, { 200, 100 }, { 200, 200 } });
    }
}

// Tab moves on to the next snap mode (its release taken with it) and does
// not end the input; Escape gives the outline up: nothing is made.
TEST_F(PolygonInputDesktop, TabCyclesTheSnapModeAndEscapeGivesUp)
{
    ASSERT_NE(nullptr, gCurrentSnapButton) << "the frame has no snap strip";
    gSnapModeSticky = 1;
    InputScript s;
    Start(s, 100, 100);
    Left(s, 200, 100);
    s.Key(VK_TAB);
    Left(s, 200, 200);
    Right(s, 260, 260);
    ASSERT_TRUE(Finish(s));
    EXPECT_EQ(kSnapEndpoint, gSnapMode);
    DesignObject* o = Outline(kKindClosedPolygon, 1);
    ASSERT_NE(nullptr, o);
    EXPECT_EQ(3, CountPoints(o));

    gCaller = OutlineCaller();
    gCurrentTool = kOutlineTool;
    const size_t outlines = ObjectsOfKind(kKindOpenPolyline).size();
    InputScript gone;
    Start(gone, 100, 300);
    Left(gone, 200, 300);
    gone.Key(VK_ESCAPE);
    ASSERT_TRUE(Finish(gone));
    EXPECT_EQ(nullptr, gCaller.result);
    EXPECT_EQ(outlines, ObjectsOfKind(kKindOpenPolyline).size());
    EXPECT_EQ(nullptr, gCaller.pending);
}

// The rubber line runs from the last corner to the pointer and follows it:
// where it was, the plan shows what it showed before.
TEST_F(PolygonInputDesktop, TheRubberLineFollowsThePointer)
{
    ScreenImage before;
    ASSERT_TRUE(before.Capture(plan_));
    // A fifth of the way along the line to each pointer position, away from
    // the labels of the live dimensions.
    const POINT first = { 220, 130 }, second = { 220, 110 };
    auto changedNear = [this, &before](POINT p) {
        ScreenImage now;
        if (!now.Capture(plan_)) return false;
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                if (now.Colour(p.x + dx, p.y + dy) != before.Colour(p.x + dx, p.y + dy))
                    return true;
        return false;
    };
    InputScript s;
    Start(s, 100, 100);
    Left(s, 200, 100);
    s.MoveTo(plan_, 300, 250)
        .WaitUntil([&] { return changedNear(first); }, "the rubber line towards (300, 250)")
        .MoveTo(plan_, 300, 150)
        .WaitUntil([&] { return changedNear(second) && !changedNear(first); },
                   "the rubber line moved towards (300, 150)");
    Right(s, 300, 150);
    ASSERT_TRUE(Finish(s));
    ASSERT_NE(nullptr, Outline(kKindClosedPolygon, 1));
}

// Clicks within the double-click time after the finish are dropped: the
// click that follows the finishing right click starts no gesture.
TEST_F(PolygonInputDesktop, ClicksRightAfterTheFinishAreDropped)
{
    SetDoubleClickSpeed("2000");
    InputScript s;
    Start(s, 100, 100);
    Left(s, 200, 100);
    Right(s, 200, 200);
    s.MoveTo(plan_, 150, 250).LeftDown().LeftUp();
    ASSERT_TRUE(Finish(s));
    ASSERT_NE(nullptr, Outline(kKindClosedPolygon, 1));
    testing_support::Pump();
    EXPECT_EQ(1, gCaller.calls[1]);
}

}  // namespace
