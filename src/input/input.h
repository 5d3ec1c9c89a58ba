// Plan input, snapping and editing tools: mouse input in the plan in three
// phases, the tool dispatcher, snapping, the point-input loop and the
// selection, move, resize, rotate, dimension, CAD, text and camera tools.
#ifndef SHEET_INPUT_INPUT_H
#define SHEET_INPUT_INPUT_H

#include <windows.h>

#include <cstdint>

struct DesignDocument;
struct DesignObject;
struct DragRecord;
struct FloorLayer;
struct DesignSettings;
struct HitRecord;
struct LayoutBox;
struct ObjectSegment;
struct ShapeRect;

// ---- gesture state --------------------------------------------------------------

// The modifier bits of the gesture's modifier words.
enum : int16_t {
    kModifierShift = 0x04,
    kModifierCtrl = 0x08,
};

// The input state of the active tool.
struct ToolInputState {
    int32_t pendingObjectFlag;      // the handler keeps its result for the gesture undo
    DesignObject* pendingObject;    // the object the last creating gesture made
    uint8_t snapSuppress;           // the tools' own constraints are skipped
    int16_t modifierFlags;          // Shift (0x04) and Ctrl (0x08) now
    int16_t previousModifierFlags;  // as they were at the previous drag step
    uint8_t dragStarted;            // a drag step has run in this gesture
    uint8_t rubberBandDrawn;        // a drag step has been drawn in this gesture
};
extern ToolInputState gToolInput;

// The phase of the gesture in progress: 1 press, 2 drag step, 3 release;
// it keeps its last value between gestures.
typedef int16_t MousePhase;
extern MousePhase gMousePhase;
// The snapped design points of the press (a handler may move it) and of the
// release, and the window points (plan logical units) of both.
extern float gAnchorPoint[3];
extern float gReleasePoint[3];
extern POINT gPressWindowPoint;
extern POINT gReleaseWindowPoint;
// The gesture as the plan drawing shows it: start and current point, the
// pivot (the centre of the object hit at the press) and the directions
// from the pivot to the press point and to the latest point.
extern DragRecord gGestureTrack;
// The previous drag step scrolled the plan view.
extern uint8_t gAutoScrolled;
// Set at the press; the first drag step drops a one-shot snap mode.
extern int32_t gFirstStepPending;
// The scale factors of the resize gesture, 1.0 at every press.
extern float gResizeScale[3];
// At the start of a gesture: the view box (top, left, bottom, right) and the
// world box (min y, x, z, max y, x, z) of the selection; and the size of the
// selection in design units (width, height, depth) as the readout shows it.
extern float gGestureStartViewBox[4];
extern float gGestureStartWorldBox[6];
extern float gSelectionSize[3];
// The edge that the perpendicular snap found, and whether it was found at
// the press (then the tools' constraints are skipped for the gesture).
extern ObjectSegment* gPerpEdgeStart;
extern ObjectSegment* gPerpEdgeEnd;
extern int32_t gSnapLockedAtPress;
// The end points (x, z of two points) of an edge dragged parallel to
// itself, as computed now and as drawn at the previous drag step.
extern float gFeedbackEdge[4];
extern float gPrevFeedbackEdge[4];
// The direction of the latest angle-constrained point (radians; Ctrl
// reuses it) and as drawn at the previous drag step.
extern float gConstraintAngle;
extern float gPrevConstraintAngle;
// The stairway and railing tools' variants: 1 straight, 2 curved.
extern int16_t gStairToolVariant;
extern int16_t gRailingToolVariant;
// The tool made current when the camera tool finishes.
extern int16_t gToolAfterCamera;
// The wall tool (7050 to 7054) that handed the gesture in progress to the
// Select tool because it was pressed on a selected wall point or edge; 0
// when none did. The Select tool's release makes it current again.
extern int16_t gWallToolHandOver;

