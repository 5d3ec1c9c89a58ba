// Custom component doors, windows and skylights: loading a component file
// into the record's part lists, and building the model from those parts,
// scaled to the opening, stood in the wall and swung on its hinge.
#include "openings/openings.h"
#include "ui/ui.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "plan/plan.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Builds the model of a custom door or window from the frame, pane and outline parts held in its
// record, and measures outlines for doors, windows and roof openings. BuildCustomDoorWindow takes
// the scale from the outline's extent, then appends frames, panes and wall cuts to the model. It
// works on copies, so the record's parts can be used again for the next build. The transforms run
// in a fixed order: scale in the front view, turn to the wall, move to the opening's centre, then
// swing frames and panes about the hinge. The helpers briefly change shared design settings and
// put them back.
FloorLayer* gAttachDefLayer = nullptr;
uint8_t gLoadingAttachment = 0;

namespace {

// Added to half the wall thickness, so that the cut outlines stand clear of the wall faces.
const float kOpeningFaceClearance = 2.1f;
// Frames stand this far in front of the wall's centre plane before they turn.
const float kFrameStandOff = 0.1f;
// Panes whose third per-kind value is this are glass.
const float kGlassPaneMarker = 4.0f;

// The texture pair of an object: the last of its ten texture values.
void CopyTexturePair(DesignObject* to, int first, const DesignObject* from)
{
    to->percent[first] = from->percent[8];
    to->percent[first + 1] = from->percent[9];
}

// Scales the object's points by (sx, sy) about the origin in the front view
// pair (x, y).
void ScaleInFrontView(DesignSettings* settings, DesignObject* object, float sx, float sy)
{
    // The resize acts on selected points, so the whole object is selected first.
    SetObjectSelected(object, 1, 0);
    TransformRecord resize = {};
    resize.scale[0] = sx;
    resize.scale[1] = sy;
    resize.scale[2] = 1.0f;
    int16_t viewKind = settings->viewKind;
    // The view kind decides which axes the resize works in. It belongs to the shared settings, so
    // the value in use is restored afterwards.
    settings->viewKind = 1;
    ResizeSelectedSegments(object, &resize);
    settings->viewKind = viewKind;
}

// Turns the object's selected points in the plan by `angle` about (cx, cz).
void TurnInPlan(DesignSettings* settings, DesignObject* object, float angle, float cx, float cz)
{
    SetObjectSelected(object, 1, 0);
    TransformRecord turn = {};
    turn.angle = angle;
    turn.centre[0] = cx;
    turn.centre[2] = cz;
    int16_t viewKind = settings->viewKind;
    // View kind 2 makes the rotation act in the plan, on x and z; like the resize, it is switched
    // for this call alone.
    settings->viewKind = 2;
    RotateSelectedSegments(object, &turn);
    settings->viewKind = viewKind;
}

// Call this once the points are final, since moving them later would leave the bounds and texture
// coordinates stale.
void MeasureAndTexture(DesignObject* object)
{
    UpdateObjectBounds(object);
    ComputePlanarTextureCoords(object);
    ComputePathTextureCoords(object);
}

// The frame of a custom model: laid flat, given the thickness of its line
// width, stood up 0.1 before the wall's centre plane, scaled, turned to the
// wall, placed and swung about the hinge.
DesignObject* BuildCustomFrame(DesignObject* part, DesignObject* owner, DesignSettings* settings,
                               float sx, float sy, float a, OpeningPoint centre, float base,
                               OpeningPoint hinge, float swing)
{
    DesignObject* copy = CopyPart(part, owner, true);
    if (!copy) return nullptr;
    // The front view's y moves into z so that the path lies in the plan while it is offset. The
    // part's own z is dropped, so frame parts are taken as flat.
    for (ObjectSegment* s = copy->firstSegment; s; s = s->next) {
        float* triples[4] = { s->point, s->inTangent, s->outTangent, s->extra };
        for (float* t : triples) {
            t[2] = t[1];
            t[1] = 0.0f;
        }
    }
    FlattenWithShapeSteps(settings, copy);
    // The offset paths are made with alignment 0, and the part's own alignment is put on the
    // finished frame.
    int32_t alignment = copy->alignment;
    copy->alignment = 0;
    DesignObject* frame = CreateAlignedOffsetPaths(copy, PageToDesignLength(copy->lineWidth,
                                                                           settings, 0), 0);
    if (!frame) return nullptr;
    frame->alignment = alignment;
    frame->owner = owner;
    frame->floor = owner->floor;
    CopyTexturePair(frame, 0, owner);
    CopyTexturePair(frame, 8, owner);
    // Undoes the laying flat: z goes back to y. Tangents and the extra triple get a zero z, while
    // the points get the stand-off.
    for (ObjectSegment* s = frame->firstSegment; s; s = s->next) {
        float* triples[4] = { s->point, s->inTangent, s->outTangent, s->extra };
        for (float* t : triples) {
            t[1] = t[2];
            t[2] = 0.0f;
        }
        s->point[2] = kFrameStandOff;
    }
    TakeOwnerSurfaces(frame, owner);
    // Scaling has to happen here, while the frame still faces front and is centred on the origin's
    // axes; after the turn x would no longer be its width.
    ScaleInFrontView(settings, frame, sx, sy);
    for (ObjectSegment* s = frame->firstSegment; s; s = s->next) {
        // The turn is about the origin and so precedes the move; the swing is about the hinge,
        // given in plan coordinates, and so follows it.
        RotatePointAbout(&s->point[0], &s->point[2], 0.0f, 0.0f, a);
        s->point[0] += centre.x;
        s->point[1] -= base;
        s->point[2] += centre.z;
        RotatePointAbout(&s->point[0], &s->point[2], hinge.x, hinge.z, swing);
    }
    MeasureAndTexture(frame);
    return frame;
}

}  // namespace

