// The DXF export: its LINE entities, its header and trailer resources, the
// files it writes for a design, and what a real DXF reader (ezdxf) makes of
// them.
#include "outside_file_fixtures.h"
#include "support/gui.h"
#include "support/linux_tools.h"

#include "model/kind_records.h"
#include "plan/plan.h"

#include <string>

using namespace outside_file_fixtures;

namespace {

const std::string kLine2D =
    "0\r\nLINE\r\n8\r\n1\r\n6\r\nCONTINUOUS\r\n62\r\n7\r\n"
    "10\r\n1.0000\r\n20\r\n-2.0000\r\n30\r\n0.0000\r\n"
    "11\r\n3.0000\r\n21\r\n-4.0000\r\n31\r\n0.0000\r\n";

std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string ResourceText(const char* type)
{
    HGLOBAL handle = nullptr;
    DWORD size = 0;
    const char* bytes = (const char*)LoadCustomResource(type, "#1", &handle, &size);
    std::string text = bytes ? std::string(bytes, size) : std::string();
    FreeCustomResource(handle);
    return text;
}

int CountLines(const std::string& text)
{
    int n = 0;
    for (size_t at = text.find("\r\nLINE\r\n"); at != std::string::npos;
         at = text.find("\r\nLINE\r\n", at + 1))
        n++;
    return n + (text.compare(0, 6, "0\r\nLINE") == 0 ? 1 : 0);
}

class DxfExportTest : public OutsideFileTest {
protected:
    void TearDown() override
    {
        gDxfLines2D = gDxfLines3D = 0;
        gExportMode = 0;
        gExportFile = nullptr;
        OutsideFileTest::TearDown();
    }

    // Runs `emit` with the export armed on a fresh stream over a file.
    template <class F> std::string Emitted(F emit)
    {
        return Text(WrittenBytes([&] {
            gExportMode = 2;
            gExportFile = gDesignStream.fileHandle;
            emit();
            gExportMode = 0;
            gExportFile = nullptr;
        }));
    }

    // Points (a, b) with an optional out-tangent in x; b is the height, or
    // the plan depth with inPlan.
    DesignObject* AddOutline(FloorLayer* floor, int16_t kind, uint8_t closed,
                             const std::vector<std::vector<float>>& points, bool inPlan = false)
    {
        DesignObject* o = AddObject(floor, kind, 0);
        o->closed = closed;
        for (const auto& p : points) {
            float out = p.size() > 2 ? p[2] : 0.0f;
            float y = inPlan ? 0.0f : p[1], z = inPlan ? p[1] : 0.0f;
            AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, p[0], y, z, out, 0, 0, 0, 0, 0, o), o);
        }
        return o;
    }

    // ezdxf's reading of the file: "<version> <audit errors> <audit fixes>
    // <LINE entities>".
    static std::string ReadWithEzdxf(const std::string& path)
    {
        const char* script =
            "import sys, ezdxf\n"
            "doc = ezdxf.readfile(sys.argv[1])\n"
            "a = doc.audit()\n"
            "print(doc.dxfversion, len(a.errors), len(a.fixes), "
            "len(doc.modelspace().query('LINE')))\n";
        testing_support::LinuxRun run = testing_support::RunLinuxProgram(
            { "/usr/bin/python3", "-c", script, testing_support::LinuxPath(path) });
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::string out = run.output;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }
};

