// The skylight, custom skylight and dormer cut-out tools driven through
// their phases on a gable roof plane and on a freehand roof: the outline of
// each shape, the face the attachment lands on and the heights fitted to
// it, the refusals and their messages; rebuilding a skylight from its
// record, refitting custom skylights, the finish of their frames and glass.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "input/cad_shape_fixture.h"
#include "input/input.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/settings.h"
#include "support/component_library.h"
#include "support/design_fixture.h"
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/model_chain.h"
#include "support/testing.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::BoxAnswerer;
using testing_support::ChainKinds;
using testing_support::ChainObjects;

const char kNoRoomMessage[] =
    "The skylight was either not placed on a roof, overlaps another skylight, or there is not "
    "enough space for it on the roof.";
const char kOffRoofMessage[] = "A dormer cutout must be drawn within a roof object.";
const char kAcrossMessage[] = "The dormer cutout must reside completely within a single roof object.";
const float kPi = 3.14159265f;

std::vector<std::pair<float, float>> PlanOf(const DesignObject* o)
{
    std::vector<std::pair<float, float>> out;
    for (const ObjectSegment* s = o ? o->firstSegment : nullptr; s; s = s->next)
        out.push_back({ s->point[0], s->point[2] });
    return out;
}

std::vector<std::pair<float, float>> PlanOf(const SkylightOutline& outline)
{
    std::vector<std::pair<float, float>> out;
    for (int32_t i = 0; i < outline.count; i++)
        out.push_back({ outline.points[i][0], outline.points[i][1] });
    return out;
}

::testing::AssertionResult SamePlan(const std::vector<std::pair<float, float>>& got,
                                    const std::vector<std::pair<float, float>>& want,
                                    float tolerance = 0.01f)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " points, not " << want.size();
    for (size_t i = 0; i < want.size(); i++)
        if (std::fabs(got[i].first - want[i].first) > tolerance
            || std::fabs(got[i].second - want[i].second) > tolerance)
            return ::testing::AssertionFailure()
                << "point " << i << " at (" << got[i].first << ", " << got[i].second
                << "), not (" << want[i].first << ", " << want[i].second << ")";
    return ::testing::AssertionSuccess();
}

// Every point of the object `offset` below (plus: lower) the height the
// function gives at its plan point.
::testing::AssertionResult OnHeights(const DesignObject* o,
                                     const std::function<float(float, float)>& height,
                                     float offset, float tolerance = 0.01f)
{
    if (!o || !o->firstSegment) return ::testing::AssertionFailure() << "no points";
    for (const ObjectSegment* s = o->firstSegment; s; s = s->next) {
        const float want = height(s->point[0], s->point[2]) + offset;
        if (std::fabs(s->point[1] - want) > tolerance)
            return ::testing::AssertionFailure()
                << "kind " << o->kind << ": y " << s->point[1] << " at (" << s->point[0] << ", "
                << s->point[2] << "), not " << want;
    }
    return ::testing::AssertionSuccess();
}

RoofOpeningType* RecordOf(const DesignObject* attachment)
{
    return (RoofOpeningType*)attachment->kindData;
}

