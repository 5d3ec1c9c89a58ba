// A wall's derived objects: its outline (the footprint between its faces with
// a top ring at the flooring thickness) and an exterior wall's footing band;
// and the fitting of its doors, windows and fixtures to its sections.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "ui/ui.h"
#include "support/design_fixture.h"
#include "support/gui.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Point = std::array<float, 3>;

class WallOutlineTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
    }
    void TearDown() override { DropDesign(); }

    // A wall `thickness` inches thick through the plan points (x, z), with
    // the default flooring thickness (half an inch) and footing (12 inches).
    DesignObject* Wall(const std::vector<std::pair<float, float>>& points, bool closed,
                       float thickness, int32_t subkind = 0, FloorLayer* floor = nullptr)
    {
        DesignObject* wall = MakeBlackObject(kKindWall, closed ? 1 : 0);
        EXPECT_NE(wall, nullptr);
        wall->lineWidth = thickness;
        wall->subkind = subkind;
        wall->dims[1] = 0.5f;
        wall->dims[2] = 12.0f;
        wall->penColor[0] = 1234;
        wall->fillColor[2] = 4321;
        for (auto& p : points) LinkPoint(wall, p.first, 0.0f, p.second);
        Place(wall, floor ? floor : floor_);
        return wall;
    }

    // A door (kind 16) on the section first-second, `width` wide with its
    // centre `offset` from the first point, last in the wall's attachments.
    DesignObject* Attach(DesignObject* wall, ObjectSegment* first, ObjectSegment* second,
                         float offset, float width, int16_t kind = kKindDoor, int32_t subkind = 0)
    {
        DesignObject* door = MakeBlackObject(kind, 0);
        door->subkind = subkind;
        LinkPoint(door, 0, 0, 0);
        LinkPoint(door, 0, 0, 0);
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->kind = kind;
        record->style = kDoorCasedOpening;
        record->startSegment = first;
        record->endSegment = second;
        record->centreOffset = offset;
        record->width = width;
        record->height = 160.0f;
        door->kindData = record;
        door->owner = wall;
        door->floor = wall->floor;
        DesignObject** tail = &wall->firstChild;
        while (*tail) {
            door->prev = *tail;
            tail = &(*tail)->next;
        }
        *tail = door;
        return door;
    }

    static std::vector<Point> Points(const DesignObject* o)
    {
        std::vector<Point> out;
        for (ObjectSegment* s = o->firstSegment; s; s = s->next)
            out.push_back({ s->point[0], s->point[1], s->point[2] });
        return out;
    }
    static DesignObject* OutlineOf(DesignObject* wall) { return (DesignObject*)wall->kindData; }
    static int Children(const DesignObject* wall)
    {
        int n = 0;
        for (DesignObject* c = wall->firstChild; c; c = c->next) n++;
        return n;
    }

    FloorLayer* floor_ = nullptr;
};

void ExpectRing(const std::vector<Point>& points, size_t from,
                const std::vector<std::pair<float, float>>& ring, float y)
{
    ASSERT_GE(points.size(), from + ring.size());
    for (size_t i = 0; i < ring.size(); i++) {
        SCOPED_TRACE(from + i);
        EXPECT_NEAR(points[from + i][0], ring[i].first, 1e-3);
        EXPECT_NEAR(points[from + i][2], ring[i].second, 1e-3);
        EXPECT_NEAR(points[from + i][1], y, 1e-4);
    }
}

