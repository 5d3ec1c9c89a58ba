// The Resize tool (the Select tool pressed on a corner handle) and the
// Rotate tool by real drags on the plan window, checked in the model: the
// factors about the opposite corner, the smallest extent, the thin box,
// Shift and Ctrl; the turn in 45-degree steps unless Shift is held, and a
// rotate that did not move changing nothing; the handle stretch slanting
// the selection along the axis dragged the farther.
#include "tool_drag_fixture.h"

#include "support/injected_input.h"

#include "model/model.h"
#include "plan/plan.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using input_testing::DragPoint;
using input_testing::ToolDragTest;

class ResizeRotateDesktop : public ToolDragTest {
protected:
    // A selected library object (resized whole, by its box's corners)
    // between the two corners.
    DesignObject* AddSelectedBox(float left, float top, float right, float bottom)
    {
        DesignObject* o = AddBoxObject(kKindLibraryObject3D, left, top, right, bottom);
        if (o) SetObjectSelected(o, 1, 0);
        return o;
    }

    // The object's box as {left, top, right, bottom} of its points.
    static void ExpectBox(DesignObject* o, float left, float top, float right, float bottom)
    {
        float box[6];
        SetEmptyBox3D(box);
        for (ObjectSegment* s = o->firstSegment; s; s = s->next)
            GrowBox3DByPoint(s->point[0], s->point[1], s->point[2], box);
        EXPECT_NEAR(left, box[kWorldMinX], 0.01f);
        EXPECT_NEAR(top, box[kWorldMinZ], 0.01f);
        EXPECT_NEAR(right, box[kWorldMaxX], 0.01f);
        EXPECT_NEAR(bottom, box[kWorldMaxZ], 0.01f);
    }
};

TEST_F(ResizeRotateDesktop, ResizeScalesAboutTheOppositeCorner)
{
    struct Case {
        const char* name;
        float box[4];           // left, top, right, bottom
        int to[2];              // where the bottom right corner is dragged
        WORD key;               // held during the drag
        float expected[4];
    };
    const Case cases[] = {
        { "both axes", { 100, 100, 200, 160 }, { 300, 220 }, 0, { 100, 100, 300, 220 } },
        // Past the opposite corner: mirrored.
        { "mirrored", { 100, 100, 200, 160 }, { 50, 160 }, 0, { 50, 100, 100, 160 } },
        // Almost onto it: never below 10.
        { "smallest", { 100, 100, 200, 160 }, { 96, 160 }, 0, { 90, 100, 100, 160 } },
        // Shift: only the axis with the larger factor.
        { "Shift", { 100, 100, 200, 160 }, { 300, 180 }, VK_SHIFT, { 100, 100, 300, 160 } },
        // Narrower than 8: 10 wide about its middle, whatever the drag.
        { "thin", { 100, 100, 106, 160 }, { 300, 220 }, 0, { 98, 100, 108, 220 } },
    };
    // Each case lies elsewhere: a press where the last one was would be a
    // double click.
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int x = (i % 2) * 350, y = (i / 2) * 150;
        i++;
        const float* b = c.box;
        DesignObject* o = AddSelectedBox(b[0] + x, b[1] + y, b[2] + x, b[3] + y);
        ASSERT_NE(nullptr, o);
        const int cornerX = (int)b[2] + x, cornerY = (int)b[3] + y;
        const int toX = c.to[0] + x, toY = c.to[1] + y;
        ClearUndoHistory();
        ASSERT_TRUE(Drag({ { cornerX, cornerY }, { (cornerX + toX) / 2, (cornerY + toY) / 2, c.key },
                           { toX, toY } }));
        const float* e = c.expected;
        ExpectBox(o, e[0] + x, e[1] + y, e[2] + x, e[3] + y);
        EXPECT_EQ(2, settings_->viewKind);
        FreeDesignObject(UnlinkObject(o));
    }
}