// A gable roof plane of pitch 6 over x 0..480, z 0..480 (ridge along x at
// z 240) and a freehand roof of pitch 6 over x 600..900, z 0..300 falling
// toward +x, both on the working floor. On the plane the back slope (side
// 10, z 240..480) has its top face on y = z / 2 - 252 and the front slope
// (side 11) on y = -12 - z / 2; an attachment lies 12 below (on the
// underside), a custom skylight's frames 6 below.
class SkylightToolsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
        plane_ = RoofPlane(0, 0, 480, 480);
        freehand_ = FreehandRoof(600, 0, 900, 300);
        ASSERT_TRUE(plane_ && freehand_);
        ASSERT_NE(freehand_->firstPart, nullptr);
    }
    void TearDown() override
    {
        library_.reset();
        DropDesign();
    }

    DesignObject* RoofPlane(float x0, float z0, float x1, float z1)
    {
        DesignObject* roof = MakeColouredObject(kKindRoof, 1);
        if (!roof) return nullptr;
        for (auto [x, z] : { std::pair{ x0, z0 }, { x1, z0 }, { x1, z1 }, { x0, z1 } })
            LinkPoint(roof, x, 0, z);
        roof->lineWidth = 6.0f;
        roof->material = kRoofGable;
        Place(roof, floor_);
        RebuildRoofPieces(roof);
        return roof;
    }

    DesignObject* FreehandRoof(float x0, float z0, float x1, float z1)
    {
        DesignObject* roof = MakeColouredObject(kKindClosedPolygon, 1);
        if (!roof) return nullptr;
        for (auto [x, z] : { std::pair{ x0, z0 }, { x1, z0 }, { x1, z1 }, { x0, z1 } })
            LinkPoint(roof, x, 0, z);
        Place(roof, floor_);
        MakeFreehandRoof(roof, 96.0f, 0.0f);
        roof->lineWidth = 6.0f;
        RebuildFreehandRoof(roof);
        return roof;
    }

    static float BackSlope(float, float z) { return z / 2 - 252; }
    static float FrontSlope(float, float z) { return -12 - z / 2; }
    // The freehand roof's underside (its surface's lower contour): a
    // straight fall toward +x through its first two lower points.
    float FreehandUnderside(float x, float) const
    {
        const ObjectSegment* a = freehand_->firstPart->firstSegment;
        const ObjectSegment* b = a->next;
        return a->point[1] + (x - a->point[0]) * (b->point[1] - a->point[1])
                                 / (b->point[0] - a->point[0]);
    }
    std::function<float(float, float)> Back() const { return BackSlope; }
    std::function<float(float, float)> Freehand() const
    {
        return [this](float x, float z) { return FreehandUnderside(x, z); };
    }

    // A whole gesture of a tool at one point, as the dispatcher calls it.
    static void Click(void (*tool)(int, int, float, float, float, int16_t), float x, float z)
    {
        gAnchorPoint[0] = gReleasePoint[0] = x;
        gAnchorPoint[1] = gReleasePoint[1] = 0.0f;
        gAnchorPoint[2] = gReleasePoint[2] = z;
        for (int16_t phase : { 1, 2, 3 }) tool((int)x, (int)z, x, 0.0f, z, phase);
    }

    int ObjectsOnFloor() const
    {
        int n = 0;
        for (DesignObject* o = floor_->firstObject; o; o = o->next) n++;
        return n;
    }

    static DesignObject* LastChild(DesignObject* roof)
    {
        DesignObject* last = roof->firstChild;
        while (last && last->next) last = last->next;
        return last;
    }

    // The skylight a tool's click added to the roof, or null (a failure)
    // when none was added.
    DesignObject* ClickSkylight(void (*tool)(int, int, float, float, float, int16_t),
                                DesignObject* roof, float x, float z)
    {
        const size_t before = ChainObjects(roof->firstChild).size();
        const int onFloor = ObjectsOnFloor();
        Click(tool, x, z);
        EXPECT_EQ(ObjectsOnFloor(), onFloor);   // an attachment is on no floor list
        const std::vector<DesignObject*> children = ChainObjects(roof->firstChild);
        if (children.size() != before + 1) {
            ADD_FAILURE() << "no skylight added";
            return nullptr;
        }
        return children.back();
    }

    // A component file of a custom skylight, drawn in elevation (x, y): an
    // outline 30 by 20 centred on x, a frame along its left side and a
    // glass pane 2 thick; chosen in the library pane (mode custom windows).
    void ChooseSkylightComponent(bool withOutline = true)
    {
        std::vector<DesignObject*> objects;
        auto shape = [&](int16_t kind, uint8_t closed,
                         std::vector<std::pair<float, float>> points) {
            DesignObject* o = MakeBlackObject(kind, closed);
            for (auto [x, y] : points) LinkPoint(o, x, y, 0);
            objects.push_back(o);
            return o;
        };
        if (withOutline) shape(61, 1, { { -15, 0 }, { 15, 0 }, { 15, -20 }, { -15, -20 } });
        shape(19, 0, { { -15, 0 }, { -15, -20 } });
        shape(128, 1, { { -14, -1 }, { 14, -1 }, { 14, -19 }, { -14, -19 } })->dims[3] = 2.0f;
        const std::string path = dir_.file(withOutline ? "skylight.tcd" : "frameonly.tcd");
        ASSERT_TRUE(testing_support::WriteComponentFile(path, objects));
        if (!library_) library_.reset(new testing_support::StandInLibraryPane);
        const int32_t position = (int32_t)library_->size() + 1;
        ASSERT_TRUE(library_->AddEntry(position, path));
        gSelectedWindowItem = position;
        gLibraryMode = kLibraryModeCustomWindows;
    }

    // The generated pieces of a custom skylight placed on a face whose
    // underside height the function gives: the outline piece there, its
    // copies 4 above the top face and 2 below the underside, the frame and
    // the glass 6 below the top face (the glass's two faces 1 above and
    // below that).
    static void ExpectCustomPiecesOn(DesignObject* skylight,
                                     const std::function<float(float, float)>& underside)
    {
        RoofOpeningType* record = RecordOf(skylight);
        ASSERT_EQ(ChainKinds(record->pieces), (std::vector<int>{ 61, 900, 900, 19, 128 }));
        std::vector<DesignObject*> pieces = ChainObjects(record->pieces);
        EXPECT_TRUE(OnHeights(pieces[0], underside, 0));
        EXPECT_EQ(pieces[1]->subkind, 1);
        EXPECT_TRUE(OnHeights(pieces[1], underside, -16));
        EXPECT_EQ(pieces[2]->subkind, 0);
        EXPECT_TRUE(OnHeights(pieces[2], underside, 2));
        EXPECT_TRUE(OnHeights(pieces[3], underside, -6));
        int i = 0;
        for (ObjectSegment* s = pieces[4]->firstSegment; s; s = s->next, i++)
            EXPECT_NEAR(s->point[1], underside(s->point[0], s->point[2]) - 6 + (i < 2 ? -1 : 1),
                        0.01f)
                << "glass point " << i;
    }

    FloorLayer* floor_ = nullptr;
    DesignObject* plane_ = nullptr;
    DesignObject* freehand_ = nullptr;
    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::StandInLibraryPane> library_;
};

