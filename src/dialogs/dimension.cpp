// The dimension properties dialog: the end mark of dimension lines, the
// dimension colour and the font of dimension texts, for the dimension
// tools or for one dimension.
#include "dialogs/dialogs.h"

#include "ui/commands.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"
#include "resource.h"
#include "ui/ui.h"

#include <cstring>

namespace {

const int kChannelScale = 257;
const int kEndMarks = IDC_DIMENSION_MARK_LAST - IDC_DIMENSION_MARK_FIRST + 1;

struct DimensionDialogValues {
    int radio;
    bool markChosen;      // a radio other than the one the dialog opened with was clicked
    uint16_t colour[3];
};
DimensionDialogValues gDimension = {};

int CommandOfRadio(int radio)
{
    return kCmdLineWeightFirst + (radio - IDC_DIMENSION_MARK_FIRST);
}

// The working colour as the dialog's display can show it.
COLORREF NearestWorkingColour(HWND dialog)
{
    COLORREF colour = RGB(gDimension.colour[0] / kChannelScale,
                          gDimension.colour[1] / kChannelScale,
                          gDimension.colour[2] / kChannelScale);
    if (HDC dc = GetDC(dialog)) {
        colour = GetNearestColor(dc, colour);
        ReleaseDC(dialog, dc);
    }
    return colour;
}

void DrawArrows(HDC dc)
{
    HINSTANCE module = gResourceInstance ? gResourceInstance : GetModuleHandleA(nullptr);
    HBITMAP arrows = (HBITMAP)LoadImageA(module, IDB_ARROWS, IMAGE_BITMAP, 0, 0,
                                         LR_LOADMAP3DCOLORS);
    if (!arrows) return;
    BlitBitmapAt(dc, arrows, 0, 0);
    DeleteObject(arrows);
}

void PaintDimensionDialog(HWND dialog)
{
    PAINTSTRUCT paint;
    if (BeginPaint(dialog, &paint)) EndPaint(dialog, &paint);
    if (HWND button = GetDlgItem(dialog, IDC_DIMENSION_ARROWS)) {
        if (HDC dc = GetDC(button)) {
            DrawArrows(dc);
            ReleaseDC(button, dc);
        }
        ValidateRect(button, nullptr);
    }
    PaintColourSwatch(dialog, IDC_DIMENSION_COLOR_BUTTON, NearestWorkingColour(dialog));
}

void ChooseDimensionColour(HWND dialog)
{
    COLORREF chosen;
    if (!ChooseFullColour(dialog, gDimension.colour, &chosen)) return;
    if (HDC dc = GetDC(dialog)) {
        chosen = GetNearestColor(dc, chosen);
        ReleaseDC(dialog, dc);
    }
    gDimension.colour[0] = (uint16_t)(GetRValue(chosen) * kChannelScale);
    gDimension.colour[1] = (uint16_t)(GetGValue(chosen) * kChannelScale);
    gDimension.colour[2] = (uint16_t)(GetBValue(chosen) * kChannelScale);
    InvalidateRect(GetDlgItem(dialog, IDC_DIMENSION_COLOR_BUTTON), nullptr, TRUE);
}

BOOL InitDimensionDialog(HWND dialog, DesignSettings* settings)
{
    memcpy(gDimension.colour, settings->fourthColor, sizeof gDimension.colour);
    gDimension.radio = settings->dimensionValue;
    gDimension.markChosen = false;
    CheckRadioInGroup(dialog, gDimension.radio, IDC_DIMENSION_MARK_FIRST, IDC_DIMENSION_MARK_LAST);
    return TRUE;
}

void DimensionClick(HWND dialog, int id, DesignSettings*)
{
    if (id >= IDC_DIMENSION_MARK_FIRST && id <= IDC_DIMENSION_MARK_LAST) {
        if (id == gDimension.radio) return;
        CheckRadioInGroup(dialog, id, IDC_DIMENSION_MARK_FIRST, IDC_DIMENSION_MARK_LAST);
        gDimension.radio = id;
        gDimension.markChosen = true;
    } else if (id == IDC_DIMENSION_COLOR_BUTTON) {
        ChooseDimensionColour(dialog);
    } else if (id == IDC_DIMENSION_FONT) {
        ChooseTextFont(dialog);
    }
}

void ConfirmDimensionDialog(HWND, DesignSettings* settings)
{
    memcpy(settings->fourthColor, gDimension.colour, sizeof gDimension.colour);
    settings->dimensionValue = (int16_t)gDimension.radio;
    // The end mark takes effect with OK only, so that Cancel leaves the
    // dimension tools as they were.
    if (gDimension.markChosen) settings->lineWeightCommand = (int16_t)CommandOfRadio(gDimension.radio);
    SetLineWeightFlags(settings);
    InvalidatePlanView();
}

// The end marks and the colour sample; the owner-drawn buttons show the
// same when they paint themselves.
INT_PTR DimensionMessage(HWND dialog, UINT message, WPARAM, LPARAM lParam, DesignSettings*)
{
    if (message == WM_PAINT) {
        PaintDimensionDialog(dialog);
        return TRUE;
    }
    if (message != WM_DRAWITEM) return FALSE;
    const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
    if (!item) return FALSE;
    if (item->CtlID == IDC_DIMENSION_ARROWS) {
        DrawArrows(item->hDC);
        return TRUE;
    }
    if (item->CtlID == IDC_DIMENSION_COLOR_BUTTON) {
        PaintColourSwatch(dialog, IDC_DIMENSION_COLOR_BUTTON, NearestWorkingColour(dialog));
        return TRUE;
    }
    return FALSE;
}

const DialogBehaviour kDimensionDialog = { InitDimensionDialog, DimensionClick,
                                           ConfirmDimensionDialog, DimensionMessage };

}  // namespace

