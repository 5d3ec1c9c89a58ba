// Design model: creating, linking, walking, measuring and transforming the
// records of a design. Record types live in records.h and settings.h; the
// current design and its settings' defaults in document.h.
#ifndef SHEET_MODEL_MODEL_H
#define SHEET_MODEL_MODEL_H

#include "model/document.h"
#include "model/records.h"
#include "model/settings.h"

// ---- records, floors and view layers --------------------------------------

// Segment ids are unique within a run: every new segment, copies included,
// takes this value and increments it.
extern int32_t gNextSegmentId;
// The next element identifier of the design.
extern int32_t gNextObjectId;

// A new unlinked object with the starting values of a design object; the
// plant age and elevation come from the current design's settings. Null when
// memory runs out, without a current design, or (after telling the user)
// when the design has no settings.
DesignObject* CreateDesignObject(int16_t kind, uint8_t closed, uint8_t shown,
                                 const uint16_t* penColor, const uint16_t* fillColor,
                                 float lineWidth, int16_t lineStyle, int16_t fillPattern,
                                 const float* viewBox, ObjectSegment* firstSegment,
                                 DesignObject* firstChild, DesignObject* owner,
                                 FloorLayer* floor, void* kindData);
// A new unlinked segment with the next unique id; null when memory runs out.
ObjectSegment* NewObjectSegment(int16_t kind, uint8_t selected, uint8_t pinned,
                                float inX, float inY, float inZ,
                                float x, float y, float z,
                                float outX, float outY, float outZ,
                                float extraX, float extraY, float extraZ,
                                DesignObject* owner);
// Appends `count` ordinary points (selected, without tangents) to the
// object's outline from x, y, z triples, last to first with `backward`: the
// segments NewObjectSegment and AppendSegment would make one by one, their
// records taken in one request. False, with nothing added, when they could
// not be made.
bool AppendPlainPoints(DesignObject* object, const float* points, int32_t count, bool backward);
// True when the edge from `from` to its successor `to` is straight: the
// out-tangent of the one and the in-tangent of the other are both zero.
bool IsStraightEdge(const ObjectSegment* from, const ObjectSegment* to);
// The contour count a reader keeps for an outline of `segments` points read
// from a file: the stored count when it lies between 1 and the number of
// points (1 for an outline without points), else one contour.
int16_t ValidContourCount(int16_t stored, int32_t segments);

// Layers of the current design (gCurrentDesign).
FloorLayer* NewFloorLayer(const char* name, uint8_t shown, uint8_t editable,
                          DesignObject* firstObject);
void AppendFloorLayer(FloorLayer* layer);
FloorLayer* UnlinkFloorLayer(FloorLayer* layer);
void DeleteFloorLayer(FloorLayer* layer);
void FreeLayerObjects(FloorLayer* layer);
FloorLayer* FindFloorLayer(const char* name);
float GetFloorBaseHeight(const FloorLayer* layer);
// Appends the object to the layer's list in constant time (the layer keeps
// its last object) and returns the object that was last, or the object
// itself in an empty list.
DesignObject* AddObjectToLayer(DesignObject* object, FloorLayer* layer);
void MoveObjectToLayer(DesignObject* object, FloorLayer* layer);
void SetObjectLayerRecursive(DesignObject* object, FloorLayer* layer);
FloorLayer* GetViewLayerForCommand(int command);
FloorLayer* ActivateViewLayer(FloorLayer* layer);
void MoveAnnotationsToViewLayer(FloorLayer* floor, int command);

// True when the object is drawn in the pass of the plan mask: walls, doors
// and windows in every pass of the floor, electrical, plumbing and HVAC
// plans, every object in a pass that shares a bit with its plan mask; false
// for null.
bool IsObjectInPass(const DesignObject* object, int32_t passMask);
// ---- object lifecycle, duplicating and grouping ----------------------------

// Outline lists. AppendSegment links the segment last (or as the head of an
// empty list), makes the object its owner and returns the new segment count;
// 0 for a null argument. InsertSegment links it after `after`, or first when
// `after` is null. Both keep the object's lastSegment, so an append takes no
// walk; code that relinks a list in bulk calls ResetSegmentTail afterwards.
int32_t AppendSegment(ObjectSegment* segment, DesignObject* object);
void InsertSegment(ObjectSegment* segment, DesignObject* object, ObjectSegment* after);
void ResetSegmentTail(DesignObject* object);
// Takes the object out of the list that holds it (its floor's, its owner's
// children or parts) and returns it; prev, next and floor become null, the
// owner stays.
DesignObject* UnlinkObject(DesignObject* object);
// Frees every segment (a wall's with their side records and the objects on
// them); the object keeps an empty list.
void FreeSegmentList(DesignObject* object);
// The last point of the object's outline, and the number of its points
// counted along the list; null and 0 for null.
ObjectSegment* LastOutlinePoint(const DesignObject* object);
int32_t CountOutlinePoints(const DesignObject* object);
// Takes one segment out of the object's outline (the count drops by one)
// and frees it, a wall segment with its side records; nothing for a
// segment that is not in the outline.
void FreeObjectSegment(DesignObject* object, ObjectSegment* segment);
// A new unlinked segment owned by `owner` with every field of `from` but its
// wall side records (left null), its point moved by dx in x and dz in z and
// the given selected flag; null when memory runs out.
ObjectSegment* CopySegmentFields(const ObjectSegment* from, DesignObject* owner, float dx,
                                 float dz, uint8_t selected);
// Appends to the target a copy of every source segment, moved by offset[0]
// in x and offset[1] in z, with the given selected flag; wall side records
// are copied with their objects.
void CopySegmentList(DesignObject* source, DesignObject* target, const float* offset,
                     uint8_t selected);
// The user's Clear of one object: a wall with only some points selected loses
// the span between its two selected points (and may split in two); any other
// object is freed whole.
void DeleteDesignObject(DesignObject* object);
// Frees the object and everything it owns: segments, children, generated
// parts, kind data, name, name block, plant information.
void FreeDesignObject(DesignObject* object);
// Frees a list of objects that a record holds, not a list of the design:
// each leaves every link before it is freed, so that no living list is
// touched.
void FreeDetachedList(DesignObject* object);
// Frees the objects a door and window record holds (its model, part lists
// and trims) and leaves those links null; the record itself stays.
struct DoorWindowType;
void FreeDoorWindowObjects(DoorWindowType* record);
// Frees a roof opening's record with its generated pieces and source lists;
// nothing for null.
struct RoofOpeningType;
void FreeRoofOpeningRecord(RoofOpeningType* record);
// Gives the object and every segment of its outline the next custom texture
// id (gNextCustomTextureId, which then moves on).
void GiveNewCustomTextureId(DesignObject* object);
// After a wall's points changed: attachments whose anchor is gone, or that
// sit after the last point of an open wall, are freed; the others take the
// next point as their second anchor.
void RemoveDetachedAttachments(DesignObject* wall);
// True for null, for objects that are not walls and for walls whose every
// point is selected.
bool IsWholeWallSelected(DesignObject* object);
// The two selected points of a wall (exactly two); false, after telling the
// user, when an attachment sits on the span between them.
bool FindSelectedWallSpan(DesignObject* wall, ObjectSegment** first, ObjectSegment** second);
bool HasAttachmentOnSpan(DesignObject* wall, ObjectSegment* first, ObjectSegment* second);
// The centre of the object's view box; nothing is written for null.
void GetObjectCentre(DesignObject* object, float* x, float* y);
// The n-th (from 1) top-level object with a selected segment over the
// current design's layers; null when there are fewer.
DesignObject* FindSelectedObjectByIndex(int n);
void FreeSegmentAttachments(DesignObject* wall, ObjectSegment* segment);
// Frees a wall side record with the objects on it; nothing for null.
struct WallSideRecord;
void FreeWallSideRecord(WallSideRecord* side);

// The command that chooses what DuplicateObject does besides copying.
enum : int {
    kDuplicateCopy = 5006,              // copies not selected, children copied
    kDuplicateMirrorHorizontal = 5008,  // copies selected, then mirrored horizontally
    kDuplicateMirrorVertical = 5138,    // copies selected, then mirrored vertically
    kDuplicateWithoutChildren = 5329,   // copies selected, children not copied
};

// The group the group command is filling.
extern DesignObject* gPendingGroup;

// A deep copy with every point moved by the offset (dx, dz; null for none).
// The copy is linked after `after` (before its former successor), or as the
// first child of `newOwner`, or, with addToFloor, last on the source's floor;
// otherwise it is in no list.
DesignObject* DuplicateObject(DesignObject* source, DesignObject* newOwner, DesignObject* after,
                              const float* offset, uint8_t addToFloor, int command);
