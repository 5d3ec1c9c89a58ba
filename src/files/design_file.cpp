// The design file format: the record loop on both sides, floor records,
// layout box records, the settings block, the page trailer and plug-in data
// blocks. Object records have their own reader and writer.
#include "files/files.h"
#include "files/record_io.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/layoutbox.h"
#include "model/model.h"
#include "model/pluginblob.h"
#include "model/record_prefetch.h"
#include "plan/plan.h"
#include "view3d/view3d.h"

#include <cstdlib>
#include <cstring>

// Everything a record read has made and not yet handed to the design.
struct HeldRecords {
    // The view a floor record chooses for the camera.
    struct ViewChoice {
        // Pitch and heading are in degrees: 90 looks straight down on the plan, 0 looks level at
        // an elevation.
        float pitch;
        float heading;
        // Stored as the settings' viewKind: 2 for the plan views, 1 for front and back, 3 for left
        // and right.
        int16_t orientation;
    };
    // Taken once from the stream's memory mode. When set, objects go to the working floor, floor
    // and layout box tags are not read, and the commit turns the camera to the plan.
    bool memory;
    // Floors of the file, linked among themselves; the first one's prev is
    // the design's last layer, so that heights below them measure as they
    // will once appended.
    FloorLayer* firstNewFloor;
    // The append point for further floors. While it is null no floor of the file has been linked
    // yet, which ReadFloorTag uses to recognise the first one.
    FloorLayer* lastNewFloor;
    // The floor record read last, which takes the objects that follow it. It is null until a floor
    // record arrives, and in an ordinary file read an object before that point ends the read.
    FloorLayer* targetFloor;
    // Objects for floors the design already has, linked through prev and
    // next; each names its floor.
    DesignObject* firstHeld;
    // The append point of the held list, so the order of reading is also the order in which
    // CommitRead places the objects.
    DesignObject* lastHeld;
    // Boxes are kept off gLayoutBoxes until the commit, which joins this chain to the sheet in one
    // piece.
    LayoutBox* firstBox;
    LayoutBox* lastBox;
    // The last object of the floor of the file that objects were added to.
    FloorLayer* tailFloor;
    DesignObject* tail;
    // The object a group-open tag refers to. It is null after a record that gave no object, and
    // OpenGroup then opens nothing.
    DesignObject* lastObject;
    // While this is set, objects read become children of the group instead of entering a floor's
    // list or the held list.
    DesignObject* openGroup;
    DesignObject* groupTail;
    // Set by each floor record, so the last one read decides the view. Without a floor record the
    // camera stays as it was.
    bool viewChosen;
    ViewChoice view;
    // A design without layers takes the first floor read as its working
    // floor, as appending it will, so that object readers find it already.
    bool workingFloorLent;
    // Put back by DiscardRead, since the lent floor is freed there.
    FloorLayer* savedWorkingFloor;
};

