// Outline edits: flattening and smoothing curves, opening outlines, reversing
// contours and finding their direction and facing, offsets and bands, point
// edits, axis exchanges, extrusion and revolution.
#include "model/model.h"
#include "ui/ui.h"
#include "input/input.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Drives the model's outline-editing functions on small hand-built outlines and checks the segment
// lists, coordinates and flags that come back. A fixture makes a design with one floor before each
// test and drops it afterwards; its helpers build outlines point by point and walk the linked list
// independently of the object's own count. Results depend on shared state: the view in the
// settings decides which two coordinates are edited, and the facing tests read global camera
// values. Tests that switch the view or clear the design's settings part-way put them back before
// they go on. An object is either on the floor and freed with it or listed in loose_, not both.
const float kPi = 3.14159265f;

class OutlineEditsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper returns from that helper alone. This wrapper also ends
        // SetUp, so the lines below do not write through settings_ after a design could not be
        // made.
        ASSERT_NO_FATAL_FAILURE(MakeDesign(false));
        // View 2 works on the pair (x, z), the plane in which nearly all outlines here are drawn.
        // The next two values reappear in the expected results: 10 curve steps give ten points per
        // curved span, and a tension of 8 gives the smoothing factor 0.8.
        settings_->viewKind = 2;
        settings_->curveSteps = 10;
        settings_->smoothingTension = 8;
        settings_->planScaleRatio = 36.0f;
        // The lot is kept far larger than the outlines, because an offset corner that lands well
        // outside it is replaced by a fallback point. With 2400 on each side the ordinary mitred
        // corners are kept; the test of the fallback shrinks the lot to 200.
        settings_->lotRect[kBoxTop] = -2400.0f;
        settings_->lotRect[kBoxLeft] = -2400.0f;
        settings_->lotRect[kBoxBottom] = 2400.0f;
        settings_->lotRect[kBoxRight] = 2400.0f;
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        // The mirror centre is a global that outlives a test, and the mirroring test leaves 10 and
        // 20 in it, so each test starts again from the origin.
        gMirrorCentre[0] = 0.0f;
        gMirrorCentre[1] = 0.0f;
    }
    void TearDown() override { DropDesign(); }

    // An object on the floor (freed with it) or, with onFloor false, one
    // that the fixture frees.
    DesignObject* NewObject(int16_t kind, uint8_t closed, bool onFloor = true)
    {
        DesignObject* o = MakeColouredObject(kind, closed);
        EXPECT_NE(o, nullptr);
        // With no floor the object becomes the last entry of loose_. Tests that then hand it to a
        // parent object rely on that position when they pop the entry.
        Place(o, onFloor ? floor_ : nullptr);
        return o;
    }
    ObjectSegment* AddPoint(DesignObject* o, float x, float y, float z, uint8_t selected = 0)
    {
        // After the three leading arguments the values run in threes: in tangent, point, out
        // tangent, extra. Zero tangents make every new outline straight until a test writes its
        // own tangents into the returned segment.
        ObjectSegment* s = NewObjectSegment(1, selected, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0,
                                            nullptr);
        AppendSegment(s, o);
        return s;
    }
    DesignObject* Polyline(int16_t kind, uint8_t closed, const std::vector<std::vector<float>>& pts)
    {
        DesignObject* o = NewObject(kind, closed);
        for (const auto& p : pts) AddPoint(o, p[0], p[1], p[2]);
        return o;
    }
    // Counts from zero and returns null past the end. Many callers dereference the result
    // directly, so a test whose edit may change the number of points should assert the count
    // first.
    static ObjectSegment* At(DesignObject* o, int n)
    {
        ObjectSegment* s = o->firstSegment;
        while (s && n-- > 0) s = s->next;
        return s;
    }
    static int Count(DesignObject* o)
    {
        // Walks the next links instead of reading segmentCount, so a wrong stored count cannot
        // hide a wrong list. ExpectLinked is the place where the two are compared.
        int n = 0;
        for (ObjectSegment* s = o->firstSegment; s; s = s->next) n++;
        return n;
    }
    // The list must hold together both ways, agree with the count and end
    // where the object's tail says.
    static void ExpectLinked(DesignObject* o)
    {
        ObjectSegment* prev = nullptr;
        int n = 0;
        // Here prev trails one step behind s, so after the loop it is the true last segment. For
        // an empty list it is still null, which means lastSegment must be null and segmentCount 0.
        for (ObjectSegment* s = o->firstSegment; s; s = s->next, n++) {
            EXPECT_EQ(s->prev, prev);
            EXPECT_EQ(s->owner, o);
            prev = s;
        }
        EXPECT_EQ(n, o->segmentCount);
        EXPECT_EQ(o->lastSegment, prev);
    }
    static void ExpectPoint(const ObjectSegment* s, float x, float y, float z, float tol = 0.01f)
    {
        // Protects the reads below from a null segment, but it ends this helper alone and the
        // calling test goes on. A tolerance of 0 demands exact equality, which the tests of pure
        // moves and swaps ask for.
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->point[0], x, tol);
        EXPECT_NEAR(s->point[1], y, tol);
        EXPECT_NEAR(s->point[2], z, tol);
    }
    // Compares addresses and does not read through the pointer passed in, so the answer depends on
    // the floor's list alone and not on the floor field inside the object.
    bool OnFloor(DesignObject* o)
    {
        for (DesignObject* x = floor_->firstObject; x; x = x->next)
            if (x == o) return true;
        return false;
    }

    FloorLayer* floor_ = nullptr;
};

// ---- curves -------------------------------------------------------------------

TEST_F(OutlineEditsTest, FlattenClosedCircleGivesTenPointsPerSpanOnTheCurve)
{
    // The factor used for k is 4 * (sqrt(2) - 1), three times the familiar Bezier handle 0.5523 *
    // r. Such a span leaves the true circle by about 0.03 percent, so the radius check below can
    // demand 0.1 percent, which is 0.1 for r = 100.
    const float r = 100.0f;
    // Tangent length of a quarter circle as a cubic Hermite span.
    const float k = 1.6568542f * r;
    DesignObject* circle = NewObject(kKindClosedPolygon, 1);
    const float pts[4][2] = { { r, 0 }, { 0, -r }, { -r, 0 }, { 0, r } };
    const float tan[4][2] = { { 0, -k }, { -k, 0 }, { 0, k }, { k, 0 } };
    for (int i = 0; i < 4; i++) {
        ObjectSegment* s = AddPoint(circle, pts[i][0], 7.0f, pts[i][1]);
        s->inTangent[0] = s->outTangent[0] = tan[i][0];
        s->inTangent[2] = s->outTangent[2] = tan[i][1];
    }
    // Taken before the edit to show that flattening keeps the original segments in the list, at
    // positions 0, 10, 20 and 30, and adds new ones between them rather than rebuilding the
    // outline.
    ObjectSegment* originals[4];
    for (int i = 0; i < 4; i++) originals[i] = At(circle, i);

    FlattenCurvedSegments(circle);

    // A closed outline has four spans here, counting the one from the last point back to the
    // first. Each contributes its own start point and nine new ones: 4 * 10 = 40.
    ASSERT_EQ(Count(circle), 40);
    ExpectLinked(circle);
    int index = 0;
    for (ObjectSegment* s = circle->firstSegment; s; s = s->next, index++) {
        EXPECT_EQ(s->kind, kSegmentFlattened);
        EXPECT_EQ(s->segmentFlags & 3, 3);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(s->inTangent[i], 0.0f);
            EXPECT_EQ(s->outTangent[i], 0.0f);
        }
        EXPECT_NEAR(std::hypot(s->point[0], s->point[2]), r, 0.001f * r);
        EXPECT_FLOAT_EQ(s->point[1], 7.0f);
        if (index % 10 == 0) {
            EXPECT_EQ(s, originals[index / 10]);
        } else {
            EXPECT_EQ(s->selected, 0);
            EXPECT_EQ(s->pinned, 0);
        }
    }
}