// Gives the copy its own copy of the source's kind data (and of a text's
// font block, a photo's image name).
void CopyObjectKindData(DesignObject* source, DesignObject* copy);
// Releases the object's kind data and what it owns.
void FreeObjectKindData(DesignObject* object);
// The object itself when it has no owner, else the last owner up the chain.
DesignObject* FindOutermostOwner(DesignObject* object);
// A group member or a group; not a wall with attachments or an attachment.
bool IsGroupedObject(const DesignObject* object);
// Moves the object to the end of gPendingGroup's members; returns the group.
DesignObject* AddToPendingGroup(DesignObject* object);
// Frees the group (kind 1000) and puts its members last on its floor,
// deselected, with their boxes recomputed.
void Ungroup(DesignObject* object);

// ---- extents, traversals, hit-testing and selection -----------------------

// Boxes. A view box is four floats top, left, bottom, right in the plan
// window's logical coordinates; a world box six floats min y, x, z, max y,
// x, z. Empty boxes hold +32000 minima and -32000 maxima and keep them when
// a walk finds nothing. The walkers grow the box they are given.
void SetEmptyViewBox(float* box);
void SetEmptyBox3D(float* box);

// While set, the view walkers of a floor measure only the layout sheet's
// objects (identifier -1).
extern uint8_t gMeasureSheetOnly;

void GrowViewBoxByPoint(float x, float y, float z, float* box);
void GrowViewBoxByCurve(ObjectSegment* p, ObjectSegment* q, float* box, uint8_t penMargin,
                        float halfX, float halfY);
void GrowViewBoxByOutline(DesignObject* object, uint8_t selectedOnly, float* box,
                          uint8_t pointsOnly, uint8_t penMargin);
void MeasureObjectView(DesignObject* object, uint8_t selectedOnly, float* box,
                       uint8_t pointsOnly, uint8_t penMargin);
// One floor's view walk: every object of a shown floor that the sheet filter
// lets pass is measured by `measure` (the outline or the stored-box form).
typedef void (*ViewMeasure)(DesignObject* object, uint8_t selectedOnly, float* box,
                            uint8_t flag, uint8_t penMargin);
void MeasureLayerViewWith(ViewMeasure measure, FloorLayer* floor, uint8_t selectedOnly,
                          float* box, uint8_t flag, uint8_t penMargin);
void MeasureLayerView(FloorLayer* floor, uint8_t selectedOnly, float* box, uint8_t pointsOnly,
                      uint8_t penMargin);
void MeasureAllLayersView(FloorLayer* firstFloor, uint8_t selectedOnly, float* box,
                          uint8_t pointsOnly, uint8_t penMargin);
// From the stored world boxes (fast, no outline walk).
void GrowViewBoxByObjectBox(DesignObject* object, uint8_t selectedOnly, float* box,
                            uint8_t passOn, uint8_t penMargin);
void MeasureLayerViewFast(FloorLayer* floor, uint8_t selectedOnly, float* box, uint8_t passOn,
                          uint8_t penMargin);
void MeasureAllLayersViewFast(FloorLayer* firstFloor, uint8_t selectedOnly, float* box,
                              uint8_t passOn, uint8_t penMargin);

void GrowBox3DByPoint(float x, float y, float z, float* box);
void GrowBox3DByCurve(ObjectSegment* p, ObjectSegment* q, float* box);
void GrowBox3DByOutline(DesignObject* object, uint8_t selectedOnly, float* box,
                        uint8_t pointsOnly);
void MeasureObject3D(DesignObject* object, uint8_t selectedOnly, float* box, uint8_t pointsOnly);
// One floor's 3D walk: every object of a shown floor is measured by
// `measure` (the outline, derived-roof or stored-box form).
typedef void (*Box3DMeasure)(DesignObject* object, uint8_t selectedOnly, float* box,
                             uint8_t flag);
void MeasureLayer3DWith(Box3DMeasure measure, FloorLayer* floor, uint8_t selectedOnly,
                        float* box, uint8_t flag);
void MeasureLayer3D(FloorLayer* floor, uint8_t selectedOnly, float* box, uint8_t pointsOnly);
void MeasureAllLayers3D(FloorLayer* firstFloor, uint8_t selectedOnly, float* box,
                        uint8_t pointsOnly);
// As above, but roofs are measured by their derived roof planes.
void MeasureObject3DDerived(DesignObject* object, uint8_t selectedOnly, float* box,
                            uint8_t pointsOnly);
void MeasureLayer3DDerived(FloorLayer* floor, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly);
void MeasureAllLayers3DDerived(FloorLayer* firstFloor, uint8_t selectedOnly, float* box,
                               uint8_t pointsOnly);
void GrowBox3DByObjectBox(DesignObject* object, uint8_t selectedOnly, float* box,
                          uint8_t passOn);
void MeasureLayer3DFast(FloorLayer* floor, uint8_t selectedOnly, float* box, uint8_t passOn);
void MeasureAllLayers3DFast(FloorLayer* firstFloor, uint8_t selectedOnly, float* box,
                            uint8_t passOn);

// Recompute both boxes of an object (the Ex form applies the two flags to
// the view box only), and of the top-level groups of a floor or all floors.
void UpdateObjectBounds(DesignObject* object);
void UpdateObjectBoundsEx(DesignObject* object, uint8_t selectedOnly, uint8_t pointsOnly);
void UpdateFloorGroupBounds(FloorLayer* floor, uint8_t selectedOnly, uint8_t pointsOnly,
                            uint8_t selectedGroupsOnly);
void UpdateAllGroupBounds(FloorLayer* firstFloor, uint8_t selectedOnly, uint8_t pointsOnly,
                          uint8_t selectedGroupsOnly);
// Moves the (selected) objects of every floor onto the centre of the lot and
// stores their new view box in `box` (four floats), which it returns; the
// box is all zero when there is no design, plan window, settings or floor.
float* CentreOnLot(uint8_t selectedOnly, float* box);
float* CentreFloorOnLot(FloorLayer* floor, uint8_t selectedOnly, float* box);

// Hit-testing. The caller clears the record, stores x, y (view
// coordinates) and callerValue, tests, and stores the result in `hit`.
struct HitRecord {
    uint8_t hit;
    int32_t x, y;
    int16_t callerValue;         // kept for the caller; never read here
    uint8_t pointHit;            // a point, or a whole object of a whole-object kind
    uint8_t edgeHit;
    uint8_t fillHit;             // inside the fill of a CAD shape
    uint8_t cornerHit;           // a corner of a selected object's world box
    int16_t corner;              // 1..8
    ObjectSegment* segmentA;
    ObjectSegment* segmentB;
    float samplePrev[3];         // view x, y, depth of the samples around an edge hit
    float sampleNext[3];
    float tPrev, tNext;
    DesignObject* object;        // the hit object (the child itself for a child)
    float worldPoint[3];
};

extern HitRecord gHitRecord;
// Which hit within one floor is reported (1 the topmost).
extern int16_t gHitOrdinal;

// `kinds` (kindCount entries) limits the objects tested themselves; their
// children are still visited. growX and growY are the pen grow amounts as
// zero or negative numbers.
uint8_t HitTestAllLayers(FloorLayer* firstFloor, HitRecord* record, uint8_t selectedOnly,
                         const int16_t* kinds, int kindCount);
uint8_t HitTestLayer(FloorLayer* floor, HitRecord* record, uint8_t selectedOnly,
                     const int16_t* kinds, int kindCount);
uint8_t HitTestObject(DesignObject* object, HitRecord* record, uint8_t selectedOnly,
                      const int16_t* kinds, int kindCount);
uint8_t HitTestOutline(DesignObject* object, HitRecord* record);
uint8_t HitTestEdge(DesignObject* object, ObjectSegment* segmentA, ObjectSegment* segmentB,
                    HitRecord* record, int growX, int growY);
uint8_t HitTestEdgeLine(ObjectSegment* segmentA, ObjectSegment* segmentB, HitRecord* record,
                        int growX, int growY);
uint8_t HitTestVertex(ObjectSegment* segment, HitRecord* record, int growX, int growY);
uint8_t HitTestBoxCorner(float x, float y, float z, HitRecord* record);

// Selection lives in the segments. SelectionMode: 1 select, 2 deselect,
// 3 toggle, 4 make selectable, 5 deselect and make unselectable, 6 nothing,
// 7 pin, 8 unpin; any other code of 3 or less selects. A redraw flag of 0
// changes the flags without drawing.
typedef int8_t SelectionMode;

void SetObjectSelected(DesignObject* object, SelectionMode mode, uint8_t redraw);
void ApplySelectionLayer(FloorLayer* floor, SelectionMode mode, uint8_t redraw);
void ApplySelectionAllLayers(FloorLayer* firstFloor, SelectionMode mode, uint8_t redraw);
// The visible forms touch only objects of the shown plans that belong to the
// layout sheet.
void ApplySelectionVisibleObject(DesignObject* object, SelectionMode mode, uint8_t redraw,
                                 int32_t planMask);
