// The numeric edit dialogs of the selection (move by values, corner, scale,
// stretch, point along a segment) and the shape dialogs that draw a CAD
// shape from typed numbers (rectangle, circle, multigon, line, arc). The
// program's resources hold no template for any of them: their show
// functions give -1 and change nothing, and nothing in the program calls
// them.
#include "dialogs/dialogs.h"

#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>

namespace {

// Turns degrees into the radians PolarOffset takes: 90 becomes about 1.5708. Angles passed to
// CreateArcObject stay in degrees and do not go through it.
const float kRadiansPerDegree = 0.017453292519943295f;
// A selection of no width or height is measured as this many units in the
// size mode of the scale dialog.
const float kZeroExtent = 72.0f;

// Null without a design. The confirm functions that act on the selection test it before they
// measure or change anything.
FloorLayer* FirstFloor()
{
    return gCurrentDesign ? gCurrentDesign->firstLayer : nullptr;
}

// The floor a new shape is added to. The shape dialogs test this one, where the selection dialogs
// test FirstFloor.
FloorLayer* WorkingFloor()
{
    return gCurrentDesign ? gCurrentDesign->workingFloor : nullptr;
}

// What a numeric dialog does of its own: the common procedure centres the
// dialog, passes clicks on, ends with 0 on Cancel and with what `confirm`
// answers on OK.
struct NumericDialog {
    // Returns FALSE in the tables here, because each init sets the focus itself and TRUE would let
    // Windows move it to the default control.
    BOOL (*init)(HWND dialog, DesignSettings* settings);
    // May be null, as for the corner dialog; clicks other than OK and Cancel are then reported as
    // not handled.
    void (*click)(HWND dialog, int id, DesignSettings* settings);
    // The answer becomes the dialog's result: IDOK, or 0 when the typed values give no shape,
    // which a caller can't tell from Cancel.
    INT_PTR (*confirm)(HWND dialog, DesignSettings* settings);
};

// Shared procedure of the dialogs described by a NumericDialog. The message's lParam is not passed
// in, as nothing here needs it.
INT_PTR RunNumericDialog(const NumericDialog& behaviour, HWND dialog, UINT message,
                         WPARAM wParam)
{
    DesignSettings* settings = DialogSettings();
    // The behaviours use the settings without testing them, so no message gets further than this
    // when there are none.
    if (!settings) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        CentreDialogOnScreen(dialog);
        return behaviour.init(dialog, settings);
    case WM_COMMAND: {
        // Edit fields send WM_COMMAND too, for instance on each change of text; only notifications
        // with the click code go on.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        const int id = LOWORD(wParam);
        if (id == IDCANCEL) EndDialog(dialog, 0);
        else if (id == IDOK) EndDialog(dialog, behaviour.confirm(dialog, settings));
        else if (behaviour.click) behaviour.click(dialog, id, settings);
        else return FALSE;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// A radio group's choice: a click on another radio of the group moves the
// check to it; true when the choice changed.
bool ChooseRadio(HWND dialog, int id, int16_t* current, const int* group, size_t count)
{
    // An id outside the group gives false and changes nothing, so a click handler can offer the
    // same id to one group after another.
    bool member = false;
    for (size_t i = 0; i < count; i++) member = member || group[i] == id;
    if (!member || id == *current) return false;
    // The ids of a group need not follow one another (the scale anchors are 3 and 15 to 18), so
    // the old and the new button are set singly instead of as a range.
    CheckDlgButton(dialog, *current, BST_UNCHECKED);
    CheckDlgButton(dialog, id, BST_CHECKED);
    *current = (int16_t)id;
    // `current` already holds the new choice here. A caller that still needs the old one has to
    // save it first or pass a copy.
    return true;
}

// The view's two axes as components of a transform: the plan's x and z, a
// front view's x and y, a side view's z and y.
void ViewAxes(const DesignSettings* settings, int* first, int* second)
{
    *first = 0;
    *second = 2;
    // The results index the three-element arrays of a TransformRecord. A view kind other than 1
    // and 3 keeps the plan's 0 and 2.
    if (settings->viewKind == 1) *second = 1;
    else if (settings->viewKind == 3) {
        *first = 2;
        *second = 1;
    }
}

// The selection's extent in the view (top, left, bottom, right).
void SelectionExtent(float* box)
{
    // The box starts inside out, low edges at kEmptyBoxValue and high edges at its negative, so
    // that measuring can only draw the edges to real objects.
    box[kBoxTop] = box[kBoxLeft] = kEmptyBoxValue;
    box[kBoxBottom] = box[kBoxRight] = -kEmptyBoxValue;
    MeasureAllLayersView(FirstFloor(), 1, box, 0, 0);
}

// Hands the address of the caller's local record to the object walk. The 1 limits the walk to the
// selection, where the whole-plan commands of the move and rotate dialogs pass 0.
void ApplyToSelection(int32_t code, TransformRecord* record)
{
    ApplyCommandToAllObjects(FirstFloor(), 1, code, (intptr_t)record);
    // The walk may change many objects, so the whole view is redrawn, unlike the single area of a
    // new shape.
    InvalidatePlanView();
}

// A typed position as a point of the view, about the view's reference.
void TypedPosition(const DesignSettings* settings, float x, float y, float* px, float* py)
{
    *px = DesignToPageLength(x, settings, 0) + settings->viewReference[0];
    *py = -DesignToPageLength(y, settings, 0) + settings->viewReference[1];
}

// Drops the sign, so -5 gives the same size as 5. Which way a shape or stretch extends comes from
// the anchor or direction button alone.
float TypedSize(const DesignSettings* settings, float value)
{
    return DesignToPageLength(std::fabs(value), settings, 0);
}

// Redraws only where the new shape lies.
void RedrawShapeArea(DesignObject* shape)
{
    // The create functions' result is passed straight in, so a null shape has to be accepted here.
    if (!shape || !gPlanWindow) return;
    float box[4];
    // ZoomRectFloat works in place; the copy keeps the shape's own box in view units.
    memcpy(box, shape->viewBox, sizeof box);
    ZoomRectFloat(box);
    // Adding 0.5 before the cast rounds to the nearest whole unit: 10.6 becomes 11 and 10.4
    // becomes 10.
    RECT area = { (LONG)(box[kBoxLeft] + 0.5f), (LONG)(box[kBoxTop] + 0.5f),
                  (LONG)(box[kBoxRight] + 0.5f), (LONG)(box[kBoxBottom] + 0.5f) };
    // The margin keeps the shape's edge inside the area when rounding has moved a side inward.
    InflateRect(&area, 3, 3);
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    // InvalidateRect expects device units, so the rectangle is mapped through the window's DC. A
    // RECT is laid out as two POINTs, which is why it can be passed as an array of 2.
    LPtoDP(dc, (POINT*)&area, 2);
    ReleaseDC(gPlanWindow, dc);
    InvalidateRect(gPlanWindow, &area, TRUE);
}

// ---- move by values (499) ----------------------------------------------------------------

int16_t gMoveValuesMode = 9;
// The radio ids double as the mode values: 9 reads the fields as offsets, 10 as an angle and a
// distance.
const int kMoveValuesModes[] = { 9, 10 };

// The mode lives in a global that outlasts the dialog, so each opening sets it back to 9 to agree
// with the buttons.
BOOL InitMoveByValues(HWND dialog, DesignSettings*)
{
    gMoveValuesMode = 9;
    SetCheckBox(dialog, 9, 1);
    SetCheckBox(dialog, 10, 0);
    SetFocus(GetDlgItem(dialog, 5));
    WriteFieldLength(dialog, 5, 0.0f, 1);
    WriteFieldLength(dialog, 6, 0.0f, 0);
    return FALSE;
}

void ClickMoveByValues(HWND dialog, int id, DesignSettings*)
{
    // A click on the button already chosen stops here, so the captions are rewritten only on a
    // real change.
    if (!ChooseRadio(dialog, id, &gMoveValuesMode, kMoveValuesModes, 2)) return;
    const bool polar = gMoveValuesMode == 10;
    // Only the captions change. The typed numbers stay and are read under the new meaning, so a 90
    // typed as an x offset becomes an angle of 90.
    SetDlgItemTextA(dialog, 7, TranslateText(polar ? "Angle" : "X - Axis"));
    SetDlgItemTextA(dialog, 8, TranslateText(polar ? "Distance" : "Y - Axis"));
}

// Builds a two-component offset in the view, then places it on the axes the current view shows.
// The selection is moved by one record, with the third axis left at 0.
INT_PTR ConfirmMoveByValues(HWND dialog, DesignSettings* settings)
{
    if (!FirstFloor()) return IDOK;
    // Which meaning `h` has depends on the mode: a length, or degrees that must not be converted
    // to page units.
    const float h = ReadFieldLength(dialog, 5), v = ReadFieldLength(dialog, 6);
    float du = 0.0f, dv = 0.0f;
    if (gMoveValuesMode == 10) {
        // Only the distance is converted to page units. No minus is needed on this branch, since
        // PolarOffset already takes 90 degrees as up the plan.
        PolarOffset(h * kRadiansPerDegree, DesignToPageLength(v, settings, 0), &du, &dv);
    } else {
        du = DesignToPageLength(h, settings, 0);
        // Typed values grow upward while the view's second axis grows downward, so a typed 5
        // becomes a negative step.
        dv = -DesignToPageLength(v, settings, 0);
    }
    TransformRecord record = {};
    int a = 0, b = 2;
    ViewAxes(settings, &a, &b);
    // In a plan this fills move[0] and move[2], in a front view move[0] and move[1], in a side
    // view move[2] and move[1].
    record.move[a] = du;
    record.move[b] = dv;
    ApplyToSelection(kObjMoveSelection, &record);
    return IDOK;
}

const NumericDialog kMoveByValuesDialog = { InitMoveByValues, ClickMoveByValues,
                                            ConfirmMoveByValues };

// ---- corner (501) and point along a segment (504) ----------------------------------------

bool CornerKind(const ObjectSegment* s)
{
    // The test serves both the selected point and its neighbours; a selected point of kind 2 or 4
    // does not count as a corner.
    return s->kind != 2 && s->kind != 4;
}

// Walks the list to its end. An object with no segments gives null.
ObjectSegment* LastSegment(DesignObject* object)
{
    ObjectSegment* s = object->firstSegment;
    while (s && s->next) s = s->next;
    return s;
}

// The first selected object (not a line, kind 6) with a selected corner
// point, that point, and its neighbours (wrapping round the list), points
// of kinds 2 and 4 skipped.
bool FindSelectedCorner(DesignObject** object, ObjectSegment** point, ObjectSegment** previous,
                        ObjectSegment** next)
{
    // Selected objects are numbered from 1, and the first null ends the search. Lines and objects
    // without a selected corner are passed over, so later objects still get their turn.
    for (int n = 1;; n++) {
        DesignObject* o = FindSelectedObjectByIndex(n);
        if (!o) return false;
        if (o->kind == kKindLine) continue;
        ObjectSegment* s = o->firstSegment;
        while (s && !(s->selected && CornerKind(s))) s = s->next;
        if (!s) continue;
        // The first point takes the last as its previous: in A, B, C with A selected, previous is
        // C and next is B. The wrap happens only at this first step. If the walk then runs off the
        // list over kinds 2 and 4, the neighbour stays null. With a single point, both neighbours
        // are the point itself.
        ObjectSegment* p = s->prev ? s->prev : LastSegment(o);
        while (p && !CornerKind(p)) p = p->prev;
        ObjectSegment* q = s->next ? s->next : o->firstSegment;
        while (q && !CornerKind(q)) q = q->next;
        *object = o;
        *point = s;
        *previous = p;
        *next = q;
        // True promises an object and a point only; either neighbour may be null, which callers
        // have to test.
        return true;
    }
}

BOOL InitCorner(HWND dialog, DesignSettings*)
{
    SetFocus(GetDlgItem(dialog, 3));
    WriteFieldLength(dialog, 3, 0.0f, 1);
    return FALSE;
}

// Needs both neighbours, since a corner lies between two edges. With no such corner selected, the
// dialog still ends with IDOK and nothing is changed.
INT_PTR ConfirmCorner(HWND dialog, DesignSettings* settings)
{
    if (!FirstFloor()) return IDOK;
    const float length = DesignToPageLength(ReadFieldLength(dialog, 3), settings, 0);
    DesignObject* object = nullptr;
    ObjectSegment *point = nullptr, *previous = nullptr, *next = nullptr;
    if (FindSelectedCorner(&object, &point, &previous, &next) && previous && next) {
        // sqrt(length² / 2) is the leg of a right triangle with two equal legs whose long side is
        // `length`: 10 gives about 7.07. Squaring also drops the sign of the typed value.
        EmptyShapeResizeHook(object, point, previous, next, std::sqrt(length * length / 2.0f));
        InvalidatePlanView();
    }
    return IDOK;
}

const NumericDialog kCornerDialog = { InitCorner, nullptr, ConfirmCorner };

// The modes are radio ids again. Confirm turns 6 into a flags value of 4 and 7 into 0.
int16_t gPointAlongMode = 7;
const int kPointAlongModes[] = { 6, 7 };

BOOL InitPointAlong(HWND dialog, DesignSettings*)
{
    gPointAlongMode = 7;
    SetCheckBox(dialog, 6, 0);
    SetCheckBox(dialog, 7, 1);
    SetFocus(GetDlgItem(dialog, 3));
    WriteFieldLength(dialog, 3, 0.0f, 1);
    return FALSE;
}

void ClickPointAlong(HWND dialog, int id, DesignSettings*)
{
    ChooseRadio(dialog, id, &gPointAlongMode, kPointAlongModes, 2);
}

// Works out a point at the typed distance from the selected corner, in the direction of its
// neighbour.
INT_PTR ConfirmPointAlong(HWND dialog, DesignSettings* settings)
{
    if (!FirstFloor()) return IDOK;
    const float value = ReadFieldLength(dialog, 3);
    DesignObject* object = nullptr;
    ObjectSegment *point = nullptr, *previous = nullptr, *next = nullptr;
    // A distance of 0 would give the corner itself, so it counts as nothing to do, the same as no
    // selected corner.
    if (value == 0.0f || !FindSelectedCorner(&object, &point, &previous, &next)) return IDOK;
    // The next point sets the direction, and the previous one serves only when there is no next.
    ObjectSegment* towards = next ? next : previous ? previous : point;
    float length = 0.0f;
    // Only the angle is used; `length` is there because the call fills it. The angle goes to
    // PolarOffset unchanged, so no degree conversion belongs here.
    const float angle = DistanceAndAngle(point->point[0], point->point[1], towards->point[0],
                                         towards->point[1], &length);
    float du = 0.0f, dv = 0.0f;
    PolarOffset(angle, DesignToPageLength(value, settings, 0), &du, &dv);
    // With the corner at (0, 0), its neighbour at (100, 0) and a distance of 30 page units, this
    // gives (30, 0).
    const float x = point->point[0] + du, y = point->point[1] + dv;
    const int16_t flags = gPointAlongMode == 6 ? 4 : 0;
    // Both calls get the same new point and the same corner; they differ only in the third
    // argument, 1 and then 3.
    EmptyShapeHook(x, y, 1, point->point[0], point->point[1], x, y, nullptr, flags, 0);
    EmptyShapeHook(x, y, 3, point->point[0], point->point[1], x, y, nullptr, flags, 0);
    InvalidatePlanView();
    return IDOK;
}

const NumericDialog kPointAlongDialog = { InitPointAlong, ClickPointAlong, ConfirmPointAlong };

// ---- scale (502) -------------------------------------------------------------------------

int16_t gScaleMode = 9;         // 8 sizes, 9 percentages
// The point the scaling is done about: 3 left top, 15 left bottom, 16 the middle, 17 right top, 18
// right bottom.
int16_t gScaleAnchor = 16;
// Percentages and sizes are kept in separate pairs, so going from one mode to the other and back
// brings the typed numbers back.
float gScalePercent[2] = { 100.0f, 100.0f };
float gScaleSize[2] = { 0.0f, 0.0f };
const int kScaleModes[] = { 8, 9 };
const int kScaleAnchors[] = { 3, 15, 16, 17, 18 };

// Writes the pair of the current mode into the two shared fields. What the fields held before is
// lost unless the caller has stored it.
void ShowScalePair(HWND dialog)
{
    const bool sizes = gScaleMode == 8;
    const float* pair = sizes ? gScaleSize : gScalePercent;
    WriteFieldLength(dialog, 4, pair[0], 0);
    WriteFieldLength(dialog, 5, pair[1], 0);
    SetDlgItemTextA(dialog, 6, TranslateText(sizes ? "Width" : "X - Axis %"));
    SetDlgItemTextA(dialog, 7, TranslateText(sizes ? "Height" : "Y - Axis %"));
}

// Opens with 100 percent in the fields and the selection's measured size ready for the size mode.
BOOL InitScale(HWND dialog, DesignSettings* settings)
{
    gScaleMode = 9;
    gScaleAnchor = 16;
    gScalePercent[0] = gScalePercent[1] = 100.0f;
    float box[4];
    SelectionExtent(box);
    float width = box[kBoxRight] - box[kBoxLeft], height = box[kBoxBottom] - box[kBoxTop];
    // A horizontal line, for example, has a height of 0, and the size mode then shows the design
    // length of 72 units for it.
    if (width == 0.0f) width = kZeroExtent;
    if (height == 0.0f) height = kZeroExtent;
    // The extent is measured in page units, while the fields show design units.
    gScaleSize[0] = PageToDesignLength(width, settings, 0);
    gScaleSize[1] = PageToDesignLength(height, settings, 0);
    CheckRadioInGroup(dialog, 9, 8, 9);
    for (int id : kScaleAnchors) SetCheckBox(dialog, id, id == gScaleAnchor);
    ShowScalePair(dialog);
    SetFocus(GetDlgItem(dialog, 4));
    SendDlgItemMessageA(dialog, 4, EM_SETSEL, 0, -1);
    return FALSE;
}

// Handles two independent radio groups. A change of anchor needs no change to the fields, so it
// ends there.
void ClickScale(HWND dialog, int id, DesignSettings*)
{
    if (ChooseRadio(dialog, id, &gScaleAnchor, kScaleAnchors, 5)) return;
    // ChooseRadio overwrites gScaleMode, but the fields still hold the numbers of the mode being
    // left. With 50 typed as a percentage, a click on sizes must store 50 in gScalePercent before
    // gScaleSize is shown.
    const int16_t leaving = gScaleMode;
    if (!ChooseRadio(dialog, id, &gScaleMode, kScaleModes, 2)) return;
    float* pair = leaving == 8 ? gScaleSize : gScalePercent;
    pair[0] = ReadFieldLength(dialog, 4);
    pair[1] = ReadFieldLength(dialog, 5);
    ShowScalePair(dialog);
}

// The selection is measured again here, and the factors come from the fields as they stand, not
// from the stored pairs.
INT_PTR ConfirmScale(HWND dialog, DesignSettings* settings)
{
    if (!FirstFloor()) return IDOK;
    float box[4];
    SelectionExtent(box);
    const float left = box[kBoxLeft], top = box[kBoxTop], right = box[kBoxRight],
                bottom = box[kBoxBottom];
    // The middle is the starting value and serves for anchor 16, which has no case of its own.
    float ax = (left + right) / 2.0f, ay = (top + bottom) / 2.0f;
    switch (gScaleAnchor) {
    case 3: ax = left; ay = top; break;
    case 15: ax = left; ay = bottom; break;
    case 17: ax = right; ay = top; break;
    case 18: ax = right; ay = bottom; break;
    default: break;
    }
    const float first = ReadFieldLength(dialog, 4), second = ReadFieldLength(dialog, 5);
    float sx = 1.0f, sy = 1.0f;
    if (gScaleMode == 9) {
        // Percentages are plain ratios without a unit conversion: 150 gives 1.5. In size mode, a
        // typed width of 200 page units over a measured 100 gives 2.
        sx = first / 100.0f;
        sy = second / 100.0f;
    } else {
        // A selection of no width or no height is left unscaled along it.
        if (right - left != 0.0f) sx = DesignToPageLength(first, settings, 0) / (right - left);
        if (bottom - top != 0.0f) sy = DesignToPageLength(second, settings, 0) / (bottom - top);
    }
    TransformRecord record = {};
    // The zeroed record would scale by 0. All three factors start at 1 so that the axis the view
    // doesn't show keeps its size.
    record.scale[0] = record.scale[1] = record.scale[2] = 1.0f;
    int a = 0, b = 2;
    ViewAxes(settings, &a, &b);
    record.scale[a] = sx;
    record.scale[b] = sy;
    // The anchor is given in view coordinates, so it takes the same two components as the factors.
    record.centre[a] = ax;
    record.centre[b] = ay;
    ApplyToSelection(kObjResizeSelection, &record);
    return IDOK;
}

const NumericDialog kScaleDialog = { InitScale, ClickScale, ConfirmScale };

// ---- stretch (503) -----------------------------------------------------------------------

int16_t gStretchDirection = 10;
// 3 stretches up, 11 down, 9 to the left and 10 to the right.
const int kStretchDirections[] = { 3, 9, 10, 11 };

BOOL InitStretch(HWND dialog, DesignSettings*)
{
    gStretchDirection = 10;
    for (int id : kStretchDirections) SetCheckBox(dialog, id, id == gStretchDirection);
    SetFocus(GetDlgItem(dialog, 4));
    WriteFieldLength(dialog, 4, 0.0f, 1);
    return FALSE;
}

void ClickStretch(HWND dialog, int id, DesignSettings*)
{
    ChooseRadio(dialog, id, &gStretchDirection, kStretchDirections, 4);
}

// Expresses the stretch as the drag of a handle: a start point, an end point and the middle of the
// selection.
INT_PTR ConfirmStretch(HWND dialog, DesignSettings* settings)
{
    if (!FirstFloor()) return IDOK;
    float box[4];
    SelectionExtent(box);
    // The sign is dropped, so a negative length does not reverse the chosen direction.
    const float d = TypedSize(settings, ReadFieldLength(dialog, 4));
    const float fromX = box[kBoxLeft], fromY = box[kBoxTop];
    float toX = fromX, toY = fromY;
    // Smaller y is up in the view. From a left top corner at (10, 20) with d = 5, direction 11
    // ends at (10, 25) and direction 3 at (10, 15).
    switch (gStretchDirection) {
    case 3: toY -= d; break;
    case 11: toY += d; break;
    case 9: toX -= d; break;
    default: toX += d; break;
    }
    TransformRecord record = {};
    int a = 0, b = 2;
    ViewAxes(settings, &a, &b);
    // The drag starts at the left top corner of the extent for every direction; only the end point
    // differs.
    record.handleStart[a] = fromX;
    record.handleStart[b] = fromY;
    record.handleNow[a] = toX;
    record.handleNow[b] = toY;
    record.centre[a] = (box[kBoxLeft] + box[kBoxRight]) / 2.0f;
    record.centre[b] = (box[kBoxTop] + box[kBoxBottom]) / 2.0f;
    ApplyToSelection(kObjStretchByHandle, &record);
    return IDOK;
}

const NumericDialog kStretchDialog = { InitStretch, ClickStretch, ConfirmStretch };

// ---- rectangle (600), circle (601) and multigon (603) --------------------------------------

// The pages of the shape dialogs: position, width and height, radius,
// diameter.
const int kPagePosition = 8, kPageSize = 7, kPageRadius = 19, kPageDiameter = 20;
// The rectangle takes 13 to 16 as corners, while AnchoredBox takes them as the middles of edges.
// In both, 17 is the centre.
const int kAnchors[] = { 13, 14, 15, 16, 17 };

// Values shared by the rectangle, circle and multigon dialogs. They are kept in typed design units
// and converted only on OK, so changing pages does not round them through page units.
struct ShapeValues {
    int16_t page;
    int16_t anchor;
    float position[2];
    float size[2];
    float radius;
    float diameter;
};
ShapeValues gShape;

// Two fields are reused for every page, so this writes the stored values and captions of
// gShape.page. The radius and diameter pages have one value and hide field 4 and its caption 6.
void ShowShapePage(HWND dialog, bool okOnSizes)
{
    const int page = gShape.page;
    if (page == kPagePosition || page == kPageSize) {
        ShowField(dialog, 4);
        ShowField(dialog, 6);
        const float* pair = page == kPagePosition ? gShape.position : gShape.size;
        WriteFieldLength(dialog, 3, pair[0], 0);
        WriteFieldLength(dialog, 4, pair[1], 0);
        SetDlgItemTextA(dialog, 5, TranslateText(page == kPagePosition ? "X - Axis" : "Width"));
        SetDlgItemTextA(dialog, 6, TranslateText(page == kPagePosition ? "Y - Axis" : "Height"));
    } else {
        HideField(dialog, 4);
        HideField(dialog, 6);
        WriteFieldLength(dialog, 3, page == kPageRadius ? gShape.radius : gShape.diameter, 0);
        SetDlgItemTextA(dialog, 5, TranslateText(page == kPageRadius ? "Radius" : "Diameter"));
    }
    // Turns OK off on the position page. The circle needs this because its confirm function takes
    // the size from the page shown.
    if (okOnSizes) SetFieldDisabled(dialog, IDOK, page == kPagePosition);
}

// The fields into the values of the page shown.
void StoreShapePage(HWND dialog)
{
    // Both fields are read on every page, but the second value is dropped on the radius and
    // diameter pages, where its field is hidden.
    const float first = ReadFieldLength(dialog, 3), second = ReadFieldLength(dialog, 4);
    switch (gShape.page) {
    case kPagePosition:
        gShape.position[0] = first;
        gShape.position[1] = second;
        break;
    case kPageSize:
        // Sizes lose their sign here, while positions keep theirs, as a negative position is a
        // valid place.
        gShape.size[0] = std::fabs(first);
        gShape.size[1] = std::fabs(second);
        break;
    case kPageRadius: gShape.radius = std::fabs(first); break;
    default: gShape.diameter = std::fabs(first); break;
    }
}

// Clears the values of any earlier shape dialog, then opens on the position page. gShape has to be
// filled before ShowShapePage, which reads it.
void InitShape(HWND dialog, int16_t anchor, const int* pages, size_t pageCount, bool okOnSizes)
{
    memset(&gShape, 0, sizeof gShape);
    gShape.page = kPagePosition;
    gShape.anchor = anchor;
    for (size_t i = 0; i < pageCount; i++) SetCheckBox(dialog, pages[i], pages[i] == kPagePosition);
    for (int id : kAnchors) SetCheckBox(dialog, id, id == anchor);
    ShowShapePage(dialog, okOnSizes);
    SetFocus(GetDlgItem(dialog, 3));
    SendDlgItemMessageA(dialog, 3, EM_SETSEL, 0, -1);
}

void ClickShape(HWND dialog, int id, const int* pages, size_t pageCount, bool okOnSizes)
{
    if (ChooseRadio(dialog, id, &gShape.anchor, kAnchors, 5)) return;
    // ChooseRadio works on a copy so that gShape.page still names the old page while
    // StoreShapePage reads the fields. Setting the new page first would, for example, save a
    // position as a width and height.
    const int16_t leaving = gShape.page;
    int16_t page = leaving;
    if (!ChooseRadio(dialog, id, &page, pages, pageCount)) return;
    StoreShapePage(dialog);
    gShape.page = page;
    ShowShapePage(dialog, okOnSizes);
}

// The lists hold the page buttons each dialog has; a click on an id outside its list does not
// change the page.
const int kRectanglePages[] = { kPagePosition, kPageSize };
const int kCirclePages[] = { kPagePosition, kPageSize, kPageRadius, kPageDiameter };

BOOL InitRectangleShape(HWND dialog, DesignSettings*)
{
    // Opens with anchor 13, so the typed position is the left top corner.
    InitShape(dialog, 13, kRectanglePages, 2, false);
    return FALSE;
}

void ClickRectangleShape(HWND dialog, int id, DesignSettings*)
{
    ClickShape(dialog, id, kRectanglePages, 2, false);
}

INT_PTR ConfirmRectangleShape(HWND dialog, DesignSettings* settings)
{
    FloorLayer* floor = WorkingFloor();
    if (!floor) return IDOK;
    // The page on show has not been stored yet, as storing otherwise happens only on a page
    // change.
    StoreShapePage(dialog);
    // A rectangle without width or height is not made, and the dialog ends with 0.
    if (gShape.size[0] == 0.0f || gShape.size[1] == 0.0f) return 0;
    float x = 0.0f, y = 0.0f;
    TypedPosition(settings, gShape.position[0], gShape.position[1], &x, &y);
    const float w = TypedSize(settings, gShape.size[0]);
    // Held as a negative height, so subtracting it goes down the view and adding it goes up.
    const float h = -TypedSize(settings, gShape.size[1]);
    float x1 = x, y1 = y, x2 = x, y2 = y;
    // 13 puts the position at the left top, 14 left bottom, 15 right top, 16 right bottom, and the
    // rest at the centre. With position (0, 0), width 10 and height 4, anchor 13 gives y2 = 0 -
    // (-4) = 4 and anchor 14 gives y2 = -4.
    switch (gShape.anchor) {
    case 13: x2 = x + w; y2 = y - h; break;
    case 14: x2 = x + w; y2 = y + h; break;
    case 15: x2 = x - w; y2 = y - h; break;
    case 16: x2 = x - w; y2 = y + h; break;
    default:
        x1 = x - w / 2.0f; y1 = y - h / 2.0f;
        x2 = x + w / 2.0f; y2 = y + h / 2.0f;
        break;
    }
    RedrawShapeArea(CreateRectangleObject(x1, y1, x2, y2, floor, 1));
    return IDOK;
}

const NumericDialog kRectangleShapeDialog = { InitRectangleShape, ClickRectangleShape,
                                              ConfirmRectangleShape };

BOOL InitCircleShape(HWND dialog, DesignSettings*)
{
    // Starts with the position as the centre, and with OK off until a size page is shown.
    InitShape(dialog, 17, kCirclePages, 4, true);
    return FALSE;
}

void ClickCircleShape(HWND dialog, int id, DesignSettings*)
{
    ClickShape(dialog, id, kCirclePages, 4, true);
}

// The corners of a box of the size about the position by the anchor: the
// position is the middle of the edge of greatest Y (13), least X (14),
// greatest X (15), least Y (16), or the centre (17).
void AnchoredBox(float x, float y, float w, float h, int anchor, float* corners)
{
    // The corners come out as x1, y1, x2, y2 and are not put in order. Anchor 15 at (100, 50) with
    // a 40 by 20 box gives 100, 40, 60, 60, so x2 is less than x1.
    switch (anchor) {
    case 13: corners[0] = x - w / 2; corners[1] = y; corners[2] = x + w / 2; corners[3] = y + h; break;
    case 14: corners[0] = x; corners[1] = y - h / 2; corners[2] = x + w; corners[3] = y + h / 2; break;
    case 15: corners[0] = x; corners[1] = y - h / 2; corners[2] = x - w; corners[3] = y + h / 2; break;
    case 16: corners[0] = x - w / 2; corners[1] = y; corners[2] = x + w / 2; corners[3] = y - h; break;
    default:
        corners[0] = x - w / 2; corners[1] = y - h / 2;
        corners[2] = x + w / 2; corners[3] = y + h / 2;
        break;
    }
}

// The page on show decides which numbers give the size, even if others were typed earlier on
// another page.
INT_PTR ConfirmCircleShape(HWND dialog, DesignSettings* settings)
{
    FloorLayer* floor = WorkingFloor();
    if (!floor) return IDOK;
    StoreShapePage(dialog);
    float w = gShape.size[0], h = gShape.size[1];
    // A radius of 5 gives a box 10 wide and 10 high, as does a diameter of 10.
    if (gShape.page == kPageRadius) w = h = 2.0f * gShape.radius;
    else if (gShape.page == kPageDiameter) w = h = gShape.diameter;
    // Tested after the page has chosen the size, so a 0 on the page shown ends the dialog without
    // a circle.
    if (w == 0.0f || h == 0.0f) return 0;
    float x = 0.0f, y = 0.0f, corners[4];
    TypedPosition(settings, gShape.position[0], gShape.position[1], &x, &y);
    AnchoredBox(x, y, TypedSize(settings, w), TypedSize(settings, h), gShape.anchor, corners);
    RedrawShapeArea(CreateCircleObject(corners[0], corners[1], corners[2], corners[3], floor, 1));
    return IDOK;
}

const NumericDialog kCircleShapeDialog = { InitCircleShape, ClickCircleShape,
                                           ConfirmCircleShape };

// The multigon dialog: its width page holds one value (field 4 hidden).
int32_t gMultigonSideCount = 8;
const int kMultigonPages[] = { kPagePosition, kPageSize };

// Reuses the common shape setup, then adds the count field that the other shape dialogs lack.
BOOL InitMultigonShape(HWND dialog, DesignSettings*)
{
    InitShape(dialog, 17, kMultigonPages, 2, false);
    gMultigonSideCount = 8;
    // Id 20 is the count field here, not the diameter button it is in the circle dialog;
    // kMultigonPages leaves it out, so the page code does not touch it.
    WriteFieldInteger(dialog, 20, gMultigonSideCount, 0);
    return FALSE;
}

void ClickMultigonShape(HWND dialog, int id, DesignSettings*)
{
    ClickShape(dialog, id, kMultigonPages, 2, false);
    // ShowShapePage brings both fields back on the size page, so they must be hidden after
    // ClickShape, not before.
    if (gShape.page == kPageSize) {
        HideField(dialog, 4);
        HideField(dialog, 6);
    }
}

// The count and the two points are worked out, but no shape is made: the
// dialog has never created one.
INT_PTR ConfirmMultigonShape(HWND dialog, DesignSettings* settings)
{
    if (!WorkingFloor()) return IDOK;
    StoreShapePage(dialog);
    gMultigonSideCount = ReadFieldInteger(dialog, 20);
    // Fewer than three sides make no polygon; 0 and negative counts become 3 as well.
    if (gMultigonSideCount < 3) gMultigonSideCount = 3;
    float x = 0.0f, y = 0.0f, corners[4];
    TypedPosition(settings, gShape.position[0], gShape.position[1], &x, &y);
    // One value serves as both width and height, so the box is square.
    const float w = TypedSize(settings, gShape.size[0]);
    AnchoredBox(x, y, w, w, gShape.anchor, corners);
    return IDOK;
}

const NumericDialog kMultigonShapeDialog = { InitMultigonShape, ClickMultigonShape,
                                             ConfirmMultigonShape };

// ---- line (604) ----------------------------------------------------------------------------

int16_t gLinePoint = 4;          // 4 start point shown, 3 end point
int16_t gLineEndMode = 9;        // 9 by coordinates, 10 by angle and length
// The end pair has two meanings: coordinates in mode 9, and an angle in degrees with a length in
// mode 10.
float gLineStart[2], gLineEnd[2];
const int kLinePoints[] = { 3, 4 };
const int kLineEndModes[] = { 9, 10 };

// The start and end points share the two fields; this loads the pair that gLinePoint names.
void ShowLinePoint(HWND dialog)
{
    const bool start = gLinePoint == 4;
    const float* pair = start ? gLineStart : gLineEnd;
    WriteFieldLength(dialog, 5, pair[0], 0);
    WriteFieldLength(dialog, 6, pair[1], 0);
    const bool polar = !start && gLineEndMode == 10;
    SetDlgItemTextA(dialog, 7, TranslateText(polar ? "Angle" : "X - Axis"));
    SetDlgItemTextA(dialog, 8, TranslateText(polar ? "Length" : "Y - Axis"));
    // The angle-and-length button is off for the start point, which can only be given by
    // coordinates.
    SetFieldDisabled(dialog, 10, start);
}

// Has to run while gLinePoint still names the point whose numbers are in the fields.
void StoreLinePoint(HWND dialog)
{
    float* pair = gLinePoint == 4 ? gLineStart : gLineEnd;
    pair[0] = ReadFieldLength(dialog, 5);
    pair[1] = ReadFieldLength(dialog, 6);
}

// Opens on the start point with both points at 0 and the end taken as coordinates.
BOOL InitLineShape(HWND dialog, DesignSettings*)
{
    gLinePoint = 4;
    gLineEndMode = 9;
    gLineStart[0] = gLineStart[1] = gLineEnd[0] = gLineEnd[1] = 0.0f;
    for (int id : kLinePoints) SetCheckBox(dialog, id, id == gLinePoint);
    for (int id : kLineEndModes) SetCheckBox(dialog, id, id == gLineEndMode);
    ShowLinePoint(dialog);
    SetFocus(GetDlgItem(dialog, 5));
    SendDlgItemMessageA(dialog, 5, EM_SETSEL, 0, -1);
    return FALSE;
}

void ClickLineShape(HWND dialog, int id, DesignSettings*)
{
    // A copy, so that StoreLinePoint saves into the old point's pair before gLinePoint changes.
    int16_t point = gLinePoint;
    if (ChooseRadio(dialog, id, &point, kLinePoints, 2)) {
        StoreLinePoint(dialog);
        gLinePoint = point;
        // The start point allows coordinates only, so going back to it also returns the end mode
        // to 9 and moves the check mark with it.
        if (gLinePoint == 4 && gLineEndMode != 9) {
            CheckDlgButton(dialog, gLineEndMode, BST_UNCHECKED);
            CheckDlgButton(dialog, 9, BST_CHECKED);
            gLineEndMode = 9;
        }
        ShowLinePoint(dialog);
        return;
    }
    // The mode buttons have an effect only while the end point is shown.
    if (gLinePoint == 3 && ChooseRadio(dialog, id, &gLineEndMode, kLineEndModes, 2))
        ShowLinePoint(dialog);
}

INT_PTR ConfirmLineShape(HWND dialog, DesignSettings* settings)
{
    FloorLayer* floor = WorkingFloor();
    if (!floor) return IDOK;
    StoreLinePoint(dialog);
    // An end pair still at its opening 0, 0 counts as not filled in, and no line is made.
    if (gLineEnd[0] == 0.0f && gLineEnd[1] == 0.0f) return 0;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    TypedPosition(settings, gLineStart[0], gLineStart[1], &x1, &y1);
    if (gLineEndMode == 10) {
        float du = 0.0f, dv = 0.0f;
        // The end is reckoned from the start point: at angle 0 with a length of 10 page units, a
        // start of (5, 5) gives an end of (15, 5).
        PolarOffset(gLineEnd[0] * kRadiansPerDegree,
                    DesignToPageLength(gLineEnd[1], settings, 0), &du, &dv);
        x2 = x1 + du;
        y2 = y1 + dv;
    } else {
        TypedPosition(settings, gLineEnd[0], gLineEnd[1], &x2, &y2);
        // Two equal points would give a line without length.
        if (x2 == x1 && y2 == y1) return 0;
    }
    RedrawShapeArea(CreateLineObject(x1, y1, x2, y2, floor, 1));
    return IDOK;
}

const NumericDialog kLineShapeDialog = { InitLineShape, ClickLineShape, ConfirmLineShape };

// ---- arc (606) ------------------------------------------------------------------------------

int16_t gArcPage = 13;           // 13 centre and radius, 12 two points
const int kArcPages[] = { 12, 13 };

// Fields 15 and 16 appear on both pages under different captions; only the arc angle in 19 and its
// caption 20 come and go.
void ShowArcPage(HWND dialog, bool captions)
{
    if (gArcPage == 12) {
        HideField(dialog, 19);
        HideField(dialog, 20);
        SetDlgItemTextA(dialog, 17, TranslateText("X - Axis"));
        SetDlgItemTextA(dialog, 18, TranslateText("Y - Axis"));
    } else {
        ShowField(dialog, 19);
        ShowField(dialog, 20);
        // False when the dialog opens, which leaves the captions as they are; true after a click,
        // since the points page may have rewritten 17 and 18.
        if (captions) {
            SetDlgItemTextA(dialog, 17, TranslateText("Radius"));
            SetDlgItemTextA(dialog, 18, TranslateText("Start Angle"));
            SetDlgItemTextA(dialog, 20, TranslateText("Arc Angle"));
        }
        // The arc angle goes back to 0 each time the centre page is shown, so it must be typed
        // after changing pages.
        WriteFieldLength(dialog, 19, 0.0f, 0);
    }
}

// One setup for both arc dialogs, which differ only in the page they open on.
BOOL InitArc(HWND dialog, int16_t page)
{
    gArcPage = page;
    for (int id : kArcPages) SetCheckBox(dialog, id, id == page);
    WriteFieldLength(dialog, 3, 0.0f, 1);
    WriteFieldLength(dialog, 4, 0.0f, 0);
    WriteFieldLength(dialog, 15, 0.0f, 0);
    WriteFieldLength(dialog, 16, 0.0f, 0);
    // The centre page opens with the template's captions.
    ShowArcPage(dialog, false);
    SetFocus(GetDlgItem(dialog, 3));
    return FALSE;
}

BOOL InitArcByCentre(HWND dialog, DesignSettings*) { return InitArc(dialog, 13); }
BOOL InitArcByPoints(HWND dialog, DesignSettings*) { return InitArc(dialog, 12); }

void ClickArc(HWND dialog, int id, DesignSettings*)
{
    // The numbers in 15 and 16 are not cleared, so a typed radius becomes the second point's x
    // after a change to the points page.
    if (ChooseRadio(dialog, id, &gArcPage, kArcPages, 2)) ShowArcPage(dialog, true);
}

// Both pages end in the same form: a box around the full ellipse, a start angle and a sweep in
// degrees. The page shown on OK decides, not the one the dialog opened on.
INT_PTR ConfirmArc(HWND dialog, DesignSettings* settings)
{
    FloorLayer* floor = WorkingFloor();
    if (!floor) return IDOK;
    float x1 = 0.0f, y1 = 0.0f;
    TypedPosition(settings, ReadFieldLength(dialog, 3), ReadFieldLength(dialog, 4), &x1, &y1);
    float box[4], start = 0.0f, sweep = 0.0f;
    if (gArcPage == 13) {
        const float r = TypedSize(settings, ReadFieldLength(dialog, 15));
        // An arc without a radius, or below without a sweep, is not made, and the dialog ends with
        // 0.
        if (r == 0.0f) return 0;
        start = ReadFieldLength(dialog, 16);
        sweep = ReadFieldLength(dialog, 19);
        if (sweep == 0.0f) return 0;
        // The first point is the centre here: (50, 50) with a radius of 20 gives the box 30, 30,
        // 70, 70.
        box[0] = x1 - r; box[1] = y1 - r; box[2] = x1 + r; box[3] = y1 + r;
    } else {
        const float typedX = ReadFieldLength(dialog, 15), typedY = ReadFieldLength(dialog, 16);
        // A coordinate typed as 0 counts as not filled in, so a second point on either axis of the
        // view's reference makes no arc.
        if (typedX == 0.0f || typedY == 0.0f) return 0;
        float x2 = 0.0f, y2 = 0.0f;
        TypedPosition(settings, typedX, typedY, &x2, &y2);
        if (x2 == x1 && y2 == y1) return 0;
        const float dx = x2 - x1, dy = y2 - y1;
        // The arc is a quarter of an ellipse centred at (x2, y1), so its half axes are |dx| and
        // |dy|. From (0, 0) to (10, 5) the box is 0, -5, 20, 5, with its centre at (10, 0).
        box[1] = y1 - std::fabs(dy);
        box[3] = y1 + std::fabs(dy);
        if (dx >= 0.0f) { box[0] = x1; box[2] = x1 + 2.0f * std::fabs(dx); }
        else { box[0] = x1 - 2.0f * std::fabs(dx); box[2] = x1; }
        // The first point is the ellipse's leftmost point when dx is positive, which is angle 180,
        // and its rightmost, angle 0, otherwise. With 90 taken as up, (0, 0) to (10, 5) runs from
        // 180 to 270 and ends at the lowest point, (10, 5).
        if (dx >= 0.0f) { start = 180.0f; sweep = dy >= 0.0f ? 90.0f : -90.0f; }
        else { start = 0.0f; sweep = dy >= 0.0f ? -90.0f : 90.0f; }
    }
    RedrawShapeArea(CreateArcObject(box[0], box[1], box[2], box[3], start, sweep, floor, 1));
    return IDOK;
}

// Both tables share the click and confirm functions, which go by gArcPage, so the user can change
// pages in either dialog.
const NumericDialog kArcByCentreDialog = { InitArcByCentre, ClickArc, ConfirmArc };
const NumericDialog kArcByPointsDialog = { InitArcByPoints, ClickArc, ConfirmArc };

// Dialogs 602 and 605 have nothing of their own: OK and Cancel close them.
INT_PTR PlainShapeDialog(HWND dialog, UINT message, WPARAM wParam)
{
    // TRUE lets Windows give the focus to the first control, as nothing here sets it.
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
    if (LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
    else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
    else return FALSE;
    return TRUE;
}

}  // namespace

// The procedures from here on only pair a behaviour table with the signature Windows calls; state
// and logic stay in the functions above.
INT_PTR CALLBACK MoveByValuesDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kMoveByValuesDialog, d, m, w);
}
INT_PTR CALLBACK CornerDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kCornerDialog, d, m, w);
}
INT_PTR CALLBACK ScaleDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kScaleDialog, d, m, w);
}
INT_PTR CALLBACK StretchDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kStretchDialog, d, m, w);
}
INT_PTR CALLBACK PointAlongSegmentDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kPointAlongDialog, d, m, w);
}
INT_PTR CALLBACK RectangleShapeDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kRectangleShapeDialog, d, m, w);
}
INT_PTR CALLBACK CircleShapeDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kCircleShapeDialog, d, m, w);
}
INT_PTR CALLBACK ShapeDlgProc602(HWND d, UINT m, WPARAM w, LPARAM)
{
    return PlainShapeDialog(d, m, w);
}
INT_PTR CALLBACK MultigonShapeDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kMultigonShapeDialog, d, m, w);
}
INT_PTR CALLBACK LineShapeDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kLineShapeDialog, d, m, w);
}
INT_PTR CALLBACK ShapeDlgProc605(HWND d, UINT m, WPARAM w, LPARAM)
{
    return PlainShapeDialog(d, m, w);
}
INT_PTR CALLBACK ArcByCentreDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kArcByCentreDialog, d, m, w);
}
INT_PTR CALLBACK ArcByPointsDlgProc(HWND d, UINT m, WPARAM w, LPARAM)
{
    return RunNumericDialog(kArcByPointsDialog, d, m, w);
}

