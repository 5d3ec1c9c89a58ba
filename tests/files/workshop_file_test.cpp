// The workshop's files: the exchange file written for the object workshop,
// and its return files and library object files read back into the working
// floor, against fixtures laid out byte by byte.
#include "outside_file_fixtures.h"
#include "support/gui.h"

#include "model/kind_records.h"

using namespace outside_file_fixtures;
using design_file_fixtures::Count;

namespace {

const char kFormatCaption[] = "File Error - Unrecognized Format";
const char kNotWorkshop[] =
    "This file has been damaged, or was not created by Talvo! 3D Formcraft.";

// The common part of a workshop object record: fixed colours, width 2,
// style 6, pattern 3, the face flag, facing -1, texture extents and axis 2.
void Common(Builder& b, int16_t kind, uint8_t closed, int16_t contours, int32_t segments,
            int32_t material = 0)
{
    b.be16(kind).u8(closed).u8(1);
    for (int16_t c : { 1, 2, 3, 4, 5, 6, 7, 8, 9 }) b.be16(c);   // pen, second, fill
    b.beF(2.0f).be16(6).be16(3).be16(contours).be32(segments).u8(1).be16(-1).be32(material);
    const float extents[8] = { 0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.5f, 2.0f, 2.0f };
    b.raw(extents, sizeof extents).be16(2);
}

// A segment record at (x, y, z) of the design, stored three times as large,
// with an out-tangent (1, 0, 0), texture values 0.25, 0.5, 1, 1 unscaled.
void Segment(Builder& b, float x, float y, float z, int32_t materialA = 0, int32_t materialB = 0)
{
    b.be16(1).u8(0).u8(1).u8(0);
    const float v[12] = { 0, 0, 0, x, y, z, 1, 0, 0, 0, 0, 0 };
    for (float f : v) b.beF(f * 3.0f);
    b.be32(materialA).be32(materialB);
    b.beF(0.25f).beF(0.5f).beF(1.0f).beF(1.0f);
}

Builder Header(int32_t version = 10000)
{
    Builder b;
    b.be32(version).be16(2);
    return b;
}

// Header, a settings length that says nothing and the 680 bytes the reader
// skips.
Builder HeaderWithSettings()
{
    Builder b = Header();
    b.be32(12345).fill(680, 0x5A);
    return b;
}

class WorkshopFileTest : public OutsideFileTest {
protected:
    void SetUp() override
    {
        OutsideFileTest::SetUp();
        working = AddWorkingFloors();
        design->settings->workingPlans = kPlanElectrical;
    }

    // A CAD shape on the floor with its points; the first segment carries
    // the colours the workshop takes.
    DesignObject* AddShape(FloorLayer* floor, uint8_t closed, int points)
    {
        DesignObject* o = AddObject(floor, kKindCadShape, 0);
        o->closed = closed;
        for (int i = 0; i < points; i++)
            AppendSegment(NewObjectSegment(1, 1, 0, 0, 0, 0, 10.0f * i, 2.0f, 5.0f, 0, 0, 0, 0, 0,
                                           0, o),
                          o);
        const int16_t sideA[3] = { 100, 0, 0 }, sideB[3] = { 0, 0, 200 };
        memcpy(o->firstSegment->colorA, sideA, sizeof sideA);
        memcpy(o->firstSegment->colorB, sideB, sizeof sideB);
        return o;
    }

    uint8_t Read(const Bytes& bytes, const char* name = "object.TOB")
    {
        return ReadFormcraftObjectFile(WriteFixture(bytes, name).c_str());
    }

