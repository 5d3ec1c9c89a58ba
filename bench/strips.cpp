// The status bar and the tool strips under load, on the real frame with a
// design window:
// - ShowBusyText and DrawBuildProgress called a million times, as a long
//   rebuild calls them (the busy text every step, the progress of a final
//   render every step), against a bare loop that reads the tick count as
//   often as they do, once a call (target: 1.5 or less);
// - repainting the frame's tool strips with their buttons, as an uncovered
//   frame gets them, against copying the same faces into the same
//   rectangles of the same windows, each through its own window's context
//   (target: 2 or less). The baseline takes each button's own context, not
//   one of the strip, because the buttons are windows of their own: any
//   drawing of a face, painted or not, must get its window's context.
// Medians of several rounds after a warm-up, the two sides of a ratio in
// turn each round.
#include "bench_common.h"

#include "app/app.h"
#include "ui/commands.h"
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
// The strips' rounds are short and the machine is shared: more of them.
const int kStripRuns = 15;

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

// One repaint of the strips as an uncovered frame gets it: every strip with
// its buttons invalidated and erased, and painted at once.
void RepaintStrips()
{
    for (HWND* strip : kStrips)
        RedrawWindow(*strip, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The faces each button shows, each copied into its rectangle on the
// button's own window, through the button's context as any drawing outside
// a paint gets it.
struct FaceCopy {
    HWND window;
    HBITMAP face;
};

std::vector<FaceCopy> FaceCopies()
{
    std::vector<FaceCopy> copies;
    for (HWND* strip : kStrips)
        for (HWND b = GetWindow(*strip, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT))
            if (const ToolButton* button = (const ToolButton*)GetWindowLongPtrA(b, 0))
                copies.push_back({ b, button->bitmap });
    return copies;
}

void CopyFaces(const std::vector<FaceCopy>& copies)
{
    for (const FaceCopy& c : copies) {
        HDC dc = GetDC(c.window);
        BlitBitmapAt(dc, c.face, 1, 1);
        ReleaseDC(c.window, dc);
    }
    GdiFlush();
}

// Each repaint starts from the program waiting in its message loop, as the
// uncovering of a frame finds it, and only the repaint is timed: the time
// between two (the message loop's turn, which hands the window's new pixels
// to the display) is left out on both sides alike. Without that turn the
// program would look to the window system as one that never waits for
// messages, and every end of a paint would hand the pixels over on its own.
template <typename Step>
double TimeFromIdle(Step step)
{
    double total = 0.0;
    for (int n = 0; n < kRepaints; n++) {
        Pump();
        const double start = bench::Now();
        step();
        total += bench::Now() - start;
    }
    Pump();
    return total;
}

double TimeStripRepaints()
{
    return TimeFromIdle(RepaintStrips);
}

double TimeFaceCopies()
{
    const std::vector<FaceCopy> copies = FaceCopies();
    return TimeFromIdle([&copies] { CopyFaces(copies); });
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
    for (int run = 0; run < kStripRuns; run++) {
        repaints.Add(TimeStripRepaints());
        copies.Add(TimeFaceCopies());
    }
    bench::PrintRuns("strip_repaint_ms", repaints);
    bench::PrintRuns("face_copies_ms", copies);
    bench::PrintRatio("strip_repaint_ratio", repaints, copies, 2.0);

    if (CurrentDesignSettings()) CurrentDesignSettings()->modified = 0;
    DestroyWindow(frame);
    Pump();
    return 0;
}
