// The texture catalogue's file names, the custom texture registry and its
// MaterialCode records in both byte orders, the texture image fallbacks and
// the plant descriptions read from info files in a program folder of the
// test's own.
#include "files/files.h"
#include "model/kind_records.h"
#include "panes/panes.h"
#include "support/design_fixture.h"
#include "support/linux_tools.h"
#include "support/testing.h"
#include "view3d/view3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Gives each test a design and a temporary program folder, with gAppDirectory pointed at it for
// the test's duration, so the path builders and info file readers work on files the test wrote
// itself. Texture numbers resolve below TEXTURES, custom textures below Textures\CustomTextures
// with Content as the fallback.
class TextureLibraryTest : public testing_support::DesignFixture {
protected:
    // The design comes first because the moulding and plant tests change or read its settings. The
    // folder must exist before its path is put into gAppDirectory.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        ASSERT_FALSE(folder_.path().empty());
        savedDirectory_ = gAppDirectory;
        // A heap copy, because gAppDirectory is a plain char pointer; TearDown frees it before
        // putting the saved pointer back.
        gAppDirectory = _strdup(folder_.path().c_str());
        // Parents come before their subfolders, since CreateDirectoryA makes one level at a time.
        // TEXTURES and Textures are the same folder where names ignore case; the second call then
        // fails harmlessly, which is why results are not checked.
        for (const char* sub : { "TEXTURES", "TEXTURES\\SHRUBS", "TEXTURES\\TREES", "Textures",
                                 "Textures\\CustomTextures", "Content" })
            CreateDirectoryA(folder_.file(sub).c_str(), nullptr);
    }
    void TearDown() override
    {
        // This frees the copy made in SetUp, so the order matters: restoring first would free the
        // saved directory and leak the copy.
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        DropDesign();
    }
    // Joins without adding a separator, so the argument starts with its own backslash. The tests
    // use it to spell out the full path they expect.
    std::string App(const std::string& rest) const { return folder_.path() + rest; }
    // Writes one key through the system's profile functions, which create the file if needed. They
    // take a name without a folder to mean the Windows directory, hence the full path. A failure
    // here ends the helper but not the calling test.
    void WriteKey(const std::string& relative, const char* section, const char* key,
                  const char* value)
    {
        ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, folder_.file(relative).c_str()));
    }

    testing_support::TempDir folder_;
    char* savedDirectory_ = nullptr;
};

// The buffer is filled beforehand so that a call which leaves it alone can be told from one that
// writes an empty name: 0 gives "untouched", 3 gives "".
std::string ImageName(int32_t number)
{
    char name[MAX_PATH] = "untouched";
    BuildTextureImageName(number, name, sizeof name);
    return name;
}

// ---- texture catalogue ---------------------------------------------------------

TEST_F(TextureLibraryTest, TextureNumbersNameTheirFilesByTheCatalogue)
{
    // Several numbers may share one file, as 1 and 1550 do. Within a category the file number
    // counts from one: trees start at 7000, so 7460 is 7460 - 7000 + 1 = 461, and the next number
    // already moves on to another name series. Numbers in range without a file give an empty name.
    const struct {
        int32_t number;
        const char* image;
    } cases[] = {
        { 1, "SKY\\SKY1.TTX" },          { 1550, "SKY\\SKY1.TTX" },
        { 300, "SHRUBS\\SHRUB1.TTX" },   { 3000, "SHRUBS\\SHRUB1.TTX" },
        { 5000, "SHRUBS\\SHRUB1.TTX" },  { 7000, "TREES\\TREE1.TTX" },
        { 7460, "TREES\\TREE461.TTX" },  { 7461, "TREES\\TALVO1.TTX" },
        { 7475, "" },                    { 3, "" },
        { 852, "BRICK\\BRICK3.TTX" },    { 1009, "FABRICS\\FABRIC10.TTX" },
        { 14001, "LIGHT\\LIGHT2.TTX" },  { 12504, "PERENNIALS\\PEREN505.TTX" },
        // Outside 1..14999 the buffer is not touched.
        { 0, "untouched" },              { 15000, "untouched" },
    };
    for (const auto& c : cases) EXPECT_EQ(ImageName(c.number), c.image) << c.number;

    char path[MAX_PATH];
    // The info and preview paths use the same catalogue name as the image, with the extension
    // changed to TTI or TPV. A number without a name leaves the bare folder with its trailing
    // backslash; a number out of range leaves the buffer as it was.
    BuildTextureInfoPath(852, path, sizeof path);
    EXPECT_EQ(std::string(path), App("\\TEXTURES\\BRICK\\BRICK3.TTI"));
    BuildTexturePreviewPath(14001, path, sizeof path);
    EXPECT_EQ(std::string(path), App("\\TEXTURES\\LIGHT\\LIGHT2.TPV"));
    BuildTextureInfoPath(3, path, sizeof path);
    EXPECT_EQ(std::string(path), App("\\TEXTURES\\"));
    strcpy(path, "held");
    BuildTexturePreviewPath(15000, path, sizeof path);
    EXPECT_STREQ(path, "held");

    // A path that does not fit the buffer is no path at all, never a cut one.
    char small[24] = "held";
    // The part below the program folder, \TEXTURES\BRICK\BRICK3.TTI, is 26 characters by itself,
    // so it cannot fit 24 bytes wherever the temporary folder lies.
    BuildTextureInfoPath(852, small, sizeof small);
    EXPECT_STREQ(small, "");
    char tiny[8] = "held";
    // BRICK\BRICK3.TTX needs 17 bytes with its terminator and gets 8.
    BuildTextureImageName(852, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "");
}

