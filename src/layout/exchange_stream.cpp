// The exchange file's little-endian values on the design stream, the
// bounds every reader checks against the bytes left, the header and the
// hand-over messages it names.
#include "layout/layout.h"
#include "files/files.h"
#include "model/model.h"
#include "model/records.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t gExchangeNumber = 0;
int32_t gExchangeVersion = 0;
int16_t gExchangeHeaderWord = 0;
UINT gMsgHubRequestClose = 0;
UINT gMsgPlugInClosingUpdate = 0;
UINT gMsgPlugInClosingNoUpdate = 0;
UINT gMsgPlugInNotifyOpen = 0;
char gPrivate3DPicturePath[kPrivatePicturePathSize];
char gPrivatePlanPicturePath[kPrivatePicturePathSize];
char gPrivateImagePicturePath[kPrivatePicturePathSize];
char gPrivateBitmapPicturePath[kPrivatePicturePathSize];

namespace {

// Set when a reader met something it cannot read past: a count or length
// beyond the bytes left, elements nested too deep. A value cut short by the
// end of the data shows in the stream's atEnd.
uint8_t gExchangeDamage = 0;

// The version the readers follow: the stream's read version.
int32_t ReadingVersion()
{
    return gDesignStream.readVersion;
}

}  // namespace

bool IsExchangeVersion(int32_t version)
{
    return version == kExchangeVersion5000 || version == kExchangeVersion7500
        || version == kExchangeVersion8000 || version == kExchangeVersion9000
        || version == kExchangeVersion10000;
}

// ---- values -------------------------------------------------------------------

void* ReadCabinetHeaderLE()
{
    void* header = calloc(1, kExchangeCabinetHeaderBytes);
    if (!header) return nullptr;
    ReadLongLE(nullptr);
    if (ReadStreamBytes(header, kExchangeCabinetHeaderBytes) != kExchangeCabinetHeaderBytes) {
        free(header);
        return nullptr;
    }
    return header;
}

void WriteCabinetHeaderLE(const void* header)
{
    if (!header) return;
    WriteLongLE(kExchangeCabinetHeaderBytes);
    WriteStreamBytes(header, kExchangeCabinetHeaderBytes);
}

// ---- bounds -------------------------------------------------------------------

// The file is read once into memory and parsed there: values are read a
// few bytes at a time, and each read of the open file is a call into the
// system. The stream's own memory buffer (the copy buffer) is held aside
// meanwhile.
namespace {

struct HeldMemory {
    uint8_t* buffer;
    int32_t size;
    int32_t offset;
    uint8_t mode;
};
HeldMemory gHeldMemory;
bool gExchangeInMemory = false;

// Files beyond this are not exchange files of a house design.
const int64_t kLargestExchangeFile = 512ll * 1024 * 1024;

// Makes the block (owned from now on, `length` bytes) the data the
// exchange readers read.
void InstallExchangeBytes(uint8_t* bytes, int32_t length)
{
    gHeldMemory = { gDesignStream.memoryBuffer, gDesignStream.memorySize,
                    gDesignStream.memoryOffset, gDesignStream.memoryMode };
    gDesignStream.memoryBuffer = bytes;
    gDesignStream.memorySize = length;
    gDesignStream.memoryOffset = 0;
    gDesignStream.memoryMode = 1;
    gDesignStream.atEnd = 0;
    // What the stream reports comes from these bytes alone.
    gDesignStream.readVersion = 0;
    gDesignStream.headerWord = 0;
    gExchangeInMemory = true;
}

}  // namespace

int OpenExchangeForReading(const char* path)
{
    if (gExchangeInMemory) CloseExchangeReading();
    if (!OpenStreamForReading(path)) return 0;
    int64_t length = gDesignStream.fileLength;
    // One byte more than the file, so that an empty file has a block too.
    uint8_t* bytes = length <= kLargestExchangeFile ? (uint8_t*)malloc((size_t)length + 1)
                                                     : nullptr;
    DWORD got = 0;
    bool ok = bytes
        && (length == 0
            || (ReadFile(gDesignStream.fileHandle, bytes, (DWORD)length, &got, nullptr)
                && got == (DWORD)length));
    DiscardStreamFile();
    if (!ok) {
        free(bytes);
        return 0;
    }
    InstallExchangeBytes(bytes, (int32_t)length);
    return 1;
}

