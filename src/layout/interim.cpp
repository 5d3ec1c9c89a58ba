// Provisional forms of layout sheet and host hand-over services that the
// application frame calls until the layout sheets are built.
#include "layout/layout.h"
#include "files/files.h"
#include "model/model.h"
#include "app/app.h"
#include "dialogs/dialogs.h"
#include "model/pluginblob.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t gExchangeNumber = 0;
int32_t gExchangeVersion = 0;
UINT gMsgHubRequestClose = 0;
UINT gMsgPlugInClosingUpdate = 0;
UINT gMsgPlugInClosingNoUpdate = 0;
UINT gMsgPlugInNotifyOpen = 0;
uint8_t gPaperSizeKnown = 0;
LayoutBox* gLayoutBoxes = nullptr;

namespace {

UINT RegisterNumberedMessage(const char* prefix, const char* number)
{
    char name[96];
    snprintf(name, sizeof(name), "%s%s", prefix, number);
    return RegisterWindowMessageA(name);
}

// The exchange file is little-endian throughout.
void WriteShortLE(int16_t value)
{
    uint8_t bytes[2] = { (uint8_t)value, (uint8_t)((uint16_t)value >> 8) };
    WriteStreamBytes(bytes, 2);
}

void WriteLongLE(int32_t value)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; i++) bytes[i] = (uint8_t)((uint32_t)value >> (8 * i));
    WriteStreamBytes(bytes, 4);
}

void WriteFloatLE(float value)
{
    int32_t pattern;
    memcpy(&pattern, &value, 4);
    WriteLongLE(pattern);
}

void WriteByte(uint8_t value)
{
    WriteStreamBytes(&value, 1);
}

// Objects of the layout sheet (identifier -1) on "First Floor" and the
// layers after it.
bool HasSheetObjects(const DesignDocument* design)
{
    const FloorLayer* layer = design->firstLayer;
    while (layer && strncmp(layer->name, kFirstFloorName, sizeof(layer->name)) != 0)
        layer = layer->next;
    for (; layer; layer = layer->next)
        for (const DesignObject* object = layer->firstObject; object; object = object->next)
            if (object->identifier == -1) return true;
    return false;
}

}  // namespace

void RegisterHandOverMessages(int32_t number)
{
    char text[16];
    snprintf(text, sizeof(text), "%ld", (long)number);
    gExchangeNumber = number;
    gMsgHubRequestClose = RegisterNumberedMessage("HUB REQUEST CLOSE #", text);
    gMsgPlugInClosingUpdate = RegisterNumberedMessage("PLUGIN NOTIFY CLOSING UPDATE #", text);
    gMsgPlugInClosingNoUpdate = RegisterNumberedMessage("PLUGIN NOTIFY CLOSING NO UPDATE #", text);
    gMsgPlugInNotifyOpen = RegisterNumberedMessage("PLUGIN NOTIFY OPEN #", text);
}

// Writes the header, the end of an empty floors section and an objects
// section that holds the page values only: a sheet that holds objects or
// layout boxes is refused rather than handed back without them.
int WriteHostExchangeFile(const char* path)
{
    gDesignStream.writeVersion = gExchangeVersion;
    gFileWriteOpen = 1;
    DesignDocument* design = gCurrentDesign;
    if (!design || HasSheetObjects(design) || gLayoutBoxes) return 0;
    if (!OpenStreamForWriting(path)) return 0;

    WriteLongLE(104);
    WriteLongLE(gExchangeVersion);
    WriteShortLE(gDesignStream.headerWord);
    WriteShortLE(500);
    if (const DesignSettings* settings = design->settings) {
        const int32_t kPageValuesBytes = 32;
        WriteShortLE(600);
        WriteLongLE(kPageValuesBytes + 2);
        WriteShortLE(602);
        WriteShortLE(605);
        WriteByte(3);
        WriteLongLE(8000);
        WriteByte(gPaperSizeKnown);
        for (int i = 0; i < 4; i++) WriteFloatLE(settings->lotRect[i]);
        WriteFloatLE(settings->lotWidth);
        WriteFloatLE(settings->lotDepth);
        WriteShortLE(601);
    }
    if (!CloseStream()) return 0;
    gFileWriteOpen = 0;
    return 1;
}

