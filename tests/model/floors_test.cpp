// Floors and view layers: found, created, linked and deleted by name, base
// heights, moving objects between layers and switching the view layer.
#include "model/model.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// GetViewLayerForCommand treats these two commands differently. With all three floors present and
// the second as working floor, 5149 gives X_TOP_SECOND_FLOOR, while 5150 still gives
// X_TOP_FIRST_FLOOR.
const int kTopPlanView = 5149;
const int kViewFromBelow = 5150;

// Holds one design per test and builds real layers and objects in it through the model's
// functions. Tests append layers with AppendNew or MakeThreeFloors, hang objects on them with
// NewObject and AddChild, call the function under test and then walk the raw links. The walking
// helpers also check the links as they go, so comparing a list tests its integrity as well as its
// order.
class FloorsTest : public testing_support::DesignFixture {
protected:
    // A fatal failure inside MakeDesign returns only from that function. The macro makes it end
    // SetUp too, and the test body is then skipped instead of running without a design.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeDesign(false)); }
    void TearDown() override { DropDesign(); }

    // The three floors of a new design window.
    void MakeThreeFloors(bool third = true)
    {
        // The order matters: the first layer appended to an empty design also becomes its working
        // floor. Only this one starts out editable.
        first_ = AppendNew(kFirstFloorName, 1, 1);
        second_ = AppendNew(kSecondFloorName, 1, 0);
        // With third set to false, third_ is left as it was, which is null in a fresh fixture.
        if (third) third_ = AppendNew(kThirdFloorName, 1, 0);
    }
    FloorLayer* AppendNew(const char* name, uint8_t shown, uint8_t editable)
    {
        return AddFloor(name, shown, editable);
    }
    std::vector<std::string> LayerNames() const
    {
        std::vector<std::string> names;
        // Copies the names, so the result stays usable after the layers are deleted. Only next is
        // followed here; ExpectListConsistent covers prev.
        for (FloorLayer* l = design_->firstLayer; l; l = l->next) names.push_back(l->name);
        return names;
    }
    // Checks that prev and next agree along the whole list.
    void ExpectListConsistent() const
    {
        // Starting from null also requires the first layer to have no prev, which catches a
        // deletion that moved firstLayer but left the old back link.
        FloorLayer* prev = nullptr;
        for (FloorLayer* l = design_->firstLayer; l; l = l->next) {
            EXPECT_EQ(l->prev, prev) << l->name;
            prev = l;
        }
    }
    // Makes a one-segment object. A null layer leaves it loose, for tests that link it themselves,
    // add it as a child or check what the append returns.
    DesignObject* NewObject(int16_t kind, FloorLayer* layer)
    {
        const float box[4] = {};
        DesignObject* o = MakeBlackObject(kind, 0, box);
        // The ASSERT macros return without a value, so they cannot be used in a function that
        // returns a pointer.
        EXPECT_NE(o, nullptr);
        ObjectSegment* s = NewObjectSegment(1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, o);
        // Passing the object to NewObjectSegment is not relied on to attach the segment: the chain
        // head and the count are set by hand and must agree.
        o->firstSegment = s;
        o->segmentCount = 1;
        if (layer) AddObjectToLayer(o, layer);
        return o;
    }
    void AddChild(DesignObject* owner, DesignObject* child) { LinkChild(owner, child, true); }
    // Lists the top-level objects of a layer in order, checking each one's prev and floor on the
    // way. Children hang from their owner and do not appear here, so tests check their floor
    // separately.
    std::vector<DesignObject*> Objects(FloorLayer* layer) const
    {
        std::vector<DesignObject*> list;
        DesignObject* prev = nullptr;
        for (DesignObject* o = layer->firstObject; o; o = o->next) {
            EXPECT_EQ(o->prev, prev);
            EXPECT_EQ(o->floor, layer);
            list.push_back(o);
            prev = o;
        }
        return list;
    }

    FloorLayer* first_ = nullptr;
    FloorLayer* second_ = nullptr;
    // Objects cut out of a layer by hand. No list reaches them any more, so the test that fills
    // this must free them itself.
    std::vector<DesignObject*> detached_;
    FloorLayer* third_ = nullptr;
};

