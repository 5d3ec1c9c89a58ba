// The sheet's box list and the commands on all boxes: new boxes and their
// defaults, copies, deletion with the cached picture, select all, nudges,
// line style and width, offset, clearing, deselecting with an open 3D view,
// and the view snapshot in both directions.
#include "layout/box_fixture.h"
#include "support/capture_windows.h"

#include "ui/commands.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <cmath>

using namespace box_testing;

namespace {

// Exercises the doubly linked list that starts at gLayoutBoxes, and the commands that work through
// it. A typical test builds boxes with the fixture's Box, sets fields on them or on settings_,
// runs one call and then checks the boxes, the list or the files on disk. A new box takes its view
// from the settings and globals of that moment, so whether a test changes those before or after
// creating a box decides what it proves. The list head, gCurrentDesign and the view globals
// outlive a single call, so tests that change the design or those globals put them back by hand.
class LayoutBoxesTest : public BoxFixture {
protected:
    // Follows next from the head and checks at each step that prev points to the box just visited,
    // null for the head. A test that compares the result with the expected order therefore checks
    // both directions of the links. EXPECT lets the walk go on after a bad link.
    std::vector<LayoutBox*> List() const
    {
        std::vector<LayoutBox*> boxes;
        LayoutBox* prev = nullptr;
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
            EXPECT_EQ(box->prev, prev);
            prev = box;
            boxes.push_back(box);
        }
        return boxes;
    }
    // Selection is spread over six flags: the box itself, the whole-box hit and the four corners.
    // A box selected as a whole has all of them set.
    static bool FullySelected(const LayoutBox* b)
    {
        return b->selected && b->wholeBoxHit && b->cornerTopLeft && b->cornerTopRight
            && b->cornerBottomLeft && b->cornerBottomRight;
    }
    // Not the opposite of FullySelected: a box with just one corner flag set fails both, so a
    // partly cleared selection is noticed.
    static bool Unselected(const LayoutBox* b)
    {
        return !b->selected && !b->wholeBoxHit && !b->cornerTopLeft && !b->cornerTopRight
            && !b->cornerBottomLeft && !b->cornerBottomRight;
    }
};

TEST_F(LayoutBoxesTest, NewBoxIsSelectedAtTheTailWithTheDesignsDefaults)
{
    // The three channels differ, so a swapped or repeated channel shows in the comparison of all
    // six bytes below.
    const uint16_t pen[3] = { 257, 514, 771 };
    memcpy(settings_->foregroundColor, pen, sizeof pen);
    settings_->cameraHeading = 33.0f;
    settings_->cutAwayDepth = 77;
    settings_->otherViewZoom = 0.25f;
    // The eye height is a global and not part of the settings, which is why it is set separately
    // here and put back at the end.
    gEyeHeight = 61.0f;
    LayoutBox* a = Box(kLayoutBoxPlanView, 0, 0, 100, 200);
    LayoutBox* b = Box(kLayoutBoxBitmap, 10, 20, 30, 40);
    ASSERT_EQ(List(), (std::vector<LayoutBox*>{ a, b }));
    EXPECT_TRUE(FullySelected(b));
    EXPECT_EQ(b->kind, kLayoutBoxBitmap);
    EXPECT_EQ(b->rect[0], 10.0f);
    EXPECT_EQ(b->rect[3], 40.0f);
    // The three floor flags are summed: 3 means that each one is on.
    EXPECT_EQ(b->showFirstFloor + b->showSecondFloor + b->showThirdFloor, 3);
    EXPECT_EQ(b->activeFloor, 1);
    EXPECT_EQ(b->visiblePlans, kPlanFloor);
    EXPECT_EQ(b->reservedShort, 1);
    EXPECT_EQ(memcmp(b->frameColor, pen, sizeof pen), 0);
    EXPECT_EQ(b->frameWidth, 1.0f);
    EXPECT_EQ(b->frameStyle, 6);
    EXPECT_EQ(b->viewHeading, 33.0f);
    EXPECT_EQ(b->viewCutAwayPosition, 77);
    EXPECT_EQ(b->viewOtherZoom, 0.25f);
    EXPECT_EQ(b->viewEyeHeight, 61.0f);
    // The box's navigation speed is filled from the field-of-view step, despite the different
    // names. The snapshot test below relies on the same pairing.
    EXPECT_EQ(b->viewNavigationSpeed, gFieldOfViewStep);
    gEyeHeight = 96.0f;
}