// The default 36 by 56 (inches) at the plan scale 1:36 is 72 by 112; the
// octagon and the circle have half the width as their radius, their first
// points at 45 and at 180 degrees; a record's sizes take the place of the
// defaults.
TEST_F(SkylightToolsTest, TheThreeOutlinesAroundAPoint)
{
    EXPECT_TRUE(SamePlan(PlanOf(RectSkylightOutline(nullptr, 100, 200)),
                         { { 64, 144 }, { 136, 144 }, { 136, 256 }, { 64, 256 } }));
    RoofOpeningType record = {};
    record.width = 20.0f;
    record.length = 40.0f;
    EXPECT_TRUE(SamePlan(PlanOf(RectSkylightOutline(&record, 100, 200)),
                         { { 90, 180 }, { 110, 180 }, { 110, 220 }, { 90, 220 } }));

    const float d = 36.0f * std::sqrt(0.5f);
    const SkylightOutline octagon = OctagonSkylightOutline(nullptr, 100, 200);
    ASSERT_EQ(octagon.count, 8);
    EXPECT_TRUE(SamePlan({ PlanOf(octagon)[0], PlanOf(octagon)[1], PlanOf(octagon)[7] },
                         { { 100 + d, 200 - d }, { 100, 164 }, { 136, 200 } }));

    const SkylightOutline circle = CircleSkylightOutline(&record, 100, 200);
    ASSERT_EQ(circle.count, 36);
    const auto c = PlanOf(circle);
    EXPECT_TRUE(SamePlan({ c[0], c[9], c[18], c[27] },
                         { { 90, 200 }, { 100, 190 }, { 110, 200 }, { 100, 210 } }));
    for (const auto& [x, z] : c) EXPECT_NEAR(std::hypot(x - 100, z - 200), 10.0f, 1e-3f);

    EXPECT_TRUE(SamePlan(PlanOf(SkylightOutlineOfStyle(kSkylightOctagonal, &record, 0, 0)),
                         PlanOf(OctagonSkylightOutline(&record, 0, 0))));
    EXPECT_EQ(SkylightOutlineOfStyle(kSkylightCircular, &record, 0, 0).count, 36);
    EXPECT_EQ(SkylightOutlineOfStyle(kSkylightCustom, &record, 0, 0).count, 4);
}

// The roof under a point: the plane's slope by its side, the freehand roof
// with its surface, none off both; a later roof over the same place wins.
TEST_F(SkylightToolsTest, TheRoofAtAPointIsTheLastThatHoldsIt)
{
    DesignObject* face = nullptr;
    EXPECT_EQ(FindRoofAtPoint(240, 360, &face), plane_);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->kind, kKindRoofPlaneA);
    EXPECT_EQ(face->subkind, kRoofSideBack);
    EXPECT_EQ(FindRoofAtPoint(240, 100, &face), plane_);
    EXPECT_EQ(face->subkind, kRoofSideFront);
    EXPECT_EQ(FindRoofAtPoint(750, 150, &face), freehand_);
    EXPECT_EQ(face, freehand_->firstPart);
    EXPECT_EQ(FindRoofAtPoint(550, 150, &face), nullptr);
    EXPECT_EQ(face, nullptr);

    const SkylightOutline across = RectSkylightOutline(nullptr, 240, 240);
    EXPECT_EQ(FindRoofUnderOutline(across.points, across.count, &face), nullptr);
    const SkylightOutline back = RectSkylightOutline(nullptr, 240, 360);
    EXPECT_EQ(FindRoofUnderOutline(back.points, back.count, &face), plane_);
    EXPECT_EQ(face->subkind, kRoofSideBack);

    DesignObject* over = RoofPlane(200, 300, 300, 400);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(FindRoofAtPoint(240, 360, &face), over);
    EXPECT_EQ(face->image, over);
    // Roofs of other floors are not looked at.
    design_->workingFloor = AddFloor(kSecondFloorName);
    EXPECT_EQ(FindRoofAtPoint(240, 360, &face), nullptr);
    design_->workingFloor = floor_;
}

