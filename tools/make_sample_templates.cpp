// Puts a few layout templates into a program folder's template library, as
// "Save as Layout Template..." writes them: the info file (name and
// description), the layout file and the preview drawn from the plan: the
// sheet with the template's boxes on it, each box shown as the picture that
// stands for its kind.
//   make_sample_templates PROGRAM-FOLDER
// Templates already there are left alone, unless they are the sample's own
// of an earlier edition (their files are then written again). It needs a
// display: the preview
// is read from the plan window on the screen, and the placeholder pictures
// (PlugIns\Sheetwright\Private, as the build puts them) must be there.
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/layoutbox.h"
#include "model/model.h"
#include "model/settings.h"
#include "panes/panes.h"
#include "sample_templates.h"
#include "view3d/view3d.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Pixels of the preview's plan window around the sheet.
const int kSheetMargin = 6;

// The edition of the sample templates, kept in their info files: an
// earlier edition (whose previews were blank) is written again.
const char kEditionSection[] = "SampleTemplate";
const char kEdition[] = "2";

bool Exists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// Sets the placeholder pictures' paths from the first of the program folder
// and this tool's folder that holds them all; false when neither does.
bool FindPlaceholders(const char* programFolder)
{
    char own[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, own, sizeof own);
    if (length == 0 || length >= sizeof own) own[0] = '\0';
    if (char* slash = strrchr(own, '\\')) *slash = '\0';
    for (const char* folder : { programFolder, (const char*)own }) {
        if (!folder[0]) continue;
        char* saved = gAppDirectory;
        gAppDirectory = (char*)folder;
        BuildPrivatePicturePaths();
        gAppDirectory = saved;
        bool all = true;
        for (const char* path : { gPrivate3DPicturePath, gPrivatePlanPicturePath,
                                  gPrivateImagePicturePath, gPrivateBitmapPicturePath })
            all = all && path[0] && Exists(path);
        if (all) return true;
    }
    return false;
}

// Whether the template's files are there, of this edition.
bool Current(const std::string& base)
{
    char edition[16] = "";
    GetPrivateProfileStringA(kEditionSection, "Edition", "", edition, sizeof edition,
                             (base + ".TLI").c_str());
    return Exists((base + ".TLD").c_str()) && Exists((base + ".TLP").c_str())
        && strcmp(edition, kEdition) == 0;
}

