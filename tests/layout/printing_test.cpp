// Printing the sheet on a real printer (Wine's PostScript driver piped into
// a PDF): the sheet fitted to the page, one page per copy asked for in the
// real print dialog; Print to Scale tiled over pages across and down; the
// print dialog record, the scale and tiling rules, and the helpers no
// command uses.
#include <gtest/gtest.h>

#include "exchange_fixture.h"
#include "model/records.h"
#include "plan/plan.h"
#include "support/dialog_driver.h"
#include "support/gui.h"
#include "support/linux_tools.h"
#include "support/pdf_printer.h"

#include <atomic>
#include <cmath>

namespace {

using testing_support::DialogDriver;
using testing_support::PdfPrinter;
using testing_support::PumpUntil;

const int kCopiesField = 0x482;
const int kLandscapeButton = 0x421;

// A 24-bit image of one colour as the 3D view's capture leaves it in a box.
void GiveImage(LayoutBox* box, int width, int height, COLORREF colour)
{
    const int row = (width * 3 + 3) & ~3;
    box->imageBits = (uint8_t*)calloc((size_t)row * height, 1);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            uint8_t* p = box->imageBits + (size_t)y * row + x * 3;
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    }
    box->imageInfo = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
    BITMAPINFOHEADER& h = box->imageInfo->bmiHeader;
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = (DWORD)(row * height);
}

// A 24-bit BMP file of one colour.
bool WriteBmp(const std::string& path, int width, int height, COLORREF colour)
{
    const int row = (width * 3 + 3) & ~3;
    std::vector<uint8_t> bytes(54 + (size_t)row * height, 0);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfSize = (DWORD)bytes.size();
    file.bfOffBits = 54;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = (DWORD)(row * height);
    memcpy(&bytes[0], &file, 14);
    memcpy(&bytes[14], &info, 40);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            uint8_t* p = &bytes[54 + (size_t)y * row + x * 3];
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    }
    return testing_support::WriteFileBytes(path, bytes);
}

bool IsDark(COLORREF c)
{
    return GetRValue(c) < 160 && GetGValue(c) < 160 && GetBValue(c) < 160;
}

class PrintingTest : public exchange_testing::ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        savedColour_ = gPrintInColor;
        InitPrintDialogDefaults();
    }
    void TearDown() override
    {
        if (gPrintSetup.hDevMode) GlobalFree(gPrintSetup.hDevMode);
        if (gPrintSetup.hDevNames) GlobalFree(gPrintSetup.hDevNames);
        InitPrintDialogDefaults();
        gPrintInColor = savedColour_;
        ExchangeFixture::TearDown();
    }
    uint8_t savedColour_ = 0;
};

// The tests that print on the test printer.
class PrintingOnTestPrinter : public PrintingTest {};

TEST_F(PrintingTest, ThePrintDialogRecordStartsWithItsDefaults)
{
    gPrintSetup.nCopies = 9;
    gPrintSetup.Flags = PD_PRINTSETUP;
    InitPrintDialogDefaults();
    EXPECT_EQ(gPrintSetup.lStructSize, sizeof(PRINTDLGA));
    EXPECT_EQ(gPrintSetup.Flags, (DWORD)(PD_RETURNDC | PD_COLLATE | PD_NOSELECTION));
    EXPECT_EQ(gPrintSetup.Flags, 0x114u);
    EXPECT_EQ(gPrintSetup.nCopies, 1);
    EXPECT_EQ(gPrintSetup.nFromPage, 1);
    EXPECT_EQ(gPrintSetup.nToPage, 1);
    EXPECT_EQ(gPrintSetup.nMinPage, 1);
    EXPECT_EQ(gPrintSetup.nMaxPage, 1);
    EXPECT_EQ(gPrintSetup.hDevMode, nullptr);
    EXPECT_EQ(gPrintSetup.hDC, nullptr);
    EXPECT_EQ(gPrintSetup.hwndOwner, nullptr);
}