TEST_F(TextureLibraryTest, MouldingNamesCarryMForAMetricDesign)
{
    char path[MAX_PATH];
    // Moulding numbers count from one within their hundred: 104 is the fifth base trim, 300 the
    // first WC file.
    BuildMouldingInfoPath(104, path, sizeof path);
    EXPECT_EQ(std::string(path), App("\\TEXTURES\\BASETRIM\\BASETRIM5.TTI"));
    BuildMouldingPreviewPath(300, path, sizeof path);
    EXPECT_EQ(std::string(path), App("\\TEXTURES\\WC\\WC1.TPV"));
    // From here on the same number names another file: the M goes between number and extension, so
    // 104 changes from BASETRIM5.TTI to BASETRIM5M.TTI.
    settings_->unitSystem = 4;
    BuildMouldingInfoPath(104, path, sizeof path);
    EXPECT_EQ(std::string(path), App("\\TEXTURES\\BASETRIM\\BASETRIM5M.TTI"));
    BuildMouldingPreviewPath(202, path, sizeof path);
    EXPECT_EQ(std::string(path), App("\\TEXTURES\\LIBPANEL\\LIBPANEL3M.TPV"));
    // Numbers outside the moulding groups give the bare folder, without an M even though the
    // design is still metric.
    for (int32_t number : { 105, 0 }) {
        BuildMouldingInfoPath(number, path, sizeof path);
        EXPECT_EQ(std::string(path), App("\\TEXTURES\\")) << number;
    }
}

// ---- custom texture registry --------------------------------------------------------

TEST_F(TextureLibraryTest, ANameIsRegisteredOnceWhateverItsCase)
{
    // The counter is read first so that the expected codes do not depend on how many textures were
    // registered earlier.
    const int32_t next = gNextCustomTextureId;
    const int32_t code = RegisterCustomTexture("Slate Roof.bmp");
    EXPECT_EQ(code, next);
    EXPECT_EQ(RegisterCustomTexture("SLATE ROOF.BMP"), code);
    EXPECT_EQ(FindCustomTextureId("slate roof.bmp"), code);
    // Two registrations and a lookup have used up one code, so neither a repeated name nor a
    // search advances the counter. The name kept is the spelling registered first.
    EXPECT_EQ(gNextCustomTextureId, next + 1);
    EXPECT_STREQ(GetCustomTextureName(code), "Slate Roof.bmp");
    // Zero stands for no texture, both for a null name and for one that was not found. Asking for
    // the name of an unused code gives null instead.
    EXPECT_EQ(RegisterCustomTexture(nullptr), 0);
    EXPECT_EQ(FindCustomTextureId("never registered.bmp"), 0);
    EXPECT_EQ(GetCustomTextureName(code + 1000), nullptr);
    // Image objects take codes from the same counter: the next name skips them.
    gNextCustomTextureId += 3;
    // One code went to the slate and three were skipped, so the next free one is next + 1 + 3 =
    // next + 4.
    EXPECT_EQ(RegisterCustomTexture("Oak Panel.bmp"), next + 4);
}