namespace {

typedef HeldRecords::ViewChoice ViewChoice;

// Compares at most the width of a name field, so a name that fills its field without a terminator
// is not read past its end.
bool NameIs(const char* name, const char* expected)
{
    return strncmp(name, expected, kLayerNameBytes) == 0;
}

// ---- settings ---------------------------------------------------------------

const int32_t kSettingsBytes10000 = 794;
// The sizes grow with the version, and an older block covers only the start of the current record.
// A 10300 file fills the first 1418 bytes, and what lies beyond them keeps the defaults of
// NewDesignSettings.
const int32_t kSettingsBytes10300 = 1418;
const int32_t kSettingsBytes10350 = 1444;
const int32_t kSettingsBytes10400 = 1592;
const int32_t kSettingsBytes10410 = 1614;
const int32_t kSettingsBytes10450 = 1650;
const int32_t kSettingsBytes10500 = 1798;
const int32_t kSettingsBytes10700 = 1904;

const uint16_t kNoColor = 0xFFFF;

// Reads the stored length (ignored) and `bytes` bytes over a new defaulted
// record; null when the data ends first or memory runs out.
DesignSettings* ReadSettingsBytes(int32_t bytes)
{
    int32_t storedLength = 0;
    // Read only to move the stream past it; how much follows is decided by the caller's version,
    // not by this number.
    ReadLongBE(&storedLength);
    DesignSettings* settings = NewDesignSettings();
    if (!settings) return nullptr;
    // The failure test comes first because a failed length read leaves nothing to fill the record
    // from. The record belongs to this function until it is returned.
    if (StreamReadFailed() || ReadStreamBytes(settings, bytes) != bytes) {
        free(settings);
        return nullptr;
    }
    return settings;
}

// Takes ownership of the record and frees the one it replaces, so a settings pointer fetched
// before this call must not be used after it.
void InstallSettings(DesignSettings* settings)
{
    // The texts came from the file as raw bytes, so they are terminated before the design can
    // reach them.
    TerminateSettingsTexts(settings);
    free(gCurrentDesign->settings);
    gCurrentDesign->settings = settings;
}

// A material slot with a texture has no colour.
void ApplyOldColorRule(DesignSettings* s)
{
    if (s->paintAtPointValue != 0) {
        for (uint16_t& c : s->previewColor) c = kNoColor;
    }
    if (s->groundValue != 0) {
        for (uint16_t& c : s->layoutColor) c = kNoColor;
    }
}

// Brings a record of an older version up to what the current code expects, before it is installed.
// Versions 10400 and 10410 match no case and get the colour rule alone.
void RepairOldSettings(DesignSettings* s, int32_t version)
{
    switch (version) {
    case kDesignVersion10000:
    case kDesignVersion10300:
    case kDesignVersion10350:
    case kDesignVersion10351:
        // A spacing below 6 is taken as unset: 4 becomes 16, while 6 stays 6.
        if (s->studSpacing < 6.0f) s->studSpacing = 16.0f;
        s->modified = 0;
        s->elevationZoom = 1.0f;
        break;
    case kDesignVersion10450:
    case kDesignVersion10500:
    case kDesignVersion10700:
    case kDesignVersion10701:
    case kDesignVersion10750:
        // These fields are overwritten whatever the block held, so for these versions the values
        // below count and not the ones read.
        s->cutAwayDepth = 0;
        s->CrosshairCursor = 0;
        s->framingMaterial = 0;
        s->modelViewToggle = 0;
        s->framingPhase = 0;
        s->curvedWallAngleStep = 42.0f;
        s->shadowsOn = 0;
        s->shadowQuality = 5;
        // Only this bit is set and the others keep what was read: 0x0003 becomes 0x0103.
        s->reserved1480 |= 0x100;
        break;
    default:
        break;
    }
    ApplyOldColorRule(s);
}

// ---- layout boxes -----------------------------------------------------------

void FreeUnlinkedLayoutBox(LayoutBox* box)
{
    // Meant for boxes still in the read's own chain: it mends no neighbour's links. Both image
    // blocks belong to the box, and either may be null.
    if (!box) return;
    free(box->imageBits);
    free(box->imageInfo);
    free(box);
}

// A captured image of the 3D view: an uncompressed 24-bit picture whose
// rows, each padded to 4 bytes, fit the `bytes` of bits that come with it.
bool IsCapturedImage(const BITMAPINFOHEADER* header, int64_t bytes)
{
    if (header->biSize != sizeof(BITMAPINFOHEADER) || header->biPlanes != 1
        || header->biBitCount != 24 || header->biCompression != BI_RGB || header->biWidth <= 0
        || header->biHeight == 0)
        return false;
    // A width of 5 gives 15 bytes of pixels, padded to 16, so 10 rows need 160 bytes. The width is
    // widened first because three times a large width does not fit 32 bits.
    const int64_t row = ((int64_t)header->biWidth * 3 + 3) & ~(int64_t)3;
    // A negative height marks a picture stored from the top row down; its size is what counts. It
    // is widened before the sign changes, as the lowest 32-bit value has no positive counterpart.
    const int64_t rows = header->biHeight < 0 ? -(int64_t)header->biHeight : header->biHeight;
    return row * rows <= bytes;
}

// The captured image's length as written: the header's image size when the
// box holds both blocks and the size fits the int32 of the record.
int32_t LayoutImageLength(const LayoutBox* box)
{
    // A result of 0 makes the writer store the length alone, which ReadLayoutBoxImage takes as a
    // box without an image.
    if (!box->imageBits || !box->imageInfo) return 0;
    DWORD size = box->imageInfo->bmiHeader.biSizeImage;
    // A larger size would turn negative as an int32, and the reader refuses negative lengths.
    if (size > (DWORD)INT32_MAX) return 0;
    return (int32_t)size;
}

// ---- reading the records ----------------------------------------------------


ViewChoice ViewForFloorName(const char* name)
{
    if (NameIs(name, kViewLayerTopFirstFloor) || NameIs(name, kViewLayerTopSecondFloor)
        || NameIs(name, kViewLayerTopThirdFloor))
        return { 90.0f, 0.0f, 2 };
    if (NameIs(name, kViewLayerFront)) return { 0.0f, 0.0f, 1 };
    if (NameIs(name, kViewLayerBack)) return { 0.0f, 180.0f, 1 };
    if (NameIs(name, kViewLayerLeft)) return { 0.0f, 270.0f, 3 };
    if (NameIs(name, kViewLayerRight)) return { 0.0f, 90.0f, 3 };
    // A name that is none of the known views gets the same plan view as the top floors.
    return { 90.0f, 0.0f, 2 };
}


// Tells by address, not by name, whether a floor came from the file. Objects may be linked to such
// a floor at once, while those for the design's floors must wait for the commit.
bool IsNewFloor(const HeldRecords& r, const FloorLayer* floor)
{
    for (const FloorLayer* f = r.firstNewFloor; f; f = f->next)
        if (f == floor) return true;
    return false;
}

// Looks by name, first among the design's floors and then among those just read, so a design floor
// wins over a floor of the file with the same name.
FloorLayer* FindFloorForRead(const HeldRecords& r, const char* name)
{
    FloorLayer* floor = FindFloorLayer(name);
    if (floor) return floor;
    for (FloorLayer* f = r.firstNewFloor; f; f = f->next)
        if (NameIs(f->name, name)) return f;
    return nullptr;
}

// Gives null when the design has no layers; the first floor read then has no predecessor.
FloorLayer* LastDesignLayer()
{
    FloorLayer* layer = gCurrentDesign->firstLayer;
    while (layer && layer->next) layer = layer->next;
    return layer;
}

// Chooses the floor for the next object. The order of the tests matters: a memory read ignores
// template and merge mode, and template mode comes before merge mode. The result may be null,
// which ends the read.
FloorLayer* ObjectFloor(const HeldRecords& r)
{
    DesignDocument* design = gCurrentDesign;
    if (r.memory) return design->workingFloor;
    if (gTemplateMode) return FindFloorForRead(r, kFirstFloorName);
    if (gMergeMode) return gTopographyImport ? design->topoLayer : design->workingFloor;
    return r.targetFloor;
}

// Frees a chain linked through next. The successor is fetched and the links and floor are cleared
// first, so that freeing one object cannot reach its neighbours or its floor through them.
void FreeObjectChain(DesignObject* object)
{
    while (object) {
        DesignObject* next = object->next;
        object->prev = nullptr;
        object->next = nullptr;
        object->floor = nullptr;
        FreeDesignObject(object);
        object = next;
    }
}

// Undoes a read that failed or is not wanted: the design gets its working floor back, and the held
// objects, new floors and boxes are freed.
void DiscardRead(HeldRecords& r)
{
    // Done before the floors are freed, or the design would be left pointing at the lent one.
    if (r.workingFloorLent) gCurrentDesign->workingFloor = r.savedWorkingFloor;
    FreeObjectChain(r.firstHeld);
    r.firstHeld = r.lastHeld = nullptr;
    FloorLayer* floor = r.firstNewFloor;
    while (floor) {
        FloorLayer* next = floor->next;
        // The floor's list is the only way to its objects, so they go before the floor does.
        FreeLayerObjects(floor);
        free(floor);
        floor = next;
    }
    r.firstNewFloor = r.lastNewFloor = nullptr;
    LayoutBox* box = r.firstBox;
    while (box) {
        LayoutBox* next = box->next;
        FreeUnlinkedLayoutBox(box);
        box = next;
    }
    r.firstBox = r.lastBox = nullptr;
}

// Stores the view in the settings and the view globals, then has the sines and cosines derived
// from the same angles so that they agree. The design must have settings.
void SetViewCamera(const ViewChoice& view)
{
    gCurrentDesign->settings->viewKind = view.orientation;
    gViewPitch = view.pitch;
    gViewHeading = view.heading;
    SetUpViewCamera(view.pitch, view.heading, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos,
                    &gViewTurnSin, gViewPerspective);
}

// Hands everything read to the design.
void CommitRead(HeldRecords& r)
{
    FloorLayer* floor = r.firstNewFloor;
    while (floor) {
        FloorLayer* next = floor->next;
        // The floors were chained to each other, and the first one's prev already points into the
        // design. Each is cut loose before AppendFloorLayer places it, and the successor has been
        // saved for that reason.
        floor->prev = nullptr;
        floor->next = nullptr;
        AppendFloorLayer(floor);
        floor = next;
    }
    r.firstNewFloor = r.lastNewFloor = nullptr;

    // Held objects go to the end of their floors, in the order read.
    FloorLayer* tailFloor = nullptr;
    // The end of the list is remembered while consecutive objects share a floor. Objects for
    // floors A, A, B walk A's list once and B's once.
    DesignObject* tail = nullptr;
    DesignObject* object = r.firstHeld;
    while (object) {
        DesignObject* next = object->next;
        // Set when the object was held; prev and next served the held list until now and are
        // rewritten below.
        FloorLayer* to = object->floor;
        if (to != tailFloor) {
            tailFloor = to;
            tail = to->firstObject;
            while (tail && tail->next) tail = tail->next;
        }
        object->prev = tail;
        object->next = nullptr;
        if (tail) tail->next = object;
        else to->firstObject = object;
        tail = object;
        object = next;
    }
    r.firstHeld = r.lastHeld = nullptr;

    if (r.firstBox) {
        // The chain is already linked inside, so only the joint with the sheet's last box has to
        // be made. An empty sheet starts with the first box read.
        LayoutBox* last = gLayoutBoxes;
        while (last && last->next) last = last->next;
        r.firstBox->prev = last;
        if (last) last->next = r.firstBox;
        else gLayoutBoxes = r.firstBox;
        r.firstBox = r.lastBox = nullptr;
    }

    // A read from memory ends in the plan view, whatever was shown before.
    if (r.memory) SetViewCamera({ 90.0f, 0.0f, 2 });
    else if (r.viewChosen) SetViewCamera(r.view);
}

// Reads a floor and adds it to the end of the file's chain, or in merge mode uses only its name
// for the view. Returns 0 when no floor could be read, which ends the whole read.
int ReadFloorTag(HeldRecords& r)
{
    FloorLayer* floor = ReadFloorRecord();
    if (!floor) return 0;
    r.viewChosen = true;
    r.view = ViewForFloorName(floor->name);
    if (gMergeMode) {
        // Merging keeps the design's floors; the record only steers the view.
        free(floor);
        r.targetFloor = nullptr;
        return 1;
    }
    // With a design ending in A and a file holding B and C, B's prev is A and C's prev is B. A's
    // next stays null until the commit, so the design does not see B yet.
    floor->prev = r.lastNewFloor ? r.lastNewFloor : LastDesignLayer();
    floor->next = nullptr;
    // Holds only for the first floor of the file and only when the design has none; later floors
    // leave the lent one in place.
    if (!r.lastNewFloor && !gCurrentDesign->firstLayer) {
        r.workingFloorLent = true;
        r.savedWorkingFloor = gCurrentDesign->workingFloor;
        gCurrentDesign->workingFloor = floor;
    }
    if (r.lastNewFloor) r.lastNewFloor->next = floor;
    else r.firstNewFloor = floor;
    r.lastNewFloor = floor;
    r.targetFloor = floor;
    return 1;
}

// Reads one object and links it in one of three places: the open group, the end of a floor of the
// file, or the held list for a floor the design already has. Returns 0 only when the read must
// stop.
int ReadObjectTag(HeldRecords& r)
{
    FloorLayer* floor = ObjectFloor(r);
    // Without a floor the record cannot be read and the rest of the data
    // would be taken for tags.
    if (!floor) return 0;
    bool newFloor = IsNewFloor(r, floor);
    // The object joins its list once read: at the end of a floor of the
    // file, through the floor's last object kept at hand (a design of
    // thousands of objects would otherwise walk its list for every one).
    DesignObject* object = ReadObjectRecord(floor, 0);
    r.lastObject = object;
    // A reader may give no object although the stream is intact; that record is passed over and
    // the read goes on.
    if (!object) return StreamReadFailed() ? 0 : 1;
    // An object cut short by the end of the data is in no list yet, so DiscardRead would not find
    // it and it is freed here.
    if (StreamReadFailed()) {
        FreeDesignObject(object);
        r.lastObject = nullptr;
        return 0;
    }
    if (!r.openGroup && newFloor) {
        if (r.tailFloor != floor) {
            r.tailFloor = floor;
            // Starting again from the first object is enough, as the walk below moves on to the
            // last one.
            r.tail = floor->firstObject;
        }
        // Objects that a rebuild put on the floor meanwhile stay before it.
        while (r.tail && r.tail->next) r.tail = r.tail->next;
        object->floor = floor;
        object->prev = r.tail;
        object->next = nullptr;
        if (r.tail) r.tail->next = object;
        else floor->firstObject = object;
        r.tail = object;
    } else if (r.openGroup) {
        DesignObject* group = r.openGroup;
        // Members take the floor of their group, not the one found above, so that a group and its
        // contents stay together.
        object->owner = group;
        object->floor = group->floor;
        // Only the list links: the object's own children (a wall's doors
        // and windows, a deck's steps) stay with it.
        object->prev = r.groupTail;
        object->next = nullptr;
        if (r.groupTail) r.groupTail->next = object;
        else group->firstChild = object;
        r.groupTail = object;
    } else if (!newFloor) {
        // The floor is noted but its list is left alone, so dropping the read needs no repair
        // there. CommitRead finds the destination through this field.
        object->floor = floor;
        object->prev = r.lastHeld;
        object->next = nullptr;
        if (r.lastHeld) r.lastHeld->next = object;
        else r.firstHeld = object;
        r.lastHeld = object;
    }
    return StreamReadFailed() ? 0 : 1;
}

// The object read last opens a group. Groups are never bracketed inside
// another group, and only a group can hold members.
int OpenGroup(HeldRecords& r)
{
    if (r.openGroup) return 0;
    DesignObject* group = r.lastObject;
    // With no last object the tag is still accepted. No group opens, and the members that follow
    // are placed as ordinary objects.
    if (group && group->kind != kKindGroup) return 0;
    r.openGroup = group;
    r.groupTail = nullptr;
    if (group) {
        // The group's own record may have brought children already; members read now go after
        // them.
        r.groupTail = group->firstChild;
        while (r.groupTail && r.groupTail->next) r.groupTail = r.groupTail->next;
    }
    return 1;
}

// Ends the open group. The bounds are worked out here because the members are complete only now. A
// close tag with no group open changes nothing.
void CloseGroup(HeldRecords& r, bool rebuildComponent)
{
    DesignObject* group = r.openGroup;
    r.openGroup = nullptr;
    r.groupTail = nullptr;
    if (!group) return;
    UpdateObjectBoundsEx(group, 0, 1);
    // Only the first child is looked at to decide whether the symbol is rebuilt. Cabinet groups
    // pass false and skip this step.
    DesignObject* first = group->firstChild;
    if (rebuildComponent && first && IsLibraryComponentKind(first->kind))
        RebuildComponentSymbol(first);
}

// Opens the group as OpenGroup does, then reads the cabinet header that follows the tag. The
// header must be read even when there is no group to give it to, or its bytes would be taken for
// tags.
int ReadCabinetGroupTag(HeldRecords& r)
{
    if (!OpenGroup(r)) return 0;
    void* header = ReadCabinetHeader();
    if (StreamReadFailed()) {
        free(header);
        return 0;
    }
    DesignObject* group = r.openGroup;
    // The stream is intact, so the group stays open without cabinet data and its members can still
    // be read.
    if (!header) return 1;
    if (!group) {
        free(header);
        return 1;
    }
    if (group->kindData && group->kindData != header) free(group->kindData);
    // The group owns the header from here on; data it held before was freed just above.
    group->kindData = header;
    group->subkind = kSubkindCabinetGroup;
    // The elevation sits in the last bytes of the header record. It is copied bytewise, which asks
    // for no particular alignment.
    memcpy(&group->elevation,
           (const uint8_t*)header + kCabinetGroupRecordBytes - sizeof group->elevation,
           sizeof group->elevation);
    return 1;
}

// Makes a box and reads its record into it. The box joins the read's chain before its fields are
// read, so a failure halfway leaves it where DiscardRead frees it.
int ReadLayoutBoxTag(HeldRecords& r)
{
    int16_t kind = 0;
    ReadShortBE(&kind);
    if (StreamReadFailed()) return 0;
    // An unknown kind is treated as a bitmap. The kind must be settled first because the fields
    // that follow differ: an image block can occur only in a spaceview box.
    if (kind != kLayoutBoxSpaceview && kind != kLayoutBoxPlanView) kind = kLayoutBoxBitmap;
    LayoutBox* box = CreateLayoutBox(kind, 1.0f, 6, nullptr);
    if (!box) return 0;
    // Taken off the sheet again until the whole read has succeeded.
    if (gLayoutBoxes == box) gLayoutBoxes = box->next;
    if (box->prev) box->prev->next = box->next;
    if (box->next) box->next->prev = box->prev;
    box->prev = r.lastBox;
    box->next = nullptr;
    if (r.lastBox) r.lastBox->next = box;
    else r.firstBox = box;
    r.lastBox = box;
    return ReadLayoutBoxRecord(box);
}

}  // namespace