INT_PTR CALLBACK DimensionPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam)
{
    return RunDialogProcedure(kDimensionDialog, dialog, message, wParam, lParam);
}

int ShowDimensionPropertiesDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return (int)RunDialog(IDD_DIMENSION, DimensionPropertiesDlgProc);
}

void EditDimensionProperties(DesignObject* dimension, DesignSettings* settings)
{
    if (!dimension || !settings || !dimension->kindData) return;
    if (dimension->kind != kKindDimension && dimension->kind != kKindValueDimension) return;
    if (!gCurrentDesign || !gCurrentDesign->firstLayer) return;
    FloorLayer* firstFloor = gCurrentDesign->firstLayer;

    const int16_t savedChoice = settings->dimensionValue;
    uint16_t savedColour[3];
    memcpy(savedColour, settings->fourthColor, sizeof savedColour);
    const int16_t savedCommand = settings->lineWeightCommand;

    // The end mark is the lowest of the seven mark bits of the flag word
    // that starts the dimension's record.
    uint32_t flags = 0;
    memcpy(&flags, dimension->kindData, sizeof flags);
    for (int i = 0; i < kEndMarks; i++) {
        if (flags & (1u << i)) {
            settings->dimensionValue = (int16_t)(IDC_DIMENSION_MARK_FIRST + i);
            settings->lineWeightCommand = (int16_t)(kCmdLineWeightFirst + i);
            break;
        }
    }
    memcpy(settings->fourthColor, dimension->fillColor, sizeof settings->fourthColor);

    if (ShowDimensionPropertiesDialog(settings) == IDOK) {
        ApplyCommandToObject(dimension, 0, settings->lineWeightCommand, 0);
        ApplyCommandToObject(dimension, 0, kCmdDimensionFont, (intptr_t)&gFirstDefaultFont);
        EmptyChangeHook();
        ApplyCommandToAllObjects(firstFloor, 0, kObjZoomChanged, 0);
        // The selected objects take the dimension colour through the fill
        // colour command; the fill colour of new objects stays as it was.
        uint16_t fill[3];
        memcpy(fill, settings->shapeFillColor, sizeof fill);
        memcpy(settings->shapeFillColor, settings->fourthColor, sizeof fill);
        ApplyCommandToAllObjects(firstFloor, 1, kCmdFillColour, (intptr_t)settings);
        memcpy(settings->shapeFillColor, fill, sizeof fill);
    }

    settings->dimensionValue = savedChoice;
    memcpy(settings->fourthColor, savedColour, sizeof savedColour);
    settings->lineWeightCommand = savedCommand;
    // The style's end-mark flag follows the restored command again, so that
    // new dimensions keep the tools' end mark rather than this one's.
    SetLineWeightFlags(settings);
}
