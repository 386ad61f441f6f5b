// A year database that a test shares with a second run of the program (see
// second_process.h): the data-module fixture's fresh file, with the engine's
// lock retries of both processes on a clock that only yields, and the data
// modules each process connects to it as the program connects one. A test
// creates its tables with the fixture's data module, then lets go of it
// (Disconnect) before the second process is made, so that the child starts
// while the test holds no storage object of the file.
#pragma once

#include "datamodel/data_module.h"
#include "engine/access/database_data_list.h"
#include "platform/ui/dialogs.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qytest {

// A data module over `collaborators`, connected to the year database `file`
// as the program connects it (silent mode, no dialog of the engine's own).
inline std::unique_ptr<datamodel::TQLDM> ConnectedDataModule(const datamodel::TQLDMCollaborators& collaborators,
                                                             const std::string& file) {
    auto dm = std::make_unique<datamodel::TQLDM>(collaborators);
    dm->ZEVIRezuZaduBase().SilentMode = true;
    dm->SetCurrentYearDatabaseFile(file);
    dm->ConnectCurrentYearDatabase();
    return dm;
}

class YearDatabaseProcessTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        zod::DatabaseDataList().SetClock(&clock_);
        YearDatabaseTest::SetUp();
    }
    void TearDown() override {
        YearDatabaseTest::TearDown();
        EXPECT_NO_THROW(dialogs_.Verify());
        zod::DatabaseDataList().SetClock(nullptr);
    }

    // Lets go of the fixture's data module and table components.
    void Disconnect() {
        tables_.clear();
        dm_.reset();
    }

    // Another data module on the file over the fixture's run values, main
    // window and application and `dialogs`, connected as the program
    // connects it: the test's own and, in the second process, the child's.
    std::unique_ptr<datamodel::TQLDM> Connect(platform::ui::Dialogs& dialogs) {
        return ConnectedDataModule({program_, mainWindow_, dialogs, application_, {}, {}}, file_);
    }

    zod::testing::YieldingClock clock_;
};

} // namespace qytest
