// Extents: view and world boxes of outlines, curved spans, walls, groups and
// stored boxes; the floor walkers; bound updates; centring on the lot.
#include "model/model.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class ExtentsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        settings_->viewZoom = 1.0f;
        UseTopPlanView();
        floor_ = AddFloor();
    }
    void TearDown() override
    {
        DropDesign();
        gMeasureSheetOnly = 0;
    }

    DesignObject* NewObject(int16_t kind, uint8_t closed, FloorLayer* floor)
    {
        DesignObject* o = MakeBlackObject(kind, closed);
        EXPECT_NE(o, nullptr);
        o->identifier = kLayoutSheetIdentifier;
        Place(o, floor);
        return o;
    }
    ObjectSegment* Point(DesignObject* o, float x, float y, float z, int16_t kind = 1)
    {
        return LinkPoint(o, x, y, z, kind);
    }
    // A closed rectangle from (left, top) to (right, bottom) in the plan.
    DesignObject* Rectangle(float left, float top, float right, float bottom, FloorLayer* floor)
    {
        DesignObject* o = NewObject(kKindRectangle, 1, floor);
        Point(o, left, 0, top);
        Point(o, right, 0, top);
        Point(o, right, 0, bottom);
        Point(o, left, 10, bottom);
        UpdateObjectBounds(o);
        return o;
    }
    void AddChild(DesignObject* owner, DesignObject* child) { LinkChild(owner, child, false); }
    // The top view's tilt cosine is not exactly 0 in floats, so the height
    // leaks into view y by a few millionths.
    static void ExpectViewBox(const float* box, float top, float left, float bottom, float right)
    {
        EXPECT_NEAR(box[kBoxTop], top, 1e-3);
        EXPECT_NEAR(box[kBoxLeft], left, 1e-3);
        EXPECT_NEAR(box[kBoxBottom], bottom, 1e-3);
        EXPECT_NEAR(box[kBoxRight], right, 1e-3);
    }

    FloorLayer* floor_ = nullptr;
};

TEST_F(ExtentsTest, PointsGrowEmptyBoxesAndObjectsWithoutPointsKeepThem)
{
    float view[4], world[6];
    SetEmptyViewBox(view);
    SetEmptyBox3D(world);
    GrowViewBoxByPoint(10, 5, 20, view);
    ExpectViewBox(view, 20, 10, 20, 10);
    GrowViewBoxByPoint(-4, 5, 30, view);
    ExpectViewBox(view, 20, -4, 30, 10);
    GrowBox3DByPoint(10, 5, 20, world);
    GrowBox3DByPoint(-4, 8, 30, world);
    const float expected[6] = { 5, -4, 20, 8, 10, 30 };
    for (int i = 0; i < 6; i++) EXPECT_FLOAT_EQ(world[i], expected[i]) << i;

    DesignObject* empty = NewObject(kKindRectangle, 1, floor_);
    UpdateObjectBounds(empty);
    ExpectViewBox(empty->viewBox, 32000, 32000, -32000, -32000);
    for (int i = 0; i < 3; i++) EXPECT_EQ(empty->worldBox[i], 32000.0f);
    for (int i = 3; i < 6; i++) EXPECT_EQ(empty->worldBox[i], -32000.0f);
}

TEST_F(ExtentsTest, StraightRectangleMeasuresTheSameWithAndWithoutPointsOnly)
{
    DesignObject* r = Rectangle(10, 20, 110, 70, floor_);
    ExpectViewBox(r->viewBox, 20, 10, 70, 110);
    const float world[6] = { 0, 10, 20, 10, 110, 70 };
    for (int i = 0; i < 6; i++) EXPECT_FLOAT_EQ(r->worldBox[i], world[i]) << i;
    float pointsOnly[4];
    SetEmptyViewBox(pointsOnly);
    MeasureObjectView(r, 0, pointsOnly, 1, 0);
    ExpectViewBox(pointsOnly, 20, 10, 70, 110);
}

