// Provisional forms of content library services that the design model calls
// until the panes and libraries are built.
#include "panes/panes.h"
#include "layout/layout.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "app/app.h"
#include "files/files.h"
#include "scene/scene.h"
#include "view3d/view3d.h"
#include "input/input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t gNextCustomTextureId = 20000;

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

// The plant library is not built yet: a texture number gives an empty
// description.
PlantInfo* NewPlantInfo(int32_t)
{
    return (PlantInfo*)calloc(1, sizeof(PlantInfo));
}

PlantInfo* NewPlantInfoFromFile(const char* imagePath)
{
    if (!imagePath) return nullptr;
    PlantInfo* info = (PlantInfo*)calloc(1, sizeof(PlantInfo));
    if (!info) return nullptr;
    char path[MAX_PATH];
    size_t length = strlen(imagePath);
    if (length < 3 || length >= sizeof path) return info;
    memcpy(path, imagePath, length + 1);
    memcpy(path + length - 3, "tti", 3);
    const char* section = "Description";
    GetPrivateProfileStringA(section, "CommonName", "", info->CommonName,
                             sizeof info->CommonName, path);
    GetPrivateProfileStringA(section, "BotanicalName", "", info->BotanicalName,
                             sizeof info->BotanicalName, path);
    info->Type = (int16_t)GetPrivateProfileIntA(section, "Type", 0, path);
    info->Propagation = (int16_t)GetPrivateProfileIntA(section, "Propagation", 0, path);
    info->Water = (int16_t)GetPrivateProfileIntA(section, "Water", 0, path);
    info->SunLight = (int16_t)GetPrivateProfileIntA(section, "SunLight", 0, path);
    int height = (int)GetPrivateProfileIntA(section, "MaximumGrowthHeight", 0, path);
    info->MaximumGrowthHeight = (int16_t)(height > 0 && height <= 32767 ? height : 24);
    info->SoilType = (int16_t)GetPrivateProfileIntA(section, "SoilType", 0, path);
    for (int i = 0; i < 10; i++) {
        char key[8];
        wsprintfA(key, "Zone%d", i + 1);
        info->Zone[i] = (uint8_t)GetPrivateProfileIntA(section, key, 0, path);
    }
    char rate[32];
    GetPrivateProfileStringA(section, "AnnualGrowthRate", "0", rate, sizeof rate, path);
    info->AnnualGrowthRate = (float)atof(rate);
    return info;
}

// ---- custom texture names on the design stream ----------------------------

namespace {

// The custom textures named so far: ids from 20000 up with their file names.
struct CustomTextureName {
    int32_t id;
    char* name;
    CustomTextureName* next;
};

CustomTextureName* gCustomTextureNames = nullptr;

const char* CustomTextureFileName(int32_t id)
{
    for (CustomTextureName* entry = gCustomTextureNames; entry; entry = entry->next)
        if (entry->id == id) return entry->name;
    return nullptr;
}

int32_t RegisterCustomTextureName(const char* name)
{
    if (!name) return 0;
    for (CustomTextureName* entry = gCustomTextureNames; entry; entry = entry->next)
        if (strcmp(entry->name, name) == 0) return entry->id;
    CustomTextureName* entry = (CustomTextureName*)calloc(1, sizeof(CustomTextureName));
    char* copy = (char*)malloc(strlen(name) + 1);
    if (!entry || !copy) {
        free(entry);
        free(copy);
        return 0;
    }
    strcpy(copy, name);
    entry->id = gNextCustomTextureId++;
    entry->name = copy;
    entry->next = gCustomTextureNames;
    gCustomTextureNames = entry;
    return entry->id;
}

}  // namespace

int32_t ReadMaterialCode()
{
    int32_t code = 0;
    ReadLongBE(&code);
    if (code != -1) return code;
    int32_t length = 0;
    ReadLongBE(&length);
    if (length <= 0) return 0;
    // A texture's file name is a path; longer names are read and cut.
    char name[MAX_PATH];
    int32_t kept = length < (int32_t)sizeof name - 1 ? length : (int32_t)sizeof name - 1;
    if (ReadStreamBytes(name, kept) != kept) return 0;
    name[kept] = '\0';
    for (int32_t left = length - kept; left > 0;) {
        char scratch[256];
        int32_t step = left < (int32_t)sizeof scratch ? left : (int32_t)sizeof scratch;
        if (ReadStreamBytes(scratch, step) != step) return 0;
        left -= step;
    }
    return RegisterCustomTextureName(name);
}

