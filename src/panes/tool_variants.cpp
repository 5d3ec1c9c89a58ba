// The tool-variant list ("PopListClass"): one 53 x 53 picture
// ("PopEntryClass") per variant of the tool whose variants are listed, one
// 52-pixel line apart, in the library pane's place at the frame's side. A
// click on a picture makes its tool current again, presses the picture and
// writes the variant's defaults.
#include "panes/panes.h"

#include "elements/elements.h"
#include "model/document.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// These three describe the list as last laid out: LayOutToolVariants sets all of them, and
// afterwards the scroll position alone changes, through MoveVariantListTo. The position counts
// pixels from the top and runs from 0 to gToolVariantScrollMax, which is 0 when the entries fit.
int32_t gToolVariantScroll = 0;
int32_t gToolVariantCount = 0;
int32_t gToolVariantScrollMax = 0;

namespace {

const int kEntrySize = 53;
const int kEntryLine = 52;   // neighbours overlap by one pixel
const int16_t kUnitSystemMetric = 4;

// The variants of a run of tools: how many in English and in metric
// designs, and the folder and file stem of their pictures (the door and
// window tools have a second stem for their paint finish).
struct VariantRow {
    int16_t firstTool, lastTool;
    int16_t english, metric;
    const char* folder;
    const char* stem;
    const char* paintStem;
};

// RowOfTool takes the first match, so the tool ranges must stay disjoint. The counts have to agree
// with the tables in variant_defaults.cpp, since a number past the end of a table there sets
// nothing; tool 7706 lists ten pictures for nine side counts because its tenth opens a dialog. A
// metric count of 0 leaves the list empty in metric designs.
const VariantRow kVariantRows[] = {
    { 7000, 7000, 9, 9, "Footings", "Footing", nullptr },
    { 7001, 7001, 9, 9, "Beams", "Beam", nullptr },
    { 7002, 7002, 9, 9, "Piers", "Pier", nullptr },
    { 7050, 7054, 6, 6, "Walls", "Wall", nullptr },
    { 7056, 7057, 12, 12, "Doors", "SDoor", "PDoor" },
    { 7058, 7058, 19, 19, "Windows", "SWindow", "PWindow" },
    { 7059, 7060, 8, 0, "Stairs", "Stair", nullptr },
    { 7061, 7062, 6, 0, "Railing", "Rail", nullptr },
    { 7063, 7063, 8, 8, "Floors", "Floor", nullptr },
    { 7064, 7064, 8, 8, "Cutout", "Cutout", nullptr },
    { 7101, 7101, 3, 3, "GFI", "GFI", nullptr },
    { 7102, 7102, 2, 2, "FlrClg", "FlrClg", nullptr },
    { 7104, 7104, 2, 2, "FlrClg", "FlrClg", nullptr },
    { 7106, 7106, 3, 3, "Multiway", "Multiway", nullptr },
    { 7107, 7107, 2, 2, "Switch", "Switch", nullptr },
    { 7111, 7111, 2, 2, "HVL", "HVL", nullptr },
    { 7205, 7205, 6, 0, "StdTub", "StdTub", nullptr },
    { 7206, 7206, 6, 0, "SpaTub", "SpaTub", nullptr },
    { 7207, 7207, 3, 0, "Shower", "Shower", nullptr },
    { 7300, 7308, 5, 5, "Roofs", "Roofs", nullptr },
    { 7400, 7400, 8, 8, "Duct", "Duct", nullptr },
    { 7502, 7502, 8, 0, "Paths", "Path", nullptr },
    { 7505, 7505, 4, 4, "Fences", "Fence", nullptr },
    { 7506, 7506, 6, 0, "Gates", "Gate", nullptr },
    { 7509, 7510, 5, 5, "Slope", "Slope", nullptr },
    { 7511, 7512, 6, 6, "Topos", "Topo", nullptr },
    { 7600, 7601, 7, 7, "Decks", "Deck", nullptr },
    { 7602, 7603, 6, 0, "Railing", "Rail", nullptr },
    { 7604, 7605, 8, 0, "Stairs", "Stair", nullptr },
    { 7700, 7700, 4, 4, "Rects", "Rect", nullptr },
    { 7701, 7701, 4, 4, "Ovals", "Oval", nullptr },
    { 7702, 7702, 2, 2, "Lines", "Line", nullptr },
    { 7703, 7703, 2, 2, "Polygons", "Polygon", nullptr },
    { 7704, 7704, 2, 2, "Arcs", "Arc", nullptr },
    { 7706, 7706, 10, 10, "Multigons", "Multigon", nullptr },
    { 7707, 7707, 2, 2, "Splines", "Spline", nullptr },
};

// Both ends of a range are included. Tools in the gaps, such as 7055 or 7103, give null, which
// callers take to mean that the tool has no variants.
const VariantRow* RowOfTool(int16_t tool)
{
    for (const VariantRow& row : kVariantRows)
        if (tool >= row.firstTool && tool <= row.lastTool) return &row;
    return nullptr;
}

// With no current settings the answer is false, so the English counts apply.
bool DesignIsMetric()
{
    const DesignSettings* settings = CurrentDesignSettings();
    return settings && settings->unitSystem == kUnitSystemMetric;
}

bool IsDoorTool(int16_t tool)
{
    return tool == 7056 || tool == 7057;
}

// The record pointer sits at offset 0 of the window's extra bytes. It is null while
// CreateWindowExA is still sending its messages, after a failed allocation and once WM_NCDESTROY
// has cleared it, so callers must test it.
LibraryEntry* EntryRecord(HWND entry)
{
    return entry ? (LibraryEntry*)GetWindowLongPtrA(entry, 0) : nullptr;
}

// The window is painted before this returns, so the selection and hover globals that the painting
// reads must be set before the call.
void RepaintNow(HWND window, bool erase)
{
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | (erase ? RDW_ERASE : 0));
}

