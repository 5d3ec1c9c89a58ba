// Choosing a tool: a click on its button makes it the current tool with its
// plan cursor and runs what the button stands for (the layout box tools
// switch the library to the layout templates, a 2D tool puts the 3D window
// away, the 3D window's push buttons act on release); a double click opens
// the properties dialog of the tool's family. Also the removal of the hover
// highlight, the pressing of a tool's button from code and the finish popup
// of the door and window tools.
#include "panes/panes.h"

#include "elements/elements.h"
#include "ui/commands.h"
#include "dialogs/dialogs.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/layoutbox.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

namespace {

enum : int16_t {
    kToolSelect = 200,
    kToolResizeSegment = 201,
    kToolRotate = 202,
    kToolPan = 203,
    kToolZoom = 204,
    kToolViewPoint = 209,
    kToolWalkThrough = 400,
    kToolFlyAround = 401,
    kToolFloorButton = 3300,
    kToolWorkshop = 3301,
    kToolScaleModel = 3302,
    kToolTextureLibrary = 3400,
    kToolColourRamp = 3401,
    kToolCustomColours = 3402,
    kToolTrimPanel = 3403,
    kToolLighting = 3430,
    kToolShadows = 3431,
    kToolGlassview = 3432,
    kToolFinalRender = 3433,
    kToolFirstShowHide = 3450,
    kToolLastShowHide = 3459,
    kToolPlanFullView = 3500,
    kToolSpaceviewFull = 3503,
    kToolExteriorWall = 7050,
    kToolExteriorWallLength = 7051,
    kToolCurvedWall = 7054,
    kToolCasedOpening = 7056,
    kToolDoor = 7057,
    kToolWindow = 7058,
    kToolObjectLibrary = 7065,
    kToolFourPointRoof = 7307,
    kToolThreePointRoof = 7308,
    kToolPlantLibrary = 7514,
    kToolMultiLineText = 7800,
    kToolPlanBox = 8000,
    kToolImageBox = 8001,
    kToolSpaceviewBox = 8002,
    kToolShowSpaceviewTools = 8003,
};

// Library modes and the finish choices.
enum : int16_t {
    kModeColours = 1,
    kModeTextures = 2,
    kModeObjects = 3,
    kModePlants = 4,
    kModeMouldings = 7,
    kModeColourRamp = 8,
    kModeCustomTextures = 9,
    kModeTemplates = 10,
};
const int16_t kFinishStain = 1;
const int16_t kFinishPaint = 2;
const int32_t kStainMaterial = 2218;
const int32_t kPaintMaterial = 0;
// The new door and window defaults of the door and window tools.
const int16_t kCasedOpeningStyle = 500;
const int16_t kHingedDoorStyle = 501;

// Tools that keep the 3D window and its box view.
bool IsSpaceviewTool(int16_t tool)
{
    return tool == kToolWalkThrough || tool == kToolFlyAround
        || (tool >= kToolLighting && tool <= kToolFinalRender)
        || (tool >= kToolFirstShowHide && tool <= kToolLastShowHide) || tool == kToolSpaceviewBox;
}

// Buttons that act on their release inside them and then return to the
// Select Objects tool.
bool IsPushButton(int16_t tool)
{
    return tool == kToolWalkThrough || tool == kToolFlyAround
        || (tool >= kToolFloorButton && tool <= kToolScaleModel)
        || (tool >= kToolTextureLibrary && tool <= kToolTrimPanel)
        || (tool >= kToolLighting && tool <= kToolFinalRender)
        || (tool >= kToolFirstShowHide && tool <= kToolLastShowHide)
        || (tool >= kToolPlanFullView && tool <= kToolSpaceviewFull)
        || tool == kToolObjectLibrary || tool == kToolPlantLibrary;
}

bool IsLayoutBoxTool(int16_t tool)
{
    return tool >= kToolPlanBox && tool <= kToolSpaceviewBox;
}

const ToolStripSpec* SpecOfStrip(HWND strip)
{
    return strip ? (const ToolStripSpec*)GetWindowLongPtrA(strip, 0) : nullptr;
}

void RepaintNow(HWND window)
{
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void SendFrameCommand(int command)
{
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)command, 0);
}

