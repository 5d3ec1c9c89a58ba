// DesignSettings: the per-design settings and view state. The record is
// stored byte for byte (little-endian, not swapped) in design files, so its
// layout is a file format: every offset below is fixed and checked at
// compile time. Colours are three uint16 channels red, green, blue (an 8-bit
// value times 257); -1 in a channel is stored as 0xFFFF.
#ifndef SHEET_MODEL_SETTINGS_H
#define SHEET_MODEL_SETTINGS_H

#include <windows.h>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The drawing style common to the selected objects: one entry per
// attribute, each a `valid` byte (1 = every merged object agrees) and a
// value. Filled from the settings, then merged object by object.
struct StyleChange {
    // One byte ahead of the pairs, which puts the first valid byte at 1 and its value at 2. From
    // there each value starts on an even offset.
    uint8_t  first;               // 1 until the first object is merged
    // When a valid byte is 0 the objects disagree, and the value beside it must not be shown or
    // applied as common to all.
    uint8_t  fillPatternValid;
    int16_t  fillPattern;
    // A single valid byte covers all three channels, so objects that differ in one channel alone
    // already disagree on the colour.
    uint8_t  color1Valid;
    // Packing is 1, so the compiler inserts nothing; this byte is declared to bring the colour to
    // offset 6. The other pad bytes here do the same for their values.
    uint8_t  pad5;
    uint16_t color1[3];           // the design's foreground colour
    uint8_t  lineWidthValid;
    uint8_t  pad13;
    int16_t  lineWidth;
    uint8_t  color2Valid;
    uint8_t  pad17;
    // In DesignSettings that neighbour is shapeFillColor at 120, six bytes ahead of
    // foregroundColor at 126.
    uint16_t color2[3];           // the colour stored just before the foreground colour
    uint8_t  lineStyleValid;
    uint8_t  pad25;
    int16_t  lineStyle;
    uint8_t  flag80Valid;
    uint8_t  pad29;
    // Held as a plain 0 or 1, not as the mask. Going back to displayFlags, a 1 must become
    // kDisplayStyleFlag80.
    int16_t  flag80;              // bit 0x80 of the display flags, 0 or 1
    uint8_t  lineWeightCommandValid;
    uint8_t  pad33;
    // A command number such as 5089, not a bit; the matching bit in displayFlags is set from the
    // command field of DesignSettings.
    int16_t  lineWeightCommand;
    uint8_t  flag100Valid;
    uint8_t  pad37;
    int16_t  flag100;             // bit 0x100 of the display flags, 0 or 1
    uint8_t  lineStyleCommandValid;
    uint8_t  pad41;
    int16_t  lineStyleCommand;
    uint8_t  textAlignCommandValid;
    uint8_t  pad45;
    int16_t  textAlignCommand;
};

// The elevation common to the selected objects.
struct MergedElevation {
    // Plays the same part as in StyleChange: while it is 1 there is no earlier object to compare
    // with.
    uint8_t first;
    uint8_t valid;
    // Meaningful as a common value only while valid is set. Packing puts it at offset 2, where
    // default alignment would put it at 4 and make the struct 8 bytes.
    float   elevation;            // inches
};

