// The library pane ("SymbarClass"): one content library at a time as a
// column of 53 x 53 entries ("SymEntryClass") that overlap by their border,
// one line of 52 pixels each. This file fills the built-in libraries
// (colours, textures, plants, mouldings, the colour ramp), keeps each
// library's scroll position and selection, scrolls, and paints and handles
// the entries; the file-based libraries are listed in library_listings.cpp.
#include "panes/panes.h"

#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/document.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <cstring>

// Picks how the pane is filled and how its entries are painted and answer the mouse. It has to
// move together with gLibraryCommand, by which the caption menu goes; templates and 8201 are such
// a pair.
int16_t gLibraryMode = kPaneTemplates;
int16_t gLibraryCommand = 8201;
// A position in the list, counted from 1, not an item number; -1 when nothing is selected.
int32_t gLibrarySelection = -1;
// In pixels, from 0 to gLibraryScrollMax.
int32_t gLibraryScroll = 0;
// The item whose name the status bar shows, so that further moves over it do no work; -1 for none.
int32_t gHoveredLibraryItem = -1;

// Index into the design's palette of the first of the 12 colours shown.
int32_t gColourSetFirst = 0;
// Set together with the count from the texture menu's table. With the custom textures shown it
// holds that menu item's value, 1, and the count is left as it was.
int32_t gTextureFirst = 850;
int32_t gTextureCount = 66;
int32_t gObjectCategory = 1;
// First number and length of the plant category; the menu, ShowPlantInLibrary and FindPlantByName
// set both together.
int32_t gPlantFirst = 7000;
int32_t gPlantCount = 461;
int32_t gMouldingFirst = 100;
int32_t gMouldingCount = 5;
// Counts lines rather than entries: the empty line in a long plant list is included.
int32_t gLibraryEntryCount = 0;
int32_t gLibraryScrollMax = 0;

namespace {

// Remembered per library mode (index = mode; objects and templates share
// the objects' slot; mode 6 remembers nothing).
int32_t gModeScrollMemory[11] = {};
// Every slot is written out because a shorter list would leave the rest at 0 instead of -1, the
// mark for no selection.
int32_t gModeSelectionMemory[11] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };

const int kEntrySize = 53;
// Line n has its top at (n - 1) * 52 - 1, so the first three are at -1, 51 and 103.
const int kEntryShown = 52;   // entries overlap by their one-pixel border
// The plant list leaves one empty line after this many of its numbers.
const int32_t kPlantGapAfter = 628;

const int kCmdTextureDoubleClick = 5372;

// Gives -1 for a mode without a slot; lookups then answer no selection and scroll 0, and stores
// are dropped.
int MemorySlot(int16_t mode)
{
    if (mode == kPaneTemplates) return kPaneObjects;
    if (mode < 1 || mode > 10 || mode == kPaneEmpty) return -1;
    return mode;
}

// Gives 0 while there is no pane, because the rectangle starts out zeroed.
int PaneClientHeight()
{
    RECT client = {};
    if (gLibraryPane) GetClientRect(gLibraryPane, &client);
    return client.bottom - client.top;
}

// Whether the plant passes one PlantFinder mask of `bits` value bits: the
// bit of its value is set, or no bit of the mask's field is.
bool PassesMask(int32_t mask, int32_t value, int bits)
{
    // With 4 bits, value 3 tests bit 0x4: mask 0x4 passes it and mask 0x3 does not. A value
    // outside 1 to bits can pass only through the next line.
    if (value >= 1 && value <= bits && (mask & (1 << (value - 1)))) return true;
    return (mask & ((1 << bits) - 1)) == 0;
}

// A plant passes if it has at least one of the wanted zones, or if none of the ten zone bits is
// set.
bool PassesZones(int32_t mask, const PlantInfo* info)
{
    for (int n = 0; n < 10; n++)
        if ((mask & (1 << n)) && info->Zone[n] == 1) return true;
    return (mask & 0x3FF) == 0;
}

// The PlantFinder filter of the design's settings; a plant whose
// description cannot be read is shown.
bool PlantPassesFinder(const DesignSettings* settings, int32_t number)
{
    const int32_t* masks = settings->plantFinderFilters;
    bool narrowed = false;
    // Five masks all at 0xFFFF ask for nothing, and then no plant description has to be read.
    for (int i = 0; i < 5; i++)
        if (masks[i] != 0xFFFF) narrowed = true;
    if (!narrowed || !settings->libraryCategory) return true;
    PlantInfo* info = NewPlantInfo(number);
    if (!info) return true;
    // All five tests have to pass. The result is kept in a variable because the description is
    // freed before returning.
    const bool passes = PassesZones(masks[kFinderZones], info)
                        && PassesMask(masks[kFinderSunlight], info->SunLight, 4)
                        && PassesMask(masks[kFinderWater], info->Water, 4)
                        && PassesMask(masks[kFinderPropagation], info->Propagation, 4)
                        && PassesMask(masks[kFinderSoil], info->SoilType, 8);
    FreePlantInfo(info);
    return passes;
}