void BringToTop(HWND window)
{
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The library pane and the tool-variant list take turns in one place.
void ShowLibraryInsteadOfVariants()
{
    if (!gToolVariantList || !gLibraryPane || !IsWindowVisible(gToolVariantList)) return;
    ShowWindow(gLibraryPane, SW_SHOWNA);
    BringToTop(gLibraryPane);
    ShowWindow(gToolVariantList, SW_HIDE);
}

void ShowVariantsInsteadOfLibrary()
{
    if (!gToolVariantList || !gLibraryPane || !IsWindowVisible(gLibraryPane)) return;
    ShowWindow(gToolVariantList, SW_SHOWNA);
    BringToTop(gToolVariantList);
    ShowWindow(gLibraryPane, SW_HIDE);
}

void SwitchLibrary(int16_t mode, int16_t command)
{
    gLibraryMode = mode;
    gLibrarySelection = RememberedLibrarySelection(mode);
    gLibraryCommand = command;
    switch (mode) {
    case kModeObjects: ListLibraryObjects(); break;
    case kModeCustomTextures: ListCustomTextures(); break;
    case kModeTemplates: ListLayoutTemplates(); break;
    default: RefillLibraryPane(); break;
    }
    ShowLibraryInsteadOfVariants();
}

// The 3D window shown (its model rebuilt when it went stale while hidden)
// and brought to the top, for the libraries that paint on it.
void ShowSpaceviewFirst()
{
    if (gRenderWindow && gSpaceviewWindow && !IsWindowVisible(gSpaceviewWindow)) {
        ShowWindow(gSpaceviewWindow, SW_SHOW);
        if (gScene3DStale) RebuildScene3D();
        InvalidateRect(gRenderWindow, nullptr, FALSE);
    }
    if (gSpaceviewWindow) BringToTop(gSpaceviewWindow);
}

// A tool that does not work in the 3D window puts it away; the layout boxes
// whose view it showed keep that view and its image.
void PutSpaceviewAway(DesignSettings* settings)
{
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        if (box->kind != kLayoutBoxSpaceview || !box->spaceviewOpen) continue;
        box->spaceviewOpen = 0;
        StoreAndCaptureBoxView(box, settings);
        if (gRenderWindow) ShowWindow(gRenderWindow, SW_HIDE);
        SendFrameCommand(kCmdReset3DView);
    }
    if (gSpaceviewWindow) ShowWindow(gSpaceviewWindow, SW_HIDE);
}

void SetPlanCursor(HCURSOR cursor)
{
    if (gPlanWindow) SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR, (LONG_PTR)cursor);
}

void ChoosePlanCursor(int16_t tool)
{
    const HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    const HCURSOR own = tool == kToolZoom   ? ProgramCursorHandle(kCursorZoom)
                        : tool == kToolRotate ? ProgramCursorHandle(kCursorRotate)
                        : tool == kToolPan    ? ProgramCursorHandle(kCursorHand)
                                              : nullptr;
    if (own) {
        SetPlanCursor(own);
    } else if (tool == kToolViewPoint) {
        SetPlanCursor(cross);
        SendFrameCommand(kCmdSplitView);
    } else if (tool > kToolRotate) {
        SetPlanCursor(cross);
        SetToolCursor(tool);
    } else {
        SetPlanCursor(LoadCursorA(nullptr, IDC_ARROW));
    }
}

// What making a tool current does beyond the tool itself: the 3D window,
// the library and the plan cursor. Only with a plan window.
void ApplyToolToWindows(int16_t tool, DesignSettings* settings)
{
    if (!gPlanWindow) return;
    if (tool == kToolShowSpaceviewTools) {
        if (gSpaceviewWindow) {
            ApplyLayoutBoxCommand(kLayoutBoxesDeselect, settings);
            InvalidatePlanView();
            ShowWindow(gSpaceviewWindow, SW_SHOW);
            BringToTop(gSpaceviewWindow);
            // The 3D window's tools take over; the walk-through starts on
            // release.
            gCurrentTool = kToolWalkThrough;
        }
    } else if (!IsSpaceviewTool(tool)) {
        PutSpaceviewAway(settings);
    }
    if (IsLayoutBoxTool(tool)) SwitchLibrary(kModeTemplates, kCmdShowTemplateLibrary);
    ChoosePlanCursor(gCurrentTool);
}

void ToggleHiddenPart(DesignSettings* settings, int16_t tool)
{
    settings->categoryFilter ^= 1 << (tool - kToolFirstShowHide);
    InvalidatePlanView();
}

