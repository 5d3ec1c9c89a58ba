// The derived data of fixtures: a free-standing component's 3D parts copied
// again from the 3D symbol library at its group's centre, and a wall
// dimension's length measured again across the room to the facing wall.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "support/design_fixture.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// ---- wall dimensions -----------------------------------------------------------

class WallDimensionTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
    }
    void TearDown() override { DropDesign(); }

    // A wall `inches` thick (two plan units an inch) from (x0, z0) to (x1, z1).
    DesignObject* Wall(float x0, float z0, float x1, float z1, float inches = 4.0f,
                       FloorLayer* floor = nullptr)
    {
        DesignObject* wall = MakeBlackObject(kKindWall, 0);
        wall->lineWidth = inches;
        wall->dims[1] = 0.5f;
        LinkPoint(wall, x0, 0.0f, z0);
        LinkPoint(wall, x1, 0.0f, z1);
        Place(wall, floor ? floor : floor_);
        return wall;
    }

    // A wall dimension on the wall's first section, its anchor `offset` from
    // the first point, facing the side given, `length` long; its points
    // carry the dimension-to-surfaces flag.
    DesignObject* Dimension(DesignObject* wall, float offset, uint8_t side, float length,
                            int16_t surfaces)
    {
        DesignObject* d = MakeBlackObject(kKindTubShowerSpa, 1);
        d->subkind = kSubkindWallHungComponent;
        for (int i = 0; i < 3; i++) LinkPoint(d, 0, 0, 0)->dimensionReference = surfaces;
        auto* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->kind = kSubkindWallHungComponent;
        record->startSegment = wall->firstSegment;
        record->endSegment = wall->firstSegment->next;
        record->centreOffset = offset;
        record->width = 0.0f;
        record->height = length;
        record->flipped = side;
        d->kindData = record;
        d->floor = wall->floor;
        LinkChild(wall, d, true);
        return d;
    }

    static DoorWindowType* Record(DesignObject* d) { return (DoorWindowType*)d->kindData; }

    FloorLayer* floor_ = nullptr;
};

struct MeasureCase {
    const char* name;
    float facingZ;           // the facing wall's path, parallel to the first at this z
    float facingFromX;       // and running from this x to 400
    int16_t surfaces;        // the dimension-to-surfaces flag
    float expected;          // the stored length
};

// The first wall runs along z = 0 from x 0 to 400, 8 units thick; the
// dimension sits at x 100 and faces +z (side flag 0), 77 units long before.
TEST_F(WallDimensionTest, LengthIsTheDistanceToTheFacingWallsNearFace)
{
    const MeasureCase cases[] = {
        { "centres: the near face at 116, plus half the own wall", 120.0f, 0.0f, 0, 120.0f },
        { "surfaces: the near face itself", 120.0f, 0.0f, 1, 116.0f },
        // The face distance is held to 10 before half the own wall is added.
        { "touching walls: at least 10, plus half the own wall", 8.0f, 0.0f, 0, 14.0f },
        { "touching walls, surfaces: at least 10", 8.0f, 0.0f, 1, 10.0f },
        { "an edge ending within a unit of the ray is not taken", 120.0f, 99.5f, 0, 77.0f },
        { "an edge ending just past that margin is", 120.0f, 98.5f, 0, 120.0f },
        { "beyond the ray's reach: unchanged", 32100.0f, 0.0f, 0, 77.0f },
        { "behind the wall, not faced: unchanged", -120.0f, 0.0f, 0, 77.0f },
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* own = Wall(0, 0, 400, 0);
        DesignObject* facing = Wall(c.facingFromX, c.facingZ, 400, c.facingZ);
        DesignObject* d = Dimension(own, 100.0f, 0, 77.0f, c.surfaces);
        RemeasureWallDimensionsOnFloor(floor_);
        EXPECT_NEAR(Record(d)->height, c.expected, 0.01f);
        // Placed on its section at its anchor, the line reaching the length.
        ObjectSegment* p = d->firstSegment;
        EXPECT_NEAR(p->point[0], 100.0f, 1e-3);
        EXPECT_NEAR(p->point[2], 0.0f, 1e-3);
        EXPECT_NEAR(p->next->next->point[0], 100.0f, 1e-3);
        EXPECT_NEAR(p->next->next->point[2], c.expected, 0.01f);
        EXPECT_EQ(d->segmentCount, 3);
        EXPECT_NEAR(Record(d)->endOffset, 300.0f, 1e-3);
        FreeDesignObject(UnlinkObject(own));
        FreeDesignObject(UnlinkObject(facing));
    }
}

