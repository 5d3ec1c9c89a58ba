// Selection: the modes on whole objects and single segments, the tests over
// the flags, the selection of hit points and edges, marquee selection, the
// visible and all-floor walks, and the merged style and elevation.
#include "model/model.h"
#include "model/kind_records.h"
#include "ui/ui.h"
#include "input/input.h"
#include "panes/panes.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The table in SegmentEditableKinds writes this tool as a plain 200, so a change here has to be
// made there too.
const int16_t kSelectTool = 200;
const int16_t kResizeSegmentTool = 201;

// The fixture gives each test a design with one floor, a plan window in top view and the select
// tool, because the selection calls depend on the current tool and the window. Tests build
// rectangles, change the selection through the calls under test and then read one flag of all the
// points as a list of numbers.
class SelectionTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        // At zoom 1 the marquee rectangles can be written in the same numbers as the points of the
        // objects.
        settings_->viewZoom = 1.0f;
        UseTool(kSelectTool);
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        UseTopPlanView();
        first_ = AddFloor();
    }
    void TearDown() override { DropDesign(); }

    // A new object belongs to the sheet and to the floor plan, which the marquee and the visible
    // walks ask for; tests take one of these away to see it skipped. Objects meant as children
    // pass a null floor and are joined to their owner by AddChild.
    DesignObject* NewObject(int16_t kind, uint8_t closed, FloorLayer* floor)
    {
        DesignObject* o = MakeBlackObject(kind, closed);
        // A fatal assertion can't be used in a function that returns a value, hence EXPECT.
        EXPECT_NE(o, nullptr);
        o->identifier = kLayoutSheetIdentifier;
        o->planMask = kPlanFloor;
        Place(o, floor);
        return o;
    }
    ObjectSegment* Point(DesignObject* o, float x, float z) { return LinkPoint(o, x, 0, z); }
    // The points run left top, right top, right bottom, left bottom, and the flag lists in the
    // tests follow that order. Equal top and bottom, as for the walls, still give four points.
    DesignObject* Rectangle(int16_t kind, float left, float top, float right, float bottom,
                            FloorLayer* floor)
    {
        DesignObject* o = NewObject(kind, 1, floor);
        Point(o, left, top);
        Point(o, right, top);
        Point(o, right, bottom);
        Point(o, left, bottom);
        // The bounds are worked out once all four points are linked; the marquee and the grid
        // snapping are checked against this box.
        UpdateObjectBounds(o);
        return o;
    }
    void AddChild(DesignObject* owner, DesignObject* child) { LinkChild(owner, child, true); }
    // One flag of the object's segments, then of its children's.
    static std::vector<int> FlagsOf(const DesignObject* o, uint8_t ObjectSegment::*field)
    {
        std::vector<int> flags;
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next) flags.push_back(s->*field);
        for (const DesignObject* c = o->firstChild; c; c = c->next) {
            std::vector<int> more = FlagsOf(c, field);
            flags.insert(flags.end(), more.begin(), more.end());
        }
        return flags;
    }
    static std::vector<int> Selected(const DesignObject* o)
    {
        return FlagsOf(o, &ObjectSegment::selected);
    }

    FloorLayer* first_ = nullptr;
};

using Flags = std::vector<int>;

TEST_F(SelectionTest, WholeObjectAndSegmentLevelSelect)
{
    // Text (145) is selected as a whole; one unselectable point blocks it.
    DesignObject* text = Rectangle(kKindText145, 0, 0, 10, 10, first_);
    // The second of the four points is blocked, so the place of the 0 in the later lists shows
    // which point was passed over.
    text->firstSegment->next->selectable = 0;
    SetObjectSelected(text, 1, 1);
    EXPECT_EQ(Selected(text), Flags({ 0, 0, 0, 0 }));
    // A rectangle is selected point by point: the others are selected.
    DesignObject* rect = Rectangle(kKindRectangle, 0, 0, 10, 10, first_);
    rect->firstSegment->next->selectable = 0;
    SetObjectSelected(rect, 1, 1);
    EXPECT_EQ(Selected(rect), Flags({ 1, 0, 1, 1 }));
    // Without a tool every object is selected point by point.
    gCurrentTool = -1;
    // The same text with the same blocked point now gives 1, 0, 1, 1 where it gave all zeros
    // before: the tool decides the level, not the kind alone.
    SetObjectSelected(text, 1, 0);
    EXPECT_EQ(Selected(text), Flags({ 1, 0, 1, 1 }));
}

