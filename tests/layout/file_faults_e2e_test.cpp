// The program's files under real faults, end to end: the real Sheetwright,
// started by a stand-in host on the sample house, writes on a folder that a
// test made for the fault.
// - A full disk (a small tmpfs mounted on the plug-in folder and nearly
//   filled) and a read-only folder (the same tmpfs mounted again read-only):
//   an undo snapshot, the print hand-over file, a layout saved as a
//   template, a DXF export, a BMP save and the write-back to the host's
//   exchange file on Exit with Yes each fail with a message that names the
//   file and the system's reason; every earlier file stays byte for byte, no
//   partial or temporary file stays behind, and the host hears that nothing
//   was handed back.
// - The program ended (TerminateProcess) in the middle of the write-back and
//   of a template's save: the earlier file is whole, the next start reads it
//   and the temporary file left behind is never taken for it.
// Mounting needs root (as the tests run on these machines); where it is
// refused the fault tests say so and are skipped.
#include "ui/commands.h"
#include "support/gui.h"
#include "support/linux_tools.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace {

using sample_exchange::WriteBack;
using testing_support::BoxAnswerer;
using testing_support::HostMessageKind;
using testing_support::PumpUntil;
using testing_support::ReadFileBytes;
using testing_support::StandInHost;
using testing_support::SystemErrorText;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const DWORD kCommandTimeout = 60000;
const char kCaption[] = "Talvo! Sheetwright";
const char kSaveErrorCaption[] = "File Save Error";
const char kPlugInErrorCaption[] = "Plug-In File Error";
const char kNoPrintManagerCaption[] = "Print Manager Cannot Open";
// The file that fills the disk; not one of the program's.
const char kFiller[] = "filler.bin";
// The sheet's line has this many points, so that every file the program
// writes of the sheet is far larger than the room left on a nearly full
// disk, and takes long enough to write that the program can be ended in
// the middle.
const int32_t kLongLinePoints = 10000;

std::string Describe(const std::vector<testing_support::ShownBox>& boxes)
{
    std::string text;
    for (const auto& b : boxes) text += "[" + b.caption + ": " + b.text + "] ";
    return text;
}

// Paths are compared as the system compares them, without regard to case.
bool ContainsPath(std::string text, std::string path)
{
    for (char& c : text) c = (char)toupper((unsigned char)c);
    for (char& c : path) c = (char)toupper((unsigned char)c);
    return text.find(path) != std::string::npos;
}

// ---- the folder of the fault --------------------------------------------------

// A tmpfs of its own mounted on a folder for the length of a test.
class FaultFolder {
public:
    ~FaultFolder() { Unmount(); }

    // Lazily: a program of the test may still hold the folder for a moment
    // after its end. True once the folder is no mount point any more.
    bool Unmount()
    {
        if (mounted_.empty()) return true;
        testing_support::RunLinuxProgram({ "umount", "-l", mounted_ });
        if (IsMountPoint(mounted_)) return false;
        mounted_.clear();
        return true;
    }

    static bool IsMountPoint(const std::string& linuxPath)
    {
        return testing_support::RunLinuxProgram({ "mountpoint", "-q", linuxPath }).exitCode == 0;
    }

    // Mounts an empty tmpfs of `kib` KiB on the folder (a Windows path);
    // false with the reason when it cannot.
    bool Mount(const std::string& folder, int kib, std::string* why)
    {
        const std::string linux = testing_support::LinuxPath(folder);
        if (linux.empty()) {
            *why = "the folder has no Linux path";
            return false;
        }
        testing_support::LinuxRun run = testing_support::RunLinuxProgram(
            { "mount", "-t", "tmpfs", "-o", "size=" + std::to_string(kib) + "k", "tmpfs", linux });
        if (run.exitCode != 0) {
            *why = "mounting a tmpfs was refused (the tests need to run as root): " + run.output;
            return false;
        }
        mounted_ = linux;
        return true;
    }

    // Fills the disk up to `leaveKib` KiB of room.
    bool Fill(int leaveKib)
    {
        const std::string filler = mounted_ + "/" + kFiller;
        testing_support::LinuxRun run = testing_support::RunLinuxProgram(
            { "sh", "-c",
              "dd if=/dev/zero of='" + filler + "' bs=4096 2>/dev/null; truncate -s -" +
                  std::to_string(leaveKib) + "K '" + filler + "' && df -k --output=avail '" +
                  mounted_ + "' | tail -1" });
        return run.exitCode == 0 && atoi(run.output.c_str()) <= leaveKib + 4;
    }