// Objects of straight spans without children are measured in one walk of
// their own; their boxes must be bit for bit those of the general walks,
// whatever the zoom, the camera, its perspective and the order of the
// points.
TEST_F(ExtentsTest, StraightOutlinesMeasureTheSameAsTheGeneralWalks)
{
    struct Case {
        float zoom;
        float tilt, turn;
        uint8_t perspective;
        uint8_t closed;
    };
    const Case cases[] = {
        { 1.0f, 90.0f, 0.0f, 0, 1 },    { 2.5f, 90.0f, 0.0f, 0, 1 },
        { 0.37f, 20.0f, 330.0f, 0, 0 }, { 1.0f, 35.0f, 45.0f, 1, 1 },
        { 3.0f, 20.0f, 200.0f, 1, 0 },
    };
    testing_support::ScopedViewCamera savedCamera;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        settings_->viewZoom = c.zoom;
        SetUpViewCamera(c.tilt, c.turn, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos,
                        &gViewTurnSin, 0);
        gViewEye[0] = 13.0f;
        gViewEye[1] = -7.5f;
        gViewEye[2] = 400.0f;
        gViewPerspective = c.perspective;
        gPerspectiveDistance = 900.0f;
        // A prism whose points do not come in box order, one of them lowest
        // in one axis and highest in another.
        DesignObject* o = NewObject(kKindClosedPolygon, c.closed, floor_);
        const float points[][3] = { { 31.5f, -2.0f, 7.25f }, { -3.0f, 9.5f, 40.0f },
                                    { 120.125f, 0.0f, -6.0f }, { 31.5f, -40.0f, 7.25f },
                                    { -3.0f, -40.0f, 40.0f }, { 55.0f, 12.0f, 3.0f } };
        for (const auto& p : points) Point(o, p[0], p[1], p[2]);
        UpdateObjectBounds(o);
        float view[4], world[6];
        SetEmptyViewBox(view);
        MeasureObjectView(o, 0, view, 0, 0);
        SetEmptyBox3D(world);
        MeasureObject3D(o, 0, world, 0);
        EXPECT_EQ(memcmp(view, o->viewBox, sizeof view), 0)
            << o->viewBox[0] << " " << view[0] << " " << o->viewBox[3] << " " << view[3];
        EXPECT_EQ(memcmp(world, o->worldBox, sizeof world), 0);
        // The boxes are those of the points, not what the object held before.
        EXPECT_FLOAT_EQ(o->worldBox[kWorldMinX], -3.0f);
        EXPECT_FLOAT_EQ(o->worldBox[kWorldMaxX], 120.125f);
        EXPECT_FLOAT_EQ(o->worldBox[kWorldMinY], -40.0f);
        EXPECT_FLOAT_EQ(o->worldBox[kWorldMaxZ], 40.0f);
    }
}

TEST_F(ExtentsTest, NeverCurvedSegmentIsStraightInTheViewButSampledInTheWorld)
{
    DesignObject* o = NewObject(kKindOpenPolyline, 0, floor_);
    ObjectSegment* p = Point(o, 0, 0, 0, kSegmentNeverCurved);
    ObjectSegment* q = Point(o, 100, 0, 0);
    p->outTangent[2] = 100.0f;   // the span bulges to z = 25 at t = 0.5
    q->inTangent[2] = -100.0f;
    UpdateObjectBounds(o);
    ExpectViewBox(o->viewBox, 0, 0, 0, 100);
    EXPECT_FLOAT_EQ(o->worldBox[kWorldMaxZ], 25.0f);

    // An ordinary point makes the span curved in the view box too.
    p->kind = kSegmentPoint;
    UpdateObjectBounds(o);
    EXPECT_NEAR(o->viewBox[kBoxBottom], 25.0f, 1e-3);
}

TEST_F(ExtentsTest, CurvedSpanIsMeasuredAtTheCurveSteps)
{
    // A span from (0, 0) to (100, 0) in the plan that leaves heading +z and
    // arrives heading -z, with tangents of length 100: as a Hermite curve
    // x(s) = 100 (3s^2 - 2s^3) and z(s) = 100 (s - s^2), which bulges to 25
    // at s = 1/2. The box takes the curve at s = i / steps only.
    DesignObject* o = NewObject(kKindOpenPolyline, 0, nullptr);
    ObjectSegment* p = Point(o, 0, 0, 0);
    ObjectSegment* q = Point(o, 100, 0, 0);
    p->outTangent[2] = 100.0f;
    q->inTangent[2] = -100.0f;

    struct Case {
        int steps;
        float bulge;   // the largest z among the samples
    } cases[] = {
        { 10, 25.0f },                                // s = 5/10 is a sample
        { 4, 25.0f },                                 // s = 2/4
        { 3, 100.0f * (1.0f / 3.0f - 1.0f / 9.0f) },  // s = 1/3 and 2/3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        settings_->curveSteps = (int16_t)c.steps;
        float box[6];
        SetEmptyBox3D(box);
        GrowBox3DByCurve(p, q, box);
        EXPECT_NEAR(box[kWorldMinX], 0.0f, 1e-3);
        EXPECT_NEAR(box[kWorldMaxX], 100.0f, 1e-3);
        EXPECT_NEAR(box[kWorldMinZ], 0.0f, 1e-3);
        EXPECT_NEAR(box[kWorldMaxZ], c.bulge, 1e-3);
        EXPECT_NEAR(box[kWorldMinY], 0.0f, 1e-3);
        EXPECT_NEAR(box[kWorldMaxY], 0.0f, 1e-3);
        float view[4];
        SetEmptyViewBox(view);
        GrowViewBoxByCurve(p, q, view, 0, 0, 0);
        EXPECT_NEAR(view[kBoxRight], 100.0f, 1e-3);
        EXPECT_NEAR(view[kBoxBottom], c.bulge, 1e-3);
    }
}