TEST_F(WallDimensionTest, SideFlagTurnsTheRayToTheOtherFace)
{
    DesignObject* own = Wall(0, 0, 400, 0);
    Wall(0, 150, 400, 150);
    Wall(0, -60, 400, -60);
    DesignObject* ahead = Dimension(own, 200.0f, 0, 50.0f, 1);
    DesignObject* behind = Dimension(own, 300.0f, 1, 50.0f, 1);
    RemeasureWallDimensionsOfWall(own);
    EXPECT_NEAR(Record(ahead)->height, 146.0f, 0.01f);
    EXPECT_NEAR(Record(behind)->height, 56.0f, 0.01f);
    EXPECT_NEAR(behind->firstSegment->next->next->point[2], -56.0f, 0.01f);
}

// The nearest crossing wins, whatever the list order; a slanted facing wall
// is measured along the ray, which stays square to the own wall.
TEST_F(WallDimensionTest, NearestOfSeveralWallsAndASlantedOne)
{
    DesignObject* own = Wall(0, 0, 400, 0);
    Wall(0, 300, 400, 300);
    Wall(0, 100, 400, 200);   // at x 100 its path is at z 125
    DesignObject* d = Dimension(own, 100.0f, 0, 50.0f, 1);
    RemeasureWallDimensionsOnFloor(floor_);
    // The ray meets the slanted path 125 from the anchor; the far point is
    // drawn back by half that wall's thickness along the ray.
    EXPECT_NEAR(Record(d)->height, 121.0f, 0.05f);
}

// A dimension on a wall of another floor is measured against the walls of
// the working floor; a floor that is not shown is skipped.
TEST_F(WallDimensionTest, OtherFloorsMeasureAgainstTheWorkingFloorAndHiddenOnesAreSkipped)
{
    FloorLayer* upper = AddFloor("Second Floor");
    ASSERT_NE(upper, nullptr);
    DesignObject* up = Wall(0, 0, 400, 0, 4.0f, upper);
    Wall(0, 90, 400, 90, 4.0f, upper);          // on its own floor: not looked at
    Wall(0, 200, 400, 200);                      // on the working floor
    DesignObject* d = Dimension(up, 100.0f, 0, 50.0f, 1);
    RemeasureAllWallDimensions(design_->firstLayer);
    EXPECT_NEAR(Record(d)->height, 196.0f, 0.01f);

    Record(d)->height = 50.0f;
    upper->shown = 0;
    RemeasureAllWallDimensions(design_->firstLayer);
    EXPECT_NEAR(Record(d)->height, 50.0f, 1e-4);
}

// The fitting of a wall's attachments measures the working floor's
// dimensions first; a wall moved away shows in the next fit.
TEST_F(WallDimensionTest, FittingAWallRemeasuresTheWorkingFloor)
{
    DesignObject* own = Wall(0, 0, 400, 0);
    DesignObject* facing = Wall(0, 120, 400, 120);
    DesignObject* d = Dimension(own, 100.0f, 0, 50.0f, 0);
    FitWallAttachments(own);
    EXPECT_NEAR(Record(d)->height, 120.0f, 0.01f);
    for (ObjectSegment* s = facing->firstSegment; s; s = s->next) s->point[2] = 180.0f;
    FitAllWallAttachments(design_->firstLayer);
    EXPECT_NEAR(Record(d)->height, 180.0f, 0.01f);
    EXPECT_EQ(own->firstChild, d);
}

// The context command's reference flag: centres or surfaces.
TEST_F(WallDimensionTest, RepositionAloneFollowsTheFirstPointsReference)
{
    DesignObject* own = Wall(0, 0, 400, 0, 6.0f);    // 12 units: half is 6
    Wall(0, 100, 400, 100, 6.0f);
    DesignObject* d = Dimension(own, 50.0f, 0, 50.0f, 0);
    RepositionWallHungObject(d, own);
    EXPECT_NEAR(Record(d)->height, 100.0f, 0.01f);
    d->firstSegment->dimensionReference = 1;
    RepositionWallHungObject(d, own);
    EXPECT_NEAR(Record(d)->height, 94.0f, 0.01f);
    // Not a wall dimension, or not on a wall: nothing moves.
    d->subkind = 55;
    Record(d)->height = 33.0f;
    RepositionWallHungObject(d, own);
    EXPECT_NEAR(Record(d)->height, 33.0f, 1e-4);
    d->subkind = kSubkindWallHungComponent;
    RepositionWallHungObject(d, d);
    EXPECT_NEAR(Record(d)->height, 33.0f, 1e-4);
}

// A dimension no longer wholly on its section is left as it was.
TEST_F(WallDimensionTest, ADimensionOffItsSectionIsLeftForTheFit)
{
    DesignObject* own = Wall(0, 0, 400, 0);
    Wall(0, 120, 400, 120);
    DesignObject* d = Dimension(own, 100.0f, 0, 50.0f, 1);
    d->firstSegment->point[0] = 7.0f;
    Record(d)->centreOffset = 450.0f;
    RemeasureWallDimensionsOnFloor(floor_);
    EXPECT_NEAR(d->firstSegment->point[0], 7.0f, 1e-4);
}

