// Application frame and commands: start-up and shut-down, the design
// settings, the language module and text translation, the windows of the
// frame and the command handler.
#ifndef SHEET_APP_APP_H
#define SHEET_APP_APP_H

#include <windows.h>
#include <cstdint>

#include "model/settings.h"

struct DesignDocument;
struct DesignObject;

// ---- program-wide globals --------------------------------------------------

// The active design: switched when a design window is activated; null when
// there is none.
extern DesignDocument* gCurrentDesign;
// The program caption (the translation of "Talvo! Sheetwright").
extern const char* gCaption;
// The active plan surface ("MainClass"); null when there is none.
extern HWND gPlanWindow;
// The frame window ("FrameClass"); null until it is created.
extern HWND gFrameWindow;
// The pattern tool strip of the frame (first tool 900); null until created.
extern HWND gPatternStrip;
// 1 from InvalidatePlanView, and during a paint of the plan surface, until
// the paint ends.
extern uint8_t gPlanRepaintPending;
// The objects handed to the workshop and to the cabinet program for
// modification; null when none is out, or when the program was started for
// a new object. Freeing the object clears the reference.
extern DesignObject* gObjectOutForEditing;
extern DesignObject* gCabinetOutForEditing;

// The program directory without a trailing backslash (a heap string; null
// until start-up sets it). The exchange file reader replaces it with the
// host's directory.
extern char* gAppDirectory;
// The module that menus, dialogs, bitmaps, cursors and strings are loaded
// from: the language resource module, or the program itself.
extern HINSTANCE gResourceInstance;

// ---- design settings -------------------------------------------------------

// A new zero-filled record with every default, or null when memory runs out.
// The caller releases it with free().
DesignSettings* NewDesignSettings();
// Writes every default into the record.
void SetDefaultDesignSettings(DesignSettings* settings);
// Turn the line-weight command (96), the line-style command (106) and the
// display-precision command (138) into their bits of displayFlags.
void SetLineWeightFlags(DesignSettings* settings);
void SetLineStyleFlags(DesignSettings* settings);
void SetDisplayPrecision(DesignSettings* settings);
// Forces a terminating zero at the end of every text field of the record.
// Every reader of a settings block from a file calls it after the read.
void TerminateSettingsTexts(DesignSettings* settings);
// Called after colour commands, and after text, font and object-style
// changes; both do nothing.
void EmptyPaintHook();
void EmptyChangeHook();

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
// The translation of the text, or the text itself; "" for a null text.
// The result is never freed by the caller.
const char* TranslateText(const char* text);
// Frees every key and value (the entries stay, with null strings) and
// unloads the language module when one is loaded.
void FreeLanguageModule();
// Frees the buckets and leaves the table empty with no translation; runs
// at exit.
void DestroyTranslationTable();

// ---- preferences file --------------------------------------------------------

// The preferences file name that is appended to a folder ("\T!PREFS.INI").
extern const char* gPrefsFileName;

// Reads the plan colours (sections "ForegroundColor", "BackgroundColor" and
// "InactiveColor", keys "Red", "Green", "Blue") of the preferences file in
// gAppDirectory into the current design's settings; missing values take
// the defaults of a new design. Nothing without a current design, its
// settings or gAppDirectory.
void ReadColorPreferences();
// Records the undo slot in force (-1 after a clean exit) as "Rescue" in
// section "State" of the preferences file in the plug-in folder. 1 when the
// value was written; 0 when it was not, or without gAppDirectory.
int WriteRescueState(int32_t slot);

// ---- window classes, frame, design and plan windows ------------------------

// The frame's MDI client and its hidden toolbar window; null until the frame
// creates them.
extern HWND gMdiClient;
extern HWND gToolbar;
// The library pane ("SymbarClass") and the hidden 3D view window
// ("SpaceviewClass") of the frame; null while they do not exist.
extern HWND gLibraryPane;
extern HWND gSpaceviewWindow;

