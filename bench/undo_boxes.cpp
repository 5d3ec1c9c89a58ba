// Undo and redo of a box move on the sample sheet with five 3D view boxes
// whose pictures were captured as the user captures them (each box's view
// opened over it and closed again), against the same on the sheet without
// the 3D boxes, where the 3D view was never opened. The program's own frame
// runs in this process on the sample house; a round moves the plan box a
// little (one undo step), then times Edit > Undo and Edit > Redo, each until
// the sheet is painted and no message waits. Prints the medians, their
// spread and the ratio (target: 1.5 or less); ends with a non-zero status
// when the sheet cannot be made or a 3D box shows no picture after a redo.
#include "bench_common.h"
#include "sample_exchange.h"

#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "view3d/view3d.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kRounds = 7;
const int kSpaceviewBoxes = 5;
// Four more 3D view boxes beside the sample's own (top, left, bottom,
// right), each looking from its own heading.
const float kMoreBoxes[4][4] = {
    { -5900.0f, -4300.0f, -4700.0f, -2600.0f },
    { -5900.0f, 2600.0f, -4700.0f, 4300.0f },
    { 2700.0f, -4300.0f, 4000.0f, -2600.0f },
    { 4300.0f, 2600.0f, 5600.0f, 4300.0f },
};

// A folder copied into another, by the shell.
bool CopyFolderInto(const std::string& from, const std::string& into)
{
    const std::string source = from + '\0';   // lists end in two zero bytes
    const std::string target = into + '\0';
    SHFILEOPSTRUCTA copy = {};
    copy.wFunc = FO_COPY;
    copy.pFrom = source.c_str();
    copy.pTo = target.c_str();
    copy.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI | FOF_SILENT;
    return SHFileOperationA(&copy) == 0 && !copy.fAnyOperationsAborted;
}

// Every message of this thread dispatched, the sheet painted.
void Settle()
{
    if (gPlanWindow) UpdateWindow(gPlanWindow);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    GdiFlush();
}

void Command(int command)
{
    SendMessageA(gFrameWindow, WM_COMMAND, command, 0);
    Settle();
}

// A copy of the sheet's boxes, pictures and all.
std::vector<LayoutBox> KeepBoxes(bool withSpaceviewBoxes)
{
    std::vector<LayoutBox> kept;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next)
        if (withSpaceviewBoxes || box->kind != kLayoutBoxSpaceview) kept.push_back(*box);
    for (LayoutBox& box : kept) {
        if (!box.imageBits || !box.imageInfo) continue;
        const size_t bits = box.imageInfo->bmiHeader.biSizeImage;
        uint8_t* copy = (uint8_t*)malloc(bits);
        BITMAPINFO* info = (BITMAPINFO*)malloc(sizeof(BITMAPINFO));
        memcpy(copy, box.imageBits, bits);
        memcpy(info, box.imageInfo, sizeof(BITMAPINFO));
        box.imageBits = copy;
        box.imageInfo = info;
    }
    return kept;
}

// The sheet's boxes replaced by fresh copies of the kept ones.
void InstallBoxes(const std::vector<LayoutBox>& kept)
{
    FreeLayoutBoxes(gLayoutBoxes);
    gLayoutBoxes = nullptr;
    LayoutBox* last = nullptr;
    for (const LayoutBox& source : kept) {
        LayoutBox* box = (LayoutBox*)malloc(sizeof(LayoutBox));
        *box = source;
        box->spaceviewOpen = 0;
        SetLayoutBoxSelection(box, 0);
        if (source.imageBits && source.imageInfo) {
            const size_t bits = source.imageInfo->bmiHeader.biSizeImage;
            box->imageBits = (uint8_t*)malloc(bits);
            box->imageInfo = (BITMAPINFO*)malloc(sizeof(BITMAPINFO));
            memcpy(box->imageBits, source.imageBits, bits);
            memcpy(box->imageInfo, source.imageInfo, sizeof(BITMAPINFO));
        }
        box->prev = last;
        box->next = nullptr;
        if (last) last->next = box;
        else gLayoutBoxes = box;
        last = box;
    }
}

int SpaceviewBoxes(int* pictured)
{
    int n = 0;
    *pictured = 0;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        if (box->kind != kLayoutBoxSpaceview) continue;
        n++;
        if (LayoutImagePaintable(box)) ++*pictured;
    }
    return n;
}

// The box's view opened over it and closed again by a click beside it, as
// the user captures its picture.
void Capture(LayoutBox* box, DesignSettings* settings)
{
    ApplyLayoutBoxCommand(kLayoutBoxesDeselect, settings);
    box->spaceviewOpen = 1;
    LoadViewFromLayoutBox(box, settings);
    ShowWindow(gSpaceviewWindow, SW_SHOW);
    InvalidateRect(gPlanWindow, nullptr, FALSE);
    Settle();
    ApplyLayoutBoxCommand(kLayoutBoxesDeselect, settings);
    Settle();
}

// The plan box moved a little, one undo step.
void MovePlanBox()
{
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next)
        SetLayoutBoxSelection(box, box->kind == kLayoutBoxPlanView);
    const float by[3] = { 24.0f, 0.0f, 12.0f };
    ApplyLayoutBoxCommand(kLayoutBoxesOffset, (void*)by);
    PushUndoStep("Move Layout");
    Settle();
}

}  // namespace