void ApplySelectionVisibleLayer(FloorLayer* floor, SelectionMode mode, uint8_t redraw);
void ApplySelectionVisible(FloorLayer* firstFloor, SelectionMode mode, uint8_t redraw);

uint8_t SetObjectSelectionState(DesignObject* object, SelectionMode mode);
uint8_t ApplyObjectHandleMode(DesignObject* object, SelectionMode mode);
void ApplySegmentSelection(DesignObject* object, SelectionMode mode, uint8_t redraw);
void ApplySegmentSelectionVisible(DesignObject* object, SelectionMode mode, uint8_t redraw,
                                  int32_t planMask);
void SetSegmentSelected(ObjectSegment* segment, SelectionMode mode, uint8_t redraw);
void ApplySegmentHandleMode(ObjectSegment* segment, SelectionMode mode, uint8_t redraw);
void SetSegmentsSelected(DesignObject* object, uint8_t flag);
void SetSegmentsSelectable(DesignObject* object, uint8_t flag);
void SetSegmentsPinned(DesignObject* object, uint8_t flag);

void SelectHitSegment(ObjectSegment* segment, DesignObject* object, SelectionMode mode,
                      uint8_t redraw);
void SelectHitEdge(ObjectSegment* segmentA, ObjectSegment* segmentB, DesignObject* object,
                   SelectionMode mode, uint8_t redraw);
// Marquee selection; the rectangle is in view coordinates.
void SelectInRectAllLayers(FloorLayer* firstFloor, const RECT* rect, SelectionMode mode,
                           uint8_t redraw);
void SelectInRectLayer(FloorLayer* floor, const RECT* rect, SelectionMode mode, uint8_t redraw);

bool IsAnySegmentSelected(const DesignObject* object);
bool AreAllSegmentsSelected(const DesignObject* object);
bool IsAnyPartSelected(const DesignObject* object);
bool HasSelectedSegment(const DesignObject* object);
bool HasUnselectableSegment(const DesignObject* object);
bool HasPinnedSegment(const DesignObject* object);
// True when selection works on single segments of the object with the tool.
bool IsSegmentEditable(int tool, const DesignObject* object);

// The drawing style and the elevation of the selection, started from the
// settings before the selected objects are merged into them.
void FillStyleChangeFromSettings(const DesignSettings* settings, StyleChange* record);
void MergeObjectStyle(uint8_t active, StyleChange* record, const DesignObject* object);
void FillElevationFromSettings(const DesignSettings* settings, MergedElevation* record);
void MergeObjectElevation(MergedElevation* record, DesignObject* object);
void ShowMergedElevation(MergedElevation* record);
void RedrawPatternStrip(const void* any);
// Redraws the frame window with all its children (the panes and strips
// among them) when a design is open.
void RedrawMainWindow();
// Marquee selection of single points; nothing invokes these.
void SelectSegmentsInRect(DesignObject* object, const RECT* rect, SelectionMode mode,
                          uint8_t redraw);
uint8_t SelectSegmentIfInRect(ObjectSegment* segment, DesignObject* object, const RECT* rect,
                              SelectionMode mode, uint8_t redraw);
// Moves the selection of the current design so that one corner of its
// view box lies on the grid: 5140 top left, 5141 top right, 5142 bottom
// left, 5143 bottom right (the commands themselves stay inert). Nothing
// without a design with settings, a selection, a grid or for another
// command.
void SnapSelectionToGrid(int command);

// Turns the redraw of the edit windows of the object's text boxes (kind 200,
// children included) on or off by the shown flag of its floor. The hook of
// the view-layer activation does nothing.
void SetTextBoxRedraw(DesignObject* object);
void TextBoxRedrawHook();

// The move, resize and rotate request of the per-object commands: 16 floats.
struct TransformRecord {
    float move[3];          // dx, dy, dz
    float scale[3];         // sx, sy, sz
    float angle;            // radians
    float centre[3];        // fixed point of scaling, pivot of rotation
    float handleStart[3];
    float handleNow[3];
};
static_assert(sizeof(TransformRecord) == 16 * sizeof(float), "TransformRecord is 16 floats");

// Per-object commands over the shown floors from `firstLayer` on, or over
// one floor; `value` carries a number or a reference such as a
// TransformRecord.
void ApplyCommandToAllObjects(FloorLayer* firstLayer, uint8_t selectedOnly, int32_t code,
                              intptr_t value);
void ApplyCommandToFloorObjects(FloorLayer* layer, uint8_t selectedOnly, int32_t code,
                                intptr_t value);
// Per-object commands over the selected objects of the shown floors from
// `firstLayer` on, or of one floor.
void ApplyCommandToSelection(FloorLayer* firstLayer, int32_t code, intptr_t value);
void ApplyCommandToFloorSelection(FloorLayer* layer, int32_t code, intptr_t value);
// Set by the group count (code 2001) when an object holds more than 25
// groups; the selected objects counted by code 2000.
extern uint8_t gTooManyGroups;
extern int32_t gSelectionCounter;

// ---- texture coordinates and object transforms ---------------------------

// The two texture passes, run after every change of an outline. The planar
// pass projects the outline onto the coordinate plane that suits its first
// contour (textureAxis 1 x-y, 2 x-z, 3 z-y), stores each point's u and v in
// 0..1 and the extent in textureExtentsA and B (min v, min u, max v, max u).
// The path pass stores, for objects of two or more contours, each point's
// distance along its contour in scaleU and the contour's length in scaleV.
void ComputePlanarTextureCoords(DesignObject* object);
void ComputePathTextureCoords(DesignObject* object);
// The planar pass's choice of plane for an outline of the kind whose first
// contour spans dx, dy and dz (for a kind that is measured turned, its
// turned extent), and a point's texture coordinate at `at` along an extent
// from `low` of length `span` (0 taken as 1), clamped into 0..1.
int16_t PlanarTextureAxis(int16_t kind, float dx, float dy, float dz);
inline float PlanarTextureValue(float at, float low, float span)
{
    const float t = (at - low) / (span == 0.0f ? 1.0f : span);
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    return t;
}
// Stores the planar pass's plane `axis` and the extent of lo..hi in that
// plane (textureAxis, textureExtentsA and B), and gives the coordinates
// (0 x, 1 y, 2 z) that u and v are taken from.
void StorePlanarExtents(DesignObject* object, int16_t axis, const float lo[3], const float hi[3],
                        int* cu, int* cv);
// The length of the first contour, or of the third when `third` is set and
// the object has exactly three; a closed object's first contour includes its
// closing span. The To form sums the first k spans (the whole contour from
// k = n - 1 on); 0 for k = 0.
float MeasureContourLength(DesignObject* object, uint8_t third);
float MeasureContourLengthTo(DesignObject* object, int32_t k, uint8_t third);
// The 3D length of the curved span from P to Q, sampled at the curve steps.
float MeasureCurvedSpan(ObjectSegment* p, ObjectSegment* q);

// Transforms change two coordinates of a point, its in-tangent and its
// out-tangent, chosen by the view orientation of the current design's
// settings: 1 (x, y), 2 (x, z), 3 (z, y); any other value leaves every
// segment alone. The "Selected" operations change only segments that are
// selected and not pinned. Points turn and scale about the centre, tangents
// (when not zero in the view pair) about the origin. Every whole-object
// operation but RotateObjectAbout then recomputes both boxes, runs the two
// texture passes and marks the surfaces stale; move, mirror and rotate also
// rebuild the terrain grid for topography and lot slopes.
void MoveSelectedSegments(DesignObject* object, const TransformRecord* record);
void MoveAllSegments(DesignObject* object, const TransformRecord* record);
// Command 5363 negates the first coordinate of the view pair, any other the
// second; a wall's two sides change places.
void MirrorObject(DesignObject* object, int32_t command);
void ResizeSelectedSegments(DesignObject* object, const TransformRecord* record);
// Stretches the points so that handleStart goes to handleNow while the
// centre (the corner opposite the handle) stays put.
void ResizeByHandle(DesignObject* object, const TransformRecord* record);
void RotateSelectedSegments(DesignObject* object, const TransformRecord* record);
void RotateAllSegments(DesignObject* object, const TransformRecord* record);
// Turns every point in the plan pair (x, z) about (cx, cz), whatever the
// view orientation; only the boxes are recomputed.
void RotateObjectAbout(DesignObject* object, const TransformRecord* record);

// The state of a move, resize or rotate gesture that the plan drawing hands
// to the previews: 11 floats.
struct DragRecord {
    float start[3];
    float current[3];
    float reference[3];     // fixed corner of a resize, pivot of a rotation
    float startAngle;       // radians
    float currentAngle;
};
static_assert(sizeof(DragRecord) == 11 * sizeof(float), "DragRecord is 11 floats");