TEST_F(TextureLibraryTest, CustomTextureSizeAndBlackKeyComeFromItsInfoFile)
{
    // Three textures cover the cases: a full info file, one with just a width, and one whose info
    // file is found in Content and has just a height.
    const int32_t keyed = RegisterCustomTexture("Leaves.bmp");
    const int32_t plain = RegisterCustomTexture("Planks.bmp");
    const int32_t content = RegisterCustomTexture("Mosaic.bmp");
    WriteKey("Textures\\CustomTextures\\Leaves.TTI", "Size", "Width", "48");
    WriteKey("Textures\\CustomTextures\\Leaves.TTI", "Size", "Height", "36");
    WriteKey("Textures\\CustomTextures\\Leaves.TTI", "Opacity", "Alpha", "1");
    WriteKey("Textures\\CustomTextures\\Planks.TTI", "Size", "Width", "12");
    // Only the Content folder has this one's info file.
    WriteKey("Content\\Mosaic.TTI", "Size", "Height", "7");

    int32_t w = 0, h = 0;
    GetCustomTextureSize(keyed, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(48, 36));
    // A missing dimension falls back to 100 by itself, without disturbing the one that is present:
    // Planks has a width of 12 and gets 100 for its height.
    GetCustomTextureSize(plain, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(12, 100));
    GetCustomTextureSize(content, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(100, 7));
    // A catalogue number has no custom size, so both outputs keep what the caller put there.
    // Callers need to set them beforehand.
    w = h = 5;
    GetCustomTextureSize(852, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(5, 5));

    // For custom textures the key depends on Alpha in the info file, and a missing entry means no
    // key. The catalogue number 852 counts as keyed without an info file being written for it.
    EXPECT_TRUE(IsTextureBlackKeyed(keyed));
    EXPECT_FALSE(IsTextureBlackKeyed(plain));
    EXPECT_TRUE(IsTextureBlackKeyed(852));

    char path[MAX_PATH] = "held";
    // A catalogue number is left to BuildTextureInfoPath; this builder does not touch the buffer
    // for it.
    BuildCustomTextureInfoPath(852, path, sizeof path);
    EXPECT_STREQ(path, "held");
    BuildCustomTextureInfoPath(keyed, path, sizeof path);
    EXPECT_EQ(std::string(path), App("\\Textures\\CustomTextures\\Leaves.TTI"));
}

// ---- MaterialCode records ----------------------------------------------------------

Bytes Written(void (*writer)(int32_t), int32_t code)
{
    // The writer puts its output into the global gDesignStream, so the write has to be opened
    // before it and closed after it. The bytes are copied out because the next memory write uses
    // the same stream.
    BeginMemoryWrite();
    writer(code);
    EXPECT_EQ(EndMemoryWrite(), 1);
    return Bytes(gDesignStream.memoryBuffer, gDesignStream.memoryBuffer + gDesignStream.memorySize);
}

// Reads a code from the bytes; `after` is the int32 read next (or -7 when
// the stream had ended) and `offset` where the stream then stood.
int32_t ReadBack(int32_t (*reader)(), const Bytes& bytes, int32_t* after = nullptr,
                 int32_t* offset = nullptr)
{
    // The bytes are first written into the memory stream, since that is where the readers take
    // them from. This replaces whatever an earlier Written call left there, which is why its
    // result is a copy.
    BeginMemoryWrite();
    WriteStreamBytes(bytes.data(), (int32_t)bytes.size());
    EXPECT_EQ(EndMemoryWrite(), 1);
    EXPECT_EQ(BeginMemoryRead(), 1);
    const int32_t code = reader();
    // The offset is taken before the trailing int32 is read, so it shows what the reader itself
    // consumed.
    if (offset) *offset = gDesignStream.memoryOffset;
    // The follow-up value is read big-endian whichever reader ran, and stays -7 if nothing could
    // be read. Tests place a known value behind a record to see whether the reader stopped exactly
    // at its end.
    int32_t next = -7;
    ReadLongBE(&next);
    if (after) *after = next;
    EndMemoryRead();
    return code;
}

