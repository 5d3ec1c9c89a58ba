// Reading the host's exchange file: the header, the settings record with
// the view snapshots and material palettes, then the floors and objects
// sections, into new records that replace the held design only when the
// whole file was read.
#include "input/input.h"
#include "layout/layout.h"
#include "elements/elements.h"
#include "files/files.h"
#include "model/model.h"
#include "ui/commands.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The text-tool font the settings record carries; it becomes the program's
// once the file has been read whole.
LOGFONTA gReadToolFont;
bool gReadToolFontSet = false;
// Whether the settings record named a topography file.
bool gReadTopographyNamed = false;

// ---- the settings record ----------------------------------------------------------

enum SettingsField : uint8_t {
    kRaw,          // `count` values of `width` bytes, stored as they come
    kLineWidth,    // f32, rounded into an int16
    kFont,         // height (kept negated), weight, italic, underline, face name
    kToolFont,     // the same into the text tool's font
    kMaterial,     // a MaterialCode into an int32
    kMaterial16,   // a MaterialCode kept in an int16
    kColorTable,   // 72 colours of three int16, packed into COLORREFs
    kText,         // counted text into a field of `count` bytes
    kTopography,   // counted text into the 512-byte topography name
    kDropByte,
};

struct SettingsRow {
    SettingsField field;
    uint16_t offset;
    uint8_t width;
    uint16_t count;
    int32_t since;   // the first exchange version that carries the row
};

