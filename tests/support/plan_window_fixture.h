// A design with new settings as the current design and a plan window of
// 400 x 300 with its two scroll bars as the plan surface, for the tests of
// scrolling and zooming the plan.
#ifndef SHEET_TESTS_SUPPORT_PLAN_WINDOW_FIXTURE_H
#define SHEET_TESTS_SUPPORT_PLAN_WINDOW_FIXTURE_H

#include <gtest/gtest.h>

#include "model/model.h"
#include "ui/ui.h"

#include <windows.h>

#include <cstdlib>

// A plan surface keeps its own device context, so the origin set through
// it stays.
class PlanWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDesign_ = gCurrentDesign;
        savedPlanWindow_ = gPlanWindow;
        document_ = (DesignDocument*)calloc(1, sizeof(DesignDocument));
        settings_ = NewDesignSettings();
        ASSERT_NE(nullptr, settings_);
        document_->settings = settings_;
        gCurrentDesign = document_;
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PageLengthsPlanClass";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, "PageLengthsPlanClass", "", WS_POPUP, 0, 0, 400, 300,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(nullptr, window_);
        document_->hScrollBar = CreateWindowExA(0, "SCROLLBAR", "", WS_POPUP | SBS_HORZ, 0, 0,
                                                100, 20, nullptr, nullptr, wc.hInstance, nullptr);
        document_->vScrollBar = CreateWindowExA(0, "SCROLLBAR", "", WS_POPUP | SBS_VERT, 0, 0,
                                                20, 100, nullptr, nullptr, wc.hInstance, nullptr);
        gPlanWindow = window_;
    }
    void TearDown() override
    {
        if (document_->hScrollBar) DestroyWindow(document_->hScrollBar);
        if (document_->vScrollBar) DestroyWindow(document_->vScrollBar);
        if (window_) DestroyWindow(window_);
        gCurrentDesign = savedDesign_;
        gPlanWindow = savedPlanWindow_;
        free(settings_);
        free(document_);
    }
    POINT Origin()
    {
        POINT origin = { -99999, -99999 };
        HDC dc = GetDC(window_);
        GetWindowOrgEx(dc, &origin);
        ReleaseDC(window_, dc);
        return origin;
    }

    DesignDocument* savedDesign_ = nullptr;
    HWND savedPlanWindow_ = nullptr;
    DesignDocument* document_ = nullptr;
    DesignSettings* settings_ = nullptr;
    HWND window_ = nullptr;
};

#endif
