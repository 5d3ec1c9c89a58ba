// Provisional forms of the cabinet exchange services that the object record
// calls until the cabinet exchange file is built, and of the topography
// import.
#include "files/files.h"

#include "app/app.h"
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void WriteCabinetHeader(const void* header)
{
    if (!header) return;
    WriteLongBE(kCabinetGroupRecordBytes);
    WriteStreamBytes(header, kCabinetGroupRecordBytes);
}

// Version-10350 decks kept their steps as flags of the deck's sides; a side
// whose step flag (0x02) is set gets a deck-steps object.
void AddDeckStepsFromSegment(DesignObject* deck, ObjectSegment* segment, ObjectSegment* next)
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !segment) return;
    if (!(segment->segmentFlags & kDeckStepsSegmentFlag)) return;
    InsertDeckSteps(deck, segment, next);
}

// The DXF exchanges are not built yet: nothing is exported or imported.
uint8_t gDxfLines2D = 0;
uint8_t gDxfLines3D = 0;

void ExportDxfFile(int16_t, const char*)
{
}

namespace {

// One LINE entity on layer "1" in colour 7, each value on a line of its own
// ending in CR LF; the file handle is the export's, written directly until
// the export writes through the design stream.
void WriteDxfLine(HANDLE file, float x1, float y1, float z1, float x2, float y2, float z2)
{
    if (!file || file == INVALID_HANDLE_VALUE) return;
    char text[512];
    int length = snprintf(text, sizeof text,
                          "0\r\nLINE\r\n8\r\n1\r\n6\r\nCONTINUOUS\r\n62\r\n7\r\n"
                          "10\r\n%0.4f\r\n20\r\n%0.4f\r\n30\r\n%0.4f\r\n"
                          "11\r\n%0.4f\r\n21\r\n%0.4f\r\n31\r\n%0.4f\r\n",
                          (double)x1, (double)-y1, (double)z1, (double)x2, (double)-y2,
                          (double)z2);
    if (length <= 0 || length >= (int)sizeof text) return;
    DWORD written = 0;
    WriteFile(file, text, (DWORD)length, &written, nullptr);
}

}  // namespace

void EmitDxfLine2D(float x1, float y1, float x2, float y2, int16_t mode, HANDLE file)
{
    if (mode != 2) return;
    WriteDxfLine(file, x1, y1, 0.0f, x2, y2, 0.0f);
}

void EmitDxfLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int16_t mode,
                   HANDLE file)
{
    if (mode != 2) return;
    WriteDxfLine(file, x1, y1, z1, x2, y2, z2);
}

void InitDxfBinaryOpenDialog(HWND)
{
}

uint8_t ImportDxfBinaryFile(const char*)
{
    return 0;
}

// The header block of a cabinet group: the stored length (not used) and the
// 158 bytes. A merge that modifies no cabinet puts the new cabinet at the
// design's working elevation. Null when the bytes end early; when memory
// runs out the bytes are passed over so the stream stays in step.
void* ReadCabinetHeader()
{
    int32_t storedLength = 0;
    ReadLongBE(&storedLength);
    uint8_t* header = (uint8_t*)calloc(1, kCabinetGroupRecordBytes);
    if (!header) {
        uint8_t scratch[kCabinetGroupRecordBytes];
        ReadStreamBytes(scratch, kCabinetGroupRecordBytes);
        return nullptr;
    }
    if (ReadStreamBytes(header, kCabinetGroupRecordBytes) != kCabinetGroupRecordBytes) {
        free(header);
        return nullptr;
    }
    const DesignSettings* settings = gCurrentDesign ? gCurrentDesign->settings : nullptr;
    if (gMergeMode && !gCabinetOutForEditing && settings)
        memcpy(header + kCabinetGroupRecordBytes - sizeof(float), &settings->workingElevation,
               sizeof(float));
    return header;
}

// The topography import is not built yet: no topography file is read and
// the design keeps its terrain and topography layer.
uint8_t ImportTopographyFile(const char*)
{
    return 0;
}

// ---- sibling exchange files -----------------------------------------------------

namespace {

// A header and the end tag: the file the sibling program is started on
// exists and is complete, though it carries no objects until the exchange
// formats are built.
uint8_t WriteEmptyExchangeFile(const char* path, int32_t version)
{
    if (!path || !gCurrentDesign || !OpenStreamForWriting(path)) return 0;
    gDesignStream.writeVersion = version;
    WriteDesignFileHeader();
    WriteShortBE(kStreamEndTag);
    if (gDesignStream.writeFailed) {
        DiscardStreamFile();
        return 0;
    }
    return CloseStream() ? 1 : 0;
}

}  // namespace

uint8_t WriteCabinetExchangeFile(const char* path)
{
    return WriteEmptyExchangeFile(path, kDesignVersion10450);
}

// Nothing comes back from the cabinet program until its exchange file is
// read.
uint8_t ReadCabinetExchangeFile(const char*, void** header)
{
    if (header) *header = nullptr;
    return 0;
}

// The estimator finds an empty file until the quantities are written.
bool WriteEstimatorFile(const char* path)
{
    if (!path) return false;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    return CloseHandle(file) != 0;
}
