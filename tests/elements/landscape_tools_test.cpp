// The deck, landscape, area, floor, stairway, railing, foundation and duct
// tools by real clicks and drags on the plan window, each tool made current
// by a tool button: the kind, plan, materials and offsets each gives its
// object, the slope arrows' 15-degree steps and the one lot slope, the
// gate's placement and messages, the foundation perimeter's offset, the
// pier's square, and deck steps slid by the Select tool.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "input/cad_shape_fixture.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "scene/scene.h"
#include "support/gui.h"
#include "support/injected_input.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::InputScript;

// Adds tool choice and result lookup to the base fixture's clicks and drags. A test that expects
// one new object counts the objects of the kind first, makes its gesture, and hands that count to
// Made; a count taken after the gesture would already hold the new object and fail the check.
class LandscapeToolsDesktop : public input_testing::CadShapeTest {
protected:
    void SetUp() override
    {
        CadShapeTest::SetUp();
        // A fatal failure in the base SetUp only returns from that call, so it has to be asked for
        // here before anything is built on top of it.
        if (HasFatalFailure()) return;
        doubleClick_.emplace();
    }
    void TearDown() override
    {
        // Let go before the base fixture is torn down, the reverse of the order in SetUp.
        doubleClick_.reset();
        CadShapeTest::TearDown();
    }

    // Goes through the tool's button and then checks that the button really set gCurrentTool. A
    // failed ASSERT leaves only this helper, so a caller that must not go on with the wrong tool
    // has to test HasFatalFailure itself.
    void Choose(int16_t tool)
    {
        ASSERT_NE(ChooseToolByButton(tool), nullptr);
        ASSERT_EQ(gCurrentTool, tool);
    }

    // The object the last gesture made, of the kind, new since `before`,
    // on the layout sheet; the gesture let go of the mouse.
    DesignObject* Made(int16_t kind, size_t before)
    {
        std::vector<DesignObject*> all = ObjectsOfKind(kind);
        EXPECT_EQ(all.size(), before + 1);
        // Without exactly one more object there is no telling which is the gesture's, so the
        // result is null and callers check for it. The sheet and capture checks below report a
        // failure but still return the object.
        if (all.size() != before + 1) return nullptr;
        DesignObject* o = all.back();
        EXPECT_EQ(o->identifier, kLayoutSheetIdentifier);
        EXPECT_EQ(GetCapture(), nullptr);
        return o;
    }

    static bool AllSides(const DesignObject* o, MaterialCode material, float y)
    {
        // Compares both faces' materials, the first colour component (-1 expected) and the height
        // within 0.01. An outline without segments passes, so the number of points has to be
        // checked elsewhere.
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
            if (s->materialA != material || s->materialB != material || s->colorA[0] != -1
                || std::fabs(s->point[1] - y) > 0.01f)
                return false;
        return true;
    }

    static bool HasPieces(const DesignObject* o) { return o->kindData != nullptr; }

    // Uses the settings as they are at the call, so a test that changes the plan's scale has to do
    // so before it converts lengths.
    float Page(float inches) const { return DesignToPageLength(inches, settings_, 0); }

private:
    // Optional so that its lifetime can start after the base SetUp and end before the base
    // TearDown, instead of following the fixture object's own.
    std::optional<input_testing::ShortDoubleClickTime> doubleClick_;
};

// ---- outline tools ----------------------------------------------------------------

