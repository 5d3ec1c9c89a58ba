// Drag loops poll the button state and the cursor without looking at their
// message queue: the loop must see the button go up and the cursor move,
// and a message posted to the thread meanwhile must still be there after it.
#include "support/injected_input.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <vector>

namespace {

using testing_support::InputScript;

struct PollRecord {
    int button = VK_LBUTTON;
    bool releaseSeen = false;
    std::vector<POINT> cursor;       // client points, each change once
    int postedSeenAfter = 0;         // WM_APP messages handled after the loop
    bool inLoop = false;
};
PollRecord gPoll;

// A press runs the loop in the window's own message handling, as the plan's
// drag loops do; it gives up after ten seconds so that a lost release
// cannot hang the run.
LRESULT CALLBACK PollProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        SetCapture(window);
        gPoll.inLoop = true;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 10000) {
            if (!(GetAsyncKeyState(gPoll.button) & 0x8000)) {
                gPoll.releaseSeen = true;
                break;
            }
            POINT point;
            GetCursorPos(&point);
            ScreenToClient(window, &point);
            if (gPoll.cursor.empty() || gPoll.cursor.back().x != point.x
                || gPoll.cursor.back().y != point.y)
                gPoll.cursor.push_back(point);
        }
        gPoll.inLoop = false;
        ReleaseCapture();
        return 0;
    }
    if (message == WM_APP) {
        if (!gPoll.inLoop) gPoll.postedSeenAfter++;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class InputPollingTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = PollProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = "InputPollingProbe";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(WS_EX_TOPMOST, "InputPollingProbe", "probe", WS_POPUP | WS_VISIBLE,
                                  40, 40, 300, 200, nullptr, nullptr, windowClass.hInstance,
                                  nullptr);
        ASSERT_NE(nullptr, window_);
        SetForegroundWindow(window_);
        UpdateWindow(window_);
        gPoll = PollRecord();
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        UnregisterClassA("InputPollingProbe", GetModuleHandleA(nullptr));
    }
    HWND window_ = nullptr;
};

TEST_P(InputPollingTest, LoopWithoutQueueSeesMovesAndReleaseAndLosesNoPostedMessage)
{
    const bool left = GetParam() == VK_LBUTTON;
    gPoll.button = GetParam();
    HWND window = window_;
    InputScript script;
    script.MoveTo(window, 20, 20);
    if (left) script.LeftDown();
    else script.RightDown();
    script.WaitForCapture(window)
        .WaitUntil([window] { return PostMessageA(window, WM_APP, 0, 0) != 0; },
                   "a message posted during the drag")
        .MoveTo(window, 60, 40)
        .Pause(30)
        .MoveTo(window, 100, 70)
        .Pause(30);
    if (left) script.LeftUp();
    else script.RightUp();
    script.WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();

    EXPECT_TRUE(gPoll.releaseSeen);
    ASSERT_FALSE(gPoll.cursor.empty());
    EXPECT_EQ(20, gPoll.cursor.front().x);
    EXPECT_EQ(20, gPoll.cursor.front().y);
    EXPECT_EQ(100, gPoll.cursor.back().x);
    EXPECT_EQ(70, gPoll.cursor.back().y);
    EXPECT_EQ(1, gPoll.postedSeenAfter);
}

INSTANTIATE_TEST_SUITE_P(Buttons, InputPollingTest, ::testing::Values(VK_LBUTTON, VK_RBUTTON));

}  // namespace