void SetViewForFloorName(const char* name)
{
    if (!name || !gCurrentDesign || !gCurrentDesign->settings) return;
    SetViewCamera(ViewForFloorName(name));
}

// ---- record list --------------------------------------------------------------

int WriteRecordList()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return 0;
    bool memory = gDesignStream.memoryMode != 0;
    for (FloorLayer* floor = design->firstLayer; floor; floor = floor->next) {
        // Template and memory data carry no floor records; the reader picks the floor through
        // ObjectFloor instead.
        if (!gTemplateMode && !memory) WriteFloorRecord(floor);
        RecordPrefetcher ahead(floor->firstObject);
        for (DesignObject* object = floor->firstObject; object; object = object->next) {
            // Called before the test below, so the prefetcher keeps step with the list even when
            // objects are left out.
            ahead.Advance();
            if (gTemplateMode && object->identifier != kLayoutSheetIdentifier) continue;
            WriteObjectRecord(object);
        }
    }
    if (gTemplateMode || gPrintFileMode) {
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next) WriteLayoutBoxRecord(box);
    }
    // The reader accepts the list only when it meets this tag, so it is written even for a design
    // without floors.
    WriteShortBE(kStreamEndTag);
    // Single writes are not tested on the way; the stream's failure flag covers them all at the
    // end.
    return gDesignStream.writeFailed ? 0 : 1;
}

