// The design stream: byte order, round trips through files and memory, reads
// that would pass the end of the data, and files replaced only after a
// complete write.
#include "files/files.h"
#include "support/testing.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using testing_support::FileExists;
using testing_support::FilesIn;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

typedef std::vector<uint8_t> Bytes;

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        DiscardStreamFile();
        FreeStreamBuffer();
        gDesignStream.memoryMode = 0;
    }

    static Bytes MemoryBytes() {
        if (!gDesignStream.memoryBuffer) return Bytes();
        return Bytes(gDesignStream.memoryBuffer,
                     gDesignStream.memoryBuffer + gDesignStream.memorySize);
    }

    // Writes bytes to a memory stream and leaves it open for reading.
    static void StartMemoryRead(const Bytes& bytes) {
        BeginMemoryWrite();
        if (!bytes.empty()) WriteStreamBytes(bytes.data(), (int32_t)bytes.size());
        ASSERT_EQ(EndMemoryWrite(), 1);
        BeginMemoryRead();
    }
};

// ---- byte order -------------------------------------------------------------

TEST_F(StreamTest, TypedValuesAreBigEndianAndRawBlocksAreNot) {
    BeginMemoryWrite();
    WriteShortBE(0x1234);
    WriteShortBE(-2);
    WriteLongBE(1);
    WriteLongBE(-123456789);  // 0xF8A432EB
    WriteFloatBE(1.0f);
    WriteFloatBE(-2.5f);      // 0xC0200000
    const uint8_t raw[] = {0x01, 0x02, 0x03};
    WriteStreamBytes(raw, 3);
    const uint16_t rawShort = 0xABCD;  // native order: CD AB
    WriteStreamBytes(&rawShort, 2);
    ASSERT_EQ(EndMemoryWrite(), 1);

    const Bytes expected = {0x12, 0x34, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x01,
                            0xF8, 0xA4, 0x32, 0xEB, 0x3F, 0x80, 0x00, 0x00,
                            0xC0, 0x20, 0x00, 0x00, 0x01, 0x02, 0x03, 0xCD, 0xAB};
    EXPECT_EQ(MemoryBytes(), expected);
    EXPECT_EQ(gDesignStream.memoryMode, 0);
    EXPECT_EQ(gDesignStream.memoryOffset, 0);

    EXPECT_EQ(SwapShortBytes(0x1234), 0x3412);
    EXPECT_EQ(SwapLongBytes(0x11223344), 0x44332211);
    EXPECT_EQ(SwapFloatBytes(0x0000803Fu), 1.0f);
}

TEST_F(StreamTest, MemoryBufferHoldsExactlyTheBytesWritten) {
    BeginMemoryWrite();
    WriteShortBE(1);
    WriteShortBE(2);
    WriteLongBE(3);
    EXPECT_EQ(gDesignStream.memoryOffset, 8);
    ASSERT_EQ(EndMemoryWrite(), 1);
    EXPECT_EQ(gDesignStream.memorySize, 8);
    EXPECT_EQ(MemoryBytes(), (Bytes{0, 1, 0, 2, 0, 0, 0, 3}));
}

TEST_F(StreamTest, HeaderIsVersionThenTwo) {
    TempDir dir;
    const std::string path = dir.file("header.tld");
    gDesignStream.writeVersion = 10500;  // 0x2904
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    WriteDesignFileHeader();
    ASSERT_EQ(CloseStream(), 1);
    EXPECT_EQ(ReadFileBytes(path), (Bytes{0x00, 0x00, 0x29, 0x04, 0x00, 0x02}));

    WriteFileBytes(path, Bytes{0x00, 0x00, 0x2A, 0x30, 0x00, 0x07});
    gDesignStream.readVersion = 0;
    gDesignStream.headerWord = 0;
    ASSERT_EQ(OpenStreamForReading(path.c_str()), 1);
    ReadDesignFileHeader();
    CloseStream();
    EXPECT_EQ(gDesignStream.readVersion, 10800);
    EXPECT_EQ(gDesignStream.headerWord, 7);
}

// ---- round trips --------------------------------------------------------------

