// The design commands of the frame: floors, plans and tool groups, grid and
// colours, the drawing style that the pattern strip and the context menus
// choose, grouping, the properties dialogs of the building elements, the
// elevations, the trace image, the library pane's content, the zone maps and
// the tool keys.
#include "app/app.h"
#include "app/command_handlers.h"
#include "ui/commands.h"
#include "dialogs/dialogs.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <commdlg.h>

#include <initializer_list>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Passed to the selection functions to clear a selection: on a floor that stops being the working
// floor, on all layers before the whole plan is rotated, and again after objects have moved to
// another plan.
const SelectionMode kDeselect = 2;

// The palette-relative bit of the colour chooser's initial colour.
const COLORREF kPaletteRelative = 0x02000000;
// Converts between 8-bit and 16-bit colour channels. 255 * 257 is 65535, so a byte covers the full
// 16-bit range, and dividing by the same number gives the byte back exactly: 136 becomes 34952 and
// returns as 136.
const int kChannelScale = 257;

// The solid style has no bit in the display flags; it is what remains when a broken style is
// switched off.
const int16_t kLineStyleSolid = 5053;
// Indexed by the distance of the command from kCmdLineStyleDashed, so the order must follow the
// command numbers.
const int32_t kLineStyleBits[] = { 0x200, 0x400, 0x800 };   // 5054, 5055, 5056

// More groups than this in one object refuse a new group.
const int kLibraryModeColours = 1;
const int kLibraryModeTextures = 2;
// This mode and the custom textures have a listing function of their own in ShowLibrary; the other
// modes go through RefillLibraryPane.
const int kLibraryModeObjects = 3;
const int kLibraryModePlants = 4;
const int kLibraryModeEmpty = 6;
const int kLibraryModeColourRamp = 8;
const int kLibraryModeCustomTextures = 9;

// The default channels in these four tables are multiples of 257 and so survive the trip through
// the colour dialog unchanged. The foreground, for example, is 0, 64, 136 in bytes.
const uint16_t kDefaultForeground[3] = { 0, 16448, 34952 };
const uint16_t kDefaultBackground[3] = { 63736, 63736, 65535 };
const uint16_t kDefaultInactive[3] = { 53456, 59624, 65535 };
const uint16_t kDefaultFourth[3] = { 65535, 65535, 65535 };

void Redraw() { InvalidatePlanView(); }

