// Building and landscape element tools: the wall, door, window, roof, stair,
// railing, floor, deck, fence, gate, pathway, fill, topography, foundation and
// fixture tools, and the rebuilding of each kind's derived geometry.
#ifndef SHEET_ELEMENTS_ELEMENTS_H
#define SHEET_ELEMENTS_ELEMENTS_H

#include <windows.h>

#include <cstdint>

struct DesignObject;
struct FloorLayer;
struct ObjectSegment;

// The current width of the pathway tool and the current materials
// (MaterialCode) of the pathway, fill, edging and fence tools; a design
// template's objects of those kinds take them when they are fitted to the
// design (provisional values in elements/interim.cpp).
extern float gPathwayToolWidth;
extern int32_t gPathwayToolMaterial;
extern int32_t gFillToolMaterial;
extern int32_t gEdgingToolMaterial;
extern int32_t gFenceToolMaterial;

// Frees and regenerates the wall's derived pieces: its outline object (kind
// 10 for a closed wall, 11 for an open one, subkind 140), kept as the wall's
// kind data, which names the wall in its own kind data and its link slot
// (image). The outline's first contour runs along the left side of the wall
// in wall order and back along the right side (a closed wall's sides start
// and end at its first point), its corners half the wall's thickness from
// the wall's points and mitred; the second contour is the same band on the
// wall's base. Nothing is built for a wall of fewer than two points.
void RebuildWall(DesignObject* wall);
// Fits every attachment of the wall to its wall section.
void FitWallAttachments(DesignObject* wall);
// Rebuilds of one object of their kind (segments, kind data and attachments
// complete): each frees and regenerates the object's derived pieces.
// Floors also serve floor cut-outs (48) and cabinets (136); RebuildDeck
// returns the deck. Provisional forms in elements/interim.cpp.
void RebuildFloor(DesignObject* object);
void RebuildRoofPieces(DesignObject* roof);
void RebuildPathway(DesignObject* pathway);
void RebuildEdging(DesignObject* edging);
void RebuildFence(DesignObject* fence);
void RebuildStaircase(DesignObject* staircase);
void RebuildRailing(DesignObject* railing);
DesignObject* RebuildDeck(DesignObject* deck);
void RebuildFreehandRoof(DesignObject* roof);
void RebuildExcavation(DesignObject* excavation);
// Totals that the railing, stair and deck builders raise while they
// generate: every baluster and post made, and the length (page units) of
// every handrail piece; only the estimate resets and reads them.
extern int32_t gBalusterCount;
extern int32_t gPostCount;
extern float gHandrailLength;
// Adds a deck-steps object (kind 53) on the deck side between the two
// segments as the deck's last child (provisional form in
// elements/interim.cpp).
void InsertDeckSteps(DesignObject* deck, ObjectSegment* segment, ObjectSegment* next);
// Frees and re-creates the parts of a component (kinds 68 to 123) from the
// symbol libraries (provisional form in elements/interim.cpp).
void RebuildComponentSymbol(DesignObject* component);

// An arrowhead with its tip at the view point A: two strokes from A
// towards B turned by plus and minus 25 degrees, 50 units (zoomed) long; on
// gOutputDC, scaled, while recording. `object` is not read.
void DrawStairArrow(HDC dc, DesignObject* object, float xA, float yA, float xB, float yB);

// Appends to the component's generated parts (firstPart) a copy of each
// part of the 3D library symbol whose kind is `key`, and right after each
// part a copy of each of its children, moved by offset (dx, dz), given kind
// 111 and deselected; the parts already there stay. Nothing without a
// design, a component or an offset (provisional form in elements/interim.cpp).
void PlaceLibrarySymbolParts(DesignObject* component, int32_t key, const float* offset);

// Moves a wall-hung component (subkind 138) onto its wall section again,
// with its dimension reference.
void RepositionWallHungObject(DesignObject* component, DesignObject* wall);

// Rebuild the generated pieces of a roof opening (its RoofOpeningType): a
// custom skylight's placed at the plan centre (x, z) turned by the angle
// in degrees; the outline copies of any other skylight, the upper one
// (flag 1) or the lower one (flag 0). Provisional forms in
// elements/interim.cpp.
void BuildRoofOpeningPieces(DesignObject* opening, float centreX, float centreZ, float angle);
void AddRoofOpeningOutline(DesignObject* opening, uint8_t upper);
// The face piece of the roof plane on which the opening lies; null when the
// roof has none for it (provisional form in elements/interim.cpp).
DesignObject* FindRoofOpeningCut(DesignObject* opening, DesignObject* roof);

// The boxes of a roof opening's generated outline pieces (kind 61): the
// plan box (top, left, bottom, right) and the 3D box, both empty (plus and
// minus 32000) without any. Nothing without its record.
void RoofOpeningExtent(DesignObject* opening, float* viewBox, float* worldBox);
// Replaces the object's points by the four plan corners of the 3D box at
// height 0: (min x, min z), (max x, min z), (max x, max z), (min x, max z).
void SetRoofOpeningRectPoints(DesignObject* object, const float* worldBox);
// Fits a skylight or dormer cut-out into its region of the roof; the
// number of attachments removed (0 or 1; a removed one is freed).
// Provisional form in elements/interim.cpp.
int FitRoofAttachment(DesignObject* attachment, DesignObject* roof);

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
void RebuildAllRoofPieces(FloorLayer* firstFloor);
void RebuildAllStaircases(FloorLayer* firstFloor);
void RebuildAllRailings(FloorLayer* firstFloor);
void RebuildAllDecks(FloorLayer* firstFloor);
void RebuildAllFreehandRoofs(FloorLayer* firstFloor);
void RebuildAllFloors(FloorLayer* firstFloor);
void RebuildAllComponentSymbols(FloorLayer* firstFloor);
void RebuildAllExcavations(FloorLayer* firstFloor);
// Joins the end of the wall (one of its end segments) to another wall end
// close by, merging the walls; the resulting wall, or null (provisional
// form in elements/interim.cpp).
DesignObject* JoinWallAtEnd(DesignObject* wall, ObjectSegment* end);

// The element tools' handlers of plan gestures (provisional forms in
// elements/interim.cpp): the window point, the snapped design point and the
// phase; the component tools take their ToolId too.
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
void DoorToolHandler(float x, float y, float z, int16_t phase);
void WindowToolHandler(float x, float y, float z, int16_t phase);
void GateToolHandler(float x, float y, float z, int16_t phase);
void WallComponentToolHandler(float x, float y, float z, int16_t phase, int16_t tool);
void FreeComponentToolHandler(float x, float y, float z, int16_t phase, int16_t tool);

#endif
