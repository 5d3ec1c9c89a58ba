// The design stream: big-endian typed values and raw blocks over an open file
// or a growing memory buffer.
#include "files/files.h"

#include <cstdlib>
#include <cstring>

DesignStream gDesignStream;

uint8_t gTemplateMode;
uint8_t gPrintFileMode;
uint8_t gMergeMode;
uint8_t gTopographyImport;
uint8_t gCabinetImport;
uint8_t gFileWriteOpen;

// ---- opening and closing files ----------------------------------------------

static void ResetFileState() {
    gDesignStream.fileHandle = nullptr;
    gDesignStream.fileWriting = 0;
    gDesignStream.fileLength = 0;
    gDesignStream.targetPath[0] = '\0';
    gDesignStream.tempPath[0] = '\0';
    gDesignStream.atEnd = 0;
    gDesignStream.writeFailed = 0;
}

int OpenStreamForReading(const char* path) {
    if (gDesignStream.fileHandle) DiscardStreamFile();
    ResetFileState();
    if (!path || !path[0]) return 0;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) {
        CloseHandle(h);
        return 0;
    }
    gDesignStream.fileHandle = h;
    gDesignStream.fileLength = size.QuadPart;
    return 1;
}

int OpenStreamForWriting(const char* path) {
    if (gDesignStream.fileHandle) DiscardStreamFile();
    ResetFileState();
    if (!path || !path[0] || strlen(path) >= sizeof gDesignStream.targetPath) return 0;

    // An existing file that could not be overwritten in place (read-only,
    // held by another program) refuses the write at once,
    // rather than after everything has been written.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return 0;
    HANDLE existing = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        CloseHandle(existing);
    } else {
        DWORD err = GetLastError();
        if (err != ERROR_FILE_NOT_FOUND) return 0;
    }

    // The temporary file lies in the target's folder, so that replacing the
    // target is a rename on the same volume.
    char folder[MAX_PATH];
    strcpy(folder, path);
    char* cut = nullptr;
    for (char* p = folder; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') cut = p;
    if (!cut) strcpy(folder, ".");
    else if (*cut == ':') cut[1] = '\0';
    else if (cut == folder) cut[1] = '\0';
    else *cut = '\0';

    char temp[MAX_PATH];
    if (!GetTempFileNameA(folder, "dsw", 0, temp)) return 0;
    HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp);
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
    if (!CloseHandle(h)) ok = 0;
    if (gDesignStream.fileWriting) {
        if (gDesignStream.writeFailed) ok = 0;
        if (ok && !MoveFileExA(gDesignStream.tempPath, gDesignStream.targetPath,
                               MOVEFILE_REPLACE_EXISTING))
            ok = 0;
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

// ---- memory mode ------------------------------------------------------------

void FreeStreamBuffer() {
    free(gDesignStream.memoryBuffer);
    gDesignStream.memoryBuffer = nullptr;
    gDesignStream.memorySize = 0;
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
    gDesignStream.writeFailed = 1;
}

int32_t WriteStreamBytes(const void* bytes, int32_t n) {
    DesignStream& s = gDesignStream;
    if (n == 0) return 0;
    if (n < 0 || !bytes || s.writeFailed) {
        s.writeFailed = 1;
        return 0;
    }
    if (s.memoryMode) {
        if (s.memoryOffset < 0 || s.memoryOffset > INT32_MAX - n) {
            DropMemoryBuffer();
            return 0;
        }
        int32_t newSize = s.memoryOffset + n;
        uint8_t* block;
        if (!s.memoryBuffer) {
            // A fresh stream starts at 0; an offset beyond the (absent)
            // buffer would write outside the new block.
            if (s.memoryOffset != 0) {
                DropMemoryBuffer();
                return 0;
            }
            block = static_cast<uint8_t*>(calloc(1, (size_t)n));
        } else {
            block = static_cast<uint8_t*>(realloc(s.memoryBuffer, (size_t)newSize));
        }
        if (!block) {
            DropMemoryBuffer();
            return 0;
        }
        s.memoryBuffer = block;
        memcpy(block + s.memoryOffset, bytes, (size_t)n);
        s.memoryOffset = newSize;
        s.memorySize = newSize;
        return n;
    }
    DWORD written = 0;
    if (!s.fileHandle || !WriteFile(s.fileHandle, bytes, (DWORD)n, &written, nullptr) ||
        written != (DWORD)n) {
        s.writeFailed = 1;
        return 0;
    }
    return n;
}

// Refuses a read that would pass the end of the data: nothing is stored, the
// position goes to the end, and the end is recorded for the record loops.
static int32_t RefuseRead() {
    DesignStream& s = gDesignStream;
    s.atEnd = 1;
    if (s.memoryMode) {
        s.memoryOffset = s.memorySize;
    } else if (s.fileHandle) {
        LARGE_INTEGER zero;
        zero.QuadPart = 0;
        SetFilePointerEx(s.fileHandle, zero, nullptr, FILE_END);
    }
    return 0;
}

int32_t ReadStreamBytes(void* bytes, int32_t n) {
    DesignStream& s = gDesignStream;
    if (n == 0) return 0;
    if (n < 0 || !bytes) return RefuseRead();
    if (s.memoryMode) {
        if (!s.memoryBuffer || s.memoryOffset < 0 || s.memoryOffset > s.memorySize ||
            n > s.memorySize - s.memoryOffset)
            return RefuseRead();
        memcpy(bytes, s.memoryBuffer + s.memoryOffset, (size_t)n);
        s.memoryOffset += n;
        return n;
    }
    if (!s.fileHandle || s.fileWriting) return RefuseRead();
    LARGE_INTEGER zero, pos;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(s.fileHandle, zero, &pos, FILE_CURRENT) ||
        pos.QuadPart > s.fileLength || n > s.fileLength - pos.QuadPart)
        return RefuseRead();
    DWORD got = 0;
    if (!ReadFile(s.fileHandle, bytes, (DWORD)n, &got, nullptr) || got != (DWORD)n)
        return RefuseRead();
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

void WriteShortBE(int16_t value) {
    int16_t v = SwapShortBytes(value);
    WriteStreamBytes(&v, 2);
}

void WriteLongBE(int32_t value) {
    int32_t v = SwapLongBytes(value);
    WriteStreamBytes(&v, 4);
}

void WriteFloatBE(float value) {
    // Swapped as its bit pattern: the reversed bytes need not be a valid
    // float, so they never pass through a float variable.
    int32_t u;
    memcpy(&u, &value, sizeof u);
    u = SwapLongBytes(u);
    WriteStreamBytes(&u, 4);
}

void ReadShortBE(int16_t* value) {
    if (!value) return;
    int16_t v;
    if (ReadStreamBytes(&v, 2) == 2) *value = SwapShortBytes(v);
}

void ReadLongBE(int32_t* value) {
    if (!value) return;
    int32_t v;
    if (ReadStreamBytes(&v, 4) == 4) *value = SwapLongBytes(v);
}

void ReadFloatBE(float* value) {
    if (!value) return;
    uint32_t u;
    if (ReadStreamBytes(&u, 4) == 4) *value = SwapFloatBytes(u);
}

int16_t ReadRecordTag() {
    int16_t v;
    if (ReadStreamBytes(&v, 2) != 2) return kStreamEndTag;
    return SwapShortBytes(v);
}

// ---- what the record readers ask of the stream --------------------------------

bool StreamReadFailed()
{
    return gDesignStream.atEnd != 0;
}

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
    LARGE_INTEGER zero, here;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(s.fileHandle, zero, &here, FILE_CURRENT)) return 0;
    return here.QuadPart < s.fileLength ? s.fileLength - here.QuadPart : 0;
}

int SkipStreamBytes(int64_t n)
{
    uint8_t scratch[1024];
    while (n > 0) {
        int32_t chunk = n > (int64_t)sizeof scratch ? (int32_t)sizeof scratch : (int32_t)n;
        if (ReadStreamBytes(scratch, chunk) != chunk) return 0;
        n -= chunk;
    }
    return 1;
}

// ---- file length and position -----------------------------------------------

static int32_t ClampLength(LONGLONG value) {
    if (value < 0) return 0;
    if (value > INT32_MAX) return INT32_MAX;
    return (int32_t)value;
}

int32_t StreamFileLength(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return 0;
    LARGE_INTEGER zero, here, end;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(handle, zero, &here, FILE_CURRENT)) return 0;
    if (!SetFilePointerEx(handle, zero, &end, FILE_END)) return 0;
    SetFilePointerEx(handle, here, nullptr, FILE_BEGIN);
    return ClampLength(end.QuadPart);
}

int32_t StreamFilePosition(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return 0;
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
