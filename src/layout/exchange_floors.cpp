// The floors section of the host's exchange file: the design's layers and,
// on each, its elements written field by field with their segments and the
// data of their kind, read into the current design with the derived
// geometry of each element rebuilt.
#include "layout/layout.h"
#include "files/files.h"
#include "model/model.h"
#include "model/kind_records.h"
#include "elements/elements.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Elements embed elements (attachments, custom parts, trims, the elements on
// a wall's sides, roof openings and their parts); a file nesting them
// deeper than any design does is damaged.
const int kDeepestNesting = 16;
int gNesting = 0;

// Kinds of the custom parts of doors, windows and skylights.
const int16_t kFramePieceKind = 19;
const int16_t kOutlinePieceKind = 61;
const int16_t kSkylightPieceKind = 165;

// The least a segment record takes in the file, and an entry of a kind
// data list.
const int64_t kSegmentRecordBytes = 143;
const int64_t kListEntryBytes = 2;

int32_t Version()
{
    return gDesignStream.readVersion;
}

void ReadColor(uint16_t* color)
{
    for (int i = 0; i < 3; i++) ReadShortLE((int16_t*)&color[i]);
}

void ReadColor(int16_t* color)
{
    for (int i = 0; i < 3; i++) ReadShortLE(&color[i]);
}

// Kinds whose kind data is a door and window record.
bool HoldsDoorWindowRecord(int kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindWallHungComponent;
}

bool IsRoofOpeningKind(int kind)
{
    return kind == kKindSkylight || kind == kKindDormerCutOut;
}

// Components whose parts come from the symbol libraries and are made again
// once their group has been read.
bool RebuildsFromSymbols(int kind)
{
    return kind == 68 || kind == 69 || kind == 71 || kind == 72 || (kind >= 79 && kind <= 82)
        || kind == 88 || kind == 98 || kind == 110 || (kind >= 117 && kind <= 123)
        || (kind >= 146 && kind <= 152);
}

// The components of the later symbol libraries, which a plug-in's return
// file leaves as they come.
bool IsLaterSymbolKind(int kind)
{
    return kind >= 146 && kind <= 152;
}

void AppendToList(DesignObject** head, DesignObject* object)
{
    object->prev = object->next = nullptr;
    DesignObject* last = *head;
    while (last && last->next) last = last->next;
    if (last) {
        last->next = object;
        object->prev = last;
    } else {
        *head = object;
    }
}

void AppendChild(DesignObject* owner, DesignObject* child)
{
    child->owner = owner;
    AppendToList(&owner->firstChild, child);
}

// The n-th segment (from 0) of the host; null for a position outside its
// outline, so that a damaged file cannot anchor an opening elsewhere.
ObjectSegment* SegmentAt(DesignObject* host, int32_t index)
{
    if (index < 0) return nullptr;
    ObjectSegment* s = host->firstSegment;
    for (int32_t i = 0; s && i < index; i++) s = s->next;
    return s;
}

DesignObject* NewElement(FloorLayer* layer)
{
    DesignObject* e = CreateDesignObject(0, 1, 1, nullptr, nullptr, 1.0f, 6, 0, nullptr, nullptr,
                                         nullptr, nullptr, layer, nullptr);
    if (!e) MarkExchangeDamaged();
    return e;
}

// ---- header and segments ---------------------------------------------------------

