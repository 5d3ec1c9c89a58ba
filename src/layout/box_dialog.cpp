// The Layout Box Properties dialog (resource 3000): the kind of a box, the
// plans and floors that a plan view box draws with its working floor, and
// whether a bitmap box stretches its image.
#include "layout/layout.h"

#include "model/model.h"
#include "plan/plan.h"
#include "resource.h"
#include "ui/ui.h"

#include <cstdlib>
#include <cstring>

// The global value block carries a box's properties into the dialog and back:
// ShowLayoutBoxProperties fills it, InitDialog shows it, ReadBack refills it on OK, and the box
// then takes the values. On cancel the box is left alone. The box kinds have the same numbers as
// their radio buttons, so one value serves as both. A change of kind is applied last, because it
// can free an image, ask for a file or open the 3D view.
LayoutBoxDialogValues gLayoutBoxDialog = {};

namespace {

// Bit 8, just above the eight plan bits 0 to 7 in the same mask.
const int32_t kDetailPlan = 0x100;

// The controls each kind of box uses.
const int kPlanControls[] = {
    IDC_BOX_PLANS_GROUP, 20, 21, 22, 23, 24, 25, 26, 27, IDC_BOX_PLAN_DETAIL,
    IDC_BOX_FLOORS_GROUP, 40, 41, 42, IDC_BOX_ACTIVE_GROUP, 50, 51, 52,
};
const int kImageControls[] = { IDC_BOX_IMAGE_GROUP, IDC_BOX_STRETCH, IDC_BOX_KEEP_RATIO };

void EnableControls(HWND dialog, const int* ids, size_t count, bool enable)
{
    for (size_t i = 0; i < count; i++)
        if (HWND control = GetDlgItem(dialog, ids[i])) EnableWindow(control, enable ? TRUE : FALSE);
}

// Takes a box kind or the id of a kind button. For a 3D view both groups end up disabled, since
// neither comparison holds.
void EnableForKind(HWND dialog, int kind)
{
    const size_t plans = sizeof kPlanControls / sizeof kPlanControls[0];
    const size_t image = sizeof kImageControls / sizeof kImageControls[0];
    EnableControls(dialog, kPlanControls, plans, kind == kLayoutBoxPlanView);
    EnableControls(dialog, kImageControls, image, kind == kLayoutBoxBitmap);
}

void CentreOnScreen(HWND dialog)
{
    RECT r;
    if (!GetWindowRect(dialog, &r)) return;
    // Measured on the primary screen: a dialog 400 wide on a screen 1920 wide starts at (1920 -
    // 400) / 2 = 760.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void InitDialog(HWND dialog)
{
    const LayoutBoxDialogValues& v = gLayoutBoxDialog;
    CentreOnScreen(dialog);
    EnableForKind(dialog, v.kind);
    if (v.kind >= IDC_BOX_KIND_PLAN && v.kind <= IDC_BOX_KIND_BITMAP)
        CheckRadioInGroup(dialog, v.kind, IDC_BOX_KIND_PLAN, IDC_BOX_KIND_BITMAP);
    // Bit i of the mask belongs to check box i. A mask of 0x105 has bits 0, 2 and 8 set, so the
    // first and third plans and the detail plan are checked.
    for (int i = 0; i < 8; i++)
        CheckDlgButton(dialog, IDC_BOX_PLAN_FIRST + i, (v.visiblePlans >> i) & 1 ? BST_CHECKED
                                                                                  : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_BOX_PLAN_DETAIL, v.visiblePlans & kDetailPlan ? BST_CHECKED
                                                                              : BST_UNCHECKED);
    for (int i = 0; i < 3; i++)
        CheckDlgButton(dialog, IDC_BOX_SHOW_FLOOR_FIRST + i,
                       v.showFloor[i] ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioInGroup(dialog, v.stretchToFit == 1 ? IDC_BOX_STRETCH : IDC_BOX_KEEP_RATIO,
                      IDC_BOX_STRETCH, IDC_BOX_KEEP_RATIO);
    // A floor number other than 2 or 3 shows as the first floor, so one of the three buttons is
    // always chosen.
    const int active = v.activeFloor == 3 ? 52 : v.activeFloor == 2 ? 51 : 50;
    CheckRadioInGroup(dialog, active, IDC_BOX_ACTIVE_FLOOR_FIRST, IDC_BOX_ACTIVE_FLOOR_LAST);
}

void ReadBack(HWND dialog)
{
    LayoutBoxDialogValues& v = gLayoutBoxDialog;
    // Only the fields of the chosen kind are read. The others keep what the box had, so switching
    // to a 3D view does not lose the plan and floor choices.
    if (Checked(dialog, IDC_BOX_KIND_PLAN)) {
        v.kind = kLayoutBoxPlanView;
        int32_t plans = 0;
        for (int i = 0; i < 8; i++)
            if (Checked(dialog, IDC_BOX_PLAN_FIRST + i)) plans |= 1 << i;
        if (Checked(dialog, IDC_BOX_PLAN_DETAIL)) plans |= kDetailPlan;
        v.visiblePlans = plans;
        for (int i = 0; i < 3; i++) v.showFloor[i] = Checked(dialog, IDC_BOX_SHOW_FLOOR_FIRST + i);
        v.activeFloor = Checked(dialog, 50) ? 1 : Checked(dialog, 51) ? 2 : 3;
    } else if (Checked(dialog, IDC_BOX_KIND_SPACEVIEW)) {
        v.kind = kLayoutBoxSpaceview;
    } else {
        v.stretchToFit = Checked(dialog, IDC_BOX_STRETCH) ? 1 : 0;
        v.kind = kLayoutBoxBitmap;
    }
}

// A 3D image box whose kind changes loses its captured image.
void DropCapturedImage(LayoutBox* box)
{
    // The pointers are cleared after the release so that later code sees a box without an image
    // and can't free the same memory twice.
    free(box->imageBits);
    free(box->imageInfo);
    box->imageBits = nullptr;
    box->imageInfo = nullptr;
}

// A new bitmap box asks for its image; without one it keeps its kind.
void MakeBitmapBox(LayoutBox* box)
{
    char path[kLayoutImagePathBytes];
    // Backing out of the file choice leaves the kind alone, while the other properties already
    // copied from the dialog stay in the box.
    if (!ChooseLayoutBoxImage(path)) return;
    box->kind = kLayoutBoxBitmap;
    GiveLayoutBoxImage(box, path);
}

void OpenSpaceviewOnBox(LayoutBox* box, DesignSettings* settings)
{
    // Views open on other boxes are stored and closed first. The flag of this box is set only
    // afterwards, or the same command would close its view again.
    ApplyLayoutBoxCommand(kLayoutBoxesStoreView, settings);
    box->spaceviewOpen = 1;
    if (gSpaceviewWindow) {
        ShowWindow(gSpaceviewWindow, SW_SHOW);
        BringWindowToTop(gSpaceviewWindow);
    }
}

}  // namespace

INT_PTR CALLBACK LayoutBoxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        InitDialog(dialog);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDC_BOX_KIND_PLAN:
        case IDC_BOX_KIND_SPACEVIEW:
        case IDC_BOX_KIND_BITMAP:
            CheckRadioInGroup(dialog, id, IDC_BOX_KIND_PLAN, IDC_BOX_KIND_BITMAP);
            EnableForKind(dialog, id);
            return TRUE;
        case IDC_BOX_STRETCH:
        case IDC_BOX_KEEP_RATIO:
            CheckRadioInGroup(dialog, id, IDC_BOX_STRETCH, IDC_BOX_KEEP_RATIO);
            return TRUE;
        case 50:
        case 51:
        case 52:
            CheckRadioInGroup(dialog, id, IDC_BOX_ACTIVE_FLOOR_FIRST, IDC_BOX_ACTIVE_FLOOR_LAST);
            return TRUE;
        case IDOK:
            // The controls are read before the dialog ends, while they still exist. Cancel skips
            // this step and leaves the value block as it was.
            ReadBack(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return FALSE;
}

int16_t ShowLayoutBoxDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    // The dialog takes the mouse: the press that opened it lets go of it.
    ReleasePlanCapture();
    HINSTANCE instance = gResourceInstance ? gResourceInstance : GetModuleHandleA(nullptr);
    const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_LAYOUT_BOX),
                                           gFrameWindow, LayoutBoxDlgProc, 0);
    // DialogBoxParamA gives -1 when the dialog can't be created; that counts as a cancel, so the
    // caller changes nothing.
    return result == IDOK ? 1 : 0;
}

