/*
 * Tests how a language is loaded: lang.id gives a number, the number picks a suffix, and the
 * suffix names a resource module and a string file whose pairs fill the global gTranslationTable
 * that TranslateText searches. The helpers build string files byte by byte, well formed or
 * damaged, and the fixture places them in a temporary folder. The table and the loaded module
 * belong to the whole process, so the tests that loop over cases release both after each round,
 * and TearDown does so at the end.
 */
#include "ui/ui.h"
#include "support/testing.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

typedef std::vector<uint8_t> Bytes;

// Lowest byte first, as the files hold it: 0x01020304 becomes 04 03 02 01. The cast to unsigned
// makes the shift of a negative value well defined, so -1 gives four bytes of FF.
void PutInt32(Bytes* out, int32_t v)
{
    for (int i = 0; i < 4; i++) out->push_back((uint8_t)((uint32_t)v >> (8 * i)));
}

// The length counts bytes and no terminator follows, so "Open" takes 8 bytes: 4 for the length and
// 4 for the letters.
void PutText(Bytes* out, const std::string& text)
{
    PutInt32(out, (int32_t)text.size());
    out->insert(out->end(), text.begin(), text.end());
}

// A string file: the count, then each pair as length and bytes.
Bytes StringFile(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    Bytes out;
    PutInt32(&out, (int32_t)pairs.size());
    for (const auto& p : pairs) {
        PutText(&out, p.first);
        PutText(&out, p.second);
    }
    return out;
}

// A part of a hand-made string file: an int32, a counted text or raw bytes.
struct Piece {
    enum Kind { kNumber, kText, kRaw } kind;
    int32_t number;
    std::string bytes;
};
Piece N(int32_t value) { return { Piece::kNumber, value, "" }; }
Piece T(const std::string& text) { return { Piece::kText, 0, text }; }
Piece R(const std::string& raw) { return { Piece::kRaw, 0, raw }; }

// Adds no pair count by itself, unlike StringFile, so a case can announce a count that its pairs
// don't match.
Bytes Build(const std::vector<Piece>& pieces)
{
    Bytes out;
    for (const Piece& p : pieces) {
        if (p.kind == Piece::kNumber) PutInt32(&out, p.number);
        else if (p.kind == Piece::kText) PutText(&out, p.bytes);
        else out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    }
    return out;
}

Bytes Int32File(int32_t v)
{
    Bytes out;
    PutInt32(&out, v);
    return out;
}

// The English module as the build places it.
std::string BuiltModulePath()
{
    std::string path = SHEET_BINARY_DIR "/PlugIns/Sheetwright/local/layoutres_en.dll";
    for (char& c : path)
        if (c == '/') c = '\\';
    if (!path.empty() && path[0] == '\\') path = "Z:" + path;
    return path;
}

HINSTANCE ProgramInstance() { return GetModuleHandleA(nullptr); }

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(temp_.path().empty());
        folder_ = temp_.file("Sheetwright");
        local_ = folder_ + "\\local";
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(local_.c_str(), nullptr));
    }

    void TearDown() override
    {
        // The module has to be unloaded before temp_ is destroyed, since Windows doesn't delete
        // the file of a loaded DLL and the folder would stay behind.
        FreeLanguageModule();
        DestroyTranslationTable();
    }

    std::string LocalFile(const char* name) const { return local_ + "\\" + name; }

    void WriteNumber(int32_t number) { ASSERT_TRUE(WriteFileBytes(LocalFile("lang.id"), Int32File(number))); }
    void WriteStrings(const Bytes& bytes, const char* name = "layoutstr_en.lsf")
    {
        ASSERT_TRUE(WriteFileBytes(LocalFile(name), bytes));
    }
    void InstallModule(const char* name = "layoutres_en.dll")
    {
        ASSERT_TRUE(CopyFileA(BuiltModulePath().c_str(), LocalFile(name).c_str(), FALSE))
            << "the build places the English module at " << BuiltModulePath();
    }
    bool ModuleLoaded(const char* name = "layoutres_en.dll") const
    {
        // Asks by full path, so a module of the same name from another folder doesn't count. The
        // call adds no reference that would keep the module loaded.
        return GetModuleHandleA(LocalFile(name).c_str()) != nullptr;
    }
    HINSTANCE Load()
    {
        return LoadLanguageModule(ProgramInstance(), folder_.c_str(), "layoutres", "layoutstr");
    }

    TempDir temp_;
    std::string folder_;
    std::string local_;
};

}  // namespace