// A design read whole fits its walls as they come and measures the
// working floor's wall dimensions once, at the end of the read: a dimension
// reaches a wall read after its own. A read that failed measures nothing;
// a wall rebuilt on its own measures at once.
TEST_F(WallDimensionTest, AReadMeasuresItsWallDimensionsOnceAtItsEnd)
{
    DesignObject* own = Wall(0, 0, 400, 0);
    DesignObject* d = Dimension(own, 100.0f, 0, 50.0f, 0);
    BeginWallMeasurePass();
    RebuildHostElement(own);
    EXPECT_NEAR(Record(d)->height, 50.0f, 1e-4);
    DesignObject* facing = Wall(0, 120, 400, 120);
    RebuildHostElement(facing);
    EXPECT_NEAR(Record(d)->height, 50.0f, 1e-4);
    EndWallMeasurePass(true);
    EXPECT_NEAR(Record(d)->height, 120.0f, 0.01f);
    EXPECT_NEAR(d->firstSegment->next->next->point[2], 120.0f, 0.01f);
    EXPECT_EQ(own->firstChild, d);

    for (ObjectSegment* s = facing->firstSegment; s; s = s->next) s->point[2] = 180.0f;
    BeginWallMeasurePass();
    RebuildHostElement(facing);
    EndWallMeasurePass(false);
    EXPECT_NEAR(Record(d)->height, 120.0f, 0.01f);
    RebuildHostElement(facing);
    EXPECT_NEAR(Record(d)->height, 180.0f, 0.01f);
}

// ---- component symbols ---------------------------------------------------------

class ComponentSymbolTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        savedSymbols_ = gSymbols3D;
        gSymbols3D = nullptr;
    }
    void TearDown() override
    {
        while (gSymbols3D) {
            DesignObject* next = gSymbols3D->next;
            gSymbols3D->next = nullptr;
            FreeDesignObject(gSymbols3D);
            gSymbols3D = next;
        }
        gSymbols3D = savedSymbols_;
        DropDesign();
    }

    // A square part of the library, 2 wide, centred on (x, z) at height y,
    // of the kind given.
    static DesignObject* Square(int16_t kind, float x, float z, float y = 0.0f)
    {
        DesignObject* part = MakeBlackObject(kind, 1);
        for (auto c : { std::pair<float, float>{ -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } })
            LinkPoint(part, x + c.first, y, z + c.second);
        UpdateObjectBounds(part);
        return part;
    }

    static void Adopt(DesignObject* owner, DesignObject* child)
    {
        child->owner = owner;
        DesignObject** link = &owner->firstChild;
        DesignObject* prev = nullptr;
        while (*link) {
            prev = *link;
            link = &(*link)->next;
        }
        child->prev = prev;
        *link = child;
    }

    // A symbol node of the key in the 3D library: part A at (10, 0) with
    // the children A1 at (20, 0) and A2 at (30, 0), and part B at (0, 5)
    // (each told apart by its height).
    void Symbol(int16_t key)
    {
        DesignObject* node = (DesignObject*)calloc(1, sizeof(DesignObject));
        ASSERT_NE(node, nullptr);
        node->kind = key;
        DesignObject* a = Square(1, 10, 0, 1);
        Adopt(a, Square(1, 20, 0, 2));
        Adopt(a, Square(1, 30, 0, 3));
        Adopt(node, a);
        Adopt(node, Square(1, 0, 5, 4));
        node->next = gSymbols3D;
        gSymbols3D = node;
    }

    // A free-standing component: a group whose 3D box centres on (cx, cz),
    // its first member of the kind given, turned by `degrees`, carrying
    // `oldParts` stale parts.
    DesignObject* Component(int16_t kind, float cx, float cz, float degrees, int oldParts,
                            FloorLayer* floor = nullptr)
    {
        DesignObject* group = MakeBlackObject(kKindGroup, 0);
        Place(group, floor ? floor : floor_);
        DesignObject* member = Square(kind, cx, cz);
        member->rotation = degrees;
        LinkChild(group, member, true);
        Adopt(group, Square(1, cx + 50, cz));
        group->firstChild->next->floor = group->floor;
        for (int i = 0; i < oldParts; i++) AppendSymbolPart(Square(kKindInternal111, 0, 0, 9), member);
        UpdateObjectBounds(group);
        group->worldBox[kWorldMinX] = cx - 40.0f;
        group->worldBox[kWorldMaxX] = cx + 40.0f;
        group->worldBox[kWorldMinZ] = cz - 20.0f;
        group->worldBox[kWorldMaxZ] = cz + 20.0f;
        return member;
    }

    struct Part {
        float x, z, y;
        int16_t kind;
    };
    // Each generated part: the centre of its points in plan, its height, its kind.
    static std::vector<Part> Parts(const DesignObject* member)
    {
        std::vector<Part> out;
        for (DesignObject* p = member->firstPart; p; p = p->next) {
            float x = 0, z = 0, y = 0;
            int n = 0;
            for (ObjectSegment* s = p->firstSegment; s; s = s->next, n++) {
                x += s->point[0];
                z += s->point[2];
                y = s->point[1];
            }
            out.push_back({ n ? x / n : 0, n ? z / n : 0, y, p->kind });
        }
        return out;
    }

    FloorLayer* floor_ = nullptr;
    DesignObject* savedSymbols_ = nullptr;
};

