// Selection: the selected, selectable and pinned flags of the segments, set
// on one segment, one object with its children, one floor or all floors;
// the tests over them; the selection of what a hit test found and of a
// marquee; and the drawing style and elevation merged over the selection.
// There is no list of selected objects: an object counts as selected when
// any of its segments (or, except for walls and decks, of its children) is.
#include "model/model.h"
#include "model/kind_records.h"
#include "ui/ui.h"

#include <windows.h>

#include <cmath>

namespace {

// While this tool is current, SelectHitEdge leaves objects that are picked only as a whole alone;
// edges of objects with pickable single points are still selected.
const int kResizeSegmentTool = 201;
// The starting text alignment command of the drawing style.
const int16_t kDefaultTextAlignCommand = 41;

// Kinds on which selection always works on the whole object.
const int16_t kWholeObjectKinds[] = { 2, 5, 8, 9, 14, 15, 28, 31, 102, 115, 125, 136, 145,
                                      200, 201, 1000 };
// Kinds that show a rotation handle while selected.
const int16_t kRotationHandleKinds[] = { kKindDoor, kKindWindow, kKindRoofPiece,
                                         kKindDeckSteps, kKindStaircase };
// Kinds whose single points a hit never selects.
const int16_t kNoPointHitKinds[] = { 200, 201, 302 };
// Wall attachments whose placement elevation merges into a wall's.
const int16_t kElevationAttachmentKinds[] = { kKindDoor, kKindWindow, kKindTubShowerSpa,
                                              kKindWallHungComponent };

// The array is taken by reference so that its length is deduced: a kind can be added to one of the
// tables above without a count to keep in step.
template <size_t N>
bool KindIn(int kind, const int16_t (&kinds)[N])
{
    for (int16_t k : kinds)
        if (k == kind) return true;
    return false;
}

// Codes 2 and 3 and the handle modes stand; any other code selects.
int8_t EffectiveMode(SelectionMode mode)
{
    // Codes 0, 1 and negative ones all become 1. Callers send codes above 3 to the handle mode
    // functions first, so after this call they deal with 1 (select), 2 (deselect) and 3 (toggle).
    return (mode <= 3 && mode != 2 && mode != 3) ? 1 : mode;
}

// These two kinds answer for their own points only: IsAnySegmentSelected and
// AreAllSegmentsSelected stop at them, so a selected child does not make its wall or deck count as
// selected.
bool IsWallOrDeck(const DesignObject* object)
{
    return object->kind == kKindWall || object->kind == kKindDeck;
}

// The visibility filter: an object of the shown plans that belongs to the
// layout sheet.
bool PassesFilter(const DesignObject* object, int32_t planMask)
{
    return IsObjectInPass(object, planMask) && object->identifier == kLayoutSheetIdentifier;
}

// A floor is visited only while it is both shown and editable.
bool IsVisited(const FloorLayer* floor)
{
    return floor && floor->shown && floor->editable;
}

void ToggleMark(ObjectSegment* segment)
{
    // The kind that decides the second argument comes from the owner, so a segment without one
    // gets no mark although its flags may have changed.
    if (!segment->owner) return;
    gModelHooks.toggleHandleMarks(segment, segment->owner->kind == kKindTextBox ? 0 : 1);
}

// Segment level: the segments of the object, then its children (all, or
// those that pass the filter).
void ApplySegmentSelectionTo(DesignObject* object, SelectionMode mode, uint8_t redraw,
                             bool filtered, int32_t planMask)
{
    // A value dimension's own points change without marks. Its children still get the caller's
    // `redraw`, not this reduced one.
    uint8_t effective = object->kind == kKindValueDimension ? 0 : redraw;
    bool handle = effective && KindIn(object->kind, kRotationHandleKinds);
    // The state from before the loop is kept because the handle is drawn only when the object goes
    // from unselected to selected or back. Moving one point of an already selected door in or out
    // of the selection, with another still selected, draws nothing.
    bool before = handle && IsAnySegmentSelected(object);
    for (ObjectSegment* s = object->firstSegment; s; s = s->next)
        SetSegmentSelected(s, mode, effective);
    // Compared before the children are visited, so only a change in the object's own segments can
    // trigger the handle here; each child makes the same comparison for itself.
    if (handle && IsAnySegmentSelected(object) != before) gModelHooks.drawRotationHandle(object);
    for (DesignObject* child = object->firstChild; child; child = child->next) {
        // A child that fails the filter is skipped together with everything below it.
        if (filtered && !PassesFilter(child, planMask)) continue;
        ApplySegmentSelectionTo(child, mode, redraw, filtered, planMask);
    }
}

void SelectObject(DesignObject* object, SelectionMode mode, uint8_t redraw, bool filtered,
                  int32_t planMask)
{
    // Without a plan window not even the flags change, whatever `redraw` says.
    if (!object || !gPlanWindow) return;
    // With a tool that allows it, each point is set by itself, so unselectable points are passed
    // over one by one. Otherwise the object changes as a unit, and the plan filter plays no part:
    // SetSegmentsSelected reaches every nested child.
    if (IsSegmentEditable(gCurrentTool, object) || object->kind == kKindLine) {
        ApplySegmentSelectionTo(object, mode, redraw, filtered, planMask);
        return;
    }
    uint8_t changed = SetObjectSelectionState(object, mode);
    if (redraw && changed) gModelHooks.drawMoveOutline(object);
}

// Walks the object's own segments, then its children to any depth. Unlike IsAnySegmentSelected it
// does not stop at walls and decks, so their attachments are written too. Generated parts under
// `firstPart` are not visited.
template <typename Visit>
void ForEachSegment(DesignObject* object, Visit visit)
{
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) visit(s);
    for (DesignObject* child = object->firstChild; child; child = child->next)
        ForEachSegment(child, visit);
}

