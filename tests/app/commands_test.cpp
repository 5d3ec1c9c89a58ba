// The frame's command handler: the dispatch rules, the new design window,
// closing and exit, the edit commands on the sheet's objects, help and
// about, the exchange write-back and Save as Layout Template.
#include "frame_fixture.h"

#include "plan/plan.h"
#include "sample_exchange.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace frame_testing;
using testing_support::FileExists;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// ---- the active design window records the commands forwarded to it -----------

std::vector<int> gForwarded;
WNDPROC gDesignProc = nullptr;

LRESULT CALLBACK RecordingDesignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) gForwarded.push_back(LOWORD(wParam));
    return CallWindowProcA(gDesignProc, window, message, wParam, lParam);
}

void RecordForwardedCommands(HWND design)
{
    gForwarded.clear();
    gDesignProc = (WNDPROC)SetWindowLongPtrA(design, GWLP_WNDPROC,
                                             (LONG_PTR)RecordingDesignProc);
}

// A sheet object, not selected: an open line through the points (x, 0, z),
// on the first floor, in the shown plans.
DesignObject* AddSheetLine(float x1, float z1, float x2, float z2)
{
    DesignDocument* design = gCurrentDesign;
    const float points[6] = { x1, 0.0f, z1, x2, 0.0f, z2 };
    const float straight[6] = {};
    DesignObject* line = CreateOpenPolyline(points, nullptr, straight, straight, nullptr, nullptr,
                                            2, design->firstLayer, 0);
    if (!line) return nullptr;
    line->identifier = -1;
    line->planMask = design->settings->shownPlans;
    SetObjectSelected(line, 2, 0);   // new shapes come selected
    return line;
}

bool OnFirstFloor(const DesignObject* object)
{
    for (DesignObject* o = gCurrentDesign->firstLayer->firstObject; o; o = o->next)
        if (o == object) return true;
    return false;
}

bool LabelRecorded(const char* label)
{
    for (const auto& text : gUndoHistory.labels)
        if (strcmp(text, label) == 0) return true;
    return false;
}

void StartUndoHistory()
{
    memset(&gUndoHistory, 0, sizeof gUndoHistory);
    gUndoHistory.oldest = gUndoHistory.newest = gUndoHistory.current = -1;
    gUndoHistory.size = kUndoDefaultLevels;
    gUndoHistory.enabled = 1;
    ClearUndoHistory();
}

// ---- dispatch -----------------------------------------------------------------------

TEST_F(FrameTest, WithoutADesignOnlyTheStartAndEndCommandsRunTheRestOfferANewDesign)
{
    {
        BoxAnswerer answerer(IDNO);
        EXPECT_EQ(0, HandleFrameCommand(frame_, kCmdSelectAll, 0));
        Pump();
        ASSERT_EQ(1u, answerer.Boxes().size());
        EXPECT_EQ("No design windows are open.  To use this option, you must either open an "
                  "existing design, or create a new design.  Would you like to create a new "
                  "design?",
                  answerer.Boxes()[0].text);
        EXPECT_EQ(frame_, answerer.Boxes()[0].owner);
        EXPECT_EQ(0, DesignWindowCount());

        // These run without asking.
        for (int command : { kCmdOpenDesign, kCmdDesignProgram1, kCmdDesignProgram3,
                             kCmdReadExchange, kCmdCloseAllDesigns })
            HandleFrameCommand(frame_, (WPARAM)command, 0);
        Pump();
        EXPECT_EQ(1u, answerer.Boxes().size());
    }
    {
        BoxAnswerer answerer(IDYES);
        HandleFrameCommand(frame_, kCmdCut, 0);
        EXPECT_TRUE(PumpUntil([this] { return DesignWindowCount() == 1; }));
        EXPECT_NE(nullptr, gCurrentDesign);
    }
    EXPECT_EQ(0, HandleFrameCommand(nullptr, kCmdNewDesign, 0));
}