TEST_F(OutlineEditsTest, FlattenWithOneCurveStepInsertsTheMidpoint)
{
    // Ten steps add nine points to a span, but one step still adds a point, at t = 0.5. The
    // setting therefore cannot be used to switch subdivision off.
    settings_->curveSteps = 1;
    DesignObject* o = Polyline(kKindOpenPolyline, 0, { { 0, 0, 0 }, { 100, 0, 0 }, { 200, 0, 0 } });
    At(o, 0)->outTangent[2] = 80.0f;
    At(o, 1)->inTangent[2] = -40.0f;
    float x, y, z;
    // Must run before flattening, which clears the tangents this evaluation needs. For a cubic
    // Hermite span x is 50 and z is (80 - (-40)) / 8 = 15, so the new point lies clearly off the
    // straight line.
    EvaluateCurvedSegment(At(o, 0), At(o, 1), 0.5f, &x, &y, &z);

    FlattenCurvedSegments(o);

    // Only the curved span gains a point; the straight one is left alone.
    ASSERT_EQ(Count(o), 4);
    ExpectLinked(o);
    ExpectPoint(At(o, 1), x, y, z, 1e-4f);
    // Whether a point counts as flattened depends on the span that starts there. The old middle
    // point, now at index 2, ends the curved span but starts the straight one: it loses its in
    // tangent and keeps its kind.
    EXPECT_EQ(At(o, 0)->kind, kSegmentFlattened);
    EXPECT_EQ(At(o, 2)->kind, kSegmentPoint);
    EXPECT_EQ(At(o, 2)->inTangent[2], 0.0f);
    EXPECT_EQ(At(o, 3)->kind, kSegmentPoint);
}

TEST_F(OutlineEditsTest, FlattenLeavesStraightAndSinglePointOutlinesAlone)
{
    DesignObject* straight = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 } });
    FlattenCurvedSegments(straight);
    EXPECT_EQ(Count(straight), 3);

    // One point of a closed outline has no span, curved tangents or not.
    DesignObject* single = Polyline(kKindClosedPolygon, 1, { { 5, 0, 5 } });
    At(single, 0)->outTangent[0] = 30.0f;
    At(single, 0)->inTangent[0] = 30.0f;
    FlattenCurvedSegments(single);
    EXPECT_EQ(Count(single), 1);
    EXPECT_EQ(At(single, 0)->outTangent[0], 30.0f);

    // Without settings nothing is flattened.
    DesignObject* curved = Polyline(kKindOpenPolyline, 0, { { 0, 0, 0 }, { 10, 0, 0 } });
    At(curved, 0)->outTangent[2] = 5.0f;
    // The settings are reached through the design, so clearing this pointer is how a test
    // simulates their absence. It is set back at once, before any other call can need it.
    design_->settings = nullptr;
    FlattenCurvedSegments(curved);
    design_->settings = settings_;
    EXPECT_EQ(Count(curved), 2);
}

TEST_F(OutlineEditsTest, SmoothingOpenPolylineChangesOnlyInnerPointsInTheViewPair)
{
    // The middle tangent comes from the two neighbours and not from the point itself: 0.8 * (100 -
    // 0) = 80 in x and 0.8 * (60 - 0) = 48 in z. In and out tangents get the same values, so the
    // curve passes the point without a kink.
    DesignObject* o = Polyline(kKindOpenPolyline, 0, { { 0, 0, 0 }, { 50, 9, 20 }, { 100, 3, 60 } });
    At(o, 1)->inTangent[1] = 4.0f;   // the third coordinate's tangent stays
    // A marker on an end point. An open outline's ends lack a neighbour on one side, so smoothing
    // must leave them as they were, not reset them to zero.
    At(o, 0)->outTangent[0] = 1.0f;

    SmoothObjectOutline(o);

    for (int i = 0; i < 2; i++) {
        const float* t = i ? At(o, 1)->outTangent : At(o, 1)->inTangent;
        EXPECT_NEAR(t[0], 0.8f * 100.0f, 1e-4f);
        EXPECT_NEAR(t[2], 0.8f * 60.0f, 1e-4f);
    }
    EXPECT_EQ(At(o, 1)->inTangent[1], 4.0f);
    EXPECT_EQ(At(o, 1)->outTangent[1], 0.0f);
    EXPECT_EQ(At(o, 0)->outTangent[0], 1.0f);
    EXPECT_EQ(At(o, 2)->inTangent[0], 0.0f);

    // In the front view the pair is (x, y).
    settings_->viewKind = 1;
    // Smoothing writes just the two coordinates of the current view. Without this clearing, the z
    // tangent of 48 from the plan view would survive and the last check of this test would fail.
    ClearOutlineTangents(o);
    SmoothObjectOutline(o);
    EXPECT_NEAR(At(o, 1)->inTangent[0], 80.0f, 1e-4f);
    EXPECT_NEAR(At(o, 1)->inTangent[1], 0.8f * 3.0f, 1e-4f);
    EXPECT_EQ(At(o, 1)->inTangent[2], 0.0f);
}

TEST_F(OutlineEditsTest, SmoothingClosedOutlineWrapsRoundTheEnds)
{
    // A tension of 5 gives the factor 0.5. The first point then gets 0.5 * (100 - 0) = 50 in x and
    // 0.5 * (0 - 100) = -50 in z, with the last point standing in as its predecessor.
    settings_->smoothingTension = 5;
    DesignObject* o = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 100 }, { 0, 0, 100 } });
    SmoothObjectOutline(o);
    // First: 0.5 * (second - last); last: 0.5 * (first - third).
    EXPECT_NEAR(At(o, 0)->outTangent[0], 50.0f, 1e-4f);
    EXPECT_NEAR(At(o, 0)->outTangent[2], -50.0f, 1e-4f);
    EXPECT_NEAR(At(o, 3)->inTangent[0], -50.0f, 1e-4f);
    EXPECT_NEAR(At(o, 3)->inTangent[2], -50.0f, 1e-4f);

    // A single point is not smoothed.
    DesignObject* single = Polyline(kKindClosedPolygon, 1, { { 3, 0, 3 } });
    SmoothObjectOutline(single);
    EXPECT_EQ(At(single, 0)->outTangent[0], 0.0f);
}

TEST_F(OutlineEditsTest, PathKindsAreSmoothedOrStraightenedOthersDeselected)
{
    const int16_t pathKinds[] = { kKindPropertyLine, kKindEdging, kKindGroundFillRegion,
                                  kKindGroundFill, kKindStaircase, kKindRailing };
    for (int16_t kind : pathKinds) {
        // The neighbours of the middle point differ in x but not in z, so smoothing gives 0.8 * 20
        // = 16 in x and 0 in z. That is why the check after smoothing looks at the x tangent.
        DesignObject* o = Polyline(kind, 0, { { 0, 0, 0 }, { 10, 0, 10 }, { 20, 0, 0 } });
        // Selected beforehand so that the last check of the loop can tell the two behaviours
        // apart: path kinds are edited and stay selected, while other kinds are deselected and
        // keep their tangents.
        SetSegmentsSelected(o, 1);
        SmoothIfPathKind(o);
        EXPECT_NE(At(o, 1)->outTangent[0], 0.0f) << kind;
        StraightenIfPathKind(o);
        for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
            EXPECT_EQ(s->outTangent[0], 0.0f) << kind;
            EXPECT_EQ(s->inTangent[2], 0.0f) << kind;
        }
        EXPECT_TRUE(IsAnySegmentSelected(o)) << kind;
    }
    // Deselection works through the plan window with the select tool.
    const HWND savedPlan = gPlanWindow;
    const int16_t savedTool = gCurrentTool;
    // The globals below are changed after the assertion on this window. If it cannot be created,
    // the test returns with the plan window and tool still at their former values.
    HWND plan = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plan, nullptr);
    gPlanWindow = plan;
    gCurrentTool = 200;
    DesignObject* other = Polyline(kKindOpenPolyline, 0, { { 0, 0, 0 }, { 10, 0, 10 }, { 20, 0, 0 } });
    SetSegmentsSelected(other, 1);
    SmoothIfPathKind(other);
    EXPECT_EQ(At(other, 1)->outTangent[0], 0.0f);
    EXPECT_FALSE(IsAnySegmentSelected(other));
    // The smoothing call has just cleared the selection, so it is set again to give the
    // straightening call something to deselect. The tangent of 3 is a marker that must survive,
    // since this kind is not to be straightened.
    SetSegmentsSelected(other, 1);
    At(other, 1)->outTangent[0] = 3.0f;
    StraightenIfPathKind(other);
    EXPECT_EQ(At(other, 1)->outTangent[0], 3.0f);
    EXPECT_FALSE(IsAnySegmentSelected(other));
    // The global is set back before the window is destroyed, so it does not name a dead window in
    // between.
    gPlanWindow = savedPlan;
    gCurrentTool = savedTool;
    DestroyWindow(plan);
}

// ---- topology and direction ------------------------------------------------