void ReadElementHeader(DesignObject* e)
{
    ReadLongLE(&e->identifier);
    if (DesignSettings* s = CurrentDesignSettings()) s->objectIdCounter--;
    ReadShortLE(&e->kind);
    ReadLongLE(&e->subkind);
    ReadByteLE(&e->closed);
    if (Version() >= kExchangeVersion9000) ReadByteLE(&e->shown);
    ReadColor(e->penColor);
    ReadColor(e->secondColor);
    ReadColor(e->fillColor);
    ReadFloatLE(&e->lineWidth);
    ReadShortLE(&e->lineStyle);
    ReadShortLE(&e->fillPattern);
    ReadShortLE(&e->contourCount);
    ReadLongLE(nullptr);   // the segment count: the segments count themselves
    ReadByteLE(&e->faceFlag);
    ReadShortLE(&e->facing);
    e->material = ReadExchangeMaterial();
    ReadShortLE(&e->percent[8]);
    ReadShortLE(&e->percent[9]);
    ReadStreamBytes(e->textureExtentsA, sizeof e->textureExtentsA);
    ReadStreamBytes(e->textureExtentsB, sizeof e->textureExtentsB);
    ReadShortLE(&e->textureAxis);
    ReadFloatLE(&e->plantAge);
    struct Finish {
        MaterialCode* material;
        int16_t* repeats;
        uint16_t* color;
    } finishes[] = {
        { &e->material2, &e->percent[0], e->color2 },
        { &e->material3, &e->percent[2], e->color3 },
        { &e->material4, &e->percent[4], e->color4 },
        { &e->material5, &e->percent[6], e->color5 },
    };
    for (Finish& f : finishes) {
        *f.material = ReadExchangeMaterial();
        ReadShortLE(&f.repeats[0]);
        ReadShortLE(&f.repeats[1]);
        ReadColor(f.color);
    }
    ReadFloatLE(&e->elevation);
    ReadByteLE(&e->floatAboveTopography);
    ReadLongLE(&e->planMask);
    ReadFloatLE(&e->rotation);
    for (float& d : e->dims) ReadFloatLE(&d);
    ReadLongLE(&e->alignment);
    int32_t aux = 0;
    ReadLongLE(&aux);
    e->auxValue = aux;
    if (Version() >= kExchangeVersion8000) {
        free(e->name);
        e->name = ReadCountedTextCopy(nullptr);
    }
    if (Version() >= kExchangeVersion9000) {
        int32_t groupValue = 0;
        ReadLongLE(&groupValue);
        if (e->kind == kKindGroup) e->groupValue = groupValue;
    }
    // Texts keep their font block in auxValue: what the file held there was
    // the host's memory address.
    if (e->kind == kKindText || e->kind == kKindText145 || e->kind == kKindTextBox)
        e->auxValue = 0;
}

// The element attached to one side of a wall span, read on the working
// floor but kept in no layer.
DesignObject* ReadAttachedElement()
{
    FloorLayer* floor = gCurrentDesign ? gCurrentDesign->workingFloor : nullptr;
    DesignObject* element = ReadHostElement(floor, 0);
    if (element) element->floor = nullptr;
    return element;
}

void ReadSideEntry(int32_t* word, DesignObject** attached)
{
    ReadLongLE(word);
    if (ExchangeDamaged() || *word != kExchangeAttachedElement) return;
    int16_t tag = 0;
    ReadShortLE(nullptr);
    ReadShortLE(&tag);
    if (ExchangeDamaged() || tag == kExchangeTagSideEnd) return;
    *attached = ReadAttachedElement();
    ReadShortLE(nullptr);
}

WallSideRecord* ReadHostWallSideRecord()
{
    WallSideRecord* side = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    if (!side) {
        MarkExchangeDamaged();
        return nullptr;
    }
    ReadSideEntry(&side->referenceA, &side->objectA);
    ReadSideEntry(&side->referenceB, &side->objectB);
    if (Version() >= kExchangeVersion9000) {
        for (int k = 0; k < kWallSideFinishes; k++) {
            side->materials[k] = ReadExchangeMaterial();
            ReadShortLE(&side->repeats[k][0]);
            ReadShortLE(&side->repeats[k][1]);
            ReadColor(side->colors[k]);
        }
    }
    return side;
}

WallSideRecord* NewSideWithWord(int32_t word)
{
    WallSideRecord* side = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    if (side) side->referenceA = word;
    else MarkExchangeDamaged();
    return side;
}