// Each shape of the design's defaults placed by a click on the plane's back
// slope and on the freehand roof: a skylight child of the roof (on no floor
// list) with the outline of its shape around the release point, fitted to
// the face under it, its two outline copies above and below, its record
// and finish. Presses and drag steps make nothing.
TEST_F(SkylightToolsTest, EachShapeLandsOnTheFaceUnderTheRelease)
{
    struct Roof {
        DesignObject* roof;
        float z;
        float xs[3];
        int32_t side;
        std::function<float(float, float)> underside;
    };
    const Roof roofs[] = {
        { plane_, 360, { 100, 240, 380 }, kRoofSideBack,
          [](float x, float z) { return BackSlope(x, z) + 12; } },
        { freehand_, 150, { 660, 750, 840 }, 0, Freehand() },
    };
    const std::pair<int16_t, int32_t> shapes[] = { { kSkylightRectangular, 4 },
                                                   { kSkylightOctagonal, 8 },
                                                   { kSkylightCircular, 36 } };
    BoxAnswerer boxes(IDOK);
    for (const Roof& r : roofs) {
        for (int i = 0; i < 3; i++) {
            const auto [style, points] = shapes[i];
            SCOPED_TRACE(testing::Message() << "style " << style << " on kind " << r.roof->kind);
            settings_->skylightStyle = style;
            const float x = r.xs[i];
            const DesignObject* last = LastChild(r.roof);
            for (int16_t phase : { 1, 2 }) SkylightToolHandler(0, 0, x, 0, r.z, phase);
            EXPECT_EQ(LastChild(r.roof), last);
            DesignObject* skylight = ClickSkylight(SkylightToolHandler, r.roof, x, r.z);
            ASSERT_NE(skylight, nullptr);
            EXPECT_EQ(skylight->kind, kKindSkylight);
            EXPECT_EQ(skylight->owner, r.roof);
            EXPECT_EQ(skylight->floor, floor_);
            EXPECT_EQ(skylight->identifier, 0);
            EXPECT_EQ(skylight->planMask, kPlanRoofing);
            EXPECT_EQ(skylight->material, 2218);
            EXPECT_EQ(skylight->percent[8], 100);
            EXPECT_EQ(skylight->fillColor[0], 0xFFFF);
            EXPECT_EQ(0, memcmp(skylight->penColor, settings_->doorColor, 6));
            EXPECT_EQ(skylight->segmentCount, points);
            EXPECT_TRUE(SamePlan(PlanOf(skylight),
                                 PlanOf(SkylightOutlineOfStyle(style, nullptr, x, r.z))));
            EXPECT_TRUE(OnHeights(skylight, r.underside, 0));
            EXPECT_NEAR(skylight->worldBox[kWorldMinX], x - 36, 0.01f);

            RoofOpeningType* record = RecordOf(skylight);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->kind, kKindSkylight);
            EXPECT_EQ(record->style, style);
            EXPECT_EQ(record->width, 72.0f);
            EXPECT_EQ(record->length, 112.0f);
            EXPECT_EQ(record->thirdSize, 6.0f);
            EXPECT_EQ(record->angle, 90.0f);
            EXPECT_EQ(record->sideCode, r.side);
            EXPECT_EQ(record->opening, skylight);
            EXPECT_EQ(record->finishAMaterial, 0);
            EXPECT_EQ(record->finishAValues[2], 28784);
            EXPECT_EQ(record->finishBMaterial, 2218);
            EXPECT_EQ(record->finishBValues[4], -1);
            ASSERT_EQ(ChainKinds(record->pieces), (std::vector<int>{ 900, 900 }));
            EXPECT_TRUE(OnHeights(record->pieces, r.underside, -16));
            EXPECT_TRUE(OnHeights(record->pieces->next, r.underside, 2));
        }
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

// Refused with the one message: off every roof, across the ridge, over the
// plane's edge, and over a skylight already there (the tool's lookup sees
// every skylight); a circle of the same place but narrower fits beside it.
TEST_F(SkylightToolsTest, AClickWhereNoFaceHoldsTheSkylightIsRefused)
{
    settings_->skylightStyle = kSkylightRectangular;
    ASSERT_NE(ClickSkylight(SkylightToolHandler, plane_, 240, 360), nullptr);
    const std::vector<DesignObject*> before = ChainObjects(plane_->firstChild);
    const std::vector<DesignObject*> freehandBefore = ChainObjects(freehand_->firstChild);
    const std::pair<float, float> refused[] = {
        { 550, 150 },    // between the roofs
        { 1200, 1200 },  // off both
        { 240, 240 },    // across the ridge
        { 20, 360 },     // over the plane's edge
        { 870, 150 },    // over the freehand roof's edge
        { 260, 380 },    // over the skylight
    };
    BoxAnswerer boxes(IDOK);
    for (const auto& [x, z] : refused) {
        SCOPED_TRACE(testing::Message() << "at " << x << ", " << z);
        const size_t shown = boxes.Count();
        Click(SkylightToolHandler, x, z);
        ASSERT_EQ(boxes.Count(), shown + 1);
        EXPECT_EQ(boxes.Texts().back(), kNoRoomMessage);
        EXPECT_EQ(boxes.Boxes().back().caption, gCaption);
    }
    EXPECT_EQ(ChainObjects(plane_->firstChild), before);
    EXPECT_EQ(ChainObjects(freehand_->firstChild), freehandBefore);
    settings_->skylightValues[0] = settings_->skylightValues[1] = 10.0f;
    settings_->skylightStyle = kSkylightCircular;
    EXPECT_NE(ClickSkylight(SkylightToolHandler, plane_, 300, 360), nullptr);
}

// The custom skylight tool places the chosen component scaled to the
// design's skylight size about the release: its points the rectangle of
// the placed outline, its pieces fitted to the face under it.
TEST_F(SkylightToolsTest, ACustomSkylightTakesTheComponentOntoTheFace)
{
    ASSERT_NO_FATAL_FAILURE(ChooseSkylightComponent());
    BoxAnswerer boxes(IDOK);
    DesignObject* skylight = ClickSkylight(CustomSkylightToolHandler, plane_, 240, 360);
    ASSERT_NE(skylight, nullptr);
    RoofOpeningType* record = RecordOf(skylight);
    EXPECT_EQ(record->style, kSkylightCustom);
    EXPECT_EQ(record->sideCode, kRoofSideBack);
    EXPECT_EQ(skylight->owner, plane_);
    EXPECT_TRUE(SamePlan(PlanOf(skylight), { { 204, 304 }, { 276, 304 }, { 276, 416 }, { 204, 416 } }));
    EXPECT_EQ(record->pieces->worldBox[kWorldMaxX], skylight->worldBox[kWorldMaxX]);
    auto underside = [](float x, float z) { return BackSlope(x, z) + 12; };
    ExpectCustomPiecesOn(skylight, underside);
    EXPECT_NEAR(skylight->worldBox[kWorldMinZ], 304.0f, 0.01f);
    EXPECT_NEAR(skylight->worldBox[kWorldMaxY], underside(0, 416), 0.01f);
    // The frame and glass take the skylight's finish.
    for (DesignObject* piece = record->pieces; piece; piece = piece->next)
        if (piece->kind == 19 || piece->kind == 128) {
            EXPECT_EQ(piece->firstSegment->materialA, 2218);
            EXPECT_EQ(piece->firstSegment->colorB[0], -1);
        }

    DesignObject* onFreehand = ClickSkylight(CustomSkylightToolHandler, freehand_, 750, 150);
    ASSERT_NE(onFreehand, nullptr);
    EXPECT_EQ(RecordOf(onFreehand)->sideCode, 0);
    ExpectCustomPiecesOn(onFreehand, Freehand());
    EXPECT_EQ(boxes.Count(), 0u);

    // Off the roofs: refused and freed; a component without an outline
    // places nothing and says nothing.
    Click(CustomSkylightToolHandler, 550, 150);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Texts()[0], kNoRoomMessage);
    ASSERT_NO_FATAL_FAILURE(ChooseSkylightComponent(false));
    const size_t children = ChainObjects(plane_->firstChild).size();
    Click(CustomSkylightToolHandler, 240, 100);
    EXPECT_EQ(ChainObjects(plane_->firstChild).size(), children);
    EXPECT_EQ(boxes.Count(), 1u);
}

