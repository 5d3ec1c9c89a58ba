// What the design model, the design files, plan drawing, the door and window
// builder, 3D generation and the 3D view need of the user interface around
// them: message boxes with their owner, translated texts and the caption,
// the program's folder and modules, the windows a drawing goes to, the
// status bar and the program's fonts and cursors. The application frame
// implements all of it (the print manager Sheetpress builds the same frame);
// the model's tests link forms of their own instead.
//
// The last section names the few commands and states of the frame that
// those subsystems still call into directly.
#ifndef SHEET_UI_UI_H
#define SHEET_UI_UI_H

#include <windows.h>
#include <commdlg.h>

#include <cstddef>
#include <cstdint>

struct ToolStripSpec;

// ---- message boxes and texts ---------------------------------------------------

// The owner of the program's message boxes: this thread's active window
// (the frame, or a dialog open over it) when it can take input, else the
// frame; null when there is neither. The owner gets the focus back when the
// box closes.
HWND MessageBoxOwner();
// MessageBoxA with MessageBoxOwner() as the owner.
int ShowMessageBox(const char* text, const char* caption, UINT type);
// "<text>\n\n<path>\n<the system's description of error>" into the buffer,
// cut to its size; the last line is left out when error is 0.
void FormatFileError(char* buffer, size_t size, const char* text, const char* path,
                     DWORD error);

// The translation of the text, or the text itself; "" for a null text.
// The result is never freed by the caller.
const char* TranslateText(const char* text);
// The pattern (a translation) with its first `count` "%s" places filled by
// the values in order, cut to the size; a translation comes from a language
// file, so it is never used as a printf format.
void FillTextPattern(char* out, size_t size, const char* pattern, const char* const* values,
                     int count);

// The program caption (the translation of "Talvo! Sheetwright").
extern const char* gCaption;

// ---- language module and text translation ----------------------------------

// One translation: zero-terminated heap strings.
struct TranslationPair {
    char* key;      // the English text
    char* value;    // its translation
};

// A growable array of pairs, in the order of the string file.
struct TranslationBucket {
    TranslationPair* pairs;
    int32_t count;
    int32_t capacity;
};

enum : int32_t {
    kTranslationBucketCount = 130,   // keys of length 0..128, then all longer
    kTranslationLongKeyBucket = 129
};

struct TranslationTable {
    TranslationBucket buckets[kTranslationBucketCount];
    int32_t   languageNumber;        // 0: no translation
    int32_t   pairCount;             // pairs read from the string file
    HINSTANCE programInstance;       // the program's own module
    HMODULE   resourceModule;        // the loaded language module, or null
};

extern TranslationTable gTranslationTable;

// The folder of the language files below the program directory and the
// base names of the resource module and the string file.
#define SHEET_LANGUAGE_FOLDER "%s\\PlugIns\\Sheetwright"
#define SHEET_RESOURCE_BASE "layoutres"
#define SHEET_STRING_BASE "layoutstr"

// The language number from "<folder>\local\lang.id"; 0 when it cannot be read.
int32_t ReadLanguageNumber(const char* folder);
// Loads the language of "<folder>\local": the module to load resources from
// (the language module, or the program instance when there is no
// translation); null when an argument is null.
HINSTANCE LoadLanguageModule(HINSTANCE instance, const char* folder,
                             const char* resourceBase, const char* stringBase);
// LoadLanguageModule with the program's own folder (SHEET_LANGUAGE_FOLDER
// formed with gAppDirectory) and base names.
HINSTANCE LoadProgramLanguageModule(HINSTANCE instance);
// Reads the pairs of an open string file into the table; false for an
// invalid handle, a malformed or short file, or when memory runs out.
bool ReadLanguageStringFile(HANDLE file);
// Frees every key and value (the entries stay, with null strings) and
// unloads the language module when one is loaded.
void FreeLanguageModule();
// Frees the buckets and leaves the table empty with no translation; runs
// at exit.
void DestroyTranslationTable();

// ---- program folder and modules ------------------------------------------------

