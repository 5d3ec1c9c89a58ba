// The preferences file: plan colours read into the current design, and the
// rescue state written to the plug-in folder's copy.
#include "files/files.h"
#include "model/model.h"
#include "ui/ui.h"
#include "support/gui.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::FileExists;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

std::vector<uint8_t> Text(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The nine colour channels in the order of the preferences file.
std::vector<uint16_t> Channels(const DesignSettings* s)
{
    std::vector<uint16_t> c;
    c.insert(c.end(), s->foregroundColor, s->foregroundColor + 3);
    c.insert(c.end(), s->backgroundColor, s->backgroundColor + 3);
    c.insert(c.end(), s->inactiveColor, s->inactiveColor + 3);
    return c;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir_.path().empty());
        settings_ = (DesignSettings*)calloc(1, sizeof(DesignSettings));
        design_ = (DesignDocument*)calloc(1, sizeof(DesignDocument));
        ASSERT_NE(settings_, nullptr);
        ASSERT_NE(design_, nullptr);
        design_->settings = settings_;
        gCurrentDesign = design_;
        savedDirectory_ = gAppDirectory;
        SetAppDirectory(dir_.path());
    }
    void TearDown() override
    {
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        gCurrentDesign = nullptr;
        free(design_);
        free(settings_);
    }
    void SetAppDirectory(const std::string& path)
    {
        free(gAppDirectory);
        gAppDirectory = path.empty() ? nullptr : _strdup(path.c_str());
    }
    std::string PlugInFolder() const { return dir_.path() + "\\Plugins\\Sheetwright"; }
    bool MakePlugInFolder() const
    {
        return CreateDirectoryA((dir_.path() + "\\Plugins").c_str(), nullptr)
            && CreateDirectoryA(PlugInFolder().c_str(), nullptr);
    }
    std::string RescueValue() const
    {
        char value[32] = "";
        GetPrivateProfileStringA("State", "Rescue", "(none)", value, sizeof(value),
                                 (PlugInFolder() + "\\T!PREFS.INI").c_str());
        return value;
    }

    TempDir dir_;
    char* savedDirectory_ = nullptr;
    DesignSettings* settings_ = nullptr;
    DesignDocument* design_ = nullptr;
};

TEST_F(PrefsTest, WithoutAFileTheColoursAreThoseOfANewDesign)
{
    DesignSettings* fresh = NewDesignSettings();
    ASSERT_NE(fresh, nullptr);
    ReadColorPreferences();
    EXPECT_EQ(Channels(settings_), Channels(fresh));
    EXPECT_EQ(Channels(settings_),
              (std::vector<uint16_t>{ 0, 16448, 34952, 63736, 63736, 65535, 53456, 59624, 65535 }));
    free(fresh);
}

// Values are 16-bit channels: a number outside 0 to 65535 is held to the
// nearer end, not cut to its low bits; keys that are missing or not numbers
// keep their defaults.
TEST_F(PrefsTest, ColoursComeFromTheProgramDirectoryFile)
{
    ASSERT_TRUE(WriteFileBytes(dir_.file("T!PREFS.INI"), Text(
        "[ForegroundColor]\r\nRed=70000\r\nGreen=257\r\nBlue=65535\r\n"
        "[BackgroundColor]\r\nRed=0\r\nBlue=-1\r\n"
        "[InactiveColor]\r\nRed=131072\r\nGreen=12\r\nBlue=514\r\n"
        "[MeasurementEngine]\r\nDefaultToImperial=0\r\n")));
    ReadColorPreferences();
    EXPECT_EQ(Channels(settings_),
              (std::vector<uint16_t>{ 65535, 257, 65535, 0, 63736, 0, 65535, 12, 514 }));
}

TEST_F(PrefsTest, ColourValuesOutsideTheChannelAreHeldAtItsEnds)
{
    struct Case { const char* text; uint16_t channel; } cases[] = {
        { "0", 0 },           { "65535", 65535 },       { "65536", 65535 },
        { "70000", 65535 },   { "-5", 0 },              { "-1", 0 },
        { "-70000", 0 },      { "99999999999999", 65535 }, { "4294967295", 65535 },
        { " 300", 300 },      { "blue", 16448 },        { "", 16448 },
    };
    for (const Case& c : cases) {
        // Green, whose default (16448) tells a kept default from a 0 read.
        std::string ini = std::string("[ForegroundColor]\r\nGreen=") + c.text + "\r\n";
        ASSERT_TRUE(WriteFileBytes(dir_.file("T!PREFS.INI"), Text(ini.c_str())));
        ReadColorPreferences();
        EXPECT_EQ(Channels(settings_)[1], c.channel) << '"' << c.text << '"';
    }
}