TEST_F(FrameTest, CommandsWithoutAnActionHereGoToTheActiveDesignWindow)
{
    HWND design = OpenDesign();
    ASSERT_NE(nullptr, design);
    RecordForwardedCommands(design);
    struct Case {
        int command;
        uint8_t result;
        bool forwarded;
    };
    const Case cases[] = {
        { kCmdOpenDesign, 0, true },       // Ctrl+O has no action of its own
        { 5009, 0, true },
        { kCmdDesignProgram2, 0, true },
        { 5999, 0, true },                 // no command of that number
        { 0, 0, false },
        { kCmdInert16, 1, false },
        { kDuplicateCopy, 1, false },
        { kCmdBringToFront, 1, false },
        { kCmdInert5244, 1, false },
        // The arrangements act and still return 0 for the default procedure.
        { kCmdCascadeWindows, 0, false },
        { kCmdTileHorizontal, 0, false },
        { kCmdArrangeIcons, 0, false },
        { kCmdTileVertical, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        gForwarded.clear();
        EXPECT_EQ(c.result, HandleFrameCommand(frame_, MAKEWPARAM(c.command, 1), 77));
        EXPECT_EQ(c.forwarded ? std::vector<int>{ c.command } : std::vector<int>{}, gForwarded);
    }
    SetWindowLongPtrA(design, GWLP_WNDPROC, (LONG_PTR)gDesignProc);
}

// ---- design windows, closing and exit ---------------------------------------------------

TEST_F(FrameTest, NewDesignWindowsAreNumberedUntitledWindows)
{
    HWND first = OpenDesign();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(gPlanWindow, (HWND)GetWindowLongPtrA(first, 0));
    EXPECT_NE(nullptr, gCurrentDesign);
    EXPECT_EQ(nullptr, gCurrentDesign->name);
    char title[64] = "";
    GetWindowTextA(first, title, sizeof title);
    ASSERT_EQ(0, strncmp(title, "Untitled", 8));
    const long number = atol(title + 8);
    EXPECT_GT(number, 0);

    HWND second = OpenDesign();
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    GetWindowTextA(second, title, sizeof title);
    EXPECT_EQ(Format("Untitled", number + 1), title);
    EXPECT_EQ(2, DesignWindowCount());
    EXPECT_TRUE(IsZoomed(second));

}

// Closing a design window ends the program, so Ctrl+W (command 4) takes the
// way of Exit: the same question when the sheet was changed, the clean end
// recorded only when everything closed.
TEST_F(FrameTest, CtrlWEndsTheProgramTheWayExitDoes)
{
    struct Case {
        const char* name;
        int32_t modified;
        int answer;
        bool ends;
    };
    const Case cases[] = {
        { "unchanged", 0, IDCANCEL, true },
        { "changed, cancelled", 1, IDCANCEL, false },
        { "changed, not kept", 1, IDNO, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!frame_ || !IsWindow(frame_)) CreateFrame();
        WritePrivateProfileStringA("State", "Rescue", "5",
                                   Path("\\Plugins\\Sheetwright\\T!PREFS.INI").c_str());
        HWND design = OpenDesign();
        ASSERT_NE(nullptr, design);
        gCurrentDesign->settings->modified = c.modified;
        std::vector<std::string> texts;
        {
            BoxAnswerer answerer(c.answer);
            SendMessageA(frame_, WM_COMMAND, kCmdCloseWindow, 0);
            for (const ShownBox& box : answerer.Boxes()) texts.push_back(box.text);
        }
        EXPECT_EQ(texts, c.modified ? std::vector<std::string>{ "Update Current Design?" }
                                    : std::vector<std::string>{});
        EXPECT_EQ(c.ends, !IsWindow(frame_));
        EXPECT_EQ(c.ends, !IsWindow(design));
        EXPECT_EQ(c.ends, TakeQuitMessage());
        EXPECT_EQ(c.ends ? -1 : 5, RescueState());
        if (!c.ends) {
            gCurrentDesign->settings->modified = 0;
            DestroyFrame();
        }
        frame_ = nullptr;
    }
}

TEST_F(FrameTest, ExitRecordsACleanExitClosesTheDesignAndEndsTheProgram)
{
    OpenDesign();
    MessageListener listener;
    listener.Listen(gMsgPlugInClosingNoUpdate);
    BoxAnswerer answerer(IDCANCEL);
    SendMessageA(frame_, WM_COMMAND, kCmdExit, 0);
    EXPECT_FALSE(IsWindow(frame_));
    EXPECT_TRUE(TakeQuitMessage());
    EXPECT_EQ(-1, RescueState());
    EXPECT_TRUE(PumpUntil([&] { return listener.Got(gMsgPlugInClosingNoUpdate); }));
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(FrameTest, CloseAllKeepsADesignWhoseCloseWasCancelledAsItWasAndRecordsNothing)
{
    for (bool maximised : { true, false }) {
        SCOPED_TRACE(maximised ? "maximised" : "restored");
        HWND design = OpenDesign();
        if (!maximised) SendMessageA(gMdiClient, WM_MDIRESTORE, (WPARAM)design, 0);
        ASSERT_EQ(maximised, IsZoomed(design) != 0);
        gCurrentDesign->settings->modified = 1;
        BoxAnswerer answerer(IDCANCEL);
        EXPECT_EQ(1, HandleFrameCommand(frame_, kCmdCloseAllDesigns, 0));
        EXPECT_EQ(1u, answerer.Boxes().size());
        EXPECT_TRUE(IsWindow(design));
        // The design window is shown as it was before the question.
        EXPECT_EQ(maximised, IsZoomed(design) != 0);
        EXPECT_EQ(99, RescueState());
        gCurrentDesign->settings->modified = 0;
        SendMessageA(gMdiClient, WM_MDIDESTROY, (WPARAM)design, 0);
    }
}

// ---- the sheet's objects ----------------------------------------------------------------

TEST_F(FrameTest, CutDeleteAndClearRemoveTheSelectionInOneLabelledUndoStep)
{
    OpenDesign();
    struct Case {
        int command;
        const char* label;
    };
    const Case cases[] = {
        { kCmdCut, "Cut" },
        { kCmdDelete, "Delete" },
        { kCmdClear, "Delete" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        StartUndoHistory();
        DesignObject* chosen = AddSheetLine(0.0f, 0.0f, 10.0f, 0.0f);
        DesignObject* kept = AddSheetLine(0.0f, 5.0f, 10.0f, 5.0f);
        ASSERT_TRUE(chosen && kept);
        SetObjectSelected(chosen, 1, 0);
        EXPECT_EQ(1, HandleFrameCommand(frame_, (WPARAM)c.command, 0));
        EXPECT_FALSE(OnFirstFloor(chosen));
        EXPECT_TRUE(OnFirstFloor(kept));
        EXPECT_TRUE(LabelRecorded(c.label));
        EXPECT_EQ(2, UndoRingDistance(gUndoHistory.oldest, gUndoHistory.current));
    }
}

TEST_F(FrameTest, NewSelectsAllAndClearsTheSheetInOneDeleteStepEvenWhenEmpty)
{
    OpenDesign();
    StartUndoHistory();
    EXPECT_EQ(1, HandleFrameCommand(frame_, kCmdNewSheet, 0));
    EXPECT_TRUE(LabelRecorded("Delete"));
    EXPECT_EQ(2, UndoRingDistance(gUndoHistory.oldest, gUndoHistory.current));

    AddSheetLine(0.0f, 0.0f, 10.0f, 0.0f);
    AddSheetLine(0.0f, 5.0f, 10.0f, 5.0f);
    EXPECT_EQ(1, HandleFrameCommand(frame_, kCmdNewSheet, 0));
    EXPECT_EQ(nullptr, gCurrentDesign->firstLayer->firstObject);
    EXPECT_EQ(3, UndoRingDistance(gUndoHistory.oldest, gUndoHistory.current));
}

TEST_F(FrameTest, SelectAllSelectsTheSheetsObjectsOnly)
{
    OpenDesign();
    DesignObject* sheet = AddSheetLine(0.0f, 0.0f, 10.0f, 0.0f);
    DesignObject* design = AddSheetLine(0.0f, 5.0f, 10.0f, 5.0f);
    ASSERT_TRUE(sheet && design);
    design->identifier = 0;
    EXPECT_EQ(1, HandleFrameCommand(frame_, kCmdSelectAll, 0));
    EXPECT_TRUE(AreAllSegmentsSelected(sheet));
    EXPECT_FALSE(IsAnySegmentSelected(design));
}

TEST_F(FrameTest, FlipTurnsTheSelectionHalfATurnAboutTheMiddleOfItsBox)
{
    OpenDesign();
    StartUndoHistory();
    DesignObject* line = AddSheetLine(0.0f, 0.0f, 10.0f, 20.0f);
    DesignObject* other = AddSheetLine(100.0f, 100.0f, 110.0f, 100.0f);
    ASSERT_TRUE(line && other);
    SetObjectSelected(line, 1, 0);
    EXPECT_EQ(1, HandleFrameCommand(frame_, kCmdMirrorSelectionHorizontal, 0));

    ObjectSegment* a = line->firstSegment;
    ASSERT_TRUE(a && a->next);
    ObjectSegment* b = a->next;
    EXPECT_NEAR(10.0f, a->point[0], 1e-3);
    EXPECT_NEAR(20.0f, a->point[2], 1e-3);
    EXPECT_NEAR(0.0f, b->point[0], 1e-3);
    EXPECT_NEAR(0.0f, b->point[2], 1e-3);
    EXPECT_FLOAT_EQ(5.0f, gMirrorCentre[0]);
    EXPECT_FLOAT_EQ(10.0f, gMirrorCentre[1]);
    EXPECT_NEAR(100.0f, other->firstSegment->point[0], 1e-3);
    EXPECT_TRUE(LabelRecorded("Flip"));
}

// ---- help, about and printing in colour ----------------------------------------------

TEST_F(FrameTest, HelpWithoutItsHelpFileSaysSoAndGoesOn)
{
    OpenDesign();
    for (int command : { kCmdHelpContents, kCmdHelpIndex }) {
        SCOPED_TRACE(command);
        BoxAnswerer answerer(IDOK);
        EXPECT_EQ(1, HandleFrameCommand(frame_, (WPARAM)command, 0));
        EXPECT_EQ(Path("\\PlugIns\\Sheetwright\\Layout.chm"), gHelpFilePath);
        bool told = false;
        for (const ShownBox& box : answerer.Boxes())
            told = told || (box.text.find("could not be opened") != std::string::npos
                            && box.text.find(gHelpFilePath) != std::string::npos);
        EXPECT_TRUE(told);
    }
}

TEST_F(FrameTest, AboutNamesTheProgramAndItsVersion)
{
    OpenDesign();
    BoxAnswerer answerer(IDOK);
    EXPECT_EQ(1, HandleFrameCommand(frame_, kCmdAbout, 0));
    ASSERT_EQ(1u, answerer.Boxes().size());
    EXPECT_EQ(gCaption, answerer.Boxes()[0].caption);
    EXPECT_EQ(0u, answerer.Boxes()[0].text.find("Talvo! Sheetwright - Version "));
}

TEST_F(FrameTest, PrintInColourAsksAndRemembersTheAnswer)
{
    OpenDesign();
    for (int answer : { IDYES, IDNO }) {
        BoxAnswerer answerer(answer, gCaption);
        // Then comes the print dialog, or the system's word that there is
        // no printer to print on.
        BoxAnswerer printDialog(IDCANCEL, "Print");
        EXPECT_EQ(1, HandleFrameCommand(frame_, kCmdPrintInColour, 0));
        ASSERT_EQ(1u, answerer.Boxes().size());
        EXPECT_EQ("Would you like your design printed in color?", answerer.Boxes()[0].text);
        EXPECT_EQ(answer == IDYES ? 1 : 0, gPrintInColor);
    }
}

// ---- the exchange file -------------------------------------------------------------------

// The sheet is written back only for a design with a name, and only over
// an exchange file of a version the writer knows that a host handed over.
TEST_F(FrameTest, WriteBackRunsOnlyForADesignWithANameFromAHost)
{
    OpenDesign();
    // As after an exchange file of this version was read.
    gExchangeVersion = 10000;
    const std::string exchange = Path("\\Data.TXF");
    snprintf(gExchangeFilePath, sizeof gExchangeFilePath, "%s", exchange.c_str());
    struct Case {
        const char* name;
        bool named;
        int32_t version;     // of the exchange file read; 0: none was read
        bool written;
    };
    const Case cases[] = {
        { "no name", false, 10000, false },
        { "no exchange file read", true, 0, false },
        { "a version the writer does not know", true, 12345, false },
        { "named, from a host", true, 10000, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(exchange.c_str());
        free(gCurrentDesign->name);
        gCurrentDesign->name = c.named ? strdup("Talvo! Sheetwright") : nullptr;
        gExchangeVersion = c.version;
        EXPECT_EQ(1, HandleFrameCommand(frame_, kCmdWriteExchange, 0));
        EXPECT_EQ(c.written, FileExists(exchange));
    }
    EXPECT_STREQ("Talvo! Sheetwright", gSharedPath);
    gExchangeVersion = 0;
}

// Without an exchange file the program shows an empty sheet in an untitled
// design window (the frame's caption does not name the program twice),
// makes the folders it writes into,
// and takes the empty sheet as where undo starts: nothing counts as changed.
TEST_F(FrameTest, ReadingAMissingExchangeFileLeavesAnUnchangedEmptySheet)
{
    HWND design = OpenDesign();
    RemoveDirectoryA(Path("\\Plugins\\Sheetwright\\Data").c_str());
    snprintf(gExchangeFilePath, sizeof gExchangeFilePath, "%s", Path("\\none.TXF").c_str());
    gUndoHistory.oldest = gUndoHistory.newest = gUndoHistory.current = -1;
    gUndoHistory.enabled = 1;
    gCurrentDesign->settings->modified = 0;
    BoxAnswerer answerer(IDOK);
    SendMessageA(frame_, WM_COMMAND, kCmdReadExchange, 0);
    ASSERT_EQ(1u, answerer.Boxes().size());
    EXPECT_EQ("The Plug-In Exchange file could not be opened, so an empty layout sheet is shown.",
              answerer.Boxes()[0].text);
    EXPECT_EQ("Untitled", testing_support::WindowText(design));
    EXPECT_STREQ(gCaption, gCurrentDesign->name);
    EXPECT_TRUE(FileExists(Path("\\Plugins\\Sheetwright\\Data\\LayoutData1.dat")));
    EXPECT_EQ(1, gUndoHistory.oldest);
    EXPECT_EQ(1, gUndoHistory.current);
    EXPECT_EQ(0, gCurrentDesign->settings->modified);

    // A step that changes nothing leaves it unchanged; one that changes the
    // sheet does not.
    EXPECT_EQ(1, HandleFrameCommand(frame_, kCmdNewSheet, 0));
    EXPECT_EQ(0, gCurrentDesign->settings->modified);
    AddSheetLine(0.0f, 0.0f, 10.0f, 0.0f);
    EXPECT_EQ(1, HandleFrameCommand(frame_, kCmdNewSheet, 0));
    EXPECT_EQ(1, gCurrentDesign->settings->modified);
    EXPECT_EQ(1u, answerer.Boxes().size());
}

// The start names the design before the frame first shows: the frame's
// caption then already reads as it will once the exchange file is read,
// and reading the file, whether it is there or not, sets no window text
// (each change of a maximised design window's title draws the frame's
// caption again).
int gTitleChanges = 0;
WNDPROC gTitledProc = nullptr;

LRESULT CALLBACK CountingTitleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT) gTitleChanges++;
    return CallWindowProcA(gTitledProc, window, message, wParam, lParam);
}

TEST_F(FrameTest, TheDesignIsNamedBeforeTheFrameShowsAndReadingTheFileKeepsTheCaption)
{
    const std::string expected = std::string(gCaption) + " - [Untitled]";
    struct Case {
        const char* name;
        bool fileThere;
    };
    for (const Case& c : { Case{ "the host's file", true }, Case{ "no file", false } }) {
        SCOPED_TRACE(c.name);
        ShowWindow(frame_, SW_HIDE);
        HWND design = OpenDesign();
        ASSERT_NE(nullptr, design);
        ASSERT_TRUE(IsZoomed(design));
        // A new window is numbered; the frame's caption follows it.
        ASSERT_NE(expected, testing_support::WindowText(frame_));

        NameDesignForHost();
        EXPECT_FALSE(IsWindowVisible(frame_));
        EXPECT_EQ("Untitled", testing_support::WindowText(design));
        EXPECT_EQ(expected, testing_support::WindowText(frame_));
        EXPECT_STREQ(gCaption, gCurrentDesign->name);

        const std::string path = Path("\\Plugins\\Sheetwright\\Data.TXF");
        DeleteFileA(path.c_str());
        if (c.fileThere) {
            sample_exchange::Options options;
            options.version = 10000;
            ASSERT_TRUE(WriteFileBytes(path, sample_exchange::SampleHouse(options)));
        }
        snprintf(gExchangeFilePath, sizeof gExchangeFilePath, "%s", path.c_str());
        gTitleChanges = 0;
        gTitledProc = (WNDPROC)SetWindowLongPtrA(design, GWLP_WNDPROC,
                                                 (LONG_PTR)CountingTitleProc);
        {
            BoxAnswerer answerer(IDOK);
            ShowWindow(frame_, SW_SHOWNORMAL);
            SendMessageA(frame_, WM_COMMAND, kCmdReadExchange, 0);
            Pump();
            EXPECT_EQ(c.fileThere ? 0u : 1u, answerer.Boxes().size());
        }
        SetWindowLongPtrA(design, GWLP_WNDPROC, (LONG_PTR)gTitledProc);
        EXPECT_EQ(0, gTitleChanges);
        EXPECT_EQ("Untitled", testing_support::WindowText(design));
        EXPECT_EQ(expected, testing_support::WindowText(frame_));
        EXPECT_STREQ(gCaption, gCurrentDesign->name);

        // A title that does change is still set.
        free(gCurrentDesign->name);
        gCurrentDesign->name = strdup("House");
        UpdateDesignWindowTitle(gCurrentDesign->settings);
        EXPECT_EQ("House", testing_support::WindowText(design));
        EXPECT_EQ(std::string(gCaption) + " - [House]", testing_support::WindowText(frame_));
        // The sheet's boxes outlive the design; the next test starts without.
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        gCurrentDesign->settings->modified = 0;
    }
}

// ---- layout templates ----------------------------------------------------------------------

TEST(TemplateNames, AFreeNameHasNeitherAnInfoNorALayoutFile)
{
    TempDir dir;
    const std::string folder = dir.path() + "\\";
    for (const char* name : { "T0.TLI", "T1.TLD", "T2.TLI", "T2.TLD", "T4.TLP" })
        WriteFileBytes(folder + name, { 0 });
    struct Case {
        uint32_t numbers;
        std::set<std::string> allowed;   // empty: no free name
    };
    const Case cases[] = {
        { 4, { "T3" } },
        { 5, { "T3", "T4" } },   // a preview alone does not take a name
        { 3, {} },
        { 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers);
        // Many draws: the random start must never land on a taken name.
        for (int i = 0; i < 50; i++) {
            char base[MAX_PATH] = "x";
            int found = FindFreeTemplateBase(folder.c_str(), "T", c.numbers, base, sizeof base);
            EXPECT_EQ(c.allowed.empty() ? 0 : 1, found);
            if (c.allowed.empty()) {
                EXPECT_STREQ("", base);
                break;
            }
            ASSERT_EQ(0, strncmp(base, folder.c_str(), folder.size()));
            EXPECT_EQ(1u, c.allowed.count(base + folder.size())) << base;
        }
    }

    // A name that would not fit with its extension is not offered.
    char small[8];
    EXPECT_EQ(0, FindFreeTemplateBase("C:\\", "Tx", 10, small, sizeof small));
    EXPECT_STREQ("", small);
}

std::vector<std::string> TemplateFiles(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FrameTest, SaveAsLayoutTemplateWritesTheInfoTheLayoutAndThePreviewUnderAFreeName)
{
    OpenDesign();
    const std::string folder = Path("\\Plugins\\Sheetwright\\Templates");
    snprintf(gStatusPromptText, sizeof gStatusPromptText, "Porch");
    snprintf(gStatusPromptText2, sizeof gStatusPromptText2, "Front porch, one sheet");
    BoxAnswerer answerer(IDOK);
    ASSERT_EQ(1, SaveLayoutTemplate());
    EXPECT_EQ(0, gTemplateMode);
    EXPECT_EQ(10, gLibraryMode);

    std::vector<std::string> files = TemplateFiles(folder);
    ASSERT_EQ(3u, files.size());
    const std::string stem = files[0].substr(0, files[0].size() - 4);
    EXPECT_EQ(0u, stem.find("LayoutTemplate"));
    EXPECT_EQ(stem + ".TLD", files[0]);
    EXPECT_EQ(stem + ".TLI", files[1]);
    EXPECT_EQ(stem + ".TLP", files[2]);
    // The preview: a 50 x 50 picture of 24 bits.
    const std::vector<uint8_t> preview = ReadFileBytes(folder + "\\" + stem + ".TLP");
    ASSERT_EQ(preview.size(), 54u + 152u * 50u);
    EXPECT_EQ(preview[0], 'B');
    EXPECT_EQ(preview[18], 50);
    EXPECT_EQ(preview[22], 50);
    EXPECT_EQ(preview[28], 24);

    const std::string info = folder + "\\" + stem + ".TLI";
    char text[128] = "";
    GetPrivateProfileStringA("Description", "ObjectName", "", text, sizeof text, info.c_str());
    EXPECT_STREQ("Porch", text);
    GetPrivateProfileStringA("Description", "ObjectDescription", "", text, sizeof text,
                             info.c_str());
    EXPECT_STREQ("Front porch, one sheet", text);
    // A layout file of version 10500.
    std::vector<uint8_t> layout = ReadFileBytes(folder + "\\" + stem + ".TLD");
    ASSERT_GE(layout.size(), 6u);
    EXPECT_EQ((std::vector<uint8_t>{ 0x00, 0x00, 0x29, 0x04 }),
              std::vector<uint8_t>(layout.begin(), layout.begin() + 4));

    // A second template never takes the first one's name.
    ASSERT_EQ(1, SaveLayoutTemplate());
    EXPECT_EQ(6u, TemplateFiles(folder).size());
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(FrameTest, ATemplateThatCannotBeSavedLeavesNoInfoFileBehind)
{
    OpenDesign();
    const std::string folder = Path("\\Plugins\\Sheetwright\\Templates");
    snprintf(gStatusPromptText, sizeof gStatusPromptText, "Porch");
    BoxAnswerer answerer(IDOK);

    // The layout file cannot be written without the MDI client.
    HWND client = gMdiClient;
    gMdiClient = nullptr;
    EXPECT_EQ(0, SaveLayoutTemplate());
    gMdiClient = client;
    EXPECT_TRUE(TemplateFiles(folder).empty());
    EXPECT_EQ(0, gTemplateMode);

    // Nor without the templates folder.
    RemoveDirectoryA(folder.c_str());
    EXPECT_EQ(0, SaveLayoutTemplate());
    EXPECT_EQ(0, gTemplateMode);
    EXPECT_FALSE(FileExists(folder));
}

// A template whose file names do not fit writes nothing, and an info file
// that a failed save cannot remove is named: the library would otherwise
// list a template that cannot be loaded.
TEST_F(FrameTest, TemplateFilesThatCannotBeMadeOrRemovedAreReported)
{
    OpenDesign();
    const std::string folder = Path("\\Plugins\\Sheetwright\\Templates");
    {
        const std::string base = folder + "\\" + std::string(MAX_PATH, 'x');
        BoxAnswerer answerer(IDOK);
        EXPECT_EQ(0, SaveLayoutTemplateFiles(base.c_str()));
        ASSERT_EQ(1u, answerer.Count());
        const std::string head = "The layout template was not saved: the names of its files are "
                                 "too long.\n\n" + base + "\n";
        EXPECT_EQ(0u, answerer.Texts()[0].find(head)) << answerer.Texts()[0];
        EXPECT_EQ(0, gTemplateMode);
        EXPECT_TRUE(TemplateFiles(folder).empty());
    }
    {
        // The layout file cannot be written without the MDI client, and the
        // info file is held open by another without leave to delete it.
        const std::string base = folder + "\\Held";
        const std::string info = base + ".TLI";
        ASSERT_TRUE(WriteFileBytes(info, {}));
        HANDLE held = CreateFileA(info.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        HWND client = gMdiClient;
        gMdiClient = nullptr;
        std::vector<std::string> texts;
        {
            BoxAnswerer answerer(IDOK);
            EXPECT_EQ(0, SaveLayoutTemplateFiles(base.c_str()));
            texts = answerer.Texts();
        }
        gMdiClient = client;
        CloseHandle(held);
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ("The layout template was not saved, and its description file could not be "
                  "removed:\n\n" + info + "\n"
                      + testing_support::SystemErrorText(ERROR_SHARING_VIOLATION),
                  texts[0]);
        EXPECT_EQ(0, gTemplateMode);
        EXPECT_FALSE(FileExists(base + ".TLD"));
    }
}

}  // namespace
