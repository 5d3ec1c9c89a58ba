// Skylights and dormer cut-outs on a roof plane: the heights fitted to the
// face by piece kind, a misfit moved to the slope that holds it or freed
// with one message, overlapping design skylights, a side that names no
// face, the outline copies and a custom skylight's placed pieces.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "scene/scene.h"
#include "support/design_fixture.h"
#include "support/gui.h"
#include "support/model_chain.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::ChainKinds;
using testing_support::ChainObjects;

const char kRemovalMessage[] =
    "The roof is either not large enough to hold one or more of the attachments or at least "
    "one attachment was moved outisde of the roof reigon.";

// The gable plane of pitch 6 over 240 x 120 whose slopes meet over z = 60:
// the back slope (side 10) lies on y = z / 2 - 72, the front one (side 11)
// on y = -z / 2 - 12; both are 12 thick.
float BackSlope(float z)
{
    return z / 2 - 72;
}
float FrontSlope(float z)
{
    return -z / 2 - 12;
}

class RoofOpeningsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
        roof_ = MakeColouredObject(kKindRoof, 1);
        LinkPoint(roof_, 0, 0, 0);
        LinkPoint(roof_, 240, 0, 0);
        LinkPoint(roof_, 240, 0, 120);
        LinkPoint(roof_, 0, 0, 120);
        roof_->lineWidth = 6.0f;
        roof_->material = kRoofGable;
        Place(roof_, floor_);
    }
    void TearDown() override { DropDesign(); }

    // A rectangular attachment of the roof over x0..x1, z0..z1 at height 0
    // recorded on the side; skylights get their two outline copies.
    DesignObject* Attachment(int16_t kind, float x0, float z0, float x1, float z1, int32_t side,
                             int16_t style = kSkylightRectangular)
    {
        DesignObject* a = MakeBlackObject(kind, 1);
        LinkPoint(a, x0, 0, z0);
        LinkPoint(a, x1, 0, z0);
        LinkPoint(a, x1, 0, z1);
        LinkPoint(a, x0, 0, z1);
        a->floor = floor_;
        RoofOpeningType* record = (RoofOpeningType*)calloc(1, sizeof(RoofOpeningType));
        EXPECT_NE(record, nullptr);
        record->kind = kind;
        record->style = style;
        record->angle = 90.0f;
        record->sideCode = side;
        record->opening = a;
        a->kindData = record;
        LinkChild(roof_, a, true);
        if (kind == kKindSkylight && style != kSkylightCustom) {
            AddRoofOpeningOutline(a, 1);
            AddRoofOpeningOutline(a, 0);
        }
        UpdateObjectBounds(a);
        return a;
    }

    static RoofOpeningType* Record(DesignObject* a) { return (RoofOpeningType*)a->kindData; }

    std::vector<DesignObject*> Children() { return ChainObjects(roof_->firstChild); }

    // The points' heights against the slope's, less an offset.
    static void ExpectOnSlope(const DesignObject* o, float (*slope)(float), float offset)
    {
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
            EXPECT_NEAR(s->point[1], slope(s->point[2]) - offset, 1e-3)
                << "kind " << o->kind << " level " << o->subkind << " at z " << s->point[2];
    }

    FloorLayer* floor_ = nullptr;
    DesignObject* roof_ = nullptr;
};

