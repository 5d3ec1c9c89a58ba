// The ground-floor records of a design: the design document, its floors and
// view layers, the design objects and the segments of their outlines.
//
// These records live in memory only and are linked through pointers; the
// design file has its own field-by-field readers and writers for them.
#ifndef SHEET_MODEL_RECORDS_H
#define SHEET_MODEL_RECORDS_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

struct DesignSettings;
struct PlantInfo;
struct ViewSnapshot;
struct PlugInBlob;
struct MaterialPalette;
struct DesignObject;
struct ObjectSegment;
struct FloorLayer;

// A surface material: -1999..-1001 a palette entry, 1..14999 a library
// texture number, 20000 and up a custom texture.
typedef int32_t MaterialCode;

// ---- object kinds -----------------------------------------------------------

// The short kind code of a DesignObject.
typedef int16_t ObjectKind;

enum : int16_t {
    kKindRectangle = 1,
    kKindCircle = 2,
    kKindMultigon = 4,
    kKindArc = 5,
    kKindLine = 6,
    kKindClosedPolygon = 8,
    kKindOpenPolyline = 9,
    kKindClosedOutline = 10,          // outline of several contours: a closed wall's derived outline
    kKindOpenOutline = 11,            // the same, open: an open wall's derived outline
    kKindWall = 12,
    kKindFloor = 13,
    kKindRoof = 14,
    kKindLibraryObject3D = 15,
    kKindDoor = 16,
    kKindWindow = 17,
    kKindDoorWindowPieceFirst = 18,   // 18, 19, 20: door and window pieces
    kKindDoorWindowPieceLast = 20,
    kKindPropertyLine = 21,
    kKindPathway = 22,                // pathway or driveway
    kKindEdging = 24,
    kKindFence = 25,
    kKindGroundFillRegion = 26,
    kKindGroundFill = 27,
    kKindPlant = 28,
    kKindCadShape = 29,               // CAD shape or 2D symbol
    kKindTopography = 30,
    kKindRoofPlaneA = 32,             // 32, 35, 41: roof planes
    kKindRoofPlaneB = 35,
    kKindRoofPlaneC = 41,
    kKindStaircase = 38,
    kKindStairPartFirst = 39,         // 39..44: stair parts
    kKindStairPartLast = 44,
    kKindRailing = 45,
    kKindFloorCutOut = 48,
    kKindDeck = 51,
    kKindDeckSteps = 53,
    kKindLibrarySymbol = 55,          // with 65..99, 109, 110, 118..124
    kKindTubShowerSpa = 56,
    kKindFreehandRoof = 57,
    kKindRoofPiece = 58,
    kKindLotSlope = 62,               // slope over the entire lot
    kKindLibrarySymbolRange1First = 65,  // 65..99: library symbols and components
    kKindLibrarySymbolRange1Last = 99,
    kKindDimension = 102,
    kKindDimension103 = 103,          // 103, 104, 108, 137, 141..143: further dimension kinds
    kKindDimension104 = 104,
    kKindDimension108 = 108,
    kKindLibrarySymbol109 = 109,
    kKindLibrarySymbol110 = 110,
    kKindStiffenerBeam = 114,
    kKindPier = 115,
    kKindPostTensionStrand = 116,
    kKindAirDuct = 117,
    kKindLibrarySymbolRange2First = 118, // 118..124: library symbols and components
    kKindLibrarySymbolRange2Last = 124,
    kKindSprinklerHead = 125,
    kKindGlassPiece = 128,            // 128, 158: glass and panel pieces
    kKindFoundationSlope = 129,
    kKindPhotoImage = 130,
    kKindPhotoBillboard = 131,        // the 3D billboard child of a photo image
    kKindLotSectionSlope = 133,
    kKindExcavation = 134,
    kKindCabinet = 136,
    kKindDimension137 = 137,
    kKindDimensionRangeFirst = 141,   // 141..143
    kKindDimensionRangeLast = 143,
    kKindText = 144,                  // 144, 145: text
    kKindText145 = 145,
    kKindWallHungComponent = 157,
    kKindPanelPiece = 158,
    kKindSkylight = 160,
    kKindDormerCutOut = 166,
    kKindTextBox = 200,               // text box with a child edit window
    kKindValueDimension = 201,        // dimension with a value record
    kKindDoorWindowModel = 900,       // door or window model group
    kKindGroup = 1000,
};

