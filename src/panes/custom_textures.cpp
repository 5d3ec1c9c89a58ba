// The custom texture registry (image files of the custom textures folder
// known by codes from 20000 for this run), MaterialCode values in the design
// stream and the host exchange file, and the file locations of texture
// images with their fallbacks.
#include "panes/panes.h"

#include "files/files.h"
#include "layout/layout.h"
#include "model/ui_services.h"
#include "view3d/view3d.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t gNextCustomTextureId = 20000;
CustomTexture* gCustomTextures = nullptr;

namespace {

const char kCustomTextureFolder[] = "\\Textures\\CustomTextures\\";

CustomTexture* LastCustomTexture()
{
    CustomTexture* last = gCustomTextures;
    while (last && last->Next) last = last->Next;
    return last;
}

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

// ---- registry ------------------------------------------------------------------

void AppendCustomTexture(int32_t code, const char* name)
{
    if (!name) return;
    code = ResolvePaletteCode(code);
    CustomTexture* record = (CustomTexture*)calloc(1, sizeof(CustomTexture));
    if (!record) return;
    const size_t length = strlen(name);
    record->Id = code;
    record->Name = (char*)malloc(length + 5);
    if (record->Name) memcpy(record->Name, name, length + 1);
    CustomTexture* last = LastCustomTexture();
    record->Prev = last;
    if (last) last->Next = record;
    else gCustomTextures = record;
}

int32_t FindCustomTextureId(const char* name)
{
    if (!name) return 0;
    for (const CustomTexture* record = gCustomTextures; record; record = record->Next)
        if (record->Name && lstrcmpiA(record->Name, name) == 0) return record->Id;
    return 0;
}

int32_t RegisterCustomTexture(const char* name)
{
    if (!name) return 0;
    const int32_t known = FindCustomTextureId(name);
    if (known) return known;
    const int32_t code = gNextCustomTextureId;
    AppendCustomTexture(code, name);
    gNextCustomTextureId++;
    return code;
}

const char* GetCustomTextureName(int32_t code)
{
    code = ResolvePaletteCode(code);
    for (const CustomTexture* record = gCustomTextures; record; record = record->Next)
        if (record->Id == code) return record->Name;
    return nullptr;
}

// ---- info file lookups -------------------------------------------------------------

void BuildCustomTextureInfoPath(int32_t code, char* path, size_t size)
{
    if (code < 20000 || !path || !size || !gAppDirectory) return;
    const char* name = GetCustomTextureName(code);
    const int n = snprintf(path, size, "%s%s%s", gAppDirectory, kCustomTextureFolder,
                           name ? name : "");
    if (n < 0 || (size_t)n >= size) {
        // A cut path would name another file.
        path[0] = 0;
        return;
    }
    if (name && n >= 3) memcpy(path + n - 3, "TTI", 3);
}

void GetCustomTextureSize(int32_t code, int32_t* width, int32_t* height)
{
    code = ResolvePaletteCode(code);
    if (code < 20000 || !width || !height) return;
    *width = 100;
    *height = 100;
    char path[MAX_PATH] = "";
    BuildCustomTextureInfoPath(code, path, sizeof path);
    if (!path[0]) return;
    ResolveContentPath(path, sizeof path);
    *width = (int32_t)GetPrivateProfileIntA("Size", "Width", 100, path);
    *height = (int32_t)GetPrivateProfileIntA("Size", "Height", 100, path);
}

bool IsTextureBlackKeyed(int32_t code)
{
    code = ResolvePaletteCode(code);
    if (code < 20000) return true;
    char path[MAX_PATH] = "";
    BuildCustomTextureInfoPath(code, path, sizeof path);
    if (!path[0]) return false;
    ResolveContentPath(path, sizeof path);
    return GetPrivateProfileIntA("Opacity", "Alpha", 0, path) != 0;
}

// ---- MaterialCode in files ------------------------------------------------------------

int32_t KeptMaterialNumber(int32_t code)
{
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

// ---- file locations -------------------------------------------------------------------

const char* GetFileNamePart(const char* path)
{
    if (!path || !path[0]) return nullptr;
    const char* slash = strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

uint8_t CanOpenFile(const char* path)
{
    if (!path || !path[0]) return 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(file);
    return 1;
}

namespace {

// The program folder's "\Content\" + the file name part of the path; false
// without a name or when it does not fit.
bool ContentPath(const char* path, char* out, size_t size)
{
    const char* name = GetFileNamePart(path);
    if (!name || !name[0] || !gAppDirectory) return false;
    const int n = snprintf(out, size, "%s\\Content\\%s", gAppDirectory, name);
    return n > 0 && (size_t)n < size;
}

}  // namespace

void ResolveContentPath(char* path, size_t size)
{
    if (!path || !size || CanOpenFile(path)) return;
    char fallback[MAX_PATH];
    if (!ContentPath(path, fallback, sizeof fallback)) return;
    if (strlen(fallback) >= size || !CanOpenFile(fallback)) return;
    strcpy(path, fallback);
}

RgbImage* LoadTextureImageWithFallback(const char* path)
{
    if (!path) return nullptr;
    if (CanOpenFile(path)) return LoadDibImage(path);
    char chosen[MAX_PATH];
    if (!ContentPath(path, chosen, sizeof chosen)) return nullptr;
    if (CanOpenFile(chosen)) return LoadDibImage(chosen);
    const int n = snprintf(chosen, sizeof chosen, "%s%sNA.TTX", gAppDirectory, kCustomTextureFolder);
    if (n < 0 || (size_t)n >= sizeof chosen) return nullptr;
    return LoadDibImage(chosen);
}