    FloorLayer* working = nullptr;
};

// The file: header 10000 and 2, a settings length of 0 and no block, a floor
// record for each floor, the objects with a selected point, the end tag.
// Coordinates are tripled, texture values not; closed CAD shapes go as kind
// 8 and open ones as 9; the colours come from the first segment, for the
// file only.
TEST_F(WorkshopFileTest, ExchangeFileHoldsTheSelectedObjectsInTheWorkshopsLayout)
{
    DesignObject* shape = AddShape(working, 1, 2);
    AddShape(working, 0, 2);   // nothing selected: not handed over
    ApplySelectionAllLayers(design->firstLayer, 2, 0);
    SetObjectSelected(shape, 1, 0);
    DesignObject* open = AddShape(design->firstLayer->next, 0, 1);
    for (ObjectSegment* s = shape->firstSegment; s; s = s->next) {
        s->u = 0.25f;
        s->materialA = 20001;
    }
    const uint16_t penBefore[3] = { shape->penColor[0], shape->penColor[1], shape->penColor[2] };

    std::string path = dir.file("T!3DFCR.TMP");
    ASSERT_EQ(WriteFormcraftExchangeFile(path.c_str()), 1);

    Builder expected = Header();
    expected.be32(0);
    for (FloorLayer* floor = design->firstLayer; floor; floor = floor->next) {
        expected.floor(floor->name, 1, 1, floor->height);
        if (floor == design->firstLayer || floor == design->firstLayer->next) {
            DesignObject* o = floor == design->firstLayer ? shape : open;
            expected.be16(200).be16(o->closed ? 8 : 9).u8(o->closed).u8(1);
            const int16_t colours[9] = { 0, 0, 200, (int16_t)o->secondColor[0],
                                         (int16_t)o->secondColor[1], (int16_t)o->secondColor[2],
                                         100, 0, 0 };
            for (int16_t c : colours) expected.be16(c);
            expected.beF(o->lineWidth).be16(o->lineStyle).be16(o->fillPattern)
                .be16(o->contourCount).be32(o->segmentCount).u8(o->faceFlag).be16(o->facing)
                .be32(o->material).raw(o->textureExtentsA, 16).raw(o->textureExtentsB, 16)
                .be16(o->textureAxis);
            expected.be32(o->segmentCount);
            for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
                expected.be16(1).u8(1).u8(1).u8(0);
                const float v[12] = { 0, 0, 0, 3 * s->point[0], 6, 15, 0, 0, 0, 0, 0, 0 };
                for (float f : v) expected.beF(f);
                expected.be32(s->materialA).be32(0).beF(s->u).beF(s->v).beF(s->scaleU)
                    .beF(s->scaleV);
            }
        }
    }
    expected.be16(400);
    EXPECT_EQ(testing_support::ReadFileBytes(path), expected.bytes);
    EXPECT_EQ(0, memcmp(shape->penColor, penBefore, sizeof penBefore));
    EXPECT_EQ(shape->fillColor[0], 0);
}