// Library symbols and components: 55, 65..99, 109, 110, 118..124.
inline bool IsLibrarySymbolKind(int kind)
{
    return kind == kKindLibrarySymbol
        || (kind >= kKindLibrarySymbolRange1First && kind <= kKindLibrarySymbolRange1Last)
        || kind == kKindLibrarySymbol109 || kind == kKindLibrarySymbol110
        || (kind >= kKindLibrarySymbolRange2First && kind <= kKindLibrarySymbolRange2Last);
}

// Temporary kinds of the 3D build, and kinds that occur only as generated or
// internal pieces.
enum : int16_t {
    kKindBuildTemp36 = 36,
    kKindBuildTemp46 = 46,
    kKindBuildTemp47 = 47,
    kKindBuildTemp127 = 127,
    kKindBuildTemp135 = 135,
    kKindBuildTemp139 = 139,
    kKindInternal23 = 23,
    kKindInternal52 = 52,
    kKindInternal59 = 59,
    kKindInternal111 = 111,
    kKindInternal113 = 113,
};

// Subkinds named by the model (CAD line styles use 1..9).
enum : int32_t {
    kSubkindCadLineStyleFirst = 1,
    kSubkindCadLineStyleLast = 9,
    kSubkindExteriorWall = 54,
    kSubkind89 = 89,
    kSubkindSwitchConnector = 112,
    kSubkindCabinetGroup = 136,
    kSubkindWallHungComponent = 138,
    kSubkindWallOutline = 140,
    kSubkindRailingStyle802 = 802,
    kSubkindRailingStyle803 = 803,
};

// ---- plans ------------------------------------------------------------------

// Bits of the plans an object belongs to.
typedef int32_t PlanMask;

enum : int32_t {
    kPlanFoundation = 1,
    kPlanFloor = 2,
    kPlanElectrical = 4,
    kPlanPlumbing = 8,
    kPlanRoofing = 16,
    kPlanHvac = 32,
    kPlanDeck = 64,
    kPlanLandscape = 128,
    // The objects of the layout sheet; the plan painter, printing, scrolling
    // and zooming switch the shown and working plans to it while they handle
    // the sheet's own objects.
    kPlanLayoutSheet = 256,
};

// `identifier` of an object that belongs to the layout sheet.
const int32_t kLayoutSheetIdentifier = -1;

// ---- boxes ------------------------------------------------------------------

// viewBox indexes: 2D bounds in view coordinates.
enum { kBoxTop = 0, kBoxLeft = 1, kBoxBottom = 2, kBoxRight = 3 };
// An empty view box: top = left = +32000, bottom = right = -32000.
const float kEmptyBoxValue = 32000.0f;

// worldBox indexes: minimum y, x, z, then maximum y, x, z.
enum {
    kWorldMinY = 0, kWorldMinX = 1, kWorldMinZ = 2,
    kWorldMaxY = 3, kWorldMaxX = 4, kWorldMaxZ = 5,
};

// ---- segments ---------------------------------------------------------------

// Segment kinds.
enum : int16_t {
    kSegmentPoint = 1,        // ordinary point
    kSegmentNeverCurved = 2,  // 2 and 4: points that are never curved
    kSegmentNeverCurved4 = 4,
    kSegmentKind6 = 6,
    kSegmentFlattened = 9,    // a point inserted when a curved span is flattened
    kSegmentKind10 = 10,
};

// segmentFlags bits.
enum : int32_t {
    kWallSegmentNoAutoDimension = 0x1,  // walls: automatic dimensioning off
    kWallSegmentNoCallouts = 0x2,       // walls: window and door callouts off
    kDeckSegmentHandrail = 0x1,         // decks: handrail included
    kDeckSegmentSkirtTrim = 0x4,        // decks: skirt trim included
    kDeckStepsSegmentFlag = 0x2,        // deck steps read this bit
    kDeckSegmentSideStepsLeftRail = 0x8,   // decks of an older form: the side's own
    kDeckSegmentSideStepsRightRail = 0x10, // steps have a left, a right handrail
    kFlattenedSegmentFlags = 0x1 | 0x2, // a point inserted when a curved span is flattened
};

