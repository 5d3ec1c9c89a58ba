// The real frame with a design window, for the tool strips, the status bar
// and the pattern strip: the commands the frame gets recorded (those that
// would open a dialog or start a 3D navigation kept from it), faces drawn
// into memory to compare them, and the pixels of a window as drawn.
#ifndef SHEET_TESTS_PANES_STRIP_FIXTURE_H
#define SHEET_TESTS_PANES_STRIP_FIXTURE_H

#include "app/plan_test_fixture.h"

#include "panes/panes.h"
#include "support/screen_image.h"

#include <functional>
#include <set>
#include <vector>

namespace strip_testing {

// A picture drawn into a memory device context of 32-bit pixels.
class Drawn {
public:
    Drawn(int width, int height, const std::function<void(HDC)>& draw, COLORREF fill)
        : width_(width), height_(height), pixels_((size_t)width * height)
    {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        RECT all = { 0, 0, width, height };
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(memory, &all, brush);
        DeleteObject(brush);
        draw(memory);
        GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        for (size_t i = 0; i < pixels_.size(); i++)
            pixels_[i] = RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    COLORREF At(int x, int y) const { return pixels_[(size_t)y * width_ + x]; }
    bool operator==(const Drawn& other) const { return pixels_ == other.pixels_; }
    int Count(COLORREF colour) const
    {
        int n = 0;
        for (COLORREF p : pixels_) n += p == colour;
        return n;
    }

private:
    int width_, height_;
    std::vector<COLORREF> pixels_;
};

// A bitmap of the program's resources copied at (1, 1), as a face is.
inline Drawn Face(int id, int width, int height)
{
    return Drawn(width, height, [id](HDC dc) {
        HBITMAP bitmap = (HBITMAP)LoadImageA(gResourceInstance ? gResourceInstance
                                                               : GetModuleHandleA(nullptr),
                                             MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                             LR_LOADMAP3DCOLORS);
        if (!bitmap) return;
        BlitBitmapAt(dc, bitmap, 1, 1);
        DeleteObject(bitmap);
    }, RGB(1, 2, 3));
}

// The face a button paints now.
inline Drawn ButtonFace(HWND button, int width, int height)
{
    return Drawn(width, height, [button](HDC dc) {
        DrawToolButtonBitmap(dc, (const ToolButton*)GetWindowLongPtrA(button, 0), button);
    }, RGB(1, 2, 3));
}

const COLORREF kNothing = RGB(1, 2, 3);

// The entry windows of a list (the library pane, the tool-variant list) in
// their order, an entry's record, its rectangle in the list's client
// coordinates and the list's client height.
inline std::vector<HWND> ListEntries(HWND list)
{
    std::vector<HWND> entries;
    for (HWND child = GetWindow(list, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        entries.push_back(child);
    return entries;
}
inline const LibraryEntry* EntryRecord(HWND entry)
{
    return (const LibraryEntry*)GetWindowLongPtrA(entry, 0);
}
inline RECT EntryPlace(HWND entry, HWND list)
{
    RECT r;
    GetWindowRect(entry, &r);
    MapWindowPoints(nullptr, list, (POINT*)&r, 2);
    return r;
}
inline int ListClientHeight(HWND list)
{
    RECT client;
    GetClientRect(list, &client);
    return client.bottom;
}

class StripTest : public frame_testing::PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        if (HasFatalFailure()) return;
        Commands().clear();
        Kept() = { 5189, 5190, 5231, 5253, 5272, 5285, 5286, 5325, 5257, 5258, 5259, 5260 };
        original_ = (WNDPROC)SetWindowLongPtrA(frame_, GWLP_WNDPROC, (LONG_PTR)&Recorder);
        Original() = original_;
        gHoverEnabled = 1;
        // The program's cursors, as start-up loads them (the frame's end
        // destroys them).
        LoadProgramCursors(frame_testing::Instance());
        // The design window's activation holds back the first hint.
        gSkipStatusHint = 0;
    }
    void TearDown() override
    {
        if (frame_ && original_) SetWindowLongPtrA(frame_, GWLP_WNDPROC, (LONG_PTR)original_);
        gLibraryCaptionPressed = 0;
        gHoverEnabled = 0;
        gSkipStatusHint = 0;
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        PlanTest::TearDown();
    }

    // The commands the frame got since the test began, in order.
    static std::vector<int>& Commands()
    {
        static std::vector<int> commands;
        return commands;
    }

    // A press of the left button on a button, as its window gets it (the
    // mouse buttons are up, so a push button counts as released inside).
    static void Click(HWND button) { SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, 0); }
    static void DoubleClick(HWND button)
    {
        Click(button);
        SendMessageA(button, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    }
    static void Hover(HWND button) { SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); }

    static HWND Button(HWND strip, int16_t tool) { return FindToolButton(strip, tool); }

    static HCURSOR PlanCursor() { return (HCURSOR)GetClassLongPtrA(gPlanWindow, GCLP_HCURSOR); }

private:
    // The commands that would open a dialog or start a navigation are
    // recorded and kept from the frame.
    static std::set<int>& Kept()
    {
        static std::set<int> kept;
        return kept;
    }
    static WNDPROC& Original()
    {
        static WNDPROC original = nullptr;
        return original;
    }
    static LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND) {
            Commands().push_back(LOWORD(wParam));
            if (Kept().count(LOWORD(wParam))) return 0;
        }
        return CallWindowProcA(Original(), window, message, wParam, lParam);
    }

    WNDPROC original_ = nullptr;
};

}  // namespace strip_testing

#endif
