// Input injected through the system, global to the display (the suites
// named Desktop run alone): Escape during a redraw, the mouse buttons and
// the cursor position.
#include "plan/plan_fixture.h"

#include "view3d/view3d.h"

#include <atomic>
#include <thread>

using namespace plan_testing;

namespace {

void PressEscape()
{
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
}

class EscapeDesktop : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        gViewEye[1] = 0.0f;
        long_ = AddFloor(kFirstFloorName);
        other_ = AddFloor(kSecondFloorName);
        working_ = AddFloor(kThirdFloorName);
        design_->workingFloor = working_;
        // The first object of the long floor is the one the injecting
        // thread watches for; the others are dots along the canvas rows.
        SheetObject(kKindOpenPolyline, 0, long_, { { 0, 2 }, { 50, 2 } });
        SheetObject(kKindOpenPolyline, 0, other_, { { 0, 190 }, { 100, 190 } });
        SheetObject(kKindOpenPolyline, 0, working_, { { 0, 195 }, { 100, 195 } });
    }

    // Adds dots to the long floor until it holds `count` objects, linked at
    // its tail directly (appending one by one walks the list each time);
    // the last dot's pixel.
    POINT GrowLongFloor(int count)
    {
        DesignObject* last = long_->firstObject;
        int have = 1;
        while (last->next) {
            last = last->next;
            have++;
        }
        POINT at{};
        for (int i = have; i < count; i++) {
            at = { (LONG)(i % 1000), (LONG)(10 + (i / 1000) % 170) };
            DesignObject* dot = MakeBlackObject(kKindOpenPolyline, 0);
            if (!dot) break;
            dot->identifier = kLayoutSheetIdentifier;
            dot->planMask = kPlanLayoutSheet;
            LinkPoint(dot, (float)at.x, 0.0f, (float)at.y);
            LinkPoint(dot, (float)at.x + 1.0f, 0.0f, (float)at.y);
            dot->floor = long_;
            dot->prev = last;
            last->next = dot;
            last = dot;
        }
        return at;
    }

    FloorLayer* long_ = nullptr;
    FloorLayer* other_ = nullptr;
    FloorLayer* working_ = nullptr;
};

TEST_F(EscapeDesktop, AnEscapePressedBeforeTheRedrawDoesNotCancelIt)
{
    PressEscape();
    DibCanvas canvas(1000, 200);
    DrawAllFloors(canvas.dc(), design_->firstLayer, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(canvas.At(10, 2), Inactive());
    EXPECT_EQ(canvas.At(10, 190), Inactive());
    EXPECT_EQ(canvas.At(10, 195), Foreground());
}

TEST_F(EscapeDesktop, AnEscapeDuringTheRedrawStopsTheOtherFloorsButTheWorkingFloorIsDrawn)
{
    // The key must arrive while the long floor is being drawn; on a busy
    // machine the injecting thread may come too late, so the floor grows
    // until one run is cut short.
    bool cut = false;
    for (int count = 50000; count <= 1600000 && !cut; count *= 2) {
        POINT last = GrowLongFloor(count);
        DibCanvas canvas(1000, 200);
        const uint32_t* watched = nullptr;
        {
            // The thread reads the DIB's memory directly: the watched pixel
            // turns from white when the first object is drawn.
            GdiFlush();
            BITMAP bm{};
            GetObjectA(GetCurrentObject(canvas.dc(), OBJ_BITMAP), sizeof bm, &bm);
            watched = static_cast<const uint32_t*>(bm.bmBits) + 2 * 1000 + 10;
        }
        std::atomic<bool> stop(false), pressed(false);
        std::thread injector([&] {
            DWORD start = GetTickCount();
            while (!stop && GetTickCount() - start < 20000) {
                if ((*watched & 0xFFFFFF) != 0xFFFFFF) {
                    PressEscape();
                    pressed = true;
                    return;
                }
                Sleep(0);
            }
        });
        DrawAllFloors(canvas.dc(), design_->firstLayer, nullptr, kDrawAll, nullptr);
        stop = true;
        injector.join();
        ASSERT_TRUE(pressed) << "the redraw never drew the watched object";
        if (canvas.At(last.x, last.y) != RGB(255, 255, 255)) {
            // Too late: the long floor was drawn whole. Clear the key's
            // state and try a longer floor.
            GetAsyncKeyState(VK_ESCAPE);
            continue;
        }
        cut = true;
        EXPECT_EQ(canvas.At(10, 190), RGB(255, 255, 255)) << "the other floor was skipped";
        EXPECT_EQ(canvas.At(10, 195), Foreground()) << "the working floor is drawn";
    }
    EXPECT_TRUE(cut);
}

TEST(MouseButtonsDesktop, BothButtonsDownReportTheLeftButtonsValue)
{
    // Away from the windows that other tests open at the screen's top left.
    SetCursorPos(1270, 1015);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    EXPECT_EQ(MouseButtonsDown(), 32769);
    EXPECT_TRUE(IsLeftButtonDown());
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_EQ(MouseButtonsDown(), 1);
    EXPECT_FALSE(IsLeftButtonDown());
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    EXPECT_EQ(MouseButtonsDown(), 0);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(CursorPositionDesktop, IsReadInTheWindowsLogicalUnits)
{
    HWND window = MakeOwnDCWindow(200, 100, WS_POPUP | WS_VISIBLE, 900, 700);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    SetWindowOrgEx(dc, -500, 40, nullptr);
    ReleaseDC(window, dc);
    POINT corner = { 0, 0 };
    ClientToScreen(window, &corner);
    SetCursorPos(corner.x + 30, corner.y + 20);
    POINT p{};
    EXPECT_EQ(CursorInWindowUnits(window, &p), -470);
    EXPECT_EQ(p.y, 60);
    HWND saved = gPlanWindow;
    gPlanWindow = window;
    POINT q{};
    CursorInPlanUnits(&q);
    gPlanWindow = saved;
    EXPECT_EQ(q.x, -470);
    EXPECT_EQ(CursorInWindowUnits(nullptr, &p), 0);
    DestroyWindow(window);
}

TEST(RightButton, QueuedRightButtonMessagesOfTheRenderWindowAreDropped)
{
    HWND render = MakeOwnDCWindow(10, 10);
    ASSERT_NE(render, nullptr);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    HWND saved = gRenderWindow;
    gRenderWindow = render;
    PostMessageA(render, WM_RBUTTONDOWN, 0, 0);
    PostMessageA(render, WM_KEYDOWN, 'Q', 0);
    PostMessageA(render, WM_RBUTTONUP, 0, 0);
    EXPECT_FALSE(IsRightButtonDown());
    gRenderWindow = saved;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_KEYDOWN);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(render);
}

}  // namespace
