// The dimension tools by real input on the plan window, checked in the
// model: the leader's legs (15-degree first leg and a level second leg with
// Shift), the offset dimension horizontal or vertical by where the offset
// click lies, the length dimension's offset, and the plain dimension line
// in 15-degree steps unless Shift is held.
#include "cad_shape_fixture.h"

#include "model/model.h"
#include "support/injected_input.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using testing_support::InputScript;

const float kDegree = 0.0174532925f;
const int16_t kAlignedDimension = 143;

class DimensionToolsDesktop : public input_testing::CadShapeTest {
protected:
    // A drag from `from` to `to`, then a click at each of `clicks` (client
    // points), Shift held throughout when asked; with `escape` the Escape
    // key instead of the last click.
    bool DragThenClicks(POINT from, POINT to, std::vector<POINT> clicks, bool shift,
                        bool escape = false)
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        input_testing::GestureWaits gesture;
        auto hold = [&] {
            if (shift) script.KeyDown(VK_SHIFT);
        };
        script.MoveTo(plan_, from.x, from.y);
        hold();
        script.LeftDown().WaitForCapture(plan_);
        gesture.Begun(script);
        script.MoveTo(plan_, (from.x + to.x) / 2, (from.y + to.y) / 2);
        hold();
        gesture.Stepped(script);
        script.MoveTo(plan_, to.x, to.y);
        hold();
        gesture.Stepped(script);
        script.LeftUp();
        POINT at = to;
        for (size_t i = 0; i < clicks.size(); i++) {
            const POINT c = clicks[i];
            // The pointer loop waits for messages: each move is a turn of it,
            // and a press waits until the moves are taken in.
            script.MoveTo(plan_, (at.x + c.x) / 2, (at.y + c.y) / 2).MoveTo(plan_, c.x, c.y);
            hold();
            if (escape && i + 1 == clicks.size()) script.Key(VK_ESCAPE);
            else script.LeftDown().LeftUp();
            at = c;
        }
        script.WaitForNoCapture();
        if (shift) script.KeyUp(VK_SHIFT);
        const bool ran = script.Run();
        if (!ran) ADD_FAILURE() << script.failure();
        return ran;
    }

    bool DragThenClick(POINT from, POINT to, POINT offset, bool shift)
    {
        return DragThenClicks(from, to, { offset }, shift);
    }

    DesignObject* OneNew(int16_t kind, size_t before, const char* label, int32_t identifier = -1)
    {
        std::vector<DesignObject*> found = ObjectsOfKind(kind);
        EXPECT_EQ(before + 1, found.size());
        if (found.size() != before + 1) return nullptr;
        DesignObject* o = found.back();
        EXPECT_EQ(identifier, o->identifier);
        EXPECT_EQ(label, LastUndoLabel());
        EXPECT_EQ(0, gPlanCaptured);
        EXPECT_EQ(nullptr, GetCapture());
        return o;
    }

};

TEST_F(DimensionToolsDesktop, TheLeaderWithShiftTakesFifteenDegreeAndLevelLegs)
{
    gCurrentTool = 7802;
    const size_t before = ObjectsOfKind(kKindDimension108).size();
    ASSERT_TRUE(DragThenClick({ 100, 100 }, { 160, 128 }, { 220, 140 }, true));
    DesignObject* leader = OneNew(kKindDimension108, before, "Leader Dimension Tool");
    ASSERT_NE(nullptr, leader);
    // 25 degrees below the horizontal becomes 30; the second leg keeps the
    // elbow's depth (its x offset is the larger).
    const float length = std::hypot(60.0f, 28.0f);
    const float ex = 100.0f + length * std::cos(30 * kDegree);
    const float ez = 100.0f + length * std::sin(30 * kDegree);
    ExpectPlanPoints(leader, { { 100, 100 }, { ex, ez }, { 220, ez } }, 0.05f);
}

