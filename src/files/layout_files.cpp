// The kinds of file that travel on the design stream: layout files and
// layout templates, the print hand-over file, full design files, the plan
// and 3D symbol libraries and the design templates. Each routine opens its
// file, runs the record writer or reader and closes the file again.
#include "files/files.h"
#include "files/record_io.h"

#include "ui/ui.h"
#include "ui/commands.h"
#include "elements/elements.h"
#include "model/layoutbox.h"
#include "model/model.h"
#include "openings/openings.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ---- messages ---------------------------------------------------------------

const char kUnrecognizedCaption[] = "File Error - Unrecognized Format";
const char kDamagedDesign[] =
    "This file has been damaged, or was created by a more recent version of Talvo! Domicad.";
const char kDamagedSymbol[] =
    "A symbol file has been damaged, or was created by a more recent version of Talvo! Domicad.";
const char kDamagedTemplate[] =
    "This template file has been damaged, or was created by a more recent version of Talvo! "
    "Domicad.";

const char kSaveErrorCaption[] = "File Save Error";
const char kSaveError[] =
    "An error was encountered while attempting to save this file.  Make sure this file's "
    "attributes are not set to Read Only, and that the file location is not located on a Read "
    "Only device.\n\nUse the Save As menu option to save this file in a different location.";
const char kSavePrintError[] =
    "An error was encountered while attempting to save this print file.  Make sure this file's "
    "attributes are not set to Read Only, and that the file location is not located on a Read "
    "Only device.\n\nUse the Save As menu option to save this file in a different location.";

void ShowWarning(const char* text, const char* caption)
{
    ShowMessageBox(text, caption, MB_OK | MB_TASKMODAL | MB_ICONWARNING);
}

// Reads the 6-byte header; false when the file is too short to hold one
// (the stream's version would otherwise be the previous file's).
bool ReadHeader()
{
    ReadDesignFileHeader();
    return !StreamReadFailed();
}

bool IsLayoutRecordsVersion(int32_t version)
{
    return version <= kDesignVersion10500 && DesignSettingsBytes(version) > 0;
}

bool HasThreeFloors()
{
    return FindFloorLayer(kFirstFloorName) && FindFloorLayer(kSecondFloorName)
        && FindFloorLayer(kThirdFloorName);
}

// ---- writers ----------------------------------------------------------------

// Header, optional settings block, records, optional page trailer; every
// write is checked and the old file is replaced only when all were stored.
// Shows the writer's message and returns 0 on any failure.
uint8_t WriteDesignFamilyFile(const char* path, int32_t version, bool settingsBlock,
                              bool pageTrailer, const char* errorText)
{
    if (!path || !OpenStreamForWriting(path)) {
        ShowFileSaveError(errorText, path);
        return 0;
    }
    gDesignStream.writeVersion = version;
    WriteDesignFileHeader();
    int ok = !gDesignStream.writeFailed;
    if (ok && settingsBlock) ok = WriteSettingsBlock();
    if (ok) ok = WriteRecordList();
    if (ok && pageTrailer) ok = WritePageTrailer();
    if (ok) {
        ok = CloseStream();
    } else {
        DiscardStreamFile();
    }
    if (!ok) {
        ShowFileSaveError(errorText, path);
        return 0;
    }
    return 1;
}

// ---- design file reading ------------------------------------------------------

// The design's layers taken aside while a file's floors are read, so that a
// damaged file can give them back.
struct HeldLayers {
    FloorLayer* first;
    FloorLayer* working;
    FloorLayer* view;
};

HeldLayers TakeLayersAside(DesignDocument* design)
{
    HeldLayers held = { design->firstLayer, design->workingFloor, design->viewLayer };
    design->firstLayer = nullptr;
    design->workingFloor = nullptr;
    design->viewLayer = nullptr;
    return held;
}

void PutLayersBack(DesignDocument* design, const HeldLayers& held)
{
    design->firstLayer = held.first;
    design->workingFloor = held.working;
    design->viewLayer = held.view;
}

void DeleteHeldLayers(const HeldLayers& held)
{
    FloorLayer* layer = held.first;
    while (layer) {
        FloorLayer* next = layer->next;
        DeleteFloorLayer(layer);
        layer = next;
    }
}

