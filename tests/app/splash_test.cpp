// The splash dialogs on a template of the test and BMP pictures written by
// it; a second thread watches the picture appear and ends the dialogs that
// wait for a mouse press.
#include <gtest/gtest.h>

#include "app/app.h"
#include "support/testing.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::TempDir;

const DWORD kWaitLimit = 20000;

// An 8 x 8 picture of one colour, 24 bits, bottom-up.
std::vector<uint8_t> SolidBmp(COLORREF colour)
{
    const int side = 8, row = side * 3;
    std::vector<uint8_t> bytes(54 + row * side, 0);
    auto put32 = [&](size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, (uint32_t)bytes.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, side);
    put32(22, side);
    bytes[26] = 1;
    bytes[28] = 24;
    for (int i = 0; i < side * side; i++) {
        bytes[54 + i * 3] = GetBValue(colour);
        bytes[54 + i * 3 + 1] = GetGValue(colour);
        bytes[54 + i * 3 + 2] = GetRValue(colour);
    }
    return bytes;
}

// A popup dialog without controls, in memory.
std::vector<WORD> SplashTemplate()
{
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
    DLGTEMPLATE* t = reinterpret_cast<DLGTEMPLATE*>(words.data());
    t->style = WS_POPUP | WS_VISIBLE | WS_BORDER;
    t->cx = 100;
    t->cy = 60;
    return words;   // no menu, the dialog class, no title
}

struct Watch {
    std::atomic<bool> found{ false };
    std::atomic<bool> painted{ false };
    RECT rect = {};
};

HWND FindThreadDialog(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM parameter) -> BOOL {
            char className[16] = "";
            GetClassNameA(window, className, sizeof className);
            if (strcmp(className, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(parameter) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Waits for the dialog of the thread and for the picture's colour at its
// client corner, then sends `press` (0 for none).
void WatchSplash(DWORD thread, COLORREF colour, UINT press, Watch* watch)
{
    const DWORD start = GetTickCount();
    HWND dialog = nullptr;
    while (!dialog && GetTickCount() - start < kWaitLimit) {
        dialog = FindThreadDialog(thread);
        if (!dialog) Sleep(20);
    }
    if (!dialog) return;
    watch->found = true;
    GetWindowRect(dialog, &watch->rect);
    while (!watch->painted && GetTickCount() - start < kWaitLimit && IsWindow(dialog)) {
        if (HDC dc = GetDC(dialog)) {
            watch->painted = GetPixel(dc, 3, 3) == colour;
            ReleaseDC(dialog, dc);
        }
        if (!watch->painted) Sleep(20);
    }
    if (press) PostMessageA(dialog, press, 0, MAKELPARAM(5, 5));
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = gAppDirectory;
        gAppDirectory = strdup(dir_.path().c_str());
    }
    void TearDown() override
    {
        free(gAppDirectory);
        gAppDirectory = saved_;
    }

    TempDir dir_;
    char* saved_ = nullptr;
};

// The two splashes that wait for a press show their own picture, centred at
// 506 x 356, and end with OK on a left or a right press.
TEST_F(SplashTest, PressEndsThePictureDialogsWithOk)
{
    ASSERT_TRUE(testing_support::WriteFileBytes(dir_.file("T!DC.TSI"), SolidBmp(RGB(255, 0, 0))));
    ASSERT_TRUE(testing_support::WriteFileBytes(dir_.file("T!.SID"), SolidBmp(RGB(0, 0, 255))));
    const std::vector<WORD> words = SplashTemplate();
    struct Case {
        DLGPROC proc;
        COLORREF colour;
        UINT press;
    } cases[] = { { SplashDlgProc, RGB(255, 0, 0), WM_LBUTTONDOWN },
                  { SecondSplashDlgProc, RGB(0, 0, 255), WM_RBUTTONDOWN } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        Watch watch;
        std::thread watcher(WatchSplash, GetCurrentThreadId(), c.colour, c.press, &watch);
        const INT_PTR result = DialogBoxIndirectParamA(
            GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
            nullptr, c.proc, 0);
        watcher.join();
        ASSERT_TRUE(watch.found);
        EXPECT_EQ(IDOK, result);
        EXPECT_TRUE(watch.painted);
        EXPECT_EQ(506, watch.rect.right - watch.rect.left);
        EXPECT_EQ(356, watch.rect.bottom - watch.rect.top);
        EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 506) / 2, watch.rect.left);
        EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - 356) / 2, watch.rect.top);
    }
}

// The timed splash shows its picture for three seconds and ends with 0.
TEST_F(SplashTest, TimedSplashEndsAfterThreeSeconds)
{
    ASSERT_TRUE(testing_support::WriteFileBytes(dir_.file("T!DC.TSI"), SolidBmp(RGB(0, 255, 0))));
    const std::vector<WORD> words = SplashTemplate();
    Watch watch;
    std::thread watcher(WatchSplash, GetCurrentThreadId(), RGB(0, 255, 0), 0u, &watch);
    const DWORD start = GetTickCount();
    const INT_PTR result = DialogBoxIndirectParamA(
        GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()), nullptr,
        TimedSplashDlgProc, 0);
    const DWORD shown = GetTickCount() - start;
    watcher.join();
    EXPECT_EQ(0, result);
    EXPECT_TRUE(watch.found);
    EXPECT_TRUE(watch.painted);
    EXPECT_GE(shown, 3000u);
    EXPECT_LT(shown, 15000u);
}

// The scaled copy is monochrome and sized by the display's character cell;
// the source is deleted and the picture keeps its halves.
TEST_F(SplashTest, MonochromeBitmapScalesByTheCharacterSize)
{
    // Left half black, right half white: 16 x 8, two bytes per row.
    std::vector<uint8_t> bits(8 * 2);
    for (size_t row = 0; row < 8; row++) {
        bits[row * 2] = 0x00;
        bits[row * 2 + 1] = 0xFF;
    }
    HBITMAP source = CreateBitmap(16, 8, 1, 1, bits.data());
    ASSERT_NE(nullptr, source);
    HDC screen = GetDC(nullptr);
    TEXTMETRICA metrics = {};
    HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    const int width = 16 * metrics.tmAveCharWidth / 4;
    const int height = 8 * metrics.tmHeight / 8;

    HBITMAP scaled = ScaleMonochromeBitmap(source);
    ASSERT_NE(nullptr, scaled);
    BITMAP info = {};
    EXPECT_EQ(0, GetObjectA(source, sizeof info, &info));
    ASSERT_NE(0, GetObjectA(scaled, sizeof info, &info));
    EXPECT_EQ(width, info.bmWidth);
    EXPECT_EQ(height, info.bmHeight);
    EXPECT_EQ(1, info.bmBitsPixel);
    EXPECT_EQ(0, info.bmWidthBytes % 2);

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, scaled);
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 0, 0));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, width - 1, height - 1));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(scaled);
    EXPECT_EQ(nullptr, ScaleMonochromeBitmap(nullptr));
}

}  // namespace
