// Plan and elevation drawing: drawing the floors and objects of a design
// into a device context (the plan window, a printer page, a metafile, a DXF
// export), the drawing primitives and their output diversion, view modes,
// off-screen buffers, input polling, selection feedback and bitmap helpers.
#ifndef SHEET_PLAN_PLAN_H
#define SHEET_PLAN_PLAN_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

struct DesignDocument;
struct HitRecord;
struct DesignObject;
struct ObjectSegment;
struct FloorLayer;
struct DragRecord;
struct DesignSettings;

// ---- drawing mode and output state ------------------------------------------

// The mode word that travels unchanged from the caller of DrawAllFloors
// through every drawer.
typedef uint32_t DrawMode;

enum : uint32_t {
    kDrawAll = 0x1,              // draw every object
    kDrawSelectedOnly = 0x2,     // only objects with a selected segment
    kDrawXor = 0x4,              // inverting feedback in red pens
    kDrawHighlight = 0x8,        // red pens without inverting
    kDrawPreviewMove = 0x10,     // segment copies pass through the drag previews
    kDrawPreviewResize = 0x20,
    kDrawPreviewHandle = 0x40,
    kDrawPreviewRotate = 0x80,
    // As the whole word: the plan painter keeps what the context shows.
    kDrawKeepBackground = 1024,
};

// While set, every stroke goes to gOutputDC (a metafile or a printer page),
// its coordinates multiplied by the two scales; the clipboard copy, the
// sheet printing and the 3D image capture set it.
extern uint8_t gRecordingMetafile;
extern HDC gOutputDC;
extern float gMetafileScaleX;
extern float gMetafileScaleY;
// 1 when recorded output keeps the objects' colours (else recorded pens are
// black and the paper white).
extern uint8_t gPrintInColor;
// Set by the 2D and the 3D DXF export commands around ExportDxfFile: the
// plan drawers then pass every line they draw to the export.
extern uint8_t gDxfLines2D;
extern uint8_t gDxfLines3D;
// The export mode (2: DXF) and the open DXF file handed to the DXF hooks
// while gDxfLines2D or gDxfLines3D is set.
extern int16_t gExportMode;
extern HANDLE gExportFile;
// A quick redraw of interactive camera, navigation and cut-away operations:
// no status text, cursor change or Escape test; labels and decorations are
// left out.
extern uint8_t gFastRedraw;
// Set while the select tool drags objects and while the polygon input runs:
// labels and symbols are left out.
extern uint8_t gDragOutline;
// Set by the plan-view layout box around its redraw: the design's own
// objects are drawn instead of the sheet's.
extern uint8_t gDrawingLayoutBox;
// Set while the layout-template thumbnail is drawn: text objects are left
// out.
extern uint8_t gDrawingThumbnail;

// ---- plan view painting, grid and scroll bars -------------------------------

// Paints the sheet clipped to the rectangle (logical units): the background
// (kept when the mode is the whole word kDrawKeepBackground), the lot with
// its surround and grid, the layout boxes (bitmaps, 3D images, plan views),
// then the sheet's own objects under the plan bit 256, which it leaves as
// the shown and working plans.
void PaintPlanView(HDC dc, const RECT* rect, DrawMode mode);
// PaintPlanView on the plan window over the rectangle (null: the whole
// client area), then the selection marks of every floor; a scroll
// repaint's buffer is forgotten.
void RepaintPlanView(const RECT* rect, DrawMode mode);
// The off-screen buffer of a buffered plan repaint (the scroll and pan
// repaint of the plan window) while one runs.
extern HDC gPlanBufferDC;
// The grids: lines (style 1) and dots (style 2) every spacing (page units)
// from the lot's edge plus the offset, in the grid colour (flag set) or
// black, over the lot border and, on screen, the grey surround outside the
// lot; the plain background is the lot's surround alone. A spacing that is
// not positive or under one device unit draws no grid. Lines lie at the
// reference point's height; the two unnamed arguments are not read.
void DrawLineGrid(HDC dc, float spacingX, float spacingZ, float offsetX, float offsetZ,
                  const float* lot, uint8_t gridColour, uint8_t, const float* reference, int);
void DrawDotGrid(HDC dc, float spacingX, float spacingZ, float offsetX, float offsetZ,
                 const float* lot, uint8_t gridColour, uint8_t, const float* reference, int);
void DrawPlainBackground(HDC dc, float spacingX, float spacingZ, float offsetX, float offsetZ,
                         const float* lot, uint8_t gridColour, uint8_t, const float* reference,
                         int);
// Called by the 3D navigation; does nothing.
void EmptyGridHook(int);
// Projects the segment start-end (x, height, z each) with the view camera
// and appends its device end point to `points` (x, y pairs of int32; room
// for `capacity` pairs), and before it the start point when clipping to
// the device range moved the start; *byteCount holds the bytes in use and
// grows by 8 a point. Nothing for a segment wholly outside the range or
// when the points would not fit. Returns the number of points added; not
// called by the program.
int AppendProjectedSegmentPoints(int32_t* points, int32_t capacity, const float* start,
                                 const float* end, int32_t* byteCount);
// The sheet grid's spacings (page units) and the offsets from the lot's
// edges that put one grid column and one grid row through the lot's centre.
void SheetGridSpacing(const DesignSettings* settings, float* sx, float* sz, float* ox,
                      float* oz);

// ---- floor and object redraw loop -------------------------------------------

// Draws the floors from `firstFloor` on: region fills, then every floor
// but the working floor in the inactive colour, then the working floor.
// `clip` is handed to the drawers unchanged; `preview` (or null) is the
// drag record of a live preview. An Escape cuts the other floors short.
void DrawAllFloors(HDC dc, FloorLayer* firstFloor, const RECT* clip, DrawMode mode,
                   const DragRecord* preview);
// Draws the objects of one floor that belong to the picture; true when the
// user pressed Escape (the floor is then left part drawn).
bool DrawFloorObjects(HDC dc, FloorLayer* floor, const RECT* clip, DrawMode mode,
                      const DragRecord* preview);
// The floor area enclosed by the exterior walls of the working floor:
// dotted outlines while a wall tool is current, a tint inside plan-view
// layout boxes. `floor` only has to be non-null for the tint.
void OutlineExteriorWallRegions(HDC dc, FloorLayer* floor);
void FillRegionsOfFloor(HDC dc, FloorLayer* floor);

// ---- object drawing dispatch and outline segments -----------------------------

// Draws one object in the pen of its kind through the drawer of its kind,
// and then its children.
void DrawObject(HDC dc, DesignObject* object, const RECT* clip, DrawMode mode,
                const DragRecord* preview);
