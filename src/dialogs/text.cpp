// The text dialogs: the text box dialog (a multi-line text whose size is
// measured on OK) and the rotated text dialog (a line of text and its
// angle), each with the standard font chooser; and the wrappers that edit
// an existing text through them.
//
// Text objects keep their font 22 times as high as it was chosen, so that
// the text keeps its size on the sheet at any zoom; the dialogs show it
// at the height it has at the plan's zoom.
#include "dialogs/dialogs.h"

#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "plan/plan.h"
#include "resource.h"

#include <commdlg.h>

#include <cstdlib>
#include <cstring>

TextDialogState gTextDialog = {};
DesignObject* gEditedTextObject = nullptr;

namespace {

const LONG kStoredHeightFactor = 22;
const size_t kFontBlockBytes = 65;
const int kLineBufferChars = 2000;
const LONG kEmptyExtent = 100;

// The fonts of the open text dialog: the one chosen (height as in the font
// dialog), the one the edit shows it in, and that font made.
struct OpenTextDialog {
    LOGFONTA chosen;
    LOGFONTA display;
    HFONT shown;
    int angleRadio;     // the rotated text dialog's checked radio
};
OpenTextDialog gOpen = {};

float PlanZoom(const DesignSettings* settings)
{
    return settings ? settings->viewZoom : 1.0f;
}

// The display font made and given to the edit; the font it showed before
// is deleted.
void ShowDisplayFont(HWND dialog, const DesignSettings* settings, bool redraw)
{
    LOGFONTA zoomed = gOpen.display;
    zoomed.lfHeight = (LONG)((float)zoomed.lfHeight * PlanZoom(settings));
    HFONT made = CreateFontIndirectA(&zoomed);
    if (!made) return;
    HWND edit = GetDlgItem(dialog, IDC_TEXT_FIELD);
    SendMessageA(edit, WM_SETFONT, (WPARAM)made, FALSE);
    if (gOpen.shown) DeleteObject(gOpen.shown);
    gOpen.shown = made;
    if (redraw) RedrawWindow(edit, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// The results cleared and the fonts taken from the edited text of `kind`
// (its record holds the stored height), else from the default font; the
// edit shows the text.
void InitTextDialog(HWND dialog, const DesignSettings* settings, int16_t kind)
{
    free(gTextDialog.text);
    gTextDialog.text = nullptr;
    gTextDialog.font = gTextFontDefault;
    gTextDialog.extent = RECT{ 0, 0, 0, 0 };
    gOpen.chosen = gTextFontDefault;
    bool fromRecord = false;
    const DesignObject* edited = gEditedTextObject;
    if (edited && edited->kind == kind && edited->kindData) {
        SetDlgItemTextA(dialog, IDC_TEXT_FIELD, (const char*)edited->kindData);
        if (edited->auxValue) {
            memcpy(&gOpen.chosen, (const void*)edited->auxValue, sizeof gOpen.chosen);
            gOpen.chosen.lfFaceName[LF_FACESIZE - 1] = '\0';
            gOpen.display = gOpen.chosen;
            gOpen.chosen.lfHeight /= kStoredHeightFactor;
            fromRecord = true;
        }
    }
    if (!fromRecord) {
        gOpen.display = gOpen.chosen;
        gOpen.display.lfHeight *= kStoredHeightFactor;
    }
    ShowDisplayFont(dialog, settings, false);
}

void ChooseDialogFont(HWND dialog, const DesignSettings* settings)
{
    CHOOSEFONTA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = dialog;
    LOGFONTA font = gOpen.chosen;
    choose.lpLogFont = &font;
    choose.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS;
    if (!ChooseFontA(&choose)) return;
    gOpen.chosen = font;
    gOpen.display = font;
    gOpen.display.lfHeight *= kStoredHeightFactor;
    ShowDisplayFont(dialog, settings, true);
}

// The edit's text as an allocated copy of length + 5 bytes; null when it
// is empty.
char* TakeFieldText(HWND dialog)
{
    HWND edit = GetDlgItem(dialog, IDC_TEXT_FIELD);
    const int length = GetWindowTextLengthA(edit);
    if (length <= 0) return nullptr;
    char* text = (char*)calloc((size_t)length + 5, 1);
    if (text) GetWindowTextA(edit, text, length + 1);
    return text;
}

// Every line of the edit measured in the font on the plan's context: the
// widest line and the summed heights, an empty line as a blank.
void MeasureFieldText(HWND dialog, const LOGFONTA* font)
{
    gTextDialog.extent = RECT{ 0, 0, 0, 0 };
    HWND edit = GetDlgItem(dialog, IDC_TEXT_FIELD);
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    char line[kLineBufferChars + 1];
    const LRESULT count = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        *(WORD*)line = (WORD)kLineBufferChars;
        LRESULT n = SendMessageA(edit, EM_GETLINE, (WPARAM)i, (LPARAM)line);
        if (n < 0 || n > kLineBufferChars) n = 0;
        line[n] = '\0';
        if (n == 0) strcpy(line, " ");
        int height = 0;
        const int width = MeasureTextWithFont(dc, line, font, &height);
        if (width > gTextDialog.extent.right) gTextDialog.extent.right = width;
        gTextDialog.extent.bottom += height;
    }
    ReleaseDC(gPlanWindow, dc);
    if (gTextDialog.extent.right == 0) gTextDialog.extent.right = kEmptyExtent;
    if (gTextDialog.extent.bottom == 0) gTextDialog.extent.bottom = kEmptyExtent;
    gTextDialog.extent.right = (LONG)((double)gTextDialog.extent.right * 1.1);
    gTextDialog.extent.bottom = (LONG)((double)gTextDialog.extent.bottom * 1.1);
}

// Both dialogs end alike: the edited text is forgotten and the display
// font deleted, whichever button closed them.
INT_PTR EndOfTextDialog(HWND, UINT message, WPARAM, LPARAM, DesignSettings*)
{
    if (message != WM_DESTROY) return FALSE;
    gEditedTextObject = nullptr;
    if (gOpen.shown) DeleteObject(gOpen.shown);
    gOpen.shown = nullptr;
    return FALSE;
}

// ---- the text box dialog ----

BOOL InitTextStyleDialog(HWND dialog, DesignSettings* settings)
{
    InitTextDialog(dialog, settings, kKindText145);
    return TRUE;
}

void TextStyleClick(HWND dialog, int id, DesignSettings* settings)
{
    if (id == IDC_TEXT_FONT) ChooseDialogFont(dialog, settings);
}

void ConfirmTextStyleDialog(HWND dialog, DesignSettings*)
{
    gTextDialog.text = TakeFieldText(dialog);
    LOGFONTA stored = gOpen.chosen;
    stored.lfHeight *= kStoredHeightFactor;
    if (gPlanWindow) MeasureFieldText(dialog, &stored);
    gTextDialog.font = gOpen.chosen;
    gTextFontDefault = gOpen.chosen;
}

const DialogBehaviour kTextStyleDialog = { InitTextStyleDialog, TextStyleClick,
                                           ConfirmTextStyleDialog, EndOfTextDialog };

// ---- the rotated text dialog ----

const int kCompassAngles = IDC_TEXT_ANGLE_LAST - IDC_TEXT_ANGLE_FIRST + 1;

BOOL InitEditTextDialog(HWND dialog, DesignSettings* settings)
{
    InitTextDialog(dialog, settings, kKindText);
    gTextDialog.angle = 0;
    SetDlgItemInt(dialog, IDC_TEXT_ANGLE_FIELD, 30, TRUE);
    gOpen.angleRadio = IDC_TEXT_ANGLE_FIRST;
    const DesignObject* edited = gEditedTextObject;
    if (edited && edited->kind == kKindText) {
        const int angle = (int)(edited->rotation + 0.5f);
        if (angle >= 0 && angle % 45 == 0 && angle / 45 < kCompassAngles) {
            gOpen.angleRadio = IDC_TEXT_ANGLE_FIRST + angle / 45;
        } else {
            gOpen.angleRadio = IDC_TEXT_ANGLE_CUSTOM;
            SetDlgItemInt(dialog, IDC_TEXT_ANGLE_FIELD, (UINT)angle, TRUE);
        }
    }
    CheckRadioInGroup(dialog, gOpen.angleRadio, IDC_TEXT_ANGLE_FIRST, IDC_TEXT_ANGLE_CUSTOM);
    return TRUE;
}

void EditTextClick(HWND dialog, int id, DesignSettings* settings)
{
    if (id == IDC_TEXT_FONT) {
        ChooseDialogFont(dialog, settings);
    } else if (id >= IDC_TEXT_ANGLE_FIRST && id <= IDC_TEXT_ANGLE_CUSTOM) {
        CheckRadioInGroup(dialog, id, IDC_TEXT_ANGLE_FIRST, IDC_TEXT_ANGLE_CUSTOM);
        gOpen.angleRadio = id;
    }
}

void ConfirmEditTextDialog(HWND dialog, DesignSettings*)
{
    gTextDialog.text = TakeFieldText(dialog);
    gTextDialog.font = gOpen.chosen;
    gTextFontDefault = gOpen.chosen;
    gTextDialog.angle = gOpen.angleRadio == IDC_TEXT_ANGLE_CUSTOM
                            ? ReadFieldInteger(dialog, IDC_TEXT_ANGLE_FIELD)
                            : 45 * (gOpen.angleRadio - IDC_TEXT_ANGLE_FIRST);
}

const DialogBehaviour kEditTextDialog = { InitEditTextDialog, EditTextClick,
                                          ConfirmEditTextDialog, EndOfTextDialog };

// ---- editing an existing text ----

// The dialog run on the text: on OK with a text, the text and the font
// become the object's (the text taken over); OK with an empty text, or no
// memory for the font record, leaves the object as it was.
enum class TextEdit { Cancelled, Emptied, Changed, Kept };
TextEdit RunTextEdit(DesignObject* text, int (*show)())
{
    gEditedTextObject = text;
    free(gTextDialog.text);
    gTextDialog.text = nullptr;
    gTextDialog.font = gTextFontDefault;
    const int result = show();
    gEditedTextObject = nullptr;
    if (result <= 0) return TextEdit::Cancelled;
    if (!gTextDialog.text || !gTextDialog.text[0]) {
        free(gTextDialog.text);
        gTextDialog.text = nullptr;
        return TextEdit::Emptied;
    }
    LOGFONTA* record = NewTextFontRecord(&gTextDialog.font);
    if (!record) {
        free(gTextDialog.text);
        gTextDialog.text = nullptr;
        return TextEdit::Kept;
    }
    free(text->kindData);
    free((void*)text->auxValue);
    text->kindData = gTextDialog.text;
    gTextDialog.text = nullptr;
    text->auxValue = (intptr_t)record;
    return TextEdit::Changed;
}

// OK with an empty text removes the text as the Clear command would.
void DeleteEmptiedText(DesignObject* text)
{
    SetObjectSelected(text, 1, 0);
    if (gHitRecord.object == text) gHitRecord = HitRecord();
    DeleteDesignObject(text);
    InvalidatePlanView();
}

}  // namespace

LOGFONTA* NewTextFontRecord(const LOGFONTA* font)
{
    if (!font) return nullptr;
    LOGFONTA* record = (LOGFONTA*)calloc(1, kFontBlockBytes);
    if (!record) return nullptr;
    *record = *font;
    record->lfHeight *= kStoredHeightFactor;
    return record;
}

INT_PTR CALLBACK TextStyleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kTextStyleDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK EditTextDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kEditTextDialog, dialog, message, wParam, lParam);
}

