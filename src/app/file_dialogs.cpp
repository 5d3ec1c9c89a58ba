// The common file dialogs of the frame.
#include "app/app.h"
#include "layout/layout.h"

#include <commdlg.h>

#include <cstring>

UINT gFileNameOkMessage = 0;
UINT gSelChangedNotifyMessage = 0;

namespace {

// The buffers that the file dialogs are given: a path and its file title.
const DWORD kFileBufferSize = 512;

// A filter is the description and the pattern, each ending in a zero, and a
// second zero after the last one.
char gFilterText[kFileBufferSize];

void SetFilter(const char* description, const char* pattern)
{
    memset(gFilterText, 0, sizeof gFilterText);
    const size_t patternLength = strlen(pattern);
    // A translated description is cut so that the pattern and the two
    // closing zeros always fit.
    size_t room = sizeof gFilterText - patternLength - 3;
    size_t length = strlen(description);
    if (length > room) length = room;
    memcpy(gFilterText, description, length);
    memcpy(gFilterText + length + 1, pattern, patternLength);
}

// Every field of the shared record for one kind of file.
void SetUpFileDialog(HWND owner, HINSTANCE instance, const char* description, const char* pattern,
                     const char* extension)
{
    memset(&gFileDialog, 0, sizeof gFileDialog);
    gFileDialog.lStructSize = sizeof(OPENFILENAMEA);
    gFileDialog.hwndOwner = owner;
    gFileDialog.hInstance = instance;
    SetFilter(description, pattern);
    gFileDialog.lpstrFilter = gFilterText;
    gFileDialog.nMaxFile = kFileBufferSize;
    gFileDialog.nMaxFileTitle = kFileBufferSize;
    gFileDialog.lpstrDefExt = extension;
}

HINSTANCE ProgramInstance()
{
    return gProgramInstance ? gProgramInstance : GetModuleHandleA(nullptr);
}

// A show on the record as the last setup left it. The buffers stay as they
// were when the user cancels.
int ShowFileDialog(HWND owner, char* path, char* title, const char* caption, bool save)
{
    if (!path || !title) return 0;
    gFileDialog.lStructSize = sizeof(OPENFILENAMEA);
    gFileDialog.hwndOwner = owner;
    gFileDialog.lpstrFile = path;
    gFileDialog.nMaxFile = kFileBufferSize;
    gFileDialog.lpstrFileTitle = title;
    gFileDialog.nMaxFileTitle = kFileBufferSize;
    gFileDialog.lpstrTitle = caption;
    // The dialog starts from the name in the buffer, which must end within it.
    path[kFileBufferSize - 1] = '\0';
    return (save ? gRunSaveFileDialog : gRunOpenFileDialog)(&gFileDialog);
}

// The DXF exports: their own filter and default extension, and a question
// before an existing file is overwritten.
int ShowDxfSaveDialog(HWND owner, char* path, char* title, const char* caption)
{
    SetFilter("DXF Files (*.DXF)", "*.dxf");
    gFileDialog.lpstrFilter = gFilterText;
    gFileDialog.lpstrDefExt = "dxf";
    gFileDialog.Flags = OFN_OVERWRITEPROMPT;
    return ShowFileDialog(owner, path, title, caption, true);
}

}  // namespace

// ---- setups -------------------------------------------------------------------

void InstallFileDialogHookMessages(HWND owner)
{
    gFileNameOkMessage = RegisterWindowMessageA(FILEOKSTRINGA);
    gSelChangedNotifyMessage = RegisterWindowMessageA(LBSELCHSTRINGA);
    gOpenImageDialogPainted = 0;
    SetUpFileDialog(owner, ProgramInstance(), "Talvo! 3D Object (*.TOB)", "*.TOB", "TOB");
}

void SetUpCabinetObjectDialog(HWND owner)
{
    SetUpFileDialog(owner, ProgramInstance(), "Talvo! Cabinet Object (*.TCW)", "*.TCW", "TCW");
}

void SetUpOpenTemplateDialog(HWND owner)
{
    SetUpFileDialog(owner, nullptr, TranslateText("Talvo! Layout Template (*.TLD)"), "*.TLD",
                    "TLD");
}

void SetUpSuiteDesignDialog(HWND owner)
{
    SetUpFileDialog(owner, nullptr, "Talvo! Domisuite (*.TRO, *.TSH, *.TDC)", "*.TRO;*.TSH;*.TDC",
                    "TRO");
}

void ShowSaveTemplateDialog(HWND owner)
{
    SetUpFileDialog(owner, nullptr, TranslateText("Talvo! Layout Template (*.TLD)"), "*.TLD",
                    "TLD");
}

void SetUpFirstSuiteFormatDialog(HWND owner)
{
    SetUpFileDialog(owner, nullptr, "Talvo! Domisuite (*.TRO)", "*.TRO", "TRO");
}

// ---- shows ----------------------------------------------------------------------

int ShowImportObjectDialog(HWND owner, char* path, char* title)
{
    return ShowFileDialog(owner, path, title, "Import Talvo! 3D Object", false);
}

int ShowImportCabinetDialog(HWND owner, char* path, char* title)
{
    return ShowFileDialog(owner, path, title, "Import Talvo! Cabcraft Object", false);
}

int ShowLoadLayoutImageDialog(HWND owner, char* path, char* title)
{
    return ShowFileDialog(owner, path, title, TranslateText("Load Layout Image"), false);
}

int ShowExportDxfDialog(HWND owner, char* path, char* title)
{
    return ShowDxfSaveDialog(owner, path, title, "Export DXF");
}

int ShowExport3DDxfDialog(HWND owner, char* path, char* title)
{
    return ShowDxfSaveDialog(owner, path, title, "Export 3D DXF");
}