void RunPushButtonAction(HWND window, int16_t tool, DesignSettings* settings)
{
    switch (tool) {
    case kToolWalkThrough: SendFrameCommand(kCmdWalkThrough); break;
    case kToolFlyAround: SendFrameCommand(kCmdFlyAround); break;
    case kToolFloorButton: ShowFloorMenu(window); break;
    case kToolWorkshop: SendFrameCommand(kCmdWorkshopNewObject); break;
    case kToolScaleModel: SendFrameCommand(kCmdScaleModel); break;
    case kToolTextureLibrary:
        ShowSpaceviewFirst();
        if (gTextureFirst == 1) SwitchLibrary(kModeCustomTextures, kCmdLibraryCustomTextures);
        else SwitchLibrary(kModeTextures, kCmdLibraryTextures);
        break;
    case kToolColourRamp:
        ShowSpaceviewFirst();
        SwitchLibrary(kModeColourRamp, kCmdLibraryColourRamp);
        break;
    case kToolCustomColours:
        ShowSpaceviewFirst();
        SwitchLibrary(kModeColours, kCmdLibraryColours);
        break;
    case kToolTrimPanel:
        ShowSpaceviewFirst();
        SwitchLibrary(kModeMouldings, kCmdLibraryMouldings);
        break;
    case kToolLighting: SendFrameCommand(kCmdLightingDialog); break;
    case kToolShadows: SendFrameCommand(kCmdShadows); break;
    case kToolGlassview: SendFrameCommand(kCmdGlassview); break;
    case kToolFinalRender: SendFrameCommand(kCmdRenderFinal); break;
    case kToolObjectLibrary: SwitchLibrary(kModeObjects, kCmdLibraryObjects); break;
    case kToolPlantLibrary: SwitchLibrary(kModePlants, kCmdLibraryPlants); break;
    default:
        if (tool >= kToolFirstShowHide && tool <= kToolLastShowHide)
            ToggleHiddenPart(settings, tool);
        else if (tool >= kToolPlanFullView && tool <= kToolSpaceviewFull)
            SendFrameCommand(kCmdPlanFullView + (tool - kToolPlanFullView));
        break;
    }
}

// A push button acts when the pointer is released over it; the buttons are
// polled without dispatching messages until they are up. False when the
// button's device context could not be had (nothing is done then).
bool TrackPushButton(HWND window, int16_t tool, DesignSettings* settings)
{
    HDC dc = GetWindowDC(window);
    if (!dc) return false;
    RECT inside;
    GetClientRect(window, &inside);
    OffsetRect(&inside, 1, 1);
    bool over = true;
    // The floor button opens its popup at once.
    if (tool != kToolFloorButton) {
        while (MouseButtonsDown() & 0xFF) {
            POINT cursor;
            if (!GetCursorPos(&cursor)) continue;
            ScreenToClient(window, &cursor);
            DPtoLP(dc, &cursor, 1);
            over = PtInRect(&inside, cursor) != 0;
        }
    }
    if (over) RunPushButtonAction(window, tool, settings);
    gFrameHooks.applyToolCursor(1);
    ReleaseDC(window, dc);
    return true;
}

// The tool defaults that a click on the door and window tools sets.
struct OpeningDefaults {
    int16_t doorStyle;
    float door[3];
    float window[4];
};

OpeningDefaults TakeOpeningDefaults(const DesignSettings* s)
{
    OpeningDefaults d;
    d.doorStyle = s->doorStyle;
    d.door[0] = s->doorWidth;
    d.door[1] = s->doorHeight;
    d.door[2] = s->doorTrimWidth;
    d.window[0] = s->windowWidth;
    d.window[1] = s->windowHeight;
    d.window[2] = s->windowElevation;
    d.window[3] = s->windowTrimWidth;
    return d;
}

void PutOpeningDefaults(DesignSettings* s, const OpeningDefaults& d)
{
    s->doorStyle = d.doorStyle;
    s->doorWidth = d.door[0];
    s->doorHeight = d.door[1];
    s->doorTrimWidth = d.door[2];
    s->windowWidth = d.window[0];
    s->windowHeight = d.window[1];
    s->windowElevation = d.window[2];
    s->windowTrimWidth = d.window[3];
}

// What the current tool does on being chosen in a design with floors. True
// when it was a push button, which has returned to the Select Objects tool.
bool ActOnChosenTool(HWND window, DesignDocument* design, DesignSettings* s)
{
    const int16_t tool = gCurrentTool;
    if (tool == kToolMultiLineText) return false;
    if (IsPushButton(tool)) return TrackPushButton(window, tool, s);
    switch (tool) {
    case kToolResizeSegment:
        ApplySelectionAllLayers(design->firstLayer, 2, 0);
        InvalidatePlanView();
        break;
    case kToolCurvedWall: ShowCurvedWallToolDialog(s); break;
    case kToolFourPointRoof: ShowFourPointRoofToolDialog(s); break;
    case kToolThreePointRoof: ShowThreePointRoofToolDialog(s); break;
    case kToolCasedOpening:
    case kToolDoor:
        s->doorStyle = tool == kToolCasedOpening ? kCasedOpeningStyle : kHingedDoorStyle;
        s->doorWidth = 30.0f;
        s->doorHeight = 80.0f;
        s->doorTrimWidth = 3.0f;
        break;
    case kToolWindow:
        s->windowWidth = 36.0f;
        s->windowHeight = 56.0f;
        s->windowElevation = 24.0f;
        s->windowTrimWidth = 3.0f;
        break;
    default:
        break;
    }
    return false;
}

