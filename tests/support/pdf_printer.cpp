/*
 * Sets up a PostScript printer whose port pipes each job through ps2pdf into a PDF file, then
 * measures that file to check what was printed. The readers run Linux command-line tools and turn
 * their output into page counts, sizes, text or pixels. FitSheetOnPaper joins the two sides: from
 * the printer's device units and the paper size in points it works out where a sheet coordinate
 * should appear in a page rendered at 72 dots per inch. Failures come back as default or empty
 * results, so callers check those instead of catching errors.
 */
#include "support/pdf_printer.h"
#include "printer_setup.h"
#include "support/linux_tools.h"
#include "support/testing.h"

#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testing_support {

namespace {

const char kPrinterName[] = "Sheet Test PDF";
const char kDriverName[] = "Sheet Test PostScript";

}  // namespace

PdfPrinter::PdfPrinter(const std::string& pdfPath)
{
    // A process that is terminated skips the destructor, so a printer of this name may still
    // exist.
    pdf_printer::Remove(kPrinterName);
    const std::string target = LinuxPath(pdfPath);
    if (target.empty()) return;
    // A port that names a command after a bar is a pipe to it.
    installed_ = pdf_printer::Install(kPrinterName, kDriverName,
                                      "|ps2pdf - " + pdf_printer::ShellWord(target));
}

PdfPrinter::~PdfPrinter()
{
    pdf_printer::Remove(kPrinterName);
}

const char* PdfPrinter::Name()
{
    return kPrinterName;
}

PdfPrinter::Page PdfPrinter::DefaultPage() const
{
    Page page;
    HDC dc = CreateDCA("WINSPOOL", kPrinterName, nullptr, nullptr);
    // The page stays all zeros, which FitSheetOnPaper recognises by its dpi.
    if (!dc) return page;
    page.width = GetDeviceCaps(dc, HORZRES);
    page.height = GetDeviceCaps(dc, VERTRES);
    page.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    page.dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    return page;
}

int PrinterCount()
{
    DWORD needed = 0, count = 0;
    // The first call only asks for the buffer size; the second fills the buffer and sets the
    // count.
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    if (needed == 0) return 0;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count))
        return 0;
    return (int)count;
}

COLORREF PdfPage::At(int x, int y) const
{
    // CLR_INVALID has its high byte set, so no RGB colour can equal it. An empty page fails this
    // test at every point.
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    const uint8_t* p = &rgb[((size_t)y * width + x) * 3];
    return RGB(p[0], p[1], p[2]);
}

int PdfPage::Count(int left, int top, int right, int bottom, COLORREF colour, int tolerance) const
{
    int count = 0;
    for (int y = top; y < bottom; y++) {
        for (int x = left; x < right; x++) {
            COLORREF c = At(x, y);
            // The rectangle may reach past the page; only pixels on it count.
            if (c == CLR_INVALID) continue;
            if (abs((int)GetRValue(c) - GetRValue(colour)) <= tolerance
                && abs((int)GetGValue(c) - GetGValue(colour)) <= tolerance
                && abs((int)GetBValue(c) - GetBValue(colour)) <= tolerance)
                count++;
        }
    }
    return count;
}

POINT SheetOnPaper::At(float x, float z) const
{
    // Here left and top act as the position of sheet coordinate 0. Adding 0.5 before the cast
    // rounds non-negative positions to the nearest pixel.
    return { (LONG)(left + x * pointsPerUnitX + 0.5), (LONG)(top + z * pointsPerUnitY + 0.5) };
}

