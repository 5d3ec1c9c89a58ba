// The flag word of dimensions: end marks by command, the other options,
// the unit marks; the older four-point dimension with its feet-and-inches
// text; boxes on the recorded output.
#include "plan/plan_fixture.h"

#include "app/app.h"

#include <cstring>

using namespace plan_testing;

namespace {

// Checks the flag word in a dimension's record and the drawing that depends on it. The early tests
// write a whole word, run one command on the object and compare the whole word again, so a stray
// change in another option's bits shows up too. The later ones draw the older dimension and the
// recorded boxes into a metafile or a pixel canvas and look for exact strokes, texts and colours.
// Unit, zoom and recording state sits in shared settings and globals, so each test sets what it
// needs before it draws.
class FlagTest : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        gViewEye[1] = 0.0f;
        // A fatal assertion inside the helper leaves only the helper; the macro makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        object_.kind = kKindDimension;
        object_.kindData = &record_;
    }
    uint32_t Flags() const
    {
        uint32_t flags = 0;
        // The flag word is the first four bytes of the record. Copying just these leaves the font
        // and the associated object behind them untouched.
        memcpy(&flags, &record_, sizeof flags);
        return flags;
    }
    void SetFlags(uint32_t flags) { memcpy(&record_, &flags, sizeof flags); }

    DimensionValueRecord record_{};
    DesignObject object_{};
};

TEST_F(FlagTest, EndMarkCommandsSetTheirBitAndKeepTheOthers)
{
    // The low seven bits (0x7F) hold one mark at a time. 0x183 with 5089 loses bits 0 and 1, gains
    // bit 3 and keeps 0x180, giving 0x188. 5085 leaves the group empty.
    struct Case {
        uint32_t before;
        int command;
        uint32_t after;
    } cases[] = {
        { 0x183, 5089, 0x188 },
        { 0x183, 5086, 0x181 },
        { 0x183, 5092, 0x1C0 },
        { 0x17F, 5093, 0x100 },     // not an end-mark command: no mark
        { 0x001, 5085, 0x000 },
    };
    for (const Case& c : cases) {
        SetFlags(c.before);
        SetObjectLineWeight(&object_, c.command);
        EXPECT_EQ(Flags(), c.after) << c.command;
    }
    // An object without a record, or no object, must be accepted, and no record may be made for
    // it.
    DesignObject bare{};
    SetObjectLineWeight(&bare, 5089);
    SetObjectLineWeight(nullptr, 5089);
    EXPECT_EQ(bare.kindData, nullptr);
}

TEST_F(FlagTest, TheOtherOptionsEachSetTheirOwnGroup)
{
    SetFlags(0x1);
    SetEndMarksReversed(&object_);
    EXPECT_EQ(Flags(), 0x81u);
    ClearEndMarksReversed(&object_);
    EXPECT_EQ(Flags(), 0x1u);

    // Bit 0x100 follows the setting both ways: it is cleared again when the setting is off, and
    // the mark in bit 0 survives.
    settings_->displayFlags = 0x100;
    CopyTextFrameSetting(&object_);
    EXPECT_EQ(Flags(), 0x101u);
    settings_->displayFlags = 0;
    CopyTextFrameSetting(&object_);
    EXPECT_EQ(Flags(), 0x1u);

    // The line option replaces the group 0xE00, the precision the group 0x7F000. 5057 and 5065
    // only clear their group: 0x7F181 becomes 0x181.
    struct Case {
        void (*set)(DesignObject*, int);
        uint32_t before;
        int command;
        uint32_t after;
    } cases[] = {
        { SetDimensionLineOption, 0xE01, 5055, 0x401 },
        { SetDimensionLineOption, 0x201, 5057, 0x001 },
        { SetDimensionPrecision, 0x7F001, 5058, 0x01001 },
        { SetDimensionPrecision, 0x7F001, 5064, 0x40001 },
        { SetDimensionPrecision, 0x7F181, 5065, 0x00181 },
    };
    for (const Case& c : cases) {
        SetFlags(c.before);
        c.set(&object_, c.command);
        EXPECT_EQ(Flags(), c.after) << c.command;
    }
}

TEST_F(FlagTest, UnitMarksFollowTheLengthUnit)
{
    // Indexed by the unit kind; 0 and 9 lie outside the known units and add nothing.
    const char* marks[] = { "", "\"", "'", " yd.", " mi.", " mm.", " cm.", " dm.", " m.", "" };
    for (int kind = 0; kind <= 9; kind++) {
        settings_->lengthUnitKind = (int16_t)kind;
        char text[16] = "12";
        AppendUnitSuffix(text, sizeof text);
        EXPECT_EQ(std::string(text), std::string("12") + marks[kind]) << kind;
    }
    settings_->lengthUnitKind = 5;
    // Four characters and the terminator fill the buffer, so the suffix is left out whole rather
    // than cut or written past the end.
    char full[5] = "1234";
    AppendUnitSuffix(full, sizeof full);
    EXPECT_STREQ(full, "1234");
}