int main()
{
    bench::StartBoxAnswerer();
    char buildFolder[MAX_PATH] = "";
    const std::string above = bench::ProgramFolder() + "..";
    GetFullPathNameA(above.c_str(), sizeof buildFolder, buildFolder, nullptr);
    const std::string build = buildFolder;
    char here[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof here, here);
    const std::string host = std::string(here) + "\\host";
    const std::string plugIn = host + "\\PlugIns\\Sheetwright";
    for (const std::string& folder : { host, host + "\\PlugIns", plugIn, plugIn + "\\Data",
                                       plugIn + "\\Templates" })
        CreateDirectoryA(folder.c_str(), nullptr);
    if (!CopyFolderInto(build + "\\PlugIns\\Sheetwright\\Private", plugIn)
        || !CopyFolderInto(build + "\\TEXTURES", host)) {
        fprintf(stderr, "undo_boxes: the program's pictures could not be copied\n");
        return 1;
    }
    gAppDirectory = _strdup(host.c_str());

    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (RegisterWindowClasses(instance) != 1) return 1;
    HWND frame = CreateWindowExA(0, "FrameClass", "Talvo! Sheetwright",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 1280,
                                 1000, nullptr, nullptr, instance, nullptr);
    if (!frame) return 1;
    gFrameWindow = frame;
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    RegisterHandOverMessages(800000 + (int32_t)(GetCurrentProcessId() % 100000));
    Command(kCmdNewDesign);

    sample_exchange::Options options;
    options.version = 10000;
    options.hostDirectory = host;
    options.spaceviewBox = true;
    options.stairs = options.sheetElements = options.deck = options.landscape = true;
    const std::string exchange = plugIn + "\\Data.TXF";
    const std::vector<uint8_t> bytes = sample_exchange::SampleHouse(options);
    FILE* f = fopen(exchange.c_str(), "wb");
    if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return 1;
    fclose(f);
    snprintf(gExchangeFilePath, sizeof gExchangeFilePath, "%s", exchange.c_str());
    Command(kCmdReadExchange);
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings || !gPlanWindow || !gSpaceviewWindow || !gRenderWindow) {
        fprintf(stderr, "undo_boxes: the sample house did not open\n");
        return 1;
    }

    // Four more 3D view boxes, each drawn as the tool draws one (an undo
    // step each), then all five captured.
    for (int i = 0; i < 4; i++) {
        LayoutBox* box = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, kMoreBoxes[i]);
        if (!box) return 1;
        box->viewHeading += 40.0f * (float)(i + 1);
        PushUndoStep("New Layout");
        Settle();
    }
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next)
        if (box->kind == kLayoutBoxSpaceview) Capture(box, settings);
    int pictured = 0;
    if (SpaceviewBoxes(&pictured) != kSpaceviewBoxes || pictured != kSpaceviewBoxes) {
        fprintf(stderr, "undo_boxes: %d of the 3D boxes have a picture\n", pictured);
        return 1;
    }

    // The first move on the sheet as the user left it: every 3D box keeps
    // its picture through the undo and the redo.
    bool kept = true;
    MovePlanBox();
    Command(kCmdUndo);
    kept = kept && SpaceviewBoxes(&pictured) == kSpaceviewBoxes && pictured == kSpaceviewBoxes;
    Command(kCmdRedo);
    kept = kept && SpaceviewBoxes(&pictured) == kSpaceviewBoxes && pictured == kSpaceviewBoxes;
    if (!kept) bench::PrintNote("a 3D box lost its picture in the first undo and redo");

    const std::vector<LayoutBox> withBoxes = KeepBoxes(true);
    const std::vector<LayoutBox> withoutBoxes = KeepBoxes(false);
    bench::Runs with, without;
    for (int round = 0; round <= kRounds; round++) {
        for (bool spaceview : { true, false }) {
            InstallBoxes(spaceview ? withBoxes : withoutBoxes);
            ShowWindow(gSpaceviewWindow, spaceview ? SW_SHOWNOACTIVATE : SW_HIDE);
            InvalidateRect(gPlanWindow, nullptr, FALSE);
            Settle();
            ClearUndoHistory();
            MovePlanBox();
            const double t0 = bench::Now();
            Command(kCmdUndo);
            Command(kCmdRedo);
            const double t1 = bench::Now();
            if (round > 0) (spaceview ? with : without).Add(t1 - t0);
            if (spaceview && (SpaceviewBoxes(&pictured) != kSpaceviewBoxes
                              || pictured != kSpaceviewBoxes))
                kept = false;
        }
    }

    bench::PrintNote("undo and redo of a plan box move on the sample sheet, with five captured "
                     "3D view boxes and without them");
    bench::PrintRuns("undo_redo_with_3d_boxes", with);
    bench::PrintRuns("undo_redo_without_3d_boxes", without);
    bench::PrintRatio("undo_redo_3d_boxes_ratio", with, without, 1.5);
    if (!kept) {
        fprintf(stderr, "undo_boxes: a 3D box showed no picture after an undo and a redo\n");
        return 1;
    }
    if (bench::gBoxesShown) {
        fprintf(stderr, "undo_boxes: %ld message boxes came up\n", (long)bench::gBoxesShown);
        return 1;
    }
    return 0;
}
