// Hit-testing: points, edges, whole objects, CAD fills and box corners under
// a view point; tolerances, pen widths, the hit ordinal across overlapping
// objects and floors, the Resize Segment tool and multi-contour outlines.
#include "model/model.h"
#include "input/input.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int16_t kSelectTool = 200;
const int16_t kResizeSegmentTool = 201;

class HitTestTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        settings_->viewZoom = 1.0f;
        settings_->pickTolerance = 5;
        UseTool(kSelectTool);
        UseTopPlanView();
        first_ = AddFloor();
    }
    void TearDown() override
    {
        DropDesign();
        gHitOrdinal = 1;
    }

    DesignObject* NewObject(int16_t kind, uint8_t closed, FloorLayer* floor)
    {
        DesignObject* o = MakeBlackObject(kind, closed);
        EXPECT_NE(o, nullptr);
        o->identifier = kLayoutSheetIdentifier;
        o->planMask = kPlanFloor;
        Place(o, floor);
        return o;
    }
    ObjectSegment* Point(DesignObject* o, float x, float y, float z)
    {
        return LinkPoint(o, x, y, z);
    }
    // An open line in the plan from (x1, z1) to (x2, z2).
    DesignObject* Line(float x1, float z1, float x2, float z2, FloorLayer* floor)
    {
        DesignObject* o = NewObject(kKindLine, 0, floor);
        Point(o, x1, 0, z1);
        Point(o, x2, 0, z2);
        UpdateObjectBounds(o);
        return o;
    }
    DesignObject* Rectangle(int16_t kind, float left, float top, float right, float bottom,
                            FloorLayer* floor)
    {
        DesignObject* o = NewObject(kind, 1, floor);
        Point(o, left, 0, top);
        Point(o, right, 0, top);
        Point(o, right, 10, bottom);
        Point(o, left, 0, bottom);
        UpdateObjectBounds(o);
        return o;
    }
    void AddChild(DesignObject* owner, DesignObject* child) { LinkChild(owner, child, false); }
    // A fresh record for the point, tested over every floor.
    bool Hit(int x, int y, uint8_t selectedOnly = 0, const int16_t* kinds = nullptr,
             int kindCount = 0)
    {
        memset(&gHitRecord, 0, sizeof(gHitRecord));
        gHitRecord.x = x;
        gHitRecord.y = y;
        gHitRecord.callerValue = 77;
        gHitRecord.hit =
            HitTestAllLayers(design_->firstLayer, &gHitRecord, selectedOnly, kinds, kindCount);
        EXPECT_EQ(gHitRecord.callerValue, 77);
        return gHitRecord.hit != 0;
    }

    FloorLayer* first_ = nullptr;
};

TEST_F(HitTestTest, OrdinalPicksAmongOverlapsAndRestartsOnEachFloor)
{
    FloorLayer* second = NewFloorLayer(kSecondFloorName, 1, 1, nullptr);
    AppendFloorLayer(second);
    DesignObject* a = Rectangle(kKindLibraryObject3D, 0, 0, 100, 100, second);
    DesignObject* b = Rectangle(kKindLibraryObject3D, 0, 0, 100, 100, second);
    DesignObject* c = Rectangle(kKindLibraryObject3D, 1000, 1000, 1100, 1100, first_);
    DesignObject* d = Rectangle(kKindLibraryObject3D, 1000, 1000, 1100, 1100, first_);
    DesignObject* e = Rectangle(kKindLibraryObject3D, 1000, 1000, 1100, 1100, second);

    ASSERT_TRUE(Hit(50, 50));   // the object drawn last is found first
    EXPECT_EQ(gHitRecord.object, b);
    EXPECT_EQ(gHitRecord.pointHit, 1);
    EXPECT_EQ(gHitRecord.segmentA, b->firstSegment);
    ASSERT_TRUE(Hit(1050, 1050));
    EXPECT_EQ(gHitRecord.object, e);   // the last floor is tested first

    gHitOrdinal = 2;
    ASSERT_TRUE(Hit(50, 50));
    EXPECT_EQ(gHitRecord.object, a);
    // The second floor has one object there, so the first floor is tried,
    // counting from 1 again.
    ASSERT_TRUE(Hit(1050, 1050));
    EXPECT_EQ(gHitRecord.object, c);
    gHitOrdinal = 3;
    EXPECT_FALSE(Hit(50, 50));
    EXPECT_EQ(gHitRecord.object, nullptr);
    EXPECT_EQ(gHitRecord.pointHit, 0);
    (void)d;
}

