// Building and landscape element tools: the wall, door, window, roof, stair,
// railing, floor, deck, fence, gate, pathway, fill, topography, foundation and
// fixture tools, and the rebuilding of each kind's derived geometry.
#ifndef SHEET_ELEMENTS_ELEMENTS_H
#define SHEET_ELEMENTS_ELEMENTS_H

#include <functional>
#include <windows.h>

#include <cstdint>

struct DesignObject;
struct DesignSettings;
struct FloorLayer;
struct ObjectSegment;
struct DragRecord;
struct DoorWindowType;
struct HitRecord;
struct PieceSet;

// The current width of the pathway tool and the current materials
// (MaterialCode) of the pathway, fill, edging and fence tools; a design
// template's objects of those kinds take them when they are fitted to the
// design.
extern float gPathwayToolWidth;
extern int32_t gPathwayToolMaterial;
extern int32_t gFillToolMaterial;
extern int32_t gEdgingToolMaterial;
extern int32_t gFenceToolMaterial;
// The fence generator's style (1 privacy, 3 picket, 4 ranch, 5 split-rail),
// set with gFenceToolMaterial whenever a fence style is accepted.
extern int32_t gFenceStyleIndex;

// ---- walls -------------------------------------------------------------------
//
// A wall (kind 12) is a path; its outline (the footprint between its two
// faces, kind 10 when the ring closes, else 11, subkind 140, naming the wall
// in its link slot `image`) hangs from its kind data, and an exterior wall's
// footing band (kind 113) from firstPart. Both are rebuilt from the path and
// never stored. Walls: lineWidth the thickness, dims[1] the flooring
// thickness and dims[2] the perimeter footing width (inches), alignment 0
// for a centre-line path, 1 or 2 for a face path.

// The values of the edge that starts at a new wall point: no side
// materials or records, both sides in the design's wall pen colour, the
// dimension side given, the base height with the pitches (10) and heights
// (1.25 and 1.75 times it) of a new wall point.
void GiveDefaultEdgeValues(ObjectSegment* s, float baseHeight, int16_t dimensionSide);
// Frees and rebuilds the wall's outline and footing band; nothing for an
// object that is not a wall.
void RebuildWall(DesignObject* wall);
// The new outline (base ring at the path's heights, top ring at minus the
// flooring thickness) or footing band of the wall, in no list; null when it
// cannot be built.
DesignObject* BuildWallOutline(DesignObject* wall);
DesignObject* BuildExteriorWallOffsetOutline(DesignObject* wall);
// The walls of one shown floor (a hidden floor is skipped), and of every
// floor from the first one.
void RebuildWallsOnFloor(FloorLayer* floor);
// Calls the rebuild on every object of a shown floor in list order (taking
// the next object first), and so for every floor from the first one.
void RebuildObjectsOnFloor(FloorLayer* floor, void (*rebuild)(DesignObject*));
void RebuildObjectsOnAllFloors(FloorLayer* firstFloor, void (*rebuild)(DesignObject*));

// The placement record a wall attachment (door, window, deck steps, wall
// component, wall dimension) carries in its kind data; null for any other
// object.
DoorWindowType* AttachmentPlacementOf(DesignObject* object);
// Places every attachment of the wall on its section again, at its offset
// and width, and frees those that no longer fit; tells the user once when a
// door, window or fixture was removed (never for wall dimensions) and
// returns how many. Remeasures the working floor's wall dimensions first,
// or, inside a measure pass, once when the pass ends.
int16_t FitWallAttachments(DesignObject* wall);
// Work that fits many walls one by one (a read of a design file or of the
// host's exchange file, a command on a selection) measures the working
// floor's wall dimensions once, at its end, instead of again for every wall
// fitted (which walked the floor once per wall). Passes nest; the outermost
// End, with the design still current, measures when a wall was fitted in
// the pass and `measure` is set (a failed read measures nothing).
void BeginWallMeasurePass();
void EndWallMeasurePass(bool measure);
// How many times the working floor's wall dimensions were measured for a
// fit, in this process.
extern uint32_t gWorkingFloorMeasures;
// 1 when the attachment was removed and is not a wall dimension.
int16_t FitWallAttachment(DesignObject* attachment);
// The fit of every wall of one floor; the wall dimensions are remeasured
// once before it (a fit moves no wall).
void FitWallAttachmentsOnFloor(FloorLayer* floor);
// The plan distance between two section points (start := 0, end := it);
// 0 when any pointer is null. The first two values are not used.
float SectionLength(float, float, ObjectSegment* first, ObjectSegment* second, float* start,
                    float* end);