    // Mounts the folder again read-only: no file in it can be written,
    // made or removed.
    bool MakeReadOnly()
    {
        return testing_support::RunLinuxProgram({ "mount", "-o", "remount,ro", mounted_ })
                   .exitCode == 0;
    }

private:
    std::string mounted_;
};

// Every file (not folder) of the folders with its bytes, the filler left out.
using FolderContents = std::map<std::string, std::vector<uint8_t>>;

FolderContents ReadFolders(const std::vector<std::string>& folders)
{
    FolderContents contents;
    for (const std::string& folder : folders)
        for (const std::string& name : testing_support::FilesIn(folder))
            if (name != kFiller) contents[folder + "\\" + name] = ReadFileBytes(folder + "\\" + name);
    return contents;
}

// The names of the temporary files in the folder that a write beside its
// target makes.
std::vector<std::string> TemporaryFiles(const std::string& folder)
{
    std::vector<std::string> found;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((folder + "\\~sw*.tmp").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        found.push_back(data.cFileName);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return found;
}

// ---- a user at a save dialog ------------------------------------------------------

// A visible dialog ("#32770") of the process for which `fits` holds; null
// when none.
HWND FindDialog(DWORD process, const std::function<bool(HWND)>& fits)
{
    struct Search {
        DWORD process;
        const std::function<bool(HWND)>* fits;
        HWND found;
    } search = { process, &fits, nullptr };
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            Search* s = (Search*)lParam;
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char cls[16] = "";
            GetClassNameA(window, cls, sizeof cls);
            if (owner != s->process || strcmp(cls, "#32770") != 0 || !IsWindowVisible(window)
                || !(*s->fits)(window))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        (LPARAM)&search);
    return search.found;
}

// The file name field of a file dialog: the edit of the Explorer dialog's
// name box, or the old dialog's edit.
HWND FileNameField(HWND dialog)
{
    HWND box = GetDlgItem(dialog, 0x47c);
    if (box) {
        HWND edit = FindWindowExA(box, nullptr, "Edit", nullptr);
        return edit ? edit : box;
    }
    return GetDlgItem(dialog, 0x480);
}

bool IsFileDialog(HWND dialog)
{
    return FileNameField(dialog) != nullptr;
}

