// The snap strip on the real frame: its nine buttons with their records and
// faces, a click choosing a mode for one gesture, a double click keeping
// it, Tab stepping through the modes, the fall-back to no snap, the
// question without a design; and under real input, clicks on the strip and
// drags of the plan view box tool whose corners the snap and the grid
// place.
#include "app/plan_test_fixture.h"

#include "input_fixture.h"
#include "dialogs/dialogs.h"
#include "layout/layout.h"
#include "panes/panes.h"
#include "support/dialog_driver.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "ui/ui.h"

#include <string>

namespace {

using namespace frame_testing;
using testing_support::BoxAnswerer;
using testing_support::InputScript;
using testing_support::ScreenImage;

class SnapStripTest : public PlanTest {
protected:
    void TearDown() override
    {
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        gSnapModeSticky = 0;
        PlanTest::TearDown();
    }

    // The button of a mode: control id 500 + 4 x (mode - 500).
    static HWND Button(int16_t mode) { return GetDlgItem(gSnapStrip, 500 + 4 * (mode - 500)); }

    static void Click(int16_t mode) { SendMessageA(Button(mode), WM_LBUTTONDOWN, MK_LBUTTON, 0); }
    static void DoubleClick(int16_t mode)
    {
        Click(mode);
        SendMessageA(Button(mode), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    }

    // The colour of the face's background as DrawSnapButton copies it.
    static COLORREF FaceBackground(int16_t mode)
    {
        HWND button = Button(mode);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 21, 23);
        HGDIOBJ old = SelectObject(memory, bitmap);
        DrawSnapButton(memory, (const ToolButton*)GetWindowLongPtrA(button, 0), button);
        const COLORREF colour = GetPixel(memory, 3, 3);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return colour;
    }
};

const COLORREF kOneShotFace = RGB(255, 255, 255);
const COLORREF kKeptFace = RGB(255, 236, 150);

TEST_F(SnapStripTest, TheStripHoldsNineButtonsWithNoSnapCurrent)
{
    int j = 0;
    for (HWND b = GetWindow(gSnapStrip, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT), j++) {
        char name[32] = "";
        GetClassNameA(b, name, sizeof name);
        EXPECT_STREQ("SnapPaneClass", name);
        EXPECT_EQ(500 + 4 * j, GetDlgCtrlID(b));
        const ToolButton* record = (const ToolButton*)GetWindowLongPtrA(b, 0);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(500 + j, record->toolId);
        BITMAP info = {};
        ASSERT_TRUE(GetObjectA(record->bitmap, sizeof info, &info));
        EXPECT_EQ(19, info.bmWidth);
        EXPECT_EQ(21, info.bmHeight);
    }
    EXPECT_EQ(9, j);
    EXPECT_EQ(Button(kSnapNone), gCurrentSnapButton);
    EXPECT_EQ(kSnapNone, gSnapMode);
    // The chosen faces exist for every button, the kept one for 509 too.
    HINSTANCE module = gResourceInstance ? gResourceInstance : GetModuleHandleA(nullptr);
    for (int id = 500; id <= 3609; id++) {
        if (!((id <= 508) || (id >= 2500 && id <= 2508) || id >= 3600)) continue;
        HBITMAP face = (HBITMAP)LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP,
                                           0, 0, LR_LOADMAP3DCOLORS);
        EXPECT_NE(nullptr, face) << id;
        DeleteObject(face);
    }
}