const SettingsRow kSettingsRows[] = {
    { kRaw, 29, 1, 2, 0 },          // grid shown, snap to grid
    { kRaw, 32, 4, 4, 0 },          // grid spacings, snap spacings
    { kRaw, 54, 2, 1, 0 },          // line style of new CAD objects
    { kLineWidth, 56, 4, 1, 0 },
    { kRaw, 60, 4, 4, 0 },          // lot rectangle
    { kRaw, 96, 2, 1, 0 },          // dimension style
    { kRaw, 126, 2, 3, 0 },         // foreground colour
    { kRaw, 1740, 2, 27, 0 },       // table of nine colours
    { kRaw, 132, 2, 3, 0 },         // background colour
    { kRaw, 1354, 2, 3, 0 },        // inactive-floor colour
    { kFont, 1664, 0, 1, 0 },       // design text font
    { kToolFont, 0, 0, 1, 0 },      // current text-tool font
    { kRaw, 352, 2, 1, kExchangeVersion8000 },   // plan zoom-and-scale value
    { kRaw, 144, 4, 1, 0 },         // plan scale ratio
    { kRaw, 162, 2, 1, 0 },         // curve steps
    { kRaw, 172, 4, 1, 0 },         // plan zoom
    { kRaw, 234, 2, 1, 0 },         // 3D render mode
    { kRaw, 334, 2, 1, 0 },         // dimension properties value
    { kRaw, 342, 2, 1, 0 },         // UnitSystem
    { kRaw, 354, 4, 3, 0 },         // walk-through heading, camera x, z
    { kRaw, 1728, 4, 1, 0 },        // walk-through eye height
    { kRaw, 398, 2, 3, 0 },         // 3D preview background colour
    { kMaterial, 710, 4, 1, 0 },    // sky material
    { kRaw, 1642, 2, 2, 0 },        // sky texture repeats
    { kRaw, 114, 2, 3, 0 },         // a colour
    { kMaterial16, 786, 2, 1, 0 },  // ground material
    { kRaw, 1646, 2, 2, 0 },        // ground texture repeats
    { kRaw, 410, 2, 1, 0 },         // 3D camera mode
    { kRaw, 412, 4, 2, 0 },         // fly-around pitch and heading
    { kRaw, 1724, 4, 1, 0 },        // fly-around altitude
    { kRaw, 1732, 4, 2, 0 },        // two further camera values
    { kColorTable, 422, 0, 72, 0 },
    { kRaw, 788, 4, 1, 0 },         // plant growth projection age
    { kRaw, 792, 2, 1, 0 },         // grid style
    { kText, 822, 0, 512, 0 },      // floor-plan trace image path
    { kRaw, 1334, 1, 1, 0 },        // trace image shown
    { kRaw, 1336, 4, 2, 0 },        // trace image scales
    { kRaw, 1344, 1, 2, 0 },        // object and door and window labels shown
    { kRaw, 1360, 1, 1, 0 },        // 3D shadows
    { kRaw, 1366, 4, 3, 0 },        // light position
    { kRaw, 1378, 4, 1, 0 },        // render passes
    { kRaw, 1382, 4, 1, 0 },        // 3D lighting value
    { kRaw, 1448, 4, 10, 0 },       // tool groups' plans, the working plans last
    { kRaw, 1444, 4, 1, 0 },        // visible plans
    { kRaw, 1490, 1, 1, 0 },        // see-through rendering
    { kRaw, 1494, 4, 1, 0 },        // working elevation
    { kRaw, 1592, 4, 5, 0 },        // plant finder criteria
    { kRaw, 1612, 1, 1, 0 },        // plant library option
    { kRaw, 1614, 4, 1, 0 },        // 3D category filter
    { kRaw, 1619, 1, 1, 0 },        // element placement option
    { kRaw, 1638, 4, 1, 0 },        // curved-wall tool value
    { kRaw, 1656, 4, 2, 0 },        // object and segment identifier counters
    { kRaw, 1882, 1, 1, kExchangeVersion8000 },  // sky option
    { kRaw, 1884, 4, 2, kExchangeVersion8000 },
    { kRaw, 1892, 2, 2, kExchangeVersion8000 },
    { kRaw, 1896, 4, 2, kExchangeVersion8000 },  // sky value, 3D texture value
    { kRaw, 2948, 4, 1, kExchangeVersion8000 },  // topography grid spacing
    { kTopography, 2954, 0, 512, kExchangeVersion8000 },
    { kRaw, 3466, 4, 3, kExchangeVersion8000 },  // curve steps of shapes and trims
    { kRaw, 2928, 4, 2, kExchangeVersion9000 },  // sizes for old object records
    { kRaw, 2940, 4, 1, kExchangeVersion9000 },
    { kRaw, 2936, 4, 1, kExchangeVersion9000 },
    { kRaw, 2944, 4, 1, kExchangeVersion9000 },
    { kRaw, 3482, 4, 3, kExchangeVersion9000 },  // skylight defaults
    { kRaw, 3494, 4, 1, kExchangeVersion9000 },
    { kRaw, 3498, 1, 1, kExchangeVersion9000 },
    { kRaw, 3500, 2, 3, kExchangeVersion9000 },  // a colour
    { kRaw, 3506, 2, 3, kExchangeVersion9000 },  // length formats, angle decimals
    { kRaw, 3512, 4, 1, kExchangeVersion9000 },
    { kRaw, 3516, 1, 3, kExchangeVersion9000 },  // sky flag and two flags
    { kDropByte, 0, 1, 1, kExchangeVersion9000 },
    { kRaw, 3520, 1, 1, kExchangeVersion9000 },  // 3D view flag
    { kRaw, 396, 2, 1, kExchangeVersion9000 },   // 3D movement speed
    { kRaw, 1506, 2, 1, kExchangeVersion9000 },  // shadow quality
    { kRaw, 1488, 2, 1, kExchangeVersion9000 },  // see-through alpha
    { kRaw, 1628, 4, 1, kExchangeVersion9000 },  // cut-away position
    { kRaw, 1632, 2, 1, kExchangeVersion9000 },  // cut-away direction
    { kRaw, 3649, 1, 1, kExchangeVersion9000 },
};

void ReadFontFields(LOGFONTA* font)
{
    int32_t height = 0, weight = 0;
    uint8_t italic = 0, underline = 0;
    ReadLongLE(&height);
    ReadLongLE(&weight);
    ReadByteLE(&italic);
    ReadByteLE(&underline);
    if (ExchangeDamaged()) return;
    // The file holds a positive size; a LOGFONT keeps the negated height.
    font->lfHeight = height == INT32_MIN ? INT32_MAX : -height;
    font->lfWeight = weight;
    font->lfItalic = italic;
    font->lfUnderline = underline;
    ReadCountedTextInto(font->lfFaceName, sizeof font->lfFaceName);
}

