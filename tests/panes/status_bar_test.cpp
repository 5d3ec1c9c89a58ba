// The status bar of the real frame: the busy text's dots and their 100 ms
// step, the walking capitals, the render progress by shadows and passes,
// a plain progress bar, nothing written while a metafile is recorded, the
// bar's own font; and the plant-growth bar of the frame's growth control.
#include "strip_fixture.h"

#include "plan/plan.h"
#include "view3d/view3d.h"

#include <string>

namespace {

using strip_testing::Drawn;
using strip_testing::StripTest;
using testing_support::ScreenImage;

class StatusBarTest : public StripTest {
protected:
    void TearDown() override
    {
        gFinalQuality = 0;
        gFirstAccumPass = 0;
        gRecordingMetafile = 0;
        ResetStatusBar();
        StripTest::TearDown();
    }
    static std::string Text() { return testing_support::WindowText(gStatusBar); }
    // The busy step is due: the last one lies more than 100 ms back.
    static void StepDue() { gBusyLastTick = GetTickCount() - 101; }
    // The right end of the progress bar as drawn (the first column of the
    // button face along its middle row).
    static int BarEnd()
    {
        ScreenImage image;
        EXPECT_TRUE(image.CaptureDrawn(gStatusBar));
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        int x = 2;
        while (x < image.width() && image.Colour(x, image.height() / 2) == highlight) x++;
        return x;
    }
    static int BarWidth()
    {
        RECT client;
        GetClientRect(gStatusBar, &client);
        return client.right - 4;
    }
};

// After a reset the text shows with no dot, then one more per step; a step
// that is not due (50 ms after the last) changes nothing; after five dots
// it starts again. The line keeps eleven places after the text.
TEST_F(StatusBarTest, BusyTextGainsADotPerStepAtMostEveryHundredMilliseconds)
{
    ResetStatusBar();
    EXPECT_EQ(0, gBusyStep);
    ShowBusyText("Rendering");
    EXPECT_EQ("Rendering           ", Text());
    gBusyLastTick = GetTickCount() - 50;
    ShowBusyText("Rendering");
    EXPECT_EQ("Rendering           ", Text());
    EXPECT_EQ(1, gBusyStep);
    const char* lines[] = { "Rendering.          ", "Rendering..         ",
                            "Rendering...        ", "Rendering....       ",
                            "Rendering.....      ", "Rendering           " };
    for (const char* line : lines) {
        StepDue();
        ShowBusyText("Rendering");
        EXPECT_EQ(line, Text());
    }
    // A long text is cut so that the line fits its 256 bytes.
    const std::string longText(300, 'x');
    StepDue();
    ShowBusyText(longText.c_str());
    EXPECT_EQ(std::string(244, 'x') + ".          ", Text());
    ShowBusyText(nullptr);
    ResetStatusBar();
    EXPECT_EQ("", Text());
    EXPECT_EQ(0, gBusyStep);
    EXPECT_EQ(0u, gBusyLastTick);
}

// The unreferenced texts walk their capital letter forward and back.
TEST_F(StatusBarTest, WalkingCapitalsGoForwardAndBack)
{
    struct Case {
        void (*show)();
        int32_t step;
        const char* line;
    } cases[] = {
        { ShowOpeningFileText, 0, "Opening file" },  { ShowOpeningFileText, 7, "opening File" },
        { ShowOpeningFileText, 10, "opening filE" }, { ShowOpeningFileText, 19, "oPening file" },
        { ShowOpeningFileText, 25, "opening file" }, { ShowRenderingText, 8, "renderinG" },
        { ShowRenderingText, 15, "rEndering" },      { ShowRenderingText, 40, "Rendering" },
        { ShowPreparingText, 0, "Preparing Spaceview" },
        { ShowPreparingText, 8, "preparinG Spaceview" },
        { ShowPreparingText, 15, "pReparing Spaceview" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        gBusyStep = c.step;
        StepDue();
        c.show();
        EXPECT_EQ(c.line, Text());
    }
}

// The render's progress counts each group once per shadow pass and, in the
// drawing pass of a final render, once per pass but the first; a plain
// progress bar takes a total of 0 as 1.
TEST_F(StatusBarTest, RenderProgressCountsShadowsAndPasses)
{
    const int width = BarWidth();
    ASSERT_GT(width, 300);
    struct Case {
        uint8_t shadows;
        int32_t passes;
        bool drawingPass;
        int32_t done, total;
        double fraction;
    } cases[] = {
        { 1, 8, true, 1, 10, 1.0 / 140 },   { 1, 8, true, 70, 10, 0.5 },
        { 0, 4, true, 15, 10, 0.5 },        { 1, 24, true, 23, 1, 0.5 },
        { 0, 15, true, 70, 10, 0.5 },       { 0, 15, false, 5, 10, 0.5 },
        { 0, 7, true, 35, 10, 0.5 },        { 1, 8, false, 0, 10, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        settings_->shadowsOn = c.shadows;
        settings_->renderPasses = c.passes;
        gFinalQuality = 1;
        gFirstAccumPass = c.drawingPass ? 0 : 1;
        ResetStatusBar();
        DrawBuildProgress(c.done, c.total);
        EXPECT_EQ(2 + (int)(width * c.fraction), BarEnd());
    }
    settings_->shadowsOn = 0;
    ResetStatusBar();
    DrawProgressBar(1, 0);
    EXPECT_EQ(2 + width, BarEnd());
    ResetStatusBar();
    DrawProgressBar(3, 4);
    EXPECT_EQ(2 + (int)(width * 0.75), BarEnd());
}

// The bar draws in its own font; a text drawn while a metafile is recorded
// leaves it as it was.
TEST_F(StatusBarTest, TextsUseTheBarsFontAndStayOutOfARecording)
{
    HDC dc = GetDC(gStatusBar);
    LOGFONTA font = {};
    ASSERT_TRUE(GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font));
    ReleaseDC(gStatusBar, dc);
    EXPECT_EQ(-11, font.lfHeight);
    EXPECT_STREQ("Arial", font.lfFaceName);

    auto ink = [] {
        ScreenImage image;
        EXPECT_TRUE(image.CaptureDrawn(gStatusBar));
        int n = 0;
        for (int x = 0; x < 80; x++)
            for (int y = 0; y < image.height(); y++) n += image.Ink(x, y);
        return n;
    };
    ClearStatusBar();
    EXPECT_EQ(0, ink());
    gRecordingMetafile = 1;
    DrawStatusBarText("Hidden text");
    gRecordingMetafile = 0;
    EXPECT_EQ("", Text());
    EXPECT_EQ(0, ink());
    DrawStatusBarText("Shown text");
    EXPECT_EQ("Shown text", Text());
    EXPECT_GT(ink(), 10);
}

// The growth bar fills its share of the 44 pixels between the control's
// buttons, to the nearest pixel; steps outside 1 .. the step count are held
// to them.
TEST_F(StatusBarTest, PlantGrowthBarFillsItsShareBetweenTheButtons)
{
    ASSERT_EQ(551, gPlantGrowthMinusRect.right);
    ASSERT_EQ(603, gPlantGrowthPlusRect.left);
    ASSERT_EQ(23, gGrowthStepCount);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Case {
        int step;
        int filled;
    } cases[] = { { 4, 8 }, { 0, 2 }, { 1, 2 }, { 23, 44 }, { 99, 44 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Drawn bar(640, 40, [&](HDC dc) { DrawPlantGrowthBar(dc, c.step); }, RGB(1, 2, 3));
        int filled = 0;
        for (int x = 540; x < 620; x++) filled += bar.At(x, 14) == highlight;
        EXPECT_EQ(c.filled, filled);
        EXPECT_EQ(highlight, bar.At(555, 10));
        EXPECT_EQ(RGB(1, 2, 3), bar.At(555, 9));
        EXPECT_EQ(RGB(1, 2, 3), bar.At(555, 19));
        if (c.filled < 44) {
            EXPECT_EQ(face, bar.At(598, 14));
        }
    }
}

}  // namespace
