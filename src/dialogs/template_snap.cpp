// The name and description of a layout template before the frame saves it,
// and the distance of the segment-offset snap modes.
#include "dialogs/dialogs.h"

#include "input/input.h"
#include "model/model.h"
#include "resource.h"
#include "ui/ui.h"

#include <cstdio>

namespace {

// The two texts are read into buffers of this size: at most 249
// characters each.
const int kTemplateTextSize = 250;
static_assert(kTemplateTextSize <= kStatusPromptSize, "the texts fit their variables");

void SetTemplateText(char* text, const char* value)
{
    snprintf(text, kTemplateTextSize, "%s", value ? value : "");
}

BOOL InitSaveLayoutTemplate(HWND dialog, DesignSettings*)
{
    SetTemplateText(gStatusPromptText, TranslateText("Layout Name"));
    SetTemplateText(gStatusPromptText2, TranslateText("Layout Description"));
    SetDlgItemTextA(dialog, IDC_TEMPLATE_NAME, gStatusPromptText);
    SetDlgItemTextA(dialog, IDC_TEMPLATE_DESCRIPTION, gStatusPromptText2);
    return TRUE;
}

void ConfirmSaveLayoutTemplate(HWND dialog, DesignSettings*)
{
    // An empty name is taken as it is.
    if (!GetDlgItemTextA(dialog, IDC_TEMPLATE_NAME, gStatusPromptText, kTemplateTextSize))
        gStatusPromptText[0] = '\0';
    if (!GetDlgItemTextA(dialog, IDC_TEMPLATE_DESCRIPTION, gStatusPromptText2, kTemplateTextSize))
        gStatusPromptText2[0] = '\0';
    gStatusPromptText[kTemplateTextSize - 1] = '\0';
    gStatusPromptText2[kTemplateTextSize - 1] = '\0';
}

const DialogBehaviour kSaveLayoutTemplateDialog = { InitSaveLayoutTemplate, nullptr,
                                                    ConfirmSaveLayoutTemplate, nullptr };

BOOL InitSnapOffset(HWND dialog, DesignSettings*)
{
    SetFocus(GetDlgItem(dialog, IDC_SNAP_OFFSET_FIELD));
    WriteFieldLength(dialog, IDC_SNAP_OFFSET_FIELD, gSnapSegmentOffset, 1);
    return FALSE;   // the focus is in the field
}

// Any length is taken, 0 and negative ones too.
void ConfirmSnapOffset(HWND dialog, DesignSettings*)
{
    gSnapSegmentOffset = ReadFieldLength(dialog, IDC_SNAP_OFFSET_FIELD);
}

const DialogBehaviour kSnapOffsetDialog = { InitSnapOffset, nullptr, ConfirmSnapOffset, nullptr };

}  // namespace

INT_PTR CALLBACK SaveLayoutTemplateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kSaveLayoutTemplateDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK SnapOffsetDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kSnapOffsetDialog, dialog, message, wParam, lParam);
}

int ShowSaveLayoutTemplateDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    // Only OK saves: a template that cannot be loaded (-1) is no answer.
    return RunDialog(IDD_SAVE_LAYOUT_TEMPLATE, SaveLayoutTemplateDlgProc) == IDOK ? 1 : 0;
}

void ShowSnapOffsetDialog()
{
    RunDialog(IDD_SNAP_OFFSET, SnapOffsetDlgProc);
}
