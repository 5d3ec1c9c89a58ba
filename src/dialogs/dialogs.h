// Properties and settings dialogs and their value routines.
//
// Every dialog follows one pattern: a show function opens its template
// (resources/dialogs.rc) over the frame through RunDialog, its procedure
// centres it on the screen, fills its controls from the current design's
// settings or from the dialog's working globals, and on OK reads the
// controls back through the field functions, validates, writes back and
// ends with 1; Cancel ends with 0; a template that cannot be loaded gives
// -1. An edit-selected wrapper lends an object's values to the tool
// defaults, runs the same dialog and copies the result back into the object
// on OK only. Dialogs store no undo step: their callers do.
#ifndef SHEET_DIALOGS_DIALOGS_H
#define SHEET_DIALOGS_DIALOGS_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

struct DesignSettings;
struct DesignObject;
struct FloorLayer;

// ---- value fields ------------------------------------------------------------------

// Field texts are read into buffers of this size: at most 254 characters
// of a control are seen.
const size_t kFieldTextSize = 255;

// Every field function does nothing (a reader returns 0) without a dialog.
// Lengths are inches in the design's units: feet and inches ("5' 6 1/2",
// "5'-6\"", "66") in English designs, a number with an optional unit ("2.5
// m", "25 mm", else the design's metric unit) in metric ones; a ',' stands
// for the point where the user's decimal separator is a comma. English
// lengths are rounded to the design's imperial precision. 0 without a
// design, or for an empty field.
float ReadFieldLength(HWND dialog, int id);
// Whole inches and a fraction ("6", "1/2" or "6" and "1/2"): fractions of
// 1, 2, 4, 8 or 16 only, others count 0; negative when either part is.
float ParseInchFraction(const char* whole, const char* fraction);
// The text as a decimal number or integer: leading blanks skipped, reading
// stops at the first character that cannot continue the number, no digits
// read 0; no locale handling.
float ReadFieldNumber(HWND dialog, int16_t id);
int32_t ReadFieldInteger(HWND dialog, int16_t id);
// Degrees, then minutes and seconds (each 0..59, else 0) unless
// `degreesOnly`; separated by blanks, the degree sign or the minute and
// second signs.
float ReadFieldAngle(HWND dialog, int id, uint8_t degreesOnly);
// With `select` the control gets the focus with all of its text selected.
void WriteFieldLength(HWND dialog, int id, float inches, uint8_t select);
void WriteFieldSegmentLength(HWND dialog, int id, float value, const DesignSettings* settings,
                             uint8_t select);
void WriteFieldInteger(HWND dialog, int16_t id, int32_t value, uint8_t select);
// The angle with the degree sign, or without it when `noSign`.
void WriteFieldAngle(HWND dialog, int id, float degrees, uint8_t select, uint8_t noSign);
// Whole feet and inches ("12'-0\"") in English designs, metres with two
// decimals otherwise.
void FormatSegmentLength(float value, char* text, const DesignSettings* settings, size_t size);

void SetCheckBox(HWND dialog, int id, int flag);
// Disables the control when `flag` is set, enables it otherwise.
void SetFieldDisabled(HWND dialog, int id, int flag);
void ShowField(HWND dialog, int id);
void HideField(HWND dialog, int id);

// The same by the unit of the plan scale's paper length.
float PaperUnitToInches(float value, const DesignSettings* settings);

// Roof pitches as rise per 12 (metric designs type a rise per 10), read as
// lengths or as angles; whole-inch lengths.
float ReadFieldPitch(HWND dialog, int id);
void WriteFieldPitch(HWND dialog, int id, float pitch, uint8_t select);
float ReadFieldPitchAngle(HWND dialog, int id);
void WriteFieldPitchAngle(HWND dialog, int id, float pitch, uint8_t select);
int32_t ReadFieldWholeLength(HWND dialog, int id);
void WriteFieldWholeLength(HWND dialog, int id, int32_t inches, uint8_t select);
// A terminated text turned in place into one length byte and at most 255
// characters (cut to fit `size`, the buffer's size), and back.
void TextToLengthPrefixed(char* text, size_t size);
void LengthPrefixedToText(char* text, size_t size);
// The lot as a centred sheet of the settings' standard size in page points;
// the view centre kept on it.
void SetPageFromSheetStandard(DesignSettings* settings);

