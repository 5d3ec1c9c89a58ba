// Layout sheets, printing and host hand-over: the layout boxes of the sheet,
// layout templates, paper size, printing through the print manager, images,
// the host exchange file and its hand-over messages, and the plug-in list.
#ifndef SHEET_LAYOUT_LAYOUT_H
#define SHEET_LAYOUT_LAYOUT_H

#include <windows.h>
#include <commdlg.h>

#include <cstddef>
#include <cstdint>

#include "model/layoutbox.h"

struct DesignSettings;

// ---- host hand-over ----------------------------------------------------------

// The host's exchange file ("Data.TXF") is little-endian throughout and is
// read and written through the one design stream in file mode: the header,
// the settings record (tag 100), the floors section (ended by tag 500) and
// the objects section (600 ... 601) with the sheet's objects, the layout
// boxes and the page values. Every length and count in it is checked
// against the bytes left; a file that cannot be read whole leaves the held
// design as it was.

// The exchange versions the reader takes; later versions add fields.
enum : int32_t {
    kExchangeVersion5000 = 5000,
    kExchangeVersion7500 = 7500,
    kExchangeVersion8000 = 8000,    // material codes with custom texture names
    kExchangeVersion9000 = 9000,
    kExchangeVersion10000 = 10000,  // view snapshots and material palettes
};
bool IsExchangeVersion(int32_t version);

// The int16 record tags of the exchange file.
typedef int16_t ExchangeRecordTag;
enum : int16_t {
    kExchangeTagSettings = 100,
    kExchangeTagFloor = 200,
    kExchangeTagElement = 300,
    kExchangeTagWallOpening = 301,
    kExchangeTagGroupOpen = 302,
    kExchangeTagGroupClose = 303,
    kExchangeTagDeckOpening = 304,
    kExchangeTagCabinetOpen = 306,
    kExchangeTagCabinetClose = 307,
    kExchangeTagSideEnd = 211,          // no attached element on a wall side; end of trims
    kExchangeTagCustomPartsEnd = 213,
    kExchangeTagRoofOpening = 214,
    kExchangeTagRoofPartsEnd = 216,
    kExchangeTagFloorsEnd = 500,
    kExchangeTagObjects = 600,
    kExchangeTagObjectsEnd = 601,
    kExchangeTagObjectRecords = 602,
    kExchangeTagSheetElement = 603,
    kExchangeTagLayoutBox = 604,
    kExchangeTagPageValues = 605,
    kExchangeTagPaletteEntry = 620,
    kExchangeTagPaletteEntriesEnd = 621,
    kExchangeTagPalette = 622,
    kExchangeTagPalettesEnd = 623,
};

// The attachment word of a wall side whose attached element follows.
const int32_t kExchangeAttachedElement = 0x10000;
// The header's first value in the write-back.
const int32_t kExchangeWriteBackMark = 104;

// The number that names the hand-over messages: the tick count taken when
// the frame registers them, replaced by the number in the exchange file's
// header once a file of a known version is read.
extern int32_t gExchangeNumber;
// The version of the exchange file read; 0 until a file was read whole. The
// writer writes it back and writes nothing while it is 0.
extern int32_t gExchangeVersion;
// The header word after the version, kept as read for the write-back.
extern int16_t gExchangeHeaderWord;
// The message numbers of "HUB REQUEST CLOSE #", "PLUGIN NOTIFY CLOSING
// UPDATE #", "PLUGIN NOTIFY CLOSING NO UPDATE #" and "PLUGIN NOTIFY OPEN #",
// each followed by the exchange number in decimal; 0 until registered.
extern UINT gMsgHubRequestClose;
extern UINT gMsgPlugInClosingUpdate;
extern UINT gMsgPlugInClosingNoUpdate;
extern UINT gMsgPlugInNotifyOpen;

// The private placeholder pictures in the host's folder, drawn in place of
// a box's content: host folder + "\Plugins\Sheetwright\Private\" and
// "RFM.tph" (3D image boxes), "TLH1.tph" (plan boxes), "TLH2.tph" (3D image
// boxes) and "TLH3.tph" (bitmap boxes). Empty until a header was read.
enum : int { kPrivatePicturePathSize = 512 };
extern char gPrivate3DPicturePath[kPrivatePicturePathSize];
extern char gPrivatePlanPicturePath[kPrivatePicturePathSize];
extern char gPrivateImagePicturePath[kPrivatePicturePathSize];
extern char gPrivateBitmapPicturePath[kPrivatePicturePathSize];

// Makes `number` the exchange number and registers the four hand-over
// messages under it (a new number replaces the old message numbers).
void RegisterHandOverMessages(int32_t number);
// Builds the four private picture paths from gAppDirectory (empty paths
// when there is none or they do not fit).
void BuildPrivatePicturePaths();

// The cabinet header of a cabinet group record: an int32 length (ignored)
// and the 158 bytes, into a new zero-filled block; null when memory runs
// out (nothing read) or the bytes are cut short (the block is freed).
void* ReadCabinetHeaderLE();
// int32 158 and the 158 bytes; nothing for null.
void WriteCabinetHeaderLE(const void* header);

