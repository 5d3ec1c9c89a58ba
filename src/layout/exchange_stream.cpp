// The exchange file's little-endian values on the design stream, the
// bounds every reader checks against the bytes left, the header and the
// hand-over messages it names.
#include "layout/layout.h"
#include "files/files.h"
#include "app/app.h"
#include "panes/panes.h"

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

int64_t ExchangeBytesLeft()
{
    HANDLE file = gDesignStream.fileHandle;
    if (!file || gDesignStream.atEnd) return 0;
    LARGE_INTEGER zero, here;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(file, zero, &here, FILE_CURRENT)) return 0;
    int64_t left = gDesignStream.fileLength - here.QuadPart;
    return left > 0 ? left : 0;
}

int64_t ExchangePosition()
{
    HANDLE file = gDesignStream.fileHandle;
    LARGE_INTEGER zero, here;
    zero.QuadPart = 0;
    if (!file || !SetFilePointerEx(file, zero, &here, FILE_CURRENT)) return 0;
    return here.QuadPart;
}

int SeekExchange(int64_t position)
{
    HANDLE file = gDesignStream.fileHandle;
    if (!file || position < 0 || position > gDesignStream.fileLength) return 0;
    LARGE_INTEGER to;
    to.QuadPart = position;
    if (!SetFilePointerEx(file, to, nullptr, FILE_BEGIN)) return 0;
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
    return code;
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
    // The second text has no use here; it is passed over whatever its length.
    n = 0;
    ReadLongLE(&n);
    if (n > 0) SkipExchangeBytes(n);
    header->complete = !ExchangeDamaged();
}
