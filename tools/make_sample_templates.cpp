// Puts a few layout templates into a program folder's template library, as
// "Save as Layout Template..." writes them: the info file (name and
// description), the layout file and the preview drawn from the plan.
//   make_sample_templates PROGRAM-FOLDER
// Templates already there are left alone. It needs a display: the preview
// is read from the plan window on the screen.
#include "app/app.h"
#include "app/commands.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/layoutbox.h"
#include "model/settings.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Box {
    int16_t kind;
    float rect[4];   // the share of the lot: top, left, bottom, right
};

struct SampleTemplate {
    const char* file;
    const char* name;
    const char* description;
    Box boxes[3];
    int count;
};

const SampleTemplate kTemplates[] = {
    { "Plan and Views", "Plan and 3D View", "A plan view beside a 3D view",
      { { kLayoutBoxPlanView, { 0.05f, 0.05f, 0.95f, 0.6f } },
        { kLayoutBoxSpaceview, { 0.05f, 0.65f, 0.5f, 0.95f } },
        { kLayoutBoxBitmap, { 0.55f, 0.65f, 0.95f, 0.95f } } },
      3 },
    { "Full Plan", "Full Sheet Plan", "Master Copy",
      { { kLayoutBoxPlanView, { 0.05f, 0.05f, 0.95f, 0.95f } } },
      1 },
    { "Two Views", "Two 3D Views", "Two 3D views one above the other",
      { { kLayoutBoxSpaceview, { 0.05f, 0.1f, 0.47f, 0.9f } },
        { kLayoutBoxSpaceview, { 0.53f, 0.1f, 0.95f, 0.9f } } },
      2 },
};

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
    for (const SampleTemplate& t : kTemplates) {
        char base[MAX_PATH];
        snprintf(base, sizeof base, "%s\\%s", templates, t.file);
        char layout[MAX_PATH];
        snprintf(layout, sizeof layout, "%s.TLD", base);
        if (Exists(layout)) continue;
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        const float* lot = settings->lotRect;
        const float height = lot[2] - lot[0], width = lot[3] - lot[1];
        for (int i = 0; i < t.count; i++) {
            const float* share = t.boxes[i].rect;
            const float rect[4] = { lot[0] + share[0] * height, lot[1] + share[1] * width,
                                    lot[0] + share[2] * height, lot[1] + share[3] * width };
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
