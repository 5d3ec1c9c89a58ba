// Tool strip windows: a "ToolClass" child that keeps its own copy of the
// strip's description and holds one button per tool.
#include "app/app.h"
#include "panes/panes.h"

#include <cstdlib>
#include <cstring>

namespace {

HWND CreateStrip(const ToolStripSpec* spec, DWORD exStyle, DWORD style, int16_t x, int16_t y,
                 int width, int height, int16_t childId, HWND parent)
{
    if (!spec) return nullptr;
    ToolStripSpec* copy = (ToolStripSpec*)calloc(1, sizeof(ToolStripSpec));
    if (!copy) return nullptr;
    HINSTANCE instance = gProgramInstance ? gProgramInstance : GetModuleHandleA(nullptr);
    HWND strip = CreateWindowExA(exStyle, "ToolClass", nullptr, style, x, y, width, height, parent,
                                 (HMENU)(INT_PTR)childId, instance, nullptr);
    if (!strip) {
        free(copy);
        return nullptr;
    }
    // The strip owns the copy and frees it when it is destroyed.
    memcpy(copy, spec, sizeof *copy);
    SetWindowLongPtrA(strip, 0, (LONG_PTR)copy);
    CreateToolButtons(strip, instance, copy);
    SetWindowPos(strip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return strip;
}

}  // namespace

HWND CreateToolStripWindow(const ToolStripSpec* spec, int16_t x, int16_t y, int16_t width,
                           int16_t height, int16_t childId, HWND parent)
{
    // A strip that draws its buttons itself does not clip them: under Wine
    // a parent that clips its children has each child erased on its own
    // when the frame first shows (a device context and several window
    // server requests per button), where the strip's one paint covers them.
    const DWORD clip = StripDrawsItsButtons(spec) ? 0 : WS_CLIPCHILDREN;
    return CreateStrip(spec, 0, WS_CHILD | WS_CLIPSIBLINGS | clip, x, y, width, height, childId,
                       parent);
}

HWND CreateToolStripPopup(const ToolStripSpec* spec, int16_t x, int16_t y, int16_t width,
                          int16_t height, int16_t childId, HWND parent)
{
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
    const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYSMCAPTION);
    return CreateStrip(spec, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE,
                       WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU, x,
                       y, width + 2 * frameX, height + caption + 2 * frameY, childId, parent);
}
