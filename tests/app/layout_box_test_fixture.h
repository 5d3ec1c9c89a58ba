// The plan test with layout boxes: the sheet's boxes freed and the 3D view
// window hidden afterwards, and the open-image dialog answered by the test
// (cancelled, or a BMP picture of the test's folder chosen).
#ifndef SHEET_TESTS_APP_LAYOUT_BOX_TEST_FIXTURE_H
#define SHEET_TESTS_APP_LAYOUT_BOX_TEST_FIXTURE_H

#include "plan_test_fixture.h"

#include "layout/box_fixture.h"

namespace frame_testing {

class LayoutBoxPlanTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        savedDialog_ = gRunOpenFileDialog;
    }
    void TearDown() override
    {
        gRunOpenFileDialog = savedDialog_;
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        if (gSpaceviewWindow) ShowWindow(gSpaceviewWindow, SW_HIDE);
        PlanTest::TearDown();
    }

    // The open-image dialog chooses a small BMP picture written to the
    // test's folder under the name; the path.
    std::string ChoosePicture(const char* name)
    {
        Picture() = Path(name);
        EXPECT_TRUE(testing_support::WriteFileBytes(
            Picture(), box_testing::TwoColourBmp(8, 8, RGB(0, 128, 0), RGB(0, 0, 255))));
        gRunOpenFileDialog = [](LPOPENFILENAMEA record) -> BOOL {
            snprintf(record->lpstrFile, record->nMaxFile, "%s", Picture().c_str());
            return TRUE;
        };
        return Picture();
    }
    static void CancelPicture()
    {
        gRunOpenFileDialog = [](LPOPENFILENAMEA) -> BOOL { return FALSE; };
    }

private:
    static std::string& Picture()
    {
        static std::string path;
        return path;
    }

    BOOL(WINAPI* savedDialog_)(LPOPENFILENAMEA) = nullptr;
};

}  // namespace frame_testing

#endif