// A plain block of 3650 bytes without pointers, so it can be copied or cleared as a whole.
// Inserting, removing or resizing a field shifts all that follow and makes stored designs
// unreadable. Many floats and 32-bit integers sit at offsets that are not multiples of four, so
// reach them through the struct and not through a pointer that assumes alignment.
struct DesignSettings {
    // ---- view, grid and plan -------------------------------------------
    float    duplicateOffsetX;        //   0
    float    duplicateOffsetY;        //   4
    int16_t  duplicateCount;          //   8  copies made by command 5006
    // Holds x, y and z in that order, and the three limit switches below use the same order. The
    // offset 10 is not a multiple of four, which packing makes possible.
    float    viewReference[3];        //  10  plan centring, snapping, view-plane constraint
    // The kind also tells which two axes a view shows, so code that turns a screen point into a
    // model point has to look here first. The default is 2, plan.
    int16_t  viewKind;                //  22  2 plan (x, z), 1 front/back (x, y), 3 left/right (z, y)
    uint8_t  planDisplayFlag;         //  24
    uint8_t  selectConstraintA;       //  25
    uint8_t  limitLineXOn;            //  26  points stay on the anchor's side of
    uint8_t  limitLineYOn;            //  27  the limit lines viewReference[0..2]
    uint8_t  limitLineZOn;            //  28
    uint8_t  gridVisible;             //  29
    // Independent of gridVisible: a new design snaps although its grid is hidden.
    uint8_t  snapToGrid;              //  30
    uint8_t  pad31;
    float    gridSpacingX;            //  32
    float    gridSpacingZ;            //  36
    // Separate from the grid spacing. With the defaults of 1 and 12 there are twelve snap steps
    // from one grid line to the next.
    float    snapSpacingX;            //  40  also the nudge step
    float    snapSpacingZ;            //  44
    int16_t  scrollLineStep;          //  48
    float    nudgeDistance;           //  50
    int16_t  shapeLineStyle;          //  54
    int16_t  shapeLineWidth;          //  56
    int16_t  customLineWidth;         //  58
    // This order differs from the Windows RECT (left, top, right, bottom) and the elements are
    // floats, so copy edge by edge. By default top is -2400 and bottom 2400, so the values grow
    // downwards.
    float    lotRect[4];              //  60  top, left, bottom, right
    int16_t  sheetStandard;           //  76  10 architectural, 11 ANSI, 14 ISO A, 15, 19 custom
    // Counted from 1, so subtract 1 before indexing a table that starts at 0. Each family has its
    // own entry, which lets it keep its choice while another family is in use.
    int16_t  sheetSizeIndex[4];       //  78  the sheet of each family, from 1
    int16_t  lotSizeUnit;             //  86  unit of lotWidth and lotDepth
    // Two uses share this pair, so a paper size stored here replaces the lot size, and lotSizeUnit
    // applies to the lot size.
    float    lotWidth;                //  88  also the paper width from the print manager
    float    lotDepth;                //  92  also the paper height
    // The stored choice from which bits 0..6 of displayFlags are derived. Call SetLineWeightFlags
    // after changing it, or the record holds two different answers.
    int16_t  lineWeightCommand;       //  96  5086..5092
    // Eight bytes that keep lineStyleCommand at 106. The default setter leaves them zero.
    uint32_t reserved98[2];           //  98
    // Command 5053 has no bit of its own; SetLineStyleFlags then leaves bits 9..11 clear.
    int16_t  lineStyleCommand;        // 106  5053..5056
    float    value108;                // 108
    int16_t  value112;                // 112
    uint16_t layoutColor[3];          // 114  read by the layout file reader
    uint16_t shapeFillColor[3];       // 120  fill colour of new CAD shapes
    uint16_t foregroundColor[3];      // 126
    uint16_t backgroundColor[3];      // 132
    // SetDisplayPrecision turns it into one of bits 12..18 and must follow each change.
    int16_t  lengthPrecision;         // 138  display-precision command 5058..5064
    int16_t  value140;                // 140
    uint8_t  toolbarShown;            // 142
    uint8_t  pad143;
    // Equals planScaleFirst divided by planScaleSecond in the defaults, 1 / (1/36) = 36.
    float    planScaleRatio;          // 144
    int16_t  scaleUnitFirst;          // 148  ScaleUnit of the plan scale's first side
    int16_t  lengthUnitKind;          // 150  LengthUnitKind of the second side
    uint8_t  planScaleRescale;        // 152  the free plan scale rescales the objects
    uint8_t  pad153;
    float    planScaleFirst;          // 154
    // The default 1/36 has no exact float form, so a ratio worked out again from the two sides
    // should be compared with a tolerance.
    float    planScaleSecond;         // 158
    int16_t  curveSteps;              // 162
    int16_t  multigonSides;           // 164
    int16_t  value166;                // 166
    // Measured on the screen, so the same 5 pixels cover a longer distance in the model when the
    // view is zoomed out.
    int16_t  pickTolerance;           // 168  pixels
    int16_t  smoothingTension;        // 170
    // Starts at 0.6, equal to planViewZoom, in line with the default plan view.
    float    viewZoom;                // 172
    int16_t  value176;                // 176
    uint8_t  photoImageOption;        // 178
    uint8_t  value179;                // 179
    // Combines independent groups: a weight bit, a style bit, a precision bit and single flags.
    // Commands 5088, 5055 and 5058 together give 0x04 + 0x400 + 0x1000 = 0x1404. Change one group
    // through its mask and keep the rest.
    int32_t  displayFlags;            // 180
    int16_t  titleMode;               // 184  5100..5103
    // Embedded by value, so its 48 bytes are part of the stored record and end at 234, where
    // renderMode starts.
    StyleChange drawingStyle;         // 186
    int16_t  renderMode;              // 234  1..6

    // ---- tool defaults ---------------------------------------------------
    int16_t  wallThicknessChoice;     // 236  radio 8..13 (2..12 in) or 14 custom
    // Remembers the custom entry while a fixed thickness is chosen. The radios go up by 2 inches:
    // 8 is 2, 9 is 4 and 13 is 12.
    float    wallCustomThickness;     // 238  inches
    float    wallThickness;           // 242
    float    wallHeight;              // 246
    uint16_t wallColor[3];            // 250
    uint32_t reserved256[2];          // 256
    int16_t  doorStyle;               // 264
    float    doorWidth;               // 266
    float    doorHeight;              // 270
    float    doorTrimWidth;           // 274
    uint16_t doorColor[3];            // 278
    int16_t  windowStyle;             // 284
    int16_t  windowGrilleColumns;     // 286  grille bars across, 0..4
    // Counts bars, not panes: one bar parts the glass into two, so the defaults of 0 columns and 1
    // row make two panes.
    int16_t  windowGrilleRows;        // 288  grille bars down, 0..4
    float    windowWidth;             // 290
    float    windowHeight;            // 294
    float    windowElevation;         // 298
    float    windowTrimWidth;         // 302
    uint16_t windowColor[3];          // 306
    int16_t  roofPitchChoice;         // 312  radio 9..13 (4..12 per 12) or 14 custom
    float    roofCustomPitch;         // 314  rise per 12
    // The pitch in force, a ratio and not an angle: the default 10 is a slope of 10/12, about 39.8
    // degrees.
    float    roofPitch;               // 318  rise per 12
    int16_t  roofToolStyle;           // 322  RoofToolStyle of the roof-on-wall tool
    int16_t  values324[2];            // 324
    uint16_t swatchColor[3];          // 328
    int16_t  dimensionValue;          // 334
    uint16_t fourthColor[3];          // 336
    int16_t  unitSystem;              // 342  3 English, 4 metric
    float    planViewZoom;            // 344
    // Plan and the remaining views keep separate zooms, 0.6 and 0.5 at the start, so that one does
    // not disturb the other.
    float    otherViewZoom;           // 348
    int16_t  zoomStep;                // 352