TEST_F(SelectionTest, ToggleAndUnknownCodes)
{
    DesignObject* group = NewObject(kKindGroup, 0, first_);
    DesignObject* member = Rectangle(kKindRectangle, 0, 0, 10, 10, nullptr);
    AddChild(group, member);
    member->firstSegment->selected = 1;
    // Code 3 asks whether anything is selected, not whether everything is. One point of four is
    // enough to clear the group; the next call finds none selected and selects all four.
    SetObjectSelected(group, 3, 1);   // one point selected: all deselected
    EXPECT_EQ(Selected(group), Flags({ 0, 0, 0, 0 }));
    SetObjectSelected(group, 3, 1);
    EXPECT_EQ(Selected(group), Flags({ 1, 1, 1, 1 }));
    // Code 2 deselects; the other codes leave the group selected. Since the end of each pass
    // clears the group, -3 starts from nothing selected, and its result of 1 shows that an unknown
    // code selects just as 1 does.
    for (int8_t code : { 0, -3, 2, 1 }) {
        SetObjectSelected(group, code, 0);
        EXPECT_EQ(Selected(group)[0], code == 2 ? 0 : 1) << (int)code;
        SetObjectSelected(group, 2, 0);
    }
    // Nothing without a plan window.
    gPlanWindow = nullptr;
    SetObjectSelected(group, 1, 0);
    EXPECT_EQ(Selected(group), Flags({ 0, 0, 0, 0 }));
}

TEST_F(SelectionTest, HandleModesOnObjectsAndSegments)
{
    // Whole object (a cabinet): mode 5 makes every point unselectable.
    DesignObject* cabinet = Rectangle(kKindCabinet, 0, 0, 10, 10, first_);
    cabinet->firstSegment->selected = 1;
    // Mode 7 pins and mode 8 releases. Only the first point is selected, yet all four change,
    // because a cabinet is handled as a whole.
    SetObjectSelected(cabinet, 7, 1);
    EXPECT_EQ(FlagsOf(cabinet, &ObjectSegment::pinned), Flags({ 1, 1, 1, 1 }));
    SetObjectSelected(cabinet, 8, 1);
    EXPECT_EQ(FlagsOf(cabinet, &ObjectSegment::pinned), Flags({ 0, 0, 0, 0 }));
    // Mode 5 also takes the points out of the selection, so no point stays selected that could not
    // be selected again.
    SetObjectSelected(cabinet, 5, 1);
    EXPECT_EQ(Selected(cabinet), Flags({ 0, 0, 0, 0 }));
    EXPECT_EQ(FlagsOf(cabinet, &ObjectSegment::selectable), Flags({ 0, 0, 0, 0 }));
    EXPECT_TRUE(HasUnselectableSegment(cabinet));
    // Mode 4 reaches the points although mode 5 has just left none of them selected, so for a
    // whole object it doesn't depend on the selection.
    SetObjectSelected(cabinet, 4, 1);
    EXPECT_EQ(FlagsOf(cabinet, &ObjectSegment::selectable), Flags({ 1, 1, 1, 1 }));

    // Segment level: only the selected points change.
    DesignObject* rect = Rectangle(kKindRectangle, 0, 0, 10, 10, first_);
    rect->firstSegment->selected = 1;
    SetObjectSelected(rect, 7, 1);
    EXPECT_EQ(Selected(rect), Flags({ 1, 0, 0, 0 }));   // still selected
    EXPECT_EQ(FlagsOf(rect, &ObjectSegment::pinned), Flags({ 1, 0, 0, 0 }));
    EXPECT_TRUE(HasPinnedSegment(rect));
    // Like mode 7, mode 6 leaves the selection as it was; only mode 5 clears it.
    SetObjectSelected(rect, 6, 1);
    EXPECT_EQ(Selected(rect), Flags({ 1, 0, 0, 0 }));
    // The selected flag picks the point to change and is cleared afterwards. That is why the first
    // point alone turns unselectable and the selection ends up empty.
    SetObjectSelected(rect, 5, 1);
    EXPECT_EQ(Selected(rect), Flags({ 0, 0, 0, 0 }));
    EXPECT_EQ(FlagsOf(rect, &ObjectSegment::selectable), Flags({ 0, 1, 1, 1 }));
    // Selecting the rectangle now passes over the first point, which mode 5 made unselectable, and
    // takes the other three.
    SetObjectSelected(rect, 1, 1);
    EXPECT_EQ(Selected(rect), Flags({ 0, 1, 1, 1 }));
}

