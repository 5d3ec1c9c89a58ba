// Designs of the older object layout imported into a floor, against
// fixtures laid out byte by byte: version 10000, a 794-byte settings block,
// floor records without height, object records without version fields and
// coordinates stored three times as large.
#include "outside_file_fixtures.h"
#include "support/gui.h"

#include "model/kind_records.h"

using namespace outside_file_fixtures;
using design_file_fixtures::Count;

namespace {

const char kFormatCaption[] = "File Error - Unrecognized Format";
const char kDamaged[] =
    "This file has been damaged, or was created by a more recent version of Talvo! Domicad.";

struct OldSegment {
    float in[3], point[3], out[3];
    int32_t materialA, materialB;
    int16_t colorA[3], colorB[3];
};

// An object record of the old layout: the common part without version
// fields, then the segments, every vector stored three times as large.
void OldObject(Builder& b, int16_t kind, int16_t contours, int32_t storedCount,
               const std::vector<OldSegment>& segments)
{
    b.be16(200).be16(kind).u8(1).u8(1);
    for (int16_t c : { 1, 2, 3, 4, 5, 6, 700, 800, 900 }) b.be16(c);   // pen, second, fill
    b.beF(2.0f).be16(6).be16(3).be16(contours).be32(storedCount).u8(1).be16(-1).be32(2213);
    const float extents[8] = { 0, 0, 1, 1, 0.5f, 0.5f, 2, 2 };
    b.raw(extents, sizeof extents).be16(2).beF(4.0f);
    b.be32((int32_t)segments.size());
    for (const OldSegment& s : segments) {
        b.be16(1).u8(0).u8(1).u8(0);
        for (const float* v : { s.in, s.point, s.out })
            for (int i = 0; i < 3; i++) b.beF(3.0f * v[i]);
        for (int i = 0; i < 3; i++) b.beF(0.0f);
        b.be32(s.materialA).be32(s.materialB).beF(0.25f).beF(0.5f).beF(1.0f).beF(1.0f);
        b.raw(s.colorA, sizeof s.colorA).raw(s.colorB, sizeof s.colorB);
    }
}

// The header, a settings block whose length says nothing, a floor record
// of name and two bytes.
Builder OldHeader(int32_t version = 10000)
{
    Builder b;
    b.be32(version).be16(2).be32(3650).fill(794, 0x5A);
    b.be16(100).text("Old Floor", 256).u8(1).u8(1);
    return b;
}

OldSegment Point(float x, float y, float z)
{
    return OldSegment{ { 0, 0, 0 }, { x, y, z }, { 0, 0, 0 }, 0, 0, { 9, 8, 7 }, { 6, 5, 4 } };
}

class OldDesignImportTest : public OutsideFileTest {
protected:
    void SetUp() override
    {
        OutsideFileTest::SetUp();
        working = AddWorkingFloors();
        working->height = 96.0f;
        design->settings->workingPlans = kPlanElectrical;
    }

    uint8_t Import(const Bytes& bytes, FloorLayer* floor)
    {
        return ImportOldDesignFile(WriteFixture(bytes, "old.dsn").c_str(), floor);
    }

    // A file of two objects, the first with a curve tangent and a material
    // on its second point.
    Builder TwoObjects()
    {
        Builder b = OldHeader();
        OldSegment curved = Point(40, -300, 60);
        curved.out[0] = 6.0f;
        curved.materialA = 2213;
        OldObject(b, 12, 1, 3, { Point(10, -200, 20), curved, Point(70, -200, 20) });
        b.be16(202).be16(203);   // tags without a body are passed over
        b.be16(100).text("Another", 256).u8(0).u8(1);
        OldObject(b, 1000, 2, 4, { Point(0, 0, 0), Point(1, 0, 0), Point(1, 0, 1), Point(0, 0, 1) });
        b.be16(400);
        return b;
    }

