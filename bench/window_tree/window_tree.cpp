// A second baseline of the start benchmark: the windows that Sheetwright
// shows when it starts, and nothing else. A frame with a menu bar of five
// menus, an MDI client with one maximised design window (a plan window, two
// scroll bars and a size box, a zero-sized render window), seven tool
// strips with their 41 buttons as windows of their own, each drawing a face
// bitmap and an edge, a status bar, the library pane with its hidden list,
// and the hidden toolbar and 3D view palette. No design, no files, no
// libraries; the tooltip control is not made (Sheetwright makes it when a
// tooltip is first needed). Set against the bare window it tells how much
// of Sheetwright's start the window tree alone costs. WM_CLOSE ends it.
#include <windows.h>

namespace {

HINSTANCE gInstance = nullptr;
HWND gFrame = nullptr;
HWND gClient = nullptr;
HBITMAP gFace = nullptr;

const int kFaceWidth = 34;
const int kFaceHeight = 27;

// A class whose windows draw themselves with `Paint` on WM_PAINT.
template <void (*Paint)(HDC, const RECT&)>
LRESULT CALLBACK PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    Paint(dc, area);
    EndPaint(window, &paint);
    return 0;
}

void PaintButton(HDC dc, const RECT& area)
{
    HDC faces = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(faces, gFace);
    BitBlt(dc, 2, 2, area.right - 4, area.bottom - 4, faces, 0, 0, SRCCOPY);
    SelectObject(faces, old);
    DeleteDC(faces);
    RECT edge = area;
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
}

void PaintStatus(HDC dc, const RECT& area)
{
    RECT edge = area;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TextOutA(dc, 4, 2, "Press F1 for Help", 17);
    SelectObject(dc, old);
}

// The library pane: a caption and three entries with their pictures.
void PaintPane(HDC dc, const RECT& area)
{
    FillRect(dc, &area, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    for (int i = 0; i < 3; i++) {
        RECT entry = { 4, 20 + i * 50, area.right - 4, 64 + i * 50 };
        FillRect(dc, &entry, (HBRUSH)GetStockObject(GRAY_BRUSH));
        InflateRect(&entry, -16, -12);
        FillRect(dc, &entry, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 6, 2, "LAYOUTS", 7);
}

// The plan: the grey desk, the white sheet and a few lines on it.
void PaintPlan(HDC dc, const RECT& area)
{
    FillRect(dc, &area, (HBRUSH)GetStockObject(GRAY_BRUSH));
    RECT sheet = { 280, 140, 620, 600 };
    FillRect(dc, &sheet, (HBRUSH)GetStockObject(WHITE_BRUSH));
    MoveToEx(dc, 300, 180, nullptr);
    LineTo(dc, 600, 180);
    Rectangle(dc, 300, 200, 600, 460);
    Rectangle(dc, 340, 260, 500, 420);
    TextOutA(dc, 320, 160, "Sample House", 12);
}

// The design window's plan, its two scroll bars and the size box between
// them.
HWND gPlan = nullptr;
HWND gAcross = nullptr;
HWND gDown = nullptr;
HWND gSizeBox = nullptr;

LRESULT CALLBACK DesignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        gPlan = CreateWindowA("TreePlan", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                              window, nullptr, gInstance, nullptr);
        gAcross = CreateWindowA("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 0, 0, window,
                                nullptr, gInstance, nullptr);
        gDown = CreateWindowA("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, window,
                              nullptr, gInstance, nullptr);
        gSizeBox = CreateWindowA("SCROLLBAR", "", WS_CHILD | SBS_SIZEBOX, 0, 0, 0, 0, window, nullptr,
                                 gInstance, nullptr);
        CreateWindowA("TreePlain", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window, nullptr, gInstance,
                      nullptr);
    } else if (message == WM_SIZE && gPlan) {
        const int width = LOWORD(lParam), height = HIWORD(lParam), bar = 17;
        MoveWindow(gPlan, 0, 0, width - bar, height - bar, FALSE);
        MoveWindow(gAcross, width / 3, height - bar, width - bar - width / 3, bar, FALSE);
        MoveWindow(gDown, width - bar, 0, bar, height - bar, FALSE);
        MoveWindow(gSizeBox, width - bar, height - bar, bar, bar, FALSE);
    }
    return DefMDIChildProcA(window, message, wParam, lParam);
}

