// The thickness of a floor and the depth of a floor cutout, and the two
// length dialogs: the exact length of one span of any object's outline
// (the Resize Segment tool's), which moves the span's ends and, when
// linked, their neighbours, and the length of a wall span just drawn with
// a custom-length wall tool.
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"

// Lets the user type an exact value for a floor, a cutout or an outline span, then changes the
// model to match. Each entry point loads a shared variable, runs a dialog that shows it and reads
// it back when confirmed, and applies the result afterwards. gSegmentLength carries the span
// length in page units, converted to design units for the field and back again. Resizing a span
// moves its points first, then remeasures the object's boxes, rebuilds its geometry and refreshes
// it in 3D; the custom wall path just moves one end.
float gSegmentLength = 0.0f;
// Direction and link outlive the dialog, so the next one opens with the last choices. They change
// at the click, not at OK.
int16_t gSegmentDirection = 1;
uint8_t gSegmentLinked = 1;

namespace {

// The values follow the order of the radio buttons, since they serve as a 1-based index into
// kDirectionRadios.
const int16_t kDirectionCentre = 1;
const int16_t kDirectionRedEnd = 2;
const int16_t kDirectionGreenEnd = 3;

float gFloorValue = 0.0f;

// ---- floor and cutout -------------------------------------------------------------

BOOL InitFloorValue(HWND dialog, DesignSettings*)
{
    WriteFieldLength(dialog, IDC_FLOOR_VALUE, gFloorValue, 0);
    return TRUE;
}

void ConfirmFloorValue(HWND dialog, DesignSettings*)
{
    gFloorValue = ReadFieldLength(dialog, IDC_FLOOR_VALUE);
}

// One behaviour serves both floor dialogs, so both must name their edit control IDC_FLOOR_VALUE.
const DialogBehaviour kFloorValue = { InitFloorValue, nullptr, ConfirmFloorValue, nullptr };

// Does nothing unless the object is of the expected kind. The value must be in gFloorValue before
// `show` runs, because the dialog fills its field from there; when `show` returns 0 the object
// keeps its old value.
void EditFloorValue(DesignObject* object, DesignSettings* settings, int16_t kind,
                    int (*show)(DesignSettings*))
{
    if (!object || !settings || object->kind != kind) return;
    gFloorValue = ObjectHeightValue(object);
    if (!show(settings)) return;
    ObjectHeightValue(object) = gFloorValue;
    RefreshObject3D(object);
}

// ---- the two length dialogs -----------------------------------------------------------

// At the top right of the screen, clear of the frame's caption and menu.
void PlaceAtTopRight(HWND dialog)
{
    RECT r;
    if (!GetWindowRect(dialog, &r)) return;
    const int width = r.right - r.left;
    // With a 1920 pixel screen, a 300 pixel dialog and 17 pixel scroll bars, x is 1920 - (300 + 34
    // + 60) = 1526, which leaves 94 pixels free at the right.
    const int x = GetSystemMetrics(SM_CXSCREEN) - (width + 2 * GetSystemMetrics(SM_CXVSCROLL) + 60);
    const int y = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 33;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
}

const int kDirectionRadios[] = { IDC_SEGMENT_CENTRE, IDC_SEGMENT_RED_END, IDC_SEGMENT_GREEN_END };

// Returns FALSE because the field has already been given the focus with its text selected; TRUE
// from a dialog's initialisation would let Windows set the default focus instead.
BOOL InitLength(HWND dialog, DesignSettings* settings)
{
    PlaceAtTopRight(dialog);
    WriteFieldSegmentLength(dialog, IDC_SEGMENT_LENGTH,
                            PageToDesignLength(gSegmentLength, settings, 0), settings, 1);
    return FALSE;
}

BOOL InitSegmentLength(HWND dialog, DesignSettings* settings)
{
    InitLength(dialog, settings);
    // The direction minus one indexes the radio table below, so a value outside 1..3 falls back to
    // the centre.
    if (gSegmentDirection < kDirectionCentre || gSegmentDirection > kDirectionGreenEnd)
        gSegmentDirection = kDirectionCentre;
    CheckRadioInGroup(dialog, kDirectionRadios[gSegmentDirection - 1], IDC_SEGMENT_CENTRE,
                      IDC_SEGMENT_GREEN_END);
    SetCheckBox(dialog, IDC_SEGMENT_LINKED, gSegmentLinked);
    return FALSE;
}

void ClickSegmentLength(HWND dialog, int id, DesignSettings*)
{
    if (id >= IDC_SEGMENT_CENTRE && id <= IDC_SEGMENT_GREEN_END) {
        // Relies on the three radio ids being consecutive in the order centre, red, green.
        const int16_t direction = (int16_t)(id - IDC_SEGMENT_CENTRE + 1);
        if (direction == gSegmentDirection) return;
        gSegmentDirection = direction;
        CheckRadioInGroup(dialog, id, IDC_SEGMENT_CENTRE, IDC_SEGMENT_GREEN_END);
    } else if (id == IDC_SEGMENT_LINKED) {
        gSegmentLinked = gSegmentLinked ? 0 : 1;
        SetCheckBox(dialog, id, gSegmentLinked);
    }
}

void ConfirmLength(HWND dialog, DesignSettings* settings)
{
    gSegmentLength = DesignToPageLength(ReadFieldLength(dialog, IDC_SEGMENT_LENGTH), settings, 0);
}

const DialogBehaviour kSegmentLength = { InitSegmentLength, ClickSegmentLength, ConfirmLength,
                                         nullptr };
const DialogBehaviour kCustomWallLength = { InitLength, nullptr, ConfirmLength, nullptr };

// Shifts a point in plan and leaves point[1] alone. Null is accepted, so an end of an open outline
// with no neighbour needs no test by the caller.
void Offset(ObjectSegment* s, float dx, float dz)
{
    if (!s) return;
    s->point[0] += dx;
    s->point[2] += dz;
}

// Null for an object without points. The list must end in a null `next` even for a closed outline,
// or the walk would not finish.
ObjectSegment* LastPoint(DesignObject* object)
{
    ObjectSegment* s = object->firstSegment;
    while (s && s->next) s = s->next;
    return s;
}

bool IsSymbolKind(int16_t kind)
{
    switch (kind) {
    case 68: case 69: case 71: case 72: case 79: case 80: case 81: case 82: case 88: case 98:
    case 110:
        return true;
    default:
        return kind >= 117 && kind <= 123;
    }
}

// Picks the rebuild that suits the object's kind. Terrain and slope kinds rebuild the whole 3D
// scene, symbols need a first part, and other kinds are left as they are.
void RebuildByKind(DesignObject* o)
{
    switch (o->kind) {
    case kKindWall:
        RebuildWall(o);
        FitWallAttachments(o);
        break;
    case kKindFloor:
    case kKindFloorCutOut: RebuildFloor(o); break;
    case kKindRoof:
        RebuildRoofPieces(o);
        InvalidatePlanView();
        break;
    case kKindPathway: RebuildPathway(o); break;
    case kKindEdging: RebuildEdging(o); break;
    case kKindFence: RebuildFence(o); break;
    case kKindTopography:
    case kKindLotSlope:
    case kKindLotSectionSlope: RebuildScene3D(); break;
    case kKindStaircase: RebuildStaircase(o); break;
    case kKindRailing: RebuildRailing(o); break;
    case kKindDeck: RebuildDeck(o); break;
    case kKindFreehandRoof: RebuildFreehandRoof(o); break;
    case kKindPhotoImage: RebuildSnapviewImage3D(o); break;
    case kKindExcavation: RebuildExcavation(o); break;
    default:
        if (IsSymbolKind(o->kind) && o->firstPart) RebuildComponentSymbol(o);
        break;
    }
}

}  // namespace

