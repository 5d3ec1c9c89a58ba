// Small helpers shared by the test executables.
#ifndef SHEET_TESTS_TESTING_H
#define SHEET_TESTS_TESTING_H

#include <string>
#include <vector>
#include <cstdint>
#include <windows.h>

namespace testing_support {

// A fresh, empty folder under the test's working directory, removed with
// everything in it when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }
private:
    std::string path_;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
// The same bytes as a string (empty when the file cannot be read).
std::string ReadFileText(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool FileExists(const std::string& path);
// Waits, each by its process handle, until every program that this process
// started from the executable at `path` has ended: the file of a program
// that is still ending can be neither deleted nor replaced. False when one
// still runs after `timeoutMs`.
bool WaitForStartedPrograms(const std::string& path, unsigned timeoutMs);
// The executable of programs this process started, deleted once they have
// ended; false when one still runs after `timeoutMs` or the delete fails.
bool DeleteStartedProgram(const std::string& path, unsigned timeoutMs);
// The names of the files (not folders) in a folder, to see what a call
// left behind.
std::vector<std::string> FilesIn(const std::string& folder);
// The system's description of an error code (FormatMessage), without the
// line break it ends in.
std::string SystemErrorText(DWORD error);
// Copies a folder with everything below it into `to` (made when missing);
// false when something could not be copied.
bool CopyFolder(const std::string& from, const std::string& to);

#ifdef SHEET_BINARY_DIR
// A program of the build folder as a Windows path (Wine maps the Unix root
// to Z:).
inline std::string ProgramPath(const char* name)
{
    std::string path = std::string(SHEET_BINARY_DIR) + "/" + name;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path[0] == '\\' ? "Z:" + path : path;
}

// The build's textures (the "TEXTURES" folder of a program folder) put into
// the program folder given, as a host installation holds them.
inline bool InstallTextures(const std::string& programFolder)
{
    return CopyFolder(ProgramPath("TEXTURES"), programFolder + "\\TEXTURES");
}
#endif

#ifdef SHEET_SOURCE_DIR
// The bytes of a file kept in tests/fixtures (damaged files found outside
// the project, kept as they were found); empty when it cannot be read.
inline std::vector<uint8_t> ReadFixtureFile(const char* name)
{
    std::string path = std::string(SHEET_SOURCE_DIR) + "/tests/fixtures/" + name;
    for (char& c : path)
        if (c == '/') c = '\\';
    return ReadFileBytes(path[0] == '\\' ? "Z:" + path : path);
}
#endif

}  // namespace testing_support

#endif
