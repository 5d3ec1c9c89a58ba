/*
 * Checks the stored form and the defaults of a DesignSettings record, along with the helpers that
 * edit it in place. A test gets its own heap record from MakeSettings, so no state passes from one
 * to the next. The record is then read in two ways: as raw bytes at fixed offsets, which pins the
 * layout, and through its members, which pins the values the program sees. Later tests overwrite
 * parts of the record or all of it, run one of the setters, and look both at what had to change
 * and at what had to stay.
 */
#include "model/document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct SettingsDeleter {
    // The record is released with free, not delete, so NewDesignSettings has to hand out
    // malloc-style memory. The unique_ptr skips this call when it holds null.
    void operator()(DesignSettings* s) const { free(s); }
};

const uint8_t* Bytes(const DesignSettings* s) { return (const uint8_t*)s; }

// The offsets need not be multiples of the value's size; the float table below starts with 0, 4,
// 10, 18. Copying the bytes into a local avoids a misaligned read and a cast that breaks the
// aliasing rules. The caller must keep offset + 4 within the record.
int32_t Int32At(const DesignSettings* s, size_t offset)
{
    int32_t v;
    memcpy(&v, Bytes(s) + offset, 4);
    return v;
}

int16_t Int16At(const DesignSettings* s, size_t offset)
{
    int16_t v;
    memcpy(&v, Bytes(s) + offset, 2);
    return v;
}

float FloatAt(const DesignSettings* s, size_t offset)
{
    float v;
    memcpy(&v, Bytes(s) + offset, 4);
    return v;
}

std::unique_ptr<DesignSettings, SettingsDeleter> MakeSettings()
{
    return std::unique_ptr<DesignSettings, SettingsDeleter>(NewDesignSettings());
}

}  // namespace

