// 3D model generation: the scene records, the per-kind generators that turn
// design objects into surface groups and polygons, tessellation, placement
// on elevations and terrain, texture repeats and the shading arithmetic.
#ifndef SHEET_SCENE_SCENE_H
#define SHEET_SCENE_SCENE_H

#include <windows.h>

#include <cstdint>

#include "model/mesh.h"
#include "model/records.h"
#include "model/settings.h"

// Set when the model changed while the 3D window was hidden, or while no
// view showed it (DeferScene3DRebuild); showing the 3D window or opening a
// box's view rebuilds the model when it is set.
extern uint8_t gScene3DStale;

// ---- scene rebuild and object dispatch ---------------------------------------
//
// Every entry below works only while the Spaceview tool window (gSpaceviewWindow)
// is visible: without the window it returns at once, with the window hidden
// it only sets gScene3DStale.

// True while the Spaceview window is visible (clearing gScene3DStale); false
// without it, and false with gScene3DStale set while it is hidden.
bool Scene3DViewInUse();
// Frees the scene and generates every object of every floor from "First
// Floor" on.
void RebuildScene3D();
// Marks the model stale instead of building it now: for a change made while
// no view shows the model (the 3D window alone shows none), so that it is
// built once, when a view next needs it, and not on every such change.
void DeferScene3DRebuild();
// Generates the surfaces of every top-level object of the floor.
void PrepareSpaceviewModel(FloorLayer* floor);
// Generates the object's surfaces, then its children's, depth first.
void RebuildObjectTree3D(DesignObject* object);
// Generates the object's surfaces by its kind; old ones are not removed.
void RebuildObject3D(DesignObject* object);
// Replaces the object's surfaces after the object changed.
void RefreshObject3D(DesignObject* object);

// ---- fields of the design records by what 3D generation reads in them ------

// The host object of a generated object (a wall's outline object: its wall).
// The slot means other things on photo images (their picture) and walls (a
// derived object), which have no host.
inline DesignObject* HostObject(const DesignObject* object)
{
    if (object->kind == kKindPhotoImage || object->kind == kKindWall) return nullptr;
    return (DesignObject*)object->image;
}
// The height value: a wall's extra height under its heights (the wall base
// offset), a floor's or cut-out's thickness, a cabinet's depth.
inline float& ObjectHeightValue(DesignObject* object) { return object->dims[1]; }
// The opacity (0..255) of a transparent library object or glass piece.
inline int16_t& ObjectAlphaValue(DesignObject* object) { return object->fillPattern; }
// The transparency (0..255) of a wall attachment (kind 157).
inline float& AttachmentTransparency(DesignObject* object) { return object->dims[2]; }
// A wall's stud spacing in inches on centres.
inline float& WallStudSpacing(DesignObject* object) { return object->dims[0]; }
// 0 for an exterior wall, 1 for interior and retaining walls.
inline uint16_t& InteriorWallFlag(DesignObject* object) { return object->secondColor[0]; }
// A transient mark of the ground: 5 leaves the object out of its trimming.
inline uint16_t& HoleMark(DesignObject* object) { return object->secondColor[2]; }
// 1 when a 3D library object takes object-linear texture coordinates.
inline uint16_t TextureGenerationFlag(const DesignObject* object) { return object->secondColor[0]; }
// The brightness of a door's glass pieces; used when above 0.
inline float GlassBrightnessFactor(const DesignObject* object) { return object->dims[3]; }

