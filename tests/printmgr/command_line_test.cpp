// The print manager's command line: the hand-over path followed directly by
// one raw job byte, read from the line as the system keeps it.
#include <gtest/gtest.h>

#include "app/app.h"
#include "layout/layout.h"
#include "printmgr/printmgr.h"

#include <string>

namespace {

TEST(PrintCommandLine, TheProgramTokenAndTheBlanksAfterItAreSkipped)
{
    struct Case {
        const char* line;
        const char* arguments;
    } cases[] = {
        { "\"C:\\My Apps\\Sheetpress.EXE\" D:\\x\x02", "D:\\x\x02" },
        { "C:\\Apps\\Sheetpress.EXE   \t D:\\x\x04", "D:\\x\x04" },
        { "Sheetpress.EXE", "" },
        { "\"C:\\unterminated", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_STREQ(SkipProgramToken(c.line), c.arguments);
    }
    EXPECT_STREQ(SkipProgramToken(nullptr), "");
}

// The last byte is the job, read as a signed byte; the rest, untrimmed and
// unquoted, is the path. A path of no character runs no job.
TEST(PrintCommandLine, TheLastByteIsTheJobAndTheRestThePath)
{
    const std::string path = "D:\\Apps\\Plugins\\Sheetwright\\PRINT.TMP";
    struct Case {
        std::string arguments;
        int runs;
        std::string path;
        int job;
    } cases[] = {
        { path + "\x02", 1, path, kPrintJobPrint },
        { path + "\x01", 1, path, kPrintJobSetup },
        { path + "\x04", 1, path, kPrintJobPaperSize },
        // The digit one is no job byte: the job switch finds nothing to do.
        { path + "1", 1, path, '1' },
        { " \"" + path + "\" \x02", 1, " \"" + path + "\" ", kPrintJobPrint },
        { path + "\xF0", 1, path, -16 },
        { "\x02", 0, "", kPrintJobPrint },
        { "", 0, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(TakePrintArguments(c.arguments.c_str()), c.runs);
        EXPECT_EQ(std::string(gExchangeFilePath), c.path);
        EXPECT_EQ(gPrintJob, c.job);
    }
}

// The path and its job byte must fit the 512 characters of the path
// buffer: a longer line runs no job rather than one taken from the path's
// last kept character.
TEST(PrintCommandLine, ALineTooLongForThePathBufferRunsNoJob)
{
    for (size_t length : { (size_t)511, (size_t)512, (size_t)513, (size_t)4000 }) {
        SCOPED_TRACE(length);
        std::string arguments(length - 1, 'a');
        arguments += '\x02';
        const bool fits = length < (size_t)kExchangePathSize;
        EXPECT_EQ(TakePrintArguments(arguments.c_str()), fits ? 1 : 0);
        EXPECT_EQ(strlen(gExchangeFilePath), fits ? length - 1 : 0u);
        EXPECT_EQ(gPrintJob, fits ? kPrintJobPrint : 0);
    }
}

}  // namespace
