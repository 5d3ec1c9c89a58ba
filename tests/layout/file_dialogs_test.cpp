// The file dialogs on the shared record: what each setup and chooser hands
// the common dialog (through the dialog seam), the open-image dialog's
// filter and preview placement, and the real open-image dialog driven once
// from a second thread: a selection is converted and previewed, OK returns
// its path.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "images/images.h"
#include "ui/commands.h"
#include "layout/image_fixture.h"
#include "layout/layout.h"
#include "resource.h"
#include "support/design_fixture.h"
#include "support/gui.h"
#include "support/testing.h"

using image_fixture::PatternBmp;

namespace {

// The strings of a filter in the common dialog's form.
std::vector<std::string> FilterStrings(const char* filter)
{
    // A filter is a run of strings, each with its own ending null, closed by an empty string.
    // "A\0*.a\0\0" gives { "A", "*.a" }.
    std::vector<std::string> strings;
    // A null filter and one that starts with an empty string both give an empty list; the same
    // test on the first character ends the walk.
    while (filter && *filter) {
        strings.push_back(filter);
        // The step is the length of the string just stored plus one for its null, so the pointer
        // lands on the next string or on the closing empty one.
        filter += strings.back().size() + 1;
    }
    return strings;
}

// Stands in for the common dialogs: records the record it was handed and
// answers as told, writing a path when it answers OK.
struct DialogStandIn {
    // A copy of the record's fields alone: its pointers still lead to the caller's buffers and
    // strings, so it can be read only while those live. It is static because the dialog seam takes
    // plain functions, which carry no object.
    static inline OPENFILENAMEA seen;
    static inline bool wasSave = false;
    static inline int calls = 0;
    static inline BOOL answer = FALSE;

    static BOOL WINAPI Open(LPOPENFILENAMEA record) { return Run(record, false); }
    static BOOL WINAPI Save(LPOPENFILENAMEA record) { return Run(record, true); }
    static BOOL Run(LPOPENFILENAMEA record, bool save)
    {
        // Copied before the answer is written. A test that compares lpstrFile compares the address
        // it handed in, not the text behind it.
        seen = *record;
        wasSave = save;
        calls++;
        // The path takes 19 bytes with its null, so a test that sets the answer to TRUE must hand
        // over a buffer at least that long.
        if (answer) strcpy(record->lpstrFile, "C:\\chosen\\file.ext");
        return answer;
    }
};

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedOpen_ = gRunOpenFileDialog;
        savedSave_ = gRunSaveFileDialog;
        gRunOpenFileDialog = DialogStandIn::Open;
        gRunSaveFileDialog = DialogStandIn::Save;
        DialogStandIn::calls = 0;
        DialogStandIn::answer = FALSE;
    }
    void TearDown() override
    {
        gRunOpenFileDialog = savedOpen_;
        gRunSaveFileDialog = savedSave_;
    }

    BOOL(WINAPI* savedOpen_)(LPOPENFILENAMEA) = nullptr;
    BOOL(WINAPI* savedSave_)(LPOPENFILENAMEA) = nullptr;
};

TEST(SplitFilterString, EveryBarBecomesAnEnd)
{
    // The last bar matters: it becomes a null just before the array's own null, and the two
    // together close the list for FilterStrings.
    char text[] = "A (*.a)|*.a|B|*.b|";
    SplitFilterString(text);
    EXPECT_EQ(FilterStrings(text), (std::vector<std::string>{ "A (*.a)", "*.a", "B", "*.b" }));
    char plain[] = "no bars";
    SplitFilterString(plain);
    EXPECT_STREQ(plain, "no bars");
    // Nothing to check but the return: a null pointer must be let through.
    SplitFilterString(nullptr);
}