TEST_F(DimensionToolsDesktop, TheOffsetDimensionIsHorizontalOrVerticalByTheOffsetClick)
{
    gCurrentTool = 7804;
    struct Case {
        POINT s, e, q;
        int16_t kind;
        std::vector<std::array<float, 2>> points;
    } cases[] = {
        // Above the middle of a level line: horizontal.
        { { 100, 200 }, { 200, 200 }, { 150, 150 }, 142,
          { { 200, 200 }, { 200, 150 }, { 100, 150 }, { 100, 200 } } },
        // Right of the middle of a sloped line: vertical.
        { { 100, 240 }, { 200, 280 }, { 300, 262 }, 141,
          { { 200, 280 }, { 300, 280 }, { 300, 240 }, { 100, 240 } } },
        // A vertical line is always measured vertically.
        { { 360, 100 }, { 360, 200 }, { 340, 90 }, 141,
          { { 360, 200 }, { 340, 200 }, { 340, 100 }, { 360, 100 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.y);
        const size_t before = ObjectsOfKind(c.kind).size();
        ASSERT_TRUE(DragThenClick(c.s, c.e, c.q, false));
        DesignObject* o = OneNew(c.kind, before, "Offset Dimension Tool");
        ASSERT_NE(nullptr, o);
        ExpectPlanPoints(o, c.points, 0.05f);
    }
}

TEST_F(DimensionToolsDesktop, TheLengthDimensionIsOffsetByTheClicksDistance)
{
    gCurrentTool = 7805;
    struct Case {
        POINT s, e, q;
        std::vector<std::array<float, 2>> points;
    } cases[] = {
        { { 100, 200 }, { 200, 200 }, { 150, 230 },
          { { 200, 200 }, { 200, 230 }, { 100, 230 }, { 100, 200 } } },
        // On the measured line: no offset.
        { { 240, 120 }, { 340, 120 }, { 300, 120 },
          { { 340, 120 }, { 340, 120 }, { 240, 120 }, { 240, 120 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.x);
        const size_t before = ObjectsOfKind(kAlignedDimension).size();
        ASSERT_TRUE(DragThenClick(c.s, c.e, c.q, false));
        DesignObject* o = OneNew(kAlignedDimension, before, "Length Dimension Tool");
        ASSERT_NE(nullptr, o);
        ExpectPlanPoints(o, c.points, 0.05f);
    }
}

TEST_F(DimensionToolsDesktop, TheDimensionLineTakesFifteenDegreeStepsUnlessShiftIsHeld)
{
    gCurrentTool = 7806;
    for (bool shift : { false, true }) {
        SCOPED_TRACE(shift);
        const size_t before = ObjectsOfKind(kKindDimension137).size();
        const WORD key = shift ? VK_SHIFT : 0;
        const int sx = shift ? 120 : 100;
        ASSERT_TRUE(Drag({ { sx, 100, key }, { sx + 32, 62 }, { sx + 64, 24 } }));
        DesignObject* o = OneNew(kKindDimension137, before, "Dimension Tool");
        ASSERT_NE(nullptr, o);
        // 50 degrees up the screen: 45 with the dragged length, or as dragged.
        const float length = std::hypot(64.0f, 76.0f);
        const float ex = shift ? sx + 64.0f : sx + length * std::cos(45 * kDegree);
        const float ez = shift ? 24.0f : 100.0f - length * std::sin(45 * kDegree);
        ExpectPlanPoints(o, { { (float)sx, 100 }, { ex, ez } }, 0.05f);
    }
}

// The diameter tool pressed on a circle: the diameter through its centre
// towards the release; on an ellipse nothing.
TEST_F(DimensionToolsDesktop, TheDiameterToolMeasuresCirclesOnly)
{
    struct Case {
        float right, bottom;   // the oval's rectangle from (150, 150)
        size_t made;
    } cases[] = { { 250, 250, 1 }, { 250, 230, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom);
        // An oval made by the oval tool between the two corners.
        const float s[3] = { 150, 0, 150 }, e[3] = { c.right, 0, c.bottom };
        memcpy(gAnchorPoint, s, sizeof s);
        memcpy(gReleasePoint, e, sizeof e);
        DesignObject* oval = CircleToolHandler(0, 0, e[0], e[1], e[2], 3);
        ASSERT_NE(nullptr, oval);
        const int cz = (int)((150 + c.bottom) / 2);

        gCurrentTool = 7807;
        const size_t before = ObjectsOfKind(kKindDimension104).size();
        // On anything but a circle the press lets go of the mouse at once;
        // on a circle it follows the pointer in a loop of its own.
        // The loop keeps the pointer to itself and draws the diameter
        // through the centre towards it: each step is awaited until that
        // line crosses 30 from the centre on both sides and the one before
        // is gone.
        auto across = [cz](int towardsX, int towardsY) {
            const float dx = (float)(towardsX - 200), dy = (float)(towardsY - cz);
            const float length = std::hypot(dx, dy);
            const LONG ux = std::lround(30.0f * dx / length), uy = std::lround(30.0f * dy / length);
            return std::vector<POINT>{ { 200 + ux, cz + uy }, { 200 - ux, cz - uy } };
        };
        const std::vector<POINT> towards = { { 250, cz }, { 230, cz + 40 }, { 200, cz + 90 } };
        testing_support::Pump();
        const input_testing::DrawnFeedback feedback(plan_);
        ASSERT_TRUE(feedback.taken());
        auto shown = [&](InputScript& script, size_t i) {
            feedback.Shows(
                script, across(towards[i].x, towards[i].y),
                across(towards[i - 1].x, towards[i - 1].y), "the diameter towards the pointer");
        };
        if (c.made)
            ASSERT_TRUE(Drag({ { 250, cz }, { 230, cz + 40 }, { 200, cz + 90 } }, shown));
        else Click(250, cz);
        EXPECT_EQ(before + c.made, ObjectsOfKind(kKindDimension104).size());
        EXPECT_EQ(nullptr, GetCapture());
        if (c.made) {
            DesignObject* d = ObjectsOfKind(kKindDimension104).back();
            EXPECT_EQ(-1, d->identifier);
            ExpectPlanPoints(d, { { 200, 250 }, { 200, 150 } }, 0.05f);
        }
        FreeDesignObject(oval);
    }
}

// The angle about the press: the dragged first leg, a click for the second
// leg and one for the arc's distance; the dimension stays with the design.
TEST_F(DimensionToolsDesktop, TheAngularDimensionTakesTwoLegsAndARadius)
{
    const float fifteen = std::hypot(120.0f, 32.0f);
    struct Case {
        POINT s, e, q, r;
        bool shift;
        std::vector<std::array<float, 2>> points;   // S, E, Q, B (on S-Q at the radius)
    } cases[] = {
        // A right angle at a radius of 60.
        { { 200, 300 }, { 320, 300 }, { 200, 180 }, { 260, 300 }, false,
          { { 200, 300 }, { 320, 300 }, { 200, 180 }, { 200, 240 } } },
        // With Shift the first leg turns to 15 degrees; the second leg and
        // the radius are where clicked (the radius point need not lie on a
        // leg: its distance counts).
        { { 300, 150 }, { 420, 118 }, { 380, 150 }, { 330, 110 }, true,
          { { 300, 150 },
            { 300 + fifteen * std::cos(15 * kDegree), 150 - fifteen * std::sin(15 * kDegree) },
            { 380, 150 },
            { 350, 150 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.x);
        // The tool does not stay current after its gesture.
        gCurrentTool = 7809;
        const size_t before = ObjectsOfKind(kKindDimension103).size();
        ASSERT_TRUE(DragThenClicks(c.s, c.e, { c.q, c.r }, c.shift));
        DesignObject* o = OneNew(kKindDimension103, before, " ", 0);
        ASSERT_NE(nullptr, o);
        ExpectPlanPoints(o, c.points, 0.05f);
    }
    // Escape at the radius gives the input up: nothing is made.
    gCurrentTool = 7809;
    const size_t before = ObjectsOfKind(kKindDimension103).size();
    ASSERT_TRUE(DragThenClicks({ 300, 200 }, { 400, 200 }, { { 300, 120 }, { 340, 200 } }, false,
                               true));
    EXPECT_EQ(before, ObjectsOfKind(kKindDimension103).size());
    EXPECT_EQ(0, gPlanCaptured);
    EXPECT_EQ(nullptr, GetCapture());
}

// The view layer's aligned dimension, put on a spare tool id (no tool id
// reaches it): the drag and offset click of the Length Dimension Tool, the
// dimension made on the design's view layer and left selected; a line of 6
// page units or less, or a design without a view layer, takes no offset
// click and makes nothing.
TEST_F(DimensionToolsDesktop, TheViewLayerDimensionIsMadeOnTheViewLayer)
{
    const int16_t kSpareTool = 7899;
    ToolDispatchEntry row = {};
    row.firstTool = row.lastTool = kSpareTool;
    row.handler.shortForm = ViewLayerDimensionToolHandler;
    ASSERT_TRUE(AddToolDispatchEntry(row));
    FloorLayer* layer = NewFloorLayer("X_TOP_FIRST_FLOOR", 1, 1, nullptr);
    ASSERT_NE(nullptr, layer);
    AppendFloorLayer(layer);
    auto made = [layer] {
        std::vector<DesignObject*> out;
        for (DesignObject* o = layer->firstObject; o; o = o->next)
            if (o->kind == kAlignedDimension) out.push_back(o);
        return out;
    };
    const float slanted = std::hypot(60.0f, 28.0f);
    struct Case {
        const char* name;
        FloorLayer* viewLayer;
        POINT s, e;
        std::vector<POINT> clicks;
        bool shift;
        std::vector<std::array<float, 2>> points;   // none: nothing made
    } cases[] = {
        { "offset below", layer, { 100, 200 }, { 200, 200 }, { { 150, 230 } }, false,
          { { 200, 200 }, { 200, 230 }, { 100, 230 }, { 100, 200 } } },
        // 25 degrees below the level turns to 30 with Shift; the click on
        // the line gives no offset.
        { "fifteen-degree steps", layer, { 100, 100 }, { 160, 128 },
          { { 100, 100 } }, true,
          { { 100 + slanted * std::cos(30 * kDegree), 100 + slanted * std::sin(30 * kDegree) },
            { 100 + slanted * std::cos(30 * kDegree), 100 + slanted * std::sin(30 * kDegree) },
            { 100, 100 },
            { 100, 100 } } },
        { "6 or shorter", layer, { 300, 300 }, { 304, 302 }, {}, false, {} },
        { "no view layer", nullptr, { 100, 300 }, { 200, 300 }, {}, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        design_->viewLayer = c.viewLayer;
        gCurrentTool = kSpareTool;
        const size_t before = made().size();
        ASSERT_TRUE(DragThenClicks(c.s, c.e, c.clicks, c.shift));
        EXPECT_EQ(0, gPlanCaptured);
        EXPECT_EQ(nullptr, GetCapture());
        const std::vector<DesignObject*> now = made();
        if (c.points.empty()) {
            EXPECT_EQ(before, now.size());
            continue;
        }
        ASSERT_EQ(before + 1, now.size());
        DesignObject* o = now.back();
        ExpectPlanPoints(o, c.points, 0.05f);
        EXPECT_EQ(layer, o->floor);
        // It stays with the design, shown selected.
        EXPECT_EQ(0, o->identifier);
        ASSERT_NE(nullptr, o->firstSegment);
        EXPECT_TRUE(o->firstSegment->selected);
    }
    design_->viewLayer = nullptr;
    RemoveToolDispatchEntry(kSpareTool);
}

}  // namespace
