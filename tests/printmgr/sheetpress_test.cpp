// The real print manager, started as Sheetwright starts it: in the program
// folder, with the hand-over path and one raw job byte. It runs its job with
// its frame hidden, reports the paper size when it wrote one, and ends by
// itself; what it leaves on disk is checked afterwards.
#include <gtest/gtest.h>

#include "app/app.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "plan/plan.h"
#include "sample_exchange.h"
#include "support/design_fixture.h"
#include "support/gui.h"
#include "support/pdf_printer.h"
#include "support/started_program.h"
#include "support/testing.h"
#include "view3d/view3d.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::BoxAnswerer;
using testing_support::MessageListener;
using testing_support::PdfPrinter;
using testing_support::ProgramPath;
using testing_support::PumpUntil;
using testing_support::ReadFileBytes;
using testing_support::StartedProgram;
using testing_support::TempDir;

const char kCaption[] = "Talvo! Sheetpress";
const char kNoPrinter[] =
    "An error occurred while trying access your printer settings or there is no printer "
    "installed. Paper size set to default.";
// The print dialog's copies field.
const int kCopiesField = 0x482;
// The print set-up dialog's orientation buttons.
const int kPortraitButton = 0x420;
const int kLandscapeButton = 0x421;

const COLORREF kFileForeground = RGB(200, 30, 40);
const COLORREF kImageColour = RGB(20, 40, 230);

