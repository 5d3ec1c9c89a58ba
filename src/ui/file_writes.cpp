// Writing a file in place of another: the new file goes to a temporary file
// beside its target and takes the target's place once it is whole.
#include "ui/ui.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The prefix of the temporary files written beside their targets.
const char kTempPrefix[] = "~sw";

// The folder part of a path, for files beside it: "." when the path names
// no folder, the drive ("C:") for a file in a drive's root.
bool FolderOfPath(const char* path, char* folder, size_t size)
{
    const char* cut = nullptr;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') cut = p;
    if (!cut) {
        if (size < 2) return false;
        strcpy(folder, ".");
        return true;
    }
    size_t length = (size_t)(cut - path) + (*cut == ':' || cut == path ? 1 : 0);
    if (length + 1 > size) return false;
    memcpy(folder, path, length);
    folder[length] = '\0';
    return true;
}

// A name GetTempFileName gives with our prefix: the prefix, one to four hex
// digits, ".tmp".
bool IsOwnTempName(const char* name)
{
    const size_t prefix = sizeof kTempPrefix - 1;
    if (_strnicmp(name, kTempPrefix, prefix) != 0) return false;
    size_t digits = 0;
    while (isxdigit((unsigned char)name[prefix + digits])) digits++;
    return digits >= 1 && digits <= 4 && _stricmp(name + prefix + digits, ".tmp") == 0;
}

// Temporary files that an earlier run left when it ended in the middle of a
// write; a file that another write holds open cannot be deleted and stays.
void RemoveLeftoverTempFiles(const char* folder)
{
    char pattern[MAX_PATH + 16];
    int n = snprintf(pattern, sizeof pattern, "%s\\%s*.tmp", folder, kTempPrefix);
    if (n <= 0 || (size_t)n >= sizeof pattern) return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsOwnTempName(found.cFileName))
            continue;
        char path[MAX_PATH + 16];
        n = snprintf(path, sizeof path, "%s\\%s", folder, found.cFileName);
        if (n > 0 && (size_t)n < sizeof path) DeleteFileA(path);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The folder whose leftovers this run has removed last. Leftovers come from
// runs that ended in the middle of a write, so one look at a folder in a run
// finds them all; a program that saves into the same folder again and again
// (the hand-over file, a layout saved while it is worked on) does not search
// the folder at every save.
char gLastSweptFolder[MAX_PATH] = "";

void RemoveLeftoverTempFilesOnce(const char* folder)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(folder, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) {
        RemoveLeftoverTempFiles(folder);
        return;
    }
    if (_stricmp(full, gLastSweptFolder) == 0) return;
    RemoveLeftoverTempFiles(folder);
    memcpy(gLastSweptFolder, full, (size_t)n + 1);
}

// The number of the next temporary file's name, 1 to 0xFFFF; started from
// the clock and the process, as GetTempFileName starts from the clock.
unsigned gNextTempNumber = 0;

unsigned TakeTempNumber()
{
    if (gNextTempNumber == 0)
        gNextTempNumber = (GetTickCount() ^ (GetCurrentProcessId() << 4)) & 0xFFFF;
    if (gNextTempNumber == 0) gNextTempNumber = 1;
    unsigned number = gNextTempNumber;
    gNextTempNumber = number == 0xFFFF ? 1 : number + 1;
    return number;
}

}  // namespace

HANDLE CreateFileBeside(const char* target, char* temp, DWORD* error)
{
    DWORD ignored = 0;
    if (!error) error = &ignored;
    *error = 0;
    temp[0] = '\0';
    char folder[MAX_PATH];
    if (!target || !target[0] || !FolderOfPath(target, folder, sizeof folder)) {
        *error = ERROR_INVALID_NAME;
        return nullptr;
    }
    RemoveLeftoverTempFilesOnce(folder);
    // A name of the form GetTempFileName gives, made and opened in one
    // request: the file is created only when no file has the name, so a
    // name in use (another write's, or a file that only looks like one)
    // is passed over and never opened.
    for (unsigned tries = 0; tries < 0xFFFF; tries++) {
        int n = snprintf(temp, MAX_PATH, "%s\\%s%x.tmp", folder, kTempPrefix, TakeTempNumber());
        if (n <= 0 || n >= MAX_PATH) {
            *error = ERROR_FILENAME_EXCED_RANGE;
            break;
        }
        HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        *error = GetLastError();
        if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS
            && *error != ERROR_SHARING_VIOLATION)
            break;
    }
    if (!*error) *error = ERROR_FILE_EXISTS;
    temp[0] = '\0';
    return nullptr;
}

int PutFileInPlace(const char* temp, const char* target, DWORD* error)
{
    DWORD ignored = 0;
    if (!error) error = &ignored;
    *error = 0;
    if (MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING)) return 1;
    *error = GetLastError();
    DeleteFileA(temp);
    return 0;
}
