// Gives the Wine prefix of the run command its PDF printer, as the
// prefix's default printer: a printer on Wine's PostScript driver whose
// port pipes each print into print_to_pdf.sh, which makes it a new PDF file
// in the prints folder.
//   install_pdf_printer PRINT-SCRIPT PRINTS-FOLDER
//   install_pdf_printer --remove
// Both are Linux paths. A printer of the same name is replaced; --remove
// takes it away (a prefix without ps2pdf keeps no printer that cannot
// print).
#include "printer_setup.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "--remove") == 0) {
        pdf_printer::Remove(pdf_printer::kRunPrinterName);
        return 0;
    }
    if (argc != 3) {
        fprintf(stderr, "usage: install_pdf_printer PRINT-SCRIPT PRINTS-FOLDER | --remove\n");
        return 2;
    }
    const std::string port =
        "|sh " + pdf_printer::ShellWord(argv[1]) + " " + pdf_printer::ShellWord(argv[2]);
    if (!pdf_printer::Install(pdf_printer::kRunPrinterName, pdf_printer::kRunDriverName, port)) {
        fprintf(stderr, "install_pdf_printer: the printer \"%s\" could not be installed\n",
                pdf_printer::kRunPrinterName);
        return 1;
    }
    printf("install_pdf_printer: \"%s\" is the default printer; it prints into %s\n",
           pdf_printer::kRunPrinterName, argv[2]);
    fflush(stdout);
    return 0;
}
