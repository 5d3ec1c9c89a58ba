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

// The caption's popups and the colour ramp come with the library category
// menus: its colours are black until then.
COLORREF ColorRampEntryColor(int32_t)
{
    return 0;
}

void StepColorRampHue(const RECT*, int)
{
}

void ShowLibraryCategoryMenu(const RECT*)
{
}


// Dragging library items onto the 3D view and into the plan comes with the
// libraries' drag and drop; until then an entry only names its item in the
// status bar while the mouse is over it.
uint8_t gLeftDragHeld = 0;

void DragMaterialTo3DView(int32_t, LibraryEntry*, HWND, UINT)
{
}

void PaintMaterialRepeatedly(int32_t, LibraryEntry*, HWND)
{
}

void DropLibraryItemInPlan(LibraryEntry* entry, HWND, UINT message)
{
    if (!entry || message != WM_MOUSEMOVE || !gFrameWindow) return;
    char path[MAX_PATH] = "";
    const char* info = entry->InfoPath;
    int32_t key = entry->Position;
    if (gLibraryMode == kPanePlants) {
        key = entry->Number;
        BuildTextureInfoPath(entry->Number, path, sizeof path);
        info = path[0] ? path : nullptr;
    }
    if (!info) {
        if (gHoveredLibraryItem != -1) ShowStatusHelpText(-1);
        gHoveredLibraryItem = -1;
        return;
    }
    if (key == gHoveredLibraryItem) return;
    gHoveredLibraryItem = key;
    char name[250];
    GetPrivateProfileStringA("Description", gLibraryMode == kPanePlants ? "CommonName" : "ObjectName",
                             "Done", name, sizeof name, info);
    if (strcmp(name, "Done") == 0) name[0] = 0;
    lstrcpynA(gStatusPromptText, name, kStatusPromptSize);
    gStatusPromptText2[0] = 0;
    gStatusHelpId = -1;
    ShowStatusHelpText(-4);
}
