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

uint8_t gPaperSizeKnown = 0;
LayoutBox* gLayoutBoxes = nullptr;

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

// ---- print defaults ----------------------------------------------------------------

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
