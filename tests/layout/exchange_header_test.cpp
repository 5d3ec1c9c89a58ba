// The exchange file's header: the host's directory becomes the program
// directory only when the header is one the program knows.
#include <gtest/gtest.h>

#include "app/app.h"
#include "support/gui.h"
#include "layout/layout.h"
#include "support/design_fixture.h"
#include "support/testing.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Appends the value low byte first; shifting it as unsigned keeps negative numbers well defined,
// so -7 becomes F9 FF FF FF.
void PutLong(std::vector<uint8_t>& out, int32_t v)
{
    for (int i = 0; i < 4; i++) out.push_back((uint8_t)((uint32_t)v >> (8 * i)));
}

// Builds a header and nothing after it: 14 bytes of fixed fields, then the folder's characters
// without a terminator. The stated length is written as given, so it can disagree with the
// characters that follow.
std::vector<uint8_t> ExchangeHeader(int32_t number, int32_t version, const std::string& dir,
                                    int32_t statedLength)
{
    std::vector<uint8_t> bytes;
    PutLong(bytes, number);
    PutLong(bytes, version);
    bytes.push_back(2);
    bytes.push_back(0);
    PutLong(bytes, statedLength);
    bytes.insert(bytes.end(), dir.begin(), dir.end());
    return bytes;
}

class ExchangeHeaderTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        // The old pointer is kept, not freed, and a heap copy stands in, because the test and
        // TearDown free whatever the global holds.
        saved_ = gAppDirectory;
        gAppDirectory = strdup("C:\\program");
    }
    void TearDown() override
    {
        free(gAppDirectory);
        gAppDirectory = saved_;
        DropDesign();
    }
    char* saved_ = nullptr;
};

TEST_F(ExchangeHeaderTest, HostDirectoryIsTakenOnlyFromAKnownSoundHeader)
{
    struct Case {
        const char* name;
        int32_t version;
        // Since -1 is the marker here, the negative case has to use another value, -7.
        int32_t statedLength;  // -1: the real length
        bool expected;  // the host's folder is taken
    } cases[] = {
        {"known version", 10000, -1, true},
        {"unknown version", 1234, -1, false},
        {"length beyond the file", 10000, 4096, false},
        {"negative length", 10000, -7, false},
    };
    testing_support::TempDir dir;
    std::string path = dir.file("Data.TXF");
    // The host's folder must exist to be taken.
    std::string host = dir.path() + "\\host";
    ASSERT_TRUE(CreateDirectoryA(host.c_str(), nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left the host's folder here, so each case starts from the same
        // directory.
        free(gAppDirectory);
        gAppDirectory = strdup("C:\\program");
        int32_t stated = c.statedLength == -1 ? (int32_t)host.size() : c.statedLength;
        ASSERT_TRUE(testing_support::WriteFileBytes(path, ExchangeHeader(7, c.version, host, stated)));
        {
            testing_support::BoxAnswerer plain(IDOK, gCaption);
            testing_support::BoxAnswerer damaged(IDOK, TranslateText("File Error - Unrecognized Format"));
            // Even the known version returns 0, since the file ends after its header; only the
            // directory tells the cases apart.
            EXPECT_EQ(ReadHostExchangeFile(path.c_str()), 0);
        }
        ASSERT_NE(gAppDirectory, nullptr);
        EXPECT_STREQ(gAppDirectory, c.expected ? host.c_str() : "C:\\program");
    }
}

}  // namespace
