// The objects section of the host's exchange file: the objects of the
// layout sheet and the layout boxes as record images, and the page values.
#include "layout/layout.h"
#include "files/files.h"
#include "model/model.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// How long the section's object images are: decided once per reading, by
// the page values or by the first segment image.
int32_t gImageVersion = kExchangeImagesUndecided;

// What one pass over the section has made, taken away again when the pass
// is read a second time or the section turns out damaged.
struct ObjectsPass {
    std::vector<DesignObject*> elements;
    LayoutBox* lastBoxBefore = nullptr;
};

enum PassResult { kPassRead, kPassAgainAs282, kPassDamaged };

LayoutBox* LastLayoutBox()
{
    LayoutBox* box = gLayoutBoxes;
    while (box && box->next) box = box->next;
    return box;
}

void UndoPass(ObjectsPass& pass)
{
    for (DesignObject* e : pass.elements) FreeDesignObject(e);
    pass.elements.clear();
    LayoutBox* box = pass.lastBoxBefore ? pass.lastBoxBefore->next : gLayoutBoxes;
    if (pass.lastBoxBefore) pass.lastBoxBefore->next = nullptr;
    else gLayoutBoxes = nullptr;
    FreeLayoutBoxes(box);
}

}  // namespace

void FreeLayoutBoxes(LayoutBox* first)
{
    while (first) {
        LayoutBox* next = first->next;
        free(first->imageBits);
        free(first->imageInfo);
        free(first);
        first = next;
    }
}