// Capturing the images of the 3D view boxes before the design window
// closes needs the 3D view, and the other box commands come with the layout
// sheet; until then the boxes are left as they are, except that the close
// of the design window (8101) removes every box with its image.
void ApplyLayoutBoxCommand(intptr_t, int command, DesignSettings*)
{
    if (!gCurrentDesign) return;
    if (command == kLayoutBoxesDeselect) {
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
            box->selected = 0;
            box->cornerTopLeft = box->cornerTopRight = 0;
            box->cornerBottomLeft = box->cornerBottomRight = 0;
        }
        return;
    }
    if (command != kLayoutBoxesAfterClose) return;
    LayoutBox* box = gLayoutBoxes;
    gLayoutBoxes = nullptr;
    while (box) {
        LayoutBox* next = box->next;
        free(box->imageBits);
        free(box->imageInfo);
        free(box);
        box = next;
    }
}

// The plug-in list and its entries are never shown by this program.
LRESULT CALLBACK PlugInListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PlugInEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

namespace {

// The view snapshot a new box takes of the design's settings; the values
// kept by the 3D view itself stay 0 until the 3D view exists.
void CopyViewFromSettings(LayoutBox* box, const DesignSettings* s)
{
    box->viewHeading = s->cameraHeading;
    box->viewCameraX = s->cameraX;
    box->viewCameraZ = s->cameraZ;
    box->viewCutAwayPosition = s->cutAwayDepth;
    box->viewCutAwayDirection = s->cutAwayShown;
    box->viewPitch = s->flyPitch;
    box->viewOrbitHeading = s->flyHeading;
    box->viewLightMode = s->lightingValue;
    box->viewRenderPasses = s->renderPasses;
    box->viewFinalQuality = s->previewOption;
    box->viewRenderMode = s->renderMode;
    box->viewShadows = s->shadowsOn;
    box->viewSeeThrough = s->glassviewOn;
    box->viewLightValue = s->lightingRange;
    box->viewShadowQuality = s->shadowQuality;
    box->viewAlpha = s->spaceviewSetting;
    box->viewMoveSpeed = s->textureMode;
    box->viewCategoryFilter = s->categoryFilter;
    box->viewCameraMode = s->cameraMode;
    box->viewOtherZoom = s->otherViewZoom;
}

}  // namespace

LayoutBox* CreateLayoutBox(int16_t kind, float frameWidth, int16_t frameStyle,
                           const float* rect)
{
    LayoutBox* box = (LayoutBox*)calloc(1, sizeof(LayoutBox));
    if (!box) return nullptr;
    box->kind = kind;
    if (!gCurrentDesign) return box;
    const DesignSettings* settings = gCurrentDesign->settings;
    if (!settings) {
        ShowMessageBox(
            TranslateText("Cannot create the object - this document is not initialized."),
            gCaption, MB_OK);
        return box;
    }
    box->showFirstFloor = box->showSecondFloor = box->showThirdFloor = 1;
    box->activeFloor = 1;
    box->visiblePlans = kPlanFloor;
    box->reservedShort = 1;
    for (int i = 0; i < 3; i++) box->frameColor[i] = settings->foregroundColor[i];
    box->frameWidth = frameWidth;
    box->frameStyle = frameStyle;
    if (rect) {
        for (int i = 0; i < 4; i++) box->rect[i] = rect[i];
    }
    box->selected = box->wholeBoxHit = 1;
    box->cornerTopLeft = box->cornerTopRight = 1;
    box->cornerBottomLeft = box->cornerBottomRight = 1;
    CopyViewFromSettings(box, settings);

    LayoutBox* last = gLayoutBoxes;
    while (last && last->next) last = last->next;
    box->prev = last;
    if (last) last->next = box;
    else gLayoutBoxes = box;
    return box;
}

