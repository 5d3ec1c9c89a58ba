// The estimator's file: its layout byte by byte, the items the design's
// floors, walls, openings, fixtures, roofs, plants, piers and ducts give,
// their labels and sizes in both unit systems, and the raster areas.
#include "outside_file_fixtures.h"

#include "model/kind_records.h"
#include "plan/plan.h"

#include <string>
#include <vector>

using namespace outside_file_fixtures;

namespace {

// The fields the tests compare, copied out of an estimate list node. The label is a std::string of
// its own, so these copies don't depend on how long the list lives.
struct Item {
    int32_t code;
    int32_t number;
    std::string label;
};

// Walks the current estimate list from its head and keeps its order, which the tests rely on. It
// builds nothing itself, so BuildEstimateList has to run first; an empty list gives an empty
// vector.
std::vector<Item> Items()
{
    std::vector<Item> items;
    for (const EstimatorItem* i = FirstEstimatorItem(); i; i = i->next)
        items.push_back({ i->itemCode, i->number, i->label });
    return items;
}

// Gives the first item with this code, or null when there is none. Several items can share a code,
// one per floor or wall edge for instance, and a test reaches the later ones through `next`. The
// pointer leads into the list itself, not to a copy.
const EstimatorItem* FindItem(int32_t code)
{
    for (const EstimatorItem* i = FirstEstimatorItem(); i; i = i->next)
        if (i->itemCode == code) return i;
    return nullptr;
}

// An item record as the file holds it, tag included.
void ItemRecord(Builder& b, int32_t code, int32_t number, float quantity, const char* label)
{
    // The field order and widths are the file format, so a change here changes what the test
    // accepts as a valid file. Only code, number, quantity and label vary; the other fields are
    // zero because the totals and the lot item written without floors carry no sizes.
    b.be16(200).be32(code).be32(number).beF(0).beF(0).beF(0).be32(0).beF(0).beF(quantity);
    b.beF(0).beF(0).be32(0).text(label, 64).fill(16, 0);
}

// Gives each test a scratch drawing surface, which the area measurement draws on, and a known
// scale, unit system and lot. Its helpers build outlines, walls and wall attachments directly in
// the design, so a test controls every number that reaches an item.
class EstimatorFileTest : public OutsideFileTest {
protected:
    void SetUp() override
    {
        OutsideFileTest::SetUp();
        CreateScratchDC();
        ASSERT_NE(gScratchDC, nullptr);
        DesignSettings* s = design->settings;
        s->planScaleRatio = 72.0f;        // a page unit is an inch
        s->lengthUnitKind = 1;
        s->unitSystem = 3;
        // The lot runs from -500 to 500 both ways, so outlines can lie on either side of the
        // origin and still be inside it. At one inch a unit it covers 1,000,000 square inches, or
        // 6944.4 square feet.
        s->lotRect[0] = -500.0f;          // top, left, bottom, right
        s->lotRect[1] = -500.0f;
        s->lotRect[2] = 500.0f;
        s->lotRect[3] = 500.0f;
    }

    void TearDown() override
    {
        // The tests leave their last estimate list standing, so it is released here, before the
        // base class takes down the rest.
        FreeEstimateList();
        DeleteScratchDC();
        OutsideFileTest::TearDown();
    }

    // Adds an object whose points are (x, plan depth) pairs at height zero with straight edges. An
    // empty list of points gives an object without segments, which is enough for items that depend
    // on the material alone.
    DesignObject* Outline(FloorLayer* floor, int16_t kind, uint8_t closed,
                          const std::vector<std::pair<float, float>>& points)
    {
        DesignObject* o = AddObject(floor, kind, 0);
        o->closed = closed;
        for (const auto& p : points)
            AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, p.first, 0, p.second, 0, 0, 0, 0, 0,
                                           0, o),
                          o);
        // Both counts are set by hand to match the points, since the area measurement depends on
        // them: a contour count of zero, for example, measures as no area. Tests overwrite them
        // afterwards to try other values.
        o->segmentCount = (int32_t)points.size();
        o->contourCount = 1;
        return o;
    }

    // A closed square wall of side `side` page units at the origin.
    DesignObject* SquareWall(FloorLayer* floor, float side)
    {
        DesignObject* wall = Outline(floor, kKindWall, 1,
                                     { { 0, 0 }, { side, 0 }, { side, side }, { 0, side } });
        // This becomes the wall thickness of the studs and of the openings in the wall; 5.6 is
        // labelled as a 2" x 6" stud. The 96 set on each segment below becomes the stud height.
        wall->lineWidth = 5.6f;
        for (ObjectSegment* s = wall->firstSegment; s; s = s->next) s->offsetsA[0] = 96.0f;
        return wall;
    }

    // Hangs a door, window or fixture on a wall and returns its size record, so that a test can
    // set further fields. The record starts zeroed, so a window has no bars unless the test gives
    // it some.
    DoorWindowType* Attach(DesignObject* wall, int16_t kind, int32_t subkind, int16_t style,
                           float width, float height)
    {
        DesignObject* a = CreateDesignObject(kind, 1, 1, nullptr, nullptr, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, wall, nullptr, nullptr);
        a->subkind = subkind;
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->kind = kind;
        record->style = style;
        record->width = width;
        record->height = height;
        a->kindData = record;
        // Appends at the end of the child list, because the items are expected in the order of the
        // Attach calls. Starting from the address of firstChild lets the first child go in the
        // same way as later ones.
        DesignObject** last = &wall->firstChild;
        while (*last) last = &(*last)->next;
        *last = a;
        return record;
    }
};

