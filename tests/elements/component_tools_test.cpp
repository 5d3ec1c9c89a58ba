// The fixture tools: the symbol key, size and plan of each wall component
// tool with its variant selectors, the refusals beside a wall and on short
// sections, the wall break, the wall dimension, free-standing components
// grouped from their plan symbol with the 3D parts on the first member,
// and the tools and the Select slide on the real plan window.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "files/files.h"
#include "input/tool_drag_fixture.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/settings.h"
#include "support/gui.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using input_testing::ToolDragTest;

class ComponentToolsTest : public ToolDragTest {
protected:
    void SetUp() override
    {
        ToolDragTest::SetUp();
        if (HasFatalFailure()) return;
        saved2D_ = gSymbols2D;
        saved3D_ = gSymbols3D;
        gSymbols2D = gSymbols3D = nullptr;
    }
    void TearDown() override
    {
        for (DesignObject** list : { &gSymbols2D, &gSymbols3D }) {
            while (*list) {
                DesignObject* next = (*list)->next;
                (*list)->next = nullptr;
                FreeDesignObject(*list);
                *list = next;
            }
        }
        gSymbols2D = saved2D_;
        gSymbols3D = saved3D_;
        ToolDragTest::TearDown();
    }

    // A wall of the working floor from (x0, z) to (x1, z), 4 inches thick,
    // with its outline.
    DesignObject* Wall(float x0, float x1, float z)
    {
        DesignObject* wall = AddOutline(kKindWall, 0, { { x0, z }, { x1, z } });
        if (!wall) return nullptr;
        wall->lineWidth = 4.0f;
        wall->rotation = 96.0f;
        wall->dims[1] = 0.5f;
        RebuildWall(wall);
        UpdateObjectBounds(wall);
        return wall;
    }

    // The press's hit on the wall's first edge at the window point (x, y).
    static void PressOnEdge(DesignObject* wall, int x, int y)
    {
        gHitRecord = HitRecord();
        gHitRecord.hit = 1;
        gHitRecord.edgeHit = 1;
        gHitRecord.object = wall;
        gHitRecord.segmentA = wall->firstSegment;
        gHitRecord.segmentB = wall->firstSegment->next;
        gHitRecord.x = x;
        gHitRecord.y = y;
    }

    static DesignObject* LastChild(DesignObject* wall)
    {
        DesignObject* c = wall->firstChild;
        while (c && c->next) c = c->next;
        return c;
    }

    // A symbol node of the key with square parts at the x offsets given.
    static DesignObject* Symbol(DesignObject** list, int16_t key, std::vector<float> xs)
    {
        DesignObject* node = (DesignObject*)calloc(1, sizeof(DesignObject));
        node->kind = key;
        DesignObject* last = nullptr;
        for (float x : xs) {
            const uint16_t black[3] = {};
            DesignObject* part = CreateDesignObject(1, 1, 1, black, black, 1.0f, 6, 0, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr, nullptr);
            for (auto c : { std::pair<float, float>{ -2, -2 }, { 2, -2 }, { 2, 2 }, { -2, 2 } })
                AddPoint(part, x + c.first, c.second);
            UpdateObjectBounds(part);
            part->owner = node;
            part->prev = last;
            if (last) last->next = part;
            else node->firstChild = part;
            last = part;
        }
        node->next = *list;
        *list = node;
        return node;
    }

    DesignObject* saved2D_ = nullptr;
    DesignObject* saved3D_ = nullptr;
};

