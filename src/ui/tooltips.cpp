// The frame's tooltips: the tooltip control is made when it is first needed,
// and the tooltips registered before wait for it with the frame.
#include "ui/ui.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// The frame that makes the tooltip control when it is first needed, and
// the tooltips registered before it was made.
struct WaitingToolTip {
    HWND owner;
    HWND tool;
    // An owned copy, since the entry can wait long after the caller's buffer is gone.
    std::string text;
    bool subclass;
};
HWND gToolTipOwner = nullptr;
std::vector<WaitingToolTip> gWaitingToolTips;

void RegisterToolTip(HWND owner, HWND tool, const char* text, bool subclass)
{
    TTTOOLINFOA info = {};
    info.cbSize = sizeof info;
    // TTF_IDISHWND makes the control read uId as a window handle, so the tooltip covers the whole
    // tool window without a rectangle.
    info.uFlags = TTF_IDISHWND | (subclass ? TTF_SUBCLASS : 0);
    info.hwnd = owner;
    info.uId = (UINT_PTR)tool;
    // The control keeps its own copy of the text.
    info.lpszText = const_cast<char*>(text);
    SendMessageA(gToolTips, TTM_ADDTOOLA, 0, (LPARAM)&info);
}

}  // namespace

void SetToolTipOwner(HWND owner)
{
    gToolTipOwner = owner;
    // Only null empties the list; changing to another owner keeps the waiting entries.
    if (!owner) gWaitingToolTips.clear();
}

void AddWindowToolTip(HWND owner, HWND tool, const char* text, bool subclass)
{
    if (!owner || !tool || !text) return;
    if (gToolTips) {
        RegisterToolTip(owner, tool, text, subclass);
        return;
    }
    if (!gToolTipOwner) return;
    // With no control yet, this searches the waiting list, so registering the same owner and tool
    // again replaces the text instead of queuing a duplicate.
    RemoveWindowToolTip(owner, tool);
    gWaitingToolTips.push_back({ owner, tool, text, subclass });
}

void RemoveWindowToolTip(HWND owner, HWND tool)
{
    if (gToolTips) {
        TTTOOLINFOA info = {};
        info.cbSize = sizeof info;
        // The control finds a tool by hwnd and uId together, so both must match the values used in
        // RegisterToolTip.
        info.hwnd = owner;
        info.uId = (UINT_PTR)tool;
        SendMessageA(gToolTips, TTM_DELTOOLA, 0, (LPARAM)&info);
        return;
    }
    // Runs backwards because erase shifts later entries down: with three entries, erasing index 1
    // moves old index 2, already checked, into its place.
    for (size_t i = gWaitingToolTips.size(); i-- > 0;)
        if (gWaitingToolTips[i].owner == owner && gWaitingToolTips[i].tool == tool)
            gWaitingToolTips.erase(gWaitingToolTips.begin() + (ptrdiff_t)i);
}

void MakeToolTipsForWindow(HWND window)
{
    if (gToolTips || !window) return;
    for (const WaitingToolTip& tip : gWaitingToolTips) {
        if (tip.subclass && tip.tool == window) {
            EnsureToolTips();
            // Must leave the loop here: EnsureToolTips may swap the list away and destroy the
            // entries being iterated.
            return;
        }
    }
}

HWND EnsureToolTips()
{
    if (gToolTips || !gToolTipOwner) return gToolTips;
    INITCOMMONCONTROLSEX controls = { sizeof(controls),
                                      ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES };
    InitCommonControlsEx(&controls);
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(gToolTipOwner, GWLP_HINSTANCE);
    gToolTips = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, 10, 10, gToolTipOwner, nullptr,
                                instance, nullptr);
    // On failure the waiting list is untouched, so a later call can try again.
    if (!gToolTips) return nullptr;
    std::vector<WaitingToolTip> waiting;
    waiting.swap(gWaitingToolTips);
    // A tool window may have been destroyed while its tooltip waited; such entries are dropped.
    for (const WaitingToolTip& tip : waiting)
        if (IsWindow(tip.tool)) RegisterToolTip(tip.owner, tip.tool, tip.text.c_str(), tip.subclass);
    return gToolTips;
}

void RelayToolTipEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Waiting tooltips are registered before the relay, so even the first message reaches a
    // control that knows its tool.
    if (!window || !EnsureToolTips()) return;
    MSG relayed = {};
    relayed.hwnd = window;
    relayed.message = message;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    SendMessageA(gToolTips, TTM_RELAYEVENT, 0, (LPARAM)&relayed);
}
