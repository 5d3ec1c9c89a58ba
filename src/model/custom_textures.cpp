// The custom texture registry: image files of the custom textures folder
// known by codes from 20000 for this run, and their info files.
#include "model/model.h"
#include "ui/ui.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Keeps a doubly linked list of names and codes, appended at the tail and searched from the head,
// so the earliest record wins when two match. Registering looks the name up first and draws on the
// shared code counter only when it is new. The size and black-key queries turn a code into an info
// file path and read that file as a Windows profile, with defaults for absent keys.
CustomTexture* gCustomTextures = nullptr;

const char kCustomTextureFolder[] = "\\Textures\\CustomTextures\\";

namespace {

CustomTexture* LastCustomTexture()
{
    CustomTexture* last = gCustomTextures;
    while (last && last->Next) last = last->Next;
    return last;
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
    // Room for the terminating zero and four spare bytes. If this fails the record is still
    // linked, with a null name that name searches skip.
    record->Name = (char*)malloc(length + 5);
    if (record->Name) memcpy(record->Name, name, length + 1);
    CustomTexture* last = LastCustomTexture();
    record->Prev = last;
    if (last) last->Next = record;
    else gCustomTextures = record;
}

// Ignores case; 0 means not found, which is why registering treats any other value as a known
// code.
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
    // These early returns leave the buffer untouched, so the callers here start with an empty
    // string and test its first character.
    if (code < 20000 || !path || !size || !gAppDirectory) return;
    const char* name = GetCustomTextureName(code);
    const int n = snprintf(path, size, "%s%s%s", gAppDirectory, kCustomTextureFolder,
                           name ? name : "");
    if (n < 0 || (size_t)n >= size) {
        // A cut path would name another file.
        path[0] = 0;
        return;
    }
    // Overwrites the last three characters in place, so "oak.bmp" becomes "oak.TTI" and the length
    // checked above still holds.
    if (name && n >= 3) memcpy(path + n - 3, "TTI", 3);
}

void GetCustomTextureSize(int32_t code, int32_t* width, int32_t* height)
{
    code = ResolvePaletteCode(code);
    // Below 20000 the outputs keep the caller's values; from there on they are at least set to 100
    // by 100.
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
    // Codes below 20000 count as keyed without any file being read.
    if (code < 20000) return true;
    char path[MAX_PATH] = "";
    BuildCustomTextureInfoPath(code, path, sizeof path);
    if (!path[0]) return false;
    ResolveContentPath(path, sizeof path);
    return GetPrivateProfileIntA("Opacity", "Alpha", 0, path) != 0;
}

