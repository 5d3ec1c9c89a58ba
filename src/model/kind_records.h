// Kind-specific records that several subsystems share: the door and window
// record of wall and deck attachments, the value record of dimensions and
// their labels, the metafile picture record and the plant information.
//
// They live in memory only; the design file reads and writes them field by
// field in its own layouts.
#ifndef SHEET_MODEL_KIND_RECORDS_H
#define SHEET_MODEL_KIND_RECORDS_H

#include "model/records.h"

#include <windows.h>

#include <cstdint>

struct DesignObject;
struct ObjectSegment;

// The kind data of doors (16), windows (17), deck steps (53), tub and shower
// components (56) and wall-hung components (157); zero-filled at creation and
// owned by the object. Deck steps keep their opening width and total height
// (page units) in width and height, and their left and right handrail
// flags in verticalBars and horizontalBars. Its two anchors are the host wall's segments at the
// start and the end of the span the object sits in. The model chain and the
// seven part lists are chains of objects linked through their own prev and
// next, owned by the record and in no floor's list.
struct DoorWindowType {
    int16_t kind;                  // the owner's kind; kind-56 components: their subkind
    int16_t style;                 // DoorStyle 500..512 or WindowStyle 600..626
    ObjectSegment* startSegment;   // first anchor: the span's start
    ObjectSegment* endSegment;     // second anchor: the span's end
    float centreOffset;
    float endOffset;
    float width;
    float height;
    float elevation;
    DesignObject* model;           // head of the generated model chain
    DoorWindowType* prevOpening;   // the openings of one wall edge, never stored
    DoorWindowType* nextOpening;
    uint8_t flipped;
    float swingAngle;              // radians
    int16_t swingFlags;
    int16_t verticalBars;
    int16_t horizontalBars;
    float trimWidth;               // inches
    DesignObject* outlineParts;    // custom component parts
    DesignObject* frameParts;
    DesignObject* paneParts;
    DesignObject* extraParts[4];
    uint8_t trimAPresent;
    int32_t trimAMaterial;         // MaterialCode
    int16_t trimAValues[5];        // texture width and height, then a colour
    DesignObject* trimAObject;
    uint8_t trimBPresent;
    int32_t trimBMaterial;
    int16_t trimBValues[5];
    DesignObject* trimBObject;
};

const int kDoorWindowPartLists = 7;

// The style codes of a door's or window's record. The captions and the
// builder of each code stand in one table of the opening builder
// (openings/openings.h, FindDoorWindowStyle).
enum DoorStyle : int16_t {
    kDoorCasedOpening = 500,
    kDoorHinged = 501,
    kDoorSlidingGlass = 502,
    kDoorGarage = 503,
    kDoorArchedOpening = 504,
    kDoorEllipticalOpening = 505,
    kDoorArch = 506,
    kDoorEllipticalArch = 507,
    kDoorFrench = 508,
    kDoorNineLight = 509,
    kDoorPocket = 510,
    kDoorBifold = 511,
    kDoorCustom = 512,              // built from a component file
    kDoorStyleFirst = kDoorCasedOpening,
    kDoorStyleLast = kDoorCustom,
};

// The two codes of a pair build the same model; the window dialog sets only
// the first one, and the mirror image of a shape comes from `flipped`.
enum WindowStyle : int16_t {
    kWindowRectangular = 600,       // "Double Hung" with bars (0, 1), else "Casement/Picture"
    kWindowHalfRound = 601,
    kWindowChord = 602,
    kWindowElliptical = 603,
    kWindowArch = 604,
    kWindowQuarterArch = 605,
    kWindowQuarterArchPair = 606,
    kWindowQuarterElliptical = 607,
    kWindowQuarterEllipticalPair = 608,
    kWindowQuarterRound = 609,
    kWindowQuarterRoundPair = 610,
    kWindowChipCorner = 611,
    kWindowChipCornerPair = 612,
    kWindowDoubleChipCorner = 613,
    kWindowTrapezoid = 614,
    kWindowTrapezoidPair = 615,
    kWindowTriangleCorner = 616,
    kWindowTriangleCornerPair = 617,
    kWindowTriangle = 618,
    kWindowPentagon = 619,
    kWindowParallelogram = 620,
    kWindowParallelogramPair = 621,
    kWindowOctagon = 622,
    kWindowCircle = 623,
    kWindowQuarterChord = 624,
    kWindowQuarterChordPair = 625,
    kWindowCustom = 626,            // built from a component file
    kWindowStyleFirst = kWindowRectangular,
    kWindowStyleLast = kWindowCustom,
};

// A style-600 window shows as "Double Hung" with these grille counts.
const int16_t kDoubleHungVerticalBars = 0;
const int16_t kDoubleHungHorizontalBars = 1;