// The strip of a tool's family that exists in this program; null for the
// building strips, which are never made.
HWND StripOfTool(int16_t tool, bool* known)
{
    *known = true;
    if (tool >= kToolSelect && tool <= kToolZoom) return gSelectToolStrip;
    if (tool >= 7700 && tool <= 7707) return gShapeStrip;
    const int16_t families[][2] = { { 7000, 7004 }, { 7050, 7065 }, { 7100, 7117 },
                                    { 7200, 7211 }, { 7300, 7308 }, { 7400, 7407 },
                                    { 7500, 7514 }, { 7600, 7605 } };
    for (const auto& family : families)
        if (tool >= family[0] && tool <= family[1]) return nullptr;
    *known = false;
    return nullptr;
}

HMENU BuildFinishMenu(int16_t finish)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendMenuA(menu, MF_STRING | (finish == kFinishStain ? MF_CHECKED : 0), kFinishStain,
                TranslateText("Stain"));
    AppendMenuA(menu, MF_STRING | (finish == kFinishPaint ? MF_CHECKED : 0), kFinishPaint,
                TranslateText("Paint"));
    return menu;
}

void DrawCaptionState(int state)
{
    if (!gFrameWindow) return;
    if (HDC dc = GetDC(gFrameWindow)) {
        DrawLibraryCaption(dc, state);
        ReleaseDC(gFrameWindow, dc);
    }
}

}  // namespace

void SelectTool(ToolButton* button, HWND window, UINT message, POINT)
{
    if (!button) return;
    // Only a press chooses a tool.
    if (message != WM_LBUTTONDOWN) return;
    const int16_t tool = button->toolId;

    const ToolStripSpec* spec = SpecOfStrip(GetParent(window));
    if (spec && spec->paneKind >= 10 && spec->paneKind <= 18 && tool != gLibraryCommand
        && gToolVariantList) {
        gLibraryCommand = tool;
        LayOutToolVariants(gToolVariantList);
        ShowVariantsInsteadOfLibrary();
    }

    DesignDocument* design = gCurrentDesign;
    if (!design) {
        const int answer = ShowMessageBox(
            TranslateText("No design windows are open.  To use these tools, you must either "
                          "open an existing design, or create a new design.  Would you like to "
                          "create a new design?"),
            gCaption, MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO);
        if (answer == IDYES) SendFrameCommand(kCmdNewDesign);
        return;
    }
    DesignSettings* settings = design->settings;
    if (!settings) return;
    const int16_t oldTool = gCurrentTool;

    if (tool != gCurrentTool && gCurrentToolButton) {
        if (gRenderWindow)
            SetClassLongPtrA(gRenderWindow, GCLP_HCURSOR, (LONG_PTR)LoadCursorA(nullptr, IDC_ARROW));
        HWND previous = gCurrentToolButton;
        gCurrentTool = tool;
        gCurrentToolButton = window;
        gHoverButton = window;
        GetClientRect(window, &gHoverRect);
        RepaintNow(previous);
        RepaintNow(window);
        ApplyToolToWindows(tool, settings);
    }

    bool returned = false;
    if (design->firstLayer) returned = ActOnChosenTool(window, design, settings);

    if (!returned && gPlanWindow && settings->CrosshairCursor && ProgramCursorHandle(kCursorInvisible))
        SetPlanCursor(ProgramCursorHandle(kCursorInvisible));

    if (gCurrentTool == oldTool) return;
    if (oldTool == kToolExteriorWall || oldTool == kToolExteriorWallLength
        || oldTool == kToolResizeSegment) {
        InvalidatePlanView();
    } else if ((gCurrentTool == kToolExteriorWall || gCurrentTool == kToolExteriorWallLength)
               && gPlanWindow) {
        if (HDC dc = GetDC(gPlanWindow)) {
            OutlineExteriorWallRegions(dc, design->firstLayer);
            ReleaseDC(gPlanWindow, dc);
        }
    }
}