TEST_F(EstimatorFileTest, ADesignWithoutFloorsWritesTotalsAndTheWholeLot)
{
    const std::string path = dir.file("T!CST.TMP");
    ASSERT_TRUE(WriteEstimatorFile(path.c_str()));
    Builder b;
    b.header(10500).be16(3);
    ItemRecord(b, 10007, 0, 0, "Total Baluster Count:");
    ItemRecord(b, 10005, 0, 0, "Total Post Count:");
    ItemRecord(b, 10004, 0, 0, "Total Handrail Length:");
    ItemRecord(b, 10003, 0, 6944, "Lot Square Footage (\xB1)");   // 1000 x 1000 inches
    b.be16(400);
    // The whole file is compared, so the order of the items counts as well as their content. The
    // lot's 6944.4 square feet must be stored as exactly 6944, since any fraction would change the
    // bytes.
    EXPECT_EQ(testing_support::ReadFileBytes(path), b.bytes);
    // Writing the file leaves no estimate list behind, unlike BuildEstimateList, whose items stay
    // for the tests to look at.
    EXPECT_EQ(FirstEstimatorItem(), nullptr);

    // A file that cannot be stored is no success.
    EXPECT_FALSE(WriteEstimatorFile(dir.file("missing\\T!CST.TMP").c_str()));
    EXPECT_FALSE(WriteEstimatorFile(nullptr));
}

TEST_F(EstimatorFileTest, FloorAreasComeFromTheWallsAndTheLotKeepsTheRest)
{
    FloorLayer* first = AddWorkingFloors();
    SquareWall(first, 120.0f);                 // 14400 square inches: 100 square feet
    // Counts that promise more points than the wall holds draw what it has.
    DesignObject* second = SquareWall(first->next, 60.0f);
    // Only four segments are linked, so a walk led by this count alone would run past the end of
    // the list.
    second->segmentCount = 1000;
    Outline(first->next->next, 1, 1, { { 0, 0 }, { 50, 0 }, { 50, 50 } });   // no walls
    BuildEstimateList();
    const EstimatorItem* area = FindItem(10001);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->number, 1);
    // The tolerance allows for the area being counted on a raster, where the edges of the outline
    // fall on whole pixels.
    EXPECT_NEAR(area->quantity, 100.0f, 2.0f);
    EXPECT_STREQ(area->label, "First Floor Square Footage (\xB1)");
    ASSERT_NE(area->next, nullptr);
    EXPECT_EQ(area->next->itemCode, 10001);
    EXPECT_EQ(area->next->number, 2);
    EXPECT_NEAR(area->next->quantity, 25.0f, 1.0f);
    // Floor areas come before the totals, so finding the first total right after floor 2 shows
    // that the third floor added nothing.
    EXPECT_EQ(area->next->next->itemCode, 10007);     // no third floor area
    const EstimatorItem* lot = FindItem(10003);
    ASSERT_NE(lot, nullptr);
    // Only the first floor is taken off the lot: about 6944 - 100 = 6844. Taking off the second
    // floor's 25 as well would give 6819, far outside the tolerance.
    EXPECT_NEAR(lot->quantity, 6944.0f - area->quantity, 1.0f);
}

