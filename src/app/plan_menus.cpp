// The context menus of the plan's objects and the double-click editors.
// A right press on an object opens a menu built for its kind; the items of
// the range 10000 and up act on the clicked object here (its properties,
// flags of the clicked segment, rebuilds, a sibling program), every other
// item goes to the frame as if chosen from the menu bar. A double-click
// opens the object's properties directly.
#include "app/app.h"
#include "ui/commands.h"
#include "dialogs/dialogs.h"
#include "elements/elements.h"
#include "files/files.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

namespace {

// The in-place results of the object menus.
enum : int {
    // The same id means different things for different kinds, so an id can only be read together
    // with the object's kind. 10003, for example, toggles callouts on a wall and the handrail on a
    // deck, and aligns a kind-145 text to the right.
    kItemProperties = 10000,
    kItemSecond = 10001,
    kItemThird = 10002,
    kItemCallouts = 10003,
    kItemDimensionCentres = 10004,
    kItemDimensionSurfaces = 10005,
    kItemFlipDimension = 10006,
    kItemToInterior = 10007,      // decks: step style open
    kItemToExterior = 10008,      // decks: step style closed
    // RunsInPlace accepts this range for a CAD shape with both ends included, and the id goes on
    // unchanged to ConvertObjectKind. The numbers are therefore shared with that function and
    // cannot be moved here alone.
    kItemConvertFirst = 10050,
    kItemConvertLast = 10078,
    // These two lie outside 10000 to 10008, so the general range test in RunsInPlace does not
    // cover them. Its tub and shower case has to name them one by one.
    kItemHungCentres = 11000,
    kItemHungSurfaces = 11001,
};

// Commands that the menus send to the frame.
enum : int {
    kCmdPlantingAgeDialog = 5237,
    kCmdSetElevationDialog = 5271,
    kCmdMoveItem = 5215,
    kCmdRotateItem = 5216,
    kCmdPathwayArea = 5304,
    kCmdFloorArea = 5305,
    kCmdFillArea = 5306,
    kCmdDeckArea = 5309,
    kCmdPropertyLineArea = 5330,
    kCmdFloorCutoutArea = 5331,
    kFloorGroundAreaItem = 2,     // carried by the kind-50 menu, never sent as command 2
};

const int16_t kKindFloorGround = 50;
const int32_t kSubkindTubShower = 95;
const int32_t kSubkindSpaTub = 96;
const int32_t kSubkindShower = 97;
const int32_t kSubkindCircle = 2;
const int32_t kSubkindArc = 5;
const int32_t kSubkindCurve = 7;

// The order is fixed by the data: index i stands for bit 1 << i of an object's planMask and for
// the command kCmdMoveToPlanFirst + i. "Electrical" at index 2 therefore belongs to mask 4.
// Reordering the names would send objects to the wrong plan.
const char* const kPlanNames[8] = { "Foundation", "Floor", "Electrical", "Plumbing",
                                    "Roofing", "HVAC", "Deck", "Landscape" };

// A 3D library object counts as a cabinet when its outermost owner is a cabinet group, so a part
// clicked inside such a group gets the cabinet's menu and program. An object without an owner to
// find is simply not one, unless its own kind says so.
bool IsCabinet(DesignObject* object)
{
    if (object->kind == kKindCabinet) return true;
    DesignObject* owner = FindOutermostOwner(object);
    return object->kind == kKindLibraryObject3D && owner && owner->subkind == kSubkindCabinetGroup;
}

// Appends items in the menu's language: only the CAD shape and text menus
// translate their texts.
struct MenuBuilder {
    HMENU menu;
    // Read on each Item call, so it must be set before the first item is added; items already
    // appended keep their text. The "Move To Plan" caption does not pass through Item and stays as
    // written.
    bool translate;

    // `flags` is combined with MF_STRING; the wall menu uses it to pass MF_GRAYED for items that
    // are shown but cannot be chosen.
    void Item(const char* text, int id, UINT flags = 0)
    {
        AppendMenuA(menu, MF_STRING | flags, (UINT_PTR)id, translate ? TranslateText(text) : text);
    }
    void Separator() { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); }
    // These ids are frame commands that RunsInPlace turns down, so a choice made here reaches the
    // frame like one from the menu bar. Kinds that cannot be turned pass false and lose only the
    // last item.
    void Edit(bool rotate)
    {
        Item("Cut", kCmdCut);
        Item("Copy", kCmdCopy);
        Item("Paste", kCmdPaste);
        Item("Clear", kCmdClear);
        Separator();
        Item("Move...", kCmdMoveItem);
        if (rotate) Item("Rotate...", kCmdRotateItem);
    }
    // Once appended, the submenu belongs to `menu` and is destroyed with it. `attached` is set
    // only when the append succeeded, so that the caller knows whether it must still destroy
    // planMenu itself. With no submenu even the separator is left out.
    void Plan(HMENU planMenu, bool* attached)
    {
        if (!planMenu) return;
        Separator();
        if (AppendMenuA(menu, MF_POPUP, (UINT_PTR)planMenu, "Move To Plan")) *attached = true;
    }
    void Elevation()
    {
        Separator();
        Item("Set Elevation...", kCmdSetElevationDialog);
    }
    void Terrain()
    {
        Elevation();
        Item("Float Above Topography", kCmdFloatAboveTopography);
    }
    // The item is looked up by its id, so it must have been appended before; a check for an id not
    // yet in the menu has no effect. That is why the builders set their marks after adding the
    // items.
    void Check(int id) { CheckMenuItem(menu, (UINT)id, MF_BYCOMMAND | MF_CHECKED); }
};

