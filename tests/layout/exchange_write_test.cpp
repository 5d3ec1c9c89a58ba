// Writing the sheet back into the host's exchange file: the bytes of the
// write-back, its section size, what a host reads from it, and a write that
// cannot complete.
#include "exchange_fixture.h"

#include "support/gui.h"
#include "support/stand_in_host.h"

namespace {

using exchange_testing::ExchangeFixture;
using testing_support::BoxAnswerer;
using namespace sample_exchange;

class ExchangeWriteTest : public ExchangeFixture {
protected:
    // The sample read, so that there is a host to write back to.
    void ReadSample()
    {
        ASSERT_TRUE(WriteSample(Sample(9000)));
        ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
    }

    // A sheet of nothing: the sample's sheet objects and boxes removed.
    void EmptySheet()
    {
        for (FloorLayer* f = design_->firstLayer; f; f = f->next) {
            DesignObject* o = f->firstObject;
            while (o) {
                DesignObject* next = o->next;
                if (o->identifier == kLayoutSheetIdentifier) FreeDesignObject(o);
                o = next;
            }
        }
        while (gLayoutBoxes) {
            LayoutBox* next = gLayoutBoxes->next;
            free(gLayoutBoxes);
            gLayoutBoxes = next;
        }
    }

    DesignObject* SheetText(const char* text, FloorLayer* layer)
    {
        DesignObject* o = MakeBlackObject(kKindText, 0);
        EXPECT_NE(o, nullptr);
        o->identifier = kLayoutSheetIdentifier;
        o->kindData = _strdup(text);
        LinkPoint(o, 10, 0, 20);
        AddObjectToLayer(o, layer);
        return o;
    }

    std::vector<uint8_t> WriteBackBytes()
    {
        std::string out = dir_.file("Back.TXF");
        EXPECT_EQ(WriteHostExchangeFile(out.c_str()), 1);
        EXPECT_EQ(gFileWriteOpen, 0);
        return testing_support::ReadFileBytes(out);
    }
};

void PutShort(std::vector<uint8_t>& b, int32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)((uint32_t)v >> 8));
}

void PutLong(std::vector<uint8_t>& b, int32_t v)
{
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)((uint32_t)v >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& b, float f)
{
    int32_t bits;
    memcpy(&bits, &f, 4);
    PutLong(b, bits);
}

// An empty sheet gives the header, the end of the floors, and a section of
// the page values alone, its size 34.
TEST_F(ExchangeWriteTest, EmptySheetWritesHeaderFloorsEndAndPageValues)
{
    ASSERT_NO_FATAL_FAILURE(ReadSample());
    EmptySheet();
    std::vector<uint8_t> expected;
    PutLong(expected, 104);
    PutLong(expected, 9000);
    PutShort(expected, 2);
    PutShort(expected, 500);
    PutShort(expected, 600);
    PutLong(expected, 34);
    PutShort(expected, 602);
    PutShort(expected, 605);
    expected.push_back(3);
    PutLong(expected, 8000);
    expected.push_back(1);
    for (float f : kLotRect) PutFloat(expected, f);
    PutFloat(expected, kPaperWidth);
    PutFloat(expected, kPaperHeight);
    PutShort(expected, 601);
    EXPECT_EQ(WriteBackBytes(), expected);
}

// The size counts 32 for the page values, 1172 a box, 608 and its length a
// text and 164 a segment; two more are added to it.
TEST_F(ExchangeWriteTest, SectionSizeFollowsTheSheet)
{
    ASSERT_NO_FATAL_FAILURE(ReadSample());
    EmptySheet();
    ASSERT_NE(CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, kPlanBoxRect), nullptr);
    WriteBack one = ParseWriteBack(WriteBackBytes());
    ASSERT_TRUE(one.complete);
    EXPECT_EQ(one.sectionSize, 1206);

    SheetText("Hi", Floor(kFirstFloorName));
    WriteBack two = ParseWriteBack(WriteBackBytes());
    ASSERT_TRUE(two.complete);
    EXPECT_EQ(two.sectionSize, 1206 + 610 + 164);
    ASSERT_EQ(two.objects.size(), 1u);
    EXPECT_EQ(two.objects[0].text, "Hi");
}

// Objects of the sheet on layers before "First Floor" are not handed back;
// design objects never are.
TEST_F(ExchangeWriteTest, OnlyTheSheetFromFirstFloorOnIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(ReadSample());
    EmptySheet();
    FloorLayer* before = NewFloorLayer("X_TOP_FIRST_FLOOR", 1, 1, nullptr);
    ASSERT_NE(before, nullptr);
    before->next = design_->firstLayer;
    design_->firstLayer->prev = before;
    design_->firstLayer = before;
    SheetText("hidden", before);
    SheetText("third", Floor(kThirdFloorName));
    WriteBack back = ParseWriteBack(WriteBackBytes());
    ASSERT_TRUE(back.complete);
    ASSERT_EQ(back.objects.size(), 1u);
    EXPECT_EQ(back.objects[0].text, "third");
    EXPECT_EQ(back.objects[0].layer, kThirdFloorName);
}

