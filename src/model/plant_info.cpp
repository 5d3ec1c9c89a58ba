// Plant descriptions: the [Description] section of a plant texture's info
// file read into a PlantInfo, a plant's size at its age and the search of
// the plant library by name.
#include "model/kind_records.h"
#include "model/model.h"
#include "ui/ui.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kSection[] = "Description";

// An info file larger than this is read key by key by the system; a plant's
// description is a few hundred bytes.
const DWORD kLargestReadWhole = 1 << 20;

// A value as the profile functions of the system hand it out: the text
// after the "=", blanks trimmed at both ends, one pair of matching quotes
// around it taken away.
struct ProfileValue {
    std::string key;
    std::string value;
    bool hasValue;   // a line without "=" names a key whose default holds
};

bool IsProfileSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'
        || c == 0x1a;
}

// Names of sections and keys match without regard to the case of their
// letters, and only so.
bool SameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; i++) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = (char)(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = (char)(y - 'a' + 'A');
        if (x != y) return false;
    }
    return i == a.size() && !b[i];
}

// The file the system's profile functions would open for `path`: a bare
// file name lies in the Windows folder.
std::string ProfileFilePath(const char* path)
{
    if (strpbrk(path, "\\/:")) return path;
    char folder[MAX_PATH];
    UINT n = GetWindowsDirectoryA(folder, sizeof folder);
    if (n == 0 || n >= sizeof folder) return path;
    return std::string(folder) + "\\" + path;
}