// Preview flags: the drawing picks the preview by the first four; the
// previews read the last two.
enum : uint32_t {
    kPreviewMove = 0x10,
    kPreviewResize = 0x20,
    kPreviewHandleResize = 0x40,
    kPreviewRotate = 0x80,
    kPreviewSelectedOnly = 0x100,  // change only selected, unpinned segments
    kPreviewConstrain = 0x200,     // keep the larger move component; equal factors
};

// Previews of one point of a copy that the drawing owns; nothing is
// refreshed, and nothing happens without a current design with settings.
void DragSegmentPoint(ObjectSegment* segment, uint32_t flags, const DragRecord* drag);
void DragSegmentResize(ObjectSegment* segment, uint32_t flags, const DragRecord* drag);
void DragHandleResize(ObjectSegment* segment, uint32_t flags, const DragRecord* drag);
void DragSegmentRotate(ObjectSegment* segment, uint32_t flags, const DragRecord* drag);

// Arithmetic on one coordinate pair; the in-out forms do nothing for a null
// pointer.
void OffsetPoint2D(float* u, float* v, float du, float dv);
float ComputeDelta(float a, float b);
void ScalePointAbout(float* u, float* v, float cu, float cv, float fu, float fv);
// (b - c) / (a - c); 1.0 when a - c is 0.
float ComputeScaleRatio(float a, float b, float c);
// The handle stretch of (u, v): handle start (a, b), handle now (c, d),
// fixed corner (e, f).
void StretchPoint(float a, float b, float c, float d, float* u, float* v, float e, float f);
// Counterclockwise on a screen whose v grows downward.
void RotatePointAbout(float* u, float* v, float cu, float cv, float angle);
// b - a, each first reduced by 2 pi when greater than pi.
float ComputeAngleDelta(float a, float b);

// For each object along the next chain: select it, transform its selected
// segments, deselect it. MirrorObjectsInList mirrors without selecting.
void MoveObjectsInList(DesignObject* first, const TransformRecord* record);
void RotateObjectsInList(DesignObject* first, const TransformRecord* record);
void MirrorSelectedInList(DesignObject* first, uint8_t horizontal);
void NudgeObjectsInList(DesignObject* first, float distance, int32_t direction);
void MirrorObjectsInList(DesignObject* first, int32_t command);

// ---- outline edits: curves, offsets and contours -------------------------

// Edits of one object's outline. The view pair is that of the transforms:
// orientation 1 (x, y), 2 (x, z), 3 (z, y); for any other orientation the
// view-pair edits leave the points alone.

// Curved spans become straight pieces at the design's curve steps (at least
// two pieces a span); the inserted points are of segment kind 9. The span
// form returns 0 when memory ran out (the span is then left part done).
void FlattenCurvedSegments(DesignObject* object);
int FlattenCurvedSpan(DesignObject* object, ObjectSegment* p, ObjectSegment* q);
// Each point's two tangents become the smoothing tension / 10 times the
// vector from its predecessor to its successor, in the view pair; the ends
// of an open outline keep theirs.
void SmoothObjectOutline(DesignObject* object);
void ClearOutlineTangents(DesignObject* object);
// For property lines, edgings, ground fills, staircases and railings;
// any other object is deselected with redraw.
void SmoothIfPathKind(DesignObject* object);
void StraightenIfPathKind(DesignObject* object);

// The outline becomes open and ends with a copy of its first point (a
// wall's copy carries no side records).
void OpenClosedOutline(DesignObject* object);
// Relinks the first n segments of a chain in reverse order and returns the
// new head; the old first ends the chain (next null) and the segment that
// followed the n-th is left to the caller.
ObjectSegment* ReverseSegmentChain(ObjectSegment* first, int32_t n);
// Reverses the points of every contour, contours kept in their order; only
// kinds 3, 8, 9, 10, 11, 12, 19 and 158.
void ReverseObjectContours(DesignObject* object);
// +1 when the inside of the first contour lies left of its first edge as
// seen on the screen, -1 when it does not; 0 without settings.
int FindInteriorSide(DesignObject* object);
// The same for an outline not yet made: n points of three floats each, as
// the first contour of an object.
int FindPointsInteriorSide(const float* points, int32_t n);
// True when the inside lies to the left; with repair a contour found the
// other way round is reversed (and false is still returned).
bool EnsureContourDirection(DesignObject* object, uint8_t repair);
// facing := -1 or +1 by the orientation of the first three points in the
// current view camera, children included; a wall works on its derived
// outline object.
void SetContourFacing(DesignObject* object);
// The facing SetContourFacing gives an outline whose first three points
// are these.
int16_t FacingOfPoints(const float* first, const float* second, const float* third);
// SetContourFacing for every top-level object of every shown floor, judged
// from a fixed camera (tilt 20, turn 330); the view camera is restored.
void SetFacingAllLayers(FloorLayer* firstFloor);

// Offsets work in the plan pair (x, z) whatever the view orientation.
enum : int16_t {
    kOffsetSideLeft = 7,    // left of the direction of travel as seen in the plan
    kOffsetSideRight = 8,
};
// The offset line of the edge P -> Q at `distance` to the side of the sign
// (+1 left, -1 right): start and end are three floats, both at P's height.
void OffsetEdge(const ObjectSegment* p, const ObjectSegment* q, float sign, float distance,
                float* start, float* end);
// The points of CreateOffsetOutline without an object: `count` points of
// three floats each (x, y, z) in, as many out in `offset`, each corner where
// the offset lines of its two edges meet. False (nothing written) without
// settings or for fewer than two points.
bool OffsetOutlinePoints(const float* points, int32_t count, bool closed, int16_t side,
                         float distance, float* offset);
// A new outline of the source's kind and style, one selected point per
// source point, at `distance` (page units) to the side; with addToFloor
// linked last on the source's floor. Null without settings, for fewer than
// two points, or when memory runs out.
DesignObject* CreateOffsetOutline(DesignObject* object, int16_t side, float distance,
                                  uint8_t addToFloor);
DesignObject* CreateSideOffsetPath(DesignObject* object, int16_t side, float distance);
// For an open (closed) outline only: the distance is a design length.
DesignObject* OffsetOpenOutline(DesignObject* object, float distance, int16_t side);
DesignObject* OffsetClosedOutline(DesignObject* object, float distance, int16_t side);
// One closed band `width` (a design length) wide around the path, placed by
// the object's alignment: 0 centred (the source is freed and replaced by the
// band), 1 to the left and 2 to the right of the path (the source itself
// becomes the band). Callers use the returned object.
DesignObject* CreateAlignedOffsetPaths(DesignObject* object, float width, uint8_t addToFloor);

// The centre (u, v of the view pair) about which MirrorSelectedSegments
// mirrors the selected points; the caller sets it before mirroring.
extern float gMirrorCentre[2];
// Mirrors the selected points and their tangents (horizontally: u about
// the centre's u; else v about its v); both boxes are recomputed.
void MirrorSelectedSegments(DesignObject* object, uint8_t horizontal);
// Every object of the list (through its next links) mirrored whole: its
// points selected, MirrorSelectedSegments in the direction, deselected. The
// points are marked directly, so that it works on generated pieces before
// any plan window exists.
void ApplyKindOpToList(DesignObject* first, uint8_t direction);
// Moves the selected points by the distance in the view pair: direction
// 0 up (v -), 1 left (u -), 2 down (v +), 3 right (u +).
void NudgeSelectedSegments(DesignObject* object, float distance, int32_t direction);
// Exchange two coordinates of each segment's point and tangents.
void SwapSegmentsYZ(DesignObject* object);
void SwapSegmentsXZ(DesignObject* object);
// A profile drawn in x and y is laid into the plan: z takes y, y becomes 0.
void FlattenObjectToPlan(DesignObject* object, uint8_t withChildren);
// A single contour gains a copy of itself moved by `distance` across the
// view as its second contour.
void ExtrudeOutline(DesignObject* object, float distance);
// The request of a revolution: the gesture's reference point is the axis,
// its start angle the first angle; then the sweep in radians.
struct RevolveRecord {
    DragRecord drag;
    float sweep;
};
static_assert(sizeof(RevolveRecord) == 12 * sizeof(float), "RevolveRecord is 12 floats");
// A single contour is swept about the axis in steps of at most 90 degrees,
// one turned copy of it per step; the record's current angle is left at the
// last step.
void RevolveOutline(DesignObject* object, RevolveRecord* record);
// CAD shapes of line style 1..9: the line width of new shapes.
void ResetShapeLineWidth(DesignObject* object);
// Closed CAD shapes of line style 1..4 or 7..9: the fill pattern.
void SetShapeFillPattern(DesignObject* object, int16_t pattern);