// The side data after a segment's fields: a wall's two side records, or
// two values that other kinds carry and nobody reads.
void ReadSegmentSides(ObjectSegment* s, bool wall)
{
    if (!wall) {
        ReadLongLE(nullptr);
        ReadLongLE(nullptr);
        return;
    }
    if (Version() >= kExchangeVersion8000) {
        ReadShortLE(nullptr);
        s->sideA = ReadHostWallSideRecord();
        if (!ExchangeDamaged()) s->sideB = ReadHostWallSideRecord();
        ReadShortLE(nullptr);
        return;
    }
    int32_t a = 0, b = 0;
    ReadLongLE(&a);
    ReadLongLE(&b);
    if (ExchangeDamaged()) return;
    s->sideA = NewSideWithWord(a);
    s->sideB = NewSideWithWord(b);
}

int ReadHostSegments(DesignObject* e)
{
    int32_t count = 0;
    ReadLongLE(&count);
    if (ExchangeDamaged() || !ExchangeFits(count, kSegmentRecordBytes)) return 0;
    const bool wall = e->kind == kKindWall;
    for (int32_t i = 0; i < count; i++) {
        int32_t id = 0, value = 0;
        int16_t kind = 0;
        uint8_t selected = 0;
        float f[12] = {};
        ReadLongLE(&id);
        ReadShortLE(&kind);
        ReadLongLE(&value);
        ReadByteLE(&selected);
        for (float& v : f) ReadFloatLE(&v);
        if (ExchangeDamaged()) return 0;
        if (!IsSoundSegmentPlace(f, f + 3, f + 6)) {
            MarkExchangeDamaged();
            return 0;
        }
        ObjectSegment* s = NewObjectSegment(kind, selected, 0, f[0], f[1], f[2], f[3], f[4], f[5],
                                            f[6], f[7], f[8], f[9], f[10], f[11], e);
        if (!s) {
            MarkExchangeDamaged();
            return 0;
        }
        AppendSegment(s, e);
        s->id = id;
        s->segmentValue = value;
        s->materialA = ReadExchangeMaterial();
        ReadShortLE(&s->percentA[0]);
        ReadShortLE(&s->percentA[1]);
        ReadColor(s->colorA);
        s->materialB = ReadExchangeMaterial();
        ReadShortLE(&s->percentB[0]);
        ReadShortLE(&s->percentB[1]);
        ReadColor(s->colorB);
        ReadFloatLE(&s->u);
        ReadFloatLE(&s->v);
        ReadFloatLE(&s->scaleU);
        ReadFloatLE(&s->scaleV);
        ReadFloatLE(&s->baseElevation);
        ReadShortLE(&s->dimensionReference);
        ReadShortLE(&s->dimensionFlipped);
        ReadFloatLE(&s->offsetsA[0]);
        ReadFloatLE(&s->offsetsA[1]);
        ReadFloatLE(&s->offsetsB[0]);
        ReadFloatLE(&s->offsetsB[1]);
        ReadFloatLE(&s->segmentFloat);
        ReadLongLE(&s->segmentFlags);
        if (ExchangeDamaged()) return 0;
        ReadSegmentSides(s, wall);
        if (ExchangeDamaged()) return 0;
        if (DesignSettings* settings = CurrentDesignSettings()) settings->segmentIdCounter--;
    }
    return 1;
}

// The segments follow the header; the outline keeps the count of segments
// it holds and a contour count that it can hold.
int ReadHeaderAndSegments(DesignObject* e)
{
    ReadElementHeader(e);
    if (ExchangeDamaged()) return 0;
    int16_t contours = e->contourCount;
    e->contourCount = 0;
    e->segmentCount = 0;
    if (!ReadHostSegments(e)) return 0;
    e->contourCount = ValidContourCount(contours, e->segmentCount);
    return 1;
}

// ---- door and window records ------------------------------------------------------

// The part elements of a custom door, window or skylight: a short that is
// dropped, then tag and element until the end tag. Each part belongs to
// `owner`, lies in no layer and joins the list `listFor` names for its
// kind; a kind without a list is dropped.
template <typename ListFor>
void ReadPartElements(int16_t endTag, DesignObject* owner, FloorLayer* layer, ListFor listFor)
{
    int16_t tag = 0;
    ReadShortLE(nullptr);
    ReadShortLE(&tag);
    while (!ExchangeDamaged() && tag != endTag) {
        DesignObject* part = ReadHostElement(layer, 0);
        if (!part) return;
        part->floor = nullptr;
        part->owner = owner;
        if (DesignObject** list = listFor(part->kind)) AppendToList(list, part);
        else FreeDetachedList(part);
        ReadShortLE(&tag);
    }
}