// ---- dialog conventions -------------------------------------------------------------

// Set to open the illustrated versions of the unit, lot size and grid
// dialogs; nothing sets it.
extern uint8_t gIllustratedDialogs;
// The current design's settings, which the procedures edit; null without
// a design (the procedures then do nothing).
DesignSettings* DialogSettings();
// The template of the language module (or of the program) as a modal
// dialog over the frame, or over `owner`: the dialog's result, -1 when the
// template cannot be loaded.
INT_PTR RunDialog(int templateId, DLGPROC procedure);
INT_PTR RunDialogOwnedBy(int templateId, DLGPROC procedure, HWND owner);
// Moves the dialog to the middle of the screen, its size kept.
void CentreDialogOnScreen(HWND dialog);
// The illustrated form of a dialog: 406 x 306 pixels in the middle of the
// screen, and its picture file (a name under the program folder, such as
// "\\DC3DXIF\\LOT.XIF") painted at (12, 15) of its client area when part of
// it is to be painted.
void PlaceIllustratedDialog(HWND dialog);
void PaintDialogPicture(HWND dialog, const char* name);

// What one dialog's procedure does of its own. RunDialogProcedure does what
// every procedure does: nothing (0) without the current design's settings;
// on WM_INITDIALOG the dialog centred, then `init`; a click (BN_CLICKED) on
// OK through `confirm` to EndDialog(1), on Cancel to EndDialog(0), on any
// other control to `click`; other messages to `other`. A dialog placed
// otherwise moves itself in `init`.
struct DialogBehaviour {
    // Fills the controls; TRUE leaves the focus to the dialog manager (the
    // first control in the tab order), FALSE when `init` set it.
    BOOL (*init)(HWND dialog, DesignSettings* settings);
    // A click on a control other than OK and Cancel; null for none.
    void (*click)(HWND dialog, int id, DesignSettings* settings);
    // OK: the controls read back and written; null when OK only closes.
    void (*confirm)(HWND dialog, DesignSettings* settings);
    // Painting, scrolling, owner-drawn controls...: TRUE when handled;
    // null for none.
    INT_PTR (*other)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                     DesignSettings* settings);
};
INT_PTR RunDialogProcedure(const DialogBehaviour& behaviour, HWND dialog, UINT message,
                           WPARAM wParam, LPARAM lParam);
// A value the dialog will not take: a box over the window the user works in
// (the dialog), under the program caption; the text is not translated.
void ShowValidationMessage(const char* text);

// The "Snap to Segment-Offset" dialog: OK stores the length typed into
// gSnapSegmentOffset (0 and negative ones too), Cancel leaves it.
void ShowSnapOffsetDialog();
INT_PTR CALLBACK SnapOffsetDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The Save as Layout Template dialog: the name and description, at most
// 249 characters each, "Layout Name" and "Layout Description" at first.
INT_PTR CALLBACK SaveLayoutTemplateDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam);

// ---- settings dialogs ----------------------------------------------------------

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

struct ObjectSegment;

// The segment length dialog ("Change Segment Length") of the span from the
// first to the second point of the object; on "Change" the span takes the
// typed length and the object is rebuilt. The dialog's result, 0 when
// cancelled or a pointer is null.
int ShowSegmentLengthDialog(DesignObject* object, ObjectSegment* first, ObjectSegment* second,
                            DesignSettings* settings);
// The length of a wall span just drawn ("Custom Wall Length"): on OK the
// second point slides along the span to the length typed; nothing is
// rebuilt. The dialog's result, 0 when cancelled or a pointer is null.
int ShowCustomWallLengthDialog(ObjectSegment* first, ObjectSegment* second,
                               DesignSettings* settings);
// Each opens the object's dialog, writes the values back and rebuilds what
// it must; their results are not read. (The wrappers of walls, doors,
// windows, roofs and dimensions stand with their dialogs below.)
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
// The sizes are clamped into 0.001..50 inches (fixtures 0.001..200).
bool ShowFixtureDialog(DesignSettings* settings, float* length, float* width, int16_t subkind);
bool ShowStiffenerBeamDialog(DesignSettings* settings, float* width, float* depth);
bool ShowFoundationPierDialog(DesignSettings* settings, float* diameter);
bool ShowHvacDuctDialog(DesignSettings* settings, float* width, float* depth);
// The plant's details (kind 28 with its plant information); 0 without one.
int ShowPlantDetailsDialog(DesignSettings* settings, DesignObject* plant);

