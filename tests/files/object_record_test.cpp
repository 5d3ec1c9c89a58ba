// The object record: its byte layout in every version (fixtures built byte by
// byte from the record tables), round trips that give the same bytes when
// written again, the upgrades of older versions, attachments, embedded
// objects, texts and dimensions, and records from damaged files, which are
// refused without a crash, a hang or a leak.
#include "design_file_fixtures.h"

#include "app/app.h"
#include "elements/elements.h"
#include "files/files.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "panes/panes.h"
#include "support/heap_use.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using design_file_fixtures::Builder;
using design_file_fixtures::Bytes;

// The values the sample objects and segments carry.
const uint16_t kPen[3] = { 257, 514, 771 };
const uint16_t kSecond[3] = { 1, 2, 3 };
const uint16_t kFill[3] = { 4, 5, 6 };
const float kExtentsA[4] = { 0.1f, 0.2f, 0.3f, 0.4f };
const float kExtentsB[4] = { 1.0f, 2.0f, 3.0f, 4.0f };
const uint16_t kColor2[3] = { 7, 8, 9 };
const uint16_t kColor3[3] = { 10, 11, 12 };
const uint16_t kColor4[3] = { 13, 14, 15 };
const uint16_t kColor5[3] = { 16, 17, 18 };
const int16_t kPercent[10] = { 100, 99, 98, 97, 96, 95, 94, 93, 92, 91 };
const float kDims[4] = { 16.0f, 0.5f, 12.0f, 4.0f };
const int16_t kColorA[3] = { -1, -1, -1 };
const int16_t kColorB[3] = { 21, 22, 23 };

// Where the subkind lies in a record body: after the kind, the two flags,
// three colours, width, style, pattern, contours, count, face flag, facing,
// material, both extents, axis and plant age.
const size_t kSubkindOffset = 2 + 2 + 18 + 4 + 2 + 2 + 2 + 4 + 1 + 2 + 4 + 32 + 2 + 4;

// Header and version fields of a sample object, laid out by the tables.
void SampleHeader(Builder& b, int version, int16_t kind, int32_t segmentCount,
                  const char* name = "Sample")
{
    b.be16(kind);
    if (version >= 10700 && kind == kKindGroup) b.be32(77);   // groupValue
    b.u8(1).u8(1);                                            // closed, shown
    for (uint16_t c : kPen) b.be16(c);
    for (uint16_t c : kSecond) b.be16(c);
    for (uint16_t c : kFill) b.be16(c);
    b.beF(1.5f).be16(6).be16(2);                              // width, style, pattern
    b.be16(1).be32(segmentCount).u8(1).be16(-1);              // contours, count, face
    b.be32(5);                                                // material
    b.raw(kExtentsA, 16).raw(kExtentsB, 16);
    b.be16(2).beF(18.0f);                                     // axis, plant age
    if (version < 10300) return;
    b.be32(54).be32(11).be32(12);                             // subkind, material2, 3
    for (uint16_t c : kColor2) b.be16(c);
    for (uint16_t c : kColor3) b.be16(c);
    if (version >= 10400) {
        b.beF(3.5f).u8(1).be32(13);                           // elevation, float, material4
        for (uint16_t c : kColor4) b.be16(c);
    }
    if (version >= 10450) {
        b.be32(14);                                           // material5
        for (uint16_t c : kColor5) b.be16(c);
        for (int16_t p : kPercent) b.be16(p);
    }
    if (version >= 10400) b.be32(kPlanElectrical);
    b.beF(96.0f);                                             // rotation
    for (int i = 0; i < (version >= 10400 ? 4 : 3); i++) b.beF(kDims[i]);
    b.be32(1).be32(63);                                       // alignment, aux value
    if (version >= 10800) b.str(name);
    if (version >= 10500) b.be32(-1);                         // identifier
}

// One sample segment; `refA` and `refB` are written as given, each followed
// by its embedded pair when one is given.
void SampleSegment(Builder& b, int version, int i, int32_t refA = 0, int32_t refB = 0,
                   const Bytes& pairA = Bytes(), const Bytes& pairB = Bytes())
{
    b.be16(1).u8(0).u8(1).u8(0);
    float values[12] = { 0, 0, 0, 10.0f * i, 0, 5.0f * i, 0, 0, 0, 1, 2, 3 };
    for (float v : values) b.beF(v);
    b.be32(31).be32(32);                                      // materialA, materialB
    b.beF(0.5f).beF(0.25f).beF(1.0f).beF(2.0f);
    b.raw(kColorA, 6).raw(kColorB, 6);
    if (version < 10300) return;
    if (version >= 10400) b.beF(0.0f).be32(5).be16(1).be16(0);
    b.be32(0x3);                                              // flags
    b.be32(refA).add(pairA).beF(96.0f).beF(10.0f);
    if (version >= 10350) {
        b.be32(refB).add(pairB).beF(10.0f);
        if (version >= 10400) b.beF(120.0f);
    }
    if (version >= 10400) b.beF(168.0f);
    if (version >= 10450) b.be16(100).be16(90).be16(80).be16(70);
    if (version >= 10500) b.be32(1000 + i);
}

// A complete sample record body of a kind without kind data.
Bytes SampleBody(int version, int16_t kind, int segments)
{
    Builder b;
    SampleHeader(b, version, kind, segments);
    b.be32(segments);
    for (int i = 0; i < segments; i++) SampleSegment(b, version, i);
    return b.bytes;
}

// Sets the three channels of an object colour to "no colour".
void SetNoColor(uint16_t* color)
{
    color[0] = color[1] = color[2] = 0xFFFF;
}

void AppendChildForTest(DesignObject* owner, DesignObject* child)
{
    DesignObject* last = owner->firstChild;
    while (last && last->next) last = last->next;
    child->prev = last;
    child->next = nullptr;
    if (last) last->next = child;
    else owner->firstChild = child;
    child->owner = owner;
}

// ---- heap use ------------------------------------------------------------------

using testing_support::HeapUse;
using testing_support::MeasureHeap;

// ---- the test design -------------------------------------------------------------

class ObjectRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTemplateMode = gPrintFileMode = gMergeMode = gTopographyImport = gCabinetImport = 0;
        SetDefaultFonts();
        design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
        design->settings = NewDesignSettings();
        gCurrentDesign = design;
        floor = NewFloorLayer(kFirstFloorName, 1, 1, nullptr);
        AppendFloorLayer(floor);
        floor->height = 108.0f;
        design->workingFloor = floor;
    }

    void TearDown() override {
        DiscardStreamFile();
        FreeStreamBuffer();
        gDesignStream.memoryMode = 0;
        gDesignStream.memoryOffset = 0;
        gCabinetImport = gMergeMode = 0;
        if (gPlanWindow) DestroyWindow(gPlanWindow);
        gPlanWindow = nullptr;
        FloorLayer* f = design->firstLayer;
        while (f) {
            FloorLayer* next = f->next;
            FreeLayerObjects(f);
            free(f);
            f = next;
        }
        free(design->settings);
        free(design);
        gCurrentDesign = nullptr;
    }

    // A sample object with the values of SampleHeader and `segments`
    // sample segments, not on any floor's list. Like every object whose
    // outline was made or changed it has its texture coordinates, unless
    // `textured` is 0: then it keeps the sample's texture values.
    DesignObject* MakeSample(int16_t kind, int segments, bool textured = true) {
        DesignObject* o = CreateDesignObject(kind, 1, 1, kPen, kFill, 1.5f, 6, 2, nullptr,
                                             nullptr, nullptr, nullptr, floor, nullptr);
        memcpy(o->secondColor, kSecond, 6);
        o->facing = -1;
        o->material = 5;
        memcpy(o->textureExtentsA, kExtentsA, 16);
        memcpy(o->textureExtentsB, kExtentsB, 16);
        o->plantAge = 18.0f;
        o->groupValue = 77;
        o->subkind = 54;
        o->material2 = 11;
        o->material3 = 12;
        memcpy(o->color2, kColor2, 6);
        memcpy(o->color3, kColor3, 6);
        o->elevation = 3.5f;
        o->floatAboveTopography = 1;
        o->material4 = 13;
        memcpy(o->color4, kColor4, 6);
        o->material5 = 14;
        memcpy(o->color5, kColor5, 6);
        memcpy(o->percent, kPercent, sizeof kPercent);
        o->planMask = kPlanElectrical;
        o->rotation = 96.0f;
        memcpy(o->dims, kDims, sizeof kDims);
        o->alignment = 1;
        o->auxValue = 63;
        o->name = (char*)calloc(16, 1);
        strcpy(o->name, "Sample");
        o->identifier = -1;
        for (int i = 0; i < segments; i++) {
            ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, 10.0f * i, 0, 5.0f * i, 0, 0, 0,
                                                1, 2, 3, o);
            s->materialA = 31;
            s->materialB = 32;
            s->u = 0.5f;
            s->v = 0.25f;
            s->scaleV = 2.0f;
            memcpy(s->colorB, kColorB, 6);
            s->segmentValue = 5;
            s->dimensionReference = 1;
            s->segmentFlags = 0x3;
            s->offsetsA[0] = 96.0f;
            s->offsetsA[1] = 10.0f;
            s->offsetsB[0] = 10.0f;
            s->offsetsB[1] = 120.0f;
            s->segmentFloat = 168.0f;
            s->percentA[1] = 90;
            s->percentB[0] = 80;
            s->percentB[1] = 70;
            s->id = 1000 + i;
            AppendSegment(s, o);
        }
        UpdateObjectBounds(o);
        if (textured) Texture(o);
        return o;
    }

    static void Texture(DesignObject* o) {
        ComputePlanarTextureCoords(o);
        ComputePathTextureCoords(o);
    }

    // What `write` puts on a stream of the version over a file.
    Bytes Written(int version, const std::function<void()>& write) {
        std::string path = dir.file("written.bin");
        DeleteFileA(path.c_str());
        EXPECT_EQ(OpenStreamForWriting(path.c_str()), 1);
        gDesignStream.writeVersion = version;
        write();
        EXPECT_EQ(CloseStream(), 1);
        return testing_support::ReadFileBytes(path);
    }

    Bytes WrittenRecord(int version, DesignObject* object) {
        return Written(version, [&] { WriteObjectRecord(object); });
    }

    // Opens the bytes as a stream of the version for reading.
    void Open(int version, const Bytes& bytes) {
        std::string path = dir.file("fixture.bin");
        ASSERT_TRUE(testing_support::WriteFileBytes(path, bytes));
        ASSERT_EQ(OpenStreamForReading(path.c_str()), 1);
        gDesignStream.readVersion = version;
    }

    // Reads one record body (after its tag) from the bytes.
    DesignObject* Read(int version, const Bytes& body, uint8_t addToFloor = 1) {
        Open(version, body);
        DesignObject* object = ReadObjectRecord(floor, addToFloor);
        return object;
    }

    // The written record without its leading tag 200.
    static Bytes Body(const Bytes& record) {
        EXPECT_GE(record.size(), 2u);
        EXPECT_EQ(record[0], 0);
        EXPECT_EQ(record[1], 200);
        return Bytes(record.begin() + 2, record.end());
    }

    // Writes the object, reads the record back, writes the copy again; the
    // copy is returned (on the floor) and both writes must be the same bytes.
    // `regenerated` sees the copy before its write (what the reader makes
    // anew instead of reading).
    DesignObject* RoundTrip(int version, DesignObject* object,
                            const std::function<void(DesignObject*)>& regenerated = nullptr) {
        Bytes first = WrittenRecord(version, object);
        DesignObject* copy = Read(version, Body(first));
        EXPECT_FALSE(gDesignStream.atEnd);
        DiscardStreamFile();
        if (!copy) return nullptr;
        if (regenerated) regenerated(copy);
        Bytes second = WrittenRecord(version, copy);
        EXPECT_EQ(first, second) << "version " << version << " kind " << object->kind;
        return copy;
    }

    static int Count(const DesignObject* o) {
        int n = 0;
        for (; o; o = o->next) n++;
        return n;
    }

    DesignDocument* design = nullptr;
    FloorLayer* floor = nullptr;
    testing_support::TempDir dir;
};