void StorePlugInBlob(void* data, int32_t size, int32_t key)
{
    if (!gCurrentDesign || !data || size <= 0) return;
    for (PlugInBlob* node = gCurrentDesign->plugInData; node; node = node->next) {
        if (node->key != key) continue;
        if (node->data != data) free(node->data);
        node->data = data;
        node->size = size;
        return;
    }
}

// ---- host exchange reading and print defaults ---------------------------------

namespace {

// The exchange file is little-endian; a value cut off by the end of the
// file leaves the destination unchanged.
void ReadLongLE(int32_t* value)
{
    uint8_t bytes[4];
    if (ReadStreamBytes(bytes, 4) != 4) return;
    *value = (int32_t)((uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16
                       | (uint32_t)bytes[3] << 24);
}

void ReadShortLE(int16_t* value)
{
    uint8_t bytes[2];
    if (ReadStreamBytes(bytes, 2) != 2) return;
    *value = (int16_t)((uint16_t)bytes[0] | (uint16_t)bytes[1] << 8);
}

void TellExchangeReader(const char* text)
{
    ShowMessageBox(TranslateText(text), gCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// The host's directory: an int32 length and that many bytes, in a new
// terminated string; null when the length is not positive or goes beyond the
// bytes left.
char* ReadHostDirectory()
{
    int32_t length = 0;
    ReadLongLE(&length);
    if (length <= 0) return nullptr;
    int32_t left = StreamFileLength(gDesignStream.fileHandle)
                 - StreamFilePosition(gDesignStream.fileHandle);
    if (length > left) return nullptr;
    char* directory = (char*)calloc((size_t)length + 5, 1);
    if (!directory) return nullptr;
    if (ReadStreamBytes(directory, length) != length) {
        free(directory);
        return nullptr;
    }
    return directory;
}

}  // namespace

bool IsExchangeVersion(int32_t version)
{
    return version == 5000 || version == 7500 || version == 8000 || version == 9000
        || version == 10000;
}

// Reads the exchange file's header: the exchange number, which renames the
// hand-over messages, the version and the host's directory, which becomes
// the program directory. The design behind the header needs the readers of
// the layout sheets, which are not built yet: the sheet stays empty, the
// user is told why, and the result is 0.
int ReadHostExchangeFile(const char* path)
{
    if (!gCurrentDesign || !gPlanWindow) return 0;
    if (!path || !path[0] || !OpenStreamForReading(path)) {
        TellExchangeReader("The Plug-In Exchange file could not be opened, so an empty layout "
                           "sheet is shown.");
        return 0;
    }
    int32_t number = gExchangeNumber;
    ReadLongLE(&number);
    RegisterHandOverMessages(number);
    ReadLongLE(&gDesignStream.readVersion);
    ReadShortLE(&gDesignStream.headerWord);
    char* hostDirectory = ReadHostDirectory();
    gExchangeVersion = gDesignStream.readVersion;
    CloseStream();

    // A damaged or unknown file must not move the program directory.
    if (!IsExchangeVersion(gExchangeVersion)) {
        free(hostDirectory);
        ShowMessageBox(
            TranslateText("The Plug-In Exchange file has been damaged, or was created by "
                          "a more recent version of Talvo! Domicad."),
            TranslateText("File Error - Unrecognized Format"),
            MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return 0;
    }
    if (hostDirectory) {
        free(gAppDirectory);
        gAppDirectory = hostDirectory;
    }
    TellExchangeReader("This version of Talvo! Sheetwright cannot show the design of the "
                       "Plug-In Exchange file yet, so an empty layout sheet is shown.");
    return 0;
}

// The print dialog comes with printing; until then there are no defaults
// to fill.
void InitPrintDialogDefaults()
{
}

// ---- print manager, paper size and file dialogs --------------------------------

// Printing comes with the layout sheets: nothing is printed.
void PrintLayoutPages(HINSTANCE, HWND)
{
}

void ReadPaperSizeFromSheetpress()
{
    DesignSettings* settings = gCurrentDesign ? gCurrentDesign->settings : nullptr;
    if (!settings) return;
    char path[MAX_PATH];
    int length = snprintf(path, sizeof path, "%s\\Plugins\\Sheetwright\\TvoPrIn.tpi",
                          gAppDirectory ? gAppDirectory : "");
    if (length < 0 || (size_t)length >= sizeof path) path[0] = '\0';
    settings->lotWidth = (float)GetPrivateProfileIntA("PaperSize", "Width", 363, path);
    settings->lotDepth = (float)GetPrivateProfileIntA("PaperSize", "Height", 500, path);
    ClampToLotBounds(settings);
    gPaperSizeKnown = 1;
}

// The box list has no selection commands yet: no box is ever selected.
void DeleteSelectedLayoutBoxes()
{
}

// The file dialogs are not built yet: none is shown and every choice is
// answered as if cancelled.
void InitFileDialog(HWND)
{
}

int ChooseFileToOpen(HWND, char*, char*)
{
    return 0;
}

int ChooseFileToSave(HWND, char*, char*)
{
    return 0;
}

// ---- layout box presses and drawing ---------------------------------------------

uint8_t gDrawBoxHandles = 1;

namespace {

// The box whose rectangle (top, left, bottom, right, zoomed to the plan)
// holds the point; the last one drawn, which lies on top, wins.
LayoutBox* InterimBoxAt(int x, int y)
{
    LayoutBox* found = nullptr;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        const float top = ZoomFloat(box->rect[0]), left = ZoomFloat(box->rect[1]);
        const float bottom = ZoomFloat(box->rect[2]), right = ZoomFloat(box->rect[3]);
        if (x >= left && x <= right && y >= top && y <= bottom) found = box;
    }
    return found;
}

}  // namespace

// Until the layout boxes are built: their frames only.
void DrawLayoutBox(HDC dc, LayoutBox* box, int, RECT* filled)
{
    if (!dc || !box) return;
    RECT rect = { (LONG)ZoomFloat(box->rect[1]), (LONG)ZoomFloat(box->rect[0]),
                  (LONG)ZoomFloat(box->rect[3]), (LONG)ZoomFloat(box->rect[2]) };
    FrameRect(dc, &rect, (HBRUSH)GetStockObject(BLACK_BRUSH));
    if (filled) *filled = rect;
}

// A press on a box: the whole box only; handles come with the boxes.
bool SelectLayoutBoxAtPoint(HitRecord* hit, UINT, int* selected)
{
    if (selected) *selected = 0;
    if (!hit) return false;
    LayoutBox* box = InterimBoxAt(hit->x, hit->y);
    if (!box) return false;
    if (selected) *selected = box->selected && box->wholeBoxHit ? 1 : 0;
    return true;
}

LayoutBox* FindLayoutBoxAtPoint(HitRecord* hit, UINT, DesignSettings*)
{
    if (!hit) return nullptr;
    LayoutBox* found = InterimBoxAt(hit->x, hit->y);
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        if (box == found) continue;
        box->cornerTopLeft = box->cornerTopRight = 0;
        box->cornerBottomLeft = box->cornerBottomRight = 0;
    }
    return found;
}

void TrackLayoutBoxHover(HitRecord* hit, UINT)
{
    if (!hit) return;
    if (LayoutBox* box = InterimBoxAt(hit->x, hit->y)) {
        box->selected = 1;
        box->wholeBoxHit = 1;
    }
}

// The box menus come with the layout boxes.
void ShowLayoutBoxMenu(HitRecord*, UINT, DesignSettings*)
{
}
