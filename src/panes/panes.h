// Tool strips, panes and content libraries: the status bar, tool strips,
// panes, the library browser, the texture catalogue, plant information and
// the custom texture registry.
#ifndef SHEET_PANES_PANES_H
#define SHEET_PANES_PANES_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>

struct PlantInfo;

// The next free custom texture id (20000 at start); duplicated photo images
// and photo plants take it as their materials and increment it.
extern int32_t gNextCustomTextureId;

// ---- plant information ---------------------------------------------------------

// A new heap copy of the whole record; null for null or when memory runs out.
PlantInfo* CopyPlantInfo(const PlantInfo* info);
// Frees the record; nothing for null.
void FreePlantInfo(PlantInfo* info);
// A new zero-filled record read from the info file of a plant texture
// number (ReadPlantInfoByNumber); null only when memory runs out.
PlantInfo* NewPlantInfo(int32_t textureNumber);
// A new record read from the information file beside a plant image
// (ReadPlantInfoFile); null for a null path or when memory runs out.
PlantInfo* NewPlantInfoFromFile(const char* imagePath);
// Fill the record from [Description] of an info file: the catalogue's info
// file of the number (1 to 14999), or the image path with "tti" for its
// last three letters (through ResolveContentPath; a MaximumGrowthHeight
// below 1 then becomes 24). Missing keys give 0 and empty names, and so
// does a name of "Done". Nothing without a record or a current design with
// settings.
void ReadPlantInfoByNumber(PlantInfo* info, int32_t number);
void ReadPlantInfoFile(PlantInfo* info, const char* imagePath);
// The 1-based position of the first plant of numbers first..first+count-1
// whose common or botanical name contains the text without regard to case;
// -1 for none or an empty text. The text is lower-cased in place.
int32_t FindPlantInCategory(int32_t first, int32_t count, char* text);

// ---- custom textures and MaterialCode I/O -----------------------------------

// A registered custom texture: an image file of the custom textures folder
// known by its code for this run. Records are never removed.
struct CustomTexture {
    CustomTexture* Prev;
    int32_t Id;
    char* Name;   // owned copy; null when it could not be allocated
    CustomTexture* Next;
};
// The records in registration order.
extern CustomTexture* gCustomTextures;

// The custom texture registry: names compared without regard to case, each
// registered once. A new name gets gNextCustomTextureId, which then grows;
// 0 for a null name.
int32_t RegisterCustomTexture(const char* name);
// Appends a record of the code (palette codes resolved first) and a copy of
// the name; nothing for a null name.
void AppendCustomTexture(int32_t code, const char* name);
// The code of a registered name (any letter case); 0 for none.
int32_t FindCustomTextureId(const char* name);
// The registered file name of a custom texture id (palette codes resolved
// first); null when it has none.
const char* GetCustomTextureName(int32_t code);
// The info file of a custom texture (20000 and up): the program folder's
// "\Textures\CustomTextures\" + its name with "TTI" for the last three
// letters; the bare folder when the code has no name; empty when the path
// does not fit; the buffer untouched for other codes or without a program
// folder.
void BuildCustomTextureInfoPath(int32_t code, char* path, size_t size);
// For custom textures (20000 and up, palette codes resolved first): both
// outputs 100, then [Size] Width and Height of the texture's info file
// (found through ResolveContentPath). Other codes leave the outputs
// untouched.
void GetCustomTextureSize(int32_t code, int32_t* width, int32_t* height);
// Whether pure black texels of the texture are transparent: always for
// library textures; for custom ones (palette codes resolved first) when
// [Opacity] Alpha of its info file is not 0.
bool IsTextureBlackKeyed(int32_t code);

// A MaterialCode on the design stream: a big-endian int32; a custom texture
// (20000 and up) as -1, the length of its registered name (0 when it has
// none) and the name's bytes. Reading -1 registers the name read and yields
// its code; any other number is kept as KeptMaterialNumber keeps it. A
// length of 0 or less gives 0; so does a name longer than a
// path, one that could leave the custom textures folder ('\', '/', ':',
// "..") or one whose length runs past the data (the rest of the stream is
// then given up). The name's bytes are consumed in every case.
int32_t ReadMaterialCode();
void WriteMaterialCode(int32_t code);
// A material read as a number: a custom texture code this run has never
// given out (no registered texture, no picture's own id) names nothing
// here, is saved as a nameless custom texture that reads back as none, and
// a later registration would hand it to an unrelated texture: it is read
// as no material (0). Other codes stay.
int32_t KeptMaterialNumber(int32_t code);
// The same with little-endian integers for the host exchange file (nothing
// calls the writer).
int32_t ReadMaterialCodeLE();
void WriteMaterialCodeLE(int32_t code);

