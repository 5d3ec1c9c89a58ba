// The paper-size jobs of the print manager, started from Sheetwright. The
// print manager builds its own LaunchSheetpress: there it is the printer
// set-up itself.
#include "layout/layout.h"
#include "model/model.h"
#include "ui/ui.h"

uint8_t LaunchSheetpress(uint8_t setup)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return 0;
    if (!StartSheetpress(setup ? kPrintJobSetup : kPrintJobPaperSize)) {
        ShowMessageBox(TranslateText("An error occurred while trying access your printer settings. "
                                     "Please make sure your software was properly installed and "
                                     "enough memory is available. Paper size set to default."),
                       TranslateText("Print Manager Cannot Open"), MB_OK);
        // The page keeps the paper size it has.
        ClampToLotBounds(settings);
    }
    return 1;
}