// The defaults are read back from the raw bytes at their stored offsets, so
// the test checks the file layout, not just the field names.
TEST(DesignSettingsTest, NewRecordHoldsDefaultsAtTheirOffsets)
{
    auto s = MakeSettings();
    ASSERT_NE(s, nullptr);

    struct FloatCase { size_t offset; float value; };
    const FloatCase floats[] = {
        {0, 0.5f}, {4, -0.5f}, {10, 2400.0f}, {18, -2400.0f}, {32, 12.0f}, {40, 1.0f},
        {50, 12.0f}, {60, -2400.0f}, {64, -2400.0f}, {68, 2400.0f}, {72, 2400.0f},
        {88, 200.0f}, {92, 200.0f}, {108, 4.0f}, {144, 36.0f}, {154, 1.0f},
        {158, 1.0f / 36.0f}, {172, 0.6f}, {238, 5.0f}, {242, 4.0f}, {246, 96.0f},
        {266, 30.0f}, {270, 80.0f}, {294, 56.0f}, {298, 24.0f}, {318, 10.0f},
        {344, 0.6f}, {348, 0.5f}, {366, 100000.0f}, {390, 50000.0f}, {412, 20.0f},
        {416, 330.0f}, {724, 36.0f}, {736, 5.5f}, {762, 4.0f}, {788, 18.0f},
        {794, 48.0f}, {806, 36.0f}, {816, 6.0f}, {1336, 1.0f}, {1340, 1.0f},
        {1362, 0.25f}, {1366, 200.0f}, {1370, 100.0f}, {1374, -200.0f}, {1382, 25000.0f},
        {1386, 16.0f}, {1390, 1.0f}, {1418, 24.0f}, {1436, 60.0f}, {1440, 24.0f},
        {1548, 60.0f}, {1568, 36.0f}, {1576, 20.0f}, {1624, 18.0f}, {1638, 15.0f},
        {1724, 2000.0f}, {1728, 96.0f}, {1798, 0.5f}, {1804, 120.0f}, {1808, 168.0f},
        {1816, 10.0f}, {1838, 96.0f}, {1884, 135.0f}, {1888, 20.0f}, {1900, 1.2f},
        {2928, 72.0f}, {2936, 24.0f}, {2944, 72.0f}, {2948, 72.0f}, {3482, 36.0f},
        {3486, 56.0f}, {3490, 3.0f},
    };
    for (const FloatCase& c : floats)
        EXPECT_FLOAT_EQ(FloatAt(s.get(), c.offset), c.value) << "float at " << c.offset;

    // The width is in bytes, 2 or 4, and selects the reader below. The value is written as an
    // int32_t so that one table can serve both widths.
    struct IntCase { size_t offset; int width; int32_t value; };
    const IntCase ints[] = {
        {8, 2, 1}, {22, 2, 2}, {48, 2, 50}, {54, 2, 6}, {56, 2, 1}, {58, 2, 10},
        {76, 2, 19}, {84, 2, 1}, {86, 2, 1}, {96, 2, 5089}, {106, 2, 5053}, {112, 2, 9},
        {114, 2, -1}, {118, 2, -1}, {128, 2, 16448}, {130, 2, 34952}, {132, 2, 63736},
        {136, 2, -1}, {138, 2, 5064}, {140, 2, 24}, {162, 2, 10}, {164, 2, 6},
        {168, 2, 5}, {170, 2, 8}, {176, 2, 100}, {180, 4, 0xC0008}, {184, 2, 5100},
        {234, 2, 5}, {236, 2, 9}, {250, 2, 57568}, {264, 2, 501}, {278, 2, 45232},
        {282, 2, 7710}, {284, 2, 600}, {288, 2, 1}, {312, 2, 12}, {322, 2, 1},
        {328, 2, 61166}, {334, 2, 11}, {336, 2, -1}, {342, 2, 3}, {352, 2, 10},
        {374, 4, 30}, {378, 4, 12}, {394, 2, 4}, {396, 2, 8}, {398, 2, -1},
        {404, 2, 1}, {410, 2, 1}, {422, 4, 0x4C9B59}, {706, 4, 0x000000},
        {702, 4, 0x5C5C5C}, {710, 4, 1550}, {742, 2, 51143}, {748, 2, 703},
        {766, 2, -1}, {780, 2, -1}, {786, 2, 1150}, {792, 2, 1}, {1348, 2, -1},
        {1354, 2, 53456}, {1356, 2, 59624}, {1378, 4, 8}, {1406, 4, 5}, {1444, 4, 14},
        {1484, 4, 2}, {1488, 2, 235}, {1528, 4, 8}, {1544, 4, 8}, {1592, 4, 65535},
        {1608, 4, 65535}, {1642, 2, 100}, {1648, 2, 100}, {1650, 2, 62194},
        {1656, 4, 1}, {1660, 4, 1}, {1664, 4, -16}, {1740, 2, (int16_t)49344},
        {1778, 2, 31868}, {1780, 2, 8224}, {1792, 2, (int16_t)34952}, {1830, 4, 1},
        {1844, 4, 80}, {1848, 4, 63}, {1856, 4, 2}, {1872, 4, 1}, {1892, 2, -1},
        {1894, 2, 100}, {3466, 4, 8}, {3474, 4, 8}, {3480, 2, 800}, {3494, 4, 5},
        {3500, 2, 49601}, {3502, 2, 56797}, {3510, 2, 2},
    };
    for (const IntCase& c : ints) {
        int32_t got = c.width == 4 ? Int32At(s.get(), c.offset) : Int16At(s.get(), c.offset);
        // Int16At returns a signed value, so a 2-byte expectation above 32767 is narrowed the same
        // way before comparing: 57568 becomes -7968 on both sides. Four-byte entries are compared
        // as written, so 65535 at offset 1592 stays 65535.
        int32_t want = c.width == 4 ? c.value : (int16_t)c.value;
        EXPECT_EQ(got, want) << "int" << c.width * 8 << " at " << c.offset;
    }

    const size_t ones[] = {24, 27, 30, 142, 406, 740, 810, 811, 820, 821, 1344, 1345,
                           1422, 1432, 1434, 1435, 1620, 1623, 1842, 1861, 1882, 2953,
                           3478, 3498, 3516};
    for (size_t offset : ones) EXPECT_EQ(Bytes(s.get())[offset], 1) << "byte at " << offset;
    // The offsets 822, 1904, 2416, 2954 and 3521 are the first bytes of text fields, so a zero
    // there means that the text starts out empty.
    const size_t zeros[] = {25, 26, 28, 29, 152, 178, 420, 1334, 1346, 1360, 1433, 1490,
                            1619, 1843, 1860, 2952, 822, 1904, 2416, 2954, 3521};
    for (size_t offset : zeros) EXPECT_EQ(Bytes(s.get())[offset], 0) << "byte at " << offset;

    // The text font: italic Arial, pitch and family 0x34.
    EXPECT_EQ(Bytes(s.get())[1664 + 20], 1);
    // The font is a LOGFONT that begins at 1664: byte 20 is the italic flag, byte 27 pitch and
    // family, and the face name starts at byte 28. Its height, the first field, is the -16 in the
    // integer table.
    EXPECT_EQ(Bytes(s.get())[1664 + 27], 0x34);
    EXPECT_STREQ((const char*)Bytes(s.get()) + 1664 + 28, "Arial");
}

