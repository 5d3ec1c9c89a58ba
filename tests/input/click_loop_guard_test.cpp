// A failed input script ends a loop of the program that waits for a click,
// as the point-input loops do (they take their input from the queue with
// IsClickOrKeyPending and give up on Escape): the test comes back and
// reports the step that failed.
#include "plan/plan.h"
#include "support/gui.h"
#include "support/injected_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::InputScript;

const UINT kStartLoop = WM_APP + 7;
bool gLoopSawEscape = false;
bool gLoopSawClick = false;

// Waits for a click or a key the way a point-input loop does.
void WaitForAClick()
{
    for (;;) {
        MSG msg;
        if (IsClickOrKeyPending(&msg)) {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                gLoopSawEscape = true;
                return;
            }
            if (msg.message == WM_LBUTTONDOWN) {
                gLoopSawClick = true;
                return;
            }
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
}

LRESULT CALLBACK LoopWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kStartLoop) {
        WaitForAClick();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(ClickLoopGuardDesktop, AFailedScriptEndsALoopWaitingForItsClick)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = LoopWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ClickLoopGuardTest";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND window = CreateWindowA("ClickLoopGuardTest", "guard", WS_POPUP | WS_VISIBLE, 10, 10, 200,
                                150, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    testing_support::Pump();

    // The loop starts inside the script's run; the click it waits for never
    // comes, because the script fails first.
    gLoopSawEscape = gLoopSawClick = false;
    PostMessageA(window, kStartLoop, 0, 0);
    InputScript script;
    script.Pause(100).WaitUntil([] { return false; }, "the click that was lost", 300);
    EXPECT_FALSE(script.Run());
    EXPECT_NE(std::string::npos, script.failure().find("the click that was lost"))
        << script.failure();
    EXPECT_TRUE(gLoopSawEscape);
    EXPECT_FALSE(gLoopSawClick);

    DestroyWindow(window);
    UnregisterClassA("ClickLoopGuardTest", wc.hInstance);
}

}  // namespace