struct Sample {
    int16_t shorts[4];
    int32_t longs[4];
    float floats[5];
    uint8_t block[40];
};

static Sample MakeSample() {
    Sample s = {{0, 1, -1, INT16_MIN}, {0, 0x7FFFFFFF, INT32_MIN, -77}, {0.0f, -0.0f, 3.25f, -1e30f, 1e-30f}, {}};
    for (int i = 0; i < 40; ++i) s.block[i] = (uint8_t)(i * 37 + 5);
    return s;
}

static void WriteSample(const Sample& s) {
    for (int16_t v : s.shorts) WriteShortBE(v);
    for (int32_t v : s.longs) WriteLongBE(v);
    for (float v : s.floats) WriteFloatBE(v);
    WriteStreamBytes(s.block, sizeof s.block);
    WriteShortBE(kStreamEndTag);
}

static void ExpectSampleReadBack(const Sample& s) {
    for (int16_t v : s.shorts) {
        int16_t got = 99;
        ReadShortBE(&got);
        EXPECT_EQ(got, v);
    }
    for (int32_t v : s.longs) {
        int32_t got = 99;
        ReadLongBE(&got);
        EXPECT_EQ(got, v);
    }
    for (float v : s.floats) {
        float got = 99.0f;
        ReadFloatBE(&got);
        EXPECT_EQ(memcmp(&got, &v, 4), 0) << v;
    }
    uint8_t block[40] = {};
    EXPECT_EQ(ReadStreamBytes(block, sizeof block), 40);
    EXPECT_EQ(memcmp(block, s.block, sizeof block), 0);
    EXPECT_EQ(ReadRecordTag(), kStreamEndTag);
    EXPECT_EQ(gDesignStream.atEnd, 0);
}

TEST_F(StreamTest, EveryValueRoundTripsThroughAFile) {
    TempDir dir;
    const std::string path = dir.file("round.dat");
    const Sample sample = MakeSample();
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    WriteSample(sample);
    ASSERT_EQ(CloseStream(), 1);
    EXPECT_EQ(ReadFileBytes(path).size(), 8u + 16u + 20u + 40u + 2u);
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"round.dat"});

    ASSERT_EQ(OpenStreamForReading(path.c_str()), 1);
    EXPECT_EQ(StreamFileLength(gDesignStream.fileHandle), 86);
    ExpectSampleReadBack(sample);
    EXPECT_EQ(StreamFilePosition(gDesignStream.fileHandle), 86);
    EXPECT_EQ(CloseStream(), 1);
}

TEST_F(StreamTest, EveryValueRoundTripsThroughMemoryAndPastesTwice) {
    const Sample sample = MakeSample();
    BeginMemoryWrite();
    WriteSample(sample);
    ASSERT_EQ(EndMemoryWrite(), 1);
    EXPECT_EQ(gDesignStream.memorySize, 86);
    for (int paste = 0; paste < 2; ++paste) {
        ASSERT_EQ(BeginMemoryRead(), 1);
        ExpectSampleReadBack(sample);
        EndMemoryRead();
    }
}

TEST_F(StreamTest, NullDestinationConsumesNothing) {
    StartMemoryRead(Bytes{0x00, 0x05, 0x00, 0x00, 0x00, 0x06});
    ReadLongBE(nullptr);
    ReadFloatBE(nullptr);
    ReadShortBE(nullptr);
    int16_t s = 0;
    ReadShortBE(&s);
    EXPECT_EQ(s, 5);
    int32_t l = 0;
    ReadLongBE(&l);
    EXPECT_EQ(l, 6);
}

TEST_F(StreamTest, FileLengthLeavesThePositionAlone) {
    TempDir dir;
    const std::string path = dir.file("len.dat");
    ASSERT_TRUE(WriteFileBytes(path, Bytes(10, 0x11)));
    ASSERT_EQ(OpenStreamForReading(path.c_str()), 1);
    uint8_t b[3];
    ASSERT_EQ(ReadStreamBytes(b, 3), 3);
    EXPECT_EQ(StreamFileLength(gDesignStream.fileHandle), 10);
    EXPECT_EQ(StreamFilePosition(gDesignStream.fileHandle), 3);
    CloseStream();
}

