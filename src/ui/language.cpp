// The language module: the language number file, the translated resource
// module and the string file whose pairs TranslateText looks up.
//
// The language files lie in "<folder>\local":
//   lang.id                 one little-endian int32, the language number
//   <resource base>_<xx>.dll  the program's resources in that language
//   <string base>_<xx>.lsf    int32 count, then count times: int32 key
//                             length, key bytes, int32 value length, value
//                             bytes (little-endian, texts without zero)
// The string file comes from outside: every count and length is checked
// against the bytes the file still holds before anything is allocated, and
// a file that fails any check leaves the program in English.
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

char* gAppDirectory = nullptr;
HINSTANCE gResourceInstance = nullptr;
TranslationTable gTranslationTable = {};

namespace {

const int kPathSize = 1024;

// Suffixes of the language numbers 1..7.
const char* const kLanguageSuffixes[8] = {
    nullptr, "en", "de", "fr", "nl", "it", "es", "pl"
};

// Releases the table's buckets when the program ends.
struct TranslationTableReleaser {
    ~TranslationTableReleaser() { DestroyTranslationTable(); }
} gTranslationTableReleaser;

// snprintf that reports a path that does not fit as a failure.
bool FormPath(char* buffer, const char* format, const char* a, const char* b = nullptr,
              const char* c = nullptr)
{
    int n = snprintf(buffer, kPathSize, format, a, b, c);
    return n > 0 && n < kPathSize;
}

HANDLE OpenForReading(const char* path)
{
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads exactly `size` bytes; false on an error or a short read.
bool ReadExactly(HANDLE file, void* buffer, DWORD size)
{
    char* p = (char*)buffer;
    while (size > 0) {
        DWORD got = 0;
        if (!ReadFile(file, p, size, &got, nullptr) || got == 0) return false;
        p += got;
        size -= got;
    }
    return true;
}

int32_t DecodeInt32(const unsigned char* b)
{
    return (int32_t)((uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) |
                     ((uint32_t)b[3] << 24));
}

// The string file as it is read: the handle and the bytes not yet read.
struct StringFileReader {
    HANDLE file;
    int64_t remaining;
};

bool ReadInt32(StringFileReader* reader, int32_t* value)
{
    unsigned char bytes[4];
    if (reader->remaining < 4 || !ReadExactly(reader->file, bytes, 4)) return false;
    reader->remaining -= 4;
    *value = DecodeInt32(bytes);
    return true;
}

// Reads one text of the announced length into a new zero-filled buffer ten
// bytes longer than the text; null when the length does not fit the rest of
// the file, the read fails or memory runs out.
char* ReadText(StringFileReader* reader, int32_t* lengthOut)
{
    int32_t length = 0;
    if (!ReadInt32(reader, &length)) return nullptr;
    if (length < 0 || length > reader->remaining) return nullptr;
    char* text = (char*)calloc((size_t)length + 10, 1);
    if (!text) return nullptr;
    if (length > 0 && !ReadExactly(reader->file, text, (DWORD)length)) {
        free(text);
        return nullptr;
    }
    reader->remaining -= length;
    *lengthOut = length;
    return text;
}

bool AppendPair(TranslationBucket* bucket, char* key, char* value)
{
    if (bucket->count == bucket->capacity) {
        int32_t capacity = bucket->capacity ? bucket->capacity * 2 : 8;
        TranslationPair* pairs =
            (TranslationPair*)realloc(bucket->pairs, (size_t)capacity * sizeof(TranslationPair));
        if (!pairs) return false;
        bucket->pairs = pairs;
        bucket->capacity = capacity;
    }
    bucket->pairs[bucket->count].key = key;
    bucket->pairs[bucket->count].value = value;
    bucket->count++;
    return true;
}

int BucketForLength(int64_t length)
{
    return length > 128 ? kTranslationLongKeyBucket : (int)length;
}

// Pairs read so far stay in the table but are no longer used.
void SwitchTranslationOff()
{
    gTranslationTable.languageNumber = 0;
}

}  // namespace

int32_t ReadLanguageNumber(const char* folder)
{
    if (!folder) return 0;
    char local[kPathSize];
    char path[kPathSize];
    if (!FormPath(local, "%s\\local", folder) || !FormPath(path, "%s\\lang.id", local))
        return 0;

    char saved[kPathSize];
    DWORD savedLength = GetCurrentDirectoryA(sizeof saved, saved);
    bool haveSaved = savedLength > 0 && savedLength < sizeof saved;

    if (!SetCurrentDirectoryA(local)) return 0;

    int32_t number = 0;
    HANDLE file = OpenForReading(path);
    if (file != INVALID_HANDLE_VALUE) {
        unsigned char bytes[4];
        if (ReadExactly(file, bytes, 4)) number = DecodeInt32(bytes);
        CloseHandle(file);
    }

    if (haveSaved) SetCurrentDirectoryA(saved);
    return number;
}

bool ReadLanguageStringFile(HANDLE file)
{
    if (file == INVALID_HANDLE_VALUE || file == nullptr) return false;

    LARGE_INTEGER size, position, zero;
    zero.QuadPart = 0;
    if (!GetFileSizeEx(file, &size) || !SetFilePointerEx(file, zero, &position, FILE_CURRENT))
        return false;
    StringFileReader reader = { file, size.QuadPart - position.QuadPart };
    if (reader.remaining < 0) return false;

    int32_t count = 0;
    if (!ReadInt32(&reader, &count)) return false;
    // Each pair takes at least its two lengths.
    if (count < 0 || count > reader.remaining / 8) return false;

    for (int32_t i = 0; i < count; i++) {
        int32_t keyLength = 0, valueLength = 0;
        char* key = ReadText(&reader, &keyLength);
        if (!key) return false;
        char* value = ReadText(&reader, &valueLength);
        if (!value) {
            free(key);
            return false;
        }
        TranslationBucket* bucket = &gTranslationTable.buckets[BucketForLength(keyLength)];
        if (!AppendPair(bucket, key, value)) {
            free(key);
            free(value);
            return false;
        }
        gTranslationTable.pairCount++;
    }
    return true;
}

HINSTANCE LoadLanguageModule(HINSTANCE instance, const char* folder,
                             const char* resourceBase, const char* stringBase)
{
    if (!instance || !folder || !resourceBase || !stringBase) return nullptr;

    gTranslationTable.programInstance = instance;
    int32_t number = ReadLanguageNumber(folder);
    gTranslationTable.languageNumber = number;
    if (number == 0) return instance;
    if (number < 1 || number > 7) {
        SwitchTranslationOff();
        return instance;
    }

    const char* suffix = kLanguageSuffixes[number];
    char modulePath[kPathSize];
    char stringPath[kPathSize];
    if (!FormPath(modulePath, "%s\\local\\%s_%s.dll", folder, resourceBase, suffix) ||
        !FormPath(stringPath, "%s\\local\\%s_%s.lsf", folder, stringBase, suffix)) {
        SwitchTranslationOff();
        return instance;
    }

    HMODULE module = nullptr;
    HANDLE file = OpenForReading(stringPath);
    if (file != INVALID_HANDLE_VALUE) {
        if (ReadLanguageStringFile(file)) module = LoadLibraryA(modulePath);
        CloseHandle(file);
    }
    if (!module) {
        SwitchTranslationOff();
        return instance;
    }
    gTranslationTable.resourceModule = module;
    return (HINSTANCE)module;
}

HINSTANCE LoadProgramLanguageModule(HINSTANCE instance)
{
    if (!gAppDirectory) return instance;
    char folder[kPathSize];
    if (!FormPath(folder, SHEET_LANGUAGE_FOLDER, gAppDirectory)) return instance;
    return LoadLanguageModule(instance, folder, SHEET_RESOURCE_BASE, SHEET_STRING_BASE);
}

const char* TranslateText(const char* text)
{
    if (!text) return "";
    if (gTranslationTable.pairCount < 1 || gTranslationTable.languageNumber == 0) return text;

    const TranslationBucket* bucket = &gTranslationTable.buckets[BucketForLength((int64_t)strlen(text))];
    for (int32_t i = 0; i < bucket->count; i++) {
        const TranslationPair* pair = &bucket->pairs[i];
        if (!pair->key || strcmp(pair->key, text) != 0) continue;
        return (pair->value && pair->value[0]) ? pair->value : text;
    }
    return text;
}

void FreeLanguageModule()
{
    for (int b = 0; b < kTranslationBucketCount; b++) {
        TranslationBucket* bucket = &gTranslationTable.buckets[b];
        for (int32_t i = 0; i < bucket->count; i++) {
            free(bucket->pairs[i].key);
            free(bucket->pairs[i].value);
            bucket->pairs[i].key = nullptr;
            bucket->pairs[i].value = nullptr;
        }
    }
    if (gTranslationTable.resourceModule) {
        // Resources are never loaded from an unloaded module.
        if (gResourceInstance == (HINSTANCE)gTranslationTable.resourceModule)
            gResourceInstance = gTranslationTable.programInstance;
        FreeLibrary(gTranslationTable.resourceModule);
        gTranslationTable.resourceModule = nullptr;
    }
}

void DestroyTranslationTable()
{
    for (int b = 0; b < kTranslationBucketCount; b++) {
        TranslationBucket* bucket = &gTranslationTable.buckets[b];
        for (int32_t i = 0; i < bucket->count; i++) {
            free(bucket->pairs[i].key);
            free(bucket->pairs[i].value);
        }
        free(bucket->pairs);
        bucket->pairs = nullptr;
        bucket->count = 0;
        bucket->capacity = 0;
    }
    gTranslationTable.languageNumber = 0;
    gTranslationTable.pairCount = 0;
}

void FillTextPattern(char* out, size_t size, const char* pattern, const char* const* values,
                     int count)
{
    if (!out || size == 0) return;
    if (!pattern) pattern = "";
    size_t used = 0;
    int next = 0;
    for (const char* p = pattern; *p && used + 1 < size; p++) {
        if (p[0] == '%' && p[1] == 's' && next < count) {
            for (const char* v = values[next++]; *v && used + 1 < size; v++) out[used++] = *v;
            p++;
            continue;
        }
        out[used++] = *p;
    }
    out[used] = '\0';
}
