// Real input on the plan window for the tools that draw figures on the
// sheet: the objects of a kind on the working floor, the one CAD shape a
// gesture made (with the fields every CAD shape tool sets), and the plan
// points of an outline.
#ifndef SHEET_TESTS_INPUT_CAD_SHAPE_FIXTURE_H
#define SHEET_TESTS_INPUT_CAD_SHAPE_FIXTURE_H

#include "tool_drag_fixture.h"

#include <array>
#include <string>
#include <vector>

namespace input_testing {

// A short double-click time in WIN.INI while it lives: the outline input
// drops what follows its finish for that time, and a short one keeps the
// tests short.
class ShortDoubleClickTime {
public:
    ShortDoubleClickTime()
    {
        char speed[32] = "";
        had_ = GetProfileStringA("windows", "DoubleClickSpeed", "", speed, sizeof speed) > 0;
        saved_ = speed;
        WriteProfileStringA("windows", "DoubleClickSpeed", "200");
    }
    ~ShortDoubleClickTime()
    {
        WriteProfileStringA("windows", "DoubleClickSpeed", had_ ? saved_.c_str() : nullptr);
    }
    ShortDoubleClickTime(const ShortDoubleClickTime&) = delete;
    ShortDoubleClickTime& operator=(const ShortDoubleClickTime&) = delete;

private:
    bool had_ = false;
    std::string saved_;
};

class CadShapeTest : public ToolDragTest {
protected:
    std::vector<DesignObject*> ObjectsOfKind(int16_t kind) const
    {
        std::vector<DesignObject*> out;
        for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next)
            if (o->kind == kind) out.push_back(o);
        return out;
    }

    // The CAD shape made since `before` shapes stood, its fields checked,
    // the undo step labelled and the capture let go.
    DesignObject* NewShape(size_t before, int32_t subkind, uint8_t closed, const char* label)
    {
        std::vector<DesignObject*> shapes = ObjectsOfKind(kKindCadShape);
        EXPECT_EQ(before + 1, shapes.size());
        if (shapes.size() != before + 1) return nullptr;
        DesignObject* o = shapes.back();
        EXPECT_EQ(subkind, o->subkind);
        EXPECT_EQ(closed, o->closed);
        EXPECT_EQ(-1.0f, o->lineWidth);
        EXPECT_EQ(1, o->alignment & 1);
        EXPECT_EQ(0, o->auxValue);
        EXPECT_EQ(-1, o->identifier);
        EXPECT_EQ(settings_->workingPlans, o->planMask);
        EXPECT_EQ(label, LastUndoLabel());
        EXPECT_EQ(0, gPlanCaptured);
        EXPECT_EQ(nullptr, GetCapture());
        return o;
    }

    // The corners of an outline clicked one by one from the first (pressed
    // and let go), then a right click that finishes it.
    bool ClickOutline(const std::vector<POINT>& corners)
    {
        testing_support::InputScript s;
        s.SetFocusWindow(frame_);
        s.MoveTo(plan_, corners[0].x, corners[0].y).LeftDown().WaitForCapture(plan_).LeftUp();
        for (size_t i = 1; i < corners.size(); i++)
            s.MoveTo(plan_, corners[i].x - 7, corners[i].y)
                .MoveTo(plan_, corners[i].x, corners[i].y)
                .LeftDown()
                .LeftUp();
        const POINT& last = corners.back();
        s.MoveTo(plan_, last.x + 40, last.y + 40).RightDown().RightUp();
        s.WaitForNoCapture();
        const bool ran = s.Run();
        if (!ran) ADD_FAILURE() << s.failure();
        return ran;
    }

    // The points' x and z.
    static std::vector<std::array<float, 2>> PlanPoints(const DesignObject* o)
    {
        std::vector<std::array<float, 2>> out;
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
            out.push_back({ s->point[0], s->point[2] });
        return out;
    }

    static void ExpectPlanPoints(const DesignObject* o,
                                 const std::vector<std::array<float, 2>>& expected,
                                 float tolerance = 0.01f)
    {
        const auto points = PlanPoints(o);
        ASSERT_EQ(expected.size(), points.size());
        for (size_t i = 0; i < points.size(); i++) {
            EXPECT_NEAR(expected[i][0], points[i][0], tolerance) << i;
            EXPECT_NEAR(expected[i][1], points[i][1], tolerance) << i;
        }
    }
};

}  // namespace input_testing

#endif
