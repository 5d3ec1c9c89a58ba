// Component symbols in the running program, end to end: the sample house's
// furniture group starts with a floor outlet (kind 68), whose 3D parts come
// from the 3D symbol library of the program's folder. A stand-in host
// starts the real Sheetwright on the sample house twice, once with nothing
// in the library and once with a symbol file of the floor outlet written by
// the program's own design writer: a tall purple column. The 3D view box's
// picture, taken as the box's view closes and read from the sheet on the
// screen, shows the column where the group stands only in the second run;
// the first run shows the house without it.
#include "files/files.h"
#include "support/design_fixture.h"
#include "support/gui.h"
#include "support/house_view.h"
#include "support/injected_input.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::HostMessageKind;
using testing_support::RgbPicture;
using testing_support::ShowsSampleHouse;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const DWORD kPaintTimeout = 60000;

// The column: purple, 120 page units square and 420 high (the walls are
// 144), so that it stands out of the roof.
const int kColumnColour[3] = { 200, 40, 210 };
const float kColumnSide = 120.0f;
const float kColumnHeight = 420.0f;

// The pixels of the column's hue in a picture: how many, and the mean of
// their columns.
struct ColumnPixels {
    int count = 0;
    double meanX = 0.0;
};

ColumnPixels FindColumn(const RgbPicture& p)
{
    ColumnPixels c;
    double sum = 0.0;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            if (testing_support::HasHueOf(p.At(x, y), kColumnColour)) {
                c.count++;
                sum += x;
            }
    if (c.count) c.meanX = sum / c.count;
    return c;
}

class ComponentSymbolEndToEndDesktop : public testing_support::DesignFixture {
protected:
    // The floor outlet's 3D symbol file, as the design writer writes a
    // design: one part, a square prism (two contours of four points), its
    // faces and caps of the column's colour.
    void WriteColumnSymbol(const std::string& path)
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        const uint16_t colour[3] = { (uint16_t)(kColumnColour[0] * 257),
                                     (uint16_t)(kColumnColour[1] * 257),
                                     (uint16_t)(kColumnColour[2] * 257) };
        DesignObject* column = CreateDesignObject(kKindRectangle, 1, 1, colour, colour, 1.0f, 6, 0,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr);
        ASSERT_NE(nullptr, column);
        Place(column, nullptr);
        // The model's heights grow towards smaller y.
        const float h = kColumnSide / 2;
        for (float y : { 0.0f, -kColumnHeight })
            for (auto c : { std::pair<float, float>{ -h, -h }, { h, -h }, { h, h }, { -h, h } }) {
                ObjectSegment* s = LinkPoint(column, c.first, y, c.second);
                ASSERT_NE(nullptr, s);
                for (int i = 0; i < 3; i++) s->colorA[i] = s->colorB[i] = (int16_t)colour[i];
            }
        column->contourCount = 2;
        column->faceFlag = 1;
        UpdateObjectBounds(column);
        ASSERT_EQ(1, OpenStreamForWriting(path.c_str()));
        gDesignStream.writeVersion = kDesignVersion10500;
        WriteDesignFileHeader();
        ASSERT_EQ(1, WriteSettingsBlock());
        WriteObjectRecord(column);
        WriteShortBE(kStreamEndTag);
        ASSERT_EQ(1, CloseStream());
        DropDesign();
    }

    // A run of the program on the sample house (with the textures and the
    // placeholder pictures a host installation has): the 3D view box's view
    // opened with the box tool and a press into the box, and closed by a
    // press beside it, which captures its picture into the box. The picture
    // the sheet then shows inside the box, once it shows the house and
    // `done` holds of it; the program is asked to close after.
    void BoxPictureOfARun(const std::string& symbolFile,
                          const std::function<bool(const RgbPicture&)>& done, RgbPicture* shown)
    {
        TempDir root;
        ASSERT_FALSE(root.path().empty());
        StandInHost host(root.path());
        const std::string plugIn = host.hostFolder() + "\\Plugins\\Sheetwright";
        ASSERT_TRUE(testing_support::InstallTextures(host.hostFolder()));
        ASSERT_TRUE(testing_support::CopyFolder(
            testing_support::ProgramPath("PlugIns/Sheetwright/Private"), plugIn + "\\Private"));
        if (!symbolFile.empty()) {
            // The program's folder, where the program reads its symbol
            // libraries at start.
            const std::string folder = root.path() + "\\Program\\OBJECTS";
            ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
            ASSERT_TRUE(CreateDirectoryA((folder + "\\SYMBOL3D").c_str(), nullptr));
            ASSERT_NO_FATAL_FAILURE(WriteColumnSymbol(folder + "\\SYMBOL3D\\" + symbolFile));
        }
        sample_exchange::Options options;
        options.version = 9000;
        options.spaceviewBox = true;
        ASSERT_TRUE(host.WriteExchangeFile(options));
        ASSERT_TRUE(host.Start(testing_support::ProgramPath("Sheetwright.exe")));
        ASSERT_TRUE(host.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
        HWND frame = host.FindProgramWindow("FrameClass");
        HWND plan = host.FindProgramChild("MainClass");
        ASSERT_NE(nullptr, frame);
        ASSERT_NE(nullptr, plan);

        testing_support::SampleSheetOnScreen sheet;
        ASSERT_TRUE(testing_support::FindSampleSheetOnScreen(plan, kPaintTimeout, &sheet));
        ASSERT_TRUE(
            testing_support::OpenAndCloseSpaceviewBox(host, frame, plan, sheet, kPaintTimeout));

        RgbPicture picture;
        const bool painted = testing_support::PumpUntil(
            [&] {
                picture = testing_support::SpaceviewBoxPicture(plan, sheet);
                return ShowsSampleHouse(picture) && done(picture);
            },
            kPaintTimeout);
        *shown = picture;
        host.RequestClose();
        EXPECT_TRUE(host.WaitForEnd(30000)) << "the program does not end when asked";
        ASSERT_TRUE(painted) << ShowsSampleHouse(picture).message() << "; "
                             << FindColumn(picture).count << " pixels of the column";
    }
};

