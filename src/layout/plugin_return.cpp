// A plug-in's return file merged into the current design: new elements on
// the layers it names, elements deleted by identifier, the sheet objects
// and layout boxes of its objects section; then the identifier counters
// put above every identifier in use.
#include "layout/layout.h"

#include "files/files.h"
#include "model/model.h"
#include "model/pluginblob.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

const SelectionMode kSelect = 1;

FloorLayer* WorkingFloor()
{
    return gCurrentDesign ? gCurrentDesign->workingFloor : nullptr;
}

void TellUnreadable()
{
    ShowMessageBox(TranslateText("The Plug-In Exchange file has been damaged, or was created by a "
                                 "Plug-In which was intended for use by a more recent version of "
                                 "Talvo! Domicad."),
                   TranslateText("File Error - Unrecognized Format"),
                   MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

// The element read last or the open group may be the one a deletion takes
// away: the reading forgets them rather than follow a freed element.
void ForgetDeleted(FloorsReading* reading, DesignObject* victim)
{
    if (reading->group == victim) reading->group = nullptr;
    if (reading->last && FindOutermostOwner(reading->last) == victim) reading->last = nullptr;
}

// The top-level element of the identifier, layers in order; null for none.
DesignObject* FindElement(int32_t identifier, FloorLayer** layer)
{
    for (FloorLayer* floor = gCurrentDesign->firstLayer; floor; floor = floor->next)
        for (DesignObject* o = floor->firstObject; o; o = o->next)
            if (o->identifier == identifier) {
                *layer = floor;
                return o;
            }
    return nullptr;
}

// ---- the trial reading ----------------------------------------------------------

// A design that stands in for the current one while the file is read on
// trial: copies of its settings and of its layers' names, without objects.
DesignDocument* MakeTrialDesign(DesignDocument* design)
{
    DesignDocument* trial = (DesignDocument*)calloc(1, sizeof(DesignDocument));
    DesignSettings* settings = (DesignSettings*)malloc(sizeof(DesignSettings));
    if (!trial || !settings) {
        free(trial);
        free(settings);
        return nullptr;
    }
    memcpy(settings, design->settings, sizeof(DesignSettings));
    trial->settings = settings;
    DesignDocument* current = gCurrentDesign;
    gCurrentDesign = trial;
    for (FloorLayer* floor = design->firstLayer; floor; floor = floor->next) {
        FloorLayer* copy = NewFloorLayer(floor->name, floor->shown, floor->editable, nullptr);
        if (!copy) continue;
        copy->height = floor->height;
        AppendFloorLayer(copy);
        if (floor == design->workingFloor) trial->workingFloor = copy;
    }
    gCurrentDesign = current;
    return trial;
}

void FreeTrialDesign(DesignDocument* trial)
{
    DesignDocument* current = gCurrentDesign;
    gCurrentDesign = trial;
    while (trial->firstLayer) DeleteFloorLayer(trial->firstLayer);
    gCurrentDesign = current;
    free(trial->settings);
    free(trial);
}

bool ReadSections()
{
    return ReadReturnFloors() && ReadHostObjects();
}

// Reads the file from `start` into a stand-in of the design, the sheet's
// boxes and paper state held aside: true when it reads whole, so that the
// merge cannot stop half way on a damaged file.
bool ReadsWhole(DesignDocument* design, int64_t start)
{
    DesignDocument* trial = MakeTrialDesign(design);
    if (!trial) return false;
    LayoutBox* heldBoxes = gLayoutBoxes;
    const uint8_t heldPaper = gPaperSizeKnown;
    gLayoutBoxes = nullptr;
    gCurrentDesign = trial;
    const bool whole = SeekExchange(start) && ReadSections();
    gCurrentDesign = design;
    FreeTrialDesign(trial);
    FreeLayoutBoxes(gLayoutBoxes);
    gLayoutBoxes = heldBoxes;
    gPaperSizeKnown = heldPaper;
    return whole;
}

}  // namespace

// ---- header and floors -----------------------------------------------------------------

bool ReadReturnHeader(int32_t* first, int32_t* version, int16_t* headerWord)
{
    ReadLongLE(first);
    ReadLongLE(version);
    ReadShortLE(headerWord);
    return !ExchangeDamaged();
}

FloorLayer* ReadReturnLayerName()
{
    char name[kExchangeLayerNameBytes] = "";
    if (!ReadCountedTextInto(name, sizeof name)) return nullptr;
    return FindFloorLayer(name);
}

FloorLayer* DeleteElementById()
{
    int32_t identifier = 0;
    ReadLongLE(&identifier);
    if (ExchangeDamaged() || !gCurrentDesign) return nullptr;
    FloorLayer* layer = nullptr;
    DesignObject* element = FindElement(identifier, &layer);
    if (!element) return nullptr;
    SetObjectSelected(element, kSelect, 0);
    DeleteDesignObject(element);
    return layer;
}

int ReadReturnFloors()
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return 0;
    FloorsReading reading;
    reading.layer = WorkingFloor();
    // The section ends with its tag or with the file.
    while (!ExchangeDamaged() && ExchangeBytesLeft() > 0) {
        int16_t tag = 0;
        ReadShortLE(&tag);
        if (ExchangeDamaged() || tag == kExchangeTagFloorsEnd) break;
        switch (tag) {
        case kReturnTagLayer: {
            FloorLayer* layer = ReadReturnLayerName();
            reading.layer = layer ? layer : WorkingFloor();
            break;
        }
        case kReturnTagDeleteOnLayer:
        case kReturnTagDeleteToWorkingFloor: {
            // Peek the identifier, so that the reading lets go of what the
            // deletion frees.
            const int64_t at = ExchangePosition();
            int32_t identifier = 0;
            ReadLongLE(&identifier);
            FloorLayer* layer = nullptr;
            if (!ExchangeDamaged()) {
                if (DesignObject* victim = FindElement(identifier, &layer))
                    ForgetDeleted(&reading, victim);
                SeekExchange(at);
                layer = DeleteElementById();
            }
            reading.layer = tag == kReturnTagDeleteOnLayer && layer ? layer : WorkingFloor();
            break;
        }
        default:
            // Elements and groups as in the exchange file; other tags are
            // passed over.
            ReadFloorsElementTag(tag, &reading, false);
            break;
        }
    }
    return ExchangeDamaged() ? 0 : 1;
}

