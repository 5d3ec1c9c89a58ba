// Provisional forms of the copy and paste and the binary DXF import.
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
