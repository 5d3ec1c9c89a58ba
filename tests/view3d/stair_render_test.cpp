// A rebuilt staircase drawn in the real render window: from above, its
// treads step up a riser at a time; from the side, its balusters stand
// evenly under a handrail that follows the flight's slope.
#include "render_fixture.h"

#include "elements/elements.h"

#include <vector>

namespace {

using namespace render_testing;

// The flight: 4 risers of 6 inches, treads 8 inches deep, a 30-inch
// handrail; at the default scale an inch is two plan units, one pixel of
// the fixture's cameras.
const float kRiserInches = 6.0f;
const float kTreadInches = 8.0f;
const float kHandrailInches = 30.0f;
const float kRiseInches = 24.0f;
const int kRisers = 4;
const float kFootX = 20.0f;
const float kPlanZ = 60.0f;
const float kUnitsPerInch = 2.0f;

class StairRenderTest : public RenderFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RenderFixture::SetUp());
        // The scene is built only while the Spaceview window shows.
        savedSpaceview_ = gSpaceviewWindow;
        spaceview_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Spaceview", WS_POPUP, 300, 0, 90,
                                     333, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(spaceview_, nullptr);
        ShowWindow(spaceview_, SW_SHOWNOACTIVATE);
        gSpaceviewWindow = spaceview_;
    }

    void TearDown() override
    {
        FreeScene3D();
        gSpaceviewWindow = savedSpaceview_;
        if (spaceview_) DestroyWindow(spaceview_);
        RenderFixture::TearDown();
    }

    // A straight staircase along x with closed steps and both handrails,
    // rebuilt and generated into the scene.
    void BuildStaircase()
    {
        DesignObject* stair = MakeBlackObject(kKindStaircase, 0);
        stair->subkind = 800;
        stair->rotation = 24.0f;
        stair->dims[0] = kRiserInches;
        stair->dims[1] = kTreadInches;
        stair->dims[2] = kHandrailInches;
        stair->dims[3] = kRiseInches;
        stair->alignment = 1;
        stair->auxValue = 1;
        stair->plantAge = 1.0f;
        stair->material2 = 2206;
        stair->material3 = 1700;
        for (int i = 0; i < 3; i++) stair->color2[i] = stair->color3[i] = 0xFFFF;
        const float run = kRisers * kTreadInches * kUnitsPerInch;
        LinkPoint(stair, kFootX, 0.0f, kPlanZ);
        LinkPoint(stair, kFootX + run, 0.0f, kPlanZ);
        Place(stair, floor_);
        ASSERT_EQ(stair, RebuildStaircase(stair));
        RebuildObjectTree3D(stair);
        ASSERT_NE(gScene3D, nullptr);
    }

    // The rows where a column of the picture turns from dark to lit or back,
    // from the bottom.
    std::vector<int> Edges(int x)
    {
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<int> edges;
        bool lit = false;
        for (int y = 0; y < kSide; y++) {
            uint8_t p[3] = {};
            glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
            const bool now = p[0] + p[1] + p[2] > 0;
            if (now != lit) edges.push_back(y);
            lit = now;
        }
        return edges;
    }

    HWND spaceview_ = nullptr;
    HWND savedSpaceview_ = nullptr;
};

TEST_F(StairRenderTest, TreadsStepUpARiserAtATimeAndBalustersCarryTheHandrail)
{
    ASSERT_NO_FATAL_FAILURE(BuildStaircase());
    const float tread = kTreadInches * kUnitsPerInch;
    // Each riser is built the rise over the count plus a hundredth of an inch.
    const float riser = (kRiseInches / kRisers + 0.01f) * kUnitsPerInch;

    // From above, the depth buffer gives the height of what is seen: 0.5
    // at the floor, less by 1/2000 a unit up (the top camera's depth range
    // is 2000 units). Along the flight's middle each tread is level at its
    // riser's height; before the foot and past the head nothing is drawn.
    TopView();
    DrawScene3D(gScene3D);
    glFinish();
    auto heightAt = [&](float x) {
        float depth = 1.0f;
        glReadPixels((int)x, kSide - (int)kPlanZ, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return (0.5f - depth) * 2000.0f;
    };
    for (int i = 0; i < kRisers; i++) {
        SCOPED_TRACE(i);
        for (float at : { 0.2f, 0.8f })
            EXPECT_NEAR(heightAt(kFootX + (i + at) * tread), (i + 1) * riser, 0.5f);
    }
    EXPECT_LT(heightAt(kFootX - 4), -400.0f) << "something drawn before the foot";
    EXPECT_LT(heightAt(kFootX + kRisers * tread + 4), -400.0f) << "something drawn past the head";

    // From the side: a column between balusters shows the stringer, a gap,
    // then the handrail (four edges); a baluster's column is lit from the
    // floor up through the rail.
    FrontView();
    DrawScene3D(gScene3D);
    struct Gap {
        int x, stringerTop, railBottom;
    };
    std::vector<Gap> gaps;
    int bars = 0;
    std::vector<int> barColumns;
    bool inBar = false;
    for (int x = (int)kFootX; x < (int)(kFootX + kRisers * tread); x++) {
        const std::vector<int> e = Edges(x);
        const bool gap = e.size() == 4 && e[0] == 0;
        if (gap) gaps.push_back({ x, e[1], e[2] });
        // A bar is counted between two gaps: the posts at the ends are not.
        if (!gap && !gaps.empty()) {
            if (!inBar) barColumns.push_back(x);
            inBar = true;
        } else if (gap && inBar) {
            bars++;
            inBar = false;
        }
    }
    ASSERT_GE(gaps.size(), 20u) << "no gap between the stringer and the handrail";
    // Two balusters a side per tread, the sides one behind the other; the
    // first and last stand against the posts.
    EXPECT_EQ(2 * kRisers - 2, bars);
    for (size_t i = 1; i + 1 < barColumns.size() && i < (size_t)bars; i++)
        EXPECT_NEAR(barColumns[i] - barColumns[i - 1], tread / 2, 1.0f) << "baluster " << i;

    // The handrail runs parallel to the stringer, at about the handrail
    // height over the line of the treads' front edges.
    const Gap& first = gaps.front();
    const Gap& last = gaps.back();
    EXPECT_NEAR((float)(last.railBottom - first.railBottom) / (last.x - first.x), riser / tread, 0.05f);
    for (const Gap& g : gaps) {
        SCOPED_TRACE(g.x);
        EXPECT_NEAR(g.railBottom - g.stringerTop, first.railBottom - first.stringerTop, 1);
        const float nosing = riser + (g.x - kFootX) * riser / tread;
        EXPECT_GT(g.railBottom - nosing, 0.8f * kHandrailInches * kUnitsPerInch);
        EXPECT_LT(g.railBottom - nosing, 1.0f * kHandrailInches * kUnitsPerInch);
    }
}

}  // namespace
