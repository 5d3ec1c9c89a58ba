// Shared pieces of the layout box tests: a current design in the top plan
// view at zoom 1 with the three floors and a plan window, a program folder
// of its own with the picture cache, and the sheet's box list, all put back
// afterwards; BMP files written pixel by pixel.
#ifndef SHEET_TESTS_LAYOUT_BOX_FIXTURE_H
#define SHEET_TESTS_LAYOUT_BOX_FIXTURE_H

#include "plan/plan_fixture.h"

#include "layout/layout.h"
#include "support/gui.h"
#include "support/testing.h"
#include "view3d/view3d.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace box_testing {

// A 24-bit bottom-up BMP file: the upper half `top`, the lower half
// `bottom` (so that a picture turned upside down shows).
inline std::vector<uint8_t> TwoColourBmp(int width, int height, COLORREF top, COLORREF bottom)
{
    const int stride = (width * 3 + 3) / 4 * 4;
    const uint32_t bits = (uint32_t)(stride * height);
    std::vector<uint8_t> f(54 + bits, 0);
    auto put16 = [&](size_t at, uint32_t v) { f[at] = v & 0xFF; f[at + 1] = (v >> 8) & 0xFF; };
    auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, (uint32_t)f.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)width);
    put32(22, (uint32_t)height);
    put16(26, 1);
    put16(28, 24);
    put32(34, bits);
    for (int y = 0; y < height; y++) {
        // Row 0 is the bottom row.
        COLORREF c = y < height / 2 ? bottom : top;
        for (int x = 0; x < width; x++) {
            uint8_t* p = &f[54 + (size_t)y * stride + 3 * (size_t)x];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    return f;
}

// The number of boxes in the sheet's list.
inline int CountLayoutBoxes()
{
    int n = 0;
    for (LayoutBox* b = gLayoutBoxes; b; b = b->next) n++;
    return n;
}

// A box's rectangle (top, left, bottom, right).
inline std::vector<float> RectOf(const LayoutBox* box)
{
    return std::vector<float>(box->rect, box->rect + 4);
}

class BoxFixture : public plan_testing::PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        gViewEye[1] = 0.0f;
        first_ = AddFloor(kFirstFloorName);
        second_ = AddFloor(kSecondFloorName, 0, 0);
        third_ = AddFloor(kThirdFloorName, 0, 0);
        design_->workingFloor = first_;
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        savedBoxes_ = gLayoutBoxes;
        gLayoutBoxes = nullptr;
        savedDirectory_ = gAppDirectory;
        gAppDirectory = _strdup(folder_.path().c_str());
        CreateDirectoryA((folder_.path() + "\\Plugins").c_str(), nullptr);
        CreateDirectoryA((folder_.path() + "\\Plugins\\Sheetwright").c_str(), nullptr);
        CreateDirectoryA(CacheFolder().c_str(), nullptr);
        savedHandles_ = gShowBoxHandles;
        for (int i = 0; i < 4; i++) {
            memcpy(savedPictures_[i], Placeholder(i), kPrivatePicturePathSize);
            Placeholder(i)[0] = '\0';
        }
    }
    void TearDown() override
    {
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = savedBoxes_;
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        gShowBoxHandles = savedHandles_;
        for (int i = 0; i < 4; i++) memcpy(Placeholder(i), savedPictures_[i], kPrivatePicturePathSize);
        PlanFixture::TearDown();
    }

    // The placeholder picture paths: 3D image ("RFM"), then the plan, 3D
    // image and bitmap thumbnails ("TLH1" .. "TLH3").
    static char* Placeholder(int i)
    {
        char* paths[4] = { gPrivate3DPicturePath, gPrivatePlanPicturePath,
                           gPrivateImagePicturePath, gPrivateBitmapPicturePath };
        return paths[i];
    }

    std::string CacheFolder() const { return folder_.path() + "\\Plugins\\Sheetwright\\Data"; }
    // The files of the picture cache.
    std::vector<std::string> CacheFiles() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((CacheFolder() + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }

    // A box of the kind over the sheet rectangle (top, left, bottom, right).
    LayoutBox* Box(int16_t kind, float top, float left, float bottom, float right)
    {
        const float rect[4] = { top, left, bottom, right };
        LayoutBox* box = CreateLayoutBox(kind, 1.0f, 6, rect);
        EXPECT_NE(box, nullptr);
        return box;
    }

    // A closed outline of the design (not of the sheet) in the plan.
    DesignObject* DesignRectangle(FloorLayer* floor, float left, float top, float right,
                                  float bottom, int32_t plans = kPlanFloor)
    {
        DesignObject* o = MakeBlackObject(kKindOpenPolyline, 1);
        o->identifier = 7;
        o->planMask = plans;
        LinkPoint(o, left, 0, top);
        LinkPoint(o, right, 0, top);
        LinkPoint(o, right, 0, bottom);
        LinkPoint(o, left, 0, bottom);
        LinkPoint(o, left, 0, top);
        Place(o, floor);
        return o;
    }

    testing_support::TempDir folder_;
    FloorLayer* first_ = nullptr;
    FloorLayer* second_ = nullptr;
    FloorLayer* third_ = nullptr;
    LayoutBox* savedBoxes_ = nullptr;
    char* savedDirectory_ = nullptr;
    uint8_t savedHandles_ = 1;
    char savedPictures_[4][kPrivatePicturePathSize] = {};
};

// The bounding rectangle of the pixels of one colour (right and bottom
// inclusive); left > right when there are none.
inline RECT ColourExtent(const plan_testing::DibCanvas& canvas, COLORREF colour, RECT within)
{
    RECT r = { within.right, within.bottom, within.left - 1, within.top - 1 };
    for (int y = within.top; y < within.bottom; y++)
        for (int x = within.left; x < within.right; x++)
            if (canvas.At(x, y) == colour) {
                if (x < r.left) r.left = x;
                if (x > r.right) r.right = x;
                if (y < r.top) r.top = y;
                if (y > r.bottom) r.bottom = y;
            }
    return r;
}

}  // namespace box_testing

#endif
