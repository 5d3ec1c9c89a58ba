// Design lengths to page lengths and back, and the plan zoom.
#include <gtest/gtest.h>

#include "model/model.h"
#include "ui/ui.h"
#include "files/files.h"

#include <windows.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>

namespace {

// Fixture that points the global gCurrentDesign at a zeroed document with default settings,
// because the Zoom and Unzoom helpers take no settings argument and read the zoom through that
// global. Tests change settings_ directly and each starts from fresh defaults.
class PageLengthsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDesign_ = gCurrentDesign;
        savedPlanWindow_ = gPlanWindow;
        document_ = (DesignDocument*)calloc(1, sizeof(DesignDocument));
        settings_ = NewDesignSettings();
        // A fatal failure here skips the test body but still runs TearDown, which is why both
        // globals are saved first.
        ASSERT_NE(nullptr, settings_);
        document_->settings = settings_;
        gCurrentDesign = document_;
    }
    void TearDown() override
    {
        // The globals go back before the memory is freed, so gCurrentDesign never points at a
        // released document.
        gCurrentDesign = savedDesign_;
        gPlanWindow = savedPlanWindow_;
        // Freed through the fixture's own pointer, since a test may have set document_->settings
        // to null.
        free(settings_);
        free(document_);
    }

    DesignDocument* savedDesign_ = nullptr;
    HWND savedPlanWindow_ = nullptr;
    DesignDocument* document_ = nullptr;
    DesignSettings* settings_ = nullptr;
};

TEST_F(PageLengthsTest, DesignAndPageLengthsConvert)
{
    // The figures below depend on these defaults: 96 inches * 72 / 36 gives 192 page units.
    ASSERT_EQ(36.0f, settings_->planScaleRatio);
    ASSERT_EQ(1, settings_->lengthUnitKind);
    EXPECT_FLOAT_EQ(192.0f, DesignToPageLength(96.0f, settings_, 0));
    EXPECT_FLOAT_EQ(96.0f, PageToDesignLength(192.0f, settings_, 0));

    // With the zoom both directions multiply: the size readout relies on it.
    settings_->viewZoom = 0.5f;
    // The last argument turns the zoom on: 192 * 0.5 = 96 here, and 96 * 0.5 = 48 on the next
    // line, so zoomed calls are not inverses of each other.
    EXPECT_FLOAT_EQ(96.0f, DesignToPageLength(96.0f, settings_, 1));
    EXPECT_FLOAT_EQ(48.0f, PageToDesignLength(192.0f, settings_, 1));
    EXPECT_FLOAT_EQ(192.0f, DesignToPageLength(96.0f, settings_, 0));

    settings_->viewZoom = 1.0f;
    settings_->lengthUnitKind = 2;  // feet
    // 8 feet, 2438.4 millimetres and 2.4384 metres are all 96 inches, so each unit must reach the
    // same 192.
    EXPECT_FLOAT_EQ(192.0f, DesignToPageLength(8.0f, settings_, 0));
    EXPECT_FLOAT_EQ(8.0f, PageToDesignLength(192.0f, settings_, 0));
    settings_->lengthUnitKind = 5;  // millimetres
    EXPECT_NEAR(192.0f, DesignToPageLength(2438.4f, settings_, 0), 0.01f);
    settings_->lengthUnitKind = 8;  // metres
    EXPECT_NEAR(2.4384f, PageToDesignLength(192.0f, settings_, 0), 1e-4f);
    settings_->lengthUnitKind = 9;  // unknown: inches
    EXPECT_FLOAT_EQ(192.0f, DesignToPageLength(96.0f, settings_, 0));

    settings_->lengthUnitKind = 1;
    settings_->planScaleRatio = 48.0f;  // 1/4 inch per foot
    EXPECT_FLOAT_EQ(144.0f, DesignToPageLength(96.0f, settings_, 0));

    // Without settings the length comes back unchanged, even with the zoom requested.
    EXPECT_EQ(96.0f, DesignToPageLength(96.0f, nullptr, 1));
    EXPECT_EQ(192.0f, PageToDesignLength(192.0f, nullptr, 1));
}

TEST_F(PageLengthsTest, ZoomValues)
{
    settings_->viewZoom = 0.6f;
    EXPECT_EQ(6, ZoomInt(10));
    // Integers add 0.5 and then truncate toward zero: -1.8 + 0.5 = -1.3 gives -1, not -2.
    EXPECT_EQ(-1, ZoomInt(-3));
    EXPECT_EQ(0, ZoomInt(0));
    EXPECT_FLOAT_EQ(6.0f, ZoomFloat(10.0f));
    EXPECT_FLOAT_EQ(10.0f, UnzoomFloat(6.0f));
    EXPECT_EQ(17, UnzoomInt(10));  // 16.67 + 0.5

    settings_->viewZoom = 2.0f;
    EXPECT_EQ(3, UnzoomInt(5));
    EXPECT_EQ(-2, UnzoomInt(-5));  // -2.5 + 0.5 toward zero

    // A zoom of exactly 1, or no design, leaves every value as it is.
    settings_->viewZoom = 1.0f;
    EXPECT_EQ(0.3f, ZoomFloat(0.3f));
    EXPECT_EQ(7, UnzoomInt(7));
    settings_->viewZoom = 2.0f;
    gCurrentDesign = nullptr;
    EXPECT_EQ(5, ZoomInt(5));
    EXPECT_EQ(0.3f, UnzoomFloat(0.3f));
    document_->settings = nullptr;
    gCurrentDesign = document_;
    EXPECT_EQ(5, ZoomInt(5));
}