// Rebuilds of one object of their kind (segments, kind data and attachments
// complete): each frees and regenerates the object's derived pieces.
// Floors also serve floor cut-outs (48) and cabinets (136); RebuildDeck
// returns the deck.
void RebuildFloor(DesignObject* object);
void RebuildPathway(DesignObject* pathway);
void RebuildEdging(DesignObject* edging);
void RebuildFence(DesignObject* fence);
DesignObject* RebuildDeck(DesignObject* deck);
void RebuildFreehandRoof(DesignObject* roof);
void RebuildExcavation(DesignObject* excavation);
// ---- decks -------------------------------------------------------------------
//
// A deck (kind 51) keeps its generated pieces (skirt bands of kind 52,
// railing pieces, stair pieces) as a list hung from its kind data; its
// steps (kind 53) are children carrying a placement record on one side
// (start and end point, centre offset, width, height; verticalBars and
// horizontalBars the left and right handrail flags). Deck fields: material
// the skirt material with penColor and percent 8-9; material2, color2,
// percent 0-1 the stair set; material3, color3, percent 2-3 the railing
// set; plantAge the step style (1.0 closed, 0 open); rotation the deck
// height and dims[0] the baluster spacing (inches). A deck point's
// segmentFlags carry kDeckSegmentHandrail, kDeckSegmentSkirtTrim and
// kRailingPostPoint for the side that starts there, and offsetsA[0] that
// side's handrail height (inches); in designs of an older form offsetsA[1]
// and offsetsB[0] also carry the width and height of the side's own steps.
//
// RebuildDeck frees the pieces, refits the steps (ReportRemovedDeckSteps)
// and builds a skirt band per side (on a straightened copy of a curved
// deck), every side's railing and every steps object's stair; it returns
// the deck and leaves any other object alone. The floor pass skips hidden
// floors.
void RebuildDecksOnFloor(FloorLayer* floor);
// Adds centred steps of the design's default size (at most the side less
// 5 wide) on the side P-Q as the deck's last child; none, and null, when
// the side is too short. The caller rebuilds the deck.
DoorWindowType* InsertDeckSteps(DesignObject* deck, ObjectSegment* p, ObjectSegment* q);
// Fits the steps on their side again (at most the side less 10 wide, kept
// 5 inside its ends); steps that cannot fit are freed and 1 is returned.
int16_t RefitDeckSteps(DesignObject* steps);
// The refit of every steps object of a deck (of every deck of a shown
// floor, of the shown floors of the chain from firstFloor); each deck that
// lost steps tells the user once. The number removed.
int16_t ReportRemovedDeckSteps(DesignObject* deck);
int16_t ReportRemovedDeckStepsOnFloor(FloorLayer* floor);
int16_t ReportRemovedDeckStepsOnAllFloors(FloorLayer* firstFloor);
// The piece builders of one side P-Q of a deck, and of one steps object;
// FlattenDeckSpan replaces a curved span of a (copied) deck by straight
// pieces, FlattenDeckOutline every span.
void RebuildDeckSkirt(DesignObject* deck, ObjectSegment* p, ObjectSegment* q);
void BuildDeckSideRailing(DesignObject* deck, ObjectSegment* p, ObjectSegment* q);
void BuildCurvedDeckRailing(DesignObject* deck, ObjectSegment* p, ObjectSegment* q);
void BuildDeckSteps(DesignObject* deck, ObjectSegment* p, ObjectSegment* q, DesignObject* steps);
// The stairs of a side of an older design that carries its steps on its
// start point P, without a steps object: the width (page units) and height
// (inches) of P's side-steps values, centred on the side, its handrails by
// P's side-steps handrail flags. Nothing calls it: the design reader turns
// such a side into a steps object.
void BuildDeckSideSteps(DesignObject* deck, ObjectSegment* p, ObjectSegment* q);
void FlattenDeckSpan(DesignObject* deck, ObjectSegment* p, ObjectSegment* q);
void FlattenDeckOutline(DesignObject* deck);
// The risers of steps of the height (inches): one per 7 inches, to the
// nearest, at least 1 and bounded.
int32_t DeckStepRisers(float heightInches);
// Fences (kind 25) and edgings (kind 24) of one shown floor; a hidden
// floor is skipped. A fence's MaterialCode is its style: 700 picket, 701
// ranch, 702 split-rail, 703 privacy, 704 panels between posts (rotation
// and dims[0..3] the panel width, panel height, post height, post width and
// gate height, in inches); a point of segment kind 6 starts a gate.
void RebuildFencesOnFloor(FloorLayer* floor);
void RebuildEdgingsOnFloor(FloorLayer* floor);
// Pathways (kind 22: lineWidth the width, fillPattern 2 for stone edgings
// along both borders, alignment the band's side, auxValue nonzero for
// straight spans), floors, floor cut-outs and cabinet outlines (kinds 13,
// 48, 136: dims[1] the thickness) and excavations (kind 134: dims[1] the
// depth) of one shown floor. RebuildFloor and RebuildExcavation leave any
// other kind alone. BuildPathwaySurface returns the pathway's new surface
// band (kind 23, in no list, its image link the pathway) or null.
void RebuildPathwaysOnFloor(FloorLayer* floor);
void RebuildFloorsOnFloor(FloorLayer* floor);
void RebuildExcavationsOnFloor(FloorLayer* floor);
DesignObject* BuildPathwaySurface(DesignObject* pathway);
// ---- component symbols and wall dimensions -------------------------------------
//
// A free-standing component is a group whose first member carries copies of
// its symbol's 3D parts (kind 111) in its generated parts (firstPart).
// RebuildComponentSymbol frees them and copies them again at the centre of
// the 3D box of the member's outermost owner, turned about it by the
// member's rotation (degrees); nothing for kinds other than the library
// component kinds (IsLibraryComponentKind). The floor pass rebuilds the
// first member of every group of a shown floor that already carries parts;
// the whole-design pass walks every floor from the first one.
void RebuildComponentSymbol(DesignObject* component);
void RebuildComponentSymbolsOnFloor(FloorLayer* floor);
void RebuildAllComponentSymbols(FloorLayer* firstFloor);

// A wall dimension (kind 56, subkind 138) measures from its wall to the
// wall it faces: RepositionWallHungObject casts a ray from its anchor on
// its section to the side it faces across the working floor's walls, takes
// the distance to the facing wall's near face (plus half its own wall's
// thickness unless its first point's dimensionReference is set; at least
// 10) as its length (placement height) and places it on its section again.
// Without a facing wall within reach the length stays. The passes do this
// for every wall dimension of one wall, of every wall of a shown floor, and
// of every floor from the first one.
void RepositionWallHungObject(DesignObject* dimension, DesignObject* wall);
void RemeasureWallDimensionsOfWall(DesignObject* wall);
void RemeasureWallDimensionsOnFloor(FloorLayer* floor);
void RemeasureAllWallDimensions(FloorLayer* firstFloor);
// Moves the far point (x, z) of the ray from the anchor (x, z) to the near
// face of the nearest wall of the floor that the ray crosses (the section
// first-second left out); nearly axis-parallel rays are made parallel. The
// far point stays when no wall is crossed within reach.
void FindFacingWall(const float* anchor, float* farPoint, FloorLayer* floor,
                    const ObjectSegment* first, const ObjectSegment* second);
// Places a wall attachment's points on its section from its placement
// record (ends at offset -/+ width/2, the front point at the placement
// height to its side) and rebuilds its model; nothing when it does not lie
// wholly on its section.
void PlaceComponentFromPlacement(DesignObject* component);

// ---- roof planes, skylights and dormer cut-outs ---------------------------
//
// A roof plane (kind 14) keeps its pitch in lineWidth, its RoofToolStyle in
// material and its four corners C0..C3 as its first points (C0-C1 along the
// ridge, C0-C3 across the span); its generated pieces hang from its kind
// data: top faces (kind 32, subkind a side code, the face's plane
// a x + b z + c y = d in rotation and dims[0..2], the slab thickness -12 in
// dims[3]), edge faces (35) and undersides (41, subkind a side code). Each
// piece names its plane in its link slot `image`.
enum RoofSideCode : int32_t {
    kRoofSideBack = 10,    // the slope rising from the C3-C2 eave
    kRoofSideFront = 11,   // the slope rising from the C0-C1 eave
    kRoofSideStart = 12,   // the hip end over C0-C3
    kRoofSideFar = 13,     // the hip end over C1-C2
};
struct RoofFacePlane {
    float a, b, c, d;
};
void SetRoofFacePlane(DesignObject* face, const RoofFacePlane& plane);
RoofFacePlane RoofFacePlaneOf(const DesignObject* face);
// Frees the plane's pieces, builds them anew and refits its attachments;
// nothing for an object that is not a roof plane. The floor pass skips a
// hidden floor; the whole-design pass walks the floors from the first.
void RebuildRoofPieces(DesignObject* roof);
void RebuildRoofPiecesOnFloor(FloorLayer* floor);
void RebuildAllRoofPieces(FloorLayer* firstFloor);
// The pieces of the plane, appended to its list (nothing without a design,
// a floor or four points). The end builders take the ridge points R0 and
// R1 (x, y, z) and the four corners (12 floats).
void BuildRoofPlanePieces(DesignObject* roof);
void BuildStartHipPieces(DesignObject* roof, const float* r0, const float* r1,
                         const float* corners, FloorLayer* floor);
void BuildFarHipPieces(DesignObject* roof, const float* r0, const float* r1,
                       const float* corners, FloorLayer* floor);
void BuildStartGablePieces(DesignObject* roof, const float* r0, const float* r1,
                           const float* corners, FloorLayer* floor);
void BuildFarGablePieces(DesignObject* roof, const float* r0, const float* r1,
                         const float* corners, FloorLayer* floor);
// Closes the piece, recomputes its texture coordinates, takes it off its
// floor's list and appends it to the plane's pieces, naming the plane.
void AppendRoofPiece(DesignObject* piece, DesignObject* roof);