// What the host reads back is what the sheet holds, and the program's own
// reader of the section gives the same sheet again.
TEST_F(ExchangeWriteTest, WriteBackReadsBackEqual)
{
    ASSERT_NO_FATAL_FAILURE(ReadSample());
    std::vector<uint8_t> bytes = WriteBackBytes();
    WriteBack back = ParseWriteBack(bytes);
    ASSERT_TRUE(back.complete);
    testing_support::ExpectSampleWriteBackHead(back, 9000);
    ASSERT_EQ(back.objects.size(), 2u);
    EXPECT_EQ(back.objects[0].kind, kKindLine);
    EXPECT_EQ(back.objects[0].identifier, -1);
    EXPECT_EQ(back.objects[0].points, (std::vector<float>{ -3000, 0, -4600, 3000, 0, -4600 }));
    EXPECT_EQ(back.objects[1].text, kTitleText);
    ASSERT_EQ(back.boxes.size(), 1u);
    EXPECT_EQ(back.boxes[0].kind, kLayoutBoxPlanView);
    for (int i = 0; i < 4; i++) EXPECT_EQ(back.boxes[0].rect[i], kPlanBoxRect[i]);

    // The same section read by the program: skip the header and 500.
    std::vector<uint8_t> section(bytes.begin() + 12, bytes.end());
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, section));
    FloorLayer* first = Floor(kFirstFloorName);
    EmptySheet();
    ASSERT_TRUE(OpenExchangeForReading(path_.c_str()));
    EXPECT_EQ(ReadHostObjects(), 1);
    CloseExchangeReading();
    int texts = 0;
    for (DesignObject* o = first->firstObject; o; o = o->next) {
        if (o->identifier != kLayoutSheetIdentifier || o->kind != kKindText) continue;
        texts++;
        EXPECT_STREQ((const char*)o->kindData, kTitleText);
        EXPECT_EQ(((LOGFONTA*)o->auxValue)->lfHeight, -kTitleFontHeight);
    }
    EXPECT_EQ(texts, 1);
    ASSERT_NE(gLayoutBoxes, nullptr);
    for (int i = 0; i < 4; i++) EXPECT_EQ(gLayoutBoxes->rect[i], kPlanBoxRect[i]);
}

// Started on its own write-back (the host's file written over from its
// start, the host's longer tail left after it), the program says what the
// file is and keeps what it holds: a write-back is for the host to read,
// not a hand-over. A file with the write-back's mark that goes on as no
// write-back does is damaged, as before.
TEST_F(ExchangeWriteTest, AWriteBackReadAsAHandOverIsNamedForWhatItIs)
{
    ASSERT_NO_FATAL_FAILURE(ReadSample());
    const std::vector<uint8_t> back = WriteBackBytes();
    std::vector<uint8_t> file = testing_support::ReadFileBytes(path_);
    ASSERT_GT(file.size(), back.size());
    std::copy(back.begin(), back.end(), file.begin());
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, file));
    const LayoutBox* boxes = gLayoutBoxes;
    const FloorLayer* floors = design_->firstLayer;
    const DesignSettings* settings = design_->settings;
    {
        BoxAnswerer answerer(IDOK);
        EXPECT_EQ(ReadHostExchangeFile(path_.c_str()), 0);
        ASSERT_EQ(answerer.Count(), 1u);
        EXPECT_EQ(answerer.Boxes()[0].caption, gCaption);
        EXPECT_EQ(answerer.Texts()[0],
                  "This file is a layout sheet that Talvo! Sheetwright wrote back for Talvo! "
                  "Domicad, not a design handed over by Talvo! Domicad. Open the design in Talvo! "
                  "Domicad and start Talvo! Sheetwright from there.");
    }
    EXPECT_EQ(gLayoutBoxes, boxes);
    EXPECT_EQ(design_->firstLayer, floors);
    EXPECT_EQ(design_->settings, settings);

    // The objects section's tag changed: the mark alone names no write-back.
    file[12] = 0x59;
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, file));
    {
        BoxAnswerer answerer(IDOK);
        EXPECT_EQ(ReadHostExchangeFile(path_.c_str()), 0);
        ASSERT_EQ(answerer.Count(), 1u);
        EXPECT_EQ(answerer.Boxes()[0].caption, "File Error - Unrecognized Format");
    }
    EXPECT_EQ(gLayoutBoxes, boxes);
}

// Without a host file read there is nothing to write back to; a write that
// cannot complete keeps the host's file and reports failure.
TEST_F(ExchangeWriteTest, NothingIsWrittenWithoutAHostOrOverAFileThatCannotBeReplaced)
{
    std::string out = dir_.file("Back.TXF");
    EXPECT_EQ(WriteHostExchangeFile(out.c_str()), 0);
    EXPECT_EQ(gFileWriteOpen, 1);
    EXPECT_FALSE(testing_support::FileExists(out));

    ASSERT_NO_FATAL_FAILURE(ReadSample());
    std::vector<uint8_t> host = testing_support::ReadFileBytes(path_);
    ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        testing_support::BoxAnswerer answerer(IDOK, "Plug-In File Error");
        EXPECT_EQ(WriteHostExchangeFile(path_.c_str()), 0);
        EXPECT_EQ(answerer.Texts().size(), 1u);
    }
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(gFileWriteOpen, 1);
    EXPECT_EQ(testing_support::ReadFileBytes(path_), host);

    // A longer host file is replaced whole: nothing of it stays after 601.
    EXPECT_EQ(WriteHostExchangeFile(path_.c_str()), 1);
    std::vector<uint8_t> back = testing_support::ReadFileBytes(path_);
    EXPECT_LT(back.size(), host.size());
    EXPECT_TRUE(ParseWriteBack(back).complete);
    ASSERT_GE(back.size(), 2u);
    EXPECT_EQ(back[back.size() - 2], 601 & 0xFF);
}

}  // namespace
