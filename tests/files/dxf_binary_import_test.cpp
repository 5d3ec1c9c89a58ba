// The binary DXF import: entities of a little-endian file made CAD shapes
// and texts on the working floor, against fixtures laid out byte by byte.
#include "outside_file_fixtures.h"

#include "model/kind_records.h"
#include "support/gui.h"

#include <cmath>
#include <limits>
#include <random>

using namespace outside_file_fixtures;
using design_file_fixtures::Count;

namespace {

// Little-endian values as the extraction step writes them.
struct LE {
    Bytes bytes;
    LE& i(int32_t v) { bytes.insert(bytes.end(), (uint8_t*)&v, (uint8_t*)&v + 4); return *this; }
    LE& f(float v) { bytes.insert(bytes.end(), (uint8_t*)&v, (uint8_t*)&v + 4); return *this; }
    LE& s(const char* text) { bytes.insert(bytes.end(), text, text + strlen(text)); return *this; }
    LE& header(int32_t entities) { return i(entities).i(2).i(1).i(0); }
    // Tag 1000, the attributes, the points; the caller adds a text part and
    // the int32 after the entity.
    LE& entity(int32_t type, const std::vector<std::vector<float>>& points, int32_t fill = 0x0000FF,
               int32_t pen = 0x00FF00, int32_t closed = 0, float width = 0.5f,
               int32_t lineType = 9, int32_t pattern = 1)
    {
        i(1000).i(type).i(0).i(fill).i(pen).i(closed).f(width).i(lineType).i(pattern);
        i((int32_t)points.size());
        for (const auto& p : points) f(p[0]).f(p[1]).f(p[2]);
        return *this;
    }
};

class DxfBinaryImportTest : public OutsideFileTest {
protected:
    void SetUp() override
    {
        OutsideFileTest::SetUp();
        floor = AddWorkingFloors();
        design->settings->workingPlans = kPlanElectrical;
        design->settings->viewZoom = 2.5f;
    }

    uint8_t Import(const Bytes& bytes)
    {
        return ImportDxfBinaryFile(WriteFixture(bytes, "drawing.bin").c_str());
    }

    FloorLayer* floor = nullptr;
};

TEST_F(DxfBinaryImportTest, ALineTakesItsPointsAndAttributesAsTheFileGivesThem)
{
    LE b;
    b.header(1).entity(100, { { 1, 2, 3 }, { 4, 5, 6 } }).i(0).i(10000);
    ASSERT_EQ(Import(b.bytes), 1);
    ASSERT_EQ(Count(floor->firstObject), 1);
    DesignObject* o = floor->firstObject;
    EXPECT_EQ(o->kind, kKindCadShape);
    EXPECT_EQ(o->subkind, 6);
    EXPECT_EQ(o->closed, 0);
    ASSERT_NE(o->firstSegment, nullptr);
    EXPECT_EQ(o->firstSegment->point[0], 1.0f);
    EXPECT_EQ(o->firstSegment->point[1], 3.0f);       // height
    EXPECT_EQ(o->firstSegment->point[2], -2.0f);      // plan depth
    EXPECT_EQ(o->segmentCount, 2);
    EXPECT_EQ(o->lineWidth, -1.0f);
    EXPECT_EQ(o->lineStyle, 6);
    EXPECT_EQ(o->fillPattern, 2);
    EXPECT_EQ(o->fillColor[0], 65535);
    EXPECT_EQ(o->fillColor[1], 0);
    EXPECT_EQ(o->penColor[1], 65535);
    EXPECT_EQ(o->planMask, kPlanElectrical);
    EXPECT_TRUE(o->alignment & 0x01);
    EXPECT_FALSE(IsAnySegmentSelected(o));
    EXPECT_EQ(design->settings->viewZoom, 2.5f);
}

TEST_F(DxfBinaryImportTest, LineTypesBecomeLineStylesAndPolylinesCloseOnTheirFirstPoint)
{
    LE b;
    b.header(9);
    const int32_t types[] = { 1, 2, 3, 4, 5, 6, 7, 0, 8 };
    for (int32_t t : types) b.entity(1, { { 0, 0, 0 } }, 0, 0, 0, 2.0f, t, 3).i(0);
    b.entity(200, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, { 0, 0, 0 } }).i(0);
    b.entity(700, { { 0, 0, 0 }, { 1, 1, 0 } }).i(0);
    b.entity(1, { { 0, 0, 0 } }, 0, 0, 1).i(0);                 // closed by its flag
    b.i(10000);
    ASSERT_EQ(Import(b.bytes), 1);
    std::vector<int16_t> styles;
    DesignObject* o = floor->firstObject;
    for (int i = 0; i < 9 && o; i++, o = o->next) {
        styles.push_back(o->lineStyle);
        EXPECT_EQ(o->lineWidth, 2.0f);
        EXPECT_EQ(o->fillPattern, 3);
        EXPECT_EQ(o->subkind, 3);
    }
    EXPECT_EQ(styles, (std::vector<int16_t>{ 9, 13, 14, 8, 10, 12, 7, 6, 6 }));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->closed, 1);
    EXPECT_EQ(o->segmentCount, 3);
    ASSERT_NE(o->next, nullptr);                 // the deleted entity left nothing
    EXPECT_EQ(o->next->closed, 1);
    EXPECT_EQ(o->next->next, nullptr);
}