TEST_F(PageLengthsTest, ZoomFromADamagedFileNeverDividesByZero)
{
    // Each of these must act as a zoom of 0.04: 100 * 0.04 = 4 and 100 / 0.04 = 2500. NaN needs
    // its own care because every ordered comparison with it is false.
    const float zooms[] = { 0.0f, -2.0f, nanf(""), 0.00001f };
    for (float zoom : zooms) {
        settings_->viewZoom = zoom;
        EXPECT_FLOAT_EQ(4.0f, ZoomFloat(100.0f)) << zoom;
        EXPECT_FLOAT_EQ(2500.0f, UnzoomFloat(100.0f)) << zoom;
        EXPECT_EQ(2500, UnzoomInt(100)) << zoom;
        EXPECT_EQ(4, ZoomInt(100)) << zoom;
    }
    settings_->viewZoom = 1.0e30f;
    // Converting an out-of-range float to int is undefined in C++, so the product must be limited
    // first. The limits are symmetric, hence -INT_MAX and not INT_MIN.
    EXPECT_EQ(INT_MAX, ZoomInt(1000));
    EXPECT_EQ(-INT_MAX, ZoomInt(-1000));
    RECT rect = { -1000, -1, 1, 1000 };
    ZoomRectShort(&rect);
    EXPECT_EQ(-32767, rect.left);
    EXPECT_EQ(32767, rect.bottom);
}

TEST_F(PageLengthsTest, ZoomRectanglesAndSegments)
{
    settings_->viewZoom = 0.5f;
    RECT rect = { -2400, 100, 70000, 3 };
    ZoomRectShort(&rect);
    EXPECT_EQ(-1199, rect.left);   // -1200 + 0.5, toward zero
    EXPECT_EQ(50, rect.top);
    EXPECT_EQ(32767, rect.right);  // 35000 held within 16 bits
    EXPECT_EQ(2, rect.bottom);     // 1.5 + 0.5
    // Filled again because the call above scaled it in place; ZoomRectInt has no 16-bit limit.
    rect = { -2400, 100, 70000, 3 };
    ZoomRectInt(&rect);
    EXPECT_EQ(-1199, rect.left);
    EXPECT_EQ(35000, rect.right);

    float box[4] = { -10.0f, 4.0f, 10.0f, 3.0f };
    ZoomRectFloat(box);
    EXPECT_FLOAT_EQ(-5.0f, box[0]);
    EXPECT_FLOAT_EQ(1.5f, box[3]);
    // Floats are not rounded, so unzooming restores the starting box.
    UnzoomRectFloat(box);
    EXPECT_FLOAT_EQ(-10.0f, box[0]);
    EXPECT_FLOAT_EQ(3.0f, box[3]);

    ObjectSegment segment = {};
    segment.point[0] = 10.0f;
    segment.point[1] = -20.0f;
    segment.point[2] = 30.0f;
    segment.inTangent[1] = 4.0f;
    segment.outTangent[0] = -6.0f;
    segment.outTangent[2] = 7.0f;
    ZoomSegmentPoint(&segment);
    EXPECT_FLOAT_EQ(5.0f, segment.point[0]);
    EXPECT_FLOAT_EQ(-10.0f, segment.point[1]);
    // Only elements 0 and 1 of the point and tangents scale; element 2 keeps its value.
    EXPECT_FLOAT_EQ(30.0f, segment.point[2]);
    EXPECT_FLOAT_EQ(0.0f, segment.inTangent[0]);
    EXPECT_FLOAT_EQ(2.0f, segment.inTangent[1]);
    EXPECT_FLOAT_EQ(-3.0f, segment.outTangent[0]);
    EXPECT_FLOAT_EQ(7.0f, segment.outTangent[2]);

    // Zoom 1, no design and null pointers change nothing.
    settings_->viewZoom = 1.0f;
    rect = { 1, 2, 3, 4 };
    ZoomRectShort(&rect);
    EXPECT_EQ(1, rect.left);
    settings_->viewZoom = 0.5f;
    gCurrentDesign = nullptr;
    ZoomRectInt(&rect);
    ZoomSegmentPoint(&segment);
    EXPECT_EQ(4, rect.bottom);
    EXPECT_FLOAT_EQ(5.0f, segment.point[0]);
    // With a design and a zoom of 0.5 active again, the null calls cannot pass merely because
    // there is nothing to scale.
    gCurrentDesign = document_;
    ZoomRectShort(nullptr);
    ZoomRectInt(nullptr);
    ZoomRectFloat(nullptr);
    UnzoomRectFloat(nullptr);
    ZoomSegmentPoint(nullptr);
}

TEST_F(PageLengthsTest, ClampZoomToLot)
{
    settings_->viewZoom = 8.0f;
    // 8 * 4800 = 38400 exceeds 32000, so the zoom drops to the whole part of 32000 / 4800, which
    // is 6. The return value tells whether the zoom changed.
    EXPECT_EQ(1, ClampZoomToLot(settings_));  // default lot: 4800 page units
    EXPECT_EQ(6.0f, settings_->viewZoom);
    EXPECT_EQ(0, ClampZoomToLot(settings_));
    settings_->viewZoom = 0.6f;
    EXPECT_EQ(0, ClampZoomToLot(settings_));
    // A zoom that already fits keeps its fraction.
    EXPECT_EQ(0.6f, settings_->viewZoom);

    // A lot wider than 32000 page units would give a zoom of 0.
    settings_->lotRect[1] = -20000.0f;
    settings_->lotRect[3] = 20000.0f;
    EXPECT_EQ(1, ClampZoomToLot(settings_));
    // The whole-number quotient is 0 here, so the minimum zoom takes its place.
    EXPECT_EQ(kMinimumViewZoom, settings_->viewZoom);
    EXPECT_EQ(0, ClampZoomToLot(nullptr));
}

}  // namespace
