// Provisional forms of application services that the lower subsystems call
// until the frame is built.
#include "app/app.h"
#include "layout/layout.h"
#include "model/records.h"
#include "panes/panes.h"

#include <cstdlib>
#include <cstring>

DesignObject* gObjectOutForEditing = nullptr;
DesignObject* gCabinetOutForEditing = nullptr;

// ---- frame, plan surface and their windows ----------------------------------

LOGFONTA gFirstDefaultFont;
LOGFONTA gTextFontDefault;

namespace {

void SetDefaultFont(LOGFONTA* font, LONG height)
{
    memset(font, 0, sizeof(*font));
    font->lfHeight = height;
    font->lfItalic = 1;
    font->lfPitchAndFamily = 0x34;
    strcpy(font->lfFaceName, "Arial");
}

}  // namespace

void SetDefaultFonts()
{
    SetDefaultFont(&gFirstDefaultFont, -16);
    SetDefaultFont(&gTextFontDefault, -28);
}

// The info bar is never created.
LRESULT CALLBACK MiscWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The delete, nudge and snap keys need the per-object commands and the
// tools, which are not built yet.
void HandleDesignKey(WPARAM, LPARAM)
{
    ClearHoverHighlight();
}

// ---- file dialogs and fonts ---------------------------------------------------

// The file dialogs and the font chooser are not built yet: no dialog is
// prepared and every show is answered as if cancelled.
void ShowSaveTemplateDialog(HWND)
{
}

void InstallFileDialogHookMessages(HWND)
{
}

int ShowImportObjectDialog(HWND, char*, char*)
{
    return 0;
}

int ShowExportDxfDialog(HWND, char*, char*)
{
    return 0;
}

int ShowExport3DDxfDialog(HWND, char*, char*)
{
    return 0;
}

int ChooseDimensionFont(HWND)
{
    return 0;
}

// ---- view commands and the sibling programs --------------------------------------

uint8_t gSpaceviewShown = 0;

uint8_t gEstimatorOpen = 0;
uint8_t gFormcraftRunning = 0;
uint8_t gCabcraftRunning = 0;

// Reading the objects that the workshop and the cabinet program return
// comes with their exchange files; until then a return only ends the
// hand-out.
void ForgetWorkshopObject()
{
    gObjectOutForEditing = nullptr;
    gFormcraftRunning = 0;
}

void TakeOverWorkshopObject()
{
    ForgetWorkshopObject();
}

void ForgetCabinet()
{
    gCabinetOutForEditing = nullptr;
    gCabcraftRunning = 0;
}

void TakeOverCabinet()
{
    ForgetCabinet();
}

// ---- menu state, tool strips and status hints -----------------------------------

// The menu items keep the state of the resource until the menu update is
// built.
void UpdateCommandMenus()
{
}

void EmptyCommandStub()
{
}

char gStatusPromptText[kStatusPromptSize];
char gStatusPromptText2[kStatusPromptSize];

// The status bar shows no text yet.
void ShowStatusHelpText(int)
{
}

// ---- object kind conversion --------------------------------------------------

// No menu of the program offers the conversions yet.
void ConvertObjectKind(DesignObject*, int)
{
}