// `hit` may be null or carry no segment. The menu then still opens with the commands on the whole
// wall, but without the group of dimension items and without marks.
void BuildWallMenu(MenuBuilder& m, DesignObject* wall, const HitRecord* hit)
{
    // Any subkind other than the exterior one is treated as interior, for the caption as well as
    // for the direction of the conversion offered.
    const bool exterior = wall->subkind == kSubkindExteriorWall;
    m.Edit(true);
    m.Separator();
    m.Item(exterior ? "Exterior Wall Properties..." : "Interior Wall Properties...",
           kItemProperties);
    m.Item("Wall Segment Properties...", kItemSecond);
    m.Separator();
    if (exterior) m.Item("Convert Wall to Interior", kItemToInterior);
    else m.Item("Convert Wall to Exterior", kItemToExterior);
    m.Separator();
    m.Item("Automatic Dimensioning", kItemThird);
    m.Item("Window/Door Callouts", kItemCallouts);
    const ObjectSegment* segment = hit ? hit->segmentA : nullptr;
    if (segment) {
        // The flag is a negative one: a set bit switches dimensioning off. While it is set, the
        // three items that shape the dimension line are greyed, because there is no line for them
        // to act on.
        const bool dimensioned = !(segment->segmentFlags & kWallSegmentNoAutoDimension);
        const UINT grey = dimensioned ? 0 : MF_GRAYED;
        m.Separator();
        m.Item("Dimension Wall Centers", kItemDimensionCentres, grey);
        m.Item("Dimension Wall Surfaces", kItemDimensionSurfaces, grey);
        m.Separator();
        m.Item("Flip Dimension Inside/Outside", kItemFlipDimension, grey);
    }
    m.Elevation();
    if (segment) {
        // Both flags say "no", so the mark appears when the bit is clear. A segment with
        // segmentFlags 0 shows callouts and automatic dimensioning both checked.
        if (!(segment->segmentFlags & kWallSegmentNoCallouts)) m.Check(kItemCallouts);
        if (!(segment->segmentFlags & kWallSegmentNoAutoDimension)) m.Check(kItemThird);
        // 0 means measured to the wall centers and any other value to the surfaces, so exactly one
        // of the two items carries the mark.
        m.Check(segment->dimensionReference == 0 ? kItemDimensionCentres : kItemDimensionSurfaces);
    }
}

// `hit` and its segmentA are used without a test. BuildObjectMenu guarantees them by refusing a
// deck menu unless an edge with both segments was hit, and any new caller must do the same.
void BuildDeckMenu(MenuBuilder& m, DesignObject* deck, const HitRecord* hit, HMENU planMenu,
                   bool* attached)
{
    m.Edit(true);
    m.Separator();
    m.Item("Deck Square Footage...", kItemSecond);
    m.Separator();
    m.Item("Deck Height...", kItemThird);
    m.Separator();
    // From here on the deck borrows ids named after wall items; DeckItem gives them their deck
    // meaning. Changing an id here means changing the matching case there.
    m.Item("Include Handrail", kItemCallouts);
    m.Item("Include Skirt Trim", kItemDimensionCentres);
    m.Separator();
    m.Item("Insert Steps", kItemDimensionSurfaces);
    m.Separator();
    m.Item("Step Style Open", kItemToInterior);
    m.Item("Step Style Closed", kItemToExterior);
    m.Separator();
    m.Item("Deck Segment Properties...", kItemFlipDimension);
    m.Plan(planMenu, attached);
    m.Elevation();
    // For a deck, plantAge holds the step style: 0 is open, anything else closed. DeckItem writes
    // 0 or 1 into the same field.
    m.Check(deck->plantAge != 0.0f ? kItemToExterior : kItemToInterior);
    if (hit->segmentA->segmentFlags & kDeckSegmentHandrail) m.Check(kItemCallouts);
    if (hit->segmentA->segmentFlags & kDeckSegmentSkirtTrim) m.Check(kItemDimensionCentres);
}

// A component offers only "Clear" from the editing commands. Its subkind then decides between one
// properties item and the two dimension references; other subkinds get nothing more.
void BuildComponentMenu(MenuBuilder& m, DesignObject* component)
{
    m.Item("Clear", kCmdClear);
    switch (component->subkind) {
    case kSubkindTubShower:
        m.Separator();
        m.Item("Tub/Shower Properties...", kItemProperties);
        break;
    case kSubkindSpaTub:
        m.Separator();
        m.Item("Spa Tub Properties...", kItemProperties);
        break;
    case kSubkindShower:
        m.Separator();
        m.Item("Shower Properties...", kItemProperties);
        break;
    case kSubkindWallHungComponent:
        m.Separator();
        m.Item("Dimension Wall Centers", kItemHungCentres);
        m.Item("Dimension Wall Surfaces", kItemHungSurfaces);
        // The first segment speaks for the whole component, since choosing one of the two items
        // writes the same reference to its leading segments.
        if (component->firstSegment)
            m.Check(component->firstSegment->dimensionReference == 0 ? kItemHungCentres
                                                                     : kItemHungSurfaces);
        break;
    default:
        break;
    }
}

// An item list after the Edit group, for the menus that are no more than
// that: a separator, items, and the plan and elevation groups.
struct SimpleMenu {
    int16_t kind;
    bool rotate;                  // Edit with "Rotate..."
    // The first text must be present. A null second text leaves out both that item and the
    // separator before it.
    const char* items[2];         // in order; a second separator before the second
    int ids[2];
    bool plan;
    int tail;                     // 0 none, 1 Elevation, 2 Terrain
};