// ---- reading past the end -------------------------------------------------------

TEST_F(StreamTest, MemoryReadPastTheEndStopsAndEndsTheRecordLoop) {
    // One record tag and two bytes of a body that should have had four.
    StartMemoryRead(Bytes{0x00, 0xC8, 0xAA, 0xBB});
    EXPECT_EQ(ReadRecordTag(), 200);
    int32_t value = 42;
    ReadLongBE(&value);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(gDesignStream.atEnd, 1);
    EXPECT_EQ(gDesignStream.memoryOffset, 4);

    // A loop that reads tags until 400 stops at once.
    int tags = 0;
    while (ReadRecordTag() != kStreamEndTag && tags < 10) ++tags;
    EXPECT_EQ(tags, 0);
    EndMemoryRead();
}

TEST_F(StreamTest, MemoryReadWithoutABufferReadsNothing) {
    EXPECT_EQ(BeginMemoryRead(), 0);
    int16_t value = 7;
    ReadShortBE(&value);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(ReadRecordTag(), kStreamEndTag);
    EndMemoryRead();
}

TEST_F(StreamTest, FileReadPastTheEndStopsAtTheEnd) {
    TempDir dir;
    const std::string path = dir.file("short.dat");
    // A tag 200 followed by a truncated float, with no end tag.
    ASSERT_TRUE(WriteFileBytes(path, Bytes{0x00, 0xC8, 0x3F, 0x80, 0x00}));
    ASSERT_EQ(OpenStreamForReading(path.c_str()), 1);
    const int32_t length = StreamFileLength(gDesignStream.fileHandle);
    EXPECT_EQ(ReadRecordTag(), 200);
    float f = 9.0f;
    ReadFloatBE(&f);
    EXPECT_EQ(f, 9.0f);
    EXPECT_EQ(gDesignStream.atEnd, 1);
    EXPECT_GE(StreamFilePosition(gDesignStream.fileHandle), length);

    uint8_t block[8];
    memset(block, 0x5A, sizeof block);
    EXPECT_EQ(ReadStreamBytes(block, 8), 0);
    EXPECT_EQ(block[0], 0x5A);
    EXPECT_EQ(ReadRecordTag(), kStreamEndTag);
    CloseStream();
}

TEST_F(StreamTest, NegativeLengthsAreRefused) {
    StartMemoryRead(Bytes{1, 2, 3, 4});
    uint8_t b[4] = {};
    EXPECT_EQ(ReadStreamBytes(b, -1), 0);
    EXPECT_EQ(gDesignStream.atEnd, 1);
    EndMemoryRead();
}

// ---- failed memory writes -------------------------------------------------------

TEST_F(StreamTest, AMemoryWriteThatCannotGrowDropsTheWholeBuffer) {
    BeginMemoryWrite();
    WriteLongBE(1);
    static const uint8_t scratch[4] = {};
    // Grows past the largest size the stream can count: nothing is stored,
    // the partial copy is dropped and later writes store nothing either.
    EXPECT_EQ(WriteStreamBytes(scratch, INT32_MAX), 0);
    WriteShortBE(2);
    EXPECT_EQ(EndMemoryWrite(), 0);
    EXPECT_EQ(gDesignStream.memoryBuffer, nullptr);
    EXPECT_EQ(BeginMemoryRead(), 0);
    EXPECT_EQ(ReadRecordTag(), kStreamEndTag);
    EndMemoryRead();

    // The next copy starts afresh.
    BeginMemoryWrite();
    WriteShortBE(3);
    EXPECT_EQ(EndMemoryWrite(), 1);
    EXPECT_EQ(MemoryBytes(), (Bytes{0, 3}));
}

// ---- writing files ----------------------------------------------------------------

