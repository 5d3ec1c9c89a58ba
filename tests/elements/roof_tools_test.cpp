// The roof tools: freehand roofs (their sloped surface with its plane, the
// kept point, the direction line through the centre that stays the same
// object), the roof-on-wall rectangle whose longer side is the ridge, and
// the four-point and three-point roofs built off a pressed wall edge with
// their eaves, soffits, rotation, elevation and refusals; then the tools as
// a user drives them on the real plan window, the Select tool turning a
// direction line in 15-degree steps.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "input/tool_drag_fixture.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/settings.h"
#include "panes/panes.h"
#include "resource.h"
#include "scene/scene.h"
#include "support/dialog_driver.h"
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/model_chain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using input_testing::ToolDragTest;
using Plan = std::vector<std::pair<float, float>>;

Plan PlanOf(const DesignObject* o, int first = 0, int count = -1)
{
    Plan out;
    int i = 0;
    for (ObjectSegment* s = o ? o->firstSegment : nullptr; s; s = s->next, i++) {
        if (i < first) continue;
        if (count >= 0 && (int)out.size() == count) break;
        out.push_back({ s->point[0], s->point[2] });
    }
    return out;
}

void ExpectPlan(const Plan& got, const Plan& want, float tolerance = 0.05f)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].first, want[i].first, tolerance);
        EXPECT_NEAR(got[i].second, want[i].second, tolerance);
    }
}

std::vector<float> Heights(const DesignObject* o)
{
    std::vector<float> out;
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) out.push_back(s->point[1]);
    return out;
}

class RoofToolsTest : public ToolDragTest {
protected:
    void SetUp() override
    {
        ToolDragTest::SetUp();
        if (HasFatalFailure()) return;
        floor_ = design_->workingFloor;
        ASSERT_NE(floor_, nullptr);
        settings_->roofSoffitDepth = 18.0f;
        for (uint8_t& c : settings_->roofSoffitChoices) c = 1;
    }

    // A freehand roof through the points on the working floor, rebuilt.
    DesignObject* FreehandRoof(const Plan& points, float rotation, float pitch)
    {
        DesignObject* roof = NewSheetObject(kKindClosedPolygon, 1);
        if (!roof) return nullptr;
        for (auto& p : points) AddPoint(roof, p.first, p.second);
        AddObjectToLayer(roof, floor_);
        MakeFreehandRoof(roof, 96.0f, rotation);
        roof->lineWidth = pitch;
        RebuildFreehandRoof(roof);
        return roof;
    }

    // A wall of the working floor from (x0, z0) to (x1, z1), 4 inches thick,
    // every point with the top style and heights given.
    DesignObject* Wall(float x0, float z0, float x1, float z1, int32_t style = 0,
                       float base = 96.0f)
    {
        DesignObject* wall = AddOutline(kKindWall, 0, { { x0, z0 }, { x1, z1 } });
        if (!wall) return nullptr;
        wall->lineWidth = 4.0f;
        wall->rotation = base;
        wall->dims[1] = 0.5f;
        wall->elevation = 0.0f;
        for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
            SegmentTopStyle(s) = style;
            SegmentBaseHeight(s) = base;
            SegmentPitchA(s) = SegmentPitchB(s) = 12.0f;
            SegmentHeightC(s) = base + 24.0f;
            SegmentHeightD(s) = base + 48.0f;
        }
        RebuildWall(wall);
        UpdateObjectBounds(wall);
        return wall;
    }

    static void PressOnEdge(DesignObject* wall)
    {
        gHitRecord = HitRecord();
        gHitRecord.hit = 1;
        gHitRecord.edgeHit = 1;
        gHitRecord.object = wall;
        gHitRecord.segmentA = wall->firstSegment;
        gHitRecord.segmentB = wall->firstSegment->next;
    }

    // A press at the anchor and a release at (x, z) of a wall roof tool,
    // called as the dispatcher calls it; the roof made, or null.
    DesignObject* WallRoofGesture(bool threePoint, float ax, float az, float x, float z)
    {
        auto handler = threePoint ? ThreePointRoofToolHandler : FourPointRoofToolHandler;
        DesignObject* before = floor_->lastObject;
        gAnchorPoint[0] = ax;
        gAnchorPoint[1] = 0.0f;
        gAnchorPoint[2] = az;
        handler(0, 0, ax, 0, az, 1);
        handler(0, 0, x, 0, z, 2);
        gReleasePoint[0] = x;
        gReleasePoint[1] = 0.0f;
        gReleasePoint[2] = z;
        handler(0, 0, x, 0, z, 3);
        DesignObject* last = floor_->firstObject;
        while (last && last->next) last = last->next;
        return last != before && last && last->kind == kKindFreehandRoof ? last : nullptr;
    }

    static DesignObject* LastOn(FloorLayer* floor, int16_t kind)
    {
        DesignObject* found = nullptr;
        for (DesignObject* o = floor->firstObject; o; o = o->next)
            if (o->kind == kind) found = o;
        return found;
    }

    static int Count(FloorLayer* floor, int16_t kind)
    {
        int n = 0;
        for (DesignObject* o = floor->firstObject; o; o = o->next)
            if (o->kind == kind) n++;
        return n;
    }

    FloorLayer* floor_ = nullptr;
};