// A row here gives a kind its menu and also makes HasOwnObjectMenu true for it. What the ids do is
// decided elsewhere, so a new in-place id also needs a case in RunObjectMenuCommand or a row in
// kPlainEditors. Keep one row per kind, as the lookup takes the last match.
const SimpleMenu kSimpleMenus[] = {
    { kKindFloor, true, { "Floor Square Footage...", "Floor Properties..." }, { kItemSecond, kItemThird }, true, 1 },
    { kKindRoof, true, { "Set Roof Elevation...", "Roof Properties..." }, { kItemSecond, kItemProperties }, false, 0 },
    { kKindFreehandRoof, true, { "Set Roof Elevation...", "Roof Properties..." }, { kItemSecond, kItemProperties }, false, 0 },
    { kKindPropertyLine, true, { "Property Line Square Footage...", nullptr }, { kItemSecond, 0 }, true, 0 },
    { kKindPathway, true, { "Pathway Square Footage...", "Pathway Properties..." }, { kItemSecond, kItemProperties }, true, 2 },
    { kKindFence, true, { "Fence Properties...", nullptr }, { kItemProperties, 0 }, true, 2 },
    { kKindGroundFillRegion, true, { "Fill Region Square Footage...", nullptr }, { kItemSecond, 0 }, true, 2 },
    { kKindGroundFill, true, { "Fill Region Square Footage...", nullptr }, { kItemSecond, 0 }, true, 2 },
    { kKindPlant, true, { "Planting Age...", "Plant Details..." }, { kCmdPlantingAgeDialog, kItemProperties }, true, 2 },
    { kKindTopography, true, { "Topography Properties...", nullptr }, { kItemProperties, 0 }, false, 0 },
    { kKindStaircase, true, { "Staircase Properties...", nullptr }, { kItemProperties, 0 }, true, 1 },
    { kKindRailing, true, { "Railing Properties...", nullptr }, { kItemProperties, 0 }, true, 1 },
    { kKindFloorCutOut, true, { "Floor Cutout Square Footage...", "Floor Cutout Properties..." }, { kItemSecond, kItemThird }, true, 1 },
    { kKindFloorGround, true, { "Floor/Ground Square Footage...", nullptr }, { kFloorGroundAreaItem, 0 }, true, 1 },
    { kKindLotSlope, true, { "Slope Topography Properties...", nullptr }, { kItemProperties, 0 }, true, 0 },
    { kKindLotSectionSlope, true, { "Slope Topography Properties...", nullptr }, { kItemProperties, 0 }, true, 0 },
    { kKindDimension, false, { "Dimensions...", nullptr }, { kItemProperties, 0 }, false, 0 },
    { kKindValueDimension, false, { "Dimensions...", nullptr }, { kItemProperties, 0 }, false, 0 },
    { kKindStiffenerBeam, true, { "Stiffener Beam Properties...", nullptr }, { kItemProperties, 0 }, true, 0 },
    { kKindPier, false, { "Foundation Pier Properties...", nullptr }, { kItemProperties, 0 }, true, 0 },
    { kKindAirDuct, true, { "HVAC Duct Properties...", nullptr }, { kItemProperties, 0 }, true, 0 },
};

// A plant's row, for example, gives the Edit group with "Rotate...", "Planting Age...", "Plant
// Details...", the plan submenu, "Set Elevation..." and "Float Above Topography", in that order.
void BuildSimpleMenu(MenuBuilder& m, const SimpleMenu& row, HMENU planMenu, bool* attached)
{
    m.Edit(row.rotate);
    m.Separator();
    m.Item(row.items[0], row.ids[0]);
    if (row.items[1]) {
        m.Separator();
        m.Item(row.items[1], row.ids[1]);
    }
    if (row.plan) m.Plan(planMenu, attached);
    if (row.tail == 1) m.Elevation();
    if (row.tail == 2) m.Terrain();
}

// In-place items run here; false for the ids that go to the frame.
bool RunsInPlace(DesignObject* object, int id)
{
    // The test depends on the kind because id 2 is an in-place item for kind 50 alone and the
    // conversion range counts only for CAD shapes. For a plant, "Planting Age..." (5237) fails the
    // range test and goes to the frame, while "Plant Details..." (10000) passes and runs here.
    switch (object->kind) {
    case kKindFloorGround:
        return id == kFloorGroundAreaItem;
    case kKindCadShape:
        return id == kItemThird || (id >= kItemConvertFirst && id <= kItemConvertLast);
    case kKindTubShowerSpa:
        return id == kItemProperties || id == kItemHungCentres || id == kItemHungSurfaces;
    default:
        return id >= kItemProperties && id <= kItemToExterior;
    }
}

void Redraw()
{
    InvalidatePlanView();
}

// Callers make their change first and then store the step. The label is passed on as given, so a
// caller that wants it in the user's language must translate it beforehand.
void Undo(const char* label)
{
    PushUndoStep(label);
}

// The scene is rebuilt before the window is repainted, and RDW_UPDATENOW paints at once, so the
// new picture is visible when the call returns. Without a render window the rebuild still takes
// place.
void Refresh3D()
{
    RebuildScene3D();
    if (gRenderWindow)
        RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Unlike a plain menu command, the message carries the object's address in lParam, so the frame
// knows whose area is asked for. SendMessageA returns only after the frame has handled it, so the
// pointer need not outlive the call. Without a frame nothing happens.
void SendAreaCommand(int command, DesignObject* object)
{
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)command, (LPARAM)object);
}