// ---- settings dialogs of the frame's commands -------------------------------

// Modal dialogs on the settings; non-zero on OK, 0 on Cancel. The floor
// height dialog takes the floor (1 to 3) before the settings.
int ShowPlanScaleDialog(DesignSettings* settings);
int ShowWalkThroughElevationDialog(DesignSettings* settings);
int ShowFlyAroundAltitudeDialog(DesignSettings* settings);
int ShowLightingDialog(DesignSettings* settings);
int ShowElevationZoomDialog(DesignSettings* settings);
int ShowLineWeightDialog(DesignSettings* settings);
// The options of the curved wall tool and of the two freehand roof tools
// that assist with walls, asked when the tool is chosen.
int ShowCurvedWallToolDialog(DesignSettings* settings);
int ShowFourPointRoofToolDialog(DesignSettings* settings);
int ShowThreePointRoofToolDialog(DesignSettings* settings);
int ShowPathwayDialog(DesignSettings* settings);
int ShowFenceDialog(DesignSettings* settings);
int ShowGateDialog(DesignSettings* settings);
int ShowEdgingDialog(DesignSettings* settings);
int ShowGrowthProjectionDialog(DesignSettings* settings);
int ShowPlantingAgeDialog(DesignSettings* settings);
int ShowStaircaseDialog(DesignSettings* settings);
int ShowRailingDialog(DesignSettings* settings);
int ShowDeckHeightDialog(DesignSettings* settings);
int ShowMovePlanDialog(DesignSettings* settings);
int ShowRotatePlanDialog(DesignSettings* settings);
int ShowResizeTraceImageDialog(DesignSettings* settings);
int ShowToolTipsDialog(DesignSettings* settings);
// The map file of the zone map dialog: the program folder and the map's
// name; empty when they did not fit.
enum : int { kZoneMapPathSize = 512 };
extern char gZoneMapPath[kZoneMapPathSize];
// The zone map dialog (2002) on the map of gZoneMapPath: the picture at
// its own size, closed by a click.
void ShowZoneMapDialog(HWND owner);
INT_PTR CALLBACK ZoneMapDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- plant dialogs -----------------------------------------------------------------

// The categories Find Plant by Name searches (bit n: the n-th of the twelve
// plant categories) and its last search text.
extern int32_t gFindPlantCategories;
extern char gFindPlantText[256];
// Find Plant by Name: on Find the text and categories are kept and the
// search runs (the plant shown in the library, or a box); 0 on Cancel.
INT_PTR ShowFindPlantDialog();
// The PlantFinder's five masks edited; 1 on OK (at least one box checked),
// 0 on Cancel or without settings.
int16_t ShowPlantFinderDialog(DesignSettings* settings);
// The plant shown by Plant Details while it is open.
extern DesignObject* gDetailsPlant;
// A height in inches as the plant details show it: feet and inches
// (5'-6", 8") in English designs, metres with two decimals in metric ones.
void FormatPlantHeight(float inches, const DesignSettings* settings, char* text, size_t size);

// ---- undo preferences, tool options and tips ---------------------------------------------

// Undo Preferences: OK holds the levels typed to 1..50 (asking before it
// changes them while undo stays on), asks before undo is turned off, and
// always starts a new history; Cancel changes nothing. The settings are
// not read.
INT_PTR CALLBACK UndoPreferencesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FourPointRoofToolDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ThreePointRoofToolDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam);
INT_PTR CALLBACK CurvedWallToolDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Tips & Tricks: the tips of the current tool's section of the tips file
// (the program folder's "TalvoTT.TTT": the key section + "Count" and the
// tips section + 1, 2 ...); a tool without tips shows the section shown
// last. The section, the tip shown (from 1) and the section's tip count.
const size_t kTipSectionSize = 32;
extern char gTipSection[kTipSectionSize];
extern int32_t gTipNumber;
extern int32_t gTipCount;
INT_PTR CALLBACK ToolTipsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- pathway, fence, gate and edging ----------------------------------------------------