// The worked heights: a skylight point at z = 100 on the back slope has the
// plane height -22 and goes to -10, its upper copy to -26, its lower to -8;
// a dormer cut-out lies 12 under the front slope; no message.
TEST_F(RoofOpeningsTest, AttachmentsOnTheirFacesTakeTheFacesHeights)
{
    DesignObject* skylight = Attachment(kKindSkylight, 100, 80, 140, 100, kRoofSideBack);
    DesignObject* dormer = Attachment(kKindDormerCutOut, 20, 10, 60, 40, kRoofSideFront);
    testing_support::BoxAnswerer boxes(IDOK);
    RebuildRoofPieces(roof_);
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_EQ(Children(), (std::vector<DesignObject*>{ skylight, dormer }));
    ExpectOnSlope(skylight, BackSlope, -12);
    ASSERT_EQ(ChainKinds(Record(skylight)->pieces), (std::vector<int>{ 900, 900 }));
    DesignObject* upper = Record(skylight)->pieces;
    DesignObject* lower = upper->next;
    ExpectOnSlope(upper, BackSlope, -12 + 16);
    ExpectOnSlope(lower, BackSlope, -12 - 2);
    // The worked point: the third of each outline lies at x 140, z 100.
    const DesignObject* outlines[] = { skylight, upper, lower };
    for (const DesignObject* o : outlines) {
        const ObjectSegment* third = o->firstSegment->next->next;
        ASSERT_EQ(third->point[2], 100.0f);
        EXPECT_NEAR(third->point[1], o == skylight ? -10.0f : o == upper ? -26.0f : -8.0f, 1e-4);
    }
    ExpectOnSlope(dormer, FrontSlope, -12);
    // The boxes follow the fitted points.
    EXPECT_NEAR(skylight->worldBox[kWorldMinY], BackSlope(80) + 12, 1e-3);
    EXPECT_NEAR(skylight->worldBox[kWorldMaxY], BackSlope(100) + 12, 1e-3);
}

TEST_F(RoofOpeningsTest, AMisfitMovesToTheSlopeThatHoldsIt)
{
    // Recorded on the front slope, lying on the back one.
    DesignObject* skylight = Attachment(kKindSkylight, 100, 80, 140, 110, kRoofSideFront);
    DesignObject* dormer = Attachment(kKindDormerCutOut, 20, 70, 60, 100, kRoofSideFront);
    testing_support::BoxAnswerer boxes(IDOK);
    RebuildRoofPieces(roof_);
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_EQ(Children(), (std::vector<DesignObject*>{ skylight, dormer }));
    EXPECT_EQ(Record(skylight)->sideCode, kRoofSideBack);
    EXPECT_EQ(Record(dormer)->sideCode, kRoofSideBack);
    ExpectOnSlope(skylight, BackSlope, -12);
    ExpectOnSlope(dormer, BackSlope, -12);
    EXPECT_EQ(FindRoofOpeningCut(skylight, roof_)->subkind, kRoofSideBack);
}