// Between KeepRedrawPens and ReleaseRedrawPens the object pens drawn on
// `dc` (a screen or memory context) are made once each and kept, instead
// of made and deleted per object, and an object drawn straight from the
// redraw loop leaves its pen selected for the next; ReleaseRedrawPens puts
// back the pen `dc` held at the start and deletes the kept ones. Nothing is
// kept for a metafile, while recording or while gBatchPlanDrawing is 0.
void KeepRedrawPens(HDC dc);
void ReleaseRedrawPens();
bool HasRedrawPens();
// A solid brush of the colour for drawing on `dc`. Between KeepRedrawPens
// and ReleaseRedrawPens on that context it is kept like the pens (made once
// per colour, deleted when the redraw ends), since a plan fills a blank or
// a mark for nearly every opening and dimension it draws; otherwise it is
// made here and deleted with this. Select() puts it into the context until
// the end of the scope. get() is null when no brush could be made.
class PlanBrush {
public:
    PlanBrush(HDC dc, COLORREF colour);
    ~PlanBrush();
    PlanBrush(const PlanBrush&) = delete;
    PlanBrush& operator=(const PlanBrush&) = delete;
    HBRUSH get() const { return brush_; }
    void Select();

private:
    HDC dc_;
    HBRUSH brush_ = nullptr;
    bool kept_ = false;
    HGDIOBJ old_ = nullptr;
};
// True when bit 1 of the mode is set, or bit 2 and the object has a
// selected segment; false for null.
bool IsObjectDrawnInMode(const DesignObject* object, DrawMode mode);
// One outline edge from `from` to `to`: a line, or a cubic sampled in 8 to
// 20 pieces. Preview modes move copies of the two segments.
void DrawOutlineSegment(HDC dc, DesignObject* object, const ObjectSegment* from,
                        const ObjectSegment* to, DrawMode mode, const DragRecord* preview);
// The connector between corresponding points of two contours, curved by the
// segments' second tangents.
void DrawCurvedSegment(HDC dc, DesignObject* object, const ObjectSegment* from,
                       const ObjectSegment* to, DrawMode mode, const DragRecord* preview);
// Applies the drag preview of the mode to a segment copy (move, resize,
// handle resize, rotate; the last two not for kinds 200 and 201).
void ApplyDragPreview(ObjectSegment* segment, const DesignObject* object, DrawMode mode,
                      const DragRecord* preview);
// The cubic from p0 (tangent t0) to p1 (tangent t1) sampled in `steps`
// pieces, t from 0 while t <= 1.01; each piece goes to `piece` with its two
// ends (three floats each).
typedef void (*CubicPiece)(const float* from, const float* to, void* context);
void SampleCubicEdge(const float* p0, const float* t0, const float* p1, const float* t1,
                     int steps, CubicPiece piece, void* context);
// Small drawers of the dispatch: the deck's "DECK" label, the pathway and
// sprinkler dimensions, the dimension of a wall-hung fixture.
void DrawDeckLabel(HDC dc, DesignObject* deck);
void DrawPathwayDimension(HDC dc, DesignObject* pathway);
void DrawSprinkler(HDC dc, DesignObject* sprinkler);
void DrawWallHungDimension(HDC dc, DesignObject* fixture);

// ---- drawing primitives ------------------------------------------------------------

// Device coordinates are 16-bit: v + 0.5 truncated toward zero. A projected
// line with an end outside the open interval -30000 .. 30000 is dropped.
const float kDeviceLimit = 30000.0f;
int16_t RoundToDevice(float value);

// A line between two design points: recorded while gRecordingMetafile is
// set; otherwise projected (zoomed first with `zoom`) and dropped when an
// end lies outside the device range, then written to the 2D or 3D DXF
// export instead of the context while one runs, else drawn.
void DrawClippedLine(HDC dc, float x1, float y1, float z1, float x2, float y2, float z2,
                     uint8_t zoom);
// The recording forms: only while recording into gOutputDC, scaled by the
// metafile scales. RecordLine projects and range-tests; RecordLine2D takes
// projected points.
void RecordLine(float x1, float y1, float z1, float x2, float y2, float z2);
// 1 (the default): a redraw on a screen or memory context batches its GDI
// work, strokes joined into polylines and pens kept for the whole redraw,
// leaving the same pixels; 0: every line and pen goes out on its own.
extern uint8_t gBatchPlanDrawing;
// Strokes that continue one another drawn as one polyline: between
// BeginStrokeRun and EndStrokeRun the lines on `dc` that start where the
// last ended are gathered and drawn in one call (the pixels are those of
// the separate lines). Only on a screen or memory context in the copy mix
// with a thin solid pen and while gBatchPlanDrawing is set; false (lines go
// out one by one) otherwise. Anything drawn on `dc` by other means in
// between calls FlushStrokeRun first, so that the order is kept.
bool BeginStrokeRun(HDC dc);
void FlushStrokeRun();
void EndStrokeRun();
void RecordLine2D(float x1, float y1, float x2, float y2);
void RecordMoveTo(float x, float y);
void RecordLineTo(float x, float y);
// A line on a device context of the plan window in the raster operation
// that context holds; the four values zoomed first with `zoom`.
void DrawXorLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t zoom);
// A plan line at height 0 projected and drawn (scaled while recording, to
// the 2D DXF export instead of the context), and also sent to the 3D DXF
// export while that runs; never clipped.
void DrawSymbolLine(HDC dc, float x1, float z1, float x2, float z2);
// The quadrilateral filled with `brush` and no outline as one rectangle,
// when its corners (in order round it) make an upright one and the context,
// a screen or memory one, copies in pixel units (the copy mix, MM_TEXT, no
// world transform): the pixels of a polygon fill, without the pen and brush
// selections and the polygon (a region built for each under Wine). False,
// with nothing drawn, otherwise: the caller draws the polygon.
bool FillUprightQuad(HDC dc, const POINT* corners, HBRUSH brush);

// The dash state of the line styles 7 to 14: pieces at even places are
// dashes, at odd places gaps; it carries over from one line to the next so
// a dash continues round a corner.
struct LinePattern {
    int16_t pieceCount;          // 2, 4 or 6
    float pieces[6];
    int16_t index;               // the current piece
    float used;                  // the length already used of it
};
// Fills the pattern of a line style 7..14 (the gaps widened for pens above
// 1, every length zoomed) and starts it at its first piece; other styles
// leave the pattern untouched.
void BuildLinePattern(int16_t lineStyle, LinePattern* pattern, float penWidth);
// Walks the plan line (at height 0) along the pattern, drawing its dashes;
// with `continuing` the pen is not moved to the start first.
void DrawPatternedLine(HDC dc, float x1, float z1, float x2, float z2, LinePattern* pattern,
                       uint8_t continuing);