TEST_F(SnapStripTest, AClickChoosesForOneGestureADoubleClickKeepsIt)
{
    const COLORREF plain = FaceBackground(kSnapSegmentCenter);
    Click(kSnapSegmentCenter);
    EXPECT_EQ(kSnapSegmentCenter, gSnapMode);
    EXPECT_EQ(Button(kSnapSegmentCenter), gCurrentSnapButton);
    EXPECT_EQ(Button(kSnapSegmentCenter), gHoverButton);
    EXPECT_EQ(0, gSnapModeSticky);
    EXPECT_EQ(kOneShotFace, FaceBackground(kSnapSegmentCenter));
    EXPECT_EQ(plain, FaceBackground(kSnapNone));
    EXPECT_NE(kOneShotFace, plain);

    SendMessageA(Button(kSnapSegmentCenter), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_EQ(1, gSnapModeSticky);
    EXPECT_EQ(kKeptFace, FaceBackground(kSnapSegmentCenter));
    // A click on the kept button changes nothing, not even the kept flag.
    Click(kSnapSegmentCenter);
    EXPECT_EQ(1, gSnapModeSticky);
    // Another button's click chooses it for one gesture.
    Click(kSnapIntersection);
    EXPECT_EQ(kSnapIntersection, gSnapMode);
    EXPECT_EQ(0, gSnapModeSticky);
    EXPECT_EQ(plain, FaceBackground(kSnapSegmentCenter));
}

TEST_F(SnapStripTest, TabStepsThroughTheModesAndWrapsAfterTheLast)
{
    // The offset modes ask for their offset when chosen: OK takes any
    // length, 0 and negative ones too; Cancel keeps it.
    const float savedOffset = gSnapSegmentOffset;
    gSnapSegmentOffset = 12.0f;
    testing_support::DialogDriver offset("Snap to Segment-Offset");
    offset.Look().SetText(6, "-18").Ok();
    ASSERT_TRUE(offset.Run([&] { Click(kSnapSegmentOffset); })) << offset.failure();
    EXPECT_EQ(6, offset.Seen().focusId);
    EXPECT_FLOAT_EQ(-18.0f, gSnapSegmentOffset);
    testing_support::DialogDriver kept("Snap to Segment-Offset");
    kept.SetText(6, "0").Cancel();
    ASSERT_TRUE(kept.Run([&] { Click(kSnapSegmentOffset); })) << kept.failure();
    EXPECT_FLOAT_EQ(-18.0f, gSnapSegmentOffset);
    gSnapSegmentOffset = savedOffset;
    gSnapKeyboardFlag = 0;
    EXPECT_FALSE(CycleSnapMode());
    EXPECT_EQ(kSnapSegmentOffset, gSnapMode);
    gSnapKeyboardFlag = 1;
    EXPECT_TRUE(CycleSnapMode());
    EXPECT_EQ(kSnapOnSegment, gSnapMode);
    EXPECT_EQ(Button(kSnapOnSegment), gCurrentSnapButton);
    EXPECT_TRUE(CycleSnapMode());
    EXPECT_EQ(kSnapNone, gSnapMode);
    EXPECT_EQ(Button(kSnapNone), gCurrentSnapButton);
    for (int16_t mode = kSnapEndpoint; mode <= kSnapOnSegment; mode++) {
        EXPECT_TRUE(CycleSnapMode());
        EXPECT_EQ(mode, gSnapMode);
        EXPECT_EQ(Button(mode), gCurrentSnapButton);
    }
    // The design window's Tab does the same.
    HandleDesignKey(VK_TAB, 0);
    EXPECT_EQ(kSnapNone, gSnapMode);
}

TEST_F(SnapStripTest, OneShotModesAndTheStoredPointFallBackToNoSnap)
{
    Click(kSnapObjectCenter);
    ResetSnapModeToNone();
    EXPECT_EQ(kSnapNone, gSnapMode);
    EXPECT_EQ(Button(kSnapNone), gCurrentSnapButton);

    DoubleClick(kSnapObjectCenter);
    ResetSnapModeToNone();
    EXPECT_EQ(kSnapObjectCenter, gSnapMode);

    // The stored point has no button: it falls back even when kept.
    gSnapMode = kSnapStoredPoint;
    ResetSnapModeToNone();
    EXPECT_EQ(kSnapNone, gSnapMode);
    EXPECT_EQ(Button(kSnapNone), gCurrentSnapButton);
}

TEST_F(SnapStripTest, WithoutADesignAClickAsksForOne)
{
    const std::string question =
        "No design windows are open.  To use these tools, you must either open an existing "
        "design, or create a new design window.  Would you like to create a new design window?";
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    {
        BoxAnswerer answerer(IDNO);
        Click(kSnapEndpoint);
        ASSERT_EQ(1u, answerer.Count());
        EXPECT_EQ(question, answerer.Boxes()[0].text);
        EXPECT_EQ(std::string(gCaption), answerer.Boxes()[0].caption);
        EXPECT_EQ(frame_, answerer.Boxes()[0].owner);
    }
    EXPECT_EQ(kSnapNone, gSnapMode);
    EXPECT_EQ(nullptr, gCurrentDesign);
    {
        BoxAnswerer answerer(IDYES);
        Click(kSnapEndpoint);
        EXPECT_EQ(1u, answerer.Count());
    }
    Pump();
    // A new design window was opened; the mode is chosen with the next click.
    EXPECT_NE(nullptr, gCurrentDesign);
    EXPECT_NE(design, gCurrentDesign);
    EXPECT_EQ(kSnapNone, gSnapMode);
}

// ---- real input ------------------------------------------------------------------

class SnapStripDesktop : public SnapStripTest {
protected:
    // A line of the layout sheet from (x1, z1) to (x2, z2).
    DesignObject* AddLine(float x1, float z1, float x2, float z2)
    {
        DesignObject* line = NewSheetObject(kKindOpenPolyline, 0);
        if (!line) return nullptr;
        AddPoint(line, x1, z1);
        AddPoint(line, x2, z2);
        AddObjectToLayer(line, design_->workingFloor);
        UpdateObjectBounds(line);
        return line;
    }

    static LayoutBox* LastBox()
    {
        LayoutBox* box = gLayoutBoxes;
        while (box && box->next) box = box->next;
        return box;
    }

    // The colour of a button's face on the screen.
    static COLORREF OnScreen(int16_t mode)
    {
        ScreenImage image;
        if (!image.Capture(Button(mode))) return CLR_INVALID;
        return image.Colour(3, 3);
    }
};

TEST_F(SnapStripDesktop, ClicksOnTheStripChooseAndKeepModesAndTheBoxToolsCornersSnap)
{
    AddLine(100, 100, 300, 100);
    AddLine(400, 300, 500, 300);
    InvalidatePlanView();
    Pump();
    gCurrentTool = 8000;   // plan view box
    const COLORREF plain = OnScreen(kSnapEndpoint);

    // A click: Snap to Endpoint for one gesture, its face shown chosen.
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.LeftClick(Button(kSnapEndpoint), 10, 11);
        ASSERT_TRUE(script.Run()) << script.failure();
    }
    ASSERT_EQ(kSnapEndpoint, gSnapMode);
    EXPECT_EQ(0, gSnapModeSticky);
    EXPECT_EQ(kOneShotFace, OnScreen(kSnapEndpoint));

    // The press snaps to the line's end; the first step drops the mode, so
    // the release lies on the grid.
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, 103, 98)
            .LeftDown()
            .WaitForCapture(plan_)
            .MoveTo(plan_, 180, 140)
            .WaitUntil([] { return gSnapMode == kSnapNone; }, "the one-shot mode to end", 20000)
            .MoveTo(plan_, 251, 181)
            .WaitUntil([] { return gGestureTrack.current[0] == 250.0f; }, "the last drag step",
                       20000)
            .LeftUp()
            .WaitForNoCapture();
        ASSERT_TRUE(script.Run()) << script.failure();
    }
    LayoutBox* box = LastBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(100.0f, box->rect[kBoxLeft]);
    EXPECT_EQ(100.0f, box->rect[kBoxTop]);
    EXPECT_EQ(250.0f, box->rect[kBoxRight]);
    EXPECT_EQ(180.0f, box->rect[kBoxBottom]);
    EXPECT_EQ(plain, OnScreen(kSnapEndpoint));

    // A double click keeps it: both corners snap to line ends.
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.DoubleClick(Button(kSnapEndpoint), 10, 11);
        ASSERT_TRUE(script.Run()) << script.failure();
    }
    ASSERT_EQ(kSnapEndpoint, gSnapMode);
    ASSERT_EQ(1, gSnapModeSticky);
    EXPECT_EQ(kKeptFace, OnScreen(kSnapEndpoint));
    gCurrentTool = 8000;
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, 297, 103)
            .LeftDown()
            .WaitForCapture(plan_)
            .MoveTo(plan_, 400, 200)
            .MoveTo(plan_, 496, 302)
            .WaitUntil([] { return gGestureTrack.current[0] == 500.0f; }, "the snapped drag step",
                       20000)
            .LeftUp()
            .WaitForNoCapture();
        ASSERT_TRUE(script.Run()) << script.failure();
    }
    box = LastBox();
    EXPECT_EQ(300.0f, box->rect[kBoxLeft]);
    EXPECT_EQ(100.0f, box->rect[kBoxTop]);
    EXPECT_EQ(500.0f, box->rect[kBoxRight]);
    EXPECT_EQ(300.0f, box->rect[kBoxBottom]);
    EXPECT_EQ(kSnapEndpoint, gSnapMode);

    // Tab during a drag steps the kept mode on.
    gCurrentTool = 8000;
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, 600, 400)
            .LeftDown()
            .WaitForCapture(plan_)
            .MoveTo(plan_, 640, 430)
            .Key(VK_TAB)
            .MoveTo(plan_, 650, 440)
            .WaitUntil([] { return gSnapMode == kSnapSegmentCenter; }, "Tab to step the mode",
                       20000)
            .LeftUp()
            .WaitForNoCapture();
        ASSERT_TRUE(script.Run()) << script.failure();
    }
    EXPECT_EQ(1, gSnapModeSticky);
    EXPECT_EQ(kKeptFace, OnScreen(kSnapSegmentCenter));
}

}  // namespace