// The three phases of a tool gesture (points in the plan window's logical
// units): the press; each drag step (current, previous and press point);
// the release (the point read after the buttons came up, the last drag
// point and the press point: the release takes place at the last drag
// point, where the feedback was drawn).
void BeginToolDrag(int x, int y);
void ContinueToolDrag(int x, int y, int previousX, int previousY, int pressX, int pressY);
void EndToolDrag(int x, int y, int previousX, int previousY, int pressX, int pressY);
// Shift and Ctrl into bits 0x04 and 0x08 of gToolInput.modifierFlags; the
// other bits are kept.
void ReadModifierKeys();
// True when Shift or Ctrl is not as modifierFlags says.
bool ModifierKeysChanged();
// Ends the pending result of a gesture: an undone creation is freed for
// good; the design's handleMode becomes -1, its toolFlag and the pending
// object are cleared. Returns the design (null without one).
DesignDocument* ResetToolState();
// The single-step gesture undo: toggles the last gesture between done and
// undone by the design's handleMode. Nothing calls it.
void UndoLastGesture();
// Ends the plan gesture from within a handler: the plan's capture flag is
// cleared and the mouse capture released.
void EndPlanGesture();

// ---- tool dispatch --------------------------------------------------------------

// The call forms of the tool handlers: the window point (plan logical
// units), the snapped design point and the phase; some take the ToolId
// too. The camera tool answers whether its gesture completed.
typedef void (*LongToolHandler)(int windowX, int windowY, float x, float y, float z,
                                int16_t phase);
typedef void (*ShortToolHandler)(float x, float y, float z, int16_t phase);
typedef void (*ShortToolHandlerWithTool)(float x, float y, float z, int16_t phase, int16_t tool);
typedef void (*LongToolHandlerWithTool)(int windowX, int windowY, float x, float y, float z,
                                        int16_t phase, int16_t tool);
typedef void (*ResizeToolHandlerForm)(float x, float y, int16_t phase);
typedef int (*CameraToolHandlerForm)(int windowX, int windowY, float x, float y, float z,
                                     int16_t phase);

// One handler in one of the forms (the others null).
struct ToolHandler {
    LongToolHandler longForm;
    ShortToolHandler shortForm;
    ShortToolHandlerWithTool shortWithTool;
    LongToolHandlerWithTool longWithTool;
    ResizeToolHandlerForm resize;
    CameraToolHandlerForm camera;
};

// What the dispatcher stores before it calls a tool's handler.
enum class ToolPreset : uint8_t {
    None,
    StairVariant,      // gStairToolVariant
    RailingVariant,    // gRailingToolVariant
    ToolStyle,         // the settings' tool style short (roof style, layout box kind)
};

// One row of the dispatch table: the tools first..last, the value stored
// before the call, the handler, and the handler for a press that hit no
// object when it differs (all null: the same handler).
struct ToolDispatchEntry {
    int16_t firstTool;
    int16_t lastTool;
    ToolPreset preset;
    int16_t presetValue;
    ToolHandler handler;
    ToolHandler withoutHit;
};

// The row builders of the tool tables: a handler in one of its forms, and
// a row with its handlers (a press that hit nothing going to the second
// when it is given) or with a value stored before the call.
namespace tool_rows {

constexpr ToolHandler Long(LongToolHandler f)
{
    return { f, nullptr, nullptr, nullptr, nullptr, nullptr };
}
constexpr ToolHandler Short(ShortToolHandler f)
{
    return { nullptr, f, nullptr, nullptr, nullptr, nullptr };
}
constexpr ToolHandler ShortWithTool(ShortToolHandlerWithTool f)
{
    return { nullptr, nullptr, f, nullptr, nullptr, nullptr };
}
constexpr ToolHandler LongWithTool(LongToolHandlerWithTool f)
{
    return { nullptr, nullptr, nullptr, f, nullptr, nullptr };
}
constexpr ToolHandler Resize(ResizeToolHandlerForm f)
{
    return { nullptr, nullptr, nullptr, nullptr, f, nullptr };
}
constexpr ToolHandler Camera(CameraToolHandlerForm f)
{
    return { nullptr, nullptr, nullptr, nullptr, nullptr, f };
}
constexpr ToolHandler kSame = {};

constexpr ToolDispatchEntry Row(int16_t first, int16_t last, ToolHandler handler,
                                ToolHandler withoutHit = kSame)
{
    return { first, last, ToolPreset::None, 0, handler, withoutHit };
}
constexpr ToolDispatchEntry Preset(int16_t first, int16_t last, ToolPreset preset, int16_t value,
                                   ToolHandler handler)
{
    return { first, last, preset, value, handler, kSame };
}

const ToolPreset kStair = ToolPreset::StairVariant;
const ToolPreset kRailing = ToolPreset::RailingVariant;
const ToolPreset kStyle = ToolPreset::ToolStyle;

}  // namespace tool_rows