// v + 0.5 truncated toward zero, held to the int16 range.
int16_t RoundToShort(float v)
{
    if (!(v == v)) return 0;
    float r = v + 0.5f;
    if (r > 32767.0f) return 32767;
    if (r < -32767.0f) return -32767;
    return (int16_t)r;
}

// Values from the file that the drawing and the curve code divide by or
// loop over are held to sound ranges; a value outside takes its default.
void KeepInRange(float* value, float low, float high, float fallback)
{
    if (!std::isfinite(*value) || *value < low || *value > high) *value = fallback;
}

void KeepInRange(int16_t* value, int16_t low, int16_t high, int16_t fallback)
{
    if (*value < low || *value > high) *value = fallback;
}

void KeepInRange(int32_t* value, int32_t low, int32_t high, int32_t fallback)
{
    if (*value < low || *value > high) *value = fallback;
}

// A lot beyond the design's space, or a plan scale or zoom that is no
// positive number, is damage: no design holds them.
bool IsSoundSettings(const DesignSettings* s)
{
    return IsSoundLotRect(s->lotRect) && std::isfinite(s->planScaleRatio)
        && s->planScaleRatio > 0.0f && std::isfinite(s->viewZoom) && s->viewZoom > 0.0f;
}

void KeepSettingsInRange(DesignSettings* s, const DesignSettings* defaults)
{
    KeepInRange(&s->gridSpacingX, 0.01f, 1.0e6f, defaults->gridSpacingX);
    KeepInRange(&s->gridSpacingZ, 0.01f, 1.0e6f, defaults->gridSpacingZ);
    KeepInRange(&s->snapSpacingX, 0.0f, 1.0e6f, defaults->snapSpacingX);
    KeepInRange(&s->snapSpacingZ, 0.0f, 1.0e6f, defaults->snapSpacingZ);
    KeepInRange(&s->viewZoom, kMinimumViewZoom, 1000.0f, defaults->viewZoom);
    KeepInRange(&s->planScaleRatio, 0.01f, 1.0e5f, defaults->planScaleRatio);
    KeepInRange(&s->curveSteps, 1, 100, defaults->curveSteps);
    for (int i = 0; i < 3; i++)
        KeepInRange(&s->customOpeningValues[i], 1, 100, defaults->customOpeningValues[i]);
    KeepInRange(&s->terrainCellSize, 1.0f, 1.0e6f, defaults->terrainCellSize);
}

// Reads the rows of the record into the new settings; false when the file
// ends or a text does not fit.
bool ReadSettingsRows(DesignSettings* settings)
{
    uint8_t* base = (uint8_t*)settings;
    const int32_t version = gDesignStream.readVersion;
    for (const SettingsRow& row : kSettingsRows) {
        if (version < row.since) continue;
        switch (row.field) {
        case kRaw:
            ReadStreamBytes(base + row.offset, row.width * row.count);
            break;
        case kLineWidth: {
            float width = 1.0f;
            ReadFloatLE(&width);
            settings->shapeLineWidth = RoundToShort(width);
            break;
        }
        case kFont:
            ReadFontFields(&settings->textFont);
            break;
        case kToolFont:
            gReadToolFont = gTextFontDefault;
            ReadFontFields(&gReadToolFont);
            gReadToolFontSet = true;
            break;
        case kMaterial: {
            int32_t code = ReadExchangeMaterial();
            memcpy(base + row.offset, &code, 4);
            break;
        }
        case kMaterial16: {
            int16_t code = (int16_t)ReadExchangeMaterial();
            memcpy(base + row.offset, &code, 2);
            break;
        }
        case kColorTable:
            for (int k = 0; k < row.count; k++) {
                int16_t rgb[3] = {};
                for (int16_t& channel : rgb) ReadShortLE(&channel);
                // Only the low byte of each channel counts.
                settings->palette[k] = (uint32_t)(uint8_t)rgb[0] | (uint32_t)(uint8_t)rgb[1] << 8
                    | (uint32_t)(uint8_t)rgb[2] << 16;
            }
            break;
        case kText:
            ReadCountedTextInto((char*)base + row.offset, row.count);
            break;
        case kTopography: {
            char* field = (char*)base + row.offset;
            field[0] = '\0';
            ReadCountedTextInto(field, row.count);
            gReadTopographyNamed = field[0] != '\0';
            break;
        }
        case kDropByte:
            ReadByteLE(nullptr);
            break;
        }
        if (ExchangeDamaged()) return false;
    }
    return true;
}

