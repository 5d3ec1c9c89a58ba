// The DXF export: a fixed header, one LINE entity for every line that the
// plan drawing draws while the export is armed, and a fixed trailer, all
// through the design stream so that a failed write never replaces a file.
#include "files/files.h"

#include "ui/ui.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "plan/plan.h"

#include <cstdio>

namespace {

const int16_t kExportDxf = 2;
const char kHeaderResourceType[] = "HDRS";
const char kTrailerResourceType[] = "TLRS";
const char kResourceName[] = "#1";

const char kSaveError[] =
    "An error was encountered while attempting to save this file.  Make sure this file's "
    "attributes are not set to Read Only, and that the file location is not located on a Read "
    "Only device.";

bool IsLineTarget(int16_t mode, HANDLE file)
{
    return mode == kExportDxf && file && file != INVALID_HANDLE_VALUE;
}

// The export's own file is the stream's, whose writes are checked and
// replace the target only when all were stored; a drawer handed another
// open file gets its lines written to it directly.
void WriteLineText(HANDLE file, const char* text, int length)
{
    if (file == gDesignStream.fileHandle) {
        WriteStreamBytes(text, length);
        return;
    }
    DWORD written = 0;
    WriteFile(file, text, (DWORD)length, &written, nullptr);
}

// One LINE entity on layer "1" in colour 7; y is negated because window y
// grows downwards and DXF y upwards.
void WriteDxfLine(HANDLE file, float x1, float y1, const char* z1, float x2, float y2,
                  const char* z2)
{
    char text[512];
    int length = snprintf(text, sizeof text,
                          "0\r\nLINE\r\n8\r\n1\r\n6\r\nCONTINUOUS\r\n62\r\n7\r\n"
                          "10\r\n%0.4f\r\n20\r\n%0.4f\r\n30\r\n%s\r\n"
                          "11\r\n%0.4f\r\n21\r\n%0.4f\r\n31\r\n%s\r\n",
                          (double)x1, (double)-y1, z1, (double)x2, (double)-y2, z2);
    if (length <= 0 || length >= (int)sizeof text) {
        // A coordinate too large to print: the file would lack a line.
        if (file == gDesignStream.fileHandle) gDesignStream.writeFailed = 1;
        return;
    }
    WriteLineText(file, text, length);
}

void WriteCustomResource(const char* type)
{
    HGLOBAL handle = nullptr;
    DWORD size = 0;
    const void* bytes = LoadCustomResource(type, kResourceName, &handle, &size);
    if (bytes && size > 0) WriteStreamBytes(bytes, (int32_t)size);
    FreeCustomResource(handle);
}

// Segments of kinds 2 and 4 are not points of the outline.
bool IsOutlinePoint(const ObjectSegment* s)
{
    return s->kind != 2 && s->kind != 4;
}

ObjectSegment* NextOutlinePoint(ObjectSegment* s)
{
    for (s = s ? s->next : nullptr; s && !IsOutlinePoint(s); s = s->next) {}
    return s;
}

void EmitEdge(ObjectSegment* from, ObjectSegment* to, int steps)
{
    bool straight = from->outTangent[0] == 0.0f && from->outTangent[1] == 0.0f
        && to->inTangent[0] == 0.0f && to->inTangent[1] == 0.0f;
    if (straight) {
        EmitDxfLine2D(from->point[0], from->point[1], to->point[0], to->point[1], gExportMode,
                      gExportFile);
        return;
    }
    float x0 = from->point[0], y0 = from->point[1];
    for (int i = 1; i <= steps; i++) {
        float x, y;
        EvaluateCurvedSegment(from, to, (float)i / (float)steps, &x, &y, nullptr);
        EmitDxfLine2D(x0, y0, x, y, gExportMode, gExportFile);
        x0 = x;
        y0 = y;
    }
}

void EmitObjectLines(DesignObject* object)
{
    const int steps = CurveStepCount();
    for (; object; object = object->next) {
        if (object->kind >= kKindFirstDimension && object->kind <= kKindLastDimension) continue;
        ObjectSegment* first = object->firstSegment;
        if (first && !IsOutlinePoint(first)) first = NextOutlinePoint(first);
        ObjectSegment* last = first;
        for (ObjectSegment* s = first; s;) {
            ObjectSegment* next = NextOutlinePoint(s);
            if (next) EmitEdge(s, next, steps);
            last = s;
            s = next;
        }
        if (object->closed && first && last != first) EmitEdge(last, first, steps);
        EmitObjectLines(object->firstChild);
    }
}

}  // namespace