// The working floor becomes the first of the three floors that is shown
// and editable; unchanged when none is.
void ChooseWorkingFloor()
{
    const char* names[] = { kFirstFloorName, kSecondFloorName, kThirdFloorName };
    for (const char* name : names) {
        FloorLayer* floor = FindFloorLayer(name);
        if (floor && floor->shown && floor->editable) {
            gCurrentDesign->workingFloor = floor;
            return;
        }
    }
}

// ---- symbol libraries -----------------------------------------------------------

struct SymbolFile {
    int16_t kind;
    const char* stem;
};

const SymbolFile kSymbolFiles[] = {
    { 55, "RECSINGL" },    { 65, "RECGFI" },      { 66, "RECSW" },
    { 67, "RECWP" },       { 68, "RECFLR" },      { 69, "RECCLG" },
    { 70, "REC220" },      { 71, "REC220FLR" },   { 72, "REC220CLG" },
    { 73, "SWSINGL" },     { 74, "SW3WAY" },      { 75, "SW4WAY" },
    { 76, "SW5WAY" },      { 77, "SWDIM" },       { 78, "SWWP" },
    { 79, "LTFIXTURE" },   { 80, "LTRECESSED" },  { 81, "LTHVL" },
    { 82, "LTVL" },        { 83, "LTFLOOD" },     { 84, "TVOUTLET" },
    { 85, "PHOUTLET" },    { 86, "SMKDETECT" },   { 87, "THERMOST" },
    { 88, "CLGFAN" },      { 90, "TOILET" },      { 91, "KIT1SINK" },
    { 92, "KIT2SINK" },    { 93, "KIT3SINK" },    { 94, "OVALSINK" },
    { 95, "STDTUB" },      { 96, "SPATUB" },      { 97, "SHOWER" },
    { 98, "WATERHTR" },    { 99, "HOSEBIB" },     { 109, "GASBIB" },
    { 110, "FLRDRAIN" },   { 118, "HVACFLRREG" }, { 119, "HVACCLGREG" },
    { 120, "HVACRETURN" }, { 121, "HVACFURNACE" }, { 122, "HVACAC" },
    { 123, "HVACHEATPUMP" }, { 124, "HVACBBHTR" },
};
static_assert(sizeof kSymbolFiles / sizeof kSymbolFiles[0] == 44, "44 symbol kinds");

void FreeSymbolLibrary(DesignObject** head)
{
    DesignObject* node = *head;
    *head = nullptr;
    while (node) {
        DesignObject* next = node->next;
        node->prev = nullptr;
        node->next = nullptr;
        FreeDesignObject(node);
        node = next;
    }
}

void FreeNodeParts(DesignObject* node)
{
    DesignObject* parts = node->firstChild;
    node->firstChild = nullptr;
    FreeDetachedList(parts);
}

void LoadSymbolLibrary(DesignObject** head, const char* folder, const char* suffix)
{
    FreeSymbolLibrary(head);
    DesignObject* last = nullptr;
    for (const SymbolFile& file : kSymbolFiles) {
        DesignObject* node = AllocateObjectRecord();
        if (!node) return;
        node->kind = file.kind;
        char path[MAX_PATH];
        int n = snprintf(path, sizeof path, "%s%s%s%s", gAppDirectory ? gAppDirectory : "",
                         folder, file.stem, suffix);
        if (gAppDirectory && n > 0 && (size_t)n < sizeof path) ReadSymbolFile(path, node);
        node->prev = last;
        if (last) last->next = node;
        else *head = node;
        last = node;
    }
}

// A symbol part takes the node's kind, so a record whose own kind carries
// data of its own (texts, walls, photos, attachments) cannot become one.
bool CarriesKindData(const DesignObject* object)
{
    return object->kindData || object->image || object->firstChild || object->auxValue
        || object->kind == kKindWall;
}