// Waits for the save dialog `caption` of the process, types `path` as the
// file's name, presses Save and answers Yes to the question whether the
// existing file is to be replaced (a box the dialog owns, captioned with
// the dialog's own title, or "Error" when it has none). True when the
// dialog took the name.
bool SaveUnderName(DWORD process, const char* caption, const std::string& path)
{
    HWND dialog = nullptr;
    const DWORD start = GetTickCount();
    const std::string title = caption;
    while (!(dialog = FindDialog(process, [&](HWND d) {
                 return IsFileDialog(d) && testing_support::WindowText(d) == title;
             }))) {
        if (GetTickCount() - start > kCommandTimeout) return false;
        Sleep(10);
    }
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(FileNameField(dialog), WM_SETTEXT, 0, (LPARAM)path.c_str(),
                             SMTO_NORMAL, 10000, &result))
        return false;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The dialog goes, after the question when the file exists.
    while (IsWindow(dialog)) {
        if (HWND question = FindDialog(process, [&](HWND d) {
                return GetWindow(d, GW_OWNER) == dialog && GetDlgItem(d, IDYES);
            })) {
            PostMessageA(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
            while (IsWindow(question) && GetTickCount() - start < kCommandTimeout) Sleep(10);
        }
        if (GetTickCount() - start > kCommandTimeout) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

// ---- the program ---------------------------------------------------------------------

// These tests run alone, as the desktop ones do: they stop, end and starve
// the program of its disk, and beside the other test executables they have
// been seen to wait on the program for minutes.
class FileFaultsDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root_.path().empty());
        plugIn_ = host_.hostFolder() + "\\Plugins\\Sheetwright";
        snapshots_ = plugIn_ + "\\Data";
    }

    // Starts the program on the sample house with the long line.
    void Start()
    {
        sample_exchange::Options options;
        options.version = 9000;
        options.sheetLinePoints = kLongLinePoints;
        ASSERT_TRUE(host_.WriteExchangeFile(options));
        ASSERT_NO_FATAL_FAILURE(StartAgain(1));
    }
    // Starts the program on the exchange file as it is; `opens` is the
    // number of open messages the host has then heard.
    void StartAgain(int opens)
    {
        ASSERT_TRUE(host_.Start(testing_support::ProgramPath("Sheetwright.exe")));
        ASSERT_TRUE(PumpUntil([&] { return host_.Count(HostMessageKind::kOpen) >= opens; },
                              kStartTimeout))
            << "no open message";
        frame_ = host_.FindProgramWindow("FrameClass");
        ASSERT_NE(frame_, nullptr);
        // The first undo snapshot is stored after the open message.
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE,
                                     host_.processId());
        ASSERT_NE(process, nullptr);
        const DWORD idle = WaitForInputIdle(process, kStartTimeout);
        CloseHandle(process);
        ASSERT_EQ(idle, 0u) << "Sheetwright did not come to wait for input";
    }

    // The frame carries out the command; true once it has.
    bool Command(int command)
    {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(frame_, WM_COMMAND, (WPARAM)command, 0, SMTO_NORMAL,
                                   kCommandTimeout, &result) != 0;
    }
    // The command opens a save dialog, which is given `path`.
    void CommandSaving(int command, const char* dialogCaption, const std::string& path)
    {
        const DWORD process = host_.processId();
        std::future<bool> saved = std::async(std::launch::async, [=] {
            return SaveUnderName(process, dialogCaption, path);
        });
        EXPECT_TRUE(Command(command));
        EXPECT_TRUE(saved.get()) << "the dialog \"" << dialogCaption << "\" did not take "
                                 << path;
    }

    // The sheet grows eightfold (its long line copied and pasted three
    // times), so that a write of it takes long enough to be seen under way
    // on a busy machine.
    void GrowSheet()
    {
        for (int copies = 0; copies < 3; copies++) {
            ASSERT_TRUE(Command(kCmdSelectAll));
            ASSERT_TRUE(Command(kCmdCopy));
            ASSERT_TRUE(Command(kCmdPaste));
        }
    }

    // Runs `write` (which starts a write into `folder` and waits for it to
    // be done) on a second thread, and, as soon as the write's temporary
    // file appears, stops the program's thread: when the file is still
    // there the program is ended there and then (TerminateProcess), in the
    // middle of the write. A write that was done before the thread stood
    // still is let go on and tried again, a few times (`again` runs before
    // each new try). True when the program was ended in the middle of a
    // write.
    bool EndDuringWrite(const std::string& folder, const std::function<void()>& write,
                        const std::function<void()>& again = nullptr)
    {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, host_.processId());
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE,
                                   GetWindowThreadProcessId(frame_, nullptr));
        bool ended = false;
        for (int attempt = 0; attempt < 5 && process && thread && !ended; attempt++) {
            if (attempt > 0 && again) again();
            const std::vector<std::string> before = TemporaryFiles(folder);
            std::future<void> done = std::async(std::launch::async, write);
            auto fresh = [&] {
                for (const std::string& name : TemporaryFiles(folder))
                    if (std::find(before.begin(), before.end(), name) == before.end()) return name;
                return std::string();
            };
            std::string temp;
            while (temp.empty() && done.wait_for(std::chrono::milliseconds(0))
                                       != std::future_status::ready)
                temp = fresh();
            if (!temp.empty()) {
                SuspendThread(thread);
                if (testing_support::FileExists(folder + "\\" + temp)) {
                    TerminateProcess(process, 99);
                    WaitForSingleObject(process, kCommandTimeout);
                    ended = true;
                }
                ResumeThread(thread);
            }
            done.wait();
        }
        if (thread) CloseHandle(thread);
        if (process) CloseHandle(process);
        return ended;
    }

    TempDir root_;
    StandInHost host_{ root_.path() };
    std::string plugIn_, snapshots_;
    HWND frame_ = nullptr;
};

// ---- a program ended in the middle of a write ----------------------------------------