TEST_F(SelectionTest, SelectionTestsOfWallsDecksAndGroups)
{
    DesignObject* wall = Rectangle(kKindWall, 0, 0, 100, 0, first_);
    DesignObject* door = Rectangle(kKindDoor, 20, -3, 40, 3, nullptr);
    AddChild(wall, door);
    EXPECT_FALSE(IsAnySegmentSelected(wall));
    door->firstSegment->selected = 1;
    EXPECT_FALSE(IsAnySegmentSelected(wall));   // a door does not select its wall
    // The three questions differ for a wall with a selected door: IsAnyPartSelected looks into the
    // children, while the other two answer for the wall's own points.
    EXPECT_TRUE(IsAnyPartSelected(wall));
    EXPECT_FALSE(HasSelectedSegment(wall));
    SetSegmentsSelected(wall, 0);
    // The wall's points are set directly because SetSegmentsSelected would select the door as
    // well, and the check needs a door that is not fully selected.
    for (ObjectSegment* s = wall->firstSegment; s; s = s->next) s->selected = 1;
    EXPECT_TRUE(AreAllSegmentsSelected(wall));    // the door is not asked
    // Only the kind changes. With the same points and the same child the answer turns to false, so
    // leaving out the children is a rule for walls and not for other owners.
    wall->kind = kKindRectangle;
    EXPECT_FALSE(AreAllSegmentsSelected(wall));
    // This call reaches the children too; otherwise the door's points would still make the next
    // check fail.
    SetSegmentsSelected(wall, 1);
    EXPECT_TRUE(AreAllSegmentsSelected(wall));

    DesignObject* group = NewObject(kKindGroup, 0, first_);
    // With no points to object, "all selected" holds for an empty group. A caller who means
    // "something is selected" has to ask IsAnySegmentSelected as well.
    EXPECT_TRUE(AreAllSegmentsSelected(group));   // nothing in it
    DesignObject* member = Rectangle(kKindRectangle, 0, 0, 10, 10, nullptr);
    AddChild(group, member);
    // One selected point inside a member is enough for "any" on the group and too little for
    // "all".
    member->firstSegment->next->selected = 1;
    EXPECT_TRUE(IsAnySegmentSelected(group));
    EXPECT_FALSE(AreAllSegmentsSelected(group));
    // Null gives false to both questions, unlike the empty group, which gives true to the second.
    EXPECT_FALSE(IsAnySegmentSelected(nullptr));
    EXPECT_FALSE(AreAllSegmentsSelected(nullptr));
}

// The answer depends only on the tool and the kind, so a cleared record with its kind filled in is
// enough. Group and circle are refused for tool 200 but accepted for tools 0 and -1, in line with
// the point by point selection without a tool.
TEST_F(SelectionTest, SegmentEditableKinds)
{
    struct Case { int tool; int16_t kind; bool editable; } cases[] = {
        { 200, kKindRectangle, true }, { 200, kKindCadShape, true }, { 200, kKindWall, true },
        { 200, kKindCircle, false },   { 200, kKindRoof, false },   { 200, kKindGroup, false },
        { 200, kKindText145, false },  { 200, kKindValueDimension, false },
        { 0, kKindGroup, true },       { -1, kKindCircle, true },
    };
    for (const Case& c : cases) {
        DesignObject o = {};
        o.kind = c.kind;
        EXPECT_EQ(IsSegmentEditable(c.tool, &o), c.editable) << c.tool << " " << c.kind;
    }
    // Without an object there is no kind to refuse, and the answer is true.
    EXPECT_TRUE(IsSegmentEditable(200, nullptr));
}