// A top-level group is bracketed with 202 and 203; a group inside it is
// written as an object of its own, its members after it without brackets.
// A wall carries its attachments with their 128-byte records, anchors as
// indices.
TEST_F(WorkshopFileTest, GroupsAreBracketedAndWallsCarryTheirAttachments)
{
    DesignObject* outer = AddObject(working, kKindGroup, 0);
    DesignObject* inner = AddObject(working, kKindGroup, 0);
    DesignObject* a = AddShape(working, 1, 1);
    DesignObject* b = AddShape(working, 1, 1);
    for (DesignObject* o : { inner, a, b }) UnlinkObject(o);
    inner->owner = outer;
    outer->firstChild = inner;
    a->owner = inner;
    inner->firstChild = a;
    inner->next = b;
    b->prev = inner;
    b->owner = outer;

    DesignObject* wall = AddObject(working, kKindWall, 0);
    for (int i = 0; i < 3; i++)
        AppendSegment(NewObjectSegment(1, 1, 0, 0, 0, 0, 100.0f * i, 0, 0, 0, 0, 0, 0, 0, 0, wall),
                      wall);
    DesignObject* door = CreateDesignObject(kKindDoor, 1, 1, nullptr, nullptr, 1.0f, 6, 0,
                                            nullptr, nullptr, nullptr, wall, working, nullptr);
    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    record->style = kDoorHinged;
    record->startSegment = wall->firstSegment->next;
    record->endSegment = wall->firstSegment->next->next;
    record->width = 36.0f;
    record->trimAMaterial = 850;
    door->kindData = record;
    wall->firstChild = door;
    ApplySelectionAllLayers(design->firstLayer, 1, 0);

    std::string path = dir.file("T!3DFCR.TMP");
    ASSERT_EQ(WriteFormcraftExchangeFile(path.c_str()), 1);
    Bytes file = testing_support::ReadFileBytes(path);
    EXPECT_EQ(record->startSegment, wall->firstSegment->next);   // the anchors are back

    // Find the tags that follow the records in turn.
    const int64_t common = 2 + 1 + 1 + 18 + 4 + 2 + 2 + 2 + 4 + 1 + 2 + 4 + 32 + 2;
    const int64_t segment = 2 + 3 + 48 + 4 + 4 + 16;
    size_t at = 6 + 4 + 264;
    auto tag = [&](size_t offset) { return (int)(int16_t)((file[offset] << 8) | file[offset + 1]); };
    auto record200 = [&](int segments) { at += 2 + common + 4 + segments * segment; };
    ASSERT_EQ(tag(at), 200);
    EXPECT_EQ(tag(at + 2), 1000);
    record200(0);
    EXPECT_EQ(tag(at), 202);
    at += 2;
    EXPECT_EQ(tag(at + 2), 1000);   // the inner group, without brackets
    record200(0);
    EXPECT_EQ(tag(at + 2), 8);      // its member
    record200(1);
    EXPECT_EQ(tag(at + 2), 8);      // the outer group's second member
    record200(1);
    EXPECT_EQ(tag(at), 203);
    at += 2;
    EXPECT_EQ(tag(at + 2), 12);     // the wall, its attachment count and record
    record200(3);
    EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + 6), (Bytes{ 0, 0, 0, 1, 0, 201 }));
    at += 6 + common + 4;
    const uint8_t* raw = &file[at];
    int16_t style;
    int32_t start, end, trim;
    float width;
    memcpy(&style, raw + 2, 2);
    memcpy(&start, raw + 4, 4);
    memcpy(&end, raw + 8, 4);
    memcpy(&width, raw + 20, 4);
    memcpy(&trim, raw + 90, 4);
    EXPECT_EQ(style, kDoorHinged);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(width, 36.0f);
    EXPECT_EQ(trim, 850);
    at += 128 + 2 * 264;   // the other two floors
    EXPECT_EQ(Bytes(file.begin() + at, file.end()), (Bytes{ 1, 0x90 }));
}

// Without settings the segment lists could not be written: nothing is; an
// unwritable target is refused and keeps its old bytes.
TEST_F(WorkshopFileTest, WriterRefusesWhatItCannotWriteWhole)
{
    AddShape(working, 1, 2);
    std::string path = dir.file("T!3DFCR.TMP");
    ASSERT_TRUE(testing_support::WriteFileBytes(path, Bytes{ 1, 2, 3 }));
    DesignSettings* settings = design->settings;
    design->settings = nullptr;
    EXPECT_EQ(WriteFormcraftExchangeFile(path.c_str()), 0);
    design->settings = settings;
    EXPECT_EQ(testing_support::ReadFileBytes(path), (Bytes{ 1, 2, 3 }));

    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(WriteFormcraftExchangeFile(path.c_str()), 0);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(testing_support::ReadFileBytes(path), (Bytes{ 1, 2, 3 }));
    EXPECT_EQ(WriteFormcraftExchangeFile(dir.file("no\\such\\folder\\x.tmp").c_str()), 0);
}