void SetToolCursor(int16_t tool)
{
    if (!gPlanWindow) return;
    int cursor = -1;
    if (tool == kToolResizeSegment) cursor = kCursorKeyEntry;
    else if (tool >= 7050 && tool <= 7053) cursor = kCursorWall;
    else if (tool == kToolCasedOpening || tool == kToolDoor) cursor = kCursorDoor;
    else if (tool == kToolWindow) cursor = kCursorWindow;
    else if (tool == 7063) cursor = kCursorFloor;
    else if (tool == 7300) cursor = kCursorRoof;
    else if (tool >= 7502 && tool <= 7506) cursor = kCursorPath + (tool - 7502);
    else if (tool == 7511 || tool == 7512) cursor = kCursorTopo;
    else if (tool >= 7700 && tool <= 7707) cursor = kCursorCadRect + (tool - 7700);
    else if (IsLayoutBoxTool(tool)) cursor = kCursorLayoutPlan + (tool - kToolPlanBox);
    if (cursor < 0) return;
    SetPlanCursor(ProgramCursorHandle(cursor));
}

void ShowToolProperties(ToolButton* button, HWND window)
{
    if (!button || !gCurrentDesign) return;
    const int16_t tool = button->toolId;
    if (tool >= kSnapNone && tool <= kSnapOnSegment) {
        if (!gCurrentSnapButton) return;
        // Kept for every gesture, not only the next one.
        gSnapModeSticky = 1;
        MakeSnapModeCurrent(tool, window);
        return;
    }
    if (tool == kSnapStoredPoint) {
        MessageBeep(MB_OK);
        return;
    }
    DesignSettings* s = gCurrentDesign->settings;
    if (!s) return;
    switch (tool) {
    case kToolSelect:
    case kToolRotate:
        if (tool == kToolSelect) ShowMoveDialog(tool);
        else ShowRotateDialog(tool);
        InvalidatePlanView();
        break;
    case kToolZoom:
        if (ShowPlanZoomDialog(s)) InvalidatePlanView();
        break;
    case kToolWalkThrough:
    case kToolFlyAround: {
        const int confirmed = tool == kToolWalkThrough ? ShowWalkThroughElevationDialog(s)
                                                       : ShowFlyAroundAltitudeDialog(s);
        if (confirmed && gRenderWindow) InvalidateRect(gRenderWindow, nullptr, FALSE);
        break;
    }
    case 7050: case 7051: case 7052: case 7053: case 7507:
        ShowWallPropertiesDialog(s);
        break;
    case kToolCasedOpening:
    case kToolDoor:
        ShowDoorPropertiesDialog(s);
        break;
    case kToolWindow:
        ShowWindowPropertiesDialog(s);
        break;
    case 7300: case 7301:
        ShowRoofPropertiesDialog(s);
        break;
    case 7804: case 7805: case 7806: case 7807:
        ShowDimensionPropertiesDialog(s);
        break;
    default:
        break;
    }
}

void SyncToolButtons(int16_t tool)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    bool known = false;
    HWND strip = StripOfTool(tool, &known);
    if (!known) return;
    // A click on the door and window tools sets their defaults; choosing
    // the tool from code keeps the ones in force.
    const OpeningDefaults saved = TakeOpeningDefaults(s);
    if (HWND button = FindToolButton(strip, tool)) SendMessageA(button, WM_LBUTTONDOWN, 0, 0);
    if (tool == kToolCasedOpening || tool == kToolDoor || tool == kToolWindow)
        PutOpeningDefaults(s, saved);
}

void ShowStainPaintMenu(const RECT* caption)
{
    if (!caption || !gFrameWindow) return;
    const bool door = gLibraryCommand == kToolCasedOpening || gLibraryCommand == kToolDoor;
    if (!door && gLibraryCommand != kToolWindow) return;
    gLibraryCaptionPressed = 1;
    DrawCaptionState(2);
    int16_t& finish = door ? gDoorFinish : gWindowFinish;
    int32_t& material = door ? gDoorFinishMaterial : gWindowFinishMaterial;
    int choice = 0;
    if (HMENU menu = BuildFinishMenu(finish)) {
        POINT corner = { caption->right, caption->bottom - 1 };
        ClientToScreen(gFrameWindow, &corner);
        choice = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTALIGN, corner.x, corner.y, 0,
                                gFrameWindow, nullptr);
        DestroyMenu(menu);
    }
    if (!choice) {
        DrawCaptionState(0);
    } else {
        if (choice != finish) {
            finish = (int16_t)choice;
            material = choice == kFinishStain ? kStainMaterial : kPaintMaterial;
        }
        LayOutToolVariants(gToolVariantList);
        ShowVariantsInsteadOfLibrary();
    }
    gLibraryCaptionPressed = 0;
}
