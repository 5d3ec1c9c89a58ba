// Design objects and segments: starting values, unique segment ids, the
// straight-edge rule and freeing an object with everything it owns.
#include "model/model.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "support/design_fixture.h"
#include "support/heap_use.h"
#include "support/gui.h"
#include "support/testing.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::HeapUse;
using testing_support::MeasureHeap;

// Each test runs on a freshly made design. SetUp gives the settings two values that a new object
// copies, and the helpers create records through the production factory, so a test sees exactly
// what other code would get. Objects made here belong to no layer until a test adds them to one,
// so each test frees its own.
class RecordsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        // MakeDesign reports failure through fatal assertions, which on their own would only leave
        // MakeDesign. The macro also leaves SetUp, so settings_ is not touched after a failed
        // start.
        ASSERT_NO_FATAL_FAILURE(MakeDesign(false));
        // Neither value is zero, so an object whose plant age or elevation was left cleared can't
        // pass for one that took them from the settings.
        settings_->growthProjectionAge = 18.0f;
        settings_->workingElevation = 7.5f;
    }
    void TearDown() override { DropDesign(); }

    // Null when the factory refuses the kind.
    DesignObject* NewObject(int16_t kind)
    {
        return MakeBlackObject(kind, 0, testing_support::kUnmeasuredBox);
    }
    // The outline lies in the x-z plane: y is fixed at 0, and the two coordinates given are x and
    // z.
    ObjectSegment* AddPoint(DesignObject* object, float x, float z)
    {
        return LinkPoint(object, x, 0, z);
    }
};

TEST_F(RecordsTest, NewObjectTakesArgumentsAndStartingValues)
{
    // The three channels differ within each color and between the two colors, so swapped channels
    // or a pen and fill mix-up would fail the comparison.
    const uint16_t pen[3] = { 257, 514, 771 };
    const uint16_t fill[3] = { 65535, 0, 12850 };
    const float box[4] = { -10.0f, -20.0f, 30.0f, 40.0f };
    // These records only lend their addresses. The test checks that the object stores the pointers
    // it was given and reads nothing through them.
    ObjectSegment marker = {};
    DesignObject child = {};
    DesignObject owner = {};
    FloorLayer floor = {};
    int kindRecord = 0;

    DesignObject* o = CreateDesignObject(kKindWall, 1, 1, pen, fill, 2.5f, 6, 3, box, &marker,
                                         &child, &owner, &floor, &kindRecord);
    ASSERT_NE(o, nullptr);

    EXPECT_EQ(o->kind, kKindWall);
    EXPECT_EQ(o->closed, 1);
    EXPECT_EQ(o->shown, 1);
    // Comparing the bytes covers the whole array in one expectation; the array was copied, so its
    // contents are compared and not its address.
    EXPECT_EQ(0, memcmp(o->penColor, pen, sizeof pen));
    EXPECT_EQ(0, memcmp(o->fillColor, fill, sizeof fill));
    EXPECT_EQ(o->lineWidth, 2.5f);
    EXPECT_EQ(o->lineStyle, 6);
    EXPECT_EQ(o->fillPattern, 3);
    EXPECT_EQ(0, memcmp(o->viewBox, box, sizeof box));
    EXPECT_EQ(o->firstSegment, &marker);
    EXPECT_EQ(o->firstChild, &child);
    EXPECT_EQ(o->owner, &owner);
    EXPECT_EQ(o->floor, &floor);
    EXPECT_EQ(o->kindData, &kindRecord);

    // Starting values that no argument gives.
    EXPECT_EQ(o->prev, nullptr);
    EXPECT_EQ(o->next, nullptr);
    EXPECT_EQ(o->firstPart, nullptr);
    for (uint16_t c : o->secondColor) EXPECT_EQ(c, 0);
    for (float v : o->worldBox) EXPECT_EQ(v, 0.0f);
    // The count stays 0 although a first segment was passed in: the factory stores the pointer
    // without counting the chain behind it.
    EXPECT_EQ(o->segmentCount, 0);
    // One contour is the value for an object without points too, the same minimum that
    // ValidContourCount falls back to.
    EXPECT_EQ(o->contourCount, 1);
    EXPECT_EQ(o->faceFlag, 1);
    EXPECT_EQ(o->facing, 0);
    EXPECT_EQ(o->material, 0);
    for (float v : o->textureExtentsA) EXPECT_EQ(v, 0.0f);
    for (float v : o->textureExtentsB) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(o->textureAxis, 2);
    EXPECT_EQ(o->surfacesStale, 1);
    // This and the elevation come from the settings filled in SetUp, not from an argument.
    EXPECT_EQ(o->plantAge, 18.0f);
    EXPECT_EQ(o->elevation, 7.5f);
    EXPECT_EQ(o->image, nullptr);
    EXPECT_EQ(o->plantInfo, nullptr);
    EXPECT_EQ(o->subkind, 0);
    EXPECT_EQ(o->floatAboveTopography, 0);
    for (int16_t p : o->percent) EXPECT_EQ(p, 100);
    EXPECT_EQ(o->planMask, 0);
    EXPECT_EQ(o->rotation, 0.0f);
    for (float v : o->dims) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(o->auxValue, 0);
    EXPECT_EQ(o->name, nullptr);
    EXPECT_EQ(o->nameBlock, nullptr);
    EXPECT_EQ(o->identifier, 0);
    // The segment, child and kind record linked here are locals of this test. The object therefore
    // goes through the call for the bare record, not through FreeDesignObject, which the other
    // tests use for objects that own their points.
    FreeObjectRecord(o);
}