TEST_F(StreamTest, WritingOverALongerFileLeavesOnlyTheNewBytes) {
    TempDir dir;
    const std::string path = dir.file("layout.tld");
    ASSERT_TRUE(WriteFileBytes(path, Bytes(100, 0xEE)));
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    WriteLongBE(10500);
    WriteShortBE(2);
    WriteShortBE(kStreamEndTag);
    ASSERT_EQ(CloseStream(), 1);
    EXPECT_EQ(ReadFileBytes(path), (Bytes{0x00, 0x00, 0x29, 0x04, 0x00, 0x02, 0x01, 0x90}));
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"layout.tld"});
}

TEST_F(StreamTest, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("layout.tld");
    const std::string other = dir.file("other.bin");
    const Bytes old = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(WriteFileBytes(path, old));
    ASSERT_TRUE(WriteFileBytes(other, Bytes{0}));

    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    WriteLongBE(10500);
    // The device refuses the next write: a handle that cannot be written.
    // The stream stores its bytes a block at a time, so the write that
    // fails is the one that fills the block.
    HANDLE writable = gDesignStream.fileHandle;
    HANDLE readOnly = CreateFileA(other.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    gDesignStream.fileHandle = readOnly;
    const Bytes block(kStreamBlockBytes, 0x5A);
    EXPECT_EQ(WriteStreamBytes(block.data(), kStreamBlockBytes), 0);
    EXPECT_EQ(gDesignStream.writeFailed, 1);
    gDesignStream.fileHandle = writable;
    CloseHandle(readOnly);
    WriteShortBE(kStreamEndTag);  // later writes cannot mend the file
    EXPECT_EQ(CloseStream(), 0);

    EXPECT_EQ(ReadFileBytes(path), old);
    std::vector<std::string> left = FilesIn(dir.path());
    EXPECT_EQ(left.size(), 2u);  // the file and other.bin, no temporary file
}

TEST_F(StreamTest, AFailureToStoreTheLastBlockKeepsTheOldFile) {
    // Everything written fits the block: the failure comes when it is
    // stored at closing.
    TempDir dir;
    const std::string path = dir.file("layout.tld");
    const std::string other = dir.file("other.bin");
    const Bytes old = {1, 2, 3};
    ASSERT_TRUE(WriteFileBytes(path, old));
    ASSERT_TRUE(WriteFileBytes(other, Bytes{0}));
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    EXPECT_EQ(WriteStreamBytes("abcd", 4), 4);
    HANDLE writable = gDesignStream.fileHandle;
    HANDLE readOnly = CreateFileA(other.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    gDesignStream.fileHandle = readOnly;
    EXPECT_EQ(CloseStream(), 0);   // closes the read-only handle
    CloseHandle(writable);
    EXPECT_EQ(ReadFileBytes(path), old);
    // The temporary file could not be removed while its handle was open
    // here; it is gone once closed, or removed now.
    for (const std::string& name : FilesIn(dir.path()))
        if (name != "layout.tld" && name != "other.bin") DeleteFileA(dir.file(name).c_str());
    EXPECT_EQ(FilesIn(dir.path()).size(), 2u);
}

TEST_F(StreamTest, ValuesAcrossBlockBoundariesAndLargeBlocksRoundTrip) {
    // Values that straddle the blocks, raw blocks larger than a block, and
    // skips within and beyond the block read back in place.
    TempDir dir;
    const std::string path = dir.file("blocks.dat");
    Bytes large(kStreamBlockBytes * 2 + 77);
    for (size_t i = 0; i < large.size(); i++) large[i] = (uint8_t)(i * 7 + 3);
    const int values = kStreamBlockBytes / 4 + 1000;
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    WriteShortBE(7);   // every later int32 is off the block's alignment
    for (int i = 0; i < values; i++) WriteLongBE(i * 3 - 5000);
    EXPECT_EQ(WriteStreamBytes(large.data(), (int32_t)large.size()), (int32_t)large.size());
    for (int i = 0; i < 1000; i++) WriteFloatBE((float)i / 8.0f);
    const int32_t total = 2 + values * 4 + (int32_t)large.size() + 4000;
    EXPECT_EQ(StreamFileLength(gDesignStream.fileHandle), total);
    EXPECT_EQ(StreamFilePosition(gDesignStream.fileHandle), total);
    ASSERT_EQ(CloseStream(), 1);
    EXPECT_EQ(ReadFileBytes(path).size(), (size_t)total);

    ASSERT_EQ(OpenStreamForReading(path.c_str()), 1);
    int16_t first = 0;
    ReadShortBE(&first);
    EXPECT_EQ(first, 7);
    bool same = true;
    for (int i = 0; i < values; i++) {
        int32_t v = 0;
        ReadLongBE(&v);
        same = same && v == i * 3 - 5000;
    }
    EXPECT_TRUE(same);
    Bytes back(large.size());
    EXPECT_EQ(ReadStreamBytes(back.data(), (int32_t)back.size()), (int32_t)back.size());
    EXPECT_EQ(back, large);
    EXPECT_EQ(StreamFilePosition(gDesignStream.fileHandle), total - 4000);
    EXPECT_EQ(StreamBytesLeft(), 4000);
    EXPECT_EQ(SkipStreamBytes(4), 1);                 // within the block
    float f = 0;
    ReadFloatBE(&f);
    EXPECT_EQ(f, 1.0f / 8.0f * 1);
    EXPECT_EQ(SkipStreamBytes(3988), 1);              // to the last value
    ReadFloatBE(&f);
    EXPECT_EQ(f, 999.0f / 8.0f);
    EXPECT_EQ(StreamBytesLeft(), 0);
    EXPECT_EQ(gDesignStream.atEnd, 0);
    EXPECT_EQ(SkipStreamBytes(1), 0);                 // nothing left to skip
    EXPECT_EQ(gDesignStream.atEnd, 1);
    CloseStream();

    // A skip beyond the block moves the file on; the next value is in place.
    ASSERT_EQ(OpenStreamForReading(path.c_str()), 1);
    EXPECT_EQ(SkipStreamBytes(2 + 4 * (int64_t)(values - 1)), 1);
    int32_t last = 0;
    ReadLongBE(&last);
    EXPECT_EQ(last, (values - 1) * 3 - 5000);
    EXPECT_EQ(SkipStreamBytes((int64_t)large.size() + 4000), 1);
    EXPECT_EQ(StreamBytesLeft(), 0);
    EXPECT_EQ(ReadRecordTag(), kStreamEndTag);
    EXPECT_EQ(gDesignStream.atEnd, 1);
    CloseStream();
}

TEST_F(StreamTest, BytesLeftPastTwoGigabytesAreCountedIn64Bits) {
    // A sparse file of 3 GiB: past 2 GiB the bytes left are what the file
    // holds, not a count from a position cut to 32 bits.
    TempDir dir;
    const std::string path = dir.file("large.dat");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = 3LL << 30;
    bool made = SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    if (!made) GTEST_SKIP() << "no room for a sparse 3 GiB file here";
    ASSERT_EQ(OpenStreamForReading(path.c_str()), 1);
    EXPECT_EQ(StreamBytesLeft(), 3LL << 30);
    ASSERT_EQ(SkipStreamBytes(5LL << 29), 1);          // 2.5 GiB
    EXPECT_EQ(StreamBytesLeft(), 1LL << 29);
    uint8_t b[16];
    EXPECT_EQ(ReadStreamBytes(b, sizeof b), 16);
    EXPECT_EQ(StreamBytesLeft(), (1LL << 29) - 16);
    EXPECT_EQ(StreamFilePosition(gDesignStream.fileHandle), INT32_MAX);   // the int32 view
    CloseStream();
    DeleteFileA(path.c_str());
}

TEST_F(StreamTest, ASecondFileReadInTheMiddleOfAnotherLeavesItInPlace) {
    TempDir dir;
    const std::string outer = dir.file("outer.dat");
    const std::string inner = dir.file("inner.dat");
    ASSERT_TRUE(WriteFileBytes(outer, Bytes{0, 1, 0, 2, 0, 3}));
    ASSERT_TRUE(WriteFileBytes(inner, Bytes{0, 9}));
    ASSERT_EQ(OpenStreamForReading(outer.c_str()), 1);
    gDesignStream.readVersion = 10800;
    EXPECT_EQ(ReadRecordTag(), 1);
    DesignStream held;
    SetStreamAside(&held);
    EXPECT_EQ(gDesignStream.fileHandle, nullptr);
    ASSERT_EQ(OpenStreamForReading(inner.c_str()), 1);
    gDesignStream.readVersion = 9000;
    EXPECT_EQ(ReadRecordTag(), 9);
    PutStreamBack(&held);
    EXPECT_EQ(gDesignStream.readVersion, 10800);
    EXPECT_EQ(ReadRecordTag(), 2);
    EXPECT_EQ(ReadRecordTag(), 3);
    EXPECT_EQ(ReadRecordTag(), kStreamEndTag);
    EXPECT_EQ(CloseStream(), 1);
}

// Bytes with a pattern of their own for each seed.
Bytes Pattern(size_t n, uint8_t seed) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; i++) bytes[i] = (uint8_t)(i * 13 + seed + i / 251);
    return bytes;
}

