// Provisional forms of the copy and paste, the DXF exchanges and the
// topography import.
#include "files/files.h"

#include "app/app.h"
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The estimator finds an empty file until the quantities are written.
bool WriteEstimatorFile(const char* path)
{
    if (!path) return false;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    return CloseHandle(file) != 0;
}