// Builds the expected bytes by shifting, independently of the stream functions under test and of
// the machine's byte order: 852 is 0x354 and becomes 00 00 03 54.
Bytes BE(int32_t v)
{
    return { (uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v };
}

// The same value with the low byte first: 852 becomes 54 03 00 00.
Bytes LE(int32_t v)
{
    return { (uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24) };
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The terminator is left out, as the records carry a length in front of the name instead.
Bytes Text(const char* s)
{
    return Bytes(s, s + strlen(s));
}

TEST_F(TextureLibraryTest, MaterialCodesRoundTripByteForByteInBothForms)
{
    const int32_t code = RegisterCustomTexture("Cedar Shakes.bmp");
    // Taking a code straight from the counter gives one that has no registered name.
    const int32_t unnamed = gNextCustomTextureId++;
    // An ordinary code is written as a single int32, negative ones such as -1500 included. A
    // custom texture is written as -1, the name's length and the name, because its code depends on
    // the order of registration: "Cedar Shakes.bmp" takes 4 + 4 + 16 = 24 bytes.
    const struct {
        int32_t code;
        Bytes big, little;
        int32_t readBack;
    } cases[] = {
        { 852, BE(852), LE(852), 852 },
        { -1500, BE(-1500), LE(-1500), -1500 },
        { code, Join({ BE(-1), BE(16), Text("Cedar Shakes.bmp") }),
          Join({ LE(-1), LE(16), Text("Cedar Shakes.bmp") }), code },
        // A code without a name writes an empty one, which reads as 0.
        { unnamed, Join({ BE(-1), BE(0) }), Join({ LE(-1), LE(0) }), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The written bytes are compared before they are read back; a round trip alone would also
        // pass if writer and reader shared the same mistake.
        const Bytes big = Written(WriteMaterialCode, c.code);
        EXPECT_EQ(big, c.big);
        EXPECT_EQ(ReadBack(ReadMaterialCode, big), c.readBack);
        const Bytes little = Written(WriteMaterialCodeLE, c.code);
        EXPECT_EQ(little, c.little);
        EXPECT_EQ(ReadBack(ReadMaterialCodeLE, little), c.readBack);
    }
    // A name read in another case is the texture registered before.
    EXPECT_EQ(ReadBack(ReadMaterialCode, Join({ BE(-1), BE(16), Text("CEDAR SHAKES.BMP") })), code);
}

TEST_F(TextureLibraryTest, DamagedNameRecordsReadAsNoTextureAndKeepTheRestInStep)
{
    // A marker placed behind each record; reading it intact shows that a refused name did not
    // shift the data that follows.
    const int32_t kAfter = 0x5A5A0001;
    // Names that could reach outside the custom textures folder, or that no
    // file there can have, read as 0 with their bytes consumed.
    const std::string longName(300, 'a');
    // The names cover climbing out of the folder, both kinds of slash, a drive letter, two dots
    // inside a name, a network path and a name of 300 characters.
    for (const char* name : { "..\\..\\boot.ini", "sub/tex.bmp", "C:tex.bmp", "a..b.bmp",
                              "\\\\server\\share.bmp", longName.c_str() }) {
        SCOPED_TRACE(name);
        const int32_t n = (int32_t)strlen(name);
        int32_t after = 0, offset = 0;
        EXPECT_EQ(ReadBack(ReadMaterialCode, Join({ BE(-1), BE(n), Text(name), BE(kAfter) }),
                           &after, &offset),
                  0);
        // Eight bytes of marker and length plus the whole name: refusing a name still means
        // skipping it, so the following fields of a file stay readable.
        EXPECT_EQ(offset, 8 + n);
        EXPECT_EQ(after, kAfter);
    }
    // A length beyond the data left gives up the stream instead of reading on.
    int32_t after = 0;
    EXPECT_EQ(ReadBack(ReadMaterialCodeLE, Join({ LE(-1), LE(0x7FFFFFF0), Text("abc") }), &after), 0);
    EXPECT_EQ(after, -7);
    // A negative length counts as no name, with nothing to skip. The reader stands behind its
    // eight bytes and finds the marker, unlike the overlong record before it, where the stream has
    // ended.
    EXPECT_EQ(ReadBack(ReadMaterialCode, Join({ BE(-1), BE(-5), BE(kAfter) }), &after), 0);
    EXPECT_EQ(after, kAfter);
}

TEST_F(TextureLibraryTest, ThousandsOfMutatedNameRecordsNeverRegisterAnUnsafeName)
{
    // A fixed seed makes the rounds repeatable, so the round number printed with a failure is
    // enough to find the record again.
    std::mt19937 random(60);
    const int32_t kAfter = 0x0BADF00D;
    const Bytes base = Join({ BE(-1), BE(12), Text("Fieldstone.b"), BE(kAfter) });
    for (int round = 0; round < 3000; round++) {
        Bytes bytes = base;
        const int flips = 1 + (int)(random() % 4);
        for (int f = 0; f < flips; f++) {
            // Offsets 4 to 19 are hit: four length bytes and twelve name bytes. The leading -1
            // stays whole, because changing it would turn the record into a plain code and bypass
            // the name reading.
            const size_t at = 4 + random() % 16;   // the length and the name
            // Every third round draws from path characters and NUL, which plain random bytes would
            // seldom produce; the other rounds use arbitrary bytes.
            bytes[at] = (uint8_t)(round % 3 == 0 ? "\\/:.\0"[random() % 5] : random());
        }
        // Every seventh round is also cut to between 1 and 23 of its 24 bytes, so the data may end
        // within the marker, the length, the name or the value behind it.
        if (round % 7 == 0) bytes.resize(1 + random() % (bytes.size() - 1));
        int32_t after = 0, offset = 0;
        const int32_t code = ReadBack(ReadMaterialCode, bytes, &after, &offset);
        // Zero is an acceptable answer for a damaged record. The checks below are for names that
        // were accepted and so entered the registry.
        if (code == 0) continue;
        ASSERT_GE(code, 20000) << round;
        const char* name = GetCustomTextureName(code);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(strpbrk(name, "\\/:"), nullptr) << name;
        EXPECT_EQ(strstr(name, ".."), nullptr) << name;
        // A name read is exactly as long as its record said.
        const int32_t n = (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7];
        EXPECT_EQ(offset, 8 + n) << round;
    }
}

// ---- file locations -------------------------------------------------------------------

TEST_F(TextureLibraryTest, TextureImagesFallBackToContentThenToTheMissingPicture)
{
    if (!testing_support::HaveLinuxProgram("convert")) GTEST_SKIP() << "ImageMagick missing";
    // The BMP3 prefix sets the format regardless of the extension, which is how NA.TTX comes to
    // hold a bitmap. The program runs on the Linux side, so it is given the path in that form.
    auto draw = [&](const std::string& relative, const char* size) {
        const auto run = testing_support::RunLinuxProgram(
            { "convert", "-size", size, "xc:#3060c0", "BMP3:" + testing_support::LinuxPath(folder_.file(relative)) });
        ASSERT_EQ(run.exitCode, 0) << run.output;
    };
    // The three pictures differ in size, so the size that comes back tells which file was loaded.
    ASSERT_NO_FATAL_FAILURE(draw("Textures\\CustomTextures\\own.bmp", "3x2"));
    ASSERT_NO_FATAL_FAILURE(draw("Content\\moved.bmp", "5x4"));
    ASSERT_NO_FATAL_FAILURE(draw("Textures\\CustomTextures\\NA.TTX", "7x6"));

    // Reduces a loaded image to its size as text and frees it, since the caller owns what
    // LoadTextureImageWithFallback returns.
    auto size = [](const std::string& path) {
        RgbImage* image = LoadTextureImageWithFallback(path.c_str());
        if (!image) return std::string("none");
        const std::string s = std::to_string(image->width) + "x" + std::to_string(image->height);
        FreeRgbImage(image);
        return s;
    };
    // The file asked for wins if it exists. Otherwise the same file name is tried in Content, and
    // if that is missing too, NA.TTX stands in, so a path that leads nowhere still gives a
    // picture.
    EXPECT_EQ(size(App("\\Textures\\CustomTextures\\own.bmp")), "3x2");
    EXPECT_EQ(size(App("\\Textures\\CustomTextures\\moved.bmp")), "5x4");
    EXPECT_EQ(size(App("\\Textures\\CustomTextures\\gone.bmp")), "7x6");
    EXPECT_EQ(LoadTextureImageWithFallback(nullptr), nullptr);

    char path[MAX_PATH];
    // ResolveContentPath changes the buffer in place, and just when Content holds a file of that
    // name; otherwise the path stays as given, even though it leads to no file.
    snprintf(path, sizeof path, "%s", App("\\elsewhere\\moved.bmp").c_str());
    ResolveContentPath(path, sizeof path);
    EXPECT_EQ(std::string(path), App("\\Content\\moved.bmp"));
    snprintf(path, sizeof path, "%s", App("\\elsewhere\\gone.bmp").c_str());
    ResolveContentPath(path, sizeof path);
    EXPECT_EQ(std::string(path), App("\\elsewhere\\gone.bmp"));
    EXPECT_STREQ(GetFileNamePart("a\\b\\c.bmp"), "c.bmp");
    EXPECT_STREQ(GetFileNamePart("c.bmp"), "c.bmp");
    // An empty path has no file part and gives null, not an empty string, so callers must check
    // before using the result.
    EXPECT_EQ(GetFileNamePart(""), nullptr);
}

// ---- plant information ---------------------------------------------------------------

TEST_F(TextureLibraryTest, PlantInfoReadsTheDescriptionOfItsInfoFile)
{
    // Plant 5000 is the first shrub.
    const std::string file = "TEXTURES\\SHRUBS\\SHRUB1.TTI";
    // The values cover the conversions: "Done" stands for no name, 70000 becomes 70000 - 65536 =
    // 4464 in 16 bits, and Zone7 lands in Zone[6] because the keys count from one.
    WriteKey(file, "Description", "CommonName", "Dwarf Yaupon Holly");
    WriteKey(file, "Description", "BotanicalName", "Done");
    WriteKey(file, "Description", "Water", "2");
    WriteKey(file, "Description", "SoilType", "70000");   // kept in 16 bits
    WriteKey(file, "Description", "Zone7", "1");
    WriteKey(file, "Description", "AnnualGrowthRate", "15");
    PlantInfo* info = NewPlantInfo(5000);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->CommonName, "Dwarf Yaupon Holly");
    EXPECT_STREQ(info->BotanicalName, "");
    EXPECT_EQ(info->Water, 2);
    EXPECT_EQ(info->SoilType, (int16_t)70000);
    EXPECT_EQ(info->Zone[6], 1);
    EXPECT_EQ(info->Zone[5], 0);
    EXPECT_EQ(info->AnnualGrowthRate, 15.0f);
    // Read by number a missing height stays 0; through the image path it is 24.
    EXPECT_EQ(info->MaximumGrowthHeight, 0);
    // The image's path is given, and the description is read from the TTI file beside it.
    PlantInfo* byImage = NewPlantInfoFromFile(App("\\TEXTURES\\SHRUBS\\SHRUB1.TTX").c_str());
    ASSERT_NE(byImage, nullptr);
    EXPECT_EQ(byImage->MaximumGrowthHeight, 24);
    EXPECT_STREQ(byImage->CommonName, "Dwarf Yaupon Holly");
    PlantInfo* copy = CopyPlantInfo(byImage);
    ASSERT_NE(copy, nullptr);
    // The whole record is compared, names and numbers alike, so a field added to PlantInfo is
    // covered without changing this test.
    EXPECT_EQ(memcmp(copy, byImage, sizeof(PlantInfo)), 0);
    EXPECT_EQ(CopyPlantInfo(nullptr), nullptr);
    EXPECT_EQ(NewPlantInfoFromFile(nullptr), nullptr);
    // A number outside the catalogue gives an all-default record.
    PlantInfo* none = NewPlantInfo(20000);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none->CommonName, "");
    // The four records are separate allocations, the copy included, and are released one by one.
    for (PlantInfo* p : { info, byImage, copy, none }) FreePlantInfo(p);
}

// The description as the system's profile functions read it, key by key:
// what a plant's info file must give however it is read.
PlantInfo DescriptionByTheSystem(const std::string& path)
{
    // Clearing the record first gives fields without a key a value of zero or an empty string.
    PlantInfo info;
    memset(&info, 0, sizeof info);
    const char* file = path.c_str();
    // "Done" is both the default and the word for an empty name, so a missing key and a written
    // "Done" end alike. The 60-byte buffer cuts names to 59 characters, which is the limit the
    // long name cases test.
    auto name = [&](const char* key, char* field) {
        char text[60] = "";
        GetPrivateProfileStringA("Description", key, "Done", text, sizeof text, file);
        field[0] = 0;
        if (strcmp(text, "Done") != 0) lstrcpynA(field, text, 64);
    };
    // The system returns a full int and the cast keeps its low 16 bits, so 70000 gives 4464 here
    // as well.
    auto number = [&](const char* key) {
        return (int16_t)GetPrivateProfileIntA("Description", key, 0, file);
    };
    name("CommonName", info.CommonName);
    name("BotanicalName", info.BotanicalName);
    info.Type = number("Type");
    info.Propagation = number("Propagation");
    info.Water = number("Water");
    info.SunLight = number("SunLight");
    info.MaximumGrowthHeight = number("MaximumGrowthHeight");
    info.SoilType = number("SoilType");
    for (int i = 0; i < 10; i++) {
        char key[8];
        wsprintfA(key, "Zone%d", i + 1);
        // Zones are cut to 8 bits rather than 16, so a zone of 300 would be kept as 44.
        info.Zone[i] = (uint8_t)GetPrivateProfileIntA("Description", key, 0, file);
    }
    info.AnnualGrowthRate = (float)number("AnnualGrowthRate");
    // Done after the cast to 16 bits, so a negative height also becomes 24. This is the rule of
    // the image path; NewPlantInfo leaves a missing height at 0.
    if (info.MaximumGrowthHeight < 1) info.MaximumGrowthHeight = 24;
    return info;
}

// Compares field by field, because bytes behind a name's terminator may differ between two records
// that say the same. Differences do not stop it, so one run lists them together.
void ExpectSameDescription(const PlantInfo& expected, const PlantInfo& got)
{
    EXPECT_STREQ(expected.CommonName, got.CommonName);
    EXPECT_STREQ(expected.BotanicalName, got.BotanicalName);
    EXPECT_EQ(expected.Type, got.Type);
    EXPECT_EQ(expected.Propagation, got.Propagation);
    EXPECT_EQ(expected.Water, got.Water);
    EXPECT_EQ(expected.SunLight, got.SunLight);
    EXPECT_EQ(expected.MaximumGrowthHeight, got.MaximumGrowthHeight);
    EXPECT_EQ(expected.SoilType, got.SoilType);
    for (int i = 0; i < 10; i++) EXPECT_EQ(expected.Zone[i], got.Zone[i]) << "Zone" << i + 1;
    EXPECT_EQ(expected.AnnualGrowthRate, got.AnnualGrowthRate);
}

// A plant's info file is read in one go and gives every value the profile
// functions would, key by key: names, numbers in every form, quotes, blanks,
// cases, repeated keys and sections, line ends, and files that are missing,
// damaged, in a Unicode form or too large to read whole.
TEST_F(TextureLibraryTest, APlantsInfoFileReadOnceGivesWhatTheProfileFunctionsGive)
{
    // Type stands behind a comment line of more than a million characters, so a reader that
    // dropped the end of a large file would miss it while still finding Water.
    const std::string big = "[Description]\r\nWater=3\r\n;" + std::string(1100000, 'x')
        + "\r\nType=4\r\n";
    // The table holds inputs alone; what they should give is asked of the system for each. A hex
    // escape before a digit is closed as its own literal, or \x1c and 5 would be read as one
    // number. The UTF-16 text is given its length because a bare literal would end at its first
    // NUL: two bytes of mark and 21 characters make 44.
    const struct {
        const char* name;
        std::string bytes;   // none written when empty
    } cases[] = {
        { "missing", "" },
        { "plain",
          "[Description]\r\nCommonName=Red Maple\r\nBotanicalName=Acer rubrum\r\nType=2\r\n"
          "Propagation=1\r\nWater=3\r\nSunLight=2\r\nMaximumGrowthHeight=720\r\nSoilType=5\r\n"
          "Zone3=1\r\nZone4=1\r\nZone10=1\r\nAnnualGrowthRate=12\r\n" },
        { "cases and blanks",
          "  [description]  \n  commonname   =   Maple  \n\tWATER\t=\t7\t\nzone1 = 1\n" },
        { "quotes", "[Description]\nCommonName=\"Quoted Name\"\nBotanicalName='a'\nType=\"5\"\n"
                    "SunLight='6'\nWater=\"7\nSoilType=\"\"\n" },
        { "numbers", "[Description]\nType=-5\nPropagation=+7\nWater=0x1F\nSunLight=0X1F\n"
                     "MaximumGrowthHeight=0b101\nSoilType=0o17\nZone1=12abc\nZone2=abc\n"
                     "Zone3=  42\nZone4=99999999999\nZone5=1234567890123456789012345678901234\n"
                     "Zone6=0x\nZone7=-0x10\nZone8=3.9\nZone9=--1\nAnnualGrowthRate=70000\n" },
        { "empty and bare keys", "[Description]\nWater\nWater=5\nType=\nType=6\nCommonName=\n"
                                 "SunLight=1\nSunLight=2\n=9\n" },
        { "repeated sections", "[Other]\nType=1\n[Description]\nType=2\n[Other]\nWater=3\n"
                               "[Description]\nType=4\nWater=5\n" },
        { "keys outside", "Type=9\n[Descriptions]\nWater=4\n[Description\nSunLight=3\n"
                          "[ Description ]\nSoilType=2\n[Description]junk]\nZone1=1\n" },
        { "line ends", "[Description]\rType=3\rWater=4\r\n\r\nSunLight=5\n\rSoilType=6" },
        { "odd blanks", "[Description]\nCommonName=\xA0Name\xA0\nType=\x1c" "5\nWater=\v6\f\n"
                        "SunLight=\x1a" "7\x1a\n" },
        { "long names", "[Description]\nCommonName=" + std::string(100, 'n') + "\nBotanicalName="
                            + std::string(59, 'b') + "\n" },
        { "comments", "[Description]\n;Type=9\n# Water=8\nWater=2 ; two\nCommonName=Done\n" },
        { "no description", "[Size]\nWidth=100\n" },
        { "utf-8", "\xEF\xBB\xBF[Description]\r\nCommonName=Ahorn\r\nType=3\r\n" },
        { "utf-16", std::string("\xFF\xFE[\0D\0e\0s\0c\0r\0i\0p\0t\0i\0o\0n\0]\0\r\0\n\0T\0y\0p\0e\0"
                                "=\0003\0\r\0\n\0", 44) },
        { "nul byte", std::string("[Description]\nType=3\n\0Water=4\nSunLight=5\n", 43) },
        { "too large to read whole", big },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file name of each case's own: the system keeps the files it read.
        const std::string stem = folder_.file("Content\\Plant" + std::to_string(++n));
        // The "missing" case writes nothing, so both readers are pointed at a file that does not
        // exist.
        if (!c.bytes.empty()) {
            ASSERT_TRUE(testing_support::WriteFileBytes(
                stem + ".tti", std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())));
        }
        const PlantInfo expected = DescriptionByTheSystem(stem + ".tti");
        PlantInfo* info = NewPlantInfoFromFile((stem + ".ttx").c_str());
        ASSERT_NE(info, nullptr);
        ExpectSameDescription(expected, *info);
        FreePlantInfo(info);
    }

    // A random mix of the characters that matter, each against the system.
    std::mt19937 random(66);
    // Brackets, equals signs, quotes, blanks and line ends are mixed with letters and digits of
    // real keys and values; the line end pair appears twice to make short lines likelier.
    const std::string alphabet = "[]=;\"' \t\r\n\r\nDescriptionTypeWaterZone1x0-+9a\xA0";
    for (int round = 0; round < 150; round++) {
        SCOPED_TRACE(round);
        // Half the rounds start inside the section. The others begin with keys that belong to no
        // section and reach the description just if the mix happens to produce its header.
        std::string bytes = round % 2 ? "[Description]\n" : "";
        const int length = 20 + (int)(random() % 200);
        for (int i = 0; i < length; i++) {
            // About one draw in six adds a whole word, because single letters would hardly ever
            // spell a key. The length therefore counts draws, 20 to 219, and the file can be
            // longer.
            if (random() % 6 == 0) {
                static const char* const kWords[] = { "Type", "Water", "Zone1", "CommonName",
                                                      "[Description]", "=", "\n", "0x" };
                bytes += kWords[random() % 8];
            } else {
                bytes += alphabet[random() % alphabet.size()];
            }
        }
        const std::string stem = folder_.file("Content\\Mix" + std::to_string(round));
        ASSERT_TRUE(testing_support::WriteFileBytes(
            stem + ".tti", std::vector<uint8_t>(bytes.begin(), bytes.end())));
        PlantInfo* info = NewPlantInfoFromFile((stem + ".ttx").c_str());
        ASSERT_NE(info, nullptr);
        ExpectSameDescription(DescriptionByTheSystem(stem + ".tti"), *info);
        FreePlantInfo(info);
        // Stops at the first round that differs, so the log shows one case instead of many similar
        // ones.
        if (HasFailure()) break;
    }
}