// Covers the same segments as ForEachSegment but stops at the first one that passes. An object
// without segments or children gives false.
template <typename Test>
bool AnySegment(const DesignObject* object, Test test)
{
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next)
        if (test(s)) return true;
    for (const DesignObject* child = object->firstChild; child; child = child->next)
        if (AnySegment(child, test)) return true;
    return false;
}

// Both ends of a hit edge, with the rotation handle redrawn when the
// object's selection changed.
void SelectEdgeEnds(ObjectSegment* a, ObjectSegment* b, DesignObject* object,
                    SelectionMode mode, uint8_t redraw)
{
    // The state is compared once around both points, so the handle is drawn at most once for the
    // edge. In mode 3 each end toggles for itself: with one end selected and the other not, the
    // two swap, the object stays selected and the handle is left alone.
    bool handle = redraw && KindIn(object->kind, kRotationHandleKinds);
    bool before = handle && IsAnySegmentSelected(object);
    SetSegmentSelected(a, mode, redraw);
    SetSegmentSelected(b, mode, redraw);
    if (handle && IsAnySegmentSelected(object) != before) gModelHooks.drawRotationHandle(object);
}

bool SelectsSinglePoints(DesignObject* object)
{
    // Members of groups are excluded even when their kind would allow single points, which makes a
    // hit on them go to the outermost owner instead.
    return IsSegmentEditable(gCurrentTool, object) && !IsGroupedObject(object)
        && !KindIn(object->kind, kNoPointHitKinds);
}

// ---- merging --------------------------------------------------------------

template <typename T>
void MergeEntry(const StyleChange* record, uint8_t* valid, T* value, T objectValue)
{
    // The first object sets the value; a later one that differs clears `valid` for good. Line
    // styles 6, 6, 3, 6 end as value 6 with `valid` 0, since nothing sets it again once `first` is
    // clear. This function leaves `first` alone: MergeObjectStyle clears it after all entries of
    // an object are merged.
    if (record->first) {
        *value = objectValue;
        *valid = 1;
    } else if (*valid && *value != objectValue) {
        *valid = 0;
    }
}