// Works for positive flags (the deck's handrail) and negative ones (the wall's "no callouts")
// alike, as it only inverts the bit and leaves the others as they are.
void ToggleFlag(ObjectSegment* segment, int32_t bit)
{
    segment->segmentFlags ^= bit;
}

// A topography keeps the dialog's value in lineWidth. The dialog edits a copy, so when it returns
// false the object stays untouched and no undo step is stored. The label is a parameter because
// the menu and the double-click name the step differently.
void TopographyAction(DesignObject* object, DesignSettings* settings, const char* label)
{
    float value = object->lineWidth;
    if (!ShowCustomTopographyDialog(settings, &value)) return;
    object->lineWidth = value;
    RebuildScene3D();
    RedrawSpaceview();
    Redraw();
    Undo(label);
}

// The slope's value lives in offsetsA[0] of the first segment; an object without segments has
// nothing to edit and is left alone.
void SlopeAction(DesignObject* object, DesignSettings* settings)
{
    ObjectSegment* first = object->firstSegment;
    if (!first) return;
    float value = first->offsetsA[0];
    if (!ShowSlopeTopographyDialog(settings, &value)) return;
    first->offsetsA[0] = value;
    // The second segment repeats the value of the first. Both must be written together, or the two
    // would disagree when the scene is rebuilt in the next line.
    if (first->next) first->next->offsetsA[0] = value;
    RebuildScene3D();
    RedrawSpaceview();
    Redraw();
    Undo("Slope Topography Properties");
}

// A tub or shower component keeps its length and width in page units in
// the width and height of its record.
void FixtureAction(DesignObject* component, DesignSettings* settings)
{
    // kindData is read as a door and window record, which holds only for the kinds that store one
    // there; the callers reach this for tub, shower and spa components alone.
    DoorWindowType* record = (DoorWindowType*)component->kindData;
    if (!record) return;
    // The dialog works in design units, the record in page units. The values are converted on the
    // way in and back with the same settings on the way out, and the record is written only after
    // the dialog was confirmed.
    float length = PageToDesignLength(record->width, settings, 0);
    float width = PageToDesignLength(record->height, settings, 0);
    if (!ShowFixtureDialog(settings, &length, &width, (int16_t)component->subkind)) return;
    record->width = DesignToPageLength(length, settings, 0);
    record->height = DesignToPageLength(width, settings, 0);
    // The component sits on its owner, so a new size means fitting the wall's attachments again
    // before the wall's 3D form is refreshed from them. Without an owner only the plan is redrawn.
    if (DesignObject* wall = component->owner) {
        FitWallAttachments(wall);
        RefreshObject3D(wall);
    }
    Redraw();
    Undo("Shower Properties");
}

// The foundation and duct dialogs of the menu item 10000 and the
// double-click alike.
void FoundationAction(DesignObject* object, DesignSettings* settings)
{
    // Each case follows the same path: copy the fields, let the dialog change the copies, return
    // without a trace if it gives false, else write back, redraw and store the step.
    switch (object->kind) {
    case kKindStiffenerBeam: {
        // A beam keeps its width after its depth.
        float width = object->dims[2], depth = object->dims[1];
        if (!ShowStiffenerBeamDialog(settings, &width, &depth)) return;
        object->dims[2] = width;
        object->dims[1] = depth;
        Redraw();
        Undo("Stiffener Beam Properties");
        return;
    }
    case kKindPier: {
        // A pier keeps its diameter in `rotation`. The field is no angle for this kind, and the
        // pier's menu row leaves out "Rotate...".
        float diameter = object->rotation;
        if (!ShowFoundationPierDialog(settings, &diameter)) return;
        object->rotation = diameter;
        Redraw();
        Undo("Foundation Pier Properties");
        return;
    }
    case kKindAirDuct: {
        // The duct keeps width in dims[1] and depth in dims[2], the reverse of the stiffener beam
        // above. The two cases cannot share their field order.
        float width = object->dims[1], depth = object->dims[2];
        if (!ShowHvacDuctDialog(settings, &width, &depth)) return;
        object->dims[1] = width;
        object->dims[2] = depth;
        Redraw();
        Undo("HVAC Duct Properties");
        return;
    }
    default:
        return;
    }
}

// `hit` must not be null, which RunObjectMenuCommand checks first. Its segment may be null, so the
// cases that change the clicked segment leave early without one, while those that act on the whole
// wall go ahead.
void WallItem(DesignObject* wall, HitRecord* hit, DesignSettings* settings, int id)
{
    ObjectSegment* segment = hit->segmentA;
    switch (id) {
    case kItemProperties:
        EditWallProperties(wall, settings);
        Redraw();
        Undo("Wall Properties");
        break;
    case kItemSecond:
        // A wall segment is edited only when the press landed on an edge with a segment at both
        // sides of the hit. The wall is rebuilt and its 3D form refreshed, in that order, only if
        // the editor reports a change.
        if (hit->edgeHit && hit->segmentA && hit->segmentB
            && EditWallSegmentProperties(wall, hit->segmentA, settings)) {
            RebuildWall(wall);
            RefreshObject3D(wall);
            Undo("Wall Segment Properties");
        }
        break;
    case kItemThird:
        if (!segment) break;
        ToggleFlag(segment, kWallSegmentNoAutoDimension);
        Redraw();
        Undo("Automatic Dimensioning");
        break;
    case kItemCallouts:
        if (!segment) break;
        ToggleFlag(segment, kWallSegmentNoCallouts);
        Redraw();
        Undo("Window/Door Callouts");
        break;
    case kItemDimensionCentres:
    case kItemDimensionSurfaces:
        if (!segment) break;
        // Written as 0 for centers and 1 for surfaces, the values BuildWallMenu reads back to
        // place the mark the next time the menu opens.
        segment->dimensionReference = id == kItemDimensionCentres ? 0 : 1;
        Redraw();
        Undo(id == kItemDimensionCentres ? "Dimension Wall Centers" : "Dimension Wall Surfaces");
        break;
    case kItemFlipDimension:
        if (!segment) break;
        segment->dimensionFlipped = segment->dimensionFlipped == 0 ? 1 : 0;
        Redraw();
        Undo("Flip Dimension Inside/Outside");
        break;
    case kItemToInterior:
        ConvertWallToInterior(wall);
        Undo("Convert Wall to Interior");
        break;
    case kItemToExterior:
        ConvertWallToExterior(wall);
        Undo("Convert Wall to Exterior");
        break;
    default:
        break;
    }
}

