#include "support/linux_tools.h"
#include "support/testing.h"
#include "printer_setup.h"

#include <cstdio>
#include <cstdlib>

namespace testing_support {

namespace {

// Wine's kernel32 export that maps a Windows path to the Linux one; the
// result is allocated on the process heap.
typedef char*(CDECL* UnixFileNameProc)(LPCWSTR);

using pdf_printer::ShellWord;

}  // namespace

std::string LinuxPath(const std::string& windowsPath)
{
    static UnixFileNameProc toUnix = (UnixFileNameProc)(void*)GetProcAddress(
        GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    if (!toUnix) return "";
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(windowsPath.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) return "";
    wchar_t wide[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, full, -1, wide, MAX_PATH)) return "";
    char* unix = toUnix(wide);
    if (!unix) return "";
    std::string result = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

LinuxRun RunLinuxProgram(const std::vector<std::string>& argv, DWORD timeout)
{
    LinuxRun run;
    if (argv.empty()) return run;
    static unsigned counter = 0;
    // The script and its output go to the temporary folder, never to the
    // current one: a test may have made that one full or read-only, and it
    // still has to run the program that mends it (an unmount).
    char scratch[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof scratch, scratch);
    if (length == 0 || length >= sizeof scratch) return run;
    char base[MAX_PATH + 64];
    snprintf(base, sizeof base, "%slinuxrun%lu_%u", scratch, (unsigned long)GetCurrentProcessId(),
             counter++);
    const std::string script = std::string(base) + ".sh", output = std::string(base) + ".out";
    const std::string code = std::string(base) + ".rc";
    const std::string unixScript = LinuxPath(script), unixOutput = LinuxPath(output);
    const std::string unixCode = LinuxPath(code);
    if (unixScript.empty() || unixOutput.empty() || unixCode.empty()) return run;

    // The program is ended when the caller stops waiting for it, and the
    // shell lets go of the output it inherited from the test executable (a
    // pipe that ctest reads to its end): neither outlives the test.
    std::string command = "timeout -k 5 " + std::to_string((timeout + 999) / 1000) + " ";
    for (const std::string& arg : argv) command += ShellWord(arg) + " ";
    // The exit code arrives by a rename, so it is never seen half written.
    std::string text = "exec </dev/null >/dev/null 2>&1\n" + command + ">" +
                       ShellWord(unixOutput) + " 2>&1\n" +
                       "echo $? >" + ShellWord(unixCode + ".tmp") + "\n" +
                       "mv " + ShellWord(unixCode + ".tmp") + " " + ShellWord(unixCode) + "\n";
    if (!WriteFileBytes(script, std::vector<uint8_t>(text.begin(), text.end()))) return run;

    // Wine splits the command line the Windows way: double quotes.
    std::string commandLine = "/bin/sh \"" + unixScript + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA("Z:\\bin\\sh", &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        DeleteFileA(script.c_str());
        return run;
    }
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);

    const DWORD start = GetTickCount();
    while (!FileExists(code) && GetTickCount() - start < timeout) Sleep(5);
    if (FileExists(code)) {
        run.exitCode = atoi(ReadFileText(code).c_str());
        run.output = ReadFileText(output);
    }
    DeleteFileA(script.c_str());
    DeleteFileA(output.c_str());
    DeleteFileA(code.c_str());
    return run;
}

bool HaveLinuxProgram(const std::string& name)
{
    return RunLinuxProgram({ "sh", "-c", "command -v " + name }).exitCode == 0;
}

std::string IdentifyImage(const std::string& path)
{
    LinuxRun run = RunLinuxProgram({ "identify", "-format", "%m %w %h\\n", LinuxPath(path) });
    if (run.exitCode != 0) return "";
    size_t end = run.output.find('\n');
    return run.output.substr(0, end);
}

double PeakImageDifference(const std::string& a, const std::string& b)
{
    LinuxRun run = RunLinuxProgram({ "compare", "-metric", "PAE", LinuxPath(a), LinuxPath(b),
                                     "null:" });
    // 0 alike, 1 different; the normalised difference is in parentheses.
    if (run.exitCode != 0 && run.exitCode != 1) return -1;
    size_t open = run.output.find('(');
    if (open == std::string::npos) return -1;
    return atof(run.output.c_str() + open + 1);
}

long DifferentPixelCount(const std::string& a, const std::string& b, double fuzzPercent)
{
    char fuzz[32];
    snprintf(fuzz, sizeof fuzz, "%g%%", fuzzPercent);
    LinuxRun run = RunLinuxProgram({ "compare", "-metric", "AE", "-fuzz", fuzz, LinuxPath(a),
                                     LinuxPath(b), "null:" });
    if (run.exitCode != 0 && run.exitCode != 1) return -1;
    return atol(run.output.c_str());
}

bool FlattenImageOnWhite(const std::string& source, const std::string& target)
{
    return RunLinuxProgram({ "convert", LinuxPath(source), "-background", "white", "-alpha",
                             "remove", "-alpha", "off", LinuxPath(target) })
               .exitCode == 0;
}

}  // namespace testing_support
