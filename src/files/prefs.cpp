// The preferences file: the user's plan colours, read from the copy in the
// program directory into each design received, and the rescue state (the
// undo slot of the last change, -1 after a clean exit) written to the copy
// in the plug-in folder so that an unclean end can be recognised.
#include "files/files.h"

#include "model/model.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The plug-in folder below the program directory that holds the rescue
// state's copy of the preferences file.
const char kPlugInFolder[] = "\\Plugins\\Sheetwright";

struct ColorPreference {
    const char* section;
    const char* key;
    int defaultValue;
    size_t offset;          // of the channel in DesignSettings
};

const ColorPreference kColorPreferences[] = {
    { "ForegroundColor", "Red",   0,     offsetof(DesignSettings, foregroundColor) + 0 },
    { "ForegroundColor", "Green", 16448, offsetof(DesignSettings, foregroundColor) + 2 },
    { "ForegroundColor", "Blue",  34952, offsetof(DesignSettings, foregroundColor) + 4 },
    { "BackgroundColor", "Red",   63736, offsetof(DesignSettings, backgroundColor) + 0 },
    { "BackgroundColor", "Green", 63736, offsetof(DesignSettings, backgroundColor) + 2 },
    { "BackgroundColor", "Blue",  65535, offsetof(DesignSettings, backgroundColor) + 4 },
    { "InactiveColor",   "Red",   53456, offsetof(DesignSettings, inactiveColor) + 0 },
    { "InactiveColor",   "Green", 59624, offsetof(DesignSettings, inactiveColor) + 2 },
    { "InactiveColor",   "Blue",  65535, offsetof(DesignSettings, inactiveColor) + 4 },
};

// The path of the preferences file in `folder` below the program directory
// ("" for the program directory itself). False without a program directory
// or when the path does not fit: a cut path would name another file.
bool PrefsFilePath(char* path, size_t size, const char* folder)
{
    if (!gAppDirectory || !gAppDirectory[0] || !gPrefsFileName) return false;
    int n = snprintf(path, size, "%s%s%s", gAppDirectory, folder, gPrefsFileName);
    return n > 0 && (size_t)n < size;
}

// A colour channel of the file: a 16-bit value, so a number outside 0 to
// 65535 is held to the nearer end rather than cut to its low bits (which
// turned 70000 into a dark 4464 and -5 into white). A missing key or a
// value that is not a number keeps the default.
uint16_t ColorChannelValue(const char* section, const char* key, int defaultValue,
                           const char* path)
{
    char text[64];
    GetPrivateProfileStringA(section, key, "", text, sizeof text, path);
    char* end = nullptr;
    long long value = strtoll(text, &end, 10);
    if (end == text) value = defaultValue;
    if (value < 0) value = 0;
    if (value > 0xFFFF) value = 0xFFFF;
    return (uint16_t)value;
}

}  // namespace

void ReadColorPreferences()
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return;
    char path[MAX_PATH];
    if (!PrefsFilePath(path, sizeof(path), "")) return;

    uint8_t* settings = (uint8_t*)gCurrentDesign->settings;
    for (const ColorPreference& p : kColorPreferences) {
        uint16_t channel = ColorChannelValue(p.section, p.key, p.defaultValue, path);
        memcpy(settings + p.offset, &channel, sizeof(channel));
    }
}

int StoreRescueState(int32_t slot)
{
    char path[MAX_PATH];
    if (!PrefsFilePath(path, sizeof(path), kPlugInFolder)) return 0;
    char value[16];
    snprintf(value, sizeof(value), "%ld", (long)slot);
    return WritePrivateProfileStringA("State", "Rescue", value, path) ? 1 : 0;
}

namespace {

// Writes the rescue state; when it cannot be written the user is told with
// `text`, which file failed and why, once until a write succeeds again.
int RecordRescueState(int32_t slot, const char* text, bool* failureTold)
{
    SetLastError(0);
    if (WriteRescueState(slot)) {
        *failureTold = false;
        return 1;
    }
    const DWORD error = GetLastError();
    if (*failureTold) return 0;
    *failureTold = true;
    char path[MAX_PATH];
    if (!PrefsFilePath(path, sizeof(path), kPlugInFolder))
        snprintf(path, sizeof path, "%s", TranslateText("(the program folder is not known)"));
    char message[2 * MAX_PATH + 600];
    FormatFileError(message, sizeof message, TranslateText(text), path, error);
    ShowMessageBox(message, gCaption, MB_OK | MB_ICONWARNING);
    return 0;
}

}  // namespace

int RecordCleanExit()
{
    // Exit, closing every design window and closing the frame each record
    // the clean exit: one failure is told once.
    static bool failureTold = false;
    return RecordRescueState(-1,
                             "The clean end of the program could not be recorded, so its next "
                             "start will take this end for an unexpected one.",
                             &failureTold);
}

int RecordRescueSlot(int32_t slot)
{
    static bool failureTold = false;
    return RecordRescueState(slot,
                             "The undo step in force could not be recorded, so a start after an "
                             "unexpected end may not bring the sheet back as it was.",
                             &failureTold);
}
