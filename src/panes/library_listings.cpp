// The file-based libraries of the library pane: library objects (".TOB"),
// custom textures (".TTI") and layout templates (".TLD") listed from their
// folders with their companion files, and the deletion of a layout
// template.
#include "panes/panes.h"

#include "model/document.h"
#include "model/model.h"
#include "model/settings.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>

namespace {

// Fills the library pane from folders below the program folder, one entry window per file. The
// three public listing functions check what they need and build a folder path; a shared routine
// then hides the pane, searches the folder, looks for each file's companions, stacks the entries
// and hands their count to FinishLibraryRefill with the scroll position and earlier visibility.
// The entries carry the paths that later steps work from. Deleting a template depends on this: it
// finds the selected entry by counting the pane's child windows and takes the three file names
// from it.
const char* const kObjectFolders[35] = {
    "\\Kitchen\\Appliances", "\\Kitchen\\LtCabinets", "\\Kitchen\\DkCabinets",
    "\\Kitchen\\Furniture",  "\\Bath\\Fixtures",      "\\Bath\\Furniture",
    "\\Living\\Chairs",      "\\Living\\Sofas",       "\\Living\\Tables",
    "\\Living\\Accessories", "\\Dining\\Cupboards",   "\\Dining\\Chairs",
    "\\Dining\\Tables",      "\\Dining\\Sets",        "\\Bedroom\\Beds",
    "\\Bedroom\\Dressers",   "\\Bedroom\\Childrens",  "\\Bedroom\\Accessories",
    "\\Gameroom",            "\\Library",             "\\Office\\Equipment",
    "\\Office\\Furniture",   "\\Office\\Accessories", "\\Fireplaces",
    "\\FloorRugs",           "\\Lighting\\Ceiling",   "\\Lighting\\Floor",
    "\\Lighting\\Table",     "\\Exterior\\Furniture", "\\Exterior\\Pools",
    "\\Exterior\\Playground", "\\Exterior\\Buildings", "\\Exterior\\Decks",
    "\\Exterior\\Planters",  "\\Exterior\\Accessories",
};

// The vertical distance between entries. The first stands at -1, the second at 51, the third at
// 103.
const int kEntryLine = 52;

// The path with its last three letters replaced by the extension, when such
// a file exists; else empty.
void CompanionPath(const char* path, const char* extension, char* out, size_t size)
{
    // An empty result stands for every failure, so callers need no separate check. The extension
    // must have three letters, as exactly three bytes are copied over the old one: "Sofa.TOB" with
    // "TPV" becomes "Sofa.TPV".
    out[0] = 0;
    const size_t length = strlen(path);
    if (length < 3 || length >= size) return;
    memcpy(out, path, length + 1);
    memcpy(out + length - 3, extension, 3);
    if (GetFileAttributesA(out) == INVALID_FILE_ATTRIBUTES) out[0] = 0;
}

// Selects the file pattern, the companion extensions and the kind of entry made in ListFolder. A
// new value needs a branch at each of those places, since the last alternative there catches
// whatever is not named.
enum class Listing { Objects, CustomTextures, Templates };

void ListFolder(Listing listing, const char* folder)
{
    const int16_t slot = listing == Listing::CustomTextures ? kPaneCustomTextures : kPaneObjects;
    bool wasVisible = false;
    // The pane is hidden before its entries change, and whether it was visible is kept for
    // FinishLibraryRefill at the end.
    HideLibraryPaneForRefill(&wasVisible, RememberedLibraryScroll(slot));
    if (listing != Listing::Templates && (!gCurrentDesign || !gPlanWindow)) {
        // The pane stays empty and hidden.
        gLibraryEntryCount = 0;
        return;
    }

    int32_t count = 0;
    int y = -1;
    char pattern[MAX_PATH];
    const int n = snprintf(pattern, sizeof pattern, "%s\\*.%s", folder,
                           listing == Listing::Objects          ? "TOB"
                           : listing == Listing::CustomTextures ? "TTI"
                                                                : "TLD");
    WIN32_FIND_DATAA found;
    // A pattern that was cut short is not searched, as it could match the wrong files. The refill
    // is still finished, with a count of 0, as it is for a folder without matches.
    HANDLE search = n > 0 && (size_t)n < sizeof pattern ? FindFirstFileA(pattern, &found)
                                                        : INVALID_HANDLE_VALUE;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // In this loop, continue goes on to FindNextFileA, so a skipped file uses up neither a
            // position nor a line of the pane.
            if (!found.cFileName[0] || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            char path[MAX_PATH], info[MAX_PATH] = "", preview[MAX_PATH] = "";
            const int m = snprintf(path, sizeof path, "%s\\%s", folder, found.cFileName);
            // A path that does not fit names no file of the folder.
            if (m < 0 || (size_t)m >= sizeof path) continue;
            if (m > 4) {
                // A custom texture's own file is its information file, so only a preview is looked
                // for. Objects and templates have both companions, under different extensions.
                if (listing == Listing::CustomTextures) {
                    CompanionPath(path, "TPV", preview, sizeof preview);
                } else {
                    CompanionPath(path, listing == Listing::Objects ? "TOD" : "TLI", info,
                                  sizeof info);
                    CompanionPath(path, listing == Listing::Objects ? "TPV" : "TLP", preview,
                                  sizeof preview);
                }
            }
            // Positions start at 1 and have no gaps, because the count rises only for files that
            // get this far.
            const int32_t position = count + 1;
            if (listing == Listing::CustomTextures)
                CreateCustomTextureEntry(gLibraryPane, preview, path, y, position, kEntryFile);
            else
                CreateLibraryFileEntry(gLibraryPane, preview, path, info, y, position, kEntryFile);
            y += kEntryLine;
            count++;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    FinishLibraryRefill(count, RememberedLibraryScroll(slot), wasVisible);
}

// The folder below the program folder; false when it does not fit.
bool FolderPath(char* path, size_t size, const char* first, const char* second)
{
    // No separator is added, so each part must bring its own leading backslash. A result of the
    // buffer's size or more means the path was cut short.
    const int n = snprintf(path, size, "%s%s%s", gAppDirectory, first, second);
    return n > 0 && (size_t)n < size;
}

}  // namespace

// Returns null only when the window could not be made. If just the entry is missing, the window is
// still returned, without paths or kind.
HWND CreateLibraryFileEntry(HWND parent, const char* preview, const char* main, const char* info,
                            int y, int32_t position, int16_t kind)
{
    HWND window = CreateLibraryEntryWindow(parent, y, position);
    if (!window) return nullptr;
    LibraryEntry* entry = AttachLibraryEntry(window, kEntryFile, position);
    if (entry) {
        SetLibraryEntryPaths(entry, preview, main, info);
        entry->Kind = kind;
    }
    return window;
}

// The texture's values are read from its information file once, here, and kept in the entry. There
// is no main path; without an information path the values are left as AttachLibraryEntry set them.
HWND CreateCustomTextureEntry(HWND parent, const char* preview, const char* info, int y,
                              int32_t position, int16_t kind)
{
    HWND window = CreateLibraryEntryWindow(parent, y, position);
    if (!window) return nullptr;
    LibraryEntry* entry = AttachLibraryEntry(window, kEntryFile, position);
    if (!entry) return window;
    SetLibraryEntryPaths(entry, preview, nullptr, info);
    entry->Kind = kind;
    if (entry->InfoPath) {
        const char* path = entry->InfoPath;
        entry->Number = (int32_t)GetPrivateProfileIntA("Custom", "Source", 0, path);
        entry->Width = (int16_t)GetPrivateProfileIntA("Size", "Width", 100, path);
        entry->Height = (int16_t)GetPrivateProfileIntA("Size", "Height", 100, path);
        // Multiplying by 257 spreads an 8-bit channel over 16 bits: 0 stays 0, 128 becomes 32896
        // and 255 becomes 65535. A missing channel counts as 255, the full value.
        const char* channels[3] = { "Red", "Green", "Blue" };
        for (int i = 0; i < 3; i++)
            entry->Tint[i] = (uint16_t)(GetPrivateProfileIntA("Color", channels[i], 255, path) * 257);
    }
    return window;
}

void ListLibraryObjects()
{
    if (!gAppDirectory) return;
    // Categories count from 1 and the table from 0. Category 8 lists "\Objects\Living\Sofas" below
    // the program folder; a number outside 1 to 35 falls back to the first folder.
    const int32_t category = gObjectCategory >= 1 && gObjectCategory <= 35 ? gObjectCategory : 1;
    char folder[MAX_PATH];
    if (!FolderPath(folder, sizeof folder, "\\Objects", kObjectFolders[category - 1])) return;
    if (!gLibraryPane) return;
    ListFolder(Listing::Objects, folder);
}

void ListCustomTextures()
{
    if (!gAppDirectory) return;
    char folder[MAX_PATH];
    if (!FolderPath(folder, sizeof folder, "\\Textures\\Custom", "")) return;
    if (!gLibraryPane) return;
    ListFolder(Listing::CustomTextures, folder);
}

void ListLayoutTemplates()
{
    // ListFolder does not check for a design or plan window when listing templates, so the check
    // is made here. Returning at this point leaves the pane's present entries untouched.
    if (!gAppDirectory || !gCurrentDesign || !gPlanWindow) return;
    char folder[MAX_PATH];
    if (!FolderPath(folder, sizeof folder, "\\PlugIns\\Sheetwright\\Templates", "")) return;
    if (!gLibraryPane) return;
    ListFolder(Listing::Templates, folder);
}

namespace {

// The selection counts from 1 in the sibling order of the pane's child windows, so every child
// counts, whatever it holds. The entry pointer is read from the window's extra bytes at offset 0.
// Null means there are fewer children than the selection asks for.
const LibraryEntry* SelectedTemplateEntry(int32_t selection)
{
    int32_t n = 0;
    for (HWND child = GetWindow(gLibraryPane, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (++n == selection) return (const LibraryEntry*)GetWindowLongPtrA(child, 0);
    return nullptr;
}

// A null path is reported just like a failed deletion.
void DeleteTemplateFile(const char* path, const char* failure)
{
    if (path && DeleteFileA(path)) return;
    ShowMessageBox(failure, "Error Deleting Layout", MB_OK);
}

}  // namespace

void DeleteLayoutTemplate()
{
    const int32_t selection = RememberedLibrarySelection(kPaneTemplates);
    if (!gCurrentDesign || !gLibraryPane || !gAppDirectory || gLibraryMode != kPaneTemplates
        || selection <= 0)
        return;
    const LibraryEntry* entry = SelectedTemplateEntry(selection);
    // The default differs from "Master Copy", so a template whose file has no description can be
    // deleted. One without an information file cannot, since there is nothing to tell whether it
    // is a master copy.
    char description[512] = "Done";
    if (entry && entry->InfoPath)
        GetPrivateProfileStringA("Description", "ObjectDescription", "Done", description,
                                 sizeof description, entry->InfoPath);
    if (!entry || !entry->InfoPath || strcmp(description, "Master Copy") == 0) {
        ShowMessageBox("Sorry, this layout cannot be deleted.", gCaption, MB_OK);
        return;
    }
    const char* question = TranslateText(
        "Deleting a Layout cannot be undone. The Layout will be permanently deleted from your "
        "hard drive.  Are you sure you want to permanently delete the selected Layout?");
    if (ShowMessageBox(question, gCaption, MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO)
        != IDYES)
        return;
    // The files are deleted from the program folder; the process's own
    // folder is put back afterwards.
    char previous[MAX_PATH] = "";
    const DWORD kept = GetCurrentDirectoryA(sizeof previous, previous);
    SetCurrentDirectoryA(gAppDirectory);
    // The entry is looked up again because messages are handled while the question is open, and
    // the pane's windows may have changed meanwhile.
    entry = SelectedTemplateEntry(selection);
    // The three deletions do not depend on each other: a failure shows its message and the next
    // file is still tried.
    DeleteTemplateFile(entry ? entry->InfoPath : nullptr,
                       "An error was detected while attempting to delete the layout TLI file.");
    DeleteTemplateFile(entry ? entry->MainPath : nullptr,
                       "An error was detected while attempting to delete the layout TLD file.");
    DeleteTemplateFile(entry ? entry->PreviewPath : nullptr,
                       "An error was detected while attempting to delete the layout TLP file.");
    // GetCurrentDirectoryA returns 0 on failure and the size it needs when the buffer is too
    // small. In both cases there is no usable folder to go back to.
    if (kept > 0 && kept < sizeof previous) SetCurrentDirectoryA(previous);
}