// The file name part of a path (after its last backslash, or all of it);
// null for a null or empty path.
const char* GetFileNamePart(const char* path);
// 1 when the file can be opened for reading; 0 for a null or empty path.
uint8_t CanOpenFile(const char* path);
// When the path cannot be opened and the program folder + "\Content\" +
// its file name can, the path (a buffer of `size` bytes) becomes the latter.
void ResolveContentPath(char* path, size_t size);

struct RgbImage;

// The BMP image at the path, or else the one of the same name in the
// program's "\Content\" folder, or else the custom textures' "NA.TTX";
// null when none can be read.
RgbImage* LoadTextureImageWithFallback(const char* path);

// ---- texture catalogue -----------------------------------------------------------

// Library texture numbers (1 to 14999) to their files in the program
// folder's "\TEXTURES\": the image name relative to that folder (".TTX"),
// the info file (".TTI") and the preview (".TPV"). A number in no catalogue
// range gives an empty image name and the bare textures folder as path; a
// number outside 1..14999, a null buffer or (for the paths) no program
// folder leaves the buffer untouched; a name that does not fit the buffer
// comes back empty.
void BuildTextureImageName(int32_t number, char* name, size_t size);
void BuildTextureInfoPath(int32_t number, char* path, size_t size);
void BuildTexturePreviewPath(int32_t number, char* path, size_t size);
// The same for moulding numbers (100-104, 200-204, 300-304), with "M" after
// the file number when the current design is metric.
void BuildMouldingInfoPath(int32_t number, char* path, size_t size);
void BuildMouldingPreviewPath(int32_t number, char* path, size_t size);

struct DesignObject;

// Replaces the 3D billboard (kind 131) of a photo image (kind 130) in its
// kindData list: one panel over the line between its first two points, as
// high as its height (rotation); none with fewer than two points. The
// caller refreshes the image's 3D surfaces.
void RebuildSnapviewImage3D(DesignObject* image);
// The same for every photo image of the floor when the floor is shown.
struct FloorLayer;
void RebuildFloorSnapviewImages(FloorLayer* floor);
// The same for every floor of the list from the first floor on.
void RebuildAllSnapviewImages(FloorLayer* firstFloor);
// The drag that places a photo image between the press and the release:
// the rubber line in the view's plane (with Shift along the larger of its
// two offsets), and at a release away from the press a two-point image on
// the working floor with its billboard. The image gets neither a height
// nor a texture id.
void SnapviewImageToolHandler(float x, float y, float z, int16_t phase);
// The height of a plant (kind 28 with a PlantInfo) at its age, in page
// units: 12 grown by AnnualGrowthRate percent a year, at most its
// MaximumGrowthHeight; the width is 0.85 times the height. With `resize`
// the plant's outline is scaled about its centre to that width. Nothing
// is written for other objects or without a current design with settings.
void ComputePlantSizeAtAge(DesignObject* plant, float* width, float* height, uint8_t resize);

struct MergedElevation;

// The fill pattern 0 to 8 that new shapes drawn in the current style
// receive (the frame sets 0 when it starts; the pattern strip's fill
// buttons set it).
extern int16_t gCurrentFillPattern;

// ---- toolbar, readout pane and elevation slider ---------------------------------
// The frame makes the toolbar hidden and one pixel square; nothing makes a
// readout pane or an elevation pane, so what follows runs only if one is.