TEST_F(FloorsTest, NewLayerValues)
{
    // Lives on the stack, so the layer must be released with plain free below, which does not
    // follow firstObject.
    DesignObject marker = {};
    FloorLayer* layer = NewFloorLayer("Second Floor", 1, 0, &marker);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name, "Second Floor");
    EXPECT_EQ(layer->shown, 1);
    EXPECT_EQ(layer->editable, 0);
    EXPECT_EQ(layer->firstObject, &marker);
    // The default height, on which the base heights of 0, 96 and 192 in the later test rest.
    EXPECT_EQ(layer->height, 96.0f);
    EXPECT_EQ(layer->prev, nullptr);
    EXPECT_EQ(layer->next, nullptr);
    free(layer);

    // A name longer than the field keeps its first 255 characters.
    std::string longName(300, 'x');
    layer = NewFloorLayer(longName.c_str(), 0, 0, nullptr);
    ASSERT_NE(layer, nullptr);
    // Building the string reads up to the terminating zero, so equality at 255 characters also
    // shows that the shortened name is terminated.
    EXPECT_EQ(std::string(layer->name), longName.substr(0, 255));
    free(layer);
}

TEST_F(FloorsTest, AppendingLinksInOrderAndTheFirstBecomesWorkingFloor)
{
    MakeThreeFloors();
    EXPECT_EQ(design_->firstLayer, first_);
    // Nothing here assigns the working floor; appending to an empty design sets it, and the two
    // later appends must leave it alone.
    EXPECT_EQ(design_->workingFloor, first_);
    EXPECT_EQ(LayerNames(), (std::vector<std::string>{ "First Floor", "Second Floor", "Third Floor" }));
    ExpectListConsistent();

    // Without a current design the append has no list to join. The new layer stays unlinked and
    // the old list keeps its end, so the layer is still the test's to free.
    gCurrentDesign = nullptr;
    FloorLayer* loose = NewFloorLayer("Loose", 1, 1, nullptr);
    AppendFloorLayer(loose);
    EXPECT_EQ(third_->next, nullptr);
    EXPECT_EQ(loose->prev, nullptr);
    free(loose);
}

TEST_F(FloorsTest, FindByExactName)
{
    MakeThreeFloors();
    // Appending does not refuse a duplicate name. The lookup goes from the front, so the older
    // layer hides this one.
    FloorLayer* twin = AppendNew(kSecondFloorName, 0, 0);
    EXPECT_EQ(FindFloorLayer("First Floor"), first_);
    EXPECT_EQ(FindFloorLayer("Second Floor"), second_);  // the first of two matches
    EXPECT_NE(twin, second_);
    // The match is on the whole name and its case: a different case, a trailing space or a mere
    // prefix finds nothing.
    EXPECT_EQ(FindFloorLayer("first floor"), nullptr);
    EXPECT_EQ(FindFloorLayer("First Floor "), nullptr);
    EXPECT_EQ(FindFloorLayer("First"), nullptr);
    EXPECT_EQ(FindFloorLayer(nullptr), nullptr);
    gCurrentDesign = nullptr;
    EXPECT_EQ(FindFloorLayer("First Floor"), nullptr);
}

TEST_F(FloorsTest, BaseHeightSumsTheLayersBefore)
{
    MakeThreeFloors();
    EXPECT_EQ(GetFloorBaseHeight(first_), 0.0f);
    EXPECT_EQ(GetFloorBaseHeight(second_), 96.0f);
    EXPECT_EQ(GetFloorBaseHeight(third_), 192.0f);
    EXPECT_EQ(GetFloorBaseHeight(nullptr), 0.0f);
    first_->height = 100.5f;
    second_->height = 120.0f;
    // The floor's own height is not counted: 100.5 + 120 gives 220.5, and the third floor's 96 is
    // left out.
    EXPECT_EQ(GetFloorBaseHeight(third_), 220.5f);
}

TEST_F(FloorsTest, UnlinkJoinsTheNeighbours)
{
    MakeThreeFloors();
    // Unlinking hands the layer back with both links cleared and does not free it, so the caller
    // owns it from here.
    EXPECT_EQ(UnlinkFloorLayer(second_), second_);
    EXPECT_EQ(first_->next, third_);
    EXPECT_EQ(third_->prev, first_);
    EXPECT_EQ(second_->prev, nullptr);
    EXPECT_EQ(second_->next, nullptr);
    free(second_);
}