// The ids carry the meanings that BuildDeckMenu gave them, not the ones in their names:
// kItemCallouts is the handrail, kItemDimensionCentres the skirt trim and kItemDimensionSurfaces
// the insertion of steps.
void DeckItem(DesignObject* deck, HitRecord* hit, DesignSettings* settings, int id)
{
    ObjectSegment* segment = hit->segmentA;
    switch (id) {
    case kItemSecond:
        SendAreaCommand(kCmdDeckArea, deck);
        break;
    case kItemThird:
        EditDeckHeight(deck, settings);
        Redraw();
        Undo("Deck Height");
        break;
    case kItemCallouts:
    case kItemDimensionCentres:
        if (!segment) break;
        ToggleFlag(segment, id == kItemCallouts ? kDeckSegmentHandrail : kDeckSegmentSkirtTrim);
        // The deck is rebuilt from its changed flags before the scene is, because the scene would
        // otherwise be made from the deck's earlier form.
        RebuildDeck(deck);
        Refresh3D();
        Undo(id == kItemCallouts ? "Deck Handrail" : "Deck Skirt Trim");
        break;
    case kItemDimensionSurfaces:
        // Both segments of the hit are handed on. When the command comes from ShowObjectMenu they
        // are set, because the deck's menu is not built without them.
        InsertDeckSteps(deck, hit->segmentA, hit->segmentB);
        RebuildDeck(deck);
        Redraw();
        Refresh3D();
        Undo("Insert Deck Steps");
        break;
    case kItemFlipDimension:
        EditDeckSegmentProperties(deck, hit->segmentA, settings);
        Redraw();
        Undo("Deck Segment Properties");
        break;
    case kItemToInterior:
    case kItemToExterior:
        // Stores the step style as 0 for open and 1 for closed; the rebuild that follows is what
        // brings the steps into line with it.
        deck->plantAge = id == kItemToInterior ? 0.0f : 1.0f;
        RebuildDeck(deck);
        Refresh3D();
        Undo(id == kItemToInterior ? "Deck Step Style Open" : "Deck Step Style Closed");
        break;
    default:
        break;
    }
}

// The properties editors that only redraw and store their undo step.
struct PlainEditor {
    int16_t kind;
    void (*edit)(DesignObject*, DesignSettings*);
    const char* label;
    // True sends the label through TranslateText before it is stored as an undo step; false stores
    // it as written.
    bool translatedLabel;
};

// The table serves both the menu's properties item and the double-click. The two roof kinds share
// one editor but keep separate rows, so that their undo steps read differently.
const PlainEditor kPlainEditors[] = {
    { kKindDoor, EditDoorProperties, "Door Properties", false },
    { kKindWindow, EditWindowProperties, "Window Properties", false },
    { kKindRoof, EditRoofProperties, "Roof Properties", false },
    { kKindFreehandRoof, EditRoofProperties, "Freehand Roof Properties", false },
    { kKindPathway, EditPathwayProperties, "Pathway Properties", false },
    { kKindFence, EditFenceProperties, "Fence Properties", false },
    { kKindStaircase, EditStaircaseProperties, "Staircase Properties", false },
    { kKindRailing, EditRailingProperties, "Railing Properties", false },
    { kKindDeckSteps, EditDeckStepProperties, "Deck Step Properties", false },
    { kKindDimension, EditDimensionProperties, "Dimension Properties", true },
    { kKindValueDimension, EditDimensionProperties, "Dimension Properties", true },
};

// A kind without a row returns false and has no effect at all: no editor, no redraw, no undo step.
// A kind listed in the table runs its editor once and ends the search.
bool RunPlainEditor(DesignObject* object, DesignSettings* settings)
{
    for (const PlainEditor& editor : kPlainEditors) {
        if (editor.kind != object->kind) continue;
        editor.edit(object, settings);
        Redraw();
        Undo(editor.translatedLabel ? TranslateText(editor.label) : editor.label);
        return true;
    }
    return false;
}

void ElevateObject(DesignObject* object)
{
    EditObjectElevation(object);
    Redraw();
    Undo("Elevate Object");
}

}  // namespace