// ---- counters ----------------------------------------------------------------------------

namespace {

void CollectIdentifiers(DesignObject* element, std::vector<int32_t*>* identifiers,
                        std::vector<int32_t*>* segmentIds)
{
    identifiers->push_back(&element->identifier);
    for (ObjectSegment* s = element->firstSegment; s; s = s->next) segmentIds->push_back(&s->id);
    for (DesignObject* child = element->firstChild; child; child = child->next)
        CollectIdentifiers(child, identifiers, segmentIds);
}

// Gives each identifier at the top of the int32 range the next one above
// the highest identifier below it or, when none is left there, the lowest
// positive identifier that nothing uses.
void MoveOffTheTop(const std::vector<int32_t*>& slots)
{
    std::vector<int32_t*> top;
    int32_t high = 0;
    for (int32_t* slot : slots) {
        if (*slot == INT32_MAX) top.push_back(slot);
        else if (*slot > high) high = *slot;
    }
    if (top.empty()) return;
    std::set<int32_t> used;
    for (int32_t* slot : slots) used.insert(*slot);
    int32_t free = 1;
    for (int32_t* slot : top) {
        if (high < INT32_MAX - 1) {
            *slot = ++high;
        } else {
            while (used.count(free)) free++;
            *slot = free;
        }
        used.insert(*slot);
    }
}

}  // namespace