TEST_F(LandscapeToolsDesktop, EachOutlineToolMakesItsKindWithItsDefaults)
{
    // The fill region's and the pathway's checks look for these two numbers as the object's
    // material, which ties the result to the setting. They have to be written before the tools are
    // used.
    settings_->fillToolValue = 1117;
    settings_->pathwayValue = 1104;
    settings_->deckSegmentFlags[0] = 1;
    // Comes back as dims[3] of the straight stairway, whose check expects 108.
    design_->workingFloor->height = 108.0f;
    // Heights above the ground are negative in point[1]: a deck whose height converts to 24 units
    // has its sides at -24, and its skirt bands end at 0.
    const float deckY = -Page(settings_->deckHeight);
    // What one row expects of its tool. A null label leaves the undo label unchecked, and check
    // holds the expectations that belong to that kind alone.
    struct Case {
        int16_t tool;
        int16_t kind;
        int32_t subkind;
        uint8_t closed;
        PlanMask mask;
        const char* label;
        std::function<void(const DesignObject*)> check;
    };
    auto noColour = [](const uint16_t* c) { return c[0] == 0xFFFF && c[1] == 0xFFFF && c[2] == 0xFFFF; };
    // The checks capture by reference and read the settings when they run, after the gesture, so a
    // setting changed between the two would be compared with its new value.
    const Case cases[] = {
        { 7500, 21, 0, 1, 128, "Property Line Tool",
          [&](const DesignObject* o) {
              EXPECT_EQ(o->material, 1151);
              EXPECT_EQ(o->floatAboveTopography, 1);
              EXPECT_TRUE(noColour(o->penColor));
              EXPECT_TRUE(AllSides(o, 1150, 1.0f));
          } },
        { 7501, 27, 0, 1, 128, "Ground Fill Region Tool",
          [&](const DesignObject* o) {
              EXPECT_EQ(o->material, 1117);
              EXPECT_EQ(o->fillPattern, 0);
              EXPECT_TRUE(AllSides(o, 1115, 2.0f));
          } },
        { 7502, 22, 0, 0, 128, "Pathway/Driveway Tool",
          [&](const DesignObject* o) {
              EXPECT_EQ(o->material, 1104);
              EXPECT_FLOAT_EQ(o->lineWidth, settings_->pathwayWidth);
              EXPECT_EQ(o->fillPattern, 0);
              EXPECT_TRUE(AllSides(o, gPathwayToolMaterial, 0.0f));
          } },
        { 7504, 24, 0, 0, 128, "Edging Tool",
          [&](const DesignObject* o) {
              EXPECT_EQ(o->penColor[0], settings_->edgingColor[0]);
              EXPECT_TRUE(AllSides(o, gEdgingToolMaterial, 0.0f));
          } },
        { 7505, 25, 0, 0, 128, "Fence Tool",
          [&](const DesignObject* o) {
              EXPECT_EQ(o->material, settings_->fenceStyle);
              EXPECT_TRUE(AllSides(o, gFenceToolMaterial, 0.0f));
          } },
        { 7512, 30, 0, 1, 128, "Straight-Edge Topography Tool",
          [&](const DesignObject* o) {
              EXPECT_FLOAT_EQ(o->lineWidth, settings_->topographyLineValue);
              // Both topography tools make kind 30 and are told apart by their tangents: here the
              // first point must have none in x.
              EXPECT_EQ(o->firstSegment->outTangent[0], 0.0f);
          } },
        { 7511, 30, 0, 1, 128, "Curved Topography Tool",
          [&](const DesignObject* o) {
              // One point with a tangent in x or z is enough, since not every point of a curved
              // outline needs to bend.
              bool curved = false;
              for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
                  curved = curved || s->outTangent[0] != 0.0f || s->outTangent[2] != 0.0f;
              EXPECT_TRUE(curved);
          } },
        { 7513, 134, 134, 1, 128, "Excavate Topography Tool",
          [&](const DesignObject* o) {
              EXPECT_FLOAT_EQ(o->dims[1], settings_->excavationDepth);
              // The depth is kept twice, as it is in dims[1] and negated as the elevation; the
              // outline's own points stay at -1 whatever the depth.
              EXPECT_FLOAT_EQ(o->elevation, -settings_->excavationDepth);
              EXPECT_EQ(o->floatAboveTopography, 0);
              EXPECT_TRUE(AllSides(o, 1115, -1.0f));
          } },
        { 7063, 13, 0, 1, 2, "Floor Tool",
          [&](const DesignObject* o) {
              EXPECT_EQ(o->material2, 1700);
              EXPECT_FLOAT_EQ(o->dims[1], settings_->floorToolValue);
              EXPECT_TRUE(AllSides(o, 1700, -1.0f));
          } },
        { 7064, 48, 0, 1, 2, "Floor Cutout Tool", [&](const DesignObject*) {} },
        { 7059, 38, 800, 0, 2, "Straight Stairway Tool",
          [&](const DesignObject* o) {
              EXPECT_EQ(o->material2, 2206);
              // The stairway tool on plan mask 64 makes the same kind and subkind but is expected
              // to give 2207 here, so the mask decides this material.
              EXPECT_EQ(o->material3, 1700);
              EXPECT_FLOAT_EQ(o->dims[3], 108.0f);
              // The rotation field carries a size that depends on the kind: the width for a
              // stairway, the handrail height for a railing, the deck height for a deck and the
              // pier value for a pier.
              EXPECT_FLOAT_EQ(o->rotation, settings_->staircaseWidth);
              EXPECT_EQ(o->faceFlag, 1);
              EXPECT_TRUE(HasPieces(o));
          } },
        { 7604, 38, 800, 0, 64, "Straight Stairway Tool",
          [&](const DesignObject* o) { EXPECT_EQ(o->material3, 2207); } },
        { 7061, 45, 802, 0, 2, "Straight Railing Tool",
          [&](const DesignObject* o) {
              EXPECT_FLOAT_EQ(o->rotation, settings_->railingHandrailHeight);
              EXPECT_FLOAT_EQ(o->dims[0], settings_->railingBalusterSpacing);
              EXPECT_EQ(o->material2, 2206);
              EXPECT_TRUE(HasPieces(o));
          } },
        { 7602, 45, 802, 0, 64, "Straight Railing Tool", [&](const DesignObject*) {} },
        { 7062, 45, 803, 0, 2, "Curved Railing Tool",
          [&](const DesignObject* o) { EXPECT_TRUE(HasPieces(o)); } },
        { 7603, 45, 803, 0, 64, "Curved Railing Tool", [&](const DesignObject*) {} },
        { 7600, kKindDeck, 0, 1, 64, nullptr,
          [&](const DesignObject* o) {
              EXPECT_EQ(o->material, 1301);
              EXPECT_EQ(o->material2, 2300);
              EXPECT_EQ(o->material3, 2210);
              EXPECT_FLOAT_EQ(o->rotation, settings_->deckHeight);
              EXPECT_FLOAT_EQ(o->dims[0], settings_->deckBalusterSpacing);
              EXPECT_TRUE(AllSides(o, 2300, deckY));
              for (const ObjectSegment* s = o->firstSegment; s; s = s->next) {
                  // Tool 7600 puts both flags on its sides, while 7601, the next row, must leave
                  // the handrail flag out.
                  EXPECT_EQ(s->segmentFlags, kDeckSegmentHandrail | kDeckSegmentSkirtTrim);
                  EXPECT_FLOAT_EQ(s->offsetsA[0], settings_->deckHandrailHeight);
              }
              // Three skirt bands down to the ground, and railings.
              int bands = 0, balusters = 0;
              // A deck's kindData points to the first of its built pieces, which are linked
              // through next like other objects; the piece's kind tells bands from balusters.
              for (const DesignObject* p = (const DesignObject*)o->kindData; p; p = p->next) {
                  if (p->kind == kKindInternal52) {
                      bands++;
                      EXPECT_FLOAT_EQ(p->firstSegment->point[1], 0.0f);
                  }
                  if (p->kind == kPieceBaluster) balusters++;
              }
              // One band for each side: the three clicked corners close into a triangle. The
              // balusters get only a lower limit, as their number follows from the spacing
              // setting.
              EXPECT_EQ(bands, 3);
              EXPECT_GT(balusters, 10);
          } },
        { 7601, kKindDeck, 0, 1, 64, nullptr,
          [&](const DesignObject* o) {
              for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
                  EXPECT_EQ(s->segmentFlags, kDeckSegmentSkirtTrim);
          } },
    };
    // The outlines are 30 wide and start 40 apart, so one row's clicks stay 10 units clear of the
    // previous outline; the 18 rows reach from 20 to 730.
    int x = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Choose(c.tool);
        if (HasFatalFailure()) return;
        const size_t before = ObjectsOfKind(c.kind).size();
        ASSERT_TRUE(ClickOutline({ { x, 60 }, { x + 30, 150 }, { x, 240 } }));
        DesignObject* o = Made(c.kind, before);
        // Made has already reported the failure, so the remaining tools still get their turn. As x
        // is not moved on, the next tool clicks at the same place.
        if (!o) continue;
        EXPECT_EQ(o->subkind, c.subkind);
        EXPECT_EQ(o->closed, c.closed);
        EXPECT_EQ(o->planMask, c.mask);
        // Counts the points, not the sides between them: the open pathway and the closed property
        // line both give 3 for three clicks.
        EXPECT_EQ(o->segmentCount, 3);
        EXPECT_NEAR(o->firstSegment->point[0], (float)x, 0.01f);
        if (c.label) {
            EXPECT_EQ(LastUndoLabel(), c.label);
        }
        c.check(o);
        x += 40;
    }
}

