// The plug-ins: their registrations in the program directory's "PlugIns"
// folder shown as entries of a list pane, the start of a plug-in from its
// entry, and the design's list of the data blocks that plug-ins keep.
#include "layout/layout.h"

#include "model/model.h"
#include "model/pluginblob.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Fills a list pane with a child window for each usable registration file and starts the plug-in's
// program when its entry is pressed. Sizing the list triggers a scan, which destroys the old
// entries, reads each file into a heap descriptor and hands that to a new entry window. The entry
// owns its descriptor until WM_DESTROY. Separately, the current design keeps a linked list of
// nodes keyed by registration ID, and a launch goes ahead only if one of them carries the
// descriptor's id, so that list must be filled first. The hovered entry is shared through
// gHoverButton.
int32_t gPlugInListScroll = 0;

namespace {

const char kSection[] = "Description";
// This piece and the two below bring their own leading backslash, so they are appended to a folder
// path without a separator.
const char kPlugInFolder[] = "\\PlugIns";
const char kRegistrationPattern[] = "\\*.TEG";
const char kExchangeFile[] = "\\Data.TXF";
// Bitmap 6075 of the resource module: the pane's picture on the frame.
const int kPaneBitmap = 6075;
// The longest command line a plug-in is started with.
const size_t kPlugInLineSize = 2048;
// The values of a registration, with their terminator.
const DWORD kDirectoryChars = 127;
// With the terminator counted, a display name keeps at most 126 characters.
const DWORD kNameChars = 127;
const DWORD kDescriptionChars = 511;

// The copy comes from the C heap because FreeDescriptor releases it with free. It is null when
// memory runs out, which the validity check of a registration catches.
char* CopyText(const std::string& text)
{
    return _strdup(text.c_str());
}

std::string ReadValue(const char* file, const char* key, DWORD size)
{
    std::string value(size, '\0');
    DWORD length = GetPrivateProfileStringA(kSection, key, "", &value[0], size, file);
    // The call returns the length without the terminator, and size - 1 for a value it had to cut:
    // a 200-character text read with size 127 gives 126. A missing key or file gives an empty
    // string.
    value.resize(length < size ? length : size - 1);
    return value;
}

// The name is not kept in the descriptor but read from the registration at each call, so painting
// an entry also reads the file.
std::string DisplayName(const PlugInDescriptor* descriptor)
{
    if (!descriptor || !descriptor->registrationPath) return std::string();
    return ReadValue(descriptor->registrationPath, "DisplayName", kNameChars);
}

// A name inside the plug-in folder: no climbing out with "..", no drive
// or stream (':'), no quotes that would end the program's path early, no
// start at a root.
bool StaysInFolder(const std::string& name)
{
    // An empty name fails as well, so a registration without a "PlugIn" value ends up with no
    // program path and gets no entry.
    if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
    return name.find("..") == std::string::npos && name.find(':') == std::string::npos
        && name.find('"') == std::string::npos;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // The failure value has every bit set, the directory bit included, so it must be ruled out
    // before that bit is tested.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Accepts a half-filled descriptor: calloc left the unset paths null, and free ignores null.
void FreeDescriptor(PlugInDescriptor* descriptor)
{
    if (!descriptor) return;
    free(descriptor->registrationPath);
    free(descriptor->iconPath);
    free(descriptor->programPath);
    free(descriptor->folderPath);
    free(descriptor);
}

PlugInDescriptor* DescriptorOf(HWND entry)
{
    // The window class must reserve room for a pointer at offset 0. The slot is null while the
    // window is being created and again after WM_DESTROY, so callers must allow for null.
    return (PlugInDescriptor*)GetWindowLongPtrA(entry, 0);
}

// The rectangle of an entry's raised and sunken edges.
RECT EdgeRect(HWND entry)
{
    RECT r;
    GetClientRect(entry, &r);
    // A client area of 100 by 80 gives the edges 3, 2, 96, 74.
    return RECT{ r.left + 3, r.top + 2, r.right - 4, r.bottom - 6 };
}

void DestroyEntries(HWND list)
{
    HWND child = GetWindow(list, GW_CHILD);
    while (child) {
        // The sibling is fetched first, since a destroyed window can no longer be asked for it.
        // Each destruction also frees that entry's descriptor through its WM_DESTROY.
        HWND next = GetWindow(child, GW_HWNDNEXT);
        DestroyWindow(child);
        child = next;
    }
}

bool gScanning = false;

// Starts the program with the arguments after its quoted path, from the
// program directory, which must hold it.
bool StartPlugInProgram(const char* program, const std::string& arguments)
{
    if (!gAppDirectory || !program) return false;
    const size_t folderLength = strlen(gAppDirectory);
    // Case is ignored, as in Windows paths. The test for a backslash right after the prefix keeps
    // "C:\App2\x.exe" from counting as inside "C:\App".
    if (_strnicmp(program, gAppDirectory, folderLength) != 0 || program[folderLength] != '\\')
        return false;
    // Only the part after the program directory is passed on, still with its leading backslash:
    // "\PlugIns\X\x.exe" for a program under "C:\App".
    return LaunchProgram(gAppDirectory, program + folderLength, arguments.c_str(),
                         kPlugInLineSize) != 0;
}

void TellStartFailed(const PlugInDescriptor* descriptor)
{
    const std::string name = DisplayName(descriptor);
    const std::string text = "An error was detected while opening the Plug-In:  " + name
        + "\n\nPlease make sure this Plug-In was properly installed and enough memory is "
          "available.";
    const std::string caption = name + " Cannot Open";
    ShowMessageBox(text.c_str(), caption.c_str(), MB_OK);
}

void PaintEntry(HWND entry)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(entry, &paint);
    if (!dc) return;
    PlugInDescriptor* descriptor = DescriptorOf(entry);
    RECT client;
    GetClientRect(entry, &client);
    RECT r = { client.left + 3, client.top + 2, client.right - 3, client.bottom - 5 };
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // The icon is loaded from its file at each paint and destroyed right after drawing, so no
    // handle outlives the paint. If it cannot be loaded, neither the name nor the etched line is
    // drawn, but the hover edge still is.
    HICON icon = descriptor && descriptor->iconPath
        ? (HICON)LoadImageA(nullptr, descriptor->iconPath, IMAGE_ICON, 0, 0,
                            LR_LOADFROMFILE | LR_DEFAULTSIZE)
        : nullptr;
    if (icon) {
        // Half of a 32-pixel icon is taken off the centre: with r from 3 to 97 it starts at 50 -
        // 16 = 34.
        DrawIcon(dc, (r.left + r.right) / 2 - 16, 6, icon);
        DestroyIcon(icon);
        const std::string name = DisplayName(descriptor);
        if (!name.empty()) {
            // With r.top at 2 the text starts at 40, two pixels below a 32-pixel icon drawn from 6
            // to 38.
            RECT text = { r.left, r.top + 38, r.right, r.bottom };
            // DT_NOPREFIX keeps an ampersand in a name from turning into an underline.
            DrawTextA(dc, name.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
        }
        RECT etch = { r.left + 3, r.top, r.right - 5, r.bottom - 2 };
        DrawEntryEtch(entry, dc, &etch);
    }
    if (gHoverButton == entry) {
        RECT edge = EdgeRect(entry);
        DrawRaisedEdge(entry, dc, &edge);
    }
    EndPaint(entry, &paint);
}

void HoverEntry(HWND entry)
{
    // Mouse moves keep coming while the pointer rests on an entry; the last test stops each of
    // them from repainting it.
    if (!gHoverEnabled || !gPlanWindow || gHoverButton == entry) return;
    // The old highlight must go before gHoverButton is overwritten, as that is the record of which
    // window carries it.
    if (gHoverButton) ClearHoverHighlight();
    gHoverButton = entry;
    GetClientRect(entry, &gHoverRect);
    // The raised edge is drawn by PaintEntry, which compares gHoverButton with its window, so the
    // redraw has to follow the assignment.
    RedrawWindow(entry, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void ScrollList(HWND list, WPARAM wParam)
{
    int low = 0, high = 0;
    GetScrollRange(list, SB_VERT, &low, &high);
    if (high <= 1) return;
    RECT client;
    GetClientRect(list, &client);
    // A page is one entry short of the visible height, so an entry stays in view as a landmark.
    const int page = client.bottom - kPlugInEntryPitch;
    int position = GetScrollPos(list, SB_VERT);
    const int old = position;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: position -= kPlugInEntryPitch; break;
    case SB_LINEDOWN: position += kPlugInEntryPitch; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = (short)HIWORD(wParam); break;
    default: return;
    }
    // Clamping comes before the comparison with the old position, so a step past either end
    // returns without scrolling.
    if (position < low) position = low;
    if (position > high) position = high;
    if (position == old) return;
    SetScrollPos(list, SB_VERT, position, TRUE);
    // Moving from 0 to 50 shifts the contents by -50, that is, upwards. With null rectangles the
    // child windows move along, so the entries need no repositioning.
    ScrollWindow(list, 0, old - position, nullptr, nullptr);
    UpdateWindow(list);
    gPlugInListScroll = position;
}

}  // namespace

// ---- the plug-in data list -------------------------------------------------------------

void AddPlugInBlobNode(const char* registrationFile)
{
    if (!gCurrentDesign || !registrationFile) return;
    PlugInBlob* node = (PlugInBlob*)calloc(1, sizeof(PlugInBlob));
    if (!node) return;
    // A registration without an ID still gets a node, with key 0.
    node->key = (int32_t)GetPrivateProfileIntA(kSection, "ID", 0, registrationFile);
    PlugInBlob* last = gCurrentDesign->plugInData;
    while (last && last->next) last = last->next;
    // Nodes are appended at the tail, so the list keeps the order in which they were added.
    node->prev = last;
    if (last) last->next = node;
    else gCurrentDesign->plugInData = node;
}

void ScanPlugInBlobKeys()
{
    // A list that already has nodes is left alone, so repeated calls do not double the keys.
    if (!gCurrentDesign || gCurrentDesign->plugInData || !gAppDirectory) return;
    const std::string folder = std::string(gAppDirectory) + kPlugInFolder;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + kRegistrationPattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        AddPlugInBlobNode((folder + "\\" + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

void FreePlugInBlobs()
{
    if (!gCurrentDesign) return;
    PlugInBlob* node = gCurrentDesign->plugInData;
    while (node) {
        PlugInBlob* next = node->next;
        free(node->data);
        free(node);
        node = next;
    }
    // A list left pointing at freed nodes would be walked again.
    gCurrentDesign->plugInData = nullptr;
}

// ---- the list pane ---------------------------------------------------------------------

void ScanPlugInRegistrations(HWND list)
{
    if (!gAppDirectory || !list || gScanning) return;
    // Hiding the list and changing its scroll range size it again: the
    // scan that caused it is the one that counts.
    gScanning = true;
    DestroyEntries(list);
    // The list stays hidden while its entries are rebuilt and is shown again, without activation,
    // at the end.
    SetWindowPos(list, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE
                     | SWP_NOREDRAW);
    if (HDC dc = GetDC(list)) {
        SetWindowOrgEx(dc, 0, 0, nullptr);
        ReleaseDC(list, dc);
    }
    const std::string folder = std::string(gAppDirectory) + kPlugInFolder;
    int32_t count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + kRegistrationPattern).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        // Entries start at -1 and follow at the fixed pitch. The count takes in each file found,
        // even one that yields no entry, so the slots and the scroll range agree.
        int y = -1;
        do {
            count++;
            ReadPlugInRegistration(list, (folder + "\\" + found.cFileName).c_str(), y, count);
            y += kPlugInEntryPitch;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RECT client;
    GetClientRect(list, &client);
    // The range ends where the last slot meets the bottom of the pane. With a pitch of 80, ten
    // files and a height of 300 it is 800 - 300 - 1 = 499, and the last slot's end at 799 then
    // lands on 300.
    int high = count * kPlugInEntryPitch - client.bottom - 1;
    if (high < 0) high = 0;
    SetScrollRange(list, SB_VERT, 0, high, FALSE);
    SetScrollPos(list, SB_VERT, 0, TRUE);
    gPlugInListScroll = 0;
    if (gFrameWindow) {
        if (HDC frame = GetDC(gFrameWindow)) {
            DrawPlugInPaneBitmap(frame);
            ReleaseDC(gFrameWindow, frame);
        }
    }
    ShowWindow(list, SW_SHOWNA);
    // Nothing returns between setting and clearing this flag; an early return added there would
    // block every later scan.
    gScanning = false;
}

HWND ReadPlugInRegistration(HWND list, const char* path, int y, int32_t index)
{
    if (!list || !path || !gAppDirectory) return nullptr;
    // The descriptor belongs to this function until the entry window exists, so each failure path
    // after this must free it.
    PlugInDescriptor* descriptor = (PlugInDescriptor*)calloc(1, sizeof(PlugInDescriptor));
    if (!descriptor) return nullptr;
    descriptor->registrationPath = _strdup(path);
    const std::string directory = ReadValue(path, "Directory", kDirectoryChars);
    if (!directory.empty() && StaysInFolder(directory)) {
        const std::string folder = std::string(gAppDirectory) + kPlugInFolder + "\\" + directory;
        descriptor->folderPath = CopyText(folder);
        if (IsFolder(folder)) {
            const std::string image = ReadValue(path, "Image", MAX_PATH);
            const std::string program = ReadValue(path, "PlugIn", MAX_PATH);
            if (!image.empty()) descriptor->iconPath = CopyText(folder + "\\" + image);
            if (StaysInFolder(program)) descriptor->programPath = CopyText(folder + "\\" + program);
        }
    }
    descriptor->developerId = (int32_t)GetPrivateProfileIntA(kSection, "DeveloperID", 0, path);
    descriptor->id = (int32_t)GetPrivateProfileIntA(kSection, "ID", 0, path);
    descriptor->type = (int16_t)GetPrivateProfileIntA(kSection, "Type", 0, path);
    descriptor->index = index;
    // A folder that does not exist leaves the icon and program paths null, and missing numbers
    // read as 0, so this one test rejects incomplete registrations of either kind.
    const bool valid = descriptor->registrationPath && descriptor->iconPath
        && descriptor->programPath && descriptor->folderPath && descriptor->id > 0
        && descriptor->type > 0;
    if (!valid) {
        FreeDescriptor(descriptor);
        return nullptr;
    }
    HWND entry = CreateWindowExA(0, "PlugInEntryClass", "", WS_CHILD | WS_VISIBLE, -1, y,
                                 kPlugInEntryWidth, kPlugInEntryHeight, list,
                                 (HMENU)(INT_PTR)index, GetModuleHandleA(nullptr), nullptr);
    if (!entry) {
        FreeDescriptor(descriptor);
        return nullptr;
    }
    // From here on the entry owns the descriptor, and destroying the window frees it.
    SetWindowLongPtrA(entry, 0, (LONG_PTR)descriptor);
    const std::string description = ReadValue(path, "DisplayDescription", kDescriptionChars);
    if (!description.empty()) AddWindowToolTip(list, entry, description.c_str(), true);
    return entry;
}

void LaunchPlugIn(PlugInDescriptor* descriptor, HWND entry)
{
    DesignDocument* design = gCurrentDesign;
    if (!descriptor || !design || !design->settings) return;
    // The press is shown before the start: a sunken edge is held until the mouse buttons are up,
    // then the raised edge returns. A null entry skips this and goes straight to the launch
    // checks.
    if (entry) {
        RECT edge = EdgeRect(entry);
        RedrawWindow(entry, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        if (HDC dc = GetDC(entry)) {
            DrawSunkenEdge(entry, dc, &edge);
            ReleaseDC(entry, dc);
        }
        while (MouseButtonsDown()) Sleep(10);
        RedrawWindow(entry, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        if (HDC dc = GetDC(entry)) {
            DrawRaisedEdge(entry, dc, &edge);
            ReleaseDC(entry, dc);
        }
    }
    bool kept = false;
    for (PlugInBlob* node = design->plugInData; node; node = node->next)
        if (node->key == descriptor->id) kept = true;
    // Without a node for this id in the design the launch ends here silently; the message box is
    // only for a start that was tried and failed.
    if (!kept || descriptor->developerId == kPlugInShowOnlyDeveloper) return;
    if (!descriptor->folderPath || !descriptor->programPath) return;
    // Plug-ins of this family take their command line raw: the exchange
    // file follows the program's path as it is.
    const std::string arguments = std::string(descriptor->folderPath) + kExchangeFile;
    if (!StartPlugInProgram(descriptor->programPath, arguments)) TellStartFailed(descriptor);
}

void DrawPlugInPaneBitmap(HDC frameDC)
{
    if (!frameDC || !gFrameWindow || !CurrentDesignSettings()) return;
    HINSTANCE instance = gResourceInstance ? gResourceInstance : GetModuleHandleA(nullptr);
    HBITMAP bitmap = (HBITMAP)LoadImageA(instance, MAKEINTRESOURCEA(kPaneBitmap), IMAGE_BITMAP, 0,
                                         0, LR_LOADMAP3DCOLORS);
    if (!bitmap) return;
    RECT client;
    GetClientRect(gFrameWindow, &client);
    int w = GetSystemMetrics(SM_CXVSCROLL);
    if (w <= 0) w = 15;
    // With a client width of 800 and a 17-pixel scroll bar, x is 800 - 9 - 53 = 738. A client
    // height of 600 gives y as 277 + 29 = 306.
    const int x = client.right - (w + 1) / 2 - 53;
    const int y = client.top + (client.bottom - client.top - 45) / 2 + 29;
    BlitBitmapAt(frameDC, bitmap, x, y);
    DeleteObject(bitmap);
}

void DrawEntryEtch(HWND, HDC dc, const RECT* rect)
{
    if (!dc || !rect) return;
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(dc, light);
    MoveToEx(dc, rect->left + 1, rect->bottom - 1, nullptr);
    // LineTo leaves out its end point, so right + 1 makes the line reach the right edge itself.
    LineTo(dc, rect->right + 1, rect->bottom - 1);
    SelectObject(dc, shadow);
    MoveToEx(dc, rect->left + 1, rect->bottom, nullptr);
    LineTo(dc, rect->right + 1, rect->bottom);
    // The original pen goes back first, because a pen must not be deleted while selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(shadow);
}

void DrawEntryHighlight(HWND window, HDC dc)
{
    if (!window || !dc) return;
    RECT r;
    GetClientRect(window, &r);
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    FrameRect(dc, &r, brush);
    // The second frame, one pixel further in, makes the border two pixels thick. The brush belongs
    // to the system and is not deleted.
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, brush);
}

LRESULT CALLBACK PlugInListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        FreeDibPalette();
        return 0;
    case WM_SIZE:
        ScanPlugInRegistrations(window);
        return 0;
    case WM_VSCROLL:
        ScrollList(window, wParam);
        return 0;
    case WM_MOUSEMOVE:
        // A move reported to the list itself means the pointer is on no entry, so the highlight is
        // dropped.
        ClearHoverHighlight();
        if (gTrackedPoint[0] != kNoTrackedPoint) ShowStatusHelpText(-1);
        return 0;
    case WM_NCMOUSEMOVE:
        ClearHoverHighlight();
        // Unlike the client-area move, this one goes on to the default procedure, which handles
        // the scroll bar and the other non-client parts.
        break;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PlugInEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        if (HDC dc = GetDC(window)) {
            // The negative height asks for a character height of 11 units. Font, text mode and
            // colour last beyond ReleaseDC only if the window class gives each entry its own
            // device context, and painting relies on that.
            HFONT font = CreateFontA(-11, 0, 0, 0, 100, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 52, "Arial");
            if (font) SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            ReleaseDC(window, dc);
        }
        return 0;
    }
    if (message == WM_DESTROY) {
        // The descriptor and the font go with the entry, design or not.
        RemoveWindowToolTip(GetParent(window), window);
        if (HDC dc = GetDC(window)) {
            // Selecting a stock font hands back the one chosen at creation, which can then be
            // deleted. If that creation failed, the stock font itself may come back, hence the
            // comparison.
            HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
            if (font && font != GetStockObject(SYSTEM_FONT)) DeleteObject(font);
            ReleaseDC(window, dc);
        }
        FreeDescriptor(DescriptorOf(window));
        // Messages can still arrive after WM_DESTROY, so the slot must not keep pointing at freed
        // memory.
        SetWindowLongPtrA(window, 0, 0);
        // Otherwise the next hover would try to clear the highlight of a window that is gone.
        if (gHoverButton == window) gHoverButton = nullptr;
        return 0;
    }
    // Creation and destruction are handled above this test, so entries are set up and released
    // even without a design. The branches below it, such as the press that writes to the settings,
    // need one.
    if (!CurrentDesignSettings()) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        HoverEntry(window);
        return 0;
    case WM_LBUTTONDOWN:
        LaunchPlugIn(DescriptorOf(window), window);
        gCurrentDesign->settings->modified = 1;
        return 0;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    case WM_PAINT:
        PaintEntry(window);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