TEST_F(StreamTest, AFileReadWhileALargerOneIsAsideKeepsBothBlocks) {
    // The file set aside holds the rest of its block; the file read meanwhile
    // is larger than a block and must not be read into it.
    TempDir dir;
    const std::string outer = dir.file("outer.dat");
    const std::string inner = dir.file("inner.dat");
    const Bytes outerBytes = Pattern((size_t)kStreamBlockBytes + kStreamBlockBytes / 2, 1);
    const Bytes innerBytes = Pattern((size_t)kStreamBlockBytes * 2 + 5, 77);
    ASSERT_TRUE(WriteFileBytes(outer, outerBytes));
    ASSERT_TRUE(WriteFileBytes(inner, innerBytes));

    ASSERT_EQ(OpenStreamForReading(outer.c_str()), 1);
    Bytes outerBack(outerBytes.size());
    ASSERT_EQ(ReadStreamBytes(outerBack.data(), 100), 100);
    DesignStream held;
    SetStreamAside(&held);
    ASSERT_EQ(OpenStreamForReading(inner.c_str()), 1);
    EXPECT_NE(gDesignStream.block, held.block);
    Bytes innerBack(innerBytes.size());
    // Values first, so that the block fills, then the rest in one transfer.
    for (int i = 0; i < 1000; i++) {
        uint8_t b = 0;
        ASSERT_TRUE(TakeStreamValue(&b, 1));
        innerBack[(size_t)i] = b;
    }
    ASSERT_EQ(ReadStreamBytes(innerBack.data() + 1000, (int32_t)innerBytes.size() - 1000),
              (int32_t)innerBytes.size() - 1000);
    EXPECT_EQ(innerBack, innerBytes);
    EXPECT_EQ(CloseStream(), 1);
    PutStreamBack(&held);
    ASSERT_EQ(ReadStreamBytes(outerBack.data() + 100, (int32_t)outerBytes.size() - 100),
              (int32_t)outerBytes.size() - 100);
    EXPECT_EQ(outerBack, outerBytes);
    EXPECT_EQ(StreamBytesLeft(), 0);
    EXPECT_EQ(CloseStream(), 1);
}

