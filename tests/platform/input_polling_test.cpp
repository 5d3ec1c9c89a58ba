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
// The last client point the loop recorded, packed as MAKELONG(x, y), so that
// the script's thread can wait for the loop to have seen a point.
std::atomic<LONG> gPollSeen{ -1 };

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
                || gPoll.cursor.back().y != point.y) {
                gPoll.cursor.push_back(point);
                gPollSeen = MAKELONG(point.x, point.y);
            }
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

class InputPollingDesktop : public ::testing::TestWithParam<int> {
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
        gPollSeen = -1;
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        UnregisterClassA("InputPollingProbe", GetModuleHandleA(nullptr));
    }
    HWND window_ = nullptr;
};

TEST_P(InputPollingDesktop, LoopWithoutQueueSeesMovesAndReleaseAndLosesNoPostedMessage)
{
    const bool left = GetParam() == VK_LBUTTON;
    gPoll.button = GetParam();
    HWND window = window_;
    InputScript script;
    script.MoveTo(window, 20, 20);
    if (left) script.LeftDown();
    else script.RightDown();
    // Each point is waited for until the loop has recorded it: the loop
    // takes its first look only some time after the capture, and a release
    // that comes before it looks again ends it without the last point.
    auto seen = [](int x, int y) {
        return [x, y] { return gPollSeen == MAKELONG(x, y); };
    };
    script.WaitForCapture(window)
        .WaitUntil(seen(20, 20), "the loop to see the press point")
        .WaitUntil([window] { return PostMessageA(window, WM_APP, 0, 0) != 0; },
                   "a message posted during the drag")
        .MoveTo(window, 60, 40)
        .WaitUntil(seen(60, 40), "the loop to see the first move")
        .MoveTo(window, 100, 70)
        .WaitUntil(seen(100, 70), "the loop to see the second move");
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

INSTANTIATE_TEST_SUITE_P(Buttons, InputPollingDesktop, ::testing::Values(VK_LBUTTON, VK_RBUTTON));

}  // namespace