TEST_F(LanguageTest, ReadLanguageNumberReadsTheNumberFile)
{
    // The current directory is compared before and after because the whole process shares it: a
    // lookup that moved it would misdirect relative paths elsewhere.
    char before[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof before, before), 0u);

    EXPECT_EQ(ReadLanguageNumber(temp_.file("missing").c_str()), 0);
    EXPECT_EQ(ReadLanguageNumber(folder_.c_str()), 0);      // folder without lang.id
    WriteFileBytes(LocalFile("lang.id"), Bytes{3, 0});      // shorter than a number
    EXPECT_EQ(ReadLanguageNumber(folder_.c_str()), 0);
    WriteNumber(3);
    EXPECT_EQ(ReadLanguageNumber(folder_.c_str()), 3);
    WriteNumber(0x01020304);
    EXPECT_EQ(ReadLanguageNumber(folder_.c_str()), 0x01020304);

    char after[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof after, after), 0u);
    EXPECT_STREQ(before, after);
}

// The program's own path: <program directory>\PlugIns\Sheetwright\local.
TEST_F(LanguageTest, EnglishModuleAndStringsLoadFromTheProgramFolder)
{
    std::string programDir = temp_.file("program");
    std::string local = programDir + "\\PlugIns\\Sheetwright\\local";
    ASSERT_TRUE(CreateDirectoryA(programDir.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((programDir + "\\PlugIns").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((programDir + "\\PlugIns\\Sheetwright").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(local.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(local + "\\lang.id", Int32File(1)));
    ASSERT_TRUE(WriteFileBytes(local + "\\layoutstr_en.lsf",
                               StringFile({{"Open", "Open Layout"}, {"Close", "Shut"}})));
    ASSERT_TRUE(CopyFileA(BuiltModulePath().c_str(), (local + "\\layoutres_en.dll").c_str(), FALSE));

    // gAppDirectory borrows the buffer of programDir for this one call. It is put back before the
    // first ASSERT on the result, so a failing test can't leave it pointing into a destroyed
    // string.
    char* savedDir = gAppDirectory;
    gAppDirectory = const_cast<char*>(programDir.c_str());
    HINSTANCE result = LoadProgramLanguageModule(ProgramInstance());
    gAppDirectory = savedDir;

    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, ProgramInstance());
    EXPECT_EQ(result, GetModuleHandleA((local + "\\layoutres_en.dll").c_str()));
    // The module serves the program's resources.
    EXPECT_NE(FindResourceA(result, MAKEINTRESOURCEA(IDV_VERSION), MAKEINTRESOURCEA(16)), nullptr);
    EXPECT_EQ(gTranslationTable.languageNumber, 1);
    EXPECT_EQ(gTranslationTable.pairCount, 2);
    EXPECT_STREQ(TranslateText("Open"), "Open Layout");
    EXPECT_STREQ(TranslateText("Close"), "Shut");
    EXPECT_STREQ(TranslateText("open"), "open");            // case-sensitive
    EXPECT_STREQ(TranslateText("Save"), "Save");
}

// Without everything a language needs (a known number, its module and its
// string file) the program stays in English with its own resources.
TEST_F(LanguageTest, IncompleteLanguagesStayInEnglish)
{
    struct Case {
        const char* name;
        int32_t number;       // 0: no lang.id
        bool strings;
        bool module;
    };
    // Each case spoils one of the three requirements and keeps the other two in place, so a wrong
    // result points to the check for that one.
    const Case cases[] = {
        { "unknown language number", 9, true, true },
        { "no number file", 0, true, true },
        { "no module", 1, true, false },
        { "no string file", 1, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left. In the first round there is nothing to delete, so the
        // results aren't checked.
        DeleteFileA(LocalFile("lang.id").c_str());
        DeleteFileA(LocalFile("layoutstr_en.lsf").c_str());
        DeleteFileA(LocalFile("layoutres_en.dll").c_str());
        if (c.number) WriteNumber(c.number);
        if (c.strings) WriteStrings(StringFile({{"Open", "Ouvrir"}}));
        if (c.module) InstallModule();

        EXPECT_EQ(Load(), ProgramInstance());
        EXPECT_FALSE(ModuleLoaded());
        EXPECT_EQ(gTranslationTable.languageNumber, 0);
        EXPECT_STREQ(TranslateText("Open"), "Open");
        FreeLanguageModule();
        DestroyTranslationTable();
    }
}

TEST_F(LanguageTest, NullArgumentGivesNull)
{
    // Null is a different answer from the fallback: a null argument gives null, while a missing
    // file gives ProgramInstance().
    EXPECT_EQ(LoadLanguageModule(ProgramInstance(), nullptr, "layoutres", "layoutstr"), nullptr);
    EXPECT_EQ(LoadLanguageModule(ProgramInstance(), folder_.c_str(), nullptr, "layoutstr"), nullptr);
    EXPECT_EQ(LoadLanguageModule(ProgramInstance(), folder_.c_str(), "layoutres", nullptr), nullptr);
    EXPECT_EQ(LoadLanguageModule(nullptr, folder_.c_str(), "layoutres", "layoutstr"), nullptr);
}

TEST_F(LanguageTest, EmptyStringFileStillLoadsTheModule)
{
    WriteNumber(1);
    // This file is just the count 0, 4 bytes in all. It is valid, unlike the file of no bytes that
    // MalformedStringFilesAreRefused lists.
    WriteStrings(StringFile({}));
    InstallModule();
    HINSTANCE result = Load();
    EXPECT_NE(result, ProgramInstance());
    EXPECT_TRUE(ModuleLoaded());
    EXPECT_NE(FindResourceA(result, MAKEINTRESOURCEA(IDV_VERSION), MAKEINTRESOURCEA(16)), nullptr);
    EXPECT_EQ(gTranslationTable.pairCount, 0);
    const char* text = "Open";
    // Compares pointers, not letters: an untranslated text comes back as the same pointer that was
    // passed in.
    EXPECT_EQ(TranslateText(text), text);
}

TEST_F(LanguageTest, OtherLanguagesUseTheirSuffix)
{
    // Number 7 selects the suffix "_pl". The module is the English one copied under that name, so
    // the test covers the choice of files, not the language of the resources.
    WriteNumber(7);
    WriteStrings(StringFile({{"Open", "Otworz"}}), "layoutstr_pl.lsf");
    InstallModule("layoutres_pl.dll");
    EXPECT_NE(Load(), ProgramInstance());
    EXPECT_TRUE(ModuleLoaded("layoutres_pl.dll"));
    EXPECT_EQ(gTranslationTable.languageNumber, 7);
    EXPECT_STREQ(TranslateText("Open"), "Otworz");
}

TEST_F(LanguageTest, TranslateTextLookupRules)
{
    // Pairs are grouped by key length. A key of 128 characters still has the bucket of its own
    // length, while one of 200 goes to the shared bucket for long keys, so the two lie on either
    // side of the limit.
    std::string longKey(200, 'k');
    std::string key128(128, 'm');
    WriteNumber(1);
    WriteStrings(StringFile({
        {"Blank", ""},
        {"Blank", "Leer"},          // a later pair with the same key is not used
        {"Twice", "First"},
        {"Twice", "Second"},
        {longKey, "long translated"},
        {key128, "128 translated"},
        {"", "nothing"},
    }));
    InstallModule();
    ASSERT_NE(Load(), ProgramInstance());

    EXPECT_STREQ(TranslateText("Blank"), "Blank");
    EXPECT_STREQ(TranslateText("Twice"), "First");
    EXPECT_STREQ(TranslateText(longKey.c_str()), "long translated");
    EXPECT_STREQ(TranslateText(key128.c_str()), "128 translated");
    EXPECT_STREQ(TranslateText(""), "nothing");
    EXPECT_EQ(gTranslationTable.buckets[kTranslationLongKeyBucket].count, 1);
    EXPECT_EQ(gTranslationTable.buckets[128].count, 1);
    // Duplicates are stored too: "Blank" twice and "Twice" twice, all 5 letters long, make 4
    // pairs.
    EXPECT_EQ(gTranslationTable.buckets[5].count, 4);
    // A text of another length, or a key only one character longer, is not found.
    std::string longer = longKey + "k";
    // These 201 letters belong to the same bucket as the 200-letter key, so the bucket doesn't
    // tell them apart; the lookup has to compare the whole text.
    EXPECT_EQ(TranslateText(longer.c_str()), longer.c_str());

    const char* nothing = TranslateText(nullptr);
    ASSERT_NE(nothing, nullptr);
    EXPECT_STREQ(nothing, "");
}

TEST_F(LanguageTest, FreeLanguageModuleUnloadsAndStopsTranslating)
{
    WriteNumber(1);
    WriteStrings(StringFile({{"Open", "Ouvrir"}}));
    InstallModule();
    HINSTANCE module = Load();
    ASSERT_NE(module, ProgramInstance());
    // Pointing gResourceInstance at the module lets the test see that freeing moves it back to the
    // program instead of leaving the handle of an unloaded module. The old value is kept because
    // the variable outlives this test.
    HINSTANCE savedResource = gResourceInstance;
    gResourceInstance = module;

    FreeLanguageModule();
    EXPECT_FALSE(ModuleLoaded());
    EXPECT_EQ(gResourceInstance, ProgramInstance());
    EXPECT_STREQ(TranslateText("Open"), "Open");
    gResourceInstance = savedResource;
}

TEST(LanguageStringFileTest, InvalidHandleIsRefused)
{
    EXPECT_FALSE(ReadLanguageStringFile(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(ReadLanguageStringFile(nullptr));
}

// Every malformed file is refused without reading past its end; the file
// is closed again and the program stays in English with its own resources.
TEST_F(LanguageTest, MalformedStringFilesAreRefused)
{
    // Each file is listed as its parts: int32 values (N), counted texts (T)
    // and raw bytes (R), most after a good first pair.
    const Piece open = T("Open"), ouvrir = T("Ouvrir");
    struct Case { const char* name; std::vector<Piece> pieces; };
    // The good start takes 22 bytes: 4 for the count, 8 for "Open" and 10 for "Ouvrir". The length
    // 0x7FFFFFF0 then lies at offset 22 and its text would begin at 26; adding 26 to it overflows
    // an int32, so a bounds check made by such an addition could wrongly pass. Raw parts with zero
    // bytes inside give std::string their length, as they would otherwise end at the first zero.
    const Case cases[] = {
        { "count larger than the file", { N(1000), open, ouvrir } },
        { "negative count", { N(-1), open, ouvrir } },
        { "negative key length", { N(2), open, ouvrir, N(-5), T("x") } },
        { "key length larger than the file",
          { N(2), open, ouvrir, N(0x7FFFFFF0), R(std::string("abcd\0\0\0\0", 8)) } },
        { "negative value length", { N(2), open, ouvrir, T("Save"), N(-1) } },
        { "value length larger than the file", { N(2), open, ouvrir, T("Save"), N(9), R("Sav") } },
        { "cut short inside a key", { N(2), open, ouvrir, N(4), R("Sa") } },
        { "cut short inside a value length", { N(2), open, ouvrir, T("Save"), R("\x03") } },
        { "one pair fewer than announced", { N(3), open, ouvrir, open, ouvrir } },
        { "empty file", {} },
        { "count cut short", { R(std::string("\x01\0", 2)) } },
    };

    InstallModule();
    WriteNumber(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteStrings(Build(c.pieces));
        EXPECT_EQ(Load(), ProgramInstance());
        EXPECT_FALSE(ModuleLoaded());
        EXPECT_EQ(gTranslationTable.languageNumber, 0);
        // Where the damage comes after the first pair, "Open" could already be in the table; the
        // untranslated answer shows that no half-read table stays in use.
        EXPECT_STREQ(TranslateText("Open"), "Open");
        // The string file was closed: it can be deleted at once.
        EXPECT_TRUE(DeleteFileA(LocalFile("layoutstr_en.lsf").c_str()));
        FreeLanguageModule();
        DestroyTranslationTable();
    }
}

// A valid file read directly through an open handle: every pair lands in
// its bucket in file order.
TEST_F(LanguageTest, ReadLanguageStringFileFillsBuckets)
{
    // The bucket number is the key length: "Ab" and "Cd" go to bucket 2, "Xyz" to bucket 3.
    WriteStrings(StringFile({{"Ab", "1"}, {"Cd", "2"}, {"Xyz", "3"}}));
    HANDLE file = CreateFileA(LocalFile("layoutstr_en.lsf").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(ReadLanguageStringFile(file));
    CloseHandle(file);
    EXPECT_EQ(gTranslationTable.pairCount, 3);
    // ASSERT rather than EXPECT, because the next lines index pairs[0] and pairs[1] and would read
    // past the end of a shorter bucket.
    ASSERT_EQ(gTranslationTable.buckets[2].count, 2);
    EXPECT_STREQ(gTranslationTable.buckets[2].pairs[0].key, "Ab");
    EXPECT_STREQ(gTranslationTable.buckets[2].pairs[1].value, "2");
    ASSERT_EQ(gTranslationTable.buckets[3].count, 1);
    EXPECT_STREQ(gTranslationTable.buckets[3].pairs[0].value, "3");
}
