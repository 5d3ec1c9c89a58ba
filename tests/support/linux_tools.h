// Running programs of the Linux side from a test under Wine: the outside
// readers that check what the programs write (ImageMagick, poppler ...).
//
// Wine starts a Linux program that CreateProcess is given, but hands back
// no process to wait for: the program runs inside a small shell script that
// stores its output and, last, its exit code, and the test waits for that.
#ifndef SHEET_TESTS_SUPPORT_LINUX_TOOLS_H
#define SHEET_TESTS_SUPPORT_LINUX_TOOLS_H

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

struct LinuxRun {
    int exitCode = -1;     // -1 when the program could not be started or did not end in time
    std::string output;    // what it wrote to standard output and error
};

// Runs `argv` (a program on the PATH or an absolute Linux path, then its
// arguments; Windows paths among them go through LinuxPath first) and waits
// up to `timeout` milliseconds for it to end.
LinuxRun RunLinuxProgram(const std::vector<std::string>& argv, DWORD timeout = 60000);

// The Linux path of a Windows path (Wine's own mapping); "" when it has none.
std::string LinuxPath(const std::string& windowsPath);

// True when the program can be found on the Linux side's PATH.
bool HaveLinuxProgram(const std::string& name);

// ---- ImageMagick ----------------------------------------------------------------
// Files are named by their Windows paths; a file name may carry ImageMagick's
// format prefix ("TGA:path") only through the Linux path, so these take a
// plain path and let ImageMagick recognise the file by its contents.

// "<format> <width> <height>" as `identify` reads the file (its first
// image), or "" when it cannot read it.
std::string IdentifyImage(const std::string& path);
// The largest difference of one channel of one pixel between two pictures
// of the same size, from 0 (equal) to 1 (`compare -metric PAE`); -1 when
// they cannot be compared (a file unreadable, the sizes differ).
double PeakImageDifference(const std::string& a, const std::string& b);
// How many pixels of two pictures of the same size differ by more than
// `fuzzPercent` per cent (`compare -metric AE -fuzz`); -1 when they cannot
// be compared.
long DifferentPixelCount(const std::string& a, const std::string& b, double fuzzPercent);
// Writes `source` with its transparent parts put on white, alpha removed,
// to `target` (any format ImageMagick writes, by its extension).
bool FlattenImageOnWhite(const std::string& source, const std::string& target);

}  // namespace testing_support

#endif