// ---- per-object commands and object constructors -------------------------

// Object command codes that no menu carries; the others are CommandIds
// (ui/commands.h) and the duplicate modes above.
enum : int32_t {
    kObjCountSelected = 2000,     // raises gSelectionCounter per selected object
    kObjCountGroups = 2001,       // raises gTooManyGroups above 25 groups in one object
    kObjMoveSelection = 6000,     // TransformRecord
    kObjResizeSelection = 6001,   // TransformRecord
    kObjStretchByHandle = 6002,   // TransformRecord
    kObjRotateSelection = 6003,   // TransformRecord
    kObjExtrude = 6004,           // 17 floats: the distance is the 17th
    kObjRevolve = 6005,           // RevolveRecord
    kObjZoomChanged = 7001,       // tells objects that the zoom changed
    kObjFillPattern = 8000,       // pattern number
    kObjSelect = 8001,
    kObjDimensionValue1 = 8003,   // number: the value record's first int16
    kObjDimensionValue2 = 8004,   // number: its second int16
    kObjDimensionValue3 = 8005,   // number: the byte after them
    kObjMergeStyle = 8006,        // DesignSettings
    kObjMergeElevation = 8007,    // DesignSettings
};

// The elevation of the set-elevation command (5324), in feet.
extern float gElevationValue;
// Set by the float-above-topography command (5326) when a wall or cabinet
// was asked to float.
extern uint8_t gCannotFloat;

// One command on one object and then on each of its children (the walks
// above call it for every object that passes their filter).
void ApplyCommandToObject(DesignObject* object, uint8_t selectedOnly, int32_t code,
                          intptr_t value);
// One command of the selection on one top-level object.
void ApplyCommandToSelectedObject(DesignObject* object, int32_t code, intptr_t value);
// Moves the object to the floor above (5168, 5170) or below (5169, 5171) the
// working floor, shifting its outermost owner's elevation by the floor
// height, and deselects it; without such a floor it stays where it is.
void MoveToAdjacentFloor(DesignObject* object, int32_t code);
void ShiftElevationToAdjacentFloor(DesignObject* object, int32_t code);

// The object factory. Shapes with a "current style" byte take the pen and
// fill colours, line width and style of new CAD shapes from the current
// design's settings and gCurrentFillPattern; without the byte (or without
// settings) white pen, black fill, width 1, style 6, pattern 0. Points are
// x, y (height), z; arrays hold count x, y, z triples. Each returns the new
// object or null when it builds nothing.
DesignObject* CreatePolygonObject(const float* points, const float* second,
                                  const float* inTangents, const float* outTangents,
                                  const float* secondIn, const float* secondOut, int32_t count,
                                  FloorLayer* floor, uint8_t currentStyle, int16_t kind,
                                  uint8_t closed, uint8_t addToFloor);
DesignObject* CreateClosedPolygon(const float* points, const float* second,
                                  const float* inTangents, const float* outTangents,
                                  const float* secondIn, const float* secondOut, int32_t count,
                                  FloorLayer* floor, uint8_t currentStyle);
DesignObject* CreateOpenPolyline(const float* points, const float* second,
                                 const float* inTangents, const float* outTangents,
                                 const float* secondIn, const float* secondOut, int32_t count,
                                 FloorLayer* floor, uint8_t currentStyle);
// A generated piece: the closed polygon CreateClosedPolygon makes of the
// points (with `second` a prism of two contours) without tangents, in the
// default style, but on no floor's list (its floor null) and with its
// boxes not yet measured: the rebuilds turn most pieces into place first
// and measure them once there. The contours run as on a floor, the facing
// and both texture passes are done.
DesignObject* CreateClosedPiece(const float* points, const float* second, int32_t count,
                                FloorLayer* floor);
// What the points of a piece take on both of their sides.
struct PieceSet {
    MaterialCode material;
    uint16_t colour[3];
    int16_t scales[2];
};
// Every point of the object takes the set on both sides.
void ApplyPieceSet(DesignObject* piece, const PieceSet& set);
// A piece finished as the stair and railing members are: CreateClosedPiece,
// then both boxes as UpdateObjectBounds measures them, then ApplyPieceSet.
// The rebuilds make such pieces by the tens of thousands: the facing, the
// texture values, the boxes and the sides are worked out from the points
// given and written in one walk over the new points, instead of a walk
// each over them, with the same results bit for bit (outlines of more
// than 32 points a contour go pass by pass).
DesignObject* CreateFinishedPiece(const float* points, const float* second, int32_t count,
                                  FloorLayer* floor, const PieceSet& set);
// A copy of the object with a second contour moved by (-dx, 0, -dz) that
// keeps its kind and owner; the object is freed. The caller links the copy
// where the object was.
DesignObject* RecreateAsPolygon(DesignObject* object, float dx, float dz);
// A plant of the texture number standing at the origin of the floor.
DesignObject* CreatePlantObject(FloorLayer* floor, uint8_t currentStyle, int32_t textureNumber);
DesignObject* CreatePlantFromImage(FloorLayer* floor, uint8_t currentStyle, const char* imagePath);
// CAD shapes in the x, y plane of their two corners.
DesignObject* CreateRectangleObject(float x1, float y1, float x2, float y2, FloorLayer* floor,
                                    uint8_t currentStyle);
// Null for a box of zero width or height.
DesignObject* CreateCircleObject(float x1, float y1, float x2, float y2, FloorLayer* floor,
                                 uint8_t currentStyle);
DesignObject* CreateLineObject(float x1, float y1, float x2, float y2, FloorLayer* floor,
                               uint8_t currentStyle);
// A regular polygon of `sides` corners (3 or more) whose last corner lies on
// (px, py).
DesignObject* CreateMultigonObject(float cx, float cy, float px, float py, FloorLayer* floor,
                                   int16_t sides, uint8_t currentStyle, float z);
// Built point by point: phase 1 makes the object with its first point, 2
// adds a point, 3 ends it selected (a curve is then smoothed: smoothing 1
// or 2 in the view pair, 3 in the plan pair).
DesignObject* CreatePolylineObject(DesignObject* object, float x, float y, float z,
                                   FloorLayer* floor, int16_t phase, uint8_t currentStyle);
DesignObject* CreateCurveObject(DesignObject* object, float x, float y, float z,
                                FloorLayer* floor, int16_t phase, uint8_t currentStyle,
                                int16_t smoothing);
// The arc of the circle in the box from `start` through `sweep` degrees,
// with its centre as the last point; null for a box of zero width or height.
DesignObject* CreateArcObject(float x1, float y1, float x2, float y2, float start, float sweep,
                              FloorLayer* floor, uint8_t currentStyle);
// An unlinked arc at depth z in pieces of at most `largestPiece` degrees,
// laid into the plane of `axes` (2 y and z exchanged, 3 x and z).
DesignObject* CreateFreeArc(float x1, float y1, float x2, float y2, float start, float sweep,
                            float z, int16_t axes, float largestPiece);
DesignObject* CreateFreeArc90(float x1, float y1, float x2, float y2, float start, float sweep,
                              float z, int16_t axes);
// Dimensions, linked to the floor with the working plans.
DesignObject* CreateOffsetDimension(float x1, float y1, float x2, float y2, float px, float py,
                                    FloorLayer* floor);
DesignObject* CreateLengthDimension(float x1, float z1, float x2, float z2, float xo, float zo,
                                    FloorLayer* floor, uint8_t alongZ);
DesignObject* CreateDiameterDimension(float x1, float z1, float x2, float z2, FloorLayer* floor);
DesignObject* CreateLeaderDimension(float x1, float z1, float x2, float z2, float x3, float z3,
                                    FloorLayer* floor);
DesignObject* CreateThreePointDimension(float x1, float z1, float x2, float z2, float x3,
                                        float z3, float x4, float z4, float x5, float z5,
                                        FloorLayer* floor);
// A text box (kind 200) around the rectangle, holding its edit window.
DesignObject* CreateTextBoxObject(const RECT* rect, HWND edit, FloorLayer* floor);
// A picture object (kind 302) that owns the metafile record.
struct MetafileRecord;
DesignObject* CreateMetafileObject(float x1, float y1, float x2, float y2, FloorLayer* floor,
                                   MetafileRecord* kindData);
// The value box of a host object and what it was built with.
struct ValueBoxResult {
    int32_t displayFlags;
    DesignObject* box;            // null when nothing was built
    int16_t dimensionValue;
    int16_t lengthPrecision;
};
ValueBoxResult CreateValueBox(DesignObject* host, float x, float y, uint8_t create);
// Makes the two objects one group: the selection becomes just the two, and
// they are grouped unless some object already holds too many groups.
void GroupObjectPair(DesignObject* first, DesignObject* second);

