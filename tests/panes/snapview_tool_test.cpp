// The drag that places a photo image, put in the Select tool's place (no
// button of the program reaches it): real drags on the plan window, the
// image checked in the model with its one billboard.
#include "input/tool_drag_fixture.h"

#include "panes/panes.h"

#include <vector>

namespace {

using namespace input_testing;

const int16_t kToolSelectObjects = 200;

class SnapviewToolDesktop : public ToolDragTest {
protected:
    void SetUp() override
    {
        ToolDragTest::SetUp();
        if (HasFatalFailure()) return;
        ToolDispatchEntry row = {};
        row.firstTool = row.lastTool = kToolSelectObjects;
        row.handler.shortForm = SnapviewImageToolHandler;
        ASSERT_TRUE(AddToolDispatchEntry(row));
        added_ = true;
    }

    void TearDown() override
    {
        if (added_) RemoveToolDispatchEntry(kToolSelectObjects);
        ToolDragTest::TearDown();
    }

    std::vector<DesignObject*> Images() const
    {
        std::vector<DesignObject*> images;
        for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next)
            if (o->kind == kKindPhotoImage) images.push_back(o);
        return images;
    }

    bool added_ = false;
};

TEST_F(SnapviewToolDesktop, ADragPlacesAnImageBetweenThePressAndTheRelease)
{
    struct Case {
        const char* name;
        DragPoint to;
        float endX, endZ;   // the image's second point
    } cases[] = {
        { "free", { 260, 190 }, 260, 190 },
        // Shift keeps the larger of the two offsets from the press.
        { "shift, across", { 260, 150, VK_SHIFT }, 260, 120 },
        { "shift, down", { 130, 230, VK_SHIFT }, 100, 230 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (DesignObject* o : Images()) FreeDesignObject(UnlinkObject(o));
        gCurrentTool = kToolSelectObjects;
        DragPoint middle = { (100 + (int)c.to.x) / 2, (120 + (int)c.to.y) / 2, c.to.keyDown };
        DragPoint end = { c.to.x, c.to.y };
        ASSERT_TRUE(Drag({ { 100, 120 }, middle, end }));
        const std::vector<DesignObject*> images = Images();
        ASSERT_EQ(1u, images.size());
        DesignObject* image = images[0];
        ObjectSegment* p = image->firstSegment;
        ASSERT_NE(nullptr, p);
        ASSERT_NE(nullptr, p->next);
        EXPECT_EQ(nullptr, p->next->next);
        EXPECT_NEAR(100, p->point[0], 0.5f);
        EXPECT_NEAR(120, p->point[2], 0.5f);
        EXPECT_NEAR(c.endX, p->next->point[0], 0.5f);
        EXPECT_NEAR(c.endZ, p->next->point[2], 0.5f);
        EXPECT_EQ(settings_->workingPlans, image->planMask);
        // The gesture's own object, with one billboard over its line and
        // neither a height nor a texture of its own.
        EXPECT_EQ(image, gToolInput.pendingObject);
        DesignObject* billboard = (DesignObject*)image->kindData;
        ASSERT_NE(nullptr, billboard);
        EXPECT_EQ(kKindPhotoBillboard, billboard->kind);
        EXPECT_EQ(nullptr, billboard->next);
        EXPECT_EQ(0.0f, image->rotation);
        EXPECT_EQ(0, p->materialA);
        EXPECT_EQ(nullptr, GetCapture());
    }
}

TEST_F(SnapviewToolDesktop, AReleaseAtThePressPlacesNothing)
{
    gCurrentTool = kToolSelectObjects;
    ASSERT_TRUE(Drag({ { 150, 150 }, { 180, 170 }, { 150, 150 } }));
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(nullptr, GetCapture());
}

}  // namespace
