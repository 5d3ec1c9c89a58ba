// The cabinet program's exchange file: a design-family file of one cabinet,
// its header block and its parts. Also the header of a cabinet group in the
// design file, and the deck steps that version-10350 designs kept as flags
// of a deck's sides.
#include "files/files.h"
#include "files/record_io.h"

#include "ui/ui.h"
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <cstdlib>
#include <cstring>

namespace {

// The cabinet's elevation: a native float at the end of its header block.
const size_t kCabinetElevationOffset = kCabinetGroupRecordBytes - sizeof(float);

const char kUnrecognizedCaption[] = "File Error - Unrecognized Format";
const char kNotCabinetFile[] =
    "This file has been damaged, or was created by a more recent version of Talvo! Cabcraft.";

// Bits of a version-10350 deck side's flags: the side has steps, with a
// handrail on their left and on their right.
const int32_t kOldDeckStepsLeftHandrail = 0x08;
const int32_t kOldDeckStepsRightHandrail = 0x10;

// The cabinet handed over: the outermost owner of the first object of the
// working floor with a selected point that is a cabinet part or group.
DesignObject* FindSelectedCabinet(FloorLayer* floor)
{
    for (DesignObject* object = floor ? floor->firstObject : nullptr; object;
         object = object->next) {
        if (!IsAnySegmentSelected(object)) continue;
        if (object->kind == kKindCabinet || object->subkind == kSubkindCabinetGroup)
            return FindOutermostOwner(object);
    }
    return nullptr;
}

bool IsCabinetGroupWithHeader(const DesignObject* object)
{
    return object && object->kind == kKindGroup && object->subkind == kSubkindCabinetGroup
        && object->kindData;
}

void ShowNotCabinetFile()
{
    ShowMessageBox(TranslateText(kNotCabinetFile), kUnrecognizedCaption,
                   MB_OK | MB_TASKMODAL | MB_ICONWARNING);
}

}  // namespace

void WriteCabinetHeader(const void* header)
{
    if (!header) return;
    WriteLongBE(kCabinetGroupRecordBytes);
    WriteStreamBytes(header, kCabinetGroupRecordBytes);
}

// A merge that brings a new cabinet (none is being modified) puts it at the
// design's working elevation. Null when the bytes end early; when memory
// runs out the bytes are passed over so the stream stays in step.
void* ReadCabinetHeader()
{
    int32_t storedLength = 0;
    ReadLongBE(&storedLength);
    uint8_t* header = (uint8_t*)calloc(1, kCabinetGroupRecordBytes);
    if (!header) {
        SkipStreamBytes(kCabinetGroupRecordBytes);
        return nullptr;
    }
    if (ReadStreamBytes(header, kCabinetGroupRecordBytes) != kCabinetGroupRecordBytes) {
        free(header);
        return nullptr;
    }
    const DesignSettings* settings = CurrentDesignSettings();
    if (gMergeMode && !gCabinetOutForEditing && settings)
        memcpy(header + kCabinetElevationOffset, &settings->workingElevation, sizeof(float));
    return header;
}

int WriteCabinetParts(DesignObject* first)
{
    for (DesignObject* part = first; part; part = part->next) WriteObjectRecord(part);
    WriteShortBE(kStreamEndTag);
    return gDesignStream.writeFailed ? 0 : 1;
}

uint8_t WriteCabinetExchangeFile(const char* path)
{
    gDesignStream.writeVersion = kDesignVersion10450;
    gFileWriteOpen = 1;
    DesignDocument* design = gCurrentDesign;
    if (!design || !CurrentDesignSettings() || !path) return 0;
    // Nothing is written when there is no cabinet to hand over.
    DesignObject* cabinet = FindSelectedCabinet(design->workingFloor);
    if (!IsCabinetGroupWithHeader(cabinet)) return 0;
    if (!OpenStreamForWriting(path)) return 0;
    gDesignStream.writeVersion = kDesignVersion10450;
    memcpy((uint8_t*)cabinet->kindData + kCabinetElevationOffset, &cabinet->elevation,
           sizeof(float));
    WriteDesignFileHeader();
    WriteCabinetHeader(cabinet->kindData);
    if (!WriteCabinetParts(cabinet->firstChild)) {
        DiscardStreamFile();
        return 0;
    }
    if (!CloseStream()) return 0;
    gFileWriteOpen = 0;
    return 1;
}

uint8_t ReadCabinetExchangeFile(const char* path, void** header)
{
    if (header) *header = nullptr;
    if (!header || !CurrentDesignSettings() || !gPlanWindow) return 0;
    if (!OpenStreamForReading(path)) return 0;
    gStatusBarHooks.resetStatusBar();
    ReadDesignFileHeader();
    int32_t version = gDesignStream.readVersion;
    void* block = nullptr;
    if (!StreamReadFailed()
        && (version == kDesignVersion10450 || version == kDesignVersion10500))
        block = ReadCabinetHeader();
    int ok = block != nullptr;
    if (ok) {
        // The parts are merged into the working floor as cabinet parts; a
        // damaged list adds nothing.
        uint8_t merge = gMergeMode, cabinet = gCabinetImport;
        gMergeMode = 1;
        gCabinetImport = 1;
        ok = ReadDesignRecords();
        gMergeMode = merge;
        gCabinetImport = cabinet;
    }
    CloseStream();
    if (!ok) {
        free(block);
        ShowNotCabinetFile();
        return 0;
    }
    AdjustCabinetElevations();
    *header = block;
    return 1;
}

void AdjustCabinetElevations()
{
    DesignDocument* design = gCurrentDesign;
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    for (FloorLayer* floor = design->firstLayer; floor; floor = floor->next) {
        for (DesignObject* object = floor->firstObject; object; object = object->next) {
            if (object->kind != kKindCabinet || !IsAnySegmentSelected(object)) continue;
            float lift = DesignToPageLength(object->elevation, settings, 0);
            for (ObjectSegment* s = object->firstSegment; s; s = s->next) s->point[1] -= lift;
            object->elevation = 0.0f;
        }
    }
}

// The steps that version-10350 decks kept as flags of their sides.
void AddDeckStepsFromSegment(DesignObject* deck, ObjectSegment* segment, ObjectSegment* next)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings || !deck || !segment) return;
    if (!(segment->segmentFlags & kDeckStepsSegmentFlag)) return;
    DesignObject* last = deck->firstChild;
    while (last && last->next) last = last->next;
    InsertDeckSteps(deck, segment, next);
    DesignObject* steps = deck->firstChild;
    while (steps && steps->next) steps = steps->next;
    if (!steps || steps == last || steps->kind != kKindDeckSteps || !steps->kindData) return;
    // The side kept the steps' width and height where the later versions
    // keep a wall side's offsets.
    DoorWindowType* record = (DoorWindowType*)steps->kindData;
    record->width = DesignToPageLength(segment->offsetsA[1], settings, 0);
    record->height = DesignToPageLength(segment->offsetsB[0], settings, 0);
    record->verticalBars = (segment->segmentFlags & kOldDeckStepsLeftHandrail) ? 1 : 0;
    record->horizontalBars = (segment->segmentFlags & kOldDeckStepsRightHandrail) ? 1 : 0;
}