// ---- layout and round trips ----------------------------------------------------

TEST_F(ObjectRecordTest, WritesTheRecordLayoutOfEachWrittenVersion)
{
    for (int version : { 10450, 10500, 10800 }) {
        SCOPED_TRACE(version);
        DesignObject* object = MakeSample(kKindClosedPolygon, 2, false);
        Builder expected;
        expected.be16(200).add(SampleBody(version, kKindClosedPolygon, 2));
        EXPECT_EQ(WrittenRecord(version, object), expected.bytes);
        FreeDesignObject(object);
    }
}

// A name longer than the writer gathers at once goes out in its place, in
// the record's order.
TEST_F(ObjectRecordTest, ALongNameKeepsItsPlaceInTheRecord)
{
    for (size_t length : { (size_t)400, (size_t)3000 }) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        DesignObject* object = MakeSample(kKindClosedPolygon, 2, false);
        free(object->name);
        object->name = (char*)calloc(length + 1, 1);
        memcpy(object->name, name.c_str(), length);
        Builder expected;
        expected.be16(200);
        SampleHeader(expected, 10800, kKindClosedPolygon, 2, name.c_str());
        expected.be32(2);
        for (int i = 0; i < 2; i++) SampleSegment(expected, 10800, i);
        EXPECT_EQ(WrittenRecord(10800, object), expected.bytes);
        FreeDesignObject(object);
    }
}

// A device that refuses a write while records are gathered and passed on:
// the failure is kept, the write is reported as failed and the old file
// stays as it was.
TEST_F(ObjectRecordTest, AWriteRefusedInTheMiddleOfTheRecordsIsReported)
{
    const std::string path = dir.file("design.bin");
    const std::string other = dir.file("other.bin");
    const Bytes old = { 1, 2, 3 };
    ASSERT_TRUE(testing_support::WriteFileBytes(path, old));
    ASSERT_TRUE(testing_support::WriteFileBytes(other, Bytes{ 0 }));
    DesignObject* object = MakeSample(kKindClosedPolygon, 3);

    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    gDesignStream.writeVersion = 10800;
    while (gDesignStream.blockFill < kStreamBlockBytes - 4096) WriteObjectRecord(object);
    EXPECT_EQ(gDesignStream.writeFailed, 0);
    HANDLE writable = gDesignStream.fileHandle;
    HANDLE readOnly = CreateFileA(other.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    gDesignStream.fileHandle = readOnly;
    for (int i = 0; i < 100 && !gDesignStream.writeFailed; i++) WriteObjectRecord(object);
    EXPECT_EQ(gDesignStream.writeFailed, 1);
    gDesignStream.fileHandle = writable;
    CloseHandle(readOnly);
    // Later records cannot mend the file.
    for (int i = 0; i < 100; i++) WriteObjectRecord(object);
    EXPECT_EQ(gDesignStream.writeFailed, 1);
    EXPECT_EQ(CloseStream(), 0);
    EXPECT_EQ(testing_support::ReadFileBytes(path), old);
    // No temporary file is left beside it.
    EXPECT_EQ(testing_support::FilesIn(dir.path()).size(), 2u);
    FreeDesignObject(object);
}

TEST_F(ObjectRecordTest, ReadsTheFieldsOfEveryVersion)
{
    const int versions[] = { 10000, 10300, 10350, 10351, 10400, 10410, 10450,
                             10500, 10700, 10701, 10750, 10800 };
    for (int version : versions) {
        SCOPED_TRACE(version);
        Builder b;
        b.add(SampleBody(version, kKindClosedPolygon, 2)).be16(400);
        DesignObject* o = Read(version, b.bytes);
        ASSERT_NE(o, nullptr);
        // The whole record was taken: the end tag follows.
        EXPECT_EQ(ReadRecordTag(), 400);
        EXPECT_FALSE(gDesignStream.atEnd);
        DiscardStreamFile();

        EXPECT_EQ(o->kind, kKindClosedPolygon);
        EXPECT_EQ(memcmp(o->penColor, kPen, 6), 0);
        EXPECT_EQ(memcmp(o->fillColor, kFill, 6), 0);
        EXPECT_EQ(o->lineWidth, 1.5f);
        EXPECT_EQ(o->facing, -1);
        EXPECT_EQ(o->material, 5);
        EXPECT_EQ(o->plantAge, 18.0f);
        EXPECT_EQ(o->segmentCount, 2);
        EXPECT_EQ(o->floor, floor);
        EXPECT_EQ(floor->firstObject, o);
        ObjectSegment* s = o->firstSegment->next;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->point[0], 10.0f);
        EXPECT_EQ(s->point[2], 5.0f);
        EXPECT_EQ(s->extra[2], 3.0f);
        EXPECT_EQ(s->scaleV, 2.0f);
        EXPECT_EQ(s->materialA, 31);
        // Before 10450 a side with a material has no colour.
        if (version < 10450) {
            EXPECT_EQ(s->colorB[0], -1);
        } else {
            EXPECT_EQ(memcmp(s->colorB, kColorB, 6), 0);
        }

        if (version >= 10300) {
            EXPECT_EQ(o->subkind, 54);
            EXPECT_EQ(o->rotation, 96.0f);
            EXPECT_EQ(o->dims[2], 12.0f);
            EXPECT_EQ(o->auxValue, 63);
            EXPECT_EQ(s->segmentFlags, 0x3);
            EXPECT_EQ(s->offsetsA[0], 96.0f);
            // Textured slots of older versions lose their colours.
            if (version < 10450) {
                EXPECT_EQ(o->color2[0], 0xFFFF);
            } else {
                EXPECT_EQ(memcmp(o->color2, kColor2, 6), 0);
            }
        } else {
            EXPECT_EQ(o->subkind, 0);
            EXPECT_EQ(s->segmentFlags, 0);
        }
        EXPECT_EQ(s->offsetsB[0], version >= 10350 ? 10.0f : 0.0f);
        EXPECT_EQ(s->offsetsB[1], version >= 10400 ? 120.0f : 0.0f);
        if (version >= 10400) {
            EXPECT_EQ(o->elevation, 3.5f);
            EXPECT_EQ(o->planMask, kPlanElectrical);
            EXPECT_EQ(o->dims[3], 4.0f);
            EXPECT_EQ(s->segmentValue, 5);
            EXPECT_EQ(s->segmentFloat, 168.0f);
        } else {
            // Older versions: no elevation, plans by kind.
            EXPECT_EQ(o->elevation, 0.0f);
            EXPECT_EQ(o->planMask, kPlanFloor);
            EXPECT_EQ(o->dims[3], 0.0f);
        }
        if (version >= 10450) {
            EXPECT_EQ(o->material5, 14);
            EXPECT_EQ(o->percent[9], 91);
            EXPECT_EQ(s->percentB[1], 70);
        } else {
            EXPECT_EQ(o->percent[9], 100);
            EXPECT_EQ(s->percentB[1], 100);
        }
        if (version >= 10500) {
            // A file restores the stored identifier and segment ids.
            EXPECT_EQ(o->identifier, -1);
            EXPECT_EQ(s->id, 1001);
        } else {
            EXPECT_EQ(o->identifier, 0);
        }
        if (version >= 10800) {
            ASSERT_NE(o->name, nullptr);
            EXPECT_STREQ(o->name, "Sample");
        } else {
            EXPECT_EQ(o->name, nullptr);
        }
        FreeDesignObject(o);
    }
}