// The row that serves the tool: a row added at run time before the
// built-in table, which holds the input layer's own tools, and that before
// the tables the layers above register; null for a tool without a handler.
const ToolDispatchEntry* FindToolDispatchEntry(int16_t tool);
// The tools of a layer above: its table of `count` rows, registered at start
// (once; the same table again changes nothing) and looked up after the
// built-in table.
void RegisterToolTable(const ToolDispatchEntry* rows, int count);
// Adds a row that is looked up before the built-in table (and before the
// rows added earlier); false when no room is left. RemoveToolDispatchEntry
// takes the added rows that start at the tool away again.
bool AddToolDispatchEntry(const ToolDispatchEntry& entry);
void RemoveToolDispatchEntry(int16_t firstTool);

// Calls the current tool's handler with the window point, the design point
// and the phase (1 press, 2 drag step, 3 release).
void DispatchToolMouse(int windowX, int windowY, float x, float y, float z, int16_t phase);

// ---- input points and constraints ------------------------------------------------

// The design point of a window point (logical units): projected into the
// design, divided by the zoom with `unzoom`, then (with a current tool) the
// current tool's constraints, the snap grid (with `snap`), the object snap
// of the current snap mode, and for the wall tools the wall under the
// point. `hit` is the gesture's hit record, or null outside a gesture.
void ComputeInputPoint(int x, int y, float* designX, float* designY, float* designZ,
                       uint8_t snap, HitRecord* hit, uint8_t unzoom);
// The grid point nearest to (x, z) with the zoom applied to the spacings;
// false when a spacing is 0.
bool SnapToGridNearest(const DesignSettings* settings, int x, int z, float* outX, float* outZ);
// The point (x, z) turned to the nearest 5-degree direction from the anchor,
// its length floored to the snap grid; Ctrl keeps the last direction. With
// Shift (unless forced), before the first drag step or without a pointer,
// the point is only snapped to the grid. `cursor` shows the sizing cursor of
// the direction.
void ConstrainDragAngle(float anchorX, float anchorZ, float* x, float* z, uint8_t force,
                        uint8_t cursor);
// The same in steps of `step` degrees, applied only while Shift is held or
// with `force`.
void ConstrainOrthogonal(float anchorX, float anchorZ, float* x, float* z, uint8_t force,
                         uint8_t cursor, int step);
// The Select tool dragging a vertex or an edge of a wall, floor, roof,
// ground fill or freehand roof: the point slides along the neighbouring
// edges; an edge moves parallel to itself (gFeedbackEdge).
void ConstrainSegmentDrag(HitRecord* hit, float anchorX, float anchorZ, float* x, float* z);
// Keeps the point inside the lot and on the anchor's side of the active
// limit lines, in the axes of the view plane.
void ConstrainToViewPlane(const float* anchor, float* point);
// The two axes (0 x, 1 y, 2 z) of a view orientation: 1 x and y, 2 x and
// z (the plan), 3 z and y; any other is taken as the plan.
void ViewPlaneAxes(int16_t orientation, int* first, int* second);
// The indexes of an axis's minimum and maximum in a world box.
int WorldBoxMin(int axis);
int WorldBoxMax(int axis);
// The design point on the view plane under a view point (the hit object's
// depth when the hit record has one), snapped to the grid with `snap`
// except for the text tool.
void ComputeInputElevation(float viewX, float viewY, float* x, float* y, float* z, uint8_t snap,
                           HitRecord* hit, uint8_t unzoom);