// A wall point's heights and top style (inches; pitches are rise per 12).
inline float& SegmentElevation(ObjectSegment* s) { return s->baseElevation; }
inline int32_t& SegmentTopStyle(ObjectSegment* s) { return s->segmentValue; }
inline float& SegmentBaseHeight(ObjectSegment* s) { return s->offsetsA[0]; }
inline float& SegmentPitchA(ObjectSegment* s) { return s->offsetsA[1]; }
inline float& SegmentPitchB(ObjectSegment* s) { return s->offsetsB[0]; }
inline float& SegmentHeightC(ObjectSegment* s) { return s->offsetsB[1]; }
inline float& SegmentHeightD(ObjectSegment* s) { return s->segmentFloat; }
// The per-point value that a lot slope's first point holds its descent angle
// (degrees) in, and a raised symbol its raise.
inline float& SegmentHeightValue(ObjectSegment* s) { return s->offsetsA[0]; }
// The point's distance along its contour and the contour's length, written
// by the path texture pass.
inline float& ContourDistance(ObjectSegment* s) { return s->scaleU; }
inline float& ContourLength(ObjectSegment* s) { return s->scaleV; }

// An inch length in scene units by the current design's settings, and
// whether the framing phase is on.
float ScenePageLength(float inches);
bool SceneFramingPhase();

// ---- scene records -------------------------------------------------------------

// One polygon of a surface; owns its vertex array. A vertex's flag is its
// edge flag: 0 when the edge to the next vertex lies on the face's outline,
// anything else (10000 from the generators, 1 after tessellation) an inner
// edge.
struct SurfacePolygon {
    SurfacePolygon* prev;
    MeshVertex* vertices;
    int32_t vertexCount;
    float normal[3];              // not normalised
    SurfacePolygon* next;
};

// The flag generators give a vertex whose following edge is an inner edge.
const int16_t kHiddenEdgeFlag = 10000;

// The material, repeat and colour of a surface, with links to the fields of
// the record they were copied from (null when they cannot be changed from
// the 3D view).
struct SurfaceMaterialSet {
    int32_t material;             // MaterialCode
    int16_t repeat[2];            // texture repeat percentages u, v (100 at creation)
    int16_t* repeatLink;          // the two percentages in the source record
    float scale[2];               // texture coordinate scales u, v (1.0 at creation)
    int32_t* materialLink;
    uint16_t* colorLink;          // three channels in the source record
};

// Draw classes: which material set and which drawer a group takes.
enum : int16_t {
    kDrawPlain = 0,
    kDrawWallFace = 3,
    kDrawCap = 6,                 // first material set, colour B
    kDrawCurvedStrip = 7,
    kDrawPlantBillboard = 8,
    kDrawPhotoPlantBillboard = 9,
    kDrawFramingMember = 37,
    kDrawRaisedSymbol = 126,
    kDrawPicture = 131,
};

// Source kinds that stand for something other than the object's own kind.
enum : int16_t {
    kSourceJoinSurface = 7,
    kSourceExteriorFootprint = 36,
    kSourceExteriorFootprint2 = 46,
    kSourceFloorUnderside = 47,
    kSourceOpeningHole = 61,
    kSourceTrim = 63,
    kSourcePanelling = 64,
    kSourceCutOutSecondPass = 127,
    kSourceExcavation = 135,
    kSourceSkylightStencil = 160,
    kSourceDormerStencil = 166,
};

// One surface of one design object; the scene list gScene3D owns its groups,
// a group owns its polygons, its stencil list and its child list.
struct SurfaceGroup {
    SurfaceGroup* prev;
    int16_t drawClass;
    int16_t sourceKind;
    SurfacePolygon* polygons;
    uint16_t colorA[3];           // the fallback colour of every class but caps
    uint16_t colorB[3];           // the fallback colour of caps
    SurfaceMaterialSet firstSet;  // caps (draw class 6)
    SurfaceMaterialSet secondSet; // every other draw class
    DesignObject* owningObject;   // the generated object's host, else the object
    DesignObject* sourceObject;   // gCurrentObject3D at attachment
    DesignObject* partObject;     // gCurrentPart3D at attachment
    int16_t partKind;
    float billboardHalfWidth;
    float billboardHeight;
    SurfaceGroup* stencilList;    // outlines written to the stencil buffer first
    SurfaceGroup* childList;      // drawn right after the group
    float elevation;              // inches, applied to groups of walls
    WallSideRecord** trimRecordLink; // where the wall point keeps the side's record
    ObjectSegment* wallPointLink;
    int16_t alpha;                // 255 opaque
    SurfaceGroup* next;
};