TEST_F(ExtentsTest, PenMarginWidensTheViewBoxByHalfThePen)
{
    DesignObject* r = Rectangle(0, 0, 100, 50, floor_);
    r->lineWidth = 5.0f;   // 5 pixels: half width -2
    float box[4];
    SetEmptyViewBox(box);
    MeasureObjectView(r, 0, box, 0, 1);
    // The half width goes to design x and height, so in the plan only x moves.
    ExpectViewBox(box, 0, -2, 50, 102);
    r->lineWidth = 1.0f;
    SetEmptyViewBox(box);
    MeasureObjectView(r, 0, box, 0, 1);
    ExpectViewBox(box, 0, 0, 50, 100);
}

TEST_F(ExtentsTest, WallIsMeasuredThroughItsOutlineObject)
{
    DesignObject* wall = NewObject(kKindWall, 0, floor_);
    ObjectSegment* w1 = Point(wall, 0, 0, 0);
    Point(wall, 100, 0, 0);
    DesignObject* outline = NewObject(kKindClosedPolygon, 1, nullptr);
    ObjectSegment* o1 = Point(outline, 0, 0, -3);
    Point(outline, 100, 0, -3);
    Point(outline, 100, 0, 3);
    Point(outline, 0, 0, 3);
    outline->subkind = kSubkindWallOutline;
    wall->kindData = outline;
    DesignObject* door = Rectangle(500, 500, 540, 510, nullptr);
    door->kind = kKindDoor;
    AddChild(wall, door);

    UpdateObjectBounds(wall);
    ExpectViewBox(wall->viewBox, -3, 0, 3, 100);
    EXPECT_FLOAT_EQ(wall->worldBox[kWorldMaxX], 100.0f);

    // Selected only: nothing for an unselected wall; for a selected one the
    // selected points of its outline object.
    float box[4];
    SetEmptyViewBox(box);
    o1->selected = 1;
    MeasureObjectView(wall, 1, box, 0, 0);
    ExpectViewBox(box, 32000, 32000, -32000, -32000);
    w1->selected = 1;
    MeasureObjectView(wall, 1, box, 0, 0);
    ExpectViewBox(box, -3, 0, -3, 0);
    float world[6];
    SetEmptyBox3D(world);
    MeasureObject3D(wall, 1, world, 0);
    EXPECT_FLOAT_EQ(world[kWorldMaxX], 0.0f);

    // Without its outline object a wall has no extent.
    wall->kindData = nullptr;
    UpdateObjectBounds(wall);
    ExpectViewBox(wall->viewBox, 32000, 32000, -32000, -32000);
}

TEST_F(ExtentsTest, StoredBoxesOfAGroupAreTheUnionOfItsMembers)
{
    DesignObject* group = NewObject(kKindGroup, 0, floor_);
    AddChild(group, Rectangle(0, 0, 10, 10, nullptr));
    AddChild(group, Rectangle(50, -20, 60, 5, nullptr));
    // A member without points holds an empty box and adds nothing.
    DesignObject* empty = NewObject(kKindRectangle, 1, nullptr);
    UpdateObjectBounds(empty);
    AddChild(group, empty);
    // The group's own stored box is not counted.
    group->worldBox[kWorldMinX] = -1000.0f;

    float box[4];
    SetEmptyViewBox(box);
    GrowViewBoxByObjectBox(group, 0, box, 0, 0);
    ExpectViewBox(box, -20, 0, 10, 60);
    float world[6];
    SetEmptyBox3D(world);
    GrowBox3DByObjectBox(group, 0, world, 0);
    EXPECT_FLOAT_EQ(world[kWorldMinX], 0.0f);
    EXPECT_FLOAT_EQ(world[kWorldMaxX], 60.0f);
    EXPECT_FLOAT_EQ(world[kWorldMaxY], 10.0f);

    // Selected only: the members with a selected point.
    group->firstChild->next->firstSegment->selected = 1;
    SetEmptyViewBox(box);
    MeasureAllLayersViewFast(design_->firstLayer, 1, box, 0, 0);
    ExpectViewBox(box, -20, 50, 5, 60);

    // The group bounds update walks the members' outlines.
    UpdateAllGroupBounds(design_->firstLayer, 0, 0, 0);
    ExpectViewBox(group->viewBox, -20, 0, 10, 60);
}

