// A test executable doubles as the small outside programs that the programs
// under test start: a test copies its own executable under the outside
// program's name (CopySelfAs), and a copy started under such a name does
// that program's part before any test runs, then exits.
//
// Including this header in one source file of a test executable is enough:
// its check runs while the executable starts.
//
// The stand-in print manager ("Sheetpress.EXE"), in the folder it was
// copied to:
//   - writes its raw command line (GetCommandLineA, every byte) to
//     "StandIn.cmdline";
//   - when "StandIn.ini" holds [Reply] Width and Height, writes them as
//     [PaperSize] Width and Height into "TvoPrIn.tpi" and then posts
//     "FRAME PRINT CLOSE", as the print manager reports a paper size.
// Where a program broadcasts, its stand-in posts to the top-level windows of
// the test process that started it only (see PostToStarter).
// The stand-in plug-in ("PlugInStandIn.EXE") writes the folder it was
// started in to "StandIn.cwd", then records its raw command line.
// The stand-in 3D print program ("Solidpress.EXE") copies "PRINT3D.BMP" of
// its folder to "StandIn.PRINT3D.BMP", then records its command line.
// A lingering program ("Lingering.EXE") records its command line and then
// runs until "StandIn.go" appears in its folder.
// The stand-in workshop ("T!3DFCR.EXE"), cabinet program ("T!Cabinet.EXE")
// and estimator ("T!3DCST.EXE") record their raw command line to
// "StandIn.cmdline". When the folder holds "StandIn.return", the workshop
// and the cabinet program then copy it over their exchange file
// ("T!3DFCR.TMP", "T!Cabinet.TMP") and post their closing message
// ("WORKBENCH CLOSING", "CABINET CLOSING"), as they do when they hand an
// object back. The estimator first copies the file its command line names
// to "StandIn.received", as it was when the estimator started.
#ifndef SHEET_TESTS_STAND_IN_H
#define SHEET_TESTS_STAND_IN_H

#include <string>

namespace testing_support {

// Does the stand-in's part and exits when this executable runs under a
// stand-in's name; returns false otherwise.
bool RunStandInIfCopied();
// Copies this executable to `path`; false when it could not.
bool CopySelfAs(const std::string& path);
// Waits up to `timeoutMs` for the file to exist; false on timeout.
bool WaitForFile(const std::string& path, unsigned timeoutMs);
// The command line that a stand-in in `folder` recorded, waiting up to
// `timeoutMs` for it; empty when none came. The record is taken away, so
// the next start records afresh. A program's start can take seconds on a
// busy machine, hence the generous default.
std::string TakeRecordedCommandLine(const std::string& folder, unsigned timeoutMs = 30000);

inline const bool kStandInChecked = RunStandInIfCopied();

}  // namespace testing_support

#endif