// ---- freehand roofs ---------------------------------------------------------------------

// A square of 120 turned 0 at pitch 6: 50 per 100 along x. The lowest
// points (largest y) are kept at 0 unless the highest are kept; the upper
// contour lies 6 inches above; the plane and the kept height are stored.
TEST_F(RoofToolsTest, TheSurfaceLiesOnTheSlopePlaneWithTheKeptPointAtTheElevation)
{
    const float six = DesignToPageLength(6.0f, settings_, 0);
    struct Case {
        int16_t keep;
        std::vector<float> lower;
    } cases[] = { { 0, { -60, 0, 0, -60 } }, { 1, { 0, 60, 60, 0 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        DesignObject* roof = FreehandRoof({ { 0, 0 }, { 120, 0 }, { 120, 120 }, { 0, 120 } }, 0.0f,
                                          6.0f);
        ASSERT_NE(roof, nullptr);
        roof->facing = c.keep;
        RebuildFreehandRoof(roof);
        DesignObject* surface = roof->firstPart;
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->next, nullptr);
        EXPECT_EQ(surface->kind, kKindInternal59);
        EXPECT_EQ(surface->contourCount, 2);
        EXPECT_EQ(surface->image, roof);   // its 3D surfaces belong to the roof
        EXPECT_EQ(surface->material2, 1255);
        EXPECT_EQ(surface->firstSegment->materialA, 1255);
        ExpectPlan(PlanOf(surface, 0, 4), PlanOf(roof));
        ExpectPlan(PlanOf(surface, 4), PlanOf(roof));
        const std::vector<float> y = Heights(surface);
        ASSERT_EQ(y.size(), 8u);
        for (int i = 0; i < 4; i++) {
            EXPECT_NEAR(y[i], c.lower[i], 0.01f) << i;
            EXPECT_NEAR(y[4 + i], c.lower[i] - six, 0.01f) << i;
        }
        // The stored plane gives the unshifted heights: 0.5 x.
        const float k1 = surface->rotation, k2 = surface->dims[0], k3 = surface->dims[1],
                    k4 = surface->dims[2];
        EXPECT_NEAR(SolvePlaneForCoordinate(120.0f, 40.0f, k1, k2, k3, k4), 60.0f, 0.01f);
        EXPECT_NEAR(surface->dims[3], c.keep ? 0.0f : 60.0f, 0.01f);
        // The roof's 3D extent is its surface's.
        float box[6];
        SetEmptyBox3D(box);
        MeasureObject3DDerived(roof, 0, box, 0);
        EXPECT_NEAR(box[kWorldMaxY] - box[kWorldMinY], 60.0f + six, 0.01f);
    }
}

// The line through the centre of the box along the rotation, 80 long; a
// rebuild keeps the same line object and moves its points; a roof without
// one gets one; a roof of two points gets no heights.
TEST_F(RoofToolsTest, TheDirectionLineFollowsTheRotationAndStaysTheSameObject)
{
    DesignObject* roof = FreehandRoof({ { 100, 100 }, { 300, 100 }, { 300, 200 }, { 100, 200 } },
                                      270.0f, 10.0f);
    ASSERT_NE(roof, nullptr);
    DesignObject* line = FindRoofDirectionLine(roof);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(HasRoofDirectionLine(roof));
    EXPECT_EQ(line->owner, roof);
    EXPECT_EQ(line->lineWidth, 10.0f);
    EXPECT_EQ(line->lineStyle, 6);
    ExpectPlan(PlanOf(line), { { 200, 110 }, { 200, 190 } });
    ObjectSegment* first = line->firstSegment;
    roof->rotation = 0.0f;
    RebuildFreehandRoof(roof);
    EXPECT_EQ(FindRoofDirectionLine(roof), line);
    EXPECT_EQ(line->firstSegment, first);
    ExpectPlan(PlanOf(line), { { 160, 150 }, { 240, 150 } });
    EXPECT_EQ(line->next, nullptr);   // no second line

    DesignObject* narrow = FreehandRoof({ { 400, 100 }, { 500, 100 } }, 0.0f, 6.0f);
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(narrow->firstPart, nullptr);
    for (float y : Heights(narrow->firstPart)) EXPECT_EQ(y, 0.0f);
    EXPECT_NE(FindRoofDirectionLine(narrow), nullptr);

    // Hidden floors are passed over; other kinds are not rebuilt.
    DesignObject* surface = roof->firstPart;
    floor_->shown = 0;
    RebuildAllFreehandRoofs(design_->firstLayer);
    EXPECT_EQ(roof->firstPart, surface);
    floor_->shown = 1;
    RebuildFreehandRoofsOnFloor(floor_);
    EXPECT_NE(roof->firstPart, nullptr);
    DesignObject* box = AddOutline(kKindClosedPolygon, 1, { { 0, 0 }, { 10, 0 }, { 10, 10 } });
    RebuildFreehandRoof(box);
    EXPECT_EQ(box->firstPart, nullptr);
    EXPECT_EQ(box->firstChild, nullptr);
}

TEST_F(RoofToolsTest, DirectionsSnapToWholeFifteenDegreeSteps)
{
    const std::pair<float, float> cases[] = { { 352.0f, 345.0f }, { 353.0f, 360.0f },
                                              { 7.4f, 0.0f },     { 7.5f, 15.0f },
                                              { 90.0f, 90.0f },   { 271.0f, 270.0f } };
    for (auto c : cases) EXPECT_EQ(SnapRoofDirection(c.first), c.second) << c.first;
}

// ---- roof-on-wall ---------------------------------------------------------------------

// The press and release are opposite corners; the longer side runs C0 -> C1
// (a square along z); no plane for a release that rounds to the press.
TEST_F(RoofToolsTest, RoofOnWallCornersRunAlongTheLongerSide)
{
    settings_->roofPitch = 6.0f;
    settings_->roofToolStyle = kRoofGable;
    settings_->roofOnWallValue = 1;
    floor_->height = 96.0f;
    struct Case {
        float press[3], release[3];
        Plan corners;
    } cases[] = {
        { { 0, 0, 0 }, { 240, 0, 120 }, { { 0, 0 }, { 240, 0 }, { 240, 120 }, { 0, 120 } } },
        { { 240, 0, 120 }, { 0, 0, 0 }, { { 240, 120 }, { 0, 120 }, { 0, 0 }, { 240, 0 } } },
        { { 0, 0, 0 }, { 100, 0, 100 }, { { 0, 100 }, { 0, 0 }, { 100, 0 }, { 100, 100 } } },
        { { 10.4f, 0, 5 }, { 10.6f, 0, 5 }, { { 10.4f, 5 }, { 10.6f, 5 }, { 10.6f, 5 }, { 10.4f, 5 } } },
        { { 10.2f, 0, 5 }, { 10.4f, 0, 5.3f }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release[0]);
        const int before = Count(floor_, kKindRoof);
        memcpy(gAnchorPoint, c.press, sizeof gAnchorPoint);
        memcpy(gReleasePoint, c.release, sizeof gReleasePoint);
        gToolInput.pendingObject = nullptr;
        RoofOnWallToolHandler(0, 0, c.release[0], c.release[1], c.release[2], 3);
        if (c.corners.empty()) {
            EXPECT_EQ(Count(floor_, kKindRoof), before);
            continue;
        }
        ASSERT_EQ(Count(floor_, kKindRoof), before + 1);
        DesignObject* plane = LastOn(floor_, kKindRoof);
        ExpectPlan(PlanOf(plane), c.corners);
        EXPECT_EQ(plane->closed, 1);
        EXPECT_EQ(plane->planMask, kPlanRoofing | kPlanLayoutSheet);
        EXPECT_EQ(plane->identifier, kLayoutSheetIdentifier);
        EXPECT_EQ(plane->material, kRoofGable);
        EXPECT_EQ(plane->lineWidth, 6.0f);
        EXPECT_EQ(plane->fillPattern, 1);
        EXPECT_EQ(plane->elevation, 96.0f);
        EXPECT_EQ(gToolInput.pendingObject, plane);
        const ObjectSegment* c0 = plane->firstSegment;
        EXPECT_EQ(c0->materialA, 1255);
        EXPECT_EQ(c0->colorA[0], -1);
        EXPECT_EQ((uint16_t)c0->colorB[0], 57311);
        EXPECT_EQ(c0->percentB[1], 100);
    }
}

// On the second of two floors of 96 the plane stands at 192.
TEST_F(RoofToolsTest, APlaneOnTheSecondFloorStandsOnTheFirst)
{
    FloorLayer* second = NewFloorLayer(kSecondFloorName, 1, 1, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(floor_->prev, nullptr);
    // Right above the first floor.
    second->prev = floor_;
    second->next = floor_->next;
    if (floor_->next) floor_->next->prev = second;
    floor_->next = second;
    floor_->height = 96.0f;
    second->height = 96.0f;
    design_->workingFloor = second;
    const float press[3] = { 0, 0, 0 }, release[3] = { 200, 0, 100 };
    memcpy(gAnchorPoint, press, sizeof press);
    memcpy(gReleasePoint, release, sizeof release);
    RoofOnWallToolHandler(0, 0, 200, 0, 100, 3);
    DesignObject* plane = LastOn(second, kKindRoof);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->elevation, 192.0f);
    // A freehand roof drawn there too.
    DesignObject* roof = NewSheetObject(kKindClosedPolygon, 1);
    for (auto p : Plan{ { 0, 0 }, { 100, 0 }, { 100, 100 } }) AddPoint(roof, p.first, p.second);
    AddObjectToLayer(roof, second);
    MakeFreehandRoof(roof, GetFloorBaseHeight(second) + second->height, 270.0f);
    EXPECT_EQ(roof->elevation, 192.0f);
    EXPECT_EQ(roof->rotation, 270.0f);
    design_->workingFloor = floor_;
}

// The earlier hip roof tool, which nothing calls: at a release that moved
// it orders the z values and builds five kind-14 polygons directly: two
// slopes (material 104) up to the ridge at the rise above the eaves, two
// hip ends (68) with the ridge's ends set in by the rise (meeting in the
// middle at most), and a band of two contours under the eaves, 12 above
// the floor's top; a release at the press, or no working floor, makes
// nothing; the gesture ends in every case.
TEST_F(RoofToolsTest, TheEarlyHipRoofIsFivePolygonsOverTheRectangle)
{
    floor_->height = 96.0f;
    const float y0 = -DesignToPageLength(96.0f, settings_, 0) - 12.0f;
    using Points = std::vector<std::array<float, 3>>;
    struct Case {
        const char* name;
        float pitch;
        float press[3], release[3];
        float anchorZ, releaseZ;   // after the release
        Points slopeA, slopeB, hipA, hipB;
        float ridgeY;
    } cases[] = {
        // Right of the anchor: the ridge along z at x 60, 60 up (pitch 12).
        { "ridge along z", 12.0f, { 0, 0, 0 }, { 120, 0, 240 }, 0, 240,
          { { 0, y0, 0 }, { 60, y0 - 60, 60 }, { 60, y0 - 60, 180 }, { 0, y0, 240 } },
          { { 120, y0, 240 }, { 60, y0 - 60, 180 }, { 60, y0 - 60, 60 }, { 120, y0, 0 } },
          { { 120, y0, 0 }, { 60, y0 - 60, 60 }, { 0, y0, 0 } },
          { { 0, y0, 240 }, { 60, y0 - 60, 180 }, { 120, y0, 240 } }, y0 - 60 },
        // Left of the anchor, and the anchor below: the z values swap and
        // the ridge runs along x at z 100, 100 / 3 up (pitch 4).
        { "ridge along x", 4.0f, { 100, 0, 200 }, { 0, 0, 0 }, 0, 200,
          { { 100, y0, 0 }, { 200.0f / 3, y0 - 100.0f / 3, 100 },
            { 100.0f / 3, y0 - 100.0f / 3, 100 }, { 0, y0, 0 } },
          { { 0, y0, 200 }, { 100.0f / 3, y0 - 100.0f / 3, 100 },
            { 200.0f / 3, y0 - 100.0f / 3, 100 }, { 100, y0, 200 } },
          { { 100, y0, 200 }, { 200.0f / 3, y0 - 100.0f / 3, 100 }, { 100, y0, 0 } },
          { { 0, y0, 0 }, { 100.0f / 3, y0 - 100.0f / 3, 100 }, { 0, y0, 200 } },
          y0 - 100.0f / 3 },
        // A rise of 120 over a run of 120: the ridge's ends meet in the
        // middle, a pyramid rather than faces turned over themselves.
        { "a pyramid", 12.0f, { 0, 0, 0 }, { 240, 0, 120 }, 0, 120,
          { { 0, y0, 0 }, { 120, y0 - 120, 60 }, { 120, y0 - 120, 60 }, { 0, y0, 120 } },
          { { 240, y0, 120 }, { 120, y0 - 120, 60 }, { 120, y0 - 120, 60 }, { 240, y0, 0 } },
          { { 240, y0, 0 }, { 120, y0 - 120, 60 }, { 0, y0, 0 } },
          { { 0, y0, 120 }, { 120, y0 - 120, 60 }, { 240, y0, 120 } }, y0 - 120 },
    };
    auto toExpected = [](const Points& points) {
        std::vector<testing_support::ExpectedPoint> out;
        for (const auto& p : points) out.push_back({ p[0], p[1], p[2] });
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->roofPitch = c.pitch;
        const int before = Count(floor_, kKindRoof);
        memcpy(gAnchorPoint, c.press, sizeof gAnchorPoint);
        memcpy(gReleasePoint, c.release, sizeof gReleasePoint);
        gPlanCaptured = 1;
        EarlyHipRoofToolHandler(0, 0, c.release[0], c.release[1], c.release[2], 3);
        EXPECT_EQ(0, gPlanCaptured);
        EXPECT_EQ(c.anchorZ, gAnchorPoint[2]);
        EXPECT_EQ(c.releaseZ, gReleasePoint[2]);
        ASSERT_EQ(Count(floor_, kKindRoof), before + 5);
        std::vector<DesignObject*> made;
        for (DesignObject* o = floor_->firstObject; o; o = o->next)
            if (o->kind == kKindRoof) made.push_back(o);
        made.erase(made.begin(), made.end() - 5);
        EXPECT_TRUE(testing_support::PointsMatch(made[0], toExpected(c.slopeA), 0.01f));
        EXPECT_TRUE(testing_support::PointsMatch(made[1], toExpected(c.slopeB), 0.01f));
        EXPECT_TRUE(testing_support::PointsMatch(made[2], toExpected(c.hipA), 0.01f));
        EXPECT_TRUE(testing_support::PointsMatch(made[3], toExpected(c.hipB), 0.01f));
        // The band: the eaves' rectangle and the same 12 lower.
        DesignObject* band = made[4];
        EXPECT_EQ(2, band->contourCount);
        int i = 0;
        for (const ObjectSegment* p = band->firstSegment; p; p = p->next, i++)
            EXPECT_EQ(i < 4 ? y0 : y0 + 12.0f, p->point[1]) << i;
        EXPECT_EQ(8, i);
        for (int k = 0; k < 3; k++) EXPECT_EQ(32896, band->penColor[k]);
        EXPECT_EQ(32896, (uint16_t)band->firstSegment->colorB[0]);
        const MaterialCode materials[5] = { 104, 104, 68, 68, 0 };
        for (int n = 0; n < 5; n++) {
            SCOPED_TRACE(n);
            EXPECT_EQ(1, made[n]->closed);
            EXPECT_EQ(1, made[n]->faceFlag);
            EXPECT_EQ(nullptr, made[n]->kindData) << "built without pieces";
            for (const ObjectSegment* p = made[n]->firstSegment; p; p = p->next) {
                EXPECT_EQ(materials[n], p->materialA);
                EXPECT_EQ(materials[n], p->materialB);
                EXPECT_EQ(100, p->percentA[0]);
                EXPECT_EQ(100, p->percentB[1]);
            }
        }
        float top = 0.0f;
        for (const ObjectSegment* p = made[0]->firstSegment; p; p = p->next)
            top = std::min(top, p->point[1]);
        EXPECT_NEAR(c.ridgeY, top, 0.01f);
    }
    // A release that rounds to the press, or no working floor: nothing.
    const int before = Count(floor_, kKindRoof);
    const float press[3] = { 10.2f, 0, 5 }, release[3] = { 10.4f, 0, 5.3f };
    memcpy(gAnchorPoint, press, sizeof press);
    memcpy(gReleasePoint, release, sizeof release);
    gPlanCaptured = 1;
    EarlyHipRoofToolHandler(0, 0, release[0], release[1], release[2], 3);
    EXPECT_EQ(0, gPlanCaptured);
    const float away[3] = { 200, 0, 100 };
    memcpy(gReleasePoint, away, sizeof away);
    design_->workingFloor = nullptr;
    gPlanCaptured = 1;
    EarlyHipRoofToolHandler(0, 0, away[0], away[1], away[2], 3);
    EXPECT_EQ(0, gPlanCaptured);
    design_->workingFloor = floor_;
    EXPECT_EQ(Count(floor_, kKindRoof), before);
    // The drag steps only draw.
    EarlyHipRoofToolHandler(0, 0, away[0], away[1], away[2], 2);
    EXPECT_EQ(Count(floor_, kKindRoof), before);
}

// ---- four-point and three-point roofs -------------------------------------------------

// A level wall from (0, 200) to (240, 200), the release 120 beyond it: the
// outlines, the eave height, the rotation toward the wall; with every
// soffit of 18 the eave corners lie s outside the wall and its ends and the
// eave drops by 18 x 10 / 12 = 15 inches.
TEST_F(RoofToolsTest, WallRoofsRunFromTheWallTowardTheCursor)
{
    DesignObject* wall = Wall(0, 200, 240, 200, 0, 96.0f);
    ASSERT_NE(wall, nullptr);
    const float s = DesignToPageLength(18.0f, settings_, 0);
    struct Case {
        const char* name;
        bool threePoint;
        bool soffits;
        Plan outline;
        float elevation;
    } cases[] = {
        { "four", false, false, { { 240, 80 }, { 0, 80 }, { 0, 200 }, { 240, 200 } }, 96.0f },
        { "three", true, false, { { 120, 80 }, { 0, 200 }, { 240, 200 } }, 96.0f },
        { "four with soffits", false, true,
          { { 240 + s, 80 }, { -s, 80 }, { -s, 200 + s }, { 240 + s, 200 + s } }, 81.0f },
        { "three with soffit", true, true,
          { { 120, 80 }, { -s, 200 + s }, { 240 + s, 200 + s } }, 81.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->roofSoffitChoices[3] = c.soffits ? 1 : 0;
        PressOnEdge(wall);
        DesignObject* roof = WallRoofGesture(c.threePoint, 120, 200, 120, 80);
        ASSERT_NE(roof, nullptr);
        ExpectPlan(PlanOf(roof), c.outline, 0.1f);
        EXPECT_NEAR(roof->elevation, c.elevation, 0.01f);
        EXPECT_NEAR(roof->rotation, 270.0f, 0.01f);   // from the ridge toward the wall
        EXPECT_EQ(roof->lineWidth, kFreehandRoofPitch);
        EXPECT_EQ(roof->planMask, kPlanRoofing | kPlanLayoutSheet);
        DesignObject* line = roof->firstChild;
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->kind, kKindRoofPiece);
        EXPECT_EQ(line->firstSegment->selected, 1);
        ASSERT_NE(roof->firstPart, nullptr);
        EXPECT_EQ(roof->firstPart->kind, kKindInternal59);
    }
    // A cursor on the wall line takes the side t - pi/2 (here +z).
    settings_->roofSoffitChoices[3] = 0;
    PressOnEdge(wall);
    DesignObject* roof = WallRoofGesture(false, 120, 200, 120, 200.0f);
    ASSERT_EQ(roof, nullptr);   // a release on the press makes nothing
    PressOnEdge(wall);
    roof = WallRoofGesture(false, 120, 190, 120, 200.0f);
    ASSERT_NE(roof, nullptr);
    EXPECT_GT(PlanOf(roof)[0].second, 200.0f);
}

// Style 8 with C above B: the eave from A to L - (C - B) / kA at height C;
// a sloped style with a pitch of 0 makes no roof rather than one with
// points at infinity.
TEST_F(RoofToolsTest, SlopedWallTopsPlaceTheEaveAndAZeroPitchMakesNoRoof)
{
    settings_->roofSoffitChoices[3] = 0;
    DesignObject* wall = Wall(0, 300, 240, 300, 8, 96.0f);
    ASSERT_NE(wall, nullptr);
    const float rise = DesignToPageLength(24.0f, settings_, 0);
    PressOnEdge(wall);
    DesignObject* roof = WallRoofGesture(false, 120, 300, 120, 180);
    ASSERT_NE(roof, nullptr);
    ExpectPlan(PlanOf(roof), { { 240 - rise, 180 }, { 0, 180 }, { 0, 300 }, { 240 - rise, 300 } },
               0.1f);
    EXPECT_NEAR(roof->elevation, 120.0f, 0.01f);

    for (int32_t style : { 4, 8, 10 }) {
        SCOPED_TRACE(style);
        DesignObject* flat = Wall(0, 500, 240, 500, style, 96.0f);
        for (ObjectSegment* s = flat->firstSegment; s; s = s->next)
            SegmentPitchA(s) = SegmentPitchB(s) = 0.0f;
        const int before = Count(floor_, kKindFreehandRoof);
        PressOnEdge(flat);
        EXPECT_EQ(WallRoofGesture(false, 120, 500, 120, 380), nullptr);
        EXPECT_EQ(Count(floor_, kKindFreehandRoof), before);
    }
}

TEST_F(RoofToolsTest, PressesOffAWallEdgeOrOnAGableTopAreRefused)
{
    DesignObject* wall = Wall(0, 100, 240, 100, 0);
    DesignObject* gable = Wall(0, 300, 240, 300, 2);
    ASSERT_TRUE(wall && gable);
    const std::string off =
        "Please click-and-drag outward on a wall segment, to create this roof section.";
    struct Case {
        const char* name;
        bool threePoint;
        int hit;   // 0 none, 1 a vertex of the wall, 2 the gable's edge, 3 not a wall
        std::string text;
    } cases[] = {
        { "nothing", false, 0, off },
        { "vertex", true, 1, off },
        { "gable four", false, 2,
          "This is a gable-style wall segment and does not support the Four-Point Roof tool." },
        { "gable three", true, 2,
          "This is a gable-style wall segment and does not support the Three-Point Roof tool." },
        { "not a wall", false, 3, off },
    };
    DesignObject* box = AddOutline(kKindClosedPolygon, 1, { { 0, 500 }, { 50, 500 }, { 50, 550 } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gHitRecord = HitRecord();
        if (c.hit == 1) {
            gHitRecord.hit = gHitRecord.pointHit = 1;
            gHitRecord.object = wall;
            gHitRecord.segmentA = wall->firstSegment;
        } else if (c.hit == 2) {
            PressOnEdge(gable);
        } else if (c.hit == 3) {
            PressOnEdge(box);
        }
        const int before = Count(floor_, kKindFreehandRoof);
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        EXPECT_EQ(WallRoofGesture(c.threePoint, 120, 300, 120, 180), nullptr);
        ASSERT_TRUE(answerer.WaitForBoxes(1));
        // One message for the gesture: the drag and release of a refused
        // press do nothing.
        EXPECT_EQ(answerer.Texts(), std::vector<std::string>{ c.text });
        EXPECT_EQ(Count(floor_, kKindFreehandRoof), before);
    }
}

// ---- on the real plan window --------------------------------------------------------

class RoofToolsDesktop : public RoofToolsTest {
protected:
    // The tool made current as a click on its button makes it.
    void ChooseTool(int16_t tool)
    {
        ToolButton record = { tool, nullptr };
        HWND window = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, frame_, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, window);
        HWND savedButton = gCurrentToolButton;
        if (!gCurrentToolButton) gCurrentToolButton = window;
        SelectTool(&record, window, WM_LBUTTONDOWN, POINT{ 1, 1 });
        gCurrentToolButton = savedButton;
        DestroyWindow(window);
        ASSERT_EQ(gCurrentTool, tool);
    }
};

// A drag with the Hip Roof tool: a plane of style 1 over the rectangle,
// its ridge along the longer side.
TEST_F(RoofToolsDesktop, AHipRoofIsDraggedOverTheRectangle)
{
    settings_->roofPitch = 8.0f;
    ChooseTool(7301);
    ASSERT_TRUE(Drag({ { 100, 100 }, { 200, 150 }, { 340, 220 } }));
    DesignObject* plane = LastOn(floor_, kKindRoof);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->material, kRoofHip);
    EXPECT_EQ(plane->lineWidth, 8.0f);
    ExpectPlan(PlanOf(plane), { { 100, 100 }, { 340, 100 }, { 340, 220 }, { 100, 220 } }, 0.6f);
    // The tool built the plane's pieces, each naming the plane.
    int pieces = 0;
    for (DesignObject* p = (DesignObject*)plane->kindData; p; p = p->next, pieces++)
        EXPECT_EQ(p->image, (void*)plane);
    EXPECT_GE(pieces, 4) << "a hip roof has two slopes and two hip ends";
}