TEST_F(DxfExportTest, LineEntitiesNegateYAndWriteZOnlyIn3D)
{
    EXPECT_EQ(Emitted([] { EmitDxfLine2D(1, 2, 3, 4, gExportMode, gExportFile); }), kLine2D);
    EXPECT_EQ(Emitted([] { EmitDxfLine3D(1, 2, -5.5f, 3, 4, 7, gExportMode, gExportFile); }),
              "0\r\nLINE\r\n8\r\n1\r\n6\r\nCONTINUOUS\r\n62\r\n7\r\n"
              "10\r\n1.0000\r\n20\r\n-2.0000\r\n30\r\n-5.5000\r\n"
              "11\r\n3.0000\r\n21\r\n-4.0000\r\n31\r\n7.0000\r\n");
    // Another mode, or a file that is not the export's, gets nothing.
    EXPECT_EQ(Emitted([] {
                  EmitDxfLine2D(1, 2, 3, 4, 1, gExportFile);
                  EmitDxfLine3D(1, 2, 3, 4, 5, 6, 2, INVALID_HANDLE_VALUE);
                  EmitDxfLine2D(1, 2, 3, 4, 2, nullptr);
              }),
              "");
    // A drawer handed a file of its own gets the line in it.
    const std::string own = dir.file("own.dxf");
    HANDLE file = CreateFileA(own.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EmitDxfLine2D(1, 2, 3, 4, 2, file);
    CloseHandle(file);
    EXPECT_EQ(Text(testing_support::ReadFileBytes(own)), kLine2D);
}

TEST_F(DxfExportTest, HeaderAndTrailerResourcesPadTheirGroupCodesAsStored)
{
    const std::string header = ResourceText("HDRS");
    const std::string trailer = ResourceText("TLRS");
    ASSERT_EQ(header.size(), 6615u);
    const std::string opening = "   0\r\nSECTION\r\n   2\r\nHEADER\r\n   9\r\n$LUNITS\r\n";
    const std::string closing = "   0\r\nSECTION\r\n   2\r\nENTITIES\r\n";
    EXPECT_EQ(header.substr(0, opening.size()), opening);
    EXPECT_EQ(header.substr(header.size() - closing.size()), closing);
    EXPECT_NE(header.find("   9\r\n$LIMMAX\r\n  10\r\n8.5066666666667\r\n  20\r\n11.006666666667"),
              std::string::npos);
    EXPECT_NE(header.find("  73\r\n6\r\n  40\r\n0.875\r\n"), std::string::npos);
    // The one group code without its padding opens the second table.
    EXPECT_NE(header.find("ENDTAB\r\n0\r\nTABLE\r\n   2\r\nSTYLE\r\n"), std::string::npos);
    EXPECT_EQ(trailer, "0\r\nENDSEC\r\n0\r\nEOF\r\n");
    EXPECT_EQ(ResourceText("NONE"), "");
}

TEST_F(DxfExportTest, ExportWritesHeaderDrawingAndTrailerOrNothingWithoutFloors)
{
    const std::string path = dir.file("plan.dxf");
    // No floors: an empty file.
    ASSERT_EQ(ExportDxfFile(2, path.c_str()), 1);
    EXPECT_EQ(testing_support::ReadFileBytes(path).size(), 0u);

    // Neither line flag: header and trailer only, over the old file.
    AddWorkingFloors();
    AddOutline(design->workingFloor, 1, 1, { { 0, 0 }, { 100, 0 }, { 100, 100 } });
    ASSERT_EQ(ExportDxfFile(2, path.c_str()), 1);
    EXPECT_EQ(Text(testing_support::ReadFileBytes(path)), ResourceText("HDRS") + ResourceText("TLRS"));
    EXPECT_EQ(ReadWithEzdxf(path), "AC1009 0 0 0");

    // A file that cannot be made: nothing is written, and the user is told
    // which file and why.
    const std::string missing = dir.file("missing\\plan.dxf");
    {
        testing_support::BoxAnswerer answerer(IDOK, "File Save Error");
        EXPECT_EQ(ExportDxfFile(2, missing.c_str()), 0);
        const std::vector<std::string> texts = answerer.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(missing), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find(testing_support::SystemErrorText(ERROR_PATH_NOT_FOUND)),
                  std::string::npos)
            << texts[0];
    }
    EXPECT_FALSE(testing_support::FileExists(missing));
    EXPECT_EQ(ExportDxfFile(2, nullptr), 0);
}

TEST_F(DxfExportTest, ArmedExportOfThePlanDrawingLoadsInEzdxf)
{
    AddWorkingFloors();
    design->settings->viewZoom = 1.0f;
    // This program draws the objects of the layout sheet.
    design->settings->shownPlans = kPlanLayoutSheet;
    DesignObject* square = AddOutline(design->workingFloor, 1, 1,
                                      { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } }, true);
    square->identifier = kLayoutSheetIdentifier;
    square->planMask = kPlanLayoutSheet;
    const std::string path = dir.file("drawn.dxf");
    gDxfLines2D = 1;
    ASSERT_EQ(ExportDxfFile(2, path.c_str()), 1);
    gDxfLines2D = 0;
    const std::string text = Text(testing_support::ReadFileBytes(path));
    const std::string header = ResourceText("HDRS");
    ASSERT_GT(text.size(), header.size());
    EXPECT_EQ(text.compare(0, header.size(), header), 0);
    const int lines = CountLines(text);
    EXPECT_GE(lines, 4);
    EXPECT_EQ(ReadWithEzdxf(path), "AC1009 0 0 " + std::to_string(lines));
}

TEST_F(DxfExportTest, FloorsAsLinesGiveEveryEdgeOfTheShownFloors)
{
    FloorLayer* first = AddWorkingFloors();
    design->settings->curveSteps = 5;
    // A closed square: 4 lines; an open polyline: 2; a curved edge: 5 pieces;
    // a dimension and the objects of a hidden floor: none.
    AddOutline(first, 1, 1, { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    AddOutline(first, 29, 0, { { 20, 0 }, { 30, 0 }, { 30, 10 } });
    AddOutline(first, 29, 0, { { 40, 0, 20 }, { 50, 0 } });
    AddOutline(first, kKindFirstDimension, 0, { { 0, 0 }, { 10, 0 } });
    FloorLayer* second = first->next;
    second->shown = 0;
    AddOutline(second, 1, 1, { { 0, 0 }, { 1, 0 }, { 1, 1 } });
    const std::string path = dir.file("floors.dxf");
    DeleteFileA(path.c_str());
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    WriteDxfHeader();
    gExportMode = 2;
    gExportFile = gDesignStream.fileHandle;
    EmitFloorsAsLines();
    gExportMode = 0;
    gExportFile = nullptr;
    WriteDxfTrailer();
    ASSERT_EQ(CloseStream(), 1);
    const std::string text = Text(testing_support::ReadFileBytes(path));
    EXPECT_EQ(CountLines(text), 11);
    EXPECT_NE(text.find("10\r\n10.0000\r\n20\r\n-10.0000\r\n30\r\n0.0000\r\n"
                        "11\r\n0.0000\r\n21\r\n-10.0000\r\n"),
              std::string::npos);
    EXPECT_EQ(ReadWithEzdxf(path), "AC1009 0 0 11");
}

}  // namespace
