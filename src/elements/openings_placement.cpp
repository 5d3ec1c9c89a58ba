// The door, cased opening and window tools: a press on a wall section and a
// drag along it place the opening; a hinged door then takes its swing from
// a click. The Select tool's slide and resize of a placed door or window.
#include "elements/elements.h"
#include "input/input.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "openings/openings.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <climits>
#include <cmath>
#include <cstdlib>

// Turns mouse presses and drags into doors and windows on wall sections. A tool handler converts
// the design's sizes to page units and passes on the current hit; PlaceOpening checks it, lets
// FitOpeningOnSection run the drag, then builds the object, its two end points and its record. A
// swinging door goes on to PickDoorSwing, and the wall's 3D is refreshed last. SlideDoorOrWindow
// runs the same drag loop on an existing opening and rewrites its record and points. Both mouse
// loops draw in an inverting mode, so a shape is erased by drawing it again with unchanged values.
int16_t gDoorFinish = 1;
int16_t gWindowFinish = 1;
int32_t gDoorFinishMaterial = 2218;
int32_t gWindowFinishMaterial = 2218;

uint8_t gWindowFlipH = 0;
uint8_t gWindowFlipV = 0;

namespace {

const float kTwoPi = 6.2831855f;
const float kDegreesPerRadian = 57.29578f;
// An opening stays this far inside its section's ends, and one dragged by
// an end stays at least this wide (page units).
const float kSectionMargin = 5.0f;
const float kNarrowestOpening = 18.0f;

// Callers test this before they reach helpers such as ShowToolMessage and PlaceOpening, which read
// the settings without a check of their own.
bool HaveSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

// Takes points of three floats and measures with x at index 0 and z at index 2; the height at
// index 1 does not count.
float PlanDistance(const float* a, const float* b)
{
    return std::hypot(b[0] - a[0], b[2] - a[2]);
}

// Takes the second point as loose x and z because opening ends are kept as two floats, with z at
// index 1 and not 2 as in a segment's point.
float PlanDistance2(const float* a, float x, float z)
{
    return std::hypot(x - a[0], z - a[2]);
}

// The direction from one plan point to another in [0, 2 pi).
float Direction(float x1, float z1, float x2, float z2)
{
    float length = 0.0f;
    return DistanceAndAngle(x1, z1, x2, z2, &length);
}

void ShowToolMessage(const char* text)
{
    if (gCurrentDesign->settings->CrosshairCursor) SetCursorShown(true);
    ShowMessageBox(text, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
}

// The feedback of an opening from e1 to e2 on the section (in the XOR mode
// of the plan window): the opening at the section's height (hollow for a
// window), its two jambs up by the floor height, and the section's
// dimension around it.
void DrawOpeningFeedback(HDC dc, DesignObject* wall, ObjectSegment* first, ObjectSegment* second,
                         const float* e1, const float* e2, float floorHeight, int16_t mode,
                         HPEN thick, HPEN thin, HPEN dotted, DesignObject* moving)
{
    // Everything here is drawn in the inverting mode the caller has set, so a second call with the
    // same arguments erases the first. The ends must therefore not change between a drawing and
    // its erasure.
    const float y = first->point[1];
    SelectObject(dc, thick);
    DrawClippedLine(dc, e1[0], y, e1[1], e2[0], y, e2[1], 1);
    // The 1-wide line inverts the middle of the 3-wide line back to the background, which leaves
    // two parallel edges: the hollow look of a window.
    if (mode == kKindWindow) {
        SelectObject(dc, thin);
        DrawClippedLine(dc, e1[0], y, e1[1], e2[0], y, e2[1], 1);
    }
    SelectObject(dc, dotted);
    DrawClippedLine(dc, e1[0], y, e1[1], e1[0], y - floorHeight, e1[1], 1);
    DrawClippedLine(dc, e2[0], y, e2[1], e2[0], y - floorHeight, e2[1], 1);
    SelectObject(dc, thick);
    DrawWallSegmentDimension(dc, wall, first, second, (e1[0] + e2[0]) / 2.0f,
                             (e1[1] + e2[1]) / 2.0f, moving);
}

// The design point of a window point, x and z to whole page units.
void InputPoint(int x, int y, float* point)
{
    // The rounding also steadies the drag loop, which compares successive points for equality and
    // redraws only when x or z has changed by a whole unit.
    ComputeInputPoint(x, y, &point[0], &point[1], &point[2], 1, nullptr, 1);
    point[0] = std::round(point[0]);
    point[2] = std::round(point[2]);
}

// A screen point in the plan window's logical units, as the cursor is read.
POINT PlanUnitsOfScreenPoint(POINT p)
{
    // The point of a window message is in screen pixels, while the loops compare positions in
    // logical units. If no device context can be had, the point stays in client pixels.
    ScreenToClient(gPlanWindow, &p);
    if (HDC dc = GetDC(gPlanWindow)) {
        DPtoLP(dc, &p, 1);
        ReleaseDC(gPlanWindow, dc);
    }
    return p;
}

bool IsElevationMode(int mode)
{
    // Relies on the four elevation modes having consecutive values from kViewLeft.
    // FitOpeningOnSection splits the same range at kViewRight to choose the axis it follows.
    return mode >= kViewLeft && mode <= kViewLeft + 3;
}

// Appends the object at the end of the wall's attachments.
void AppendAttachment(DesignObject* wall, DesignObject* object)
{
    AppendToChain(&wall->firstChild, object);
    // The tools find the wall again through this link: PlaceDoorOnWall, PlaceWindowOnWall and
    // SlideDoorOrWindow read it to refresh the wall.
    object->owner = wall;
}

bool IsSwingingDoorStyle(int16_t style)
{
    // These are the styles for which PlaceDoorOnWall asks for a swing; a door of another style is
    // finished as soon as its drag ends.
    return style == kDoorHinged || (style >= 506 && style <= 509);
}

// What the door and window placements share: the checks of the press, the
// drag along the section and the new object with its record. Null when
// nothing was placed (a message has been shown where one is due).
DesignObject* PlaceOpening(int16_t kind, const HitRecord& hit, const float* size)
{
    DesignSettings* settings = gCurrentDesign->settings;
    const bool door = kind == kKindDoor;
    const bool plan = CurrentViewMode() == kViewPlan;
    // Both end segments of the section are needed below, so a hit on an object without a complete
    // edge is turned away here, before anything is created.
    if (!hit.hit || !hit.object || !hit.edgeHit || !hit.segmentA || !hit.segmentB) {
        HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
        if (dc) {
            // The plan's device context is put back to plain drawing before the message box comes
            // up.
            SetROP2(dc, R2_COPYPEN);
            ReleaseDC(gPlanWindow, dc);
        }
        ShowToolMessage(door ? (plan ? "Please click-and-drag on a wall section to place this "
                                       "door."
                                     : "Please click-and-drag on the bottom base of a wall "
                                       "section to place this door.")
                             : (plan ? "Please click-and-drag on a wall section to place this "
                                       "window."
                                     : "Please click-and-drag on the bottom base of a wall "
                                       "section to place this window."));
        return nullptr;
    }
    DesignObject* wall = hit.object;
    // A hit on something other than a wall is explained for a door only; the window tool ends
    // without a message.
    if (wall->kind != kKindWall) {
        if (door)
            ShowToolMessage(plan ? "Please click-and-drag on a wall section to place this door."
                                 : "Please click-and-drag on the bottom base of a wall section "
                                   "to place the door.");
        return nullptr;
    }
    if (settings->viewKind != 2) return nullptr;
    float start = 0.0f, end = 0.0f;
    const float length = SectionLength(0, 0, hit.segmentA, hit.segmentB, &start, &end);
    // The opening must fit with one margin to spare. On a section of 40, a width of 36 is refused
    // because 40 - 5 = 35 is less than 36, while a width of 35 passes.
    if (length - kSectionMargin < size[0]) {
        ShowToolMessage(door ? "The wall section is not wide enough for this door.  Please "
                               "click-and-drag on a longer wall section to place this door."
                             : "The wall section is not wide enough for this window.  Please "
                               "click-and-drag on a longer wall section to place this window.");
        return nullptr;
    }
    float e1[2] = { 0.0f, 0.0f }, e2[2] = { 0.0f, 0.0f };
    // Blocks until the mouse button is released and leaves the chosen ends in e1 and e2, each as x
    // and z. The result is not looked at, because a press without a drag also places the opening,
    // centred as near the press as the section allows.
    FitOpeningOnSection(wall, hit.segmentA, hit.segmentB, size, length, 0.0f, length, hit.x,
                        hit.y, e1, e2, 0, 0, kind, nullptr, nullptr, nullptr);

    uint8_t side = 0;
    const int16_t style = door ? settings->doorStyle : settings->windowStyle;
    // For a garage door the side comes from the wall's interior, which is only asked for when the
    // wall's outline has more than two points. Other doors start with side 0, and PickDoorSwing
    // may later replace it.
    if (door && style == kDoorGarage && CountOutlinePoints(wall) > 2)
        side = FindInteriorSide(wall) >= 1 ? 1 : 0;
    if (!door) side = gWindowFlipH ? 1 : 0;

    const uint16_t* pen = door ? settings->doorColor : settings->windowColor;
    const uint16_t none[3] = { 65535, 65535, 65535 };
    FloorLayer* floor = gCurrentDesign->workingFloor;
    DesignObject* object = CreateDesignObject(kind, 0, 1, pen, none, 1.0f, 6, 0, nullptr,
                                              nullptr, nullptr, nullptr, floor, nullptr);
    // Nothing has been attached to the wall yet, so leaving here needs no undoing.
    if (!object) return nullptr;
    object->planMask = kPlanFloor;
    // An opening in a wall of the layout sheet belongs to the sheet with its
    // wall, and is shown where the wall is: otherwise it could not be seen,
    // picked, slid or kept by undo.
    if (wall->identifier == kLayoutSheetIdentifier) {
        object->identifier = kLayoutSheetIdentifier;
        object->planMask |= wall->planMask;
    }
    object->material = door ? gDoorFinishMaterial : gWindowFinishMaterial;
    object->contourCount = 1;
    AppendAttachment(wall, object);
    // The order matters: e1 becomes the first segment and e2 the next one. PickDoorSwing and
    // SlideDoorOrWindow read the two ends through firstSegment and its next.
    for (const float* e : { e1, e2 }) {
        ObjectSegment* s = NewObjectSegment(kSegmentPoint, 0, 0, 0, 0, 0, e[0], 0.0f, e[1], 0, 0,
                                            0, 0, 0, 0, object);
        if (s) AppendSegment(s, object);
    }
    // The count and the bounds are taken from the segments, so they come after both ends have been
    // appended.
    object->segmentCount = CountOutlinePoints(object);
    UpdateObjectBounds(object);
    ApplySelectionAllLayers(gCurrentDesign->firstLayer, (SelectionMode)2, 0);
    SetObjectSelected(object, (SelectionMode)1, 0);
    InvalidatePlanView();

    DoorWindowType* record = AllocateDoorWindowRecord();
    // Without a record the object stays on the wall with its two points but no model is built.
    // PlaceDoorOnWall tests kindData for this case before it reads the style.
    if (record) {
        const float* a = hit.segmentA->point;
        record->kind = kind;
        record->style = style;
        record->startSegment = hit.segmentA;
        record->endSegment = hit.segmentB;
        // Offsets run along the section from its first segment. With e1 at 50, a width of 36 and a
        // section of 200, the centre lies at 50 + 18 = 68 and endOffset is 200 - 68 = 132.
        record->centreOffset = PlanDistance2(a, e1[0], e1[1]) + size[0] / 2.0f;
        record->endOffset = PlanDistance(a, hit.segmentB->point) - record->centreOffset;
        record->width = size[0];
        record->height = size[1];
        // A door's size array has only two floats, width and height. The third is read for windows
        // alone, and reading it for a door would run past the end of the array.
        record->elevation = door ? 0.0f : size[2];
        record->flipped = side;
        // For a window this holds the vertical flip as 0 or 1. A door starts at 0 and gets its
        // flags from PickDoorSwing once a swing is accepted.
        record->swingFlags = door ? 0 : (gWindowFlipV ? 1 : 0);
        // The defaults come from the design's settings, which a file may
        // have carried in from anywhere: the grille keeps the dialog's range.
        record->verticalBars = door ? 1 : HeldGrilleCount(settings->windowGrilleColumns);
        record->horizontalBars = door ? 0 : HeldGrilleCount(settings->windowGrilleRows);
        record->trimWidth = door ? settings->doorTrimWidth : settings->windowTrimWidth;
        // The record is linked only when its fields are filled in, and the model is rebuilt after
        // that.
        object->kindData = record;
        RebuildDoorWindowModel(object);
    }
    return object;
}

}  // namespace

// ---- the opening along its section ------------------------------------------------

void ComputeOpeningEnds(ObjectSegment* first, ObjectSegment* second, const float* size, float,
                        float start, float end, float cursorX, float cursorZ, float* firstEnd,
                        float* secondEnd, uint8_t keepFirst, uint8_t keepSecond)
{
    // Centres the opening on the cursor's distance from the first segment, pushes it back inside
    // the margins and turns the two distances into plan points. An end marked as kept is not
    // written but read, so the caller must have filled it in beforehand.
    if (!first || !second || !size || !firstEnd || !secondEnd) return;
    const float* a = first->point;
    const float angle = Direction(a[0], a[2], second->point[0], second->point[2]);
    const float w = size[0];
    const float d = PlanDistance2(a, cursorX, cursorZ);
    float left = d - w / 2.0f, right = d + w / 2.0f;
    // With a width of 36 between 0 and 200, a cursor at 10 gives left = -8, which becomes 5 with
    // right = 41. A cursor at 190 gives right = 208, which becomes 195 with left = 159. The
    // negated test also sends a value that is not a number to the start.
    if (!(left > start + kSectionMargin)) {
        left = start + kSectionMargin;
        right = left + w;
    } else if (right >= end - kSectionMargin) {
        right = end - kSectionMargin;
        left = right - w;
    }
    float du = 0.0f, dv = 0.0f;
    if (!keepFirst) {
        if (keepSecond) {
            // Adding half the width back makes this end follow the cursor itself instead of lying
            // half a width before it. If the kept end is at 100 and the cursor at 90, only 10
            // would remain, so the end is held at 100 - 18 = 82.
            left += w / 2.0f;
            const float farEnd = PlanDistance2(a, secondEnd[0], secondEnd[1]);
            if (farEnd - left < kNarrowestOpening) left = farEnd - kNarrowestOpening;
        }
        PolarOffset(angle, left, &du, &dv);
        firstEnd[0] = a[0] + du;
        firstEnd[1] = a[2] + dv;
    }
    if (!keepSecond) {
        if (keepFirst) {
            // The mirror case: the second end follows the cursor and stops 18 units beyond the
            // kept first end, so the two ends cannot cross.
            right -= w / 2.0f;
            const float nearEnd = PlanDistance2(a, firstEnd[0], firstEnd[1]);
            if (right - nearEnd < kNarrowestOpening) right = nearEnd + kNarrowestOpening;
        }
        PolarOffset(angle, right, &du, &dv);
        secondEnd[0] = a[0] + du;
        secondEnd[1] = a[2] + dv;
    }
}

// Saves both snap spacings and sets them to 1 for the lifetime of this object; the destructor puts
// them back. The settings must outlive it, and null settings make both steps do nothing.
FineSnapGrid::FineSnapGrid(DesignSettings* settings) : settings_(settings)
{
    if (!settings_) return;
    spacingX_ = settings_->snapSpacingX;
    spacingZ_ = settings_->snapSpacingZ;
    settings_->snapSpacingX = settings_->snapSpacingZ = 1.0f;
}

FineSnapGrid::~FineSnapGrid()
{
    if (!settings_) return;
    settings_->snapSpacingX = spacingX_;
    settings_->snapSpacingZ = spacingZ_;
}

// Runs the drag from press to release and leaves the ends in firstEnd and secondEnd. The result is
// 1 when the last pointer position read differs from the press, and 0 when it does not or when
// something needed is null. The ends are also computed for an unmoved press.
int FitOpeningOnSection(DesignObject* wall, ObjectSegment* first, ObjectSegment* second,
                        const float* size, float length, float start, float end, int pressX,
                        int pressY, float* firstEnd, float* secondEnd, uint8_t keepFirst,
                        uint8_t keepSecond, int16_t mode, const HitRecord* slide,
                        const DoorWindowType* placement, DesignObject* moving)
{
    (void)length;
    if (!wall || !first || !second || !size || !gCurrentDesign || !gPlanWindow || !firstEnd
        || !secondEnd || !gCurrentDesign->settings || !gCurrentDesign->workingFloor)
        return 0;
    DesignSettings* settings = gCurrentDesign->settings;
    const float floorHeight = DesignToPageLength(gCurrentDesign->workingFloor->height, settings, 0);

    HDC dc = GetDC(gPlanWindow);
    if (!dc) return 0;
    // The opening slides by whole inches whatever the snap grid; the grid
    // shown stays as it is.
    const FineSnapGrid fine(settings);
    HPEN thick = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HPEN thin = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, thick);
    const int oldMode = SetROP2(dc, R2_NOTXORPEN);

