// Shared pieces of the tests of the files that travel to and from programs
// outside this one (the workshop, the cabinet program, the estimator, the
// topography program, DXF and VRML readers): a current design with a plan
// window and a program folder, and the damage run that every reader of such
// a file must survive.
#ifndef SHEET_TESTS_FILES_OUTSIDE_FILE_FIXTURES_H
#define SHEET_TESTS_FILES_OUTSIDE_FILE_FIXTURES_H

#include "design_file_fixtures.h"
#include "support/message_box_catcher.h"

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

namespace outside_file_fixtures {

using design_file_fixtures::Builder;
using design_file_fixtures::Bytes;
using design_file_fixtures::DesignPicture;

// A current design with settings and no layers, a plain window standing in
// for the plan window and the frame, and the test's folder as the program
// folder.
class OutsideFileTest : public design_file_fixtures::DesignFileTestBase {
protected:
    void SetUp() override
    {
        DesignFileTestBase::SetUp();
        window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        gPlanWindow = window;
        savedAppDirectory = gAppDirectory;
        gAppDirectory = _strdup(dir.path().c_str());
        gFileWriteOpen = 0;
        gObjectOutForEditing = nullptr;
        gCabinetOutForEditing = nullptr;
    }

    void TearDown() override
    {
        gObjectOutForEditing = nullptr;
        gCabinetOutForEditing = nullptr;
        free(gAppDirectory);
        gAppDirectory = savedAppDirectory;
        gPlanWindow = nullptr;
        DestroyWindow(window);
        DesignFileTestBase::TearDown();
    }

    // "First Floor", "Second Floor" and "Third Floor", the first the
    // working floor.
    FloorLayer* AddWorkingFloors()
    {
        FloorLayer* first = AddFloor("First Floor");
        AddFloor("Second Floor");
        AddFloor("Third Floor");
        design->workingFloor = first;
        return first;
    }

    // Frees the design with everything it holds and makes a fresh one with
    // its three floors.
    void ReplaceDesign()
    {
        FreeDesign(design);
        design_file_fixtures::FreeBoxes();
        design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
        design->settings = NewDesignSettings();
        gCurrentDesign = design;
        AddWorkingFloors();
    }

    // Reads the file cut at every length below its own, then with a few
    // random bytes changed, `rounds` times: every read ends, and a read that
    // fails (returns 0) leaves the design as it was; after one that
    // succeeds the design is made afresh. Message boxes are kept from
    // coming up. The number of failed reads.
    int ExpectDamageSurvived(const Bytes& valid, const std::string& name,
                             const std::function<int(const std::string&)>& read, int rounds,
                             uint32_t seed)
    {
        testing_support::MessageBoxCatcher catcher;
        EXPECT_TRUE(catcher.Installed());
        std::string path = dir.file(name);
        int failures = 0;
        auto attempt = [&](const Bytes& bytes, const std::string& what) {
            DesignPicture before = DesignPicture::Take();
            EXPECT_TRUE(testing_support::WriteFileBytes(path, bytes));
            if (read(path) == 0) {
                failures++;
                EXPECT_TRUE(DesignPicture::Take() == before) << what;
                return !(DesignPicture::Take() == before);
            }
            ReplaceDesign();
            return false;
        };
        for (size_t length = valid.size(); length-- > 0;) {
            if (attempt(Bytes(valid.begin(), valid.begin() + (long)length),
                        "cut at " + std::to_string(length)))
                return failures;
        }
        std::mt19937 random(seed);
        for (int round = 0; round < rounds; round++) {
            Bytes changed = valid;
            int changes = 1 + (int)(random() % 4);
            for (int i = 0; i < changes; i++) changed[random() % changed.size()] = (uint8_t)random();
            if (attempt(changed, "round " + std::to_string(round))) return failures;
        }
        return failures;
    }

    HWND window = nullptr;
    char* savedAppDirectory = nullptr;
};

}  // namespace outside_file_fixtures

#endif
