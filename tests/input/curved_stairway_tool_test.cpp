// The curved stairway tool under real clicks on the real plan window: the
// quarter ellipse between the clicks becomes a path staircase of four
// points starting at the first click, with its treads built; Shift makes
// the quarter circular, the deck variant takes the deck's plan and tread
// material, and a second click on the first point makes nothing.
#include "app/plan_test_fixture.h"

#include "elements/elements.h"
#include "support/injected_input.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace frame_testing;
using testing_support::InputScript;

class CurvedStairwayDesktop : public PlanTest {
protected:
    // The staircases of the working floor.
    std::vector<DesignObject*> Staircases() const
    {
        std::vector<DesignObject*> out;
        for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next)
            if (o->kind == kKindStaircase) out.push_back(o);
        return out;
    }

    // Clicks at `first`, then at `second` (client points), with Shift held
    // over the second click when asked. The tool's loop reads the pointer
    // after each message it takes, and a press waits until the moves and
    // keys before it were taken: the loop has seen the pointer at the
    // second point, Shift as it is, when it takes the press.
    bool Clicks(POINT first, POINT second, bool shift, std::string* failure)
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, first.x, first.y)
            .LeftDown()
            .WaitForCapture(plan_)
            .LeftUp()
            .MoveTo(plan_, (first.x + second.x) / 2, (first.y + second.y) / 2)
            .MoveTo(plan_, second.x, second.y);
        if (shift) script.KeyDown(VK_SHIFT);
        script.LeftDown().LeftUp().WaitForNoCapture();
        if (shift) script.KeyUp(VK_SHIFT);
        const bool ran = script.Run();
        *failure = script.failure();
        return ran;
    }

    static std::vector<std::array<float, 3>> Points(const DesignObject* o)
    {
        std::vector<std::array<float, 3>> out;
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
            out.push_back({ s->point[0], s->point[1], s->point[2] });
        return out;
    }
};

TEST_F(CurvedStairwayDesktop, TheQuarterBetweenTheClicksBecomesAStaircaseFromTheFirst)
{
    settings_->staircaseFlags[0] = 1;
    settings_->staircaseFlags[1] = 0;
    struct Case {
        int16_t tool;
        POINT first, second;
        bool shift;
    } cases[] = {
        { 7060, { 120, 120 }, { 240, 240 }, false },   // right and below
        { 7060, { 120, 240 }, { 240, 120 }, false },   // right and above: sampled from the end
        { 7060, { 360, 240 }, { 240, 180 }, false },   // left and above
        { 7060, { 120, 120 }, { 240, 180 }, true },    // circular
        { 7605, { 120, 120 }, { 240, 240 }, false },   // the deck's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " " << c.second.x << "," << c.second.y
                                        << (c.shift ? " shift" : ""));
        gCurrentTool = c.tool;
        const size_t before = Staircases().size();
        std::string failure;
        ASSERT_TRUE(Clicks(c.first, c.second, c.shift, &failure)) << failure;
        std::vector<DesignObject*> stairs = Staircases();
        ASSERT_EQ(before + 1, stairs.size());
        DesignObject* stair = stairs.back();

        const float* s = gAnchorPoint;
        const float* e = gReleasePoint;
        // The end of the quarter: the release point, or with Shift the
        // point as far from the first across as along.
        const float endZ = c.shift ? s[2] + std::fabs(e[0] - s[0]) : e[2];
        const float cx = e[0], cz = s[2];
        const float rx = std::fabs(e[0] - s[0]), rz = std::fabs(endZ - s[2]);
        auto points = Points(stair);
        ASSERT_EQ(4u, points.size());
        EXPECT_NEAR(s[0], points.front()[0], 1e-2f);
        EXPECT_NEAR(s[2], points.front()[2], 1e-2f);
        EXPECT_NEAR(e[0], points.back()[0], 1e-2f);
        EXPECT_NEAR(endZ, points.back()[2], 1e-2f);
        for (const auto& p : points) {
            const float u = (p[0] - cx) / rx, v = (p[2] - cz) / rz;
            EXPECT_NEAR(1.0f, u * u + v * v, 1e-3f);
        }
        // Smooth tangents inside, treads built along the path.
        const ObjectSegment* middle = stair->firstSegment->next;
        EXPECT_TRUE(middle->outTangent[0] != 0.0f || middle->outTangent[2] != 0.0f);
        EXPECT_NE(nullptr, stair->kindData);

        EXPECT_EQ(kSubkindCurvedStaircase, stair->subkind);
        EXPECT_EQ(c.tool == 7605 ? kPlanDeck : kPlanFloor, stair->planMask);
        EXPECT_EQ(c.tool == 7605 ? 2207 : 1700, stair->material3);
        EXPECT_EQ(2206, stair->material2);
        EXPECT_EQ(1, stair->faceFlag);
        EXPECT_EQ(1.0f, stair->plantAge);
        EXPECT_EQ(settings_->staircaseWidth, stair->rotation);
        EXPECT_EQ(settings_->riserHeight, stair->dims[0]);
        EXPECT_EQ(settings_->treadWidth, stair->dims[1]);
        EXPECT_EQ(settings_->staircaseHandrailHeight, stair->dims[2]);
        EXPECT_EQ(design_->workingFloor->height, stair->dims[3]);
        EXPECT_EQ(1, stair->alignment);
        EXPECT_EQ(0, stair->auxValue);
        EXPECT_EQ(0xFFFF, stair->penColor[0]);
        EXPECT_EQ(-1, stair->firstSegment->colorA[0]);
        EXPECT_EQ("Curved Stairway Tool", LastUndoLabel());
        EXPECT_EQ(0, gPlanCaptured);
        EXPECT_EQ(nullptr, GetCapture());
    }
}

TEST_F(CurvedStairwayDesktop, ASecondClickOnTheFirstPointMakesNothing)
{
    gCurrentTool = 7060;
    std::string failure;
    ASSERT_TRUE(Clicks({ 200, 200 }, { 200, 200 }, false, &failure)) << failure;
    EXPECT_TRUE(Staircases().empty());
    EXPECT_EQ(0, gPlanCaptured);
    EXPECT_EQ(nullptr, GetCapture());
}

}  // namespace
