// Scene rebuild and object dispatch: the gate on the Spaceview window, the
// whole rebuild floor by floor, the dispatch by kind with its substitute
// kinds, and everything put back afterwards.
#include "scene_fixture.h"
#include "model/kind_records.h"
#include "elements/elements.h"
#include "support/heap_use.h"

#include <cstring>
#include <string>

using namespace scene_testing;

namespace {

class RebuildTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(ShowSpaceview());
    }
    void TearDown() override
    {
        FreeScene3D();
        // Parts hung on kind data that the model does not free for these
        // kinds go first.
        for (auto& held : heldParts_) {
            *held.first = nullptr;
            FreeDetachedList(held.second);
        }
        heldParts_.clear();
        SceneFixture::TearDown();
    }

    // A closed square of the kind on the floor (or loose), flat at height y.
    DesignObject* Square(int16_t kind, FloorLayer* floor, float side = 100.0f, float y = 0.0f)
    {
        DesignObject* o = MakeColouredObject(kind, 1);
        LinkPoint(o, 0, y, 0);
        LinkPoint(o, side, y, 0);
        LinkPoint(o, side, y, side);
        LinkPoint(o, 0, y, side);
        o->elevation = 0.0f;
        o->planMask = kPlanFloor;
        Place(o, floor);
        return o;
    }

    // Parts chained from the object's kind data, freed by the fixture.
    void HangParts(DesignObject* object, std::vector<DesignObject*> parts)
    {
        for (size_t i = 0; i < parts.size(); i++) {
            loose_.erase(std::remove(loose_.begin(), loose_.end(), parts[i]), loose_.end());
            parts[i]->owner = object;
            parts[i]->next = i + 1 < parts.size() ? parts[i + 1] : nullptr;
            parts[i]->prev = i > 0 ? parts[i - 1] : nullptr;
        }
        object->kindData = parts.empty() ? nullptr : parts[0];
        heldParts_.push_back({ &object->kindData, parts.empty() ? nullptr : parts[0] });
    }

    // Each group's source kind, draw class and vertex coordinates.
    static std::vector<std::vector<float>> SceneSnapshot()
    {
        std::vector<std::vector<float>> groups;
        for (SurfaceGroup* g : SceneGroups()) {
            std::vector<float> v = { (float)g->sourceKind, (float)g->drawClass };
            for (SurfacePolygon* p = g->polygons; p; p = p->next)
                for (int i = 0; i < p->vertexCount; i++) {
                    v.push_back(p->vertices[i].x);
                    v.push_back(p->vertices[i].y);
                    v.push_back(p->vertices[i].z);
                }
            groups.push_back(v);
        }
        return groups;
    }
    static std::vector<int> SourceKinds()
    {
        std::vector<int> kinds;
        for (SurfaceGroup* g : SceneGroups()) kinds.push_back(g->sourceKind);
        return kinds;
    }
    static int CountSource(int kind)
    {
        int n = 0;
        for (SurfaceGroup* g : SceneGroups()) n += g->sourceKind == kind;
        return n;
    }

    std::vector<std::pair<void**, DesignObject*>> heldParts_;
};

TEST_F(RebuildTest, TheGateFollowsTheSpaceviewWindow)
{
    DesignObject* a = Square(8, floor_);
    DesignObject* b = Square(8, floor_);
    RebuildScene3D();
    ASSERT_EQ(SceneGroups().size(), 2u);
    SurfaceGroup* first = gScene3D;

    // Hidden: nothing changes but the stale flag.
    ShowSpaceview(false);
    gScene3DStale = 0;
    a->material = 7;
    RefreshObject3D(a);
    EXPECT_EQ(gScene3DStale, 1);
    EXPECT_EQ(gScene3D, first);
    gScene3DStale = 0;
    RebuildScene3D();
    EXPECT_EQ(gScene3DStale, 1);
    EXPECT_EQ(SceneGroups().size(), 2u);

    // No window at all: not even the flag.
    HWND window = gSpaceviewWindow;
    gSpaceviewWindow = nullptr;
    gScene3DStale = 0;
    RefreshObject3D(a);
    RebuildScene3D();
    RebuildObject3D(b);
    EXPECT_EQ(gScene3DStale, 0);
    EXPECT_EQ(gScene3D, first);
    gSpaceviewWindow = window;

    // Visible again: the refresh replaces only the object's own group.
    ShowSpaceview(true);
    gScene3DStale = 1;
    RefreshObject3D(a);
    EXPECT_EQ(gScene3DStale, 0);
    std::vector<SurfaceGroup*> groups = SceneGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->sourceObject, b);
    EXPECT_EQ(groups[1]->sourceObject, a);
    EXPECT_EQ(gCurrentObject3D, nullptr);
    EXPECT_EQ(gCurrentPart3D, nullptr);
}

