// The snap strip's buttons ("SnapPaneClass", one window per snap mode 500 to
// 508): a click makes the button's mode current for one gesture, a double
// click keeps it; the current button shows its chosen face (one-shot or
// kept) sunken, the button under the pointer a raised edge.
#include "panes/panes.h"

#include "dialogs/dialogs.h"
#include "input/input.h"
#include "model/model.h"
#include "ui/commands.h"
#include "ui/ui.h"

#include <cstdlib>

namespace {

// The chosen faces: ToolId + 2000 for one gesture, ToolId + 3100 kept.
const int kOneShotFace = 2000;
const int kKeptFace = 3100;

ToolButton* ButtonRecord(HWND window)
{
    return (ToolButton*)GetWindowLongPtrA(window, 0);
}

}  // namespace

void HandleSnapPaneClick(HDC, ToolButton* button, HWND window)
{
    if (!gCurrentDesign) {
        const int answer = ShowMessageBox(
            TranslateText("No design windows are open.  To use these tools, you must either open "
                          "an existing design, or create a new design window.  Would you like to "
                          "create a new design window?"),
            gCaption, MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO);
        if (answer == IDYES && gFrameWindow)
            SendMessageA(gFrameWindow, WM_COMMAND, kCmdNewDesign, 0);
        return;
    }
    if (!button) return;
    if (button->toolId != gSnapMode && gCurrentSnapButton) {
        gSnapModeSticky = 0;
        MakeSnapModeCurrent(button->toolId, window);
    }
    if (gSnapMode == kSnapSegmentOffset || gSnapMode == kSnapSegmentOffsetReverse)
        ShowSnapOffsetDialog();
}

void DrawSnapButton(HDC dc, const ToolButton* button, HWND window)
{
    if (!dc || !button) return;
    if (window != gCurrentSnapButton) {
        BlitBitmapAt(dc, button->bitmap, 1, 1);
        return;
    }
    const bool kept = gSnapModeSticky && gSnapMode != kSnapStoredPoint;
    const int face = button->toolId + (kept ? kKeptFace : kOneShotFace);
    if (HBITMAP bitmap = KeptFace(face)) BlitBitmapAt(dc, bitmap, 1, 1);
}

namespace {

// The face, and the sunken edge of the current button or the raised edge of
// the one under the pointer.
void DrawSnapButtonState(HWND window, HDC dc)
{
    RECT edge;
    GetClientRect(window, &edge);
    InflateRect(&edge, -1, -1);
    DrawSnapButton(dc, ButtonRecord(window), window);
    if (window == gCurrentSnapButton) DrawSunkenEdge(window, dc, &edge);
    else if (window == gHoverButton) DrawRaisedEdge(window, dc, &edge);
}

}  // namespace

LRESULT CALLBACK SnapPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The button's tooltip sees its mouse through this (it does not
    // subclass the button).
    RelayToolTipMessage(window, message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN: {
        SetWindowPos(GetParent(window), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        HDC dc = GetWindowDC(window);
        HandleSnapPaneClick(dc, ButtonRecord(window), window);
        if (dc) ReleaseDC(window, dc);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        ShowToolProperties(ButtonRecord(window), window);
        return 0;
    case WM_MOUSEMOVE:
        if (gHoverEnabled && gPlanWindow && gHoverButton != window) {
            if (gHoverButton) ClearHoverHighlight();
            MakeSnapButtonHot(window);
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
        }
        return 0;
    case WM_PAINT:
        PaintWholeButton(window, DrawSnapButtonState);
        return 0;
    case WM_PRINTCLIENT:
        DrawWholeButton(window, (HDC)wParam, DrawSnapButtonState, (lParam & PRF_ERASEBKGND) != 0);
        return 1;
    case WM_NCPAINT:
        if (!HasFrame(window)) return 0;
        break;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    case WM_NCDESTROY:
        // Destroyed with the frame at shut-down: the frame ends the program,
        // not its buttons.
        if (ToolButton* button = ButtonRecord(window)) {
            if (button->bitmap) DeleteObject(button->bitmap);
            free(button);
            SetWindowLongPtrA(window, 0, 0);
        }
        if (gCurrentSnapButton == window) gCurrentSnapButton = nullptr;
        if (gHoverButton == window) {
            gHoverButton = nullptr;
            SetRectEmpty(&gHoverRect);
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