// Head of the surface groups of the current 3D scene, in attachment order.
// Groups join it through AttachSurfaceGroup and leave it through
// FreeObjectSurfaces and FreeScene3D, which keep its tail and the count of
// each source object's groups.
extern SurfaceGroup* gScene3D;
// Copies of groups that mask the ground; freed with the scene.
extern SurfaceGroup* gGroundMasks;
// The display list of the cached preview scene; 0 when there is none.
extern uint32_t gSceneList;
// Set whenever a group joins the scene; the full-frame scene draw clears it.
extern uint8_t gSceneChanged;

// The object being rebuilt, the part being generated and the group being
// filled; null outside a rebuild.
extern DesignObject* gCurrentObject3D;
extern DesignObject* gCurrentPart3D;
extern SurfaceGroup* gCurrentGroup3D;

// A zero-filled group with scales 1.0, billboard size 1.0, repeats 100 and
// alpha 255; null when memory runs out.
SurfaceGroup* NewSurfaceGroup();
// Frees the group's polygons, each group of its stencil and child lists, and
// the group; null is ignored. The caller unlinks it first or empties the
// list that holds it.
void FreeSurfaceGroup(SurfaceGroup* group);
// A polygon that takes over the vertex array; a normal whose largest
// component reaches 1.0 is scaled so that it becomes 0.99. Null when the
// array is null or memory runs out (the array then stays the caller's).
SurfacePolygon* NewSurfacePolygon(MeshVertex* vertices, int32_t count, float nx, float ny,
                                  float nz);
// Appends a new polygon at the end of the group's list. On failure (null
// array or group, no memory) returns null and leaves the array to the
// caller, who frees it.
SurfacePolygon* AddSurfacePolygon(MeshVertex* vertices, int32_t count, float nx, float ny,
                                  float nz, SurfaceGroup* group);
void FreeSurfacePolygon(SurfacePolygon* polygon);
void FreeSurfacePolygonList(SurfacePolygon* first);
// Completes a filled group (object links, elevation, tessellation) and
// appends it at the tail of the scene. 1 when it was attached; 0 (the group
// stays the caller's) for a null argument or without a current design with
// settings.
int AttachSurfaceGroup(SurfaceGroup* group, DesignObject* owner);
// Places the group and appends it to the parent's stencil list; the caller
// sets its object links. 0 (the group stays the caller's) without both.
int AddSurfaceGroupStencil(SurfaceGroup* group, SurfaceGroup* parent);
// Places the group, links it to the current object and part and appends it
// to the parent's child list. 0 (the group stays the caller's) without both.
int AddSurfaceGroupChild(SurfaceGroup* group, SurfaceGroup* parent);
// Deletes the cached preview scene's display list.
void DropSceneList();
// Frees every group of the scene and of the ground masks; nothing while the
// scene is empty.
void FreeScene3D();
// Unlinks and frees every scene group made by the object's rebuild.
void FreeObjectSurfaces(DesignObject* object);

// ---- tessellation and point-in-polygon -------------------------------------

// Replaces every polygon of more than four vertices of the group by
// triangles; outline edges keep flag 0, inner edges get a non-zero flag.
void TessellatePolygon(SurfaceGroup* group);
// Appends the ear-clipped triangles of the polygon to the list and returns
// its head; the polygon's flags are overwritten (the caller frees it).
SurfacePolygon* EarClipPolygon(SurfacePolygon* polygon, SurfacePolygon* list);
// TessellatePolygon for every group of the chain (through next), with one
// tessellator for them all.
void TessellateGroupChain(SurfaceGroup* first);
// Replaces the group's polygons by the rungs of its first polygon
// (SplitLadderPolygon) when its source kind is 23, else by the ear-clipped
// triangles of every polygon; the old ones stay when nothing came of them.
void RetessellateGroup(SurfaceGroup* group);
// Appends to the list the quads v[i], v[i + 1], v[n - 2 - i], v[n - 1 - i]
// for i = 0 .. n / 2 - 2 of an outline of n vertices, flags 0, 1, 0, 1 and
// the polygon's normal (up to four vertices: a copy as the ear clipper
// makes); returns the list's head.
SurfacePolygon* SplitLadderPolygon(SurfacePolygon* polygon, SurfacePolygon* list);
// 1 when the point (x, y) lies inside the outline by the crossing count of
// the vertices' x and y; 0 outside, for null arguments or below 3 vertices.
int16_t PointInPolygon3D(const float* point, const MeshVertex* vertices, int32_t count);