// Custom parts of a custom door or window, up to the end tag.
void ReadCustomParts(DoorWindowType* record, DesignObject* attachment, FloorLayer* layer)
{
    ReadPartElements(kExchangeTagCustomPartsEnd, attachment, layer, [record](int16_t kind) {
        if (kind == kOutlinePieceKind) return &record->outlineParts;
        if (kind == kKindGlassPiece) return &record->paneParts;
        return &record->frameParts;
    });
}

void ReadTrim(uint8_t* present, int32_t* material, int16_t* values, DesignObject** object,
              DesignObject* attachment, FloorLayer* layer)
{
    ReadByteLE(present);
    *material = ReadExchangeMaterial();
    for (int i = 0; i < 5; i++) ReadShortLE(&values[i]);
    if (ExchangeDamaged() || !*present) return;
    int16_t tag = 0;
    ReadShortLE(nullptr);
    ReadShortLE(&tag);
    while (!ExchangeDamaged() && tag != kExchangeTagSideEnd) {
        DesignObject* trim = ReadHostElement(layer, 0);
        if (!trim) return;
        trim->floor = nullptr;
        trim->owner = attachment;
        // A later trim object replaces an earlier one.
        FreeDetachedList(*object);
        *object = trim;
        ReadShortLE(&tag);
    }
}

void ReadHostDoorWindowType(DoorWindowType* record, DesignObject* attachment, FloorLayer* layer,
                            int32_t* startIndex, int32_t* endIndex)
{
    ReadShortLE(&record->kind);
    ReadShortLE(&record->style);
    ReadLongLE(startIndex);
    ReadLongLE(endIndex);
    ReadFloatLE(&record->centreOffset);
    ReadFloatLE(&record->endOffset);
    ReadFloatLE(&record->width);
    ReadFloatLE(&record->height);
    ReadFloatLE(&record->elevation);
    for (int i = 0; i < 3; i++) ReadLongLE(nullptr);   // the host's links
    ReadByteLE(&record->flipped);
    ReadFloatLE(&record->swingAngle);
    ReadShortLE(&record->swingFlags);
    ReadShortLE(&record->verticalBars);
    ReadShortLE(&record->horizontalBars);
    ReadFloatLE(&record->trimWidth);
    if (ExchangeDamaged()) return;
    if (record->style == kDoorCustom || record->style == kWindowCustom)
        ReadCustomParts(record, attachment, layer);
    if (ExchangeDamaged()) return;
    ReadTrim(&record->trimAPresent, &record->trimAMaterial, record->trimAValues,
             &record->trimAObject, attachment, layer);
    if (ExchangeDamaged()) return;
    ReadTrim(&record->trimBPresent, &record->trimBMaterial, record->trimBValues,
             &record->trimBObject, attachment, layer);
}

void ReadHostOldDoorWindowType(DoorWindowType* record, DesignObject* element, int32_t* startIndex,
                               int32_t* endIndex)
{
    ExchangeOldDoorWindowImage image;
    if (ReadStreamBytes(&image, sizeof image) != (int32_t)sizeof image) return;
    record->kind = image.kind;
    record->style = image.style;
    *startIndex = image.startSegment;
    *endIndex = image.endSegment;
    record->centreOffset = image.centreOffset;
    record->endOffset = image.endOffset;
    record->width = image.width;
    record->height = image.height;
    record->elevation = image.elevation;
    record->flipped = image.flipped;
    record->swingAngle = image.swingAngle;
    record->swingFlags = image.swingFlags;
    record->verticalBars = image.verticalBars;
    record->horizontalBars = image.horizontalBars;
    record->trimWidth = image.trimWidth;
    if (element->kind != kKindDoor && element->kind != kKindWindow) return;
    // The old record has no trims of its own: both take the element's finish.
    int16_t* trims[2] = { record->trimAValues, record->trimBValues };
    for (int16_t* values : trims) {
        values[0] = element->percent[8];
        values[1] = element->percent[9];
        for (int i = 0; i < 3; i++) values[2 + i] = (int16_t)element->fillColor[i];
    }
    record->trimAMaterial = record->trimBMaterial = element->material;
}