// The caller owns the returned menu until it is attached to another one. A null owner is allowed
// and gives a menu without a mark; a null result means the menu could not be created.
HMENU BuildMoveToPlanMenu(const DesignObject* owner)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (int i = 0; i < 8; i++) {
        const int32_t bit = 1 << i;
        UINT flags = MF_STRING;
        // The whole mask is compared, not a single bit. A mask of 4 marks "Electrical", while 6,
        // with two bits set, marks nothing.
        if (owner && owner->planMask == bit) flags |= MF_CHECKED;
        AppendMenuA(menu, flags, (UINT_PTR)(kCmdMoveToPlanFirst + i), kPlanNames[i]);
    }
    return menu;
}

HMENU BuildObjectMenu(DesignObject* object, const HitRecord* hit, HMENU planMenu,
                      ObjectMenuInfo* info)
{
    // The result is reset before any early return, so the caller can read planAttached as false
    // even when no menu comes back and will then release its submenu.
    if (info) *info = ObjectMenuInfo();
    if (!object) return nullptr;
    if (object->kind == kKindDeck
        && !(hit && hit->segmentA && hit->edgeHit && hit->segmentB))
        return nullptr;
    // Without a frame there is no one to receive the plain Edit commands, so only kinds with a
    // menu of their own still get one.
    if (!gFrameWindow && !HasOwnObjectMenu(object)) return nullptr;
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    bool attached = false;
    MenuBuilder m = { menu, false };
    bool returnsCommand = true;

    switch (object->kind) {
    case kKindWall:
        BuildWallMenu(m, object, hit);
        break;
    case kKindDeck:
        BuildDeckMenu(m, object, hit, planMenu, &attached);
        break;
    case kKindLibraryObject3D:
    case kKindCabinet:
        m.Edit(true);
        m.Separator();
        if (IsCabinet(object)) {
            m.Item("Elevate Cabinet...", kItemSecond);
            m.Separator();
            m.Item("Cabcraft...", kItemProperties);
            m.Elevation();
        } else {
            m.Item("Elevate Object...", kItemSecond);
            m.Separator();
            m.Item("3D Formcraft...", kItemProperties);
            m.Terrain();
        }
        break;
    case kKindDoor:
    case kKindWindow:
    case kKindDeckSteps:
        m.Item("Clear", kCmdClear);
        m.Separator();
        m.Item(object->kind == kKindDoor ? "Door Properties..."
               : object->kind == kKindWindow ? "Window Properties..." : "Deck Step Properties...",
               kItemProperties);
        break;
    case kKindTubShowerSpa:
        BuildComponentMenu(m, object);
        break;
    case kKindCadShape:
        // Must come before Edit, or the editing items would stay untranslated while the later ones
        // were translated.
        m.translate = true;
        m.Edit(true);
        // Circles, arcs and curves get the Edit group alone; the item for automatic dimensioning
        // is kept for the other shapes.
        if (object->subkind != kSubkindCircle && object->subkind != kSubkindArc
            && object->subkind != kSubkindCurve) {
            m.Separator();
            m.Item("Automatic Dimensioning", kItemThird);
            // For a CAD shape, bit 0 of `alignment` switches dimensioning off, so a clear bit
            // shows the mark. RunObjectMenuCommand inverts that same bit.
            if (!(object->alignment & 1)) m.Check(kItemThird);
        }
        break;
    case kKindPhotoImage:
        m.Edit(false);
        m.Separator();
        m.Item("Snapview Properties...", kItemProperties);
        m.Item("Set Snapview Image...", kItemSecond);
        m.Plan(planMenu, &attached);
        break;
    case kKindText:
        m.translate = true;
        m.Edit(false);
        m.Separator();
        m.Item("Edit/Rotate Text...", kItemProperties);
        break;
    case kKindText145:
        m.translate = true;
        m.Edit(false);
        m.Separator();
        m.Item("Edit Text...", kItemProperties);
        m.Separator();
        m.Item("Align Left", kItemSecond);
        m.Item("Align Center", kItemThird);
        m.Item("Align Right", kItemCallouts);
        // Alignment 1 is center and 2 is right; every other value is shown as left, so one of the
        // three items is marked whatever the object holds.
        m.Check(object->alignment == 1 ? kItemThird
                : object->alignment == 2 ? kItemCallouts : kItemSecond);
        break;
    default: {
        const SimpleMenu* row = nullptr;
        for (const SimpleMenu& candidate : kSimpleMenus)
            if (candidate.kind == object->kind) row = &candidate;
        if (row) {
            BuildSimpleMenu(m, *row, planMenu, &attached);
        } else {
            // Every other kind, groups included: the Edit group, whose
            // commands the system sends to the frame itself.
            m.Edit(true);
            // With false, the caller tracks the menu without asking for the chosen id, and Windows
            // delivers the choice to the frame as WM_COMMAND instead of it passing through
            // RunObjectMenuCommand.
            returnsCommand = false;
        }
        break;
    }
    }
    if (info) {
        info->returnsCommand = returnsCommand;
        info->planAttached = attached;
    }
    return menu;
}

// The switch repeats the kinds that have a case of their own in BuildObjectMenu, and the table
// adds the rest. A new case there must be added here too, or that kind loses its menu when no
// frame exists. `object` must not be null.
bool HasOwnObjectMenu(const DesignObject* object)
{
    switch (object->kind) {
    case kKindWall: case kKindDeck: case kKindLibraryObject3D: case kKindCabinet:
    case kKindDoor: case kKindWindow: case kKindDeckSteps: case kKindTubShowerSpa:
    case kKindCadShape: case kKindPhotoImage: case kKindText: case kKindText145:
        return true;
    default:
        break;
    }
    for (const SimpleMenu& row : kSimpleMenus)
        if (row.kind == object->kind) return true;
    return false;
}

