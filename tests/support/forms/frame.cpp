// The test forms of the frame's names that the subsystems above the
// engines reach (layout sheets, tool strips and panes), linked into the
// model's tests with the services' forms: no menu bar, readout strip, status
// bar or highlighted control, no cross-hair and no cursors loaded; no tool
// current, no plan to scroll and no gesture's selection measured; no tool
// strips, no plant-growth control, no custom colours and no font chosen.
#include "app/app.h"

int16_t gCurrentTool = -1;
float gTrackedPoint[3] = { kNoTrackedPoint, kNoTrackedPoint, kNoTrackedPoint };
HWND gStatusBar = nullptr;
HCURSOR gFootCursor = nullptr;
HCURSOR gChopperCursor = nullptr;
uint8_t gCaptionHot = 0;
uint8_t gPlantGrowthHot = 0;
uint8_t gHoverEnabled = 0;
HWND gToolbar = nullptr;
float gGestureStartViewBox[4] = {};
float gGestureStartWorldBox[6] = {};
float gSelectionSize[3] = {};
uint8_t gLibraryCaptionPressed = 0;
HWND gSelectToolStrip = nullptr;
HWND gShapeStrip = nullptr;
HWND gToolVariantList = nullptr;
HWND gSnapStrip = nullptr;
HWND gTextStrip = nullptr;
HWND gLayoutBoxStrip = nullptr;
uint8_t gHoverHeld = 0;
RECT gPlantGrowthBarRect = { 0, 0, 0, 0 };
RECT gPlantGrowthMinusRect = { 0, 0, 0, 0 };
RECT gPlantGrowthPlusRect = { 0, 0, 0, 0 };
COLORREF gCustomColors[16] = {};

void ShowAreaReadout(float, float)
{
}

void ShowLengthReadout(float)
{
}

void ShowAngleReadout(float)
{
}

void ShowDiameterReadout(float)
{
}

void ShowSizeReadout(float, float, float)
{
}

void ShowViewDistanceReadout(float)
{
}

void UpdateCommandMenus()
{
}

int AutoScrollPlanView(HWND, int, int)
{
    return 0;
}

void DrawTrackedPointMarker()
{
}

void EmptyCommandStub()
{
}

void ShowReadoutText(const char*)
{
}

HWND FindToolButton(HWND, int16_t)
{
    return nullptr;
}

int ChooseTextFont(HWND)
{
    return 0;
}

void FormatZoomReadout(float, char* text, size_t size)
{
    if (text && size) text[0] = '\0';
}

void FormatScaleReadout(const DesignSettings*, char* text, size_t size)
{
    if (text && size) text[0] = '\0';
}