// A release always applies the resize, with factors of 1 when nothing
// moved; the step is stored.
TEST_F(ResizeRotateDesktop, AResizeReleasedWhereItWasPressedKeepsTheSize)
{
    DesignObject* o = AddSelectedBox(100, 100, 200, 160);
    ASSERT_NE(nullptr, o);
    gLastResizeFactor[0] = gLastResizeFactor[1] = 7.0f;
    ClearUndoHistory();
    ASSERT_TRUE(Drag({ { 200, 160 } }));
    ExpectBox(o, 100, 100, 200, 160);
    EXPECT_EQ(1.0f, gLastResizeFactor[0]);
    EXPECT_EQ(1.0f, gLastResizeFactor[1]);
    EXPECT_EQ(1, UndoSteps());
}

// Ctrl in an elevation scales the height only, and the view orientation is
// as it was after the release.
TEST_F(ResizeRotateDesktop, CtrlInAnElevationResizesTheHeightOnly)
{
    const float pitch = gViewPitch, heading = gViewHeading;
    gViewPitch = 0.0f;
    gViewHeading = 0.0f;
    SetUpViewCamera(0, 0, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    settings_->viewKind = 2;
    // A flat object in x and height, seen from the front.
    DesignObject* o = NewSheetObject(kKindLibraryObject3D, 1);
    ASSERT_NE(nullptr, o);
    for (const auto& p : { std::make_pair(100.0f, 100.0f), std::make_pair(200.0f, 100.0f),
                           std::make_pair(200.0f, 160.0f), std::make_pair(100.0f, 160.0f) }) {
        ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, p.first, p.second, 0, 0, 0, 0, 0,
                                            0, 0, o);
        ASSERT_NE(nullptr, s);
        AppendSegment(s, o);
    }
    AddObjectToLayer(o, design_->workingFloor);
    UpdateObjectBounds(o);
    SetObjectSelected(o, 1, 0);
    ASSERT_TRUE(Drag({ { 200, 160, VK_CONTROL }, { 250, 190 }, { 300, 220 } }));
    float box[6];
    SetEmptyBox3D(box);
    for (ObjectSegment* s = o->firstSegment; s; s = s->next)
        GrowBox3DByPoint(s->point[0], s->point[1], s->point[2], box);
    EXPECT_NEAR(100.0f, box[kWorldMinX], 0.01f);
    EXPECT_NEAR(200.0f, box[kWorldMaxX], 0.01f);
    EXPECT_NEAR(100.0f, box[kWorldMinY], 0.01f);
    EXPECT_NEAR(220.0f, box[kWorldMaxY], 0.01f);
    EXPECT_EQ(2, settings_->viewKind);
    gViewPitch = pitch;
    gViewHeading = heading;
}

TEST_F(ResizeRotateDesktop, RotateTurnsInStepsOf45DegreesUnlessShiftIsHeld)
{
    const float kPi = 3.14159265f;
    struct Case {
        const char* name;
        int to[2];        // from the press at the middle's right (190, 130)
        WORD key;
        float angle;      // radians, counter-clockwise on the screen
    };
    const Case cases[] = {
        { "a quarter turn", { 150, 30 }, 0, kPi / 2 },
        // Near the diagonal: the diagonal.
        { "45 degrees", { 230, 60 }, 0, kPi / 4 },
        // Shift: the angle the pointer makes.
        { "Shift", { 250, 100 }, VK_SHIFT, atan2f(30.0f, 100.0f) },
    };
    int y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCurrentTool = 202;
        // A box about the middle (150, 130).
        DesignObject* o = AddSelectedBox(100, 100 + y, 200, 160 + y);
        ASSERT_NE(nullptr, o);
        ClearUndoHistory();
        ASSERT_TRUE(Drag({ { 190, 130 + y },
                           { (190 + c.to[0]) / 2, (130 + c.to[1]) / 2 + y, c.key },
                           { c.to[0], c.to[1] + y } }));
        EXPECT_NEAR(c.angle, gLastRotationAngle, 0.001f);
        // The corner (100, 100) about the middle: 50 left and 30 up of it.
        const float dx = -50.0f, dz = -30.0f;
        const float cs = cosf(c.angle), sn = sinf(c.angle);
        EXPECT_NEAR(150.0f + dx * cs + dz * sn, Point(o, 0)->point[0], 0.05f);
        EXPECT_NEAR(130.0f + y - dx * sn + dz * cs, Point(o, 0)->point[2], 0.05f);
        EXPECT_EQ("Rotate", LastUndoLabel());
        FreeDesignObject(UnlinkObject(o));
        y += 200;
    }
}

