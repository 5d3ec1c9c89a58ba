// The help file the Help menu opens, as the build leaves it in the plug-in
// folder, read back by chmlib's extractor: its contents and its index lead
// to pages it holds, and no page links to one it does not hold.
#include "support/linux_tools.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::FilesIn;
using testing_support::LinuxPath;
using testing_support::ProgramPath;
using testing_support::ReadFileText;
using testing_support::RunLinuxProgram;
using testing_support::TempDir;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return (char)tolower(c); });
    return text;
}

// Every value of the pattern's first group in the text.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.push_back((*it)[1].str());
    return found;
}

class HelpFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.path().empty());
        const std::string chm = ProgramPath("PlugIns\\Sheetwright\\Layout.chm");
        ASSERT_TRUE(testing_support::FileExists(chm)) << chm;
        testing_support::LinuxRun run = RunLinuxProgram({ "extract_chmLib", LinuxPath(chm),
                                                          LinuxPath(folder_.path()) });
        ASSERT_EQ(0, run.exitCode) << run.output;
        for (const std::string& name : FilesIn(folder_.path())) files_.insert(Lower(name));
    }

    bool Holds(const std::string& name) const { return files_.count(Lower(name)) != 0; }
    std::string Text(const std::string& name) const { return ReadFileText(folder_.file(name)); }

    TempDir folder_;
    std::set<std::string> files_;  // the names of the pages and files at its root, lower case
};

TEST_F(HelpFile, ContentsAndIndexLeadToPagesItHolds)
{
    const std::regex local("<param name=\"Local\" value=\"([^\"]*)\"", std::regex::icase);
    struct Listing {
        const char* file;
        size_t fewest;  // entries it must at least have
    } listings[] = { { "Contents.hhc", 8 }, { "Index.hhk", 20 } };
    for (const Listing& listing : listings) {
        SCOPED_TRACE(listing.file);
        ASSERT_TRUE(Holds(listing.file));
        std::vector<std::string> pages = Matches(Text(listing.file), local);
        EXPECT_GE(pages.size(), listing.fewest);
        for (const std::string& page : pages) EXPECT_TRUE(Holds(page)) << page;
    }
    // The window opens on the first page of the contents.
    std::vector<std::string> contents = Matches(Text("Contents.hhc"), local);
    ASSERT_FALSE(contents.empty());
    EXPECT_EQ("Welcome.htm", contents[0]);
}

TEST_F(HelpFile, EveryPageHasATitleAndLinksOnlyToPagesItHolds)
{
    const std::regex title("<title>([^<]+)</title>", std::regex::icase);
    const std::regex link("(?:href|src)=\"([^\"#]*)[\"#]", std::regex::icase);
    int pages = 0;
    for (const std::string& name : files_) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".htm") != 0) continue;
        SCOPED_TRACE(name);
        pages++;
        const std::string text = Text(name);
        EXPECT_EQ(1u, Matches(text, title).size());
        for (const std::string& target : Matches(text, link)) {
            if (!target.empty()) {
                EXPECT_TRUE(Holds(target)) << target;
            }
        }
    }
    EXPECT_GE(pages, 8);
}

}  // namespace