// An exchange file is read whole into the design stream's memory (the
// stream's own memory buffer held aside) and parsed there: 1 when it could
// be opened and read. CloseExchangeReading gives the stream back as it was.
int OpenExchangeForReading(const char* path);
// The same over a copy of the bytes given.
int OpenExchangeFromMemory(const void* bytes, int32_t length);
void CloseExchangeReading();
// What the readers check every count and length against: the bytes left
// and the position of the exchange file being read; SeekExchange moves
// within it. A reader that meets a count or length beyond the bytes
// left, or nesting too deep, marks the file damaged; a value cut short by
// the end shows in the stream's end flag. ExchangeFits is true when `count`
// records of at least `bytesEach` bytes fit in the bytes left (and marks
// the file damaged otherwise).
int64_t ExchangeBytesLeft();
int64_t ExchangePosition();
int SeekExchange(int64_t position);
void ResetExchangeDamage();
void MarkExchangeDamaged();
bool ExchangeDamaged();
bool ExchangeFits(int64_t count, int64_t bytesEach);
int SkipExchangeBytes(int64_t n);
// Values read that no design can hold, which only damage gives: a
// coordinate outside the space every design lies in (the +-32000 page
// units its boxes are measured in), a point or a curve's tangent outside
// it (a tangent longer than that of a half circle across the whole
// space), a lot or a layout box beyond it, a 3D view box whose camera
// stands beyond it or whose view values are not numbers.
bool IsDesignCoordinate(float value);
bool IsSoundSegmentPlace(const float* inTangent, const float* point, const float* outTangent);
bool IsSoundLotRect(const float* lot);
bool IsSoundLayoutBox(const LayoutBox* box);
// A counted text (int32 length, then the bytes, no terminator): into a
// fixed field, cut to it and terminated (a length of 0 or less leaves the
// field as it was); or as a new heap text (null for a length of 0 or less,
// with `length` the length read). 0 or null when it does not fit the file.
int ReadCountedTextInto(char* field, size_t size);
char* ReadCountedTextCopy(int32_t* length);
// A MaterialCode: with custom texture names from version 8000 on
// (ReadMaterialCodeLE), a plain int32 before (as KeptMaterialNumber keeps
// it).
int32_t ReadExchangeMaterial();
// A 60-byte LOGFONT as stored, its face name terminated; the font is left
// as it was when the bytes are cut short.
void ReadExchangeFont(LOGFONTA* font);

// The exchange file's header as the host writes it.
struct HostExchangeHeader {
    int32_t number;           // names the hand-over messages
    int32_t version;
    int16_t headerWord;       // written back unchanged
    char* hostDirectory;      // heap text; null when the file named none
    bool complete;            // every value up to the host's folder was there
    // The file is the sheet this program wrote back for the host (its
    // header's mark, then the end of an empty floors section and the start
    // of the objects section where the host's folder would be): a file for
    // the host to read, not a hand-over to this program.
    bool writtenBack;
};
// Reads the header at the stream position. The host's folder is taken only
// when it fits (at most 400 bytes) and names an existing folder by an
// absolute path; the second text is read and dropped. Nothing is made
// program-wide here: ReadHostExchangeFile commits the header once its
// version is known.
void ReadHostExchangeHeader(HostExchangeHeader* header);

// Command 5307: reads the host exchange file at `path` into the current
// design. A header of a known version renames the hand-over messages with
// the exchange number and makes the host's folder the program directory.
// The design (settings, floors, sheet objects, layout boxes and page values)
// is read into new records and replaces the held one only when the whole
// file was read; a damaged file is reported and changes nothing of the
// design; so is a file that lacks "First Floor", "Second Floor" or "Third
// Floor". Needs a current design and its plan window. 1 when the design was
// loaded; 0 otherwise. A file that cannot be opened is told as an empty
// sheet.
int ReadHostExchangeFile(const char* path);
// What reading an exchange file that OpenExchangeForReading (or
// OpenExchangeFromMemory) made ready gave; the file is closed afterwards.
// ReadHostExchangeFile tells the user of a damaged file or an unknown
// version.
enum HostExchangeResult : int {
    kExchangeWrittenBack = -3,     // a write-back of this program; nothing changed
    kExchangeUnknownVersion = -2,  // nothing changed
    kExchangeDamaged = -1,         // the header taken, the design kept
    kExchangeRead = 1,
};
HostExchangeResult ReadOpenHostExchange();

// The pieces of the reading, at the stream position, into the current
// design (which must have settings). Each returns 0 when the file turned
// out damaged (a value cut short, a count or length beyond the bytes left,
// elements nested too deep); what they read so far stays in the design.
// ReadHostSettings installs a new settings record in the design (default
// settings when the tag is not 100) and in version 10000 reads the view
// snapshots and material palettes.
int ReadHostSettings();
int ReadHostViewSnapshots();
int ReadHostMaterialPalettes();
// The floors section: floor records, elements with their segments and kind
// data, groups and cabinet groups, up to tag 500 (required).
int ReadHostFloors();
struct FloorLayer;
struct DesignObject;
// Reads a floor record and appends the new layer to the design (unless the
// design reader's merge mode is on); null when it cannot be read.
FloorLayer* ReadHostFloorLayer();
// Reads one element record onto the layer (added to it with `add`); its
// kind data is read, its derived geometry rebuilt. Null when it cannot be
// read (the file is then damaged) or must be dropped (a wall opening whose
// kind carries no door and window record, for example), in which case its
// bytes were still read.
DesignObject* ReadHostElement(FloorLayer* layer, uint8_t add);
// The derived geometry of a building element read from the host (its walls'
// outline, a staircase's pieces ...), by its kind, and its bounds measured
// again from it; other kinds keep what the host gave.
void RebuildHostElement(DesignObject* element);
// The text of a text element (kinds 144, 145): a counted text, then its
// 60-byte LOGFONT. The text becomes the kind data and the font a block of
// its own in auxValue; an element without a text gets "(empty)" in the
// program's text font.
void ReadHostTextData(DesignObject* element);
// The objects section: the sheet's objects, the layout boxes and the page
// values. Sheet objects and boxes are added to the design and the box list.
int ReadHostObjects();

// Writes the current design's sheet back into the host exchange file at
// `path`: the header (104, the version and header word as read), an empty
// floors section and the objects section with the sheet's objects and the
// layout boxes. The file is written beside the old one, which it replaces
// only when every byte was stored. gFileWriteOpen is set at the start and
// cleared only after a complete write, so a flag still set afterwards means
// nothing was handed back. Nothing is written when no exchange file was read.
// 1 after a complete write, 0 otherwise.
int WriteHostExchangeFile(const char* path);
// The pieces of the write-back, at the stream position.
void WriteHostExchangeHeader();
void WriteHostFloorsEnd();
void WriteHostObjects();
// The section size written after tag 600: 0 without a design, else 32 for
// the page values, 1172 per layout box and, per sheet object, 544 (608 and
// the text length for texts) and 164 per segment; the writer adds 2.
int32_t HostObjectsSectionSize();