void RunObjectMenuCommand(DesignObject* object, HitRecord* hit, DesignSettings* settings, int id)
{
    // An id of 0 is what a menu closed without a choice yields, so it must end here and not be
    // sent on as a command.
    if (!object || !hit || id <= 0) return;
    if (!RunsInPlace(object, id)) {
        // lParam is 0, as with a command chosen from the menu bar, so the frame cannot tell the
        // two apart and has to work on its own idea of the current object.
        if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)id, 0);
        return;
    }
    switch (object->kind) {
    case kKindWall:
        WallItem(object, hit, settings, id);
        return;
    case kKindDeck:
        DeckItem(object, hit, settings, id);
        return;
    case kKindFloor:
    case kKindFloorCutOut:
        if (id == kItemSecond) {
            SendAreaCommand(object->kind == kKindFloor ? kCmdFloorArea : kCmdFloorCutoutArea,
                            object);
        } else if (id == kItemThird) {
            if (object->kind == kKindFloor) EditFloorProperties(object, settings);
            else EditFloorCutoutProperties(object, settings);
            // The floor is rebuilt from its edited properties before the 3D scene is made from it;
            // cutouts take the same path with their own editor and label.
            RebuildFloor(object);
            Refresh3D();
            Undo(object->kind == kKindFloor ? "Floor Properties" : "Floor Cutout Properties");
        }
        return;
    case kKindFloorGround:
        SendAreaCommand(kCmdFloorArea, object);
        return;
    case kKindRoof:
    case kKindFreehandRoof:
        if (id == kItemProperties) {
            RunPlainEditor(object, settings);
        } else if (id == kItemSecond) {
            // The two roof kinds set their height through different editors: a plain roof uses the
            // general elevation editor, a freehand roof its own, which also needs the settings.
            if (object->kind == kKindRoof) {
                EditObjectElevation(object);
                Redraw();
                Undo("Roof Elevation");
            } else {
                EditRoofElevation(object, settings);
                Redraw();
                Undo("Freehand Roof Elevation");
            }
        }
        return;
    case kKindLibraryObject3D:
    case kKindCabinet:
        if (id == kItemProperties)
            StartSiblingProgram(IsCabinet(object) ? SiblingProgram::Cabinet
                                                  : SiblingProgram::Workshop,
                                object);
        else if (id == kItemSecond)
            ElevateObject(object);
        return;
    case kKindPropertyLine:
        if (id == kItemSecond) SendAreaCommand(kCmdPropertyLineArea, object);
        return;
    case kKindPathway:
        if (id == kItemSecond) SendAreaCommand(kCmdPathwayArea, object);
        else if (id == kItemProperties) RunPlainEditor(object, settings);
        return;
    case kKindGroundFillRegion:
    case kKindGroundFill:
        if (id == kItemSecond) SendAreaCommand(kCmdFillArea, object);
        return;
    case kKindPlant:
        if (id == kItemProperties) ShowPlantDetailsDialog(settings, object);
        return;
    case kKindCadShape:
        // RunsInPlace lets only this id and the conversion range through for a CAD shape, so the
        // else branch can take whatever is left as a conversion.
        if (id == kItemThird) {
            object->alignment ^= 1;
            Redraw();
            Undo("Automatic Dimensioning");
        } else {
            ConvertObjectKind(object, id);
        }
        return;
    case kKindTopography:
        if (id == kItemProperties) TopographyAction(object, settings, "Topography Properties");
        return;
    case kKindTubShowerSpa:
        if (id == kItemProperties) {
            FixtureAction(object, settings);
        } else if (object->owner && object->firstSegment) {
            const int16_t reference = id == kItemHungCentres ? 0 : 1;
            ObjectSegment* segment = object->firstSegment;
            // At most the first three segments get the new reference, and a shorter list ends the
            // loop early. The object is repositioned against its owner afterwards, since its place
            // depends on the reference just written.
            for (int i = 0; i < 3 && segment; i++, segment = segment->next)
                segment->dimensionReference = reference;
            RepositionWallHungObject(object, object->owner);
            Redraw();
        }
        return;
    case kKindLotSlope:
    case kKindLotSectionSlope:
        if (id == kItemProperties) SlopeAction(object, settings);
        return;
    case kKindStiffenerBeam:
    case kKindPier:
    case kKindAirDuct:
        if (id == kItemProperties) FoundationAction(object, settings);
        return;
    case kKindPhotoImage:
        if (id == kItemProperties) {
            EditSnapviewProperties(object, settings);
            Undo("Snapview Properties");
        } else if (id == kItemSecond) {
            ChooseSnapviewImageFile(object);
            Undo("Snapview Image");
        }
        return;
    case kKindText:
        if (id == kItemProperties) EditTextObject(object);
        return;
    case kKindText145:
        if (id == kItemProperties) {
            EditTextStyle(object);
        } else if (id >= kItemSecond && id <= kItemCallouts) {
            // The three ids follow one another, which turns the choice into the stored value:
            // "Align Right" is 10003, and 10003 - 10001 gives 2. BuildObjectMenu reads the same
            // numbering for its mark.
            object->alignment = id - kItemSecond;
            Redraw();
        }
        return;
    // Doors, windows, deck steps, fences, staircases, railings and both dimension kinds end here.
    // They need no case of their own, because their rows in kPlainEditors name the editor and the
    // label.
    default:
        if (id == kItemProperties) RunPlainEditor(object, settings);
        return;
    }
}