std::string Bytes(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string Describe(const std::vector<testing_support::ShownBox>& boxes)
{
    std::string text;
    for (const auto& box : boxes) text += "[" + box.caption + ": " + box.text + "] ";
    return text;
}

// A program folder as Sheetwright leaves it for the print manager: the
// plug-in folder with its cached images, undo snapshot and preferences.
class SheetpressWithTestPrinter : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        folder_ = root_.file("Program Folder");
        plugIn_ = folder_ + "\\Plugins\\Sheetwright";
        for (const std::string& f : { folder_, folder_ + "\\Plugins", plugIn_, plugIn_ + "\\Data" })
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        handOver_ = plugIn_ + "\\PRINT.TMP";
        settingsFile_ = plugIn_ + "\\TvoPrIn.tpi";
        frameClose_ = RegisterWindowMessageA(kMsgFramePrintClose);
        listener_.Listen(frameClose_);
    }
    void TearDown() override { DropDesign(); }

    // Starts the print manager on the hand-over path with the job byte and
    // answers its own message boxes.
    bool Start(const std::string& arguments)
    {
        boxes_.reset();
        program_.reset(new StartedProgram());
        listener_.Clear();
        if (!program_->Start(ProgramPath("PlugIns/Sheetwright/Sheetpress.exe"), arguments, folder_))
            return false;
        boxes_.reset(new BoxAnswerer(IDOK, kCaption, program_->ProcessId()));
        return true;
    }
    bool StartJob(char job) { return Start(handOver_ + std::string(1, job)); }

    // Waits for the program's end and for every report it posted.
    void Finish()
    {
        ASSERT_TRUE(program_->WaitForEnd(testing_support::kProgramStartTimeout))
            << "the print manager did not end by itself";
        EXPECT_EQ(program_->ExitCode(), 0u);
        ASSERT_TRUE(listener_.Settle());
    }
    int Reports() const { return listener_.Count(frameClose_, 0, 0); }
    std::vector<testing_support::ShownBox> Boxes() const { return boxes_->Boxes(); }

    // A dialog of the print manager titled `title`, with its controls.
    HWND WaitForDialog(const char* title, int control)
    {
        HWND dialog = nullptr;
        PumpUntil(
            [&] {
                dialog = testing_support::FindMessageBox(title, program_->ProcessId());
                return dialog && GetDlgItem(dialog, control);
            },
            testing_support::kProgramStartTimeout);
        return dialog;
    }

    // The print job on the hand-over file of WriteHandOverFile, up to its
    // print dialog; null when there is none.
    HWND StartPrintJob()
    {
        WriteHandOverFile();
        if (HasFatalFailure() || !StartJob(kPrintJobPrint)) return nullptr;
        return WaitForDialog("Print", kCopiesField);
    }
    // The end of a job that said nothing and reported nothing.
    void FinishQuietly()
    {
        ASSERT_NO_FATAL_FAILURE(Finish());
        EXPECT_EQ(Boxes().size(), 0u) << Describe(Boxes());
        EXPECT_EQ(Reports(), 0);
    }

    int Setting(const char* section, const char* key) const
    {
        return (int)GetPrivateProfileIntA(section, key, -1, settingsFile_.c_str());
    }

    // The sheet Sheetwright hands over: a filled square and a thick line of
    // the sheet, a plan view box and a 3D image box with its image, in a
    // design whose colours differ from the preferences file's.
    void WriteHandOverFile()
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        AddFloor(kFirstFloorName);
        AddFloor(kSecondFloorName);
        AddFloor(kThirdFloorName);
        design_->workingFloor = design_->firstLayer;
        const uint16_t foreground[3] = { GetRValue(kFileForeground) * 257,
                                         GetGValue(kFileForeground) * 257,
                                         GetBValue(kFileForeground) * 257 };
        memcpy(settings_->foregroundColor, foreground, sizeof foreground);
        settings_->viewZoom = 1.0f;
        // No length labels on the shapes' edges.
        settings_->autoDimensions = 0;
        AddSheetShape(true, 8, { { -1000, -1000 }, { -600, -1000 }, { -600, -600 }, { -1000, -600 } });
        AddSheetShape(false, 40, { { 600, -1000 }, { 1400, -1000 } });
        const float planRect[4] = { 600.0f, -1400.0f, 1400.0f, -600.0f };
        ASSERT_NE(CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, planRect), nullptr);
        // The 3D image box with the image its capture left: 8 by 6 pixels
        // of one colour.
        const float imageRect[4] = { 200.0f, 200.0f, 1000.0f, 1400.0f };
        LayoutBox* image = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, imageRect);
        ASSERT_NE(image, nullptr);
        image->imageBits = (uint8_t*)malloc(24 * 6);
        for (int i = 0; i < 24 * 6; i += 3) {
            image->imageBits[i] = GetBValue(kImageColour);
            image->imageBits[i + 1] = GetGValue(kImageColour);
            image->imageBits[i + 2] = GetRValue(kImageColour);
        }
        image->imageInfo = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
        BITMAPINFOHEADER& header = image->imageInfo->bmiHeader;
        header.biSize = sizeof header;
        header.biWidth = 8;
        header.biHeight = 6;
        header.biPlanes = 1;
        header.biBitCount = 24;
        header.biCompression = BI_RGB;
        header.biSizeImage = 24 * 6;
        gPrintFileMode = 1;
        const uint8_t written = SavePrintFile(handOver_.c_str());
        gPrintFileMode = 0;
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        ASSERT_EQ(written, 1);
        // The user's colour scheme is another.
        const std::string prefs = folder_ + "\\T!PREFS.INI";
        for (const char* key : { "Red", "Green", "Blue" })
            WritePrivateProfileStringA("ForegroundColor", key, key[0] == 'G' ? "200" : "0",
                                       prefs.c_str());
    }

    struct Point {
        float x, z;
    };
    // A CAD shape of the sheet through the points, closed and filled in the
    // foreground colour or open, with its pen width in plan units.
    void AddSheetShape(bool filled, float width, std::initializer_list<Point> points)
    {
        DesignObject* shape = MakeBlackObject(kKindCadShape, filled ? 1 : 0);
        ASSERT_NE(shape, nullptr);
        shape->subkind = 1;
        shape->identifier = kLayoutSheetIdentifier;
        shape->planMask = kPlanLayoutSheet;
        shape->lineWidth = width;
        shape->fillPattern = filled ? 2 : 0;
        for (const Point& p : points) LinkPoint(shape, p.x, 0.0f, p.z);
        Place(shape, design_->firstLayer);
    }

    TempDir root_;
    std::string folder_, plugIn_, handOver_, settingsFile_;
    UINT frameClose_ = 0;
    MessageListener listener_;
    std::unique_ptr<StartedProgram> program_;
    std::unique_ptr<BoxAnswerer> boxes_;
};

