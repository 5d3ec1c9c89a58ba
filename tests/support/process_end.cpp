// Every test executable ends the moment its results are out: once the last
// test has run and the summary is printed, the process is ended with the
// result as its exit code, without the library teardown of a normal exit.
// Under Wine on a busy machine that teardown (the DLLs' detach, the GL
// driver's exit handlers joining threads Wine has already stopped) has been
// seen to hang for minutes after every test passed, or to have the process
// killed, and ctest then reports a passing run as a failure. No test depends
// on anything that runs after the summary.
//
// A test that does not end is ended here too, with its name and the windows
// of the process (a message box nobody answers is the usual cause) printed
// first, rather than waiting for ctest's timeout, which kills the process
// with its buffered output unseen.
//
// Whatever way the executable ends (its summary, a timeout, a crash), the
// Windows programs it started end with it: they are in a job that is closed
// with the executable's last handle. A program left running would otherwise
// hold ctest's output pipe, which it inherited, and ctest would wait for it
// until its own timeout.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Longer than any test takes on a loaded machine, well within ctest's limit
// for a whole executable.
DWORD TestTimeLimit()
{
    const char* text = getenv("SHEET_TEST_LIMIT_SECONDS");
    long seconds = text ? strtol(text, nullptr, 10) : 0;
    return (DWORD)(seconds > 0 ? seconds : 180) * 1000;
}

// The watcher allocates nothing: tests count the heap around what they run.
CRITICAL_SECTION gLock;
char gRunning[512];  // "Suite.Name" of the test under way, empty between tests
DWORD gStarted = 0;

// A window's text as the system keeps it: GetWindowText would send the
// window a message, and the window's thread may be the one that hangs.
void KeptText(HWND window, char* text, int size)
{
    wchar_t wide[256] = L"";
    text[0] = 0;
    if (InternalGetWindowText(window, wide, 256) > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, size, nullptr, nullptr);
    text[size - 1] = 0;
}

BOOL CALLBACK PrintChildText(HWND window, LPARAM)
{
    char text[256];
    KeptText(window, text, sizeof text);
    if (text[0]) fprintf(stderr, "      \"%s\"\n", text);
    return TRUE;
}

// Every visible top-level window, of this process and of the programs it
// started, with the texts of its controls.
BOOL CALLBACK PrintVisibleWindow(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!IsWindowVisible(window)) return TRUE;
    char className[64] = "", caption[256];
    GetClassNameA(window, className, sizeof className);
    KeptText(window, caption, sizeof caption);
    fprintf(stderr, "    window %s \"%s\" of process %lu%s\n", className, caption,
            (unsigned long)process, process == GetCurrentProcessId() ? " (this one)" : "");
    EnumChildWindows(window, PrintChildText, 0);
    return TRUE;
}

DWORD WINAPI Watch(void*)
{
    const DWORD limit = TestTimeLimit();
    for (;;) {
        Sleep(1000);
        EnterCriticalSection(&gLock);
        const bool overdue = gRunning[0] && GetTickCount() - gStarted > limit;
        char name[sizeof gRunning];
        memcpy(name, gRunning, sizeof name);
        LeaveCriticalSection(&gLock);
        if (!overdue) continue;
        fflush(stdout);
        fprintf(stderr, "\n[ TIMEOUT  ] %s did not end within %lu s; visible windows:\n",
                name, (unsigned long)(limit / 1000));
        EnumWindows(PrintVisibleWindow, 0);
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
}

class EndAfterResults : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        EnterCriticalSection(&gLock);
        snprintf(gRunning, sizeof gRunning, "%s.%s", test.test_suite_name(), test.name());
        gStarted = GetTickCount();
        LeaveCriticalSection(&gLock);
        // Seen at once, so that a test that ends the process is named.
        fflush(stdout);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        EnterCriticalSection(&gLock);
        gRunning[0] = 0;
        LeaveCriticalSection(&gLock);
    }
    void OnTestProgramEnd(const ::testing::UnitTest& unitTest) override
    {
        fflush(stdout);
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), unitTest.Passed() ? 0 : 1);
    }
};

// Appended before GoogleTest reads its flags: the end events go to the
// listeners in reverse order, so this one comes after the printers.
const bool kEndAfterResults = [] {
    InitializeCriticalSection(&gLock);
    if (HANDLE job = CreateJobObjectA(nullptr, nullptr)) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        // Left open on purpose: the system closes it as the process ends.
        if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                     sizeof limits) ||
            !AssignProcessToJobObject(job, GetCurrentProcess()))
            CloseHandle(job);
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndAfterResults);
    HANDLE watcher = CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
    if (watcher) CloseHandle(watcher);
    return true;
}();

}  // namespace