// A mirrored custom skylight: its pieces mirrored about the placement
// centre, each of them whole, and left unselected.
TEST_F(SkylightToolsTest, MirrorFlagsTurnEveryPieceOver)
{
    ASSERT_NO_FATAL_FAILURE(ChooseSkylightComponent());
    DesignObject* skylight = ClickSkylight(CustomSkylightToolHandler, plane_, 240, 360);
    ASSERT_NE(skylight, nullptr);
    RoofOpeningType* record = RecordOf(skylight);
    const DesignObject* frame = ChainObjects(record->pieces)[3];
    const auto straight = PlanOf(frame);
    record->mirrorX = 1;
    BuildRoofOpeningPieces(skylight, 240, 360, 90);
    frame = ChainObjects(record->pieces)[3];
    const auto mirrored = PlanOf(frame);
    ASSERT_EQ(mirrored.size(), straight.size());
    for (size_t i = 0; i < straight.size(); i++) {
        EXPECT_NEAR(mirrored[i].first, 480 - straight[i].first, 0.01f);
        EXPECT_NEAR(mirrored[i].second, straight[i].second, 0.01f);
    }
    for (DesignObject* piece = record->pieces; piece; piece = piece->next)
        EXPECT_FALSE(IsAnySegmentSelected(piece));

    // The list operation in the other direction: z about the centre's z.
    gMirrorCentre[0] = 0.0f;
    gMirrorCentre[1] = 100.0f;
    ApplyKindOpToList(record->pieces, 0);
    EXPECT_NEAR(ChainObjects(record->pieces)[3]->firstSegment->point[2],
                200.0f - mirrored[0].second, 0.01f);
}