TEST_F(ObjectRecordTest, EveryKindReadsBackToTheSameBytes)
{
    struct Case {
        int16_t kind;
        int32_t subkind;
        int segments;
    };
    const Case cases[] = {
        { kKindRectangle, 0, 4 },       { kKindWall, 54, 3 },       { kKindFloor, 0, 4 },
        // A railing's rebuild gives it the subkind of its shape (straight).
        { kKindPathway, 0, 3 },         { kKindRailing, 802, 2 },   { kKindDeck, 0, 4 },
        { kKindStaircase, 0, 2 },       { kKindPlant, 0, 1 },       { kKindCadShape, 3, 2 },
        { kKindText145, 0, 4 },         { kKindGroup, 0, 0 },       { kKindDimension, 0, 4 },
        { kKindFreehandRoof, 0, 3 },    { kKindExcavation, 0, 4 },  { kKindLibrarySymbol, 0, 1 },
    };
    for (int version : { 10450, 10500, 10800 }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "version " << version << " kind " << c.kind);
            DesignObject* o = MakeSample(c.kind, c.segments);
            o->subkind = c.subkind;
            if (c.kind == kKindFreehandRoof) {
                // Already as the upgrade of 10450 and 10500 roofs leaves it.
                o->material4 = 0;
                SetNoColor(o->color4);
                o->percent[4] = o->percent[5] = 100;
                // As a design holds it: with the direction line that its
                // rebuild gives it, which is written with it.
                UpdateObjectBounds(o);
                RebuildFreehandRoof(o);
                ASSERT_NE(o->firstChild, nullptr);
            }
            if (c.kind == kKindDimension) o->subkind = kKindDimension;
            // Without stone borders: a pathway edged by stones has its outline
            // smoothed again by the rebuild that follows the read.
            if (c.kind == kKindPathway) o->fillPattern = 1;
            if (c.kind == kKindText145) {
                o->kindData = calloc(16, 1);
                strcpy((char*)o->kindData, "Label");
                LOGFONTA* font = (LOGFONTA*)calloc(1, sizeof(LOGFONTA) + 5);
                *font = gFirstDefaultFont;
                font->lfHeight = -20;
                o->auxValue = (intptr_t)font;
                o->dims[0] = fabsf(o->worldBox[kWorldMaxX] - o->worldBox[kWorldMinX]);
                o->dims[1] = fabsf(o->worldBox[kWorldMaxZ] - o->worldBox[kWorldMinZ]);
            }
            // A freehand roof's direction line is not read but made again by
            // the roof's rebuild, at the same place with points of new ids.
            auto sameLineIds = [o](DesignObject* copy) {
                DesignObject* line = FindRoofDirectionLine(copy);
                DesignObject* was = FindRoofDirectionLine(o);
                ASSERT_TRUE(line && was);
                EXPECT_NE(line->firstSegment->id, was->firstSegment->id);
                ObjectSegment* s = line->firstSegment;
                for (ObjectSegment* w = was->firstSegment; s && w; s = s->next, w = w->next)
                    s->id = w->id;
            };
            DesignObject* copy = c.kind == kKindFreehandRoof ? RoundTrip(version, o, sameLineIds)
                                                             : RoundTrip(version, o);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->kind, c.kind);
            if (c.kind == kKindText145) {
                EXPECT_STREQ((const char*)copy->kindData, "Label");
                ASSERT_NE(copy->auxValue, 0);
                EXPECT_EQ(((LOGFONTA*)copy->auxValue)->lfHeight, -20);
            }
            if (c.kind == kKindPlant) {
                EXPECT_NE(copy->plantInfo, nullptr);
            }
            FreeDesignObject(o);
            FreeDesignObject(copy);
        }
    }
}


// ---- walls: sides, attachments, parts and trims ----------------------------

// A door and window record on the heap with the given anchors.
DoorWindowType* NewDoorRecord(int16_t style, ObjectSegment* start, ObjectSegment* end)
{
    DoorWindowType* r = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    r->kind = kKindDoor;
    r->style = style;
    r->startSegment = start;
    r->endSegment = end;
    // Narrow enough for the sample walls' spans (11.2 long), which the
    // reader fits its attachments to.
    r->centreOffset = 5.0f;
    r->endOffset = start && end ? std::hypot(end->point[0] - start->point[0],
                                             end->point[2] - start->point[2]) - 5.0f
                                : 6.0f;
    r->width = 4.0f;
    r->height = 80.0f;
    r->elevation = 5.0f;
    r->flipped = 1;
    r->swingAngle = 0.5f;
    r->swingFlags = 4;
    r->verticalBars = 2;
    r->horizontalBars = 3;
    r->trimWidth = 2.5f;
    return r;
}

ObjectSegment* NthSegment(DesignObject* o, int n)
{
    ObjectSegment* s = o->firstSegment;
    while (s && n-- > 0) s = s->next;
    return s;
}

TEST_F(ObjectRecordTest, WallsKeepTheirSidesAttachmentsPartsAndTrims)
{
    for (int version : { 10500, 10800 }) {
        SCOPED_TRACE(version);
        DesignObject* wall = MakeSample(kKindWall, 3);
        // Side A of the first span holds an object, side B a plain reference.
        WallSideRecord* side = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
        side->referenceA = 0x10000;
        side->objectA = MakeSample(kKindRectangle, 1);
        side->objectA->floor = nullptr;
        side->referenceB = 5;
        wall->firstSegment->sideA = side;
        // A custom door on the second span with one part in each of three
        // lists and a trim object.
        DesignObject* door = MakeSample(kKindDoor, 2);
        DoorWindowType* record = NewDoorRecord(512, NthSegment(wall, 1), NthSegment(wall, 2));
        const int16_t partKinds[3] = { 61, kKindRectangle, kKindGlassPiece };
        for (int i = 0; i < 3; i++) {
            DesignObject* part = MakeSample(partKinds[i], 1);
            part->floor = nullptr;
            part->owner = door;
            *DoorWindowPartList(record, i) = part;
        }
        record->trimAPresent = 1;
        record->trimAMaterial = 850;
        record->trimAObject = MakeSample(kKindRectangle, 2);
        record->trimAObject->floor = nullptr;
        record->trimBPresent = 1;   // no object: written as absent
        door->kindData = record;
        door->owner = wall;
        wall->firstChild = door;
        // Where the reader's fit puts it, so that both writes agree.
        FitWallAttachment(door);

        DesignObject* copy = RoundTrip(version, wall);
        ASSERT_NE(copy, nullptr);
        ObjectSegment* first = copy->firstSegment;
        ASSERT_NE(first->sideA, nullptr);
        DesignObject* copyDoor = copy->firstChild;
        ASSERT_NE(copyDoor, nullptr);
        EXPECT_EQ(copyDoor->owner, copy);
        EXPECT_EQ(copyDoor->next, nullptr);
        DoorWindowType* r = (DoorWindowType*)copyDoor->kindData;
        ASSERT_NE(r, nullptr);
        // Anchors name the copy's own segments.
        EXPECT_EQ(r->startSegment, NthSegment(copy, 1));
        EXPECT_EQ(r->endSegment, NthSegment(copy, 2));
        EXPECT_EQ(r->style, 512);
        EXPECT_EQ(r->width, 4.0f);
        EXPECT_EQ(r->trimWidth, 2.5f);
        if (version == 10800) {
            EXPECT_EQ(first->sideA->referenceA, 0x10000);
            EXPECT_EQ(first->sideA->referenceB, 5);
            ASSERT_NE(first->sideA->objectA, nullptr);
            EXPECT_EQ(first->sideA->objectA->kind, kKindRectangle);
            EXPECT_EQ(first->sideA->objectA->floor, nullptr);
            for (int i = 0; i < 3; i++) {
                DesignObject* part = *DoorWindowPartList(r, i);
                ASSERT_NE(part, nullptr);
                EXPECT_EQ(part->kind, partKinds[i]);
                EXPECT_EQ(part->owner, copyDoor);
                EXPECT_EQ(part->floor, nullptr);
            }
            ASSERT_NE(r->trimAObject, nullptr);
            EXPECT_EQ(r->trimAObject->segmentCount, 2);
            EXPECT_EQ(r->trimAMaterial, 850);
            EXPECT_EQ(r->trimBPresent, 0);
            // A side without its pair has no record.
            EXPECT_EQ(first->sideB, nullptr);
        } else {
            // Before 10800 a side is its first value alone.
            EXPECT_EQ(first->sideA->referenceA, 0x10000);
            EXPECT_EQ(first->sideA->objectA, nullptr);
            EXPECT_EQ(*DoorWindowPartList(r, 0), nullptr);
            // Older records give the trims the door's own colour and percentages.
            EXPECT_EQ(r->trimAValues[0], kPercent[8]);
            EXPECT_EQ(r->trimBValues[1], kPercent[9]);
            EXPECT_EQ(r->trimAValues[2], (int16_t)kFill[0]);
            EXPECT_EQ(r->trimBMaterial, 5);
        }
        FreeDesignObject(wall);
        FreeDesignObject(copy);
    }
}

