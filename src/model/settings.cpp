// The design settings record: its defaults, the flag setters of the
// line-weight, line-style and display-precision commands, and the clean-up
// of its texts after a read.
#include "model/document.h"
#include "model/model.h"

#include <cstdlib>
#include <cstring>

// Fills a design settings record and keeps its stored command numbers and its packed display bits
// in step. Creation allocates a record and hands it to the default setter, which zeroes it,
// assigns the values that differ from zero, runs the three flag setters and then derives the
// drawing style and the selection elevation. Each flag setter reads one command field and rewrites
// its own bits of displayFlags, so it has to run again after that field changes. A record whose
// bytes were read from a file needs TerminateSettingsTexts before its texts are used as C strings.
int16_t gCurrentFillPattern = 0;

namespace {

// Colour palette of a new design (COLORREF 0x00BBGGRR).
const uint32_t kDefaultPalette[72] = {
    0x4C9B59, 0xFFFFFF, 0x696CDF, 0xD36E5D, 0x576F6A, 0x26D457, 0xB03C4C, 0x4C3DC1,
    0x72A07F, 0x5C7092, 0x8A4E3E, 0x8C847B, 0xC6D3EB, 0x85ABBB, 0x3D5DC2, 0x4537A4,
    0x2EA9FF, 0x52D5E6, 0xB5BE84, 0xB1BECD, 0x7FA85B, 0x3BD8C0, 0xFE4B28, 0xD29200,
    0x0456B2, 0x9494C2, 0x26B6C0, 0x12A01F, 0x7D68C2, 0x8CDCFA, 0xE2D3E4, 0x3EB9FA,
    0x14611A, 0xC8B682, 0x00E8FF, 0x76376A, 0xBAE4EC, 0xAED7EF, 0x9FCFF0, 0x7A94BE,
    0x386382, 0x57657B, 0x6B7789, 0x718FBF, 0xB9D2E1, 0x5B82C2, 0x9CAED5, 0x3B59A2,
    0x7F0000, 0x7F00FF, 0xFF7F7F, 0xFF0000, 0xFFFF00, 0x0000FF, 0x007FFF, 0x1DE2BB,
    0x00FFFF, 0xFF00FF, 0xFF7FFF, 0x3F003F, 0xFFFFFF, 0xF4F4F4, 0xE0E0E0, 0xD0D0D0,
    0xC0C0C0, 0xA0A0A0, 0x8E8E8E, 0x888888, 0x808080, 0x707070, 0x5C5C5C, 0x000000
};

// Nine consecutive red, green, blue triples in the 16-bit channel form. The second and the last,
// 0, 16448, 34952, equal the default foreground colour.
const uint16_t kDefaultColorValues[27] = {
    49344, 0, 0, 0, 16448, 34952, 65535, 32896, 0, 0, 49344, 49344, 0, 0,
    49344, 49344, 0, 49344, 49344, 31868, 8224, 0, 49344, 0, 0, 16448, 34952
};

// One bit mask per tool group. The first holds bit 0 alone; the other seven all include bit 1
// (value 2), for example 14 = 2 + 4 + 8 and 130 = 2 + 128.
const int32_t kDefaultGroupPlans[8] = { 1, 14, 6, 10, 18, 34, 66, 130 };

// The pointer must lead to three consecutive channels, as the colour arrays of the record do;
// there is no length or null check.
void SetColor(uint16_t* color, uint16_t red, uint16_t green, uint16_t blue)
{
    color[0] = red;
    color[1] = green;
    color[2] = blue;
}

// Forces a terminator into the last byte of a fixed text field.
void Terminate(char* text, size_t size)
{
    // The size must be at least 1, since 0 would wrap round and write far outside the field. A
    // shorter text keeps its content, while one that fills the whole field loses its last
    // character.
    text[size - 1] = '\0';
}

}  // namespace