// Places the elevation pane's arrow at the merged elevation of the
// selection (hidden for mixed elevations and for a fraction of a foot or
// metre, which shades the scale instead) and redraws the pane; nothing
// while the pane does not exist.
void LayOutElevationPane(const MergedElevation* record);
// A click on the elevation pane moves the arrow to the level under it and
// drags it; the drag ends on release with the working elevation (nothing
// selected) or the selection moved to the level's elevation, asked first
// when the selected objects stand at different elevations, and an undo
// step "Elevation Slider".
void MoveArrowToClick(HWND pane, UINT message, POINT position);
void DragElevationArrow(HWND arrow, UINT message, POINT position);
// The toolbar's buttons in its client coordinates: the command of the
// button at the point (its rectangle in `button`), -1 for none.
int16_t ToolbarHitTest(int x, int y, RECT* button);
// A click: the library buttons switch the library pane at once (true);
// the others act when released over the button (false).
bool ToolbarClick(HWND toolbar, int x, int y);
// Draws the rectangle pressed while a mouse button is down and the pointer
// over it; whether the pointer was over it at the release.
bool TrackButtonPress(HWND window, const RECT* rect, uint8_t stayPressed, uint8_t restore);
void ToolbarHover(HWND toolbar, int x, int y);
void ShowDesignProgramMenu(HWND toolbar, const RECT* rect);
void InvertToolbarSlot(HWND toolbar, int index);
void InvertWindowRect(HWND window, const RECT* rect);
// The readout pane once made; its writers draw into their boxes (nothing
// without the pane or a design with settings).
extern HWND gReadoutPane;
void ShowReadoutPosition(float x, float y);
void ShowReadoutSize(float width, float height);
void ShowReadoutLength(float value);
void ShowReadoutUpperValue(float value);
void ShowReadoutLowerValue(float value);
void ShowReadoutPercents(float first, float second);
void ShowReadoutZoom();
void ShowReadoutScale();
// A press on the readout's arrows: nudges or resizes of the selection,
// each acting only when released over its arrow.
void ReadoutClick(int x, int y);
bool TrackReadoutArrow(const RECT* arrow);
// The readout's caption button drags its pane by an outline.
void DragWindowWithMouse(HWND caption, UINT message, POINT position);

// ---- tool strips, panes and hover state ------------------------------------

// The current tool group (0 to 8; 7 landscape).
extern int16_t gCurrentToolGroup;
// While set, the next status-bar hint of a hovered tool button is skipped
// and the flag cleared; the design window sets it on every activation
// change.
extern uint8_t gSkipStatusHint;

// Sets the current design's shown plans from the current tool group's saved
// plan mask and its working plans to the group's plan; group 8 changes
// nothing.
void ActivateToolGroupPlan();
// Makes the group current, switching the tool strips when it changes.
void SelectToolGroup(int16_t group);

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

// ---- tool strips and tool buttons -------------------------------------------

// A tool, snap or pattern button's record, kept in window value 0 of its
// button window, which owns it and its face bitmap.
struct ToolButton {
    int16_t toolId;
    HBITMAP bitmap;
};

// A tool strip: its PaneKind, its first ToolId and the number of its tools.
struct ToolStripSpec {
    int16_t paneKind;
    int16_t firstTool;
    int16_t count;
};
static_assert(sizeof(ToolStripSpec) == 6, "ToolStripSpec is three int16 values");

// The button of the current tool; null until the select strip is made.
extern HWND gCurrentToolButton;

// Makes the buttons of a strip from its description copy (window value 0
// of the strip): button j carries the tool and the face first + j, the
// control id first + 4 j, its tooltip and its place by the strip's kind.
// Making the select strip (kind 1) makes Select Objects (200) current with
// its first button, the snap strip (kind 4) no snap (500). Nothing for a
// null argument or a kind without buttons.
void CreateToolButtons(HWND strip, HINSTANCE instance, const ToolStripSpec* spec);
// Whether a strip of this description draws every one of its buttons in
// its own paint (all kinds but the readout strip, whose pane draws itself):
// such a strip covers all of its client area when it paints, so it neither
// clips its buttons nor has its background erased first.
bool StripDrawsItsButtons(const ToolStripSpec* spec);
// Registers the tooltip of a button (the tool's name) with gToolTips;
// nothing for a tool without a name, a null window or no tooltip control.
void AddToolTip(HWND strip, HWND button, int16_t tool);
// The name of a tool as its tooltip shows it (translated for this
// program's own tools); null for a tool without one.
const char* ToolTipName(int16_t tool);
// Paints a button's face at (1, 1): the Shadows, see-through and show/hide
// buttons by the design's 3D settings, the current tool's face (ToolId +
// 2000), else the button's own bitmap. Nothing unless the button's strip
// carries its description.
void DrawToolButtonBitmap(HDC dc, const ToolButton* button, HWND window);