// The program directory without a trailing backslash (a heap string; null
// until start-up sets it). The exchange file reader replaces it with the
// host's directory.
extern char* gAppDirectory;
// The preferences file name that is appended to a folder ("\T!PREFS.INI").
extern const char* gPrefsFileName;
// gAppDirectory followed by "\Textures\CustomTextures\snapView.bmp", the
// texture file of photo images; empty without a program directory.
enum : int { kExchangePathSize = 512 };
extern char gSnapviewTexturePath[kExchangePathSize];
// The host exchange file: the command line without one pair of surrounding
// quotes, or the default path in the plug-in folder.
extern char gExchangeFilePath[kExchangePathSize];
// The 16 custom colours of the colour chooser, set at start-up
// (SetCustomColors).
extern COLORREF gCustomColors[16];
void SetCustomColors();
// The program's module instance.
extern HINSTANCE gProgramInstance;
// The module that menus, dialogs, bitmaps, cursors and strings are loaded
// from: the language resource module, or the program itself.
extern HINSTANCE gResourceInstance;

// ---- writing files ------------------------------------------------------------

// A file written in place of another goes to a temporary file beside it,
// in the same folder, so that putting it in place is a rename on the same
// volume and a write cut short by a full disk, a failure or the program's
// end never touches the old file. CreateFileBeside makes and opens that
// file (named as GetTempFileName names it, with the prefix "~sw": "~sw",
// one to four hex digits, ".tmp"; a name in use is passed over) for
// writing, with no sharing, and stores its path in `temp` (MAX_PATH
// characters); null, with the system's reason in *error, when none can be
// made. Leftover temporary files of an earlier run that ended in the middle
// of a write are removed from the folder at the run's first write into it
// (one still open for another write cannot be).
HANDLE CreateFileBeside(const char* target, char* temp, DWORD* error);
// Puts the written, closed temporary file in place of the target; 0, with
// the temporary file removed and the reason in *error, when it cannot.
int PutFileInPlace(const char* temp, const char* target, DWORD* error);

// ---- the frame's windows -------------------------------------------------------

// The frame window ("FrameClass"); null until it is created.
extern HWND gFrameWindow;
// The frame's MDI client; null until the frame creates it.
extern HWND gMdiClient;
// The active plan surface ("MainClass"); null when there is none.
extern HWND gPlanWindow;
// The hidden 3D view window ("SpaceviewClass") and the library pane
// ("SymbarClass") of the frame; null while they do not exist.
extern HWND gSpaceviewWindow;
extern HWND gLibraryPane;
// The pattern tool strip of the frame (first tool 900); null until created.
extern HWND gPatternStrip;
// The frame's tooltip control; null while it does not exist. The frame
// makes it when it is first needed (EnsureToolTips): the first mouse
// message a button hands to it, or the first mouse move onto a window whose
// tooltip the control watches itself.
extern HWND gToolTips;
// The tooltip `text` of the window `tool`, a child of `owner`, registered
// with the tooltip control. With `subclass` the control watches the
// window's mouse messages itself; without, the window hands them on
// (RelayToolTipEvent). Before the control is made, the tooltip waits with
// the frame and is registered when it is; without a frame (or a control
// put in its place) nothing is registered.
void AddWindowToolTip(HWND owner, HWND tool, const char* text, bool subclass);
// Takes the tooltip of `tool` away again, registered or waiting.
void RemoveWindowToolTip(HWND owner, HWND tool);
// Makes the frame's tooltip control, the common controls with it, and
// registers the tooltips that waited for it. The control, or null when
// there is no frame to own it or it could not be made.
HWND EnsureToolTips();
// Hands a mouse message of a window with a relayed tooltip to the control,
// making the control first.
void RelayToolTipEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the tooltip control (EnsureToolTips) when the mouse moved onto a
// window whose tooltip waits for it and that gets no relay of its own: the
// control watches such a window's mouse messages once it is made.
void MakeToolTipsForWindow(HWND window);
// The frame that makes the tooltip control when it is first needed (its
// parent); null, as the frame goes, forgets the tooltips that waited for it.
void SetToolTipOwner(HWND owner);

// The "RenderClass" child of the design window; null until it is created
// and after it is destroyed.
extern HWND gRenderWindow;
// The frame's hidden toolbar window; null until the frame creates it.
extern HWND gToolbar;

// The frame's other children; null while they do not exist: the status bar,
// the tool-variant list ("PopListClass") and the tool strips (gPatternStrip
// is the patterns strip).
extern HWND gStatusBar;
extern HWND gToolVariantList;
extern HWND gSelectToolStrip;    // select, resize, rotate, pan, zoom (tools 200..204)
extern HWND gShapeStrip;         // CAD shapes (7700..7707)
extern HWND gSnapStrip;          // snap modes (500..508)
extern HWND gTextStrip;          // text and leader dimension (7800..7802)
extern HWND gLayoutBoxStrip;     // layout boxes (8000..8003)
extern HWND gFloorButtonStrip;   // the floor button (3300), hidden