// A line that carries no job (no byte, the path alone, a byte that names
// no job, or too long for the path buffer) runs nothing: the program ends
// at once without a word, writes nothing and reports nothing.
TEST_F(SheetpressWithTestPrinter, ALineWithoutAJobEndsAtOnce)
{
    ASSERT_TRUE(testing_support::WriteFileBytes(handOver_, { 'x' }));
    const std::string cases[] = { "", "\x02", handOver_ + "1", handOver_ + "\x03",
                                  handOver_ + std::string(600, 'a') + "\x04" };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments.size());
        StartedProgram program;
        ASSERT_TRUE(program.Start(ProgramPath("PlugIns/Sheetwright/Sheetpress.exe"), arguments,
                                  folder_));
        BoxAnswerer any(IDOK, nullptr, program.ProcessId());
        ASSERT_TRUE(program.WaitForEnd(testing_support::kProgramStartTimeout));
        EXPECT_EQ(program.ExitCode(), 0u);
        EXPECT_EQ(any.Count(), 0u) << Describe(any.Boxes());
    }
    ASSERT_TRUE(listener_.Settle());
    EXPECT_EQ(Reports(), 0);
    EXPECT_FALSE(testing_support::FileExists(settingsFile_));
    EXPECT_TRUE(testing_support::FileExists(handOver_));
}

// Job 4 without a printer: the user is told, the default page (363 by 500,
// portrait) is written and reported once; the resolution the file held and
// keys of others stay.
TEST_F(SheetpressWithTestPrinter, PaperSizeWithoutAPrinterReportsTheDefaultPage)
{
    ASSERT_EQ(testing_support::PrinterCount(), 0) << "the test prefix has a printer of its own";
    WritePrivateProfileStringA("Resolution", "Width", "123", settingsFile_.c_str());
    WritePrivateProfileStringA("PaperSize", "Foreign", "kept", settingsFile_.c_str());
    ASSERT_TRUE(StartJob(kPrintJobPaperSize));
    ASSERT_NO_FATAL_FAILURE(Finish());
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << Describe(boxes);
    EXPECT_EQ(boxes[0].caption, kCaption);
    EXPECT_EQ(boxes[0].text, kNoPrinter);
    // Over the print manager's frame, which lies where the caller's lies.
    EXPECT_EQ(boxes[0].ownerClass, "FrameClass");
    EXPECT_EQ(Setting("PaperSize", "Width"), 363);
    EXPECT_EQ(Setting("PaperSize", "Height"), 500);
    EXPECT_EQ(Setting("Orientation", "Mode"), 1);
    EXPECT_EQ(Setting("Resolution", "Width"), 123);
    EXPECT_EQ(Setting("Resolution", "Height"), -1);
    char foreign[16] = "";
    GetPrivateProfileStringA("PaperSize", "Foreign", "", foreign, sizeof foreign,
                             settingsFile_.c_str());
    EXPECT_STREQ(foreign, "kept");
    EXPECT_EQ(Reports(), 1);
}

// Job 4 with a printer: its page measured without a dialog, the longer side
// 500; the hand-over file is not read whatever it holds.
TEST_F(SheetpressWithTestPrinter, PaperSizeMeasuresTheDefaultPrinter)
{
    PdfPrinter printer(root_.file("unused.pdf"));
    ASSERT_TRUE(printer.Installed());
    const PdfPrinter::Page page = printer.DefaultPage();
    ASSERT_GT(page.width, 0);
    ASSERT_GT(page.height, page.width);
    ASSERT_TRUE(testing_support::WriteFileBytes(handOver_, { 'n', 'o', 't', ' ', 'a', ' ', 's' }));
    // The stored orientation is not this job's.
    WritePrivateProfileStringA("Orientation", "Mode", "2", settingsFile_.c_str());
    ASSERT_TRUE(StartJob(kPrintJobPaperSize));
    ASSERT_NO_FATAL_FAILURE(Finish());
    EXPECT_EQ(Boxes().size(), 0u) << Describe(Boxes());
    EXPECT_EQ(Setting("PaperSize", "Width"), (int)((float)page.width / page.height * 500.0f));
    EXPECT_EQ(Setting("PaperSize", "Height"), 500);
    EXPECT_EQ(Setting("Resolution", "Width"), page.width);
    EXPECT_EQ(Setting("Resolution", "Height"), page.height);
    EXPECT_EQ(Setting("Orientation", "Mode"), 1);
    EXPECT_EQ(Reports(), 1);
    EXPECT_TRUE(testing_support::FileExists(handOver_));
}

