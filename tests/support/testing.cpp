#include "support/testing.h"
#include "support/stand_in.h"

#include <windows.h>
#include <tlhelp32.h>
#include <cstdio>
#include <cstring>

namespace testing_support {

static void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            std::string full = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(full);
            else {
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

TempDir::TempDir() {
    char cwd[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof cwd, cwd);
    std::string base = (n > 0 && n < sizeof cwd) ? std::string(cwd) : std::string(".");
    static unsigned counter = 0;
    for (;;) {
        char name[64];
        snprintf(name, sizeof name, "\\tmp%lu_%u", (unsigned long)GetCurrentProcessId(), counter++);
        path_ = base + name;
        if (CreateDirectoryA(path_.c_str(), nullptr)) break;
        if (GetLastError() != ERROR_ALREADY_EXISTS) { path_.clear(); break; }
    }
}

TempDir::~TempDir() {
    if (!path_.empty()) RemoveTree(path_);
}

// Opened with every sharing mode: a program that has just renamed a file
// into place can still hold it open for deletion for a moment, and an open
// that does not share deletion (as fopen's) is refused meanwhile.
static bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out) {
    out->clear();
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    uint8_t buf[65536];
    DWORD n = 0;
    bool ok = true;
    while ((ok = ReadFile(f, buf, sizeof buf, &n, nullptr) != 0) && n > 0)
        out->insert(out->end(), buf, buf + n);
    CloseHandle(f);
    if (!ok) out->clear();
    return ok;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::vector<uint8_t> out;
    ReadWholeFile(path, &out);
    return out;
}

std::string ReadFileText(const std::string& path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The same file, whatever letter case and short or long names the two
// paths are written with.
static bool SameFile(const std::string& a, const std::string& b) {
    char longA[MAX_PATH] = "", longB[MAX_PATH] = "";
    const DWORD na = GetLongPathNameA(a.c_str(), longA, sizeof longA);
    const DWORD nb = GetLongPathNameA(b.c_str(), longB, sizeof longB);
    if (na == 0 || na >= sizeof longA || nb == 0 || nb >= sizeof longB)
        return _stricmp(a.c_str(), b.c_str()) == 0;
    return _stricmp(longA, longB) == 0;
}

bool WaitForStartedPrograms(const std::string& path, unsigned timeoutMs) {
    const size_t slash = path.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const DWORD self = GetCurrentProcessId();
    std::vector<HANDLE> running;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID != self) continue;
        const char* exe = strrchr(entry.szExeFile, '\\');
        if (_stricmp(exe ? exe + 1 : entry.szExeFile, name.c_str()) != 0) continue;
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                     entry.th32ProcessID);
        if (!process) continue;   // ended since the snapshot
        char image[MAX_PATH] = "";
        DWORD size = sizeof image;
        if (QueryFullProcessImageNameA(process, 0, image, &size) && !SameFile(image, path)) {
            CloseHandle(process);
            continue;
        }
        running.push_back(process);
    }
    CloseHandle(snapshot);
    const DWORD start = GetTickCount();
    bool ended = true;
    for (HANDLE process : running) {
        const DWORD spent = GetTickCount() - start;
        const DWORD left = spent < timeoutMs ? timeoutMs - spent : 0;
        if (WaitForSingleObject(process, left) != WAIT_OBJECT_0) ended = false;
        CloseHandle(process);
    }
    return ended;
}

bool DeleteStartedProgram(const std::string& path, unsigned timeoutMs) {
    return WaitForStartedPrograms(path, timeoutMs) && DeleteFileA(path.c_str());
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (fclose(f) != 0) ok = false;
    return ok;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

bool CopyFolder(const std::string& from, const std::string& to) {
    if (!CreateDirectoryA(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((from + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool copied = true;
    do {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            copied = CopyFolder(from + "\\" + name, to + "\\" + name) && copied;
        else
            copied = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE)
                && copied;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return copied;
}

std::string SystemErrorText(DWORD error) {
    char text[512] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             error, 0, text, sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) text[--n] = '\0';
    return text;
}

}  // namespace testing_support

// ---- stand-ins for outside programs ------------------------------------------------

namespace testing_support {

namespace {

std::string OwnPath()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    return (n > 0 && n < sizeof path) ? std::string(path, n) : std::string();
}

// Every stand-in records its raw command line; the file appears whole
// (written beside and renamed), so a test that waits for it never reads
// half of it.
void RecordCommandLine(const std::string& folder)
{
    const char* line = GetCommandLineA();
    std::string temp = folder + "\\StandIn.cmdline.part";
    std::vector<uint8_t> bytes(line, line + strlen(line));
    if (WriteFileBytes(temp, bytes))
        MoveFileExA(temp.c_str(), (folder + "\\StandIn.cmdline").c_str(),
                    MOVEFILE_REPLACE_EXISTING);
}

// The program that started this stand-in: the test process.
DWORD StarterProcessId()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    const DWORD self = GetCurrentProcessId();
    DWORD parent = 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more && !parent;
         more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    return parent;
}

// The programs broadcast their messages to every top-level window; the
// stand-ins post theirs to the windows of the test that started them only,
// since the tests running beside it on the same desktop have frames that
// would take the message as theirs.
void PostToStarter(const char* message)
{
    struct Target {
        DWORD process;
        UINT message;
    } target = { StarterProcessId(), RegisterWindowMessageA(message) };
    if (!target.process || !target.message) return;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            const Target* t = (const Target*)data;
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == t->process) PostMessageA(window, t->message, 0, 0);
            return TRUE;
        },
        (LPARAM)&target);
}