// Reads the header, the segments and the kind data of a record into a new
// object on `floor` (not added to the floor's list); null, with the rest of
// the data given up, on failure.
DesignObject* ReadRecordParts(FloorLayer* floor, bool addToFloor, bool plantFromMaterial)
{
    DesignObject* object = CreateDesignObject(0, 0, 0, nullptr, nullptr, 0.0f, 0, 0, nullptr,
                                              nullptr, nullptr, nullptr, floor, nullptr);
    if (!object) {
        AbandonStream();
        return nullptr;
    }
    if (!record_io::ReadObjectOutline(object, nullptr) || StreamReadFailed()) {
        FreeDesignObject(object);
        AbandonStream();
        return nullptr;
    }
    if (plantFromMaterial && object->kind == kKindPlant)
        object->plantInfo =
            NewPlantInfo(object->firstSegment ? object->firstSegment->materialA : 0);
    if (addToFloor && object->kind != kKindRoofPiece) AddObjectToLayer(object, floor);
    UpdateObjectBounds(object);
    if (!ReadObjectKindData(object, floor) || StreamReadFailed()) {
        FreeDesignObject(object);
        AbandonStream();
        return nullptr;
    }
    return record_io::GroupDimensionWithLabel(object, addToFloor);
}

// Moves an object and everything under it by the shift (the parts were
// selected when read).
void MoveWithChildren(DesignObject* object, const TransformRecord* shift)
{
    MoveSelectedSegments(object, shift);
    for (DesignObject* child = object->firstChild; child; child = child->next)
        MoveWithChildren(child, shift);
}

// ---- design templates -----------------------------------------------------------

void SetSegmentMaterials(DesignObject* object, MaterialCode material)
{
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        s->materialA = material;
        s->materialB = material;
    }
}

// The objects of a template read so far, waiting to join the end of their
// floor (gTemplateHeldFloor) once the whole file has been read.
DesignObject* gTemplateHeld = nullptr;
FloorLayer* gTemplateHeldFloor = nullptr;

// The first roof of the design, walking its floors in order; the objects of
// a template being read count as the end of their floor.
DesignObject* FirstRoofOfDesign()
{
    for (FloorLayer* floor = gCurrentDesign->firstLayer; floor; floor = floor->next) {
        for (DesignObject* object = floor->firstObject; object; object = object->next)
            if (object->kind == kKindRoof) return object;
        if (floor != gTemplateHeldFloor) continue;
        for (DesignObject* object = gTemplateHeld; object; object = object->next)
            if (object->kind == kKindRoof) return object;
    }
    return nullptr;
}

// Fits an object of a template to the current design and rebuilds it.
void FitTemplateObject(DesignObject* object, FloorLayer* floor)
{
    DesignSettings* settings = CurrentDesignSettings();
    switch (object->kind) {
    case kKindWall:
        if (object->rotation < 0.5f) object->rotation = floor->height;
        if (object->dims[0] < 6.0f) object->dims[0] = 16.0f;
        if (object->material == 0) object->material = 1700;
        object->lineWidth = settings->wallThickness;
        object->material2 = 0;
        for (uint16_t& c : object->color2) c = 0xFFFF;
        break;
    case kKindPathway:
        object->lineWidth = gPathwayToolWidth;
        SetSegmentMaterials(object, gPathwayToolMaterial);
        break;
    case kKindEdging:
        SetSegmentMaterials(object, gEdgingToolMaterial);
        break;
    case kKindFence:
        object->material = settings->fenceStyle;
        SetSegmentMaterials(object, gFenceToolMaterial);
        break;
    case kKindGroundFillRegion:
        SetSegmentMaterials(object, gFillToolMaterial);
        break;
    case kKindRoof: {
        DesignObject* model = FirstRoofOfDesign();
        if (model && model != object) {
            object->lineWidth = model->lineWidth;
            if (ObjectSegment* first = model->firstSegment) {
                for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
                    s->materialA = first->materialA;
                    s->materialB = first->materialB;
                    memcpy(s->colorA, first->colorA, sizeof s->colorA);
                    memcpy(s->colorB, first->colorB, sizeof s->colorB);
                }
            }
        }
        break;
    }
    default:
        break;
    }
    // Templates rebuild what a design file rebuilds, except freehand roofs.
    if (object->kind != kKindFreehandRoof) record_io::RebuildReadObject(object);
}