TEST_F(StreamTest, AFileReadAfterALargerOneGivesOnlyItsOwnBytes) {
    // The block of the large file written first serves the small file read
    // next: the bytes it still holds are never given out, and a read past
    // the small file's end is refused.
    TempDir dir;
    const std::string large = dir.file("large.dat");
    const std::string small = dir.file("small.dat");
    const Bytes largeBytes = Pattern((size_t)kStreamBlockBytes + 999, 5);
    ASSERT_EQ(OpenStreamForWriting(large.c_str()), 1);
    const uint8_t* written = gDesignStream.block;
    ASSERT_EQ(WriteStreamBytes(largeBytes.data(), 1000), 1000);
    ASSERT_EQ(WriteStreamBytes(largeBytes.data() + 1000, (int32_t)largeBytes.size() - 1000),
              (int32_t)largeBytes.size() - 1000);
    ASSERT_EQ(CloseStream(), 1);
    EXPECT_EQ(ReadFileBytes(large), largeBytes);

    const Bytes smallBytes = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    ASSERT_TRUE(WriteFileBytes(small, smallBytes));
    ASSERT_EQ(OpenStreamForReading(small.c_str()), 1);
    // The block is the one kept from the write, not new pages.
    EXPECT_EQ(gDesignStream.block, written);
    Bytes back(smallBytes.size() + 1, 0xCC);
    EXPECT_EQ(ReadStreamBytes(back.data(), (int32_t)back.size()), 0);
    EXPECT_EQ(back, Bytes(smallBytes.size() + 1, 0xCC));
    CloseStream();
    ASSERT_EQ(OpenStreamForReading(small.c_str()), 1);
    EXPECT_EQ(ReadStreamBytes(back.data(), (int32_t)smallBytes.size()),
              (int32_t)smallBytes.size());
    EXPECT_EQ(Bytes(back.begin(), back.begin() + (long)smallBytes.size()), smallBytes);
    uint8_t more = 0xCC;
    EXPECT_FALSE(TakeStreamValue(&more, 1));
    EXPECT_EQ(more, 0xCC);
    EXPECT_EQ(gDesignStream.atEnd, 1);
    CloseStream();
}