void WriteMaterialCode(int32_t code)
{
    if (code < 20000) {
        WriteLongBE(code);
        return;
    }
    const char* name = CustomTextureFileName(code);
    size_t length = name ? strlen(name) : 0;
    WriteLongBE(-1);
    WriteLongBE((int32_t)length);
    if (length) WriteStreamBytes(name, (int32_t)length);
}

int32_t RegisterCustomTexture(const char* name)
{
    return RegisterCustomTextureName(name);
}

const char* GetCustomTextureName(int32_t code)
{
    return CustomTextureFileName(ResolvePaletteCode(code));
}

uint8_t CanOpenFile(const char* path)
{
    if (!path || !path[0]) return 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(file);
    return 1;
}

namespace {

// A library texture number's catalogue entry: numbers first..last name the
// files stem + (n - first + 1).
struct TextureCatalogueEntry {
    int32_t first, last;
    const char* stem;
};

const TextureCatalogueEntry kTextureCatalogue[] = {
    { 1, 1, "SKY\\SKY" },             { 2, 2, "GROUND\\GROUND" },
    { 4, 4, "WOOD\\WOOD" },           { 300, 326, "SHRUBS\\SHRUB" },
    { 400, 425, "ANNUALS\\ANNUAL" },  { 500, 551, "TREES\\TREE" },
    { 800, 822, "BLOCK\\BLOCK" },     { 850, 915, "BRICK\\BRICK" },
    { 950, 955, "CONCRETE\\CONCRE" }, { 1000, 1040, "FABRICS\\FABRIC" },
    { 1100, 1129, "FILLS\\FILL" },    { 1150, 1170, "GROUND\\GROUND" },
    { 1200, 1215, "PAVERS\\PAVER" },  { 1250, 1285, "ROOFING\\ROOF" },
    { 1300, 1347, "SIDING\\SIDING" }, { 1350, 1391, "STONE\\STONE" },
    { 1400, 1408, "STUCCO\\STUCCO" }, { 1450, 1481, "TILE\\TILE" },
    { 1500, 1519, "WOOD\\WOOD" },     { 1525, 1542, "DECK\\DECK" },
    { 1550, 1551, "SKY\\SKY" },       { 1600, 1630, "WALLCVRS\\COVER" },
    { 1700, 1834, "FABRICS\\FABRIC" },{ 1900, 1955, "CARPET\\CARPET" },
    { 2000, 2014, "GRAVEL\\GRAVEL" }, { 2050, 2151, "TILE\\TILE" },
    { 2200, 2247, "WOOD\\WOOD" },     { 2300, 2344, "DECK\\DECK" },
    { 3000, 3230, "SHRUBS\\SHRUB" },  { 3300, 3371, "ANNUALS\\ANNUAL" },
    { 3400, 3550, "TREES\\TREE" },    { 3600, 3609, "BULBS\\BULB" },
    { 3650, 3659, "CACTI\\CACTI" },   { 3700, 3733, "GROUNDCOVER\\GRDCVR" },
    { 3750, 3759, "HEDGES\\HEDGE" },  { 3800, 3809, "GRASSES\\ORNAM" },
    { 3850, 3952, "PERENNIALS\\PEREN" }, { 4000, 4034, "TROPICALS\\TROP" },
    { 4050, 4066, "WILDFLOWERS\\WILDF" }, { 5000, 5681, "SHRUBS\\SHRUB" },
    { 6000, 6213, "ANNUALS\\ANNUAL" }, { 7000, 7460, "TREES\\TREE" },
    { 7461, 7474, "TREES\\TALVO" },   { 8000, 8082, "BULBS\\BULB" },
    { 9000, 9085, "CACTI\\CACTI" },   { 10000, 10055, "HEDGES\\HEDGE" },
    { 11000, 11098, "GRASSES\\ORNAM" }, { 12000, 12504, "PERENNIALS\\PEREN" },
    { 13000, 13022, "EDIBLES\\EDIBLES" }, { 14000, 14001, "LIGHT\\LIGHT" },
};

}  // namespace