// Every object becomes a library object (or a 2D symbol when the companion
// file says so) with the working plans; coordinates are divided by 3; each
// point is selected and takes the object's colours, a side with a material
// none; floors in the file are passed over; 680 settings bytes are skipped
// whatever their length says.
TEST_F(WorkshopFileTest, ReaderMakesLibraryObjectsOnTheWorkingFloor)
{
    Builder b = HeaderWithSettings();
    b.floor("Workshop Floor", 1, 1, 120.0f);
    b.be16(200);
    Common(b, 8, 1, 1, 2, 1700);
    b.be32(2);
    Segment(b, 10, 20, 30, 0, 0);
    Segment(b, 40, 50, 60, 2213, 0);
    b.be16(400);
    DesignObject* before = AddShape(working, 1, 1);

    ASSERT_EQ(Read(b.bytes), 1);
    ASSERT_EQ(Count(working->firstObject), 2);
    EXPECT_EQ(working->firstObject, before);
    DesignObject* o = before->next;
    EXPECT_EQ(o->kind, kKindLibraryObject3D);
    EXPECT_EQ(o->planMask, kPlanElectrical);
    EXPECT_EQ(o->material, 1700);
    EXPECT_EQ(o->lineWidth, 2.0f);
    EXPECT_EQ(o->fillPattern, 3);
    EXPECT_EQ(o->facing, -1);
    EXPECT_EQ(o->segmentCount, 2);
    EXPECT_EQ(o->contourCount, 1);
    EXPECT_EQ(design->firstLayer->next->firstObject, nullptr);
    ObjectSegment* s = o->firstSegment;
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->next, nullptr);
    EXPECT_EQ(s->point[0], 10.0f);
    EXPECT_EQ(s->point[1], 20.0f);
    EXPECT_EQ(s->point[2], 30.0f);
    EXPECT_EQ(s->outTangent[0], 1.0f);
    EXPECT_EQ(s->selected, 1);
    EXPECT_EQ(s->colorA[0], 7);   // the fill colour
    EXPECT_EQ(s->colorB[0], 1);   // the pen colour
    EXPECT_EQ(s->next->colorA[0], -1);
    EXPECT_EQ(s->next->colorB[2], 3);
    EXPECT_EQ(s->next->point[2], 60.0f);

    // The companion file flags the objects of this file as 2D; the object
    // handed out for editing gives its plans.
    testing_support::WriteFileBytes(dir.file("flat.OBD"), Bytes{});
    WritePrivateProfileStringA("Style", "Object2D", "1", dir.file("flat.OBD").c_str());
    DesignObject handedOut = {};
    handedOut.planMask = kPlanPlumbing;
    gObjectOutForEditing = &handedOut;
    ASSERT_EQ(Read(b.bytes, "flat.TOB"), 1);
    gObjectOutForEditing = nullptr;
    DesignObject* flat = o->next;
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->kind, 31);
    EXPECT_EQ(flat->planMask, kPlanPlumbing);
    // The flag belongs to that file only.
    ASSERT_EQ(Read(b.bytes), 1);
    EXPECT_EQ(flat->next->kind, kKindLibraryObject3D);
}

// A group's members follow it between 202 and 203; a group read inside a
// group is let go and the members after it join the outer group.
TEST_F(WorkshopFileTest, NestedGroupIsDroppedAndItsMembersJoinTheOuterGroup)
{
    Builder b = HeaderWithSettings();
    b.be16(200);
    Common(b, 1000, 0, 1, 0);
    b.be32(0).be16(202);
    b.be16(200);
    Common(b, 1000, 0, 1, 0);
    b.be32(0);
    for (int i = 0; i < 2; i++) {
        b.be16(200);
        Common(b, 9, 0, 1, 1);
        b.be32(1);
        Segment(b, 3.0f * i, 0, 0);
    }
    b.be16(203).be16(400);

    ASSERT_EQ(Read(b.bytes), 1);
    ASSERT_EQ(Count(working->firstObject), 1);
    DesignObject* group = working->firstObject;
    EXPECT_EQ(group->kind, kKindGroup);
    ASSERT_EQ(Count(group->firstChild), 2);
    for (DesignObject* m = group->firstChild; m; m = m->next) {
        EXPECT_EQ(m->kind, kKindLibraryObject3D);
        EXPECT_EQ(m->owner, group);
        EXPECT_EQ(m->floor, working);
    }
    EXPECT_EQ(group->firstChild->next->firstSegment->point[0], 3.0f);
}

