// The plan drawing's fixture (a current design seen in the top plan view at
// zoom 1: a window point is the design point (x, z) of the same numbers)
// with one floor for objects of the layout sheet, a spare tool current and
// the gesture and snap state cleared; everything is put back afterwards.
#ifndef SHEET_TESTS_INPUT_INPUT_FIXTURE_H
#define SHEET_TESTS_INPUT_INPUT_FIXTURE_H

#include "plan/plan_fixture.h"

#include "input/input.h"
#include "model/model.h"

#include <initializer_list>
#include <utility>

namespace input_testing {

// A ToolId that no row of the dispatch table serves.
const int16_t kSpareTool = 7065;

class InputTest : public plan_testing::PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        if (HasFatalFailure()) return;
        floor_ = AddFloor();
        design_->workingFloor = floor_;
        UseTool(kSpareTool);
        ClearInputState();
    }

    void TearDown() override
    {
        ClearInputState();
        PlanFixture::TearDown();
    }

    static void ClearInputState()
    {
        gToolInput = ToolInputState();
        for (float& v : gAnchorPoint) v = 0.0f;
        gConstraintAngle = 0.0f;
        for (float& v : gFeedbackEdge) v = kNoTrackedPoint;
        for (float& v : gPrevFeedbackEdge) v = kNoTrackedPoint;
        gSnapMode = kSnapNone;
        gSnapModeSticky = 0;
        gCurrentSnapButton = nullptr;
        gSnapLockedAtPress = 0;
        gPerpEdgeStart = gPerpEdgeEnd = nullptr;
        gWallToolHandOver = 0;
        gRectangleSquare = gOvalCircle = gArcEqualRadii = 0;
        gHitRecord = HitRecord();
        gSecondHitRecord = HitRecord();
    }

    // An object of the layout sheet on the floor, through the points (x, z),
    // measured.
    DesignObject* AddSheetObject(int16_t kind, uint8_t closed,
                                 std::initializer_list<std::pair<float, float>> points)
    {
        DesignObject* o = SheetObject(kind, closed, floor_, points);
        if (o) UpdateObjectBounds(o);
        return o;
    }

    // A straight wall on the floor along its centre line; the band around
    // it stands in for the outline that the wall's rebuild derives, by which
    // a wall is measured.
    DesignObject* AddWall(float x1, float z1, float x2, float z2)
    {
        DesignObject* wall = AddSheetObject(kKindWall, 0, { { x1, z1 }, { x2, z2 } });
        DesignObject* band = MakeBlackObject(kKindClosedPolygon, 1);
        if (!wall || !band) return wall;
        band->identifier = kLayoutSheetIdentifier;
        LinkPoint(band, x1 - 4, 0, z1 - 4);
        LinkPoint(band, x2 + 4, 0, z1 - 4);
        LinkPoint(band, x2 + 4, 0, z2 + 4);
        LinkPoint(band, x1 - 4, 0, z2 + 4);
        UpdateObjectBounds(band);
        wall->kindData = band;
        UpdateObjectBounds(wall);
        return wall;
    }

    // The hit record of the gestures at a window point, filled as the plan
    // window fills it at a press.
    HitRecord HitAt(int x, int y)
    {
        HitRecord hit = {};
        hit.x = x;
        hit.y = y;
        hit.hit = HitTestAllLayers(design_->firstLayer, &hit, 0, nullptr, 0);
        return hit;
    }

    FloorLayer* floor_ = nullptr;
};

}  // namespace input_testing

#endif