TEST_F(RecordsTest, PlantAgeAndElevationFollowTheCurrentSettings)
{
    // The settings change after SetUp and before the object is made, so the values must be read at
    // creation. The negative elevation must arrive unchanged, not cut off at zero.
    settings_->growthProjectionAge = 35.0f;
    settings_->workingElevation = -12.0f;
    DesignObject* o = NewObject(kKindPlant);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->plantAge, 35.0f);
    EXPECT_EQ(o->elevation, -12.0f);
    FreeObjectRecord(o);
}

TEST_F(RecordsTest, NoObjectWithoutCurrentDesign)
{
    // Only the global pointer is cleared; the design itself still exists. The factory has to look
    // at the global and give null instead of reading through it.
    gCurrentDesign = nullptr;
    EXPECT_EQ(NewObject(kKindLine), nullptr);
}

TEST_F(RecordsTest, NoObjectForADesignWithoutSettingsAfterTellingTheUser)
{
    design_->settings = nullptr;
    // The answerer must be in place before the object is requested, because the call puts up a
    // message box that would otherwise wait for someone to press OK.
    testing_support::BoxAnswerer answerer(IDOK, gCaption);
    DesignObject* o = NewObject(kKindLine);
    EXPECT_EQ(o, nullptr);
    // Comparing the whole list requires exactly one box with exactly this text; a second message
    // would fail as well.
    EXPECT_EQ(answerer.Texts(), std::vector<std::string>{
                                    "Cannot create the object - this document is not initialized." });
}

TEST_F(RecordsTest, NewSegmentStartingValuesAndConsecutiveIds)
{
    DesignObject owner = {};
    // The numbers 1 to 12 fill four triples in order: in-tangent, point, out-tangent, extra. So 4,
    // 5, 6 must land in the point. The second segment gets zeros and no owner, which leaves its
    // other fields showing the starting values.
    ObjectSegment* a = NewObjectSegment(4, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, &owner);
    ObjectSegment* b = NewObjectSegment(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    EXPECT_EQ(a->kind, 4);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(a->pinned, 1);
    const float in[3] = { 1, 2, 3 }, pt[3] = { 4, 5, 6 }, out[3] = { 7, 8, 9 }, ex[3] = { 10, 11, 12 };
    EXPECT_EQ(0, memcmp(a->inTangent, in, sizeof in));
    EXPECT_EQ(0, memcmp(a->point, pt, sizeof pt));
    EXPECT_EQ(0, memcmp(a->outTangent, out, sizeof out));
    EXPECT_EQ(0, memcmp(a->extra, ex, sizeof ex));
    EXPECT_EQ(a->owner, &owner);

    EXPECT_EQ(b->selectable, 1);
    EXPECT_EQ(b->scaleU, 1.0f);
    EXPECT_EQ(b->scaleV, 1.0f);
    for (int i = 0; i < 3; i++) {
        // The colors start at -1 in each channel, which keeps the starting state apart from a
        // color whose channels are 0.
        EXPECT_EQ(b->colorA[i], -1);
        EXPECT_EQ(b->colorB[i], -1);
    }
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(b->percentA[i], 100);
        EXPECT_EQ(b->percentB[i], 100);
    }
    EXPECT_EQ(b->materialA, 0);
    EXPECT_EQ(b->materialB, 0);
    EXPECT_EQ(b->u, 0.0f);
    EXPECT_EQ(b->v, 0.0f);
    EXPECT_EQ(b->baseElevation, 0.0f);
    EXPECT_EQ(b->segmentFlags, 0);
    EXPECT_EQ(b->sideA, nullptr);
    EXPECT_EQ(b->sideB, nullptr);
    EXPECT_EQ(b->prev, nullptr);
    EXPECT_EQ(b->next, nullptr);

    // Ids follow the order of creation, and the global holds the id the next segment will get. If
    // a gets 10, b gets 11 and the global stands at 12.
    EXPECT_EQ(b->id, a->id + 1);
    EXPECT_EQ(gNextSegmentId, b->id + 1);
    FreeSegmentRecord(a);
    FreeSegmentRecord(b);
}