    // Sliding keeps the grabbed point at its distance from the cursor.
    int dx = 0, dy = 0;
    if (slide && placement) {
        // Picks the point that is really being dragged: the centre for a slide, or the end that is
        // not kept for a resize. With the centre at 100 and a width of 36, keepFirst drags the
        // second end at 118 and keepSecond the first end at 82.
        float along = placement->centreOffset;
        if (keepFirst) along += placement->width / 2.0f;
        else if (keepSecond) along -= placement->width / 2.0f;
        const float angle = Direction(first->point[0], first->point[2], second->point[0],
                                      second->point[2]);
        float du = 0.0f, dv = 0.0f;
        PolarOffset(angle, along, &du, &dv);
        float vx = first->point[0] + du, vy = first->point[1], vz = first->point[2] + dv;
        TransformPointToView(&vx, &vy, &vz, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                             gViewTurnSin, gViewEye[0], gViewEye[1], gViewEye[2], 1);
        // The difference is taken in view units, where the press was measured. If the dragged
        // point is drawn 3 units left of the press, dx is -3 and is added to each later cursor
        // position, so the opening does not jump at the start.
        dx = (int)std::lround(vx) - pressX;
        dy = (int)std::lround(vy) - pressY;
    }
    float point[3] = { 0.0f, 0.0f, 0.0f };
    InputPoint(pressX + dx, pressY + dy, point);
    ComputeOpeningEnds(first, second, size, 0.0f, start, end, point[0], point[2], firstEnd,
                       secondEnd, keepFirst, keepSecond);
    DrawOpeningFeedback(dc, wall, first, second, firstEnd, secondEnd, floorHeight, mode, thick,
                        thin, dotted, moving);