TEST_F(SelectionTest, HitPointsAndEdgesSelectWholeGroups)
{
    DesignObject* rect = Rectangle(kKindRectangle, 0, 0, 10, 10, first_);
    ObjectSegment* p = rect->firstSegment;
    // For a single rectangle a hit changes just the point that was hit.
    SelectHitSegment(p, rect, 1, 1);
    EXPECT_EQ(Selected(rect), Flags({ 1, 0, 0, 0 }));
    // An edge stands for its two end points. Toggling the edge from the second to the third point
    // turns both on and leaves the first as it was, giving 1, 1, 1, 0.
    SelectHitEdge(p->next, p->next->next, rect, 3, 1);
    EXPECT_EQ(Selected(rect), Flags({ 1, 1, 1, 0 }));

    DesignObject* group = NewObject(kKindGroup, 0, first_);
    DesignObject* member = Rectangle(kKindRectangle, 0, 0, 10, 10, nullptr);
    DesignObject* other = Rectangle(kKindRectangle, 20, 0, 30, 10, nullptr);
    AddChild(group, member);
    AddChild(group, other);
    // The hit is on one member, but the selection climbs to the owning group, so the eight points
    // of both rectangles change together.
    SelectHitSegment(member->firstSegment, member, 1, 1);
    EXPECT_EQ(Selected(group), Flags({ 1, 1, 1, 1, 1, 1, 1, 1 }));
    // The same climb happens from an edge, here with the deselect code and from the other member.
    SelectHitEdge(other->firstSegment, other->firstSegment->next, other, 2, 1);
    EXPECT_EQ(Selected(group), Flags({ 0, 0, 0, 0, 0, 0, 0, 0 }));
    // The Resize Segment tool never selects a group through an edge.
    gCurrentTool = kResizeSegmentTool;
    SelectHitEdge(other->firstSegment, other->firstSegment->next, other, 1, 1);
    EXPECT_EQ(Selected(group), Flags({ 0, 0, 0, 0, 0, 0, 0, 0 }));
    // The restriction of this tool concerns edges only: a hit on a point still selects the whole
    // group.
    SelectHitSegment(other->firstSegment, other, 1, 1);
    EXPECT_EQ(Selected(group), Flags({ 1, 1, 1, 1, 1, 1, 1, 1 }));
    // Without a tool nothing is selected.
    gCurrentTool = -1;
    // Clears what the last hit selected, so the 0 below can only mean that the hit had no effect.
    // SetObjectSelected behaves differently without a tool: it selects point by point.
    SetSegmentsSelected(group, 0);
    SelectHitSegment(member->firstSegment, member, 1, 1);
    EXPECT_EQ(Selected(group)[0], 0);

    // A text box is always selected whole.
    gCurrentTool = kSelectTool;
    DesignObject* box = Rectangle(kKindTextBox, 0, 0, 10, 10, first_);
    SelectHitSegment(box->firstSegment, box, 1, 1);
    EXPECT_EQ(Selected(box), Flags({ 1, 1, 1, 1 }));
}

