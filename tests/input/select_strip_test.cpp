// The select strip's buttons and the plan window under real input, as a
// user works the sheet: Select, then a marquee and a drag that move a line
// with the object beside it; Rotate turning the line in 45-degree steps;
// Resize Segment opening the length dialog on a click on the line, and
// nothing on a corner handle or on empty space.
#include "tool_drag_fixture.h"

#include "support/injected_input.h"

#include "app/app.h"
#include "model/model.h"
#include "support/gui.h"

#include <cmath>

namespace {

using input_testing::DragPoint;
using input_testing::ToolDragTest;
using testing_support::BoxAnswerer;
using testing_support::InputScript;

class SelectStripDesktop : public ToolDragTest {
protected:
    // A click on the strip's button of the tool.
    void ChooseTool(int16_t tool)
    {
        HWND button = FindToolButton(gSelectToolStrip, tool);
        ASSERT_NE(nullptr, button) << tool;
        InputScript script;
        script.SetFocusWindow(frame_);
        script.LeftClick(button, 10, 11);
        ASSERT_TRUE(script.Run()) << script.failure();
        EXPECT_EQ(tool, gCurrentTool);
    }

    // A click on the plan window.
    bool ClickPlan(int x, int y)
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.LeftClick(plan_, x, y).WaitForNoCapture();
        const bool ran = script.Run();
        if (!ran) ADD_FAILURE() << script.failure();
        return ran;
    }
};

TEST_F(SelectStripDesktop, SelectMarqueeAndDragMoveTheLineWithTheObjectBesideIt)
{
    DesignObject* line = AddOutline(kKindLine, 0, { { 100, 300 }, { 400, 300 } });
    DesignObject* title = AddBoxObject(kKindLibraryObject3D, 150, 250, 250, 280);
    ASSERT_TRUE(line && title);
    ChooseTool(202);
    ChooseTool(200);
    // The marquee takes both; a drag on the line moves both.
    ASSERT_TRUE(Drag({ { 60, 230 }, { 250, 280 }, { 450, 330 } }));
    ASSERT_TRUE(IsAnySegmentSelected(line));
    ASSERT_TRUE(IsAnySegmentSelected(title));
    ASSERT_TRUE(Drag({ { 300, 300 }, { 320, 340 }, { 340, 380 } }));
    EXPECT_EQ(140.0f, Point(line, 0)->point[0]);
    EXPECT_EQ(380.0f, Point(line, 0)->point[2]);
    EXPECT_EQ(440.0f, Point(line, 1)->point[0]);
    EXPECT_EQ(190.0f, Point(title, 0)->point[0]);
    EXPECT_EQ(330.0f, Point(title, 0)->point[2]);
    EXPECT_EQ("Move/Resize", LastUndoLabel());
}

TEST_F(SelectStripDesktop, RotateTurnsTheLineBy45Degrees)
{
    DesignObject* line = AddOutline(kKindLine, 0, { { 100, 300 }, { 400, 300 } });
    ASSERT_NE(nullptr, line);
    SetObjectSelected(line, 1, 0);
    ChooseTool(202);
    // About its middle (250, 300): from its right part up and to the
    // right, near the diagonal.
    ASSERT_TRUE(Drag({ { 380, 300 }, { 360, 250 }, { 350, 190 } }));
    const float r = 150.0f / sqrtf(2.0f);
    EXPECT_NEAR(250.0f - r, Point(line, 0)->point[0], 0.05f);
    EXPECT_NEAR(300.0f + r, Point(line, 0)->point[2], 0.05f);
    EXPECT_NEAR(250.0f + r, Point(line, 1)->point[0], 0.05f);
    EXPECT_NEAR(300.0f - r, Point(line, 1)->point[2], 0.05f);
    EXPECT_EQ("Rotate", LastUndoLabel());
}

TEST_F(SelectStripDesktop, ResizeSegmentOpensTheLengthDialogOnAClickOnTheLine)
{
    DesignObject* line = AddOutline(kKindLine, 0, { { 100, 300 }, { 400, 300 } });
    DesignObject* other = AddBoxObject(kKindLibraryObject3D, 500, 400, 560, 450);
    ASSERT_TRUE(line && other);
    ChooseTool(201);
    struct Case {
        const char* name;
        int x, y;
        int answer;
        size_t boxes;
    };
    const Case cases[] = {
        { "the line, Change", 200, 300, IDOK, 1 },
        { "the line, Cancel", 300, 300, IDCANCEL, 1 },
        // The only points this tool's hit test takes are the corner
        // handles of a selected whole object (on an outline, a click on a
        // point is one on its span).
        { "a corner handle", 500, 400, IDOK, 0 },
        { "empty space", 250, 500, IDOK, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetObjectSelected(other, 1, 0);
        ClearUndoHistory();
        BoxAnswerer answerer(c.answer, "Change Segment Length");
        ASSERT_TRUE(ClickPlan(c.x, c.y));
        EXPECT_EQ(c.boxes, answerer.Count());
        if (c.boxes) {
            // Whether changed or not, nothing stays selected.
            EXPECT_FALSE(IsAnySegmentSelected(line));
            EXPECT_FALSE(IsAnySegmentSelected(other));
        }
        EXPECT_EQ(100.0f, Point(line, 0)->point[0]);
        EXPECT_EQ(400.0f, Point(line, 1)->point[0]);
        EXPECT_EQ("Resize Segment", LastUndoLabel());
        EXPECT_EQ(201, gCurrentTool);
        EXPECT_EQ(nullptr, GetCapture());
    }
}

}  // namespace
