// The multi-line and rotated text tools: a click on a text of the tool's
// kind opens that text's editor; a click elsewhere asks for a new text and
// places it with its top-left corner at the release point.
#include "dialogs/dialogs.h"

#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "plan/plan.h"

#include <cstdlib>

namespace {

const int16_t kRotatedTextTool = 7801;

// The text of the tool's kind under the release point, or null.
DesignObject* TextUnderRelease(DesignDocument* design, int16_t kind)
{
    if (!design->firstLayer) return nullptr;
    HitRecord hit = {};
    hit.x = gReleaseWindowPoint.x;
    hit.y = gReleaseWindowPoint.y;
    const int16_t kinds[1] = { kind };
    hit.hit = HitTestAllLayers(design->firstLayer, &hit, 0, kinds, 1);
    return hit.hit && hit.object && hit.object->kind == kind ? hit.object : nullptr;
}

// The text the dialog left, as a closed four-point outline at the release
// point that owns the text and a record of the dialog's font; null (the
// text left with the dialog) when it cannot be made.
DesignObject* PlaceNewText(DesignDocument* design, int16_t kind, bool rotated)
{
    FloorLayer* floor = design->workingFloor;
    if (!floor) return nullptr;
    const RECT& extent = gTextDialog.extent;
    const float w = (float)(extent.right - extent.left);
    const float h = (float)(extent.bottom - extent.top);
    const float* e = gReleasePoint;
    const float points[4][3] = { { e[0], e[1], e[2] }, { e[0] + w, e[1], e[2] },
                                 { e[0] + w, e[1], e[2] + h }, { e[0], e[1], e[2] + h } };
    const float tangents[4][3] = {};
    LOGFONTA* font = NewTextFontRecord(&gTextDialog.font);
    if (!font) return nullptr;
    DesignObject* text = CreateClosedPolygon(&points[0][0], nullptr, &tangents[0][0],
                                             &tangents[0][0], nullptr, nullptr, 4, floor, 1);
    if (!text) {
        free(font);
        return nullptr;
    }
    text->kind = kind;
    text->rotation = rotated ? (float)gTextDialog.angle : 0.0f;
    text->alignment = rotated ? (int32_t)w : 0;
    text->dims[0] = w;
    text->dims[1] = h;
    text->auxValue = (intptr_t)font;
    text->kindData = gTextDialog.text;
    gTextDialog.text = nullptr;
    text->planMask = design->settings->workingPlans;
    text->identifier = -1;
    UpdateObjectBounds(text);
    return text;
}

}  // namespace

void TextToolHandler(float, float, float, int16_t phase)
{
    if (phase != 3) return;
    DesignDocument* design = gCurrentDesign;
    // The dialogs are windows the user clicks: the plan lets go of the
    // mouse before any opens.
    EndPlanGesture();
    if (!design || !design->settings) return;
    const bool rotated = gCurrentTool == kRotatedTextTool;
    const int16_t kind = rotated ? kKindText : kKindText145;

    if (DesignObject* hit = TextUnderRelease(design, kind)) {
        SetObjectSelected(hit, 1, 1);
        if (rotated) EditTextObject(hit);
        else EditTextStyle(hit);
        return;
    }

    free(gTextDialog.text);
    gTextDialog.text = nullptr;
    gTextDialog.font = gTextFontDefault;
    gEditedTextObject = nullptr;
    const int result = rotated ? ShowEditTextDialog() : ShowTextStyleDialog();
    if (result <= 0 || !gTextDialog.text || !gTextDialog.text[0]) return;
    if (DesignObject* text = PlaceNewText(design, kind, rotated)) {
        gToolInput.pendingObject = text;
        InvalidatePlanView();
    }
}