// The lot, widened by 72 on every side, fits the page by the smaller ratio;
// an implausible rectangle gives way to the design's lot first.
TEST_F(PrintingTest, TheLotFitsThePageByTheSmallerRatio)
{
    const float design[4] = { -1000.0f, -500.0f, 1000.0f, 500.0f };
    memcpy(settings_->lotRect, design, sizeof design);
    struct Case {
        float lot[4];
        float page[4];
        float scale;
        float widened[4];
    } cases[] = {
        { { -2400, -2400, 2400, 2400 }, { 0, 0, 6600, 4800 }, 4800.0f / 4944.0f,
          { -2472, -2472, 2472, 2472 } },
        { { -100, -300, 100, 300 }, { 0, 0, 1000, 1000 }, 1000.0f / 744.0f,
          { -172, -372, 172, 372 } },
        { { 30001, 0, 0, 0 }, { 0, 0, 2144, 1144 }, 1.0f, { -1072, -572, 1072, 572 } },
        { { 0, 0, -30001, 0 }, { 0, 0, 4288, 2288 }, 2.0f, { -1072, -572, 1072, 572 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        float lot[4];
        memcpy(lot, c.lot, sizeof lot);
        EXPECT_FLOAT_EQ(FitLotToPage(lot, c.page), c.scale);
        for (int i = 0; i < 4; i++) EXPECT_EQ(lot[i], c.widened[i]);
    }
}

// Print to Scale: the widened drawing at the Plan Scale choice's factor
// over the page in points, rounded up; scales of the printer's dots per
// point times the factor.
TEST_F(PrintingTest, PrintToScaleTilesByThePlanScaleChoice)
{
    const float lot[4] = { -6000.0f, -4356.0f, 6000.0f, 4356.0f };
    memcpy(settings_->lotRect, lot, sizeof lot);
    gPrinterDpiX = 300;
    gPrinterDpiY = 600;
    struct Case {
        int16_t choice;
        float bounds[4];
        int32_t columns, rows;
        float factor;
    } cases[] = {
        { 10, { -250, -500, 250, 500 }, 2, 1, 1.0f },           // 1144 / 612, 644 / 792
        { 8, { -250, -500, 250, 500 }, 1, 1, 0.375f },
        { 11, { -250, -500, 250, 500 }, 3, 2, 1.5f },
        { 9, { -250, -500, 250, 500 }, 2, 1, 0.75f },
        { 3, { -250, -500, 250, 500 }, 2, 1, 1.0f },
        { 10, { -378, -234, 378, 234 }, 1, 2, 1.0f },           // exactly one page wide
        { 10, { 32000, 32000, -32000, -32000 }, 15, 16, 1.0f }, // nothing measured: the lot
    };
    const float page[4] = { 0.0f, 0.0f, 792.0f, 612.0f };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        settings_->zoomStep = c.choice;
        float bounds[4];
        memcpy(bounds, c.bounds, sizeof bounds);
        int32_t columns = 0, rows = 0;
        float sx = 0.0f, sy = 0.0f;
        ComputeScaledPageTiling(bounds, page, &columns, &rows, &sx, &sy);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
        EXPECT_FLOAT_EQ(sx, 300.0f / 72.0f * c.factor);
        EXPECT_FLOAT_EQ(sy, 600.0f / 72.0f * c.factor);
        EXPECT_EQ(bounds[kBoxLeft], (c.bounds[1] > 30000 ? lot[1] : c.bounds[1]) - 72.0f);
    }
    const float noPage[4] = {};
    int32_t columns = -1, rows = -1;
    float sx = 0.0f, sy = 0.0f;
    float bounds[4] = { -10, -10, 10, 10 };
    ComputeScaledPageTiling(bounds, noPage, &columns, &rows, &sx, &sy);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(rows, 0);
}

// The sample house's sheet with a 3D image box and a bitmap box added,
// printed in three copies asked for in the real print dialog: three pages of
// the printer's paper, the title's text; the sheet's line, the grid and the
// plan box's frame in black where the fit puts them, the captured image and
// the picture over their boxes.
TEST_F(PrintingOnTestPrinter, TheSheetPrintsOnePagePerCopyFittedToThePage)
{
    const std::string pdf = dir_.file("sheet.pdf");
    PdfPrinter printer(pdf);
    ASSERT_TRUE(printer.Installed());
    ASSERT_TRUE(WriteSample(Sample(10000)));
    ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
    settings_ = design_->settings;
    const float imageRect[4] = { 3000.0f, -3800.0f, 5500.0f, -500.0f };
    LayoutBox* image = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, imageRect);
    ASSERT_NE(image, nullptr);
    GiveImage(image, 40, 30, RGB(0, 0, 255));
    // A bitmap box of a picture file in one colour, stretched over it.
    const float bitmapRect[4] = { 3000.0f, 500.0f, 5500.0f, 3800.0f };
    LayoutBox* bitmap = CreateLayoutBox(kLayoutBoxBitmap, 1.0f, 6, bitmapRect);
    ASSERT_NE(bitmap, nullptr);
    const std::string picture = dir_.file("green.bmp");
    ASSERT_TRUE(WriteBmp(picture, 4, 4, RGB(0, 160, 0)));
    snprintf(bitmap->imagePath, sizeof bitmap->imagePath, "%s", picture.c_str());
    bitmap->hasImage = 1;
    bitmap->stretchToFit = 1;
    for (const char* folder : { "Plugins", "Plugins\\Sheetwright", "Plugins\\Sheetwright\\Data" })
        CreateDirectoryA(dir_.file(folder).c_str(), nullptr);
    settings_->viewZoom = 1.0f;
    // A grid of 2000 page units (1333 inches at the sample's 48:1 scale),
    // shown and printable: one column through the lot's centre.
    settings_->gridVisible = 1;
    settings_->planDisplayFlag = 1;
    settings_->gridStyle = 1;
    settings_->gridSpacingX = settings_->gridSpacingZ = 2000.0f * 48.0f / 72.0f;
    gPrintInColor = 0;

    // The print dialog belongs to the frame and opens over it.
    HWND frame = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200,
                                 700, 600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(frame, nullptr);
    HWND savedFrame = gFrameWindow;
    gFrameWindow = frame;
    {
        DialogDriver dialog("Print");
        std::atomic<HWND> owner{ nullptr };
        dialog.Do([&](HWND d) { owner = GetWindow(d, GW_OWNER); return true; }, "owner")
            .Look()
            .SetText(kCopiesField, "3")
            .Ok();
        testing_support::BoxAnswerer boxes(IDOK, gCaption);
        EXPECT_TRUE(dialog.Run([] { EXPECT_EQ(PrintLayoutWithSetup(GetModuleHandleA(nullptr)), 0); }))
            << dialog.failure();
        EXPECT_EQ(boxes.Count(), 0u);
        EXPECT_EQ(owner.load(), frame);
        RECT framePlace;
        GetWindowRect(frame, &framePlace);
        const RECT place = dialog.Seen().window;
        const POINT corner = { place.left, place.top };
        EXPECT_TRUE(PtInRect(&framePlace, corner)) << corner.x << "," << corner.y;
    }
    gFrameWindow = savedFrame;
    DestroyWindow(frame);
    EXPECT_EQ(gPrintSetup.hDC, nullptr);

    const testing_support::PdfInfo info = testing_support::ReadPdfInfo(pdf);
    ASSERT_EQ(info.pages, 3);
    EXPECT_NEAR(info.width, 595.0, 1.0);
    EXPECT_NEAR(info.height, 842.0, 1.0);
    EXPECT_NE(testing_support::ReadPdfText(pdf).find(sample_exchange::kTitleText),
              std::string::npos);

    const PdfPrinter::Page page = printer.DefaultPage();
    EXPECT_EQ(gPrinterDpiX, page.dpiX);
    const testing_support::SheetOnPaper on =
        testing_support::FitSheetOnPaper(page, info, sample_exchange::kLotRect);
    for (int number = 1; number <= 3; number++) {
        SCOPED_TRACE(number);
        const testing_support::PdfPage rendered = testing_support::RenderPdfPage(pdf, number);
        ASSERT_GT(rendered.width, 0);
        // The line under the title, from x -3000 to 3000 at z -4600.
        int dark = 0;
        for (float x = -2800.0f; x <= 2800.0f; x += 400.0f) {
            const POINT p = on.At(x, -4600.0f);
            bool found = false;
            for (int dy = -1; dy <= 1; dy++) found = found || IsDark(rendered.At(p.x, p.y + dy));
            if (found) dark++;
        }
        EXPECT_EQ(dark, 15);
        // The grid's column through the centre, in black, and the paper
        // between the grid's lines.
        int column = 0;
        for (float z = -5900.0f; z <= -5300.0f; z += 100.0f) {
            const POINT p = on.At(0.0f, z);
            if (IsDark(rendered.At(p.x, p.y)) || IsDark(rendered.At(p.x + 1, p.y))) column++;
        }
        EXPECT_EQ(column, 7);
        for (const POINT p : { on.At(1000.0f, -4300.0f), on.At(1000.0f, -5600.0f) })
            EXPECT_EQ(rendered.At(p.x, p.y), RGB(255, 255, 255));
        // The plan box's frame in black along its left edge, between the
        // grid's rows.
        int frame = 0;
        for (float z : { -3500.0f, -3000.0f, -1500.0f, -1000.0f, 500.0f, 1000.0f, 1500.0f }) {
            const POINT p = on.At(sample_exchange::kPlanBoxRect[1], z);
            if (IsDark(rendered.At(p.x, p.y)) || IsDark(rendered.At(p.x + 1, p.y))
                || IsDark(rendered.At(p.x - 1, p.y)))
                frame++;
        }
        EXPECT_EQ(frame, 7);
        // The 3D image box's captured image and the bitmap box's picture,
        // each over its box.
        const POINT blue = on.At(-2150.0f, 4250.0f);
        EXPECT_EQ(rendered.Count(blue.x - 15, blue.y - 10, blue.x + 16, blue.y + 11, RGB(0, 0, 255),
                                 16),
                  31 * 21);
        const POINT green = on.At(2150.0f, 4250.0f);
        EXPECT_EQ(rendered.Count(green.x - 15, green.y - 10, green.x + 16, green.y + 11,
                                 RGB(0, 160, 0), 16),
                  31 * 21);
    }
}