// Skylights (kind 160) and dormer cut-outs (166) are children of a roof
// (a plane or a freehand roof, kind 57) with a RoofOpeningType each.
// ValidateRoofAttachments refits every one after a rebuild and tells the
// user once when any was removed; FitRoofAttachment moves a misfit to the
// plane's face that holds it or frees it, fits its heights to its face and
// returns the number removed (0 or 1).
void ValidateRoofAttachments(DesignObject* roof);
int FitRoofAttachment(DesignObject* attachment, DesignObject* roof);
// Another top face of the plane that holds the attachment wholly (clear of
// the other skylights for a skylight); its side code goes to the record.
bool FindOtherRoofSurface(DesignObject* roof, DesignObject* attachment, DesignObject** face);
// True when the plan region overlaps a skylight of the roof (with
// ignoreOwn, those carrying `identifier` are left out).
bool OverlapsRoofSkylight(DesignObject* roof, HRGN region, uint8_t ignoreOwn, int32_t identifier);
// Plan regions (winding fill over x and z, each plus 0.5 and truncated
// toward zero); null when there is nothing to make one from or a point is
// not a usable coordinate. The caller deletes them.
HRGN ObjectOutlineRegion(const DesignObject* object);
HRGN PointsOutlineRegion(const POINT* points, int32_t count);
HRGN OutlinePiecesRegion(const DesignObject* firstPiece);
// Region a lies within region b when their union is b; false when either
// is missing.
bool RegionLiesWithin(HRGN a, HRGN b);
// Links the object last into the chain that starts at *head; its owner and
// floor stay as they are.
void AppendToChain(DesignObject** head, DesignObject* object);
// Makes the attachment the roof's last child, owned by it.
void AttachToRoof(DesignObject* attachment, DesignObject* roof);
// Rebuild the generated pieces of a roof opening: a custom skylight's
// placed at the plan centre (x, z) turned by the angle in degrees (90
// unturned); an outline copy of any other skylight's points, the upper one
// (level 1, 16 above) or the lower one (level 0, 2 below); an outline copy
// of one placed piece.
void BuildRoofOpeningPieces(DesignObject* opening, float centreX, float centreZ, float angle);
void AddRoofOpeningOutline(DesignObject* opening, uint8_t level);
void AddRoofOpeningPieceOutline(DesignObject* opening, DesignObject* piece, uint8_t level);
// The boxes of a roof opening's generated outline pieces (kind 61): the
// plan box (top, left, bottom, right) and the 3D box, both empty (plus and
// minus 32000) without any. Nothing without its record.
void RoofOpeningExtent(DesignObject* opening, float* viewBox, float* worldBox);
// Replaces the object's points by the four plan corners of the 3D box at
// height 0: (min x, min z), (max x, min z), (max x, max z), (min x, max z).
void SetRoofOpeningRectPoints(DesignObject* object, const float* worldBox);
// The heights of a custom skylight's generated pieces, or of an object's
// points, on a top face (kind 32) or a freehand roof's first piece.
void FitRoofOpeningPieces(DesignObject* skylight, DesignObject* face);
void FitPointsToRoofSurface(DesignObject* object, DesignObject* face);
// Frees the record's generated pieces and its five source lists and
// empties them; the record stays.
struct RoofOpeningType;
void FreeRoofOpeningSources(RoofOpeningType* record);
// Every point of the skylight's frame and glass pieces (kinds 19 and 128)
// takes the material, the colour and the texture scale pair on both sides.
void SetSkylightFrameFinish(DesignObject* skylight, int32_t material, const int16_t* colour,
                            const int16_t* scales);

// The plan outline of a skylight of a standard style around (x, z): its
// width and length from the record, or without one from the design's
// skylight defaults. A rectangle of four corners; an octagon of 8 points at
// 45, 90 .. 360 degrees and a circle of 36 at 180, 170 .. 10, 360, 350 ..
// 190 degrees, both of radius half the width.
const int kMostSkylightOutlinePoints = 36;
struct SkylightOutline {
    int32_t count;
    float points[kMostSkylightOutlinePoints][2];   // x, z
};
SkylightOutline RectSkylightOutline(const RoofOpeningType* record, float x, float z);
SkylightOutline OctagonSkylightOutline(const RoofOpeningType* record, float x, float z);
SkylightOutline CircleSkylightOutline(const RoofOpeningType* record, float x, float z);
// The outline of the style (801 octagonal, 802 circular, any other
// rectangular).
SkylightOutline SkylightOutlineOfStyle(int16_t style, const RoofOpeningType* record, float x,
                                       float z);
// Appends the outline's points to the skylight, turned about (x, z) by
// (angle - 90) degrees, each at the height a skylight's points take on its
// face: the face its record names on a roof plane, else the given top face,
// else the roof's first piece.
void AddSkylightOutlinePoints(DesignObject* skylight, DesignObject* roof, DesignObject* face,
                              const SkylightOutline& outline, float x, float z, float angle);
// The roof of the working floor under a plan point (a freehand roof whose
// outline holds it, or a roof plane one of whose top faces holds it), with
// the face (a freehand roof's surface); the last in the floor's order wins.
// Null, the face too, when no roof is there.
DesignObject* FindRoofAtPoint(float x, float z, DesignObject** face);
// The same for an outline of plan points (x, z pairs) or the placed
// outline pieces (kind 61) of a list: the outline must lie wholly within
// the face (or freehand roof) and overlap none of the roof's skylights.
DesignObject* FindRoofUnderOutline(const float (*points)[2], int32_t count, DesignObject** face);
DesignObject* FindRoofUnderPieces(const DesignObject* firstPiece, DesignObject** face);
// Builds a skylight again about the centre of its selection's 3D box (its
// whole box when none of it is selected): a custom skylight from its
// component file, its pieces on its face of the roof, any other from its
// record's sizes and angle on the roof with its two outline copies; then
// selects it.
void RebuildSkylight(DesignObject* skylight, DesignObject* roof);
// Places a custom skylight's pieces again about the centre of its 3D box
// and fits it on its roof; the number removed as misfits. The floor pass
// walks every roof (kinds 14 and 57) of a shown floor and invalidates the
// plan once; the whole-design pass walks the floors from the first.
int RefitCustomSkylight(DesignObject* skylight, DesignObject* roof);
int RefitCustomSkylightsOnFloor(FloorLayer* floor);
int RefitAllCustomSkylights(FloorLayer* firstFloor);

// The skylight and dormer cut-out tools (no strip carries them):
// - SkylightToolHandler: at the release, a skylight of the design's
//   defaults centred on the point, on the roof face under the whole outline
//   clear of the other skylights, else refused with a message;
// - CustomSkylightToolHandler: the same for the component chosen in the
//   library pane, its placed outline pieces deciding;
// - DormerCutoutToolHandler: a cut-out outlined click by click from a press
//   on a roof, kept only when it lies within the one face (or freehand
//   roof) under the press.
void SkylightToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void CustomSkylightToolHandler(int windowX, int windowY, float x, float y, float z,
                               int16_t phase);
void DormerCutoutToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);