void ShowObjectMenu(DesignObject* object, HitRecord* hit, DesignSettings* settings)
{
    if (!object) return;
    // The mark in the submenu follows the outermost owner, so an object inside a group shows the
    // plan of the group rather than its own.
    HMENU planMenu = BuildMoveToPlanMenu(FindOutermostOwner(object));
    ObjectMenuInfo info;
    HMENU menu = BuildObjectMenu(object, hit, planMenu, &info);
    if (menu) {
        POINT at = { 0, 0 };
        GetCursorPos(&at);
        // TrackPopupMenu expects screen coordinates, which GetCursorPos supplies. With
        // TPM_RETURNCMD it returns the chosen id and sends no command; without it the choice goes
        // to the frame and the result only tells success.
        const UINT flags = TPM_RIGHTBUTTON | (info.returnsCommand ? TPM_RETURNCMD : 0);
        const int id = (int)TrackPopupMenu(menu, flags, at.x, at.y, 0, gFrameWindow, nullptr);
        // A submenu attached to the menu goes with it.
        DestroyMenu(menu);
        // The attached submenu was destroyed along with the menu, so its handle is dropped here to
        // keep the last line from destroying it a second time. An unattached one is still released
        // there.
        if (info.planAttached) planMenu = nullptr;
        // returnsCommand is tested first because a plain success value of 1 would otherwise be
        // taken for an item id. The menu is already gone at this point, so dialogs opened by the
        // command do not hold it.
        if (info.returnsCommand && id > 0) RunObjectMenuCommand(object, hit, settings, id);
    }
    if (planMenu) DestroyMenu(planMenu);
}

void ShowPlanMenu()
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    struct Entry {
        const char* text;
        int id;
    };
    // An entry with a null text becomes a separator. The ids are commands of the frame; none of
    // them is handled in this function.
    const Entry entries[] = {
        { "Reset Plan View", 5262 }, { "Reset 3D View", 5241 }, { nullptr, 0 },
        { "Plan Full View", 5257 }, { "3D Quarter View", 5258 }, { "Split Plan/3D View", 5259 },
        { "3D Full View", 5260 }, { nullptr, 0 },
        { "Grid Properties...", 5046 }, { "Grid Visible", 5044 }, { "Snap to Grid", 5045 },
        { nullptr, 0 },
        { "Foreground Color...", 5265 }, { "Background Color...", 5030 }, { "Reset Colors", 5266 },
        { nullptr, 0 }, { "Save", kCmdWriteExchange },
    };
    for (const Entry& entry : entries) {
        if (entry.text) AppendMenuA(menu, MF_STRING, (UINT_PTR)entry.id, entry.text);
        else AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    }
    POINT at = { 0, 0 };
    GetCursorPos(&at);
    // The chosen id is not asked for, so Windows delivers it to the frame as WM_COMMAND, and the
    // menu can be destroyed right after the call.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, gFrameWindow, nullptr);
    DestroyMenu(menu);
}

// Runs without a menu and so without the guarantees of BuildObjectMenu. `hit` may be null, and
// only the deck case looks at it.
void RunDoubleClickAction(DesignObject* object, HitRecord* hit, DesignSettings* settings)
{
    if (!object) return;
    switch (object->kind) {
    case kKindWall:
        EditWallProperties(object, settings);
        Redraw();
        Undo("Wall Properties");
        return;
    case kKindLibraryObject3D: {
        DesignObject* owner = FindOutermostOwner(object);
        StartSiblingProgram(owner && owner->subkind == kSubkindCabinetGroup
                                ? SiblingProgram::Cabinet : SiblingProgram::Workshop,
                            object);
        return;
    }
    case kKindCabinet:
        StartSiblingProgram(SiblingProgram::Cabinet, object);
        return;
    case kKindPlant:
        ShowPlantDetailsDialog(settings, object);
        return;
    case kKindTopography:
        TopographyAction(object, settings, "Custom Topography");
        return;
    case kKindDeck:
        // One segment is enough here, whereas the deck's menu also asks for an edge hit and a
        // second segment.
        if (!hit || !hit->segmentA) return;
        EditDeckSegmentProperties(object, hit->segmentA, settings);
        Redraw();
        Undo("Deck Segment Properties");
        return;
    case kKindFreehandRoof:
        // A double-click on a freehand roof opens its elevation, not the properties that item
        // 10000 opens. For this reason the kind stands apart from the plain roof in the list
        // below.
        EditRoofElevation(object, settings);
        Redraw();
        Undo("Freehand Roof Elevation");
        return;
    case kKindLotSlope:
    case kKindLotSectionSlope:
        SlopeAction(object, settings);
        return;
    case kKindStiffenerBeam:
    case kKindPier:
    case kKindAirDuct:
        FoundationAction(object, settings);
        return;
    case kKindPhotoImage:
        EditSnapviewProperties(object, settings);
        Redraw();
        Undo("Snapview Properties");
        return;
    case kKindText:
        EditTextObject(object);
        Undo(TranslateText("Edit Text"));
        return;
    case kKindText145:
        EditTextStyle(object);
        Undo(TranslateText("Edit Text"));
        return;
    case kKindRoof:
    case kKindDoor:
    case kKindWindow:
    case kKindPathway:
    case kKindStaircase:
    case kKindRailing:
    case kKindDeckSteps:
    case kKindDimension:
    case kKindValueDimension:
        // Each kind listed above has a row in kPlainEditors, so the call finds its editor. A kind
        // added to the list without a row would do nothing.
        RunPlainEditor(object, settings);
        return;
    default:
        return;
    }
}