void MergeColor(const StyleChange* record, uint8_t* valid, uint16_t* value,
                const uint16_t* objectValue)
{
    // The three channels share one `valid` byte, so a difference in a single channel makes the
    // whole colour mixed.
    if (record->first) {
        for (int i = 0; i < 3; i++) value[i] = objectValue[i];
        *valid = 1;
    } else if (*valid && (value[0] != objectValue[0] || value[1] != objectValue[1]
                          || value[2] != objectValue[2])) {
        *valid = 0;
    }
}

bool IsCadShape(const DesignObject* object)
{
    return object->kind == kKindCadShape && object->subkind >= kSubkindCadLineStyleFirst
        && object->subkind <= kSubkindCadLineStyleLast;
}

void MergeElevationValue(MergedElevation* record, float elevation)
{
    // Each call merges one elevation and clears `first` itself, as a single wall may contribute
    // several. Values 0, 0, 96 leave the elevation at 0 with `valid` 0.
    if (record->first) {
        record->elevation = elevation;
        record->valid = 1;
    } else if (record->valid && record->elevation != elevation) {
        record->valid = 0;
    }
    record->first = 0;
}

// The elevations of a wall with selected points: the base of every span
// whose two points are selected, and the placement elevation of each fully
// selected attachment whose span is not.
void MergeWallElevation(MergedElevation* record, DesignObject* wall,
                        const DesignSettings* settings)
{
    ObjectSegment* first = wall->firstSegment;
    ObjectSegment* s = first;
    // The loop stops on the last segment rather than on null, because the closing span below
    // starts there. Each pair is one span, and its base is held by the segment that starts it.
    for (; s && s->next; s = s->next)
        if (s->selected && s->next->selected) MergeElevationValue(record, s->baseElevation);
    // A closed wall has one more span, from the last point back to the first. The test against
    // `first` keeps a wall of a single point from counting a span from that point to itself; for a
    // wall without points `s` is null.
    if (wall->closed && s && s != first && s->selected && first->selected)
        MergeElevationValue(record, s->baseElevation);
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        if (!KindIn(child->kind, kElevationAttachmentKinds) || !AreAllSegmentsSelected(child))
            continue;
        const DoorWindowType* placement = (const DoorWindowType*)child->kindData;
        // The end segments are read just below, so an attachment without a record or without both
        // ends is left out.
        if (!placement || !placement->startSegment || !placement->endSegment) continue;
        // With both ends selected, the span's base elevation stands for the attachment, and
        // merging the placement as well could turn the result into a mixed one.
        if (placement->startSegment->selected && placement->endSegment->selected) continue;
        // The placement elevation is converted first, so that it is compared with the spans' base
        // elevations on the same scale.
        MergeElevationValue(record, PageToDesignLength(placement->elevation, settings, 0));
    }
}

}  // namespace

// ---- objects and floors -----------------------------------------------------

void SetObjectSelected(DesignObject* object, SelectionMode mode, uint8_t redraw)
{
    // With the filter off the plan mask is not read, so 0 is only a filler.
    SelectObject(object, mode, redraw, false, 0);
}

void ApplySelectionLayer(FloorLayer* floor, SelectionMode mode, uint8_t redraw)
{
    // A floor that is hidden or not editable keeps its flags in every mode. Deselecting with mode
    // 2 therefore leaves objects on such a floor selected.
    if (!IsVisited(floor)) return;
    for (DesignObject* object = floor->firstObject; object; object = object->next)
        SetObjectSelected(object, mode, redraw);
}

void ApplySelectionAllLayers(FloorLayer* firstFloor, SelectionMode mode, uint8_t redraw)
{
    // Starts at the layer it is given and follows `next`, so the whole design is covered only when
    // the caller passes the head of the list.
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        ApplySelectionLayer(floor, mode, redraw);
}

void ApplySelectionVisibleObject(DesignObject* object, SelectionMode mode, uint8_t redraw,
                                 int32_t planMask)
{
    // The filter is applied to the children, not to `object` itself; ApplySelectionVisibleLayer
    // tests the object before it calls this.
    SelectObject(object, mode, redraw, true, planMask);
}