struct FloorLayer;
// Rebuild every wall, and fit every wall's attachments, on every floor from
// the first floor on.
void RebuildAllWalls(FloorLayer* firstFloor);
void FitAllWallAttachments(FloorLayer* firstFloor);
// The same walk for every object of one kind on every floor, with that
// kind's rebuild: pathways, edgings, fences, roofs (their roof pieces),
// staircases, railings, decks, freehand roofs, floors (with floor cut-outs),
// library components and excavations.
void RebuildAllPathways(FloorLayer* firstFloor);
void RebuildAllEdgings(FloorLayer* firstFloor);
void RebuildAllFences(FloorLayer* firstFloor);
void RebuildAllDecks(FloorLayer* firstFloor);
void RebuildAllFreehandRoofs(FloorLayer* firstFloor);
void RebuildAllFloors(FloorLayer* firstFloor);
void RebuildAllComponentSymbols(FloorLayer* firstFloor);
void RebuildAllExcavations(FloorLayer* firstFloor);

// ---- freehand roofs ------------------------------------------------------------
//
// A freehand roof (kind 57) is a closed plan outline that slopes at its
// pitch (lineWidth, rise per 12) downhill toward its rotation (degrees);
// facing 0 keeps its lowest point(s) at its elevation, any other value its
// highest. Its surface (kind 59: the outline's x and z twice, the lower
// contour on the slope plane, the upper 6 inches above; the plane's
// coefficients k1..k4 in rotation and dims[0..2], the kept height in
// dims[3]; `image` names the roof) hangs from firstPart; its direction
// line (kind 58, 80 units through the centre of its 3D box along the
// rotation) is its first kind-58 child.
// - RebuildFreehandRoof frees the surface and builds it again, refits the
//   roof's attachments and puts the direction line (made when missing) at
//   the rotation; nothing for other kinds. The floor pass skips a hidden
//   floor.
// - MakeFreehandRoof gives an outline a new roof's fields (plan mask 16,
//   the new-roof pitch, finishes, texture coordinates), the elevation and
//   rotation; CreateRoofDirectionLine makes the line of the roof's rotation
//   (its points selected with `selected`), in no list; AddRoofDirectionLine
//   makes one with its points selected the roof's first child.
// - SnapRoofDirection: degrees to the nearest whole 15-degree step (half
//   up).
// - PutOnLayoutSheet: what a roof tool draws belongs to the layout sheet
//   (identifier -1) and is shown in the sheet's plan besides its own.
// The roof tools: a roof-on-wall drag makes one roof plane (kind 14) over
// the rectangle, its longer side the ridge, with the design's roof pitch,
// cathedral flag and the dispatcher's RoofToolStyle, its pieces built; the
// four-point and three-point tools make a freehand roof from a pressed wall
// edge toward the cursor (eave by the wall's top style, soffits, eave
// drop), refusing presses off a wall edge and on gable tops.
const float kFreehandRoofPitch = 10.0f;
void RebuildFreehandRoofsOnFloor(FloorLayer* floor);
bool HasRoofDirectionLine(DesignObject* roof);
DesignObject* FindRoofDirectionLine(DesignObject* roof);
void ComputeFreehandRoofHeights(DesignObject* roof, DesignObject* surface);
void MakeFreehandRoof(DesignObject* roof, float elevation, float rotation);
DesignObject* CreateRoofDirectionLine(DesignObject* roof, uint8_t selected);
void AddRoofDirectionLine(DesignObject* roof);
float SnapRoofDirection(float degrees);
void PutOnLayoutSheet(DesignObject* object);
// ---- joining walls ---------------------------------------------------------
//
// - JoinWallAtEnd joins the wall's end point with an end of another wall of
//   the working floor within the zoomed pick tolerance (both first met at
//   the corner of their end edges), or closes the wall onto its own other
//   end; the resulting wall, the given one when nothing is done (also for a
//   point that is not an end);
// - JoinWalls merges walls A and B where their end points a and b meet and
//   returns the surviving wall (B when nothing is done); a wall taken in
//   reverse order keeps its edges' values (sides exchanged, style
//   mirrored) and its attachments (section points swapped, side flag
//   toggled); the absorbed wall is freed;
// - AdjustWallEndAtJoin moves the end point onto the near face of the
//   nearest wall that the edge from the inner point runs into, within 20
//   page units beyond the end;
// - ReassignWallAttachments gives every attachment of the wall the new
//   owner, its section points equal to the old point becoming the new one;
// - ReverseWallAttachments swaps every attachment's section points, offset
//   and remaining length and toggles its side flag; MoveWallAttachments
//   appends the first wall's attachments to the second's;
//   FreeWallAttachmentsAtPoint frees those placed on the point.
// Joins and closes clear gHitRecord's references to what they free.
DesignObject* JoinWallAtEnd(DesignObject* wall, ObjectSegment* end);
void ReverseWallAttachments(DesignObject* wall);
void MoveWallAttachments(DesignObject* from, DesignObject* to);
void FreeWallAttachmentsAtPoint(DesignObject* wall, ObjectSegment* point);

// What the Select tool asks of the walls and attachments:
// - ShiftAttachmentsAtPoint adds the distance to the offset of every
//   attachment whose first section point is the segment;
// - CollectWallIntersections: a new array of the crossings (x, z pairs) of
//   the guide line with the walls of the working floor, the edge A-B (or
//   none) left out; null when there are none, the count set;
// - NearestWallIntersection: of those crossings the nearest ahead of and
//   behind the guide start, (32000, 32000) when there is none;
// - RemoveCollinearWallPoints removes the points of a wall of more than two
//   points that do not turn it (within 2 degrees of straight on or of
//   turning back; segment kind 10 stays), re-pointing the attachments on
//   them (RepointAttachmentsAtRemovedPoint), and then rebuilds and fits it;
// - the slides of a door or window, of deck steps and of a wall component,
//   and the turn of a freehand roof's direction line (its dragged end
//   follows the pointer about the roof's centre in 15-degree steps and
//   the roof takes the direction as its rotation), under the Select
//   tool's press in gHitRecord.
DesignObject* JoinWalls(DesignObject* wallA, ObjectSegment* endA, DesignObject* wallB,
                        ObjectSegment* endB);
void AdjustWallEndAtJoin(DesignObject* wall, ObjectSegment* inner, ObjectSegment* end,
                         FloorLayer* floor);
// Stops both ends of an open wall (the second point of a wall of two) on
// the faces of the walls of `floor` they run into, then rebuilds, fits and
// refreshes the wall; AdjustWallEndsOnFloor does so for every wall of the
// first floor from its last object to its first, searching `searched`.
void AdjustWallEnds(DesignObject* wall, FloorLayer* floor);
void AdjustWallEndsOnFloor(FloorLayer* floor, FloorLayer* searched);
void ReassignWallAttachments(DesignObject* wall, ObjectSegment* oldPoint,
                             ObjectSegment* newPoint, DesignObject* newOwner);
void ShiftAttachmentsAtPoint(DesignObject* wall, ObjectSegment* segment, float distance);
float* CollectWallIntersections(float startX, float startZ, float endX, float endZ,
                                ObjectSegment* excludedA, ObjectSegment* excludedB,
                                int32_t* count);
void NearestWallIntersection(const float* crossings, float startX, float startZ, float endX,
                             float endZ, float* aheadX, float* aheadZ, float* behindX,
                             float* behindZ, int32_t count);
// The Select tool's slide (a press on the door's or window's edge) or
// resize (on one of its end points) along its wall section, from gHitRecord;
// the three values are not used.
void SlideDoorOrWindow(float x, float y, int16_t phase);
void RemoveCollinearWallPoints(DesignObject* wall);
void RepointAttachmentsAtRemovedPoint(DesignObject* wall, ObjectSegment* removed,
                                      ObjectSegment* previous, ObjectSegment* next);