// A pathway width not above 0 gets its message with the dialog open; the
// edging flag is stored only with a width taken. The fence dialog sets the
// fence generator's style and material for the four styles. The edging
// dialog has no template (its show function gives -1).
INT_PTR CALLBACK PathwayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FenceDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EdgingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A ground fill region (26) or an edging (24 with fill pattern 2) turned
// into the other by the edging dialog; nothing in the program calls it.
void EditRegionEdging(DesignObject* region, DesignSettings* settings);

// ---- edit-selected wrappers of walls, doors, windows, roofs and dimensions ------------

// Each takes an object of its kind (the others are left alone), lends its
// values to the tool defaults and the dialog's working values, runs the
// dialog and, on OK only, writes the values back into the object and
// rebuilds it. The wall, roof and dimension wrappers put the tool defaults
// back afterwards; after a door or window the tool defaults keep the
// object's values.
void EditWallProperties(DesignObject* wall, DesignSettings* settings);
void EditRoofProperties(DesignObject* roof, DesignSettings* settings);
void EditDoorProperties(DesignObject* door, DesignSettings* settings);
void EditWindowProperties(DesignObject* window, DesignSettings* settings);
void EditDimensionProperties(DesignObject* dimension, DesignSettings* settings);

// ---- wall and roof properties -------------------------------------------------------

// 54 opens the exterior wall dialog, any other value the interior one.
extern int32_t gWallDialogKind;
// The wall dialog's flooring and foundation values: automatic flooring on,
// the flooring thickness and footing width (inches), 1 with a foundation
// or 2 without.
extern uint8_t gWallAutoFlooring;
extern float gWallFlooringThickness;
extern float gWallFootingWidth;
extern int32_t gWallFoundation;
// The wall and roof tool defaults; the dialog's result (1 OK, 0 Cancel,
// -1 no template). Nothing (0) without settings.
int ShowWallPropertiesDialog(DesignSettings* settings);
int ShowRoofPropertiesDialog(DesignSettings* settings);
INT_PTR CALLBACK WallPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RoofPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- elevations and topography ------------------------------------------------------

// The elevation (inches) and the float flag (-1 the box disabled, 0 off,
// 1 on) that the Set Elevation dialog exchanges with its callers; the wall
// segment dialog exchanges its segment's elevation through the same value.
extern float gElevationDialogValue;
extern int16_t gElevationFloatFlag;
// The value of the Custom Topography (an elevation change, kept twice over)
// and Slope Topography (a descent angle) dialogs.
extern float gTopographyValue;
// The values of the Set Roof Elevation dialog (96 inches, the lowest point
// at start).
extern float gFreehandRoofElevation;
extern int16_t gFreehandRoofKeepsHighest;
// Each is 1 only when the dialog ended with OK. Elevate Roof moves the
// selected roofs of the working floor itself; the working elevation is
// taken only strictly between -1201 and 1201 inches.
int ShowSetElevationDialog();
int ShowWorkingElevationDialog();
int ShowElevateRoofDialog();
int ShowRoofElevationDialog();
INT_PTR CALLBACK CustomTopographyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SlopeTopographyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SetElevationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK WorkingElevationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ElevateRoofDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RoofElevationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- staircase, railing and wall segment ----------------------------------------------

// The staircase dialog's values that no tool default holds.
extern float gStaircaseHeight;
extern uint8_t gStaircaseSkirtWalls;
extern uint8_t gStaircaseOpenSteps;
// The wall segment dialog's values: pitches (rise per 12), side heights,
// top shape (0..11) and the dimensioning and callout choices.
extern float gWallSegmentPitchA;
extern float gWallSegmentPitchB;
extern float gWallSegmentSideC;
extern float gWallSegmentSideD;
extern int32_t gWallSegmentShape;
extern uint8_t gWallSegmentAutoDimension;
extern uint8_t gWallSegmentCallouts;
int ShowWallSegmentDialog(DesignSettings* settings);
INT_PTR CALLBACK StaircaseDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RailingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK WallSegmentDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- foundation, duct, fixture and electrical options ---------------------------------