TEST_F(ObjectRecordTest, SideReferenceOfAnOlderWallTravelsAlone)
{
    DesignObject* wall = MakeSample(kKindWall, 1, false);
    wall->firstSegment->sideA = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    wall->firstSegment->sideA->referenceA = 7;
    Builder expected;
    expected.be16(200);
    SampleHeader(expected, 10500, kKindWall, 1);
    expected.be32(1);
    SampleSegment(expected, 10500, 0, 7, 0);
    expected.be32(0);   // no attachments
    EXPECT_EQ(WrittenRecord(10500, wall), expected.bytes);
    Texture(wall);
    DesignObject* copy = RoundTrip(10500, wall);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->firstSegment->sideA, nullptr);
    EXPECT_EQ(copy->firstSegment->sideA->referenceA, 7);
    EXPECT_EQ(copy->firstSegment->sideA->objectA, nullptr);
    FreeDesignObject(wall);
    FreeDesignObject(copy);
}

TEST_F(ObjectRecordTest, AttachmentIndicesBecomeTheWallsSegments)
{
    // A 10500 wall of three points: an entry with a foreign tag (nothing
    // follows it), then a door whose anchors are indices 5 (beyond the wall)
    // and 1.
    Builder b;
    SampleHeader(b, 10500, kKindWall, 3);
    b.be32(3);
    for (int i = 0; i < 3; i++) SampleSegment(b, 10500, i);
    b.be32(2).be16(999).be16(201);
    SampleHeader(b, 10500, kKindDoor, 0);
    b.be32(0);
    uint8_t old[60] = {};
    int16_t kind = kKindDoor, style = 500;
    int32_t start = 5, end = 1;
    // 4 wide, 5 from the first point: it fits the sample span (11.2 long).
    float offset = 5.0f, width = 4.0f;
    memcpy(old + 12, &offset, 4);
    memcpy(old + 0, &kind, 2);
    memcpy(old + 2, &style, 2);
    memcpy(old + 4, &start, 4);
    memcpy(old + 8, &end, 4);
    memcpy(old + 20, &width, 4);
    memset(old + 32, 0xEE, 12);   // references of the writing program
    b.raw(old, 60).be16(400);
    DesignObject* wall = Read(10500, b.bytes);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(ReadRecordTag(), 400);
    ASSERT_EQ(Count(wall->firstChild), 1);
    DoorWindowType* r = (DoorWindowType*)wall->firstChild->kindData;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->startSegment, wall->firstSegment);
    EXPECT_EQ(r->endSegment, NthSegment(wall, 1));
    EXPECT_EQ(r->width, 4.0f);
    EXPECT_EQ(r->model, nullptr);
    EXPECT_EQ(r->prevOpening, nullptr);
    EXPECT_EQ(r->nextOpening, nullptr);
    // Only the wall is on the floor; its door is its child.
    EXPECT_EQ(Count(floor->firstObject), 1);
    EXPECT_EQ(wall->firstChild->owner, wall);
}

TEST_F(ObjectRecordTest, AttachmentsOfKindsThatCannotBeAttachmentsAreDropped)
{
    // A wall whose file turns its first attachment into a text (with a
    // custom door record whose part list holds an object) and its third into
    // a wall: only the door in the middle stays, and nothing read for the
    // others is left behind.
    for (int version : { 10500, 10800 }) {
        SCOPED_TRACE(version);
        DesignObject* wall = MakeSample(kKindWall, 2, false);
        DesignObject* text = MakeSample(kKindText, 1, false);
        DoorWindowType* textRecord = NewDoorRecord(512, nullptr, nullptr);
        *DoorWindowPartList(textRecord, 1) = MakeSample(kKindRectangle, 1, false);
        (*DoorWindowPartList(textRecord, 1))->floor = nullptr;
        DesignObject* door = MakeSample(kKindDoor, 1, false);
        door->kindData = NewDoorRecord(500, NthSegment(wall, 0), NthSegment(wall, 1));
        DesignObject* inner = MakeSample(kKindWall, 1, false);
        wall->firstChild = text;
        text->next = door;
        door->prev = text;
        door->next = inner;
        inner->prev = door;
        for (DesignObject* child : { text, door, inner }) child->owner = wall;
        // The writer writes a record only for a kind that owns one: the text
        // is given the door's kind while written, the record its own.
        text->kind = kKindDoor;
        text->kindData = textRecord;
        Bytes record = WrittenRecord(version, wall);
        text->kind = kKindText;
        // The attachment's kind is the first field after tag 201.
        size_t at = 0;
        int found = 0;
        for (size_t i = 0; i + 3 < record.size(); i++) {
            if (record[i] == 0 && record[i + 1] == 201 && record[i + 2] == 0
                && record[i + 3] == kKindDoor && found++ == 0) {
                at = i + 3;
                break;
            }
        }
        ASSERT_NE(at, 0u);
        record[at] = (uint8_t)kKindText;
        text->kindData = nullptr;
        FreeDoorWindowObjects(textRecord);
        FreeDoorWindowRecord(textRecord);

        HeapUse before = MeasureHeap();
        DesignObject* copy = Read(version, Body(record));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ReadRecordTag(), 400);
        ASSERT_EQ(Count(copy->firstChild), 1);
        EXPECT_EQ(copy->firstChild->kind, kKindDoor);
        DoorWindowType* r = (DoorWindowType*)copy->firstChild->kindData;
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->style, 500);
        EXPECT_EQ(r->startSegment, NthSegment(copy, 0));
        DiscardStreamFile();
        FreeDesignObject(copy);
        EXPECT_TRUE(MeasureHeap() == before);
        FreeDesignObject(wall);
    }
}

// ---- material codes ------------------------------------------------------------

TEST_F(ObjectRecordTest, PlainMaterialSlotHoldingTheTextureMarkerReadsAsNoMaterial)
{
    // A 10450 record keeps its five object materials as plain int32; -1
    // there is no custom texture (only the stream form names one), and a
    // design that loads must save into a file that reads back.
    Bytes body = SampleBody(10450, kKindRectangle, 1);
    const size_t material = 39, material2 = kSubkindOffset + 4, material3 = material2 + 4;
    const size_t material4 = material3 + 4 + 12 + 4 + 1, material5 = material4 + 4 + 6;
    for (size_t at : { material, material2, material3, material4, material5 })
        for (int i = 0; i < 4; i++) body[at + i] = 0xFF;
    DesignObject* o = Read(10450, body);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(gDesignStream.atEnd);
    DiscardStreamFile();
    for (MaterialCode m : { o->material, o->material2, o->material3, o->material4, o->material5 })
        EXPECT_EQ(m, 0);
    for (int version : { 10500, 10800 }) {
        SCOPED_TRACE(version);
        DesignObject* copy = RoundTrip(version, o);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->material, 0);
        EXPECT_EQ(copy->material5, 0);
        FreeDesignObject(copy);
    }
}

TEST_F(ObjectRecordTest, WriterNeverWritesTheTextureMarkerForAPlainCode)
{
    // -1 is no texture of the registry: it is stored as no material, in the
    // plain and in the stream form, for objects, segments and trims.
    for (int version : { 10500, 10800 }) {
        SCOPED_TRACE(version);
        DesignObject* o = MakeSample(kKindWall, 1, false);
        DesignObject* door = MakeSample(kKindDoor, 1, false);
        door->kindData = NewDoorRecord(500, o->firstSegment, o->firstSegment);
        AppendChildForTest(o, door);
        Bytes expected = WrittenRecord(version, o);
        o->material = o->material2 = o->material5 = -1;
        o->firstSegment->materialA = o->firstSegment->materialB = -1;
        DoorWindowType* r = (DoorWindowType*)door->kindData;
        r->trimAMaterial = r->trimBMaterial = -1;
        Bytes written = WrittenRecord(version, o);
        o->material = o->material2 = o->material5 = 0;
        o->firstSegment->materialA = o->firstSegment->materialB = 0;
        r->trimAMaterial = r->trimBMaterial = 0;
        Bytes zeros = WrittenRecord(version, o);
        EXPECT_EQ(written, zeros);
        EXPECT_NE(written, expected);   // the sample's own materials differ from 0
        FreeDesignObject(o);
    }
}

// ---- dimensions, texts, roof pieces ------------------------------------------