// Passes a button's mouse messages to the tooltip control (gToolTips), as
// the buttons' tooltips are registered without subclassing the button.
void RelayToolTipMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the window has a non-client area (a border, a caption) to paint;
// the strips and their buttons have none.
bool HasFrame(HWND window);
// A button's WM_PAINT: the update region taken away, the class background
// filled, and `draw` drawing the whole button through its own context.
void PaintWholeButton(HWND window, void (*draw)(HWND window, HDC dc));
// The whole button into `dc` (its background filled unless `erase` is false,
// then `draw`): its paint and its WM_PRINTCLIENT, by which a strip without a
// frame draws its buttons when it is painted (PRF_ERASEBKGND asks for the
// background; the strip leaves it out where its own fill is the same).
void DrawWholeButton(HWND window, HDC dc, void (*draw)(HWND window, HDC dc), bool erase = true);

// A face a button shows in place of its own (the current tool's, the 3D
// toggles' on and off faces, a snap mode's chosen one): the bitmap of that
// number in the resource module, 3D greys mapped to the system colours,
// loaded the first time it is asked for and kept while the program runs
// (the caller neither changes nor deletes it); null when the module lacks
// it.
HBITMAP KeptFace(int id);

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
// The black corner of the snap strip (kind 4) and the text strip (kind 19).
void DrawStripCornerLine(HWND window, HDC dc, const RECT* rect, int16_t paneKind);
// Nothing in the program calls these: the edges of a button with a
// drop-down part (its body, its 9-pixel arrow), a strip's caption and close
// buttons across its top or down its side, the frame's corner bitmap (104
// when `which` is 1, else 103).
void DrawSplitButtonRaisedEdge(HWND window, HDC dc, const RECT* rect);
void DrawSplitButtonSunkenEdge(HWND window, HDC dc, const RECT* rect);
void DrawSplitArrowRaisedEdge(HWND window, HDC dc, const RECT* rect);
void DrawSplitArrowSunkenEdge(HWND window, HDC dc, const RECT* rect);
void CreateStripTitleChildren(HWND strip, HINSTANCE instance, int width);
void CreateStripTitleChildrenVertical(HWND strip, HINSTANCE instance, int height);
void DrawFrameCornerBitmap(HDC dc, int which);

// ---- tool selection, cursors and properties ----------------------------------

// A press on a tool button (WM_LBUTTONDOWN; any other message changes
// nothing): the tool becomes current with its button, the plan its cursor;
// the layout box tools switch the library to the layout templates, a tool
// that does not work in the 3D window puts the window and its box view
// away, and the push buttons act on a release inside them and return to
// Select Objects. Without a design it offers to make one.
void SelectTool(ToolButton* button, HWND window, UINT message, POINT position);
// The class cursor of the plan surface for a tool with a cursor of its own;
// other tools leave it.
void SetToolCursor(int16_t tool);
// A double click on a tool or snap button: the properties dialog of the
// tool's family, or a snap mode kept for every gesture.
void ShowToolProperties(ToolButton* button, HWND window);
// Removes the hover highlight of the hovered button or control, repainting
// it at once.
void ClearHoverHighlight();
// Presses the button of a tool of the select or CAD shape strip from code,
// as a click on it would; the door and window defaults that a click sets
// are kept.
void SyncToolButtons(int16_t tool);
// The finish popup (Stain, Paint) of the door and window tools at the right
// end of the library caption; nothing unless a door or window tool's
// variants are listed.
void ShowStainPaintMenu(const RECT* caption);
// The finish of the door tools and of the window tool (1 stain, 2 paint)
// and the material they give new doors and windows (2218 stain, 0 paint).
extern int16_t gDoorFinish;
extern int16_t gWindowFinish;
extern int32_t gDoorFinishMaterial;
extern int32_t gWindowFinishMaterial;

// ---- status bar ------------------------------------------------------------------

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