TEST_F(StreamTest, AFailedWriteOfANewFileCreatesNothing) {
    TempDir dir;
    const std::string path = dir.file("new.tld");
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    WriteLongBE(1);
    gDesignStream.writeFailed = 1;  // as a full disk leaves it
    EXPECT_EQ(CloseStream(), 0);
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST_F(StreamTest, ADiscardedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("T!Cabinet.TMP");
    const Bytes old = {9, 8, 7};
    ASSERT_TRUE(WriteFileBytes(path, old));
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    WriteLongBE(10450);
    DiscardStreamFile();
    EXPECT_EQ(gDesignStream.fileHandle, nullptr);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(FilesIn(dir.path()).size(), 1u);
}

TEST_F(StreamTest, AFileThatCannotBeOverwrittenRefusesToOpen) {
    TempDir dir;
    const std::string readOnly = dir.file("locked.tld");
    const Bytes old = {4, 5, 6};
    ASSERT_TRUE(WriteFileBytes(readOnly, old));
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(OpenStreamForWriting(readOnly.c_str()), 0);
    EXPECT_EQ(gDesignStream.fileHandle, nullptr);
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFileBytes(readOnly), old);

    // Held open by another reader, as the print manager holds its file.
    HANDLE held = CreateFileA(readOnly.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenStreamForWriting(readOnly.c_str()), 0);
    CloseHandle(held);

    EXPECT_EQ(OpenStreamForWriting(dir.file("missing\\x.tld").c_str()), 0);
    EXPECT_EQ(FilesIn(dir.path()).size(), 1u);
}

// The number in a temporary file's name ("~sw1a2b.tmp" gives 0x1a2b).
unsigned TempNumber(const std::string& path)
{
    size_t at = path.rfind("~sw");
    return at == std::string::npos ? 0u : (unsigned)strtoul(path.c_str() + at + 3, nullptr, 16);
}

unsigned NextTempNumber(unsigned number)
{
    return number >= 0xFFFF ? 1u : number + 1;
}

std::string TempName(unsigned number)
{
    char name[32];
    snprintf(name, sizeof name, "~sw%x.tmp", number);
    return name;
}