// ---- view snapshots and palettes ---------------------------------------------------

// A snapshot holds at least its name's length and 87 bytes of values.
const int64_t kSnapshotBytes = 91;

void ReadSnapshotFields(ViewSnapshot* v)
{
    ReadShortLE(&v->navigationMode);
    ReadByteLE(&v->viewFlagA);
    ReadFloatLE(&v->flyAltitude);
    ReadFloatLE(&v->flyAzimuth);
    ReadFloatLE(&v->walkHeading);
    ReadFloatLE(&v->walkPosition[0]);
    ReadFloatLE(&v->walkPosition[1]);
    for (uint32_t& value : v->viewValues) ReadLongLE((int32_t*)&value);
    ReadLongLE(&v->cutAwayHeight);
    ReadShortLE(&v->cutAwayState);
    ReadLongLE(&v->categoryFilter);
    ReadByteLE(&v->viewFlagB);
    ReadLongLE(&v->modelViewToggle);
    ReadByteLE(&v->viewFlagC);
    ReadShortLE(&v->renderMode);
    ReadByteLE(&v->viewFlagD);
    ReadShortLE(&v->elevationView);
    ReadByteLE(&v->glassviewOn);
    ReadShortLE(&v->spaceviewSetting);
    ReadFloatLE(&v->lightingRange);
    ReadByteLE(&v->skyShown);
    ReadFloatLE(&v->skyValueA);
    ReadFloatLE(&v->skyValueB);
    ReadShortLE(&v->skyPercent);
    ReadLongLE((int32_t*)&v->skyValueC);
    ReadFloatLE(&v->groundValue);
    ReadByteLE(&v->viewFlagE);
}

// An entry record after its tag, into the entry (null: read and dropped).
void ReadPaletteEntry(PaletteEntry* entry)
{
    PaletteEntry scratch = {};
    PaletteEntry* e = entry ? entry : &scratch;
    ReadLongLE(nullptr);
    ReadShortLE(&e->type);
    e->textureNumber = 0;
    e->repeats[0] = e->repeats[1] = 100;
    for (int i = 0; i < 3; i++) e->secondColor[i] = e->color[i] = 255;
    free(e->textureFile);
    free(e->secondText);
    e->textureFile = e->secondText = nullptr;
    for (int16_t& c : e->color) ReadShortLE(&c);
    ReadLongLE(&e->textureNumber);
    ReadShortLE(&e->repeats[0]);
    ReadShortLE(&e->repeats[1]);
    for (int16_t& c : e->secondColor) ReadShortLE(&c);
    e->textureFile = ReadCountedTextCopy(nullptr);
    e->secondText = ReadCountedTextCopy(nullptr);
    if (!entry) {
        free(scratch.textureFile);
        free(scratch.secondText);
    }
}

// One palette after its tag; false when the file turned out damaged.
bool ReadPalette(MaterialPalette* palette)
{
    ReadByteLE(&palette->active);
    ReadCountedTextInto(palette->name, sizeof palette->name);
    int32_t groups = 0;
    ReadLongLE(&groups);
    if (ExchangeDamaged()) return false;
    // A group holds at least its flag and its name's length.
    if (groups > 0 && !ExchangeFits(groups, 5)) return false;
    for (int32_t g = 0; g < groups && !ExchangeDamaged(); g++) {
        // Groups beyond the fifteen a palette has are read and dropped.
        char dropped[64];
        bool kept = g < kPaletteGroups;
        ReadByteLE(kept ? &palette->groupFlags[g] : nullptr);
        ReadCountedTextInto(kept ? palette->groupNames[g] : dropped, 64);
    }
    int32_t entries = 0;
    ReadLongLE(&entries);
    if (ExchangeDamaged()) return false;
    if (entries <= 0) return true;
    int32_t tag = 0;
    ReadLongLE(&tag);
    PaletteEntry* entry = palette->entries;
    for (int32_t i = 0; i < entries && tag != kExchangeTagPaletteEntriesEnd; i++) {
        if (ExchangeDamaged()) return false;
        // Entries beyond the palette's 150 are read and dropped.
        if (tag == kExchangeTagPaletteEntry) ReadPaletteEntry(entry);
        if (entry) entry = entry->next;
        ReadLongLE(&tag);
    }
    return !ExchangeDamaged();
}

