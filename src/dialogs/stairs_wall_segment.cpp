// The staircase and railing dialogs (on the tool defaults or, through their
// wrappers, on one placed staircase or railing) and the dialog of one wall
// segment: its elevation, base height, top shape with its pitches and side
// heights, and its dimensioning options.
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cstdio>
#include <initializer_list>

// Runs the staircase, railing and wall segment dialogs on values held partly in DesignSettings and
// partly in the variables below. Check boxes and radios change working copies, which reach the
// settings and variables only on OK. The Edit functions reuse the same dialogs for a placed
// object: they save the settings they borrow, load the object's values, run the dialog, write the
// results back on OK and then restore those settings. The wall segment dialog checks its input
// first and stays open when a value is refused.
float gStaircaseHeight = 0.0f;
uint8_t gStaircaseSkirtWalls = 1;
uint8_t gStaircaseOpenSteps = 0;

float gWallSegmentPitchA = 10.0f;
float gWallSegmentPitchB = 10.0f;
float gWallSegmentSideC = 0.0f;
float gWallSegmentSideD = 0.0f;
int32_t gWallSegmentShape = 0;
uint8_t gWallSegmentAutoDimension = 1;
uint8_t gWallSegmentCallouts = 1;

namespace {

// ---- staircase -------------------------------------------------------------------

// The working flags of the four check boxes while the dialog is open.
struct StaircaseFlags {
    uint8_t left, right, skirt, open;
};
StaircaseFlags gStair = {};

// Gives the working flag behind a check box, or null for any other control, which ClickStaircase
// uses to ignore clicks that are not its own.
uint8_t* StairFlag(int id)
{
    switch (id) {
    case IDC_STAIR_LEFT_RAILS: return &gStair.left;
    case IDC_STAIR_RIGHT_RAILS: return &gStair.right;
    case IDC_STAIR_SKIRT_WALLS: return &gStair.skirt;
    case IDC_STAIR_OPEN_STEPS: return &gStair.open;
    default: return nullptr;
    }
}

BOOL InitStaircase(HWND dialog, DesignSettings* settings)
{
    // Flag 0 is the left rails and flag 1 the right ones; ConfirmStaircase and
    // EditStaircaseProperties rely on the same order.
    gStair.left = settings->staircaseFlags[0];
    gStair.right = settings->staircaseFlags[1];
    gStair.skirt = gStaircaseSkirtWalls;
    gStair.open = gStaircaseOpenSteps;
    // Each ID listed here needs a case in StairFlag, as its result is dereferenced without a test.
    for (int id : { IDC_STAIR_LEFT_RAILS, IDC_STAIR_RIGHT_RAILS, IDC_STAIR_SKIRT_WALLS,
                    IDC_STAIR_OPEN_STEPS })
        SetCheckBox(dialog, id, *StairFlag(id));
    WriteFieldLength(dialog, IDC_STAIR_HEIGHT, gStaircaseHeight, 0);
    WriteFieldLength(dialog, IDC_STAIR_WIDTH, settings->staircaseWidth, 0);
    WriteFieldLength(dialog, IDC_STAIR_RISER, settings->riserHeight, 0);
    WriteFieldLength(dialog, IDC_STAIR_TREAD, settings->treadWidth, 0);
    WriteFieldLength(dialog, IDC_STAIR_HANDRAIL, settings->staircaseHandrailHeight, 0);
    return TRUE;
}

void ClickStaircase(HWND dialog, int id, DesignSettings*)
{
    uint8_t* flag = StairFlag(id);
    if (!flag) return;
    *flag = *flag ? 0 : 1;
    // The box is redrawn from the flag, so the flag decides what is stored and the box only shows
    // it.
    SetCheckBox(dialog, id, *flag);
}

// The height, skirt walls and open steps go to variables of this file, the rest to the settings.
// EditStaircaseProperties has to load and collect both groups.
void ConfirmStaircase(HWND dialog, DesignSettings* settings)
{
    gStaircaseHeight = ReadFieldLength(dialog, IDC_STAIR_HEIGHT);
    settings->staircaseWidth = ReadFieldLength(dialog, IDC_STAIR_WIDTH);
    settings->riserHeight = ReadFieldLength(dialog, IDC_STAIR_RISER);
    settings->treadWidth = ReadFieldLength(dialog, IDC_STAIR_TREAD);
    settings->staircaseHandrailHeight = ReadFieldLength(dialog, IDC_STAIR_HANDRAIL);
    settings->staircaseFlags[0] = gStair.left;
    settings->staircaseFlags[1] = gStair.right;
    gStaircaseSkirtWalls = gStair.skirt;
    gStaircaseOpenSteps = gStair.open;
}

const DialogBehaviour kStaircase = { InitStaircase, ClickStaircase, ConfirmStaircase, nullptr };

// ---- railing ---------------------------------------------------------------------

uint8_t gRailingPostsChoice = 0;

BOOL InitRailing(HWND dialog, DesignSettings* settings)
{
    // The dialog works on flag 0 only; flag 1 is kept in step by EditRailingProperties.
    gRailingPostsChoice = settings->railingFlags[0];
    WriteFieldLength(dialog, IDC_RAILING_HEIGHT, settings->railingHandrailHeight, 0);
    WriteFieldLength(dialog, IDC_RAILING_SPACING, settings->railingBalusterSpacing, 0);
    SetCheckBox(dialog, IDC_RAILING_POSTS, gRailingPostsChoice);
    return TRUE;
}

void ClickRailing(HWND dialog, int id, DesignSettings*)
{
    if (id != IDC_RAILING_POSTS) return;
    gRailingPostsChoice = gRailingPostsChoice ? 0 : 1;
    SetCheckBox(dialog, id, gRailingPostsChoice);
}

void ConfirmRailing(HWND dialog, DesignSettings* settings)
{
    settings->railingHandrailHeight = ReadFieldLength(dialog, IDC_RAILING_HEIGHT);
    settings->railingBalusterSpacing = ReadFieldLength(dialog, IDC_RAILING_SPACING);
    settings->railingFlags[0] = gRailingPostsChoice;
}

const DialogBehaviour kRailing = { InitRailing, ClickRailing, ConfirmRailing, nullptr };

// ---- wall segment ------------------------------------------------------------------

const float kLowestPitch = 1.0f, kSteepestPitch = 50.0f;
// The least wall base height, and the least Side-C of the shapes that raise it.
const float kLowestSide = 1.0f;

// Which of the side and pitch fields a top shape shows.
struct ShapeFields {
    bool c, d, a, b;
};
// Indexed by the shape number, 0 to 11, with the columns in the order c, d, a, b. The groups of
// rows match the branches of ReadWallSegment, so a shape that gains a field here needs its check
// there as well.
const ShapeFields kShapeFields[12] = {
    { false, false, false, false },                                  // level top
    { true, false, true, true },                                     // gable
    { false, false, true, false }, { false, false, true, false },    // one slope
    { true, true, true, true }, { true, true, true, true },          // slopes with a level top
    { true, true, true, true }, { true, true, true, true },
    { true, false, true, false }, { true, false, true, false },      // corner cuts and overhangs
    { true, false, true, false }, { true, false, true, false },
};

struct WallSegmentFlags {
    // A control ID; subtracting IDC_SEGMENT_SHAPE_FIRST gives the shape number.
    int shapeRadio;
    uint8_t autoDimension, callouts;
};
WallSegmentFlags gSegment = {};

// A label and a unit are listed with their edit field, so that they appear and vanish together.
void ShowFields(HWND dialog, bool shown, std::initializer_list<int> ids)
{
    for (int id : ids) {
        if (shown) ShowField(dialog, id);
        else HideField(dialog, id);
    }
}

// Shows the fields of the working shape and hides the others.
void ShowShapeFields(HWND dialog)
{
    const int shape = gSegment.shapeRadio - IDC_SEGMENT_SHAPE_FIRST;
    // A number outside the table is treated as a level top, which hides all four values. Shape 2,
    // for example, shows Pitch-A alone.
    const ShapeFields f = shape >= 0 && shape < 12 ? kShapeFields[shape] : kShapeFields[0];
    ShowFields(dialog, f.c, { IDC_SEGMENT_C_LABEL, IDC_SEGMENT_C });
    ShowFields(dialog, f.d, { IDC_SEGMENT_D_LABEL, IDC_SEGMENT_D });
    ShowFields(dialog, f.a, { IDC_SEGMENT_A_LABEL, IDC_SEGMENT_A, IDC_SEGMENT_A_UNIT });
    ShowFields(dialog, f.b, { IDC_SEGMENT_B_LABEL, IDC_SEGMENT_B, IDC_SEGMENT_B_UNIT });
}

// The pitch is shown with one decimal, and OK reads this text back: an untouched 7.26 is shown and
// returned as 7.3.
void WritePitch(HWND dialog, int id, float pitch)
{
    char text[32];
    snprintf(text, sizeof text, "%0.1f", pitch);
    SetDlgItemTextA(dialog, id, text);
}

BOOL InitWallSegment(HWND dialog, DesignSettings* settings)
{
    gSegment.autoDimension = gWallSegmentAutoDimension;
    gSegment.callouts = gWallSegmentCallouts;
    SetCheckBox(dialog, IDC_SEGMENT_AUTO_DIMENSION, gSegment.autoDimension);
    SetCheckBox(dialog, IDC_SEGMENT_CALLOUTS, gSegment.callouts);
    WriteFieldLength(dialog, IDC_SEGMENT_BASE, settings->wallHeight, 0);
    WriteFieldLength(dialog, IDC_SEGMENT_ELEVATION, gElevationDialogValue, 0);
    // An unknown stored shape opens as a level top, and OK then stores it as shape 0.
    const bool known = gWallSegmentShape >= 0 && gWallSegmentShape < 12;
    gSegment.shapeRadio = IDC_SEGMENT_SHAPE_FIRST + (known ? gWallSegmentShape : 0);
    // Needs shapeRadio, set just above, to know which fields to show.
    ShowShapeFields(dialog);
    CheckRadioInGroup(dialog, gSegment.shapeRadio, IDC_SEGMENT_SHAPE_FIRST, IDC_SEGMENT_SHAPE_LAST);
    // The pitches and sides are written even when the shape hides them, because ReadWallSegment
    // reads all four whatever the shape.
    WritePitch(dialog, IDC_SEGMENT_A, gWallSegmentPitchA);
    WritePitch(dialog, IDC_SEGMENT_B, gWallSegmentPitchB);
    WriteFieldLength(dialog, IDC_SEGMENT_C, gWallSegmentSideC, 0);
    WriteFieldLength(dialog, IDC_SEGMENT_D, gWallSegmentSideD, 0);
    return TRUE;
}

void ClickWallSegment(HWND dialog, int id, DesignSettings*)
{
    if (id >= IDC_SEGMENT_SHAPE_FIRST && id <= IDC_SEGMENT_SHAPE_LAST) {
        // A click on the radio already checked changes nothing.
        if (id == gSegment.shapeRadio) return;
        CheckRadioInGroup(dialog, id, IDC_SEGMENT_SHAPE_FIRST, IDC_SEGMENT_SHAPE_LAST);
        // Must come before ShowShapeFields, which reads the shape from here.
        gSegment.shapeRadio = id;
        ShowShapeFields(dialog);
    } else if (id == IDC_SEGMENT_AUTO_DIMENSION) {
        gSegment.autoDimension = gSegment.autoDimension ? 0 : 1;
        SetCheckBox(dialog, id, gSegment.autoDimension);
    } else if (id == IDC_SEGMENT_CALLOUTS) {
        gSegment.callouts = gSegment.callouts ? 0 : 1;
        SetCheckBox(dialog, id, gSegment.callouts);
    }
}

void SelectField(HWND dialog, int id)
{
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    // The range 0 to -1 selects the whole text, so typing replaces the refused value.
    SendMessageA(field, EM_SETSEL, 0, -1);
}

// On failure it shows the message and then selects the field, so the caller only has to return
// false. NaN fails too, as neither comparison holds for it.
bool PitchInRange(HWND dialog, float pitch, int id, const char* message)
{
    if (pitch >= kLowestPitch && pitch <= kSteepestPitch) return true;
    ShowValidationMessage(message);
    SelectField(dialog, id);
    return false;
}

// The values read and checked by the working shape: false after a message,
// with the dialog left open; true with everything stored.
bool ReadWallSegment(HWND dialog, DesignSettings* settings)
{
    // Everything is read into locals first, so a refusal further down leaves the settings and the
    // stored values as they were.
    float base = ReadFieldLength(dialog, IDC_SEGMENT_BASE);
    // Raised without a message, and before the comparisons below, which therefore use the raised
    // base.
    if (base < kLowestSide) base = kLowestSide;
    const float a = ReadFieldNumber(dialog, IDC_SEGMENT_A);
    const float b = ReadFieldNumber(dialog, IDC_SEGMENT_B);
    float c = ReadFieldLength(dialog, IDC_SEGMENT_C);
    const float d = ReadFieldLength(dialog, IDC_SEGMENT_D);
    const char kPitchA[] = "The Pitch-A value must be between 1 and 50.";
    const char kPitchB[] = "The Pitch-B value must be between 1 and 50.";
    const int shape = gSegment.shapeRadio - IDC_SEGMENT_SHAPE_FIRST;
    // Only values the shape shows are checked, so no message concerns a hidden field. A gable
    // needs both pitches, and its Side-C is raised to at least 1.
    if (shape == 1) {
        if (!PitchInRange(dialog, a, IDC_SEGMENT_A, kPitchA)) return false;
        if (!PitchInRange(dialog, b, IDC_SEGMENT_B, kPitchB)) return false;
        if (c < kLowestSide) c = kLowestSide;
    } else if (shape == 2 || shape == 3) {
        // One slope depends on Pitch-A alone; the other three values are stored unchecked.
        if (!PitchInRange(dialog, a, IDC_SEGMENT_A, kPitchA)) return false;
    } else if (shape >= 4 && shape <= 7) {
        if (!PitchInRange(dialog, a, IDC_SEGMENT_A, kPitchA)) return false;
        if (!PitchInRange(dialog, b, IDC_SEGMENT_B, kPitchB)) return false;
        if (c < kLowestSide) c = kLowestSide;
        const char* message = nullptr;
        // Side-D must reach the higher of the base and Side-C, and the message names whichever
        // that is. With base 8 and Side-C 6, a Side-D of 7 is refused against the base; with base
        // 8 and Side-C 9, a Side-D of 8.5 is refused against Side-C. Equal heights pass.
        if (base > c) {
            if (d < base) message = "The Side-D value cannot be smaller than the Wall Base Height value.";
        } else if (d < c) {
            message = "The Side-D value cannot be smaller than the Side-C value.";
        }
        if (message) {
            ShowValidationMessage(message);
            WriteFieldLength(dialog, IDC_SEGMENT_D, d, 1);
            return false;
        }
    } else if (shape >= 8 && shape <= 11) {
        if (!PitchInRange(dialog, a, IDC_SEGMENT_A, kPitchA)) return false;
        // The base is at least 1 by now, so this test also keeps Side-C at 1 or more. With base 8,
        // a Side-C of 7.5 is refused and 8 is taken.
        if (c < base) {
            ShowValidationMessage("The Side-C value cannot be smaller than the Wall Base Height value.");
            WriteFieldLength(dialog, IDC_SEGMENT_C, c, 1);
            return false;
        }
    }
    // Reached only when every check has passed. A level top comes straight here, with only its
    // base limited.
    settings->wallHeight = base;
    gElevationDialogValue = ReadFieldLength(dialog, IDC_SEGMENT_ELEVATION);
    gWallSegmentPitchA = a;
    gWallSegmentPitchB = b;
    gWallSegmentSideC = c;
    gWallSegmentSideD = d;
    gWallSegmentShape = shape;
    gWallSegmentAutoDimension = gSegment.autoDimension;
    gWallSegmentCallouts = gSegment.callouts;
    return true;
}

// There is no confirm handler, because WallSegmentDlgProc handles OK itself.
const DialogBehaviour kWallSegment = { InitWallSegment, ClickWallSegment, nullptr, nullptr };

}  // namespace