    const int viewMode = CurrentViewMode();
    // Whether the opening moved is told against the press point: a pointer
    // that went on before the loop began has still moved it.
    const POINT entry = { pressX, pressY };
    POINT last = entry;
    float previous[3] = { point[0], point[1], point[2] };
    while (MouseButtonsDown()) {
        POINT cursor = { 0, 0 };
        CursorInPlanUnits(&cursor);
        // Kept before the slide correction is added, because the result compares it with the
        // uncorrected press point.
        last = cursor;
        if (slide) {
            cursor.x += dx;
            // In an elevation the cursor's height is held at that of the press, so only sideways
            // movement slides the opening.
            cursor.y = IsElevationMode(viewMode) ? pressY : cursor.y + dy;
        }
        InputPoint(cursor.x, cursor.y, point);
        // An elevation's input point need not lie on the section, so it is carried along one plan
        // axis until it meets the section's line: along x for modes up to kViewRight, along z for
        // the rest.
        if (slide && IsElevationMode(viewMode)) {
            float x = kNoIntersection, z = kNoIntersection;
            if (viewMode <= kViewRight)
                IntersectLinesRounded(first->point[0], first->point[2], second->point[0],
                                      second->point[2], point[0] - 100.0f, point[2],
                                      point[0] + 100.0f, point[2], &x, &z);
            else
                IntersectLinesRounded(first->point[0], first->point[2], second->point[0],
                                      second->point[2], point[0], point[2] - 100.0f, point[0],
                                      point[2] + 100.0f, &x, &z);
            point[0] = std::round(x);
            point[2] = std::round(z);
        }
        if (point[0] == previous[0] && point[2] == previous[2]) {
            // With no change there is nothing to redraw. The wait of up to 10 milliseconds, cut
            // short by input, keeps the loop from using the processor without pause.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        // Erases the old feedback, and so must come before ComputeOpeningEnds overwrites the ends
        // it was drawn with.
        DrawOpeningFeedback(dc, wall, first, second, firstEnd, secondEnd, floorHeight, mode,
                            thick, thin, dotted, moving);
        ComputeOpeningEnds(first, second, size, 0.0f, start, end, point[0], point[2], firstEnd,
                           secondEnd, keepFirst, keepSecond);
        DrawOpeningFeedback(dc, wall, first, second, firstEnd, secondEnd, floorHeight, mode,
                            thick, thin, dotted, moving);
        previous[0] = point[0];
        previous[2] = point[2];
    }
    // Takes the last feedback off the plan; the ends themselves stay with the caller.
    DrawOpeningFeedback(dc, wall, first, second, firstEnd, secondEnd, floorHeight, mode, thick,
                        thin, dotted, moving);
    // The old pen goes back before the three pens are deleted, since a pen must not be deleted
    // while it is selected into a device context.
    SelectObject(dc, oldPen);
    SetROP2(dc, oldMode);
    ReleaseDC(gPlanWindow, dc);
    DeleteObject(thick);
    DeleteObject(thin);
    DeleteObject(dotted);
    return last.x != entry.x || last.y != entry.y ? 1 : 0;
}

// ---- the door swing -------------------------------------------------------------------

float DrawOpeningRubberBand(float hingeX, float hingeZ, float farX, float farZ, float cursorX,
                            float cursorZ, float startAngle, float radius, int16_t)
{
    // Draws the door's closed line, its swung line and the arc between them, and returns the sweep
    // in degrees. The shift flag chooses the direction: with it the sweep lies from 0 up to 360,
    // without it from -360 up to 0.
    if (!HaveSettings() || !gPlanWindow) return 0.0f;
    const DesignSettings* settings = gCurrentDesign->settings;
    float c = Direction(hingeX, hingeZ, cursorX, cursorZ);
    float s = startAngle * kDegreesPerRadian;
    while (s < 0.0f) s += 360.0f;
    while (s >= 360.0f) s -= 360.0f;
    const float endX = std::round(hingeX + std::cos(c) * radius);
    // The sine is subtracted, so a positive angle leads towards smaller z.
    const float endZ = std::round(hingeZ - std::sin(c) * radius);
    float sr = s / kDegreesPerRadian;
    // Both angles are brought to between -pi and pi, so their difference stays within one turn and
    // a single addition of 360 is enough. With the start at 0 and the cursor at 90 degrees, the
    // sweep is 90 with the flag and 90 - 360 = -270 without it.
    if (c > 3.1415927f) c -= kTwoPi;
    if (sr > 3.1415927f) sr -= kTwoPi;
    float sweep = (c - sr) * kDegreesPerRadian;
    if (sweep < 0.0f) sweep += 360.0f;
    if (!(gToolInput.modifierFlags & kModifierShift)) sweep -= 360.0f;

    HDC dc = GetDC(gPlanWindow);
    // The sweep is already known here, so the caller can still judge the swing when nothing can be
    // drawn.
    if (!dc) return sweep;
    // The bounds of the full circle about the hinge, with the z value before the x value in each
    // corner.
    ShapeRect shape = { hingeZ - radius, hingeX - radius, hingeZ + radius, hingeX + radius };
    int32_t count = 0;
    float points[3 * 400], in[3 * 400], out[3 * 400];
    const int16_t plane = settings->viewKind >= 1 && settings->viewKind <= 3 ? settings->viewKind
                                                                               : 2;
    // Only plane 2 gets the arc; the two straight lines below are drawn for every plane.
    if (plane == 2)
        ShapeToPolygonPoints(dc, &shape, s, sweep, plane, 0.0f, points, in, out, 1, &count, 0,
                             15.0f);
    const uint8_t perspective = gViewPerspective;
    float x1 = hingeX, y1 = 0.0f, z1 = hingeZ, x2 = endX, y2 = 0.0f, z2 = endZ;
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, perspective);
    MoveToEx(dc, (int)std::lround(x1), (int)std::lround(y1), nullptr);
    LineTo(dc, (int)std::lround(x2), (int)std::lround(y2));
    x1 = hingeX, y1 = 0.0f, z1 = hingeZ, x2 = farX, y2 = 0.0f, z2 = farZ;
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, perspective);
    MoveToEx(dc, (int)std::lround(x1), (int)std::lround(y1), nullptr);
    LineTo(dc, (int)std::lround(x2), (int)std::lround(y2));
    ReleaseDC(gPlanWindow, dc);
    return sweep;
}