// ---- geometry and curve math, projection, vertex arrays -------------------

#include "model/mesh.h"

// Angles are radians; an angle a is the direction (cos a, -sin a) because the
// second coordinate grows downward on the screen. Lines are held in slope form.
const float kVerticalSlope = 1234567.0f;   // slope of a vertical line
const float kNoIntersection = 32000.0f;    // both coordinates when lines do not meet

float Distance2D(float x1, float y1, float x2, float y2);
float Distance3D(float x1, float y1, float z1, float x2, float y2, float z2);
float DistanceAndAngle(float x1, float y1, float x2, float y2, float* length);
void PolarOffset(float angle, float length, float* du, float* dv);
int16_t RadiansToCompassDegrees(float angle, int16_t* degrees);
int TestPolygonOrientation(DesignObject* object);
float LineSlope(float x1, float y1, float x2, float y2);
float LineSlopeRounded(float x1, float y1, float x2, float y2);
float LineIntercept(float x, float y, float slope);
void IntersectLines(float x1, float y1, float x2, float y2,
                    float x3, float y3, float x4, float y4, float* x, float* y);
void IntersectLinesRounded(float x1, float y1, float x2, float y2,
                           float x3, float y3, float x4, float y4, float* x, float* y);
void ProjectPointOnLine(float x1, float y1, float x2, float y2,
                        float px, float py, float* x, float* y);
void ProjectPointOnLineRounded(float x1, float y1, float x2, float y2,
                               float px, float py, float* x, float* y);

// Cubic Hermite spans and bicubic patches. Matrices are 16 floats, row order.
int CurveStepCount();
void ComputeCubicCoefficients(float p0, float t0, float p1, float t1,
                              float* a3, float* a2, float* a1, float* a0);
void ComputeCubicCoefficientsPQ(float p0, float p1, float t0, float t1,
                                float* a3, float* a2, float* a1, float* a0);
float EvaluateCubic(float a3, float a2, float a1, float a0, float t, float t2, float t3);
float EvaluateCubicSlope(float a3, float a2, float a1, float t, float t2);
void ScaledDifference(float a, float b, float k, float* out);
void ArcToCubicTangents(float angle, float radius,
                        float* p0x, float* t0x, float* t1x, float* p1x,
                        float* p0y, float* t0y, float* t1y, float* p1y);
void EvaluateCurvedSegment(ObjectSegment* p, ObjectSegment* q, float t,
                           float* x, float* y, float* z);
float MeasureSpanLength(DesignObject* object, ObjectSegment* p, ObjectSegment* q);
float MeasureObjectLength(DesignObject* object);
void SpanControlRectInView(float px, float pOutX, float qInX, float qx,
                           float py, float pOutY, float qInY, float qy,
                           float pz, float pOutZ, float qInZ, float qz, RECT* rect);
float* SetHermiteBasis(float* m);
float* SetHermiteBasisTransposed(float* m);
void MultiplyMatrix4(const float* a, const float* b, float* out);
void RowTimesMatrix4(const float* row, const float* m, float* out);
float Dot4(const float* a, const float* b);
void SetPatchParameters(float* u, float* v, float s, float t);
void LoadPatchGeometryLoop(float* gx, float* gy, float* gz, ObjectSegment* s0,
                           ObjectSegment* s1, ObjectSegment* s2, ObjectSegment* s3);
void LoadPatchGeometryGrid(float* gx, float* gy, float* gz, ObjectSegment* s0,
                           ObjectSegment* s1, ObjectSegment* s2, ObjectSegment* s3);
void BuildHermitePatchMatrices(float* gx, float* gy, float* gz, const float* m,
                               const float* mt, float* work, float* kx, float* ky, float* kz,
                               ObjectSegment* s0, ObjectSegment* s1, ObjectSegment* s2,
                               ObjectSegment* s3, int grid);
void EvaluateHermitePatch(const float* kx, const float* ky, const float* kz, float* u,
                          float* v, float s, float t, float* x, float* y, float* z);
void HermitePatchPartials(const float* k, float s, float t, float* ds, float* dt);
void HermitePatchNormal(const float* kx, const float* ky, const float* kz, float s, float t,
                        float* nx, float* ny, float* nz);
void CrossToView(const float* a, const float* b, float* n);
void VectorToView(float* x, float* y, float* z);

// The plan window's view camera (world x across, y up, z down the plan;
// view x right, y down, z the depth).
extern float gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin;
extern float gViewEye[3];
extern uint8_t gViewPerspective;
extern float gPerspectiveDistance;
extern float gPerspectiveScale;
extern float gViewPlane[4];

void SetUpViewCamera(float tilt, float turn, float* tiltCos, float* tiltSin,
                     float* turnCos, float* turnSin, uint8_t perspective);
// The point in the view camera's frame: moved by the eye, turned by the
// camera's turn and tilt (with the perspective on, the point and the eye are
// scaled first). Inline: the bounds of every point of every rebuilt piece
// go through it.
inline void TransformToCamera(float* x, float* y, float* z, float ct, float st, float cn,
                              float sn, float ex, float ey, float ez)
{
    if (!x || !y || !z) return;
    float px = *x, py = *y, pz = *z;
    if (gViewPerspective) {
        px *= gPerspectiveScale;
        py *= gPerspectiveScale;
        pz *= gPerspectiveScale;
        ex *= gPerspectiveScale;
        ey *= gPerspectiveScale;
        ez *= gPerspectiveScale;
    }
    px -= ex;
    py -= ey;
    pz -= ez;
    float tx = cn * px - sn * pz;
    float m = sn * px + cn * pz;
    float ty = ct * py + st * m;
    float tz = -st * py + ct * m;
    *x = tx;
    *y = ty;
    *z = tz;
}
void TransformPointToView(float* x, float* y, float* z, float ct, float st, float cn,
                          float sn, float ex, float ey, float ez, uint8_t zoom);
void TransformFromCamera(float* x, float* y, float* z, float ct, float st, float cn,
                         float sn, float ex, float ey, float ez);
void ProjectionHook(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2);
void ProjectSegmentToView(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2,
                          uint8_t perspective);
void ApplyPerspective(float* x, float* y, float* z, float d, float ox, float oy, float oz);
void RemovePerspective(float* x, float* y, float* z, float d, float ox, float oy, float oz);
// Both boxes of an outline of straight spans, grown point by point with
// the steps of the general walks (the zoom, the view camera and its
// perspective, then the box); the zoom and the camera are read when it is
// made. Inline: every point of every rebuilt piece goes through Add.
class StraightOutlineBoxes {
public:
    StraightOutlineBoxes();
    void Add(const float* point)
    {
        const float px = point[0], py = point[1], pz = point[2];
        float x = px, y = py, z = pz;
        if (zoomed_) {
            x = (float)(x * zoom_);
            y = (float)(y * zoom_);
            z = (float)(z * zoom_);
        }
        TransformToCamera(&x, &y, &z, ct_, st_, cn_, sn_, ex_, ey_, ez_);
        if (perspective_) ApplyPerspective(&x, &y, &z, distance_, 0.0f, 0.0f, 0.0f);
        if (empty_) {
            view_[kBoxTop] = view_[kBoxBottom] = y;
            view_[kBoxLeft] = view_[kBoxRight] = x;
            world_[kWorldMinY] = world_[kWorldMaxY] = py;
            world_[kWorldMinX] = world_[kWorldMaxX] = px;
            world_[kWorldMinZ] = world_[kWorldMaxZ] = pz;
            empty_ = false;
            return;
        }
        // The first point filled each pair and no later one can cross it,
        // so taking the least and the greatest apart gives what growing
        // the low side or else the high side gives (a NaN moves neither).
        Grow(x, &view_[kBoxLeft], &view_[kBoxRight]);
        Grow(y, &view_[kBoxTop], &view_[kBoxBottom]);
        Grow(py, &world_[kWorldMinY], &world_[kWorldMaxY]);
        Grow(px, &world_[kWorldMinX], &world_[kWorldMaxX]);
        Grow(pz, &world_[kWorldMinZ], &world_[kWorldMaxZ]);
    }
    // Stores both boxes in the object; false, storing nothing, before the
    // first point.
    bool Store(DesignObject* object) const;

private:
    static void Grow(float v, float* low, float* high)
    {
        *low = v < *low ? v : *low;
        *high = v > *high ? v : *high;
    }
    double zoom_ = 1.0;
    bool zoomed_ = false;
    bool perspective_ = false;
    bool empty_ = true;
    float ct_, st_, cn_, sn_, ex_, ey_, ez_, distance_;
    float view_[4] = {};
    float world_[6] = {};
};
void PlaneFromThreePoints(float x1, float y1, float z1, float x2, float y2, float z2,
                          float x3, float y3, float z3, float* a, float* b, float* c, float* d);