// The sizing cursor of a drag direction (radians), or the four-way arrows
// with `useDefault`.
void SetDragCursor(float angle, uint8_t useDefault);
// The closed outline of n design points (x, y, z each) projected into the
// plan, with a dotted black pen when `dotted`, else the context's pen.
void DrawProjectedPolygon(HDC dc, const float* points, int n, uint8_t dotted);
// Drags a copy of a polygon perpendicular to the view: the copy's
// coordinate on the view's depth axis follows the pointer until a left
// press; the copy is drawn with its connecting lines as it goes. Nothing
// calls them.
void DragPolygonDepth(HDC dc, const float* polygon, float* copy, int n);
void DragPolygonDepthPair(HDC dc, const float* first, float* firstCopy, const float* second,
                          float* secondCopy, int n);

// ---- object snapping and the snap strip -----------------------------------------

// SnapMode: the ToolId of the snap button (500 no snap ... 508 on segment);
// 509 and 510 have no button.
enum : int16_t {
    kSnapNone = 500,
    kSnapEndpoint = 501,
    kSnapSegmentCenter = 502,
    kSnapObjectCenter = 503,
    kSnapObjectCorner = 504,
    kSnapIntersection = 505,
    kSnapPerpendicular = 506,
    kSnapSegmentOffset = 507,
    kSnapOnSegment = 508,
    kSnapSegmentOffsetReverse = 509,
    kSnapStoredPoint = 510,
};
// The distance of the snap-to-segment-offset modes (inches, 12 at start);
// the exchange reader sets 11.811 (30 cm) for a metric design.
extern float gSnapSegmentOffset;
// The active snap mode (500 once the strip exists; -1 no snapping), its
// button (null until the strip exists), and whether it is kept (1, a
// double click) or holds for one gesture (0, a click).
extern int16_t gSnapMode;
extern HWND gCurrentSnapButton;
extern uint8_t gSnapModeSticky;
// Tab may cycle the snap mode now: 0 from a press, 1 around a drag step's
// Tab check and from the release on; key handlers set it around their call.
extern uint8_t gSnapKeyboardFlag;
// The second hit test of the intersection snap.
extern HitRecord gSecondHitRecord;

// Moves the point onto the snap point of the current mode, when one is
// found under the window point (snap flag set, a mode and a tool current).
void ApplySnapMode(int x, int y, float* px, float* py, float* pz, uint8_t snap, HitRecord* hit,
                   uint8_t unzoom);
// The snap point (x, z) of the mode for the hit record; true when one was
// produced.
bool ComputeSnapPoint(HitRecord* hit, int x, int y, int16_t mode, FloorLayer* firstFloor,
                      float* u, float* v);
bool SnapToEndpoint(HitRecord* hit, int x, int y, FloorLayer* firstFloor, float* u, float* v);
bool SnapToSegmentCenter(HitRecord* hit, int x, int y, FloorLayer* firstFloor, float* u, float* v);
bool SnapToObjectCenter(HitRecord* hit, int x, int y, FloorLayer* firstFloor, float* u, float* v);
bool SnapToObjectCorner(HitRecord* hit, int x, int y, FloorLayer* firstFloor, float* u, float* v);
bool SnapToIntersection(HitRecord* hit, int x, int y, FloorLayer* firstFloor, float* u, float* v);
bool SnapToPerpendicular(HitRecord* hit, int x, int y, FloorLayer* firstFloor, float* u, float* v);
bool SnapToSegmentOffset(HitRecord* hit, int x, int y, FloorLayer* firstFloor, float* u, float* v);
bool SnapToOnSegment(HitRecord* hit, int x, int y, FloorLayer* firstFloor, float* u, float* v);
bool SnapToStoredPoint(HitRecord* hit, int x, int y, FloorLayer* firstFloor, float* u, float* v);
// A waiting Tab key (the first queued message is taken whatever it is)
// cycles the snap mode; true when it did.
bool CheckSnapCycleKey();
// The next snap mode (after 508 comes 500) with its button; only while
// gSnapKeyboardFlag is set. True when the mode changed.
bool CycleSnapMode(int unused = 0);
// A one-shot mode (or the stored point) falls back to no snap.
void ResetSnapModeToNone();
// The mode and its button become current and hot (the hover highlight);
// the old and the new button are repainted at once. The sticky flag is the
// caller's.
void MakeSnapModeCurrent(int16_t mode, HWND button);
void MakeSnapButtonHot(HWND button);

