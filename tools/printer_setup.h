// A PDF printer for a Wine prefix: a printer on Wine's generic PostScript
// driver whose port is a pipe into a command (a bar, then the command) that
// turns what is printed into a PDF file. The run command's printer
// (install_pdf_printer) and the tests' printer are made by it.
#ifndef SHEET_TOOLS_PRINTER_SETUP_H
#define SHEET_TOOLS_PRINTER_SETUP_H

#include <string>

namespace pdf_printer {

// The run command's printer and its driver.
const char kRunPrinterName[] = "PDF Printer";
const char kRunDriverName[] = "Sheet PDF PostScript";

// Installs the printer `name` on the driver `driver` (Wine's PostScript
// driver with its generic description) with the port `port`, replacing a
// printer of that name, sets it to portrait and one copy, and makes it the
// prefix's default printer. False when any step failed.
bool Install(const std::string& name, const std::string& driver, const std::string& port);
// Removes the printer `name`; nothing when there is none.
void Remove(const std::string& name);
// The port of the printer `name`; empty when there is no such printer.
std::string PortOf(const std::string& name);
// `text` as one word of the shell: in single quotes.
std::string ShellWord(const std::string& text);

}  // namespace pdf_printer

#endif