// These defaults are read through the members. A member that moved to another offset would still
// pass here, and only the raw reads of the test above would notice it.
TEST(DesignSettingsTest, NewRecordMatchesTheDocumentedSummary)
{
    auto s = MakeSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->displayFlags, 0xC0008);
    EXPECT_FLOAT_EQ(s->viewZoom, 0.6f);
    EXPECT_FLOAT_EQ(s->planScaleRatio, 36.0f);
    EXPECT_FLOAT_EQ(s->planScaleFirst, 1.0f);
    EXPECT_FLOAT_EQ(s->planScaleSecond, 1.0f / 36.0f);
    // The eight values take up bytes 1448 to 1479. From index 2 on each is 2 plus a single higher
    // bit: 2 + 4 = 6, 2 + 8 = 10, up to 2 + 128 = 130.
    const int32_t groups[8] = {1, 14, 6, 10, 18, 34, 66, 130};
    for (int i = 0; i < 8; i++) EXPECT_EQ(Int32At(s.get(), 1448 + 4 * i), groups[i]) << i;
}

// The style nested in the settings has to agree with the record's own defaults: its commands 5089
// and 5053 are the values the integer table expects at offsets 96 and 106.
TEST(DesignSettingsTest, StyleAndElevationRecordsStartFromTheSettings)
{
    auto s = MakeSettings();
    ASSERT_NE(s, nullptr);
    const StyleChange& style = s->drawingStyle;
    EXPECT_EQ(style.first, 1);
    EXPECT_EQ(style.color1[0], 0);
    EXPECT_EQ(style.color1[1], 16448);
    // 34952 is too large for a signed 16-bit integer, so this comparison also requires the member
    // to be unsigned or wider. A signed one would read -30584.
    EXPECT_EQ(style.color1[2], 34952);
    EXPECT_EQ(style.lineWidth, 1);
    EXPECT_EQ(style.lineStyle, 6);
    EXPECT_EQ(style.lineWeightCommand, 5089);
    EXPECT_EQ(style.lineStyleCommand, 5053);
    EXPECT_EQ(Int16At(s.get(), 186 + 34), 5089);   // stored where files expect it
    const MergedElevation& e = s->selectionElevation;
    EXPECT_EQ(Bytes(s.get())[1498], 1);
    EXPECT_EQ(Bytes(s.get())[1499], 1);
    EXPECT_FLOAT_EQ(e.elevation, 0.0f);
}