// Reads records up to the end tag and returns them apart from the design, or null when anything
// fails. The caller must pass the result to CommitDesignRecords or DiscardDesignRecords, as it
// owns floors, objects and boxes.
HeldRecords* ReadHeldDesignRecords()
{
    if (!CurrentDesignSettings()) return nullptr;
    // Zeroed memory is the starting state: no floors, no open group, no view chosen.
    HeldRecords* held = (HeldRecords*)calloc(1, sizeof(HeldRecords));
    if (!held) return nullptr;
    HeldRecords& r = *held;
    r.memory = gDesignStream.memoryMode != 0;
    int ok = 1;
    // Paired with EndWallMeasurePass below; the loop is left only by break, so the pass is closed
    // on failure too.
    BeginWallMeasurePass();
    for (;;) {
        int16_t tag = ReadRecordTag();
        if (StreamReadFailed()) {
            ok = 0;  // the data ended before the end tag
            break;
        }
        if (tag == kStreamEndTag) break;
        switch (tag) {
        case kRecordTagObject:
            ok = ReadObjectTag(r);
            break;
        case kRecordTagGroupOpen:
            ok = OpenGroup(r);
            break;
        case kRecordTagGroupClose:
            CloseGroup(r, true);
            break;
        case kRecordTagCabinetGroupOpen:
            ok = ReadCabinetGroupTag(r);
            break;
        case kRecordTagCabinetGroupClose:
            CloseGroup(r, false);
            break;
        case kRecordTagFloor:
            if (!r.memory) ok = ReadFloorTag(r);
            break;
        case kRecordTagLayoutBox:
            if (!r.memory) ok = ReadLayoutBoxTag(r);
            break;
        default:
            // The copy buffer is this program's own; it only ever holds
            // object and group records, and anything else is passed over.
            // In a file an unknown tag means the data is not a record list.
            if (!r.memory) ok = 0;
            break;
        }
        if (!ok) break;
    }
    // Comes before the discard, so the objects read still exist when the pass ends.
    EndWallMeasurePass(ok != 0);
    if (!ok) {
        DiscardDesignRecords(held);
        return nullptr;
    }
    return held;
}