bool CanReadIntoWorkingFloor()
{
    return gCurrentDesign && gCurrentDesign->settings && gCurrentDesign->workingFloor
        && gPlanWindow;
}

}  // namespace

void ShowFileSaveError(const char* errorText, const char* path)
{
    char message[2 * MAX_PATH + 1024];
    FormatFileError(message, sizeof message, TranslateText(errorText), path ? path : "",
                    gStreamError);
    ShowWarning(message, TranslateText(kSaveErrorCaption));
}

// ---- layout files and the print hand-over file ------------------------------------

uint8_t SaveLayoutFile(const char* path)
{
    gDesignStream.writeVersion = kDesignVersion10500;
    gFileWriteOpen = 1;
    if (!CurrentDesignSettings() || !gFrameWindow || !gMdiClient) return 0;
    if (!WriteDesignFamilyFile(path, kDesignVersion10500, false, true, kSaveError)) return 0;
    gFileWriteOpen = 0;
    return 1;
}

uint8_t SavePrintFile(const char* path)
{
    gDesignStream.writeVersion = kDesignVersion10800;
    gFileWriteOpen = 1;
    if (!CurrentDesignSettings()) return 0;
    if (!WriteDesignFamilyFile(path, kDesignVersion10800, true, false, kSavePrintError))
        return 0;
    gFileWriteOpen = 0;
    return 1;
}

int BuildTopographyPath(const char* designPath, const char* name, char* path, size_t size)
{
    if (!path || size == 0) return 0;
    path[0] = '\0';
    if (!name || !name[0]) return 1;
    bool onlyDots = true;
    for (const char* p = name; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':') return 0;
        if ((unsigned char)*p < 0x20) return 0;
        if (*p != '.') onlyDots = false;
    }
    if (onlyDots || strstr(name, "..")) return 0;

    size_t folder = 0;
    if (designPath) {
        for (size_t i = 0; designPath[i]; i++)
            if (designPath[i] == '\\' || designPath[i] == '/' || designPath[i] == ':')
                folder = i + 1;
    }
    size_t nameLength = strlen(name);
    if (folder + nameLength + 1 > size) return 0;
    if (folder) memcpy(path, designPath, folder);
    memcpy(path + folder, name, nameLength + 1);
    return 1;
}

uint8_t ReadFullDesignFile(const char* path, uint8_t layoutProgram)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !gPlanWindow) return 0;
    if (!OpenStreamForReading(path)) return 0;
    gStatusBarHooks.resetStatusBar();

    // The settings reader frees the record it replaces: it is given a copy,
    // so that the design's own record survives a file whose records turn
    // out damaged.
    DesignSettings* kept = design->settings;
    DesignSettings* scratch = (DesignSettings*)malloc(sizeof(DesignSettings));
    if (!scratch) {
        DiscardStreamFile();
        gStatusBarHooks.resetStatusBar();
        return 0;
    }
    memcpy(scratch, kept, sizeof(DesignSettings));
    design->settings = scratch;
    bool settingsRead = false;
    if (ReadHeader()) {
        int32_t version = gDesignStream.readVersion;
        if (version == kDesignVersion10800) settingsRead = ReadSettingsBlock() != 0;
        else if (DesignSettingsBytes(version) > 0) settingsRead = ReadOldSettingsBlock(version) != 0;
    }
    if (!settingsRead) {
        free(design->settings);
        design->settings = kept;
        DiscardStreamFile();
        ShowWarning(kDamagedDesign, kUnrecognizedCaption);
        gStatusBarHooks.resetStatusBar();
        return 0;
    }

    DesignSettings* settings = design->settings;
    if (settings->layoutColor[0] == 0 && settings->layoutColor[1] == 192
        && settings->layoutColor[2] == 0) {
        settings->layoutColor[0] = 24415;
        settings->layoutColor[1] = 36751;
        settings->layoutColor[2] = 12079;
    }

    // The design's floors give way only to a file that brings the three
    // floors a design needs: everything is read and checked first, and a
    // file that fails keeps the design, its floors and its settings.
    bool replaceFloors = !gMergeMode && design->firstLayer;
    HeldLayers former = {};
    if (replaceFloors) former = TakeLayersAside(design);
    HeldRecords* held = ReadHeldDesignRecords();
    CloseStream();
    bool complete = held && FindHeldRecordsFloor(held, kFirstFloorName)
        && FindHeldRecordsFloor(held, kSecondFloorName)
        && FindHeldRecordsFloor(held, kThirdFloorName);
    if (!complete) {
        DiscardDesignRecords(held);
        if (replaceFloors) PutLayersBack(design, former);
        free(design->settings);
        design->settings = kept;
        ShowWarning(kDamagedDesign, kUnrecognizedCaption);
        InvalidatePlanView();
        RebuildScene3D();
        gStatusBarHooks.resetStatusBar();
        return 0;
    }
    free(kept);
    CommitDesignRecords(held);
    if (replaceFloors) DeleteHeldLayers(former);

    // The topography file is taken only by its plain name, from the
    // folder of this file or the content folder.
    settings = design->settings;
    char name[sizeof settings->topographyFile];
    memcpy(name, settings->topographyFile, sizeof name);
    name[sizeof name - 1] = '\0';
    char topography[MAX_PATH];
    BuildTopographyPath(path, name, topography, sizeof topography);
    ImportTopographyFile(topography);

    ChooseWorkingFloor();
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, kCmdTopPlanView, 0);
    if (layoutProgram) {
        design->settings->cameraMode = 1;
        ReadColorPreferences();
    }
    gFileHooks.selectToolGroup(1);
    InvalidatePlanView();
    RebuildScene3D();
    gStatusBarHooks.resetStatusBar();
    return 1;
}