// The arc of the ellipse in the rectangle between the compass bearings
// start and start + sweep (whole degrees, clockwise from up), on gOutputDC
// while recording, else on the plan window; nothing when both radials round
// to one point.
void DrawArcInRect(const RECT* rect, int start, int sweep);
// TextOutA at the current position, updating it; on gOutputDC while
// recording.
void TextAtCurrentPoint(HWND window, const char* text);
void TextAtCurrentPointOnDC(HDC dc, const char* text);
// The text's width plus 2 (2 for a null text); the plan window form
// measures on the plan window.
int TextWidthPlus2(HDC dc, const char* text);
int TextWidthPlus2OnPlan(const char* text);
// Ascent, descent, widest character and external leading; all 0 when the
// metrics cannot be read.
struct TextMetrics16 {
    int16_t ascent;
    int16_t descent;
    int16_t maxCharWidth;
    int16_t externalLeading;
};
void GetTextMetricsOfDC(HDC dc, TextMetrics16* metrics);
void GetTextMetricsOfPlan(TextMetrics16* metrics);
// Rectangle outlines and fills.
void OutlineRectOnWindow(const RECT* rect);
void OutlineRectOnDC(HDC dc, const RECT* rect);
void FillWithBackground(HWND window, const RECT* rect);
void FillWithDesignBackground(HDC dc, const RECT* rect);
bool RectHasNoArea(const RECT* rect);
// True for dimensions (100..107) and while recording; false for null;
// otherwise whether the object's zoomed box, grown by 1, meets the
// rectangle.
bool IsObjectInClipRect(const DesignObject* object, const RECT* rect);
// Moves the corners of the smaller-x edge one unit right and those of the
// smaller-y edge one unit down (four x, y corners).
void ShrinkRectLowEdges(POINT* corners);
// The object's pen width in pixels (zoomed when asked; times the metafile
// scale while recording), rounded and at least 1; a width of 0 or less
// gives 0 from -0.1 up and 1 below; 1 for null.
int16_t LineWidthInPixels(const DesignObject* object, uint8_t zoomed);

// Paints what is invalid of the plan window at once and has the window
// system take in what was drawn, without dispatching any message: for an
// action whose result is to be on the screen as the action ends, not with
// a paint that waits until the queue is empty.
void PaintPlanViewNow();
// The cross-hair at a design point on the plan window.
void DrawGuideLines(float x, float unused, float z);
// Drives the cursor display counter to exactly 0 (shown) or -1 (hidden);
// returns the final counter.
int SetCursorShown(bool show);
// Menu items by command; 0 for a null menu.
DWORD SetMenuItemChecked(HMENU menu, UINT command, bool checked);
BOOL EnableMenuItemByCommand(HMENU menu, UINT command);
BOOL GreyMenuItemByCommand(HMENU menu, UINT command);
// Pen moves and lines on a fresh device context of a window, or of the plan
// window (its values zoomed with `zoom`).
void MoveToOnWindow(HWND window, int x, int y);
void LineToOnWindow(HWND window, int x, int y);
void MoveToOnPlan(int x, int y, uint8_t zoom);
void LineToOnPlan(int x, int y, uint8_t zoom);

// Shared by the per-kind drawers. The symbol colour is the foreground
// colour, black while recording without colour; the paper colour is the
// background colour, white while recording.
COLORREF ForegroundColour();
COLORREF SymbolColour();
COLORREF PaperColour();
// A pen or brush made for one drawing step and selected into a context
// until the end of the scope, then deselected and deleted; one that could
// not be made is neither, and the step draws with what the context holds.
class ScopedGdiObject {
public:
    ScopedGdiObject(HDC dc, HGDIOBJ made) : dc_(dc), made_(made)
    {
        if (dc_ && made_) old_ = SelectObject(dc_, made_);
    }
    ~ScopedGdiObject()
    {
        if (!made_) return;
        if (dc_ && old_) SelectObject(dc_, old_);
        DeleteObject(made_);
    }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ made_;
    HGDIOBJ old_ = nullptr;
};
// A line between two view points: on gOutputDC scaled while recording,
// otherwise on the context rounded (no range test, no DXF).
void StrokeView(HDC dc, float x1, float y1, float x2, float y2);
// A plan point (x, z at height 0) in view coordinates: transformed with the
// zoom, and put into perspective when `perspective` is set and the view is.
void PlanPointToView(float x, float z, float* vx, float* vy, bool perspective);
// The plan segment (x1, z1)-(x2, z2) at height 0 projected into view
// coordinates: v[0], v[1] the first point, v[2], v[3] the second.
void ProjectPlanSegment(float x1, float z1, float x2, float z2, float* v);
// A font made from a LOGFONT (its face name terminated, as fonts come from
// files) with another height and escapement (tenths of a degree, also the
// orientation); null when it cannot be made.
HFONT CreatePlanFont(const LOGFONTA* font, LONG height, int escapement);
// The quality that text smoothing (on or off, and its type) gives a font of
// the default quality, named: non-antialiased with smoothing off,
// antialiased with standard smoothing, the default with ClearType.
BYTE TextQualityOfSmoothing(BOOL smoothing, UINT type);
// The same for the system's own smoothing; the default when it cannot be
// asked. Plan fonts of the default quality ask for it by name while they are
// drawn on screen: the glyphs are the same, but under Wine a font that
// leaves its quality to the system has the X driver look its X resources up
// again each time it is selected, and a plan selects a font for nearly
// every text it draws. Recorded pages keep the design's own quality.
BYTE ScreenTextQuality();
// While a plan is painted into a context, the font of its last text stays
// selected there, so that the next text in the same font (most of a plan's
// labels share one) finds it selected: every selection of a font into a
// window's context costs as much as drawing the text under Wine. The last
// few fonts are kept made, with their metrics once asked, since a wall's
// dimensions and the size labels of its openings take turns with two fonts
// and making a font again costs more than selecting it. At the end the
// context gets its own font back and the kept fonts are deleted. Scopes
// nest; only texts drawn into the scope's own context keep their font.
class PlanFontKeeping {
public:
    explicit PlanFontKeeping(HDC dc);
    ~PlanFontKeeping();
    PlanFontKeeping(const PlanFontKeeping&) = delete;
    PlanFontKeeping& operator=(const PlanFontKeeping&) = delete;
    // ScreenTextQuality, asked once when the scope began.
    BYTE quality() const { return quality_; }
    static const int kKeptFonts = 4;

private:
    struct KeptFont {
        LOGFONTA request;
        HFONT font;
        TextMetrics16 metrics;
        bool measured;
    };
    // The slot holding the font, or -1.
    int SlotOf(HGDIOBJ font) const;
    int SlotFor(const LOGFONTA& request) const;