// Corners clicked with the Freehand Roof tool make a roof of kind 57 with
// its line and surface; the Select tool then turns the line by its second
// end in 15-degree steps, the same line object kept.
TEST_F(RoofToolsDesktop, AFreehandRoofIsClickedAndItsDirectionLineTurned)
{
    ChooseTool(7306);
    testing_support::InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(plan_, 100, 100).LeftDown().WaitForCapture(plan_).LeftUp();
    for (auto p : std::vector<POINT>{ { 300, 100 }, { 300, 260 }, { 100, 260 } })
        script.MoveTo(plan_, p.x - 7, p.y).MoveTo(plan_, p.x, p.y).LeftDown().LeftUp();
    script.MoveTo(plan_, 104, 102).LeftDown().LeftUp();
    script.WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();

    DesignObject* roof = LastOn(floor_, kKindFreehandRoof);
    ASSERT_NE(roof, nullptr);
    ExpectPlan(PlanOf(roof), { { 100, 100 }, { 300, 100 }, { 300, 260 }, { 100, 260 } }, 0.6f);
    EXPECT_EQ(roof->rotation, 270.0f);
    EXPECT_EQ(roof->lineWidth, kFreehandRoofPitch);
    EXPECT_EQ(roof->elevation, GetFloorBaseHeight(floor_) + floor_->height);
    EXPECT_EQ(roof->facing, 0);
    DesignObject* line = roof->firstChild;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, kKindRoofPiece);
    ExpectPlan(PlanOf(line), { { 200, 140 }, { 200, 220 } }, 0.6f);
    ASSERT_NE(roof->firstPart, nullptr);
    EXPECT_EQ(roof->firstPart->kind, kKindInternal59);

    // The Select tool on the line's second end (200, 220), dragged to the
    // right of the centre (200, 180) and a little below: a direction of 345
    // degrees, well inside its 15-degree step.
    ChooseTool(200);
    ObjectSegment* first = line->firstSegment;
    testing_support::InputScript turn;
    turn.SetFocusWindow(frame_);
    turn.MoveTo(plan_, 200, 220).LeftDown();
    turn.MoveTo(plan_, 240, 200).WaitForLoopTurns();
    turn.MoveTo(plan_, 300, 207).WaitForLoopTurns();
    turn.LeftUp().WaitForNoCapture();
    ASSERT_TRUE(turn.Run()) << turn.failure();
    EXPECT_EQ(roof->firstChild, line);
    EXPECT_EQ(line->firstSegment, first);
    EXPECT_EQ(roof->rotation, 345.0f);
    const float a = 345.0f / 57.29578f;
    ExpectPlan(PlanOf(line),
               { { 200 - 40 * std::cos(a), 180 + 40 * std::sin(a) },
                 { 200 + 40 * std::cos(a), 180 - 40 * std::sin(a) } },
               0.6f);
    // The surface was built again for the new slope: the corner farthest
    // along 345 degrees, (300, 260), is now the kept low point.
    ASSERT_NE(roof->firstPart, nullptr);
    const std::vector<float> y = Heights(roof->firstPart);
    ASSERT_EQ(y.size(), 8u);
    EXPECT_NEAR(y[2], 0.0f, 0.01f);
    for (int i : { 0, 1, 3 }) EXPECT_LT(y[i], -1.0f) << i;
}