// ---- click-by-click outline input ------------------------------------------------

// The outline of an area or outline tool, clicked corner by corner; the
// tool's handler calls it in every phase of its gesture. Phase 1 keeps the
// snap mode for the gesture; at the release (phase 3) a modal loop follows
// the pointer with a rubber line, its live dimensions and the length
// readout, adds a corner at each left click (one within 20 units of the
// last corner is ignored; one within 10 zoomed units of the first closes
// the outline) and finishes at a right click, a double click or a key
// other than Shift and Tab (Tab cycles the snap mode; Escape gives the
// outline up). The result, a kind 8 polygon when `closed` (kind 9 open
// otherwise), smoothed when `curved`, is on the working floor and kept as
// the gesture's created object; null in phases 1 and 2, without a design,
// or when the input was given up. `elementKind` 54 draws the rubber line
// 2 pixels wide; `reserved` is not read.
DesignObject* RunPolygonInput(int windowX, int windowY, float x, float y, float z, int16_t phase,
                              uint8_t curved, uint8_t closed, uint8_t reserved,
                              int16_t elementKind);
// Takes and drops every input for the time (ms) after a click loop ends,
// so that the rest of a finishing double click starts nothing.
void DiscardInputFor(int milliseconds);

// ---- resize and rotate -------------------------------------------------------------

// The Resize tool (215, reached by the Select tool's press on a corner
// handle) scales the selection about the corner opposite the grabbed one;
// the Rotate tool (202) turns it about the middle of its box, in 45-degree
// steps in the plan unless Shift is held.
void ResizeToolHandler(float x, float y, int16_t phase);
void RotateToolHandler(float x, float y, float z, int16_t phase);
// The handle stretch: the selection slants along the axis dragged the
// farther, about the middle of its box at the press (the side of the press
// per axis in gResizeScale). No tool id dispatches it.
void StretchDragHandler(float x, float y, float z, int16_t phase);
// The depth drag: the selection's box pulled out of the view (its near and
// far faces follow the pointer until a left press; Escape gives it up) and
// the selection extruded by the depth change at the release.
void DepthDragHandler(float x, float y, float z, int16_t phase);
// The move-rotate gesture: a base line dragged from the press; after the
// release the turn about its end follows the pointer until a left press
// (Escape gives it up), then the selection is moved along the base line,
// turned and revolved by the turn. DrawRotationFeedback draws the turn
// inverted and answers it in degrees (0..360 counter-clockwise; within 5 of
// a whole turn, 360).
void MoveRotateDragHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
float DrawRotationFeedback(HDC dc, POINT base, POINT pivot, POINT pointer);
// The hooks the drags call; they do nothing.
void DragStepHook(float pressX, float currentX, float pressY, float currentY, int16_t mask);
void EmptyShapeHook(float x, float z, int16_t phase, float pressX, float pressY, float currentX,
                    float currentY, HitRecord* hit, int16_t modifiers, uint8_t flag);
void EmptyShapeResizeHook(DesignObject* object, ObjectSegment* point, ObjectSegment* previous,
                          ObjectSegment* next, float distance);
void EmptyClosedSpanHook(DesignObject* object, ObjectSegment* first, ObjectSegment* second,
                         float t);
void EmptyOpenSpanHook(DesignObject* object, ObjectSegment* first, ObjectSegment* second, float t);
// Handlers that hand the gesture (window point, phase, press and release
// window points, a copy of gHitRecord, the modifiers) to a shape operation
// and take the record back; the release ends the gesture. No tool id
// dispatches them.
void ShapeHookToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void CornerDragToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void SpanHookToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
// A corner of an outline pressed on its vertex: the setback of the pointer's
// distance, handed to EmptyShapeResizeHook at the release, which deselects
// everything.
void CornerDragHandler(float x, float z, int16_t phase, float pressX, float pressY,
                       float currentX, float currentY, HitRecord* hit, int16_t modifiers,
                       uint8_t flag);
// Plan points (x, z) of a corner: the points `distance` from the vertex
// towards each neighbour, and the distance between them.
float CornerSetbackLength(const float* vertex, const float* previous, const float* next,
                          float distance, float* onPrevious, float* onNext);
