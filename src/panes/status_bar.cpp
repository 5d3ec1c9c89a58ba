// The status bar along the frame's bottom ("StatusBarClass"): one line of
// hint, progress bar or busy text that every writer paints at once through
// the bar's own device context (the bar never repaints its content; long
// operations that write into it pump no messages). Also the plant-growth
// bar of the frame's growth control.
#include "panes/panes.h"

#include "input/input.h"
#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The dots after a busy text: up to five, padded to eleven places.
const int kBusySteps = 6;
const int kBusyTail = 11;
// The longest text a busy line carries, so that the line fits its buffer.
const size_t kBusyTextLength = 244;
const size_t kBusyLineSize = 256;

// The status bar's font, made once and kept for the run (every frame of a
// run shares it).
HFONT gStatusFont = nullptr;

void MakeStatusFont(HWND window)
{
    if (!gStatusFont)
        gStatusFont = CreateFontA(-11, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 52,
                                  "Arial");
    // The class keeps its device context: what is set here holds for every
    // later GetDC on the bar.
    HDC dc = GetDC(window);
    if (!dc) return;
    if (gStatusFont) SelectObject(dc, gStatusFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    ReleaseDC(window, dc);
}

void ForgetProgress()
{
    gProgressDrawn = 0;
}

bool ProgressDue(DWORD now)
{
    return !gProgressDrawn || now - gProgressLastTick >= kProgressInterval;
}

// The bar for done out of steps (at least 1) from the left of the status
// bar, inside a 2-pixel margin, over what is there; a count far beyond its
// total reaches past the edge, where the window clips it.
void ShowProgress(int64_t done, int64_t steps, DWORD now)
{
    RECT bar;
    GetClientRect(gStatusBar, &bar);
    InflateRect(&bar, -2, -2);
    double right = 2.0 + (bar.right - bar.left) * ((double)done / (double)steps);
    if (right > 32767.0) right = 32767.0;
    if (right < -32767.0) right = -32767.0;
    bar.right = (int)right;
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    if (!brush) brush = (HBRUSH)GetStockObject(BLACK_BRUSH);
    if (HDC dc = GetDC(gStatusBar)) {
        FillRect(dc, &bar, brush);
        ReleaseDC(gStatusBar, dc);
    }
    gProgressDrawn = 1;
    gProgressLastTick = now;
}

// Whether the next busy step is due, by the tick count.
bool BusyStepDue(DWORD now)
{
    return now - gBusyLastTick > kBusyTextInterval;
}

void ShowBusyLine(const char* line, int32_t stepCount, DWORD now)
{
    ClearStatusBar();
    DrawStatusBarText(line);
    gBusyStep = (gBusyStep + 1) % stepCount;
    gBusyLastTick = now;
}

// The walking capital: the word in lower case but the letter at `place`;
// the first letter of `keep` stays a capital.
void WalkingCapitalText(const char* lower, int place, int keep, char* line, size_t size)
{
    snprintf(line, size, "%s", lower);
    const int length = (int)strlen(line);
    if (place >= 0 && place < length && line[place] >= 'a' && line[place] <= 'z')
        line[place] = (char)(line[place] - 'a' + 'A');
    if (keep >= 0 && keep < length && line[keep] >= 'a' && line[keep] <= 'z')
        line[keep] = (char)(line[keep] - 'a' + 'A');
}

// One walking-capital step: the capital goes forward through the places of
// `forward`, then back through them to the second one, and wraps.
void ShowWalkingCapital(const char* lower, const int* forward, int placeCount, int keep,
                        bool lowerOutside)
{
    const DWORD now = GetTickCount();
    if (!BusyStepDue(now)) return;
    const int steps = 2 * placeCount - 2;
    int place = -1;
    if (gBusyStep >= 0 && gBusyStep < steps) {
        const int i = gBusyStep < placeCount ? gBusyStep : steps - gBusyStep;
        place = forward[i];
    } else if (!lowerOutside) {
        place = forward[0];
    }
    char line[64];
    WalkingCapitalText(lower, place, keep, line, sizeof line);
    // A counter left out of range by another writer starts again.
    if (gBusyStep < 0 || gBusyStep >= steps) gBusyStep = steps - 1;
    ShowBusyLine(line, steps, now);
}

}  // namespace