void RaiseCountersForElement(DesignObject* element)
{
    if (!element) return;
    if (element->identifier > gNextObjectId) gNextObjectId = element->identifier;
    for (ObjectSegment* s = element->firstSegment; s; s = s->next)
        if (s->id > gNextSegmentId) gNextSegmentId = s->id;
    for (DesignObject* child = element->firstChild; child; child = child->next)
        RaiseCountersForElement(child);
}

void RenumberDesignCounters()
{
    if (!gCurrentDesign) return;
    // One above the top of the range there is no identifier: what a file
    // put there moves to a free identifier first, so that the counters can
    // end above every identifier in use.
    std::vector<int32_t*> identifiers, segmentIds;
    for (FloorLayer* floor = gCurrentDesign->firstLayer; floor; floor = floor->next)
        for (DesignObject* o = floor->firstObject; o; o = o->next)
            CollectIdentifiers(o, &identifiers, &segmentIds);
    MoveOffTheTop(identifiers);
    MoveOffTheTop(segmentIds);
    gNextObjectId = 1;
    gNextSegmentId = 1;
    for (FloorLayer* floor = gCurrentDesign->firstLayer; floor; floor = floor->next)
        for (DesignObject* o = floor->firstObject; o; o = o->next) RaiseCountersForElement(o);
    gNextObjectId++;
    gNextSegmentId++;
}

// ---- the whole file ----------------------------------------------------------------------

PlugInReturnResult ReadOpenPlugInReturn()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) {
        CloseExchangeReading();
        return kReturnDamaged;
    }
    ResetExchangeDamage();
    gStatusBarHooks.resetStatusBar();
    int32_t first = 0, version = 0;
    int16_t headerWord = 0;
    if (!ReadReturnHeader(&first, &version, &headerWord) || version != kPlugInReturnVersion) {
        CloseExchangeReading();
        return kReturnUnknownVersion;
    }
    gDesignStream.readVersion = version;
    gDesignStream.headerWord = headerWord;
    const int64_t start = ExchangePosition();
    const uint8_t undoSuspended = gUndoSuspended;
    gUndoSuspended = 1;
    bool merged = ReadsWhole(design, start);
    if (merged) {
        ResetExchangeDamage();
        merged = SeekExchange(start) && ReadSections();
    }
    gUndoSuspended = undoSuspended;
    CloseExchangeReading();
    if (!merged) {
        gStatusBarHooks.resetStatusBar();
        return kReturnDamaged;
    }
    RenumberDesignCounters();
    InvalidatePlanView();
    RebuildScene3D();
    gStatusBarHooks.resetStatusBar();
    return kReturnMerged;
}

int ReadPlugInReturnFile(const char* path)
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !gPlanWindow || !path) return 0;
    if (!OpenExchangeForReading(path)) return 0;
    if (ReadOpenPlugInReturn() == kReturnMerged) return 1;
    TellUnreadable();
    return 0;
}

void ReadPlugInBlobsLE(int32_t key)
{
    while (!ExchangeDamaged() && ExchangeBytesLeft() > 0) {
        int16_t tag = 0;
        ReadShortLE(&tag);
        if (ExchangeDamaged() || tag == kExchangeTagObjectsEnd) return;
        if (tag != kExchangeTagObjects) continue;
        int32_t size = 0;
        ReadLongLE(&size);
        if (ExchangeDamaged() || size <= 0) continue;
        if (!ExchangeFits(size, 1)) return;
        void* block = malloc((size_t)size);
        if (!block) {
            SkipExchangeBytes(size);
            continue;
        }
        if (ReadStreamBytes(block, size) != size) {
            free(block);
            return;
        }
        StorePlugInBlob(block, size, key);
        // A block that no node of the design takes stays ours.
        bool stored = false;
        for (PlugInBlob* node = gCurrentDesign ? gCurrentDesign->plugInData : nullptr; node;
             node = node->next)
            if (node->data == block) stored = true;
        if (!stored) free(block);
    }
}
