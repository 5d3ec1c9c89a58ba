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

// The plug-in list and its entries are never shown by this program.
LRESULT CALLBACK PlugInListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PlugInEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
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

// ---- layout box presses ------------------------------------------------------------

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
