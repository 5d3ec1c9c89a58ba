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
DesignObject* gObjectOutForEditing = nullptr;
DesignObject* gCabinetOutForEditing = nullptr;

// ---- frame, plan surface and their windows ----------------------------------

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

// ---- file dialogs and fonts ---------------------------------------------------

// The file dialogs and the font chooser are not built yet: no dialog is
// prepared and every show is answered as if cancelled.
void ShowSaveTemplateDialog(HWND)
{
}

void InstallFileDialogHookMessages(HWND)
{
}

int ShowImportObjectDialog(HWND, char*, char*)
{
    return 0;
}

int ShowExportDxfDialog(HWND, char*, char*)
{
    return 0;
}

int ShowExport3DDxfDialog(HWND, char*, char*)
{
    return 0;
}

int ChooseDimensionFont(HWND)
{
    return 0;
}

// ---- view commands and the sibling programs --------------------------------------

uint8_t gSpaceviewShown = 0;

uint8_t gEstimatorOpen = 0;
uint8_t gFormcraftRunning = 0;
uint8_t gCabcraftRunning = 0;

// Reading the objects that the workshop and the cabinet program return
// comes with their exchange files; until then a return only ends the
// hand-out.
void ForgetWorkshopObject()
{
    gObjectOutForEditing = nullptr;
    gFormcraftRunning = 0;
}

void TakeOverWorkshopObject()
{
    ForgetWorkshopObject();
}

void ForgetCabinet()
{
    gCabinetOutForEditing = nullptr;
    gCabcraftRunning = 0;
}

void TakeOverCabinet()
{
    ForgetCabinet();
}

// ---- menu state, tool strips and status hints -----------------------------------

// The strip is an empty window until the tool buttons are built.
HWND CreateToolStripWindow(const ToolStripSpec* spec, int16_t x, int16_t y, int16_t width,
                           int16_t height, int16_t childId, HWND parent)
{
    if (!spec) return nullptr;
    HINSTANCE instance = parent ? (HINSTANCE)GetWindowLongPtrA(parent, GWLP_HINSTANCE)
                                : GetModuleHandleA(nullptr);
    HWND strip = CreateWindowExA(0, "ToolClass", nullptr,
                                 WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, width,
                                 height, parent, (HMENU)(INT_PTR)childId, instance, nullptr);
    if (strip)
        SetWindowPos(strip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return strip;
}

// The menu items keep the state of the resource until the menu update is
// built.
void UpdateCommandMenus()
{
}

void EmptyCommandStub()
{
}

// No tool button exists yet to switch to.
void ApplyToolCursor(uint8_t)
{
}

char gStatusPromptText[kStatusPromptSize];
char gStatusPromptText2[kStatusPromptSize];

// The status bar shows no text yet.
void ShowStatusHelpText(int)
{
}

// The design window has no readout strip to draw into.
void ShowSizeReadout(float, float, float)
{
}