// A strip at its place in the frame with `count` buttons in a row or a
// column.
void Strip(int x, int y, int width, int height, bool shown, int count, int buttonWidth,
           int buttonHeight, bool vertical)
{
    HWND strip = CreateWindowA("TreeStrip", "", WS_CHILD | (shown ? WS_VISIBLE : 0) | WS_CLIPCHILDREN,
                               x, y, width, height, gFrame, nullptr, gInstance, nullptr);
    for (int i = 0; i < count; i++) {
        CreateWindowA("TreeButton", "", WS_CHILD | WS_VISIBLE, vertical ? 0 : 1 + i * buttonWidth,
                      vertical ? i * buttonHeight : 0, buttonWidth, buttonHeight, strip,
                      (HMENU)(INT_PTR)(100 + i), gInstance, nullptr);
    }
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        gFrame = window;
        // The children are made at their places: the strips along the top
        // and the sides, the status bar along the bottom.
        RECT area;
        GetClientRect(window, &area);
        const int statusTop = area.bottom - 17;
        CLIENTCREATESTRUCT client = { GetSubMenu(GetMenu(window), 4), 1000 };
        gClient = CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 24, 30,
                                946, statusTop - 30, window, nullptr, gInstance, &client);
        CreateWindowA("TreePlain", "", WS_CHILD, 0, 0, 1, 1, window, nullptr, gInstance, nullptr);
        Strip(0, 30, 21, 120, true, 5, 21, 23, true);
        Strip(24, 0, 275, 28, true, 8, 34, 27, false);
        Strip(300, 0, 363, 28, true, 11, 33, 27, false);
        Strip(664, 0, 137, 28, true, 4, 34, 27, false);
        Strip(1, 400, 21, 32, false, 1, 21, 23, true);
        Strip(972, 30, 23, 208, true, 9, 21, 23, true);
        Strip(972, 240, 23, statusTop - 240, true, 3, 21, 23, true);
        CreateWindowA("TreeStatus", "", WS_CHILD | WS_VISIBLE, 0, statusTop, area.right, 17, window,
                      nullptr, gInstance, nullptr);
        HWND pane = CreateWindowA("TreePane", "", WS_CHILD | WS_VISIBLE, 997, 30, 71, statusTop - 30,
                                  window, nullptr, gInstance, nullptr);
        CreateWindowA("TreePlain", "", WS_CHILD, 0, 0, 71, 769, pane, nullptr, gInstance, nullptr);
        CreateWindowA("TreePlain", "", WS_CHILD, 0, 0, 90, 333, window, nullptr, gInstance, nullptr);
        return 0;
    }
    case WM_SIZE:
        // The children keep the places they were made at.
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefFrameProcA(window, gClient, message, wParam, lParam);
}

bool Register(const char* name, WNDPROC procedure, UINT style)
{
    WNDCLASSA windowClass = {};
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = gInstance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    return RegisterClassA(&windowClass) != 0;
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    gInstance = instance;
    const struct {
        const char* name;
        WNDPROC procedure;
        UINT style;
    } classes[] = {
        { "TreeFrame", FrameProc, 0 },
        { "TreeDesign", DesignProc, 0 },
        { "TreePlan", PaintingProc<PaintPlan>, 0 },
        { "TreeStrip", PlainProc, CS_DBLCLKS },
        { "TreeButton", PaintingProc<PaintButton>, CS_DBLCLKS },
        { "TreeStatus", PaintingProc<PaintStatus>, 0 },
        { "TreePane", PaintingProc<PaintPane>, 0 },
        { "TreePlain", PlainProc, 0 },
    };
    for (const auto& windowClass : classes)
        if (!Register(windowClass.name, windowClass.procedure, windowClass.style)) return 1;

    // One face for every button.
    HDC screen = GetDC(nullptr);
    gFace = CreateCompatibleBitmap(screen, kFaceWidth, kFaceHeight);
    HDC faces = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(faces, gFace);
    RECT face = { 0, 0, kFaceWidth, kFaceHeight };
    FillRect(faces, &face, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    Rectangle(faces, 8, 6, 26, 20);
    SelectObject(faces, old);
    DeleteDC(faces);
    ReleaseDC(nullptr, screen);

    HMENU bar = CreateMenu();
    const char* const menus[5] = { "&File", "&Edit", "&Setup", "&View", "&Help" };
    for (const char* name : menus) {
        HMENU menu = CreatePopupMenu();
        for (int k = 0; k < 8; k++) AppendMenuA(menu, MF_STRING, 1000 + k, "Command...");
        AppendMenuA(bar, MF_POPUP, (UINT_PTR)menu, name);
    }
    HWND frame = CreateWindowA("TreeFrame", "Window tree", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 110,
                               95, 1070, 860, nullptr, bar, instance, nullptr);
    if (!frame) return 1;
    MDICREATESTRUCTA design = {};
    design.szClass = "TreeDesign";
    design.szTitle = "Untitled";
    design.hOwner = instance;
    design.x = design.y = design.cx = design.cy = CW_USEDEFAULT;
    design.style = WS_MAXIMIZE;
    if (!SendMessageA(gClient, WM_MDICREATE, 0, (LPARAM)&design)) return 1;
    ShowWindow(frame, show);
    UpdateWindow(frame);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (TranslateMDISysAccel(gClient, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return (int)message.wParam;
}
