// The frame's windows and the state the windows below it share: the frame
// and its children, the plan surface in use, the current tool and the
// highlighted control. The frame sets them as it makes and destroys its
// windows.
#include "ui/ui.h"

HWND gRenderWindow = nullptr;

HWND gFrameWindow = nullptr;
HWND gMdiClient = nullptr;
HWND gToolbar = nullptr;
HWND gToolTips = nullptr;
HWND gStatusBar = nullptr;
HWND gLibraryPane = nullptr;
HWND gToolVariantList = nullptr;
HWND gSpaceviewWindow = nullptr;
HWND gSelectToolStrip = nullptr;
HWND gShapeStrip = nullptr;
HWND gSnapStrip = nullptr;
HWND gTextStrip = nullptr;
HWND gPatternStrip = nullptr;
HWND gLayoutBoxStrip = nullptr;
HWND gFloorButtonStrip = nullptr;

HDC gTextMeasureDC = nullptr;

int16_t gCurrentTool = -1;

HWND gHoverButton = nullptr;
RECT gHoverRect = { 0, 0, 0, 0 };
uint8_t gCaptionHot = 0;
uint8_t gPlantGrowthHot = 0;
uint8_t gLibraryCaptionPressed = 0;
uint8_t gHoverEnabled = 0;
uint8_t gHoverHeld = 0;

RECT gPlantGrowthBarRect = { 0, 0, 0, 0 };
RECT gPlantGrowthMinusRect = { 0, 0, 0, 0 };
RECT gPlantGrowthPlusRect = { 0, 0, 0, 0 };

HWND gPlanWindow = nullptr;
uint8_t gPlanRepaintPending = 0;
int32_t gPlanCaptured = 0;
float gTrackedPoint[3] = { kNoTrackedPoint, kNoTrackedPoint, kNoTrackedPoint };

namespace {

// The frame's commands until the frame registers its own.
void NoDesignKey(WPARAM, LPARAM)
{
}

void NoSheetIntoBuffer(HDC, const RECT*)
{
}

void NoToolCursor(uint8_t)
{
}

HWND NoToolStripWindow(const ToolStripSpec*, int16_t, int16_t, int16_t, int16_t, int16_t, HWND)
{
    return nullptr;
}

void NoCommandMenus()
{
}

}  // namespace

FrameHooks gFrameHooks = { NoDesignKey, NoSheetIntoBuffer, NoToolCursor, NoToolStripWindow,
                           NoCommandMenus };

void EmptyCommandStub()
{
}

int InvalidatePlanView()
{
    if (!gPlanWindow) return 0;
    gPlanRepaintPending = 1;
    return InvalidateRect(gPlanWindow, nullptr, FALSE);
}

void ClearHoverHighlight()
{
    if (!gHoverButton) return;
    HWND window = gHoverButton;
    RECT rect = gHoverRect;
    gHoverButton = nullptr;
    SetRectEmpty(&gHoverRect);
    gCaptionHot = 0;
    gPlantGrowthHot = 0;
    InflateRect(&rect, 1, 1);
    if (IsWindow(window))
        RedrawWindow(window, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