// What hangs on one side of a wall span: the base and crown trim words, the
// custom base and crown profiles, and the side's five finish materials with
// their colours and texture repeats. It is 86 bytes in the file layouts: the
// two words, the two objects, then 70 bytes of materials, colours and
// repeats. Design files carry only the words and the objects; the host's
// exchange file fills the materials. Copies carry the words and objects.
const int kWallSideRecordFileBytes = 86;
const int kWallSideFinishes = 5;

struct WallSideRecord {
    int32_t referenceA;       // base trim word; 0x10000 when objectA follows in files
    int32_t referenceB;       // crown trim word
    DesignObject* objectA;    // the objects attached to this side; owned
    DesignObject* objectB;
    MaterialCode materials[kWallSideFinishes];
    int16_t colors[kWallSideFinishes][3];    // -1 for none
    int16_t repeats[kWallSideFinishes][2];   // texture repeats across and down, percent
};

// One point of an object's outline; the edge from a segment to its successor
// (in a closed outline also from the last back to the first) is straight when
// this segment's outTangent and the successor's inTangent are both zero, and
// a cubic Hermite span otherwise. Vectors are x (plan horizontal), y (height),
// z (plan vertical).
struct ObjectSegment {
    ObjectSegment* prev;
    int16_t kind;
    uint8_t selected;
    uint8_t selectable;          // 1 at creation
    uint8_t pinned;              // 1: transforms leave the point where it is
    float inTangent[3];
    float point[3];
    float outTangent[3];
    float extra[3];              // a third vector of the point, per kind
    DesignObject* owner;         // the object whose list holds the segment
    MaterialCode materialA;      // materials of the sides of the span that starts here
    MaterialCode materialB;
    float u, v;                  // texture coordinates of the point
    float scaleU, scaleV;        // 1.0 at creation
    int16_t colorA[3];           // colour of side A, -1 for none
    int16_t colorB[3];           // colour of side B, -1 for none
    float baseElevation;         // walls: base of the span
    int32_t segmentValue;
    int16_t dimensionReference;  // 0 wall centres, 1 wall surfaces
    int16_t dimensionFlipped;    // walls: 1 when the dimension is on the other side
    int32_t segmentFlags;
    WallSideRecord* sideA;       // walls only; owned
    WallSideRecord* sideB;
    float offsetsA[2];           // stored with side A's record
    float offsetsB[2];           // stored with side B's record
    float segmentFloat;
    int16_t percentA[2];         // 100 each at creation
    int16_t percentB[2];
    int16_t markSign;            // the colour sign a point's selection dot was drawn with
    int16_t offsetFlag;          // wall-hung fixtures: the dimension starts at the wall face
    int32_t id;                  // unique within a run (gNextSegmentId)
    ObjectSegment* next;
};

// ---- objects ----------------------------------------------------------------