// ---- placement on elevations, the lot slope and the terrain ---------------

// Moves the group's vertices to their height by the object's outermost
// owner: its elevation, a wall part's elevation, the lot slope or the
// terrain.
void PlaceSurfaceGroupElevation(SurfaceGroup* group, DesignObject* object);
// Heights of a property-line group on the lot slope (3 units above it).
void PlaceOnLotSlope(SurfaceGroup* group);
// The scene y of the terrain at the plan point; 0 where there is none.
float TerrainHeightAt(float x, float z, int16_t flag);
// Puts an object's points on its elevation or on the terrain (not called by
// the program).
void PlaceObjectOnTerrain(DesignObject* object);

// ---- shading and colour conversion ---------------------------------------

// The fixed sun direction in degrees and its cosines.
extern float gSunAngles[3];
extern float gSunCosines[3];
// Brightness factor of shaded faces (1.2 at start; the lighting dialog sets it).
extern float gShadeBrightness;

// A colour as hue (0..65535 for 0..360 degrees; 65535 also undefined),
// saturation and value.
struct HsvColor {
    uint16_t hue;
    uint16_t saturation;
    uint16_t value;
};

void UpdateSunDirection();
// Darkens *value by the angle between the normal and the sun, never below
// the ambient floor unless plain, never above the input.
void ShadeFactor(int ignored, float nx, float ny, float nz, const uint16_t* color,
                 int32_t* value, uint8_t plain);
void ColorToHsv(const uint16_t* color, HsvColor* hsv);
void HsvToColor(const HsvColor* hsv, uint16_t* color);
uint16_t MinChannel(const uint16_t* color);
uint16_t MaxChannel(const uint16_t* color);
// Image filters kept for completeness; nothing calls them.
void BlurRgbRows(uint8_t** rows, const RECT* rect);
void BlurWindowPixels(HDC dc, HWND window);
void ColorToGrey(const uint16_t* color, uint16_t* grey);

// ---- the generic surface generator -----------------------------------------

// Builds the object's caps and side panels and attaches them, then does the
// same for each child.
void GenerateObjectSurfaces(DesignObject* object);
// One cap polygon of the contour of `per` points that starts at `first`,
// added to gCurrentGroup3D.
void GenerateCapSurface(ObjectSegment* first, int32_t per, const uint16_t* color, int16_t top,
                        DesignObject* object);
// The panel between the edge a to c of one contour and b to d of the next.
void GenerateSidePanel(ObjectSegment* a, ObjectSegment* b, ObjectSegment* c, ObjectSegment* d,
                       int16_t steps, int16_t rows, int16_t tangents, const uint16_t* color,
                       DesignObject* object);
// One four-vertex polygon for gCurrentGroup3D.
void BuildPanelQuad(const float* p1, const float* p2, const float* p3, const float* p4,
                    float lengthA, float lengthB, DesignObject* object, float ua, float ub,
                    float uc, float ud);

// ---- texture repeats -----------------------------------------------------------

// The texture scales (u, v) of a material over a span of the given width
// and height in scene units: 1.0 each for plain colours; v is negative for
// textures of known height, so that they stand upright.
void TexRepeatForMaterial(int32_t material, float width, float height, float* u, float* v);
// A library texture's size in inches from its info file (100 by 100 when
// the file or a key is missing); other codes leave the outputs untouched.
void ReadTextureSize(int32_t material, int32_t* width, int32_t* height);

// ---- walls --------------------------------------------------------------------