TEST_F(StreamTest, ATemporaryNameInUseIsPassedOverAndItsFileKept) {
    TempDir dir;
    const std::string target = dir.file("layout.tld");
    char temp[MAX_PATH];
    DWORD error = 0;
    HANDLE first = CreateFileBeside(target.c_str(), temp, &error);
    ASSERT_NE(first, nullptr) << error;
    const std::string firstTemp = temp;
    const unsigned number = TempNumber(firstTemp);
    ASSERT_NE(number, 0u) << firstTemp;
    EXPECT_EQ(firstTemp, dir.file(TempName(number)));

    // The next names are taken: one by a write that holds its file open,
    // one by a closed file that looks like a leftover.
    const unsigned held = NextTempNumber(number);
    const unsigned closed = NextTempNumber(held);
    HANDLE holder = CreateFileA(dir.file(TempName(held)).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(holder, "held", 4, &written, nullptr));
    ASSERT_TRUE(WriteFileBytes(dir.file(TempName(closed)), Bytes{7, 7, 7}));

    HANDLE second = CreateFileBeside(target.c_str(), temp, &error);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_EQ(std::string(temp), dir.file(TempName(NextTempNumber(closed))));
    ASSERT_TRUE(WriteFile(second, "new", 3, &written, nullptr));
    CloseHandle(second);
    CloseHandle(first);
    CloseHandle(holder);
    EXPECT_EQ(ReadFileBytes(dir.file(TempName(held))), (Bytes{'h', 'e', 'l', 'd'}));
    EXPECT_EQ(ReadFileBytes(dir.file(TempName(closed))), (Bytes{7, 7, 7}));
    EXPECT_EQ(ReadFileBytes(temp), (Bytes{'n', 'e', 'w'}));
    EXPECT_TRUE(ReadFileBytes(firstTemp).empty());
    EXPECT_EQ(FilesIn(dir.path()).size(), 4u);  // no target: nothing was put in place

    // A folder that does not exist gives no file and the system's reason.
    EXPECT_EQ(CreateFileBeside(dir.file("missing\\x.tld").c_str(), temp, &error), nullptr);
    EXPECT_EQ(error, (DWORD)ERROR_PATH_NOT_FOUND);
    EXPECT_STREQ(temp, "");
}

TEST_F(StreamTest, LeftoversOfAnEndedRunGoWithTheRunsFirstWriteIntoTheFolder) {
    TempDir dir;
    TempDir other;
    // Temporary files of writes that never finished, in both cases of the
    // name, and files that only look like them.
    const std::vector<std::string> leftovers = {"~sw1a2b.tmp", "~SW9.TMP", "~swFFFF.tmp"};
    const std::vector<std::string> kept = {"~swap.tmp", "~sw12345.tmp", "notes.tmp", "~sw1a2b.bak"};
    for (const std::string& name : leftovers) ASSERT_TRUE(WriteFileBytes(dir.file(name), Bytes{1}));
    for (const std::string& name : kept) ASSERT_TRUE(WriteFileBytes(dir.file(name), Bytes{2, 2}));

    const std::string path = dir.file("layout.tld");
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    WriteShortBE(kStreamEndTag);
    ASSERT_EQ(CloseStream(), 1);
    for (const std::string& name : leftovers) EXPECT_FALSE(FileExists(dir.file(name))) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(ReadFileBytes(dir.file(name)), (Bytes{2, 2})) << name;
    EXPECT_EQ(FilesIn(dir.path()).size(), kept.size() + 1);
    EXPECT_EQ(ReadFileBytes(path), (Bytes{0x01, 0x90}));

    // The folder was searched once in this run: a file of that form made
    // since (another program's write under way) is left to it.
    ASSERT_TRUE(WriteFileBytes(dir.file("~sw77.tmp"), Bytes{3}));
    ASSERT_TRUE(WriteFileBytes(other.file("~sw77.tmp"), Bytes{3}));
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    WriteShortBE(2);
    ASSERT_EQ(CloseStream(), 1);
    EXPECT_EQ(ReadFileBytes(dir.file("~sw77.tmp")), Bytes{3});
    EXPECT_EQ(ReadFileBytes(path), (Bytes{0x00, 0x02}));

    // Another folder is searched at its first write.
    ASSERT_EQ(OpenStreamForWriting(other.file("layout.tld").c_str()), 1);
    WriteShortBE(2);
    ASSERT_EQ(CloseStream(), 1);
    EXPECT_FALSE(FileExists(other.file("~sw77.tmp")));
    EXPECT_EQ(FilesIn(other.path()), std::vector<std::string>{"layout.tld"});
}

TEST_F(StreamTest, AMissingFileDoesNotOpen) {
    EXPECT_EQ(OpenStreamForReading("no such file.tld"), 0);
    EXPECT_EQ(gDesignStream.fileHandle, nullptr);
    EXPECT_EQ(CloseStream(), 0);
}

}  // namespace