// One object's area from its sampled outline: its first contour only,
// curves followed; without clearing, what the surface already holds is
// counted too.
TEST_F(EstimatorFileTest, AnObjectsAreaComesFromItsSampledOutline)
{
    FloorLayer* first = AddWorkingFloors();
    DesignObject* square = Outline(first, 1, 1, { { 0, 0 }, { 120, 0 }, { 120, 120 }, { 0, 120 } });
    EXPECT_NEAR(MeasureObjectAreaByRaster(square, 1), 100.0f, 2.0f);
    // A second square elsewhere, drawn over what is there.
    DesignObject* other = Outline(first, 1, 1, { { -300, -300 }, { -240, -300 }, { -240, -240 },
                                                 { -300, -240 } });
    // With 0 the surface keeps the first square, so the result is 100 + 25 = 125. With 1 it is
    // cleared first, and the same object gives its own 60 x 60 / 144 = 25.
    EXPECT_NEAR(MeasureObjectAreaByRaster(other, 0), 125.0f, 3.0f);
    EXPECT_NEAR(MeasureObjectAreaByRaster(other, 1), 25.0f, 1.0f);

    // Two contours: only the first is filled.
    DesignObject* ring = Outline(first, 1, 1, { { 0, 0 }, { 120, 0 }, { 120, 120 }, { 0, 120 },
                                                { 30, 30 }, { 90, 30 }, { 90, 90 }, { 30, 90 } });
    ring->contourCount = 2;
    // If the inner 60 x 60 square were cut out as a hole, the result would be 100 - 25 = 75.
    EXPECT_NEAR(MeasureObjectAreaByRaster(ring, 1), 100.0f, 2.0f);

    // The first edge bulges out by its tangents, 30 at its middle: it
    // encloses two thirds of 120 x 30 more (16.7 square feet).
    const float out[3] = { 120.0f, 0.0f, -120.0f }, in[3] = { 120.0f, 0.0f, 120.0f };
    // On a cubic Hermite edge the middle moves by (out - in) / 8, here (-120 - 120) / 8 = -30 in
    // depth. The square lies at depths 0 to 120, so the bulge goes outwards and adds 2400 square
    // inches.
    memcpy(square->firstSegment->outTangent, out, sizeof out);
    memcpy(square->firstSegment->next->inTangent, in, sizeof in);
    EXPECT_NEAR(MeasureObjectAreaByRaster(square, 1), 116.7f, 3.0f);

    // Too few points, no surface, a lot without extent: nothing.
    DesignObject* line = Outline(first, 1, 0, { { 0, 0 }, { 100, 0 } });
    EXPECT_EQ(MeasureObjectAreaByRaster(line, 1), 0.0f);
    EXPECT_EQ(MeasureObjectAreaByRaster(nullptr, 1), 0.0f);
    ring->contourCount = 0;
    EXPECT_EQ(MeasureObjectAreaByRaster(ring, 1), 0.0f);
    // Right equals left, so the lot has no width. It is restored below because the metric
    // measurement needs a real extent again.
    design->settings->lotRect[3] = design->settings->lotRect[1];
    EXPECT_EQ(MeasureObjectAreaByRaster(other, 1), 0.0f);
    design->settings->lotRect[3] = 500.0f;

    // A metric design measures square metres: 60 x 60 inches is 2.32 m2.
    design->settings->unitSystem = 4;
    EXPECT_NEAR(MeasureObjectAreaByRaster(other, 1), 2.32f, 0.1f);
}

TEST_F(EstimatorFileTest, WallsGiveStudsOpeningsAndFixturesInChildOrder)
{
    FloorLayer* first = AddWorkingFloors();
    DesignObject* wall = SquareWall(first, 120.0f);
    // With zero here the studs still get a spacing, the 16 checked below.
    wall->dims[0] = 0.0f;
    Attach(wall, kKindDoor, 0, 508, 36.0f, 80.0f);
    Attach(wall, kKindDoor, 0, 512, 30.0f, 80.0f);
    Attach(wall, kKindWindow, 0, 609, 24.0f, 24.0f);
    DoorWindowType* doubleHung = Attach(wall, kKindWindow, 0, 600, 36.0f, 48.0f);
    // Both 600 windows have the same style and size, and the bars alone decide the name: one
    // horizontal and no vertical bar gives Double Hung, none at all gives Casement/Picture.
    doubleHung->verticalBars = 0;
    doubleHung->horizontalBars = 1;
    Attach(wall, kKindWindow, 0, 600, 36.0f, 48.0f);
    // Fixtures take their item code from the subkind, while doors and windows take it from the
    // style. Code 73 is labelled by name without a size, and 200 by size without a name.
    Attach(wall, kKindTubShowerSpa, 95, 0, 60.0f, 30.0f);
    Attach(wall, kKindTubShowerSpa, 73, 0, 4.0f, 4.0f);
    Attach(wall, kKindTubShowerSpa, 200, 0, 12.0f, 6.0f);
    BuildEstimateList();
    std::vector<Item> items = Items();
    // The wall's items end the list: eight attachments, then one studs item for each of the four
    // edges. The area and total items before them are left out of the comparison.
    std::vector<Item> fromWall(items.end() - 12, items.end());
    const std::vector<Item> expected = {
        { 508, 0, "3'-0\" x 6'-8\" French" },
        { 512, 0, "2'-6\" x 6'-8\"" },
        { 609, 0, "2'-0\" x 2'-0\" Quarter Round" },
        { 600, 0, "3'-0\" x 4'-0\" Double Hung" },
        { 600, 0, "3'-0\" x 4'-0\" Casement/Picture" },
        { 95, 0, "5'-0\" x 2'-6\" Tub/Shower" },
        { 73, 0, "Switch" },
        { 200, 0, "1'-0\" x 6\"" },
        { 10002, 0, "2\" x 6\" x 96\" Studs" },
        { 10002, 0, "2\" x 6\" x 96\" Studs" },
        { 10002, 0, "2\" x 6\" x 96\" Studs" },
        { 10002, 0, "2\" x 6\" x 96\" Studs" },
    };
    ASSERT_EQ(fromWall.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(fromWall[i].code, expected[i].code) << i;
        EXPECT_EQ(fromWall[i].label, expected[i].label) << i;
    }
    const EstimatorItem* studs = FindItem(10002);
    EXPECT_EQ(studs->studSpacing, 16.0f);
    EXPECT_EQ(studs->length, 120.0f);
    EXPECT_EQ(studs->height, 96.0f);
    EXPECT_FLOAT_EQ(studs->wallThickness, 5.6f);
    const EstimatorItem* door = FindItem(508);
    EXPECT_EQ(door->width, 36.0f);
    EXPECT_EQ(door->height, 80.0f);
    EXPECT_FLOAT_EQ(door->wallThickness, 5.6f);
}