// Each show function joins a template number to its procedure. The control ids used in that
// procedure's behaviour have to match the template of that number.
INT_PTR ShowMoveByValuesDialog() { return RunDialog(499, MoveByValuesDlgProc); }
INT_PTR ShowCornerDialog() { return RunDialog(501, CornerDlgProc); }
INT_PTR ShowScaleDialog() { return RunDialog(502, ScaleDlgProc); }
INT_PTR ShowStretchDialog() { return RunDialog(503, StretchDlgProc); }
INT_PTR ShowPointAlongSegmentDialog() { return RunDialog(504, PointAlongSegmentDlgProc); }
INT_PTR ShowRectangleShapeDialog() { return RunDialog(600, RectangleShapeDlgProc); }
INT_PTR ShowCircleShapeDialog() { return RunDialog(601, CircleShapeDlgProc); }
INT_PTR ShowShapeDialog602() { return RunDialog(602, ShapeDlgProc602); }
INT_PTR ShowMultigonShapeDialog() { return RunDialog(603, MultigonShapeDlgProc); }
INT_PTR ShowLineShapeDialog() { return RunDialog(604, LineShapeDlgProc); }
INT_PTR ShowShapeDialog605() { return RunDialog(605, ShapeDlgProc605); }
// Both arc dialogs use template 606; only the procedure, and through it the opening page, differs.
INT_PTR ShowArcByCentreDialog() { return RunDialog(606, ArcByCentreDlgProc); }
INT_PTR ShowArcByPointsDialog() { return RunDialog(606, ArcByPointsDlgProc); }
