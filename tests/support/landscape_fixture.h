// A design for the landscape rebuild tests: default settings at two plan
// units to the inch, one working floor, and lines whose points carry
// distinct side fields, so that a piece shows which point it took them
// from (materials 3000 + i and 4000 + i, colours 100 + i and 200 + i,
// scales 50 + i and 60 + i for point i).
#ifndef SHEET_TESTS_LANDSCAPE_FIXTURE_H
#define SHEET_TESTS_LANDSCAPE_FIXTURE_H

#include "model/model.h"
#include "support/design_fixture.h"
#include "support/model_chain.h"

#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

class LandscapeFixture : public DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        settings_->planScaleRatio = 36.0f;
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
    }
    void TearDown() override { DropDesign(); }

    struct At {
        float x, z;
        int16_t kind = kSegmentPoint;
    };

    // An object of the kind through the plan points (on the working floor
    // unless another is given).
    DesignObject* Line(int16_t kind, const std::vector<At>& points, bool closed = false,
                       FloorLayer* floor = nullptr)
    {
        DesignObject* o = MakeBlackObject(kind, closed ? 1 : 0);
        EXPECT_NE(o, nullptr);
        int16_t n = 0;
        for (const At& p : points) {
            ObjectSegment* s = LinkPoint(o, p.x, 0.0f, p.z, p.kind);
            s->materialA = 3000 + n;
            s->materialB = 4000 + n;
            for (int k = 0; k < 3; k++) {
                s->colorA[k] = (int16_t)(100 + n);
                s->colorB[k] = (int16_t)(200 + n);
            }
            s->percentA[0] = s->percentA[1] = (int16_t)(50 + n);
            s->percentB[0] = s->percentB[1] = (int16_t)(60 + n);
            n++;
        }
        Place(o, floor ? floor : floor_);
        return o;
    }

    // The generated pieces of an object, in build order.
    static std::vector<DesignObject*> Pieces(const DesignObject* o)
    {
        return ChainObjects((DesignObject*)o->kindData);
    }

    FloorLayer* floor_ = nullptr;
};

}  // namespace testing_support

#endif