// An opening of a wall or deck: header, segments and its door and window
// record; it becomes the host's last child. A child whose kind keeps no such
// record is read and dropped.
void ReadOpening(DesignObject* host, FloorLayer* layer)
{
    DesignObject* child = NewElement(layer);
    if (!child) return;
    DoorWindowType* record = AllocateDoorWindowRecord();
    if (!record) MarkExchangeDamaged();
    int32_t start = -1, end = -1;
    if (record && ReadHeaderAndSegments(child)) {
        if (Version() >= kExchangeVersion8000)
            ReadHostDoorWindowType(record, child, layer, &start, &end);
        else
            ReadHostOldDoorWindowType(record, child, &start, &end);
        // A door or window whose grille no dialog gives is damage: its
        // model would be bars without end.
        if (!GrilleCountsInRange(child->kind, record)) MarkExchangeDamaged();
    }
    if (ExchangeDamaged() || !HoldsDoorWindowRecord(child->kind)) {
        if (record) {
            FreeDoorWindowObjects(record);
            FreeDoorWindowRecord(record);
        }
        FreeDesignObject(child);
        return;
    }
    record->startSegment = SegmentAt(host, start);
    record->endSegment = SegmentAt(host, end);
    child->kindData = record;
    AppendChild(host, child);
    UpdateObjectBounds(child);
}

void ReadOpenings(DesignObject* host, FloorLayer* layer, int16_t openingTag)
{
    int32_t count = 0;
    ReadLongLE(&count);
    if (ExchangeDamaged() || !ExchangeFits(count, kListEntryBytes)) return;
    for (int32_t i = 0; i < count && !ExchangeDamaged(); i++) {
        int16_t tag = 0;
        ReadShortLE(&tag);
        if (!ExchangeDamaged() && tag == openingTag) ReadOpening(host, layer);
    }
}

// ---- roof openings ----------------------------------------------------------------

void ReadRoofOpeningParts(RoofOpeningType* record, DesignObject* opening, FloorLayer* layer)
{
    ReadPartElements(kExchangeTagRoofPartsEnd, opening, layer,
                     [record](int16_t kind) -> DesignObject** {
                         switch (kind) {
                         case kFramePieceKind: return &record->frameSources;
                         case kOutlinePieceKind: return &record->outlineSources;
                         case kKindGlassPiece: return &record->glassSources;
                         case kKindPanelPiece: return &record->panelSources;
                         case kSkylightPieceKind: return &record->extraSources;
                         default: return nullptr;
                         }
                     });
}

void ReadHostRoofOpeningType(RoofOpeningType* record, DesignObject* opening, FloorLayer* layer)
{
    ReadShortLE(&record->kind);
    ReadShortLE(&record->style);
    ReadFloatLE(&record->width);
    ReadFloatLE(&record->length);
    ReadFloatLE(&record->thirdSize);
    ReadFloatLE(&record->angle);
    ReadLongLE(&record->sideCode);
    ReadByteLE(&record->mirrorX);
    ReadByteLE(&record->mirrorZ);
    ReadLongLE(nullptr);   // the host's links
    ReadLongLE(nullptr);
    if (ExchangeDamaged()) return;
    if (record->kind == kKindSkylight && record->style == kSkylightCustom)
        ReadRoofOpeningParts(record, opening, layer);
    if (ExchangeDamaged()) return;
    record->finishAMaterial = ReadExchangeMaterial();
    for (int16_t& v : record->finishAValues) ReadShortLE(&v);
    record->finishBMaterial = ReadExchangeMaterial();
    for (int16_t& v : record->finishBValues) ReadShortLE(&v);
}