TEST_F(FileDialogs, EachSetupAndChooserFillsTheSharedRecord)
{
    HWND owner = (HWND)(intptr_t)0x1234;
    // The text is there to be kept: each cancelled dialog in the loop must leave it as it stands.
    char path[512] = "*.BMP", title[512] = "";
    // One setup paired with one chooser, and the record the dialog must then see. `run` returns
    // the chooser's result, and a null `dialogTitle` means that the record must hold no title.
    struct Case {
        const char* what;
        std::function<int()> run;
        bool save;
        std::vector<std::string> filter;
        const char* dialogTitle;
        DWORD flags;
        const char* extension;
        DWORD pathChars;
    } cases[] = {
        { "layout image", [&] { InitLayoutImageOpenDialog(owner); return ChooseFileToOpen(owner, path, title); },
          false, { "BMP Files (*.BMP)", "*.BMP" }, "Open Layout Image File",
          OFN_CREATEPROMPT | OFN_HIDEREADONLY, "bmp", 512 },
        { "DXF save", [&] { InitFileDialog(owner); return ChooseFileToSave(owner, path, title); },
          true, { "DXF Files (*.DXF)", "*.DXF" }, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
          "dxf", 512 },
        { "BMP export", [&] { InitLayoutImageOpenDialog(owner); return ChooseBmpExportFile(owner, path, title); },
          true, { "BMP Files (*.BMP)", "*.BMP" }, "Export BMP", OFN_OVERWRITEPROMPT, "bmp", 512 },
        { "image import", [&] { InitImageImportDialog(owner); return ChooseFileToOpen(owner, path, title); },
          false, { "Image Files (*.PSD;*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.WMF)",
                   "*.PSD;*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.WMF" },
          nullptr, OFN_CREATEPROMPT | OFN_HIDEREADONLY, "BMP", 512 },
        { "PNG export", [&] { InitImageExportDialog(owner, kCmdExportImagePng); return ChooseImageExportFile(owner, path, title); },
          true, { "Portable Network Graphics (*.png)", "*.png" }, "Export Image", OFN_OVERWRITEPROMPT,
          "PNG", 512 },
        { "WMF export", [&] { InitImageExportDialog(owner, kCmdExportImageMetafile); return ChooseImageExportFile(owner, path, title); },
          true, { "Windows Meta File (*.wmf)", "*.wmf" }, "Export Image", OFN_OVERWRITEPROMPT, "WMF", 512 },
        { "VRML", [&] { InitVrmlFileDialog(owner); return ChooseVrmlExportFile(owner, path, title); },
          true, { "VRML Files (*.WRL)", "*.WRL" }, "Export VRML", OFN_OVERWRITEPROMPT, "wrl", 260 },
        { "any filter", [&] {
              // The setup and the chooser are given different filters to show which one counts:
              // the dialog must see "Notes" from the chooser, while the extension "txt" stays from
              // the setup. Each literal ends in a written null and the compiler's own, which close
              // the list.
              InitFileDialogWithFilter(owner, "Text\0*.txt\0", "txt");
              return ChooseFileToOpenTitled(owner, path, title, "Notes\0*.not\0", "Pick a note");
          },
          false, { "Notes", "*.not" }, "Pick a note", OFN_CREATEPROMPT, "txt", 512 },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Left from an earlier dialog: every setup starts afresh.
        gFileDialog.lpfnHook = OpenImageHookProc;
        // A second leftover beside the hook; both must be null again in the record that the dialog
        // sees.
        gFileDialog.lpstrInitialDir = "C:\\elsewhere";
        DialogStandIn::calls = 0;
        EXPECT_EQ(c.run(), 0);   // cancelled
        // Fatal, because without a call the checks below would read the record of the case before.
        ASSERT_EQ(DialogStandIn::calls, 1);
        const OPENFILENAMEA& seen = DialogStandIn::seen;
        EXPECT_EQ(DialogStandIn::wasSave, c.save);
        EXPECT_EQ(seen.lStructSize, sizeof(OPENFILENAMEA));
        EXPECT_EQ(seen.hwndOwner, owner);
        EXPECT_EQ(FilterStrings(seen.lpstrFilter), c.filter);
        if (c.dialogTitle) EXPECT_STREQ(seen.lpstrTitle, c.dialogTitle);
        else EXPECT_EQ(seen.lpstrTitle, nullptr);
        EXPECT_EQ(seen.Flags, c.flags);
        EXPECT_STREQ(seen.lpstrDefExt, c.extension);
        EXPECT_EQ(seen.nMaxFile, c.pathChars);
        EXPECT_EQ(seen.nMaxFileTitle, 512u);
        // Addresses are compared here: the chooser must hand on the caller's own buffers, or a
        // chosen path would never reach the caller.
        EXPECT_EQ(seen.lpstrFile, path);
        EXPECT_EQ(seen.lpstrFileTitle, title);
        EXPECT_EQ(seen.lpstrInitialDir, nullptr);
        EXPECT_EQ(seen.lpfnHook, nullptr);
        EXPECT_STREQ(path, "*.BMP") << "a cancelled dialog leaves the buffer as it was";
    }
    // A chosen file: non-zero, with its path in the buffer.
    DialogStandIn::answer = TRUE;
    InitFileDialog(owner);
    EXPECT_NE(ChooseFileToOpen(owner, path, title), 0);
    EXPECT_STREQ(path, "C:\\chosen\\file.ext");
    // No buffer, no dialog.
    DialogStandIn::calls = 0;
    // The answer is still TRUE here, so the zero comes from the chooser's own refusal and not from
    // a cancelled dialog.
    EXPECT_EQ(ChooseFileToOpen(owner, nullptr, title), 0);
    EXPECT_EQ(DialogStandIn::calls, 0);
}

