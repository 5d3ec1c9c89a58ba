// A stand-in for the programs that Sheetwright starts (the print manager,
// the workshop, the cabinet program, the estimator): it writes its raw
// command line, byte for byte, to "commandline.txt" beside itself and ends.
// The file appears whole (written beside and renamed), so a test that waits
// for it never reads half of it.
#include <windows.h>

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char folder[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return 1;
    char* slash = strrchr(folder, '\\');
    if (!slash) return 1;
    *slash = '\0';
    char temporary[MAX_PATH + 32];
    char final[MAX_PATH + 32];
    snprintf(temporary, sizeof temporary, "%s\\commandline.tmp", folder);
    snprintf(final, sizeof final, "%s\\commandline.txt", folder);

    const char* line = GetCommandLineA();
    FILE* file = fopen(temporary, "wb");
    if (!file) return 1;
    bool ok = fwrite(line, 1, strlen(line), file) == strlen(line);
    if (fclose(file) != 0) ok = false;
    if (!ok || !MoveFileExA(temporary, final, MOVEFILE_REPLACE_EXISTING)) return 1;
    return 0;
}
