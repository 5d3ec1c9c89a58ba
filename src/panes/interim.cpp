// Provisional forms of content library services that the design model calls
// until the panes and libraries are built.
#include "panes/panes.h"
#include "layout/layout.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "app/app.h"
#include "files/files.h"
#include "scene/scene.h"
#include "view3d/view3d.h"
#include "input/input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The program never creates the elevation pane, so there is nothing to lay out.
void LayOutElevationPane(const MergedElevation*)
{
}

// ---- tool strips, panes and hover state ------------------------------------

int16_t gCurrentToolGroup = 1;

void ActivateToolGroupPlan()
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings || gCurrentToolGroup < 0 || gCurrentToolGroup > 7) return;
    settings->shownPlans = settings->groupPlans[gCurrentToolGroup];
    settings->workingPlans = 1 << gCurrentToolGroup;
}

// No tool strip exists yet to switch; the group just becomes current.
void SelectToolGroup(int16_t group)
{
    gCurrentToolGroup = group;
}

// The tool strips, panes and library windows are not built yet: their
// windows behave as plain windows.
LRESULT CALLBACK ToolbarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ReadoutPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ToolTabWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PopListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PopEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ElevationPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ElevationArrowWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- library pane, tool-variant list and the frame's controls -------------

int32_t gToolVariantScroll = 0;

void LayOutToolVariants(HWND)
{
}

// The floor popup comes with the floor and tool group popups; the floor
// button that opens it is hidden in this program.
void ShowFloorMenu(HWND)
{
}