float SolvePlaneForCoordinate(float u, float v, float a, float b, float c, float d);
float SolveViewPlaneDepth(float u, float v, float height);

// Vertex arrays: one heap block of MeshVertex records; the owner keeps its
// size in bytes (a multiple of kMeshVertexBytes) and frees it with FreeBlock.
extern uint8_t gPickingPass;

int AppendMeshVertex(MeshVertex** array, float x, float y, float z, int32_t* byteSize,
                     int16_t flag, float u, float v);
void AppendEdgeVertices(MeshVertex** array, ObjectSegment* p, ObjectSegment* q,
                        int32_t* byteSize, int32_t* added);
MeshVertex* BuildOutlineVertices(ObjectSegment* first, int32_t* count);
MeshVertex* BuildOutlineVerticesReverse(ObjectSegment* first, int32_t* count);
void AppendProjectedVertex(MeshVertex** array, float x, float y, float z, int32_t* byteSize,
                           uint8_t project, int16_t flag);
void FreeBlock(void* block);

// Puts the corners (x1, y1) and (x2, y2) in order: left and right are the
// smaller and larger x, top and bottom the smaller and larger y.
void NormalizeRect(int x1, int y1, int x2, int y2, RECT* rect);
// For a width of 2 or more stores -(width / 2) into both outputs.
void HalfOffsets(int16_t width, int16_t* a, int16_t* b);
// 1 when the point lies inside the polygon of `count` int32 x, y pairs by
// the crossing count of a horizontal ray to the right; 0 otherwise, for a
// count below 1 or absent arguments.
int16_t PointInPolygonXY(const int32_t* point, const int32_t* points, int32_t count);
// The same for the point (x, z) and the x and z of the vertices.
int16_t PointInOutlineXZ(const float* point, const MeshVertex* vertices, int32_t count);
// The value truncated toward zero to an integer and then to 16 bits, as the
// grid and the limit lines compare it.
int16_t Truncate16(float value);
// Snaps x and z down to the snap grid (the grid line at or below the value
// truncated to an integer); y is not touched. False, with the point left
// alone, when a spacing is 0 or an argument is missing.
bool SnapToGrid(const DesignSettings* settings, float* x, float* y, float* z);
// ---- measurement units, length formats, page lengths and zoom --------------
#include <windows.h>
#include <stddef.h>

struct DesignSettings;
struct ObjectSegment;

// One of the eighteen English text forms (0..17) condensed from the design's
// imperial format word, and the metric unit (0 m, 1 cm, 2 mm).
typedef short LengthFormatCode;
typedef short MetricUnitCode;

// Size assumed for a length, angle or pitch text buffer when the caller does
// not pass one; every text is cut to fit the size it is given.
enum { kLengthTextSize = 64 };

LengthFormatCode GetLengthFormatCode(void);
MetricUnitCode GetMetricUnitCode(void);
void FormatLength(float inches, char* text, size_t size = kLengthTextSize);
void FormatFeetInches(float inches, char* text, LengthFormatCode code, size_t size = kLengthTextSize);
void FormatMetricLength(float inches, char* text, MetricUnitCode unit, size_t size = kLengthTextSize);
void FormatAngle(float degrees, char* text, size_t size = kLengthTextSize);
void FormatPitch(float rise, char* text, size_t size = kLengthTextSize);
void FormatPitchImperial(float rise, char* text, LengthFormatCode code, size_t size = kLengthTextSize);
void FormatPitchMetric(float rise, char* text, size_t size = kLengthTextSize);
void TrimTrailingZeros(char* text);
// Texts shown to the user take ',' for every '.' when the user's decimal
// separator is not a point.
void ApplyDecimalPointRule(char* text);
void RoundToHalves(double fraction, int* whole, int* numerator, int* denominator);
void RoundToQuarters(double fraction, int* whole, int* numerator, int* denominator);
void RoundToEighths(double fraction, int* whole, int* numerator, int* denominator);
void RoundToSixteenths(double fraction, int* whole, int* numerator, int* denominator);
void ReduceFraction(int stepDenominator, int* whole, int* numerator, int* denominator);
float FractionToFloat(int numerator, int denominator);
void RoundToLengthPrecision(float* value);
float AngleToPitch(float degrees);
float PitchToAngle(float rise);
void ClampToPrecisionRange(float* value, float minimum, float maximum);
float MillimetresToInches(float value);
float InchesToMillimetres(float value);
float CentimetresToInches(float value);
float InchesToCentimetres(float value);
float DecimetresToInches(float value);
float InchesToDecimetres(float value);
float MetresToInches(float value);
float InchesToMetres(float value);
float FeetToInches(float value);
float InchesToFeet(float value);
float YardsToInches(float value);
float InchesToYards(float value);
float MilesToInches(float value);
float InchesToMiles(float value);
float InchesToPoints(float value);

// The measurement defaults of new designs, kept in the section
// "MeasurementEngine" of the preferences file: English units (unitSystem 3,
// else metric 4), the angle decimals (0 to 4), the imperial and metric
// format words. ForceNewPlanDefaults is kept and read by nothing else.
extern uint8_t gDefaultToImperial;
extern uint8_t gForceNewPlanDefaults;
extern int16_t gAngleFormatDefault;
extern int16_t gImperialFormatDefault;
extern int16_t gMetricFormatDefault;
// The format bits that the units dialog can show.
enum : int16_t {
    kImperialFormatBits = 0x7F,
    kMetricFormatBits = 0x07,
    kLargestAngleFormat = 4,
};
// Reads the section of the preferences file in gAppDirectory into the
// defaults, starting from the user locale's measurement system, angle
// format 2 and the bits 0x70 and 0x01; values the dialog cannot show are
// dropped (the starting value stays, unknown bits are cleared). Returns the
// metric default; nothing is read without a program directory.
int16_t LoadMeasurementPrefs();
// Writes the five defaults into the section ("%d" each); 1 when all were
// written.
int SaveMeasurementPrefs();
// The units dialog (no resource of the program holds it): the design's
// system, angle and length formats (controls 10 to 17) and the defaults of
// new designs (18 to 26). Only with a current design that has settings and
// a first floor.
INT_PTR CALLBACK MeasurementEngineDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                          LPARAM lParam);
// Shows, fills and selects the format controls of a system (3 English, 4
// metric) from a flag word: 12 to 17 for the design, 20 to 26 for the
// defaults.
void FillFormatControls(HWND dialog, int16_t system, int16_t flags);
void FillDefaultFormatControls(HWND dialog, int16_t system, int16_t flags);
// The flag word of the format controls: English from the precision list,
// the feet-inches list and the fractions button (only where the precision
// is not whole inches), metric from the readout list.
void ReadImperialFormatControls(HWND dialog, int16_t* flags);
void ReadMetricFormatControls(HWND dialog, int16_t* flags);
void ReadDefaultImperialControls(HWND dialog, int16_t* flags);
void ReadDefaultMetricControls(HWND dialog, int16_t* flags);

// Page lengths (72 units per inch of paper at the plan scale) and the plan
// window's zoom. kMinimumViewZoom is the smallest zoom the user can set; a
// plan view layout box draws at smaller ones, down to kSmallestDrawnZoom. A
// zoom below that (0, negative or not a number, as a damaged file may hold)
// is taken as kMinimumViewZoom.
#define kMinimumViewZoom 0.04f
#define kSmallestDrawnZoom 0.0001f
float DesignToPageLength(float value, const DesignSettings* settings, unsigned char applyZoom);
float PageToDesignLength(float value, const DesignSettings* settings, unsigned char applyZoom);
float ZoomFloat(float value);
// The zoom of the current design into `zoom` when one is in force (not
// exactly 1); false, with `zoom` left alone, otherwise.
bool ZoomInForce(double* zoom);
// A float as a view integer: plus 0.5, truncated toward zero, far
// out-of-range values held at the int32 limits; a view coordinate held
// within ±32767 as a 16-bit value; a zoom held at kMinimumViewZoom or more.
int ToViewInt(double value);
short ToShort(int value);
float ClampedZoom(double zoom);
// The three coordinates of a point through ZoomFloat, the zoom looked up once.
void ZoomPoint(float* x, float* y, float* z);
int ZoomInt(int value);
float UnzoomFloat(float value);
int UnzoomInt(int value);
void ZoomRectShort(RECT* rect);
void ZoomRectInt(RECT* rect);
void ZoomRectFloat(float* rect);
void UnzoomRectFloat(float* rect);
void ZoomSegmentPoint(ObjectSegment* segment);
unsigned char ClampZoomToLot(DesignSettings* settings);