bool DoorSwingIsAccepted(float degrees)
{
    // Rounded to the nearest whole degree by its size, so that a swing one
    // way is taken or refused exactly as the same swing the other way.
    const double size = std::trunc(std::fabs((double)degrees) + 0.5);
    return size >= 3.0 && size <= 180.0;
}

// Follows the pointer until a left click and then writes hinge side, flags and angle to the
// record. If the loop ends otherwise or the swing is refused, the record keeps what it had.
void PickDoorSwing(DesignObject* door)
{
    if (!door || !HaveSettings() || !gPlanWindow) return;
    DoorWindowType* record = (DoorWindowType*)door->kindData;
    ObjectSegment* s1 = door->firstSegment;
    ObjectSegment* s2 = s1 ? s1->next : nullptr;
    if (!record || !s2) return;
    SetCursor(LoadCursor(nullptr, IDC_CROSS));
    const float* p1 = s1->point;
    const float* p2 = s2->point;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    // DrawOpeningRubberBand fetches its own device context and sets no drawing mode, so its
    // erasing by redrawing rests on the mode set here.
    const int oldMode = SetROP2(dc, R2_NOTXORPEN);
    ReleaseDC(gPlanWindow, dc);

    // The hinge is the door end nearer the cursor.
    struct Swing {
        const float* hinge;
        const float* farEnd;
        uint8_t hingeFlag;
        float cursor[3];
        float drawn;
    } swing = {};
    auto choose = [&](const POINT& at) {
        ComputeInputPoint(at.x, at.y, &swing.cursor[0], &swing.cursor[1], &swing.cursor[2], 0,
                          nullptr, 1);
        // At equal distances the second end becomes the hinge. A hingeFlag of 1 stands for a hinge
        // at the first end.
        const bool nearFirst = PlanDistance2(p1, swing.cursor[0], swing.cursor[2])
            < PlanDistance2(p2, swing.cursor[0], swing.cursor[2]);
        swing.hinge = nearFirst ? p1 : p2;
        swing.farEnd = nearFirst ? p2 : p1;
        swing.hingeFlag = nearFirst ? 1 : 0;
    };
    auto draw = [&](const float* cursor) {
        const float start = Direction(swing.hinge[0], swing.hinge[2], swing.farEnd[0], swing.farEnd[2]);
        swing.drawn = DrawOpeningRubberBand(swing.hinge[0], swing.hinge[2], swing.farEnd[0],
                                            swing.farEnd[2], cursor[0], cursor[2], start,
                                            PlanDistance(swing.hinge, swing.farEnd), 0);
    };
    POINT cursor = { 0, 0 };
    CursorInPlanUnits(&cursor);
    choose(cursor);
    // The first drawing takes the door's far end as its cursor, so the leaf starts out closed.
    float shown[3] = { swing.farEnd[0], 0.0f, swing.farEnd[2] };
    draw(shown);
    POINT last = cursor;
    bool followed = false;
    // The swing follows a point: the old one erased, the plan scrolled
    // towards a point outside it, the hinge chosen again, the swing drawn
    // and its side taken from it.
    auto follow = [&](POINT at) {
        last = at;
        followed = true;
        // Erases with the old hinge and the old point, so it has to run before choose changes the
        // hinge and before shown is overwritten.
        draw(shown);
        HDC copy = GetDC(gPlanWindow);
        // The scroll runs in plain drawing mode. The inverting mode must be back before the next
        // swing is drawn, or drawing that one twice would not remove it.
        if (copy) SetROP2(copy, R2_COPYPEN);
        const bool scrolled = AutoScrollPlanView(gPlanWindow, at.x, at.y) != 0;
        if (copy) {
            SetROP2(copy, R2_NOTXORPEN);
            ReleaseDC(gPlanWindow, copy);
        }
        if (scrolled) {
            POINT client = { 0, 0 };
            GetCursorPos(&client);
            ScreenToClient(gPlanWindow, &client);
            // The posted move carries the pointer's present place in client pixels, so the window
            // gets a mouse move after a scroll even if the hand is still.
            PostMessageA(gPlanWindow, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
        }
        choose(at);
        // Remembers the point this swing is drawn with, as the next erasure needs exactly the same
        // one.
        memcpy(shown, swing.cursor, sizeof shown);
        draw(shown);
        const float f = swing.drawn;
        // Chooses the shorter way round. A sweep of -270 sets the shift flag and is drawn again as
        // 90; a sweep of 200 clears it and becomes -160.
        const int16_t side = ((f > -360.0f && f < -180.0f) || (f >= 0.0f && f <= 180.0f))
            ? kModifierShift : 0;
        if (side != gToolInput.modifierFlags) {
            // The rubber band reads the flags while drawing, so the old swing is erased before
            // they change and drawn anew afterwards.
            draw(shown);
            gToolInput.modifierFlags = side;
            draw(shown);
        }
    };
    bool accepted = false;
    for (;;) {
        MSG message = {};
        if (IsClickOrKeyPending(&message)) {
            if (message.message == WM_LBUTTONDOWN) {
                // The click counts where it was made, also when the pointer
                // went on before the loop took it (a quick move and click
                // while the swing is drawn) or got there before the swing
                // was first drawn: the point the message carries.
                const POINT at = PlanUnitsOfScreenPoint(message.pt);
                // Follows the click unless the swing already stands at that very point, so that
                // what is recorded belongs to the click.
                if (!followed || at.x != last.x || at.y != last.y) follow(at);
                accepted = true;
                break;
            }
            if (message.message == WM_QUIT) {
                // The quit message was taken from the queue here, so it is posted again for the
                // outer message loop. The swing is not accepted.
                PostQuitMessage((int)message.wParam);
                break;
            }
            continue;
        }
        CursorInPlanUnits(&cursor);
        if (cursor.x == last.x && cursor.y == last.y) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        follow(cursor);
    }
    // Removes the last swing while the inverting mode still holds; the old mode is restored only
    // after this.
    draw(shown);
    dc = GetDC(gPlanWindow);
    if (dc) {
        SetROP2(dc, oldMode);
        ReleaseDC(gPlanWindow, dc);
    }
    if (!accepted) return;
    if (!DoorSwingIsAccepted(swing.drawn)) return;
    record->flipped = swing.hingeFlag;
    record->swingFlags = gToolInput.modifierFlags;
    // The plain difference in radians between two directions that each lie in [0, 2 pi), so it can
    // be negative. With the far end at 0.5 and the click at 2.0 it is 1.5. The way round is kept
    // separately in swingFlags.
    record->swingAngle = Direction(swing.hinge[0], swing.hinge[2], shown[0], shown[2])
        - Direction(swing.hinge[0], swing.hinge[2], swing.farEnd[0], swing.farEnd[2]);
}

// ---- the tools ---------------------------------------------------------------------------

void PlaceDoorOnWall(float, float, float, int16_t phase, HitRecord hit, int16_t, const float* size)
{
    // Acts on phase 1 only, because that one call runs the whole drag and the swing after it.
    if (phase != 1 || !HaveSettings()) return;
    DesignObject* door = PlaceOpening(kKindDoor, hit, size);
    if (!door) return;
    DesignObject* wall = door->owner;
    if (door->kindData) {
        if (IsSwingingDoorStyle(((DoorWindowType*)door->kindData)->style)) {
            PickDoorSwing(door);
            // Runs after the swing has been picked, also when it was refused, and before the
            // wall's 3D is refreshed.
            FitWallAttachments(wall);
        }
        RefreshObject3D(wall);
    }
    InvalidatePlanView();
}

void PlaceWindowOnWall(float, float, float, int16_t phase, HitRecord hit, int16_t,
                       const float* size)
{
    if (phase != 1 || !HaveSettings()) return;
    DesignObject* window = PlaceOpening(kKindWindow, hit, size);
    if (!window) return;
    RefreshObject3D(window->owner);
    InvalidatePlanView();
}

void DoorToolHandler(float x, float y, float z, int16_t phase)
{
    if (!HaveSettings() || !gCurrentDesign->workingFloor) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    // Two floats are enough for a door, since PlaceOpening reads a third for windows only.
    const float size[2] = { DesignToPageLength(settings->doorWidth, settings, 0),
                            DesignToPageLength(settings->doorHeight, settings, 0) };
    PlaceDoorOnWall(x, y, z, phase, gHitRecord, gToolInput.modifierFlags, size);
    EndPlanGesture();
}

void WindowToolHandler(float x, float y, float z, int16_t phase)
{
    if (!HaveSettings() || !gCurrentDesign->workingFloor) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    float elevation = DesignToPageLength(settings->windowElevation, settings, 0);
    // A sill below the floor is raised to it before the elevation is handed on as the third size.
    if (elevation < 0.0f) elevation = 0.0f;
    const float size[3] = { DesignToPageLength(settings->windowWidth, settings, 0),
                            DesignToPageLength(settings->windowHeight, settings, 0), elevation };
    PlaceWindowOnWall(x, y, z, phase, gHitRecord, gToolInput.modifierFlags, size);
    EndPlanGesture();
}

// ---- the Select tool's slide -------------------------------------------------------

void SlideDoorOrWindow(float, float, int16_t)
{
    // Moves the whole opening when its edge was pressed, or one end when an end point was pressed.
    // All writing to the record and the points waits until the drag is over.
    if (!HaveSettings() || !gPlanWindow || !gHitRecord.object) return;
    HitRecord hit = gHitRecord;
    // The slide starts where the opening was pressed, not where the pointer
    // is by the time it begins: the grabbed point keeps its distance to the
    // cursor over the whole way.
    const POINT cursor = { hit.x, hit.y };
    DesignObject* object = hit.object;
    if (object->kind != kKindDoor && object->kind != kKindWindow) return;
    DoorWindowType* placement = (DoorWindowType*)object->kindData;
    DesignObject* wall = object->owner;
    if (!placement || !placement->startSegment || !placement->endSegment || !wall) return;
    ObjectSegment* p1 = object->firstSegment;
    ObjectSegment* p2 = p1 ? p1->next : nullptr;
    float e1[2] = { 0.0f, 0.0f }, e2[2] = { 0.0f, 0.0f };
    uint8_t keepFirst = 0, keepSecond = 0;
    if (hit.pointHit && hit.segmentA && p2) {
        // A resize needs the present ends beforehand, because ComputeOpeningEnds reads the kept
        // one and leaves it as it is. Pressing the first point keeps the second end, and pressing
        // the other keeps the first.
        e1[0] = p1->point[0];
        e1[1] = p1->point[2];
        e2[0] = p2->point[0];
        e2[1] = p2->point[2];
        if (hit.segmentA == p1) keepSecond = 1;
        else keepFirst = 1;
    }
    const bool edge = hit.edgeHit && hit.segmentA && hit.segmentB;
    const bool vertex = hit.pointHit && hit.segmentA;
    if (!edge && !vertex) return;
    float start = 0.0f, end = 0.0f;
    const float length = SectionLength(0, 0, placement->startSegment, placement->endSegment,
                                       &start, &end);
    float width = placement->width;
    const float size[2] = { width, placement->height };
    if (keepFirst || keepSecond) {
        // The limits are widened by half the width because ComputeOpeningEnds tests a full opening
        // centred on the cursor. For 0 to 200 and a width of 36 they become -18 to 218, which lets
        // the dragged end itself run from 5 to 195.
        start -= width / 2.0f;
        end += width / 2.0f;
    }
    // A drag that ends where it was pressed leaves record, points and model untouched.
    if (!FitOpeningOnSection(wall, placement->startSegment, placement->endSegment, size, length,
                             start, end, cursor.x, cursor.y, e1, e2, keepFirst, keepSecond,
                             object->kind, &hit, placement, object))
        return;
    // A slide keeps its width; a resize takes the new one from the ends. With the ends at 60 and
    // 100 on a section of 200, the width is 40, the centre offset 80 and the end offset 120.
    if (keepFirst || keepSecond) width = std::hypot(e2[0] - e1[0], e2[1] - e1[1]);
    placement->width = width;
    const float* a = placement->startSegment->point;
    placement->centreOffset = PlanDistance2(a, e1[0], e1[1]) + width / 2.0f;
    placement->endOffset = PlanDistance(a, placement->endSegment->point) - placement->centreOffset;
    if (!p2) return;
    // Only x and z are written, so the points keep their height. The bounds, the opening's model
    // and the wall's 3D follow in that order, since each is to be made from the new position.
    p1->point[0] = e1[0];
    p1->point[2] = e1[1];
    p2->point[0] = e2[0];
    p2->point[2] = e2[1];
    UpdateObjectBounds(object);
    RebuildDoorWindowModel(object);
    RefreshObject3D(wall);
    InvalidatePlanView();
    ApplySelectionAllLayers(gCurrentDesign->firstLayer, (SelectionMode)2, 1);
    SetObjectSelected(object, (SelectionMode)1, 1);
}