// Rebuilding a standard skylight from its record about the centre of its
// selected box: the new size and angle on the face, its two outline copies
// (and nothing else) again, selected. Not selected, it stays where it was.
TEST_F(SkylightToolsTest, RebuildingAStandardSkylightFollowsItsRecord)
{
    settings_->skylightStyle = kSkylightRectangular;
    DesignObject* skylight = ClickSkylight(SkylightToolHandler, plane_, 240, 360);
    ASSERT_NE(skylight, nullptr);
    RoofOpeningType* record = RecordOf(skylight);
    record->width = 40.0f;
    record->angle = 180.0f;   // a quarter turn
    SetObjectSelected(skylight, 1, 0);
    RebuildSkylight(skylight, plane_);
    EXPECT_EQ(skylight->segmentCount, 4);
    EXPECT_NEAR(skylight->worldBox[kWorldMinX], 240 - 56, 0.01f);
    EXPECT_NEAR(skylight->worldBox[kWorldMaxX], 240 + 56, 0.01f);
    EXPECT_NEAR(skylight->worldBox[kWorldMinZ], 360 - 20, 0.01f);
    EXPECT_NEAR(skylight->worldBox[kWorldMaxZ], 360 + 20, 0.01f);
    auto underside = [](float x, float z) { return BackSlope(x, z) + 12; };
    EXPECT_TRUE(OnHeights(skylight, underside, 0));
    ASSERT_EQ(ChainKinds(record->pieces), (std::vector<int>{ 900, 900 }));
    EXPECT_TRUE(OnHeights(record->pieces, underside, -16));
    EXPECT_TRUE(OnHeights(record->pieces->next, underside, 2));
    EXPECT_TRUE(AreAllSegmentsSelected(skylight));

    ApplySelectionAllLayers(design_->firstLayer, 2, 0);
    SetObjectSelected(skylight, 2, 0);
    record->style = kSkylightOctagonal;
    RebuildSkylight(skylight, plane_);
    EXPECT_EQ(skylight->segmentCount, 8);
    EXPECT_NEAR(skylight->worldBox[kWorldMinX], 220.0f, 0.01f);
    EXPECT_NEAR(skylight->worldBox[kWorldMaxX], 260.0f, 0.01f);
}

// Rebuilding and refitting custom skylights: the component placed anew
// about the centre, its frame and glass fitted to the face; one grown too
// large for its slope is removed and counted; a hidden floor is passed
// over.
TEST_F(SkylightToolsTest, CustomSkylightsAreRebuiltAndRefittedOnTheirFace)
{
    ASSERT_NO_FATAL_FAILURE(ChooseSkylightComponent());
    DesignObject* a = ClickSkylight(CustomSkylightToolHandler, plane_, 100, 360);
    DesignObject* b = ClickSkylight(CustomSkylightToolHandler, plane_, 380, 360);
    ASSERT_TRUE(a && b);
    auto underside = [](float x, float z) { return BackSlope(x, z) + 12; };

    RecordOf(a)->width = 36.0f;
    SetObjectSelected(a, 1, 0);
    RebuildSkylight(a, plane_);
    EXPECT_TRUE(SamePlan(PlanOf(a), { { 82, 304 }, { 118, 304 }, { 118, 416 }, { 82, 416 } }));
    ExpectCustomPiecesOn(a, underside);

    DesignObject* piece = RecordOf(b)->pieces;
    RecordOf(b)->length = 400.0f;   // beyond the slope
    floor_->shown = 0;
    EXPECT_EQ(RefitAllCustomSkylights(design_->firstLayer), 0);
    EXPECT_EQ(RecordOf(b)->pieces, piece);
    floor_->shown = 1;
    BoxAnswerer boxes(IDOK);
    EXPECT_EQ(RefitAllCustomSkylights(design_->firstLayer), 1);
    EXPECT_EQ(ChainObjects(plane_->firstChild), (std::vector<DesignObject*>{ a }));
    ExpectCustomPiecesOn(a, underside);
    EXPECT_EQ(boxes.Count(), 0u);
}