// ---- host exchange file layouts ---------------------------------------------

// The objects section carries design objects, their segments and layout
// boxes as the images the host's 32-bit program kept in memory: little-
// endian, 2-byte packing, 4-byte pointer slots. A reader takes no pointer
// from an image; the write-back stores 0 in every pointer slot.
#pragma pack(push, 1)

struct ExchangeObjectImage {
    uint32_t prev;
    int16_t kind;
    uint8_t closed;
    uint8_t shown;
    uint16_t penColor[3];
    uint16_t secondColor[3];
    uint16_t fillColor[3];
    float lineWidth;
    int16_t lineStyle;
    int16_t fillPattern;
    float viewBox[4];
    float worldBox[6];
    uint32_t firstSegment;
    uint32_t firstChild;
    uint32_t owner;
    uint32_t firstPart;
    uint32_t floor;
    uint32_t kindData;
    int16_t contourCount;
    int32_t segmentCount;
    uint8_t faceFlag;
    uint8_t pad105;
    int16_t facing;
    int32_t material;
    float textureExtentsA[4];
    float textureExtentsB[4];
    int16_t textureAxis;
    uint8_t surfacesStale;
    uint8_t pad147;
    float plantAge;
    uint32_t image;
    int32_t spareValue;
    int32_t groupValue;
    uint32_t plantInfo;
    int32_t subkind;
    int32_t material2;
    int32_t material3;
    uint16_t color2[3];
    uint16_t color3[3];
    float elevation;
    uint8_t floatAboveTopography;
    uint8_t pad197;
    int32_t material4;
    uint16_t color4[3];
    int32_t material5;
    uint16_t color5[3];
    int16_t percent[10];
    int32_t planMask;
    float rotation;
    float dims[4];
    int32_t alignment;
    uint32_t auxValue;        // a pointer for texts: never taken
    uint32_t name;
    uint32_t nameBlock;
    int32_t identifier;
    uint32_t next;            // absent from the old 282-byte images
};

struct ExchangeSegmentImage {
    uint32_t prev;            // 0 for the first segment of an object
    int16_t kind;
    uint8_t selected;
    uint8_t selectable;
    uint8_t pinned;
    uint8_t pad9;
    float inTangent[3];
    float point[3];
    float outTangent[3];
    float extra[3];
    uint32_t owner;
    int32_t materialA;
    int32_t materialB;
    float u, v;
    float scaleU, scaleV;
    int16_t colorA[3];
    int16_t colorB[3];
    float baseElevation;
    int32_t segmentValue;
    int16_t dimensionReference;
    int16_t dimensionFlipped;
    int32_t segmentFlags;
    uint32_t sideA;           // wall side record links: never taken
    uint32_t sideB;
    float offsetsA[2];
    float offsetsB[2];
    float segmentFloat;
    int32_t value142;         // carried by the host; the model keeps no such value
    int16_t value146;
    int16_t percentA[2];
    int16_t percentB[2];
    int32_t id;
    uint32_t next;
};

struct ExchangeLayoutBoxImage {
    uint32_t prev;
    int16_t kind;
    uint8_t showFirstFloor;
    uint8_t showSecondFloor;
    uint8_t showThirdFloor;
    uint8_t pad9;
    int16_t activeFloor;
    uint8_t stretchToFit;
    char imagePath[512];
    uint8_t hasImage;
    int32_t visiblePlans;
    int16_t reservedShort;
    uint16_t frameColor[3];
    float frameWidth;
    int16_t frameStyle;
    float rect[4];
    uint8_t selected;
    uint8_t wholeBoxHit;
    uint8_t cornerTopLeft;
    uint8_t cornerTopRight;
    uint8_t cornerBottomLeft;
    uint8_t cornerBottomRight;
    uint32_t imageBits;
    uint32_t imageInfo;
    uint8_t spaceviewOpen;
    uint8_t pad575;
    float viewHeading;
    float viewCameraX;
    float viewCameraZ;
    int32_t viewCutAwayPosition;
    int16_t viewCutAwayDirection;
    float viewPitch;
    float viewOrbitHeading;
    int32_t viewLightMode;
    int32_t viewRenderPasses;
    int32_t viewFinalQuality;
    int16_t viewRenderMode;
    uint8_t viewShadows;
    uint8_t viewSeeThrough;
    float viewLightValue;
    int16_t viewShadowQuality;
    int16_t viewAlpha;
    int16_t reservedViewShort;
    int16_t viewMoveSpeed;
    int32_t viewCategoryFilter;
    int16_t viewCameraMode;
    uint32_t next;
    int32_t viewNavigationSpeed;
    float viewBrightness;
    float viewOtherZoom;
    float viewEyeHeight;
    float viewOrbitDistance;
};

// The door and window record of exchange versions 5000 and 7500: the
// record's first 60 bytes as the host kept them.
struct ExchangeOldDoorWindowImage {
    int16_t kind;
    int16_t style;
    int32_t startSegment;     // index of the wall segment
    int32_t endSegment;
    float centreOffset;
    float endOffset;
    float width;
    float height;
    float elevation;
    uint32_t model;
    uint32_t prevOpening;
    uint32_t nextOpening;
    uint8_t flipped;
    uint8_t pad45;
    float swingAngle;
    int16_t swingFlags;
    int16_t verticalBars;
    int16_t horizontalBars;
    float trimWidth;
};

#pragma pack(pop)

const int32_t kExchangeObjectImageBytes = 286;
const int32_t kExchangeOldObjectImageBytes = 282;
const int32_t kExchangeSegmentImageBytes = 164;
const int32_t kExchangeLayoutBoxImageBytes = 660;
const int32_t kExchangeOldDoorWindowBytes = 60;
const int32_t kExchangeCabinetHeaderBytes = 158;
const int32_t kExchangeLayerNameBytes = 256;
const int32_t kExchangeBoxPathBytes = 512;