void ApplySelectionVisibleLayer(FloorLayer* floor, SelectionMode mode, uint8_t redraw)
{
    const DesignSettings* settings = CurrentDesignSettings();
    // The shown plans come from the settings, so without them nothing is selected or deselected.
    if (!settings || !IsVisited(floor)) return;
    for (DesignObject* object = floor->firstObject; object; object = object->next) {
        if (!PassesFilter(object, settings->shownPlans)) continue;
        ApplySelectionVisibleObject(object, mode, redraw, settings->shownPlans);
    }
}

void ApplySelectionVisible(FloorLayer* firstFloor, SelectionMode mode, uint8_t redraw)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        ApplySelectionVisibleLayer(floor, mode, redraw);
}

// ---- object and segment steps -----------------------------------------------

uint8_t SetObjectSelectionState(DesignObject* object, SelectionMode mode)
{
    // Returns 1 only when flags were changed, which SelectObject uses to decide whether to draw
    // the move outline.
    if (!object) return 0;
    if (mode > 3) return ApplyObjectHandleMode(object, mode);
    mode = EffectiveMode(mode);
    bool any = IsAnySegmentSelected(object);
    // A toggle looks at the object as a whole: if any point counts as selected everything is
    // deselected, otherwise everything is selected.
    uint8_t target = mode == 2 ? 0 : (mode == 3 ? !any : 1);
    // One unselectable segment, even in a nested child, keeps the whole object from being
    // selected. Deselecting is not held back by it.
    if (target && HasUnselectableSegment(object)) return 0;
    // A partly selected object already counts as selected, so mode 1 returns 0 here and does not
    // fill in its remaining points.
    if ((any ? 1 : 0) == target) return 0;
    SetSegmentsSelected(object, target);
    return 1;
}

uint8_t ApplyObjectHandleMode(DesignObject* object, SelectionMode mode)
{
    // The result says whether the outline needs drawing. Mode 4 changes flags yet returns 0, as it
    // leaves the selected and pinned states alone. Codes above 3 without a case, such as 6, do
    // nothing.
    if (!object) return 0;
    switch (mode) {
    case 4:
        SetSegmentsSelectable(object, 1);
        return 0;
    case 5:
        // Mode 5 acts on selected objects only, then takes them out of reach: with `selectable`
        // cleared they cannot be selected again until mode 4 restores it.
        if (!IsAnySegmentSelected(object)) return 0;
        SetSegmentsSelected(object, 0);
        SetSegmentsSelectable(object, 0);
        return 1;
    case 7:
    case 8:
        // One selected point is enough for the pin to be set or cleared on all segments of the
        // object and its children. ApplySegmentHandleMode, in contrast, changes only points that
        // are selected themselves.
        if (!IsAnySegmentSelected(object)) return 0;
        SetSegmentsPinned(object, mode == 7 ? 1 : 0);
        return 1;
    default:
        return 0;
    }
}

void ApplySegmentSelection(DesignObject* object, SelectionMode mode, uint8_t redraw)
{
    if (!object) return;
    // Goes point by point whatever the current tool and the kind of the object, and without the
    // plan window test that SetObjectSelected makes.
    ApplySegmentSelectionTo(object, mode, redraw, false, 0);
}

void ApplySegmentSelectionVisible(DesignObject* object, SelectionMode mode, uint8_t redraw,
                                  int32_t planMask)
{
    if (!object) return;
    ApplySegmentSelectionTo(object, mode, redraw, true, planMask);
}

void SetSegmentSelected(ObjectSegment* segment, SelectionMode mode, uint8_t redraw)
{
    if (!segment) return;
    if (mode > 3) {
        ApplySegmentHandleMode(segment, mode, redraw);
        return;
    }
    mode = EffectiveMode(mode);
    uint8_t target = mode == 2 ? 0 : (mode == 3 ? !segment->selected : 1);
    // Only selecting needs a selectable point; one that is already selected can still be
    // deselected.
    if (target && !segment->selectable) return;
    // Leaving here when nothing changes also protects the display: the mark is toggled, so a call
    // without a change of state would put it out of step with the flag.
    if (segment->selected == target) return;
    segment->selected = target;
    if (redraw) ToggleMark(segment);
}