// ---- committing what was read ------------------------------------------------------

void FreeDesignContents(DesignDocument* design)
{
    DesignDocument* current = gCurrentDesign;
    gCurrentDesign = design;
    while (design->firstLayer) DeleteFloorLayer(design->firstLayer);
    design->workingFloor = design->viewLayer = design->topoLayer = nullptr;
    if (design->settings) FreeViewSnapshots();
    while (design->palette) FreeMaterialPalette(design->palette);
    gCurrentDesign = current;
}

// What the reading changes beyond the design, kept to be put back when the
// file turns out damaged.
struct HeldState {
    LayoutBox* boxes;
    uint8_t paperSizeKnown;
    float camera[4];
};

void HoldState(HeldState* held)
{
    held->boxes = gLayoutBoxes;
    held->paperSizeKnown = gPaperSizeKnown;
    float camera[4] = { gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin };
    memcpy(held->camera, camera, sizeof camera);
    gLayoutBoxes = nullptr;
}

void RestoreState(const HeldState* held)
{
    FreeLayoutBoxes(gLayoutBoxes);
    gLayoutBoxes = held->boxes;
    gPaperSizeKnown = held->paperSizeKnown;
    gViewTiltCos = held->camera[0];
    gViewTiltSin = held->camera[1];
    gViewTurnCos = held->camera[2];
    gViewTurnSin = held->camera[3];
}

// The boxes read follow the sheet's boxes.
void KeepReadBoxes(const HeldState* held)
{
    LayoutBox* read = gLayoutBoxes;
    gLayoutBoxes = held->boxes;
    LayoutBox* last = gLayoutBoxes;
    while (last && last->next) last = last->next;
    if (last) {
        last->next = read;
        if (read) read->prev = last;
    } else {
        gLayoutBoxes = read;
    }
}

// The design read replaces the held one's settings, layers, snapshots and
// palettes.
void TakeOverDesign(DesignDocument* design, DesignDocument* read)
{
    FreeDesignContents(design);
    free(design->settings);
    design->settings = read->settings;
    design->firstLayer = read->firstLayer;
    design->workingFloor = read->workingFloor;
    design->viewLayer = read->viewLayer;
    design->topoLayer = read->topoLayer;
    design->viewSnapshots = read->viewSnapshots;
    design->palette = read->palette;
    memset(read, 0, sizeof *read);
}

