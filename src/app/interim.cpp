// Provisional forms of application services that the lower subsystems call
// until the frame is built.
#include "app/app.h"
#include "layout/layout.h"
#include "model/records.h"
#include "panes/panes.h"

#include <cstdlib>
#include <cstring>

HWND gPlanWindow = nullptr;
uint8_t gPlanRepaintPending = 0;
HWND gFrameWindow = nullptr;
HWND gPatternStrip = nullptr;
DesignObject* gObjectOutForEditing = nullptr;
DesignObject* gCabinetOutForEditing = nullptr;

// ---- frame, plan surface and their windows ----------------------------------

HWND gMdiClient = nullptr;
HWND gToolbar = nullptr;
HWND gLibraryPane = nullptr;
HWND gSpaceviewWindow = nullptr;

LOGFONTA gFirstDefaultFont;
LOGFONTA gTextFontDefault;

float gViewScrollX = 0.0f;
float gViewScrollY = 0.0f;

// No cross-hair is drawn until the plan surface draws one.
float gTrackedPoint[3] = { -999999.0f, -999999.0f, -999999.0f };

void DrawTrackedPointMarker()
{
    for (float& coordinate : gTrackedPoint) coordinate = -999999.0f;
}

namespace {

void SetDefaultFont(LOGFONTA* font, LONG height)
{
    memset(font, 0, sizeof(*font));
    font->lfHeight = height;
    font->lfItalic = 1;
    font->lfPitchAndFamily = 0x34;
    strcpy(font->lfFaceName, "Arial");
}

}  // namespace

void SetDefaultFonts()
{
    SetDefaultFont(&gFirstDefaultFont, -16);
    SetDefaultFont(&gTextFontDefault, -28);
}

// The frame keeps only its MDI client and the hand-over messages until its
// tool strips, panes and commands are built.
LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        RegisterHandOverMessages((int32_t)GetTickCount());
        CLIENTCREATESTRUCT client = { nullptr, 25000 };
        HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
        gMdiClient = CreateWindowExA(0, "MDICLIENT", nullptr,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                         | WS_BORDER,
                                     0, 0, 0, 0, window, (HMENU)1, instance, &client);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefFrameProcA(window, gMdiClient, message, wParam, lParam);
}

// The plan surface keeps its document and frees it with the window until
// the plan drawing and input are built.
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (HDC dc = GetDC(window)) {
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            SetBkMode(dc, TRANSPARENT);
            ReleaseDC(window, dc);
        }
        return 0;
    case WM_DESTROY: {
        DesignDocument* design = (DesignDocument*)GetWindowLongPtrA(window, 0);
        if (design) {
            free(design->settings);
            free(design);
        }
        if (gCurrentDesign == design) gCurrentDesign = nullptr;
        if (gPlanWindow == window) gPlanWindow = nullptr;
        SetWindowLongPtrA(window, 0, 0);
        break;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The info bar is never created.
LRESULT CALLBACK MiscWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The delete, nudge and snap keys need the per-object commands and the
// tools, which are not built yet.
void HandleDesignKey(WPARAM, LPARAM)
{
    ClearHoverHighlight();
}

void ScrollPlanByBar(HWND bar, HWND plan, int direction, int16_t distance, int, uint8_t update)
{
    if (!plan || !bar || distance == 0) return;
    int oldPosition = GetScrollPos(bar, SB_CTL);
    int minimum = 0, maximum = 0;
    GetScrollRange(bar, SB_CTL, &minimum, &maximum);
    int newPosition = oldPosition + distance;
    if (newPosition < minimum) newPosition = minimum;
    if (newPosition > maximum) newPosition = maximum;
    if (HDC dc = GetDC(plan)) {
        if (direction == 0) {
            ScrollWindow(plan, oldPosition - newPosition, 0, nullptr, nullptr);
            gViewScrollX += (float)(newPosition - oldPosition);
        } else {
            ScrollWindow(plan, 0, oldPosition - newPosition, nullptr, nullptr);
            gViewScrollY += (float)(newPosition - oldPosition);
        }
        ReleaseDC(plan, dc);
    }
    SetScrollPos(bar, SB_CTL, newPosition, TRUE);
    if (update) UpdateWindow(plan);
}