// A new open wall on the working floor (in its list) of two points copied
// from the two segments (their side records left out), with the source
// wall's thickness, line style, fill pattern, accent materials, accent
// colours and scales, and a black pen and fill; not rebuilt. Null without a
// source wall, both segments, a working floor or memory. Nothing calls it.
DesignObject* CreateWallFromSegments(const DesignObject* source, const ObjectSegment* first,
                                     const ObjectSegment* second);
void SlideDeckSteps();
void SlideWallComponent();
void DragFreehandRoofPoint();

// The element tools' handlers of plan gestures: the window point, the
// snapped design point and the phase; the component tools take their ToolId
// too. The outline tools (deck, landscape, area, floor, stairway, railing,
// foundation perimeter and freehand roof) finish on the release that ends
// the outline input; the others work on one press-drag-release gesture.
void FoundationPerimeterToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void StiffenerBeamToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void FoundationPierToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void PostTensionStrandToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void FoundationSlopeToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void WallToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void CurvedWallToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void StraightStairwayToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void StraightRailingToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void CurvedRailingToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void FloorToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void SwitchConnectorToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void RoofOnWallToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
// An earlier form of the hip roof tool that nothing calls: the dragged
// rectangle with its ridge line (along z when the pointer lies right of the
// anchor, else along x); at a release that moved (and with a working floor)
// it orders the anchor's and release's z, then builds the roof directly as
// five kind-14 polygons without pieces: two slopes to the ridge, two hip
// ends (the ridge's ends set in by the rise, meeting in the middle at
// most) and a fascia band of two contours under the eaves, 12 above the
// floor's top; the pitch is the design's roof pitch.
void EarlyHipRoofToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void FreehandRoofToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void FourPointRoofToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void ThreePointRoofToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void AirDuctToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void PropertyLineToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void GroundFillToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void PathwayToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void FillToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void EdgingToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void FenceToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void SprinklerHeadToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void SlopeLotToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void SlopeLotSectionToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void TopographyLineToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void ExcavateToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);
void DeckToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase);

// ---- doors and windows on wall sections ------------------------------------

// The horizontal and vertical flips of the window being edited (and of
// new windows).
extern uint8_t gWindowFlipH;
extern uint8_t gWindowFlipV;
// The finish of the door tools and of the window tool (1 stain, 2 paint)
// and the material they give new doors and windows (2218 stain, 0 paint).
extern int16_t gDoorFinish;
extern int16_t gWindowFinish;
extern int32_t gDoorFinishMaterial;
extern int32_t gWindowFinishMaterial;

// The door tools (cased opening and door) and the window tool act on the
// press: on a wall section the opening is dragged along it until the
// release and placed with the design's defaults (a hinged door then asks
// for its swing by a click); elsewhere a message tells what to do. Each
// ends the plan gesture itself.
void DoorToolHandler(float x, float y, float z, int16_t phase);
void WindowToolHandler(float x, float y, float z, int16_t phase);
// size: width and height (a window also its elevation), page units.
void PlaceDoorOnWall(float x, float y, float z, int16_t phase, HitRecord hit, int16_t modifiers,
                     const float* size);
void PlaceWindowOnWall(float x, float y, float z, int16_t phase, HitRecord hit,
                       int16_t modifiers, const float* size);
// The two ends (x, z) of an opening `size[0]` wide along the section from
// `first` to `second` centred at the cursor's distance from the first
// point: kept 5 page units inside start and end; with one keep flag the
// other end is dragged, and the opening stays at least 18 wide.
void ComputeOpeningEnds(ObjectSegment* first, ObjectSegment* second, const float* size, float,
                        float start, float end, float cursorX, float cursorZ, float* firstEnd,
                        float* secondEnd, uint8_t keepFirst, uint8_t keepSecond);
// Drags the opening along the section while a mouse button is held, with
// inverted feedback on the plan window; writes its ends at the release and
// returns 1 when the cursor moved. `slide` (the press's hit record) with
// the placement keeps the grabbed point at its distance to the cursor.
int FitOpeningOnSection(DesignObject* wall, ObjectSegment* first, ObjectSegment* second,
                        const float* size, float length, float start, float end, int pressX,
                        int pressY, float* firstEnd, float* secondEnd, uint8_t keepFirst,
                        uint8_t keepSecond, int16_t mode, const HitRecord* slide,
                        const DoorWindowType* placement, DesignObject* moving);
// While it lives, the snap grid spacings (not those of the grid shown) are
// one inch, so that what slides along a wall moves by whole inches whatever
// the snap grid; the spacings it found are put back when it ends.
class FineSnapGrid {
public:
    explicit FineSnapGrid(DesignSettings* settings);
    ~FineSnapGrid();
    FineSnapGrid(const FineSnapGrid&) = delete;
    FineSnapGrid& operator=(const FineSnapGrid&) = delete;

private:
    DesignSettings* settings_;
    float spacingX_ = 0.0f, spacingZ_ = 0.0f;
};
// Asks for the door's swing: the end nearer the cursor hinges, the leaf
// follows the cursor until a left click, which stores a swing of 3 to 180
// degrees either way (side flag, swing side, swing angle).
void PickDoorSwing(DesignObject* door);
// Whether a click that leaves the leaf swung this many degrees (either
// sign) sets the swing: 3 to 180 whole degrees, rounded to the nearest;
// a leaf within 2 degrees of closed is taken as no choice.
bool DoorSwingIsAccepted(float degrees);
// Draws the swing arc and the two leaf lines on the plan window in its
// drawing mode; returns the swing in degrees.
float DrawOpeningRubberBand(float hingeX, float hingeZ, float farX, float farZ, float cursorX,
                            float cursorZ, float startAngle, float radius, int16_t tool);
void GateToolHandler(float x, float y, float z, int16_t phase);
// On the press only: a gate `opening[0]` wide (page units) dragged along
// the fence section of the hit record and inserted as a gate point (segment
// kind 6) and the point that ends the gate; the user is told when the press
// met no fence section, the section already starts a gate, or it is too
// short.
void PlaceGateOnFence(int16_t phase, HitRecord hit, int16_t modifiers, const float* opening);
// Moves p (x, z) around the anchor onto the nearest multiple of 15 degrees
// (halves up) at the same distance.
void SnapToFifteenDegrees(const float* anchor, float* p);
// A slope arrow on the plan window in its drawing mode, at height 0: the
// line from p to the anchor, a head at p of two strokes `head` long 30
// degrees off the line, and with barHalf > 0 cross bars of that half-length
// through p and the anchor.
void DrawSlopeArrow(const float* anchor, const float* p, float head, float barHalf);
// The current material (MaterialCode) of the floor tool.
extern int32_t gFloorToolMaterial;
void WallComponentToolHandler(float x, float y, float z, int16_t phase, int16_t tool);
void FreeComponentToolHandler(float x, float y, float z, int16_t phase, int16_t tool);