// The stand-in print manager: records its command line, and reports the
// paper size that StandIn.ini asks for.
void StandInSheetpress(const std::string& folder)
{
    RecordCommandLine(folder);
    std::string ini = folder + "\\StandIn.ini";
    char width[32] = "", height[32] = "";
    GetPrivateProfileStringA("Reply", "Width", "", width, sizeof width, ini.c_str());
    GetPrivateProfileStringA("Reply", "Height", "", height, sizeof height, ini.c_str());
    if (!width[0] || !height[0]) return;
    std::string settings = folder + "\\TvoPrIn.tpi";
    WritePrivateProfileStringA("PaperSize", "Width", width, settings.c_str());
    WritePrivateProfileStringA("PaperSize", "Height", height, settings.c_str());
    PostToStarter("FRAME PRINT CLOSE");
}

// A return file the test left as "StandIn.return" becomes the program's
// exchange file, and the program's closing message is broadcast.
void ReturnPreparedFile(const std::string& folder, const char* exchange, const char* closing)
{
    const std::string prepared = folder + "\\StandIn.return";
    if (GetFileAttributesA(prepared.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    if (!CopyFileA(prepared.c_str(), (folder + "\\" + exchange).c_str(), FALSE)) return;
    PostToStarter(closing);
}

// The estimator keeps a copy of the file its command line names (the text
// after the quoted program path), as it found it when it started.
void KeepGivenFile(const std::string& folder)
{
    const char* line = GetCommandLineA();
    const char* close = line[0] == '"' ? strchr(line + 1, '"') : nullptr;
    if (!close || close[1] != ' ') return;
    CopyFileA(close + 2, (folder + "\\StandIn.received").c_str(), FALSE);
}

}  // namespace

bool RunStandInIfCopied()
{
    std::string path = OwnPath();
    size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return false;
    std::string name = path.substr(slash + 1);
    std::string folder = path.substr(0, slash);
    if (_stricmp(name.c_str(), "Sheetpress.EXE") == 0) {
        StandInSheetpress(folder);
        ExitProcess(0);
    }
    // A program that stays after it has started, until the test lets it
    // go: records its command line, then ends once "StandIn.go" is there.
    if (_stricmp(name.c_str(), "Lingering.EXE") == 0) {
        RecordCommandLine(folder);
        WaitForFile(folder + "\\StandIn.go", 60000);
        ExitProcess(0);
    }
    if (_stricmp(name.c_str(), "PlugInStandIn.EXE") == 0) {
        // The folder it was started in first, so that it is there once the
        // command line is.
        char current[MAX_PATH] = "";
        DWORD n = GetCurrentDirectoryA(sizeof current, current);
        if (n >= sizeof current) n = 0;
        WriteFileBytes(folder + "\\StandIn.cwd", std::vector<uint8_t>(current, current + n));
        RecordCommandLine(folder);
        ExitProcess(0);
    }
    // The 3D print program: keeps a copy of the picture it was given, then
    // records its command line (so that a test waiting for the record finds
    // the copy whole).
    if (_stricmp(name.c_str(), "Solidpress.EXE") == 0) {
        CopyFileA((folder + "\\PRINT3D.BMP").c_str(), (folder + "\\StandIn.PRINT3D.BMP").c_str(),
                  FALSE);
        RecordCommandLine(folder);
        ExitProcess(0);
    }
    // The workshop, the cabinet program and the estimator; the first two
    // hand back a return file when the test prepared one.
    const struct {
        const char* program;
        const char* exchange;
        const char* closing;
    } kSiblings[] = {
        { "T!3DFCR.EXE", "T!3DFCR.TMP", "WORKBENCH CLOSING" },
        { "T!Cabinet.EXE", "T!Cabinet.TMP", "CABINET CLOSING" },
        { "T!3DCST.EXE", nullptr, nullptr },
    };
    for (const auto& sibling : kSiblings) {
        if (_stricmp(name.c_str(), sibling.program) != 0) continue;
        // The copy first, so that it is there once the command line is.
        if (!sibling.exchange) KeepGivenFile(folder);
        RecordCommandLine(folder);
        if (sibling.exchange) ReturnPreparedFile(folder, sibling.exchange, sibling.closing);
        ExitProcess(0);
    }
    return false;
}

bool CopySelfAs(const std::string& path)
{
    std::string self = OwnPath();
    return !self.empty() && CopyFileA(self.c_str(), path.c_str(), FALSE) != 0;
}

bool WaitForFile(const std::string& path, unsigned timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (FileExists(path)) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(20);
    }
}

std::string TakeRecordedCommandLine(const std::string& folder, unsigned timeoutMs)
{
    // The record appears whole, but until the stand-in has let go of it an
    // open can still be refused: it is read once it opens.
    const std::string file = folder + "\\StandIn.cmdline";
    const DWORD start = GetTickCount();
    std::vector<uint8_t> bytes;
    while (!ReadWholeFile(file, &bytes)) {
        if (GetTickCount() - start >= timeoutMs) return std::string();
        Sleep(20);
    }
    // Gone for good before returning, so that the next start's record is
    // never mistaken for this one: a delete only completes once the
    // stand-in has closed the file too.
    DeleteFileA(file.c_str());
    while (FileExists(file)) {
        if (GetTickCount() - start >= timeoutMs) break;
        DeleteFileA(file.c_str());
        Sleep(20);
    }
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace testing_support