INT_PTR CALLBACK StiffenerBeamDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FoundationPierDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK HvacDuctDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FixtureDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The choices of the electrical symbol options (the radio id, 8..10); each
// dialog opens only for a non-zero flag and is 1 on OK. Nothing opens them.
extern int16_t gOutletOption;
extern int16_t gReceptacleMountOption;
extern int16_t gReceptacle220MountOption;
extern int16_t gMultiwaySwitchOption;
extern int16_t gSwitchKindOption;
extern int16_t gVentLightOption;
int ShowOutletOptionsDialog(int flag);
int ShowReceptacleMountDialog(int flag);
int Show220ReceptacleMountDialog(int flag);
int ShowMultiwaySwitchDialog(int flag);
int ShowSwitchKindDialog(int flag);
int ShowVentLightDialog(int flag);
INT_PTR CALLBACK OutletOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ReceptacleMountDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Receptacle220MountDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam);
INT_PTR CALLBACK MultiwaySwitchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SwitchKindDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK VentLightDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- floor, floor cutout and segment lengths --------------------------------------------

// The length of the two length dialogs (page units), the end that moves
// (1 both, 2 the red end, 3 the green end) and whether the neighbouring
// points move along.
extern float gSegmentLength;
extern int16_t gSegmentDirection;
extern uint8_t gSegmentLinked;
int ShowFloorPropertiesDialog(DesignSettings* settings);
int ShowFloorCutoutDialog(DesignSettings* settings);
INT_PTR CALLBACK FloorPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FloorCutoutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SegmentLengthDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CustomWallLengthDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- decks -------------------------------------------------------------------------------

// The deck side dialog ends with its scope: 1 the side, 2 the whole deck
// (0 Cancel); the others with 1 on OK.
int ShowDeckSegmentDialog(DesignSettings* settings);
int ShowDeckStepDialog(DesignSettings* settings);
INT_PTR CALLBACK DeckHeightDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK DeckSegmentDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK DeckStepDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- door properties ----------------------------------------------------------------

// The door being edited: its elevation in whole inches (0..255), swing
// angle in degrees and hinge side; the "Reverse Hinges" / "Flip Door"
// box; set while an existing door is edited (its swing and flip show).
extern uint8_t gDoorElevation;
extern float gDoorSwingAngle;
extern uint8_t gDoorFlipped;
extern uint8_t gDoorToggleChecked;
extern uint8_t gEditingExistingDoor;
int ShowDoorPropertiesDialog(DesignSettings* settings);
INT_PTR CALLBACK DoorPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Customize Multigon ---------------------------------------------------------------

// The number of sides last accepted by the Customize Multigon dialog (4 at
// start, kept for the run only).
extern int32_t gCustomMultigonSides;
// The Customize Multigon dialog over the frame: OK takes the number typed
// (its sign dropped, at least 3) into gCustomMultigonSides; a text that is
// no number, longer than a field holds or a count above 360 keeps the
// count held, and so does Cancel. The dialog's result (-1 without its
// template).
INT_PTR ShowMultigonDialog();
INT_PTR CALLBACK MultigonDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- window properties --------------------------------------------------------------

int ShowWindowPropertiesDialog(DesignSettings* settings);
INT_PTR CALLBACK WindowPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                         LPARAM lParam);
// The grille preview: `columns` vertical and `rows` horizontal bars, 2
// pixels wide, evenly spaced in a white, twice black-framed rectangle.
void PaintGrillePreview(HDC dc, RECT area, int columns, int rows);

// ---- colours ------------------------------------------------------------------------

// The palette dialog's colour and chosen swatch (3..18).
extern uint16_t gPaletteColour[3];
extern int16_t gPaletteSwatch;
// A colour (three 16-bit channels) chosen from the sixteen swatches of the
// palette dialog, or from the standard colour chooser when the user asks
// for another colour; true when the colour was changed. The resources
// hold no palette template: it returns false and changes nothing.
bool PickColour(HWND owner, DesignSettings* settings, uint16_t* colour);
// The palette dialog (owned by `owner`); its colour goes to `colour`
// whatever the result: 1 OK, 2 another colour, 0 Cancel, -1 no template.
INT_PTR ShowColourPaletteDialog(DesignSettings* settings, uint16_t* colour, HWND owner);
// The swatch dialog edits the settings' swatch colour (no template in the
// resources either).
int ShowColourSwatchDialog(DesignSettings* settings);
INT_PTR CALLBACK ColourPaletteDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ColourSwatchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The standard colour chooser on the colour, with the custom colours every
// chooser of the program shares; true with the chosen colour.
bool ChooseFullColour(HWND owner, const uint16_t* colour, COLORREF* chosen);
// The control filled with the colour (with a one-pixel black edge) and
// validated; a 3-pixel black frame drawn inside its edge.
void PaintColourSwatch(HWND dialog, int id, COLORREF colour);
void PaintSwatchFrame(HWND dialog, int id);

