// Tool strips, panes and content libraries: the status bar, tool strips,
// panes, the library browser, the texture catalogue, plant information and
// the custom texture registry.
#ifndef SHEET_PANES_PANES_H
#define SHEET_PANES_PANES_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

struct PlantInfo;

// The next free custom texture id (20000 at start); duplicated photo images
// and photo plants take it as their materials and increment it.
extern int32_t gNextCustomTextureId;

// A new heap copy of the whole record; null for null or when memory runs out.
PlantInfo* CopyPlantInfo(const PlantInfo* info);
// Frees the record; nothing for null.
void FreePlantInfo(PlantInfo* info);
// A new zero-filled record for a plant texture number; null only when
// memory runs out.
PlantInfo* NewPlantInfo(int32_t textureNumber);
// A new record filled from the information file beside a plant image (the
// path with its last three letters replaced by "tti", section
// "Description"); null for a null path or when memory runs out.
PlantInfo* NewPlantInfoFromFile(const char* imagePath);

// A MaterialCode on the design stream: an int32; a custom texture (20000
// and up) as int32 -1, the int32 length of its file name (0 when the id has
// no name) and the name. Reading -1 registers the name read as a custom
// texture (a name registered before keeps its id) and yields its id; a
// length of 0 or less gives 0.
int32_t ReadMaterialCode();
void WriteMaterialCode(int32_t code);
// The same in the little-endian exchange file: ReadMaterialCodeLE reads an
// int32 and, for -1, the counted name of a custom texture, which it
// registers and whose id it returns (0 for an empty or damaged name).
// Nothing calls the writer.
int32_t ReadMaterialCodeLE();
void WriteMaterialCodeLE(int32_t code);

// The custom texture registry: file names in the custom textures folder
// mapped to ids from 20000 up for this run. A new name gets the next free
// id; 0 for a null name.
int32_t RegisterCustomTexture(const char* name);
// The registered file name of a custom texture id (palette codes resolved
// first); null when it has none.
const char* GetCustomTextureName(int32_t code);
// For custom textures (20000 and up, palette codes resolved first): both
// outputs 100, then [Size] Width and Height of the texture's info file
// (its name with "TTI" for the last three letters, in the program folder's
// "\Textures\CustomTextures\", found through ResolveContentPath).
// Other codes leave the outputs untouched.
void GetCustomTextureSize(int32_t code, int32_t* width, int32_t* height);
// 1 when the file can be opened for reading; 0 for a null or empty path.
uint8_t CanOpenFile(const char* path);
// When the path cannot be opened and the program folder + "\Content\" +
// its file name can, the path (a buffer of `size` bytes) becomes the latter.
void ResolveContentPath(char* path, size_t size);
// The path of a library texture's info file (".TTI") under the program
// folder's "\TEXTURES\", by the texture catalogue; the bare textures folder
// for a number in no catalogue range; the buffer untouched for a number
// outside 1..14999 or without a program folder.
void BuildTextureInfoPath(int32_t number, char* path, size_t size);
// Shows the text with 0 to 5 dots in the status bar, one step at most every
// 100 ms.
void ShowBusyText(const char* text);
// Draws a progress bar of done out of total in the status bar.
void DrawBuildProgress(int32_t done, int32_t total);
// The image file name of a library texture relative to the TEXTURES folder
// (category folder, backslash, name ending in ".TTX"); empty for a number
// in no catalogue range or when it does not fit the buffer.
void BuildTextureImageName(int32_t number, char* name, size_t size);
// Whether pure black texels of the texture are transparent: always for
// library textures; for custom ones (palette codes resolved first) when
// [Opacity] Alpha of its info file is not 0.
bool IsTextureBlackKeyed(int32_t code);

struct RgbImage;

// The BMP image at the path, or else the one of the same name in the
// program's "\Content\" folder, or else the custom textures' "NA.TTX";
// null when none can be read.
RgbImage* LoadTextureImageWithFallback(const char* path);

struct DesignObject;

// Rebuilds the 3D billboard of a photo image (kind 130).
void RebuildSnapviewImage3D(DesignObject* image);
// The same for every photo image of every floor from the first floor on.
struct FloorLayer;
void RebuildAllSnapviewImages(FloorLayer* firstFloor);
// The height of a plant (kind 28 with a PlantInfo) at its age, in page
// units: 12 grown by AnnualGrowthRate percent a year, at most its
// MaximumGrowthHeight; the width is 0.85 times the height. With `resize`
// the plant's outline is scaled about its centre to that width. Nothing
// is written for other objects or without a current design with settings.
void ComputePlantSizeAtAge(DesignObject* plant, float* width, float* height, uint8_t resize);

struct MergedElevation;

// The fill pattern that new shapes drawn in the current style receive (1 at
// start; the pattern strip's fill-pattern buttons set it).
extern int16_t gCurrentFillPattern;

// Places the elevation pane's arrow at the merged elevation of the
// selection and redraws the pane; nothing while the pane does not exist.
void LayOutElevationPane(const MergedElevation* record);

// ---- tool strips, panes and hover state ------------------------------------

// The current tool group (0 to 8; 7 landscape).
extern int16_t gCurrentToolGroup;
// While set, the next status-bar hint update is skipped and the flag
// cleared; the design window sets it on every activation change.
extern uint8_t gSkipStatusHint;

