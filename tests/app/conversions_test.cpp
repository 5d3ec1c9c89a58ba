// Converting an outline object into another kind: each conversion's
// condition, the new kind, plan, subkind and outline, its undo step; a
// conversion that cannot be made leaves the object as it was.
#include "plan_test_fixture.h"

#include <cstring>

namespace {

using namespace frame_testing;

// Each test builds a CAD shape with Shape, hands it to ConvertObjectKind with a command number and
// reads the object back. Shape fills in recognisable values, so an object left alone can be told
// from one that was converted.
class ConversionTest : public PlanTest {
protected:
    // A CAD shape with a name and values of its own; curved points get a
    // tangent.
    DesignObject* Shape(uint8_t closed, const std::vector<std::pair<float, float>>& points,
                        bool curved = false)
    {
        // A null from NewSheetObject is passed on to the caller; the table tests stop on it with
        // ASSERT_NE before they read the object.
        DesignObject* o = NewSheetObject(kKindCadShape, closed);
        if (!o) return nullptr;
        for (const auto& p : points) AddPoint(o, p.first, p.second);
        // One non-zero tangent value on the first segment makes the outline curved while its
        // points stay where they are. It needs at least one point, since firstSegment is followed
        // without a check.
        if (curved) o->firstSegment->outTangent[0] = 8.0f;
        // The values from here on are non-zero, so a conversion that clears one of them shows up
        // as a change.
        o->subkind = 3;
        o->alignment = 2;
        o->fillPattern = 4;
        // The name is a heap block of its own from _strdup, because a pointer to the literal must
        // never reach free.
        o->name = _strdup("sketch");
        o->planMask = kPlanLayoutSheet;
        AddObjectToLayer(o, design_->workingFloor);
        // The bounds come last, once the points and the tangent they depend on are in place.
        UpdateObjectBounds(o);
        return o;
    }
    // Follows the next links instead of reading segmentCount, so the result is what the list
    // really holds; an outline without segments gives 0.
    static int Points(const DesignObject* o)
    {
        int n = 0;
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next) n++;
        return n;
    }
};

using Outline = std::vector<std::pair<float, float>>;
// The first corner is not repeated at the end: the closed flag alone says whether the fourth side
// exists, so the square has 4 points either way.
const Outline kSquare = { { 0, 0 }, { 60, 0 }, { 60, 60 }, { 0, 60 } };
const Outline kTwo = { { 0, 0 }, { 60, 0 } };
const Outline kThree = { { 0, 0 }, { 60, 0 }, { 60, 60 } };