// The fill tool's oval is a ground fill of the ground index's material.
TEST_F(LandscapeToolsDesktop, TheFillToolTurnsItsOvalIntoAFill)
{
    settings_->fillToolValue = 1118;
    Choose(7503);
    if (HasFatalFailure()) return;
    const size_t before = ObjectsOfKind(kKindGroundFillRegion).size();
    ASSERT_TRUE(Drag({ { 100, 100 }, { 150, 140 }, { 200, 180 } }));
    DesignObject* o = Made(kKindGroundFillRegion, before);
    ASSERT_NE(o, nullptr);
    // Two materials are involved: the object's own comes from fillToolValue, while its sides take
    // gFillToolMaterial.
    EXPECT_EQ(o->material, 1118);
    EXPECT_EQ(o->planMask, 128);
    EXPECT_EQ(o->floatAboveTopography, 1);
    EXPECT_EQ(o->firstSegment->materialA, gFillToolMaterial);
    EXPECT_EQ(LastUndoLabel(), "Fill Tool");
}

// ---- drag tools ------------------------------------------------------------------

// A drag at 52 degrees from its anchor: the objects made along 45 degrees at
// the same length, and along 52 with Shift held; the slope arrows with the
// foundation's drag tools.
TEST_F(LandscapeToolsDesktop, DragToolsStepBy15DegreesUnlessShiftIsHeld)
{
    const float toRadians = 3.14159265f / 180.0f;
    struct Case {
        int16_t tool;
        int16_t kind;
        PlanMask mask;
        bool shift;
    } cases[] = {
        { 7001, kKindStiffenerBeam, 1, false },  { 7001, kKindStiffenerBeam, 1, true },
        { 7003, kKindPostTensionStrand, 1, false }, { 7004, kKindFoundationSlope, 1, false },
        { 7400, kKindAirDuct, 32, false },       { 7510, kKindLotSectionSlope, 128, false },
        { 7510, kKindLotSectionSlope, 128, true },
    };
    // Each drag goes up and to the right of its anchor.
    int y = 170;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << (c.shift ? " shift" : ""));
        Choose(c.tool);
        if (HasFatalFailure()) return;
        const size_t before = ObjectsOfKind(c.kind).size();
        float dx = 0.0f, dz = 0.0f;
        PolarOffset(52.0f * toRadians, 150.0f, &dx, &dz);
        // The mouse can only stand on whole pixels, so the end is rounded before it is used for
        // the drag and for the expected point.
        const int ex = 200 + (int)std::lround(dx), ez = y + (int)std::lround(dz);
        float want[2] = { (float)ex, (float)ez };
        float length = 0.0f;
        // Measured again from the rounded end, because the tool sees that length and not the 150
        // asked for: offsets of 92 and 118 give about 149.6.
        DistanceAndAngle(200.0f, (float)y, want[0], want[1], &length);
        if (!c.shift) {
            // 52 degrees is 7 from 45 and 8 from 60, so the nearest step is 45. A length of 149.6
            // then lies 105.8 along both axes: from (200, 170) the end is expected near (305.8,
            // 64.2).
            PolarOffset(45.0f * toRadians, length, &dx, &dz);
            want[0] = 200.0f + dx;
            want[1] = (float)y + dz;
        }
        const WORD key = c.shift ? VK_SHIFT : 0;
        ASSERT_TRUE(Drag({ { 200, y, key }, { 200 + (ex - 200) / 2, y + (ez - y) / 2 }, { ex, ez } }));
        DesignObject* o = Made(c.kind, before);
        if (o) {
            EXPECT_EQ(o->planMask, c.mask);
            // The end point is read from the second segment below, so a missing one has to stop
            // the test here.
            ASSERT_NE(o->firstSegment->next, nullptr);
            EXPECT_NEAR(o->firstSegment->point[0], 200.0f, 0.01f);
            EXPECT_NEAR(o->firstSegment->next->point[0], want[0], 0.6f);
            EXPECT_NEAR(o->firstSegment->next->point[2], want[1], 0.6f);
            if (c.kind == kKindStiffenerBeam) {
                EXPECT_FLOAT_EQ(o->dims[1], settings_->stiffenerBeamDepth);
                EXPECT_FLOAT_EQ(o->dims[2], settings_->stiffenerBeamWidth);
            }
            if (c.kind == kKindAirDuct) {
                EXPECT_FLOAT_EQ(o->dims[1], settings_->airDuctWidth);
                EXPECT_FLOAT_EQ(o->dims[2], settings_->airDuctValue);
            }
            if (c.kind == kKindLotSectionSlope) {
                EXPECT_FLOAT_EQ(SegmentHeightValue(o->firstSegment), settings_->lotSlopeValue);
            }
        }
        // The anchors run from 170 down to 470. A drag rises by at most about 118, so even the
        // first one stays inside the window.
        y += 50;
    }
    // Section arrows accumulate.
    EXPECT_EQ(ObjectsOfKind(kKindLotSectionSlope).size(), 2u);
    // A drag let go where it was pressed makes nothing.
    Choose(7001);
    const size_t beams = ObjectsOfKind(kKindStiffenerBeam).size();
    // The mouse moves 50 units away and comes back, so it is the zero distance between press and
    // release that counts, not whether the mouse moved.
    ASSERT_TRUE(Drag({ { 400, 400 }, { 450, 400 }, { 400, 400 } }));
    EXPECT_EQ(ObjectsOfKind(kKindStiffenerBeam).size(), beams);
    EXPECT_EQ(GetCapture(), nullptr);
}

