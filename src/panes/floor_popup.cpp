// The small popups of the tool strips (the floor popup, which chooses the
// working floor and the floors shown, and the final-render quality popup)
// and the tool groups: a current group whose plan is the one new objects
// belong to, switched by a tab bar with its plan-layer popup. This program
// makes no tab bar, so a group switch stops at once; a design window's
// activation still applies the current group's plans.
#include "panes/panes.h"

#include "model/document.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

// Each popup menu turns the choice made into flags on the current design: floor choices set the
// shown and editable flags of the floor layers, plan choices set bit masks in the settings. Plan
// group g, from 0 to 7, owns bit g, and its set of shown plans is kept in groupPlans so that a
// later switch brings it back. Callers of SwitchToolGroup store the new group in gCurrentToolGroup
// first, because the indicator is repainted during the switch and its painting reads that
// variable. The window procedure at the end routes painting, clicks and hovering for both the tab
// bar and the indicator, told apart by a mode number in the window.
int16_t gCurrentToolGroup = 1;
HWND gToolTabBar = nullptr;
HWND gToolGroupIndicator = nullptr;

namespace {

// Used as lookup keys for the floor layers as well as an order: index i goes with menu command i +
// 1.
const char* const kFloorNames[3] = { "First Floor", "Second Floor", "Third Floor" };

// The numbers start at 1 because TrackPopupMenu returns 0 when the popup is dismissed. The three
// floors must stay consecutive, since code adds an index to kFloorFirst and subtracts 1 to get it
// back.
enum : UINT {
    kFloorFirst = 1,
    kFloorSecond = 2,
    kFloorThird = 3,
    kViewAllFloors = 4,
    kViewWorkingFloor = 5,
};

// The plan each group stands for and the first tool of its strip.
const int kGroupCount = 9;
// The last group has no plan bit, no entry in kPlanNames and no plan popup, so code that handles
// plans stops below it.
const int kCadGroup = 8;
const int kPlanMenuFirst = 10000;
const char* const kPlanNames[8] = { "Foundation Plan", "Floor Plan", "Electrical Plan",
                                    "Plumbing Plan",   "Roofing Plan", "HVAC Plan",
                                    "Deck Plan",       "Landscape Plan" };
const int kTabWidth = 59;
const int kBarBitmap = 11060;
const int kGroupBitmapFirst = 11061;

// The strip of a group's tools: only the CAD shape strip exists here.
HWND GroupStrip(int group)
{
    // Null for the plan groups, which ShowStrip ignores, so callers need no check of their own.
    return group == kCadGroup ? gShapeStrip : nullptr;
}

// Raises the strip above its siblings without activating it, so the keyboard focus stays where it
// was.
void ShowStrip(HWND strip, bool show)
{
    if (!strip) return;
    if (show) {
        ShowWindow(strip, SW_SHOWNA);
        SetWindowPos(strip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        ShowWindow(strip, SW_HIDE);
    }
}

// Sends the frame its present client size again, so that its size handling runs although the size
// has not changed. The call returns only after that handling is done.
void SendFrameSize()
{
    if (!gFrameWindow) return;
    RECT client;
    GetClientRect(gFrameWindow, &client);
    SendMessageA(gFrameWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void RepaintCaption()
{
    if (!gFrameWindow) return;
    if (HDC dc = GetDC(gFrameWindow)) {
        DrawLibraryCaption(dc, 0);
        ReleaseDC(gFrameWindow, dc);
    }
}

// What every change of the plans shown or worked on ends with: the
// Select Objects tool, the objects told, nothing selected, the plan drawn.
void RefreshAfterPlanChange(DesignDocument* design)
{
    gFrameHooks.applyToolCursor(1);
    EmptyChangeHook();
    ApplyCommandToAllObjects(design->firstLayer, 0, kObjZoomChanged, 0);
    ApplySelectionAllLayers(design->firstLayer, 2, 0);
    InvalidatePlanView();
}

// The mode lives in the window's extra bytes, which its class must reserve: 1 is the tab bar, and
// any other value is treated as the indicator.
int TabMode(HWND window)
{
    return (int)GetWindowLongPtrA(window, 0);
}

// The indicator's edge rectangle: the client inset by one, its top three
// lower, its right and bottom two nearer.
RECT IndicatorEdge(HWND window)
{
    // For a client area of 65 by 21 the inset gives 1, 1, 64, 20 and the adjustments then give
    // left 1, top 4, right 62, bottom 18.
    RECT r;
    GetClientRect(window, &r);
    InflateRect(&r, -1, -1);
    r.top += 3;
    r.right -= 2;
    r.bottom -= 2;
    return r;
}

// True only while the plan popup is tracked; painting reads it to draw the indicator's edge
// sunken.
bool gPlanPopupOpen = false;

void PaintToolTab(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    const HINSTANCE module = gResourceInstance ? gResourceInstance : gProgramInstance;
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ oldPen = light ? SelectObject(dc, light) : nullptr;
    if (TabMode(window) == 1) {
        if (HBITMAP bar = LoadBitmapA(module, MAKEINTRESOURCEA(kBarBitmap))) {
            BlitBitmapAt(dc, bar, 0, 0);
            DeleteObject(bar);
        }
        // Separators stand at x = 0, 59, 118 and so on to 472. LineTo leaves out its end point, so
        // each runs from y = 2 to 15.
        for (int i = 0; i <= 8; i++) {
            MoveToEx(dc, kTabWidth * i, 2, nullptr);
            LineTo(dc, kTabWidth * i, 16);
        }
    } else {
        const int group = gCurrentToolGroup;
        // Group 3 takes bitmap 11064; group 0, like a number out of range, takes 11061.
        const int id = group >= 1 && group <= 8 ? kGroupBitmapFirst + group : kGroupBitmapFirst;
        if (HBITMAP face = LoadBitmapA(module, MAKEINTRESOURCEA(id))) {
            BlitBitmapAt(dc, face, 0, 0);
            DeleteObject(face);
        }
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 0, 19);
        // The CAD group opens no popup, so it gets no edge that would suggest a button.
        if (group != kCadGroup) {
            const RECT edge = IndicatorEdge(window);
            if (gPlanPopupOpen) DrawSunkenEdge(window, dc, &edge);
            else if (gHoverButton == window) DrawRaisedEdge(window, dc, &edge);
        }
    }
    // The old pen goes back first, because GDI cannot properly delete a pen still selected into a
    // device context.
    if (oldPen) SelectObject(dc, oldPen);
    if (light) DeleteObject(light);
    EndPaint(window, &paint);
}

void ClickToolTab(HWND window, int x, int y)
{
    if (TabMode(window) == 1) {
        int group = -1;
        // The first tab whose right edge lies beyond x is the one clicked: x = 130 is not below
        // 118 but is below 177, so i = 3 and the group is 2. From x = 531 on no tab matches and
        // the group stays -1.
        for (int i = 1; i <= 9; i++)
            if (x < kTabWidth * i) {
                group = i - 1;
                break;
            }
        if (group < 0 || group > kCadGroup || group == gCurrentToolGroup) return;
        const int16_t old = gCurrentToolGroup;
        // Stored before the switch, which repaints the indicator at once from this variable.
        gCurrentToolGroup = (int16_t)group;
        SwitchToolGroup(old, (int16_t)group);
        return;
    }
    if (!gCurrentDesign) {
        AskForNewDesign();
        return;
    }
    const RECT edge = IndicatorEdge(window);
    const POINT at = { x, y };
    if (gCurrentToolGroup >= 0 && gCurrentToolGroup < kCadGroup && PtInRect(&edge, at))
        HandleToolTabClick(window);
}

}  // namespace

// ---- floor popup ------------------------------------------------------------------------

void AskForNewDesign()
{
    const int answer = ShowMessageBox(
        TranslateText("No design windows are open.  To use this option, you must either open an "
                      "existing design, or create a new design.  Would you like to create a new "
                      "design?"),
        gCaption, MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO);
    // Sent rather than posted, so the frame has handled the command by the time this returns.
    if (answer == IDYES && gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, 2, 0);
}

void ShowFloorMenu(HWND window)
{
    DesignDocument* design = gCurrentDesign;
    if (!window || !design || !design->settings) return;
    DesignSettings* settings = design->settings;
    FloorLayer* floors[3];
    uint8_t shown[3];
    int working = 0;
    for (int i = 0; i < 3; i++) {
        floors[i] = FindFloorLayer(kFloorNames[i]);
        // A missing first floor counts as shown and a missing upper floor as hidden, so a design
        // with just a first floor can match the working floor only item.
        shown[i] = floors[i] ? floors[i]->shown : (i == 0);
        // The lowest editable floor wins if several are marked; with none, the first floor is
        // assumed below.
        if (!working && floors[i] && floors[i]->editable) working = i + 1;
    }
    if (!working) working = 1;

    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    static const char* const kItems[3] = { "Work on First Floor", "Work on Second Floor",
                                           "Work on Third Floor" };
    for (int i = 0; i < 3; i++) {
        // A floor the design does not have cannot be worked on: choosing it
        // would leave no floor to work on at all.
        UINT flags = MF_STRING | (working == i + 1 ? MF_CHECKED : 0);
        if (i > 0 && !floors[i]) flags |= MF_GRAYED;
        AppendMenuA(menu, flags, kFloorFirst + i, kItems[i]);
    }
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    const bool allShown = shown[0] && shown[1] && shown[2];
    // Holds when the shown floors are exactly the working one: working floor 2 needs the flags 0,
    // 1, 0.
    bool onlyWorking = true;
    for (int i = 0; i < 3; i++)
        if ((shown[i] != 0) != (working == i + 1)) onlyWorking = false;
    AppendMenuA(menu, MF_STRING | (allShown ? MF_CHECKED : 0), kViewAllFloors, "View All Floors");
    AppendMenuA(menu, MF_STRING | (!allShown && onlyWorking ? MF_CHECKED : 0), kViewWorkingFloor,
                "View Working Floor Only");
    // With bottom alignment the popup opens upward from the window's top edge, 51 pixels in from
    // its left.
    POINT at = { 51, 0 };
    ClientToScreen(window, &at);
    const UINT choice = (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN, at.x, at.y, 0,
                                             window, nullptr);
    DestroyMenu(menu);
    if (!choice) {
        gLibraryCaptionPressed = 1;
        return;
    }
    // The design may have gone while the popup was open.
    if (design != gCurrentDesign || design->settings != settings) return;

    switch (choice) {
    case kFloorFirst:
    case kFloorSecond:
    case kFloorThird:
        // The first floor's item is not grayed when that floor is missing, so the choice has to be
        // checked here too.
        if (!floors[choice - 1]) return;
        working = (int)choice;
        // The other floors keep their visibility: choosing the second floor with 1, 0, 0 shown
        // gives 1, 1, 0.
        shown[choice - 1] = 1;
        break;
    case kViewAllFloors:
        shown[0] = shown[1] = shown[2] = 1;
        break;
    case kViewWorkingFloor:
        for (int i = 0; i < 3; i++) shown[i] = working == i + 1;
        break;
    default:
        return;
    }

    // The flags are written back only now, after every early return, so a dismissed popup leaves
    // the floors as they were.
    for (int i = 0; i < 3; i++) {
        FloorLayer* floor = floors[i];
        if (!floor) continue;
        if (working == i + 1) {
            floor->shown = shown[i];
            floor->editable = 1;
            design->workingFloor = floor;
        } else {
            // Deselected while it is still reached: a floor that is hidden
            // or not worked on keeps its selection out of reach.
            ApplySelectionLayer(floor, 2, 0);
            floor->shown = shown[i];
            floor->editable = 0;
        }
    }
    // Whatever was chosen, the floor being worked on ends up visible.
    if (design->workingFloor) design->workingFloor->shown = 1;

    if (CurrentViewMode() == kViewPlan) {
        design->viewLayer = GetViewLayerForCommand(kViewPlan);
        ActivateViewLayer(design->viewLayer);
        EmptyChangeHook();
        ApplyCommandToAllObjects(design->firstLayer, 0, kObjZoomChanged, 0);
    }
    ResetPlanViewOffset();
    FillElevationFromSettings(settings, &settings->selectionElevation);
    // A copy is handed over, so nothing done to it through the pointer reaches the record in the
    // settings.
    MergedElevation record = settings->selectionElevation;
    ShowMergedElevation(&record);
    InvalidatePlanView();
    // The scene must be rebuilt from the new floor flags before the 3D view is redrawn from it.
    RebuildScene3D();
    RedrawSpaceview();
}

void ShowFinalRenderMenu(HWND window)
{
    if (!window || !gCurrentDesign || !gFrameWindow) return;
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING, 5291, TranslateText("Final Render - Low (Fast)"));
    AppendMenuA(menu, MF_STRING, 5292, TranslateText("Final Render - High (Moderate)"));
    AppendMenuA(menu, MF_STRING, 5293, TranslateText("Final Render - Ultra-High (Slow)"));
    AppendMenuA(menu, MF_STRING, 5294, TranslateText("Final Render - Excellent (Very Slow)"));
    RECT client;
    GetClientRect(window, &client);
    POINT at = { client.left, client.bottom };
    ClientToScreen(window, &at);
    // Without TPM_RETURNCMD the choice goes to the frame window as a WM_COMMAND with one of the
    // numbers 5291 to 5294, so nothing is handled here.
    TrackPopupMenu(menu, TPM_LEFTBUTTON, at.x, at.y, 0, gFrameWindow, nullptr);
    DestroyMenu(menu);
}

// ---- tool groups ------------------------------------------------------------------------

void SelectToolGroup(int16_t group)
{
    if (group == gCurrentToolGroup) return;
    // Kept before it is overwritten, since the switch needs the old group to know which strip to
    // hide.
    const int16_t old = gCurrentToolGroup;
    gCurrentToolGroup = group;
    SwitchToolGroup(old, group);
}

// Restores the group's stored plans without touching any window, so it works even where
// SwitchToolGroup stops early. The CAD group has no plan and leaves both masks alone.
void ActivateToolGroupPlan()
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings || gCurrentToolGroup < 0 || gCurrentToolGroup > 7) return;
    settings->shownPlans = settings->groupPlans[gCurrentToolGroup];
    // One bit only, that of the group itself: group 3 gives 8.
    settings->workingPlans = 1 << gCurrentToolGroup;
}