// Every drawn element of a design. An object owns its segments, its children,
// its generated parts, its kindData, name, nameBlock and plantInfo, the font
// block of a text object (kinds 144, 145, in auxValue) and the image data of
// a photo image (kind 130, in image). Colours are red, green, blue, each an
// 8-bit value times 257.
struct DesignObject {
    DesignObject* prev;           // previous object of the list that holds this one
    ObjectKind kind;
    uint8_t closed;               // the last point joins the first; walls: a loop
    uint8_t shown;                // the plan drawer skips objects with 0
    uint16_t penColor[3];
    uint16_t secondColor[3];      // walls: the first value is the interior flag
    uint16_t fillColor[3];
    float lineWidth;
    int16_t lineStyle;            // 6 for the default style of new shapes
    int16_t fillPattern;          // 0..8 (plants: an age offset)
    float viewBox[4];             // top, left, bottom, right (kBoxTop ...)
    float worldBox[6];            // min y, x, z, max y, x, z (kWorldMinY ...)
    ObjectSegment* firstSegment;
    ObjectSegment* lastSegment;   // the tail of that list, so appending takes no walk
    DesignObject* firstChild;     // group members; for walls their attachments
    DesignObject* owner;          // the group or host whose child list holds this one
    DesignObject* firstPart;      // parts a rebuild derives from this object
    FloorLayer* floor;            // the layer that holds the object (also on children)
    void* kindData;               // the kind-specific record
    int16_t contourCount;         // 1 at creation
    int32_t segmentCount;
    uint8_t faceFlag;             // 1 at creation
    int16_t facing;               // +1 or -1: the side the surfaces face
    MaterialCode material;        // fences: their style 700..704
    float textureExtentsA[4];
    float textureExtentsB[4];
    int16_t textureAxis;          // 1, 2 or 3; 2 at creation
    uint8_t surfacesStale;        // 1: the 3D surfaces must be generated again
    float plantAge;               // years; starts as the growth projection age
    void* image;                  // photo images: image data; walls: a derived object
    int32_t spareValue;
    int32_t groupValue;
    PlantInfo* plantInfo;
    int32_t subkind;
    MaterialCode material2;
    MaterialCode material3;
    uint16_t color2[3];
    uint16_t color3[3];
    float elevation;              // base above the floor; starts as the working elevation
    uint8_t floatAboveTopography;
    MaterialCode material4;
    uint16_t color4[3];
    MaterialCode material5;
    uint16_t color5[3];
    int16_t percent[10];          // 100 each at creation
    PlanMask planMask;
    float rotation;               // degrees; walls: the wall height; staircases: their
                                  // width; railings: their handrail height
    float dims[4];                // staircases: riser height, tread width, handrail height,
                                  // total rise; railings: baluster spacing first; walls:
                                  // stud spacing first
    int32_t alignment;
    intptr_t auxValue;            // text objects (144, 145): their owned LOGFONT block
    char* name;
    void* nameBlock;
    int32_t identifier;           // -1: an object of the layout sheet
    DesignObject* next;
};

// ---- floors and view layers -----------------------------------------------

const int kLayerNameBytes = 256;

// A named floor or view layer; the layers of a design form one list that
// starts at its first layer, floors before view layers. A layer owns the
// objects of its list.
struct FloorLayer {
    FloorLayer* prev;
    char name[kLayerNameBytes];   // zero-terminated
    uint8_t shown;                // 1 when the layer is drawn
    uint8_t editable;             // 1 when selection and editing reach its objects
    DesignObject* firstObject;
    float height;                 // floor-to-floor height in inches, 96.0 at creation
    FloorLayer* next;
    // The last object of the list, kept by the model's list functions so
    // that appending takes no walk. Code that links objects by hand may
    // leave it behind: AddObjectToLayer then finds the end again.
    DesignObject* lastObject;
};

const float kDefaultFloorHeight = 96.0f;

// The layer names the model knows.
inline constexpr char kFirstFloorName[] = "First Floor";
inline constexpr char kSecondFloorName[] = "Second Floor";
inline constexpr char kThirdFloorName[] = "Third Floor";
inline constexpr char kViewLayerTopFirstFloor[] = "X_TOP_FIRST_FLOOR";
inline constexpr char kViewLayerTopSecondFloor[] = "X_TOP_SECOND_FLOOR";
inline constexpr char kViewLayerTopThirdFloor[] = "X_TOP_THIRD_FLOOR";
inline constexpr char kViewLayerFront[] = "X_FRONT";
inline constexpr char kViewLayerBack[] = "X_BACK";
inline constexpr char kViewLayerLeft[] = "X_LEFT";
inline constexpr char kViewLayerRight[] = "X_RIGHT";
inline constexpr char kTopographyLayerName[] = "TopoLayer";

// ---- the design -------------------------------------------------------------

// One per design window, zero-filled at creation.
struct DesignDocument {
    FloorLayer* firstLayer;       // head of the layer list
    FloorLayer* workingFloor;     // the floor on which tools draw
    FloorLayer* viewLayer;        // the current view layer
    FloorLayer* topoLayer;        // "TopoLayer"
    HWND toolbarWindow;
    float value5;
    DesignSettings* settings;
    HWND statusStrip;             // the design window's readout strip
    int32_t value8;
    HWND hScrollBar;
    HWND vScrollBar;
    HWND sizeBox;
    char* name;                   // shown in the window caption
    int16_t handleMode;           // -1 when no gesture is pending
    uint8_t toolFlag;
    uint8_t showCamera;           // the 3D camera marker is drawn in the plan
    float cameraMarker[4];        // -144.0, 0.0, 144.0, 0.0 at creation
    PlugInBlob* plugInData;
    ViewSnapshot* viewSnapshots;
    MaterialPalette* palette;
};