TEST_F(ExtentsTest, FloorWalkersSkipHiddenFloorsAndOtherThanSheetObjects)
{
    Rectangle(0, 0, 10, 10, floor_);
    DesignObject* design = Rectangle(100, 100, 200, 200, floor_);
    design->identifier = 0;
    FloorLayer* hidden = NewFloorLayer(kSecondFloorName, 0, 1, nullptr);
    AppendFloorLayer(hidden);
    Rectangle(-500, -500, -400, -400, hidden);

    float box[4];
    SetEmptyViewBox(box);
    MeasureAllLayersView(design_->firstLayer, 0, box, 0, 0);
    ExpectViewBox(box, 0, 0, 200, 200);
    gMeasureSheetOnly = 1;
    SetEmptyViewBox(box);
    MeasureAllLayersView(design_->firstLayer, 0, box, 0, 0);
    ExpectViewBox(box, 0, 0, 10, 10);
    SetEmptyViewBox(box);
    MeasureAllLayersViewFast(design_->firstLayer, 0, box, 0, 0);
    ExpectViewBox(box, 0, 0, 10, 10);
    // The world walkers do not filter.
    float world[6];
    SetEmptyBox3D(world);
    MeasureAllLayers3D(design_->firstLayer, 0, world, 0);
    EXPECT_FLOAT_EQ(world[kWorldMaxX], 200.0f);
    EXPECT_FLOAT_EQ(world[kWorldMinX], 0.0f);
}

TEST_F(ExtentsTest, RoofsMeasureTheirPlanesAndRoofPiecesAreLeftOutOfTheWorldBox)
{
    DesignObject* roof = Rectangle(0, 0, 100, 100, floor_);
    roof->kind = kKindRoof;
    DesignObject* plane = Rectangle(-10, -10, 110, 110, nullptr);
    plane->kind = kKindRoofPlaneA;
    plane->firstSegment->point[1] = 60.0f;
    roof->kindData = plane;
    float world[6];
    SetEmptyBox3D(world);
    MeasureAllLayers3DDerived(design_->firstLayer, 0, world, 0);
    EXPECT_FLOAT_EQ(world[kWorldMinX], -10.0f);
    EXPECT_FLOAT_EQ(world[kWorldMaxY], 60.0f);
    // Selected only: nothing for an unselected roof.
    SetEmptyBox3D(world);
    MeasureObject3DDerived(roof, 1, world, 0);
    EXPECT_EQ(world[kWorldMinX], 32000.0f);
    roof->kindData = nullptr;
    // A freehand roof measures its surface, which hangs from its generated
    // parts, not from its kind data.
    DesignObject* freehand = Rectangle(0, 0, 50, 50, floor_);
    freehand->kind = kKindFreehandRoof;
    DesignObject* surface = Rectangle(-20, 0, 50, 50, nullptr);
    surface->kind = kKindInternal59;
    freehand->firstPart = surface;
    loose_.erase(std::remove(loose_.begin(), loose_.end(), surface), loose_.end());
    SetEmptyBox3D(world);
    MeasureObject3DDerived(freehand, 0, world, 0);
    EXPECT_FLOAT_EQ(world[kWorldMinX], -20.0f);

    DesignObject* piece = Rectangle(1000, 1000, 1010, 1010, nullptr);
    piece->kind = kKindRoofPiece;
    AddChild(roof, piece);
    UpdateObjectBounds(roof);
    EXPECT_FLOAT_EQ(roof->worldBox[kWorldMaxX], 100.0f);
    EXPECT_NEAR(roof->viewBox[kBoxRight], 1010.0f, 1e-3);   // the view walk keeps them
}

TEST_F(ExtentsTest, CentreOnLotMovesTheSelectionOntoTheLotCentre)
{
    HWND plan = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plan, nullptr);
    HWND savedPlan = gPlanWindow;
    DesignObject* r = Rectangle(0, 0, 100, 50, floor_);
    DesignObject* other = Rectangle(300, 300, 310, 310, floor_);
    for (ObjectSegment* s = r->firstSegment; s; s = s->next) s->selected = 1;

    float box[4] = { 1, 1, 1, 1 };
    EXPECT_EQ(CentreOnLot(1, box), box);   // no plan window: nothing moves
    ExpectViewBox(box, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(r->firstSegment->point[0], 0.0f);

    gPlanWindow = plan;
    CentreOnLot(1, box);
    gPlanWindow = savedPlan;
    DestroyWindow(plan);
    EXPECT_FLOAT_EQ(r->firstSegment->point[0], -50.0f);
    EXPECT_FLOAT_EQ(r->firstSegment->point[1], 0.0f);
    EXPECT_FLOAT_EQ(r->firstSegment->point[2], -25.0f);
    ExpectViewBox(box, -25, -50, 25, 50);
    ExpectViewBox(r->viewBox, -25, -50, 25, 50);
    EXPECT_FLOAT_EQ(other->firstSegment->point[0], 300.0f);
}

}  // namespace