// A skylight across the ridge (on neither slope wholly) and a dormer
// cut-out beyond the plane are freed; one message over the program's frame
// covers both, and the roof's boxes are measured again.
TEST_F(RoofOpeningsTest, MisfitsWithoutAFaceAreFreedWithOneMessage)
{
    // A window standing in for the frame.
    HWND frame = CreateWindowExA(0, "STATIC", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(frame, nullptr);
    SetForegroundWindow(frame);
    SetActiveWindow(frame);
    HWND savedFrame = gFrameWindow;
    gFrameWindow = frame;
    DesignObject* across = Attachment(kKindSkylight, 100, 50, 140, 70, kRoofSideBack);
    DesignObject* stays = Attachment(kKindSkylight, 10, 80, 40, 100, kRoofSideBack);
    Attachment(kKindDormerCutOut, 300, 10, 340, 40, kRoofSideFront);
    (void)across;
    roof_->worldBox[kWorldMaxX] = 9999.0f;
    testing_support::BoxAnswerer boxes(IDOK);
    RebuildRoofPieces(roof_);
    ASSERT_EQ(boxes.Count(), 1u);
    const testing_support::ShownBox box = boxes.Boxes()[0];
    EXPECT_EQ(box.text, kRemovalMessage);
    EXPECT_EQ(box.caption, gCaption);
    EXPECT_EQ(box.owner, frame);
    gFrameWindow = savedFrame;
    DestroyWindow(frame);
    EXPECT_EQ(Children(), (std::vector<DesignObject*>{ stays }));
    EXPECT_EQ(stays->prev, nullptr);
    EXPECT_FLOAT_EQ(roof_->worldBox[kWorldMaxX], 240.0f);

    // Nothing more to remove: no message on the next rebuild.
    RebuildRoofPieces(roof_);
    EXPECT_EQ(boxes.Count(), 1u);
}

// Two design skylights overlapping on one face both stay (the refit leaves
// out every skylight of the design's identifier); the tools' lookup, which
// leaves none out, sees them. A skylight of the sheet overlapping one of
// the design does count, and the design's skylight goes.
TEST_F(RoofOpeningsTest, OverlapsCountOnlyAcrossIdentifiers)
{
    DesignObject* a = Attachment(kKindSkylight, 100, 80, 140, 110, kRoofSideBack);
    DesignObject* b = Attachment(kKindSkylight, 120, 90, 160, 115, kRoofSideBack);
    testing_support::BoxAnswerer boxes(IDOK);
    RebuildRoofPieces(roof_);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(Children(), (std::vector<DesignObject*>{ a, b }));
    HRGN region = ObjectOutlineRegion(a);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(OverlapsRoofSkylight(roof_, region, 0, 0));
    EXPECT_FALSE(OverlapsRoofSkylight(roof_, region, 1, 0));
    DeleteObject(region);

    b->identifier = -1;
    RebuildRoofPieces(roof_);
    EXPECT_EQ(boxes.Count(), 1u);
    // a meets b and goes; b then meets nothing left of the design.
    EXPECT_EQ(Children(), (std::vector<DesignObject*>{ b }));
}

// Recorded on a hip end the gable plane does not have: no region, so it is
// neither removed nor fitted.
TEST_F(RoofOpeningsTest, AnAttachmentOnAFaceThePlaneLacksStaysAsItIs)
{
    DesignObject* skylight = Attachment(kKindSkylight, 100, 80, 140, 110, kRoofSideStart);
    testing_support::BoxAnswerer boxes(IDOK);
    RebuildRoofPieces(roof_);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(Children(), (std::vector<DesignObject*>{ skylight }));
    EXPECT_EQ(FindRoofOpeningCut(skylight, roof_), nullptr);
    for (ObjectSegment* s = skylight->firstSegment; s; s = s->next) EXPECT_EQ(s->point[1], 0.0f);
    // Neither without pieces nor without a record.
    EXPECT_EQ(FitRoofAttachment(skylight, nullptr), 0);
    DesignObject* bare = MakeBlackObject(kKindSkylight, 1);
    Place(bare, nullptr);
    EXPECT_EQ(FindRoofOpeningCut(bare, roof_), nullptr);
    EXPECT_EQ(FitRoofAttachment(bare, roof_), 0);
}

TEST_F(RoofOpeningsTest, OutlineCopiesFollowTheSkylightsPointsByLevel)
{
    DesignObject* skylight = Attachment(kKindSkylight, 100, 80, 140, 110, kRoofSideBack);
    const std::vector<DesignObject*> copies = ChainObjects(Record(skylight)->pieces);
    ASSERT_EQ(copies.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        const DesignObject* c = copies[i];
        EXPECT_EQ(c->kind, 900);
        EXPECT_EQ(c->subkind, i == 0 ? 1 : 0);
        EXPECT_EQ(c->closed, 1);
        EXPECT_EQ(c->floor, floor_);
        EXPECT_EQ(c->penColor[0], 0xFFFF);
        EXPECT_EQ(c->fillColor[2], 0xFFFF);
        EXPECT_EQ(c->lineWidth, 1.0f);
        EXPECT_EQ(c->lineStyle, 6);
        const ObjectSegment* s = skylight->firstSegment;
        for (const ObjectSegment* p = c->firstSegment; p; p = p->next, s = s->next) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(p->point[0], s->point[0]);
            EXPECT_EQ(p->point[1], s->point[1] + (i == 0 ? -16.0f : 2.0f));
            EXPECT_EQ(p->point[2], s->point[2]);
        }
        EXPECT_EQ(s, nullptr);
    }
    // Without a record nothing is added.
    DesignObject* bare = MakeBlackObject(kKindSkylight, 1);
    Place(bare, nullptr);
    AddRoofOpeningOutline(bare, 1);
    EXPECT_EQ(bare->kindData, nullptr);
}

class CustomSkylightTest : public RoofOpeningsTest {
protected:
    // A plan-laid piece of the component over the points (x, z) at y 0.
    DesignObject* Source(int16_t kind, std::initializer_list<std::pair<float, float>> points)
    {
        DesignObject* o = MakeBlackObject(kind, 1);
        for (auto [x, z] : points) LinkPoint(o, x, 0, z);
        UpdateObjectBounds(o);
        return o;
    }