// A group tag makes the object read last at the top the open group, of
// whatever kind; inside an open group it leaves that group open; after a
// member, or before any object, it opens nothing (groups do not nest). A
// group closed and opened again goes on after its members.
TEST_F(WorkshopFileTest, GroupTagsOpenTheObjectReadLastAtTheTop)
{
    auto member = [](Builder& b, float x, int16_t kind = 9) {
        b.be16(200);
        Common(b, kind, 0, 1, 1);
        b.be32(1);
        Segment(b, x, 0, 0);
    };
    Builder b = HeaderWithSettings();
    b.be16(202);                 // nothing read yet: opens nothing
    member(b, 1);
    b.be16(202);                 // the object just read, no group, opens
    member(b, 2);
    b.be16(202);                 // inside the open group: it stays open
    member(b, 3);
    b.be16(203);
    b.be16(202);                 // the last object read is a member: nothing
    member(b, 4);
    b.be16(203);                 // nothing open: nothing closes
    member(b, 5, 1000);
    b.be16(202).be16(203);       // a group without members, closed ...
    b.be16(202);                 // ... and opened again
    member(b, 6);
    b.be16(203).be16(400);

    ASSERT_EQ(Read(b.bytes), 1);
    ASSERT_EQ(Count(working->firstObject), 3);
    DesignObject* holder = working->firstObject;
    EXPECT_EQ(holder->kind, kKindLibraryObject3D);
    EXPECT_EQ(holder->firstSegment->point[0], 1.0f);
    ASSERT_EQ(Count(holder->firstChild), 2);
    float x = 2.0f;
    for (DesignObject* m = holder->firstChild; m; m = m->next, x += 1.0f) {
        EXPECT_EQ(m->owner, holder);
        EXPECT_EQ(m->firstSegment->point[0], x);
        EXPECT_EQ(m->prev == nullptr, m == holder->firstChild);
    }
    DesignObject* loose = holder->next;
    EXPECT_EQ(loose->firstSegment->point[0], 4.0f);
    EXPECT_EQ(loose->owner, nullptr);
    EXPECT_EQ(loose->firstChild, nullptr);
    DesignObject* group = loose->next;
    EXPECT_EQ(group->kind, kKindGroup);
    ASSERT_EQ(Count(group->firstChild), 1);
    EXPECT_EQ(group->firstChild->firstSegment->point[0], 6.0f);
}