TEST_F(RebuildTest, AWholeRebuildWalksTheFloorsFromTheFirstAndRepeatsExactly)
{
    // A layer before "First Floor" is not part of the model walk.
    DropDesign();
    ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
    FloorLayer* before = AddFloor("Before");
    floor_ = AddFloor(kFirstFloorName);
    FloorLayer* second = AddFloor(kSecondFloorName);
    Square(8, before);
    DesignObject* one = Square(8, floor_);
    DesignObject* two = Square(9, second, 50.0f);
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 }, { 200, 150 }, { 0, 150 } }, true, true,
                              floor_);
    Door(wall);
    settings_->modified = 0;

    RebuildScene3D();
    std::vector<SurfaceGroup*> groups = SceneGroups();
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front()->sourceObject, one);
    EXPECT_EQ(groups.back()->sourceObject, two);  // the second floor comes last
    for (SurfaceGroup* g : groups) EXPECT_NE(g->sourceObject->floor, before);
    EXPECT_EQ(settings_->modified, 0);

    // The same scene again, group for group and vertex for vertex.
    const std::vector<std::vector<float>> first = SceneSnapshot();
    RebuildScene3D();
    EXPECT_EQ(SceneSnapshot(), first);
    EXPECT_TRUE(SceneLinksConsistent());
    EXPECT_EQ(settings_->modified, 0);
}

TEST_F(RebuildTest, KindsDispatchToTheirSubstituteKindsAndParts)
{
    struct Case {
        const char* name;
        std::vector<int> sources;
    };
    auto check = [&](DesignObject* object, const Case& c) {
        FreeScene3D();
        RebuildObject3D(object);
        EXPECT_EQ(SourceKinds(), c.sources) << c.name;
        EXPECT_EQ(gCurrentObject3D, nullptr) << c.name;
    };

    DesignObject* slab = Square(kKindFloor, floor_);
    check(slab, { "floor without thickness: underside and top", { 47, 13 } });
    ObjectHeightValue(slab) = 4.0f;
    DesignObject* joist = Square(kKindFloor, nullptr, 10.0f);
    joist->elevation = 12.0f;
    HangParts(slab, { joist });
    check(slab, { "floor with thickness: and its parts", { 47, 13, 13 } });
    slab->subkind = 170;
    check(slab, { "foundation slab", { 47, 13, 13 } });
    EXPECT_FLOAT_EQ(joist->elevation, 12.0f);  // put back
    EXPECT_EQ(slab->kind, kKindFloor);

    DesignObject* cutOut = Square(kKindFloorCutOut, floor_);
    check(cutOut, { "cut-out: second pass first", { 127, 48 } });
    EXPECT_EQ(cutOut->kind, kKindFloorCutOut);

    DesignObject* cabinet = Square(kKindCabinet, floor_);
    check(cabinet, { "cabinet: base as 136, then itself", { 136, 136 } });

    DesignObject* tub = Square(170, floor_);
    check(tub, { "kind 170 of another subkind", {} });
    tub->subkind = 171;
    check(tub, { "kind 170 of subkind 171", { 171 } });

    DesignObject* excavation = Square(kKindExcavation, floor_);
    excavation->closed = 0;
    excavation->faceFlag = 1;
    HangParts(excavation, { Square(8, nullptr) });
    check(excavation, { "excavation: as 135, then its kind data", { 135, 8 } });
    EXPECT_EQ(excavation->kind, kKindExcavation);
    EXPECT_EQ(excavation->closed, 1);  // left closed
    EXPECT_EQ(excavation->faceFlag, 0);

    DesignObject* deck = Square(kKindDeck, floor_);
    DesignObject* joists = Square(kKindInternal52, nullptr, 20.0f);
    HangParts(deck, { joists });
    check(deck, { "deck: parts, then itself", { 52, 51 } });
    EXPECT_EQ(SceneGroups()[0]->partObject, joists);
    EXPECT_EQ(SceneGroups()[1]->partObject, deck);

    DesignObject* path = Square(kKindPathway, floor_);
    HangParts(path, { Square(8, nullptr), Square(9, nullptr) });
    check(path, { "pathway: only its parts", { 8, 9 } });

    DesignObject* outlet = Square(68, floor_);
    outlet->firstPart = Square(8, nullptr);
    loose_.pop_back();
    outlet->firstPart->owner = outlet;
    check(outlet, { "service symbol: its generated parts", { 8 } });
    EXPECT_EQ(gScene3D->partObject, outlet);

    DesignObject* door = Square(kKindDoor, floor_);
    check(door, { "a door alone makes nothing", {} });
    check(Square(8, floor_), { "any other kind: itself", { 8 } });
}

