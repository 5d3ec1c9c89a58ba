// The design stream: big-endian typed values and raw blocks over an open file
// or a growing memory buffer. Files are read and written a block at a time
// (a design of thousands of objects in a few transfers, each a system call
// and a copy); the memory buffer grows by doubling.
#include "files/files.h"
#include "ui/ui.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

DesignStream gDesignStream;

uint8_t gTemplateMode;
uint8_t gPrintFileMode;
uint8_t gMergeMode;
uint8_t gTopographyImport;
uint8_t gCabinetImport;
uint8_t gFileWriteOpen;
DWORD gStreamError;

// ---- opening and closing files ----------------------------------------------

namespace {

// The block of the last file closed, kept for the next file opened. A block
// this large has pages of its own, which the heap returns when it is freed;
// taking fresh pages for every file cost more than the copies through the
// block themselves. A second file opened while another is set aside gets a
// block of its own.
uint8_t* gSpareBlock = nullptr;

void ReleaseBlock(uint8_t* block)
{
    if (!block) return;
    if (!gSpareBlock) gSpareBlock = block;
    else free(block);
}

void ResetFileState()
{
    ReleaseBlock(gDesignStream.block);
    gDesignStream.block = nullptr;
    gDesignStream.blockFill = 0;
    gDesignStream.blockPos = 0;
    gDesignStream.blockStart = 0;
    gDesignStream.fileHandle = nullptr;
    gDesignStream.fileWriting = 0;
    gDesignStream.fileLength = 0;
    gDesignStream.targetPath[0] = '\0';
    gDesignStream.tempPath[0] = '\0';
    gDesignStream.atEnd = 0;
    gDesignStream.writeFailed = 0;
}

// The block of a newly opened file; false when memory runs out.
bool AllocateBlock()
{
    if (gSpareBlock) {
        gDesignStream.block = gSpareBlock;
        gSpareBlock = nullptr;
        return true;
    }
    gDesignStream.block = (uint8_t*)malloc((size_t)kStreamBlockBytes);
    return gDesignStream.block != nullptr;
}

// Keeps the reason of a failure before later calls replace it; 0 when the
// step at hand failed without one.
int Fail(DWORD error)
{
    gStreamError = error;
    return 0;
}

bool WriteAll(HANDLE h, const void* bytes, int32_t n)
{
    DWORD written = 0;
    BOOL wrote = WriteFile(h, bytes, (DWORD)n, &written, nullptr);
    if (wrote && written == (DWORD)n) return true;
    // A write that stores fewer bytes than asked found the disk full.
    Fail(wrote ? ERROR_DISK_FULL : GetLastError());
    return false;
}

// Stores the bytes written into the block; false (and writeFailed) when
// they could not all be stored.
bool FlushBlock()
{
    DesignStream& s = gDesignStream;
    if (s.blockFill == 0) return !s.writeFailed;
    bool ok = !s.writeFailed && WriteAll(s.fileHandle, s.block, s.blockFill);
    s.blockStart += s.blockFill;
    s.blockFill = 0;
    if (!ok) s.writeFailed = 1;
    return ok;
}

}  // namespace

int OpenStreamForReading(const char* path) {
    if (gDesignStream.fileHandle) DiscardStreamFile();
    ResetFileState();
    gStreamError = 0;
    if (!path || !path[0]) return Fail(ERROR_INVALID_NAME);
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Fail(GetLastError());
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size) || !AllocateBlock()) {
        Fail(GetLastError());
        CloseHandle(h);
        ResetFileState();
        return 0;
    }
    gDesignStream.fileHandle = h;
    gDesignStream.fileLength = size.QuadPart;
    return 1;
}

