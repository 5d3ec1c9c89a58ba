// Every test executable ends the moment its results are out: once the last
// test has run and the summary is printed, the process is ended with the
// result as its exit code, without the library teardown of a normal exit.
// Under Wine on a busy machine that teardown (the DLLs' detach, the GL
// driver's exit handlers joining threads Wine has already stopped) has been
// seen to hang for minutes after every test passed, or to have the process
// killed, and ctest then reports a passing run as a failure. No test depends
// on anything that runs after the summary.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace {

class EndAfterResults : public ::testing::EmptyTestEventListener {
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndAfterResults);
    return true;
}();

}  // namespace
