#include "support/pdf_printer.h"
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
const char kPpdName[] = "sheet_test_generic.ppd";

// Wine's generic PostScript description, from its spooler's resources, in
// the printer driver folder where the driver looks for it.
bool InstallPpd()
{
    char folder[MAX_PATH];
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, (LPBYTE)folder, sizeof folder, &needed))
        return false;
    HMODULE spooler = LoadLibraryExA("winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC resource = spooler ? FindResourceA(spooler, MAKEINTRESOURCEA(1), "PPDFILE") : nullptr;
    HGLOBAL loaded = resource ? LoadResource(spooler, resource) : nullptr;
    const uint8_t* bytes = loaded ? (const uint8_t*)LockResource(loaded) : nullptr;
    const DWORD size = resource ? SizeofResource(spooler, resource) : 0;
    bool written = bytes && size
        && WriteFileBytes(std::string(folder) + "\\" + kPpdName,
                          std::vector<uint8_t>(bytes, bytes + size));
    if (spooler) FreeLibrary(spooler);
    return written;
}

bool InstallDriver()
{
    AddPrintProcessorA(nullptr, nullptr, (LPSTR) "wineps.drv", (LPSTR) "wineps");
    if (!InstallPpd()) return false;
    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = (LPSTR)kDriverName;
    driver.pDriverPath = (LPSTR) "wineps.drv";
    driver.pDataFile = (LPSTR)kPpdName;
    driver.pConfigFile = (LPSTR) "wineps.drv";
    return AddPrinterDriverExA(nullptr, 3, (LPBYTE)&driver, APD_COPY_NEW_FILES) != 0;
}

void DeleteTestPrinter()
{
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA access = { nullptr, nullptr, PRINTER_ALL_ACCESS };
    if (OpenPrinterA((LPSTR)kPrinterName, &printer, &access)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

// Portrait and one copy, for this process and for the programs it starts:
// a dialog confirmed in an earlier test may have left this process with
// another orientation for the printer's name.
bool SetPortraitDefaults()
{
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA access = { nullptr, nullptr, PRINTER_ALL_ACCESS };
    if (!OpenPrinterA((LPSTR)kPrinterName, &printer, &access)) return false;
    bool set = false;
    LONG size = DocumentPropertiesA(nullptr, printer, (LPSTR)kPrinterName, nullptr, nullptr, 0);
    std::vector<uint8_t> buffer(size > 0 ? (size_t)size : 0);
    DEVMODEA* mode = (DEVMODEA*)buffer.data();
    if (size > 0
        && DocumentPropertiesA(nullptr, printer, (LPSTR)kPrinterName, mode, nullptr,
                               DM_OUT_BUFFER) == IDOK) {
        mode->dmOrientation = DMORIENT_PORTRAIT;
        mode->dmCopies = 1;
        mode->dmFields |= DM_ORIENTATION | DM_COPIES;
        DocumentPropertiesA(nullptr, printer, (LPSTR)kPrinterName, mode, mode,
                            DM_IN_BUFFER | DM_OUT_BUFFER | DM_UPDATE);
        DWORD needed = 0;
        GetPrinterA(printer, 2, nullptr, 0, &needed);
        std::vector<uint8_t> info(needed);
        if (needed && GetPrinterA(printer, 2, info.data(), needed, &needed)) {
            PRINTER_INFO_2A* two = (PRINTER_INFO_2A*)info.data();
            two->pDevMode = mode;
            two->pSecurityDescriptor = nullptr;
            set = SetPrinterA(printer, 2, info.data(), 0) != 0;
        }
    }
    ClosePrinter(printer);
    return set;
}

std::string ShellWord(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

}  // namespace

PdfPrinter::PdfPrinter(const std::string& pdfPath)
{
    DeleteTestPrinter();
    const std::string target = LinuxPath(pdfPath);
    if (target.empty() || !InstallDriver()) return;
    // A port that names a command after a bar is a pipe to it.
    std::string port = "|ps2pdf - " + ShellWord(target);
    PRINTER_INFO_2A info = {};
    info.pPrinterName = (LPSTR)kPrinterName;
    info.pPortName = &port[0];
    info.pDriverName = (LPSTR)kDriverName;
    info.pPrintProcessor = (LPSTR) "WinPrint";
    info.pDatatype = (LPSTR) "RAW";
    HANDLE printer = AddPrinterA(nullptr, 2, (LPBYTE)&info);
    if (!printer) return;
    ClosePrinter(printer);
    installed_ = SetPortraitDefaults() && SetDefaultPrinterA(kPrinterName) != 0;
}

PdfPrinter::~PdfPrinter()
{
    DeleteTestPrinter();
}

const char* PdfPrinter::Name()
{
    return kPrinterName;
}

PdfPrinter::Page PdfPrinter::DefaultPage() const
{
    Page page;
    HDC dc = CreateDCA("WINSPOOL", kPrinterName, nullptr, nullptr);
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
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    if (needed == 0) return 0;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count))
        return 0;
    return (int)count;
}

COLORREF PdfPage::At(int x, int y) const
{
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
    return { (LONG)(left + x * pointsPerUnitX + 0.5), (LONG)(top + z * pointsPerUnitY + 0.5) };
}

SheetOnPaper FitSheetOnPaper(const PdfPrinter::Page& page, const PdfInfo& paper, const float* lot)
{
    SheetOnPaper on;
    if (page.dpiX <= 0 || page.dpiY <= 0) return on;
    const double width = lot[3] - lot[1] + 144.0, height = lot[2] - lot[0] + 144.0;
    const double lotCentreX = (lot[1] + lot[3]) / 2.0, lotCentreZ = (lot[0] + lot[2]) / 2.0;
    on.scale = page.width / width < page.height / height ? page.width / width : page.height / height;
    const double areaWidth = page.width * 72.0 / page.dpiX;
    const double areaHeight = page.height * 72.0 / page.dpiY;
    on.pointsPerUnitX = on.scale * 72.0 / page.dpiX;
    on.pointsPerUnitY = on.scale * 72.0 / page.dpiY;
    // The printable area's middle device unit is the lot's centre.
    on.left = (paper.width - areaWidth) / 2.0 + (page.width / 2) * 72.0 / page.dpiX
        - lotCentreX * on.pointsPerUnitX;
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
    LinuxRun run = RunLinuxProgram({ "sh", "-c",
                                     "pdftoppm -r " + std::to_string(dpi) + " -f " + number
                                         + " -l " + number + " "
                                         + ShellWord(LinuxPath(pdfPath)) + " > "
                                         + ShellWord(LinuxPath(image)) });
    if (run.exitCode != 0) return rendered;
    std::vector<uint8_t> bytes = ReadFileBytes(image);
    DeleteFileA(image.c_str());
    // A binary PPM: "P6", width, height, 255, one blank, then the pixels.
    int width = 0, height = 0, maximum = 0, used = 0;
    std::string head(bytes.begin(), bytes.begin() + (bytes.size() < 64 ? bytes.size() : 64));
    if (sscanf(head.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &used) != 3
        || maximum != 255 || width <= 0 || height <= 0)
        return rendered;
    const size_t start = (size_t)used + 1, size = (size_t)width * height * 3;
    if (bytes.size() < start + size) return rendered;
    rendered.width = width;
    rendered.height = height;
    rendered.rgb.assign(bytes.begin() + start, bytes.begin() + start + size);
    return rendered;
}

}  // namespace testing_support