// There is one slope of the entire lot: a new arrow replaces it and keeps
// its descent angle.
TEST_F(LandscapeToolsDesktop, ASecondLotSlopeReplacesTheFirstAndKeepsItsDescent)
{
    Choose(7509);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Drag({ { 100, 100 }, { 150, 100 }, { 250, 100 } }));
    std::vector<DesignObject*> slopes = ObjectsOfKind(kKindLotSlope);
    ASSERT_EQ(slopes.size(), 1u);
    EXPECT_FLOAT_EQ(SegmentHeightValue(slopes[0]->firstSegment), settings_->lotSlopeValue);
    // SegmentHeightValue gives a reference, so this writes the angle into the arrow. The second
    // arrow must take over this 9 and not start again from lotSlopeValue.
    SegmentHeightValue(slopes[0]->firstSegment) = 9.0f;
    Choose(7509);
    ASSERT_TRUE(Drag({ { 100, 300 }, { 100, 350 }, { 100, 400 } }));
    // The list is read again because the new arrow replaces the old one, and the earlier pointer
    // may no longer be valid.
    slopes = ObjectsOfKind(kKindLotSlope);
    ASSERT_EQ(slopes.size(), 1u);
    // A start at 300 shows that this is the second drag's arrow; the first one started at 100.
    EXPECT_FLOAT_EQ(slopes[0]->firstSegment->point[2], 300.0f);
    EXPECT_FLOAT_EQ(SegmentHeightValue(slopes[0]->firstSegment), 9.0f);
    EXPECT_FLOAT_EQ(SegmentHeightValue(slopes[0]->firstSegment->next), 9.0f);
    EXPECT_EQ(LastUndoLabel(), "Slope Lot Tool");
}