// The most grille bars a door or window has each way: the window dialog's
// scroll bars run from 0 to 4, the door tool gives one vertical bar. Each
// bar is a piece of the opening's model.
const int16_t kMostGrilleBars = 4;

// Whether the grille counts of a door's or window's record (kind 16 or 17)
// are ones the program makes; the records of other kinds keep no grille
// there and pass. A record beyond them comes from a damaged file.
inline bool GrilleCountsInRange(int kind, const DoorWindowType* record)
{
    if (!record || (kind != kKindDoor && kind != kKindWindow)) return true;
    return record->verticalBars >= 0 && record->verticalBars <= kMostGrilleBars
        && record->horizontalBars >= 0 && record->horizontalBars <= kMostGrilleBars;
}

// A grille count held to the 0 to kMostGrilleBars bars the program makes.
inline int16_t HeldGrilleCount(int16_t bars)
{
    if (bars < 0) return 0;
    return bars > kMostGrilleBars ? kMostGrilleBars : bars;
}

// The seven custom part lists of a record, in record order.
inline DesignObject** DoorWindowPartList(DoorWindowType* record, int index)
{
    switch (index) {
    case 0: return &record->outlineParts;
    case 1: return &record->frameParts;
    case 2: return &record->paneParts;
    default: return &record->extraParts[index - 3];
    }
}

// RoofToolStyle: the style of a roof plane (kind 14), held in its
// MaterialCode slot; it decides where the ridge ends and which ends are
// hipped.
enum : int32_t {
    kRoofHip = 1,
    kRoofGable = 2,
    kRoofHipGable = 3,
    kRoofGableConnector = 4,
    kRoofHipConnector = 5,
    kRoofCrossConnector = 6,
    kRoofShed = 7,
};

// The kind data of a roof opening: a skylight (kind 160) or a dormer
// cut-out (kind 166) on a roof's child list; zero-filled at creation and
// owned by the opening with its pieces and the five source lists (objects
// chained through their own prev and next, in no floor's list).
enum : int16_t {
    kSkylightRectangular = 800,
    kSkylightOctagonal = 801,
    kSkylightCircular = 802,
    kSkylightCustom = 806,         // built from a component file
};
const int kRoofOpeningSourceLists = 5;

struct RoofOpeningType {
    int16_t kind;                  // 160 or 166, as the opening
    int16_t style;                 // SkylightStyle
    float width;                   // outline size across, coordinate units
    float length;                  // outline size along
    float thirdSize;
    float angle;                   // degrees; 90 is unrotated
    int32_t sideCode;              // the roof face the opening lies on
    uint8_t mirrorX;
    uint8_t mirrorZ;
    DesignObject* opening;         // the opening object itself
    DesignObject* pieces;          // generated pieces
    DesignObject* outlineSources;  // custom skylights: kind 61 pieces
    DesignObject* frameSources;    // kind 19
    DesignObject* glassSources;    // kind 128
    DesignObject* panelSources;    // kind 158
    DesignObject* extraSources;    // kind 165
    int32_t finishAMaterial;       // MaterialCode
    int16_t finishAValues[5];      // two texture repeats, then a colour
    int32_t finishBMaterial;
    int16_t finishBValues[5];
};

// The value record of a dimension (kinds 100..108) and of a dimension label
// (kind 201): three small values, the label's font and the object the record
// belongs with (the label of a dimension, the dimension or host of a label).
enum : int16_t {
    kKindFirstDimension = 100,     // kinds 100..108 are dimensions
    kKindLastDimension = 108,
    kKindMetafilePicture = 302,
};

struct DimensionValueRecord {
    int16_t value1;
    int16_t value2;
    uint8_t value3;
    uint8_t value3High;
    LOGFONTA font;
    DesignObject* associated;
};

// The kind data of a metafile picture object (kind 302).
struct MetafileRecord {
    int16_t value1;
    int32_t values[4];
    int16_t value2;
    HMETAFILE metafile;            // owned
};

// The kind data of a cabinet group (kind 1000, subkind 136): a block the
// cabinet exchange fills; copies take all of it.
const int kCabinetGroupRecordBytes = 158;

// The description of a plant (kind 28), read from the plant's info file.
// A plant of this subkind shows a picture file, whose path is its kind data.
const int32_t kSubkindPhotoPlant = 153;

// Zero-filled at creation; owned by the plant.
struct PlantInfo {
    char CommonName[64];
    char BotanicalName[64];
    int16_t Type;
    int16_t Propagation;
    int16_t Water;
    int16_t SunLight;
    int16_t MaximumGrowthHeight;   // inches
    int16_t SoilType;
    uint8_t Zone[10];              // Zone1 .. Zone10: 1 when it grows in that zone
    float AnnualGrowthRate;        // percent per year
};

#endif