TEST_F(OutlineEditsTest, OpeningAClosedOutlineEndsWithACopyOfTheFirstPoint)
{
    DesignObject* o = Polyline(kKindClosedPolygon, 1, { { 1, 2, 3 }, { 10, 0, 0 }, { 10, 0, 10 } });
    ObjectSegment* first = At(o, 0);
    // Each field gets a value of its own so that one left out of the copy, or copied from the
    // wrong place, shows up. Two things must differ in the copy: it is not selected, and it has
    // its own id.
    first->selected = 1;
    first->pinned = 1;
    first->kind = 6;
    first->inTangent[0] = 4.0f;
    first->outTangent[2] = 5.0f;
    first->extra[1] = 6.0f;
    first->materialA = 11;
    first->materialB = 12;
    first->u = 0.25f;
    first->scaleV = 3.0f;
    first->colorB[1] = 99;
    first->baseElevation = 8.0f;
    first->segmentFlags = 0x5;
    first->offsetsA[1] = 2.5f;
    first->percentB[0] = 40;

    OpenClosedOutline(o);

    EXPECT_EQ(o->closed, 0);
    ASSERT_EQ(Count(o), 4);
    ExpectLinked(o);
    ObjectSegment* copy = At(o, 3);
    ExpectPoint(copy, 1, 2, 3);
    EXPECT_EQ(copy->kind, 6);
    EXPECT_EQ(copy->selected, 0);
    EXPECT_EQ(copy->pinned, 1);
    EXPECT_NE(copy->id, first->id);
    EXPECT_EQ(copy->inTangent[0], 4.0f);
    EXPECT_EQ(copy->outTangent[2], 5.0f);
    EXPECT_EQ(copy->extra[1], 6.0f);
    EXPECT_EQ(copy->materialA, 11);
    EXPECT_EQ(copy->materialB, 12);
    EXPECT_EQ(copy->u, 0.25f);
    EXPECT_EQ(copy->scaleV, 3.0f);
    EXPECT_EQ(copy->colorB[1], 99);
    EXPECT_EQ(copy->baseElevation, 8.0f);
    EXPECT_EQ(copy->segmentFlags, 0x5);
    EXPECT_EQ(copy->offsetsA[1], 2.5f);
    EXPECT_EQ(copy->percentB[0], 40);

    // An open outline stays as it is.
    OpenClosedOutline(o);
    EXPECT_EQ(Count(o), 4);
}

TEST_F(OutlineEditsTest, OpeningAWallLeavesTheSideRecordsWithTheirOwnSegments)
{
    DesignObject* wall = Polyline(kKindWall, 1, { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 100 } });
    for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
        // Every segment owns its two records and they are released with the wall. If the copied
        // end point took over the first point's pointers, the same memory would be freed twice.
        s->sideA = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
        s->sideB = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
        s->sideA->referenceA = 7;
    }
    ObjectSegment* first = wall->firstSegment;
    WallSideRecord* sideA = first->sideA;
    WallSideRecord* sideB = first->sideB;

    OpenClosedOutline(wall);

    ASSERT_EQ(Count(wall), 4);
    ObjectSegment* copy = At(wall, 3);
    // The new end point starts no span: no records, and none shared.
    EXPECT_EQ(copy->sideA, nullptr);
    EXPECT_EQ(copy->sideB, nullptr);
    EXPECT_EQ(first->sideA, sideA);
    EXPECT_EQ(first->sideB, sideB);
    // Compares each record with those of all later segments, the new end point included. For four
    // points that makes 3 + 2 + 1 = 6 pairs for each side.
    for (ObjectSegment* s = first; s != copy; s = s->next) {
        for (ObjectSegment* t = s->next; t; t = t->next) {
            EXPECT_NE(s->sideA, t->sideA);
            EXPECT_NE(s->sideB, t->sideB);
        }
    }
    // The wall is freed with the floor: every record exactly once.
}

TEST_F(OutlineEditsTest, ReverseSegmentChainRelinksTheFirstNAndLeavesTheRest)
{
    DesignObject* o = Polyline(kKindOpenPolyline, 0, { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } });
    ObjectSegment* s[4];
    for (int i = 0; i < 4; i++) s[i] = At(o, i);
    // Works on bare links and knows nothing of the owning object. After this call the chain reads
    // 2, 1, 0 and ends in null, so segment 3 can no longer be reached from it although its prev
    // still names segment 2.
    ObjectSegment* head = ReverseSegmentChain(s[0], 3);
    EXPECT_EQ(head, s[2]);
    EXPECT_EQ(s[2]->prev, nullptr);
    EXPECT_EQ(s[2]->next, s[1]);
    EXPECT_EQ(s[1]->prev, s[2]);
    EXPECT_EQ(s[1]->next, s[0]);
    EXPECT_EQ(s[0]->prev, s[1]);
    EXPECT_EQ(s[0]->next, nullptr);
    EXPECT_EQ(s[3]->prev, s[2]);  // the follower is the caller's

    // A chain shorter than n is reversed as far as it goes.
    head = ReverseSegmentChain(s[2], 10);
    EXPECT_EQ(head, s[0]);
    EXPECT_EQ(s[0]->next, s[1]);
    EXPECT_EQ(s[1]->next, s[2]);
    EXPECT_EQ(s[2]->next, nullptr);
    EXPECT_EQ(ReverseSegmentChain(s[0], 0), s[0]);
    // The two reversals have restored the order 0, 1, 2 but left segment 3 cut off. It is joined
    // on again so that the floor finds a complete list when it frees the object.
    o->firstSegment = s[0];
    s[2]->next = s[3];
    s[3]->prev = s[2];
}

TEST_F(OutlineEditsTest, ReversingContoursKeepsTheirOrder)
{
    DesignObject* o = NewObject(kKindClosedPolygon, 1);
    std::vector<ObjectSegment*> s;
    for (int i = 0; i < 8; i++) s.push_back(AddPoint(o, (float)i, 0, 0));
    o->contourCount = 2;

    ReverseObjectContours(o);

    // Eight points in two contours make four each. Each group is turned round in its own place, so
    // the first contour stays first; reversing the whole list at once would have exchanged the
    // contours.
    const int expected[8] = { 3, 2, 1, 0, 7, 6, 5, 4 };
    ExpectLinked(o);
    for (int i = 0; i < 8; i++) EXPECT_EQ(At(o, i), s[expected[i]]) << i;
    EXPECT_EQ(o->contourCount, 2);
}

TEST_F(OutlineEditsTest, ReversingGuardsTheContourCountAndKind)
{
    struct Case {
        int16_t kind;
        int16_t contours;
        int points;
        std::vector<int> expected;
    };
    // The points per contour are the whole-number quotient of points and contours. Five points in
    // two contours give 2 each and leave point 4 over; three points in five contours give 0, so
    // nothing moves.
    const Case cases[] = {
        // A contour count of 0 (or below) counts as one contour.
        { kKindOpenPolyline, 0, 3, { 2, 1, 0 } },
        { kKindWall, -2, 3, { 2, 1, 0 } },
        // Points beyond the counted contours stay after them.
        { kKindPanelPiece, 2, 5, { 1, 0, 3, 2, 4 } },
        // More contours than points: nothing to reverse.
        { 19, 5, 3, { 0, 1, 2 } },
        // Kinds outside the list are left alone.
        { kKindFloor, 1, 3, { 0, 1, 2 } },
        { kKindCadShape, 1, 3, { 0, 1, 2 } },
    };
    for (const Case& c : cases) {
        DesignObject* o = NewObject(c.kind, 0);
        std::vector<ObjectSegment*> s;
        for (int i = 0; i < c.points; i++) s.push_back(AddPoint(o, (float)i, 0, 0));
        o->contourCount = c.contours;
        ReverseObjectContours(o);
        ExpectLinked(o);
        for (int i = 0; i < c.points; i++)
            EXPECT_EQ(At(o, i), s[c.expected[i]]) << "kind " << c.kind << " point " << i;
    }
}

