// A frame with one design window whose plan shows the top plan view at
// zoom 1 with its logical origin at the client origin, so that a client
// point of the plan is the design point (x, z) of the same numbers; with
// walls and library objects of the layout sheet placed on its first floor.
#ifndef SHEET_TESTS_APP_PLAN_TEST_FIXTURE_H
#define SHEET_TESTS_APP_PLAN_TEST_FIXTURE_H

#include "frame_fixture.h"

#include "input/input.h"
#include "plan/plan.h"
#include "support/design_fixture.h"

#include <optional>
#include <string>

namespace frame_testing {

class PlanTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure()) return;
        SetWindowPos(frame_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        HWND designWindow = OpenDesign();
        ASSERT_NE(nullptr, designWindow);
        ASSERT_NE(nullptr, gPlanWindow);
        ASSERT_NE(nullptr, gCurrentDesign);
        ASSERT_NE(nullptr, gCurrentDesign->settings);
        plan_ = gPlanWindow;
        design_ = gCurrentDesign;
        settings_ = design_->settings;
        settings_->viewZoom = 1.0f;
        settings_->shownPlans = 0x1FF;
        savedCamera_.emplace();
        SetUpViewCamera(90, 0, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
        memset(gViewEye, 0, sizeof gViewEye);
        gViewPerspective = 0;
        SetPlanOrigin(0, 0);
        savedTool_ = gCurrentTool;
        gCurrentTool = 200;
        gViewScrollX = gViewScrollY = 0.0f;
        ClearUndoHistory();
        SetForegroundWindow(frame_);
        Pump();
    }

    void TearDown() override
    {
        gCurrentTool = savedTool_;
        savedCamera_.reset();
        for (float& c : gTrackedPoint) c = kNoTrackedPoint;
        FrameTest::TearDown();
    }

    void SetPlanOrigin(int x, int y)
    {
        if (HDC dc = GetDC(plan_)) {
            SetWindowOrgEx(dc, x, y, nullptr);
            ReleaseDC(plan_, dc);
        }
    }

    static void AddPoint(DesignObject* object, float x, float z)
    {
        ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, object);
        ASSERT_NE(nullptr, s);
        AppendSegment(s, object);
    }

    DesignObject* NewSheetObject(int16_t kind, uint8_t closed)
    {
        const uint16_t black[3] = {};
        DesignObject* object = CreateDesignObject(kind, closed, 1, black, black, 1.0f, 6, 0,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr);
        EXPECT_NE(nullptr, object);
        if (!object) return nullptr;
        object->identifier = kLayoutSheetIdentifier;
        // The sheet's own plan: a paint of the sheet leaves it shown.
        object->planMask = kPlanLayoutSheet;
        return object;
    }

    // A straight wall along its centre line; the band around it stands in
    // for the outline that the wall's rebuild derives, by which the hit test
    // finds a wall.
    DesignObject* AddWall(float x1, float z1, float x2, float z2)
    {
        DesignObject* wall = NewSheetObject(kKindWall, 0);
        if (!wall) return nullptr;
        AddPoint(wall, x1, z1);
        AddPoint(wall, x2, z2);
        if (DesignObject* band = NewSheetObject(kKindClosedPolygon, 1)) {
            AddPoint(band, x1 - 4, z1 - 4);
            AddPoint(band, x2 + 4, z1 - 4);
            AddPoint(band, x2 + 4, z2 + 4);
            AddPoint(band, x1 - 4, z2 + 4);
            UpdateObjectBounds(band);
            wall->kindData = band;
        }
        AddObjectToLayer(wall, design_->workingFloor);
        UpdateObjectBounds(wall);
        return wall;
    }

    // A rectangle of an object kind that is hit anywhere in its box.
    DesignObject* AddBoxObject(int16_t kind, float left, float top, float right, float bottom)
    {
        DesignObject* object = NewSheetObject(kind, 1);
        if (!object) return nullptr;
        AddPoint(object, left, top);
        AddPoint(object, right, top);
        AddPoint(object, right, bottom);
        AddPoint(object, left, bottom);
        AddObjectToLayer(object, design_->workingFloor);
        UpdateObjectBounds(object);
        return object;
    }

    // The label of the last step stored.
    static std::string LastUndoLabel()
    {
        int32_t slot = gUndoHistory.current - 1;
        if (slot < 1) slot = gUndoHistory.size;
        if (slot < 0 || slot >= kUndoLabelCount) return std::string();
        return gUndoHistory.labels[slot];
    }

    // The steps stored after the first snapshot.
    static int32_t UndoSteps()
    {
        if (gUndoHistory.oldest < 0) return 0;
        return UndoRingDistance(gUndoHistory.oldest, gUndoHistory.current) - 1;
    }

    // The plan's logical point of a client point.
    POINT Logical(int x, int y) const
    {
        POINT point = { x, y };
        if (HDC dc = GetDC(plan_)) {
            DPtoLP(dc, &point, 1);
            ReleaseDC(plan_, dc);
        }
        return point;
    }

    // The command sent to the frame, its messages handled.
    uint8_t Send(int command, LPARAM lParam = 0)
    {
        uint8_t done = HandleFrameCommand(frame_, (WPARAM)command, lParam);
        Pump();
        return done;
    }

    // A command whose dialog is answered Cancel, then OK: one box each
    // time, and the labelled undo step (none for a null label) only on OK.
    void ExpectStepOnlyOnOk(int command, const char* label)
    {
        SCOPED_TRACE(command);
        for (int answer : { IDCANCEL, IDOK }) {
            const int32_t steps = UndoSteps();
            BoxAnswerer answerer(answer);
            EXPECT_EQ(1, Send(command));
            EXPECT_EQ(1u, answerer.Count());
            const bool recorded = answer == IDOK && label;
            EXPECT_EQ(steps + (recorded ? 1 : 0), UndoSteps());
            if (recorded) {
                EXPECT_EQ(label, LastUndoLabel());
            }
        }
    }

    HWND plan_ = nullptr;
    DesignDocument* design_ = nullptr;
    DesignSettings* settings_ = nullptr;

private:
    int16_t savedTool_ = -1;
    std::optional<testing_support::ScopedViewCamera> savedCamera_;
};

}  // namespace frame_testing

#endif