int ClientHeight(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    return client.bottom - client.top;
}

// What is drawn depends on the globals at paint time: gLibraryCommand picks the row,
// gLibrarySelection the pressed entry and gHoverButton the raised one. The entry itself supplies
// just its finish and number.
void PaintVariantEntry(HWND window, const LibraryEntry* entry, HDC dc)
{
    char path[MAX_PATH] = "";
    BuildToolVariantPicturePath(entry->Kind, entry->Position, path, sizeof path);
    if (RowOfTool(gLibraryCommand)) {
        // If the file can't be loaded, the edge below is still drawn, so the entry keeps showing
        // its pressed or hovered state.
        if (HBITMAP picture = (HBITMAP)LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0,
                                                  LR_LOADFROMFILE | LR_CREATEDIBSECTION)) {
            BlitBitmapAt(dc, picture, 1, 0);
            DeleteObject(picture);
        }
        RECT rect;
        GetClientRect(window, &rect);
        // For a 53 x 53 client area the steps give 2, 2, 51, 51, then 2, 1, 51, 49 and at last 3,
        // 2, 50, 48 (left, top, right, bottom).
        InflateRect(&rect, -2, -2);
        rect.top -= 1;
        rect.bottom -= 2;
        InflateRect(&rect, -1, -1);
        // Selection is tested first, so a pressed picture stays sunken under the mouse.
        if (entry->Position == gLibrarySelection) DrawSunkenEdge(window, dc, &rect);
        else if (window == gHoverButton) DrawRaisedEdge(window, dc, &rect);
        return;
    }
    // A tool without variants lists nothing; its picture would stand at
    // its own size with a frame when selected.
    if (path[0]) PaintDibFile(0, dc, path);
    if (entry->Position == gLibrarySelection) DrawSunkenFrame(window, dc);
}

void HoverVariantEntry(HWND window)
{
    if (!gHoverEnabled || !gPlanWindow) return;
    if (gHoverButton != window) {
        // The old highlight is cleared while gHoverButton still names its window; only then does
        // the new window take over. The repaint comes last because the raised edge is drawn for
        // the window in gHoverButton.
        ClearHoverHighlight();
        gHoverButton = window;
        GetClientRect(window, &gHoverRect);
        RepaintNow(window, false);
    }
    gHoverHeld = 0;
}