    PlanFontKeeping* outer_;
    HDC dc_;
    HGDIOBJ original_ = nullptr;  // the context's font before the first kept one
    KeptFont kept_[kKeptFonts] = {};
    int keptCount_ = 0;
    int nextReplaced_ = 0;  // the slot a new font takes once all are used
    bool inUse_ = false;    // a text is being drawn with a kept font
    BYTE quality_;
    friend class PlanFontSelection;
};
// A plan font (as CreatePlanFont makes it) selected into a context for one
// text, and the context's font given back and the font deleted afterwards;
// inside a PlanFontKeeping scope of the same context it is kept instead.
// font() is null when no font could be made.
class PlanFontSelection {
public:
    PlanFontSelection(HDC dc, const LOGFONTA* font, LONG height, int escapement);
    ~PlanFontSelection();
    PlanFontSelection(const PlanFontSelection&) = delete;
    PlanFontSelection& operator=(const PlanFontSelection&) = delete;
    HFONT font() const { return font_; }
    // GetTextMetricsOfDC for the font: asked once for a kept font.
    void Metrics(TextMetrics16* metrics) const;

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
    PlanFontKeeping* keeping_ = nullptr;  // set when the font stays selected
    int slot_ = -1;                       // its place there
};
// A label height: Z(height) (times the horizontal metafile scale while
// recording) minus 0.5, truncated; 0 becomes -1.
LONG ZoomedFontHeight(float height);
// A length measured with a label's font (its width or ascent) in the view
// units the label is placed in: while recording the font is made at the
// printer's size, so the length is divided by the metafile scale of its
// axis (`across` for x, else y) before the placement is scaled again.
float MeasuredToView(float length, bool across);
// The reading direction of a text along a view direction (radians):
// degrees, turned by 180 (and `flipped` set) when above 90 and up to 270;
// with `printAdjust`, while recording, 0.1 more at an exact multiple of 90.
float TextDegrees(float radians, bool* flipped, bool printAdjust);
// Degrees of a label while recording: 0.1 more at an exact multiple of 90.
float PrintAdjustedDegrees(float degrees);

// ---- off-screen buffers and the scratch context ------------------------------

// A memory context the size of the window's client area, its window origin
// at the client's top-left in logical units, with a bitmap compatible with
// the window's context (`compatible` set) or a monochrome one; the bitmap it
// replaced goes to `oldBitmap`. Null without a window, out-pointer or
// design, or when the window's context cannot be had.
HDC CreateOffscreenBuffer(HWND window, HGDIOBJ* oldBitmap, uint8_t compatible);
void ReleaseOffscreenBuffer(HDC buffer, HGDIOBJ oldBitmap);
// Fills the rectangle with the design's background colour; white without a
// design, during gFastRedraw or when the brush cannot be made.
void FillOffscreenBuffer(int unused, HDC dc, const RECT* rect, int viewMode);
// BitBlt of the client area between a window's context and a buffer.
void CopyBufferToWindowDC(HWND window, HDC windowDC, HDC buffer);
void CopyWindowDCToBuffer(HWND window, HDC windowDC, HDC buffer);

// The scratch drawing surface: a memory context compatible with the screen
// with a monochrome bitmap of gScratchSize x gScratchSize logical units
// whose logical 0, 0 lies in its middle, winding fill, the black brush and
// no pen. Made before the message loop and deleted after it; null while it
// does not exist. Polygons drawn on it after ClearScratchDC measure their
// area in black pixels.
extern HDC gScratchDC;
extern HGDIOBJ gScratchOldBitmap;
const int gScratchSize = 1000;
void CreateScratchDC();
void ClearScratchDC();
void DeleteScratchDC();

// ---- input polling and cursor position ---------------------------------------

// Each takes the first queued message of the thread; the removing forms
// take it out whether it matches or not, except WM_QUIT and registered
// messages (0xC000 and up), which are put back. True when it is one of:
// button down (left, right), left double click or key down;
bool IsClickOrKeyPending(MSG* message);
// the same, but a Tab key is not reported;
bool IsClickOrKeyPendingNoTab(MSG* message);
// left or right button down, or key down;
bool IsButtonOrKeyPending(MSG* message);
// a button down in the client or the non-client area;
bool IsAnyButtonPending(MSG* message);
// and without removing: button down or key down;
bool PeekButtonOrKeyPending(MSG* message);
// any mouse or key input.
bool PeekMouseOrKeyPending(MSG* message);
// The asynchronous state: 32769 while the left button is down, 1 while
// only the right one is, else 0.
int32_t MouseButtonsDown();
bool IsLeftButtonDown();
// Drops the queued right-button messages of the render window first.
bool IsRightButtonDown();
// The cursor in the plan window's (or the window's) logical units;
// CursorInWindowUnits returns x, 0 (storing nothing) for a null argument.
void CursorInPlanUnits(POINT* point);
int CursorInWindowUnits(HWND window, POINT* point);
// "DoubleClickSpeed" of WIN.INI's "windows" section; 550 when absent.
int ReadDoubleClickTime();

// ---- view mode and plan centring ------------------------------------------------

// The plan camera: pitch and heading in degrees (90, 0 the top plan view).
// The projection uses gViewPerspective, gPerspectiveScale and gViewEye of
// the design model.
extern float gViewPitch;
extern float gViewHeading;

// The view command that names the current view.
typedef int16_t ViewMode;
enum : int16_t {
    kViewNone = 0,
    kViewPlan = 5149,
    kViewLeft = 5151,
    kViewRight = 5152,
    kViewFront = 5153,
    kViewBack = 5154,
    kViewProjected = 5155,       // projection factor 6
    kViewProjectedFlat = 5179,   // projection factor 1
    kViewOther = 5162,
};
ViewMode CurrentViewMode();
// Puts the current design's lot in the middle of the plan window, updates
// the design window's scroll bars and invalidates the plan window with
// erasing; nothing without a current design, settings or plan window.
void CenterPlanView();
// Resets the view's height offset and recomputes the working floor's base
// height.
void ResetPlanViewOffset();
// The top plan view's camera; `changed` becomes 1 when the camera was not
// already there. 5149, or 0 without design or settings.
ViewMode ResetToPlanViewState(uint8_t* changed);
// Sets both scroll bars' ranges from the zoomed lot and their positions from
// the plan window's origin; nothing when either bar is null or there is no
// current design or plan window.
void UpdatePlanScrollBars(HWND horizontal, HWND vertical);