void ResolveContentPath(char* path, size_t size)
{
    if (!path || !size || !gAppDirectory || CanOpenFile(path)) return;
    const char* name = strrchr(path, '\\');
    name = name ? name + 1 : path;
    char fallback[MAX_PATH];
    const int n = snprintf(fallback, sizeof fallback, "%s\\Content\\%s", gAppDirectory, name);
    if (n <= 0 || (size_t)n >= sizeof fallback || (size_t)n >= size) return;
    if (CanOpenFile(fallback)) memcpy(path, fallback, (size_t)n + 1);
}

namespace {

// The info file of a custom texture id: its file name with "TTI" for the
// last three letters in the custom textures folder, through
// ResolveContentPath; false without a program folder or when it does not fit.
bool CustomTextureInfoPath(int32_t id, char* path, size_t size)
{
    const char* name = CustomTextureFileName(id);
    if (!gAppDirectory) return false;
    const int n = snprintf(path, size, "%s\\Textures\\CustomTextures\\%s", gAppDirectory,
                           name ? name : "");
    if (n < 3 || (size_t)n >= size) return false;
    memcpy(path + n - 3, "TTI", 3);
    ResolveContentPath(path, size);
    return true;
}

}  // namespace

void GetCustomTextureSize(int32_t code, int32_t* width, int32_t* height)
{
    code = ResolvePaletteCode(code);
    if (code < 20000 || !width || !height) return;
    *width = 100;
    *height = 100;
    char path[MAX_PATH];
    if (!CustomTextureInfoPath(code, path, sizeof path)) return;
    *width = (int32_t)GetPrivateProfileIntA("Size", "Width", 100, path);
    *height = (int32_t)GetPrivateProfileIntA("Size", "Height", 100, path);
}

void BuildTextureInfoPath(int32_t number, char* path, size_t size)
{
    if (number < 1 || number > 14999 || !path || !size || !gAppDirectory) return;
    const TextureCatalogueEntry* entry = nullptr;
    for (const TextureCatalogueEntry& e : kTextureCatalogue)
        if (number >= e.first && number <= e.last) entry = &e;
    int n = entry ? snprintf(path, size, "%s\\TEXTURES\\%s%ld.TTI", gAppDirectory, entry->stem,
                             (long)(number - entry->first + 1))
                  : snprintf(path, size, "%s\\TEXTURES\\", gAppDirectory);
    // A path that does not fit names no file.
    if (n < 0 || (size_t)n >= size) path[0] = 0;
}

void BuildTextureImageName(int32_t number, char* name, size_t size)
{
    if (!name || !size) return;
    name[0] = 0;
    const TextureCatalogueEntry* entry = nullptr;
    for (const TextureCatalogueEntry& e : kTextureCatalogue)
        if (number >= e.first && number <= e.last) entry = &e;
    if (!entry) return;
    const int n = snprintf(name, size, "%s%ld.TTX", entry->stem, (long)(number - entry->first + 1));
    if (n < 0 || (size_t)n >= size) name[0] = 0;
}

bool IsTextureBlackKeyed(int32_t code)
{
    code = ResolvePaletteCode(code);
    if (code < 20000) return true;
    char path[MAX_PATH];
    if (!CustomTextureFileName(code) || !CustomTextureInfoPath(code, path, sizeof path))
        return false;
    return GetPrivateProfileIntA("Opacity", "Alpha", 0, path) != 0;
}

RgbImage* LoadTextureImageWithFallback(const char* path)
{
    if (!path || !gAppDirectory) return nullptr;
    char chosen[MAX_PATH];
    const int n = snprintf(chosen, sizeof chosen, "%s", path);
    if (n < 0 || (size_t)n >= sizeof chosen) return nullptr;
    ResolveContentPath(chosen, sizeof chosen);
    if (!CanOpenFile(chosen)) {
        const int m = snprintf(chosen, sizeof chosen, "%s\\Textures\\CustomTextures\\NA.TTX",
                               gAppDirectory);
        if (m < 0 || (size_t)m >= sizeof chosen) return nullptr;
    }
    return LoadDibImage(chosen);
}