// ---- where object and segment records come from ------------------------------

// Fixed-size records from chunks of many slots: a design holds tens of
// thousands of objects and segments, and one heap block each made a load
// spend most of its time in the heap, which also gave the pages of a design
// just freed back to the system only to fault them in again at the next
// load. Each record is still made and freed on its own, in any order; a
// freed slot is the next one given out. The chunks are kept for the pool's
// life, so a design read again reuses them; they come from the system's
// pages, not from the C runtime's heap. The freed slots are kept on a stack
// of their own rather than linked through themselves, so that making a
// record never waits for its slot's old contents to be read back from
// memory. One thread, like the model.
class RecordPool {
public:
    // Where chunks come from and go back to: whole pages of the system
    // unless given. A source that returns null has failed.
    struct ChunkSource {
        void* (*take)(size_t bytes);
        void (*give)(void* chunk, size_t bytes);
    };

    // Slots of at least `recordBytes` each, `slotsPerChunk` of them to a
    // chunk (at least one).
    RecordPool(size_t recordBytes, size_t slotsPerChunk, const ChunkSource* source = nullptr);
    ~RecordPool();
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // A zero-filled record; null when no chunk could be had for it.
    void* Allocate();
    // `count` zero-filled records, the very ones that as many calls of
    // Allocate would give in turn; false, with none taken, when a chunk
    // could not be had for them. Each is given back on its own by Free.
    bool AllocateMany(void** records, size_t count);
    // Gives a record of this pool back to it. A pointer that no chunk of the
    // pool holds is a record that was made with malloc or calloc: it goes
    // to free(). Null does nothing.
    void Free(void* record);
    // Whether the pointer is a slot of one of this pool's chunks.
    bool Holds(const void* record) const;

    size_t SlotBytes() const { return slotBytes_; }
    size_t LiveRecords() const { return live_; }
    size_t Chunks() const { return chunkCount_; }

private:
    struct Chunk {
        char* begin;
        char* end;
    };
    const Chunk* ChunkOf(const void* record) const;
    bool AddChunk();

    size_t slotBytes_;
    size_t slotsPerChunk_;
    ChunkSource source_;
    Chunk* chunks_ = nullptr;     // sorted by address
    size_t chunkCount_ = 0;
    size_t chunkCapacity_ = 0;
    void** freeSlots_ = nullptr;  // freed slots; room for every slot of every chunk
    size_t freeCount_ = 0;
    size_t freeCapacity_ = 0;
    char* fresh_ = nullptr;       // slots never given out, in the newest chunk
    char* freshEnd_ = nullptr;
    size_t live_ = 0;
};

// The design's object and segment records: made zero-filled by
// AllocateObjectRecord and AllocateSegmentRecord (null when memory runs
// out), freed on their own by FreeObjectRecord and FreeSegmentRecord, never
// by free() (the deleted overloads below make such a call a compile error).
// A record of the right size made with calloc may still be handed to its
// Free function.
DesignObject* AllocateObjectRecord();
void FreeObjectRecord(DesignObject* object);
ObjectSegment* AllocateSegmentRecord();
// `count` segment records in one request (see RecordPool::AllocateMany).
bool AllocateSegmentRecords(ObjectSegment** segments, size_t count);
void FreeSegmentRecord(ObjectSegment* segment);
RecordPool& ObjectRecordPool();
RecordPool& SegmentRecordPool();
void free(DesignObject*) = delete;
void free(ObjectSegment*) = delete;

// The door and window records of attachments (model/kind_records.h) the
// same way: AllocateDoorWindowRecord gives a zero-filled one from a pool of
// their own; FreeDoorWindowRecord frees one of the pool and one made with
// calloc alike, and free() of one does not compile. A design file holds one
// for every door and window, and a heap block each made reading it spend
// much of its time in the heap.
struct DoorWindowType;
DoorWindowType* AllocateDoorWindowRecord();
void FreeDoorWindowRecord(DoorWindowType* record);
RecordPool& DoorWindowRecordPool();
void free(DoorWindowType*) = delete;

#endif