TEST_F(HitTestTest, FloorsAndObjectsOutsideTheSheetOrShownPlansAreSkipped)
{
    DesignObject* r = Rectangle(kKindLibraryObject3D, 0, 0, 100, 100, first_);
    ASSERT_TRUE(Hit(50, 50));
    r->identifier = 0;
    EXPECT_FALSE(Hit(50, 50));
    r->identifier = kLayoutSheetIdentifier;
    r->planMask = kPlanLandscape;
    EXPECT_FALSE(Hit(50, 50));
    r->planMask = kPlanFloor;
    first_->editable = 0;
    EXPECT_FALSE(Hit(50, 50));
    first_->editable = 1;
    first_->shown = 0;
    EXPECT_FALSE(Hit(50, 50));
}

TEST_F(HitTestTest, TolerancesOfPointsAndEdges)
{
    DesignObject* line = Line(0, 0, 100, 0, first_);
    struct Case {
        int16_t tolerance;
        int x, y;
        bool hit;
        bool point;
    } cases[] = {
        { 5, 50, 3, true, false },   // edge grow 4
        { 5, 50, -4, true, false },
        { 5, 50, 4, false, false },
        { 5, 4, 0, true, true },     // point grow 5
        { 5, 5, 0, true, false },
        { 1, 50, -1, true, false },  // tolerance 1: edge grow 1
        { 1, 50, 1, false, false },
        { 1, 1, 0, true, true },     // and point grow 2
        { 1, 2, 0, true, false },
    };
    for (const Case& c : cases) {
        settings_->pickTolerance = c.tolerance;
        EXPECT_EQ(Hit(c.x, c.y), c.hit) << c.tolerance << " " << c.x << "," << c.y;
        if (!c.hit) continue;
        EXPECT_EQ(gHitRecord.object, line);
        EXPECT_EQ(gHitRecord.pointHit, c.point ? 1 : 0);
        EXPECT_EQ(gHitRecord.edgeHit, c.point ? 0 : 1);
        EXPECT_EQ(gHitRecord.segmentA, line->firstSegment);
        if (!c.point) {
            EXPECT_EQ(gHitRecord.segmentB, line->firstSegment->next);
        }
    }
}

TEST_F(HitTestTest, UnselectablePointHidesTheEdgeUnderIt)
{
    DesignObject* line = Line(0, 0, 100, 0, first_);
    ObjectSegment* p = line->firstSegment;
    ObjectSegment* q = p->next;
    ASSERT_TRUE(Hit(2, 1));
    EXPECT_EQ(gHitRecord.segmentA, p);
    EXPECT_FLOAT_EQ(gHitRecord.worldPoint[0], 0.0f);
    p->selectable = 0;
    EXPECT_FALSE(Hit(2, 1));
    ASSERT_TRUE(Hit(50, 1));   // the edge still counts through its other end
    EXPECT_EQ(gHitRecord.edgeHit, 1);
    EXPECT_NEAR(gHitRecord.worldPoint[0], 50.0f, 5.0f);
    EXPECT_GE(gHitRecord.tNext, gHitRecord.tPrev);
    q->selectable = 0;
    EXPECT_FALSE(Hit(50, 1));
}