// ---- text boxes and their edit windows -------------------------------------------

// A text box (kind 200) holds a multi-line EDIT child of the plan window as
// its kind data; its box follows the window's text.
// The edit window (class "EDIT", control id IDC_TEXT_EDIT, no title) with
// the style at the position and size, each cut to 16 bits; null when it
// cannot be made.
HWND CreateTextEdit(DWORD style, int x, int y, int width, int height, HWND parent);
// The alignment hook of the text readers (codes 40, 41, 42): no alignment is
// applied and no window is kept. The window it is given is destroyed, so a
// reader that stores the null result leaves no edit window on the plan.
HWND AlwaysZero(HWND edit, int alignmentCode, DesignObject* text);
// The first text box on a shown floor of the current design, in floor and
// list order, whose edit window this is (with `selectedOnly`, only among
// objects with a selected point); null when none is.
DesignObject* FindTextObjectByEdit(HWND edit, int selectedOnly);
// Fits the box to the edit window's text: the formatting rectangle takes the
// box's width and the height of the window's lines in its own font plus 5,
// the box that height plus the insets. When the box changed, its old and
// new areas are repainted and the window is moved over the new box. The
// window's notification EN_UPDATE reaches it through the plan window.
void PositionTextEdit(DesignObject* text);
// Gives the box the height of the rectangle (normalised, grown by 3 on each
// side), keeping its top; the corner points follow in the coordinate pair of
// the view orientation (1 x and height, 2 x and z, 3 z and height).
void ResizeTextBoxHeight(DesignObject* text, const RECT* rect);
// Moves the edit window over the box and draws its lines one font height
// apart; for output that cannot hold a window (printing, metafiles).
void DrawTextBoxLines(HDC dc, HWND edit, DesignObject* text);

// ---- BMP picture files -----------------------------------------------------------

// The picture being painted: one global memory block holding the info
// header, the colour table and the bits, the offset of the bits in it, and
// the palette made for the current paint.
extern HGLOBAL gDibBlock;
extern uint32_t gDibBitsOffset;
extern HPALETTE gDibPalette;
// The room the caller allocates for the block before reading: the header
// and 256 colours.
const uint32_t kDibBlockStartBytes = 1064;
// Reads an uncompressed BMP file into gDibBlock (allocated by the caller,
// grown here); 1 on success, 0 for a missing, damaged or unsupported file.
int ReadDibFile(int unused, const char* path);
// Read the file into a block of their own and paint it at its own size at
// the origin, at a position, or stretched into width x height (both 0: at
// its own size) at the position; nothing when the file cannot be read.
void PaintDibFile(int unused, HDC dc, const char* path);
void PaintDibFileAt(int unused, HDC dc, const char* path, int16_t x, int16_t y);
void PaintDibFileStretched(int unused, HDC dc, const char* path, int16_t width, int16_t height,
                           int16_t x, int16_t y);
// The painting steps on the block already read.
void PaintDib(HDC dc);
void PaintDibAt(HDC dc, int16_t x, int16_t y);
void PaintDibStretched(HDC dc, int16_t width, int16_t height, int16_t x, int16_t y);
// A logical palette of the header's colour table; the stock palette when
// the header gives no colours; null when memory is short.
HPALETTE CreateDibPalette(const BITMAPINFOHEADER* header);
// Reads `length` bytes in pieces of at most 32768; the length when all were
// read, else 0.
uint32_t ReadInChunks(HANDLE file, void* buffer, uint32_t length);
// Deletes a palette left in gDibPalette.
void FreeDibPalette();
// The floor-plan trace image under the plan: the file read and painted by
// PaintTraceImage, centred on the design origin at its trace scale and the
// plan zoom. A file that cannot be read is forgotten by the design's
// settings, and the user is asked whether to load another.
void PaintTraceImageFile(int unused, HDC dc, const char* path);
void PaintTraceImage(HDC dc);

// ---- per-kind drawers --------------------------------------------------------------

// Doors and windows in plan, from their record, their two points and their
// host wall (never from their model): the wall blanked in the paper colour,
// then the symbol of the door's style; a window only in the plan view
// without perspective. Nothing without kind data, host wall, settings, both
// points or the record's links to the wall's segments.
void DrawDoorSymbol(HDC dc, DesignObject* object);
void DrawWindowSymbol(HDC dc, DesignObject* object);
// The parts of a door's symbol: the blanked opening with its jamb, face or
// centre lines and the swing of hinged styles; the panels of sliding
// (502), garage (503), pocket (510) and bi-fold (511) doors.
void DrawDoorOpening(HDC dc, DesignObject* object);
void DrawSlidingDoorPanels(HDC dc, DesignObject* object);
void DrawGarageDoorOutline(HDC dc, DesignObject* object);
void DrawPocketDoorPanel(HDC dc, DesignObject* object);
void DrawBifoldDoorLeaves(HDC dc, DesignObject* object);
// The swing arc (in the pen selected in the context) and the leaf line of a
// hinged door: hinge A, leaf end P, wall direction theta and leaf length L
// in whole page units; bit 4 of the flags turns the arc the short way. B is
// not read. Nothing unless the rounded sweep lies within 3..180 degrees
// either way.
void DrawDoorSwing(HDC dc, float ax, float az, float bx, float bz, float px, float pz,
                   float theta, float length, int16_t swingFlags, COLORREF colour);
// Bath fixtures and wall boxes on the wall face.
void DrawBathFixture(HDC dc, DesignObject* object, int32_t subkind);
void DrawWallBox(HDC dc, DesignObject* object);
// Site, roof, stair and foundation symbols.
void DrawPlantSymbol(HDC dc, DesignObject* object);
void DrawRoofPieceArrow(HDC dc, DesignObject* object);
void DrawRoofPlan(HDC dc, DesignObject* roof);
void DrawStaircase(HDC dc, DesignObject* staircase);
void DrawLotSlopeArrow(HDC dc, DesignObject* object);
void DrawLotSectionSlopeArrow(HDC dc, DesignObject* object);
void DrawSlopeArrow(HDC dc, DesignObject* object);
void DrawBoxObject(HDC dc, DesignObject* object);
void DrawPier(HDC dc, DesignObject* object);
void DrawStrand(HDC dc, DesignObject* object);
void DrawDuct(HDC dc, DesignObject* object);
// CAD shapes (kind 29, subkind 1..9) with their line styles and fills; a
// closed filled shape keeps the polygon of its last screen drawing (int32
// x, y pairs in nameBlock, their count in spareValue) and from then on
// solid edges. The last two arguments of the edge are not read.
void DrawCadShape(HDC dc, DesignObject* shape, const RECT* clip, DrawMode mode,
                  const DragRecord* preview);