TEST_F(FloorsTest, DeletingTheOnlyLayerLeavesNoFloors)
{
    first_ = AppendNew(kFirstFloorName, 1, 1);
    NewObject(kKindWall, first_);
    NewObject(kKindDoor, first_);
    DeleteFloorLayer(first_);
    EXPECT_EQ(design_->firstLayer, nullptr);
    EXPECT_EQ(design_->workingFloor, nullptr);
}

TEST_F(FloorsTest, DeletingFixesFirstLayerAndWorkingFloor)
{
    // The numbers index the layers array below. For example { 2, 2, 0, 1 } deletes the third floor
    // while it is the working floor: the first layer stays, and the working floor falls back to
    // the deleted layer's prev, the second. Only a working floor without a prev passes the role to
    // its next.
    struct Case {
        int deleted;       // 0 first, 1 second, 2 third
        int working;       // the working floor before
        int firstAfter;
        int workingAfter;
    } cases[] = {
        { 0, 1, 1, 1 },  // the first layer: its next becomes first
        { 0, 0, 1, 1 },  // first and working floor: the next for both
        { 1, 1, 0, 0 },  // a working floor with a prev: that prev
        { 2, 2, 0, 1 },
        { 1, 2, 0, 2 },  // neither reference changes
    };
    for (const Case& c : cases) {
        // Each round needs an empty design, or the new first floor would become neither first
        // layer nor working floor. The loop at the end of the round provides that.
        MakeThreeFloors();
        // The pointers are taken before the deletion and afterwards only compared, so a freed
        // layer is never read.
        FloorLayer* layers[3] = { first_, second_, third_ };
        design_->workingFloor = layers[c.working];
        DeleteFloorLayer(layers[c.deleted]);
        EXPECT_EQ(design_->firstLayer, layers[c.firstAfter]) << c.deleted << "/" << c.working;
        EXPECT_EQ(design_->workingFloor, layers[c.workingAfter]) << c.deleted << "/" << c.working;
        EXPECT_EQ(LayerNames().size(), 2u);
        ExpectListConsistent();
        while (design_->firstLayer) DeleteFloorLayer(design_->firstLayer);
    }
}

TEST_F(FloorsTest, DeletedViewOrTopographyLayerIsNoLongerNamedByTheDesign)
{
    MakeThreeFloors();
    FloorLayer* view = GetViewLayerForCommand(kTopPlanView);
    // GetViewLayerForCommand puts the layer in the list, but the test makes the design name it as
    // the view layer. Deletion must clear this reference as well as the links.
    design_->viewLayer = view;
    DeleteFloorLayer(view);
    EXPECT_EQ(design_->viewLayer, nullptr);

    // This layer is never appended, so the deletion has to cope with one that is outside the
    // design's list and is reached through topoLayer alone.
    design_->topoLayer = NewFloorLayer(kTopographyLayerName, 1, 1, nullptr);
    DeleteFloorLayer(design_->topoLayer);
    EXPECT_EQ(design_->topoLayer, nullptr);
    // The view layer has left the list and the topography layer was never in it, which leaves the
    // three floors.
    EXPECT_EQ(LayerNames().size(), 3u);
}

TEST_F(FloorsTest, AddObjectAppendsAndReturnsThePreviousLast)
{
    MakeThreeFloors();
    DesignObject* a = NewObject(kKindLine, nullptr);
    DesignObject* b = NewObject(kKindLine, nullptr);
    DesignObject* c = NewObject(kKindLine, nullptr);
    // On an empty layer there is no previous last object, and the call returns the object just
    // added rather than null.
    EXPECT_EQ(AddObjectToLayer(a, first_), a);
    EXPECT_EQ(AddObjectToLayer(b, first_), a);
    EXPECT_EQ(AddObjectToLayer(c, first_), b);
    EXPECT_EQ(Objects(first_), (std::vector<DesignObject*>{ a, b, c }));
    EXPECT_EQ(c->next, nullptr);
    EXPECT_EQ(AddObjectToLayer(nullptr, first_), nullptr);
    EXPECT_EQ(AddObjectToLayer(a, nullptr), nullptr);
    // The refused call with a null layer must not take the object off the floor it already has.
    EXPECT_EQ(a->floor, first_);
}

