// Damaged design files: a valid layout file cut at every length and with
// random bytes changed. Every read ends without crashing, and a record list
// that fails leaves the open design exactly as it was.
#include "design_file_fixtures.h"
#include "view3d/view3d.h"

#include <windows.h>

#include <cstdint>
#include <random>

using namespace design_file_fixtures;

namespace {

class DesignFileDamageTest : public DesignFileTestBase {
protected:
    // The design that is open while the damaged files are read: a floor
    // with two objects and a layout box.
    void BuildOpenDesign() {
        FloorLayer* first = AddFloor("First Floor");
        AddObject(first, 1, -1);
        AddObject(first, 1, 0);
        CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
    }

    // A layout file: a floor, a group, a cabinet group, a layout box,
    // the end tag and the page trailer. Small, so that thousands of reads
    // take a few seconds.
    Bytes ValidFile() {
        Builder b;
        b.header(10500).floor("X_TOP", 1, 1, 96.0f);
        b.be16(200).object10500(1000, -1).be16(202).be16(200).object10500(1, -1).be16(203);
        b.be16(200).object10500(1000, 0).be16(206).be32(158).fill(158, 3);
        b.be16(200).object10500(1, 0).be16(207);
        b.be16(604).be16(10).fill(3, 1).be16(1).u8(0).fill(512, 0).u8(0).be32(2).be16(1);
        b.fill(6, 0).beF(1.0f).be16(6).fill(16, 0).fill(6, 1).u8(0);
        b.fill(3 * 4 + 4 + 2 + 2 * 4 + 3 * 4 + 2 + 2 + 4 + 4 * 2 + 4 + 2 + 4 + 4 * 4, 0);
        b.be16(400).fill(24, 0);
        return b.bytes;
    }

    // Reads a layout file the way the layout reader does; the result of the
    // record list.
    int ReadLayoutFile(const std::string& path) {
        if (!OpenStreamForReading(path.c_str())) return -1;
        ReadDesignFileHeader();
        int records = ReadDesignRecords();
        if (records) ReadPageTrailer(1);
        DiscardStreamFile();
        return records;
    }

    // Frees what a successful read added and builds the open design again.
    void Reset() {
        ReplaceDesign();
        BuildOpenDesign();
    }
};

TEST_F(DesignFileDamageTest, FileCutAtEveryLengthFailsAndKeepsTheDesign)
{
    Bytes file = ValidFile();
    std::string path = dir.file("cut.tld");
    BuildOpenDesign();

    ASSERT_TRUE(testing_support::WriteFileBytes(path, file));
    ASSERT_EQ(ReadLayoutFile(path), 1);
    EXPECT_EQ(Count(design->firstLayer->firstObject), 2);
    FloorLayer* read = design->firstLayer->next;
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->name, "X_TOP_FIRST_FLOOR");
    ASSERT_EQ(Count(read->firstObject), 2);
    EXPECT_EQ(Count(read->firstObject->firstChild), 1);
    EXPECT_EQ(read->firstObject->next->subkind, kSubkindCabinetGroup);
    EXPECT_EQ(Count(read->firstObject->next->firstChild), 1);
    EXPECT_EQ(CountBoxes(), 2);
    Reset();

    // Cut from the end down, shortening the one file in place.
    const size_t recordsEnd = file.size() - 24;
    DesignPicture before = DesignPicture::Take();
    for (size_t length = recordsEnd; length-- > 0;) {
        SCOPED_TRACE(length);
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        LARGE_INTEGER at;
        at.QuadPart = (LONGLONG)length;
        ASSERT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h));
        CloseHandle(h);
        ASSERT_EQ(ReadLayoutFile(path), 0);
        ASSERT_TRUE(DesignPicture::Take() == before);
    }
}

TEST_F(DesignFileDamageTest, RandomByteChangesNeverCrashOrHalfChangeTheDesign)
{
    const Bytes file = ValidFile();
    std::string path = dir.file("changed.tld");
    std::mt19937 random(20240611u);
    BuildOpenDesign();
    int failures = 0;
    const int rounds = 2000;
    for (int round = 0; round < rounds; round++) {
        Bytes changed = file;
        int changes = 1 + (int)(random() % 4);
        for (int i = 0; i < changes; i++) {
            size_t at = random() % changed.size();
            changed[at] = (uint8_t)random();
        }
        DesignPicture before = DesignPicture::Take();
        ASSERT_TRUE(testing_support::WriteFileBytes(path, changed));
        int result = ReadLayoutFile(path);
        if (result == 0) {
            failures++;
            ASSERT_TRUE(DesignPicture::Take() == before) << "round " << round;
        } else {
            Reset();
        }
    }
    // Much of the damage is caught; the rest changed values that a record
    // may hold (names, paths, coordinates).
    EXPECT_GT(failures, rounds / 40);
}

}  // namespace