int OpenExchangeFromMemory(const void* bytes, int32_t length)
{
    if (gExchangeInMemory) CloseExchangeReading();
    if (length < 0 || (length > 0 && !bytes)) return 0;
    uint8_t* copy = (uint8_t*)malloc((size_t)length + 1);
    if (!copy) return 0;
    if (length > 0) memcpy(copy, bytes, (size_t)length);
    InstallExchangeBytes(copy, length);
    return 1;
}

void CloseExchangeReading()
{
    if (!gExchangeInMemory) return;
    free(gDesignStream.memoryBuffer);
    gDesignStream.memoryBuffer = gHeldMemory.buffer;
    gDesignStream.memorySize = gHeldMemory.size;
    gDesignStream.memoryOffset = gHeldMemory.offset;
    gDesignStream.memoryMode = gHeldMemory.mode;
    gDesignStream.atEnd = 0;
    gExchangeInMemory = false;
}

int64_t ExchangeBytesLeft()
{
    if (!gExchangeInMemory || gDesignStream.atEnd) return 0;
    int64_t left = (int64_t)gDesignStream.memorySize - gDesignStream.memoryOffset;
    return left > 0 ? left : 0;
}

int64_t ExchangePosition()
{
    return gExchangeInMemory ? gDesignStream.memoryOffset : 0;
}

int SeekExchange(int64_t position)
{
    if (!gExchangeInMemory || position < 0 || position > gDesignStream.memorySize) return 0;
    gDesignStream.memoryOffset = (int32_t)position;
    gDesignStream.atEnd = 0;
    return 1;
}

void ResetExchangeDamage()
{
    gExchangeDamage = 0;
}

void MarkExchangeDamaged()
{
    gExchangeDamage = 1;
}

bool ExchangeDamaged()
{
    return gExchangeDamage || gDesignStream.atEnd;
}

bool ExchangeFits(int64_t count, int64_t bytesEach)
{
    if (count < 0 || bytesEach <= 0 || count > ExchangeBytesLeft() / bytesEach) {
        MarkExchangeDamaged();
        return false;
    }
    return true;
}

int SkipExchangeBytes(int64_t n)
{
    if (n <= 0) return 1;
    if (!ExchangeFits(n, 1)) return 0;
    return SeekExchange(ExchangePosition() + n);
}

namespace {

// The longest tangent a curve of a design has, per axis: a half circle
// across the whole coordinate space (radius 32000) has tangents of about
// its radius times pi.
const float kLongestTangent = 4.0f * kEmptyBoxValue;

bool WithinRange(float value, float limit)
{
    return value >= -limit && value <= limit;   // false for NaN
}

}  // namespace

bool IsDesignCoordinate(float value)
{
    return WithinRange(value, kEmptyBoxValue);
}

bool IsSoundSegmentPlace(const float* inTangent, const float* point, const float* outTangent)
{
    for (int i = 0; i < 3; i++) {
        if (!IsDesignCoordinate(point[i])) return false;
        if (!WithinRange(inTangent[i], kLongestTangent)) return false;
        if (!WithinRange(outTangent[i], kLongestTangent)) return false;
    }
    return true;
}

bool IsSoundLotRect(const float* lot)
{
    for (int i = 0; i < 4; i++)
        if (!IsDesignCoordinate(lot[i])) return false;
    return true;
}