// The keys of the first section named `section` (without regard to case) of
// the profile file, read in one go. True when the keys were read; a file
// that is not there has none. False when this reader leaves the file to the
// system's profile functions: a file that cannot be opened for another
// reason, a large one, or one in a Unicode form or holding a nul byte.
bool ReadProfileSection(const char* path, const char* section, std::vector<ProfileValue>* keys)
{
    keys->clear();
    const std::string file = ProfileFilePath(path);
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    LARGE_INTEGER size = {};
    std::string bytes;
    bool read = GetFileSizeEx(handle, &size) && size.QuadPart <= kLargestReadWhole;
    if (read && size.QuadPart > 0) {
        bytes.resize((size_t)size.QuadPart);
        DWORD got = 0;
        read = ReadFile(handle, &bytes[0], (DWORD)bytes.size(), &got, nullptr)
            && got == bytes.size();
    }
    CloseHandle(handle);
    if (!read || bytes.find('\0') != std::string::npos) return false;
    const unsigned char* b = (const unsigned char*)bytes.data();
    if (bytes.size() >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        return false;
    if (bytes.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return false;

    enum { kBefore, kInside, kAfter } state = kBefore;
    size_t at = 0;
    while (at < bytes.size() && state != kAfter) {
        // A line ends at a line feed or a carriage return.
        size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        size_t first = at, last = end;
        at = end + 1;
        while (first < last && IsProfileSpace(bytes[first])) first++;
        while (last > first && IsProfileSpace(bytes[last - 1])) last--;
        if (first == last) continue;
        if (bytes[first] == '[') {
            size_t close = bytes.rfind(']', last - 1);
            if (close != std::string::npos && close > first) {
                // The name between the brackets, blanks trimmed.
                size_t nameStart = first + 1, nameEnd = close;
                while (nameStart < nameEnd && IsProfileSpace(bytes[nameStart])) nameStart++;
                while (nameEnd > nameStart && IsProfileSpace(bytes[nameEnd - 1])) nameEnd--;
                const std::string name = bytes.substr(nameStart, nameEnd - nameStart);
                if (state == kInside) state = kAfter;
                else if (SameName(name, section)) state = kInside;
                continue;
            }
        }
        if (state != kInside) continue;
        const size_t equals = bytes.find('=', first);
        if (equals == std::string::npos || equals >= last) {
            keys->push_back({ bytes.substr(first, last - first), std::string(), false });
            continue;
        }
        size_t keyEnd = equals;
        while (keyEnd > first && IsProfileSpace(bytes[keyEnd - 1])) keyEnd--;
        size_t valueStart = equals + 1;
        while (valueStart < last && IsProfileSpace(bytes[valueStart])) valueStart++;
        std::string value = bytes.substr(valueStart, last - valueStart);
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'')
            && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        keys->push_back({ bytes.substr(first, keyEnd - first), value, true });
    }
    return true;
}

// The keys of a plant's [Description], read once; the system's profile
// functions answer for a file this reader leaves to them.
class PlantKeys {
public:
    explicit PlantKeys(const char* path) : path_(path)
    {
        whole_ = ReadProfileSection(path, kSection, &keys_);
    }

    // As GetPrivateProfileStringA with a buffer of `size` bytes.
    void Text(const char* key, const char* fallback, char* text, DWORD size) const
    {
        if (!whole_) {
            GetPrivateProfileStringA(kSection, key, fallback, text, size, path_);
            return;
        }
        const std::string* value = Find(key);
        lstrcpynA(text, value ? value->c_str() : fallback, (int)size);
    }

    // As GetPrivateProfileIntA with a default of 0: the number a value
    // begins with after blanks and a sign, decimal unless it begins with
    // 0x, 0o or 0b; a value that is not one is 0.
    UINT Number(const char* key) const
    {
        if (!whole_) return GetPrivateProfileIntA(kSection, key, 0, path_);
        const std::string* value = Find(key);
        if (!value || value->empty()) return 0;
        // The system reads at most 29 characters of the value.
        const std::string text = value->substr(0, 29);
        size_t i = 0;
        while (i < text.size() && (unsigned char)text[i] <= ' ') i++;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        unsigned base = 10;
        if (i + 1 < text.size() && text[i] == '0') {
            const char p = text[i + 1];
            if (p == 'x') base = 16;
            else if (p == 'o') base = 8;
            else if (p == 'b') base = 2;
            if (base != 10) i += 2;
        }
        uint32_t result = 0;
        for (; i < text.size(); i++) {
            const char c = text[i];
            unsigned digit;
            if (c >= '0' && c <= '9') digit = (unsigned)(c - '0');
            else if (c >= 'a' && c <= 'z') digit = (unsigned)(c - 'a' + 10);
            else if (c >= 'A' && c <= 'Z') digit = (unsigned)(c - 'A' + 10);
            else break;
            if (digit >= base) break;
            result = result * base + digit;
        }
        return negative ? 0u - result : result;
    }

private:
    // The first key of the name; null when there is none or it has no value.
    const std::string* Find(const char* key) const
    {
        for (const ProfileValue& k : keys_)
            if (SameName(k.key, key)) return k.hasValue ? &k.value : nullptr;
        return nullptr;
    }

    const char* path_;
    bool whole_ = false;
    std::vector<ProfileValue> keys_;
};

// A name key; the default "Done" marks a missing key and leaves the field
// empty.
void ReadPlantName(const PlantKeys& keys, const char* key, char* field)
{
    char text[60] = "";
    keys.Text(key, "Done", text, sizeof text);
    field[0] = 0;
    if (strcmp(text, "Done") != 0) lstrcpynA(field, text, 64);
}

int16_t ReadPlantNumber(const PlantKeys& keys, const char* key)
{
    return (int16_t)keys.Number(key);
}

// The whole description from one read of the file.
void ReadPlantKeys(PlantInfo* info, const char* path)
{
    const PlantKeys keys(path);
    ReadPlantName(keys, "CommonName", info->CommonName);
    ReadPlantName(keys, "BotanicalName", info->BotanicalName);
    info->Type = ReadPlantNumber(keys, "Type");
    info->Propagation = ReadPlantNumber(keys, "Propagation");
    info->Water = ReadPlantNumber(keys, "Water");
    info->SunLight = ReadPlantNumber(keys, "SunLight");
    info->MaximumGrowthHeight = ReadPlantNumber(keys, "MaximumGrowthHeight");
    info->SoilType = ReadPlantNumber(keys, "SoilType");
    for (int i = 0; i < 10; i++) {
        char key[8];
        wsprintfA(key, "Zone%d", i + 1);
        info->Zone[i] = (uint8_t)keys.Number(key);
    }
    info->AnnualGrowthRate = (float)ReadPlantNumber(keys, "AnnualGrowthRate");
}

bool CanReadPlantInfo(const PlantInfo* info)
{
    return info && gCurrentDesign && gCurrentDesign->settings;
}

}  // namespace

void ReadPlantInfoByNumber(PlantInfo* info, int32_t number)
{
    if (!CanReadPlantInfo(info) || number < 1 || number > 14999) return;
    char path[MAX_PATH] = "";
    BuildTextureInfoPath(number, path, sizeof path);
    if (path[0]) ReadPlantKeys(info, path);
}