// Job 1: the set-up dialog opens with the stored landscape orientation;
// portrait chosen and confirmed is written and reported once. A cancelled
// set-up leaves the file byte for byte and reports nothing.
TEST_F(SheetpressWithTestPrinter, PrinterSetupStartsFromTheStoredOrientation)
{
    PdfPrinter printer(root_.file("unused.pdf"));
    ASSERT_TRUE(printer.Installed());
    const PdfPrinter::Page page = printer.DefaultPage();
    for (bool confirm : { false, true }) {
        SCOPED_TRACE(confirm);
        DeleteFileA(settingsFile_.c_str());
        WritePrivateProfileStringA("Orientation", "Mode", "2", settingsFile_.c_str());
        WritePrivateProfileStringA("PaperSize", "Width", "111", settingsFile_.c_str());
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, settingsFile_.c_str());
        const std::vector<uint8_t> before = ReadFileBytes(settingsFile_);
        ASSERT_TRUE(StartJob(kPrintJobSetup));
        HWND dialog = WaitForDialog("Print Setup", kPortraitButton);
        ASSERT_NE(dialog, nullptr) << "no print set-up dialog";
        EXPECT_EQ(SendMessageA(GetDlgItem(dialog, kLandscapeButton), BM_GETCHECK, 0, 0),
                  BST_CHECKED);
        if (confirm) {
            SendMessageA(GetDlgItem(dialog, kPortraitButton), BM_CLICK, 0, 0);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        } else {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        ASSERT_NO_FATAL_FAILURE(Finish());
        EXPECT_EQ(Boxes().size(), 0u) << Describe(Boxes());
        if (confirm) {
            EXPECT_EQ(Setting("Orientation", "Mode"), 1);
            EXPECT_EQ(Setting("PaperSize", "Height"), 500);
            EXPECT_EQ(Setting("Resolution", "Width"), page.width);
            EXPECT_EQ(Reports(), 1);
        } else {
            EXPECT_EQ(Bytes(ReadFileBytes(settingsFile_)), Bytes(before));
            EXPECT_EQ(Reports(), 0);
        }
    }
}