TEST_F(ComponentSymbolEndToEndDesktop, TheFurnitureGroupShowsItsPartsWhenTheLibraryHoldsTheFile)
{
    // Nothing in the library: the house without the column.
    RgbPicture without;
    ASSERT_NO_FATAL_FAILURE(BoxPictureOfARun("", [](const RgbPicture&) { return true; }, &without));
    EXPECT_EQ(0, FindColumn(without).count);

    // The floor outlet's file in the library: the column stands out of the
    // house where the group stands, a share of the picture a user sees.
    RgbPicture with;
    ASSERT_NO_FATAL_FAILURE(BoxPictureOfARun(
        "RECFLR3D.TTM",
        [](const RgbPicture& p) {
            return FindColumn(p).count > p.width * p.height / 100;
        },
        &with));
    ASSERT_EQ(without.width, with.width);
    ASSERT_EQ(without.height, with.height);
    const ColumnPixels column = FindColumn(with);
    // The parts stand at the centre of the group's box.
    const float* table = sample_exchange::kFurnitureTableRect;   // left, top, right, bottom
    const float* bed = sample_exchange::kFurnitureBedRect;
    const double cx = (std::min(table[0], bed[0]) + std::max(table[2], bed[2])) / 2.0;
    const double cz = (std::min(table[1], bed[1]) + std::max(table[3], bed[3])) / 2.0;
    const POINT foot = testing_support::ProjectSampleViewPoint(cx, 0.0, cz, with.width, with.height);
    const POINT head =
        testing_support::ProjectSampleViewPoint(cx, kColumnHeight, cz, with.width, with.height);
    const double halfWidth = (double)with.width / 10;
    EXPECT_NEAR(foot.x, column.meanX, halfWidth) << "the column is not where the group stands";
    EXPECT_NEAR(head.x, column.meanX, halfWidth);
    // Where the column shows, the first run showed the house, not purple.
    int differing = 0;
    for (int y = 0; y < with.height; y++)
        for (int x = 0; x < with.width; x++)
            differing += testing_support::HasHueOf(with.At(x, y), kColumnColour)
                && with.At(x, y) != without.At(x, y);
    EXPECT_EQ(column.count, differing);
    // The house's brick walls in front of it stay (the column stands
    // inside the house): seen over the roof, not through the walls.
    EXPECT_TRUE(ShowsSampleHouse(with));
}

}  // namespace