TEST_F(RecordsTest, PlainPointsInOneRequestAreTheSegmentsMadeOneByOne)
{
    // The same outline made both ways onto an object that holds a point
    // already, forwards and backwards, of one, a few and more points than
    // fit the stack's list of records.
    const int32_t counts[] = { 1, 3, 8, 64, 65, 200 };
    for (int32_t n : counts) {
        for (bool backward : { false, true }) {
            SCOPED_TRACE(testing::Message() << n << (backward ? " backward" : " forward"));
            // Three floats make a point. For three points the values run from -7.0 to -5.0 in
            // steps of 0.25, each different, so a point read from the wrong place shows up.
            std::vector<float> points(3 * (size_t)n);
            for (size_t i = 0; i < points.size(); i++) points[i] = 0.25f * (float)i - 7.0f;
            DesignObject* byOne = NewObject(kKindClosedPolygon);
            DesignObject* inRun = NewObject(kKindClosedPolygon);
            ASSERT_NE(byOne, nullptr);
            ASSERT_NE(inRun, nullptr);
            // Both objects begin with the same single point, so the run has to be joined to an
            // existing tail, and the totals below are n + 1.
            ASSERT_NE(AddPoint(byOne, -1.0f, -2.0f), nullptr);
            ASSERT_NE(AddPoint(inRun, -1.0f, -2.0f), nullptr);

            // Read after both starting points are made, so the difference to runId counts only the
            // segments of the loop.
            const int32_t firstId = gNextSegmentId;
            for (int32_t k = 0; k < n; k++) {
                // Backward takes the points last to first but keeps x, y, z in order within each.
                // With n = 3 and k = 0 the index is 2, so the floats 6, 7 and 8 are read.
                const float* p = &points[3 * (size_t)(backward ? n - 1 - k : k)];
                // Only the point triple is given; both tangents and the extra triple are zero,
                // which makes this a plain point.
                ObjectSegment* s = NewObjectSegment(kSegmentPoint, 1, 0, 0, 0, 0, p[0], p[1], p[2],
                                                    0, 0, 0, 0, 0, 0, byOne);
                ASSERT_NE(s, nullptr);
                AppendSegment(s, byOne);
            }
            const int32_t runId = gNextSegmentId;
            ASSERT_TRUE(AppendPlainPoints(inRun, points.data(), n, backward));
            // The run uses up one id for each point. With n = 3 and firstId 50, the loop takes 50
            // to 52, the run 53 to 55, and the next id is 56.
            EXPECT_EQ(gNextSegmentId, runId + n);
            EXPECT_EQ(runId, firstId + n);

            EXPECT_EQ(inRun->segmentCount, byOne->segmentCount);
            EXPECT_EQ(inRun->segmentCount, n + 1);
            const ObjectSegment* a = byOne->firstSegment;
            const ObjectSegment* b = inRun->firstSegment;
            const ObjectSegment* lastB = nullptr;
            int32_t walked = 0;
            // The walk stops at the end of the shorter list. The null checks on a and b afterwards
            // prove that both ended together.
            for (; a && b; a = a->next, b = b->next, walked++) {
                // Every field but the links, the owner and the id is the same
                // byte for byte; the ids run on in the same order.
                ObjectSegment ca = *a, cb = *b;
                // The differing fields are cleared on copies, since the walk and the later freeing
                // still need the links of the real segments.
                ca.prev = ca.next = cb.prev = cb.next = nullptr;
                ca.owner = cb.owner = nullptr;
                ca.id = cb.id = 0;
                EXPECT_EQ(0, memcmp(&ca, &cb, sizeof ca)) << walked;
                EXPECT_EQ(b->owner, inRun);
                // The back link must name the segment just visited, and null for the first one, so
                // a broken join between the old point and the run is caught.
                EXPECT_EQ(b->prev, lastB);
                // Segment 0 is the starting point made before either run, so ids are measured from
                // segment 1. The third added point must be 2 above it in both lists.
                if (walked > 0) {
                    EXPECT_EQ(b->id - inRun->firstSegment->next->id,
                              a->id - byOne->firstSegment->next->id);
                }
                lastB = b;
            }
            EXPECT_EQ(a, nullptr);
            EXPECT_EQ(b, nullptr);
            EXPECT_EQ(walked, n + 1);
            EXPECT_EQ(inRun->lastSegment, lastB);
            FreeDesignObject(byOne);
            FreeDesignObject(inRun);
        }
    }
    // Nothing to add adds nothing; no points to add from adds nothing.
    DesignObject* o = NewObject(kKindClosedPolygon);
    ASSERT_NE(o, nullptr);
    const float one[3] = { 1, 2, 3 };
    EXPECT_TRUE(AppendPlainPoints(o, one, 0, false));
    EXPECT_FALSE(AppendPlainPoints(o, nullptr, 2, false));
    // The two calls return different answers, success for a count of zero and failure for a null
    // array, yet neither may leave a segment behind.
    EXPECT_EQ(o->segmentCount, 0);
    EXPECT_EQ(o->firstSegment, nullptr);
    FreeDesignObject(o);
}