TEST_F(OutlineEditsTest, InteriorSideOfSquaresAndDegenerateOutlines)
{
    // Counterclockwise on the screen (z grows downward): down, right, up.
    DesignObject* ccw = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 0, 0, 100 }, { 100, 0, 100 }, { 100, 0, 0 } });
    // A result of 1 stands for a counterclockwise outline and -1 for a clockwise one, as seen on
    // the screen. The two squares have the same corners and differ just in the order in which they
    // are visited.
    EXPECT_EQ(FindInteriorSide(ccw), 1);
    DesignObject* cw = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 100 }, { 0, 0, 100 } });
    EXPECT_EQ(FindInteriorSide(cw), -1);

    // In the front view the pair is (x, y).
    settings_->viewKind = 1;
    // The z values 5, 7, 9 and 1 are deliberately uneven: in this view they must have no influence
    // on the result.
    DesignObject* front = Polyline(kKindClosedPolygon, 1, { { 0, 0, 5 }, { 0, 100, 7 }, { 100, 100, 9 }, { 100, 0, 1 } });
    EXPECT_EQ(FindInteriorSide(front), 1);
    settings_->viewKind = 2;

    // Only the first contour is the polygon.
    DesignObject* two = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 0, 0, 100 }, { 100, 0, 100 }, { 100, 0, 0 },
                                                          { 500, 0, 500 }, { 600, 0, 500 }, { 600, 0, 600 }, { 500, 0, 600 } });
    // Eight points in two contours make the first four the polygon. The second square runs
    // clockwise and would give -1 by itself, so a result of 1 shows that the first one decided.
    two->contourCount = 2;
    EXPECT_EQ(FindInteriorSide(two), 1);

    DesignObject* empty = NewObject(kKindClosedPolygon, 1);
    // Outlines with fewer than two points answer 1, as if they ran the wanted way, while the
    // collinear one further down answers -1. Callers cannot treat all degenerate outlines alike.
    EXPECT_EQ(FindInteriorSide(empty), 1);
    DesignObject* single = Polyline(kKindClosedPolygon, 1, { { 5, 0, 5 } });
    EXPECT_EQ(FindInteriorSide(single), 1);
    // Collinear points enclose nothing.
    DesignObject* line = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 50, 0, 0 }, { 100, 0, 0 } });
    EXPECT_EQ(FindInteriorSide(line), -1);

    // Without settings there is no view from which to pick a coordinate pair. The answer is then
    // 0, which is neither direction, and a caller that tests for -1 alone would miss it.
    design_->settings = nullptr;
    EXPECT_EQ(FindInteriorSide(ccw), 0);
    EXPECT_FALSE(EnsureContourDirection(cw, 1));
    design_->settings = settings_;
    EXPECT_EQ(At(cw, 1)->point[0], 100.0f);  // not repaired without settings
}

TEST_F(OutlineEditsTest, InteriorSideOfBarePointsIsTheSideOfTheirOutline)
{
    struct Case {
        int16_t view;
        std::vector<std::vector<float>> points;
        int side;
    };
    std::vector<std::vector<float>> ring;
    // The angle grows from +x towards +z, and z points down the screen, so this circle of 40
    // points runs clockwise and its expected side is -1.
    for (int i = 0; i < 40; i++) {
        const float a = (float)i * 2.0f * kPi / 40.0f;
        ring.push_back({ 30.0f * cosf(a), 0.0f, 30.0f * sinf(a) });
    }
    // View 3 uses the pair (z, y), which makes its square run like the first one. The square of
    // side 1 also runs counterclockwise and yet gives -1, so that value can mean an outline too
    // small or too flat to enclose a probe as well as a clockwise one.
    const Case cases[] = {
        { 2, { { 0, 0, 0 }, { 0, 0, 100 }, { 100, 0, 100 }, { 100, 0, 0 } }, 1 },
        { 2, { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 100 }, { 0, 0, 100 } }, -1 },
        { 1, { { 0, 0, 5 }, { 0, 100, 7 }, { 100, 100, 9 }, { 100, 0, 1 } }, 1 },
        { 3, { { 0, 0, 0 }, { 0, 100, 0 }, { 0, 100, 100 }, { 0, 0, 100 } }, 1 },
        // A square smaller than the probe's reach encloses no probe.
        { 2, { { 0, 0, 0 }, { 0, 0, 1 }, { 1, 0, 1 }, { 1, 0, 0 } }, -1 },
        { 2, { { 0, 0, 0 }, { 50, 0, 0 }, { 100, 0, 0 } }, -1 },
        { 2, { { 5, 0, 5 } }, 1 },
        { 2, ring, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << ", " << c.points.size() << " points");
        settings_->viewKind = c.view;
        std::vector<float> flat;
        // Packs the points as consecutive x, y, z triples, the layout the bare-point function
        // reads. The same points then go into an object, and both functions must give the same
        // side.
        for (const auto& p : c.points) flat.insert(flat.end(), p.begin(), p.end());
        const int32_t n = (int32_t)c.points.size();
        EXPECT_EQ(FindPointsInteriorSide(flat.data(), n), c.side);
        DesignObject* o = Polyline(kKindClosedPolygon, 1, c.points);
        EXPECT_EQ(FindInteriorSide(o), c.side);
    }
    settings_->viewKind = 2;
    const float square[12] = { 0, 0, 0, 0, 0, 100, 100, 0, 100, 100, 0, 0 };
    // A count of 0 or a null array answers 1, in line with the empty object in the test before.
    // This holds in a known view with settings present; the checks below show 0 when either is
    // absent.
    EXPECT_EQ(FindPointsInteriorSide(square, 0), 1);
    EXPECT_EQ(FindPointsInteriorSide(nullptr, 4), 1);
    // Without settings, or in a view the model does not know, no side.
    settings_->viewKind = 7;
    EXPECT_EQ(FindPointsInteriorSide(square, 4), 0);
    settings_->viewKind = 2;
    design_->settings = nullptr;
    EXPECT_EQ(FindPointsInteriorSide(square, 4), 0);
    design_->settings = settings_;
}

TEST_F(OutlineEditsTest, EnsureContourDirectionRepairsOnlyWhenAsked)
{
    DesignObject* ccw = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 0, 0, 100 }, { 100, 0, 100 }, { 100, 0, 0 } });
    EXPECT_TRUE(EnsureContourDirection(ccw, 1));
    EXPECT_EQ(At(ccw, 1)->point[2], 100.0f);

    DesignObject* cw = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 100 }, { 0, 0, 100 } });
    EXPECT_FALSE(EnsureContourDirection(cw, 0));
    EXPECT_EQ(FindInteriorSide(cw), -1);
    // Returns false although the outline is put right by this very call. The result tells how the
    // contour was found, not how it was left, so a caller must not read false as a failed repair.
    EXPECT_FALSE(EnsureContourDirection(cw, 1));
    EXPECT_EQ(FindInteriorSide(cw), 1);
    ExpectPoint(At(cw, 0), 0, 0, 100);
}

TEST_F(OutlineEditsTest, FacingFollowsTheTurnOfTheFirstThreePointsInTheView)
{
    // The top view: view x = x, view y = z.
    SetUpViewCamera(90.0f, 0.0f, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    DesignObject* a = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 }, { 0, 0, 10 } });
    // The facing is set for closed outlines of more than one contour, so the count is raised to 2
    // here. Starting from 0, which is neither of the two results, makes it visible that a value
    // was written.
    a->contourCount = 2;
    a->facing = 0;
    SetContourFacing(a);
    EXPECT_EQ(a->facing, -1);

    DesignObject* b = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 0, 0, 10 }, { 10, 0, 10 }, { 10, 0, 0 } });
    b->contourCount = 2;
    b->facing = 0;
    SetContourFacing(b);
    EXPECT_EQ(b->facing, 1);

    // One contour, an open outline or faceFlag 0 keep their facing.
    struct Case {
        int16_t contours;
        uint8_t closed;
        uint8_t faceFlag;
    };
    // Each row breaks exactly one of the three conditions, so a dropped condition fails in its own
    // row. The facing of 5 is a marker that cannot result from a calculation.
    const Case kept[] = { { 1, 1, 1 }, { 2, 0, 1 }, { 2, 1, 0 } };
    for (const Case& c : kept) {
        DesignObject* o = Polyline(kKindClosedPolygon, c.closed, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 } });
        o->contourCount = c.contours;
        o->faceFlag = c.faceFlag;
        o->facing = 5;
        SetContourFacing(o);
        EXPECT_EQ(o->facing, 5);
    }

    // A wall works on its outline object and that object's children.
    DesignObject* wall = Polyline(kKindWall, 1, { { 0, 0, 0 }, { 0, 0, 10 }, { 10, 0, 10 } });
    // The wall's own points turn the way that would give 1. Its facing must nevertheless stay 0,
    // as the work is passed on to the outline object.
    wall->contourCount = 2;
    wall->facing = 0;
    DesignObject* outline = NewObject(kKindClosedPolygon, 1, false);
    AddPoint(outline, 0, 0, 0);
    AddPoint(outline, 10, 0, 0);
    AddPoint(outline, 10, 0, 10);
    outline->contourCount = 2;
    // Turns the opposite way to its parent, so the results -1 and 1 show that each object is
    // judged by its own points and that the parent's answer is not handed down.
    DesignObject* child = NewObject(kKindClosedPolygon, 1, false);
    AddPoint(child, 0, 0, 0);
    AddPoint(child, 0, 0, 10);
    AddPoint(child, 10, 0, 10);
    child->contourCount = 2;
    outline->firstChild = child;
    child->owner = outline;
    loose_.pop_back();  // the child goes with its owner
    wall->kindData = outline;
    SetContourFacing(wall);
    EXPECT_EQ(wall->facing, 0);
    EXPECT_EQ(outline->facing, -1);
    EXPECT_EQ(child->facing, 1);
    // The outline is still listed in loose_ while the wall belongs to the floor. Detaching it
    // leaves one route by which it is freed.
    wall->kindData = nullptr;
}