const void* LoadCustomResource(const char* type, const char* name, HGLOBAL* handle, DWORD* size)
{
    if (handle) *handle = nullptr;
    if (size) *size = 0;
    HMODULE module = gResourceInstance ? gResourceInstance : GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, type);
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return nullptr;
    const void* bytes = LockResource(loaded);
    if (!bytes) return nullptr;
    if (handle) *handle = loaded;
    if (size) *size = SizeofResource(module, found);
    return bytes;
}

void FreeCustomResource(HGLOBAL handle)
{
    // Resources of a loaded module stay mapped with it; there is nothing to
    // unlock or free on 32- and 64-bit Windows.
    (void)handle;
}

void WriteDxfHeader()
{
    WriteCustomResource(kHeaderResourceType);
}

void WriteDxfTrailer()
{
    WriteCustomResource(kTrailerResourceType);
}

void WriteDxfHeaderIfDxf(int16_t mode)
{
    if (mode == kExportDxf) WriteDxfHeader();
}

void WriteDxfTrailerIfDxf(int16_t mode)
{
    if (mode == kExportDxf) WriteDxfTrailer();
}

void EmitDxfLine2D(float x1, float y1, float x2, float y2, int16_t mode, HANDLE file)
{
    if (!IsLineTarget(mode, file)) return;
    WriteDxfLine(file, x1, y1, "0.0000", x2, y2, "0.0000");
}

void EmitDxfLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int16_t mode,
                   HANDLE file)
{
    if (!IsLineTarget(mode, file)) return;
    char depth1[64], depth2[64];
    int n1 = snprintf(depth1, sizeof depth1, "%0.4f", (double)z1);
    int n2 = snprintf(depth2, sizeof depth2, "%0.4f", (double)z2);
    if (n1 <= 0 || n1 >= (int)sizeof depth1 || n2 <= 0 || n2 >= (int)sizeof depth2) {
        if (file == gDesignStream.fileHandle) gDesignStream.writeFailed = 1;
        return;
    }
    WriteDxfLine(file, x1, y1, depth1, x2, y2, depth2);
}

void EmitFloorsAsLines()
{
    if (!gCurrentDesign) return;
    for (FloorLayer* floor = gCurrentDesign->firstLayer; floor; floor = floor->next)
        if (floor->shown) EmitObjectLines(floor->firstObject);
}

uint8_t ExportDxfFile(int16_t mode, const char* path)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !path) return 0;
    // The user is told which file could not be made and why, rather than
    // given a beep alone.
    if (!OpenStreamForWriting(path)) {
        ShowFileSaveError(kSaveError, path);
        return 0;
    }
    if (design->firstLayer) {
        WriteDxfHeaderIfDxf(mode);
        if (gPlanWindow) {
            HDC dc = GetDC(gPlanWindow);
            if (dc) {
                gExportMode = mode;
                gExportFile = gDesignStream.fileHandle;
                RECT clip = { 0, 0, 100, 100 };
                DrawAllFloors(dc, design->firstLayer, &clip, kDrawAll, nullptr);
                gExportMode = 0;
                gExportFile = nullptr;
                ReleaseDC(gPlanWindow, dc);
            }
        }
        WriteDxfTrailerIfDxf(mode);
    }
    if (!CloseStream()) {
        ShowFileSaveError(kSaveError, path);
        return 0;
    }
    return 1;
}