void ApplySegmentHandleMode(ObjectSegment* segment, SelectionMode mode, uint8_t redraw)
{
    if (!segment) return;
    switch (mode) {
    case 4:
        segment->selectable = 1;
        break;
    case 5:
        // The `selected` test comes before both writes, so mode 5 leaves the `selectable` flag of
        // unselected points as it was.
        if (!segment->selected) break;
        segment->selected = 0;
        segment->selectable = 0;
        if (redraw) ToggleMark(segment);
        break;
    case 7:
    case 8:
        if (!segment->selected) break;
        // The mark is drawn anew in its pinned or unpinned form.
        if (redraw) ToggleMark(segment);
        // The write must stay between the two toggles: the first runs while the flag still has its
        // old value, the second sees the new one. Moving it would hand both calls the same form of
        // the mark.
        segment->pinned = mode == 7 ? 1 : 0;
        if (redraw) ToggleMark(segment);
        break;
    default:
        break;
    }
}

void SetSegmentsSelected(DesignObject* object, uint8_t flag)
{
    // Writes the flag without looking at `selectable` and without drawing. SetObjectSelectionState
    // makes that check beforehand, and its caller draws.
    if (!object) return;
    ForEachSegment(object, [flag](ObjectSegment* s) { s->selected = flag; });
}

void SetSegmentsSelectable(DesignObject* object, uint8_t flag)
{
    if (!object) return;
    ForEachSegment(object, [flag](ObjectSegment* s) { s->selectable = flag; });
}

void SetSegmentsPinned(DesignObject* object, uint8_t flag)
{
    if (!object) return;
    ForEachSegment(object, [flag](ObjectSegment* s) { s->pinned = flag; });
}

// ---- after a hit test ---------------------------------------------------------

void SelectHitSegment(ObjectSegment* segment, DesignObject* object, SelectionMode mode,
                      uint8_t redraw)
{
    // Tool -1 turns off selection by hits altogether, and so also the marquee over points, which
    // ends up here through SelectSegmentIfInRect.
    if (gCurrentTool == -1 || !segment || !object) return;
    if (SelectsSinglePoints(object)) {
        SetSegmentSelected(segment, mode, redraw);
        return;
    }
    // A click on a member of a group selects the whole group.
    SetObjectSelected(FindOutermostOwner(object), mode, redraw);
}

void SelectHitEdge(ObjectSegment* segmentA, ObjectSegment* segmentB, DesignObject* object,
                   SelectionMode mode, uint8_t redraw)
{
    if (gCurrentTool == -1 || !segmentA || !segmentB || !object) return;
    if (SelectsSinglePoints(object)) {
        SelectEdgeEnds(segmentA, segmentB, object, mode, redraw);
        return;
    }
    // Under the resize tool a hit edge matters only where single points can be picked, so the
    // whole object is not selected in its place.
    if (gCurrentTool == kResizeSegmentTool) return;
    SetObjectSelected(FindOutermostOwner(object), mode, redraw);
}

// ---- marquee ------------------------------------------------------------------

void SelectInRectAllLayers(FloorLayer* firstFloor, const RECT* rect, SelectionMode mode,
                           uint8_t redraw)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        SelectInRectLayer(floor, rect, mode, redraw);
}

void SelectInRectLayer(FloorLayer* floor, const RECT* rect, SelectionMode mode, uint8_t redraw)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!rect || !settings || !IsVisited(floor)) return;
    // The left and top edges belong to the rectangle, the right and bottom ones do not. For a
    // rectangle from 10 to 20, x = 10 is inside and x = 20 is outside.
    auto inside = [rect](LONG x, LONG y) {
        return x >= rect->left && x < rect->right && y >= rect->top && y < rect->bottom;
    };
    for (DesignObject* object = floor->firstObject; object; object = object->next) {
        if (!PassesFilter(object, settings->shownPlans)) continue;
        float box[4];
        // The box starts inverted, with its minimum sides at 32000 and its maximum sides at
        // -32000, so that measuring can only widen it to what the object covers.
        SetEmptyViewBox(box);
        MeasureObjectView(object, 0, box, 0, 0);
        // Two units of margin go on each side after rounding. A box from 10.4 to 50.6 becomes 8 to
        // 53, so the marquee must start at 8 or before and end at 54 or beyond to take the object.
        LONG left = lroundf(box[kBoxLeft]) - 2, top = lroundf(box[kBoxTop]) - 2;
        LONG right = lroundf(box[kBoxRight]) + 2, bottom = lroundf(box[kBoxBottom]) + 2;
        bool meets = left < rect->right && right > rect->left && top < rect->bottom
            && bottom > rect->top;
        if (!meets) continue;
        // All four corners must lie inside: a marquee that merely crosses an object does not
        // select it.
        if (inside(left, top) && inside(right, top) && inside(right, bottom)
            && inside(left, bottom))
            ApplySelectionVisibleObject(object, mode, redraw, settings->shownPlans);
    }
}