// The record carries no kind data for a dimension and marks that with the
// kind as subkind; the object written keeps its own subkind and its kind
// data (its end marks), however often it is written.
TEST_F(ObjectRecordTest, DimensionsTravelWithoutKindData)
{
    DesignObject* dimension = MakeSample(kKindDimension, 2, false);
    dimension->subkind = 0;
    DimensionValueRecord* record = (DimensionValueRecord*)calloc(1, sizeof *record);
    ASSERT_NE(record, nullptr);
    record->value1 = 0x85;   // hollow arrow, reversed: the end-mark word
    record->value2 = 7;
    dimension->kindData = record;
    Bytes written = WrittenRecord(10500, dimension);
    EXPECT_EQ(WrittenRecord(10500, dimension), written);
    EXPECT_EQ(dimension->subkind, 0);
    ASSERT_EQ(dimension->kindData, record);
    EXPECT_EQ(record->value1, 0x85);
    EXPECT_EQ(record->value2, 7);
    // The header carries the dimension's kind as subkind; nothing follows
    // the segments.
    Builder expected;
    expected.be16(200).add(SampleBody(10500, kKindDimension, 2));
    expected.bytes[kSubkindOffset + 2 + 3] = (uint8_t)kKindDimension;
    EXPECT_EQ(written, expected.bytes);
    Texture(dimension);
    DesignObject* copy = RoundTrip(10500, dimension);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->subkind, kKindDimension);
    EXPECT_EQ(copy->kindData, nullptr);
    EXPECT_EQ(dimension->kindData, record);
    FreeDesignObject(dimension);
}

TEST_F(ObjectRecordTest, OldDimensionLabelJoinsItsDimensionInAGroup)
{
    // Selection needs a plan window.
    gPlanWindow = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    Builder b;
    SampleHeader(b, 10500, kKindDimension, 2);   // subkind 54: an older writer
    b.be32(2);
    for (int i = 0; i < 2; i++) SampleSegment(b, 10500, i);
    b.be16(300);
    SampleHeader(b, 10500, kKindValueDimension, 1);
    b.be32(1);
    SampleSegment(b, 10500, 0);
    LOGFONTA font = gTextFontDefault;
    memset(font.lfFaceName, 'A', sizeof font.lfFaceName);   // unterminated
    b.be16(3).be16(4).u8(1).u8(0).raw(&font, 60).be32(0x1234);
    b.be32(9).beF(1.0f).beF(2.0f).be16(400);

    // The objects the floor held before keep their selection.
    DesignObject* before = MakeSample(1, 1, false);
    AddObjectToLayer(before, floor);
    SetObjectSelected(before, 1, 0);

    // The record yields the group that the dimension and its label form, in
    // the dimension's place at the end of the floor.
    DesignObject* group = Read(10500, b.bytes);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ReadRecordTag(), 400);
    EXPECT_EQ(group->kind, kKindGroup);
    EXPECT_EQ(floor->firstObject, before);
    EXPECT_EQ(before->next, group);
    EXPECT_EQ(group->next, nullptr);
    EXPECT_EQ(group->floor, floor);
    EXPECT_NE(before->firstSegment->selected, 0);
    ASSERT_EQ(Count(group->firstChild), 2);
    DesignObject* dimension = group->firstChild;
    EXPECT_EQ(dimension->kind, kKindDimension);
    EXPECT_EQ(dimension->subkind, kKindDimension);
    EXPECT_EQ(dimension->kindData, nullptr);
    EXPECT_EQ(dimension->owner, group);
    DesignObject* label = dimension->next;
    EXPECT_EQ(label->owner, group);
    EXPECT_EQ(label->kind, kKindValueDimension);
    DimensionValueRecord* value = (DimensionValueRecord*)label->kindData;
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value1, 3);
    EXPECT_EQ(value->value2, 4);
    EXPECT_EQ(value->associated, dimension);
    EXPECT_EQ(value->font.lfFaceName[LF_FACESIZE - 1], '\0');
    DiscardStreamFile();

    // Another tag means no label; the old values still follow.
    Builder plain;
    SampleHeader(plain, 10500, kKindDimension, 0);
    plain.be32(0).be16(301).be32(9).beF(1.0f).beF(2.0f).be16(400);
    DesignObject* second = Read(10500, plain.bytes, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ReadRecordTag(), 400);
    EXPECT_EQ(second->subkind, kKindDimension);
    FreeDesignObject(second);
}

TEST_F(ObjectRecordTest, TextsAndTextBoxesBecomeTexts)
{
    // A text without text reads as "(empty)" in the dimension font.
    Builder empty;
    SampleHeader(empty, 10500, kKindText, 0);
    LOGFONTA font = gFirstDefaultFont;
    font.lfHeight = -40;
    empty.be32(0).be32(0).raw(&font, 60).be16(400);
    DesignObject* text = Read(10500, empty.bytes);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ReadRecordTag(), 400);
    EXPECT_STREQ((const char*)text->kindData, "(empty)");
    ASSERT_NE(text->auxValue, 0);
    EXPECT_EQ(((LOGFONTA*)text->auxValue)->lfHeight, gTextFontDefault.lfHeight);
    DiscardStreamFile();

    // Text boxes: the text with its zero, a skipped block, the alignment.
    const struct {
        int16_t stored;
        int32_t alignment;
    } alignments[] = { { 1, 1 }, { -1, 2 }, { 0, 0 }, { 7, 0 } };
    for (const auto& a : alignments) {
        SCOPED_TRACE(a.stored);
        Builder b;
        SampleHeader(b, 10500, kKindTextBox, 0);
        b.be32(0).be32(3).raw("Hi", 3).be32(4).be32(0x55555555).be16(a.stored);
        b.raw(&font, 60).be16(400);
        DesignObject* box = Read(10500, b.bytes);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(ReadRecordTag(), 400);
        EXPECT_EQ(box->kind, kKindText145);
        EXPECT_EQ(box->rotation, 0.0f);
        EXPECT_EQ(box->alignment, a.alignment);
        EXPECT_STREQ((const char*)box->kindData, "Hi");
        EXPECT_EQ(((LOGFONTA*)box->auxValue)->lfHeight, -40);
        DiscardStreamFile();
    }

    // Writing a text box takes the text, alignment and font of its window.
    DesignObject* box = MakeSample(kKindTextBox, 0, false);
    HWND edit = CreateWindowA("EDIT", "Note", ES_CENTER | ES_MULTILINE, 0, 0, 100, 40, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    box->kindData = edit;
    Builder expected;
    expected.be16(200);
    SampleHeader(expected, 10500, kKindTextBox, 0);
    const size_t auxAt = expected.bytes.size() - 8;
    memset(&expected.bytes[auxAt], 0, 4);   // a text box keeps no value there
    expected.be32(0).be32(5).raw("Note", 5).be32(0).be16(1).raw(&gFirstDefaultFont, 60);
    EXPECT_EQ(WrittenRecord(10500, box), expected.bytes);
    FreeDesignObject(box);
    EXPECT_FALSE(IsWindow(edit));
}

TEST_F(ObjectRecordTest, RoofPiecesNeverReachTheDesign)
{
    Builder b;
    b.add(SampleBody(10800, kKindRoofPiece, 2)).be16(400);
    EXPECT_EQ(Read(10800, b.bytes), nullptr);
    EXPECT_FALSE(gDesignStream.atEnd);
    EXPECT_EQ(ReadRecordTag(), 400);
    EXPECT_EQ(floor->firstObject, nullptr);
}

// ---- copy buffer, groups, cabinets, pictures ----------------------------------

TEST_F(ObjectRecordTest, CopyBufferKeepsSheetObjectsOnTheSheetAndWritesOnlyTheSelection)
{
    Bytes body = SampleBody(10500, kKindClosedPolygon, 2);
    BeginMemoryWrite();
    WriteStreamBytes(body.data(), (int32_t)body.size());
    ASSERT_EQ(EndMemoryWrite(), 1);
    ASSERT_EQ(BeginMemoryRead(), 1);
    gDesignStream.readVersion = 10500;
    int32_t nextId = gNextSegmentId;
    DesignObject* pasted = ReadObjectRecord(floor, 1);
    EndMemoryRead();
    ASSERT_NE(pasted, nullptr);
    // The stored -1 of a sheet object stays; the segments take new ids.
    EXPECT_EQ(pasted->identifier, -1);
    EXPECT_EQ(pasted->firstSegment->id, nextId);
    EXPECT_EQ(pasted->firstSegment->next->id, nextId + 1);

    // Unselected objects stay out of the buffer; the objects on a selected
    // wall's side go with it whatever their selection.
    DesignObject* loose = MakeSample(kKindRectangle, 1);
    DesignObject* wall = MakeSample(kKindWall, 1);
    wall->firstSegment->selected = 1;
    WallSideRecord* side = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    side->referenceA = 0x10000;
    side->objectA = MakeSample(kKindRectangle, 1);
    wall->firstSegment->sideA = side;
    gDesignStream.writeVersion = 10800;
    BeginMemoryWrite();
    WriteObjectRecord(loose);
    EXPECT_EQ(gDesignStream.memoryOffset, 0);
    WriteObjectRecord(wall);
    ASSERT_EQ(EndMemoryWrite(), 1);
    ASSERT_EQ(BeginMemoryRead(), 1);
    gDesignStream.readVersion = 10800;
    EXPECT_EQ(ReadRecordTag(), 200);
    DesignObject* copy = ReadObjectRecord(floor, 1);
    EndMemoryRead();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->firstSegment->sideA, nullptr);
    EXPECT_NE(copy->firstSegment->sideA->objectA, nullptr);
    EXPECT_EQ(side->objectA->firstSegment->selected, 0);
    FreeDesignObject(loose);
    FreeDesignObject(wall);
}