INT_PTR CALLBACK StaircaseDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kStaircase, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK RailingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kRailing, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK WallSegmentDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DesignSettings* settings = DialogSettings();
    // Without settings no message is handled.
    if (!settings) return FALSE;
    // OK is handled here: the dialog stays open after a message.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
        if (ReadWallSegment(dialog, settings)) EndDialog(dialog, IDOK);
        // OK counts as handled even when a value was refused, so it never reaches
        // RunDialogProcedure and the dialog stays open.
        return TRUE;
    }
    return RunDialogProcedure(kWallSegment, dialog, message, wParam, lParam);
}

int ShowStaircaseDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return RunDialog(IDD_STAIRCASE, StaircaseDlgProc) == IDOK ? 1 : 0;
}

int ShowRailingDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return RunDialog(IDD_RAILING, RailingDlgProc) == IDOK ? 1 : 0;
}

// The settings are only tested here and not passed on; the dialog procedure fetches its own
// through DialogSettings.
int ShowWallSegmentDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return RunDialog(IDD_WALL_SEGMENT, WallSegmentDlgProc) == IDOK ? 1 : 0;
}

// Lends the settings to the dialog for one placed staircase. The caller must pass the settings the
// dialog itself works on, or the staircase's values would not appear in it.
void EditStaircaseProperties(DesignObject* stair, DesignSettings* settings)
{
    if (!stair || !settings || stair->kind != kKindStaircase) return;
    // Saved before the staircase's values overwrite them.
    const float width = settings->staircaseWidth, riser = settings->riserHeight;
    const float tread = settings->treadWidth, handrail = settings->staircaseHandrailHeight;
    const uint8_t left = settings->staircaseFlags[0], right = settings->staircaseFlags[1];

    // A staircase keeps its values in general fields: the width in rotation, and riser, tread,
    // handrail height and total height in dims 0 to 3. The write-back below must use the same
    // places.
    settings->staircaseWidth = stair->rotation;
    settings->riserHeight = stair->dims[0];
    settings->treadWidth = stair->dims[1];
    settings->staircaseHandrailHeight = stair->dims[2];
    // The rails are stored in alignment and auxValue; any value but zero counts as set.
    settings->staircaseFlags[0] = stair->alignment != 0 ? 1 : 0;
    settings->staircaseFlags[1] = stair->auxValue != 0 ? 1 : 0;
    gStaircaseHeight = stair->dims[3];
    gStaircaseSkirtWalls = stair->faceFlag;
    // Stored the other way round: plantAge 0 means open steps, and OK writes 1 for closed ones.
    gStaircaseOpenSteps = stair->plantAge == 0.0f ? 1 : 0;

    // When the dialog is cancelled the staircase is neither changed nor rebuilt.
    if (ShowStaircaseDialog(settings)) {
        stair->rotation = settings->staircaseWidth;
        stair->dims[0] = settings->riserHeight;
        stair->dims[1] = settings->treadWidth;
        stair->dims[2] = settings->staircaseHandrailHeight;
        stair->dims[3] = gStaircaseHeight;
        stair->alignment = settings->staircaseFlags[0] ? 1 : 0;
        stair->auxValue = settings->staircaseFlags[1] ? 1 : 0;
        stair->faceFlag = gStaircaseSkirtWalls;
        stair->plantAge = gStaircaseOpenSteps ? 0.0f : 1.0f;
        RebuildStaircase(stair);
        RefreshObject3D(stair);
    }

    // The six borrowed settings are put back after OK as well as after cancelling, so editing one
    // staircase does not change these defaults for new ones.
    settings->staircaseWidth = width;
    settings->riserHeight = riser;
    settings->treadWidth = tread;
    settings->staircaseHandrailHeight = handrail;
    settings->staircaseFlags[0] = left;
    settings->staircaseFlags[1] = right;
}

