// The commands that act on all layout boxes at once: select all, nudges,
// line style and width, offset, storing the open 3D view of a box, clearing
// the sheet and deselecting; and the print-size capture of the 3D images.
#include "layout/layout.h"

#include "files/files.h"
#include "model/model.h"
#include "plan/plan.h"
#include "ui/commands.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A box whose 3D view is open takes the view back and its image is
// captured; the render window goes and the frame resets the 3D view.
void CloseOpenView(LayoutBox* box, DesignSettings* settings)
{
    if (!box->spaceviewOpen) return;
    box->spaceviewOpen = 0;
    if (settings) {
        const bool shown = gSpaceviewWindow && IsWindowVisible(gSpaceviewWindow);
        if (gSpaceviewWindow) ShowWindow(gSpaceviewWindow, SW_HIDE);
        StoreAndCaptureBoxView(box, settings);
        if (shown) ShowWindow(gSpaceviewWindow, SW_SHOW);
    }
    if (gRenderWindow) ShowWindow(gRenderWindow, SW_HIDE);
    // Sent on the render window's behalf: the view handed back to its box
    // is no change of the user's to undo.
    if (gFrameWindow)
        SendMessageA(gFrameWindow, WM_COMMAND, IDM_RESET_3D_VIEW, (LPARAM)gRenderWindow);
}

// The nudge step: the snap spacing in page units while the snap grid is on
// (the depth spacing up and down, the width spacing left and right), else
// one window unit.
float NudgeStep(const DesignSettings* settings, bool vertical)
{
    if (settings->snapToGrid)
        return DesignToPageLength(vertical ? settings->snapSpacingZ : settings->snapSpacingX,
                                  settings, 0);
    const float zoom = settings->viewZoom;
    return zoom > 0.0f ? 1.0f / zoom : 1.0f;
}

int16_t NudgeDirection(int32_t command)
{
    switch (command) {
    case kCmdNudgeUp: return 0;
    case kCmdNudgeLeft: return 1;
    case kCmdNudgeDown: return 2;
    default: return 3;
    }
}

// "Preparing the 3D views for printing: 2 of 5" on the status bar.
void ShowCaptureProgress(int done, int total)
{
    char count[16], of[16];
    snprintf(count, sizeof count, "%d", done);
    snprintf(of, sizeof of, "%d", total);
    const char* values[2] = { count, of };
    char text[kStatusPromptSize];
    FillTextPattern(text, sizeof text,
                    TranslateText("Preparing the 3D views for printing: %s of %s"), values, 2);
    ShowStatusPrompt(text);
}

}  // namespace

void StoreAndCaptureBoxView(LayoutBox* box, DesignSettings* settings)
{
    if (!box || !settings) return;
    const LayoutBox before = *box;
    StoreViewInLayoutBox(box, settings);
    const bool changed = !SameLayoutBoxView(&before, box);
    if (changed && LayoutImagePaintable(box)) {
        // A copy: the render keeps the box's picture when its frame comes
        // out partial.
        const size_t bytes = box->imageInfo->bmiHeader.biSizeImage;
        uint8_t* bits = (uint8_t*)malloc(bytes);
        BITMAPINFO* info = (BITMAPINFO*)malloc(sizeof(BITMAPINFO));
        if (bits && info) {
            memcpy(bits, box->imageBits, bytes);
            memcpy(info, box->imageInfo, sizeof(BITMAPINFO));
            KeepBoxPicture(&before, bits, info);
        } else {
            free(bits);
            free(info);
        }
    }
    RenderForLayoutBox(box);
    if (changed) FoldBoxViewIntoUndoSnapshot(box, &before);
}

void NudgeLayoutBox(LayoutBox* box, float step, int16_t direction)
{
    if (!box || !gCurrentDesign || !gCurrentDesign->settings) return;
    float* rect = box->rect;
    switch (direction) {
    case 0:
        rect[kBoxTop] -= step;
        rect[kBoxBottom] -= step;
        break;
    case 1:
        rect[kBoxLeft] -= step;
        rect[kBoxRight] -= step;
        break;
    case 2:
        rect[kBoxTop] += step;
        rect[kBoxBottom] += step;
        break;
    case 3:
        rect[kBoxLeft] += step;
        rect[kBoxRight] += step;
        break;
    default:
        break;
    }
}

int32_t ApplyLayoutBoxCommand(int32_t command, void* argument)
{
    if (!gLayoutBoxes || !gCurrentDesign) return 0;
    DesignSettings* settings = gCurrentDesign->settings;
    switch (command) {
    case kCmdSelectAll:
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next) SetLayoutBoxSelection(box, 1);
        InvalidatePlanView();
        break;
    case kCmdNudgeUp:
    case kCmdNudgeDown:
    case kCmdNudgeLeft:
    case kCmdNudgeRight: {
        const DesignSettings* given = static_cast<const DesignSettings*>(argument);
        if (!given) break;
        const int16_t direction = NudgeDirection(command);
        const float step = NudgeStep(given, direction == 0 || direction == 2);
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next)
            if (box->selected) NudgeLayoutBox(box, step, direction);
        break;
    }
    case kCmdShapeLineStyle: {
        const DesignSettings* given = static_cast<const DesignSettings*>(argument);
        if (!given) break;
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next)
            if (box->selected) box->frameStyle = given->shapeLineStyle;
        break;
    }
    case kCmdShapeLineWidth:
        if (!settings) break;
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next)
            if (box->selected) box->frameWidth = (float)settings->shapeLineWidth;
        break;
    case kLayoutBoxesOffset: {
        const float* vector = static_cast<const float*>(argument);
        if (!settings || !vector) break;
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
            if (!box->selected) continue;
            box->rect[kBoxLeft] += vector[0];
            box->rect[kBoxRight] += vector[0];
            box->rect[kBoxTop] += vector[2];
            box->rect[kBoxBottom] += vector[2];
        }
        break;
    }
    case kLayoutBoxesStoreView:
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next) CloseOpenView(box, settings);
        break;
    case kLayoutBoxesClearAll:
        ApplyLayoutBoxCommand(kCmdSelectAll, argument);
        DeleteSelectedLayoutBoxes();
        break;
    case kLayoutBoxesDeselect:
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
            SetLayoutBoxSelection(box, 0);
            CloseOpenView(box, settings);
        }
        break;
    default:
        break;
    }
    return 1;
}

void CaptureSpaceviewBoxImages()
{
    int total = 0;
    for (const LayoutBox* box = gLayoutBoxes; box; box = box->next)
        if (box->kind == kLayoutBoxSpaceview) total++;
    int done = 0;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        if (box->kind != kLayoutBoxSpaceview) continue;
        // Each view takes seconds to render: the status bar says which one
        // is on its way (the render adds its own progress bar).
        ShowCaptureProgress(++done, total);
        InvalidatePlanView();
        gRecordingMetafile = 1;
        RenderForLayoutBox(box);
        gRecordingMetafile = 0;
        InvalidatePlanView();
    }
    if (total > 0) ShowStatusHelpText(-1);
}