// The print job: the print dialog asks for two copies, two pages come out
// with the hand-over file's colours, the hand-over file and the cached
// images are gone, and the layout program's undo snapshot, rescue state and
// cabinet file are as they were. The frame was never shown and no 3D window
// was made; nothing is reported.
TEST_F(SheetpressWithTestPrinter, ThePrintJobPrintsOnePagePerCopyAndDeletesTheHandOverFile)
{
    const std::string pdf = root_.file("sheet.pdf");
    PdfPrinter printer(pdf);
    ASSERT_TRUE(printer.Installed());
    const std::vector<uint8_t> snapshot = { 'u', 'n', 'd', 'o' };
    const std::string undo = plugIn_ + "\\Data\\LayoutData1.dat";
    const std::string cached = plugIn_ + "\\Data\\picture.BMP";
    const std::string cabinet = folder_ + "\\T!Cabinet.TMP";
    ASSERT_TRUE(testing_support::WriteFileBytes(undo, snapshot));
    ASSERT_TRUE(testing_support::WriteFileBytes(cached, snapshot));
    ASSERT_TRUE(testing_support::WriteFileBytes(cabinet, snapshot));
    const std::string prefs = plugIn_ + "\\T!PREFS.INI";
    WritePrivateProfileStringA("State", "Rescue", "7", prefs.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, prefs.c_str());
    const std::vector<uint8_t> prefsBefore = ReadFileBytes(prefs);

    HWND dialog = StartPrintJob();
    ASSERT_NE(dialog, nullptr) << "no print dialog";
    EXPECT_EQ(program_->Find("FrameClass"), nullptr);
    EXPECT_EQ(program_->CountWindows("FrameClass"), 1);
    EXPECT_EQ(program_->CountWindows("DocumentClass"), 1);
    EXPECT_EQ(program_->CountWindows("SpaceviewClass"), 0);
    EXPECT_EQ(program_->CountWindows("RenderClass"), 0);
    // The cabinet program reports while the dialog is open (to the print
    // manager's frame alone: other test programs' frames would take it too).
    HWND frame = program_->FindAny("FrameClass");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_TRUE(SendMessageTimeoutA(frame, RegisterWindowMessageA(kMsgCabinetClosing), 0, 0,
                                    SMTO_NORMAL, 10000, nullptr));
    SendMessageA(GetDlgItem(dialog, kCopiesField), WM_SETTEXT, 0, (LPARAM) "2");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_NO_FATAL_FAILURE(FinishQuietly());

    EXPECT_FALSE(testing_support::FileExists(handOver_));
    EXPECT_FALSE(testing_support::FileExists(cached));
    EXPECT_EQ(ReadFileBytes(undo), snapshot);
    EXPECT_EQ(ReadFileBytes(cabinet), snapshot);
    EXPECT_EQ(ReadFileBytes(prefs), prefsBefore);

    const testing_support::PdfInfo info = testing_support::ReadPdfInfo(pdf);
    ASSERT_EQ(info.pages, 2);
    const float lot[4] = { -2400.0f, -2400.0f, 2400.0f, 2400.0f };
    const testing_support::SheetOnPaper on = testing_support::FitSheetOnPaper(printer.DefaultPage(), info, lot);
    for (int pageNumber : { 1, 2 }) {
        SCOPED_TRACE(pageNumber);
        const testing_support::PdfPage page = testing_support::RenderPdfPage(pdf, pageNumber);
        ASSERT_GT(page.width, 0);
        // The filled square, in the hand-over file's colour.
        const POINT square = on.At(-800.0f, -800.0f);
        EXPECT_EQ(page.Count(square.x - 3, square.y - 3, square.x + 4, square.y + 4,
                             kFileForeground, 16),
                  49);
        // The thick line along its middle, and paper beside it.
        const POINT line = on.At(1000.0f, -1000.0f);
        EXPECT_EQ(page.Count(line.x - 5, line.y, line.x + 6, line.y + 1, kFileForeground, 16), 11);
        const POINT beside = on.At(1000.0f, -900.0f);
        EXPECT_EQ(page.At(beside.x, beside.y), RGB(255, 255, 255));
        // The 3D image box's image fills its box.
        const POINT image = on.At(800.0f, 600.0f);
        EXPECT_EQ(page.Count(image.x - 20, image.y - 10, image.x + 21, image.y + 11, kImageColour,
                             16),
                  41 * 21);
    }
}

// A cancelled print dialog prints nothing, and the hand-over file goes all
// the same.
TEST_F(SheetpressWithTestPrinter, ACancelledPrintStillDeletesTheHandOverFile)
{
    const std::string pdf = root_.file("cancelled.pdf");
    PdfPrinter printer(pdf);
    ASSERT_TRUE(printer.Installed());
    HWND dialog = StartPrintJob();
    ASSERT_NE(dialog, nullptr) << "no print dialog";
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_NO_FATAL_FAILURE(FinishQuietly());
    EXPECT_FALSE(testing_support::FileExists(handOver_));
    EXPECT_FALSE(testing_support::FileExists(pdf));
}


// The sheet as the screen paints it and as the print manager prints it,
// compared at the same scale. The screen's picture is painted into a bitmap
// the size of the page at the printed scale; the paper's is the PDF page
// rendered at the same resolution.
class ScreenAndPaperOnTestPrinter : public SheetpressWithTestPrinter {
protected:
    static const int kDpi = 144;