TEST_F(OutlineEditsTest, FacingOfThreePointsIsTheSideOfTheirPlaneInTheViewCamera)
{
    testing_support::ScopedViewCamera savedCamera;

    // In the top view a turn to the left from +x to +z faces -1, the other
    // way +1; points in a line (no turn) and a point that is not a number
    // face +1.
    SetUpViewCamera(90.0f, 0.0f, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    memset(gViewEye, 0, sizeof gViewEye);
    gViewPerspective = 0;
    const float o[3] = { 0, 0, 0 }, x[3] = { 10, 0, 0 }, xz[3] = { 10, 0, 10 };
    const float z[3] = { 0, 0, 10 }, beyond[3] = { 20, 0, 0 };
    // Any comparison with a value that is not a number is false. A test of the form c > 0
    // therefore falls through to the same answer, 1, as points without a turn.
    const float nan[3] = { std::numeric_limits<float>::quiet_NaN(), 0, 0 };
    EXPECT_EQ(FacingOfPoints(o, x, xz), -1);
    EXPECT_EQ(FacingOfPoints(o, z, xz), 1);
    EXPECT_EQ(FacingOfPoints(o, x, beyond), 1);
    EXPECT_EQ(FacingOfPoints(o, nan, xz), 1);

    // Under any camera, the sign of the c of the plane through the points
    // as the view puts them.
    struct Camera {
        float tilt, turn;
        uint8_t perspective;
        float eye[3];
    };
    const Camera cameras[] = {
        { 90.0f, 0.0f, 0, { 0, 0, 0 } },
        { 20.0f, 330.0f, 0, { 13, -7, 22 } },
        { 35.0f, 110.0f, 1, { -40, 18, 5 } },
        { -60.0f, 200.0f, 1, { 0, 300, 0 } },
    };
    // Besides ordinary triangles the list holds a repeated point, three points on one line, an
    // upright triangle and coordinates in the millions, where rounding could tip a sign.
    const float triples[][3][3] = {
        { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 } },
        { { 0, 0, 0 }, { 0, 0, 10 }, { 10, 0, 10 } },
        { { 5, -20, 3 }, { 5, -20, 3 }, { 9, 4, 1 } },
        { { 31.5f, -2, 7.25f }, { -3, 9.5f, 40 }, { 120.125f, 0, -6 } },
        { { 0, 0, 0 }, { 0, -50, 0 }, { 0, -50, 10 } },
        { { 1e6f, 3, -1e6f }, { -1e6f, 7, 1e6f }, { 2e6f, -4, 5e5f } },
        { { 1, 1, 1 }, { 2, 2, 2 }, { 3, 3, 3 } },
    };
    gPerspectiveScale = 1.25f;
    for (const Camera& c : cameras) {
        SetUpViewCamera(c.tilt, c.turn, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos,
                        &gViewTurnSin, 0);
        memcpy(gViewEye, c.eye, sizeof gViewEye);
        gViewPerspective = c.perspective;
        for (const auto& t : triples) {
            SCOPED_TRACE(testing::Message() << "camera " << (&c - cameras) << " points "
                                            << (&t - triples));
            // The transformation overwrites the coordinates it is given. It works on a copy
            // because the untransformed points are still needed, by the facing call below and by
            // the cameras that follow.
            float p[3][3];
            memcpy(p, t, sizeof p);
            for (auto& q : p)
                TransformPointToView(&q[0], &q[1], &q[2], gViewTiltCos, gViewTiltSin,
                                     gViewTurnCos, gViewTurnSin, gViewEye[0], gViewEye[1],
                                     gViewEye[2], 0);
            float a = 0, b = 0, cc = 0, d = 0;
            PlaneFromThreePoints(p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0],
                                 p[2][1], p[2][2], &a, &b, &cc, &d);
            EXPECT_EQ(FacingOfPoints(t[0], t[1], t[2]), cc > 0.0f ? -1 : 1) << cc;
        }
    }
}

TEST_F(OutlineEditsTest, FacingPassOverAllLayersRestoresTheCamera)
{
    SetUpViewCamera(90.0f, 0.0f, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    // The pass changes the camera while it works. The later comparisons are exact, not
    // approximate, so the old values have to be put back from a saved copy; computing them again
    // from angles might differ in the last digit.
    const float before[4] = { gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin };
    float plane[4];
    for (int i = 0; i < 4; i++) plane[i] = gViewPlane[i];
    DesignObject* o = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 } });
    o->contourCount = 2;
    o->facing = 0;
    SetFacingAllLayers(design_->firstLayer);
    EXPECT_NE(o->facing, 0);
    EXPECT_EQ(gViewTiltCos, before[0]);
    EXPECT_EQ(gViewTiltSin, before[1]);
    EXPECT_EQ(gViewTurnCos, before[2]);
    EXPECT_EQ(gViewTurnSin, before[3]);
    for (int i = 0; i < 4; i++) EXPECT_EQ(gViewPlane[i], plane[i]);
}

// ---- offsets ------------------------------------------------------------------

TEST_F(OutlineEditsTest, OffsetEdgeRunsParallelAtTheStartHeight)
{
    DesignObject* o = Polyline(kKindOpenPolyline, 0, { { 0, 4, 0 }, { 100, 9, 0 } });
    float start[3], end[3];
    // The edge runs along (dx, dz) = (100, 0), and its left is (dz, -dx) / length = (0, -1), so
    // side 1 at distance 10 gives z = -10 and side -1 gives z = 10. The height 9 of the far point
    // plays no part.
    OffsetEdge(At(o, 0), At(o, 1), 1.0f, 10.0f, start, end);
    EXPECT_NEAR(start[0], 0.0f, 1e-4f);
    EXPECT_NEAR(start[2], -10.0f, 1e-4f);
    EXPECT_NEAR(end[0], 100.0f, 1e-4f);
    EXPECT_NEAR(end[2], -10.0f, 1e-4f);
    EXPECT_EQ(start[1], 4.0f);
    EXPECT_EQ(end[1], 4.0f);
    OffsetEdge(At(o, 0), At(o, 1), -1.0f, 10.0f, start, end);
    EXPECT_NEAR(start[2], 10.0f, 1e-4f);
}

TEST_F(OutlineEditsTest, OffsetOfRightAngledPolylineMeetsAtTheMitredCorner)
{
    // To the left, the first edge moves to z = -10 and the second to x = 110, and the lines cross
    // at (110, -10). To the right they become z = 10 and x = 90. Heights of 1, 2 and 3 show which
    // source point each new height was taken from.
    DesignObject* src = Polyline(kKindOpenPolyline, 0, { { 0, 1, 0 }, { 100, 2, 0 }, { 100, 3, 100 } });
    src->lineStyle = 4;
    src->fillPattern = 2;
    struct Case {
        int16_t side;
        float corner[2];
        float ends[2][2];
    };
    const Case cases[] = {
        { kOffsetSideLeft, { 110, -10 }, { { 0, -10 }, { 110, 100 } } },
        { kOffsetSideRight, { 90, 10 }, { { 0, 10 }, { 90, 100 } } },
    };
    for (const Case& c : cases) {
        DesignObject* o = CreateOffsetOutline(src, c.side, 10.0f, 0);
        ASSERT_NE(o, nullptr);
        // With a last argument of 0 the new object names the floor but is not put in its list. The
        // floor would not free it, so the test gives it to the fixture.
        loose_.push_back(o);
        ASSERT_EQ(Count(o), 3);
        ExpectLinked(o);
        // Heights: the start of the edge into each point.
        ExpectPoint(At(o, 0), c.ends[0][0], 1, c.ends[0][1]);
        ExpectPoint(At(o, 1), c.corner[0], 1, c.corner[1]);
        ExpectPoint(At(o, 2), c.ends[1][0], 2, c.ends[1][1]);
        for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
            EXPECT_EQ(s->kind, kSegmentPoint);
            EXPECT_EQ(s->selected, 1);
            EXPECT_EQ(s->outTangent[0], 0.0f);
        }
        EXPECT_EQ(o->kind, kKindOpenPolyline);
        EXPECT_EQ(o->closed, 0);
        EXPECT_EQ(o->lineStyle, 4);
        EXPECT_EQ(o->fillPattern, 2);
        EXPECT_EQ(o->penColor[1], 514);
        EXPECT_EQ(o->floor, floor_);
        EXPECT_FALSE(OnFloor(o));
        // Both boxes were recomputed around the new points.
        EXPECT_NEAR(o->worldBox[kWorldMaxZ], 100.0f, 0.01f);
    }
}

