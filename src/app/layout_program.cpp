// Where Sheetwright differs from its print manager in the application frame:
// it has a 3D view, takes the sibling programs' objects back, hands the
// design back to the host when its window closes and keeps a rescue state.
// The print manager builds its own forms of these functions in place of
// this file.
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/model.h"
#include "panes/panes.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

namespace {

// The child id of the frame's 3D view window, and that of the design
// window's render child (shared with the design window's horizontal scroll
// bar).
const int kSpaceviewId = 11;
const int kRenderWindowId = 3;

const int16_t kLibraryModeCustomTextures = 9;

void Broadcast(UINT message)
{
    if (message) PostMessageA(HWND_BROADCAST, message, 0, 0);
}

bool Is(UINT message, UINT registered)
{
    return registered != 0 && message == registered;
}

// The custom-texture library is shown in the library pane in place of the
// tool variants, as the library caption's popup switches libraries.
void ShowCustomTextureLibrary()
{
    if (!gToolVariantList || !gLibraryPane) return;
    gLibraryMode = kLibraryModeCustomTextures;
    gLibraryCommand = kCmdLibraryCustomTextures;
    gLibrarySelection = 0;
    gLibraryScroll = 0;
    ListCustomTextures();
    if (IsWindowVisible(gToolVariantList)) {
        ShowWindow(gLibraryPane, SW_SHOWNA);
        SetWindowPos(gLibraryPane, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(gToolVariantList, SW_HIDE);
    }
}

}  // namespace

uint8_t HandleProgramCommand(HWND, int)
{
    // Every command of Sheetwright is the shared handler's.
    return 0;
}

HWND CreateSpaceviewWindow(HWND frame)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(frame, GWLP_HINSTANCE);
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, "SpaceviewClass",
                           TranslateText("Spaceview"),
                           WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS, 10, 20, 90, 333,
                           frame, (HMENU)(INT_PTR)kSpaceviewId, instance, nullptr);
}

void TakeSiblingMessage(UINT message)
{
    if (Is(message, gMsgUpdateCustomTexture)) ShowCustomTextureLibrary();
    else if (Is(message, gMsgWorkbenchClosing)) TakeOverWorkshopObject();
    else if (Is(message, gMsgWorkbenchClosingNoUpdate)) ForgetWorkshopObject();
    else if (Is(message, gMsgCabinetClosing)) TakeOverCabinet();
    else if (Is(message, gMsgCabinetClosingNoUpdate)) ForgetCabinet();
}

void FinishDesignWindow(HWND window)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
    gRenderWindow = CreateWindowExA(0, "RenderClass", nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                    0, 0, 0, window, (HMENU)(INT_PTR)kRenderWindowId, instance,
                                    nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
}

void ActivateDesignScene(DesignSettings* settings)
{
    // The 3D scene is the current design's.
    SurfaceGroup* group = gScene3D;
    while (group) {
        SurfaceGroup* next = group->next;
        FreeSurfaceGroup(group);
        group = next;
    }
    gScene3D = nullptr;
    RebuildScene3D();

    if (settings && gRenderWindow) {
        SetSpaceviewCursor(settings);
        UpdateShadowDirectionIfShown(0.0f, 0.0f, 0.0f);
        if (gShadowsShown) UpdateShadowDirection(settings);
        RedrawSpaceview();
    }
}

// Asks whether to hand the changes back to the host and tells the host the
// outcome. False when the user cancelled: the window stays open.
bool CloseDesignWindow()
{
    if (gSpaceviewWindow) ShowWindow(gSpaceviewWindow, SW_HIDE);
    DesignSettings* settings = CurrentDesignSettings();
    ApplyLayoutBoxCommand(kLayoutBoxesStoreView, settings);

    bool changed = !settings || settings->modified != 0;
    if (changed && !HostTakesTheSheet()) {
        // No host handed a design over, so no update can be offered; the
        // user still decides whether the changed sheet may go.
        int answer = ShowMessageBox(
            TranslateText("The layout sheet was changed, but no design was handed over by Talvo! "
                          "Domicad, so the changes cannot be kept.  Close the layout sheet "
                          "anyway?"),
            gCaption, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2);
        if (answer != IDYES) return false;
        Broadcast(gMsgPlugInClosingNoUpdate);
    } else if (changed) {
        int answer = ShowMessageBox(TranslateText("Update Current Design?"), gCaption,
                                    MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer == IDCANCEL) return false;
        if (answer == IDYES) {
            // Only a write that completes clears the flag, so a write-back
            // that did not run at all is not reported to the host as one.
            gFileWriteOpen = 1;
            if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, kCmdWriteExchange, 0);
            Broadcast(gFileWriteOpen ? gMsgPlugInClosingNoUpdate : gMsgPlugInClosingUpdate);
        } else {
            Broadcast(gMsgPlugInClosingNoUpdate);
        }
    } else {
        Broadcast(gMsgPlugInClosingNoUpdate);
    }

    ResetToolState();
    if (gSpaceviewWindow) ShowWindow(gSpaceviewWindow, SW_HIDE);
    if (gToolbar) InvalidateRect(gToolbar, nullptr, TRUE);
    ClearHoverHighlight();
    ApplyLayoutBoxCommand(kLayoutBoxesClearAll, settings);
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_DESTROY, 0, 0);
    return true;
}