TEST_F(ObjectRecordTest, GroupsBracketTheirMembers)
{
    auto body = [&](DesignObject* o) { return WrittenRecord(10500, o); };
    auto group = [&](int32_t subkind) {
        DesignObject* g = MakeSample(kKindGroup, 0);
        g->subkind = subkind;
        for (int i = 0; i < 2; i++) {
            DesignObject* m = MakeSample(i ? kKindRectangle : kKindClosedPolygon, 1);
            AppendChildForTest(g, m);
        }
        return g;
    };

    DesignObject* plain = group(0);
    Bytes head = Written(10500, [&] {
        WriteShortBE(200);
        WriteObjectHeader(plain);
        WriteObjectSegments(plain);
    });
    Builder expected;
    expected.add(head).be16(202).add(body(plain->firstChild)).add(body(plain->firstChild->next));
    expected.be16(203);
    EXPECT_EQ(body(plain), expected.bytes);

    // A group inside another is not bracketed; nor is one led by a dimension.
    DesignObject* outer = group(0);
    DesignObject* inner = group(0);
    AppendChildForTest(outer, inner);
    Bytes innerBytes = body(inner);
    Bytes outerBytes = body(outer);
    ASSERT_GE(outerBytes.size(), innerBytes.size() + 2);
    EXPECT_TRUE(std::equal(innerBytes.begin(), innerBytes.end(),
                           outerBytes.end() - 2 - innerBytes.size()));
    Builder innerExpected;
    innerExpected.add(head).add(body(inner->firstChild)).add(body(inner->firstChild->next));
    EXPECT_EQ(innerBytes, innerExpected.bytes);
    DesignObject* led = MakeSample(kKindGroup, 0);
    DesignObject* dim = MakeSample(kKindDimension, 0);
    AppendChildForTest(led, dim);
    Bytes ledBytes = body(led);
    EXPECT_EQ(ledBytes.size(), head.size() + body(dim).size());

    // A cabinet group carries its header with its elevation; without a
    // header it is bracketed as a plain group.
    DesignObject* cabinet = group(kSubkindCabinetGroup);
    cabinet->elevation = 30.0f;
    uint8_t* header = (uint8_t*)calloc(1, kCabinetGroupRecordBytes);
    header[0] = 0xAB;
    cabinet->kindData = header;
    Bytes cabinetBytes = body(cabinet);
    float stored;
    memcpy(&stored, header + 154, 4);
    EXPECT_EQ(stored, 30.0f);
    Builder cab;
    cab.add(Written(10500, [&] {
        WriteShortBE(200);
        WriteObjectHeader(cabinet);
        WriteObjectSegments(cabinet);
    }));
    cab.be16(206).be32(158).raw(header, 158);
    cab.add(body(cabinet->firstChild)).add(body(cabinet->firstChild->next)).be16(207);
    EXPECT_EQ(cabinetBytes, cab.bytes);
    free(header);
    cabinet->kindData = nullptr;
    Bytes bare = body(cabinet);
    EXPECT_EQ(bare[head.size()], 0);
    EXPECT_EQ(bare[head.size() + 1], 202);
    EXPECT_EQ(bare[bare.size() - 1], 203);

    for (DesignObject* o : { plain, outer, led, cabinet }) FreeDesignObject(o);
}

// A child written without a group's bracket comes back as an object of its
// own: a roof's skylight, which was shown only under the roof's plans, goes
// out with the roof's plans, so that it shows in the same plans when read
// back (a printed sheet shows what the screen showed). Members of a
// bracketed group keep their own plans.
TEST_F(ObjectRecordTest, ChildrenWrittenOutsideABracketCarryTheirOwnersPlans)
{
    DesignObject* roof = MakeSample(kKindRoof, 2);
    roof->planMask = kPlanRoofing;
    DesignObject* skylight = MakeSample(kKindSkylight, 4);
    skylight->planMask = kPlanFloor;
    AppendChildForTest(roof, skylight);
    const Bytes written = WrittenRecord(10800, roof);
    EXPECT_EQ(skylight->planMask, kPlanFloor);
    DesignObject* roofRead = Read(10800, Body(written));
    ASSERT_NE(roofRead, nullptr);
    EXPECT_EQ(roofRead->planMask, kPlanRoofing);
    EXPECT_EQ(ReadRecordTag(), 200);
    DesignObject* skylightRead = ReadObjectRecord(floor, 1);
    ASSERT_NE(skylightRead, nullptr);
    EXPECT_EQ(skylightRead->kind, kKindSkylight);
    EXPECT_EQ(skylightRead->owner, nullptr);
    EXPECT_EQ(skylightRead->planMask, kPlanRoofing);

    DesignObject* group = MakeSample(kKindGroup, 0);
    group->planMask = kPlanFloor;
    DesignObject* member = MakeSample(kKindRectangle, 1);
    member->planMask = kPlanElectrical;
    AppendChildForTest(group, member);
    const Bytes groupBytes = WrittenRecord(10800, group);
    const Bytes memberBytes = WrittenRecord(10800, member);
    EXPECT_NE(std::search(groupBytes.begin(), groupBytes.end(), memberBytes.begin(),
                          memberBytes.end()),
              groupBytes.end());
    FreeDesignObject(roof);
    FreeDesignObject(group);
}

TEST_F(ObjectRecordTest, CabinetImportTurnsPartsIntoCabinetPartsAndStaysInStep)
{
    design->settings->workingPlans = kPlanHvac;
    gCabinetImport = 1;
    Builder b;
    SampleHeader(b, 10500, kKindText, 0);
    LOGFONTA font = gFirstDefaultFont;
    b.be32(0).str("Part").raw(&font, 60).be16(200);
    SampleHeader(b, 10500, kKindGroup, 0);
    b.be32(0).be16(400);
    DesignObject* part = Read(10500, b.bytes);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->kind, kKindCabinet);
    EXPECT_EQ(part->planMask, kPlanHvac);
    EXPECT_EQ(part->kindData, nullptr);
    EXPECT_EQ(part->auxValue, 0);
    // The text's data was taken: the next record follows at once.
    EXPECT_EQ(ReadRecordTag(), 200);
    DesignObject* group = ReadObjectRecord(floor, 1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->kind, kKindGroup);
    EXPECT_EQ(ReadRecordTag(), 400);
}

TEST_F(ObjectRecordTest, PicturesTakeTheirFileNameAndANewTexture)
{
    // An image plant of 10800 and a photo image of 10500.
    const struct {
        int version;
        int16_t kind;
        int32_t subkind;
    } cases[] = { { 10800, kKindPlant, kSubkindPhotoPlant }, { 10500, kKindPhotoImage, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Builder b;
        SampleHeader(b, c.version, c.kind, 1);
        b.bytes[kSubkindOffset + 2] = (uint8_t)(c.subkind >> 8);
        b.bytes[kSubkindOffset + 3] = (uint8_t)c.subkind;
        b.be32(1);
        SampleSegment(b, c.version, 0);
        b.str("C:\\pictures\\oak.bmp").be16(400);
        int32_t id = gNextCustomTextureId;
        DesignObject* o = Read(c.version, b.bytes);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(ReadRecordTag(), 400);
        const char* name = (const char*)(c.kind == kKindPlant ? o->kindData : o->image);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, "C:\\pictures\\oak.bmp");
        EXPECT_EQ(gNextCustomTextureId, id + 1);
        EXPECT_EQ(o->material2, id);
        EXPECT_EQ(o->material4, id);
        EXPECT_EQ(o->firstSegment->materialB, id);
        if (c.kind == kKindPlant) {
            EXPECT_NE(o->plantInfo, nullptr);
        }
        DiscardStreamFile();
    }
}

// ---- upgrades of older versions ------------------------------------------------