    // ---- 3D view ---------------------------------------------------------
    float    cameraHeading;           // 354  degrees
    float    cameraX;                 // 358  page units
    float    cameraZ;                 // 362
    float    view366;                 // 366
    float    view370;                 // 370
    int32_t  view374;                 // 374
    int32_t  view378;                 // 378
    float    view382;                 // 382
    float    view386;                 // 386
    float    view390;                 // 390
    int16_t  value394;                // 394
    int16_t  textureMode;             // 396  preview rendering value
    uint16_t previewColor[3];         // 398
    int16_t  value404;                // 404
    uint8_t  value406;                // 406
    uint8_t  pad407;
    int16_t  roofOnWallValue;         // 408
    // Selects between two sets of values: flyPitch and flyHeading go with mode 2. Zero is not one
    // of the listed modes, so a merely cleared record needs this set to 1 or 2.
    int16_t  cameraMode;              // 410  1 walk-through, 2 fly-around
    float    flyPitch;                // 412  degrees
    float    flyHeading;              // 416  degrees
    uint8_t  viewFlag420;             // 420
    uint8_t  pad421;
    // Unlike the three-channel colours, red is in the low byte: 0x0000FF is red and 0xFF0000 is
    // blue. Going to the channel form, multiply each byte by 257, so 0xFF becomes 0xFFFF.
    uint32_t palette[72];             // 422  COLORREF 0x00BBGGRR
    int32_t  paintAtPointValue;       // 710
    int16_t  value714;                // 714

    // ---- landscape, stair, railing and trace image -----------------------
    int16_t  fillToolValue;           // 716
    uint8_t  edgingValue;             // 718
    uint8_t  pad719;
    int16_t  pathwayValue;            // 720
    uint8_t  pathwayFlag;             // 722
    uint8_t  pad723;
    float    pathwayWidth;            // 724
    float    values728[2];            // 728
    float    value736;                // 736
    uint8_t  value740;                // 740
    uint8_t  pad741;
    uint16_t edgingColor[3];          // 742
    int16_t  fenceStyle;              // 748  700..704
    float    fenceValues[4];          // 750
    uint16_t fenceColor[3];           // 766
    float    gateWidth;               // 772
    float    gateValue;               // 776
    uint16_t gateColor[3];            // 780
    int16_t  groundValue;             // 786
    float    growthProjectionAge;     // 788  years
    int16_t  gridStyle;               // 792  1 lines, 2 dots
    float    staircaseWidth;          // 794
    float    riserHeight;             // 798
    float    treadWidth;              // 802
    float    staircaseHandrailHeight; // 806
    uint8_t  staircaseFlags[2];       // 810
    float    railingHandrailHeight;   // 812
    float    railingBalusterSpacing;  // 816
    uint8_t  railingFlags[2];         // 820
    // Room for 511 characters and the terminator. After a read the end is forced by
    // TerminateSettingsTexts, which cuts a text that fills all 512 bytes.
    char     traceImagePath[512];     // 822
    uint8_t  traceImageShown;         // 1334
    uint8_t  pad1335;
    // Must not stay at the cleared value of 0, which as a factor would shrink the image to
    // nothing; the defaults set both scales to 1.
    float    traceScaleX;             // 1336
    float    traceScaleY;             // 1340