TEST_F(OutlineEditsTest, OffsetOfCollinearEdgesFallsBackToTheOutgoingEdge)
{
    DesignObject* src = Polyline(kKindOpenPolyline, 0, { { 0, 0, 0 }, { 50, 0, 0 }, { 100, 0, 0 } });
    // Both offset edges lie on the line z = -10 and so have no single crossing point. The middle
    // point becomes the start of the second moved edge, (50, -10), which keeps the number of
    // points equal to the source's.
    DesignObject* o = CreateOffsetOutline(src, kOffsetSideLeft, 10.0f, 1);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(OnFloor(o));
    ASSERT_EQ(Count(o), 3);
    ExpectPoint(At(o, 0), 0, 0, -10);
    ExpectPoint(At(o, 1), 50, 0, -10);
    ExpectPoint(At(o, 2), 100, 0, -10);
}

TEST_F(OutlineEditsTest, OffsetCornerFarOffTheLotTakesTheOutgoingEdgeStart)
{
    settings_->lotRect[kBoxTop] = -200.0f;
    settings_->lotRect[kBoxLeft] = -200.0f;
    settings_->lotRect[kBoxBottom] = 200.0f;
    settings_->lotRect[kBoxRight] = 200.0f;
    // The path turns back almost on itself: the mitre lies far away.
    DesignObject* src = Polyline(kKindOpenPolyline, 0, { { -150, 0, 0 }, { 150, 0, 0 }, { -150, 0, 5 } });
    // The first edge moves to z = -10 and the returning one starts near (150.17, 10.00). With a
    // slope of 5 in 300 they would meet near x = 1350, far beyond the lot's 200, so the crossing
    // is given up.
    DesignObject* o = CreateOffsetOutline(src, kOffsetSideLeft, 10.0f, 0);
    ASSERT_NE(o, nullptr);
    loose_.push_back(o);
    // The start of the outgoing edge moved 10 to its left: the edge runs
    // along (dx, dz) = (-300, 5), whose left is (dz, -dx) / length.
    const float length = std::sqrt(300.0f * 300.0f + 5.0f * 5.0f);
    ExpectPoint(At(o, 1), 150.0f + 10.0f * 5.0f / length, 0, 10.0f * 300.0f / length, 1e-4f);
}

TEST_F(OutlineEditsTest, ClosedOffsetUsesTheClosingEdge)
{
    // Counterclockwise on the screen: its left is inside.
    DesignObject* src = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 0, 0, 100 }, { 100, 0, 100 }, { 100, 5, 0 } });
    // For the first point the closing edge from (100, 0) to (0, 0) moves to z = 10 and the edge
    // that leaves it moves to x = 10, giving (10, 10). Just the last point has height 5, so that
    // height can reach the first point by way of the closing edge alone.
    DesignObject* in = CreateOffsetOutline(src, kOffsetSideLeft, 10.0f, 0);
    DesignObject* out = CreateOffsetOutline(src, kOffsetSideRight, 10.0f, 0);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    loose_.push_back(in);
    loose_.push_back(out);
    EXPECT_EQ(in->closed, 1);
    const float inside[4][2] = { { 10, 10 }, { 10, 90 }, { 90, 90 }, { 90, 10 } };
    const float outside[4][2] = { { -10, -10 }, { -10, 110 }, { 110, 110 }, { 110, -10 } };
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(At(in, i)->point[0], inside[i][0], 0.01f) << i;
        EXPECT_NEAR(At(in, i)->point[2], inside[i][1], 0.01f) << i;
        EXPECT_NEAR(At(out, i)->point[0], outside[i][0], 0.01f) << i;
        EXPECT_NEAR(At(out, i)->point[2], outside[i][1], 0.01f) << i;
    }
    // The first point's height is that of the last point, where the closing
    // edge starts.
    EXPECT_EQ(At(in, 0)->point[1], 5.0f);
    EXPECT_EQ(At(in, 1)->point[1], 0.0f);
}

TEST_F(OutlineEditsTest, DegenerateOffsets)
{
    // A zero distance gives the outline's own points.
    DesignObject* src = Polyline(kKindOpenPolyline, 0, { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 100 }, { 30, 0, 170 } });
    DesignObject* same = CreateOffsetOutline(src, kOffsetSideLeft, 0.0f, 0);
    ASSERT_NE(same, nullptr);
    loose_.push_back(same);
    for (int i = 0; i < 4; i++)
        ExpectPoint(At(same, i), At(src, i)->point[0], 0, At(src, i)->point[2], 0.01f);

    // One point (or none) has no edge to offset.
    DesignObject* single = Polyline(kKindOpenPolyline, 0, { { 5, 0, 5 } });
    EXPECT_EQ(CreateOffsetOutline(single, kOffsetSideLeft, 10.0f, 1), nullptr);
    DesignObject* closedSingle = Polyline(kKindClosedPolygon, 1, { { 5, 0, 5 } });
    EXPECT_EQ(CreateOffsetOutline(closedSingle, kOffsetSideLeft, 10.0f, 1), nullptr);
    EXPECT_EQ(CreateOffsetOutline(NewObject(kKindOpenPolyline, 0), kOffsetSideLeft, 10.0f, 1),
              nullptr);
    int onFloor = 0;
    for (DesignObject* x = floor_->firstObject; x; x = x->next) onFloor++;
    // The four are the source and the three objects without an edge. The refused calls asked for
    // their result to be put on the floor, so the count shows that they left nothing behind.
    EXPECT_EQ(onFloor, 4);

    design_->settings = nullptr;
    EXPECT_EQ(CreateOffsetOutline(src, kOffsetSideLeft, 10.0f, 0), nullptr);
    design_->settings = settings_;
}

TEST_F(OutlineEditsTest, OpenAndClosedOffsetsTakeADesignLength)
{
    DesignObject* open = Polyline(kKindOpenPolyline, 0, { { 0, 0, 0 }, { 100, 0, 0 } });
    DesignObject* closed = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 0, 0, 100 }, { 100, 0, 100 }, { 100, 0, 0 } });
    // The expected distances are taken from the same conversion the functions use, so this test
    // holds for any plan scale. CreateSideOffsetPath, further down, takes its distance
    // unconverted: 3 stays 3.
    const float page = DesignToPageLength(12.0f, settings_, 0);
    ASSERT_GT(page, 0.0f);

    EXPECT_EQ(OffsetOpenOutline(closed, 12.0f, kOffsetSideLeft), nullptr);
    EXPECT_EQ(OffsetClosedOutline(open, 12.0f, kOffsetSideLeft), nullptr);

    DesignObject* a = OffsetOpenOutline(open, 12.0f, kOffsetSideRight);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(OnFloor(a));
    EXPECT_NEAR(At(a, 0)->point[2], page, 1e-3f);

    DesignObject* b = OffsetClosedOutline(closed, 12.0f, kOffsetSideLeft);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(OnFloor(b));
    EXPECT_NEAR(At(b, 0)->point[0], page, 0.01f);

    DesignObject* c = CreateSideOffsetPath(open, kOffsetSideLeft, 3.0f);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(OnFloor(c));
    EXPECT_NEAR(At(c, 1)->point[2], -3.0f, 1e-4f);
}

TEST_F(OutlineEditsTest, CentredBandReplacesThePath)
{
    DesignObject* path = Polyline(kKindPathway, 0, { { 0, 0, 0 }, { 100, 0, 0 } });
    path->alignment = 0;
    const float d = DesignToPageLength(24.0f, settings_, 0);

    DesignObject* band = CreateAlignedOffsetPaths(path, 24.0f, 1);

    ASSERT_NE(band, nullptr);
    EXPECT_NE(band, path);
    EXPECT_TRUE(OnFloor(band));
    int onFloor = 0;
    for (DesignObject* x = floor_->firstObject; x; x = x->next) onFloor++;
    // The source is freed by the call, so from here on path is a stale address and must not be
    // dereferenced. Callers have to continue with the returned object.
    EXPECT_EQ(onFloor, 1);  // the source no longer exists
    EXPECT_EQ(band->closed, 1);
    EXPECT_EQ(band->contourCount, 1);
    ASSERT_EQ(Count(band), 4);
    ExpectLinked(band);
    EXPECT_EQ(band->kind, kKindPathway);
    // Right side out, left side back: a rectangle d / 2 either side.
    ExpectPoint(At(band, 0), 0, 0, d / 2.0f);
    ExpectPoint(At(band, 1), 100, 0, d / 2.0f);
    ExpectPoint(At(band, 2), 100, 0, -d / 2.0f);
    ExpectPoint(At(band, 3), 0, 0, -d / 2.0f);
}