// The highlighted control: the window that shows it and its rectangle.
extern HWND gHoverButton;
extern RECT gHoverRect;
// Removes the hover highlight of the hovered button or control, repainting
// it at once.
void ClearHoverHighlight();
// The ToolId of the active tool (the Select Objects tool 200 once the
// select strip exists); -1 when there is none.
extern int16_t gCurrentTool;

// With the highlighted control (gHoverButton and gHoverRect), the frame's
// library caption and plant-growth control draw hot while the matching flag
// is set; gLibraryCaptionPressed is set while a library popup is open;
// gHoverEnabled while the program is active; gHoverHeld holds the highlight
// back until the mouse next moves over a control.
extern uint8_t gCaptionHot;
extern uint8_t gPlantGrowthHot;
extern uint8_t gLibraryCaptionPressed;
extern uint8_t gHoverEnabled;
extern uint8_t gHoverHeld;
// The plant-growth control in the frame's client area (both ends of each
// range included): its bar, its minus and its plus button.
extern RECT gPlantGrowthBarRect;
extern RECT gPlantGrowthMinusRect;
extern RECT gPlantGrowthPlusRect;

// The design point under the cross-hair; kNoTrackedPoint in every
// coordinate while none is drawn.
const float kNoTrackedPoint = -999999.0f;
extern float gTrackedPoint[3];

// Invalidates the whole plan window without erasing and marks a repaint as
// pending; the result of InvalidateRect, 0 without a plan window.
int InvalidatePlanView();
// 1 from InvalidatePlanView, and during a paint of the plan surface, until
// the paint ends.
extern uint8_t gPlanRepaintPending;
// 1 while the plan surface holds the mouse capture for a press; a tool that
// ends its gesture early clears it and releases the capture itself.
extern int32_t gPlanCaptured;

// ---- status bar ----------------------------------------------------------------

// The prompt texts shown for the status hints -4 and -3; the first two also
// carry the name and the description of a new layout template. A prompt
// is shown with ShowStatusPrompt.
enum : int { kStatusPromptSize = 256 };
extern char gStatusPromptText[kStatusPromptSize];
extern char gStatusPromptText2[kStatusPromptSize];
extern char gStatusPromptText3[kStatusPromptSize];
// The hint on the status bar: -1 the default hint, -3 or -4 a prompt text,
// any other value a string id. Starts at -1.
extern int gStatusHelpId;
// Shows the hint of a string id (loaded from gResourceInstance), -1 the
// default "Press F1 for Help", -4 gStatusPromptText or -3
// gStatusPromptText3. Nothing when the id is already shown or there is no
// frame; an id without a string (or an empty -3 prompt) leaves the bar as
// it was, an empty -4 prompt empties it.
void ShowStatusHelpText(int id);
// Shows a prompt text on the status bar even when a prompt is shown
// already: the text (cut to kStatusPromptSize) as gStatusPromptText, an
// empty gStatusPromptText2, then hint -4.
void ShowStatusPrompt(const char* text);
// Copy gStatusPromptText (id -4) or gStatusPromptText3 (id -3) into a
// buffer of kStatusPromptSize and return its length; 0 for any other id or
// no buffer.
int GetStatusPromptText(int id, char* buffer);
int GetStatusPromptText3(int id, char* buffer);
// Draws the hint of gStatusHelpId into the window's title bar, in the
// system font on the active or inactive caption colour, between the
// system-menu box and the three title buttons, 5 pixels in; a window
// without a caption is left alone. Not called by the program.
void PaintCaptionHint(HWND window, bool active);
// The busy text's step (0 to 5) and the tick count of its last step; the
// tick count of the progress bar last drawn, and whether one was drawn
// since the bar was cleared.
extern int32_t gBusyStep;
extern uint32_t gBusyLastTick;
extern uint32_t gProgressLastTick;
extern uint8_t gProgressDrawn;
// A busy step is due more than 100 ms after the last, a progress step 50 ms.
const uint32_t kBusyTextInterval = 100;
const uint32_t kProgressInterval = 50;