// Lets a caller find a floor before the commit. The design's floors are searched first; a floor
// found among the held ones is freed if the records are discarded.
FloorLayer* FindHeldRecordsFloor(const HeldRecords* held, const char* name)
{
    if (!held || !gCurrentDesign) return nullptr;
    return FindFloorForRead(*held, name);
}

// Hands the records over and frees the holder, so the pointer must not be used again. Null is
// ignored.
void CommitDesignRecords(HeldRecords* held)
{
    if (!held) return;
    CommitRead(*held);
    free(held);
}

// The counterpart of the commit: frees what was read together with the holder.
void DiscardDesignRecords(HeldRecords* held)
{
    if (!held) return;
    DiscardRead(*held);
    free(held);
}

// Reads and commits in one step. On failure no floor, object or box of the data has been added to
// the design.
int ReadDesignRecords()
{
    HeldRecords* held = ReadHeldDesignRecords();
    if (!held) return 0;
    CommitDesignRecords(held);
    return 1;
}

// ---- floors -------------------------------------------------------------------

void WriteFloorRecord(FloorLayer* floor)
{
    if (!floor || !CurrentDesignSettings()) return;
    char name[kLayerNameBytes] = {};
    // Copying stops at the terminator and the rest of the field stays zero, so leftover bytes
    // behind a name do not get into the file.
    memcpy(name, floor->name, strnlen(floor->name, sizeof name));
    WriteShortBE(kRecordTagFloor);
    WriteStreamBytes(name, sizeof name);
    WriteStreamBytes(&floor->shown, 1);
    WriteStreamBytes(&floor->editable, 1);
    WriteFloatBE(floor->height);
}

// Reads the fields that follow the tag, in the order WriteFloorRecord writes them. The floor
// returned is unlinked and belongs to the caller; null means no settings, no memory or too little
// data.
FloorLayer* ReadFloorRecordBody(uint8_t keepShown)
{
    if (!CurrentDesignSettings()) return nullptr;
    FloorLayer* floor = NewFloorLayer("Untitled", 1, 1, nullptr);
    if (!floor) return nullptr;
    ReadStreamBytes(floor->name, kLayerNameBytes);
    floor->name[kLayerNameBytes - 1] = '\0';
    if (strcmp(floor->name, "X_TOP") == 0) {
        // Cleared first because the new name may be shorter than the field, which is compared and
        // written at its full width.
        memset(floor->name, 0, sizeof floor->name);
        strcpy(floor->name, kViewLayerTopFirstFloor);
    }
    ReadStreamBytes(&floor->shown, 1);
    ReadStreamBytes(&floor->editable, 1);
    ReadFloatBE(&floor->height);
    if (StreamReadFailed()) {
        free(floor);
        return nullptr;
    }
    // Without keepShown a floor is shown whatever the record says.
    if (!keepShown) floor->shown = 1;
    return floor;
}

