// The frame's command handler: every WM_COMMAND of the frame, from the menu
// bar, the "MdiAccel" accelerators, the context menus, the tool buttons or
// code that reuses a command, is carried out here or forwarded to the active
// design window. This file holds the dispatch rules and the file, edit,
// setup, window and help commands with the internal commands that start,
// save and close designs.
#include "app/app.h"
#include "app/command_handlers.h"
#include "ui/commands.h"
#include "dialogs/dialogs.h"
#include "elements/elements.h"
#include "files/files.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/model.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <htmlhelp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// These two buffers keep what the last file command left in them, so each command that shows a
// dialog first seeds gSharedPath with a default name or a pattern such as "*.TOB". The chosen path
// comes back in the same buffer, and the following read or write takes it from there.
char gSharedPath[kSharedPathSize];
char gSharedFileTitle[kSharedPathSize];

// ---- services the command handlers share ----------------------------------------

void SendCommand(HWND frame, int command)
{
    // Sent rather than posted, so the command has finished when this returns. Callers depend on
    // that: a paste follows the switch to the plan view, and a new sheet clears what the command
    // before it selected. The nested command builds a context of its own and so sees the design as
    // it is by then.
    SendMessageA(frame, WM_COMMAND, (WPARAM)command, 0);
}

int CopyText(char* buffer, size_t size, const char* text)
{
    // A null text is copied as an empty one and counts as success.
    int length = snprintf(buffer, size, "%s", text ? text : "");
    // snprintf returns the length the text needs, without its terminator, so a length equal to the
    // size is already too long: with a size of 8, seven characters fit and eight are refused. The
    // size must be at least 1, since the refusal writes the first character.
    if (length < 0 || (size_t)length >= size) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

char* CopyToHeap(const char* text)
{
    // The text must not be null. The copy belongs to the caller and is released with free, as the
    // design names are.
    size_t length = strlen(text);
    char* copy = (char*)malloc(length + 1);
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

HWND DesignWindowOfPlan()
{
    // The plan window is a child of its design window, so the parent is the window that carries
    // the title.
    return gPlanWindow ? GetParent(gPlanWindow) : nullptr;
}

void RefreshMergedElevation(const CommandContext& c, bool mergeSelection)
{
    if (!c.settings) return;
    MergedElevation record;
    FillElevationFromSettings(c.settings, &record);
    // The merge command receives nothing but the settings, so the record has to be stored there
    // before the selected objects add to it. It is read back afterwards, because the local copy
    // still holds the state before the merge.
    c.settings->selectionElevation = record;
    if (mergeSelection)
        ApplyCommandToSelection(c.firstFloor, kObjMergeElevation, (intptr_t)c.settings);
    record = c.settings->selectionElevation;
    ShowMergedElevation(&record);
}

namespace {

const SelectionMode kSelect = 1;
const SelectionMode kDeselect = 2;
const SelectionMode kMakeSelectable = 4;
const SelectionMode kMakeUnselectable = 5;

const int16_t kToolSelectObjects = 200;
const int16_t kToolResizeSegment = 201;
const int16_t kToolRotate = 202;

const int16_t kLibraryModeTemplates = 10;

// Exchange files older than this version carry no length formats.
const int32_t kExchangeVersionWithFormats = 9000;
const int16_t kOldExchangeImperialFormat = 0x70;
const int16_t kOldExchangeMetricFormat = 1;
const int16_t kOldExchangeAngleFormat = 2;

// The cascade offset of new design windows repeats after five windows.
const int kCascadeSteps = 5;

// Template base names are drawn at random from this many numbers.
const uint32_t kTemplateNumbers = 10000;
// Random draws before the free numbers are searched in order.
const int kRandomTemplateDraws = 200;

// An empty box starts with its minimum above its maximum, so the first point measured replaces
// both. A box that was never touched keeps these values, and that is how SelectAll recognises an
// empty selection.
const float kEmptyBoxMinimum = 32000.0f;
const float kEmptyBoxMaximum = -32000.0f;
// These limits lie inside the starting values, so the test needs no exact comparison of floats: an
// untouched minimum of 32000 is at or above 30000, and an untouched maximum of -32000 is at or
// below -30000.
const float kNothingMeasuredMinimum = 30000.0f;
const float kNothingMeasuredMaximum = -30000.0f;

const double kPi = 3.14159265358979323846;

// Runs from 0 to 4 and then starts again; each step moves a new design window by 4 pixels.
int gCascadeCount = 0;
// The number put behind "Untitled" in the title of the next new window. It grows with each
// attempt, even one that made no window, and is never reused within a run.
int32_t gWindowCount = 1;

void ShowWaitCursor()
{
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

void ShowArrowCursor()
{
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void ClearSharedPaths()
{
    gSharedPath[0] = '\0';
    gSharedFileTitle[0] = '\0';
}

// Commands that pass the check for an open design. Their handlers can meet a context whose design,
// settings and floors are null, so a command added here must test for that itself.
bool RunsWithoutDesign(int command)
{
    switch (command) {
    case kCmdExit:
    case kCmdNewDesign:
    case kCmdOpenDesign:
    case kCmdCloseAllDesigns:
    case kCmdDesignProgram1:
    case kCmdDesignProgram2:
    case kCmdDesignProgram3:
    case kCmdReadExchange:
        return true;
    default:
        return false;
    }
}

void OfferNewDesign()
{
    int answer = ShowMessageBox(
        TranslateText("No design windows are open.  To use this option, you "
                      "must either open an existing design, or create a new "
                      "design.  Would you like to create a new design?"),
        gCaption, MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO);
    // The new design is posted, so it is made only after the refused command has returned. The
    // refused command is not repeated; the user has to choose it again.
    if (answer == IDYES && gFrameWindow)
        PostMessageA(gFrameWindow, WM_COMMAND, kCmdNewDesign, 0);
}

void ForwardToActiveDesign(WPARAM wParam, LPARAM lParam)
{
    if (!gMdiClient) return;
    // The message parameters go on unchanged, so the design window still sees the notification
    // code in the high word and the control handle.
    HWND active = (HWND)SendMessageA(gMdiClient, WM_MDIGETACTIVE, 0, 0);
    if (active && IsWindow(active)) SendMessageA(active, WM_COMMAND, wParam, lParam);
}

// ---- file and window commands ----------------------------------------------

void OpenNewDesignWindow(HWND frame)
{
    FreeScene3D();
    if (!gMdiClient) return;
    RECT client;
    GetClientRect(gMdiClient, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    // The offset takes the values 0, 4, 8, 12 and 16, then returns to 0.
    const int offset = 4 * gCascadeCount;

    MDICREATESTRUCTA create = {};
    create.szClass = "DocumentClass";
    create.szTitle = TranslateText("Untitled");
    create.hOwner = (HINSTANCE)GetWindowLongPtrA(frame, GWLP_HINSTANCE);
    create.x = offset + 1;
    create.y = offset + 1;
    // The size shrinks by the offset, so the right edge stays inside the client however far the
    // cascade has moved. In a client of 800 x 600 at step 2 the offset is 8: the window stands at
    // 9, 9 and measures 790 x 562, which puts its right edge at 799.
    create.cx = w - 2 - offset;
    create.cy = h - 2 - offset - 28;
    create.style = WS_VISIBLE | WS_MAXIMIZE | WS_OVERLAPPEDWINDOW;
    create.lParam = 0;
    HWND window = (HWND)SendMessageA(gMdiClient, WM_MDICREATE, 0, (LPARAM)&create);
    if (++gCascadeCount == kCascadeSteps) gCascadeCount = 0;

    // A null name marks a design that has not been named: SaveLayoutUnderName then offers "*.TLD",
    // and WriteExchangeBack does nothing.
    if (gCurrentDesign) {
        free(gCurrentDesign->name);
        gCurrentDesign->name = nullptr;
    }
    if (window) {
        char title[300];
        // The number follows the word without a space, so the first window is called "Untitled1"
        // when the word is not translated.
        snprintf(title, sizeof title, "%s%ld", TranslateText("Untitled"), (long)gWindowCount);
        SetWindowTextA(window, title);
    }
    gWindowCount++;
    ActivateToolGroupPlan();
    InvalidatePlanView();
}

// Closing the design window ends the program, so Ctrl+W ends it the way
// Exit does: the same question when the sheet was changed, and the clean
// end recorded once every design window has closed.
void CloseActiveDesignWindow(HWND frame)
{
    SendMessageA(frame, WM_CLOSE, 0, 0);
}

void WriteExchangeBack(const CommandContext& c)
{
    // Without a design, a plan window or a name this ends silently; the beeps below are kept for a
    // missing host and for a failed write.
    if (!c.design || !gPlanWindow || !c.design->name) return;
    // Without a host's file there is nothing to write over: a file made
    // here would only be taken for a damaged one at the next start.
    if (!HostTakesTheSheet()) {
        MessageBeep(0);
        return;
    }
    CopyText(gSharedPath, sizeof gSharedPath, c.design->name);
    ShowWaitCursor();
    if (!WriteHostExchangeFile(gExchangeFilePath)) MessageBeep(0);
    ShowArrowCursor();
}

void SaveLayoutUnderName(const CommandContext& c)
{
    if (!c.design || !gPlanWindow) return;
    // Despite its name this shows nothing: it fills the shared dialog record for ".TLD" files. It
    // has to come before ChooseFileToSave, which shows the dialog with the record as the last
    // setup left it.
    ShowSaveTemplateDialog(c.frame);
    CopyText(gSharedPath, sizeof gSharedPath, c.design->name ? c.design->name : "*.TLD");
    if (!ChooseFileToSave(c.frame, gSharedPath, gSharedFileTitle)) return;
    if (HWND designWindow = DesignWindowOfPlan()) SetWindowTextA(designWindow, gSharedFileTitle);
    // The copy is made before the old name is freed, so when memory runs out the design keeps a
    // valid name. The layout is saved either way, as the save takes its path from gSharedPath.
    if (char* name = CopyToHeap(gSharedPath)) {
        free(c.design->name);
        c.design->name = name;
    } else {
        MessageBeep(0);
    }
    ShowWaitCursor();
    if (!SaveLayoutFile(gSharedPath)) MessageBeep(0);
    gTemplateMode = 0;
    ShowArrowCursor();
}

// ---- edit commands -----------------------------------------------------------

// Deletes the selection (object command 21 or 5199) from every floor.
void DeleteSelection(const CommandContext& c, int objectCommand, const char* label)
{
    // The first call addresses the selection, the second passes 0 and addresses the objects
    // whether selected or not. The undo step is pushed after both, as the edit commands here do,
    // because it records the state that the edit leads to.
    ApplyCommandToSelection(c.firstFloor, objectCommand, (intptr_t)c.settings);
    ApplyCommandToAllObjects(c.firstFloor, 0, objectCommand, (intptr_t)c.settings);
    InvalidatePlanView();
    ResetToolState();
    PushUndoStep(TranslateText(label));
}

void Paste(const CommandContext& c)
{
    // The view changes before anything is pasted, and since the command is sent, the plan view is
    // in place when PasteFromClipboard runs.
    if (CurrentViewMode() != kCmdTopPlanView) SendCommand(c.frame, kCmdTopPlanView);
    PasteFromClipboard();
    PushUndoStep(TranslateText("Paste"));
}

void ChangeDimensionFont(const CommandContext& c)
{
    // A cancelled dialog ends here, so it changes no object and leaves no empty "Font Change" step
    // in the undo history.
    if (!ChooseDimensionFont(c.frame)) return;
    // The 1 limits the font to the selected objects. The later call passes 0 because the notice of
    // a changed style goes to every object, selected or not.
    ApplyCommandToAllObjects(c.firstFloor, 1, kCmdDimensionFont, (intptr_t)&gTextFontDefault);
    EmptyChangeHook();
    ApplyCommandToAllObjects(c.firstFloor, 0, kObjectsRestyled, 0);
    InvalidatePlanView();
    PushUndoStep(TranslateText("Font Change"));
}

void SetEmptyWorldBox(float* box)
{
    for (int i = 0; i < 3; i++) {
        box[i] = kEmptyBoxMinimum;
        box[i + 3] = kEmptyBoxMaximum;
    }
}

void SelectAll(const CommandContext& c)
{
    // Returns to the Select Objects tool first, since resizing a segment does not go with a
    // selection of everything.
    if (gCurrentTool == kToolResizeSegment) ApplyToolCursor(1);
    // In the plan view the selection starts from the first floor; in the other views it is limited
    // to the working floor's layer.
    if (CurrentViewMode() == kCmdTopPlanView) ApplySelectionVisible(c.firstFloor, kSelect, 1);
    else ApplySelectionVisibleLayer(c.workingFloor, kSelect, 1);

    // World boxes hold min y, x, z, then max y, x, z.
    float box[6];
    SetEmptyWorldBox(box);
    MeasureAllLayers3DFast(c.firstFloor, 1, box, 0);
    bool nothing = false;
    // One axis left at its starting values is enough to count as nothing measured. Without this
    // test an empty selection would be shown with a size of about -64000 page units.
    for (int i = 0; i < 3; i++)
        if (box[i] >= kNothingMeasuredMinimum || box[i + 3] <= kNothingMeasuredMaximum)
            nothing = true;
    if (nothing) {
        ShowSizeReadout(0.0f, 0.0f, 0.0f);
    } else {
        // The boxes put y before x, so the width comes from entries 1 and 4 and the height from 0
        // and 3. A box of { 0, 10, 5, 8, 30, 9 } gives a width of 20, a height of 8 and a depth of
        // 4 page units, each then converted to design lengths.
        float width = PageToDesignLength(box[4] - box[1], c.settings, 1);
        float height = PageToDesignLength(box[3] - box[0], c.settings, 1);
        float depth = PageToDesignLength(box[5] - box[2], c.settings, 1);
        // The readout takes the depth before the height, which is not the order in which they are
        // worked out above.
        ShowSizeReadout(width, depth, height);
    }
    RefreshMergedElevation(c, true);
    // The layout boxes are not among the floors' objects, so they need the command separately.
    ApplyLayoutBoxCommand(kCmdSelectAll, c.settings);
}

// Turns the selection half a turn about the middle of its box in the two
// axes of the view.
void FlipSelection(const CommandContext& c)
{
    ApplyCommandToAllObjects(c.firstFloor, 1, kObjSelect, (intptr_t)c.settings);
    float view[4];
    SetEmptyViewBox(view);
    MeasureAllLayersView(c.firstFloor, 1, view, 0, 0);
    float box[6];
    SetEmptyWorldBox(box);
    MeasureAllLayers3D(c.firstFloor, 1, box, 0);
    // The y and x entries change places here. The box { 0, 10, 5, 8, 30, 9 } has its middle at x
    // 20, y 4 and z 7.
    const float middle[3] = { (box[1] + box[4]) / 2.0f, (box[0] + box[3]) / 2.0f,
                              (box[2] + box[5]) / 2.0f };   // x, y, z

    TransformRecord record = {};
    // The two indices pick the axes that the view shows: x and z by default, x and y for view kind
    // 1, z and y for view kind 3. Without settings the default stands.
    int u = 0, v = 2;   // plan: x and z
    if (c.settings && c.settings->viewKind == 1) { u = 0; v = 1; }
    else if (c.settings && c.settings->viewKind == 3) { u = 2; v = 1; }
    // Only the two axes of the view get a centre; the third entry stays at the zero the record was
    // cleared to.
    record.centre[u] = middle[u];
    record.centre[v] = middle[v];
    // The angle is in radians. Half a turn carries a point to the opposite side of the centre in
    // both axes: with the middle at x 20, a point at x 12 lands at x 28.
    record.angle = (float)kPi;
    gMirrorCentre[0] = middle[u];
    gMirrorCentre[1] = middle[v];
    ApplyCommandToAllObjects(c.firstFloor, 1, kObjRotateSelection, (intptr_t)&record);
    // The walls are rebuilt first so that their attachments are fitted to the turned walls and not
    // to the former ones.
    RebuildAllWalls(c.firstFloor);
    FitAllWallAttachments(c.firstFloor);
    InvalidatePlanView();
    PushUndoStep(TranslateText("Flip"));
}

void Nudge(const CommandContext& c, int command)
{
    // The command number itself carries the direction, so the four nudges share this code and the
    // number is handed on unchanged to the objects and to the layout boxes.
    ApplyCommandToAllObjects(c.firstFloor, 1, command, (intptr_t)c.settings);
    ApplyLayoutBoxCommand(command, c.settings);
    InvalidatePlanView();
    PushUndoStep(TranslateText("Nudge"));
}

void ImportLibraryObject(const CommandContext& c)
{
    if (!gPlanWindow) SendCommand(c.frame, kCmdNewDesign);
    if (CurrentViewMode() != kCmdTopPlanView) SendCommand(c.frame, kCmdTopPlanView);
    // Set for the whole import, so every way out has to clear it again, the cancelled dialog
    // included.
    gMergeMode = 1;
    InstallFileDialogHookMessages(c.frame);
    CopyText(gSharedPath, sizeof gSharedPath, "*.TOB");
    if (!ShowImportObjectDialog(c.frame, gSharedPath, gSharedFileTitle)) {
        gMergeMode = 0;
        return;
    }
    ShowWaitCursor();
    // The earlier selection has to go before the file is read. Otherwise those objects would be
    // moved to the lot's centre and grouped together with the imported ones.
    ApplySelectionAllLayers(c.firstFloor, kDeselect, 1);
    ReadFormcraftObjectFile(gSharedPath);

    // The imported objects come selected; they are put on the lot's centre
    // and grouped, and the area they cover is repainted.
    float box[4] = { 0.0f, 0.0f, 0.0f, 0.0f };   // top, left, bottom, right
    CentreOnLot(1, box);
    // The box lists top before left while RECT wants left first, hence the crossed indices. Adding
    // 0.5 rounds positive values to the nearest unit: { 20.2, 10.6, 40.0, 50.5 } becomes left 11,
    // top 20, right 51 and bottom 40.
    RECT area = { (LONG)(box[1] + 0.5f), (LONG)(box[0] + 0.5f), (LONG)(box[3] + 0.5f),
                  (LONG)(box[2] + 0.5f) };
    ZoomRectShort(&area);
    InflateRect(&area, 5, 5);
    if (gPlanWindow) {
        if (HDC dc = GetDC(gPlanWindow)) {
            // A RECT has the layout of two POINTs, so both corners are converted in one call.
            // InvalidateRect needs the device units that result; the margin of 5 was added before
            // and so is in logical units.
            LPtoDP(dc, (POINT*)&area, 2);
            ReleaseDC(gPlanWindow, dc);
        }
    }
    SendCommand(c.frame, kCmdGroup);
    if (gPlanWindow) InvalidateRect(gPlanWindow, &area, TRUE);
    ShowArrowCursor();
    gMergeMode = 0;
    InvalidatePlanView();
}

void ExportDxf(const CommandContext& c, bool threeD)
{
    InitFileDialog(c.frame);
    CopyText(gSharedPath, sizeof gSharedPath, "Untitled.DXF");
    int chosen = threeD ? ShowExport3DDxfDialog(c.frame, gSharedPath, gSharedFileTitle)
                        : ShowExportDxfDialog(c.frame, gSharedPath, gSharedFileTitle);
    if (!chosen) return;
    ShowWaitCursor();
    // One of two flags is raised, by the kind of export, just for the time of the write. It has to
    // be cleared afterwards so that it does not affect later work.
    uint8_t* flag = threeD ? &gDxfLines3D : &gDxfLines2D;
    *flag = 1;
    ExportDxfFile(2, gSharedPath);
    *flag = 0;
    ShowArrowCursor();
    InvalidatePlanView();
}

void ImportDxfBinary(const CommandContext& c)
{
    InitDxfBinaryOpenDialog(c.frame);
    CopyText(gSharedPath, sizeof gSharedPath, "*.BIN");
    if (!ChooseFileToOpen(c.frame, gSharedPath, gSharedFileTitle)) return;
    ShowWaitCursor();
    if (!ImportDxfBinaryFile(gSharedPath)) {
        // The path of a file that could not be read is not kept in the shared buffers.
        ClearSharedPaths();
        ShowMessageBox("An error was encountered while attempting to read the file.",
                       gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
    }
    ShowArrowCursor();
}

// ---- help ------------------------------------------------------------------------

typedef HWND(WINAPI* HtmlHelpFunction)(HWND, LPCSTR, UINT, DWORD_PTR);

// The help control brings the whole OLE stack with it, so it is loaded on
// the first help request rather than when the program starts; from the
// system folder only, as the program's own folder may be the host's. Null
// when it cannot be had.
HtmlHelpFunction HtmlHelpEntry()
{
    static HtmlHelpFunction entry = nullptr;
    static bool tried = false;
    // The attempt is made once per run. After a failure every later call returns null at once
    // instead of loading again, and ShowHtmlHelp reports it each time.
    if (tried) return entry;
    tried = true;
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, sizeof path);
    const char kControl[] = "\\hhctrl.ocx";
    // The size of the control's name includes its backslash and its terminator, 12 characters in
    // all. GetSystemDirectoryA returns the size it would need when the buffer is too small, and
    // that case fails this test too.
    if (length == 0 || length + sizeof kControl > sizeof path) return nullptr;
    memcpy(path + length, kControl, sizeof kControl);
    // The module is never freed and its handle is not kept: the function pointer stored for later
    // calls is valid only while the library stays loaded.
    if (HMODULE control = LoadLibraryA(path))
        entry = (HtmlHelpFunction)(void*)GetProcAddress(control, "HtmlHelpA");
    return entry;
}

// HTML Help on the help file of the program's plug-in folder; a help file
// that cannot be opened is reported rather than passed over in silence.
void ShowHtmlHelp(HWND frame, UINT command)
{
    const char* folder = gAppDirectory ? gAppDirectory : "";
    int length = snprintf(gHelpFilePath, sizeof gHelpFilePath,
                          "%s\\PlugIns\\Sheetwright\\Layout.chm", folder);
    bool fits = length > 0 && (size_t)length < sizeof gHelpFilePath;
    // snprintf leaves a shortened path behind when it does not fit. It is emptied so that no other
    // help command opens a wrong file with it.
    if (!fits) gHelpFilePath[0] = '\0';
    HtmlHelpFunction htmlHelp = fits ? HtmlHelpEntry() : nullptr;
    // HTML Help returns the handle of its window. Null means that the file could not be opened,
    // and the message below then appears, as it does when the control is missing or the path is
    // too long.
    if (htmlHelp && htmlHelp(frame, gHelpFilePath, command, 0)) return;

    char text[MAX_PATH + 200];
    snprintf(text, sizeof text, "%s\n\n%s", TranslateText("The help file could not be opened:"),
             fits ? gHelpFilePath : TranslateText("(the path of the help file is too long)"));
    ShowMessageBox(text, gCaption, MB_OK | MB_ICONINFORMATION);
}

void ShowWinHelpKey(HWND frame, const char* key)
{
    WinHelpA(frame, gHelpFilePath, HELP_KEY, (ULONG_PTR)key);
}

void ShowAbout()
{
    ShowMessageBox(TranslateText("Talvo! Sheetwright - Version 1.0\n\n"
                                 "Layout sheets and printing for Domicad designs."),
                   gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
}

// ---- print, exchange and library commands ------------------------------------

void ShowActualSize(const CommandContext& c)
{
    if (!c.settings) return;
    c.settings->viewZoom = 1.0f;
    CenterPlanView();
    // The zoom is also stored under the kind of view on show, as the plan and the other views each
    // have a zoom of their own.
    if (CurrentViewMode() == kViewPlan) c.settings->planViewZoom = 1.0f;
    else c.settings->otherViewZoom = 1.0f;
}

void PrintInColourOrNot(const CommandContext& c)
{
    int answer = ShowMessageBox(TranslateText("Would you like your design printed in color?"),
                                gCaption, MB_ICONQUESTION | MB_YESNO);
    // The answer decides only about colour. No prints as well, since the question offers no way to
    // cancel.
    gPrintInColor = answer == IDYES ? 1 : 0;
    PrintLayoutPages((HINSTANCE)GetWindowLongPtrA(c.frame, GWLP_HINSTANCE), c.frame);
}

// The layout-template library takes the place of the tool variants.
void ShowTemplateLibraryInPlaceOfVariants()
{
    // Acts only while the list of tool variants is visible. With the list hidden, the library pane
    // is left as it is.
    if (!gToolVariantList || !IsWindowVisible(gToolVariantList)) return;
    if (gLibraryPane) {
        ShowWindow(gLibraryPane, SW_SHOWNA);
        // The pane comes to the front without being activated, so the keyboard focus stays where
        // it was.
        SetWindowPos(gLibraryPane, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The list is hidden even when there is no library pane to take its place.
    ShowWindow(gToolVariantList, SW_HIDE);
}

void RedrawLibraryPane()
{
    if (gLibraryPane)
        RedrawWindow(gLibraryPane, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void ReadExchangeFile(const CommandContext& c)
{
    // Only the document pointer is used after the read. The settings and floors in the context
    // were taken before it, and the reader replaces them, so using c.settings or c.firstFloor
    // below would reach the former ones.
    DesignDocument* design = c.design;
    if (!design || !gPlanWindow) return;
    NameDesignForHost();
    ShowWaitCursor();
    TraceStartStep("exchange file: design named");
    int read = ReadHostExchangeFile(gExchangeFilePath);
    TraceStartStep("exchange file: design read");
    // The reader may have made the host's folder the program folder.
    CreateProgramFolders();
    if (!read) {
        ClearSharedPaths();
        MessageBeep(0);
        ShowArrowCursor();
        // The empty sheet is where undo starts, and what later changes are
        // measured against.
        ClearUndoHistory();
        return;
    }
    // The message number is 0 until the messages are registered, and then nothing is posted.
    // Posting keeps the start from waiting for the other programs' windows.
    if (gMsgPlugInNotifyOpen) PostMessageA(HWND_BROADCAST, gMsgPlugInNotifyOpen, 0, 0);
    ShowArrowCursor();

    // The reader replaced the settings and the floors.
    DesignSettings* settings = design->settings;
    // Version 8999 gets the three fallback formats, while version 9000 keeps those read from its
    // file.
    if (settings && gExchangeVersion < kExchangeVersionWithFormats) {
        settings->imperialFormat = kOldExchangeImperialFormat;
        settings->metricFormat = kOldExchangeMetricFormat;
        settings->angleFormat = kOldExchangeAngleFormat;
    }

    // The commands sent below would otherwise store undo steps of their own, and the user could
    // undo parts of the opening. Each way out added between here and the reset of this flag must
    // clear it.
    gUndoSuspended = 1;
    ApplySelectionAllLayers(design->firstLayer, kDeselect, 1);
    ApplyLayoutBoxCommand(kLayoutBoxesDeselect, settings);
    if (settings) {
        ClampToLotBounds(settings);
        settings->cameraX = 0.0f;
        settings->cameraZ = 0.0f;
        settings->traceImageShown = 0;
    }
    // This nested command finds the new floors because it builds its context again from the
    // current design.
    SendCommand(c.frame, kCmdWorkOnFirstFloor);
    if (settings) settings->gridVisible = 0;

    gLibraryMode = kLibraryModeTemplates;
    gLibraryCommand = kCmdShowTemplateLibrary;
    ListLayoutTemplates();
    ShowTemplateLibraryInPlaceOfVariants();
    TraceStartStep("exchange file: template library");

    SendCommand(c.frame, kCmdResetPlanView);
    // The view is reset a second time because the print manager may have been started for the
    // paper size in between, and the first reset was made without a known size.
    if (!gPaperSizeKnown) {
        SendCommand(c.frame, kCmdPaperSize);
        SendCommand(c.frame, kCmdResetPlanView);
        InvalidatePlanView();
    }
    // Recording is allowed again before the history is cleared, so that the first snapshot is
    // taken of the finished sheet.
    gUndoSuspended = 0;
    TraceStartStep("exchange file: plan view");
    ClearUndoHistory();
    TraceStartStep("exchange file: undo snapshot");
    // The first snapshot holds the design as the host handed it over: no
    // change of the user's yet, nothing to hand back.
    if (settings) settings->modified = 0;
}

void ShowTemplateLibrary()
{
    gLibraryMode = kLibraryModeTemplates;
    if (!gLibraryPane) return;
    ListLayoutTemplates();
    RedrawLibraryPane();
}

bool FileExists(const char* path)
{
    // A folder of that name counts as existing too, while any failure to read the attributes
    // counts as not existing.
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool FormTemplatePath(char* path, size_t size, const char* base, const char* extension)
{
    int length = snprintf(path, size, "%s%s", base, extension);
    return length > 0 && (size_t)length < size;
}

// A base name is free when neither its info file nor its layout file
// exists; a name that does not fit counts as taken.
bool IsFreeTemplateBase(const char* folder, const char* stem, uint32_t number, char* base,
                        size_t size)
{
    // Four characters are kept free for the extension. In a buffer of 260 a base of 255 characters
    // passes and one of 256 counts as taken. The number has no leading zeros, so 7 gives
    // "LayoutTemplate7".
    int length = snprintf(base, size, "%s%s%u", folder, stem, number);
    if (length < 0 || (size_t)length + 4 >= size) return false;
    char path[MAX_PATH + 8];
    return FormTemplatePath(path, sizeof path, base, ".TLI") && !FileExists(path)
        && FormTemplatePath(path, sizeof path, base, ".TLD") && !FileExists(path);
}

}  // namespace

void NameDesignForHost()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !gPlanWindow) return;
    // A design that already bears the caption keeps its name, so repeated calls allocate nothing.
    // Otherwise the new copy is made before the old name is freed, and a lack of memory leaves the
    // old one in place.
    if (!design->name || strcmp(design->name, gCaption) != 0) {
        if (char* name = CopyToHeap(gCaption)) {
            free(design->name);
            design->name = name;
        }
    }
    // The window shows the name the design goes by (an empty title left a
    // restored design window without a caption text).
    UpdateDesignWindowTitle(design->settings);
}

bool HostTakesTheSheet()
{
    return IsExchangeVersion(gExchangeVersion);
}

// ---- layout templates ---------------------------------------------------------

int FindFreeTemplateBase(const char* folder, const char* stem, uint32_t numbers, char* base,
                         size_t size)
{
    if (!base || size == 0) return 0;
    base[0] = '\0';
    if (!folder || !stem || numbers == 0) return 0;
    // Draws may repeat a number, which does no harm. With half of the names taken, a few draws
    // normally find a free one, and the long search in order is needed only when the folder is
    // nearly full.
    for (int draw = 0; draw < kRandomTemplateDraws; draw++)
        if (IsFreeTemplateBase(folder, stem, (uint32_t)rand() % numbers, base, size)) return 1;
    // Many names are taken: look for a free one in order, so that the search
    // ends, and ends without a name only when every one is taken.
    for (uint32_t number = 0; number < numbers; number++)
        if (IsFreeTemplateBase(folder, stem, number, base, size)) return 1;
    // The buffer still holds the last name tried, which is taken, so it is emptied before
    // reporting failure.
    base[0] = '\0';
    return 0;
}

int SaveLayoutTemplate()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !gPlanWindow || !design->settings || !gAppDirectory) return 0;
    // Stays set for the whole save. The failure below clears it here, and SaveLayoutTemplateFiles
    // clears it on each of its own ways out.
    gTemplateMode = 1;

    char folder[MAX_PATH];
    char base[MAX_PATH];
    int length = snprintf(folder, sizeof folder, "%s\\PlugIns\\Sheetwright\\Templates\\",
                          gAppDirectory);
    // The search runs only when the folder path fits, so a shortened path is never searched. When
    // it does not fit, base is left unset, and the failure branch does not read it.
    bool found = length > 0 && (size_t)length < sizeof folder
        && FindFreeTemplateBase(folder, TranslateText("LayoutTemplate"), kTemplateNumbers, base,
                                sizeof base);
    if (!found) {
        gTemplateMode = 0;
        MessageBeep(0);
        ShowMessageBox(TranslateText("The layout template was not saved: every template name is "
                                     "taken in the templates folder."),
                       gCaption, MB_OK | MB_ICONINFORMATION);
        return 0;
    }

    return SaveLayoutTemplateFiles(base);
}

int SaveLayoutTemplateFiles(const char* base)
{
    // Set here as well because this function can be called with a ready base name, without
    // SaveLayoutTemplate before it.
    gTemplateMode = 1;
    char info[MAX_PATH + 8];
    char layout[MAX_PATH + 8];
    char preview[MAX_PATH + 8];
    if (!base || !FormTemplatePath(info, sizeof info, base, ".TLI")
        || !FormTemplatePath(layout, sizeof layout, base, ".TLD")
        || !FormTemplatePath(preview, sizeof preview, base, ".TLP")) {
        gTemplateMode = 0;
        MessageBeep(0);
        char message[2 * MAX_PATH + 400];
        FormatFileError(message, sizeof message,
                        TranslateText("The layout template was not saved: the names of its files "
                                      "are too long."),
                        base ? base : "", ERROR_FILENAME_EXCED_RANGE);
        ShowMessageBox(message, gCaption, MB_OK | MB_ICONWARNING);
        return 0;
    }

    // The info file is written first, and the first write that fails stops the rest, so no layout
    // file is made for a template without a description.
    bool stored = WritePrivateProfileStringA("Description", "ObjectName", gStatusPromptText, info)
        && WritePrivateProfileStringA("Description", "ObjectDescription", gStatusPromptText2,
                                      info);
    if (stored) {
        // This only fills the dialog record for ".TLD" files; the path is already known and the
        // user is asked nothing.
        ShowSaveTemplateDialog(gFrameWindow);
        ShowWaitCursor();
        stored = SaveLayoutFile(layout) != 0;
    }
    if (!stored) {
        // No info file without its layout file: the library would list a
        // template that cannot be loaded. One that stays is named.
        MessageBeep(0);
        ShowArrowCursor();
        gTemplateMode = 0;
        // The error is taken directly after the failed deletion, since the attribute query that
        // follows can replace the last error.
        const DWORD error = DeleteFileA(info) ? 0 : GetLastError();
        // Deletion also fails when the info file was never created. The user is told only when a
        // file is really still there.
        if (error != 0 && GetFileAttributesA(info) != INVALID_FILE_ATTRIBUTES) {
            char message[2 * MAX_PATH + 400];
            FormatFileError(message, sizeof message,
                            TranslateText("The layout template was not saved, and its description "
                                          "file could not be removed:"),
                            info, error);
            ShowMessageBox(message, gCaption, MB_OK | MB_ICONWARNING);
        }
        return 0;
    }
    // The preview comes after the layout file is safely written and has no influence on the
    // result: the template counts as saved without it.
    MakeTemplateThumbnail(preview);
    ShowArrowCursor();
    gTemplateMode = 0;
    gLibraryMode = kLibraryModeTemplates;
    // The list is read again so that the new template appears. Without a pane only the library
    // mode is kept.
    if (gLibraryPane) {
        ListLayoutTemplates();
        RedrawLibraryPane();
    }
    return 1;
}

// ---- dispatch --------------------------------------------------------------------

uint8_t HandleFrameCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (!window) return 0;
    // The high word holds the notification code, which is 1 for an accelerator and 0 for a menu
    // item. Dropping it lets both reach the same case.
    const int command = LOWORD(wParam);
    if ((!gCurrentDesign || !gPlanWindow) && !RunsWithoutDesign(command)) {
        OfferNewDesign();
        return 0;
    }

    // The print manager prepares and prints its job in its own way.
    if (HandleProgramCommand(window, command)) return 1;

    // The context is a snapshot of pointers and starts out all null. A handler that opens a design
    // or reads one in must take its pointers anew afterwards.
    CommandContext c = {};
    c.frame = window;
    c.wParam = wParam;
    c.lParam = lParam;
    c.design = gCurrentDesign;
    if (c.design) {
        c.settings = c.design->settings;
        c.firstFloor = c.design->firstLayer;
        c.workingFloor = c.design->workingFloor;
    }
    switch (command) {
    case kCmdExit:
        RecordCleanExit();
        SendMessageA(window, WM_CLOSE, 0, 0);
        return 1;
    case kCmdNewDesign:
        OpenNewDesignWindow(window);
        return 1;
    case kCmdCloseWindow:
        CloseActiveDesignWindow(window);
        return 1;
    case kCmdWriteExchange:
        WriteExchangeBack(c);
        return 1;
    case kCmdSaveLayoutAs:
        SaveLayoutUnderName(c);
        return 1;
    case kCmdPrinterSetup:
        LaunchSheetpress(1);
        return 1;
    case kCmdPrint:
        PrintSheet();
        return 1;
    case kCmdWritePrintFile:
        WritePrintHandOverFile();
        return 1;
    case kCmdWorkshopNewObject:
        StartWorkshopForNewObject();
        return 1;
    case kCmdEstimator:
        StartOrUpdateEstimator();
        return 1;
    case kCmdCut:
        // The copy must come first, as the deletion leaves nothing to copy.
        CopySelectionToClipboard();
        DeleteSelection(c, kCmdDelete, "Cut");
        return 1;
    case kCmdCopy:
        CopySelectionToClipboard();
        return 1;
    case kCmdPaste:
        Paste(c);
        return 1;
    case kCmdDelete:
        // The layout boxes go before the objects so that the undo step pushed at the end of
        // DeleteSelection covers both.
        DeleteSelectedLayoutBoxes();
        DeleteSelection(c, kCmdDelete, "Delete");
        return 1;
    case kCmdClear:
        DeleteSelectedLayoutBoxes();
        DeleteSelection(c, kCmdClear, "Delete");
        return 1;
    case kCmdDimensionFont:
        ChangeDimensionFont(c);
        return 1;
    case kCmdImportObject:
        ImportLibraryObject(c);
        return 1;
    case kCmdPaperSize:
        LaunchSheetpress(gPaperSizeKnown);
        return 1;
    case kCmdSelectAll:
        SelectAll(c);
        return 1;
    case kCmdMakeAllSelectable:
        ApplySelectionAllLayers(c.firstFloor, kMakeSelectable, 1);
        return 1;
    case kCmdMakeAllUnselectable:
        ApplySelectionAllLayers(c.firstFloor, kMakeUnselectable, 1);
        return 1;
    case kCmdMirrorSelectionHorizontal:
    case kCmdMirrorSelectionVertical:
        FlipSelection(c);
        return 1;
    case kCmdNudgeUp:
    case kCmdNudgeDown:
    case kCmdNudgeLeft:
    case kCmdNudgeRight:
        Nudge(c, command);
        return 1;
    case kCmdNudgeDistance:
        ShowNudgeDistanceDialog(c.settings);
        return 1;
    case kCmdSmoothSelection:
    case kCmdStraightenSelection:
        ApplyCommandToAllObjects(c.firstFloor, 1, command, (intptr_t)c.settings);
        InvalidatePlanView();
        return 1;
    case kCmdExportDxf:
        ExportDxf(c, false);
        return 1;
    case kCmdExport3DDxf:
        ExportDxf(c, true);
        return 1;
    case kCmdImportDxfBinary:
        ImportDxfBinary(c);
        return 1;
    case kCmdHelpContents:
        ShowHtmlHelp(window, HH_DISPLAY_TOC);
        return 1;
    case kCmdHelpIndex:
        ShowHtmlHelp(window, HH_DISPLAY_INDEX);
        return 1;
    case kCmdAbout:
        ShowAbout();
        return 1;
    // The arrangements return 0 so that the default frame procedure sees
    // them as well.
    case kCmdCascadeWindows:
        if (gMdiClient) SendMessageA(gMdiClient, WM_MDICASCADE, 0, 0);
        return 0;
    case kCmdTileHorizontal:
        if (gMdiClient) SendMessageA(gMdiClient, WM_MDITILE, MDITILE_HORIZONTAL, 0);
        return 0;
    case kCmdArrangeIcons:
        if (gMdiClient) SendMessageA(gMdiClient, WM_MDIICONARRANGE, 0, 0);
        return 0;
    case kCmdTileVertical:
        if (gMdiClient) SendMessageA(gMdiClient, WM_MDITILE, MDITILE_VERTICAL, 0);
        return 0;
    case kCmdQuickTips:
        ShowWinHelpKey(window, "Quick Tips/Design Shortcuts");
        return 1;
    case kCmdCustomerService:
        ShowWinHelpKey(window, "Customer Service");
        return 1;
    case kCmdMoveDialog:
        ShowMoveDialog(kToolSelectObjects);
        InvalidatePlanView();
        PushUndoStep(TranslateText("Move"));
        return 1;
    case kCmdRotateDialog:
        ShowRotateDialog(kToolRotate);
        InvalidatePlanView();
        PushUndoStep(TranslateText("Rotate"));
        return 1;
    case kCmdPrintInColour:
        PrintInColourOrNot(c);
        return 1;
    case kCmdActualSize:
        ShowActualSize(c);
        return 1;
    case kCmdReadExchange:
        ReadExchangeFile(c);
        return 1;
    case kCmdUndo:
        UndoStep();
        return 1;
    case kCmdRedo:
        RedoStep();
        return 1;
    case kCmdUndoPreferences:
        ShowUndoPreferencesDialog(c.settings);
        return 1;
    case kCmdSaveLayoutTemplate:
        // Saving starts only when the dialog was accepted. The result is not needed here, because
        // a failed save tells the user or beeps by itself.
        if (c.settings && ShowSaveLayoutTemplateDialog(c.settings)) SaveLayoutTemplate();
        return 1;
    case kCmdShowTemplateLibrary:
        ShowTemplateLibrary();
        return 1;
    case kCmdDeleteLayoutTemplate:
        // The list is read again so that the deleted template disappears from it.
        DeleteLayoutTemplate();
        ListLayoutTemplates();
        return 1;
    case kCmdResetPlanView:
        ResetPlanView(gPlanWindow, c.settings);
        return 1;
    case kCmdNewSheet:
        // Everything on the sheet goes in one undo step.
        SendCommand(window, kCmdSelectAll);
        // Selecting everything stores no step in SelectAll, and the deletion pushes exactly one,
        // which brings the whole sheet back.
        SendCommand(window, kCmdClear);
        return 1;
    case kCmdCloseAllDesigns:
        // The enumeration also visits the children of the design windows, so the callback has to
        // pick out the design windows itself.
        if (gMdiClient) EnumChildWindows(gMdiClient, CloseDocumentWindowProc, 0);
        // A design window that refused to close keeps the program running:
        // that is no clean exit.
        if (!gMdiClient || !GetWindow(gMdiClient, GW_CHILD)) RecordCleanExit();
        return 1;

    // Accepted, and nothing is done.
    case kCmdInert16:
    case kCmdInert22:
    case kCmdInert40:
    case kCmdInert41:
    case kCmdInert42:
    case kCmdInert5001:
    case kDuplicateCopy:
    case kCmdInert5007:
    case kDuplicateMirrorHorizontal:
    case kCmdInert5012:
    case kCmdInert5014:
    case kCmdInert5016:
    case kCmdInert5021:
    case kCmdInert5022:
    case kCmdInert5027:
    case kCmdBringToFront:
    case kCmdSendToBack:
    case kCmdInert5112:
    case kCmdInert5137:
    case kDuplicateMirrorVertical:
    case kCmdInert5140:
    case kCmdInert5141:
    case kCmdInert5142:
    case kCmdInert5143:
    case kCmdInert5144:
    case kCmdInert5147:
    case kCmdInert5242:
    case kCmdInert5243:
    case kCmdInert5244:
        // These numbers need their cases although nothing happens: without them they would go on
        // to the view and design handlers and then to the active design window.
        EmptyCommandStub();
        return 1;

    default:
        // The view commands are tried first, and the design commands only when the first handler
        // did not know the number.
        if (HandleViewCommand(c, command) || HandleDesignCommand(c, command)) return 1;
        // Everything else is the active design window's.
        if (command != 0) ForwardToActiveDesign(wParam, lParam);
        // The 0 passes the message to the default frame procedure, which needs it for the numbers
        // of its own list of open windows.
        return 0;
    }
}