    // ---- drawing, lighting, rendering and state --------------------------
    uint8_t  autoDimensions;          // 1344
    uint8_t  doorWindowCallouts;      // 1345
    uint8_t  framingPhase;            // 1346
    uint8_t  pad1347;
    uint16_t color1348[3];            // 1348
    uint16_t inactiveColor[3];        // 1354
    uint8_t  shadowsOn;               // 1360
    uint8_t  pad1361;
    float    plantShadowValue;        // 1362
    float    lightPosition[3];        // 1366
    int32_t  renderPasses;            // 1378  4, 8, 15 or 24
    float    lightingRange;           // 1382
    float    studSpacing;             // 1386
    float    elevationZoom;           // 1390
    uint32_t reserved1394[2];         // 1394
    int32_t  previewOption;           // 1402
    int32_t  lightingValue;           // 1406
    // Lies within the stored block, so a value set here goes into the file with the rest unless it
    // is reset before writing. The defaults leave it 0.
    int32_t  modified;                // 1410
    int32_t  modelViewToggle;         // 1414
    float    deckHeight;              // 1418
    uint8_t  deckFlag;                // 1422
    uint8_t  pad1423;
    float    deckHandrailHeight;      // 1424
    float    deckBalusterSpacing;     // 1428
    uint8_t  deckSegmentFlags[2];     // 1432
    uint8_t  deckStepHandrails[2];    // 1434  left, right
    float    deckStepWidth;           // 1436
    float    deckStepHeight;          // 1440
    // A bit mask, not a count or an index: the default 14 is 2 + 4 + 8, three plans.
    int32_t  shownPlans;              // 1444  PlanMask of the plans shown
    int32_t  groupPlans[8];           // 1448  saved PlanMask of each tool group
    uint32_t reserved1480;            // 1480
    // Also a mask. The default 2 is one of the bits in shownPlans, so objects added to a new
    // design land on a plan that is shown.
    int32_t  workingPlans;            // 1484  PlanMask given to new objects
    int16_t  spaceviewSetting;        // 1488
    uint8_t  glassviewOn;             // 1490
    uint8_t  pad1491;
    int16_t  elevationView;           // 1492  0 none, 1 front, 2 left, 3 back, 4 right
    float    workingElevation;        // 1494
    MergedElevation selectionElevation; // 1498
    uint8_t  value1504;               // 1504
    uint8_t  pad1505;
    int16_t  shadowQuality;           // 1506  0 low, 5 high
    float    wallFoundationValue;     // 1508
    float    stiffenerBeamWidth;      // 1512
    float    stiffenerBeamDepth;      // 1516
    float    pierValue;               // 1520
    float    floorToolValue;          // 1524
    int32_t  wallComponentValues[5];  // 1528
    float    componentValues[6];      // 1548
    float    airDuctWidth;            // 1572
    float    airDuctValue;            // 1576
    float    lotSlopeValue;           // 1580
    float    topographyLineValue;     // 1584
    // The scale runs to 240 and not to 360, so a hue in degrees has to be converted before it is
    // stored; 180 becomes 120.
    int32_t  rampHue;                 // 1588  0..240
    int32_t  plantFinderFilters[5];   // 1592
    uint8_t  libraryCategory;         // 1612
    uint8_t  pad1613;
    int32_t  categoryFilter;          // 1614
    uint8_t  framingMaterial;         // 1618  0 wood
    uint8_t  CrosshairCursor;         // 1619
    uint8_t  roofSoffitChoices[4];    // 1620
    float    roofSoffitDepth;         // 1624
    int32_t  cutAwayDepth;            // 1628
    int16_t  cutAwayShown;            // 1632
    float    excavationDepth;         // 1634
    // The default 15 divides a quarter turn into six steps; at the limits, 5 gives eighteen and 90
    // gives one.
    float    curvedWallAngleStep;     // 1638  degrees, 5..90
    int16_t  texturePercents[4];      // 1642
    uint16_t color1650[3];            // 1650
    // Kept in the record so that the count goes on from its stored value when a design is opened
    // again. Resetting it on a design with objects could give out the same number twice.
    int32_t  objectIdCounter;         // 1656
    int32_t  segmentIdCounter;        // 1660
    // The ANSI form, with a face name of 32 single bytes. The wide form is 92 bytes long and would
    // move every field after it, so a switch to Unicode text must convert and not swap the type.
    LOGFONTA textFont;                // 1664
    float    view1724;                // 1724
    float    view1728;                // 1728
    uint32_t view1732[2];             // 1732
    uint16_t colorValues[27];         // 1740
    float    value1794;               // 1794
    float    value1798;               // 1798
    int16_t  value1802;               // 1802
    // A stored result, worked out while the defaults are set: 1.25 x 96 = 120. Assigning
    // wallHeight later does not change it or value1808.
    float    value1804;               // 1804  1.25 x wall height
    float    value1808;               // 1808  1.75 x wall height
    float    values1812[2];           // 1812
    uint32_t reserved1820;            // 1820
    int16_t  value1824;               // 1824
    uint32_t reserved1826;            // 1826
    int32_t  value1830;               // 1830
    uint32_t reserved1834;            // 1834
    float    value1838;               // 1838
    uint8_t  values1842[2];           // 1842
    int32_t  values1844[4];           // 1844
    uint8_t  values1860[2];           // 1860
    int16_t  value1862;               // 1862
    uint8_t  value1864;               // 1864
    uint8_t  pad1865;
    int16_t  value1866;               // 1866
    uint32_t reserved1868;            // 1868
    int32_t  value1872;               // 1872
    uint32_t reserved1876;            // 1876
    int16_t  value1880;               // 1880
    uint8_t  skyShown;                // 1882
    uint8_t  pad1883;
    float    skyValueA;               // 1884
    float    skyValueB;               // 1888
    // The default is -1, stored as the bytes FF FF. Read it as signed, or it turns into 65535.
    int16_t  value1892;               // 1892
    int16_t  skyPercent;              // 1894
    uint32_t skyValueC;               // 1896
    float    groundValue3D;           // 1900
    char     text1904[512];           // 1904
    char     text2416[512];           // 2416
    float    fenceDefaults[5];        // 2928
    float    terrainCellSize;         // 2948
    uint8_t  value2952;               // 2952
    uint8_t  viewFlag2953;            // 2953
    char     topographyFile[512];     // 2954
    int32_t  customOpeningValues[3];  // 3466
    uint8_t  value3478;               // 3478
    uint8_t  pad3479;
    int16_t  skylightStyle;           // 3480
    float    skylightValues[3];       // 3482
    int32_t  value3494;               // 3494
    uint8_t  value3498;               // 3498
    uint8_t  pad3499;
    uint16_t color3500[3];            // 3500
    // Both formats are stored side by side, whichever unitSystem is set, so a change of units does
    // not lose the other format.
    int16_t  imperialFormat;          // 3506  ImperialFormatFlags
    int16_t  metricFormat;            // 3508  MetricFormatFlags
    int16_t  angleFormat;             // 3510
    uint32_t reserved3512;            // 3512
    uint8_t  skyBrightnessFloorOn;    // 3516  the sky is not darker than skyPercent
    uint8_t  values3517[2];           // 3517
    uint8_t  viewFlag3519;            // 3519
    uint8_t  viewFlag3520;            // 3520
    // The last field: 128 characters and a terminator. It starts at the odd offset 3521 and ends
    // at 3650, so no bytes follow it.
    char     viewName[129];           // 3521  current view snapshot
};