void TellDamagedFile()
{
    ShowMessageBox(TranslateText("The Plug-In Exchange file has been damaged, or was created by "
                                 "a more recent version of Talvo! Domicad."),
                   TranslateText("File Error - Unrecognized Format"),
                   MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

// Started without a host's file (not by the host, or its file gone), the
// program shows an empty sheet and says why.
// The file names the sheet that this program wrote back when the user last
// closed it: only the host reads it back into its design.
void TellWrittenBackFile()
{
    ShowMessageBox(TranslateText("This file is a layout sheet that Talvo! Sheetwright wrote back "
                                 "for Talvo! Domicad, not a design handed over by Talvo! Domicad. "
                                 "Open the design in Talvo! Domicad and start Talvo! Sheetwright "
                                 "from there."),
                   gCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void TellNoExchangeFile()
{
    ShowMessageBox(TranslateText("The Plug-In Exchange file could not be opened, so an empty "
                                 "layout sheet is shown."),
                   gCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// The header of a known version names the hand-over from now on.
void CommitHeader(HostExchangeHeader* header)
{
    RegisterHandOverMessages(header->number);
    gExchangeHeaderWord = header->headerWord;
    if (header->hostDirectory) {
        free(gAppDirectory);
        gAppDirectory = header->hostDirectory;
        header->hostDirectory = nullptr;
    }
    BuildPrivatePicturePaths();
}

// The working floor is the first of the three floors that is shown and
// editable; the plan shows the top view.
void ChooseWorkingFloor(DesignDocument* design, FloorLayer* const floors[3])
{
    for (int i = 0; i < 3; i++) {
        if (floors[i]->shown && floors[i]->editable) {
            design->workingFloor = floors[i];
            break;
        }
    }
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, kCmdTopPlanView, 0);
}

// The new settings made ready for the plan and the 3D view.
void PrepareReadSettings(DesignSettings* settings, bool topographyNamed)
{
    if (settings->renderMode == 1) settings->renderMode = 5;
    settings->cameraMode = 1;
    ReadColorPreferences();
    gTerrainGrid.extent[0] = settings->lotRect[1];
    gTerrainGrid.extent[1] = settings->lotRect[3];
    gTerrainGrid.extent[2] = settings->lotRect[0];
    gTerrainGrid.extent[3] = settings->lotRect[2];
    bool imported = false;
    if (topographyNamed) {
        char path[MAX_PATH];
        // The name is taken as a file of the exchange file's folder, or of
        // the content folder, never as a path of its own.
        if (BuildTopographyPath(gExchangeFilePath, settings->topographyFile, path, sizeof path)
            && path[0])
            imported = ImportTopographyFile(path) != 0;
        if (!imported) settings->topographyFile[0] = '\0';
    }
    if (!imported) settings->terrainCellSize = 72.0f;
    if (settings->unitSystem == 4) {
        gEyeHeight = 94.48819f;
        gFlyAroundDistance = 1999.999f;
        gSnapSegmentOffset = 11.811024f;
    }
}

}  // namespace

// ---- settings, view snapshots and palettes -----------------------------------------

int ReadHostSettings()
{
    DesignDocument* design = gCurrentDesign;
    if (!design) return 0;
    DesignSettings* settings = NewDesignSettings();
    DesignSettings* defaults = NewDesignSettings();
    if (!settings || !defaults) {
        free(settings);
        free(defaults);
        MarkExchangeDamaged();
        return 0;
    }
    free(design->settings);
    design->settings = settings;
    gReadTopographyNamed = false;
    gReadToolFontSet = false;

    int16_t tag = 0;
    ReadShortLE(&tag);
    bool ok = !ExchangeDamaged();
    if (ok && tag == kExchangeTagSettings) {
        ok = ReadSettingsRows(settings) && IsSoundSettings(settings);
        KeepSettingsInRange(settings, defaults);
        if (ok && gDesignStream.readVersion >= kExchangeVersion10000)
            ok = ReadHostViewSnapshots() && ReadHostMaterialPalettes();
    }
    free(defaults);
    return ok ? 1 : 0;
}

int ReadHostViewSnapshots()
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return 0;
    int32_t count = 0;
    ReadLongLE(&count);
    if (ExchangeDamaged()) return 0;
    if (count <= 0) return 1;
    settings->viewName[0] = '\0';
    FreeViewSnapshots();
    if (!ExchangeFits(count, kSnapshotBytes)) return 0;
    for (int32_t i = 0; i < count && !ExchangeDamaged(); i++) {
        ViewSnapshot* snapshot = NewViewSnapshot();
        if (!snapshot) {
            MarkExchangeDamaged();
            break;
        }
        ReadCountedTextInto(snapshot->name, sizeof snapshot->name);
        ReadSnapshotFields(snapshot);
    }
    return ExchangeDamaged() ? 0 : 1;
}

int ReadHostMaterialPalettes()
{
    DesignDocument* design = gCurrentDesign;
    if (!design) return 0;
    while (design->palette) FreeMaterialPalette(design->palette);
    int32_t count = 0;
    ReadLongLE(&count);
    if (ExchangeDamaged()) return 0;
    // The first tag comes only with palettes to read.
    if (count <= 0) return 1;
    // A palette holds at least its flag, name, group and entry counts and
    // the tag after it.
    if (!ExchangeFits(count, 17)) return 0;
    int32_t tag = 0;
    ReadLongLE(&tag);
    MaterialPalette* palette = nullptr;
    if (tag == kExchangeTagPalette) palette = NewMaterialPalette();
    for (int32_t i = 0; i < count && palette && tag != kExchangeTagPalettesEnd; i++) {
        if (ExchangeDamaged() || !ReadPalette(palette)) return 0;
        ReadLongLE(&tag);
        palette = nullptr;
        if (tag != kExchangeTagPalettesEnd && !ExchangeDamaged()) palette = NewMaterialPalette();
    }
    if (!ExchangeDamaged() && tag == kExchangeTagPalette && !palette) MarkExchangeDamaged();
    return ExchangeDamaged() ? 0 : 1;
}

// ---- the whole file ----------------------------------------------------------------

int ReadHostExchangeFile(const char* path)
{
    if (!gCurrentDesign || !gPlanWindow) return 0;
    if (!OpenExchangeForReading(path)) {
        TellNoExchangeFile();
        return 0;
    }
    HostExchangeResult result = ReadOpenHostExchange();
    if (result == kExchangeDamaged || result == kExchangeUnknownVersion) TellDamagedFile();
    if (result == kExchangeWrittenBack) TellWrittenBackFile();
    return result == kExchangeRead ? 1 : 0;
}

HostExchangeResult ReadOpenHostExchange()
{
    DesignDocument* design = gCurrentDesign;
    if (!design) {
        CloseExchangeReading();
        return kExchangeDamaged;
    }
    ResetExchangeDamage();
    gStatusBarHooks.resetStatusBar();

    HostExchangeHeader header;
    ReadHostExchangeHeader(&header);
    if (header.writtenBack) {
        CloseExchangeReading();
        return kExchangeWrittenBack;
    }
    if (!header.complete || !IsExchangeVersion(header.version)) {
        free(header.hostDirectory);
        CloseExchangeReading();
        return kExchangeUnknownVersion;
    }
    CommitHeader(&header);
    gDesignStream.readVersion = header.version;
    gDesignStream.headerWord = header.headerWord;

    // The design is read into a design of its own, which replaces the held
    // one only when the whole file was read.
    DesignDocument* read = (DesignDocument*)calloc(1, sizeof(DesignDocument));
    if (!read) {
        CloseExchangeReading();
        return kExchangeDamaged;
    }
    HeldState held;
    HoldState(&held);
    gCurrentDesign = read;
    uint8_t undoSuspended = gUndoSuspended;
    gUndoSuspended = 1;
    BeginWallMeasurePass();
    bool whole = ReadHostSettings() && ReadHostFloors() && ReadHostObjects();
    // A design has its three floors: a file without one of them is damaged
    // and takes nothing from what is held.
    FloorLayer* floors[3] = { FindFloorLayer(kFirstFloorName), FindFloorLayer(kSecondFloorName),
                              FindFloorLayer(kThirdFloorName) };
    whole = whole && floors[0] && floors[1] && floors[2];
    EndWallMeasurePass(whole);
    gUndoSuspended = undoSuspended;
    CloseExchangeReading();
    gCurrentDesign = design;
    if (!whole) {
        FreeDesignContents(read);
        free(read->settings);
        free(read);
        RestoreState(&held);
        gStatusBarHooks.resetStatusBar();
        return kExchangeDamaged;
    }
    TakeOverDesign(design, read);
    free(read);
    KeepReadBoxes(&held);
    if (gReadToolFontSet) gTextFontDefault = gReadToolFont;
    gExchangeVersion = header.version;

    ChooseWorkingFloor(design, floors);
    PrepareReadSettings(design->settings, gReadTopographyNamed);
    InvalidatePlanView();
    RebuildScene3D();
    gStatusBarHooks.resetStatusBar();
    return kExchangeRead;
}