TEST_F(ComponentSymbolTest, PartsAreCopiedAtTheGroupsCentreInLibraryOrder)
{
    ASSERT_NO_FATAL_FAILURE(Symbol(68));
    DesignObject* member = Component(68, 500, 300, 0, 2);
    RebuildComponentSymbol(member);
    auto parts = Parts(member);
    ASSERT_EQ(parts.size(), 4u);   // the stale ones are gone
    const Part expected[] = { { 510, 300, 1, 111 }, { 520, 300, 2, 111 }, { 530, 300, 3, 111 },
                              { 500, 305, 4, 111 } };
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(parts[i].x, expected[i].x, 1e-3);
        EXPECT_NEAR(parts[i].z, expected[i].z, 1e-3);
        EXPECT_NEAR(parts[i].y, expected[i].y, 1e-4);
        EXPECT_EQ(parts[i].kind, expected[i].kind);
    }
    for (DesignObject* p = member->firstPart; p; p = p->next)
        for (ObjectSegment* s = p->firstSegment; s; s = s->next) EXPECT_EQ(s->selected, 0);
    // The library keeps its own parts.
    EXPECT_EQ(gSymbols3D->firstChild->firstSegment->point[0], 9.0f);
}

// Turned by 90 degrees the parts turn about the group's centre the way the
// plan turns a point: (+10, 0) from the centre goes to (0, -10).
TEST_F(ComponentSymbolTest, ATurnedComponentsPartsTurnAboutTheCentre)
{
    ASSERT_NO_FATAL_FAILURE(Symbol(88));
    DesignObject* member = Component(88, 500, 300, 90, 1);
    RebuildComponentSymbol(member);
    auto parts = Parts(member);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_NEAR(parts[0].x, 500, 1e-3);
    EXPECT_NEAR(parts[0].z, 290, 1e-3);
    EXPECT_NEAR(parts[2].x, 500, 1e-3);
    EXPECT_NEAR(parts[2].z, 270, 1e-3);
    EXPECT_NEAR(parts[3].x, 505, 1e-3);
    EXPECT_NEAR(parts[3].z, 300, 1e-3);
}

TEST_F(ComponentSymbolTest, KindsWithoutASymbolLoseTheirPartsAndOtherKindsAreLeftAlone)
{
    ASSERT_NO_FATAL_FAILURE(Symbol(68));
    DesignObject* missing = Component(117, 0, 0, 0, 2);    // in the list, no symbol
    RebuildComponentSymbol(missing);
    EXPECT_EQ(missing->firstPart, nullptr);
    DesignObject* other = Component(73, 0, 0, 0, 2);       // a wall fixture's kind
    RebuildComponentSymbol(other);
    EXPECT_EQ(Parts(other).size(), 2u);
    RebuildComponentSymbol(nullptr);
}

// The floor pass rebuilds only groups whose first member carries parts,
// and skips floors that are not shown.
TEST_F(ComponentSymbolTest, FloorPassesRebuildOnlyComponentsThatCarryParts)
{
    ASSERT_NO_FATAL_FAILURE(Symbol(68));
    FloorLayer* hidden = AddFloor("Second Floor", 0);
    ASSERT_NE(hidden, nullptr);
    DesignObject* carrying = Component(68, 0, 0, 0, 1);
    DesignObject* bare = Component(68, 100, 0, 0, 0);
    DesignObject* away = Component(68, 200, 0, 0, 1, hidden);
    RebuildAllComponentSymbols(design_->firstLayer);
    EXPECT_EQ(Parts(carrying).size(), 4u);
    EXPECT_EQ(Parts(bare).size(), 0u);
    ASSERT_EQ(Parts(away).size(), 1u);
    EXPECT_NEAR(Parts(away)[0].y, 9.0f, 1e-4);
}

}  // namespace