// What the status bar does: the layer that makes it (panes) registers its
// writers at start (RegisterStatusBarHooks); until then each draws nothing.
// The layers below it reach the status bar only through these.
struct StatusBarHooks {
    void (*clearStatusBar)();
    void (*drawStatusBarText)(const char* text);
    void (*resetStatusBar)();
    void (*drawProgressBar)(int32_t done, int32_t total);
    void (*showBuildProgressStep)(int32_t done, int32_t total, uint32_t now);
    void (*showBusyStep)(const char* text, uint32_t now);
    void (*drawPlantGrowthBar)(HDC dc, int step);
};
extern StatusBarHooks gStatusBarHooks;
// The progress bar of the final-quality render: the total doubled with shadows
// on and, in the render's drawing pass, multiplied by the passes less one
// (3, 14 or 23 for 4, 15 or 24 passes, else 7). A bar is drawn at most
// every 50 ms (at once after the bar was cleared).
void DrawBuildProgress(int32_t done, int32_t total);
// The text followed by 0 to 5 dots, one step per call and at most one
// step every 101 ms.
void ShowBusyText(const char* text);
// Long operations call these for every element they handle: a call that
// draws nothing only reads the tick count.
inline void DrawBuildProgress(int32_t done, int32_t total)
{
    const uint32_t now = GetTickCount();
    if (!gProgressDrawn || now - gProgressLastTick >= kProgressInterval)
        gStatusBarHooks.showBuildProgressStep(done, total, now);
}

inline void ShowBusyText(const char* text)
{
    if (!text) return;
    const uint32_t now = GetTickCount();
    if (now - gBusyLastTick > kBusyTextInterval) gStatusBarHooks.showBusyStep(text, now);
}

// ---- edges and bitmaps ----------------------------------------------------------

// Copies the whole bitmap to (x, y) of the context, its size converted
// through the context's mapping mode.
void BlitBitmapAt(HDC dc, HBITMAP bitmap, int x, int y);
// One-pixel 3D frames on the rectangle (left, top, right, bottom): the top
// and left lines in the first colour, the right and bottom ones in the
// second; raised is highlight over shadow, sunken the reverse. Erase draws
// the four lines in the button face. Nothing for a null argument.
void DrawRaisedEdge(HWND window, HDC dc, const RECT* rect);
void DrawSunkenEdge(HWND window, HDC dc, const RECT* rect);
void EraseButtonEdge(HWND window, HDC dc, const RECT* rect);
// A vertical shadow-over-highlight pair of lines at the rectangle's right
// edge, between strips of one row.
void DrawStripSeparator(HWND window, HDC dc, const RECT* rect);
// A button-shadow line over a highlight line along the rectangle's bottom.
void DrawStripBottomLine(HWND window, HDC dc, const RECT* rect);
// The polygon filled with a solid brush of the colour, without an outline,
// in the context's mix mode.
void FillPolygonWithoutOutline(HDC dc, const POINT* points, int count, COLORREF colour);

// Checks one radio button of the range first..last of the dialog.
void CheckRadioInGroup(HWND dialog, int id, int first, int last);

// ---- fonts, file dialogs and cursors -------------------------------------------

// The default fonts of dimensions (gFirstDefaultFont: Arial, height -16)
// and of new text (gTextFontDefault: Arial, height -28), set when the
// window classes are registered.
extern LOGFONTA gFirstDefaultFont;
extern LOGFONTA gTextFontDefault;
// The colour of the last font chosen (the default fonts gFirstDefaultFont
// and gTextFontDefault are set when the window classes are registered).
extern COLORREF gFontColor;
void SetDefaultFonts();
// The font dialog (screen fonts) on a default font; non-zero when one was
// chosen, which then replaces that default font and sets gFontColor.
// Cancelling leaves both as they were. Despite their names,
// ChooseTextFont edits gFirstDefaultFont, the font of dimensions (the
// dimension dialog's), and ChooseDimensionFont (command 30, "&Text...")
// edits gTextFontDefault, the font of new text.
int ChooseTextFont(HWND owner);
int ChooseDimensionFont(HWND owner);
// A window font kept by the program: made from the system font and set on
// the window; made anew from the same record, replacing the kept one; and
// deleted.
void UseSystemFontOnWindow(HWND window);
void RenewWindowFont(HWND window);
void DeleteWindowFont();
// A memory device context with a 500 x 500 bitmap, compatible with the
// frame's, kept for the whole run to measure text; null when it could not
// be made.
extern HDC gTextMeasureDC;
// The one open-file record that every file dialog shares (lStructSize is
// sizeof(OPENFILENAMEA) wherever a setup fills it). A setup fills every
// field for one kind of file; a show then sets the owner, the buffers and
// the title and opens the dialog.
extern OPENFILENAMEA gFileDialog;
// The size of the path and file-title buffers the file dialogs are given.
const size_t kSharedPathSize = 512;