#pragma pack(pop)

// Bits of DesignSettings::displayFlags.
enum : int32_t {
    // The groups lie side by side without overlap and fill bits 0..19, so the next free bit is
    // 0x100000. A setter may shift its first bit only as far as its mask reaches, because bits
    // outside it would not be cleared the next time.
    kDisplayLineWeightMask = 0x7F,        // bits 0..6, one per command 5086..5092
    kDisplayStyleFlag80    = 0x80,
    kDisplayStyleFlag100   = 0x100,
    // The first bit is 0x200, for 5054; 5053 is left out on purpose of the layout, as it means
    // none of the three bits.
    kDisplayLineStyleMask  = 0xE00,       // bits 9..11, commands 5054..5056
    kDisplayPrecisionMask  = 0x7F000,     // bits 12..18, commands 5058..5064
    // Above every setter's mask, so SetLineWeightFlags, SetLineStyleFlags and SetDisplayPrecision
    // all carry it through. The default setter turns it on.
    kDisplayNewRecord      = 0x80000
};

// Must hold because the struct is embedded at 186 and the next field is fixed at 234. The offset
// checks below add what the size cannot show, such as two exchanged fields of equal length.
static_assert(sizeof(StyleChange) == 48, "StyleChange is 48 bytes");
static_assert(offsetof(StyleChange, fillPattern) == 2, "StyleChange layout");
static_assert(offsetof(StyleChange, color1) == 6, "StyleChange layout");
static_assert(offsetof(StyleChange, lineWidth) == 14, "StyleChange layout");
static_assert(offsetof(StyleChange, color2) == 18, "StyleChange layout");
static_assert(offsetof(StyleChange, lineStyle) == 26, "StyleChange layout");
static_assert(offsetof(StyleChange, flag80) == 30, "StyleChange layout");
static_assert(offsetof(StyleChange, lineWeightCommand) == 34, "StyleChange layout");
static_assert(offsetof(StyleChange, flag100) == 38, "StyleChange layout");
static_assert(offsetof(StyleChange, lineStyleCommand) == 42, "StyleChange layout");
static_assert(offsetof(StyleChange, textAlignCommand) == 46, "StyleChange layout");
static_assert(sizeof(MergedElevation) == 6, "MergedElevation is 6 bytes");
// Five 32-bit numbers, eight single bytes and 32 characters: 20 + 8 + 32 = 60. The struct comes
// from the Windows headers, so this guards a layout the program does not define itself.
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes");

// Catches a change at the very end of the record, such as a longer viewName, which no offset check
// would notice.
static_assert(sizeof(DesignSettings) == 3650, "DesignSettings is 3650 bytes");

