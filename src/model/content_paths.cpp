// Where the program finds a content file: the path given, or else the file
// of that name in the program folder's "\Content\" folder.
#include "model/model.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>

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

bool ContentPath(const char* path, char* out, size_t size)
{
    const char* name = GetFileNamePart(path);
    if (!name || !name[0] || !gAppDirectory) return false;
    const int n = snprintf(out, size, "%s\\Content\\%s", gAppDirectory, name);
    return n > 0 && (size_t)n < size;
}

void ResolveContentPath(char* path, size_t size)
{
    if (!path || !size || CanOpenFile(path)) return;
    char fallback[MAX_PATH];
    if (!ContentPath(path, fallback, sizeof fallback)) return;
    if (strlen(fallback) >= size || !CanOpenFile(fallback)) return;
    strcpy(path, fallback);
}