// A drag of a single point is a plain click, and the square is centred on it. If half the pier
// value converts to 6 units, a click at (300, 200) gives corners from (294, 194) to (306, 206),
// starting at the top left.
TEST_F(LandscapeToolsDesktop, APierClickMakesASquareOfTheDiameter)
{
    Choose(7002);
    if (HasFatalFailure()) return;
    const size_t before = ObjectsOfKind(kKindPier).size();
    ASSERT_TRUE(Drag({ { 300, 200 } }));
    DesignObject* pier = Made(kKindPier, before);
    ASSERT_NE(pier, nullptr);
    const float h = Page(settings_->pierValue / 2.0f);
    ExpectPlanPoints(pier, { { 300 - h, 200 - h }, { 300 + h, 200 - h }, { 300 + h, 200 + h },
                             { 300 - h, 200 + h } });
    // The four corners are stored as an open outline, so code that walks the pier cannot rely on
    // closed for the last side.
    EXPECT_EQ(pier->closed, 0);
    EXPECT_EQ(pier->planMask, 1);
    EXPECT_FLOAT_EQ(pier->rotation, settings_->pierValue);
}

// ---- the foundation perimeter ------------------------------------------------------

TEST_F(LandscapeToolsDesktop, ThePerimeterIsOffsetInsideInEitherDirection)
{
    const float half = Page(settings_->wallThickness / 2.0f);
    // The same rectangle clockwise on the screen and then anticlockwise. An offset to a fixed side
    // of the drawing direction would land inside for one and outside for the other.
    const std::vector<std::vector<POINT>> ways = {
        { { 100, 100 }, { 300, 100 }, { 300, 250 }, { 100, 250 } },
        { { 100, 250 }, { 300, 250 }, { 300, 100 }, { 100, 100 } },
    };
    for (const auto& corners : ways) {
        Choose(7000);
        if (HasFatalFailure()) return;
        const size_t before = ObjectsOfKind(kKindWall).size();
        ASSERT_TRUE(ClickOutline(corners));
        DesignObject* wall = Made(kKindWall, before);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->subkind, kSubkindExteriorWall);
        EXPECT_EQ(wall->closed, 1);
        EXPECT_EQ(wall->planMask, 1);
        EXPECT_FLOAT_EQ(wall->lineWidth, settings_->wallThickness);
        EXPECT_EQ(wall->material4, 2219);
        EXPECT_NE(wall->kindData, nullptr);   // its outline is built
        // Every corner moved half the thickness into the rectangle.
        std::vector<std::array<float, 2>> want;
        // Built in click order, as the points are compared one by one. With a half thickness of 3,
        // the corner (300, 250) is expected at (297, 247).
        for (const POINT& p : corners)
            want.push_back({ p.x == 100 ? 100 + half : 300 - half, p.y == 100 ? 100 + half : 250 - half });
        ExpectPlanPoints(wall, want, 0.05f);
        EXPECT_EQ(LastUndoLabel(), "Foundation Perimeter Tool");
        for (ObjectSegment* s = wall->firstSegment; s; s = s->next)
            EXPECT_FLOAT_EQ(s->offsetsA[0], design_->workingFloor->height);
        // The next direction is clicked on the same corners, so the first wall has to be gone
        // before it starts.
        DeleteDesignObject(wall);
    }
    // Two corners only: the tool explains itself and makes nothing.
    Choose(7000);
    // Set up before the clicks, since the message can open while they are still being made and
    // needs someone to answer it.
    testing_support::BoxAnswerer answerer(IDOK, gCaption);
    const size_t before = ObjectsOfKind(kKindWall).size();
    ASSERT_TRUE(ClickOutline({ { 100, 400 }, { 300, 400 } }));
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    // rfind from position 0 matches only at the start, so this compares the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(answerer.Texts()[0].rfind("The Foundation Perimeter tool is used to define", 0), 0u);
    EXPECT_EQ(ObjectsOfKind(kKindWall).size(), before);
    // The refused outline must not stay behind as a plain polygon either.
    EXPECT_EQ(ObjectsOfKind(kKindClosedPolygon).size(), 0u);
}