INT_PTR CALLBACK FloorPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kFloorValue, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK FloorCutoutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kFloorValue, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK SegmentLengthDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kSegmentLength, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK CustomWallLengthDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kCustomWallLength, dialog, message, wParam, lParam);
}

int ShowFloorPropertiesDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    // Cancel also yields a nonzero dialog result, so it is reduced to 0 here; EditFloorValue takes
    // any nonzero value as consent.
    return RunDialog(IDD_FLOOR_PROPERTIES, FloorPropertiesDlgProc) == IDOK ? 1 : 0;
}

int ShowFloorCutoutDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return RunDialog(IDD_FLOOR_CUTOUT, FloorCutoutDlgProc) == IDOK ? 1 : 0;
}

void EditFloorProperties(DesignObject* floor, DesignSettings* settings)
{
    EditFloorValue(floor, settings, kKindFloor, ShowFloorPropertiesDialog);
}

void EditFloorCutoutProperties(DesignObject* cutout, DesignSettings* settings)
{
    EditFloorValue(cutout, settings, kKindFloorCutOut, ShowFloorCutoutDialog);
}

// Returns 0 for missing arguments or a dialog that failed to open, otherwise the dialog's own
// result. Callers must compare with IDOK, which is also returned when the length was left
// unchanged.
int ShowSegmentLengthDialog(DesignObject* object, ObjectSegment* p, ObjectSegment* q,
                            DesignSettings* settings)
{
    if (!object || !p || !q || !settings) return 0;
    float l0 = 0.0f;
    float a = DistanceAndAngle(p->point[0], p->point[2], q->point[0], q->point[2], &l0);
    float shown = l0;
    if (object->kind == kKindWall) {
        // The length shown is the face's: the centre line differs by t.
        float x1 = p->point[0], z1 = p->point[2], x2 = q->point[0], z2 = q->point[2];
        // The edge is computed into copies, so the span's own points stay put until the user
        // confirms.
        ComputeWallSegmentEdges(object, p, q, &x1, &z1, &x2, &z2);
        a = DistanceAndAngle(x1, z1, x2, z2, &shown);
    }
    const float t = shown - l0;
    gSegmentLength = shown;
    if (gSegmentDirection < kDirectionCentre || gSegmentDirection > kDirectionGreenEnd)
        gSegmentDirection = kDirectionCentre;
    const INT_PTR result = RunDialog(IDD_SEGMENT_LENGTH, SegmentLengthDlgProc);
    if (result != IDOK) return result == -1 ? 0 : (int)result;

    // Back from the face to the centre line. With a centre line of 100 and a face of 108, t is 8;
    // typing 120 gives l1 = 112 and b = -12, negative because the span grows.
    const float l1 = gSegmentLength - t;
    gSegmentLength = l1;
    const float b = l0 - l1;
    if (b == 0.0f) return (int)result;

    // The moves of the two ends; the far end is placed from P as it was.
    float pdx = 0.0f, pdz = 0.0f, qdx = 0.0f, qdz = 0.0f;
    float ux = 0.0f, uz = 0.0f;
    bool pMoves = false, qMoves = false;
    // Each end takes half the change. For l0 = 100 and b = -12, P goes 6 backwards and Q lands 106
    // from the old P, which makes 112.
    if (gSegmentDirection == kDirectionCentre) {
        PolarOffset(a, b / 2.0f, &pdx, &pdz);
        PolarOffset(a, l0 - b / 2.0f, &ux, &uz);
        pMoves = qMoves = true;
    } else {
        // The sign of P's mark tells which coloured end it is. P moves by the whole b when its end
        // was chosen; otherwise, also for a zero mark, Q is placed l1 from P.
        pMoves = (gSegmentDirection == kDirectionRedEnd && p->markSign > 0)
                 || (gSegmentDirection == kDirectionGreenEnd && p->markSign < 0);
        if (pMoves) PolarOffset(a, b, &pdx, &pdz);
        else PolarOffset(a, l1, &ux, &uz);
        qMoves = !pMoves;
    }
    // Q's move is kept as a difference, so that the same shift can be given to its neighbour. It
    // must be worked out before P is shifted.
    if (qMoves) {
        qdx = p->point[0] + ux - q->point[0];
        qdz = p->point[2] + uz - q->point[2];
    }
    if (pMoves) Offset(p, pdx, pdz);
    if (qMoves) Offset(q, qdx, qdz);

    if (gSegmentLinked) {
        // The neighbours of the moved ends go along, so that the spans
        // beside keep their lengths; closed outlines wrap round. A
        // neighbour that is the span's other end has moved already.
        ObjectSegment* before = p->prev;
        if (!before && object->closed && object->firstSegment) before = LastPoint(object);
        ObjectSegment* after = q->next;
        if (!after && object->closed) after = object->firstSegment;
        if (pMoves && before != q) Offset(before, pdx, pdz);
        if (qMoves && after != p) Offset(after, qdx, qdz);
    }

    // Both boxes are emptied before measuring, so that nothing of the old extent remains after a
    // span has been shortened.
    SetEmptyViewBox(object->viewBox);
    MeasureObjectView(object, 0, object->viewBox, 0, 0);
    SetEmptyBox3D(object->worldBox);
    MeasureObject3D(object, 0, object->worldBox, 0);
    RebuildByKind(object);
    RefreshObject3D(object);
    return (int)result;
}

// P stays fixed and Q is set along the same direction at the typed length, measured on the centre
// line without the face correction. Nothing is remeasured or rebuilt here. The return values
// follow ShowSegmentLengthDialog.
int ShowCustomWallLengthDialog(ObjectSegment* p, ObjectSegment* q, DesignSettings* settings)
{
    if (!p || !q || !settings) return 0;
    float l0 = 0.0f;
    const float a = DistanceAndAngle(p->point[0], p->point[2], q->point[0], q->point[2], &l0);
    gSegmentLength = l0;
    const INT_PTR result = RunDialog(IDD_CUSTOM_WALL_LENGTH, CustomWallLengthDlgProc);
    if (result != IDOK) return result == -1 ? 0 : (int)result;
    // An unchanged length leaves Q's coordinates exactly as drawn, without the rounding of a trip
    // through angle and distance.
    if (l0 - gSegmentLength == 0.0f) return (int)result;
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(a, gSegmentLength, &dx, &dz);
    q->point[0] = p->point[0] + dx;
    q->point[2] = p->point[2] + dz;
    return (int)result;
}
