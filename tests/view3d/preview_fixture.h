// The render window of render_fixture.h seen through the walk-through
// camera, over a design whose first floor holds a box outline that the
// cut-away measures, with a third floor, a plan window and a face of the
// scene in front of the camera.
#ifndef SHEET_TESTS_VIEW3D_PREVIEW_FIXTURE_H
#define SHEET_TESTS_VIEW3D_PREVIEW_FIXTURE_H

#include "render_fixture.h"

namespace render_testing {

class PreviewFixture : public RenderFixture {
protected:
    // The measured outline: x -200 .. 200, height 0 .. 300, z -600 .. -400;
    // widened by 100 on every side.
    static constexpr float kMinX = -200, kMaxX = 200, kMinZ = -600, kMaxZ = -400;
    static constexpr float kMinY = 0, kMaxY = 300;
    // The face lies across the view at this z.
    static constexpr float kFaceZ = -500;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RenderFixture::SetUp());
        ASSERT_NE(AddFloor(kThirdFloorName), nullptr);
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        DesignObject* box = MakeColouredObject(kKindClosedPolygon, 1);
        LinkPoint(box, kMinX, kMinY, kMinZ);
        LinkPoint(box, kMaxX, kMinY, kMinZ);
        LinkPoint(box, kMaxX, kMaxY, kMaxZ);
        LinkPoint(box, kMinX, kMaxY, kMaxZ);
        Place(box, floor_);
        savedEye_ = gEyeHeight;
        savedDistance_ = gFlyAroundDistance;
        savedRaises_ = gRightButtonRaises;
        savedSkyScroll_ = gSkyScrollEnabled;
        gEyeHeight = 96.0f;
        settings_->cameraMode = 1;
        settings_->cameraHeading = 0.0f;
        settings_->cameraX = 0.0f;
        settings_->cameraZ = 0.0f;
        settings_->textureMode = 9;
        settings_->renderMode = 5;
        settings_->elevationView = 0;
        settings_->cutAwayDepth = 0;
        settings_->cutAwayShown = 0;
        settings_->glassviewOn = 0;
        settings_->categoryFilter = 0;
        settings_->topographyFile[0] = 0;
        Colour16(30, 60, 200, SkyColour(settings_));
        SetLot(-2000, 2000, -2000, 2000);
        const float normal[3] = { 0.0f, 0.0f, 1.0f };
        Colour16(220, 40, 40, faceColour_);
        Face(-100, 50, 100, 150, kFaceZ, faceColour_, normal, kKindWall, &gScene3D);
    }

    void TearDown() override
    {
        FreeScene3D();
        SetupPreviewView();   // drops the lists this test built
        gEyeHeight = savedEye_;
        gFlyAroundDistance = savedDistance_;
        gRightButtonRaises = savedRaises_;
        gSkyScrollEnabled = savedSkyScroll_;
        RenderFixture::TearDown();
    }

    void SetLot(float left, float right, float top, float bottom)
    {
        gTerrainGrid.extent[kTerrainLeft] = left;
        gTerrainGrid.extent[kTerrainRight] = right;
        gTerrainGrid.extent[kTerrainTop] = top;
        gTerrainGrid.extent[kTerrainBottom] = bottom;
    }

    // One update of the preview, left in the back buffer.
    void PreviewUpdate()
    {
        DrawPreviewFrame(settings_);
        DrawPreviewGroups(gScene3D);
    }

    uint16_t faceColour_[3] = {};
    float savedEye_ = 0, savedDistance_ = 0;
    uint8_t savedRaises_ = 0, savedSkyScroll_ = 0;
};

}  // namespace render_testing

#endif
