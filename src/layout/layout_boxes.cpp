// The sheet's list of layout boxes: new boxes with their defaults, copies
// and deletion; and the box's view snapshot, the 3D view values that a 3D
// image box is rendered with.
#include "layout/layout.h"

#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

// ---- the box list ----------------------------------------------------------------

LayoutBox* DuplicateLayoutBox(LayoutBox* source)
{
    if (!source) return nullptr;
    // A null source or a box of another kind gives null before anything is created, so the list
    // and the selection stay as they were.
    if (source->kind != kLayoutBoxPlanView && source->kind != kLayoutBoxSpaceview
        && source->kind != kLayoutBoxBitmap)
        return nullptr;
    LayoutBox* box = CreateLayoutBox(source->kind, 1.0f, 6, nullptr);
    if (!box) return nullptr;
    // Deselecting waits until the new box exists, so a failed creation leaves the selection alone.
    ApplyLayoutBoxCommand(kLayoutBoxesDeselect, nullptr);
    // Adding the same 100 to all four coordinates moves the copy but keeps its size: edges at 50
    // and 250 become 150 and 350.
    for (int i = 0; i < 4; i++) box->rect[i] = source->rect[i] + 100.0f;
    box->showFirstFloor = source->showFirstFloor;
    box->showSecondFloor = source->showSecondFloor;
    box->showThirdFloor = source->showThirdFloor;
    box->activeFloor = source->activeFloor;
    box->visiblePlans = source->visiblePlans;
    box->stretchToFit = source->stretchToFit;
    box->reservedShort = source->reservedShort;
    memcpy(box->imagePath, source->imagePath, sizeof box->imagePath);
    box->hasImage = source->hasImage;
    memcpy(box->frameColor, source->frameColor, sizeof box->frameColor);
    box->frameWidth = source->frameWidth;
    box->frameStyle = source->frameStyle;
    CopyViewBetweenBoxes(box, source);
    SetLayoutBoxSelection(box, 0);
    box->spaceviewOpen = 0;
    InvalidatePlanView();
    return box;
}

void DeleteSelectedLayoutBoxes()
{
    LayoutBox* box = gLayoutBoxes;
    while (box) {
        LayoutBox* next = box->next;
        if (!box->selected) {
            box = next;
            continue;
        }
        if (box->kind == kLayoutBoxSpaceview && box->spaceviewOpen) {
            box->spaceviewOpen = 0;
            if (gRenderWindow) ShowWindow(gRenderWindow, SW_HIDE);
        }
        // A box without a predecessor is the head, so the list start must move. Deleting A from
        // A-B-C makes B the head, and B's prev becomes null.
        if (box->prev) box->prev->next = next;
        else gLayoutBoxes = next;
        if (next) next->prev = box->prev;
        if (box->imagePath[0]) DeleteLayoutImageCopy(box->imagePath);
        // Clearing next cuts the box off from its successors, so FreeLayoutBoxes cannot reach
        // boxes that stay in the list through it.
        box->next = nullptr;
        FreeLayoutBoxes(box);
        box = next;
    }
}