    // The custom skylight with a triangular outline 10 x 10, a frame of the
    // same triangle 1 wide and a glass pane 2 thick, 40 wide and 20 long.
    DesignObject* Custom(float angle, uint8_t mirrorX)
    {
        DesignObject* s = Attachment(kKindSkylight, 0, 0, 1, 1, kRoofSideBack, kSkylightCustom);
        RoofOpeningType* r = Record(s);
        r->width = 40.0f;
        r->length = 20.0f;
        r->angle = angle;
        r->mirrorX = mirrorX;
        r->outlineSources = Source(61, { { 0, 0 }, { 10, 0 }, { 0, 10 } });
        r->frameSources = Source(19, { { 0, 0 }, { 10, 0 }, { 0, 10 } });
        r->frameSources->lineWidth = 1.0f;
        r->glassSources = Source(128, { { 1, 1 }, { 8, 1 }, { 8, 2 }, { 1, 2 } });
        r->glassSources->dims[3] = 2.0f;
        s->material = 2218;
        s->percent[8] = 70;
        s->percent[9] = 80;
        const uint16_t fill[3] = { 11, 12, 13 };
        memcpy(s->fillColor, fill, sizeof fill);
        return s;
    }
};

// Scale 4 by 2 about the outline's middle, placed at (120, 90): the
// outline over x 100..140, z 80..100, its copies, the frame's band and the
// glass with the frame's finish; turned by the angle less 90 and mirrored
// about the centre.
TEST_F(CustomSkylightTest, ThePiecesArePlacedScaledTurnedAndMirrored)
{
    struct Case {
        const char* name;
        float angle;
        uint8_t mirrorX;
        float first[2];   // the outline's first point (x, z)
        float box[4];     // min x, min z, max x, max z of the placed outline
    };
    const Case cases[] = {
        { "unturned", 90.0f, 0, { 100, 80 }, { 100, 80, 140, 100 } },
        { "mirrored in x", 90.0f, 1, { 140, 80 }, { 100, 80, 140, 100 } },
        // A quarter turn counterclockwise on the screen about (120, 90).
        { "turned", 180.0f, 0, { 110, 110 }, { 110, 70, 130, 110 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* s = Custom(c.angle, c.mirrorX);
        BuildRoofOpeningPieces(s, 120.0f, 90.0f, c.angle);
        RoofOpeningType* r = Record(s);
        ASSERT_EQ(ChainKinds(r->pieces), (std::vector<int>{ 61, 900, 900, 19, 128 }));
        const std::vector<DesignObject*> p = ChainObjects(r->pieces);
        EXPECT_NEAR(p[0]->firstSegment->point[0], c.first[0], 1e-3);
        EXPECT_NEAR(p[0]->firstSegment->point[2], c.first[1], 1e-3);
        float view[4], world[6];
        RoofOpeningExtent(s, view, world);
        EXPECT_NEAR(world[kWorldMinX], c.box[0], 1e-3);
        EXPECT_NEAR(world[kWorldMinZ], c.box[1], 1e-3);
        EXPECT_NEAR(world[kWorldMaxX], c.box[2], 1e-3);
        EXPECT_NEAR(world[kWorldMaxZ], c.box[3], 1e-3);
        // The copies: level 1 at the piece, level 0 12 below it.
        EXPECT_EQ(p[1]->subkind, 1);
        EXPECT_EQ(p[2]->subkind, 0);
        EXPECT_EQ(p[1]->firstSegment->point[1], 0.0f);
        EXPECT_EQ(p[2]->firstSegment->point[1], 12.0f);
        // The frame became a band round the triangle (both sides of its
        // closed path, each closed again), reaching beyond the outline.
        EXPECT_EQ(testing_support::OutlinePoints(p[3]).size(), 8u);
        EXPECT_LT(p[3]->worldBox[kWorldMinX], world[kWorldMinX] - 0.5f);
        EXPECT_GT(p[3]->worldBox[kWorldMaxZ], world[kWorldMaxZ] + 0.5f);
        // The glass's second half lies its thickness lower.
        const std::vector<testing_support::ExpectedPoint> glass =
            testing_support::OutlinePoints(p[4]);
        ASSERT_EQ(glass.size(), 4u);
        EXPECT_EQ(glass[0].y, 0.0f);
        EXPECT_EQ(glass[3].y, 2.0f);
        for (const DesignObject* piece : { p[3], p[4] })
            for (const ObjectSegment* v = piece->firstSegment; v; v = v->next) {
                EXPECT_EQ(v->materialA, 2218);
                EXPECT_EQ(v->materialB, 2218);
                EXPECT_EQ(v->percentA[0], 70);
                EXPECT_EQ(v->percentB[1], 80);
                EXPECT_EQ(v->colorA[2], 13);
            }
        // Built again, the old pieces go.
        BuildRoofOpeningPieces(s, 120.0f, 90.0f, c.angle);
        EXPECT_EQ(ChainObjects(r->pieces).size(), 5u);
        FreeDesignObject(UnlinkObject(s));
    }
}

TEST_F(CustomSkylightTest, TheRefitPutsEachPieceKindAtItsHeight)
{
    DesignObject* s = Custom(90.0f, 0);
    BuildRoofOpeningPieces(s, 120.0f, 90.0f, 90.0f);
    RebuildRoofPieces(roof_);
    ASSERT_EQ(Children(), (std::vector<DesignObject*>{ s }));
    const std::vector<DesignObject*> p = ChainObjects(Record(s)->pieces);
    ASSERT_EQ(p.size(), 5u);
    ExpectOnSlope(p[0], BackSlope, -12);
    ExpectOnSlope(p[1], BackSlope, -12 + 16);
    ExpectOnSlope(p[2], BackSlope, -12 - 2);
    ExpectOnSlope(p[3], BackSlope, -12 + 6);
    int i = 0;
    for (const ObjectSegment* v = p[4]->firstSegment; v; v = v->next, i++)
        EXPECT_NEAR(v->point[1], BackSlope(v->point[2]) + 6 + (i < 2 ? -1.0f : 1.0f), 1e-3);
    // Its boxes are those of its placed outline.
    EXPECT_NEAR(s->worldBox[kWorldMinX], 100.0f, 1e-3);
    EXPECT_NEAR(s->worldBox[kWorldMaxZ], 100.0f, 1e-3);

    // Moved across the ridge it fits neither slope and goes.
    BuildRoofOpeningPieces(s, 120.0f, 60.0f, 90.0f);
    testing_support::BoxAnswerer boxes(IDOK);
    RebuildRoofPieces(roof_);
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(roof_->firstChild, nullptr);
}

TEST_F(CustomSkylightTest, WithoutOutlineSourcesTheGeneratedPiecesStay)
{
    DesignObject* s = Custom(90.0f, 0);
    BuildRoofOpeningPieces(s, 120.0f, 90.0f, 90.0f);
    DesignObject* first = Record(s)->pieces;
    FreeDetachedList(Record(s)->outlineSources);
    Record(s)->outlineSources = nullptr;
    BuildRoofOpeningPieces(s, 50.0f, 50.0f, 90.0f);
    EXPECT_EQ(Record(s)->pieces, first);
    EXPECT_EQ(ChainObjects(first).size(), 5u);
}

TEST_F(RoofOpeningsTest, TheRectangleOfABox)
{
    DesignObject* o = MakeBlackObject(kKindSkylight, 1);
    Place(o, nullptr);
    LinkPoint(o, 1, 2, 3);
    float box[6];
    SetEmptyBox3D(box);
    box[kWorldMinX] = 10;
    box[kWorldMinZ] = 20;
    box[kWorldMaxX] = 50;
    box[kWorldMaxZ] = 80;
    SetRoofOpeningRectPoints(o, box);
    const std::vector<testing_support::ExpectedPoint> points = testing_support::OutlinePoints(o);
    const float want[4][2] = { { 10, 20 }, { 50, 20 }, { 50, 80 }, { 10, 80 } };
    ASSERT_EQ(points.size(), 4u);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(points[i].x, want[i][0]);
        EXPECT_EQ(points[i].y, 0.0f);
        EXPECT_EQ(points[i].z, want[i][1]);
    }
}

}  // namespace