int OpenStreamForWriting(const char* path) {
    if (gDesignStream.fileHandle) DiscardStreamFile();
    ResetFileState();
    gStreamError = 0;
    if (!path || !path[0]) return Fail(ERROR_INVALID_NAME);
    if (strlen(path) >= sizeof gDesignStream.targetPath) return Fail(ERROR_FILENAME_EXCED_RANGE);

    // An existing file that could not be replaced (read-only, not ours to
    // write, held by a program that lets nobody write it) refuses the write
    // at once, rather than after everything has been written. A program that
    // only reads it for a moment (a file dialog, a viewer) does not.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return Fail(ERROR_ACCESS_DENIED);
    HANDLE existing = CreateFileA(path, GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        CloseHandle(existing);
    } else {
        DWORD err = GetLastError();
        if (err != ERROR_FILE_NOT_FOUND) return Fail(err);
    }

    if (!AllocateBlock()) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    char temp[MAX_PATH];
    DWORD error = 0;
    HANDLE h = CreateFileBeside(path, temp, &error);
    if (!h) {
        Fail(error);
        ResetFileState();
        return 0;
    }
    gDesignStream.fileHandle = h;
    gDesignStream.fileWriting = 1;
    strcpy(gDesignStream.targetPath, path);
    strcpy(gDesignStream.tempPath, temp);
    return 1;
}

int CloseStream() {
    HANDLE h = gDesignStream.fileHandle;
    if (!h) return 0;
    int ok = 1;
    // The bytes still in the block are stored before the file is closed.
    if (gDesignStream.fileWriting && !FlushBlock()) ok = 0;
    if (!CloseHandle(h)) ok = Fail(GetLastError());
    if (gDesignStream.fileWriting) {
        if (gDesignStream.writeFailed) ok = 0;
        DWORD error = 0;
        if (ok && !PutFileInPlace(gDesignStream.tempPath, gDesignStream.targetPath, &error))
            ok = Fail(error);
        if (!ok) DeleteFileA(gDesignStream.tempPath);
    }
    ResetFileState();
    return ok;
}

void DiscardStreamFile() {
    HANDLE h = gDesignStream.fileHandle;
    if (!h) return;
    CloseHandle(h);
    if (gDesignStream.fileWriting) DeleteFileA(gDesignStream.tempPath);
    ResetFileState();
}

void SetStreamAside(DesignStream* held) {
    if (!held) return;
    *held = gDesignStream;
    // The open file and its block now belong to the copy.
    gDesignStream.block = nullptr;
    gDesignStream.fileHandle = nullptr;
    ResetFileState();
}

void PutStreamBack(const DesignStream* held) {
    if (!held) return;
    DiscardStreamFile();
    ResetFileState();
    // The memory buffer may have been replaced meanwhile; the copy buffer
    // in force stays.
    uint8_t* buffer = gDesignStream.memoryBuffer;
    int32_t size = gDesignStream.memorySize, capacity = gDesignStream.memoryCapacity;
    gDesignStream = *held;
    gDesignStream.memoryBuffer = buffer;
    gDesignStream.memorySize = size;
    gDesignStream.memoryCapacity = capacity;
}

// ---- memory mode ------------------------------------------------------------

void FreeStreamBuffer() {
    free(gDesignStream.memoryBuffer);
    gDesignStream.memoryBuffer = nullptr;
    gDesignStream.memorySize = 0;
    gDesignStream.memoryCapacity = 0;
    gDesignStream.memoryOffset = 0;
}

void BeginMemoryWrite() {
    FreeStreamBuffer();
    gDesignStream.memoryMode = 1;
    gDesignStream.atEnd = 0;
    gDesignStream.writeFailed = 0;
}

int EndMemoryWrite() {
    gDesignStream.memoryMode = 0;
    gDesignStream.memoryOffset = 0;
    return gDesignStream.writeFailed ? 0 : 1;
}

int BeginMemoryRead() {
    gDesignStream.memoryMode = 1;
    gDesignStream.memoryOffset = 0;
    gDesignStream.atEnd = 0;
    return gDesignStream.memoryBuffer ? 1 : 0;
}

void EndMemoryRead() {
    gDesignStream.memoryMode = 0;
    gDesignStream.memoryOffset = 0;
    gDesignStream.atEnd = 0;
}

// ---- raw transfer -----------------------------------------------------------