int32_t ReadMaterialCodeLE()
{
    int32_t code = 0;
    ReadLongLE(&code);
    if (code != -1) return code;
    char name[MAX_PATH] = "";
    if (!ReadCountedTextInto(name, sizeof name) || !name[0]) return 0;
    return RegisterCustomTextureName(name);
}

void WriteMaterialCodeLE(int32_t code)
{
    if (code < 20000) {
        WriteLongLE(code);
        return;
    }
    const char* name = CustomTextureFileName(code);
    size_t length = name ? strlen(name) : 0;
    WriteLongLE(-1);
    WriteLongLE((int32_t)length);
    if (length) WriteStreamBytes(name, (int32_t)length);
}

void ComputePlantSizeAtAge(DesignObject* plant, float* width, float* height, uint8_t resize)
{
    if (!plant || !width || !height || !gCurrentDesign || !gCurrentDesign->settings) return;
    if (plant->kind != kKindPlant || !plant->plantInfo) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    const PlantInfo* info = plant->plantInfo;
    float age = plant->plantAge;
    if (plant->fillPattern != 0) age = age + plant->fillPattern + 3;
    float years = age + 0.5f;
    // Beyond a few thousand years every plant has long reached its cap.
    int32_t n = years > 0.0f ? (years < 10000.0f ? (int32_t)years : 10000) : 0;
    float growth = info->AnnualGrowthRate / 100.0f + 1.0f;
    float h = 12.0f;
    for (int32_t i = 0; i < n; i++) h *= growth;
    float cap = DesignToPageLength((float)info->MaximumGrowthHeight, settings, 0);
    if (h > cap) h = cap;
    *height = h;
    *width = 0.85f * h;
    if (!resize) return;
    float extent = plant->worldBox[kWorldMaxX] - plant->worldBox[kWorldMinX];
    if (!(extent > 0.0f)) return;
    float s = *width / extent;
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

// The program never creates the elevation pane, so there is nothing to lay out.
void LayOutElevationPane(const MergedElevation*)
{
}

// ---- tool strips, panes and hover state ------------------------------------

int16_t gCurrentToolGroup = 1;

void ActivateToolGroupPlan()
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings || gCurrentToolGroup < 0 || gCurrentToolGroup > 7) return;
    settings->shownPlans = settings->groupPlans[gCurrentToolGroup];
    settings->workingPlans = 1 << gCurrentToolGroup;
}

// No tool strip exists yet to switch; the group just becomes current.
void SelectToolGroup(int16_t group)
{
    gCurrentToolGroup = group;
}

// The tool strips, panes and library windows are not built yet: their
// windows behave as plain windows.
LRESULT CALLBACK ToolbarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK SymbarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK SymEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The library pane lists no plants yet.
void ShowPlantInLibrary(DesignObject*)
{
}

LRESULT CALLBACK ReadoutPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ToolTabWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PopListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PopEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ElevationPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ElevationArrowWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- library pane, tool-variant list and the frame's controls -------------

int16_t gLibraryMode = 0;
int16_t gLibraryCommand = 0;
int32_t gLibrarySelection = 0;
int32_t gToolVariantScroll = 0;
int32_t gLibraryScroll = 0;
int32_t gHoveredLibraryItem = -1;
int16_t gTextureFirst = 0;

// The library pane keeps no selection per mode yet: every mode starts with
// none.
int32_t RememberedLibrarySelection(int16_t)
{
    return 0;
}

// The libraries are not built yet: the pane stays empty and there is no
// template to delete.
void RefillLibraryPane()
{
}

void ListLibraryObjects()
{
}

void ListCustomTextures()
{
}

void ListLayoutTemplates()
{
}

void DeleteLayoutTemplate()
{
}

void LayOutToolVariants(HWND)
{
}

// The floor popup comes with the floor and tool group popups; the floor
// button that opens it is hidden in this program.
void ShowFloorMenu(HWND)
{
}

// The caption, its popups, the colour ramp and the plant-growth bar come
// with the library pane.
void DrawLibraryCaption(HDC, int)
{
}

void StepColorRampHue(const RECT*, int)
{
}

void ShowLibraryCategoryMenu(const RECT*)
{
}

