// Properties and settings dialogs and their value routines.
#ifndef SHEET_DIALOGS_DIALOGS_H
#define SHEET_DIALOGS_DIALOGS_H

#include <windows.h>

#include <cstdint>

struct DesignSettings;

// A design length in the settings' length unit (LengthUnitKind: 1 inch,
// 2 foot, 3 yard, 4 mile, 5 mm, 6 cm, 7 dm, 8 m) converted to inches, and
// back; any other unit, or no settings, leaves the value unchanged.
float DisplayToInches(float value, const DesignSettings* settings);
float InchesToDisplay(float inches, const DesignSettings* settings);

// The distance of the snap-to-segment-offset modes (inches, 12 at start);
// the exchange reader sets 11.811 (30 cm) for a metric design.
extern float gSnapSegmentOffset;
// The "Snap to Segment-Offset" dialog: OK stores the length typed into
// gSnapSegmentOffset, Cancel leaves it.
void ShowSnapOffsetDialog();

// Checks one radio button of the range first..last of the dialog.
void CheckRadioInGroup(HWND dialog, int id, int first, int last);

// ---- settings dialogs ----------------------------------------------------------

// While the paper size has not been applied (gPaperSizeKnown clear),
// recomputes the lot rectangle from the paper width and height (read as
// feet, or as metres when lotSizeUnit is 2): centred on the origin, each
// half-extent the stored value in inches; then keeps the view centre inside
// the lot. Nothing for null. The print manager's form never recomputes the
// lot: it only keeps the view centre inside it.
void ClampToLotBounds(DesignSettings* settings);
// Keeps the x and z of the view centre inside the lot rectangle.
void KeepViewCentreInLot(DesignSettings* settings);
// Modal dialogs; those with a result give non-zero on OK and 0 on Cancel.
// The Save as Layout Template dialog fills gStatusPromptText (the name) and
// gStatusPromptText2 (the description). Move and rotate take the tool (200
// or 202) and act on the selection.
int ShowNudgeDistanceDialog(DesignSettings* settings);
int ShowUndoPreferencesDialog(DesignSettings* settings);
int ShowSaveLayoutTemplateDialog(DesignSettings* settings);
void ShowMoveDialog(int16_t tool);
void ShowRotateDialog(int16_t tool);

// ---- properties dialogs of the plan's objects ------------------------------

struct DesignObject;
struct ObjectSegment;

// Each opens the object's dialog, writes the values back and rebuilds what
// it must; their results are not read.
void EditWallProperties(DesignObject* wall, DesignSettings* settings);
void EditDoorProperties(DesignObject* door, DesignSettings* settings);
void EditWindowProperties(DesignObject* window, DesignSettings* settings);
void EditRoofProperties(DesignObject* roof, DesignSettings* settings);
void EditDimensionProperties(DesignObject* dimension, DesignSettings* settings);
void EditRoofElevation(DesignObject* roof, DesignSettings* settings);
void EditStaircaseProperties(DesignObject* staircase, DesignSettings* settings);
void EditRailingProperties(DesignObject* railing, DesignSettings* settings);
void EditFloorProperties(DesignObject* floor, DesignSettings* settings);
void EditFloorCutoutProperties(DesignObject* cutout, DesignSettings* settings);
void EditPathwayProperties(DesignObject* pathway, DesignSettings* settings);
void EditFenceProperties(DesignObject* fence, DesignSettings* settings);
void EditDeckHeight(DesignObject* deck, DesignSettings* settings);
void EditDeckStepProperties(DesignObject* steps, DesignSettings* settings);
void EditSnapviewProperties(DesignObject* image, DesignSettings* settings);
// The elevation of a roof, library object or cabinet, applied through its
// outermost owner.
void EditObjectElevation(DesignObject* object);
// The font and style of a text (kind 145); the edit dialog of a rotated
// text (kind 144).
void EditTextStyle(DesignObject* text);
void EditTextObject(DesignObject* text);
// The dialogs of one wall or deck side; the wall's reports whether the
// values were confirmed (and then written back).
bool EditWallSegmentProperties(DesignObject* wall, ObjectSegment* segment,
                               DesignSettings* settings);