uint8_t LoadLayoutRecords(const char* path, uint8_t keep)
{
    if (!CurrentDesignSettings() || !gPlanWindow) return 0;
    if (!OpenStreamForReading(path)) return 0;
    gStatusBarHooks.resetStatusBar();
    uint8_t result = 0;
    if (!ReadHeader() || !IsLayoutRecordsVersion(gDesignStream.readVersion)) {
        DiscardStreamFile();
        ShowWarning(TranslateText(kDamagedDesign), kUnrecognizedCaption);
    } else {
        // The records reach the design only with the page trailer read: a
        // file cut inside it adds nothing. The trailer's values are taken
        // only when all of its bytes were read.
        HeldRecords* held = ReadHeldDesignRecords();
        int ok = held && ReadPageTrailer(keep);
        CloseStream();
        if (ok) {
            CommitDesignRecords(held);
        } else {
            DiscardDesignRecords(held);
            ShowWarning(TranslateText(kDamagedDesign), kUnrecognizedCaption);
        }
        result = (ok && HasThreeFloors()) ? 1 : 0;
        InvalidatePlanView();
        // The model is built now only for a box's view that shows it over
        // the sheet; otherwise when a view next does.
        if (AnyBoxShowsItsView()) RebuildScene3D();
        else DeferScene3DRebuild();
    }
    gStatusBarHooks.resetStatusBar();
    return result;
}

uint8_t IsReadableLayoutFile(const char* path)
{
    if (!path || !OpenStreamForReading(path)) return 0;
    const bool readable = ReadHeader() && IsLayoutRecordsVersion(gDesignStream.readVersion);
    DiscardStreamFile();
    return readable ? 1 : 0;
}

// ---- symbol libraries -----------------------------------------------------------------

void LoadSymbolLibrary2D()
{
    LoadSymbolLibrary(&gSymbols2D, "\\OBJECTS\\SYMBOL2D\\", "2D.TTM");
}

void LoadSymbolLibrary3D()
{
    LoadSymbolLibrary(&gSymbols3D, "\\OBJECTS\\SYMBOL3D\\", "3D.TTM");
}

int SkipToLibraryRecords()
{
    int32_t skipped = ReadHeader() ? SkippedSettingsBytes(gDesignStream.readVersion) : 0;
    return skipped > 0 && SkipSettingsBlock(skipped);
}

