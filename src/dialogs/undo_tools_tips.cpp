// Undo Preferences (undo on or off and the number of levels), the options
// the curved wall and freehand roof tools ask for as they are chosen, and
// Tips & Tricks, which shows the tips of the current tool from the tips
// file in the program folder.
#include "dialogs/dialogs.h"

#include "files/files.h"
#include "model/model.h"
#include "resource.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>

// Runs four kinds of small dialogs, and in each one edits stay in working variables or fields
// until OK writes them to gUndoHistory or the design's settings. Undo Preferences has its own
// dialog procedure; the roof, curved wall and tips dialogs hand a DialogBehaviour table of
// handlers to RunDialogProcedure. The tips dialog stores nothing in the settings: InitToolTips
// picks the section for gCurrentTool, and ShowTip then reads the text from the tips file each time
// the number changes. gTipSection, gTipNumber and gTipCount carry that state from one click to the
// next, so they must be set before the first ShowTip.
char gTipSection[kTipSectionSize] = "";
// Counts from 1, because the number is also the suffix of the key looked up in the tips file.
int32_t gTipNumber = 1;
// Read by ShowTip when the dialog opens and used by ClickToolTips as the wrap point.
int32_t gTipCount = 0;

namespace {

// ---- Undo Preferences ----------------------------------------------------------------

// Undo stays on while the box "Deactivate Undo" is clear.
uint8_t gUndoWorkingEnabled = 1;

// True for Yes alone, so any other result of the box leaves things as they were.
bool AskUndoQuestion(const char* text)
{
    return ShowMessageBox(text, gCaption, MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO)
        == IDYES;
}

// Applies the levels first, then settles whether undo stays on, and last resets the history with
// the final answer. gUndoWorkingEnabled may still change here, so h.enabled is not written until
// both questions are done.
void ConfirmUndoPreferences(HWND dialog)
{
    UndoHistory& h = gUndoHistory;
    // The ring keeps a label for at most 50 levels: what is typed is held
    // to 1..50 before it is compared with the levels in use.
    int32_t levels = ReadFieldInteger(dialog, IDC_UNDO_LEVELS);
    // Typing 0 gives 1 and typing 80 gives 50, so the question below compares the number that
    // would really be used.
    if (levels < 1) levels = 1;
    if (levels > kUndoMaxLevels) levels = kUndoMaxLevels;
    // The question is asked only when undo was on, stays on and the count changes. With 20 levels
    // in use and 30 typed, No leaves h.size at 20.
    if (gUndoWorkingEnabled && h.enabled && levels != h.size) {
        if (AskUndoQuestion(TranslateText("Changing the Undo Levels will clear the existing Undo "
                                          "history.  Do you want to change the Undo Levels?")))
            SetUndoLevels(levels);
    } else {
        // Reached without a question when undo was off, is being turned off, or the count is the
        // same.
        SetUndoLevels(levels);
    }
    // Asked at each OK with the box ticked, also when undo was off before the dialog opened.
    if (!gUndoWorkingEnabled) {
        char question[512];
        // Translations may be longer than the English; snprintf cuts the joined text at 511
        // characters instead of running past the buffer.
        snprintf(question, sizeof question, "%s\n\n%s",
                 TranslateText("Deactivating Undo will also deactivate the Auto-Recovery feature "
                               "which attempts to recover unsaved designs in the event of a power "
                               "failure."),
                 TranslateText("Are you sure you want to Deactivate Undo?"));
        // No takes back the tick, so the assignment below keeps or turns undo on.
        if (!AskUndoQuestion(question)) gUndoWorkingEnabled = 1;
    }
    // Every OK starts a new history, whatever was answered.
    h.enabled = gUndoWorkingEnabled;
    h.oldest = h.newest = h.current = -1;
    ClearUndoHistory();
}

// ---- freehand roof and curved wall tool options ------------------------------------------

enum SoffitChoice { kSoffitLeft = 0, kSoffitRight = 1, kSoffitBase = 2, kSoffitsMade = 3 };
// Working copy shared by both roof dialogs and indexed by SoffitChoice. InitRoofTool fills it,
// ClickRoofTool flips entries, and only the confirm handlers copy it back, so Cancel leaves the
// settings as they were.
uint8_t gSoffitChoices[4] = { 1, 1, 1, 1 };

// Serves the four-point and the three-point dialog alike; controls that only one of them has are
// looked up before they are set.
BOOL InitRoofTool(HWND dialog, DesignSettings* settings)
{
    // Reloaded at each opening, which drops flips left from a dialog that was cancelled.
    memcpy(gSoffitChoices, settings->roofSoffitChoices, sizeof gSoffitChoices);
    SetFocus(GetDlgItem(dialog, IDC_ROOF_TOOL_DEPTH));
    WriteFieldLength(dialog, IDC_ROOF_TOOL_DEPTH, settings->roofSoffitDepth, 1);
    // The stored flag says that soffits are made while the box says that they are not, so the box
    // is ticked for 0.
    SetCheckBox(dialog, IDC_ROOF_TOOL_NO_SOFFIT, gSoffitChoices[kSoffitsMade] == 0);
    SetCheckBox(dialog, IDC_ROOF_TOOL_BASE, gSoffitChoices[kSoffitBase]);
    // The three-point dialog has no left and right boxes.
    if (GetDlgItem(dialog, IDC_ROOF_TOOL_LEFT))
        SetCheckBox(dialog, IDC_ROOF_TOOL_LEFT, gSoffitChoices[kSoffitLeft]);
    if (GetDlgItem(dialog, IDC_ROOF_TOOL_RIGHT))
        SetCheckBox(dialog, IDC_ROOF_TOOL_RIGHT, gSoffitChoices[kSoffitRight]);
    return FALSE;   // the focus is in the depth
}

// Finds the flag behind the clicked box, flips it and redraws the box from the flag. The flag is
// what OK saves; the state of the box itself is never read.
void ClickRoofTool(HWND dialog, int id, DesignSettings*)
{
    uint8_t* flag = nullptr;
    // Set for the one box whose tick means a flag of 0.
    bool inverse = false;
    switch (id) {
    case IDC_ROOF_TOOL_NO_SOFFIT: flag = &gSoffitChoices[kSoffitsMade]; inverse = true; break;
    case IDC_ROOF_TOOL_BASE: flag = &gSoffitChoices[kSoffitBase]; break;
    case IDC_ROOF_TOOL_LEFT: flag = &gSoffitChoices[kSoffitLeft]; break;
    case IDC_ROOF_TOOL_RIGHT: flag = &gSoffitChoices[kSoffitRight]; break;
    // Clicks on other controls, the OK button included, change no flag.
    default: return;
    }
    *flag = *flag ? 0 : 1;
    // With the no-soffit box clear its flag is 1; a click makes the flag 0 and !0 ticks the box.
    SetCheckBox(dialog, id, inverse ? !*flag : *flag);
}

// Writes back all four choices, since this dialog has a box for each of them.
void ConfirmFourPointRoofTool(HWND dialog, DesignSettings* settings)
{
    settings->roofSoffitDepth = ReadFieldLength(dialog, IDC_ROOF_TOOL_DEPTH);
    memcpy(settings->roofSoffitChoices, gSoffitChoices, sizeof gSoffitChoices);
}

// Writes only the two choices this dialog offers. The left and right entries in the settings
// belong to the four-point dialog and are not touched.
void ConfirmThreePointRoofTool(HWND dialog, DesignSettings* settings)
{
    settings->roofSoffitDepth = ReadFieldLength(dialog, IDC_ROOF_TOOL_DEPTH);
    settings->roofSoffitChoices[kSoffitsMade] = gSoffitChoices[kSoffitsMade];
    settings->roofSoffitChoices[kSoffitBase] = gSoffitChoices[kSoffitBase];
}

// Both roof tables share the init and click handlers and differ only in what OK saves.
const DialogBehaviour kFourPointRoofToolDialog = { InitRoofTool, ClickRoofTool,
                                                   ConfirmFourPointRoofTool, nullptr };
const DialogBehaviour kThreePointRoofToolDialog = { InitRoofTool, ClickRoofTool,
                                                    ConfirmThreePointRoofTool, nullptr };

// Limits that ConfirmCurvedWallTool applies to the typed step; InitCurvedWallTool shows the stored
// value without them.
const float kLeastAngleStep = 5.0f, kGreatestAngleStep = 90.0f;

BOOL InitCurvedWallTool(HWND dialog, DesignSettings* settings)
{
    // Adding a half before the cast rounds to the nearest whole number: 22.5 becomes 23.0 and
    // shows 23, while 15 becomes 15.5 and shows 15.
    float shown = settings->curvedWallAngleStep + 0.5f;
    // Casting a float that int32_t cannot hold is undefined, so such values show as 0. The negated
    // test also catches NaN, which fails every comparison.
    if (!(shown > -1.0e9f && shown < 1.0e9f)) shown = 0.0f;
    SetFocus(GetDlgItem(dialog, IDC_CURVED_WALL_ANGLE));
    WriteFieldInteger(dialog, IDC_CURVED_WALL_ANGLE, (int32_t)shown, 1);
    return FALSE;
}

// Takes the size of the number without its sign, then holds it to 5..90: -30 is stored as 30, 3 as
// 5 and 120 as 90.
void ConfirmCurvedWallTool(HWND dialog, DesignSettings* settings)
{
    float step = ReadFieldNumber(dialog, IDC_CURVED_WALL_ANGLE);
    if (step < 0.0f) step = -step;
    // Written as a negated >= so that NaN also ends up as the least step; a plain < would let it
    // through.
    if (!(step >= kLeastAngleStep)) step = kLeastAngleStep;
    if (step > kGreatestAngleStep) step = kGreatestAngleStep;
    settings->curvedWallAngleStep = step;
}

// There is no click handler because the dialog's only input is the angle field, read at OK.
const DialogBehaviour kCurvedWallToolDialog = { InitCurvedWallTool, nullptr,
                                                ConfirmCurvedWallTool, nullptr };

// ---- Tips & Tricks ---------------------------------------------------------------------------

struct ToolTipSection {
    // Compared with gCurrentTool.
    int16_t tool;
    // Names the section in the tips file and is also the prefix of each key in it.
    const char* section;
    // English title, passed through TranslateText before it is shown.
    const char* caption;
};

// Searched from the top, and the first entry with the tool's number wins. Tools may share a
// section under different captions, as 7800 and 7801 do with "Text". A section name must fit in
// gTipSection, or it is cut and its keys are not found.
const ToolTipSection kTipSections[] = {
    { 200, "Gen", "Tips & Tricks" },
    { 201, "ResizeSeg", "Resize Tool Tips" },
    { 202, "Rotate", "Rotate Tool Tips" },
    { 203, "Pan", "Pan Tool Tips" },
    { 204, "Zoom", "Zoom Tool Tips" },
    { 209, "VPoint", "ViewPoint Tool Tips" },
    { 7000, "FP", "Foundation Perimeter Tool Tips" },
    { 7001, "SB", "Stiffener Beam Tool Tips" },
    { 7002, "Pier", "Foundation Pier Tool Tips" },
    { 7003, "Strand", "Post-Tension Strand Tool Tips" },
    { 7004, "FSlope", "Foundation Slope Tool Tips" },
    { 7050, "EW", "Exterior Wall Tool Tips" },
    { 7051, "EWCL", "Exterior Wall Tool Tips" },
    { 7052, "IW", "Interior Wall Tool Tips" },
    { 7053, "IWCL", "Interior Wall Tool Tips" },
    { 7054, "CW", "Curved Wall Tool Tips" },
    { 7055, "WB", "Wall-Break Tool Tips" },
    { 7056, "CO", "Cased Opening Tool Tips" },
    { 7057, "Door", "Door Tool Tips" },
    { 7058, "Window", "Window Tool Tips" },
    { 7059, "SStair", "Straight Stairway Tool Tips" },
    { 7060, "CStair", "Curved Stairway Tool Tips" },
    { 7061, "SRail", "Straight Railing Tool Tips" },
    { 7062, "CRail", "Curved Railing Tool Tips" },
    { 7063, "Floor", "Floor Tool Tips" },
    { 7064, "Floorout", "Floor Cutout Tool Tips" },
    { 7065, "Object", "Object Library Tool Tips" },
    { 7100, "110v", "110v Receptacle Tool Tips" },
    { 7101, "WProof", "110v GFI/Switched/Weather-Proof Receptacle Tool Tips" },
    { 7102, "110vFC", "110v Floor/Ceiling Receptacle Tool Tips" },
    { 7103, "220v", "220v Receptacle Tool Tips" },
    { 7104, "220vFC", "220v Floor/Ceiling Receptacle Tool Tips" },
    { 7105, "Switch", "Switch Tool Tips" },
    { 7106, "345Switch", "3/4/5-Way Switch Tool Tips" },
    { 7107, "DWProof", "Dimmer/Weather-Proof Switch Tool Tips" },
    { 7108, "Connect", "Switch Connector Tool Tips" },
    { 7109, "Fix", "Fixture Light Tool Tips" },
    { 7110, "Reces", "Recessed Light Tool Tips" },
    { 7111, "HeatVent", "Heat/Vent Light Tool Tips" },
    { 7112, "Flood", "Flood Light Tool Tips" },
    { 7113, "Cable", "Cable Outlet Tool Tips" },
    { 7114, "Phone", "Phone Outlet Tool Tips" },
    { 7115, "Smoke", "Smoke Detector Tool Tips" },
    { 7116, "Thermo", "Thermostat Tool Tips" },
    { 7117, "Fan", "Ceiling Fan Tool Tips" },
    { 7200, "Toilet", "Toilet Tool Tips" },
    { 7201, "SSink", "Single Sink Tool Tips" },
    { 7202, "DSink", "Double Sink Tool Tips" },
    { 7203, "TSink", "Triple Sink Tool Tips" },
    { 7204, "OSink", "Oval Sink Tool Tips" },
    { 7205, "Bath", "Bath Tub Tool Tips" },
    { 7206, "Spa", "Spa Tub Tool Tips" },
    { 7207, "Shower", "Shower Tool Tips" },
    { 7208, "WaterH", "Water Heater Tool Tips" },
    { 7209, "HoseB", "Hose Bib Tool Tips" },
    { 7210, "GasB", "Gas Bib Tool Tips" },
    { 7211, "Drain", "Floor Drain Tool Tips" },
    { 7300, "Gable", "Gable Tool Tips" },
    { 7301, "Hip", "Hip Tool Tips" },
    { 7302, "HipGable", "Hip/Gable Tool Tips" },
    { 7303, "GableC", "Gable Connector Tool Tips" },
    { 7304, "HipC", "Hip Connector Tool Tips" },
    { 7305, "CrossC", "Cross Connector Tool Tips" },
    { 7306, "FH", "Freehand Roof Tool Tips" },
    { 7307, "FourFH", "Four-Point Freehand Roof Tool Tips" },
    { 7308, "ThreeFH", "Three-Point Freehand Roof Tool Tips" },
    { 7400, "Duct", "Air Duct Tool Tips" },
    { 7401, "FReg", "Floor Register Tool Tips" },
    { 7402, "CReg", "Ceiling Register Tool Tips" },
    { 7403, "Return", "Air Return Tool Tips" },
    { 7404, "Furnace", "Furnace Tool Tips" },
    { 7405, "AirCond", "Air Conditioner Tool Tips" },
    { 7406, "HPump", "Heat Pump Tool Tips" },
    { 7407, "BBHeater", "Baseboard Heater Tool Tips" },
    { 7500, "PLine", "Property Line Tool Tips" },
    { 7501, "GFill", "Ground Fill Region Tool Tips" },
    { 7502, "PathDrive", "Pathway/Driveway Tool Tips" },
    { 7503, "Fill", "Fill Tool Tips" },
    { 7504, "Edge", "Edging Tool Tips" },
    { 7505, "Fence", "Fence Tool Tips" },
    { 7506, "Gate", "Gate Tool Tips" },
    { 7507, "RW", "Retaining Wall Tool Tips" },
    { 7508, "SHead", "Sprinkler Head Tool Tips" },
    { 7509, "Slope", "Slope Lot Tool Tips" },
    { 7510, "SlopeSect", "Slope Lot Section Tool Tips" },
    { 7511, "CTopo", "Curved Topography Tool Tips" },
    { 7512, "STopo", "Straight-Edge Topography Tool Tips" },
    { 7513, "ETopo", "Excavate Topography Tool Tips" },
    { 7514, "Plant", "Plant Library Tool Tips" },
    { 7600, "DeckWR", "Deck Tool Tips" },
    { 7601, "DeckwoR", "Deck Tool Tips" },
    { 7602, "SRailD", "Straight Railing Tool Tips" },
    { 7603, "CRailD", "Curved Railing Tool Tips" },
    { 7604, "SStairD", "Straight Stairway Tool Tips" },
    { 7605, "CStairD", "Curved Stairway Tool Tips" },
    { 7700, "Rect", "Rectangle Tool Tips" },
    { 7701, "Oval", "Circle/Oval Tool Tips" },
    { 7702, "Line", "Line Tool Tips" },
    { 7703, "Poly", "Polygon Tool Tips" },
    { 7704, "Arc", "Arc Tool Tips" },
    { 7705, "CircArc", "Circular Arc Tool Tips" },
    { 7706, "Multi", "Multigon Tool Tips" },
    { 7707, "Spline", "Curve Tool Tips" },
    { 7800, "Text", "Multi-Line Text Tool Tips" },
    { 7801, "Text", "Rotated Text Tool Tips" },
    { 7803, "Dim", "Dimension Wall Tool Tips" },
    { 7806, "Dim", "Dimension Tool Tips" },
};

// The tip text is read into a buffer of this size.
const DWORD kTipTextSize = 1020;

// The tips file, gAppDirectory + "\TalvoTT.TTT"; false when there is no
// folder or the name does not fit.
bool TipsFilePath(char* path, size_t size)
{
    if (!gAppDirectory) return false;
    const int n = snprintf(path, size, "%s\\TalvoTT.TTT", gAppDirectory);
    // snprintf returns the length it wanted to write, so a result of size or more means the path
    // was cut. The file name adds 12 characters: with a buffer of 260, a folder of 247 fits and
    // one of 248 does not.
    return n > 0 && (size_t)n < size;
}

// Shows tip gTipNumber of gTipSection and the position label; with
// `recount` the section's tip count is read again too.
void ShowTip(HWND dialog, bool recount)
{
    char path[MAX_PATH];
    char text[kTipTextSize] = "";
    const bool file = TipsFilePath(path, sizeof path);
    // The 16 extra bytes hold the longest suffix, a signed 32-bit number of up to 11 characters or
    // "Count", and the terminator.
    char key[kTipSectionSize + 16];
    if (file) {
        // Tip 3 of section "Door" is the key "Door3" in [Door].
        snprintf(key, sizeof key, "%s%ld", gTipSection, (long)gTipNumber);
        // A missing file, section or key gives the empty default, so the dialog then shows a blank
        // text.
        GetPrivateProfileStringA(gTipSection, key, "", text, sizeof text, path);
        text[sizeof text - 1] = '\0';
    }
    if (recount) {
        // Cleared first so that a failed path leaves no count from an earlier section.
        gTipCount = 0;
        if (file) {
            // For "Door" the count is read from the key "DoorCount".
            snprintf(key, sizeof key, "%sCount", gTipSection);
            const int count = (int)GetPrivateProfileIntA(gTipSection, key, 0, path);
            // A negative count in a damaged file counts as none.
            gTipCount = count > 0 ? count : 0;
        }
    }
    if (GetDlgItem(dialog, IDC_TIPS_TEXT)) SetDlgItemTextA(dialog, IDC_TIPS_TEXT, text);
    char position[64];
    snprintf(position, sizeof position, "%ld of %ld", (long)gTipNumber, (long)gTipCount);
    SetDlgItemTextA(dialog, IDC_TIPS_POSITION, position);
}

// Places the window, chooses section and caption for the current tool, and shows the first tip.
// The section and number must be in place before ShowTip, which builds its key from them.
BOOL InitToolTips(HWND dialog, DesignSettings*)
{
    // Over the middle of the frame's size, measured from the screen's
    // corner, not the frame's.
    RECT frame = {}, own = {};
    if (gFrameWindow && GetWindowRect(gFrameWindow, &frame) && GetWindowRect(dialog, &own)) {
        // A frame of 1200 by 800 and a dialog of 400 by 300 give x = 400 and y = 250.
        const int x = ((frame.right - frame.left) - (own.right - own.left)) / 2;
        const int y = ((frame.bottom - frame.top) - (own.bottom - own.top)) / 2;
        SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    gTipNumber = 1;
    // Stays as the title when the table has no entry for the current tool.
    const char* caption = "(No Tool Selected)";
    for (const ToolTipSection& s : kTipSections) {
        if (s.tool != gCurrentTool) continue;
        caption = s.caption;
        snprintf(gTipSection, sizeof gTipSection, "%s", s.section);
        break;
    }
    SetWindowTextA(dialog, TranslateText(caption));
    // The section may be a new one, so its count is read along with the tip.
    ShowTip(dialog, true);
    return TRUE;
}

// Steps through the tips in a ring. With 5 tips, Next on 5 goes to 6 and wraps to 1, and Back on 1
// goes to 0 and wraps to 5.
void ClickToolTips(HWND dialog, int id, DesignSettings*)
{
    if (id == IDC_TIPS_NEXT) {
        gTipNumber++;
        if (gTipNumber > gTipCount) gTipNumber = 1;
    } else if (id == IDC_TIPS_BACK) {
        gTipNumber--;
        if (gTipNumber < 1) gTipNumber = gTipCount;
    } else {
        return;
    }
    // The section has not changed since the dialog opened, so the known count is kept.
    ShowTip(dialog, false);
}

// Handles two messages: it gives the tip text a white background and paints the bulb picture.
// FALSE leaves the message unhandled.
INT_PTR OtherToolTips(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DesignSettings*)
{
    if (message == WM_CTLCOLORSTATIC && (HWND)lParam == GetDlgItem(dialog, IDC_TIPS_TEXT)) {
        // The text colour and the brush are both needed: this fills behind the letters, the
        // returned brush fills the rest of the control. A stock brush needs no deletion.
        SetBkColor((HDC)wParam, RGB(255, 255, 255));
        return (INT_PTR)GetStockObject(WHITE_BRUSH);
    }
    if (message == WM_PAINT) {
        RECT update;
        // With no update region there is nothing to paint, and BeginPaint is not called.
        if (!GetUpdateRect(dialog, &update, FALSE)) return FALSE;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        HINSTANCE module = gResourceInstance ? gResourceInstance : GetModuleHandleA(nullptr);
        // Loaded anew at each paint and deleted below, so no handle outlives the message.
        HBITMAP bulb = (HBITMAP)LoadImageA(module, MAKEINTRESOURCEA(IDB_TIPS_BULB), IMAGE_BITMAP,
                                           0, 0, LR_LOADMAP3DCOLORS);
        if (dc && bulb) BlitBitmapAt(dc, bulb, 3, 3);
        if (bulb) DeleteObject(bulb);
        // Must follow each BeginPaint, also when the bitmap could not be loaded.
        EndPaint(dialog, &paint);
        return TRUE;
    }
    return FALSE;
}

const DialogBehaviour kToolTipsDialog = { InitToolTips, ClickToolTips, nullptr, OtherToolTips };

}  // namespace

INT_PTR CALLBACK UndoPreferencesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CentreDialogOnScreen(dialog);
        // The working flag starts from the live state at each opening, so a tick that was
        // cancelled is forgotten.
        gUndoWorkingEnabled = gUndoHistory.enabled ? 1 : 0;
        SetFocus(GetDlgItem(dialog, IDC_UNDO_LEVELS));
        WriteFieldInteger(dialog, IDC_UNDO_LEVELS, gUndoHistory.size, 1);
        SetCheckBox(dialog, IDC_UNDO_DEACTIVATE, gUndoWorkingEnabled == 0);
        return FALSE;   // the focus is in the levels
    case WM_COMMAND:
        // Drops the notifications the edit field sends while the user types. Enter and Esc arrive
        // as IDOK and IDCANCEL with a zero high word, which equals BN_CLICKED, so they pass.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_UNDO_DEACTIVATE:
            // The flag is flipped here and the box is set from it; the tick is the opposite of the
            // flag.
            gUndoWorkingEnabled = gUndoWorkingEnabled ? 0 : 1;
            SetCheckBox(dialog, IDC_UNDO_DEACTIVATE, gUndoWorkingEnabled == 0);
            return TRUE;
        case IDOK:
            ConfirmUndoPreferences(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            // gUndoHistory has not been written to at this point, so nothing needs to be restored.
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK FourPointRoofToolDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kFourPointRoofToolDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK ThreePointRoofToolDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kThreePointRoofToolDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK CurvedWallToolDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kCurvedWallToolDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK ToolTipsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // With no current design, no message reaches the tips handlers.
    if (!gCurrentDesign) return FALSE;
    return RunDialogProcedure(kToolTipsDialog, dialog, message, wParam, lParam);
}

// Returns what the dialog ended with: IDOK after OK, 0 after Cancel. The settings are unused,
// since the undo options live in gUndoHistory.
int ShowUndoPreferencesDialog(DesignSettings*)
{
    return (int)RunDialog(IDD_UNDO_PREFERENCES, UndoPreferencesDlgProc);
}

// The argument is not passed on; the handlers get their settings from RunDialogProcedure. The same
// holds for the other tool dialogs below.
int ShowFourPointRoofToolDialog(DesignSettings*)
{
    return (int)RunDialog(IDD_FOUR_POINT_ROOF_TOOL, FourPointRoofToolDlgProc);
}

int ShowThreePointRoofToolDialog(DesignSettings*)
{
    return (int)RunDialog(IDD_THREE_POINT_ROOF_TOOL, ThreePointRoofToolDlgProc);
}

int ShowCurvedWallToolDialog(DesignSettings*)
{
    return (int)RunDialog(IDD_CURVED_WALL_TOOL, CurvedWallToolDlgProc);
}

int ShowToolTipsDialog(DesignSettings*)
{
    return (int)RunDialog(IDD_TOOL_TIPS, ToolTipsDlgProc);
}