// Selects the segments whose zoomed plan point lies in the rectangle, the
// first one only unless the object's single points are selectable.
uint8_t SelectSegmentIfInRect(ObjectSegment* segment, DesignObject* object, const RECT* rect,
                              SelectionMode mode, uint8_t redraw)
{
    if (!segment || !object || !rect) return 0;
    // Elements 0 and 2 are the plan's horizontal and vertical coordinates; the height in element 1
    // plays no part.
    LONG x = lroundf(ZoomFloat(segment->point[0]));
    LONG z = lroundf(ZoomFloat(segment->point[2]));
    if (x < rect->left || x >= rect->right || z < rect->top || z >= rect->bottom) return 0;
    // The return value 1 means that the point lies in the rectangle, not that a flag changed: the
    // point may be unselectable or already in the wanted state.
    SelectHitSegment(segment, object, mode, redraw);
    return 1;
}

void SelectSegmentsInRect(DesignObject* object, const RECT* rect, SelectionMode mode,
                          uint8_t redraw)
{
    if (!object || !rect) return;
    float box[4];
    // Zooming works in place, so it is done on a copy; the object's own `viewBox` has to stay
    // unzoomed.
    for (int i = 0; i < 4; i++) box[i] = object->viewBox[i];
    ZoomRectFloat(box);
    LONG left = lroundf(box[kBoxLeft]) - 2, top = lroundf(box[kBoxTop]) - 2;
    LONG right = lroundf(box[kBoxRight]) + 2, bottom = lroundf(box[kBoxBottom]) + 2;
    if (left < rect->right && right > rect->left && top < rect->bottom && bottom > rect->top) {
        // For a whole-object kind the first point inside already changes the entire object, so the
        // loop ends there. Going on in mode 3 would toggle it once per point, and two points
        // inside would cancel each other out.
        bool singlePoints = IsSegmentEditable(gCurrentTool, object);
        for (ObjectSegment* s = object->firstSegment; s; s = s->next)
            if (SelectSegmentIfInRect(s, object, rect, mode, redraw) && !singlePoints) break;
    }
    // Children are tried even when the parent's box misses the rectangle, each against its own
    // box.
    for (DesignObject* child = object->firstChild; child; child = child->next)
        SelectSegmentsInRect(child, rect, mode, redraw);
}

// ---- tests --------------------------------------------------------------------

bool IsAnySegmentSelected(const DesignObject* object)
{
    if (!object) return false;
    if (HasSelectedSegment(object)) return true;
    // Attachments of a wall or deck can be selected on their own, so they do not count for it.
    // IsAnyPartSelected is the test that includes them.
    if (IsWallOrDeck(object)) return false;
    for (const DesignObject* child = object->firstChild; child; child = child->next)
        if (IsAnySegmentSelected(child)) return true;
    return false;
}

bool AreAllSegmentsSelected(const DesignObject* object)
{
    // An object with neither segments nor children gives true, as there is nothing unselected in
    // it. Callers that need a real selection must test for that separately.
    if (!object) return false;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next)
        if (!s->selected) return false;
    if (IsWallOrDeck(object)) return true;
    for (const DesignObject* child = object->firstChild; child; child = child->next)
        if (!AreAllSegmentsSelected(child)) return false;
    return true;
}