// ---- fixture components ------------------------------------------------------
//
// A wall component (kind 56, subkind its symbol key) hangs on one section
// of its wall with a placement record; the wall break (key 303) and the
// wall dimension (key 138) use the same placement on the section.
// - ComponentSlidePosition: the ends E1, E2 (x, z) of a component `size[0]`
//   wide centred at the cursor's foot on the section A-B, kept 5 inside both
//   section ends; its direction angle and midpoint; the side flag (1 when
//   the cursor is on the side a quarter turn left of A-B). With `dimension`
//   (DimensionSlidePosition) size[1] becomes the cursor's distance from the
//   section.
// - SlideAlongSection: the press's feedback loop along the section until
//   every button is up; the ends, side and front point (x, z) of the last
//   position; 1 when the cursor moved.
// - PlaceOnWallSection: on the press only, the component, break or
//   dimension at the press's wall edge; null (with a message) without one.
// - DrawComponentPreview: the symbol (or dimension line, or break line) at
//   the midpoint against the wall's face.
// - PlaceFreeComponentParts: copies of the plan symbol's parts at (x, z),
//   grouped by the frame's quiet Group command into gPendingGroup.
uint8_t ComponentSlidePosition(const ObjectSegment* a, const ObjectSegment* b, float* size,
                               float start, float end, float cursorX, float cursorZ,
                               float* firstEnd, float* secondEnd, float* angle, float* mid,
                               bool dimension);
uint8_t DimensionSlidePosition(const ObjectSegment* a, const ObjectSegment* b, float* size,
                               float start, float end, float cursorX, float cursorZ,
                               float* firstEnd, float* secondEnd, float* angle, float* mid);
int SlideAlongSection(DesignObject* wall, ObjectSegment* a, ObjectSegment* b, float* size,
                      float start, float end, int pressX, int pressY, float* firstEnd,
                      float* secondEnd, int32_t key, const HitRecord* slide,
                      const DoorWindowType* placement, DesignObject* component, uint8_t* side,
                      float* front);
DesignObject* PlaceOnWallSection(int16_t phase, const HitRecord* hit, int16_t modifiers,
                                 const float* size, int32_t key);
DesignObject* PlaceWallComponent(float x, float y, float z, int16_t phase, int32_t key);
void DrawComponentPreview(HDC dc, const float* mid, float angle, uint8_t side, int32_t key,
                          DesignObject* wall, float width, float depth, uint8_t centre);
void PlaceFreeComponentParts(float x, float z, int32_t key);
// The pick loops after a release: until a left press is waiting (and then
// taken), `follow` gets the pointer's input point (snapped, x and z
// rounded) and the cursor whenever the cursor moves or the modifier keys
// change; other presses and keys are consumed.
void FollowPointerUntilLeftPress(const std::function<void(const float* point, POINT cursor)>& follow);

// ---- staircases and railings ------------------------------------------------
//
// A staircase (kind 38) and a free-standing railing (kind 45) keep their
// generated pieces (treads, landings, side pieces, stringers, balusters,
// rails, posts) as a list hung from their kind data, chained through the
// pieces' prev and next links; the pieces lie on no floor. Heights grow
// toward negative y; lengths of the objects' fields are inches, converted
// to plan units before use.
//
// Staircase fields: rotation stairWidth; dims riserHeight, treadWidth,
// handrailHeight, stairHeight; alignment and auxValue the left and right
// handrail flags; faceFlag skirtWalls; plantAge closedSteps (1.0 closed,
// 0.0 open); lineStyle non-zero for a sloped stringer; fillPattern the
// stringer foot switch; material2, color2, percent[0..1] the railing
// material set; material3, color3, percent[2..3] the tread set. Railing
// fields: rotation handrailHeight, dims[0] baluster spacing; a point whose
// segmentFlags carry kRailingPostPoint has a post.

#include "model/records.h"

const int32_t kSubkindStraightStaircase = 800;
const int32_t kSubkindCurvedStaircase = 801;
const int32_t kRailingPostPoint = 32;

// The kinds of generated stair and railing pieces.
enum : int16_t {
    kPieceStringer = 8,        // stringer, under-flight piece
    kPieceUnderStep = 9,       // under-step piece of a path staircase
    kPieceBaluster = 39,       // baluster, post, straight rail, level rail, framing
    kPieceSide = 40,           // side piece of a path staircase
    kPieceLandingBoard = 42,
    kPieceTread = 43,          // tread, landing slab
    kPieceSlopedRail = 44,     // handrail of a path staircase, curved railing rail
};

// The sets of a staircase (or deck) owner: its railing set (material2,
// color2, percent 0-1), its tread set (material3, color3, percent 2-3) and
// its side set (the first outline point's side A fields).
PieceSet RailingSetOf(const DesignObject* owner);
PieceSet TreadSetOf(const DesignObject* owner);
PieceSet SideSetOf(const DesignObject* owner);

// The state the stair, railing and deck builders share while one rebuild
// runs; each rebuild sets the fields it uses at its start.
struct StairBuildState {
    uint8_t first;          // path staircase: no tread line yet; straight: start post due
    uint8_t lastSpan;       // straight staircase: the flight being built is the last
    uint8_t lastTread;      // the step being built is the last one (end posts)
    uint8_t firstPost;      // path staircase: start post still to be placed
    uint8_t railingFirst;   // railing builders: no previous railing point yet
    float height;           // height reached, plan units
    float stringerHeight;   // height reached by the stringer outline
    int32_t treadCount;     // path staircase: steps built
    float prevLeft[3];      // path staircase: the last tread line's ends
    float prevRight[3];
    float prevRailPoint[3]; // curved railings: the last railing point
};
extern StairBuildState gStairBuild;

// Running totals of every baluster and post built and the length (plan
// units) of every handrail piece; no rebuild resets them: the estimate
// zeroes them, rebuilds and reads them.
extern int32_t gBalusterCount;
extern int32_t gPostCount;
extern float gHandrailLength;

// The walk of a sampled path: a placement every `pieces[0]` of path length
// (pieceCount 0, index the phase, used the length carried since the last
// placement).
struct LinePattern;

// Regenerates a staircase's pieces; any other object is left alone. The
// object, or null when it is null or there is no current design.
DesignObject* RebuildStaircase(DesignObject* staircase);
// RebuildStaircase for every object of the floor when the floor is shown,
// and for every floor of the chain.
void RebuildStaircasesOnFloor(FloorLayer* floor);
void RebuildAllStaircases(FloorLayer* firstFloor);
// The straight generator (subkind 800): flights between the corners of the
// path joined by landings; the outline's tangents are cleared for good.
void BuildStraightStaircase(DesignObject* staircase);
// One landing at a corner of the side paths: pl0, pl1, pr0, pr1 are the
// current flight points (pl0 and pr0 are moved to where the next flight
// starts), lc/ln and rc/rn the corner and the point after it on each side.
void BuildStairLanding(DesignObject* staircase, float* pl0, const float* pl1, float* pr0,
                       const float* pr1, const ObjectSegment* lc, const ObjectSegment* ln,
                       const ObjectSegment* rc, const ObjectSegment* rn, float totalHeight,
                       float baseY);
// Reverses the order of all points of the object's outline.
void ReverseOutlineOrder(DesignObject* object);
// Reverses the first n points of the chain from `first` (as far as the
// chain goes) by turning each point's links round; the new head, whose
// previous link is cleared, and `first` ends the reversed chain. The rest
// of the chain is left to the caller. `first` itself for null or n < 1.
ObjectSegment* ReversePointChain(ObjectSegment* first, int32_t n);

