// Small services of the frame that the windows share: the keys that act on
// the design, the state of the menu bar before a menu opens and the design
// window's title.
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/layoutbox.h"
#include "model/model.h"
#include "model/records.h"
#include "panes/panes.h"
#include "plan/plan.h"

#include <cstdio>
#include <cstring>

namespace {

// A design name of this length or more is not shown.
const size_t kLongestShownName = 244;

// The menu texts joined from translations and an undo label are cut to
// this size.
const size_t kMenuTextSize = 256;

enum : int16_t {
    kTitleName = 5100,
    kTitleNameWithPlane = 5101,
    kTitlePlane = 5102,
    kTitleWorkingFloor = 5103,
};

// The 3D items: they act on the view of a 3D layout box.
const int kView3DItems[] = {
    IDM_RESET_3D_VIEW, IDM_RENDER_FINAL_QUALITY, IDM_LIGHTING_3D, IDM_SHADOWS_3D,
    IDM_RENDER_GLASSVIEW, IDM_SHADOW_QUALITY_LOW, IDM_SHADOW_QUALITY_HIGH, IDM_ELEVATION_FRONT,
    IDM_ELEVATION_BACK, IDM_ELEVATION_LEFT, IDM_ELEVATION_RIGHT, IDM_FINAL_QUALITY_LOW,
    IDM_FINAL_QUALITY_HIGH, IDM_FINAL_QUALITY_ULTRA_HIGH, IDM_FINAL_QUALITY_EXCELLENT,
    IDM_WALK_THROUGH, IDM_FLY_AROUND, IDM_WALK_THROUGH_ELEVATION, IDM_FLY_AROUND_ALTITUDE,
};

void Check(HMENU menu, int item, bool checked)
{
    CheckMenuItem(menu, item, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// One item of a group checked, the others unchecked; none when `checked`
// is 0.
void CheckOneOf(HMENU menu, const int* items, int count, int checked)
{
    for (int i = 0; i < count; i++) Check(menu, items[i], items[i] == checked);
}

void CheckView3DItems(HMENU menu, const DesignSettings* s)
{
    const int shadowQuality[] = { IDM_SHADOW_QUALITY_LOW, IDM_SHADOW_QUALITY_HIGH };
    CheckOneOf(menu, shadowQuality, 2,
               s->shadowQuality == 0 ? IDM_SHADOW_QUALITY_LOW : IDM_SHADOW_QUALITY_HIGH);

    const int elevations[] = { IDM_ELEVATION_FRONT, IDM_ELEVATION_LEFT, IDM_ELEVATION_BACK,
                               IDM_ELEVATION_RIGHT };
    const int elevation = s->elevationView >= 1 && s->elevationView <= 4
        ? elevations[s->elevationView - 1] : 0;
    CheckOneOf(menu, elevations, 4, elevation);

    Check(menu, IDM_RENDER_GLASSVIEW, s->glassviewOn != 0);
    Check(menu, IDM_SHADOWS_3D, s->shadowsOn != 0);

    const int qualities[] = { IDM_FINAL_QUALITY_LOW, IDM_FINAL_QUALITY_HIGH,
                              IDM_FINAL_QUALITY_ULTRA_HIGH, IDM_FINAL_QUALITY_EXCELLENT };
    int quality = IDM_FINAL_QUALITY_HIGH;
    switch (s->renderPasses) {
    case 4: quality = IDM_FINAL_QUALITY_LOW; break;
    case 15: quality = IDM_FINAL_QUALITY_ULTRA_HIGH; break;
    case 24: quality = IDM_FINAL_QUALITY_EXCELLENT; break;
    default: break;
    }
    CheckOneOf(menu, qualities, 4, quality);

    const int cameras[] = { IDM_WALK_THROUGH, IDM_FLY_AROUND };
    CheckOneOf(menu, cameras, 2, s->cameraMode == 1 ? IDM_WALK_THROUGH : IDM_FLY_AROUND);
}

void SetItemText(HMENU menu, int item, const char* text, bool enabled)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = (char*)text;
    SetMenuItemInfoA(menu, item, FALSE, &info);
    EnableMenuItem(menu, item, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// "&Undo\tCtrl+Z" without a step to undo, else "&Undo " + the step's label +
// "\tCtrl+Z", all three parts translated; the same for Redo.
void SetUndoItem(HMENU menu, int item, const char* plain, const char* verb, const char* key,
                 int32_t labelSlot)
{
    char text[kMenuTextSize];
    if (labelSlot <= 0 || labelSlot >= kUndoLabelCount) {
        snprintf(text, sizeof text, "%s", TranslateText(plain));
        SetItemText(menu, item, text, false);
        return;
    }
    const char* label = gUndoHistory.labels[labelSlot];
    snprintf(text, sizeof text, "%s%.*s%s", TranslateText(verb), (int)strnlen(label,
             kUndoLabelBytes), label, TranslateText(key));
    SetItemText(menu, item, text, true);
}

// The key's command on the selection with one undo step.
void NudgeByKey(DesignDocument* design, int command, const char* label)
{
    ApplyCommandToAllObjects(design->firstLayer, 1, command, (intptr_t)design->settings);
    ApplyLayoutBoxCommand(command, design->settings);
    InvalidatePlanView();
    PushUndoStep(TranslateText(label));
}

}  // namespace

void HandleDesignKey(WPARAM key, LPARAM)
{
    ClearHoverHighlight();
    DesignDocument* design = gCurrentDesign;
    switch (key) {
    case VK_BACK:
    case VK_DELETE:
        if (!design) return;
        DeleteSelectedLayoutBoxes();
        ApplyCommandToSelection(design->firstLayer, kCmdClear, (intptr_t)design->settings);
        ApplyCommandToAllObjects(design->firstLayer, 0, kCmdClear, (intptr_t)design->settings);
        InvalidatePlanView();
        ResetToolState();
        PushUndoStep(TranslateText("Delete"));
        return;
    case VK_TAB:
        gSnapKeyboardFlag = 1;
        CycleSnapMode(0);
        gSnapKeyboardFlag = 0;
        return;
    case VK_LEFT:
        if (design) NudgeByKey(design, kCmdNudgeLeft, "Nudge Left");
        return;
    case VK_UP:
        if (design) NudgeByKey(design, kCmdNudgeUp, "Nudge Up");
        return;
    case VK_RIGHT:
        if (design) NudgeByKey(design, kCmdNudgeRight, "Nudge Right");
        return;
    case VK_DOWN:
        if (design) NudgeByKey(design, kCmdNudgeDown, "Nudge Down");
        return;
    default:
        return;
    }
}

void UpdateCommandMenus()
{
    DesignDocument* design = gCurrentDesign;
    HMENU menu = gMainMenu;
    if (!design || !gPlanWindow || !menu) return;

    DesignSettings* settings = design->settings;
    if (settings && gSpaceviewWindow) {
        const bool boxView = AnyBoxShowsItsView();
        for (int item : kView3DItems)
            EnableMenuItem(menu, item, MF_BYCOMMAND | (boxView ? MF_ENABLED : MF_GRAYED));
        if (boxView) CheckView3DItems(menu, settings);
    }

    const UndoHistory& h = gUndoHistory;
    int32_t undoSlot = 0;
    if (UndoRingDistance(h.oldest, h.current) >= 2) {
        undoSlot = h.current - 1;
        if (undoSlot < 1) undoSlot = h.size;
    }
    SetUndoItem(menu, IDM_UNDO, "&Undo\tCtrl+Z", "&Undo ", "\tCtrl+Z", undoSlot);
    const int32_t redoSlot = UndoRingDistance(h.current, h.newest) >= 2 ? h.current : 0;
    SetUndoItem(menu, IDM_REDO, "&Redo\tCtrl+Y", "&Redo ", "\tCtrl+Y", redoSlot);
}

void UpdateDesignWindowTitle(DesignSettings* settings)
{
    DesignDocument* design = gCurrentDesign;
    if (!settings || !gPlanWindow || !design) return;
    HWND designWindow = GetParent(gPlanWindow);
    if (!designWindow) return;
    // A design read from the host's exchange file carries the program's
    // own caption as its name, so that closing writes the sheet back; the
    // host hands over no name of its own, so the window shows the design as
    // untitled rather than repeating the program's name after the frame's.
    const bool named = design->name && design->name[0]
        && strnlen(design->name, kLongestShownName + 1) <= kLongestShownName
        && !(gCaption && strcmp(design->name, gCaption) == 0);
    const char* name = named ? design->name : TranslateText("Untitled");
    char title[kMenuTextSize];
    switch (settings->titleMode) {
    case kTitleName:
        snprintf(title, sizeof title, "%s", name);
        break;
    case kTitleNameWithPlane:
        snprintf(title, sizeof title, "%s (X-Y)", name);
        break;
    case kTitlePlane:
        snprintf(title, sizeof title, "X-Y");
        break;
    case kTitleWorkingFloor:
        if (!design->workingFloor) return;
        snprintf(title, sizeof title, "%.*s", (int)sizeof design->workingFloor->name,
                 design->workingFloor->name);
        break;
    default:
        return;
    }
    char shown[kMenuTextSize];
    if (GetWindowTextA(designWindow, shown, sizeof shown) > 0 && strcmp(shown, title) == 0) return;
    SetWindowTextA(designWindow, title);
}

// The info bar is never made; its class passes keys on like every window
// of the program.
LRESULT CALLBACK MiscWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN) HandleDesignKey(wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