bool IsSoundLayoutBox(const LayoutBox* box)
{
    if (!box) return false;
    for (float v : box->rect)
        if (!IsDesignCoordinate(v)) return false;
    if (!IsDesignCoordinate(box->viewCameraX) || !IsDesignCoordinate(box->viewCameraZ))
        return false;
    const float values[] = { box->frameWidth,   box->viewHeading,     box->viewPitch,
                             box->viewOrbitHeading, box->viewLightValue, box->viewBrightness,
                             box->viewOtherZoom, box->viewEyeHeight,   box->viewOrbitDistance };
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

int ReadCountedTextInto(char* field, size_t size)
{
    int32_t n = 0;
    ReadLongLE(&n);
    if (ExchangeDamaged()) return 0;
    if (n <= 0) return 1;
    if (!ExchangeFits(n, 1)) return 0;
    int32_t kept = (size_t)n < size ? n : (int32_t)size - 1;
    if (ReadStreamBytes(field, kept) != kept) return 0;
    field[kept] = '\0';
    return SkipExchangeBytes((int64_t)n - kept);
}

char* ReadCountedTextCopy(int32_t* length)
{
    int32_t n = 0;
    ReadLongLE(&n);
    if (length) *length = n > 0 ? n : 0;
    if (ExchangeDamaged() || n <= 0 || !ExchangeFits(n, 1)) return nullptr;
    char* text = (char*)malloc((size_t)n + 1);
    if (!text) {
        // Out of memory: the text is passed over so that the rest stays
        // in step.
        SkipExchangeBytes(n);
        return nullptr;
    }
    if (ReadStreamBytes(text, n) != n) {
        free(text);
        return nullptr;
    }
    text[n] = '\0';
    return text;
}

int32_t ReadExchangeMaterial()
{
    if (ReadingVersion() >= kExchangeVersion8000) return ReadMaterialCodeLE();
    int32_t code = 0;
    ReadLongLE(&code);
    return KeptMaterialNumber(code);
}

void ReadExchangeFont(LOGFONTA* font)
{
    LOGFONTA read;
    if (ReadStreamBytes(&read, sizeof read) != (int32_t)sizeof read) return;
    read.lfFaceName[LF_FACESIZE - 1] = '\0';
    *font = read;
}

// ---- header and messages --------------------------------------------------------

namespace {

UINT RegisterNumberedMessage(const char* prefix, const char* number)
{
    char name[96];
    snprintf(name, sizeof(name), "%s%s", prefix, number);
    return RegisterWindowMessageA(name);
}

// The longest host folder taken: the private picture paths built from it
// must fit their 512 bytes.
const int32_t kLongestHostDirectory = 400;

// An absolute path (a drive and a backslash, or a UNC path) naming a folder
// that exists.
bool IsUsableHostDirectory(const char* path)
{
    size_t length = strlen(path);
    bool drive = length >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z')
        && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    bool unc = length >= 3 && path[0] == '\\' && path[1] == '\\';
    if (!drive && !unc) return false;
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void RegisterHandOverMessages(int32_t number)
{
    char text[16];
    snprintf(text, sizeof(text), "%ld", (long)number);
    gExchangeNumber = number;
    gMsgHubRequestClose = RegisterNumberedMessage("HUB REQUEST CLOSE #", text);
    gMsgPlugInClosingUpdate = RegisterNumberedMessage("PLUGIN NOTIFY CLOSING UPDATE #", text);
    gMsgPlugInClosingNoUpdate = RegisterNumberedMessage("PLUGIN NOTIFY CLOSING NO UPDATE #", text);
    gMsgPlugInNotifyOpen = RegisterNumberedMessage("PLUGIN NOTIFY OPEN #", text);
}

void BuildPrivatePicturePaths()
{
    struct Picture {
        char* path;
        const char* file;
    } pictures[] = {
        { gPrivate3DPicturePath, "RFM.tph" },
        { gPrivatePlanPicturePath, "TLH1.tph" },
        { gPrivateImagePicturePath, "TLH2.tph" },
        { gPrivateBitmapPicturePath, "TLH3.tph" },
    };
    for (Picture& p : pictures) {
        int n = snprintf(p.path, kPrivatePicturePathSize, "%s\\Plugins\\Sheetwright\\Private\\%s",
                         gAppDirectory ? gAppDirectory : "", p.file);
        if (!gAppDirectory || n < 0 || n >= kPrivatePicturePathSize) p.path[0] = '\0';
    }
}

void ReadHostExchangeHeader(HostExchangeHeader* header)
{
    memset(header, 0, sizeof *header);
    ReadLongLE(&header->number);
    ReadLongLE(&header->version);
    ReadShortLE(&header->headerWord);
    int32_t n = 0;
    ReadLongLE(&n);
    // A write-back has no texts: the floors section's end and the objects
    // section's start follow its header word, and read as a length they
    // name far more bytes than such a file holds.
    const int32_t writeBackTags = (int32_t)((uint32_t)kExchangeTagObjects << 16
                                            | (uint16_t)kExchangeTagFloorsEnd);
    if (header->number == kExchangeWriteBackMark && n == writeBackTags && n > ExchangeBytesLeft()) {
        header->writtenBack = true;
        return;
    }
    if (n > 0 && ExchangeFits(n, 1)) {
        char* directory = (char*)calloc((size_t)n + 5, 1);
        if (!directory) {
            SkipExchangeBytes(n);
        } else if (ReadStreamBytes(directory, n) != n) {
            free(directory);
        } else if (n > kLongestHostDirectory || !IsUsableHostDirectory(directory)) {
            // Every later program start and content path is built from the
            // folder: one that cannot be a folder of the host is not taken.
            free(directory);
        } else {
            header->hostDirectory = directory;
        }
    }
    header->complete = !ExchangeDamaged();
    // The second text has no use here; it is passed over whatever its length.
    n = 0;
    ReadLongLE(&n);
    if (n > 0) SkipExchangeBytes(n);
}