TEST_F(LayoutBoxesTest, WithoutADesignOrItsSettingsTheBoxIsNotLinked)
{
    // With no current design the caller still gets a box, but it is neither linked nor selected.
    // No list owns it, so the test has to free it.
    gCurrentDesign = nullptr;
    LayoutBox* loose = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(gLayoutBoxes, nullptr);
    EXPECT_TRUE(Unselected(loose));
    free(loose);

    gCurrentDesign = design_;
    design_->settings = nullptr;
    {
        // A design without settings is a different case from no design: the user is told in a
        // message box. The answerer has to exist before the call, as the box would otherwise wait
        // for a person.
        testing_support::BoxAnswerer answerer;
        loose = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
        ASSERT_EQ(answerer.Count(), 1u);
        EXPECT_EQ(answerer.Texts()[0],
                  "Cannot create the object - this document is not initialized.");
    }
    // Put back before the next ASSERT, which would leave the test at once on failure and the
    // design without its settings.
    design_->settings = settings_;
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(gLayoutBoxes, nullptr);
    // A linked box has 1 here, so the zero shows that creation stopped before the defaults were
    // filled in.
    EXPECT_EQ(loose->reservedShort, 0);
    free(loose);
}

TEST_F(LayoutBoxesTest, DuplicateSitsOneHundredUnitsRightAndBelowUnselectedAndWithoutImage)
{
    LayoutBox* other = Box(kLayoutBoxPlanView, 0, 0, 50, 50);
    LayoutBox* source = Box(kLayoutBoxSpaceview, 100, 200, 300, 400);
    // Values unlike a new box's defaults, so that a copy that was merely created afresh would fail
    // the checks.
    source->showSecondFloor = 0;
    source->activeFloor = 3;
    source->visiblePlans = kPlanElectrical | kPlanLayoutSheet;
    source->frameWidth = 4.0f;
    source->frameStyle = 9;
    source->reservedShort = 5;
    source->viewPitch = 12.5f;
    source->viewBrightness = 0.7f;
    // Real allocations, so that the null pointers expected in the copy mean something: two boxes
    // holding the same buffers would both lay claim to freeing them.
    source->imageBits = (uint8_t*)malloc(4);
    source->imageInfo = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
    strcpy(source->imagePath, "C:\\pictures\\a.png");
    source->hasImage = 1;

    LayoutBox* copy = DuplicateLayoutBox(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(List(), (std::vector<LayoutBox*>{ other, source, copy }));
    // 100 is added to all four edges, so the size stays the same: top 100 becomes 200 and right
    // 400 becomes 500.
    const float moved[4] = { 200, 300, 400, 500 };
    for (int i = 0; i < 4; i++) EXPECT_EQ(copy->rect[i], moved[i]);
    EXPECT_TRUE(Unselected(copy));
    EXPECT_TRUE(Unselected(source));
    EXPECT_TRUE(Unselected(other));
    EXPECT_EQ(copy->imageBits, nullptr);
    EXPECT_EQ(copy->imageInfo, nullptr);
    EXPECT_EQ(copy->showSecondFloor, 0);
    EXPECT_EQ(copy->activeFloor, 3);
    EXPECT_EQ(copy->visiblePlans, source->visiblePlans);
    EXPECT_EQ(copy->frameWidth, 4.0f);
    EXPECT_EQ(copy->frameStyle, 9);
    EXPECT_EQ(copy->reservedShort, 5);
    EXPECT_EQ(copy->viewPitch, 12.5f);
    EXPECT_EQ(copy->viewBrightness, 0.7f);
    EXPECT_STREQ(copy->imagePath, source->imagePath);
    // The copy keeps the path and the image flag although it has no pixels of its own.
    EXPECT_EQ(copy->hasImage, 1);

    // A kind that cannot be duplicated gives null, and the list must still hold the three boxes
    // from before.
    source->kind = 13;
    EXPECT_EQ(DuplicateLayoutBox(source), nullptr);
    EXPECT_EQ(List().size(), 3u);
}

TEST_F(LayoutBoxesTest, DeletingTheSelectedHeadMakesItsSuccessorTheHead)
{
    Box(kLayoutBoxPlanView, 0, 0, 50, 50);
    LayoutBox* kept = Box(kLayoutBoxPlanView, 0, 0, 50, 50);
    LayoutBox* last = Box(kLayoutBoxSpaceview, 0, 0, 50, 50);
    // Creating a box leaves earlier ones selected, so the middle one is deselected by hand. The
    // deletion then takes both the head and the tail, and the survivor must end with no neighbour
    // on either side.
    kept->selected = 0;
    // The tail carries image buffers, so the deletion also meets a box that has memory besides its
    // own.
    last->imageBits = (uint8_t*)malloc(16);
    last->imageInfo = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
    DeleteSelectedLayoutBoxes();
    ASSERT_EQ(gLayoutBoxes, kept);
    EXPECT_EQ(kept->prev, nullptr);
    EXPECT_EQ(kept->next, nullptr);
}

TEST_F(LayoutBoxesTest, DeletingABitmapBoxDeletesItsCachedPictureOnly)
{
    const std::string picture = folder_.file("garden.bmp");
    ASSERT_TRUE(testing_support::WriteFileBytes(picture, TwoColourBmp(4, 4, 0, 0)));
    LayoutBox* box = Box(kLayoutBoxBitmap, 0, 0, 50, 50);
    strcpy(box->imagePath, picture.c_str());
    box->hasImage = 1;
    char copy[MAX_PATH] = "";
    // The cached picture's path is fetched while the box exists, as the deletion below takes the
    // box and its imagePath away.
    LayoutImageFolderPath(box->imagePath, sizeof box->imagePath, copy, sizeof copy);
    // Without this check the later one, that the cached file is gone, would also pass if it had
    // never been there.
    ASSERT_TRUE(testing_support::FileExists(copy));
    DeleteSelectedLayoutBoxes();
    EXPECT_EQ(gLayoutBoxes, nullptr);
    EXPECT_FALSE(testing_support::FileExists(copy));
    EXPECT_TRUE(testing_support::FileExists(picture));
}

// ---- commands ------------------------------------------------------------------------

TEST_F(LayoutBoxesTest, CommandsNeedBoxesAndADesign)
{
    // The list is still empty here, and the command reports 0 for nothing done.
    EXPECT_EQ(ApplyLayoutBoxCommand(kCmdSelectAll, settings_), 0);
    LayoutBox* box = Box(kLayoutBoxPlanView, 0, 0, 50, 50);
    box->selected = 0;
    gCurrentDesign = nullptr;
    // A box is present now but no design, so the result is 0 again and the box must stay as it
    // was.
    EXPECT_EQ(ApplyLayoutBoxCommand(kCmdSelectAll, settings_), 0);
    EXPECT_EQ(box->selected, 0);
    gCurrentDesign = design_;
    EXPECT_EQ(ApplyLayoutBoxCommand(kCmdSelectAll, settings_), 1);
    EXPECT_TRUE(FullySelected(box));
}

// Each command on one selected and one unselected box: what the selected
// box's rectangle and frame become; the unselected one never changes.
TEST_F(LayoutBoxesTest, NudgeLineAndOffsetCommandsChangeOnlySelectedBoxes)
{
    // The order is x, y, z. On the sheet x moves left and right, z moves top and bottom, and y is
    // ignored: top 100 + 5 = 105, left 200 + 10 = 210. The 99 would stand out if it were used.
    const float vector[3] = { 10.0f, 99.0f, 5.0f };
    const float unchanged[4] = { 100, 200, 300, 400 };
    struct Case {
        const char* name;
        int32_t command;
        bool snap;
        float zoom;
        // False passes a null pointer to the command, whatever the argument field holds.
        bool withArgument;
        const void* argument;   // null: the settings
        float rect[4];          // top, left, bottom, right after the command
        int16_t style;
        float width;
    };
    // Snap spacing 24 inches at the default plan scale, in page units.
    const float snapZ = DesignToPageLength(24.0f, settings_, 0);
    // The spacings differ by axis, 12 for x and 24 for z, so a nudge that took the wrong one would
    // land elsewhere. With the grid off the step is 1 / zoom instead: 2 units at zoom 0.5, half a
    // unit at zoom 2.
    const float snapX = DesignToPageLength(12.0f, settings_, 0);
    const Case cases[] = {
        { "up, grid off, zoom 0.5", kCmdNudgeUp, false, 0.5f, true, nullptr,
          { 98, 200, 298, 400 }, 6, 1.0f },
        { "down, grid off, zoom 2", kCmdNudgeDown, false, 2.0f, true, nullptr,
          { 100.5f, 200, 300.5f, 400 }, 6, 1.0f },
        { "left, grid on", kCmdNudgeLeft, true, 0.5f, true, nullptr,
          { 100, 200 - snapX, 300, 400 - snapX }, 6, 1.0f },
        { "right, grid on", kCmdNudgeRight, true, 2.0f, true, nullptr,
          { 100, 200 + snapX, 300, 400 + snapX }, 6, 1.0f },
        { "up, grid on", kCmdNudgeUp, true, 1.0f, true, nullptr,
          { 100 - snapZ, 200, 300 - snapZ, 400 }, 6, 1.0f },
        { "nudge without settings", kCmdNudgeUp, false, 1.0f, false, nullptr,
          { 100, 200, 300, 400 }, 6, 1.0f },
        { "line style", kCmdShapeLineStyle, false, 1.0f, true, nullptr,
          { 100, 200, 300, 400 }, 11, 1.0f },
        { "line style without settings", kCmdShapeLineStyle, false, 1.0f, false, nullptr,
          { 100, 200, 300, 400 }, 6, 1.0f },
        { "line width", kCmdShapeLineWidth, false, 1.0f, false, nullptr,
          { 100, 200, 300, 400 }, 6, 3.0f },
        { "offset (10, 0, 5)", kLayoutBoxesOffset, false, 1.0f, true, vector,
          { 105, 210, 305, 410 }, 6, 1.0f },
        { "offset without a vector", kLayoutBoxesOffset, false, 1.0f, false, nullptr,
          { 100, 200, 300, 400 }, 6, 1.0f },
        { "unknown command", 5999, false, 1.0f, true, nullptr, { 100, 200, 300, 400 }, 6, 1.0f },
    };
    for (const Case& c : cases) {
        FreeLayoutBoxes(gLayoutBoxes);
        // Cleared here so that the next Box starts a new list and cannot be appended to freed
        // boxes.
        gLayoutBoxes = nullptr;
        LayoutBox* selected = Box(kLayoutBoxPlanView, 100, 200, 300, 400);
        LayoutBox* unselected = Box(kLayoutBoxBitmap, 100, 200, 300, 400);
        unselected->selected = 0;
        settings_->snapToGrid = c.snap ? 1 : 0;
        settings_->snapSpacingX = 12.0f;
        settings_->snapSpacingZ = 24.0f;
        settings_->viewZoom = c.zoom;
        settings_->shapeLineStyle = 11;
        settings_->shapeLineWidth = 3;
        // Line style needs the settings passed in and does nothing on null. The line width case
        // passes null and still gets 3, so the width does not come from the argument.
        void* argument = !c.withArgument ? nullptr
            : c.argument ? const_cast<void*>(c.argument) : settings_;
        ApplyLayoutBoxCommand(c.command, argument);
        for (int i = 0; i < 4; i++) {
            // The snap steps are computed floats, so the moved box is compared with a small
            // tolerance. The unselected box must match exactly, as nothing may touch it.
            EXPECT_FLOAT_EQ(selected->rect[i], c.rect[i]) << c.name << " " << i;
            EXPECT_EQ(unselected->rect[i], unchanged[i]) << c.name;
        }
        EXPECT_EQ(selected->frameStyle, c.style) << c.name;
        EXPECT_EQ(selected->frameWidth, c.width) << c.name;
        EXPECT_EQ(unselected->frameStyle, 6) << c.name;
        EXPECT_EQ(unselected->frameWidth, 1.0f) << c.name;
    }
    settings_->viewZoom = 1.0f;
}

TEST_F(LayoutBoxesTest, NudgeLayoutBoxMovesByDirection)
{
    LayoutBox* box = Box(kLayoutBoxPlanView, 0, 0, 10, 10);
    const int16_t directions[5] = { 0, 1, 2, 3, 4 };
    // The moves add up, since the box is not reset between them: up by 3, then left, then down,
    // then right, which brings it back to its start. Direction 4 is not a direction and leaves it
    // there.
    const float expected[5][4] = { { -3, 0, 7, 10 }, { -3, -3, 7, 7 }, { 0, -3, 10, 7 },
                                   { 0, 0, 10, 10 }, { 0, 0, 10, 10 } };
    for (int i = 0; i < 5; i++) {
        NudgeLayoutBox(box, 3.0f, directions[i]);
        for (int k = 0; k < 4; k++) EXPECT_EQ(box->rect[k], expected[i][k]) << i;
    }
}

TEST_F(LayoutBoxesTest, ClearAllRemovesEveryBoxSelectedOrNot)
{
    // Unselected boxes stand at both ends with a selected one between them, so a command that took
    // only the selection would leave two behind.
    Box(kLayoutBoxPlanView, 0, 0, 10, 10)->selected = 0;
    Box(kLayoutBoxBitmap, 0, 0, 10, 10);
    Box(kLayoutBoxSpaceview, 0, 0, 10, 10)->selected = 0;
    ApplyLayoutBoxCommand(kLayoutBoxesClearAll, settings_);
    EXPECT_EQ(gLayoutBoxes, nullptr);
}

TEST_F(LayoutBoxesTest, DeselectWithoutAnOpenViewOnlyDeselects)
{
    LayoutBox* a = Box(kLayoutBoxSpaceview, 0, 0, 10, 10);
    LayoutBox* b = Box(kLayoutBoxPlanView, 0, 0, 10, 10);
    const float heading = a->viewHeading;
    // Moved away from the heading the box was created with, so a view stored by mistake would show
    // in the check below.
    settings_->cameraHeading = heading + 45.0f;
    ApplyLayoutBoxCommand(kLayoutBoxesDeselect, settings_);
    EXPECT_TRUE(Unselected(a));
    EXPECT_TRUE(Unselected(b));
    EXPECT_EQ(a->viewHeading, heading);
    EXPECT_EQ(a->imageInfo, nullptr);
}

// The box whose 3D view is open takes the design's view back and gets an
// image captured, by 8100 and by 8102 alike; the others keep theirs.
TEST_F(LayoutBoxesTest, StoringTheOpenViewTakesTheViewAndCapturesTheImage)
{
    testing_support::CaptureWindows windows;
    ASSERT_TRUE(windows.ok());
    for (int32_t command : { kLayoutBoxesStoreView, kLayoutBoxesDeselect }) {
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        LayoutBox* open = Box(kLayoutBoxSpaceview, 0, 0, 10, 10);
        LayoutBox* closed = Box(kLayoutBoxSpaceview, 0, 0, 10, 10);
        open->spaceviewOpen = 1;
        // Set after both boxes exist. A box created later would start with this camera position,
        // and the closed one could not be told from the open one.
        settings_->cameraX = 123.0f;
        settings_->renderPasses = 9;
        ApplyLayoutBoxCommand(command, settings_);
        EXPECT_EQ(open->spaceviewOpen, 0) << command;
        EXPECT_EQ(open->viewCameraX, 123.0f) << command;
        EXPECT_EQ(open->viewRenderPasses, 9) << command;
        EXPECT_TRUE(LayoutImagePaintable(open)) << command;
        EXPECT_NE(closed->viewCameraX, 123.0f) << command;
        EXPECT_EQ(closed->imageInfo, nullptr) << command;
        // This is where the two commands differ: storing keeps the selection, deselecting drops
        // it.
        EXPECT_EQ(open->selected, command == kLayoutBoxesStoreView ? 1 : 0) << command;
        // Put back for the second round, whose new boxes would otherwise begin at 123 and pass or
        // fail without any view being stored.
        settings_->cameraX = 0.0f;
    }
}

// Every value of the snapshot goes into the box and comes back out of it.
TEST_F(LayoutBoxesTest, ViewSnapshotRoundTripsThroughTheBox)
{
    LayoutBox* box = Box(kLayoutBoxSpaceview, 0, 0, 10, 10);
    // The box and this copy are both made before the values change, so neither holds any of them
    // yet.
    DesignSettings original = *settings_;
    settings_->cutAwayDepth = 11;
    settings_->cutAwayShown = 3;
    settings_->flyPitch = 21.0f;
    settings_->flyHeading = 22.0f;
    settings_->lightingValue = 4;
    settings_->renderPasses = 8;
    settings_->previewOption = 1;
    settings_->renderMode = 5;
    settings_->shadowsOn = 1;
    settings_->glassviewOn = 1;
    settings_->lightingRange = 0.4f;
    settings_->shadowQuality = 5;
    settings_->spaceviewSetting = 200;
    settings_->cameraHeading = 31.0f;
    settings_->cameraX = 32.0f;
    settings_->cameraZ = 33.0f;
    settings_->textureMode = 7;
    settings_->categoryFilter = 0x30;
    settings_->cameraMode = 2;
    settings_->otherViewZoom = 0.3f;
    // Four parts of the view live in globals outside the settings, so they are saved and put back
    // separately.
    const int32_t speed = gFieldOfViewStep;
    const float brightness = gShadeBrightness, eye = gEyeHeight, distance = gFlyAroundDistance;
    gFieldOfViewStep = 5320;
    gShadeBrightness = 1.5f;
    gEyeHeight = 70.0f;
    gFlyAroundDistance = 900.0f;
    // The whole structure is kept for comparison, so a value changed above that the snapshot does
    // not carry makes the test fail.
    const DesignSettings stored = *settings_;

    StoreViewInLayoutBox(box, settings_);
    // The names differ on the two sides: cutAwayShown goes into the cut-away direction, and
    // gFlyAroundDistance into the orbit distance.
    EXPECT_EQ(box->viewCutAwayDirection, 3);
    EXPECT_EQ(box->viewCategoryFilter, 0x30);
    EXPECT_EQ(box->viewNavigationSpeed, 5320);
    EXPECT_EQ(box->viewOrbitDistance, 900.0f);
    EXPECT_EQ(box->reservedViewShort, 0);

    *settings_ = original;
    // Everything is back at its old value before the load, so what is found afterwards can only
    // have come out of the box.
    gFieldOfViewStep = speed;
    gShadeBrightness = brightness;
    gEyeHeight = eye;
    gFlyAroundDistance = distance;
    LoadViewFromLayoutBox(box, settings_);
    EXPECT_EQ(memcmp(settings_, &stored, sizeof stored), 0);
    EXPECT_EQ(gFieldOfViewStep, 5320);
    EXPECT_EQ(gShadeBrightness, 1.5f);
    EXPECT_EQ(gEyeHeight, 70.0f);
    EXPECT_EQ(gFlyAroundDistance, 900.0f);

    // A null box or null settings must be tolerated; returning from these calls is the whole
    // check.
    StoreViewInLayoutBox(nullptr, settings_);
    LoadViewFromLayoutBox(box, nullptr);
    // Put back after the last load, as the globals would carry the test's values into the tests
    // that follow.
    gFieldOfViewStep = speed;
    gShadeBrightness = brightness;
    gEyeHeight = eye;
    gFlyAroundDistance = distance;
}

TEST_F(LayoutBoxesTest, PrintCaptureGivesEveryImageBoxItsImage)
{
    testing_support::CaptureWindows windows;
    ASSERT_TRUE(windows.ok());
    // Neither box has its 3D view open: here the kind of box decides whether it gets an image,
    // unlike the store command, which captures for the open one.
    LayoutBox* image = Box(kLayoutBoxSpaceview, 0, 0, 10, 10);
    LayoutBox* plan = Box(kLayoutBoxPlanView, 0, 0, 10, 10);
    CaptureSpaceviewBoxImages();
    EXPECT_TRUE(LayoutImagePaintable(image));
    EXPECT_EQ(plan->imageInfo, nullptr);
    // The recording flag must be zero once the capture is over.
    EXPECT_EQ(gRecordingMetafile, 0);
}

}  // namespace
