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
#ifndef SHEET_MODEL_UI_SERVICES_H
#define SHEET_MODEL_UI_SERVICES_H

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
// The program's module instance.
extern HINSTANCE gProgramInstance;
// The module that menus, dialogs, bitmaps, cursors and strings are loaded
// from: the language resource module, or the program itself.
extern HINSTANCE gResourceInstance;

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

// 1 from InvalidatePlanView, and during a paint of the plan surface, until
// the paint ends.
extern uint8_t gPlanRepaintPending;
// 1 while the plan surface holds the mouse capture for a press; a tool that
// ends its gesture early clears it and releases the capture itself.
extern int32_t gPlanCaptured;

// ---- status bar ----------------------------------------------------------------

// The prompt texts shown for the status hints -4 and -3; the first two also
// carry the name and the description of a new layout template. A caller
// that shows a prompt copies it into gStatusPromptText, empties
// gStatusPromptText2, sets gStatusHelpId to -1 and calls
// ShowStatusHelpText(-4).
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
// A text in the design's readout strip; returns at once without one
// (always, in this program).
void ShowReadoutText2(const char* text);

// ---- fonts, file dialogs and cursors -------------------------------------------

// The default fonts of dimensions (gFirstDefaultFont: Arial, height -16)
// and of new text (gTextFontDefault: Arial, height -28), set when the
// window classes are registered.
extern LOGFONTA gFirstDefaultFont;
extern LOGFONTA gTextFontDefault;
// A memory device context with a 500 x 500 bitmap, compatible with the
// frame's, kept for the whole run to measure text; null when it could not
// be made.
extern HDC gTextMeasureDC;
// The one open-file record that every file dialog shares (lStructSize is
// sizeof(OPENFILENAMEA) wherever a setup fills it). A setup fills every
// field for one kind of file; a show then sets the owner, the buffers and
// the title and opens the dialog.
extern OPENFILENAMEA gFileDialog;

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

// ---- the frame's commands and state that these subsystems still reach -------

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
// The highlighted control: the window that shows it and its rectangle.
extern HWND gHoverButton;
extern RECT gHoverRect;
// Starts directory + programFile (which begins with a backslash) with
// `arguments` after its quoted path, byte for byte; the directory becomes
// current first. 0 when the program does not exist, the command line would
// not fit `lineSize` characters (terminator included) or the start failed.
int LaunchProgram(const char* directory, const char* programFile, const char* arguments,
                  size_t lineSize);
// Reads the plan colours (sections "ForegroundColor", "BackgroundColor" and
// "InactiveColor", keys "Red", "Green", "Blue") of the preferences file in
// gAppDirectory into the current design's settings; missing values take
// the defaults of a new design. Nothing without a current design, its
// settings or gAppDirectory.
void ReadColorPreferences();
// Records the undo slot in force after an undo step, told like a clean exit
// that cannot be recorded. 1 when recorded.
int RecordRescueSlot(int32_t slot);

#endif