// The image version of the objects section: how long its object images are.
enum : int32_t {
    kExchangeImagesUndecided = 1,
    kExchangeImages282 = 7000,
    kExchangeImages286 = 8000,
};

struct LayoutBox;
struct ObjectSegment;
// Take the members a reader keeps from an image. ReadHostSheetObjectImage
// also makes the element an object of the sheet (identifier -1) and adds it
// to the layer (nothing without element or layer); ReadHostSegmentImage
// gives the element a new segment (0 when memory runs out).
void ReadHostSheetObjectImage(DesignObject* element, const ExchangeObjectImage* image,
                              FloorLayer* layer);
int ReadHostSegmentImage(DesignObject* element, const ExchangeSegmentImage* image);
void ReadHostLayoutBoxImage(LayoutBox* box, const ExchangeLayoutBoxImage* image);
// The images the write-back stores: every pointer slot 0.
void MakeExchangeObjectImage(const DesignObject* object, ExchangeObjectImage* image);
void MakeExchangeSegmentImage(const ObjectSegment* segment, ExchangeSegmentImage* image);
void MakeExchangeLayoutBoxImage(const LayoutBox* box, ExchangeLayoutBoxImage* image);

// ---- printing ----------------------------------------------------------------------

// The one print dialog record of every print routine and of the print
// manager's printer set-up. Its device mode and device names stay from one
// print to the next, so the printer, paper and orientation chosen last stay
// chosen; its device context is deleted before a new one is asked for and
// after each print.
extern PRINTDLGA gPrintSetup;
// LOGPIXELSX and LOGPIXELSY of the printer of the last print.
extern int32_t gPrinterDpiX;
extern int32_t gPrinterDpiY;
// The printable page of the last print in points (72 per inch), truncated.
extern int32_t gPageWidthPoints;
extern int32_t gPageHeightPoints;

// Fills gPrintSetup with its defaults (PD_RETURNDC, PD_COLLATE and
// PD_NOSELECTION; pages and copies 1; no handles); once, at start-up.
void InitPrintDialogDefaults();
// The orientation kept in the printer settings file ([Orientation] Mode: 1
// portrait, 2 landscape; 1 when missing): gPrintSetup's device context is
// deleted, the printer's defaults are taken into it without a dialog, and
// its device mode takes the stored orientation. Nothing changes when the
// printer's defaults cannot be had (no printer; or gPrintSetup already holds
// a device mode, which then stays as it is).
void ApplyStoredPrintOrientation();
// Prints the sheet, one page per copy asked for in the print dialog (preset
// with the stored orientation, without an owner): the lot rectangle with a
// margin of 72 fitted to the printable area and centred, the grid when it
// is shown and printable, the layout boxes (bitmap boxes, then 3D image
// boxes, then plan view boxes) and the sheet's own objects. The driver is
// left at one copy, so exactly as many pages come out as copies were asked
// for. Afterwards the frame is sent Reset Plan View. 1 without a current
// design with settings or when the dialog is cancelled, else 0.
int32_t PrintLayoutWithSetup(HINSTANCE instance);
// Print to Scale: the drawing (no layout boxes) at the Plan Scale choice,
// one printed point per point of the plan times the choice's factor, tiled
// over as many pages across and down as it needs. The dialog is owned by
// `owner`. 1 as PrintLayoutWithSetup, else 0.
int32_t PrintLayoutPages(HINSTANCE instance, HWND owner);
// The print scale (device units per sheet unit) that fits the lot, widened
// by 72 on every side, into the page (both top, left, bottom, right): the
// smaller of the two ratios. The lot is widened in place; an implausible
// one (top or left above 30000, bottom or right below -30000) is first
// replaced by the current design's lot rectangle.
float FitLotToPage(float* lot, const float* page);
// The pages of Print to Scale: the bounds (widened in place by 72 on every
// side; implausible ones replaced by the lot rectangle first) at the Plan
// Scale choice's factor over the page in points give the pages across and
// down, each rounded up; the scales are the printer's pixels per point
// times the factor.
void ComputeScaledPageTiling(float* bounds, const float* pagePoints, int32_t* columns,
                             int32_t* rows, float* scaleX, float* scaleY);
// Grows the view rectangle (top, left, bottom, right) by the projected
// rectangles of every layout box.
void GrowBoundsByLayoutBoxes(float* view);
// A printer set-up dialog owned by `owner` that keeps the chosen page size
// in points (gPageWidthPoints, gPageHeightPoints); 1 when cancelled, else
// 0. No command uses it.
int32_t ShowPrinterSetup(HINSTANCE instance, HWND owner);
// A cancellable print progress: the dialog's procedure (centred, its close
// item greyed; any command cancels, gives the owner back its input and
// closes the dialog), the cancel flag and the dialog; PumpPrintMessages is
// the abort procedure that dispatches waiting messages (through the dialog)
// and answers "go on" until the user cancels; PrintAbortProc always answers
// "stop". No command uses them.
extern uint8_t gPrintCancelled;
extern HWND gPrintCancelDialog;
INT_PTR CALLBACK PrintCancelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK PumpPrintMessages(HDC dc, int code);
BOOL CALLBACK PrintAbortProc(HDC dc, int code);

// ---- layout boxes -------------------------------------------------------------

// 0 until the first paper size was read from the print manager.
extern uint8_t gPaperSizeKnown;
// While the paper size has not been applied (gPaperSizeKnown clear),
// recomputes the lot rectangle from the paper width and height (read as
// feet, or as metres when lotSizeUnit is 2): centred on the origin, each
// half-extent the stored value in inches; then keeps the view centre inside
// the lot. Nothing for null. The print manager's form never recomputes the
// lot: it only keeps the view centre inside it.
void ClampToLotBounds(DesignSettings* settings);


// Frees the boxes from `first` on along their next links, each with its
// captured image; the list they belonged to is the caller's to mend.
void FreeLayoutBoxes(LayoutBox* first);