// One finish on both sides of every frame and glass point; the outline
// pieces and copies keep theirs. Freeing the sources empties all six lists.
TEST_F(SkylightToolsTest, TheFrameFinishAndTheSourcesFreed)
{
    ASSERT_NO_FATAL_FAILURE(ChooseSkylightComponent());
    DesignObject* skylight = ClickSkylight(CustomSkylightToolHandler, plane_, 240, 360);
    ASSERT_NE(skylight, nullptr);
    const int16_t colour[3] = { 1, 2, 3 }, scales[2] = { 40, 50 };
    SetSkylightFrameFinish(skylight, 1500, colour, scales);
    for (DesignObject* piece = RecordOf(skylight)->pieces; piece; piece = piece->next) {
        const bool framed = piece->kind == 19 || piece->kind == 128;
        for (ObjectSegment* s = piece->firstSegment; s; s = s->next) {
            EXPECT_EQ(s->materialA == 1500 && s->materialB == 1500, framed) << piece->kind;
            if (!framed) continue;
            EXPECT_EQ(s->colorA[2], 3);
            EXPECT_EQ(s->colorB[0], 1);
            EXPECT_EQ(s->percentA[0], 40);
            EXPECT_EQ(s->percentB[1], 50);
        }
    }
    RoofOpeningType* record = RecordOf(skylight);
    ASSERT_NE(record->outlineSources, nullptr);
    FreeRoofOpeningSources(record);
    EXPECT_EQ(record->pieces, nullptr);
    EXPECT_EQ(record->outlineSources, nullptr);
    EXPECT_EQ(record->frameSources, nullptr);
    EXPECT_EQ(record->glassSources, nullptr);
    EXPECT_EQ(RecordOf(skylight), record);
}

// A press off every roof is refused at once with its message, and the
// release that follows starts no outline: nothing is made.
TEST_F(SkylightToolsTest, ADormerPressOffTheRoofsIsRefused)
{
    BoxAnswerer boxes(IDOK);
    const int onFloor = ObjectsOnFloor();
    Click(DormerCutoutToolHandler, 550, 150);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Texts()[0], kOffRoofMessage);
    EXPECT_EQ(ObjectsOnFloor(), onFloor);
    EXPECT_EQ(plane_->firstChild, nullptr);
    EXPECT_EQ(gToolInput.pendingObject, nullptr);
}

// ---- the dormer cut-out tool on the real plan window -----------------------------------

// The tool of the test hands every phase to the dormer cut-out tool and
// keeps the gesture's object as the tool left it at the release.
const int16_t kDormerTool = 7290;
DesignObject* gPendingAfterRelease = nullptr;

void DormerToolOfTheTest(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    DormerCutoutToolHandler(windowX, windowY, x, y, z, phase);
    if (phase == 3) gPendingAfterRelease = gToolInput.pendingObject;
}

// A gable plane over x 100..500, z 100..400 (ridge at z 250; its back slope
// z 250..400 on y = z / 2 - 212) and a freehand roof over x 550..750, z
// 100..300, on the frame's plan where a client point is the design point.
class DormerCutoutDesktop : public input_testing::CadShapeTest {
protected:
    void SetUp() override
    {
        CadShapeTest::SetUp();
        if (HasFatalFailure()) return;
        doubleClick_.emplace();
        ToolDispatchEntry entry = {};
        entry.firstTool = entry.lastTool = kDormerTool;
        entry.handler.longForm = DormerToolOfTheTest;
        ASSERT_TRUE(AddToolDispatchEntry(entry));
        floor_ = design_->workingFloor;
        plane_ = Roof(kKindRoof, { { 100, 100 }, { 500, 100 }, { 500, 400 }, { 100, 400 } });
        freehand_ = Roof(kKindFreehandRoof, { { 550, 100 }, { 750, 100 }, { 750, 300 }, { 550, 300 } });
        ASSERT_TRUE(plane_ && freehand_);
        InvalidateRect(plan_, nullptr, TRUE);
        testing_support::Pump();
    }
    void TearDown() override
    {
        RemoveToolDispatchEntry(kDormerTool);
        doubleClick_.reset();
        CadShapeTest::TearDown();
    }