// RDW_UPDATENOW makes the strip and its children paint before the call returns. Without a strip
// window nothing happens; the check matters because RedrawWindow with a null window would address
// the desktop.
void RedrawPatternStrip()
{
    if (gPatternStrip)
        RedrawWindow(gPatternStrip, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Same area as RedrawPatternStrip but without RDW_UPDATENOW, so the painting waits for the next
// paint message.
void InvalidatePatternStrip()
{
    if (gPatternStrip)
        RedrawWindow(gPatternStrip, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Paints at once, so a newly filled pane is visible before the command returns.
void RedrawLibraryPaneNow()
{
    if (gLibraryPane)
        RedrawWindow(gLibraryPane, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The label is translated here, so callers pass the English text. They push the step after their
// change has been made, not before it.
void Undo(const char* label) { PushUndoStep(TranslateText(label)); }

// ---- floors, plans and tool groups --------------------------------------------

void FloorHeight(const CommandContext& c, int command)
{
    static const char* const kLabels[] = { "First Floor Ceiling Height",
                                           "Second Floor Ceiling Height",
                                           "Third Floor Ceiling Height" };
    // The index is zero-based for the labels while the dialog counts floors from 1: the second
    // command gives index 1, opens the dialog for floor 2 and is recorded as "Second Floor Ceiling
    // Height". The command must lie in the three-command range that the dispatcher lets through.
    const int floor = command - kCmdFloorHeightFirst;
    if (!ShowFloorHeightDialog(c.settings, floor + 1)) return;
    RebuildScene3D();
    Redraw();
    Undo(kLabels[floor]);
    RefreshMergedElevation(c, false);
}

// The view layers and the topography follow the floors in the layer list.
bool IsStorey(const FloorLayer* layer)
{
    // A null neighbour means the end of the layer list. It gives the same answer as a layer that
    // is no floor, so the caller needs a single test for "there is no floor there".
    if (!layer) return false;
    for (const char* name : { kFirstFloorName, kSecondFloorName, kThirdFloorName })
        if (strcmp(layer->name, name) == 0) return true;
    return false;
}

// Moves or copies the working floor's selection to the floor above or below.
void ToOtherFloor(const CommandContext& c, int command)
{
    // The command itself carries direction and kind, and is passed on unchanged to the selected
    // objects of the floor. The two flags derived from it only choose the neighbour to check, the
    // message and the undo label.
    FloorLayer* floor = c.workingFloor;
    if (!floor) return;
    const bool up = command == kCmdMoveToFloorAbove || command == kCmdCopyToFloorAbove;
    const bool copy = command == kCmdCopyToFloorAbove || command == kCmdCopyToFloorBelow;
    // The layer list runs from bottom to top, so next is the floor above and prev the floor below.
    // The neighbour must also be a real floor, because other layers can follow the top one.
    const bool exists = IsStorey(up ? floor->next : floor->prev);
    if (!exists) {
        const char* text =
            up ? (copy ? "You are currently on the top floor.  There are no floors above the top "
                         "floor to copy the selected objects."
                       : "You are currently on the top floor.  There are no floors above the top "
                         "floor to move the selected objects.")
               : (copy ? "You are currently on the bottom floor.  There are no floors below the "
                         "bottom floor to copy the selected objects."
                       : "You are currently on the bottom floor.  There are no floors below the "
                         "bottom floor to move the selected objects.");
        ShowMessageBox(text, gCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    // Reached only when the target floor exists; otherwise the function has returned after the
    // message with nothing changed and no undo step.
    ApplyCommandToFloorSelection(floor, command, (intptr_t)c.settings);
    Redraw();
    Undo(up ? (copy ? "Copy To Upper Floor" : "Move To Upper Floor")
            : (copy ? "Copy To Lower Floor" : "Move To Lower Floor"));
}

// Commands 5275 to 5279: the working floor and the floors shown.
void ViewFloors(const CommandContext& c, int command)
{
    // Works in three stages: read the present state of the floors into local arrays, alter the
    // arrays as the command asks, then write them back to the layers. The views are refreshed only
    // after the flags of the floors agree with each other.
    static const char* const kNames[] = { kFirstFloorName, kSecondFloorName, kThirdFloorName };
    FloorLayer* floors[3];
    uint8_t shown[3];
    // The first floor counts as the working floor when none is editable. Should several be
    // editable, the loop below ends with the highest one.
    int working = 1;
    for (int i = 0; i < 3; i++) {
        floors[i] = FindFloorLayer(kNames[i]);
        shown[i] = floors[i] ? floors[i]->shown : 0;
        if (floors[i] && floors[i]->editable) working = i + 1;
    }
    switch (command) {
    case kCmdWorkOnFirstFloor:
    case kCmdWorkOnSecondFloor:
    case kCmdWorkOnThirdFloor:
        // Changes only the working floor; the visibility read above is kept. With floors 1 and 2
        // shown, choosing the third gives working = 3 and, after the line below the switch, all
        // three shown.
        working = command - kCmdWorkOnFirstFloor + 1;
        break;
    case kCmdViewAllFloors:
        shown[0] = shown[1] = shown[2] = 1;
        break;
    default:
        // Remaining case, the working floor alone: everything is hidden here and the working floor
        // is switched on again just below.
        shown[0] = shown[1] = shown[2] = 0;
        break;
    }
    // Keeps the rule that the working floor is visible, whichever command came in.
    shown[working - 1] = 1;
    for (int i = 0; i < 3; i++) {
        FloorLayer* floor = floors[i];
        // A design need not have all three layers; a missing one is skipped.
        if (!floor) continue;
        // Deselected while selection still reaches the floor.
        if (i + 1 != working) ApplySelectionLayer(floor, kDeselect, 0);
        floor->shown = shown[i];
        // Written for each existing floor, so no more than one stays editable. The design's
        // workingFloor pointer is set in the same pass and must agree with this flag.
        floor->editable = i + 1 == working ? 1 : 0;
        if (i + 1 == working) c.design->workingFloor = floor;
    }
    // In the plan view the active view layer is fetched and activated again, and the objects,
    // selected or not, are told to restyle. This follows the loop so that the floor flags are
    // already the new ones.
    if (CurrentViewMode() == kViewPlan) {
        c.design->viewLayer = GetViewLayerForCommand(kCmdTopPlanView);
        ActivateViewLayer(c.design->viewLayer);
        EmptyChangeHook();
        ApplyCommandToAllObjects(c.design->firstLayer, 0, kObjectsRestyled, 0);
    }
    ResetPlanViewOffset();
    RefreshMergedElevation(c, false);
    Redraw();
    RebuildScene3D();
    Undo("View Working Floor");
}

// ---- grid, colours and screen -------------------------------------------------

COLORREF ToColorRef(const uint16_t* colour)
{
    // Integer division drops the remainder, so a 16-bit value that is no multiple of 257 is
    // rounded down: 40000 gives 155.
    return RGB(colour[0] / kChannelScale, colour[1] / kChannelScale, colour[2] / kChannelScale);
}

// The common colour dialog, fully open, on the colour; true when one was
// chosen, stored in 16-bit channels.
bool ChooseColour(HWND owner, const uint16_t* initial, COLORREF extra, uint16_t* chosen)
{
    CHOOSECOLORA choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = owner;
    // CHOOSECOLORA declares this member as a window handle, hence the cast. The dialog ignores it
    // here, since no template flag is set.
    choice.hInstance = (HWND)gProgramInstance;
    // The dialog reads and writes the sixteen custom colours through this pointer. Keeping them in
    // a global carries the user's own colours from one opening to the next.
    choice.lpCustColors = gCustomColors;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    // CC_RGBINIT makes the dialog start from this value. The extra bits lie above the three colour
    // bytes and are dropped again by GetRValue and its siblings below.
    choice.rgbResult = ToColorRef(initial) | extra;
    // Zero comes back on cancel as well as on an error. The output is untouched in both cases, so
    // callers must not read it after false.
    if (!ChooseColorA(&choice)) return false;
    // Widens the byte to the full 16-bit range: 128 becomes 32896 and 255 becomes 65535.
    chosen[0] = (uint16_t)(GetRValue(choice.rgbResult) * kChannelScale);
    chosen[1] = (uint16_t)(GetGValue(choice.rgbResult) * kChannelScale);
    chosen[2] = (uint16_t)(GetBValue(choice.rgbResult) * kChannelScale);
    return true;
}

// The foreground colour and the style's colour 1 take the colour; the
// objects (only the selected ones, or all) are told.
void ApplyForeground(const CommandContext& c, const uint16_t* colour, bool selectedOnly)
{
    DesignSettings* s = c.settings;
    // The colour has to be in the settings before the command goes out, because the objects
    // receive only the settings pointer and not the colour itself.
    memcpy(s->foregroundColor, colour, sizeof s->foregroundColor);
    memcpy(s->drawingStyle.color1, colour, sizeof s->drawingStyle.color1);
    s->drawingStyle.color1Valid = 1;
    ApplyCommandToAllObjects(c.firstFloor, selectedOnly ? 1 : 0, kCmdForegroundColour,
                             (intptr_t)s);
    Redraw();
}

// Starts from colour 1 of the drawing style and applies the answer to the selected objects only.
// Cancelling leaves settings and objects as they were.
void ChooseForeground(const CommandContext& c)
{
    uint16_t colour[3];
    if (!ChooseColour(gPlanWindow, c.settings->drawingStyle.color1, kPaletteRelative, colour))
        return;
    ApplyForeground(c, colour, true);
}

void PickPaletteColour(const CommandContext& c)
{
    uint16_t colour[4];
    memcpy(colour, c.settings->drawingStyle.color2, sizeof c.settings->drawingStyle.color2);
    // The fourth element is given a fixed value, so PickColour never receives it undefined.
    colour[3] = 0;
    if (!PickColour(c.frame, c.settings, colour)) return;
    ApplyForeground(c, colour, false);
}

// A screen colour chosen in the colour dialog; the pattern strip follows
// the plan's colours when asked.
void ChooseScreenColour(const CommandContext& c, uint16_t* colour, bool strip)
{
    // The parameter is both the dialog's starting colour and the place of the result. The separate
    // buffer means it is overwritten only once a colour has been chosen.
    uint16_t chosen[3];
    if (!ChooseColour(c.frame, colour, 0, chosen)) return;
    memcpy(colour, chosen, sizeof chosen);
    Redraw();
    EmptyPaintHook();
    if (strip) RedrawPatternStrip();
}

// Restores the four screen colours together. The drawing style and the colours of the objects are
// not touched, unlike in ApplyForeground, which sets the same foreground colour and informs the
// objects.
void ResetColours(const CommandContext& c)
{
    DesignSettings* s = c.settings;
    memcpy(s->foregroundColor, kDefaultForeground, sizeof kDefaultForeground);
    memcpy(s->backgroundColor, kDefaultBackground, sizeof kDefaultBackground);
    memcpy(s->inactiveColor, kDefaultInactive, sizeof kDefaultInactive);
    memcpy(s->fourthColor, kDefaultFourth, sizeof kDefaultFourth);
    Redraw();
    EmptyPaintHook();
    RedrawPatternStrip();
}

void ToggleToolbar(const CommandContext& c)
{
    HWND strip = c.design->toolbarWindow;
    HWND design = DesignWindowOfPlan();
    // Without the toolbar or the plan window the function leaves before toolbarShown is flipped,
    // so the flag does not drift from what is on screen.
    if (!strip || !gPlanWindow) return;
    if (c.settings->toolbarShown) {
        ShowWindow(strip, SW_HIDE);
        c.settings->toolbarShown = 0;
    } else {
        ShowWindow(strip, SW_SHOW);
        c.settings->toolbarShown = 1;
    }
    if (design) {
        RECT client;
        GetClientRect(design, &client);
        SendMessageA(design, WM_SIZE, (WPARAM)client.right, (LPARAM)client.bottom);
    }
}

void InvalidateToolbar(const CommandContext& c)
{
    if (c.design->toolbarWindow) InvalidateRect(c.design->toolbarWindow, nullptr, TRUE);
}

// ---- drawing style ------------------------------------------------------------

void ToggleLineStyle(const CommandContext& c, int command)
{
    DesignSettings* s = c.settings;
    // The command must be one of the three broken styles. The second of them, for example, has
    // index 1 and selects bit 0x400.
    const int32_t bit = kLineStyleBits[command - kCmdLineStyleDashed];
    // Choosing a style that is already on switches it off and falls back to solid. The flag and
    // lineStyleCommand are changed together, before SetLineStyleFlags and the selected objects
    // receive the settings.
    if (s->displayFlags & bit) {
        s->displayFlags &= ~bit;
        s->lineStyleCommand = kLineStyleSolid;
    } else {
        s->displayFlags |= bit;
        s->lineStyleCommand = (int16_t)command;
    }
    SetLineStyleFlags(s);
    ApplyCommandToAllObjects(c.firstFloor, 1, s->lineStyleCommand, (intptr_t)s);
    StyleChange& style = s->drawingStyle;
    // The drawing style toggles by its own previous command and not by the display flags, so it is
    // computed separately. The valid mark says that this field of the style holds a value.
    style.lineStyleCommand = style.lineStyleCommand == command ? kLineStyleSolid : (int16_t)command;
    style.lineStyleCommandValid = 1;
    Redraw();
}

void SetPrecision(const CommandContext& c, int command)
{
    // The settings keep the command number itself, not an offset. It is stored first because
    // SetDisplayPrecision receives nothing but the settings.
    c.settings->lengthPrecision = (int16_t)command;
    SetDisplayPrecision(c.settings);
    ApplyCommandToAllObjects(c.firstFloor, 1, command, (intptr_t)c.settings);
    Redraw();
}

void SetLineWeight(const CommandContext& c, int command)
{
    DesignSettings* s = c.settings;
    // The command number is kept both in the settings and in the drawing style. Unlike the line
    // style this is a plain choice: picking the same weight again does not switch it off.
    s->lineWeightCommand = (int16_t)command;
    s->drawingStyle.lineWeightCommand = (int16_t)command;
    s->drawingStyle.lineWeightCommandValid = 1;
    SetLineWeightFlags(s);
    ApplyCommandToAllObjects(c.firstFloor, 1, command, (intptr_t)s);
    Redraw();
}

// Takes the width from settings->shapeLineWidth, which the caller must set first. It then passes
// the command to the layout boxes and the selected objects, copies the width into the drawing
// style and finally has the pattern strip repainted.
void ApplyShapeLineWidth(const CommandContext& c)
{
    DesignSettings* s = c.settings;
    ApplyLayoutBoxCommand(kCmdShapeLineWidth, s);
    ApplyCommandToAllObjects(c.firstFloor, 1, kCmdShapeLineWidth, (intptr_t)s);
    Redraw();
    s->drawingStyle.lineWidth = s->shapeLineWidth;
    s->drawingStyle.lineWidthValid = 1;
    InvalidatePatternStrip();
}

// For widths chosen directly from a command. customLineWidth stays as it is, so a preset does not
// overwrite the width last confirmed in the dialog.
void SetShapeLineWidth(const CommandContext& c, int16_t width)
{
    c.settings->shapeLineWidth = width;
    ApplyShapeLineWidth(c);
}

void ChooseLineWeight(const CommandContext& c)
{
    if (!ShowLineWeightDialog(c.settings)) return;
    // Remembered separately so that kCmdLineWidthCustom can bring this width back after a preset
    // has replaced shapeLineWidth.
    c.settings->customLineWidth = c.settings->shapeLineWidth;
    ApplyShapeLineWidth(c);
}

void SetShapeLineStyle(const CommandContext& c, int16_t style)
{
    DesignSettings* s = c.settings;
    // Stored before the commands go out, since layout boxes and objects get the settings pointer
    // and find the style there.
    s->shapeLineStyle = style;
    ApplyLayoutBoxCommand(kCmdShapeLineStyle, s);
    ApplyCommandToAllObjects(c.firstFloor, 1, kCmdShapeLineStyle, (intptr_t)s);
    Redraw();
    s->drawingStyle.lineStyle = style;
    s->drawingStyle.lineStyleValid = 1;
}

// ---- grouping -----------------------------------------------------------------

// Groups the selection of every floor when it holds at least `least`
// objects, the handles redrawn around the change when asked.
void GroupSelection(const CommandContext& c, int least, bool handles)
{
    // Objects answer through globals, so each pass needs its counters cleared first. The first
    // pass only asks whether a further group is possible, the second counts the selection, and the
    // third does the grouping.
    gTooManyGroups = 0;
    gSelectionCounter = 0;
    ApplyCommandToAllObjects(c.firstFloor, 1, kObjCountGroups, 0);
    // Refused with a beep while nothing has been altered yet.
    if (gTooManyGroups) {
        MessageBeep(0);
        return;
    }
    // Cleared before grouping so that no group left from an earlier command is picked up. The
    // counter is reset as well, because the first pass may have used it.
    gPendingGroup = nullptr;
    gSelectionCounter = 0;
    ApplyCommandToSelection(c.firstFloor, kObjCountSelected, 0);
    // Too small a selection ends silently: one selected object with a least of 2 returns here,
    // while with a least of 1 it goes on to be grouped.
    if (gSelectionCounter < least) return;
    if (handles) DrawSelectionHandles(c.firstFloor);
    ApplyCommandToSelection(c.firstFloor, kCmdGroup, (intptr_t)c.settings);
    if (handles) DrawSelectionHandles(c.firstFloor);
}

// ---- elevations ---------------------------------------------------------------

// Lifts the selection above the topography; walls and cabinets stay and
// the user is told.
void FloatAboveTopography(const CommandContext& c)
{
    // Cleared first and tested after the whole selection has been handled, so the message appears
    // once however many objects refuse. Redrawing and the undo step are left to the callers.
    gCannotFloat = 0;
    ApplyCommandToSelection(c.firstFloor, kCmdFloatAboveTopography, (intptr_t)c.settings);
    if (gCannotFloat)
        ShowMessageBox("Walls and Cabinets cannot float above the topography.  The elevation "
                       "of these objects will not be changed.",
                       gCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void SetObjectElevation(const CommandContext& c)
{
    // The dialog starts from the elevation the readout shows.
    const MergedElevation& shown = c.settings->selectionElevation;
    // The dialog takes no arguments and exchanges its value and the float choice through globals,
    // so both must be set before it opens. Without a valid merged elevation it starts at 0.
    gElevationDialogValue = shown.valid ? shown.elevation : 0.0f;
    gElevationFloatFlag = 0;
    if (!ShowSetElevationDialog()) return;
    // With the float choice the number typed in the dialog is not used; the objects are lifted by
    // the other command instead.
    if (gElevationFloatFlag == 1) {
        FloatAboveTopography(c);
    } else {
        // The objects read the elevation from this global, so it is set before the command is
        // sent. The dialog's value is divided by 12: 30 becomes 2.5.
        gElevationValue = gElevationDialogValue / 12.0f;
        ApplyCommandToSelection(c.firstFloor, kCmdSetElevation, (intptr_t)c.settings);
    }
    // The elevation kept in the settings was merged before the change and has to be worked out
    // again.
    RefreshMergedElevation(c, true);
    Redraw();
    Undo("Object Elevation");
}

// ---- trace image ------------------------------------------------------------------

void LoadTraceImage(const CommandContext& c)
{
    // gSharedPath and gSharedFileTitle are shared with InsertSnapviewImage, so they are filled
    // afresh for each opening. The path starts as a file pattern and holds the chosen file
    // afterwards.
    InitLayoutImageOpenDialog(c.frame);
    CopyText(gSharedPath, sizeof gSharedPath, "*.BMP");
    gSharedFileTitle[0] = '\0';
    if (!ShowLoadLayoutImageDialog(c.frame, gSharedPath, gSharedFileTitle)) return;
    DesignSettings* s = c.settings;
    // If the copy fails, the function stops before the scales and the shown flag change, and no
    // undo step is pushed.
    if (!CopyText(s->traceImagePath, sizeof s->traceImagePath, gSharedPath)) return;
    // A new image starts unscaled and does not inherit the scales of the one before it.
    s->traceScaleX = 1.0f;
    s->traceScaleY = 1.0f;
    s->traceImageShown = 1;
    if (gPlanWindow) RedrawWindow(gPlanWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Undo("Load Floorplan Trace Image");
}

void ToggleTraceImage(const CommandContext& c)
{
    DesignSettings* s = c.settings;
    // Three cases: a shown image is hidden, a hidden one with a known path is shown again, and
    // with no path the user is sent to the load command, which arrives at LoadTraceImage.
    if (s->traceImageShown) {
        s->traceImageShown = 0;
        Redraw();
    } else if (s->traceImagePath[0]) {
        s->traceImageShown = 1;
        Redraw();
    } else {
        SendCommand(c.frame, kCmdLoadTraceImage);
    }
    Undo("Floorplan Trace Image Visibility");
}

void ResizeTraceImage(const CommandContext& c)
{
    DesignSettings* s = c.settings;
    // Resizing needs an image. With an empty path the load command is sent instead, as in
    // ToggleTraceImage.
    if (s->traceImagePath[0]) {
        ShowResizeTraceImageDialog(s);
        // A hidden image becomes visible here, whatever the dialog was closed with.
        s->traceImageShown = 1;
        Redraw();
    } else {
        SendCommand(c.frame, kCmdLoadTraceImage);
    }
    Undo("Resize Floorplan Trace Image");
}

// ---- library pane -----------------------------------------------------------------

void ShowLibrary(int mode)
{
    // Set before the pane is filled, because the filling functions take no mode argument. It is
    // kept even when there is no pane, and DeleteCustomTexture also relies on it.
    gLibraryMode = (int16_t)mode;
    if (!gLibraryPane) return;
    if (mode == kLibraryModeObjects) ListLibraryObjects();
    else if (mode == kLibraryModeCustomTextures) ListCustomTextures();
    else RefillLibraryPane();
    RedrawLibraryPaneNow();
}

// The entry record of the library pane's entry at the 1-based position: the
// entry window whose control id is its position.
LibraryEntry* LibraryPaneEntry(int32_t position)
{
    HWND entry = GetDlgItem(gLibraryPane, position);
    char name[32] = "";
    // The class name is checked before the window's extra bytes are read: another child with the
    // same control id would hold something other than an entry record there. Callers must be ready
    // for a null result.
    if (!entry || !GetClassNameA(entry, name, sizeof name) || strcmp(name, "SymEntryClass") != 0)
        return nullptr;
    return (LibraryEntry*)GetWindowLongPtrA(entry, 0);
}

void DeleteTextureFile(const char* path, const char* text, const char* caption)
{
    // A missing or empty path takes the same route as a failed deletion and shows the message;
    // only a successful deletion is silent.
    if (path && path[0] && DeleteFileA(path)) return;
    ShowMessageBox(text, caption, MB_OK);
}

// The selected custom texture's info and preview files, after the user
// agreed: deleting them cannot be undone.
void DeleteCustomTexture()
{
    // Positions count from 1, so 0 or less means nothing is selected. The mode is checked because
    // the same position would mean a different kind of entry in another listing.
    if (!gLibraryPane || !gAppDirectory || gLibrarySelection <= 0
        || gLibraryMode != kLibraryModeCustomTextures)
        return;
    if (ShowMessageBox("Deleting a custom texture cannot be undone.  Are you sure you want to "
                       "permanently delete the selected custom texture?",
                       gCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return;
    // The entries' paths may be relative to the program folder.
    SetCurrentDirectoryA(gAppDirectory);
    // The record is looked up once, and both paths are used before ListCustomTextures fills the
    // pane anew.
    LibraryEntry* entry = LibraryPaneEntry(gLibrarySelection);
    DeleteTextureFile(entry ? entry->InfoPath : nullptr,
                      "An error was detected while attempting to delete the custom texture TTI "
                      "file.",
                      "Error Deleting TTI File");
    // Tried even if the first file could not be deleted; each failure has its own message.
    DeleteTextureFile(entry ? entry->PreviewPath : nullptr,
                      "An error was detected while attempting to delete the custom texture TPV "
                      "file.",
                      "Error Deleting TPV File");
    // The list is rebuilt after failures too, so the pane does not depend on both deletions having
    // worked.
    ListCustomTextures();
    RedrawLibraryPaneNow();
}

// ---- objects, pictures, zone maps and tool keys ---------------------------------

void InsertSnapviewImage(const CommandContext& c)
{
    InitLayoutImageOpenDialog(c.frame);
    CopyText(gSharedPath, sizeof gSharedPath, "*.BMP");
    gSharedFileTitle[0] = '\0';
    // The object is created only after a file has been chosen, so cancelling leaves no empty image
    // behind.
    if (!ChooseFileToOpen(c.frame, gSharedPath, gSharedFileTitle)) return;
    DesignObject* image = CreateSnapviewImageObject();
    if (image && gSharedPath[0]) {
        // The object owns its path as a heap string: the old one is released before a fresh copy
        // replaces it. The shared buffer itself must not be stored, since the next file dialog
        // overwrites it.
        free(image->image);
        image->image = CopyToHeap(gSharedPath);
    }
    if (image) EditSnapviewProperties(image, c.settings);
    Undo("Snapview Image");
}

void ShowZoneMap(const CommandContext& c, int command)
{
    // Indexed by the distance from kCmdZoneMapFirst, so the order must match the commands: the
    // third command opens EUROPE.HZN. Each entry begins with the backslash that joins it to the
    // program folder.
    static const char* const kMaps[] = { "\\ZONES\\USA.HZN", "\\ZONES\\AKHI.HZN",
                                         "\\ZONES\\EUROPE.HZN", "\\ZONES\\CANADA.HZN",
                                         "\\ZONES\\AUSTRALIA.HZN" };
    if (!gAppDirectory) return;
    // The program folder comes from outside: a path that does not fit is
    // not cut short into another one.
    const int length = snprintf(gZoneMapPath, sizeof gZoneMapPath, "%s%s", gAppDirectory,
                                kMaps[command - kCmdZoneMapFirst]);
    // snprintf returns the length the full text needs, without the terminating zero. A length
    // equal to the buffer size is therefore already too long: a buffer of 100 holds 99 characters
    // at most.
    if (length < 0 || (size_t)length >= sizeof gZoneMapPath) {
        // The cut path is removed, as the global would otherwise keep it after the beep.
        gZoneMapPath[0] = '\0';
        MessageBeep(0);
        return;
    }
    ShowZoneMapDialog(c.frame);
}

// Presses the button of the tool in the strip, as a click on it would.
void PressToolButton(HWND strip, int16_t tool)
{
    if (!strip) return;
    // Posted, not sent: the button handles the press later, from the message queue, after this
    // command has returned. A tool without a button in the strip is passed over.
    if (HWND button = FindToolButton(strip, tool)) PostMessageA(button, WM_LBUTTONDOWN, 0, 0);
}

void ShowToolHelp(const CommandContext& c)
{
    // The context number of the help topic arrives in the command's lParam. With a path shorter
    // than four characters the contents page is requested instead.
    if (strlen(gHelpFilePath) >= 4) WinHelpA(c.frame, gHelpFilePath, HELP_CONTEXT, (ULONG_PTR)c.lParam);
    else WinHelpA(c.frame, gHelpFilePath, HELP_CONTENTS, 0);
}

// The properties dialogs of the building elements, by command.
bool ShowElementDialog(const CommandContext& c, int command)
{
    // The result says whether the command was one of these dialogs, not how the user answered, so
    // cancelling a dialog still returns true.
    DesignSettings* s = c.settings;
    switch (command) {
    case kCmdWallProperties: ShowWallPropertiesDialog(s); return true;
    case kCmdWallProperties + 1: ShowDoorPropertiesDialog(s); return true;
    case kCmdWallProperties + 2: ShowWindowPropertiesDialog(s); return true;
    case kCmdWallProperties + 3: ShowRoofPropertiesDialog(s); return true;
    case kCmdWallProperties + 4: ShowColourSwatchDialog(s); return true;
    case kCmdDimensionProperties: ShowDimensionPropertiesDialog(s); return true;
    case kCmdPathwayProperties: ShowPathwayDialog(s); return true;
    case kCmdPathwayProperties + 1: ShowFenceDialog(s); return true;
    case kCmdPathwayProperties + 2: ShowGateDialog(s); return true;
    case kCmdEdgingProperties: ShowEdgingDialog(s); return true;
    // The stair and railing defaults are the design's: whatever the answer,
    // the design counts as changed, without an undo step.
    case kCmdStaircaseProperties:
        ShowStaircaseDialog(s);
        if (s) s->modified = 1;
        return true;
    case kCmdRailingProperties:
        ShowRailingDialog(s);
        if (s) s->modified = 1;
        return true;
    default: return false;
    }
}

}  // namespace

// Returns true when the command belongs here, even if missing settings meant that nothing was
// done, and false when it does not. The element dialogs are tried first, then the switch. Helpers
// that dereference c.settings do not check it themselves and rely on the tests made in the cases,
// so a new case needs the same test.
bool HandleDesignCommand(const CommandContext& c, int command)
{
    DesignSettings* s = c.settings;
    if (ShowElementDialog(c, command)) return true;
    switch (command) {
    // Floors, plans and tool groups.
    case kCmdFloorHeightFirst:
    case kCmdFloorHeightFirst + 1:
    case kCmdFloorHeightLast:
        if (s) FloorHeight(c, command);
        return true;
    case kCmdMoveToFloorAbove:
    case kCmdMoveToFloorBelow:
    case kCmdCopyToFloorAbove:
    case kCmdCopyToFloorBelow:
        ToOtherFloor(c, command);
        return true;
    case kCmdWorkingFloorDialog:
        // The views are refreshed and the undo step is pushed only if the dialog was confirmed.
        if (s && ShowWorkingFloorDialog(s)) {
            Redraw();
            RebuildScene3D();
            RedrawSpaceview();
            Undo("Working Floor");
        }
        return true;
    case kCmdWorkOnFirstFloor:
    case kCmdWorkOnSecondFloor:
    case kCmdWorkOnThirdFloor:
    case kCmdViewAllFloors:
    case kCmdViewWorkingFloorOnly:
        if (c.design) ViewFloors(c, command);
        return true;
    case kCmdWorkOnPlanFirst:
    case kCmdWorkOnPlanFirst + 1:
    case kCmdWorkOnPlanFirst + 2:
    case kCmdWorkOnPlanFirst + 3:
    case kCmdWorkOnPlanFirst + 4:
    case kCmdWorkOnPlanFirst + 5:
    case kCmdWorkOnPlanFirst + 6:
    case kCmdWorkOnPlanLast:
        // Tool groups count from 0: the third plan command selects group 2.
        SelectToolGroup((int16_t)(command - kCmdWorkOnPlanFirst));
        return true;

    // Grid, colours and screen.
    case kCmdToolbar:
        if (s && c.design) ToggleToolbar(c);
        return true;
    case kCmdUnitOfMeasure:
        if (s && ShowUnitOfMeasureDialog(s)) {
            Redraw();
            Undo("Unit of Measure");
        }
        return true;
    case kCmdPhotoImageOption:
        if (s) s->photoImageOption = s->photoImageOption ? 0 : 1;
        return true;
    case kCmdForegroundColour:
        if (s) ChooseForeground(c);
        return true;
    case kCmdFillColour:
        if (s) PickPaletteColour(c);
        return true;
    case kCmdBackgroundColour:
        if (s) ChooseScreenColour(c, s->backgroundColor, true);
        return true;
    case kCmdWorkingFloorColour:
        // Changes the same colour as the foreground command but only as a screen colour; neither
        // the drawing style nor the objects are told.
        if (s) ChooseScreenColour(c, s->foregroundColor, true);
        return true;
    case kCmdInactiveFloorColour:
        if (s) ChooseScreenColour(c, s->inactiveColor, false);
        return true;
    case kCmdFourthColour:
        if (s) ChooseScreenColour(c, s->fourthColor, false);
        return true;
    case kCmdResetColours:
        if (s) ResetColours(c);
        return true;
    case kCmdGridVisible:
        if (!s) return true;
        // Any nonzero value counts as on, so the result is exactly 0 or 1. The toolbar is
        // invalidated along with the plan.
        s->gridVisible = s->gridVisible ? 0 : 1;
        InvalidateToolbar(c);
        Redraw();
        Undo("Grid Visible");
        return true;
    case kCmdSnapToGrid:
        if (!s) return true;
        s->snapToGrid = s->snapToGrid ? 0 : 1;
        if (s->toolbarShown) InvalidateToolbar(c);
        Undo("Snap to Grid");
        return true;
    case kCmdGridProperties:
        if (!s) return true;
        if (ShowGridPropertiesSheet(s)) Redraw();
        Undo("Grid Properties");
        return true;
    case kCmdGridDots:
    case kCmdGridLines:
        if (!s) return true;
        // The stored styles are 2 for dots and 1 for lines.
        s->gridStyle = command == kCmdGridDots ? 2 : 1;
        Redraw();
        Undo(command == kCmdGridDots ? "Grid Dot Style" : "Grid Line Style");
        return true;
    case kCmdTitleModeFirst:
    case kCmdTitleModeFirst + 1:
    case kCmdTitleModeFirst + 2:
    case kCmdTitleModeLast:
        if (!s) return true;
        // The command number itself is stored as the mode, so renumbering these commands would
        // change what the stored value means.
        s->titleMode = (int16_t)command;
        UpdateDesignWindowTitle(s);
        return true;

    // Drawing style.
    case kCmdLineStyleDashed:
    case kCmdLineStyleDashed + 1:
    case kCmdLineStyleDashed + 2:
        if (s) ToggleLineStyle(c, command);
        return true;
    case kCmdPrecisionFirst:
    case kCmdPrecisionFirst + 1:
    case kCmdPrecisionFirst + 2:
    case kCmdPrecisionFirst + 3:
    case kCmdPrecisionFirst + 4:
    case kCmdPrecisionFirst + 5:
    case kCmdPrecisionLast:
        if (s) SetPrecision(c, command);
        return true;
    case kCmdShapeLineWidth:
        if (s) ChooseLineWeight(c);
        return true;
    case kCmdLineWeightFirst:
    case kCmdLineWeightFirst + 1:
    case kCmdLineWeightFirst + 2:
    case kCmdLineWeightFirst + 3:
    case kCmdLineWeightFirst + 4:
    case kCmdLineWeightFirst + 5:
    case kCmdLineWeightLast:
        if (s) SetLineWeight(c, command);
        return true;
    case kCmdLineWidth1:
    case kCmdLineWidth1 + 1:
    case kCmdLineWidth1 + 2:
    case kCmdLineWidth1 + 3:
    case kCmdLineWidth1 + 4:
    case kCmdLineWidthCustom:
    case kCmdLineWidthHairline:
    case kCmdLineWidthMinus: {
        static const int16_t kWidths[] = { 1, 2, 4, 6, 8 };
        if (!s) return true;
        // Three commands have meanings of their own: the remembered custom width, 0 and -1. The
        // others index the table, so the fourth preset gives 6. The special ones must be tested
        // first, as they are not meant to index it.
        int16_t width = command == kCmdLineWidthCustom     ? s->customLineWidth
                        : command == kCmdLineWidthHairline ? 0
                        : command == kCmdLineWidthMinus    ? -1
                                                           : kWidths[command - kCmdLineWidth1];
        SetShapeLineWidth(c, width);
        return true;
    }
    case kCmdLineStyle6:
    case kCmdLineStyle6 + 1:
    case kCmdLineStyle6 + 2:
    case kCmdLineStyle6 + 3:
    case kCmdLineStyle6 + 4:
        if (s) SetShapeLineStyle(c, (int16_t)(6 + command - kCmdLineStyle6));
        // The styles run on from 6 with the commands: the third command gives style 8.
        return true;
    case kCmdLineStyle12:
    case kCmdLineStyle14:
    case kCmdLineStyle13:
        // Matched one by one and not by an offset, so the styles do not depend on how these three
        // commands are numbered.
        if (s)
            SetShapeLineStyle(c, command == kCmdLineStyle12 ? 12 : command == kCmdLineStyle14 ? 14 : 13);
        return true;

    // Grouping.
    case kCmdGroup:
        // The four group commands differ only in the smallest selection they accept, 2 or 1, and
        // in whether the handles are redrawn.
        GroupSelection(c, 2, true);
        return true;
    case kCmdGroupQuiet:
        GroupSelection(c, 2, false);
        return true;
    case kCmdGroupAlways:
        GroupSelection(c, 1, false);
        return true;
    case kCmdGroupAlwaysHandles:
        GroupSelection(c, 1, true);
        return true;

    // Elevations and element properties.
    case kCmdGrowthProjection:
        if (s && ShowGrowthProjectionDialog(s)) Undo("Plant Growth Projection");
        return true;
    case kCmdPlantingAgeDialog:
        if (s && ShowPlantingAgeDialog(s)) Undo("Planting Age");
        return true;
    case kCmdObjectElevation:
        if (s) SetObjectElevation(c);
        return true;
    case kCmdElevateRoof:
        if (s && ShowElevateRoofDialog()) {
            Redraw();
            Undo("Roof Elevation");
        }
        return true;
    case kCmdDeckHeight:
        if (s && ShowDeckHeightDialog(s)) Undo("Deck Elevation");
        return true;
    case kCmdFreehandRoofElevation:
        if (s && ShowRoofElevationDialog()) {
            Redraw();
            Undo("Freehand Roof Elevation");
        }
        return true;
    case kCmdFloatAboveTopography:
        FloatAboveTopography(c);
        Redraw();
        Undo("Float Above Topography");
        return true;
    case kCmdWorkingElevation:
        if (s && ShowWorkingElevationDialog()) {
            RefreshMergedElevation(c, true);
            Redraw();
            Undo("Working Elevation");
        }
        return true;
    case kCmdMoveEntirePlan:
        if (!s) return true;
        ShowMovePlanDialog(s);
        Redraw();
        Undo("Move Entire Plan");
        return true;
    case kCmdRotateEntirePlan:
        if (!s) return true;
        // The selection is cleared on all layers before the dialog opens, so nothing is selected
        // while the plan is being turned.
        ApplySelectionAllLayers(c.firstFloor, kDeselect, 1);
        ShowRotatePlanDialog(s);
        Redraw();
        Undo("Rotate Entire Plan");
        return true;
    case kCmdMirrorPlanHorizontal:
    case kCmdMirrorPlanVertical:
        // The 0 addresses the objects whether selected or not, as the whole plan is mirrored. The
        // command tells them which of the two directions is meant.
        ApplyCommandToAllObjects(c.firstFloor, 0, command, (intptr_t)s);
        Redraw();
        Undo("Flip Entire Plan");
        return true;
    case kCmdMoveToPlanFirst:
    case kCmdMoveToPlanFirst + 1:
    case kCmdMoveToPlanFirst + 2:
    case kCmdMoveToPlanFirst + 3:
    case kCmdMoveToPlanFirst + 4:
    case kCmdMoveToPlanFirst + 5:
    case kCmdMoveToPlanFirst + 6:
    case kCmdMoveToPlanLast:
        // The move works on the selection, so it must come before the deselection in the next
        // line; the other way round nothing would be moved.
        ApplyCommandToSelection(c.firstFloor, command, (intptr_t)s);
        ApplySelectionAllLayers(c.firstFloor, kDeselect, 1);
        Redraw();
        Undo("Move To Plan");
        return true;

    // Trace image.
    case kCmdLoadTraceImage:
        if (s) LoadTraceImage(c);
        return true;
    case kCmdTraceImageVisible:
        if (s) ToggleTraceImage(c);
        return true;
    case kCmdResizeTraceImage:
        if (s) ResizeTraceImage(c);
        return true;

    // Library pane.
    case kCmdLibraryColours: ShowLibrary(kLibraryModeColours); return true;
    case kCmdLibraryTextures:
    case kCmdLibraryTextures2: ShowLibrary(kLibraryModeTextures); return true;
    case kCmdLibraryObjects: ShowLibrary(kLibraryModeObjects); return true;
    case kCmdLibraryEmpty: ShowLibrary(kLibraryModeEmpty); return true;
    case kCmdLibraryPlants: ShowLibrary(kLibraryModePlants); return true;
    case kCmdLibraryColourRamp: ShowLibrary(kLibraryModeColourRamp); return true;
    case kCmdLibraryCustomTextures: ShowLibrary(kLibraryModeCustomTextures); return true;
    case kCmdDeleteCustomTexture:
        DeleteCustomTexture();
        return true;

    // Objects, pictures, zone maps and tool keys.
    case kCmdInsertSnapviewImage:
        if (s) InsertSnapviewImage(c);
        return true;
    case kCmdZoneMapFirst:
    case kCmdZoneMapFirst + 1:
    case kCmdZoneMapFirst + 2:
    case kCmdZoneMapFirst + 3:
    case kCmdZoneMapLast:
        ShowZoneMap(c, command);
        return true;
    case kCmdToolTips:
        ShowToolTipsDialog(s);
        return true;
    case kCmdToolHelp:
        ShowToolHelp(c);
        return true;
    // The tool keys go through the button itself, so a key and a click end in the same handling.
    case kCmdKeySelectTool: PressToolButton(gSelectToolStrip, 200); return true;
    case kCmdKeyRotateTool: PressToolButton(gSelectToolStrip, 202); return true;
    case kCmdKeyPanTool: PressToolButton(gSelectToolStrip, 203); return true;
    case kCmdKeyZoomTool: PressToolButton(gSelectToolStrip, 204); return true;
    // Their tools are in none of the frame's strips that the keys press.
    case kCmdKeyOtherToolFirst:
    case kCmdKeyOtherToolFirst + 1:
    case kCmdKeyOtherToolFirst + 2:
    case kCmdKeyOtherToolFirst + 3:
    case kCmdKeyOtherToolFirst + 4:
    case kCmdKeyOtherToolLast: {
        // Tool numbers in the order of the key commands, one for each; the fourth command looks
        // for tool 7300.
        static const int16_t kTools[] = { 7052, 7057, 7058, 7300, 7806, 7800 };
        PressToolButton(gSelectToolStrip, kTools[command - kCmdKeyOtherToolFirst]);
        return true;
    }
    case kCmdKeyWalkFlyTool:
        // The 3D window has no walk and fly strip of its own.
        return true;
    default:
        return false;
    }
}