TEST_F(ResizeRotateDesktop, ARotateThatDidNotMoveChangesNothing)
{
    gCurrentTool = 202;
    DesignObject* o = AddSelectedBox(100, 100, 200, 160);
    ASSERT_NE(nullptr, o);
    gLastRotationAngle = 7.0f;
    ASSERT_TRUE(Drag({ { 180, 120 } }));
    ExpectBox(o, 100, 100, 200, 160);
    EXPECT_EQ(7.0f, gLastRotationAngle);
    EXPECT_EQ(0, gPlanCaptured);
}

// The handle stretch, put in the Select tool's place: a press on an edge of
// the selected square and a drag slant the square about the middle of its
// box, along the axis dragged the farther only.
TEST_F(ResizeRotateDesktop, TheHandleStretchSlantsTheSelectionAlongOneAxis)
{
    const int16_t kToolSelectObjects = 200;
    ToolDispatchEntry row = {};
    row.firstTool = row.lastTool = kToolSelectObjects;
    row.handler.shortForm = StretchDragHandler;
    ASSERT_TRUE(AddToolDispatchEntry(row));
    struct Case {
        const char* name;
        POINT press, to;
        float side;   // of the press from the middle, on both axes
        std::vector<std::array<float, 2>> points;
    } cases[] = {
        // 30 right (and 5 down, dropped) from 30 below the middle: each
        // point moves right by its depth below the middle.
        { "across", { 200, 180 }, { 230, 185 }, 1.0f,
          { { 50, 100 }, { 150, 100 }, { 250, 200 }, { 150, 200 } } },
        // 40 up from 30 left of the middle: each point moves down by 4/3
        // of its distance right of the middle.
        { "up", { 120, 100 }, { 125, 60 }, -1.0f,
          { { 100, 100 - 200.0f / 3 }, { 200, 100 + 200.0f / 3 }, { 200, 200 + 200.0f / 3 },
            { 100, 200 - 200.0f / 3 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCurrentTool = kToolSelectObjects;
        DesignObject* o =
            AddOutline(kKindClosedPolygon, 1, { { 100, 100 }, { 200, 100 }, { 200, 200 }, { 100, 200 } });
        ASSERT_NE(nullptr, o);
        SetObjectSelected(o, 1, 0);
        const bool dragged = Drag({ { (int)c.press.x, (int)c.press.y },
                                    { (int)(c.press.x + c.to.x) / 2, (int)(c.press.y + c.to.y) / 2 },
                                    { (int)c.to.x, (int)c.to.y } });
        EXPECT_TRUE(dragged);
        for (size_t i = 0; i < c.points.size(); i++) {
            ObjectSegment* p = Point(o, (int)i);
            ASSERT_NE(nullptr, p);
            EXPECT_NEAR(c.points[i][0], p->point[0], 0.05f) << i;
            EXPECT_NEAR(c.points[i][1], p->point[2], 0.05f) << i;
        }
        EXPECT_EQ(nullptr, GetCapture());
        // The press side of each plan axis.
        EXPECT_EQ(c.side, gResizeScale[0]);
        EXPECT_EQ(c.side, gResizeScale[2]);
        FreeDesignObject(UnlinkObject(o));
    }
    RemoveToolDispatchEntry(kToolSelectObjects);
}

}  // namespace