// Ended while it writes the sheet back: the host's file is as the host wrote
// it, and the next start reads it (its write-back hands the host's sheet
// back whole) and clears away the temporary file left behind.
TEST_F(FileFaultsDesktop, EndedWhileWritingBackTheNextStartReadsTheHostsFile)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(GrowSheet());
    // The file as it was before the write the program was ended in.
    std::vector<uint8_t> earlier = host_.written();
    ASSERT_TRUE(EndDuringWrite(
        plugIn_, [&] { Command(kCmdWriteExchange); },
        [&] { earlier = host_.ExchangeFileBytes(); }))
        << "the write-back was not seen under way";
    EXPECT_EQ(host_.ExchangeFileBytes(), earlier);
    EXPECT_EQ(TemporaryFiles(plugIn_).size(), 1u);

    ASSERT_NO_FATAL_FAILURE(StartAgain(2));
    ASSERT_TRUE(Command(kCmdWriteExchange));
    const WriteBack back = host_.ReadWriteBack();
    ASSERT_TRUE(back.complete);
    testing_support::ExpectSampleWriteBackHead(back, 9000);
    size_t longest = 0;
    for (const WriteBack::SheetObject& o : back.objects)
        longest = std::max(longest, o.points.size() / 3);
    EXPECT_EQ(longest, (size_t)kLongLinePoints);
    EXPECT_TRUE(TemporaryFiles(plugIn_).empty());
    host_.RequestClose();
    EXPECT_TRUE(host_.WaitForEnd(kCommandTimeout));
}

// Ended while it saves a layout over a template: the earlier template stays
// whole; the temporary file left behind is no template and goes with the
// next save into the folder.
TEST_F(FileFaultsDesktop, EndedWhileSavingATemplateKeepsTheEarlierOne)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string path = plugIn_ + "\\Sheet.TLD";
    ASSERT_NO_FATAL_FAILURE(CommandSaving(kCmdSaveLayoutAs, "Save As", path));
    std::vector<uint8_t> earlier = ReadFileBytes(path);
    ASSERT_GT(earlier.size(), 100000u);
    ASSERT_NO_FATAL_FAILURE(GrowSheet());

    const DWORD process = host_.processId();
    BoxAnswerer failed(IDOK, kSaveErrorCaption, process);
    EXPECT_TRUE(EndDuringWrite(plugIn_, [&] {
        std::future<bool> saved = std::async(std::launch::async, [=] {
            return SaveUnderName(process, "Save As", path);
        });
        Command(kCmdSaveLayoutAs);
        saved.get();
    }, [&] { earlier = ReadFileBytes(path); })) << "the save was not seen under way";
    EXPECT_EQ(failed.Count(), 0u) << Describe(failed.Boxes());
    EXPECT_EQ(ReadFileBytes(path), earlier);
    ASSERT_EQ(TemporaryFiles(plugIn_).size(), 1u);

    ASSERT_NO_FATAL_FAILURE(StartAgain(2));
    const std::string other = plugIn_ + "\\Other.TLD";
    ASSERT_NO_FATAL_FAILURE(CommandSaving(kCmdSaveLayoutAs, "Save As", other));
    EXPECT_GT(ReadFileBytes(other).size(), 100000u);
    EXPECT_EQ(ReadFileBytes(path), earlier);
    EXPECT_TRUE(TemporaryFiles(plugIn_).empty());
    host_.RequestClose();
    EXPECT_TRUE(host_.WaitForEnd(kCommandTimeout));
}

// ---- a full disk and a read-only folder ----------------------------------------------

// The boxes of the program's captions, answered (Yes where a box has it,
// else OK) and taken step by step.
class Boxes {
public:
    explicit Boxes(DWORD process)
        : program_(IDYES, kCaption, process), save_(IDOK, kSaveErrorCaption, process),
          plugIn_(IDOK, kPlugInErrorCaption, process),
          printManager_(IDOK, kNoPrintManagerCaption, process)
    {
    }
    // The boxes shown since the last call, by caption.
    std::vector<testing_support::ShownBox> New()
    {
        std::vector<testing_support::ShownBox> fresh;
        BoxAnswerer* answerers[] = { &program_, &save_, &plugIn_, &printManager_ };
        for (int i = 0; i < 4; i++) {
            const auto boxes = answerers[i]->Boxes();
            fresh.insert(fresh.end(), boxes.begin() + (long)seen_[i], boxes.end());
            seen_[i] = boxes.size();
        }
        return fresh;
    }

private:
    BoxAnswerer program_, save_, plugIn_, printManager_;
    size_t seen_[4] = {};
};

