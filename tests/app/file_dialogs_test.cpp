// The file dialogs and the font choosers as real common dialogs, answered
// by the dialog driver from a second thread.
#include <gtest/gtest.h>

#include "app/app.h"
#include "layout/layout.h"
#include "support/dialog_driver.h"
#include "support/gui.h"
#include "support/testing.h"

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::DialogDriver;
using testing_support::TempDir;

const DWORD kDialogTimeout = 20000;

// The box that the dialog put up over itself (a dialog window of its
// thread owned by it), waited for; null on timeout.
HWND WaitForQuestion(HWND dialog)
{
    struct Search {
        HWND dialog;
        HWND found;
    } search = { dialog, nullptr };
    const DWORD start = GetTickCount();
    for (;;) {
        EnumThreadWindows(
            GetWindowThreadProcessId(dialog, nullptr),
            [](HWND window, LPARAM parameter) -> BOOL {
                Search* s = reinterpret_cast<Search*>(parameter);
                if (GetWindow(window, GW_OWNER) != s->dialog || !IsWindowVisible(window))
                    return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (GetTickCount() - start > kDialogTimeout) return nullptr;
        Sleep(20);
    }
}

void Press(HWND dialog, int button)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

std::vector<std::string> FilterParts(const char* filter)
{
    std::vector<std::string> parts;
    while (filter && *filter) {
        parts.push_back(filter);
        filter += strlen(filter) + 1;
    }
    return parts;
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDialog_ = gFileDialog;
        savedText_ = gFirstDefaultFont;
        savedDimension_ = gTextFontDefault;
        SetDefaultFonts();
    }
    void TearDown() override
    {
        gFileDialog = savedDialog_;
        gFirstDefaultFont = savedText_;
        gTextFontDefault = savedDimension_;
    }

    OPENFILENAMEA savedDialog_ = {};
    LOGFONTA savedText_ = {};
    LOGFONTA savedDimension_ = {};
};

// Each setup fills the whole record for its kind of file: this build's
// record size, buffers of 512, no hook or title, and a filter of one file
// type that ends in two zeros.
TEST_F(FileDialogTest, SetupsFillTheWholeRecordForTheirKindOfFile)
{
    HWND owner = GetDesktopWindow();
    const HINSTANCE program = GetModuleHandleA(nullptr);
    struct Case {
        void (*setup)(HWND);
        bool programInstance;
        const char* description;
        const char* pattern;
        const char* extension;
    } cases[] = {
        { InstallFileDialogHookMessages, true, "Talvo! 3D Object (*.TOB)", "*.TOB", "TOB" },
        { SetUpCabinetObjectDialog, true, "Talvo! Cabinet Object (*.TCW)", "*.TCW", "TCW" },
        { SetUpOpenTemplateDialog, false, "Talvo! Layout Template (*.TLD)", "*.TLD", "TLD" },
        { ShowSaveTemplateDialog, false, "Talvo! Layout Template (*.TLD)", "*.TLD", "TLD" },
        { SetUpSuiteDesignDialog, false, "Talvo! Domisuite (*.TRO, *.TSH, *.TDC)",
          "*.TRO;*.TSH;*.TDC", "TRO" },
        { SetUpFirstSuiteFormatDialog, false, "Talvo! Domisuite (*.TRO)", "*.TRO", "TRO" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        memset(&gFileDialog, 0x5A, sizeof gFileDialog);
        c.setup(owner);
        EXPECT_EQ(sizeof(OPENFILENAMEA), gFileDialog.lStructSize);
        EXPECT_EQ(owner, gFileDialog.hwndOwner);
        EXPECT_EQ(c.programInstance ? program : nullptr, gFileDialog.hInstance);
        ASSERT_NE(nullptr, gFileDialog.lpstrFilter);
        EXPECT_EQ((std::vector<std::string>{ c.description, c.pattern }),
                  FilterParts(gFileDialog.lpstrFilter));
        EXPECT_STREQ(c.extension, gFileDialog.lpstrDefExt);
        EXPECT_EQ(nullptr, gFileDialog.lpstrCustomFilter);
        EXPECT_EQ(nullptr, gFileDialog.lpstrFile);
        EXPECT_EQ(512u, gFileDialog.nMaxFile);
        EXPECT_EQ(nullptr, gFileDialog.lpstrFileTitle);
        EXPECT_EQ(512u, gFileDialog.nMaxFileTitle);
        EXPECT_EQ(nullptr, gFileDialog.lpstrInitialDir);
        EXPECT_EQ(nullptr, gFileDialog.lpstrTitle);
        EXPECT_EQ(0u, gFileDialog.Flags);
        EXPECT_EQ(nullptr, gFileDialog.lpfnHook);
        EXPECT_EQ(nullptr, gFileDialog.lpTemplateName);
    }
    // The preview hook's messages are registered, and its note cleared.
    gOpenImageDialogPainted = 1;
    InstallFileDialogHookMessages(owner);
    EXPECT_EQ(RegisterWindowMessageA("commdlg_FileNameOK"), gFileNameOkMessage);
    EXPECT_EQ(RegisterWindowMessageA("commdlg_LBSelChangedNotify"), gSelChangedNotifyMessage);
    EXPECT_NE(0u, gFileNameOkMessage);
    EXPECT_EQ(0, gOpenImageDialogPainted);
}

// The import dialog opens with its title; Cancel returns 0 and leaves the
// buffers alone, OK on an existing file returns it.
TEST_F(FileDialogTest, ImportDialogCancelKeepsTheBuffersAndOkChoosesTheFile)
{
    TempDir dir;
    const std::string chosen = dir.file("Chair.TOB");
    ASSERT_TRUE(testing_support::WriteFileBytes(chosen, { 1, 2, 3 }));
    char path[512], title[512];
    memset(path, 0, sizeof path);
    memset(title, 'T', sizeof title);
    strcpy(path, chosen.c_str());
    char pathBefore[512], titleBefore[512];
    memcpy(pathBefore, path, sizeof path);
    memcpy(titleBefore, title, sizeof title);

    InstallFileDialogHookMessages(nullptr);
    int result = -1;
    {
        DialogDriver cancel("Import Talvo! 3D Object");
        cancel.Cancel();
        EXPECT_TRUE(cancel.Run([&] { result = ShowImportObjectDialog(nullptr, path, title); }))
            << cancel.failure();
    }
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, memcmp(path, pathBefore, sizeof path));
    EXPECT_EQ(0, memcmp(title, titleBefore, sizeof title));

    title[0] = '\0';
    {
        DialogDriver ok("Import Talvo! 3D Object");
        ok.Ok();
        EXPECT_TRUE(ok.Run([&] { result = ShowImportObjectDialog(nullptr, path, title); }))
            << ok.failure();
    }
    EXPECT_NE(0, result);
    EXPECT_EQ(0, _stricmp(chosen.c_str(), path));
    EXPECT_STREQ("Chair.TOB", title);
}

// The DXF exports are save dialogs that ask before an existing file is
// overwritten; No keeps the dialog open, Yes chooses the file.
TEST_F(FileDialogTest, DxfExportAsksBeforeOverwriting)
{
    TempDir dir;
    const std::string existing = dir.file("Plan.dxf");
    ASSERT_TRUE(testing_support::WriteFileBytes(existing, { '0' }));
    struct Case {
        int (*show)(HWND, char*, char*);
        const char* title;
    } cases[] = { { ShowExportDxfDialog, "Export DXF" }, { ShowExport3DDxfDialog, "Export 3D DXF" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        char path[512] = "", title[512] = "";
        strcpy(path, existing.c_str());
        InstallFileDialogHookMessages(nullptr);
        std::atomic<int> questions{ 0 };
        int result = -1;
        {
            const char* caption = c.title;
            DialogDriver answer(c.title);
            answer.Do(
                [&questions, caption](HWND dialog) {
                    // The first question is answered No, the second Yes.
                    for (int button : { IDNO, IDYES }) {
                        Press(dialog, IDOK);
                        HWND question = WaitForQuestion(dialog);
                        // No question: the driver cancels the dialog.
                        if (!question) return false;
                        if (testing_support::WindowText(question) == caption) questions++;
                        Press(question, button);
                        const DWORD start = GetTickCount();
                        while (IsWindow(question) && GetTickCount() - start < kDialogTimeout)
                            Sleep(20);
                    }
                    return true;
                },
                "two questions before overwriting");
            EXPECT_TRUE(answer.Run([&] { result = c.show(nullptr, path, title); }))
                << answer.failure();
        }
        EXPECT_EQ(2, questions.load());
        EXPECT_NE(0, result);
        EXPECT_EQ(0, _stricmp(existing.c_str(), path));
        EXPECT_EQ((std::vector<std::string>{ "DXF Files (*.DXF)", "*.dxf" }),
                  FilterParts(gFileDialog.lpstrFilter));
        EXPECT_TRUE(gFileDialog.Flags & OFN_OVERWRITEPROMPT);
    }
}

// Cancelling the font dialog leaves the default font as it was; OK on
// another face replaces it and keeps the dialog's colour. The text font and
// the dimension font are chosen apart.
TEST_F(FileDialogTest, FontChoosersReplaceTheirDefaultFontOnlyOnOk)
{
    struct Case {
        int (*choose)(HWND);
        LOGFONTA* font;
        LOGFONTA* other;
    } cases[] = { { ChooseTextFont, &gFirstDefaultFont, &gTextFontDefault },
                  { ChooseDimensionFont, &gTextFontDefault, &gFirstDefaultFont } };
    for (const Case& c : cases) {
        SetDefaultFonts();
        const LOGFONTA before = *c.font;
        const LOGFONTA otherBefore = *c.other;
        int result = -1;
        {
            DialogDriver cancel("Font");
            cancel.Cancel();
            EXPECT_TRUE(cancel.Run([&] { result = c.choose(nullptr); })) << cancel.failure();
        }
        EXPECT_EQ(0, result);
        EXPECT_EQ(0, memcmp(&before, c.font, sizeof before));

        gFontColor = RGB(1, 2, 3);
        std::string picked;
        {
            DialogDriver ok("Font");
            ok.Do([&picked](HWND d) {
                // Another face than the one the dialog starts on.
                HWND faces = GetDlgItem(d, cmb1);
                const LRESULT current = SendMessageA(faces, CB_GETCURSEL, 0, 0);
                const LRESULT count = SendMessageA(faces, CB_GETCOUNT, 0, 0);
                for (LRESULT i = 0; i < count; i++) {
                    if (i == current) continue;
                    char face[LF_FACESIZE * 2] = "";
                    if (SendMessageA(faces, CB_GETLBTEXTLEN, i, 0) >= (LRESULT)sizeof face)
                        continue;
                    SendMessageA(faces, CB_GETLBTEXT, i, (LPARAM)face);
                    if (_stricmp(face, "Arial") == 0) continue;
                    SendMessageA(faces, CB_SETCURSEL, i, 0);
                    SendMessageA(d, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), (LPARAM)faces);
                    picked = face;
                    break;
                }
                return !picked.empty();
            }, "choosing another face").Ok();
            EXPECT_TRUE(ok.Run([&] { result = c.choose(nullptr); })) << ok.failure();
        }
        EXPECT_NE(0, result);
        ASSERT_FALSE(picked.empty());
        EXPECT_STREQ(picked.c_str(), c.font->lfFaceName);
        EXPECT_NE(RGB(1, 2, 3), gFontColor);
        EXPECT_EQ(0, memcmp(&otherBefore, c.other, sizeof otherBefore));
    }
}

// The default fonts: Arial, italic, pitch and family 0x34, -16 for text and
// -28 for dimensions; a window font is made from the system font and
// renewed from the same record.
TEST_F(FileDialogTest, DefaultAndWindowFonts)
{
    for (const LOGFONTA* font : { &gFirstDefaultFont, &gTextFontDefault }) {
        EXPECT_STREQ("Arial", font->lfFaceName);
        EXPECT_EQ(1, font->lfItalic);
        EXPECT_EQ(0x34, font->lfPitchAndFamily);
        EXPECT_EQ(0, font->lfWeight);
    }
    EXPECT_EQ(-16, gFirstDefaultFont.lfHeight);
    EXPECT_EQ(-28, gTextFontDefault.lfHeight);

    HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, edit);
    UseSystemFontOnWindow(edit);
    HFONT first = (HFONT)SendMessageA(edit, WM_GETFONT, 0, 0);
    ASSERT_NE(nullptr, first);
    LOGFONTA system = {}, made = {};
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system);
    GetObjectA(first, sizeof made, &made);
    EXPECT_STREQ(system.lfFaceName, made.lfFaceName);
    RenewWindowFont(edit);
    HFONT second = (HFONT)SendMessageA(edit, WM_GETFONT, 0, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(0, GetObjectA(first, sizeof made, &made));   // the old one is deleted
    DeleteWindowFont();
    EXPECT_EQ(0, GetObjectA(second, sizeof made, &made));
    DestroyWindow(edit);
}

}  // namespace