TEST_F(RebuildTest, TheFramingPhaseBuildsOnlyStructure)
{
    settings_->framingPhase = 1;
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 }, { 200, 150 }, { 0, 150 } }, true, true,
                              floor_);
    Door(wall);
    DesignObject* shape = Square(8, floor_);
    DesignObject* deck = Square(kKindDeck, floor_);
    HangParts(deck, { Square(kKindInternal52, nullptr, 20.0f) });
    RebuildScene3D();
    // The footprint once (no second pass), the outline's faces, no door.
    EXPECT_EQ(CountSource(36), 1);
    EXPECT_EQ(CountSource(46), 0);
    EXPECT_GT(CountSource(10), 0);
    EXPECT_EQ(CountSource(20), 0);
    EXPECT_EQ(CountSource(52), 0);
    EXPECT_EQ(CountSource(51), 1);
    for (SurfaceGroup* g : SceneGroups()) EXPECT_NE(g->sourceObject, shape);
}

TEST_F(RebuildTest, WallsBuildFootprintOutlineAndAttachmentsAndPutEverythingBack)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 }, { 200, 150 }, { 0, 150 } }, true, true,
                              floor_);
    DesignObject* door = Door(wall);
    void* host = wall->image;
    RebuildScene3D();
    EXPECT_EQ(CountSource(36), 1);
    EXPECT_EQ(CountSource(46), 1);
    // The closed outline: 4 corners on each side plus the repeated first,
    // so 10 points a contour; 9 panels, the closing one and two caps.
    EXPECT_EQ(CountSource(10), 12);
    int raised = 0;
    for (SurfaceGroup* g : SceneGroups()) {
        if (g->sourceKind == 10) {
            EXPECT_EQ(g->owningObject, wall);
            if (g->drawClass == kDrawRaisedSymbol) raised++;
        }
    }
    EXPECT_EQ(raised, 2);
    // The door's model: four panels and two caps, made as the door's part.
    EXPECT_EQ(CountSource(20), 6);
    for (SurfaceGroup* g : SceneGroups())
        if (g->sourceKind == 20) {
            EXPECT_EQ(g->partObject, door);
        }

    EXPECT_EQ(wall->kind, kKindWall);
    EXPECT_EQ(wall->closed, 1);
    EXPECT_EQ(wall->image, host);
    EXPECT_EQ(wall->faceFlag, 0);

    // A wall of two points and an interior wall build no footprint.
    FreeScene3D();
    DesignObject* shortWall = Wall({ { 0, 300 }, { 200, 300 } }, false, true, floor_);
    DesignObject* inner = Wall({ { 0, 400 }, { 100, 400 }, { 100, 500 } }, false, false, floor_);
    Door(inner);
    RebuildObjectTree3D(shortWall);
    RebuildObjectTree3D(inner);
    EXPECT_EQ(CountSource(36), 0);
    // The footprints of open walls close (kind 10) with 4 and 6 points a
    // contour: 3 and 5 faces, a closing panel and two caps each.
    EXPECT_EQ(CountSource(11), 0);
    EXPECT_EQ(CountSource(10), (3 + 1 + 2) + (5 + 1 + 2));
    EXPECT_EQ(CountSource(20), 6);
    EXPECT_EQ(shortWall->closed, 0);
}

TEST_F(RebuildTest, ATerrainFollowingGroupOfLibraryObjectsSettlesOnceOnTheGround)
{
    // Ground 5 inches high over the whole 2 x 2 grid.
    MakeTerrain(0, 0, 200, 200, 2, 2, std::vector<float>(9, 5.0f), 100.0f);
    DesignObject* group = MakeColouredObject(kKindGroup, 0);
    Place(group, floor_);
    DesignObject* chair = Square(kKindLibraryObject3D, nullptr, 40.0f, 0.0f);
    LinkChild(group, chair, true);
    group->floatAboveTopography = 1;
    UpdateObjectBounds(chair);
    UpdateObjectBounds(group);
    RebuildObject3D(group);
    // The bottom of the group's box meets the ground at its centre.
    EXPECT_FLOAT_EQ(chair->firstSegment->point[1], -5.0f);
    EXPECT_FLOAT_EQ(group->worldBox[kWorldMaxY], -5.0f);
    EXPECT_EQ(gScene3D, nullptr);  // a group makes no surfaces itself
    RebuildObject3D(group);
    RebuildObject3D(group);
    EXPECT_FLOAT_EQ(chair->firstSegment->point[1], -5.0f);

    // A group of plain objects, or one that does not follow the terrain,
    // stays where it is.
    chair->kind = 8;
    chair->firstSegment->point[1] = 0.0f;
    UpdateObjectBounds(group);
    RebuildObject3D(group);
    EXPECT_FLOAT_EQ(chair->firstSegment->point[1], 0.0f);
    chair->kind = kKindLibraryObject3D;
    group->floatAboveTopography = 0;
    RebuildObject3D(group);
    EXPECT_FLOAT_EQ(chair->firstSegment->point[1], 0.0f);
}

