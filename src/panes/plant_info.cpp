// Plant descriptions: the [Description] section of a plant texture's info
// file read into a PlantInfo, a plant's size at its age and the search of
// the plant library by name.
#include "panes/panes.h"

#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/ui_services.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <cstdlib>
#include <cstring>

namespace {

// Loads descriptions of plants from private-profile files and uses them to size and find plants.
// The two New functions hand a zeroed PlantInfo to a reader, which locates the info file by
// texture number or from an image path; both readers then share ReadPlantKeys. Anything that
// cannot be read therefore stays zero or empty instead of failing the call. ComputePlantSizeAtAge
// works from the record already attached to a plant, while FindPlantInCategory goes back to the
// files and keeps nothing. Records come from calloc or malloc and go back through FreePlantInfo.
const char kSection[] = "Description";

// A name key; the default "Done" marks a missing key and leaves the field
// empty.
void ReadPlantName(const char* key, char* field, const char* path)
{
    // The buffer cuts a name to 59 characters, so the limit of 64 in the copy below is not
    // reached; the field must have room for 60 bytes.
    char text[60] = "";
    GetPrivateProfileStringA(kSection, key, "Done", text, sizeof text, path);
    field[0] = 0;
    if (strcmp(text, "Done") != 0) lstrcpynA(field, text, 64);
}

int16_t ReadPlantNumber(const char* key, const char* path)
{
    // A missing key reads as 0, and a value outside 16 bits is cut down by the cast.
    return (int16_t)GetPrivateProfileIntA(kSection, key, 0, path);
}

void ReadPlantKeys(PlantInfo* info, const char* path)
{
    ReadPlantName("CommonName", info->CommonName, path);
    ReadPlantName("BotanicalName", info->BotanicalName, path);
    info->Type = ReadPlantNumber("Type", path);
    info->Propagation = ReadPlantNumber("Propagation", path);
    info->Water = ReadPlantNumber("Water", path);
    info->SunLight = ReadPlantNumber("SunLight", path);
    info->MaximumGrowthHeight = ReadPlantNumber("MaximumGrowthHeight", path);
    info->SoilType = ReadPlantNumber("SoilType", path);
    for (int i = 0; i < 10; i++) {
        // The longest key, "Zone10", takes 7 bytes with its terminator.
        char key[8];
        wsprintfA(key, "Zone%d", i + 1);
        info->Zone[i] = (uint8_t)GetPrivateProfileIntA(kSection, key, 0, path);
    }
    info->AnnualGrowthRate = (float)ReadPlantNumber("AnnualGrowthRate", path);
}

bool CanReadPlantInfo(const PlantInfo* info)
{
    return info && gCurrentDesign && gCurrentDesign->settings;
}

}  // namespace

void ReadPlantInfoByNumber(PlantInfo* info, int32_t number)
{
    // A number outside 1 to 14999 leaves the record as it was, which for NewPlantInfo means all
    // zero.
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
    // The last three characters give way to "tti": "rose.jpg" has length 8 and stem 5, and becomes
    // "rose.tti". A path of three characters or fewer is kept whole and gets the letters appended.
    const size_t stem = length > 3 ? length - 3 : length;
    // A path that does not fit names no file of ours.
    if (stem + 4 > sizeof path) return;
    memcpy(path, imagePath, stem);
    memcpy(path + stem, "tti", 4);
    ResolveContentPath(path, sizeof path);
    ReadPlantKeys(info, path);
    // The height serves as the cap in ComputePlantSizeAtAge, so a missing or zero height gets a
    // usable value here.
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
    // A nonzero fillPattern adds that many years and three more: 2 makes the plant 5 years older.
    if (plant->fillPattern != 0) age = age + plant->fillPattern + 3;
    const float years = age + 0.5f;
    // Beyond a few thousand years every plant has long reached its cap, and
    // a damaged age must not keep the loop going for ever.
    const int32_t n = years > 0.0f ? (years < 10000.0f ? (int32_t)years : 10000) : 0;
    // The rate is a yearly percentage, compounded from a height of 12: a rate of 50 gives a factor
    // of 1.5, so two years make 12, 18, 27 before the cap.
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
    // Width and depth take the same factor and the height factor stays 1, so only the breadth
    // changes here, about the middle of the box.
    const float s = *width / extent;
    TransformRecord scale = {};
    scale.scale[0] = s;
    scale.scale[1] = 1.0f;
    scale.scale[2] = s;
    scale.centre[0] = (plant->worldBox[kWorldMinX] + plant->worldBox[kWorldMaxX]) / 2.0f;
    scale.centre[2] = (plant->worldBox[kWorldMinZ] + plant->worldBox[kWorldMaxZ]) / 2.0f;
    SetSegmentsSelected(plant, 1);
    ResizeSelectedSegments(plant, &scale);
    RefreshObject3D(plant);
    SetSegmentsSelected(plant, 0);
}

int32_t FindPlantInCategory(int32_t first, int32_t count, char* text)
{
    if (!text || !text[0]) return -1;
    // The caller's own buffer is lowered in place, so that strstr can match regardless of case.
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
            // The result counts from 1 within the category: with first 200, a match at texture 203
            // returns 4.
            if (strstr(name, text)) return i + 1;
        }
    }
    return -1;
}