bool IsAnyPartSelected(const DesignObject* object)
{
    // Differs from IsAnySegmentSelected for a wall or deck passed in directly: its children are
    // looked at as well. Below that level the ordinary rule applies, so a wall inside a group
    // again answers for its own points only.
    if (!object) return false;
    if (HasSelectedSegment(object)) return true;
    for (const DesignObject* child = object->firstChild; child; child = child->next)
        if (IsAnySegmentSelected(child)) return true;
    return false;
}

bool HasSelectedSegment(const DesignObject* object)
{
    // Looks at the object's own segments and never at children, which is what lets
    // MergeObjectElevation ask about a wall's points alone.
    if (!object) return false;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next)
        if (s->selected) return true;
    return false;
}

bool HasUnselectableSegment(const DesignObject* object)
{
    if (!object) return false;
    return AnySegment(object, [](const ObjectSegment* s) { return !s->selectable; });
}

bool HasPinnedSegment(const DesignObject* object)
{
    if (!object) return false;
    return AnySegment(object, [](const ObjectSegment* s) { return s->pinned != 0; });
}

bool IsSegmentEditable(int tool, const DesignObject* object)
{
    // A null object or a tool of 0 or below gives true. With a tool above 0 a roof (14) gives
    // false because it is in the table, and a wall (12) gives true.
    if (!object || tool <= 0) return true;
    return !KindIn(object->kind, kWholeObjectKinds);
}

// ---- merged style and elevation -----------------------------------------------

// The entries take the settings' values with their `valid` bytes clear:
// only a merged object makes an entry valid.
void FillStyleChangeFromSettings(const DesignSettings* settings, StyleChange* record)
{
    if (!settings || !record) return;
    // Built in a zeroed local and copied over as a whole, so every field not set here, the `valid`
    // bytes included, ends up 0 whatever the record held before.
    StyleChange style = {};
    // Makes the first merged object replace these values instead of being compared with them.
    style.first = 1;
    style.fillPattern = gCurrentFillPattern;
    for (int i = 0; i < 3; i++) {
        style.color1[i] = settings->foregroundColor[i];
        style.color2[i] = settings->shapeFillColor[i];
    }
    style.lineWidth = settings->shapeLineWidth;
    style.lineStyle = settings->shapeLineStyle;
    style.flag80 = (settings->displayFlags & kDisplayStyleFlag80) ? 1 : 0;
    style.lineWeightCommand = settings->lineWeightCommand;
    style.flag100 = (settings->displayFlags & kDisplayStyleFlag100) ? 1 : 0;
    style.lineStyleCommand = settings->lineStyleCommand;
    style.textAlignCommand = kDefaultTextAlignCommand;
    *record = style;
}

void MergeObjectStyle(uint8_t active, StyleChange* record, const DesignObject* object)
{
    if (!active || !record || !object) return;
    if (IsCadShape(object)) {
        // Pattern and pen colour are merged from closed shapes only. If the first object is an
        // open shape, both entries stay invalid for the rest of the merge, because only the first
        // object can make an entry valid.
        if (object->closed) {
            MergeEntry(record, &record->fillPatternValid, &record->fillPattern,
                       object->fillPattern);
            MergeColor(record, &record->color1Valid, record->color1, object->penColor);
        }
        // Taken rounded half away from zero, compared rounded half up.
        if (record->first) {
            // Widths are merged as whole numbers, so 1.6 and 2.4 both count as 2 and stay valid.
            // The two roundings agree for positive widths: 2.5 gives 3 either way.
            record->lineWidth = (int16_t)lroundf(object->lineWidth);
            record->lineWidthValid = 1;
        } else if (record->lineWidthValid
                   && record->lineWidth != (int16_t)floorf(object->lineWidth + 0.5f)) {
            record->lineWidthValid = 0;
        }
        MergeColor(record, &record->color2Valid, record->color2, object->fillColor);
        MergeEntry(record, &record->lineStyleValid, &record->lineStyle, object->lineStyle);
    } else {
        // Other objects take part with fixed values: no pattern, width -1 and style 6. A shape of
        // width 2 merged with a wall therefore gives a mixed width. The colour entries are not
        // touched.
        MergeEntry(record, &record->fillPatternValid, &record->fillPattern, (int16_t)0);
        MergeEntry(record, &record->lineWidthValid, &record->lineWidth, (int16_t)-1);
        MergeEntry(record, &record->lineStyleValid, &record->lineStyle, (int16_t)6);
    }
    // Cleared only after the last entry, since each merge above has to see the same `first` for
    // this object.
    record->first = 0;
}