bool LayoutBoxPropertiesDiffer(const LayoutBox* before, const LayoutBox* after)
{
    if (!before || !after) return false;
    // The captured picture itself is not compared, only the flag and the path. The path comparison
    // stops at the terminator, so leftover bytes behind it make no difference.
    return before->kind != after->kind || before->showFirstFloor != after->showFirstFloor
        || before->showSecondFloor != after->showSecondFloor
        || before->showThirdFloor != after->showThirdFloor
        || before->activeFloor != after->activeFloor
        || before->visiblePlans != after->visiblePlans
        || before->stretchToFit != after->stretchToFit || before->hasImage != after->hasImage
        || strncmp(before->imagePath, after->imagePath, sizeof before->imagePath) != 0;
}

void ShowLayoutBoxProperties(LayoutBox* box, DesignSettings* settings)
{
    if (!box || !settings) return;
    LayoutBoxDialogValues& v = gLayoutBoxDialog;
    v.showFloor[0] = box->showFirstFloor;
    v.showFloor[1] = box->showSecondFloor;
    v.showFloor[2] = box->showThirdFloor;
    v.activeFloor = box->activeFloor;
    v.visiblePlans = box->visiblePlans;
    v.kind = box->kind;
    v.stretchToFit = box->stretchToFit;
    if (!ShowLayoutBoxDialog(settings)) return;

    box->visiblePlans = v.visiblePlans;
    box->showFirstFloor = v.showFloor[0];
    box->showSecondFloor = v.showFloor[1];
    box->showThirdFloor = v.showFloor[2];
    box->activeFloor = v.activeFloor;
    // The working floor is always drawn.
    uint8_t* shown[3] = { &box->showFirstFloor, &box->showSecondFloor, &box->showThirdFloor };
    // With working floor 2, the second floor is switched on even if its check box was cleared. The
    // range test protects the index into the three flags.
    if (box->activeFloor >= 1 && box->activeFloor <= 3) *shown[box->activeFloor - 1] = 1;
    box->stretchToFit = v.stretchToFit;

    if (v.kind != box->kind) {
        // The old kind decides whether there is a capture to drop, so this must come before the
        // kind is replaced.
        if (box->kind == kLayoutBoxSpaceview) DropCapturedImage(box);
        if (v.kind == kLayoutBoxBitmap) MakeBitmapBox(box);
        else box->kind = v.kind;
        // The box's own kind is tested, not the dialog's: a 3D box for which no bitmap was chosen
        // is still a 3D box, has just lost its capture, and gets its view opened again.
        if (box->kind == kLayoutBoxSpaceview) OpenSpaceviewOnBox(box, settings);
    }
    InvalidatePlanView();
}
