// A current design for the model tests: its settings, floors, objects made
// for the layout sheet, and the globals the tests change, all put back and
// freed afterwards.
//
// Everything here is inline: the test support library is linked after the
// program's libraries, so code of its own could not call into them.
#ifndef SHEET_TESTS_DESIGN_FIXTURE_H
#define SHEET_TESTS_DESIGN_FIXTURE_H

#include "model/model.h"
#include "app/app.h"
#include "input/input.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace testing_support {

// The bounds a new object starts with before its outline is measured.
inline constexpr float kUnmeasuredBox[4] = { 32000.0f, 32000.0f, -32000.0f, -32000.0f };

class DesignFixture : public ::testing::Test {
protected:
    // A new design made current: settings from NewDesignSettings() when
    // `defaultSettings`, all zero otherwise. Call from SetUp through
    // ASSERT_NO_FATAL_FAILURE.
    void MakeDesign(bool defaultSettings)
    {
        settings_ = defaultSettings ? NewDesignSettings()
                                    : (DesignSettings*)calloc(1, sizeof(DesignSettings));
        design_ = (DesignDocument*)calloc(1, sizeof(DesignDocument));
        ASSERT_NE(settings_, nullptr);
        ASSERT_NE(design_, nullptr);
        design_->settings = settings_;
        savedDesign_ = gCurrentDesign;
        gCurrentDesign = design_;
    }

    // Frees the loose objects, deletes every floor with its objects, puts
    // the globals back and frees the design.
    void DropDesign()
    {
        if (design_) {
            gCurrentDesign = design_;
            for (DesignObject* o : loose_) FreeDesignObject(o);
            loose_.clear();
            while (design_->firstLayer) DeleteFloorLayer(design_->firstLayer);
        }
        gCurrentDesign = savedDesign_;
        if (toolSaved_) gCurrentTool = savedTool_;
        toolSaved_ = false;
        if (plan_) {
            gPlanWindow = savedPlan_;
            DestroyWindow(plan_);
            plan_ = nullptr;
        }
        free(design_);
        free(settings_);
        design_ = nullptr;
        settings_ = nullptr;
    }