// The order matters: the tool is made current, the pressed picture moves, and then the defaults
// are written, which for doors, windows and the tenth multigon opens a dialog. The caller fetches
// the settings pointer beforehand so that it can be compared afterwards.
void ClickVariantEntry(HWND window, LibraryEntry* entry, DesignSettings* settings)
{
    gLibraryCaptionPressed = 0;
    ActivateVariantTool(gLibraryCommand);
    if (entry->Position != gLibrarySelection) {
        const int32_t old = gLibrarySelection;
        // Set before either repaint, because both entries decide from this value whether to draw
        // themselves pressed. The old number is kept to find the sibling that must be released; -1
        // means none was pressed.
        gLibrarySelection = entry->Position;
        if (old != -1) {
            for (HWND sibling = GetWindow(GetParent(window), GW_CHILD); sibling;
                 sibling = GetWindow(sibling, GW_HWNDNEXT)) {
                const LibraryEntry* other = EntryRecord(sibling);
                if (other && other->Position == old) {
                    RepaintNow(sibling, true);
                    break;
                }
            }
        }
        RepaintNow(window, false);
    }
    SelectToolVariant(entry);
    // The design may have been closed meanwhile by a dialog's choice.
    if (gCurrentDesign && gCurrentDesign->settings == settings) settings->modified = 1;
}

// The scroll box and the entries moved to the position, drawn at once.
void MoveVariantListTo(HWND list, int32_t position)
{
    // ScrollWindowEx needs the distance from the old position, so gToolVariantScroll is updated
    // last. Going from 52 to 104 gives 52 - 104 = -52, which moves the child windows up by one
    // entry. Callers pass a position already held within the range.
    SetScrollPos(list, SB_VERT, position, TRUE);
    ScrollWindowEx(list, 0, gToolVariantScroll - position, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    UpdateWindow(list);
    gToolVariantScroll = position;
}

void ScrollVariantList(HWND list, WPARAM request)
{
    int minimum = 0, maximum = 0;
    GetScrollRange(list, SB_VERT, &minimum, &maximum);
    // A range of 0 or 1 is treated as nothing to scroll.
    if (maximum <= 1) return;
    int32_t position = gToolVariantScroll;
    // A page is one entry short of the visible height, so a picture stays in view across the jump:
    // a 300-pixel list moves by 248.
    const int32_t page = ClientHeight(list) - kEntryLine;
    switch (LOWORD(request)) {
    case SB_LINEUP: position -= kEntryLine; break;
    case SB_LINEDOWN: position += kEntryLine; break;
    case SB_PAGEUP:
        if (position > minimum) position -= page;
        break;
    case SB_PAGEDOWN:
        if (position < maximum) position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The list is at most a thousand pixels long: the message's 16 bits
        // hold any position.
        position = HIWORD(request);
        break;
    default: break;
    }
    // Line and page steps may overshoot either end, so the clamp comes after the switch. Requests
    // not handled above arrive here with the position unchanged and move the list by nothing.
    if (position < minimum) position = minimum;
    if (position > maximum) position = maximum;
    MoveVariantListTo(list, position);
}

}  // namespace

int16_t ToolVariantCount(int16_t tool, bool metric)
{
    const VariantRow* row = RowOfTool(tool);
    if (!row) return 0;
    return metric ? row->metric : row->english;
}

// These commands put a library in the list's place. None of them is a tool number of kVariantRows,
// so gLibraryCommand can hold either kind without confusion.
bool IsLibraryListCommand(int16_t command)
{
    switch (command) {
    case 5246: case 5247: case 5248: case 5251: case 5328: case 5332: case 5371: case 8201:
        return true;
    default:
        return false;
    }
}