void DrawCadShapeEdge(HDC dc, DesignObject* shape, const ObjectSegment* from,
                      const ObjectSegment* to, DrawMode mode, const DragRecord* preview, int,
                      int);
// Edge length labels of an outline, dimension objects and leaders.
void DrawEdgeDimensions(HDC dc, DesignObject* object);
void DrawTwoPointDimension(HDC dc, DesignObject* object);
void DrawLeader(HDC dc, DesignObject* object);
void DrawDimensionObject(HDC dc, DesignObject* object);
// Text objects: 144 rotated, 145 multi-line.
void DrawRotatedText(HDC dc, DesignObject* object);
void DrawMultiLineText(HDC dc, DesignObject* object);
// A wall drawn as a solid body from its outline object.
void DrawWallOutlineObject(HDC dc, DesignObject* outline, DesignObject* wall);
// The length label of one outline edge, by the object's kind; `side` puts
// it on the left of the edge.
void DrawEdgeDimension(HDC dc, DesignObject* object, ObjectSegment* from, ObjectSegment* to,
                       uint8_t side);
// Every edge of an object in a pen 2 wide with its length labels, and the
// labels alone; nothing in the program calls them.
void DrawObjectEdgesThick(HDC dc, DesignObject* object, DrawMode mode, const DragRecord* preview);
void DrawObjectEdgeDecorations(HDC dc, DesignObject* object);
// The elevation label of a topography contour point.
void DrawContourElevationLabel(HDC dc, DesignObject* contour, const ObjectSegment* point);

// Region fills: the polygon of the object's first contour filled with a
// pen (GDI style, width, colour of three 16-bit channels) and a brush:
// brushMode -1 none, 1 backward hatch, 2 forward hatch, else solid.
void FillWallRegion(HDC dc, DesignObject* object, int penStyle, int penWidth,
                    const uint16_t* penColor, const uint16_t* fillColor, int32_t brushMode);
void FillDeckRegion(HDC dc, DesignObject* object, int penStyle, int penWidth,
                    const uint16_t* penColor, const uint16_t* fillColor, int32_t brushMode);

// Labels and dimension lines. Points are plan points (x, z, page units)
// unless named view points; sizes named in units are multiplied by the
// plan zoom.

// The end-mark word of a line-like object (the first word of its kind
// data): one shape bit is honoured, the first set in bit order; bit 128
// turns the mark round with a 36-unit leader beyond the end.
typedef int32_t EndMarkFlags;
enum : int32_t {
    kEndMarkFilledArrowBit = 1,
    kEndMarkHollowArrowBit = 2,
    kEndMarkOpenArrowBit = 4,
    kEndMarkTickPlusBit = 8,
    kEndMarkTickMinusBit = 16,
    kEndMarkDotBit = 32,
    kEndMarkCircleBit = 64,
    kEndMarkReversed = 128,
};
// The same seven shapes named by their commands (settings lineWeightCommand).
typedef int16_t EndMarkStyle;
enum : int16_t {
    kEndMarkFilledArrow = 5086,
    kEndMarkHollowArrow = 5087,
    kEndMarkOpenArrow = 5088,
    kEndMarkTickPlus = 5089,
    kEndMarkTickMinus = 5090,
    kEndMarkDot = 5091,
    kEndMarkCircle = 5092,
};
// The end mark of the flags at the view point (x1, y1) of the view line to
// (x2, y2); `object` only decides (kind 103) that a reversed mark has no
// leader.
void DrawLineEndMarks(HDC dc, DesignObject* object, float x1, float y1, float x2, float y2,
                      EndMarkFlags flags);
// The mark of a style at the view point (x, y) of the line toward
// (towardX, towardY); sizes not zoomed with `unzoomed`.
void DrawDimensionEndMark(HDC dc, float x, float y, float towardX, float towardY,
                          EndMarkStyle style, uint8_t unzoomed);
// A dimension of the measured points M1, M2 along the direction A-B, on the
// left of A-B with `side`; `offset` and `gap` in units. The plain form only
// while the settings show dimensions; the live form inverts (a second
// identical call erases it) and leaves the context in R2_NOTXORPEN. The
// short form (forced, or for a line under 72 units) is the text alone.
void DrawDimensionLine(HDC dc, float ax, float az, float bx, float bz, float m1x, float m1z,
                       float m2x, float m2z, uint8_t side, float offset, uint8_t live,
                       uint8_t skipSecondExtension, float gap, uint8_t shortForm,
                       const char* suffix);
// The same with the dimension line on the measured points (offset 0) and
// extension lines across them; drawn whether or not dimensions are shown.
void DrawDimensionLineAlt(HDC dc, float ax, float az, float bx, float bz, float m1x, float m1z,
                          float m2x, float m2z, uint8_t side, float offset, uint8_t live,
                          uint8_t skipSecondExtension, float gap, uint8_t shortForm,
                          const char* suffix);
// The length text of the view line L1-L2 for the measured plan points M1,
// M2, on a blanked box turned with the line; the live text (inverted) and,
// unless short, the live line in two pieces around it.
void DrawDimensionText(HDC dc, float l1x, float l1y, float l2x, float l2y, float m1x,
                       float m1z, float m2x, float m2z, const char* suffix);
void DrawLiveDimensionText(HDC dc, float l1x, float l1y, float l2x, float l2y,
                           uint8_t shortForm);
// The band of a wall being drawn (red, `width` page units) with its live
// dimension.
void DrawWallPreviewBand(HDC dc, float x1, float z1, float x2, float z2, float width,
                         uint8_t side);

// A short label centred at a plan point, its baseline 6 units below it in
// its own direction, turned by the degrees; in gFirstDefaultFont, or in the
// caller's font.
void DrawPlanLabel(HDC dc, const char* text, float x, float z, float degrees);
void DrawRotatedLabel(HDC dc, const char* text, float x, float z, float degrees,
                      const LOGFONTA* font);
// A text wrapped into a plan box {top, left, bottom, right}; alignment 1
// centred, 2 right, else left.
void DrawTextInBox(HDC dc, const char* text, const float* box, const LOGFONTA* font,
                   int alignment);