    // The top plan view: view x = world x, view y = world z.
    static void UseTopPlanView()
    {
        SetUpViewCamera(90, 0, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    }

    // The current tool until DropDesign.
    void UseTool(int16_t tool)
    {
        savedTool_ = gCurrentTool;
        toolSaved_ = true;
        gCurrentTool = tool;
    }

    // A small window standing in for the plan window until DropDesign. Call
    // through ASSERT_NO_FATAL_FAILURE.
    void MakePlanWindow()
    {
        savedPlan_ = gPlanWindow;
        plan_ = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(plan_, nullptr);
        gPlanWindow = plan_;
    }

    // A new floor appended to the design; null (and a failure) when none
    // could be made.
    FloorLayer* AddFloor(const char* name = kFirstFloorName, uint8_t shown = 1,
                         uint8_t editable = 1)
    {
        FloorLayer* layer = NewFloorLayer(name, shown, editable, nullptr);
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        AppendFloorLayer(layer);
        return layer;
    }

    // An object with black pen and fill, pen width 1, and no outline yet;
    // `box` null leaves the bounds to the factory.
    static DesignObject* MakeBlackObject(int16_t kind, uint8_t closed,
                                         const float* box = nullptr)
    {
        const uint16_t black[3] = {};
        return CreateDesignObject(kind, closed, 1, black, black, 1.0f, 6, 0, box, nullptr,
                                  nullptr, nullptr, nullptr, nullptr);
    }

    // An object with distinct pen and fill colours and a wider pen, so a
    // copy that loses one of them shows.
    static DesignObject* MakeColouredObject(int16_t kind, uint8_t closed)
    {
        const uint16_t pen[3] = { 257, 514, 771 };
        const uint16_t fill[3] = { 1, 2, 3 };
        return CreateDesignObject(kind, closed, 1, pen, fill, 2.0f, 6, 3, kUnmeasuredBox, nullptr,
                                  nullptr, nullptr, nullptr, nullptr);
    }

    // The object on the floor (freed with it) or, with no floor, kept in
    // loose_ for DropDesign to free.
    void Place(DesignObject* o, FloorLayer* floor)
    {
        if (floor) AddObjectToLayer(o, floor);
        else loose_.push_back(o);
    }

    // A new segment linked at the end of the object's outline.
    static ObjectSegment* LinkPoint(DesignObject* o, float x, float y, float z, int16_t kind = 1)
    {
        ObjectSegment* s = NewObjectSegment(kind, 0, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0, o);
        EXPECT_NE(s, nullptr);
        AppendSegment(s, o);
        return s;
    }

    // The child linked last among the owner's children (and no longer
    // loose); with `sameFloor` it takes the owner's floor.
    void LinkChild(DesignObject* owner, DesignObject* child, bool sameFloor)
    {
        loose_.erase(std::remove(loose_.begin(), loose_.end(), child), loose_.end());
        child->owner = owner;
        if (sameFloor) child->floor = owner->floor;
        DesignObject** link = &owner->firstChild;
        DesignObject* prev = nullptr;
        while (*link) {
            prev = *link;
            link = &(*link)->next;
        }
        *link = child;
        child->prev = prev;
    }

    DesignSettings* settings_ = nullptr;
    DesignDocument* design_ = nullptr;
    DesignDocument* savedDesign_ = nullptr;
    std::vector<DesignObject*> loose_;
    int16_t savedTool_ = -1;
    bool toolSaved_ = false;
    HWND savedPlan_ = nullptr;
    HWND plan_ = nullptr;
};

// The view camera's globals (turn, eye, plane, perspective), put back when
// it goes out of scope, so a test that sets cameras leaves the next test
// the camera it found even when it stops at a failed assertion.
struct ScopedViewCamera {
    float camera[4] = { gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin };
    float eye[3] = { gViewEye[0], gViewEye[1], gViewEye[2] };
    float plane[4] = { gViewPlane[0], gViewPlane[1], gViewPlane[2], gViewPlane[3] };
    uint8_t perspective = gViewPerspective;
    float distance = gPerspectiveDistance;
    float scale = gPerspectiveScale;
    ScopedViewCamera() = default;
    ~ScopedViewCamera()
    {
        gViewTiltCos = camera[0];
        gViewTiltSin = camera[1];
        gViewTurnCos = camera[2];
        gViewTurnSin = camera[3];
        memcpy(gViewEye, eye, sizeof eye);
        memcpy(gViewPlane, plane, sizeof plane);
        gViewPerspective = perspective;
        gPerspectiveDistance = distance;
        gPerspectiveScale = scale;
    }
    ScopedViewCamera(const ScopedViewCamera&) = delete;
    ScopedViewCamera& operator=(const ScopedViewCamera&) = delete;
};

// A design on the stack made current with plain settings (curve steps 10,
// zoom 1, view kind 2); the design and the camera globals are put back when
// it goes out of scope.
struct ScopedCurrentDesign {
    ScopedViewCamera savedCamera;
    DesignDocument document{};
    DesignSettings* settings;
    DesignDocument* savedDesign;
    ScopedCurrentDesign()
    {
        settings = (DesignSettings*)calloc(1, sizeof(DesignSettings));
        settings->curveSteps = 10;
        settings->viewZoom = 1.0f;
        settings->viewKind = 2;
        document.settings = settings;
        savedDesign = gCurrentDesign;
        gCurrentDesign = &document;
    }
    ~ScopedCurrentDesign()
    {
        gCurrentDesign = savedDesign;
        free(settings);
    }
    ScopedCurrentDesign(const ScopedCurrentDesign&) = delete;
    ScopedCurrentDesign& operator=(const ScopedCurrentDesign&) = delete;
};

}  // namespace testing_support

#endif
