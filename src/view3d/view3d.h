// 3D view and rendering: the OpenGL 3D window, its cameras, rendering,
// textures, shadows, picking and image capture.
#ifndef SHEET_VIEW3D_VIEW3D_H
#define SHEET_VIEW3D_VIEW3D_H

#include <windows.h>

#include <cstdint>

// Sets the viewport to the 3D window's client area and applies the camera
// transform of the current 3D view mode on top of the current matrices.
void SetCameraProjection(double a, double b, double c, double d, double e);

struct DesignObject;


// The terrain height grid: (rows + 1) x (columns + 1) heights, row after
// row, over the extent left, right, top, bottom.
struct TerrainGrid {
    float* heights;
    int32_t rows;
    int32_t columns;
    float extent[4];              // indexed by kTerrainLeft ... kTerrainBottom
};
// TerrainGrid::extent indexes: smallest x, largest x, smallest z, largest z.
enum { kTerrainLeft = 0, kTerrainRight = 1, kTerrainTop = 2, kTerrainBottom = 3 };
extern TerrainGrid gTerrainGrid;
// Frees the grid and allocates a new all-zero one over the lot, one point
// per terrain cell; no grid when memory runs out (provisional form in
// view3d/interim.cpp).
void BuildTerrainGrid();

// 1 when the point lies inside the polygon of `count` int32 x, y pairs by
// the crossing count of a horizontal ray to the right; 0 otherwise, for a
// count below 1 or absent arguments.
int16_t PointInPolygonXY(const int32_t* point, const int32_t* points, int32_t count);

// ---- 3D camera values ---------------------------------------------------------

// The walk-through eye height (inches, 96 at start) and the fly-around
// camera's distance from its target (2000 at start).
extern float gEyeHeight;
extern float gFlyAroundDistance;
// The field-of-view command of the 3D cameras (5316 narrowest .. 5320
// widest); 5318 at start.
extern int32_t gFieldOfViewStep;

struct LayoutBox;
// Renders the 3D view for a 3D image box of the sheet and makes the
// capture the box's image (the old blocks freed): a 44-byte BITMAPINFO and
// 24-bit rows whose length is the header's image size. While
// gRecordingMetafile is set the box's own view is loaded first and the
// image is made at print size. The box keeps no image when the capture
// fails.
void RenderForLayoutBox(LayoutBox* box);

// ---- render window, cut-away pane and material palettes -------------------

struct DesignSettings;
struct PaletteEntry;

// The "RenderClass" child of the design window; null until it is created.
extern HWND gRenderWindow;
// The cut-away pane and its thumb; null while they do not exist.
extern HWND gSlicePane;
extern HWND gSliceThumb;
// Length of the cut-away slider's range along the cut direction; never 0.
extern float gCutAwayRange;
// Set while shadows are shown in the 3D view.
extern uint8_t gShadowsShown;

// A palette of numbered material slots; the palettes of a design form a
// list whose head is the DesignDocument's palette.
struct MaterialPalette {
    MaterialPalette* prev;
    char name[128];
    char groupNames[15][64];
    uint8_t groupFlags[15];
    uint8_t active;               // the palette that resolves palette codes
    PaletteEntry* entries;
    MaterialPalette* next;
};

// A numbered slot of a palette (1 to 150 in list order): a colour, a
// library texture or a custom texture; it owns its two texts.
struct PaletteEntry {
    PaletteEntry* prev;
    int32_t number;
    int16_t type;                 // 0 empty, 4 colour, 5 library texture, 9 custom texture
    int32_t textureNumber;        // library texture number of a type-5 entry
    int16_t repeats[2];           // 100 each by default
    int16_t secondColor[3];       // 255 each by default
    int16_t color[3];             // 8-bit red, green, blue of a type-4 entry; 255 by default
    char* textureFile;            // custom texture file of a type-9 entry; null by default
    char* secondText;
    PaletteEntry* next;
};
const int kPaletteEntries = 150;
const int kPaletteGroups = 15;

// PaletteEntry types.
enum : int16_t {
    kPaletteEmpty = 0,
    kPaletteColor = 4,
    kPaletteLibraryTexture = 5,
    kPaletteCustomTexture = 9,
};

// A palette entry's colour: 8-bit values in 16-bit fields.
struct PaletteColor {
    int16_t channel[3];
};

// A new "Default Palette" with its 150 empty entries, appended to the
// current design's palettes; null without a current design or when memory
// runs out (nothing is linked then).
MaterialPalette* NewMaterialPalette();
// Unlinks the palette from the current design's list and frees it with its
// entries and their texts.
void FreeMaterialPalette(MaterialPalette* palette);
// Appends an empty entry with the number to the palette.
void AddPaletteEntry(MaterialPalette* palette, int32_t number);
// The first active palette of the current design, and its first entry.
MaterialPalette* ActivePalette();
PaletteEntry* ActivePaletteEntries();
// True for -1999 .. -1001, which name entries 1 .. 999.
bool IsPaletteCode(int32_t code);
// The colour of a colour entry; white for any other code or entry.
PaletteColor PaletteEntryColor(int32_t code);
// The library texture number or custom texture id of a palette code's
// entry (0 when it has none); any other code unchanged.
int32_t ResolvePaletteCode(int32_t code);
// Measures the design's extent along the cut direction into gCutAwayRange.
void MeasureSceneExtent();
// Recomputes the shadow projection from the camera angles.
float UpdateShadowDirection(DesignSettings* settings);
// UpdateShadowDirection while shadows are shown; the values are not read.
void UpdateShadowDirectionIfShown(float a, float b, float c);
// Repaints the render window at once; 1 in every case.
int RedrawSpaceview();
// The owning object and shaded colour of the last join surface drawn; a
// whole rebuild of the scene clears them.
extern DesignObject* gJoinOwner;
extern uint16_t gJoinColour[3];

// The window procedures of the 3D windows and the cut-away pane.
LRESULT CALLBACK RenderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SpaceviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SlicePaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SliceTrackWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Set by the interactive 3D operations; while set, off-screen plan buffers
// are filled white. The buffered plan repaint clears it.
extern uint8_t gLiveUpdate3D;
// The zoom drag of the plan while a mouse button is held; the plan is
// redrawn when it is released.
void ZoomDragPlan();

// ---- scene, template previews and plant growth ------------------------------

// Writes a 50 x 50 preview picture of the sheet for a layout template.
void MakeTemplateThumbnail(const char* path);
// While the mouse button is held, steps the plants' age in the 3D view
// from the growth step in the direction (-1 or +1); returns when it is
// released.
void AnimatePlantGrowth(int step, int direction);

#endif