TEST_F(EstimatorFileTest, OtherObjectsGiveTheirItemsAndMetricDesignsTheirUnits)
{
    FloorLayer* first = AddWorkingFloors();
    design->settings->unitSystem = 4;
    DesignObject* wall = SquareWall(first, 120.0f);
    Attach(wall, kKindDoor, 0, 501, 36.0f, 80.0f);
    DesignObject* roof = Outline(first, kKindRoof, 1, { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    roof->material = 7;
    roof->fillPattern = 3;
    DesignObject* plant = Outline(first, kKindPlant, 0, { { 0, 0 } });
    plant->fillPattern = 4;
    if (!plant->plantInfo) plant->plantInfo = (PlantInfo*)calloc(1, sizeof(PlantInfo));
    // Fills the name to its last byte without a terminator, so the label has to be cut at 63
    // characters and end itself.
    memset(plant->plantInfo->CommonName, 'P', sizeof plant->plantInfo->CommonName);
    DesignObject* pier = Outline(first, kKindPier, 0, { { 0, 0 } });
    // A pier's size is read from its rotation field: 12 gives a width of 12 inches and, at 0.3048
    // m, the label 0.30 m.
    pier->rotation = 12.0f;
    DesignObject* duct = Outline(first, kKindAirDuct, 0, { { 0, 0 }, { 30, 40 } });
    duct->dims[1] = 10.0f;
    duct->dims[2] = 8.0f;
    Outline(first, kKindPostTensionStrand, 0, { { 0, 0 }, { 10, 0 } });
    // A group counts by its material: 88 gives a ceiling fan item with that code, and 89 gives no
    // item.
    DesignObject* fan = Outline(first, kKindGroup, 0, {});
    fan->material = 88;
    DesignObject* other = Outline(first, kKindGroup, 0, {});
    other->material = 89;
    BuildEstimateList();

    EXPECT_STREQ(FindItem(10001)->label, "First Floor Square Meters (\xB1)");
    EXPECT_STREQ(FindItem(10003)->label, "Lot Square Meters (\xB1)");
    EXPECT_STREQ(FindItem(501)->label, "0.91 m. x 2.03 m. 6-Panel");
    const EstimatorItem* r = FindItem(kKindRoof);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->number, 7);
    // The roof's sizes are converted to metres, but the pier's width and the duct's length below
    // stay in inches even in a metric design; there only the label is converted.
    EXPECT_NEAR(r->length, 2.54f, 1e-4f);       // 100 inches in metres
    EXPECT_NEAR(r->width, 1.27f, 1e-4f);
    EXPECT_EQ(r->pattern, 3);
    EXPECT_STREQ(r->label, "Roof");
    const EstimatorItem* p = FindItem(kKindPlant);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ageOffset, 4);
    EXPECT_EQ(std::string(p->label), std::string(63, 'P'));
    EXPECT_STREQ(FindItem(kKindPier)->label, "0.30 m. Pier");
    EXPECT_EQ(FindItem(kKindPier)->width, 12.0f);
    const EstimatorItem* d = FindItem(kKindAirDuct);
    // The run from (0, 0) to (30, 40) is the square root of 900 + 1600, which is 50.
    EXPECT_EQ(d->length, 50.0f);
    EXPECT_STREQ(d->label, "0.25 m. x 0.20 m. Duct");
    EXPECT_STREQ(FindItem(kKindPostTensionStrand)->label, "Post-Tension Strand");
    EXPECT_STREQ(FindItem(88)->label, "Ceiling Fan");
    EXPECT_EQ(FindItem(89), nullptr);
}

}  // namespace