TEST_F(SelectionTest, MarqueeSelectsObjectsWhollyInsideTheGrownBox)
{
    DesignObject* rect = Rectangle(kKindCabinet, 0, 0, 100, 50, first_);
    // The view box grown by 2 runs from (-2, -2) to (102, 52); right and
    // bottom are exclusive in the marquee.
    RECT tight = { -2, -2, 102, 53 };
    SelectInRectAllLayers(design_->firstLayer, &tight, 1, 1);
    EXPECT_FALSE(IsAnySegmentSelected(rect));
    RECT covering = { -2, -2, 103, 53 };
    SelectInRectAllLayers(design_->firstLayer, &covering, 1, 1);
    EXPECT_TRUE(AreAllSegmentsSelected(rect));
    SelectInRectAllLayers(design_->firstLayer, &covering, 3, 1);   // Shift toggles
    EXPECT_FALSE(IsAnySegmentSelected(rect));

    // The toggle just before left nothing selected, so staying unselected means being skipped. The
    // identifier is restored before the floor is made not editable, so that each condition is
    // tested alone.
    rect->identifier = 0;   // not an object of the sheet
    SelectInRectAllLayers(design_->firstLayer, &covering, 1, 1);
    EXPECT_FALSE(IsAnySegmentSelected(rect));
    rect->identifier = kLayoutSheetIdentifier;
    first_->editable = 0;
    SelectInRectAllLayers(design_->firstLayer, &covering, 1, 1);
    EXPECT_FALSE(IsAnySegmentSelected(rect));
}

TEST_F(SelectionTest, VisibleWalksFilterWhileAllLayersDoNot)
{
    FloorLayer* second = NewFloorLayer(kSecondFloorName, 1, 1, nullptr);
    AppendFloorLayer(second);
    // Each object differs from this first one in a single respect: the identifier, the plan, the
    // floor, or being a wall with a child. A wrong result points straight to the filter that
    // failed.
    DesignObject* sheet = Rectangle(kKindRectangle, 0, 0, 10, 10, first_);
    DesignObject* design = Rectangle(kKindRectangle, 0, 0, 10, 10, first_);
    design->identifier = 0;
    DesignObject* landscape = Rectangle(kKindRectangle, 0, 0, 10, 10, first_);
    landscape->planMask = kPlanLandscape;
    DesignObject* upstairs = Rectangle(kKindRectangle, 0, 0, 10, 10, second);
    DesignObject* wall = Rectangle(kKindWall, 0, 0, 100, 0, first_);
    DesignObject* door = Rectangle(kKindDoor, 20, -3, 40, 3, nullptr);
    door->identifier = 0;
    AddChild(wall, door);

    // Given a single layer, the walk stays on it, so the rectangle upstairs is untouched although
    // it passes the other filters.
    ApplySelectionVisibleLayer(first_, 1, 1);   // Select All in an elevation view
    EXPECT_TRUE(AreAllSegmentsSelected(sheet));
    EXPECT_FALSE(IsAnySegmentSelected(design));
    EXPECT_FALSE(IsAnySegmentSelected(landscape));
    EXPECT_FALSE(IsAnySegmentSelected(upstairs));
    EXPECT_TRUE(AreAllSegmentsSelected(wall));
    EXPECT_FALSE(HasSelectedSegment(door));   // a child outside the sheet

    // Started from the first layer, the walk goes on to the later ones, which now takes in the
    // second floor.
    ApplySelectionVisible(design_->firstLayer, 1, 1);
    EXPECT_TRUE(AreAllSegmentsSelected(upstairs));
    // The visible walk never selected these two, so they are selected by hand. Otherwise the
    // clearing below would have nothing to prove for the objects it must not filter out.
    SetSegmentsSelected(design, 1);
    SetSegmentsSelected(landscape, 1);
    ApplySelectionAllLayers(design_->firstLayer, 2, 1);
    for (DesignObject* o : { sheet, design, landscape, upstairs, wall, door })
        EXPECT_FALSE(HasSelectedSegment(o));
}