// Steps over a floor record by its fixed size, without making a floor.
int SkipFloorRecord()
{
    return SkipStreamBytes(kFloorRecordBytes);
}

// ---- settings block -------------------------------------------------------------

int WriteSettingsBlock()
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return 0;
    WriteLongBE(kSettingsBlockBytes);
    // The record is written as it lies in memory, so a change to the layout of DesignSettings
    // changes the file format as well. Only the length before it is put in big-endian order.
    WriteStreamBytes(settings, kSettingsBlockBytes);
    return gDesignStream.writeFailed ? 0 : 1;
}

// The number of settings bytes a version stores, without the length before them. An unknown
// version gives 0, which ReadOldSettingsBlock refuses.
int32_t DesignSettingsBytes(int32_t version)
{
    switch (version) {
    case kDesignVersion10000: return kSettingsBytes10000;
    case kDesignVersion10300: return kSettingsBytes10300;
    case kDesignVersion10350:
    case kDesignVersion10351: return kSettingsBytes10350;
    case kDesignVersion10400: return kSettingsBytes10400;
    case kDesignVersion10410: return kSettingsBytes10410;
    case kDesignVersion10450: return kSettingsBytes10450;
    case kDesignVersion10500: return kSettingsBytes10500;
    case kDesignVersion10700:
    case kDesignVersion10701:
    case kDesignVersion10750: return kSettingsBytes10700;
    case kDesignVersion10800: return kSettingsBlockBytes;
    default: return 0;
    }
}

// The number of bytes to step over, which is not always the number to read: for 10450 it is the
// full current block rather than 1650. From 10700 on it is 0, and SkipSettingsBlock does not
// accept 0, so a caller must test for it.
int32_t SkippedSettingsBytes(int32_t version)
{
    switch (version) {
    case kDesignVersion10450:
    case kDesignVersion10500: return kSettingsBlockBytes;
    case kDesignVersion10700:
    case kDesignVersion10701:
    case kDesignVersion10750:
    case kDesignVersion10800: return 0;
    default: return DesignSettingsBytes(version);
    }
}

// Reads a block of the current size, corrects values that cannot be used and replaces the design's
// settings. On failure the old settings stay in place.
int ReadSettingsBlock()
{
    if (!CurrentDesignSettings()) return 0;
    DesignSettings* settings = ReadSettingsBytes(kSettingsBlockBytes);
    if (!settings) return 0;
    if (settings->studSpacing < 6.0f) settings->studSpacing = 16.0f;
    settings->modified = 0;
    // Written as a negated test so that a value that is not a number is caught along with zero and
    // negative ones.
    if (!(settings->elevationZoom > 0.0f)) settings->elevationZoom = 1.0f;
    InstallSettings(settings);
    return 1;
}

// The same for blocks of older versions, with their shorter length and their repairs. The current
// version is refused, since it belongs to ReadSettingsBlock.
int ReadOldSettingsBlock(int32_t version)
{
    if (!CurrentDesignSettings()) return 0;
    if (version == kDesignVersion10800) return 0;
    int32_t bytes = DesignSettingsBytes(version);
    if (bytes <= 0) return 0;
    DesignSettings* settings = ReadSettingsBytes(bytes);
    if (!settings) return 0;
    // Repaired before it is installed, so the design does not hold the raw values of an old file.
    RepairOldSettings(settings, version);
    InstallSettings(settings);
    return 1;
}

// Steps over the stored length and then the given number of bytes: 1592 moves the stream 1596
// bytes. A count of 0 is an error here, not an empty skip.
int SkipSettingsBlock(int32_t bytes)
{
    if (bytes <= 0 || bytes > kSettingsBlockBytes) return 0;
    int32_t storedLength = 0;
    ReadLongBE(&storedLength);
    if (StreamReadFailed()) return 0;
    return SkipStreamBytes(bytes);
}

// ---- page trailer -----------------------------------------------------------------

int WritePageTrailer()
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return 0;
    WriteStreamBytes(settings->lotRect, sizeof settings->lotRect);
    WriteStreamBytes(&settings->lotWidth, sizeof settings->lotWidth);
    WriteStreamBytes(&settings->lotDepth, sizeof settings->lotDepth);
    return gDesignStream.writeFailed ? 0 : 1;
}

// Reads the lot rectangle and size. With keep at 0 the bytes are still consumed, so that what
// follows is read from the right place.
int ReadPageTrailer(uint8_t keep)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return 0;
    uint8_t bytes[kPageTrailerBytes];
    // The whole trailer goes into a local buffer first, so a short read leaves the settings
    // unchanged.
    if (ReadStreamBytes(bytes, kPageTrailerBytes) != kPageTrailerBytes) return 0;
    if (keep) {
        memcpy(settings->lotRect, bytes, sizeof settings->lotRect);
        // The rectangle fills the first 16 bytes, the width the next 4, and the depth starts at
        // 20, in the order WritePageTrailer uses.
        memcpy(&settings->lotWidth, bytes + 16, sizeof settings->lotWidth);
        memcpy(&settings->lotDepth, bytes + 20, sizeof settings->lotDepth);
    }
    return 1;
}

// ---- layout boxes -------------------------------------------------------------------