void ReadRoofOpening(DesignObject* roof, FloorLayer* layer)
{
    DesignObject* opening = NewElement(layer);
    if (!opening) return;
    RoofOpeningType* record = (RoofOpeningType*)calloc(1, sizeof(RoofOpeningType));
    if (!record) MarkExchangeDamaged();
    if (record && ReadHeaderAndSegments(opening)) {
        UpdateObjectBounds(opening);
        ReadHostRoofOpeningType(record, opening, layer);
    }
    if (ExchangeDamaged() || !IsRoofOpeningKind(opening->kind)) {
        FreeRoofOpeningRecord(record);
        FreeDesignObject(opening);
        return;
    }
    record->opening = opening;
    opening->kindData = record;
    opening->floor = roof->floor;
    AppendChild(roof, opening);
    if (record->kind == kKindSkylight && record->style == kSkylightCustom) {
        float x = (opening->worldBox[kWorldMinX] + opening->worldBox[kWorldMaxX]) / 2.0f;
        float z = (opening->worldBox[kWorldMinZ] + opening->worldBox[kWorldMaxZ]) / 2.0f;
        BuildRoofOpeningPieces(opening, x, z, record->angle);
    } else if (record->kind == kKindSkylight) {
        AddRoofOpeningOutline(opening, 1);
        AddRoofOpeningOutline(opening, 0);
    }
}

void ReadRoofOpenings(DesignObject* roof, FloorLayer* layer)
{
    int32_t count = 0;
    ReadLongLE(&count);
    if (ExchangeDamaged() || !ExchangeFits(count, kListEntryBytes)) return;
    for (int32_t i = 0; i < count && !ExchangeDamaged(); i++) {
        int16_t tag = 0;
        ReadShortLE(&tag);
        if (!ExchangeDamaged() && tag == kExchangeTagRoofOpening) ReadRoofOpening(roof, layer);
    }
}

// ---- texts ----------------------------------------------------------------------

const size_t kFontBlockBytes = 65;

// The text becomes the kind data and the font a 65-byte block in auxValue;
// without a text the text is "(empty)" in the program's text font.
void FinishText(DesignObject* e, char* text, const LOGFONTA* font)
{
    if (!text) {
        text = (char*)malloc(sizeof "(empty)");
        if (text) memcpy(text, "(empty)", sizeof "(empty)");
        font = &gTextFontDefault;
    }
    void* block = calloc(1, kFontBlockBytes);
    if (block) memcpy(block, font, sizeof *font);
    e->kindData = text;
    e->auxValue = (intptr_t)block;
}

}  // namespace

void ReadHostTextData(DesignObject* e)
{
    char* text = ReadCountedTextCopy(nullptr);
    LOGFONTA font = gTextFontDefault;
    ReadExchangeFont(&font);
    if (ExchangeDamaged()) {
        free(text);
        return;
    }
    FinishText(e, text, &font);
}