// ---- dimension properties -----------------------------------------------------------

int ShowDimensionPropertiesDialog(DesignSettings* settings);
INT_PTR CALLBACK DimensionPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam);

// ---- plan zoom, lot size and plan scale ---------------------------------------------

// Each is true only when the dialog ended with OK.
bool ShowPlanZoomDialog(DesignSettings* settings);
// `flag` only has to be non-zero.
bool ShowLotSizeDialog(int flag);
bool ShowFreePlanScaleDialog(int flag);
INT_PTR CALLBACK PlanZoomDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK LotSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FreePlanScaleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The zoom factor of the plan scale choice (36 divided by its ratio).
double PlanScaleZoomFactor(int16_t choice);
// The plan scale ratio from the paper and design lengths (kept when the
// paper length is 0).
void UpdatePlanScaleRatio(DesignSettings* settings);
// Every object of every floor scaled by from / to about the view centre,
// and left selected.
void RescaleDesignObjects(float from, float to);
void RescaleObjectTree(DesignObject* object, float factor, float x, float y);

// ---- floor height, working floor and unit of measure ------------------------------

// The floor (1..3) whose ceiling height the dialog edits, and that floor
// (null when the design has none of that name).
extern int16_t gFloorHeightTarget;
extern FloorLayer* gFloorHeightLayer;
// The elevation pane's arrow (22 at rest); a unit change sets the working
// elevation from it.
extern int32_t gElevationArrowPosition;
// Each is 1 only when the dialog ended with OK. The working floor dialog
// has no template in the resources, so it opens nothing and changes nothing.
int ShowFloorHeightDialog(DesignSettings* settings, int floor);
int ShowWorkingFloorDialog(DesignSettings* settings);
// After OK: the readout merged afresh, the select tool and the length panes.
int ShowUnitOfMeasureDialog(DesignSettings* settings);
INT_PTR CALLBACK FloorHeightDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK WorkingFloorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK UnitOfMeasureDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- 3D lighting, Snapview properties and line weight -------------------------------

// The sizes (inches) and the mirroring that the Snapview wrapper and its
// dialog hand each other.
extern float gSnapviewWidth;
extern float gSnapviewHeight;
extern int16_t gSnapviewFlip;
// Each is 1 only when the dialog ended with OK.
int ShowSnapviewPropertiesDialog(DesignSettings* settings);
INT_PTR CALLBACK LightingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SnapviewPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK LineWeightDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- move and rotate ------------------------------------------------------------------

INT_PTR CALLBACK MoveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MovePlanDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RotateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RotatePlanDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- elevation zoom, plan scale, cameras, nudge and trace image --------------------------

INT_PTR CALLBACK ElevationZoomDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PlanScaleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK WalkThroughElevationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FlyAroundAltitudeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK NudgeDistanceDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ResizeTraceImageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The illustrated welcome picture: with a non-zero flag and illustrated
// dialogs on, template 1059 (which the resources do not hold); 1 when it
// ended with OK, else 0.
int ShowInitialPictureDialog(int flag);
INT_PTR CALLBACK InitialPictureDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- grid properties sheet ------------------------------------------------------------------

