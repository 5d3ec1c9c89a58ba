// The Layout Box Properties dialog (resource 3000) on a real frame, answered
// from a second thread: its controls with their texts and groups, enabled
// by the box's kind; what OK writes back; a new bitmap box asking for its
// picture and a new 3D image box opening its view.
#include "layout_box_test_fixture.h"

#include "resource.h"

#include <atomic>
#include <map>
#include <thread>

namespace {

using namespace frame_testing;

const char kDialogCaption[] = "Layout Box Properties";

// What a control of the dialog showed when it opened.
struct ControlState {
    std::string text;
    bool enabled = false;
    bool checked = false;
};

// Waits on a second thread for the dialog, records its controls, clicks the
// buttons given and ends it with OK or Cancel.
class DialogDriver {
public:
    DialogDriver(std::vector<int> clicks, int button)
        : clicks_(std::move(clicks)), button_(button), thread_([this] { Run(); })
    {
    }
    ~DialogDriver()
    {
        stop_ = true;
        thread_.join();
    }
    bool Answered() const { return answered_; }
    const std::map<int, ControlState>& Controls() const { return controls_; }
    // The dialog's rectangle on the screen.
    RECT Placement() const { return placement_; }

private:
    void Run()
    {
        const DWORD start = GetTickCount();
        HWND dialog = nullptr;
        while (!stop_ && !(dialog = testing_support::FindMessageBox(kDialogCaption))) {
            if (GetTickCount() - start > testing_support::kEventTimeout) return;
            Sleep(10);
        }
        if (!dialog) return;
        GetWindowRect(dialog, &placement_);
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            ControlState state;
            state.text = testing_support::WindowText(c);
            state.enabled = IsWindowEnabled(c) != 0;
            state.checked = SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
            controls_[(int)(short)GetDlgCtrlID(c)] = state;
        }
        for (int id : clicks_) SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
        // Marked before the answer goes: the test's thread may end the
        // dialog and ask whether it was answered before this thread runs on.
        answered_ = true;
        PostMessageA(dialog, WM_COMMAND, button_, 0);
    }

    std::vector<int> clicks_;
    int button_;
    std::map<int, ControlState> controls_;
    RECT placement_ = {};
    std::atomic<bool> stop_{ false };
    std::atomic<bool> answered_{ false };
    std::thread thread_;
};

class LayoutBoxDialogTest : public LayoutBoxPlanTest {
protected:
    void SetUp() override
    {
        LayoutBoxPlanTest::SetUp();
        if (HasFatalFailure()) return;
        const float rect[4] = { 50, 50, 150, 250 };
        box_ = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, rect);
        ASSERT_NE(nullptr, box_);
    }

    // The box's properties, the dialog answered by the driver.
    std::map<int, ControlState> Edit(std::vector<int> clicks, int button)
    {
        DialogDriver driver(std::move(clicks), button);
        ShowLayoutBoxProperties(box_, settings_);
        EXPECT_TRUE(driver.Answered());
        placement_ = driver.Placement();
        return driver.Controls();
    }

    LayoutBox* box_ = nullptr;
    RECT placement_ = {};
};

TEST_F(LayoutBoxDialogTest, TheDialogShowsTheBoxWithTheControlsOfItsKindCentredOnTheScreen)
{
    struct Named {
        int id;
        const char* text;
    } const named[] = {
        { IDOK, "OK" }, { IDCANCEL, "Cancel" }, { 10, "Floor Plan" }, { 11, "Spaceview" },
        { 12, "Image" }, { 201, "Visible Plans" }, { 20, "Foundation" }, { 21, "Floor" },
        { 22, "Electrical" }, { 23, "Plumbing" }, { 24, "Roofing" }, { 25, "HVAC" },
        { 26, "Deck" }, { 27, "Landscape" }, { 28, "Detail" }, { 401, "Visible Floors" },
        { 40, "First Floor" }, { 41, "Second Floor" }, { 42, "Third Floor" },
        { 501, "Active Floor" }, { 50, "First Floor" }, { 51, "Second Floor" },
        { 52, "Third Floor" }, { 301, "Image Options" }, { 30, "Stretch to Fit" },
        { 31, "Maintain Ratio" },
    };
    box_->visiblePlans = 0x2 | 0x10 | 0x100;
    box_->showSecondFloor = 0;
    box_->activeFloor = 3;
    std::map<int, ControlState> shown = Edit({}, IDCANCEL);
    for (const Named& n : named) {
        ASSERT_EQ(1u, shown.count(n.id)) << n.id;
        EXPECT_EQ(n.text, shown[n.id].text) << n.id;
    }
    bool typeGroup = false;
    for (const auto& control : shown)
        if (control.second.text == "Layout Box Type") typeGroup = true;
    EXPECT_TRUE(typeGroup);
    // The kind, the plans, the floors, the working floor and the fit.
    for (int id : { 10, 21, 24, 28, 40, 42, 52, 31 }) EXPECT_TRUE(shown[id].checked) << id;
    for (int id : { 11, 12, 20, 22, 23, 25, 26, 27, 41, 50, 51, 30 })
        EXPECT_FALSE(shown[id].checked) << id;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_LE(std::abs(placement_.left + placement_.right - screenWidth), 2);
    EXPECT_EQ(0x112, box_->visiblePlans);
    EXPECT_EQ(0, box_->showSecondFloor);

    // Each kind enables its own groups: plan boxes the plans and floors,
    // bitmap boxes the image options, 3D image boxes none of them.
    const std::vector<int> planGroup = { 201, 20, 28, 401, 40, 42, 501, 50, 52 };
    const std::vector<int> imageGroup = { 301, 30, 31 };
    for (int kind : { kLayoutBoxPlanView, kLayoutBoxSpaceview, kLayoutBoxBitmap }) {
        box_->kind = (int16_t)kind;
        shown = Edit({}, IDCANCEL);
        for (int id : planGroup) EXPECT_EQ(kind == kLayoutBoxPlanView, shown[id].enabled) << kind;
        for (int id : imageGroup) EXPECT_EQ(kind == kLayoutBoxBitmap, shown[id].enabled) << kind;
        EXPECT_TRUE(shown[kind].checked) << kind;
        EXPECT_TRUE(shown[IDOK].enabled);
    }
}