void WriteLayoutBoxRecord(LayoutBox* box)
{
    if (!box || !CurrentDesignSettings()) return;
    WriteShortBE(kRecordTagLayoutBox);
    // The kind follows the tag directly, and ReadLayoutBoxTag takes it before the body is read.
    // The fields after it carry no names or lengths, so this order and that of
    // ReadLayoutBoxRecordBody must change together.
    WriteShortBE(box->kind);
    WriteStreamBytes(&box->showFirstFloor, 1);
    WriteStreamBytes(&box->showSecondFloor, 1);
    WriteStreamBytes(&box->showThirdFloor, 1);
    WriteShortBE(box->activeFloor);
    WriteStreamBytes(&box->stretchToFit, 1);
    WriteStreamBytes(box->imagePath, kLayoutImagePathBytes);
    WriteStreamBytes(&box->hasImage, 1);
    WriteLongBE(box->visiblePlans);
    WriteShortBE(box->reservedShort);
    WriteStreamBytes(box->frameColor, sizeof box->frameColor);
    WriteFloatBE(box->frameWidth);
    WriteShortBE(box->frameStyle);
    WriteStreamBytes(box->rect, sizeof box->rect);
    WriteStreamBytes(&box->selected, 1);
    WriteStreamBytes(&box->wholeBoxHit, 1);
    WriteStreamBytes(&box->cornerTopLeft, 1);
    WriteStreamBytes(&box->cornerTopRight, 1);
    WriteStreamBytes(&box->cornerBottomLeft, 1);
    WriteStreamBytes(&box->cornerBottomRight, 1);
    // Only print files carry the image block, so the reader's withImage must agree with this mode
    // or the fields behind it are misread.
    if (gPrintFileMode && box->kind == kLayoutBoxSpaceview) {
        int32_t n = LayoutImageLength(box);
        WriteLongBE(n);
        if (n > 0) {
            WriteStreamBytes(box->imageBits, n);
            WriteStreamBytes(box->imageInfo, kLayoutImageInfoBytes);
        }
    }
    WriteStreamBytes(&box->spaceviewOpen, 1);
    WriteFloatBE(box->viewHeading);
    WriteFloatBE(box->viewCameraX);
    WriteFloatBE(box->viewCameraZ);
    WriteLongBE(box->viewCutAwayPosition);
    WriteShortBE(box->viewCutAwayDirection);
    WriteFloatBE(box->viewPitch);
    WriteFloatBE(box->viewOrbitHeading);
    WriteLongBE(box->viewLightMode);
    WriteLongBE(box->viewRenderPasses);
    WriteLongBE(box->viewFinalQuality);
    WriteShortBE(box->viewRenderMode);
    WriteStreamBytes(&box->viewShadows, 1);
    WriteStreamBytes(&box->viewSeeThrough, 1);
    WriteFloatBE(box->viewLightValue);
    WriteShortBE(box->viewShadowQuality);
    WriteShortBE(box->viewAlpha);
    WriteShortBE(box->reservedViewShort);
    WriteShortBE(box->viewMoveSpeed);
    WriteLongBE(box->viewCategoryFilter);
    WriteShortBE(box->viewCameraMode);
    WriteLongBE(box->viewNavigationSpeed);
    WriteFloatBE(box->viewBrightness);
    WriteFloatBE(box->viewOtherZoom);
    WriteFloatBE(box->viewEyeHeight);
    WriteFloatBE(box->viewOrbitDistance);
}

// Fills a box whose kind is already set. Single reads are not tested; the failure flag at the end
// covers them, and the box may then be partly filled.
int ReadLayoutBoxRecordBody(LayoutBox* box, uint8_t withImage)
{
    if (!box || !CurrentDesignSettings()) return 0;
    ReadStreamBytes(&box->showFirstFloor, 1);
    ReadStreamBytes(&box->showSecondFloor, 1);
    ReadStreamBytes(&box->showThirdFloor, 1);
    ReadShortBE(&box->activeFloor);
    ReadStreamBytes(&box->stretchToFit, 1);
    ReadStreamBytes(box->imagePath, kLayoutImagePathBytes);
    box->imagePath[kLayoutImagePathBytes - 1] = '\0';
    ReadStreamBytes(&box->hasImage, 1);
    ReadLongBE(&box->visiblePlans);
    ReadShortBE(&box->reservedShort);
    ReadStreamBytes(box->frameColor, sizeof box->frameColor);
    ReadFloatBE(&box->frameWidth);
    ReadShortBE(&box->frameStyle);
    ReadStreamBytes(box->rect, sizeof box->rect);
    ReadStreamBytes(&box->selected, 1);
    ReadStreamBytes(&box->wholeBoxHit, 1);
    ReadStreamBytes(&box->cornerTopLeft, 1);
    ReadStreamBytes(&box->cornerTopRight, 1);
    ReadStreamBytes(&box->cornerBottomLeft, 1);
    ReadStreamBytes(&box->cornerBottomRight, 1);
    // Tested at once because a bad image length gives no way to find the fields behind it, even
    // when the stream itself has not failed.
    if (withImage && box->kind == kLayoutBoxSpaceview && !ReadLayoutBoxImage(box)) return 0;
    ReadStreamBytes(&box->spaceviewOpen, 1);
    ReadFloatBE(&box->viewHeading);
    ReadFloatBE(&box->viewCameraX);
    ReadFloatBE(&box->viewCameraZ);
    ReadLongBE(&box->viewCutAwayPosition);
    ReadShortBE(&box->viewCutAwayDirection);
    ReadFloatBE(&box->viewPitch);
    ReadFloatBE(&box->viewOrbitHeading);
    ReadLongBE(&box->viewLightMode);
    ReadLongBE(&box->viewRenderPasses);
    ReadLongBE(&box->viewFinalQuality);
    ReadShortBE(&box->viewRenderMode);
    ReadStreamBytes(&box->viewShadows, 1);
    ReadStreamBytes(&box->viewSeeThrough, 1);
    ReadFloatBE(&box->viewLightValue);
    ReadShortBE(&box->viewShadowQuality);
    ReadShortBE(&box->viewAlpha);
    ReadShortBE(&box->reservedViewShort);
    ReadShortBE(&box->viewMoveSpeed);
    ReadLongBE(&box->viewCategoryFilter);
    ReadShortBE(&box->viewCameraMode);
    ReadLongBE(&box->viewNavigationSpeed);
    ReadFloatBE(&box->viewBrightness);
    ReadFloatBE(&box->viewOtherZoom);
    ReadFloatBE(&box->viewEyeHeight);
    ReadFloatBE(&box->viewOrbitDistance);
    return StreamReadFailed() ? 0 : 1;
}