TEST_F(TextureLibraryTest, APlantGrowsByItsRateEachYearUpToItsHeight)
{
    // The record lives on the stack and the plant just points to it, so changing info further down
    // changes the plant, and nothing is freed.
    PlantInfo info = {};
    info.AnnualGrowthRate = 10;
    // Close to the top of the 16-bit field, so the cap does not interfere with the ordinary ages
    // below.
    info.MaximumGrowthHeight = 30000;
    DesignObject plant = {};
    plant.kind = kKindPlant;
    plant.plantInfo = &info;
    // Growth starts at 12 and gains 10 percent a year, with the age rounded to whole years: 0.49
    // gives none, 1.5 gives two, 12 * 1.1 * 1.1 = 14.52. A planted value of 1 adds four years even
    // at age 0.
    const struct {
        float age;
        int16_t planted;
        float height;
    } cases[] = {
        { 0.0f, 0, 12.0f }, { 0.49f, 0, 12.0f }, { 1.5f, 0, 12.0f * 1.1f * 1.1f },
        { 2.0f, 0, 14.52f }, { 0.0f, 1, 12.0f * std::pow(1.1f, 4.0f) },
        // A damaged age ends its loop.
        { 1e30f, 0, 0.0f },
    };
    for (const auto& c : cases) {
        plant.plantAge = c.age;
        // The planted setting is carried in the object's fillPattern.
        plant.fillPattern = c.planted;
        float w = -1.0f, h = -1.0f;
        ComputePlantSizeAtAge(&plant, &w, &h, 0);
        // A height of 0 in the table marks the damaged age and is not the expected result. There
        // the plant ends at its maximum height, converted to page length.
        if (c.height == 0.0f) {
            EXPECT_EQ(h, DesignToPageLength(30000.0f, settings_, 0));
            continue;
        }
        EXPECT_NEAR(h, c.height, 1e-3f) << c.age;
        EXPECT_NEAR(w, 0.85f * c.height, 1e-3f) << c.age;
    }
    // A height of 0 caps the plant at nothing.
    info.MaximumGrowthHeight = 0;
    float w = -1.0f, h = -1.0f;
    // The plant still has the last case's age of 1e30, so the cap holds even for a plant that
    // would have grown without end.
    ComputePlantSizeAtAge(&plant, &w, &h, 0);
    EXPECT_EQ(h, 0.0f);
    // Not a plant: nothing is written.
    plant.kind = kKindRectangle;
    w = h = -1.0f;
    ComputePlantSizeAtAge(&plant, &w, &h, 0);
    EXPECT_EQ(h, -1.0f);
}

