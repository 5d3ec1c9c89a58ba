// A script's double click must be one double click for the window however
// long a busy machine keeps the script's thread between its two clicks: the
// window system tells a double click by the time stamps of the two presses.
#include "support/injected_input.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <vector>

namespace {

using testing_support::InputScript;

struct SeenClick {
    UINT message;
    DWORD time;
};
std::vector<SeenClick> gClicks;

LRESULT CALLBACK ClickProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        gClicks.push_back({ message, (DWORD)GetMessageTime() });
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// SendInput waits for the low-level mouse hooks' answer, so a hook that
// sleeps on the double click's first release keeps the script's thread there
// for longer than the double-click time, as a busy machine can.
std::atomic<int> gReleasesHeld{ 0 };
std::atomic<DWORD> gHoldMilliseconds{ 0 };

LRESULT CALLBACK HoldFirstRelease(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == WM_LBUTTONUP && gReleasesHeld++ == 0)
        Sleep(gHoldMilliseconds);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(DoubleClickDesktop, AScriptsDoubleClickStaysOneWhenItsThreadIsHeldBetweenTheClicks)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = ClickProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "DoubleClickProbe";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "DoubleClickProbe", "probe",
                                  WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    SetForegroundWindow(window);
    UpdateWindow(window);
    gClicks.clear();
    gReleasesHeld = 0;
    gHoldMilliseconds = GetDoubleClickTime() + 300;

    bool ran = false;
    std::string failure;
    DWORD held = 0;
    {
        testing_support::MouseHookThread holder(HoldFirstRelease);
        ASSERT_TRUE(holder.hooked());
        InputScript script;
        script.DoubleClick(window, 60, 50).WaitUntil([] { return gClicks.size() >= 4; },
                                                     "the four clicks");
        const DWORD start = GetTickCount();
        ran = script.Run();
        held = GetTickCount() - start;
        failure = script.failure();
    }
    DestroyWindow(window);
    UnregisterClassA("DoubleClickProbe", GetModuleHandleA(nullptr));

    ASSERT_TRUE(ran) << failure;
    // The hold must have kept the script past the double-click time, or
    // the check proves nothing.
    EXPECT_GE(held, GetDoubleClickTime());
    ASSERT_EQ(4u, gClicks.size());
    const UINT expected[4] = { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP };
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i], gClicks[i].message);
        EXPECT_LT(gClicks[i].time - gClicks[0].time, GetDoubleClickTime());
    }
}

}  // namespace