// Every writer draws into the status bar at once; nothing without it.
// Clear fills it with the button face; the text goes at (5, 10) over what
// is there (not while a metafile is recorded). The status bar also keeps
// the text last drawn as its window text.
void ClearStatusBar();
void DrawStatusBarText(const char* text);
// Clears the status bar and restarts the busy text's animation.
void ResetStatusBar();
// A bar of done out of total (0 or less counts as 1) from the left of the
// status bar, over what is there; nothing without a current design.
void DrawProgressBar(int32_t done, int32_t total);
// The same for the final-quality render: the total doubled with shadows
// on and, in the render's drawing pass, multiplied by the passes less one
// (3, 14 or 23 for 4, 15 or 24 passes, else 7). A bar is drawn at most
// every 50 ms (at once after the bar was cleared).
void DrawBuildProgress(int32_t done, int32_t total);
// The text followed by 0 to 5 dots, one step per call and at most one
// step every 101 ms.
void ShowBusyText(const char* text);
// What the two above draw when a step is due.
void ShowBuildProgressStep(int32_t done, int32_t total, uint32_t now);
void ShowBusyStep(const char* text, uint32_t now);

// Long operations call these for every element they handle: a call that
// draws nothing only reads the tick count.
inline void DrawBuildProgress(int32_t done, int32_t total)
{
    const uint32_t now = GetTickCount();
    if (!gProgressDrawn || now - gProgressLastTick >= kProgressInterval)
        ShowBuildProgressStep(done, total, now);
}

inline void ShowBusyText(const char* text)
{
    if (!text) return;
    const uint32_t now = GetTickCount();
    if (now - gBusyLastTick > kBusyTextInterval) ShowBusyStep(text, now);
}
// A word whose capital letter walks forward and back, one position per
// step, with the busy text's timing; nothing calls them.
void ShowOpeningFileText();
void ShowRenderingText();
void ShowPreparingText();
// The plant-growth bar of the frame's growth control at a step (1 to the
// growth step count), with its age in the readout while the control is
// hot or the growth is animated.
void DrawPlantGrowthBar(HDC dc, int step);

// ---- pattern strip ---------------------------------------------------------------

// Set while the line weight or line style popup is open.
extern uint8_t gPatternPopupOpen;
// Paints a pattern button: its face, a fill sample in the design's colours
// (buttons 902 to 910) and the frame of the chosen fill pattern; 1 when the
// button is the chosen pattern.
int DrawPatternButton(HDC dc, const ToolButton* button, HWND window);
// A click on a pattern button: the weight or style popup, or the fill
// pattern given to the selection and to new shapes; the plan and the strip
// are repainted.
void HandlePatternButtonClick(HDC dc, const ToolButton* button, HWND window, int x, int y);
void ForwardPatternClick(HDC dc, const ToolButton* button, HWND window, int x, int y);
// Nothing in the program calls these: the frame of cell n of a grid of
// 15-pixel cells, and a style sample in the current style's colours.
void DrawPaletteCellFrame(HWND window, int cell);
void DrawStyleSample(HWND window, int bitmap);

// Asks for a picture file (the layout images' open dialog) for a photo
// image; a file chosen becomes its picture under a new texture id and its
// billboard is rebuilt. Unless the file dialog was cancelled the Snapview
// Properties dialog follows.
void ChooseSnapviewImageFile(DesignObject* image);
// A new photo image (kind 130) on the working floor, 1440 page units wide
// along x and centred on the design point under the plan window's top-left
// corner, 30 feet high, with a new texture id and its billboard; null
// without a design, settings or working floor, or when memory runs out.
DesignObject* CreateSnapviewImageObject();

// ---- library pane, tool-variant list and the frame's controls -------------

// The record behind each entry window of the library pane and of the
// tool-variant list, kept in the window's first window long; a zero-filled
// heap record whose paths are owned copies (null when empty).
struct LibraryEntry {
    int16_t Kind;           // 2 file item, 4 colour, 5 texture, 6 plant, 7 moulding;
                            // tool variants: the finish (1 stain, 2 paint)
    int32_t Position;       // 1-based place in its list (a tool variant's number);
                            // the entry's child window id
    int32_t ColourIndex;    // colours: the item number
    int32_t Number;         // textures, plants, mouldings; custom textures: their source
    int16_t Width;          // custom textures: the size of the texture
    int16_t Height;
    uint16_t Tint[3];       // custom textures: the colour, each channel times 257
    char* PreviewPath;      // file items: the preview picture
    char* MainPath;         // file items: the object or template file
    char* InfoPath;         // file items: the info file
};