void SwitchToolGroup(int16_t oldGroup, int16_t newGroup)
{
    // Everything is checked before the first change, so a refused switch leaves the settings and
    // strips untouched.
    if (newGroup >= kGroupCount || newGroup < 0 || !gToolGroupIndicator || !gFrameWindow) return;
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    DesignSettings* settings = design->settings;

    if (newGroup < kCadGroup) {
        settings->shownPlans = settings->groupPlans[newGroup];
        settings->workingPlans = 1 << newGroup;
        // The strips hidden here accompany the CAD group alone, so a switch between two plan
        // groups skips both the hiding and the new frame layout.
        if (oldGroup == kCadGroup) {
            ShowStrip(gSnapStrip, false);
            ShowStrip(gTextStrip, false);
            ShowStrip(gPatternStrip, false);
            SendFrameSize();
        }
    } else {
        SendFrameSize();
        ShowStrip(gSnapStrip, true);
        ShowStrip(gTextStrip, true);
        ShowStrip(gPatternStrip, true);
        ShowStrip(gLayoutBoxStrip, true);
        // The style record has to be filled first, because the settings holding it are then passed
        // to the objects for merging.
        FillStyleChangeFromSettings(settings, &settings->drawingStyle);
        ApplyCommandToAllObjects(design->firstLayer, 1, kObjMergeStyle, (intptr_t)settings);
        if (gPatternStrip)
            RedrawWindow(gPatternStrip, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }

    if (gToolTabBar) {
        RECT bar;
        GetWindowRect(gToolTabBar, &bar);
        // GetWindowRect gives screen coordinates, while MoveWindow places a child in its parent's
        // client area; the rectangle is mapped as two points.
        MapWindowPoints(nullptr, gFrameWindow, (POINT*)&bar, 2);
        // The indicator sits below its tab: for group 3 it starts 177 + 36 = 213 pixels right of
        // the bar's left edge.
        MoveWindow(gToolGroupIndicator, bar.left + kTabWidth * newGroup + 36, bar.top + 28, 65, 21,
                   TRUE);
    }
    RedrawWindow(gToolGroupIndicator, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The old strip is hidden only if the group really changed.
    if (oldGroup != newGroup) ShowStrip(GroupStrip(oldGroup), false);
    ShowStrip(GroupStrip(newGroup), true);
    RepaintCaption();

    if (!IsLibraryListCommand(gLibraryCommand)) {
        gLibraryCommand = -1;
        LayOutToolVariants(gToolVariantList);
    }
    RefreshAfterPlanChange(design);
}

void HandleToolTabClick(HWND indicator)
{
    DesignDocument* design = gCurrentDesign;
    if (!indicator || !design || !design->settings || !gFrameWindow) return;
    const int group = gCurrentToolGroup;
    if (group < 0 || group >= kCadGroup) return;
    DesignSettings* settings = design->settings;
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (int k = 0; k < 8; k++) {
        UINT flags = MF_STRING;
        if (settings->shownPlans & (1 << k)) flags |= MF_CHECKED;
        // The group's own plan is checked and grayed, so the user cannot hide the plan being
        // worked on.
        if (k == group) flags |= MF_CHECKED | MF_GRAYED;
        AppendMenuA(menu, flags, kPlanMenuFirst + k, kPlanNames[k]);
    }
    // Set before the repaint, because TrackPopupMenu does not return until the popup closes and
    // the edge must look pressed meanwhile.
    gPlanPopupOpen = true;
    RedrawWindow(indicator, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(indicator, &r);
    const int choice = TrackPopupMenu(menu, TPM_RETURNCMD, r.left, r.bottom - 2, 0, gFrameWindow,
                                      nullptr);
    DestroyMenu(menu);
    gPlanPopupOpen = false;
    // A dismissed popup returns 0 and falls outside the range. The design is compared again
    // because it may have been closed or changed while the popup was open, which would leave the
    // settings pointer stale.
    if (choice >= kPlanMenuFirst && choice < kPlanMenuFirst + 8 && design == gCurrentDesign) {
        // Flips one plan's bit: with only the Floor Plan shown the mask is 2, and choosing 10002,
        // the Electrical Plan, makes it 6. Choosing it again returns to 2.
        settings->shownPlans ^= 1 << (choice - kPlanMenuFirst);
        settings->groupPlans[group] = settings->shownPlans;
        RefreshAfterPlanChange(design);
    }
    RedrawWindow(indicator, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CALLBACK ToolTabWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintToolTab(window);
        return 0;
    case WM_LBUTTONDOWN:
        // The casts to short keep negative coordinates negative, as can occur when the mouse is
        // captured.
        ClickToolTab(window, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return 0;
    case WM_MOUSEMOVE: {
        if (!gHoverEnabled || !gPlanWindow) break;
        gHoveredLibraryItem = -1;
        const RECT edge = IndicatorEdge(window);
        const POINT at = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
        if (!PtInRect(&edge, at)) {
            ClearHoverHighlight();
        } else if (gHoverButton != window) {
            // The highlight of the button hovered before is cleared before this window takes over
            // the shared hover state; moves within the edge afterwards cause no repaint.
            ClearHoverHighlight();
            gHoverButton = window;
            gHoverRect = edge;
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        return 0;
    }
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    // Forgets the handle of a window being destroyed, so that the null checks in SwitchToolGroup
    // hold and no dead window is moved or redrawn.
    case WM_NCDESTROY:
        if (window == gToolTabBar) gToolTabBar = nullptr;
        if (window == gToolGroupIndicator) gToolGroupIndicator = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