    // Ink: the strokes and texts of the drawing, against the sheet's light
    // background (on screen) or the paper (printed).
    static bool Ink(COLORREF c)
    {
        return c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 540;
    }

    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> ink;
        bool At(int x, int y) const
        {
            return x >= 0 && y >= 0 && x < width && y < height && ink[(size_t)y * width + x];
        }
        // Ink within `reach` pixels of (x, y).
        bool Near(int x, int y, int reach) const
        {
            for (int dy = -reach; dy <= reach; dy++)
                for (int dx = -reach; dx <= reach; dx++)
                    if (At(x + dx, y + dy)) return true;
            return false;
        }
    };

    // The sheet painted as the plan window paints it, at the printed scale.
    Picture PaintScreen(const testing_support::SheetOnPaper& on)
    {
        Picture picture;
        picture.width = width_;
        picture.height = height_;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width_, height_);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const double k = kDpi / 72.0;
        const float zoom = settings_->viewZoom;
        settings_->viewZoom = (float)(on.pointsPerUnitX * k);
        SetWindowOrgEx(dc, -(int)(on.left * k + 0.5), -(int)(on.top * k + 0.5), nullptr);
        RECT area = { 0, 0, width_, height_ };
        DPtoLP(dc, (POINT*)&area, 2);
        PaintPlanView(dc, &area, 1);
        settings_->viewZoom = zoom;
        picture.ink.resize((size_t)width_ * height_);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        std::vector<uint32_t> pixels((size_t)width_ * height_);
        SelectObject(dc, old);
        GetDIBits(dc, bitmap, 0, height_, pixels.data(), &info, DIB_RGB_COLORS);
        for (size_t i = 0; i < pixels.size(); i++) {
            const uint32_t v = pixels[i];
            picture.ink[i] = Ink(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF)) ? 1 : 0;
        }
        DeleteObject(bitmap);
        DeleteDC(dc);
        return picture;
    }

    // Every object of the design, children after their owner.
    static void Collect(DesignObject* object, std::vector<DesignObject*>* all)
    {
        for (; object; object = object->next) {
            all->push_back(object);
            Collect(object->firstChild, all);
        }
    }

    int width_ = 0, height_ = 0;
};