// A text box's payload makes its object a text box whose edit window, over
// its box less 3 on every side, holds the text, disabled and aligned as
// stored; a payload cut short, or whose lengths promise more than the bytes
// left, is refused and leaves the object as it was.
TEST_F(WorkshopFileTest, TextBoxPayloadGivesTheBoxItsEditWindow)
{
    // The stored length, then the bytes given (a terminator only where the
    // text holds one).
    auto payload = [](int32_t length, const std::string& text, int32_t block, int16_t alignment) {
        Builder b;
        b.be32(length).raw(text.data(), text.size());
        b.be32(block).fill(block > 0 && block < 100 ? (size_t)block : 0, 0x11).be16(alignment);
        LOGFONTA font = {};
        font.lfHeight = -12;
        strcpy(font.lfFaceName, "Arial");
        b.raw(&font, sizeof font);
        return b.bytes;
    };
    const Bytes whole = payload(2, std::string("a", 2), 0, 0);
    struct Case {
        const char* name;
        Bytes bytes;
        int result;
        const char* text;
        LONG alignStyle;
    } cases[] = {
        { "centred", payload(6, std::string("Hello", 6), 0, 1), 1, "Hello", ES_CENTER },
        { "right, with a block", payload(4, std::string("abc", 4), 5, -1), 1, "abc", ES_RIGHT },
        { "empty", payload(0, "", 0, 0), 1, "", ES_LEFT },
        // Stored without its terminator: the text still ends.
        { "unterminated", payload(3, "xyz", 0, 0), 1, "xyz", ES_LEFT },
        { "text too long", payload(0x10000, "abc", 0, 0), 0, nullptr, 0 },
        { "negative length", payload(-2, "", 0, 0), 0, nullptr, 0 },
        { "block too long", payload(2, std::string("a", 2), 5000, 0), 0, nullptr, 0 },
        { "cut in the font", Bytes(whole.begin(), whole.end() - 10), 0, nullptr, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* box = AddObject(working, kKindLibraryObject3D, 0);
        box->viewBox[kBoxTop] = 10.0f;
        box->viewBox[kBoxLeft] = 20.0f;
        box->viewBox[kBoxBottom] = 70.0f;
        box->viewBox[kBoxRight] = 120.0f;
        std::string path = WriteFixture(c.bytes, "payload.bin");
        ASSERT_TRUE(OpenStreamForReading(path.c_str()));
        EXPECT_EQ(ReadFormcraftTextBox(box), c.result);
        DiscardStreamFile();
        if (!c.result) {
            EXPECT_EQ(box->kind, kKindLibraryObject3D);
            EXPECT_EQ(box->kindData, nullptr);
            continue;
        }
        EXPECT_EQ(box->kind, kKindTextBox);
        HWND edit = (HWND)box->kindData;
        ASSERT_TRUE(edit && IsWindow(edit));
        EXPECT_EQ(GetParent(edit), gPlanWindow);
        char text[64] = "";
        GetWindowTextA(edit, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        EXPECT_FALSE(IsWindowEnabled(edit));
        const LONG style = GetWindowLongA(edit, GWL_STYLE);
        EXPECT_TRUE(style & ES_MULTILINE);
        EXPECT_EQ(style & (ES_CENTER | ES_RIGHT), c.alignStyle);
        RECT r;
        GetWindowRect(edit, &r);
        MapWindowPoints(nullptr, gPlanWindow, (POINT*)&r, 2);
        EXPECT_EQ(r.left, 23);
        EXPECT_EQ(r.top, 13);
        EXPECT_EQ(r.right, 117);
        EXPECT_EQ(r.bottom, 67);
        // A second payload replaces the window, which goes with it.
        ASSERT_TRUE(OpenStreamForReading(path.c_str()));
        EXPECT_EQ(ReadFormcraftTextBox(box), 1);
        DiscardStreamFile();
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_TRUE(IsWindow((HWND)box->kindData));
    }
}

// The counts are those of the segments read: a contour count of 0, or one
// above the number of points, becomes 1. What a wall, a dimension or a
// text stored with the object carries is passed over, so that the next
// record is read in step.
TEST_F(WorkshopFileTest, CountsFollowTheSegmentsAndStoredPayloadsArePassedOver)
{
    Builder b = HeaderWithSettings();
    struct Case { int16_t contours; int32_t stored; int points; int16_t expected; };
    const Case cases[] = { { 0, 9, 2, 1 }, { 3, 2, 2, 1 }, { 2, 4, 4, 2 }, { -1, 1, 1, 1 } };
    for (const Case& c : cases) {
        b.be16(200);
        Common(b, 8, 1, c.contours, c.stored);
        b.be32(c.points);
        for (int i = 0; i < c.points; i++) Segment(b, (float)i, 0, 0);
    }
    // A wall with one attachment and its 128-byte record.
    b.be16(200);
    Common(b, 12, 0, 1, 0);
    b.be32(0).be32(1).be16(201);
    Common(b, 16, 1, 1, 1);
    b.be32(1);
    Segment(b, 0, 0, 0);
    b.fill(128, 0xEE);
    // A dimension with its label, then one without.
    b.be16(200);
    Common(b, 102, 0, 1, 0);
    b.be32(0).be16(300);
    Common(b, 201, 1, 1, 0);
    b.be32(0).be16(1).be16(2).u8(3).fill(60, 0x41).be32(7).beF(1.0f).beF(2.0f);
    b.be16(200);
    Common(b, 103, 0, 1, 0);
    b.be32(0).be16(301).be32(0).beF(0.0f).beF(0.0f);
    // A text and a text box.
    b.be16(200);
    Common(b, 145, 1, 1, 0);
    b.be32(0).str("Hello").fill(60, 0x42);
    b.be16(200);
    Common(b, 200, 1, 1, 0);
    b.be32(0).be32(4).raw("abc", 4).be32(2).fill(2, 0).be16(1).fill(60, 0x43);
    b.be16(400);

    ASSERT_EQ(Read(b.bytes), 1);
    ASSERT_EQ(Count(working->firstObject), 9);
    DesignObject* o = working->firstObject;
    for (const Case& c : cases) {
        EXPECT_EQ(o->contourCount, c.expected) << c.contours;
        EXPECT_EQ(o->segmentCount, c.points);
        o = o->next;
    }
    for (; o; o = o->next) {
        EXPECT_EQ(o->kind, kKindLibraryObject3D);
        EXPECT_EQ(o->kindData, nullptr);
        EXPECT_EQ(o->firstChild, nullptr);
    }
}

// Another version is told and reads nothing; so is a file whose counts or
// lengths promise more than it holds, which adds nothing; a file that
// cannot be opened returns 0 without a message.
TEST_F(WorkshopFileTest, OtherVersionsAndDamagedFilesAreToldAndAddNothing)
{
    Builder newer = Header(10500);
    newer.be32(0).fill(680, 0).be16(400);
    Builder bigCount = HeaderWithSettings();
    bigCount.be16(200);
    Common(bigCount, 8, 1, 1, 1);
    bigCount.be32(1);
    Segment(bigCount, 1, 1, 1);
    bigCount.be16(200);
    Common(bigCount, 8, 1, 1, 1);
    bigCount.be32(0x10000000);
    Builder badText = HeaderWithSettings();
    badText.be16(200);
    Common(badText, 144, 1, 1, 0);
    badText.be32(0).be32(-5);
    Builder shortSettings = Header();
    shortSettings.be32(0).fill(100, 0);
    Builder badTextBox = HeaderWithSettings();
    badTextBox.be16(200);
    Common(badTextBox, 200, 1, 1, 0);
    badTextBox.be32(0).be32(3).raw("ab", 3).be32(0x7FFFFFF0).be16(0).fill(60, 0);
    struct Case { const char* name; Bytes bytes; };
    const Case cases[] = {
        { "newer version", newer.bytes },     { "segment count", bigCount.bytes },
        { "text length", badText.bytes },     { "settings cut", shortSettings.bytes },
        { "text box block", badTextBox.bytes }, { "no header", Bytes{ 0, 0, 0x27 } },
    };
    AddShape(working, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignPicture before = DesignPicture::Take();
        std::vector<std::string> texts;
        {
            testing_support::BoxAnswerer answerer(IDOK, kFormatCaption);
            EXPECT_EQ(Read(c.bytes), 0);
            texts = answerer.Texts();
        }
        EXPECT_EQ(texts, std::vector<std::string>{ kNotWorkshop });
        EXPECT_TRUE(DesignPicture::Take() == before);
    }
    EXPECT_EQ(ReadFormcraftObjectFile(dir.file("missing.TOB").c_str()), 0);
}

// What the exchange file hands over comes back as the workshop returns it
// untouched: its own files carry a 680-byte settings block, which this
// program's file does not.
TEST_F(WorkshopFileTest, ExchangeFileReadsBackWithTheWorkshopsSettingsBlock)
{
    AddShape(working, 1, 3);
    std::string path = dir.file("T!3DFCR.TMP");
    ASSERT_EQ(WriteFormcraftExchangeFile(path.c_str()), 1);
    Bytes file = testing_support::ReadFileBytes(path);
    ASSERT_GT(file.size(), 10u);
    file.insert(file.begin() + 10, 680, 0);
    ReplaceWithWorkingFloors();
    working = design->workingFloor;
    ASSERT_EQ(Read(file, "T!3DFCR.TMP"), 1);
    ASSERT_EQ(Count(working->firstObject), 1);
    DesignObject* o = working->firstObject;
    EXPECT_EQ(o->kind, kKindLibraryObject3D);
    EXPECT_EQ(o->segmentCount, 3);
    EXPECT_EQ(o->firstSegment->next->point[0], 10.0f);
    EXPECT_EQ(o->firstSegment->point[1], 2.0f);
    EXPECT_EQ(o->fillColor[0], 100);   // the colours the file carried
    EXPECT_EQ(o->penColor[2], 200);
}

TEST_F(WorkshopFileTest, DamagedFilesNeverCrashOrHalfChangeTheDesign)
{
    Builder b = HeaderWithSettings();
    b.floor("F", 1, 1, 96.0f);
    b.be16(200);
    Common(b, 1000, 0, 1, 0);
    b.be32(0).be16(202);
    for (int i = 0; i < 2; i++) {
        b.be16(200);
        Common(b, 8, 1, 1, 2);
        b.be32(2);
        Segment(b, 1, 2, 3);
        Segment(b, 4, 5, 6);
    }
    b.be16(203);
    b.be16(200);
    Common(b, 145, 1, 1, 0);
    b.be32(0).str("Hi").fill(60, 0x41);
    b.be16(400);
    AddShape(working, 1, 1);
    int failures = ExpectDamageSurvived(
        b.bytes, "damaged.TOB",
        [](const std::string& path) { return (int)ReadFormcraftObjectFile(path.c_str()); }, 2000,
        20261214u);
    EXPECT_GT(failures, 100);
}

}  // namespace
