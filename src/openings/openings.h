// Door, window and opening builder: the generated models of doors, windows,
// wall-mounted components and wall panels, the custom component and trim
// loaders, and the opening surfaces that 3D generation asks for.
//
// A model is derived state: it hangs from the object's DoorWindowType
// (model/kind_records.h), belongs to the object, lies in no floor's list
// and is thrown away and built again whole on every rebuild.
#ifndef SHEET_OPENINGS_OPENINGS_H
#define SHEET_OPENINGS_OPENINGS_H

#include <cstdint>

#include <cstddef>

struct DesignObject;
struct DesignSettings;
struct DoorWindowType;
struct FloorLayer;
struct LibraryEntry;
struct MeshVertex;
struct ObjectSegment;
struct SurfaceGroup;
struct WallSideRecord;

// ---- style codes -----------------------------------------------------------

// The builder that makes the model of a style.
enum OpeningBuilder : int16_t {
    kBuildNothing = 0,          // no model: the old one stays
    kBuildDoorLeaves,           // opening group and the style's leaf builder
    kBuildArchedOpening,        // arched or elliptical opening (and arch door leaf)
    kBuildShapedWindow,         // half round, chord, elliptical, arch
    kBuildQuarterWindow,        // quarter arch, quarter elliptical, quarter round, quarter chord
    kBuildChipCornerWindow,
    kBuildTrapezoidWindow,      // trapezoid, triangle corner
    kBuildTriangleWindow,       // triangle, pentagon
    kBuildParallelogramWindow,
    kBuildOctagonWindow,
    kBuildCircleWindow,
    kBuildCustomComponent,      // custom component door or window
};

// The pieces that follow the opening: the leaf builder of the rectangular
// doors and windows, or the arch door leaf behind an arched opening.
enum OpeningLeaf : int16_t {
    kLeafNone = 0,              // the opening alone is the model
    kLeafHinged,                // hinged and pocket doors
    kLeafDividerBars,           // sliding glass door, double hung and casement windows
    kLeafGarage,
    kLeafFrench,
    kLeafNineLight,
    kLeafBifold,
    kLeafArchDoor,
};

// One style of doors (kind 16) or windows (kind 17).
struct DoorWindowStyleInfo {
    int16_t kind;               // kKindDoor or kKindWindow
    int16_t style;              // DoorStyle or WindowStyle
    const char* caption;        // the properties dialog's caption; null for the custom styles
    OpeningBuilder builder;
    OpeningLeaf leaf;
    uint8_t mirrorsWhenFlipped; // turned upside down when swingFlags is exactly 1
};

// The style's entry, or null for a kind other than door and window and for
// a code outside the kind's table.
const DoorWindowStyleInfo* FindDoorWindowStyle(int kind, int style);
// The caption of a record's style: a style-600 window is "Double Hung" with
// no vertical and one horizontal bar and "Casement/Picture" otherwise. Null
// for the custom styles and unknown codes.
const char* DoorWindowStyleCaption(int kind, int style, int verticalBars, int horizontalBars);

// ---- the model rebuild ---------------------------------------------------------

// A point of a generated piece: x and z in the plan, y the height (growing
// downward).
struct OpeningPoint {
    float x, y, z;
};

// Throws away the generated model of a door (16), window (17), wall-mounted
// component (56) or wall panel (157) and builds it again from the object's
// points, its host wall and its DoorWindowType. Nothing happens without the
// object, a current design with settings or the kind data; a builder that
// lacks an input, and a style outside the tables, leave the old model.
// Windows of the styles 601..621 and wall panels are then turned upside
// down when swingFlags is exactly 1.
void RebuildDoorWindowModel(DesignObject* object);
// Mirrors every object of the model chain in place about the mid-height of
// the first object's first quarter of points (about its middle x with
// mirrorAcross), tangents included, and measures each object again.
void FinishDoorWindowModel(DesignObject* object, uint8_t mirrorAcross);
// An extruded sill under the opening, joined to the end of the model chain
// (nothing calls it).
void BuildSillOutline(DesignObject* object, int16_t style);

// The model of the rectangular doors and the style-600 window: the opening
// group through the wall, then the style's leaf builder.
void BuildDoorLeaves(DesignObject* object);
// The leaf builders, each appending its pieces behind the opening group.
void BuildHingedDoorLeaf(DesignObject* object, DoorWindowType* record);
void BuildBifoldDoorLeaves(DesignObject* object, DoorWindowType* record);
void BuildGarageDoor(DesignObject* object, DoorWindowType* record);
void BuildFrenchDoorLeaves(DesignObject* object, DoorWindowType* record);
void BuildNineLightDoorLeaf(DesignObject* object, DoorWindowType* record);
// Bars across the opening in the wall's centre plane; bl, tl, tr, br are the
// opening's corners (x, y, z each) on the wall's centre line.
void BuildDividerBars(DesignObject* object, DoorWindowType* record, const OpeningPoint* bl,
                      const OpeningPoint* tl, const OpeningPoint* tr, const OpeningPoint* br);
// A plate 0.5 high on the opening's bottom across the wall (nothing calls it).
void BuildSillPlate(DesignObject* object, DesignObject* wall, DoorWindowType* record);