// The layer keeps its last object so that appends take no walk; every way
// the end of the list can change between two appends leaves the next
// append at the true end.
TEST_F(FloorsTest, AnAppendAfterAnyChangeOfTheListsEndLandsAtTheEnd)
{
    using Self = std::remove_pointer_t<decltype(this)>;
    // Lambdas without captures convert to plain function pointers, so the fixture is passed in as
    // an argument. It has to be of type Self, the class of this very test, because protected
    // members of the base cannot be reached through a pointer to the base.
    struct Case {
        const char* name;
        // Changes the end of the list of a, b, c on first_; returns the
        // objects expected before the next append, in order.
        std::vector<DesignObject*> (*change)(Self*, DesignObject* a, DesignObject* b,
                                             DesignObject* c);
        // The change went through the model's functions, which keep the
        // layer's last object (never a freed one).
        bool kept;
    };
    const Case cases[] = {
        { "the last unlinked",
          [](Self*, DesignObject* a, DesignObject* b, DesignObject* c) {
              UnlinkObject(c);
              FreeDesignObject(c);
              return std::vector<DesignObject*>{ a, b };
          }, true },
        { "the last freed",
          [](Self*, DesignObject* a, DesignObject* b, DesignObject* c) {
              // Unlike the case before, the object is freed while still linked, so freeing must
              // take it out of the list and move lastObject back to b.
              FreeDesignObject(c);
              return std::vector<DesignObject*>{ a, b };
          }, true },
        { "every object freed",
          [](Self* t, DesignObject*, DesignObject*, DesignObject*) {
              FreeLayerObjects(t->first_);
              return std::vector<DesignObject*>{};
          }, true },
        { "the last moved to another floor",
          [](Self* t, DesignObject* a, DesignObject* b, DesignObject* c) {
              MoveObjectToLayer(c, t->second_);
              return std::vector<DesignObject*>{ a, b };
          }, true },
        { "the first moved to the end",
          [](Self* t, DesignObject* a, DesignObject* b, DesignObject* c) {
              // Moving to the layer the object is already on is not a no-op: it is taken out and
              // appended again, giving b, c, a.
              MoveObjectToLayer(a, t->first_);
              return std::vector<DesignObject*>{ b, c, a };
          }, true },
        { "an object linked after the last by hand",
          [](Self* t, DesignObject* a, DesignObject* b, DesignObject* c) {
              DesignObject* d = t->NewObject(kKindCircle, nullptr);
              // These writes bypass the model, so lastObject is not updated and may still name c.
              // The next append must notice that c has a successor and land after d.
              c->next = d;
              d->prev = c;
              d->floor = t->first_;
              return std::vector<DesignObject*>{ a, b, c, d };
          }, false },
        { "the last taken off by hand",
          [](Self* t, DesignObject* a, DesignObject* b, DesignObject* c) {
              b->next = nullptr;
              c->prev = nullptr;
              c->floor = nullptr;
              // The layer's lastObject may still point to c, so c has to stay allocated until the
              // appends that follow are done. It is freed at the end of the test.
              t->detached_.push_back(c);
              return std::vector<DesignObject*>{ a, b };
          }, false },
        { "a list of its own given to a new layer",
          [](Self* t, DesignObject* a, DesignObject* b, DesignObject* c) {
              FloorLayer* old = t->first_;
              // The new layer is given only the head of the chain, yet it must end up with c as
              // its last object.
              FloorLayer* layer = NewFloorLayer("Loft", 1, 1, old->firstObject);
              // Both ends are cleared so that the old layer no longer claims objects that now
              // belong to the new one.
              old->firstObject = old->lastObject = nullptr;
              // Handing over the chain does not rewrite the objects' floor here, and Objects
              // checks it for each of them.
              for (DesignObject* o = layer->firstObject; o; o = o->next) o->floor = layer;
              AppendFloorLayer(layer);
              // The checks after the change look at first_, so it must now name the layer that
              // holds the objects.
              t->first_ = layer;
              return std::vector<DesignObject*>{ a, b, c };
          }, true },
    };
    MakeThreeFloors();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        while (first_->firstObject) FreeDesignObject(first_->firstObject);
        DesignObject* a = NewObject(kKindLine, first_);
        DesignObject* b = NewObject(kKindLine, first_);
        DesignObject* c = NewObject(kKindLine, first_);
        std::vector<DesignObject*> expected = test.change(this, a, b, c);
        // Stops the test when the change itself went wrong, since the appends below would then say
        // nothing about lastObject.
        ASSERT_EQ(Objects(first_), expected);
        if (test.kept) {
            // Checked only for changes made through the model; after a change by hand lastObject
            // may be stale until the next append.
            EXPECT_EQ(first_->lastObject, expected.empty() ? nullptr : expected.back());
        }
        DesignObject* added = NewObject(kKindRectangle, nullptr);
        EXPECT_EQ(AddObjectToLayer(added, first_), expected.empty() ? added : expected.back());
        expected.push_back(added);
        // A second append shows that the first one stored the new end and did not just find it
        // once.
        DesignObject* more = NewObject(kKindRectangle, first_);
        expected.push_back(more);
        EXPECT_EQ(Objects(first_), expected);
        EXPECT_EQ(first_->lastObject, more);
    }
    for (DesignObject* o : detached_) FreeDesignObject(o);
}

