// MaterialCode values in the design stream and the host exchange file: a
// custom texture travels as the name it is registered under.
#include "files/files.h"
#include "files/record_io.h"

#include "model/model.h"

#include <windows.h>

#include <cstring>

namespace {

// A name read from a file becomes a file name inside the custom textures
// folder: one that could reach another folder or drive is refused.
bool IsPlainFileName(const char* name)
{
    if (!name[0]) return false;
    if (strpbrk(name, "\\/:")) return false;
    return strstr(name, "..") == nullptr;
}

// The name of n bytes that follows the -1 of a custom texture code. Its
// bytes are always consumed so that the records after it stay in step; a
// length beyond the data left gives up the rest of the stream. Code 0 for
// a name that cannot be used.
int32_t ReadCustomTextureName(int32_t n)
{
    if (n <= 0) return 0;
    if ((int64_t)n > StreamBytesLeft()) return AbandonStream();
    char name[MAX_PATH];
    if ((size_t)n >= sizeof name) {
        // No file name in the folder is that long.
        SkipStreamBytes(n);
        return 0;
    }
    if (ReadStreamBytes(name, n) != n) return 0;
    name[n] = '\0';
    if (!IsPlainFileName(name)) return 0;
    return RegisterCustomTexture(name);
}

}  // namespace

int32_t KeptMaterialNumber(int32_t code)
{
    if (code == record_io::kCustomTextureMarker) return 0;
    return code >= 20000 && code >= gNextCustomTextureId ? 0 : code;
}

void WriteMaterialCode(int32_t code)
{
    if (code < 20000) {
        WriteLongBE(code);
        return;
    }
    const char* name = GetCustomTextureName(code);
    const int32_t length = name ? (int32_t)strlen(name) : 0;
    WriteLongBE(-1);
    WriteLongBE(length);
    if (length > 0) WriteStreamBytes(name, length);
}

int32_t ReadMaterialCode()
{
    int32_t code = 0;
    ReadLongBE(&code);
    if (code != -1) return KeptMaterialNumber(code);
    int32_t length = 0;
    ReadLongBE(&length);
    return ReadCustomTextureName(length);
}

void WriteMaterialCodeLE(int32_t code)
{
    if (code < 20000) {
        WriteLongLE(code);
        return;
    }
    const char* name = GetCustomTextureName(code);
    const int32_t length = name ? (int32_t)strlen(name) : 0;
    WriteLongLE(-1);
    WriteLongLE(length);
    if (length > 0) WriteStreamBytes(name, length);
}

int32_t ReadMaterialCodeLE()
{
    int32_t code = 0;
    ReadLongLE(&code);
    if (code != -1) return code;
    int32_t length = 0;
    ReadLongLE(&length);
    return ReadCustomTextureName(length);
}