// Each tool's key by its variant selector, with the component's plan, and
// its size and mounting height by key (two page units an inch).
TEST_F(ComponentToolsTest, ToolsPlaceTheKeyOfTheirVariantWithItsSize)
{
    DesignObject* wall = Wall(100, 500, 100);
    ASSERT_NE(wall, nullptr);
    settings_->workingElevation = 10.0f;
    struct Case {
        int16_t tool;
        int variant;   // selector index, -1 none
        int32_t value;
        int32_t key;
        PlanMask mask;
        float width, depth, elevation;
    } cases[] = {
        { 7100, -1, 0, 55, 4, 12, 24, 24 },
        { 7101, 0, 8, 65, 4, 12, 24, 24 },
        { 7101, 0, 9, 66, 4, 12, 24, 24 },
        { 7101, 0, 10, 67, 4, 12, 24, 24 },
        { 7101, 0, 3, 65, 4, 12, 24, 24 },
        { 7106, 2, 8, 74, 4, 12, 32, 84 },
        { 7106, 2, 9, 75, 4, 12, 32, 84 },
        { 7106, 2, 10, 76, 4, 12, 32, 84 },
        { 7107, 3, 9, 78, 4, 12, 32, 84 },
        { 7107, 3, 8, 77, 4, 12, 32, 84 },
        { 7107, 3, 10, 77, 4, 12, 32, 84 },
        { 7112, -1, 0, 83, 4, 50, 22, 168 },
        { 7116, -1, 0, 87, 4, 20, 28, 108 },
        { 7200, -1, 0, 90, 8, 48, 60, 0 },
        { 7205, -1, 0, 95, 8, 120, 60, 0 },
        { 7207, -1, 0, 97, 8, 96, 72, 0 },
        { 7210, -1, 0, 109, 8, 12, 24, 36 },
        { 7407, -1, 0, 124, 32, 96, 12, 12 },
        { 7999, -1, 0, 55, 4, 12, 24, 24 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool * 100 + c.value);
        if (c.variant >= 0) settings_->wallComponentValues[c.variant] = c.value;
        PressOnEdge(wall, 300, 100);
        WallComponentToolHandler(300, 0, 100, 1, c.tool);
        DesignObject* component = LastChild(wall);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->kind, kKindTubShowerSpa);
        EXPECT_EQ(component->subkind, c.key);
        // On a wall of the layout sheet it is shown where its wall is.
        EXPECT_EQ(component->planMask, c.mask | wall->planMask);
        EXPECT_EQ(component->identifier, kLayoutSheetIdentifier);
        EXPECT_EQ(component->owner, wall);
        const auto* placement = (const DoorWindowType*)component->kindData;
        ASSERT_NE(placement, nullptr);
        EXPECT_FLOAT_EQ(placement->width, c.width);
        EXPECT_FLOAT_EQ(placement->height, c.depth);
        EXPECT_FLOAT_EQ(placement->elevation, c.elevation);
        // Centred on the press, 200 along the section.
        EXPECT_NEAR(placement->centreOffset, 200.0f, 0.5f);
        EXPECT_NEAR(placement->endOffset, 200.0f, 0.5f);
        ASSERT_EQ(component->segmentCount, 3);
        EXPECT_NEAR(component->firstSegment->point[0], 300.0f - c.width / 2.0f, 0.5f);
        EXPECT_NEAR(component->firstSegment->next->point[0], 300.0f + c.width / 2.0f, 0.5f);
        FreeDesignObject(component);
    }
    EXPECT_EQ(wall->firstChild, nullptr);
}

// The side follows the press: the side a quarter turn left of the wall's
// direction (here -z) is side 1; the ends stay 5 inside the section ends.
TEST_F(ComponentToolsTest, SideByThePressAndEndsInsideTheSection)
{
    DesignObject* wall = Wall(100, 500, 100);
    ASSERT_NE(wall, nullptr);
    PressOnEdge(wall, 300, 95);
    WallComponentToolHandler(300, 0, 95, 1, 7105);
    DesignObject* up = LastChild(wall);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(((DoorWindowType*)up->kindData)->flipped, 1);
    EXPECT_LT(up->firstSegment->next->next->point[2], 100.0f);   // the front faces -z
    PressOnEdge(wall, 102, 105);
    WallComponentToolHandler(102, 0, 105, 1, 7105);
    DesignObject* down = LastChild(wall);
    ASSERT_NE(down, up);
    EXPECT_EQ(((DoorWindowType*)down->kindData)->flipped, 0);
    EXPECT_NEAR(down->firstSegment->point[0], 105.0f, 0.5f);
    EXPECT_GT(down->firstSegment->next->next->point[2], 100.0f);
    PressOnEdge(wall, 499, 105);
    WallComponentToolHandler(499, 0, 105, 1, 7105);
    EXPECT_NEAR(LastChild(wall)->firstSegment->next->point[0], 495.0f, 0.5f);
}