void EditRailingProperties(DesignObject* railing, DesignSettings* settings)
{
    if (!railing || !settings || railing->kind != kKindRailing) return;
    const float height = settings->railingHandrailHeight;
    const float spacing = settings->railingBalusterSpacing;
    const uint8_t posts = settings->railingFlags[0], secondPosts = settings->railingFlags[1];

    // A railing keeps its handrail height in rotation, its baluster spacing in dims 0 and its
    // posts flag in alignment.
    settings->railingHandrailHeight = railing->rotation;
    settings->railingBalusterSpacing = railing->dims[0];
    settings->railingFlags[0] = railing->alignment != 0 ? 1 : 0;
    // The dialog has one posts box, so the second flag simply follows the first.
    settings->railingFlags[1] = settings->railingFlags[0];

    if (ShowRailingDialog(settings)) {
        railing->rotation = settings->railingHandrailHeight;
        railing->dims[0] = settings->railingBalusterSpacing;
        railing->alignment = settings->railingFlags[0] ? 1 : 0;
        // The second posts value of the railing is kept equal to the first.
        railing->auxValue = railing->alignment;
        RebuildRailing(railing);
        RefreshObject3D(railing);
    }

    // Restored whatever the answer, so the tool keeps its own height, spacing and flags.
    settings->railingHandrailHeight = height;
    settings->railingBalusterSpacing = spacing;
    settings->railingFlags[0] = posts;
    settings->railingFlags[1] = secondPosts;
}

