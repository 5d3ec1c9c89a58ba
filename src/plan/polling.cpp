// Input polling for the program's own loops (point input, drags, capture,
// final rendering): whether a click or a key is waiting, the mouse buttons,
// the cursor in logical units and the double-click time.
#include "plan/plan.h"

#include "ui/ui.h"

namespace {

// The first message of the thread's queue, taken out whatever it is. A quit
// request or a registered message is put back: a loop that polls must not
// swallow the end of the program or a message of another program.
bool TakeFirstMessage(MSG* message)
{
    if (!PeekMessageA(message, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) return false;
    if (message->message == WM_QUIT) {
        PostQuitMessage((int)message->wParam);
    } else if (message->message >= 0xC000 && message->message <= 0xFFFF) {
        if (message->hwnd)
            PostMessageA(message->hwnd, message->message, message->wParam, message->lParam);
        else
            PostThreadMessageA(GetCurrentThreadId(), message->message, message->wParam,
                               message->lParam);
    }
    return true;
}

bool IsButtonDown(UINT m)
{
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN;
}

}  // namespace

bool IsClickOrKeyPending(MSG* message)
{
    if (!message || !TakeFirstMessage(message)) return false;
    UINT m = message->message;
    return IsButtonDown(m) || m == WM_LBUTTONDBLCLK || m == WM_KEYDOWN;
}

bool IsClickOrKeyPendingNoTab(MSG* message)
{
    if (!message || !TakeFirstMessage(message)) return false;
    UINT m = message->message;
    if (m == WM_KEYDOWN) return message->wParam != VK_TAB;
    return IsButtonDown(m) || m == WM_LBUTTONDBLCLK;
}

bool IsButtonOrKeyPending(MSG* message)
{
    if (!message || !TakeFirstMessage(message)) return false;
    UINT m = message->message;
    return IsButtonDown(m) || m == WM_KEYDOWN;
}

bool IsAnyButtonPending(MSG* message)
{
    if (!message || !TakeFirstMessage(message)) return false;
    UINT m = message->message;
    return IsButtonDown(m) || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN;
}

bool PeekButtonOrKeyPending(MSG* message)
{
    if (!message || !PeekMessageA(message, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD)) return false;
    UINT m = message->message;
    return IsButtonDown(m) || m == WM_KEYDOWN;
}

bool PeekMouseOrKeyPending(MSG* message)
{
    if (!message || !PeekMessageA(message, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD)) return false;
    switch (message->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

int32_t MouseButtonsDown()
{
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) return 32769;
    if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) return 1;
    return 0;
}

bool IsLeftButtonDown()
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

bool IsRightButtonDown()
{
    if (gRenderWindow) {
        MSG message;
        while (PeekMessageA(&message, gRenderWindow, WM_RBUTTONDOWN, WM_RBUTTONUP,
                            PM_REMOVE | PM_NOYIELD)) {
        }
    }
    return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
}

int CursorInWindowUnits(HWND window, POINT* point)
{
    if (!window || !point) return 0;
    POINT p = { 0, 0 };
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    if (HDC dc = GetDC(window)) {
        DPtoLP(dc, &p, 1);
        ReleaseDC(window, dc);
    }
    *point = p;
    return p.x;
}

void CursorInPlanUnits(POINT* point)
{
    if (gPlanWindow) CursorInWindowUnits(gPlanWindow, point);
}

int ReadDoubleClickTime()
{
    return (int)GetProfileIntA("windows", "DoubleClickSpeed", 550);
}