SheetOnPaper FitSheetOnPaper(const PdfPrinter::Page& page, const PdfInfo& paper, const float* lot)
{
    SheetOnPaper on;
    if (page.dpiX <= 0 || page.dpiY <= 0) return on;
    // The lot holds z at indices 0 and 2, x at 1 and 3; 144 is the margin of 72 on both sides.
    const double width = lot[3] - lot[1] + 144.0, height = lot[2] - lot[0] + 144.0;
    const double lotCentreX = (lot[1] + lot[3]) / 2.0, lotCentreZ = (lot[0] + lot[2]) / 2.0;
    // The tighter direction decides: 4800 by 6400 units for a widened lot of 1200 by 800 gives
    // ratios 4 and 8, so 4. At 600 dpi that is 0.48 points per sheet unit.
    on.scale = page.width / width < page.height / height ? page.width / width : page.height / height;
    const double areaWidth = page.width * 72.0 / page.dpiX;
    const double areaHeight = page.height * 72.0 / page.dpiY;
    on.pointsPerUnitX = on.scale * 72.0 / page.dpiX;
    on.pointsPerUnitY = on.scale * 72.0 / page.dpiY;
    // The printable area's middle device unit is the lot's centre.
    on.left = (paper.width - areaWidth) / 2.0 + (page.width / 2) * 72.0 / page.dpiX
        - lotCentreX * on.pointsPerUnitX;
    // The halving is in integers: a height of 6401 has its middle at 3200.
    on.top = (paper.height - areaHeight) / 2.0 + (page.height / 2) * 72.0 / page.dpiY
        - lotCentreZ * on.pointsPerUnitY;
    return on;
}

PdfInfo ReadPdfInfo(const std::string& pdfPath)
{
    PdfInfo info;
    LinuxRun run = RunLinuxProgram({ "pdfinfo", LinuxPath(pdfPath) });
    if (run.exitCode != 0) return info;
    size_t pages = run.output.find("Pages:");
    size_t size = run.output.find("Page size:");
    if (pages == std::string::npos || size == std::string::npos) return info;
    // The offsets 6 and 10 step over the labels themselves; atoi and sscanf skip the blanks after
    // them.
    info.pages = atoi(run.output.c_str() + pages + 6);
    sscanf(run.output.c_str() + size + 10, " %lf x %lf", &info.width, &info.height);
    return info;
}

std::string ReadPdfText(const std::string& pdfPath)
{
    LinuxRun run = RunLinuxProgram({ "pdftotext", LinuxPath(pdfPath), "-" });
    return run.exitCode == 0 ? run.output : std::string();
}

PdfPage RenderPdfPage(const std::string& pdfPath, int page, int dpi)
{
    PdfPage rendered;
    const std::string image = pdfPath + ".page" + std::to_string(page) + ".ppm";
    const std::string number = std::to_string(page);
    // A shell is needed for the redirection, which puts the binary image in a file.
    LinuxRun run = RunLinuxProgram({ "sh", "-c",
                                     "pdftoppm -r " + std::to_string(dpi) + " -f " + number
                                         + " -l " + number + " "
                                         + pdf_printer::ShellWord(LinuxPath(pdfPath)) + " > "
                                         + pdf_printer::ShellWord(LinuxPath(image)) });
    if (run.exitCode != 0) return rendered;
    std::vector<uint8_t> bytes = ReadFileBytes(image);
    DeleteFileA(image.c_str());
    // A binary PPM: "P6", width, height, 255, one blank, then the pixels.
    int width = 0, height = 0, maximum = 0, used = 0;
    std::string head(bytes.begin(), bytes.begin() + (bytes.size() < 64 ? bytes.size() : 64));
    // %n is not counted in sscanf's result, so three numbers read means success.
    if (sscanf(head.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &used) != 3
        || maximum != 255 || width <= 0 || height <= 0)
        return rendered;
    // For "P6", "612 792" and "255" on separate lines, used is 14, so pixels start at byte 15 and
    // take 1454112 bytes.
    const size_t start = (size_t)used + 1, size = (size_t)width * height * 3;
    // A short file gives an empty page, since At relies on rgb holding every pixel of width by
    // height.
    if (bytes.size() < start + size) return rendered;
    rendered.width = width;
    rendered.height = height;
    rendered.rgb.assign(bytes.begin() + start, bytes.begin() + start + size);
    return rendered;
}

}  // namespace testing_support