TEST_F(DxfBinaryImportTest, CirclesAndArcsAreRebuiltAndTextsGetTheirBox)
{
    LE b;
    b.header(4);
    b.entity(300, { { 0, 0, 0 }, { 100, 100, 0 } }).i(0);
    // The arc's third point: start angle 0 in x, end angle 90 in y.
    b.entity(400, { { 0, 0, 0 }, { 100, 100, 0 }, { 0, 90, 0 } }).i(0);
    b.entity(500, { { 10, 20, 0 } }).f(12.0f).f(0.0f).i(2).s("Hi").i(1).i(0).i(0);
    b.entity(800, { { 10, 20, 0 } }).f(12.0f).f(30.0f).i(0).i(0).i(0).i(0);
    b.i(10000);
    ASSERT_EQ(Import(b.bytes), 1);
    ASSERT_EQ(Count(floor->firstObject), 4);
    DesignObject* circle = floor->firstObject;
    EXPECT_EQ(circle->kind, kKindCadShape);
    EXPECT_EQ(circle->subkind, 2);
    EXPECT_EQ(circle->closed, 1);
    EXPECT_GE(circle->segmentCount, 4);
    EXPECT_EQ(circle->lineWidth, -1.0f);
    EXPECT_EQ(circle->fillPattern, 0);
    EXPECT_EQ(circle->planMask, kPlanElectrical);
    EXPECT_NEAR(circle->worldBox[4] - circle->worldBox[1], 100.0f, 1.0f);
    DesignObject* arc = circle->next;
    EXPECT_EQ(arc->subkind, 5);
    EXPECT_EQ(arc->closed, 0);
    EXPECT_GE(arc->segmentCount, 2);
    DesignObject* text = arc->next;
    EXPECT_EQ(text->kind, kKindText145);
    EXPECT_EQ(text->segmentCount, 4);
    EXPECT_EQ(text->fillPattern, 1);
    EXPECT_EQ(text->alignment, 1);
    // The anchor, moved down by the text height, closes the box that runs
    // from the top left corner 100 up; aligned right, the box ends at it.
    ObjectSegment* corner = text->firstSegment;
    ObjectSegment* anchor = corner->next->next->next;
    EXPECT_EQ(anchor->point[0], 10.0f);
    EXPECT_EQ(anchor->point[2], -8.0f);
    EXPECT_EQ(corner->point[2], -108.0f);
    const float width = corner->next->point[0] - corner->point[0];
    EXPECT_GT(width, 0.0f);
    EXPECT_EQ(corner->next->point[0], 10.0f);
    DesignObject* rotated = text->next;
    EXPECT_EQ(rotated->kind, kKindText);
    EXPECT_EQ(rotated->rotation, 30.0f);
    EXPECT_EQ(design->settings->viewZoom, 2.5f);
}

