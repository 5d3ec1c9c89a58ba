// The sample house of the stand-in host, read from its exchange file and
// rendered from its 3D view box's view in a hidden render window.
#include "layout/layout.h"
#include "app/app.h"
#include "files/files.h"
#include "model/model.h"
#include "scene/scene.h"
#include "view3d/view3d.h"
#include "sample_exchange.h"
#include "support/design_fixture.h"
#include "support/gui.h"
#include "support/house_view.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

class SampleHouseRenderTest : public testing_support::DesignFixture {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        savedDirectory_ = gAppDirectory;
        gAppDirectory = _strdup(dir_.path().c_str());
        savedBoxes_ = gLayoutBoxes;
        gLayoutBoxes = nullptr;
        savedGrid_ = gTerrainGrid;
        gTerrainGrid = TerrainGrid{ nullptr, 0, 0, { 0, 0, 0, 0 } };
        FreeScene3D();
        testing_support::UnregisterProgramClasses();
        HINSTANCE instance = GetModuleHandleA(nullptr);
        ASSERT_EQ(1, RegisterWindowClasses(instance));
        savedSpaceview_ = gSpaceviewWindow;
        gSpaceviewWindow = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE,
                                           0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
        parent_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                  kWidth, kHeight, nullptr, nullptr, instance, nullptr);
        ASSERT_NE(parent_, nullptr);
        savedRender_ = gRenderWindow;
        gRenderWindow = CreateWindowExA(0, "RenderClass", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                        0, 0, kWidth, kHeight, parent_, (HMENU)(INT_PTR)3, instance,
                                        nullptr);
        ASSERT_NE(gRenderWindow, nullptr);
        ASSERT_EQ(EnsureRenderContext(), 1);
        ASSERT_NE(gRenderContext, nullptr);
        testing_support::Pump();
    }

    void TearDown() override
    {
        FreeScene3D();
        if (parent_) DestroyWindow(parent_);
        if (gSpaceviewWindow) DestroyWindow(gSpaceviewWindow);
        gSpaceviewWindow = savedSpaceview_;
        gRenderWindow = savedRender_;
        testing_support::UnregisterProgramClasses();
        FreeBoxes();
        gLayoutBoxes = savedBoxes_;
        free(gTerrainGrid.heights);
        gTerrainGrid = savedGrid_;
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        DropDesign();
    }

    static void FreeBoxes()
    {
        while (gLayoutBoxes) {
            LayoutBox* next = gLayoutBoxes->next;
            free(gLayoutBoxes->imageBits);
            free(gLayoutBoxes->imageInfo);
            free(gLayoutBoxes);
            gLayoutBoxes = next;
        }
    }

    // The sample house read from the host's exchange file, its box's view
    // loaded and its scene built; textures installed where the host keeps
    // them, or not.
    LayoutBox* ReadSampleHouse(bool withTextures)
    {
        sample_exchange::Options o;
        o.version = 9000;
        o.spaceviewBox = true;
        o.hostDirectory = dir_.path();
        const std::string path = dir_.file("Data.TXF");
        if (withTextures) {
            EXPECT_TRUE(testing_support::InstallTextures(dir_.path()));
        }
        EXPECT_TRUE(testing_support::WriteFileBytes(path, sample_exchange::SampleHouse(o)));
        EXPECT_EQ(1, ReadHostExchangeFile(path.c_str()));
        LayoutBox* box = gLayoutBoxes;
        while (box && box->kind != kLayoutBoxSpaceview) box = box->next;
        if (!box) return nullptr;
        LoadViewFromLayoutBox(box, design_->settings);
        RebuildScene3D();
        return box;
    }

    testing_support::RgbPicture RenderFrame(bool finalQuality)
    {
        CapturedImage capture = {};
        gFrameCapture = &capture;
        gFinalQuality = finalQuality ? 1 : 0;
        RenderSpaceviewFrame();
        gFinalQuality = 0;
        gFrameCapture = nullptr;
        testing_support::RgbPicture picture;
        if (capture.header)
            picture = testing_support::PictureOfBgrRows(capture.rows,
                                                        capture.header->bmiHeader.biWidth,
                                                        capture.header->bmiHeader.biHeight);
        free(capture.rows);
        free(capture.header);
        return picture;
    }

    testing_support::TempDir dir_;
    char* savedDirectory_ = nullptr;
    LayoutBox* savedBoxes_ = nullptr;
    TerrainGrid savedGrid_{};
    HWND savedSpaceview_ = nullptr;
    HWND savedRender_ = nullptr;
    HWND parent_ = nullptr;
};

// The host's house seen from its 3D view box: brick walls, the window open
// in its wall, sky and ground, in normal and final quality, with the
// textures a host installation holds and without them (every surface then
// in its own colour).
TEST_F(SampleHouseRenderTest, TheHouseShowsItsWallsBetweenSkyAndGround)
{
    // Without textures first: a texture once loaded stays with the context.
    for (bool textures : { false, true }) {
        SCOPED_TRACE(textures ? "with textures" : "without textures");
        ASSERT_NE(ReadSampleHouse(textures), nullptr);
        ASSERT_NE(gScene3D, nullptr);
        for (bool finalQuality : { false, true }) {
            SCOPED_TRACE(finalQuality ? "final quality" : "normal quality");
            const testing_support::RgbPicture picture = RenderFrame(finalQuality);
            ASSERT_EQ(picture.width, kWidth);
            ASSERT_EQ(picture.height, kHeight);
            EXPECT_TRUE(testing_support::ShowsSampleHouse(picture));
        }
        if (textures) {
            // The brick texture shows in the walls: more than one shade of
            // brick over a row across the door's wall.
            const testing_support::HouseOutline o =
                testing_support::ProjectSampleHouse(kWidth, kHeight);
            const testing_support::RgbPicture picture = RenderFrame(false);
            const int y = (o.faces[0][0].y + o.faces[0][3].y) / 2;
            std::set<uint32_t> shades;
            const int from = std::min(o.faces[0][0].x, o.faces[0][1].x) + 4;
            const int to = std::max(o.faces[0][0].x, o.faces[0][1].x) - 4;
            for (int x = std::max(from, 0); x < std::min(to, kWidth); x++)
                if (testing_support::HasHueOf(picture.At(x, y), sample_exchange::kWallOutsideColour))
                    shades.insert(picture.At(x, y));
            EXPECT_GT(shades.size(), 4u);
        }
        FreeScene3D();
        FreeBoxes();
    }
}

}  // namespace