// The record starts with the settings and its first mark set. The first merged object replaces the
// values and clears the mark; later objects are compared with what is stored, and a difference
// clears the valid flag of that field while the others keep theirs.
TEST_F(SelectionTest, MergedStyleOfCadShapesAndOtherObjects)
{
    settings_->foregroundColor[0] = 11;
    settings_->shapeFillColor[2] = 22;
    settings_->shapeLineWidth = 4;
    settings_->shapeLineStyle = 8;
    settings_->lineWeightCommand = 5087;
    settings_->lineStyleCommand = 5054;
    settings_->displayFlags = kDisplayStyleFlag100;
    // The fill pattern is a global that outlives the test, so it is put back as soon as the record
    // has been filled.
    int16_t savedPattern = gCurrentFillPattern;
    gCurrentFillPattern = 3;
    StyleChange style;
    FillStyleChangeFromSettings(settings_, &style);
    gCurrentFillPattern = savedPattern;
    EXPECT_EQ(style.first, 1);
    EXPECT_EQ(style.fillPattern, 3);
    EXPECT_EQ(style.color1[0], 11);
    EXPECT_EQ(style.color2[2], 22);
    EXPECT_EQ(style.lineWidth, 4);
    EXPECT_EQ(style.lineStyle, 8);
    // Only one display flag was set, so exactly one of the two fields may be 1.
    EXPECT_EQ(style.flag80, 0);
    EXPECT_EQ(style.flag100, 1);
    EXPECT_EQ(style.lineWeightCommand, 5087);
    EXPECT_EQ(style.lineStyleCommand, 5054);
    EXPECT_EQ(style.textAlignCommand, 41);

    DesignObject* closed = Rectangle(kKindCadShape, 0, 0, 10, 10, nullptr);
    closed->subkind = 3;
    closed->fillPattern = 5;
    closed->penColor[0] = 1;
    closed->fillColor[1] = 6;
    closed->lineWidth = 2.5f;   // taken as 3
    closed->lineStyle = 7;
    DesignObject* open = Rectangle(kKindCadShape, 0, 0, 10, 10, nullptr);
    open->closed = 0;
    open->subkind = 7;
    open->fillPattern = 2;
    // Pattern 2 and pen color 9 differ from the 5 and 1 of the first shape, yet both fields stay
    // valid below: for this object they are not compared. The fill color and line style are equal
    // in both.
    open->penColor[0] = 9;
    open->fillColor[1] = 6;
    open->lineWidth = 3.4f;     // compared as 3
    open->lineStyle = 7;

    MergeObjectStyle(0, &style, closed);   // not active: nothing
    EXPECT_EQ(style.first, 1);
    MergeObjectStyle(1, &style, closed);
    MergeObjectStyle(1, &style, open);
    EXPECT_EQ(style.first, 0);
    EXPECT_EQ(style.fillPatternValid, 1);
    EXPECT_EQ(style.fillPattern, 5);
    EXPECT_EQ(style.color1Valid, 1);
    EXPECT_EQ(style.color1[0], 1);
    EXPECT_EQ(style.lineWidthValid, 1);
    // 2.5 is rounded to 3 when it is stored, and 3.4 is rounded to 3 before the comparison, so the
    // widths agree although the floats don't.
    EXPECT_EQ(style.lineWidth, 3);
    EXPECT_EQ(style.color2Valid, 1);
    EXPECT_EQ(style.color2[1], 6);
    EXPECT_EQ(style.lineStyleValid, 1);
    EXPECT_EQ(style.lineStyle, 7);
    EXPECT_EQ(style.lineWeightCommand, 5087);   // kept from the settings

    // Any other object brings pattern 0, width -1 and style 6.
    DesignObject* wall = Rectangle(kKindWall, 0, 0, 10, 0, nullptr);
    // Compared with the stored 5, 3 and 7, the wall's 0, -1 and 6 clear three valid flags. The pen
    // color keeps its flag, as a wall doesn't take part in that comparison.
    MergeObjectStyle(1, &style, wall);
    EXPECT_EQ(style.fillPatternValid, 0);
    EXPECT_EQ(style.lineWidthValid, 0);
    EXPECT_EQ(style.lineStyleValid, 0);
    EXPECT_EQ(style.color1Valid, 1);
    // Filling the record again sets the first mark and the valid flags anew, so the wall now
    // supplies the values instead of being compared.
    FillStyleChangeFromSettings(settings_, &style);
    MergeObjectStyle(1, &style, wall);
    EXPECT_EQ(style.fillPattern, 0);
    EXPECT_EQ(style.lineWidth, -1);
    EXPECT_EQ(style.lineStyle, 6);
    EXPECT_EQ(style.fillPatternValid, 1);
    // Widths round half away from zero when taken.
    closed->lineWidth = -2.5f;
    FillStyleChangeFromSettings(settings_, &style);
    MergeObjectStyle(1, &style, closed);
    EXPECT_EQ(style.lineWidth, -3);
}

