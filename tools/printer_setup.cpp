/*
 * Adds, removes and queries a printer through the Windows spooler calls, and quotes text for a
 * shell. Installing runs in a fixed order: an earlier printer of the name goes, the PostScript
 * description and then the driver are put in place, the printer is added on that driver, and its
 * defaults are set last. The steps share no handle, only names, under which the spooler keeps the
 * state between them.
 */
#include "printer_setup.h"

#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace pdf_printer {

namespace {

// InstallPpd writes the file under this name and InstallDriver names it as the driver's data file,
// so both must use the same constant.
const char kPpdName[] = "sheet_generic.ppd";

// Replaces an existing file. A short write or a failing close counts as failure.
bool WriteBytes(const std::string& path, const void* bytes, DWORD size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    if (!CloseHandle(file)) ok = false;
    return ok;
}

// Wine's generic PostScript description, from its spooler's resources, in
// the printer driver folder where the driver looks for it.
bool InstallPpd()
{
    char folder[MAX_PATH];
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, (LPBYTE)folder, sizeof folder, &needed))
        return false;
    // Loaded as data only: the resources can be read without running the module's code.
    HMODULE spooler = LoadLibraryExA("winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC resource = spooler ? FindResourceA(spooler, MAKEINTRESOURCEA(1), "PPDFILE") : nullptr;
    HGLOBAL loaded = resource ? LoadResource(spooler, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = resource ? SizeofResource(spooler, resource) : 0;
    const bool written = bytes && size && WriteBytes(std::string(folder) + "\\" + kPpdName, bytes, size);
    // The resource bytes lie inside the loaded module, so it is released only after they are
    // written.
    if (spooler) FreeLibrary(spooler);
    return written;
}

bool InstallDriver(const std::string& name)
{
    // The result is not checked: whether the driver installs is decided by the two steps below.
    AddPrintProcessorA(nullptr, nullptr, (LPSTR) "wineps.drv", (LPSTR) "wineps");
    if (!InstallPpd()) return false;
    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = (LPSTR)name.c_str();
    driver.pDriverPath = (LPSTR) "wineps.drv";
    driver.pDataFile = (LPSTR)kPpdName;
    driver.pConfigFile = (LPSTR) "wineps.drv";
    return AddPrinterDriverExA(nullptr, 3, (LPBYTE)&driver, APD_COPY_NEW_FILES) != 0;
}

// Full access is asked for because changing and deleting a printer need it. Null on failure;
// otherwise the caller closes the handle.
HANDLE OpenForAll(const std::string& name)
{
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA access = { nullptr, nullptr, PRINTER_ALL_ACCESS };
    return OpenPrinterA((LPSTR)name.c_str(), &printer, &access) ? printer : nullptr;
}

// Portrait and one copy, for this process and for the programs it starts:
// a dialog confirmed earlier may have left another orientation for the
// printer's name.
bool SetPortraitDefaults(const std::string& name)
{
    HANDLE printer = OpenForAll(name);
    if (!printer) return false;
    bool set = false;
    LPSTR device = (LPSTR)name.c_str();
    // With no buffer and mode 0 the call returns the size needed, which can exceed DEVMODEA
    // because a driver may append private data.
    LONG size = DocumentPropertiesA(nullptr, printer, device, nullptr, nullptr, 0);
    std::vector<uint8_t> buffer(size > 0 ? (size_t)size : 0);
    DEVMODEA* mode = (DEVMODEA*)buffer.data();
    if (size > 0 && DocumentPropertiesA(nullptr, printer, device, mode, nullptr, DM_OUT_BUFFER) == IDOK) {
        mode->dmOrientation = DMORIENT_PORTRAIT;
        mode->dmCopies = 1;
        // The driver heeds only members whose bits are set here.
        mode->dmFields |= DM_ORIENTATION | DM_COPIES;
        DocumentPropertiesA(nullptr, printer, device, mode, mode,
                            DM_IN_BUFFER | DM_OUT_BUFFER | DM_UPDATE);
        DWORD needed = 0;
        GetPrinterA(printer, 2, nullptr, 0, &needed);
        std::vector<uint8_t> info(needed);
        if (needed && GetPrinterA(printer, 2, info.data(), needed, &needed)) {
            PRINTER_INFO_2A* two = (PRINTER_INFO_2A*)info.data();
            // Points into `buffer`, which must stay alive until SetPrinterA returns.
            two->pDevMode = mode;
            // A null descriptor leaves the printer's security as it is.
            two->pSecurityDescriptor = nullptr;
            set = SetPrinterA(printer, 2, info.data(), 0) != 0;
        }
    }
    ClosePrinter(printer);
    return set;
}

}  // namespace

bool Install(const std::string& name, const std::string& driver, const std::string& port)
{
    Remove(name);
    if (!InstallDriver(driver)) return false;
    PRINTER_INFO_2A info = {};
    info.pPrinterName = (LPSTR)name.c_str();
    info.pPortName = (LPSTR)port.c_str();
    info.pDriverName = (LPSTR)driver.c_str();
    // Wine's own processor fails at the end of the document.
    info.pPrintProcessor = (LPSTR) "WinPrint";
    info.pDatatype = (LPSTR) "RAW";
    HANDLE printer = AddPrinterA(nullptr, 2, (LPBYTE)&info);
    if (!printer) return false;
    ClosePrinter(printer);
    return SetPortraitDefaults(name) && SetDefaultPrinterA(name.c_str()) != 0;
}

// Deleting does not release the handle, so it is still closed afterwards.
void Remove(const std::string& name)
{
    if (HANDLE printer = OpenForAll(name)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

std::string PortOf(const std::string& name)
{
    HANDLE printer = nullptr;
    if (!OpenPrinterA((LPSTR)name.c_str(), &printer, nullptr)) return std::string();
    std::string port;
    DWORD needed = 0;
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    std::vector<uint8_t> info(needed);
    if (needed && GetPrinterA(printer, 2, info.data(), needed, &needed)) {
        const PRINTER_INFO_2A* two = (const PRINTER_INFO_2A*)info.data();
        // Copied, because the name points into `info`, which ends with this function.
        if (two->pPortName) port = two->pPortName;
    }
    ClosePrinter(printer);
    return port;
}

std::string ShellWord(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Nothing can be escaped within single quotes, so the quote is closed, an escaped one
        // added and the quoting reopened: it's becomes 'it'\''s'. Empty text gives '', still one
        // word.
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

}  // namespace pdf_printer