// A copy of a plan, 3D image or bitmap box (any other kind: null), placed
// 100 units right of and below it, unselected and without a captured image;
// every other box is deselected first (8102) and the plan invalidated.
LayoutBox* DuplicateLayoutBox(LayoutBox* box);
// Removes every selected box from the list and frees it with its captured
// image and its cached picture copy; a 3D image box whose view is open has
// the render window hidden first.
void DeleteSelectedLayoutBoxes();

// Carries out a command on the boxes of the sheet. The nudges and the line
// style take the design's settings as argument, the offset a plan vector.
// 0 without boxes or without a current design; 1 otherwise.
int32_t ApplyLayoutBoxCommand(int32_t command, void* argument);
// Moves the box by `step`: direction 0 up, 1 left, 2 down, 3 right; any
// other direction changes nothing.
void NudgeLayoutBox(LayoutBox* box, float step, int16_t direction);
// The view open over the box handed back to it as its view closes: the box
// takes the view (StoreViewInLayoutBox) and a picture of it
// (RenderForLayoutBox). When the view changed, a picture the box held of
// its former view is kept for undo and the new view goes into the undo
// snapshot of now (FoldBoxViewIntoUndoSnapshot), as it is no step of its
// own. Nothing when either pointer is null.
void StoreAndCaptureBoxView(LayoutBox* box, DesignSettings* settings);
// Renders the image of every 3D image box at print size, in list order.
void CaptureSpaceviewBoxImages();


struct HitRecord;

// Draws one box into the context: frame, handles and content by kind.
// `flags` is the painter's mode word (kDrawXor and kDrawHighlight draw the
// frame in red); `updateArea` goes unchanged to the plan drawing of a plan
// view box.
void DrawLayoutBox(HDC dc, LayoutBox* box, int32_t flags, const RECT* updateArea);
// The layout boxes of the sheet in the order they are painted and printed:
// bitmap boxes, then 3D image boxes, then plan view boxes, each with the
// flags and a copy of the area.
void DrawSheetLayoutBoxes(HDC dc, int flags, const RECT* area);
// Inverts the handle squares of the box's active corners when it is
// selected: all four when the whole box is grabbed. `rect` is the box's
// rectangle (top, left, bottom, right).
void DrawLayoutBoxHandles(LayoutBox* box, HDC dc, const float* rect);
// The design's floors drawn into a plan view box: the box's plans and
// floors, fitted and centred into `rect` (top, left, bottom, right). The
// design is left in the sheet's state: only "First Floor" shown and
// working, shown and working plans the sheet's plan (256).
void DrawPlanLayoutBox(HDC dc, const RECT* updateArea, LayoutBox* box, const float* rect);
// Grows the plan box extents (x range, z range: minX, maxX, minZ, maxZ,
// `measured` set by the first object) by the object and its children that
// belong to the pass.
void GrowPlanBoxExtents(DesignObject* object, int32_t pass, float* extents, bool* measured);
// Paints a BMP file into the rectangle (logical units, scaled while
// printing), stretched or keeping its proportions as the box says. A
// picture that cannot be read is reported once the paint is over: a
// bitmap box's own copy is converted again first, and when that fails too
// the box's image path is emptied; a missing placeholder picture is
// reported once a run.
void DrawBitmapLayoutBox(HDC dc, const char* bmpPath, LayoutBox* box, int left, int top,
                         int right, int bottom);
// The cached BMP copy of a bitmap box's image in the plug-in folder's
// "Data" folder, converted from the image on first use; `out` stays empty
// when there is none. The image path (a buffer of `imageSize` bytes) may
// be replaced by its copy in the "Content" folder when only that exists.
// Nothing without a program folder, a current design, the plan window or
// an image path of more than four characters (`out` is then untouched).
void LayoutImageFolderPath(char* imagePath, size_t imageSize, char* out, size_t outSize);
// The cache path of an image without converting anything: a name of its
// own for every source path, in the cache folder. 0 (and an empty `out`)
// without a program folder or for a file name of four characters or less.
int LayoutImageCachePath(const char* imagePath, char* out, size_t outSize);
// Deletes the cached copy of an image, so that it is converted again.
void DeleteLayoutImageCopy(const char* imagePath);
// Converts a picture chosen for a bitmap box into its cached copy anew, the
// old copy deleted first. When the picture cannot be read (not a picture of
// a format the program reads, damaged or cut short) the user is told which
// file and why, and the result is 0. Without a program folder nothing is
// converted and the result is 1: the box shows what its paint finds.
int MakeLayoutImageCopy(const char* imagePath);
// Shows the picture messages that paints put off; also run by a timer
// once the paint that queued them is over.
void ShowPendingLayoutBoxMessages();

// ---- layout boxes under the mouse ---------------------------------------------

// The corners of a box rectangle (top, left, bottom, right) projected into
// the view: (x, y) pairs in the plan window's logical units.
struct LayoutBoxCorners {
    float topLeft[2], topRight[2], bottomLeft[2], bottomRight[2];
};
LayoutBoxCorners ProjectLayoutBoxCorners(const float* rect);

// The hit tests work in the plan window's logical units on the projected
// box: the window rectangle runs from the top-left to the bottom-right
// corner, and each corner has a 10 x 10 square from 5 before it to 5 after
// it (right and bottom edges outside). Corners are tested top-left,
// top-right, bottom-left, bottom-right, then the rectangle. Without a
// current design with settings nothing is hit.
//
// The press of the plan (the hit record's point): first the view of a box
// whose 3D view is open is stored and captured; a 3D image box under the
// point opens its view when the 3D view window is shown (or when it has no
// image yet); then, while the Select Objects tool is current, the first
// box under the point answers whether the press may drag it: `selected`
// becomes 1 on an active corner (which alone stays grabbed) or inside a
// wholly grabbed box, 0 on an inactive corner or inside a box not grabbed.
// 1 when a box was hit.
uint8_t SelectLayoutBoxAtPoint(HitRecord* hit, int* selected);
// Selects the first box under the point: a corner square grabs that corner
// alone, the inside grabs the whole box. 1 when a box was hit.
uint8_t PickLayoutBoxAtPoint(HitRecord* hit);
// Takes the first box under the point out of the selection (Shift-click).
void DeselectLayoutBoxAtPoint(HitRecord* hit, UINT message, DesignSettings* settings);
// Every box whose four projected corners lie in the rectangle (logical
// units) is selected whole; the others keep their state.
void SelectLayoutBoxesInRect(const RECT* rect);
// 1 when a corner of b (top-left, bottom-left, top-right, bottom-right)
// lies in a.
uint8_t RectCornersOverlap(const RECT* a, const RECT* b);

