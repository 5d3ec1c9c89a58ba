// Shared pieces of the tests of the files that travel to and from programs
// outside this one (the workshop, the cabinet program, the estimator, the
// topography program, DXF and VRML readers): the windowed design of the
// files tests with its three floors, and the damage run that every reader
// of such a file must survive.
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

// The windowed design of the files tests, with no object handed out to the
// workshop or the cabinet program.
class OutsideFileTest : public design_file_fixtures::WindowedFileTestBase {
protected:
    void SetUp() override
    {
        WindowedFileTestBase::SetUp();
        gObjectOutForEditing = nullptr;
        gCabinetOutForEditing = nullptr;
    }

    void TearDown() override
    {
        gObjectOutForEditing = nullptr;
        gCabinetOutForEditing = nullptr;
        WindowedFileTestBase::TearDown();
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

    // A fresh design with its three floors in place of the test's.
    void ReplaceWithWorkingFloors()
    {
        ReplaceDesign();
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
            ReplaceWithWorkingFloors();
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
};

}  // namespace outside_file_fixtures

#endif