TEST_F(FloorsTest, TenThousandAppendsKeepTheirOrder)
{
    MakeThreeFloors();
    std::vector<DesignObject*> added;
    for (int i = 0; i < 10000; i++) {
        added.push_back(NewObject(kKindLine, nullptr));
        // Objects alternate between the floors, so the previous last on the same floor is two
        // back: for i = 5 the call returns added[3]. The first two appends meet empty layers and
        // return their own object, so they are not compared.
        DesignObject* previous = AddObjectToLayer(added.back(), i % 2 ? second_ : first_);
        if (i >= 2) {
            EXPECT_EQ(previous, added[(size_t)i - 2]);
        }
    }
    std::vector<DesignObject*> odd, even;
    for (size_t i = 0; i < added.size(); i++) (i % 2 ? odd : even).push_back(added[i]);
    EXPECT_EQ(Objects(first_), even);
    EXPECT_EQ(Objects(second_), odd);
}

TEST_F(FloorsTest, MovingAnObjectCarriesItsDescendants)
{
    MakeThreeFloors();
    DesignObject* before = NewObject(kKindLine, first_);
    DesignObject* group = NewObject(kKindGroup, first_);
    DesignObject* after = NewObject(kKindLine, first_);
    // Builds two levels below the group, with the door as a child of the wall, so a move that
    // updated only direct children would leave the door on the old floor.
    DesignObject* member = NewObject(kKindWall, nullptr);
    AddChild(group, member);
    DesignObject* door = NewObject(kKindDoor, nullptr);
    AddChild(member, door);
    DesignObject* other = NewObject(kKindCircle, nullptr);
    AddChild(group, other);
    DesignObject* resident = NewObject(kKindLine, second_);

    MoveObjectToLayer(group, second_);

    // The group stood between these two, so this also checks that the gap it left was closed in
    // both directions.
    EXPECT_EQ(Objects(first_), (std::vector<DesignObject*>{ before, after }));
    EXPECT_EQ(Objects(second_), (std::vector<DesignObject*>{ resident, group }));
    for (DesignObject* o : { member, door, other }) EXPECT_EQ(o->floor, second_);
    EXPECT_EQ(group->firstChild, member);
}

TEST_F(FloorsTest, PlanViewLayerFollowsTheWorkingFloorAndIsMadeOnce)
{
    MakeThreeFloors();
    struct Case {
        FloorLayer** working;
        const char* expected;
    } cases[] = {
        { &first_, "X_TOP_FIRST_FLOOR" },
        { &second_, "X_TOP_SECOND_FLOOR" },
        { &third_, "X_TOP_THIRD_FLOOR" },
    };
    for (const Case& c : cases) {
        design_->workingFloor = *c.working;
        FloorLayer* made = GetViewLayerForCommand(kTopPlanView);
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->name, c.expected);
        EXPECT_EQ(made->shown, 1);
        EXPECT_EQ(made->editable, 1);
        EXPECT_EQ(made->height, 96.0f);
        EXPECT_EQ(made->firstObject, nullptr);
        size_t count = LayerNames().size();
        // The same pointer and an unchanged layer count show that the second call finds the layer
        // by name instead of making another.
        EXPECT_EQ(GetViewLayerForCommand(kTopPlanView), made);
        EXPECT_EQ(LayerNames().size(), count);
    }
    // Floors come before the view layers.
    EXPECT_EQ(LayerNames(), (std::vector<std::string>{ "First Floor", "Second Floor", "Third Floor",
                                                       "X_TOP_FIRST_FLOOR", "X_TOP_SECOND_FLOOR",
                                                       "X_TOP_THIRD_FLOOR" }));
    ExpectListConsistent();
}

