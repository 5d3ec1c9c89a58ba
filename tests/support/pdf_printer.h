// A printer for the tests: Wine's generic PostScript driver on a port that
// pipes what is printed through ps2pdf into a PDF file, and the readers that
// check that file from the Linux side (poppler's pdfinfo, pdftotext and
// pdftoppm). The printer is the prefix's default printer while it is
// installed; test executables that include this header never run side by
// side (ctest resource lock "pdf_printer").
#ifndef SHEET_TESTS_SUPPORT_PDF_PRINTER_H
#define SHEET_TESTS_SUPPORT_PDF_PRINTER_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class PdfPrinter {
public:
    // Installs the printer, writing into the PDF file at `pdfPath` (a
    // Windows path), and makes it the default printer.
    explicit PdfPrinter(const std::string& pdfPath);
    // Removes the printer again.
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    bool Installed() const { return installed_; }
    static const char* Name();
    // The printable area of the printer's default page in device units
    // (HORZRES, VERTRES) and the device units per inch.
    struct Page {
        int width = 0, height = 0;
        int dpiX = 0, dpiY = 0;
    };
    Page DefaultPage() const;

private:
    bool installed_ = false;
};

// The printers the prefix has.
int PrinterCount();

// A page of a PDF file rendered at 72 dots per inch (one pixel per point).
struct PdfPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;   // rows top down, 3 bytes a pixel
    COLORREF At(int x, int y) const;
    // Pixels of the rectangle (x, y inclusive, right and bottom exclusive)
    // within `tolerance` of the colour in every channel.
    int Count(int left, int top, int right, int bottom, COLORREF colour, int tolerance) const;
};

// Where a point of the sheet (page units) lands on a page of the PDF
// rendered at 72 dots per inch when the sheet is printed on the page: the
// lot, widened by 72 on every side, fitted to the printable area and centred
// in it, the printable area centred on the paper.
struct SheetOnPaper {
    double scale = 0.0;                 // device units per sheet unit
    double left = 0.0, top = 0.0;       // where the lot's centre lands, in points
    double pointsPerUnitX = 0.0, pointsPerUnitY = 0.0;
    POINT At(float x, float z) const;
};
struct PdfInfo;
SheetOnPaper FitSheetOnPaper(const PdfPrinter::Page& page, const PdfInfo& paper, const float* lot);

// pdfinfo's page count and size (points) of the file; -1 pages when it cannot
// be read.
struct PdfInfo {
    int pages = -1;
    double width = 0.0;
    double height = 0.0;
};
PdfInfo ReadPdfInfo(const std::string& pdfPath);
// The text of the file (pdftotext).
std::string ReadPdfText(const std::string& pdfPath);
// The page (1-based) rendered by pdftoppm at 72 dots per inch (or `dpi`);
// an empty page when it cannot be rendered.
PdfPage RenderPdfPage(const std::string& pdfPath, int page, int dpi = 72);

}  // namespace testing_support

#endif
