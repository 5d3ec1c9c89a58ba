// A current design of the benchmarks' own, seen as the plan window shows
// the layout sheet: the top plan view at zoom 1 (a window point is the
// design point (x, z) of the same numbers) with the sheet's plan shown. It
// is freed, with its floors, when it goes.
#ifndef SHEET_BENCH_PLAN_DESIGN_H
#define SHEET_BENCH_PLAN_DESIGN_H

#include "model/model.h"

#include <cstdlib>

namespace bench {

class PlanDesign {
public:
    PlanDesign()
        : settings_(NewDesignSettings()),
          design_((DesignDocument*)calloc(1, sizeof(DesignDocument)))
    {
        if (!settings_ || !design_) return;
        design_->settings = settings_;
        gCurrentDesign = design_;
        settings_->viewZoom = 1.0f;
        settings_->shownPlans = kPlanLayoutSheet;
        gViewEye[0] = gViewEye[1] = gViewEye[2] = 0.0f;
        SetUpViewCamera(90.0f, 0.0f, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin,
                        0);
    }

    ~PlanDesign()
    {
        if (design_) {
            while (design_->firstLayer) DeleteFloorLayer(design_->firstLayer);
            if (gCurrentDesign == design_) gCurrentDesign = nullptr;
        }
        free(design_);
        free(settings_);
    }

    PlanDesign(const PlanDesign&) = delete;
    PlanDesign& operator=(const PlanDesign&) = delete;

    bool ready() const { return settings_ && design_; }
    DesignDocument* design() const { return design_; }
    DesignSettings* settings() const { return settings_; }

private:
    DesignSettings* settings_;
    DesignDocument* design_;
};

}  // namespace bench

#endif