// Turns the field name and the offset into text, so a failed check names the field. When a field
// changes size, those after it fail; look for the cause just before the first failure.
#define SHEET_SETTINGS_AT(field, offset) \
    static_assert(offsetof(DesignSettings, field) == (offset), "DesignSettings: " #field " at " #offset)
SHEET_SETTINGS_AT(duplicateOffsetX, 0);
SHEET_SETTINGS_AT(duplicateOffsetY, 4);
SHEET_SETTINGS_AT(duplicateCount, 8);
SHEET_SETTINGS_AT(viewReference, 10);
SHEET_SETTINGS_AT(viewKind, 22);
SHEET_SETTINGS_AT(planDisplayFlag, 24);
SHEET_SETTINGS_AT(selectConstraintA, 25);
SHEET_SETTINGS_AT(limitLineXOn, 26);
SHEET_SETTINGS_AT(limitLineYOn, 27);
SHEET_SETTINGS_AT(limitLineZOn, 28);
SHEET_SETTINGS_AT(gridVisible, 29);
SHEET_SETTINGS_AT(snapToGrid, 30);
// Pad bytes have no line of their own. If pad31 were dropped, this check would fail, because the
// field would move to 31.
SHEET_SETTINGS_AT(gridSpacingX, 32);
SHEET_SETTINGS_AT(gridSpacingZ, 36);
SHEET_SETTINGS_AT(snapSpacingX, 40);
SHEET_SETTINGS_AT(snapSpacingZ, 44);
SHEET_SETTINGS_AT(scrollLineStep, 48);
SHEET_SETTINGS_AT(nudgeDistance, 50);
SHEET_SETTINGS_AT(shapeLineStyle, 54);
SHEET_SETTINGS_AT(shapeLineWidth, 56);
SHEET_SETTINGS_AT(customLineWidth, 58);
SHEET_SETTINGS_AT(lotRect, 60);
SHEET_SETTINGS_AT(sheetStandard, 76);
SHEET_SETTINGS_AT(sheetSizeIndex, 78);
SHEET_SETTINGS_AT(lotSizeUnit, 86);
SHEET_SETTINGS_AT(lotWidth, 88);
SHEET_SETTINGS_AT(lotDepth, 92);
SHEET_SETTINGS_AT(lineWeightCommand, 96);
// Reserved blocks are checked like real fields, since their place and length hold the following
// fields where they are.
SHEET_SETTINGS_AT(reserved98, 98);
SHEET_SETTINGS_AT(lineStyleCommand, 106);
SHEET_SETTINGS_AT(value108, 108);
SHEET_SETTINGS_AT(value112, 112);
SHEET_SETTINGS_AT(layoutColor, 114);
SHEET_SETTINGS_AT(shapeFillColor, 120);
SHEET_SETTINGS_AT(foregroundColor, 126);
SHEET_SETTINGS_AT(backgroundColor, 132);
SHEET_SETTINGS_AT(lengthPrecision, 138);
SHEET_SETTINGS_AT(value140, 140);
SHEET_SETTINGS_AT(toolbarShown, 142);
SHEET_SETTINGS_AT(planScaleRatio, 144);
SHEET_SETTINGS_AT(scaleUnitFirst, 148);
SHEET_SETTINGS_AT(lengthUnitKind, 150);
SHEET_SETTINGS_AT(planScaleRescale, 152);
SHEET_SETTINGS_AT(planScaleFirst, 154);
SHEET_SETTINGS_AT(planScaleSecond, 158);
SHEET_SETTINGS_AT(curveSteps, 162);
SHEET_SETTINGS_AT(multigonSides, 164);
SHEET_SETTINGS_AT(value166, 166);
SHEET_SETTINGS_AT(pickTolerance, 168);
SHEET_SETTINGS_AT(smoothingTension, 170);
SHEET_SETTINGS_AT(viewZoom, 172);
SHEET_SETTINGS_AT(value176, 176);
SHEET_SETTINGS_AT(photoImageOption, 178);
SHEET_SETTINGS_AT(value179, 179);
SHEET_SETTINGS_AT(displayFlags, 180);
SHEET_SETTINGS_AT(titleMode, 184);
SHEET_SETTINGS_AT(drawingStyle, 186);
SHEET_SETTINGS_AT(renderMode, 234);
SHEET_SETTINGS_AT(wallThicknessChoice, 236);
SHEET_SETTINGS_AT(wallCustomThickness, 238);
SHEET_SETTINGS_AT(wallThickness, 242);
SHEET_SETTINGS_AT(wallHeight, 246);
SHEET_SETTINGS_AT(wallColor, 250);
SHEET_SETTINGS_AT(reserved256, 256);
SHEET_SETTINGS_AT(doorStyle, 264);
SHEET_SETTINGS_AT(doorWidth, 266);
SHEET_SETTINGS_AT(doorHeight, 270);
SHEET_SETTINGS_AT(doorTrimWidth, 274);
SHEET_SETTINGS_AT(doorColor, 278);
SHEET_SETTINGS_AT(windowStyle, 284);
SHEET_SETTINGS_AT(windowGrilleColumns, 286);
SHEET_SETTINGS_AT(windowGrilleRows, 288);
SHEET_SETTINGS_AT(windowWidth, 290);
SHEET_SETTINGS_AT(windowHeight, 294);
SHEET_SETTINGS_AT(windowElevation, 298);
SHEET_SETTINGS_AT(windowTrimWidth, 302);
SHEET_SETTINGS_AT(windowColor, 306);
SHEET_SETTINGS_AT(roofPitchChoice, 312);
SHEET_SETTINGS_AT(roofCustomPitch, 314);
SHEET_SETTINGS_AT(roofPitch, 318);
SHEET_SETTINGS_AT(roofToolStyle, 322);
SHEET_SETTINGS_AT(values324, 324);
SHEET_SETTINGS_AT(swatchColor, 328);
SHEET_SETTINGS_AT(dimensionValue, 334);
SHEET_SETTINGS_AT(fourthColor, 336);
SHEET_SETTINGS_AT(unitSystem, 342);
SHEET_SETTINGS_AT(planViewZoom, 344);
SHEET_SETTINGS_AT(otherViewZoom, 348);
SHEET_SETTINGS_AT(zoomStep, 352);
SHEET_SETTINGS_AT(cameraHeading, 354);
SHEET_SETTINGS_AT(cameraX, 358);
SHEET_SETTINGS_AT(cameraZ, 362);
SHEET_SETTINGS_AT(view366, 366);
SHEET_SETTINGS_AT(view370, 370);
SHEET_SETTINGS_AT(view374, 374);
SHEET_SETTINGS_AT(view378, 378);
SHEET_SETTINGS_AT(view382, 382);
SHEET_SETTINGS_AT(view386, 386);
SHEET_SETTINGS_AT(view390, 390);
SHEET_SETTINGS_AT(value394, 394);
SHEET_SETTINGS_AT(textureMode, 396);
SHEET_SETTINGS_AT(previewColor, 398);
SHEET_SETTINGS_AT(value404, 404);
SHEET_SETTINGS_AT(value406, 406);
SHEET_SETTINGS_AT(roofOnWallValue, 408);
SHEET_SETTINGS_AT(cameraMode, 410);
SHEET_SETTINGS_AT(flyPitch, 412);
SHEET_SETTINGS_AT(flyHeading, 416);
SHEET_SETTINGS_AT(viewFlag420, 420);
SHEET_SETTINGS_AT(palette, 422);
// Follows the 72 palette entries of 4 bytes: 422 + 288 = 710.
SHEET_SETTINGS_AT(paintAtPointValue, 710);
SHEET_SETTINGS_AT(value714, 714);
SHEET_SETTINGS_AT(fillToolValue, 716);
SHEET_SETTINGS_AT(edgingValue, 718);
SHEET_SETTINGS_AT(pathwayValue, 720);
SHEET_SETTINGS_AT(pathwayFlag, 722);
SHEET_SETTINGS_AT(pathwayWidth, 724);
SHEET_SETTINGS_AT(values728, 728);
SHEET_SETTINGS_AT(value736, 736);
SHEET_SETTINGS_AT(value740, 740);
SHEET_SETTINGS_AT(edgingColor, 742);
SHEET_SETTINGS_AT(fenceStyle, 748);
SHEET_SETTINGS_AT(fenceValues, 750);
SHEET_SETTINGS_AT(fenceColor, 766);
SHEET_SETTINGS_AT(gateWidth, 772);
SHEET_SETTINGS_AT(gateValue, 776);
SHEET_SETTINGS_AT(gateColor, 780);
SHEET_SETTINGS_AT(groundValue, 786);
SHEET_SETTINGS_AT(growthProjectionAge, 788);
SHEET_SETTINGS_AT(gridStyle, 792);
SHEET_SETTINGS_AT(staircaseWidth, 794);
SHEET_SETTINGS_AT(riserHeight, 798);
SHEET_SETTINGS_AT(treadWidth, 802);
SHEET_SETTINGS_AT(staircaseHandrailHeight, 806);
SHEET_SETTINGS_AT(staircaseFlags, 810);
SHEET_SETTINGS_AT(railingHandrailHeight, 812);
SHEET_SETTINGS_AT(railingBalusterSpacing, 816);
SHEET_SETTINGS_AT(railingFlags, 820);
SHEET_SETTINGS_AT(traceImagePath, 822);
// Follows the 512-byte path: 822 + 512 = 1334. Lengthening the path breaks this check first.
SHEET_SETTINGS_AT(traceImageShown, 1334);
SHEET_SETTINGS_AT(traceScaleX, 1336);
SHEET_SETTINGS_AT(traceScaleY, 1340);
SHEET_SETTINGS_AT(autoDimensions, 1344);
SHEET_SETTINGS_AT(doorWindowCallouts, 1345);
SHEET_SETTINGS_AT(framingPhase, 1346);
SHEET_SETTINGS_AT(color1348, 1348);
SHEET_SETTINGS_AT(inactiveColor, 1354);
SHEET_SETTINGS_AT(shadowsOn, 1360);
SHEET_SETTINGS_AT(plantShadowValue, 1362);
SHEET_SETTINGS_AT(lightPosition, 1366);
SHEET_SETTINGS_AT(renderPasses, 1378);
SHEET_SETTINGS_AT(lightingRange, 1382);
SHEET_SETTINGS_AT(studSpacing, 1386);
SHEET_SETTINGS_AT(elevationZoom, 1390);
SHEET_SETTINGS_AT(reserved1394, 1394);
SHEET_SETTINGS_AT(previewOption, 1402);
SHEET_SETTINGS_AT(lightingValue, 1406);
SHEET_SETTINGS_AT(modified, 1410);
SHEET_SETTINGS_AT(modelViewToggle, 1414);
SHEET_SETTINGS_AT(deckHeight, 1418);
SHEET_SETTINGS_AT(deckFlag, 1422);
SHEET_SETTINGS_AT(deckHandrailHeight, 1424);
SHEET_SETTINGS_AT(deckBalusterSpacing, 1428);
SHEET_SETTINGS_AT(deckSegmentFlags, 1432);
SHEET_SETTINGS_AT(deckStepHandrails, 1434);
SHEET_SETTINGS_AT(deckStepWidth, 1436);
SHEET_SETTINGS_AT(deckStepHeight, 1440);
SHEET_SETTINGS_AT(shownPlans, 1444);
SHEET_SETTINGS_AT(groupPlans, 1448);
// Eight masks of 4 bytes come before it: 1448 + 32 = 1480. A ninth tool group would not fit
// without using this reserved word.
SHEET_SETTINGS_AT(reserved1480, 1480);
SHEET_SETTINGS_AT(workingPlans, 1484);
SHEET_SETTINGS_AT(spaceviewSetting, 1488);
SHEET_SETTINGS_AT(glassviewOn, 1490);
SHEET_SETTINGS_AT(elevationView, 1492);
SHEET_SETTINGS_AT(workingElevation, 1494);
SHEET_SETTINGS_AT(selectionElevation, 1498);
// Confirms that the embedded elevation takes 6 bytes: 1498 + 6 = 1504.
SHEET_SETTINGS_AT(value1504, 1504);
SHEET_SETTINGS_AT(shadowQuality, 1506);
SHEET_SETTINGS_AT(wallFoundationValue, 1508);
SHEET_SETTINGS_AT(stiffenerBeamWidth, 1512);
SHEET_SETTINGS_AT(stiffenerBeamDepth, 1516);
SHEET_SETTINGS_AT(pierValue, 1520);
SHEET_SETTINGS_AT(floorToolValue, 1524);
SHEET_SETTINGS_AT(wallComponentValues, 1528);
SHEET_SETTINGS_AT(componentValues, 1548);
SHEET_SETTINGS_AT(airDuctWidth, 1572);
SHEET_SETTINGS_AT(airDuctValue, 1576);
SHEET_SETTINGS_AT(lotSlopeValue, 1580);
SHEET_SETTINGS_AT(topographyLineValue, 1584);
SHEET_SETTINGS_AT(rampHue, 1588);
SHEET_SETTINGS_AT(plantFinderFilters, 1592);
SHEET_SETTINGS_AT(libraryCategory, 1612);
SHEET_SETTINGS_AT(categoryFilter, 1614);
SHEET_SETTINGS_AT(framingMaterial, 1618);
SHEET_SETTINGS_AT(CrosshairCursor, 1619);
SHEET_SETTINGS_AT(roofSoffitChoices, 1620);
SHEET_SETTINGS_AT(roofSoffitDepth, 1624);
SHEET_SETTINGS_AT(cutAwayDepth, 1628);
SHEET_SETTINGS_AT(cutAwayShown, 1632);
SHEET_SETTINGS_AT(excavationDepth, 1634);
SHEET_SETTINGS_AT(curvedWallAngleStep, 1638);
SHEET_SETTINGS_AT(texturePercents, 1642);
SHEET_SETTINGS_AT(color1650, 1650);
SHEET_SETTINGS_AT(objectIdCounter, 1656);
SHEET_SETTINGS_AT(segmentIdCounter, 1660);
SHEET_SETTINGS_AT(textFont, 1664);
SHEET_SETTINGS_AT(view1724, 1724);
SHEET_SETTINGS_AT(view1728, 1728);
SHEET_SETTINGS_AT(view1732, 1732);
SHEET_SETTINGS_AT(colorValues, 1740);
// Follows the 27 channels of 2 bytes: 1740 + 54 = 1794.
SHEET_SETTINGS_AT(value1794, 1794);
SHEET_SETTINGS_AT(value1798, 1798);
SHEET_SETTINGS_AT(value1802, 1802);
SHEET_SETTINGS_AT(value1804, 1804);
SHEET_SETTINGS_AT(value1808, 1808);
SHEET_SETTINGS_AT(values1812, 1812);
SHEET_SETTINGS_AT(reserved1820, 1820);
SHEET_SETTINGS_AT(value1824, 1824);
SHEET_SETTINGS_AT(reserved1826, 1826);
SHEET_SETTINGS_AT(value1830, 1830);
SHEET_SETTINGS_AT(reserved1834, 1834);
SHEET_SETTINGS_AT(value1838, 1838);
SHEET_SETTINGS_AT(values1842, 1842);
SHEET_SETTINGS_AT(values1844, 1844);
SHEET_SETTINGS_AT(values1860, 1860);
SHEET_SETTINGS_AT(value1862, 1862);
SHEET_SETTINGS_AT(value1864, 1864);
SHEET_SETTINGS_AT(value1866, 1866);
SHEET_SETTINGS_AT(reserved1868, 1868);
SHEET_SETTINGS_AT(value1872, 1872);
SHEET_SETTINGS_AT(reserved1876, 1876);
SHEET_SETTINGS_AT(value1880, 1880);
SHEET_SETTINGS_AT(skyShown, 1882);
SHEET_SETTINGS_AT(skyValueA, 1884);
SHEET_SETTINGS_AT(skyValueB, 1888);
SHEET_SETTINGS_AT(value1892, 1892);
SHEET_SETTINGS_AT(skyPercent, 1894);
SHEET_SETTINGS_AT(skyValueC, 1896);
SHEET_SETTINGS_AT(groundValue3D, 1900);
SHEET_SETTINGS_AT(text1904, 1904);
SHEET_SETTINGS_AT(text2416, 2416);
// Two texts of 512 bytes lie before it: 1904 + 1024 = 2928.
SHEET_SETTINGS_AT(fenceDefaults, 2928);
SHEET_SETTINGS_AT(terrainCellSize, 2948);
SHEET_SETTINGS_AT(value2952, 2952);
SHEET_SETTINGS_AT(viewFlag2953, 2953);
SHEET_SETTINGS_AT(topographyFile, 2954);
SHEET_SETTINGS_AT(customOpeningValues, 3466);
SHEET_SETTINGS_AT(value3478, 3478);
SHEET_SETTINGS_AT(skylightStyle, 3480);
SHEET_SETTINGS_AT(skylightValues, 3482);
SHEET_SETTINGS_AT(value3494, 3494);
SHEET_SETTINGS_AT(value3498, 3498);
SHEET_SETTINGS_AT(color3500, 3500);
SHEET_SETTINGS_AT(imperialFormat, 3506);
SHEET_SETTINGS_AT(metricFormat, 3508);
SHEET_SETTINGS_AT(angleFormat, 3510);
SHEET_SETTINGS_AT(reserved3512, 3512);
SHEET_SETTINGS_AT(skyBrightnessFloorOn, 3516);
SHEET_SETTINGS_AT(values3517, 3517);
SHEET_SETTINGS_AT(viewFlag3519, 3519);
SHEET_SETTINGS_AT(viewFlag3520, 3520);
SHEET_SETTINGS_AT(viewName, 3521);
#undef SHEET_SETTINGS_AT

#endif