namespace {

void ReadHostTextBox(DesignObject* e)
{
    e->kind = kKindText145;
    e->rotation = 0.0f;
    char* text = ReadCountedTextCopy(nullptr);
    int32_t skipped = 0;
    ReadLongLE(&skipped);
    // The block the host keeps with a text box means nothing here; one of a
    // negative length or beyond the file is damage.
    if (!ExchangeDamaged() && (skipped < 0 || !SkipExchangeBytes(skipped))) MarkExchangeDamaged();
    int16_t alignment = 0;
    ReadShortLE(&alignment);
    LOGFONTA font = gTextFontDefault;
    ReadExchangeFont(&font);
    if (ExchangeDamaged()) {
        free(text);
        return;
    }
    e->alignment = alignment == -1 ? 2 : (alignment == 1 ? 1 : 0);
    FinishText(e, text, &font);
}

void ReadHostKindData(DesignObject* e, FloorLayer* layer)
{
    switch (e->kind) {
    case kKindWall:
        ReadOpenings(e, layer, kExchangeTagWallOpening);
        break;
    case kKindDeck:
        ReadOpenings(e, layer, kExchangeTagDeckOpening);
        break;
    case kKindRoof:
    case kKindFreehandRoof:
        if (Version() >= kExchangeVersion9000) ReadRoofOpenings(e, layer);
        break;
    case kKindPlant:
        if (e->subkind == kSubkindPhotoPlant && Version() != kExchangeVersion5000) {
            e->kindData = ReadCountedTextCopy(nullptr);
            GiveNewCustomTextureId(e);
        }
        break;
    case kKindPhotoImage: {
        int32_t length = 0;
        e->image = ReadCountedTextCopy(&length);
        if (length > 0) GiveNewCustomTextureId(e);
        break;
    }
    case kKindText:
    case kKindText145:
        ReadHostTextData(e);
        break;
    case kKindTextBox:
        ReadHostTextBox(e);
        break;
    default:
        break;
    }
}

// The derived geometry of the element's kind.
void RebuildElement(DesignObject* e)
{
    ComputePlanarTextureCoords(e);
    ComputePathTextureCoords(e);
    switch (e->kind) {
    case kKindWall:
        // A wall without a height stands as high as its floor; a stud
        // spacing below 6 inches is the standard 16.
        if (e->floor && !(e->rotation + 0.5f >= 1.0f)) e->rotation = e->floor->height;
        if (!(e->dims[0] >= 6.0f)) e->dims[0] = 16.0f;
        RebuildWall(e);
        FitWallAttachments(e);
        break;
    case kKindFloor:
    case kKindFloorCutOut:
    case kKindCabinet:
        RebuildFloor(e);
        break;
    case kKindRoof: RebuildRoofPieces(e); break;
    case kKindPathway: RebuildPathway(e); break;
    case kKindEdging: RebuildEdging(e); break;
    case kKindFence: RebuildFence(e); break;
    case kKindStaircase: RebuildStaircase(e); break;
    case kKindRailing: RebuildRailing(e); break;
    case kKindDeck: RebuildDeck(e); break;
    case kKindFreehandRoof: RebuildFreehandRoof(e); break;
    case kKindPhotoImage: RebuildSnapviewImage3D(e); break;
    case kKindExcavation: RebuildExcavation(e); break;
    default: break;
    }
}

// A member joins the open group at the end of its members, on the group's
// layer.
void JoinGroup(DesignObject* group, DesignObject* member)
{
    UnlinkObject(member);
    AppendChild(group, member);
    SetObjectLayerRecursive(member, group->floor);
}

}  // namespace

DesignObject* ReadHostElement(FloorLayer* layer, uint8_t add)
{
    if (gNesting >= kDeepestNesting) {
        MarkExchangeDamaged();
        return nullptr;
    }
    DesignObject* e = NewElement(layer);
    if (!e) return nullptr;
    gNesting++;
    bool ok = ReadHeaderAndSegments(e) != 0;
    if (ok && e->kind == kKindPlant
        && (Version() == kExchangeVersion5000 || e->subkind != kSubkindPhotoPlant)
        && e->firstSegment)
        e->plantInfo = NewPlantInfo(e->firstSegment->materialA);
    if (ok && add && layer) AddObjectToLayer(e, layer);
    if (ok) {
        UpdateObjectBounds(e);
        ReadHostKindData(e, layer);
        ok = !ExchangeDamaged();
    }
    gNesting--;
    if (!ok) {
        FreeDesignObject(e);
        return nullptr;
    }
    if (e->kind == kKindPlant && e->subkind == kSubkindPhotoPlant
        && Version() != kExchangeVersion5000 && e->kindData) {
        FreePlantInfo(e->plantInfo);
        e->plantInfo = NewPlantInfoFromFile((const char*)e->kindData);
    }
    if (e->kind != kKindGroup) RebuildElement(e);
    UpdateObjectBounds(e);
    return e;
}