// Each display-flag group is set from one command field of the settings:
// the command's bit in the group, the group's other bits cleared, every bit
// outside the group kept.
TEST(DesignSettingsTest, DisplayFlagGroupsFollowTheirCommand)
{
    struct Case { int16_t command; int32_t bits; };
    // A group pairs a setter with the member it reads, held as a pointer to member, so one loop
    // can drive all the setters. The mask covers the bits that the setter owns.
    struct Group {
        const char* name;
        void (*set)(DesignSettings*);
        int16_t DesignSettings::*command;
        int32_t mask;
        std::vector<Case> cases;
    };
    const Group groups[] = {
        { "line weight", SetLineWeightFlags, &DesignSettings::lineWeightCommand, 0x7F,
          { {5086, 1}, {5087, 2}, {5088, 4}, {5089, 8}, {5090, 16}, {5091, 32}, {5092, 64},
            {5085, 0}, {5093, 0}, {0, 0}, {-1, 0} } },
        { "line style", SetLineStyleFlags, &DesignSettings::lineStyleCommand, 0xE00,
          { {5053, 0}, {5054, 0x200}, {5055, 0x400}, {5056, 0x800}, {5057, 0}, {5052, 0} } },
        { "precision", SetDisplayPrecision, &DesignSettings::lengthPrecision, 0x7F000,
          { {5058, 0x1000}, {5059, 0x2000}, {5060, 0x4000}, {5061, 0x8000},
            {5062, 0x10000}, {5063, 0x20000}, {5064, 0x40000}, {5057, 0}, {5065, 0} } },
    };
    auto s = MakeSettings();
    ASSERT_NE(s, nullptr);
    for (const Group& g : groups) {
        for (const Case& c : g.cases) {
            SCOPED_TRACE(testing::Message() << g.name << " " << c.command);
            // Starting from all ones shows that old bits of the group are cleared and the others
            // kept; starting from zero shows that no stray bit is set. With command 5089 and a
            // start of -1, the low seven bits become 8 and the rest stay set.
            for (int32_t before : { -1, 0 }) {
                s->displayFlags = before;
                (s.get()->*g.command) = c.command;
                g.set(s.get());
                EXPECT_EQ(s->displayFlags & g.mask, c.bits);
                EXPECT_EQ(s->displayFlags & ~g.mask, before & ~g.mask);
            }
        }
    }
    // Out of range from the default record: all seven precision bits
    // cleared, bit 19 kept.
    s->displayFlags = 0xC0008;
    // 0xC0008 has bits 19, 18 and 3 set. The precision mask 0x7F000 spans bits 12 to 18, so only
    // bit 18 is dropped, which gives 0x80008.
    s->lengthPrecision = 4000;
    SetDisplayPrecision(s.get());
    EXPECT_EQ(s->displayFlags, 0x80008);
}

// A settings block read from a file may hold no terminator in its texts.
TEST(DesignSettingsTest, TerminateSettingsTextsEndsEveryTextField)
{
    auto s = MakeSettings();
    ASSERT_NE(s, nullptr);
    memset(s.get(), 'A', sizeof(DesignSettings));
    TerminateSettingsTexts(s.get());

    struct Text { size_t offset; size_t size; };
    const Text texts[] = {{822, 512}, {1904, 512}, {2416, 512}, {2954, 512}, {3521, 129},
                          {1664 + 28, 32}};
    for (const Text& t : texts) {
        const char* text = (const char*)Bytes(s.get()) + t.offset;
        // A length of size - 1 means the terminator went into the last byte of the field and the
        // text before it was kept. For the text at 822 that is byte 1333.
        EXPECT_EQ(strnlen(text, t.size), t.size - 1) << "text at " << t.offset;
    }
    // Nothing else is touched.
    size_t changed = 0;
    // Each text may lose just one 'A', to its terminator, so six changed bytes are expected. A
    // write anywhere else raises the count.
    for (size_t i = 0; i < sizeof(DesignSettings); i++) changed += Bytes(s.get())[i] != 'A';
    EXPECT_EQ(changed, sizeof texts / sizeof texts[0]);

    // A terminated text is left as it was.
    SetDefaultDesignSettings(s.get());
    strcpy(s->traceImagePath, "C:\\plans\\floor.bmp");
    TerminateSettingsTexts(s.get());
    EXPECT_STREQ(s->traceImagePath, "C:\\plans\\floor.bmp");
    EXPECT_STREQ(s->textFont.lfFaceName, "Arial");
}

TEST(DesignSettingsTest, SetDefaultsResetsAUsedRecord)
{
    auto s = MakeSettings();
    ASSERT_NE(s, nullptr);
    // The fill leaves no byte zero, so a field that SetDefaultDesignSettings forgot to clear
    // differs from the fresh record. As memcmp covers the whole struct, any padding has to match
    // too.
    memset(s.get(), 0x5A, sizeof(DesignSettings));
    SetDefaultDesignSettings(s.get());
    auto fresh = MakeSettings();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(memcmp(s.get(), fresh.get(), sizeof(DesignSettings)), 0);
}