// A box among `boxes` of the caption whose text begins with `text` and
// names `path` and the system's description of `error`.
void ExpectToldOf(const std::vector<testing_support::ShownBox>& boxes, const char* caption,
                  const char* text, const std::string& path, DWORD error)
{
    for (const auto& box : boxes) {
        if (box.caption != caption || box.text.rfind(text, 0) != 0) continue;
        EXPECT_TRUE(ContainsPath(box.text, path)) << box.text << "\ndoes not name " << path;
        EXPECT_NE(box.text.find(SystemErrorText(error)), std::string::npos)
            << box.text << "\ndoes not give the reason " << SystemErrorText(error);
        return;
    }
    ADD_FAILURE() << "no box \"" << caption << ": " << text << "...\" among " << Describe(boxes);
}

// The earlier files the user keeps beside the host's: a template, a DXF
// export and a picture, each to be written over by its writer.
struct EarlierFile {
    const char* name;
    const char* bytes;
};
const EarlierFile kEarlierFiles[] = {
    { "Sheet.TLD", "an earlier layout template" },
    { "Plan.DXF", "0\nSECTION\nan earlier DXF export" },
    { "View.BMP", "BM an earlier picture" },
};

class FileFaultsOnAFolderDesktop : public FileFaultsDesktop {
protected:
    // Every writer on the folder once `fault` has made it unwritable, one
    // after the other in one run of the program, ending with Exit and Yes.
    // Each is told with `error`'s reason and leaves the folders as they were.
    // `lastRoom`, when given, takes the room that is left before the BMP
    // save: the hidden 3D view's picture can be smaller than that room.
    void RunWriters(const std::function<bool()>& fault, DWORD error,
                    const std::function<bool()>& lastRoom = nullptr)
    {
        for (const EarlierFile& f : kEarlierFiles)
            ASSERT_TRUE(testing_support::WriteFileBytes(
                plugIn_ + "\\" + f.name,
                std::vector<uint8_t>(f.bytes, f.bytes + strlen(f.bytes))));
        ASSERT_NO_FATAL_FAILURE(Start());
        const std::vector<std::string> folders = { plugIn_, snapshots_ };
        const FolderContents before = ReadFolders(folders);
        ASSERT_TRUE(before.count(host_.exchangePath()));
        ASSERT_TRUE(before.count(snapshots_ + "\\LayoutData1.dat"));
        // The snapshot that fails is the one after the last one stored
        // before the fault.
        int stored = 1;
        while (before.count(snapshots_ + "\\LayoutData" + std::to_string(stored + 1) + ".dat"))
            stored++;
        const std::string nextSnapshot =
            snapshots_ + "\\LayoutData" + std::to_string(stored + 1) + ".dat";
        ASSERT_TRUE(fault()) << "the fault could not be made";
        Boxes boxes(host_.processId());

        {
            SCOPED_TRACE("an undo snapshot");
            ASSERT_TRUE(Command(kCmdSelectAll));
            ASSERT_TRUE(Command(kCmdCopy));
            ASSERT_TRUE(Command(kCmdPaste));
            ExpectToldOf(boxes.New(), kCaption,
                         "An error was encountered while attempting to store the Undo state.",
                         nextSnapshot, error);
            EXPECT_EQ(ReadFolders(folders), before);
        }
        {
            SCOPED_TRACE("the print hand-over file");
            ASSERT_TRUE(Command(kCmdPrint));
            const auto told = boxes.New();
            ExpectToldOf(told, kSaveErrorCaption,
                         "An error was encountered while attempting to save this print file.",
                         plugIn_ + "\\PRINT.TMP", error);
            for (const auto& box : told)
                EXPECT_NE(box.caption, kNoPrintManagerCaption) << "the print manager was started";
            EXPECT_EQ(ReadFolders(folders), before);
        }
        const struct {
            const char* what;
            int command;
            const char* dialog;
            const char* name;
            const char* caption;
            const char* text;
        } saves[] = {
            { "a layout template", kCmdSaveLayoutAs, "Save As", "Sheet.TLD", kSaveErrorCaption,
              "An error was encountered while attempting to save this file." },
            { "a DXF export", kCmdExportDxf, "Export DXF", "Plan.DXF", kSaveErrorCaption,
              "An error was encountered while attempting to save this file." },
            { "a BMP save", kCmdExportSpaceviewBmp, "Export BMP", "View.BMP", kCaption,
              "A file error occurred while attempting to create the 3D Spaceview image file." },
        };
        for (const auto& save : saves) {
            SCOPED_TRACE(save.what);
            const std::string path = plugIn_ + "\\" + save.name;
            if (save.command == kCmdExportSpaceviewBmp && lastRoom) {
                ASSERT_TRUE(lastRoom());
            }
            ASSERT_NO_FATAL_FAILURE(CommandSaving(save.command, save.dialog, path));
            ExpectToldOf(boxes.New(), save.caption, save.text, path, error);
            EXPECT_EQ(ReadFolders(folders), before);
        }
        {
            SCOPED_TRACE("the write-back on Exit with Yes");
            PostMessageA(frame_, WM_COMMAND, kCmdExit, 0);
            ASSERT_TRUE(host_.WaitForEnd(kCommandTimeout)) << "Sheetwright did not end";
            const auto told = boxes.New();
            size_t asked = 0;
            for (const auto& box : told) asked += box.text == "Update Current Design?";
            EXPECT_EQ(asked, 1u) << Describe(told);
            ExpectToldOf(told, kPlugInErrorCaption,
                         "An error was encountered while attempting to create a Plug-In Exchange "
                         "file.",
                         host_.exchangePath(), error);
            EXPECT_TRUE(host_.WaitFor(HostMessageKind::kClosingNoUpdate));
            ASSERT_TRUE(host_.Settle());
            EXPECT_EQ(host_.Count(HostMessageKind::kClosingUpdate), 0);
            EXPECT_EQ(host_.ExchangeFileBytes(), host_.written());
            // The end of the program is recorded as a clean one where the
            // folder takes it; nothing else changed.
            const std::string rescue = plugIn_ + "\\T!PREFS.INI";
            FolderContents after = ReadFolders(folders);
            const std::string clean = "[State]\r\nRescue=-1\r\n";
            if (after[rescue] == std::vector<uint8_t>(clean.begin(), clean.end()))
                after[rescue] = before.at(rescue);
            EXPECT_EQ(after, before);
        }
    }
};