uint8_t ReadSymbolFile(const char* path, DesignObject* node)
{
    if (!node || !CanReadIntoWorkingFloor()) return 0;
    if (!OpenStreamForReading(path)) return 0;
    int ok = SkipToLibraryRecords();
    if (ok) ok = ReadSymbolRecords(node);
    CloseStream();
    if (!ok) {
        FreeNodeParts(node);
        ShowWarning(TranslateText(kDamagedSymbol), kUnrecognizedCaption);
        return 0;
    }
    CentreSymbolParts(node);
    // The library outlives the design whose floor the parts were read on.
    for (DesignObject* part = node->firstChild; part; part = part->next)
        SetObjectLayerRecursive(part, nullptr);
    return 1;
}

int ReadSymbolRecords(DesignObject* node)
{
    if (!node || !CanReadIntoWorkingFloor()) return 0;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    // Groups do not become parts; they are let go once read.
    DesignObject* looseGroups = nullptr;
    DesignObject* last = nullptr;
    DesignObject* openGroup = nullptr;
    int ok = 1;
    for (;;) {
        int16_t tag = ReadRecordTag();
        if (StreamReadFailed()) {
            ok = 0;
            break;
        }
        if (tag == kStreamEndTag) break;
        if (tag == kRecordTagFloor) {
            if (!SkipFloorRecord()) ok = 0;
        } else if (tag == kRecordTagObject) {
            DesignObject* object = ReadSymbolObject(floor, 1, node);
            if (StreamReadFailed()) ok = 0;
            last = object;
            if (object) {
                SetObjectSelected(object, 1, 0);
                if (object->owner != node) {
                    object->next = looseGroups;
                    looseGroups = object;
                }
            }
        } else if (tag == kRecordTagGroupOpen) {
            openGroup = last;
        } else if (tag == kRecordTagGroupClose) {
            if (openGroup) {
                UpdateObjectBoundsEx(openGroup, 0, 1);
                DesignObject* first = openGroup->firstChild;
                if (first && IsLibraryComponentKind(first->kind)) RebuildComponentSymbol(first);
            }
            openGroup = nullptr;
        }
        if (!ok) break;
    }
    while (looseGroups) {
        DesignObject* next = looseGroups->next;
        looseGroups->next = nullptr;
        looseGroups->floor = nullptr;
        FreeDesignObject(looseGroups);
        looseGroups = next;
    }
    return ok;
}

DesignObject* ReadSymbolObject(FloorLayer* floor, uint8_t attach, DesignObject* node)
{
    if (!floor) return nullptr;
    DesignObject* object = ReadRecordParts(floor, false, false);
    if (!object) return nullptr;
    if (attach && node && object->kind != kKindGroup) {
        if (CarriesKindData(object)) {
            FreeDesignObject(object);
            return nullptr;
        }
        AttachToSymbolNode(object, node);
    }
    SetObjectSelected(object, 1, 0);
    if (object->kind != kKindGroup) {
        ComputePlanarTextureCoords(object);
        ComputePathTextureCoords(object);
    }
    return object;
}

void AttachToSymbolNode(DesignObject* object, DesignObject* node)
{
    if (!object || !node) return;
    object->kind = node->kind;
    object->owner = node;
    object->next = nullptr;
    DesignObject* last = node->firstChild;
    while (last && last->next) last = last->next;
    object->prev = last;
    if (last) last->next = object;
    else node->firstChild = object;
}

void CentreSymbolParts(DesignObject* node)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!node || !node->firstChild || !settings) return;
    float box[6];
    SetEmptyBox3D(box);
    for (DesignObject* part = node->firstChild; part; part = part->next)
        MeasureObject3D(part, 0, box, 0);
    if (box[kWorldMinX] > box[kWorldMaxX] || box[kWorldMinZ] > box[kWorldMaxZ]) return;

    TransformRecord shift = {};
    shift.move[0] = -(box[kWorldMinX] + box[kWorldMaxX]) / 2.0f;
    shift.move[2] = IsCentredInDepth(node->kind) ? -(box[kWorldMinZ] + box[kWorldMaxZ]) / 2.0f
                                                 : -box[kWorldMinZ];
    // The shift is in the plan's x and z, whatever view the design shows.
    int16_t viewKind = settings->viewKind;
    settings->viewKind = 2;
    for (DesignObject* part = node->firstChild; part; part = part->next)
        MoveWithChildren(part, &shift);
    settings->viewKind = viewKind;
}

