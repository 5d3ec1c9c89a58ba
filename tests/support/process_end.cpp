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
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Longer than any test takes on a loaded machine, well within ctest's limit
// for a whole executable.
DWORD TestTimeLimit()
{
    const char* text = getenv("SHEET_TEST_LIMIT_SECONDS");
    long seconds = text ? strtol(text, nullptr, 10) : 0;
    return (DWORD)(seconds > 0 ? seconds : 300) * 1000;
}

CRITICAL_SECTION gLock;
std::string gRunning;  // "Suite.Name" of the test under way, empty between tests
DWORD gStarted = 0;

BOOL CALLBACK PrintChildText(HWND window, LPARAM)
{
    char text[256] = "";
    if (GetWindowTextA(window, text, sizeof text) > 0) fprintf(stderr, "      \"%s\"\n", text);
    return TRUE;
}

BOOL CALLBACK PrintOwnWindow(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    char className[64] = "", caption[256] = "";
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    fprintf(stderr, "    window %s \"%s\"\n", className, caption);
    EnumChildWindows(window, PrintChildText, 0);
    return TRUE;
}

DWORD WINAPI Watch(void*)
{
    const DWORD limit = TestTimeLimit();
    for (;;) {
        Sleep(1000);
        EnterCriticalSection(&gLock);
        const bool overdue = !gRunning.empty() && GetTickCount() - gStarted > limit;
        const std::string name = gRunning;
        LeaveCriticalSection(&gLock);
        if (!overdue) continue;
        fflush(stdout);
        fprintf(stderr, "\n[ TIMEOUT  ] %s did not end within %lu s; visible windows:\n",
                name.c_str(), (unsigned long)(limit / 1000));
        EnumWindows(PrintOwnWindow, 0);
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
}

class EndAfterResults : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        EnterCriticalSection(&gLock);
        gRunning = std::string(test.test_suite_name()) + "." + test.name();
        gStarted = GetTickCount();
        LeaveCriticalSection(&gLock);
        // Seen at once, so that a test that ends the process is named.
        fflush(stdout);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        EnterCriticalSection(&gLock);
        gRunning.clear();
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndAfterResults);
    HANDLE watcher = CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
    if (watcher) CloseHandle(watcher);
    return true;
}();

}  // namespace