// The live label 7 units above a plan point, inverted: a second identical
// call removes it.
void DrawElevationLabel(HDC dc, const char* text, float x, float z, float degrees);
// The width by height of a door or window (with a door's style suffix)
// beside the point P of the wall line A-B, offset units off it.
struct DoorWindowType;
void DrawOpeningSizeLabel(HDC dc, const DoorWindowType* record, float ax, float az, float bx,
                          float bz, float px, float pz, uint8_t side, float offset);
// The width of the text in the font (not zoomed), its height to `height`;
// 0 (nothing written) when an argument is missing or the font cannot be
// made.
int MeasureTextWithFont(HDC dc, const char* text, const LOGFONTA* font, int* height);

// ---- wall segment dimensions ---------------------------------------------------------

// The measured edge S-N of a wall: with S's dimensionReference set, its
// face on the dimension side, shortened by half the thickness at an inside
// corner and lengthened at an outside one; otherwise the two points.
// Nothing is written without every argument, a design and its settings.
void ComputeWallSegmentEdges(DesignObject* wall, ObjectSegment* s, ObjectSegment* n,
                             float* x1, float* z1, float* x2, float* z2);
// The two live dimensions of an opening moved along the edge S-N: from the
// opening (or face end) before the cursor to the cursor and from the
// cursor to the one after; a second identical call erases them. `placing`
// (or null) is the object being moved, left out of the edge's openings.
void DrawWallSegmentDimension(HDC dc, DesignObject* wall, ObjectSegment* s, ObjectSegment* n,
                              float x, float z, DesignObject* placing);
// The dimensions of a wall edge between its face end points: a chain
// through its doors and windows, ordered by their centre offsets, with
// their size labels (close ones alternating sides) and an overall
// dimension, or one dimension of the whole edge; the edge's flags leave out
// the dimensions or the labels. An exterior wall shows no openings outside
// the floor plan pass, its dimension pushed out by half its third size.
void DrawWallDimensionChain(HDC dc, DesignObject* wall, ObjectSegment* s, ObjectSegment* n);
// The plain chain of an edge's centre-line points through its openings,
// with their size labels; nothing in the program calls it.
void DrawWallSegmentChain(HDC dc, DesignObject* wall, ObjectSegment* s, ObjectSegment* n,
                          uint8_t side);
// Set while the size label of an opening close to the one before went to
// the other side; each chain starts it clear.
extern uint8_t gOpeningLabelAlternate;

// ---- selection feedback ------------------------------------------------------------

// Every mark inverts what lies under it, so drawing it again erases it. All
// but InvertHandleRect and DrawRubberBandOutline take a context of the plan
// window themselves.
//
// The marks of every object on every shown floor from the given one; a
// full repaint draws them once.
void DrawSelectionHandles(FloorLayer* firstFloor);
// The marks of one object: point squares (and the highlighted outline of
// doors, windows, deck steps, roof pieces and staircases) when the current
// tool edits its points or it is a line, else its whole-object marks.
void DrawObjectSelectionHandles(DesignObject* object);
// The whole-object marks: the dotted box and four corner squares in plan,
// eight in other views; a roof plane also shows its elevation at each point.
void DrawMoveOutline(DesignObject* object);
// The highlighted outline of a door, window, deck step, roof piece (5 wide,
// with an arrowhead at its end) or staircase.
void DrawRotationHandle(DesignObject* object);
// The square of one selected point and the live label of its owner's kind
// (topography elevation, freehand roof height, slope descent). Under the
// Resize Segment tool (201) a red or green dot instead, by gMarkDotSign,
// which the dot keeps in its markSign and then flips. The second argument
// is not read: every square is whole.
void ToggleHandleMarks(ObjectSegment* segment, uint8_t filled);
extern int16_t gMarkDotSign;
// The 7 x 7 square around a design point, inverted.
void InvertHandleRect(HDC dc, float x, float y, float z);
// The dotted outline of a box {min y, min x, min z, max y, max x, max z}:
// its rectangle at the lowest height in plan or when flat, its twelve
// edges in other views.
void DrawRubberBandOutline(HDC dc, const float* box);
// Wall feedback nothing in the program calls: live dimensions along every
// edge, and red bands over the edges whose two points are selected.
void InvertWallEdgeDimensions(DesignObject* wall);
void InvertSelectedWallEdges(DesignObject* wall);

// ---- library symbols and plan symbol strokes ----------------------------------------

// The 2D library symbol whose code is one of the plan's fixture and
// outlet codes, turned by `angle` (radians) and scaled by the two factors
// about the plan point (x, z) and drawn there: each part of the first list
// entry of that code, then the part's own children. Other codes, and codes
// the library lacks, draw nothing.
void DrawFixtureSymbolPart(HDC dc, float angle, float x, float z, int code, float scaleX,
                           float scaleY);
// One symbol part of a single contour: every edge, the closing one when it
// is closed.
void DrawSymbolObject(HDC dc, const DesignObject* part, float angle, float x, float z,
                      float scaleX, float scaleY);
// One edge of a symbol part moved to (x, z), scaled and turned about it;
// curved edges in 8 to 20 pieces.
void DrawSymbolSegment(HDC dc, const ObjectSegment* from, const ObjectSegment* to, float angle,
                       float x, float z, float scaleX, float scaleY);
// A plan line at height 0, scaled while recording, never to DXF; nothing
// unless `enabled`.
void DrawPlanLine(HDC dc, int enabled, float x1, float z1, float x2, float z2);
// A plan point (x, z) in page units, and the notation of the symbol
// drawers: the direction and distance from one point to another
// (DistanceAndAngle) and P + polar(a, r) (PolarOffset).
struct PlanPoint {
    float x, z;
};
float PlanAngle(PlanPoint from, PlanPoint to, float* length = nullptr);
PlanPoint PolarFrom(PlanPoint p, float angle, float length);
PlanPoint Midpoint(PlanPoint a, PlanPoint b);
// DrawSymbolLine without its 3D DXF step.
void DrawSymbolLine2D(HDC dc, float x1, float z1, float x2, float z2);
// A view line whose first point carries an end mark: recorded scaled with
// `recordedMark`; written alone to the 2D DXF export; else drawn with
// `screenMark`.
void DrawMarkedViewLine(HDC dc, DesignObject* object, const float* view,
                        EndMarkFlags recordedMark, EndMarkFlags screenMark);
// The pitch arrow of a roof between two plan points: the shaft with a
// 30-unit head at `to`, the pitch on one side and its base ("12" or "10") on
// the other.
void DrawRoofSlopeArrow(HDC dc, DesignObject* roof, float fromX, float fromZ, float toX,
                        float toZ);

// ---- dimension flags and the older dimension -------------------------------------