// Out of memory drops the whole buffer: a copy missing some of its bytes
// must not be pasted. Later writes of the same stream store nothing.
static void DropMemoryBuffer() {
    free(gDesignStream.memoryBuffer);
    gDesignStream.memoryBuffer = nullptr;
    gDesignStream.memorySize = 0;
    gDesignStream.memoryCapacity = 0;
    gDesignStream.writeFailed = 1;
}

static int32_t WriteMemory(const void* bytes, int32_t n) {
    DesignStream& s = gDesignStream;
    if (s.memoryOffset < 0 || s.memoryOffset > INT32_MAX - n) {
        DropMemoryBuffer();
        return 0;
    }
    // A fresh stream starts at 0; an offset beyond the (absent) buffer
    // would write outside the new block.
    if (!s.memoryBuffer && s.memoryOffset != 0) {
        DropMemoryBuffer();
        return 0;
    }
    int32_t needed = s.memoryOffset + n;
    if (!s.memoryBuffer || needed > s.memoryCapacity) {
        // The buffer grows by doubling, so that a copy of many values costs
        // a few reallocations rather than one per value.
        int64_t capacity = s.memoryBuffer ? s.memoryCapacity : 0;
        if (capacity < 256) capacity = 256;
        while (capacity < needed) capacity *= 2;
        if (capacity > INT32_MAX) capacity = INT32_MAX;
        uint8_t* grown = (uint8_t*)realloc(s.memoryBuffer, (size_t)capacity);
        if (!grown) {
            DropMemoryBuffer();
            return 0;
        }
        memset(grown + (s.memoryBuffer ? s.memoryCapacity : 0), 0,
               (size_t)(capacity - (s.memoryBuffer ? s.memoryCapacity : 0)));
        s.memoryBuffer = grown;
        s.memoryCapacity = (int32_t)capacity;
    }
    memcpy(s.memoryBuffer + s.memoryOffset, bytes, (size_t)n);
    s.memoryOffset = needed;
    if (needed > s.memorySize) s.memorySize = needed;
    return n;
}

int32_t WriteStreamBytes(const void* bytes, int32_t n) {
    DesignStream& s = gDesignStream;
    if (n == 0) return 0;
    if (n < 0 || !bytes || s.writeFailed) {
        s.writeFailed = 1;
        return 0;
    }
    if (s.memoryMode) return WriteMemory(bytes, n);
    if (!s.fileHandle || !s.fileWriting || !s.block) {
        s.writeFailed = 1;
        return 0;
    }
    if (n <= kStreamBlockBytes - s.blockFill) {
        memcpy(s.block + s.blockFill, bytes, (size_t)n);
        s.blockFill += n;
        return n;
    }
    if (!FlushBlock()) return 0;
    if (n < kStreamBlockBytes) {
        memcpy(s.block, bytes, (size_t)n);
        s.blockFill = n;
        return n;
    }
    // A block larger than the buffer goes to the file directly.
    if (!WriteAll(s.fileHandle, bytes, n)) {
        s.writeFailed = 1;
        return 0;
    }
    s.blockStart += n;
    return n;
}

// Refuses a read that would pass the end of the data: nothing is stored, the
// position goes to the end, and the end is recorded for the record loops.
static int32_t RefuseRead() {
    DesignStream& s = gDesignStream;
    s.atEnd = 1;
    if (s.memoryMode) {
        s.memoryOffset = s.memorySize;
    } else if (s.fileHandle && !s.fileWriting) {
        s.blockStart = s.fileLength;
        s.blockFill = 0;
        s.blockPos = 0;
        LARGE_INTEGER zero;
        zero.QuadPart = 0;
        SetFilePointerEx(s.fileHandle, zero, nullptr, FILE_END);
    }
    return 0;
}

static bool ReadAll(HANDLE h, void* bytes, int32_t n) {
    DWORD got = 0;
    return ReadFile(h, bytes, (DWORD)n, &got, nullptr) && got == (DWORD)n;
}

