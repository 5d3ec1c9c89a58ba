// A current design with a plan window for the exchange file tests, the
// program-wide values the reader changes put back afterwards, and the
// sample house written into a folder of the test's own.
#ifndef SHEET_TESTS_LAYOUT_EXCHANGE_FIXTURE_H
#define SHEET_TESTS_LAYOUT_EXCHANGE_FIXTURE_H

#include "layout/layout.h"
#include "app/app.h"
#include "files/files.h"
#include "model/model.h"
#include "view3d/view3d.h"
#include "sample_exchange.h"
#include "support/design_fixture.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace exchange_testing {

class ExchangeFixture : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        ASSERT_FALSE(dir_.path().empty());
        savedDirectory_ = gAppDirectory;
        gAppDirectory = _strdup("C:\\program");
        savedFont_ = gTextFontDefault;
        savedBoxes_ = gLayoutBoxes;
        gLayoutBoxes = nullptr;
        gExchangeVersion = 0;
        gPaperSizeKnown = 0;
        path_ = dir_.file("Data.TXF");
    }

    void TearDown() override
    {
        FreeSheet();
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        gTextFontDefault = savedFont_;
        gLayoutBoxes = savedBoxes_;
        gExchangeVersion = 0;
        gPaperSizeKnown = 0;
        DropDesign();
    }

    // Everything a reading gave the design, freed: layers, snapshots,
    // palettes and the layout boxes; the settings stay for DropDesign.
    void FreeSheet()
    {
        if (!design_) return;
        DesignDocument* current = gCurrentDesign;
        gCurrentDesign = design_;
        while (design_->firstLayer) DeleteFloorLayer(design_->firstLayer);
        FreeViewSnapshots();
        while (design_->palette) FreeMaterialPalette(design_->palette);
        gCurrentDesign = current;
        settings_ = design_->settings;
        while (gLayoutBoxes) {
            LayoutBox* next = gLayoutBoxes->next;
            free(gLayoutBoxes->imageBits);
            free(gLayoutBoxes->imageInfo);
            free(gLayoutBoxes);
            gLayoutBoxes = next;
        }
    }

    // The sample with its host folder the test's folder.
    sample_exchange::Options Sample(int32_t version)
    {
        sample_exchange::Options o;
        o.version = version;
        o.hostDirectory = dir_.path();
        return o;
    }

    bool WriteSample(const sample_exchange::Options& options)
    {
        return testing_support::WriteFileBytes(path_, sample_exchange::SampleHouse(options));
    }

    static FloorLayer* Floor(const char* name) { return FindFloorLayer(name); }

    // The n-th object (from 0) of the layer's list.
    static DesignObject* ObjectAt(FloorLayer* layer, int n)
    {
        DesignObject* o = layer ? layer->firstObject : nullptr;
        for (int i = 0; o && i < n; i++) o = o->next;
        return o;
    }

    static int CountObjects(FloorLayer* layer)
    {
        int n = 0;
        for (DesignObject* o = layer ? layer->firstObject : nullptr; o; o = o->next) n++;
        return n;
    }

    static int CountLayers(DesignDocument* design)
    {
        int n = 0;
        for (FloorLayer* f = design->firstLayer; f; f = f->next) n++;
        return n;
    }

    testing_support::TempDir dir_;
    std::string path_;
    char* savedDirectory_ = nullptr;
    LOGFONTA savedFont_ = {};
    LayoutBox* savedBoxes_ = nullptr;
};

}  // namespace exchange_testing

#endif