struct DoorWindowType;

// The wall top styles of a wall point's segment.
const int32_t kWallTopStyleCount = 12;

// The curve steps of flattened shapes: door and window component shapes,
// door and window trim profiles, and custom wall trim profiles.
inline int32_t& OpeningCurveSteps(DesignSettings* s) { return s->customOpeningValues[0]; }
inline int32_t& OpeningTrimCurveSteps(DesignSettings* s) { return s->customOpeningValues[1]; }
inline int32_t& TrimCurveSteps(DesignSettings* s) { return s->customOpeningValues[2]; }

// The five finishes of a wall side record, in their order.
enum {
    kFinishBaseTrim = 0,
    kFinishCrown = 1,
    kFinishRail = 2,
    kFinishPanel = 3,
    kFinishWainscot = 4,
};

// Bits of a wall side record's base and crown words.
enum : int32_t {
    kTrimBase1 = 0x1,             // base trim (either bit)
    kTrimBase2 = 0x2,
    kTrimLibraryPanel = 0x4,
    kTrimWainscot = 0x800,
    kTrimCustom = 0x10000,        // the whole word: a custom profile
};

// Source kinds of wall trims.
enum : int16_t {
    kSourceWainscot = 132,
    kSourceCrown = 159,
};

// The size of the band or library panel being built, inches; set right
// before each call that reads it.
extern float gTrimBandHeight;
extern float gLibraryPanelHeight;

// The trims of one wall face from the side's record: base trim, library
// panel or wainscot, and crown or custom profiles; children of the face
// group (gCurrentGroup3D). q is the wall's base offset in scene units.
void BuildWallTrims(SurfacePolygon* face, ObjectSegment* point, bool firstSide, float q);
// One flat band 0.75 in front of the face between corner 3 and corner 0.
void BuildTrimBand(WallSideRecord* record, SurfacePolygon* face, float angle, float length,
                   const MeshVertex* corner3, const MeshVertex* corner0, float base, float q,
                   float elevation, int16_t sourceKind);
// Panel, rails and stiles of a library panel.
void BuildLibraryPanel(WallSideRecord* record, SurfacePolygon* face, float angle, float length,
                       const MeshVertex* corner3, const MeshVertex* corner0, float q,
                       float elevation, int16_t sourceKind);
// Sweeps the record's custom base and crown profiles along the face.
void BuildCustomTrimProfiles(const MeshVertex* corner3, const MeshVertex* corner0, float angle,
                             float q, float baseHeight, float elevation, uint8_t side,
                             WallSideRecord* record);
// Replaces the face panel's corners by the segment's top profile; the face's
// bottom length and the profile's reference height come back. False when
// the panel keeps its corners.
bool RebuildWallFaceTop(SurfacePolygon* polygon, ObjectSegment* point, bool firstSide, float q,
                        DesignObject* wall, float* faceLength, float* referenceHeight);
// The hole builders by style (the arguments of GenerateOpeningSurfaces):
// one stencil group of source kind 61 in gCurrentGroup3D's stencil list and,
// for the standard styles, the temporary outline in the record.
void BuildRectOpeningHole(SurfacePolygon* face, float angle, float length, const float* origin,
                          DoorWindowType* record, uint8_t side, float offset, float baseHeight,
                          float baseOffset);
void BuildArchOpeningHole(SurfacePolygon* face, float angle, float length, const float* origin,
                          DoorWindowType* record, uint8_t side, float offset, float baseHeight,
                          float baseOffset);
void BuildQuarterArchOpeningHole(SurfacePolygon* face, float angle, float length,
                                 const float* origin, DoorWindowType* record, uint8_t side,
                                 float offset, float baseHeight, float baseOffset);
void BuildChipCornerOpeningHole(SurfacePolygon* face, float angle, float length,
                                const float* origin, DoorWindowType* record, uint8_t side,
                                float offset, float baseHeight, float baseOffset);
void BuildTrapezoidOpeningHole(SurfacePolygon* face, float angle, float length,
                               const float* origin, DoorWindowType* record, uint8_t side,
                               float offset, float baseHeight, float baseOffset);