// Most reads take one value of 1, 2, 4 or 8 bytes: those sizes are copied
// inline, since a call to the C library's memcpy for a variable length
// costs more than the copy (a large design reads millions of values).
static inline void CopyRead(void* to, const uint8_t* from, int32_t n)
{
    switch (n) {
    case 1: memcpy(to, from, 1); break;
    case 2: memcpy(to, from, 2); break;
    case 4: memcpy(to, from, 4); break;
    case 8: memcpy(to, from, 8); break;
    default: memcpy(to, from, (size_t)n); break;
    }
}

int32_t ReadStreamBytes(void* bytes, int32_t n) {
    DesignStream& s = gDesignStream;
    if (n == 0) return 0;
    if (n < 0 || !bytes) return RefuseRead();
    if (s.memoryMode) {
        if (!s.memoryBuffer || s.memoryOffset < 0 || s.memoryOffset > s.memorySize ||
            n > s.memorySize - s.memoryOffset)
            return RefuseRead();
        CopyRead(bytes, s.memoryBuffer + s.memoryOffset, n);
        s.memoryOffset += n;
        return n;
    }
    if (!s.fileHandle || s.fileWriting || !s.block) return RefuseRead();
    int32_t held = s.blockFill - s.blockPos;
    if (n <= held) {
        CopyRead(bytes, s.block + s.blockPos, n);
        s.blockPos += n;
        return n;
    }
    // Checked against the length taken at opening: the file is open to no
    // other writer, so it cannot grow or shrink meanwhile.
    int64_t position = s.blockStart + s.blockPos;
    if (position > s.fileLength || n > s.fileLength - position) return RefuseRead();
    uint8_t* to = (uint8_t*)bytes;
    memcpy(to, s.block + s.blockPos, (size_t)held);
    int32_t rest = n - held;
    s.blockStart += s.blockFill;
    s.blockFill = 0;
    s.blockPos = 0;
    if (rest >= kStreamBlockBytes) {
        if (!ReadAll(s.fileHandle, to + held, rest)) return RefuseRead();
        s.blockStart += rest;
        return n;
    }
    int64_t left = s.fileLength - s.blockStart;
    int32_t fill = left < kStreamBlockBytes ? (int32_t)left : kStreamBlockBytes;
    if (!ReadAll(s.fileHandle, s.block, fill)) return RefuseRead();
    s.blockFill = fill;
    memcpy(to + held, s.block, (size_t)rest);
    s.blockPos = rest;
    return n;
}

// ---- typed values -----------------------------------------------------------

int16_t SwapShortBytes(int16_t value) {
    uint16_t u = (uint16_t)value;
    return (int16_t)(uint16_t)((u >> 8) | (u << 8));
}

int32_t SwapLongBytes(int32_t value) {
    uint32_t u = (uint32_t)value;
    u = (u >> 24) | ((u >> 8) & 0x0000FF00u) | ((u << 8) & 0x00FF0000u) | (u << 24);
    return (int32_t)u;
}

float SwapFloatBytes(uint32_t pattern) {
    uint32_t u = (uint32_t)SwapLongBytes((int32_t)pattern);
    float f;
    memcpy(&f, &u, sizeof f);
    return f;
}

// ---- what the record readers ask of the stream --------------------------------

int AbandonStream()
{
    uint8_t scratch = 0;
    ReadStreamBytes(&scratch, -1);
    return 0;
}

int64_t StreamBytesLeft()
{
    const DesignStream& s = gDesignStream;
    if (s.memoryMode) {
        if (!s.memoryBuffer || s.memoryOffset < 0 || s.memoryOffset > s.memorySize) return 0;
        return s.memorySize - s.memoryOffset;
    }
    if (!s.fileHandle || s.fileWriting) return 0;
    int64_t position = s.blockStart + s.blockPos;
    return position < s.fileLength ? s.fileLength - position : 0;
}