TEST_F(LayoutBoxDialogTest, OkWritesThePlansAndFloorsBackAndTheWorkingFloorStaysShown)
{
    box_->activeFloor = 2;
    // Foundation on, Floor off, Detail on; Second Floor unchecked; the
    // kind's radios click the groups on and off again.
    Edit({ 20, 21, 28, 41, 12, 10 }, IDOK);
    EXPECT_EQ(0x1 | 0x100, box_->visiblePlans);
    EXPECT_EQ(1, box_->showFirstFloor);
    EXPECT_EQ(1, box_->showSecondFloor);
    EXPECT_EQ(2, box_->activeFloor);
    EXPECT_EQ(kLayoutBoxPlanView, box_->kind);

    Edit({ 40, 52 }, IDOK);
    EXPECT_EQ(0, box_->showFirstFloor);
    EXPECT_EQ(1, box_->showThirdFloor);
    EXPECT_EQ(3, box_->activeFloor);

    // Cancel changes nothing.
    Edit({ 40, 20 }, IDCANCEL);
    EXPECT_EQ(0, box_->showFirstFloor);
    EXPECT_EQ(0x101, box_->visiblePlans);
}

TEST_F(LayoutBoxDialogTest, ImageAsksForAPictureAndWithoutOneThePlanBoxStays)
{
    CancelPicture();
    Edit({ 12 }, IDOK);
    EXPECT_EQ(kLayoutBoxPlanView, box_->kind);
    EXPECT_EQ(0, box_->hasImage);

    const std::string picture = ChoosePicture("\\porch.bmp");
    Edit({ 12, 30 }, IDOK);
    EXPECT_EQ(kLayoutBoxBitmap, box_->kind);
    EXPECT_EQ(picture, box_->imagePath);
    EXPECT_EQ(1, box_->hasImage);
    EXPECT_EQ(1, box_->stretchToFit);
    Edit({ 31 }, IDOK);
    EXPECT_EQ(0, box_->stretchToFit);
}

TEST_F(LayoutBoxDialogTest, SpaceviewOpensTheBoxViewAndAnUnchangedSpaceviewBoxKeepsItsImage)
{
    ASSERT_NE(nullptr, gSpaceviewWindow);
    ShowWindow(gSpaceviewWindow, SW_HIDE);
    box_->viewPitch = 33.0f;
    Edit({ 11 }, IDOK);
    EXPECT_EQ(kLayoutBoxSpaceview, box_->kind);
    EXPECT_EQ(1, box_->spaceviewOpen);
    EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));
    EXPECT_EQ(33.0f, box_->viewPitch);

    RenderForLayoutBox(box_);
    ASSERT_NE(nullptr, box_->imageBits);
    box_->spaceviewOpen = 0;
    Edit({}, IDOK);
    EXPECT_NE(nullptr, box_->imageBits);
    EXPECT_NE(nullptr, box_->imageInfo);

    // Another kind drops the captured image.
    Edit({ 10 }, IDOK);
    EXPECT_EQ(kLayoutBoxPlanView, box_->kind);
    EXPECT_EQ(nullptr, box_->imageBits);
    EXPECT_EQ(nullptr, box_->imageInfo);
}

TEST_F(LayoutBoxDialogTest, PropertiesFromThePopupStoreTheStepLayoutProperties)
{
    DialogDriver driver({ 22 }, IDOK);
    RunLayoutBoxMenuCommand(box_, settings_, kBoxMenuProperties);
    EXPECT_TRUE(driver.Answered());
    EXPECT_EQ(0x2 | 0x4, box_->visiblePlans);
    EXPECT_EQ("Layout Properties", LastUndoLabel());
}

}  // namespace