TEST_F(ObjectRecordTest, OlderVersionsAreUpgraded)
{
    FloorLayer* upper = NewFloorLayer(kSecondFloorName, 1, 1, nullptr);
    AppendFloorLayer(upper);
    upper->height = 120.0f;
    auto read = [&](int version, int16_t kind, int segments) {
        Builder b;
        b.add(SampleBody(version, kind, segments));
        if (kind == kKindWall) b.be32(0);   // no attachments
        b.be16(400);
        Open(version, b.bytes);
        DesignObject* o = ReadObjectRecord(upper, 1);
        EXPECT_EQ(ReadRecordTag(), 400);
        DiscardStreamFile();
        return o;
    };

    // A 10000 wall gets every default of its time.
    DesignObject* wall = read(10000, kKindWall, 3);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->rotation, 120.0f);   // no height stored: the floor's
    EXPECT_EQ(wall->dims[0], 16.0f);
    EXPECT_EQ(wall->dims[1], 0.5f);
    EXPECT_EQ(wall->dims[2], 12.0f);
    EXPECT_EQ(wall->material, 1700);
    EXPECT_EQ(wall->secondColor[0], 1);
    EXPECT_EQ(wall->material2, 2213);
    EXPECT_EQ(wall->material3, 2212);
    EXPECT_EQ(wall->material5, 850);
    EXPECT_EQ(wall->color5[2], 0xFFFF);
    EXPECT_EQ(wall->planMask, kPlanFloor);
    int16_t flipped = 0;
    for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
        EXPECT_EQ(s->dimensionFlipped, flipped);
        flipped = (int16_t)(1 - flipped);
        EXPECT_EQ(s->baseElevation, 108.0f);
        EXPECT_EQ(s->materialA, 0);
        EXPECT_EQ(s->offsetsA[0], 120.0f);
        EXPECT_EQ(s->offsetsA[1], 10.0f);
        // Heights C and D of an old wall: 1.25 and 1.75 times its floor's
        // height.
        EXPECT_EQ(s->offsetsB[1], upper->height * 1.25f);
        EXPECT_EQ(s->segmentFloat, upper->height * 1.75f);
        EXPECT_EQ(s->sideA, nullptr);
    }

    // 10400 walls get their fifth material and full percentages.
    DesignObject* wall10400 = read(10400, kKindWall, 1);
    ASSERT_NE(wall10400, nullptr);
    EXPECT_EQ(wall10400->material5, 850);
    EXPECT_EQ(wall10400->percent[9], 100);
    EXPECT_EQ(wall10400->firstSegment->percentB[1], 100);

    DesignObject* stairs = read(10351, kKindStaircase, 2);
    ASSERT_NE(stairs, nullptr);
    EXPECT_EQ(stairs->dims[3], 120.0f);

    DesignObject* fence = read(10500, kKindFence, 2);
    ASSERT_NE(fence, nullptr);
    const float* d = design->settings->fenceDefaults;
    EXPECT_EQ(fence->rotation, d[0]);
    EXPECT_EQ(fence->dims[1], d[3]);
    EXPECT_EQ(fence->dims[2], d[2]);
    EXPECT_EQ(fence->material4, 2200);
    EXPECT_EQ(fence->percent[5], 100);
    EXPECT_EQ(fence->percent[6], kPercent[6]);

    DesignObject* roof = read(10701, kKindRoof, 3);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->material2, 0);
    EXPECT_EQ(roof->color2[0], 0xFFFF);
    EXPECT_EQ(roof->percent[1], 100);

    // Plans by kind before 10400.
    const struct {
        int16_t kind;
        PlanMask mask;
    } plans[] = { { kKindPropertyLine, kPlanLandscape }, { kKindRoof, kPlanRoofing },
                  { kKindDeckSteps, kPlanDeck }, { kKindCadShape, kPlanFloor },
                  { kKindLine, kPlanFloor } };
    for (const auto& p : plans) {
        DesignObject* o = read(10350, p.kind, 0);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->planMask, p.mask) << p.kind;
    }

    // Fixtures of before 10700.
    DesignObject* fixture = read(10500, 150, 0);
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->auxValue, 63);
    EXPECT_EQ(fixture->alignment, 0);
    EXPECT_EQ(fixture->dims[0], 80.0f);
    EXPECT_EQ(fixture->material, 0);
    EXPECT_EQ(fixture->secondColor[1], 1);
}


TEST_F(ObjectRecordTest, ImpossibleContourCountsBecomeOneContour)
{
    const struct {
        int16_t stored;
        int16_t read;
    } cases[] = { { 2, 2 }, { 0, 1 }, { -3, 1 }, { 5, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Bytes body = SampleBody(10500, kKindClosedPolygon, 2);
        const size_t contoursAt = 2 + 2 + 18 + 4 + 2 + 2;
        body[contoursAt] = (uint8_t)((uint16_t)c.stored >> 8);
        body[contoursAt + 1] = (uint8_t)c.stored;
        DesignObject* o = Read(10500, body);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->contourCount, c.read);
        FreeDesignObject(o);
        DiscardStreamFile();
    }
}

// ---- damaged records ---------------------------------------------------------

// The door and window record of 10800 up to its custom parts.
void DoorRecordHead(Builder& b, int16_t style)
{
    b.be16(kKindDoor).be16(style).be32(0).be32(1);
    // Offset 5 and width 3: it fits the sample span (11.2 long) when the
    // reader fits the wall's attachments.
    b.beF(5.0f);
    for (int i = 1; i < 5; i++) b.beF(1.0f + i);
    b.be32(0).be32(0).be32(0).u8(1).beF(0.5f).be16(4).be16(2).be16(3).beF(2.5f);
}

// A 10800 wall whose first side holds walls nested `depth` deep, a
// rectangle innermost.
Bytes NestedWall(int depth)
{
    Builder b;
    if (depth == 0) return SampleBody(10800, kKindRectangle, 1);
    SampleHeader(b, 10800, kKindWall, 1);
    b.be32(1);
    Builder pair;
    pair.be16(208).be32(0x10000).be16(210).be16(200).add(NestedWall(depth - 1));
    pair.be16(211).be32(0).be16(209);
    SampleSegment(b, 10800, 0, 0x10000, 0, pair.bytes);
    b.be32(0);
    return b.bytes;
}

// A 10800 wall with an object on a side and a custom door with parts and a
// trim object.
Bytes RichWall()
{
    Builder b;
    SampleHeader(b, 10800, kKindWall, 2);
    b.be32(2);
    Builder pair;
    pair.be16(208).be32(0x10000).be16(210).be16(200);
    pair.add(SampleBody(10800, kKindRectangle, 1)).be16(211).be32(7).be16(209);
    SampleSegment(b, 10800, 0, 0x10000, 0, pair.bytes);
    SampleSegment(b, 10800, 1);
    b.be32(1).be16(201);
    SampleHeader(b, 10800, kKindDoor, 1);
    b.be32(1);
    SampleSegment(b, 10800, 0);
    DoorRecordHead(b, 512);
    b.be16(212).be16(200).add(SampleBody(10800, 61, 1));
    b.be16(200).add(SampleBody(10800, kKindGlassPiece, 1)).be16(213);
    b.u8(1).be32(850).be16(1).be16(2).be16(3).be16(4).be16(5);
    b.be16(210).be16(200).add(SampleBody(10800, kKindRectangle, 2)).be16(211);
    b.u8(0).be32(0).be16(0).be16(0).be16(0).be16(0).be16(0);
    return b.bytes;
}

class DamagedRecordTest : public ObjectRecordTest {
protected:
    // Reads the body from a copy buffer of the version; the object read, or
    // null.
    DesignObject* ReadFromMemory(int version, const Bytes& body, size_t length) {
        FreeStreamBuffer();
        BeginMemoryWrite();
        if (length) WriteStreamBytes(body.data(), (int32_t)length);
        EndMemoryWrite();
        BeginMemoryRead();
        gDesignStream.readVersion = version;
        return ReadObjectRecord(floor, 1);
    }
};

TEST_F(DamagedRecordTest, EveryCutOfARecordIsRefusedWithoutALeak)
{
    Bytes rich = RichWall();
    // Whole, the record reads with everything it holds.
    DesignObject* wall = ReadFromMemory(10800, rich, rich.size());
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(gDesignStream.atEnd);
    EXPECT_EQ(gDesignStream.memoryOffset, (int32_t)rich.size());
    ASSERT_NE(wall->firstSegment->sideA, nullptr);
    EXPECT_NE(wall->firstSegment->sideA->objectA, nullptr);
    EXPECT_EQ(wall->firstSegment->sideA->referenceB, 7);
    ASSERT_NE(wall->firstChild, nullptr);
    DoorWindowType* r = (DoorWindowType*)wall->firstChild->kindData;
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->outlineParts, nullptr);
    EXPECT_NE(r->paneParts, nullptr);
    EXPECT_NE(r->trimAObject, nullptr);
    EndMemoryRead();
    FreeDesignObject(wall);

    for (size_t cut = 0; cut <= rich.size(); cut++) {
        HeapUse before;
        FreeStreamBuffer();
        BeginMemoryWrite();
        if (cut) WriteStreamBytes(rich.data(), (int32_t)cut);
        EndMemoryWrite();
        BeginMemoryRead();
        gDesignStream.readVersion = 10800;
        before = MeasureHeap();
        DesignObject* o = ReadObjectRecord(floor, 1);
        if (cut < rich.size()) {
            EXPECT_EQ(o, nullptr) << cut;
            EXPECT_TRUE(gDesignStream.atEnd) << cut;
            EXPECT_EQ(floor->firstObject, nullptr) << cut;
        } else {
            ASSERT_NE(o, nullptr);
            FreeDesignObject(o);
        }
        EndMemoryRead();
        EXPECT_TRUE(MeasureHeap() == before) << "leak at cut " << cut;
    }
}