TEST_F(DxfBinaryImportTest, CountsBeyondTheFileAndDamagedFilesReadWhatFitsAndEnd)
{
    LE huge;
    huge.header(1).i(1000).i(100).i(0).i(0).i(0).i(0).f(1).i(0).i(0).i(0x7FFFFFFF);
    ASSERT_EQ(Import(huge.bytes), 1);
    EXPECT_EQ(floor->firstObject, nullptr);
    LE text;
    text.header(1).entity(500, { { 0, 0, 0 } }).f(1).f(0).i(0x7FFFFFF0).s("x");
    ASSERT_EQ(Import(text.bytes), 1);
    EXPECT_EQ(floor->firstObject, nullptr);
    EXPECT_EQ(ImportDxfBinaryFile(dir.file("absent.bin").c_str()), 0);

    // An arc and a polyline first, so that every field before the text
    // lies on a four-byte boundary.
    LE valid;
    valid.header(4).entity(400, { { 0, 0, 0 }, { 100, 100, 0 }, { 0, 90, 0 } }).i(0);
    valid.entity(200, { { 0, 0, 0 }, { 5, 0, 0 }, { 0, 0, 0 } }).i(0);
    valid.entity(300, { { 0, 0, 0 }, { 10, 10, 0 } }).i(0);
    valid.entity(500, { { 1, 2, 0 } }).f(8).f(0).i(3).s("abc").i(2).i(0).i(0).i(10000);
    const size_t aligned = valid.bytes.size() - 4 * 4 - 3;
    testing_support::MessageBoxCatcher catcher;
    std::mt19937 random(7);
    // Whatever the file holds, each element is an outline the rest of the
    // program can walk: no more pieces than a full turn gives for an arc,
    // no more points than the file has room for, contours between one and
    // the points.
    auto attempt = [&](const Bytes& bytes) {
        Import(bytes);
        EXPECT_EQ(design->settings->viewZoom, 2.5f);
        for (DesignObject* o = floor->firstObject; o; o = o->next) {
            const size_t room = bytes.size() / 12, turn = 4 * (size_t)CurveStepCount() + 1;
            EXPECT_LE((size_t)o->segmentCount, std::max(room, turn));
            EXPECT_GE(o->contourCount, 1);
            EXPECT_LE(o->contourCount, std::max<int32_t>(o->segmentCount, 1));
        }
        FreeLayerObjects(floor);
    };
    for (size_t length = valid.bytes.size(); length-- > 0;)
        attempt(Bytes(valid.bytes.begin(), valid.bytes.begin() + (long)length));
    // Bytes changed at random, and fields given the values at the ends of
    // their ranges that a fuzzer tries first: angles of many turns, the
    // largest floats, no number, counts and identifiers at the ends of the
    // int32 range.
    const float inf = std::numeric_limits<float>::infinity();
    const float ends[] = { 3.4e38f, -3.4e38f, -8.05e9f, 1e7f, inf, -inf,
                           std::numeric_limits<float>::quiet_NaN() };
    const int32_t counts[] = { INT32_MAX, INT32_MIN, -1, 0, 0x10000 };
    for (int round = 0; round < 1500; round++) {
        Bytes changed = valid.bytes;
        for (int k = 0; k < 1 + (int)(random() % 4); k++) {
            const size_t at = (random() % (aligned / 4)) * 4;
            switch (random() % 3) {
            case 0:
                changed[random() % changed.size()] = (uint8_t)random();
                break;
            case 1:
                memcpy(&changed[at], &ends[random() % (sizeof ends / sizeof ends[0])], 4);
                break;
            default:
                memcpy(&changed[at], &counts[random() % (sizeof counts / sizeof counts[0])], 4);
                break;
            }
        }
        attempt(changed);
        if (HasFailure()) return;
    }
}