TEST_F(TextureLibraryTest, FindingAPlantMatchesEitherNameWithoutCase)
{
    // SHRUB1 gets no info file, so finding SHRUB2 also shows that the search passes over plants
    // without one. SHRUB3 has no common name and can be found by its botanical name alone.
    WriteKey("TEXTURES\\SHRUBS\\SHRUB2.TTI", "Description", "CommonName", "Glossy Abelia");
    WriteKey("TEXTURES\\SHRUBS\\SHRUB3.TTI", "Description", "CommonName", "Done");
    WriteKey("TEXTURES\\SHRUBS\\SHRUB3.TTI", "Description", "BotanicalName", "Ilex Vomitoria");
    char text[32] = "ABELIA";
    // The result is the plant's position counted from one, with 5000 as the first. The search text
    // is put into lower case in place, so it has to be a writable buffer.
    EXPECT_EQ(FindPlantInCategory(5000, 682, text), 2);
    EXPECT_STREQ(text, "abelia");
    strcpy(text, "Vomit");
    // The text may stand anywhere in a name: "Vomit" is found inside "Ilex Vomitoria".
    EXPECT_EQ(FindPlantInCategory(5000, 682, text), 3);
    strcpy(text, "Rose");
    EXPECT_EQ(FindPlantInCategory(5000, 682, text), -1);
    // An empty text would be contained in every name, so it is answered with -1, as are null and a
    // text that matches nothing.
    text[0] = 0;
    EXPECT_EQ(FindPlantInCategory(5000, 682, text), -1);
    EXPECT_EQ(FindPlantInCategory(5000, 682, nullptr), -1);
}

}  // namespace