// The libraries of the library pane (gLibraryMode).
enum : int16_t {
    kPaneColours = 1,         // a colour set of the design, 12 colours
    kPaneTextures = 2,        // a texture category
    kPaneObjects = 3,         // the library objects of a category (".TOB")
    kPanePlants = 4,          // a plant category, PlantFinder filter applied
    kPaneTextures2 = 5,       // a second texture list, always empty
    kPaneEmpty = 6,           // lists nothing and keeps what the pane holds
    kPaneMouldings = 7,       // a moulding kind
    kPaneColourRamp = 8,      // 45 colours of the ramp's hue
    kPaneCustomTextures = 9,  // the custom textures (".TTI")
    kPaneTemplates = 10,      // the layout templates (".TLD")
};
// LibraryEntry kinds.
enum : int16_t { kEntryFile = 2, kEntryColour = 4, kEntryTexture = 5, kEntryPlant = 6, kEntryMoulding = 7 };
// The PlantFinder masks in the design's plantFinderFilters.
enum { kFinderWater = 0, kFinderPropagation = 1, kFinderSunlight = 2, kFinderSoil = 3, kFinderZones = 4 };
// The frame command of the template entries' "Delete Layout" item.
const int kCmdDeleteLayout = 8202;

// The library shown in the pane (initially the layout templates), the
// library command while a library is shown (else the current tool's
// command; initially 8201) and the selected entry's position (-1 none).
extern int16_t gLibraryMode;
extern int16_t gLibraryCommand;
extern int32_t gLibrarySelection;
// The scroll position of the tool-variant list and of the library pane.
extern int32_t gToolVariantScroll;
extern int32_t gLibraryScroll;
// The tool-variant list's entries and its scroll maximum (the library
// pane keeps its own).
extern int32_t gToolVariantCount;
extern int32_t gToolVariantScrollMax;
// The pane's list: its lines and its scroll maximum.
extern int32_t gLibraryEntryCount;
extern int32_t gLibraryScrollMax;
// The key of the item whose name the status bar shows (-1 none).
extern int32_t gHoveredLibraryItem;

// The category of each built-in library: the colour set (0, 12 ... 60),
// the texture range (gTextureFirst 1 stands for the custom textures), the
// object category (1 to 35), the plant range and the moulding range.
extern int32_t gColourSetFirst;
extern int32_t gTextureFirst;
extern int32_t gTextureCount;
extern int32_t gObjectCategory;
extern int32_t gPlantFirst;
extern int32_t gPlantCount;
extern int32_t gMouldingFirst;
extern int32_t gMouldingCount;

// The plant categories: first number, count and bit of the search mask.
struct PlantCategory {
    int32_t first, count, searchBit;
};
extern const PlantCategory kPlantCategories[12];

// What each library mode remembers: its selection (-1 none) and scroll
// position. Objects and templates share theirs; mode 6 keeps nothing.
int32_t RememberedLibrarySelection(int16_t mode);
int32_t RememberedLibraryScroll(int16_t mode);
void RememberLibrarySelection(int16_t mode, int32_t position);
void RememberLibraryScroll(int16_t mode, int32_t position);
// Back to nothing selected and every list at its top.
void ForgetLibraryMemory();
// Calls `step` while a mouse button stays down: at once, again after 400 ms
// and then every 75 ms, polling the buttons without taking messages.
void RepeatWhileMouseHeld(const std::function<void()>& step);
// While a mouse button stays down, the pane's list runs a line at a time
// up (0) or down (1) within its range; the position reached is kept as the
// library's own. A press on the scroll bar's arrows runs it.
void AutoScrollLibraryPane(int direction);

// Rebuilds the pane for the built-in libraries (1, 2, 4, 5, 7, 8) at the
// mode's remembered position; in a file-based mode it empties the pane.
void RefillLibraryPane();
// The refill of whatever the current mode is.
void RefillLibraryPaneForMode();
// The builder of mode 6: does nothing at all.
void EmptyLibraryHook();
// One built-in entry at (-1, y) with the position as its id; plants must
// pass the PlantFinder filter first. Null when none is made.
HWND CreateBuiltInEntry(HWND parent, int32_t item, int y, int32_t position, int16_t kind);
// Destroys the window's children one by one until none is left.
void DestroyChildWindows(HWND window);
// The file-based libraries rebuilt from their folders under the program
// folder: "\Objects" + the category's folder, "\Textures\Custom",
// "\PlugIns\Sheetwright\Templates"; each entry with its companion files
// when they exist.
void ListLibraryObjects();
void ListCustomTextures();
void ListLayoutTemplates();
HWND CreateLibraryFileEntry(HWND parent, const char* preview, const char* main, const char* info,
                            int y, int32_t position, int16_t kind);