// A corner rounded with a radius or cut back by a setback: the tangent
// points on both edges, the arc's centre on the bisector and the arc's
// middle (the moved vertex); the arc is previewed on the plan with
// `preview`. False, with every point on the vertex, when the edges make no
// corner.
bool CornerRoundPoints(const float* vertex, const float* previous, const float* next, float radius,
                       float* onPrevious, float* onNext, float* centre, float* movedVertex,
                       uint8_t preview);
bool CornerSetbackPoints(const float* vertex, const float* previous, const float* next,
                         float setback, float* onPrevious, float* onNext, float* centre,
                         float* movedVertex, uint8_t preview);
void DrawCornerArcPreview(const float* centre, float radius, const float* first,
                          const float* second);
// The tangents of a circular arc of `angle` radians about `centre` (x, z)
// from `first` to `second`, written to first's out- and second's in-tangent.
void SetCornerArcTangents(ObjectSegment* first, ObjectSegment* second, const float* centre,
                          float radius, float angle);
// A press on a span of an outline: the span (and the press's parameter on
// it) handed to the closed or open span hook.
void SpanHookDispatch(float x, float z, int16_t phase, float pressX, float pressY, float currentX,
                      float currentY, HitRecord* hit, int16_t modifiers, uint8_t flag);
// The plan point (x, z) of a span at t and its slope (dx/dt, dz/dt; 0, 0 on a
// straight span).
void EvaluateSpanWithSlope(const ObjectSegment* first, const ObjectSegment* second, float t,
                           float* point, float* slope);
// The last resize (x and z factors and centre) and the last rotation, which
// the single-step gesture undo reverses.
extern float gLastResizeFactor[2];
extern float gLastResizeCentre[2];
extern float gLastRotationAngle;
extern float gLastRotationCentre[3];

// ---- marquee selection ---------------------------------------------------------------

// The gesture of a select, rotate or resize press on nothing: a dotted
// rectangle from the press to the pointer; at the release what lies inside
// is selected (toggled with Shift), layout boxes too, and the panes follow
// the new selection.
void MarqueeSelect(int windowX, int windowY, float x, float y, float z, int16_t phase);
// The rectangle with ordered corners (x1, y1 kept when equal).
void NormalizeShortRect(RECT* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Hit-tests all layers at the record's test point into the record; its hit
// flag is the result.
void HitTestIntoRecord(HitRecord* record);
// A zoom to a rectangle dragged from the press, and a press tracked inside
// a rectangle (true when released inside); no event reaches them.
void ZoomByRectangle(int windowX, int windowY, int16_t phase);
uint8_t TrackPressInRect(const RECT* rect);

// ---- the 3D camera tool and marker ----------------------------------------------------

// The camera tool (209): the press places the eye, the drag turns the view
// towards the pointer with a view cone and a live 3D preview; true at the
// release of a drag of 5 units or more (the dispatcher then ends the tool,
// otherwise the handler does).
int CameraToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
// The camera marker of the design window (showCamera, cameraMarker): a band
// from the eye to the target with a disc at each end, ticks at the snap
// spacing and the distance label. The hit test answers the part under a
// window point: 1 the band, 2 the eye disc, 3 the target disc (0 none); the
// drag moves that part while a button is held, the eye and the target kept
// 72 units apart.
void DrawCameraMarker(HDC dc);
bool HitTestCameraMarker(int x, int y, int16_t* part);
void DragCameraMarker(HDC dc, HWND plan, int x, int y, int16_t part);

// ---- the CAD tools and their variant flags ---------------------------------------

// The CAD tools' variant flags: squares, rectangles from their centre,
// circles, ovals from their centre and arcs of equal radii (the
// tool-variant list sets them).
extern uint8_t gRectangleSquare;
extern uint8_t gRectangleFromCentre;
extern uint8_t gOvalCircle;
extern uint8_t gOvalFromCentre;
extern uint8_t gArcEqualRadii;
// The line from its middle; polygons and curves always closed (both start
// set).
extern uint8_t gLineFromCentre;
extern uint8_t gPolygonClosed;
extern uint8_t gCurveClosed;

// The CAD rectangle and oval tools: drag from corner to corner (from the
// centre with the variants). The oval tool answers the oval it created at
// the release.
void RectangleToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
DesignObject* CircleToolHandler(int windowX, int windowY, float x, float y, float z,
                                int16_t phase);
// Whether two input points round to the same 16-bit point (each coordinate
// + 0.5 truncated): a gesture between them makes nothing.
bool SameInputPoint(const float* a, const float* b);
// The world segment a-b projected into the view and drawn in the context's
// pen, its ends rounded.
void DrawProjectedLine(HDC dc, const float* a, const float* b);
// A CAD shape of the subkind on the working floor from `count` points and
// their tangents (closed polygon or open polyline, kind 29, line width -1,
// left out of automatic dimensioning, an object of the sheet), kept as the
// gesture's created object with its area invalidated; the gesture ends
// (capture released) whether or not anything was made.
DesignObject* FinishCadShape(int32_t subkind, const float* points, const float* inTangents,
                             const float* outTangents, int32_t count, bool closed);
void LineToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void PolygonCurveToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void ArcToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase,
                    int16_t tool);
void MultigonToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void LeaderDimensionToolHandler(float x, float y, float z, int16_t phase);
void OffsetDimensionToolHandler(float x, float y, float z, int16_t phase);
void DimensionToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void DiameterDimensionToolHandler(float x, float y, float z, int16_t phase);
// The aligned dimension drag of the view layer, which no tool id reaches:
// the drag of the Length Dimension Tool (15-degree steps with Shift, in the
// view's plane) with the length read out; a line longer than 6 page units
// then takes the offset click and the dimension is made on the design's
// view layer from the points' coordinates in the view's plane, and shown
// selected. Nothing without a view layer.
void ViewLayerDimensionToolHandler(float x, float y, float z, int16_t phase);
// The dimension tools' inverted bands, in view coordinates (drawn twice
// they leave the plan as it was): the leader's second leg from the elbow
// (with Shift only along the larger offset), the horizontal or vertical
// dimension of S-E at the pointer (true for vertical) and the aligned one.
void DrawLeaderSecondLeg(HDC dc, const float* elbow, const float* pointer);
bool DrawOrthogonalDimensionBand(HDC dc, const float* s, const float* e, const float* pointer);
void DrawAlignedDimensionBand(HDC dc, const float* s, const float* e, const float* pointer);
// The diameter of the circle about `centre` towards the pointer; answers
// whether the pointer lies outside the circle.
bool DrawDiameterBand(HDC dc, const float* centre, float diameter, const float* pointer);
// The angular dimension tool: the first leg dragged from the vertex, then
// a click for the second leg and one for the arc's radius.
void UnlabelledDimensionToolHandler(float x, float y, float z, int16_t phase);
// Its bands about the vertex S: the arc from the first leg S-E round to the
// pointer's direction at the pointer's distance, with the legs' extension
// lines; then the arc between the fixed legs S-E and S-Q at the pointer's
// distance.
void DrawAngularDimensionBand(HDC dc, const float* s, const float* e, const float* pointer);
void DrawAngularRadiusBand(HDC dc, const float* s, const float* e, const float* q,
                           const float* pointer);

// The quarter of an ellipse from (su, sv) to (pu, pv) in the view plane:
// the rectangle of the two corners (of equal extents when the modifiers
// hold Shift) widened so that its centre is (pu, sv), and the start angle
// by the pointer's quadrant; the sweep is -90 degrees.
void QuarterArcTowards(float su, float sv, float pu, float pv, int16_t modifiers, ShapeRect* rect,
                       float* start);
// The swept arc about the centre from the start point towards the pointer
// (view-plane units), inverted, with its radii and angle label; answers the
// sweep in degrees (0 to 360 counter-clockwise, Shift the other way round).
// Drawn twice with the same arguments it leaves the plan as it was.
float DrawArcRubberBand(int centreU, int centreV, int startU, int startV, int pointerU,
                        int pointerV, float startAngle, float radius, int16_t tool);
// The same without the near-zero sweep made 1 degree: a sweep of 0 gives
// no points.
void ShapeToPointArrays(HDC dc, const ShapeRect* shape, float startAngle, float sweep,
                        int16_t plane, float fixed, float* points, float* inTangents,
                        float* outTangents, uint8_t draw, int32_t* count, uint8_t closed,
                        float step);