// Sets the current design's shown plans from the current tool group's saved
// plan mask and its working plans to the group's plan; group 8 changes
// nothing.
void ActivateToolGroupPlan();
// Removes the hover highlight of the hovered tool button or tool-variant
// entry and of the frame's controls.
void ClearHoverHighlight();
// Makes the group current, switching the tool strips when it changes.
void SelectToolGroup(int16_t group);
// Clears the status bar text and restarts its busy-text animation.
void ResetStatusBar();
// Fills the status bar with the button face; draws a text in it at (5, 10).
// Nothing without a status bar (or text).
void ClearStatusBar();
void DrawStatusBarText(const char* text);
// Copies the whole bitmap to (x, y) of the context, its size converted
// through the context's mapping mode.
void BlitBitmapAt(HDC dc, HBITMAP bitmap, int x, int y);

// The window procedures of the tool strips, panes and library windows.
LRESULT CALLBACK ToolbarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SymbarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SymEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ReadoutPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PatternPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolTabWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StatusBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PopListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PopEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ElevationPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ElevationArrowWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A tool button's record, kept in window value 0 of its "ToolPaneClass"
// window, which owns it.
struct ToolButton {
    int16_t toolId;
    HBITMAP bitmap;
};

// The button of the current tool; null until the select strip is made.
extern HWND gCurrentToolButton;
// A press on a tool button: its tool becomes current.
void SelectTool(HWND button);
// A double click on a tool button: a snap button's mode becomes current
// and kept (not only for one gesture).
void ShowToolProperties(ToolButton* button, HWND window, UINT message, WPARAM wParam);

struct ToolStripSpec;
// Makes the buttons of a strip from its description copy: button j carries the
// tool first + j and the control id first + 4 j. The first button of the
// select strip (kind 1) becomes the current tool (200) and its button; the
// snap strip's buttons (kind 4) show bitmaps 500 + j, and its first button
// makes no snap (500) the current mode.
void CreateToolButtons(HWND strip, HINSTANCE instance, const ToolStripSpec* spec);

// Switches the library pane to the plant's category and shows its entry.
void ShowPlantInLibrary(DesignObject* plant);
// Asks for a picture file for the photo image and gives it the image.
void ChooseSnapviewImageFile(DesignObject* image);
// A new photo image (kind 130) centred at the cursor on the working floor;
// null when none could be made.
DesignObject* CreateSnapviewImageObject();

// ---- library pane, tool-variant list and the frame's controls -------------

// A tool strip: its PaneKind, its first ToolId and the number of its tools.
struct ToolStripSpec {
    int16_t paneKind;
    int16_t firstTool;
    int16_t count;
};
static_assert(sizeof(ToolStripSpec) == 6, "ToolStripSpec is three int16 values");

// The record behind each entry window of the library pane and of the
// tool-variant list, kept in the window's first window long; a zero-filled
// heap record whose paths are owned copies (null when empty).
struct LibraryEntry {
    int16_t Kind;           // 2 file item, 4 colour, 5 texture, 6 plant, 7 moulding
    int32_t Position;       // 1-based place in its list; the entry's child window id
    int32_t ColourIndex;    // colours: the item number
    int32_t Number;         // textures, plants, mouldings; custom textures: their source
    int16_t Width;          // custom textures: the size of the texture
    int16_t Height;
    uint16_t Tint[3];       // custom textures: the colour, each channel times 257
    char* PreviewPath;      // file items: the preview picture
    char* MainPath;         // file items: the object or template file
    char* InfoPath;         // file items: the info file
};

// The library shown in the library pane (1 colours, 2 textures, 3 objects,
// 4 plants, 6 empty, 8 colour ramp, 9 custom textures, 10 layout
// templates), the library command while a library is shown (else the
// current tool's command) and the selected entry (from 1).
extern int16_t gLibraryMode;
extern int16_t gLibraryCommand;
extern int32_t gLibrarySelection;
// The scroll and hover state of the tool-variant list and the library pane.
extern int32_t gToolVariantScroll;
extern int32_t gLibraryScroll;

// Fill the library pane for the current library mode.
void RefillLibraryPane();
void ListLibraryObjects();
void ListCustomTextures();
void ListLayoutTemplates();
// Deletes the selected layout template's files after confirmation.
void DeleteLayoutTemplate();
// Lays out the variants of the current tool in the list.
void LayOutToolVariants(HWND list);

// The frame's own controls: the library caption (state 0 normal, 1 hot,
// 2 pressed) with its popups, the colour-ramp arrows (0 left, 1 right) and
// the plant-growth bar at a growth step.
void DrawLibraryCaption(HDC dc, int state);
void DrawPlantGrowthBar(HDC dc, int step);
void DrawRaisedEdge(HWND window, HDC dc, const RECT* rect);
void DrawSunkenEdge(HWND window, HDC dc, const RECT* rect);
// A button-shadow line over a highlight line along the rectangle's bottom.
void DrawStripBottomLine(HWND window, HDC dc, const RECT* rect);
void StepColorRampHue(const RECT* arrow, int direction);
void ShowStainPaintMenu(const RECT* caption);
void ShowLibraryCategoryMenu(const RECT* caption);

#endif