HWND CreateCustomTextureEntry(HWND parent, const char* preview, const char* info, int y,
                              int32_t position, int16_t kind);
// Deletes the selected layout template's files after asking; a template
// whose description is "Master Copy" or that has no info file is kept.
void DeleteLayoutTemplate();
// For the list builders: the pane hidden without redrawing (when it was
// visible) and emptied, the entries to come placed for the scroll
// position; then the list's count and scroll range set, the position
// restored (within the range), the caption redrawn and the pane shown
// again.
void HideLibraryPaneForRefill(bool* wasVisible, int32_t position);
void FinishLibraryRefill(int32_t count, int32_t position, bool wasVisible);
int32_t LibraryScrollLimit(int32_t count);
// An entry window of the pane (53 x 53, bordered, id = position), and its
// zero-filled record attached with the class cursor of its kind; the paths
// are owned copies, null when empty.
HWND CreateLibraryEntryWindow(HWND parent, int y, int32_t position);
LibraryEntry* AttachLibraryEntry(HWND window, int16_t kind, int32_t position);
void SetLibraryEntryPaths(LibraryEntry* entry, const char* preview, const char* main,
                          const char* info);

// Switches the library pane to the plant's category, selects its entry and
// scrolls it to the pane's bottom.
void ShowPlantInLibrary(DesignObject* plant);
// Shows the first plant whose name contains the text (lower-cased in
// place) in the categories of the mask; a box says when none does.
void FindPlantByName(char* text, int32_t mask);

// What the entries hand their mouse messages to: a colour, texture or
// moulding (or a custom texture's entry) dragged onto the 3D view or
// painted repeatedly, and an object, plant or template dropped into the
// plan (which also names a hovered entry in the status bar).
void DragMaterialTo3DView(int32_t item, LibraryEntry* entry, HWND window, UINT message);
void PaintMaterialRepeatedly(int32_t item, LibraryEntry* entry, HWND window);
void DropLibraryItemInPlan(LibraryEntry* entry, HWND window, UINT message);
// The right-button variant of the drop, which nothing in the program calls:
// every right click in the plan on the lot reads the entry's file there
// (mode 6 as a design template, else as an object, grouped) until a left
// click ends it with one undo step "Insert Objects" (mode 3 only).
void PlaceLibraryItemRepeatedly(LibraryEntry* entry, HWND window);
// The loop of repeated painting and placing, started by a right press on an
// entry: the green box follows the cursor while that press is held and then
// until a left press (taken), with the mouse captured for the entry and
// `active` set; only mouse and key messages are taken off the queue, and
// each right press calls `click` with the cursor (screen).
void FollowRepeatedClicks(HWND window, uint8_t* active, const std::function<void(POINT)>& click);
// Set from the press to the release of a left-button drag of a material.
extern uint8_t gLeftDragHeld;
// A material drag or repeated painting is under way (its box is shown);
// an entry dragged towards the plan; an object being read for a drop; a
// layout template being loaded for a drop.
extern uint8_t gMaterialDragActive;
extern uint8_t gPlanDragActive;
extern uint8_t gReadingLibraryObject;
extern uint8_t gLayoutTemplateIO;
// The dragged item's box (a square with a cross) inverted on the screen
// around the point: dotted black for a drag, dotted green for repeated
// painting. Drawn twice at one point it is gone.
void DrawLibraryFeedbackBox(POINT at, bool painting);
// The colour of the colour ramp's entry 1 to 45 (0x00BBGGRR).
COLORREF ColorRampEntryColor(int32_t entry);

// The caption picture's resource id for a library or tool command, and
// whether it works as a button.
struct DesignSettings;
int LibraryCaptionPicture(int16_t command, const DesignSettings* settings, bool* button);
// An outline flying in 30 frames from a 44 x 44 square at the start to the
// end rectangle's size at the end (screen coordinates), leaving the screen
// as it was.
void AnimateDragRectangle(int startX, int startY, int endX, int endY, const RECT* endRect);