// The arched and elliptical door openings (504..507): one kind-900 object of
// two contours of 21 points, the rectangle crowned by a half circle (504,
// 506) or a half ellipse of half the rise (505, 507); the arch doors (506,
// 507) then get their leaf.
void BuildArchedOpening(DesignObject* object, int16_t style);
void BuildArchDoorLeaves(DesignObject* object, DoorWindowType* record);
// The shaped windows: each builder serves its styles (below) and builds one
// kind-900 object, the shape's outline on both wall faces in the window's
// colours; other styles build nothing.
void BuildShapedWindow(DesignObject* window, int16_t style);       // 601..604
void BuildQuarterWindow(DesignObject* window, int16_t style);      // 605..610, 624, 625
void BuildChipCornerWindow(DesignObject* window, int16_t style);   // 611..613
void BuildTrapezoidWindow(DesignObject* window, int16_t style);    // 614..617
void BuildTriangleWindow(DesignObject* window, int16_t style);     // 618, 619
void BuildParallelogramWindow(DesignObject* window, int16_t style); // 620, 621
void BuildOctagonWindow(DesignObject* window, int16_t style);      // 622
void BuildCircleWindow(DesignObject* window, int16_t style);       // 623

// The model of a wall-mounted component (kind 56, any subkind but the
// wall-hung 138): fresh copies of its library symbol's parts that take over
// the old parts' colours and materials in order, scaled to the record (bath
// fixtures 95..97 only), turned to the wall, set against its face and
// lowered by the flooring and elevation.
void PlaceComponentParts(DesignObject* object);
// The flat panel of a kind-157 attachment, parallel to the wall on its
// flipped side, the record's swingAngle (a design length) off the face.
void BuildKind157Outline(DesignObject* object);

// ---- custom components ------------------------------------------------------------

// The temporary layer a component or trim file is read into, and the flag
// that sends the objects of ReadTemplateFile there instead of to the
// working floor.
extern FloorLayer* gAttachDefLayer;
extern uint8_t gLoadingAttachment;

struct RoofOpeningType;
// An unlinked copy of a part, owned by `owner` and on its floor; with
// ownerTexture its first and last pairs of texture values are the owner's
// texture pair.
DesignObject* CopyPart(DesignObject* part, DesignObject* owner, bool ownerTexture);
// The model of a custom door (512) or window (626) from its part lists:
// frames, panes, then the outline of the cut on each wall face.
void BuildCustomDoorWindow(DesignObject* object);
// The x and y extent of the record's outline parts; 0 and 0 without any.
void MeasureChildrenExtent(const DoorWindowType* record, float* width, float* height);
// The x and z extent of the skylight's outline sources, measured into `box`
// (a 3D box, when given) from the empty box; 0 and 0 without a record or
// sources.
void MeasureChildObjectsExtent(const RoofOpeningType* record, float* width, float* depth,
                               float* box);
// Flattens the object's curves at the curve steps of custom door and
// window shapes (the settings' custom opening value), not the design's.
void FlattenWithShapeSteps(DesignSettings* settings, DesignObject* object);


// The kinds of generated pieces.
enum : int16_t {
    kPieceSillOutline = 18,     // extruded sill; the kind-157 panel
    kPieceOutline = 61,         // custom components: the opening's outline
    kPieceGrilleBar = 19,       // flat bar of one contour
    kPieceBox = 20,             // frame member, stile, rail, leaf or muntin
    kPiecePanel = 128,          // flat pane in the owner's material
    kPieceGlass = 158,          // flat glass pane
    kPieceOpening = 900,        // the cut through the wall
    kPieceSkylightExtra = 165,  // kept with a custom skylight's sources
};

// What every builder reads of a door, window or attachment.
struct OpeningContext {
    DesignObject* object;
    DoorWindowType* record;
    DesignObject* wall;           // the host wall, the object's owner
    DesignSettings* settings;
    ObjectSegment* p1;            // the object's first and second points
    ObjectSegment* p2;
    float base;                   // page length of the wall's flooring, plus the elevation
    float wallThickness;          // page length of the wall's thickness
};

// The wall's flooring thickness (0 when automatic flooring is off), a
// design length.
float WallFlooringThickness(const DesignObject* wall);
// Fills the context; false when the object, its record, its owner, a
// current design with settings (and a working floor, when asked) or either
// of its first two points is missing.
bool GetOpeningContext(DesignObject* object, OpeningContext* context, bool needWorkingFloor);

// A plan point offset by `length` along `angle` (PolarOffset); y is kept.
OpeningPoint OffsetAlong(OpeningPoint p, float angle, float length);
// v + 0.5 truncated toward zero, as a 16-bit value.
int16_t RoundToShort(float v);

// How making one piece ended: made and linked, skipped because its object
// could not be allocated (the builder goes on), or stopped because a point
// could not be allocated (the builder returns; the piece is freed).
enum PieceOutcome { kPieceMade, kPieceSkipped, kPieceStopped };

// A new piece of the owner's model: closed, the owner's pen and fill
// colours, line width 1, style 6, no pattern, owned by `owner` on its floor,
// in no floor's list.
DesignObject* NewModelPiece(DesignObject* owner, int16_t kind, int16_t contours);
// Appends a selected point; false when it could not be made.
bool AddModelPoint(DesignObject* piece, float x, float y, float z);
// The piece's pen and fill colours become the owner's.
void TakeOwnerColours(DesignObject* piece, const DesignObject* owner);
// Both sides of every segment take the owner's MaterialCode, fill colour
// and texture pair (the last pair of its ten texture values).
void TakeOwnerSurfaces(DesignObject* piece, const DesignObject* owner);
// Links the piece at the end of the record's model chain.
void AppendToModel(DoorWindowType* record, DesignObject* piece);
// Frees every object of the model chain and empties it.
void FreeModelChain(DoorWindowType* record);
// The whole making of a generated piece: object, points in order, the
// owner's surfaces, both boxes, both texture passes, linked last. With
// reverse the points are stored in the reverse order.
PieceOutcome AddModelPiece(DesignObject* owner, DoorWindowType* record, int16_t kind,
                           int16_t contours, const OpeningPoint* points, int count,
                           uint8_t reverse = 0);


#endif