TEST(EdgeRule, StraightOnlyWhenBothFacingTangentsAreZero)
{
    struct Case {
        float pIn, pOut, qIn, qOut;
        bool straight;
    } cases[] = {
        { 0, 0, 0, 0, true },
        { 5, 0, 0, 5, true },   // curved elsewhere: P's in-tangent, Q's out-tangent
        { 0, 3, 0, 0, false },  // P's out-tangent
        { 0, 0, -2, 0, false }, // Q's in-tangent
    };
    for (const Case& c : cases) {
        ObjectSegment p = {}, q = {};
        // Each tangent gets its value on a different axis, so a rule that looked at one component
        // alone would miss some of the curves. The value -2 shows that the sign doesn't matter.
        p.inTangent[2] = c.pIn;
        p.outTangent[1] = c.pOut;
        q.inTangent[0] = c.qIn;
        q.outTangent[2] = c.qOut;
        EXPECT_EQ(IsStraightEdge(&p, &q), c.straight)
            << c.pIn << " " << c.pOut << " " << c.qIn << " " << c.qOut;
    }
}

// A wall with two attachments, side records holding attached objects, a
// generated part, a name, a name block and plant information; a text object
// with its font block; a group with a nested child. Freeing the layer that
// holds them gives back every block.
// The contour count every reader keeps: between 1 and the points read (1
// without points), whatever the file claims.
TEST(ContourRule, ACountIsKeptOnlyBetweenOneAndThePoints)
{
    // A count out of range falls back to 1 instead of being cut to the nearest limit: 6 contours
    // for 5 points give 1, not 5, while 5 for 5 is kept. The pairs with INT32_MAX need a
    // comparison in 32 bits, and a negative number of points is treated like none.
    const struct {
        int16_t stored;
        int32_t segments;
        int16_t kept;
    } cases[] = {
        { 25600, 0, 1 }, { 1, 0, 1 }, { 2, 0, 1 }, { 0, 5, 1 }, { -3, 5, 1 }, { 5, 5, 5 },
        { 6, 5, 1 }, { 3, 4, 3 }, { 2, 1, 1 }, { INT16_MAX, INT32_MAX, INT16_MAX },
        { INT16_MIN, INT32_MAX, 1 }, { 1, INT32_MIN, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidContourCount(c.stored, c.segments), c.kept) << c.stored << " " << c.segments;
}

// The heap is measured before the objects are built, after building and after freeing. Equal first
// and last measurements mean that each block was given back.
TEST_F(RecordsTest, FreeingALayerReleasesEverythingItsObjectsOwn)
{
    // The layer is made before the first measurement and freed after the last, so its own block
    // counts on both sides and cancels out.
    FloorLayer* layer = NewFloorLayer("First Floor", 1, 1, nullptr);
    ASSERT_NE(layer, nullptr);
    HeapUse before = MeasureHeap();
    ASSERT_GE(before.blocks, 0);

    DesignObject* wall = NewObject(kKindWall);
    AddPoint(wall, 0, 0);
    ObjectSegment* s = AddPoint(wall, 100, 0);
    AddPoint(wall, 100, 100);
    // calloc leaves the object pointers null. The first side record gets two attached objects and
    // the second none, which covers both the filled and the empty record.
    s->sideA = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    s->sideA->objectA = NewObject(kKindCadShape);
    AddPoint(s->sideA->objectA, 1, 1);
    s->sideA->objectB = NewObject(kKindCadShape);
    s->sideB = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    for (int16_t kind : { kKindDoor, kKindWindow }) {
        DesignObject* attachment = NewObject(kind);
        AddPoint(attachment, 5, 0);
        attachment->owner = wall;
        // Each attachment goes to the head of the child list, so the window ends up before the
        // door. The old head needs its back link set, or the list could only be followed forwards.
        attachment->next = wall->firstChild;
        if (wall->firstChild) wall->firstChild->prev = attachment;
        wall->firstChild = attachment;
    }
    wall->firstPart = NewObject(kKindWall);
    AddPoint(wall->firstPart, 0, 0);
    wall->name = _strdup("north wall");
    wall->nameBlock = calloc(1, 40);
    wall->plantInfo = (PlantInfo*)calloc(1, 64);
    // Only now does the layer hold the wall. The parts, attachments and side objects are not added
    // themselves; they must be reached through it.
    AddObjectToLayer(wall, layer);

    DesignObject* text = NewObject(kKindText);
    AddPoint(text, 3, 3);
    text->kindData = _strdup("Kitchen");
    // For a text object auxValue carries a pointer stored as an integer, so freeing must treat it
    // as a block here.
    text->auxValue = (intptr_t)calloc(1, sizeof(LOGFONTA));
    AddObjectToLayer(text, layer);

    DesignObject* group = NewObject(kKindGroup);
    DesignObject* member = NewObject(kKindCircle);
    AddPoint(member, 2, 2);
    DesignObject* nested = NewObject(kKindLine);
    AddPoint(nested, 4, 4);
    // The line hangs two levels below the group, so freeing has to follow the children of
    // children.
    nested->owner = member;
    member->firstChild = nested;
    member->owner = group;
    group->firstChild = member;
    AddObjectToLayer(group, layer);

    HeapUse built = MeasureHeap();
    FreeLayerObjects(layer);
    HeapUse after = MeasureHeap();

    // Guards against an empty comparison: with one block for each record and string there are 27,
    // so more than 20 proves that the objects were really built.
    EXPECT_GT(built.blocks, before.blocks + 20);
    EXPECT_EQ(layer->firstObject, nullptr);
    EXPECT_TRUE(after == before) << "blocks " << before.blocks << " -> " << after.blocks
                                 << ", bytes " << before.bytes << " -> " << after.bytes;
    free(layer);
}

TEST(KindCodes, LibrarySymbolKinds)
{
    // The refused codes are neighbors of accepted ones: 54 and 56 surround 55, 108 and 111
    // surround the pair 109 and 110, and 117 and 125 lie just outside 118 and 124.
    for (int kind : { 55, 65, 80, 99, 109, 110, 118, 124 })
        EXPECT_TRUE(IsLibrarySymbolKind(kind)) << kind;
    for (int kind : { 54, 56, 64, 100, 108, 111, 117, 125 })
        EXPECT_FALSE(IsLibrarySymbolKind(kind)) << kind;
}

}  // namespace