// The first box under the point: a double-click opens its properties, a
// right press its popup menu at the cursor, whose choice is carried out.
void ShowLayoutBoxMenu(HitRecord* hit, UINT message, DesignSettings* settings);
// The popup menu of the box's kind (item texts translated), not tracked.
HMENU BuildLayoutBoxMenu(const LayoutBox* box);
// The popup's commands on the box (ids of the box's kind; every other
// positive id goes to the frame as a command), with their undo steps.
enum : int {
    kBoxMenuProperties = 10000,
    kBoxMenuDuplicate = 10001,         // plan and 3D image boxes
    kBoxMenuStretch = 10001,           // bitmap boxes
    kBoxMenuKeepRatio = 10002,
    kBoxMenuChangeImage = 10005,
    kBoxMenuDuplicateBitmap = 10006,
};
void RunLayoutBoxMenuCommand(LayoutBox* box, DesignSettings* settings, int id);

// The gestures of the box tools, called by the tool dispatcher with the
// window point and the design point of each phase (1 press, 2 drag step,
// twice per step: the old point, which erases, then the new one; 3
// release). The press point is the gesture's anchor point (and window
// point) of the plan input. DragNewLayoutBox makes a box of the kind in the
// settings' tool style (10, 11 or 12) from the rectangle dragged and stores
// the step "New Layout"; DragLayoutBoxes moves the box by the distance
// dragged (`move` set) or resizes it to the rectangle between the anchor
// and the release point.
void DragNewLayoutBox(int windowX, int windowY, float x, float y, float z, int16_t phase);
void DragLayoutBoxes(LayoutBox* box, int windowX, int windowY, float x, float y, float z,
                     int16_t phase, uint8_t move);

// The picture of a bitmap box, asked for in the open-image dialog: false
// when it was cancelled, the path does not fit a box or the picture cannot
// be read (MakeLayoutImageCopy tells the user). The box takes a chosen
// picture (its cached copy made anew when it was chosen), and the plan is
// redrawn at once.
bool ChooseLayoutBoxImage(char* path);   // kLayoutImagePathBytes characters
void GiveLayoutBoxImage(LayoutBox* box, const char* path);
// Ends the plan window's hold on the mouse for the press being handled.
void ReleasePlanCapture();

// ---- layout box properties ----------------------------------------------------

// Edits the box in dialog 3000, "Layout Box Properties": its kind, the plans
// and floors of a plan box with its working floor, the fit of a bitmap
// box. A new bitmap box asks for its image (cancelled: the box keeps its
// kind); a new 3D image box opens its view. Nothing when either is null.
void ShowLayoutBoxProperties(LayoutBox* box, DesignSettings* settings);
// Whether the properties that dialog edits (kind, floors and their working
// floor, plans, the fit and the image of a bitmap box) differ between two
// states of a box.
bool LayoutBoxPropertiesDiffer(const LayoutBox* before, const LayoutBox* after);
// Runs the dialog over the frame on the values of LayoutBoxDialogValues;
// non-zero for OK, 0 when cancelled or without settings.
int16_t ShowLayoutBoxDialog(DesignSettings* settings);
INT_PTR CALLBACK LayoutBoxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The values the dialog works on while it is open.
struct LayoutBoxDialogValues {
    uint8_t showFloor[3];
    int16_t activeFloor;
    int32_t visiblePlans;
    int16_t kind;
    uint8_t stretchToFit;
};
extern LayoutBoxDialogValues gLayoutBoxDialog;

// ---- plug-in data ----------------------------------------------------------------

// Appends to the current design's plug-in data list a node without data
// whose key is the registration file's "ID" (0 when missing); nothing
// without a design or a file.
void AddPlugInBlobNode(const char* registrationFile);
// When the design has no plug-in data list yet, one node per registration
// file of the plug-in folder.
void ScanPlugInBlobKeys();
// Frees every node of the current design's list with its data; the list is
// empty afterwards.
void FreePlugInBlobs();

// ---- plug-in list ---------------------------------------------------------------

// Plug-ins register themselves with a ".TEG" file (an INI file, section
// "Description") in the "PlugIns" folder of the program directory. Each
// valid registration is an entry window of the list: its icon and name,
// its description as tool tip; a click starts the plug-in's program with
// the exchange file of its own folder.
struct PlugInDescriptor {
    int32_t developerId;      // 1000: shown, never started
    int16_t type;
    int32_t index;            // the k-th registration file found; the entry's control id
    int32_t id;               // the key of the plug-in's data block
    char* registrationPath;
    char* iconPath;           // folder + "\" + Image
    char* programPath;        // folder + "\" + PlugIn
    char* folderPath;         // gAppDirectory + "\PlugIns\" + Directory
};
// Entries lie 72 pixels apart, each 53 x 73 at x -1.
enum : int {
    kPlugInEntryPitch = 72,
    kPlugInEntryWidth = 53,
    kPlugInEntryHeight = 73,
};
// The developer id of the registrations that are shown but never started.
const int32_t kPlugInShowOnlyDeveloper = 1000;