void BuildTriangleOpeningHole(SurfacePolygon* face, float angle, float length,
                              const float* origin, DoorWindowType* record, uint8_t side,
                              float offset, float baseHeight, float baseOffset);
void BuildParallelogramOpeningHole(SurfacePolygon* face, float angle, float length,
                                   const float* origin, DoorWindowType* record, uint8_t side,
                                   float offset, float baseHeight, float baseOffset);
void BuildOctagonOpeningHole(SurfacePolygon* face, float angle, float length, const float* origin,
                             DoorWindowType* record, uint8_t side, float offset,
                             float baseHeight, float baseOffset);
void BuildCircleOpeningHole(SurfacePolygon* face, float angle, float length, const float* origin,
                            DoorWindowType* record, uint8_t side, float offset, float baseHeight,
                            float baseOffset);
// One tessellated hole per component shape of a custom door or window.
void BuildCustomOpeningHoles(SurfacePolygon* face, float angle, float length,
                             const float* origin, DoorWindowType* record, uint8_t side,
                             float offset, float baseHeight, float baseOffset);
// Mirrors the polygon's y (axis 0) or x (axis 1) about the middle of its
// range.
void MirrorPolygonVertices(SurfacePolygon* polygon, int16_t axis);
// The standard casing (a flat band of the record's trim width) or the
// face's custom trim profile, swept along the record's outline chain.
void BuildOpeningCasing(float angle, DoorWindowType* record, uint8_t side, uint8_t custom,
                        float baseOffset);
void BuildCustomOpeningTrim(DesignObject* shape, float angle, DoorWindowType* record,
                            uint8_t side, uint8_t custom, float baseOffset);
// Everything one door or window gives one face of its wall section: the
// hole in the face's stencil list, the reveal (first face) and the trim.
void GenerateOpeningSurfaces(SurfacePolygon* face, float angle, float length, const float* origin,
                             DoorWindowType* record, uint8_t side, float offset,
                             float baseHeight, float baseOffset);

// The doors, windows and other placements anchored on the wall point, sorted
// by their distance from the section's start (ascending or descending;
// equal distances keep their order) through the records' run-time links;
// the first, or null. The list is released (links cleared) after use.
DoorWindowType* SortOpeningsOfSection(DesignObject* wall, ObjectSegment* point, bool ascending);
void ReleaseOpeningList(DoorWindowType* head);

// Framing members of the framing phase: studs along a plan line, plates,
// header and base blocks, one stud.
void BuildStudRun(const float* p1, const float* p2, float bottomY, float topY, DesignObject* wall,
                  uint8_t first, uint8_t last);
void BuildPlate(const float* p1, const float* p2, DesignObject* wall);
void BuildHeaderBlock(const float* p1, const float* p2, float lift, float depth,
                      DesignObject* wall);
void BuildBaseBlock(const float* p1, const float* p2, float lift, float depth, DesignObject* wall);
void BuildStud(float angle, const float* q1, const float* q2, DesignObject* wall);

// The height of the segment's top at its start (which = 1) or end, in scene
// units, without the wall's base offset; 0 without a point or design.
float WallHeightAtSegmentEnd(ObjectSegment* point, int16_t which);
// Turns a plain side panel of a wall's outline object into a finished wall
// face; face is the panel's edge index along the outline's first contour.
void GenerateWallFace(DesignObject* outline, DesignObject* wall, ObjectSegment* previousBottom,
                      ObjectSegment* previousTop, ObjectSegment* currentBottom,
                      ObjectSegment* currentTop, int16_t face, SurfacePolygon* polygon);