TEST_F(FileDialogs, TheOpenImageDialogHasItsTemplateHookAndFilter)
{
    HWND owner = (HWND)(intptr_t)0x4321;
    char path[260] = "", title[512] = "";
    ShowOpenImageDialog(owner);
    EXPECT_EQ(ChooseImageFile(owner, path, title), 0);
    const OPENFILENAMEA& seen = DialogStandIn::seen;
    EXPECT_EQ(seen.lStructSize, sizeof(OPENFILENAMEA));
    EXPECT_EQ(seen.Flags, 0x881064u);
    EXPECT_STREQ(seen.lpTemplateName, "OPENIMAGE");
    EXPECT_EQ(seen.lpfnHook, OpenImageHookProc);
    EXPECT_NE(seen.hInstance, nullptr);
    // The template's name is of use only if the module in the record holds a dialog resource of
    // that name.
    EXPECT_TRUE(FindResourceA(seen.hInstance, seen.lpTemplateName, (LPCSTR)RT_DIALOG) != nullptr);
    EXPECT_EQ(seen.nMaxFile, 260u);
    EXPECT_EQ(seen.nMaxFileTitle, 512u);
    EXPECT_EQ(seen.lpstrInitialDir, nullptr);
    EXPECT_EQ(seen.lpstrTitle, nullptr);
    EXPECT_STREQ(seen.lpstrDefExt, "BMP");
    std::vector<std::string> filter = FilterStrings(seen.lpstrFilter);
    // Ten pairs of a description and a pattern. Fatal, since the checks below index up to 19.
    ASSERT_EQ(filter.size(), 20u);
    EXPECT_EQ(filter[0], "All Files (*.*)");
    EXPECT_EQ(filter[1], "*.*");
    EXPECT_EQ(filter[18], "Talvo! Texture (*.ttx)");
    EXPECT_EQ(filter[19], "*.ttx");
}