// Empties the list and makes one entry per valid registration, in the
// order the folder lists the files (an invalid file keeps its place
// empty); the scroll range covers every file found.
void ScanPlugInRegistrations(HWND list);
// Reads one registration and makes its entry at y with control id `index`
// (and its tool tip); null when the registration is not valid: a Directory,
// Image or PlugIn missing, ID or Type not above 0, or a Directory or PlugIn
// that would leave the plug-in's folder ("..", ':', quotes, a leading
// separator).
HWND ReadPlugInRegistration(HWND list, const char* path, int y, int32_t index);
// The press on an entry: the pressed look while a button is held, then the
// plug-in's program started from the program directory with
// folder + "\Data.TXF", unless the design keeps no data for its ID or it
// is a show-only registration. A program that cannot be started is told.
void LaunchPlugIn(PlugInDescriptor* descriptor, HWND entry);
// The pane's picture (bitmap 6075 of the resource module, when there is
// one) on the frame; the entry's etched bottom line; a two-pixel frame in
// the highlight colour around the window's client area.
void DrawPlugInPaneBitmap(HDC frameDC);
void DrawEntryEtch(HWND window, HDC dc, const RECT* rect);
void DrawEntryHighlight(HWND window, HDC dc);
// The list's scroll position in pixels.
extern int32_t gPlugInListScroll;

// The window procedures of "PlugInListClass" and "PlugInEntryClass".
LRESULT CALLBACK PlugInListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PlugInEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- plug-in return files -------------------------------------------------------

// A plug-in hands its work back in a return file of version 5000: the
// header (an int32 the reader drops, the version, the header word), a
// floors section of return tags up to 500 and the objects section of the
// exchange file. Its elements are merged into the current design: tag 308
// names the layer that the following elements go to, 309 and 310 delete
// the element of an identifier (309 goes on on its layer, 310 on the
// working floor); groups and cabinet groups as in the exchange file.
enum : int16_t {
    kReturnTagLayer = 308,
    kReturnTagDeleteOnLayer = 309,
    kReturnTagDeleteToWorkingFloor = 310,
};
const int32_t kPlugInReturnVersion = 5000;
// Merges the return file at `path`; afterwards the identifier counters lie
// above every identifier in use. A file of another version, or one that
// turns out damaged, is told and changes nothing. Needs a current design
// with settings and the plan window. 1 when merged.
int ReadPlugInReturnFile(const char* path);
// The same over a file that OpenExchangeForReading or
// OpenExchangeFromMemory made ready (closed afterwards), telling nobody.
enum PlugInReturnResult : int {
    kReturnUnknownVersion = -2,
    kReturnDamaged = -1,
    kReturnMerged = 1,
};
PlugInReturnResult ReadOpenPlugInReturn();
// The pieces, at the stream position. ReadReturnHeader is false when the
// header is cut short.
bool ReadReturnHeader(int32_t* first, int32_t* version, int16_t* headerWord);
int ReadReturnFloors();
FloorLayer* ReadReturnLayerName();
// Deletes the first top-level element (layers in order) whose identifier
// the int32 read names, as Clear does; the layer it was on, or null.
FloorLayer* DeleteElementById();
// gNextObjectId and gNextSegmentId become one more than the largest
// element identifier and segment id of the design; an identifier or id at
// the top of the int32 range, which nothing lies above, is first moved to
// a free one.
void RenumberDesignCounters();
void RaiseCountersForElement(DesignObject* element);
// Data blocks (tag 600, an int32 size and the bytes) up to tag 601 or the
// end, each filed under the key.
void ReadPlugInBlobsLE(int32_t key);

// The floors section as the exchange readers read it: the layer elements
// go to, the element read last and the open group.
struct FloorsReading {
    FloorLayer* layer = nullptr;
    DesignObject* last = nullptr;
    DesignObject* group = nullptr;
};
// Tags 300 (an element), 302 and 303 (a group opened on the element read
// last, and closed), 306 and 307 (a cabinet group with its header); false
// for any other tag. At the close of a group whose first member is a
// component made from the symbol libraries, that member is made again
// (kinds 146 to 152 only with `rebuildAllSymbols`).
bool ReadFloorsElementTag(int16_t tag, FloorsReading* reading, bool rebuildAllSymbols);

// ---- print manager, paper size and file dialogs --------------------------------

// The job byte that ends the print manager's command line.
enum : uint8_t {
    kPrintJobSetup = 1,       // the printer set-up dialog, then report the paper size
    kPrintJobPrint = 2,       // print the sheet of the hand-over file
    kPrintJobPaperSize = 4,   // report the default printer's paper size, no dialog
};
// The print manager's program, the hand-over file it prints and the printer
// settings file it writes, all in the program folder's "Plugins\Sheetwright".
extern const char kSheetpressProgramName[];   // "Sheetpress.EXE"
extern const char kHandOverFileName[];        // "PRINT.TMP"
extern const char kPrinterSettingsFileName[]; // "TvoPrIn.tpi"
// The print manager keeps the hand-over path and the job byte of its command
// line, with a closing zero, in a buffer of this many characters.
enum : int { kSheetpressArgumentsSize = 512 };