FloorLayer* ReadHostFloorLayer()
{
    FloorLayer* layer = NewFloorLayer("Untitled", 1, 1, nullptr);
    if (!layer) {
        MarkExchangeDamaged();
        return nullptr;
    }
    ReadCountedTextInto(layer->name, sizeof layer->name);
    ReadByteLE(&layer->shown);
    ReadByteLE(&layer->editable);
    ReadFloatLE(&layer->height);
    if (ExchangeDamaged()) {
        free(layer);
        return nullptr;
    }
    if (!std::isfinite(layer->height)) layer->height = kDefaultFloorHeight;
    if (strcmp(layer->name, "X_TOP") == 0)
        memcpy(layer->name, kViewLayerTopFirstFloor, sizeof kViewLayerTopFirstFloor);
    if (gMergeMode) {
        // Merging keeps the design's layers: the record names one of them.
        FloorLayer* existing = FindFloorLayer(layer->name);
        free(layer);
        return existing;
    }
    AppendFloorLayer(layer);
    layer->shown = 1;
    return layer;
}

bool ReadFloorsElementTag(int16_t tag, FloorsReading* reading, bool rebuildAllSymbols)
{
    switch (tag) {
    case kExchangeTagElement: {
        DesignObject* e = ReadHostElement(reading->layer, reading->group ? 0 : 1);
        if (!e) return true;
        if (reading->group) {
            JoinGroup(reading->group, e);
        } else if (!e->floor) {
            // An element before any floor has nowhere to go.
            FreeDesignObject(e);
            e = nullptr;
        }
        reading->last = e;
        return true;
    }
    case kExchangeTagGroupOpen:
        // Only a group can take members.
        if (reading->last && reading->last->kind == kKindGroup) reading->group = reading->last;
        return true;
    case kExchangeTagCabinetOpen: {
        void* header = ReadCabinetHeaderLE();
        if (!header) {
            if (!ExchangeDamaged()) MarkExchangeDamaged();
            return true;
        }
        DesignObject* group = reading->last;
        if (group && group->kind == kKindGroup) {
            reading->group = group;
            if (group->subkind == kSubkindCabinetGroup) free(group->kindData);
            group->kindData = header;
            group->subkind = kSubkindCabinetGroup;
            memcpy(&group->elevation, (uint8_t*)header + 154, sizeof(float));
        } else {
            free(header);
        }
        return true;
    }
    case kExchangeTagGroupClose:
    case kExchangeTagCabinetClose:
        if (DesignObject* group = reading->group) {
            UpdateObjectBoundsEx(group, 0, 1);
            DesignObject* first = group->firstChild;
            if (tag == kExchangeTagGroupClose && first && RebuildsFromSymbols(first->kind)
                && (rebuildAllSymbols || !IsLaterSymbolKind(first->kind)))
                RebuildComponentSymbol(first);
        }
        reading->group = nullptr;
        return true;
    default:
        return false;
    }
}

int ReadHostFloors()
{
    if (!CurrentDesignSettings()) return 0;
    gNesting = 0;
    FloorsReading reading;
    int16_t tag = 0;
    ReadShortLE(&tag);
    while (!ExchangeDamaged() && tag != kExchangeTagFloorsEnd) {
        if (tag == kExchangeTagFloor) {
            if (FloorLayer* read = ReadHostFloorLayer()) {
                reading.layer = read;
                SetViewForFloorName(read->name);
            }
        } else {
            ReadFloorsElementTag(tag, &reading, true);
        }
        ReadShortLE(&tag);
    }
    return ExchangeDamaged() ? 0 : 1;
}

void RebuildHostElement(DesignObject* e)
{
    if (!e) return;
    switch (e->kind) {
    case kKindWall: case kKindFloor: case kKindFloorCutOut: case kKindRoof: case kKindPathway:
    case kKindEdging: case kKindFence: case kKindStaircase: case kKindRailing: case kKindDeck:
    case kKindFreehandRoof: case kKindExcavation:
        break;
    default:
        return;   // drawn from its points and the bounds the host measured
    }
    RebuildElement(e);
    // The rebuilt parts are what the plan draws and a click finds: the
    // bounds follow them, whatever the host measured.
    UpdateObjectBounds(e);
}