    FloorLayer* working = nullptr;
};

// Every object becomes a 3D library object on the floor it is imported
// into, of the working plans, selected; its pen takes the stored fill and
// its fill becomes dark cyan; coordinates come down to a third and heights
// by the floor's base; the floor records add no floor.
TEST_F(OldDesignImportTest, ObjectsBecomeLibraryObjectsOnTheFloor)
{
    FloorLayer* second = working->next;
    DesignObject* before = AddObject(second, kKindCadShape, 0);
    ASSERT_EQ(Import(TwoObjects().bytes, second), 1);
    int floors = 0;
    for (FloorLayer* f = design->firstLayer; f; f = f->next) floors++;
    EXPECT_EQ(floors, 3);
    ASSERT_EQ(Count(second->firstObject), 3);
    EXPECT_EQ(second->firstObject, before);
    EXPECT_FALSE(IsAnySegmentSelected(before));
    // The second floor stands on the first's 96 inches: 192 units.
    DesignObject* o = before->next;
    EXPECT_EQ(o->kind, kKindLibraryObject3D);
    EXPECT_EQ(o->planMask, kPlanElectrical);
    EXPECT_EQ(o->floor, second);
    EXPECT_EQ(o->penColor[0], 700);
    EXPECT_EQ(o->penColor[2], 900);
    EXPECT_EQ(o->fillColor[0], 0);
    EXPECT_EQ(o->fillColor[1], 32896);
    EXPECT_EQ(o->fillColor[2], 32896);
    EXPECT_EQ(o->material, 2213);
    EXPECT_EQ(o->lineWidth, 2.0f);
    EXPECT_EQ(o->facing, -1);
    EXPECT_EQ(o->plantAge, 4.0f);
    EXPECT_EQ(o->segmentCount, 3);
    EXPECT_EQ(o->contourCount, 1);
    ObjectSegment* s = o->firstSegment;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->point[0], 10.0f);
    EXPECT_EQ(s->point[1], -200.0f + 192.0f);
    EXPECT_EQ(s->point[2], 20.0f);
    EXPECT_EQ(s->selected, 1);
    EXPECT_EQ(s->colorA[0], 9);
    EXPECT_EQ(s->colorB[2], 4);
    ObjectSegment* curved = s->next;
    EXPECT_EQ(curved->point[1], -300.0f + 192.0f);
    EXPECT_EQ(curved->outTangent[0], 6.0f);
    EXPECT_EQ(curved->outTangent[1], 0.0f);   // vectors are not lowered
    EXPECT_EQ(curved->materialA, 2213);
    // A group too becomes a library object; its two contours divide its
    // four points.
    DesignObject* g = o->next;
    EXPECT_EQ(g->kind, kKindLibraryObject3D);
    EXPECT_EQ(g->contourCount, 2);
    EXPECT_EQ(g->firstSegment->point[1], 192.0f);
    EXPECT_TRUE(IsAnySegmentSelected(g));

    // Without a floor the working floor takes the objects, at its own base.
    ASSERT_EQ(Import(TwoObjects().bytes, nullptr), 1);
    ASSERT_EQ(Count(working->firstObject), 2);
    EXPECT_EQ(working->firstObject->firstSegment->point[1], -200.0f);
}

// Another version, a file cut short or a count that promises more than the
// file holds is told and adds nothing; a file that cannot be opened, or no
// floor to import into, reads nothing and says nothing.
TEST_F(OldDesignImportTest, OtherVersionsAndDamagedFilesAreToldAndAddNothing)
{
    Builder newer = OldHeader(10300);
    newer.be16(400);
    Builder bigCount = OldHeader();
    OldObject(bigCount, 1, 1, 1, { Point(1, 1, 1) });
    const size_t countAt = bigCount.bytes.size() - 89 - 4;
    bigCount.bytes[countAt] = 0x10;
    bigCount.be16(400);
    const Bytes whole = TwoObjects().bytes;
    Builder noEnd = OldHeader();
    OldObject(noEnd, 1, 1, 1, { Point(1, 1, 1) });
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        { "newer version", newer.bytes },
        { "segment count", bigCount.bytes },
        { "cut in the settings", Bytes(whole.begin(), whole.begin() + 400) },
        { "cut in a record", Bytes(whole.begin(), whole.end() - 30) },
        { "no end tag", noEnd.bytes },
        { "no header", Bytes{ 0, 0, 0x27 } },
    };
    AddObject(working, kKindCadShape, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignPicture before = DesignPicture::Take();
        std::vector<std::string> texts;
        {
            testing_support::BoxAnswerer answerer(IDOK, kFormatCaption);
            EXPECT_EQ(Import(c.bytes, working), 0);
            texts = answerer.Texts();
        }
        EXPECT_EQ(texts, std::vector<std::string>{ kDamaged });
        EXPECT_TRUE(DesignPicture::Take() == before);
    }
    EXPECT_EQ(ImportOldDesignFile(dir.file("missing.dsn").c_str(), working), 0);
    design->workingFloor = nullptr;
    EXPECT_EQ(Import(whole, nullptr), 0);
}

TEST_F(OldDesignImportTest, DamagedFilesNeverCrashOrHalfChangeTheDesign)
{
    AddObject(working, kKindCadShape, 0);
    const int failures = ExpectDamageSurvived(
        TwoObjects().bytes, "damaged.dsn",
        [](const std::string& path) { return (int)ImportOldDesignFile(path.c_str(), nullptr); },
        1000, 20260117u);
    EXPECT_GT(failures, 100);
}

}  // namespace