// The elevation merges like the style: the settings give a start, the first object replaces it and
// a later difference clears the valid flag. Groups, floating objects and walls each bring their
// elevation in a way of their own.
TEST_F(SelectionTest, MergedElevationOfObjectsGroupsAndWalls)
{
    settings_->workingElevation = 12.0f;
    MergedElevation record;
    FillElevationFromSettings(settings_, &record);
    EXPECT_EQ(record.first, 1);
    EXPECT_EQ(record.valid, 1);
    EXPECT_FLOAT_EQ(record.elevation, 12.0f);

    DesignObject* a = Rectangle(kKindRectangle, 0, 0, 10, 10, first_);
    a->elevation = 24.0f;
    DesignObject* group = NewObject(kKindGroup, 0, first_);
    group->elevation = 24.0f;
    DesignObject* member = Rectangle(kKindRectangle, 0, 0, 10, 10, nullptr);
    member->elevation = 99.0f;   // the outermost owner's elevation counts
    AddChild(group, member);
    MergeObjectElevation(&record, a);
    // The member counts with its group's 24, equal to the first object. Had its own 99 been used,
    // the record would no longer be valid.
    MergeObjectElevation(&record, member);
    EXPECT_EQ(record.first, 0);
    EXPECT_EQ(record.valid, 1);
    EXPECT_FLOAT_EQ(record.elevation, 24.0f);
    a->elevation = 30.0f;
    MergeObjectElevation(&record, a);
    EXPECT_EQ(record.valid, 0);

    FillElevationFromSettings(settings_, &record);
    // Floating above the topography leaves the object without one fixed elevation, so even as the
    // first one merged it clears the valid flag.
    a->floatAboveTopography = 1;
    MergeObjectElevation(&record, a);
    EXPECT_EQ(record.first, 0);
    EXPECT_EQ(record.valid, 0);

    // A wall: the bases of its selected spans and the placement elevation of
    // a fully selected door whose span is not; never its own elevation.
    DesignObject* wall = NewObject(kKindWall, 1, first_);
    ObjectSegment* s0 = Point(wall, 0, 0);
    ObjectSegment* s1 = Point(wall, 100, 0);
    ObjectSegment* s2 = Point(wall, 100, 100);
    // Span bases are kept as design lengths and the door's placement elevation as a page length.
    // Converting 40 here makes the two equal once the merge has converted the door's value.
    float base = PageToDesignLength(40.0f, settings_, 0);
    s0->baseElevation = base;
    s1->baseElevation = 1000.0f;
    s2->baseElevation = base;
    // A value that matches nothing else, so taking the wall's own elevation would show at once.
    wall->elevation = 500.0f;
    DesignObject* door = Rectangle(kKindDoor, 100, 20, 100, 40, nullptr);
    AddChild(wall, door);
    DoorWindowType* placement = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    ASSERT_NE(placement, nullptr);
    placement->startSegment = s1;
    placement->endSegment = s2;
    placement->elevation = 40.0f;

    FillElevationFromSettings(settings_, &record);
    MergeObjectElevation(&record, wall);   // nothing selected: nothing merged
    EXPECT_EQ(record.first, 1);
    // s0 and s2 hold the same base, so the closing span gives that value whichever end is read.
    // The door's span runs from s1 to s2 and is not selected, so the fully selected door adds its
    // own 40, which converts to the same base.
    s2->selected = 1;
    s0->selected = 1;   // the closing span from s2 to s0
    SetSegmentsSelected(door, 1);
    door->kindData = placement;
    MergeObjectElevation(&record, wall);
    EXPECT_EQ(record.first, 0);
    EXPECT_EQ(record.valid, 1);
    EXPECT_FLOAT_EQ(record.elevation, base);
    s1->selected = 1;   // now the span s0-s1 with base 1000 counts too
    MergeObjectElevation(&record, wall);
    EXPECT_EQ(record.valid, 0);
    // The pointer is cleared before the record is freed, so the door, which stays in the design,
    // doesn't keep an address that is no longer valid.
    door->kindData = nullptr;
    FreeDoorWindowRecord(placement);
}