// The rectangle of two dragged corners (x1, y1) and (x2, y2), ordered, and
// its window form (each value + 0.5 truncated); with `zoom` the corners are
// zoomed first, with `centred` the rectangle is centred on the first
// corner. ConstrainEqualExtent first makes the second extent equal to the
// first when the modifiers hold Shift (a square, a circle).
void SetShapeRectFromCorners(float x1, float y1, float x2, float y2, ShapeRect* shape,
                             RECT* window, uint8_t zoom, uint8_t centred);
void ConstrainEqualExtent(int16_t modifiers, float x1, float y1, float x2, float y2,
                          ShapeRect* shape, RECT* window, uint8_t zoom, uint8_t centred);
// The module's second entry to ConstrainEqualExtent, the same in every
// way; and an operation that answers false. Nothing calls either.
void ConstrainEqualExtentTwin(int16_t modifiers, float x1, float y1, float x2, float y2,
                              ShapeRect* shape, RECT* window, uint8_t zoom, uint8_t centred);
uint8_t ReturnFalse();
// The span of the object's outline nearest to (x, z) in the plan: the
// nearest point and whichever of its neighbours lies nearer (the outline
// wraps at its ends, an open one too); both null when it has no points.
void FindNearestSpan(const DesignObject* object, float x, float z, ObjectSegment** first,
                     ObjectSegment** second);
// Where (x, z) lies on the span in the plan, as two points (x, z): on a
// straight span both are the foot of the perpendicular, on a curved one a
// short chord about the sample nearest to it, which gives the curve's
// direction there. Both (0, 0) when a point is missing.
void NearestPointOnSpan(const ObjectSegment* first, const ObjectSegment* second, float x, float z,
                        float* a, float* b);
// Whether the span between the two points is straight in the plan: no
// tangent in x or z between them.
bool IsPlanStraightSpan(const ObjectSegment* a, const ObjectSegment* b);

// ---- status readouts --------------------------------------------------------------

// The live values of the tools; they draw into the design's readout strip,
// and return at once without one (always, in this program).
void ShowLengthReadout(float length);
void ShowDiameterReadout(float diameter);
void ShowAngleReadout(float angle);
void ShowSizeReadout(float width, float depth, float height);
void ShowViewDistanceReadout(float distance);
void ShowAreaReadout(float width, float depth);
void ShowReadoutText(const char* text);
// A text in the design's readout strip; returns at once without one
// (always, in this program).
void ShowReadoutText2(const char* text);
void EmptyReadoutHook(DesignObject* object);
// The texts of the readout pane this program never creates: the zoom as a
// whole percentage ("150%"), and the plan scale as its paper length and
// the design length it stands for, each with its unit ("1.00\" = 3.00'").
void FormatZoomReadout(float zoom, char* text, size_t size);
void FormatScaleReadout(const DesignSettings* settings, char* text, size_t size);

// ---- the tracking cross-hair ---------------------------------------------------

// True while the current design draws the cross-hair cursor.
bool CrosshairOn();
// Removes the cross-hair when it is drawn; draws it at the snapped point
// under the cursor (the caller erases first).
void DrawTrackedPointMarker();
void DrawTrackedPointMarkerAtCursor();
// Draws the cross-hair at the snapped design point of a client point of
// the plan window and remembers it; with `eraseFirst` a drawn cross-hair is
// removed first.
void MoveTrackedPointMarker(POINT client, bool eraseFirst);

// ---- what the layers above do for the input layer --------------------------------

// The layout sheets: the layout boxes inside a marquee's rectangle (window
// units) selected with the objects. The layout sheets register it at
// start; until then no box is selected.
struct InputHooks {
    void (*selectLayoutBoxesInRect)(const RECT* rect);
};
extern InputHooks gInputHooks;

// ---- the layer's hooks ------------------------------------------------------------

// Registers what this layer does for the layers below it (the camera marker
// and the design points of plan drawing); the programs do it as they start
// (RegisterLayerHooks).
void RegisterInputHooks();

#endif