// The fault is taken away from within the faulted folder: the test's
// current folder being full or read-only must not keep the mount.
void ExpectUnmountedFromWithin(FaultFolder& folder, const std::string& path)
{
    char current[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(sizeof current, current);
    ASSERT_TRUE(n > 0 && n < sizeof current);
    ASSERT_TRUE(SetCurrentDirectoryA(path.c_str()));
    const bool unmounted = folder.Unmount();
    SetCurrentDirectoryA(current);
    EXPECT_TRUE(unmounted) << path << " is still mounted";
    EXPECT_FALSE(FaultFolder::IsMountPoint(testing_support::LinuxPath(path)));
}

TEST_F(FileFaultsOnAFolderDesktop, FullDiskKeepsEveryEarlierFile)
{
    FaultFolder folder;
    std::string why;
    if (!folder.Mount(plugIn_, 64 * 1024, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(FaultFolder::IsMountPoint(testing_support::LinuxPath(plugIn_)));
    ASSERT_TRUE(CreateDirectoryA(snapshots_.c_str(), nullptr));
    // Nearly full: every file of the long line is far larger than the room.
    RunWriters([&] { return folder.Fill(8); }, ERROR_DISK_FULL, [&] { return folder.Fill(0); });
    ASSERT_TRUE(folder.Fill(0));
    ExpectUnmountedFromWithin(folder, plugIn_);
}

TEST_F(FileFaultsOnAFolderDesktop, ReadOnlyFolderKeepsEveryEarlierFile)
{
    FaultFolder folder;
    std::string why;
    if (!folder.Mount(plugIn_, 64 * 1024, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(CreateDirectoryA(snapshots_.c_str(), nullptr));
    RunWriters([&] { return folder.MakeReadOnly(); }, ERROR_ACCESS_DENIED);
    ExpectUnmountedFromWithin(folder, plugIn_);
}

}  // namespace