TEST_F(PrefsTest, ColoursUnchangedWithoutDesignSettingsOrDirectory)
{
    ASSERT_TRUE(WriteFileBytes(dir_.file("T!PREFS.INI"),
                               Text("[ForegroundColor]\r\nRed=1234\r\n")));
    const std::vector<uint16_t> zeros(9, 0);

    gCurrentDesign = nullptr;
    ReadColorPreferences();
    gCurrentDesign = design_;
    EXPECT_EQ(Channels(settings_), zeros);

    design_->settings = nullptr;
    ReadColorPreferences();
    design_->settings = settings_;
    EXPECT_EQ(Channels(settings_), zeros);

    SetAppDirectory("");
    ReadColorPreferences();
    EXPECT_EQ(Channels(settings_), zeros);

    // A directory too long for a path: no other file is read in its place.
    SetAppDirectory(dir_.path() + "\\" + std::string(400, 'd'));
    ReadColorPreferences();
    EXPECT_EQ(Channels(settings_), zeros);
}

TEST_F(PrefsTest, RescueStateIsWrittenToThePlugInFolder)
{
    ASSERT_TRUE(MakePlugInFolder());
    EXPECT_EQ(WriteRescueState(7), 1);
    EXPECT_EQ(RescueValue(), "7");
    EXPECT_EQ(WriteRescueState(-1), 1);
    EXPECT_EQ(RescueValue(), "-1");

    // Written to the plug-in folder's copy only.
    EXPECT_FALSE(FileExists(dir_.file("T!PREFS.INI")));
    std::vector<uint8_t> bytes = ReadFileBytes(PlugInFolder() + "\\T!PREFS.INI");
    std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("[State]"), std::string::npos) << text;
    EXPECT_NE(text.find("Rescue=-1"), std::string::npos) << text;
}

TEST_F(PrefsTest, RescueStateWriteFailureIsReported)
{
    // No plug-in folder: the file cannot be written.
    EXPECT_EQ(WriteRescueState(3), 0);
    EXPECT_FALSE(FileExists(PlugInFolder() + "\\T!PREFS.INI"));

    ASSERT_TRUE(MakePlugInFolder());
    SetAppDirectory("");
    EXPECT_EQ(WriteRescueState(3), 0);

    SetAppDirectory(dir_.path() + "\\" + std::string(400, 'd'));
    EXPECT_EQ(WriteRescueState(3), 0);
    EXPECT_EQ(RescueValue(), "(none)");
}

// A clean exit or an undo slot that cannot be recorded is told, naming the
// file and the system's reason, once however many times the program tries;
// a record that succeeds says nothing and lets the next failure be told.
TEST_F(PrefsTest, ARescueStateThatCannotBeRecordedIsToldOnce)
{
    ASSERT_TRUE(MakePlugInFolder());
    // A program folder that does not exist holds no plug-in folder to write in.
    const std::string missing = dir_.path() + "\\missing";
    struct Record {
        const char* name;
        int (*record)();
        const char* value;
        std::string text;
    };
    const Record records[] = {
        { "clean exit", RecordCleanExit, "-1",
          "The clean end of the program could not be recorded, so its next start will take "
          "this end for an unexpected one." },
        { "undo slot", [] { return RecordRescueSlot(7); }, "7",
          "The undo step in force could not be recorded, so a start after an unexpected end "
          "may not bring the sheet back as it was." },
    };
    struct Case {
        const char* name;
        bool writable;
        int result;
        size_t told;
    };
    const Case cases[] = {
        { "written", true, 1, 0 },
        { "no plug-in folder", false, 0, 1 },
        { "no plug-in folder again", false, 0, 0 },
        { "written once more", true, 1, 0 },
        { "no plug-in folder after a success", false, 0, 1 },
    };
    for (const Record& r : records) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(r.name) + ": " + c.name);
            SetAppDirectory(c.writable ? dir_.path() : missing);
            testing_support::BoxAnswerer answerer(IDOK);
            EXPECT_EQ(c.result, r.record());
            std::vector<std::string> texts = answerer.Texts();
            ASSERT_EQ(c.told, texts.size());
            if (c.told) {
                const std::string head =
                    r.text + "\n\n" + missing + "\\Plugins\\Sheetwright\\T!PREFS.INI\n";
                EXPECT_EQ(0u, texts[0].find(head)) << texts[0];
                EXPECT_GT(texts[0].size(), head.size()) << "no reason given";
            }
            if (c.writable) {
                EXPECT_EQ(RescueValue(), r.value);
            }
        }
    }
}

}  // namespace
