// The deck dialogs: the deck height, a deck side's handrail and trim, and
// deck steps, on the deck tool defaults; their wrappers lend a placed
// deck's values to the defaults for the time of the dialog.
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"

namespace {

// The scopes double as the dialog's result, so neither may be 0, which stands for Cancel.
const int16_t kScopeSelectedSide = 1;
const int16_t kScopeEntireDeck = 2;

// ---- deck height --------------------------------------------------------------------

BOOL InitDeckHeight(HWND dialog, DesignSettings* settings)
{
    WriteFieldLength(dialog, IDC_DECK_HEIGHT, settings->deckHeight, 0);
    return TRUE;
}

void ConfirmDeckHeight(HWND dialog, DesignSettings* settings)
{
    // Runs only on OK, so until then the settings keep the old height.
    settings->deckHeight = ReadFieldLength(dialog, IDC_DECK_HEIGHT);
}

const DialogBehaviour kDeckHeight = { InitDeckHeight, nullptr, ConfirmDeckHeight, nullptr };

// ---- deck side ----------------------------------------------------------------------

struct DeckSideChoice {
    uint8_t handrail, trim;
    int16_t scope;
};
// What the check boxes and radio buttons show while the dialog is open. Clicks change this copy
// and then the controls; the settings change only on OK.
DeckSideChoice gSide = {};

BOOL InitDeckSegment(HWND dialog, DesignSettings* settings)
{
    WriteFieldLength(dialog, IDC_DECK_HANDRAIL_HEIGHT, settings->deckHandrailHeight, 0);
    WriteFieldLength(dialog, IDC_DECK_SPACING, settings->deckBalusterSpacing, 0);
    gSide.handrail = settings->deckFlag;
    gSide.trim = settings->deckSegmentFlags[0];
    // The scope is not remembered between openings: it starts at the selected side, in step with
    // the radio button checked below.
    gSide.scope = kScopeSelectedSide;
    SetCheckBox(dialog, IDC_DECK_HANDRAIL, gSide.handrail);
    SetCheckBox(dialog, IDC_DECK_SKIRT_TRIM, gSide.trim);
    CheckRadioInGroup(dialog, IDC_DECK_SELECTED_SIDE, IDC_DECK_SELECTED_SIDE, IDC_DECK_ENTIRE_DECK);
    return TRUE;
}

void ClickDeckSegment(HWND dialog, int id, DesignSettings*)
{
    switch (id) {
    case IDC_DECK_HANDRAIL:
        // The flag is the master and the box follows it. Any nonzero value counts as ticked, so a
        // first click on it gives 0.
        gSide.handrail = gSide.handrail ? 0 : 1;
        SetCheckBox(dialog, id, gSide.handrail);
        break;
    case IDC_DECK_SKIRT_TRIM:
        gSide.trim = gSide.trim ? 0 : 1;
        SetCheckBox(dialog, id, gSide.trim);
        break;
    case IDC_DECK_SELECTED_SIDE:
    case IDC_DECK_ENTIRE_DECK:
        gSide.scope = id == IDC_DECK_SELECTED_SIDE ? kScopeSelectedSide : kScopeEntireDeck;
        CheckRadioInGroup(dialog, id, IDC_DECK_SELECTED_SIDE, IDC_DECK_ENTIRE_DECK);
        break;
    default:
        break;
    }
}

// Stores the fields and flags but not the scope, which reaches the caller as the dialog's result.
void ReadDeckSegment(HWND dialog, DesignSettings* settings)
{
    settings->deckHandrailHeight = ReadFieldLength(dialog, IDC_DECK_HANDRAIL_HEIGHT);
    settings->deckBalusterSpacing = ReadFieldLength(dialog, IDC_DECK_SPACING);
    settings->deckFlag = gSide.handrail;
    settings->deckSegmentFlags[0] = gSide.trim;
}

// The confirm slot is empty because DeckSegmentDlgProc handles OK itself before the shared
// procedure sees it.
const DialogBehaviour kDeckSegment = { InitDeckSegment, ClickDeckSegment, nullptr, nullptr };

// ---- deck steps ---------------------------------------------------------------------

uint8_t gStepLeft = 0, gStepRight = 0;

BOOL InitDeckSteps(HWND dialog, DesignSettings* settings)
{
    WriteFieldLength(dialog, IDC_DECK_STEP_WIDTH, settings->deckStepWidth, 0);
    WriteFieldLength(dialog, IDC_DECK_STEP_HEIGHT, settings->deckStepHeight, 0);
    gStepLeft = settings->deckStepHandrails[0];
    gStepRight = settings->deckStepHandrails[1];
    SetCheckBox(dialog, IDC_DECK_STEP_LEFT, gStepLeft);
    SetCheckBox(dialog, IDC_DECK_STEP_RIGHT, gStepRight);
    return TRUE;
}

void ClickDeckSteps(HWND dialog, int id, DesignSettings*)
{
    // Picks the flag that belongs to the clicked box; a click on another control gives null and
    // changes nothing.
    uint8_t* flag = id == IDC_DECK_STEP_LEFT ? &gStepLeft : id == IDC_DECK_STEP_RIGHT ? &gStepRight
                                                                                      : nullptr;
    if (!flag) return;
    *flag = *flag ? 0 : 1;
    SetCheckBox(dialog, id, *flag);
}

void ConfirmDeckSteps(HWND dialog, DesignSettings* settings)
{
    settings->deckStepWidth = ReadFieldLength(dialog, IDC_DECK_STEP_WIDTH);
    settings->deckStepHeight = ReadFieldLength(dialog, IDC_DECK_STEP_HEIGHT);
    // Index 0 is the left handrail and 1 the right, the same order as in InitDeckSteps and
    // EditDeckStepProperties.
    settings->deckStepHandrails[0] = gStepLeft;
    settings->deckStepHandrails[1] = gStepRight;
}

const DialogBehaviour kDeckSteps = { InitDeckSteps, ClickDeckSteps, ConfirmDeckSteps, nullptr };

// A side's handrail height is kept where a wall point keeps its base height.
float& SideHandrailHeight(ObjectSegment* side)
{
    // Returned by reference, so the same helper serves for reading the height and for assigning
    // it.
    return SegmentBaseHeight(side);
}

void ApplyToSide(ObjectSegment* side, const DesignSettings* settings)
{
    SideHandrailHeight(side) = settings->deckHandrailHeight;
    // Both bits are cleared before the ticked ones are set, so an unticked box removes its bit
    // while the segment's other flags survive.
    side->segmentFlags &= ~(kDeckSegmentHandrail | kDeckSegmentSkirtTrim);
    if (settings->deckFlag) side->segmentFlags |= kDeckSegmentHandrail;
    if (settings->deckSegmentFlags[0]) side->segmentFlags |= kDeckSegmentSkirtTrim;
}

}  // namespace