TEST_F(RebuildTest, TerrainFollowingEdgingsAreLaidOnTheGroundFirst)
{
    MakeTerrain(0, 0, 200, 200, 2, 2, std::vector<float>(9, 8.0f), 100.0f);
    DesignObject* edging = Square(kKindEdging, floor_);
    edging->floatAboveTopography = 1;
    DesignObject* piece = Square(kKindEdging, nullptr, 30.0f, 2.0f);
    HangParts(edging, { piece });
    RebuildObject3D(edging);
    // The piece's first point now lies on the ground (y = -8), the others
    // shifted with it; stored in the design.
    EXPECT_FLOAT_EQ(piece->firstSegment->point[1], -8.0f);
    EXPECT_FLOAT_EQ(piece->firstSegment->next->point[1], -8.0f);
    EXPECT_EQ(SourceKinds(), (std::vector<int>{ kKindEdging }));
}

TEST_F(RebuildTest, ARebuildLeavesNoBlockBehind)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 }, { 200, 150 }, { 0, 150 } }, true, true,
                              floor_);
    Door(wall);
    Square(8, floor_);
    RebuildScene3D();
    FreeScene3D();
    testing_support::HeapUse before = testing_support::MeasureHeap();
    RebuildScene3D();
    RebuildScene3D();
    FreeScene3D();
    testing_support::HeapUse after = testing_support::MeasureHeap();
    EXPECT_TRUE(after == before) << before.blocks << " -> " << after.blocks;
}

}  // namespace

namespace {

// A gable roof plane's pieces become its surfaces, owned by the plane; the
// top face and the underside of the slope its skylight lies on each carry
// the skylight's hole, and no other face does.
TEST_F(RebuildTest, ARoofPlanesPiecesCarryTheHolesOfItsSkylight)
{
    DesignObject* roof = MakeColouredObject(kKindRoof, 1);
    LinkPoint(roof, 0, 0, 0);
    LinkPoint(roof, 240, 0, 0);
    LinkPoint(roof, 240, 0, 120);
    LinkPoint(roof, 0, 0, 120);
    roof->lineWidth = 6.0f;
    roof->material = kRoofGable;
    Place(roof, floor_);
    DesignObject* skylight = MakeColouredObject(kKindSkylight, 1);
    LinkPoint(skylight, 100, 0, 80);
    LinkPoint(skylight, 140, 0, 80);
    LinkPoint(skylight, 140, 0, 100);
    LinkPoint(skylight, 100, 0, 100);
    RoofOpeningType* record = (RoofOpeningType*)calloc(1, sizeof(RoofOpeningType));
    ASSERT_NE(record, nullptr);
    record->kind = kKindSkylight;
    record->style = kSkylightRectangular;
    record->angle = 90.0f;
    record->sideCode = kRoofSideBack;
    record->opening = skylight;
    skylight->kindData = record;
    LinkChild(roof, skylight, true);
    AddRoofOpeningOutline(skylight, 1);
    AddRoofOpeningOutline(skylight, 0);
    RebuildRoofPieces(roof);
    RebuildObject3D(roof);
    int faces = 0;
    std::vector<std::pair<int, int>> holed;   // source kind, side code
    for (SurfaceGroup* g : SceneGroups()) {
        if (g->owningObject != roof) continue;
        faces++;
        if (g->stencilList) holed.push_back({ g->sourceKind, g->partObject->subkind });
    }
    EXPECT_GE(faces, 10);
    EXPECT_EQ(holed, (std::vector<std::pair<int, int>>{ { kKindRoofPlaneA, kRoofSideBack },
                                                         { kKindRoofPlaneC, kRoofSideBack } }));
}

}  // namespace