// An arc's angles at the ends of their range: the one a fuzzer found first
// (an end angle of about -8.05e9 degrees, which once asked for 89 million
// pieces), sweeps of many turns and angles that are no number. Each import
// ends at once; a finite arc is drawn as at most one full turn, an arc
// without finite angles is left out, and either is told in one message that
// names the file. A plain arc says nothing.
TEST_F(DxfBinaryImportTest, ArcsWithAnglesBeyondAnyTurnAreNormalisedOrLeftOutAndTold)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float start, end;
        bool kept;        // an arc object is made
        bool told;
    };
    const Case cases[] = {
        { "fuzzed end", 0.0f, -8.05e9f, true, true },
        { "fuzzed start", -8.05e9f, 90.0f, true, true },
        { "largest float", -3.4e38f, 3.4e38f, true, true },
        { "two turns", 0.0f, 720.0f, true, true },
        { "one turn back", 30.0f, -330.0f, true, false },
        { "quarter", 0.0f, 90.0f, true, false },
        { "start past a turn", 400.0f, 490.0f, true, false },
        { "end not a number", 0.0f, nan, false, true },
        { "start infinite", inf, 0.0f, false, true },
        { "end infinite", 0.0f, -inf, false, true },
    };
    const std::string path = dir.file("angles.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LE b;
        b.header(2);
        b.entity(400, { { 0, 0, 0 }, { 100, 100, 0 }, { c.start, c.end, 0 } }).i(0);
        b.entity(100, { { 0, 0, 0 }, { 4, 5, 6 } }).i(0).i(10000);
        ASSERT_TRUE(testing_support::WriteFileBytes(path, b.bytes));
        std::vector<std::string> texts;
        {
            testing_support::BoxAnswerer answerer(IDOK);
            EXPECT_EQ(ImportDxfBinaryFile(path.c_str()), 1);
            texts = answerer.Texts();
        }
        // The line after the arc is read whatever became of the arc.
        ASSERT_EQ(Count(floor->firstObject), c.kept ? 2 : 1);
        DesignObject* line = floor->firstObject->next ? floor->firstObject->next : floor->firstObject;
        EXPECT_EQ(line->subkind, 6);
        if (c.kept) {
            DesignObject* arc = floor->firstObject;
            EXPECT_EQ(arc->subkind, 5);
            // At most one turn in pieces of at most 90 degrees.
            EXPECT_GE(arc->segmentCount, 2);
            EXPECT_LE(arc->segmentCount, 5);
            for (ObjectSegment* s = arc->firstSegment; s; s = s->next)
                for (float v : s->point) EXPECT_TRUE(std::isfinite(v));
        }
        if (c.told) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_NE(texts[0].find(path), std::string::npos) << texts[0];
        } else {
            EXPECT_TRUE(texts.empty());
        }
        EXPECT_EQ(design->settings->viewZoom, 2.5f);
        FreeLayerObjects(floor);
    }
}

TEST_F(DxfBinaryImportTest, TheOpenDialogAsksForBinaryFiles)
{
    InitDxfBinaryOpenDialog(window);
    EXPECT_EQ(gFileDialog.lStructSize, sizeof(OPENFILENAMEA));
    EXPECT_EQ(gFileDialog.hwndOwner, window);
    EXPECT_STREQ(gFileDialog.lpstrFilter, "Talvo! Binary (*.BIN)");
    EXPECT_STREQ(gFileDialog.lpstrFilter + strlen(gFileDialog.lpstrFilter) + 1, "*.BIN");
    EXPECT_STREQ(gFileDialog.lpstrTitle, "Open DXF-Extracted Binary file");
    EXPECT_STREQ(gFileDialog.lpstrDefExt, "bin");
    EXPECT_EQ(gFileDialog.nMaxFile, 512u);
    EXPECT_EQ(gFileDialog.Flags, 0u);
}

}  // namespace
