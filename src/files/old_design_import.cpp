// Designs of the older object layout: version-10000 files whose floor
// records hold no height and whose object records have no version fields,
// their coordinates stored three times as large. Every object comes in as
// a 3D library object on the floor it is imported into.
#include "files/files.h"
#include "files/record_io.h"

#include "ui/ui.h"
#include "model/model.h"
#include "scene/scene.h"

#include <cstdlib>
#include <cstring>

using namespace record_io;

namespace {

const char kUnrecognizedCaption[] = "File Error - Unrecognized Format";
const char kDamagedDesign[] =
    "This file has been damaged, or was created by a more recent version of Talvo! Domicad.";

const int32_t kOldLayoutVersion = 10000;
// The settings block of a version-10000 design, as the design reader takes
// it: its length, then 794 bytes, here passed over.
const int64_t kOldSettingsBytes = 794;
// A floor record without its height: the name, shown and editable.
const int64_t kOldFloorRecordBytes = 256 + 1 + 1;
// A segment record: kind, three flags, four vectors, two materials, the
// texture values and the two side colours.
const int64_t kOldSegmentBytes = 2 + 3 + 48 + 4 + 4 + 16 + 12;
// The coordinates were stored three times as large.
const float kOldLayoutScale = 3.0f;
// What every object imported becomes: a library object of the stored fill
// colour over a dark cyan fill.
const uint16_t kImportedFill[3] = { 0, 32896, 32896 };

bool Fits(int64_t count, int64_t bytesEach)
{
    return count >= 0 && count <= StreamBytesLeft() / bytesEach;
}

// The segment list of an old record; 0 when it does not fit the file.
int ReadOldSegments(DesignObject* object, float lowering)
{
    const int32_t count = GetLong();
    if (StreamReadFailed() || !Fits(count, kOldSegmentBytes)) return AbandonStream();
    for (int32_t i = 0; i < count; i++) {
        const int16_t kind = GetShort();
        const uint8_t selected = GetByte();
        const uint8_t selectable = GetByte();
        const uint8_t pinned = GetByte();
        float f[12];
        for (float& value : f) value = GetFloat() / kOldLayoutScale;
        const int32_t materialA = GetLong();
        const int32_t materialB = GetLong();
        float uv[4];
        for (float& value : uv) value = GetFloat();
        int16_t colors[6];
        ReadStreamBytes(colors, sizeof colors);
        if (StreamReadFailed()) return 0;
        // In, point, out and the fourth vector: only the point has a place.
        f[4] += lowering;
        ObjectSegment* s = NewObjectSegment(kind, selected, pinned, f[0], f[1], f[2], f[3], f[4],
                                            f[5], f[6], f[7], f[8], f[9], f[10], f[11], object);
        // A segment that cannot be had is left out; the list is read on.
        if (!s) continue;
        s->selectable = selectable;
        s->materialA = materialA;
        s->materialB = materialB;
        s->u = uv[0];
        s->v = uv[1];
        s->scaleU = uv[2];
        s->scaleV = uv[3];
        memcpy(s->colorA, colors, sizeof s->colorA);
        memcpy(s->colorB, colors + 3, sizeof s->colorB);
        AppendSegment(s, object);
    }
    return 1;
}

// One old object record into a new object made on the floor but not in its
// list; null when the record does not fit the file.
DesignObject* ReadOldObject(FloorLayer* floor, float lowering)
{
    DesignObject* object = CreateDesignObject(0, 0, 0, nullptr, nullptr, 1.0f, 6, 0, nullptr,
                                              nullptr, nullptr, nullptr, floor, nullptr);
    if (!object) {
        AbandonStream();
        return nullptr;
    }
    GetShort();   // the stored kind: every object becomes a library object
    ReadSharedHeaderFields(object);
    object->material = GetLong();
    ReadStreamBytes(object->textureExtentsA, sizeof object->textureExtentsA);
    ReadStreamBytes(object->textureExtentsB, sizeof object->textureExtentsB);
    object->textureAxis = GetShort();
    object->plantAge = GetFloat();
    const int16_t storedContours = object->contourCount;
    if (StreamReadFailed() || !ReadOldSegments(object, lowering) || StreamReadFailed()) {
        FreeDesignObject(object);
        return nullptr;
    }
    object->kind = kKindLibraryObject3D;
    memcpy(object->penColor, object->fillColor, sizeof object->penColor);
    memcpy(object->fillColor, kImportedFill, sizeof object->fillColor);
    object->planMask = gCurrentDesign->settings->workingPlans;
    // The counts follow the segments read: the outline code divides by the
    // contours.
    object->segmentCount = CountSegments(object);
    const int32_t segments = object->segmentCount;
    const bool fits = storedContours >= 1 && storedContours <= (segments > 1 ? segments : 1)
        && segments % storedContours == 0;
    object->contourCount = fits ? storedContours : 1;
    UpdateObjectBounds(object);
    return object;
}

// Reads the records up to the end tag into the held list; 0 for a damaged
// file (a record that does not fit, or no end tag before the file ends).
int ReadOldRecords(FloorLayer* floor, float lowering, DesignObject** held)
{
    DesignObject* tail = nullptr;
    for (;;) {
        if (StreamBytesLeft() == 0) return 0;
        const int16_t tag = ReadRecordTag();
        if (StreamReadFailed()) return 0;
        if (tag == kStreamEndTag) return 1;
        if (tag == kRecordTagFloor) {
            // Floors are not taken over.
            if (!SkipStreamBytes(kOldFloorRecordBytes) || StreamReadFailed()) return 0;
        } else if (tag == kRecordTagObject) {
            DesignObject* object = ReadOldObject(floor, lowering);
            if (!object) return 0;
            object->prev = tail;
            if (tail) tail->next = object;
            else *held = object;
            tail = object;
        }
        // Any other tag has no body; the bytes after it are the next tag.
    }
}

}  // namespace

uint8_t ImportOldDesignFile(const char* path, FloorLayer* floor)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !path) return 0;
    if (!floor) floor = design->workingFloor;
    if (!floor || !OpenStreamForReading(path)) return 0;
    ReadDesignFileHeader();
    int ok = !StreamReadFailed() && gDesignStream.readVersion == kOldLayoutVersion;
    if (ok) {
        GetLong();   // the block's stored length says nothing
        ok = !StreamReadFailed() && SkipStreamBytes(kOldSettingsBytes) && !StreamReadFailed();
    }
    // Heights were stored from the ground: the floor's base comes off.
    const float lowering = DesignToPageLength(GetFloorBaseHeight(floor), design->settings, 0);
    DesignObject* held = nullptr;
    if (ok) ok = ReadOldRecords(floor, lowering, &held);
    DiscardStreamFile();
    if (!ok) {
        // A damaged file adds nothing.
        FreeDetachedList(held);
        ShowMessageBox(TranslateText(kDamagedDesign), kUnrecognizedCaption,
                       MB_OK | MB_TASKMODAL | MB_ICONWARNING);
        return 0;
    }
    while (held) {
        DesignObject* object = held;
        held = held->next;
        object->prev = nullptr;
        object->next = nullptr;
        AddObjectToLayer(object, floor);
        SetObjectSelected(object, 1, 0);
        ComputePlanarTextureCoords(object);
        ComputePathTextureCoords(object);
        RebuildObject3D(object);
    }
    ApplyCommandToAllObjects(design->firstLayer, 0, kObjZoomChanged, 0);
    return 1;
}