TEST_F(SelectionTest, SnapSelectionToGridPutsTheChosenCornerOnTheGrid)
{
    settings_->snapSpacingX = 12.0f;
    settings_->snapSpacingZ = 12.0f;
    // The spacing is set in design units while the boxes are in page units, so the cell size is
    // converted before it is used to place and check them.
    const float gx = DesignToPageLength(settings_->snapSpacingX, settings_, 0);
    const float gz = DesignToPageLength(settings_->snapSpacingZ, settings_, 0);
    ASSERT_GT(gx, 1.0f);
    struct Case {
        int command;
        bool right, bottom;
    };
    const Case cases[] = { { 5140, false, false }, { 5141, true, false },
                           { 5142, false, true }, { 5143, true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The box starts off the grid in both directions. Its left side at 3.5 cells plus 0.3 must
        // come down to 3 cells, and its right side at 5.5 cells plus 0.3 to 5.
        DesignObject* box = Rectangle(kKindRectangle, 3.5f * gx + 0.3f, 2.25f * gz + 0.7f,
                                      5.5f * gx + 0.3f, 4.75f * gz + 0.7f, first_);
        DesignObject* other = Rectangle(kKindRectangle, 1.3f, 1.7f, 9.3f, 9.7f, first_);
        SetObjectSelected(box, 1, 0);
        // Copied before the call, because snapping changes the box in place.
        const float before[4] = { box->viewBox[0], box->viewBox[1], box->viewBox[2],
                                  box->viewBox[3] };
        SnapSelectionToGrid(c.command);
        const float x = c.right ? box->viewBox[kBoxRight] : box->viewBox[kBoxLeft];
        const float z = c.bottom ? box->viewBox[kBoxBottom] : box->viewBox[kBoxTop];
        // std::remainder measures to the nearest grid line in either direction. A side a hair
        // below a line gives a tiny negative number, where a plain modulo would give almost a full
        // cell.
        EXPECT_NEAR(0.0f, std::remainder(x, gx), 1e-3f);
        EXPECT_NEAR(0.0f, std::remainder(z, gz), 1e-3f);
        // Moved down the grid by less than a cell, the size kept.
        const float was = c.right ? before[kBoxRight] : before[kBoxLeft];
        EXPECT_LE(x, was);
        EXPECT_GT(x, was - gx);
        EXPECT_FLOAT_EQ(before[kBoxRight] - before[kBoxLeft],
                        box->viewBox[kBoxRight] - box->viewBox[kBoxLeft]);
        EXPECT_FLOAT_EQ(1.3f, other->viewBox[kBoxLeft]);
        // The box stays on the floor, so it is deselected to keep the next command from moving it
        // along with the new one.
        SetObjectSelected(box, 2, 0);
    }

    // Another command, nothing selected or no grid: nothing moves.
    DesignObject* box = Rectangle(kKindRectangle, 3.3f, 4.4f, 8.0f, 9.0f, first_);
    const float left = box->viewBox[kBoxLeft], top = box->viewBox[kBoxTop];
    // A valid command, but nothing is selected yet.
    SnapSelectionToGrid(5143);
    SetObjectSelected(box, 1, 0);
    // 5139 and 5144 lie just outside the four corner commands and must be ignored even with a
    // selection.
    SnapSelectionToGrid(5139);
    SnapSelectionToGrid(5144);
    // Only the x spacing is zero. The z spacing is still 12, yet the box may not move in either
    // direction.
    settings_->snapSpacingX = 0.0f;
    SnapSelectionToGrid(5140);
    // Compared exactly, since a box that was left alone keeps its very same numbers.
    EXPECT_EQ(left, box->viewBox[kBoxLeft]);
    EXPECT_EQ(top, box->viewBox[kBoxTop]);
}

}  // namespace
