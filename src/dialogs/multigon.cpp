// Customize Multigon: the number of sides of the multigon tool's custom
// variant, remembered for the rest of the run.
#include "dialogs/dialogs.h"

#include "resource.h"

#include <cstdint>

int32_t gCustomMultigonSides = 4;

namespace {

// The multigon tool divides a full turn by the count; more sides than a
// degree each make no shape anyone could tell from a circle.
const int64_t kMostSides = 360;
const int64_t kFewestSides = 3;

BOOL InitMultigon(HWND dialog, DesignSettings*)
{
    WriteFieldInteger(dialog, IDC_MULTIGON_SIDES, gCustomMultigonSides, 1);
    return FALSE;   // the focus is in the field
}

void ConfirmMultigon(HWND dialog, DesignSettings*)
{
    HWND field = GetDlgItem(dialog, IDC_MULTIGON_SIDES);
    if (!field) return;
    // A text longer than a field is read could be cut into another number.
    if (GetWindowTextLengthA(field) >= (int)kFieldTextSize - 1) return;
    // Text that is no number reads as 0: the fewest sides.
    int64_t sides = ReadFieldInteger(dialog, IDC_MULTIGON_SIDES);
    if (sides < 0) sides = -sides;
    if (sides < kFewestSides) sides = kFewestSides;
    if (sides > kMostSides) return;
    gCustomMultigonSides = (int32_t)sides;
}

const DialogBehaviour kMultigonDialog = { InitMultigon, nullptr, ConfirmMultigon, nullptr };

}  // namespace

INT_PTR CALLBACK MultigonDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kMultigonDialog, dialog, message, wParam, lParam);
}

INT_PTR ShowMultigonDialog()
{
    return RunDialog(IDD_MULTIGON, MultigonDlgProc);
}