// A 6-inch wall at the default scale (2 page units an inch) is 12 units
// thick: its faces lie 6 units either side of its path.
TEST_F(WallOutlineTest, StraightWallIsOneSideForwardThenTheOtherBackOnTwoRings)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 100, 0 } }, false, 6.0f);
    RebuildWall(wall);
    DesignObject* outline = OutlineOf(wall);
    ASSERT_NE(outline, nullptr);
    // The footprint between two faces closes, whether the wall does or not.
    EXPECT_EQ(outline->kind, kKindClosedOutline);
    EXPECT_EQ(outline->subkind, kSubkindWallOutline);
    EXPECT_EQ(outline->image, wall);
    EXPECT_EQ(outline->contourCount, 2);
    EXPECT_EQ(outline->faceFlag, 1);
    EXPECT_EQ(outline->penColor[0], 1234);
    EXPECT_EQ(outline->fillColor[2], 4321);
    EXPECT_EQ(outline->prev, nullptr);
    EXPECT_EQ(outline->next, nullptr);
    ASSERT_EQ(outline->segmentCount, 8);
    auto points = Points(outline);
    // Both ends to one side, then both ends to the other in reverse order;
    // the top ring at the flooring thickness (half an inch: y -1).
    const std::vector<std::pair<float, float>> ring = { { 0, 6 }, { 100, 6 }, { 100, -6 },
                                                        { 0, -6 } };
    ExpectRing(points, 0, ring, 0.0f);
    ExpectRing(points, 4, ring, -1.0f);
    // The floor keeps only the wall; an interior wall has no band.
    EXPECT_EQ(floor_->firstObject, wall);
    EXPECT_EQ(wall->next, nullptr);
    EXPECT_EQ(wall->firstPart, nullptr);

    // A second rebuild replaces the outline rather than adding one.
    RebuildWall(wall);
    ASSERT_NE(OutlineOf(wall), nullptr);
    EXPECT_EQ(OutlineOf(wall)->segmentCount, 8);
    // The wall is measured through its outline.
    UpdateObjectBounds(wall);
    EXPECT_NEAR(wall->worldBox[kWorldMinZ], -6, 1e-3);
    EXPECT_NEAR(wall->worldBox[kWorldMaxZ], 6, 1e-3);
}

TEST_F(WallOutlineTest, AlignedAndClosedWallsAndTheBaseHeightsOfThePath)
{
    // A face path: the other face at the whole thickness to its left (the
    // screen's z grows downward, so left of an eastward path is -z).
    DesignObject* face = Wall({ { 0, 0 }, { 100, 0 } }, false, 6.0f);
    face->alignment = 1;
    face->firstSegment->point[1] = -20.0f;
    RebuildWall(face);
    ASSERT_NE(OutlineOf(face), nullptr);
    auto points = Points(OutlineOf(face));
    ASSERT_EQ(points.size(), 8u);
    EXPECT_NEAR(points[0][2], 0.0f, 1e-3);
    EXPECT_NEAR(points[1][2], 0.0f, 1e-3);
    EXPECT_NEAR(points[2][2], -12.0f, 1e-3);
    EXPECT_NEAR(points[3][2], -12.0f, 1e-3);
    // The base ring keeps the heights of the path points it came from.
    EXPECT_NEAR(points[0][1], -20.0f, 1e-4);
    EXPECT_NEAR(points[4][1], -1.0f, 1e-4);

    // A closed square: the outer face round from the first point back to
    // it, then the inner face the other way, mitred at the corners.
    DesignObject* loop = Wall({ { 0, 0 }, { 240, 0 }, { 240, 240 }, { 0, 240 } }, true, 6.0f);
    RebuildWall(loop);
    ASSERT_NE(OutlineOf(loop), nullptr);
    EXPECT_EQ(OutlineOf(loop)->kind, kKindClosedOutline);
    ASSERT_EQ(OutlineOf(loop)->segmentCount, 20);
    const std::vector<std::pair<float, float>> ring = {
        { 6, 6 },   { 234, 6 },   { 234, 234 }, { 6, 234 },   { 6, 6 },
        { -6, -6 }, { -6, 246 },  { 246, 246 }, { 246, -6 },  { -6, -6 },
    };
    ExpectRing(Points(OutlineOf(loop)), 0, ring, 0.0f);
    ExpectRing(Points(OutlineOf(loop)), 10, ring, -1.0f);
}

