// The frame with one design window (the plan test's setting) for the
// properties and settings dialogs: the dialogs open from the frame's
// commands or from a double-click on an object of the sheet, and a
// DialogDriver answers them. Objects of the kinds the dialogs edit are made
// here, on the sheet, with the kind data their wrappers need.
#ifndef SHEET_TESTS_DIALOGS_DIALOG_FIXTURE_H
#define SHEET_TESTS_DIALOGS_DIALOG_FIXTURE_H

#include "app/plan_test_fixture.h"

#include "dialogs/dialogs.h"
#include "elements/elements.h"
#include "model/kind_records.h"
#include "resource.h"
#include "support/dialog_driver.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace dialog_testing {

using testing_support::DialogDriver;
using testing_support::DialogLook;

// A length as the design's fields show it.
inline std::string LengthText(float inches)
{
    char text[64] = "";
    FormatLength(inches, text, sizeof text);
    return text;
}

// A driver step: OK sent so that it returns once the message it raised was
// answered; true when the dialog is still open then (the value was refused).
inline bool RefusedOk(HWND dialog)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        (LPARAM)GetDlgItem(dialog, IDOK), SMTO_NORMAL,
                        testing_support::kEventTimeout, &result);
    return IsWindow(dialog) && IsWindowVisible(dialog);
}

class DialogTest : public frame_testing::PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        if (HasFatalFailure()) return;
        // Every opener leaves the program's working values as it found them.
        savedFlipH_ = gWindowFlipH;
        savedFlipV_ = gWindowFlipV;
        savedWallKind_ = gWallDialogKind;
    }
    void TearDown() override
    {
        gWindowFlipH = savedFlipH_;
        gWindowFlipV = savedFlipV_;
        gWallDialogKind = savedWallKind_;
        PlanTest::TearDown();
    }

    // The settings' bytes, to show that a dialog changed nothing else.
    std::vector<uint8_t> SettingsBytes() const
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(settings_);
        return std::vector<uint8_t>(p, p + sizeof(DesignSettings));
    }
    // The offsets at which the settings differ from the bytes, besides what
    // a click on an object changes: the style and elevation merged from the
    // selection and the design's changed mark.
    std::vector<size_t> ChangedOffsets(const std::vector<uint8_t>& before) const
    {
        const size_t kept[][2] = {
            { offsetof(DesignSettings, drawingStyle), sizeof(StyleChange) },
            { offsetof(DesignSettings, selectionElevation), sizeof(MergedElevation) },
            { offsetof(DesignSettings, modified), sizeof(int32_t) },
        };
        std::vector<size_t> changed;
        const std::vector<uint8_t> now = SettingsBytes();
        for (size_t i = 0; i < now.size(); i++) {
            bool selection = false;
            for (const auto& k : kept) selection = selection || (i >= k[0] && i < k[0] + k[1]);
            if (now[i] != before[i] && !selection) changed.push_back(i);
        }
        return changed;
    }

    // A double-click of the left button at the client point of the plan
    // (the design point of the same numbers), as the plan window takes it.
    void DoubleClick(int x, int y)
    {
        SendMessageA(plan_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        frame_testing::Pump();
    }

    // A wall of the sheet with an opening (a door or a window) of two points
    // on its middle, 36 wide, with its record; the opening is the wall's
    // child.
    DesignObject* AddOpening(int16_t kind, int16_t style, float x1, float x2, float z)
    {
        DesignObject* wall = AddWall(x1, z, x2, z);
        if (!wall) return nullptr;
        DesignObject* opening = NewSheetObject(kind, 0);
        if (!opening) return nullptr;
        const float middle = (x1 + x2) / 2.0f;
        AddPoint(opening, middle - 18.0f, z);
        AddPoint(opening, middle + 18.0f, z);
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        EXPECT_NE(nullptr, record);
        if (!record) return nullptr;
        record->kind = kind;
        record->style = style;
        record->startSegment = wall->firstSegment;
        record->endSegment = wall->firstSegment ? wall->firstSegment->next : nullptr;
        // Centred on the wall, where its points are: the fit keeps it there.
        record->centreOffset = std::fabs(middle - x1);
        record->endOffset = std::fabs(x2 - middle);
        record->width = 36.0f;
        opening->kindData = record;
        opening->owner = wall;
        opening->floor = wall->floor;
        wall->firstChild = opening;
        UpdateObjectBounds(opening);
        return opening;
    }

    static DoorWindowType* Record(DesignObject* opening)
    {
        return (DoorWindowType*)opening->kindData;
    }

    // A dimension of the sheet (kind 102, hit anywhere along its line) with
    // its value record; its flag word holds `flags`.
    DesignObject* AddDimension(float x1, float x2, float z, uint32_t flags)
    {
        DesignObject* dimension = NewSheetObject(kKindDimension, 0);
        if (!dimension) return nullptr;
        AddPoint(dimension, x1, z);
        AddPoint(dimension, x2, z);
        DimensionValueRecord* record =
            (DimensionValueRecord*)calloc(1, sizeof(DimensionValueRecord));
        EXPECT_NE(nullptr, record);
        if (!record) return nullptr;
        memcpy(record, &flags, sizeof flags);
        dimension->kindData = record;
        AddObjectToLayer(dimension, design_->workingFloor);
        UpdateObjectBounds(dimension);
        return dimension;
    }

    static uint32_t FlagWord(const DesignObject* dimension)
    {
        uint32_t flags = 0;
        memcpy(&flags, dimension->kindData, sizeof flags);
        return flags;
    }

private:
    uint8_t savedFlipH_ = 0, savedFlipV_ = 0;
    int32_t savedWallKind_ = 0;
};

}  // namespace dialog_testing

#endif
