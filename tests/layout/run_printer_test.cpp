// The printer of the run command: install_pdf_printer, as scripts/run.sh
// starts it, makes the prefix's default printer one whose port pipes each
// print through tools/print_to_pdf.sh into a new PDF file of the prints
// folder. Each print is its own file, read back with poppler; a file
// already there is never written over.
#include "printer_setup.h"
#include "support/linux_tools.h"
#include "support/pdf_printer.h"
#include "support/started_program.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <set>
#include <string>

namespace {

using testing_support::TempDir;

// The PDF files of the folder, by name.
std::set<std::string> PdfFiles(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.insert(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// One page with the text on the default printer; false when a step failed.
bool PrintPage(const char* text)
{
    char name[256];
    DWORD size = sizeof name;
    if (!GetDefaultPrinterA(name, &size)) return false;
    HDC dc = CreateDCA("WINSPOOL", name, nullptr, nullptr);
    if (!dc) return false;
    DOCINFOA doc = {};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = text;
    bool printed = StartDocA(dc, &doc) > 0 && StartPage(dc) > 0
        && TextOutA(dc, 300, 300, text, (int)strlen(text)) && EndPage(dc) > 0;
    printed = EndDoc(dc) > 0 && printed;
    DeleteDC(dc);
    return printed;
}

bool RunInstaller(const std::string& arguments)
{
    testing_support::StartedProgram installer;
    return installer.Start(testing_support::ProgramPath("install_pdf_printer.exe"), arguments, ".")
        && installer.WaitForEnd(testing_support::kProgramStartTimeout) && installer.ExitCode() == 0;
}

TEST(RunCommandPrinter, EachPrintBecomesANewPdfFileInThePrintsFolder)
{
    if (!testing_support::HaveLinuxProgram("ps2pdf")) GTEST_SKIP() << "no ps2pdf";
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string prints = dir.path() + "\\prints";
    const std::string script = std::string(SHEET_SOURCE_DIR) + "/tools/print_to_pdf.sh";
    // A print of an earlier run, which the next prints leave alone.
    ASSERT_TRUE(CreateDirectoryA(prints.c_str(), nullptr));
    const std::vector<uint8_t> earlier = { '%', 'P', 'D', 'F', '-', 'e', 'a', 'r', 'l', 'y' };
    ASSERT_TRUE(testing_support::WriteFileBytes(prints + "\\Sheet 7.pdf", earlier));

    ASSERT_TRUE(RunInstaller("\"" + script + "\" \"" + testing_support::LinuxPath(prints) + "\""));
    char name[256];
    DWORD size = sizeof name;
    ASSERT_TRUE(GetDefaultPrinterA(name, &size));
    EXPECT_STREQ(name, pdf_printer::kRunPrinterName);
    EXPECT_EQ(pdf_printer::PortOf(name).rfind("|sh ", 0), 0u) << pdf_printer::PortOf(name);

    ASSERT_TRUE(PrintPage("First print of the sheet"));
    ASSERT_TRUE(PrintPage("Second print of the sheet"));
    EXPECT_EQ(PdfFiles(prints),
              (std::set<std::string>{ "Sheet 7.pdf", "Sheet 8.pdf", "Sheet 9.pdf" }));
    EXPECT_EQ(testing_support::ReadFileBytes(prints + "\\Sheet 7.pdf"), earlier);
    const struct {
        const char* file;
        const char* text;
    } expected[] = { { "Sheet 8.pdf", "First print" }, { "Sheet 9.pdf", "Second print" } };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        const testing_support::PdfInfo info = testing_support::ReadPdfInfo(prints + "\\" + e.file);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NE(testing_support::ReadPdfText(prints + "\\" + e.file).find(e.text),
                  std::string::npos);
    }

    // Installed again (the next run), it stays the one printer of its name;
    // taken away, it is gone.
    const int printers = testing_support::PrinterCount();
    ASSERT_TRUE(RunInstaller("\"" + script + "\" \"" + testing_support::LinuxPath(prints) + "\""));
    EXPECT_EQ(testing_support::PrinterCount(), printers);
    ASSERT_TRUE(RunInstaller("--remove"));
    EXPECT_EQ(testing_support::PrinterCount(), printers - 1);
    EXPECT_TRUE(pdf_printer::PortOf(pdf_printer::kRunPrinterName).empty());
}

}  // namespace