// The face flag: 1 only for a wall whose edges stand alike. The last
// point's base height starts an edge only on a closed wall; its elevation
// never counts; a style counts on every point.
TEST_F(WallOutlineTest, FaceFlagFollowsTheUniformityOfTheEdges)
{
    enum Change { kNone, kLastBase, kLastElevation, kMiddleElevation, kLastStyle, kFirstStyle };
    struct Case {
        Change change;
        bool closed;
        uint8_t flag;
    } cases[] = {
        { kNone, false, 1 },          { kNone, true, 1 },
        { kLastBase, false, 1 },      { kLastBase, true, 0 },
        { kLastElevation, false, 1 }, { kLastElevation, true, 1 },
        { kMiddleElevation, false, 0 }, { kLastStyle, false, 0 },
        { kLastStyle, true, 0 },      { kFirstStyle, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "change " << c.change << " closed " << c.closed);
        DesignObject* wall = Wall({ { 0, 0 }, { 100, 0 }, { 100, 100 } }, c.closed, 4.0f);
        for (ObjectSegment* s = wall->firstSegment; s; s = s->next) s->offsetsA[0] = 96.0f;
        ObjectSegment* last = wall->lastSegment;
        switch (c.change) {
        case kLastBase: last->offsetsA[0] = 120.0f; break;
        case kLastElevation: last->baseElevation = 12.0f; break;
        case kMiddleElevation: wall->firstSegment->next->baseElevation = 12.0f; break;
        case kLastStyle: last->segmentValue = 2; break;
        case kFirstStyle: wall->firstSegment->segmentValue = 1; break;
        default: break;
        }
        RebuildWall(wall);
        ASSERT_NE(OutlineOf(wall), nullptr);
        EXPECT_EQ(OutlineOf(wall)->faceFlag, c.flag);
    }
}

TEST_F(WallOutlineTest, ExteriorWallsGetAFootingBandTheFootingWidthWide)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 100, 0 } }, false, 6.0f, kSubkindExteriorWall);
    wall->alignment = 2;  // the band is centred on the path all the same
    RebuildWall(wall);
    DesignObject* band = wall->firstPart;
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->kind, kKindInternal113);
    EXPECT_EQ(band->contourCount, 1);
    EXPECT_EQ(band->subkind, 0);
    EXPECT_EQ(band->image, nullptr);
    EXPECT_EQ(band->penColor[0], 1234);
    EXPECT_EQ(band->next, nullptr);
    // 12 inches wide: 24 page units, 12 either side of the path.
    ExpectRing(Points(band), 0, { { 0, 12 }, { 100, 12 }, { 100, -12 }, { 0, -12 } }, 0.0f);
    EXPECT_EQ(floor_->firstObject, wall);
    EXPECT_EQ(wall->next, nullptr);

    // At a plan scale of 1:72 an inch is one page unit: the band is still
    // the footing width wide.
    gCurrentDesign->settings->planScaleRatio = 72.0f;
    RebuildWall(wall);
    ASSERT_NE(wall->firstPart, nullptr);
    ExpectRing(Points(wall->firstPart), 0, { { 0, 6 }, { 100, 6 }, { 100, -6 }, { 0, -6 } },
               0.0f);
    gCurrentDesign->settings->planScaleRatio = 36.0f;

    // Made interior, the band goes; exterior again, it comes back.
    wall->subkind = 0;
    RebuildWall(wall);
    EXPECT_EQ(wall->firstPart, nullptr);
    EXPECT_NE(wall->kindData, nullptr);
    wall->subkind = kSubkindExteriorWall;
    RebuildWall(wall);
    EXPECT_NE(wall->firstPart, nullptr);
}