TEST_F(HitTestTest, WidePenGrowsTheOutlineTest)
{
    DesignObject* line = Line(0, 0, 0, 100, first_);   // along view y at x 0
    EXPECT_TRUE(Hit(-4, 50));
    EXPECT_FALSE(Hit(4, 50));
    line->lineWidth = 5.0f;   // 5 pixels grow every rectangle by 2
    EXPECT_TRUE(Hit(5, 50));
    EXPECT_TRUE(Hit(-5, 50));
    EXPECT_FALSE(Hit(6, 50));
    line->lineWidth = 1.0f;   // a 1-pixel pen adds nothing
    EXPECT_FALSE(Hit(4, 50));
}

TEST_F(HitTestTest, SelectedWholeObjectIsHitAtItsBoxCornersFirst)
{
    DesignObject* cabinet = Rectangle(kKindCabinet, 0, 0, 100, 60, first_);
    ASSERT_TRUE(Hit(3, -4));
    EXPECT_EQ(gHitRecord.cornerHit, 0);
    EXPECT_EQ(gHitRecord.pointHit, 1);

    cabinet->firstSegment->selected = 1;
    ASSERT_TRUE(Hit(3, -4));
    EXPECT_EQ(gHitRecord.cornerHit, 1);
    EXPECT_EQ(gHitRecord.corner, 1);
    EXPECT_EQ(gHitRecord.object, cabinet);
    ASSERT_TRUE(Hit(104, 64));
    EXPECT_EQ(gHitRecord.corner, 6);   // max x, min y, max z
    EXPECT_FLOAT_EQ(gHitRecord.worldPoint[0], 100.0f);
    EXPECT_FLOAT_EQ(gHitRecord.worldPoint[2], 60.0f);
    ASSERT_TRUE(Hit(50, 30));   // away from the corners: the whole object
    EXPECT_EQ(gHitRecord.cornerHit, 0);
    EXPECT_EQ(gHitRecord.pointHit, 1);
    EXPECT_EQ(gHitRecord.segmentA, cabinet->firstSegment);
    EXPECT_FALSE(Hit(50, 70));
}

TEST_F(HitTestTest, BoxCornerHandleIsTenPixelsSquare)
{
    HitRecord record = {};
    struct Case { int x, y; bool hit; } cases[] = {
        { 0, 0, true }, { -5, -5, true }, { 4, 4, true }, { 5, 0, false }, { 0, 5, false },
        { -6, 0, false },
    };
    for (const Case& c : cases) {
        record.x = c.x;
        record.y = c.y;
        EXPECT_EQ(HitTestBoxCorner(0, 40, 0, &record) != 0, c.hit) << c.x << "," << c.y;
    }
}

TEST_F(HitTestTest, KindListStillVisitsChildrenOfOtherKinds)
{
    DesignObject* wall = NewObject(kKindWall, 0, first_);
    Point(wall, 0, 0, 0);
    Point(wall, 100, 0, 0);
    DesignObject* outline = Rectangle(kKindClosedPolygon, 0, -3, 100, 3, nullptr);
    wall->kindData = outline;
    UpdateObjectBounds(wall);
    DesignObject* door = Rectangle(kKindDoor, 20, -3, 40, 3, nullptr);
    AddChild(wall, door);

    const int16_t doors[] = { kKindDoor };
    ASSERT_TRUE(Hit(30, -3, 0, doors, 1));
    EXPECT_EQ(gHitRecord.object, door);
    const int16_t roofs[] = { kKindRoof };
    EXPECT_FALSE(Hit(30, -3, 0, roofs, 1));
    ASSERT_TRUE(Hit(60, 3));   // without a list the wall's outline is hit
    EXPECT_EQ(gHitRecord.object, wall);
    // A door outside the sheet is not tested.
    door->identifier = 0;
    EXPECT_FALSE(Hit(30, -3, 0, doors, 1));
    wall->kindData = nullptr;
}