// The row comes from gLibraryCommand, not from an argument. With tool 7056, finish 2 and number 3
// the path ends in \Tools\Doors\PDoor3.TPV; finish 1 gives SDoor3.TPV. A number outside the row
// yields just the folder, and a tool without a row just the Tools folder.
void BuildToolVariantPicturePath(int16_t finish, int32_t number, char* path, size_t size)
{
    if (!path || size == 0) return;
    path[0] = '\0';
    const VariantRow* row = RowOfTool(gLibraryCommand);
    int length;
    if (!gAppDirectory) {
        length = snprintf(path, size, "\\Tools\\");
    } else if (!row) {
        // The range is checked against the English count, which is at least as large as the metric
        // one in every row, so it serves both kinds of design.
        length = snprintf(path, size, "%s\\Tools\\", gAppDirectory);
    } else if (number < 1 || number > row->english) {
        length = snprintf(path, size, "%s\\Tools\\%s\\", gAppDirectory, row->folder);
    } else {
        const char* stem = finish == 2 && row->paintStem ? row->paintStem : row->stem;
        length = snprintf(path, size, "%s\\Tools\\%s\\%s%ld.TPV", gAppDirectory, row->folder,
                          stem, (long)number);
    }
    // A path cut short would name another file.
    if (length < 0 || (size_t)length >= size) path[0] = '\0';
}

// The window owns its record, which PopEntryWndProc frees on WM_NCDESTROY. If the allocation fails
// the window is still returned; it then paints no picture, and a click on it only makes the tool
// current.
HWND CreateVariantEntry(HWND list, int position, int y, int32_t number, int16_t finish)
{
    (void)position;
    if (!list) return nullptr;
    HWND entry = CreateWindowExA(0, "PopEntryClass", "", WS_CHILD | WS_VISIBLE, -1, y, kEntrySize,
                                 kEntrySize, list, (HMENU)(INT_PTR)number,
                                 (HINSTANCE)GetWindowLongPtrA(list, GWLP_HINSTANCE), nullptr);
    if (!entry) return nullptr;
    // Zeroed memory matters here: the path pointers that are freed with the record start out null.
    LibraryEntry* record = (LibraryEntry*)calloc(1, sizeof(LibraryEntry));
    if (record) {
        record->Kind = finish;
        record->Position = number;
        SetWindowLongPtrA(entry, 0, (LONG_PTR)record);
    }
    return entry;
}

// The hover state is dropped before the windows go, so that it doesn't name a destroyed entry.
// Destroying the children also frees their records.
void ClearVariantEntries(HWND list)
{
    ClearHoverHighlight();
    gHoverButton = nullptr;
    SetRectEmpty(&gHoverRect);
    DestroyChildWindows(list);
}

// Rebuilds the list from nothing for gLibraryCommand, so the pressed picture and the scroll
// position are lost on each call, including each WM_SIZE that leads here.
void LayOutToolVariants(HWND list)
{
    if (!list) return;
    const bool metric = DesignIsMetric();
    // A visible list is hidden during the rebuild and shown again at the end without being
    // activated; one that was hidden stays hidden.
    const bool wasVisible = IsWindowVisible(list) != 0;
    if (wasVisible)
        SetWindowPos(list, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW
                         | SWP_NOZORDER);
    if (HDC dc = GetDC(list)) {
        SetWindowOrgEx(dc, 0, 0, nullptr);
        ReleaseDC(list, dc);
    }
    ClearVariantEntries(list);
    gToolVariantCount = 0;
    // Variant numbers start at 1, so -1 matches no entry and nothing is drawn pressed.
    gLibrarySelection = -1;
    int16_t finish = 1;
    const int16_t count = ToolVariantCount(gLibraryCommand, metric);
    if (IsDoorTool(gLibraryCommand)) finish = gDoorFinish;
    else if (gLibraryCommand == 7058) finish = gWindowFinish;
    // Entry 0 starts at y = -1 and entry 1 at 51, so each picture's last line is shared with the
    // next one's first.
    for (int n = 0; n < count; n++) CreateVariantEntry(list, n, -1 + kEntryLine * n, n + 1, finish);
    gToolVariantCount = count;
    // The entries end at 52 * count. Nine entries in a 300-pixel list give 468 - 300 - 1 = 167, at
    // which the last entry reaches one pixel below the list, just as the first starts one pixel
    // above it.
    int32_t maximum = count * kEntryLine - ClientHeight(list) - 1;
    if (maximum < 0) maximum = 0;
    gToolVariantScrollMax = maximum;
    SetScrollRange(list, SB_VERT, 0, maximum, FALSE);
    // The new entries were placed for an unscrolled list, so the position must return to 0 with
    // them.
    gToolVariantScroll = 0;
    SetScrollPos(list, SB_VERT, 0, TRUE);
    if (gFrameWindow) {
        if (HDC dc = GetDC(gFrameWindow)) {
            DrawLibraryCaption(dc, 0);
            ReleaseDC(gFrameWindow, dc);
        }
    }
    if (wasVisible) ShowWindow(list, SW_SHOWNA);
}