TEST_F(WallOutlineTest, OnlyWallsAreRebuiltAndHiddenFloorsOnlyDirectly)
{
    RebuildWall(nullptr);
    DesignObject* line = MakeBlackObject(kKindOpenPolyline, 0);
    LinkPoint(line, 0, 0, 0);
    LinkPoint(line, 10, 0, 0);
    Place(line, floor_);
    RebuildWall(line);
    EXPECT_EQ(line->kindData, nullptr);
    EXPECT_EQ(line->firstPart, nullptr);

    FloorLayer* hidden = AddFloor("Hidden", 0);
    DesignObject* shown = Wall({ { 0, 0 }, { 100, 0 } }, false, 4.0f, kSubkindExteriorWall);
    DesignObject* unseen =
        Wall({ { 0, 0 }, { 100, 0 } }, false, 4.0f, kSubkindExteriorWall, hidden);
    RebuildAllWalls(gCurrentDesign->firstLayer);
    EXPECT_NE(shown->kindData, nullptr);
    EXPECT_NE(shown->firstPart, nullptr);
    EXPECT_EQ(unseen->kindData, nullptr);
    EXPECT_EQ(unseen->firstPart, nullptr);
    RebuildWall(unseen);
    ASSERT_NE(unseen->kindData, nullptr);

    // A thickness that is not a number builds no outline.
    shown->lineWidth = std::nanf("");
    RebuildWall(shown);
    EXPECT_EQ(shown->kindData, nullptr);
}

TEST_F(WallOutlineTest, AttachmentsAreNeverCopiedIntoTheOutline)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 } }, false, 4.0f);
    DesignObject* door = Attach(wall, wall->firstSegment, wall->lastSegment, 100, 60);
    RebuildWall(wall);
    ASSERT_NE(OutlineOf(wall), nullptr);
    EXPECT_EQ(OutlineOf(wall)->firstChild, nullptr);
    EXPECT_EQ(wall->firstChild, door);
    EXPECT_EQ(door->next, nullptr);
    EXPECT_EQ(door->owner, wall);
}

// ---- fitting ----------------------------------------------------------------

// Placed on a section of length L at offset c with width W: kept when
// W < L, c >= W/2 and c + W/2 <= L, else removed.
TEST_F(WallOutlineTest, AttachmentsStayOnTheirSectionOrAreRemoved)
{
    struct Case {
        float length, offset, width;
        bool kept;
    } cases[] = {
        { 100, 50, 60, true },   // inside
        { 60, 30, 60, false },   // a section exactly as long as the width
        { 100, 30, 60, true },   // touching the first point
        { 100, 70, 60, true },   // touching the second point
        { 100, 29, 60, false },  // over the first point
        { 100, 71, 60, false },  // over the second point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.offset << " " << c.width);
        // The section runs diagonally: 0.6 and 0.8 of its length in x and z.
        DesignObject* wall = Wall({ { 10, 20 }, { 10 + 0.6f * c.length, 20 + 0.8f * c.length } },
                                  false, 4.0f);
        DesignObject* door = Attach(wall, wall->firstSegment, wall->lastSegment, c.offset,
                                    c.width);
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        int16_t removed = FitWallAttachments(wall);
        EXPECT_EQ(removed, c.kept ? 0 : 1);
        EXPECT_EQ(answerer.Count(), c.kept ? 0u : 1u);
        if (!c.kept) {
            EXPECT_EQ(wall->firstChild, nullptr);
            continue;
        }
        ASSERT_EQ(wall->firstChild, door);
        DoorWindowType* record = (DoorWindowType*)door->kindData;
        EXPECT_FLOAT_EQ(record->centreOffset, c.offset);
        EXPECT_FLOAT_EQ(record->width, c.width);
        EXPECT_NEAR(record->endOffset, c.length - c.offset, 1e-3);
        auto points = Points(door);
        ASSERT_EQ(points.size(), 2u);
        float a = c.offset - c.width / 2, b = c.offset + c.width / 2;
        EXPECT_NEAR(points[0][0], 10 + 0.6f * a, 1e-3);
        EXPECT_NEAR(points[0][2], 20 + 0.8f * a, 1e-3);
        EXPECT_NEAR(points[1][0], 10 + 0.6f * b, 1e-3);
        EXPECT_NEAR(points[1][2], 20 + 0.8f * b, 1e-3);
        EXPECT_EQ(points[0][1], 0.0f);
        EXPECT_EQ(door->segmentCount, 2);
        EXPECT_NEAR(door->worldBox[kWorldMinX], 10 + 0.6f * a, 1e-3);
    }
}

