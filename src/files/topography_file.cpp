// The topography file of the topography program: the terrain height grid,
// the lot values and the topography objects of a design, imported whenever a
// design names one.
#include "files/files.h"
#include "files/record_io.h"

#include "scene/scene.h"
#include "ui/ui.h"
#include "model/model.h"
#include "plan/plan.h"
#include "view3d/view3d.h"

#include <cstdlib>
#include <cstring>

namespace {

const int32_t kTopographyVersion8000 = 8000;
const int32_t kTopographyVersion9000 = 9000;
// The settings block that version-8000 files carry after the grid, unread.
const int64_t kOldSettingsBlockBytes = 4 + 3478;

const char kTopographyLayerName[] = "TopoLayer";
const char kUnrecognizedCaption[] = "File Error - Unrecognized Format";
const char kNotTopographyFile[] =
    "This file has been damaged, or was created by a more recent version of Talvo! Terrana.";

// Items 2 to 12 of the file as read, held until the whole file has proved
// sound.
struct TopographyGrid {
    float cellSize;
    float lotWidth;
    float lotDepth;
    int16_t lotSizeUnit;
    float extent[4];
    int32_t rows;
    int32_t columns;
    float* heights;   // (rows + 1) x (columns + 1), or null without rows or columns
};

// The heights are read only when the block they promise fits in the bytes
// left; the count is taken in 64 bits so that no product of the two counts
// can wrap.
bool ReadGrid(TopographyGrid* grid)
{
    memset(grid, 0, sizeof *grid);
    ReadFloatBE(&grid->cellSize);
    ReadFloatBE(&grid->lotWidth);
    ReadFloatBE(&grid->lotDepth);
    ReadShortBE(&grid->lotSizeUnit);
    for (float& value : grid->extent) ReadFloatBE(&value);
    ReadLongBE(&grid->rows);
    ReadLongBE(&grid->columns);
    if (StreamReadFailed()) return false;
    if (grid->rows <= 0 || grid->columns <= 0) return true;
    const int64_t count = ((int64_t)grid->rows + 1) * ((int64_t)grid->columns + 1);
    if (count > StreamBytesLeft() / (int64_t)sizeof(float)) return false;
    grid->heights = (float*)calloc((size_t)count, sizeof(float));
    if (!grid->heights) return false;
    for (int64_t i = 0; i < count; i++) ReadFloatBE(&grid->heights[i]);
    return !StreamReadFailed();
}

// Settings and terrain grid take the grid read; a file without rows or
// columns leaves the design without heights.
void TakeGrid(TopographyGrid* grid)
{
    DesignSettings* settings = gCurrentDesign->settings;
    settings->terrainCellSize = grid->cellSize;
    settings->lotWidth = grid->lotWidth;
    settings->lotDepth = grid->lotDepth;
    settings->lotSizeUnit = grid->lotSizeUnit;
    memcpy(gTerrainGrid.extent, grid->extent, sizeof grid->extent);
    free(gTerrainGrid.heights);
    gTerrainGrid.heights = grid->heights;
    gTerrainGrid.rows = grid->heights ? grid->rows : 0;
    gTerrainGrid.columns = grid->heights ? grid->columns : 0;
    grid->heights = nullptr;
}

// Only the record versions that the design file reader knows.
bool IsKnownRecordVersion(int32_t version)
{
    return version >= kDesignVersion10000 && DesignSettingsBytes(version) > 0;
}

// Reads the records into a new topography layer. The layer takes the old
// one's place only when every record was read; otherwise the design keeps
// its old layer and nothing read stays.
bool ReadTopographyRecords(int32_t recordVersion)
{
    DesignDocument* design = gCurrentDesign;
    FloorLayer* layer = NewFloorLayer(kTopographyLayerName, 1, 1, nullptr);
    if (!layer) return false;
    FloorLayer* former = design->topoLayer;
    design->topoLayer = layer;
    const uint8_t mergeMode = gMergeMode, topographyImport = gTopographyImport;
    gMergeMode = 1;
    gTopographyImport = 1;
    gDesignStream.readVersion = recordVersion;
    HeldRecords* held = ReadHeldDesignRecords();
    gMergeMode = mergeMode;
    gTopographyImport = topographyImport;
    if (!held) {
        design->topoLayer = former;
        free(layer);
        return false;
    }
    CommitDesignRecords(held);
    design->topoLayer = nullptr;
    DeleteFloorLayer(former);
    design->topoLayer = layer;

    // Only topography objects belong on the layer.
    DesignObject* object = layer->firstObject;
    while (object) {
        DesignObject* next = object->next;
        if (object->kind != kKindTopography) {
            UnlinkObject(object);
            FreeDesignObject(object);
        }
        object = next;
    }
    ApplySelectionAllLayers(layer, 2, 0);
    return true;
}

}  // namespace

uint8_t ImportTopographyFile(const char* path)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !gPlanWindow || !path) return 0;

    // The import runs in the middle of reading another file.
    DesignStream held;
    SetStreamAside(&held);
    char resolved[MAX_PATH] = "";
    bool opened = false;
    if (path[0] && strlen(path) < sizeof resolved) {
        memcpy(resolved, path, strlen(path) + 1);
        opened = OpenStreamForReading(resolved) != 0;
        if (!opened) {
            ResolveContentPath(resolved, sizeof resolved);
            opened = OpenStreamForReading(resolved) != 0;
        }
    }
    if (!opened) {
        BuildTerrainGrid();
        PutStreamBack(&held);
        return 0;
    }

    int32_t version = 0;
    ReadLongBE(&version);
    TopographyGrid grid = {};
    bool sound = false;
    int32_t recordVersion = 0;
    if (version == kTopographyVersion8000) {
        sound = ReadGrid(&grid) && SkipStreamBytes(kOldSettingsBlockBytes);
        recordVersion = kDesignVersion10800;
    } else if (version == kTopographyVersion9000) {
        sound = ReadGrid(&grid);
        ReadLongBE(&recordVersion);
        recordVersion = SwapLongBytes(recordVersion);
        sound = sound && !StreamReadFailed() && IsKnownRecordVersion(recordVersion);
    }
    if (sound) {
        InvalidatePlanView();
        sound = ReadTopographyRecords(recordVersion);
    }
    CloseStream();
    if (!sound) {
        free(grid.heights);
        ShowMessageBox(TranslateText(kNotTopographyFile), TranslateText(kUnrecognizedCaption),
                       MB_OK | MB_TASKMODAL | MB_ICONWARNING);
        BuildTerrainGrid();
        PutStreamBack(&held);
        return 0;
    }
    TakeGrid(&grid);
    PutStreamBack(&held);
    return 1;
}