int ShowTextStyleDialog()
{
    int id = IDD_TEXT_STYLE_LEFT;
    const DesignObject* edited = gEditedTextObject;
    if (edited && edited->kind == kKindText145) {
        if (edited->alignment == 1) id = IDD_TEXT_STYLE_CENTRE;
        else if (edited->alignment == 2) id = IDD_TEXT_STYLE_RIGHT;
    }
    return (int16_t)RunDialog(id, TextStyleDlgProc);
}

int ShowEditTextDialog()
{
    return (int16_t)RunDialog(IDD_EDIT_TEXT, EditTextDlgProc);
}

void EditTextStyle(DesignObject* text)
{
    if (!text || text->kind != kKindText145) return;
    const TextEdit edit = RunTextEdit(text, ShowTextStyleDialog);
    if (edit == TextEdit::Emptied) {
        DeleteEmptiedText(text);
        return;
    }
    if (edit != TextEdit::Changed) {
        InvalidatePlanView();
        return;
    }
    text->dims[0] = (float)(gTextDialog.extent.right - gTextDialog.extent.left);
    text->dims[1] = (float)(gTextDialog.extent.bottom - gTextDialog.extent.top);
    // The box starts again as a small square at its corner and grows to the
    // measured text.
    ObjectSegment* c[4] = {};
    ObjectSegment* s = text->firstSegment;
    for (int i = 0; i < 4 && s; i++, s = s->next) c[i] = s;
    if (!c[3]) return;
    const float x1 = c[0]->point[0] < c[2]->point[0] ? c[0]->point[0] : c[2]->point[0];
    const float z1 = c[0]->point[2] < c[2]->point[2] ? c[0]->point[2] : c[2]->point[2];
    const float square[4][2] = { { x1, z1 }, { x1 + 20.0f, z1 }, { x1 + 20.0f, z1 + 20.0f },
                                 { x1, z1 + 20.0f } };
    for (int i = 0; i < 4; i++) {
        c[i]->point[0] = square[i][0];
        c[i]->point[2] = square[i][1];
    }
    UpdateObjectBounds(text);
    EnforceMinimumBoxSize(text);
    InvalidatePlanView();
}

void EditTextObject(DesignObject* text)
{
    if (!text || text->kind != kKindText) return;
    const TextEdit edit = RunTextEdit(text, ShowEditTextDialog);
    if (edit == TextEdit::Emptied) {
        DeleteEmptiedText(text);
        return;
    }
    if (edit == TextEdit::Changed) {
        text->rotation = (float)gTextDialog.angle;
        text->dims[0] = text->dims[1] = 0.0f;
    }
    InvalidatePlanView();
}