// Edits one segment and returns true only after OK; the wall itself is only tested for null. The
// dialog takes the base height from the settings and everything else from shared variables, so all
// of them are loaded before it opens.
bool EditWallSegmentProperties(DesignObject* wall, ObjectSegment* segment,
                               DesignSettings* settings)
{
    if (!wall || !segment || !settings) return false;
    // The only setting borrowed here, and put back at the end on either answer.
    const float savedBase = settings->wallHeight;
    settings->wallHeight = SegmentBaseHeight(segment);
    gElevationDialogValue = SegmentElevation(segment);
    // The segment stores what is switched off, the dialog what is switched on, so both bits are
    // inverted here and again on the way back.
    gWallSegmentAutoDimension = (segment->segmentFlags & kWallSegmentNoAutoDimension) ? 0 : 1;
    gWallSegmentCallouts = (segment->segmentFlags & kWallSegmentNoCallouts) ? 0 : 1;
    gWallSegmentPitchA = SegmentPitchA(segment);
    gWallSegmentPitchB = SegmentPitchB(segment);
    gWallSegmentSideC = SegmentHeightC(segment);
    gWallSegmentSideD = SegmentHeightD(segment);
    gWallSegmentShape = SegmentTopStyle(segment);

    bool confirmed = false;
    if (ShowWallSegmentDialog(settings)) {
        // Both bits are cleared first and set again only for a box left unchecked, which leaves
        // the segment's other flags alone.
        segment->segmentFlags &= ~(kWallSegmentNoAutoDimension | kWallSegmentNoCallouts);
        if (!gWallSegmentAutoDimension) segment->segmentFlags |= kWallSegmentNoAutoDimension;
        if (!gWallSegmentCallouts) segment->segmentFlags |= kWallSegmentNoCallouts;
        // The accessor gives the stored value itself, so the same call serves for reading above
        // and for writing here.
        SegmentBaseHeight(segment) = settings->wallHeight;
        SegmentElevation(segment) = gElevationDialogValue;
        SegmentPitchA(segment) = gWallSegmentPitchA;
        SegmentPitchB(segment) = gWallSegmentPitchB;
        SegmentHeightC(segment) = gWallSegmentSideC;
        SegmentHeightD(segment) = gWallSegmentSideD;
        SegmentTopStyle(segment) = gWallSegmentShape;
        // The plan is redrawn only after OK, since cancelling leaves the segment unchanged.
        InvalidatePlanView();
        confirmed = true;
    }
    settings->wallHeight = savedBase;
    return confirmed;
}