// Reads the length, the bits and the info block of a spaceview box. Returns 0 only when the stream
// can no longer be followed; a picture that cannot be used leaves the box without an image and
// still counts as read.
int ReadLayoutBoxImage(LayoutBox* box)
{
    if (!box || !CurrentDesignSettings()) return 0;
    int32_t n = 0;
    ReadLongBE(&n);
    if (StreamReadFailed() || n < 0) return 0;
    // Added in 64 bits, since a length near the int32 limit plus the info block would overflow.
    const int64_t blockBytes = (int64_t)n + kLayoutImageInfoBytes;
    // Checked before memory is asked for, so a length larger than the remaining data is refused
    // first. A zero length has no info block behind it and needs no check.
    if (n > 0 && blockBytes > StreamBytesLeft()) return 0;
    free(box->imageBits);
    free(box->imageInfo);
    box->imageBits = nullptr;
    box->imageInfo = nullptr;
    if (n == 0) return 1;

    uint8_t* bits = (uint8_t*)malloc((size_t)n);
    BITMAPINFO* info = (BITMAPINFO*)calloc(1, kLayoutImageInfoBytes);
    if (!bits || !info) {
        // The box goes without its image; the fields after it are read in
        // place.
        free(bits);
        free(info);
        return SkipStreamBytes(blockBytes) ? 1 : 0;
    }
    ReadStreamBytes(bits, n);
    ReadStreamBytes(info, kLayoutImageInfoBytes);
    // The header comes from the file, so it is compared with the bits actually read before the box
    // may keep the picture.
    if (StreamReadFailed() || !IsCapturedImage(&info->bmiHeader, n)) {
        free(bits);
        free(info);
        return StreamReadFailed() ? 0 : 1;
    }
    // The block holds no colour table, and the bits held are the image's.
    info->bmiHeader.biClrUsed = 0;
    info->bmiHeader.biClrImportant = 0;
    // LayoutImageLength takes this size when the box is written again, so it must match the block
    // held here.
    info->bmiHeader.biSizeImage = (DWORD)n;
    box->imageBits = bits;
    box->imageInfo = info;
    return 1;
}

// ---- plug-in data blocks --------------------------------------------------------------

int WritePlugInBlobs()
{
    if (!CurrentDesignSettings()) return 0;
    for (PlugInBlob* blob = gCurrentDesign->plugInData; blob; blob = blob->next) {
        // A block without data is written with its key and a size of 0, which the reader passes
        // over.
        int32_t size = (blob->data && blob->size > 0) ? blob->size : 0;
        WriteShortBE(kRecordTagPlugInBlob);
        WriteLongBE(blob->key);
        WriteLongBE(size);
        if (size > 0) WriteStreamBytes(blob->data, size);
    }
    WriteShortBE(kRecordTagPlugInBlobsEnd);
    return gDesignStream.writeFailed ? 0 : 1;
}

// Reads blocks up to the end tag into a list of its own, then files them in the design or frees
// them all. Returns 1 only when the end tag was reached.
int ReadPlugInBlobs()
{
    if (!CurrentDesignSettings()) return 0;
    // The blocks are filed only once all of them were read.
    PlugInBlob* first = nullptr;
    PlugInBlob* last = nullptr;
    int ok = 0;
    for (;;) {
        int16_t tag = ReadRecordTag();
        if (StreamReadFailed()) break;
        if (tag == kRecordTagPlugInBlobsEnd) {
            ok = 1;
            break;
        }
        if (tag != kRecordTagPlugInBlob) break;
        int32_t key = 0, size = 0;
        ReadLongBE(&key);
        ReadLongBE(&size);
        // The size is held against the remaining data before memory is asked for.
        if (StreamReadFailed() || size < 0 || size > StreamBytesLeft()) break;
        if (size == 0) continue;
        PlugInBlob* node = (PlugInBlob*)calloc(1, sizeof(PlugInBlob));
        void* data = malloc((size_t)size);
        if (!node || !data) {
            free(node);
            free(data);
            // Without memory the block is dropped, but its bytes are stepped over so that the next
            // tag is found.
            if (!SkipStreamBytes(size)) break;
            continue;
        }
        node->key = key;
        node->size = size;
        node->data = data;
        node->prev = last;
        if (last) last->next = node;
        else first = node;
        last = node;
        // The node is already in the list, so the loop below frees it when the data falls short.
        if (ReadStreamBytes(data, size) != size) break;
    }
    PlugInBlob* node = first;
    while (node) {
        PlugInBlob* next = node->next;
        if (ok) {
            StorePlugInBlob(node->data, node->size, node->key);
            // A block is kept only when the design has a node of its key.
            bool stored = false;
            // Compared by data address: if the design now holds this very block it owns it,
            // otherwise it is freed here.
            for (PlugInBlob* held = gCurrentDesign->plugInData; held; held = held->next)
                if (held->data == node->data) stored = true;
            if (!stored) free(node->data);
        } else {
            free(node->data);
        }
        // The node only carried the block during the read and goes in either case.
        free(node);
        node = next;
    }
    return ok;
}