TEST_F(HitTestTest, ResizeSegmentToolSkipsCurvesAndChildren)
{
    DesignObject* curve = Line(0, 0, 100, 0, first_);
    curve->firstSegment->outTangent[2] = 100.0f;   // bulges to z 25
    curve->firstSegment->next->inTangent[2] = -100.0f;
    UpdateObjectBounds(curve);
    ASSERT_TRUE(Hit(50, 25));
    EXPECT_EQ(gHitRecord.edgeHit, 1);
    EXPECT_NEAR(gHitRecord.worldPoint[2], 25.0f, 1.0f);

    DesignObject* group = NewObject(kKindGroup, 0, first_);
    AddChild(group, Rectangle(kKindRectangle, 500, 500, 600, 600, nullptr));
    ASSERT_TRUE(Hit(500, 550));

    gCurrentTool = kResizeSegmentTool;
    EXPECT_FALSE(Hit(50, 25));
    EXPECT_FALSE(Hit(500, 550));
    // A whole-object kind is tested by its outline.
    DesignObject* text = Rectangle(kKindText145, 1000, 1000, 1100, 1100, first_);
    EXPECT_FALSE(Hit(1050, 1050));
    ASSERT_TRUE(Hit(1050, 1000));
    EXPECT_EQ(gHitRecord.object, text);
    EXPECT_EQ(gHitRecord.edgeHit, 1);
}

TEST_F(HitTestTest, ContoursAreWalkedWithinTheRealSegmentList)
{
    // Two contours of two points each; the stored count disagrees.
    DesignObject* o = NewObject(kKindOpenPolyline, 0, first_);
    ObjectSegment* a0 = Point(o, 0, 0, 0);
    Point(o, 100, 0, 0);
    ObjectSegment* b0 = Point(o, 0, 0, 50);
    ObjectSegment* b1 = Point(o, 100, 0, 50);
    o->contourCount = 2;
    o->segmentCount = 40;
    UpdateObjectBounds(o);

    ASSERT_TRUE(Hit(0, 25));   // the rung between the first points
    EXPECT_EQ(gHitRecord.edgeHit, 1);
    EXPECT_EQ(gHitRecord.segmentA, a0);
    EXPECT_EQ(gHitRecord.segmentB, b0);
    ASSERT_TRUE(Hit(50, 50));   // the second contour's edge
    EXPECT_EQ(gHitRecord.segmentA, b0);
    EXPECT_EQ(gHitRecord.segmentB, b1);
    ASSERT_TRUE(Hit(100, 25));   // the rung between the last points
    EXPECT_EQ(gHitRecord.segmentB, b1);

    // More contours than points: nothing to walk.
    o->contourCount = 7;
    EXPECT_FALSE(Hit(0, 25));
    // No count at all: one contour through every point.
    o->contourCount = 0;
    o->segmentCount = 0;
    EXPECT_FALSE(Hit(0, 25));
    ASSERT_TRUE(Hit(50, 25));   // the edge from (100, 0) back to (0, 50)
    EXPECT_EQ(gHitRecord.segmentB, b0);
}

TEST_F(HitTestTest, InsideOfAFilledCadShape)
{
    DesignObject* shape = Rectangle(kKindCadShape, 0, 0, 100, 100, first_);
    shape->subkind = 3;
    EXPECT_FALSE(Hit(50, 50));   // no fill polygon drawn yet
    static const int32_t kPolygon[8] = { 0, 0, 100, 0, 100, 100, 0, 100 };
    int32_t* polygon = (int32_t*)malloc(sizeof(kPolygon));
    ASSERT_NE(polygon, nullptr);
    memcpy(polygon, kPolygon, sizeof(kPolygon));
    shape->nameBlock = polygon;
    shape->spareValue = 4;
    ASSERT_TRUE(Hit(50, 50));
    EXPECT_EQ(gHitRecord.fillHit, 1);
    EXPECT_EQ(gHitRecord.object, shape);
    shape->firstSegment->selected = 1;
    EXPECT_FALSE(Hit(50, 50, 1));   // not while only the selection is tested
    shape->subkind = 12;             // not a drawn CAD shape
    EXPECT_FALSE(Hit(50, 50));
}

}  // namespace
