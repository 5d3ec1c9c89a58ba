// The status bar and the tool strips under load, on the real frame with a
// design window:
// - ShowBusyText and DrawBuildProgress called a million times, as a long
//   rebuild calls them (the busy text every step, the progress of a final
//   render every step), against a bare loop that reads the tick count as
//   often as they do, once a call (target: 1.5 or less);
// - repainting the frame's tool strips with their buttons, against copying
//   the same faces into the same rectangles of the same windows (target: 2
//   or less).
// Medians of several rounds after a warm-up, the two sides of a ratio in
// turn each round.
#include "bench_common.h"

#include "app/app.h"
#include "app/commands.h"
#include "panes/panes.h"
#include "view3d/view3d.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int kCalls = 1000000;
const int kRuns = 7;
const int kRepaints = 20;

volatile DWORD gSink = 0;

void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Each writer reads the tick count once a call: the bare loop reads it
// twice a step.
double TimeBareTicks()
{
    const double start = bench::Now();
    DWORD sum = 0;
    for (int i = 0; i < kCalls; i++) {
        sum += GetTickCount();
        sum ^= GetTickCount();
    }
    gSink = sum;
    return bench::Now() - start;
}

double TimeStatusWriters()
{
    ResetStatusBar();
    const double start = bench::Now();
    for (int i = 0; i < kCalls; i++) {
        ShowBusyText("Rendering");
        DrawBuildProgress(i, kCalls);
    }
    return bench::Now() - start;
}

HWND* const kStrips[] = { &gSelectToolStrip, &gShapeStrip, &gSnapStrip, &gTextStrip,
                          &gPatternStrip, &gLayoutBoxStrip };

double TimeStripRepaints()
{
    const double start = bench::Now();
    for (int n = 0; n < kRepaints; n++)
        for (HWND* strip : kStrips)
            RedrawWindow(*strip, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return bench::Now() - start;
}

// The faces each button shows, copied into its rectangle on its window.
double TimeFaceCopies()
{
    struct Copy {
        HWND window;
        HBITMAP face;
    };
    std::vector<Copy> copies;
    for (HWND* strip : kStrips)
        for (HWND b = GetWindow(*strip, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT))
            if (const ToolButton* button = (const ToolButton*)GetWindowLongPtrA(b, 0))
                copies.push_back({ b, button->bitmap });
    const double start = bench::Now();
    for (int n = 0; n < kRepaints; n++)
        for (const Copy& c : copies) {
            HDC dc = GetDC(c.window);
            BlitBitmapAt(dc, c.face, 1, 1);
            ReleaseDC(c.window, dc);
        }
    GdiFlush();
    return bench::Now() - start;
}

}  // namespace

int main()
{
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    std::string program = std::string(folder) + "sheet_bench_strips";
    CreateDirectoryA(program.c_str(), nullptr);
    for (const char* sub : { "\\Plugins", "\\Plugins\\Sheetwright", "\\Plugins\\Sheetwright\\Data",
                             "\\Plugins\\Sheetwright\\Templates" })
        CreateDirectoryA((program + sub).c_str(), nullptr);
    gAppDirectory = _strdup(program.c_str());

    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterWindowClasses(instance)) return 1;
    HWND frame = CreateWindowExA(0, "FrameClass", "Talvo! Sheetwright",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 1000,
                                 700, nullptr, nullptr, instance, nullptr);
    if (!frame) return 1;
    gFrameWindow = frame;
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    SendMessageA(frame, WM_COMMAND, kCmdNewDesign, 0);
    Pump();
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings || !gStatusBar || !gSelectToolStrip) {
        bench::PrintNote("no frame with a design window");
        return 1;
    }
    // The drawing pass of a final render with shadows.
    settings->shadowsOn = 1;
    settings->renderPasses = 8;
    gFinalQuality = 1;
    gFirstAccumPass = 0;

    TimeBareTicks();
    TimeStatusWriters();
    bench::Runs bare, writers;
    for (int run = 0; run < kRuns; run++) {
        bare.Add(TimeBareTicks());
        writers.Add(TimeStatusWriters());
    }
    gFinalQuality = 0;
    ResetStatusBar();
    bench::PrintRuns("status_bare_ticks_ms", bare);
    bench::PrintRuns("status_writers_ms", writers);
    bench::PrintRatio("status_writers_ratio", writers, bare, 1.5);

    TimeStripRepaints();
    TimeFaceCopies();
    bench::Runs repaints, copies;
    for (int run = 0; run < kRuns; run++) {
        repaints.Add(TimeStripRepaints());
        copies.Add(TimeFaceCopies());
        Pump();
    }
    bench::PrintRuns("strip_repaint_ms", repaints);
    bench::PrintRuns("face_copies_ms", copies);
    bench::PrintRatio("strip_repaint_ratio", repaints, copies, 2.0);

    if (CurrentDesignSettings()) CurrentDesignSettings()->modified = 0;
    DestroyWindow(frame);
    Pump();
    return 0;
}