TEST_F(FlagTest, TheOlderLengthTextIsInFeetAndInchesOrMetres)
{
    settings_->lengthUnitKind = 1;
    struct Case {
        int16_t units;
        float zoom;
        float inches;
        const char* text;
    } cases[] = {
        { 3, 1.0f, 12.0f, "1'-0\"" },
        { 3, 1.0f, 5.0f, "5\"" },
        { 3, 1.0f, 11.8f, "1'-0\"" },     // 12 inches carried into the feet
        { 3, 1.0f, 100.0f, "8'-4\"" },
        { 3, 2.0f, 30.0f, "2'-6\"" },     // the view length is unzoomed first
        { 4, 1.0f, 39.37f, "1.00 m." },
    };
    for (const Case& c : cases) {
        settings_->unitSystem = c.units;
        settings_->viewZoom = c.zoom;
        char text[32];
        FormatOldDimensionLength(DesignToPageLength(c.inches, settings_, 1), text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.inches;
    }
}

TEST_F(FlagTest, TheOlderDimensionDrawsExtensionsItsLineMarksAndAFramedText)
{
    settings_->unitSystem = 3;
    settings_->lengthUnitKind = 1;
    // The measured points first and fourth, the line between the other two.
    DesignObject* dimension = SheetObject(kKindDimension103, 0, nullptr,
                                          { { 100, 100 }, { 100, 60 }, { 300, 60 }, { 300, 100 } });
    DesignObject* label = SheetObject(kKindValueDimension, 1, nullptr,
                                      { { 180, 50 }, { 220, 50 }, { 220, 70 }, { 180, 70 } });
    DimensionValueRecord* labelRecord = (DimensionValueRecord*)calloc(1, sizeof *labelRecord);
    labelRecord->font.lfHeight = -16;
    strcpy(labelRecord->font.lfFaceName, "Arial");
    label->kindData = labelRecord;
    DimensionValueRecord* record = (DimensionValueRecord*)calloc(1, sizeof *record);
    // The dimension reaches its text object through this pointer; the label's corners centre on
    // (200, 60), the middle of the line.
    record->associated = label;
    dimension->kindData = record;

    struct Case {
        uint32_t flags;
        bool line;
        bool frame;
    } cases[] = {
        { kEndMarkTickPlusBit, true, false },
        { kEndMarkTickPlusBit | kEndMarkReversed, false, false },
        { kEndMarkTickPlusBit | 0x100, true, true },
    };
    for (const Case& c : cases) {
        // Only the flag word is rewritten, so the link to the label lasts through all cases.
        memcpy(record, &c.flags, sizeof c.flags);
        EmfRecorder emf;
        DrawOldDimension(emf.dc(), dimension, kDrawAll, nullptr);
        Recording r = emf.Finish();
        // Each extension line starts 5 units short of its measured point (100 to 95) and runs 7
        // past the dimension line (60 to 53).
        EXPECT_TRUE(HasStroke(r, 100, 95, 100, 53)) << c.flags;
        EXPECT_TRUE(HasStroke(r, 300, 95, 300, 53)) << c.flags;
        EXPECT_EQ(HasStroke(r, 300, 60, 100, 60), c.line) << c.flags;
        // Two ticks, and the frame's four sides.
        EXPECT_EQ(r.strokes.size(), 2u + (c.line ? 1 : 0) + 2 + (c.frame ? 4 : 0)) << c.flags;
        ASSERT_EQ(r.texts.size(), 1u);
        // The line is 200 units long and reads as 100 inches, so two units make an inch here.
        EXPECT_EQ(r.texts[0], "8'-4\"");
    }
    // The text box centred on the text object, as wide as the text plus 2.
    DibCanvas canvas(400, 200);
    canvas.Clear(RGB(0, 0, 0));
    DrawOldDimensionText(canvas.dc(), dimension, 100, 60, 300, 60);
    EXPECT_EQ(canvas.At(200, 60), Colour16(settings_->backgroundColor));
    EXPECT_EQ(canvas.At(150, 60), RGB(0, 0, 0));
}

TEST_F(FlagTest, RecordedBoxesAreScaledAndNothingIsDrawnOffTheRecording)
{
    const float box[4] = { 10, 20, 30, 60 };    // top, left, bottom, right
    EmfRecorder screen;
    FrameRecordedBox(box);
    ArcInRecordedBox(box, 0, 90);
    Recording none = screen.Finish();
    EXPECT_TRUE(none.strokes.empty());
    EXPECT_TRUE(none.arcs.empty());

    EmfRecorder page;
    // The box functions take no context: target and scale come from these globals, which must be
    // set before the calls.
    gRecordingMetafile = 1;
    gOutputDC = page.dc();
    gMetafileScaleX = gMetafileScaleY = 2.0f;
    FrameRecordedBox(box);
    ArcInRecordedBox(box, 0, 90);
    gRecordingMetafile = 0;
    Recording r = page.Finish();
    EXPECT_EQ(r.strokes.size(), 4u);
    // Doubled, the box spans 40 to 120 across and 20 to 60 down; the bottom side is drawn from
    // right to left.
    EXPECT_TRUE(HasStroke(r, 40, 20, 120, 20));
    EXPECT_TRUE(HasStroke(r, 120, 60, 40, 60));
    ASSERT_EQ(r.arcs.size(), 1u);
    EXPECT_EQ(r.arcs[0].rclBox.left, 40);
    EXPECT_EQ(r.arcs[0].rclBox.top, 20);

    DibCanvas canvas(200, 100);
    canvas.Clear(RGB(0, 0, 0));
    gRecordingMetafile = 1;
    gOutputDC = canvas.dc();
    FillRecordedBox(box);
    gRecordingMetafile = 0;
    // The scale of 2 still holds, so x = 50 is inside the fill and x = 130 is past its right edge
    // at 120.
    EXPECT_EQ(canvas.At(50, 30), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(130, 30), RGB(0, 0, 0));
}

}  // namespace
