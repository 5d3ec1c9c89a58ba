// Writing the layout sheet back into the host's exchange file: a short
// header, an empty floors section and the objects section with the sheet's
// objects and the layout boxes.
#include "layout/layout.h"
#include "files/files.h"
#include "model/model.h"
#include "ui/ui.h"

#include <cstring>

namespace {

// The text and font of a text object (kinds 144, 145).
bool IsSheetText(const DesignObject* object)
{
    return object->kind == kKindText || object->kind == kKindText145;
}

const char* SheetTextOf(const DesignObject* object)
{
    return object->kindData ? (const char*)object->kindData : "";
}

// The layers that hold the sheet's objects: "First Floor" and every layer
// after it.
FloorLayer* FirstSheetLayer()
{
    FloorLayer* layer = gCurrentDesign ? gCurrentDesign->firstLayer : nullptr;
    while (layer && strncmp(layer->name, kFirstFloorName, sizeof layer->name) != 0)
        layer = layer->next;
    return layer;
}

int32_t CountSegments(const DesignObject* object)
{
    int32_t n = 0;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) n++;
    return n;
}

void WriteSheetObject(const FloorLayer* layer, const DesignObject* object)
{
    WriteShortLE(kExchangeTagSheetElement);
    char name[kExchangeLayerNameBytes] = {};
    memcpy(name, layer->name, sizeof name - 1);
    WriteStreamBytes(name, sizeof name);
    ExchangeObjectImage image;
    MakeExchangeObjectImage(object, &image);
    // The image's segment count is that of the segment images that follow.
    image.segmentCount = CountSegments(object);
    WriteStreamBytes(&image, sizeof image);
    if (IsSheetText(object)) {
        const char* text = SheetTextOf(object);
        int32_t length = (int32_t)strlen(text);
        WriteLongLE(length);
        WriteStreamBytes(text, length);
        LOGFONTA font = gTextFontDefault;
        if (object->auxValue) memcpy(&font, (const void*)object->auxValue, sizeof font);
        WriteStreamBytes(&font, sizeof font);
    }
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) {
        ExchangeSegmentImage segment;
        MakeExchangeSegmentImage(s, &segment);
        WriteStreamBytes(&segment, sizeof segment);
    }
}

void WriteSheetLayoutBox(const LayoutBox* box)
{
    WriteShortLE(kExchangeTagLayoutBox);
    ExchangeLayoutBoxImage image;
    MakeExchangeLayoutBoxImage(box, &image);
    WriteStreamBytes(&image, sizeof image);
    WriteStreamBytes(image.imagePath, sizeof image.imagePath);
}

// Names the file and the system's reason after the host's own words.
void TellCannotCreate(const char* path)
{
    char message[2 * MAX_PATH + 600];
    FormatFileError(message, sizeof message,
                    TranslateText("An error was encountered while attempting to create a Plug-In "
                                  "Exchange file.  This could be caused by unavailable hard disk "
                                  "space."),
                    path ? path : "", gStreamError);
    ShowMessageBox(message, TranslateText("Plug-In File Error"),
                   MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

}  // namespace

int32_t HostObjectsSectionSize()
{
    if (!gCurrentDesign) return 0;
    int32_t size = 32;
    for (const LayoutBox* box = gLayoutBoxes; box; box = box->next) size += 1172;
    for (const FloorLayer* layer = FirstSheetLayer(); layer; layer = layer->next) {
        for (const DesignObject* o = layer->firstObject; o; o = o->next) {
            if (o->identifier != kLayoutSheetIdentifier) continue;
            size += IsSheetText(o) ? 608 + (int32_t)strlen(SheetTextOf(o)) : 544;
            size += 164 * CountSegments(o);
        }
    }
    return size;
}

void WriteHostExchangeHeader()
{
    WriteLongLE(kExchangeWriteBackMark);
    WriteLongLE(gExchangeVersion);
    // The host's own header word, as its file carried it.
    WriteShortLE(gExchangeHeaderWord);
}

void WriteHostFloorsEnd()
{
    WriteShortLE(kExchangeTagFloorsEnd);
}

void WriteHostObjects()
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    WriteShortLE(kExchangeTagObjects);
    WriteLongLE(HostObjectsSectionSize() + 2);
    WriteShortLE(kExchangeTagObjectRecords);
    // The page values come first and name the size of the object images.
    WriteShortLE(kExchangeTagPageValues);
    WriteByteLE(3);
    WriteLongLE(kExchangeImages286);
    WriteByteLE(gPaperSizeKnown);
    for (float v : settings->lotRect) WriteFloatLE(v);
    WriteFloatLE(settings->lotWidth);
    WriteFloatLE(settings->lotDepth);
    for (const FloorLayer* layer = FirstSheetLayer(); layer; layer = layer->next)
        for (const DesignObject* o = layer->firstObject; o; o = o->next)
            if (o->identifier == kLayoutSheetIdentifier) WriteSheetObject(layer, o);
    for (const LayoutBox* box = gLayoutBoxes; box; box = box->next) WriteSheetLayoutBox(box);
    WriteShortLE(kExchangeTagObjectsEnd);
}

int WriteHostExchangeFile(const char* path)
{
    gDesignStream.writeVersion = gExchangeVersion;
    gFileWriteOpen = 1;
    // Without the host's file read there is no host to hand anything back to.
    if (!gCurrentDesign || !IsExchangeVersion(gExchangeVersion)) return 0;
    if (gDesignStream.memoryMode || !OpenStreamForWriting(path)) {
        TellCannotCreate(path);
        return 0;
    }
    WriteHostExchangeHeader();
    WriteHostFloorsEnd();
    WriteHostObjects();
    // The host's file is replaced only by a complete write.
    if (!CloseStream()) {
        TellCannotCreate(path);
        return 0;
    }
    gFileWriteOpen = 0;
    return 1;
}