INT_PTR CALLBACK DeckHeightDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kDeckHeight, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK DeckSegmentDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DesignSettings* settings = DialogSettings();
    if (!settings) return FALSE;
    // OK ends with the scope chosen rather than 1.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
        // This has to come before RunDialogProcedure, which would end every OK with IDOK. That is
        // 1, the same as kScopeSelectedSide, so a choice of the entire deck would be lost.
        ReadDeckSegment(dialog, settings);
        EndDialog(dialog, gSide.scope);
        return TRUE;
    }
    // Cancel still goes through the shared procedure and ends with 0, which is no scope.
    return RunDialogProcedure(kDeckSegment, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK DeckStepDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kDeckSteps, dialog, message, wParam, lParam);
}

int ShowDeckHeightDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    // A dialog that could not be opened returns -1, which counts as Cancel here.
    return RunDialog(IDD_DECK_HEIGHT, DeckHeightDlgProc) == IDOK ? 1 : 0;
}

int ShowDeckSegmentDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    const INT_PTR result = RunDialog(IDD_DECK_SEGMENT, DeckSegmentDlgProc);
    // Anything but a known scope becomes 0, including the -1 of a dialog that failed to open, so
    // callers can test the result as a plain truth value.
    return result == kScopeSelectedSide || result == kScopeEntireDeck ? (int)result : 0;
}

int ShowDeckStepDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return RunDialog(IDD_DECK_STEPS, DeckStepDlgProc) == IDOK ? 1 : 0;
}

// The dialog edits whatever DialogSettings returns, so the settings passed in must be the current
// design's for the lent height to show up in it and come back.
void EditDeckHeight(DesignObject* deck, DesignSettings* settings)
{
    if (!deck || !settings || deck->kind != kKindDeck) return;
    const float saved = settings->deckHeight;
    // A deck keeps its height in the rotation field, in the same unit as the setting, so no
    // conversion is needed here.
    settings->deckHeight = deck->rotation;
    if (ShowDeckHeightDialog(settings)) {
        deck->rotation = settings->deckHeight;
        const float page = DesignToPageLength(settings->deckHeight, settings, 0);
        // The points are in page units and take the height negated: a page length of 36 sets
        // point[1] to -36 on every segment.
        for (ObjectSegment* s = deck->firstSegment; s; s = s->next) s->point[1] = -page;
        // The rebuild comes after the deck's new values are in place, and the 3D view is refreshed
        // from the rebuilt deck.
        RebuildDeck(deck);
        RefreshObject3D(deck);
    }
    // Put back after OK as well as after Cancel, so editing a placed deck never changes the
    // default for the next one.
    settings->deckHeight = saved;
}