// Returns null when the duplicate fails, so callers must test the result. The copy is given its
// owner and floor but is not put in a list; that is left to the caller.
DesignObject* CopyPart(DesignObject* part, DesignObject* owner, bool ownerTexture)
{
    const float origin[2] = { 0.0f, 0.0f };
    DesignObject* copy = DuplicateObject(part, nullptr, nullptr, origin, 0, kDuplicateCopy);
    if (!copy) return nullptr;
    copy->owner = owner;
    copy->floor = owner->floor;
    // Both the first and the last texture pair are overwritten with the owner's last pair; without
    // the flag the part keeps its own.
    if (ownerTexture) {
        CopyTexturePair(copy, 0, owner);
        CopyTexturePair(copy, 8, owner);
    }
    return copy;
}

// Either output may be null. Both are zeroed first, so a record without outlines reports 0, which
// the model builder reads as a cue not to scale.
void MeasureChildrenExtent(const DoorWindowType* record, float* width, float* height)
{
    if (width) *width = 0.0f;
    if (height) *height = 0.0f;
    if (!record || !record->outlineParts) return;
    float box[6];
    SetEmptyBox3D(box);
    for (DesignObject* part = record->outlineParts; part; part = part->next)
        MeasureObject3D(part, 0, box, 0);
    if (width) *width = box[kWorldMaxX] - box[kWorldMinX];
    if (height) *height = box[kWorldMaxY] - box[kWorldMinY];
}

// The roof counterpart measures in the plan, with depth along z. A caller's box is reset before
// use and holds the combined extent afterwards, or stays empty when there are no outlines.
void MeasureChildObjectsExtent(const RoofOpeningType* record, float* width, float* depth,
                               float* box)
{
    if (width) *width = 0.0f;
    if (depth) *depth = 0.0f;
    float own[6];
    float* measured = box ? box : own;
    SetEmptyBox3D(measured);
    if (!record || !record->outlineSources) return;
    for (DesignObject* part = record->outlineSources; part; part = part->next)
        MeasureObject3D(part, 0, measured, 0);
    if (width) *width = measured[kWorldMaxX] - measured[kWorldMinX];
    if (depth) *depth = measured[kWorldMaxZ] - measured[kWorldMinZ];
}