// The grid style shown on the sheet's style page.
extern int16_t gGridStyleChoice;
// 1 when the sheet ended with OK.
int ShowGridPropertiesSheet(DesignSettings* settings);
INT_PTR CALLBACK GridSpacingDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GridStyleDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Each page of the sheet alone (its own sheet of one page, with OK and
// Cancel); nothing in the program opens them. With a zero flag the style
// page opens nothing. 1 when it ended with OK.
int ShowGridSpacingDialog(int flag);
int ShowGridStyleDialog(int flag);

// ---- text dialogs ---------------------------------------------------------------------

// What the text dialogs leave for whoever opened them (the default font of
// new text, which every OK of a text dialog replaces, is the program-wide
// gTextFontDefault).
struct TextDialogState {
    // The text typed (allocated, zero-terminated, length + 5 bytes), set on
    // OK with a text; null otherwise. Whoever takes it frees it and clears
    // the pointer.
    char* text;
    // The measured size of a text box: left and top 0, right the widest
    // line, bottom the summed line heights (each times 1.1; 100 for 0);
    // all 0 when nothing was measured.
    RECT extent;
    // The angle of a rotated text in degrees.
    int32_t angle;
    // The font chosen (its height as chosen in the font dialog).
    LOGFONTA font;
};
extern TextDialogState gTextDialog;
// The text the next text dialog edits; null for a new text. The dialog
// clears it when it ends.
extern DesignObject* gEditedTextObject;

// The text box dialog ("Edit Text": 1098, or for an edited text aligned
// centre or right 1099 and 1100) and the rotated text dialog (1101): 1 on
// OK, 0 on Cancel, -1 when the template cannot be loaded.
int ShowTextStyleDialog();
int ShowEditTextDialog();
INT_PTR CALLBACK TextStyleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EditTextDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A text object's font record (65 bytes, zero after the font) holding the
// font with its height 22 times as high; null when memory runs out.
LOGFONTA* NewTextFontRecord(const LOGFONTA* font);
// Edit an existing text box (kind 145) and rotated text (kind 144); other
// kinds are left alone. OK with an empty text deletes the text.
void EditTextStyle(DesignObject* text);
void EditTextObject(DesignObject* text);

// ---- numeric edit and shape dialogs ---------------------------------------------------

// The resources hold no template for these: each show function opens its
// dialog (499, 501..504, 600..606) over the frame and gives -1. The
// selection dialogs move (499), scale (502) or stretch (503) the selection
// along the view's two axes; 501 and 504 only redraw the plan. The shape
// dialogs draw on the working floor about the view's reference: a zero size,
// radius or arc angle, or a line or arc of no extent, ends with 0 and draws
// nothing; the multigon dialog (603) draws nothing.
INT_PTR ShowMoveByValuesDialog();
INT_PTR ShowCornerDialog();
INT_PTR ShowScaleDialog();
INT_PTR ShowStretchDialog();
INT_PTR ShowPointAlongSegmentDialog();
INT_PTR ShowRectangleShapeDialog();
INT_PTR ShowCircleShapeDialog();
INT_PTR ShowShapeDialog602();
INT_PTR ShowMultigonShapeDialog();
INT_PTR ShowLineShapeDialog();
INT_PTR ShowShapeDialog605();
INT_PTR ShowArcByCentreDialog();
INT_PTR ShowArcByPointsDialog();
INT_PTR CALLBACK MoveByValuesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CornerDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ScaleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK StretchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PointAlongSegmentDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                          LPARAM lParam);
INT_PTR CALLBACK RectangleShapeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CircleShapeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ShapeDlgProc602(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MultigonShapeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK LineShapeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ShapeDlgProc605(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ArcByCentreDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ArcByPointsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- tools that open dialogs -----------------------------------------------------

// The Resize Segment tool's press: a click on an edge opens the segment
// length dialog of that span; afterwards nothing is selected.
void ResizeSegmentToolHandler(int x, int y);

// The multi-line (7800) and rotated (7801) text tools, at the release only:
// a click on a text of the tool's kind opens its editor, elsewhere the new
// text's dialog; the text stands with its top-left corner at the release.
void TextToolHandler(float x, float y, float z, int16_t phase);

// ---- what the layers above do for the dialogs ----------------------------------

// The panes: the library searched for the plant the Find Plant dialog names,
// and the panes that show lengths refreshed after the unit of measure
// changed. The panes register them at start; until then nothing is searched
// or refreshed.
struct DialogHooks {
    void (*findPlantByName)(char* text, int32_t mask);
    void (*refreshUnitPanes)();
};
extern DialogHooks gDialogHooks;

// ---- the layer's hooks ------------------------------------------------------------

// Registers what this layer does for the layers below it (the text tools of
// the input layer's dispatch, the element tools' wall length dialog); the
// programs do it as they start (RegisterLayerHooks).
void RegisterDialogHooks();

#endif