TEST_F(FloorsTest, PlanViewLayerIsTheFirstFloorsUnlessAllThreeFloorsExist)
{
    MakeThreeFloors(false);
    // With three floors this would select X_TOP_SECOND_FLOOR; while the third is missing, the
    // first floor's layer is used whatever the working floor is.
    design_->workingFloor = second_;
    FloorLayer* layer = GetViewLayerForCommand(kTopPlanView);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name, "X_TOP_FIRST_FLOOR");

    // A working floor that is none of the three floors.
    third_ = AppendNew(kThirdFloorName, 1, 0);
    FloorLayer* odd = AppendNew("Loft", 1, 1);
    design_->workingFloor = odd;
    // Three floors exist now, but Loft matches none of them, so the call falls back to the layer
    // made above and returns that same one.
    EXPECT_EQ(GetViewLayerForCommand(kTopPlanView), layer);
}

TEST_F(FloorsTest, ElevationCommandsChooseTheirLayers)
{
    MakeThreeFloors();
    design_->workingFloor = second_;
    struct Case {
        int command;
        const char* expected;
    } cases[] = {
        { 5151, "X_LEFT" },  { 5152, "X_RIGHT" },
        { 5153, "X_FRONT" }, { 5154, "X_BACK" },
        { kViewFromBelow, "X_TOP_FIRST_FLOOR" }, { 5155, "X_TOP_FIRST_FLOOR" },
    };
    for (const Case& c : cases) {
        FloorLayer* layer = GetViewLayerForCommand(c.command);
        ASSERT_NE(layer, nullptr) << c.command;
        EXPECT_STREQ(layer->name, c.expected) << c.command;
        // A newly made layer goes to the end of the list. Command 5155 reuses the layer of
        // kViewFromBelow and passes only because it directly follows it in the table.
        EXPECT_EQ(layer->next, nullptr) << c.command;
    }
    // Six commands make five layers, since the last two share X_TOP_FIRST_FLOOR.
    EXPECT_EQ(LayerNames().size(), 3u + 5u);
    gCurrentDesign = nullptr;
    EXPECT_EQ(GetViewLayerForCommand(kTopPlanView), nullptr);
}

