// Start-up and shut-down services shared by both programs' entry points: the
// program directory and the exchange-file path, the program's cursors,
// custom colours, menu bar and accelerators, the frame window, the
// low-colour warning and the one message loop.
#include "app/app.h"
#include "input/input.h"
#include "layout/layout.h"
#include "panes/panes.h"
#include "resource.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int16_t gScreenWidth = 0;
int16_t gScreenHeight = 0;
HMENU gMainMenu = nullptr;
HACCEL gFrameAccelerators = nullptr;
uint8_t gStartupDone = 0;
uint8_t gColorWarningGiven = 0;

namespace {

// The Nudge items of the Edit menu and the marks they carry.
const int kNudgeCommands[4] = { IDM_NUDGE_UP, IDM_NUDGE_DOWN, IDM_NUDGE_LEFT,
                                IDM_NUDGE_RIGHT };
const int kNudgeBitmaps[4] = { IDB_NUDGE_UP, IDB_NUDGE_DOWN, IDB_NUDGE_LEFT,
                               IDB_NUDGE_RIGHT };
HBITMAP gNudgeBitmaps[4] = {};

const char kExchangeFileTail[] = "\\Plugins\\Sheetwright\\Data.TXF";
const char kSnapviewTextureTail[] = "\\Textures\\CustomTextures\\snapView.bmp";

// The frame's place: 105 pixels in from the left and right screen edges and
// 75 from the top and bottom.
const int kFrameLeft = 105;
const int kFrameTop = 75;

// Copies `text` into `buffer`; false, with an empty buffer, when it does not
// fit (a cut path would name another file).
bool CopyBounded(char* buffer, size_t size, const char* text, size_t length)
{
    if (length >= size) {
        buffer[0] = '\0';
        return false;
    }
    memcpy(buffer, text, length);
    buffer[length] = '\0';
    return true;
}

bool TrackedPointShown()
{
    return gTrackedPoint[0] > kNoTrackedPoint || gTrackedPoint[1] > kNoTrackedPoint
        || gTrackedPoint[2] > kNoTrackedPoint;
}

}  // namespace

int SetProgramDirectory()
{
    char directory[MAX_PATH + 1];
    DWORD length = GetCurrentDirectoryA(sizeof(directory), directory);
    if (length == 0 || length >= sizeof(directory)) return 0;
    if (directory[length - 1] == '\\') directory[--length] = '\0';
    char* copy = (char*)malloc(length + 1);
    if (!copy) return 0;
    memcpy(copy, directory, length + 1);
    free(gAppDirectory);
    gAppDirectory = copy;
    return 1;
}

int SetExchangeFilePath(const char* commandLine)
{
    gExchangeFilePath[0] = '\0';
    if (!commandLine) return 1;
    size_t length = strlen(commandLine);
    // A path with blanks arrives in quotes; the quotes are not part of it.
    if (length >= 2 && commandLine[0] == '"' && commandLine[length - 1] == '"') {
        commandLine++;
        length -= 2;
    }
    return CopyBounded(gExchangeFilePath, sizeof(gExchangeFilePath), commandLine, length) ? 1
                                                                                          : 0;
}

int SetDefaultExchangeFilePath()
{
    if (gExchangeFilePath[0]) return 1;
    if (!gAppDirectory) return 0;
    int n = snprintf(gExchangeFilePath, sizeof(gExchangeFilePath), "%s%s", gAppDirectory,
                     kExchangeFileTail);
    if (n < 0 || (size_t)n >= sizeof(gExchangeFilePath)) {
        gExchangeFilePath[0] = '\0';
        return 0;
    }
    return 1;
}

void SetStartupTexts()
{
    gSnapviewTexturePath[0] = '\0';
    if (gAppDirectory) {
        int n = snprintf(gSnapviewTexturePath, sizeof(gSnapviewTexturePath), "%s%s",
                         gAppDirectory, kSnapviewTextureTail);
        if (n < 0 || (size_t)n >= sizeof(gSnapviewTexturePath)) gSnapviewTexturePath[0] = '\0';
    }
    gCaption = TranslateText("Talvo! Sheetwright");
    gPrefsFileName = "\\T!PREFS.INI";
    gScreenWidth = (int16_t)GetSystemMetrics(SM_CXSCREEN);
    gScreenHeight = (int16_t)GetSystemMetrics(SM_CYSCREEN);
}