TEST_F(ComponentToolsTest, PressesBesideAWallOrOnAShortSectionAreAnswered)
{
    DesignObject* wall = Wall(100, 500, 100);
    DesignObject* stub = Wall(100, 110, 300);
    ASSERT_TRUE(wall && stub);
    struct Case {
        const char* name;
        int16_t tool;
        DesignObject* on;
        std::string text;
    } cases[] = {
        { "component beside", 7100, nullptr,
          "Please click-and-drag on a wall section to place this component." },
        { "dimension beside", 7803, nullptr,
          "Please click-and-drag on a wall section to place a dimension." },
        { "break beside", 7055, nullptr,
          "Please click-and-drag on a wall section to break the wall." },
        { "component on 10", 7201, stub,
          "The wall section is not wide enough for this component.  Please click-and-drag on "
          "a longer wall section to place this component." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        gCurrentTool = c.tool;
        if (c.on) PressOnEdge(c.on, 105, 300);
        else gHitRecord = HitRecord();
        WallComponentToolHandler(105, 0, 300, 1, c.tool);
        ASSERT_TRUE(answerer.WaitForBoxes(1));
        EXPECT_EQ(answerer.Texts(), std::vector<std::string>{ c.text });
        EXPECT_EQ(stub->firstChild, nullptr);
    }
    EXPECT_EQ(wall->firstChild, nullptr);
    // A receptacle (6 inches: 12 units) needs 12 + 5 of section.
    DesignObject* short17 = Wall(100, 117, 400);
    DesignObject* short16 = Wall(100, 116, 500);
    gCurrentTool = 7100;
    PressOnEdge(short17, 108, 400);
    WallComponentToolHandler(108, 0, 400, 1, 7100);
    EXPECT_NE(short17->firstChild, nullptr);
    testing_support::BoxAnswerer answerer(IDOK, gCaption);
    PressOnEdge(short16, 108, 500);
    WallComponentToolHandler(108, 0, 500, 1, 7100);
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    EXPECT_EQ(short16->firstChild, nullptr);
}

// The break's new point stays 5 inside the section; a section with an
// attachment starting at its first point is not broken.
TEST_F(ComponentToolsTest, AWallBreakSplitsTheSectionUnlessSomethingIsAttached)
{
    gCurrentTool = 7055;
    for (auto c : { std::pair<int, float>{ 102, 105.0f }, { 199, 195.0f }, { 150, 150.0f } }) {
        SCOPED_TRACE(c.first);
        DesignObject* wall = Wall(100, 200, 100);
        ASSERT_NE(wall, nullptr);
        PressOnEdge(wall, c.first, 100);
        WallComponentToolHandler((float)c.first, 0, 100, 1, 7055);
        ASSERT_EQ(CountPoints(wall), 3);
        ObjectSegment* added = Point(wall, 1);
        EXPECT_EQ(added->kind, kSegmentKind10);
        EXPECT_NEAR(added->point[0], c.second, 0.5f);
        EXPECT_EQ(wall->firstChild, nullptr);   // nothing else is made
    }
    DesignObject* wall = Wall(100, 300, 400);
    gCurrentTool = 7105;
    PressOnEdge(wall, 200, 400);
    WallComponentToolHandler(200, 0, 400, 1, 7105);   // a switch on the section
    ASSERT_NE(wall->firstChild, nullptr);
    testing_support::BoxAnswerer answerer(IDOK, gCaption);
    gCurrentTool = 7055;
    PressOnEdge(wall, 150, 400);
    WallComponentToolHandler(150, 0, 400, 1, 7055);
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    EXPECT_NE(answerer.Texts()[0].find("attached components"), std::string::npos);
    EXPECT_EQ(CountPoints(wall), 2);
}

// The Dimension Wall tool measures across the room at once.
TEST_F(ComponentToolsTest, AWallDimensionMeasuresToTheFacingWall)
{
    DesignObject* wall = Wall(100, 500, 100);
    Wall(100, 500, 220);
    ASSERT_NE(wall, nullptr);
    gCurrentTool = 7803;
    settings_->shownPlans = 0x1FF;
    PressOnEdge(wall, 300, 150);
    WallComponentToolHandler(300, 0, 150, 1, 7803);
    DesignObject* d = LastChild(wall);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->subkind, kSubkindWallHungComponent);
    EXPECT_EQ(d->planMask, 0x1FF | wall->planMask);
    const auto* placement = (const DoorWindowType*)d->kindData;
    ASSERT_NE(placement, nullptr);
    // 120 between the centre lines: the near face at 116, plus half the
    // own wall.
    EXPECT_NEAR(placement->height, 120.0f, 0.05f);
    EXPECT_NEAR(d->firstSegment->next->next->point[2], 220.0f, 0.05f);
}

