// Application frame and commands: start-up and shut-down, the design
// settings, the language module and text translation, the windows of the
// frame and the command handler.
#ifndef SHEET_APP_APP_H
#define SHEET_APP_APP_H

#include <windows.h>
#include <commdlg.h>
#include <cstdint>

// The current design and its settings, and what the lower subsystems use
// of the frame (message boxes, texts, the frame's windows, status hints,
// fonts and cursors), which the frame implements.
#include "model/document.h"
#include "model/settings.h"
#include "ui/ui.h"

struct DesignDocument;
struct DesignObject;

// ---- window classes, frame, design and plan windows ------------------------

// The WinHelp file path that the frame's help commands pass to WinHelp.
extern char gHelpFilePath[MAX_PATH];
// Writes gAppDirectory followed by "\T!ExpSummit.hlp" (only the file name
// without gAppDirectory) into the buffer. 1 when it fits; 0, with an empty
// buffer, when it does not.
int BuildHelpFilePath(char* buffer, size_t size);
// Registers the program's 24 window classes in order; 1 when all are
// registered, 0 as soon as one fails (the later ones are not registered).
int RegisterWindowClasses(HINSTANCE instance);

// The window procedures of "FrameClass", "DocumentClass" (a design window:
// window word 0 holds its plan window), "MainClass" (a plan surface: window
// word 0 holds its DesignDocument) and "MiscClass".
LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DocumentWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MiscWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Moves and shrinks a design window that is shown normally (neither
// maximised nor minimised) as far as needed to lie wholly inside the MDI
// client, so that its caption and its buttons can be reached.
void KeepDesignWindowInClient(HWND window);

// ---- frame window and inter-program messages --------------------------------

// The registered window messages, registered once by the first frame; 0
// until then. The four host messages are layout/layout.h's gMsgHubRequestClose
// and the three gMsgPlugIn... numbers, registered with gRegistrationTick
// until the exchange file's number replaces it.
extern uint8_t gMessagesRegistered;
extern uint32_t gRegistrationTick;
extern UINT gMsgWorkbenchClosing;
extern UINT gMsgWorkbenchClosingNoUpdate;
extern UINT gMsgUpdateCustomTexture;
extern UINT gMsgCabinetClosing;
extern UINT gMsgCabinetClosingNoUpdate;
extern UINT gMsgFramePrintOpen;
extern UINT gMsgFramePrintClose;
// The estimator's request to take the new estimator file, and its closing
// notice.
extern UINT gMsgEstimatorUpdate;
extern UINT gMsgEstimatorClosed;
// Their names.
extern const char kMsgWorkbenchClosing[];
extern const char kMsgWorkbenchClosingNoUpdate[];
extern const char kMsgUpdateCustomTexture[];
extern const char kMsgCabinetClosing[];
extern const char kMsgCabinetClosingNoUpdate[];
extern const char kMsgFramePrintOpen[];
extern const char kMsgFramePrintClose[];
extern const char kMsgEstimatorUpdate[];
extern const char kMsgEstimatorClosed[];


// Command 9000's enumeration of the MDI client's children: asks each design
// window to close and destroys it when it agrees. Always TRUE.
BOOL CALLBACK CloseDocumentWindowProc(HWND window, LPARAM unused);
// Deletes the images that the layout boxes cached in the plug-in folder's
// "Data" folder; nothing without a program directory, a current design and
// a plan window.
void DeleteTemporaryLayoutImages();

// ---- command dispatch ----------------------------------------------------------

// Carries out the command in the low word of wParam (lParam is passed on
// with it). 1 when it was carried out here; 0 when the frame passes the
// message on to the default frame procedure (the window arrangements, the
// commands forwarded to the active design window, and those refused
// without a design).
uint8_t HandleFrameCommand(HWND window, WPARAM wParam, LPARAM lParam);

// True when an exchange file of a version the writer knows was read: only
// then is there a host to hand the sheet back to (command 5).
bool HostTakesTheSheet();

// The path and file-title buffers that the file commands share.
extern char gSharedPath[kSharedPathSize];
extern char gSharedFileTitle[kSharedPathSize];

// Looks for a layout template base name folder + stem + a number below
// `numbers` (without extension) whose ".TLI" and ".TLD" files both do not
// exist: first at random, then in order. 1 with the name in `base`; 0,
// with an empty `base`, when every name is taken or none fits.
int FindFreeTemplateBase(const char* folder, const char* stem, uint32_t numbers, char* base,
                         size_t size);
// Saves the sheet as a new layout template in the plug-in folder's
// "Templates" folder, named and described by gStatusPromptText and
// gStatusPromptText2: the info file ".TLI", the layout file ".TLD" and the
// preview ".TLP". 1 when saved; 0 leaves no info file behind.
int SaveLayoutTemplate();
// The files of a layout template named base + ".TLI", ".TLD" and ".TLP":
// SaveLayoutTemplate's writing, once it has found a free base name. 1 when
// saved; 0 after telling the user when a file name does not fit or an info
// file that a failed save leaves behind cannot be removed.
int SaveLayoutTemplateFiles(const char* base);

// ---- file dialogs and fonts -----------------------------------------------------

// The registered messages of the file dialogs ("commdlg_FileNameOK" and
// "commdlg_LBSelChangedNotify"), kept for the open-image dialog's preview
// hook; 0 until InstallFileDialogHookMessages runs, which also clears that
// hook's note that it has painted (gOpenImageDialogPainted).
extern UINT gFileNameOkMessage;
extern UINT gSelChangedNotifyMessage;

// Setups: each fills every field of gFileDialog for one kind of file (the
// owner, a filter of one file type, buffers of 512, the default extension).
// Library objects ".TOB" (after registering the hook messages), cabinet
// objects ".TCW", layout templates ".TLD" to open or to save, and designs of
// the suite ".TRO", ".TSH", ".TDC" or of its first format ".TRO".
void InstallFileDialogHookMessages(HWND owner);
void SetUpCabinetObjectDialog(HWND owner);
void SetUpOpenTemplateDialog(HWND owner);
void ShowSaveTemplateDialog(HWND owner);
void SetUpSuiteDesignDialog(HWND owner);
void SetUpFirstSuiteFormatDialog(HWND owner);
// Shows on the record as the last setup left it: owner, a path buffer and a
// file-title buffer of 512 characters each, and the dialog's title. Non-zero
// when a file was chosen (its path in the buffer); 0 when cancelled, with
// the buffers as they were. The DXF exports are save dialogs with the DXF
// filter and extension of their own that ask before overwriting a file.
int ShowImportObjectDialog(HWND owner, char* path, char* title);
int ShowImportCabinetDialog(HWND owner, char* path, char* title);
int ShowLoadLayoutImageDialog(HWND owner, char* path, char* title);
int ShowExportDxfDialog(HWND owner, char* path, char* title);
int ShowExport3DDxfDialog(HWND owner, char* path, char* title);


// ---- print manager and sibling programs -------------------------------------------

// Print (command 9): the layout boxes take their 3D views and images, the
// sheet is written to the hand-over file "PRINT.TMP" of the plug-in folder
// (after the old one is deleted) and the print manager is started on it
// with job 2. 1 when it was started; 0 without a program folder or a
// current design, when the file could not be written (the user was told
// and nothing is started) or when the print manager could not be started
// (the user is told).
int PrintSheet();
// Command 5308: the sheet (with the images of its 3D boxes) into the
// hand-over file; the design's modified flag is kept. 1 when the whole file
// was written; 0 (the user was told and beeped at) when not, and without a
// design, plan window, program folder or settings.
int WritePrintHandOverFile();
// Command 5231: the workshop started for a new object with the design's
// unit letter ("M" metric, else "E"); the user is told when it cannot start.
void StartWorkshopForNewObject();
// Command 5303: the estimator file written and the estimator started on
// it; when the estimator is open already, after the user agreed, the file
// is rewritten and the estimator told to read it again.
void StartOrUpdateEstimator();

// Set while the 3D view is switched on (command 5220).
extern uint8_t gSpaceviewShown;
// The render window's class cursor by the camera mode: the walk-through
// cursor in mode 1, the fly-around cursor otherwise.
void SetSpaceviewCursor(const DesignSettings* settings);

// The sibling programs: set while the estimator is open, and while the
// workshop or the cabinet program started by this program has not reported
// back. Their closing messages take over or forget the object handed out:
// the returned objects are read from the program's exchange file and
// merged, grouped, and put in the place of the object handed out.
extern uint8_t gEstimatorOpen;
extern uint8_t gFormcraftRunning;
extern uint8_t gCabcraftRunning;
void TakeOverWorkshopObject();
void ForgetWorkshopObject();
void TakeOverCabinet();
void ForgetCabinet();

// ---- tool strips, menus, title, keys and status hints ------------------------------

// The keys that act on the design: Backspace and Delete delete the
// selection, the arrows nudge it, Tab cycles the snap mode (also without a
// design). The flags are not read.
void HandleDesignKey(WPARAM key, LPARAM flags);
// The sheet drawn into an off-screen buffer of the plan window: the
// background with its grid, the layout boxes (bitmaps, 3D images, plan
// views) and every floor under the sheet's plan.
void DrawSheetIntoBuffer(HDC buffer, const RECT* client);
// Returns to the Select Objects tool after a one-shot tool (always with
// `force`) and sets the plan's cursor.
void ApplyToolCursor(uint8_t force);
// A tool strip window ("ToolClass", hidden) that owns a copy of the
// strip's description in its window value 0, with its buttons; null when no
// description is given or the strip cannot be made.
HWND CreateToolStripWindow(const ToolStripSpec* spec, int16_t x, int16_t y, int16_t width,
                           int16_t height, int16_t childId, HWND parent);
// CreateToolStripWindow's strip as a floating window with a small caption;
// nothing creates one.
HWND CreateToolStripPopup(const ToolStripSpec* spec, int16_t x, int16_t y, int16_t width,
                          int16_t height, int16_t childId, HWND parent);
// Before a menu of the menu bar (gMainMenu) opens: the 3D items greyed
// unless a 3D layout box shows its view, else enabled with the check marks
// of the design's 3D settings; the Undo and Redo items with the labels of
// the steps they would undo and redo, greyed when there is none.
void UpdateCommandMenus();
// The design window's title by the settings' titleMode: the design's name
// ("Untitled" when it has none or a name of 245 characters or more), the
// name with " (X-Y)", "X-Y", or the working floor's name.
// The window's text is set only when it changes: a maximised design
// window's title stands in the frame's caption, which is drawn again with
// every change.
void UpdateDesignWindowTitle(DesignSettings* settings);
// Names the current design as one handed over by the host (the program's
// caption, shown as "Untitled") and its window accordingly. The start calls
// it before the frame is first shown, so that the caption is right when it
// appears; reading the exchange file names the design the same way and then
// changes no window text.
void NameDesignForHost();


// The sheet's plan back at the smallest zoom and centred, as one undo step.
void ResetPlanView(HWND window, DesignSettings* settings);

// ---- splash screens ---------------------------------------------------------------

// The dialog procedures of a splash picture, centred at 506 x 356 on the
// screen: the picture gAppDirectory + "\T!DC.TSI" shown for three seconds
// (the dialog ends with 0), the same picture until a mouse press (ends with
// IDOK), and the picture "\T!.SID" until a mouse press.
INT_PTR CALLBACK TimedSplashDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SplashDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SecondSplashDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A monochrome copy of the bitmap scaled by the display's character size
// (width times the average character width / 4, height times the
// character height / 8); the source is deleted. Null when it cannot be
// made (the source is then kept).
HBITMAP ScaleMonochromeBitmap(HBITMAP source);

// ---- plan surface: scrolling, cursors, mouse input, gestures and menus -------


// Routes one button press of the plan surface (the point packed as in
// lParam, client units): the pan and zoom drags, every other press to
// HandlePlanMouse under the mouse capture. The second value is not read.
void HandlePlanPress(HDC dc, int unused, HWND window, UINT message, LPARAM point);
// One press in logical units (WM_LBUTTONDOWN, WM_LBUTTONDBLCLK or
// WM_RBUTTONDOWN): camera marker, layout boxes, selection, menus and
// double-click editors, then the tool's gesture.
void HandlePlanMouse(HDC dc, HWND window, int x, int y, UINT message);
// The active tool's press, drag and release phases, polled until the
// buttons are up, then one undo step named after the tool.
void RunToolGesture(HDC dc, HWND window, int x, int y);
// The undo label of a gesture of the tool (`hit`: the press hit an
// object); null when the gesture stores no undo step.
const char* ToolUndoLabel(int16_t tool, bool hit);
struct HitRecord;
// The per-kind tool popup; this program shows none.
void ShowObjectToolPopup(HitRecord* hit);

// The gesture mode of a tool kept in the design's handleMode; -1 for none.
int16_t ToolCursorIndex(int16_t tool);
// The same scroll, then with `repaint` the whole plan drawn into an
// off-screen buffer and copied to the window.
void ScrollPlanView(HWND bar, HWND plan, int direction, int16_t distance, uint8_t repaint);
// The pan drag: the plan follows the cursor until every button is up.
void ScrollPlanToCursor(HWND plan);
// 2 when the point (logical units) lies on the walk-through camera drawn in
// the plan, 1 in its view triangle, else 0.
int HitCameraSymbol(int x, int y);

// Context menus and double-click editors of the plan's objects.
struct ObjectMenuInfo {
    bool returnsCommand = true;   // tracked for its result; else the system sends it
    bool planAttached = false;    // the "Move To Plan" submenu is part of the menu
};
// The "Move To Plan" submenu with the item of the owner's single plan
// checked; null when it cannot be made.
HMENU BuildMoveToPlanMenu(const DesignObject* owner);
// The context menu of the object by its kind, not yet tracked; null when
// the object has none (a deck hit off an edge). `planMenu` is attached where
// the kind's menu has it.
HMENU BuildObjectMenu(DesignObject* object, const HitRecord* hit, HMENU planMenu,
                      ObjectMenuInfo* info);
// True for the kinds with a menu of their own (not only the Edit group).
bool HasOwnObjectMenu(const DesignObject* object);
// Builds, tracks and carries out the object's menu at the cursor.
void ShowObjectMenu(DesignObject* object, HitRecord* hit, DesignSettings* settings);
// A chosen item: the in-place items act on the object, every other id goes
// to the frame.
void RunObjectMenuCommand(DesignObject* object, HitRecord* hit, DesignSettings* settings,
                          int id);
// The menu of a right press that names no object.
void ShowPlanMenu();
// The double-click editor of the object's kind; nothing for other kinds.
void RunDoubleClickAction(DesignObject* object, HitRecord* hit, DesignSettings* settings);

// Wall side conversions; other objects are left alone.
void ConvertWallToInterior(DesignObject* object);
void ConvertWallToExterior(DesignObject* object);
// The conversion of an outline object into another kind (ids 10050 to
// 10078); no menu offers it.
void ConvertObjectKind(DesignObject* object, int command);

// ---- sibling programs ----------------------------------------------------------

enum class SiblingProgram { Workshop, Cabinet };
// Hands the clicked object's outermost owner to the workshop or the cabinet
// program through its exchange file and starts the program (asking first
// when it already runs).
void StartSiblingProgram(SiblingProgram which, DesignObject* clicked);

// ---- start-up, message loop and shut-down -----------------------------------

// The screen size taken at start-up.
extern int16_t gScreenWidth;
extern int16_t gScreenHeight;
// Menu 128 (the menu bar) and the accelerator table "MdiAccel"; null when
// they did not load.
extern HMENU gMainMenu;
extern HACCEL gFrameAccelerators;
// Set once start-up has read the exchange file.
extern uint8_t gStartupDone;
// Set once the warning about a display of 256 colours or fewer was shown.
extern uint8_t gColorWarningGiven;

// gAppDirectory := the current directory without one trailing backslash
// ("C:\" becomes "C:"). 0 when it cannot be read or memory runs out.
int SetProgramDirectory();
// gExchangeFilePath := the command line, without one pair of quotes around
// it; empty for none. 0, with an empty path, when it does not fit.
int SetExchangeFilePath(const char* commandLine);
// An empty gExchangeFilePath becomes gAppDirectory followed by
// "\Plugins\Sheetwright\Data.TXF". 0 when it stays empty.
int SetDefaultExchangeFilePath();
// gSnapviewTexturePath, gCaption (the translation of "Talvo! Sheetwright"),
// gPrefsFileName and the screen size.
void SetStartupTexts();
// Loads the menu bar and "MdiAccel" from gResourceInstance and puts the
// arrow marks on the Nudge items of the Edit menu; FreeMenuBitmaps releases
// the marks once the menu is gone.
void LoadMenuBar();
void FreeMenuBitmaps();
// Creates the "FrameClass" frame with gMainMenu, not yet shown. A frame
// made maximised and then shown normally is laid out twice (at the screen's
// size, then at its own), every child with it: Sheetwright makes it
// maximised only when it will be shown so (`maximised`).
HWND CreateFrameWindow(HINSTANCE instance, bool maximised = true);
// How the frame is first shown: normally on a screen wider than 1020 and
// higher than 766 pixels, else maximised.
int FrameShowCommand(int screenWidth, int screenHeight);
// Shows the frame with `show` and gives the plan window the keyboard focus.
// A design window opened while the frame was hidden leaves the focus
// alone, as taking it would activate the hidden frame.
void ShowFrameWithPlanFocus(int show);
// At 8 bits per pixel or fewer tells the user that the program looks best
// with more colours and sets gColorWarningGiven; 1 when it told.
int WarnOfLowColorDepth(int bitsPerPixel);
// Creates the folders below gAppDirectory that the program writes into
// ("Plugins\Sheetwright" with its "Data" and "Templates" folders) where they
// are missing. 0 when one of them could not be made.
int CreateProgramFolders();
// The colour depth of the plan window's device context; 0 without one.
int PlanColorDepth();
// The message loop: the MDI system keys and "MdiAccel" before dispatching.
// Returns the quit message's parameter.
WPARAM RunMessageLoop();
// Called by the frame when it is destroyed.
void ReleaseProgramLock();
// The start-up both programs share once they have their program folder and
// command line: common controls, the language module, the start-up texts,
// the cursors, the window classes (unless a previous instance registered
// them), the print dialog defaults, the custom colours and the menu bar. 0
// when the window classes cannot be registered.
int PrepareProgram(HINSTANCE instance, HINSTANCE previousInstance);
// Hands the frame's commands to the layers below (gFrameHooks); the start
// does it first.
void RegisterFrameHooks();
// The end of a start-up whose frame could not be created: the user is told,
// and what start-up loaded is released. Returns the program's exit code.
int EndWithoutFrame();

// Marks the end of one start-up step. The programs do nothing here; the
// start benchmark links a version that prints the time of each step.
void TraceStartStep(const char* step);

// ---- where Sheetwright and its print manager differ --------------------------

// Each program defines these once: Sheetwright in app/layout_program.cpp,
// the print manager Sheetpress in its own sources.

// A command that the program carries out in its own way: 1 when it did, and
// the frame's command handler then carries out nothing more for it; 0 for
// every command left to the shared handling.
uint8_t HandleProgramCommand(HWND frame, int command);
// The frame's hidden 3D view window ("SpaceviewClass"), made when the frame
// is created (its strips and pane when it is first shown); null when the
// program has none.
HWND CreateSpaceviewWindow(HWND frame);
// What a sibling program's closing message or the custom texture update
// does to the design (the frame shows the wait cursor around it and
// repaints the plan afterwards).
void TakeSiblingMessage(UINT message);
// The end of a new design window's creation: its 3D render child, and the
// window shown.
void FinishDesignWindow(HWND window);
// The 3D side of activating a design window: its scene, camera, shadows and
// render window.
void ActivateDesignScene(DesignSettings* settings);
// The close of the current design window (WM_CLOSE and WM_QUERYENDSESSION):
// false when the window stays open.
bool CloseDesignWindow();

#endif