// ---- design templates -------------------------------------------------------------------

uint8_t ReadTemplateFile(const char* path)
{
    if (!CanReadIntoWorkingFloor()) return 0;
    if (!OpenStreamForReading(path)) return 0;
    int ok = SkipToLibraryRecords();
    if (ok) ok = ReadTemplateRecords();
    CloseStream();
    if (!ok) {
        ShowWarning(TranslateText(kDamagedTemplate), kUnrecognizedCaption);
        return 0;
    }
    return 1;
}

int ReadTemplateRecords()
{
    if (!CanReadIntoWorkingFloor()) return 0;
    // A custom component or trim being loaded goes to its temporary layer.
    FloorLayer* floor = gLoadingAttachment && gAttachDefLayer ? gAttachDefLayer
                                                              : gCurrentDesign->workingFloor;
    // The objects read wait outside the floor until the whole file has been
    // read: a damaged template adds nothing.
    DesignObject* heldTail = nullptr;
    gTemplateHeld = nullptr;
    gTemplateHeldFloor = floor;
    DesignObject* last = nullptr;
    DesignObject* openGroup = nullptr;
    DesignObject* groupTail = nullptr;
    int ok = 1;
    for (;;) {
        int16_t tag = ReadRecordTag();
        if (StreamReadFailed()) {
            ok = 0;
            break;
        }
        if (tag == kStreamEndTag) break;
        if (tag == kRecordTagFloor) {
            if (!SkipFloorRecord()) ok = 0;
        } else if (tag == kRecordTagObject) {
            DesignObject* object = ReadTemplateObject(floor, 0);
            if (StreamReadFailed()) {
                ok = 0;
            } else if (object) {
                last = object;
                SetObjectSelected(object, 1, 0);
                // Only the list links: the object's own children stay.
                object->prev = openGroup ? groupTail : heldTail;
                object->next = nullptr;
                if (openGroup) {
                    object->owner = openGroup;
                    object->floor = openGroup->floor;
                    if (groupTail) groupTail->next = object;
                    else openGroup->firstChild = object;
                    groupTail = object;
                } else {
                    if (heldTail) heldTail->next = object;
                    else gTemplateHeld = object;
                    heldTail = object;
                }
            } else {
                last = nullptr;
            }
        } else if (tag == kRecordTagGroupOpen) {
            // Only a group holds members, and groups do not nest in a file.
            if (openGroup || (last && last->kind != kKindGroup)) {
                ok = 0;
            } else if (last) {
                openGroup = last;
                groupTail = last->firstChild;
                while (groupTail && groupTail->next) groupTail = groupTail->next;
            }
        } else if (tag == kRecordTagGroupClose) {
            if (openGroup) UpdateObjectBoundsEx(openGroup, 0, 1);
            openGroup = nullptr;
            groupTail = nullptr;
        }
        if (!ok) break;
    }
    DesignObject* held = gTemplateHeld;
    gTemplateHeld = nullptr;
    gTemplateHeldFloor = nullptr;
    if (!ok) {
        FreeDetachedList(held);
        return 0;
    }
    if (openGroup) UpdateObjectBoundsEx(openGroup, 0, 1);
    while (held) {
        DesignObject* next = held->next;
        held->prev = nullptr;
        held->next = nullptr;
        AddObjectToLayer(held, floor);
        held = next;
    }
    return 1;
}

DesignObject* ReadTemplateObject(FloorLayer* floor, uint8_t addToFloor)
{
    if (!floor || !CurrentDesignSettings()) return nullptr;
    DesignObject* object = ReadRecordParts(floor, addToFloor != 0, true);
    if (!object) return nullptr;
    if (object->kind == kKindRoofPiece) {
        // Roof pieces are regenerated by their roofs.
        FreeDesignObject(object);
        return nullptr;
    }
    if (gMergeMode) SetObjectSelected(object, 1, 0);
    if (object->kind != kKindGroup) {
        ComputePlanarTextureCoords(object);
        ComputePathTextureCoords(object);
        FitTemplateObject(object, floor);
        RebuildObject3D(object);
    }
    return object;
}
