// The texture and moulding catalogues: library texture and moulding numbers
// to the names of their files in the program's textures folder. The tables
// are built in; no index file exists on disk.
#include "model/model.h"
#include "ui/ui.h"

#include <cstdio>

// Turns a catalogue number into a file name by finding the range that holds it and numbering the
// file by its place in that range. The four path builders pass an extension to a texture or
// moulding helper, which picks the table and formats the path under gAppDirectory, so that folder
// must be set before they are called. BuildTextureImageName takes the same lookup but gives only
// the name below the textures folder. Results go into the caller's buffer, and a name that does
// not fit comes back empty.
int32_t gNextCustomTextureId = 20000;

namespace {

// Numbers first..last name the files stem + (n - first + 1).
struct CatalogueRange {
    int32_t first, last;
    const char* stem;
};

// The ranges do not overlap, so a number has at most one match; keep this when adding a row.
// Numbers between ranges, such as 3 or 327, have no file. Rows may share a stem, and each restarts
// at 1: 1450 and 2050 both give TILE\TILE1.
const CatalogueRange kTextureRanges[] = {
    { 1, 1, "SKY\\SKY" },                  { 2, 2, "GROUND\\GROUND" },
    { 4, 4, "WOOD\\WOOD" },                { 300, 326, "SHRUBS\\SHRUB" },
    { 400, 425, "ANNUALS\\ANNUAL" },       { 500, 551, "TREES\\TREE" },
    { 800, 822, "BLOCK\\BLOCK" },          { 850, 915, "BRICK\\BRICK" },
    { 950, 955, "CONCRETE\\CONCRE" },      { 1000, 1040, "FABRICS\\FABRIC" },
    { 1100, 1129, "FILLS\\FILL" },         { 1150, 1170, "GROUND\\GROUND" },
    { 1200, 1215, "PAVERS\\PAVER" },       { 1250, 1285, "ROOFING\\ROOF" },
    { 1300, 1347, "SIDING\\SIDING" },      { 1350, 1391, "STONE\\STONE" },
    { 1400, 1408, "STUCCO\\STUCCO" },      { 1450, 1481, "TILE\\TILE" },
    { 1500, 1519, "WOOD\\WOOD" },          { 1525, 1542, "DECK\\DECK" },
    { 1550, 1551, "SKY\\SKY" },            { 1600, 1630, "WALLCVRS\\COVER" },
    { 1700, 1834, "FABRICS\\FABRIC" },     { 1900, 1955, "CARPET\\CARPET" },
    { 2000, 2014, "GRAVEL\\GRAVEL" },      { 2050, 2151, "TILE\\TILE" },
    { 2200, 2247, "WOOD\\WOOD" },          { 2300, 2344, "DECK\\DECK" },
    { 3000, 3230, "SHRUBS\\SHRUB" },       { 3300, 3371, "ANNUALS\\ANNUAL" },
    { 3400, 3550, "TREES\\TREE" },         { 3600, 3609, "BULBS\\BULB" },
    { 3650, 3659, "CACTI\\CACTI" },        { 3700, 3733, "GROUNDCOVER\\GRDCVR" },
    { 3750, 3759, "HEDGES\\HEDGE" },       { 3800, 3809, "GRASSES\\ORNAM" },
    { 3850, 3952, "PERENNIALS\\PEREN" },   { 4000, 4034, "TROPICALS\\TROP" },
    { 4050, 4066, "WILDFLOWERS\\WILDF" },  { 5000, 5681, "SHRUBS\\SHRUB" },
    { 6000, 6213, "ANNUALS\\ANNUAL" },     { 7000, 7460, "TREES\\TREE" },
    { 7461, 7474, "TREES\\TALVO" },        { 8000, 8082, "BULBS\\BULB" },
    { 9000, 9085, "CACTI\\CACTI" },        { 10000, 10055, "HEDGES\\HEDGE" },
    { 11000, 11098, "GRASSES\\ORNAM" },    { 12000, 12504, "PERENNIALS\\PEREN" },
    { 13000, 13022, "EDIBLES\\EDIBLES" },  { 14000, 14001, "LIGHT\\LIGHT" },
};

const CatalogueRange kMouldingRanges[] = {
    { 100, 104, "BASETRIM\\BASETRIM" },
    { 200, 204, "LIBPANEL\\LIBPANEL" },
    { 300, 304, "WC\\WC" },
};

// Both ends count as inside. The table's length comes from its type, so a new row needs no other
// change.
template <size_t N>
const CatalogueRange* FindRange(const CatalogueRange (&table)[N], int32_t number)
{
    for (const CatalogueRange& range : table)
        if (number >= range.first && number <= range.last) return &range;
    return nullptr;
}

// Writes the whole name or, when it does not fit the buffer, an empty one:
// a cut path would name another file.
void WriteBounded(char* buffer, size_t size, int written)
{
    // snprintf returns the length the full text needs without its terminator, so a result equal to
    // size was already cut. The size must be at least 1.
    if (written < 0 || (size_t)written >= size) buffer[0] = 0;
}

// The textures folder followed by stem, k, suffix and extension; the bare
// folder without a range.
void BuildCataloguePath(const CatalogueRange* range, int32_t number, const char* suffix,
                        const char* extension, char* path, size_t size)
{
    const int n = range ? snprintf(path, size, "%s\\TEXTURES\\%s%ld%s%s", gAppDirectory,
                                   range->stem, (long)(number - range->first + 1), suffix,
                                   extension)
                        : snprintf(path, size, "%s\\TEXTURES\\", gAppDirectory);
    WriteBounded(path, size, n);
}

void BuildTexturePath(int32_t number, const char* extension, char* path, size_t size)
{
    // A refused call leaves the buffer as it was, while an accepted number in a gap writes the
    // bare folder. Ids counted from gNextCustomTextureId lie above 14999 and are refused.
    if (number < 1 || number > 14999 || !path || !size || !gAppDirectory) return;
    BuildCataloguePath(FindRange(kTextureRanges, number), number, "", extension, path, size);
}

bool CurrentDesignIsMetric()
{
    // Without a design or its settings the answer is false, so mouldings then take the names
    // without "M".
    return gCurrentDesign && gCurrentDesign->settings
           && gCurrentDesign->settings->unitSystem == 4;
}

void BuildMouldingPath(int32_t number, const char* extension, char* path, size_t size)
{
    if (!path || !size || !gAppDirectory) return;
    // In a metric design 202 with ".TTI" ends in LIBPANEL\LIBPANEL3M.TTI, otherwise in
    // LIBPANEL3.TTI.
    BuildCataloguePath(FindRange(kMouldingRanges, number), number,
                       CurrentDesignIsMetric() ? "M" : "", extension, path, size);
}

}  // namespace

void BuildTextureImageName(int32_t number, char* name, size_t size)
{
    if (number < 1 || number > 14999 || !name || !size) return;
    // Cleared before the lookup, so a number in a gap gives an empty name here, not a folder.
    name[0] = 0;
    const CatalogueRange* range = FindRange(kTextureRanges, number);
    if (!range) return;
    WriteBounded(name, size,
                 snprintf(name, size, "%s%ld.TTX", range->stem, (long)(number - range->first + 1)));
}

void BuildTextureInfoPath(int32_t number, char* path, size_t size)
{
    BuildTexturePath(number, ".TTI", path, size);
}

void BuildTexturePreviewPath(int32_t number, char* path, size_t size)
{
    BuildTexturePath(number, ".TPV", path, size);
}

void BuildMouldingInfoPath(int32_t number, char* path, size_t size)
{
    BuildMouldingPath(number, ".TTI", path, size);
}

void BuildMouldingPreviewPath(int32_t number, char* path, size_t size)
{
    BuildMouldingPath(number, ".TPV", path, size);
}