TEST(OpenImagePreview, PicturesKeepTheirRatioInTheSquare)
{
    // The expected numbers fit a square of 180 with one taken off each painted side. 400 x 100
    // scales to 180 x 45, sits at y = (180 - 45) / 2 = 67 and is painted 179 x 44. For 1 x 1000
    // the width scales to 0, so x is 90 and the painted width is held at 1.
    struct Case {
        int32_t width, height;
        int x, y, paintedWidth, paintedHeight;
    } cases[] = {
        { 400, 100, 0, 67, 179, 44 },
        { 100, 400, 67, 0, 44, 179 },
        { 180, 180, 0, 0, 179, 179 },
        { 30, 20, 0, 30, 179, 119 },     // small pictures grow to fill the square
        { 1, 1000, 90, 0, 1, 179 },      // a sliver still shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // No case expects -1, so a result that is left unset fails.
        int x = -1, y = -1, w = -1, h = -1;
        PlaceOpenImagePreview(c.width, c.height, &x, &y, &w, &h);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.paintedWidth);
        EXPECT_EQ(h, c.paintedHeight);
    }
}

// The real dialog, driven from a second thread: it is found by its title,
// over the window that owns it, with the picture formats in its list of
// file types; a picture in the list is selected (the hook converts it into
// the preview file and shows its size), and OK is posted.
class OpenImageDialog : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        savedDirectory_ = gAppDirectory;
        // Allocated with _strdup because TearDown releases it with free. The preview file then
        // lands under the test's own folder.
        gAppDirectory = _strdup(program.path().c_str());
        GetCurrentDirectoryA(sizeof savedCurrent_, savedCurrent_);
    }
    void TearDown() override
    {
        // Windows does not remove a folder that is a process's current one, and the temporary
        // folders are destroyed only after TearDown.
        SetCurrentDirectoryA(savedCurrent_);
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        DropDesign();
    }

    testing_support::TempDir program;
    // Holds the one picture and nothing else, so the first item in the dialog's list is that
    // picture.
    testing_support::TempDir pictures;
    char* savedDirectory_ = nullptr;
    char savedCurrent_[MAX_PATH] = "";
};

HWND FindChild(HWND parent, const char* className)
{
    // Gives the first direct child of the class, not one deeper down, so nested windows are
    // reached one level at a time.
    return FindWindowExA(parent, nullptr, className, nullptr);
}