// The piece builders of straight flights and railings; owner is a staircase
// or a deck. Points are x, y, z; riser heights and tread widths in plan
// units unless named in inches.
// One straight flight from pl0-pl1 (left) and pr0-pr1 (right), ending at
// the shorter side; pl0 and pr0 move to its end.
void BuildStairFlight(DesignObject* owner, float* pl0, const float* pl1, float* pr0,
                      const float* pr1, float totalHeight, float baseY, float riserInches,
                      float treadInches, int32_t leftRail, int32_t rightRail,
                      float handrailInches, const PieceSet& treadSet, const PieceSet& railSet,
                      uint8_t skirt, int32_t flight);
void BuildFlightTread(const float* ql, const float* qr, const float* tl, const float* tr,
                      DesignObject* owner, float baseY, float riser, int32_t leftRail,
                      int32_t rightRail, float handrailInches, float tread,
                      const PieceSet& treadSet, const PieceSet& railSet);
void BuildFlightBalusters(const float* p0, const float* p1, DesignObject* owner, int side,
                          float handrailInches, float riser, float tread,
                          const PieceSet& railSet);
void BuildFlightRail(const float* p0, const float* p1, const float* q0, const float* q1,
                     DesignObject* owner, int side, float h0, float h1, float handrailInches,
                     float riser, const PieceSet& railSet);
void BuildLevelRailing(const float* p, const float* q, float angle, DesignObject* owner,
                       uint8_t startPost, uint8_t endPost);
// One square post 8 plan units wide standing on the base point (or on y 0
// with fromZero), `heightInches` high; null when nothing was built.
DesignObject* BuildRailingPost(const float* base, float angle, DesignObject* owner,
                               float heightInches, uint8_t fromZero, MaterialCode material,
                               const uint16_t* colour, const int16_t* scales);
DesignObject* BuildStairStringer(DesignObject* owner, const float* p0, float angle, float step,
                                 float riser, float totalHeight, float baseY, int32_t treads,
                                 int32_t flight, uint8_t skirt, int side, int32_t* lowerCount);
void BuildStairSoffit(DesignObject* owner, DesignObject* left, DesignObject* right,
                      int32_t leftCount, int32_t rightCount, int32_t flight);
// Side codes of the piece builders.
enum : int { kStairRightSide = 0, kStairLeftSide = 1 };

// The path staircase (any subkind but 800): one step every tread width
// along the outline sampled six times finer than the plan draws it.
void ResetStairWalk(LinePattern* walk, DesignObject* staircase);
void SampleStairSpan(DesignObject* staircase, const ObjectSegment* p, const ObjectSegment* q,
                     LinePattern* walk, float totalHeight);
void WalkStairPiece(const float* start, const float* end, LinePattern* walk,
                    DesignObject* staircase, float totalHeight);
void BuildCurvedStairStep(DesignObject* staircase, const float* centre, float angle,
                          float totalHeight);
void BuildCurvedStairRailing(const float* p0, const float* p1, const float* q0,
                             const float* q1, DesignObject* staircase, int side);

// Railings: the subkind becomes 802 (no tangent anywhere: straight sections)
// or 803 (curved: units spaced along the outline sampled eight times finer
// than the plan draws it), and the pieces are generated anew. The object, or
// null when it is null or there is no current design.
DesignObject* RebuildRailing(DesignObject* railing);
void RebuildRailingsOnFloor(FloorLayer* floor);
void RebuildAllRailings(FloorLayer* firstFloor);
void BuildStraightRailing(DesignObject* railing);
// One straight section from p to q: balusters at both ends and evenly
// between, a top and a bottom rail (kind 44 for a deck owner, else 39).
void BuildRailingSection(const float* p, const float* q, float angle, DesignObject* owner,
                         float handrailInches, float spacingInches, MaterialCode material,
                         const uint16_t* colour, const int16_t* scales);
void ResetRailingWalk(LinePattern* walk, DesignObject* railing);
void SampleRailingSpan(DesignObject* railing, const ObjectSegment* p, const ObjectSegment* q,
                       LinePattern* walk);
void WalkRailingPiece(const float* start, const float* end, LinePattern* walk,
                      DesignObject* railing);
void BuildCurvedRailingUnit(DesignObject* railing, const float* point, float angle);
// The curved railing unit of a deck: height, materials and colours given;
// the baluster is counted always but kept only with keepBaluster.
void BuildDeckCurvedRailingUnit(DesignObject* owner, const float* point, float angle,
                                float heightInches, MaterialCode material,
                                const uint16_t* colour, const int16_t* scales,
                                uint8_t keepBaluster);
// A solid panel along the railing's outline, from its points up to the
// handrail height, following their tangents: an open polyline of two
// contours (kind 39, subkind kSubkindRailingPanel) with the railing's
// second material set (material3, color3, percent 2-3), appended to its
// pieces.
void BuildRailingPanel(DesignObject* railing);
// An upright plate `width` plan units long from the outline point in the
// plan direction `angle`, from the point's height up to the owner's
// handrail height (`rotation`) over y 0; of the material, colour (also its
// pen colour) and scale pair given, appended to the owner's pieces.
void BuildRailingPlate(const ObjectSegment* point, float angle, float width, DesignObject* owner,
                       MaterialCode material, const uint16_t* colour, const int16_t* scales);
const int32_t kSubkindRailingPanel = 156;