// The fields of a record are taken a group at a time in every version: a cut
// anywhere, inside a group or between two, refuses the record, frees
// everything read for it and stops the stream at its end.
TEST_F(DamagedRecordTest, EveryCutOfARecordOfEachVersionIsRefusedWithoutALeak)
{
    const int versions[] = { 10000, 10300, 10350, 10400, 10450, 10500, 10700, 10800 };
    for (int version : versions) {
        SCOPED_TRACE(version);
        const Bytes body = SampleBody(version, kKindClosedPolygon, 3);
        DesignObject* whole = ReadFromMemory(version, body, body.size());
        ASSERT_NE(whole, nullptr);
        EXPECT_FALSE(gDesignStream.atEnd);
        EXPECT_EQ(gDesignStream.memoryOffset, (int32_t)body.size());
        ASSERT_NE(whole->lastSegment, nullptr);
        EXPECT_EQ(whole->segmentCount, 3);
        EXPECT_EQ(whole->lastSegment->point[0], 20.0f);
        EXPECT_EQ(whole->lastSegment->extra[2], 3.0f);
        EXPECT_EQ(whole->lastSegment->scaleV, 2.0f);
        EXPECT_EQ(memcmp(whole->penColor, kPen, 6), 0);
        EXPECT_EQ(whole->facing, -1);
        if (version >= 10300) {
            EXPECT_EQ(whole->rotation, 96.0f);
            EXPECT_EQ(whole->dims[2], kDims[2]);
            EXPECT_EQ(whole->lastSegment->offsetsA[1], 10.0f);
        }
        if (version >= 10450) {
            // Older versions give a textured side no colour.
            EXPECT_EQ(memcmp(whole->lastSegment->colorB, kColorB, 6), 0);
            EXPECT_EQ(memcmp(whole->color5, kColor5, 6), 0);
            EXPECT_EQ(whole->lastSegment->percentB[1], 70);
        }
        EndMemoryRead();
        FreeDesignObject(whole);

        for (size_t cut = 0; cut < body.size(); cut++) {
            FreeStreamBuffer();
            BeginMemoryWrite();
            if (cut) WriteStreamBytes(body.data(), (int32_t)cut);
            EndMemoryWrite();
            BeginMemoryRead();
            gDesignStream.readVersion = version;
            const HeapUse before = MeasureHeap();
            DesignObject* o = ReadObjectRecord(floor, 1);
            EXPECT_EQ(o, nullptr) << "cut " << cut;
            EXPECT_TRUE(gDesignStream.atEnd) << "cut " << cut;
            EXPECT_EQ(gDesignStream.memoryOffset, (int32_t)cut) << "cut " << cut;
            EXPECT_EQ(floor->firstObject, nullptr) << "cut " << cut;
            EndMemoryRead();
            EXPECT_TRUE(MeasureHeap() == before) << "leak at cut " << cut;
        }
    }
}

// A file is read a block at a time: a record that straddles two blocks, at
// every place, reads as it does from the file's start, and one cut a few
// bytes after the block's end is refused.
TEST_F(DamagedRecordTest, RecordsAcrossABlockBoundaryReadAsAtTheStart)
{
    const int version = 10800;
    const Bytes body = RichWall();
    DesignObject* reference = Read(version, body, 0);
    ASSERT_NE(reference, nullptr);
    DiscardStreamFile();
    const Bytes expected = WrittenRecord(version, reference);
    FreeDesignObject(reference);
    ASSERT_GT(expected.size(), 2u);

    // Every seventh place: each read writes and reads a file of a block
    // and more, and the fields' groups are of many sizes, so the boundary
    // still falls inside and between groups of every kind.
    const size_t stride = 7;
    Bytes file((size_t)kStreamBlockBytes - body.size(), 0xEE);
    file.insert(file.end(), body.begin(), body.end());
    for (size_t lead = (size_t)kStreamBlockBytes - body.size(); lead <= (size_t)kStreamBlockBytes;
         lead += stride) {
        SCOPED_TRACE(lead);
        // The leading bytes are read, not skipped, so that the blocks
        // start at the file's start.
        Bytes leading(lead);
        Open(version, file);
        ASSERT_EQ(ReadStreamBytes(leading.data(), (int32_t)lead), (int32_t)lead);
        DesignObject* o = ReadObjectRecord(floor, 0);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(gDesignStream.atEnd);
        EXPECT_EQ(StreamBytesLeft(), 0);
        DiscardStreamFile();
        EXPECT_EQ(WrittenRecord(version, o), expected);
        FreeDesignObject(o);

        const size_t kept = std::min(file.size(), (size_t)kStreamBlockBytes + 3);
        if (kept < file.size()) {
            const Bytes cut(file.begin(), file.begin() + (ptrdiff_t)kept);
            const HeapUse before = MeasureHeap();
            Open(version, cut);
            ASSERT_EQ(ReadStreamBytes(leading.data(), (int32_t)lead), (int32_t)lead);
            EXPECT_EQ(ReadObjectRecord(floor, 0), nullptr);
            EXPECT_TRUE(gDesignStream.atEnd);
            DiscardStreamFile();
            EXPECT_TRUE(MeasureHeap() == before) << "leak";
        }
        file.insert(file.begin(), stride, 0xEE);
    }
}

TEST_F(DamagedRecordTest, BadCountsLengthsAndTagsAreRefused)
{
    auto header = [](int version, int16_t kind, int32_t segments) {
        Builder b;
        SampleHeader(b, version, kind, segments);
        return b;
    };
    // A 10800 header with its name length replaced.
    auto named = [&](int32_t length) {
        Builder b = header(10800, kKindRectangle, 0);
        size_t at = b.bytes.size() - 4 - 6 - 4;
        for (int i = 0; i < 4; i++) b.bytes[at + i] = (uint8_t)((uint32_t)length >> (24 - 8 * i));
        return b.be32(0);
    };
    auto wallWithPair = [&](const Bytes& pair) {
        Builder b = header(10800, kKindWall, 1);
        b.be32(1);
        SampleSegment(b, 10800, 0, 0x10000, 0, pair);
        return b.be32(0);
    };
    auto doorRecord = [&](const Bytes& tail) {
        Builder b = header(10800, kKindWall, 0);
        b.be32(0).be32(1).be16(201);
        SampleHeader(b, 10800, kKindDoor, 0);
        b.be32(0);
        return b.add(tail);
    };
    Builder custom;
    DoorRecordHead(custom, 626);
    custom.be16(999);
    Builder trim;
    DoorRecordHead(trim, 500);
    trim.u8(1).be32(0).be16(0).be16(0).be16(0).be16(0).be16(0).be16(999);
    Builder badParts;
    DoorRecordHead(badParts, 512);
    badParts.be16(212).be16(777);

    const struct {
        const char* name;
        int version;
        Bytes body;
    } cases[] = {
        { "negative segment count", 10500, header(10500, 8, 0).be32(-1).bytes },
        { "segment count beyond the data", 10500, header(10500, 8, 0).be32(0x7FFFFFFF).bytes },
        { "segment count a little beyond the data", 10500, header(10500, 8, 0).be32(3).bytes },
        { "negative name length", 10800, named(-5).bytes },
        { "name length beyond the data", 10800, named(0x7FFFFFF0).bytes },
        { "negative text length", 10500, header(10500, kKindText, 0).be32(0).be32(-3).bytes },
        { "text length beyond the data", 10500,
          header(10500, kKindText, 0).be32(0).be32(0x7FFFFFF0).bytes },
        { "text box block beyond the data", 10500,
          header(10500, kKindTextBox, 0).be32(0).be32(1).u8(0).be32(0x7FFFFFF0).bytes },
        { "negative attachment count", 10500, header(10500, kKindWall, 0).be32(0).be32(-1).bytes },
        { "attachment count beyond the data", 10800,
          header(10800, kKindDeck, 0).be32(0).be32(0x40000000).bytes },
        { "picture name beyond the data", 10500,
          header(10500, kKindPhotoImage, 0).be32(0).be32(0x7FFFFFF0).bytes },
        { "pair without its opening tag", 10800,
          wallWithPair(Builder().be16(999).be32(0).be32(0).be16(209).bytes).bytes },
        { "pair objects without their opening tag", 10800,
          wallWithPair(Builder().be16(208).be32(0x10000).be16(999).bytes).bytes },
        { "foreign tag among the pair's objects", 10800,
          wallWithPair(Builder().be16(208).be32(0x10000).be16(210).be16(777).bytes).bytes },
        { "pair without its closing tag", 10800,
          wallWithPair(Builder().be16(208).be32(0).be32(0).be16(211).bytes).bytes },
        { "custom parts without their opening tag", 10800, doorRecord(custom.bytes).bytes },
        { "foreign tag among the custom parts", 10800, doorRecord(badParts.bytes).bytes },
        { "trim object without its opening tag", 10800, doorRecord(trim.bytes).bytes },
        { "records nested past any design", 10800, NestedWall(40) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b;
        // Data follows, so that only the checks can refuse the record.
        b.add(c.body).bytes.insert(b.bytes.end(), 256, 0);
        HeapUse before;
        FreeStreamBuffer();
        BeginMemoryWrite();
        WriteStreamBytes(b.bytes.data(), (int32_t)b.bytes.size());
        EndMemoryWrite();
        BeginMemoryRead();
        gDesignStream.readVersion = c.version;
        before = MeasureHeap();
        EXPECT_EQ(ReadObjectRecord(floor, 1), nullptr);
        EXPECT_TRUE(gDesignStream.atEnd);
        EXPECT_EQ(floor->firstObject, nullptr);
        EndMemoryRead();
        EXPECT_TRUE(MeasureHeap() == before);
    }

    // Nesting as deep as designs go reads.
    DesignObject* nested = ReadFromMemory(10800, NestedWall(6), NestedWall(6).size());
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(gDesignStream.atEnd);
    EndMemoryRead();
}

}  // namespace