// Print to Scale of a sheet square 800 wide and 900 deep at the 1/3 inch per
// foot choice: two pages across and two down, each showing its part of the
// square in the design's colour.
TEST_F(PrintingOnTestPrinter, PrintToScalePrintsPagesAcrossAndDown)
{
    const std::string pdf = dir_.file("scaled.pdf");
    PdfPrinter printer(pdf);
    ASSERT_TRUE(printer.Installed());
    AddFloor(kFirstFloorName);
    design_->workingFloor = design_->firstLayer;
    const COLORREF colour = RGB(30, 120, 60);
    const uint16_t foreground[3] = { 30 * 257, 120 * 257, 60 * 257 };
    memcpy(settings_->foregroundColor, foreground, sizeof foreground);
    settings_->zoomStep = 10;
    settings_->viewZoom = 1.0f;
    settings_->shownPlans = kPlanLayoutSheet;
    // No length labels on the square's edges.
    settings_->autoDimensions = 0;
    DesignObject* square = MakeBlackObject(kKindCadShape, 1);
    square->subkind = 1;
    square->identifier = kLayoutSheetIdentifier;
    square->planMask = kPlanLayoutSheet;
    square->fillPattern = 2;
    LinkPoint(square, 0.0f, 0.0f, 0.0f);
    LinkPoint(square, 800.0f, 0.0f, 0.0f);
    LinkPoint(square, 800.0f, 0.0f, 900.0f);
    LinkPoint(square, 0.0f, 0.0f, 900.0f);
    Place(square, design_->firstLayer);
    UseTopPlanView();

    {
        DialogDriver dialog("Print");
        dialog.Ok();
        EXPECT_TRUE(dialog.Run(
            [] { EXPECT_EQ(PrintLayoutPages(GetModuleHandleA(nullptr), nullptr), 0); }))
            << dialog.failure();
    }
    const testing_support::PdfInfo info = testing_support::ReadPdfInfo(pdf);
    ASSERT_EQ(info.pages, 4);
    // The square begins 72 plan points (one inch at this scale) inside the
    // first page's printable area; the pages after it go on where the one
    // before stopped.
    const PdfPrinter::Page page = printer.DefaultPage();
    const double margin = (info.width - page.width * 72.0 / page.dpiX) / 2.0;
    const int inside = (int)(margin + 72.0 + 10.0);
    const int edge = (int)(margin + 10.0);
    const POINT probes[4] = { { inside, inside }, { edge, inside }, { inside, edge }, { edge, edge } };
    for (int number = 1; number <= 4; number++) {
        SCOPED_TRACE(number);
        const testing_support::PdfPage rendered = testing_support::RenderPdfPage(pdf, number);
        const POINT p = probes[number - 1];
        EXPECT_EQ(rendered.Count(p.x, p.y, p.x + 5, p.y + 5, colour, 16), 25);
    }
}