TEST_F(ComponentToolsTest, FreeComponentsAreGroupedWithTheirPartsAtTheirElevation)
{
    Symbol(&gSymbols2D, 69, { -5, 5 });
    Symbol(&gSymbols2D, 68, { -5, 5 });
    Symbol(&gSymbols3D, 69, { 0, 10, 20 });
    settings_->workingElevation = 10.0f;
    design_->workingFloor->height = 96.0f;
    struct Case {
        int32_t value;
        int32_t key;
        float elevation;
        size_t parts;
    } cases[] = { { 9, 69, 105.5f, 3 }, { 8, 68, 11.0f, 0 } };
    float x = 200.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        settings_->wallComponentValues[1] = c.value;
        FreeComponentToolHandler(x, 0, 300, 3, 7102);
        DesignObject* group = gPendingGroup;
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->kind, kKindGroup);
        EXPECT_EQ(group->material, c.key);
        EXPECT_EQ(group->planMask, 4);
        EXPECT_EQ(group->identifier, kLayoutSheetIdentifier);
        EXPECT_FLOAT_EQ(group->elevation, c.elevation);
        int members = 0;
        for (DesignObject* m = group->firstChild; m; m = m->next, members++) {
            EXPECT_EQ(m->subkind, 89);
            EXPECT_EQ(m->material, c.key);
        }
        EXPECT_EQ(members, 2);
        size_t parts = 0;
        for (DesignObject* p = group->firstChild->firstPart; p; p = p->next, parts++) {
            EXPECT_EQ(p->kind, kKindInternal111);
            EXPECT_NEAR(p->firstSegment->point[0], x - 2.0f + 10.0f * (float)parts, 0.01f);
        }
        EXPECT_EQ(parts, c.parts);
        x += 200.0f;
    }
    // A symbol of one part makes no group.
    Symbol(&gSymbols2D, 79, { 0 });
    const DesignObject* before = gPendingGroup;
    FreeComponentToolHandler(100, 0, 100, 3, 7109);
    EXPECT_EQ(gPendingGroup, nullptr);
    (void)before;
}

// ---- on the real plan window ----------------------------------------------------

class ComponentToolsDesktop : public ComponentToolsTest {};

TEST_F(ComponentToolsDesktop, ASwitchIsDraggedAlongTheWallAndSlidByTheSelectTool)
{
    DesignObject* wall = Wall(100, 500, 100);
    ASSERT_NE(wall, nullptr);
    gCurrentTool = 7105;
    ASSERT_TRUE(Drag({ { 200, 100 }, { 250, 104 }, { 300, 106 } }, true));
    DesignObject* sw = wall->firstChild;
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->subkind, 73);
    const auto* placement = (const DoorWindowType*)sw->kindData;
    ASSERT_NE(placement, nullptr);
    // Where the cursor was let go, facing its side.
    EXPECT_NEAR(placement->centreOffset, 200.0f, 1.0f);
    EXPECT_EQ(placement->flipped, 0);
    EXPECT_EQ(sw->next, nullptr);

    // The Select tool slides it by its edge.
    gCurrentTool = 200;
    testing_support::InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(plan_, 300, 100).LeftDown();
    script.MoveTo(plan_, 330, 96).WaitForLoopTurns();
    script.MoveTo(plan_, 380, 92).WaitForLoopTurns();
    script.LeftUp().WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();
    ASSERT_EQ(wall->firstChild, sw);
    EXPECT_NEAR(placement->centreOffset, 280.0f, 1.0f);
    EXPECT_EQ(placement->flipped, 1);
    EXPECT_NEAR(sw->firstSegment->point[0], 374.0f, 1.0f);

    // A coarse snap grid (24 inches, 48 page units) does not hold the slide:
    // it goes by whole inches to 440, and both grids are as they were.
    settings_->snapToGrid = 1;
    settings_->snapSpacingX = settings_->snapSpacingZ = 24.0f;
    const float shownX = settings_->gridSpacingX, shownZ = settings_->gridSpacingZ;
    testing_support::InputScript coarse;
    coarse.SetFocusWindow(frame_);
    coarse.MoveTo(plan_, 380, 100).LeftDown();
    coarse.MoveTo(plan_, 410, 96).WaitForLoopTurns();
    coarse.MoveTo(plan_, 440, 92).WaitForLoopTurns();
    coarse.LeftUp().WaitForNoCapture();
    ASSERT_TRUE(coarse.Run()) << coarse.failure();
    ASSERT_EQ(wall->firstChild, sw);
    EXPECT_NEAR(placement->centreOffset, 340.0f, 1.0f);
    EXPECT_EQ(shownX, settings_->gridSpacingX);
    EXPECT_EQ(shownZ, settings_->gridSpacingZ);
    EXPECT_EQ(24.0f, settings_->snapSpacingX);
    EXPECT_EQ(24.0f, settings_->snapSpacingZ);
}

}  // namespace