// Returns null when the allocation fails. The memory comes from calloc, so the caller owns it and
// must release it with free, not delete.
DesignSettings* NewDesignSettings()
{
    DesignSettings* settings = (DesignSettings*)calloc(1, sizeof(DesignSettings));
    if (!settings) return nullptr;
    SetDefaultDesignSettings(settings);
    return settings;
}

// Overwrites the whole record, so anything the caller wants to keep must be saved first. The order
// matters near the end: values derived from other fields come after those fields.
void SetDefaultDesignSettings(DesignSettings* s)
{
    if (!s) return;
    // Every field without a default of its own is zero, texts empty.
    memset(s, 0, sizeof *s);

    // View, grid and plan.
    s->duplicateOffsetX = 0.5f;
    s->duplicateOffsetY = -0.5f;
    s->duplicateCount = 1;
    s->viewReference[0] = 2400.0f;
    s->viewReference[1] = 0.0f;
    s->viewReference[2] = -2400.0f;
    s->viewKind = 2;
    s->planDisplayFlag = 1;
    // The Y limit is the only one switched on, and its line is viewReference[1], which is 0 here.
    s->limitLineYOn = 1;
    s->snapToGrid = 1;
    s->gridSpacingX = 12.0f;
    s->gridSpacingZ = 12.0f;
    s->snapSpacingX = 1.0f;
    s->snapSpacingZ = 1.0f;
    s->scrollLineStep = 50;
    s->nudgeDistance = 12.0f;
    s->shapeLineStyle = 6;
    s->shapeLineWidth = 1;
    s->customLineWidth = 10;
    // A square of 4800 by 4800 centred on the origin, in the order top, left, bottom, right.
    s->lotRect[0] = -2400.0f;
    s->lotRect[1] = -2400.0f;
    s->lotRect[2] = 2400.0f;
    s->lotRect[3] = 2400.0f;
    s->sheetStandard = 19;
    for (int i = 0; i < 4; i++) s->sheetSizeIndex[i] = 1;
    s->lotSizeUnit = 1;
    s->lotWidth = 200.0f;
    s->lotDepth = 200.0f;
    s->lineWeightCommand = 5089;
    s->lineStyleCommand = 5053;
    s->value108 = 4.0f;
    s->value112 = 9;
    SetColor(s->layoutColor, 0xFFFF, 0xFFFF, 0xFFFF);
    SetColor(s->shapeFillColor, 0, 0, 0);
    SetColor(s->foregroundColor, 0, 16448, 34952);
    SetColor(s->backgroundColor, 63736, 63736, 65535);
    s->lengthPrecision = 5064;
    s->value140 = 24;
    s->toolbarShown = 1;
    // Agrees with the two sides set below: 1 divided by 1/36 is 36. Change the three together.
    s->planScaleRatio = 36.0f;
    s->scaleUnitFirst = 1;
    s->lengthUnitKind = 1;
    s->planScaleFirst = 1.0f;
    s->planScaleSecond = 1.0f / 36.0f;
    s->curveSteps = 10;
    s->multigonSides = 6;
    s->value166 = 50;
    s->pickTolerance = 5;
    s->smoothingTension = 8;
    s->viewZoom = 0.6f;
    s->value176 = 100;
    // This is 0x80000 (kDisplayNewRecord) + 0x40000 + 0x8. The last two are the bits the setters
    // produce from commands 5064 and 5089, so running them at the end leaves the value as it is.
    s->displayFlags = 0xC0008;
    s->titleMode = 5100;
    s->renderMode = 5;

    // Tool defaults.
    s->wallThicknessChoice = 9;
    // Kept for choice 14 only. The choice above is 9, the second radio of the 2 to 12 inch row,
    // which matches the 4 inches set next.
    s->wallCustomThickness = 5.0f;
    s->wallThickness = 4.0f;
    s->wallHeight = 96.0f;
    SetColor(s->wallColor, 57568, 57568, 57568);
    s->doorStyle = 501;
    s->doorWidth = 30.0f;
    s->doorHeight = 80.0f;
    s->doorTrimWidth = 3.0f;
    SetColor(s->doorColor, 45232, 31868, 7710);
    s->windowStyle = 600;
    s->windowGrilleColumns = 0;
    s->windowGrilleRows = 1;
    s->windowWidth = 36.0f;
    s->windowHeight = 56.0f;
    s->windowElevation = 24.0f;
    s->windowTrimWidth = 3.0f;
    SetColor(s->windowColor, 45232, 31868, 7710);
    // Radio 12 is the fourth of 9..13, which stand for 4, 6, 8, 10 and 12, so it matches the
    // roofPitch of 10; the custom 7 waits for choice 14.
    s->roofPitchChoice = 12;
    s->roofCustomPitch = 7.0f;
    s->roofPitch = 10.0f;
    s->roofToolStyle = 1;
    SetColor(s->swatchColor, 61166, 54998, 43176);
    s->dimensionValue = 11;
    SetColor(s->fourthColor, 0xFFFF, 0xFFFF, 0xFFFF);
    // Read from a program-wide switch at the time of the call, so two records made before and
    // after a change of the switch can differ.
    s->unitSystem = gDefaultToImperial ? 3 : 4;
    s->planViewZoom = 0.6f;
    s->otherViewZoom = 0.5f;
    s->zoomStep = 10;

    // 3D view.
    s->view366 = 100000.0f;
    s->view370 = 9.0f;
    s->view374 = 30;
    s->view378 = 12;
    s->view382 = 2000.0f;
    s->view386 = 45.0f;
    s->view390 = 50000.0f;
    s->value394 = 4;
    s->textureMode = 8;
    SetColor(s->previewColor, 0xFFFF, 0xFFFF, 0xFFFF);
    s->value404 = 1;
    s->value406 = 1;
    s->cameraMode = 1;
    s->flyPitch = 20.0f;
    s->flyHeading = 330.0f;
    // The size is taken from the source table, so table and field must keep the same 72 entries.
    memcpy(s->palette, kDefaultPalette, sizeof kDefaultPalette);
    s->paintAtPointValue = 1550;

    // Landscape, stair, railing and trace image.
    s->pathwayWidth = 36.0f;
    s->values728[0] = 2.0f;
    s->values728[1] = 2.0f;
    s->value736 = 5.5f;
    s->value740 = 1;
    SetColor(s->edgingColor, 51143, 39835, 28784);
    s->fenceStyle = 703;
    s->fenceValues[0] = 6.0f;
    s->fenceValues[1] = 36.0f;
    s->fenceValues[2] = 3.0f;
    s->fenceValues[3] = 4.0f;
    SetColor(s->fenceColor, 0xFFFF, 0xFFFF, 0xFFFF);
    s->gateWidth = 36.0f;
    s->gateValue = 36.0f;
    SetColor(s->gateColor, 0xFFFF, 0xFFFF, 0xFFFF);
    s->groundValue = 1150;
    s->growthProjectionAge = 18.0f;
    s->gridStyle = 1;
    s->staircaseWidth = 48.0f;
    s->riserHeight = 7.0f;
    s->treadWidth = 10.0f;
    s->staircaseHandrailHeight = 36.0f;
    s->staircaseFlags[0] = 1;
    s->staircaseFlags[1] = 1;
    s->railingHandrailHeight = 36.0f;
    s->railingBalusterSpacing = 6.0f;
    s->railingFlags[0] = 1;
    s->railingFlags[1] = 1;
    s->traceScaleX = 1.0f;
    s->traceScaleY = 1.0f;

    // Drawing, lighting, rendering and state.
    s->autoDimensions = 1;
    s->doorWindowCallouts = 1;
    SetColor(s->color1348, 0xFFFF, 0xFFFF, 0xFFFF);
    SetColor(s->inactiveColor, 53456, 59624, 65535);
    s->plantShadowValue = 0.25f;
    s->lightPosition[0] = 200.0f;
    s->lightPosition[1] = 100.0f;
    s->lightPosition[2] = -200.0f;
    s->renderPasses = 8;
    s->lightingRange = 25000.0f;
    s->studSpacing = 16.0f;
    s->elevationZoom = 1.0f;
    s->lightingValue = 5;
    s->deckHeight = 24.0f;
    s->deckFlag = 1;
    s->deckHandrailHeight = 36.0f;
    s->deckBalusterSpacing = 6.0f;
    s->deckSegmentFlags[0] = 1;
    s->deckSegmentFlags[1] = 0;
    s->deckStepHandrails[0] = 1;
    s->deckStepHandrails[1] = 1;
    s->deckStepWidth = 60.0f;
    s->deckStepHeight = 24.0f;
    // Bits 1, 2 and 3, the same mask as the second group plan; workingPlans below is bit 1 and so
    // lies among the shown plans.
    s->shownPlans = 14;
    memcpy(s->groupPlans, kDefaultGroupPlans, sizeof kDefaultGroupPlans);
    s->workingPlans = 2;
    s->spaceviewSetting = 235;
    s->workingElevation = 0.0f;
    s->wallFoundationValue = 12.0f;
    s->stiffenerBeamWidth = 12.0f;
    s->stiffenerBeamDepth = 12.0f;
    s->pierValue = 12.0f;
    s->floorToolValue = 12.0f;
    for (int i = 0; i < 5; i++) s->wallComponentValues[i] = 8;
    s->componentValues[0] = 60.0f;
    s->componentValues[1] = 30.0f;
    s->componentValues[2] = 72.0f;
    s->componentValues[3] = 72.0f;
    s->componentValues[4] = 48.0f;
    s->componentValues[5] = 36.0f;
    s->airDuctWidth = 12.0f;
    s->airDuctValue = 20.0f;
    s->lotSlopeValue = 5.0f;
    s->topographyLineValue = 24.0f;
    // Sets the low 16 bits of a 32-bit field. The value is positive 65535, not -1, so a comparison
    // with -1 fails.
    for (int i = 0; i < 5; i++) s->plantFinderFilters[i] = 65535;
    for (int i = 0; i < 4; i++) s->roofSoffitChoices[i] = 1;
    s->roofSoffitDepth = 18.0f;
    s->excavationDepth = 36.0f;
    s->curvedWallAngleStep = 15.0f;
    for (int i = 0; i < 4; i++) s->texturePercents[i] = 100;
    SetColor(s->color1650, 62194, 62194, 65535);
    s->objectIdCounter = 1;
    s->segmentIdCounter = 1;
    // In a Windows LOGFONT a negative height asks for the character height, without the internal
    // leading a positive cell height includes.
    s->textFont.lfHeight = -16;
    s->textFont.lfItalic = 1;
    s->textFont.lfPitchAndFamily = 0x34;
    strcpy(s->textFont.lfFaceName, "Arial");
    s->view1724 = 2000.0f;
    s->view1728 = 96.0f;
    memcpy(s->colorValues, kDefaultColorValues, sizeof kDefaultColorValues);
    s->value1794 = 12.0f;
    s->value1798 = 0.5f;
    // Needs wallHeight, set with the tool defaults above. For 96 the two results are 120 and 168;
    // moved ahead of that line they would be 0.
    s->value1804 = 1.25f * s->wallHeight;
    s->value1808 = 1.75f * s->wallHeight;
    s->values1812[0] = 10.0f;
    s->values1812[1] = 10.0f;
    s->value1830 = 1;
    s->value1838 = 96.0f;
    s->values1842[0] = 1;
    s->values1842[1] = 0;
    s->values1844[0] = 80;
    s->values1844[1] = 63;
    s->values1844[2] = 80;
    s->values1844[3] = 2;
    s->values1860[0] = 0;
    s->values1860[1] = 1;
    s->value1872 = 1;
    s->skyShown = 1;
    s->skyValueA = 135.0f;
    s->skyValueB = 20.0f;
    s->value1892 = -1;
    s->skyPercent = 100;
    s->groundValue3D = 1.2f;
    s->fenceDefaults[0] = 72.0f;
    s->fenceDefaults[1] = 72.0f;
    s->fenceDefaults[2] = 24.0f;
    s->fenceDefaults[3] = 72.0f;
    s->fenceDefaults[4] = 72.0f;
    s->terrainCellSize = 72.0f;
    s->viewFlag2953 = 1;
    for (int i = 0; i < 3; i++) s->customOpeningValues[i] = 8;
    s->value3478 = 1;
    s->skylightStyle = 800;
    s->skylightValues[0] = 36.0f;
    s->skylightValues[1] = 56.0f;
    s->skylightValues[2] = 3.0f;
    s->value3494 = 5;
    s->value3498 = 1;
    SetColor(s->color3500, 49601, 56797, 49601);
    s->imperialFormat = gImperialFormatDefault;
    s->metricFormat = gMetricFormatDefault;
    s->angleFormat = 2;
    s->skyBrightnessFloorOn = 1;

    // The display flags follow the stored commands; then the drawing style
    // and the selection elevation start from these settings.
    SetLineWeightFlags(s);
    SetLineStyleFlags(s);
    SetDisplayPrecision(s);
    // The target is a part of the same record, so this runs once the fields and flags it may draw
    // on are complete.
    FillStyleChangeFromSettings(s, &s->drawingStyle);
    FillElevationFromSettings(s, &s->selectionElevation);
}