// The points of the builders: x, y (height, growing downward), z.
struct StairPoint {
    float x, y, z;
};
inline StairPoint operator+(StairPoint a, StairPoint b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
inline StairPoint operator-(StairPoint a, StairPoint b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
inline StairPoint operator*(StairPoint a, float k) { return { a.x * k, a.y * k, a.z * k }; }
inline StairPoint operator/(StairPoint a, float k) { return { a.x / k, a.y / k, a.z / k }; }
inline StairPoint PointOf(const float* p) { return { p[0], p[1], p[2] }; }
inline StairPoint AtHeight(StairPoint p, float y) { return { p.x, y, p.z }; }
// The plan offset of `length` along `angle` (PolarOffset), y 0.
StairPoint PlanPolar(float angle, float length);
// The plan direction from one point to another (DistanceAndAngle on x and
// z), with the plan distance into `length` when it is given.
float PlanDirection(StairPoint from, StairPoint to, float* length = nullptr);
// The plan distance alone, the very value PlanDirection gives as `length`:
// the walks along sampled outlines measure every sample but turn only where
// a piece falls.
float PlanDistance(StairPoint from, StairPoint to);
const float kStairHalfPi = 1.5707964f;

// Shared by the stair and railing builders.
// Sizes in plan units that do not scale with the design: balusters are 2
// square, rails 4 wide and 2 high and sit, with the balusters, 5 inside the
// side line; a tread's baluster reaches 7.5 and its rail starts 8 below the
// handrail height, so the baluster runs into the rail. A post stands 4
// inches above the handrail height.
const float kBalusterHalf = 1.0f;
const float kRailHalfWidth = 2.0f;
const float kRailDepth = 2.0f;
const float kRailInset = 5.0f;
const float kBalusterDrop = 7.5f;
const float kRailDrop = 8.0f;
const float kPostExtraInches = 4.0f;
// A length in inches in plan units at the current design's scale.
float PlanInches(float inches);
// What every builder needs before it builds anything: a design with
// settings and an owner with an outline point.
bool CanBuildPieces(const DesignObject* owner);
// Samples the cubic span from p to q at `steps` points a unit of t (and a
// little past its end, so the last piece reaches q) and hands each piece
// between two samples, start and end, to `piece`.
void SampleCubicSpan(const ObjectSegment* p, const ObjectSegment* q, int steps,
                     const std::function<void(const float* start, const float* end)>& piece);
// The wait cursor for the time of a build. Builds made inside another's
// time (every element of a whole-design rebuild) leave the cursor to the
// outermost one, which shows it once and puts back the cursor it found.
class BuildWaitCursor {
public:
    BuildWaitCursor();
    ~BuildWaitCursor();
    BuildWaitCursor(const BuildWaitCursor&) = delete;
    BuildWaitCursor& operator=(const BuildWaitCursor&) = delete;

private:
    HCURSOR saved_ = nullptr;
    bool outermost_ = false;
};
// The pieces of one owner: StartPieceList(owner) after its list was freed
// keeps the tail so that appends do not walk the list; AppendPiece links a
// piece last in the owner's list; EndPieceList forgets the tail.
void StartPieceList(DesignObject* owner);
void AppendPiece(DesignObject* owner, DesignObject* piece);
void EndPieceList();
// Takes the piece out of the owner's list.
void DetachPiece(DesignObject* owner, DesignObject* piece);
// Drops the owner's 3D surfaces and frees every piece of its list.
void FreeOwnedPieces(DesignObject* owner);
// A prism piece of `count` plan points (x, z pairs) with the y of its lower
// and upper face at each point, appended to the owner's pieces; null when
// it could not be made.
DesignObject* BuildPrismPiece(DesignObject* owner, int16_t kind, int32_t count,
                              const float* xz, const float* lowerY, const float* upperY,
                              const uint16_t* pen, const PieceSet& set);
// A square prism of half size `half` around (x, z) turned to `angle`.
DesignObject* BuildSquarePiece(DesignObject* owner, float x, float z, float angle, float half,
                               float lowerY, float upperY, const uint16_t* pen,
                               const PieceSet& set);
// A count of `value` rounded down, bounded to 0..most (0 for a value that
// is not a number).
int32_t BoundedCount(double value, int32_t most);
// The floor on which pieces of the owner are made: its own, else the
// design's working floor.
FloorLayer* PieceFloor(const DesignObject* owner);

// ---- curved stairway tool --------------------------------------------------------

// The curved stairway tool (7060, deck variant 7605): at the release of the
// first click it follows the pointer with a quarter ellipse from the press
// point until the next button press, then makes a path staircase along
// that quarter with the design's staircase defaults, its foot at the first
// click. Phases 1 and 2 do nothing.
void CurvedStairwayToolHandler(int windowX, int windowY, float x, float y, float z,
                               int16_t phase);

// ---- the select tool --------------------------------------------------------------

// What the Select tool's press found out about its gesture, read by its drag
// steps and its release; the press clears the fields it sets.
struct SelectDragState {
    float savedEndPoint[3];         // the dragged wall end at the press
    float edgeProbePoint[2];        // 100 units from edgeMidPoint along edgeAngle
    int16_t savedOrientation;       // the view orientation while Ctrl forces 1
    uint8_t orientationReplaced;    // the press replaced the view orientation
    float edgeMidPoint[2];          // the middle of the dragged wall edge
    float savedNeighbourPoint[3];   // endNeighbour at the press
    float selectionBox[6];          // world box of the selection at the press
    uint8_t prevWasSelected;
    uint8_t nextWasSelected;
    ObjectSegment* prevNeighbour;   // the points around a dragged point (closed
    ObjectSegment* nextNeighbour;   // outlines wrap), reselected at the release
    uint8_t pointDrag;              // the press took a single point
    uint8_t endDrag;                // that point ends an open outline
    uint8_t endIsFirst;
    ObjectSegment* endNeighbour;
    ObjectSegment* endPoint;
    ObjectSegment* spanBefore;      // the spans next to the dragged point or edge
    ObjectSegment* spanStart;
    ObjectSegment* spanAfter;
    ObjectSegment* spanEnd;
    DesignObject* endObject;
    uint8_t edgeDrag;               // a wall or excavation edge moves parallel to itself
    uint8_t crossingsReady;
    float* crossings;               // the wall crossings of the edge's probe line
    int32_t crossingCount;
    float edgeAngle;                // the hit wall edge's direction plus pi/2
};
extern SelectDragState gSelectDrag;

// The Select tool (200, and 216, which edits single points), called while
// the press hit an object: doors, windows, deck steps, wall components and
// freehand roof pieces are handed to their own slides; otherwise a press on
// a point drags that point, on a wall edge moves the edge parallel to
// itself, and anything else moves the whole selection, kept inside the lot
// and the limit lines; a wall end dragged onto another wall is joined,
// closed or fitted at the release.
void SelectToolHandler(float x, float y, float z, int16_t phase);
// The dragged wall edge at gFeedbackEdge with the spans that join it, as
// bands of the wall's thickness.
void DrawSelectionOutlineXor(HDC dc, DesignObject* wall, const RECT* clip, uint32_t flags,
                             const DragRecord* track, const HitRecord* hit);
// The span (x1, z1)-(x2, z2) widened by width / 2 on both sides, projected
// into the view and filled red without an outline.
void DrawWallSpanBand(HDC dc, float x1, float y1, float z1, float x2, float y2, float z2,
                      float width);

// ---- rebuilds by kind --------------------------------------------------------

// The rebuild of the object's kind after its shape changed, then its 3D
// surfaces. Without terrain, topography, lot slopes and excavations are not
// rebuilt.
void RebuildByKind(DesignObject* object, bool terrain);

// ---- snapview images --------------------------------------------------------

// Replaces the 3D billboard (kind 131) of a photo image (kind 130) in its
// kindData list: one panel over the line between its first two points, as
// high as its height (rotation); none with fewer than two points. The
// caller refreshes the image's 3D surfaces.
void RebuildSnapviewImage3D(DesignObject* image);
// The same for every photo image of the floor when the floor is shown.
void RebuildFloorSnapviewImages(FloorLayer* floor);
// The same for every floor of the list from the first floor on.
void RebuildAllSnapviewImages(FloorLayer* firstFloor);

// ---- what the layers above do for the element tools ------------------------------

// The dialogs: the "Custom Wall Length" dialog of a wall span just drawn
// (ShowCustomWallLengthDialog). The panes: the custom skylight chosen in
// the library's preview pane loaded into a skylight's source lists
// (LoadCustomSkylight), for the custom skylight tool and the rebuild of a
// custom skylight. Each registers its own at start; until then the dialog
// is not shown (0, as if cancelled) and no component is loaded.
struct ElementHooks {
    int (*showCustomWallLengthDialog)(ObjectSegment* first, ObjectSegment* second,
                                      DesignSettings* settings);
    void (*loadCustomSkylight)(DesignObject* skylight);
};
extern ElementHooks gElementHooks;

// ---- the layer's hooks ------------------------------------------------------------

// Registers what this layer does for the layers below it (the model's
// rebuilds by kind); the programs do it as they start (RegisterLayerHooks).
void RegisterElementHooks();

#endif
