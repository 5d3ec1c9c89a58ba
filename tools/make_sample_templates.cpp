// Puts a few layout templates into a program folder's template library, as
// "Save as Layout Template..." writes them: the info file (name and
// description), the layout file and the preview drawn from the plan.
//   make_sample_templates PROGRAM-FOLDER
// Templates already there are left alone. It needs a display: the preview
// is read from the plan window on the screen.
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/layoutbox.h"
#include "model/settings.h"
#include "sample_templates.h"
#include "view3d/view3d.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Exists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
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
    int written = 0, failed = 0;
    for (const sample_templates::Template& t : sample_templates::kTemplates) {
        char base[MAX_PATH];
        snprintf(base, sizeof base, "%s\\%s", templates, t.file);
        char layout[MAX_PATH];
        snprintf(layout, sizeof layout, "%s.TLD", base);
        if (Exists(layout)) continue;
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        for (int i = 0; i < t.count; i++) {
            float rect[4];
            sample_templates::BoxRect(t.boxes[i], settings->lotRect, rect);
            CreateLayoutBox(t.boxes[i].kind, 1.0f, 6, rect);
        }
        // The plan shows the boxes before its picture is taken; a redraw
        // puts its own prompt into the texts the name is taken from.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        lstrcpynA(gStatusPromptText, t.name, kStatusPromptSize);
        lstrcpynA(gStatusPromptText2, t.description, kStatusPromptSize);
        if (SaveLayoutTemplateFiles(base)) written++;
        else failed++;
        gTemplateMode = 0;
    }
    printf("make_sample_templates: %d written into %s\n", written, templates);
    // The frame's end would ask about the designs; the process just ends.
    ExitProcess(failed ? 1 : 0);
}