namespace {

LayoutBoxKind BoxKindOf(int16_t kind)
{
    if (kind == kLayoutBoxPlanView || kind == kLayoutBoxSpaceview) return kind;
    return kLayoutBoxBitmap;
}

// Sub-record 603: the layer's name, the object image, a text's text and
// font, then the segment images. False when the pass has to start again
// with 282-byte images (the first segment image showed they are) or the
// file is damaged.
bool ReadSheetElement(ObjectsPass& pass, bool* again)
{
    char name[kExchangeLayerNameBytes];
    if (ReadStreamBytes(name, sizeof name) != (int32_t)sizeof name) return false;
    name[sizeof name - 1] = '\0';
    FloorLayer* layer = FindFloorLayer(name);
    ExchangeObjectImage image = {};
    int32_t bytes = gImageVersion == kExchangeImages282 ? kExchangeOldObjectImageBytes
                                                         : kExchangeObjectImageBytes;
    if (ReadStreamBytes(&image, bytes) != bytes) return false;

    DesignObject* e = CreateDesignObject(0, 1, 1, nullptr, nullptr, 1.0f, 6, 0, nullptr, nullptr,
                                         nullptr, nullptr, layer, nullptr);
    if (!e) {
        MarkExchangeDamaged();
        return false;
    }
    pass.elements.push_back(e);
    if (layer) {
        ReadHostSheetObjectImage(e, &image, layer);
    } else {
        // Read to keep in step, then dropped below.
        e->kind = image.kind;
    }
    if (e->kind == kKindText || e->kind == kKindText145) ReadHostTextData(e);
    int32_t count = image.segmentCount;
    if (ExchangeDamaged() || !ExchangeFits(count, kExchangeSegmentImageBytes)) return false;
    for (int32_t i = 0; i < count; i++) {
        ExchangeSegmentImage segment;
        if (ReadStreamBytes(&segment, sizeof segment) != (int32_t)sizeof segment) return false;
        if (gImageVersion == kExchangeImagesUndecided) {
            // The first segment of an object has no previous one: a link
            // there means the object image was read four bytes too long.
            if (segment.prev != 0) {
                *again = true;
                return false;
            }
            gImageVersion = kExchangeImages286;
        }
        if (!ReadHostSegmentImage(e, &segment)) {
            MarkExchangeDamaged();
            return false;
        }
    }
    e->contourCount = ValidContourCount(e->contourCount, e->segmentCount);
    if (!layer) {
        pass.elements.pop_back();
        FreeDesignObject(e);
        return true;
    }
    // A wall, staircase or deck of the sheet is drawn and found by what
    // its kind derives from its points.
    RebuildHostElement(e);
    return true;
}

// Sub-record 604: the box image and the path after it.
bool ReadSheetLayoutBox()
{
    ExchangeLayoutBoxImage image;
    char path[kExchangeBoxPathBytes];
    if (ReadStreamBytes(&image, sizeof image) != (int32_t)sizeof image) return false;
    if (ReadStreamBytes(path, sizeof path) != (int32_t)sizeof path) return false;
    LayoutBox* box = CreateLayoutBox(BoxKindOf(image.kind), 1.0f, 6, nullptr);
    // A box that cannot be made is dropped; its bytes are read.
    if (!box) return true;
    ReadHostLayoutBoxImage(box, &image);
    memcpy(box->imagePath, path, sizeof box->imagePath);
    box->imagePath[sizeof box->imagePath - 1] = '\0';
    // The box stays on the sheet until the pass is undone.
    if (!IsSoundLayoutBox(box)) {
        MarkExchangeDamaged();
        return false;
    }
    return true;
}

// Sub-record 605: the paper flag, with the image version before it when
// the first byte is 3, then the lot rectangle and the paper size.
bool ReadPageValues()
{
    uint8_t flag = 0;
    ReadByteLE(&flag);
    if (flag == 3) {
        int32_t version = 0;
        ReadLongLE(&version);
        ReadByteLE(&flag);
        if (version == kExchangeImages282 || version == kExchangeImages286)
            gImageVersion = version;
    }
    float values[6] = {};
    for (float& v : values) ReadFloatLE(&v);
    if (ExchangeDamaged()) return false;
    // A lot beyond the design's space, or a paper size that is no number,
    // is damage.
    if (!IsSoundLotRect(values) || !std::isfinite(values[4]) || !std::isfinite(values[5])) {
        MarkExchangeDamaged();
        return false;
    }
    gPaperSizeKnown = flag;
    DesignSettings* settings = gCurrentDesign->settings;
    memcpy(settings->lotRect, values, sizeof settings->lotRect);
    settings->lotWidth = values[4];
    settings->lotDepth = values[5];
    return true;
}

// The sub-records of one section, up to its end tag.
PassResult ReadSubRecords(ObjectsPass& pass)
{
    for (;;) {
        int16_t tag = 0;
        ReadShortLE(&tag);
        if (ExchangeDamaged()) return kPassDamaged;
        bool again = false;
        bool ok = true;
        switch (tag) {
        case kExchangeTagObjectsEnd:
            return kPassRead;
        case kExchangeTagSheetElement:
            ok = ReadSheetElement(pass, &again);
            break;
        case kExchangeTagLayoutBox:
            ok = ReadSheetLayoutBox();
            break;
        case kExchangeTagPageValues:
            ok = ReadPageValues();
            break;
        default:
            break;   // the next two bytes are the next sub-tag
        }
        if (again) return kPassAgainAs282;
        if (!ok || ExchangeDamaged()) return kPassDamaged;
    }
}

// Scans the tags for sections up to the end tag or the end of the file.
PassResult ReadObjectsPass(ObjectsPass& pass)
{
    for (;;) {
        if (ExchangeBytesLeft() == 0) return kPassRead;
        int16_t tag = 0;
        ReadShortLE(&tag);
        if (ExchangeDamaged()) return kPassDamaged;
        if (tag == kExchangeTagObjectsEnd) return kPassRead;
        if (tag != kExchangeTagObjects) continue;
        int32_t size = 0;
        ReadLongLE(&size);
        if (ExchangeDamaged()) return kPassDamaged;
        if (size <= 0) continue;
        ReadShortLE(&tag);
        if (ExchangeDamaged()) return kPassDamaged;
        if (tag != kExchangeTagObjectRecords) continue;
        PassResult result = ReadSubRecords(pass);
        if (result != kPassRead) return result;
    }
}

}  // namespace

int ReadHostObjects()
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return 0;
    int64_t start = ExchangePosition();
    gImageVersion = kExchangeImagesUndecided;
    for (;;) {
        ObjectsPass pass;
        pass.lastBoxBefore = LastLayoutBox();
        PassResult result = ReadObjectsPass(pass);
        if (result == kPassRead) return 1;
        UndoPass(pass);
        // Images read as 286 bytes that come apart before the first segment
        // decided their size are read again as 282 bytes, once.
        bool retry = result == kPassAgainAs282
            || (result == kPassDamaged && gImageVersion == kExchangeImagesUndecided);
        if (!retry || !SeekExchange(start)) {
            MarkExchangeDamaged();
            return 0;
        }
        ResetExchangeDamage();
        gImageVersion = kExchangeImages282;
    }
}