// Program cursors loaded by name at start-up; null when one did not load.
extern HCURSOR gFingerCursor;       // "Finger"
extern HCURSOR gFingerDragCursor;   // "FingerDrag"
extern HCURSOR gFootCursor;         // "FootCursor": the walk-through camera
extern HCURSOR gChopperCursor;      // "Chopper1": the fly-around camera

// The default fonts of text (Arial, height -16) and of dimensions (Arial,
// height -28), set when the window classes are registered.
extern LOGFONTA gFirstDefaultFont;
extern LOGFONTA gTextFontDefault;
void SetDefaultFonts();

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

// The keys that act on the design (delete, nudge, snap mode); the flags are
// not read.
void HandleDesignKey(WPARAM key, LPARAM flags);

// The plan's scroll offsets in page units.
extern float gViewScrollX;
extern float gViewScrollY;
// Scrolls the plan window by `distance` page units along one axis (0
// horizontal, 1 vertical) within the scroll bar's range and moves the bar;
// with `update` the uncovered strip is painted at once. `extent` is not read.
void ScrollPlanByBar(HWND bar, HWND plan, int direction, int16_t distance, int extent,
                     uint8_t update);

// ---- start-up, message loop and shut-down -----------------------------------

// The program's module instance.
extern HINSTANCE gProgramInstance;
// The host exchange file: the command line without one pair of surrounding
// quotes, or the default path in the plug-in folder.
enum : int { kExchangePathSize = 512 };
extern char gExchangeFilePath[kExchangePathSize];
// gAppDirectory followed by "\Textures\CustomTextures\snapView.bmp", the
// texture file of photo images; empty without a program directory.
extern char gSnapviewTexturePath[kExchangePathSize];
// The screen size taken at start-up.
extern int16_t gScreenWidth;
extern int16_t gScreenHeight;
// The 16 custom colours of the colour chooser.
extern COLORREF gCustomColors[16];
// Menu 128 (the menu bar) and the accelerator table "MdiAccel"; null when
// they did not load.
extern HMENU gMainMenu;
extern HACCEL gFrameAccelerators;
// Set once start-up has read the exchange file.
extern uint8_t gStartupDone;
// Set once the warning about a display of 256 colours or fewer was shown.
extern uint8_t gColorWarningGiven;

// The program's cursors, loaded by name at start-up; null when one did not
// load. The twelve from kCursorCadRect on are loaded as cursor images with
// mapped 3D colours.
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
extern HCURSOR gProgramCursors[kProgramCursorCount];
// "Invisible": the plan cursor while the design's cross-hair is on.
extern HCURSOR gInvisibleCursor;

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
// Loads the 45 program cursors from the module, and destroys them.
void LoadProgramCursors(HINSTANCE instance);
void DestroyProgramCursors();
void SetCustomColors();
// Loads the menu bar and "MdiAccel" from gResourceInstance and puts the
// arrow marks on the Nudge items of the Edit menu; FreeMenuBitmaps releases
// the marks once the menu is gone.
void LoadMenuBar();
void FreeMenuBitmaps();
// Creates the "FrameClass" frame with gMainMenu, not yet shown.
HWND CreateFrameWindow(HINSTANCE instance);
// How the frame is first shown: normally on a screen wider than 1020 and
// higher than 766 pixels, else maximised.
int FrameShowCommand(int screenWidth, int screenHeight);
// At 8 bits per pixel or fewer tells the user that the program looks best
// with more colours and sets gColorWarningGiven; 1 when it told.
int WarnOfLowColorDepth(int bitsPerPixel);
// The colour depth of the plan window's device context; 0 without one.
int PlanColorDepth();
// The message loop: the MDI system keys and "MdiAccel" before dispatching.
// Returns the quit message's parameter.
WPARAM RunMessageLoop();
// Called by the frame when it is destroyed.
void ReleaseProgramLock();

// The design point under the cross-hair; every coordinate -999999.0 while
// none is drawn. DrawTrackedPointMarker removes a drawn cross-hair.
extern float gTrackedPoint[3];
void DrawTrackedPointMarker();

#endif
