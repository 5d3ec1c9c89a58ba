// A program of the build started as its caller starts it (its own process,
// a command line, a working folder), watched from the test: its windows,
// its message boxes (answered from a second thread), its modules and its
// end. A program still running when the object goes is ended.
#ifndef SHEET_TESTS_SUPPORT_STARTED_PROGRAM_H
#define SHEET_TESTS_SUPPORT_STARTED_PROGRAM_H

#include "support/gui.h"

#include <windows.h>

#include <memory>
#include <string>

namespace testing_support {

// A cold Wine on a busy machine may take a while to start a program.
const DWORD kProgramStartTimeout = 60000;
const DWORD kProgramEndTimeout = 30000;

class StartedProgram {
public:
    StartedProgram() = default;
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Starts `program` with the command line: its quoted path, then, when
    // there are any, one blank and the arguments byte for byte.
    bool Start(const std::string& program, const std::string& arguments,
               const std::string& directory);
    DWORD ProcessId() const { return info_.dwProcessId; }
    // From now until the program has ended, its message boxes are answered
    // with `button` (OK where a box has no such button) and recorded.
    void AnswerBoxes(int button);
    BoxAnswerer& Answerer() { return *answerer_; }
    // Whether the program has loaded a module of this file name.
    bool HasLoaded(const char* name) const;
    // A visible top-level window of the program of the class; null when
    // there is none.
    HWND Find(const char* className) const;
    // A top-level window of the program of the class, shown or hidden;
    // null when there is none.
    HWND FindAny(const char* className) const;
    // The program's windows of the class, top-level or child, shown or
    // hidden.
    int CountWindows(const char* className) const;
    bool Ended() const;
    // Dispatches this thread's messages (broadcasts of the program) until
    // the program has ended; false on timeout.
    bool WaitForEnd(DWORD timeout = kProgramEndTimeout) const;
    DWORD ExitCode() const;

private:
    PROCESS_INFORMATION info_ = {};
    std::unique_ptr<BoxAnswerer> answerer_;
};

}  // namespace testing_support

#endif