// Clears all seven weight bits before setting one, so no two weights can be on together. Command
// 5089 gives 1 << 3 = 0x08; a command outside 5086..5092 leaves every weight bit off.
void SetLineWeightFlags(DesignSettings* s)
{
    if (!s) return;
    int32_t flags = s->displayFlags & ~kDisplayLineWeightMask;
    int16_t command = s->lineWeightCommand;
    if (command >= 5086 && command <= 5092) flags |= 1 << (command - 5086);
    s->displayFlags = flags;
}

// Three of the four commands have a bit: 5054 gives 0x200, 5055 gives 0x400 and 5056 gives 0x800.
// The default 5053 falls outside the test and is shown by all three bits being clear.
void SetLineStyleFlags(DesignSettings* s)
{
    if (!s) return;
    int32_t flags = s->displayFlags & ~kDisplayLineStyleMask;
    int16_t command = s->lineStyleCommand;
    if (command >= 5054 && command <= 5056) flags |= 0x200 << (command - 5054);
    s->displayFlags = flags;
}

// Works like the weight setter on bits 12..18: 5058 gives 0x1000, 5060 gives 0x4000 and 5064 gives
// 0x40000. Any other command leaves the seven bits clear.
void SetDisplayPrecision(DesignSettings* s)
{
    if (!s) return;
    int32_t flags = s->displayFlags & ~kDisplayPrecisionMask;
    int16_t command = s->lengthPrecision;
    if (command >= 5058 && command <= 5064) flags |= 0x1000 << (command - 5058);
    s->displayFlags = flags;
}

// Covers the text fields of the record one by one, including the font's face name. A new char
// array in DesignSettings needs a line here too, or a full field read from a file would have no
// end.
void TerminateSettingsTexts(DesignSettings* s)
{
    if (!s) return;
    Terminate(s->traceImagePath, sizeof s->traceImagePath);
    Terminate(s->text1904, sizeof s->text1904);
    Terminate(s->text2416, sizeof s->text2416);
    Terminate(s->topographyFile, sizeof s->topographyFile);
    Terminate(s->viewName, sizeof s->viewName);
    Terminate(s->textFont.lfFaceName, sizeof s->textFont.lfFaceName);
}

// Does nothing, so calling it leaves all state as it was.
void EmptyPaintHook()
{
}

// Does nothing either; it takes no arguments and returns no result.
void EmptyChangeHook()
{
}