// A refusal must leave no trace, so the values Shape set, the point count and the undo count are
// compared with the state before the call. Clearing the name or recording a step ahead of the
// condition check would fail here.
TEST_F(ConversionTest, AConversionThatCannotBeMadeLeavesTheObjectAsItWas)
{
    struct Case {
        int command;
        uint8_t closed;
        Outline points;
        bool curved;
    };
    // Several of these commands succeed in the next test with another outline. 10054, for
    // instance, is refused here for the two points of kTwo and converts the four of kSquare there,
    // so the row tests the condition and not the command.
    const Case cases[] = {
        { 10054, 0, kTwo, false },          // a floor needs three points
        { 10056, 0, kThree, false },        // a beam two
        { 10056, 0, kTwo, true },           // and straight
        { 10059, 1, kSquare, true },        // a pier comes from subkind 2 only
        { 10060, 1, kSquare, false },       // a switch connector is open
        { 10070, 1, kSquare, false },       // so is a pathway
        { 10071, 0, kThree, true },         // a fence is straight
        { 10077, 0, kThree, false },        // only a closed outline opens
        { 10049, 1, kSquare, false },       // no such conversion
        { 10079, 1, kSquare, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        DesignObject* o = Shape(c.closed, c.points, c.curved);
        ASSERT_NE(nullptr, o);
        // Taken after Shape and anew for every row, so that the comparison below covers the
        // conversion alone.
        const int32_t steps = UndoSteps();
        ConvertObjectKind(o, c.command);
        EXPECT_EQ(kKindCadShape, o->kind);
        EXPECT_EQ(3, o->subkind);
        EXPECT_EQ(2, o->alignment);
        EXPECT_EQ(4, o->fillPattern);
        ASSERT_NE(nullptr, o->name);
        EXPECT_STREQ("sketch", o->name);
        EXPECT_EQ(c.closed, o->closed);
        EXPECT_EQ((int)c.points.size(), Points(o));
        EXPECT_EQ(kPlanLayoutSheet, o->planMask);
        EXPECT_EQ(steps, UndoSteps());
    }
    // A null object has to be tolerated. The single point that follows is too little for 10075,
    // which converts a four-point outline in the next test.
    ConvertObjectKind(nullptr, 10054);
    DesignObject* single = Shape(0, { { 5, 5 } });
    ConvertObjectKind(single, 10075);
    EXPECT_EQ(kKindCadShape, single->kind);
}

// The undo count must rise by exactly one as well as end on the right label, so a conversion that
// recorded two steps would fail even if the last one were named correctly.
TEST_F(ConversionTest, ConversionsSetKindPlanSubkindAndOutline)
{
    struct Case {
        int command;
        uint8_t closed;
        Outline points;
        bool curved;
        int16_t kind;
        int32_t subkind;
        int32_t plan;
        uint8_t closedAfter;
        int pointsAfter;
        const char* label;
    };
    // An open outline needs five points to keep the four sides of a square. The closed kSquare
    // therefore goes from 4 points to 5 under 10052, 10071 and 10077, while closing the open one
    // under 10054 leaves it at 4.
    const Case cases[] = {
        { 10054, 0, kSquare, false, kKindFloor, 0, kPlanFloor, 1, 4, "Convert to Floor" },
        { 10055, 0, kThree, false, kKindFloorCutOut, 0, kPlanFloor, 1, 3,
          "Convert to Floor Cutout" },
        { 10052, 1, kSquare, true, kKindStaircase, 801, kPlanFloor, 0, 5,
          "Convert to Staircase" },
        { 10053, 0, kThree, false, kKindRailing, 802, kPlanFloor, 0, 3, "Convert to Railing" },
        { 10066, 0, kThree, true, kKindRailing, 803, kPlanDeck, 0, 3, "Convert to Deck Railing" },
        { 10056, 0, kTwo, false, kKindStiffenerBeam, 0, kPlanFoundation, 0, 2,
          "Convert to Foundation Stiffener Beam" },
        { 10060, 0, kThree, false, kKindCadShape, kSubkindSwitchConnector, kPlanElectrical, 0,
          3, "Convert to Switch Connector" },
        { 10062, 0, kTwo, false, kKindAirDuct, 0, kPlanHvac, 0, 2, "Convert to HVAC Air Duct" },
        { 10067, 0, kSquare, false, kKindPropertyLine, 0, kPlanLandscape, 1, 4,
          "Convert to Property Line" },
        { 10070, 0, kThree, false, kKindPathway, 0, kPlanLandscape, 0, 3,
          "Convert to Pathway/Driveway" },
        { 10071, 1, kSquare, false, kKindFence, 0, kPlanLandscape, 0, 5, "Convert to Fence" },
        { 10073, 0, kTwo, false, kKindLotSlope, 0, kPlanLandscape, 0, 2,
          "Convert to Slope Entire Lot" },
        { 10075, 0, kSquare, false, kKindTopography, 0, kPlanLandscape, 1, 4,
          "Convert to Topography" },
        { 10076, 0, kSquare, false, kKindExcavation, kKindExcavation, kPlanLandscape, 1, 4,
          "Convert to Topography Excavation" },
        { 10077, 1, kSquare, false, kKindCadShape, 3, kPlanLayoutSheet, 0, 5,
          "Convert to Open Polygon" },
        { 10078, 0, kThree, false, kKindCadShape, 3, kPlanLayoutSheet, 1, 3,
          "Convert to Closed Polygon" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        DesignObject* o = Shape(c.closed, c.points, c.curved);
        ASSERT_NE(nullptr, o);
        const int32_t steps = UndoSteps();
        ConvertObjectKind(o, c.command);
        EXPECT_EQ(c.kind, o->kind);
        // Subkind 3 in the table is the value from Shape, kept by 10077 and 10078. 10060 also
        // stays a CAD shape but takes kSubkindSwitchConnector, so it does not count as a polygon
        // conversion in the alignment check below.
        EXPECT_EQ(c.subkind, o->subkind);
        EXPECT_EQ(c.plan, o->planMask);
        EXPECT_EQ(c.closedAfter, o->closed);
        EXPECT_EQ(c.pointsAfter, Points(o));
        // The name goes in every row, even where the kind stays kKindCadShape.
        EXPECT_EQ(nullptr, o->name);
        EXPECT_EQ(steps + 1, UndoSteps());
        EXPECT_EQ(c.label, LastUndoLabel());
        // Only the polygon conversions keep the alignment.
        EXPECT_EQ(c.kind == kKindCadShape && c.subkind == 3 ? 2 : 0, o->alignment);
    }
}

// Covers effects for which the table above has no column: values taken from the settings,
// flattened curves, dropped points and segment flags.
TEST_F(ConversionTest, WallsPiersAndClosedPolygonsTakeTheirOwnValues)
{
    DesignObject* wall = Shape(0, kThree, true);
    ConvertObjectKind(wall, 10050);
    EXPECT_EQ(kKindWall, wall->kind);
    EXPECT_EQ(0, wall->subkind);
    // This value tells the two wall commands apart: 1 after 10050 and 0 after 10051.
    EXPECT_EQ(1, wall->secondColor[0]);
    // A wall keeps its thickness in lineWidth and its height in rotation, so for this kind
    // rotation is not an angle.
    EXPECT_EQ(settings_->wallThickness, wall->lineWidth);
    EXPECT_EQ(settings_->wallHeight, wall->rotation);
    EXPECT_NE(nullptr, wall->kindData);      // its outline was built
    EXPECT_GT(Points(wall), 3);              // the curved span was flattened
    for (ObjectSegment* s = wall->firstSegment; s; s = s->next)
        EXPECT_EQ(0.0f, s->outTangent[0]);

    // Away from the first wall, whose ends it would otherwise join.
    DesignObject* exterior = Shape(0, { { 0, 200 }, { 60, 200 } });
    ConvertObjectKind(exterior, 10051);
    EXPECT_EQ(kSubkindExteriorWall, exterior->subkind);
    EXPECT_EQ(0, exterior->secondColor[0]);
    EXPECT_EQ(kPlanFoundation, exterior->planMask);

    DesignObject* pier = Shape(1, kSquare, true);
    // Shape sets subkind 3, with which the first test sees the same closed, curved square refused
    // by 10059.
    pier->subkind = 2;
    ConvertObjectKind(pier, 10059);
    EXPECT_EQ(kKindPier, pier->kind);
    // For a pier, rotation holds the width of its world box along x, converted from page to design
    // length.
    EXPECT_FLOAT_EQ(PageToDesignLength(pier->worldBox[kWorldMaxX] - pier->worldBox[kWorldMinX],
                                       settings_, 0),
                    pier->rotation);

    // A last point on the first is dropped when the outline closes.
    DesignObject* ring = Shape(0, { { 0, 0 }, { 60, 0 }, { 60, 60 }, { 0, 0 } });
    // The fourth point lies at 0, 0 like the first, so three remain. Keeping it would give the
    // closed outline a side of no length.
    ConvertObjectKind(ring, 10078);
    EXPECT_EQ(1, ring->closed);
    EXPECT_EQ(3, Points(ring));
    EXPECT_EQ(1, ring->fillPattern);
    // The count is stored beside the list, so dropping a point has to lower both; Points checks
    // the links and this line the stored figure.
    EXPECT_EQ(3, ring->segmentCount);

    DesignObject* deck = Shape(1, kSquare);
    ConvertObjectKind(deck, 10063);
    EXPECT_EQ(kKindDeck, deck->kind);
    for (ObjectSegment* s = deck->firstSegment; s; s = s->next)
        EXPECT_TRUE(s->segmentFlags & kDeckSegmentHandrail);
    // This call starts from the deck made above, not from a CAD shape, and must still clear the
    // flag that 10063 set.
    ConvertObjectKind(deck, 10064);
    for (ObjectSegment* s = deck->firstSegment; s; s = s->next)
        EXPECT_FALSE(s->segmentFlags & kDeckSegmentHandrail);
}

}  // namespace