void EditDeckSegmentProperties(DesignObject* deck, ObjectSegment* segment,
                               DesignSettings* settings);
// Value dialogs: true when confirmed, the values stored through the
// pointers (design units).
bool ShowCustomTopographyDialog(DesignSettings* settings, float* elevation);
bool ShowSlopeTopographyDialog(DesignSettings* settings, float* angle);
bool ShowFixtureDialog(DesignSettings* settings, float* width, float* depth, int16_t subkind);
bool ShowStiffenerBeamDialog(DesignSettings* settings, float* depth, float* width);
bool ShowFoundationPierDialog(DesignSettings* settings, float* diameter);
bool ShowHvacDuctDialog(DesignSettings* settings, float* width, float* height);
// The plant's details (kind 28 with its plant information); 0 without one.
int ShowPlantDetailsDialog(DesignSettings* settings, DesignObject* plant);

// ---- settings dialogs of the frame's commands -------------------------------

// Modal dialogs on the settings; non-zero on OK, 0 on Cancel. The floor
// height dialog takes the floor (1 to 3), the deck height dialog a deck
// (0 for the selection's) before the settings.
int ShowPlanZoomDialog(DesignSettings* settings);
int ShowPlanScaleDialog(DesignSettings* settings);
int ShowWalkThroughElevationDialog(DesignSettings* settings);
int ShowFlyAroundAltitudeDialog(DesignSettings* settings);
int ShowLightingDialog(DesignSettings* settings);
int ShowElevationZoomDialog(DesignSettings* settings);
int ShowFloorHeightDialog(DesignSettings* settings, int floor);
int ShowWorkingFloorDialog(DesignSettings* settings);
int ShowUnitOfMeasureDialog(DesignSettings* settings);
int ShowGridPropertiesSheet(DesignSettings* settings);
int ShowLineWeightDialog(DesignSettings* settings);
int ShowWallPropertiesDialog(DesignSettings* settings);
int ShowDoorPropertiesDialog(DesignSettings* settings);
int ShowWindowPropertiesDialog(DesignSettings* settings);
int ShowRoofPropertiesDialog(DesignSettings* settings);
int ShowColourSwatchDialog(DesignSettings* settings);
int ShowDimensionPropertiesDialog(DesignSettings* settings);
int ShowPathwayDialog(DesignSettings* settings);
int ShowFenceDialog(DesignSettings* settings);
int ShowGateDialog(DesignSettings* settings);
int ShowEdgingDialog(DesignSettings* settings);
int ShowGrowthProjectionDialog(DesignSettings* settings);
int ShowPlantingAgeDialog(DesignSettings* settings);
int ShowStaircaseDialog(DesignSettings* settings);
int ShowRailingDialog(DesignSettings* settings);
int ShowElevateRoofDialog(DesignSettings* settings);
int ShowDeckHeightDialog(int deck, DesignSettings* settings);
int ShowRoofElevationDialog(DesignSettings* settings);
int ShowWorkingElevationDialog(DesignSettings* settings);
int ShowMovePlanDialog(DesignSettings* settings);
int ShowRotatePlanDialog(DesignSettings* settings);
int ShowResizeTraceImageDialog(DesignSettings* settings);
int ShowToolTipsDialog(DesignSettings* settings);
// The elevation of the selection: starts at *elevation (inches) with
// floating above the topography off; on OK both hold the choice.
int ShowSetElevationDialog(DesignSettings* settings, float* elevation, uint8_t* floatAbove);
// A colour of the design's palette in three 16-bit channels, starting at
// the colour given; non-zero when one was chosen.
int PickColour(HWND owner, DesignSettings* settings, uint16_t* colour);
// The zone map dialog (2002) on the map of gZoneMapPath.
void ShowZoneMapDialog(HWND owner);

#endif