// The preview is the plan window made a square as large as the smaller
// side of the frame's client area, shrunk to 50 pixels, with the sheet at
// the plan's smallest zoom in its middle. The frame is sized so that this
// square just holds the sheet, which then fills the preview.
void FitFrameToSheet(HWND frame, const DesignSettings* settings)
{
    // The design window fills the client area, as the program shows it.
    if (gMdiClient && gPlanWindow)
        SendMessageA(gMdiClient, WM_MDIMAXIMIZE, (WPARAM)GetParent(gPlanWindow), 0);
    SendMessageA(frame, WM_COMMAND, kCmdResetPlanView, 0);
    const float* lot = settings->lotRect;   // top, left, bottom, right
    const float height = ZoomFloat(lot[2]) - ZoomFloat(lot[0]);
    const float width = ZoomFloat(lot[3]) - ZoomFloat(lot[1]);
    const int side = (int)(height > width ? height : width) + 2 * kSheetMargin;
    // The client area follows the frame with its strips and panes: twice
    // to settle.
    for (int round = 0; round < 2 && gMdiClient; round++) {
        RECT window = {}, client = {};
        GetWindowRect(frame, &window);
        GetClientRect(gMdiClient, &client);
        const int width = window.right - window.left, height = window.bottom - window.top;
        const int wider = client.right < side ? side - client.right : 0;
        SetWindowPos(frame, nullptr, 0, 0, width + wider, height + side - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_sample_templates PROGRAM-FOLDER\n");
        return 2;
    }
    char folder[MAX_PATH];
    if (!GetFullPathNameA(argv[1], sizeof folder, folder, nullptr)) {
        fprintf(stderr, "make_sample_templates: no such folder %s\n", argv[1]);
        return 1;
    }
    // The preview draws each box as its placeholder picture, which the
    // program finds where a host's exchange file would have put it: in the
    // program folder's plug-in folder, else in this tool's (the build's).
    // A picture that cannot be found would stop the tool at a message.
    if (!FindPlaceholders(folder)) {
        fprintf(stderr, "make_sample_templates: the placeholder pictures (PlugIns\\Sheetwright\\"
                        "Private) are neither in %s nor beside this program\n", folder);
        return 1;
    }
    gAppDirectory = _strdup(folder);
    char templates[MAX_PATH];
    snprintf(templates, sizeof templates, "%s\\PlugIns\\Sheetwright\\Templates", folder);
    char parent[MAX_PATH];
    snprintf(parent, sizeof parent, "%s\\PlugIns", folder);
    CreateDirectoryA(parent, nullptr);
    snprintf(parent, sizeof parent, "%s\\PlugIns\\Sheetwright", folder);
    CreateDirectoryA(parent, nullptr);
    CreateDirectoryA(templates, nullptr);
    snprintf(parent, sizeof parent, "%s\\PlugIns\\Sheetwright\\Data", folder);
    CreateDirectoryA(parent, nullptr);
    std::vector<std::string> due;
    for (const sample_templates::Template& t : sample_templates::kTemplates)
        if (!Current(std::string(templates) + "\\" + t.file)) due.push_back(t.file);
    if (due.empty()) {
        printf("make_sample_templates: the templates in %s are up to date\n", templates);
        return 0;
    }

    // The layers' hooks, registered as the program registers them at its
    // start: the plan draws the sheet's boxes through them.
    RegisterLayerHooks();
    RegisterFrameHooks();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    gResourceInstance = instance;
    LoadProgramCursors(instance);
    if (!RegisterWindowClasses(instance)) {
        fprintf(stderr, "make_sample_templates: the window classes cannot be registered\n");
        return 1;
    }
    HWND frame = CreateWindowExA(0, "FrameClass", "Talvo! Sheetwright",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                 900, 700, nullptr, nullptr, instance, nullptr);
    if (!frame) {
        fprintf(stderr, "make_sample_templates: no frame window\n");
        return 1;
    }
    gFrameWindow = frame;
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);

    SendMessageA(frame, WM_COMMAND, kCmdNewDesign, 0);
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) {
        fprintf(stderr, "make_sample_templates: no design\n");
        return 1;
    }
    FitFrameToSheet(frame, settings);
    int written = 0, failed = 0;
    for (const sample_templates::Template& t : sample_templates::kTemplates) {
        if (std::find(due.begin(), due.end(), t.file) == due.end()) continue;
        char base[MAX_PATH];
        snprintf(base, sizeof base, "%s\\%s", templates, t.file);
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        for (int i = 0; i < t.count; i++) {
            float rect[4];
            sample_templates::BoxRect(t.boxes[i], settings->lotRect, rect);
            // Drawn as the sheet shows it, without its selection handles. A
            // picture box waits for its picture: the preview shows it as
            // the picture that stands for one.
            if (LayoutBox* box = CreateLayoutBox(t.boxes[i].kind, 1.0f, 6, rect)) {
                SetLayoutBoxSelection(box, 0);
                if (box->kind == kLayoutBoxBitmap) box->hasImage = 1;
            }
        }
        // The plan shows the boxes before its picture is taken; a redraw
        // puts its own prompt into the texts the name is taken from.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        lstrcpynA(gStatusPromptText, t.name, kStatusPromptSize);
        lstrcpynA(gStatusPromptText2, t.description, kStatusPromptSize);
        if (SaveLayoutTemplateFiles(base)
            && WritePrivateProfileStringA(kEditionSection, "Edition", kEdition,
                                          (std::string(base) + ".TLI").c_str()))
            written++;
        else
            failed++;
        gTemplateMode = 0;
    }
    printf("make_sample_templates: %d written into %s\n", written, templates);
    // The frame's end would ask about the designs; the process just ends.
    ExitProcess(failed ? 1 : 0);
}