    DesignObject* Roof(int16_t kind, const std::vector<std::pair<float, float>>& corners)
    {
        const uint16_t black[3] = {};
        DesignObject* roof = CreateDesignObject(kKindClosedPolygon, 1, 1, black, black, 1.0f, 6, 0,
                                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!roof) return nullptr;
        for (auto [x, z] : corners) {
            ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, roof);
            if (s) AppendSegment(s, roof);
        }
        AddObjectToLayer(roof, floor_);
        if (kind == kKindRoof) {
            roof->kind = kKindRoof;
            roof->lineWidth = 6.0f;
            roof->material = kRoofGable;
            RebuildRoofPieces(roof);
        } else {
            MakeFreehandRoof(roof, 96.0f, 0.0f);
            roof->lineWidth = 6.0f;
            RebuildFreehandRoof(roof);
        }
        return roof;
    }

    // An outline clicked corner by corner with the tool of the test.
    bool ClickDormer(const std::vector<POINT>& corners)
    {
        // After a gesture of a tool that does not stay current the plan
        // goes back to the Select tool.
        gCurrentTool = kDormerTool;
        gPendingAfterRelease = nullptr;
        const bool ran = ClickOutline(corners);
        testing_support::Pump();
        return ran;
    }

    FloorLayer* floor_ = nullptr;
    DesignObject* plane_ = nullptr;
    DesignObject* freehand_ = nullptr;

private:
    std::optional<input_testing::ShortDoubleClickTime> doubleClick_;
};

// An outline on the plane's back slope and one on the freehand roof become
// cut-outs of those roofs (on no floor list, not the gesture's object),
// recording the slope, lying on the face; one across the ridge is refused
// with its message and leaves nothing behind.
TEST_F(DormerCutoutDesktop, AnOutlineWithinOneFaceBecomesACutOutOfItsRoof)
{
    BoxAnswerer boxes(IDOK);
    const int onFloor = (int)ChainObjects(floor_->firstObject).size();
    ASSERT_TRUE(ClickDormer({ { 150, 300 }, { 300, 300 }, { 300, 380 }, { 150, 380 } }));
    ASSERT_EQ(ChainKinds(plane_->firstChild), (std::vector<int>{ kKindDormerCutOut }));
    DesignObject* dormer = plane_->firstChild;
    EXPECT_EQ(dormer->owner, plane_);
    EXPECT_EQ(dormer->floor, floor_);
    EXPECT_EQ(gPendingAfterRelease, nullptr);
    RoofOpeningType* record = RecordOf(dormer);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, kKindDormerCutOut);
    EXPECT_EQ(record->opening, dormer);
    EXPECT_EQ(record->sideCode, kRoofSideBack);
    EXPECT_TRUE(SamePlan(PlanOf(dormer), { { 150, 300 }, { 300, 300 }, { 300, 380 }, { 150, 380 } }));
    EXPECT_TRUE(OnHeights(dormer, [](float, float z) { return z / 2 - 200; }, 0));

    ASSERT_TRUE(ClickDormer({ { 580, 150 }, { 700, 150 }, { 700, 250 } }));
    ASSERT_EQ(ChainKinds(freehand_->firstChild), (std::vector<int>{ 58, kKindDormerCutOut }));
    DesignObject* onFreehand = ChainObjects(freehand_->firstChild).back();
    EXPECT_EQ(RecordOf(onFreehand)->sideCode, 0);
    const ObjectSegment* low = freehand_->firstPart->firstSegment;
    const ObjectSegment* high = low->next;
    const float fall = (high->point[1] - low->point[1]) / (high->point[0] - low->point[0]);
    EXPECT_TRUE(OnHeights(onFreehand,
                          [&](float x, float) { return low->point[1] + (x - low->point[0]) * fall; },
                          0));
    EXPECT_EQ(boxes.Count(), 0u);

    ASSERT_TRUE(ClickDormer({ { 150, 200 }, { 300, 200 }, { 300, 300 }, { 150, 300 } }));
    ASSERT_TRUE(boxes.WaitForBoxes(1));
    EXPECT_EQ(boxes.Texts()[0], kAcrossMessage);
    EXPECT_EQ(ChainObjects(plane_->firstChild).size(), 1u);
    EXPECT_EQ((int)ChainObjects(floor_->firstObject).size(), onFloor);
}

}  // namespace