int SkipStreamBytes(int64_t n)
{
    DesignStream& s = gDesignStream;
    if (n <= 0) return n == 0 ? 1 : AbandonStream();
    if (n > StreamBytesLeft()) return AbandonStream();
    if (s.memoryMode) {
        s.memoryOffset += (int32_t)n;
        return 1;
    }
    if (n <= s.blockFill - s.blockPos) {
        s.blockPos += (int32_t)n;
        return 1;
    }
    // Beyond the block: the file moves on without reading what it skips.
    LARGE_INTEGER to;
    to.QuadPart = s.blockStart + s.blockPos + n;
    if (!SetFilePointerEx(s.fileHandle, to, nullptr, FILE_BEGIN)) return AbandonStream();
    s.blockStart = to.QuadPart;
    s.blockFill = 0;
    s.blockPos = 0;
    return 1;
}

// ---- file length and position -----------------------------------------------

static int32_t ClampLength(LONGLONG value) {
    if (value < 0) return 0;
    if (value > INT32_MAX) return INT32_MAX;
    return (int32_t)value;
}

// The stream's own file: its length and position as the stream sees them,
// the bytes in the block included.
static bool IsStreamFile(HANDLE handle) {
    return handle && handle == gDesignStream.fileHandle && gDesignStream.block;
}

static int64_t StreamPosition() {
    const DesignStream& s = gDesignStream;
    return s.fileWriting ? s.blockStart + s.blockFill : s.blockStart + s.blockPos;
}

int32_t StreamFileLength(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return 0;
    if (IsStreamFile(handle))
        return ClampLength(gDesignStream.fileWriting ? StreamPosition() : gDesignStream.fileLength);
    LARGE_INTEGER zero, here, end;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(handle, zero, &here, FILE_CURRENT)) return 0;
    if (!SetFilePointerEx(handle, zero, &end, FILE_END)) return 0;
    SetFilePointerEx(handle, here, nullptr, FILE_BEGIN);
    return ClampLength(end.QuadPart);
}

int32_t StreamFilePosition(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return 0;
    if (IsStreamFile(handle)) return ClampLength(StreamPosition());
    LARGE_INTEGER zero, here;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(handle, zero, &here, FILE_CURRENT)) return 0;
    return ClampLength(here.QuadPart);
}

// ---- header -----------------------------------------------------------------

void WriteDesignFileHeader() {
    WriteLongBE(gDesignStream.writeVersion);
    WriteShortBE(2);
}

void ReadDesignFileHeader() {
    ReadLongBE(&gDesignStream.readVersion);
    ReadShortBE(&gDesignStream.headerWord);
}

// ---- little-endian values ------------------------------------------------------

void ReadShortLE(int16_t* value)
{
    uint8_t b[2];
    if (ReadStreamBytes(b, 2) != 2 || !value) return;
    *value = (int16_t)(uint16_t)(b[0] | b[1] << 8);
}

void ReadLongLE(int32_t* value)
{
    uint8_t b[4];
    if (ReadStreamBytes(b, 4) != 4 || !value) return;
    *value = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16
                       | (uint32_t)b[3] << 24);
}

void ReadFloatLE(float* value)
{
    int32_t pattern = 0;
    uint8_t b[4];
    if (ReadStreamBytes(b, 4) != 4 || !value) return;
    pattern = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16
                        | (uint32_t)b[3] << 24);
    memcpy(value, &pattern, 4);
}

void ReadByteLE(uint8_t* value)
{
    uint8_t b;
    if (ReadStreamBytes(&b, 1) != 1 || !value) return;
    *value = b;
}

void WriteShortLE(int16_t value)
{
    uint8_t b[2] = { (uint8_t)value, (uint8_t)((uint16_t)value >> 8) };
    WriteStreamBytes(b, 2);
}

void WriteLongLE(int32_t value)
{
    uint8_t b[4];
    for (int i = 0; i < 4; i++) b[i] = (uint8_t)((uint32_t)value >> (8 * i));
    WriteStreamBytes(b, 4);
}

void WriteFloatLE(float value)
{
    int32_t pattern;
    memcpy(&pattern, &value, 4);
    WriteLongLE(pattern);
}

void WriteByteLE(uint8_t value)
{
    WriteStreamBytes(&value, 1);
}