// The program's cursors, loaded by name from the resource module; null when
// one did not load. The twelve from kCursorCadRect on are loaded as cursor
// images with mapped 3D colours.
enum ProgramCursor : int {
    kCursorZoom, kCursorZoomIn, kCursorZoomOut, kCursorDropper, kCursorHand,
    kCursorFoot, kCursorFootLeft, kCursorFootRight, kCursorChopper1, kCursorChopper2,
    kCursorEyeCenter, kCursorEyeLeft, kCursorEyeRight, kCursorEyeBlink, kCursorRotate,
    kCursorNoDrag, kCursorCamera, kCursorFinger, kCursorFingerDrag, kCursorFinger3D,
    kCursorInvisible, kCursorWall, kCursorDoor, kCursorWindow, kCursorRoof, kCursorFloor,
    kCursorPath, kCursorFill, kCursorEdging, kCursorFence, kCursorGate, kCursorTopo,
    kCursorCad,
    kCursorCadRect, kCursorCadOval, kCursorCadLine, kCursorCadPolygon, kCursorCadArc,
    kCursorCadCircularArc, kCursorCadMultigon, kCursorCadSpline, kCursorKeyEntry,
    kCursorLayoutPlan, kCursorLayoutBitmap, kCursorLayoutSpaceview,
    kProgramCursorCount,
    kFirstCursorImage = kCursorCadRect
};
// Holds each cursor once it was loaded (or put there in its place).
extern HCURSOR gProgramCursors[kProgramCursorCount];
// The cursor `which`, loaded the first time it is asked for and kept in
// gProgramCursors; null when it does not load (it is not tried again) or
// `which` names none.
HCURSOR ProgramCursorHandle(int which);
// "Finger", loaded by name at start-up; null when it did not load.
extern HCURSOR gFingerCursor;
// Program cursors loaded by name at start-up; null when one did not load.
extern HCURSOR gFingerDragCursor;   // "FingerDrag"
extern HCURSOR gFootCursor;         // "FootCursor": the walk-through camera
extern HCURSOR gChopperCursor;      // "Chopper1": the fly-around camera
// "Invisible": the plan cursor while the design's cross-hair is on.
extern HCURSOR gInvisibleCursor;
// Names the module the 45 program cursors load from (ProgramCursor loads
// each on first use) and loads the five named ones (gFingerCursor,
// gFingerDragCursor, gFootCursor, gChopperCursor, gInvisibleCursor);
// DestroyProgramCursors destroys every cursor loaded.
void LoadProgramCursors(HINSTANCE instance);
void DestroyProgramCursors();

// ---- the frame's commands that the layers below it reach ---------------------

// The frame's commands that windows below it carry out: the frame registers
// them at start (RegisterFrameHooks); until then each does nothing (a tool
// strip is not made). They are the frame's HandleDesignKey,
// DrawSheetIntoBuffer, ApplyToolCursor, CreateToolStripWindow and
// UpdateCommandMenus (app/app.h).
struct FrameHooks {
    void (*handleDesignKey)(WPARAM key, LPARAM flags);
    void (*drawSheetIntoBuffer)(HDC buffer, const RECT* client);
    void (*applyToolCursor)(uint8_t force);
    HWND (*createToolStripWindow)(const ToolStripSpec* spec, int16_t x, int16_t y,
                                  int16_t width, int16_t height, int16_t childId, HWND parent);
    void (*updateCommandMenus)();
};
extern FrameHooks gFrameHooks;
// The handler of the commands that do nothing.
void EmptyCommandStub();

// ---- programs and preferences -----------------------------------------------------

// Starts directory + programFile (which begins with a backslash) with
// `arguments` after its quoted path, byte for byte; the directory becomes
// current first. 0 when the program does not exist, the command line would
// not fit `lineSize` characters (terminator included) or the start failed.
int LaunchProgram(const char* directory, const char* programFile, const char* arguments,
                  size_t lineSize);

#endif