void FillElevationFromSettings(const DesignSettings* settings, MergedElevation* record)
{
    if (!settings || !record) return;
    record->first = 1;
    // Valid from the start, unlike the style entries: if no object is merged, the working
    // elevation itself is the result. The first merged value replaces it because `first` is set.
    record->valid = 1;
    record->elevation = settings->workingElevation;
}

void MergeObjectElevation(MergedElevation* record, DesignObject* object)
{
    if (!record || !object || !gCurrentDesign) return;
    // A member of a group is represented by its outermost owner, so it contributes the owner's
    // elevation and not its own.
    DesignObject* outer = FindOutermostOwner(object);
    if (!outer) return;
    if (outer->floatAboveTopography) {
        // An object that follows the topography has no single elevation to offer. Clearing `first`
        // as well makes this final: later values can then no longer set `valid`.
        record->valid = 0;
        record->first = 0;
        return;
    }
    if (outer->kind == kKindWall) {
        const DesignSettings* settings = CurrentDesignSettings();
        // A wall contributes through its selected spans and attachments. If none of its own points
        // is selected, the record stays as it was.
        if (settings && HasSelectedSegment(outer)) MergeWallElevation(record, outer, settings);
        return;
    }
    MergeElevationValue(record, outer->elevation);
}

void ShowMergedElevation(MergedElevation* record)
{
    if (!gCurrentDesign) return;
    gModelHooks.layOutElevationPane(record);
}

void RedrawPatternStrip(const void* any)
{
    // `any` is only tested for null and never read. The update flag has the strip repainted before
    // the call returns.
    if (!any || !gCurrentDesign || !gCurrentDesign->settings || !gPatternStrip) return;
    RedrawWindow(gPatternStrip, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void RedrawMainWindow()
{
    if (!gCurrentDesign || !gFrameWindow) return;
    // No immediate update is asked for here, so the window is erased and repainted when its paint
    // message is handled.
    RedrawWindow(gFrameWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void SnapSelectionToGrid(int command)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || command < 5140 || command > 5143) return;
    float box[4];
    SetEmptyViewBox(box);
    MeasureAllLayersView(design->firstLayer, 1, box, 0, 0);
    // Minimum sides beyond the maximum ones mean that the box is still empty, so there is nothing
    // to move.
    if (box[kBoxLeft] > box[kBoxRight] || box[kBoxTop] > box[kBoxBottom]) return;
    // The command picks the corner that lands on the grid: 5140 top left, 5141 top right, 5142
    // bottom left, 5143 bottom right.
    const bool right = command == 5141 || command == 5143;
    const bool bottom = command == 5142 || command == 5143;
    // The view box is zoomed; the grid lies in page units of the plan.
    const float x = UnzoomFloat(right ? box[kBoxRight] : box[kBoxLeft]);
    const float z = UnzoomFloat(bottom ? box[kBoxBottom] : box[kBoxTop]);
    float snappedX = x, snappedY = 0.0f, snappedZ = z;
    if (!SnapToGrid(design->settings, &snappedX, &snappedY, &snappedZ)) return;
    TransformRecord record = {};
    // Only the offset of the chosen corner is applied, so the selection moves as one and keeps its
    // shape. A corner at 13 that snaps to 12 moves everything by -1. The height stays put, as
    // `move[1]` remains 0.
    record.move[0] = snappedX - x;
    record.move[2] = snappedZ - z;
    // The record is passed by address and lives in this function's frame, so it is valid only for
    // the duration of the call.
    ApplyCommandToAllObjects(design->firstLayer, 1, kObjMoveSelection, (intptr_t)&record);
    InvalidatePlanView();
}