// ---- gates -----------------------------------------------------------------------

TEST_F(LandscapeToolsDesktop, AGateIsDraggedOntoAFenceSectionAndRefusedWhereItCannotGo)
{
    DesignObject* fence =
        AddOutline(kKindFence, 0, { { 100, 300 }, { 500, 300 }, { 500, 360 } });
    ASSERT_NE(fence, nullptr);
    fence->material = settings_->fenceStyle;
    // A material put on the fence by hand, so that the check on the gate's first point shows it
    // was taken over from the section it was cut into.
    for (ObjectSegment* s = fence->firstSegment; s; s = s->next) s->materialA = 2212;
    Choose(7506);
    if (HasFatalFailure()) return;
    const float w = Page(settings_->gateWidth);
    ASSERT_TRUE(Drag({ { 200, 300 }, { 240, 301 }, { 300, 300 } }, true));
    // The fence began with three points and the gate adds two, so the gate runs from point 1 to
    // point 2 and the old corner at (500, 300) is now point 3.
    ASSERT_EQ(CountPoints(fence), 5);
    ObjectSegment* start = Point(fence, 1);
    ObjectSegment* end = Point(fence, 2);
    // A section takes its kind from the point it starts at: the gate's first point has the special
    // kind, and its end returns to the kind of the ordinary fence.
    EXPECT_EQ(start->kind, kSegmentKind6);
    EXPECT_EQ(end->kind, Point(fence, 0)->kind);
    EXPECT_NEAR(end->point[0] - start->point[0], w, 0.5f);
    EXPECT_NEAR(start->point[2], 300.0f, 0.01f);
    EXPECT_EQ(start->materialA, 2212);
    EXPECT_FLOAT_EQ(fence->lineWidth, settings_->gateWidth);
    EXPECT_EQ(LastUndoLabel(), "Gate Tool");

    // One press for each reason to refuse: on the gate just placed, on a fence too short for it,
    // and on ground away from both fences. The first press is worked out from the placed gate
    // because its exact position comes from the drag.
    struct Refusal {
        POINT press;
        const char* text;
    } refusals[] = {
        // The gate's own section starts at its gate point (pressed off its
        // middle, where the section's middle point is hit).
        { { (int)std::lround((start->point[0] + end->point[0]) / 2.0f) + 10, 300 },
          "A gate already exists on this section of the fence.  Please click-and-drag on "
          "another section of the fence to add the gate." },
        { { 640, 550 },
          "The fence section is not wide enough for this gate.  Please click-and-drag on a "
          "longer fence section to place this gate." },
        { { 300, 450 }, "Please click-and-drag on a fence section to place this gate." },
    };
    // A fence of one section shorter than the gate. (The gate tool gives a
    // fence it is pressed on the gate's width, which widens where it is hit.)
    DesignObject* shortFence = AddOutline(kKindFence, 0, { { 600, 550 }, { 660, 550 } });
    ASSERT_NE(shortFence, nullptr);
    // The second refusal depends on this: the short fence is 60 units long, and with a narrower
    // gate the tool would have no reason to refuse.
    ASSERT_LT(60.0f, w);
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text);
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        // The press is answered at once: the box may take the mouse before
        // the plan's capture can be seen, so the press waits for the box.
        InputScript press;
        press.SetFocusWindow(frame_);
        press.MoveTo(plan_, r.press.x, r.press.y).LeftDown();
        // The condition reads the answerer by reference while the script runs, so the answerer has
        // to outlive the call to Run.
        press.WaitUntil([&answerer] { return answerer.Count() >= 1; }, "the gate tool's message");
        press.LeftUp().WaitForNoCapture();
        ASSERT_TRUE(press.Run()) << press.failure();
        ASSERT_TRUE(answerer.WaitForBoxes(1));
        EXPECT_EQ(answerer.Texts(), std::vector<std::string>{ r.text });
        // A refusal may show its message but must not cut points into either fence.
        EXPECT_EQ(CountPoints(fence), 5);
        EXPECT_EQ(CountPoints(shortFence), 2);
    }
}

