// Wall edges measured along their faces, the live dimensions of an opening
// moved along a wall, wall dimension chains through their doors and
// windows, length labels of outline edges by kind, and the dimension
// objects; texts and strokes read back from enhanced-metafile recordings.
#include "plan/wall_fixture.h"

#include "app/app.h"

#include <algorithm>
#include <string>

using namespace plan_testing;

namespace {

class EdgeDimensionTest : public WallFixture {
protected:
    template <typename Draw>
    Recording Record(Draw draw)
    {
        EmfRecorder emf;
        draw(emf.dc());
        return emf.Finish();
    }
    std::string SizeLabel() const { return Length(40) + " x " + Length(96); }
};

// ---- face end points --------------------------------------------------------------------

TEST_F(EdgeDimensionTest, AnEdgeIsMeasuredAlongTheFaceOnItsDimensionSide)
{
    // 6 inches thick: half a thickness is 6 units. The open wall turns
    // toward +z (away from the default dimension side) at its second point.
    DesignObject* open = Wall(6.0f, { { 0, 0 }, { 200, 0 }, { 200, 100 } });
    DesignObject* closed = Wall(6.0f, { { 0, 0 }, { 200, 0 }, { 200, 200 }, { 0, 200 } }, 1);
    ObjectSegment* o0 = open->firstSegment;
    ObjectSegment* c0 = closed->firstSegment;
    ObjectSegment* c3 = c0->next->next->next;
    DesignObject* polygon = SheetObject(kKindClosedPolygon, 1, floor_, { { 0, 0 }, { 200, 0 }, { 200, 200 } });
    struct Case {
        const char* what;
        DesignObject* object;
        ObjectSegment* s;
        int16_t reference, flipped;
        float x1, z1, x2, z2;
    };
    const Case cases[] = {
        // No neighbour before: the centre-line point; an outside corner at
        // the end lengthens the edge by half a thickness.
        { "open, outside corner", open, o0, 1, 0, 0, 0, 206, 0 },
        { "open, inside corner", open, o0, 1, 1, 0, 0, 194, 0 },
        { "centre line", open, o0, 0, 0, 0, 0, 200, 0 },
        // A closed wall measures its first edge against its last point and
        // its closing edge against its first edge.
        { "closed, outside", closed, c0, 1, 0, -6, 0, 206, 0 },
        { "closed, inside", closed, c0, 1, 1, 6, 0, 194, 0 },
        { "closing edge", closed, c3, 1, 0, 0, 206, 0, -6 },
        { "not a wall", polygon, polygon->firstSegment, 1, 0, 0, 0, 200, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.s->dimensionReference = c.reference;
        c.s->dimensionFlipped = c.flipped;
        ObjectSegment* n = c.s->next ? c.s->next : c.object->firstSegment;
        float x1 = 0, z1 = 0, x2 = 0, z2 = 0;
        ComputeWallSegmentEdges(c.object, c.s, n, &x1, &z1, &x2, &z2);
        EXPECT_NEAR(x1, c.x1, 0.01);
        EXPECT_NEAR(z1, c.z1, 0.01);
        EXPECT_NEAR(x2, c.x2, 0.01);
        EXPECT_NEAR(z2, c.z2, 0.01);
    }
    // Without a design nothing is written.
    float x1 = -1, z1 = -1, x2 = -1, z2 = -1;
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    ComputeWallSegmentEdges(open, o0, o0->next, &x1, &z1, &x2, &z2);
    gCurrentDesign = design;
    EXPECT_EQ(x1, -1);
    EXPECT_EQ(z2, -1);
}

// ---- live opening dimensions --------------------------------------------------------------

TEST_F(EdgeDimensionTest, ASlidOpeningIsMeasuredFromTheOpeningsBeforeAndAfterTheCursor)
{
    // The extension lines of a live dimension run from offset + 3 to
    // offset + 22 units off the wall on its dimension side (-z); their x
    // tell the measured points, the offset tells how crowded the edge is.
    struct Case {
        const char* what;
        std::vector<float> windows;
        int placing;            // index of the window being moved, or -1
        bool hung;              // the first window is a wall-hung object
        float cursor;
        std::vector<int> ends;  // x of the extension lines
        int offset;
    };
    const Case cases[] = {
        { "bare wall", {}, -1, false, 180, { 0, 180, 400 }, 25 },
        { "one before", { 100 }, -1, false, 180, { 100, 180, 400 }, 25 },
        { "between two", { 100, 300 }, -1, false, 180, { 100, 180, 300 }, 45 },
        { "one besides the moved one", { 100, 300 }, 1, false, 180, { 100, 180, 400 }, 45 },
        { "only the moved one", { 300 }, 0, false, 180, { 0, 180, 400 }, 25 },
        { "equal offset counts as before", { 100, 300 }, -1, false, 100, { 100, 100, 300 }, 45 },
        { "wall-hung objects left out", { 100 }, -1, true, 180, { 0, 180, 400 }, 25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignObject* wall = Wall(6.0f, { { 0, 0 }, { 400, 0 } });
        std::vector<DesignObject*> windows;
        for (float at : c.windows) windows.push_back(WindowAt(wall, at));
        if (c.hung) windows[0]->subkind = kSubkindWallHungComponent;
        DesignObject* placing = c.placing >= 0 ? windows[c.placing] : nullptr;
        Recording r = Record([&](HDC dc) {
            DrawWallSegmentDimension(dc, wall, wall->firstSegment, wall->firstSegment->next,
                                     c.cursor, 0, placing);
        });
        std::vector<int> ends;
        for (const Stroke& s : r.strokes) {
            int top = std::min(s.y1, s.y2), bottom = std::max(s.y1, s.y2);
            if (s.x1 == s.x2 && std::abs(bottom + c.offset + 3) <= 1 && std::abs(top + c.offset + 22) <= 1)
                ends.push_back(s.x1);
        }
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(ends, c.ends);
        for (const Stroke& s : r.strokes) EXPECT_EQ(s.rop, R2_NOTXORPEN);
    }
}

// ---- wall dimension chains ----------------------------------------------------------------

TEST_F(EdgeDimensionTest, AWallEdgeWithThreeWindowsChainsFourPiecesLabelsAndAnOverallDimension)
{
    DesignObject* wall = Wall(6.0f, { { 0, 0 }, { 600, 0 } });
    // Gathered out of order: the chain follows the centre offsets.
    WindowAt(wall, 450);
    WindowAt(wall, 100);
    WindowAt(wall, 250);
    Recording r = Record([&](HDC dc) {
        DrawEdgeDimension(dc, wall, wall->firstSegment, wall->firstSegment->next, 1);
    });
    const std::vector<std::string> expected = { Length(100), SizeLabel(), Length(150), SizeLabel(),
                                                Length(200), SizeLabel(), Length(150), Length(600) };
    EXPECT_EQ(r.texts, expected);
    ASSERT_EQ(r.textPoints.size(), expected.size());
    // The pieces 20 units off the wall on the dimension side, the overall
    // dimension 20 further out; far apart, every label on the other side.
    for (int piece : { 0, 2, 4, 6 }) EXPECT_LT(r.textPoints[piece].y, 0) << piece;
    EXPECT_LT(r.textPoints[7].y, r.textPoints[6].y - 15);
    for (int label : { 1, 3, 5 }) EXPECT_GT(r.textPoints[label].y, 0) << label;
    // The records are left linked in that order.
    const DoorWindowType* first = (const DoorWindowType*)wall->firstChild->next->kindData;
    ASSERT_NE(first->nextOpening, nullptr);
    EXPECT_EQ(first->nextOpening->centreOffset, 250.0f);
    EXPECT_EQ(first->prevOpening, nullptr);
}

TEST_F(EdgeDimensionTest, LabelsOfWindowsCloserThan48AlternateSides)
{
    DesignObject* wall = Wall(6.0f, { { 0, 0 }, { 600, 0 } });
    for (float at : { 100.0f, 140.0f, 180.0f, 300.0f, 320.0f }) WindowAt(wall, at);
    Recording r = Record([&](HDC dc) {
        DrawEdgeDimension(dc, wall, wall->firstSegment, wall->firstSegment->next, 1);
    });
    std::vector<int> sides;
    for (size_t i = 0; i < r.texts.size(); i++)
        if (r.texts[i] == SizeLabel()) sides.push_back(r.textPoints[i].y > 0 ? 1 : -1);
    // 100 far; 140 close: across; 180 close but the one before went
    // across: back; 300 far; 320 close: across.
    EXPECT_EQ(sides, (std::vector<int>{ 1, -1, 1, 1, -1 }));
    EXPECT_EQ(gOpeningLabelAlternate, 1);
}

TEST_F(EdgeDimensionTest, EdgeFlagsAndExteriorWallsLeaveOutPartsOfTheChain)
{
    struct Case {
        const char* what;
        int32_t flags;
        bool exterior;
        int32_t pass;
        std::vector<std::string> texts;
        int lineOffset;   // of the first dimension line, 0 when none
    };
    const std::string label = SizeLabel();
    const Case cases[] = {
        { "no dimensions", kWallSegmentNoAutoDimension, false, kPlanFloor, { label, label }, 0 },
        { "no labels", kWallSegmentNoCallouts, false, kPlanFloor,
          { Length(200), Length(200), Length(200), Length(600) }, 20 },
        { "both", kWallSegmentNoAutoDimension | kWallSegmentNoCallouts, false, kPlanFloor, {}, 0 },
        // An exterior wall outside the floor plan: one dimension pushed out
        // by half its third size (8 inches: 16 units), no openings.
        { "exterior, electrical plan", 0, true, kPlanElectrical, { Length(600) }, 36 },
        { "exterior, floor plan", 0, true, kPlanFloor,
          { Length(200), label, Length(200), label, Length(200), Length(600) }, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignObject* wall = Wall(6.0f, { { 0, 0 }, { 600, 0 } });
        WindowAt(wall, 200);
        WindowAt(wall, 400);
        wall->firstSegment->segmentFlags = c.flags;
        wall->subkind = c.exterior ? kSubkindExteriorWall : 0;
        wall->dims[2] = 16.0f;
        settings_->shownPlans = c.pass;
        Recording r = Record([&](HDC dc) {
            DrawEdgeDimension(dc, wall, wall->firstSegment, wall->firstSegment->next, 1);
        });
        EXPECT_EQ(r.texts, c.texts);
        if (!c.lineOffset) continue;
        bool found = false;
        for (const Stroke& s : r.strokes)
            found = found || (s.y1 == s.y2 && std::abs(s.y1 + c.lineOffset) <= 1);
        EXPECT_TRUE(found);
    }
}

TEST_F(EdgeDimensionTest, TheOlderChainMeasuresTheCentreLinePointsAndTheChainTheFaces)
{
    // The wall turns away at its second point: its face runs 6 units on.
    DesignObject* wall = Wall(6.0f, { { 0, 0 }, { 600, 0 }, { 600, 200 } });
    wall->firstSegment->dimensionReference = 1;
    WindowAt(wall, 200);
    WindowAt(wall, 400);
    ObjectSegment* s = wall->firstSegment;
    Recording faces = Record([&](HDC dc) { DrawEdgeDimension(dc, wall, s, s->next, 1); });
    Recording centres = Record([&](HDC dc) { DrawWallSegmentChain(dc, wall, s, s->next, 1); });
    ASSERT_FALSE(faces.texts.empty());
    ASSERT_FALSE(centres.texts.empty());
    EXPECT_EQ(faces.texts.back(), Length(606));
    EXPECT_EQ(centres.texts.back(), Length(600));
    EXPECT_EQ(centres.texts.size(), faces.texts.size());
}

// ---- edge labels ----------------------------------------------------------------------------

TEST_F(EdgeDimensionTest, EdgeLabelsFollowTheKindOfTheOutline)
{
    struct Case {
        int16_t kind;
        bool curved;
        int16_t firstKind;       // segment kind of the edge's first point
        int32_t flags;           // its edge flags
        int32_t alignment;
        const char* suffix;      // null: no label
        int side;                // -1 on the left (-z), +1 on the right
    };
    const Case cases[] = {
        { kKindOpenPolyline, false, 1, 0, 0, "", -1 },
        { kKindOpenPolyline, true, 1, 0, 0, nullptr, 0 },
        { kKindClosedPolygon, false, 1, 0, 0, "", -1 },
        { kKindGroundFill, false, 1, 0, 0, "", -1 },
        { kKindFreehandRoof, false, 1, 0, 0, "", -1 },
        { kKindStiffenerBeam, true, 1, 0, 0, nullptr, 0 },
        { kKindPropertyLine, false, 1, 0, 0, " P.L.", 1 },
        { kKindPropertyLine, true, 1, 0, 0, nullptr, 0 },
        { kKindFence, true, 1, 0, 0, " Fence", -1 },
        { kKindFence, false, kSegmentKind6, 0, 0, " Gate", -1 },
        { kKindCadShape, false, 1, 0, 0, "", -1 },
        { kKindCadShape, false, 1, 0, 1, nullptr, 0 },
        { kKindRailing, false, 1, 0, 0, " Rail", -1 },
        { kKindRailing, true, 1, 0, 0, nullptr, 0 },
        { kKindDeck, true, 1, 0, 0, " (Open)", -1 },
        { kKindDeck, false, 1, 1, 0, " (Rail)", -1 },
        { kKindPhotoImage, true, 1, 0, 0, "", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.curved ? " curved" : ""));
        DesignObject* o = SheetObject(c.kind, 0, floor_, { { 0, 0 }, { 200, 0 } });
        o->firstSegment->kind = c.firstKind;
        o->firstSegment->segmentFlags = c.flags;
        o->alignment = c.alignment;
        if (c.curved) {
            o->firstSegment->outTangent[2] = -100.0f;
            o->firstSegment->next->inTangent[2] = 100.0f;
        }
        Recording r = Record([&](HDC dc) { DrawEdgeDimensions(dc, o); });
        if (!c.suffix) {
            EXPECT_TRUE(r.texts.empty());
            continue;
        }
        ASSERT_EQ(r.texts.size(), 1u);
        EXPECT_EQ(r.texts[0], Length(200) + c.suffix);
        // The short label alone: no dimension or extension lines.
        EXPECT_TRUE(r.strokes.empty());
        EXPECT_EQ(r.textPoints[0].y > 0 ? 1 : -1, c.side);
    }
}

TEST_F(EdgeDimensionTest, AClosedFenceLabelsEveryEdgeOnOneSideAndItsGates)
{
    DesignObject* fence =
        SheetObject(kKindFence, 1, floor_, { { 0, 0 }, { 200, 0 }, { 200, 200 }, { 0, 200 } });
    fence->firstSegment->next->next->kind = kSegmentKind6;
    Recording r = Record([&](HDC dc) { DrawEdgeDimensions(dc, fence); });
    std::vector<std::string> expected = { Length(200) + " Fence", Length(200) + " Fence",
                                          Length(200) + " Gate", Length(200) + " Fence" };
    EXPECT_EQ(r.texts, expected);
    int inside = 0;
    for (const POINT& p : r.textPoints) inside += p.x > 0 && p.x < 200 && p.y > 0 && p.y < 200;
    EXPECT_TRUE(inside == 0 || inside == 4) << inside;
}

TEST_F(EdgeDimensionTest, HiddenDimensionsLeaveOnlyDimensionObjects)
{
    settings_->autoDimensions = 0;
    DesignObject* fence = SheetObject(kKindFence, 0, floor_, { { 0, 0 }, { 200, 0 } });
    DesignObject* wall = Wall(6.0f, { { 0, 100 }, { 300, 100 } });
    WindowAt(wall, 150);
    DesignObject* linear = SheetObject(kKindDimension137, 0, floor_, { { 0, 300 }, { 120, 300 } });
    DesignObject* aligned = SheetObject(141, 0, floor_, { { 0, 460 }, { 0, 420 }, { 160, 420 }, { 160, 460 } });
    DesignObject* twoPoint = SheetObject(kKindDimension104, 0, floor_, { { 0, 600 }, { 80, 600 } });
    EXPECT_TRUE(Record([&](HDC dc) { DrawEdgeDimensions(dc, fence); }).texts.empty());
    // The size labels of openings follow their own setting.
    EXPECT_EQ(Record([&](HDC dc) {
                  DrawEdgeDimension(dc, wall, wall->firstSegment, wall->firstSegment->next, 1);
              }).texts,
              std::vector<std::string>{ SizeLabel() });
    EXPECT_EQ(Record([&](HDC dc) { DrawObject(dc, linear, nullptr, kDrawAll, nullptr); }).texts,
              std::vector<std::string>{ Length(120) });
    EXPECT_EQ(Record([&](HDC dc) { DrawObject(dc, aligned, nullptr, kDrawAll, nullptr); }).texts,
              std::vector<std::string>{ Length(160) });
    EXPECT_EQ(Record([&](HDC dc) { DrawObject(dc, twoPoint, nullptr, kDrawAll, nullptr); }).texts,
              std::vector<std::string>{ Length(80) });
}

// ---- dimension objects ------------------------------------------------------------------------

TEST_F(EdgeDimensionTest, DimensionObjectsDrawExtensionLinesTheirDimensionAndLeaders)
{
    // An aligned dimension: feet P0 and P3, measured points P1 and P2. Its
    // extension lines start 10 units from the feet; first extension,
    // dimension line, second extension.
    DesignObject* aligned = SheetObject(142, 0, floor_, { { 0, 60 }, { 0, 20 }, { 200, 20 }, { 200, 60 } });
    Recording r = Record([&](HDC dc) { DrawObject(dc, aligned, nullptr, kDrawAll, nullptr); });
    ASSERT_GE(r.strokes.size(), 3u);
    EXPECT_TRUE(HasStroke(r, 0, 50, 0, 20));
    EXPECT_TRUE(HasStroke(r, 0, 20, 200, 20));
    const Stroke& first = r.strokes.front();
    const Stroke& last = r.strokes.back();
    EXPECT_EQ((std::vector<int>{ first.x1, first.y1, first.x2, first.y2 }), (std::vector<int>{ 0, 50, 0, 20 }));
    EXPECT_EQ((std::vector<int>{ last.x1, last.y1, last.x2, last.y2 }), (std::vector<int>{ 200, 50, 200, 20 }));
    EXPECT_EQ(r.texts, std::vector<std::string>{ Length(200) });

    // A leader: two lines and a filled arrowhead with its tip at P0.
    DesignObject* leader = SheetObject(kKindDimension108, 0, floor_, { { 10, 110 }, { 60, 60 }, { 160, 60 } });
    r = Record([&](HDC dc) { DrawObject(dc, leader, nullptr, kDrawAll, nullptr); });
    EXPECT_TRUE(HasStroke(r, 10, 110, 60, 60));
    EXPECT_TRUE(HasStroke(r, 60, 60, 160, 60));
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygons[0][0].x, 10);
    EXPECT_EQ(r.polygons[0][0].y, 110);
    EXPECT_TRUE(r.texts.empty());

    // Too few points: nothing.
    DesignObject* shortLeader = SheetObject(kKindDimension108, 0, floor_, { { 0, 0 }, { 50, 0 } });
    DesignObject* shortAligned = SheetObject(143, 0, floor_, { { 0, 0 }, { 50, 0 }, { 50, 50 } });
    for (DesignObject* o : { shortLeader, shortAligned }) {
        Recording none = Record([&](HDC dc) { DrawObject(dc, o, nullptr, kDrawAll, nullptr); });
        EXPECT_TRUE(none.strokes.empty());
        EXPECT_TRUE(none.texts.empty());
    }
}

}  // namespace
