// The open-file record of the program's file dialogs.
#include "ui/ui.h"

#include <commdlg.h>

// The one open-file record that every file dialog of the program shares: a
// setup fills it for one kind of file, a show sets the owner and buffers
// and opens the dialog.
OPENFILENAMEA gFileDialog;
