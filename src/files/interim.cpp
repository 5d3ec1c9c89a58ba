// Provisional forms of the copy and paste, the binary DXF import and the
// estimator file.
#include "files/files.h"

#include "app/app.h"
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The binary DXF import is not built yet: nothing is imported.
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