// ---- deck steps under the Select tool ------------------------------------------------

TEST_F(LandscapeToolsDesktop, DeckStepsAreSlidAlongTheirSideByTheSelectTool)
{
    settings_->planScaleRatio = 72.0f;   // one inch is one plan unit
    DesignObject* deck = AddOutline(kKindDeck, 1, { { 100, 100 }, { 500, 100 }, { 500, 300 }, { 100, 300 } });
    ASSERT_NE(deck, nullptr);
    // The deck is not made by its tool here, so its values are filled in by hand and have to
    // agree: a height of 24, with the outline's points at -24 to match.
    deck->rotation = 24.0f;
    deck->dims[0] = 6.0f;
    for (ObjectSegment* s = deck->firstSegment; s; s = s->next) {
        s->point[1] = -24.0f;
        s->segmentFlags = kDeckSegmentHandrail;
        s->offsetsA[0] = 36.0f;
    }
    // The steps go on the side between the first two points, from x 100 to 500. They become the
    // deck's first child, and the returned placement holds where they sit on that side.
    DoorWindowType* placement = InsertDeckSteps(deck, deck->firstSegment, deck->firstSegment->next);
    ASSERT_NE(placement, nullptr);
    RebuildDeck(deck);
    UpdateObjectBounds(deck);
    DesignObject* steps = deck->firstChild;
    ASSERT_NE(steps, nullptr);
    // Measured from the side's start: the middle of 400 units is 200, so a width of 60 opens the
    // side from x 270 to 330.
    EXPECT_FLOAT_EQ(placement->centreOffset, 200.0f);
    EXPECT_FLOAT_EQ(placement->width, 60.0f);

    // The Select tool's first click selects them by their edge (from 270 to
    // 330 on the side); a press on the selected edge (far enough from the
    // click not to make a double click) slides them.
    gCurrentTool = 200;
    InputScript select;
    select.SetFocusWindow(frame_);
    select.MoveTo(plan_, 285, 100).LeftDown().LeftUp().WaitForNoCapture();
    ASSERT_TRUE(select.Run()) << select.failure();
    // The slide depends on this: the next press has to land on an edge that is already selected.
    ASSERT_TRUE(IsAnySegmentSelected(steps));
    InputScript script;
    script.SetFocusWindow(frame_);
    // Pressed at 300 and let go at 380, the steps move by 80 and their centre offset goes from 200
    // to 280. The small drift in y has no effect, as they stay on their side.
    script.MoveTo(plan_, 300, 100).LeftDown();
    script.MoveTo(plan_, 330, 102).WaitForLoopTurns();
    script.MoveTo(plan_, 380, 101).WaitForLoopTurns();
    script.LeftUp().WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();
    EXPECT_NEAR(placement->centreOffset, 280.0f, 1.0f);
    EXPECT_FLOAT_EQ(placement->width, 60.0f);
    // The distance from the centre to the far end of the side has to follow the slide: 400 less
    // 280 leaves 120.
    EXPECT_NEAR(placement->endOffset, 400.0f - placement->centreOffset, 0.01f);
    // The centre now lies at x 380, so half the width of 60 puts the first end at 350 and the
    // other at 410.
    EXPECT_NEAR(steps->firstSegment->point[0], 350.0f, 1.0f);
    // The steps stay on the ground at 0, although the deck's own side is at -24.
    EXPECT_EQ(steps->firstSegment->point[1], 0.0f);
    EXPECT_EQ(steps->firstSegment->next->point[1], 0.0f);
    EXPECT_TRUE(IsAnySegmentSelected(steps));
    // The deck was built again around the steps' new place: the side's
    // balusters (2 square, on the side line) stand up to the opening's ends
    // and none in it.
    int inOpening = 0, atEnds = 0;
    for (DesignObject* p = (DesignObject*)deck->kindData; p; p = p->next) {
        if (p->kind != kPieceBaluster) continue;
        // A piece has no stored centre to read, so its middle is taken from the smallest and
        // largest x and z of its points.
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (const ObjectSegment* s = p->firstSegment; s; s = s->next) {
            minX = std::min(minX, s->point[0]);
            maxX = std::max(maxX, s->point[0]);
            minZ = std::min(minZ, s->point[2]);
            maxZ = std::max(maxZ, s->point[2]);
        }
        const float x = (minX + maxX) / 2.0f, z = (minZ + maxZ) / 2.0f;
        // Leaves out pieces wider than the 2-unit balusters and those of the other sides, such as
        // the one at z 300.
        if (maxX - minX > 3.0f || std::fabs(z - 100.0f) > 0.5f) continue;
        // The limits lie 1 unit inside the opening from 350 to 410, so the balusters standing at
        // its two ends do not count as being in it.
        if (x > 351.0f && x < 409.0f) inOpening++;
        if (std::fabs(x - 350.0f) < 1.0f || std::fabs(x - 410.0f) < 1.0f) atEnds++;
    }
    EXPECT_EQ(inOpening, 0);
    // One baluster at 350 and one at 410. Had the deck kept its old pieces, the ends would still
    // be at 270 and 330.
    EXPECT_EQ(atEnds, 2);
}

}  // namespace