// gAppDirectory followed by "\Plugins\Sheetwright\" and the name. 1 when
// it fits; 0, with an empty path, when it does not or there is no program
// folder.
int PlugInFilePath(const char* name, char* path, size_t size);
// The print manager's arguments: the hand-over file's path followed directly
// by the raw job byte. 0, with an empty text, for job 0, without a program
// folder, or when the path and the byte would not fit the print manager's
// buffer (kSheetpressArgumentsSize) or `size`.
int BuildSheetpressArguments(uint8_t job, char* arguments, size_t size);
// Makes the program folder current and starts the print manager of the
// plug-in folder with the job: its path explicit and quoted, then one blank
// and the arguments byte for byte. 1 when it was started; 0 when the program
// is missing, the line is refused (see BuildSheetpressArguments) or the
// start failed. Shows no message: each caller tells the user its own.
int StartSheetpress(uint8_t job);
// Paper Size (5002) and Printer Setup (8): starts the print manager for the
// printer set-up (flag set, job 1) or for the silent paper-size query of the
// default printer (flag 0, job 4). When it cannot be started the user is
// told and the page keeps its paper size. 0 without a current design with
// settings, else 1.
uint8_t LaunchSheetpress(uint8_t setup);
// The answer to "FRAME PRINT CLOSE": the paper size of the printer settings
// file (the plug-in folder's "TvoPrIn.tpi", [PaperSize] Width and Height;
// 363 and 500 when missing, 0 or less) becomes the page's: the lot is
// recomputed from it, the plan zoomed and scrolled to the origin and the
// page centred in the plan window; sets gPaperSizeKnown and sends the frame
// Reset Plan View. Nothing without a current design with settings.
void ReadPaperSizeFromSheetpress();
// Writes a 3D image box's captured image as a BMP file in the plug-in
// folder's "Private\Temp" folder ("printtemp" + number + ".tig") and makes
// it the box's stretched image. Nothing without a box, its bits and header;
// a file that cannot be written is told and changes nothing. No command
// uses it.
void SaveBoxImageFile(LayoutBox* box, const char* number);

// ---- file dialogs --------------------------------------------------------------

// Prepares the frame's open dialog (gFileDialog) for "*.BIN" files of the
// binary DXF import.
void InitDxfBinaryOpenDialog(HWND owner);
// Every file dialog runs on the application frame's one record gFileDialog
// (app.h). A setup fills every field of it for one kind of file (size
// sizeof(OPENFILENAMEA), owner, instance, filter, default extension, path
// and file-title buffer sizes; no buffers, title, flags, hook or template);
// a chooser then sets the owner, the caller's path and file-title buffers
// (512 characters unless told) and the flags and runs the common dialog:
// non-zero when a file was chosen, with its path in the path buffer; 0 when
// cancelled, the buffers then left as they were. Every filter names the
// files it lists.

// The common dialog functions the choosers call (GetOpenFileNameA and
// GetSaveFileNameA); tests put stand-ins here.
extern BOOL(WINAPI* gRunOpenFileDialog)(LPOPENFILENAMEA record);
extern BOOL(WINAPI* gRunSaveFileDialog)(LPOPENFILENAMEA record);

// Turns a filter written with '|' between its strings into the common
// dialog's form: every '|' becomes a zero, scanning from the end.
void SplitFilterString(char* text);

// Layout images: "BMP Files (*.BMP)", titled "Open Layout Image File", both
// translated; default extension "bmp".
void InitLayoutImageOpenDialog(HWND owner);
// DXF files: "DXF Files (*.DXF)", default extension "dxf".
void InitFileDialog(HWND owner);
// The open dialog (creating prompt, read-only box hidden) and the save
// dialog (asks before overwriting, read-only box hidden).
int ChooseFileToOpen(HWND owner, char* path, char* title);
int ChooseFileToSave(HWND owner, char* path, char* title);
// The save dialog for a BMP export: "BMP Files (*.BMP)", titled "Export
// BMP" (both translated), asks before overwriting.
int ChooseBmpExportFile(HWND owner, char* path, char* title);

// Setups and choosers that no command uses. Image files to import
// ("Image Files (*.PSD;*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.WMF)", default
// extension "BMP"); an image export in the format of one of the export
// commands (an unknown command prepares nothing), saved by
// ChooseImageExportFile ("Export Image"); any filter (in the common
// dialog's form, kept by the caller) and default extension, opened by
// ChooseFileToOpenTitled with a filter and a title of its own; VRML files
// ("VRML Files (*.WRL)", default "wrl", a path buffer of 260), saved by
// ChooseVrmlExportFile ("Export VRML").
void InitImageImportDialog(HWND owner);
void InitImageExportDialog(HWND owner, int command);
int ChooseImageExportFile(HWND owner, char* path, char* title);
void InitFileDialogWithFilter(HWND owner, const char* filter, const char* defaultExtension);
int ChooseFileToOpenTitled(HWND owner, char* path, char* title, const char* filter,
                           const char* dialogTitle);
void InitVrmlFileDialog(HWND owner);
int ChooseVrmlExportFile(HWND owner, char* path, char* title);

// The open-image dialog: the Explorer dialog with the template "OPENIMAGE",
// which adds a preview of the selected picture. ShowOpenImageDialog
// prepares the record (every image format the kit reads in the filter, a
// path buffer of 260, files that must exist, sizing, the hook);
// ChooseImageFile runs it.
void ShowOpenImageDialog(HWND owner);
int ChooseImageFile(HWND owner, char* path, char* title);
// The hook: every selection is converted into the preview file (program
// folder + "\Textures\CustomTextures\\tmpMat.bmp") and painted, its
// ratio kept, in the 180-pixel square preview area with its width and
// height beside it; a selection of an unknown format shows the error
// picture ("error.bmp" in the same folder). It works once the dialog has
// been painted and while there is a current design with settings.
UINT_PTR CALLBACK OpenImageHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Set once the open-image dialog has been painted; cleared when it opens.
extern uint8_t gOpenImageDialogPainted;
// The side of the preview square in pixels.
const int kOpenImagePreviewSide = 180;
// Where a picture of width x height is painted in the preview square: the
// larger side fills the square, the other keeps the ratio (truncated); the
// picture is centred (truncated) and painted one pixel smaller each way.
void PlaceOpenImagePreview(int32_t width, int32_t height, int* x, int* y, int* paintedWidth,
                           int* paintedHeight);

// The Select tool's gesture on empty space: the selected layout boxes are
// moved, or one box is resized by its grabbed corner; with no box taken, a
// marquee.
void SelectOnSheet(int windowX, int windowY, float x, float y, float z, int16_t phase);

// ---- the layer's hooks ------------------------------------------------------------

// Registers what this layer does for the layers below it (the sheet's
// layout boxes in plan drawing and in the undo, the Select tool on the
// sheet and the layout box tools, a marquee's boxes); the programs do it
// as they start (RegisterLayerHooks).
void RegisterLayoutHooks();

#endif