TEST_F(OpenImageDialog, ASelectedPictureIsPreviewedAndChosen)
{
    const std::string picture = pictures.file("wide.bmp");
    ASSERT_TRUE(testing_support::WriteFileBytes(picture, PatternBmp(400, 100)));
    // With no folder of its own the dialog opens in the current folder.
    ASSERT_TRUE(SetCurrentDirectoryA(pictures.path().c_str()));

    HWND frame = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                 600, 400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(frame, nullptr);
    // Set on the user's thread. The plain strings and the list below need no lock, because the
    // main thread reads them only after the join.
    std::atomic<bool> selected{ false }, previewed{ false }, posted{ false };
    std::atomic<HWND> owner{ nullptr };
    std::string widthText, heightText;
    std::vector<std::string> types;
    // Started before the dialog is opened: ChooseImageFile does not return until the dialog
    // closes, so the one who presses OK must already be running.
    std::thread user([&] {
        auto waitFor = [](const std::function<bool()>& done) {
            const DWORD start = GetTickCount();
            while (!done()) {
                // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0
                // to 0x10 is 32 ms.
                if (GetTickCount() - start > testing_support::kEventTimeout) return false;
                Sleep(10);
            }
            return true;
        };
        HWND dialog = nullptr, hook = nullptr, list = nullptr;
        const DWORD process = GetCurrentProcessId();
        bool found = waitFor([&] {
            dialog = FindWindowA("#32770", "Open");
            DWORD owner = 0;
            // This `owner` is a process id and hides the window handle of the same name outside.
            // It keeps a dialog titled "Open" of some other program from being taken.
            if (dialog) GetWindowThreadProcessId(dialog, &owner);
            return dialog && owner == process && IsWindowVisible(dialog);
        });
        // The hook's own dialog holds the preview; the shell view the list.
        found = found && waitFor([&] {
            // The hook's dialog has the same class as others may have, so each child of that class
            // is tried until one holds the preview control.
            for (HWND child = FindChild(dialog, "#32770"); child && !hook;
                 child = FindWindowExA(dialog, child, "#32770", nullptr))
                if (GetDlgItem(child, IDC_OPEN_IMAGE_PREVIEW)) hook = child;
            HWND view = FindChild(dialog, "SHELLDLL_DefView");
            list = view ? FindChild(view, "SysListView32") : nullptr;
            // The item count is asked last, when the list is known to exist. An empty list means
            // that the shell has not filled it yet.
            return hook && list && gOpenImageDialogPainted &&
                   SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) >= 1;
        });
        if (found) {
            owner = GetWindow(dialog, GW_OWNER);
            HWND typeList = GetDlgItem(dialog, cmb1);
            const int count = typeList ? (int)SendMessageA(typeList, CB_GETCOUNT, 0, 0) : 0;
            for (int i = 0; i < count; i++) {
                char text[128] = "";
                // A text that would not fit in the buffer is stored as an empty string, which then
                // shows up as a difference in the list of types.
                if (SendMessageA(typeList, CB_GETLBTEXTLEN, i, 0) < (LRESULT)sizeof text)
                    SendMessageA(typeList, CB_GETLBTEXT, i, (LPARAM)text);
                types.push_back(text);
            }
            LVITEMA item = {};
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            // The message carries a bare pointer, which works because the dialog belongs to this
            // same process.
            SendMessageA(list, LVM_SETITEMSTATE, 0, (LPARAM)&item);
            selected = true;
            previewed = waitFor([&] {
                return testing_support::WindowText(GetDlgItem(hook, IDC_OPEN_IMAGE_WIDTH)) == "400";
            });
            // Read again after the wait, so that a timeout still reports what the dialog did show.
            widthText = testing_support::WindowText(GetDlgItem(hook, IDC_OPEN_IMAGE_WIDTH));
            heightText = testing_support::WindowText(GetDlgItem(hook, IDC_OPEN_IMAGE_HEIGHT));
        }
        // Done even when an earlier step failed, as long as a dialog was seen: otherwise the main
        // thread would stay inside it. Posting does not make this thread wait for the dialog to
        // close.
        if (dialog) posted = PostMessageA(dialog, WM_COMMAND, IDOK, 0) != FALSE;
    });

    char path[260] = "", title[512] = "";
    ShowOpenImageDialog(frame);
    int chosen = ChooseImageFile(frame, path, title);
    // Must come before the first fatal check, since leaving the test with the thread still
    // joinable would end the whole program.
    user.join();
    DestroyWindow(frame);
    ASSERT_TRUE(posted) << "the dialog was not found";
    EXPECT_EQ(owner.load(), frame);
    EXPECT_EQ(types, (std::vector<std::string>{
                         "All Files (*.*)", "Windows Bitmap (*.bmp)", "JPEG (*.jpg)",
                         "Photoshop (*.psd)", "Portable Network Graphics (*.png)",
                         "Truevision Targa (*.tga)", "Windows Meta File (*.wmf)",
                         "Windows Enhanced Meta File (*.emf)", "Wireless Bitmap (*.wbmp)",
                         "Talvo! Texture (*.ttx)" }));
    EXPECT_TRUE(selected);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(widthText, "400");
    EXPECT_EQ(heightText, "100");
    EXPECT_EQ(chosen, 1);
    // Without regard to case, as Windows treats paths.
    EXPECT_EQ(_stricmp(path, picture.c_str()), 0) << path;
    EXPECT_STREQ(title, "wide.bmp");
    // The preview file in the program's custom textures folder holds the picture.
    int32_t width = 0, height = 0;
    EXPECT_EQ(GetBmpFileSize(program.file("Textures\\CustomTextures\\tmpMat.bmp").c_str(), &width,
                             &height), 1);
    // The file keeps the picture's full size; only the painting is scaled down to the square.
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 100);
}

}  // namespace