TEST_F(FloorsTest, ActivatingAViewLayer)
{
    MakeThreeFloors(false);
    second_->shown = 0;
    // The starting flags are mostly the opposite of the expected ones, so that a missing change
    // shows: this layer goes from hidden and editable to shown and not editable.
    FloorLayer* topFirst = AppendNew(kViewLayerTopFirstFloor, 0, 1);
    FloorLayer* topSecond = AppendNew(kViewLayerTopSecondFloor, 1, 1);
    FloorLayer* topThird = AppendNew(kViewLayerTopThirdFloor, 1, 1);  // no third floor
    FloorLayer* front = AppendNew(kViewLayerFront, 1, 1);
    FloorLayer* left = AppendNew(kViewLayerLeft, 0, 0);
    FloorLayer* other = AppendNew("Notes", 1, 1);
    DesignObject* onTop = NewObject(kKindTextBox, topFirst);
    DesignObject* onFront = NewObject(kKindDimension, front);
    DesignObject* onThird = NewObject(kKindTextBox, topThird);
    DesignObject* onFloor = NewObject(kKindWall, first_);

    // Selection changes need a plan window.
    HWND plan = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Comes before the global is replaced, so leaving the test here cannot leave gPlanWindow
    // changed.
    ASSERT_NE(plan, nullptr);
    HWND savedPlan = gPlanWindow;
    gPlanWindow = plan;
    FloorLayer* activated = ActivateViewLayer(left);
    // Restored before the result is checked and before the window is destroyed, so the global
    // never names a dead window.
    gPlanWindow = savedPlan;
    DestroyWindow(plan);
    EXPECT_EQ(activated, left);

    EXPECT_EQ(topFirst->shown, 1);     // the first floor is shown
    EXPECT_EQ(topFirst->editable, 0);
    EXPECT_EQ(topSecond->shown, 0);    // the second floor is hidden
    EXPECT_EQ(topSecond->editable, 0);
    EXPECT_EQ(topThird->shown, 1);     // no third floor: unchanged
    EXPECT_EQ(topThird->editable, 1);
    EXPECT_EQ(front->shown, 0);
    EXPECT_EQ(front->editable, 0);
    EXPECT_EQ(left->shown, 1);
    EXPECT_EQ(left->editable, 1);
    EXPECT_EQ(other->shown, 1);
    EXPECT_EQ(other->editable, 1);
    EXPECT_EQ(first_->editable, 1);
    EXPECT_EQ(second_->shown, 0);
    // Deselected although the layer is now shown: what it lost is being editable.
    EXPECT_EQ(onTop->firstSegment->selected, 0);
    EXPECT_EQ(onFront->firstSegment->selected, 0);
    // Nothing in this test sets selected, so the 1 is still the one from NewObject, on a layer
    // that the call left alone.
    EXPECT_EQ(onThird->firstSegment->selected, 1);
    EXPECT_EQ(onFloor->firstSegment->selected, 1);

    // Without a layer: the elevation layers are hidden and the result is the
    // last layer of the design.
    EXPECT_EQ(ActivateViewLayer(nullptr), other);
    EXPECT_EQ(left->shown, 0);
    EXPECT_EQ(left->editable, 0);

    gCurrentDesign = nullptr;
    EXPECT_EQ(ActivateViewLayer(left), nullptr);
}

TEST_F(FloorsTest, AnnotationsMoveToTheViewLayer)
{
    MakeThreeFloors();
    DesignObject* dimension = NewObject(kKindDimension, first_);
    DesignObject* wall = NewObject(kKindWall, first_);
    DesignObject* textBox = NewObject(kKindTextBox, first_);
    DesignObject* text = NewObject(kKindText, first_);
    DesignObject* valueDimension = NewObject(kKindValueDimension, first_);
    // This group and wallGroup both hold a wall and a dimension, in opposite order. The first
    // child decides: a dimension in front moves the group with everything in it, a wall in front
    // keeps it on the floor. A group without children stays too.
    DesignObject* dimensionGroup = NewObject(kKindGroup, first_);
    DesignObject* grouped = NewObject(kKindDimension, nullptr);
    AddChild(dimensionGroup, grouped);
    AddChild(dimensionGroup, NewObject(kKindWall, nullptr));
    DesignObject* wallGroup = NewObject(kKindGroup, first_);
    AddChild(wallGroup, NewObject(kKindWall, nullptr));
    AddChild(wallGroup, NewObject(kKindDimension, nullptr));
    DesignObject* emptyGroup = NewObject(kKindGroup, first_);

    MoveAnnotationsToViewLayer(first_, kViewFromBelow);

    FloorLayer* view = FindFloorLayer(kViewLayerTopFirstFloor);
    ASSERT_NE(view, nullptr);
    // A plain text object stays behind while a text box moves, and the objects that stay keep
    // their order.
    EXPECT_EQ(Objects(first_), (std::vector<DesignObject*>{ wall, text, wallGroup, emptyGroup }));
    EXPECT_EQ(Objects(view),
              (std::vector<DesignObject*>{ dimension, textBox, valueDimension, dimensionGroup }));
    // The child is not in the layer's own list, so its floor has to be checked apart from the
    // group's.
    EXPECT_EQ(grouped->floor, view);

    // The view layer's own annotations stay where they are.
    MoveAnnotationsToViewLayer(view, kViewFromBelow);
    // Source and target are the same layer here; the count shows that no annotation is lost or
    // added twice.
    EXPECT_EQ(Objects(view).size(), 4u);
}

}  // namespace