void ReadPlantInfoFile(PlantInfo* info, const char* imagePath)
{
    if (!CanReadPlantInfo(info) || !imagePath) return;
    char path[MAX_PATH];
    const size_t length = strlen(imagePath);
    const size_t stem = length > 3 ? length - 3 : length;
    // A path that does not fit names no file of ours.
    if (stem + 4 > sizeof path) return;
    memcpy(path, imagePath, stem);
    memcpy(path + stem, "tti", 4);
    ResolveContentPath(path, sizeof path);
    ReadPlantKeys(info, path);
    if (info->MaximumGrowthHeight < 1) info->MaximumGrowthHeight = 24;
}

PlantInfo* NewPlantInfo(int32_t number)
{
    PlantInfo* info = (PlantInfo*)calloc(1, sizeof(PlantInfo));
    if (info) ReadPlantInfoByNumber(info, number);
    return info;
}

PlantInfo* NewPlantInfoFromFile(const char* imagePath)
{
    if (!imagePath) return nullptr;
    PlantInfo* info = (PlantInfo*)calloc(1, sizeof(PlantInfo));
    if (info) ReadPlantInfoFile(info, imagePath);
    return info;
}

PlantInfo* CopyPlantInfo(const PlantInfo* info)
{
    if (!info) return nullptr;
    PlantInfo* copy = (PlantInfo*)malloc(sizeof(PlantInfo));
    if (copy) memcpy(copy, info, sizeof(PlantInfo));
    return copy;
}

void FreePlantInfo(PlantInfo* info)
{
    free(info);
}

void ComputePlantSizeAtAge(DesignObject* plant, float* width, float* height, uint8_t resize)
{
    if (!plant || !width || !height || !gCurrentDesign || !gCurrentDesign->settings) return;
    if (plant->kind != kKindPlant || !plant->plantInfo) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    const PlantInfo* info = plant->plantInfo;
    float age = plant->plantAge;
    if (plant->fillPattern != 0) age = age + plant->fillPattern + 3;
    const float years = age + 0.5f;
    // Beyond a few thousand years every plant has long reached its cap, and
    // a damaged age must not keep the loop going for ever.
    const int32_t n = years > 0.0f ? (years < 10000.0f ? (int32_t)years : 10000) : 0;
    const float growth = info->AnnualGrowthRate / 100.0f + 1.0f;
    float h = 12.0f;
    for (int32_t i = 0; i < n; i++) h *= growth;
    const float cap = DesignToPageLength((float)info->MaximumGrowthHeight, settings, 0);
    if (h > cap) h = cap;
    *height = h;
    *width = 0.85f * h;
    if (!resize) return;
    const float extent = plant->worldBox[kWorldMaxX] - plant->worldBox[kWorldMinX];
    // A plant without breadth cannot be scaled to a width.
    if (!(extent > 0.0f)) return;
    const float s = *width / extent;
    TransformRecord scale = {};
    scale.scale[0] = s;
    scale.scale[1] = 1.0f;
    scale.scale[2] = s;
    scale.centre[0] = (plant->worldBox[kWorldMinX] + plant->worldBox[kWorldMaxX]) / 2.0f;
    scale.centre[2] = (plant->worldBox[kWorldMinZ] + plant->worldBox[kWorldMaxZ]) / 2.0f;
    SetSegmentsSelected(plant, 1);
    ResizeSelectedSegments(plant, &scale);
    gModelHooks.refreshObject3D(plant);
    SetSegmentsSelected(plant, 0);
}

int32_t FindPlantInCategory(int32_t first, int32_t count, char* text)
{
    if (!text || !text[0]) return -1;
    CharLowerA(text);
    static const char* const kKeys[] = { "CommonName", "BotanicalName" };
    for (int32_t i = 0; i < count; i++) {
        char path[MAX_PATH] = "";
        BuildTextureInfoPath(first + i, path, sizeof path);
        if (!path[0]) continue;
        for (const char* key : kKeys) {
            char name[250];
            GetPrivateProfileStringA(kSection, key, "Done", name, sizeof name, path);
            if (strcmp(name, "Done") == 0) continue;
            CharLowerA(name);
            if (strstr(name, text)) return i + 1;
        }
    }
    return -1;
}