// The Four-Point tool chosen with "No Soffit" checked in its dialog, a
// press on a wall edge and a drag away from it.
TEST_F(RoofToolsDesktop, AFourPointRoofIsDraggedOffAWall)
{
    DesignObject* wall = Wall(100, 300, 340, 300);
    ASSERT_NE(wall, nullptr);
    testing_support::DialogDriver dialog("Four-Point Roof Tool Properties");
    dialog.Click(IDC_ROOF_TOOL_NO_SOFFIT).Ok();
    ASSERT_TRUE(dialog.Run([&] { ChooseTool(7307); })) << dialog.failure();
    EXPECT_EQ(settings_->roofSoffitChoices[3], 0);
    // The tool lets the capture go at every step: the drag goes on while
    // the button is held.
    testing_support::InputScript script;
    script.SetFocusWindow(frame_);
    input_testing::GestureWaits gesture;
    script.MoveTo(plan_, 220, 300).LeftDown();
    gesture.Begun(script);
    script.MoveTo(plan_, 220, 250);
    gesture.Stepped(script);
    script.MoveTo(plan_, 220, 180);
    gesture.Stepped(script);
    script.LeftUp();
    script.WaitUntil([] { return *(volatile MousePhase*)&gMousePhase == 3; }, "the release");
    ASSERT_TRUE(script.Run()) << script.failure();
    DesignObject* roof = LastOn(floor_, kKindFreehandRoof);
    ASSERT_NE(roof, nullptr);
    ExpectPlan(PlanOf(roof), { { 340, 180 }, { 100, 180 }, { 100, 300 }, { 340, 300 } }, 0.6f);
    EXPECT_NEAR(roof->rotation, 270.0f, 0.01f);
    EXPECT_NE(roof->firstChild, nullptr);
}

}  // namespace