// The cursor belongs to the window class, so this changes it for all entries at once. That works
// because the pane shows one library at a time.
void SetEntryCursor(HWND entry, int16_t kind)
{
    const bool material = kind == kEntryColour || kind == kEntryTexture || kind == kEntryMoulding;
    HCURSOR cursor = ProgramCursorHandle(material ? kCursorFinger3D : kCursorFingerDrag);
    if (cursor) SetClassLongPtrA(entry, GCLP_HCURSOR, (LONG_PTR)cursor);
}

// Gives null for a missing or empty path, so a null path in an entry means there is no file. The
// copy comes from malloc and is freed when the entry's window goes.
char* CopyEntryPath(const char* path)
{
    if (!path || !path[0]) return nullptr;
    const size_t length = strlen(path);
    char* copy = (char*)malloc(length + 10);
    if (copy) memcpy(copy, path, length + 1);
    return copy;
}

// The scroll position the entries being made are placed for.
int32_t gEntryOffset = 0;

// Every entry at its line's place for the scroll position. The entries
// keep their line's top in their user data: a long list runs past the
// window coordinates the system keeps, so its entries are placed for the
// part in view rather than moved by a scroll.
void PlaceLibraryEntries(int32_t position)
{
    for (HWND child = GetWindow(gLibraryPane, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // The stored top is the one for scroll position 0. The third entry holds 103, so at
        // position 52 it is placed at 51.
        const int y = (int)GetWindowLongPtrA(child, GWLP_USERDATA);
        SetWindowPos(child, nullptr, -1, y - position, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// An entry's position is also its child window id, so the system finds the window. The mark -1 for
// no selection gives null.
HWND EntryAtPosition(int32_t position)
{
    return gLibraryPane && position > 0 ? GetDlgItem(gLibraryPane, position) : nullptr;
}

}  // namespace

// ---- per-mode memory and the list's scroll range ---------------------------------

int32_t RememberedLibrarySelection(int16_t mode)
{
    const int slot = MemorySlot(mode);
    return slot < 0 ? -1 : gModeSelectionMemory[slot];
}

int32_t RememberedLibraryScroll(int16_t mode)
{
    const int slot = MemorySlot(mode);
    return slot < 0 ? 0 : gModeScrollMemory[slot];
}

void RememberLibrarySelection(int16_t mode, int32_t position)
{
    const int slot = MemorySlot(mode);
    if (slot >= 0) gModeSelectionMemory[slot] = position;
}

void RememberLibraryScroll(int16_t mode, int32_t position)
{
    const int slot = MemorySlot(mode);
    if (slot >= 0) gModeScrollMemory[slot] = position;
}

// Puts the memory of all modes back to its start values.
void ForgetLibraryMemory()
{
    for (int i = 0; i < 11; i++) {
        gModeScrollMemory[i] = 0;
        gModeSelectionMemory[i] = -1;
    }
}

// The height of all lines less the pane's height. With 66 lines and a pane of 500 pixels it is 66
// * 52 - 500 - 1 = 2931; with 5 lines it would be negative and becomes 0.
int32_t LibraryScrollLimit(int32_t count)
{
    const int32_t limit = count * kEntryShown - PaneClientHeight() - 1;
    return limit < 1 ? 0 : limit;
}

// First half of a refill: hides the pane, destroys the old entries and sets the scroll position
// for which the new ones are placed. FinishLibraryRefill must follow and needs the visibility
// reported here.
void HideLibraryPaneForRefill(bool* wasVisible, int32_t position)
{
    gEntryOffset = position;
    *wasVisible = IsWindowVisible(gLibraryPane) != 0;
    if (*wasVisible)
        SetWindowPos(gLibraryPane, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE
                         | SWP_NOZORDER);
    HDC dc = GetDC(gLibraryPane);
    if (dc) {
        SetWindowOrgEx(dc, 0, 0, nullptr);
        ReleaseDC(gLibraryPane, dc);
    }
    // The entries' own window procedure frees their records as they are destroyed.
    DestroyChildWindows(gLibraryPane);
}

// Second half of a refill: works out the scroll range for the new count, brings the position into
// it, and shows the pane again if it was visible before.
void FinishLibraryRefill(int32_t count, int32_t position, bool wasVisible)
{
    gLibraryEntryCount = count;
    gLibraryScrollMax = LibraryScrollLimit(count);
    SetScrollRange(gLibraryPane, SB_VERT, 0, gLibraryScrollMax, FALSE);
    // A remembered position can lie past the end when the list has become shorter or the pane
    // taller.
    if (position > gLibraryScrollMax) position = gLibraryScrollMax;
    if (position < 0) position = 0;
    // The entries were created for the requested position, so they are moved only if the limits
    // changed it.
    if (position != gEntryOffset) PlaceLibraryEntries(position);
    gEntryOffset = 0;
    gLibraryScroll = position;
    SetScrollPos(gLibraryPane, SB_VERT, position, TRUE);
    InvalidateRect(gLibraryPane, nullptr, TRUE);
    if (gFrameWindow) {
        HDC dc = GetDC(gFrameWindow);
        if (dc) {
            DrawLibraryCaption(dc, 0);
            ReleaseDC(gFrameWindow, dc);
        }
    }
    if (wasVisible) ShowWindow(gLibraryPane, SW_SHOWNA);
}

void DestroyChildWindows(HWND window)
{
    if (!window) return;
    // The first child is asked for anew each time, since a destroyed window cannot lead to the
    // next one. Stopping at a failure prevents an endless loop on the same child.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(window, GW_CHILD))
        if (!DestroyWindow(child)) break;
}

// ---- entries -------------------------------------------------------------------------

HWND CreateLibraryEntryWindow(HWND parent, int y, int32_t position)
{
    if (!parent) return nullptr;
    // The position is passed as the child id for EntryAtPosition. With x at -1 the left border
    // lies outside the pane.
    HWND window = CreateWindowExA(0, "SymEntryClass", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                  -1, y - gEntryOffset, kEntrySize, kEntrySize, parent,
                                  (HMENU)(INT_PTR)position,
                                  (HINSTANCE)GetWindowLongPtrA(parent, GWLP_HINSTANCE), nullptr);
    // The unscrolled top is kept, not the place on screen, so later scrolling can work out each
    // place afresh.
    if (window) SetWindowLongPtrA(window, GWLP_USERDATA, y);
    return window;
}

// Gives the window its record, which the window then owns and frees in WM_NCDESTROY. On null the
// window stays without one, and its messages get default handling.
LibraryEntry* AttachLibraryEntry(HWND window, int16_t kind, int32_t position)
{
    SetEntryCursor(window, kind);
    // Zeroed memory leaves the paths null, so freeing them later is harmless for entries that
    // never get any.
    LibraryEntry* entry = (LibraryEntry*)calloc(1, sizeof(LibraryEntry));
    if (!entry) return nullptr;
    entry->Kind = kind;
    entry->Position = position;
    SetWindowLongPtrA(window, 0, (LONG_PTR)entry);
    return entry;
}

// The entry gets its own copies, so the caller keeps its strings. Meant for a fresh entry, as
// paths already set are not freed here.
void SetLibraryEntryPaths(LibraryEntry* entry, const char* preview, const char* main,
                          const char* info)
{
    entry->PreviewPath = CopyEntryPath(preview);
    entry->MainPath = CopyEntryPath(main);
    entry->InfoPath = CopyEntryPath(info);
}

// Returns null both when the window cannot be made and when the PlantFinder filters the plant out;
// the plant list then gives it no line.
HWND CreateBuiltInEntry(HWND parent, int32_t item, int y, int32_t position, int16_t kind)
{
    if (kind == kEntryPlant && gCurrentDesign) {
        if (!gCurrentDesign->settings) return nullptr;
        if (!PlantPassesFinder(gCurrentDesign->settings, item)) return nullptr;
    }
    HWND window = CreateLibraryEntryWindow(parent, y, position);
    if (!window) return nullptr;
    LibraryEntry* entry = AttachLibraryEntry(window, kind, position);
    if (entry) {
        // A colour keeps its index in ColourIndex and the other kinds their number. For the ramp
        // the colour is later worked out from the position instead.
        if (kind == kEntryColour) entry->ColourIndex = item;
        else entry->Number = item;
    }
    return window;
}

// Stands in for a refill in the empty mode, so the entries already in the pane stay.
void EmptyLibraryHook()
{
}

// ---- the built-in libraries -----------------------------------------------------------

void RefillLibraryPane()
{
    if (!gLibraryPane) return;
    int32_t scroll = 0;
    switch (gLibraryMode) {
    case kPaneColours:
    case kPaneTextures:
    case kPanePlants:
    case kPaneTextures2:
    case kPaneColourRamp: scroll = RememberedLibraryScroll(gLibraryMode); break;
    case kPaneMouldings:
        // Showing the mouldings sends four other libraries back to their top; their selections are
        // kept.
        for (int16_t mode : { kPaneColours, kPaneTextures, kPanePlants, kPaneColourRamp })
            RememberLibraryScroll(mode, 0);
        scroll = RememberedLibraryScroll(gLibraryMode);
        break;
    default: break;
    }
    bool wasVisible = false;
    HideLibraryPaneForRefill(&wasVisible, scroll);
    // The first entry starts at -1, so its top border falls outside the pane like the left ones.
    int y = -1;
    // The position numbers the entries from 1, while the count also includes an empty line; the
    // two part only in the plant list.
    int32_t position = 1, count = 0;
    auto list = [&](int32_t first, int32_t n, int16_t kind) {
        for (int32_t i = 0; i < n; i++, y += kEntryShown, position++, count++)
            CreateBuiltInEntry(gLibraryPane, first + i, y, position, kind);
    };
    switch (gLibraryMode) {
    case kPaneTextures: list(gTextureFirst, gTextureCount, kEntryTexture); break;
    case kPaneTextures2: break;   // its range is always empty
    case kPaneColours: list(gColourSetFirst, 12, kEntryColour); break;
    case kPaneColourRamp: list(1, 45, kEntryColour); break;
    case kPaneMouldings: list(gMouldingFirst, gMouldingCount, kEntryMoulding); break;
    case kPanePlants: {
        // Filtering can read a description for every plant, hence the wait cursor.
        HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        for (int32_t i = 0; i < gPlantCount; i++) {
            // A plant that is filtered out takes neither a line nor a position, so the remaining
            // ones close up.
            if (CreateBuiltInEntry(gLibraryPane, gPlantFirst + i, y, position, kEntryPlant)) {
                y += kEntryShown;
                position++;
                count++;
            }
            // The gap goes by the plant's place in its number range, not by the entries shown. Of
            // the categories only the shrubs, with 682, are long enough: the empty line follows
            // 5627, and unfiltered they make 683 lines with 682 positions.
            if (i + 1 == kPlantGapAfter) {
                y += kEntryShown;
                count++;
            }
        }
        SetCursor(previous);
        break;
    }
    default: break;
    }
    FinishLibraryRefill(count, scroll, wasVisible);
}

// The entry point that suits every mode. WM_SIZE uses it too, because the scroll limit depends on
// the pane's height.
void RefillLibraryPaneForMode()
{
    switch (gLibraryMode) {
    case kPaneObjects: ListLibraryObjects(); break;
    case kPaneCustomTextures: ListCustomTextures(); break;
    case kPaneTemplates: ListLayoutTemplates(); break;
    case kPaneEmpty: EmptyLibraryHook(); break;
    default: RefillLibraryPane(); break;
    }
}

// ---- plants shown from elsewhere ---------------------------------------------------------

const PlantCategory kPlantCategories[12] = {
    { 7000, 461, 0x1 },    { 5000, 682, 0x2 },  { 10000, 56, 0x4 },  { 9000, 86, 0x8 },
    { 8000, 83, 0x10 },    { 6000, 214, 0x20 }, { 12000, 505, 0x40 }, { 4050, 17, 0x80 },
    { 3700, 34, 0x100 },   { 11000, 99, 0x200 }, { 4000, 35, 0x400 }, { 13000, 23, 0x800 },
};

namespace {

void ShowPaneInsteadOfVariants()
{
    // Callers have already made sure that the pane exists. It is raised before the list goes, so
    // one of the two is visible throughout.
    if (!gToolVariantList || !IsWindowVisible(gToolVariantList)) return;
    ShowWindow(gLibraryPane, SW_SHOWNA);
    SetWindowPos(gLibraryPane, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(gToolVariantList, SW_HIDE);
}

}  // namespace

// Switches the pane to the category of a plant in the design and selects its entry. A number
// outside all categories leaves the category and the remembered selection alone, and the plant
// library is shown all the same.
void ShowPlantInLibrary(DesignObject* plant)
{
    if (!plant || !plant->firstSegment) return;
    const int32_t number = plant->firstSegment->materialA;
    for (const PlantCategory& category : kPlantCategories) {
        if (number < category.first || number >= category.first + category.count) continue;
        gPlantFirst = category.first;
        gPlantCount = category.count;
        // Positions count from 1, so plant 7004 of the range from 7000 gets 5.
        RememberLibrarySelection(kPanePlants, number - category.first + 1);
        break;
    }
    if (!gLibraryPane) return;
    gLibraryMode = kPanePlants;
    gLibrarySelection = RememberedLibrarySelection(kPanePlants);
    // The caption menu goes by the command, so it is set along with the mode.
    gLibraryCommand = 5251;
    // Scrolls just far enough to bring the entry to the lower edge. Position 100 in a pane of 500
    // pixels gives 100 * 52 - 500 - 1 = 4699; near the top the result is negative and becomes 0.
    const int32_t bottom = gLibrarySelection * kEntryShown - PaneClientHeight() - 1;
    RememberLibraryScroll(kPanePlants, bottom < 0 ? 0 : bottom);
    RefillLibraryPane();
    ShowPaneInsteadOfVariants();
}

// Searches the categories whose bit is in the mask and stops at the first with a match. Neither
// gLibraryMode nor gLibrarySelection is set here, so the plants should already be the current
// library; ShowLibraryCategoryMenu reads the remembered selection once the search dialog has
// returned.
void FindPlantByName(char* text, int32_t mask)
{
    if (!gLibraryPane || !text) return;
    // The categories in the order they are searched.
    static const int kOrder[12] = { 1, 5, 0, 4, 3, 2, 9, 6, 7, 8, 10, 11 };
    const PlantCategory* found = nullptr;
    int32_t position = -1;
    for (int index : kOrder) {
        const PlantCategory& category = kPlantCategories[index];
        if (!(mask & category.searchBit)) continue;
        position = FindPlantInCategory(category.first, category.count, text);
        if (position > 0) {
            found = &category;
            break;
        }
    }
    // Without a match the category, the selection and the scroll position stay as they were.
    if (!found) {
        ShowMessageBox("No plants were found containing this name.  Please try your search "
                       "again using a more general plant name.",
                       gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
        return;
    }
    gPlantFirst = found->first;
    gPlantCount = found->count;
    RememberLibrarySelection(kPanePlants, position);
    int32_t limit = found->count * kEntryShown - PaneClientHeight() - 1;
    if (limit < 1) limit = 0;
    // Puts the match on the top line where the list is long enough: position 10 gives 468. With
    // 461 plants and a pane of 500 pixels the limit is 23471, so position 460 stops there instead
    // of at 23868.
    int32_t scroll = (position - 1) * kEntryShown;
    if (scroll > limit) scroll = limit;
    if (limit <= 1) scroll = 0;
    RememberLibraryScroll(kPanePlants, scroll);
    RefillLibraryPane();
    ShowPaneInsteadOfVariants();
}

// ---- the pane's window -------------------------------------------------------------------

namespace {

// Set while WM_SIZE refills the pane, so a size change caused by the refill does not start
// another.
bool gRefilling = false;

// The list moved to the position (already within the range): the scroll
// box, the entries and the pane redrawn at once.
void MoveLibraryListTo(HWND pane, int32_t position)
{
    // Spares a redraw when a scroll request is already at the end of the range.
    if (position == gLibraryScroll) return;
    SetScrollPos(pane, SB_VERT, position, TRUE);
    PlaceLibraryEntries(position);
    InvalidateRect(pane, nullptr, TRUE);
    gLibraryScroll = position;
    // Painted at once, because RepeatWhileMouseHeld handles no messages between its steps.
    UpdateWindow(pane);
}

void ScrollLibraryPane(HWND pane, WPARAM request)
{
    const int32_t limit = gLibraryScrollMax;
    if (limit > 1) {
        int32_t position = gLibraryScroll;
        // A page is one line short of the pane's height, so a line stays in view as a guide: 448
        // pixels in a pane of 500.
        const int32_t page = PaneClientHeight() - kEntryShown;
        switch (LOWORD(request)) {
        case SB_LINEUP: position -= kEntryShown; break;
        case SB_LINEDOWN: position += kEntryShown; break;
        case SB_PAGEUP: position -= page; break;
        case SB_PAGEDOWN: position += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            // The tracked position is asked for because the message itself carries only 16 bits of
            // it; that part serves as the fallback.
            position = GetScrollInfo(pane, SB_VERT, &info) ? info.nTrackPos : HIWORD(request);
            break;
        }
        default: break;
        }
        if (position < 0) position = 0;
        if (position > limit) position = limit;
        MoveLibraryListTo(pane, position);
    }
    RememberLibraryScroll(gLibraryMode, gLibraryScroll);
}

// Reads the buttons' present state rather than the message queue, since the loop that uses it
// takes no messages.
bool AnyMouseButtonDown()
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000)
           || (GetAsyncKeyState(VK_MBUTTON) & 0x8000);
}

// The scroll bar's arrow under the screen point: 0 the upper one, 1 the
// lower one, -1 neither. Its rectangle in window coordinates.
int ScrollArrowAt(HWND pane, POINT screen, RECT* arrow)
{
    SCROLLBARINFO info = {};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(pane, OBJID_VSCROLL, &info)) return -1;
    const RECT bar = info.rcScrollBar;
    int size = info.dxyLineButton;
    // The system's arrow height serves when the scroll bar reports none.
    if (size < 1) size = GetSystemMetrics(SM_CYVSCROLL);
    if (screen.x < bar.left || screen.x >= bar.right || screen.y < bar.top
        || screen.y >= bar.bottom)
        return -1;
    // For a bar from 100 to 600 with arrows of 17 pixels, y = 110 is the upper arrow, 590 the
    // lower one and 300 neither.
    const int direction = screen.y < bar.top + size ? 0 : screen.y >= bar.bottom - size ? 1 : -1;
    if (direction < 0) return -1;
    RECT window;
    GetWindowRect(pane, &window);
    // Made relative to the whole window, borders included, which is the origin of the GetWindowDC
    // context that draws the arrow.
    arrow->left = bar.left - window.left;
    arrow->right = bar.right - window.left;
    arrow->top = (direction == 0 ? bar.top : bar.bottom - size) - window.top;
    arrow->bottom = arrow->top + size;
    return direction;
}

// A press on one of the scroll bar's arrows: the arrow drawn pressed while
// the list runs, then the frame drawn again as it was.
bool PressScrollArrow(HWND pane, LPARAM where)
{
    // The casts keep the sign: on a monitor left of or above the main one, screen coordinates are
    // negative.
    const POINT screen = { (short)LOWORD(where), (short)HIWORD(where) };
    RECT arrow;
    const int direction = ScrollArrowAt(pane, screen, &arrow);
    if (direction < 0) return false;
    HDC dc = GetWindowDC(pane);
    if (dc) {
        DrawFrameControl(dc, &arrow, DFC_SCROLL,
                         (direction == 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) | DFCS_PUSHED);
        ReleaseDC(pane, dc);
    }
    // Returns only when the mouse buttons are up, so the frame redraw after it restores the arrow
    // at the release.
    AutoScrollLibraryPane(direction);
    RedrawWindow(pane, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    return true;
}

}  // namespace

// While a mouse button stays down the list runs a line at a time: the
// first line at once, the second after 400 ms, every further one 75 ms
// after the one before, until the button goes up; the end of the range
// stops it without ending the wait.
void RepeatWhileMouseHeld(const std::function<void()>& step)
{
    DWORD wait = 0;
    DWORD last = GetTickCount();
    while (AnyMouseButtonDown()) {
        const DWORD now = GetTickCount();
        // The unsigned difference stays right even when the tick count runs over to 0.
        if (now - last >= wait) {
            step();
            wait = wait == 0 ? 400 : 75;
            last = now;
        }
        Sleep(5);
    }
}

// Direction 0 runs the list up, anything else down, as ScrollArrowAt reports it. The scroll
// position is remembered once, after the run.
void AutoScrollLibraryPane(int direction)
{
    if (!gLibraryPane) return;
    const int32_t step = direction == 0 ? -kEntryShown : kEntryShown;
    RepeatWhileMouseHeld([step] {
        if (gLibraryScrollMax <= 1) return;
        int32_t position = gLibraryScroll + step;
        if (position < 0) position = 0;
        if (position > gLibraryScrollMax) position = gLibraryScrollMax;
        MoveLibraryListTo(gLibraryPane, position);
    });
    RememberLibraryScroll(gLibraryMode, gLibraryScroll);
}

LRESULT CALLBACK SymbarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        gStatusPromptText[0] = 0;
        gStatusPromptText2[0] = 0;
        gStatusPromptText3[0] = 0;
        return 0;
    case WM_VSCROLL:
        ScrollLibraryPane(window, wParam);
        return 0;
    case WM_SIZE:
        // Setting the scroll range can show or hide the scroll bar, which
        // sizes the pane again.
        if (window == gLibraryPane && !gRefilling) {
            gRefilling = true;
            // A new height changes the scroll limit, so the list is built again.
            RefillLibraryPaneForMode();
            gRefilling = false;
        }
        return 0;
    case WM_MOUSEMOVE:
        ClearHoverHighlight();
        // The mouse is over the pane itself and no longer over an entry, so the item's name leaves
        // the status bar once.
        if (gHoveredLibraryItem != -1) {
            gHoveredLibraryItem = -1;
            ShowStatusHelpText(-1);
        }
        return 0;
    case WM_NCMOUSEMOVE:
        ClearHoverHighlight();
        break;
    case WM_NCLBUTTONDOWN:
        // A press on an arrow must not reach the default handling, which would start its own
        // scrolling. Presses elsewhere on the bar do go there and come back as WM_VSCROLL.
        if (wParam == HTVSCROLL && PressScrollArrow(window, lParam)) return 0;
        break;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- the entries' window --------------------------------------------------------------------

namespace {

// Paints by the current library mode, not by the entry's kind. SymEntryWndProc has already checked
// that the design and its settings exist.
void PaintEntry(HWND window, const LibraryEntry* entry, HDC dc)
{
    const DesignSettings* settings = gCurrentDesign->settings;
    RECT client;
    GetClientRect(window, &client);
    char path[MAX_PATH] = "";
    switch (gLibraryMode) {
    case kPaneTextures:
    case kPaneTextures2:
    case kPanePlants:
        BuildTexturePreviewPath(entry->Number, path, sizeof path);
        if (path[0]) PaintDibFile(0, dc, path);
        break;
    case kPaneMouldings:
        BuildMouldingPreviewPath(entry->Number, path, sizeof path);
        if (path[0]) PaintDibFile(0, dc, path);
        break;
    case kPaneColours:
    case kPaneColourRamp: {
        COLORREF colour = 0;
        bool known = false;
        // The palette is read for 72 colours, the six sets of 12 that the colour menu offers.
        if (gLibraryMode == kPaneColours && entry->ColourIndex >= 0
            && entry->ColourIndex < 72) {
            colour = settings->palette[entry->ColourIndex];
            known = true;
        } else if (gLibraryMode == kPaneColourRamp && entry->Position <= 50) {
            colour = ColorRampEntryColor(entry->Position);
            known = true;
        }
        if (known) {
            // The mask drops the top byte, which in a COLORREF is not part of the colour.
            HBRUSH brush = CreateSolidBrush(colour & 0xFFFFFF);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
        }
        break;
    }
    default:
        // The other libraries paint the picture file whose path the entry holds, if it has one.
        if (entry->PreviewPath) PaintDibFile(0, dc, entry->PreviewPath);
        break;
    }
    // Drawn last, so the sunken edge lies over the picture or colour.
    if (entry->Position == gLibrarySelection) {
        const RECT frame = { 0, 0, client.right - 1, client.bottom - 1 };
        DrawSunkenEdge(window, dc, &frame);
    }
}

// Makes the entry the selected one of the list and of its mode, repainting
// the old and the new selected entries at once.
void SelectEntry(HWND window, const LibraryEntry* entry)
{
    if (entry->Position == gLibrarySelection) return;
    const int32_t old = gLibrarySelection;
    gLibrarySelection = entry->Position;
    RememberLibrarySelection(gLibraryMode, entry->Position);
    // The selection has already changed by now, so the old entry paints itself without its edge.
    // With nothing selected before, there is no window to repaint.
    if (HWND previous = EntryAtPosition(old)) RedrawWindow(previous, nullptr, nullptr,
                                                           RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Sends presses, moves and releases alike to the handler of the library: materials go to the 3D
// view, objects, plants and templates to the plan.
void HandOverLeftButton(HWND window, LibraryEntry* entry, UINT message, DesignSettings* settings)
{
    switch (gLibraryMode) {
    case kPaneTextures:
    case kPaneMouldings: DragMaterialTo3DView(entry->Number, nullptr, window, message); break;
    // A custom texture has no number, so the entry itself is passed with item 0.
    case kPaneCustomTextures: DragMaterialTo3DView(0, entry, window, message); break;
    case kPaneColours:
        if (entry->ColourIndex >= 0 && entry->ColourIndex < 72)
            DragMaterialTo3DView((int32_t)settings->palette[entry->ColourIndex], nullptr, window,
                                 message);
        break;
    case kPaneColourRamp:
        if (entry->Position <= 50)
            DragMaterialTo3DView((int32_t)ColorRampEntryColor(entry->Position), nullptr, window,
                                 message);
        break;
    case kPaneObjects:
    case kPanePlants:
    case kPaneEmpty:
    case kPaneTemplates: DropLibraryItemInPlan(entry, window, message); break;
    default: break;
    }
}

// Starts painting for the materials and opens a small menu for a template. Other libraries return
// early, which leaves the design unmarked.
void HandOverRightButton(HWND window, LibraryEntry* entry, DesignSettings* settings)
{
    switch (gLibraryMode) {
    case kPaneTextures:
    case kPaneMouldings: PaintMaterialRepeatedly(entry->Number, nullptr, window); break;
    case kPaneCustomTextures: PaintMaterialRepeatedly(0, entry, window); break;
    case kPaneColours:
        if (entry->ColourIndex >= 0 && entry->ColourIndex <= 71)
            PaintMaterialRepeatedly((int32_t)settings->palette[entry->ColourIndex], nullptr, window);
        break;
    case kPaneColourRamp:
        if (entry->Position <= 50)
            PaintMaterialRepeatedly((int32_t)ColorRampEntryColor(entry->Position), nullptr, window);
        break;
    case kPaneTemplates: {
        // The menu command reaches the frame window with nothing but its id, so the layout is
        // selected first.
        SelectEntry(window, entry);
        HMENU menu = CreatePopupMenu();
        if (!menu) return;
        AppendMenuA(menu, MF_STRING, kCmdDeleteLayout, TranslateText("Delete Layout"));
        POINT at;
        GetCursorPos(&at);
        TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, gFrameWindow, nullptr);
        DestroyMenu(menu);
        break;
    }
    default: return;
    }
    // Painting applies the material to the design.
    settings->modified = 1;
}

// Edits one of the 72 palette colours. The palette is part of the design's settings, so the change
// belongs to that design.
void ChooseEntryColour(HWND window, const LibraryEntry* entry, DesignSettings* settings)
{
    if (entry->ColourIndex < 0 || entry->ColourIndex >= 72) return;
    CHOOSECOLORA choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = gPlanWindow;
    choice.rgbResult = settings->palette[entry->ColourIndex] & 0xFFFFFF;
    choice.lpCustColors = gCustomColors;
    // CC_RGBINIT makes the dialog open on the entry's present colour.
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (ChooseColorA(&choice)) {
        settings->palette[entry->ColourIndex] = choice.rgbResult;
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    settings->modified = 1;
}

}  // namespace

LRESULT CALLBACK SymEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until AttachLibraryEntry has run, so messages sent during creation get default
    // handling.
    LibraryEntry* entry = (LibraryEntry*)GetWindowLongPtrA(window, 0);
    // Handled before the design is checked, so the record is freed even when no design is open any
    // more.
    if (message == WM_NCDESTROY) {
        if (entry) {
            free(entry->PreviewPath);
            free(entry->MainPath);
            free(entry->InfoPath);
            free(entry);
            // Cleared so that no later message can reach the freed record.
            SetWindowLongPtrA(window, 0, 0);
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    DesignSettings* settings = gCurrentDesign ? gCurrentDesign->settings : nullptr;
    if (!settings || !entry) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (dc) PaintEntry(window, entry, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // A press on an entry is taken even just after a popup closed.
        if (message == WM_LBUTTONDOWN) gLibraryCaptionPressed = 0;
        ClearHoverHighlight();
        // Only the press selects; the moves and the release of a drag come to the same entry
        // through the capture.
        if (message == WM_LBUTTONDOWN) SelectEntry(window, entry);
        HandOverLeftButton(window, entry, message, settings);
        // The design may have gone with a command the drop sent.
        if (gCurrentDesign && gCurrentDesign->settings == settings) settings->modified = 1;
        return 0;
    case WM_LBUTTONDBLCLK:
        if (!gFrameWindow) return 0;
        if (gLibraryMode == kPaneColours) ChooseEntryColour(window, entry, settings);
        else if (gLibraryMode == kPaneTextures)
            SendMessageA(gFrameWindow, WM_COMMAND, kCmdTextureDoubleClick, 0);
        return 0;
    case WM_RBUTTONDOWN:
        // A right press during a left drag is dropped, because both would use the same drag flag
        // and mouse capture.
        if (gLeftDragHeld) return 0;
        HandOverRightButton(window, entry, settings);
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
