// A writer of host exchange files of our own: a small sample house laid
// down byte by byte from the exchange file's layouts, for the run command,
// the stand-in host and the tests. It shares no code with the program's
// reader, so that a reader that misplaces a field shows.
#ifndef SHEET_TOOLS_SAMPLE_EXCHANGE_H
#define SHEET_TOOLS_SAMPLE_EXCHANGE_H

#include <cstdint>
#include <string>
#include <vector>

namespace sample_exchange {

struct Options {
    int32_t version = 9000;         // 5000, 7500, 8000, 9000 or 10000
    int32_t number = 4711;          // names the hand-over messages
    int16_t headerWord = 2;
    std::string hostDirectory;      // the host's folder; none when empty
    bool oldImages = false;         // 282-byte object images, no image version
    bool objectsSection = true;
    int32_t paletteGroups = 2;      // version 10000: groups of the palette
    int32_t paletteEntries = 2;     // and its entries
    bool spaceviewBox = false;      // a 3D view box under the plan box
    int32_t sheetLinePoints = 2;    // the points of the line under the title
    // Elements beyond the sample house, dealt to the three floors in turn:
    // an open wall with a window, a line, a room label and a dimension in
    // turn, at places drawn with a fixed seed (a large design).
    int32_t extraElements = 0;
    // A straight staircase, a curved one and a railing beside the house.
    bool stairs = false;
    // On the sheet, either side of the 3D view box: a wall, a straight
    // staircase and a floor with a cutout on the left, a railing and a deck
    // (its sides with handrails) on the right (kSheetWall ...).
    bool sheetElements = false;
    // A railed deck with steps on its left side, behind the house.
    bool deck = false;
    // In front of the house: a picket fence with a gate before the door,
    // an edged pathway from the door out through the gate and a curved
    // edging outside the fence (kFence ...).
    bool landscape = false;
    // The 3D view box flies around the house's middle (from above, at the
    // pitch, heading and distance below) instead of walking up to it.
    bool flyAroundView = false;
    // Where the house is set down on the plan: every point of the floors'
    // elements is moved by this (x, z), and so is the 3D view box's eye.
    // The sheet and the lot stay where they are.
    float houseOrigin[2] = { 0.0f, 0.0f };
    // The host's current 3D view: the walk-through heading and the eye's
    // x and z.
    float currentView[3] = { 45.0f, 480.0f, 1200.0f };
    // An objects section to write in place of the sample's sheet, from the
    // 600 that opens it to the 601 that ends it (WriteBackSheet), as a host
    // hands over the sheet a plug-in wrote back with its design; none when
    // empty.
    std::vector<uint8_t> sheet;
};

// The sample of the run command (make_sample_exchange, run_host): the
// sheet's elements, the 3D view box, the stairs, the deck and the
// landscape, with the host's folder given. Sheetwright puts the eye of the
// host's current 3D view at the plan's origin when it reads the file
// (keeping its heading), so the house is set down where the 3D view box's
// eye sees it from there: a new 3D view box then shows the house as the
// sample's box does.
Options RunSampleOptions(const std::string& hostDirectory);
const float kRunHouseOrigin[2] = { -1280.0f, 560.0f };   // minus kSpaceviewEye

// Where the sheet elements lie (page units): each its first and last point
// (x, z); the deck, floor and cutout are rectangles between the two. The
// staircase's points lie further apart than its run (12 risers of 8 inches
// with 10-inch treads), so the run stays on them for any riser of 6 inches
// or more.
const float kSheetWall[4] = { -4100.0f, 2900.0f, -2700.0f, 2900.0f };
const float kSheetStair[4] = { -4000.0f, 3400.0f, -3500.0f, 3400.0f };
const float kSheetRailing[4] = { 2700.0f, 2900.0f, 4100.0f, 2900.0f };
const float kSheetDeck[4] = { 2800.0f, 3300.0f, 4000.0f, 4400.0f };
const float kSheetFloor[4] = { -4200.0f, 4000.0f, -2600.0f, 5600.0f };
const float kSheetCutout[4] = { -3800.0f, 4400.0f, -3000.0f, 5200.0f };
const float kSheetDeckHeight = 30.0f;         // inches
const float kSheetFloorThickness = 6.0f;      // inches

// The sample house: a closed exterior wall of four spans with a door and a
// window, a floor slab, a roof (with a skylight from 9000 on), a group of
// furniture, a library symbol, a cabinet group, plants, a dimension, a room
// label and a text box on "First Floor", empty "Second Floor" and "Third
// Floor"; on the sheet a line and the title text, one plan box (and, when
// asked, a 3D view box without an image) and the page values with the paper
// size known. `extraElements` further elements follow the house's on the
// three floors.
std::vector<uint8_t> SampleHouse(const Options& options);

// A plug-in's return file: the header, then the return tags. With every
// option set: 308 `layer`, element A; 309 `deleteOnLayer`; element B; 310
// `deleteToWorkingFloor`; element C; a group with one member (a kind-68
// component) and a cabinet group with one member; an unknown tag; 500; and
// the objects section of the sample house (the sheet's line and title and
// one plan box). The elements' identifiers count up from
// `firstIdentifier` (A, B, C, group, member, cabinet group, member) and
// their segment ids from `firstSegmentId`, four to each but the groups.
struct ReturnOptions {
    int32_t version = 5000;
    std::string layer = "Second Floor";   // no tag 308 when empty
    int32_t deleteOnLayer = 0;            // no tag 309 when 0
    int32_t deleteToWorkingFloor = 0;     // no tag 310 when 0
    int32_t deleteInGroup = 0;            // tag 309 right after the group's 302, when not 0
    int32_t firstIdentifier = 51;
    int32_t firstSegmentId = 881;
    bool objectsSection = true;
};
const int kReturnElements = 7;
const int kReturnSegments = 20;
std::vector<uint8_t> SampleReturnFile(const ReturnOptions& options);

// The stairs of the `stairs` option (page units: x, z of the foot, then of
// the head; the railing's first point, then its corner's x and end's z),
// with their sizes in inches: 12 risers of 8 inches to the 96-inch floor.
const float kStraightStair[4] = { 1040.0f, 90.0f, 1240.0f, 90.0f };
const float kCurvedStair[4] = { 1040.0f, 240.0f, 1240.0f, 440.0f };
const float kRailing[4] = { 1040.0f, 600.0f, 1280.0f, 720.0f };
const float kStairWidth = 36.0f;
const float kRiserHeight = 8.0f;
const float kTreadWidth = 10.0f;
const float kHandrailHeight = 36.0f;
const float kBalusterSpacing = 6.0f;
// The deck of the `deck` option (page units: left, top, right, bottom),
// 24 inches high, its steps 48 inches wide centred on its left side (from
// its first point to its second).
const float kDeckRect[4] = { 200.0f, 790.0f, 560.0f, 930.0f };
const float kDeckHeight = 24.0f;
const float kDeckStepsWidth = 48.0f;

// The landscape of the `landscape` option (page units): the fence's ends
// along z = kFenceLine with the gate between kGate[0] and kGate[1] in x;
// the pathway from the door (x = kDoorOffset) through the gate out to
// z = kPathwayEnd, kPathwayWidth inches wide; the edging's ends along
// z = kEdgingLine, bowed kEdgingBow further out. The fence, pathway and
// stones have colours of hues nothing else of the sample has.
const float kFence[2] = { 160.0f, 880.0f };
const float kFenceLine = -180.0f;
const float kGate[2] = { 400.0f, 472.0f };
const float kPathwayEnd = -340.0f;
const float kPathwayWidth = 36.0f;
const float kEdging[2] = { 600.0f, 880.0f };
const float kEdgingLine = -260.0f;
const float kEdgingBow = 50.0f;
const int kFenceColour[3] = { 40, 140, 140 };
const int kPathwayColour[3] = { 220, 190, 60 };
const int kEdgingColour[3] = { 130, 100, 170 };

// Figures of the sample that readers are checked against (page units; the
// plan scale is 1/4 inch to the foot, 1.5 page units to the inch of the house).
const float kHouseWidth = 960.0f;             // along x
const float kHouseDepth = 720.0f;             // along z
const float kWallThickness = 6.0f;            // inches
const float kSlabThickness = 4.0f;            // inches: the floor slab's edge bands
const int kWallSpans = 4;
// The front door on the first span (along x) and the window on the second
// (along z): their centres' distances from the span's start, their sizes
// and the window's sill; an 80-inch door and a 56-inch window whose heads
// line up, below the 96-inch floor.
const float kDoorOffset = 436.0f;
const float kDoorWidth = 72.0f;
const float kDoorHeight = 120.0f;
const float kWindowOffset = 348.0f;
const float kWindowWidth = 96.0f;
const float kWindowHeight = 84.0f;
const float kWindowElevation = 36.0f;
// The furniture group's table (a floor outlet, kind 68, first) and bed:
// left, top, right, bottom in the plan.
const float kFurnitureTableRect[4] = { 100.0f, 100.0f, 260.0f, 300.0f };
const float kFurnitureBedRect[4] = { 600.0f, 400.0f, 720.0f, 480.0f };
const char kTitleText[] = "Sample House";
// The title's font as the text tool stores a text's font: 22 times the
// height chosen in the font dialog, here 14.
const int32_t kTitleFontHeight = 22 * 14;
const char kRoomText[] = "Living";
const float kPlanBoxRect[4] = { -4000.0f, -3800.0f, 2500.0f, 3800.0f };   // top, left, bottom, right
const float kSpaceviewBoxRect[4] = { 2800.0f, -2400.0f, 5800.0f, 2400.0f };
// The view the 3D view box keeps: the walk-through eye off the corner of
// the door's and the window's walls, looking at the house's middle
// (heading 0 looks towards smaller z, 90 towards smaller x).
const float kSpaceviewEye[2] = { 1280.0f, -560.0f };   // x, z
const float kSpaceviewHeading = 135.0f;
const float kSpaceviewEyeHeight = 96.0f;      // page units above the ground
const float kFlyAroundPitch = 30.0f;          // degrees down
const float kFlyAroundHeading = 60.0f;
const float kFlyAroundDistance = 1500.0f;
// The walls: brick outside, plaster inside, 96 inches high; the 3D
// colours are 8-bit channels, written as the host's 16-bit ones.
const float kWallHeight = 96.0f;
const int kWallOutsideColour[3] = { 178, 84, 60 };
const int kWallInsideColour[3] = { 236, 226, 200 };
const int kSkyColour[3] = { 120, 170, 225 };
const int kGroundColour[3] = { 92, 140, 64 };
const int kTrimColour[3] = { 240, 236, 224 };
// The library textures the sample names (the program's TEXTURES folder
// holds pictures of them).
const int32_t kWallOutsideTexture = 850;
const int32_t kSkyTexture = 1550;
const int32_t kGroundTexture = 1150;
const int32_t kTrimTexture = 1500;
// The roof: a gable of pitch 6 over the walls' top, its eaves 24 beyond
// the walls, the ridge along x; its top faces and its edge faces take
// these colours. Its skylight (x 200..272, z 200..312) lies on the slope
// that rises from the door's side (side code 11).
const float kRoofPitch = 6.0f;
const int kRoofColour[3] = { 96, 64, 112 };
const int kRoofEdgeColour[3] = { 210, 190, 40 };
const int32_t kSkylightSide = 11;
// Its frame's finish (each channel of a 16-bit grey) and the texture of its
// inner faces.
const uint16_t kSkylightFrameColour = 28784;
const int32_t kSkylightGlassTexture = 2218;
const float kSkylightRect[4] = { 200.0f, 200.0f, 272.0f, 312.0f };   // left, top, right, bottom
const float kLotRect[4] = { -6000.0f, -4356.0f, 6000.0f, 4356.0f };
const float kPaperWidth = 363.0f;
const float kPaperHeight = 500.0f;
const int kPlantCount = 3;
const float kGridSpacing = 24.0f;
const float kLineWidthInFile = 2.6f;          // stored as 3
const int32_t kDesignFontSize = 10;           // kept as -10
const float kPlanScaleRatio = 48.0f;

// What a host finds in a write-back file.
struct WriteBack {
    int32_t mark = 0;                // 104
    int32_t version = 0;
    int16_t headerWord = 0;
    uint8_t paperKnown = 0;
    int32_t imageVersion = 0;
    float page[6] = {};              // lot rectangle, paper width and height
    int32_t sectionSize = 0;
    struct SheetObject {
        std::string layer;
        int16_t kind = 0;
        int32_t identifier = 0;
        std::string text;
        int32_t fontHeight = 0;      // texts: their font's height as stored
        std::vector<float> points;   // x, y, z of each segment
        float rotation = 0.0f;       // the object's parameters
        float dims[4] = {};
        // Per segment: its shape (walls), flags and base height (walls'
        // spans; deck sides keep their handrail height there).
        std::vector<int32_t> shapes;
        std::vector<int32_t> flags;
        std::vector<float> baseHeights;
        std::vector<float> pitches;   // walls' spans: the first pitch of the top
    };
    std::vector<SheetObject> objects;
    struct Box {
        int16_t kind = 0;
        float rect[4] = {};
        float frameWidth = 0;        // points
        std::string path;
    };
    std::vector<Box> boxes;
    bool complete = false;           // every byte up to the final 601 was there
    size_t sheetStart = 0;           // where the objects section's 600 lies
    size_t end = 0;                  // just after the final 601, when complete
};
// Reads a write-back file as the host would; `complete` false when it does
// not hold a whole write-back.
WriteBack ParseWriteBack(const std::vector<uint8_t>& bytes);
// The sheet of a complete write-back: its objects section, from the 600
// that opens it to the final 601 (bytes an older, longer file left after it
// are no part of it); empty when the bytes hold no complete write-back.
std::vector<uint8_t> WriteBackSheet(const std::vector<uint8_t>& bytes);

// Byte helpers of the writer, for tests that build their own records.
class Bytes {
public:
    std::vector<uint8_t> data;
    void U8(uint8_t v) { data.push_back(v); }
    void I16(int32_t v);
    void I32(int32_t v);
    void F32(float v);
    void Text(const std::string& text);   // int32 length, then the bytes
    void Zero(size_t n) { data.insert(data.end(), n, 0); }
    void Raw(const void* bytes, size_t n);
    // A little-endian value at a fixed offset of a fixed-size image.
    void Put16(size_t offset, int32_t v);
    void Put32(size_t offset, int32_t v);
    void PutF(size_t offset, float v);
};

}  // namespace sample_exchange

#endif