TEST_F(OutlineEditsTest, SidedBandsUseTheSourceItself)
{
    const float d = DesignToPageLength(24.0f, settings_, 0);
    struct Case {
        int32_t alignment;
        float farSide;
    };
    // Alignment 1 places the whole width to the left of the path and 2 places it to the right; the
    // centred band in the previous test puts half on each side. The path itself becomes one edge,
    // followed by the far edge in reverse order.
    const Case cases[] = { { 1, -d }, { 2, d } };
    for (const Case& c : cases) {
        DesignObject* path = Polyline(kKindPathway, 0, { { 0, 0, 0 }, { 100, 0, 0 } });
        path->alignment = c.alignment;
        DesignObject* band = CreateAlignedOffsetPaths(path, 24.0f, 1);
        EXPECT_EQ(band, path);
        EXPECT_EQ(band->closed, 1);
        ASSERT_EQ(Count(band), 4);
        ExpectLinked(band);
        ExpectPoint(At(band, 0), 0, 0, 0);
        ExpectPoint(At(band, 2), 100, 0, c.farSide);
        ExpectPoint(At(band, 3), 0, 0, c.farSide);
    }

    // A closed source gains its first point again on both sides.
    DesignObject* ring = Polyline(kKindPathway, 1, { { 0, 0, 0 }, { 0, 0, 100 }, { 100, 0, 100 }, { 100, 0, 0 } });
    // Each side gets its four points and the first one again, so 5 + 5 = 10. The offset side is
    // appended backwards and therefore both begins and ends at (d, d), at indexes 5 and 9.
    ring->alignment = 1;
    DesignObject* band = CreateAlignedOffsetPaths(ring, 24.0f, 0);
    ASSERT_EQ(band, ring);
    ASSERT_EQ(Count(band), 10);
    ExpectLinked(band);
    ExpectPoint(At(band, 4), 0, 0, 0);
    ExpectPoint(At(band, 5), d, 0, d, 0.01f);
    ExpectPoint(At(band, 9), d, 0, d, 0.01f);

    // Any other alignment: unchanged.
    DesignObject* other = Polyline(kKindPathway, 0, { { 0, 0, 0 }, { 100, 0, 0 } });
    other->alignment = 3;
    EXPECT_EQ(CreateAlignedOffsetPaths(other, 24.0f, 1), other);
    EXPECT_EQ(Count(other), 2);
    EXPECT_EQ(other->closed, 0);

    // A one-point path has no sides: the source is kept and returned.
    DesignObject* single = Polyline(kKindPathway, 0, { { 5, 0, 5 } });
    single->alignment = 0;
    EXPECT_EQ(CreateAlignedOffsetPaths(single, 24.0f, 1), single);
    EXPECT_TRUE(OnFloor(single));
}

// ---- point edits --------------------------------------------------------------

TEST_F(OutlineEditsTest, MirrorSelectedPointsAboutTheCentreByOrientation)
{
    struct Case {
        int16_t orientation;
        uint8_t horizontal;
        int axis;
        float centre;
    };
    // The horizontal flag picks the view's first coordinate and the first centre value; without it
    // the second of each is used. In view 3, for example, a horizontal mirror changes z: 2 * 10 -
    // 3 = 17.
    const Case cases[] = {
        { 1, 1, 0, 10 }, { 2, 1, 0, 10 }, { 3, 1, 2, 10 },
        { 1, 0, 1, 20 }, { 3, 0, 1, 20 }, { 2, 0, 2, 20 },
    };
    gMirrorCentre[0] = 10.0f;
    gMirrorCentre[1] = 20.0f;
    for (const Case& c : cases) {
        settings_->viewKind = c.orientation;
        DesignObject* o = Polyline(kKindOpenPolyline, 0, { { 1, 2, 3 }, { 4, 5, 6 } });
        ObjectSegment* sel = At(o, 0);
        sel->selected = 1;
        sel->pinned = 1;  // pinned points are mirrored as well
        // Tangents are directions, not positions, so the mirrored component just changes sign and
        // the centre does not enter into it: 1 becomes -1 and 2 becomes -2.
        sel->inTangent[0] = sel->inTangent[1] = sel->inTangent[2] = 1.0f;
        sel->outTangent[0] = sel->outTangent[1] = sel->outTangent[2] = 2.0f;
        MirrorSelectedSegments(o, c.horizontal);
        for (int i = 0; i < 3; i++) {
            float p = 1.0f + (float)i;
            EXPECT_FLOAT_EQ(sel->point[i], i == c.axis ? 2.0f * c.centre - p : p);
            EXPECT_FLOAT_EQ(sel->inTangent[i], i == c.axis ? -1.0f : 1.0f);
            EXPECT_FLOAT_EQ(sel->outTangent[i], i == c.axis ? -2.0f : 2.0f);
        }
        ExpectPoint(At(o, 1), 4, 5, 6, 0);
    }

    // Both boxes follow the mirrored points.
    settings_->viewKind = 2;
    DesignObject* o = Polyline(kKindOpenPolyline, 0, { { 1, 0, 0 }, { 4, 0, 0 } });
    SetSegmentsSelected(o, 1);
    // Fills the boxes from the old positions first, so the later checks can tell a refreshed box
    // from a stale one. The points 1 and 4 go to 19 and 16, so minimum and maximum also change
    // places.
    UpdateObjectBounds(o);
    MirrorSelectedSegments(o, 1);
    EXPECT_FLOAT_EQ(o->worldBox[kWorldMinX], 16.0f);
    EXPECT_FLOAT_EQ(o->worldBox[kWorldMaxX], 19.0f);
    EXPECT_LT(o->viewBox[kBoxLeft], o->viewBox[kBoxRight]);
}

TEST_F(OutlineEditsTest, NudgeMovesSelectedPointsInTheViewPair)
{
    struct Case {
        int16_t orientation;
        int32_t direction;
        float expected[3];
    };
    // Directions 0 and 2 lower and raise the view's second coordinate, 1 and 3 the first. The last
    // two rows hold an unknown direction and an unknown view, and neither may move anything.
    const Case cases[] = {
        { 2, 0, { 10, 10, 7 } },
        { 2, 1, { 7, 10, 10 } },
        { 2, 2, { 10, 10, 13 } },
        { 2, 3, { 13, 10, 10 } },
        { 1, 0, { 10, 7, 10 } },
        { 3, 3, { 10, 10, 13 } },
        { 2, 4, { 10, 10, 10 } },
        { 9, 3, { 10, 10, 10 } },
    };
    for (const Case& c : cases) {
        settings_->viewKind = c.orientation;
        // Both points start at the same place, so the selection alone can explain why one moves
        // and the other stays.
        DesignObject* o = Polyline(kKindOpenPolyline, 0, { { 10, 10, 10 }, { 10, 10, 10 } });
        At(o, 0)->selected = 1;
        At(o, 0)->outTangent[0] = 1.0f;
        NudgeSelectedSegments(o, 3.0f, c.direction);
        ExpectPoint(At(o, 0), c.expected[0], c.expected[1], c.expected[2], 0);
        ExpectPoint(At(o, 1), 10, 10, 10, 0);
        EXPECT_EQ(At(o, 0)->outTangent[0], 1.0f);
    }
}

TEST_F(OutlineEditsTest, AxisSwapsAndFlatteningIntoThePlan)
{
    DesignObject* o = NewObject(kKindOpenPolyline, 0);
    // The values 1 to 12 are all different, so each one can be followed through the swaps. After
    // the first swap the point is (4, 6, 5), after the second (5, 6, 4).
    ObjectSegment* s = NewObjectSegment(1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, nullptr);
    AppendSegment(s, o);

    SwapSegmentsYZ(o);
    ExpectPoint(s, 4, 6, 5, 0);
    EXPECT_EQ(s->inTangent[1], 3.0f);
    EXPECT_EQ(s->outTangent[2], 8.0f);
    EXPECT_EQ(s->extra[1], 11.0f);  // extra is not exchanged

    SwapSegmentsXZ(o);
    ExpectPoint(s, 5, 6, 4, 0);
    EXPECT_EQ(s->inTangent[0], 2.0f);
    EXPECT_EQ(s->extra[0], 10.0f);

    DesignObject* child = NewObject(kKindOpenPolyline, 0, false);
    ObjectSegment* cs = NewObjectSegment(1, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 4, 5, 6, nullptr);
    AppendSegment(cs, child);
    // The child is about to be owned by o and freed with it. Left in loose_, it would be freed a
    // second time.
    loose_.pop_back();
    child->owner = o;
    o->firstChild = child;

    // Flattening moves y into z and then zeroes y, so (5, 6, 4) becomes (5, 0, 6) and the old z is
    // lost. Unlike the swaps it treats extra the same way. With 0 as the last argument the
    // children are left out.
    FlattenObjectToPlan(o, 0);
    ExpectPoint(s, 5, 0, 6, 0);
    EXPECT_EQ(s->extra[2], 11.0f);
    EXPECT_EQ(s->extra[1], 0.0f);
    EXPECT_EQ(s->inTangent[2], 3.0f);
    EXPECT_EQ(s->inTangent[1], 0.0f);
    ExpectPoint(cs, 1, 2, 3, 0);

    FlattenObjectToPlan(o, 1);
    ExpectPoint(cs, 1, 0, 2, 0);
    EXPECT_EQ(cs->extra[2], 5.0f);
}