void LoadMenuBar()
{
    gMainMenu = LoadMenuA(gResourceInstance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    gFrameAccelerators = LoadAcceleratorsA(gResourceInstance, "MdiAccel");
    if (!gMainMenu) return;

    // A bar of 8 items or more carries one more menu before Edit.
    int position = GetMenuItemCount(gMainMenu) >= 8 ? 2 : 1;
    HMENU edit = GetSubMenu(gMainMenu, position);
    if (!edit) return;
    for (int i = 0; i < 4; i++) {
        if (!gNudgeBitmaps[i])
            gNudgeBitmaps[i] = (HBITMAP)LoadImageA(gResourceInstance,
                                                   MAKEINTRESOURCEA(kNudgeBitmaps[i]),
                                                   IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
        if (gNudgeBitmaps[i])
            SetMenuItemBitmaps(edit, (UINT)kNudgeCommands[i], MF_BYCOMMAND, gNudgeBitmaps[i],
                               nullptr);
    }
}

void FreeMenuBitmaps()
{
    for (HBITMAP& bitmap : gNudgeBitmaps) {
        if (bitmap) DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

HWND CreateFrameWindow(HINSTANCE instance, bool maximised)
{
    const DWORD style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW
        | (maximised ? WS_MAXIMIZE : 0);
    return CreateWindowExA(0, "FrameClass", TranslateText("Talvo! Sheetwright"), style,
                           kFrameLeft, kFrameTop, gScreenWidth - 2 * kFrameLeft,
                           gScreenHeight - 2 * kFrameTop, nullptr, gMainMenu, instance, nullptr);
}

int FrameShowCommand(int screenWidth, int screenHeight)
{
    return (screenWidth > 1020 && screenHeight > 766) ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED;
}

void ShowFrameWithPlanFocus(int show)
{
    if (!gFrameWindow) return;
    ShowWindow(gFrameWindow, show);
    if (gPlanWindow && IsChild(gFrameWindow, gPlanWindow)) SetFocus(gPlanWindow);
}

int WarnOfLowColorDepth(int bitsPerPixel)
{
    if (bitsPerPixel > 8) return 0;
    ShowMessageBox(TranslateText("This software appears best when using High Color 16-bit "
                                 "(65,000) or more colors.  For best performance, change your "
                                 "Display settings to use High Color 16-bit resolution (65,000 "
                                 "colors)."),
                   gCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    gColorWarningGiven = 1;
    return 1;
}

int CreateProgramFolders()
{
    if (!gAppDirectory || !gAppDirectory[0]) return 0;
    // In order: each folder lies in the one before it.
    static const char* const kFolders[] = { "\\Plugins", "\\Plugins\\Sheetwright",
                                            "\\Plugins\\Sheetwright\\Data",
                                            "\\Plugins\\Sheetwright\\Templates" };
    int made = 1;
    for (const char* folder : kFolders) {
        char path[MAX_PATH];
        int n = snprintf(path, sizeof path, "%s%s", gAppDirectory, folder);
        if (n < 0 || (size_t)n >= sizeof path) return 0;
        if (!CreateDirectoryA(path, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) made = 0;
    }
    return made;
}

int PlanColorDepth()
{
    if (!gPlanWindow) return 0;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return 0;
    int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    ReleaseDC(gPlanWindow, dc);
    return bits;
}

WPARAM RunMessageLoop()
{
    TraceStartStep("message loop");
    MSG message;
    for (;;) {
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if ((message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE) && !gToolTips)
            MakeToolTipsForWindow(message.hwnd);
        if ((message.message == WM_NCMOUSEMOVE || message.message == WM_MOUSEMOVE)
            && message.hwnd != gPlanWindow && gCurrentDesign && TrackedPointShown())
            DrawTrackedPointMarker();
        if (gMdiClient && TranslateMDISysAccel(gMdiClient, &message)) continue;
        if (gFrameWindow && gFrameAccelerators
            && TranslateAcceleratorA(gFrameWindow, gFrameAccelerators, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // GetMessage fails (-1) only for bad arguments; the loop then ends as
    // if the program had been asked to quit.
    return message.message == WM_QUIT ? message.wParam : 0;
}

void ReleaseProgramLock()
{
    // The image libraries keep no process-wide state that would need a
    // clean-up here.
}

int PrepareProgram(HINSTANCE instance, HINSTANCE previousInstance)
{
    RegisterLayerHooks();
    RegisterFrameHooks();
    // The common controls are initialised with the tooltip control, their
    // only user before a dialog, when the mouse first reaches a window with
    // a tooltip (EnsureToolTips).
    TraceStartStep("common controls");
    gResourceInstance = LoadProgramLanguageModule(instance);
    TraceStartStep("language module");
    SetStartupTexts();
    LoadProgramCursors(gResourceInstance);
    TraceStartStep("cursors");
    if (!previousInstance && !RegisterWindowClasses(instance)) return 0;
    TraceStartStep("window classes");
    InitPrintDialogDefaults();
    TraceStartStep("print dialog defaults");
    SetCustomColors();
    LoadMenuBar();
    TraceStartStep("menu bar");
    return 1;
}

void RegisterFrameHooks()
{
    gFrameHooks = { HandleDesignKey, DrawSheetIntoBuffer, ApplyToolCursor, CreateToolStripWindow,
                    UpdateCommandMenus };
}

int EndWithoutFrame()
{
    // Without its frame no window could ever end the program: the loop
    // would wait for a quit message that never comes.
    ShowMessageBox(TranslateText("The program window could not be created."), gCaption,
                   MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    DestroyProgramCursors();
    if (gMainMenu) DestroyMenu(gMainMenu);
    gMainMenu = nullptr;
    FreeMenuBitmaps();
    return 1;
}