LRESULT CALLBACK StatusBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) MakeStatusFont(window);
    if (message == WM_PAINT && GetUpdateRect(window, nullptr, FALSE)) {
        // The writers draw the content; a paint only shows the class brush.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void ClearStatusBar()
{
    if (!gStatusBar) return;
    RECT area;
    GetClientRect(gStatusBar, &area);
    HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
    if (!brush) brush = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    if (HDC dc = GetDC(gStatusBar)) {
        FillRect(dc, &area, brush);
        ReleaseDC(gStatusBar, dc);
    }
    ForgetProgress();
    SetWindowTextA(gStatusBar, "");
}

void DrawStatusBarText(const char* text)
{
    // A metafile being recorded would take the text in.
    if (!gStatusBar || !text || gRecordingMetafile) return;
    MoveToOnWindow(gStatusBar, 5, 10);
    TextAtCurrentPoint(gStatusBar, text);
    ForgetProgress();
    SetWindowTextA(gStatusBar, text);
}

void ResetStatusBar()
{
    ClearStatusBar();
    gBusyStep = 0;
    gBusyLastTick = 0;
}

void DrawProgressBar(int32_t done, int32_t total)
{
    const DWORD now = GetTickCount();
    if (!ProgressDue(now) || !gStatusBar || !gCurrentDesign) return;
    ShowProgress(done, total > 1 ? total : 1, now);
}

// A long operation reports its progress far more often than anyone can
// see it change: like the busy text, the bar is drawn at most every 50 ms.
void ShowBuildProgressStep(int32_t done, int32_t total, uint32_t now)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!gStatusBar || !settings) return;
    int64_t steps = total > 1 ? total : 1;
    if (settings->shadowsOn) steps *= 2;
    // In the drawing pass of a final-quality render each group is drawn
    // once per pass but the first.
    if (gFinalQuality && !gFirstAccumPass) {
        switch (settings->renderPasses) {
        case 4: steps *= 3; break;
        case 15: steps *= 14; break;
        case 24: steps *= 23; break;
        default: steps *= 7; break;
        }
    }
    ShowProgress(done, steps, now);
}

void ShowBusyStep(const char* text, uint32_t now)
{
    if (!text) return;
    const int dots = (gBusyStep % kBusySteps + kBusySteps) % kBusySteps;
    char line[kBusyLineSize];
    const size_t length = strnlen(text, kBusyTextLength);
    memcpy(line, text, length);
    for (int i = 0; i < kBusyTail; i++) line[length + i] = i < dots ? '.' : ' ';
    line[length + kBusyTail] = '\0';
    ShowBusyLine(line, kBusySteps, now);
}

void ShowOpeningFileText()
{
    // The capital skips the blank between the words.
    static const int kPlaces[] = { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11 };
    ShowWalkingCapital("opening file", kPlaces, 11, -1, true);
}

void ShowRenderingText()
{
    static const int kPlaces[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
    ShowWalkingCapital("rendering", kPlaces, 9, -1, false);
}

void ShowPreparingText()
{
    static const int kPlaces[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
    ShowWalkingCapital("preparing spaceview", kPlaces, 9, 10, false);
}

void DrawPlantGrowthBar(HDC dc, int step)
{
    if (!dc) return;
    const int steps = gGrowthStepCount > 0 ? gGrowthStepCount : 1;
    if (step > steps) step = steps;
    if (step < 1) step = 1;
    const double fraction = (double)step / steps;
    // The bar lies between the control's minus and plus buttons.
    const int x1 = gPlantGrowthMinusRect.right, x2 = gPlantGrowthPlusRect.left;
    const int y1 = gPlantGrowthBarRect.top, y2 = gPlantGrowthBarRect.bottom;
    RECT bar = { x1 + 4, y1 + 5, x2 - 4, y2 - 6 };
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
    if (face && highlight) {
        FillRect(dc, &bar, face);
        bar.right = bar.left + (int)(fraction * (x2 - x1 - 8) + 0.5);
        FillRect(dc, &bar, highlight);
    }
    if (!gPlantGrowthHot && !gGrowthAnimating) return;
    char text[64];
    static const char* const kMonths[] = { "3 Months", "6 Months", "9 Months" };
    if (step <= 3) snprintf(text, sizeof text, "Plant Growth at %s", kMonths[step - 1]);
    else snprintf(text, sizeof text, step == 4 ? "Plant Growth at %d Year" : "Plant Growth at %d Years",
                  step - 3);
    ShowReadoutText(text);
}

void RegisterStatusBarHooks()
{
    gStatusBarHooks = { ClearStatusBar, DrawStatusBarText, ResetStatusBar, DrawProgressBar,
                        ShowBuildProgressStep, ShowBusyStep, DrawPlantGrowthBar };
}