// The sample house read as the host hands it over and printed through the
// hand-over file: object by object, what the screen draws of an object the
// paper shows at the same place, and the paper shows nothing the screen
// does not (the roof's skylight, which the plan box's floor plan does not
// show, stays off the paper); the room label and the title are drawn on
// both, and the texts of the dimensions have the same size on both.
TEST_F(ScreenAndPaperOnTestPrinter, ThePrintedSheetShowsWhatTheScreenShows)
{
    const std::string pdf = root_.file("sheet.pdf");
    PdfPrinter printer(pdf);
    ASSERT_TRUE(printer.Installed());
    ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
    ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
    // What the reading and the painting change of the program-wide state,
    // put back however the test ends.
    struct Restore {
        LOGFONTA fonts[2] = { gFirstDefaultFont, gTextFontDefault };
        char* directory = gAppDirectory;
        float pitch = gViewPitch, heading = gViewHeading, eye[3] = { gViewEye[0], gViewEye[1],
                                                                       gViewEye[2] };
        ~Restore()
        {
            FreeLayoutBoxes(gLayoutBoxes);
            gLayoutBoxes = nullptr;
            free(gAppDirectory);
            gAppDirectory = directory;
            gFirstDefaultFont = fonts[0];
            gTextFontDefault = fonts[1];
            gViewPitch = pitch;
            gViewHeading = heading;
            memcpy(gViewEye, eye, sizeof eye);
        }
    } restore;
    SetDefaultFonts();
    gAppDirectory = _strdup(folder_.c_str());
    sample_exchange::Options options;
    options.version = 10000;
    options.hostDirectory = folder_;
    const std::string exchange = root_.file("Data.TXF");
    ASSERT_TRUE(testing_support::WriteFileBytes(exchange, sample_exchange::SampleHouse(options)));
    ASSERT_EQ(ReadHostExchangeFile(exchange.c_str()), 1);
    settings_ = design_->settings;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) box->selected = 0;
    gPrintFileMode = 1;
    ASSERT_EQ(SavePrintFile(handOver_.c_str()), 1);
    gPrintFileMode = 0;

    // Printed as Sheetwright prints: the print manager on the hand-over file.
    ASSERT_TRUE(StartJob(kPrintJobPrint));
    HWND dialog = WaitForDialog("Print", kCopiesField);
    ASSERT_NE(dialog, nullptr);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_NO_FATAL_FAILURE(Finish());

    // The screen at the paper's scale: the whole sheet, then each object
    // alone (the others hidden), less what shows with every object hidden.
    const testing_support::PdfInfo paper = testing_support::ReadPdfInfo(pdf);
    ASSERT_EQ(paper.pages, 1);
    const testing_support::SheetOnPaper on =
        testing_support::FitSheetOnPaper(printer.DefaultPage(), paper, sample_exchange::kLotRect);
    width_ = (int)(paper.width * kDpi / 72.0 + 0.5);
    height_ = (int)(paper.height * kDpi / 72.0 + 0.5);
    gViewPitch = 90.0f;
    gViewHeading = 0.0f;
    gViewPerspective = 0;
    memset(gViewEye, 0, sizeof gViewEye);
    const Picture screen = PaintScreen(on);
    std::vector<DesignObject*> objects;
    for (FloorLayer* floor = design_->firstLayer; floor; floor = floor->next)
        Collect(floor->firstObject, &objects);
    ASSERT_GT(objects.size(), 10u);
    std::vector<uint8_t> shown;
    for (DesignObject* o : objects) {
        shown.push_back(o->shown);
        o->shown = 0;
    }
    const Picture bare = PaintScreen(on);
    std::vector<Picture> alone;
    for (DesignObject* o : objects) {
        o->shown = 1;
        alone.push_back(PaintScreen(on));
        o->shown = 0;
    }
    for (size_t i = 0; i < objects.size(); i++) objects[i]->shown = shown[i];

    const testing_support::PdfPage page = testing_support::RenderPdfPage(pdf, 1, kDpi);
    ASSERT_EQ(page.width, width_);
    ASSERT_EQ(page.height, height_);
    Picture printed;
    printed.width = width_;
    printed.height = height_;
    printed.ink.resize((size_t)width_ * height_);
    for (int y = 0; y < height_; y++)
        for (int x = 0; x < width_; x++) printed.ink[(size_t)y * width_ + x] = Ink(page.At(x, y));

    // The sheet itself: the lot, without the screen's grey surround.
    const double k = kDpi / 72.0;
    const float* lot = sample_exchange::kLotRect;
    const POINT topLeft = on.At(lot[1], lot[0]), bottomRight = on.At(lot[3], lot[2]);
    const RECT sheet = { (LONG)(topLeft.x * k) + 2, (LONG)(topLeft.y * k) + 2,
                         (LONG)(bottomRight.x * k) - 2, (LONG)(bottomRight.y * k) - 2 };

    // Object by object: the strokes the screen draws of it are on paper.
    const int reach = 2;
    int drawnTexts = 0;
    for (size_t i = 0; i < objects.size(); i++) {
        int strokes = 0, onPaper = 0;
        for (int y = sheet.top; y < sheet.bottom; y++) {
            for (int x = sheet.left; x < sheet.right; x++) {
                if (!alone[i].At(x, y) || bare.Near(x, y, 1)) continue;
                strokes++;
                if (printed.Near(x, y, reach)) onPaper++;
            }
        }
        const DesignObject* o = objects[i];
        if ((o->kind == kKindText || o->kind == kKindText145) && strokes > 0) drawnTexts++;
        EXPECT_GE(onPaper * 10, strokes * 9)
            << "object of kind " << o->kind << ": " << onPaper << " of its " << strokes
            << " pixels on paper";
    }
    // The room label, the garden note and the title.
    EXPECT_EQ(drawnTexts, 3);

    // Nothing on paper that the screen does not show, and the reverse (a
    // dimension's text with the line running through it on paper shows
    // here): the few pixels left are edges of strokes and glyphs drawn a
    // pixel apart.
    int paperOnly = 0, screenOnly = 0, paperInk = 0, screenInk = 0;
    RECT paperOnlyBox = { width_, height_, -1, -1 };
    for (int y = sheet.top; y < sheet.bottom; y++) {
        for (int x = sheet.left; x < sheet.right; x++) {
            if (printed.At(x, y)) {
                paperInk++;
                if (!screen.Near(x, y, reach)) {
                    paperOnly++;
                    paperOnlyBox.left = std::min(paperOnlyBox.left, (LONG)x);
                    paperOnlyBox.top = std::min(paperOnlyBox.top, (LONG)y);
                    paperOnlyBox.right = std::max(paperOnlyBox.right, (LONG)x);
                    paperOnlyBox.bottom = std::max(paperOnlyBox.bottom, (LONG)y);
                }
            }
            if (screen.At(x, y)) {
                screenInk++;
                if (!printed.Near(x, y, reach)) screenOnly++;
            }
        }
    }
    EXPECT_GT(paperInk, 5000);
    EXPECT_LT(paperOnly, paperInk / 400)
        << paperOnly << " pixels of " << paperInk << " only on paper, within " << paperOnlyBox.left
        << "," << paperOnlyBox.top << " - " << paperOnlyBox.right << "," << paperOnlyBox.bottom;
    EXPECT_LT(screenOnly, screenInk / 400) << screenOnly << " pixels of " << screenInk
                                          << " only on screen";
}

}  // namespace