// ---- tool-variant list and variant defaults ----------------------------------

// Rebuilds the list for gLibraryCommand: one entry per variant (none for a
// tool without variants, and in metric designs none for the stairways,
// railings, tubs, shower, pathway and gate), nothing selected
// (gLibrarySelection -1), the list at its top. A visible list is hidden
// meanwhile and shown again.
void LayOutToolVariants(HWND list);
// The variants of a tool in English or metric designs; 0 for a tool
// without variants.
int16_t ToolVariantCount(int16_t tool, bool metric);
// The library commands, which show the library pane in the list's place.
bool IsLibraryListCommand(int16_t command);
// One entry window at (-1, y) with the variant number as its id, and its
// zero-filled record: the finish (1 stain or 2 paint for the door and
// window tools, else 1) in Kind, the variant number in Position. Null when
// the window cannot be made; a record that cannot be had is left out.
HWND CreateVariantEntry(HWND list, int position, int y, int32_t number, int16_t finish);
// Takes the hover highlight away and destroys every entry of the list.
void ClearVariantEntries(HWND list);
// The picture of a variant of gLibraryCommand: the program folder's
// "\Tools\" + folder + stem + number + ".TPV". For a number out of the
// tool's range, a tool without pictures or no program folder only the
// folder part, which names no file; empty when the path does not fit.
void BuildToolVariantPicturePath(int16_t finish, int32_t number, char* path, size_t size);
// The defaults of the entry's variant written for gLibraryCommand;
// nothing for a null entry, a tool without variants or no design.
void SelectToolVariant(const LibraryEntry* entry);
// Makes a tool with variants current again (its button pressed from
// code, the plan's cursor its own) when it is not the current tool.
void ActivateVariantTool(int16_t tool);
// Two nested one-pixel rectangles in the highlight colour around the
// window's client area.
void DrawSunkenFrame(HWND window, HDC dc);
// While a mouse button stays down the list runs a line at a time up (0)
// or down (1) within its range; nothing calls it.
void AutoScrollVariantList(int direction);
// The defaults of variant `number` of a tool (the entry's finish for the
// door and window tools): design settings, the CAD tools' flags, the
// multigon's sides (the tenth variant asks for them first); the door and
// window variants open the tool's properties dialog. Nothing without a
// current design with settings.
void ApplyToolVariantDefaults(int16_t tool, int16_t finish, int32_t number);
// ---- floor popup, render popup and tool groups --------------------------------

// The floor popup at the window's client point (51, 0), opening upwards:
// the working floor (ticked; a floor the design lacks greyed) and all
// floors or only the working floor shown. A choice sets the floors' shown
// and working flags, deselects the floors no longer worked on and redraws
// plan and 3D; dismissing it makes the next click on a tool button do
// nothing. Nothing without a window or a design with settings.
void ShowFloorMenu(HWND window);
// Asks whether to make a new design, for an option that needs one; Yes
// sends the frame command 2.
void AskForNewDesign();
// The final-render quality popup under the window, its choice sent to the
// frame as a command; nothing calls it.
void ShowFinalRenderMenu(HWND window);
// The tab bar ("ToolTabClass", window value 1) and its group indicator
// (window value 2); this program makes neither, so they stay null.
extern HWND gToolTabBar;
extern HWND gToolGroupIndicator;
// Changes the shown strips and the plans from one group to another (0 to
// 8); returns at once without the group indicator, the frame or a design.
void SwitchToolGroup(int16_t oldGroup, int16_t newGroup);
// The plan-layer popup of the group indicator: the plans shown, the
// group's own greyed; a choice toggles a plan.
void HandleToolTabClick(HWND indicator);

// The frame's own controls: the library caption (state 0 normal, 1 hot,
// 2 pressed) with its popups, the colour-ramp arrows (0 left, 1 right) and
// the plant-growth bar at a growth step.
void DrawLibraryCaption(HDC dc, int state);
// A click on a ramp arrow (direction 1 the upper hue) steps the ramp's
// hue by 10 within 0..240 once the button is up; a click on the caption
// shows the library's category menu and carries out the choice.
void StepColorRampHue(const RECT* arrow, int direction);
void ShowLibraryCategoryMenu(const RECT* caption);

#endif