void BuildCustomDoorWindow(DesignObject* object)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, true)) return;
    DoorWindowType* record = c.record;
    DesignSettings* settings = c.settings;
    // The old model goes first, so a part that cannot be copied is simply absent from the new one.
    FreeModelChain(record);

    OpeningPoint p1 = { c.p1->point[0], c.p1->point[1], c.p1->point[2] };
    OpeningPoint p2 = { c.p2->point[0], c.p2->point[1], c.p2->point[2] };
    float d = 0.0f;
    float a = DistanceAndAngle(p1.x, p1.z, p2.x, p2.z, &d);
    OpeningPoint centre = OffsetAlong(p1, a, d / 2.0f);
    float off = c.wallThickness / 2.0f + kOpeningFaceClearance;
    // The hinge is the second point, or the first when flipped, as for the built-in leaves.
    OpeningPoint hinge = record->flipped ? p1 : p2;
    // The scale is opening size over outline size: an outline 30 wide in an opening 90 wide gives
    // sx = 3. Width and height scale independently, so proportions may change.
    float w0 = 0.0f, h0 = 0.0f;
    MeasureChildrenExtent(record, &w0, &h0);
    // Parts without an outline, or an outline without extent, keep their size.
    float sx = w0 > 0.0f ? record->width / w0 : 1.0f;
    float sy = h0 > 0.0f ? record->height / h0 : 1.0f;

    for (DesignObject* part = record->frameParts; part; part = part->next) {
        DesignObject* frame = BuildCustomFrame(part, object, settings, sx, sy, a, centre, c.base,
                                               hinge, record->swingAngle);
        if (frame) AppendToModel(record, frame);
    }

    // The depth range is read from the record's parts before any copy is changed, so each pane is
    // judged against the same limits.
    float lo = record->paneParts ? record->paneParts->dims[3] : 0.0f;
    float hi = lo;
    for (DesignObject* pane = record->paneParts; pane; pane = pane->next) {
        if (pane->dims[3] < lo) lo = pane->dims[3];
        if (pane->dims[3] > hi) hi = pane->dims[3];
    }
    // Depths of 2, 4 and 6 become 0.9, 0.95 and 1.0, which keeps the panes in their order.
    for (DesignObject* part = record->paneParts; part; part = part->next) {
        DesignObject* pane = CopyPart(part, object, true);
        if (!pane) continue;
        // The panes' depths spread over 0.9 to 1.0; equal depths all take 1.0.
        pane->dims[3] = hi > lo ? ((pane->dims[3] - hi) / (hi - lo)) * 0.1f + 1.0f : 1.0f;
        ScaleInFrontView(settings, pane, sx, sy);
        // This turn lines the pane up with the wall and must be about the origin, because the pane
        // has not been moved yet.
        TurnInPlan(settings, pane, a, 0.0f, 0.0f);
        for (ObjectSegment* s = pane->firstSegment; s; s = s->next) {
            s->point[0] += centre.x;
            s->point[1] -= c.base;
            s->point[2] += centre.z;
        }
        // Glass does not take the owner's surfaces: its points get material 0 and colour -1, with
        // the owner's last texture pair on both sides.
        if (pane->dims[2] == kGlassPaneMarker) {
            pane->kind = kPieceGlass;
            for (ObjectSegment* s = pane->firstSegment; s; s = s->next) {
                s->materialA = 0;
                s->materialB = 0;
                for (int k = 0; k < 3; k++) {
                    s->colorA[k] = -1;
                    s->colorB[k] = -1;
                }
                for (int k = 0; k < 2; k++) {
                    s->percentA[k] = object->percent[8 + k];
                    s->percentB[k] = object->percent[8 + k];
                }
            }
        } else {
            TakeOwnerSurfaces(pane, object);
        }
        // The swing waits until the pane stands in the opening, because the hinge is a point of
        // the placed opening.
        TurnInPlan(settings, pane, record->swingAngle, hinge.x, hinge.z);
        MeasureAndTexture(pane);
        AppendToModel(record, pane);
    }

    // The cut through the wall, once on each face; it does not swing.
    for (float side : { -1.0f, 1.0f }) {
        for (DesignObject* part = record->outlineParts; part; part = part->next) {
            DesignObject* outline = CopyPart(part, object, false);
            if (!outline) continue;
            // The cut is flattened before its points are moved, so the loop below handles points
            // alone and no tangents.
            FlattenWithShapeSteps(settings, outline);
            outline->contourCount = 1;
            outline->kind = kPieceOpening;
            outline->closed = 1;
            outline->faceFlag = 1;
            ScaleInFrontView(settings, outline, sx, sy);
            for (ObjectSegment* s = outline->firstSegment; s; s = s->next) {
                // Shifting z before the turn makes the offset square to the wall. For a wall 10
                // thick, off is 7.1 and the two outlines stand 8.1 either side of the centre
                // plane.
                s->point[2] += side * (off + 1.0f);
                RotatePointAbout(&s->point[0], &s->point[2], 0.0f, 0.0f, a);
                s->point[0] += centre.x;
                s->point[1] -= c.base;
                s->point[2] += centre.z;
            }
            UpdateObjectBounds(outline);
            AppendToModel(record, outline);
        }
    }
}

// Flattens curves with the design's own step count for custom openings, lent to the general
// setting for the one call.
void FlattenWithShapeSteps(DesignSettings* settings, DesignObject* object)
{
    if (!settings || !object) return;
    int16_t steps = settings->curveSteps;
    int32_t shapeSteps = settings->customOpeningValues[0];
    // Values from 1 to 32766 are used; anything else keeps the general step count, which also
    // prevents overflow in the 16-bit field. So 12 gives 12 steps, while 0 or 40000 changes
    // nothing.
    settings->curveSteps = (int16_t)(shapeSteps > 0 && shapeSteps < 32767 ? shapeSteps : steps);
    FlattenCurvedSegments(object);
    settings->curveSteps = steps;
}