// Device-context and float wrappers: coordinates handed to a device context
// are cut to 16 bits (sign-extended); the float forms compute in double.
// Each passes no pointer for the previous value and returns the system
// call's result.
BOOL MovePenTo(HDC dc, int x, int y);
BOOL OffsetViewOrigin(HDC dc, int16_t dx, int16_t dy);
BOOL SetViewOrigin(HDC dc, int x, int y);
BOOL SetViewExtent(HDC dc, int x, int y);
float AbsFloat(float value);
// The fraction of the value; its whole part (same sign) goes to `whole`.
float SplitFloat(float value, float* whole);
float SqrtFloat(float value);
float PowFloat(float base, float exponent);
float AcosFloat(float value);
float SinFloat(float radians);
float CosFloat(float radians);
float FloorFloat(float value);
float Atan2Float(float y, float x);

// A design length in the settings' length unit (LengthUnitKind: 1 inch,
// 2 foot, 3 yard, 4 mile, 5 mm, 6 cm, 7 dm, 8 m) converted to inches, and
// back; any other unit, or no settings, leaves the value unchanged.
float DisplayToInches(float value, const DesignSettings* settings);
float InchesToDisplay(float inches, const DesignSettings* settings);
// The value in inches of a length in a unit of the LengthUnitKind code;
// codes outside 2..8 leave it unchanged.
float UnitToInches(float value, int16_t unit);

// Lengths by the settings' length precision (commands 5058..5064); the
// whole-inch and feet-and-inches precisions only when `allowWhole`, else
// two decimals. Nothing without text or settings.
void FormatLengthByPrecision(float value, char* text, const DesignSettings* settings,
                             uint8_t allowWhole, size_t size);
// The value as whole feet and inches: "5\"" or "12'-0\"".
void FormatFeetAndInchesByPrecision(float inches, char* text, size_t size);

// ---- view snapshots ----

#include "model/snapshot.h"

// The snapshots of the current design (gCurrentDesign), in its list
// DesignDocument::viewSnapshots.

// A new snapshot filled from the current settings, with an empty name,
// appended at the end of the list; null without a current design, without
// settings or when memory runs out.
ViewSnapshot* NewViewSnapshot();
// Frees every snapshot and empties the list (only with a current design
// that has settings).
void FreeViewSnapshots();
// Unlinks the snapshot from the list (the head moves on when it was first)
// and frees it; nothing without a current design.
void FreeViewSnapshot(ViewSnapshot* snapshot);
// The first snapshot whose name equals `name` exactly; null without a
// current design or settings.
ViewSnapshot* FindViewSnapshot(const char* name);
// The number of snapshots; 0 without a current design.
int32_t CountViewSnapshots();
// Copies the n-th snapshot (1-based) into the settings, its name into the
// settings' viewName, and repaints the frame with all its children.
// 0 when there is no n-th snapshot (nothing changes), else 1.
int ApplyViewSnapshot(int32_t n);
// Copies the settings into the snapshot named by the settings' viewName;
// 0 when there is none (nothing changes), else 1.
int StoreViewSnapshot();

// ---- content files: plants, the texture catalogue, custom textures ---------

struct PlantInfo;

// The next free custom texture id (20000 at start); duplicated photo images
// and photo plants take it as their materials and increment it.
extern int32_t gNextCustomTextureId;

// The fill pattern 0 to 8 that new shapes drawn in the current style
// receive (the frame sets 0 when it starts; the pattern strip's fill
// buttons set it).
extern int16_t gCurrentFillPattern;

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

// The height of a plant (kind 28 with a PlantInfo) at its age, in page
// units: 12 grown by AnnualGrowthRate percent a year, at most its
// MaximumGrowthHeight; the width is 0.85 times the height. With `resize`
// the plant's outline is scaled about its centre to that width. Nothing
// is written for other objects or without a current design with settings.
void ComputePlantSizeAtAge(DesignObject* plant, float* width, float* height, uint8_t resize);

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

// The file name part of a path (after its last backslash, or all of it);
// null for a null or empty path.
const char* GetFileNamePart(const char* path);
// 1 when the file can be opened for reading; 0 for a null or empty path.
uint8_t CanOpenFile(const char* path);
// When the path cannot be opened and the program folder + "\Content\" +
// its file name can, the path (a buffer of `size` bytes) becomes the latter.
void ResolveContentPath(char* path, size_t size);
// The program folder's "\Content\" + the file name part of the path; false
// without a name or when it does not fit.
bool ContentPath(const char* path, char* out, size_t size);

// The custom textures folder below the program folder.
extern const char kCustomTextureFolder[];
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

// Keeps the x and z of the view centre inside the lot rectangle.
void KeepViewCentreInLot(DesignSettings* settings);

// ---- layout boxes -----------------------------------------------------------

struct LayoutBox;

// Sets or clears the box's selected flag, its whole-box flag and its four
// corner flags together.
void SetLayoutBoxSelection(LayoutBox* box, uint8_t value);
// 1 when the box's captured image can be painted: both blocks present, a
// 40-byte header of an uncompressed 16, 24 or 32-bit picture (no colour
// table beyond the one entry the block holds), and rows that fit the
// header's image size, which is the length of the bits block.
bool LayoutImagePaintable(const LayoutBox* box);
// Whether a 3D view box of the sheet has its view open: the 3D view then
// stands over the sheet.
bool AnyBoxShowsItsView();

// ---- material palettes -------------------------------------------------------

struct PaletteEntry;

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

// ---- symbol libraries -------------------------------------------------------

// Symbol libraries: lists of symbol nodes linked through next. A node is a
// zero-filled DesignObject whose kind is the component kind it serves and
// whose children are the parts read from its file, centred on the origin.
// The plan library reads "<program folder>\OBJECTS\SYMBOL2D\<stem>2D.TTM",
// the 3D library "...\SYMBOL3D\<stem>3D.TTM", one node for each of the 44
// component kinds; the parts keep no floor.
extern DesignObject* gSymbols2D;
extern DesignObject* gSymbols3D;
// A group (kind 1000) is returned unchanged; any other part is appended at
// the end of the component's generated parts (firstPart) and returned.
DesignObject* AppendSymbolPart(DesignObject* part, DesignObject* component);
// Component kinds whose parts come from the symbol library and are made
// again when their group has been read.
bool IsLibraryComponentKind(int kind);
// Kinds whose parts are centred in z as well as in x (ceiling and floor
// fixtures, lights, fans, water heaters, drains and the HVAC parts).
bool IsCentredInDepth(int kind);

// Appends to the component's generated parts (firstPart) a copy of each
// part of the 3D library symbol whose kind is `key`, and right after each
// part a copy of each of its children, moved by offset (dx, dz), given kind
// 111 and deselected; the parts already there stay. Nothing without a
// design, a component or an offset.
void PlaceLibrarySymbolParts(DesignObject* component, int32_t key, const float* offset);

// ---- what the layers above do for the model ---------------------------------

// The model changes objects; the layers above it keep what they make of
// them in step. Each registers its entries at start (plan drawing, 3D
// generation, the 3D view, the element kinds and the panes); until then an
// entry does nothing (a pen is one pixel wide).
struct ModelHooks {
    // Plan drawing: the selection's marks as they change, an object's pen
    // width in pixels, the line weight of a dimension (an object command)
    // and the minimum size of a text box.
    void (*toggleHandleMarks)(ObjectSegment* segment, uint8_t handles);
    void (*drawRotationHandle)(DesignObject* object);
    void (*drawMoveOutline)(DesignObject* object);
    int16_t (*lineWidthInPixels)(const DesignObject* object, uint8_t zoomed);
    void (*setObjectLineWeight)(DesignObject* object, int command);
    void (*enforceMinimumBoxSize)(DesignObject* object);
    // 3D generation: an object's surfaces made, renewed or freed, and the
    // whole scene made anew.
    void (*rebuildObject3D)(DesignObject* object);
    void (*refreshObject3D)(DesignObject* object);
    void (*rebuildScene3D)();
    void (*freeObjectSurfaces)(DesignObject* object);
    // The 3D view: the terrain grid made anew when the lot's shape changed.
    void (*buildTerrainGrid)();
    // The element kinds: an object's parts rebuilt after its shape changed
    // (RebuildByKind), and the walls, decks and component symbols the
    // object commands rebuild themselves.
    void (*rebuildByKind)(DesignObject* object, bool terrain);
    void (*rebuildWall)(DesignObject* wall);
    int16_t (*fitWallAttachments)(DesignObject* wall);
    void (*beginWallMeasurePass)();
    void (*endWallMeasurePass)(bool measure);
    DesignObject* (*rebuildDeck)(DesignObject* deck);
    void (*rebuildComponentSymbol)(DesignObject* component);
    // The panes: the elevation pane laid out for a merged elevation.
    void (*layOutElevationPane)(const MergedElevation* record);
};
extern ModelHooks gModelHooks;

#endif