// The end mark of a line-like object (dimensions 100..108): bits 0..6 of the
// flag word at the start of its kind data take the bit of the command
// 5086..5092 (any other command clears them); nothing without kind data.
void SetObjectLineWeight(DesignObject* object, int command);
// The other options of the flag word: bit 7 (reversed marks, no dimension
// line), bit 8 copied from the settings' display flag 256 (a frame round
// the text), bits 9..11 by the commands 5054..5056 and bits 12..18 by the
// precision commands 5058..5064 (another command clears the group).
void SetEndMarksReversed(DesignObject* object);
void ClearEndMarksReversed(DesignObject* object);
void CopyTextFrameSetting(DesignObject* object);
void SetDimensionLineOption(DesignObject* object, int command);
void SetDimensionPrecision(DesignObject* object, int command);
// Appends the mark of the settings' length unit (", ', " yd." ... " m.").
void AppendUnitSuffix(char* text, size_t size);
// The four-point dimension (measured points first and fourth, the line
// between the second and third) with its end marks and length text.
void DrawOldDimension(HDC dc, DesignObject* object, DrawMode mode, const DragRecord* preview);
// Its length text between two view points, on a blanked box centred on its
// text object; FormatOldDimensionLength writes the text of a view length:
// feet and inches in English designs, metres otherwise.
void DrawOldDimensionText(HDC dc, DesignObject* object, float x1, float y1, float x2, float y2);
void FormatOldDimensionLength(float viewLength, char* text, size_t size);
// On gOutputDC while recording, a plan box {top, left, bottom, right}
// scaled: filled white, framed, or the arc between two bearings.
void FillRecordedBox(const float* box);
void FrameRecordedBox(const float* box);
void ArcInRecordedBox(const float* box, int start, int sweep);

// ---- minimum text boxes --------------------------------------------------------------

// Widens and heightens a multi-line text's box to its minimum width and
// height (dims[0], dims[1], page units; both at least 1 to count), keeping
// its left and top edges, and measures the box again.
void EnforceMinimumBoxSize(DesignObject* object);

// An arrowhead with its tip at the view point (x0, y0): two strokes from it
// towards (x1, y1) turned by plus and minus 25 degrees, 50 units (zoomed)
// long; on gOutputDC, scaled, while recording. `object` is not read.
void DrawStairArrow(HDC dc, DesignObject* object, float x0, float y0, float x1, float y1);
// ---- ellipses of CAD shapes ----------------------------------------------------------

// A figure's rectangle in its view plane: v and u of one corner, then of
// the other (top, left, bottom, right); the corners need not be ordered.
struct ShapeRect {
    float top, left, bottom, right;
};
// The ellipse inscribed in the rectangle, from `startAngle` over `sweep`
// degrees (a sweep within 0.00001 of 0 counts as 1) in spans of at most
// `step` degrees, laid into the view plane (1 x-y, 2 x-z the plan, 3 z-y)
// at the fixed third coordinate. Its points, from the end angle back to the
// start, and their tangents go into the arrays given (the last point left
// out when `closed`), their number to `count`; with `draw` every span is
// drawn with DrawOutlineSegment in the context's pen. Nothing without the
// context, the rectangle and the count.
void ShapeToPolygonPoints(HDC dc, const ShapeRect* shape, float startAngle, float sweep,
                          int16_t plane, float fixed, float* points, float* inTangents,
                          float* outTangents, uint8_t draw, int32_t* count, uint8_t closed,
                          float step);

// ---- scrolling ----------------------------------------------------------------------

// The plan's scroll offsets in page units.
extern float gViewScrollX;
extern float gViewScrollY;
// One scroll step along one axis, the first steps of ScrollPlanByBar and of
// the frame's ScrollPlanView: the bar's position within its range, the
// window's pixels and origin and the scroll offset. False when there was
// nothing to scroll.
bool ScrollByBar(HWND bar, HWND plan, int direction, int16_t distance);
// The design of a plan window (its window value 0); null without one.
DesignDocument* DocumentOfPlan(HWND plan);
// Scrolls the plan window by `distance` page units along one axis (0
// horizontal, 1 vertical) within the scroll bar's range and moves the bar;
// with `update` the uncovered strip is painted at once. `extent` is not read.
void ScrollPlanByBar(HWND bar, HWND plan, int direction, int16_t distance, int extent,
                     uint8_t update);
// While a drag point (logical units) lies outside the plan's client area,
// scrolls 5 page units towards it; 1 when it scrolled.
int AutoScrollPlanView(HWND plan, int x, int y);
// The plan window scrolled to a page point (centred in it with `centre`,
// the lot's edges holding it), the scroll bars set to match; the same at
// the settings' zoom, after which the objects hear of a new zoom; and the
// zoom that fits the lot and 5 units around it into the window.
void ScrollPlanTo(HWND window, DesignSettings* settings, int x, int y, unsigned char centre);
void ZoomPlanAt(DesignSettings* settings, int x, int y, unsigned char centre);
void FitPlanToWindow(HWND window, DesignSettings* settings);

// ---- what the layers above do for plan drawing ---------------------------------------

// The plan draws what the layers above it make: each registers its entries
// at start (the input layer, the layout sheets and the design files); until
// then an entry draws nothing (a plan point has no design point: 0, 0, 0).
struct PlanHooks {
    // The input layer: the walk-through camera's marker over the plan, the
    // design point of a plan point (a text box's edges) and of a window
    // point (the 3D view's camera drags in the plan).
    void (*drawCameraMarker)(HDC dc);
    void (*computeInputElevation)(float viewX, float viewY, float* x, float* y, float* z,
                                  uint8_t snap, HitRecord* hit, uint8_t unzoom);
    void (*computeInputPoint)(int x, int y, float* designX, float* designY, float* designZ,
                              uint8_t snap, HitRecord* hit, uint8_t unzoom);
    // The layout sheets: the sheet's layout boxes under its objects.
    void (*drawSheetLayoutBoxes)(HDC dc, int flags, const RECT* area);
    // The DXF export: every line drawn while gDxfLines2D or gDxfLines3D is
    // set.
    void (*emitDxfLine2D)(float x1, float y1, float x2, float y2, int16_t mode, HANDLE file);
    void (*emitDxfLine3D)(float x1, float y1, float z1, float x2, float y2, float z2,
                          int16_t mode, HANDLE file);
};
extern PlanHooks gPlanHooks;

// ---- the layer's hooks ------------------------------------------------------------

// Registers what this layer does for the layers below it (the model's
// selection marks, pen widths, line weights and text boxes); the programs
// do it as they start (RegisterLayerHooks).
void RegisterPlanHooks();

#endif