void SelectToolVariant(const LibraryEntry* entry)
{
    if (!entry || !RowOfTool(gLibraryCommand) || !CurrentDesignSettings()) return;
    ApplyToolVariantDefaults(gLibraryCommand, entry->Kind, entry->Position);
}

void ActivateVariantTool(int16_t tool)
{
    if (tool == gCurrentTool || !RowOfTool(tool)) return;
    SyncToolButtons(tool);
    // The cursor follows gCurrentTool as it stands after SyncToolButtons, so the two calls can't
    // be swapped.
    SetToolCursor(gCurrentTool);
}

void DrawSunkenFrame(HWND window, HDC dc)
{
    if (!window || !dc) return;
    RECT client;
    GetClientRect(window, &client);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_HIGHLIGHT));
    if (!pen) return;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The null brush leaves the picture inside the frame untouched; the two nested rectangles make
    // the frame two pixels thick.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    Rectangle(dc, client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
    // The old objects go back first, because GDI can't delete a pen that is still selected into a
    // device context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// Direction 0 scrolls up and any other value down, one entry per repetition. The position and its
// limit are read afresh each time, since every step changes the position.
void AutoScrollVariantList(int direction)
{
    HWND list = gToolVariantList;
    if (!list) return;
    const int32_t step = direction == 0 ? -kEntryLine : kEntryLine;
    RepeatWhileMouseHeld([list, step] {
        if (gToolVariantScrollMax <= 1) return;
        int32_t position = gToolVariantScroll + step;
        if (position < 0) position = 0;
        if (position > gToolVariantScrollMax) position = gToolVariantScrollMax;
        MoveVariantListTo(list, position);
    });
}

LRESULT CALLBACK PopListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // The picture painters keep no GDI object between paints, so
        // there is none to let go of here.
        return 0;
    case WM_SIZE:
        // While a library shows in the list's place the list stays as it
        // is: laying it out would drop the library's selection.
        if (!IsLibraryListCommand(gLibraryCommand)) LayOutToolVariants(window);
        return 0;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        break;
    case WM_MOUSEMOVE:
        // Entries handle their own mouse moves, so one arriving here means the mouse is on bare
        // list background and no picture should stay raised.
        ClearHoverHighlight();
        if (gStatusHelpId != -1) ShowStatusHelpText(-1);
        return 0;
    case WM_NCMOUSEMOVE:
        ClearHoverHighlight();
        break;
    case WM_VSCROLL:
        ScrollVariantList(window, wParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PopEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LibraryEntry* entry = EntryRecord(window);
    // Handled ahead of the settings check below, so the record is freed even when no design is
    // open.
    if (message == WM_NCDESTROY) {
        if (entry) {
            free(entry->PreviewPath);
            free(entry->MainPath);
            free(entry->InfoPath);
            free(entry);
            SetWindowLongPtrA(window, 0, 0);
        }
        if (gHoverButton == window) gHoverButton = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    DesignSettings* settings = gCurrentDesign ? gCurrentDesign->settings : nullptr;
    // Without a design an entry neither paints its picture nor reacts to the mouse.
    if (!settings) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        if (!GetUpdateRect(window, nullptr, FALSE)) break;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (dc && entry) PaintVariantEntry(window, entry, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_MOUSEMOVE:
        HoverVariantEntry(window);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A second click soon after the first comes as a double click:
        // it chooses the picture again, as a click does.
        if (!entry) {
            gLibraryCaptionPressed = 0;
            ActivateVariantTool(gLibraryCommand);
            return 0;
        }
        ClickVariantEntry(window, entry, settings);
        return 0;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