// ---- extrusion and revolution -----------------------------------------------

TEST_F(OutlineEditsTest, ExtrusionAddsACopyAcrossTheView)
{
    struct Case {
        int16_t orientation;
        int across;
    };
    // The second number is the coordinate that the view does not show, along which the copy is
    // shifted: z in view 1, y in view 2, x in view 3.
    const Case cases[] = { { 1, 2 }, { 2, 1 }, { 3, 0 } };
    for (const Case& c : cases) {
        settings_->viewKind = c.orientation;
        DesignObject* o = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 } });
        At(o, 1)->selected = 1;
        At(o, 1)->pinned = 1;
        At(o, 1)->kind = 6;
        At(o, 1)->outTangent[0] = 3.0f;
        At(o, 1)->extra[2] = 4.0f;
        ExtrudeOutline(o, 25.0f);
        ASSERT_EQ(Count(o), 6);
        ExpectLinked(o);
        // The copies follow all the originals, so with n source points the partner of point i is
        // at i + n. The object keeps one list, and the contour count of 2 is what divides it.
        EXPECT_EQ(o->contourCount, 2);
        for (int i = 0; i < 3; i++) {
            ObjectSegment* from = At(o, i);
            ObjectSegment* copy = At(o, i + 3);
            for (int k = 0; k < 3; k++)
                EXPECT_FLOAT_EQ(copy->point[k], from->point[k] + (k == c.across ? 25.0f : 0.0f));
            EXPECT_EQ(copy->kind, from->kind);
            EXPECT_EQ(copy->selected, from->selected);
            EXPECT_EQ(copy->pinned, from->pinned);
            EXPECT_EQ(copy->outTangent[0], from->outTangent[0]);
            EXPECT_EQ(copy->extra[2], from->extra[2]);
        }
        if (c.orientation == 2) {
            EXPECT_FLOAT_EQ(o->worldBox[kWorldMaxY], 25.0f);
        }
    }
    settings_->viewKind = 2;

    // Zero distance: the second contour lies on the first.
    DesignObject* flat = Polyline(kKindClosedPolygon, 1, { { 0, 0, 0 }, { 10, 0, 0 } });
    ExtrudeOutline(flat, 0.0f);
    EXPECT_EQ(flat->contourCount, 2);
    ASSERT_EQ(Count(flat), 4);
    ExpectPoint(At(flat, 2), 0, 0, 0, 0);

    // Two contours already, or no points: nothing changes.
    ExtrudeOutline(flat, 10.0f);
    EXPECT_EQ(Count(flat), 4);
    EXPECT_EQ(flat->contourCount, 2);
    DesignObject* empty = NewObject(kKindClosedPolygon, 1);
    ExtrudeOutline(empty, 10.0f);
    EXPECT_EQ(empty->contourCount, 1);
    EXPECT_EQ(Count(empty), 0);
}

TEST_F(OutlineEditsTest, RevolvingByHalfATurnGivesTwoQuarterSteps)
{
    DesignObject* o = Polyline(kKindOpenPolyline, 0, { { 10, 0, 0 }, { 20, 0, 0 } });
    At(o, 1)->outTangent[0] = 5.0f;
    RevolveRecord record = {};
    // The record serves for both input and output: start angle and sweep go in, and the angle
    // reached comes back in currentAngle.
    record.drag.startAngle = 0.0f;
    record.sweep = kPi;

    RevolveOutline(o, &record);

    // Half a turn is done in two steps of a quarter turn, and each adds a whole copy of the
    // source: three contours of two points. Tangents are turned with the points, so (5, 0) becomes
    // (0, -5) and then (-5, 0).
    EXPECT_EQ(o->contourCount, 3);
    ASSERT_EQ(Count(o), 6);
    ExpectLinked(o);
    // Counterclockwise on the screen about the origin: (10, 0) -> (0, -10).
    ExpectPoint(At(o, 2), 0, 0, -10);
    ExpectPoint(At(o, 3), 0, 0, -20);
    EXPECT_NEAR(At(o, 3)->outTangent[2], -5.0f, 1e-3f);
    ExpectPoint(At(o, 4), -10, 0, 0);
    ExpectPoint(At(o, 5), -20, 0, 0);
    EXPECT_NEAR(At(o, 5)->outTangent[0], -5.0f, 1e-3f);
    EXPECT_NEAR(record.drag.currentAngle, kPi, 1e-5f);
    EXPECT_NEAR(o->worldBox[kWorldMinX], -20.0f, 0.01f);

    // About another axis, by a short negative sweep: one step.
    DesignObject* p = Polyline(kKindOpenPolyline, 0, { { 110, 0, 100 } });
    RevolveRecord r2 = {};
    r2.drag.reference[0] = 100.0f;
    r2.drag.reference[2] = 100.0f;
    // An eighth of a turn is less than a quarter and so takes one step. A negative sweep turns
    // towards +z: the point lies 10 from the axis at (100, 100) and arrives near (107.07, 107.07).
    r2.sweep = -kPi / 4.0f;
    RevolveOutline(p, &r2);
    EXPECT_EQ(p->contourCount, 2);
    ASSERT_EQ(Count(p), 2);
    ExpectPoint(At(p, 1), 100.0f + 10.0f * std::cos(kPi / 4.0f), 0,
                100.0f + 10.0f * std::sin(kPi / 4.0f));
}

TEST_F(OutlineEditsTest, RevolutionRefusesWhatItCannotSweep)
{
    // A zero sweep still makes one (unturned) step.
    DesignObject* o = Polyline(kKindOpenPolyline, 0, { { 10, 0, 0 }, { 20, 0, 0 } });
    RevolveRecord record = {};
    record.sweep = 0.0f;
    RevolveOutline(o, &record);
    EXPECT_EQ(o->contourCount, 2);
    ExpectPoint(At(o, 2), 10, 0, 0);

    // Two contours already, no sweep that is a number, or too many steps
    // for a contour count: nothing changes.
    RevolveOutline(o, &record);
    EXPECT_EQ(Count(o), 4);
    // A sweep of 1.0e7 radians would need about 6.4 million quarter turns. Each value gets a new
    // object with a single contour, because one with two would be refused for that reason and hide
    // the one under test.
    const float refused[] = { NAN, INFINITY, 1.0e7f };
    for (float sweep : refused) {
        DesignObject* p = Polyline(kKindOpenPolyline, 0, { { 10, 0, 0 } });
        RevolveRecord r = {};
        r.sweep = sweep;
        RevolveOutline(p, &r);
        EXPECT_EQ(p->contourCount, 1);
        EXPECT_EQ(Count(p), 1);
    }
}

TEST_F(OutlineEditsTest, ShapeLineWidthAndFillPatternByLineStyle)
{
    settings_->shapeLineWidth = 4;
    struct Case {
        int16_t kind;
        int32_t subkind;
        uint8_t closed;
        bool widthTaken;
        bool patternTaken;
    };
    // The width applies to subkinds 1 to 9, with 0 and 10 as the values just outside. The pattern
    // is further withheld from subkinds 5 and 6, and subkind 9 takes it when closed but not when
    // open.
    const Case cases[] = {
        { kKindCadShape, 1, 1, true, true },
        { kKindCadShape, 4, 1, true, true },
        { kKindCadShape, 5, 1, true, false },
        { kKindCadShape, 6, 1, true, false },
        { kKindCadShape, 7, 1, true, true },
        { kKindCadShape, 9, 1, true, true },
        { kKindCadShape, 9, 0, true, false },
        { kKindCadShape, 0, 1, false, false },
        { kKindCadShape, 10, 1, false, false },
        { kKindClosedPolygon, 1, 1, false, false },
    };
    for (const Case& c : cases) {
        DesignObject* o = NewObject(c.kind, c.closed);
        o->subkind = c.subkind;
        ResetShapeLineWidth(o);
        SetShapeFillPattern(o, 7);
        // A refused call must leave the values the fixture gave the object, a width of 2 and a
        // pattern of 3. Both differ from the new values 4 and 7, so either outcome can be
        // recognised.
        EXPECT_EQ(o->lineWidth, c.widthTaken ? 4.0f : 2.0f) << c.subkind;
        EXPECT_EQ(o->fillPattern, c.patternTaken ? 7 : 3) << c.subkind;
    }
}

}  // namespace