// The wall's studs, plates, headers and cripples in the framing phase.
void GenerateWallFraming(DesignObject* wall);
// Roof framing (not called by the program): a roof plane of at least four
// points gets a truss every 24 inches under its ridge, then the ridge and
// the hips its style (1 to 6) gives it.
void GenerateRoofFraming(DesignObject* roof);
// A truss between two opposite eave points (x, y, z each): top chords
// rising at the pitch (rise per 12) to the point above their middle, the
// bottom chord and, where it fits, a king post.
void BuildRoofTruss(const float* eaveA, const float* eaveB, float pitch, DesignObject* roof);
// A member along p1-p2, 2.5 wide and 10.0 deep above the line, with lumber
// faces or (header set) header faces; its ends stay open.
void BuildFramingMember(const float* p1, const float* p2, DesignObject* owner, uint8_t header);
// An upright web from bottom to top, 10.0 across and 2.5 along the
// direction `angle`, centred on its points; lumber faces.
void BuildTrussWeb(float angle, const float* bottom, const float* top, DesignObject* owner);

// ---- roof openings -------------------------------------------------------------

// Stencils (and trims) of the roof's skylights and dormer cut-outs on the
// roof plane whose polygon and id are given; top 1 for the upper face.
void AddRoofPlaneOpenings(DesignObject* roof, SurfacePolygon* plane, int32_t planeId,
                          int16_t top);
// The same for every skylight and dormer cut-out of the roof.
void AddRoofOpenings(DesignObject* roof, SurfacePolygon* plane, int16_t top);
// One stencil group of the opening's outline (12 units higher for the top
// face) in the stencil list of gCurrentGroup3D.
void AddOpeningStencil(DesignObject* opening, SurfacePolygon* plane, int16_t top, int16_t kind);

// ---- opening surfaces for 3D generation -----------------------------------
//
// Quads are one SurfacePolygon of four vertices in a SurfaceGroup of their
// own, the normal that of the plane through the first three; groups of an
// opening are attached for gCurrentObject3D, and owned by
// OpeningSurfaceOwner. A trim side of the record gives a group its
// MaterialCode, repeats (its first two values) and colour (the other three).

// The 3D box of the side's trim profile (0: A, else B) is measured again and
// stored in it; result = its smallest z minus its largest z, 0 without one.
void MeasureAttachmentShape(DoorWindowType* record, int side, float* result);
// The owner stored in the opening's groups: the owner of the model head,
// for the custom styles of the first part list whose head has one; else
// gCurrentObject3D.
DesignObject* OpeningSurfaceOwner(const DoorWindowType* record);
// The cut outline of a standard opening (a closed kind-29 object made on
// the working floor, in no list) from the vertices: raised by the record's
// elevation and `lift`, turned half round about the centre when `turn` is
// set, turned back by the wall's angle and made relative to the centre. It
// replaces the head of outlineParts, which is not freed. The count, or 0.
int MakeVertexPathObject(DoorWindowType* record, const MeshVertex* vertices, int count,
                         float angle, float lift, float centreX, float centreZ, uint8_t turn);
// The reveal quads (source kind 3) of a custom door or window through the
// wall, one per edge of each outline part; `fit` scales the parts to the
// opening.
void BuildCustomOpeningReveals(DoorWindowType* record, float angle, float base, uint8_t fit);
// The casing swept around the opening: `shape` (the opening's outline) is
// laid into the plan, offset once per further point of the cross-section
// `path` (count points of x, y, z), and neighbouring offsets joined by quads
// (source kind 1, or 2 on the second face). Works on a copy; returns null,
// or `shape` itself when it has fewer than two points or no path is given.
DesignObject* CopyShapeForOpening(DoorWindowType* record, DesignObject* shape, const float* path,
                                  int count, float angle, float xOffset, float zOffset,
                                  float depthBase, float yOffset, uint8_t side);
// Its two steps: the offset outlines chained through next and ending with
// `outline` (null for a count of 2 or less), with their depths; and the
// bands between neighbours.
DesignObject* BuildProfileOffsetOutlines(int count, const float* path, DesignObject* outline,
                                         float* depths);
void BuildCasingBands(DoorWindowType* record, DesignObject* outlines, DesignObject* outline,
                      const float* depths, float angle, float xOffset, float zOffset,
                      float depthBase, float yOffset, uint8_t side);