// The hand-over file is gone, or cut short, before the print manager reads
// it: the user is told (a missing file with its path and the system's
// reason, a cut one as damaged), no print dialog comes, nothing is printed
// and the program ends by itself. A cut file is still deleted.
TEST_F(SheetpressWithTestPrinter, AHandOverFileGoneOrCutShortPrintsNothing)
{
    const std::string pdf = root_.file("nothing.pdf");
    PdfPrinter printer(pdf);
    ASSERT_TRUE(printer.Installed());
    ASSERT_NO_FATAL_FAILURE(WriteHandOverFile());
    const std::vector<uint8_t> whole = ReadFileBytes(handOver_);
    ASSERT_GT(whole.size(), 4000u);
    const char kDamagedCaption[] = "File Error - Unrecognized Format";
    const size_t kGone = (size_t)-1;
    const size_t cuts[] = { kGone, 0, 5, 1000, whole.size() / 2, whole.size() - 2 };
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut == kGone ? std::string("gone") : "cut at " + std::to_string(cut));
        if (cut == kGone) {
            DeleteFileA(handOver_.c_str());
        } else {
            ASSERT_TRUE(testing_support::WriteFileBytes(
                handOver_, std::vector<uint8_t>(whole.begin(), whole.begin() + (long)cut)));
        }
        ASSERT_TRUE(StartJob(kPrintJobPrint));
        BoxAnswerer damaged(IDOK, kDamagedCaption, program_->ProcessId());
        BoxAnswerer printDialog(IDCANCEL, "Print", program_->ProcessId());
        ASSERT_NO_FATAL_FAILURE(Finish());
        EXPECT_EQ(printDialog.Count(), 0u) << "a print dialog came";
        EXPECT_EQ(Reports(), 0);
        if (cut == kGone) {
            ASSERT_EQ(Boxes().size(), 1u) << Describe(Boxes());
            const std::string text = Boxes()[0].text;
            EXPECT_NE(text.find("nothing was printed"), std::string::npos) << text;
            EXPECT_NE(text.find(handOver_), std::string::npos) << text;
            EXPECT_NE(text.find(testing_support::SystemErrorText(ERROR_FILE_NOT_FOUND)),
                      std::string::npos)
                << text;
            EXPECT_EQ(damaged.Count(), 0u);
        } else {
            EXPECT_EQ(Boxes().size(), 0u) << Describe(Boxes());
            EXPECT_EQ(damaged.Count(), 1u);
        }
        EXPECT_FALSE(testing_support::FileExists(handOver_));
    }
    EXPECT_FALSE(testing_support::FileExists(pdf)) << "something was printed";
}