// Lends four defaults to the dialog: height and the two flags come from the clicked side, the
// baluster spacing from the deck. As with the height dialog, the settings must be those that
// DialogSettings returns.
void EditDeckSegmentProperties(DesignObject* deck, ObjectSegment* side, DesignSettings* settings)
{
    if (!deck || !side || !settings || deck->kind != kKindDeck) return;
    const float height = settings->deckHandrailHeight, spacing = settings->deckBalusterSpacing;
    const uint8_t handrail = settings->deckFlag, trim = settings->deckSegmentFlags[0];

    settings->deckHandrailHeight = SideHandrailHeight(side);
    settings->deckBalusterSpacing = deck->dims[0];
    // The flag bits are reduced to 0 or 1 for the check boxes; ApplyToSide turns them back into
    // bits.
    settings->deckFlag = (side->segmentFlags & kDeckSegmentHandrail) ? 1 : 0;
    settings->deckSegmentFlags[0] = (side->segmentFlags & kDeckSegmentSkirtTrim) ? 1 : 0;

    const int scope = ShowDeckSegmentDialog(settings);
    if (scope) {
        // The spacing belongs to the whole deck, whatever the scope.
        deck->dims[0] = settings->deckBalusterSpacing;
        if (scope == kScopeSelectedSide) {
            ApplyToSide(side, settings);
        } else {
            // Each side takes the same height and both flags, so sides that differed before become
            // alike. On a deck of four sides, ticking the handrail with this scope sets its bit on
            // all four.
            for (ObjectSegment* s = deck->firstSegment; s; s = s->next) ApplyToSide(s, settings);
        }
        RebuildDeck(deck);
        RefreshObject3D(deck);
    }

    // From here the tool defaults are as they were before the call, whether or not the deck was
    // changed.
    settings->deckHandrailHeight = height;
    settings->deckBalusterSpacing = spacing;
    settings->deckFlag = handrail;
    settings->deckSegmentFlags[0] = trim;
}

void EditDeckStepProperties(DesignObject* steps, DesignSettings* settings)
{
    // The steps' record is reached through kindData, so an object without one is left alone.
    if (!steps || !settings || steps->kind != kKindDeckSteps || !steps->kindData) return;
    DoorWindowType* record = (DoorWindowType*)steps->kindData;
    const float width = settings->deckStepWidth, height = settings->deckStepHeight;
    const uint8_t left = settings->deckStepHandrails[0], right = settings->deckStepHandrails[1];

    // The record holds page lengths while the settings hold design lengths, hence the conversion
    // here and its reverse after OK. After Cancel the record is not written at all, so it picks up
    // no rounding from the round trip.
    settings->deckStepWidth = PageToDesignLength(record->width, settings, 0);
    settings->deckStepHeight = PageToDesignLength(record->height, settings, 0);
    // For deck steps the record's verticalBars field carries the left handrail and horizontalBars
    // the right one.
    settings->deckStepHandrails[0] = record->verticalBars != 0 ? 1 : 0;
    settings->deckStepHandrails[1] = record->horizontalBars != 0 ? 1 : 0;

    if (ShowDeckStepDialog(settings)) {
        record->width = DesignToPageLength(settings->deckStepWidth, settings, 0);
        record->height = DesignToPageLength(settings->deckStepHeight, settings, 0);
        record->verticalBars = settings->deckStepHandrails[0] ? 1 : 0;
        record->horizontalBars = settings->deckStepHandrails[1] ? 1 : 0;
        // The steps are drawn anew through the deck that owns them. Steps without an owner keep
        // their new values, but nothing is rebuilt here.
        if (steps->owner) {
            RebuildDeck(steps->owner);
            RefreshObject3D(steps->owner);
        }
    }

    // Restores the four lent defaults on both paths, so new steps still start from the tool's own
    // values.
    settings->deckStepWidth = width;
    settings->deckStepHeight = height;
    settings->deckStepHandrails[0] = left;
    settings->deckStepHandrails[1] = right;
}