TEST_F(WallOutlineTest, OneMessageForSeveralRemovedAndNoneForWallDimensions)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 100, 0 }, { 100, 300 } }, false, 4.0f);
    ObjectSegment* a = wall->firstSegment;
    ObjectSegment* b = a->next;
    ObjectSegment* c = b->next;
    Attach(wall, a, b, 50, 30, kKindWindow);
    Attach(wall, a, b, 80, 30, kKindWindow);
    DesignObject* kept = Attach(wall, b, c, 150, 30, kKindWindow);
    // The wall is shortened: both windows of its first section run over.
    b->point[0] = 60.0f;
    {
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        EXPECT_EQ(FitWallAttachments(wall), 2);
        ASSERT_EQ(answerer.Count(), 1u);
        EXPECT_EQ(answerer.Texts()[0],
                  "The wall is not long enough to fit all of the attachments, requiring one or "
                  "more windows, doors, or electrical/plumbing fixtures to be removed.");
    }
    EXPECT_EQ(wall->firstChild, kept);
    EXPECT_EQ(Children(wall), 1);

    // A wall dimension that no longer fits goes silently...
    Attach(wall, a, b, 55, 20, kKindWallHungComponent, kSubkindWallHungComponent);
    {
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        EXPECT_EQ(FitWallAttachments(wall), 0);
        EXPECT_EQ(answerer.Count(), 0u);
    }
    EXPECT_EQ(Children(wall), 1);
    // ...unless a door goes with it.
    Attach(wall, a, b, 55, 20, kKindWallHungComponent, kSubkindWallHungComponent);
    Attach(wall, a, b, 55, 20);
    {
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        EXPECT_EQ(FitWallAttachments(wall), 1);
        EXPECT_EQ(answerer.Count(), 1u);
    }
    EXPECT_EQ(Children(wall), 1);
}

TEST_F(WallOutlineTest, ThirdPointsHiddenFloorsAndShiftsAtAPoint)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 200, 0 } }, false, 4.0f);
    DesignObject* fixture = Attach(wall, wall->firstSegment, wall->lastSegment, 100, 40,
                                   kKindWallHungComponent);
    LinkPoint(fixture, 0, 0, 0);
    ((DoorWindowType*)fixture->kindData)->height = 10.0f;
    FitWallAttachments(wall);
    auto points = Points(fixture);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(fixture->segmentCount, 3);
    // Side flag 0: at the section's angle less a right angle (+z here).
    EXPECT_NEAR(points[2][0], 100, 1e-3);
    EXPECT_NEAR(points[2][2], 10, 1e-3);
    ((DoorWindowType*)fixture->kindData)->flipped = 1;
    FitWallAttachments(wall);
    EXPECT_NEAR(Points(fixture)[2][2], -10, 1e-3);

    // Shifting at the first section point moves the offset; at another
    // point nothing.
    ShiftAttachmentsAtPoint(wall, wall->lastSegment, 30.0f);
    EXPECT_FLOAT_EQ(((DoorWindowType*)fixture->kindData)->centreOffset, 100.0f);
    ShiftAttachmentsAtPoint(wall, wall->firstSegment, 30.0f);
    EXPECT_FLOAT_EQ(((DoorWindowType*)fixture->kindData)->centreOffset, 130.0f);
    ShiftAttachmentsAtPoint(nullptr, wall->firstSegment, 30.0f);
    ShiftAttachmentsAtPoint(wall, nullptr, 30.0f);
    EXPECT_FLOAT_EQ(((DoorWindowType*)fixture->kindData)->centreOffset, 130.0f);

    // A hidden floor's walls are not fitted by the whole-design pass.
    FloorLayer* hidden = AddFloor("Hidden", 0);
    DesignObject* unseen = Wall({ { 0, 0 }, { 100, 0 } }, false, 4.0f, 0, hidden);
    Attach(unseen, unseen->firstSegment, unseen->lastSegment, 90, 60);
    FitAllWallAttachments(gCurrentDesign->firstLayer);
    EXPECT_EQ(Children(unseen), 1);
    EXPECT_NEAR(Points(fixture)[0][0], 110, 1e-3);
}

}  // namespace