// A cancelled dialog prints nothing and answers 1; so does a missing design.
TEST_F(PrintingOnTestPrinter, ACancelledDialogPrintsNothing)
{
    const std::string pdf = dir_.file("none.pdf");
    PdfPrinter printer(pdf);
    ASSERT_TRUE(printer.Installed());
    {
        DialogDriver dialog("Print");
        dialog.Cancel();
        EXPECT_TRUE(dialog.Run([] { EXPECT_EQ(PrintLayoutWithSetup(GetModuleHandleA(nullptr)), 1); }))
            << dialog.failure();
    }
    {
        DialogDriver dialog("Print");
        dialog.Cancel();
        EXPECT_TRUE(dialog.Run(
            [] { EXPECT_EQ(PrintLayoutPages(GetModuleHandleA(nullptr), nullptr), 1); }))
            << dialog.failure();
    }
    EXPECT_FALSE(testing_support::FileExists(pdf));
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    EXPECT_EQ(PrintLayoutWithSetup(GetModuleHandleA(nullptr)), 1);
    EXPECT_EQ(PrintLayoutPages(GetModuleHandleA(nullptr), nullptr), 1);
    gCurrentDesign = design;
}

// The set-up dialog that no command opens keeps the chosen page in points;
// the stored orientation presets the printer's defaults.
TEST_F(PrintingOnTestPrinter, TheSetupDialogKeepsThePageAndTheStoredOrientationPresetsTheDefaults)
{
    PdfPrinter printer(dir_.file("setup.pdf"));
    ASSERT_TRUE(printer.Installed());
    const PdfPrinter::Page page = printer.DefaultPage();
    {
        DialogDriver dialog("Print Setup");
        dialog.Click(kLandscapeButton).Ok();
        EXPECT_TRUE(dialog.Run(
            [] { EXPECT_EQ(ShowPrinterSetup(GetModuleHandleA(nullptr), nullptr), 0); }))
            << dialog.failure();
    }
    EXPECT_EQ(gPageWidthPoints, (int32_t)((float)page.height / page.dpiY * 72.0f));
    EXPECT_EQ(gPageHeightPoints, (int32_t)((float)page.width / page.dpiX * 72.0f));
    EXPECT_EQ(gPrintSetup.hDC, nullptr);
    EXPECT_EQ(gPrintSetup.Flags & PD_PRINTSETUP, 0u);
    {
        DialogDriver dialog("Print Setup");
        dialog.Cancel();
        EXPECT_TRUE(dialog.Run(
            [] { EXPECT_EQ(ShowPrinterSetup(GetModuleHandleA(nullptr), nullptr), 1); }))
            << dialog.failure();
    }

    // A fresh record takes the printer's defaults with the stored mode.
    GlobalFree(gPrintSetup.hDevMode);
    GlobalFree(gPrintSetup.hDevNames);
    InitPrintDialogDefaults();
    free(gAppDirectory);
    gAppDirectory = _strdup(dir_.path().c_str());
    CreateDirectoryA(dir_.file("Plugins").c_str(), nullptr);
    CreateDirectoryA(dir_.file("Plugins\\Sheetwright").c_str(), nullptr);
    const std::string file = dir_.file("Plugins\\Sheetwright\\TvoPrIn.tpi");
    for (int mode : { 2, 1, 7 }) {
        SCOPED_TRACE(mode);
        WritePrivateProfileStringA("Orientation", "Mode", std::to_string(mode).c_str(), file.c_str());
        if (gPrintSetup.hDevMode) GlobalFree(gPrintSetup.hDevMode);
        if (gPrintSetup.hDevNames) GlobalFree(gPrintSetup.hDevNames);
        gPrintSetup.hDevMode = gPrintSetup.hDevNames = nullptr;
        ApplyStoredPrintOrientation();
        ASSERT_NE(gPrintSetup.hDevMode, nullptr);
        EXPECT_EQ(gPrintSetup.hDC, nullptr);
        EXPECT_EQ(gPrintSetup.Flags & PD_RETURNDEFAULT, 0u);
        DEVMODEA* devmode = (DEVMODEA*)GlobalLock(gPrintSetup.hDevMode);
        EXPECT_EQ(devmode->dmOrientation, mode == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        GlobalUnlock(gPrintSetup.hDevMode);
    }
}

// The print progress that no command shows: any command of its dialog
// cancels, gives the owner back its input and closes it; the pump answers
// "go on" until then; the other abort procedure always says stop.
TEST_F(PrintingTest, TheProgressDialogCancelsThePrint)
{
    struct {
        DLGTEMPLATE header;
        WORD menu, windowClass, title;
    } templ = {};
    templ.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    templ.header.cx = 100;
    templ.header.cy = 40;
    HWND owner = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(owner, nullptr);
    gPrintCancelled = 0;
    EnableWindow(owner, FALSE);
    gPrintCancelDialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &templ.header, owner,
                                                    PrintCancelDlgProc, 0);
    ASSERT_NE(gPrintCancelDialog, nullptr);
    EXPECT_EQ(PumpPrintMessages(nullptr, 0), TRUE);
    PostMessageA(gPrintCancelDialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(PumpPrintMessages(nullptr, 0), FALSE);
    EXPECT_EQ(gPrintCancelled, 1);
    EXPECT_EQ(gPrintCancelDialog, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(PrintAbortProc(nullptr, 0), FALSE);
    DestroyWindow(owner);
    gPrintCancelled = 0;
}

// A 3D image box's captured image written as a picture file, which becomes
// the box's stretched image; a file that cannot be made is told and changes
// nothing.
TEST_F(PrintingTest, ABoxImageIsWrittenAsAPictureFile)
{
    free(gAppDirectory);
    gAppDirectory = _strdup(dir_.path().c_str());
    LayoutBox box = {};
    box.kind = kLayoutBoxSpaceview;
    GiveImage(&box, 5, 2, RGB(255, 0, 0));
    const std::string path = dir_.file("Plugins\\Sheetwright\\Private\\Temp\\printtemp7.tig");
    {
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        SaveBoxImageFile(&box, "7");
        ASSERT_EQ(answerer.Count(), 1u);
        EXPECT_EQ(answerer.Texts()[0],
                  "A file error occurred while attempting to create the 3D Spaceview image file.");
    }
    EXPECT_EQ(box.stretchToFit, 0);
    EXPECT_STREQ(box.imagePath, "");

    for (const char* folder : { "Plugins", "Plugins\\Sheetwright", "Plugins\\Sheetwright\\Private",
                                "Plugins\\Sheetwright\\Private\\Temp" })
        CreateDirectoryA(dir_.file(folder).c_str(), nullptr);
    SaveBoxImageFile(&box, "7");
    EXPECT_EQ(box.stretchToFit, 1);
    EXPECT_EQ(std::string(box.imagePath), path);
    const std::vector<uint8_t> file = testing_support::ReadFileBytes(path);
    ASSERT_EQ(file.size(), 54u + 16u * 2u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(memcmp(&file[14], &box.imageInfo->bmiHeader, 40), 0);
    EXPECT_EQ(memcmp(&file[54], box.imageBits, 32), 0);
    EXPECT_EQ(testing_support::IdentifyImage(path), "BMP3 5 2");
    free(box.imageBits);
    free(box.imageInfo);
}

}  // namespace