// Shifts the points so that the object's 3D box starts at x 0 and z 0.
void MoveObjectToOrigin(DesignObject* object);

// A trim band between two points (x, y, z each) from the cross-section
// `profile` (count points relative to the run): one quad per profile edge
// but the first, source kind 63 in the side record's finish of `slot`, as
// children of gCurrentGroup3D; then a cap at each end.
void BuildTrimMeshPolygons(WallSideRecord* side, const float* start, const float* end,
                           const float* profile, int count, float scale, int slot);
void BuildTrimEndCap(WallSideRecord* side, const float* point, const float* profile, int count,
                     float scale, int slot);
// Planar texture coordinates u (and v) of the vertices in the plane the
// points spread least across, and the group's texture scales for both faces.
void ComputePlanarTexCoords(SurfaceGroup* group, MeshVertex* vertices, int count, float scale,
                            uint8_t withV);
// The v of a band quad continuing from vLow: vertices 0 and 3 at vLow, 1 and
// 2 at vLow + rise / scale (0 and 1 for no rise); nothing for scale 0.
void StackBandTexV(float scale, float rise, float vLow, MeshVertex* quad);
// 1, 2 or 3: the axis (z, y, x) along which the points spread least; ties
// prefer y, then z, then x; 1 without points.
int16_t PickProjectionAxis(const MeshVertex* vertices, int count);

// The frame of a skylight on its roof: A and C on the top face, B and D on
// the bottom face; C and D around one outline piece of a custom skylight.
void BuildOpeningTrimA(DesignObject* opening);
void BuildOpeningTrimB(DesignObject* opening);
void BuildOpeningTrimC(DesignObject* opening, DesignObject* part);
void BuildOpeningTrimD(DesignObject* opening, DesignObject* part);
// The band around a roof opening's outline (the dormer cut-outs').
void BuildRoofOpeningBand(DesignObject* opening);
// One surface of a roof opening: a polygon of the `count` points in the
// record's material 1 or 2, a band or (band 0) a flat surface, attached to
// the current group's source object and owned by the opening.
struct OpeningPoint;
struct RoofOpeningType;
void AddRoofOpeningSurface(RoofOpeningType* record, const OpeningPoint* points, int count,
                           int material, uint8_t band);
// The top face of the plane whose side code the attachment's record names;
// null without a record or pieces.
DesignObject* FindRoofOpeningCut(DesignObject* attachment, DesignObject* roof);

// ---- terrain height grid and join surfaces -------------------------------------

// The terrain height grid: (rows + 1) x (columns + 1) heights in inches
// above the flat ground, row after row; node (r, c) lies at x = left + s c,
// z = top + s r for the cell size s. A grid block always holds exactly that
// many values: readers test the block, not the counts. The extent is the
// lot rectangle, set when a design or a topography file is read.
struct TerrainGrid {
    float* heights;
    int32_t rows;
    int32_t columns;
    float extent[4];              // indexed by kTerrainLeft ... kTerrainBottom
};
// TerrainGrid::extent indexes: smallest x, largest x, smallest z, largest z.
enum { kTerrainLeft = 0, kTerrainRight = 1, kTerrainTop = 2, kTerrainBottom = 3 };
extern TerrainGrid gTerrainGrid;
// The owning object and base colour of the last join surface drawn; a
// whole rebuild of the scene clears them. (1, 1, 1) stands for unset.
extern DesignObject* gJoinOwner;
extern uint16_t gJoinColour[3];

// ---- what the layers above do for 3D generation ---------------------------------

// The 3D view draws the scene and names its groups for picking; the scene
// tells it when the list those names come from is gone. The 3D view
// registers this at start; until then nothing is forgotten.
struct SceneHooks {
    void (*forgetPickNames)();
};
extern SceneHooks gSceneHooks;

// ---- the layer's hooks ------------------------------------------------------------

// Registers what this layer does for the layers below it (the model's 3D
// surfaces); the programs do it as they start (RegisterLayerHooks).
void RegisterSceneHooks();

#endif
