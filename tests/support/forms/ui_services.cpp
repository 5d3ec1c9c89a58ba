// The test forms of the frame's services (ui/ui.h), linked into
// the model's tests in place of the frame: no language module (every text
// is its own translation), no frame, plan or 3D windows until a test makes
// one, no status bar or readout strip, and nothing started or recorded.
// Message boxes are real, owned by the active window, so that a test answers
// them as it answers the frame's.
#include "ui/ui.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

// ---- message boxes and texts ---------------------------------------------------

HWND MessageBoxOwner()
{
    HWND active = GetActiveWindow();
    return active ? active : gFrameWindow;
}

int ShowMessageBox(const char* text, const char* caption, UINT type)
{
    return MessageBoxA(MessageBoxOwner(), text, caption, type);
}

void FormatFileError(char* buffer, size_t size, const char* text, const char* path,
                     DWORD error)
{
    if (!buffer || size == 0) return;
    if (error != 0)
        snprintf(buffer, size, "%s\n\n%s\nSystem error %lu", text ? text : "", path ? path : "",
                 (unsigned long)error);
    else
        snprintf(buffer, size, "%s\n\n%s", text ? text : "", path ? path : "");
}

const char* TranslateText(const char* text)
{
    return text ? text : "";
}

void FillTextPattern(char* out, size_t size, const char* pattern, const char* const* values,
                     int count)
{
    if (!out || size == 0) return;
    std::string filled;
    int next = 0;
    for (const char* p = pattern ? pattern : ""; *p; p++) {
        if (p[0] == '%' && p[1] == 's' && next < count) {
            filled += values[next++];
            p++;
        } else {
            filled += *p;
        }
    }
    snprintf(out, size, "%s", filled.c_str());
}

const char* gCaption = "Talvo! Sheetwright";

// ---- program folder and modules ------------------------------------------------

char* gAppDirectory = nullptr;
const char* gPrefsFileName = "\\T!PREFS.INI";
char gSnapviewTexturePath[kExchangePathSize] = "";
HINSTANCE gProgramInstance = nullptr;
HINSTANCE gResourceInstance = nullptr;

// ---- the frame's windows -------------------------------------------------------

HWND gFrameWindow = nullptr;
HWND gMdiClient = nullptr;
HWND gPlanWindow = nullptr;
HWND gSpaceviewWindow = nullptr;
HWND gLibraryPane = nullptr;
HWND gPatternStrip = nullptr;
HWND gToolTips = nullptr;

// Without a frame there is no control to make: a control that a test put in
// its place takes the tooltips.
void AddWindowToolTip(HWND owner, HWND tool, const char* text, bool subclass)
{
    if (!gToolTips || !owner || !tool || !text) return;
    TTTOOLINFOA info = {};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | (subclass ? TTF_SUBCLASS : 0);
    info.hwnd = owner;
    info.uId = (UINT_PTR)tool;
    info.lpszText = const_cast<char*>(text);
    SendMessageA(gToolTips, TTM_ADDTOOLA, 0, (LPARAM)&info);
}

void RemoveWindowToolTip(HWND owner, HWND tool)
{
    if (!gToolTips) return;
    TTTOOLINFOA info = {};
    info.cbSize = sizeof info;
    info.hwnd = owner;
    info.uId = (UINT_PTR)tool;
    SendMessageA(gToolTips, TTM_DELTOOLA, 0, (LPARAM)&info);
}

HWND EnsureToolTips()
{
    return gToolTips;
}

void RelayToolTipEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!gToolTips || !window) return;
    MSG relayed = {};
    relayed.hwnd = window;
    relayed.message = message;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    SendMessageA(gToolTips, TTM_RELAYEVENT, 0, (LPARAM)&relayed);
}
uint8_t gPlanRepaintPending = 0;
int32_t gPlanCaptured = 0;

// ---- status bar ----------------------------------------------------------------

char gStatusPromptText[kStatusPromptSize];
char gStatusPromptText2[kStatusPromptSize];
char gStatusPromptText3[kStatusPromptSize];
int gStatusHelpId = -1;

// Without a frame there is no status bar to show a hint on.
void ShowStatusHelpText(int)
{
}

void ShowReadoutText2(const char*)
{
}

// ---- fonts, file dialogs and cursors -------------------------------------------

LOGFONTA gFirstDefaultFont;
LOGFONTA gTextFontDefault;
HDC gTextMeasureDC = nullptr;
OPENFILENAMEA gFileDialog;
HCURSOR gProgramCursors[kProgramCursorCount] = {};
HCURSOR gFingerCursor = nullptr;

HCURSOR ProgramCursorHandle(int which)
{
    return which >= 0 && which < kProgramCursorCount ? gProgramCursors[which] : nullptr;
}

// ---- the frame's commands and state --------------------------------------------

void HandleDesignKey(WPARAM, LPARAM)
{
}

void DrawSheetIntoBuffer(HDC, const RECT*)
{
}

void ApplyToolCursor(uint8_t)
{
}

HWND CreateToolStripWindow(const ToolStripSpec*, int16_t, int16_t, int16_t, int16_t, int16_t,
                           HWND)
{
    return nullptr;
}

HWND gHoverButton = nullptr;
RECT gHoverRect = { 0, 0, 0, 0 };

int LaunchProgram(const char*, const char*, const char*, size_t)
{
    return 0;
}

void ReadColorPreferences()
{
}

// There is no preferences file to record the slot in.
int RecordRescueSlot(int32_t)
{
    return 0;
}
